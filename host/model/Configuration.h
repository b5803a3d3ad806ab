// Configurations and the configuration manager of a document.
#pragma once

#include "host/api/IConfiguration.h"
#include "host/api/IConfigurationManager.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"

namespace kv::host {

class Document;

class Configuration final : public HostObject<IConfiguration> {
public:
    Configuration(Document* document, ConfigurationData data);

    ConfigurationData& Data() { return data_; }
    const ConfigurationData& Data() const { return data_; }
    void Detach() { document_ = nullptr; }

    HRESULT get_Name(BSTR* name) override;
    HRESULT put_Name(BSTR name) override;
    HRESULT get_AlternateName(BSTR* name) override;
    HRESULT get_Comment(BSTR* comment) override;
    HRESULT get_Description(BSTR* description) override;
    HRESULT GetChildren(VARIANT* children) override;
    HRESULT GetParent(IConfiguration** parent) override;
    HRESULT GetRootComponent(IDispatch** component) override;
    HRESULT GetComponentConfiguration(BSTR name, BSTR* configuration) override;

private:
    ~Configuration() override = default;

    Document* document_;
    ConfigurationData data_;
};

class ConfigurationManager final : public HostObject<IConfigurationManager> {
public:
    explicit ConfigurationManager(Document* document)
        : HostObject("configuration manager"), document_(document) {}
    void Detach() { document_ = nullptr; }

    HRESULT AddConfiguration(BSTR name, BSTR comment, BSTR alternateName, LONG options, BSTR parent,
                             BSTR description, IConfiguration** configuration) override;
    HRESULT GetConfigurationByName(BSTR name, IConfiguration** configuration) override;
    HRESULT get_ActiveConfiguration(IConfiguration** configuration) override;

private:
    ~ConfigurationManager() override = default;
    Document* document_;
};

} // namespace kv::host
