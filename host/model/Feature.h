// A feature as a generic node of the document's tree.
#pragma once

#include "host/api/IFeature.h"
#include "host/model/DocumentData.h"
#include "host/model/EntityAttributes.h"
#include "host/model/HostObject.h"
#include "host/model/Notes.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kv::host {

class Document;

class Feature final : public HostObject<IFeature> {
public:
    /// Builds the feature and its sub-features from `data`.
    Feature(Document* document, Feature* parent, const FeatureData& data);

    /// The feature's content, sub-features included (what a file keeps).
    FeatureData Data() const;
    /// Takes the definition part of `data` (values, configuration values, references, sketch,
    /// stored bodies, appearance); name, type, suppression and sub-features stay as they are.
    void SetDefinition(const FeatureData& data);
    /// The feature's own appearance (nine values), when it keeps one.
    const std::optional<std::array<double, 9>>& Appearance() const { return appearance_; }
    const std::wstring& TypeName() const { return typeName_; }
    const std::map<std::wstring, std::vector<EntityRef>>& References() const { return references_; }
    const std::wstring& Name() const { return name_; }
    const std::vector<kv::ComPtr<Feature>>& Children() const { return children_; }
    Feature* Parent() const { return parent_; }
    /// The selection type of the feature's kind: 4 plane, 5 axis, 6 point, 9 sketch, 16 coordinate
    /// system, 26 reference curve, 22 for the body features and the rest.
    LONG SelectionType() const;
    /// Suppressed in the named configuration.
    bool IsSuppressedIn(const std::wstring& configuration) const;
    /// Suppressed there itself or through a folder holding it.
    bool SuppressedWithFolders(const std::wstring& configuration) const;
    /// Suppresses the feature (and its sub-features) in `to` wherever it is suppressed in `from`.
    void CopySuppression(const std::wstring& from, const std::wstring& to);
    /// Renames a configuration in the suppression list.
    void RenameConfiguration(const std::wstring& from, const std::wstring& to);
    /// The document closed: every call answers E_FAIL from now on (sub-features too).
    void Detach();
    /// A feature was renamed: references naming it (here and in the sub-features) follow.
    void RenameReferences(const std::wstring& from, const std::wstring& to);
    /// Makes `child` the last sub-feature of this one.
    void Adopt(const kv::ComPtr<Feature>& child);
    /// True for a "FtrFolder": its sub-features are top-level features in build order.
    bool IsFolder() const { return typeName_ == L"FtrFolder"; }

    // IEntity
    HRESULT GetType(LONG* type) override;
    HRESULT GetSelectionType(LONG* type) override;
    HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) override;
    HRESULT SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override;
    HRESULT DeSelect(VARIANT_BOOL* done) override;
    HRESULT AttachTextItem(LONG kind, LONG option, IDispatch* item, LONG* index) override;
    HRESULT GetComponent(IDispatch** component) override;
    HRESULT GetFeature(IFeature** feature) override;
    HRESULT DefineAttribute(BSTR name, LONG* id) override;
    HRESULT SetAttributeText(LONG id, BSTR text) override;
    HRESULT GetAttributeText(LONG id, BSTR* text) override;
    HRESULT RemoveAttribute(LONG id, VARIANT_BOOL* removed) override;
    HRESULT GetOwner(IDispatch** owner) override;
    HRESULT GetOwnerText(BSTR* text) override;

    // IFeature
    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT GetTypeName(BSTR* typeName) override;
    HRESULT GetDescription(BSTR* description) override;
    HRESULT GetNextFeature(IFeature** next) override;
    HRESULT GetFirstSubFeature(IFeature** sub) override;
    HRESULT GetNextSubFeature(IFeature** sub) override;
    HRESULT IsSuppressed(VARIANT_BOOL* suppressed) override;
    HRESULT IsSuppressedInConfigs(LONG option, LONG count, VARIANT names, VARIANT* states) override;
    HRESULT SetSuppression(LONG action, LONG option, VARIANT names, VARIANT_BOOL* done) override;
    HRESULT GetErrorCode(LONG* code) override;
    HRESULT GetCreateState(LONG* state) override;
    HRESULT GetEditState(LONG* state) override;
    HRESULT IsLocked(VARIANT_BOOL* locked) override;
    HRESULT IsFrozen(VARIANT_BOOL* frozen) override;
    HRESULT IsDerived(VARIANT_BOOL* derived) override;
    HRESULT get_ExcludedA(VARIANT_BOOL* excluded) override;
    HRESULT get_ExcludedB(VARIANT_BOOL* excluded) override;
    HRESULT GetFeatureFlag(VARIANT_BOOL* flag) override;
    HRESULT IsRolledBack(VARIANT_BOOL* rolledBack) override;
    /// Defined with the sketch objects (host/model/sketch/SpecificFeature.cpp).
    HRESULT GetSpecificFeature(IDispatch** specific) override;
    HRESULT GetState(LONG option, VARIANT_BOOL* state) override;
    HRESULT GetDefinition(IFeatureData** definition) override;
    HRESULT ModifyDefinition(IFeatureData* definition, IDispatch* document, IDispatch* component,
                             VARIANT_BOOL* done) override;
    HRESULT GetFaceCount(LONG* count) override;
    HRESULT GetFaces(VARIANT* faces) override;
    HRESULT GetAffectedFaceCount(LONG* count) override;
    HRESULT GetAffectedFaces(VARIANT* faces) override;
    HRESULT GetBodyCount(LONG* count) override;
    HRESULT GetBodies(VARIANT* bodies) override;
    HRESULT GetChildCount(LONG* count) override;
    HRESULT GetChildren(VARIANT* children) override;
    HRESULT GetParentCount(LONG* count) override;
    HRESULT GetParents(VARIANT* parents) override;
    HRESULT IsFlagged(VARIANT_BOOL* flagged) override;
    HRESULT GetLibraryMemberCount(LONG* count) override;
    HRESULT GetLibraryMembers(VARIANT* members) override;
    HRESULT GetMaterialPropertyValues(VARIANT configuration, VARIANT* values) override;
    HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT configuration, VARIANT_BOOL* done) override;
    HRESULT RemoveMaterialProperty(VARIANT configuration, VARIANT_BOOL* done) override;
    HRESULT GetTexture(BSTR configuration, ITexture** texture) override;
    HRESULT GetFirstDisplayDimension(IDispatch** dimension) override;
    HRESULT GetNextDisplayDimension(IDispatch* after, IDispatch** dimension) override;
    /// The feature's display dimensions (type 4 records).
    NoteCabinet& Dimensions() { return *dimensions_; }
    HRESULT SetTexture(BSTR name, double scale, double angle, VARIANT_BOOL option,
                       VARIANT_BOOL* done) override;

    /// The features this one refers to (its profile sketch, features its references name), each
    /// once, in tree order.
    std::vector<Feature*> Parents() const;
    /// The features that refer to this one, in tree order.
    std::vector<Feature*> Dependents() const;
    /// True when this feature refers to `candidate`: Parents() holds it, given that it is in the tree.
    bool HasParent(const Feature* candidate) const;

private:
    ~Feature() override = default;
    /// Tells the document that what the builder reads of the feature changes.
    void Edited() const;
    /// The configurations an option (1 active, 2 all, 3 named) designates; false when bad.
    bool Configurations(LONG option, const VARIANT& names, std::vector<std::wstring>* out) const;
    HRESULT Flag(bool value, VARIANT_BOOL* out) const;
    /// Suppresses (action 0) or unsuppresses (1; 2 with the sub-features) in the configurations;
    /// true when a state changed.
    bool Suppress(LONG action, const std::vector<std::wstring>& configurations);
    /// The features' IFeature pointers as an array in `*out`.
    HRESULT FeaturesOut(const std::vector<Feature*>& features, VARIANT* out) const;
    /// A count of what `list` answers, E_FAIL once the document closed.
    template <class List> HRESULT CountOut(const List& list, LONG* count) const;

    Document* document_;
    Feature* parent_;
    std::wstring typeName_;
    std::wstring name_;
    std::wstring description_;
    std::vector<std::wstring> suppressedIn_;
    bool locked_;
    bool frozen_;
    LONG editState_;
    std::string unknown_;
    std::map<std::wstring, FeatureValue> values_;
    std::map<std::wstring, std::map<std::wstring, FeatureValue>> configurationValues_;
    std::map<std::wstring, std::vector<EntityRef>> references_;
    std::optional<SketchData> sketch_;
    std::vector<BodyData> storedBodies_;
    std::optional<std::array<double, 9>> appearance_;
    kv::ComPtr<ITexture> texture_;
    std::vector<kv::ComPtr<Feature>> children_;
    std::unique_ptr<NoteCabinet> dimensions_;
    EntityAttributes attributes_;
};

} // namespace kv::host
