/*
 * Implements the option pages for units, colours and report views, and the base of the sheet that
 * carries them. A page loads its settings in OnInitDialog, holds edits in members, controls or
 * list item data, and writes them back in OnOK. Units go to the settings key the tools share,
 * colours and views to the tool's own key; both come from the application hooks and can be null,
 * in which case loading and storing are skipped. Edits pass through MarkOptionPageModified, which
 * enables Apply.
 */
#include "comparebase/dnOptPages.h"

#include "comparebase/dnfdfAppHooks.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/window/CColorDialog.h"
#include "platform/mfc/window/CSpinButtonCtrl.h"

#include <algorithm>

namespace {

constexpr int kHelpCommand = 9;
constexpr int kHtmlHelpContext = 15;
constexpr int kHostApplyButton = 12321;
constexpr UINT kHelpFileText = 354;

// The last value is the colour OnColourDefaults restores. A COLORREF keeps red in its low byte, so
// 0xFF is pure red and 0x80FFFF is red 255, green 255, blue 128, a light yellow.
constexpr dnOptColourRow kFeatureColours[] = {{29, L"NewFeatureColor", 0xFF},
                                              {30, L"ChangedFeatureColor", 0x80FFFF}};

/// The "LenUnit" code of each entry of the units page, in combo order, and the entry texts of
/// this tool.
constexpr int kLengthCodes[] = {6, 7, 8, 0, 1, 2, 10, 9, 3, 4, 5};
// Runs parallel to kLengthCodes: entry i is the text of code kLengthCodes[i], so both tables must
// change together. Entry 3, text 275, is stored as code 0.
constexpr UINT kFeatureLengthTexts[] = {734, 735, 736, 275, 276, 277, 737, 738, 278, 279, 280};
constexpr int kLengthUnitCount = static_cast<int>(std::size(kLengthCodes));
// Entry shown for a stored code the table lacks; it stands for code 2.
constexpr int kOutOfRangeLengthIndex = 5;
/// The units whose lengths may be shown as fractions, by their codes.
constexpr int kFractionUnitCodes[] = {3, 5, 9, 10};
constexpr UINT kAngleUnitTexts[] = {281, 282, 283, 284};
/// The angle units whose decimal places can be set.
constexpr UINT kAngleDecimalUnitTexts[] = {281, 284};
// Enabled and disabled as one group; 393 is the spin that OnInitDialog limits to 2 to 256.
constexpr int kFractionControls[] = {398, 160, 393, 394};
constexpr int kAngleDecimalControls[] = {400, 396, 397};

void ShowPageHelp(unsigned topic, UINT helpFileText = kHelpFileText) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(topic, ResourceFilePath(helpFileText), kHtmlHelpContext);
}

void EnableControl(CWnd* page, int id, BOOL enable) {
    if (CWnd* control = page->GetDlgItem(id))
        control->EnableWindow(enable);
}

/// Whether the selected text of `combo` is one of the resource texts `ids`.
template <size_t N> bool SelectionIsOneOf(CComboBox& combo, const UINT (&ids)[N]) {
    const int selected = combo.GetCurSel();
    if (selected < 0)
        return false;
    // The choice is recognised by its text, so the ids must load the same strings that filled the
    // combo; callers keep a dnResLoader alive around this.
    CString text;
    combo.GetLBText(selected, text);
    for (UINT id : ids)
        if (text == LoadResString(id))
            return true;
    return false;
}

/// The list item whose text begins with `label`, searched after item 0 and wrapping round.
int FindColourItem(CListBox& list, const CString& label) {
    return list.FindString(0, label);
}

} // namespace

// Marks the page changed for its own sheet first, then for a host dialog that embeds the sheet.
// The host is found by climbing page, sheet, tab control, dialog; if a link is missing or of
// another class, only the sheet learns of the change.
void MarkOptionPageModified(CPropertyPage* page) {
    if (!page)
        return;
    page->SetModified(TRUE);
    // A page still being initialised is normally not visible yet, so the change handlers
    // OnInitDialog calls do not enable the host's button.
    if (!page->GetSafeHwnd() || !page->IsWindowVisible())
        return;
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

CSettingsKey* dnOptPage::ToolSettings() const {
    // The hooks are asked on each call rather than cached, and callers must test the result for
    // null.
    const dnfdfAppHooks* app = dnfdfGetAppHooks();
    return app ? app->SettingsKey() : nullptr;
}

CSettingsKey* dnOptPage::CommonSettings() const {
    const dnfdfAppHooks* app = dnfdfGetAppHooks();
    return app ? app->CommonSettingsKey() : nullptr;
}

void dnOptPage::OnHelp() {
    ShowPageHelp(m_helpTopic, m_helpFileText);
}

// TRUE reports the F1 request as handled, so it is not passed on to the parent.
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

dnOptGenPg::dnOptGenPg() : dnOptPage(kTemplateId, 1004), m_lengthTexts(kFeatureLengthTexts) {}

// The page keeps referring to the caller's text table, which must outlive it and follow the order
// of kLengthCodes.
dnOptGenPg::dnOptGenPg(UINT templateId, unsigned helpTopic, UINT helpFileText, const UINT (&lengthTexts)[11])
    : dnOptPage(templateId, helpTopic, helpFileText), m_lengthTexts(lengthTexts) {}

// An index outside the combo, including -1 for no selection, gives code 0.
int dnOptGenPg::LengthCodeOfIndex(int index) {
    return index >= 0 && index < kLengthUnitCount ? kLengthCodes[index] : 0;
}

// Inverse of LengthCodeOfIndex for listed codes: 0 gives entry 3 and 10 gives entry 6. An unlisted
// code such as 11 falls back to entry 5.
int dnOptGenPg::IndexOfLengthCode(int code) {
    for (int i = 0; i < kLengthUnitCount; ++i)
        if (kLengthCodes[i] == code)
            return i;
    return kOutOfRangeLengthIndex;
}

void dnOptGenPg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kAngleCombo, m_AngleCombo);
    DDX_Control(dx, kLengthCombo, m_LengthCombo);
    DDX_Check(dx, kRoundOff, m_nRoundOff);
    DDX_Text(dx, kAngleDecimals, m_nAngleDecimals);
    // Each range check must directly follow the exchange of its own field, because a failed check
    // returns the focus to the control exchanged last.
    DDV_MinMaxInt(dx, m_nAngleDecimals, 0, 8);
    DDX_Text(dx, kLengthDecimals, m_nLengthDecimals);
    DDV_MinMaxInt(dx, m_nLengthDecimals, 0, 8);
    DDX_Text(dx, kDenominator, m_nDenominator);
    DDV_MinMaxInt(dx, m_nDenominator, 2, 256);
    // The radio group maps to an index: 0 for decimals, 1 for fractions.
    DDX_Radio(dx, kDecimalsRadio, m_nFractionRadio);
}

BOOL dnOptGenPg::OnInitDialog() {
    const dnResLoader scope;
    // The base call runs the first data exchange, which attaches the combo members; they cannot be
    // filled before it.
    dnOptPage::OnInitDialog();
    ApplyDialogFont(this);
    // These limits repeat those of the DDV checks in DoDataExchange. The spins stop at them, while
    // typed numbers are caught by the checks, so change both together.
    const struct {
        int id;
        int lower, upper;
    } spins[] = {{392, 0, 8}, {393, 2, 256}, {397, 0, 8}};
    for (const auto& spin : spins)
        if (HWND control = ::GetDlgItem(m_hWnd, spin.id))
            ::SendMessageW(control, UDM_SETRANGE32, static_cast<WPARAM>(spin.lower),
                           static_cast<LPARAM>(spin.upper));
    m_LengthCombo.ResetContent();
    // The position in the combo is what LengthCodeOfIndex translates, so the entries must stay in
    // table order.
    for (int i = 0; i < kLengthUnitCount; ++i)
        m_LengthCombo.AddString(LoadResString(m_lengthTexts[i]));
    m_AngleCombo.ResetContent();
    for (UINT text : kAngleUnitTexts)
        m_AngleCombo.AddString(LoadResString(text));
    if (CSettingsKey* common = CommonSettings()) {
        common->LoadValues();
        int lengthUnit = 0, fractionBase = 0, angleUnit = 0;
        common->GetIntValue(L"LenUnit", lengthUnit);
        m_LengthCombo.SetCurSel(IndexOfLengthCode(lengthUnit));
        common->GetIntValue(L"LenUnitFractBase", fractionBase);
        // The stored base is 1 for decimals and 2 for fractions, one more than the radio index.
        // Another value leaves the member as it was.
        if (fractionBase == 1)
            m_nFractionRadio = 0;
        else if (fractionBase == 2)
            m_nFractionRadio = 1;
        common->GetIntValue(L"LenUnitFractDeno", m_nDenominator);
        common->GetIntValue(L"LenUnitSigDigits", m_nLengthDecimals);
        common->GetIntValue(L"LenUnitRndOff", m_nRoundOff);
        common->GetIntValue(L"AngUnit", angleUnit);
        // Unlike the length unit, the angle unit is stored as the combo index itself, so
        // reordering kAngleUnitTexts would change the meaning of saved settings.
        m_AngleCombo.SetCurSel(angleUnit);
        common->GetIntValue(L"AngUnitSigDigits", m_nAngleDecimals);
    }
    // The members must reach the controls first: both handlers below start with UpdateData(TRUE),
    // which would otherwise overwrite the loaded values with the controls' old content.
    UpdateData(FALSE);
    OnLengthUnitChange();
    OnAngleUnitChange();
    return TRUE;
}

void dnOptGenPg::OnOK() {
    // A field outside its range stops here, before a setting is written, and leaves the page open
    // for correction.
    if (!UpdateData(TRUE))
        return;
    if (CSettingsKey* common = CommonSettings()) {
        const int length = m_LengthCombo.GetCurSel();
        common->SetIntValue(L"LenUnit", length < 0 ? 0 : LengthCodeOfIndex(length));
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

// Resets the members even without a window; the controls follow only when one exists. Nothing is
// stored until OnOK.
void dnOptGenPg::SetDefaults() {
    MarkOptionPageModified(this);
    m_nDenominator = 8;
    m_nFractionRadio = 0;
    m_nRoundOff = 0;
    m_nLengthDecimals = 2;
    m_nAngleDecimals = 2;
    if (!GetSafeHwnd())
        return;
    // Code 0 is not the first entry: IndexOfLengthCode turns it into entry 3.
    m_LengthCombo.SetCurSel(IndexOfLengthCode(0));
    m_AngleCombo.SetCurSel(0);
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

// Enables what the chosen unit allows. Entry 8 has code 3, a fraction unit, so both radios become
// available and the fraction fields follow the radio; entry 5 has code 2, so all of them are
// disabled.
void dnOptGenPg::OnLengthUnitChange() {
    // Refreshes m_nFractionRadio, which is tested below and which OnDecimals and OnFractions do
    // not update themselves.
    UpdateData(TRUE);
    MarkOptionPageModified(this);
    const dnResLoader scope;
    // No selection becomes -1, not the 0 of LengthCodeOfIndex, and so matches no fraction unit.
    const int code = m_LengthCombo.GetCurSel() < 0 ? -1 : LengthCodeOfIndex(m_LengthCombo.GetCurSel());
    const bool fractions = std::find(std::begin(kFractionUnitCodes), std::end(kFractionUnitCodes), code) !=
                           std::end(kFractionUnitCodes);
    EnableControl(this, kDecimalsRadio, fractions);
    EnableControl(this, kFractionsRadio, fractions);
    EnableFractionControls(fractions && m_nFractionRadio == 1);
}

void dnOptGenPg::OnAngleUnitChange() {
    UpdateData(TRUE);
    MarkOptionPageModified(this);
    const dnResLoader scope;
    // Texts 281 and 284, the first and last entries, allow decimal places; the two between them
    // disable the fields.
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

dnOptColorPg::dnOptColorPg()
    : dnOptPage(kTemplateId, 1002), m_rows(kFeatureColours),
      m_rowCount(static_cast<int>(std::size(kFeatureColours))) {}

// Only the pointer to the rows is kept. It is read again on initialising, restoring defaults and
// storing, so the table must outlive the page.
dnOptColorPg::dnOptColorPg(unsigned helpTopic, UINT helpFileText, const dnOptColourRow* rows, int rowCount)
    : dnOptPage(kTemplateId, helpTopic, helpFileText), m_rows(rows), m_rowCount(rowCount) {}

void dnOptColorPg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kColourList, m_ColourList);
}

BOOL dnOptColorPg::OnInitDialog() {
    const dnResLoader scope;
    dnOptPage::OnInitDialog();
    ApplyDialogFont(this);
    m_Sample.SubclassDlgItem(kSample, this);
    CSettingsKey* key = ToolSettings();
    m_ColourList.ResetContent();
    for (int row = 0; row < m_rowCount; ++row) {
        // Black stands in when there is no settings key.
        COLORREF colour = 0;
        if (key)
            key->GetColorValue(m_rows[row].setting, colour);
        // The colour travels as item data at the index AddString returns, so it stays with its
        // text wherever the list inserts it.
        m_ColourList.SetItemData(m_ColourList.AddString(LoadResString(m_rows[row].text)), colour);
    }
    m_ColourList.SetCurSel(0);
    OnSelectionChange();
    return TRUE;
}

BOOL dnOptColorPg::OnSetActive() {
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void dnOptColorPg::OnSelectionChange() {
    const int selected = m_ColourList.GetCurSel();
    // The sample is subclassed in OnInitDialog; the handle test covers calls before that.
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
    // The list holds the new colour until OnOK writes it, so cancelling the sheet leaves the
    // setting alone.
    m_ColourList.SetItemData(selected, dialog.GetColor());
    m_Sample.SetColor(dialog.GetColor());
    MarkOptionPageModified(this);
}

void dnOptColorPg::OnColourDefaults() {
    if (!m_ColourList.GetSafeHwnd())
        return;
    for (int row = 0; row < m_rowCount && row < m_ColourList.GetCount(); ++row)
        m_ColourList.SetItemData(row, m_rows[row].standard);
    m_ColourList.SetCurSel(0);
    OnSelectionChange();
    MarkOptionPageModified(this);
}

void dnOptColorPg::OnOK() {
    {
        // The inner block ends the loader's life before OnColoursStored and the base class run.
        const dnResLoader scope;
        CSettingsKey* key = ToolSettings();
        for (int row = 0; row < m_rowCount; ++row) {
            // Rows are found by their text, not by position. No listed text may therefore be the
            // beginning of another, or the wrong item's colour could be stored.
            const int item = FindColourItem(m_ColourList, LoadResString(m_rows[row].text));
            if (key && item >= 0)
                key->SetColorValue(m_rows[row].setting,
                                   static_cast<COLORREF>(m_ColourList.GetItemData(item)));
        }
    }
    // Must come after the loop, since the result pane highlights with the colours just stored.
    OnColoursStored();
    CPropertyPage::OnOK();
}

void dnOptColorPg::OnColoursStored() {
    // The open result pane highlights again, so the new colours show without a new comparison.
    if (const dnfdfAppHooks* app = dnfdfGetAppHooks())
        app->ReselectResult();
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
    if (CSettingsKey* key = ToolSettings()) {
        key->GetIntValue(L"bAdditionalViewsOpt", m_nViewRadio);
        key->GetStringValue(L"ViewIDList", m_strViewList);
    }
    // Index 0 is the standard views, which leave nothing to choose.
    if (m_nViewRadio == 0)
        m_ChooseViews.EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL dnOptReportPg::OnSetActive() {
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

// Makes no exchange of its own: the radio index comes from the one the framework performs when the
// page loses activation, which precedes OnOK.
void dnOptReportPg::OnOK() {
    if (CSettingsKey* key = ToolSettings()) {
        key->SetIntValue(L"bAdditionalViewsOpt", m_nViewRadio);
        key->SetStringValue(L"ViewIDList", m_strViewList);
    }
    CPropertyPage::OnOK();
}

void dnOptReportPg::SetDefaults() {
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

// ---- the sheet ----

BEGIN_MESSAGE_MAP(dnOptSheetBase, CPropertySheet)
ON_COMMAND(kHelpCommand, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dnOptSheetBase::dnOptSheetBase(CWnd* parent, bool embedded, UINT captionText)
    : CPropertySheet(L"", parent, 0), m_bEmbedded(embedded) {
    // LoadResString needs the loader, which exists only from here on, so the base is built with an
    // empty caption and receives its title now.
    const dnResLoader scope;
    const CString caption = LoadResString(captionText);
    SetTitle(caption);
}

void dnOptSheetBase::RemoveAllPages() {
    // Later pages move down after each removal, so index 0 is taken until none is left. The page
    // objects are not deleted.
    while (GetPageCount() > 0)
        RemovePage(0);
}

// Needs the sheet's window to exist. The extended style lets the Tab key of a surrounding dialog
// reach the controls inside the sheet. The button starts hidden at a dummy size, so it must be
// placed and shown afterwards.
void dnOptSheetBase::CreateEmbeddedDefaults(int defaultsId, UINT defaultsText) {
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_DefaultsButton.Create(LoadResString(defaultsText), WS_CHILD, CRect(0, 0, 10, 10), this, defaultsId);
}

BOOL dnOptSheetBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Lives for the whole dispatch, so handlers and pages created during the notification run
    // within its scope.
    const dnResLoader scope;
    return CPropertySheet::OnNotify(wParam, lParam, result);
}

BOOL dnOptSheetBase::OnCommand(WPARAM wParam, LPARAM lParam) {
    const dnResLoader scope;
    return CPropertySheet::OnCommand(wParam, lParam);
}

void dnOptSheetBase::OnHelp() {
    // Forwarding the command lets the active page answer with its own help topic and file.
    if (CPropertyPage* page = GetActivePage())
        page->SendMessage(WM_COMMAND, kHelpCommand);
}

BOOL dnOptSheetBase::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}

// Adds the defaults button and lines up the sheet's buttons with placeholder controls on
// `layoutPage`. It makes no dnResLoader, so the caller needs one in scope for the two texts. The
// sheet's window must already exist.
void PlaceOptionSheetButtons(CPropertySheet* sheet, CPropertyPage* layoutPage, CButton& defaults,
                             int defaultsId, UINT defaultsText, UINT helpText, const int (&placeholders)[5]) {
    CRect ok, tab;
    if (CWnd* okButton = sheet->GetDlgItem(IDOK)) {
        okButton->GetWindowRect(&ok);
        sheet->ScreenToClient(&ok);
    }
    if (CTabCtrl* tabs = sheet->GetTabControl()) {
        tabs->GetWindowRect(&tab);
        sheet->ScreenToClient(&tab);
    }
    // Created before the loop, which looks the button up by its id. It starts at the tab's left
    // edge, in the row and width of OK.
    defaults.Create(LoadResString(defaultsText), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    CRect(tab.left, ok.top, tab.left + ok.Width(), ok.bottom), sheet, defaultsId);
    defaults.SetFont(sheet->GetFont());

    // The placeholders exist once their page has been shown.
    const int remembered = sheet->GetActiveIndex();
    sheet->SetActivePage(layoutPage);
    // The order must match `placeholders`: button i takes its place from placeholder i.
    const int buttons[] = {defaultsId, IDOK, IDCANCEL, ID_APPLY_NOW, kHelpCommand};
    for (int i = 0; i < 5; ++i) {
        CWnd* button = sheet->GetDlgItem(buttons[i]);
        CWnd* placeholder = layoutPage->GetDlgItem(placeholders[i]);
        // A button without a partner keeps its position.
        if (!button || !placeholder)
            continue;
        CRect own, target;
        button->GetWindowRect(&own);
        sheet->ScreenToClient(&own);
        placeholder->GetWindowRect(&target);
        sheet->ScreenToClient(&target);
        // Left edge and size come from the placeholder, the top from the button. With a
        // placeholder at left 100, 75 by 23, and a button at top 300, the button moves to (100,
        // 300) and becomes 75 by 23.
        button->MoveWindow(target.left, own.top, target.Width(), target.Height());
    }
    if (CWnd* help = sheet->GetDlgItem(kHelpCommand)) {
        help->ShowWindow(SW_SHOW);
        help->SetWindowText(LoadResString(helpText));
    }
    // Returns to the page that was active before the layout page had to be shown.
    sheet->SetActivePage(remembered);
}
