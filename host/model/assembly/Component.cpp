#include "host/model/assembly/Component.h"

#include "host/api/IAssemblyDoc.h"
#include "host/api/IConfiguration.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "host/geometry/Appearance.h"
#include "host/geometry/EnumObject.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/MathObjects.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/model/assembly/AssemblyModel.h"
#include "platform/com/SafeArray.h"

#include <algorithm>

namespace kv::host {

namespace {

/// Components have no selection type among the published ones; this is the host's own.
constexpr LONG kComponentType = 20;

bool IsState(LONG state) {
    return state >= component_state::kSuppressed && state <= component_state::kResolvedReadOnly;
}

/// States whose model document is loaded and handed out.
bool IsResolved(LONG state) {
    return state == component_state::kResolved || state == component_state::kResolvedReadOnly;
}

/// Grows `box` (x1, y1, z1, x2, y2, z2) by `other`; `empty` tells whether `box` holds nothing yet.
void Grow(std::array<double, 6>& box, const double* other, bool* empty) {
    for (int i = 0; i < 3; ++i) {
        box[i] = *empty ? other[i] : std::min(box[i], other[i]);
        box[i + 3] = *empty ? other[i + 3] : std::max(box[i + 3], other[i + 3]);
    }
    *empty = false;
}

/// Looks for a feature named `name` among `feature` and the siblings after it (sub-features when
/// `sub`), each one's sub-features included.
kv::ComPtr<IFeature> FindNamed(kv::ComPtr<IFeature> feature, const std::wstring& name, bool sub) {
    while (feature) {
        BSTR text = nullptr;
        bool same = SUCCEEDED(feature->get_Name(&text)) && text && name == text;
        SysFreeString(text);
        if (same)
            return feature;
        kv::ComPtr<IFeature> child;
        feature->GetFirstSubFeature(child.GetAddressOf());
        if (kv::ComPtr<IFeature> found = FindNamed(child, name, true))
            return found;
        kv::ComPtr<IFeature> next;
        if (sub)
            feature->GetNextSubFeature(next.GetAddressOf());
        else
            feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
    return nullptr;
}

} // namespace

Component::Component(AssemblyModel* model)
    : GeometryEntity("component", kComponentType), model_(model), parent_(nullptr), root_(true),
      nested_(false) {}

Component::Component(AssemblyModel* model, Component* parent, ComponentData data, bool nested,
                     ComponentState nestedState)
    : GeometryEntity("component", kComponentType), model_(model), parent_(parent), root_(false),
      nested_(nested), data_(std::move(data)), nestedState_(std::move(nestedState)) {}

Component::~Component() {
    Detach();
}

ComponentState Component::StateIn(const std::wstring& configuration) const {
    if (nested_)
        return nestedState_;
    auto found = data_.states.find(configuration);
    return found == data_.states.end() ? ComponentState() : found->second;
}

ComponentState Component::CurrentState() const {
    return StateIn(model_ ? model_->ActiveConfiguration() : std::wstring());
}

bool Component::SetState(const ComponentState& state) {
    if (root_ || !model_ || !IsState(state.suppression))
        return false;
    if (nested_)
        nestedState_ = state;
    else
        data_.states[model_->ActiveConfiguration()] = state;
    return true;
}

const std::vector<kv::ComPtr<Component>>& Component::Children() {
    if (!childrenRead_ && !root_ && model_) {
        childrenRead_ = true;
        BuildNestedChildren();
    }
    return children_;
}

void Component::RenameConfiguration(const std::wstring& from, const std::wstring& to) {
    auto found = data_.states.find(from);
    if (!nested_ && found != data_.states.end()) {
        ComponentState state = found->second;
        data_.states.erase(found);
        data_.states[to] = state;
    }
    if (root_)
        for (const kv::ComPtr<Component>& child : children_)
            child->RenameConfiguration(from, to);
}

void Component::Detach() {
    model_ = nullptr;
    for (const CachedBody& cached : bodies_) {
        SetBodyComponent(cached.body.Get(), nullptr);
        DetachModelBody(cached.body.Get());
    }
    bodies_.clear();
    for (const kv::ComPtr<Component>& child : children_)
        child->Detach();
}

IModelDoc2* Component::Model() const {
    if (root_ || !model_)
        return nullptr;
    return model_->OpenModel(data_.modelPath);
}

std::wstring Component::ShownConfiguration() const {
    return ConfigurationIn(model_ ? model_->ActiveConfiguration() : std::wstring());
}

std::wstring Component::ConfigurationIn(const std::wstring& configuration) const {
    ComponentState state = StateIn(configuration);
    return state.configuration.empty() ? data_.configuration : state.configuration;
}

void Component::BuildNestedChildren() {
    kv::ComPtr<IAssemblyDoc> assembly;
    IModelDoc2* model = Model();
    if (!model ||
        FAILED(model->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))))
        return;
    // An assembly that holds one it is part of (its file changed since it was opened) would
    // repeat itself without end: it is shown without components below it.
    if (model_->Owner() && model == model_->Owner()->Interface())
        return;
    for (Component* up = parent_; up && !up->root_; up = up->parent_)
        if (up->Model() == model)
            return;
    std::wstring shown = ShownConfiguration();
    if (shown.empty()) {
        kv::ComPtr<IConfiguration> active;
        BSTR name = nullptr;
        if (SUCCEEDED(model->GetActiveConfiguration(active.GetAddressOf())) && active &&
            SUCCEEDED(active->get_Name(&name)) && name)
            shown = name;
        SysFreeString(name);
    }
    VARIANT list;
    VariantInit(&list);
    assembly->GetComponents(1, &list);
    std::vector<IUnknown*> objects;
    VariantToObjects(list, &objects);
    for (IUnknown* object : objects) {
        auto* source = dynamic_cast<Component*>(static_cast<IComponent2*>(static_cast<IDispatch*>(object)));
        if (!source)
            continue;
        ComponentData data = source->Data();
        data.transform = ComposeTransforms(data.transform, data_.transform);
        ComponentState state = source->StateIn(shown);
        if (state.configuration.empty())
            state.configuration = data.configuration;
        kv::ComPtr<Component> child;
        child.Attach(new Component(model_, this, std::move(data), true, std::move(state)));
        children_.push_back(child);
    }
    VariantClear(&list);
}

void Component::PartBodies(IModelDoc2* model, LONG kind, std::vector<IBody2*>* out) {
    kv::ComPtr<IPartDoc> part;
    if (FAILED(model->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return;
    VARIANT list;
    VariantInit(&list);
    part->GetBodies(kind, 0, &list);
    std::vector<IUnknown*> objects;
    VariantToObjects(list, &objects);
    for (IUnknown* object : objects) {
        auto* source = static_cast<IBody2*>(static_cast<IDispatch*>(object));
        GeometryShapePtr shape = ShapeOfBody(source);
        if (!shape)
            continue;
        auto cached = std::find_if(bodies_.begin(), bodies_.end(),
                                   [&](const CachedBody& entry) { return SameShape(entry.source, shape); });
        if (cached == bodies_.end()) {
            // Moved through a temporary copy, so that the model's own body stays where it is.
            kv::ComPtr<IBody2> moved;
            moved.Attach(CreateTemporaryBody(shape, nullptr, std::wstring()));
            VARIANT_BOOL done = 0;
            if (!moved || FAILED(moved->ISetXform(data_.transform.data(), &done)) || done != 1)
                continue;
            BSTR name = nullptr;
            source->get_Name(&name);
            IDispatch* owner = Owner();
            kv::ComPtr<IBody2> body;
            body.Attach(CreateModelBody(ShapeOfBody(moved.Get()), owner, OwnerTitle(),
                                        data_.name + L"/" + (name ? std::wstring(name) : std::wstring())));
            SysFreeString(name);
            if (!body)
                continue;
            SetBodyComponent(body.Get(), static_cast<IDispatch*>(static_cast<IComponent2*>(this)));
            cached = bodies_.insert(bodies_.end(), CachedBody{shape, body});
        }
        out->push_back(cached->body.Get());
    }
    VariantClear(&list);
}

std::vector<IBody2*> Component::AssemblyBodies(LONG kind) {
    std::vector<IBody2*> bodies;
    if (!model_ || root_ || CurrentState().suppression == component_state::kSuppressed)
        return bodies;
    IModelDoc2* model = Model();
    if (!model)
        return bodies;
    LONG type = 0;
    model->GetType(&type);
    if (type == LONG(DocumentKind::Part))
        PartBodies(model, kind, &bodies);
    else
        for (const kv::ComPtr<Component>& child : Children()) {
            std::vector<IBody2*> more = child->AssemblyBodies(kind);
            bodies.insert(bodies.end(), more.begin(), more.end());
        }
    return bodies;
}

AttributeValues* Component::Attributes(bool) {
    return &attributes_;
}

IDispatch* Component::Owner() const {
    return model_ && model_->Owner() ? static_cast<IDispatch*>(model_->Owner()->Interface()) : nullptr;
}

std::wstring Component::OwnerTitle() const {
    return model_ && model_->Owner() ? model_->Owner()->Title() : std::wstring();
}

std::wstring Component::JoinedNames(bool selectName) const {
    std::wstring joined;
    for (const Component* at = this; at && !at->root_; at = at->parent_) {
        if (joined.empty())
            joined = at->data_.name;
        else
            joined = selectName ? joined + L"@" + at->data_.name : at->data_.name + L"/" + joined;
    }
    return joined;
}

HRESULT Component::GetSelectionType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!model_)
        return E_FAIL;
    *type = kComponentType;
    return S_OK;
}

// ---- IComponent ----

HRESULT Component::IGetChildrenCount(LONG* count) {
    if (!count)
        return E_POINTER;
    return Log("IGetChildrenCount", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   *count = LONG(Children().size());
                   return S_OK;
               }));
}

HRESULT Component::GetChildren(VARIANT* children) {
    if (!children)
        return E_POINTER;
    return Log("GetChildren", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   std::vector<IDispatch*> objects;
                   for (const kv::ComPtr<Component>& child : Children())
                       objects.push_back(static_cast<IDispatch*>(static_cast<IComponent2*>(child.Get())));
                   ObjectsToVariant(objects, children);
                   return S_OK;
               }));
}

HRESULT Component::GetPathName(BSTR* path) {
    if (!path)
        return E_POINTER;
    if (!model_)
        return Log("GetPathName", E_FAIL);
    return Log("GetPathName", TextOut(data_.modelPath, path));
}

HRESULT Component::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!model_)
        return Log("get_Name", E_FAIL);
    return Log("get_Name", TextOut(root_ ? model_->RootName() : data_.name, name));
}

HRESULT Component::get_ReferencedConfiguration(BSTR* configuration) {
    if (!configuration)
        return E_POINTER;
    if (!model_ || root_)
        return Log("get_ReferencedConfiguration", E_FAIL);
    return Log("get_ReferencedConfiguration", TextOut(ShownConfiguration(), configuration));
}

HRESULT Component::put_ReferencedConfiguration(BSTR configuration) {
    return Log("put_ReferencedConfiguration", Guarded([&]() -> HRESULT {
                   ComponentState state = CurrentState();
                   state.configuration = InText(configuration);
                   if (!SetState(state))
                       return E_FAIL;
                   model_->ComponentConfigurationChanged();
                   return S_OK;
               }),
               configuration);
}

HRESULT Component::GetSuppression(LONG* state) {
    if (!state)
        return E_POINTER;
    if (!model_ || root_)
        return Log("GetSuppression", E_FAIL);
    *state = CurrentState().suppression;
    return Log("GetSuppression", S_OK);
}

HRESULT Component::SetSuppression(LONG state, LONG* result) {
    if (!result)
        return E_POINTER;
    return Log("SetSuppression", Guarded([&]() -> HRESULT {
                   if (!IsState(state))
                       return E_INVALIDARG;
                   ComponentState next = CurrentState();
                   next.suppression = state;
                   if (!SetState(next))
                       return E_FAIL;
                   if (IsResolved(state))
                       Model();
                   *result = state;
                   model_->ComponentStateChanged();
                   return S_OK;
               }),
               state);
}

HRESULT Component::GetModelDoc(IModelDoc2** document) {
    if (!document)
        return E_POINTER;
    return Log("GetModelDoc", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   return HandOut(!root_ && IsResolved(CurrentState().suppression) ? Model() : nullptr,
                                  document);
               }));
}

HRESULT Component::GetTransform(IMathTransform** transform) {
    if (!transform)
        return E_POINTER;
    if (!model_)
        return Log("GetTransform", E_FAIL);
    *transform = new MathTransform(data_.transform);
    return Log("GetTransform", S_OK);
}

HRESULT Component::IGetTransform(double* transform) {
    if (!transform)
        return E_POINTER;
    if (!model_)
        return Log("IGetTransform", E_FAIL);
    std::copy(data_.transform.begin(), data_.transform.end(), transform);
    return Log("IGetTransform", S_OK);
}

HRESULT Component::GetParent(IDispatch** parent) {
    if (!parent)
        return E_POINTER;
    if (!model_)
        return Log("GetParent", E_FAIL);
    return Log(
        "GetParent",
        HandOut(parent_ ? static_cast<IDispatch*>(static_cast<IComponent2*>(parent_)) : nullptr, parent));
}

HRESULT Component::get_Visible(VARIANT_BOOL* visible) {
    if (!visible)
        return E_POINTER;
    if (!model_ || root_)
        return Log("get_Visible", E_FAIL);
    *visible = CurrentState().visible ? 1 : 0;
    return Log("get_Visible", S_OK);
}

HRESULT Component::put_Visible(VARIANT_BOOL visible) {
    return Log("put_Visible", Guarded([&]() -> HRESULT {
                   ComponentState state = CurrentState();
                   state.visible = visible != 0;
                   return SetState(state) ? S_OK : E_FAIL;
               }),
               LONG(visible));
}

// ---- IComponent2 ----

HRESULT Component::GetInstancePath(BSTR* path) {
    if (!path)
        return E_POINTER;
    if (!model_)
        return Log("GetInstancePath", E_FAIL);
    return Log("GetInstancePath", TextOut(JoinedNames(false), path));
}

HRESULT Component::GetSelectByIDName(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!model_)
        return Log("GetSelectByIDName", E_FAIL);
    return Log("GetSelectByIDName", TextOut(JoinedNames(true), name));
}

HRESULT Component::IsFlagged(VARIANT_BOOL, VARIANT_BOOL* flagged) {
    if (!flagged)
        return E_POINTER;
    if (!model_ || root_)
        return Log("IsFlagged", E_FAIL);
    *flagged = data_.hidden ? VARIANT_BOOL(-1) : VARIANT_BOOL(0);
    return Log("IsFlagged", S_OK);
}

HRESULT Component::IsChangeLocked(VARIANT_BOOL* locked) {
    if (!locked)
        return E_POINTER;
    if (!model_)
        return Log("IsChangeLocked", E_FAIL);
    *locked = 0;
    return Log("IsChangeLocked", S_OK);
}

HRESULT Component::GetChangeFlag(VARIANT_BOOL* flag) {
    if (!flag)
        return E_POINTER;
    if (!model_)
        return Log("GetChangeFlag", E_FAIL);
    *flag = 0;
    return Log("GetChangeFlag", S_OK);
}

HRESULT Component::IsHidden(VARIANT_BOOL* hidden) {
    if (!hidden)
        return E_POINTER;
    if (!model_)
        return Log("IsHidden", E_FAIL);
    *hidden = data_.hidden ? 1 : 0;
    return Log("IsHidden", S_OK);
}

HRESULT Component::IsExcludedFromList(VARIANT_BOOL* excluded) {
    if (!excluded)
        return E_POINTER;
    if (!model_)
        return Log("IsExcludedFromList", E_FAIL);
    *excluded = data_.excluded ? 1 : 0;
    return Log("IsExcludedFromList", S_OK);
}

HRESULT Component::EnumBodies(LONG kind, IEnumBodies** bodies) {
    if (!bodies)
        return E_POINTER;
    return Log("EnumBodies", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   if (kind < -1 || kind > 1)
                       return E_INVALIDARG;
                   std::vector<IBody2*> items = AssemblyBodies(kind);
                   for (IBody2* body : items)
                       body->AddRef();
                   *bodies = new EnumObject<IEnumBodies, IBody2>(std::move(items));
                   return S_OK;
               }),
               kind);
}

HRESULT Component::GetBox(VARIANT_BOOL, VARIANT_BOOL, VARIANT* box) {
    if (!box)
        return E_POINTER;
    return Log("GetBox", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   std::array<double, 6> total{};
                   bool empty = true;
                   std::vector<IBody2*> bodies = root_ ? std::vector<IBody2*>() : AssemblyBodies(-1);
                   if (root_)
                       for (const kv::ComPtr<Component>& child : children_) {
                           std::vector<IBody2*> more = child->AssemblyBodies(-1);
                           bodies.insert(bodies.end(), more.begin(), more.end());
                       }
                   for (IBody2* body : bodies) {
                       double one[6];
                       if (SUCCEEDED(body->IGetBodyBox(one)))
                           Grow(total, one, &empty);
                   }
                   DoublesToVariant(std::vector<double>(total.begin(), total.end()), box);
                   return S_OK;
               }));
}

HRESULT Component::FeatureByName(BSTR name, IFeature** feature) {
    if (!feature)
        return E_POINTER;
    return Log("FeatureByName", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   IModelDoc2* model = IsResolved(CurrentState().suppression) ? Model() : nullptr;
                   kv::ComPtr<IFeature> first;
                   if (model)
                       model->FirstFeature(first.GetAddressOf());
                   kv::ComPtr<IFeature> found = FindNamed(first, InText(name), false);
                   return HandOut(found.Get(), feature);
               }),
               name);
}

HRESULT Component::FirstFeature(IFeature** feature) {
    if (!feature)
        return E_POINTER;
    return Log("FirstFeature", Guarded([&]() -> HRESULT {
                   if (!model_)
                       return E_FAIL;
                   IModelDoc2* model = IsResolved(CurrentState().suppression) ? Model() : nullptr;
                   if (!model)
                       return HandOut(static_cast<IFeature*>(nullptr), feature);
                   return model->FirstFeature(feature);
               }));
}

HRESULT Component::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    if (!model_ || root_)
        return Log("GetMaterialPropertyValues", E_FAIL);
    return Guarded([&] { return ReadOwnAppearance(&attributes_, values); });
}

HRESULT Component::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    if (!model_ || root_)
        return Log("SetMaterialPropertyValues", E_FAIL);
    return Guarded([&] {
        const HRESULT hr = WriteOwnAppearance(&attributes_, values);
        if (hr == S_OK && done)
            *done = 1;
        return Log("SetMaterialPropertyValues", hr);
    });
}

HRESULT Component::RemoveMaterialProperty(VARIANT_BOOL* done) {
    if (!model_ || root_)
        return Log("RemoveMaterialProperty", E_FAIL);
    const bool had = RemoveOwnAppearance(&attributes_);
    if (done)
        *done = had ? 1 : 0;
    return Log("RemoveMaterialProperty", S_OK);
}

} // namespace kv::host
