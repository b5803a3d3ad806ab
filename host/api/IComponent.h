// A component of an assembly: one instance of a part or sub-assembly, or the root of an
// assembly configuration's tree.
#pragma once

#include "host/api/IEntity.h"

struct IModelDoc2;
struct IEnumBodies;
struct IMathTransform;

struct IComponent : IEntity {
    using ChainBase = IEntity;

    /// The number of child components (instance order); 0 for a part.
    virtual HRESULT IGetChildrenCount(LONG* count) = 0;
    /// The children as VT_ARRAY | VT_DISPATCH of IComponent2 (VT_EMPTY when none).
    virtual HRESULT GetChildren(VARIANT* children) = 0;
    /// The full path of the referenced model file ("" for the root).
    virtual HRESULT GetPathName(BSTR* path) = 0;
    /// The instance name, "Part1-1"; for the root, the assembly's title without its extension.
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// The model configuration the component shows in the active assembly configuration.
    virtual HRESULT get_ReferencedConfiguration(BSTR* configuration) = 0;
    virtual HRESULT put_ReferencedConfiguration(BSTR configuration) = 0;
    /// 0 suppressed, 1 lightweight, 2 resolved, 3 lightweight out of date, 4 resolved read-only.
    virtual HRESULT GetSuppression(LONG* state) = 0;
    /// Sets the state in the active configuration (resolving loads the model); answers the state
    /// the component then has. A state outside 0–4 answers E_INVALIDARG.
    virtual HRESULT SetSuppression(LONG state, LONG* result) = 0;
    /// The referenced model document; null while suppressed or lightweight (states 0, 1, 3).
    virtual HRESULT GetModelDoc(IModelDoc2** document) = 0;
    /// Component to assembly as a math transform.
    virtual HRESULT GetTransform(IMathTransform** transform) = 0;
    /// The same as 16 doubles: rotation rows (9), translation (3), scale (1), three unused.
    virtual HRESULT IGetTransform(double* transform) = 0;
    /// The parent component; null for a top-level component and for the root.
    virtual HRESULT GetParent(IDispatch** parent) = 0;
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
    virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
};

struct IComponent2 : IComponent {
    using ChainBase = IComponent;

    /// The instance path from the top, "Sub-1/Part-2".
    virtual HRESULT GetInstancePath(BSTR* path) = 0;
    /// The select name, innermost first: "Part-2@Sub-1".
    virtual HRESULT GetSelectByIDName(BSTR* name) = 0;
    /// Answers -1 when the component is hidden, 0 otherwise; `option` is not used.
    virtual HRESULT IsFlagged(VARIANT_BOOL option, VARIANT_BOOL* flagged) = 0;
    /// 1 when changes to the component are locked (0 unless a fixture sets it).
    virtual HRESULT IsChangeLocked(VARIANT_BOOL* locked) = 0;
    /// The value callers hand back to IAssemblyDoc::SetComponentConfigProperties (0).
    virtual HRESULT GetChangeFlag(VARIANT_BOOL* flag) = 0;
    virtual HRESULT IsHidden(VARIANT_BOOL* hidden) = 0;
    virtual HRESULT IsExcludedFromList(VARIANT_BOOL* excluded) = 0;
    /// The model's bodies in assembly space (0 solid, 1 sheet, -1 all); the same body object for
    /// the same model body while the model's geometry is unchanged. None while suppressed.
    virtual HRESULT EnumBodies(LONG kind, IEnumBodies** bodies) = 0;
    /// The box of the component's bodies in assembly space: x1, y1, z1, x2, y2, z2 (VT_R8 array;
    /// zeros when it has none).
    virtual HRESULT GetBox(VARIANT_BOOL option1, VARIANT_BOOL option2, VARIANT* box) = 0;
    /// A feature of the component's model by name (null when none or not loaded).
    virtual HRESULT FeatureByName(BSTR name, IFeature** feature) = 0;
    /// The first feature of the component's model (null when none or not loaded).
    virtual HRESULT FirstFeature(IFeature** feature) = 0;
    /// The component's own nine appearance values (VT_ARRAY | VT_R8); S_FALSE and nothing
    /// written when it has none.
    virtual HRESULT GetMaterialPropertyValues(VARIANT* values) = 0;
    /// Nine values, each within 0–1; E_INVALIDARG otherwise.
    virtual HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) = 0;
    /// Drops the component's own appearance: the level below shows through.
    virtual HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) = 0;
};

KV_DECLARE_INTERFACE_ID(IComponent, IID_IComponent);
KV_DECLARE_INTERFACE_ID(IComponent2, IID_IComponent2);
