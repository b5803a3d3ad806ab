#include "host/model/assembly/AssemblyModel.h"

#include "host/api/HostEvents.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"

#include <algorithm>
#include <filesystem>

namespace kv::host {

namespace {

/// A component's own call log line for the rec calls.
void Record(const char* method) {
    CallLog& log = CallLog::Instance();
    if (log.Enabled())
        log.Record("assembly", method, std::string(), S_OK);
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
    if (!std::filesystem::exists(std::filesystem::path(path), ec))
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
    const std::filesystem::path assemblyFolder = std::filesystem::path(own ? own : L"").parent_path();
    SysFreeString(own);
    if (working.empty() || assemblyFolder.empty())
        return std::wstring();
    const std::filesystem::path relative =
        std::filesystem::path(path).lexically_normal().lexically_relative(assemblyFolder);
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..")
        return std::wstring();
    const std::filesystem::path moved = std::filesystem::path(working) / relative;
    std::error_code ec;
    return std::filesystem::exists(moved, ec) ? moved.wstring() : std::wstring();
}

void AssemblyModel::RenameConfiguration(const std::wstring& from, const std::wstring& to) {
    root_->RenameConfiguration(from, to);
}

void AssemblyModel::Detach() {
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

HRESULT AssemblyModel::GetEditTarget(IModelDoc2** target) {
    if (!target)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(document_->Interface(), target);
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
