// The selection dialog as the user drives it: the messages of missing choices, browsing, the
// BOM lists of drawings and assemblies, and the documents blocked while it is open.
#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "framework/app/dnResLoader.h"
#include "host/builder/TableBuilder.h"
#include "host/model/CallLog.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDoc.h"

namespace bomdiff_test {

namespace {

using kv::host::TableData;

TableData SmallAssemblyBom() {
    return SimpleBom(L"Bill A", {L"PART NUMBER", L"QTY."}, {{L"1", L"BR-100", L"1"}, {L"2", L"SP-20", L"1"}});
}

// Has the same parts as SmallAssemblyBom but another bill name and another quantity for BR-100, so
// the two documents can be told apart in the lists.
TableData SmallDrawingBom() {
    return SimpleBom(L"Bill D", {L"PART NUMBER", L"QTY."}, {{L"1", L"BR-100", L"2"}, {L"2", L"SP-20", L"1"}});
}

/// The dialog shown in a parent window, as the control shows it.
class ShownDialog {
public:
    // The parent window has to exist before the dialog, which is created as its child. The
    // resource loader is held in this scope while Create loads the dialog template.
    ShownDialog() {
        parent_.CreateEx(0, nullptr, L"control", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr,
                         nullptr);
        dialog = std::make_unique<CSelectionsDlg>(&parent_);
        dnResLoader resources;
        dialog->Create(dnbom::kIddSelections, &parent_);
    }
    ~ShownDialog() {
        // A test may have closed the dialog itself, for example with Cancel, so the window is
        // destroyed only if it still has a handle, and before its parent.
        if (dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        parent_.DestroyWindow();
    }
    HWND Control(int id) const { return kv::wnd::FindById(dialog->GetSafeHwnd(), id); }
    CComboBox* Combo(int id) const { return static_cast<CComboBox*>(dialog->GetDlgItem(id)); }
    /// Browses on one side to `path` through the file picker.
    void Browse(bool reference, const std::wstring& path) {
        kv::ui::ScopedScript script;
        // The answer is queued before the click, because the file picker is asked for while the
        // click is being handled.
        script.file().path(path);
        kv::wnd::Click(Control(reference ? dnbom::kIdcBrowseRef : dnbom::kIdcBrowseMod));
    }
    // Stands for "the dialog was not left disabled": both browse buttons, OK, Cancel and the
    // reference list must be enabled, and the first one that is not gives false.
    bool Usable() const {
        for (int id : {dnbom::kIdcBrowseRef, dnbom::kIdcBrowseMod, IDOK, IDCANCEL, dnbom::kIdcRefDoc})
            if (!::IsWindowEnabled(Control(id)))
                return false;
        return true;
    }

    std::unique_ptr<CSelectionsDlg> dialog;

private:
    CWnd parent_;
};

LONG BlockState(IModelDoc2* doc) {
    // Starts at -1, so a call that writes nothing is not mistaken for 0, the unblocked state.
    LONG state = -1;
    doc->GetBlockingState(&state);
    return state;
}

} // namespace

TEST_F(BomDiffTest, OkWithoutAChoiceOnASideSaysWhichIsMissing) {
    // Both documents are opened before the dialog is created, and the cases below pick them from
    // its lists by title.
    Open(AssemblyWithBoms({SmallAssemblyBom()}), "a.kvlasm");
    Open(DrawingWithBoms({SmallDrawingBom()}), "d.kvldrw");
    ASSERT_TRUE(Start());
    ShownDialog shown;
    // One row for each incomplete choice: neither side, no reference, no compared document, and
    // finally the same document on both sides, which is refused as well.
    struct Case {
        const wchar_t* reference;
        const wchar_t* compared;
        UINT text;
    } cases[] = {
        {L"", L"", dnbom::kIdsNoDocuments},
        {L"", L"d.kvldrw", dnbom::kIdsNoRefName},
        {L"a.kvlasm", L"", dnbom::kIdsNoModName},
        {L"a.kvlasm", L"a.kvlasm", dnbom::kIdsSameDocument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << CStringA(c.reference).GetString() << " / " << CStringA(c.compared).GetString());
        kv::ui::ResetForTests();
        // A side with a title is selected from the list; an empty one is cleared by typing
        // nothing, since the choice of the previous case would otherwise remain.
        for (auto [id, text] :
             {std::pair{dnbom::kIdcRefDoc, c.reference}, std::pair{dnbom::kIdcModDoc, c.compared}})
            if (*text)
                kv::wnd::Select(shown.Control(id), std::wstring(text));
            else
                kv::wnd::Type(shown.Control(id), L"");
        // Messages caused by setting up the choice are dropped, so what follows comes from the
        // click on OK.
        kv::ui::ResetForTests();
        kv::wnd::Click(shown.Control(IDOK));
        const auto texts = MessageTexts();
        ASSERT_FALSE(texts.empty());
        // Comparing the first 20 characters identifies the message without depending on how the
        // rest of it reads.
        EXPECT_EQ(texts.back().substr(0, 20), std::wstring(Text(c.text).GetString()).substr(0, 20));
    }
}

TEST_F(BomDiffTest, BrowsingToAPartOrADocumentWithoutBomKeepsThePreviousChoiceAndTheDialogUsable) {
    // A part and an assembly without any bill are the two refused kinds; the third file is the
    // valid choice that has to survive both refusals.
    const std::wstring part = Write(BlockPart(), "block.kvlprt");
    const std::wstring bare = Write(AssemblyWithBoms({}), "bare.kvlasm");
    const std::wstring withBom = Write(AssemblyWithBoms({SmallAssemblyBom()}), "a.kvlasm");
    ASSERT_TRUE(Start());
    ShownDialog shown;
    shown.Browse(true, withBom);
    ASSERT_NE(shown.dialog->GetRefDoc(), nullptr);
    // The pointer is kept to show that a refused browse leaves the very same document object in
    // place, not an equal one opened again.
    dnbomDoc* chosen = shown.dialog->GetRefDoc();
    EXPECT_EQ(shown.Combo(dnbom::kIdcRefBom)->GetCount(), 1);

    kv::ui::ResetForTests();
    shown.Browse(true, part);
    CString partText;
    // The message names the file by its title without the extension, "block" for block.kvlprt.
    partText.Format(Text(dnbom::kIdsNoDocument).GetString(), L"block");
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{partText.GetString()})
        << "code 6 with the file title";
    EXPECT_TRUE(shown.Usable());
    EXPECT_EQ(shown.dialog->GetRefDoc(), chosen);

    kv::ui::ResetForTests();
    shown.Browse(true, bare);
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{Text(dnbom::kIdsNoBom).GetString()}) << "2011 once";
    EXPECT_EQ(shown.dialog->GetRefDoc(), chosen) << "the previous document stays";
    EXPECT_TRUE(shown.Usable());
}

TEST_F(BomDiffTest, ASplitTableIsListedOnceAndEveryDocumentIsBlockedWhileTheDialogIsOpen) {
    kv::host::builder::TableBuilder split(L"Split");
    split.Columns({L"ITEM NO.", L"PART NUMBER"}, {201}).Bom(L"Bill S");
    for (int i = 1; i <= 4; ++i)
        split.Row({std::to_wstring(i), L"P-" + std::to_wstring(i)});
    auto pieces = split.Split({2, 2});
    for (auto& piece : pieces)
        piece.bomFeature = L"Bill S";
    pieces.push_back(SmallDrawingBom());
    const kv::ComPtr<IModelDoc2> drawing = Open(DrawingWithBoms(pieces), "d.kvldrw");
    const kv::ComPtr<IModelDoc2> assembly = Open(AssemblyWithBoms({SmallAssemblyBom()}), "a.kvlasm");
    ASSERT_TRUE(drawing && assembly);
    ASSERT_TRUE(Start());
    kv::host::CallLog::Instance().SetEnabled(true);
    // Logging starts after the documents are open and the tool has started, so the calls counted
    // below belong to the dialog's lifetime.
    kv::host::CallLog::Instance().Clear();
    {
        // The inner scope ends the dialog before the log is read, so calls made while it is
        // destroyed are counted too.
        ShownDialog shown;
        EXPECT_EQ(BlockState(drawing.Get()), 3);
        EXPECT_EQ(BlockState(assembly.Get()), 3);
        kv::wnd::Select(shown.Control(dnbom::kIdcRefDoc), std::wstring(L"d.kvldrw"));
        CComboBox* boms = shown.Combo(dnbom::kIdcRefBom);
        // Three tables lie on the sheet, but two of them share Bill S, so two entries are
        // expected.
        ASSERT_EQ(boms->GetCount(), 2) << "the split bill once, the other bill";
        CString first;
        boms->GetLBText(0, first);
        EXPECT_EQ(first, CString(L"Bill S"));
        kv::wnd::Click(shown.Control(IDCANCEL));
        // Checked while the dialog object still exists: Cancel itself has to release the
        // documents, not the destructor.
        EXPECT_EQ(BlockState(drawing.Get()), 0);
        EXPECT_EQ(BlockState(assembly.Get()), 0);
    }
    const auto blocks = kv::host::CallLog::Instance().Find("SetBlockingState");
    const auto unblocks = kv::host::CallLog::Instance().Find("ResetBlockingState");
    // Switched off before the assertions, so a failing one cannot leave logging on for the tests
    // after it.
    kv::host::CallLog::Instance().SetEnabled(false);
    // Two open documents need at least one block each; more calls are accepted as long as each
    // passes 3.
    ASSERT_GE(blocks.size(), 2u);
    for (const auto& call : blocks)
        EXPECT_EQ(call.args, "3");
    EXPECT_GE(unblocks.size(), 2u);
}

} // namespace bomdiff_test

namespace bomdiff_test {

TEST_F(BomDiffTest, ADocumentClosedInTheHostLeavesTheDialogsListsAndChoice) {
    const kv::ComPtr<IModelDoc2> assembly = Open(AssemblyWithBoms({SmallAssemblyBom()}), "a.kvlasm");
    Open(DrawingWithBoms({SmallDrawingBom()}), "d.kvldrw");
    ASSERT_TRUE(Start());
    ShownDialog shown;
    // Registers the dialog with the application, through which it is known while the host closes a
    // document. It is unregistered at the end, before the dialog object is destroyed.
    g_pBOMApp->SetSelectionsDlg(shown.dialog.get());
    kv::wnd::Select(shown.Control(dnbom::kIdcRefDoc), std::wstring(L"a.kvlasm"));
    ASSERT_NE(shown.dialog->GetRefDoc(), nullptr);
    BSTR title = nullptr;
    assembly->GetTitle(&title);
    // Closing goes through the host and not the dialog, so the dialog has to follow a change it
    // did not make. The title is a string owned here and freed after the call.
    ASSERT_EQ(host_->CloseDocument(title), S_OK);
    SysFreeString(title);
    EXPECT_EQ(shown.dialog->GetRefDoc(), nullptr) << "no choice of a document that is gone";
    // The closed title must leave the list while the other document stays, which rules out a list
    // that was simply emptied.
    EXPECT_EQ(shown.Combo(dnbom::kIdcRefDoc)->FindStringExact(-1, L"a.kvlasm"), CB_ERR);
    EXPECT_NE(shown.Combo(dnbom::kIdcRefDoc)->FindStringExact(-1, L"d.kvldrw"), CB_ERR);
    g_pBOMApp->SetSelectionsDlg(nullptr);
}

} // namespace bomdiff_test

namespace bomdiff_test {

TEST_F(BomDiffTest, ADialogSmallerThanItsFirstSizeScrollsByTwoPixelsWithinThatSize) {
    ASSERT_TRUE(Start());
    ShownDialog shown;
    CSelectionsDlg& dialog = *shown.dialog;
    CRect initial;
    dialog.GetWindowRect(&initial);
    // Halving both sides makes the dialog smaller than its content, which turns both scroll ranges
    // on.
    dialog.MoveWindow(0, 0, initial.Width() / 2, initial.Height() / 2);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(dialog.GetScrollInfo(SB_HORZ, &info, SIF_RANGE | SIF_POS));
    // The range is the full first size, not the part that is hidden: a dialog first 300 wide has
    // nMax 300 after shrinking to 150.
    EXPECT_EQ(info.nMax, initial.Width());
    ASSERT_TRUE(dialog.GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_POS));
    EXPECT_EQ(info.nMax, initial.Height());

    const HWND window = dialog.GetSafeHwnd();
    ::SendMessageW(window, WM_HSCROLL, SB_LINERIGHT, 0);
    ::SendMessageW(window, WM_HSCROLL, SB_PAGERIGHT, 0);
    // A line step and a page step each move by two: 0 + 2 + 2 = 4.
    EXPECT_EQ(dialog.GetScrollPos(SB_HORZ), 4);
    ::SendMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
    // Tracking the thumb sets the position from the message, 10, and does not add it to the 4
    // reached before.
    EXPECT_EQ(dialog.GetScrollPos(SB_HORZ), 10);
    ::SendMessageW(window, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(dialog.GetScrollPos(SB_VERT), 0) << "never above the top";

    dialog.MoveWindow(0, 0, initial.Width(), initial.Height());
    ASSERT_TRUE(dialog.GetScrollInfo(SB_HORZ, &info, SIF_RANGE | SIF_POS));
    // Growing back removes the range and also returns the position from 10 to 0, so no content
    // stays shifted out of view.
    EXPECT_EQ(info.nMax, 0) << "at its first size nothing scrolls";
    EXPECT_EQ(info.nPos, 0);
}

} // namespace bomdiff_test
