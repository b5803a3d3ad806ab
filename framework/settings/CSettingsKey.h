// A registry key of user settings: a named key path with its typed values and nested keys.
#pragma once

#include <deque>
#include <memory>

#include "platform/mfc/Afx.h"

class CSettingsValue;

/// Where every tool keeps its settings, below HKEY_CURRENT_USER.
inline constexpr const wchar_t* kSettingsBasePath = L"Software\\Kelvane\\KELVANE 2026\\Utilities";
/// The key name of the values several tools share, beside the tool keys.
inline constexpr const wchar_t* kCommonSettingsKeyName = L"CommonSettings";

/// A settings key: owns its values and nested keys, loads and saves them in one walk.
/// Values live in memory between LoadValues and SaveValues; getters and setters never touch the
/// registry. A getter or setter whose name is missing, or names a value of another type, leaves
/// its output (or the value) unchanged.
class CSettingsKey : public CObject {
    DECLARE_SERIAL(CSettingsKey)
public:
    CSettingsKey();
    /// A key named `name` at the full subkey path `path` below HKEY_CURRENT_USER.
    CSettingsKey(const CString& name, const CString& path);
    ~CSettingsKey() override;
    CSettingsKey(const CSettingsKey&) = delete;
    CSettingsKey& operator=(const CSettingsKey&) = delete;

    /// Replaces the root key and answers the previous one.
    HKEY SetRootKey(HKEY root);
    /// Deletes every object of `list` and empties it.
    static void DeleteObjects(CObList& list);

    /// Adds a nested key, which this key then owns; it keeps its own full path.
    void AddKey(CSettingsKey* key);
    void AddStringValue(const CString& name, const CString& value);
    void AddShortValue(const CString& name, short value);
    void AddIntValue(const CString& name, int value);
    void AddColorValue(const CString& name, COLORREF value);
    void AddDoubleValue(const CString& name, double value);
    void AddPointValue(const CString& name, POINT value);
    void AddRectValue(const CString& name, RECT value);

    /// The first nested key at any depth named `name` (not this key itself), or null.
    CSettingsKey* FindKey(const CString& name);
    /// The first value at any depth named `name`, the most recently added first, or null.
    CSettingsValue* FindValue(const CString& name);

    void GetShortValue(const CString& name, short& value);
    void SetShortValue(const CString& name, short value);
    void GetIntValue(const CString& name, int& value);
    void SetIntValue(const CString& name, int value);
    void GetColorValue(const CString& name, COLORREF& value);
    void SetColorValue(const CString& name, COLORREF value);
    void GetDoubleValue(const CString& name, double& value);
    void SetDoubleValue(const CString& name, double value);
    void GetStringValue(const CString& name, CString& value);
    void SetStringValue(const CString& name, const CString& value);
    void GetPointValue(const CString& name, POINT& value);
    void SetPointValue(const CString& name, POINT value);
    void GetRectValue(const CString& name, RECT& value);
    void SetRectValue(const CString& name, RECT value);

    /// Loads every value of this key and its nested keys; a value that fails keeps its default.
    int LoadValues();
    /// Saves every value of this key and its nested keys; failures are not reported.
    int SaveValues();
    /// Opens (creating when missing) the key's path below its root; null on failure.
    HKEY OpenKey();

    /// The key's own name.
    const CString& GetName() const { return m_name; }
    /// The full subkey path below the root.
    const CString& GetPath() const { return m_path; }

private:
    template <class Typed> Typed* FindTyped(const CString& name);

    CString m_name;
    CString m_path;
    HKEY m_root;
    /// Owned values and nested keys, the most recently added first.
    std::deque<std::unique_ptr<CObject>> m_children;
};
