/*
 * Loads the two tolerances from the tool's settings into members, shows them through edits paired
 * with sliders, and writes them back on OK. The members stay in radians and metres; the unit
 * objects stand between them and the displayed text. Typing or a reset only marks the page
 * modified, and the settings change in OnOK alone.
 */
#include "tools/shapediff/gdfTolerancePage.h"

#include "comparebase/dnOptPages.h"
#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"
#include "tools/shapediff/gdfDialogServices.h"

namespace {

constexpr int kHelpCommand = 9;
constexpr unsigned kHelpTopic = 1010;
// Enough places for the lower angle limit in degrees: 1.745e-10 rad is 0.00000001 degrees.
constexpr int kDecimalPlaces = 8;
constexpr wchar_t kPositionName[] = L"PosTolerance";
constexpr wchar_t kAngleName[] = L"AngleTolerance";

} // namespace

void gdfToleranceEdit::ShowRangeMessage() {
    const dnResLoader scope;
    AfxMessageBox(RangeMessageText(), MB_ICONWARNING);
}

IMPLEMENT_DYNCREATE(gdfTolerancePage, CPropertyPage)

BEGIN_MESSAGE_MAP(gdfTolerancePage, CPropertyPage)
ON_BN_CLICKED(gdfTolerancePage::kResetButton, OnReset)
ON_EN_CHANGE(gdfTolerancePage::kPositionEdit, OnModified)
ON_EN_CHANGE(gdfTolerancePage::kAngleEdit, OnModified)
ON_COMMAND(kHelpCommand, OnHelp)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

gdfTolerancePage::gdfTolerancePage() : CPropertyPage(kTemplateId) {
    IKelvane* host = gdf::HostApplication();
    // Both units must exist before ApplyUnitOptions, which uses them without a null check.
    m_angleUnit = std::make_unique<dnKvAngleUnit>(host);
    m_lengthUnit = std::make_unique<dnKvLengthUnit>(host);
}

gdfTolerancePage::~gdfTolerancePage() {
    // Member destructors alone would destroy the length unit first, as it is declared last.
    m_angleUnit.reset();
    m_lengthUnit.reset();
}

void gdfTolerancePage::ApplyUnitOptions() {
    dnLengthUnitOpt* length = gdf::LengthUnitOptions();
    dnAngleUnitOpt* angle = gdf::AngleUnitOptions();
    // Each kind is handled on its own: where the options are null, that unit keeps its present
    // settings.
    if (length) {
        length->significantDigits = kDecimalPlaces;
        m_lengthUnit->ApplyLengthOptions(*length);
    }
    if (angle) {
        angle->significantDigits = kDecimalPlaces;
        m_angleUnit->ApplyAngleOptions(*angle);
    }
}

BOOL gdfTolerancePage::OnInitDialog() {
    const dnResLoader scope;
    if (CSettingsKey* key = gdf::ToolSettings()) {
        key->GetDoubleValue(kPositionName, m_positionTolerance);
        key->GetDoubleValue(kAngleName, m_angleTolerance);
    }
    ApplyUnitOptions();
    m_positionEdit.SetUnitAndSlider(m_lengthUnit.get(), m_positionTolerance, kPositionLower, kPositionUpper,
                                    &m_positionSlider);
    m_angleEdit.SetUnitAndSlider(m_angleUnit.get(), m_angleTolerance, kAngleLower, kAngleUpper,
                                 &m_angleSlider);
    // SetUnitAndSlider gave each edit its slider; this gives each slider its edit, so the pair is
    // linked both ways.
    m_positionSlider.m_partner = &m_positionEdit;
    m_angleSlider.m_partner = &m_angleEdit;
    // The base class runs DoDataExchange to fill the controls, so the values, units and sliders
    // must be set by now.
    CPropertyPage::OnInitDialog();
    ApplyDialogFont(this);
    return TRUE;
}

BOOL gdfTolerancePage::OnSetActive() {
    // Done before the base call, which refreshes the controls from the members when the page is
    // activated again.
    ApplyUnitOptions();
    return CPropertyPage::OnSetActive();
}

void gdfTolerancePage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    // The controls are attached to their windows before SetValue uses the edits.
    DDX_Control(dx, kPositionEdit, m_positionEdit);
    DDX_Control(dx, kAngleEdit, m_angleEdit);
    DDX_Control(dx, kPositionSlider, m_positionSlider);
    DDX_Control(dx, kAngleSlider, m_angleSlider);
    const bool save = dx->m_bSaveAndValidate != FALSE;
    m_positionEdit.SetValue(save, m_positionTolerance);
    m_angleEdit.SetValue(save, m_angleTolerance);
}

void gdfTolerancePage::OnReset() {
    m_positionTolerance = kDefaultPosition;
    m_angleTolerance = kDefaultAngle;
    // The page has no window until the sheet first shows it, and UpdateData needs one.
    if (GetSafeHwnd())
        UpdateData(FALSE);
    OnModified();
}

void gdfTolerancePage::OnModified() {
    MarkOptionPageModified(this);
}

void gdfTolerancePage::OnOK() {
    // The key skips a name it does not hold.
    if (CSettingsKey* key = gdf::ToolSettings()) {
        // The controls are not read here: MFC's OnKillActive has already run UpdateData(TRUE) when
        // the sheet's OK gets this far.
        key->SetDoubleValue(kPositionName, m_positionTolerance);
        key->SetDoubleValue(kAngleName, m_angleTolerance);
    }
    CPropertyPage::OnOK();
}

void gdfTolerancePage::OnHelp() {
    dngdfShowHelp(kHelpTopic);
}

BOOL gdfTolerancePage::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}
