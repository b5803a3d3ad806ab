/*
 * Runs the dialog in which two documents, or two vault versions of one file, are chosen and
 * compared by properties, features, geometry and bills of materials. Choosing a document or
 * ticking a comparison updates the pointers, paths and status arrays of the two sides, and
 * UpdateControls turns these into enabled controls and folded groups. OK fetches the versions if
 * that mode is on, then RunComparison checks the pair, lifts the host blocks, runs the comparisons
 * and blocks the documents again. The lists hold bare wrapper pointers, so they are refreshed
 * after documents are opened and checked before use. Two thread-wide hooks handle dialog keys and
 * Escape until RemoveHooks.
 */
#include "tools/docsdiff/CDialogOpenPartFiles.h"

#include <algorithm>
#include <cwchar>
#include <optional>

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CStatic.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/win32/FileSystem.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodSubTools.h"
#include "tools/docsdiff/dncodVaultClient.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/docsdiff/ui/dncodToolTips.h"
#include "tools/docsdiff/ui/dncodUiIds.h"

namespace {

// Status of a side whose document kind rules a comparison out. UpdateControls warns on this value
// alone; another non-zero status disables the comparison silently, and 0 allows it.
constexpr int kNotAllowed = 6;
/// The opener knows no document of this kind: the file is imported as a part.
constexpr int kUnknownFileKind = 3;
/// Both version lists name the same version.
constexpr UINT kIdsSameVersion = 2986;
/// The vault file has fewer than two versions; no two versions to choose from; the file's vault
/// cannot be reached.
constexpr UINT kIdsTooFewVersions = 2984;
constexpr UINT kIdsNoVersions = 2985;
constexpr UINT kIdsNoVault = 2987;
/// The pictures of the group statics, properties first.
constexpr UINT kGroupPictures[] = {376, 377, 378, 379};
/// "Coordinate systems cannot be used with an assembly."
constexpr UINT kIdsCoordSysAssembly = 4;
/// "<None>", the first entry of a coordinate-system list.
constexpr UINT kIdsNoCoordSys = 5;
constexpr UINT kTipClose = 8;
constexpr UINT kTipFirstDocument = 419;
constexpr UINT kTipSecondDocument = 420;
// A document kind as GetDocKind reports it; 0 is a part and 2 a drawing, as in KindName.
constexpr int kAssembly = 1;

/// Shows text `textId` with caption `captionId` (none for 0) and `type`.
int ShowMessage(CWnd* owner, UINT textId, UINT captionId, UINT type) {
    dnResLoader resources;
    const CString text = dnLoadText(textId);
    const CString caption = captionId ? dnLoadText(captionId) : CString();
    // A null caption makes Windows show its own default title, so captionId 0 does not give an
    // empty title bar.
    return ::MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, text.GetString(),
                         captionId ? caption.GetString() : nullptr, type);
}

/// The usage record's document kind; empty for another kind.
const wchar_t* KindName(int kind) {
    switch (kind) {
    case 0:
        return L"Part";
    case 1:
        return L"Assembly";
    case 2:
        return L"Drawing";
    default:
        return L"";
    }
}

/// The open-documents dialog while it exists (the hooks are thread-wide, the dialog is one).
CDialogOpenPartFiles* HookedDialog() {
    // With no dialog KeyboardHook passes the key on, and MessageHook hands a null handle to the
    // next hook.
    return g_pCODApp ? g_pCODApp->GetOpenDlg() : nullptr;
}

// False for a null document or one without a model, so a side with nothing chosen can be passed
// in.
bool IsAssembly(const dncodDoc* doc) {
    return doc && doc->GetModelDoc() && doc->GetModelDoc()->GetDocKind() == kAssembly;
}

} // namespace

// Only sizing and help go through the map; clicks and list changes are sorted out in the OnCommand
// override.
BEGIN_MESSAGE_MAP(CDialogOpenPartFiles, CResizeDialog)
ON_WM_SIZE()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

UINT dncod::MessageOfCode(int code) {
    // The result 0 means there is no text for the code, and ShowCheckMessage then shows no box.
    switch (code) {
    case kCodeOpenError:
        return kIdsOpenError1;
    case kCodeTitleEmpty:
        return kIdsTitleEmpty;
    case kCodeOpenErrorPartOnly:
        return kIdsOpenError3;
    case kCodeSameDocument:
        return kIdsSameDocument;
    case kCodeDocumentMissing:
        return kIdsDocumentMissing;
    // This text takes two strings, the file title and the configuration, so OnBrowse formats it
    // apart from the others.
    case kCodeSameFileName:
        return kIdsAlreadyOpen;
    case kCodeBusy:
        return kIdsBusy;
    default:
        return 0;
    }
}

CDialogOpenPartFiles::CDialogOpenPartFiles(CWnd* control, long type)
    : dnPartPairDialog(dncod::kIddOpenDocuments, control, 0) {
    // Each start type ticks its own box and no other: kStartGeometry leaves m_bCompareGeom at 1
    // and the other three at 0.
    m_bCompareProps = type == dncod::kStartProperties;
    m_bCompareFeats = type == dncod::kStartFeatures;
    m_bCompareGeom = type == dncod::kStartGeometry;
    m_bCompareBoms = type == dncod::kStartBoms;
    // A type that matches none of the four ticks all of them.
    if (!m_bCompareProps && !m_bCompareFeats && !m_bCompareGeom && !m_bCompareBoms)
        m_bCompareProps = m_bCompareFeats = m_bCompareGeom = m_bCompareBoms = 1;
    // Paired with EndSubTools in the destructor, so the sub-tools last as long as the dialog
    // object, not just its window.
    dncod::StartSubTools(g_pCODApp ? g_pCODApp->GetCtrlWnd() : nullptr);
}

CDialogOpenPartFiles::~CDialogOpenPartFiles() {
    // The hook procedures use the dialog's members, so the hooks go before the object does. If
    // OnCancel has already removed them, this does nothing.
    RemoveHooks();
    // The dialog loaded these bitmaps and owns them; the statics only display them.
    for (HBITMAP& picture : m_hIcons)
        if (picture)
            ::DeleteObject(picture);
    // Cleared only while it still names this dialog, so that another dialog registered since keeps
    // its entry.
    if (g_pCODApp && g_pCODApp->GetOpenDlg() == this)
        g_pCODApp->SetOpenDlg(nullptr);
    dncod::EndSubTools();
}

BOOL CDialogOpenPartFiles::OnInitDialog() {
    dnResLoader resources;
    CResizeDialog::OnInitDialog();
    const float stretch[4] = {0, 0, 1, 0};
    const float right[4] = {1, 0, 1, 0};
    const float centre[4] = {0.5f, 0, 0.5f, 0};
    for (int id : {kListDoc1, kListDoc2, kListVersion1, kListVersion2, kListCoordSys1, kListCoordSys2,
                   kListBom1, kListBom2, kListBomChoice})
        SetControl(id, stretch);
    SetControl(kBrowse1, right);
    SetControl(kBrowse2, right);
    SetControl(IDOK, centre);
    // The host's loop never hands the control's dialogs their keys: Escape is watched here.
    m_hMessageHook = ::SetWindowsHookEx(WH_GETMESSAGE, MessageHook, nullptr, ::GetCurrentThreadId());
    // Both hooks are tied to the current thread and live in this process, which is why the module
    // handle may be null.
    m_hKeyboardHook = ::SetWindowsHookEx(WH_KEYBOARD, KeyboardHook, nullptr, ::GetCurrentThreadId());
    // Lets the dialog-key navigation of a parent window step into this window's controls.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // Relies on the four icon ids being consecutive from kIconProperties, in the order of
    // kGroupPictures.
    for (int i = 0; i < 4; ++i)
        if (auto* icon = static_cast<CStatic*>(GetDlgItem(kIconProperties + i))) {
            // The static has to be of bitmap type before SetBitmap, or it would not show the
            // picture.
            icon->ModifyStyle(SS_TYPEMASK, SS_BITMAP);
            const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(kGroupPictures[i]), RT_BITMAP);
            m_hIcons[i] = ::LoadBitmapW(module, MAKEINTRESOURCEW(kGroupPictures[i]));
            icon->SetBitmap(m_hIcons[i]);
        }
    if (!CreateToolBars())
        return TRUE;

    // Each row holds a group's check box, the last control that folds with it, and a label that
    // stays visible, 0 for none. The properties group ends at the versions check box, which heads
    // a group of its own. Features have no row because they have nothing to fold.
    const int groups[][3] = {{kCheckProperties, kCheckVersions, kLabelProperties},
                             {kCheckVersions, kListVersion2, 0},
                             {kCheckGeometry, kListCoordSys2, kLabelGeometry},
                             {kCheckBoms, kListBomChoice, kLabelBoms}};
    for (const auto& group : groups) {
        m_folder.m_mapLastControl.SetAt(group[0], group[1]);
        if (group[2])
            m_folder.m_mapKeepVisible.SetAt(group[0], group[2]);
        m_folder.SetExpanded(group[0], true);
    }
    // Starts folded; OnVersionsMode unfolds it when the mode is switched on.
    m_folder.SetExpanded(kCheckVersions, false);

    m_pVault = std::make_unique<dncodVaultClient>();
    // Stays disabled until OnSelectDocument finds at least two vault versions of the first
    // document's file.
    EnableItem(kCheckVersions, false);
    // Without a connection the version controls are hidden and the client is dropped. From then on
    // a null m_pVault means that there are no versions to offer, and the other methods test for
    // that.
    if (!m_pVault->Connect()) {
        for (int id : {kRadioByLabel, kRadioByVersion, kCheckVersions})
            if (CWnd* item = GetDlgItem(id))
                item->ShowWindow(SW_HIDE);
        // Static texts commonly share the id -1, and GetDlgItem returns the first child that has
        // it.
        if (CWnd* label = GetDlgItem(-1))
            label->ShowWindow(SW_HIDE);
        m_pVault.reset();
        m_folder.SetExpanded(kCheckProperties, false);
    } else if (!m_bCompareProps) {
        m_folder.SetExpanded(kCheckProperties, false);
    }
    m_folder.SetExpanded(kCheckGeometry, m_bCompareGeom != 0);
    m_folder.SetExpanded(kCheckBoms, m_bCompareBoms != 0);

    EnableItem(IDOK, false);
    RefreshDocumentLists();
    for (int id : {kListCoordSys1, kListCoordSys2})
        ResizeComboDropDown(id);
    ClearCoordSysLists();
    // The documents stay blocked while the dialog is up; RunComparison lifts the blocks for a run
    // and OnCancel lifts them for good.
    BlockAllDocuments();
    // The members go to the controls first. UpdateControls then works from the members and only
    // enables, folds and warns.
    UpdateData(FALSE);
    UpdateControls();
    if (CWnd* first = GetDlgItem(kListDoc1))
        first->SetFocus();
    // FALSE tells Windows that the focus was set here and must not be moved to the default
    // control.
    return FALSE;
}

// Gives up at the first bar that cannot be created or loaded; OnInitDialog then ends without the
// rest of its setup.
bool CDialogOpenPartFiles::CreateToolBars() {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, style) ||
        !m_wndToolBar.LoadAlphaToolBar(kToolBarLeft))
        return false;
    m_wndToolBar.SendMessage(TB_HIDEBUTTON, kButtonReport, TRUE);
    if (!m_wndToolBar2.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, style) ||
        !m_wndToolBar2.LoadAlphaToolBar(kToolBarRight))
        return false;
    m_wndToolBar2.SendMessage(TB_HIDEBUTTON, kButtonOptions, TRUE);
    m_wndToolBar2.SendMessage(TB_HIDEBUTTON, kButtonReport, TRUE);
    // Disabled until RunComparison has results to show and calls EnableResultsButton.
    m_wndToolBar2.SendMessage(TB_ENABLEBUTTON, kButtonResults, FALSE);
    // First in window order, so that no folding group counts them among the controls below it.
    for (CAlphaToolBar* bar : {&m_wndToolBar2, &m_wndToolBar})
        bar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    LayoutToolBars();
    return true;
}

void CDialogOpenPartFiles::LayoutToolBars() {
    CRect dialog;
    GetClientRect(&dialog);
    // The bars are placed by hand and must follow the scrolling themselves: with the content
    // scrolled down by 40 their top is -40.
    const int scrolled = GetScrollPos(SB_VERT);
    for (CAlphaToolBar* bar : {&m_wndToolBar, &m_wndToolBar2}) {
        // A size message can arrive before CreateToolBars has made the bars.
        if (!bar->GetSafeHwnd())
            continue;
        SIZE size{};
        bar->SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
        // The right bar ends at the client area's right edge: a width of 500 and a bar of 120 give
        // a left position of 380.
        const int left = bar == &m_wndToolBar ? 0 : dialog.right - size.cx;
        bar->MoveWindow(left, -scrolled, size.cx, size.cy, TRUE);
    }
}

void CDialogOpenPartFiles::OnSize(UINT type, int cx, int cy) {
    CResizeDialog::OnSize(type, cx, cy);
    // Comes after the base class has dealt with the new size, so that the bars are placed last.
    LayoutToolBars();
}

void CDialogOpenPartFiles::EnableItem(int id, bool enable) {
    if (CWnd* item = GetDlgItem(id))
        item->EnableWindow(enable ? TRUE : FALSE);
}

// UpdateData(TRUE) copies the controls into these members and UpdateData(FALSE) writes them back.
// A member changed in code therefore has to be written out before the next read, or the old state
// of the control overwrites it.
void CDialogOpenPartFiles::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_CBString(dx, kListDoc1, m_strTitle1);
    DDX_CBString(dx, kListDoc2, m_strTitle2);
    DDX_Check(dx, kCheckVersions, m_bVersionsMode);
    DDX_CBString(dx, kListVersion1, m_strVersion1);
    DDX_CBString(dx, kListVersion2, m_strVersion2);
    DDX_Check(dx, kCheckProperties, m_bCompareProps);
    DDX_Check(dx, kCheckGeometry, m_bCompareGeom);
    DDX_Check(dx, kCheckFeatures, m_bCompareFeats);
    DDX_Check(dx, kCheckBoms, m_bCompareBoms);
    DDX_Check(dx, kCheckCoordSys, m_bUseCoordSys);
}

// Rebuilds m_docs and both lists from the application's documents. Each list keeps its choice by
// title, because the item positions may change.
void CDialogOpenPartFiles::RefreshDocumentLists() {
    m_docs.clear();
    if (!g_pCODApp)
        return;
    for (int i = 0; i < g_pCODApp->GetDocCount(); ++i)
        if (CKvModelDoc* doc = g_pCODApp->GetDoc(i))
            m_docs.push_back(doc);
    for (int id : {kListDoc1, kListDoc2}) {
        auto* list = static_cast<CComboBox*>(GetDlgItem(id));
        if (!list)
            continue;
        CString selected;
        const int current = list->GetCurSel();
        if (current >= 0)
            list->GetLBText(current, selected);
        list->ResetContent();
        for (CKvModelDoc* doc : m_docs) {
            const CString title = doc->GetTitle();
            // FindStringExact ignores case, so of several documents with the same title only the
            // first gets an entry. This keeps the lookups by title unambiguous.
            if (list->FindStringExact(-1, title) < 0)
                list->SetItemDataPtr(list->AddString(title), doc);
        }
        // If the title is gone the search gives -1, which clears the selection.
        if (!selected.IsEmpty())
            list->SetCurSel(list->FindStringExact(-1, selected));
        ResizeComboDropDown(id);
    }
}

// Null when the list has no selection, as after typed text, or when its entry is stale. Callers
// have to expect that.
dncodDoc* CDialogOpenPartFiles::ChosenDocument(int side) const {
    auto* list = static_cast<CComboBox*>(GetDlgItem(side == 0 ? kListDoc1 : kListDoc2));
    const int selected = list ? list->GetCurSel() : -1;
    if (selected < 0)
        return nullptr;
    // The list stores a bare pointer and can still show a document that ForgetDocument has
    // dropped. The pointer is therefore looked up in m_docs before anything is read through it.
    auto* wrapper = static_cast<CKvModelDoc*>(list->GetItemDataPtr(selected));
    // Only a wrapper the application still holds is looked at.
    if (std::find(m_docs.begin(), m_docs.end(), wrapper) == m_docs.end())
        return nullptr;
    return dncodDoc::FromWrapper(wrapper);
}

// Drops the side pointers and the m_docs entry. The list text stays until the next refresh, and
// ChosenDocument answers null for it. The document must still have its model here, as the m_docs
// entry is found through it.
void CDialogOpenPartFiles::ForgetDocument(dncodDoc* doc) {
    if (m_pDoc1 == doc)
        m_pDoc1 = nullptr;
    if (m_pDoc2 == doc)
        m_pDoc2 = nullptr;
    if (doc && doc->GetModelDoc())
        m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), doc->GetModelDoc()), m_docs.end());
}

// Goes over the application's documents rather than m_docs, so one opened since the last list
// refresh is included.
void CDialogOpenPartFiles::UnblockAllDocuments() {
    if (!g_pCODApp)
        return;
    for (int i = 0; i < g_pCODApp->GetDocCount(); ++i)
        if (dncodDoc* doc = dncodDoc::FromWrapper(g_pCODApp->GetDoc(i)))
            doc->UnblockHost();
}

// Called when the dialog opens and again after a run, which has unblocked the documents for its
// own work.
void CDialogOpenPartFiles::BlockAllDocuments() {
    if (!g_pCODApp)
        return;
    for (int i = 0; i < g_pCODApp->GetDocCount(); ++i)
        if (dncodDoc* doc = dncodDoc::FromWrapper(g_pCODApp->GetDoc(i)))
            doc->BlockHost();
}

// A part allows all but bills of materials, an assembly all but features, and a drawing only
// properties and bills of materials. With no document the kind is -1, which rules out features
// alone.
void CDialogOpenPartFiles::SetStatuses(int side, const dncodDoc* doc) {
    const int kind = doc && doc->GetModelDoc() ? doc->GetModelDoc()->GetDocKind() : -1;
    m_nPropStatus[side] = 0;
    m_nFeatStatus[side] = kind == 0 ? 0 : kNotAllowed;
    m_nGeomStatus[side] = kind == 2 ? kNotAllowed : 0;
    m_nBomStatus[side] = kind == 0 ? kNotAllowed : 0;
}

void CDialogOpenPartFiles::UpdateControls() {
    // A chosen comparison the documents do not allow is told once per dialog, all in one message.
    CString due;
    // The flag is set as soon as the name joins the message, so later updates stay silent about
    // that comparison even for other documents. One side that does not allow it is enough.
    auto warn = [&due](bool chosen, const int* statuses, bool& warned, UINT name) {
        if (!chosen || warned || (statuses[0] != kNotAllowed && statuses[1] != kNotAllowed))
            return;
        warned = true;
        due += L"\n\t" + dnLoadToolText(name);
    };
    warn(m_bCompareFeats, m_nFeatStatus, m_bWarnedFeatures, 12);
    warn(m_bCompareGeom, m_nGeomStatus, m_bWarnedGeometry, 13);
    warn(m_bCompareBoms, m_nBomStatus, m_bWarnedBoms, 14);
    if (!due.IsEmpty()) {
        CString text = dnLoadToolText(183);
        // The collected names replace the first %s, two characters long, or follow the text if it
        // has none.
        const int at = text.Find(L"%s");
        text = at < 0 ? text + due : text.Left(at) + due + text.Mid(at + 2);
        ::MessageBoxW(GetSafeHwnd(), text.GetString(), dnLoadToolText(dncod::kIdsCaptionWarning).GetString(),
                      MB_OK | MB_ICONWARNING);
    }
    auto enable = [this](int id, bool on) {
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(on ? TRUE : FALSE);
    };
    // Both sides must allow a comparison. Any non-zero status counts here, so kUnknownFileKind
    // disables as well, though it gave no warning above.
    const bool propsAllowed = !m_nPropStatus[0] && !m_nPropStatus[1];
    const bool featsAllowed = !m_nFeatStatus[0] && !m_nFeatStatus[1];
    const bool geomAllowed = !m_nGeomStatus[0] && !m_nGeomStatus[1];
    const bool bomsAllowed = !m_nBomStatus[0] && !m_nBomStatus[1];
    // A comparison the documents do not allow folds its options away.
    auto group = [&](std::initializer_list<int> ids, bool allowed, bool unfold) {
        for (int id : ids)
            enable(id, allowed);
        // The first id of each list is the check box that serves as the key of the folding group.
        // A comparison that is allowed but not to be unfolded keeps its folding as it is.
        if (!allowed)
            m_folder.SetExpanded(*ids.begin(), false);
        else if (unfold)
            m_folder.SetExpanded(*ids.begin(), true);
    };
    group({kCheckBoms, kLabelBoms, kIconBoms}, bomsAllowed, m_bCompareBoms != 0);
    // The properties' options are the vault versions: nothing to unfold without a vault client.
    group({kCheckProperties, kLabelProperties, kIconProperties}, propsAllowed, m_bCompareProps && m_pVault);
    // Features have no folding group, so their controls are only enabled or disabled.
    for (int id : {kCheckFeatures, kLabelFeatures, kIconFeatures})
        enable(id, featsAllowed);
    group({kCheckGeometry, kLabelGeometry, kIconGeometry}, geomAllowed, m_bCompareGeom != 0);
    const bool runnable = (m_bCompareProps && propsAllowed) || m_bCompareGeom ||
                          (m_bCompareFeats && featsAllowed) || (m_bCompareBoms && bomsAllowed);
    // In versions mode the two documents are opened by FetchVersions after OK, so a chosen pair is
    // not required yet. Otherwise two different documents are needed.
    const bool chosen = m_bVersionsMode || (m_pDoc1 && m_pDoc2 && m_pDoc1 != m_pDoc2);
    enable(IDOK, runnable && chosen);
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.SendMessage(TB_ENABLEBUTTON, kButtonOptions,
                                 (m_bCompareProps || m_bCompareFeats || m_bCompareGeom) ? TRUE : FALSE);
    enable(kCheckCoordSys, m_pDoc1 && m_pDoc2);
    // Places the bars again after the folding above.
    LayoutToolBars();
}

void CDialogOpenPartFiles::EnableResultsButton(bool enable) {
    if (m_wndToolBar2.GetSafeHwnd())
        m_wndToolBar2.SendMessage(TB_ENABLEBUTTON, kButtonResults, enable ? TRUE : FALSE);
}

// Versions mode compares two versions of the first document's file, so it switches the second
// document's controls off.
void CDialogOpenPartFiles::EnableSecondDocument(bool enable) {
    for (int id : {kListDoc2, kBrowse2, kLabelDocument2})
        EnableItem(id, enable);
}

// With both entries of m_bVersionSource at 0, the next OnVersionsMode falls back to choosing by
// version.
void CDialogOpenPartFiles::ClearVersionSource() {
    for (int id : {kRadioByLabel, kRadioByVersion}) {
        if (auto* radio = static_cast<CButton*>(GetDlgItem(id)))
            radio->SetCheck(BST_UNCHECKED);
        EnableItem(id, false);
    }
    m_bVersionSource[0] = m_bVersionSource[1] = 0;
}

// Sets the member and the check box together instead of calling UpdateData, so the other members
// and controls are left alone. The box is disabled too, until OnSelectDocument finds a file with
// enough versions.
void CDialogOpenPartFiles::LeaveVersionsMode() {
    m_bVersionsMode = 0;
    if (auto* versions = static_cast<CButton*>(GetDlgItem(kCheckVersions)))
        versions->SetCheck(BST_UNCHECKED);
    EnableItem(kCheckVersions, false);
    EnableSecondDocument(true);
    ClearVersionSource();
}

// The texts in m_strCoordSys1 and m_strCoordSys2 remain; RunComparison passes them on only while
// m_bUseCoordSys is set.
void CDialogOpenPartFiles::ClearCoordSysLists() {
    for (int id : {kListCoordSys1, kListCoordSys2})
        if (auto* list = static_cast<CComboBox*>(GetDlgItem(id))) {
            list->ResetContent();
            list->EnableWindow(FALSE);
        }
    EnableItem(kLabelCoordSys1, false);
    EnableItem(kLabelCoordSys2, false);
}

void CDialogOpenPartFiles::FillCoordSysList(int side) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(side == 0 ? kListCoordSys1 : kListCoordSys2));
    const dncodDoc* doc = side == 0 ? m_pDoc1 : m_pDoc2;
    if (!list)
        return;
    list->ResetContent();
    // Each name goes to the head, so the list shows the last coordinate system first.
    std::vector<CString> names;
    IModelDoc2* model = doc && doc->GetModelDoc() ? doc->GetModelDoc()->GetModelDoc2() : nullptr;
    kv::ComPtr<IFeature> feature;
    // A failed call is treated like the end of the features. A side without a model skips the walk
    // and gets just the "<None>" entry.
    if (model && FAILED(model->FirstFeature(feature.GetAddressOf())))
        feature = nullptr;
    while (feature) {
        _bstr_t type, name;
        // Features of another type, or whose type or name cannot be read, are passed over.
        if (SUCCEEDED(feature->GetTypeName(type.GetAddress())) && !!type &&
            CString(static_cast<const wchar_t*>(type)) == L"CoordSys" &&
            SUCCEEDED(feature->get_Name(name.GetAddress())) && !!name)
            names.insert(names.begin(), CString(static_cast<const wchar_t*>(name)));
        kv::ComPtr<IFeature> next;
        if (FAILED(feature->GetNextFeature(next.GetAddressOf())))
            next = nullptr;
        feature = std::move(next);
    }
    {
        dnResLoader resources;
        names.insert(names.begin(), dnLoadText(kIdsNoCoordSys));
    }
    for (const CString& name : names)
        list->AddString(name);
    // The last name becomes the choice: features CS1 and CS2 give the names "<None>", CS2, CS1, so
    // CS1 goes into the member. The "<None>" entry keeps names from being empty, which back()
    // relies on.
    list->SetCurSel(list->GetCount() - 1);
    (side == 0 ? m_strCoordSys1 : m_strCoordSys2) = names.back();
}

void CDialogOpenPartFiles::RefuseCoordSys() {
    // Reads the box as it stands, so the message appears only if the option was on and is now
    // being taken away.
    UpdateData(TRUE);
    if (m_bUseCoordSys) {
        m_bUseCoordSys = 0;
        UpdateData(FALSE);
        ShowMessage(this, kIdsCoordSysAssembly, 0, MB_OK);
    }
    if (auto* use = static_cast<CButton*>(GetDlgItem(kCheckCoordSys)))
        use->SetCheck(BST_UNCHECKED);
    ClearCoordSysLists();
}

void CDialogOpenPartFiles::OnUseCoordSys() {
    // The option needs a document on both sides; UpdateControls keeps its box disabled otherwise.
    if (!m_pDoc1 || !m_pDoc2)
        return;
    UpdateData(TRUE);
    if (IsAssembly(m_pDoc1) || IsAssembly(m_pDoc2)) {
        // The option never went on: the message is due even though 431 was just clicked.
        m_bUseCoordSys = 0;
        UpdateData(FALSE);
        ShowMessage(this, kIdsCoordSysAssembly, 0, MB_OK);
        ClearCoordSysLists();
        return;
    }
    if (m_bUseCoordSys) {
        for (int id : {kListCoordSys1, kListCoordSys2, kLabelCoordSys1, kLabelCoordSys2})
            EnableItem(id, true);
        FillCoordSysList(0);
        FillCoordSysList(1);
    } else {
        ClearCoordSysLists();
    }
}

void CDialogOpenPartFiles::OnComparisonChosen(int id) {
    // Brings the members in line with the click; the folding and UpdateControls below go by them.
    UpdateData(TRUE);
    switch (id) {
    case kCheckProperties:
        if (m_bCompareProps && m_pVault) {
            m_folder.SetExpanded(kCheckProperties, true);
            if (m_bVersionsMode)
                m_folder.SetExpanded(kCheckVersions, true);
        } else {
            if (m_bVersionsMode) {
                // Versions belong to the property comparison, so switching that off ends versions
                // mode. OnVersionsMode starts by reading the controls, so the cleared flag must
                // reach the check box first, or it would be read back as 1.
                m_bVersionsMode = 0;
                UpdateData(FALSE);
                OnVersionsMode();
            }
            m_folder.SetExpanded(kCheckProperties, false);
        }
        break;
    case kCheckGeometry:
        m_folder.SetExpanded(kCheckGeometry, m_bCompareGeom != 0);
        break;
    case kCheckBoms:
        m_folder.SetExpanded(kCheckBoms, m_bCompareBoms != 0);
        break;
    // Features have no options to fold.
    default:
        break;
    }
    UpdateControls();
}

// Takes over the document selected in one list: pointer, statuses, title, path and configuration,
// then the bills of materials, vault versions and coordinate systems that depend on them. OnBrowse
// calls it as well, after selecting the file it opened.
void CDialogOpenPartFiles::OnSelectDocument(int side) {
    dncodDoc* doc = ChosenDocument(side);
    (side == 0 ? m_pDoc1 : m_pDoc2) = doc;
    if (doc)
        doc->BlockHost();
    // Both pointers stay equal, so UpdateControls keeps OK off unless versions mode is on. This
    // side's title, path and configuration keep their earlier values.
    if (doc && m_pDoc1 == m_pDoc2) {
        ShowMessage(this, dncod::kIdsSameDocument, 0, MB_OK);
        // The side's bill-of-materials list follows the document chosen, whatever else stays.
        RefreshBoms(side, doc->GetModelDoc());
        UpdateControls();
        return;
    }
    SetStatuses(side, doc);
    CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
    (side == 0 ? m_strTitle1 : m_strTitle2) = wrapper ? wrapper->GetTitle() : CString();
    (side == 0 ? m_strPath1 : m_strPath2) = wrapper ? wrapper->GetPathName() : CString();
    (side == 0 ? m_strConfig1 : m_strConfig2) = wrapper ? wrapper->GetActiveConfigurationName() : CString();
    // SetStatuses has just ruled out parts; for the other kinds RefreshBoms replaces the status
    // with the sub-tool's answer.
    if (wrapper && !m_nBomStatus[side])
        RefreshBoms(side, wrapper);
    // Versions are taken from the first document's file, so the second side never asks the vault.
    // An empty path leaves nothing to look up.
    if (side == 0 && m_pVault && wrapper && !m_strPath1.IsEmpty()) {
        if (m_pVault->EnsureLoggedIn(m_strPath1)) {
            const size_t versions = m_pVault->ListVersions(m_strPath1).size();
            // A comparison needs two versions, so a file with one or none ends versions mode and
            // leaves the box disabled.
            if (versions < 2) {
                ShowMessage(this, kIdsTooFewVersions, dncod::kIdsCaptionWarning, MB_OK | MB_ICONWARNING);
                LeaveVersionsMode();
            } else {
                EnableItem(kCheckVersions, true);
                // The mode is already on and the lists show the previous file's versions, so they
                // are filled again at once.
                if (m_bVersionsMode && RefillVersionLists() <= 1)
                    ShowMessage(this, kIdsNoVersions, dncod::kIdsCaptionWarning, MB_OK | MB_ICONWARNING);
            }
        } else {
            LeaveVersionsMode();
        }
    }
    if (doc) {
        // One assembly on either side is enough to switch coordinate systems off; for other
        // documents just this side's list follows the new choice.
        if (IsAssembly(doc)) {
            RefuseCoordSys();
        } else {
            doc->BlockHost();
            if (m_bUseCoordSys)
                FillCoordSysList(side);
        }
    }
    // Comes last because it reads the pointers and statuses set above.
    UpdateControls();
}

void CDialogOpenPartFiles::RefreshBoms(int side, CKvModelDoc* wrapper) {
    if (!wrapper)
        return;
    // A part is refused here without touching the lists.
    if (wrapper->GetDocKind() == 0) {
        m_nBomStatus[side] = kNotAllowed;
        return;
    }
    auto* boms = static_cast<CComboBox*>(GetDlgItem(side == 0 ? kListBom1 : kListBom2));
    auto* criteria = static_cast<CComboBox*>(GetDlgItem(kListBomChoice));
    // The answer becomes this side's status, so a non-zero one switches the bill-of-materials
    // comparison off.
    m_nBomStatus[side] = dncod::ChooseBomDocument(side, wrapper, boms, criteria, m_bCompareBoms != 0);
}

void CDialogOpenPartFiles::OnBrowse(int side) {
    if (!g_pCODApp || !g_pCODApp->GetHostApp())
        return;
    // Nothing may choose or browse for a document while the host's file dialog is up; afterwards
    // each control gets back the state it had, so a browse leaves versions mode's choice alone.
    std::vector<int> disabled;
    for (int id : {kBrowse1, kBrowse2, kListDoc1, kListDoc2, kLabelDocument1, kLabelDocument2})
        if (CWnd* item = GetDlgItem(id); item && item->IsWindowEnabled()) {
            item->EnableWindow(FALSE);
            disabled.push_back(id);
        }
    // AskAndOpen fills these in. A null wrapper with error still 0 needs no message here: the user
    // cancelled, for example.
    CString path, configuration;
    int error = 0;
    bool partOnly = false;
    CKvModelDoc* wrapper = nullptr;
    {
        // The wait cursor ends with this block, before a message box can appear.
        CWaitCursor wait;
        wrapper = AskAndOpen(side, path, configuration, error, partOnly);
    }
    for (int id : disabled)
        EnableItem(id, true);
    if (error) {
        // The code's message names the file; a namesake open elsewhere also the configuration.
        dnResLoader resources;
        CString text;
        const CString title = dnSplitPath(path).GetFileTitle();
        if (error == dncod::kCodeSameFileName)
            text.Format(dnLoadText(dncod::MessageOfCode(error)).GetString(), title.GetString(),
                        configuration.GetString());
        else
            text.Format(dnLoadText(dncod::MessageOfCode(error)).GetString(), title.GetString());
        ::MessageBoxW(GetSafeHwnd(), text.GetString(), dnLoadText(dncod::kIdsCaptionWarning).GetString(),
                      MB_OK | MB_ICONWARNING);
    }
    if (!wrapper)
        return;
    // The new document has no entry yet, so the lists are rebuilt before its title is looked up.
    RefreshDocumentLists();
    auto* list = static_cast<CComboBox*>(GetDlgItem(side == 0 ? kListDoc1 : kListDoc2));
    if (list)
        list->SetCurSel(list->FindStringExact(-1, wrapper->GetTitle()));
    // SetCurSel sends no change notification, so the choice is processed by hand. The path and
    // configuration picked by the user then replace those read from the wrapper, and so have to be
    // assigned after this call.
    OnSelectDocument(side);
    (side == 0 ? m_strPath1 : m_strPath2) = path;
    (side == 0 ? m_strConfig1 : m_strConfig2) = configuration;
    // Needs this side's final path, so it follows the assignment above; RunComparison hands the
    // flag to the geometry run.
    m_bSameFile = kv::fs::SameFile(m_strPath1.Str(), m_strPath2.Str());
    if (partOnly) {
        // Has to follow OnSelectDocument, whose SetStatuses would overwrite these values. They
        // differ from kNotAllowed, so UpdateControls disables the three comparisons without a
        // warning, and geometry remains.
        m_nPropStatus[side] = m_nFeatStatus[side] = m_nBomStatus[side] = kUnknownFileKind;
        UpdateControls();
    }
}

// Null with error 0 means that no file was picked, that a conflict was already reported here, or
// that no temporary copy could be made. Null with an error set leaves the message to OnBrowse.
CKvModelDoc* CDialogOpenPartFiles::AskAndOpen(int side, CString& path, CString& configuration, int& error,
                                              bool& partOnly) {
    IKelvane* host = g_pCODApp->GetHostApp();
    {
        dnResLoader resources;
        const CString filter = dnLoadText(348);
        // Each side keeps its own option word, so browsing for one document does not change how
        // the other was opened.
        LONG options = side == 0 ? m_nOpenOptions1 : m_nOpenOptions2;
        path = AskPartFile(host, filter, side == 0 ? m_strPath1 : m_strPath2, configuration, options);
        (side == 0 ? m_nOpenOptions1 : m_nOpenOptions2) = options;
    }
    if (path.IsEmpty())
        return nullptr;
    // The next browse starts where the user found this file.
    g_pCODApp->SetHostFolder(path);
    // The test runs on a lower-case copy, so "Plan.KVLDRW" counts as a drawing while path keeps
    // its spelling. A drawing's configuration is emptied before the conflict check and the opening
    // use it.
    const CString lower = CString(path).MakeLower();
    if (lower.Right(4) == L".drw" || lower.Right(7) == L".kvldrw")
        configuration.Empty();
    const int conflict = g_pCODApp->CheckDocumentConflict(path, configuration);
    if (conflict == dn_conflict::kSameFileAndConfiguration) {
        dnResLoader resources;
        CString text;
        text.Format(dnLoadText(dncod::kIdsAlreadyOpen).GetString(),
                    dnSplitPath(path).GetFileTitle().GetString(), configuration.GetString());
        ::MessageBoxW(GetSafeHwnd(), text.GetString(), dnLoadText(dncod::kIdsCaptionWarning).GetString(),
                      MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    // Kept apart from path, since opening may go through a copy in the temporary folder while the
    // user's choice must still be known afterwards.
    CString openPath = path;
    if ((conflict == dn_conflict::kSameFileOtherConfiguration || conflict == dn_conflict::kSameFileName) &&
        !g_pCODApp->CopyToTempFolder(openPath, CString()))
        return nullptr;
    int errors = 0, status = 0, warnings = 0;
    CKvModelDoc* wrapper = nullptr;
    {
        // The file dialog's option word 1 asks for the configurations to be shown while opening.
        std::optional<dnUserToggleScope> configurations;
        if ((side == 0 ? m_nOpenOptions1 : m_nOpenOptions2) == 1)
            configurations.emplace(host, kv::host::app_toggle::kOpenShowsConfigurations, 1);
        wrapper = g_pCODApp->OpenDocument(openPath, errors, status, configuration, &warnings);
        // Tested as a single bit, since warnings can hold several, and ahead of the import branch,
        // so that such a file is not imported instead.
        if (warnings & kv::host::open_error::kAlreadyOpenElsewhere) {
            // The host has a document of this file name open from another folder: told, and
            // the previous choice stays.
            error = dncod::kCodeSameFileName;
            wrapper = nullptr;
        } else if (!wrapper && status == kUnknownFileKind) {
            // Another kind of file is imported as a part: only its geometry can be compared.
            partOnly = true;
            wrapper = g_pCODApp->OpenOrImportPart(openPath, errors, status, configuration, false);
        }
        // The user's setting comes back once opening, and an import if there was one, is over.
        if (configurations)
            configurations->Restore();
    }
    // Leaves the error for a file of the same name in place, as that branch clears the wrapper
    // too.
    if (!wrapper && !error)
        error = partOnly ? dncod::kCodeOpenErrorPartOnly : dncod::kCodeOpenError;
    // A document opened from a temporary copy is given the path the user picked.
    if (wrapper && openPath != path)
        wrapper->SetPathText(path);
    return wrapper;
}

// Returns the number of versions. Without a vault, a path or a login this is 0, and both lists end
// up empty.
int CDialogOpenPartFiles::RefillVersionLists() {
    std::vector<CString> entries;
    if (m_pVault && !m_strPath1.IsEmpty() && m_pVault->EnsureLoggedIn(m_strPath1))
        entries = m_pVault->ListVersions(m_strPath1);
    auto* first = static_cast<CComboBox*>(GetDlgItem(kListVersion1));
    auto* second = static_cast<CComboBox*>(GetDlgItem(kListVersion2));
    for (CComboBox* list : {first, second})
        if (list) {
            list->ResetContent();
            for (const CString& entry : entries)
                list->AddString(entry);
        }
    // The first two entries are preselected, so the lists start on different versions. With fewer
    // than two, nothing is selected and the version texts stay as they were.
    if (entries.size() > 1 && first && second) {
        first->SetCurSel(0);
        second->SetCurSel(1);
        // The data exchange shows these texts again, so they must name the new choice.
        m_strVersion1 = entries[0];
        m_strVersion2 = entries[1];
    }
    return static_cast<int>(entries.size());
}

void CDialogOpenPartFiles::OnVersionsMode() {
    UpdateData(TRUE);
    if (m_bVersionsMode) {
        m_folder.SetExpanded(kCheckVersions, true);
        EnableItem(kRadioByLabel, true);
        EnableItem(kRadioByVersion, true);
        // No source has been chosen since the last ClearVersionSource, so versions are listed by
        // number.
        if (!m_bVersionSource[0] && !m_bVersionSource[1]) {
            if (auto* radio = static_cast<CButton*>(GetDlgItem(kRadioByVersion)))
                radio->SetCheck(BST_CHECKED);
            m_bVersionSource[1] = 1;
            SetDlgItemText(kLabelVersion1, L"Version 1:");
            SetDlgItemText(kLabelVersion2, L"Version 2:");
        }
        // Without a file there are no versions to list, but the mode stays on; OnSelectDocument
        // fills the lists once a first document is chosen.
        if (m_strPath1.IsEmpty()) {
            EnableSecondDocument(false);
        } else if (m_pVault && m_pVault->EnsureLoggedIn(m_strPath1)) {
            const bool any = RefillVersionLists() > 0;
            // No versions at all ends the mode again and gives the second document's controls
            // back.
            if (!any)
                m_bVersionsMode = 0;
            EnableSecondDocument(!any);
        } else {
            EnableSecondDocument(true);
            ClearVersionSource();
            if (m_pVault)
                EnableItem(kCheckVersions, false);
            ShowMessage(this, kIdsNoVault, 0, MB_OK);
            // The data exchange at the end carries this into the check box and unticks it.
            m_bVersionsMode = 0;
        }
    } else {
        // The documents come back from the two lists.
        for (int side = 0; side < 2; ++side) {
            // FetchVersions may have pointed both sides at temporary version files, so pointer,
            // path and title are read anew from the selections.
            dncodDoc* doc = ChosenDocument(side);
            (side == 0 ? m_pDoc1 : m_pDoc2) = doc;
            CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
            (side == 0 ? m_strPath1 : m_strPath2) = wrapper ? wrapper->GetPathName() : CString();
            (side == 0 ? m_strTitle1 : m_strTitle2) = wrapper ? wrapper->GetTitle() : CString();
        }
        m_folder.SetExpanded(kCheckVersions, false);
        EnableSecondDocument(true);
        ClearVersionSource();
    }
    UpdateData(FALSE);
    UpdateControls();
}

void CDialogOpenPartFiles::OnVersionSource(bool byLabel) {
    if (byLabel) {
        // RefillVersionLists selects a pair only from two entries up, so a count of 0 or 1 gets
        // the message.
        if (RefillVersionLists() <= 1)
            ShowMessage(this, kIdsNoVersions, dncod::kIdsCaptionWarning, MB_OK | MB_ICONWARNING);
        return;
    }
    m_bVersionSource[1] = 1;
    SetDlgItemText(kLabelVersion1, L"Version 1:");
    SetDlgItemText(kLabelVersion2, L"Version 2:");
    if (auto* radio = static_cast<CButton*>(GetDlgItem(kRadioByLabel)))
        radio->SetCheck(BST_UNCHECKED);
    RefillVersionLists();
}

// Fetches both chosen versions as local copies, opens them and makes them the two sides. False
// keeps OnOK from running the comparison.
bool CDialogOpenPartFiles::FetchVersions() {
    if (!m_pVault)
        return false;
    CString copies[2];
    const CString* entries[2] = {&m_strVersion1, &m_strVersion2};
    for (int i = 0; i < 2; ++i) {
        const CString& entry = *entries[i];
        // An entry with a point starts with the version number: "12.x" is cut to "12" and fetched
        // as number 12. An entry without a point is used whole as a label.
        const int point = entry.Find(L'.');
        int fetched = 0;
        if (point < 0) {
            fetched = m_pVault->GetVersionByLabel(m_strPath1, entry, copies[i]);
        } else {
            const int number = int(std::wcstol(entry.Left(point).GetString(), nullptr, 10));
            // wcstol gives 0 when the text has no leading digits, and such an entry counts as not
            // fetched.
            fetched = number > 0 && m_pVault->GetVersionByNumber(m_strPath1, number, copies[i]);
        }
        if (!fetched)
            return false;
    }
    if (!g_pCODApp)
        return false;
    // The earlier version files are closed only after both new copies have arrived, so a failed
    // fetch leaves the earlier pair open.
    g_pCODApp->CloseTempVersionFiles();
    g_pCODApp->AddTempVersionFile(copies[0]);
    g_pCODApp->AddTempVersionFile(copies[1]);
    if (m_pDoc1)
        m_pDoc1->UnblockHost();
    m_pDoc1 = m_pDoc2 = nullptr;
    for (int side = 0; side < 2; ++side) {
        int errors = 0, status = 0;
        CKvModelDoc* wrapper = g_pCODApp->OpenDocument(copies[side], errors, status, CString());
        dncodDoc* doc = dncodDoc::FromWrapper(wrapper);
        (side == 0 ? m_pDoc1 : m_pDoc2) = doc;
        (side == 0 ? m_strPath1 : m_strPath2) = copies[side];
        (side == 0 ? m_strTitle1 : m_strTitle2) = wrapper ? wrapper->GetTitle() : CString();
        SetStatuses(side, doc);
    }
    RefreshDocumentLists();
    return m_pDoc1 && m_pDoc2;
}

void CDialogOpenPartFiles::ShowCheckMessage(int code) {
    if (const UINT text = dncod::MessageOfCode(code))
        ShowMessage(this, text, dncod::kIdsCaptionWarning, MB_OK | MB_ICONWARNING);
    // The focus returns to the dialog even when the code had no text to show.
    SetFocus();
}

void CDialogOpenPartFiles::OnOK() {
    if (!g_pCODApp)
        return;
    // Message boxes and sub-tools can let other messages through during the run. This flag makes
    // OnCancel and the Escape hook hold off meanwhile, so both ways out below have to clear it.
    m_bBusy = true;
    dncodComparison* previous = g_pCODApp->GetComparison();
    // If the user keeps the earlier results, nothing has been changed yet and the dialog just
    // stays.
    if (previous && !previous->ConfirmDiscardResults()) {
        m_bBusy = false;
        return;
    }
    // A second click must not start another run inside this one.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    // The earlier results go; the tool stays marked running for the new run.
    g_pCODApp->EndRun(false);
    // Reads the version texts and ticks that the next two calls work from.
    UpdateData(TRUE);
    bool fetched = true;
    if (m_bVersionsMode)
        fetched = FetchVersions();
    if (fetched)
        RunComparison();
    m_bBusy = false;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
}

void CDialogOpenPartFiles::RunComparison() {
    if (!UpdateData(TRUE) || !g_pCODApp)
        return;
    // The checks run in order and the first that fails names the message. The model pointers are
    // tested before HasActiveObject is called through them.
    int code = dncod::kCodeNone;
    if (m_strTitle1.IsEmpty() || (!m_bVersionsMode && m_strTitle2.IsEmpty()))
        code = dncod::kCodeTitleEmpty;
    else if (!m_pDoc1 || !m_pDoc2 || !m_pDoc1->GetModelDoc() || !m_pDoc2->GetModelDoc())
        code = dncod::kCodeDocumentMissing;
    else if (m_pDoc1 == m_pDoc2)
        code = dncod::kCodeSameDocument;
    else if (m_pDoc1->GetModelDoc()->HasActiveObject() || m_pDoc2->GetModelDoc()->HasActiveObject())
        code = dncod::kCodeBusy;
    if (code != dncod::kCodeNone) {
        ShowCheckMessage(code);
        return;
    }
    // The blocks are lifted only after all checks have passed, so the early returns above leave
    // them as they were.
    m_pDoc1->UnblockHost();
    m_pDoc2->UnblockHost();
    UnblockAllDocuments();

    CKvModelDoc* first = m_pDoc1->GetModelDoc();
    CKvModelDoc* second = m_pDoc2->GetModelDoc();
    // The record takes its kind from the first document: for an assembly it reads "CMD:CompareDoc
    // OPTION:Type=Assembly".
    g_pCODApp->SendUsageRecord(CString(L"CMD:CompareDoc") + L" OPTION:Type=" + KindName(first->GetDocKind()));
    dncodComparison* comparison = nullptr;
    {
        dnResLoader resources;
        comparison = g_pCODApp->CreateComparison(m_pDoc1, m_pDoc2);
    }
    const bool propsAllowed = !m_nPropStatus[0] && !m_nPropStatus[1];
    const bool featsAllowed = !m_nFeatStatus[0] && !m_nFeatStatus[1];
    const bool bomsAllowed = !m_nBomStatus[0] && !m_nBomStatus[1];

    // A result of exactly 1.0 counts as identical and is told at once in a message.
    if (m_bCompareProps && propsAllowed && comparison->CompareProperties() == 1.0)
        ShowMessage(this, dncod::kIdsIdentical, dncod::kIdsCaptionProperties, MB_OK | MB_ICONINFORMATION);

    // Features and geometry share this record. The coordinate systems and open options are filled
    // in only after the feature run, just before the geometry needs them.
    dncod::SubToolRun run;
    run.first = first;
    run.second = second;
    run.config1 = m_strConfig1;
    run.config2 = m_strConfig2;
    if (m_bCompareFeats && featsAllowed) {
        bool identical = false;
        comparison->m_bVoziRados = dncod::RunFeatures(run, identical);
        if (identical)
            ShowMessage(this, dncod::kIdsIdentical, dncod::kIdsCaptionFeatures, MB_OK | MB_ICONINFORMATION);
    }
    if (m_bCompareGeom) {
        run.useCoordSys = m_bUseCoordSys;
        if (m_bUseCoordSys) {
            run.coordSys1 = m_strCoordSys1;
            run.coordSys2 = m_strCoordSys2;
        }
        run.openOptions1 = m_nOpenOptions1;
        run.openOptions2 = m_nOpenOptions2;
        run.sameFile = m_bSameFile;
        comparison->m_bGeomDone = dncod::RunGeometry(run);
    }
    if (m_bCompareBoms && bomsAllowed) {
        // The criterion is passed as the text shown in the list; it stays empty if the control is
        // missing.
        CString criterion;
        if (CWnd* choice = GetDlgItem(kListBomChoice))
            choice->GetWindowText(criterion);
        comparison->m_bBomDone = dncod::RunBoms(criterion);
    }

    if (!comparison->HasResults()) {
        // The comparison ends; the tool keeps running with its dialog, so its running mark and
        // playback skip stay until the tool ends.
        g_pCODApp->EndRun(false);
        // Both sides are read again from the lists after EndRun, so an entry whose document is no
        // longer held becomes null with an empty path and title.
        m_pDoc1 = ChosenDocument(0);
        m_pDoc2 = ChosenDocument(1);
        for (int side = 0; side < 2; ++side) {
            CKvModelDoc* wrapper = side == 0 ? (m_pDoc1 ? m_pDoc1->GetModelDoc() : nullptr)
                                             : (m_pDoc2 ? m_pDoc2->GetModelDoc() : nullptr);
            (side == 0 ? m_strPath1 : m_strPath2) = wrapper ? wrapper->GetPathName() : CString();
            (side == 0 ? m_strTitle1 : m_strTitle2) = wrapper ? wrapper->GetTitle() : CString();
        }
        // A run with nothing to show keeps the tool marked running as at its start.
        if (dnkvAdminInterface* admin = g_pCODApp->GetAdminInterface())
            admin->SetToolRunning(dncod::kToolId);
    } else {
        // The result window is created before the property results go into it and before the
        // control is told to show it.
        comparison->CreateResultDialog();
        if (m_bCompareProps && propsAllowed)
            comparison->ShowPropertyResults();
        if (CWnd* control = g_pCODApp->GetCtrlWnd())
            control->SendMessage(WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionShowResults), 0);
        EnableResultsButton(true);
    }
    // Both outcomes end here, which restores the blocks lifted before the run.
    BlockAllDocuments();
}

void CDialogOpenPartFiles::OnCancel() {
    // While OK runs, the run's own objects are in use: nothing may end the tool under it.
    if (!IsWindowVisible() || !g_pCODApp || m_bBusy)
        return;
    dncodComparison* comparison = g_pCODApp->GetComparison();
    // The user chose to keep the results, so the tool goes on running.
    if (comparison && !comparison->ConfirmDiscardResults())
        return;
    for (dncodDoc* doc : {m_pDoc1, m_pDoc2})
        if (doc)
            doc->UnblockHost();
    // The blocks are lifted before EndRun, while the documents are still at hand.
    UnblockAllDocuments();
    g_pCODApp->EndRun(true);
    RemoveHooks();
    m_pVault.reset();
    // Sent last because SendMessage returns only after the command is handled, and that may end
    // this dialog; no member is used afterwards.
    if (CWnd* control = g_pCODApp->GetCtrlWnd())
        control->SendMessage(WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionEnd), 0);
}

void CDialogOpenPartFiles::OnVersionChosen(int id) {
    auto* changed = static_cast<CComboBox*>(GetDlgItem(id));
    auto* other = static_cast<CComboBox*>(GetDlgItem(id == kListVersion1 ? kListVersion2 : kListVersion1));
    if (!changed || !other)
        return;
    const auto chosen = [](const CComboBox* list) {
        CString text;
        if (const int selected = list->GetCurSel(); selected >= 0)
            list->GetLBText(selected, text);
        return text;
    };
    const CString version = chosen(changed);
    // Acts only when both lists name the same version, ignoring case; an empty selection never
    // counts as the same.
    if (version.IsEmpty() || version.CompareNoCase(chosen(other).GetString()) != 0)
        return;
    const int selected = changed->GetCurSel();
    // Moves to the entry before, wrapping at the top: in a list of four, entry 2 becomes 1 and
    // entry 0 becomes 3. SetCurSel sends no notification, so this does not call itself again.
    changed->SetCurSel(selected > 0 ? selected - 1 : changed->GetCount() - 1);
    if (id == kListVersion1)
        ShowMessage(this, kIdsSameVersion, dncod::kIdsCaptionWarning, MB_OK | MB_ICONWARNING);
    else
        ShowMessage(this, kIdsSameVersion, 0, MB_OK);
}

BOOL CDialogOpenPartFiles::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if ((id == kListVersion1 || id == kListVersion2) && code == CBN_SELCHANGE) {
        OnVersionChosen(static_cast<int>(id));
        return TRUE;
    }
    if ((id == kListDoc1 || id == kListDoc2) && code == CBN_SELCHANGE) {
        OnSelectDocument(id == kListDoc1 ? 0 : 1);
        return TRUE;
    }
    // The chosen name goes to the sub-tool with the same side's document, null if that side has
    // none.
    if ((id == kListBom1 || id == kListBom2) && code == CBN_SELCHANGE) {
        const int side = id == kListBom1 ? 0 : 1;
        dncodDoc* doc = side == 0 ? m_pDoc1 : m_pDoc2;
        CString name;
        GetDlgItem(id)->GetWindowText(name);
        dncod::ChooseBom(side, doc ? doc->GetModelDoc() : nullptr, name,
                         static_cast<CComboBox*>(GetDlgItem(kListBomChoice)), m_bCompareBoms != 0);
        return TRUE;
    }
    if ((id == kListCoordSys1 || id == kListCoordSys2) && code == CBN_SELCHANGE) {
        GetDlgItem(static_cast<int>(id))
            ->GetWindowText(id == kListCoordSys1 ? m_strCoordSys1 : m_strCoordSys2);
        return TRUE;
    }
    if ((id == kListDoc1 || id == kListDoc2) && code == CBN_EDITCHANGE) {
        // A typed text names no open document.
        (id == kListDoc1 ? m_pDoc1 : m_pDoc2) = nullptr;
        UpdateControls();
        return TRUE;
    }
    // BN_CLICKED is 0, the code tool-bar buttons send too, so commands from both bars also reach
    // the switch below.
    if (code != BN_CLICKED)
        return CResizeDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kBrowse1:
    case kBrowse2:
        OnBrowse(id == kBrowse1 ? 0 : 1);
        return TRUE;
    case kButtonResults:
        if (g_pCODApp && g_pCODApp->GetCtrlWnd())
            g_pCODApp->GetCtrlWnd()->SendMessage(WM_COMMAND,
                                                 MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
        return TRUE;
    case kButtonOptions: {
        const dnResLoader scope;
        CompOptionsDlg options(this);
        options.DoModal();
        return TRUE;
    }
    case kButtonHelp:
        // OnHelpInfo ignores its argument, so null will do.
        OnHelpInfo(nullptr);
        return TRUE;
    case kCheckVersions:
        OnVersionsMode();
        return TRUE;
    case kRadioByLabel:
    case kRadioByVersion:
        OnVersionSource(id == kRadioByLabel);
        return TRUE;
    case kCheckProperties:
    case kCheckFeatures:
    case kCheckGeometry:
    case kCheckBoms:
        OnComparisonChosen(static_cast<int>(id));
        return TRUE;
    case kCheckCoordSys:
        OnUseCoordSys();
        // OnUseCoordSys does not refresh the controls itself.
        UpdateControls();
        return TRUE;
    case kLabelProperties:
    case kIconProperties:
    case kLabelFeatures:
    case kIconFeatures:
    case kLabelGeometry:
    case kIconGeometry:
    case kLabelBoms:
    case kIconBoms: {
        // The label or icon of a comparison stands for its check box.
        const bool label = id >= kLabelProperties && id <= kLabelBoms;
        // Labels and icons each have consecutive ids in the order of boxes, so kLabelGeometry
        // gives index 2 and with it kCheckGeometry.
        const int index = static_cast<int>(id) - (label ? kLabelProperties : kIconProperties);
        const int boxes[] = {kCheckProperties, kCheckFeatures, kCheckGeometry, kCheckBoms};
        auto* box = static_cast<CButton*>(GetDlgItem(boxes[index]));
        // A comparison the documents do not allow cannot be switched through its label either.
        if (!box || !box->IsWindowEnabled())
            return TRUE;
        // SetCheck sends no click, so OnComparisonChosen is called by hand below and reads the new
        // state from the box.
        box->SetCheck(box->GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        if (index < 3)
            box->SetFocus();
        OnComparisonChosen(boxes[index]);
        return TRUE;
    }
    default:
        return CResizeDialog::OnCommand(wParam, lParam);
    }
}

// Handed to dncodAnswerToolTip as a plain function pointer, so it can use no members. An id
// without a tip gives an empty text.
CString CDialogOpenPartFiles::ToolTipText(UINT id) {
    const dnResLoader scope;
    switch (id) {
    case IDCANCEL:
        return dnLoadText(kTipClose);
    // The ids of these buttons are also the ids of their texts.
    case kButtonHelp:
    case kButtonResults:
    case kButtonReport:
    case kButtonOptions:
        return dnLoadText(id);
    case kListDoc1:
        return dnLoadText(kTipFirstDocument);
    case kListDoc2:
        return dnLoadText(kTipSecondDocument);
    default:
        return CString();
    }
}

BOOL CDialogOpenPartFiles::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A tool-tip request answered here goes no further; other notifications are left to the base
    // class.
    if (dncodAnswerToolTip(lParam, &ToolTipText, result))
        return TRUE;
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

// The request's details are ignored, so the help key and the help button open the same topic.
BOOL CDialogOpenPartFiles::OnHelpInfo(HELPINFO*) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(kHelpTopic, ResourceFilePath(kDncodHelpFileText), kDncodHelpContext);
    return TRUE;
}

void CDialogOpenPartFiles::RemoveHooks() {
    if (m_hMessageHook)
        ::UnhookWindowsHookEx(m_hMessageHook);
    if (m_hKeyboardHook)
        ::UnhookWindowsHookEx(m_hKeyboardHook);
    // Null handles make a repeated call harmless: OnCancel removes the hooks and the destructor
    // calls this again.
    m_hMessageHook = m_hKeyboardHook = nullptr;
}

LRESULT CALLBACK CDialogOpenPartFiles::MessageHook(int code, WPARAM wParam, LPARAM lParam) {
    CDialogOpenPartFiles* dialog = HookedDialog();
    const HHOOK self = dialog ? dialog->m_hMessageHook : nullptr;
    auto* msg = reinterpret_cast<MSG*>(lParam);
    CWnd* control = g_pCODApp ? g_pCODApp->GetCtrlWnd() : nullptr;
    // The range runs from key down over key up and characters to system key up. A hook of this
    // type cannot drop a message by its return value, so a key taken below becomes WM_NULL, which
    // the loop ignores. Mouse moves are offered for tool tips but pass on unchanged. Testing for
    // PM_REMOVE keeps a message that is merely peeked at from being handled twice.
    const bool keyboard = msg && msg->message >= WM_KEYDOWN && msg->message <= WM_SYSKEYUP;
    // The tool's own windows get their pre-translation (tool tips, dialog keys) before the host's
    // loop handles the message; a key they take goes no further.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && control &&
        (keyboard || msg->message == WM_MOUSEMOVE) && dncodPreTranslateWithin(control->GetSafeHwnd(), msg) &&
        keyboard)
        msg->message = WM_NULL;
    return ::CallNextHookEx(self, code, wParam, lParam);
}

LRESULT CALLBACK CDialogOpenPartFiles::KeyboardHook(int code, WPARAM key, LPARAM flags) {
    CDialogOpenPartFiles* dialog = HookedDialog();
    const HHOOK self = dialog ? dialog->m_hKeyboardHook : nullptr;
    // Only the press of Escape is of interest; KF_UP in the high word marks the release, which
    // would otherwise act a second time.
    if (code != HC_ACTION || !dialog || key != VK_ESCAPE || (HIWORD(flags) & KF_UP))
        return ::CallNextHookEx(self, code, key, flags);
    dncodComparison* run = g_pCODApp->GetComparison();
    CWnd* results = run ? run->GetResultWindow() : nullptr;
    // A dialog in the middle of a run counts as not shown, so Escape cannot end the tool under it.
    const bool dialogShown = dialog->GetSafeHwnd() && dialog->IsWindowVisible() && !dialog->m_bBusy;
    const bool resultsShown = results && results->GetSafeHwnd() && results->IsWindowVisible();
    if (!dialogShown && !resultsShown)
        return ::CallNextHookEx(self, code, key, flags);
    HWND frame = nullptr;
    if (IKelvane* host = g_pCODApp->GetHostApp())
        host->GetMainWindowHandle(&frame);
    const HWND foreground = ::GetForegroundWindow();
    // Escape is taken only while the host's frame, the dialog or the result window is in front. In
    // any other window, such as a message box, it keeps its usual meaning.
    if (!foreground || (foreground != frame && foreground != dialog->GetSafeHwnd() &&
                        (!results || foreground != results->GetSafeHwnd())))
        return ::CallNextHookEx(self, code, key, flags);
    // With both windows showing, the dialog is the one that closes.
    CWnd* target = dialogShown ? static_cast<CWnd*>(dialog) : results;
    MSG pending;
    // Messages already waiting for the window and its children are handled before it closes.
    while (::PeekMessage(&pending, target->GetSafeHwnd(), 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&pending);
        ::DispatchMessage(&pending);
    }
    if (dialogShown)
        dialog->OnCancel();
    else
        results->SendMessage(WM_CLOSE);
    // A non-zero result keeps the key from being passed on, so the host does not act on the same
    // Escape.
    return 1;
}
