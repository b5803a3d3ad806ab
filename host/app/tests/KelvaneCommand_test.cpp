// The kelvane command line: info prints the document and its bodies, failures exit with their
// codes.
#include "host/api/IPropertyManagerPage.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/ui/macro/MacroRunner.h"
#include "host/ui/tests/TestIds.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/RunningObjects.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

// The tests rely on repeated calls giving the same path: WriteExamples fills the folder through
// one call and "bracket.kvlprt" is looked up through another.
fs::path Folder() {
    return kv::testing::TempFolder("kelvane");
}

// Kelvane() fills this by position, so the members have to stay in the order exit code, standard
// output, error output.
struct Outcome {
    int code;
    std::string out;
    std::string error;
};

// Runs the command inside the test process, without a child process. Arguments start at the verb
// or the first option, with no program name in front. Process-wide state, such as the working
// folder or the open-reports switch, is therefore shared with the caller and outlasts the run.
Outcome Kelvane(std::vector<std::string> arguments) {
    std::ostringstream out, error;
    int code = RunKelvane(arguments, out, error);
    return {code, out.str(), error.str()};
}

TEST(Kelvane, InfoPrintsKindConfigurationsFeatureTreeAndProperties) {
    std::wstring message;
    // ASSERT ends the test here, because the expected text below depends on the example files; the
    // message filled in by WriteExamples becomes the failure text.
    ASSERT_TRUE(WriteExamples(Folder().wstring(), &message)) << kv::ToUtf8(message);
    Outcome run = Kelvane({"info", (Folder() / "bracket.kvlprt").string()});
    EXPECT_EQ(run.code, exit_code::kOk) << run.error;
    EXPECT_EQ(run.error, "");
    // The expected text ends right after "solid, ", so the measured figures of the first body and
    // whatever follows them are left out of the comparison. The full path is built from Folder()
    // because it differs between machines.
    const std::string expected = "bracket.kvlprt\n"
                                 "  kind: part\n"
                                 "  path: " +
                                 (Folder() / "bracket.kvlprt").string() +
                                 "\n"
                                 "  configurations:\n"
                                 "    Default (active)\n"
                                 "      Mass = 0.42\n"
                                 "    Light\n"
                                 "      Mass = 0.31\n"
                                 "  features:\n"
                                 "    Front Plane [RefPlane]\n"
                                 "    Top Plane [RefPlane]\n"
                                 "    Right Plane [RefPlane]\n"
                                 "    Origin [OriginProfileFeature]\n"
                                 "    Base-Extrude [Boss]\n"
                                 "      Sketch1 [ProfileFeature]\n"
                                 "    Flange-Extrude [Boss]\n"
                                 "      Sketch2 [ProfileFeature]\n"
                                 "    Mounting Hole [HoleWzd]\n"
                                 "      Sketch3 [ProfileFeature]\n"
                                 "    Hole Pattern [LPattern]\n"
                                 "    Lightening Cut [Cut] (suppressed)\n"
                                 "      Sketch4 [ProfileFeature] (suppressed)\n"
                                 "    Edge Fillet [Fillet]\n"
                                 "  properties:\n"
                                 "    PartNo = BR-100\n"
                                 "    Description = Mounting bracket\n"
                                 "    Material = AISI 1020\n"
                                 "  bodies:\n"
                                 "    Base-Extrude: solid, ";
    // substr cuts the output to the expected length. If the output is shorter, substr returns what
    // there is and the comparison fails with both texts shown, with no exception thrown.
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
}

TEST(Kelvane, InfoListsAnAssemblysComponentsWithTheirFilesAndConfigurations) {
    std::wstring message;
    ASSERT_TRUE(WriteExamples(Folder().wstring(), &message)) << kv::ToUtf8(message);
    Outcome run = Kelvane({"info", (Folder() / "bracket-assembly.kvlasm").string()});
    EXPECT_EQ(run.code, exit_code::kOk) << run.error;
    const std::size_t at = run.out.find("  components:\n");
    // Has to stop the test when the heading is absent: substr on the next line would throw if it
    // were given npos.
    ASSERT_NE(at, std::string::npos) << run.out;
    std::istringstream lines(run.out.substr(at));
    std::string line;
    // Drops the heading itself. It is indented by two spaces, so the loop below would stop on it
    // at once and collect nothing.
    std::getline(lines, line);
    std::vector<std::string> components;
    // rfind with position 0 is a starts-with test. Component lines carry four spaces of indent, so
    // the loop ends at the next two-space heading or at the end of the output.
    while (std::getline(lines, line) && line.rfind("    ", 0) == 0)
        components.push_back(line);
    // Guards the indexing below, which reads components 0 to 2 without a further check.
    ASSERT_EQ(components.size(), 3u) << run.out;
    // Joining the path to ", configuration " ties the two together in one match, while the text
    // before the path and the configuration's name after it stay open. Components 0 and 1 are both
    // expected to use the bracket file.
    const std::string bracket = (Folder() / "bracket.kvlprt").string() + ", configuration ";
    const std::string spacer = (Folder() / "spacer.kvlprt").string() + ", configuration ";
    EXPECT_NE(components[0].find(bracket), std::string::npos) << components[0];
    EXPECT_NE(components[1].find(bracket), std::string::npos) << components[1];
    EXPECT_NE(components[2].find(spacer), std::string::npos) << components[2];
}

TEST(Kelvane, AMemberCalledWronglySaysWhatItTakes) {
    // Each "says" is the text expected straight after the file and line. The newline closing the
    // Frobnicate entry matters: it shows that a name unlike any member gets no "did you mean"
    // suggestion, whereas LoadAdIn does.
    const struct {
        const char* statement;
        const char* says;
    } cases[] = {
        {"x = kvApp.GetCurrentMacroPathFolder(1)",
         "kvApp.GetCurrentMacroPathFolder: GetCurrentMacroPathFolder takes 0 "
         "arguments, 1 given (0x8002000E)"},
        {"x = kvApp.LoadAddIn()", "kvApp.LoadAddIn: LoadAddIn takes 1 argument, 0 given"},
        {"x = kvApp.LoadAdIn(\"AddinHub.dll\")", "unknown member LoadAdIn (did you mean LoadAddIn?)"},
        {"x = kvApp.getcurrentmacropath()",
         "unknown member getcurrentmacropath (did you mean GetCurrentMacroPathFolder?)"},
        {"x = kvApp.Frobnicate()", "unknown member Frobnicate\n"},
        {"Set d = kvApp.OpenDocument(\"a.kvlprt\", \"one\", 1, \"\", e, w)",
         "kvApp.OpenDocument: argument 2 of OpenDocument takes a whole number, \"one\" given (0x80020005)"},
        {"Set d = kvApp.OpenDocument(\"a.kvlprt\", 1, 1, \"\", 0, 0)",
         "kvApp.OpenDocument: argument 5 of OpenDocument takes a variable (the member answers into it), 0 "
         "given"},
    };
    for (const auto& c : cases) {
        const fs::path macro = Folder() / "wrong-call.kvb";
        std::ofstream(macro) << "Dim e As Long, w As Long\n" << c.statement << "\n";
        Outcome run = Kelvane({"run", macro.string()});
        EXPECT_EQ(run.code, exit_code::kMacroFailed) << c.statement;
        // Location and message are searched as one string, for example "wrong-call.kvb:2:
        // kvApp.LoadAddIn: LoadAddIn takes 1 argument, 0 given", so a right message reported for
        // the wrong line fails too.
        EXPECT_NE(run.error.find(std::string("wrong-call.kvb:2: ") + c.says), std::string::npos) << run.error;
    }
}

TEST(Kelvane, ASaveThatCannotWriteSaysWhichFolderIsInTheWay) {
    std::wstring message;
    ASSERT_TRUE(WriteExamples(Folder().wstring(), &message));
    const fs::path part = Folder() / "bracket.kvlprt";
    const fs::path locked = Folder() / "locked";
    fs::create_directories(locked);
    // Read and execute without write: the folder can still be entered and listed, but no file can
    // be created in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Three different obstacles: a parent folder that does not exist, a parent that is a regular
    // file, and a parent without write permission. Each one has its own wording after "cannot
    // write".
    const struct {
        fs::path target;
        std::string says;
        bool asRootToo; ///< root writes a folder whatever its permissions
    } cases[] = {
        {Folder() / "nowhere" / "deeper" / "b.kvlprt",
         "the folder " + (Folder() / "nowhere" / "deeper").string() + " does not exist", true},
        {part / "b.kvlprt", part.string() + " is not a folder", true},
        {locked / "b.kvlprt", "the folder " + locked.string() + " cannot be written", false},
    };
    for (const auto& c : cases) {
        // Leaves out the permission case when the tests run as root, where the save would succeed
        // and the expected failure would not come. The other two cases fail for root as well.
        if (!c.asRootToo && geteuid() == 0)
            continue;
        const fs::path macro = Folder() / "save.kvb";
        std::ofstream(macro) << "Dim e As Long, w As Long\n"
                             << "Set d = kvApp.OpenDocument(\"" << part.string() << "\", 1, 1, \"\", e, w)\n"
                             << "saved = d.SaveAs(\"" << c.target.string() << "\", 0, 1, e, w)\n";
        Outcome run = Kelvane({"run", macro.string()});
        EXPECT_EQ(run.code, exit_code::kMacroFailed) << c.target;
        // For the second case the whole text is "save.kvb:3: d.SaveAs: cannot write", then the
        // target inside bracket.kvlprt, then the path of bracket.kvlprt with "is not a folder
        // (0x80004005)".
        EXPECT_NE(run.error.find("save.kvb:3: d.SaveAs: cannot write " + c.target.string() + ": " + c.says +
                                 " (0x80004005)"),
                  std::string::npos)
            << run.error;
    }
    // Checking the outer folder is enough, since "deeper" could not exist without it.
    EXPECT_FALSE(fs::exists(Folder() / "nowhere")) << "a save makes no folder";
    // Gives the owner full rights again, so that the folder does not stay read-only in the
    // temporary folder after the test.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(Kelvane, AMacroAsksForItsOwnFolderAndTheInstallationFolder) {
    // The space and the accented letter take the path through argument handling, path conversion
    // and printing in a form that plain ASCII names would not exercise.
    const fs::path folder = Folder() / "macro folder é";
    fs::create_directories(folder);
    std::ofstream(folder / "where.kvb") << "Debug.Print kvApp.GetCurrentMacroPathFolder()\n"
                                           "Debug.Print kvApp.GetExecutablePath()\n";
    // Played by a relative path from another working folder.
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process. It is changed just for this run and put
    // back before the expectations, so later tests resolve relative paths as before.
    fs::current_path(Folder());
    Outcome run = Kelvane({"run", "macro folder é/where.kvb"});
    fs::current_path(previous);
    EXPECT_EQ(run.code, exit_code::kOk) << run.error;
    // The macro was named by a relative path, yet the printed folder has to be the resolved one;
    // canonical() also follows symbolic links, which a temporary folder may contain. Each
    // Debug.Print adds one newline.
    EXPECT_EQ(run.out, fs::canonical(folder).string() + "\n" + kv::ToUtf8(kv::InstallationFolder()) + "\n");
}

TEST(Kelvane, ExitCodesSayWhatWentWrong) {
    fs::path broken = Folder() / "broken.kvlprt";
    std::ofstream(broken) << "not a package";
    const fs::path pipe = Folder() / "journal-pipe";
    // mkfifo fails when the name is taken, so a pipe left by an earlier run has to go first.
    // Removing a name that does not exist is no error.
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::path huge = Folder() / "huge.kvb";
    // One byte over the limit, which the expected messages give as 4194304 bytes. An apostrophe
    // starts a comment in a macro, so the content has nothing to fail on but its size. The same
    // file serves for the --ui-script limit below.
    std::ofstream(huge) << std::string(kMaxMacroFileBytes + 1, '\'');
    fs::path fifo = Folder() / "fifo.kvb";
    fs::remove(fifo);
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait forever: a
    // command that opened it that way would hang the test, not fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::wstring message;
    ASSERT_TRUE(WriteExamples(Folder().wstring(), &message));
    // The rows run in order within one process, and the pane control is registered before the row
    // that unregisters it. The file m.kvb is not created here: rows that name it and expect kUsage
    // also show that options are checked before the macro is opened, since an unreadable macro
    // gives kMacroFailed, as the macro.bas row does.
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string says; ///< in the error output ("" for none)
    } cases[] = {
        {{}, exit_code::kUsage, "kelvane: no verb given\nusage:"},
        {{"info"}, exit_code::kUsage, "kelvane: info needs at least one FILE\nusage:"},
        {{"frobnicate"}, exit_code::kUsage, "kelvane: unknown verb \"frobnicate\"\nusage:"},
        {{"--frobnicate", "run", "m.kvb"}, exit_code::kUsage, "kelvane: unknown option --frobnicate\nusage:"},
        {{"run", "--frobnicate", "m.kvb"}, exit_code::kUsage, "unknown option --frobnicate"},
        {{"run", "a.kvb", "b.kvb"}, exit_code::kUsage, "run takes one MACRO"},
        {{"--help"}, exit_code::kOk, ""},
        {{"-h"}, exit_code::kOk, ""},
        {{"-h", "run"}, exit_code::kUsage, "--help takes nothing else"},
        {{"--help", "run"}, exit_code::kUsage, "--help takes nothing else"},
        {{"--journal", "j.kvb", "--version"}, exit_code::kUsage, "--version takes no options"},
        {{"--language", "french", "run", "m.kvb"}, exit_code::kUsage, "unknown language \"french\""},
        {{"run", "macro.bas"}, exit_code::kMacroFailed, "cannot open"},
        {{"run"}, exit_code::kUsage, "run needs a MACRO"},
        {{"--journal"}, exit_code::kUsage, "--journal needs a value"},
        {{"--journal", "j.kvb"}, exit_code::kUsage, "no verb given"},
        {{"--click", "No such command", "info", (Folder() / "bracket.kvlprt").string()},
         exit_code::kCommandFailed,
         "\"No such command\" does not exist"},
        // Missing folders on the way are made; a file where a folder should be cannot be.
        {{"--journal", (Folder() / "bracket.kvlprt" / "j.kvb").string(), "info",
          (Folder() / "bracket.kvlprt").string()},
         exit_code::kJournalFailed,
         "cannot write the journal"},
        // A pipe, a device or a folder in the journal's place is the user's, never replaced.
        {{"--journal", pipe.string(), "info", (Folder() / "bracket.kvlprt").string()},
         exit_code::kJournalFailed,
         "cannot write the journal " + pipe.string() + ": it exists and is not a regular file"},
        {{"--journal", "/dev/null", "info", (Folder() / "bracket.kvlprt").string()},
         exit_code::kJournalFailed,
         "it exists and is not a regular file"},
        {{"--journal", Folder().string(), "info", (Folder() / "bracket.kvlprt").string()},
         exit_code::kJournalFailed,
         "it exists and is not a regular file"},
        {{"--version"}, exit_code::kOk, ""},
        {{"info", broken.string()}, exit_code::kOpenFailed, "damaged or truncated"},
        {{"info", (Folder() / "missing.kvlprt").string()}, exit_code::kOpenFailed, "file not found"},
        {{"info", (Folder() / "bracket.kvlprt").string(), broken.string()},
         exit_code::kOpenFailed,
         "cannot open " + broken.string()},
        {{"--language", "../english", "run", "m.kvb"}, exit_code::kUsage, "plain folder name"},
        {{"--language", "", "run", "m.kvb"}, exit_code::kUsage, "plain folder name"},
        {{"--ui-script", (Folder() / "missing.json").string(), "run", "m.kvb"},
         exit_code::kUsage,
         "missing.json"},
        // Only regular files under their cap are read: a device or a folder never is.
        {{"run", "/dev/zero"}, exit_code::kMacroFailed, "/dev/zero: not a regular file"},
        {{"run", Folder().string()}, exit_code::kMacroFailed, "not a regular file"},
        {{"run", fifo.string()}, exit_code::kMacroFailed, "fifo.kvb: not a regular file"}, // never blocks
        {{"--ui-script", fifo.string(), "run", "m.kvb"}, exit_code::kUsage, "not a regular file"},
        {{"run", huge.string()}, exit_code::kMacroFailed, "larger than 4194304 bytes"},
        {{"--ui-script", "/dev/zero", "run", "m.kvb"}, exit_code::kUsage, "/dev/zero: not a regular file"},
        {{"--ui-script", huge.string(), "run", "m.kvb"}, exit_code::kUsage, "larger than 4194304 bytes"},
        {{"register"}, exit_code::kUsage, "register needs a MODULE"},
        {{"register", (Folder() / "missing.so").string()}, exit_code::kOpenFailed, "cannot load"},
        {{"unregister", KV_TEST_MODULE_DIR "/KvTestAddIn.so"},
         exit_code::kOpenFailed,
         "no DllUnregisterServer"},
        {{"register", KV_TEST_MODULE_DIR "/KvTestPaneControl.so"}, exit_code::kOk, ""},
        {{"unregister", KV_TEST_MODULE_DIR "/KvTestPaneControl.so"}, exit_code::kOk, ""},
    };
    for (const Case& c : cases) {
        Outcome run = Kelvane(c.arguments);
        // Calling front() on an empty vector is undefined, and the first row has no arguments,
        // hence the substitute label.
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments.front());
        EXPECT_EQ(run.code, c.code);
        // An empty "says" is a check of its own: the error output then has to be empty. Rows with
        // a text accept more output around it.
        if (!c.says.empty())
            EXPECT_NE(run.error.find(c.says), std::string::npos) << run.error;
        else
            EXPECT_EQ(run.error, "");
        // No message points at a library file.
        EXPECT_EQ(run.error.find(".dll"), std::string::npos) << run.error;
    }
    // Help is asked for, not a mistake: it goes to standard output.
    for (const char* asked : {"--help", "-h"}) {
        Outcome help = Kelvane({asked});
        // Position 0 makes this a starts-with test: 0 means that the usage line opens the output,
        // and npos would mean that it does not.
        EXPECT_EQ(help.out.rfind("usage: kelvane", 0), 0u) << help.out;
        // What a user cannot find out otherwise: the quiet switch, the UI log and the exit codes.
        for (const char* listed : {"--quiet", "KV_UI_LOG", "\"off\"", "exit codes:",
                                   "5 a --click command failed or a UI-script entry could not be played",
                                   "130 stopped with Ctrl-C"})
            EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
    }
}

TEST(Kelvane, OpenReportsTurnsTheDesktopHandlerOnForTheSession) {
    fs::path macro = Folder() / "print.kvb";
    std::ofstream(macro) << "Debug.Print 1\n";
    // The option is accepted both before and after the verb, and a run without it has to leave the
    // handler off.
    const struct {
        std::vector<std::string> arguments;
        bool open;
    } cases[] = {
        {{"--open-reports", "run", macro.string()}, true},
        {{"run", "--open-reports", macro.string()}, true},
        {{"run", macro.string()}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Starts from the opposite of the expected value, so a run that left the switch alone
        // would fail. In the last row it begins as true and must end as false, which shows that a
        // plain run turns it off and does not merely keep an earlier setting.
        kv::ui::SetOpenShell(!c.open);
        Outcome run = Kelvane(c.arguments);
        EXPECT_EQ(run.code, exit_code::kOk) << run.error;
        EXPECT_EQ(kv::ui::OpenShell(), c.open);
    }
    // The switch is shared by the whole process, so it is set back to off for the tests that
    // follow.
    kv::ui::SetOpenShell(false);
}

TEST(Kelvane, AJournalIsKeptWhenTheMacroNeverStartsAndWrittenWhenItRuns) {
    fs::path journal = Folder() / "kept.kvb";
    fs::path broken = Folder() / "broken.kvb";
    // The string is left unclosed, so the macro is rejected before any statement runs.
    std::ofstream(broken) << "kvApp.Echo(\"open\n";
    fs::path failing = Folder() / "failing.kvb";
    // The first line runs and the second fails on an unknown member, so this macro has started by
    // the time the error comes.
    std::ofstream(failing) << "Debug.Print 1\nkvApp.NoSuchMember\n";
    const std::string old = "' the journal of an earlier session\r\n";
    const struct {
        fs::path macro;
        int code;
        bool kept;
    } cases[] = {
        {Folder() / "no-such-macro.kvb", exit_code::kMacroFailed, true}, // never read
        {broken, exit_code::kMacroFailed, true},                         // never started
        {failing, exit_code::kMacroFailed, false},                       // started, then failed
    };
    for (const auto& c : cases) {
        // Puts the old text back before each case, so that no case sees what the one before it
        // left. Binary mode keeps the "\r\n" as written, which the exact comparison below needs.
        std::ofstream(journal, std::ios::binary | std::ios::trunc) << old;
        Outcome run = Kelvane({"--journal", journal.string(), "run", c.macro.string()});
        EXPECT_EQ(run.code, c.code) << c.macro;
        std::stringstream written;
        written << std::ifstream(journal, std::ios::binary).rdbuf();
        // A kept journal must match byte for byte. For the macro that started, the test looks at
        // just the opening line, which is enough to show that the old text was replaced even
        // though the run failed.
        if (c.kept)
            EXPECT_EQ(written.str(), old) << c.macro;
        else
            EXPECT_EQ(written.str().rfind("Dim kvApp As Object", 0), 0u) << c.macro << ": " << written.str();
    }
}

TEST(Kelvane, InfoOnAShippedStepExamplePrintsItsBodyCountsAndVolume) {
    fs::path step = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    // The STEP examples may not be installed beside the tests; the test then reports itself as
    // skipped and does not fail.
    if (!fs::exists(step))
        GTEST_SKIP() << "the shipped STEP examples are not at " << step.parent_path();
    Outcome run = Kelvane({"info", step.string()});
    EXPECT_EQ(run.code, exit_code::kOk) << run.error;
    EXPECT_EQ(run.error, "");
    EXPECT_NE(run.out.find("  kind: part\n"), std::string::npos) << run.out;
    // Exact counts and a rounded volume pin down the import: 0.003063601 m^3 is 3,063,601 mm^3, so
    // a mistake between millimetres and metres would show at once as a factor of a thousand
    // million.
    const std::string bodies = "  bodies:\n"
                               "    Imported1: solid, 23 faces, 56 edges, volume 0.003063601 m^3\n";
    EXPECT_NE(run.out.find(bodies), std::string::npos) << run.out;
}

TEST(Kelvane, InfoOnAMalformedStepFileFailsWithTheReason) {
    fs::path step = Folder() / "garbled.step";
    // The first line is the proper opening keyword of a STEP file, so recognising the format is
    // not enough: the failure has to come from the content that follows.
    std::ofstream(step) << "ISO-10303-21;\nHEADER;\nthis is no exchange structure\nENDSEC;\n";
    Outcome run = Kelvane({"info", step.string()});
    EXPECT_EQ(run.code, exit_code::kOpenFailed);
    // A file that cannot be opened leaves standard output empty, without even the file name that
    // heads a successful listing.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.error.find("cannot open " + step.string()), std::string::npos) << run.error;
    EXPECT_NE(run.error.find("not a readable STEP file"), std::string::npos) << run.error;
    EXPECT_NE(run.error.find("(error 0x1)"), std::string::npos) << run.error;
}

TEST(Kelvane, PublishedApplicationIsFoundByItsProgId) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    // The returned registration value is what RevokeActiveObject needs at the end to take the
    // object out of the running object table.
    DWORD registration = PublishApplication(application.Get());
    CLSID clsid{};
    // Follows the way an outside client would go: from the ProgID to the class id, from there to
    // the running object, and then to the interface.
    ASSERT_EQ(CLSIDFromProgID(L"Kelvane.Application", &clsid), S_OK);
    kv::ComPtr<IUnknown> running;
    ASSERT_EQ(GetActiveObject(clsid, nullptr, running.ReleaseAndGetAddressOf()), S_OK);
    kv::ComPtr<IKelvane> found;
    // GetActiveObject hands out a plain IUnknown, so the application's own interface has to be
    // asked for separately.
    ASSERT_EQ(running->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(found.ReleaseAndGetAddressOf())),
              S_OK);
    // Comparing addresses works because publisher and client are in the same process, with no
    // proxy between them. The cast selects the IKelvane base, whose address may differ from that
    // of the whole object.
    EXPECT_EQ(found.Get(), static_cast<IKelvane*>(application.Get()));
    // Without this the table would go on offering the object to later tests that look up the same
    // ProgID.
    EXPECT_EQ(RevokeActiveObject(registration, nullptr), S_OK);
}

} // namespace

namespace {

// Loads the module just long enough to call its DllRegisterServer. A module that cannot be loaded
// and one that lacks the export both give E_FAIL; otherwise the module's own result comes back.
HRESULT RegisterModule(const std::string& path) {
    HMODULE module = LoadLibraryW(kv::FromUtf8(path).c_str());
    if (!module)
        return E_FAIL;
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    HRESULT hr = registerServer ? registerServer() : E_FAIL;
    // Released after the call, because the function pointer is no longer valid once the module is
    // unloaded. The result is already held in hr.
    FreeLibrary(module);
    return hr;
}

/// A session with the test add-in and its control registered; the add-in's state starts fresh.
class KelvaneAddIn : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, which is
    // why TearDown checks the handle before freeing it.
    void SetUp() override {
        const std::string modules = KV_TEST_MODULE_DIR;
        ASSERT_EQ(S_OK, RegisterModule(modules + "/KvTestPaneControl.so"));
        ASSERT_EQ(S_OK, RegisterModule(modules + "/KvTestAddIn.so"));
        // Our own reference keeps the add-in's state readable after kelvane unloads it.
        addIn_ = LoadLibraryW(kv::FromUtf8(modules + "/KvTestAddIn.so").c_str());
        ASSERT_NE(nullptr, addIn_);
        // The export returns a pointer to the state inside the loaded module. Kelvane loads the
        // same module in this process, so both sides see the same counters. Resetting them matters
        // because the module may still hold values from an earlier test.
        state = reinterpret_cast<TestAddInState* (*)()>(GetProcAddress(addIn_, "KvTestAddInState"))();
        *state = TestAddInState{};
    }
    void TearDown() override {
        if (addIn_)
            FreeLibrary(addIn_);
    }

    // Points into the add-in module and is not owned here; it is valid while addIn_ holds the
    // module, so from SetUp to TearDown.
    TestAddInState* state = nullptr;

private:
    HMODULE addIn_ = nullptr;
};

TEST_F(KelvaneAddIn, StartsTheRegisteredAddInRunsItsCommandsAndShutsItDownAtExit) {
    fs::path macro = Folder() / "empty.kvb";
    std::ofstream(macro) << "' nothing to do\n";
    fs::path journal = Folder() / "session.kvb";
    // The macro does nothing, so whatever the add-in records comes from its start, the two clicked
    // commands and the exit.
    Outcome run = Kelvane({"--journal", journal.string(), "--click", "Run test", "--click", "Open pane",
                           "run", macro.string()});
    EXPECT_EQ(exit_code::kOk, run.code) << run.error;
    EXPECT_EQ("", run.error);
    EXPECT_EQ(1, state->starts);
    EXPECT_TRUE(state->sawApplication);
    EXPECT_EQ(1, state->commandRuns);
    EXPECT_EQ(42, state->controlPing);
    // Read after Kelvane() has returned, so the shutdown is already complete: one exit for the one
    // start, and no callback still held.
    EXPECT_EQ(1, state->exits);
    EXPECT_EQ(0, state->liveCallbacks);
    std::stringstream written;
    written << std::ifstream(journal, std::ios::binary).rdbuf();
    // Compares the entire journal, "\r\n" line ends included. Between the assignment and End Sub
    // there is a single line, from "Run test"; neither the "Open pane" click nor the macro's
    // comment leaves one.
    EXPECT_EQ("Dim kvApp As Object\r\nSub main()\r\nSet kvApp = Application.Kelvane\r\n' Run test ran\r\nEnd "
              "Sub\r\n",
              written.str());
}

TEST_F(KelvaneAddIn, PagesAMacroOpensPlayWhenTheirStatementReturnsOrElseBeforeTheExit) {
    // Each page is typed into and closed (OK, then cancel) before the next line reads it: the
    // script's entries go to the pages in the order they open.
    fs::path script = Folder() / "pages.json";
    // Both entries have the same caption, so their order alone decides which page gets which. The
    // first page gets "first" and Return, the second gets "second" and Escape.
    std::ofstream(script) << R"([{"kind": "dialog", "caption": "Test page",
                                   "actions": [["set", 10, "first"], ["key", "VK_RETURN"]]},
                                  {"kind": "dialog", "caption": "Test page",
                                   "actions": [["set", 10, "second"], ["key", "VK_ESCAPE"]]}])";
    fs::path macro = Folder() / "pages.kvb";
    std::ofstream(macro) << "Set tester = kvApp.GetAddInObject(\"KvTest.AddInApp\")\n"
                            "tester.OpenPage\n"
                            "Debug.Print tester.PageResult\n"
                            "tester.OpenPage\n"
                            "Debug.Print tester.PageResult\n";
    Outcome run = Kelvane({"--ui-script", script.string(), "run", macro.string()});
    EXPECT_EQ(exit_code::kOk, run.code) << run.error;
    // The number tells how the page was closed, 1 after Return and 2 after Escape, and the text is
    // what was typed; it is reported even for the cancelled page. Reading PageResult on the very
    // next line works because the page has been played by then.
    EXPECT_EQ("1 first\n2 second\n", run.out);
    EXPECT_EQ(2, state->pagesOpened);
    EXPECT_EQ(2, state->pagesClosed);
    EXPECT_EQ(1, state->exits);

    // A statement that fails after it opened a page leaves the page open: the user still gets it
    // before the exit would close it (reason 5).
    std::ofstream(macro) << "Set tester = kvApp.GetAddInObject(\"KvTest.AddInApp\")\n"
                            "Debug.Print tester.OpenPage, tester.NoSuchMember\n";
    // Replaces the two-entry script with a single one. In the new macro the first printed
    // expression opens the page and the second fails on an unknown member, so the page is still
    // open when the statement breaks off.
    std::ofstream(script)
        << R"([{"kind": "dialog", "caption": "Test page", "actions": [["key", "VK_ESCAPE"]]}])";
    *state = TestAddInState{};
    // The script option comes after the verb and the macro this time, and is accepted there too.
    // The state was reset just before, otherwise the two pages closed in the first run would be
    // counted again.
    run = Kelvane({"run", macro.string(), "--ui-script", script.string()});
    EXPECT_EQ(exit_code::kMacroFailed, run.code) << run.error;
    EXPECT_EQ(1, state->pagesClosed);
    // The cancel reason shows that the script's Escape closed the page; a page closed by the exit
    // itself would report the other reason.
    EXPECT_EQ(page_close::kCancel, state->pageCloseReason);
}

} // namespace
