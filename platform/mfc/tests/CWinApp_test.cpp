/*
 * Tests the application layer: module states, running an application with or without a UI script,
 * message boxes, resource texts, the profile store, counters, extension modules and exceptions.
 * Most tests create their own ModuleState and attach an application to it, then make it current
 * with AFX_MANAGE_STATE; the global Afx functions answer from whichever state is current. Message
 * boxes go to the UI driver, which takes its answers from a script or falls back to a default.
 * Driver, message queue and registry outlive a single test, so tests that change them reset or
 * clean up what they touched.
 */
#include "platform/mfc/CWinApp.h"

#include "platform/mfc/Afx.h"

#include "platform/base/Utf.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/Exceptions.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>

namespace {

/// An application object of a module other than the test program.
class CModuleApp : public CWinApp {
public:
    CModuleApp(LPCWSTR name, kv::ModuleState* state) : CWinApp(name, state) {}
};

// A managed state lasts until its block ends, when the state before it becomes current again.
TEST(ModuleStateTest, ManagedStatesNestAndUnwind) {
    kv::ModuleState outer, inner;
    kv::ModuleState* program = AfxGetModuleState();
    {
        AFX_MANAGE_STATE(&outer);
        EXPECT_EQ(AfxGetModuleState(), &outer);
        {
            AFX_MANAGE_STATE(&inner);
            // Making `outer` current a second time shows that scopes stack up: leaving the block
            // undoes two of them and lands on the first.
            AFX_MANAGE_STATE(&outer);
            EXPECT_EQ(AfxGetModuleState(), &outer);
        }
        EXPECT_EQ(AfxGetModuleState(), &outer);
    }
    EXPECT_EQ(AfxGetModuleState(), program);
    EXPECT_EQ(AfxGetStaticModuleState(), KvThisModuleState());
}

TEST(ModuleStateTest, EachModuleFindsItsOwnApplication) {
    kv::ModuleState library;
    // An arbitrary handle that is only compared, to show that the application takes its instance
    // from the module state.
    library.module = reinterpret_cast<HMODULE>(0x10);
    {
        CModuleApp app(L"Library Tool", &library);
        EXPECT_EQ(library.app, &app);
        // Outside the managed scope the same question goes to another state, so the library's
        // application must not appear.
        EXPECT_NE(AfxGetApp(), &app);
        AFX_MANAGE_STATE(&library);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_STREQ(AfxGetAppName(), L"Library Tool");
        EXPECT_EQ(AfxGetInstanceHandle(), library.module);
        EXPECT_EQ(app.m_hInstance, library.module);
    }
    // The application has left its block by now, and its destructor must have withdrawn it from
    // the state.
    EXPECT_EQ(library.app, nullptr);
}

// An application built without a state belongs to the program's module, so it is found with no
// scope in force.
TEST(ModuleStateTest, ProgramApplicationIsFoundOutsideAnyScope) {
    CWinApp app(L"Program Tool");
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetAppModuleState(), KvThisModuleState());

    // A library without a main window of its own sees the program's.
    CWnd frameWindow;
    CWnd* frame = &frameWindow;
    app.m_pMainWnd = frame;
    kv::ModuleState library;
    // This application never gets an m_pMainWnd, so AfxGetMainWnd has to fall back to the
    // program's window.
    CModuleApp libraryApp(L"Library Tool", &library);
    AFX_MANAGE_STATE(&library);
    EXPECT_EQ(AfxGetMainWnd(), frame);
}

/// Records what the runner called, under which module state.
class CRecordingApp : public CWinApp {
public:
    CRecordingApp(kv::ModuleState* state, BOOL starts) : CWinApp(L"Runner", state), starts_(starts) {}
    // Posts the quit message before any pumping starts, so a run that gets as far as the message
    // loop ends at once.
    BOOL InitInstance() override {
        initState = AfxGetModuleState();
        PostQuitMessage(0);
        return starts_;
    }
    // The value becomes the result of RunApp: 0 after a normal start, 3 when InitInstance returned
    // FALSE.
    int ExitInstance() override {
        ++exits;
        return starts_ ? 0 : 3;
    }
    kv::ModuleState* initState = nullptr;
    int exits = 0;

private:
    BOOL starts_;
};

TEST(RunAppTest, StartsPumpsAndEndsUnderTheApplicationsState) {
    kv::ModuleState library;
    CRecordingApp app(&library, TRUE);
    EXPECT_EQ(kv::RunApp(app), 0);
    EXPECT_EQ(app.initState, &library);
    EXPECT_EQ(app.exits, 1);
    // The loop must have consumed the quit message that InitInstance posted.
    EXPECT_EQ(kv::wnd::QueuedCount(), 0u);

    CRecordingApp failing(&library, FALSE);
    EXPECT_EQ(kv::RunApp(failing), 3);
    EXPECT_EQ(failing.exits, 1);
    // InitInstance posts a quit message in the failing run too; the queue is emptied so that
    // nothing reaches a later test.
    kv::wnd::ResetQueueForTests();
}

/// A program that asks one question and keeps its command line.
class CAskingApp : public CWinApp {
public:
    explicit CAskingApp(kv::ModuleState* state) : CWinApp(L"Asking", state) {}
    // Copies the command line, because RunProgram clears the pointer before it returns. Returning
    // FALSE ends the program right after the question, without a message loop.
    BOOL InitInstance() override {
        commandLine = m_lpCmdLine ? m_lpCmdLine : L"(none)";
        answer = MessageBoxW(nullptr, L"Go on?", L"Asking", MB_YESNO);
        return FALSE;
    }
    std::wstring commandLine;
    int answer = 0;
};

// Each case gives the arguments, the exit code, and what the application saw. Code 2 means the
// command line was refused before the application started, so its command line stays empty and its
// answer 0.
TEST(RunProgramTest, JoinsTheWordsIntoTheCommandLineAndAnswersFromTheScript) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kv-run-program";
    std::filesystem::create_directories(folder);
    const std::string script = (folder / "script.json").string();
    std::ofstream(script) << R"([{"kind":"msgbox","text":"Go on?","answer":"IDNO"}])";
    struct Case {
        std::vector<std::string> arguments;
        int result;
        std::wstring commandLine;
        int answer;
    };
    // Without a script the Yes/No question gets its first button, IDYES; with the script the same
    // question gets IDNO. In the third case --ui-script is the last word and has no file after it.
    const Case cases[] = {
        {{"two", "words"}, 0, L"two words", IDYES},
        {{"--ui-script", script, "english"}, 0, L"english", IDNO},
        {{"english", "--ui-script"}, 2, L"", 0},
        {{"--frobnicate"}, 2, L"", 0},
        {{"--ui-script", (folder / "missing.json").string()}, 2, L"", 0},
    };
    kv::ModuleState library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Clears what the previous case left in the driver, so that each case starts alike.
        kv::ui::ResetForTests();
        std::vector<std::string> words{"program"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        // The pointers lead into the strings of `words`, so that vector must be complete before
        // they are taken; growing it later could move the strings.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        CAskingApp app(&library);
        EXPECT_EQ(kv::RunProgram(app, static_cast<int>(argv.size()), argv.data()), c.result);
        EXPECT_EQ(app.commandLine, c.commandLine);
        EXPECT_EQ(app.answer, c.answer);
        EXPECT_EQ(app.m_lpCmdLine, nullptr);
    }
    // A script entry the run never used fails the run.
    std::ofstream(script) << R"([{"kind":"msgbox","text":"Something else?","answer":"IDNO"}])";
    std::vector<std::string> words{"program", "--ui-script", script};
    std::vector<char*> argv{words[0].data(), words[1].data(), words[2].data()};
    // The script expects another question than the one asked, so the run ends with 1.
    CAskingApp app(&library);
    EXPECT_EQ(kv::RunProgram(app, 3, argv.data()), 1);
    kv::ui::ResetForTests();
    kv::wnd::ResetQueueForTests();
    std::filesystem::remove_all(folder);
}

// No caption is passed to AfxMessageBox, so the name of the current module's application has to
// supply it.
TEST(AfxMessageBoxTest, AsksTheDriverWithTheModulesApplicationNameAsCaption) {
    kv::ModuleState library;
    CModuleApp app(L"KELVANE", &library);
    kv::ui::ScopedScript script;
    script.strict();
    // The star matches the rest of the text, so "Range not set yet" fits this entry.
    script.msgbox().caption(L"KELVANE").text(L"Range not set*").answer(IDNO);
    AFX_MANAGE_STATE(&library);
    EXPECT_EQ(AfxMessageBox(L"Range not set yet", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
}

// Runs without a script, so the driver has to choose: for OK/Cancel that is IDOK.
TEST(AfxMessageBoxTest, DefaultAnswerIsTheFirstButton) {
    kv::ModuleState library;
    CModuleApp app(L"Reporter", &library);
    AFX_MANAGE_STATE(&library);
    EXPECT_EQ(AfxMessageBox(L"Saved.", MB_OKCANCEL), IDOK);
    bool logged = false;
    // Other tests may have logged lines too, so the log is searched for one line that holds both
    // caption and text.
    for (const std::wstring& line : kv::ui::Log())
        logged = logged || (std::wcsstr(line.c_str(), L"[Reporter]") && std::wcsstr(line.c_str(), L"Saved."));
    EXPECT_TRUE(logged);
}

/// A resource module with message texts, made in the test's temp folder and current for the
/// test through a library's module state.
class ResourceTexts : public testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path folder =
            fs::path(std::getenv("TMPDIR")) / "resource-texts" / "lang" / "english" / "MfcTexts";
        fs::create_directories(folder);
        std::ofstream(folder / "resources.json")
            << R"({"strings": {"103": "Cannot open %1 in %2.", "104": "Really delete?"}})";
        // No file exists at the .dll path handed to the loader. The texts are found in the folder
        // of the same name beside it, which was written just above.
        resources_ = LoadLibraryW(kv::FromUtf8((folder.parent_path() / "MfcTexts.dll").string()).c_str());
        // While library_ is current, string lookups go to this handle.
        library_.resourceHandle = resources_;
    }
    void TearDown() override {
        // Loading can fail, and the test's first assertion then stops it, but TearDown still runs;
        // hence the check.
        if (resources_)
            FreeLibrary(resources_);
    }

    kv::ModuleState library_;
    HMODULE resources_ = nullptr;
};

TEST_F(ResourceTexts, MessagesAndInsertsComeFromTheModulesResources) {
    ASSERT_NE(resources_, nullptr);
    CModuleApp app(L"Compare", &library_);
    AFX_MANAGE_STATE(&library_);

    CString text;
    AfxFormatString2(text, 103, L"part.kvlprt", L"/data");
    EXPECT_STREQ(text.GetString(), L"Cannot open part.kvlprt in /data.");
    // With only one insert given, %1 is replaced and %2 stays in the text as it is.
    AfxFormatString1(text, 103, L"part.kvlprt");
    EXPECT_STREQ(text.GetString(), L"Cannot open part.kvlprt in %2.");

    kv::ui::ScopedScript script;
    script.msgbox().caption(L"Compare").text(L"Really delete?").answer(IDYES);
    // The overload with a number loads string 104 first, so the script sees the text and not the
    // id.
    EXPECT_EQ(AfxMessageBox(104, MB_YESNO), IDYES);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());

    try {
        // Code 7 is carried through unchanged, while 104 is turned into its text before the
        // exception is thrown.
        AfxThrowOleDispatchException(7, 104);
    } catch (COleDispatchException* error) {
        EXPECT_EQ(error->m_wCode, 7);
        EXPECT_STREQ(error->m_strDescription.GetString(), L"Really delete?");
        error->Delete();
    }
}

// Follows one section from first write to removal; the steps depend on each other, since values
// written early are read or deleted later.
TEST(ProfileTest, ValuesLiveUnderTheApplicationsKey) {
    kv::ModuleState library;
    CModuleApp app(L"ShapeAudit", &library);
    // Nothing is stored yet, so the default of 7 comes back.
    EXPECT_EQ(app.GetProfileInt(L"Settings", L"Tolerance", 7), 7u);
    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"Tolerance", -1));
    // The getter returns an unsigned number; casting back to int recovers the stored -1.
    EXPECT_EQ(static_cast<int>(app.GetProfileInt(L"Settings", L"Tolerance", 7)), -1);
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Folder", L"/tmp/out"));
    EXPECT_STREQ(app.GetProfileString(L"Settings", L"Folder").GetString(), L"/tmp/out");
    // Tolerance was stored as a number, so reading it as text yields the default instead of a
    // converted value.
    EXPECT_STREQ(app.GetProfileString(L"Settings", L"Tolerance", L"none").GetString(), L"none") << "not text";

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kelvane\\ShapeAudit\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    BYTE data[3] = {1, 0, 255};
    ASSERT_TRUE(app.WriteProfileBinary(L"Settings", L"Blob", data, 3));
    LPBYTE read = nullptr;
    UINT bytes = 0;
    // The method allocates the buffer and the caller frees it with delete[].
    ASSERT_TRUE(app.GetProfileBinary(L"Settings", L"Blob", &read, &bytes));
    ASSERT_EQ(bytes, 3u);
    EXPECT_EQ(read[2], 255);
    delete[] read;

    // A null value deletes the entry, after which reads return the default again.
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Folder", nullptr));
    EXPECT_STREQ(app.GetProfileString(L"Settings", L"Folder", L"gone").GetString(), L"gone");
    app.WriteProfileString(L"Settings", L"Tolerance", nullptr);
    app.WriteProfileString(L"Settings", L"Blob", nullptr);
    // A null entry name removes the whole section, so opening its registry key must fail
    // afterwards.
    ASSERT_TRUE(app.WriteProfileString(L"Settings", nullptr, nullptr));
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kelvane\\ShapeAudit\\Settings", 0, KEY_READ, &key),
              ERROR_SUCCESS);
}

TEST(CountersTest, OleLocksAndWaitCursorBalance) {
    kv::ModuleState library;
    AFX_MANAGE_STATE(&library);
    EXPECT_TRUE(AfxOleCanExitApp());
    AfxOleLockApp();
    AfxOleLockApp();
    AfxOleUnlockApp();
    // Two locks and one unlock leave one lock, which is enough to keep both the program and the
    // DLL in place.
    EXPECT_FALSE(AfxOleCanExitApp());
    EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
    AfxOleUnlockApp();
    AfxOleUnlockApp(); // an extra unlock does not go below zero
    EXPECT_TRUE(AfxOleCanExitApp());
    EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);

    // The depth is compared with its starting value, so the test does not depend on it being zero.
    int before = kv::WaitCursorDepth();
    {
        CWaitCursor wait;
        CCmdTarget target;
        target.BeginWaitCursor();
        // The CWaitCursor object and BeginWaitCursor add one each. EndWaitCursor takes back one,
        // and the object's destructor the other.
        EXPECT_EQ(kv::WaitCursorDepth(), before + 2);
        target.EndWaitCursor();
    }
    EXPECT_EQ(kv::WaitCursorDepth(), before);
}

// Raised and lowered by CCountedLibrary's constructor and destructor, so a test can see deletions
// it did not make itself.
int g_librariesAlive = 0;

class CCountedLibrary : public CDynLinkLibrary {
public:
    explicit CCountedLibrary(AFX_EXTENSION_MODULE& state) : CDynLinkLibrary(state) { ++g_librariesAlive; }
    ~CCountedLibrary() override { --g_librariesAlive; }
};

// Two modules are set up so that ending the first can be seen to leave the library of the second
// alive.
TEST(ExtensionModuleTest, EndingTheModuleDeletesItsLibraries) {
    AFX_EXTENSION_MODULE first;
    AFX_EXTENSION_MODULE second;
    // A null module handle is refused, and the same state can still be initialized afterwards.
    EXPECT_FALSE(AfxInitExtensionModule(first, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(first, reinterpret_cast<HMODULE>(0x51)));
    ASSERT_TRUE(AfxInitExtensionModule(second, reinterpret_cast<HMODULE>(0x52)));
    // The pointer is deliberately not kept: the constructor attaches the library to its module,
    // and AfxTermExtensionModule deletes it.
    new CCountedLibrary(first);
    new CCountedLibrary(second);
    EXPECT_EQ(g_librariesAlive, 2);
    AfxTermExtensionModule(first);
    EXPECT_EQ(g_librariesAlive, 1);
    EXPECT_FALSE(first.bInitialized);
    AfxTermExtensionModule(second);
    EXPECT_EQ(g_librariesAlive, 0);
}

// Each block catches by the base pointer, as general handlers do, and deletes the exception once
// its contents are checked.
TEST(ExceptionsTest, CarryTheirCauseAndMessage) {
    try {
        AfxThrowFileException(CFileException::fileNotFound, 2, L"/data/part.kvlprt");
    } catch (CException* error) {
        // Cause and system error code exist only in CFileException, so the base pointer has to be
        // cast down first.
        auto* file = DYNAMIC_DOWNCAST(CFileException, error);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(file->m_lOsError, 2);
        wchar_t text[80];
        EXPECT_TRUE(error->GetErrorMessage(text, 80));
        EXPECT_STREQ(text, L"/data/part.kvlprt was not found.");
        // Five places hold four characters and the terminator, so the path is cut to "/dat".
        wchar_t small[5];
        error->GetErrorMessage(small, 5);
        EXPECT_STREQ(small, L"/dat");
        error->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CException* error) {
        EXPECT_EQ(COleException::Process(error), E_OUTOFMEMORY);
        error->Delete();
    }
    try {
        AfxThrowOleException(E_FAIL);
    } catch (CException* error) {
        // An OLE exception gives back the code it was thrown with, while the memory exception
        // above is mapped to a fixed one.
        EXPECT_EQ(COleException::Process(error), E_FAIL);
        wchar_t text[40];
        EXPECT_TRUE(error->GetErrorMessage(text, 40));
        EXPECT_STREQ(text, L"OLE error 0x80004005.");
        error->Delete();
    }
}

} // namespace
