#include "host/model/Configuration.h"

#include "host/api/HostEvents.h"
#include "host/geometry/EntitySelection.h"
#include "host/model/Document.h"
#include "host/model/DocumentObject.h"
#include "host/model/VariantArrays.h"

namespace kv::host {

namespace {

/// A body's visibility is kept per configuration; its document tells its sinks of a change.
const bool kBodyVisibilityHooked = (SetBodyVisibilityHook([](IDispatch* owner) {
                                        if (Document* document = dynamic_cast<Document*>(owner))
                                            document->FireDocumentEvent(event::kBodyVisibilityChange);
                                    }),
                                    true);

} // namespace

Configuration::Configuration(Document* document, ConfigurationData data)
    : HostObject("configuration"), document_(document), data_(std::move(data)) {}

HRESULT Configuration::get_Name(BSTR* name) {
    if (!document_)
        return E_FAIL;
    return TextOut(data_.name, name);
}

HRESULT Configuration::put_Name(BSTR name) {
    if (!document_)
        return Log("put_Name", E_FAIL, name);
    if (InText(name) == data_.name)
        return Log("put_Name", S_OK, name);
    return Log("put_Name", document_->RenameConfiguration(data_.name, InText(name)) ? S_OK : E_INVALIDARG,
               name);
}

HRESULT Configuration::get_AlternateName(BSTR* name) {
    if (!document_)
        return E_FAIL;
    return TextOut(data_.alternateName, name);
}

HRESULT Configuration::get_Comment(BSTR* comment) {
    if (!document_)
        return E_FAIL;
    return TextOut(data_.comment, comment);
}

HRESULT Configuration::get_Description(BSTR* description) {
    if (!document_)
        return E_FAIL;
    return TextOut(data_.description, description);
}

HRESULT Configuration::GetChildren(VARIANT* children) {
    if (!children)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::vector<IDispatch*> derived;
    for (Configuration* configuration : document_->Configurations())
        if (configuration->data_.parent == data_.name)
            derived.push_back(configuration);
    VariantClear(children);
    ObjectsToVariant(derived, children);
    return S_OK;
}

HRESULT Configuration::GetParent(IConfiguration** parent) {
    if (!parent)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(static_cast<IConfiguration*>(document_->FindConfiguration(data_.parent)), parent);
}

HRESULT Configuration::GetRootComponent(IDispatch** component) {
    if (!component)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    auto* assembly = dynamic_cast<DocumentObject<IAssemblyDoc>*>(document_->Interface());
    return HandOut(assembly ? static_cast<IDispatch*>(assembly->Assembly().Root()) : nullptr, component);
}

HRESULT Configuration::GetComponentConfiguration(BSTR name, BSTR* configuration) {
    if (!configuration)
        return E_POINTER;
    return Log("GetComponentConfiguration", Guarded([&]() -> HRESULT {
                   if (!document_)
                       return E_FAIL;
                   auto* assembly = dynamic_cast<DocumentObject<IAssemblyDoc>*>(document_->Interface());
                   Component* component =
                       assembly ? assembly->Assembly().FindComponent(InText(name)) : nullptr;
                   if (!component)
                       return E_INVALIDARG;
                   return TextOut(component->ConfigurationIn(data_.name), configuration);
               }),
               name);
}

HRESULT ConfigurationManager::AddConfiguration(BSTR name, BSTR comment, BSTR alternateName, LONG options,
                                               BSTR parent, BSTR description,
                                               IConfiguration** configuration) {
    if (!document_)
        return Log("AddConfiguration", E_FAIL, name, options);
    ConfigurationData data;
    data.name = InText(name);
    data.comment = InText(comment);
    data.alternateName = InText(alternateName);
    data.description = InText(description);
    data.parent = InText(parent);
    if (data.parent.empty() && (options & 64))
        data.parent = document_->ActiveConfigurationName();
    Configuration* added = document_->AddConfiguration(std::move(data));
    if (!added)
        return Log("AddConfiguration", E_INVALIDARG, name, options);
    if (configuration)
        HandOut(static_cast<IConfiguration*>(added), configuration);
    return Log("AddConfiguration", S_OK, name, options);
}

HRESULT ConfigurationManager::GetConfigurationByName(BSTR name, IConfiguration** configuration) {
    if (!configuration)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(static_cast<IConfiguration*>(document_->FindConfiguration(InText(name))), configuration);
}

HRESULT ConfigurationManager::get_ActiveConfiguration(IConfiguration** configuration) {
    if (!configuration)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(
        static_cast<IConfiguration*>(document_->FindConfiguration(document_->ActiveConfigurationName())),
        configuration);
}

} // namespace kv::host
