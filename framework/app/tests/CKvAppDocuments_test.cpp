// Opening documents through the tool application: types from extensions, wrappers found again,
// status and conflict codes, temporary copies made and deleted, imports, host failures, sizes.
#include "framework/app/CKvApp.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/FileHelpers.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kv::host::CallLog;
using kv::host::DocumentKind;
using kv::testing::Text;

fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "tool-app-open";
    fs::create_directories(folder);
    return folder;
}

/// Writes a part with the configuration "Default" at `path`.
fs::path WritePart(const fs::path& path) {
    fs::create_directories(path.parent_path());
    kv::host::DocumentData data;
    data.kind = DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
    return path;
}

bool Toggle(IKelvane* host, long id) {
    VARIANT_BOOL on = VARIANT_FALSE;
    host->GetUserPreferenceToggle(id, &on);
    return on != 0;
}

/// The host with an open call that raises on demand; everything else goes to the real host.
class RaisingHost final : public IKelvane {
public:
    explicit RaisingHost(IKelvane* host) : inner(host) {}
    HRESULT QueryInterface(REFIID iid, void** object) override { return inner->QueryInterface(iid, object); }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override {
        const ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override { return inner->GetTypeInfoCount(count); }
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return inner->GetTypeInfo(index, locale, info);
    }
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return inner->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override {
        return inner->Invoke(id, iid, locale, flags, params, result, exception, argError);
    }
    HRESULT GetActiveDocument(IModelDoc2** document) override { return inner->GetActiveDocument(document); }
    HRESULT GetActiveDocumentObject(IDispatch** document) override {
        return inner->GetActiveDocumentObject(document);
    }
    HRESULT EnumDocuments(IEnumDocuments** documents) override { return inner->EnumDocuments(documents); }
    HRESULT GetFirstDocument(IModelDoc2** document) override { return inner->GetFirstDocument(document); }
    HRESULT OpenDocument(BSTR path, LONG type, LONG options, BSTR configuration, LONG* errors, LONG* warnings,
                         IModelDoc2** document) override {
        if (fail)
            throw std::runtime_error("the host failed");
        return inner->OpenDocument(path, type, options, configuration, errors, warnings, document);
    }
    HRESULT ActivateDocument(BSTR name, LONG flag, LONG* errors, IDispatch** document) override {
        return inner->ActivateDocument(name, flag, errors, document);
    }
    HRESULT GetOpenDocumentByName(BSTR name, LONG flag, LONG* errors, IModelDoc2** document) override {
        return inner->GetOpenDocumentByName(name, flag, errors, document);
    }
    HRESULT CloseDocument(BSTR name) override { return inner->CloseDocument(name); }
    HRESULT NewDocument(BSTR templatePath, LONG paperSize, double width, double height,
                        IModelDoc2** document) override {
        return inner->NewDocument(templatePath, paperSize, width, height, document);
    }
    HRESULT NewPart(IModelDoc2** document) override { return inner->NewPart(document); }
    HRESULT GetDocumentTemplate(LONG type, BSTR name, LONG option, double width, double height,
                                BSTR* path) override {
        return inner->GetDocumentTemplate(type, name, option, width, height, path);
    }
    HRESULT SetCurrentWorkingDirectory(BSTR folder, VARIANT_BOOL* done) override {
        return inner->SetCurrentWorkingDirectory(folder, done);
    }
    HRESULT HandDocumentPath(BSTR path, LONG option, LONG* answer) override {
        return inner->HandDocumentPath(path, option, answer);
    }
    HRESULT GetNotificationCall() override { return inner->GetNotificationCall(); }
    HRESULT SetNewDocumentVisibility(VARIANT_BOOL visible, LONG type) override {
        return inner->SetNewDocumentVisibility(visible, type);
    }
    HRESULT ExitApp() override { return inner->ExitApp(); }
    HRESULT RevisionNumber(BSTR* revision) override { return inner->RevisionNumber(revision); }
    HRESULT GetCurrentLanguage(BSTR* language) override { return inner->GetCurrentLanguage(language); }
    HRESULT GetCurrentMacroPathFolder(BSTR* folder) override {
        return inner->GetCurrentMacroPathFolder(folder);
    }
    HRESULT GetExecutablePath(BSTR* folder) override { return inner->GetExecutablePath(folder); }
    HRESULT GetProductName(BSTR* name) override { return inner->GetProductName(name); }
    HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) override {
        return inner->GetUserPreferenceToggle(id, on);
    }
    HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL on) override {
        return inner->SetUserPreferenceToggle(id, on);
    }
    HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) override {
        return inner->GetUserPreferenceIntegerValue(id, value);
    }
    HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) override {
        return inner->SetUserPreferenceIntegerValue(id, value, done);
    }
    HRESULT GetUserPreferenceDoubleValue(LONG id, double* value) override {
        return inner->GetUserPreferenceDoubleValue(id, value);
    }
    HRESULT SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) override {
        return inner->SetUserPreferenceDoubleValue(id, value, done);
    }
    HRESULT GetUserPreferenceStringValue(LONG id, BSTR* value) override {
        return inner->GetUserPreferenceStringValue(id, value);
    }
    HRESULT SetUserPreferenceStringValue(LONG id, BSTR value, VARIANT_BOOL* done) override {
        return inner->SetUserPreferenceStringValue(id, value, done);
    }
    HRESULT GetUserUnit(LONG kind, IUserUnit** unit) override { return inner->GetUserUnit(kind, unit); }
    HRESULT GetFrame(IFrame** frame) override { return inner->GetFrame(frame); }
    HRESULT GetMathUtility(IMathUtility** utility) override { return inner->GetMathUtility(utility); }
    HRESULT GetModeler(IModeler** modeler) override { return inner->GetModeler(modeler); }
    HRESULT DefineAttribute(BSTR name, IAttributeDef** definition) override {
        return inner->DefineAttribute(name, definition);
    }
    HRESULT RecordLine(BSTR line, VARIANT_BOOL* done) override { return inner->RecordLine(line, done); }
    HRESULT GetAddInObject(BSTR progId, IDispatch** object) override {
        return inner->GetAddInObject(progId, object);
    }
    HRESULT LoadAddIn(BSTR path, LONG* status) override { return inner->LoadAddIn(path, status); }
    HRESULT UnloadAddIn(BSTR path, LONG* status) override { return inner->UnloadAddIn(path, status); }
    HRESULT SetAddinCallbackInfo(BSTR progId, HINSTANCE resources, IDispatch* callback,
                                 LONG* cookie) override {
        return inner->SetAddinCallbackInfo(progId, resources, callback, cookie);
    }
    HRESULT GetCommandManager(LONG cookie, ICommandManager** manager) override {
        return inner->GetCommandManager(cookie, manager);
    }
    HRESULT CreateTaskPaneView(BSTR bitmap, BSTR tooltip, ITaskPaneView** pane) override {
        return inner->CreateTaskPaneView(bitmap, tooltip, pane);
    }
    HRESULT AddMenu(LONG documentType, BSTR path, LONG position, VARIANT_BOOL* done) override {
        return inner->AddMenu(documentType, path, position, done);
    }
    HRESULT AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                        VARIANT_BOOL* done) override {
        return inner->AddMenuItem(documentType, menu, item, position, callback, done);
    }
    HRESULT AddToolbar(BSTR title, BSTR subtitle, HBITMAP smallImage, HBITMAP largeImage, LONG first,
                       LONG second, LONG* toolbarId) override {
        return inner->AddToolbar(title, subtitle, smallImage, largeImage, first, second, toolbarId);
    }
    HRESULT AddToolbarCommand(BSTR text, LONG toolbarId, LONG index, BSTR callback,
                              VARIANT_BOOL* done) override {
        return inner->AddToolbarCommand(text, toolbarId, index, callback, done);
    }
    HRESULT SetToolbarText(BSTR text, LONG toolbarId) override {
        return inner->SetToolbarText(text, toolbarId);
    }
    HRESULT PrepareTaskPane(LONG kind, LONG option, LONG* answer) override {
        return inner->PrepareTaskPane(kind, option, answer);
    }
    HRESULT get_CommandInProgress(VARIANT_BOOL* inProgress) override {
        return inner->get_CommandInProgress(inProgress);
    }
    HRESULT put_CommandInProgress(VARIANT_BOOL inProgress) override {
        return inner->put_CommandInProgress(inProgress);
    }
    HRESULT CreatePropertyManagerPage(BSTR title, LONG options, IDispatch* handler, LONG* errors,
                                      IPropertyManagerPage** page) override {
        return inner->CreatePropertyManagerPage(title, options, handler, errors, page);
    }
    HRESULT OpenDocumentByPath(BSTR path, LONG type, LONG options, BSTR configuration,
                               IModelDoc2** document) override {
        return inner->OpenDocumentByPath(path, type, options, configuration, document);
    }
    HRESULT LoadFile(BSTR path, BSTR options, VARIANT_BOOL* done) override {
        return inner->LoadFile(path, options, done);
    }
    HRESULT LoadTypeLibraries(LONG count, VARIANT paths, LONG* answer) override {
        return inner->LoadTypeLibraries(count, paths, answer);
    }
    HRESULT RunCommand(LONG id, VARIANT argument, VARIANT* result) override {
        return inner->RunCommand(id, argument, result);
    }
    HRESULT ShowHelp(BSTR path, LONG topic) override { return inner->ShowHelp(path, topic); }
    HRESULT PassText(BSTR text, LONG option, LONG* first, LONG* second) override {
        return inner->PassText(text, option, first, second);
    }
    HRESULT GetOpenFileName(BSTR filter, BSTR currentPath, LONG* options, BSTR* configuration,
                            BSTR* path) override {
        return inner->GetOpenFileName(filter, currentPath, options, configuration, path);
    }
    HRESULT ModuleCall(LONG option, double value, LONG* answer) override {
        return inner->ModuleCall(option, value, answer);
    }
    HRESULT SendMessageToUser(BSTR text, LONG icon, LONG buttons, LONG* answer) override {
        return inner->SendMessageToUser(text, icon, buttons, answer);
    }
    HRESULT ShowBubbleTooltip(LONG x, LONG y, LONG style, BSTR title, BSTR message, LONG icon, BSTR text1,
                              BSTR text2, LONG value1, LONG value2, BSTR text3, BSTR text4) override {
        return inner->ShowBubbleTooltip(x, y, style, title, message, icon, text1, text2, value1, value2,
                                        text3, text4);
    }
    HRESULT HideBubbleTooltip() override { return inner->HideBubbleTooltip(); }
    HRESULT GetMainWindowHandle(HWND* window) override { return inner->GetMainWindowHandle(window); }

    kv::ComPtr<IKelvane> inner;
    bool fail = false;

private:
    ~RaisingHost() = default;
    ULONG references = 1;
};

/// A tool application whose documents are the framework's own part, assembly and drawing documents.
class PlainDocumentsApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return NewPartDoc(doc); }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override { return NewAssemblyDoc(doc); }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override { return NewDrawingDoc(doc); }
};

class OpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Attach(new kv::host::Application);
        app = new PlainDocumentsApp;
        raising = new RaisingHost(host.Get()); // the application's own reference
        app->Init(raising);
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
    }
    void TearDown() override {
        CallLog::Instance().SetEnabled(false);
        app->Terminate();
    }

    kv::ComPtr<kv::host::Application> host;
    PlainDocumentsApp* app = nullptr;
    RaisingHost* raising = nullptr;
};

TEST_F(OpeningTest, TypeComesFromTheExtensionAndWrappedFilesKeepTheCurrentDocument) {
    const fs::path folder = Folder() / "types";
    WritePart(folder / "data" / "a.KVLPRT");
    WritePart(folder / "b.kvlprt");
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    int errors = 0, status = 0;
    CKvModelDoc* a = app->OpenDocument(L"data\\a.KVLPRT", errors, status, L"");
    fs::current_path(before);
    ASSERT_NE(a, nullptr) << kv::ToUtf8(host->LastOpenError());
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(app->GetCurrentDoc(), a);
    auto opens = CallLog::Instance().Find("OpenDocument");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].args, "\"data/a.KVLPRT\", 1, 1");
    EXPECT_EQ(CString(a->GetPathName()).CompareNoCase((folder / "data" / "a.KVLPRT").wstring().c_str()), 0);

    CKvModelDoc* b = app->OpenDocument((folder / "b.kvlprt").wstring().c_str(), errors, status, L"");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(app->GetCurrentDoc(), b);
    EXPECT_EQ(app->OpenDocument((folder / "data" / "a.KVLPRT").wstring().c_str(), errors, status, L""), a);
    EXPECT_EQ(app->GetCurrentDoc(), b);
    EXPECT_EQ(status, 0);

    // An unknown extension asks the host nothing.
    CallLog::Instance().Clear();
    errors = 5;
    EXPECT_EQ(app->OpenDocument((folder / "c.txt").wstring().c_str(), errors, status, L""), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(errors, -1);
    EXPECT_TRUE(CallLog::Instance().Find("OpenDocument").empty());
    EXPECT_TRUE(CallLog::Instance().Find("LoadFile").empty());
    EXPECT_TRUE(Toggle(host.Get(), 97)) << "off only while opening";
}

TEST_F(OpeningTest, ReadOnlyDocumentsGiveStatusEightAndFailedHostCallsMinusOne) {
    const fs::path path = WritePart(Folder() / "status" / "readonly.kvlprt");
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> held;
    ASSERT_EQ(
        host->OpenDocument(Text(path.wstring()), 1, 2, Text(L""), &errors, &warnings, held.GetAddressOf()),
        S_OK);
    int openErrors = 0, status = 0;
    app->OpenDocument(path.wstring().c_str(), openErrors, status, L"");
    EXPECT_EQ(status, 8);

    host->SetUserPreferenceToggle(97, VARIANT_TRUE);
    kv::ui::ScopedScript script;
    script.strict();
    script.msgbox().text(L"The operation has failed and may have made the system unstable.*").answer(IDOK);
    raising->fail = true;
    status = 0;
    const fs::path other = WritePart(Folder() / "status" / "failing.kvlprt");
    EXPECT_EQ(app->OpenDocument(other.wstring().c_str(), openErrors, status, L""), nullptr);
    raising->fail = false;
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_TRUE(Toggle(host.Get(), 97));
}

TEST_F(OpeningTest, ConflictsFollowPathConfigurationAndFileName) {
    const fs::path path = WritePart(Folder() / "conflict" / "b" / "x.kvlprt");
    int errors = 0, status = 0;
    ASSERT_NE(app->OpenDocument(path.wstring().c_str(), errors, status, L""), nullptr);
    const CString wrapped = path.wstring().c_str();
    struct Case {
        CString path;
        const wchar_t* configuration;
        int conflict;
    } cases[] = {
        {wrapped, L"", 28},
        {wrapped, L"DEFAULT", 28},
        {wrapped, L"Other", 4},
        {(Folder() / "conflict" / "c" / "x.kvlprt").wstring().c_str(), L"", 7},
        {(Folder() / "conflict" / "c" / "y.kvlprt").wstring().c_str(), L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.path.GetString()) + " / " + kv::ToUtf8(c.configuration));
        EXPECT_EQ(app->CheckDocumentConflict(c.path, c.configuration), c.conflict);
    }
    EXPECT_NE(app->FindDocByFileName(L"elsewhere/X.KVLPRT"), nullptr);
    EXPECT_NE(app->FindDocByPath(wrapped, L"default"), nullptr);
    EXPECT_EQ(app->FindDocByPath(wrapped, L"Other"), nullptr);
}

TEST_F(OpeningTest, CopiesGoToThePrivateFolderUnderFreeNamesAndOnlyThoseAreDeleted) {
    const fs::path original = WritePart(Folder() / "copies" / "a.b.prt");
    CString first = original.wstring().c_str();
    ASSERT_EQ(app->CopyToTempFolder(first, L"1"), 1);
    EXPECT_EQ(first, GetTempFolder() + L"ab_1.prt");
    CString second = original.wstring().c_str();
    ASSERT_EQ(app->CopyToTempFolder(second, L"1"), 1);
    EXPECT_EQ(second, GetTempFolder() + L"ab_1_1.prt");
    CString missing = (Folder() / "copies" / "absent.prt").wstring().c_str();
    EXPECT_EQ(app->CopyToTempFolder(missing, L"1"), 0);
    EXPECT_EQ(missing, CString((Folder() / "copies" / "absent.prt").wstring().c_str()));

    // A file of the same folder that this process did not copy stays.
    const fs::path foreign = WritePart(fs::path(GetTempFolder().GetString()) / "foreign.prt");
    int errors = 0, status = 0;
    for (const CString& path : {first, CString(foreign.wstring().c_str())}) {
        CKvModelDoc* doc = app->OpenDocument(path, errors, status, L"");
        ASSERT_NE(doc, nullptr);
        doc->SetPathText(original.wstring().c_str());
    }
    EXPECT_EQ(app->CloseTemporaryDocs(), 0);
    EXPECT_EQ(app->GetDocCount(), 0);
    EXPECT_FALSE(fs::exists(first.GetString()));
    EXPECT_TRUE(fs::exists(second.GetString()));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(original));
    fs::remove(second.GetString());
    fs::remove(foreign);
}

TEST_F(OpeningTest, OtherFilesAreImportedWithTheTogglesRestored) {
    const fs::path step = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    if (!fs::exists(step))
        GTEST_SKIP() << "the shipped STEP examples are not at " << step.parent_path();
    host->SetUserPreferenceToggle(97, VARIANT_TRUE);
    host->SetUserPreferenceToggle(111, VARIANT_FALSE);
    int errors = 0, status = 0;
    CKvModelDoc* doc = app->OpenOrImportPart(step.wstring().c_str(), errors, status, L"", false);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(app->GetCurrentDoc(), doc);
    EXPECT_EQ(status, 0);
    LONG type = 0;
    doc->GetModelDoc()->GetType(&type);
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(Toggle(host.Get(), 97));
    EXPECT_FALSE(Toggle(host.Get(), 111));
    EXPECT_EQ(CallLog::Instance().Find("LoadFile").size(), 1u);
    // A tool's plain open imports it too, and a document of no kind is still refused.
    EXPECT_EQ(app->OpenDocument(step.wstring().c_str(), errors, status, L""), nullptr);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(app->OpenDocumentOrImport(step.wstring().c_str(), errors, status, L""), doc);
    EXPECT_EQ(status, 0);
}

TEST(FileSize, KilobytesRoundDownAndSizesBeyondTwoGigabytesStayPositive) {
    struct Case {
        std::uintmax_t bytes;
        long long kb;
    } cases[] = {{1023, 0}, {2048, 2}, {(std::uintmax_t(3) << 30) + 5, 3ll << 20}};
    const fs::path path = Folder() / "size.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        { std::ofstream(path, std::ios::binary); }
        fs::resize_file(path, c.bytes); // sparse: takes no room
        EXPECT_EQ(CKvApp::GetFileSizeKB(path.wstring().c_str()), c.kb);
    }
    fs::remove(path);
    EXPECT_EQ(CKvApp::GetFileSizeKB(path.wstring().c_str()), 0);
}

} // namespace
