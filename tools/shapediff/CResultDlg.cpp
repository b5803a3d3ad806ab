/*
 * Shows the outcome of one geometry comparison as a modeless dialog: a result tree, six counted
 * toggles and a switch between a face view and a volume view. The comparison set supplies the data
 * and does the drawing; the dialog translates button states into calls on it and on its two part
 * documents. Placement 1 draws the volume results over the two parts, while placement 2 works with
 * a separate result document and moves the face rows up. The handlers share the toggle array and
 * the current view, so a change to one handler usually affects the showing, hiding and saving code
 * too. Closing follows a fixed order: save, delete the tree nodes, write the journal, then delete
 * the comparison, which destroys the window as well.
 */
#include "tools/shapediff/CResultDlg.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvGraphicsView.h"
#include "host/api/IFrame.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "journal/JournalManager.h"
#include "journal/dnMacrokvObject.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/ImageList.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CDumpHtml.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"
#include "tools/shapediff/CPropertySheetOptions.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"
#include "tools/shapediff/dngdfResultNodes.h"
#include "tools/shapediff/dngdfResultWindow.h"
#include "tools/shapediff/dngdfkvInterface.h"
#include "tools/shapediff/gdfDialogServices.h"

#include <functional>

namespace {

constexpr unsigned kResultHelpTopic = 1013;
constexpr UINT kToggleIcon = 168;
constexpr UINT kTooltipTitle = 2907;
constexpr UINT kSaveFailedCaption = 2841;
/// Pixels of one line or page of the dialog's own scrolling.
constexpr int kScrollStep = 2;
constexpr int kCompareGeometryTool = 2;
constexpr LONG kResultMinimisedWindow = 2;

/// The setting and the colour used when the key lacks it, of the six count labels.
constexpr struct {
    const wchar_t* setting;
    // A COLORREF is laid out 0x00BBGGRR, so 0x0000FF is pure red and 0xE10000 is a strong blue.
    COLORREF fallback;
} kLabelColours[6] = {{L"SameFacesColor", 0xC0C0C0},     {L"NewFacesColor", 0x0000FF},
                      {L"ChangedFacesColor", 0x80FFFF},  {L"Part1SubtractColor", 0xE10000},
                      {L"Part2SubtractColor", 0x404080}, {L"IntersectBodyColor", 0x808000}};

constexpr int kToggleIds[6] = {CResultDlg::kSameToggle,    CResultDlg::kNewToggle,
                               CResultDlg::kChangedToggle, CResultDlg::kAMinusBToggle,
                               CResultDlg::kBMinusAToggle, CResultDlg::kIntersectToggle};

// Status 0 and status 6 both count as not failed; 1 or 5, for example, count as failed.
bool Failed(int status) {
    return status != 0 && status != 6;
}

/// Whether the volume comparison ran and one of its results failed.
bool VolumeComparisonFailed(const CDiffSet* set) {
    // The three error fields are read only when the volume status says a run took place, so values
    // left from a skipped or cancelled run raise no alarm. A null set counts as not failed.
    return set && set->m_VolumeStatus != kDiffNotRun && set->m_VolumeStatus != kDiffCancelled &&
           set->m_VolumeStatus != kDiffNoSolid &&
           (Failed(set->m_nAMinusBError) || Failed(set->m_nBMinusAError) || Failed(set->m_nIntersectError));
}

void ActivateDocument(CAddInDoc* doc) {
    if (m_pTheApp && doc)
        m_pTheApp->ActivateDoc(doc);
}

// The document is activated before its view is looked up, so it ends up as the active document
// even when no view is found. Callers may pass null, as they do when there is no result document.
void MinimiseActiveView(CAddInDoc* doc) {
    if (!doc)
        return;
    ActivateDocument(doc);
    if (CKvGraphicsView* view = doc->FindChildByHostObject())
        view->SetFrameState(kResultMinimisedWindow);
}

void HideBubble() {
    if (IKelvane* host = gdf::HostApplication())
        host->HideBubbleTooltip();
}

CString CaptionOf(CWnd* control) {
    CString text;
    if (control)
        control->GetWindowText(text);
    return text;
}

} // namespace

// ---- the hover button ----

BEGIN_MESSAGE_MAP(dnSubclassBtn, CButton)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

void dnSubclassBtn::OnMouseMove(UINT flags, CPoint point) {
    // The window system reports hovering and leaving to every window; one request per entry.
    if (!m_bTracking)
        m_bTracking = true;
    CButton::OnMouseMove(flags, point);
}

// The owner decides whether there is anything to tell: ShowStatusTooltip returns without a bubble
// unless the volume comparison failed.
LRESULT dnSubclassBtn::OnMouseHover(WPARAM wParam, LPARAM lParam) {
    if (m_pOwner)
        m_pOwner->ShowStatusTooltip();
    return Default();
}

// Clearing the flag lets the next mouse move count as a new entry, and the bubble goes with the
// pointer.
LRESULT dnSubclassBtn::OnMouseLeave(WPARAM, LPARAM) {
    m_bTracking = false;
    HideBubble();
    return Default();
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CResultDlg, CResizeDialog)
ON_NOTIFY(TVN_SELCHANGED, CResultDlg::kTree, OnTreeSelChanged)
ON_NOTIFY(NM_CLICK, CResultDlg::kTree, OnTreeClick)
ON_NOTIFY(NM_RCLICK, CResultDlg::kTree, OnTreeRightClick)
ON_BN_CLICKED(CResultDlg::kReport, OnReportButton)
ON_BN_CLICKED(CResultDlg::kOptions, OnOptions)
ON_BN_CLICKED(CResultDlg::kClose, OnCloseButton)
ON_BN_CLICKED(CResultDlg::kVolumeView, OnVolumeView)
ON_BN_CLICKED(CResultDlg::kNewComparison, OnNewComparison)
ON_BN_CLICKED(CResultDlg::kFaceView, OnFaceView)
ON_CONTROL_RANGE(BN_CLICKED, CResultDlg::kSameToggle, CResultDlg::kIntersectToggle, OnToggle)
ON_BN_CLICKED(CResultDlg::kSaveVolumes, OnSaveVolumesCheck)
ON_WM_SHOWWINDOW()
ON_WM_CLOSE()
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
ON_COMMAND(9, OnHelp)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CResultDlg::CResultDlg(CDiffSet* set, CWnd* parent, UINT templateId)
    : CResizeDialog(templateId, parent, 0), m_pDiffSet(set) {
    if (m_pTheApp)
        ++m_pTheApp->ResultDialogCount();
}

CResultDlg::~CResultDlg() {
    // The statements built with a pointer to the journal variable go before m_pMacroVar itself, so
    // none of them outlives what it refers to.
    m_pMacroSave.reset();
    m_pMacroClose.reset();
    m_pMacroComment.reset();
    m_pMacroCompare.reset();
    m_pMacroGetTool.reset();
    m_pMacroVar.reset();
    m_pImages.reset();
    if (m_pTheApp)
        m_pTheApp->ResultDialogCount() = 0;
}

BOOL CResultDlg::CreateResultWindow() {
    const dnResLoader scope;
    return Create(m_nIDTemplate, m_pParentWnd);
}

// The parent has to be stored first, because CreateResultWindow reads it from the member. Placing
// comes before showing, so the dialog does not appear in one spot and jump to another. FALSE means
// that no window was made.
BOOL CResultDlg::Open(CWnd* parent) {
    m_pParentWnd = parent;
    if (!CreateResultWindow())
        return FALSE;
    ShowCloseButton();
    Place();
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CResultDlg::PostNcDestroy() {
    // The set is told only if it still points to this dialog. After RemoveFromApplication the
    // member is null, so a comparison that is being deleted is not touched from here.
    if (m_pDiffSet && m_pDiffSet->m_pResultWnd == this)
        m_pDiffSet->m_pResultWnd = nullptr;
    CResizeDialog::PostNcDestroy();
    // This must stay the last step, since no member may be used once the object has deleted
    // itself.
    if (m_bOwnsSelf)
        delete this;
}

// The four check box members are copies that are as recent as the last UpdateData(TRUE). The six
// toggles are not exchanged here; their state lives in m_toggles.
void CResultDlg::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_Control(dx, kTree, m_tree);
    DDX_Check(dx, kKeepColours, m_nKeepColours);
    DDX_Check(dx, kSaveVolumes, m_nSaveVolumes);
    DDX_Check(dx, kSavePart1, m_nSavePart1);
    DDX_Check(dx, kSavePart2, m_nSavePart2);
}

// Ids without a control are skipped, so one list serves templates that lack some of the controls.
void CResultDlg::EnableIds(std::initializer_list<int> ids, BOOL enable) {
    for (int id : ids)
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
}

// Statuses 1 to 4 give a space followed by the status text, ready to be appended to a caption. Any
// other status gives an empty string and leaves the caption as it was.
CString CResultDlg::StatusSuffix(int status) const {
    switch (status) {
    case 1:
    case 2:
    case 3:
    case 4:
        return L" " + dnLoadToolText(dngdfStatusTextId(static_cast<DiffStatus>(status)));
    default:
        return CString();
    }
}

BOOL CResultDlg::OnInitDialog() {
    CWaitCursor wait;
    const dnResLoader scope;
    CResizeDialog::OnInitDialog();
    // The size at creation is kept as the scroll range for OnHScroll and OnVScroll, which need the
    // full extent after the user has made the window smaller.
    GetWindowRect(&m_rcInitial);
    if (!m_pDiffSet)
        return TRUE;
    // The tree control must already be attached, which happens in DoDataExchange during the base
    // class's OnInitDialog call above.
    BuildTree();
    // The comparison's volume mode is copied once and steers the dialog from here on. With 1 the
    // volumes are drawn in the parts and can be saved to either of them; with 2 they belong to the
    // result document and one volume kind is singled out at a time.
    m_nPlacement = m_pDiffSet->m_nVolumeMode;
    dngdfFaceNode::ClearLoopSelection();
    BuildJournal();

    EnableIds({kSameToggle, kNewToggle, kChangedToggle, kKeepColours}, FALSE);
    EnableIds({kAMinusBToggle, kBMinusAToggle, kIntersectToggle, kSaveVolumes}, TRUE);
    if (m_nPlacement == 2) {
        for (int id : {kSavePart1, kSavePart2})
            if (CWnd* control = GetDlgItem(id))
                control->ShowWindow(SW_HIDE);
        // The face rows move up below the save check box.
        CRect save, volume, toggle, count, marker;
        // Placement 2 needs a template that has these five controls, as their positions are the
        // anchors for the new layout. The place helper below, in contrast, passes over a missing
        // control.
        GetDlgItem(kSaveVolumes)->GetWindowRect(&save);
        ScreenToClient(&save);
        GetDlgItem(kVolumeView)->GetWindowRect(&volume);
        ScreenToClient(&volume);
        GetDlgItem(kSameToggle)->GetWindowRect(&toggle);
        ScreenToClient(&toggle);
        GetDlgItem(kSameCount)->GetWindowRect(&count);
        ScreenToClient(&count);
        GetDlgItem(kSameLabel)->GetWindowRect(&marker);
        ScreenToClient(&marker);
        const int y = save.bottom;
        // Moves a control in client coordinates and keeps its size. The size can come straight
        // from the screen rectangle because only width and height are used.
        const auto place = [this](int id, int x, int top) {
            CWnd* control = GetDlgItem(id);
            if (!control)
                return;
            CRect own;
            control->GetWindowRect(&own);
            control->SetWindowPos(nullptr, x, top, own.Width(), own.Height(), SWP_NOZORDER | SWP_SHOWWINDOW);
        };
        // With the save box ending at y = 200, the face view button goes to 210, the three rows to
        // 230, 260 and 290, and the colour check box to 320. The row loop relies on the toggle,
        // count and label ids each being consecutive.
        place(kFaceView, volume.left, y + 10);
        for (int row = 0; row < 3; ++row) {
            place(kSameToggle + row, toggle.left, y + 30 * (row + 1));
            place(kSameCount + row, count.left, y + 30 * (row + 1));
            place(kSameLabel + row, marker.left, y + 30 * (row + 1));
        }
        place(kKeepColours, save.left, y + 120);
    }
    EnableIds({kSavePart1, kSavePart2, kSameLabel, kNewLabel, kChangedLabel}, FALSE);
    EnableIds({kAMinusBLabel, kBMinusALabel, kIntersectLabel}, TRUE);

    m_pImages = std::make_unique<CImageList>();
    m_pImages->Create(16, 16, ILC_COLOR32, 4, 4);

    if (CWnd* label = GetDlgItem(kSameCount)) {
        // The bold font copies the first count label's font and changes just the weight. It is a
        // member because a window does not take ownership of a font given by SetFont, so the font
        // has to live as long as the labels use it.
        LOGFONTW font{};
        if (CFont* current = label->GetFont())
            current->GetLogFont(&font);
        font.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(&font);
        for (int id = kSameCount; id <= kIntersectCount; ++id)
            if (CWnd* count = GetDlgItem(id))
                count->SetFont(&m_boldFont);
    }

    CheckDlgButton(kVolumeView, 1);
    // The parts' appearance has to be stored before OnVolumeView makes them transparent, as
    // OnFaceView later restores what was stored here.
    if (m_nPlacement == 1)
        m_pDiffSet->SavePartProperties();
    OnVolumeView();

    CAddInDoc* a = m_pDiffSet->m_pDocA;
    CAddInDoc* b = m_pDiffSet->m_pDocB;
    // The order matches the count label ids and m_toggles. Unique faces of both parts are added
    // up: 3 in the first and 2 in the second show as 5 new faces. A missing document counts as 0.
    const int counts[6] = {a ? a->GetSameFaces().GetSize() : 0,
                           (a ? a->GetUniqueFaces().GetSize() : 0) + (b ? b->GetUniqueFaces().GetSize() : 0),
                           a ? a->GetModifiedFaces().GetSize() : 0,
                           m_pDiffSet->m_AMinusBBodies.GetCount(),
                           b ? b->GetBMinusABodies().GetCount() : 0,
                           m_pDiffSet->m_IntersectBodies.GetCount()};
    for (int i = 0; i < 6; ++i) {
        CString text;
        text.Format(L"%d", counts[i]);
        SetDlgItemText(kSameCount + i, text);
    }
    // Changed faces are preselected, but only the flag and the button are set here. The colour
    // itself appears when OnFaceView applies the toggles, or in placement 2 when OnShowWindow
    // does.
    m_toggles[2] = 1;
    CheckDlgButton(kChangedToggle, 1);

    // The owner is set before subclassing, so the button knows whom to call from its first message
    // on.
    m_volumeButton.m_pOwner = this;
    m_volumeButton.SubclassDlgItem(kVolumeView, this);
    // The suffix is appended to whatever the caption holds, so this may run only once per window;
    // a second pass would repeat the status text.
    SetDlgItemText(kVolumeView,
                   CaptionOf(GetDlgItem(kVolumeView)) + StatusSuffix(m_pDiffSet->m_VolumeStatus));
    SetDlgItemText(kFaceView, CaptionOf(GetDlgItem(kFaceView)) + StatusSuffix(m_pDiffSet->m_FaceStatus));
    const struct {
        int id;
        CAddInDoc* part;
    } saves[] = {{kSavePart1, a}, {kSavePart2, b}};
    for (const auto& save : saves) {
        CWnd* control = GetDlgItem(save.id);
        if (!control || !save.part)
            continue;
        // The title of the part is appended to the template's caption, which makes the original
        // width too small for longer names.
        const CString text = CaptionOf(control) + save.part->GetTitle();
        control->SetWindowText(text);
        CClientDC dc(control);
        // A fresh device context has the system font selected, so the control's own font must be
        // chosen before measuring. A text 140 pixels wide gives a control 150 pixels wide, and the
        // extra 10 apply whatever the text length.
        dc.SelectObject(control->GetFont());
        const CSize extent = dc.GetTextExtent(text);
        CRect own;
        control->GetWindowRect(&own);
        control->SetWindowPos(nullptr, 0, 0, extent.cx + 10, own.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    m_bInitialised = true;
    return TRUE;
}

// Both header nodes are added whatever the outcome, so the tree also shows a comparison that did
// not finish. Their children follow only for the status "compared". The tree control is handed to
// the face nodes before any node is made.
void CResultDlg::BuildTree() {
    dngdfFaceNode::SetTreeCtrl(&m_tree);
    dngdfNodeAdder adder(&m_tree, m_pDiffSet);
    dnBaseNode* faces = adder.AddFaceComparisonNode();
    if (m_pDiffSet->m_FaceStatus == kDiffCompared) {
        adder.AddUniqueFaces(faces);
        adder.AddModifiedFaces(faces);
    }
    dnBaseNode* volumes = adder.AddVolComparisonHeaderNode();
    if (m_pDiffSet->m_VolumeStatus == kDiffCompared)
        adder.AddVolComparisonNodes(volumes);
    // The highlight needs both a header node of the volume type and a result document; otherwise
    // the tree is left without one.
    if (auto* title = dynamic_cast<dngdfVolDiffNode*>(volumes); title && m_pDiffSet->m_pResultDoc)
        title->HighLightVolumeSel(m_pDiffSet, true);
}

// The variable comes first because the tool, compare and close statements are built with a pointer
// to it. No save statement is made here: SaveBeforeClose adds one when volumes are really saved.
void CResultDlg::BuildJournal() {
    m_pMacroVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtilCompGeom");
    m_pMacroGetTool =
        std::make_unique<dnMacrokvCmdGetToolInterface>(m_pMacroVar.get(), g_pUtilVar, kCompareGeometryTool);
    m_pMacroCompare = std::make_unique<dngdfkvCmdCompareGeometry>(m_pMacroVar.get());
    m_pMacroComment = std::make_unique<dnMacrokvCommentObject>(L"Compare Geometry", 0);
    m_pMacroClose = std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_pMacroVar.get(), L"Close");
    CollectJournal();
}

// Rebuilds the shared list from empty, so it can be called repeatedly without doubling statements.
// The list gets plain pointers while this dialog keeps ownership, hence it must be emptied before
// the statements are destroyed. A save statement is included if one exists by then.
void CResultDlg::CollectJournal() {
    if (!g_pMacroFile)
        return;
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(m_pMacroComment.get());
    if (g_pGetAddInCmd)
        g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_pMacroGetTool.get());
    g_pMacroFile->AddObject(m_pMacroCompare.get());
    if (m_pMacroSave)
        g_pMacroFile->AddObject(m_pMacroSave.get());
}

// ---- views and colours ----

void CResultDlg::ColourFaceKind(int kind, bool on) {
    // The kinds are the first three indexes of m_toggles: 0 same, 1 new, 2 changed. Either
    // document may be missing and is then skipped.
    for (CAddInDoc* part : {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB}) {
        if (!part)
            continue;
        if (kind == 0)
            part->ColorSameFaces(on);
        else if (kind == 1)
            part->ColorNewFaces(on);
        else
            part->ColorChangedFaces(on);
    }
}

// With `on` false the colours of all three kinds are removed, but the toggles keep their state.
// The same toggles can therefore be applied again on the next switch to the face view.
void CResultDlg::ApplyFaceColours(bool on) {
    for (int kind : {2, 1, 0})
        ColourFaceKind(kind, on && m_toggles[kind]);
}

// Note the mapping: toggle 3 drives the other subtraction, 4 the own subtraction and 5 the
// intersection. OnToggle uses the same pairs, so a change here has to be made there too.
void CResultDlg::ApplyVolumeColours(bool on) {
    m_pDiffSet->ShowIntersection(on && m_toggles[5]);
    m_pDiffSet->ShowOwnSubtraction(on && m_toggles[4]);
    m_pDiffSet->ShowOtherSubtraction(on && m_toggles[3]);
}

void CResultDlg::OnFaceView() {
    if (!m_bVolumeView || !m_pDiffSet)
        return;
    m_bVolumeView = false;
    EnableIds({kAMinusBToggle, kBMinusAToggle, kIntersectToggle, kSaveVolumes, kSavePart1, kSavePart2,
               kAMinusBCount, kBMinusACount, kIntersectCount, kAMinusBLabel, kBMinusALabel, kIntersectLabel},
              FALSE);
    EnableIds({kSameToggle, kNewToggle, kChangedToggle, kKeepColours, kSameCount, kNewCount, kChangedCount,
               kSameLabel, kNewLabel, kChangedLabel},
              TRUE);
    // The parts get back their stored look and the volume results are hidden before the faces are
    // coloured. The volume toggles are not changed, so OnVolumeView can bring back the same
    // selection.
    m_pDiffSet->RestorePartProperties();
    m_pDiffSet->ShowIntersection(false);
    m_pDiffSet->ShowOtherSubtraction(false);
    m_pDiffSet->ShowOwnSubtraction(false);
    ApplyFaceColours(true);
    if (m_pTheApp)
        m_pTheApp->MinOtherThanDiffWindows(false);
    SetFocus();
}

void CResultDlg::OnVolumeView() {
    HideBubble();
    if (m_bVolumeView || !m_pDiffSet)
        return;
    m_bVolumeView = true;
    EnableIds({kSameToggle, kNewToggle, kChangedToggle, kKeepColours, kSameCount, kNewCount, kChangedCount},
              FALSE);
    EnableIds({kAMinusBToggle, kBMinusAToggle, kIntersectToggle, kAMinusBCount, kBMinusACount,
               kIntersectCount, kSaveVolumes},
              TRUE);
    // The two part boxes depend on the save box, so returning to this view must not enable them
    // while nothing is to be saved.
    if (IsDlgButtonChecked(kSaveVolumes))
        EnableIds({kSavePart1, kSavePart2}, TRUE);
    EnableIds({kSameLabel, kNewLabel, kChangedLabel}, FALSE);
    EnableIds({kAMinusBLabel, kBMinusALabel, kIntersectLabel}, TRUE);
    // In placement 1 the results lie inside the parts, so these have to become transparent, and
    // face colours would cover the volumes. In placement 2 the parts are left alone.
    if (m_nPlacement == 1) {
        m_pDiffSet->MakePartsTransparent();
        ApplyVolumeColours(true);
        ApplyFaceColours(false);
    }
    if (m_pTheApp)
        m_pTheApp->MinOtherThanDiffWindows(true);
    // OnInitDialog calls this method before the dialog is ready; taking the focus is left out
    // until m_bInitialised is set.
    if (m_bInitialised)
        SetFocus();
}

void CResultDlg::OnToggle(UINT id) {
    if (!m_pDiffSet)
        return;
    const int index = static_cast<int>(id) - kSameToggle;
    if (index < 0 || index > 5)
        return;
    // The flag is the master and the button follows it. Calling this method in code therefore
    // flips the state exactly as a click does, which OnShowWindow makes use of.
    m_toggles[index] = m_toggles[index] ? 0 : 1;
    CheckDlgButton(id, m_toggles[index]);
    const bool on = m_toggles[index] != 0;
    if (index < 3) {
        // One face kind is coloured at a time.
        if (on)
            for (int other = 0; other < 3; ++other)
                if (other != index && m_toggles[other])
                    OnToggle(kSameToggle + other);
        ColourFaceKind(index, on);
        return;
    }
    // In placement 1 the volume kinds may be shown together. When one subtraction is switched off,
    // the other is applied again from its own toggle, so that toggle still decides what is
    // visible.
    if (m_nPlacement == 1) {
        if (index == 3) {
            m_pDiffSet->ShowOtherSubtraction(on);
            if (!on)
                m_pDiffSet->ShowOwnSubtraction(m_toggles[4] != 0);
        } else if (index == 4) {
            m_pDiffSet->ShowOwnSubtraction(on);
            if (!on)
                m_pDiffSet->ShowOtherSubtraction(m_toggles[3] != 0);
        } else {
            m_pDiffSet->ShowIntersection(on);
        }
        return;
    }
    // In placement 2 one volume kind at most is selected. Switching the others off makes each
    // nested call show all three results, so the three calls at the end must come after this loop.
    if (on)
        for (int other = 3; other < 6; ++other)
            if (other != index && m_toggles[other])
                OnToggle(kSameToggle + other);
    if (!m_pDiffSet->m_pResultDoc)
        return;
    // With a kind switched on, only its result stays visible; with none on, all three are shown.
    // Choosing index 5 while 3 is on hides the two subtractions, and clicking 5 again brings
    // everything back.
    m_pDiffSet->ShowOtherSubtraction(!on || index == 3);
    m_pDiffSet->ShowOwnSubtraction(!on || index == 4);
    m_pDiffSet->ShowIntersection(!on || index == 5);
}

void CResultDlg::OnSaveVolumesCheck() {
    UpdateData(TRUE);
    if (m_nPlacement == 1)
        EnableIds({kSavePart1}, m_nSaveVolumes);
    EnableIds({kSavePart2}, m_nSaveVolumes);
    if (!m_nSaveVolumes) {
        // Unticking the save box also drops the part choices, so a disabled box cannot keep a tick
        // that SaveBeforeClose would act on.
        m_nSavePart1 = m_nSavePart2 = 0;
        CheckDlgButton(kSavePart1, 0);
        CheckDlgButton(kSavePart2, 0);
    }
}

LRESULT CResultDlg::OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id >= kSameCount && id <= kIntersectCount) {
        const int index = id - kSameCount;
        // The colour is looked up at every paint instead of being cached, so OnOptions has to do
        // no more than invalidate the labels.
        const COLORREF colour =
            gdf::SettingColour(kLabelColours[index].setting, kLabelColours[index].fallback);
        // Windows goes on using the returned brush after this handler ends, so each label has its
        // own in a member. The old brush is deleted before the new one is created in the same
        // object.
        CBrush& brush = m_labelBrushes[index];
        brush.DeleteObject();
        brush.CreateSolidBrush(colour);
        // The three channels add up to at most 765, and 384 is about the middle. The grey 0xC0C0C0
        // gives 576 and gets black text, the red 0x0000FF gives 255 and gets white text.
        const int sum = GetRValue(colour) + GetGValue(colour) + GetBValue(colour);
        ::SetTextColor(dc, sum >= 384 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        ::SetBkColor(dc, colour);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(brush));
    }
    ::SetBkMode(dc, TRANSPARENT);
    // The volume view button turns red for the same condition that lets ShowStatusTooltip show its
    // bubble.
    if (id == kVolumeView && VolumeComparisonFailed(m_pDiffSet))
        ::SetTextColor(dc, RGB(255, 0, 0));
    return OnCtlColorMessage(wParam, lParam);
}

void CResultDlg::ShowStatusTooltip() {
    IKelvane* host = gdf::HostApplication();
    if (!host || !VolumeComparisonFailed(m_pDiffSet))
        return;
    host->HideBubbleTooltip();
    CRect window;
    GetWindowRect(&window);
    const dnResLoader scope;
    const _bstr_t title(static_cast<const wchar_t*>(dnLoadToolText(kTooltipTitle)));
    const _bstr_t message(static_cast<const wchar_t*>(m_pDiffSet->GetVolumeStatusText()));
    const _bstr_t empty(L"");
    // The bubble is anchored 20 pixels in from the left edge at half height: a window with top 100
    // and height 400 gives y = 300.
    host->ShowBubbleTooltip(window.left + 20, window.top + window.Height() / 2, 6, title, message, 2, empty,
                            empty, 0, 0, empty, empty);
}

// ---- the tree ----

void CResultDlg::OnTreeSelChanged(NMHDR* header, LRESULT* result) {
    CWaitCursor wait;
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    const HTREEITEM selected = change->itemNew.hItem;
    if (auto* previous = dynamic_cast<dngdfFaceNode*>(m_pSelectedNode)) {
        bool ancestor = false;
        // Climbs from the old face towards the root. If the new selection is one of its ancestors,
        // the face keeps its highlight; moving to a sibling, or to no item, removes it. The start
        // item itself does not count as its own ancestor.
        for (HTREEITEM walk = previous->m_hItem; walk && !ancestor; walk = m_tree.GetParentItem(walk))
            ancestor = walk != previous->m_hItem && walk == selected;
        if (!ancestor)
            dngdfFaceNode::RemoveHighlightColorForAllFaces(m_pDiffSet, previous);
        dngdfFaceNode::ClearLoopSelection();
    }
    if (m_pSelectedNode)
        m_pSelectedNode->OnDeselected(dngdfMakeContext(m_pDiffSet), nullptr);
    // The item data holds the node pointer. DeleteNodes sets it to zero, so a selection change
    // that arrives while the tree is being emptied yields null here and no freed node is called.
    m_pSelectedNode = selected ? reinterpret_cast<dnBaseNode*>(m_tree.GetItemData(selected)) : nullptr;
    if (m_pSelectedNode)
        m_pSelectedNode->OnSelected(dngdfMakeContext(m_pDiffSet), nullptr);
    *result = 0;
}

void CResultDlg::OnTreeClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    const HTREEITEM item = m_tree.HitTest(point);
    // A click on the item already selected causes no selection change, so it is handled here to
    // apply the face's selection again. A click on another item is left to OnTreeSelChanged.
    if (!item || item != m_tree.GetSelectedItem())
        return;
    auto* node = dynamic_cast<dngdfFaceNode*>(reinterpret_cast<dnBaseNode*>(m_tree.GetItemData(item)));
    if (node && (node->GetFaceType() == dnFaceNew || node->GetFaceType() == dnFaceChanged))
        node->OnSelected(dngdfMakeContext(m_pDiffSet), nullptr);
}

void CResultDlg::OnTreeRightClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint point;
    ::GetCursorPos(&point);
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = m_tree.HitTest(point, &flags);
    // The menu opens only over the icon, label or state icon, not over the expand button or the
    // empty space beside the text. The node under the pointer is used, whether or not it is
    // selected.
    if (!item || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    if (auto* node = reinterpret_cast<dnBaseNode*>(m_tree.GetItemData(item)))
        node->OnRMB(dngdfMakeContext(m_pDiffSet));
}

void CResultDlg::DeleteNodes() {
    if (!m_tree.GetSafeHwnd())
        return;
    // Deepest first: a node's children go before it.
    const std::function<void(HTREEITEM)> remove = [&](HTREEITEM item) {
        for (HTREEITEM child = m_tree.GetChildItem(item); child;) {
            const HTREEITEM next = m_tree.GetNextSiblingItem(child);
            remove(child);
            child = next;
        }
        delete reinterpret_cast<dnBaseNode*>(m_tree.GetItemData(item));
        m_tree.SetItemData(item, 0);
    };
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root))
        remove(root);
    // Cleared before the items go, since removing them can send selection changes and
    // OnTreeSelChanged would otherwise call the deleted node.
    m_pSelectedNode = nullptr;
    m_tree.DeleteAllItems();
}

// ---- report, options, new comparison ----

void CResultDlg::PrepareResultDocument() {
    if (!m_pDiffSet)
        return;
    m_pDiffSet->ShowVolumeResults();
    // The result view stays open only while the user is looking at the volume view in a visible
    // dialog. OnReportButton hides the dialog first, so there the view is minimised.
    if (!(IsWindowVisible() && m_bVolumeView))
        MinimiseActiveView(m_pDiffSet->m_pResultDoc);
}

bool CResultDlg::WriteReport(bool silent, const CString& name, const CString& packageBase, int package,
                             int openReport) {
    if (!m_pDiffSet)
        return false;
    // The volume results have to be in place before the writer is given the set.
    PrepareResultDocument();
    CDumpHtml writer(m_pDiffSet);
    const bool written = writer.CreateReport(silent, name, packageBase, package, openReport);
    if (written) {
        // The journal learns the report folder only after a successful write, so a failed report
        // leaves no path in it. The folder is read before RepEnd finishes the report. Any non-zero
        // `package` is recorded as 1.
        if (m_pMacroCompare) {
            m_pMacroCompare->m_reportPath = RepGetReportFolder();
            m_pMacroCompare->m_attach = package ? 1 : 0;
        }
        RepEnd();
    }
    MinimiseActiveView(m_pDiffSet->m_pResultDoc);
    return written;
}

void CResultDlg::OnReportButton() {
    // Hiding runs OnShowWindow, which takes the face colours and selections off the parts before
    // the report is written. Showing the dialog again afterwards also passes through that handler.
    ShowWindow(SW_HIDE);
    WriteReport(false, CString(), CString(), 0, 0);
    ShowWindow(SW_SHOW);
}

void CResultDlg::OnOptions() {
    CWnd* focus = GetFocus();
    CPropertySheetOptions::ShowModal(CPropertySheetOptions::kColourPage);
    for (int id = kSameCount; id <= kIntersectCount; ++id)
        if (CWnd* label = GetDlgItem(id))
            label->Invalidate();
    // The window that had the focus may have been destroyed while the modal sheet was open, so its
    // handle is tested first.
    if (focus && ::IsWindow(focus->GetSafeHwnd()))
        focus->SetFocus();
}

void CResultDlg::RemoveFromApplication() {
    // The member is cleared before the deletion because deleting the set destroys this window, and
    // PostNcDestroy then runs in the middle of the call. The local copy is what remains usable.
    CDiffSet* set = m_pDiffSet;
    m_pDiffSet = nullptr;
    if (m_pTheApp && set)
        m_pTheApp->DeleteDiffSet(set);
}

// The caller must have checked that a comparison exists. UpdateData comes first, as the colour
// check box is read further down and the window is gone at the end.
void CResultDlg::EndWithoutSaving() {
    UpdateData(TRUE);
    if (m_pDiffSet->m_pResultDoc && m_pDiffSet->m_VolumeStatus == kDiffCompared && m_nPlacement == 1) {
        m_pDiffSet->ShowIntersection(false);
        m_pDiffSet->ShowOtherSubtraction(false);
        m_pDiffSet->ShowOwnSubtraction(false);
        m_pDiffSet->m_bResultsSaved = 0;
    }
    // The nodes are reached through the tree's item data, so they must be deleted while the tree
    // control still exists.
    DeleteNodes();
    m_pDiffSet->m_bSaveFaceColors = m_nKeepColours ? 1 : 0;
    // Deleting the comparison destroys this window (and with it this object).
    RemoveFromApplication();
}

void CResultDlg::OnNewComparison() {
    CGDFDialogOpenPartFiles* selection = m_pPartSelection;
    if (!selection || !m_pDiffSet)
        return;
    ShowWindow(SW_HIDE);
    selection->ShowWindow(SW_SHOW);
    selection->Invalidate();
    EndWithoutSaving();
    // This object is gone: only the part selection is used from here.
    selection->PopulateComboBoxes();
    selection->FillComboboxesWithPreviousData();
}

// ---- closing ----

int CResultDlg::SaveBeforeClose() {
    CDiffSet* set = m_pDiffSet;
    if (!set || set->m_VolumeStatus != kDiffCompared)
        return 1;
    // Placement 1 saves only while the volume view is the chosen one; placement 2 needs a result
    // document instead. If neither holds, nothing is saved and the call still returns 1.
    const bool mode1 = m_nPlacement == 1 && !IsDlgButtonChecked(kFaceView);
    const bool mode2 = m_nPlacement == 2 && set->m_pResultDoc;
    if (!mode1 && !mode2)
        return 1;
    // Only answer 0 marks the results as saved. Answer 3 also warns the user; any other answer
    // just leaves them marked as unsaved.
    const auto report = [set](int answer) {
        set->m_bResultsSaved = answer == 0 ? 1 : 0;
        if (answer == 3) {
            const dnResLoader scope;
            MessageBoxW(nullptr, dnLoadToolText(gdf::kWarningCaption), dnLoadToolText(kSaveFailedCaption),
                        MB_OK | MB_ICONWARNING);
        }
    };
    if (mode1) {
        set->ShowOtherSubtraction(false);
        set->ShowOwnSubtraction(false);
        set->ShowIntersection(false);
    }
    if (mode2) {
        if (m_nSaveVolumes) {
            report(set->SaveToResultDocument());
            // The statement is kept in a member so that CollectJournal finds it when CloseResults
            // builds the list again.
            m_pMacroSave = std::make_unique<dngdfkvCmdSaveVolDiff>(m_pMacroVar.get());
            if (g_pMacroFile)
                g_pMacroFile->AddObject(m_pMacroSave.get());
        } else {
            set->m_bResultsSaved = 0;
        }
    }
    // The first call is also told whether the second part will be saved. The toggles are passed as
    // 4, 3, 5: own subtraction, other subtraction, intersection.
    if (mode1 && m_nSavePart1)
        report(
            set->SaveToDocumentA(m_toggles[4] != 0, m_toggles[3] != 0, m_toggles[5] != 0, m_nSavePart2 != 0));
    if (mode1 && m_nSavePart2)
        report(set->SaveToDocumentB(m_toggles[4] != 0, m_toggles[3] != 0, m_toggles[5] != 0));
    return 1;
}

void CResultDlg::CloseResults() {
    CWaitCursor wait;
    const dnResLoader scope;
    if (!m_pDiffSet)
        return;
    UpdateData(TRUE);
    CWnd* control = m_pTheApp ? m_pTheApp->GetCtrlWnd() : nullptr;
    // Saving from here depends on the control window being present. Other callers can request it
    // through kCmdFinish, which closes nothing.
    if (control)
        SaveBeforeClose();
    DeleteNodes();
    // Both pointers are fetched into locals now because they are needed once more after the object
    // may have been deleted.
    dnkvAdminInterface* admin = m_pTheApp ? m_pTheApp->GetDNAdmin() : nullptr;
    IKelvane* host = gdf::HostApplication();
    if (g_pMacroFile) {
        // The module's statement list is shared: inside Compare Documents the other comparisons
        // and Compare Documents itself fill it after this dialog did. The run's statements are
        // collected again, so what is written is this comparison's calls whatever came between.
        CollectJournal();
        g_pMacroFile->AddObject(m_pMacroClose.get());
        g_pMacroFile->AddObject(m_pMacroComment.get());
        // Skipping is lifted just for the write and set again right after it; the last lines of
        // this method lift it for good.
        if (admin && host)
            admin->UnSkipPlayBack(kGdfToolId, host);
        g_pMacroFile->Write();
        // Recorded once; the list no longer refers to this dialog's statements.
        g_pMacroFile->RemoveAll();
        if (admin && host)
            admin->SkipPlayBack(kGdfToolId, host);
    }
    m_pDiffSet->m_bSaveFaceColors = m_nKeepColours ? 1 : 0;
    if (control)
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_COMMAND, kGdfCmdEndRun);
    // Deleting the comparison destroys this window; nothing of this object is used afterwards.
    RemoveFromApplication();
    if (admin && host)
        admin->UnSkipPlayBack(kGdfToolId, host);
}

// The scroll range is the width at creation and the current offset is kept in m_nScrollX between
// calls; OnVScroll does the same with the height.
void CResultDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    dnScrollWithin(this, SB_HORZ, code, position, kScrollStep, m_rcInitial.Width(), m_nScrollX);
    CDialog::OnHScroll(code, position, bar);
}

void CResultDlg::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    dnScrollWithin(this, SB_VERT, code, position, kScrollStep, m_rcInitial.Height(), m_nScrollY);
    CDialog::OnVScroll(code, position, bar);
}

void CResultDlg::OnClose() {
    CloseResults();
}

// Escape arrives here. The base version would merely end a modal loop and hide the window, so the
// full closing sequence runs instead.
void CResultDlg::OnCancel() {
    CloseResults();
}

BOOL CResultDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCmdClose:
        // The close deletes this object: nothing of it is processed afterwards.
        CloseResults();
        return TRUE;
    case kCmdFinish:
        SaveBeforeClose();
        return 1;
    case kCmdWriteReport: {
        // The parameter points to four pointers: report name, package base, package flag and open
        // flag. They are read during this call, so the message has to be sent by a caller that
        // keeps them alive until it returns.
        auto** arguments = reinterpret_cast<void**>(lParam);
        if (!arguments || !arguments[0] || !arguments[1] || !arguments[2] || !arguments[3])
            return FALSE; // an invalid argument: nothing is written
        WriteReport(true, *static_cast<const CString*>(arguments[0]),
                    *static_cast<const CString*>(arguments[1]), *static_cast<const int*>(arguments[2]),
                    *static_cast<const int*>(arguments[3]));
        return 1;
    }
    case kCmdPrepare:
        PrepareResultDocument();
        return 1;
    default:
        break;
    }
    return CResizeDialog::OnCommand(wParam, lParam);
}

// ---- showing ----

void CResultDlg::OnShowWindow(BOOL show, UINT status) {
    CResizeDialog::OnShowWindow(show, status);
    // A non-zero status means that the change comes from the parent or another window, not from a
    // ShowWindow call on this dialog; such changes leave documents and colours alone.
    if (status != 0 || !m_pDiffSet)
        return;
    CWaitCursor wait;
    if (!show) {
        HideBubble();
        // While the face view is chosen, the result document's view is not touched. The face
        // colours and selections are removed in either view.
        if (!IsDlgButtonChecked(kFaceView))
            MinimiseActiveView(m_pDiffSet->m_pResultDoc);
        for (CAddInDoc* part : {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB}) {
            if (!part)
                continue;
            part->ColorSameFaces(false);
            part->ColorNewFaces(false);
            part->ColorChangedFaces(false);
            if (IModelDoc2* doc = part->GetModelDoc2())
                doc->ClearSelection();
        }
        return;
    }
    // Showing results and activating documents can lead back into this handler. The flag is
    // static, so it holds for every dialog of this class, and it must be reset on each path that
    // sets it.
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    if (!m_bFirstShowDone) {
        m_bFirstShowDone = true;
        ShowStatusTooltip();
    }
    if (!m_pDiffSet->m_pResultDoc) {
        m_pDiffSet->ShowVolumeResults();
        OnToggle(kIntersectToggle);
    }
    if (m_pTheApp)
        m_pTheApp->MinOtherThanDiffWindows(!IsDlgButtonChecked(kFaceView));
    if (m_nPlacement == 2)
        for (int kind = 0; kind < 3; ++kind)
            if (m_toggles[kind]) {
                // Hiding removed the face colours but kept the toggles. Flipping a set toggle
                // twice, 1 to 0 to 1, colours the faces again and ends in the state it started
                // from.
                OnToggle(kSameToggle + kind);
                OnToggle(kSameToggle + kind);
            }
    SetFocus();
    showing = false;
}

void CResultDlg::Place() {
    IKelvane* host = gdf::HostApplication();
    if (!host || !m_pDiffSet)
        return;
    kv::ComPtr<IFrame> frame;
    frame.Attach(m_pTheApp ? m_pTheApp->GetFramePtr() : nullptr);
    LONG left = 0, top = 0, right = 0, bottom = 0;
    if (!frame || FAILED(frame->GetMainWindowRect(&left, &top, &right, &bottom)))
        return;
    CRect own;
    GetWindowRect(&own);
    // The dialog is aligned with the result document's view if there is one, otherwise with the
    // first part's.
    CAddInDoc* shown = m_pDiffSet->m_pResultDoc ? m_pDiffSet->m_pResultDoc : m_pDiffSet->m_pDocA;
    CKvGraphicsView* view = shown ? shown->FindChildByHostObject() : nullptr;
    HWND viewWindow = nullptr;
    if (view && view->GetModelView())
        view->GetModelView()->GetWindowHandle(&viewWindow);
    CRect viewRect;
    if (viewWindow && ::IsWindow(viewWindow)) {
        ::GetWindowRect(viewWindow, &viewRect);
        // With the main window's right edge at 1900 and a dialog 400 wide, the left edge goes to
        // 1490, level with the top of the view. Without a view window it goes to 1500, at the top
        // of the main window.
        SetWindowPos(nullptr, right - 10 - own.Width(), viewRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else {
        SetWindowPos(nullptr, right - own.Width(), top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

void CResultDlg::ShowCloseButton() {
    CWnd* close = GetDlgItem(kClose);
    if (!close)
        return;
    close->ShowWindow(SW_SHOW);
    close->EnableWindow(TRUE);
    if (close->IsWindowVisible()) {
        CRect own;
        close->GetWindowRect(&own);
        ScreenToClient(&own);
        close->MoveWindow(own.left, own.top, 120, 32);
    }
}

// Reached both by command 9, the standard help button id, and by F1 through OnHelpInfo.
void CResultDlg::OnHelp() {
    dngdfShowHelp(kResultHelpTopic);
}

BOOL CResultDlg::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}
