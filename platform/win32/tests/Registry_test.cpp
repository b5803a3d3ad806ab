/*
 * Checks a Win32-style registry that keeps its keys in JSON files, HKCU.json and HKLM.json, inside
 * one hive folder. The tests write through the Reg calls, then read back through them or look at
 * the files directly. ResetForTests stands for a restart: after it the next access has to take its
 * data from the file, so a value that lived only in memory would be missed. Later tests damage the
 * files, change them from a second writer, fork a second process and group writes in a batch. The
 * fixture starts each test without hive files, so the tests don't depend on each other's keys.
 */
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/RegistryHive.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A missing file reads as an empty string. Binary mode matters because callers compare the content
// byte for byte.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Goes around the registry and does not create the folder, so the hive folder has to exist before
// the call.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // Both steps are needed: the reset drops what the process remembers, and the removal drops
        // what a later load would find. The whole folder goes, so HiveFolder has to name one whose
        // content may be lost.
        kv::registry::ResetForTests();
        kv::fs::RemoveTree(kv::FromUtf8(kv::registry::HiveFolder()));
    }
    void TearDown() override { kv::registry::ResetForTests(); }

    static std::string HivePath(const char* name) { return kv::registry::HiveFolder() + "/" + name; }

    // The caller closes the returned key. The check is an EXPECT because ASSERT cannot be used in
    // a function that returns a value; after a failure the test goes on, normally with a null key.
    HKEY Create(HKEY root, const wchar_t* path) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    // Read access is the default, so a test that writes or deletes through the handle has to ask
    // for KEY_ALL_ACCESS.
    HKEY Open(HKEY root, const wchar_t* path, REGSAM access = KEY_READ) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(root, path, 0, access, &key), ERROR_SUCCESS);
        return key;
    }
    static LONG SetDword(HKEY key, const wchar_t* name, DWORD value) {
        return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    /// How many values the key holds (~0 when it cannot be asked).
    static DWORD ValueCount(HKEY key) {
        // The ~0 answered on failure matches none of the counts the tests expect, so a failed
        // query cannot pass for an empty key.
        DWORD values = 0;
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return ~DWORD(0);
        return values;
    }
    // The byte count is in 2-byte UTF-16 units although wchar_t takes 4 bytes here. "ab" with its
    // terminator is therefore 6 bytes, not 12, and sizeof on the text would give the wrong count.
    static LONG SetText(HKEY key, const wchar_t* name, const std::wstring& text, DWORD bytes) {
        return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    }
};

constexpr const wchar_t* kToolKey = L"Software\\Kelvane\\KELVANE 2026\\Utilities\\Tool";

TEST_F(RegistryTest, ValuesSurviveRestartWithTheirExactImages) {
    HKEY key = Create(HKEY_CURRENT_USER, kToolKey);
    short minusOne = -1;
    int wide = 70000;
    double tenth = 0.1;
    // The short is widened with its sign first: -1 becomes the LONG -1 and then 0xFFFFFFFF.
    // Reading back and narrowing to short gives -1 again.
    ASSERT_EQ(SetDword(key, L"Short", DWORD(LONG(minusOne))), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, L"Int", DWORD(wide)), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"Double", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&tenth), 8),
              ERROR_SUCCESS);
    std::wstring point = L"10 20";
    ASSERT_EQ(SetText(key, L"Point", point, DWORD((point.size() + 1) * 2)), ERROR_SUCCESS);
    std::wstring folder = L"/reports/x";
    // Stored on purpose without the terminator: 10 characters make 20 bytes. The point above has 5
    // characters and a terminator, so 12 bytes.
    ASSERT_EQ(SetText(key, L"ReportRepositoryPath", folder, DWORD(folder.size() * 2)), ERROR_SUCCESS);
    std::wstring wideText = L"\u00e9t\u00e9 \U0001F600";
    // The text is 5 wchar_t but 6 UTF-16 units, as the emoji needs a surrogate pair. With the
    // terminator that is 7 units or 14 bytes; 16 are passed and 14 are kept.
    ASSERT_EQ(SetText(key, L"Wide", wideText, 2 * 7 + 2),
              ERROR_SUCCESS); // more than the text: stops at its end
    // Three bytes cover "a" and half of "b". The odd size is kept as it is, while both characters
    // come back when the value is read.
    ASSERT_EQ(SetText(key, L"Odd", L"ab", 3), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    kv::registry::ResetForTests();
    key = Open(HKEY_CURRENT_USER, kToolKey);

    DWORD type = 0, number = 0, size = sizeof number;
    ASSERT_EQ(RegQueryValueExW(key, L"Short", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(number, 0xFFFFFFFFu);
    EXPECT_EQ(short(number), -1);
    // The size goes in as the room available and comes out as the size of the data, so it is set
    // again before each read into a buffer.
    size = sizeof number;
    ASSERT_EQ(RegQueryValueExW(key, L"Int", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    // A reader that keeps just the low 16 bits of 70000 gets 70000 - 65536 = 4464.
    EXPECT_EQ(short(number), 4464);

    double back = 0;
    size = sizeof back;
    ASSERT_EQ(RegQueryValueExW(key, L"Double", nullptr, &type, reinterpret_cast<BYTE*>(&back), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(std::memcmp(&back, &tenth, 8), 0);

    // Text comes back terminated and without what was in the buffer before.
    struct TextCase {
        const wchar_t* name;
        std::wstring text;
        DWORD storedBytes;
    };
    for (const TextCase& c : {TextCase{L"Point", point, 12}, TextCase{L"ReportRepositoryPath", folder, 20},
                              TextCase{L"Wide", wideText, 14}, TextCase{L"Odd", L"ab", 3}}) {
        wchar_t buffer[64];
        // Two of the four texts are stored without a full terminator. The filling would show up
        // behind them if the read did not add one.
        std::fill(std::begin(buffer), std::end(buffer), L'Z');
        size = sizeof buffer;
        ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
                  ERROR_SUCCESS)
            << kv::ToUtf8(c.name);
        EXPECT_EQ(type, DWORD(REG_SZ));
        // The reported size is the stored one, also where a terminator was added on reading: the
        // path still reports 20 bytes and not 22.
        EXPECT_EQ(size, c.storedBytes) << kv::ToUtf8(c.name);
        EXPECT_EQ(std::wstring(buffer), c.text) << kv::ToUtf8(c.name);
    }
    RegCloseKey(key);

    // The file shows text as text and numbers as numbers.
    auto hive = nlohmann::json::parse(ReadFile(HivePath("HKCU.json")));
    // Indexing a non-const json object adds a null member where a name is missing, so a wrong path
    // ends in a failed comparison below and not in an exception.
    auto& values = hive["root"]["keys"]["Software"]["keys"]["Kelvane"]["keys"]["KELVANE 2026"]["keys"]
                       ["Utilities"]["keys"]["Tool"]["values"];
    // The "nul" member records whether the stored bytes included the terminator. Without it the 12
    // bytes of this value and a 10-byte form of the same text could not be told apart after a
    // restart.
    EXPECT_EQ(values["Point"], (nlohmann::json{{"sz", "10 20"}, {"nul", true}}));
    EXPECT_EQ(values["ReportRepositoryPath"], (nlohmann::json{{"sz", "/reports/x"}, {"nul", false}}));
    EXPECT_EQ(values["Short"], (nlohmann::json{{"dword", 4294967295u}}));
    // The eight bytes of the double in memory order, lowest first, written as hex digits; 0.1 has
    // the bit pattern 3fb999999999999a.
    EXPECT_EQ(values["Double"], (nlohmann::json{{"binary", "9a9999999999b93f"}}));
}

TEST_F(RegistryTest, NamesKeepTheirCaseAndMatchWithoutIt) {
    HKEY key = Create(HKEY_CURRENT_USER, kToolKey);
    ASSERT_EQ(SetDword(key, L"Width", 5), ERROR_SUCCESS);
    // Writes to the value made one line above: the number becomes 6, while the spelling "Width"
    // from the first write stays.
    ASSERT_EQ(SetDword(key, L"WIDTH", 6), ERROR_SUCCESS);
    RegCloseKey(key);

    HKEY again = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\kelvane\\kelvane 2026\\UTILITIES\\tool", 0,
                              nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    // The disposition tells a found key from a new one; creating under the other spelling must not
    // start a second branch beside the first.
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    DWORD number = 0, size = sizeof number;
    ASSERT_EQ(RegQueryValueExW(again, L"width", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 6u);
    wchar_t name[16];
    DWORD length = 16;
    ASSERT_EQ(RegEnumValueW(again, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"Width");
    length = 16;
    // The end of the list at index 1 proves that "Width" and "WIDTH" are one value. The length was
    // changed by the call before, so it is set to the room in the buffer again.
    EXPECT_EQ(RegEnumValueW(again, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(again);

    HKEY parent = Open(HKEY_CURRENT_USER, L"Software\\Kelvane\\KELVANE 2026");
    length = 16;
    ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(name), L"Utilities");
    // The length going in counts the terminator's place, the one coming out does not: "Utilities"
    // has 9 letters.
    EXPECT_EQ(length, 9u);
    RegCloseKey(parent);
}

TEST_F(RegistryTest, SizeQueriesAndShortBuffers) {
    HKEY key = Create(HKEY_CURRENT_USER, kToolKey);
    std::wstring text = L"CommonSettings";
    ASSERT_EQ(SetText(key, L"", text, DWORD((text.size() + 1) * 2)), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, L"Count", 3), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    // With no buffer the call succeeds and reports the size needed: 14 characters and a
    // terminator, 15 units of 2 bytes, make 30.
    ASSERT_EQ(RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(size, 30u);
    wchar_t small[4] = {};
    size = sizeof small;
    // A null name and an empty name both mean the key's unnamed value. The 16-byte buffer is too
    // small, and the size still comes back as 30 so that the caller can allocate and ask again.
    EXPECT_EQ(RegQueryValueExW(key, L"", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 30u);

    WORD half = 0;
    size = sizeof half;
    // A number is not cut to fit either: 2 bytes of room for a 4-byte DWORD give an error and the
    // full size.
    EXPECT_EQ(RegQueryValueExW(key, L"Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&half), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // Any value's bytes are returned whatever its type; text goes out as wchar_t.
    wchar_t buffer[2048] = {};
    size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExW(key, L"Count", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);

    wchar_t name[5];
    DWORD length = 5;
    // "Count" needs six places with its terminator, so five are too few and the six of the next
    // buffer are just enough. The unnamed value holds index 0, which puts "Count" at 1.
    EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    wchar_t longer[6];
    length = 6;
    EXPECT_EQ(RegEnumValueW(key, 1, longer, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(length, 5u);
    length = 3;
    HKEY parent = Open(HKEY_CURRENT_USER, L"Software\\Kelvane\\KELVANE 2026\\Utilities");
    // The length passed in decides, not the array behind it: "Tool" needs five places and the
    // array has them, but only 3 are offered.
    EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(parent);
    RegCloseKey(key);
}

TEST_F(RegistryTest, KeysWithSubkeysAreNotDeleted) {
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Kelvane\\Parent\\Child"));
    HKEY parent = Open(HKEY_CURRENT_USER, L"Software\\Kelvane\\Parent", KEY_ALL_ACCESS);
    // The delete is refused while Child exists and changes nothing, which the next delete, through
    // the parent's handle, relies on.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Kelvane\\Parent"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyW(parent, L"child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyW(parent, L"Child"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Kelvane\\Parent"), ERROR_SUCCESS);

    // The handle outlives its key.
    EXPECT_EQ(SetDword(parent, L"X", 1), ERROR_KEY_DELETED);
    // Deleting a key does not close its handles. The first close still succeeds and ends the
    // handle, so the second one finds nothing to close.
    EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(parent), ERROR_INVALID_HANDLE);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kelvane\\Parent", 0, KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(RegistryTest, TreesAreDeletedWithEverythingBelowThem) {
    HKEY leaf = Create(HKEY_CURRENT_USER, L"Software\\Kelvane\\Tree\\A\\B");
    EXPECT_EQ(SetDword(leaf, L"X", 1), ERROR_SUCCESS);
    RegCloseKey(leaf);
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Kelvane\\Tree\\C"));
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Kelvane\\Kept"));

    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kelvane\\tree"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kelvane\\Tree", 0, KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
    // Open fails the test if the sibling is gone, so this shows that the deletion stayed below the
    // named key.
    RegCloseKey(Open(HKEY_CURRENT_USER, L"Software\\Kelvane\\Kept"));
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Kelvane\\Tree"), ERROR_FILE_NOT_FOUND);
    // An empty path would mean the root itself, so it is refused and cannot wipe the hive.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, L""), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ValuesAreDeletedAndReadOnlyHandlesCannotWrite) {
    HKEY key = Create(HKEY_CURRENT_USER, kToolKey);
    ASSERT_EQ(SetDword(key, L"A", 1), ERROR_SUCCESS);
    HKEY reader = Open(HKEY_CURRENT_USER, kToolKey, KEY_READ);
    // Write access belongs to the handle, not to the key: the same key accepts changes through the
    // other handle, which is open at the same time.
    EXPECT_EQ(SetDword(reader, L"A", 2), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(reader, L"A"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueW(key, L"a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key, L"a"), ERROR_FILE_NOT_FOUND);
    DWORD values = 9;
    ASSERT_EQ(RegQueryInfoKeyW(reader, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The reader was opened before the deletion and still sees its effect, so handles look at the
    // shared key and not at a copy. The start value of 9 would show a count that was never filled
    // in.
    EXPECT_EQ(values, 0u);
    RegCloseKey(reader);
    RegCloseKey(key);
}

TEST_F(RegistryTest, ClassesRootIsTheMachineClassesKey) {
    HKEY server = Create(HKEY_CLASSES_ROOT, L"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32");
    std::wstring path = L"/opt/kelvane/hhctrl.so";
    ASSERT_EQ(SetText(server, nullptr, path, DWORD((path.size() + 1) * 2)), ERROR_SUCCESS);
    RegCloseKey(server);
    // The reset comes before the read so that the value is found through the machine hive's file,
    // not through what the process remembers.
    kv::registry::ResetForTests();

    HKEY machine = Open(HKEY_LOCAL_MACHINE,
                        L"SOFTWARE\\Classes\\CLSID\\{adb880a6-d8ff-11cf-9377-00aa003b7a11}\\InprocServer32");
    wchar_t buffer[64] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExW(machine, L"", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(buffer), path);
    RegCloseKey(machine);
}

TEST_F(RegistryTest, EmptyClassesRootCanBeReadAndWritten) {
    // A null path opens the root itself. That has to work although nothing has created the classes
    // key in the machine hive yet, and it counts 0 subkeys.
    HKEY classes = Open(HKEY_CLASSES_ROOT, nullptr);
    DWORD subKeys = 9;
    ASSERT_EQ(RegQueryInfoKeyW(classes, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    RegCloseKey(classes);
    // A predefined root is usable as a key without being opened. This first write also brings the
    // classes key into being, where the next lines find it through the machine root.
    EXPECT_EQ(SetDword(HKEY_CLASSES_ROOT, L"Marker", 1), ERROR_SUCCESS);
    HKEY machine = Open(HKEY_LOCAL_MACHINE, L"Software\\Classes");
    // With neither a buffer nor a size the query just asks whether the value exists.
    EXPECT_EQ(RegQueryValueExW(machine, L"Marker", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegCloseKey(machine);
}

TEST_F(RegistryTest, DamagedHiveIsReportedAndNeverOverwritten) {
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kelvane"));
    HKEY key = Create(HKEY_CURRENT_USER, kToolKey);
    RegCloseKey(key);
    // The text breaks off inside an array, so it cannot be parsed. A writer that took this for an
    // empty hive would replace the file and lose whatever could still be rescued from it.
    const std::string damaged = "{\"format\": \"kelvane-registry\", \"version\": 1, \"root\": {\"keys\": [";
    WriteFile(HivePath("HKCU.json"), damaged);
    kv::registry::ResetForTests();

    testing::internal::CaptureStderr();
    HKEY opened = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kToolKey, 0, KEY_READ, &opened), ERROR_BADDB);
    // Creating and setting are refused like opening, since either would otherwise write a new file
    // over the damaged one.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &opened, nullptr),
              ERROR_BADDB);
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"X", 1), ERROR_BADDB);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(HivePath("HKCU.json")), std::string::npos) << message;
    EXPECT_EQ(ReadFile(HivePath("HKCU.json")), damaged);

    // The other hive is not affected.
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, L"X", 1), ERROR_SUCCESS);

    // Once the file is repaired (here: removed) the hive works again.
    std::remove(HivePath("HKCU.json").c_str());
    // No reset comes before this write: the failure is not remembered for the life of the process,
    // and the file is looked at again.
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"X", 1), ERROR_SUCCESS);
}

TEST_F(RegistryTest, UnknownMembersSurviveAndAnUnchangedValueLeavesTheFileAlone) {
    kv::fs::RemoveTree(kv::FromUtf8(kv::registry::HiveFolder()));
    // The folder was removed with the hive, and WriteFile needs it to exist.
    mkdir(kv::registry::HiveFolder().c_str(), 0700);
    // Members the registry does not know stand at three levels: beside the root, in a key and in a
    // value. Each has to come through a write that changes something else.
    WriteFile(HivePath("HKCU.json"), R"({"format":"kelvane-registry","version":1,"extra":[1,{"a":2}],
        "root":{"keys":{"Software":{"note":"kept","values":{"V":{"dword":1,"why":"kept too"}}}}}})");
    HKEY software = Open(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS);
    ASSERT_EQ(SetDword(software, L"W", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(software, L"V", 3), ERROR_SUCCESS);
    auto hive = nlohmann::json::parse(ReadFile(HivePath("HKCU.json")));
    EXPECT_EQ(hive["extra"], nlohmann::json::parse(R"([1,{"a":2}])"));
    EXPECT_EQ(hive["root"]["keys"]["Software"]["note"], "kept");
    // The number goes from 1 to 3 inside the existing member, so "why" stays; building the value
    // anew would drop it.
    EXPECT_EQ(hive["root"]["keys"]["Software"]["values"]["V"],
              nlohmann::json::parse(R"({"dword":3,"why":"kept too"})"));

    // Setting what is there already (as every start does) does not write the file again.
    struct stat before {};
    ASSERT_EQ(stat(HivePath("HKCU.json").c_str(), &before), 0);
    ASSERT_EQ(SetDword(software, L"V", 3), ERROR_SUCCESS);
    RegCloseKey(software);
    kv::registry::ResetForTests(); // as a new start reads the file first
    software = Open(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS);
    ASSERT_EQ(SetDword(software, L"W", 2), ERROR_SUCCESS);
    struct stat after {};
    ASSERT_EQ(stat(HivePath("HKCU.json").c_str(), &after), 0);
    // A file put in place of the old one would have another inode number. Neither the repeated
    // write in the same process nor the one after a fresh load may replace the file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    RegCloseKey(software);
}

TEST_F(RegistryTest, ManyValuesLoadAndRepeatedOrTooDeepMembersAreDamage) {
    mkdir(kv::registry::HiveFolder().c_str(), 0700);
    std::string values;
    for (int i = 0; i < 10000; ++i)
        values += (i ? ",\"v" : "\"v") + std::to_string(i) + "\":{\"dword\":1}";
    // This opens three objects, which the three closing braces after the values end. Each added
    // entry but the first begins with a comma.
    const std::string head = R"({"format":"kelvane-registry","version":1,"root":{"values":{)";
    WriteFile(HivePath("HKCU.json"), head + values + "}}}");
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &count, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(count, 10000u);

    // In the first text "V9999" repeats "v9999", as names match without case, so it is unclear
    // which value counts. The second nests 100000 arrays in a member the registry does not know,
    // and must give an error and not exhaust the stack.
    for (const std::string& damaged : {head + values + R"(,"V9999":{"dword":2}}}})",
                                       R"({"format":"kelvane-registry","version":1,"root":{},"x":)" +
                                           std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        WriteFile(HivePath("HKCU.json"), damaged);
        kv::registry::ResetForTests();
        testing::internal::CaptureStderr();
        EXPECT_EQ(SetDword(HKEY_CURRENT_USER, L"X", 1), ERROR_BADDB);
        // The message is not examined, but the capture has to end: gtest allows one at a time, and
        // the next round starts another.
        testing::internal::GetCapturedStderr();
        // Comparing inside EXPECT_TRUE keeps a failure from printing both very long texts.
        EXPECT_TRUE(ReadFile(HivePath("HKCU.json")) == damaged);
    }
}

TEST_F(RegistryTest, WritesKeepChangesAnotherProcessMade) {
    HKEY key = Create(HKEY_CURRENT_USER, kToolKey);
    ASSERT_EQ(SetDword(key, L"Mine", 1), ERROR_SUCCESS);

    // A second copy of the hive stands for another process writing the same file.
    kv::registry::RegistryHive other(HivePath("HKCU.json"));
    // The callback edits the tree and sets changed to ask for a write. The bytes {2, 0, 0, 0} are
    // the DWORD 2 with its lowest byte first.
    ASSERT_EQ(other.Modify([](kv::registry::Key& root, bool& changed) {
        root.AddSubkey(L"Software").SetValue(L"Theirs", REG_DWORD, {2, 0, 0, 0});
        changed = true;
        return LONG(ERROR_SUCCESS);
    }),
              ERROR_SUCCESS);

    // What this process read earlier does not hold "Theirs". The write therefore has to start from
    // the file as it is now, or saving the older tree would remove the other value.
    ASSERT_EQ(SetDword(key, L"Mine", 3), ERROR_SUCCESS);
    kv::registry::ResetForTests();
    HKEY software = Open(HKEY_CURRENT_USER, L"Software");
    DWORD number = 0, size = sizeof number;
    ASSERT_EQ(
        RegQueryValueExW(software, L"Theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 2u);
    HKEY tool = Open(HKEY_CURRENT_USER, kToolKey);
    size = sizeof number;
    ASSERT_EQ(RegQueryValueExW(tool, L"Mine", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 3u);
    RegCloseKey(tool);
    RegCloseKey(software);
}

TEST_F(RegistryTest, TwoProcessesWritingTheSameHiveLoseNothing) {
    RegCloseKey(Create(HKEY_CURRENT_USER, kToolKey));
    constexpr int kWrites = 20;
    // Reports through its result because a gtest failure in the child would not reach the parent.
    // The call stands left of "&& ok", so later writes are still tried after one fails.
    auto writeAll = [&](const wchar_t* prefix) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kToolKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return false;
        bool ok = true;
        for (int i = 0; i < kWrites; ++i)
            ok = SetDword(key, (prefix + std::to_wstring(i)).c_str(), DWORD(i)) == ERROR_SUCCESS && ok;
        RegCloseKey(key);
        return ok;
    };
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the exit handlers and buffered output copied
    // from the parent and keeps it from running the remaining tests.
    if (child == 0)
        _exit(writeAll(L"child") ? 0 : 1);
    EXPECT_TRUE(writeAll(L"parent"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    kv::registry::ResetForTests();
    HKEY key = Open(HKEY_CURRENT_USER, kToolKey);
    // The prefixes keep the names apart, so 20 writes from each process must leave 40 values.
    // After the reset they are counted from the file, where an overwritten change would be
    // missing.
    EXPECT_EQ(ValueCount(key), DWORD(2 * kWrites));
    RegCloseKey(key);
}

TEST_F(RegistryTest, ABatchsWritesReachTheFilesTogetherWhenItEnds) {
    // Gives the user hive a file to compare with later. The machine hive has none yet, so its file
    // must not appear before the batch ends.
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Software"));
    const std::string before = ReadFile(HivePath("HKCU.json"));
    {
        kv::registry::WriteBatch batch;
        HKEY user = Create(HKEY_CURRENT_USER, kToolKey);
        HKEY classes = Create(HKEY_CLASSES_ROOT, L"Kelvane.Sample\\CLSID");
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(SetDword(user, (L"Value" + std::to_wstring(i)).c_str(), DWORD(i)), ERROR_SUCCESS);
        // Three characters and a terminator make 8 bytes. The key lies under the classes root, so
        // this batch covers both hive files.
        ASSERT_EQ(SetText(classes, L"", L"{1}", 8), ERROR_SUCCESS);
        // This process reads what the batch wrote; the files do not hold it yet.
        DWORD number = 0, size = sizeof number;
        EXPECT_EQ(
            RegQueryValueExW(user, L"Value7", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size),
            ERROR_SUCCESS);
        EXPECT_EQ(number, 7u);
        EXPECT_EQ(ReadFile(HivePath("HKCU.json")), before);
        EXPECT_FALSE(std::filesystem::exists(HivePath("HKLM.json")));
        RegCloseKey(user);
        RegCloseKey(classes);
        // End does the writing and returns its result, so this is where a caller learns whether
        // the changes were kept.
        EXPECT_EQ(batch.End(), ERROR_SUCCESS);
    }
    kv::registry::ResetForTests();
    HKEY user = Open(HKEY_CURRENT_USER, kToolKey);
    EXPECT_EQ(ValueCount(user), 20u);
    RegCloseKey(user);
    RegCloseKey(Open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Classes\\Kelvane.Sample\\CLSID"));

    // A batch whose file cannot be written answers the error, and what it wrote is not kept.
    ASSERT_TRUE(std::filesystem::create_directory(HivePath("HKCU.json.tmp")));
    // The directory just made has the name of the temporary file, so the hive cannot be written
    // while HKCU.json itself stays readable.
    kv::registry::WriteBatch failing;
    HKEY tool = Create(HKEY_CURRENT_USER, kToolKey);
    ASSERT_EQ(SetDword(tool, L"Lost", 1), ERROR_SUCCESS);
    // The calls inside the batch had reported success, which holds for memory only; the error
    // comes at the end.
    EXPECT_EQ(failing.End(), ERROR_CANTWRITE);
    DWORD size = 0;
    // The handle still works because its key was there before the batch. Just the new value is
    // gone, so memory agrees with the file again.
    EXPECT_EQ(RegQueryValueExW(tool, L"Lost", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(tool);
}

} // namespace
