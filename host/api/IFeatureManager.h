// A part's feature manager: the tree's features, the rollback bar and folders.
#pragma once

#include "host/api/IFeature.h"
#include "platform/com/Variant.h"

struct IRefPlane;

struct IFeatureManager : IDispatch {
    using ChainBase = IDispatch;
    /// Non-zero `topLevelOnly`: the top-level features; otherwise every feature, each followed by
    /// its sub-features, in tree order.
    virtual HRESULT GetFeatureCount(VARIANT_BOOL topLevelOnly, LONG* count) = 0;
    /// The same features as an array of IFeature (VT_EMPTY when none).
    virtual HRESULT GetFeatures(VARIANT_BOOL topLevelOnly, VARIANT* features) = 0;
    /// Moves the rollback bar and regenerates: code 1 to the end, 2 back to where it was before
    /// the last move, 3 before the named feature, 4 after it. 0 for an unknown code or name.
    virtual HRESULT EditRollback(LONG code, BSTR featureName, VARIANT_BOOL* done) = 0;
    /// Recorded only: the tree has no display to hold back.
    virtual HRESULT get_EnableFeatureTreeUpdate(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT put_EnableFeatureTreeUpdate(VARIANT_BOOL enabled) = 0;
    /// A "FtrFolder" holding the selected top-level features, placed where the first of them
    /// was; null when the selection holds no top-level feature.
    virtual HRESULT InsertFolderFromSelection(LONG option, IFeature** folder) = 0;
    /// A reference plane ("RefPlane") from the selected references, the first with mark 0, the
    /// second with mark 1: constraint 128 twice the plane midway between two parallel planes or
    /// planar faces, 4 alone a plane on the first; null when the references do not fit.
    virtual HRESULT InsertRefPlane(LONG constraint1, double value1, LONG constraint2, double value2,
                                   LONG constraint3, double value3, IRefPlane** plane) = 0;
};

KV_DECLARE_INTERFACE_ID(IFeatureManager, IID_IFeatureManager);
