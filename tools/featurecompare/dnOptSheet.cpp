/*
 * Runs the options sheet of Compare Features: a units page, a colour page and a report page, shown
 * stand-alone or embedded in a host dialog. A page loads its settings in OnInitDialog, holds edits
 * in its members or controls, and writes them back in OnOK; units go to the common settings key,
 * colours and report views to the tool's own key, both reached through g_pFDFApp. Edits call
 * MarkOptionPageModified, which also enables the Apply button of a surrounding host dialog. The
 * sheet's Defaults button activates the pages in turn, since their windows must exist before they
 * can be reset.
 */
#include "tools/featurecompare/dnOptSheet.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/window/CColorDialog.h"
#include "platform/mfc/window/CSpinButtonCtrl.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfSettings.h"

namespace {

// Shared by the message maps of the pages and of the sheet, so the sheet can pass the same command
// on to its active page.
constexpr int kHelpCommand = 9;
constexpr int kHtmlHelpContext = 15;
constexpr int kHostApplyButton = 12321;
constexpr UINT kHelpFileText = 354;
constexpr UINT kSheetCaption = 349;
constexpr UINT kDefaultsCaption = 409;
constexpr UINT kHelpCaption = 1184;

// These names serve both the load in OnInitDialog and the store in OnOK; changing one orphans the
// colours already saved under it.
constexpr wchar_t kNewColour[] = L"NewFeatureColor";
constexpr wchar_t kChangedColour[] = L"ChangedFeatureColor";
constexpr UINT kNewColourText = 29;
constexpr UINT kChangedColourText = 30;
// A COLORREF is laid out as 0x00BBGGRR: 0xFF is pure red, and 0x80FFFF is red 255, green 255, blue
// 128, a light yellow.
constexpr COLORREF kDefaultNewColour = 0xFF;
constexpr COLORREF kDefaultChangedColour = 0x80FFFF;
constexpr wchar_t kDefaultViewList[] = L"7,9,8,";

/// The length units of the units page: the entry's text id and its "LenUnit" code.
constexpr struct {
    // The position in this table is the position in the length combo, while the code is what gets
    // stored. The two differ: the entry at index 3 has code 0, the one at index 0 has code 6.
    // Reordering rows is harmless to stored settings, changing a code is not.
    UINT text;
    int code;
} kLengthUnits[] = {{734, 6},  {735, 7}, {736, 8}, {275, 0}, {276, 1}, {277, 2},
                    {737, 10}, {738, 9}, {278, 3}, {279, 4}, {280, 5}};
constexpr int kLengthUnitCount = static_cast<int>(std::size(kLengthUnits));
// Shown for a stored code that the table lacks; index 5 is the entry with text 277 and code 2.
constexpr int kOutOfRangeLengthIndex = 5;
/// The units whose lengths may be shown as fractions.
constexpr UINT kFractionUnitTexts[] = {278, 280, 738, 737};
// The angle unit has no code table: the combo index itself is stored as "AngUnit", so the order of
// these texts is part of the stored format.
constexpr UINT kAngleUnitTexts[] = {281, 282, 283, 284};
/// The angle units whose decimal places can be set.
constexpr UINT kAngleDecimalUnitTexts[] = {281, 284};
// Includes 393, the spin button whose range OnInitDialog sets to 2..256, so it is switched
// together with the denominator's other controls.
constexpr int kFractionControls[] = {398, 160, 393, 394};
constexpr int kAngleDecimalControls[] = {400, 396, 397};

// Null without a tool application; callers check the result and then neither load nor store.
CSettingsKey* ToolKey() {
    return g_pFDFApp ? g_pFDFApp->GetSettingsKey() : nullptr;
}

CSettingsKey* CommonKey() {
    return g_pFDFApp ? g_pFDFApp->GetCommonSettingsKey() : nullptr;
}

void ShowPageHelp(unsigned topic) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(topic, ResourceFilePath(kHelpFileText), kHtmlHelpContext);
}

// An id that the page's template lacks is skipped silently.
void EnableControl(CWnd* page, int id, BOOL enable) {
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(enable);
}

/// Whether the selected text of `combo` is one of the resource texts `ids`.
template <size_t N> bool SelectionIsOneOf(CComboBox& combo, const UINT (&ids)[N]) {
    // Compares displayed texts rather than indices, so the unit lists may be reordered freely. It
    // needs the same resource texts that filled the combo, hence a dnResLoader in the callers. No
    // selection counts as no match.
    const int selected = combo.GetCurSel();
    if (selected < 0)
        return false;
    CString text;
    combo.GetLBText(selected, text);
    for (UINT id : ids)
        if (text == LoadResString(id))
            return true;
    return false;
}

/// The list item whose text begins with `label`, searched after item 0 and wrapping round.
int FindColourItem(CListBox& list, const CString& label) {
    // With two items the search looks at item 1 first and then at item 0. FindString matches
    // prefixes without regard to case, so neither colour label may begin with the other.
    return list.FindString(0, label);
}

} // namespace

void MarkOptionPageModified(CPropertyPage* page) {
    if (!page)
        return;
    // Tells the page's own sheet; the steps below matter for a sheet embedded in a host dialog.
    page->SetModified(TRUE);
    if (!page->GetSafeHwnd() || !page->IsWindowVisible())
        return;
    // Walks up from page to sheet, to the host's tab control, to the host's dialog. The class
    // checks stop the walk when the sheet does not sit in such a tab, so a foreign window's
    // control with the same id is not enabled.
    CWnd* parent = page->GetParent();
    CWnd* tab = parent ? parent->GetParent() : nullptr;
    if (!tab || !tab->IsKindOf(RUNTIME_CLASS(CTabCtrl)))
        return;
    CWnd* dialog = tab->GetParent();
    if (!dialog || !dialog->IsKindOf(RUNTIME_CLASS(CDialog)))
        return;
    if (CWnd* apply = dialog->GetDlgItem(kHostApplyButton))
        apply->EnableWindow(TRUE);
}

// ---- what the pages share ----

BEGIN_MESSAGE_MAP(dnOptPage, CPropertyPage)
ON_COMMAND(kHelpCommand, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

void dnOptPage::OnHelp() {
    // The topic is the second value each page hands to the dnOptPage constructor, for example 1004
    // for the units page.
    ShowPageHelp(m_helpTopic);
}

BOOL dnOptPage::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}

// ---- the units page ----

BEGIN_MESSAGE_MAP(dnOptGenPg, dnOptPage)
ON_BN_CLICKED(dnOptGenPg::kDecimalsRadio, OnDecimals)
ON_BN_CLICKED(dnOptGenPg::kFractionsRadio, OnFractions)
ON_CBN_SELENDOK(dnOptGenPg::kLengthCombo, OnLengthUnitChange)
ON_CBN_SELENDOK(dnOptGenPg::kAngleCombo, OnAngleUnitChange)
ON_EN_CHANGE(dnOptGenPg::kLengthDecimals, OnModified)
ON_EN_CHANGE(dnOptGenPg::kDenominator, OnModified)
ON_EN_CHANGE(dnOptGenPg::kAngleDecimals, OnModified)
ON_BN_CLICKED(dnOptGenPg::kRoundOff, OnModified)
END_MESSAGE_MAP()

dnOptGenPg::dnOptGenPg() : dnOptPage(kTemplateId, 1004) {}

// No selection (-1) and an index past the table both give code 0; index 8 gives code 3.
int dnOptGenPg::LengthCodeOfIndex(int index) {
    return index >= 0 && index < kLengthUnitCount ? kLengthUnits[index].code : 0;
}

// The inverse of LengthCodeOfIndex for codes in the table: code 0 gives index 3, code 10 gives
// index 6. An unknown code such as 42 gives index 5.
int dnOptGenPg::IndexOfLengthCode(int code) {
    for (int i = 0; i < kLengthUnitCount; ++i)
        if (kLengthUnits[i].code == code)
            return i;
    return kOutOfRangeLengthIndex;
}

void dnOptGenPg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kAngleCombo, m_AngleCombo);
    DDX_Control(dx, kLengthCombo, m_LengthCombo);
    DDX_Check(dx, kRoundOff, m_nRoundOff);
    DDX_Text(dx, kAngleDecimals, m_nAngleDecimals);
    // A DDV call checks the control exchanged just before it, so it must directly follow its
    // DDX_Text. On a value out of range UpdateData(TRUE) fails, and OnOK then stores nothing.
    DDV_MinMaxInt(dx, m_nAngleDecimals, 0, 8);
    DDX_Text(dx, kLengthDecimals, m_nLengthDecimals);
    DDV_MinMaxInt(dx, m_nLengthDecimals, 0, 8);
    DDX_Text(dx, kDenominator, m_nDenominator);
    DDV_MinMaxInt(dx, m_nDenominator, 2, 256);
    // DDX_Radio gives the position in the radio group: 0 for decimals, 1 for fractions, -1 when
    // none is checked.
    DDX_Radio(dx, kDecimalsRadio, m_nFractionRadio);
}

BOOL dnOptGenPg::OnInitDialog() {
    const dnResLoader scope;
    dnOptPage::OnInitDialog();
    ApplyDialogFont(this);
    const struct {
        // These ranges repeat the DDV limits of DoDataExchange; change both together, or the
        // arrows offer values that validation refuses.
        int id;
        int lower, upper;
    } spins[] = {{392, 0, 8}, {393, 2, 256}, {397, 0, 8}};
    for (const auto& spin : spins)
        if (HWND control = ::GetDlgItem(m_hWnd, spin.id))
            ::SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(spin.lower),
                           static_cast<LPARAM>(spin.upper));
    m_LengthCombo.ResetContent();
    // The combo must keep insertion order, because its index is looked up in kLengthUnits; a
    // sorting style on the control would pair units with wrong codes.
    for (const auto& unit : kLengthUnits)
        m_LengthCombo.AddString(LoadResString(unit.text));
    m_AngleCombo.ResetContent();
    for (UINT text : kAngleUnitTexts)
        m_AngleCombo.AddString(LoadResString(text));
    if (CSettingsKey* common = CommonKey()) {
        common->LoadValues();
        int lengthUnit = 0, fractionBase = 0, angleUnit = 0;
        common->GetIntValue(L"LenUnit", lengthUnit);
        m_LengthCombo.SetCurSel(IndexOfLengthCode(lengthUnit));
        common->GetIntValue(L"LenUnitFractBase", fractionBase);
        // The stored base is one higher than the radio position: 1 selects decimals, 2 selects
        // fractions. Another value leaves m_nFractionRadio as it was.
        if (fractionBase == 1)
            m_nFractionRadio = 0;
        else if (fractionBase == 2)
            m_nFractionRadio = 1;
        common->GetIntValue(L"LenUnitFractDeno", m_nDenominator);
        common->GetIntValue(L"LenUnitSigDigits", m_nLengthDecimals);
        common->GetIntValue(L"LenUnitRndOff", m_nRoundOff);
        common->GetIntValue(L"AngUnit", angleUnit);
        m_AngleCombo.SetCurSel(angleUnit);
        common->GetIntValue(L"AngUnitSigDigits", m_nAngleDecimals);
    }
    // Must come before the two change handlers: they begin with UpdateData(TRUE), which would
    // otherwise read the still unfilled controls back over the values just loaded.
    UpdateData(FALSE);
    OnLengthUnitChange();
    OnAngleUnitChange();
    return TRUE;
}

void dnOptGenPg::OnOK() {
    // A failed validation leaves the settings untouched and does not reach the base OnOK.
    if (!UpdateData(TRUE))
        return;
    if (CSettingsKey* common = CommonKey()) {
        const int length = m_LengthCombo.GetCurSel();
        // Stores the code, not the index: choosing the fifth entry (index 4) stores 1, and the
        // next load turns 1 back into index 4.
        common->SetIntValue(L"LenUnit", length < 0 ? 0 : LengthCodeOfIndex(length));
        // The reverse of the mapping in OnInitDialog; an unset radio (-1) is stored as 1,
        // decimals.
        common->SetIntValue(L"LenUnitFractBase", m_nFractionRadio == 1 ? 2 : 1);
        common->SetIntValue(L"LenUnitFractDeno", m_nDenominator);
        common->SetIntValue(L"LenUnitSigDigits", m_nLengthDecimals);
        common->SetIntValue(L"LenUnitRndOff", m_nRoundOff);
        common->SetIntValue(L"AngUnit", m_AngleCombo.GetCurSel());
        common->SetIntValue(L"AngUnitSigDigits", m_nAngleDecimals);
        common->SaveValues();
    }
    CPropertyPage::OnOK();
}

void dnOptGenPg::SetDefaults() {
    MarkOptionPageModified(this);
    m_nDenominator = 8;
    m_nFractionRadio = 0;
    m_nRoundOff = 0;
    m_nLengthDecimals = 2;
    m_nAngleDecimals = 2;
    // Without a window just the members are reset; the combos have no member for their selection
    // and are set below.
    if (!GetSafeHwnd())
        return;
    // Code 0 sits at index 3, so passing 0 to SetCurSel here would select a different unit.
    m_LengthCombo.SetCurSel(IndexOfLengthCode(0));
    m_AngleCombo.SetCurSel(0);
    // As in OnInitDialog, the members go to the controls first, because the handlers read the
    // controls back.
    UpdateData(FALSE);
    OnLengthUnitChange();
    OnAngleUnitChange();
}

void dnOptGenPg::EnableFractionControls(BOOL enable) {
    for (int id : kFractionControls)
        EnableControl(this, id, enable);
}

void dnOptGenPg::OnDecimals() {
    EnableFractionControls(FALSE);
    MarkOptionPageModified(this);
}

void dnOptGenPg::OnFractions() {
    EnableFractionControls(TRUE);
    MarkOptionPageModified(this);
}

void dnOptGenPg::OnLengthUnitChange() {
    // Brings m_nFractionRadio up to date, since the enabling below depends on it.
    UpdateData(TRUE);
    MarkOptionPageModified(this);
    const dnResLoader scope;
    const bool fractions = SelectionIsOneOf(m_LengthCombo, kFractionUnitTexts);
    EnableControl(this, kDecimalsRadio, fractions);
    EnableControl(this, kFractionsRadio, fractions);
    // Two conditions must hold: the unit allows fractions and the fractions radio is chosen. With
    // text 278 and radio 1 the controls are enabled; with text 275 they are disabled whatever the
    // radio says, and the radio keeps its position.
    EnableFractionControls(fractions && m_nFractionRadio == 1);
}

void dnOptGenPg::OnAngleUnitChange() {
    UpdateData(TRUE);
    MarkOptionPageModified(this);
    const dnResLoader scope;
    const bool decimals = SelectionIsOneOf(m_AngleCombo, kAngleDecimalUnitTexts);
    for (int id : kAngleDecimalControls)
        EnableControl(this, id, decimals);
}

void dnOptGenPg::OnModified() {
    MarkOptionPageModified(this);
}

// ---- the colour page ----

BEGIN_MESSAGE_MAP(dnOptColorPg, dnOptPage)
ON_LBN_SELCHANGE(dnOptColorPg::kColourList, OnSelectionChange)
ON_LBN_DBLCLK(dnOptColorPg::kColourList, OnChooseColour)
ON_BN_CLICKED(dnOptColorPg::kChooseButton, OnChooseColour)
ON_BN_CLICKED(dnOptColorPg::kDefaultsButton, OnColourDefaults)
END_MESSAGE_MAP()

dnOptColorPg::dnOptColorPg() : dnOptPage(kTemplateId, 1002) {}

void dnOptColorPg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kColourList, m_ColourList);
}

BOOL dnOptColorPg::OnInitDialog() {
    const dnResLoader scope;
    dnOptPage::OnInitDialog();
    ApplyDialogFont(this);
    // Comes before OnSelectionChange, which paints the sample only once it has a window.
    m_Sample.SubclassDlgItem(kSample, this);
    COLORREF newColour = 0, changedColour = 0;
    if (CSettingsKey* key = ToolKey()) {
        key->GetColorValue(kNewColour, newColour);
        key->GetColorValue(kChangedColour, changedColour);
    }
    m_ColourList.ResetContent();
    // The colour lives in the item data of its list entry. That is the page's working copy:
    // choosing and resetting change it there, and OnOK reads it from there.
    m_ColourList.SetItemData(m_ColourList.AddString(LoadResString(kNewColourText)), newColour);
    m_ColourList.SetItemData(m_ColourList.AddString(LoadResString(kChangedColourText)), changedColour);
    m_ColourList.SetCurSel(0);
    OnSelectionChange();
    return TRUE;
}

BOOL dnOptColorPg::OnSetActive() {
    // Shows the page's values again on each activation.
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void dnOptColorPg::OnSelectionChange() {
    const int selected = m_ColourList.GetCurSel();
    if (selected >= 0 && m_Sample.GetSafeHwnd())
        m_Sample.SetColor(static_cast<COLORREF>(m_ColourList.GetItemData(selected)));
}

void dnOptColorPg::OnChooseColour() {
    const int selected = m_ColourList.GetCurSel();
    if (selected < 0)
        return;
    CColorDialog dialog(static_cast<COLORREF>(m_ColourList.GetItemData(selected)), 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Changes just the list entry and the sample; the setting is written in OnOK, so cancelling
    // the sheet drops the choice.
    m_ColourList.SetItemData(selected, dialog.GetColor());
    m_Sample.SetColor(dialog.GetColor());
    MarkOptionPageModified(this);
}

void dnOptColorPg::OnColourDefaults() {
    // Without its window the page has no list to hold the colours, so the sheet activates the page
    // before it calls this.
    if (!m_ColourList.GetSafeHwnd())
        return;
    // Addresses the entries by the order in which OnInitDialog adds them: item 0 new, item 1
    // changed. The list must therefore stay unsorted.
    m_ColourList.SetItemData(0, kDefaultNewColour);
    m_ColourList.SetItemData(1, kDefaultChangedColour);
    m_ColourList.SetCurSel(0);
    OnSelectionChange();
    MarkOptionPageModified(this);
}

void dnOptColorPg::OnOK() {
    {
        const dnResLoader scope;
        CSettingsKey* key = ToolKey();
        const struct {
            UINT text;
            const wchar_t* name;
        } colours[] = {{kNewColourText, kNewColour}, {kChangedColourText, kChangedColour}};
        for (const auto& colour : colours) {
            // Finds the entry by its label, which needs the resource scope opened above; a label
            // that is not found leaves its setting unchanged.
            const int item = FindColourItem(m_ColourList, LoadResString(colour.text));
            if (key && item >= 0)
                key->SetColorValue(colour.name, static_cast<COLORREF>(m_ColourList.GetItemData(item)));
        }
    }
    // The open result pane highlights again, so the new colours show without a new comparison.
    if (dnfdfDiffSet* set = g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr)
        if (dnVoziRadoResultDlg* pane = set->GetResultDlg())
            pane->ReselectNodes();
    CPropertyPage::OnOK();
}

// ---- the report page ----

BEGIN_MESSAGE_MAP(dnOptReportPg, dnOptPage)
ON_BN_CLICKED(dnOptReportPg::kStandardRadio, OnStandardViews)
ON_BN_CLICKED(dnOptReportPg::kAdditionalRadio, OnAdditionalViews)
ON_BN_CLICKED(dnOptReportPg::kChooseViews, OnChooseViewsButton)
END_MESSAGE_MAP()

dnOptReportPg::dnOptReportPg() : dnOptPage(kTemplateId, 1003) {}

void dnOptReportPg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kChooseViews, m_ChooseViews);
    DDX_Radio(dx, kStandardRadio, m_nViewRadio);
}

BOOL dnOptReportPg::OnInitDialog() {
    const dnResLoader scope;
    dnOptPage::OnInitDialog();
    ApplyDialogFont(this);
    if (CSettingsKey* key = ToolKey()) {
        // Holds the radio position itself: 0 for the standard views, 1 for the additional ones.
        key->GetIntValue(L"bAdditionalViewsOpt", m_nViewRadio);
        key->GetStringValue(L"ViewIDList", m_strViewList);
    }
    // The view chooser applies to the additional views; the two radio handlers keep the button in
    // the same state later.
    if (m_nViewRadio == 0)
        m_ChooseViews.EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL dnOptReportPg::OnSetActive() {
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void dnOptReportPg::OnOK() {
    // Stores the members as they stand, with no exchange here. In an MFC sheet OnKillActive has by
    // then copied the radio into m_nViewRadio.
    if (CSettingsKey* key = ToolKey()) {
        key->SetIntValue(L"bAdditionalViewsOpt", m_nViewRadio);
        key->SetStringValue(L"ViewIDList", m_strViewList);
    }
    CPropertyPage::OnOK();
}

void dnOptReportPg::SetDefaults() {
    // Changes no values, it just shows the current ones again; dnKvOptReportPg sets real defaults
    // in its own version.
    if (GetSafeHwnd() && IsWindowEnabled())
        UpdateData(FALSE);
}

void dnOptReportPg::OnStandardViews() {
    MarkOptionPageModified(this);
    m_ChooseViews.EnableWindow(FALSE);
}

void dnOptReportPg::OnAdditionalViews() {
    MarkOptionPageModified(this);
    m_ChooseViews.EnableWindow(TRUE);
}

// Resets the members even without a window, then brings the button and radio into line if there is
// one. The chooser button is disabled because position 0 means the standard views.
void dnKvOptReportPg::SetDefaults() {
    m_strViewList = kDefaultViewList;
    m_nViewRadio = 0;
    if (!GetSafeHwnd())
        return;
    m_ChooseViews.EnableWindow(FALSE);
    if (IsWindowEnabled())
        UpdateData(FALSE);
}

void dnKvOptReportPg::ChooseViews() {
    // The dialog needs the application's view maps.
    if (!g_pFDFApp)
        return;
    const dnResLoader scope;
    CAddViewInRep dialog(m_strViewList, nullptr, g_pFDFApp->GetViewMaps(), this, dnAddViewIds{145});
    if (dialog.DoModal() != IDOK)
        return;
    // Takes over the chosen list in the member alone; OnOK stores it as "ViewIDList".
    m_strViewList = dialog.m_standardViews;
    MarkOptionPageModified(this);
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(dnOptSheet, CPropertySheet)
ON_BN_CLICKED(dnOptSheet::kDefaultsButton, OnDefaults)
ON_COMMAND(kHelpCommand, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dnOptSheet::dnOptSheet(CWnd* parent, bool embedded) : CPropertySheet(L"", parent, 0), m_bEmbedded(embedded) {
    {
        const dnResLoader scope;
        const CString caption = LoadResString(kSheetCaption);
        SetTitle(caption);
    }
    // An embedded sheet has two pages, colour and report; a stand-alone one has three, with units
    // first. Page indices therefore differ between the modes, which is why the code activates
    // pages by address.
    if (!embedded)
        AddPage(&m_GenPage);
    AddPage(&m_ColorPage);
    AddPage(&m_ReportPage);
}

dnOptSheet::~dnOptSheet() {
    // The pages are members: they leave the sheet before they are destroyed.
    while (GetPageCount() > 0)
        RemovePage(0);
}

BOOL dnOptSheet::OnInitDialog() {
    const dnResLoader scope;
    // The base call comes first: it sets up the tab control and standard buttons that
    // PlaceStandAloneButtons measures and moves.
    const BOOL result = CPropertySheet::OnInitDialog();
    ApplyDialogFont(this);
    const CString caption = LoadResString(kDefaultsCaption);
    if (m_bEmbedded) {
        // Lets keyboard navigation of the surrounding dialog enter the sheet's own controls.
        ModifyStyleEx(0, WS_EX_CONTROLPARENT);
        // Created without WS_VISIBLE and at a nominal size, so it stays hidden until it is placed
        // and shown.
        m_DefaultsButton.Create(caption, WS_CHILD, CRect(0, 0, 10, 10), this, kDefaultsButton);
        return result;
    }
    PlaceStandAloneButtons();
    return result;
}

// Creates the Defaults button and lines up the button row with placeholder controls on the report
// page. Needs the sheet's window and leaves the active page as it found it.
void dnOptSheet::PlaceStandAloneButtons() {
    CRect ok, tab;
    if (CWnd* okButton = GetDlgItem(IDOK)) {
        okButton->GetWindowRect(&ok);
        ScreenToClient(&ok);
    }
    if (CTabCtrl* tabs = GetTabControl()) {
        tabs->GetWindowRect(&tab);
        ScreenToClient(&tab);
    }
    m_DefaultsButton.Create(LoadResString(kDefaultsCaption), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                            CRect(tab.left, ok.top, tab.left + ok.Width(), ok.bottom), this, kDefaultsButton);
    m_DefaultsButton.SetFont(GetFont());

    const int remembered = GetActiveIndex();
    // The placeholders are controls of the report page, whose window is created when the page is
    // first activated; before that GetDlgItem could not find them.
    SetActivePage(&m_ReportPage);
    const struct {
        int button;
        int placeholder;
    } places[] = {
        {kDefaultsButton, 404}, {IDOK, 405}, {IDCANCEL, 406}, {ID_APPLY_NOW, 407}, {kHelpCommand, 408}};
    for (const auto& place : places) {
        CWnd* button = GetDlgItem(place.button);
        CWnd* placeholder = m_ReportPage.GetDlgItem(place.placeholder);
        // A button or placeholder that does not exist leaves that button where it is.
        if (!button || !placeholder)
            continue;
        CRect own, target;
        button->GetWindowRect(&own);
        ScreenToClient(&own);
        placeholder->GetWindowRect(&target);
        ScreenToClient(&target);
        // Takes left edge and size from the placeholder but keeps the button's own top, so the row
        // stays at its height. A button at top 300 with a placeholder at left 200, 75 by 23, ends
        // at (200, 300) with size 75 by 23.
        button->MoveWindow(target.left, own.top, target.Width(), target.Height());
    }
    if (CWnd* help = GetDlgItem(kHelpCommand)) {
        help->ShowWindow(SW_SHOW);
        help->SetWindowText(LoadResString(kHelpCaption));
    }
    SetActivePage(remembered);
}

BOOL dnOptSheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Held across the base handling, because a tab change can create a page from its dialog
    // template and runs the page's activation code inside this call.
    const dnResLoader scope;
    return CPropertySheet::OnNotify(wParam, lParam, result);
}

BOOL dnOptSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Covers the command handlers that run inside the base call, in the same way as OnNotify.
    const dnResLoader scope;
    return CPropertySheet::OnCommand(wParam, lParam);
}

// Resets the pages without storing anything; the values reach the settings through the pages'
// OnOK. Each page is activated first so that its window exists: without one OnColourDefaults does
// nothing and the units page cannot set its combos.
void dnOptSheet::OnDefaults() {
    const dnResLoader scope;
    const int remembered = GetActiveIndex();
    // An embedded sheet never added the units page, so it can neither be activated nor reset
    // there.
    if (!m_bEmbedded) {
        SetActivePage(&m_GenPage);
        m_GenPage.SetDefaults();
    }
    SetActivePage(&m_ColorPage);
    m_ColorPage.OnColourDefaults();
    SetActivePage(&m_ReportPage);
    m_ReportPage.SetDefaults();
    SetActivePage(remembered);
}

void dnOptSheet::OnHelp() {
    // The sheet has no topic of its own: the active page receives the command and opens its own
    // topic in dnOptPage::OnHelp.
    if (CPropertyPage* page = GetActivePage())
        page->SendMessage(WM_COMMAND, kHelpCommand);
}

BOOL dnOptSheet::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}
