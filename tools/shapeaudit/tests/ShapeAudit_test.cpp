// Geometry Analysis in a test host: enable states, settings, the automation codes, scripted
// counts, the report folder, and a page session on the chamfered block.
#include "tools/shapeaudit/tests/ShapeAuditFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/ISelectionManager.h"
#include "host/geometry/EntitySelection.h"
#include "host/model/CallLog.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Registry.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckEntry.h"
#include "tools/shapeaudit/dngckHighlightMgr.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckKvJournalManager.h"
#include "tools/shapeaudit/dngckSettings.h"
#include "tools/shapeaudit/dngckTreeNode.h"
#include "tools/shapeaudit/dngckkvInterface.h"

#include <fstream>
#include <typeinfo>

namespace shapeaudit_test {
namespace {

using kv::host::DocumentData;
using kv::host::DocumentKind;

// Makes a document that has one configuration, Default, which is also the active one. The test
// below uses it for the kinds and states that must keep the command disabled; the body comes from
// ChamferedBlock instead.
DocumentData Empty(DocumentKind kind) {
    DocumentData data;
    data.kind = kind;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    return data;
}

// Each case opens a further document without closing the one before, so an expected value holds
// only if the newest document is the one asked about. The enabled case stands last because the
// menu check after the loop reads the state it leaves behind.
TEST_F(ShapeAuditTest, TheCommandIsAvailableOnlyForAnIdlePartWithBodies) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(dngckUpdateButtonState(), 0) << "no document";
    EXPECT_EQ(dngckUpdateMenuState(), 0) << "no document";
    struct Case {
        const char* what;
        DocumentData data;
        bool toolRunning;
        int expected;
    } cases[] = {
        {"assembly", Empty(DocumentKind::Assembly), false, 0},
        {"drawing", Empty(DocumentKind::Drawing), false, 0},
        {"part without bodies", Empty(DocumentKind::Part), false, 0},
        {"part while a tool runs", ChamferedBlock(), true, 0},
        {"part with a body", ChamferedBlock(), false, 1},
    };
    // Numbers the file names so that no two cases share one: the assembly becomes doc0.kvlasm, the
    // drawing doc1.kvldrw, the first part doc2.kvlprt.
    int n = 0;
    for (Case& c : cases) {
        ASSERT_TRUE(Open(c.data, "doc" + std::to_string(n++) +
                                     (c.data.kind == DocumentKind::Assembly  ? ".kvlasm"
                                      : c.data.kind == DocumentKind::Drawing ? ".kvldrw"
                                                                             : ".kvlprt")))
            << c.what;
        // The lock is set after the document is open and freed again within the same round. Left
        // set, it would also disable the last case, which needs an idle tool and expects 1.
        if (c.toolRunning)
            GetAdmin()->SetToolRunning(dnSimplify);
        EXPECT_EQ(dngckUpdateButtonState(), c.expected) << c.what;
        if (c.toolRunning) {
            EXPECT_EQ(dngckUpdateMenuState(), 0) << c.what;
            GetAdmin()->ReSetToolRunning(dnSimplify);
        }
    }
    // Within the loop the menu is asked only while a tool runs, where 0 is right. This line proves
    // that it can also answer 1, for the part with a body that is still open.
    EXPECT_EQ(dngckUpdateMenuState(), 1);
}

// Plays three lives of the settings: a first start that has to write the defaults, a second start
// that must leave changed values alone, and a registration that rewrites the version and the
// report values but not the checks. New key objects read the store again after the second start
// and after the registration, so values held in memory cannot pass for stored ones.
TEST_F(ShapeAuditTest, AFirstStartWritesTheDefaultsAndRegistrationResetsOnlyTheReportValues) {
    ASSERT_TRUE(Start());
    // The application has to be gone before the store is read, so that what is found there is what
    // a finished run leaves behind.
    g_pGCKApp->OnAppDestroyNotify();
    ASSERT_EQ(g_pGCKApp, nullptr);
    dngckKvSettings stored;
    stored.FindValue(L"CheckSmallEdge");
    // 7 and "x" are put into the key object on purpose and are not saved. LoadValues must replace
    // them with the stored 1 and "3.1"; a load that skipped values already present would be caught
    // here.
    stored.SetIntValue(L"CheckSmallEdge", 7);
    stored.SetStringValue(L"ToolVersion", L"x");
    stored.LoadValues();
    int check = 0;
    double length = 0, angle = 0;
    CString version;
    stored.GetIntValue(L"CheckSmallEdge", check);
    stored.GetDoubleValue(L"ParamSmallEdge", length);
    stored.GetDoubleValue(L"ParamKnifeVertex", angle);
    stored.GetStringValue(L"ToolVersion", version);
    EXPECT_EQ(check, 1);
    // The comparison is exact, with no tolerance, so a stored number must come back as the very
    // same double.
    EXPECT_EQ(length, 0.0001);
    EXPECT_EQ(angle, 5.0);
    EXPECT_EQ(version, CString(L"3.1"));

    // A stored version survives the tool; registration writes its own and resets the report values.
    stored.SetStringValue(L"ToolVersion", L"2.0");
    // 0 differs from the default 1. The last check of this value can therefore tell a registration
    // that left it alone from one that wrote the defaults again.
    stored.SetIntValue(L"CheckSmallEdge", 0);
    stored.SaveValues();
    dngckKvReportSettings report;
    // Both report values are made different from what the registration should leave, 0 and an
    // empty text, otherwise the reset could not be seen.
    report.SetIntValue(L"bAdditionalViewsOpt", 1);
    report.SetStringValue(L"ViewIDList", L"1,");
    report.SaveValues();
    // A whole start and exit runs over the saved values. If a start wrote its defaults over
    // existing ones, the version would read 3.1 below instead of 2.0.
    ASSERT_TRUE(Start());
    g_pGCKApp->OnAppDestroyNotify();
    dngckKvSettings again;
    again.LoadValues();
    again.GetStringValue(L"ToolVersion", version);
    EXPECT_EQ(version, CString(L"2.0"));
    EXPECT_EQ(dngckRegisterServer(), S_OK);
    dngckKvSettings registered;
    registered.LoadValues();
    registered.GetStringValue(L"ToolVersion", version);
    registered.GetIntValue(L"CheckSmallEdge", check);
    EXPECT_EQ(version, CString(L"3.1"));
    EXPECT_EQ(check, 0);
    dngckKvReportSettings reset;
    // Three different numbers keep the outcomes apart: 5 would mean that the load changed nothing,
    // -1 that the value was not read at all, and 0 that the registration reset it.
    reset.SetIntValue(L"bAdditionalViewsOpt", 5);
    reset.LoadValues();
    int additional = -1;
    CString views = L"?";
    reset.GetIntValue(L"bAdditionalViewsOpt", additional);
    reset.GetStringValue(L"ViewIDList", views);
    EXPECT_EQ(additional, 0);
    EXPECT_TRUE(views.IsEmpty());
}

// Walks the automation object through its states in order: no session, no part, session without
// checks, session with checks, page open, closed. The order matters, since the same call answers
// differently in each state.
TEST_F(ShapeAuditTest, TheAutomationAnswersItsCodes) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(HasGckInterfaceClient(), 0);
    dngckkvInterface* tool = Automation();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(HasGckInterfaceClient(), 1) << "the fixture holds the object";
    LONG status = 0;
    EXPECT_EQ(tool->GetShortEdgesCount(0.0001, &status), -1) << "before Init";
    EXPECT_EQ(status, dngck::kNoSession);
    // A refused Init must leave nothing behind: the same object is asked again once a part is
    // open, and that call has to succeed.
    EXPECT_EQ(tool->Init(), dngck::kNoPart);
    ASSERT_TRUE(Open(ChamferedBlock(), "block.kvlprt"));
    ASSERT_EQ(tool->Init(), dngck::kOk);
    // The session is open but no count has been asked yet, so there is nothing to show. The same
    // call answers kOk further down, after the counts have run.
    EXPECT_EQ(tool->ShowResultsDialog(), dngck::kNothingRan);

    // A pointer to member lets one loop drive several count methods. The discontinuity counts take
    // no limit and do not fit this signature. For lengths 0 is refused and 20000 is still
    // accepted; 20000 + 1e-11 is a different double, as neighbours at that size lie about 3.6e-12
    // apart, so it tests the first step above the limit.
    struct Count {
        const char* what;
        LONG (dngckkvInterface::*method)(double, LONG*);
        double value;
        LONG status;
    } counts[] = {
        {"length 0", &dngckkvInterface::GetShortEdgesCount, 0, dngck::kOutOfRange},
        {"length above 20000", &dngckkvInterface::GetShortEdgesCount, 20000 + 1e-11, dngck::kOutOfRange},
        {"length 20000", &dngckkvInterface::GetShortEdgesCount, 20000, dngck::kOk},
        {"angle 0", &dngckkvInterface::GetKnifeEdgesCount, 0, dngck::kOutOfRange},
        {"angle 180", &dngckkvInterface::GetKnifeVerticesCount, 180, dngck::kOk},
        {"length 1e-8", &dngckkvInterface::GetSliverFacesCount, 1e-8, dngck::kOk},
    };
    for (const Count& c : counts) {
        // Cleared for each case, so that a status left by the case before cannot pass for this
        // one's answer.
        status = -1;
        const LONG count = (tool->*c.method)(c.value, &status);
        EXPECT_EQ(status, c.status) << c.what;
        if (c.status == dngck::kOutOfRange) {
            EXPECT_EQ(count, -1) << c.what << ": a refused limit counts nothing";
        }
    }
    // The table asks for knife edges once, with angle 0. The accepted angle of 180 went to the
    // knife vertices and has no say in this check.
    EXPECT_EQ(g_pGCKApp->GetCheckKnifeEdge(), 0) << "an angle out of range clears its check";

    // Another tool's start is refused while the session runs; the session itself still ends.
    EXPECT_EQ(tool->Init(), dngck::kToolRunning);
    EXPECT_EQ(tool->ShowResultsDialog(), dngck::kOk);
    // While the page is open the session can neither be closed nor shown a second time. OnClosed
    // on the page is what lets the next Close succeed.
    EXPECT_EQ(tool->Close(), dngck::kPageOpen);
    EXPECT_EQ(tool->ShowResultsDialog(), dngck::kPageOpen);
    ActiveDoc()->GetResultsPage()->OnClosed();
    EXPECT_EQ(tool->Close(), dngck::kOk);
    // Closing again without a session is answered with kOk, so a script may call Close twice.
    EXPECT_EQ(tool->Close(), dngck::kOk);
    // After Close the count is 0, whereas the call before Init answered -1, both with kNoSession.
    // A caller has to look at the status, because 0 alone could also mean that nothing was found.
    EXPECT_EQ(tool->GetDiscontinuousEdgesCount(&status), 0);
    EXPECT_EQ(status, dngck::kNoSession);

    // Dispatch ids follow the dispatch map: the knife vertex method before the knife edge one.
    IDispatch* dispatch = tool->GetIDispatch(FALSE);
    // Names and ids pair up by position, so GetKnifeVerticesCount belongs to 5 and
    // GetKnifeEdgesCount to 6. Scripts bound to the numbers would call the wrong method if the two
    // changed places.
    const wchar_t* names[] = {L"GetKnifeVerticesCount", L"GetKnifeEdgesCount", L"init", L"Close"};
    const DISPID expected[] = {5, 6, 1, 12};
    for (int i = 0; i < 4; ++i) {
        DISPID id = 0;
        LPOLESTR name = const_cast<LPOLESTR>(names[i]);
        ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << kv::ToUtf8(names[i]);
        EXPECT_EQ(id, expected[i]) << kv::ToUtf8(names[i]);
    }
}

// Both short edges of the block are found with the limit 0.0001 and neither with 0.00001, so a
// change of the limit shows in the count.
TEST_F(ShapeAuditTest, AScriptCountsTheChamferedBlockAndASecondAskReplacesTheFirst) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(ChamferedBlock(), "block.kvlprt"));
    dngckkvInterface* tool = Automation();
    ASSERT_EQ(tool->Init(), dngck::kOk);
    LONG status = -1;
    EXPECT_EQ(tool->GetShortEdgesCount(0.0001, &status), 2);
    EXPECT_EQ(status, dngck::kOk);
    EXPECT_EQ(tool->GetShortEdgesCount(0.00001, &status), 0) << "the second run's results only";
    // Results that piled up would give 4 here, 2 from the first run and 2 from this one.
    EXPECT_EQ(tool->GetShortEdgesCount(0.0001, &status), 2);
    EXPECT_EQ(tool->GetSliverFacesCount(0.0001, &status), 1);
    EXPECT_EQ(tool->GetSmallFacesCount(0.0001, &status), 0);
    EXPECT_EQ(tool->GetKnifeEdgesCount(5, &status), 0);
    EXPECT_EQ(tool->GetDiscontinuousFacesCount(&status), 0);
    EXPECT_EQ(status, dngck::kOk);
    EXPECT_EQ(tool->Close(), dngck::kOk);
    // Close has to free two things, the application's own busy state and the tool lock in the
    // admin interface. If either stayed, a later start could be refused.
    EXPECT_FALSE(g_pGCKApp->IsBusy());
    EXPECT_FALSE(GetAdmin()->GetToolRunning(dnAnyTool));
    EXPECT_TRUE(JournalLines().empty() ||
                std::find(JournalLines().begin(), JournalLines().end(),
                          L"longstatus = kvUtilGeometryAnalysis.Close()") == JournalLines().end())
        << "a script session records nothing";
}

// Saves into one folder again and again, so the order of the calls decides the answers: first a
// new report, then refusals because it exists, then the overwrite.
TEST_F(ShapeAuditTest, TheReportFolderListsEveryCheckAndRefusesBadNames) {
    dngckkvInterface* tool = ScriptOnChamferedBlock();
    ASSERT_NE(tool, nullptr);
    const fs::path report = folder_ / "reports" / "Block check";
    // Only the parent folder is made here; the report's own folder has to come from SaveReport2.
    fs::create_directories(report.parent_path());
    // A user's file where a package would be built must survive the package.
    std::ofstream(report.string() + ".ruz") << "mine";
    const CString path(report.wstring().c_str());
    EXPECT_EQ(tool->SaveReport2(path, VARIANT_TRUE, VARIANT_FALSE), dngck::kOk);
    const std::wstring details = ReadReportPage(report / "dnReport" / "details.htm");
    for (const wchar_t* check : {L"Short edges", L"Small faces", L"Sliver faces", L"Knife edges",
                                 L"Knife vertices", L"Discontinuous faces", L"Discontinuous edges"})
        EXPECT_NE(details.find(check), std::wstring::npos) << kv::ToUtf8(check);
    EXPECT_NE(details.find(L"Current.jpg"), std::wstring::npos) << "the view picture";
    EXPECT_TRUE(fs::exists(report / "dnReport" / "jpeg" / "Current.jpg"));
    // The package goes by the report's name, which here is also the name of the user's file beside
    // the report. The file must keep its text while the package is found in the document's
    // storage.
    std::ifstream kept(report.string() + ".ruz");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "mine");
    EXPECT_EQ(ActiveDoc()->IsFileStored(L"Block check.ruz"), 1);

    EXPECT_EQ(tool->SaveReport(path), dngck::kReportExists);
    EXPECT_EQ(tool->SaveReport2(path, VARIANT_TRUE, VARIANT_FALSE), dngck::kReportExists);
    EXPECT_EQ(tool->SaveReport2(path, VARIANT_FALSE, VARIANT_TRUE), dngck::kOk) << "overwrite";
    // The first name holds a character that Windows does not allow in file names. "." and ".."
    // would lead to the reports folder itself or to its parent, and the last name is nothing but
    // blanks.
    for (const wchar_t* name : {L"bad|name", L".", L"..", L"  "}) {
        const CString bad = CString((folder_ / "reports").wstring().c_str()) + L"/" + name;
        EXPECT_EQ(tool->SaveReport(bad), dngck::kBadReportName) << kv::ToUtf8(name);
    }
    // A report page that cannot be written answers the report folder's code; the package made
    // from the complete report before stays as it was.
    const fs::path blocked = folder_ / "reports" / "Blocked";
    // A folder with the page's name stands where the page has to be written, so the file cannot be
    // created. Overwriting is asked for in the call, so that the existing report folder is not
    // itself the reason for the refusal.
    fs::create_directories(blocked / "dnReport" / "contents.htm");
    EXPECT_EQ(tool->SaveReport2(CString(blocked.wstring().c_str()), VARIANT_TRUE, VARIANT_TRUE),
              dngck::kReportFolderFailed);
    EXPECT_EQ(ActiveDoc()->IsFileStored(L"Blocked.ruz"), 0);
    EXPECT_EQ(tool->Close(), dngck::kOk);
}

/// Runs the page session of the command on the chamfered block up to its results.
dnPMPropPageGckResults* CalculateOnPage(dngckKvDoc* doc) {
    // The page is looked up right after the command returns, so the command has to create it
    // before it comes back. The wrapper `doc` is fetched by the caller before the command runs and
    // must exist by then.
    dngckOnGeomCheck();
    dnPMPropPageGckResults* page = doc ? doc->GetResultsPage() : nullptr;
    if (page)
        page->OnButtonPressed(dngck_page::kCalculate);
    return page;
}

TEST_F(ShapeAuditTest, APageSessionListsTheGroupsAndSelectsAGroupInOneCall) {
    ASSERT_TRUE(Start());
    auto part = Open(ChamferedBlock(), "block.kvlprt");
    ASSERT_TRUE(part);
    // Switched on before the command, because the picture and label calls are made while the page
    // is being set up. The log is one shared instance, which is why the test turns it off at its
    // end.
    kv::host::CallLog::Instance().SetEnabled(true);
    dnPMPropPageGckResults* page = CalculateOnPage(ActiveDoc());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->HasResults(), 1);
    // The page shows its picture, and each number box its two picture labels.
    EXPECT_EQ(kv::host::CallLog::Instance().Find("SetPicture").size(), 1u);
    EXPECT_FALSE(kv::host::CallLog::Instance().Find("SetPictureLabelByName").empty());
    CTreePanelCtlDispatch* tree = page->GetTree();
    // typeid compares the exact class, so nodes of derived classes, such as dngckVertexNode, are
    // left out and the group nodes remain. A group without results is listed too, with (0).
    std::vector<std::wstring> roots;
    for (int i = 0; i < page->GetNodeCount(); ++i)
        if (typeid(*page->GetNode(i)) == typeid(dngckTreeNode))
            roots.push_back(tree->GetItemText(page->GetNode(i)->GetItem()).GetString());
    EXPECT_EQ(roots, (std::vector<std::wstring>{L"(2) Short edges", L"(0) Small faces", L"(1) Sliver faces",
                                                L"(0) Knife edges", L"(0) Knife vertices",
                                                L"(0) Discontinuous faces", L"(0) Discontinuous edges"}));

    // The fill activated the first group: both short edges selected by one host call.
    kv::ComPtr<ISelectionManager> selection;
    part->GetSelectionManager(selection.GetAddressOf());
    LONG selected = 0;
    selection->GetSelectedObjectCount(-1, &selected);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(kv::host::CallLog::Instance().Find("MultiSelect").size(), 1u);

    // Back with No keeps everything; Yes returns to the options.
    kv::ui::ScopedScript script;
    // The answers are used in the order given: the first Back gets No, the second gets Yes.
    script.msgbox().answer(IDNO);
    script.msgbox().answer(IDYES);
    page->OnButtonPressed(dngck_page::kBack);
    EXPECT_EQ(page->HasResults(), 1);
    selection->GetSelectedObjectCount(-1, &selected);
    EXPECT_EQ(selected, 2);
    page->OnButtonPressed(dngck_page::kBack);
    EXPECT_EQ(page->HasResults(), 0);
    // Going back to the options also drops the document's library interface, not just the list on
    // the page.
    EXPECT_EQ(ActiveDoc()->GetLibInterface(), nullptr);
    kv::host::CallLog::Instance().SetEnabled(false);
}

TEST_F(ShapeAuditTest, AKnifeVertexDrawsItsTwoEdgesUntilTheNextClick) {
    ASSERT_TRUE(Start());
    auto part = Open(KnifePrism(), "prism.kvlprt");
    ASSERT_TRUE(part);
    dnPMPropPageGckResults* page = CalculateOnPage(ActiveDoc());
    ASSERT_NE(page, nullptr);
    dngckVertexNode* vertex = nullptr;
    dngckTreeNode* group = nullptr;
    // Takes the first vertex node and the first node whose label has the text after its start. A
    // group label begins with its count, so in "(0) Knife edges" the text is found at position 4;
    // a label starting with the text itself would not count.
    for (int i = 0; i < page->GetNodeCount(); ++i) {
        if (!vertex)
            vertex = dynamic_cast<dngckVertexNode*>(page->GetNode(i));
        if (!group && page->GetNode(i)->GetLabel().Find(L"Knife edges") > 0)
            group = page->GetNode(i);
    }
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(vertex->GetFirstEdge(), nullptr);
    ASSERT_NE(vertex->GetSecondEdge(), nullptr);
    IDispatch* owner = static_cast<IDispatch*>(part.Get());
    vertex->Activate();
    auto overrides = kv::host::DisplayOverridesOf(owner);
    ASSERT_EQ(overrides.size(), 2u);
    double red = 0, green = 0, blue = 0;
    // The expected colour is asked of the highlight manager instead of being written into the
    // test, so the check holds for whatever colour is set.
    ActiveDoc()->GetHighlightMgr()->GetColour(red, green, blue);
    EXPECT_EQ(overrides[0].second.red, red);
    EXPECT_EQ(overrides[0].second.green, green);
    EXPECT_EQ(overrides[0].second.mode, 1);
    // Activating any other node must undo the colouring on both sides: the host's overrides are
    // gone, and the vertex node no longer believes that its edges are coloured.
    group->Activate();
    EXPECT_TRUE(kv::host::DisplayOverridesOf(owner).empty());
    EXPECT_FALSE(vertex->EdgesColoured());
}

} // namespace
} // namespace shapeaudit_test

namespace shapeaudit_test {
namespace {

TEST_F(ShapeAuditTest, AStartWithoutItsResourcesLeavesEveryEntryRefusing) {
    // The language is set before the entry point runs, since the failure has to happen during the
    // start. The fixture's Start is not used, as the result is looked at here.
    host_->SetLanguage(L"missing");
    EXPECT_EQ(dngckInitUserDLL3(host_.Get()), 0) << "the loader hears success";
    ASSERT_NE(g_pGCKApp, nullptr);
    EXPECT_FALSE(g_pGCKApp->IsInitialised());
    // With this block the first test gets 1 from the button, so the 0 below comes from the failed
    // start and not from the document.
    ASSERT_TRUE(Open(ChamferedBlock(), "block.kvlprt"));
    EXPECT_EQ(dngckUpdateButtonState(), 0);
    dngckOnGeomCheck();
    // A wrapper for the document may or may not exist after such a start, and both are accepted.
    // What must not exist is a results page.
    if (dngckKvDoc* doc = g_pGCKApp->GetActivePartDoc()) {
        EXPECT_EQ(doc->GetResultsPage(), nullptr);
    }
    dngckkvInterface* tool = Automation();
    ASSERT_NE(tool, nullptr);
    // A part is open, so the answer is kNoSession and not kNoPart. The lock check after it makes
    // sure that the refused calls did not leave the tool marked as running.
    EXPECT_EQ(tool->Init(), dngck::kNoSession);
    EXPECT_FALSE(GetAdmin()->GetToolRunning(dnAnyTool));
}

} // namespace
} // namespace shapeaudit_test

namespace shapeaudit_test {
namespace {

// Takes one threshold too small for six decimals and one that fits them, so both ways of writing a
// number appear in the same journal.
TEST_F(ShapeAuditTest, RecordedThresholdsReadBackAsTheValuesThatRan) {
    ASSERT_TRUE(Start());
    dngckKvJournalManager* journal = g_pGCKApp->GetJournalManager();
    ASSERT_NE(journal, nullptr);
    journal->StartJournalSession();
    dngckCheckOptions options;
    options.CheckSmallEdge = 1;
    options.ParamSmallEdge = 1e-8; // "%f" would write 0.000000, which a replay refuses
    options.CheckKnifeEdge = 1;
    options.ParamKnifeEdge = 5;
    journal->RecordChecks(options);
    journal->WriteSession();
    const std::vector<std::wstring>& lines = JournalLines();
    // The lines are addressed from the end, as the number of lines before them is not fixed. With
    // exactly four lines, the short edge call is at index 1 and the knife edge call at index 3.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3],
              L"lShortEdgeCount = kvUtilGeometryAnalysis.GetShortEdgesCount(1e-08,longstatus)");
    EXPECT_EQ(lines.back(),
              L"lKnifeEdgeCount = kvUtilGeometryAnalysis.GetKnifeEdgesCount(5.000000,longstatus)");
}

} // namespace
} // namespace shapeaudit_test

namespace shapeaudit_test {
namespace {

TEST_F(ShapeAuditTest, AScriptShowsItsChecksOnThePageAndKeepsOrReplacesAnAttachedPackage) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(ChamferedBlock(), "block.kvlprt"));
    dngckkvInterface* tool = Automation();
    ASSERT_EQ(tool->Init(), dngck::kOk);
    LONG status = -1;
    // This is the only check the script runs, and the stored values compared further down depend
    // on that.
    EXPECT_EQ(tool->GetDiscontinuousEdgesCount(&status), 0);
    EXPECT_EQ(status, dngck::kOk);

    // A package of the report's name already attached: kept without overwrite, replaced with it.
    const fs::path first = folder_ / "one" / "Block";
    // Both paths end in "Block", so the packages share a name while the report folders differ. The
    // second save can then be refused for the package alone and not for an existing report.
    const fs::path second = folder_ / "two" / "Block";
    fs::create_directories(first.parent_path());
    fs::create_directories(second.parent_path());
    EXPECT_EQ(tool->SaveReport2(CString(first.wstring().c_str()), VARIANT_TRUE, VARIANT_FALSE), dngck::kOk);
    EXPECT_EQ(tool->SaveReport2(CString(second.wstring().c_str()), VARIANT_TRUE, VARIANT_FALSE),
              dngck::kPackageExists);
    EXPECT_TRUE(fs::exists(second / "dnReport" / "details.htm")) << "the report itself is written";
    // Overwriting now covers both: the report left in this folder by the refused call and the
    // package attached by the first save.
    EXPECT_EQ(tool->SaveReport2(CString(second.wstring().c_str()), VARIANT_TRUE, VARIANT_TRUE), dngck::kOk);

    EXPECT_EQ(tool->ShowResultsDialog(), dngck::kOk);
    dnPMPropPageGckResults* page = ActiveDoc()->GetResultsPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->HasResults(), 1);
    // A new key object reads what showing the page has stored. CheckDiscontinuousGeometry is 1
    // although only the edge half of it ran, and CheckSmallEdge is 0, which its default of 1 could
    // not give.
    dngckKvSettings stored;
    stored.LoadValues();
    const std::pair<const wchar_t*, int> expected[] = {
        {L"CheckDiscontEdge", 1}, {L"CheckDiscontFace", 0},           {L"CheckSmallEdge", 0},
        {L"CheckKnifeVertex", 0}, {L"CheckDiscontinuousGeometry", 1}, {L"CheckSharpAngles", 0}};
    for (const auto& [name, value] : expected) {
        // Starts at -1, so a value missing from the store fails even where 0 is expected.
        int read = -1;
        stored.GetIntValue(name, read);
        EXPECT_EQ(read, value) << kv::ToUtf8(name);
    }
    // The page goes first, because Close answers kPageOpen as long as it is shown.
    page->OnClosed();
    EXPECT_EQ(tool->Close(), dngck::kOk);
    EXPECT_EQ(tool->GetShortEdgesCount(0.0001, &status), 0);
    EXPECT_EQ(status, dngck::kNoSession);
}

} // namespace
} // namespace shapeaudit_test
