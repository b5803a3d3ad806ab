// A feature of a document's tree: a generic node with a type name, a name and a suppression
// state per configuration.
#pragma once

#include "host/api/IEntity.h"
#include "host/api/ITexture.h"
#include "platform/com/Variant.h"

struct IFeatureData;

struct IFeature : IEntity {
    using ChainBase = IEntity;
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// Names are unique per document: an empty name or one already used answers E_INVALIDARG.
    virtual HRESULT put_Name(BSTR name) = 0;
    /// The exact type name ("Boss", "ProfileFeature", "RefPlane", …).
    virtual HRESULT GetTypeName(BSTR* typeName) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    /// Top-level tree order; null at the end.
    virtual HRESULT GetNextFeature(IFeature** next) = 0;
    virtual HRESULT GetFirstSubFeature(IFeature** sub) = 0;
    virtual HRESULT GetNextSubFeature(IFeature** sub) = 0;
    /// In the active configuration.
    virtual HRESULT IsSuppressed(VARIANT_BOOL* suppressed) = 0;
    /// Option 1 the active configuration, 3 the named ones; an array of 16-bit states.
    virtual HRESULT IsSuppressedInConfigs(LONG option, LONG count, VARIANT names, VARIANT* states) = 0;
    /// Action 0 suppress, 1 unsuppress, 2 unsuppress with children; option 1 (or 0) the active
    /// configuration, 2 all, 3 the named ones.
    virtual HRESULT SetSuppression(LONG action, LONG option, VARIANT names, VARIANT_BOOL* done) = 0;
    /// 0 when the feature rebuilt without error.
    virtual HRESULT GetErrorCode(LONG* code) = 0;
    /// 1 for a feature that built, 0 for one that did not.
    virtual HRESULT GetCreateState(LONG* state) = 0;
    /// 0 when the feature may be read and rewritten now.
    virtual HRESULT GetEditState(LONG* state) = 0;
    virtual HRESULT IsLocked(VARIANT_BOOL* locked) = 0;
    virtual HRESULT IsFrozen(VARIANT_BOOL* frozen) = 0;
    virtual HRESULT IsDerived(VARIANT_BOOL* derived) = 0;
    virtual HRESULT get_ExcludedA(VARIANT_BOOL* excluded) = 0;
    virtual HRESULT get_ExcludedB(VARIANT_BOOL* excluded) = 0;
    virtual HRESULT GetFeatureFlag(VARIANT_BOOL* flag) = 0;
    virtual HRESULT IsRolledBack(VARIANT_BOOL* rolledBack) = 0;
    /// The object behind the feature: ISketch, IRefPlane, IRefAxis, IRefPoint or IReferenceCurve
    /// for those kinds, null (S_OK) for the others.
    virtual HRESULT GetSpecificFeature(IDispatch** specific) = 0;
    /// Option 0: 1 while the feature is a sketch open for editing, else 0.
    virtual HRESULT GetState(LONG option, VARIANT_BOOL* state) = 0;
    /// A new snapshot of the feature's definition; S_OK with null for kinds without one.
    virtual HRESULT GetDefinition(IFeatureData** definition) = 0;
    /// Takes the values and references of `definition` (of this feature's kind) and regenerates:
    /// 1 when the rebuild succeeded. An invalid value answers E_INVALIDARG and 0, a failed rebuild
    /// S_OK and 0; either way the feature keeps its old definition.
    virtual HRESULT ModifyDefinition(IFeatureData* definition, IDispatch* document, IDispatch* component,
                                     VARIANT_BOOL* done) = 0;
    /// The faces the feature made in the current bodies; none when it is suppressed or rolled
    /// back. Arrays of IFace2, VT_EMPTY when none.
    virtual HRESULT GetFaceCount(LONG* count) = 0;
    virtual HRESULT GetFaces(VARIANT* faces) = 0;
    /// The faces the feature made or changed.
    virtual HRESULT GetAffectedFaceCount(LONG* count) = 0;
    virtual HRESULT GetAffectedFaces(VARIANT* faces) = 0;
    /// The bodies the feature acts on (IBody2).
    virtual HRESULT GetBodyCount(LONG* count) = 0;
    virtual HRESULT GetBodies(VARIANT* bodies) = 0;
    /// The features that refer to this one (IFeature), in tree order.
    virtual HRESULT GetChildCount(LONG* count) = 0;
    virtual HRESULT GetChildren(VARIANT* children) = 0;
    /// The features this one refers to: its profile sketch, planes, axes, seed features.
    virtual HRESULT GetParentCount(LONG* count) = 0;
    virtual HRESULT GetParents(VARIANT* parents) = 0;
    /// 1 when the feature is suppressed in the active configuration.
    virtual HRESULT IsFlagged(VARIANT_BOOL* flagged) = 0;
    /// The members of a "LibraryFeature" (its sub-features); none for other kinds.
    virtual HRESULT GetLibraryMemberCount(LONG* count) = 0;
    virtual HRESULT GetLibraryMembers(VARIANT* members) = 0;
    /// The feature's own nine appearance values (VT_ARRAY | VT_R8); S_FALSE and nothing written
    /// when it has none. `configuration` (empty: the active one) is accepted for every
    /// configuration alike: a feature has one appearance.
    virtual HRESULT GetMaterialPropertyValues(VARIANT configuration, VARIANT* values) = 0;
    /// Nine values, each colour and factor within 0–1; E_INVALIDARG otherwise.
    virtual HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT configuration, VARIANT_BOOL* done) = 0;
    virtual HRESULT RemoveMaterialProperty(VARIANT configuration, VARIANT_BOOL* done) = 0;
    /// The feature's texture; null when it has none.
    virtual HRESULT GetTexture(BSTR configuration, ITexture** texture) = 0;
    /// Gives the feature a texture: image name, scale (> 0), angle in degrees, option flag.
    virtual HRESULT SetTexture(BSTR name, double scale, double angle, VARIANT_BOOL option,
                               VARIANT_BOOL* done) = 0;
    /// The feature's display dimensions in order (IDisplayDimension objects, IAnnotationKinds.h):
    /// the first, and the one after `after`; null (S_FALSE) past the last.
    virtual HRESULT GetFirstDisplayDimension(IDispatch** dimension) = 0;
    virtual HRESULT GetNextDisplayDimension(IDispatch* after, IDispatch** dimension) = 0;
};

KV_DECLARE_INTERFACE_ID(IFeature, IID_IFeature);
