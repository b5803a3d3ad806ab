#include "host/model/assembly/Mate.h"

#include "host/api/IModelDoc.h"
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/assembly/AssemblyModel.h"

#include <algorithm>

namespace kv::host {

namespace {

/// Reference kinds that name a feature rather than a B-rep entity.
bool NamesAFeature(LONG kind) {
    return kind == 22;
}

} // namespace

bool IsMateTypeName(const std::wstring& typeName) {
    static const wchar_t* const kNames[] = {
        L"MateCoincident", L"MateConcentric",     L"MateDistanceDim",   L"MateParallel",  L"MateTangent",
        L"MateInPlace",    L"MatePlanarAngleDim", L"MatePerpendicular", L"MateSymmetric", L"MateCamTangent"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const wchar_t* name) { return typeName == name; });
}

Mate::Mate(AssemblyModel* model, Feature* feature) : HostObject("mate"), model_(model), feature_(feature) {}

void Mate::Detach() {
    model_ = nullptr;
    feature_ = nullptr;
}

void Mate::Read(std::vector<std::wstring>* components, std::vector<EntityRef>* references) const {
    const FeatureData data = feature_->Data();
    for (std::size_t i = 0;; ++i) {
        const std::wstring index = L"[" + std::to_wstring(i) + L"]";
        auto component = data.values.find(L"Component" + index);
        auto reference = data.references.find(L"Entity" + index);
        if (component == data.values.end() || reference == data.references.end() ||
            reference->second.empty() || !std::holds_alternative<std::wstring>(component->second))
            return;
        components->push_back(std::get<std::wstring>(component->second));
        references->push_back(reference->second.front());
    }
}

HRESULT Mate::GetEntityCount(LONG* count) {
    if (!count)
        return E_POINTER;
    return Log("GetEntityCount", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   std::vector<std::wstring> components;
                   std::vector<EntityRef> references;
                   Read(&components, &references);
                   *count = LONG(components.size());
                   return S_OK;
               }));
}

HRESULT Mate::GetEntity(LONG index, IMateEntity** entity) {
    if (!entity)
        return E_POINTER;
    return Log("GetEntity", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   std::vector<std::wstring> components;
                   std::vector<EntityRef> references;
                   Read(&components, &references);
                   if (index < 0 || index >= LONG(components.size()))
                       return E_INVALIDARG;
                   *entity =
                       new MateEntity(this, components[std::size_t(index)], references[std::size_t(index)]);
                   return S_OK;
               }),
               index);
}

MateEntity::MateEntity(Mate* mate, std::wstring component, EntityRef reference)
    : HostObject("mate entity"), mate_(mate), component_(std::move(component)),
      reference_(std::move(reference)) {}

HRESULT MateEntity::get_Reference(IDispatch** reference) {
    if (!reference)
        return E_POINTER;
    return Log("get_Reference", Guarded([&]() -> HRESULT {
                   AssemblyModel* model = mate_->Model();
                   if (!model || !model->Owner())
                       return E_FAIL;
                   *reference = nullptr;
                   Component* component = model->FindComponent(component_);
                   Document* document = component ? model->ModelDocument(component) : nullptr;
                   if (!document)
                       return S_OK;
                   kv::ComPtr<IDispatch> found = document->ResolveReference(reference_);
                   kv::ComPtr<IEntity> entity;
                   if (!found || FAILED(found.As(entity)) || !entity)
                       return S_OK;
                   *reference = static_cast<IDispatch*>(new ComponentEntity(
                       entity, kv::ComPtr<IComponent2>(static_cast<IComponent2*>(component))));
                   return S_OK;
               }));
}

HRESULT MateEntity::get_ReferenceType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!mate_->Model() || !mate_->Model()->Owner())
        return Log("get_ReferenceType", E_FAIL);
    *type = NamesAFeature(reference_.kind) ? 5 : reference_.kind;
    return Log("get_ReferenceType", S_OK);
}

ComponentEntity::ComponentEntity(kv::ComPtr<IEntity> entity, kv::ComPtr<IComponent2> component)
    : HostObject("component entity"), entity_(std::move(entity)), component_(std::move(component)) {}

HRESULT ComponentEntity::GetComponent(IDispatch** component) {
    return HandOut(static_cast<IDispatch*>(component_.Get()), component);
}

} // namespace kv::host
