// The shared document wrapper on host documents: configurations, named views, feature walks,
// settings saved around a tool run, properties and the file size.
#include "framework/docs/CKvModelDoc.h"

#include "framework/docs/CKvPartDoc.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFeature.h"
#include "host/api/ITextFormat.h"

#include "host/api/IConfiguration.h"
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::host::DocumentKind;

using kv::testing::Text;

kv::host::FeatureData Feature(const wchar_t* type, const wchar_t* name, bool suppressed = false) {
    kv::host::FeatureData feature;
    feature.typeName = type;
    feature.name = name;
    if (suppressed)
        feature.suppressedIn = {L"Config"};
    return feature;
}

/// A part with configurations Config, Config_1 and config_2, a feature tree that starts with the
/// default planes, origin and folders, and one saved view named "*front".
std::wstring WritePart(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "model-doc";
    fs::create_directories(folder);
    kv::host::DocumentData data;
    data.kind = DocumentKind::Part;
    data.configurations = {{L"Config", L"", L"", L"", L"", {}, ""},
                           {L"Config_1", L"", L"", L"", L"", {}, ""},
                           {L"config_2", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Config";
    data.properties = {{L"Material", kv::host::property_type::kText, L"Steel"}};
    data.namedViews = {{L"*front", {}}, {L"View", {}}};
    data.references = {{L"Bracket", L"/m/bracket.kvlprt", L"", L"", L"", 1, L""},
                       {L"bracket", L"/m/bracket.kvlprt", L"", L"", L"", 0, L""},
                       {L"", L"/m/lost.kvlprt", L"", L"", L"", 5, L""}};
    data.items = {{L"RUN1.RUZ", "old"}};
    data.features = {Feature(L"RefPlane", L"Front Plane"),
                     Feature(L"RefPlane", L"Top Plane"),
                     Feature(L"RefPlane", L"Right Plane"),
                     Feature(L"OriginProfileFeature", L"Origin"),
                     Feature(L"SolidBodyFolder", L"Solid Bodies"),
                     Feature(L"DetailCabinet", L"Annotations"),
                     Feature(L"RefPlane", L"Plane1"),
                     Feature(L"BossThi", L"Thin1", true),
                     Feature(L"Fillet", L"Fillet1")};
    fs::path path = folder / (name + ".kvlprt");
    EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
    return path.wstring();
}

class ModelDocTest : public ::testing::Test {
protected:
    void SetUp() override { OpenPart(WritePart("model")); }

    /// Opens `path` in a host of its own, in place of the document opened before.
    void OpenPart(const std::wstring& path) {
        wrapper.reset();
        doc.Release();
        host.Attach(new kv::host::Application);
        LONG errors = -1, warnings = -1;
        ASSERT_EQ(
            host->OpenDocument(Text(path), 0, 1, Text(L""), &errors, &warnings, doc.ReleaseAndGetAddressOf()),
            S_OK);
        ASSERT_TRUE(doc) << kv::ToUtf8(host->LastOpenError());
        wrapper = std::make_unique<CKvModelDoc>(doc.Get());
    }

    kv::ComPtr<kv::host::Application> host;
    kv::ComPtr<IModelDoc2> doc;
    std::unique_ptr<CKvModelDoc> wrapper;
};

TEST_F(ModelDocTest, ConfigurationNamesCompareWithoutCase) {
    EXPECT_EQ(wrapper->GetConfigurationCount(), 3);
    EXPECT_TRUE(wrapper->NameExists(CString(L"CONFIG_1")));
    EXPECT_FALSE(wrapper->NameExists(CString()));
    EXPECT_EQ(wrapper->MakeUniqueName(CString(L"Config")), CString(L"Config_3"));
    EXPECT_EQ(wrapper->MakeUniqueName(CString(L"Other")), CString(L"Other_1"));
    EXPECT_EQ(wrapper->GetActiveConfigurationName(), CString(L"Config"));
    EXPECT_EQ(wrapper->ShowConfiguration(CString(L"config")), 1);

    IConfiguration* added = nullptr;
    ASSERT_EQ(wrapper->AddConfiguration(CString(L"Simplified"), CString(), CString(), 64, &added,
                                        CString(L"Config"), CString()),
              1);
    ASSERT_NE(added, nullptr);
    added->Release();
    EXPECT_EQ(wrapper->GetConfigurationCount(), 4);
    EXPECT_EQ(wrapper->ShowConfiguration(CString(L"Config_1")), 1);
    EXPECT_EQ(wrapper->GetActiveConfigurationName(), CString(L"Config_1"));
}

TEST_F(ModelDocTest, ViewNamesKeepCaseAndGrowWithTheProcessCounter) {
    CStringArray custom;
    wrapper->GetCustomViewNames(custom);
    ASSERT_EQ(custom.GetSize(), 2);
    EXPECT_EQ(custom.GetAt(0), CString(L"*front"));
    EXPECT_EQ(custom.GetAt(1), CString(L"View"));

    CString free(L"Side");
    wrapper->MakeUniqueViewName(free);
    EXPECT_EQ(free, CString(L"Side"));
    // The counter is the process's: the first clash of the process gets 1, each later one the next.
    CString clash(L"View");
    wrapper->MakeUniqueViewName(clash);
    ASSERT_EQ(clash.Left(4), CString(L"View"));
    const int number = std::stoi(std::wstring(clash.Mid(4).GetString()));
    EXPECT_GE(number, 1);
    CString next(L"View");
    wrapper->MakeUniqueViewName(next);
    CString expected;
    expected.Format(L"View%d", number + 1);
    EXPECT_EQ(next, expected);
}

TEST_F(ModelDocTest, FeatureWalksSkipTheDefaultsAndMatchInsideTheLists) {
    // Planes 1–3, the origin and the folders are not the user's; the fourth plane is.
    EXPECT_EQ(wrapper->CountUserFeatures(), 3);
    EXPECT_EQ(wrapper->HasBodyFeature(), 1) << "BossThi is a part of BossThin";
    EXPECT_EQ(wrapper->HasUnsuppressedBodyFeature(), 1) << "the fillet";
    EXPECT_EQ(wrapper->CountSuppressedFeatures(), 1);
    EXPECT_EQ(wrapper->GetDetailCabinetName(), CString(L"Annotations"));
}

TEST_F(ModelDocTest, TogglesAreRestoredAfterATool) {
    struct Case {
        long id;
        bool before;
    } cases[] = {{197, true}, {32, false}, {33, true}};
    for (const Case& c : cases)
        ASSERT_EQ(wrapper->SetUserToggle(c.id, c.before ? 1 : 0), true) << c.id;
    wrapper->SaveUserToggles();
    EXPECT_TRUE(wrapper->ClearUserToggles());
    wrapper->ClearUserToggle197();
    for (const Case& c : cases)
        EXPECT_FALSE(wrapper->GetUserToggle(c.id)) << c.id;
    EXPECT_TRUE(wrapper->RestoreUserToggles());
    for (const Case& c : cases)
        EXPECT_EQ(wrapper->GetUserToggle(c.id), c.before) << c.id;
}

TEST_F(ModelDocTest, PropertiesTitleKindAndFileSize) {
    EXPECT_EQ(wrapper->GetDocKind(), 0);
    EXPECT_EQ(wrapper->GetTitle(), CString(L"model.kvlprt"));
    EXPECT_EQ(wrapper->GetCustomPropertyCount(CString()), 1);
    CString value;
    wrapper->GetCustomPropertyValue(value, CString(), CString(L"Material"));
    EXPECT_EQ(value, CString(L"Steel"));
    EXPECT_EQ(wrapper->GetFileSize(),
              static_cast<long long>(fs::file_size(fs::path(wrapper->GetPathName().GetString()))));
    fs::remove(fs::path(wrapper->GetPathName().GetString()));
    EXPECT_EQ(wrapper->GetFileSize(), 0) << "a file that went away reads as empty";
}

TEST_F(ModelDocTest, ExternalReferenceNamesAreDistinctAndStatesKeptPerReference) {
    EXPECT_EQ(CKvModelDoc::GetExternalReferenceCount(doc.Get()), 3);
    EXPECT_EQ(CKvModelDoc::GetExternalReferenceCount(nullptr), -1);
    CStringArray names;
    std::vector<long> states;
    EXPECT_EQ(CKvModelDoc::GetExternalReferences(doc.Get(), names, states), 1);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names.GetAt(0), CString(L"Bracket"));
    EXPECT_EQ(states, (std::vector<long>{1, 0, 5}));
}

TEST_F(ModelDocTest, PackageReplacesTheStoredFileOfTheSameName) {
    EXPECT_EQ(wrapper->IsFileStored(CString(L"run1.ruz")), 1);
    EXPECT_EQ(wrapper->IsFileStored(CString(L"run2.ruz")), 0);
    const fs::path package = fs::path(wrapper->GetPathName().GetString()).parent_path() / "Run1.ruz";
    std::ofstream(package) << "new";
    EXPECT_EQ(wrapper->AttachPackageFile(CString(package.wstring().c_str())), 1);
    EXPECT_TRUE(wrapper->HasAttachedPackage());
    LONG stored = -1;
    ASSERT_NE(wrapper->GetExtension(), nullptr);
    wrapper->GetExtension()->GetItemCount(&stored);
    EXPECT_EQ(stored, 1) << "the old RUN1.RUZ was dropped";
    EXPECT_FALSE(wrapper->FindStoredPath(CString(L"RUN1.ruz")).IsEmpty());
}

TEST_F(ModelDocTest, ReloadsOnlyADocumentThatWasUnmodifiedAndHasNoPackage) {
    struct Case {
        const char* name;
        bool modifiedWhenRead;
        bool package;
        bool readOnlyFile;
        bool reloaded;
    } cases[] = {
        {"reload-plain", false, false, false, true},
        {"reload-readonly", false, false, true, true},
        {"reload-modified", true, false, false, false},
        {"reload-package", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WritePart(c.name);
        OpenPart(path);
        if (HasFatalFailure())
            return;
        VARIANT_BOOL done = 0;
        auto change = [&] {
            doc->AddCustomProperty(Text(L""), Text(L"Finish"), kv::host::property_type::kText,
                                   Text(L"Painted"), &done);
        };
        if (c.modifiedWhenRead)
            change();
        wrapper->ReadModifiedState();
        if (!c.modifiedWhenRead)
            change();
        if (c.package) {
            const fs::path package = fs::path(path).parent_path() / "Reload.ruz";
            std::ofstream(package) << "run";
            ASSERT_EQ(wrapper->AttachPackageFile(CString(package.wstring().c_str())), 1);
        }
        if (c.readOnlyFile) {
            ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        wrapper->ReloadFromFile();
        EXPECT_EQ(wrapper->GetCustomPropertyCount(CString()), c.reloaded ? 1 : 2);
        VARIANT_BOOL readOnly = -1;
        doc->IsOpenedReadOnly(&readOnly);
        EXPECT_EQ(readOnly, c.readOnlyFile ? 1 : 0);
        if (c.readOnlyFile)
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(ModelDocTest, PartFindsItsFeaturesByName) {
    CKvPartDoc part(doc.Get());
    IFeature* fillet = part.FindByName(CString(L"Fillet1"));
    ASSERT_NE(fillet, nullptr);
    fillet->Release();
    EXPECT_EQ(part.FindByName(CString(L"Nothing")), nullptr);
    EXPECT_EQ(wrapper->FindByName(CString(L"Fillet1")), nullptr);
}

TEST_F(ModelDocTest, RollbackPositionIsTheLastFeatureNotRolledBack) {
    CKvPartDoc part(doc.Get());
    EXPECT_EQ(part.GetSavedFeatureName(), nullptr);
    part.RecordRollbackPosition();
    ASSERT_NE(part.GetSavedFeatureName(), nullptr);
    EXPECT_EQ(std::wstring(part.GetSavedFeatureName()), L"Fillet1");
    part.ReleaseSavedFeatureName();
    EXPECT_EQ(part.GetSavedFeatureName(), nullptr);
}

TEST_F(ModelDocTest, ReadsWhatTheDocumentComparisonAsksFor) {
    EXPECT_EQ(wrapper->GetCustomPropertyNames(CString()), std::vector<CString>{CString(L"Material")});
    EXPECT_TRUE(wrapper->GetCustomPropertyNames(CString(L"Unknown")).empty());
    EXPECT_EQ(wrapper->GetToggleHalf(0, 0), 3) << "the host counts each of the three references twice";
    EXPECT_TRUE(wrapper->GetActiveConfigurationText().IsEmpty());
    ITextFormat* format = wrapper->GetUserPreferenceTextFormat(3, 0);
    ASSERT_NE(format, nullptr);
    format->Release();
    // A part without solid bodies has no property record: zeros and a failed refresh.
    EXPECT_EQ(wrapper->RefreshPropertyRecord(), 0);
    ASSERT_NE(wrapper->GetPropertyRecord(), nullptr);
    EXPECT_EQ(wrapper->GetMass(), 0.0);
    EXPECT_EQ(wrapper->GetCentreOfMassZ(), 0.0);
}

TEST(ModelDocWithoutDocument, AnswersTheDefaultsWithoutCallingAHost) {
    CKvModelDoc empty(nullptr);
    EXPECT_EQ(empty.GetType(), -1);
    EXPECT_EQ(empty.GetDocKind(), 3);
    EXPECT_EQ(empty.GetConfigurationCount(), -1);
    EXPECT_EQ(empty.GetUserPreferenceInt(1), -1);
    EXPECT_EQ(empty.GetUserPreferenceDouble(1), -1.0);
    EXPECT_FALSE(empty.SetUserToggle(3, 1));
    EXPECT_EQ(empty.GetTitle(), CString());
    EXPECT_EQ(empty.GetFileSize(), 0);
    EXPECT_EQ(empty.CountUserFeatures(), 0);
    EXPECT_FALSE(empty.IsActiveDoc());
    EXPECT_EQ(empty.GetUserPreferenceTextFormat(1, 0), nullptr);
    EXPECT_EQ(empty.GetToggleHalf(0, 0), 0);
    EXPECT_TRUE(empty.GetCustomPropertyNames(CString()).empty());
    EXPECT_EQ(empty.RefreshPropertyRecord(), 0);
    EXPECT_EQ(empty.GetVolume(), 0.0);
}

TEST_F(ModelDocTest, AnOptionThatIsOffIsSwitchedOnOnlyWhenTheUserAgrees) {
    const struct { int answer, result; } cases[] = {{IDNO, 0}, {IDYES, 1}};
    for (const auto& c : cases) {
        VARIANT_BOOL done = 0, on = -1;
        doc->SetUserPreferenceToggle(CKvModelDoc::kConfirmedOption, VARIANT_FALSE, &done);
        kv::ui::ScopedScript script;
        script.strict();
        script.msgbox().text(L"Allow it?").answer(c.answer);
        EXPECT_EQ(wrapper->ConfirmEnableOption(CString(L"Allow it?")), c.result);
        EXPECT_TRUE(script.AllUsed());
        doc->GetUserPreferenceToggle(CKvModelDoc::kConfirmedOption, &on);
        EXPECT_EQ(on != 0, c.result == 1);
    }
    kv::ui::ScopedScript script;
    script.strict();
    EXPECT_EQ(wrapper->ConfirmEnableOption(CString(L"Allow it?")), 1) << "on: nothing asked";
    EXPECT_TRUE(kv::ui::Errors().empty());
}

} // namespace
