/*
 * Builds the options sheet and the behaviour of its General, Colour and Report pages. The General
 * and Report pages load their values from the tool's settings key when initialised, hold them in
 * members while the user edits, and write them back in OnOK. The Defaults button changes those
 * members and controls, so on these two pages nothing reaches the settings before OnOK. An
 * embedded sheet leaves out the tolerance page, which shifts the index of the pages after it.
 */
#include "tools/shapediff/CPropertySheetOptions.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/dialogs/CAddViewInRep.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/gdfDialogServices.h"

namespace {

constexpr UINT kSheetCaption = 105;
constexpr UINT kDefaultsCaption = 272;
constexpr UINT kHelpCaption = 2891;
constexpr UINT kNothingToCompareText = 271;
/// The General page's page flag the sheet expects on it.
constexpr DWORD kGeneralPageFlag = 0x200;

/// The length-unit entries of the General page, in combo order.
constexpr UINT kLengthTexts[11] = {2830, 2831, 2829, 275, 276, 277, 2832, 2833, 278, 279, 280};

constexpr dnOptColourRow kColours[] = {
    {29, L"NewFacesColor", 0x0000FF},      {30, L"ChangedFacesColor", 0x80FFFF},
    {31, L"IntersectBodyColor", 0x808000}, {32, L"Part1SubtractColor", 0xE10000},
    {34, L"Part2SubtractColor", 0x404080},
};

constexpr wchar_t kDefaultViewList[] = L"7,9,8,";

} // namespace

// ---- the General page ----

BEGIN_MESSAGE_MAP(CPropPageGeneral, dnOptGenPg)
ON_BN_CLICKED(CPropPageGeneral::kFaceCheck, OnFaceCheck)
ON_BN_CLICKED(CPropPageGeneral::kVolumeCheck, OnVolumeCheck)
ON_BN_CLICKED(CPropPageGeneral::kBodyCheck, OnSwitchModified)
ON_BN_CLICKED(CPropPageGeneral::kAlignCheck, OnSwitchModified)
END_MESSAGE_MAP()

CPropPageGeneral::CPropPageGeneral() : dnOptGenPg(kTemplateId, 1009, gdf::kHelpFileText, kLengthTexts) {
    m_psp.dwFlags |= kGeneralPageFlag;
}

CSettingsKey* CPropPageGeneral::ToolSettings() const {
    return gdf::ToolSettings();
}

CSettingsKey* CPropPageGeneral::CommonSettings() const {
    return gdf::CommonSettings();
}

void CPropPageGeneral::DoDataExchange(CDataExchange* dx) {
    dnOptGenPg::DoDataExchange(dx);
    DDX_Check(dx, kFaceCheck, m_nFaces);
    DDX_Check(dx, kVolumeCheck, m_nVolumes);
    DDX_Check(dx, kBodyCheck, m_nBodyCheck);
    DDX_Check(dx, kAlignCheck, m_nAlign);
}

BOOL CPropPageGeneral::OnInitDialog() {
    // Read before the base initialisation, so the members already hold the stored values when the
    // controls are first filled. Without a key they keep the values they had.
    if (CSettingsKey* key = ToolSettings()) {
        key->GetIntValue(L"DoVedovaziZuro", m_nFaces);
        key->GetIntValue(L"DoVolumeDiff", m_nVolumes);
        key->GetIntValue(L"CheckBody", m_nBodyCheck);
        key->GetIntValue(L"Alignparts", m_nAlign);
    }
    return dnOptGenPg::OnInitDialog();
}

BOOL CPropPageGeneral::OnSetActive() {
    // Refreshes the boxes from the members each time the page comes to the front, so a value
    // changed in code shows up.
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void CPropPageGeneral::OnOK() {
    // A failed exchange stores nothing and leaves the base OnOK uncalled.
    if (!UpdateData(TRUE))
        return;
    // The units shown here belong to the key the tools share: this page leaves them as they are.
    if (CSettingsKey* key = ToolSettings()) {
        key->SetIntValue(L"DoVolumeDiff", m_nVolumes);
        key->SetIntValue(L"DoVedovaziZuro", m_nFaces);
        key->SetIntValue(L"CheckBody", m_nBodyCheck);
        key->SetIntValue(L"Alignparts", m_nAlign);
    }
    // Calls CPropertyPage directly, so dnOptGenPg::OnOK does not run for this page.
    CPropertyPage::OnOK();
}

// Works with or without a window: the members are always set, the boxes only when the page has
// been created. The values are stored later, by OnOK.
void CPropPageGeneral::SetDefaults() {
    m_nFaces = 1;
    m_nVolumes = 1;
    m_nBodyCheck = 1;
    m_nAlign = 0;
    if (GetSafeHwnd()) {
        CheckDlgButton(kFaceCheck, 1);
        CheckDlgButton(kVolumeCheck, 1);
        CheckDlgButton(kBodyCheck, 1);
        CheckDlgButton(kAlignCheck, 0);
    }
    MarkOptionPageModified(this);
}

// Keeps the rule that at least one of the face and volume comparisons stays on; `clicked` is the
// ID of the box just changed. With faces already off, clearing volumes makes both members 0, so
// the warning appears, the volume box is ticked again and m_nVolumes returns to 1. The page is not
// marked modified then, since the click has been undone.
void CPropPageGeneral::OnComparisonCheck(int clicked) {
    m_nFaces = IsDlgButtonChecked(kFaceCheck) ? 1 : 0;
    m_nVolumes = IsDlgButtonChecked(kVolumeCheck) ? 1 : 0;
    if (m_nFaces || m_nVolumes) {
        MarkOptionPageModified(this);
        return;
    }
    {
        const dnResLoader scope;
        MessageBox(dnLoadToolText(kNothingToCompareText), dnLoadToolText(gdf::kWarningCaption),
                   MB_ICONWARNING);
    }
    // CheckDlgButton sends no click notification, so this does not call the handler again; the
    // member has to be set by hand as well.
    CheckDlgButton(clicked, 1);
    (clicked == kFaceCheck ? m_nFaces : m_nVolumes) = 1;
}

// Only flags the page. m_nBodyCheck and m_nAlign pick up the state of their boxes at the next
// UpdateData(TRUE), such as the one in OnOK.
void CPropPageGeneral::OnSwitchModified() {
    MarkOptionPageModified(this);
}

// ---- the Colour page ----

CPropPageColor::CPropPageColor()
    : dnOptColorPg(1011, gdf::kHelpFileText, kColours, static_cast<int>(std::size(kColours))) {}

CSettingsKey* CPropPageColor::ToolSettings() const {
    return gdf::ToolSettings();
}

void CPropPageColor::OnColoursStored() {
    if (m_pTheApp)
        m_pTheApp->ApplyColorChanges();
}

BOOL CPropPageColor::OnApply() {
    OnColoursStored();
    return dnOptColorPg::OnApply();
}

// ---- the Report page ----

BEGIN_MESSAGE_MAP(CPropPageReport, dnOptPage)
ON_BN_CLICKED(CPropPageReport::kNoViewsRadio, OnNoViews)
ON_BN_CLICKED(CPropPageReport::kViewsRadio, OnViews)
ON_BN_CLICKED(CPropPageReport::kChooseViews, OnChooseViews)
END_MESSAGE_MAP()

CPropPageReport::CPropPageReport() : dnOptPage(kTemplateId, 1012, gdf::kHelpFileText) {}

CSettingsKey* CPropPageReport::ToolSettings() const {
    return gdf::ToolSettings();
}

void CPropPageReport::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, kChooseViews, m_ChooseViews);
    // m_nDetails is the index within the radio group: 0 for kNoViewsRadio, 1 for kViewsRadio. This
    // depends on the two buttons being consecutive in one group of the template.
    DDX_Radio(dx, kNoViewsRadio, m_nDetails);
}

BOOL CPropPageReport::OnInitDialog() {
    const dnResLoader scope;
    dnOptPage::OnInitDialog();
    ApplyDialogFont(this);
    if (CSettingsKey* key = ToolSettings()) {
        key->GetIntValue(L"Details", m_nDetails);
        key->GetStringValue(L"ViewIDList", m_strViewList);
    }
    // The settings are read after the base initialisation here, so the radios need this second
    // transfer to show them.
    UpdateData(FALSE);
    m_ChooseViews.EnableWindow(m_nDetails == 1);
    return TRUE;
}

BOOL CPropPageReport::OnSetActive() {
    UpdateData(FALSE);
    return CPropertyPage::OnSetActive();
}

void CPropPageReport::OnOK() {
    // No UpdateData is needed: the radio handlers have already copied the choice into m_nDetails,
    // and OnChooseViews has updated m_strViewList.
    if (CSettingsKey* key = ToolSettings()) {
        key->SetIntValue(L"Details", m_nDetails);
        key->SetStringValue(L"ViewIDList", m_strViewList);
    }
    CPropertyPage::OnOK();
}

void CPropPageReport::SetDefaults() {
    m_strViewList = kDefaultViewList;
    m_nDetails = 0;
    if (GetSafeHwnd()) {
        m_ChooseViews.EnableWindow(FALSE);
        // On a disabled page the radios are left alone; OnSetActive sets them from m_nDetails when
        // the page is next activated.
        if (IsWindowEnabled())
            UpdateData(FALSE);
    }
    MarkOptionPageModified(this);
}

// The view list is kept when views are switched off, so switching them on again brings back the
// same selection.
void CPropPageReport::OnNoViews() {
    UpdateData(TRUE);
    if (m_nDetails == 0)
        m_ChooseViews.EnableWindow(FALSE);
    MarkOptionPageModified(this);
}

void CPropPageReport::OnViews() {
    UpdateData(TRUE);
    if (m_nDetails == 1)
        m_ChooseViews.EnableWindow(TRUE);
    MarkOptionPageModified(this);
}

void CPropPageReport::OnChooseViews() {
    if (!m_pTheApp)
        return;
    const dnResLoader scope;
    CAddViewInRep dialog(m_strViewList, nullptr, m_pTheApp->GetViewMaps(), this, dnAddViewIds{145});
    // Any result but IDOK leaves the current list and the modified state untouched.
    if (dialog.DoModal() != IDOK)
        return;
    m_strViewList = dialog.m_standardViews;
    MarkOptionPageModified(this);
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(CPropertySheetOptions, dnOptSheetBase)
ON_BN_CLICKED(CPropertySheetOptions::kDefaultsButton, OnDefaults)
END_MESSAGE_MAP()

CPropertySheetOptions::CPropertySheetOptions(CWnd* parent, bool embedded)
    : dnOptSheetBase(parent, embedded, kSheetCaption) {
    // The order fixes the page indices: General 0, Tolerance 1, Colour 2, Report 3. In an embedded
    // sheet Colour is 1 and Report 2.
    AddPage(&m_GeneralPage);
    if (!embedded)
        AddPage(&m_TolerancePage);
    AddPage(&m_ColorPage);
    AddPage(&m_ReportPage);
}

// `startPage` counts the tolerance page, because this sheet is not embedded: 2 opens on Colour.
// The loader is declared before the sheet and so outlives it.
INT_PTR CPropertySheetOptions::ShowModal(int startPage) {
    const dnResLoader scope;
    CPropertySheetOptions sheet(nullptr, false);
    // Has to be set before DoModal, which reads the header when it creates the sheet.
    sheet.m_psh.nStartPage = startPage;
    return sheet.DoModal();
}

BOOL CPropertySheetOptions::OnInitDialog() {
    const dnResLoader scope;
    const BOOL result = CPropertySheet::OnInitDialog();
    ApplyDialogFont(this);
    if (m_bEmbedded) {
        CreateEmbeddedDefaults(kDefaultsButton, kDefaultsCaption);
        return result;
    }
    PlaceOptionSheetButtons(this, &m_ReportPage, m_DefaultsButton, kDefaultsButton, kDefaultsCaption,
                            kHelpCaption, CPropPageReport::kPlaceholders);
    return result;
}

// Each page is activated before it is reset, because a property page's window is normally created
// on its first activation and the controls must exist to be updated. The page that was showing is
// brought back at the end.
void CPropertySheetOptions::OnDefaults() {
    const dnResLoader scope;
    const int remembered = GetActiveIndex();
    SetActivePage(&m_GeneralPage);
    m_GeneralPage.SetDefaults();
    // An embedded sheet never added the tolerance page, so it cannot be activated there.
    if (!m_bEmbedded) {
        SetActivePage(&m_TolerancePage);
        m_TolerancePage.OnReset();
    }
    SetActivePage(&m_ColorPage);
    m_ColorPage.OnColourDefaults();
    SetActivePage(&m_ReportPage);
    m_ReportPage.SetDefaults();
    SetActivePage(remembered);
}
