/*
 * Builds the Compare Features option sheet and resets its pages to their defaults. The embedded
 * flag given to the constructor decides which pages are added, how the buttons are laid out and
 * which pages a reset visits, so these must stay in step. The report page takes the view names it
 * offers from the registered application hooks.
 */
#include "comparebase/dnOptSheet.h"

#include "comparebase/dnfdfAppHooks.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "pageframework/dialogs/CAddViewInRep.h"

namespace {

constexpr UINT kSheetCaption = 349;
constexpr UINT kDefaultsCaption = 409;
constexpr UINT kHelpCaption = 1184;
constexpr wchar_t kDefaultViewList[] = L"7,9,8,";

} // namespace

// ---- the report page ----

void dnKvOptReportPg::SetDefaults() {
    m_strViewList = kDefaultViewList;
    m_nViewRadio = 0;
    // The members are set before this test, so a page without a window still takes the defaults
    // and only its controls are skipped.
    if (!GetSafeHwnd())
        return;
    m_ChooseViews.EnableWindow(FALSE);
    if (IsWindowEnabled())
        UpdateData(FALSE);
}

void dnKvOptReportPg::ChooseViews() {
    const dnfdfAppHooks* hooks = dnfdfGetAppHooks();
    const dnViewNameMap* views = hooks ? hooks->ViewMaps() : nullptr;
    // Without registered hooks or view names the button does nothing.
    if (!views)
        return;
    const dnResLoader scope;
    CAddViewInRep dialog(m_strViewList, nullptr, *views, this, dnAddViewIds{145});
    if (dialog.DoModal() != IDOK)
        return;
    m_strViewList = dialog.m_standardViews;
    MarkOptionPageModified(this);
}

BEGIN_MESSAGE_MAP(dnOptSheet, dnOptSheetBase)
ON_BN_CLICKED(dnOptSheet::kDefaultsButton, OnDefaults)
END_MESSAGE_MAP()

dnOptSheet::dnOptSheet(CWnd* parent, bool embedded) : dnOptSheetBase(parent, embedded, kSheetCaption) {
    if (!embedded)
        AddPage(&m_GenPage);
    AddPage(&m_ColorPage);
    AddPage(&m_ReportPage);
}

BOOL dnOptSheet::OnInitDialog() {
    const dnResLoader scope;
    const BOOL result = CPropertySheet::OnInitDialog();
    ApplyDialogFont(this);
    if (m_bEmbedded) {
        CreateEmbeddedDefaults(kDefaultsButton, kDefaultsCaption);
        return result;
    }
    PlaceStandAloneButtons();
    return result;
}

void dnOptSheet::PlaceStandAloneButtons() {
    // By position: 404 Defaults, 405 OK, 406 Cancel, 407 Apply, 408 Help.
    PlaceOptionSheetButtons(this, &m_ReportPage, m_DefaultsButton, kDefaultsButton, kDefaultsCaption,
                            kHelpCaption, {404, 405, 406, 407, 408});
}

void dnOptSheet::OnDefaults() {
    const dnResLoader scope;
    // A property page gets its window when first activated, so each page is activated before its
    // reset; this index brings the user's page back afterwards.
    const int remembered = GetActiveIndex();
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
