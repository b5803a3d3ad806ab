// One component object per instance of an assembly's tree, and the root above the top-level ones.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/geometry/GeometryEntity.h"
#include "host/geometry/GeometryShape.h"
#include "host/model/DocumentData.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace kv::host {

class AssemblyModel;

/// A component: a top-level instance keeps its file data; an instance inside a sub-assembly is
/// read from the sub-assembly's document when its parent is first asked for children, with the
/// state it has in the configuration its parent shows.
class Component final : public GeometryEntity<IComponent2> {
public:
    /// The root of `model`'s tree: its children are the top-level instances.
    explicit Component(AssemblyModel* model);
    /// An instance; `parent` is null for a top-level one. `nestedState` is the fixed state of an
    /// instance inside a sub-assembly (top-level ones read their state per configuration).
    Component(AssemblyModel* model, Component* parent, ComponentData data, bool nested,
              ComponentState nestedState);

    const ComponentData& Data() const { return data_; }
    /// The state in `configuration` (the default state when the data names none).
    ComponentState StateIn(const std::wstring& configuration) const;
    /// The state in the assembly's active configuration.
    ComponentState CurrentState() const;
    /// Sets the state in the active configuration; false for a state outside 0–4 or the root.
    bool SetState(const ComponentState& state);
    /// The root takes the top-level instances.
    void AdoptChildren(std::vector<kv::ComPtr<Component>> children) {
        children_ = std::move(children);
        childrenRead_ = true;
    }
    /// The root's top-level instances as they are (nothing is read).
    const std::vector<kv::ComPtr<Component>>& TopLevel() const { return children_; }
    /// Top-level children of the root; instance children of a sub-assembly.
    const std::vector<kv::ComPtr<Component>>& Children();
    /// Renames an assembly configuration in the per-configuration states.
    void RenameConfiguration(const std::wstring& from, const std::wstring& to);
    /// The assembly closed: every call answers E_FAIL from now on (children too).
    void Detach();
    /// The bodies of `kind` in assembly space, borrowed; cached per source body.
    std::vector<IBody2*> AssemblyBodies(LONG kind);

    /// The referenced model document (opened hidden when needed); null for the root or when the
    /// file does not open. Borrowed.
    IModelDoc2* Model() const;
    /// The model configuration shown: the state's, else the component's own ("" = the model's).
    std::wstring ShownConfiguration() const;
    /// The same in assembly configuration `configuration`.
    std::wstring ConfigurationIn(const std::wstring& configuration) const;
    bool IsRoot() const { return root_; }

    HRESULT GetSelectionType(LONG* type) override;

    // IComponent
    HRESULT IGetChildrenCount(LONG* count) override;
    HRESULT GetChildren(VARIANT* children) override;
    HRESULT GetPathName(BSTR* path) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT get_ReferencedConfiguration(BSTR* configuration) override;
    HRESULT put_ReferencedConfiguration(BSTR configuration) override;
    HRESULT GetSuppression(LONG* state) override;
    HRESULT SetSuppression(LONG state, LONG* result) override;
    HRESULT GetModelDoc(IModelDoc2** document) override;
    HRESULT GetTransform(IMathTransform** transform) override;
    HRESULT IGetTransform(double* transform) override;
    HRESULT GetParent(IDispatch** parent) override;
    HRESULT get_Visible(VARIANT_BOOL* visible) override;
    HRESULT put_Visible(VARIANT_BOOL visible) override;

    // IComponent2
    HRESULT GetInstancePath(BSTR* path) override;
    HRESULT GetSelectByIDName(BSTR* name) override;
    HRESULT IsFlagged(VARIANT_BOOL option, VARIANT_BOOL* flagged) override;
    HRESULT IsChangeLocked(VARIANT_BOOL* locked) override;
    HRESULT GetChangeFlag(VARIANT_BOOL* flag) override;
    HRESULT IsHidden(VARIANT_BOOL* hidden) override;
    HRESULT IsExcludedFromList(VARIANT_BOOL* excluded) override;
    HRESULT EnumBodies(LONG kind, IEnumBodies** bodies) override;
    HRESULT GetBox(VARIANT_BOOL option1, VARIANT_BOOL option2, VARIANT* box) override;
    HRESULT FeatureByName(BSTR name, IFeature** feature) override;
    HRESULT FirstFeature(IFeature** feature) override;
    HRESULT GetMaterialPropertyValues(VARIANT* values) override;
    HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) override;
    HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) override;

private:
    struct CachedBody {
        GeometryShapePtr source; ///< the model body's shape it was made from
        kv::ComPtr<IBody2> body; ///< the same in assembly space, a body of the assembly
    };

    ~Component() override;
    bool Alive() const override { return model_ != nullptr; }
    AttributeValues* Attributes(bool create) override;
    IDispatch* Owner() const override;
    std::wstring OwnerTitle() const override;

    /// The path "Sub-1/Part-2" or the select name "Part-2@Sub-1".
    std::wstring JoinedNames(bool selectName) const;
    /// Reads the instances of the referenced sub-assembly as children of this one.
    void BuildNestedChildren();
    /// The bodies of a part model in assembly space, cached.
    void PartBodies(IModelDoc2* model, LONG kind, std::vector<IBody2*>* out);

    AssemblyModel* model_;
    Component* parent_;
    bool root_;
    bool nested_;
    ComponentData data_;
    ComponentState nestedState_;
    bool childrenRead_ = false;
    std::vector<kv::ComPtr<Component>> children_;
    std::vector<CachedBody> bodies_;
    AttributeValues attributes_;
};

} // namespace kv::host
