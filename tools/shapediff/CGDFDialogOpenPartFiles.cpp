/*
 * Lets the user choose two documents, or takes them from its constructor when it has no parent
 * window, and runs the geometry comparison on them. Choosing from a combo or browsing fills the
 * document pointer, name and path of one side; BrowsePart opens and validates, and RunGDF checks
 * the pair again before CompareDocuments does the work. Both the interactive path (OnOK) and
 * RunSilent end in RunGDF. Open host documents are blocked while the dialog waits and must be
 * unblocked before the comparison or on cancel. Most exits of a run pass through EndRun, which
 * settles message, cleanup and the save flag.
 */
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"

#include "MIL/MilComList.h"
#include "adminlink/dnkvAdminInterface.h"
#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfUnblock.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/dnUserToggleScope.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CPropertySheetOptions.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"
#include "tools/shapediff/dngdfProgress.h"
#include "tools/shapediff/dngdfResultWindow.h"
#include "tools/shapediff/gdfDialogServices.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace {

// Help topic and string resource ids, followed by host and control values used below.
constexpr unsigned kOpenHelpTopic = 1008;
constexpr UINT kFileFilterText = 28;
constexpr UINT kNoCoordinateSystemText = 2905;
constexpr UINT kAlignAssemblyText = 4;
constexpr UINT kAlignWithoutPartsText = 2906;
constexpr UINT kLargeAssemblyText = 2903;
constexpr UINT kLockedBodyText = 40004;
constexpr int kHostOpenCopyCondition = 0x10000;
constexpr int kCoordinateLabels[] = {1150, 1151, 1149};
constexpr int kEndToolAction = 2;
/// The host's block state of a document while the dialog is open.

/// The message of each code; 0: none.
UINT MessageOfCode(int code) {
    // Codes with a text of this tool's own are listed here; the rest, such as dnErrNotPart, fall
    // through to the mapping shared by the part pair dialogs.
    switch (code) {
    case dnErrNameEmpty:
        return 3;
    case dnErrOpenCopy:
    case dnErrSameFileAndConfig:
        return 2827;
    case dnErrOpenFailed:
        return 2834;
    case dnGdfInUse:
        return 183;
    case dnGdfEditObject:
        return 2886;
    case dnErrEditingInContext:
        return 2896;
    default:
        return dnPartPairMessageOf(code);
    }
}

// Answers false without an application object or document, so callers can pass an unchecked
// pointer.
bool InAnyComparison(const CAddInDoc* doc) {
    return m_pTheApp && doc && m_pTheApp->FindDiffSetContaining(doc);
}

// Accepts null and leaves documents that are not locked alone, so it can be called repeatedly on
// the same pair.
void Unblock(CAddInDoc* doc) {
    if (doc && doc->IsLocked())
        UnblockDocument(doc);
}

// A document without a saved path still yields the path it was given.
CString PathOf(CAddInDoc* doc) {
    const CString path = doc->GetPathName();
    return path.IsEmpty() ? doc->GetGivenPath() : path;
}

// Lower case makes the logged file types comparable whatever case the path uses.
CString TypeOf(const CString& path) {
    CString extension = dnSplitPath(path).GetExtension();
    extension.MakeLower();
    return extension;
}

CString SizeOf(const CString& path) {
    CString text;
    text.Format(L"%dkb", CAddInApp::GetFileSize(path));
    return text;
}

/// Whether any solid or sheet body of `doc` is one the host will not let a comparison use.
bool HasLockedBody(CAddInDoc* doc) {
    for (int kind : {kv::host::kBodySolid, kv::host::kBodySheet}) {
        mil_list bodies;
        doc->GetBodies(kind, bodies);
        bool locked = false;
        for (const kv::ComPtr<IBody2>& body : mil_take_references<IBody2>(bodies)) {
            VARIANT_BOOL answer = VARIANT_FALSE;
            // A failed query counts as not locked. After the first locked body the remaining ones
            // are passed over without asking.
            if (body && !locked && SUCCEEDED(body->IsLocked(&answer)) && answer)
                locked = true;
        }
        if (locked)
            return true;
    }
    return false;
}

} // namespace

bool& dngdfSaveVolumeResultsFlag() {
    // One flag for the whole process, created at the first call. It is returned by reference so
    // that EndRun can write it and other code can read it without knowing this dialog.
    static bool flag = false;
    return flag;
}

BEGIN_MESSAGE_MAP(CGDFDialogOpenPartFiles, CResizeDialog)
ON_CBN_SELCHANGE(CGDFDialogOpenPartFiles::kComboPart1, OnSelchangeComboPart1)
ON_CBN_SELCHANGE(CGDFDialogOpenPartFiles::kComboPart2, OnSelchangeComboPart2)
ON_CBN_EDITCHANGE(CGDFDialogOpenPartFiles::kComboPart1, OnEditchangeComboPart1)
ON_CBN_EDITCHANGE(CGDFDialogOpenPartFiles::kComboPart2, OnEditchangeComboPart2)
ON_CBN_SELCHANGE(CGDFDialogOpenPartFiles::kComboRecent, OnSelchangeComboMru)
ON_CBN_SELCHANGE(CGDFDialogOpenPartFiles::kComboCoordinates1, OnRefCmbSelChange)
ON_CBN_SELCHANGE(CGDFDialogOpenPartFiles::kComboCoordinates2, OnModCmbSelChange)
ON_BN_CLICKED(CGDFDialogOpenPartFiles::kBrowsePart1, OnBrowsePart1)
ON_BN_CLICKED(CGDFDialogOpenPartFiles::kBrowsePart2, OnBrowsePart2)
ON_BN_CLICKED(CGDFDialogOpenPartFiles::kOptionsButton, OnButtonOptionInfiledlg)
ON_BN_CLICKED(CGDFDialogOpenPartFiles::kAlignCheck, OnAlignmentChecked)
ON_COMMAND(CGDFDialogOpenPartFiles::kHelpButton, OnHelp)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CGDFDialogOpenPartFiles::CGDFDialogOpenPartFiles(CWnd* parent, IModelDoc2* refDoc, IModelDoc2* modDoc,
                                                 const CString& refName, const CString& modName,
                                                 const CString& refPath, const CString& modPath,
                                                 const CString& refConfig, const CString& modConfig,
                                                 int align, const CString& refCoordinates,
                                                 const CString& modCoordinates, long refOpenOptions,
                                                 long modOpenOptions, bool saveVolumes)
    : dnPartPairDialog(kTemplateId, parent, 0), m_bSilent(parent == nullptr ? 1 : 0) {
    // Having no parent is what makes a run silent. With a parent the given documents, names and
    // options are ignored, and the user's choices fill the members instead.
    if (!m_bSilent)
        return;
    m_pGivenRefDoc = refDoc;
    m_pGivenModDoc = modDoc;
    m_strRefName = refName;
    m_strModName = modName;
    m_strRefPath = refPath;
    m_strModPath = modPath;
    m_strRefConfig = refConfig;
    m_strModConfig = modConfig;
    m_nAlign = align;
    m_refCoordinateSystem = refCoordinates;
    m_modCoordinateSystem = modCoordinates;
    m_refOpenOptions = refOpenOptions;
    m_modOpenOptions = modOpenOptions;
    m_bSaveVolumes = saveVolumes;
    // RunSilent does not go through OnInitDialog, so the list is filled here.
    RefillAvailableDocs();
}

CGDFDialogOpenPartFiles::~CGDFDialogOpenPartFiles() {
    m_recentList.RemoveAll();
    // The application's pointer is cleared only when it still points at this object; otherwise
    // another dialog registered since would lose its entry.
    if (m_pTheApp && m_pTheApp->GetOpenDialog() == this)
        m_pTheApp->SetOpenDialog(nullptr);
}

void CGDFDialogOpenPartFiles::RefillAvailableDocs() {
    // Emptied first, because this runs at each refill and old entries would otherwise stay in the
    // list.
    m_availableDocs.RemoveAll();
    if (m_pTheApp)
        m_pTheApp->GetUnUsedPartDocs(m_availableDocs);
}

void CGDFDialogOpenPartFiles::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    // The names are exchanged as combo text, so they may be typed text that matches no open
    // document; RunGDF therefore checks the document pointers separately.
    DDX_CBString(dx, kComboPart1, m_strRefName);
    DDX_CBString(dx, kComboPart2, m_strModName);
    DDX_Check(dx, kAlignCheck, m_nAlign);
}

BOOL CGDFDialogOpenPartFiles::OnInitDialog() {
    const dnResLoader scope;
    CResizeDialog::OnInitDialog();
    const float across[4] = {0, 0, 1, 0};
    const float right[4] = {1, 0, 1, 0};
    const float middle[4] = {0.5f, 0, 0.5f, 0};
    for (int id :
         {kSeparator, kComboPart1, kComboPart2, kReferenceLabel, kComboCoordinates1, kComboCoordinates2})
        SetControl(id, across);
    for (int id : {kBrowsePart1, kBrowsePart2})
        SetControl(id, right);
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), kOptionsButton, kHelpButton})
        SetControl(id, middle);
    // The combos need the current documents before their drop-down widths can be fitted to the
    // entries.
    RefillAvailableDocs();
    for (int combo : {kComboPart1, kComboPart2})
        iPopulateComboBox(combo);
    for (int combo : {kComboPart1, kComboPart2, kComboCoordinates1, kComboCoordinates2})
        ResizeComboDropDown(combo);
    // Coordinate system choices appear only once alignment is checked with two usable parts, see
    // OnAlignmentChecked.
    ShowCoorSysRelatedControls(FALSE);
    // The counterpart is UnBlockAllOpenDocuments in RunGDF and OnCancel. A new way of leaving the
    // dialog has to call it too.
    BlockAllOpenDocuments();
    GetWindowRect(&m_rcInitial);
    return TRUE;
}

// ---- the part lists ----

void CGDFDialogOpenPartFiles::iPopulateComboBox(int comboId) {
    if (!GetDlgItem(comboId))
        return;
    // Refilled for each combo, so documents opened or closed since the last fill are taken into
    // account.
    RefillAvailableDocs();
    FillPartCombo<CAddInDoc>(comboId, m_availableDocs, dnPartNameMatch::IgnoreCase);
}

// Refills both part combos without losing what they show. The text is read before the refill and
// afterwards selected again if the list has it, or put back as plain text if not.
void CGDFDialogOpenPartFiles::PopulateComboBoxes() {
    for (int comboId : {kComboPart1, kComboPart2}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
        if (!combo)
            continue;
        CString selected;
        combo->GetWindowText(selected);
        iPopulateComboBox(comboId);
        // Starting at -1 searches the whole list. The match covers the full string but ignores
        // case.
        const int item = combo->FindStringExact(-1, selected);
        if (item >= 0)
            combo->SetCurSel(item);
        else
            combo->SetWindowText(selected);
    }
}

// The alignment check and the coordinate system combos are not in this list and keep their state.
void CGDFDialogOpenPartFiles::EnableControls(int enable) {
    EnableControlsOf({kBrowsePart1, kBrowsePart2, kOptionsButton, static_cast<int>(IDOK),
                      static_cast<int>(IDCANCEL), kHelpButton, kComboPart2, kComboPart1, kNoteRight,
                      kNoteLeft},
                     enable);
}

// The table binds references to the members of both sides, so assigning through an entry changes
// the dialog itself.
void CGDFDialogOpenPartFiles::FillComboboxesWithPreviousData() {
    const struct {
        int combo;
        unsigned& copied;
        CAddInDoc*& doc;
        CString& name;
    } sides[] = {{kComboPart1, m_refCopied, m_pRefDoc, m_strRefName},
                 {kComboPart2, m_modCopied, m_pModDoc, m_strModName}};
    for (const auto& side : sides) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(side.combo));
        if (side.copied) {
            // A copy made under another name is gone with the comparison: nothing to choose.
            if (combo)
                combo->SetWindowText(L"");
            // The pointer is dropped together with the name, so a later run cannot reach the
            // closed copy.
            side.doc = nullptr;
            continue;
        }
        if (combo) {
            const int item = combo->FindStringExact(-1, side.name);
            if (item >= 0)
                combo->SetCurSel(item);
        }
        // RunGDF unlocked the documents for the comparison; a side that stays chosen is locked
        // again for the next one.
        if (side.doc)
            side.doc->Lock();
    }
    // Reset after the loop, which still needs both flags.
    m_refCopied = m_modCopied = 0;
}

// Side 1 is the reference; any other value is the modified part. The pointer is replaced even when
// the entry matches no document, so it becomes null rather than keeping the previous choice.
void CGDFDialogOpenPartFiles::OnSelchangeComboPart(int side) {
    CAddInDoc*& doc = side == 1 ? m_pRefDoc : m_pModDoc;
    doc = ChosenDoc<CAddInDoc>(side == 1 ? kComboPart1 : kComboPart2);
    if (!doc)
        return;
    if (doc->IsAssembly()) {
        RefuseAlignmentForAssembly();
        return;
    }
    doc->Lock();
    (side == 1 ? m_strRefName : m_strModName) = doc->GetTitle();
    // The list serves as a transfer buffer: it is filled here and emptied again by
    // UpdateCoOrSysComboBox.
    CStringList& names = side == 1 ? m_refCoordinateSystems : m_modCoordinateSystems;
    doc->GetCoordinateSystemNames(names);
    UpdateCoOrSysComboBox(side == 1 ? kComboCoordinates1 : kComboCoordinates2);
}

void CGDFDialogOpenPartFiles::RefuseAlignmentForAssembly() {
    // The check is cleared in any case, but the message appears only when alignment was on.
    // Picking an assembly with alignment off therefore stays quiet.
    CheckDlgButton(kAlignCheck, 0);
    if (!m_nAlign)
        return;
    // Cleared before the message box, whose message loop can run other handlers that read this
    // value.
    m_nAlign = 0;
    {
        const dnResLoader scope;
        MessageBoxW(GetSafeHwnd(), dnLoadToolText(kAlignAssemblyText), dnLoadToolText(gdf::kWarningCaption),
                    MB_OK);
    }
    ShowCoorSysRelatedControls(FALSE);
}

// ---- browsing ----

void CGDFDialogOpenPartFiles::OnBrowse(int side) {
    // Runs one browse from the file dialog to the refreshed controls. Controls are disabled during
    // it, because opening a document can take long and a second click would start another browse.
    const dnResLoader scope;
    {
        CWaitCursor wait;
        EnableControls(FALSE);
        CString& path = side == 1 ? m_strRefPath : m_strModPath;
        CString& configuration = side == 1 ? m_strRefConfig : m_strModConfig;
        long& options = side == 1 ? m_refOpenOptions : m_modOpenOptions;
        path = iGetFileName(path, configuration, options);
        // A cancelled file dialog leaves an empty path, for which BrowsePart returns dnErrNone and
        // keeps the current document. The refill then merely restores what the combos showed.
        if (BrowsePart(side) == dnErrNone) {
            PopulateComboBoxes();
            ResizeComboDropDown(kComboPart1);
            ResizeComboDropDown(kComboPart2);
        }
    }
    // Puts the member names into the combos, including the title BrowsePart stored for a newly
    // opened document.
    UpdateData(FALSE);
    EnableControls(TRUE);
    // The host's file dialog and the opened document may have taken the front, so the dialog takes
    // focus and is shown again. The first browse button gets the focus for either side.
    SetFocus();
    ShowWindow(SW_SHOW);
    if (CWnd* button = GetDlgItem(kBrowsePart1))
        button->SetFocus();
    CAddInDoc* doc = side == 1 ? m_pRefDoc : m_pModDoc;
    if (!doc)
        return;
    if (doc->IsAssembly())
        RefuseAlignmentForAssembly();
    CStringList& names = side == 1 ? m_refCoordinateSystems : m_modCoordinateSystems;
    doc->GetCoordinateSystemNames(names);
    UpdateCoOrSysComboBox(side == 1 ? kComboCoordinates1 : kComboCoordinates2);
    doc->Lock();
}

// Returns an empty string when there is no host or nothing was chosen. The open options go in as
// the starting value and come back as the user left them.
CString CGDFDialogOpenPartFiles::iGetFileName(const CString& initialPath, CString& configuration,
                                              long& options) {
    IKelvane* host = gdf::HostApplication();
    if (!host)
        return CString();
    if (CSettingsKey* common = gdf::CommonSettings())
        common->LoadValues();
    LONG chosenOptions = options;
    const CString path =
        AskPartFile(host, dnLoadToolText(kFileFilterText), initialPath, configuration, chosenOptions);
    options = chosenOptions;
    // Only a real choice moves the working directory; a cancelled dialog leaves it.
    if (!path.IsEmpty() && m_pTheApp)
        m_pTheApp->SetCurrentWorkingDirectory(path);
    return path;
}

int CGDFDialogOpenPartFiles::BrowsePart1() {
    return BrowsePart(1);
}

int CGDFDialogOpenPartFiles::BrowsePart2() {
    return BrowsePart(2);
}

// Opens the file in the side's path and stores the document, its title and whether it is a copy.
// An empty path is no error and changes nothing. In all other cases the old document is dropped
// before opening, so a failure cannot leave a document that no longer belongs to the path.
int CGDFDialogOpenPartFiles::BrowsePart(int side) {
    CAddInDoc*& doc = side == 1 ? m_pRefDoc : m_pModDoc;
    const CString& path = side == 1 ? m_strRefPath : m_strModPath;
    const CString& configuration = side == 1 ? m_strRefConfig : m_strModConfig;
    unsigned& copied = side == 1 ? m_refCopied : m_modCopied;
    const long options = side == 1 ? m_refOpenOptions : m_modOpenOptions;
    CAddInDoc* const remembered = doc;
    if (!path.IsEmpty())
        doc = nullptr;
    if (path.IsEmpty() || !m_pTheApp)
        return dnErrNone;
    const CString fileTitle = dnSplitPath(path).GetFileTitle();
    CString openPath = path;
    int code = dnErrNone;
    // A silent run shows no messages here about files that are already open and makes no copies;
    // its documents may have been handed in already open.
    if (!m_bSilent) {
        const int open = m_pTheApp->iCheckIfDocWithSameNameExists(path, configuration);
        if (open == dnErrSameFileAndConfig) {
            // The chosen file is already open in this configuration, so the earlier document stays
            // selected.
            doc = remembered;
            ShowCodeMessage(open, {fileTitle, configuration});
            return open;
        }
        if (open == dnErrSameFileNoConfig || open == dnErrOpenCopy) {
            // The same file in another configuration, or another file of that name, opens as a copy.
            if (!m_pTheApp->CopyRenameFile(openPath, configuration)) {
                ShowCodeMessage(open, {fileTitle});
                return open;
            }
            // Remembered so that FillComboboxesWithPreviousData clears this side after the run.
            // The next browse without a copy resets it to 0.
            copied = 1;
        } else {
            copied = 0;
        }
    }
    {
        // The host setting must last through the opening and no longer. The optional is filled
        // only for option value 1, and the closing brace ends it right after iGetDoc.
        std::optional<dnUserToggleScope> toggle;
        if (options == 1)
            toggle.emplace(gdf::HostApplication(), kv::host::app_toggle::kOpenShowsConfigurations, 1);
        doc = iGetDoc(openPath, configuration, nullptr, code);
    }
    if (copied && doc) {
        // A copy has a path of its own, so the path the user picked is recorded with it, and the
        // working directory follows the picked file instead of the copy.
        doc->SetSourcePath(path);
        m_pTheApp->SetCurrentWorkingDirectory(path);
    }
    // A failed open keeps its own code; validation could replace it with a less fitting one.
    if (code != dnErrOpenFailed)
        ValidateDocForDiff(doc, code);
    // The document is not null here: validation turns a null document with no error into
    // dnErrNoDocument.
    if (code == dnErrNone) {
        (side == 1 ? m_strRefName : m_strModName) = doc->GetTitle();
        RefillAvailableDocs();
        return code;
    }
    ShowCodeMessage(code, {fileTitle});
    return code;
}

// Finds or opens the document for a path. Documents handed to the constructor are tried first, and
// the file is opened only when they give no result.
CAddInDoc* CGDFDialogOpenPartFiles::iGetDoc(const CString& path, const CString& configuration,
                                            CAddInDoc* current, int& error) {
    // A document that is already known is returned untouched.
    if (current || !m_pTheApp)
        return current;
    CWaitCursor wait;
    CAddInDoc* doc = nullptr;
    if (path == m_strRefPath && m_pGivenRefDoc)
        doc = m_pTheApp->GetOpenDocument(path, m_pGivenRefDoc);
    else if (m_pGivenModDoc)
        doc = m_pTheApp->GetOpenDocument(path, m_pGivenModDoc);
    if (doc)
        return doc;
    long condition = 0;
    doc = m_pTheApp->OpenDoc(path, condition, error, configuration, m_bSilent != 0);
    // The host can return a document and still report this condition, so the error is set
    // independently of the pointer. BrowsePart then treats the side as failed.
    if (condition == kHostOpenCopyCondition)
        error = dnErrOpenCopy;
    // An empty configuration name leaves the document in the configuration it opened with.
    if (doc && !configuration.IsEmpty())
        doc->ShowConfiguration(configuration);
    return doc;
}

void CGDFDialogOpenPartFiles::ValidateDocForDiff(CAddInDoc* doc, int& error) const {
    // A null document keeps an error set earlier, which says more than the general one.
    if (!doc) {
        if (error == dnErrNone)
            error = dnErrNoDocument;
        return;
    }
    // Assemblies skip the body check, since RunGDF makes a part from them and tests for bodies
    // afterwards. When a part has no bodies and is also in use, the missing bodies are reported.
    // An existing error is never cleared here.
    if (!doc->IsAssembly() && doc->HasNoBodies())
        error = dnErrNotPart;
    else if (InAnyComparison(doc))
        error = dnGdfInUse;
}

// ---- coordinate systems ----

void CGDFDialogOpenPartFiles::UpdateCoOrSysComboBox(int comboId) {
    // Fills one combo from the names collected for its side, with the "no coordinate system" entry
    // put in front.
    auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId));
    CStringList& names = comboId == kComboCoordinates1 ? m_refCoordinateSystems : m_modCoordinateSystems;
    if (combo) {
        combo->EnableWindow(TRUE);
        combo->ResetContent();
        {
            const dnResLoader scope;
            names.AddHead(dnLoadToolText(kNoCoordinateSystemText));
        }
        for (POSITION at = names.GetHeadPosition(); at;)
            combo->AddString(names.GetNext(at));
        // Selects the last entry. With two named systems the count is 3 and index 2 is chosen;
        // with none the count is 1 and the "no coordinate system" entry at index 0 remains.
        combo->SetCurSel(combo->GetCount() - 1);
    }
    // The names now live in the combo. Emptying the list keeps the extra head entry from being
    // carried into the next fill.
    names.RemoveAll();
}

// Both showing and hiding empty the combos, so a caller that shows them has to fill them
// afterwards, as OnAlignmentChecked does.
void CGDFDialogOpenPartFiles::ShowCoorSysRelatedControls(int show) {
    for (int id : {kComboCoordinates1, kComboCoordinates2}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        if (!combo)
            continue;
        combo->ShowWindow(show ? SW_SHOW : SW_HIDE);
        combo->EnableWindow(show);
        combo->ResetContent();
    }
    for (int id : kCoordinateLabels)
        if (CWnd* label = GetDlgItem(id))
            label->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Needed before a comparison because the preselection by SetCurSel sends no CBN_SELCHANGE. Without
// this read, a user who accepts the preselected entry would leave the members unset.
void CGDFDialogOpenPartFiles::SetRespCoordinateSystems() {
    OnRefCmbSelChange();
    OnModCmbSelChange();
}

void CGDFDialogOpenPartFiles::OnRefCmbSelChange() {
    if (CWnd* combo = GetDlgItem(kComboCoordinates1))
        combo->GetWindowText(m_refCoordinateSystem);
}

void CGDFDialogOpenPartFiles::OnModCmbSelChange() {
    if (CWnd* combo = GetDlgItem(kComboCoordinates2))
        combo->GetWindowText(m_modCoordinateSystem);
}

// Without a document the list stays as it was.
void CGDFDialogOpenPartFiles::GetRefCorSystemNames(CStringList& names) const {
    if (m_pRefDoc)
        m_pRefDoc->GetCoordinateSystemNames(names);
}

void CGDFDialogOpenPartFiles::GetModCorSystemNames(CStringList& names) const {
    if (m_pModDoc)
        m_pModDoc->GetCoordinateSystemNames(names);
}

void CGDFDialogOpenPartFiles::OnAlignmentChecked() {
    // Brings the new state of the check into m_nAlign, which the rest of the handler decides on.
    UpdateData(TRUE);
    // Coordinate systems come from the documents, so alignment has nothing to offer until both
    // sides are chosen. Check and member are reset together to keep them in step.
    if (!m_pRefDoc || !m_pModDoc) {
        {
            const dnResLoader scope;
            MessageBoxW(GetSafeHwnd(), dnLoadToolText(kAlignWithoutPartsText),
                        dnLoadToolText(gdf::kWarningCaption), MB_OK | MB_ICONWARNING);
        }
        CheckDlgButton(kAlignCheck, 0);
        m_nAlign = 0;
        return;
    }
    if (m_pRefDoc->IsAssembly() || m_pModDoc->IsAssembly()) {
        m_nAlign = 1; // the message goes with clearing a set check
        RefuseAlignmentForAssembly();
        return;
    }
    // Called for both states; for a cleared check the handler hides the combos, drops the names
    // and is done.
    ShowCoorSysRelatedControls(m_nAlign);
    if (!m_nAlign) {
        m_refCoordinateSystems.RemoveAll();
        m_modCoordinateSystems.RemoveAll();
        return;
    }
    GetRefCorSystemNames(m_refCoordinateSystems);
    GetModCorSystemNames(m_modCoordinateSystems);
    UpdateCoOrSysComboBox(kComboCoordinates1);
    UpdateCoOrSysComboBox(kComboCoordinates2);
}

// ---- blocking ----

void CGDFDialogOpenPartFiles::BlockAllOpenDocuments() {
    // Affects the host's free documents, in contrast to Lock, which marks the one chosen for a
    // side.
    dnBlockFreeHostDocuments(gdf::HostApplication());
}

void CGDFDialogOpenPartFiles::UnBlockAllOpenDocuments() {
    dnUnblockAllHostDocuments(gdf::HostApplication());
}

// ---- running ----

void CGDFDialogOpenPartFiles::ShowCodeMessage(int code, std::initializer_list<CString> texts) {
    // No message for a code, or an empty text after formatting, means no box. The texts fill the
    // placeholders of the resource string in order.
    const UINT message = MessageOfCode(code);
    if (!message)
        return;
    const dnResLoader scope;
    const CString text = fdf::FormatTexts(dnLoadToolText(message), texts);
    if (text.IsEmpty())
        return;
    // A silent run has no dialog window, so its message box has no owner.
    MessageBoxW(m_bSilent ? nullptr : GetSafeHwnd(), text, dnLoadToolText(gdf::kWarningCaption),
                MB_OK | MB_ICONWARNING);
}

// Sums the components of the assemblies among the two sides; plain parts add nothing, so a pair of
// parts gives 0. An assembly whose configuration or root cannot be read is left out of the count.
int CGDFDialogOpenPartFiles::CountAssemblyComponents() {
    int count = 0;
    for (CAddInDoc* doc : {m_pRefDoc, m_pModDoc}) {
        if (!doc || !doc->IsAssembly())
            continue;
        // Activated before its active configuration is read and its component tree is walked.
        if (m_pTheApp)
            m_pTheApp->ActivateDoc(doc);
        IModelDoc2* host = doc->GetModelDoc2();
        kv::ComPtr<IConfiguration> configuration;
        if (!host || FAILED(host->GetActiveConfiguration(configuration.GetAddressOf())) || !configuration)
            continue;
        kv::ComPtr<IDispatch> root;
        if (SUCCEEDED(configuration->GetRootComponent(root.GetAddressOf())) && root) {
            kv::ComPtr<IComponent2> component;
            if (SUCCEEDED(root->QueryInterface(IID_IComponent2,
                                               reinterpret_cast<void**>(component.GetAddressOf()))) &&
                component)
                CountPartAndAssemblyComponents(doc, count, component.Get());
        }
    }
    return count;
}

// Passes both sides to the application, which owns the decision about closing them.
void CGDFDialogOpenPartFiles::CloseTemporaryParts() {
    if (!m_pTheApp)
        return;
    m_pTheApp->ClosePartFile(m_pRefDoc);
    m_pTheApp->ClosePartFile(m_pModDoc);
}

// Common end of a run: shows the message, closes the temporary parts and publishes the save flag,
// as asked, then hands the code back so that callers can return it directly. Silent runs do not
// close the parts here.
int CGDFDialogOpenPartFiles::EndRun(int code, bool showMessage, bool closeTemporaryParts, bool keepSaveFlag) {
    if (showMessage)
        ShowCodeMessage(code);
    if (closeTemporaryParts && !m_bSilent)
        CloseTemporaryParts();
    if (keepSaveFlag)
        dngdfSaveVolumeResultsFlag() = m_bSaveVolumes;
    return code;
}

// Checks the pair, prepares the documents and compares them. Cheap checks come first; those that
// need bodies wait until assemblies have been made into parts. Returns dnErrNone after a
// comparison, otherwise the reason for stopping.
int CGDFDialogOpenPartFiles::RunGDF() {
    if (m_strRefName.IsEmpty() || m_strModName.IsEmpty())
        return EndRun(dnErrNameEmpty, true, true);
    if (!m_pRefDoc || !m_pModDoc)
        return EndRun(dnErrNoDocument, true, true);
    if (m_pRefDoc->IsEditingInContext() == 1 || m_pModDoc->IsEditingInContext() == 1)
        return EndRun(dnErrEditingInContext, true, true);
    // The question appears above the limit, not at it. The count covers both sides together, so
    // two assemblies below the limit can still exceed it.
    if (CountAssemblyComponents() > kLargeAssemblyComponents) {
        const dnResLoader scope;
        // Declining is the user's own decision, so no further message follows and the documents
        // stay open for another try.
        if (MessageBoxW(m_bSilent ? nullptr : GetSafeHwnd(), dnLoadToolText(kLargeAssemblyText),
                        dnLoadToolText(gdf::kWarningCaption), MB_YESNO | MB_ICONQUESTION) == IDNO)
            return EndRun(dnGdfDeclined, false, false, false);
    }
    // Locks and blocks set while the dialog was waiting have to go before the documents are worked
    // on.
    Unblock(m_pRefDoc);
    Unblock(m_pModDoc);
    UnBlockAllOpenDocuments();
    // Turns an assembly into something with bodies of its own; the check for missing bodies below
    // relies on this having run.
    for (CAddInDoc* doc : {m_pRefDoc, m_pModDoc})
        if (doc->IsAssembly())
            MakePartFromAssembly(doc);

    int code = dnErrNone;
    if (m_pRefDoc->HasNoBodies() || m_pModDoc->HasNoBodies())
        code = dnErrNotPart;
    else if (m_pRefDoc == m_pModDoc || m_pRefDoc->GetModelDoc2() == m_pModDoc->GetModelDoc2())
        code = dnErrSameFileNoConfig;
    else if (InAnyComparison(m_pRefDoc) || InAnyComparison(m_pModDoc))
        code = dnGdfInUse;
    else if (m_pRefDoc->HasActiveObject() == 1 || m_pModDoc->HasActiveObject() == 1)
        code = dnGdfEditObject;
    if (code != dnErrNone)
        return EndRun(code, true, true);

    // Asked last because it fetches the solid and sheet bodies of the documents. The message is
    // shown here, so EndRun is told to show none.
    if (HasLockedBody(m_pRefDoc) || HasLockedBody(m_pModDoc)) {
        const dnResLoader scope;
        MessageBoxW(m_bSilent ? nullptr : GetSafeHwnd(), dnLoadToolText(kLockedBodyText),
                    dnLoadToolText(gdf::kWarningCaption), MB_OK);
        return EndRun(dnGdfLockedBody, false, false, false);
    }
    Unblock(m_pRefDoc);
    Unblock(m_pModDoc);
    UnBlockAllOpenDocuments();
    const bool compared = CompareDocuments();
    // The application forgets this dialog once the run is over, unless another one has been
    // registered meanwhile.
    if (m_pTheApp && m_pTheApp->GetOpenDialog() == this)
        m_pTheApp->SetOpenDialog(nullptr);
    // The null result of a comparison is reported as declined, without a message.
    return EndRun(compared ? static_cast<int>(dnErrNone) : dnGdfDeclined, false, false);
}

// Builds the transform that places the modified part in the reference. Returns false, leaving the
// output unset, when a name is empty or a system cannot be read; the comparison then runs without
// alignment.
bool CGDFDialogOpenPartFiles::AlignmentOf(mil_transform& alignment) const {
    if (m_refCoordinateSystem.IsEmpty() || m_modCoordinateSystem.IsEmpty())
        return false;
    CString none;
    {
        const dnResLoader scope;
        // Loaded from the same resource that filled the combos, so the comparison below recognises
        // that entry in whatever language is shown.
        none = dnLoadToolText(kNoCoordinateSystemText);
    }
    // Each side's bodies are taken into its coordinate system: B is placed in A by its own
    // system's transform followed by the inverse of A's.
    mil_transform sides[2];
    const struct {
        CAddInDoc* doc;
        const CString& name;
    } choices[] = {{m_pRefDoc, m_refCoordinateSystem}, {m_pModDoc, m_modCoordinateSystem}};
    for (int i = 0; i < 2; ++i) {
        mil_transform_init(&sides[i]);
        // "No coordinate system" leaves this side's transform as initialised. One side can
        // therefore use a system while the other stays in its own model space.
        if (choices[i].name.CompareNoCase(none) == 0)
            continue;
        IModelDoc2* host = choices[i].doc ? choices[i].doc->GetModelDoc2() : nullptr;
        double record[16];
        // Preset before the host writes its sixteen values. Elements 0 to 8 are the matrix by
        // rows, 9 to 11 the translation and 12 the scale; 13 to 15 are not used.
        std::fill(std::begin(record), std::end(record), -1.0);
        const _bstr_t name(static_cast<const wchar_t*>(choices[i].name));
        const HRESULT read = host ? host->IGetCoordinateSystemTransformByName(name, record) : E_FAIL;
        if (FAILED(read))
            return false;
        const double matrix[3][3] = {{record[0], record[1], record[2]},
                                     {record[3], record[4], record[5]},
                                     {record[6], record[7], record[8]}};
        const mil_vector translation{record[9], record[10], record[11]};
        mil_transform_set_matrix(&sides[i], matrix);
        mil_transform_set_translation(&sides[i], &translation);
        mil_transform_set_scale(&sides[i], record[12]);
    }
    mil_transform inverse;
    mil_transform_init(&inverse);
    // Only the reference side, index 0, is inverted. Swapping the two sides would place the
    // reference in the modified part instead.
    mil_transform_inverse(&sides[0], &inverse);
    mil_transform_init(&alignment);
    mil_transform_compose(&alignment, &sides[1], &inverse);
    return true;
}

// Runs the comparison, logs its duration, file types and sizes, and opens the result dialog.
// Returns false without an application object or when no result set came back.
bool CGDFDialogOpenPartFiles::CompareDocuments() {
    if (!m_pTheApp)
        return false;
    const CString refPath = PathOf(m_pRefDoc), modPath = PathOf(m_pModDoc);
    CString options = L" OPTION:FileTypes=" + TypeOf(refPath) + L"-" + TypeOf(modPath);
    // In a silent run there are no combos to read, and the names from the constructor are used.
    if (m_nAlign == 1 && !m_bSilent)
        SetRespCoordinateSystems();
    mil_transform alignment;
    // The transform holds a value only when this is true, which is why its address is passed on
    // conditionally below.
    const bool aligned = m_nAlign == 1 && AlignmentOf(alignment);

    const dnResLoader scope;
    // Seven steps that add up to 100. MakeProgressWeights receives them before the indicator is
    // built; the count passed to the indicator has to match the array.
    int weights[7] = {10, 5, 5, 10, 15, 25, 30};
    MakeProgressWeights(weights);
    dnMultiProgressIndicator progress(7, weights);
    // A steady clock keeps the measured time right even if the system time is changed during a
    // long comparison.
    const auto started = std::chrono::steady_clock::now();
    CDiffSet* set = gdf::RunComparison(m_pRefDoc, m_pModDoc, aligned ? &alignment : nullptr, m_bSilent != 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    CString timing;
    timing.Format(L" OPTION:CompareTime=%0.3fsec", seconds);
    options += timing + L" OPTION:FileSizes=" + SizeOf(refPath) + L"-" + SizeOf(modPath);
    // Logged before the result is tested, so runs without a result are recorded too. A run of 1.5
    // seconds adds "OPTION:CompareTime=1.500sec".
    m_pTheApp->LogEventData(L"CMD:CompareGeom" + options);
    if (!set)
        return false;
    if (m_bSilent)
        m_pTheApp->ClosePartDocsCorrespondingToAssemblies();
    else
        m_pTheApp->MinOtherThanDiffWindows(false);
    gdf::ShowResultDialog(set, m_bSilent ? nullptr : this);
    return true;
}

// Entry for runs without a window. Sides with a path are opened; sides without one are looked up
// by name among the known documents. The first failing side ends the run with its code.
int CGDFDialogOpenPartFiles::RunSilent() {
    if (!m_strRefPath.IsEmpty())
        if (const int code = BrowsePart1(); code != dnErrNone)
            return code;
    if (!m_strModPath.IsEmpty())
        if (const int code = BrowsePart2(); code != dnErrNone)
            return code;
    if (m_pTheApp) {
        if (!m_pRefDoc)
            m_pRefDoc = m_pTheApp->FindDoc(m_strRefName);
        if (!m_pModDoc)
            m_pModDoc = m_pTheApp->FindDoc(m_strModName);
    }
    // RunGDF would show a message for a missing document; returning here leaves the caller with
    // just the code.
    if (!m_pRefDoc || !m_pModDoc)
        return dnErrNameEmpty;
    return RunGDF();
}

void CGDFDialogOpenPartFiles::OnOK() {
    // A failed exchange leaves the dialog open. The base OnOK is not called, so a finished run
    // does not close the dialog from here.
    if (!UpdateData(TRUE))
        return;
    RunGDF();
}

void CGDFDialogOpenPartFiles::OnCancel() {
    // Releases what the dialog held before it goes away: the chosen pair, the blocked host
    // documents, then the block kept by the admin interface for this tool.
    Unblock(m_pRefDoc);
    Unblock(m_pModDoc);
    UnBlockAllOpenDocuments();
    if (m_pTheApp)
        if (dnkvAdminInterface* admin = m_pTheApp->GetDNAdmin())
            admin->PartialModifyUnBlock(kGdfToolId, m_pTheApp->GetKVptr());
    // Read before EndDialog and told afterwards, so the parent ends the run when the dialog has
    // already been asked to close.
    CWnd* parent = m_pParentWnd;
    EndDialog(IDCANCEL);
    if (parent)
        parent->SendMessage(WM_COMMAND, kGdfCmdEndRun);
}

BOOL CGDFDialogOpenPartFiles::PreTranslateMessage(MSG* msg) {
    // Escape belongs to the control, which ends the whole run; it never just closes this page.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CResizeDialog::PreTranslateMessage(msg);
}

void CGDFDialogOpenPartFiles::OnButtonOptionInfiledlg() {
    CPropertySheetOptions::ShowModal(CPropertySheetOptions::kGeneralPage);
}

CPropertySheet* CGDFDialogOpenPartFiles::GetOptionsSheet(CWnd* parent) {
    const dnResLoader scope;
    return MakeChildSheet<CPropertySheetOptions>(parent);
}

void CGDFDialogOpenPartFiles::OnSelchangeComboMru() {
    if (!ChosenRecentPair(kComboRecent, m_strRefPath, m_strModPath))
        return;
    // The recent pair replaces the paths, so the documents chosen before no longer belong to them
    // and are dropped.
    m_pRefDoc = m_pModDoc = nullptr;
    UpdateData(FALSE);
}

// Serves two purposes: the end action resets the tool's state and removes temporary copies, while
// any other action writes diagnostic files for the current result and redraws the reference.
void CGDFDialogOpenPartFiles::OnButtonAction(unsigned action) {
    if (action == kEndToolAction) {
        if (!m_pTheApp)
            return;
        if (dnkvAdminInterface* admin = m_pTheApp->GetDNAdmin()) {
            admin->UnSkipPlayBack(kGdfToolId, m_pTheApp->GetKVptr());
            admin->ReSetToolRunning(kGdfToolId);
        }
        m_pTheApp->DeleteTempCopiedFiles();
        return;
    }
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    // Both documents are needed below, for the file title and for the part test.
    if (!set || !set->m_pDocA || !set->m_pDocB)
        return;
    const CString loader = CKvResourceLocator(m_pTheApp).GetLoaderFolder();
    // The mere presence of the file switches the output on; its content is not read.
    const bool test =
        GetFileAttributesW(CString(loader + L"test.dbg").GetString()) != INVALID_FILE_ATTRIBUTES;
    const bool regression =
        GetFileAttributesW(CString(loader + L"regression.dbg").GetString()) != INVALID_FILE_ATTRIBUTES;
    // Face counts and the regression report are written for two parts only; volume results are
    // also written when an assembly is involved.
    const bool parts = !set->m_pDocA->IsAssembly() && !set->m_pDocB->IsAssembly();
    // The files go below the Kelvane home under the reference's file title, never beside it.
    const std::wstring title = kv::fs::SplitPath(set->m_pDocA->GetGivenPath().GetString()).fname;
    if ((test || regression) && !title.empty()) {
        // Passing an error code keeps create_directories from throwing. Its result is not
        // evaluated.
        std::error_code failed;
        const std::filesystem::path folder =
            std::filesystem::path(kv::registry::HiveFolder()).parent_path() / "diagnostics";
        std::filesystem::create_directories(folder, failed);
        // Gives the title a new extension in that folder. For a reference called "bracket" with
        // both switch files present, two parts yield bracket.gdf, bracket.vdf and bracket.xml;
        // with an assembly involved it is bracket.vdf alone.
        const auto path = [&](const wchar_t* extension) {
            return CString((folder / (title + extension)).c_str());
        };
        if (test && parts)
            WriteFaceCounts(set, path(L".gdf"));
        if (test)
            WriteVolumeResults(set, path(L".vdf"));
        if (regression && parts)
            WriteRegressionReport(set, path(L".xml"));
    }
    if (IModelDoc2* host = m_pRefDoc ? m_pRefDoc->GetModelDoc2() : nullptr)
        host->RedrawDocument();
}

void CGDFDialogOpenPartFiles::OnHelp() {
    dngdfShowHelp(kOpenHelpTopic);
}

BOOL CGDFDialogOpenPartFiles::OnHelpInfo(HELPINFO*) {
    OnHelp();
    // TRUE marks the help request as handled.
    return TRUE;
}
