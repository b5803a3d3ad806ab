// The settings store against the registry: stored images of every value type, loading from
// stored data of other shapes, lookups through nested keys and the wrong-type accessors.
#include "framework/settings/CSettingsKey.h"
#include "framework/settings/CSettingsValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

const wchar_t* const kToolPath = L"Software\\Kelvane\\KELVANE 2026\\Utilities\\Test Tool";

/// One stored value as the registry holds it.
struct Stored {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes; ///< for non-text types
    CString text;            ///< for REG_SZ
    DWORD size = 0;          ///< as reported by the registry
    bool found = false;
};

Stored ReadStored(const wchar_t* path, const wchar_t* name) {
    Stored stored;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return stored;
    if (RegQueryValueExW(key, name, nullptr, &stored.type, nullptr, &stored.size) == ERROR_SUCCESS) {
        stored.found = true;
        if (stored.type == REG_SZ) {
            std::vector<wchar_t> text(stored.size + 1, L'\0');
            DWORD capacity = DWORD(text.size() * sizeof(wchar_t));
            RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<LPBYTE>(text.data()), &capacity);
            stored.text = text.data();
        } else {
            stored.bytes.resize(stored.size);
            DWORD capacity = stored.size;
            RegQueryValueExW(key, name, nullptr, nullptr, stored.bytes.data(), &capacity);
        }
    }
    RegCloseKey(key);
    return stored;
}

void WriteStored(const wchar_t* path, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

std::vector<BYTE> BytesOf(const void* data, size_t size) {
    auto* begin = static_cast<const BYTE*>(data);
    return {begin, begin + size};
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software"); }
};

/// A value set in memory, saved, and loaded by a fresh key whose defaults differ.
struct RoundTrip {
    const char* label;
    std::function<void(CSettingsKey&)> add;
    std::function<void(CSettingsKey&)> set;
    std::function<bool(CSettingsKey&)> readsBack;
    DWORD type;
    std::vector<BYTE> bytes; ///< expected image for non-text types
    const wchar_t* text;     ///< expected text for REG_SZ
};

TEST_F(SettingsStore, EveryValueTypeRoundTripsWithItsStoredImage) {
    const double tenth = 0.1;
    const double tiny = 4.9406564584124654e-324;
    const std::vector<RoundTrip> cases = {
        {"int -5",
         [](CSettingsKey& k) { k.AddIntValue(L"V", 3); },
         [](CSettingsKey& k) { k.SetIntValue(L"V", -5); },
         [](CSettingsKey& k) {
             int v = 0;
             k.GetIntValue(L"V", v);
             return v == -5;
         },
         REG_DWORD,
         {0xFB, 0xFF, 0xFF, 0xFF},
         nullptr},
        {"short -1",
         [](CSettingsKey& k) { k.AddShortValue(L"V", 3); },
         [](CSettingsKey& k) { k.SetShortValue(L"V", -1); },
         [](CSettingsKey& k) {
             short v = 0;
             k.GetShortValue(L"V", v);
             return v == -1;
         },
         REG_DWORD,
         {0xFF, 0xFF, 0xFF, 0xFF},
         nullptr},
        {"short 32767",
         [](CSettingsKey& k) { k.AddShortValue(L"V", 3); },
         [](CSettingsKey& k) { k.SetShortValue(L"V", 32767); },
         [](CSettingsKey& k) {
             short v = 0;
             k.GetShortValue(L"V", v);
             return v == 32767;
         },
         REG_DWORD,
         {0xFF, 0x7F, 0x00, 0x00},
         nullptr},
        {"colour",
         [](CSettingsKey& k) { k.AddColorValue(L"V", 0); },
         [](CSettingsKey& k) { k.SetColorValue(L"V", RGB(1, 2, 3)); },
         [](CSettingsKey& k) {
             COLORREF v = 0;
             k.GetColorValue(L"V", v);
             return v == RGB(1, 2, 3);
         },
         REG_DWORD,
         {0x01, 0x02, 0x03, 0x00},
         nullptr},
        {"double 0.1", [](CSettingsKey& k) { k.AddDoubleValue(L"V", 2.5); },
         [&](CSettingsKey& k) { k.SetDoubleValue(L"V", tenth); },
         [&](CSettingsKey& k) {
             double v = 0;
             k.GetDoubleValue(L"V", v);
             return std::memcmp(&v, &tenth, 8) == 0;
         },
         REG_BINARY, BytesOf(&tenth, 8), nullptr},
        {"double denormal", [](CSettingsKey& k) { k.AddDoubleValue(L"V", 2.5); },
         [&](CSettingsKey& k) { k.SetDoubleValue(L"V", tiny); },
         [&](CSettingsKey& k) {
             double v = 0;
             k.GetDoubleValue(L"V", v);
             return std::memcmp(&v, &tiny, 8) == 0;
         },
         REG_BINARY, BytesOf(&tiny, 8), nullptr},
        {"point",
         [](CSettingsKey& k) {
             k.AddPointValue(L"V", POINT{5, 5});
         },
         [](CSettingsKey& k) {
             k.SetPointValue(L"V", POINT{10, -20});
         },
         [](CSettingsKey& k) {
             POINT v{};
             k.GetPointValue(L"V", v);
             return v.x == 10 && v.y == -20;
         },
         REG_SZ,
         {},
         L"10 -20"},
        {"rectangle",
         [](CSettingsKey& k) {
             k.AddRectValue(L"V", RECT{9, 9, 9, 9});
         },
         [](CSettingsKey& k) {
             k.SetRectValue(L"V", RECT{1, 2, 3, 4});
         },
         [](CSettingsKey& k) {
             RECT v{};
             k.GetRectValue(L"V", v);
             return v.left == 1 && v.top == 2 && v.right == 3 && v.bottom == 4;
         },
         REG_SZ,
         {},
         L"1 2 3 4"},
        {"rectangle extremes",
         [](CSettingsKey& k) { k.AddRectValue(L"V", RECT{}); },
         [](CSettingsKey& k) {
             k.SetRectValue(L"V", RECT{-2147483647 - 1, 2147483647, 0, -1});
         },
         [](CSettingsKey& k) {
             RECT v{};
             k.GetRectValue(L"V", v);
             return v.left == -2147483647 - 1 && v.top == 2147483647 && v.right == 0 && v.bottom == -1;
         },
         REG_SZ,
         {},
         L"-2147483648 2147483647 0 -1"},
        {"string",
         [](CSettingsKey& k) { k.AddStringValue(L"V", L"default"); },
         [](CSettingsKey& k) { k.SetStringValue(L"V", L"Grüße \u4e2d"); },
         [](CSettingsKey& k) {
             CString v;
             k.GetStringValue(L"V", v);
             return v == L"Grüße \u4e2d";
         },
         REG_SZ,
         {},
         L"Grüße \u4e2d"},
        {"empty string",
         [](CSettingsKey& k) { k.AddStringValue(L"V", L"default"); },
         [](CSettingsKey& k) { k.SetStringValue(L"V", L""); },
         [](CSettingsKey& k) {
             CString v = L"x";
             k.GetStringValue(L"V", v);
             return v.IsEmpty();
         },
         REG_SZ,
         {},
         L""},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.label);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software");
        {
            CSettingsKey writer(L"Test Tool", kToolPath);
            c.add(writer);
            c.set(writer);
            EXPECT_EQ(writer.SaveValues(), 1);
        }
        Stored stored = ReadStored(kToolPath, L"V");
        ASSERT_TRUE(stored.found);
        EXPECT_EQ(stored.type, c.type);
        if (c.type == REG_SZ) {
            EXPECT_EQ(stored.text, CString(c.text));
            EXPECT_EQ(stored.size, DWORD((CString(c.text).GetLength() + 1) * 2));
        } else {
            EXPECT_EQ(stored.bytes, c.bytes);
        }
        CSettingsKey reader(L"Test Tool", kToolPath);
        c.add(reader);
        EXPECT_EQ(reader.LoadValues(), 1);
        EXPECT_TRUE(c.readsBack(reader));
    }
}

/// Stored data of a shape the value did not write, loaded through the value itself.
struct StoredLoad {
    const char* label;
    DWORD type;
    std::vector<BYTE> image; ///< raw bytes, or empty with `text` set
    const wchar_t* text;
    std::function<void(CSettingsKey&)> add;
    int loadResult;
    std::function<bool(CSettingsKey&)> holds;
};

std::vector<BYTE> Dword(DWORD value) {
    return BytesOf(&value, 4);
}

TEST_F(SettingsStore, LoadTakesFittingDataOfAnyTypeAndKeepsTheDefaultOtherwise) {
    const std::vector<StoredLoad> cases = {
        {"70000 as short", REG_DWORD, Dword(70000), nullptr,
         [](CSettingsKey& k) { k.AddShortValue(L"V", 7); }, 1,
         [](CSettingsKey& k) {
             short v = 0;
             k.GetShortValue(L"V", v);
             return v == 4464;
         }},
        {"2 binary bytes as int",
         REG_BINARY,
         {0x34, 0x12},
         nullptr,
         [](CSettingsKey& k) { k.AddIntValue(L"V", 7); },
         1,
         [](CSettingsKey& k) {
             int v = 0;
             k.GetIntValue(L"V", v);
             return v == 0x1234;
         }},
        {"5 bytes as int",
         REG_BINARY,
         {1, 2, 3, 4, 5},
         nullptr,
         [](CSettingsKey& k) { k.AddIntValue(L"V", 7); },
         0,
         [](CSettingsKey& k) {
             int v = 0;
             k.GetIntValue(L"V", v);
             return v == 7;
         }},
        {"8 bytes as colour", REG_BINARY, std::vector<BYTE>(8, 1), nullptr,
         [](CSettingsKey& k) { k.AddColorValue(L"V", 7); }, 0,
         [](CSettingsKey& k) {
             COLORREF v = 0;
             k.GetColorValue(L"V", v);
             return v == 7;
         }},
        {"dword as double", REG_DWORD, Dword(0x3FF00000), nullptr,
         [](CSettingsKey& k) { k.AddDoubleValue(L"V", 7); }, 1,
         [](CSettingsKey& k) {
             double v = 0;
             k.GetDoubleValue(L"V", v);
             uint64_t bits = 0;
             std::memcpy(&bits, &v, 8);
             return bits == 0x3FF00000u;
         }},
        {"9 bytes as double", REG_BINARY, std::vector<BYTE>(9, 1), nullptr,
         [](CSettingsKey& k) { k.AddDoubleValue(L"V", 7); }, 0,
         [](CSettingsKey& k) {
             double v = 0;
             k.GetDoubleValue(L"V", v);
             return v == 7.0;
         }},
        {"point '7 x'",
         REG_SZ,
         {},
         L"7 x",
         [](CSettingsKey& k) {
             k.AddPointValue(L"V", POINT{1, 2});
         },
         1,
         [](CSettingsKey& k) {
             POINT v{};
             k.GetPointValue(L"V", v);
             return v.x == 7 && v.y == 2;
         }},
        {"point empty",
         REG_SZ,
         {},
         L"",
         [](CSettingsKey& k) {
             k.AddPointValue(L"V", POINT{1, 2});
         },
         1,
         [](CSettingsKey& k) {
             POINT v{};
             k.GetPointValue(L"V", v);
             return v.x == 1 && v.y == 2;
         }},
        {"rectangle '5 6'",
         REG_SZ,
         {},
         L"5 6",
         [](CSettingsKey& k) {
             k.AddRectValue(L"V", RECT{1, 2, 3, 4});
         },
         1,
         [](CSettingsKey& k) {
             RECT v{};
             k.GetRectValue(L"V", v);
             return v.left == 5 && v.top == 6 && v.right == 3 && v.bottom == 4;
         }},
        {"string from dword", REG_DWORD, Dword(0), nullptr,
         [](CSettingsKey& k) { k.AddStringValue(L"V", L"d"); }, 1,
         [](CSettingsKey& k) {
             CString v = L"x";
             k.GetStringValue(L"V", v);
             return v.IsEmpty();
         }},
    };
    for (const StoredLoad& c : cases) {
        SCOPED_TRACE(c.label);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software");
        if (c.text)
            WriteStored(kToolPath, L"V", c.type, c.text, DWORD((wcslen(c.text) + 1) * 2));
        else
            WriteStored(kToolPath, L"V", c.type, c.image.data(), DWORD(c.image.size()));
        CSettingsKey key(L"Test Tool", kToolPath);
        c.add(key);
        EXPECT_EQ(key.FindValue(L"V")->Load(&key), c.loadResult);
        EXPECT_TRUE(c.holds(key));
    }
}

TEST_F(SettingsStore, FirstLoadCreatesAnEmptyKeyAndKeepsEveryDefault) {
    CSettingsKey key(L"Test Tool", kToolPath);
    key.AddIntValue(L"Count", 12);
    key.AddStringValue(L"Name", L"plain");
    EXPECT_EQ(key.FindValue(L"Count")->Load(&key), 0);
    EXPECT_EQ(key.LoadValues(), 1);

    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kToolPath, 0, KEY_READ, &opened), ERROR_SUCCESS);
    DWORD values = 99;
    RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(opened);
    EXPECT_EQ(values, 0u);

    int count = 0;
    CString name;
    key.GetIntValue(L"Count", count);
    key.GetStringValue(L"Name", name);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(name, L"plain");
}

TEST_F(SettingsStore, MissingNamesAndOtherTypesLeaveValuesAndOutputsAlone) {
    CSettingsKey key(L"Test Tool", kToolPath);
    key.AddIntValue(L"Count", 12);
    key.AddDoubleValue(L"Scale", 1.5);

    key.SetIntValue(L"Missing", 4);
    EXPECT_EQ(key.FindValue(L"Missing"), nullptr);
    int count = 77;
    key.GetIntValue(L"Missing", count);
    EXPECT_EQ(count, 77);

    // A double written through the int's name must not land in the int's payload.
    key.SetDoubleValue(L"Count", 9.75);
    key.SetIntValue(L"Scale", 3);
    double asDouble = -1;
    key.GetDoubleValue(L"Count", asDouble);
    EXPECT_EQ(asDouble, -1);
    key.GetIntValue(L"Count", count);
    EXPECT_EQ(count, 12);
    key.GetDoubleValue(L"Scale", asDouble);
    EXPECT_EQ(asDouble, 1.5);
}

TEST_F(SettingsStore, NestedKeysAreSearchedLoadedAndSavedUnderTheirOwnPaths) {
    const wchar_t* commonPath = L"Software\\Kelvane\\KELVANE 2026\\Utilities\\CommonSettings";
    const int stored = 42;
    WriteStored(commonPath, L"Units", REG_DWORD, &stored, 4);

    CSettingsKey tool(L"Test Tool", kToolPath);
    tool.AddIntValue(L"Units", 1); // shadowed: the nested key is added later, so it comes first
    auto* common = new CSettingsKey(L"CommonSettings", commonPath);
    common->AddIntValue(L"Units", 0);
    auto* deeper = new CSettingsKey(L"Deeper", CString(commonPath) + L"\\Deeper");
    deeper->AddStringValue(L"Path", L"/reports");
    common->AddKey(deeper);
    tool.AddKey(common);

    EXPECT_EQ(tool.FindKey(L"Deeper"), deeper);
    EXPECT_EQ(tool.FindKey(L"Test Tool"), nullptr);
    EXPECT_EQ(tool.LoadValues(), 1);
    int units = 0;
    tool.GetIntValue(L"Units", units);
    EXPECT_EQ(units, 42);

    tool.SetStringValue(L"Path", L"/elsewhere");
    EXPECT_EQ(tool.SaveValues(), 1);
    EXPECT_EQ(ReadStored((CString(commonPath) + L"\\Deeper").GetString(), L"Path").text, L"/elsewhere");
    EXPECT_TRUE(ReadStored(kToolPath, L"Units").found);
    EXPECT_FALSE(ReadStored(kToolPath, L"Path").found);
}

TEST_F(SettingsStore, TheValueAddedLastUnderANameIsTheOneFound) {
    CSettingsKey key(L"Test Tool", kToolPath);
    key.AddIntValue(L"Count", 1);
    key.AddIntValue(L"Count", 2);
    int count = 0;
    key.GetIntValue(L"Count", count);
    EXPECT_EQ(count, 2);
}

TEST_F(SettingsStore, AKeyThatCannotBeOpenedFailsEveryValueAndKeepsDefaults) {
    CSettingsKey key(L"Test Tool", kToolPath);
    key.AddIntValue(L"Count", 12);
    EXPECT_EQ(key.SetRootKey(nullptr), HKEY_CURRENT_USER);
    CSettingsValue* value = key.FindValue(L"Count");
    EXPECT_EQ(value->Save(&key), 0);
    EXPECT_EQ(value->Load(&key), 0);
    EXPECT_EQ(key.SaveValues(), 1);
    EXPECT_EQ(key.LoadValues(), 1);
    int count = 0;
    key.GetIntValue(L"Count", count);
    EXPECT_EQ(count, 12);
}

TEST_F(SettingsStore, ValuesShareOneClassRecordThatKeysDoNotMatch) {
    CSettingsKey key(L"Test Tool", kToolPath);
    key.AddRectValue(L"Frame", RECT{});
    CSettingsValue* value = key.FindValue(L"Frame");
    EXPECT_EQ(value->GetRuntimeClass(), RUNTIME_CLASS(CSettingsValue));
    EXPECT_FALSE(value->IsKindOf(RUNTIME_CLASS(CSettingsKey)));
    EXPECT_FALSE(key.IsKindOf(RUNTIME_CLASS(CSettingsValue)));
    EXPECT_EQ(RUNTIME_CLASS(CSettingsKey)->m_wSchema, UINT(VERSIONABLE_SCHEMA | 1));

    CObject* created = CRuntimeClass::CreateObject("CSettingsKey");
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CSettingsKey)));
    delete created;
}

} // namespace
