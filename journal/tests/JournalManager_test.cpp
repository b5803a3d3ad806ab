// The journal manager and macro file: the shared statements, writing a run into the host's journal
// inside the admin object's skipped block, and replaying that journal in kelvane.
#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/CKvApp.h"
#include "host/app/KelvaneCommand.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "journal/JournalManager.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// A tool application that wraps nothing; it only carries the host for the journal.
class ToolApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
};

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Attach(new kv::host::Application);
        host->AddRef();
        app = new ToolApp;
        // The application gets a plain pointer from `host`, so the host has to be attached before
        // this call.
        app->Init(host.Get());
    }
    // Releases the shared admin object until it reports itself gone, so references left over from
    // one test do not carry into the next. IsValid is asked before each GetAdmin, so GetAdmin runs
    // only while the object exists.
    void TearDown() override {
        app->Terminate();
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
    }

    const std::vector<std::wstring>& Lines() const { return host->MacroJournal().Lines(); }

    kv::ComPtr<kv::host::Application> host;
    ToolApp* app = nullptr;
};

// Checks the global pointers at both ends of a manager's life: null before the inner block, set
// inside it, null again once the block destroys the manager.
TEST_F(JournalTest, TheManagerHoldsTheSharedStatementsWhileItLives) {
    EXPECT_EQ(g_pMacroFile, nullptr);
    {
        JournalManager manager(app);
        ASSERT_TRUE(g_pMacroFile && g_pAppVar && g_pStatusVar && g_pUtilVar && g_pGetAddInCmd);
        EXPECT_EQ(g_pAppVar->GetText(), CString(L"Dim kvApp As Object"));
        EXPECT_EQ(g_pStatusVar->GetText(), CString(L"Dim longstatus As Long"));
        EXPECT_EQ(g_pUtilVar->GetText(), CString(L"Dim kvUtil As Object"));
        EXPECT_EQ(g_pGetAddInCmd->GetText(),
                  CString(L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")"));

        EXPECT_TRUE(g_pMacroFile->Write()) << "an empty file writes nothing and succeeds";
        EXPECT_TRUE(Lines().empty());
        dnMacrokvCommentObject note(L"note", 1);
        // Four adds leave three entries: the null is dropped, while the repeated note is kept and
        // written twice, in the order added.
        g_pMacroFile->AddObject(&note);
        g_pMacroFile->AddObject(nullptr);
        g_pMacroFile->AddObject(g_pGetAddInCmd);
        g_pMacroFile->AddObject(&note);
        EXPECT_EQ(g_pMacroFile->GetCount(), 3);
        EXPECT_TRUE(g_pMacroFile->Write());
        EXPECT_EQ(Lines(),
                  (std::vector<std::wstring>{
                      L"'note", L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")", L"'note"}));
        EXPECT_EQ(g_pMacroFile->GetCount(), 3) << "writing keeps the list";
        g_pMacroFile->RemoveAll();
        EXPECT_EQ(g_pMacroFile->GetCount(), 0);
        EXPECT_EQ(note.GetText(), CString(L"'note")) << "emptying the list deletes no statement";
        // RecordLine writes straight to the host's journal without going through the file's list,
        // and returns 1 on success. The line also serves as a marker for the last check of this
        // test.
        EXPECT_EQ(manager.RecordLine(L"' direct"), 1);
    }
    EXPECT_EQ(g_pMacroFile, nullptr);
    EXPECT_EQ(g_pAppVar, nullptr);
    EXPECT_EQ(g_pStatusVar, nullptr);
    EXPECT_EQ(g_pUtilVar, nullptr);
    EXPECT_EQ(g_pGetAddInCmd, nullptr);

    // A second manager in the same module: each keeps its own statements, and the store shows
    // the newest one alive, whichever goes first.
    for (bool newerFirst : {true, false}) {
        // With newerFirst true, the newer manager goes and the globals fall back to the older one,
        // so g_pMacroFile equals olderFile again. With false, the older one goes and the globals
        // stay on the newer, so the two differ. The second reset leaves no manager, and the
        // pointers must be null.
        auto older = std::make_unique<JournalManager>(app);
        dnMacrokvFile* olderFile = g_pMacroFile;
        auto newer = std::make_unique<JournalManager>(app);
        EXPECT_NE(g_pMacroFile, olderFile);
        (newerFirst ? newer : older).reset();
        ASSERT_NE(g_pGetAddInCmd, nullptr);
        EXPECT_EQ(g_pGetAddInCmd->GetText(),
                  CString(L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")"));
        EXPECT_EQ(g_pMacroFile == olderFile, newerFirst);
        (newerFirst ? older : newer).reset();
        EXPECT_EQ(g_pMacroFile, nullptr);
        EXPECT_EQ(g_pGetAddInCmd, nullptr);
    }

    // A file built with null reports failure once it has an entry to write, and a manager without
    // an application returns 0 instead of 1. The last journal line is still "' direct", which
    // shows that neither text reached the host.
    dnMacrokvFile orphan(nullptr);
    dnMacrokvCommentObject note(L"lost", 1);
    orphan.AddObject(&note);
    EXPECT_FALSE(orphan.Write());
    JournalManager detached(nullptr);
    EXPECT_EQ(detached.RecordLine(L"' nowhere"), 0);
    EXPECT_EQ(Lines().back(), L"' direct");
}

/// A call with arguments as a tool writes them.
class ToolCall : public dnMacrokvCmdObject {
public:
    // `arguments` must arrive complete, with parentheses and any quoting done, because the base
    // class appends it to the method name unchanged.
    ToolCall(dnMacrokvDimObject* result, dnMacrokvDimObject* object, const CString& method,
             const CString& arguments)
        : dnMacrokvCmdObject(result, object), m_method(method), m_arguments(arguments) {}
    CString GetArguments() override { return m_arguments; }
    CString GetMethodName() override { return m_method; }

private:
    CString m_method;
    CString m_arguments;
};

// Writes a part document with one feature and returns its path. The feature name "Boss1" has to
// match the one the recording test selects. TMPDIR must be set in the environment, and a failed
// write is reported as a test failure while the path is still returned.
std::wstring WritePart(const std::string& name) {
    fs::path folder = fs::path(std::getenv("TMPDIR")) / "journal";
    fs::create_directories(folder);
    kv::host::DocumentData data;
    data.kind = kv::host::DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    kv::host::FeatureData feature;
    feature.typeName = L"BaseBody";
    feature.name = L"Boss1";
    data.features.push_back(std::move(feature));
    std::wstring path = (folder / (name + ".kvlprt")).wstring();
    EXPECT_TRUE(kv::host::WriteDocumentFile(path, data, nullptr));
    return path;
}

// The entry point is looked up by name, and a module without it gives E_FAIL instead of a call
// through a null pointer.
HRESULT RegisterModule(HMODULE module) {
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    return registerServer ? registerServer() : E_FAIL;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, not an error.
std::string ReadFile(const fs::path& path) {
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Works in two halves: it records a tool run and compares the journal line by line, then saves
// that journal, plays it back and compares the calls that reach the tool.
TEST_F(JournalTest, AToolRunIsRecordedAfterItsSkippedHostCallsAndReplaysInKelvane) {
    // The quote marks and the line feed exercise both escapes: the quotes are doubled and the line
    // feed becomes Chr(10), and playback must turn them back into this exact text.
    const std::wstring reportName = L"Bracket \"A\"\nrev 2";
    std::wstring part = WritePart("bracket");
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> doc;
    BSTR path = SysAllocString(part.c_str());
    BSTR none = SysAllocString(L"");
    // The document is opened before the skipped block begins, so its line comes first in the
    // journal and is repeated on playback. The strings remain the caller's and are freed after the
    // call.
    host->OpenDocument(path, 1, 0, none, &errors, &warnings, doc.ReleaseAndGetAddressOf());
    SysFreeString(path);
    SysFreeString(none);
    ASSERT_TRUE(doc);

    // The run, as Geometry Analysis drives the recorder.
    JournalManager manager(app);
    dnkvAdminInterface* admin = GetAdmin();
    ASSERT_FALSE(admin->GetToolRunning(-1));
    admin->SetToolRunning(dnGeometryAnalysis);
    // From here until UnSkipPlayBack, the lines the host records for its own calls fall between
    // "#IF 0 THEN" and "#END IF", which playback passes over.
    admin->SkipPlayBack(dnGeometryAnalysis, host.Get());

    // These statements live on the stack and the file's list only points to them, so they must
    // stay in scope until the list has been written and emptied.
    dnMacrokvDimObject toolVar(dnkvMacroObject, L"kvUtilGeometryAnalysis");
    dnMacrokvDimObject valueVar(dnkvMacroDouble, L"dShortEdgeValue");
    dnMacrokvCommentObject banner(L"Geometry Analysis", 0);
    dnMacrokvCmdGetToolInterface getTool(&toolVar, g_pUtilVar, dnGeometryAnalysis);
    dnMacrokvCmdVoid init(g_pStatusVar, &toolVar, L"Init");
    dnMacrokvCommentObject shortEdges(L"ShortEdges", 1);
    // The starting value 0.25 must not show up in the journal, since it is replaced before the
    // list is written.
    dnMacrokvAssignCmdObject<double> assign(&valueVar, 0.25);
    ToolCall setValue(g_pStatusVar, &toolVar, L"SetShortEdgeValue", L"(dShortEdgeValue)");
    dnMacrokvCommentObject saveComment(L"SaveReport", 1);
    ToolCall save(g_pStatusVar, &toolVar, L"SaveReport",
                  CString(L"(") + dnMacrokvQuoteString(reportName.c_str()) + L")");
    dnMacrokvCmdVoid close(g_pStatusVar, &toolVar, L"Close");
    // Drops whatever an earlier run may have left in the shared list, so that only this run is
    // written.
    g_pMacroFile->RemoveAll();
    // Adding only lists the statements. Nothing reaches the journal before Write, which is why
    // these lines follow the skipped block even though they are added before the host calls below.
    for (dnMacrokvObject* statement :
         std::initializer_list<dnMacrokvObject*>{&banner, g_pGetAddInCmd, &getTool, &init})
        g_pMacroFile->AddObject(statement);

    // What the tool does in the host meanwhile is recorded by the host, inside the skipped block.
    VARIANT_BOOL done = 0;
    BSTR feature = SysAllocString(L"Boss1");
    BSTR type = SysAllocString(L"BODYFEATURE");
    doc->SelectByID(feature, type, 0, 0, 0, 0, 0, nullptr, 0, &done);
    doc->Rebuild(0, &done);
    SysFreeString(feature);
    SysFreeString(type);

    // The same banner object is added a second time, so one statement gives both the opening and
    // the closing line of the run.
    for (dnMacrokvObject* statement : std::initializer_list<dnMacrokvObject*>{
             &shortEdges, &assign, &setValue, &saveComment, &save, &close, &banner})
        g_pMacroFile->AddObject(statement);
    assign.SetValue(0.5); // the value as it stands when the run ends is recorded
    // The block has to be closed before Write. Otherwise the tool's own lines would land inside
    // "#IF 0 THEN" and playback would skip them too.
    admin->UnSkipPlayBack(dnGeometryAnalysis, host.Get());
    admin->ReSetToolRunning(dnGeometryAnalysis);
    ASSERT_TRUE(g_pMacroFile->Write());
    g_pMacroFile->RemoveAll();

    const std::wstring quotedPart = L"\"" + part + L"\"";
    // Three parts in order: the open call, the skipped block with the two host calls, and the
    // tool's lines. The assignment shows 0.500000, the late value in %f form, and the report name
    // is split around Chr(10).
    const std::vector<std::wstring> expected = {
        L"Set Part = kvApp.OpenDocumentByPath(" + quotedPart + L", 1, 0, \"\")",
        L"'--------------------Block Recording--------------------",
        L"#IF 0 THEN",
        L"boolstatus = Part.SelectByID(\"Boss1\", \"BODYFEATURE\", 0, 0, 0, False, 0, Nothing, 0)",
        L"boolstatus = Part.Rebuild(False)",
        L"#END IF",
        L"'--------------------UnBlock Recording------------------",
        L"'--------------------Geometry Analysis--------------------",
        L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")",
        L"Set kvUtilGeometryAnalysis = kvUtil.GeometryAnalysis",
        L"longstatus = kvUtilGeometryAnalysis.Init()",
        L"'ShortEdges",
        L"dShortEdgeValue = 0.500000",
        L"longstatus = kvUtilGeometryAnalysis.SetShortEdgeValue(dShortEdgeValue)",
        L"'SaveReport",
        L"longstatus = kvUtilGeometryAnalysis.SaveReport(\"Bracket \"\"A\"\"\" & Chr(10) & \"rev 2\")",
        L"longstatus = kvUtilGeometryAnalysis.Close()",
        L"'--------------------Geometry Analysis--------------------",
    };
    EXPECT_EQ(Lines(), expected);

    // Replayed in kelvane with the suite's object at hand: the tool runs again with the same
    // values, the document opens again, and the host calls the tool made are not repeated.
    fs::path folder = fs::path(std::getenv("TMPDIR"));
    fs::path macro = folder / "run.kvb";
    ASSERT_TRUE(host->MacroJournal().Save(macro.wstring()));
    // Loading the module here gives the test access to the call list that the module exports. The
    // list lives inside the module, so `calls` may be used only until FreeLibrary at the end.
    HMODULE addIn = LoadLibraryW((kv::FromUtf8(KV_JOURNAL_MODULE_DIR) + L"/KvJournalTestAddIn.so").c_str());
    ASSERT_NE(addIn, nullptr);
    // Registration must come before the replay, because kelvane finds the add-in through the
    // registry entries it writes.
    ASSERT_EQ(RegisterModule(addIn), S_OK);
    auto* calls =
        reinterpret_cast<std::vector<std::wstring>* (*)()>(GetProcAddress(addIn, "KvJournalToolCalls"))();
    calls->clear();
    fs::path replayJournal = folder / "replay.kvb";
    std::ostringstream out, error;
    // The replay keeps a journal of its own in a separate file, so host calls made during playback
    // can be told apart from the recorded ones.
    int code = kv::host::RunKelvane({"--journal", replayJournal.string(), "run", macro.string()}, out, error);
    EXPECT_EQ(code, kv::host::exit_code::kOk) << error.str();
    // The tool receives the number as set last and the report name with its plain quotes and line
    // feed, so the escapes were undone exactly once.
    EXPECT_EQ(*calls, (std::vector<std::wstring>{L"Init()", L"SetShortEdgeValue(0.500000)",
                                                 L"SaveReport(" + reportName + L")", L"Close()"}));
    std::string replayed = ReadFile(replayJournal);
    EXPECT_NE(
        replayed.find("Set Part = kvApp.OpenDocumentByPath(" + kv::ToUtf8(quotedPart) + ", 1, 0, \"\")"),
        std::string::npos)
        << replayed;
    // Rebuild was recorded only inside the skipped block, so finding it here would mean that
    // playback had run that block.
    EXPECT_EQ(replayed.find("Rebuild"), std::string::npos) << replayed;
    FreeLibrary(addIn);
}

} // namespace
