#include "framework/settings/CSettingsKey.h"

#include "framework/settings/CSettingsValue.h"

IMPLEMENT_SERIAL(CSettingsKey, CObject, VERSIONABLE_SCHEMA | 1)

CSettingsKey::CSettingsKey() : m_root(HKEY_CURRENT_USER) {}

CSettingsKey::CSettingsKey(const CString& name, const CString& path)
    : m_name(name), m_path(path), m_root(HKEY_CURRENT_USER) {}

CSettingsKey::~CSettingsKey() {
    m_root = nullptr;
}

HKEY CSettingsKey::SetRootKey(HKEY root) {
    HKEY previous = m_root;
    m_root = root;
    return previous;
}

void CSettingsKey::DeleteObjects(CObList& list) {
    POSITION position = list.GetHeadPosition();
    while (position)
        delete list.GetNext(position);
    list.RemoveAll();
}

void CSettingsKey::AddKey(CSettingsKey* key) {
    if (key)
        m_children.emplace_front(key);
}

void CSettingsKey::AddStringValue(const CString& name, const CString& value) {
    m_children.push_front(std::make_unique<CStringValue>(name, value));
}

void CSettingsKey::AddShortValue(const CString& name, short value) {
    m_children.push_front(std::make_unique<CShortValue>(name, value));
}

void CSettingsKey::AddIntValue(const CString& name, int value) {
    m_children.push_front(std::make_unique<CIntValue>(name, value));
}

void CSettingsKey::AddColorValue(const CString& name, COLORREF value) {
    m_children.push_front(std::make_unique<CColorValue>(name, value));
}

void CSettingsKey::AddDoubleValue(const CString& name, double value) {
    m_children.push_front(std::make_unique<CDoubleValue>(name, value));
}

void CSettingsKey::AddPointValue(const CString& name, POINT value) {
    m_children.push_front(std::make_unique<CPointValue>(name, value));
}

void CSettingsKey::AddRectValue(const CString& name, RECT value) {
    m_children.push_front(std::make_unique<CRectValue>(name, value));
}

CSettingsKey* CSettingsKey::FindKey(const CString& name) {
    for (const std::unique_ptr<CObject>& held : m_children) {
        CObject* child = held.get();
        if (!child->IsKindOf(RUNTIME_CLASS(CSettingsKey)))
            continue;
        auto* key = static_cast<CSettingsKey*>(child);
        if (key->m_name == name)
            return key;
        if (CSettingsKey* found = key->FindKey(name))
            return found;
    }
    return nullptr;
}

CSettingsValue* CSettingsKey::FindValue(const CString& name) {
    for (const std::unique_ptr<CObject>& held : m_children) {
        CObject* child = held.get();
        if (child->IsKindOf(RUNTIME_CLASS(CSettingsValue))) {
            auto* value = static_cast<CSettingsValue*>(child);
            if (value->GetName() == name)
                return value;
        } else if (child->IsKindOf(RUNTIME_CLASS(CSettingsKey))) {
            if (CSettingsValue* found = static_cast<CSettingsKey*>(child)->FindValue(name))
                return found;
        }
    }
    return nullptr;
}

// The typed forms share one run-time class record, so only the C++ type tells them apart;
// an accessor of the wrong type must not reinterpret another value's payload.
template <class Typed> Typed* CSettingsKey::FindTyped(const CString& name) {
    return dynamic_cast<Typed*>(FindValue(name));
}

void CSettingsKey::GetShortValue(const CString& name, short& value) {
    if (auto* found = FindTyped<CShortValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetShortValue(const CString& name, short value) {
    if (auto* found = FindTyped<CShortValue>(name))
        found->SetValue(value);
}

void CSettingsKey::GetIntValue(const CString& name, int& value) {
    if (auto* found = FindTyped<CIntValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetIntValue(const CString& name, int value) {
    if (auto* found = FindTyped<CIntValue>(name))
        found->SetValue(value);
}

void CSettingsKey::GetColorValue(const CString& name, COLORREF& value) {
    if (auto* found = FindTyped<CColorValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetColorValue(const CString& name, COLORREF value) {
    if (auto* found = FindTyped<CColorValue>(name))
        found->SetValue(value);
}

void CSettingsKey::GetDoubleValue(const CString& name, double& value) {
    if (auto* found = FindTyped<CDoubleValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetDoubleValue(const CString& name, double value) {
    if (auto* found = FindTyped<CDoubleValue>(name))
        found->SetValue(value);
}

void CSettingsKey::GetStringValue(const CString& name, CString& value) {
    if (auto* found = FindTyped<CStringValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetStringValue(const CString& name, const CString& value) {
    if (auto* found = FindTyped<CStringValue>(name))
        found->SetValue(value);
}

void CSettingsKey::GetPointValue(const CString& name, POINT& value) {
    if (auto* found = FindTyped<CPointValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetPointValue(const CString& name, POINT value) {
    if (auto* found = FindTyped<CPointValue>(name))
        found->SetValue(value);
}

void CSettingsKey::GetRectValue(const CString& name, RECT& value) {
    if (auto* found = FindTyped<CRectValue>(name))
        found->GetValue(value);
}

void CSettingsKey::SetRectValue(const CString& name, RECT value) {
    if (auto* found = FindTyped<CRectValue>(name))
        found->SetValue(value);
}

int CSettingsKey::LoadValues() {
    for (const std::unique_ptr<CObject>& held : m_children) {
        CObject* child = held.get();
        if (child->IsKindOf(RUNTIME_CLASS(CSettingsValue)))
            static_cast<CSettingsValue*>(child)->Load(this);
        else if (child->IsKindOf(RUNTIME_CLASS(CSettingsKey)))
            static_cast<CSettingsKey*>(child)->LoadValues();
    }
    return 1;
}

int CSettingsKey::SaveValues() {
    for (const std::unique_ptr<CObject>& held : m_children) {
        CObject* child = held.get();
        if (child->IsKindOf(RUNTIME_CLASS(CSettingsValue)))
            static_cast<CSettingsValue*>(child)->Save(this);
        else if (child->IsKindOf(RUNTIME_CLASS(CSettingsKey)))
            static_cast<CSettingsKey*>(child)->SaveValues();
    }
    return 1;
}

HKEY CSettingsKey::OpenKey() {
    HKEY key = nullptr;
    wchar_t noClass[] = L"";
    if (RegCreateKeyExW(m_root, m_path, 0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}
