// The document vault stand-in: a registered server over a seeded store lists a file's versions
// and labels, logs in without a password and copies a version by number or label.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/api/IVault.h"
#include "host/app/VaultFake.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/testing/TestText.h"

namespace {

namespace fs = std::filesystem;
using kv::testing::Text;

// Each test starts from the same seeded store on disk and talks to the server through COM
// interfaces, as a client would. SetUp wipes the scratch folder, writes the store and installs the
// server over it. A test then calls Connect for a vault pointer and asks that for the file's other
// interfaces. TearDown withdraws the server, because Install refuses while one is registered and
// the next SetUp asserts that it succeeds.
class VaultFake : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "vault-fake";
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "vault" / "parts");
        fs::create_directories(folder_ / "out");
        store_ = (folder_ / "store.txt").wstring();
        // Just a path inside the vault folder: no file is written there. The bytes of each version
        // come from the content files made below.
        file_ = (folder_ / "vault" / "parts" / "gear.kvlprt").wstring();
        ASSERT_TRUE(kv::host::vault::AddVault(store_, L"Main", (folder_ / "vault").wstring()));
        for (long number : {1, 2, 3}) {
            const fs::path content = folder_ / ("content" + std::to_string(number));
            std::ofstream(content) << "version " << number;
            std::vector<std::wstring> labels;
            // Labels go on version 2 alone, so the listing also meets versions whose label list is
            // empty. They are not in alphabetical order, so a sorted listing would fail the
            // comparison.
            if (number == 2)
                labels = {L"Released", L"Checked"};
            ASSERT_TRUE(kv::host::vault::AddVersion(
                store_, {file_, number, L"comment " + std::to_wstring(number), labels, content.wstring()}));
        }
        ASSERT_TRUE(kv::host::vault::Install(store_));
    }
    void TearDown() override { kv::host::vault::Remove(); }

    // The HRESULT is dropped on purpose of the return value: a failed activation leaves the
    // pointer empty, which callers test.
    kv::ComPtr<IKvVault> Connect() {
        kv::ComPtr<IKvVault> vault;
        CoCreateInstance(CLSID_KvVault, nullptr, CLSCTX_ALL, IID_IKvVault,
                         reinterpret_cast<void**>(vault.GetAddressOf()));
        return vault;
    }
    // Takes ownership of the string: the BSTR is freed here and must not be read afterwards. Null
    // gives an empty string.
    static std::wstring Take(BSTR text) {
        std::wstring value = text ? text : L"";
        SysFreeString(text);
        return value;
    }

    fs::path folder_;
    std::wstring store_, file_;
};

TEST_F(VaultFake, ListsVersionsWithCommentsAndLabelsInTheirOrder) {
    kv::ComPtr<IKvVault> vault = Connect();
    ASSERT_TRUE(vault);
    BSTR name = nullptr;
    ASSERT_EQ(vault->GetVaultName(Text(file_), &name), S_OK);
    EXPECT_EQ(Take(name), L"Main");
    // This path lies beside the vault folder, not under it, so no vault claims it.
    EXPECT_EQ(vault->GetVaultName(Text((folder_ / "elsewhere.kvlprt").wstring()), &name), E_FAIL);

    kv::ComPtr<IKvVaultFile> file;
    ASSERT_EQ(vault->GetFileFromPath(Text(file_), nullptr, file.GetAddressOf()), S_OK);
    kv::ComPtr<IKvVaultVersionEnum> versions;
    ASSERT_EQ(file.As(versions), S_OK);
    kv::ComPtr<IKvVaultPosition> position;
    ASSERT_EQ(versions->GetFirstVersionPosition(position.GetAddressOf()), S_OK);
    std::vector<std::wstring> read;
    // GetNextVersion moves the position on, so the end is asked for before each read. A failing
    // IsEndPosition also ends the loop, and the shortened list then fails the comparison below.
    for (VARIANT_BOOL end = VARIANT_FALSE; position->IsEndPosition(&end) == S_OK && !end;) {
        kv::ComPtr<IKvVaultVersion> version;
        ASSERT_EQ(versions->GetNextVersion(position.Get(), version.GetAddressOf()), S_OK);
        LONG number = 0;
        BSTR comment = nullptr;
        version->get_VersionNo(&number);
        version->get_Comment(&comment);
        read.push_back(std::to_wstring(number) + L":" + Take(comment));
        kv::ComPtr<IKvVaultPosition> labels;
        ASSERT_EQ(version->GetFirstLabelPosition(labels.GetAddressOf()), S_OK);
        for (VARIANT_BOOL last = VARIANT_FALSE; labels->IsEndPosition(&last) == S_OK && !last;) {
            BSTR label = nullptr;
            ASSERT_EQ(version->GetNextLabel(labels.Get(), &label), S_OK);
            read.push_back(L"label " + Take(label));
        }
    }
    EXPECT_EQ(read, (std::vector<std::wstring>{L"1:comment 1", L"2:comment 2", L"label Released",
                                               L"label Checked", L"3:comment 3"}));
    // The position still stands at the end after the loop, so one more read must fail and not wrap
    // round to version 1.
    kv::ComPtr<IKvVaultVersion> past;
    EXPECT_EQ(versions->GetNextVersion(position.Get(), past.GetAddressOf()), E_FAIL);
}

TEST_F(VaultFake, LogsInByNameAndCopiesAVersionByNumberOrLabelIntoTheGivenFolderOnly) {
    kv::ComPtr<IKvVault> vault = Connect();
    ASSERT_TRUE(vault);
    // Starts as true so that the false expected below can only come from the call having written
    // it.
    VARIANT_BOOL loggedIn = VARIANT_TRUE;
    ASSERT_EQ(vault->IsLoggedIn(&loggedIn), S_OK);
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(vault->LoginAuto(Text(L"Other"), 0), E_FAIL);
    ASSERT_EQ(vault->LoginAuto(Text(L"Main"), 0), S_OK);
    vault->IsLoggedIn(&loggedIn);
    EXPECT_TRUE(loggedIn);

    kv::ComPtr<IKvVaultFile> file;
    ASSERT_EQ(vault->GetFileFromPath(Text(file_), nullptr, file.GetAddressOf()), S_OK);
    kv::ComPtr<IKvVaultFileCopy> copier;
    ASSERT_EQ(file.As(copier), S_OK);
    VARIANT folder;
    VariantInit(&folder);
    folder.vt = VT_BSTR;
    folder.bstrVal = SysAllocString((folder_ / "out").wstring().c_str());
    struct Case {
        const char* name;
        VARIANT version;
        std::wstring copyName;
        HRESULT result;
        std::string content;
    };
    VARIANT three, label, missing;
    VariantInit(&three);
    three.vt = VT_I4;
    three.lVal = 3;
    VariantInit(&label);
    label.vt = VT_BSTR;
    label.bstrVal = SysAllocString(L"Checked");
    VariantInit(&missing);
    missing.vt = VT_I4;
    missing.lVal = 9;
    // Copying a VARIANT into a Case copies the BSTR pointer, not the text. The cases therefore
    // share the string of `label`, which is cleared once, after the loop.
    for (const Case& c :
         std::vector<Case>{{"by number", three, L"gear_3.kvlprt", S_OK, "version 3"},
                           {"by label", label, L"gear_Checked.kvlprt", S_OK, "version 2"},
                           {"no such version", missing, L"gear_9.kvlprt", E_INVALIDARG, ""},
                           {"a name leading out", three, L"../gear_3.kvlprt", E_INVALIDARG, ""}}) {
        EXPECT_EQ(copier->GetFileCopy(0, c.version, folder, 0, Text(c.copyName)), c.result) << c.name;
        if (c.result == S_OK) {
            std::ifstream copy(folder_ / "out" / c.copyName);
            std::string text;
            std::getline(copy, text);
            EXPECT_EQ(text, c.content) << c.name;
        }
    }
    // From `out`, "../gear_3.kvlprt" would land here, so the refusal must also have written
    // nothing.
    EXPECT_FALSE(fs::exists(folder_ / "gear_3.kvlprt"));
    VariantClear(&label);
    VariantClear(&folder);
}

TEST_F(VaultFake, WithoutInstallTheServerIsAbsent) {
    // SetUp has already installed the server, so it is removed first to reach the unregistered
    // state.
    kv::host::vault::Remove();
    EXPECT_FALSE(Connect());
    EXPECT_TRUE(kv::host::vault::Install(store_));
    EXPECT_FALSE(kv::host::vault::Install(store_)) << "one server at a time";
    EXPECT_TRUE(Connect());
}

} // namespace
