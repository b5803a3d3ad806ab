// The mates of an assembly: the object behind each mate feature below the "MateGroup" feature,
// its entities, and the assembly's view of a component's model entity. A mate feature keeps its
// entities in the assembly file as values "Component[i]" (the component's instance path) and
// references "Entity[i]" (a face, edge or vertex by a point in the component model's coordinates,
// or a feature by name), so that they are found again after the model changed.
#pragma once

#include "host/api/IComponent.h"
#include "host/api/IMate.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

namespace kv::host {

class AssemblyModel;
class Feature;

/// True for the type names of the mate features the host knows.
bool IsMateTypeName(const std::wstring& typeName);

/// A mate feature's own object: its entities as the feature's data names them.
class Mate final : public HostObject<IMate> {
public:
    Mate(AssemblyModel* model, Feature* feature);
    /// The assembly closed.
    void Detach();

    /// The assembly, null once it closed.
    AssemblyModel* Model() const { return model_; }

    HRESULT GetEntityCount(LONG* count) override;
    HRESULT GetEntity(LONG index, IMateEntity** entity) override;

private:
    ~Mate() override = default;

    /// The component paths and references of the entities, in order.
    void Read(std::vector<std::wstring>* components, std::vector<EntityRef>* references) const;

    AssemblyModel* model_;
    Feature* feature_; ///< borrowed: the assembly document owns it
};

class MateEntity final : public HostObject<IMateEntity> {
public:
    MateEntity(Mate* mate, std::wstring component, EntityRef reference);

    HRESULT get_Reference(IDispatch** reference) override;
    HRESULT get_ReferenceType(LONG* type) override;

private:
    ~MateEntity() override = default;

    kv::ComPtr<Mate> mate_; ///< tells whether the assembly is still open
    std::wstring component_;
    EntityRef reference_;
};

/// A model entity as an assembly's component shows it: its GetComponent answers the component,
/// its other entity calls are the model entity's, and asking it for the entity's own kind
/// interfaces (face, edge, vertex, feature) answers the model entity.
class ComponentEntity final : public HostObject<IEntity> {
public:
    ComponentEntity(kv::ComPtr<IEntity> entity, kv::ComPtr<IComponent2> component);

    HRESULT GetType(LONG* type) override { return entity_->GetType(type); }
    HRESULT GetSelectionType(LONG* type) override { return entity_->GetSelectionType(type); }
    HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) override {
        return entity_->Select(append, mark, selected);
    }
    HRESULT SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override {
        return entity_->SelectWithData(append, data, selected);
    }
    HRESULT DeSelect(VARIANT_BOOL* done) override { return entity_->DeSelect(done); }
    HRESULT AttachTextItem(LONG kind, LONG option, IDispatch* item, LONG* index) override {
        return entity_->AttachTextItem(kind, option, item, index);
    }
    HRESULT GetComponent(IDispatch** component) override;
    HRESULT GetFeature(IFeature** feature) override { return entity_->GetFeature(feature); }
    HRESULT DefineAttribute(BSTR name, LONG* id) override { return entity_->DefineAttribute(name, id); }
    HRESULT SetAttributeText(LONG id, BSTR text) override { return entity_->SetAttributeText(id, text); }
    HRESULT GetAttributeText(LONG id, BSTR* text) override { return entity_->GetAttributeText(id, text); }
    HRESULT RemoveAttribute(LONG id, VARIANT_BOOL* removed) override {
        return entity_->RemoveAttribute(id, removed);
    }
    HRESULT GetOwner(IDispatch** owner) override { return entity_->GetOwner(owner); }
    HRESULT GetOwnerText(BSTR* text) override { return entity_->GetOwnerText(text); }

private:
    ~ComponentEntity() override = default;
    HRESULT QueryOther(REFIID iid, void** object) override { return entity_->QueryInterface(iid, object); }

    kv::ComPtr<IEntity> entity_;
    kv::ComPtr<IComponent2> component_;
};

} // namespace kv::host
