// The document object's IModelDoc2 calls of properties and settings: summary and custom
// properties, external references, user preferences, user units and options.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

template <class Chain> HRESULT DocumentObject<Chain>::GetSummaryInfo(LONG field, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (field < 0 || field >= LONG(summary_.size()))
        return E_INVALIDARG;
    return TextOut(summary_[std::size_t(field)], text);
}

template <class Chain> HRESULT DocumentObject<Chain>::SetSummaryInfo(LONG field, BSTR text) {
    if (!open_)
        return this->Log("SetSummaryInfo", E_FAIL, field, text);
    if (field < 0 || field >= LONG(summary_.size()))
        return this->Log("SetSummaryInfo", E_INVALIDARG, field, text);
    summary_[std::size_t(field)] = InText(text);
    modified_ = true;
    return this->Log("SetSummaryInfo", S_OK, field, text);
}

template <class Chain>
std::vector<CustomProperty>* DocumentObject<Chain>::PropertyList(const std::wstring& configuration) {
    if (configuration.empty())
        return &properties_;
    Configuration* found = FindConfiguration(configuration);
    return found ? &found->Data().properties : nullptr;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyCount(BSTR configuration, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    *count = LONG(list->size());
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyNames(BSTR configuration, VARIANT* names) {
    if (!names)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    std::vector<std::wstring> texts;
    for (const CustomProperty& property : *list)
        texts.push_back(property.name);
    VariantClear(names);
    TextsToVariant(texts, names);
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyType(BSTR configuration, BSTR name, LONG* type) {
    if (!type)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    for (const CustomProperty& property : *list)
        if (property.name == InText(name)) {
            *type = property.type;
            return S_OK;
        }
    return E_INVALIDARG;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetCustomPropertyValue(BSTR configuration, BSTR name, BSTR* value) {
    if (!value)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    if (!list)
        return E_INVALIDARG;
    for (const CustomProperty& property : *list)
        if (property.name == InText(name))
            return TextOut(property.value, value);
    return E_INVALIDARG;
}

template <class Chain>
HRESULT DocumentObject<Chain>::AddCustomProperty(BSTR configuration, BSTR name, LONG type, BSTR value,
                                                 VARIANT_BOOL* added) {
    if (!open_)
        return this->Log("AddCustomProperty", E_FAIL, configuration, name, type, value);
    std::vector<CustomProperty>* list = PropertyList(InText(configuration));
    bool knownType = type == property_type::kUnknown || type == property_type::kNumber ||
                     type == property_type::kYesNo || type == property_type::kText ||
                     type == property_type::kDate;
    if (!list || InText(name).empty() || !knownType)
        return this->Log("AddCustomProperty", E_INVALIDARG, configuration, name, type, value);
    auto found = std::find_if(list->begin(), list->end(),
                              [&](const CustomProperty& property) { return property.name == InText(name); });
    CustomProperty property{InText(name), type, InText(value)};
    if (found != list->end())
        *found = property;
    else
        list->push_back(property);
    modified_ = true;
    if (added)
        *added = 1;
    return this->Log("AddCustomProperty", S_OK, configuration, name, type, value);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetReferenceCount(VARIANT_BOOL, VARIANT_BOOL, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(2 * references_.size());
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetExternalReferences(BSTR, LONG* count, VARIANT* names, VARIANT* modelPaths,
                                                     VARIANT* componentNames, VARIANT* featureNames,
                                                     VARIANT* dataTexts, VARIANT* states,
                                                     VARIANT* configurations) {
    if (!count || !names || !modelPaths || !componentNames || !featureNames || !dataTexts || !states ||
        !configurations)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<std::wstring> name, model, component, feature, data, configuration;
    std::vector<LONG> state;
    for (const ExternalReference& reference : references_) {
        name.push_back(reference.name);
        model.push_back(reference.modelPath);
        component.push_back(reference.componentName);
        feature.push_back(reference.featureName);
        data.push_back(reference.dataText);
        state.push_back(reference.state);
        configuration.push_back(reference.configuration);
    }
    *count = LONG(references_.size());
    for (VARIANT* out : {names, modelPaths, componentNames, featureNames, dataTexts, states, configurations})
        VariantClear(out);
    TextsToVariant(name, names);
    TextsToVariant(model, modelPaths);
    TextsToVariant(component, componentNames);
    TextsToVariant(feature, featureNames);
    TextsToVariant(data, dataTexts);
    LongsToVariant(state, states);
    TextsToVariant(configuration, configurations);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) {
    return ReadPreference(on, [&] { return VARIANT_BOOL(preferences_.Toggle(id) ? 1 : 0); });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceToggle(LONG id, VARIANT_BOOL on, VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceToggle", [&] { preferences_.SetToggle(id, on != 0); }, done, id, LONG(on));
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserPreferenceIntegerValue(LONG id, LONG* value) {
    return ReadPreference(value, [&] { return preferences_.Integer(id); });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceIntegerValue", [&] { preferences_.SetInteger(id, value); }, done, id, value);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserPreferenceDoubleValue(LONG id, double* value) {
    return ReadPreference(value, [&] { return preferences_.Double(id); });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceDoubleValue", [&] { preferences_.SetDouble(id, value); }, done, id, value);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetUserPreferenceStringValue(LONG id, LONG, BSTR* value) {
    return open_ ? TextOut(preferences_.Text(id), value) : E_FAIL;
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetUserPreferenceStringValue(LONG id, LONG selector, BSTR value,
                                                            VARIANT_BOOL* done) {
    return WritePreference(
        "SetUserPreferenceStringValue", [&] { preferences_.SetText(id, InText(value)); }, done, id, selector,
        value);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserUnit(LONG kind, IUserUnit** unit) {
    if (!unit)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    if (kind != 0 && kind != 1)
        return E_INVALIDARG;
    kv::ComPtr<UserUnit>& slot = units_[std::size_t(kind)];
    if (!slot)
        slot.Attach(new UserUnit(kind == 0 ? UnitKind::Length : UnitKind::Angle, &preferences_));
    return HandOut(static_cast<IUserUnit*>(slot.Get()), unit);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserUnitDispatch(LONG kind, IDispatch** unit) {
    if (!unit)
        return E_POINTER;
    IUserUnit* typed = nullptr;
    HRESULT hr = GetUserUnit(kind, &typed);
    if (SUCCEEDED(hr))
        *unit = typed;
    return hr;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetLengthUnitCode(LONG* code) {
    if (!code)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *code = preferences_.Integer(kPrefLengthUnit);
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetUserPreferenceTextFormat(LONG id, LONG selector, ITextFormat** format) {
    if (!format)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *format = new TextFormat(preferences_.TextFormat(id));
    return this->Log("GetUserPreferenceTextFormat", S_OK, id, selector);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetUserOption(LONG id, IDocOption** option) {
    if (!option)
        return E_POINTER;
    *option = nullptr;
    if (!open_)
        return this->Log("GetUserOption", E_FAIL, id);
    *option = new DocOption(this, id);
    return this->Log("GetUserOption", S_OK, id);
}

} // namespace kv::host
