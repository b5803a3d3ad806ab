#include "host/model/assembly/AssemblyModel.h"

#include "host/api/HostEvents.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/VariantArrays.h"
#include "host/model/assembly/Mate.h"
#include "platform/base/FsPath.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>

namespace kv::host {

namespace {

/// A component's own call log line for the rec calls.
void Record(const char* method) {
    CallLog& log = CallLog::Instance();
    if (log.Enabled())
        log.Record("assembly", method, std::string(), S_OK);
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::wstring::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

/// A file name without its folder and extension.
std::wstring FileTitle(const std::wstring& path) {
    std::wstring title =
        path.substr(path.find_last_of(L"/\\") == std::wstring::npos ? 0 : path.find_last_of(L"/\\") + 1);
    const std::size_t dot = title.rfind(L'.');
    return dot == std::wstring::npos || dot == 0 ? title : title.substr(0, dot);
}

} // namespace

AssemblyModel::AssemblyModel(Document* document, Application* application,
                             std::vector<ComponentData> components)
    : document_(document), application_(application) {
    root_.Attach(new Component(this));
    std::vector<kv::ComPtr<Component>> top;
    for (ComponentData& data : components) {
        kv::ComPtr<Component> child;
        child.Attach(new Component(this, nullptr, std::move(data), false, ComponentState()));
        top.push_back(child);
    }
    root_->AdoptChildren(std::move(top));
}

std::wstring AssemblyModel::RootName() const {
    return document_ ? FileTitle(document_->Title()) : std::wstring();
}

AssemblyModel::~AssemblyModel() {
    Detach();
}

std::vector<ComponentData> AssemblyModel::Data() const {
    std::vector<ComponentData> data;
    for (const kv::ComPtr<Component>& child : root_->TopLevel())
        data.push_back(child->Data());
    return data;
}

std::wstring AssemblyModel::ActiveConfiguration() const {
    return document_ ? document_->ActiveConfigurationName() : std::wstring();
}

IModelDoc2* AssemblyModel::OpenModel(const std::wstring& path) const {
    if (!document_ || !application_)
        return nullptr;
    std::error_code ec;
    if (!std::filesystem::exists(kv::FsPath(path), ec))
        if (std::wstring moved = MovedModelPath(path); !moved.empty())
            return application_->OpenHidden(moved);
    return application_->OpenHidden(path);
}

std::wstring AssemblyModel::MovedModelPath(const std::wstring& path) const {
    // An assembly copied away from its components (a temporary copy made to compare it) finds
    // them at the same place below the working folder, which the copier sets to the original's
    // folder. Only paths below the assembly's folder move, so nothing outside that folder opens.
    const std::wstring& working = application_->WorkingFolder();
    BSTR own = nullptr;
    document_->Interface()->GetPathName(&own);
    const std::filesystem::path assemblyFolder = kv::FsPath(own ? own : L"").parent_path();
    SysFreeString(own);
    if (working.empty() || assemblyFolder.empty())
        return std::wstring();
    const std::filesystem::path relative =
        kv::FsPath(path).lexically_normal().lexically_relative(assemblyFolder);
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return std::wstring();
    const std::filesystem::path moved = kv::FsPath(working) / relative;
    std::error_code ec;
    return std::filesystem::exists(moved, ec) ? kv::WidePath(moved) : std::wstring();
}

void AssemblyModel::RenameConfiguration(const std::wstring& from, const std::wstring& to) {
    root_->RenameConfiguration(from, to);
}

void AssemblyModel::Detach() {
    for (auto& [feature, mate] : mates_)
        mate->Detach();
    mates_.clear();
    edited_ = nullptr;
    if (root_)
        root_->Detach();
    document_ = nullptr;
    application_ = nullptr;
}

void AssemblyModel::ComponentStateChanged() {
    if (!document_)
        return;
    document_->MarkModified();
    document_->FireDocumentEvent(event::kComponentStateChange);
}

void AssemblyModel::ComponentConfigurationChanged() {
    if (!document_)
        return;
    document_->MarkModified();
    document_->FireDocumentEvent(event::kComponentConfigurationChange);
}

void AssemblyModel::Collect(Component* from, bool topLevelOnly, std::vector<Component*>* out) {
    for (const kv::ComPtr<Component>& child : from->Children()) {
        out->push_back(child.Get());
        if (!topLevelOnly)
            Collect(child.Get(), false, out);
    }
}

Component* AssemblyModel::FindComponent(const std::wstring& name) {
    if (!document_ || name.empty())
        return nullptr;
    std::vector<std::wstring> levels;
    if (name.find(L'/') != std::wstring::npos) {
        for (const std::wstring& level : Split(name, L'/'))
            levels.push_back(level.substr(0, level.find(L'@')));
    } else {
        levels = Split(name, L'@');
        if (levels.size() > 1 && SameText(levels.back(), FileTitle(document_->Title())))
            levels.pop_back();
        std::reverse(levels.begin(), levels.end());
    }
    Component* at = root_.Get();
    for (const std::wstring& level : levels) {
        Component* next = nullptr;
        for (const kv::ComPtr<Component>& child : at->Children())
            if (SameText(child->Data().name, level)) {
                next = child.Get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
    }
    return at == root_.Get() ? nullptr : at;
}

Document* AssemblyModel::ModelDocument(Component* component) const {
    IModelDoc2* model = component ? component->Model() : nullptr;
    return model ? dynamic_cast<Document*>(model) : nullptr;
}

bool AssemblyModel::SelectByName(const std::wstring& name, const std::wstring& type, bool append, LONG mark,
                                 bool* selected) {
    *selected = false;
    if (!document_)
        return false;
    if (type == L"COMPONENT") {
        Component* component = FindComponent(name);
        LONG kind = 0;
        *selected = component && SUCCEEDED(component->GetSelectionType(&kind)) &&
                    document_->SelectObject(static_cast<IComponent2*>(component), kind, append, mark);
        return true;
    }
    const std::size_t at = name.find(L'@');
    Component* component = at == std::wstring::npos ? nullptr : FindComponent(name.substr(at + 1));
    if (!component)
        return false;
    Document* model = ModelDocument(component);
    Feature* feature = model ? model->FeatureNamed(name.substr(0, at)) : nullptr;
    if (!feature || component->CurrentState().suppression == component_state::kSuppressed)
        return true;
    IDispatch* object = static_cast<IFeature*>(feature);
    if (!document_->SelectObject(object, feature->SelectionType(), append, mark))
        return true;
    std::wstring configuration = component->ShownConfiguration();
    if (configuration.empty())
        configuration = model->ActiveConfigurationName();
    for (SelectionItem& item : document_->Selection())
        if (item.object.Get() == object)
            item.configuration = configuration;
    *selected = true;
    return true;
}

IDispatch* AssemblyModel::MateOf(Feature* feature) {
    if (!document_ || !feature || !IsMateTypeName(feature->TypeName()))
        return nullptr;
    kv::ComPtr<Mate>& mate = mates_[feature];
    if (!mate)
        mate.Attach(new Mate(this, feature));
    return static_cast<IMate*>(mate.Get());
}

bool AssemblyModel::EditInContext(const std::wstring& name) {
    if (name.empty()) {
        edited_ = nullptr;
        return true;
    }
    Component* component = document_ ? FindComponent(name) : nullptr;
    if (!component || component == root_.Get() || !ModelDocument(component))
        return false;
    edited_ = component;
    return true;
}

HRESULT AssemblyModel::GetEditTarget(IModelDoc2** target) {
    if (!target)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    Document* edited = edited_ ? ModelDocument(edited_.Get()) : nullptr;
    return HandOut(edited ? edited->Interface() : document_->Interface(), target);
}

HRESULT AssemblyModel::GetComponentCount(VARIANT_BOOL topLevelOnly, LONG* count) {
    if (!count)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        std::vector<Component*> all;
        Collect(root_.Get(), topLevelOnly != 0, &all);
        *count = LONG(all.size());
        return S_OK;
    });
}

HRESULT AssemblyModel::GetComponents(VARIANT_BOOL topLevelOnly, VARIANT* components) {
    if (!components)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        std::vector<Component*> all;
        Collect(root_.Get(), topLevelOnly != 0, &all);
        std::vector<IDispatch*> objects;
        for (Component* component : all)
            objects.push_back(static_cast<IDispatch*>(static_cast<IComponent2*>(component)));
        ObjectsToVariant(objects, components);
        return S_OK;
    });
}

HRESULT AssemblyModel::SetComponentConfigProperties(LONG state, LONG, VARIANT_BOOL visible, VARIANT_BOOL,
                                                    BSTR configuration, VARIANT_BOOL, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        *done = 0;
        bool changed = false;
        // A copy: the state change fires events whose handlers may change the selection.
        std::vector<SelectionItem> selected = document_->Selection();
        for (const SelectionItem& item : selected) {
            auto* component = dynamic_cast<Component*>(
                static_cast<IComponent2*>(static_cast<IDispatch*>(item.object.Get())));
            if (!component)
                continue;
            ComponentState next = component->CurrentState();
            next.suppression = state;
            next.visible = visible != 0;
            if (!InText(configuration).empty())
                next.configuration = InText(configuration);
            if (!component->SetState(next))
                return S_OK;
            changed = true;
        }
        if (!changed)
            return S_OK;
        *done = 1;
        ComponentStateChanged();
        document_->FireDocumentEvent(event::kRegenerationPost);
        return S_OK;
    });
}

HRESULT AssemblyModel::GetBox(LONG, VARIANT* box) {
    if (!box)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return root_->GetBox(0, 0, box);
}

HRESULT AssemblyModel::GetStartCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    Record("GetStartCount");
    *count = LONG(root_->TopLevel().size());
    return S_OK;
}

HRESULT AssemblyModel::GetStartFlag(LONG, VARIANT_BOOL* flag) {
    if (!flag)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *flag = 0;
    return S_OK;
}

HRESULT AssemblyModel::PrepareSuppression() {
    if (!document_)
        return E_FAIL;
    Record("PrepareSuppression");
    return S_OK;
}

HRESULT AssemblyModel::GetFlag(VARIANT_BOOL* flag) {
    if (!flag)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *flag = 0;
    return S_OK;
}

} // namespace kv::host
