// The main dialog driven as a user would: kinds and filter rows ticked, the run button, the result
// list with its colours in the view, and the end with Done or Cancel.
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IFace.h"
#include "host/api/IFrame.h"
#include "host/api/ISelectionManager.h"
#include "host/app/KelvaneCommand.h"
#include "host/geometry/EntitySelection.h"
#include "platform/base/Utf.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/mfc/window/Scrolling.h"
#include "platform/ui/UiDriver.h"
#include "tools/filterpick/CFilterPickCtlCtrl.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFaceColorStore.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslMainDlg.h"
#include "tools/filterpick/dnpslResourceIds.h"
#include "tools/filterpick/dnpslResultNode.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace filterpick_test {
namespace {

// Owns the parent window, the dialog and a count of session ends. OpenDialog does by hand what the
// control does in the task pane, including the global pointer to the dialog, and the tests then
// send the dialog the messages a user would cause. A test may destroy the dialog itself, as long
// as it clears the global pointer first; TearDown copes with either state.
class MainDialog : public FilterPickTest {
protected:
    /// Opens the dialog on the example part with only `kind` (a check box id) chosen and only
    /// `row` ticked.
    dnpslMainDlg* OpenDialog(UINT kind, int row) {
        // A null answer means that the failure is already reported, so the tests need no more than
        // ASSERT_NE to stop.
        if (!StartOn(Symmetric(), "symmetric.kvlprt"))
            return nullptr;
        EXPECT_TRUE(
            parent_.CreateEx(0, nullptr, L"Power Select", WS_POPUP, CRect(0, 0, 400, 700), nullptr, 0));
        dialog_ = std::make_unique<dnpslMainDlg>(Doc(), &parent_);
        // The global does not own the dialog; dialog_ does. Whoever destroys the dialog must clear
        // the global first, or it is left pointing at freed memory.
        g_pPSLMainDialog = dialog_.get();
        // Captures the fixture, so the dialog must not outlive it. The counter lets a test tell
        // one end from none or from two.
        dialog_->m_onEnd = [this] { ++ended_; };
        {
            dnResLoader scope;
            if (!dialog_->Create(dnpslMainDlg::IDD, &parent_)) {
                ADD_FAILURE() << "dialog 321 was not created";
                return nullptr;
            }
        }
        // Sets each box both ways instead of ticking just the wanted one, so the kinds the dialog
        // came up with do not matter. This has to follow Create, as the controls do not exist
        // before it.
        for (UINT id : {IDC_EDGES, IDC_LOOPS, IDC_FACES, IDC_FEATURES})
            dialog_->CheckDlgButton(id, id == kind ? BST_CHECKED : BST_UNCHECKED);
        for (int i = 0; i < dialog_->FilterList().GetCount(); ++i)
            dialog_->FilterList().SetCheck(i, i == row ? 1 : 0);
        // The user picks the row, which shows its panel.
        dialog_->FilterList().SetCurSel(row);
        // SetCurSel sends no selection message to the parent, so the handler that shows the row's
        // panel is called directly.
        dialog_->OnFilterSelChange();
        return dialog_.get();
    }
    // SendMessage returns after the handler has finished, so the results of a run, or the end of
    // the session, can be checked on the next line.
    void Press(UINT id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Takes things down from the inside out: the global pointer, the dialog's window, the dialog
    // object, the parent window, then the host in the base class. Destroying the parent first
    // would take the dialog's window along with it. The window checks allow for tests that
    // destroyed theirs already.
    void TearDown() override {
        if (dialog_) {
            g_pPSLMainDialog = nullptr;
            if (dialog_->m_hWnd)
                dialog_->DestroyWindow();
            dialog_.reset();
        }
        if (parent_.m_hWnd)
            parent_.DestroyWindow();
        FilterPickTest::TearDown();
    }
    /// The display override of an entity of the active part, or mode 0.
    kv::host::DisplayOverride OverrideOf(IDispatch* entity) {
        // Compares addresses, so the entity must be given as the same pointer under which the host
        // keeps its colour.
        for (const auto& [object, colour] : kv::host::DisplayOverridesOf(Doc()->GetModelDoc2()))
            if (object == entity)
                return colour;
        return {};
    }

    CWnd parent_;
    std::unique_ptr<dnpslMainDlg> dialog_;
    // Counts the calls of m_onEnd; it stays 0 while the session is open.
    int ended_ = 0;
};

// Follows one session from the run to Done, then saves the journal as a macro and plays it back.
// Of the part's 16 edges the 14 convex ones are expected at each stage: in the list, in the
// selection after Done and in the playback.
TEST_F(MainDialog, ConvexEdgesAreListedInTheResultColourAndDoneSelectsThemAndEnds) {
    ASSERT_NE(OpenDialog(IDC_EDGES, 0), nullptr);
    Press(IDOK);
    CListBox& results = dialog_->ResultList();
    ASSERT_EQ(results.GetCount(), 14);
    CString first;
    results.GetText(0, first);
    EXPECT_EQ(first, CString(L"Edge <1>"));
    double resultColour[3];
    // Turns the configured result colour into fractions from 0 to 1, the form in which the host
    // reports a display colour.
    dnpslColourFractions(g_pslColours.colourB, resultColour);
    for (int row = 0; row < results.GetCount(); ++row) {
        // Each row carries its result node as item data; for an edge the node highlights exactly
        // that edge.
        auto* node = static_cast<dnpslResultNode*>(results.GetItemDataPtr(row));
        ASSERT_EQ(node->HighlightEdges().size(), 1u);
        const kv::host::DisplayOverride colour =
            OverrideOf(reinterpret_cast<IDispatch*>(node->HighlightEdges()[0].Get()));
        EXPECT_EQ(colour.mode, 2) << row;
        EXPECT_DOUBLE_EQ(colour.red, resultColour[0]) << row;
        EXPECT_DOUBLE_EQ(colour.blue, resultColour[2]) << row;
    }
    // Emptied so that the 14 objects counted after Done can come from nothing but Done.
    Doc()->GetModelDoc2()->ClearSelection();
    // Taken before Done, which writes the whole run to the journal at once. The check for ten more
    // lines also guarantees that stepping back 8 from the end stays within the vector.
    const size_t before = host_->MacroJournal().Lines().size();
    Press(IDC_DONE);
    EXPECT_EQ(ended_, 1) << "EndPSSession";
    kv::ComPtr<ISelectionManager> selection;
    Doc()->GetModelDoc2()->GetSelectionManager(selection.GetAddressOf());
    LONG selected = 0;
    selection->GetSelectedObjectCount(-1, &selected);
    EXPECT_EQ(selected, 14);
    EXPECT_TRUE(kv::host::DisplayOverridesOf(Doc()->GetModelDoc2()).empty()) << "the edges' colours went";
    const std::vector<std::wstring>& lines = host_->MacroJournal().Lines();
    ASSERT_GE(lines.size(), before + 10);
    const std::vector<std::wstring> tail(lines.end() - 8, lines.end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{
                        L"longstatus = kvUtilPsl.Init()", L"longstatus = kvUtilPsl.SetSelectEntitiesTypes(1)",
                        L"longstatus = kvUtilPsl.SetShowHiddenEntities(false)",
                        L"longstatus = kvUtilPsl.SetEdgeConvexityFilter(True, False, False)",
                        L"varEntCount = kvUtilPsl.RunVovozAvevuv(0, longstatus)",
                        L"longstatus = kvUtilPsl.SelectResults()", L"longstatus = kvUtilPsl.Close()",
                        L"'--------------------Power Select--------------------"}));
    EXPECT_EQ(g_pPSLApp->m_active, 0);

    // The pane goes with its control, and with it the dialog that held the tool.
    g_pPSLMainDialog = nullptr;
    dialog_->DestroyWindow();
    dialog_.reset();

    // The journal plays back in kelvane, with the suite installed, to the same selection.
    std::ostringstream out, error;
    // Playback calls the tool through its add-in, so the add-in has to be registered before the
    // macro runs.
    ASSERT_EQ(kv::host::RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error),
              kv::host::exit_code::kOk)
        << error.str();
    const fs::path macro = folder_ / "replay.kvb";
    ASSERT_TRUE(host_->MacroJournal().Save(macro.wstring()));
    std::stringstream text;
    // The stream is a temporary and closes at the end of this statement, which frees the file for
    // the rewrite below.
    text << std::ifstream(macro, std::ios::binary).rdbuf();
    std::string replay = text.str();
    // The last "End Sub" closes the last procedure, so the added lines run after all the recorded
    // ones, when the selection has been made.
    const size_t end = replay.rfind("End Sub");
    ASSERT_NE(end, std::string::npos);
    replay.insert(end, "Set selection = Part.GetSelectionManager()\n"
                       "edges = selection.GetSelectedObjectCount(-1)\n"
                       "Debug.Print edges, longstatus\n");
    // Again a temporary: the text is flushed and the file closed before RunKelvane opens it.
    std::ofstream(macro, std::ios::binary | std::ios::trunc) << replay;
    std::ostringstream runOut, runError;
    EXPECT_EQ(kv::host::RunKelvane({"run", macro.string()}, runOut, runError), kv::host::exit_code::kOk)
        << runError.str() << replay;
    // The output is the number of selected objects and the last status. The final recorded call to
    // set longstatus is Close, so the 0 is its answer.
    EXPECT_EQ(runOut.str(), "14 0\n") << replay;
}

TEST_F(MainDialog, AScriptedSessionTicksConvexityRunsAndEndsWithDone) {
    // Loops and the feature colour filter were chosen last time; the user switches to convex edges.
    ASSERT_NE(OpenDialog(IDC_LOOPS, 3), nullptr);
    // On screen, as the control shows it in the task pane.
    parent_.ShowWindow(SW_SHOW);
    dialog_->ShowWindow(SW_SHOW);
    Doc()->GetModelDoc2()->ClearSelection();
    kv::ui::ScopedScript script;
    script.strict();
    // The order matters. A row is selected before space is pressed on it, because space inverts
    // the row whose panel is shown. OK comes before Done, because Done selects what the run has
    // listed.
    script.pump()
        .check(IDC_EDGES, 1)
        .check(IDC_LOOPS, 0)
        .select(IDC_FILTER_LIST, 3)
        .key(VK_SPACE)
        .select(IDC_FILTER_LIST, 0)
        .key(VK_SPACE)
        .click(IDOK)
        .click(IDC_DONE);
    MSG msg;
    // The script's steps are taken while messages are pumped. PeekMessageW does not wait on an
    // empty queue, and the loop gives up after three rounds, so a script that gets stuck fails the
    // checks below instead of hanging the test.
    for (int pumps = 0; pumps < 3 && !ended_; ++pumps)
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    // The streamed text is evaluated just when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(kv::ui::Errors().empty()) << kv::ToUtf8(kv::ui::Errors().front());
    EXPECT_EQ(ended_, 1) << "Done ends the session";
    kv::ComPtr<ISelectionManager> selection;
    Doc()->GetModelDoc2()->GetSelectionManager(selection.GetAddressOf());
    LONG selected = 0;
    selection->GetSelectedObjectCount(-1, &selected);
    EXPECT_EQ(selected, 14) << "the convex edges";
    const std::vector<std::wstring>& lines = host_->MacroJournal().Lines();
    // The journal must name the kind and filter the user switched to, not the loops and feature
    // colour the dialog opened with.
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"longstatus = kvUtilPsl.SetSelectEntitiesTypes(1)"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        L"longstatus = kvUtilPsl.SetEdgeConvexityFilter(True, False, False)"),
              lines.end());
}

// Space does two different things. On the row whose panel is shown it inverts the tick; on another
// current row it shows the panel and leaves the tick alone, so a second press is needed to tick
// it.
TEST_F(MainDialog, SpaceTicksOnlyTheRowWhosePanelIsShown) {
    ASSERT_NE(OpenDialog(IDC_EDGES, 0), nullptr);
    CCheckListBox& filters = dialog_->FilterList();
    // Sent straight to the list, as the keyboard would reach it with the focus there, and handled
    // before the call returns.
    auto space = [&] { filters.SendMessage(WM_KEYDOWN, VK_SPACE, 1); };
    space();
    EXPECT_EQ(filters.GetCheck(0), 0) << "the shown row's tick is inverted";
    EXPECT_EQ(dialog_->CurrentFilterRow(), 0);
    // The current row moves without its panel being shown: the first space only shows it.
    filters.SetCurSel(2);
    space();
    EXPECT_EQ(filters.GetCheck(2), 0);
    EXPECT_EQ(dialog_->CurrentFilterRow(), 2) << "its panel is shown now";
    space();
    EXPECT_EQ(filters.GetCheck(2), 1);
    // Row 0 lost its tick to the first press and row 2 is the one now set; the others were never
    // touched.
    for (int row : {0, 1, 3, 4, 5, 6})
        EXPECT_EQ(filters.GetCheck(row), 0) << row;
}

TEST_F(MainDialog, TheResultMenuClearsAllOrRemovesTheSelectedAndOffersRemoveOnlyWithASelection) {
    ASSERT_NE(OpenDialog(IDC_EDGES, 0), nullptr);
    Press(IDOK);
    ASSERT_EQ(dialog_->ResultList().GetCount(), 14);
    // Steps on the same list, in order.
    struct Step {
        const char* what;
        std::vector<int> selected;
        int pick;
        int rowsLeft;
        bool asked;
    };
    // Each step starts from the list the one before it left: 14 rows, still 14 after the refused
    // removal, 12 once rows 0 and 3 are gone, then 0. Changing the order changes the counts.
    const Step steps[] = {
        {"remove is not offered without a selection", {}, 32773, 14, true},
        {"remove the selected", {0, 3}, 32773, 12, true},
        {"clear all", {}, 32772, 0, true},
        {"no menu over an empty list", {}, 32772, 0, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Index -1 addresses all rows of a multiple-selection list, so the selection of the
        // previous step is gone.
        dialog_->ResultList().SetSel(-1, FALSE);
        for (int row : step.selected)
            dialog_->ResultList().SetSel(row, TRUE);
        // Drops the requests and errors recorded so far, so that the counts below belong to this
        // step alone.
        kv::ui::ResetForTests();
        {
            kv::ui::ScopedScript script;
            // Marked optional because the last step must bring up no menu, which leaves this
            // answer unused.
            script.menu(333).answer(step.pick).optional();
            // The menu key over the result list.
            dialog_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(dialog_->ResultList().m_hWnd),
                                 MAKELPARAM(-1, -1));
        }
        EXPECT_EQ(dialog_->ResultList().GetCount(), step.rowsLeft);
        EXPECT_EQ(dialog_->ResultsListed(), step.rowsLeft > 0);
        EXPECT_EQ(kv::ui::Requests().size(), step.asked ? 1u : 0u);
        // Answering with a command the menu does not offer is recorded as an error. That is
        // expected in the first step, where remove is picked with nothing selected, and in no
        // other.
        const bool refused = !kv::ui::Errors().empty();
        EXPECT_EQ(refused, step.pick == 32773 && step.selected.empty()) << "a pick the menu does not offer";
    }
    kv::ui::ResetForTests();
}

TEST_F(MainDialog, ThePanelsFollowTheFilterListWidthAndTheDialogScrollsWithinItsFirstSize) {
    ASSERT_NE(OpenDialog(IDC_EDGES, 0), nullptr);
    CRect first;
    dialog_->GetWindowRect(&first);
    CRect list;
    dialog_->FilterList().GetWindowRect(&list);
    // The message is sent without resizing the window, so the handler works with the size in the
    // message: half the first size each way.
    dialog_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(first.Width() / 2, first.Height() / 2));
    for (int row = 0; row < 7; ++row) {
        CRect panel;
        dialog_->PanelOfRow(row)->GetWindowRect(&panel);
        EXPECT_EQ(panel.Width(), list.Width() + 3) << row;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(dialog_->GetScrollInfo(SB_VERT, &info, SIF_ALL));
    // The scroll range is the full height of the dialog and the page is the half that is visible.
    EXPECT_EQ(info.nMax, first.Height());
    EXPECT_EQ(int(info.nPage), first.Height() / 2);
    // A thumb track goes to its position, lines and pages move 2 pixels.
    struct Move {
        UINT code;
        int pos;
        int expected;
    };
    // The moves build on one another: to 100, a line up to 98, a page down to 100, no change at
    // the end of scrolling, then to 0, where another line up stays at 0 instead of going negative.
    // The position counts for the thumb track alone.
    for (const Move& move : {Move{SB_THUMBTRACK, 100, 100}, Move{SB_LINEUP, 0, 98}, Move{SB_PAGEDOWN, 0, 100},
                             Move{SB_ENDSCROLL, 0, 100}, Move{SB_THUMBTRACK, 0, 0}, Move{SB_LINEUP, 0, 0}}) {
        dialog_->SendMessage(WM_VSCROLL, MAKEWPARAM(move.code, move.pos), 0);
        EXPECT_EQ(dialog_->GetScrollPos(SB_VERT), move.expected) << move.code << " " << move.pos;
    }
    // Leaves the content scrolled by 60, so the return to full size has an offset to undo.
    dialog_->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 60), 0);
    // Back to the full size: nothing left to scroll, and the content is back in place.
    dialog_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(first.Width(), first.Height()));
    ASSERT_TRUE(dialog_->GetScrollInfo(SB_VERT, &info, SIF_ALL));
    EXPECT_EQ(info.nMax, 0);
    EXPECT_EQ(dialog_->GetScrollPos(SB_VERT), 0);
}

// A colour message answers with the brush to paint with. Equal answers for the dialog and a static
// text mean one shared brush, so no seam shows around the texts; a null answer for an edit box
// means the tool sets no brush of its own.
TEST_F(MainDialog, TheDialogAndItsStaticTextsWearTheToolBackground) {
    ASSERT_NE(OpenDialog(IDC_EDGES, 0), nullptr);
    const LRESULT dialogBrush = dialog_->SendMessage(WM_CTLCOLORDLG, 0, 0);
    EXPECT_NE(dialogBrush, 0);
    EXPECT_EQ(dialog_->SendMessage(WM_CTLCOLORSTATIC, 0, 0), dialogBrush);
    EXPECT_EQ(dialog_->OnCtlColor(nullptr, nullptr, CTLCOLOR_EDIT), nullptr) << "other controls keep theirs";
}

// OK alternates here: the first press lists the two cylinder faces, the second clears them, the
// third lists them again. In between one face gets a red of its own and the other stays without,
// so that Cancel has both cases to restore.
TEST_F(MainDialog, CancelGivesEveryColouredFaceItsOwnAppearanceBack) {
    ASSERT_NE(OpenDialog(IDC_FACES, 6), nullptr); // faces, surface type
    dialog_->PanelOfRow(6)->CheckDlgButton(IDC_PSL_SURFACE_CYLINDER, BST_CHECKED);
    Press(IDOK);
    dnpslEngine* engine = Doc()->GetEngine();
    ASSERT_EQ(engine->m_faces.GetSize(), 2);
    // The faces outlive the results the next OK clears.
    const kv::ComPtr<IFace2> own(*engine->m_faces.ElementAt(0));
    const kv::ComPtr<IFace2> plain(*engine->m_faces.ElementAt(1));
    Press(IDOK); // clears the listed results (the question's first answer)
    ASSERT_EQ(dialog_->ResultList().GetCount(), 0);
    VARIANT red;
    const double values[9] = {1, 0, 0, 0.5, 0.5, 0.5, 0.1, 0, 0};
    dnpslMaterialVariant(values, &red);
    VARIANT_BOOL done = 0;
    // Applied while no results are listed, so the red is the face's own appearance and not the
    // result colour when the next OK colours it.
    own->SetMaterialPropertyValues(red, &done);
    VariantClear(&red);

    Press(IDOK);
    ASSERT_EQ(dialog_->ResultList().GetCount(), 2);
    VARIANT shown;
    VariantInit(&shown);
    // This face had no values of its own, so S_OK here can only come from the result colour.
    EXPECT_EQ(plain->GetMaterialPropertyValues(&shown), S_OK) << "listed faces wear the result colour";
    VariantClear(&shown);
    dialog_->OnCancel();
    EXPECT_EQ(ended_, 1);
    double back[9] = {};
    VARIANT kept;
    VariantInit(&kept);
    ASSERT_EQ(own->GetMaterialPropertyValues(&kept), S_OK);
    for (LONG i = 0; i < 9; ++i)
        SafeArrayGetElement(V_ARRAY(&kept), &i, &back[i]);
    VariantClear(&kept);
    EXPECT_DOUBLE_EQ(back[0], 1.0);
    EXPECT_DOUBLE_EQ(back[1], 0.0);
    VariantInit(&kept);
    // S_FALSE means that the face has no values. Writing some neutral colour back would look
    // similar but would answer S_OK and hide the feature's colour from then on.
    EXPECT_EQ(plain->GetMaterialPropertyValues(&kept), S_FALSE) << "a face without its own ends without one";
}

} // namespace
} // namespace filterpick_test

namespace filterpick_test {
namespace {

// Start is not called: the control creates the application itself when it connects. The frame is a
// real host object but not the host's application, which makes it a fair test of the refusal.
TEST_F(FilterPickTest, TheControlRefusesAnObjectThatIsNoHostAndEndsAStartWithoutAPart) {
    dnCmdTargetPtr<CFilterPickCtlCtrl> control(new CFilterPickCtlCtrl);
    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(host_->GetFrame(frame.GetAddressOf()), S_OK);
    EXPECT_EQ(control->ConnectToUtils(frame.Get()), VARIANT_FALSE);
    EXPECT_EQ(g_pPSLApp, nullptr) << "no application without the host";
    EXPECT_EQ(control->StartVovozAvevuv(), VARIANT_TRUE) << "a start answers TRUE without an application";
    EXPECT_EQ(g_pPSLMainDialog, nullptr);
    EXPECT_EQ(control->ConnectToUtils(host_.Get()), VARIANT_TRUE);
    ASSERT_NE(g_pPSLApp, nullptr);
    // Taken so that the failed start can be shown to write nothing to the journal.
    const size_t before = host_->MacroJournal().Lines().size();
    // No part is open: the start says so and answers TRUE; no session opens, so no end event
    // follows and playback is left alone, as nothing would resume it.
    const size_t shown = kv::ui::Requests().size();
    EXPECT_EQ(control->StartVovozAvevuv(), VARIANT_TRUE);
    ASSERT_EQ(kv::ui::Requests().size(), shown + 1);
    EXPECT_EQ(kv::ui::Requests().back().kind, kv::ui::Kind::MsgBox) << "the no-part message";
    EXPECT_EQ(g_pPSLApp->m_active, 0);
    EXPECT_EQ(g_pPSLMainDialog, nullptr);
    EXPECT_EQ(host_->MacroJournal().Lines().size(), before);
    control.reset();
    EXPECT_EQ(g_pPSLApp, nullptr) << "the control's end ends the application";
}

// Goes through three starts on one control. The second comes while a session is open, warns and
// replaces the dialog; the third follows a proper end and brings no warning.
TEST_F(FilterPickTest, ASecondStartWarnsAndStartsAsUsualInPlaceOfTheOpenDialog) {
    ASSERT_TRUE(Open(Symmetric(), "symmetric.kvlprt"));
    CWnd pane;
    ASSERT_TRUE(
        pane.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 700, nullptr, nullptr));
    dnCmdTargetPtr<CFilterPickCtlCtrl> control(new CFilterPickCtlCtrl);
    // The control gets its window inside the pane before the first start, so the dialog has a
    // window to appear in.
    control->CreateControlWindow(pane.m_hWnd, CRect(0, 0, 380, 680));
    ASSERT_EQ(control->ConnectToUtils(host_.Get()), VARIANT_TRUE);
    ASSERT_EQ(control->StartVovozAvevuv(), VARIANT_TRUE);
    // The handle is kept and not the dialog pointer, since the second start destroys that dialog,
    // while IsWindow can still be asked about a dead handle.
    const HWND first = g_pPSLMainDialog ? g_pPSLMainDialog->m_hWnd : nullptr;
    ASSERT_TRUE(first);
    // Counts the warnings since the requests were last reset, not those since the last call. That
    // is why the count must still be 1 after the third start.
    auto warnings = [] {
        int count = 0;
        for (const kv::ui::Request& request : kv::ui::Requests())
            count += request.kind == kv::ui::Kind::MsgBox && (request.type & MB_ICONWARNING) ? 1 : 0;
        return count;
    };
    EXPECT_EQ(warnings(), 0);

    EXPECT_EQ(control->StartVovozAvevuv(), VARIANT_TRUE);
    EXPECT_EQ(warnings(), 1) << "already running";
    ASSERT_NE(g_pPSLMainDialog, nullptr);
    EXPECT_NE(g_pPSLMainDialog->m_hWnd, first) << "a new session's dialog";
    EXPECT_FALSE(::IsWindow(first)) << "the open dialog went first";
    EXPECT_GT(g_pPSLMainDialog->FilterList().GetCount(), 0) << "the new session lists its filters";
    EXPECT_EQ(g_pPSLApp->m_active, 1);

    // Once the session ended, the next start warns no more.
    g_pPSLMainDialog->OnCancel();
    EXPECT_EQ(g_pPSLApp->m_active, 0);
    EXPECT_EQ(control->StartVovozAvevuv(), VARIANT_TRUE);
    EXPECT_EQ(warnings(), 1);
    ASSERT_NE(g_pPSLMainDialog, nullptr);
    EXPECT_EQ(g_pPSLApp->m_active, 1);
    // The session ends before the control goes, and the control goes before the pane that holds
    // its window.
    g_pPSLMainDialog->OnCancel();
    control.reset();
    EXPECT_EQ(g_pPSLMainDialog, nullptr);
    pane.DestroyWindow();
}

} // namespace
} // namespace filterpick_test
