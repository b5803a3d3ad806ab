/*
 * Drives one dialog page that shares its window with a sheet object: the page binds the sheet's
 * run, stop, result tree and status controls, while the sheet supplies the document and the
 * current feature list. Dialog values reach the members through UpdateData, and a search reads
 * them from the shared run state, so OnFind transfers, publishes and then runs. Apply goes from
 * OnCommand through OnApply and ApplySuppression to a part or an assembly branch, with the
 * window's controls locked meanwhile. The configuration tree picks where the action works, and
 * selecting an item there reloads the suppression marks of the result rows. Settings are read when
 * the dialog opens and written back when it is destroyed.
 */
#include "tools/simplify/ui/CSimplifyPage.h"

#include "featurewrappers/modFeature.h"
#include "featurewrappers/modKvFeature.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IConfiguration.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/DataExchange.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsKvAssemblyDoc.h"
#include "tools/simplify/shell/dnfrsSettings.h"
#include "tools/simplify/ui/CMyPropertySheet.h"
#include "tools/simplify/ui/MyTreeCtrl.h"
#include "tools/simplify/ui/dnfrsPageTips.h"

#include <cwchar>

namespace {

// Indexed by kind list row, so the order must match the checks that PublishChoices hands over. The
// last entry is listed only for search option 1.
constexpr UINT kKindTexts[CSimplifyPage::kKindCount] = {2812, 2995, 2996, 2997, 2998, 3060};
constexpr UINT kIdsSuppress = 3068;
constexpr UINT kIdsUnsuppress = 3069;
constexpr UINT kIdsConfigurationBase = 3016;
constexpr UINT kIdsBadConfigurationName = 3065;
constexpr UINT kIdsAssemblyNewConfiguration = 3051;
constexpr UINT kIdsRoot = 106;
constexpr UINT kIdsAllowSuppression = 3041;
constexpr UINT kIdsFactorTip = 3072;
constexpr UINT kIdsSizeOptionTip = 3073;
constexpr UINT kIdsVolumeOptionTip = 3074;
constexpr wchar_t kToolTipFace[] = L"Lucida Sans Unicode";
/// Derived configurations deeper than this are not listed (a host loop cannot hang the page).
constexpr int kMaxConfigurationDepth = 64;
/// Add a configuration derived from the active one.
constexpr int kDerivedConfiguration = 64;

} // namespace

// Button clicks and configuration tree notifications are not mapped here; the OnCommand and
// OnNotify overrides dispatch them.
BEGIN_MESSAGE_MAP(CSimplifyPage, CResizeDialog)
ON_WM_DESTROY()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CSimplifyPage::CSimplifyPage(CMyPropertySheet* sheet)
    : CResizeDialog(CMyPropertySheet::kSimplifyPageTemplate, nullptr, 1), m_sheet(sheet) {}

CSimplifyPage::~CSimplifyPage() = default;

// Null when the page has no sheet, and callers also allow for a sheet without a document.
CKvModelDoc* CSimplifyPage::Document() const {
    return m_sheet ? m_sheet->GetWindowDoc() : nullptr;
}

// Runs in both directions: UpdateData(FALSE) writes members to the controls and UpdateData(TRUE)
// reads them back. The control bindings are made on the first pass, so code that uses a bound
// control before that must test its handle, as FillKindList does.
void CSimplifyPage::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_Control(dx, kIdApply, m_applyButton);
    DDX_Check(dx, kIdAllFound, m_allFound);
    DDX_Control(dx, kIdKinds, m_kindList);
    DDX_Check(dx, kIdNewConfiguration, m_newConfiguration);
    DDX_Check(dx, kIdAssemblyOption, m_assemblyOption);
    // The radio group yields a zero-based index, so 0 is the size option, the group's first
    // button.
    DDX_Radio(dx, kIdSizeOption, m_searchOption);
    DDX_Control(dx, kIdConfigurationTree, m_configurationTree);
    DDX_Text(dx, kIdConfigurationName, m_configurationName);
    if (m_sheet) {
        DDX_Control(dx, kIdSimplifyRun, m_sheet->GetRunButton());
        DDX_Control(dx, kIdSimplifyStop, m_sheet->GetStopButton());
        DDX_Control(dx, kIdSimplifyResultTree, m_sheet->GetResultTree());
        DDX_Control(dx, kIdSimplifyStatus, m_sheet->GetStatusText());
        // The progress bar is bound only if the dialog has one, because binding a missing control
        // fails the whole exchange.
        if (GetDlgItem(kIdProgress))
            DDX_Control(dx, kIdProgress, m_sheet->GetProgressBar());
        DDX_Check(dx, kIdSimplifyUnsuppressChildren, m_sheet->m_unsuppressChildren);
    }
    DDX_Text(dx, kIdFactor, m_factor);
}

BOOL CSimplifyPage::OnInitDialog() {
    CResizeDialog::OnInitDialog();
    {
        dnResLoader resources;
        // Fills the list even when no settings exist; LoadSettings returns early in that case and
        // would leave it empty.
        FillKindList();
        LoadSettings();
        FillConfigurationTree();
    }
    if (m_sheet) {
        UpdateData(FALSE); // binds the window's controls first
        m_sheet->GetResultTree().ResetResultTree();
        if (m_sheet->IsAssemblyMode()) {
            // An assembly starts with the new configuration check off, against the member's
            // default of 1. The UpdateData(FALSE) at the end of this method brings the change to
            // the screen.
            m_newConfiguration = 0;
            if (CWnd* option = GetDlgItem(kIdAssemblyOption))
                option->EnableWindow(TRUE);
            if (CWnd* check = GetDlgItem(kIdNewConfiguration))
                check->SetWindowText(dnfrsText(kIdsAssemblyNewConfiguration));
        } else if (CWnd* option = GetDlgItem(kIdAssemblyOption)) {
            // A part has no use for the assembly option, and EnableCriteria leaves it alone
            // outside assembly mode so that it stays disabled.
            option->EnableWindow(FALSE);
        }
    }
    CreateToolTips();
    UpdateData(FALSE);
    return TRUE;
}

void CSimplifyPage::CreateToolTips() {
    dnfrsCreatePageTips(
        m_toolTip, *this,
        {{kIdSimplifyUnsuppressChildren, kIdsUnsuppressChildrenTip}, {kIdFactor, kIdsFactorTip}});
    dnfrsCreatePageTips(m_optionToolTip, *this,
                        {{kIdSizeOption, kIdsSizeOptionTip}, {kIdVolumeOption, kIdsVolumeOptionTip}});
    // A page whose template names no font shows in the system's.
    LOGFONTW description{};
    // A null font means the window draws in the system font, so the description is then taken from
    // the stock object instead.
    CFont* font = GetFont();
    const bool described =
        font ? font->GetLogFont(&description) != 0
             : ::GetObjectW(::GetStockObject(SYSTEM_FONT), sizeof(description), &description) > 0;
    if (!described)
        return;
    // The face name has 19 characters, 20 with its terminator, and fits the 32 that lfFaceName
    // holds. A longer name must stay within that limit.
    wcscpy(description.lfFaceName, kToolTipFace);
    // The font is a member because a window does not take ownership of a font it is given; it has
    // to live as long as the tool tip uses it.
    if (m_toolTipFont.CreateFontIndirect(&description) && m_optionToolTip.GetSafeHwnd())
        m_optionToolTip.SetFont(&m_toolTipFont);
}

// Rebuilds the rows for the current search option and drops all checks. A caller that wants to
// keep them must save them first, as the search option case in OnCommand does.
void CSimplifyPage::FillKindList() {
    if (!m_kindList.GetSafeHwnd())
        UpdateData(FALSE);
    m_kindList.ResetContent();
    // Option 1 gives 6 rows, any other value gives 5, without the last kind.
    const int count = m_searchOption == 1 ? kKindCount : kKindCount - 1;
    for (int i = 0; i < count; ++i) {
        const int at = m_kindList.AddString(dnfrsText(kKindTexts[i]));
        // Zero item data is the unchecked state that IsKindChecked tests.
        m_kindList.SetItemData(at, 0);
    }
    m_kindList.SetAllIndex(0);
}

// An index without a row counts as unchecked. With 5 rows, asking for index 5 gives false, which
// lets callers loop to kKindCount whatever the search option is.
bool CSimplifyPage::IsKindChecked(int index) const {
    return index >= 0 && index < m_kindList.GetCount() && m_kindList.GetItemData(index) != 0;
}

void CSimplifyPage::SetKindChecked(int index, bool checked) {
    if (index >= 0 && index < m_kindList.GetCount())
        m_kindList.SetCheck(index, checked ? TRUE : FALSE);
}

// Joins the checked rows' texts with commas. SaveSettings stores this same string, so its form is
// also the format that LoadSettings searches.
CString CSimplifyPage::GetKindText() const {
    CString text;
    for (int i = 0; i < m_kindList.GetCount(); ++i) {
        if (!IsKindChecked(i))
            continue;
        CString item;
        m_kindList.GetLBText(i, item);
        if (!text.IsEmpty())
            text += L",";
        text += item;
    }
    return text;
}

void CSimplifyPage::LoadSettings() {
    dnfrsApp* app = g_pFRSApp;
    dnfrsSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings)
        return;
    // The search option comes first because it decides how many rows the refill below creates, and
    // the saved kinds can only be matched against existing rows.
    settings->GetIntValue(kFrsSearchOption, m_searchOption);
    FillKindList();
    CString saved;
    settings->GetStringValue(kFrsSimplifiedFeatures, saved);
    if (saved.IsEmpty()) {
        SetKindChecked(0, true);
    } else {
        for (int i = 0; i < m_kindList.GetCount(); ++i) {
            CString item;
            m_kindList.GetLBText(i, item);
            // Kinds are saved as displayed text, not as indexes, so each row looks for its own
            // text anywhere in the saved string. If no row matches, nothing is checked.
            if (saved.Find(item) < 0)
                continue;
            // Row 0 stands for all kinds, so finding it checks every row and makes the remaining
            // comparisons needless.
            if (i == 0) {
                for (int k = 0; k < m_kindList.GetCount(); ++k)
                    SetKindChecked(k, true);
                break;
            }
            SetKindChecked(i, true);
        }
    }
    // Here -1 marks a factor that was not stored: if the value is still -1 after the read,
    // m_factor keeps what it had, initially 0.1.
    double factor = -1;
    settings->GetDoubleValue(kFrsSimplificationFactor, factor);
    if (factor != -1)
        m_factor = factor;
}

// The kinds are read from the list control itself, the factor and search option from members. It
// therefore needs a live list and an UpdateData(TRUE) beforehand.
void CSimplifyPage::SaveSettings() {
    dnfrsApp* app = g_pFRSApp;
    dnfrsSettings* settings = app ? app->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->SetStringValue(kFrsSimplifiedFeatures, GetKindText());
    settings->SetDoubleValue(kFrsSimplificationFactor, m_factor);
    settings->SetIntValue(kFrsSearchOption, m_searchOption);
}

// WM_DESTROY reaches the page while its child controls still exist, so this is the last point
// where their values can be read. Transfer and save must stay ahead of the base call.
void CSimplifyPage::OnDestroy() {
    if (GetSafeHwnd())
        UpdateData(TRUE);
    SaveSettings();
    CResizeDialog::OnDestroy();
}

// Changes only the member; the edit shows the proposal after the caller's next UpdateData(FALSE).
void CSimplifyPage::ProposeConfigurationName() {
    if (CKvModelDoc* doc = Document())
        m_configurationName = doc->MakeUniqueName(dnfrsText(kIdsConfigurationBase));
}

// The root is the active configuration, not the top one of the document, so the tree shows that
// configuration and what derives from it. Without a model the tree stays empty and the current
// item null.
void CSimplifyPage::FillConfigurationTree() {
    if (!m_configurationTree.GetSafeHwnd())
        return;
    m_configurationTree.DeleteAllItems();
    // Deleting the items made the stored handle invalid, so it is cleared before any early return.
    m_currentConfiguration = nullptr;
    ProposeConfigurationName();
    CKvModelDoc* doc = Document();
    if (!doc || !doc->GetModelDoc())
        return;
    const CString active = doc->GetActiveConfigurationName();
    m_currentConfiguration = m_configurationTree.InsertItem(active, TVI_ROOT, TVI_LAST);
    // Selecting an item sends TVN_SELCHANGED, which makes OnNotify call ShowConfigurationState.
    // That method checks the result tree's handle, because the tree may not be bound yet at this
    // point.
    m_configurationTree.SelectItem(m_currentConfiguration);
    kv::ComPtr<IConfiguration> configuration;
    if (doc->GetModelDoc2())
        doc->GetModelDoc2()->GetConfigurationByName(_bstr_t(active.GetString()),
                                                    configuration.GetAddressOf());
    if (configuration) {
        AddDerivedConfigurations(m_currentConfiguration, configuration.Get(), 0);
        // Expanding has an effect only once the item has children, hence after the recursive fill.
        m_configurationTree.Expand(m_currentConfiguration, TVE_EXPAND);
    }
}

// Depth counts from 0 for the children of the active configuration. The call with depth 64 still
// inserts its children; the one with 65 returns at once.
void CSimplifyPage::AddDerivedConfigurations(HTREEITEM parent, IConfiguration* configuration, int depth) {
    if (!configuration || depth > kMaxConfigurationDepth)
        return;
    _variant_t children;
    if (FAILED(configuration->GetChildren(&children)))
        return;
    for (const kv::ComPtr<IConfiguration>& child : kv::com::ObjectsOf<IConfiguration>(children)) {
        _bstr_t text;
        // A configuration whose name cannot be read is left out together with everything derived
        // from it.
        if (FAILED(child->get_Name(text.GetAddress())))
            continue;
        HTREEITEM item =
            m_configurationTree.InsertItem(!text ? L"" : static_cast<const wchar_t*>(text), parent, TVI_LAST);
        AddDerivedConfigurations(item, child.Get(), depth + 1);
        m_configurationTree.Expand(item, TVE_EXPAND);
    }
}

// Besides redrawing the marks, this stores the configuration name in each found record, and in an
// assembly the resolved feature too.
void CSimplifyPage::ShowConfigurationState(const CString& name) {
    if (!m_sheet)
        return;
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    MyTreeCtrl& tree = m_sheet->GetResultTree();
    if (!handler || !tree.GetSafeHwnd())
        return;
    const bool assembly = m_sheet->IsAssemblyMode();
    kv::ComPtr<IConfiguration> named;
    if (assembly) {
        CKvModelDoc* doc = Document();
        if (doc && doc->GetModelDoc2())
            doc->GetModelDoc2()->GetConfigurationByName(_bstr_t(name.GetString()), named.GetAddressOf());
    }
    for (int row = 0; row < GetRootChildCount(); ++row) {
        // A row's item data is its index into the handler's found list; a row with an index
        // outside that list is skipped.
        const int index = GetNthRootItemData(row);
        if (index < 0 || index >= handler->Found().GetSize())
            continue;
        modFeature* record = *handler->Found().ElementAt(index);
        if (!record)
            continue;
        CString configuration = name;
        if (assembly) {
            kv::ComPtr<IFeature> feature;
            // Attach takes over the reference that the lookup returned without adding another, and
            // the pointer releases it at the end of the iteration.
            feature.Attach(record->FindFeatureInComponent(record->componentPath));
            // If the component does not yield the feature, the row keeps its earlier mark and the
            // record its earlier configuration.
            if (!feature)
                continue;
            record->hostFeature = feature.Get(); // the component's model keeps it for the record
            _bstr_t used;
            if (named)
                named->GetComponentConfiguration(_bstr_t(record->componentPath.GetString()),
                                                 used.GetAddress());
            // In an assembly, the name refers to an assembly configuration, while the feature
            // lives in a component. If assembly configuration A uses the component in its
            // configuration B, the record gets B; with no answer it keeps A.
            const wchar_t* usedText = used;
            if (usedText && *usedText)
                configuration = usedText;
        }
        // The suppression query below takes no configuration argument, so the name is put into the
        // record ahead of it.
        record->configurationName = configuration;
        bool suppressed = false;
        // A record without parameters is shown as not suppressed.
        if (record->parameters)
            record->parameters->IsSuppressedInConfig(&suppressed);
        SetNthRowSuppressed(row, suppressed ? 1 : 0);
    }
    if (handler->Found().GetSize() > 0)
        UpdateApplyButton();
}

// Call UpdateData(TRUE) first: the factor and the unsuppress choice come from members, while the
// kind checks are read from the list directly. All kKindCount entries are written, so no check
// from an earlier search survives.
void CSimplifyPage::PublishChoices() {
    dnfrsRunState& run = dnfrsRun();
    run.hasPage = true;
    for (int i = 0; i < kKindCount; ++i)
        run.typeChecks[i] = IsKindChecked(i);
    run.sizeValue = m_factor;
    run.unsuppressOption = m_sheet ? m_sheet->m_unsuppressChildren : 0;
}

// Controls that the dialog does not contain are skipped.
void CSimplifyPage::EnableCriteria(bool enable) {
    for (int id : {int(kIdKinds), 653, int(kIdFactor), 655, 656, int(kIdNewConfiguration), int(kIdSizeOption),
                   int(kIdVolumeOption)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    if (m_sheet && m_sheet->IsAssemblyMode())
        if (CWnd* option = GetDlgItem(kIdAssemblyOption))
            option->EnableWindow(enable);
}

// With an empty result tree the check keeps its present state.
void CSimplifyPage::EnableConfigurationControls() {
    if (!m_sheet || m_sheet->GetResultTree().GetCount() == 0)
        return;
    if (CWnd* check = GetDlgItem(kIdNewConfiguration))
        check->EnableWindow(TRUE);
}

void CSimplifyPage::OnFind() {
    UpdateData(TRUE);
    // The choices must be in the run state before the search starts on the next lines.
    PublishChoices();
    if (!m_sheet)
        return;
    m_sheet->RunCurrentMode();
    // The button is refreshed only if the global sheet is still this page's sheet once the run
    // returns.
    if (g_pFRSSheet == m_sheet)
        UpdateApplyButton();
}

void CSimplifyPage::OnStop() {
    if (m_sheet)
        m_sheet->OnStop();
}

void CSimplifyPage::OnApply() {
    UpdateData(TRUE);
    // UpdateApplyButton keeps the button disabled while this flag is set, so a stop from an
    // earlier run must be cleared.
    dnfrsRun().runStopped = false;
    if (!m_sheet)
        return;
    // Action 0 means unsuppress and any other value suppress, matching the button text that
    // UpdateApplyButton sets.
    ApplySuppression(m_sheet->IsAssemblyMode(), m_applyAction == 0, m_allFound != 0);
    if (g_pFRSSheet == m_sheet) {
        m_sheet->GetResultTree().SyncSelectionToHost(false);
        m_sheet->UpdateActionStates(2);
    }
}

// Locks the result tree and the run button and enables stop for the duration of the action. On
// success the controls are restored here; on failure the part or assembly branch has already
// restored them before it moved the focus to the name edit.
bool CSimplifyPage::ApplySuppression(bool assembly, bool unsuppress, bool all) {
    if (!m_sheet)
        return false;
    dnfrsBusyScope busy;
    m_sheet->GetResultTree().EnableWindow(FALSE);
    m_sheet->GetStopButton().EnableWindow(TRUE);
    m_sheet->GetRunButton().EnableWindow(FALSE);
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    // Old marks go before the branches below collect the present selection.
    if (handler)
        handler->ClearMarks();
    UpdateData(TRUE);
    dnfrsRun().runStopped = false;
    const bool done = assembly ? ApplyInAssembly(unsuppress, all) : ApplyInPart(unsuppress, all);
    if (done) {
        RestoreAfterApply();
        // The check is switched off afterwards, so the next Apply works in the selected
        // configuration instead of deriving another one.
        if (m_newConfiguration) {
            m_newConfiguration = 0;
            HTREEITEM item =
                m_configurationTree.InsertItem(m_configurationName, m_currentConfiguration, TVI_LAST);
            if (m_currentConfiguration)
                m_configurationTree.Expand(m_currentConfiguration, TVE_EXPAND);
            // This also triggers ShowConfigurationState for the new item through the selection
            // notification.
            m_configurationTree.SelectItem(item);
            m_currentConfiguration = item;
            ProposeConfigurationName();
            UpdateData(FALSE);
        }
    }
    return done;
}

// Returns false only if the new configuration could not be made. Having no handler, no part or
// nothing to change counts as done.
bool CSimplifyPage::ApplyInPart(bool unsuppress, bool all) {
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    dnfrsPartDoc* part = m_sheet->GetPartDoc();
    if (!handler || !part)
        return true;
    if (!all)
        m_sheet->GetResultTree().CollectSelectionIntoHandler(handler);
    // The count distinguishes all found features (0) from the collected selection (1).
    const int listKind = all ? 0 : 1;
    // A zero count leaves before any configuration is created or switched.
    if (handler->CountBySuppression(listKind, unsuppress ? 1 : 0) == 0)
        return true;
    if (m_newConfiguration) {
        if (!CreateConfiguration()) {
            RestoreAfterApply();
            if (CWnd* edit = GetDlgItem(kIdConfigurationName))
                edit->SetFocus();
            return false;
        }
    } else {
        // The action goes on whatever the user answers.
        part->ConfirmEnableOption(dnfrsText(kIdsAllowSuppression));
        HTREEITEM selected =
            m_configurationTree.GetSafeHwnd() ? m_configurationTree.GetSelectedItem() : nullptr;
        if (selected) {
            const CString name = m_configurationTree.GetItemText(selected);
            // Switching is skipped if the selected configuration is already active; the comparison
            // ignores case.
            if (name.CompareNoCase(part->GetActiveConfigurationName()) != 0)
                part->ShowConfiguration(name);
            m_currentConfiguration = selected;
        }
    }
    const bool suppress = !unsuppress;
    // Mind the argument order: this call takes all before suppress, the next one suppress before
    // all.
    handler->SelectFeaturesInModel(all, suppress);
    handler->SetCheckedSuppression(suppress, all);
    // Shows the name as CreateConfiguration stored it, without surrounding spaces.
    UpdateData(FALSE);
    return true;
}

// The handler comes from the assembly document rather than the sheet, and that document also
// receives the new configuration's name, so the page does not validate it here.
bool CSimplifyPage::ApplyInAssembly(bool unsuppress, bool all) {
    dnfrsKvAssemblyDoc* assembly = m_sheet->GetAssemblyDoc();
    dnFeatureList* handler = assembly ? assembly->GetCurrentHandler() : nullptr;
    if (!handler)
        return true;
    if (!all)
        m_sheet->GetResultTree().CollectSelectionIntoHandler(handler);
    CString shown;
    if (m_configurationTree.GetSafeHwnd())
        if (HTREEITEM selected = m_configurationTree.GetSelectedItem()) {
            shown = m_configurationTree.GetItemText(selected);
            // With a new configuration the current item is left as it is, because ApplySuppression
            // inserts the new item below it.
            if (!m_newConfiguration)
                m_currentConfiguration = selected;
        }
    if (!assembly->ApplySuppression(!unsuppress, all, m_newConfiguration != 0, m_configurationName, shown)) {
        RestoreAfterApply();
        if (CWnd* edit = GetDlgItem(kIdConfigurationName))
            edit->SetFocus();
        return false;
    }
    UpdateData(FALSE);
    return true;
}

// Rejects an empty name, and names such as a@b or a/b. Without a document the uniqueness test is
// skipped, so a caller that needs one must check for it separately.
bool CSimplifyPage::IsValidConfigurationName(const CString& name, const CKvModelDoc* doc) {
    if (name.IsEmpty() || name.FindOneOf(L"@/") >= 0)
        return false;
    return !(doc && doc->NameExists(name));
}

bool CSimplifyPage::CreateConfiguration() {
    CString name = m_configurationName;
    // Trimming works on a copy. The member takes the trimmed name only after the configuration
    // exists, so a refused name stays as the user typed it.
    name.Trim();
    CKvModelDoc* doc = Document();
    if (!IsValidConfigurationName(name, doc)) {
        AfxMessageBox(dnfrsText(kIdsBadConfigurationName), MB_OK);
        return false;
    }
    // Validation passes with a null document, so that case has to be caught here before the
    // document is used.
    if (!doc)
        return false;
    kv::ComPtr<IConfiguration> made;
    const int added =
        doc->AddConfiguration(name, CString(), CString(), kDerivedConfiguration, &made, CString(), CString());
    if (!added) {
        // The host refused it: nothing is suppressed anywhere.
        AfxMessageBox(dnfrsText(kIdsBadConfigurationName), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_configurationName = name;
    return true;
}

// Reverses the locking done by ApplySuppression, except that the apply button follows the
// selection and results.
void CSimplifyPage::RestoreAfterApply() {
    if (!m_sheet)
        return;
    m_sheet->GetStopButton().EnableWindow(FALSE);
    m_sheet->GetRunButton().EnableWindow(TRUE);
    UpdateApplyButton();
    m_sheet->GetResultTree().EnableWindow(TRUE);
}

// Also refreshes the handler's selection from the result tree, so calling it does more than change
// the button. The later tests override the earlier ones.
void CSimplifyPage::UpdateApplyButton() {
    if (!m_sheet || !m_applyButton.GetSafeHwnd())
        return;
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    if (!handler)
        return;
    m_sheet->GetResultTree().CollectSelectionIntoHandler(handler);
    // A result of 1 labels the button for suppressing and 0 for unsuppressing. A negative result
    // keeps the previous action and label, and the button then works only with the all-found check
    // set.
    const int action = MyTreeCtrl::MenuAction(handler);
    if (action >= 0) {
        m_applyAction = action;
        m_applyButton.SetWindowText(dnfrsText(action ? kIdsSuppress : kIdsUnsuppress));
        m_applyButton.EnableWindow(TRUE);
    } else {
        m_applyButton.EnableWindow(m_allFound != 0);
    }
    if (handler->Candidates().GetSize() == 0 && handler->Found().GetSize() == 0)
        m_applyButton.EnableWindow(FALSE);
    // After a stopped run the button stays disabled, whatever the selection, until the flag is
    // cleared.
    if (dnfrsRun().runStopped)
        m_applyButton.EnableWindow(FALSE);
}

BOOL CSimplifyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // BN_CLICKED is 0, the same high word a menu command carries, so a menu command with one of
    // these ids would also land here.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kIdApply:
            OnApply();
            return TRUE;
        case kIdSimplifyRun:
            OnFind();
            return TRUE;
        case kIdSimplifyStop:
            OnStop();
            return TRUE;
        case kIdAllFound:
        case kIdNewConfiguration:
        case kIdSimplifyUnsuppressChildren:
            UpdateData(TRUE);
            return TRUE;
        case kIdSizeOption:
        case kIdVolumeOption: {
            // The new search option has to be in the member before FillKindList, which sizes the
            // list by it.
            UpdateData(TRUE);
            // The checks are saved because the refill clears them. Going from 5 to 6 rows, the
            // added row 5 has no earlier state and takes that of row 0: it becomes checked if all
            // kinds were checked.
            bool checks[kKindCount] = {};
            for (int i = 0; i < kKindCount; ++i)
                checks[i] = IsKindChecked(i);
            FillKindList();
            for (int i = 0; i < m_kindList.GetCount(); ++i)
                SetKindChecked(i, i == 5 ? checks[0] : checks[i]);
            return TRUE;
        }
        default:
            break;
        }
    }
    return CResizeDialog::OnCommand(wParam, lParam);
}

BOOL CSimplifyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kIdConfigurationTree)) {
        switch (header->code) {
        case TVN_BEGINLABELEDITW:
            OnBeginLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(lParam), result);
            return TRUE;
        case TVN_ENDLABELEDITW:
            OnEndLabelEdit(reinterpret_cast<NMTVDISPINFOW*>(lParam), result);
            return TRUE;
        case TVN_SELCHANGEDW: {
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            // The new item is null when the selection is merely removed, for instance as the tree
            // is emptied.
            if (change->itemNew.hItem)
                ShowConfigurationState(m_configurationTree.GetItemText(change->itemNew.hItem));
            return TRUE;
        }
        default:
            break;
        }
    }
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

// Remembers the old name, which OnEndLabelEdit needs to find the configuration in the model. The
// edit control's text takes precedence over the notification's, and result 0 lets the editing
// begin.
void CSimplifyPage::OnBeginLabelEdit(NMTVDISPINFOW* info, LRESULT* result) {
    m_labelBefore = info && info->item.pszText ? CString(info->item.pszText) : CString();
    if (CEdit* edit = m_configurationTree.GetEditControl())
        edit->GetWindowText(m_labelBefore);
    m_editingLabel = true;
    if (result)
        *result = 0;
}

void CSimplifyPage::OnEndLabelEdit(NMTVDISPINFOW* info, LRESULT* result) {
    if (result)
        *result = 0; // the page sets the item's text itself
    m_editingLabel = false;
    // The text is null when the user cancelled the edit.
    if (!info || !info->item.pszText)
        return;
    CString name(info->item.pszText);
    name.Trim();
    // A change in letter case alone counts as no change, so Default typed as DEFAULT is not passed
    // on.
    if (name.CompareNoCase(m_labelBefore) == 0)
        return;
    CKvModelDoc* doc = Document();
    if (!IsValidConfigurationName(name, doc)) {
        AfxMessageBox(dnfrsText(kIdsBadConfigurationName), MB_OK);
        // Editing starts again on the same item. Its text is still the old name, because result 0
        // rejected the typed one, so OnBeginLabelEdit records the right name again.
        if (m_configurationTree.EditLabel(info->item.hItem))
            m_editingLabel = true;
        return;
    }
    kv::ComPtr<IConfiguration> configuration;
    if (doc && doc->GetModelDoc2())
        doc->GetModelDoc2()->GetConfigurationByName(_bstr_t(m_labelBefore.GetString()),
                                                    configuration.GetAddressOf());
    if (!configuration)
        return;
    // The model is renamed first and the item follows only on success, which keeps the tree from
    // showing a name the model does not have.
    const HRESULT renamed = configuration->put_Name(_bstr_t(name.GetString()));
    if (FAILED(renamed))
        return;
    m_configurationTree.SetItemText(info->item.hItem, name);
    // The rows read their state under the configuration's new name.
    if (m_configurationTree.GetSelectedItem() == info->item.hItem)
        ShowConfigurationState(name);
}

// Sees messages before the dialog's own key handling, which would otherwise treat Enter and Escape
// as the default and cancel buttons while a label is being edited.
BOOL CSimplifyPage::PreTranslateMessage(MSG* msg) {
    // The tips need the mouse messages of the controls they describe, which they get by this
    // relay; a tip that was not created is skipped.
    for (CToolTipCtrl* tip : {&m_toolTip, &m_optionToolTip})
        if (tip->GetSafeHwnd())
            tip->RelayEvent(msg);
    if (msg && msg->message == WM_KEYDOWN && m_configurationTree.GetSafeHwnd()) {
        CEdit* edit = m_configurationTree.GetEditControl();
        const bool forTree =
            msg->hwnd == m_configurationTree.GetSafeHwnd() || (edit && msg->hwnd == edit->GetSafeHwnd());
        if (forTree || m_editingLabel) {
            if (m_editingLabel && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
                // TRUE discards the edit for Escape, FALSE keeps it for Enter. The message is
                // posted, so the edit ends after this key has been dealt with, and OnEndLabelEdit
                // then runs.
                m_configurationTree.PostMessage(TVM_ENDEDITLABELNOW, msg->wParam == VK_ESCAPE ? TRUE : FALSE,
                                                0);
                return TRUE;
            }
            // F2 is consumed even with no item selected, and during an edit it passes on to the
            // base class.
            if (msg->wParam == VK_F2 && !m_editingLabel) {
                if (HTREEITEM selected = m_configurationTree.GetSelectedItem())
                    m_configurationTree.EditLabel(selected);
                return TRUE;
            }
        }
    }
    return CResizeDialog::PreTranslateMessage(msg);
}

// A context menu request on the page goes to the result tree, whichever window it came from.
void CSimplifyPage::OnContextMenu(CWnd*, CPoint point) {
    if (m_sheet)
        m_sheet->GetResultTree().OnPageContextMenu(point);
}
