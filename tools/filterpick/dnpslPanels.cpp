/*
 * Builds the option panels shown beside the filter list and moves each filter's choices between
 * its panel, the filter object and the settings. Panels start from the filter's values, show them
 * once their window exists, and write them back in StoreToFilter when the main dialog takes the
 * choices over; SaveSettings writes the same choices to the settings key. Each panel finds its
 * filter by dynamic_cast on the shared m_filter pointer, so a missing or different filter leaves
 * the panel usable but unconnected. The main dialog is reached through globals that may be null,
 * for the units document, the allowed kinds, the colour pick and the count of ticked types.
 */
#include "tools/filterpick/dnpslPanels.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/ISurface.h"
#include "platform/mfc/window/CColorDialog.h"
#include "platform/mfc/window/DataExchange.h"
#include "platform/mfc/window/MessageMap.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslMainDlg.h"
#include "tools/filterpick/dnpslProgress.h"
#include "tools/filterpick/dnpslResourceIds.h"

#include <algorithm>
#include <numbers>

namespace {

// Ids without a control in this panel are skipped, so a caller can pass ids that its dialog
// template does not have.
void EnableItems(CWnd* panel, std::initializer_list<UINT> ids, BOOL enable) {
    for (UINT id : ids)
        if (CWnd* item = panel->GetDlgItem(id))
            item->EnableWindow(enable);
}

/// The host document whose units the panels show: the main dialog's, else the active one.
IModelDoc* PanelDocument() {
    // Returns null when there is neither a main dialog with a document nor an active one, so
    // callers must pass the result only to code that accepts null.
    dnpslKvDoc* doc = g_pPSLMainDlg ? g_pPSLMainDlg->GetDocument() : nullptr;
    if (!doc && g_pPSLApp)
        doc = g_pPSLApp->GetActivePslDoc();
    return doc ? doc->GetModelDoc() : nullptr;
}

/// Angle range of the angle edit: 0 to 180 degrees.
constexpr double kMaxAngle = std::numbers::pi;
constexpr UINT IDS_PSL_ANGLE_RANGE = 2806;

} // namespace

// The position in this table is also the index into SubDlgSurfaceType::m_checks, and it fixes the
// order in which BuildSelectedTypes writes the numbers. A new surface type needs a row here, a
// larger kBoxCount and its control id in EnableControls.
const dnpslSurfaceBox kPslSurfaceBoxes[SubDlgSurfaceType::kBoxCount] = {
    {IDC_PSL_SURFACE_BLEND, kv::host::kSurfaceBlend},
    {IDC_PSL_SURFACE_BSPLINE, kv::host::kSurfaceBSpline},
    {IDC_PSL_SURFACE_CONE, kv::host::kSurfaceCone},
    {IDC_PSL_SURFACE_CYLINDER, kv::host::kSurfaceCylinder},
    {IDC_PSL_SURFACE_EXTRUSION, kv::host::kSurfaceExtrusion},
    {IDC_PSL_SURFACE_OFFSET, kv::host::kSurfaceOffset},
    {IDC_PSL_SURFACE_PLANE, kv::host::kSurfacePlane},
    {IDC_PSL_SURFACE_REVOLUTION, kv::host::kSurfaceRevolution},
    {IDC_PSL_SURFACE_SPHERE, kv::host::kSurfaceSphere},
    {IDC_PSL_SURFACE_TORUS, kv::host::kSurfaceTorus}};

// The caller owns the panel, while the filter is only borrowed and must stay alive as long as the
// panel is used. Rows without options of their own return null, so callers have to test the
// result. The row must match the filter's class, since a panel that fails its cast keeps default
// values and stores nothing.
std::unique_ptr<CMyDialog> dnpslCreatePanel(int row, dnpslFilter* filter) {
    switch (row) {
    case PSL_ROW_EDGE_CONVEXITY:
        return std::make_unique<SubDlgEdgeConvexity>(filter);
    case PSL_ROW_EDGE_ANGLE:
        return std::make_unique<SubDlgEdgeAngle>(filter);
    case PSL_ROW_FACE_COLOR:
        return std::make_unique<SubDlgFaceColor>(filter);
    case PSL_ROW_FEATURE_COLOR:
        return std::make_unique<SubDlgFeatureColor>(filter);
    case PSL_ROW_FEATURE_TYPE:
        return std::make_unique<SubDlgFeatureType>(filter);
    case PSL_ROW_FEATURE_NAME:
        return std::make_unique<SubDlgFeatureName>(filter);
    case PSL_ROW_SURFACE_TYPE:
        return std::make_unique<SubDlgSurfaceType>(filter);
    default:
        return nullptr;
    }
}

// ---- edge convexity ----

SubDlgEdgeConvexity::SubDlgEdgeConvexity(dnpslFilter* filter) : CMyDialog(filter, IDD_PSL_EDGE_CONVEXITY) {
    if (dnpslEdgeConvexityFilter* own = Filter()) {
        m_convex = own->m_convexEdges;
        m_concave = own->m_concaveEdges;
        m_mixedLoops = own->m_mixedLoops;
    }
}

dnpslEdgeConvexityFilter* SubDlgEdgeConvexity::Filter() const {
    return dynamic_cast<dnpslEdgeConvexityFilter*>(m_filter);
}

void SubDlgEdgeConvexity::DoDataExchange(CDataExchange* dx) {
    CMyDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_PSL_CONVEX, m_convex);
    DDX_Check(dx, IDC_PSL_CONCAVE, m_concave);
    DDX_Check(dx, IDC_PSL_MIXED_LOOPS, m_mixedLoops);
}

// Mixed loops can be chosen only with both convex and concave ticked and with entity kinds that
// permit them. It reads the members and not the boxes, so UpdateData(TRUE) has to run first.
// Without a main dialog the box stays disabled.
void SubDlgEdgeConvexity::UpdateMixedLoops() {
    const bool allowed = g_pPSLMainDlg && g_pPSLMainDlg->KindsAllowMixedLoops();
    EnableItems(this, {IDC_PSL_MIXED_LOOPS}, m_concave && m_convex && allowed);
}

BOOL SubDlgEdgeConvexity::OnInitDialog() {
    CMyDialog::OnInitDialog();
    // The round trip writes the filter's values to the boxes and reads them back, so the members
    // hold exactly what the boxes show before UpdateMixedLoops tests them.
    UpdateData(FALSE);
    UpdateData(TRUE);
    UpdateMixedLoops();
    return TRUE;
}

// Keeps at least one edge kind ticked. If convex is the only tick and the user clears it, both
// boxes read unticked here, and concave gets ticked in its place. The mixed loops box needs no
// update in that case, because a single kind is ticked before and after.
void SubDlgEdgeConvexity::OnClickKind(UINT id) {
    dnResLoader scope;
    if (IsDlgButtonChecked(IDC_PSL_CONVEX) || IsDlgButtonChecked(IDC_PSL_CONCAVE)) {
        UpdateData(TRUE);
        UpdateMixedLoops();
        return;
    }
    // The user cleared the only ticked kind: the other one takes over.
    CheckDlgButton(id == IDC_PSL_CONCAVE ? IDC_PSL_CONVEX : IDC_PSL_CONCAVE, BST_CHECKED);
    // The swap changes only the boxes. m_convex and m_concave follow at the next UpdateData(TRUE),
    // which StoreToFilter and EnableControls both do.
    CheckDlgButton(id, BST_UNCHECKED);
}

BOOL SubDlgEdgeConvexity::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDC_PSL_CONVEX || id == IDC_PSL_CONCAVE)) {
        OnClickKind(id);
        return TRUE;
    }
    return CMyDialog::OnCommand(wParam, lParam);
}

void SubDlgEdgeConvexity::StoreToFilter() {
    UpdateData(TRUE);
    if (dnpslEdgeConvexityFilter* own = Filter()) {
        own->m_convexEdges = m_convex;
        own->m_concaveEdges = m_concave;
        own->m_mixedLoops = m_mixedLoops;
    }
}

// Writes the members as they were last exchanged and does not read the boxes itself. StoreToFilter
// has to come first, or a tick changed since the last exchange, such as one on mixed loops, is not
// saved.
void SubDlgEdgeConvexity::SaveSettings() {
    if (CSettingsKey* settings = dnpslSettingsKey()) {
        settings->SetIntValue(L"ConvexEdges", m_convex);
        settings->SetIntValue(L"ConcaveEdges", m_concave);
        settings->SetIntValue(L"MixedLoops", m_mixedLoops);
    }
}

void SubDlgEdgeConvexity::EnableControls(int enable) {
    EnableItems(this, {IDC_PSL_CONVEX, IDC_PSL_CONCAVE}, enable);
    // The mixed loops box is left out of the common enabling because it also depends on the two
    // ticks. Disabling turns it off directly, and enabling works its state out again from freshly
    // read boxes.
    if (!enable) {
        EnableItems(this, {IDC_PSL_MIXED_LOOPS}, FALSE);
        return;
    }
    UpdateData(TRUE);
    UpdateMixedLoops();
}

void SubDlgEdgeConvexity::LoadFromFilter() {
    if (dnpslEdgeConvexityFilter* own = Filter()) {
        m_convex = own->m_convexEdges;
        m_concave = own->m_concaveEdges;
        m_mixedLoops = own->m_mixedLoops;
        UpdateData(FALSE);
    }
}

// ---- edge angle ----

SubDlgEdgeAngle::SubDlgEdgeAngle(dnpslFilter* filter) : CMyDialog(filter, IDD_PSL_EDGE_ANGLE) {
    if (dnpslEdgeAngleFilter* own = Filter()) {
        m_angle = own->m_angle;
        m_comparator = own->m_comparator;
    }
}

dnpslEdgeAngleFilter* SubDlgEdgeAngle::Filter() const {
    return dynamic_cast<dnpslEdgeAngleFilter*>(m_filter);
}

void SubDlgEdgeAngle::DoDataExchange(CDataExchange* dx) {
    CMyDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, IDC_PSL_ANGLE_COMPARATOR, m_comparatorRow);
    DDX_Control(dx, IDC_PSL_ANGLE, m_angleEdit);
    DDX_Control(dx, IDC_PSL_ANGLE_SPIN, m_spin);
    // This must follow the DDX_Control calls, which attach the edit to its window. The flag gives
    // the direction: true reads the edit into m_angle, false writes m_angle to the edit.
    m_angleEdit.SetValue(dx->m_bSaveAndValidate != FALSE, m_angle);
}

BOOL SubDlgEdgeAngle::OnInitDialog() {
    dnResLoader scope;
    // The edit gets its document, range and spin button before the base initialisation, so it is
    // already configured when the first data exchange sets its value. The angle is held in
    // radians: the upper limit is pi, which stands for 180 degrees.
    m_angleEdit.SetupWithSpin(PanelDocument(), m_angle, 0.0, 1, kMaxAngle, 1, IDS_PSL_ANGLE_RANGE, &m_spin);
    CMyDialog::OnInitDialog();
    // The filter keeps a comparator number while the combo box works with row indexes, so the
    // number is translated here and back in OnCommand. A negative row means no match and leaves
    // m_comparatorRow at its former value.
    const int row = dnpslComparatorRow(m_comparator);
    if (row >= 0)
        m_comparatorRow = row;
    UpdateData(FALSE);
    return TRUE;
}

BOOL SubDlgEdgeAngle::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PSL_ANGLE_COMPARATOR && HIWORD(wParam) == CBN_SELCHANGE) {
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PSL_ANGLE_COMPARATOR))) {
            const int comparator = dnpslComparatorOfRow(combo->GetCurSel());
            // The data exchange fills only m_comparatorRow, so this handler is what carries the
            // user's choice into m_comparator, the value that is stored and saved. A result of 0
            // or less keeps the previous comparator.
            if (comparator > 0)
                m_comparator = comparator;
        }
        return TRUE;
    }
    return CMyDialog::OnCommand(wParam, lParam);
}

void SubDlgEdgeAngle::StoreToFilter() {
    UpdateData(TRUE);
    if (dnpslEdgeAngleFilter* own = Filter()) {
        own->m_angle = m_angle;
        own->m_comparator = m_comparator;
    }
}

void SubDlgEdgeAngle::SaveSettings() {
    if (CSettingsKey* settings = dnpslSettingsKey()) {
        settings->SetDoubleValue(L"EdgeAngle", m_angle);
        settings->SetIntValue(L"AngleComparator", m_comparator);
    }
}

void SubDlgEdgeAngle::EnableControls(int enable) {
    EnableItems(this, {IDC_PSL_ANGLE_LABEL, IDC_PSL_ANGLE_COMPARATOR, IDC_PSL_ANGLE, IDC_PSL_ANGLE_SPIN},
                enable);
}

void SubDlgEdgeAngle::LoadFromFilter() {
    if (dnpslEdgeAngleFilter* own = Filter()) {
        m_angle = own->m_angle;
        m_comparator = own->m_comparator;
        UpdateData(FALSE);
    }
}

// ---- colour panels ----

dnpslColorPanel::dnpslColorPanel(dnpslFilter* filter, UINT templateId, UINT pickId, UINT sampleId,
                                 UINT labelId)
    : CMyDialog(filter, templateId), m_pickId(pickId), m_sampleId(sampleId), m_labelId(labelId) {}

dnpslColorPanel::~dnpslColorPanel() = default;

void dnpslColorPanel::DoDataExchange(CDataExchange* dx) {
    CMyDialog::DoDataExchange(dx);
    DDX_Check(dx, static_cast<int>(m_pickId), m_pick);
    // An exchange can run before OnInitDialog has subclassed the sample control, so the colour is
    // set only once the sample has a window. Nothing is read back here when saving, because
    // m_color is changed directly by the colour dialog and by SetPickedColor.
    if (!dx->m_bSaveAndValidate && m_sample.m_hWnd)
        m_sample.SetColor(static_cast<COLORREF>(m_color));
}

// Picking from the model and choosing by hand exclude each other: while the pick box is ticked,
// the browse button and the sample are disabled.
void dnpslColorPanel::UpdatePickControls() {
    EnableItems(this, {IDC_PSL_BROWSE_COLOR, m_sampleId}, m_pick == 0);
}

BOOL dnpslColorPanel::OnInitDialog() {
    CMyDialog::OnInitDialog();
    // Pick mode is not kept between sessions, so the panel opens with the box clear and with
    // browsing available.
    m_pick = 0;
    m_sample.SubclassDlgItem(m_sampleId, this);
    m_browse = std::make_unique<dnBrowseButton>();
    m_browse->SubclassDlgItem(IDC_PSL_BROWSE_COLOR, this);
    // The colour is read from the filter again, as it may have changed between the construction of
    // the panel and the creation of its window.
    m_color = FilterColor();
    m_sample.Invalidate();
    UpdateData(FALSE);
    UpdatePickControls();
    return TRUE;
}

void dnpslColorPanel::SetPickedColor(int color) {
    m_color = color;
    m_sample.SetColor(static_cast<COLORREF>(color));
    UpdateWindow();
    Invalidate();
}

void dnpslColorPanel::OnChooseColor() {
    dnResLoader scope;
    // The focus is remembered before the modal colour dialog takes it and is given back whether
    // the user confirms or cancels. Cancelling leaves m_color and the sample untouched.
    HWND focus = ::GetFocus();
    CColorDialog dialog(static_cast<COLORREF>(m_color), 0, this);
    if (dialog.DoModal() == IDOK) {
        m_color = static_cast<int>(dialog.GetColor());
        m_sample.SetColor(dialog.GetColor());
        Invalidate();
    }
    ::SetFocus(focus);
}

BOOL dnpslColorPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The notification code is not tested here, so any command from the browse button or the
    // sample opens the colour dialog. The pick box below reacts only to BN_CLICKED.
    if (id == IDC_PSL_BROWSE_COLOR || id == m_sampleId) {
        OnChooseColor();
        return TRUE;
    }
    if (id == m_pickId && HIWORD(wParam) == BN_CLICKED) {
        dnResLoader scope;
        UpdateData(TRUE);
        // m_pick is current because UpdateData(TRUE) has just read it. Ticking the box asks the
        // document for a colour from the selection, while clearing it only makes the manual
        // controls available again.
        if (m_pick && g_pPSLMainDlg && g_pPSLMainDlg->GetDocument())
            g_pPSLMainDlg->GetDocument()->PickColorFromSelection();
        UpdatePickControls();
        return TRUE;
    }
    return CMyDialog::OnCommand(wParam, lParam);
}

void dnpslColorPanel::StoreToFilter() {
    UpdateData(TRUE);
    SetFilterColor(m_color);
}

void dnpslColorPanel::EnableControls(int enable) {
    EnableItems(this, {m_labelId, m_sampleId, IDC_PSL_BROWSE_COLOR, m_pickId}, enable);
    // The line above enables every control, so with the pick box ticked the manual controls have
    // to be turned off again. Without this step, re-enabling the panel would break the rule that
    // UpdatePickControls keeps.
    if (m_pick)
        EnableItems(this, {IDC_PSL_BROWSE_COLOR, m_sampleId}, FALSE);
}

void dnpslColorPanel::LoadFromFilter() {
    m_color = FilterColor();
    UpdateData(FALSE);
}

SubDlgFaceColor::SubDlgFaceColor(dnpslFilter* filter)
    : dnpslColorPanel(filter, IDD_PSL_FACE_COLOR, IDC_PSL_FACE_PICK, IDC_PSL_FACE_SAMPLE,
                      IDC_PSL_FACE_LABEL) {
    // The colour is fetched here and not in the dnpslColorPanel constructor, because a virtual
    // call made during base construction would not reach this class's FilterColor.
    m_color = FilterColor();
}

int SubDlgFaceColor::FilterColor() const {
    auto* own = dynamic_cast<dnpslFaceColorFilter*>(m_filter);
    return own ? own->m_color : 0;
}

void SubDlgFaceColor::SetFilterColor(int color) {
    if (auto* own = dynamic_cast<dnpslFaceColorFilter*>(m_filter))
        own->m_color = color;
}

void SubDlgFaceColor::SaveSettings() {
    if (CSettingsKey* settings = dnpslSettingsKey())
        settings->SetColorValue(L"FaceColor", static_cast<COLORREF>(m_color));
}

SubDlgFeatureColor::SubDlgFeatureColor(dnpslFilter* filter)
    : dnpslColorPanel(filter, IDD_PSL_FEATURE_COLOR, IDC_PSL_FEATURE_PICK, IDC_PSL_FEATURE_SAMPLE,
                      IDC_PSL_FEATURE_LABEL) {
    m_color = FilterColor();
}

int SubDlgFeatureColor::FilterColor() const {
    auto* own = dynamic_cast<dnpslFeatureColorFilter*>(m_filter);
    return own ? own->m_color : 0;
}

void SubDlgFeatureColor::SetFilterColor(int color) {
    if (auto* own = dynamic_cast<dnpslFeatureColorFilter*>(m_filter))
        own->m_color = color;
}

void SubDlgFeatureColor::SaveSettings() {
    if (CSettingsKey* settings = dnpslSettingsKey())
        settings->SetColorValue(L"FeatureColor", static_cast<COLORREF>(m_color));
}

// ---- feature type ----

namespace {

// Each pair holds the ids of two tree items that must always carry the same tick. SyncTwinItems
// looks a pair up from either side, so the order inside a pair does not matter.
constexpr int kTwins[][2] = {{201, 806}, {220, 807}, {216, 818}};
constexpr UINT IDS_PSL_TYPES_TICKED = 2812;

// Callback of the tree; owner is the panel that registered itself in its constructor. With a null
// item the panel falls back on the tree's selected item, otherwise the given item is handled
// directly. Both ways align the twin, refresh the select all box and report the new count.
void TreeChecksChanged(void* owner, HTREEITEM item) {
    auto* panel = static_cast<SubDlgFeatureType*>(owner);
    if (!item) {
        panel->OnTreeCheckChanged();
        return;
    }
    panel->SyncTwinItems(item);
    panel->UpdateSelectAllBox();
    if (dnpslMainDlgExists())
        dnpslReportProgress(PSL_PROGRESS_TYPES_TICKED, panel->CountTickedTypes());
}

} // namespace

SubDlgFeatureType::SubDlgFeatureType(dnpslFilter* filter) : CMyDialog(filter, IDD_PSL_FEATURE_TYPE) {
    if (auto* own = dynamic_cast<dnpslFeatureTypeFilter*>(m_filter))
        m_selection = own->m_selectedTypes;
    m_tree.m_owner = this;
    m_tree.m_onChecksChanged = TreeChecksChanged;
}

// The data attached to the items is reached through the tree, so it can be freed only while the
// tree still has its window. ReleaseItems does the same on request, before the panel is destroyed.
SubDlgFeatureType::~SubDlgFeatureType() {
    if (m_tree.m_hWnd)
        m_tree.FreeItemData(m_tree.GetRootItem());
}

void SubDlgFeatureType::DoDataExchange(CDataExchange* dx) {
    CMyDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_PSL_SELECT_ALL, m_selectAll);
    DDX_Control(dx, IDC_PSL_TYPE_TREE, m_tree);
}

HTREEITEM SubDlgFeatureType::InsertTypeItem(UINT textId, int id, HTREEITEM parent, const CString& key) {
    CString caption;
    caption.LoadString(textId);
    HTREEITEM item = m_tree.InsertItem(caption.GetString(), parent ? parent : TVI_ROOT);
    if (!item)
        return nullptr;
    // The tree takes ownership of the item record, which holds the id used by FindItemById and
    // SetCheckById and the key written into the selection text. FreeItemData releases it.
    m_tree.AttachItemData(item, std::make_unique<dnCheckTreeItem>(dnCheckTreeItem{id, item, caption, key}));
    return item;
}

void SubDlgFeatureType::BuildTypeTree() {
    std::vector<std::pair<int, HTREEITEM>> made;
    // Items made so far are searched for the row's parent id, so the table must list a parent
    // before its children. A row whose parent has not been made, or could not be inserted, ends up
    // at the top level.
    for (const dnpslFeatureTypeRow& row : dnpslFeatureTypeTable()) {
        HTREEITEM parent = nullptr;
        for (const auto& [id, item] : made)
            if (id == row.parentId)
                parent = item;
        made.emplace_back(row.id, InsertTypeItem(row.textId, row.id, parent, CString(row.key)));
    }
}

void SubDlgFeatureType::CheckTreeFromSelection() {
    m_tree.CheckFromKeys(m_tree.GetRootItem(), m_selection);
}

BOOL SubDlgFeatureType::OnInitDialog() {
    dnResLoader scope;
    CMyDialog::OnInitDialog();
    // A tree control builds its check box images when TVS_CHECKBOXES is switched on for an
    // existing window. Removing the style first makes the second call a real change even if the
    // template already set it. This has to come before the items are inserted and ticked, or the
    // ticks may not show.
    m_tree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_tree.ModifyStyle(0, TVS_CHECKBOXES);
    BuildTypeTree();
    CheckTreeFromSelection();
    ShowFirstTicked();
    if (dnpslMainDlgExists())
        dnpslReportProgress(PSL_PROGRESS_TYPES_TICKED, CountTickedTypes());
    UpdateSelectAllBox();
    UpdateData(FALSE);
    return TRUE;
}

// The select all entry goes in first if its box is ticked, and the keys of the ticked items are
// then collected into the same text. CheckTreeFromSelection uses this text to restore the ticks,
// so the keys in the type table must stay stable between sessions.
CString SubDlgFeatureType::SelectionFromTree() {
    CString text = IsDlgButtonChecked(IDC_PSL_SELECT_ALL) ? CString(L"Select all") : CString();
    if (m_tree.m_hWnd && m_tree.GetRootItem())
        m_tree.KeysOfCheckedItems(m_tree.GetRootItem(), text);
    return text;
}

int SubDlgFeatureType::CountTickedTypes() {
    return m_tree.m_hWnd ? m_tree.CountAllCheckedTypes() : 0;
}

void SubDlgFeatureType::UpdateSelectAllBox() {
    bool all = true;
    // The box counts as ticked only if every one of these ten items exists and is ticked. An id
    // missing from the tree therefore keeps it clear, so this list has to change together with the
    // type table.
    for (int id : {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 701, 702}) {
        HTREEITEM found = nullptr;
        m_tree.FindItemById(m_tree.GetRootItem(), id, found);
        all = all && found && m_tree.IsChecked(found);
    }
    // The member and the box are set together, because a later UpdateData(FALSE) writes
    // m_selectAll to the box and would otherwise bring back an outdated state.
    m_selectAll = all ? 1 : 0;
    CheckDlgButton(IDC_PSL_SELECT_ALL, all ? BST_CHECKED : BST_UNCHECKED);
}

// Searches in display order: the first top-level item, the items below it, then each further
// top-level item before its own children. It scrolls to the first tick found and leaves the view
// alone if there is none.
void SubDlgFeatureType::ShowFirstTicked() {
    HTREEITEM first = m_tree.GetRootItem();
    if (!first)
        return;
    if (m_tree.IsChecked(first)) {
        m_tree.EnsureVisible(first);
        return;
    }
    HTREEITEM found = nullptr;
    m_tree.FirstCheckedItem(m_tree.GetChildItem(first), found);
    for (HTREEITEM next = m_tree.GetNextSiblingItem(first); next && !found;
         next = m_tree.GetNextSiblingItem(next)) {
        if (m_tree.IsChecked(next))
            found = next;
        else
            m_tree.FirstCheckedItem(m_tree.GetChildItem(next), found);
    }
    if (found)
        m_tree.EnsureVisible(found);
}

void SubDlgFeatureType::OnSelectAll() {
    if (!m_tree.GetRootItem())
        return;
    if (IsDlgButtonChecked(IDC_PSL_SELECT_ALL)) {
        m_tree.CheckAll(m_tree.GetRootItem(), true);
    } else {
        m_tree.CheckAll(m_tree.GetRootItem(), false);
        ShowFirstTicked();
    }
    if (dnpslMainDlgExists())
        dnpslReportProgress(PSL_PROGRESS_TYPES_TICKED, CountTickedTypes());
}

void SubDlgFeatureType::OnTreeCheckChanged() {
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item && m_tree.GetRootItem()) {
        m_lastChanged = item;
        // The item's own state is brought up to date first, since SyncTwinItems copies that state
        // to the twin. In the reverse order the twin could receive the old tick.
        m_tree.UpdateItemState(item, false);
        SyncTwinItems(item);
    }
    UpdateSelectAllBox();
    if (dnpslMainDlgExists())
        dnpslReportProgress(PSL_PROGRESS_TYPES_TICKED, CountTickedTypes());
}

void SubDlgFeatureType::SyncTwinItems(HTREEITEM item) {
    const int id = m_tree.ItemId(item);
    for (const auto& pair : kTwins) {
        // Finds the partner from either side: id 806 equals the second number of the first pair
        // and gives 201, while id 201 gives 806. An id found in no pair gives 0 and nothing is
        // changed.
        const int twin = id == pair[0] ? pair[1] : id == pair[1] ? pair[0] : 0;
        if (twin)
            m_tree.SetCheckById(m_tree.GetRootItem(), twin, m_tree.IsChecked(item));
    }
}

BOOL SubDlgFeatureType::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_PSL_SELECT_ALL && HIWORD(wParam) == BN_CLICKED) {
        OnSelectAll();
        return TRUE;
    }
    return CMyDialog::OnCommand(wParam, lParam);
}

BOOL SubDlgFeatureType::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_PSL_TYPE_TREE && header->code == 1) {
        OnTreeCheckChanged();
        return TRUE;
    }
    return CMyDialog::OnNotify(wParam, lParam, result);
}

void SubDlgFeatureType::StoreToFilter() {
    m_selection = SelectionFromTree();
    if (auto* own = dynamic_cast<dnpslFeatureTypeFilter*>(m_filter))
        own->m_selectedTypes = m_selection;
}

void SubDlgFeatureType::SaveSettings() {
    m_selection = SelectionFromTree();
    if (CSettingsKey* settings = dnpslSettingsKey())
        settings->SetStringValue(L"SelectedFeatureTypes", m_selection);
}

void SubDlgFeatureType::EnableControls(int enable) {
    EnableItems(this, {IDC_PSL_SELECT_ALL, IDC_PSL_TYPE_TREE}, enable);
}

void SubDlgFeatureType::LoadFromFilter() {
    auto* own = dynamic_cast<dnpslFeatureTypeFilter*>(m_filter);
    if (!own)
        return;
    m_selection = own->m_selectedTypes;
    UpdateData(FALSE);
    CheckTreeFromSelection();
}

void SubDlgFeatureType::ReleaseItems() {
    if (m_tree.m_hWnd)
        m_tree.FreeItemData(m_tree.GetRootItem());
}

// ---- feature name ----

SubDlgFeatureName::SubDlgFeatureName(dnpslFilter* filter) : CMyDialog(filter, IDD_PSL_FEATURE_NAME) {}

dnpslFeatureNameFilter* SubDlgFeatureName::Filter() const {
    return dynamic_cast<dnpslFeatureNameFilter*>(m_filter);
}

void SubDlgFeatureName::DoDataExchange(CDataExchange* dx) {
    CMyDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_PSL_NAME_COMBO, m_combo);
}

void SubDlgFeatureName::FitDropDownWidth() {
    FitComboDropWidth(&m_combo);
}

// Row 0 holds the name used last, because StoreToFilter puts each new name at the top, so the
// panel opens with that name selected.
BOOL SubDlgFeatureName::OnInitDialog() {
    dnResLoader scope;
    CMyDialog::OnInitDialog();
    if (dnpslFeatureNameFilter* own = Filter())
        for (int i = 0; i < dnpslFeatureNameFilter::kRecentCount; ++i)
            m_combo.InsertString(i, own->m_recentNames[i].GetString());
    m_combo.SetCurSel(0);
    FitDropDownWidth();
    return TRUE;
}

void SubDlgFeatureName::StoreToFilter() {
    UpdateData(TRUE);
    dnpslFeatureNameFilter* own = Filter();
    CString text;
    m_combo.GetWindowText(text);
    // An empty name is stored as the filter's name but does not enter the recent list, which keeps
    // its order.
    if (text.IsEmpty()) {
        if (own)
            own->m_name.Empty();
        FitDropDownWidth();
        return;
    }
    m_combo.InsertString(0, text.GetString());
    // The search starts after row 0 and comes back to it last, so a result above 0 is an older
    // copy and 0 is the new entry itself. With rows A, B, C and the text B, the list becomes B, A,
    // B, C; the copy at row 2 is deleted, leaving B, A, C. The comparison ignores case, so the
    // newest spelling replaces the older one.
    const int repeated = m_combo.FindStringExact(0, text.GetString());
    if (repeated > 0)
        m_combo.DeleteString(static_cast<UINT>(repeated));
    m_combo.SetCurSel(0);
    if (own)
        own->m_name = text;
    // A full list grows by one row when the name is new, so dropping the last, oldest row once
    // restores the limit.
    if (m_combo.GetCount() > dnpslFeatureNameFilter::kRecentCount)
        m_combo.DeleteString(static_cast<UINT>(m_combo.GetCount() - 1));
    // The filter's recent names are rewritten from the combo box in full. Slots beyond the last
    // row receive an empty string, so no outdated name stays behind.
    if (own)
        for (int i = 0; i < dnpslFeatureNameFilter::kRecentCount; ++i) {
            CString row;
            if (i < m_combo.GetCount())
                m_combo.GetLBText(i, row);
            own->m_recentNames[i] = row;
        }
    FitDropDownWidth();
}

// Saves the rows of the list and not the text being typed, which becomes a row only in
// StoreToFilter. The value names count from 1, so row 0 goes to MRUFeatureName1, and unused slots
// are written empty to overwrite earlier names.
void SubDlgFeatureName::SaveSettings() {
    UpdateData(TRUE);
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return;
    for (int i = 0; i < dnpslFeatureNameFilter::kRecentCount; ++i) {
        CString row, name;
        if (i < m_combo.GetCount())
            m_combo.GetLBText(i, row);
        name.Format(L"MRUFeatureName%d", i + 1);
        settings->SetStringValue(name.GetString(), row);
    }
}

void SubDlgFeatureName::EnableControls(int enable) {
    EnableItems(this, {IDC_PSL_NAME_LABEL, IDC_PSL_NAME_COMBO}, enable);
}

void SubDlgFeatureName::LoadFromFilter() {
    dnpslFeatureNameFilter* own = Filter();
    if (!own)
        return;
    // The list is emptied first because AddString adds to what is already there, and a second load
    // would otherwise show every name twice.
    m_combo.ResetContent();
    for (int i = 0; i < dnpslFeatureNameFilter::kRecentCount; ++i)
        m_combo.AddString(own->m_recentNames[i].GetString());
    m_combo.SetCurSel(0);
    UpdateData(FALSE);
}

// ---- surface type ----

SubDlgSurfaceType::SubDlgSurfaceType(dnpslFilter* filter) : CMyDialog(filter, IDD_PSL_SURFACE_TYPE) {
    if (auto* own = dynamic_cast<dnpslSurfaceTypeFilter*>(m_filter))
        m_text = own->m_selectedTypes;
}

void SubDlgSurfaceType::DoDataExchange(CDataExchange* dx) {
    CMyDialog::DoDataExchange(dx);
    for (int i = 0; i < kBoxCount; ++i)
        DDX_Check(dx, static_cast<int>(kPslSurfaceBoxes[i].control), m_checks[i]);
}

// Joins the numbers of the ticked boxes without a separator, and OnInitDialog restores them by
// searching for each number in the text. No number may therefore occur inside another or across
// two neighbours: rows numbered 21 and 22 would give 2122, in which a row numbered 12 would be
// found as well.
CString SubDlgSurfaceType::BuildSelectedTypes() const {
    CString text;
    for (int i = 0; i < kBoxCount; ++i)
        if (m_checks[i] == 1)
            text.AppendFormat(L"%d", kPslSurfaceBoxes[i].number);
    return text;
}

BOOL SubDlgSurfaceType::OnInitDialog() {
    CMyDialog::OnInitDialog();
    for (int i = 0; i < kBoxCount; ++i) {
        CString number;
        number.Format(L"%d", kPslSurfaceBoxes[i].number);
        // Only ticks are set here; a box whose number is not in the text keeps the value it
        // already has in m_checks.
        if (m_text.Find(number.GetString()) >= 0)
            m_checks[i] = 1;
    }
    UpdateData(FALSE);
    return TRUE;
}

void SubDlgSurfaceType::StoreToFilter() {
    UpdateData(TRUE);
    m_text = BuildSelectedTypes();
    if (auto* own = dynamic_cast<dnpslSurfaceTypeFilter*>(m_filter))
        own->m_selectedTypes = m_text;
}

// Reads the boxes and rebuilds the text itself, so unlike the edge panels it saves the current
// ticks even if StoreToFilter has not run before.
void SubDlgSurfaceType::SaveSettings() {
    UpdateData(TRUE);
    m_text = BuildSelectedTypes();
    if (CSettingsKey* settings = dnpslSettingsKey())
        settings->SetStringValue(L"SelectedSurfaceTypes", m_text);
}

void SubDlgSurfaceType::EnableControls(int enable) {
    EnableItems(this,
                {IDC_PSL_SURFACE_PLANE, IDC_PSL_SURFACE_CYLINDER, IDC_PSL_SURFACE_CONE,
                 IDC_PSL_SURFACE_SPHERE, IDC_PSL_SURFACE_TORUS, IDC_PSL_SURFACE_BSPLINE,
                 IDC_PSL_SURFACE_BLEND, IDC_PSL_SURFACE_OFFSET, IDC_PSL_SURFACE_EXTRUSION,
                 IDC_PSL_SURFACE_REVOLUTION},
                enable);
}
