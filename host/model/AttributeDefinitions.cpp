#include "host/model/AttributeDefinitions.h"

#include "host/model/EntityAttributes.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <cstdio>
#include <cwchar>
#include <map>
#include <vector>

namespace kv::host {

namespace {

/// The text attribute an instance of definition `name` lives in.
LONG StorageId(const std::wstring& name) {
    return AttributeIdOfName(L"AttributeDef:" + name);
}

std::wstring NumberText(double value) {
    wchar_t text[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::swprintf(text, 64, L"%.*g", digits, value);
        if (std::wcstod(text, nullptr) == value)
            break;
    }
    return text;
}

using Values = std::map<std::wstring, std::wstring>;

Values ReadValues(IEntity* entity, const std::wstring& name, bool* present) {
    Values values;
    BSTR text = nullptr;
    *present = entity && entity->GetAttributeText(StorageId(name), &text) == S_OK;
    const std::wstring all = text ? text : L"";
    SysFreeString(text);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(L'\n', start);
        if (end == std::wstring::npos)
            end = all.size();
        const std::wstring line = all.substr(start, end - start);
        const size_t equals = line.find(L'=');
        if (equals != std::wstring::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
        start = end + 1;
    }
    return values;
}

bool WriteValues(IEntity* entity, const std::wstring& name, const Values& values) {
    std::wstring all;
    for (const auto& [key, value] : values)
        all += key + L"=" + value + L"\n";
    BSTR text = SysAllocString(all.c_str());
    const HRESULT hr = entity->SetAttributeText(StorageId(name), text);
    SysFreeString(text);
    return hr == S_OK;
}

struct ParameterField {
    std::wstring name;
    LONG type = 0;
};

class AttributeDefinition final : public HostObject<IAttributeDef> {
public:
    explicit AttributeDefinition(std::wstring name) : HostObject("AttributeDef"), name_(std::move(name)) {}

    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(name_.c_str());
        return S_OK;
    }
    HRESULT AddParameter(BSTR name, LONG, LONG type, LONG, VARIANT_BOOL* done) override;
    HRESULT Register(VARIANT_BOOL* done) override {
        if (!done)
            return E_POINTER;
        *done = registered_ ? 0 : 1;
        registered_ = true;
        return Log("Register", S_OK);
    }
    HRESULT CreateInstance(IDispatch* document, IDispatch* entity, BSTR name, LONG options,
                           IAttribute** instance) override;

    const std::wstring& Name() const { return name_; }
    const ParameterField* Find(const std::wstring& name) const {
        for (const ParameterField& field : parameters_)
            if (field.name == name)
                return &field;
        return nullptr;
    }
    const std::vector<ParameterField>& Parameters() const { return parameters_; }

private:
    std::wstring name_;
    std::vector<ParameterField> parameters_;
    bool registered_ = false;
};

class AttributeParameter final : public HostObject<IParameter> {
public:
    AttributeParameter(IEntity* entity, AttributeDefinition* definition, ParameterField field)
        : HostObject("Parameter"), entity_(entity), definition_(definition), field_(std::move(field)) {}

    HRESULT get_DoubleValue(double* value) override {
        if (!value)
            return E_POINTER;
        *value = std::wcstod(Text().c_str(), nullptr);
        return S_OK;
    }
    HRESULT put_DoubleValue(double value, VARIANT_BOOL* done) override {
        if (!done)
            return E_POINTER;
        *done = 0;
        if (field_.type == parameter_type::kText)
            return S_OK;
        bool present = false;
        Values values = ReadValues(entity_.Get(), definition_->Name(), &present);
        if (!present)
            return E_FAIL;
        values[field_.name] =
            field_.type == parameter_type::kInteger ? std::to_wstring(LONG(value)) : NumberText(value);
        *done = WriteValues(entity_.Get(), definition_->Name(), values) ? 1 : 0;
        return S_OK;
    }
    HRESULT get_Text(BSTR* text) override {
        if (!text)
            return E_POINTER;
        *text = SysAllocString(Text().c_str());
        return S_OK;
    }

private:
    std::wstring Text() const {
        bool present = false;
        const Values values = ReadValues(entity_.Get(), definition_->Name(), &present);
        const auto it = values.find(field_.name);
        return it == values.end() ? std::wstring() : it->second;
    }

    kv::ComPtr<IEntity> entity_;
    kv::ComPtr<AttributeDefinition> definition_;
    ParameterField field_;
};

class AttributeInstance final : public HostObject<IAttribute> {
public:
    AttributeInstance(IEntity* entity, AttributeDefinition* definition)
        : HostObject("Attribute"), entity_(entity), definition_(definition) {}

    HRESULT get_Name(BSTR* name) override { return definition_->get_Name(name); }
    HRESULT GetParameter(BSTR name, IParameter** parameter) override {
        if (!parameter)
            return E_POINTER;
        *parameter = nullptr;
        const ParameterField* field = definition_->Find(name ? name : L"");
        if (!field)
            return S_FALSE;
        *parameter = new AttributeParameter(entity_.Get(), definition_.Get(), *field);
        return S_OK;
    }
    HRESULT Delete(VARIANT_BOOL, VARIANT_BOOL* done) override {
        if (!done)
            return E_POINTER;
        return entity_->RemoveAttribute(StorageId(definition_->Name()), done);
    }

private:
    kv::ComPtr<IEntity> entity_;
    kv::ComPtr<AttributeDefinition> definition_;
};

HRESULT AttributeDefinition::AddParameter(BSTR name, LONG, LONG type, LONG, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    const std::wstring text = name ? name : L"";
    const bool known =
        type == parameter_type::kInteger || type == parameter_type::kText || type == parameter_type::kDouble;
    *done = 0;
    if (!registered_ && known && !text.empty() && !Find(text)) {
        parameters_.push_back({text, type});
        *done = 1;
    }
    return Log("AddParameter", S_OK);
}

HRESULT AttributeDefinition::CreateInstance(IDispatch*, IDispatch* entity, BSTR, LONG,
                                            IAttribute** instance) {
    if (!instance)
        return E_POINTER;
    *instance = nullptr;
    kv::ComPtr<IEntity> target;
    if (!registered_ || !entity ||
        entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(target.GetAddressOf())) != S_OK)
        return Log("CreateInstance", S_FALSE);
    Values values;
    for (const ParameterField& field : parameters_)
        values[field.name] = field.type == parameter_type::kText ? L"" : L"0";
    if (!WriteValues(target.Get(), name_, values))
        return Log("CreateInstance", S_FALSE);
    *instance = new AttributeInstance(target.Get(), this);
    return Log("CreateInstance", S_OK);
}

} // namespace

template <> const kv::com::DispatchTable& MethodTable<IAttributeDef>() {
    using D = IAttributeDef;
    static const kv::com::DispatchTable table(
        BaseMethodTable<D>(),
        {KV_READONLY(D, Name, VT_BSTR), KV_METHOD(D, AddParameter, VT_BOOL, VTS_BSTR VTS_I4 VTS_I4 VTS_I4),
         KV_METHOD(D, Register, VT_BOOL, VTS_NONE),
         KV_METHOD(D, CreateInstance, VT_DISPATCH, VTS_DISPATCH VTS_DISPATCH VTS_BSTR VTS_I4)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IAttribute>() {
    using A = IAttribute;
    static const kv::com::DispatchTable table(BaseMethodTable<A>(),
                                              {KV_READONLY(A, Name, VT_BSTR),
                                               KV_METHOD(A, GetParameter, VT_DISPATCH, VTS_BSTR),
                                               KV_METHOD(A, Delete, VT_BOOL, VTS_BOOL)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IParameter>() {
    using P = IParameter;
    static const kv::com::DispatchTable table(
        BaseMethodTable<P>(), {KV_READONLY(P, DoubleValue, VT_R8), KV_READONLY(P, Text, VT_BSTR)});
    return table;
}

IAttributeDef* CreateAttributeDefinition(const std::wstring& name) {
    return new AttributeDefinition(name);
}

HRESULT FindAttributeInstance(IEntity* entity, IAttributeDef* definition, LONG index, IAttribute** instance) {
    if (!instance)
        return E_POINTER;
    *instance = nullptr;
    auto* own = dynamic_cast<AttributeDefinition*>(definition);
    if (!entity || !own)
        return E_INVALIDARG;
    bool present = false;
    ReadValues(entity, own->Name(), &present);
    if (!present || index != 0)
        return S_FALSE;
    *instance = new AttributeInstance(entity, own);
    return S_OK;
}

} // namespace kv::host
