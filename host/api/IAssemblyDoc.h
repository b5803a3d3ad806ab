// An assembly document and its component calls.
#pragma once

#include "host/api/IModelDoc.h"

struct IAssemblyDoc : IModelDoc2 {
    using ChainBase = IModelDoc2;

    /// The document being edited: the assembly itself unless a fixture set an in-context edit.
    virtual HRESULT GetEditTarget(IModelDoc2** target) = 0;
    /// The number of components, top-level only or the whole tree.
    virtual HRESULT GetComponentCount(VARIANT_BOOL topLevelOnly, LONG* count) = 0;
    /// The components (VT_ARRAY | VT_DISPATCH of IComponent2; VT_EMPTY when none), tree order.
    virtual HRESULT GetComponents(VARIANT_BOOL topLevelOnly, VARIANT* components) = 0;
    /// Sets the selected components' state, visibility and referenced configuration ("" keeps
    /// it) in the active configuration; 0 when no component is selected or the state is not 0–4.
    virtual HRESULT SetComponentConfigProperties(LONG state, LONG solving, VARIANT_BOOL visible,
                                                 VARIANT_BOOL withDetails, BSTR configuration,
                                                 VARIANT_BOOL changeFlag, VARIANT_BOOL* done) = 0;
    /// The box of every component's bodies: x1, y1, z1, x2, y2, z2 (zeros when empty).
    virtual HRESULT GetBox(LONG option, VARIANT* box) = 0;
    /// The number of top-level components.
    virtual HRESULT GetStartCount(LONG* count) = 0;
    /// Answers 0.
    virtual HRESULT GetStartFlag(LONG option, VARIANT_BOOL* flag) = 0;
    /// Recorded only.
    virtual HRESULT PrepareSuppression() = 0;
    /// The assembly flag (0 unless a fixture sets it).
    virtual HRESULT GetFlag(VARIANT_BOOL* flag) = 0;
};

KV_DECLARE_INTERFACE_ID(IAssemblyDoc, IID_IAssemblyDoc);
