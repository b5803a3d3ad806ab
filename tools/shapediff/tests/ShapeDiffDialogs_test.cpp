// The options sheet with its tolerance page, the part-selection dialog's refusals and its close,
// and the face colour records, driven as a user drives them.
#include "comparebase/dnfdfDefs.h"
#include "featurewrappers/modHostArrays.h"
#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/files/DocumentFile.h"
#include "platform/base/Utf.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"
#include "tools/shapediff/CPropertySheetOptions.h"
#include "tools/shapediff/CResultDlg.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"
#include "tools/shapediff/dngdfSettings.h"
#include "tools/shapediff/gdfFaceColor.h"
#include "tools/shapediff/gdfSmallDialogs.h"
#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shapediff_test {
namespace {

using namespace kv::host;

/// A parent window that keeps the command ids it receives.
class RecordingWnd : public CWnd {
public:
    // Ids in the order they arrive. Nothing clears the list, so it covers the window's whole life,
    // and a test can count on a size of one meaning a single command since SetUp.
    std::vector<UINT> commands;
    // The low word of wParam is the command id; the high word carries the notification code and is
    // dropped. The message still goes on to CWnd, so recording does not change how it is handled.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Gives each test a live window to own its dialogs, on top of what ShapeDiffTest sets up. Tests
// call Start() themselves, because several must open their documents before it.
class GdfDialogs : public ShapeDiffTest {
protected:
    void SetUp() override {
        ShapeDiffTest::SetUp();
        parent_.CreateEx(0, nullptr, L"Task pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 800, nullptr,
                         nullptr);
    }
    // The reverse of the usual order: the base is torn down while the parent window still exists,
    // so a dialog it closes still has its owner. The handle check covers a window that was not
    // created or is already gone.
    void TearDown() override {
        ShapeDiffTest::TearDown();
        if (parent_.GetSafeHwnd())
            parent_.DestroyWindow();
    }

    /// An assembly of `count` instances of a copy of the shipped bracket beside it, written and opened.
    kv::ComPtr<IModelDoc2> OpenAssembly(const std::string& name, int count) {
        // The error_code overload returns instead of throwing. With skip_existing, a second
        // assembly written in the same test reuses the bracket copied for the first.
        std::error_code copied;
        fs::copy_file(ExamplesFolder() / "bracket.kvlprt", folder_ / "bracket.kvlprt",
                      fs::copy_options::skip_existing, copied);
        DocumentData data;
        data.kind = DocumentKind::Assembly;
        data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
        data.activeConfiguration = L"Default";
        // Instances are named from 1 and share one model file. Only the tenth transform value
        // differs, 0, 0.2, 0.4 and so on, so no two instances have the same transform.
        for (int i = 0; i < count; ++i) {
            ComponentData component;
            component.name = L"bracket-" + std::to_wstring(i + 1);
            component.modelPath = (folder_ / "bracket.kvlprt").wstring();
            component.transform[9] = 0.2 * i;
            data.components.push_back(component);
        }
        const fs::path path = folder_ / name;
        FileError error;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function must return a pointer. Callers therefore check the result themselves.
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, &error)) << kv::ToUtf8(error.message);
        return OpenFile(path);
    }

    // Starts from -1, which matches neither 3 (blocked) nor 0 (free), so a call that leaves the
    // state unwritten cannot pass for either answer.
    static LONG BlockingState(IModelDoc2* doc) {
        LONG state = -1;
        doc->GetBlockingState(&state);
        return state;
    }

    RecordingWnd parent_;
};

/// The nine appearance values of a face's own, or none when it has no appearance of its own.
std::vector<double> OwnValues(IFace2* face) {
    // Any status but S_OK counts as no appearance of its own, S_FALSE included. Callers tell the
    // cases apart by size, so they check for 9 values before they index.
    _variant_t values;
    if (face->GetMaterialPropertyValues(values.GetAddress()) != S_OK)
        return {};
    return TakeDoubleArray(values, 9);
}

// ---- the options sheet ----

TEST_F(GdfDialogs, TheTolerancePageResetsOnlyWhenAcceptedAndPlacesItsSlidersOnALogScale) {
    ASSERT_TRUE(Start());
    CSettingsKey* key = m_pTheApp->GetBodyDiffSettings();
    // Values at the limits: the sliders sit at their ends.
    key->SetDoubleValue(L"PosTolerance", gdfTolerancePage::kPositionLower);
    key->SetDoubleValue(L"AngleTolerance", gdfTolerancePage::kAngleUpper);
    // The order of the rows matters. The cancel row must leave the limits in the key, because the
    // OK row opens a new sheet and expects the sliders at their ends again; the OK row then
    // overwrites them.
    struct Case {
        const char* what;
        int button;
        double position, angle;
    } cases[] = {
        {"reset, then cancel: the key keeps its values", IDCANCEL, gdfTolerancePage::kPositionLower,
         gdfTolerancePage::kAngleUpper},
        {"reset, then OK: the defaults are stored", IDOK, 0.0001, 1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPropertySheetOptions sheet(nullptr, false);
        ASSERT_EQ(sheet.GetPageCount(), 4);
        {
            // Pages are made from the tool's resources, as the sheet's own handlers make them.
            const dnResLoader scope;
            ASSERT_TRUE(sheet.Create(&parent_));
            // A property page gets its window when it is first activated, so without this step the
            // sliders and the reset button could not be reached. It stays inside the loader's
            // scope for the same reason as Create.
            ASSERT_TRUE(sheet.SetActivePage(1));
        }
        gdfTolerancePage& page = sheet.m_TolerancePage;
        // Positions run from 0 to 100: the stored lower position limit gives 0 and the stored
        // upper angle limit gives 100.
        EXPECT_EQ(page.m_positionSlider.GetPos(), 0);
        EXPECT_EQ(page.m_angleSlider.GetPos(), 100);
        // Reset alone changes the page, not the key. The button pressed next decides whether the
        // defaults are stored, which is what the two rows compare.
        ASSERT_TRUE(kv::wnd::Click(page.GetDlgItem(gdfTolerancePage::kResetButton)->GetSafeHwnd()));
        ASSERT_TRUE(kv::wnd::Click(sheet.GetDlgItem(c.button)->GetSafeHwnd()));
        double position = 0, angle = 0;
        key->GetDoubleValue(L"PosTolerance", position);
        key->GetDoubleValue(L"AngleTolerance", angle);
        EXPECT_DOUBLE_EQ(position, c.position);
        EXPECT_DOUBLE_EQ(angle, c.angle);
        // The button may already have ended the window, so it is destroyed here only if a handle
        // is left. The sheet is a local, and its window must not outlive it into the next row.
        if (sheet.GetSafeHwnd())
            sheet.DestroyWindow();
    }
}

// Everything is scripted before DoModal, which does not return until the dialog ends. The options
// click opens a second modal window inside the first; the second script entry closes that one with
// Escape, and only then does the first entry go on to OK.
TEST_F(GdfDialogs, TheReportNameDialogTakesTheNameAndItsOptionsOpenTheSheet) {
    ASSERT_TRUE(Start());
    const dnResLoader scope; // as the report writer shows it
    dngdfReportNameDlg dialog(L"Software\\Kelvane\\Test\\ReportName", 1, nullptr, dngdfReportNameDlg::kIds);
    kv::ui::ScopedScript script;
    const dnReportNameIds& ids = dngdfReportNameDlg::kIds;
    script.dialog(ids.templateId)
        .set(ids.name, L"Bracket")
        .check(ids.open, 1)
        .check(ids.reuse, 1)
        .click(ids.options)
        .click(IDOK);
    script.dialog().key(kv::ui::kKeyEscape);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Proves that the options sheet really opened: had the click done nothing, the Escape entry
    // would be left unused.
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_EQ(dialog.GetReportName(), CString(L"Bracket"));
    EXPECT_EQ(dialog.GetCheck404(), 1) << "the open check";
    EXPECT_EQ(dialog.GetCheck405(), 1);
}

// Two rules are tested: how a stored unit appears on the page, and that the face and volume
// comparisons cannot both be off. The second part builds its own sheet after the loop, with the
// unit left at 3 by the last row.
TEST_F(GdfDialogs, TheGeneralPageShowsTheStoredUnitAndAlwaysKeepsSomethingToCompare) {
    ASSERT_TRUE(Start());
    struct Case {
        int stored;
        const wchar_t* shown;
        // Whether the decimals radio button is enabled. Of the three rows only inches offers the
        // choice. The value 42 is shown as metres, just as 2 is.
        BOOL fractionChoice;
    } cases[] = {{2, L"Metres", FALSE}, {42, L"Metres", FALSE}, {3, L"Inches", TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m_pTheApp->GetCommonSettings()->SetIntValue(L"LenUnit", c.stored);
        m_pTheApp->GetCommonSettings()->SaveValues();
        CPropertySheetOptions sheet(nullptr, false);
        ASSERT_TRUE(sheet.Create(&parent_));
        CPropPageGeneral& page = sheet.m_GeneralPage;
        CString shown;
        page.m_LengthCombo.GetLBText(page.m_LengthCombo.GetCurSel(), shown);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(page.GetDlgItem(dnOptGenPg::kDecimalsRadio)->IsWindowEnabled(), c.fractionChoice);
        sheet.DestroyWindow();
    }

    CPropertySheetOptions sheet(nullptr, false);
    ASSERT_TRUE(sheet.Create(&parent_));
    CPropPageGeneral& page = sheet.m_GeneralPage;
    {
        kv::ui::ScopedScript script;
        script.strict();
        script.msgbox()
            .text(L"Choose at least one of the face comparison and the volume comparison.")
            .answer(IDOK);
        // Both boxes start checked. The first click switches faces off without a question; the
        // second would leave nothing to compare, so the message appears and the volume box is
        // checked again.
        ASSERT_TRUE(kv::wnd::Click(page.GetDlgItem(CPropPageGeneral::kFaceCheck)->GetSafeHwnd()));
        ASSERT_TRUE(kv::wnd::Click(page.GetDlgItem(CPropPageGeneral::kVolumeCheck)->GetSafeHwnd()));
    }
    EXPECT_FALSE(page.IsDlgButtonChecked(CPropPageGeneral::kFaceCheck));
    EXPECT_TRUE(page.IsDlgButtonChecked(CPropPageGeneral::kVolumeCheck))
        << "the last one is switched on again";
    ASSERT_TRUE(kv::wnd::Click(sheet.GetDlgItem(IDOK)->GetSafeHwnd()));
    // Starting from -1 keeps a value that was never read from looking like a stored 0 or 1.
    int faces = -1, volumes = -1;
    m_pTheApp->GetBodyDiffSettings()->GetIntValue(L"DoVedovaziZuro", faces);
    m_pTheApp->GetBodyDiffSettings()->GetIntValue(L"DoVolumeDiff", volumes);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(volumes, 1);
}

// The sheet is first given stored values that differ from the defaults. The defaults command must
// then change what the pages hold while the key keeps its old values.
TEST_F(GdfDialogs, TheEmbeddedSheetHasNoTolerancePageAndItsHiddenDefaultsStoreNothing) {
    ASSERT_TRUE(Start());
    CSettingsKey* key = m_pTheApp->GetBodyDiffSettings();
    key->SetColorValue(L"NewFacesColor", RGB(1, 2, 3));
    key->SetStringValue(L"ViewIDList", L"1,");
    key->SetIntValue(L"Details", 1);
    // The unique_ptr takes ownership of the returned sheet. It comes back as a plain
    // CPropertySheet, so the cast below relies on GetOptionsSheet making a CPropertySheetOptions.
    const std::unique_ptr<CPropertySheet> embedded(CGDFDialogOpenPartFiles::GetOptionsSheet(&parent_));
    ASSERT_NE(embedded, nullptr);
    auto* options = static_cast<CPropertySheetOptions*>(embedded.get());
    EXPECT_EQ(embedded->GetPageCount(), 3);
    // The colour page sits at index 1, the place the tolerance page has in the four-page sheet.
    // Code that uses fixed page indexes must know which of the two sheets it has.
    EXPECT_EQ(embedded->GetPageIndex(&options->m_ColorPage), 1);
    CWnd* defaults = embedded->GetDlgItem(CPropertySheetOptions::kDefaultsButton);
    ASSERT_NE(defaults, nullptr);
    EXPECT_FALSE(defaults->IsWindowVisible());
    // A hidden button cannot be clicked by a user, so its command is sent directly. SendMessage
    // returns after the handler has run, so the pages can be read at once.
    embedded->SendMessage(WM_COMMAND, CPropertySheetOptions::kDefaultsButton);
    EXPECT_EQ(options->m_ColorPage.m_ColourList.GetCount(), 5);
    // Item data holds colours as COLORREF, with red in the lowest byte: 0x0000FF is pure red, and
    // 0x404080 is red 128, green 64, blue 64.
    EXPECT_EQ(options->m_ColorPage.m_ColourList.GetItemData(0), 0x0000FFu);
    EXPECT_EQ(options->m_ColorPage.m_ColourList.GetItemData(4), 0x404080u);
    EXPECT_EQ(options->m_ReportPage.m_strViewList, L"7,9,8,");
    EXPECT_EQ(options->m_ReportPage.m_nDetails, 0);
    // With details back at 0 the view chooser is disabled, though the view list itself is still
    // filled.
    EXPECT_FALSE(options->m_ReportPage.m_ChooseViews.IsWindowEnabled());
    COLORREF colour = 0;
    key->GetColorValue(L"NewFacesColor", colour);
    EXPECT_EQ(colour, RGB(1, 2, 3)) << "nothing is stored before OK";
    embedded->DestroyWindow();
}

// ---- the part-selection dialog ----

TEST_F(GdfDialogs, TheSamePartInBothListsIsRefusedWith181) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt")) << "the build writes the examples";
    kv::ComPtr<IModelDoc2> doc = OpenFile(ExamplesFolder() / "bracket.kvlprt");
    ASSERT_TRUE(Start());
    CGDFDialogOpenPartFiles dialog(&parent_);
    {
        const dnResLoader scope;
        ASSERT_TRUE(dialog.Create(CGDFDialogOpenPartFiles::kTemplateId, &parent_));
    }
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(BlockingState(doc.Get()), 3) << "the open dialog blocks every document";
    // Both lists offer the open document under its title, so the same entry can be picked twice.
    // The lists do not prevent this; the check comes with OK.
    for (int combo : {CGDFDialogOpenPartFiles::kComboPart1, CGDFDialogOpenPartFiles::kComboPart2})
        ASSERT_TRUE(kv::wnd::Select(dialog.GetDlgItem(combo)->GetSafeHwnd(), L"bracket.kvlprt"));
    {
        kv::ui::ScopedScript script;
        script.strict();
        script.msgbox().text(L"The reference part and the modified part are the same document.").answer(IDOK);
        ASSERT_TRUE(kv::wnd::Click(dialog.GetDlgItem(IDOK)->GetSafeHwnd()));
    }
    // The refusal leaves no diff set behind, and it is a message to the user, not an entry in the
    // error list.
    EXPECT_EQ(m_pTheApp->GetDiffSetCount(), 0);
    EXPECT_TRUE(kv::ui::Errors().empty());
    dialog.DestroyWindow();
}

// The limit applies to the sum of both assemblies and is exclusive: 16 + 15 = 31 asks, 15 + 15 =
// 30 does not.
TEST_F(GdfDialogs, MoreThanThirtyAssemblyComponentsAskBeforeComparing) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt")) << "the build writes the examples";
    kv::ComPtr<IModelDoc2> sixteen = OpenAssembly("sixteen.kvlasm", 16);
    kv::ComPtr<IModelDoc2> fifteen = OpenAssembly("fifteen.kvlasm", 15);
    ASSERT_TRUE(sixteen && fifteen) << kv::ToUtf8(host_->LastOpenError());
    ASSERT_TRUE(Start());
    struct Case {
        const char* what;
        IModelDoc2* reference;
        IModelDoc2* modified;
        bool asks;
        int code; ///< checked when the run was declined
    } cases[] = {
        {"16 and 15 components ask; No ends the run", sixteen.Get(), fifteen.Get(), true, dnGdfDeclined},
        // The same assembly twice: no question; the run goes on and refuses the pair later.
        {"15 and 15 components do not ask", fifteen.Get(), fifteen.Get(), false, dnErrNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGDFDialogOpenPartFiles dialog(&parent_);
        // RunGDF is called without creating the dialog's window, so the documents and names that a
        // user would choose in the lists are set on the members directly.
        dialog.m_pRefDoc = Wrapper(c.reference);
        dialog.m_pModDoc = Wrapper(c.modified);
        ASSERT_TRUE(dialog.m_pRefDoc && dialog.m_pModDoc);
        dialog.m_strRefName = dialog.m_pRefDoc->GetTitle();
        dialog.m_strModName = dialog.m_pModDoc->GetTitle();
        // Clears the requests kept from the previous row. Otherwise the question asked in the
        // first row would still be found by the search below and the second row would fail.
        kv::ui::ResetForTests();
        kv::ui::ScopedScript script;
        // Optional, because only one row asks. Whether the question came is decided from the
        // recorded requests further down, not from this entry being used. The next entry answers
        // any other message with OK, as often as needed.
        script.msgbox().text(L"*many components*").answer(IDNO).optional();
        script.msgbox().answer(IDOK).optional().repeat();
        const int code = dialog.RunGDF();
        if (c.asks)
            EXPECT_EQ(code, c.code);
        else
            EXPECT_GT(code, 0) << "refused after the question's place, not declined";
        bool asked = false;
        for (const kv::ui::Request& request : kv::ui::Requests())
            asked = asked || request.text.find(L"many components") != std::wstring::npos;
        EXPECT_EQ(asked, c.asks);
        EXPECT_EQ(m_pTheApp->GetDiffSetCount(), 0);
    }
}

// Escape must change nothing: the window stays and the documents stay blocked. The cancel button
// then lifts the block and tells the parent that the run has ended.
TEST_F(GdfDialogs, EscapeLeavesTheDialogOpenAndCloseUnblocksAndEndsTheRun) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt")) << "the build writes the examples";
    kv::ComPtr<IModelDoc2> doc = OpenFile(ExamplesFolder() / "bracket.kvlprt");
    ASSERT_TRUE(Start());
    const auto dialog = std::make_unique<CGDFDialogOpenPartFiles>(&parent_);
    {
        const dnResLoader scope;
        ASSERT_TRUE(dialog->Create(CGDFDialogOpenPartFiles::kTemplateId, &parent_));
    }
    dialog->ShowWindow(SW_SHOW);
    ASSERT_EQ(BlockingState(doc.Get()), 3);
    kv::wnd::Key(dialog->GetSafeHwnd(), VK_ESCAPE);
    EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd())) << "Escape belongs to the control";
    EXPECT_EQ(BlockingState(doc.Get()), 3);
    ASSERT_TRUE(kv::wnd::Click(dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
    EXPECT_EQ(BlockingState(doc.Get()), 0);
    // Exactly one command also shows that Escape sent none, since the list spans both actions. The
    // fatal check protects the index that follows.
    ASSERT_EQ(parent_.commands.size(), 1u);
    EXPECT_EQ(parent_.commands[0], kGdfCmdEndRun);
    if (::IsWindow(dialog->GetSafeHwnd()))
        dialog->DestroyWindow();
}

// ---- face colours ----

TEST_F(GdfDialogs, TakingAFaceColourOffGivesTheFaceItsEarlierAppearanceBack) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt")) << "the build writes the examples";
    kv::ComPtr<IModelDoc2> doc = OpenFile(ExamplesFolder() / "bracket.kvlprt");
    ASSERT_TRUE(Start());
    CAddInDoc* part = Wrapper(doc.Get());
    ASSERT_NE(part, nullptr);
    const std::vector<kv::ComPtr<IFace2>> faces = part->GetAllFaces();
    ASSERT_GE(faces.size(), 2u);
    // The first face has a colour of its own, the second shows its body's.
    const double own[9] = {0.2, 0.4, 0.6, 1, 1, 0.5, 0.3, 0, 0};
    VARIANT_BOOL done = 0;
    // Sets up the two cases to restore: face 0 with values of its own, face 1 with none, so that
    // it shows its body's.
    faces[0]->SetMaterialPropertyValues(kv::com::MakeArray(own), &done);
    faces[1]->RemoveMaterialProperty(&done);
    dngdfKvFace withOwn{1, faces[0], part};
    dngdfKvFace withoutOwn{2, faces[1], part};
    // A reference to the part's live list, so each count below reflects the calls made up to that
    // point.
    CObList& records = part->GetAppearanceList();

    // The last argument chooses between putting a colour on (true) and taking it off (false).
    // Taking off without a record adds none.
    ColorFace(part, &withOwn, 0x0000FF, false);
    EXPECT_EQ(records.GetCount(), 0) << "a face never coloured has nothing to take off";
    ColorFace(part, &withOwn, 0x0000FF, true);
    std::vector<double> shown = OwnValues(faces[0]);
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(std::vector<double>(shown.begin(), shown.begin() + 3), (std::vector<double>{1, 0, 0}));
    // 0x808000 has red 0, green 128 and blue 128, hence 0, 128/255 and 128/255 below. The record
    // must keep the values from before the first colour; if it were renewed here, taking the
    // colour off would give back red.
    ColorFace(part, &withOwn, 0x808000, true);
    EXPECT_EQ(records.GetCount(), 1) << "a second colour keeps the first record";
    shown = OwnValues(faces[0]);
    EXPECT_DOUBLE_EQ(shown[0], 0);
    EXPECT_DOUBLE_EQ(shown[1], 128 / 255.0);
    EXPECT_DOUBLE_EQ(shown[2], 128 / 255.0);
    ColorFace(part, &withoutOwn, 0x0000FF, true);

    // Uses up the first face's record, and the colour passed is not what the face ends up with.
    // One record, the second face's, is left, which is why RemoveAllFaceColors returns 1 next.
    ColorFace(part, &withOwn, 0, false);
    EXPECT_EQ(OwnValues(faces[0]), std::vector<double>(std::begin(own), std::end(own)));
    EXPECT_EQ(RemoveAllFaceColors(records), 1);
    // Empty means that the face has no values of its own again, not that it received a copy of its
    // body's.
    EXPECT_TRUE(OwnValues(faces[1]).empty()) << "its body's appearance shows again";
    EXPECT_EQ(records.GetCount(), 0);
}

// ---- the result dialog and its tree ----

/// The texts of a tree's items below `parent` (the roots for null), in order.
std::vector<std::wstring> ChildTexts(CTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::wstring> texts;
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item).GetString());
    return texts;
}

// Looks one level deep for the first item whose whole text matches. Callers must check for null
// before passing the result on, because a null parent means the roots here and in ChildTexts, and
// the search would quietly continue in the wrong place.
HTREEITEM ChildNamed(CTreeCtrl& tree, HTREEITEM parent, const std::wstring& text) {
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
         item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item).GetString() == text)
            return item;
    return nullptr;
}

// Follows one run from start to end: a silent comparison, the tree it fills, highlighting by
// selection, scrolling and the close. The steps share one dialog, so each relies on the state the
// previous one left.
TEST_F(GdfDialogs, TheBracketsResultTreeColoursFacesAndGivesThemBackAndTheCloseRecordsTheRun) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket-v2.kvlprt")) << "the build writes the examples";
    kv::ComPtr<IModelDoc2> a = OpenFile(ExamplesFolder() / "bracket.kvlprt");
    kv::ComPtr<IModelDoc2> b = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt");
    ASSERT_TRUE(Start());
    m_pTheApp->SetParentWnd(&parent_);
    // Every face of A starts with a colour of its own, which each highlight must give back.
    CAddInDoc* partA = Wrapper(a.Get());
    ASSERT_NE(partA, nullptr);
    const double own[9] = {0.3, 0.3, 0.7, 1, 1, 0.5, 0.3, 0, 0};
    const std::vector<kv::ComPtr<IFace2>> faces = partA->GetAllFaces();
    const int count = int(faces.size());
    for (int i = 0; i < count; ++i) {
        VARIANT_BOOL done = 0;
        faces[i]->SetMaterialPropertyValues(kv::com::MakeArray(own), &done);
    }

    CGDFDialogOpenPartFiles silent(nullptr, nullptr, nullptr, L"bracket", L"bracket-v2",
                                   (ExamplesFolder() / "bracket.kvlprt").c_str(),
                                   (ExamplesFolder() / "bracket-v2.kvlprt").c_str());
    ASSERT_EQ(silent.RunSilent(), dnErrNone);
    CDiffSet* set = m_pTheApp->GetCurrentDiffSet();
    ASSERT_NE(set, nullptr);
    // The set holds its result window through a more general pointer; the cast gives null if it is
    // some other window.
    auto* dialog = dynamic_cast<CResultDlg*>(set->m_pResultWnd);
    ASSERT_NE(dialog, nullptr);
    CTreeCtrl& tree = dialog->m_tree;
    EXPECT_EQ(ChildTexts(tree, nullptr),
              (std::vector<std::wstring>{L"Face comparison", L"Volume comparison"}));
    HTREEITEM faceTitle = tree.GetRootItem();
    HTREEITEM newFaces = ChildNamed(tree, faceTitle, L"New faces");
    ASSERT_NE(newFaces, nullptr);
    // The two counts add up to the 8 in the new-face field checked below, just as the 6 pairs
    // match the changed-face field.
    EXPECT_EQ(ChildTexts(tree, newFaces), (std::vector<std::wstring>{L"bracket (3)", L"bracket-v2 (5)"}));
    HTREEITEM changed = ChildNamed(tree, faceTitle, L"Changed faces");
    ASSERT_NE(changed, nullptr);
    const std::vector<std::wstring> pairs = ChildTexts(tree, changed);
    ASSERT_EQ(pairs.size(), 6u);
    EXPECT_EQ(pairs.front(), L"Pair 1");
    // Each pair has one item per document, the reference first.
    const std::vector<std::wstring> members = ChildTexts(tree, tree.GetChildItem(changed));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_NE(members[0].find(L"@bracket"), std::wstring::npos);
    EXPECT_NE(members[1].find(L"@bracket-v2"), std::wstring::npos);
    HTREEITEM volumes = tree.GetNextSiblingItem(faceTitle);
    HTREEITEM subtractions = ChildNamed(tree, volumes, L"Subtractions");
    ASSERT_NE(subtractions, nullptr);
    // A minus B is empty (status 6): a count of 0, not a failure.
    const std::wstring bMinusA =
        L"Modified minus reference (" + std::to_wstring(set->m_pDocB->GetBMinusABodies().GetCount()) + L")";
    EXPECT_EQ(ChildTexts(tree, subtractions),
              (std::vector<std::wstring>{L"Reference minus modified (0)", bMinusA}));
    EXPECT_NE(ChildNamed(tree, volumes,
                         L"Common volume (" + std::to_wstring(set->m_IntersectBodies.GetCount()) + L")"),
              nullptr);
    CString newCount, changedCount;
    // The count fields have consecutive ids from kSameCount: new faces at +1, changed faces at +2.
    dialog->GetDlgItemText(CResultDlg::kSameCount + 1, newCount);
    dialog->GetDlgItemText(CResultDlg::kSameCount + 2, changedCount);
    EXPECT_EQ(newCount, L"8");
    EXPECT_EQ(changedCount, L"6");

    // Selecting A's new faces colours them; selecting the volume title takes the colour off again.
    const COLORREF newColour = 0x0000FF;
    ASSERT_TRUE(tree.SelectItem(tree.GetChildItem(newFaces)));
    int coloured = 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<double> values = OwnValues(faces[i]);
        // The size test comes first so that an empty result is not indexed. Highlighted faces read
        // red 1 and blue 0; the others still have 0.3 and 0.7, so they are not counted.
        coloured += values.size() == 9 && values[0] == (newColour & 0xFF) / 255.0 && values[2] == 0;
    }
    EXPECT_EQ(coloured, 3);
    ASSERT_TRUE(tree.SelectItem(volumes));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(OwnValues(faces[i]), std::vector<double>(std::begin(own), std::end(own))) << "face " << i;

    // The dialog scrolls its own contents 2 pixels a line, never above its start, and a thumb
    // drag stops at the height the dialog had when it opened.
    CWnd* report = dialog->GetDlgItem(CResultDlg::kReport);
    ASSERT_NE(report, nullptr);
    // Screen coordinates of a child control: the dialog itself stays put, so a change here is the
    // distance its contents were scrolled.
    const auto top = [&] {
        CRect rect;
        report->GetWindowRect(&rect);
        return rect.top;
    };
    CRect initial;
    dialog->GetWindowRect(&initial);
    const int start = top();
    dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
    EXPECT_EQ(top(), start - 2);
    dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
    // Already back at the start after the line up, so the page up must have no effect.
    dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0));
    EXPECT_EQ(top(), start);
    // The position travels in the high word. 30000 is far beyond the limit and is cut to the
    // opening height: a dialog 600 pixels high would stop at start - 600.
    dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30000));
    EXPECT_EQ(top(), start - initial.Height());
    // The end-of-scroll notice also carries position 0, which must not be taken as a request to
    // return to the top.
    dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0));
    EXPECT_EQ(top(), start - initial.Height());
    dialog->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0));
    EXPECT_EQ(top(), start);

    // Compare Documents closes the page it shows with command 16.
    dialog->SendMessage(WM_COMMAND, CResultDlg::kCmdClose);
    // The set is gone after the close, so nothing below uses the pointers that were taken from it.
    EXPECT_EQ(m_pTheApp->GetDiffSetCount(), 0);
    bool recorded = false;
    for (const std::wstring& line : JournalLines())
        recorded = recorded || line.find(L"CompareGeometry2(") != std::wstring::npos;
    EXPECT_TRUE(recorded);
}

} // namespace
} // namespace shapediff_test
