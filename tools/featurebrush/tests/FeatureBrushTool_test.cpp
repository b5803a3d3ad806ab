// The tool in a test host: the control's start and end, the host selection feeding the paint set,
// the paint of a filleted block under a strict UI script with its journal lines replayed by
// kelvane, the automation codes, the settings key, the dialog and the suite's own script road.
#include "adminlink/dnkvAdminInterface.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"
#include "framework/app/dnContextHelp.h"
#include "framework/controls/CProgressWnd.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IKelvane.h"
#include "host/app/KelvaneCommand.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"
#include "tools/featurebrush/dnfptApp.h"
#include "tools/featurebrush/dnfptMainDlg.h"
#include "tools/featurebrush/dnfptSet.h"
#include "tools/featurebrush/dnfptSettings.h"
#include "tools/featurebrush/dnfptkvCmdFeaturePaint.h"
#include "tools/featurebrush/dnfptkvInterface.h"
#include "tools/featurebrush/dnfptkvMsgMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using namespace kv::host::builder;
using kv::testing::Text;

/// A 100 × 60 × 20 mm block with fillets of 3, 5 and 8 mm on three of its vertical edges.
DocumentData FilletedBlock() {
    // Lengths are in metres, so 0.1 by 0.06 by 0.02 is the whole block. Each fillet finds its edge
    // by a point halfway up a corner, z = 0.01 of 0.02. The corner at (0, 0.06) stays sharp. The
    // volume checks below depend on these radii and this height.
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.02);
    part.Fillet(L"Fillet3", {EdgeAt(0, 0, 0.01)}, 0.003);
    part.Fillet(L"Fillet5", {EdgeAt(0.1, 0, 0.01)}, 0.005);
    part.Fillet(L"Fillet8", {EdgeAt(0.1, 0.06, 0.01)}, 0.008);
    return part.Document();
}

// Gives a test its own host, admin object, parent pane and empty folder, but starts no tool.
// Connect() creates the control and hands it the host, and the test calls Init() itself, so it can
// pick features before the dialog exists.
class FeatureBrushTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops UI requests and errors left by an earlier test, because tests read these shared
        // lists as their own.
        kv::ui::ResetForTests();
        // The folder carries the running test's name, so the documents and macros of different
        // tests do not mix.
        folder_ =
            fs::path(std::getenv("TMPDIR")) /
            ("featurebrush-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run of the same test left, such as a painted document that could
        // pass for a new result.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The tool finds its language library in the installation folder: the loader's folder.
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        // Settings outlive a process, so the tool's key goes before each test and no stored option
        // decides the outcome.
        RegDeleteTreeW(HKEY_CURRENT_USER,
                       (std::wstring(kSettingsBasePath) + L"\\" + kFptSettingsName).c_str());
        host_.Attach(new Application);
        dnkvAdminInterface::Create();
        pane_.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 700, nullptr, nullptr);
    }
    // Takes things down from the user to the used: the control, then the tool application, the
    // admin object, the pane and last the module record. Releasing the control may already end the
    // application, so the pointer is looked at only afterwards.
    void TearDown() override {
        control_.reset();
        // Still set when something other than the control keeps the application, or when a test
        // stopped early. The global is cleared before the notification, so nothing called from
        // there finds an application that is going away.
        if (dnfptKvApp* app = g_pFPTApp) {
            g_pFPTApp = nullptr;
            app->OnAppDestroyNotify();
        }
        // Several holders may have taken the admin object, so it is released until it reports
        // itself gone. One release could leave it alive for the next test.
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        if (pane_.GetSafeHwnd())
            pane_.DestroyWindow();
        // Null after the help test, which frees the record itself and clears the member to prevent
        // a second free here.
        FreeLibrary(loader_);
    }

    /// A control in the pane, connected to the host.
    CFeatureBrushCtlCtrl* Connect() {
        // Replaces any control from an earlier call. Init() is left to the caller, because a
        // feature picked between the two steps becomes the source.
        control_.reset(new CFeatureBrushCtlCtrl);
        control_->CreateControlWindow(pane_.m_hWnd, CRect(0, 0, 380, 680));
        EXPECT_EQ(control_->ConnectToDadiVuvid(static_cast<IDispatch*>(host_.Get())), VARIANT_TRUE);
        return control_.get();
    }
    // Writes the data to the test folder and opens that file in the host. Every call rewrites the
    // file, so reusing a name starts again from the given data. An empty pointer means the write
    // or the open failed, and callers check for it.
    kv::ComPtr<IModelDoc2> Open(const DocumentData& data, const std::string& name) {
        const fs::path path = folder_ / name;
        if (!WriteDocumentFile(path.wstring(), data, nullptr))
            return {};
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        return doc;
    }
    // Selects a feature as a user would, which in turn feeds the running tool. Without append the
    // pick replaces the host's selection; with it the flag is -1, the COM value for true. The
    // result is the host's own answer.
    static bool Pick(IModelDoc2* doc, const wchar_t* name, bool append) {
        VARIANT_BOOL selected = 0;
        doc->SelectByName(Text(name), Text(L"BODYFEATURE"), 0, 0, 0, append ? -1 : 0, &selected);
        return selected != 0;
    }
    // Null without an application and also after the tool has ended, when the application may live
    // on without a paint set. Fetch it again after anything that can end the tool.
    static dnfptKvSet* Set() { return g_pFPTApp ? g_pFPTApp->paintSet : nullptr; }
    // Accepts a null painter or one without a feature and gives an empty name, so a missing entry
    // shows as a failed comparison and not as a crash.
    static CString Name(modfptFeature* painter) {
        return painter && painter->feature ? painter->feature->GetName() : CString();
    }
    // The journal grows through the whole test. Checks note its size before a paint and read only
    // the lines after that.
    const std::vector<std::wstring>& JournalLines() const { return host_->MacroJournal().Lines(); }

    fs::path folder_;
    // Declared before the pane and the control, so it is destroyed after them.
    kv::ComPtr<Application> host_;
    CWnd pane_;
    dnCmdTargetPtr<CFeatureBrushCtlCtrl> control_;
    HMODULE loader_ = nullptr;
};

// The event interface of the control. The recording sink and the connection calls must use the
// same identifier, or the sink is never connected.
constexpr IID kControlEvents = {0xFDA7D1E4, 0x4BB7, 0x4464, {0xB5, 0x18, 0x60, 0xC6, 0x66, 0x44, 0xAF, 0xE4}};

// Covers the tool's life on one control: a refused connection, a start, a repeated Init() and the
// end by key with its event.
TEST_F(FeatureBrushTool, TheControlStartsOnceAndEscapeEndsItEveryTime) {
    dnCmdTargetPtr<CFeatureBrushCtlCtrl> plain(new CFeatureBrushCtlCtrl);
    // The control's own dispatch object serves as something that is valid COM but no host. The
    // refusal must leave no application behind.
    kv::ComPtr<IDispatch> notHost(plain->GetIDispatch(FALSE));
    EXPECT_EQ(plain->ConnectToDadiVuvid(notHost.Get()), VARIANT_FALSE);
    EXPECT_EQ(g_pFPTApp, nullptr);
    // The dispatch pointer belongs to the control, so this reference goes before the control does.
    notHost = nullptr;
    plain.reset();

    CFeatureBrushCtlCtrl* control = Connect();
    ASSERT_NE(g_pFPTApp, nullptr);
    ASSERT_TRUE(g_pFPTApp->IsInitialised());
    control->Init();
    dnfptMainDlg* dialog = control->GetMainDialog();
    dnfptKvSet* set = Set();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(set, nullptr);
    // A second Init() must keep the running dialog and set. The pointers are compared, since a
    // rebuilt set would lose the user's picks.
    control->Init();
    EXPECT_EQ(control->GetMainDialog(), dialog);
    EXPECT_EQ(Set(), set);
    EXPECT_EQ(dialog->SourceList().GetCount(), 1) << "an empty source row";
    EXPECT_EQ(dialog->TargetList().GetCount(), 1) << "an empty target row";
    EXPECT_TRUE(dialog->GetDlgItem(dnfptMainDlg::kStatusText)->IsWindowVisible())
        << "the status text without a source";
    EXPECT_TRUE(GetAdmin()->GetToolRunning(kFptToolId));

    kv::ComPtr<kv::com::testing::RecordingSink> sink;
    sink.Attach(new kv::com::testing::RecordingSink(kControlEvents));
    DWORD cookie = 0;
    // TRUE makes the connection hold a reference on the sink. The matching unadvise must pass the
    // same flag, or the count ends up wrong.
    ASSERT_TRUE(AfxConnectionAdvise(control->GetIDispatch(FALSE), kControlEvents, sink.Get(), TRUE, &cookie));
    kv::wnd::Key(control->GetSafeHwnd(), VK_ESCAPE);
    EXPECT_EQ(sink->calls, std::vector<std::string>{"1()"});
    // The end removes the set but not the application, which the connected control still keeps.
    // That is why the next line can read through the global pointer.
    EXPECT_EQ(Set(), nullptr);
    EXPECT_EQ(g_pFPTApp->paintSetOpen, 0);
    EXPECT_FALSE(GetAdmin()->GetToolRunning(kFptToolId));
    control->EndTool();
    EXPECT_EQ((std::vector<std::string>{"1()", "1()"}), sink->calls) << "a second close fires again";
    AfxConnectionUnadvise(control->GetIDispatch(FALSE), kControlEvents, sink.Get(), TRUE, cookie);
}

TEST_F(FeatureBrushTool, HelpOpensTheTopicOfTheHelpFileInTheLanguageFolder) {
    // The suite's loader itself in place of the fixture's record of it.
    FreeLibrary(loader_);
    loader_ = nullptr;
    LONG status = -1;
    ASSERT_EQ(host_->LoadAddIn(Text(kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so"), &status), S_OK);
    ASSERT_EQ(status, 0);
    CFeatureBrushCtlCtrl* control = Connect();
    control->Init();
    dnfptMainDlg* dialog = control->GetMainDialog();
    ASSERT_NE(dialog, nullptr);
    // Forgets the requests made during the start, so the loop below sees only what the click on
    // the help button asked for.
    kv::ui::ResetForTests();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(dnfptMainDlg::kHelpButton, BN_CLICKED), 0);
    std::vector<ULONG_PTR> topics;
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::Help)
            topics.push_back(request.data);
    EXPECT_EQ(topics, std::vector<ULONG_PTR>{1045});
    // The file the dialog names (the suite's help display takes the topic) lies below the
    // installation's language folder, whatever the folder's name holds.
    EXPECT_EQ(fs::path(dnfptMainDlg::HelpFile().GetString()).lexically_normal().wstring(),
              fs::path(KV_BIN_DIR "/lang/english/ZEDudavarad.chm").lexically_normal().wstring());
    // The tool ends and the help instance is released while the suite's loader is still there;
    // unloading comes last.
    control->EndTool();
    ReleaseHelpInstance();
    host_->AddInHost().UnloadAll();
}

TEST_F(FeatureBrushTool, WithoutTheLanguageLibraryEveryEntryRefuses) {
    FreeLibrary(loader_);
    // Points the loader's name at the test folder, which holds no language library. The tool looks
    // beside the loader, so its application comes up but cannot initialise.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", (folder_ / "AddinHub.so").wstring());
    CFeatureBrushCtlCtrl* control = Connect();
    ASSERT_NE(g_pFPTApp, nullptr);
    EXPECT_FALSE(g_pFPTApp->IsInitialised());
    control->Init();
    EXPECT_EQ(control->GetMainDialog(), nullptr);
    EXPECT_EQ(Set(), nullptr);
    EXPECT_EQ(dnfptPaintFeature(L"a@p", L"b@p", true), fptResultNotStarted);
    // Ends the uninitialised application by hand, clearing the global first as in TearDown. The
    // automation entry below then has to attempt a start of its own.
    dnfptKvApp* app = g_pFPTApp;
    g_pFPTApp = nullptr;
    app->OnAppDestroyNotify();
    IDispatch* object = nullptr;
    // A failed start must give a null object and leave no half-started application in the global.
    EXPECT_EQ(dnfptGetToolObject(static_cast<IDispatch*>(host_.Get()), &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_pFPTApp, nullptr);
}

// Follows picks through the set by feature name. The row chosen last, in the source or the target
// list, decides where the next pick goes.
TEST_F(FeatureBrushTool, HostPicksBecomeSourceAndTargets) {
    kv::ComPtr<IModelDoc2> doc = Open(FilletedBlock(), "block.kvlprt");
    ASSERT_TRUE(doc);
    CFeatureBrushCtlCtrl* control = Connect();
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet8", false));
    control->Init();
    dnfptKvSet* set = Set();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Name(set->source), L"Fillet8") << "the pick at the start becomes the source";

    dnfptMainDlg* dialog = control->GetMainDialog();
    // Turns the following picks into targets. Without it they would go on changing the source.
    dialog->SelectTargetRow(0);
    // The first target is picked without append, which drops Fillet8 from the host's selection.
    // Otherwise the source would be offered as a target too.
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet3", false));
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet5", true));
    ASSERT_EQ(set->GetTargetCount(), 2);
    EXPECT_EQ(Name(set->GetPainter(dnKvFptCurrentTarget, 0)), L"Fillet3");
    EXPECT_EQ(Name(set->GetPainter(dnKvFptCurrentTarget, 1)), L"Fillet5");
    EXPECT_EQ(dialog->TargetList().GetCount(), 2);

    // Re-picking the source changes nothing; a target picked as the source leaves the targets.
    dialog->SourceList().SetCurSel(0);
    // Setting the selection of a list box from code sends no change notification, so the handler
    // is called directly.
    dialog->OnSourceSelChange();
    // Keeps the pointer, not the name, so the check below also catches a source that was replaced
    // by an equal one.
    modfptFeature* source = set->source;
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet8", false));
    EXPECT_EQ(set->source, source);
    EXPECT_EQ(set->GetTargetCount(), 2);
    // Fillet5 is the second target at this point. As the new source it leaves the targets, which
    // go from two to one, because a feature must not be both.
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet5", false));
    EXPECT_EQ(Name(set->source), L"Fillet5");
    ASSERT_EQ(set->GetTargetCount(), 1);
    EXPECT_EQ(Name(set->GetPainter(dnKvFptCurrentTarget, 0)), L"Fillet3");
    // Of several picks only the first counts as the source: the others are dropped.
    dialog->SourceList().SetCurSel(0);
    dialog->OnSourceSelChange();
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet5", false));
    // The host's selection is now Fillet5, Fillet8. The source stays Fillet5, the first of them,
    // and Fillet8 does not slip into the targets either.
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet8", true));
    EXPECT_EQ(Name(set->source), L"Fillet5");
    ASSERT_EQ(set->GetTargetCount(), 1);
    EXPECT_EQ(Name(set->GetPainter(dnKvFptCurrentTarget, 0)), L"Fillet3");
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(FeatureBrushTool, TheTipOverTheSourceListReadsTheWholeSourceRow) {
    kv::ComPtr<IModelDoc2> doc = Open(FilletedBlock(), "block.kvlprt");
    ASSERT_TRUE(doc);
    CFeatureBrushCtlCtrl* control = Connect();
    // Started without a pick, so the source row is empty at first and the next pick fills it.
    control->Init();
    dnfptMainDlg* dialog = control->GetMainDialog();
    ASSERT_NE(dialog, nullptr);
    // What the user reads with the mouse resting on `window`.
    const auto tipOver = [&](CWnd& window) {
        // The point lies just inside the window's corner, so the move lands on that list and no
        // other.
        EXPECT_TRUE(kv::wnd::MoveMouse(window.GetSafeHwnd(), CPoint(3, 3)));
        return CToolTipCtrl::ShownTipText(dialog->GetSafeHwnd());
    };
    EXPECT_EQ(tipOver(dialog->SourceList()), CString()) << "an empty source row shows no tip";
    ASSERT_TRUE(Pick(doc.Get(), L"Fillet8", false));
    CString row;
    // The row is read from the list and not written out here, so the tip is held to the same text
    // whatever the row shows besides the name.
    dialog->SourceList().GetText(0, row);
    ASSERT_NE(row.Find(L"Fillet8"), -1) << kv::ToUtf8(row.GetString());
    EXPECT_EQ(tipOver(dialog->TargetList()), CString()) << "the target list has no tip";
    EXPECT_EQ(tipOver(dialog->SourceList()), row);
}

/// The paint of the 8 mm fillet onto the 3 and 5 mm ones from the dialog.
class FeatureBrushPaint : public FeatureBrushTool {
protected:
    /// Opens the block, starts the tool with Fillet8 as source and `targets` as targets.
    dnfptMainDlg* StartWithTargets(const std::vector<const wchar_t*>& targets) {
        doc_ = Open(FilletedBlock(), "block.kvlprt");
        return doc_ ? StartOn(targets) : nullptr;
    }
    // Needs doc_ to be open. The order matters: the source is picked before Init(), which takes it
    // from the selection, and the target row is chosen before the targets are picked.
    dnfptMainDlg* StartOn(const std::vector<const wchar_t*>& targets) {
        CFeatureBrushCtlCtrl* control = Connect();
        Pick(doc_.Get(), L"Fillet8", false);
        control->Init();
        dnfptMainDlg* dialog = control->GetMainDialog();
        dialog->SelectTargetRow(0);
        // The first target replaces the selection, which still holds Fillet8; the later ones are
        // added to it. An empty list leaves the tool with a source only.
        bool append = false;
        for (const wchar_t* name : targets) {
            Pick(doc_.Get(), name, append);
            append = true;
        }
        return dialog;
    }
    // A member of the derived fixture, so it is destroyed before the base's host.
    kv::ComPtr<IModelDoc2> doc_;
};

TEST_F(FeatureBrushPaint, PaintsBothTargetsRecordsTwoLinesAndTheReplayGivesTheSameVolume) {
    dnfptMainDlg* dialog = StartWithTargets({L"Fillet3", L"Fillet5"});
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Set()->GetTargetCount(), 2);
    // A fillet of radius r takes (1 - pi/4) * r * r * 0.02 off the block's 1.2e-4 cubic metres.
    // For 3, 5 and 8 mm that is 3.863e-8, 1.0730e-7 and 2.7469e-7, together 4.2062e-7, which
    // leaves 1.19579380e-4.
    EXPECT_NEAR(SolidVolume(doc_.Get()), 1.195793804e-4, 1e-12);
    const size_t before = JournalLines().size();
    {
        kv::ui::ScopedScript script;
        script.strict();
        dialog->OnOK();
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(kv::ui::Errors().empty()) << kv::ToUtf8(kv::ui::Errors().front());
    }
    // A painted target leaves the set, so pressing OK again would not paint it twice.
    EXPECT_EQ(Set()->GetTargetCount(), 0);
    EXPECT_EQ(dialog->TargetList().GetCount(), 1) << "one empty row stays";
    // All three fillets are 8 mm now: 1.2e-4 less three times 2.7469e-7 gives 1.1917593e-4.
    EXPECT_NEAR(SolidVolume(doc_.Get()), 1.191759289e-4, 1e-12);

    const std::wstring path = (folder_ / "block.kvlprt").wstring();
    // One line per target, in the order of picking. A feature is written as its name, "@" and the
    // full path of its document, which lets the replay find it without a selection.
    const std::vector<std::wstring> paints = {
        L"longstatus = kvUtilDadiVuvid.FeaturePaint2(\"Fillet8@" + path + L"\", \"Fillet3@" + path +
            L"\", True )",
        L"longstatus = kvUtilDadiVuvid.FeaturePaint2(\"Fillet8@" + path + L"\", \"Fillet5@" + path +
            L"\", True )",
    };
    std::vector<std::wstring> recorded(JournalLines().begin() + static_cast<long>(before),
                                       JournalLines().end());
    // Keeps only the lines about the suite's objects. The journal also belongs to the host, whose
    // own lines are of no interest here.
    std::vector<std::wstring> calls;
    for (const std::wstring& line : recorded)
        if (line.find(L"kvUtil") != std::wstring::npos)
            calls.push_back(line);
    // The two lines that fetch the automation object come once, ahead of both paints, and are not
    // repeated per target.
    const std::vector<std::wstring> expected = {
        L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")",
        L"Set kvUtilDadiVuvid = kvUtil.FeaturePaint", paints[0], paints[1]};
    EXPECT_EQ(calls, expected);

    // Replayed by kelvane with the suite registered, on the file as it was stored, once the
    // tool has ended (while it runs, every script call answers 24).
    control_->EndTool();
    std::ostringstream out, error;
    ASSERT_EQ(RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error), exit_code::kOk)
        << error.str();
    const fs::path macro = folder_ / "replay.kvb";
    const fs::path painted = folder_ / "replayed.kvlprt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // kelvane reads the macro. The recorded lines go in unchanged, and each paint prints its
    // result code.
    std::ofstream(macro) << "Dim errors As Long\nDim warnings As Long\n"
                         << kv::ToUtf8(expected[0]) << "\n"
                         << kv::ToUtf8(expected[1]) << "\n"
                         << kv::ToUtf8(paints[0]) << "\nDebug.Print longstatus\n"
                         << kv::ToUtf8(paints[1]) << "\nDebug.Print longstatus\n"
                         << "Set part = kvApp.OpenDocument(\"" << kv::ToUtf8(path)
                         << "\", 0, 1, \"\", errors, warnings)\n"
                         << "saved = part.SaveAs(\"" << painted.string() << "\", 0, 1, errors, warnings)\n";
    std::ostringstream runOut, runError;
    EXPECT_EQ(RunKelvane({"run", macro.string()}, runOut, runError), exit_code::kOk) << runError.str();
    EXPECT_EQ(runOut.str(), "0\n0\n") << runError.str();
    std::ostringstream info, infoError;
    ASSERT_EQ(RunKelvane({"info", painted.string()}, info, infoError), exit_code::kOk) << infoError.str();
    // The painted document was never saved by the test, so the file still had its 3 and 5 mm
    // fillets. Reaching 1.1917593e-4, shown as 0.000119176, is therefore the work of the replay
    // alone.
    EXPECT_NE(info.str().find("volume 0.000119176"), std::string::npos) << info.str();
}

TEST_F(FeatureBrushPaint, CancelAtOnceKeepsBothTargets) {
    dnfptMainDlg* dialog = StartWithTargets({L"Fillet3", L"Fillet5"});
    ASSERT_NE(dialog, nullptr);
    {
        kv::ui::ScopedScript script;
        // The Escape is scripted to come as soon as the paint pumps messages, before a target is
        // done. Both targets and the volume must be as they were.
        script.pump().key(VK_ESCAPE);
        dialog->OnOK();
    }
    EXPECT_EQ(Set()->GetTargetCount(), 2);
    EXPECT_NEAR(SolidVolume(doc_.Get()), 1.195793804e-4, 1e-12);
}

// A fillet's dimensions mean nothing to an extrusion, so the appearance is all that can pass
// between the two. With the option off there is nothing to paint, which must count as no paint at
// all.
TEST_F(FeatureBrushPaint, AnExtrusionTargetGetsTheAppearanceOnlyWhenTheOptionIsOn) {
    for (const bool appearance : {false, true}) {
        SCOPED_TRACE(appearance);
        // Writes and opens the block anew in each pass, so the second does not start from what the
        // first changed.
        doc_ = Open(FilletedBlock(), "block.kvlprt");
        ASSERT_TRUE(doc_);
        // The source has a colour of its own.
        kv::ComPtr<IFeature> fillet = FeatureNamed(doc_.Get(), L"Fillet8");
        // The values themselves are not compared later; the source only needs an appearance of its
        // own that can be passed on.
        _variant_t material = kv::com::MakeArray({1.0, 0.5, 0.0, 0.4, 0.5, 0.6, 0.7, 0.0, 0.0});
        VARIANT none;
        VariantInit(&none);
        VARIANT_BOOL done = 0;
        ASSERT_EQ(fillet->SetMaterialPropertyValues(material, none, &done), S_OK);
        dnfptMainDlg* dialog = StartOn({L"Block"});
        ASSERT_EQ(Set()->GetTargetCount(), 1);
        if (!appearance) {
            dialog->CheckDlgButton(dnfptMainDlg::kAppearanceCheck, BST_UNCHECKED);
            // Changing the check from code does not notify the dialog, so the click is sent as
            // well. Otherwise the option and the parameter rows would not follow the box.
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(dnfptMainDlg::kAppearanceCheck, BN_CLICKED), 0);
            ASSERT_FALSE(dialog->IsAppearanceOn());
            for (int row = 0; row < dialog->ParamList().GetItemCount(); ++row)
                EXPECT_NE(dialog->ParamList().GetItemText(row, 0), CString(L"Colour"))
                    << "appearance rows hidden";
        }
        const size_t before = JournalLines().size();
        dialog->OnOK();
        kv::ComPtr<IFeature> block = FeatureNamed(doc_.Get(), L"Block");
        VARIANT read;
        VariantInit(&read);
        block->GetMaterialPropertyValues(none, &read);
        // An array of doubles means the feature has an appearance of its own. The type is noted
        // before the variant is cleared, which frees the array.
        const bool coloured = V_VT(&read) == (VT_ARRAY | VT_R8);
        VariantClear(&read);
        EXPECT_EQ(coloured, appearance);
        EXPECT_EQ(Set()->GetTargetCount(), appearance ? 0 : 1) << "an unpainted target stays";
        const bool recorded = std::any_of(
            JournalLines().begin() + static_cast<long>(before), JournalLines().end(),
            [](const std::wstring& line) { return line.find(L"FeaturePaint2") != std::wstring::npos; });
        EXPECT_EQ(recorded, appearance) << "a line only for a paint the host took";
        // The control that started the application ends it with its last reference.
        control_->EndTool();
        control_.reset();
        EXPECT_EQ(g_pFPTApp, nullptr);
        host_->CloseDocument(Text(L"block.kvlprt"));
        doc_ = nullptr;
    }
}

// First the dialog's rows and OK button as targets are removed one by one, then a cancel that
// arrives while a paint is running.
TEST_F(FeatureBrushPaint, TheDialogFollowsTheSetAndACloseDuringAPaintEndsTheToolAfterIt) {
    dnfptMainDlg* dialog = StartWithTargets({L"Fillet3", L"Fillet5"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());
    // Removing the current last row makes the row above current; the last one leaves one empty row.
    dialog->SelectTargetRow(1);
    dialog->SendMessage(WM_COMMAND, dnfptMainDlg::kCmdRemoveCurrent, 0);
    EXPECT_EQ(Set()->GetTargetCount(), 1);
    EXPECT_EQ(dialog->TargetList().GetCurSel(), 0);
    dialog->SendMessage(WM_COMMAND, dnfptMainDlg::kCmdRemoveCurrent, 0);
    EXPECT_EQ(Set()->GetTargetCount(), 0);
    EXPECT_EQ(dialog->TargetList().GetCount(), 1);
    EXPECT_EQ(dialog->TargetList().GetCurSel(), 0);
    // Without targets there is nothing to paint, so OK is disabled although a source is still set.
    EXPECT_FALSE(dialog->GetDlgItem(IDOK)->IsWindowEnabled());

    // A close asked for from inside the paint waits for its end.
    dialog->SelectTargetRow(0);
    Pick(doc_.Get(), L"Fillet3", false);
    ASSERT_EQ(Set()->GetTargetCount(), 1);
    kv::ComPtr<kv::com::testing::RecordingSink> sink;
    sink.Attach(new kv::com::testing::RecordingSink(kControlEvents));
    DWORD cookie = 0;
    ASSERT_TRUE(
        AfxConnectionAdvise(control_->GetIDispatch(FALSE), kControlEvents, sink.Get(), TRUE, &cookie));
    // Posted, not sent: the message waits in the queue until the paint inside OnOK() pumps it.
    // Sending it would close the tool before the paint began.
    dialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
    dialog->OnOK();
    EXPECT_EQ(sink->calls, std::vector<std::string>{"1()"}) << "the tool ended after the paint";
    EXPECT_EQ(Set(), nullptr);
    // Fillet3 went to 8 mm while Fillet5 kept its size: 1.2e-4 less 2 * 2.7469e-7 and 1.0730e-7
    // gives 1.1934332e-4.
    EXPECT_NEAR(SolidVolume(doc_.Get()), 1.193433187e-4, 1e-11) << "the paint went through";
    AfxConnectionUnadvise(control_->GetIDispatch(FALSE), kControlEvents, sink.Get(), TRUE, cookie);
}

TEST(FeatureBrushJournal, ArgumentsTextAndProgressPercentages) {
    for (const bool appearance : {true, false}) {
        // Building the journal text needs no host, so the command is made with a null pointer.
        dnfptkvCmdFeaturePaint command(nullptr);
        command.source = L"a@p";
        command.target = L"b@p";
        command.paintAppearance = appearance ? 1 : 0;
        EXPECT_EQ(command.GetArguments(), appearance ? CString(L"(\"a@p\", \"b@p\", True )")
                                                     : CString(L"(\"a@p\", \"b@p\", False )"));
        EXPECT_EQ(command.GetMethodName(), CString(L"FeaturePaint2"));
    }
    // Two of three steps is 66.67 percent and gives 67, so the result is rounded, not cut off. The
    // last case has an empty range, 0 to 0, and must give 0 instead of dividing by it.
    const struct {
        int position, lower, upper, percent;
    } cases[] = {{0, 0, 3, 0}, {1, 0, 3, 33}, {2, 0, 3, 67}, {3, 0, 3, 100}, {5, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgressPercent(c.position, c.lower, c.upper), c.percent) << c.position << "/" << c.upper;
}

} // namespace

namespace {

TEST_F(FeatureBrushTool, GetToolObjectTwiceGivesOneObjectThatLivesWhileAScriptHoldsIt) {
    EXPECT_EQ(dnfptHasAutomationObject(), 0);
    kv::ComPtr<IDispatch> first, second;
    ASSERT_EQ(dnfptGetToolObject(static_cast<IDispatch*>(host_.Get()), first.GetAddressOf()), S_OK);
    ASSERT_EQ(dnfptGetToolObject(static_cast<IDispatch*>(host_.Get()), second.GetAddressOf()), S_OK);
    // Compares the pointers themselves: two scripts that ask for the object must share one.
    EXPECT_EQ(first.Get(), second.Get());
    // Two references are out, one from each call. Dropping the first must leave the object alive,
    // and only dropping the second may free it.
    first = nullptr;
    EXPECT_EQ(dnfptHasAutomationObject(), 1) << "a script still holds it";
    second = nullptr;
    EXPECT_EQ(dnfptHasAutomationObject(), 0) << "the last release frees it";
}

// Calls the script interface directly, without a dialog. The table goes through the refusals and a
// paint across types, and the calls after it show that the tool's dialog blocks scripts only while
// it runs.
TEST_F(FeatureBrushTool, AutomationAnswersItsCodesAndPaintsAcrossTypesWithoutADefinitionWrite) {
    DocumentData data = FilletedBlock();
    PartBuilder frozen;
    frozen.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.02);
    // Fillet() returns the stored feature itself, so a flag set on the result is in the document
    // that gets written. Fillet8 stays free of flags and serves as the valid partner in the rows
    // about this document.
    frozen.Fillet(L"Fillet3", {EdgeAt(0, 0, 0.01)}, 0.003).frozen = true;
    frozen.Fillet(L"Fillet8", {EdgeAt(0.1, 0.06, 0.01)}, 0.008);
    // A feature the host does not let be read and rewritten now (a non-zero state query).
    frozen.Fillet(L"Fillet5", {EdgeAt(0.1, 0, 0.01)}, 0.005).editState = 1;
    kv::ComPtr<IModelDoc2> doc = Open(data, "block.kvlprt");
    kv::ComPtr<IModelDoc2> cold = Open(frozen.Document(), "frozen.kvlprt");
    ASSERT_TRUE(doc && cold);
    kv::ComPtr<IDispatch> object;
    ASSERT_EQ(dnfptGetToolObject(static_cast<IDispatch*>(host_.Get()), object.GetAddressOf()), S_OK);
    kv::ComPtr<IFeaturePaint> paint;
    ASSERT_EQ(object->QueryInterface(IID_IFeaturePaint, reinterpret_cast<void**>(paint.GetAddressOf())),
              S_OK);

    const std::wstring block = (folder_ / "block.kvlprt").wstring();
    const std::wstring cool = (folder_ / "frozen.kvlprt").wstring();
    const double volume = SolidVolume(doc.Get());
    // Each refused row has one thing wrong, so the code must name exactly that. The rows share the
    // two open documents; the last one does paint, but onto an extrusion, where no dimension can
    // change.
    const struct {
        std::wstring source, target;
        long code;
    } cases[] = {
        {L"Fillet8", L"Fillet3@" + block, fptResultSourceNoAt},
        {L"Fillet8@" + block, L"Fillet3", fptResultTargetNoAt},
        {L"Nothing@" + block, L"Fillet3@" + block, fptResultSourceMissing},
        {L"Fillet8@" + block, L"Nothing@" + block, fptResultTargetMissing},
        {L"Fillet8@" + block, L"Fillet8@" + block, fptResultSameText},
        {L"Fillet8@" + block, L"Fillet3@" + (folder_ / "absent.kvlprt").wstring(), fptResultOpenError},
        {L"Fillet8@" + (folder_ / "absent.kvlprt").wstring(), L"Fillet3@" + block, fptResultOpenError},
        {L"Fillet3@" + cool, L"Fillet8@" + cool, fptResultSourceFrozen},
        {L"Fillet8@" + cool, L"Fillet3@" + cool, fptResultTargetFrozen},
        {L"Fillet5@" + cool, L"Fillet8@" + cool, fptResultSourceState},
        {L"Fillet8@" + cool, L"Fillet5@" + cool, fptResultTargetState},
        {L"Fillet8@" + block, L"Block@" + block, fptResultPainted},
    };
    for (const auto& c : cases) {
        // Preset so that an answer the call never wrote does not pass for 0, the code of a
        // finished paint.
        LONG result = -1;
        // Refusals also return S_OK; the reason is found only in the result. A failing HRESULT
        // would stop a script with an error instead of giving it a code to test.
        EXPECT_EQ(paint->FeaturePaint2(Text(c.source), Text(c.target), VARIANT_FALSE, &result), S_OK);
        EXPECT_EQ(result, c.code) << kv::ToUtf8(c.source) << " onto " << kv::ToUtf8(c.target);
    }
    EXPECT_NEAR(SolidVolume(doc.Get()), volume, 1e-12) << "nothing written across types";

    LONG result = -1;
    EXPECT_EQ(paint->FeaturePaint(Text(L"Fillet8@" + block), Text(L"Fillet3@" + block), &result), S_OK);
    EXPECT_EQ(result, fptResultPainted);
    // The same volume as after painting Fillet3 alone from the dialog: two fillets of 8 mm and one
    // of 5 mm.
    EXPECT_NEAR(SolidVolume(doc.Get()), 1.193433187e-4, 1e-11);

    // While the tool's dialog runs, every call answers 24.
    CFeatureBrushCtlCtrl* control = Connect();
    control->Init();
    EXPECT_EQ(paint->FeaturePaint(Text(L"Fillet8@" + block), Text(L"Fillet5@" + block), &result), S_OK);
    EXPECT_EQ(result, fptResultToolRunning);
    control->EndTool();
    // The refusal leaves nothing behind: the object the script already holds works again once the
    // dialog's tool has ended.
    EXPECT_EQ(paint->FeaturePaint(Text(L"Fillet8@" + block), Text(L"Fillet5@" + block), &result), S_OK);
    EXPECT_EQ(result, fptResultPainted);
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(FeatureBrushTool, TheSettingsKeyAndTheMessageMapAfterARun) {
    CFeatureBrushCtlCtrl* control = Connect();
    control->Init();
    ASSERT_NE(g_pFPTApp->messageMap, nullptr);
    // Fills the table once more on the running tool; the result is true only if no text was
    // missing.
    EXPECT_TRUE(g_pFPTApp->messageMap->Fill()) << "the shipped library holds every text of the table";
    const struct {
        int message;
        const wchar_t* text;
    } texts[] = {{1, L"Yes"}, {2, L"No"}, {41, L"Blind"}, {790, L""}};
    for (const auto& t : texts)
        EXPECT_EQ(g_pFPTApp->messageMap->GetText(t.message), CString(t.text)) << t.message;
    // The registry is read only after the control and, with it, the application are gone, so the
    // checks see what a whole run leaves behind.
    control->EndTool();
    control_.reset();
    ASSERT_EQ(g_pFPTApp, nullptr);

    const std::wstring key = std::wstring(kSettingsBasePath) + L"\\DadiVuvid";
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
    DWORD number = 0, size = sizeof(number);
    EXPECT_EQ(RegQueryValueExW(opened, L"Dialog Show details", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
    number = 0;
    // The size is both input and output: the call overwrites it with the bytes it stored. It is
    // set again before each query, and the number is cleared so the earlier 1 cannot pass for this
    // value.
    size = sizeof(number);
    EXPECT_EQ(RegQueryValueExW(opened, L"Simple Hole Diameter", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(number, 1u);
    // Filled with zeros, so the text is terminated even if the stored value carries no terminator
    // of its own.
    wchar_t version[32] = {};
    size = sizeof(version);
    EXPECT_EQ(
        RegQueryValueExW(opened, L"ToolVersion", nullptr, nullptr, reinterpret_cast<BYTE*>(version), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(version), L"2026");
    RegCloseKey(opened);
}

/// What `kelvane info` says of the examples' `target` document after a script painted `feature` of
/// `source` onto `feature` of `target` through the suite's automation object and saved it.
std::string PaintExamplesByScript(const fs::path& folder, const std::string& feature,
                                  const std::string& source, const std::string& target) {
    const fs::path examples = fs::path(KV_BIN_DIR) / "examples";
    // EXPECT is used throughout because ASSERT returns without a value and so cannot stand in a
    // function that returns a string. After a failure the helper goes on and hands back whatever
    // text it has.
    EXPECT_TRUE(fs::exists(examples / "bracket-v2.kvlprt")) << "the build writes the examples";
    // Works on copies, since the script changes the target and the build's examples are shared by
    // other tests.
    for (const std::string& name : {source, target})
        fs::copy_file(examples / name, folder / name, fs::copy_options::overwrite_existing);
    std::ostringstream out, error;
    EXPECT_EQ(RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error), exit_code::kOk)
        << error.str();
    const fs::path macro = folder / "paint.kvb";
    const fs::path painted = folder / "painted.kvlprt";
    // The temporary stream closes the macro before it is run. The script paints with the
    // appearance off, then opens the target and saves it under another name, so the info below
    // describes the painted result.
    std::ofstream(macro) << "Dim errors As Long\nDim warnings As Long\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set kvUtilDadiVuvid = kvUtil.FeaturePaint\n"
                         << "longstatus = kvUtilDadiVuvid.FeaturePaint2(\"" << feature << "@"
                         << (folder / source).string() << "\", \"" << feature << "@"
                         << (folder / target).string() << "\", False )\n"
                         << "Debug.Print longstatus\n"
                         << "Set part = kvApp.OpenDocument(\"" << (folder / target).string()
                         << "\", 0, 1, \"\", errors, warnings)\n"
                         << "saved = part.SaveAs(\"" << painted.string() << "\", 0, 1, errors, warnings)\n";
    std::ostringstream runOut, runError;
    EXPECT_EQ(RunKelvane({"run", macro.string()}, runOut, runError), exit_code::kOk) << runError.str();
    EXPECT_EQ(runOut.str(), "0\n") << runError.str();
    std::ostringstream info, infoError;
    EXPECT_EQ(RunKelvane({"info", painted.string()}, info, infoError), exit_code::kOk) << infoError.str();
    return info.str();
}

TEST_F(FeatureBrushTool, TheSuitePaintsTheV2BracketFilletOntoTheBracketThroughAScript) {
    const std::string info =
        PaintExamplesByScript(folder_, "Edge Fillet", "bracket-v2.kvlprt", "bracket.kvlprt");
    // Only the volume is looked for, so other lines of the info text may change without breaking
    // the test.
    EXPECT_NE(info.find("volume 0.000029371 m^3"), std::string::npos) << info;
}

// The opposite direction to the test before, with a pattern in place of a fillet; the name "Hole
// Pattern" must exist in both documents.
TEST_F(FeatureBrushTool, TheSuitePaintsTheBracketsHolePatternOntoTheV2BracketThroughAScript) {
    const std::string info =
        PaintExamplesByScript(folder_, "Hole Pattern", "bracket.kvlprt", "bracket-v2.kvlprt");
    EXPECT_NE(info.find("volume 0.000035051 m^3"), std::string::npos) << info;
}

} // namespace

namespace {

TEST_F(FeatureBrushPaint, ASourceTheHostRefusesShowsMessage592AndTheSourceStays) {
    ASSERT_NE(StartWithTargets({}), nullptr);
    dnfptKvSet* set = Set();
    ASSERT_NE(set, nullptr);
    // Fillet8, picked before the start. Its pointer is kept to show that the refusal neither
    // clears nor replaces the source.
    modfptFeature* source = set->source;
    ASSERT_NE(source, nullptr);
    // A feature of a closed document fails the host's state query.
    kv::ComPtr<IModelDoc2> other = Open(FilletedBlock(), "other.kvlprt");
    ASSERT_TRUE(other);
    // Detach() gives up the reference without releasing it, so the raw pointer outlives the
    // temporary and the closing of its document.
    IFeature* gone = FeatureNamed(other.Get(), L"Fillet3").Detach();
    ASSERT_EQ(host_->CloseDocument(Text((folder_ / "other.kvlprt").wstring())), S_OK);
    DNFpArray<IFeature*> selection;
    selection.Add(gone);
    const size_t asked = kv::ui::Requests().size();
    // Called on the set directly, because a feature of a closed document can no longer be picked
    // in the host.
    EXPECT_FALSE(set->SetSourceFromSelection(selection, other.Get()));
    EXPECT_EQ(selection.GetSize(), 0) << "the refused pick is consumed";
    EXPECT_EQ(set->source, source);
    const std::vector<kv::ui::Request> requests = kv::ui::Requests();
    // Exactly one new request, so the user is told once. The size is asserted first because back()
    // needs an entry.
    ASSERT_EQ(requests.size(), asked + 1);
    EXPECT_EQ(requests.back().kind, kv::ui::Kind::MsgBox);
    EXPECT_EQ(requests.back().text, L"This feature cannot be painted now.");
}

} // namespace

namespace {

TEST_F(FeatureBrushPaint, ClosingTheDocumentDropsItsSourceAndTargets) {
    ASSERT_NE(StartWithTargets({L"Fillet3", L"Fillet5"}), nullptr);
    kv::ComPtr<IModelDoc2> other = Open(FilletedBlock(), "other.kvlprt");
    ASSERT_TRUE(other);
    // Adds a target from a second document without a pick, so the set spans two documents. The
    // temporary pointer lives until the call returns.
    ASSERT_NE(Set()->AddTarget(FeatureNamed(other.Get(), L"Fillet3").Get(), other.Get()), nullptr);
    ASSERT_EQ(Set()->GetTargetCount(), 3);
    // Drops the test's own reference first, so that it does not keep the document alive past the
    // close.
    doc_ = nullptr;
    ASSERT_EQ(host_->CloseDocument(Text((folder_ / "block.kvlprt").wstring())), S_OK);
    EXPECT_EQ(Set()->source, nullptr);
    ASSERT_EQ(Set()->GetTargetCount(), 1) << "the other document's target stays";
    // Both sides must be the same interface type for the pointers to compare, hence the cast to
    // the base interface.
    EXPECT_EQ(Set()->GetPainter(dnKvFptCurrentTarget, 0)->feature->document,
              static_cast<IModelDoc*>(other.Get()));
    // The first close already removed the source, so this one finds only a target to drop and must
    // not depend on a source being there.
    ASSERT_EQ(host_->CloseDocument(Text((folder_ / "other.kvlprt").wstring())), S_OK);
    EXPECT_EQ(Set()->GetTargetCount(), 0) << "also without a source";
}

} // namespace
