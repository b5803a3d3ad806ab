/*
 * Runs the result pane of a feature comparison: two trees, one for each document, above a list of
 * the value differences of the selected node. OnInitDialog binds the controls, loads the icons and
 * fills the trees from the feature lists of the diff set. Facing items are linked, which lets
 * selection and expansion pass from one tree to the other. The pane owns the node objects while
 * the tree items hold raw pointers to them. Node code finds its tree through a static pointer, so
 * handlers call SetTreeCtrl before they call a node. ClosePane writes the recorded macro, hands
 * over the keep-colours choice and lets go of the diff set.
 */
#include "tools/featurecompare/dnVoziRadoResultDlg.h"

#include "comparebase/dnOptSheet.h"
#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfSettings.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/controls/dnvoziradoListCtrl.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnScopedValue.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IFeature.h"
#include "journal/JournalManager.h"
#include "journal/dnMacrokvObject.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/ImageList.h"
#include "platform/win32/SystemInfo.h"
#include "tools/featurecompare/dnTreeNode.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfkvInterface.h"

#include <cmath>

namespace {

constexpr COLORREF kBackground = RGB(227, 230, 234);
constexpr COLORREF kUnusedColour = 0xFFFFFF;
constexpr unsigned kHelpTopic = 1005;
/// The pane's small icon in the tool's resource library.
constexpr UINT kSmallIcon = 316;
constexpr int kHtmlHelpContext = 15;
constexpr int kOptionsPageColours = 1;
constexpr int kCompareFeaturesTool = 1;
constexpr UINT kRootBothText = 1223;
constexpr UINT kRootUniqueText = 1225;
constexpr UINT kRootModifiedText = 1226;
constexpr UINT kNotComparedText = 404;
constexpr UINT kColumnTitles[3] = {405, 419, 420};
constexpr UINT kTypeIconStrips[3] = {321, 322, 327};
// The highest index in kTypeImages is 40, so the strips have to supply 41 icons; a new type icon
// means raising both.
constexpr int kTypeIconCount = 41;
constexpr UINT kStatusIconStrip = 317;
constexpr int kIconSize = 16;
/// The tree's normal image list (kTreeNormalImages).
constexpr WPARAM kTreeNormalImages = 0;

/// The feature-type icon of each dnfdfFeatType_e value (index = value), -1 for none.
constexpr int kTypeImages[] = {-1, 0,  1,  1,  2,  3,  4,  5,  5,  5,  5,  6,  6,  7,  8,  8,  7,
                               7,  9,  10, 11, 12, -1, 13, -1, 14, 15, 16, 17, 17, -1, -1, -1, -1,
                               18, 19, 20, 18, 21, 22, -1, 23, -1, 18, 24, 25, 26, 27, 28, 29, 30,
                               31, 32, 26, 32, 33, 34, 35, 36, 37, 38, 39, 34, 32, 32, 40};

/// The resize factors (left, top, right, bottom) of the pane's controls.
constexpr struct {
    int id;
    float factors[4];
} kResizeFactors[] = {
    {dnVoziRadoResultDlg::kLabel1, {0, 0, 0.5f, 0}},
    {dnVoziRadoResultDlg::kLabel2, {0.5f, 0, 1, 0}},
    {dnVoziRadoResultDlg::kTree1, {0, 0, 0.5f, 0.5f}},
    {dnVoziRadoResultDlg::kTree2, {0.5f, 0, 1, 0.5f}},
    {dnvoziradoListCtrl::kWindowId, {0, 0.5f, 1, 1}},
    {dnVoziRadoResultDlg::kKeepColours, {0, 0.5f, 0, 0.5f}},
};

/// Guards the show handler while it synchronises views, which can show the pane again.
bool g_showing = false;

// An empty result has a meaning for the callers: SetLabels falls back to the title, and
// OnInitDialog disables the keep-colours box.
CString PathText(dnfdfDoc* doc) {
    return doc->HasPathName() ? doc->GetPathText() : doc->GetPathName();
}

// Returns the first match, so of two features with the same name the one with the lower index
// wins. Null entries are skipped, and -1 means not found.
int FindByName(const dnFeatureList& list, const CString& name) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (modFeature* feature = *list.ElementAt(i); feature && feature->GetName() == name)
            return i;
    return -1;
}

// An index found in one document's list is also used on the other document's list. If that list is
// shorter, the result is null instead of a read past its end.
modFeature* At(const dnFeatureList& list, int index) {
    return index >= 0 && index < list.GetSize() ? *list.ElementAt(index) : nullptr;
}

// A null feature and a feature without a name both give an empty string.
CString HostName(IFeature* feature) {
    _bstr_t name;
    if (feature)
        feature->get_Name(name.GetAddress());
    return !name ? CString() : CString(static_cast<const wchar_t*>(name));
}

/// The sub-features of a host feature.
std::vector<kv::ComPtr<IFeature>> SubFeatures(IFeature* feature) {
    std::vector<kv::ComPtr<IFeature>> subs;
    kv::ComPtr<IFeature> sub;
    if (feature)
        feature->GetFirstSubFeature(sub.GetAddressOf());
    while (sub) {
        // The next sub-feature has to be fetched first: moving `sub` into the vector leaves it
        // empty, and there would be nothing left to ask.
        kv::ComPtr<IFeature> next;
        sub->GetNextSubFeature(next.GetAddressOf());
        subs.push_back(std::move(sub));
        sub = std::move(next);
    }
    return subs;
}

void Redraw(dnfdfDoc* doc) {
    if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
        host->RefreshGraphics();
}

} // namespace

// ---- the trees ----

BEGIN_MESSAGE_MAP(dnTreeCtrl, CTreeCtrl)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void dnTreeCtrl::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // The base class scrolls first, so MirrorScroll reads the new position. The owner is set in
    // OnInitDialog; until then scrolling is not mirrored.
    CTreeCtrl::OnHScroll(code, position, bar);
    if (m_pOwner)
        m_pOwner->MirrorScroll(m_nSide);
}

void dnTreeCtrl::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    CTreeCtrl::OnVScroll(code, position, bar);
    if (m_pOwner)
        m_pOwner->MirrorScroll(m_nSide);
}

// ---- the pane ----

BEGIN_MESSAGE_MAP(dnVoziRadoResultDlg, CResizeDialog)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_CLOSE()
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

dnVoziRadoResultDlg::dnVoziRadoResultDlg(dnfdfDiffSet* set, CWnd* parent)
    : CResizeDialog(kTemplateId, parent, 0), m_pDiffList(std::make_unique<dnvoziradoListCtrl>(1)),
      m_pDiffSet(set) {
    m_background = kBackground;
    // A brush object can hold one handle at a time, so the old one is deleted before the new one
    // is created.
    m_backgroundBrush.DeleteObject();
    m_backgroundBrush.CreateSolidBrush(kBackground);
    dnTreeNode::SetTreeCtrl(&m_Tree1);
}

dnVoziRadoResultDlg::~dnVoziRadoResultDlg() {
    // The nodes go while the tree windows still exist, because DeleteTreeNodes empties the
    // controls before it frees the nodes.
    DeleteTreeNodes(m_Tree1);
    DeleteTreeNodes(m_Tree2);
    // The diff set may already show another pane, so its pointer is cleared just when it still
    // names this one. After ClosePane m_pDiffSet is null and this step is skipped.
    if (m_pDiffSet && m_pDiffSet->GetResultDlg() == this)
        m_pDiffSet->SetResultDlg(nullptr);
    // The static tree pointer outlives the pane and would otherwise point into a destroyed member.
    if (dnTreeNode::GetTreeCtrl() == &m_Tree1 || dnTreeNode::GetTreeCtrl() == &m_Tree2)
        dnTreeNode::SetTreeCtrl(nullptr);
    // Destroyed here, while this class's PostNcDestroy still runs and frees the list; the object
    // is being deleted already.
    m_bDeleteWithWindow = false;
    if (GetSafeHwnd())
        DestroyWindow();
    // The close, compare and get-tool statements were built with a pointer to m_pMacroVar, so they
    // are released before it.
    m_pMacroClose.reset();
    m_pMacroComment.reset();
    m_pMacroCompare.reset();
    m_pMacroGetTool.reset();
    m_pMacroVar.reset();
    m_pDiffList.reset();
}

// Windows sends nothing more to the pane after this point. When the window ends by itself the
// object deletes itself here, so no member may be touched after the delete. The destructor clears
// the flag first to prevent a second delete.
void dnVoziRadoResultDlg::PostNcDestroy() {
    CResizeDialog::PostNcDestroy();
    m_pDiffList.reset();
    if (m_bDeleteWithWindow)
        delete this;
}

BOOL dnVoziRadoResultDlg::CreatePane(CWnd* parent) {
    const dnResLoader scope;
    return Create(kTemplateId, parent);
}

// Side 1 is the first document, and any other value gives the second. The result is null once
// ClosePane has dropped the diff set.
dnfdfDoc* dnVoziRadoResultDlg::DocOf(int side) const {
    if (!m_pDiffSet)
        return nullptr;
    return side == 1 ? m_pDiffSet->GetDocument1() : m_pDiffSet->GetDocument2();
}

// DDX_Control attaches a tree to its member at the first exchange and leaves it alone later, so
// UpdateData can run repeatedly.
void dnVoziRadoResultDlg::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_Control(dx, kTree1, m_Tree1);
    DDX_Control(dx, kTree2, m_Tree2);
    DDX_Check(dx, kKeepColours, m_bKeepColours);
    DDX_Text(dx, kLabel1, m_strLabel1);
    DDX_Text(dx, kLabel2, m_strLabel2);
}

// Fills the label and tooltip members; the labels reach the screen with the next
// UpdateData(FALSE). The label is short and the tip carries the path: an unsaved document titled
// Part1 with configuration Default gets the label "Part1(Default)". A side without a document
// keeps its old texts.
void dnVoziRadoResultDlg::SetLabels() {
    for (int side = 1; side <= 2; ++side) {
        dnfdfDoc* doc = DocOf(side);
        if (!doc)
            continue;
        const CString path = PathText(doc);
        const CString configuration = doc->GetActiveConfigurationName();
        CString& label = side == 1 ? m_strLabel1 : m_strLabel2;
        CString& tip = side == 1 ? m_strTip1 : m_strTip2;
        if (path.IsEmpty()) {
            label = doc->GetTitle() + L"(" + configuration + L")";
            tip = doc->GetPathName() + L" (" + configuration + L")";
        } else {
            label = dnSplitPath(path).GetFileName() + L"(" + configuration + L")";
            tip = path + L" (" + configuration + L")";
        }
    }
}

BOOL dnVoziRadoResultDlg::OnInitDialog() {
    CResizeDialog::OnInitDialog();
    const dnResLoader scope;
    // The texts must be ready here, since the tooltips below take them when they are added and the
    // exchange below puts the labels on screen.
    SetLabels();
    if (m_ToolTip.Create(this)) {
        m_ToolTip.Activate(TRUE);
        for (const auto& [id, tip] :
             {std::pair<int, const CString*>{kLabel1, &m_strTip1}, {kLabel2, &m_strTip2}})
            if (CWnd* label = GetDlgItem(id))
                m_ToolTip.AddTool(label, tip->GetString());
    }
    if (g_pFDFApp && g_pFDFApp->GetCommonSettingsKey())
        g_pFDFApp->GetCommonSettingsKey()->LoadValues();
    if (g_pFDFApp)
        SetIcon(
            static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kSmallIcon), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)),
            FALSE);
    UpdateData(FALSE); // binds the trees before they are filled
    // This needs the bound tree windows, and it must come before PopulateTrees, which uses the
    // status icon indices set here.
    CreateImageLists();
    // From here on a scroll in one tree is mirrored in the other.
    m_Tree1.m_pOwner = this;
    m_Tree1.m_nSide = 1;
    m_Tree2.m_pOwner = this;
    m_Tree2.m_nSide = 2;
    // Two pixels are added to the default row height, so 16 becomes 18; both trees get the same
    // change so that their rows stay level.
    for (CTreeCtrl* tree : {static_cast<CTreeCtrl*>(&m_Tree1), static_cast<CTreeCtrl*>(&m_Tree2)})
        tree->SetItemHeight(static_cast<SHORT>(tree->GetItemHeight() + 2));
    GetWindowRect(&m_rcInitial);
    PopulateTrees();
    // The list is not part of the dialog template. It has to exist before the loop below, because
    // kResizeFactors also names its window id.
    CreateDiffList();
    for (const auto& control : kResizeFactors)
        SetControl(control.id, control.factors);
    BuildMacroStatements();
    dnfdfDoc* doc1 = DocOf(1);
    dnfdfDoc* doc2 = DocOf(2);
    // One document with an empty path is enough to disable the keep-colours box.
    if ((doc1 && PathText(doc1).IsEmpty()) || (doc2 && PathText(doc2).IsEmpty()))
        if (CWnd* keep = GetDlgItem(kKeepColours))
            keep->EnableWindow(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

// The statements are built once and stay owned by the pane. The variable comes first because three
// of the others take a pointer to it.
void dnVoziRadoResultDlg::BuildMacroStatements() {
    m_pMacroVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtilCompFeat");
    m_pMacroGetTool =
        std::make_unique<dnMacrokvCmdGetToolInterface>(m_pMacroVar.get(), g_pUtilVar, kCompareFeaturesTool);
    m_pMacroCompare = std::make_unique<dnfdfkvCmdCompareFeatures>(m_pMacroVar.get());
    m_pMacroComment = std::make_unique<dnMacrokvCommentObject>(L"Compare Features", 0);
    m_pMacroClose = std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_pMacroVar.get(), L"Close");
    CollectMacroStatements();
}

// Puts the opening statements in the order in which the macro must run: the comment, the add-in
// call if there is one, fetching the tool, then the comparison. The close statement is left to
// ClosePane. The file receives raw pointers, so the pane's statements must outlive their stay in
// it.
void dnVoziRadoResultDlg::CollectMacroStatements() {
    if (!g_pMacroFile)
        return;
    // Emptying the list first keeps a second call, as ClosePane makes, from recording the
    // statements twice.
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(m_pMacroComment.get());
    if (g_pGetAddInCmd)
        g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_pMacroGetTool.get());
    g_pMacroFile->AddObject(m_pMacroCompare.get());
}

// If the list or one of the type strips cannot be loaded, the function returns before the trees
// receive an image list. A missing status strip alone leaves the type icons in use and the status
// indices unchanged.
void dnVoziRadoResultDlg::CreateImageLists() {
    if (!m_Images.Create(kIconSize, kIconSize, kTypeIconCount))
        return;
    bool strips = true;
    // AddBitmap stands before the &&, so the remaining strips are still loaded after one has
    // failed.
    for (UINT strip : kTypeIconStrips)
        strips = m_Images.AddBitmap(strip) == 1 && strips;
    HIMAGELIST normal = m_Images.GetList(CAlphaImageList::Normal);
    if (!strips || !normal)
        return;
    // The status icons follow the type icons: modified, unique, not compared, both.
    const int count = ImageList_GetImageCount(normal);
    // With the 41 type icons loaded, count is 41 and the status icons become 41 (modified), 42
    // (unique), 43 (not compared) and 44 (both).
    if (m_Images.AddBitmap(kStatusIconStrip) == 1) {
        m_nIconModified = count;
        m_nIconUnique = count + 1;
        m_nIconUnCmp = count + 2;
        m_nIconBoth = count + 3;
    }
    // A tree control does not own its image list, so m_Images has to live as long as both trees
    // use it.
    m_Tree1.SendMessage(TVM_SETIMAGELIST, kTreeNormalImages, reinterpret_cast<LPARAM>(normal));
    m_Tree2.SendMessage(TVM_SETIMAGELIST, kTreeNormalImages, reinterpret_cast<LPARAM>(normal));
}

// Several types share an icon: types 2 and 3 both give 1. A type outside the table gives -1, which
// InsertNode takes as "no image".
int dnVoziRadoResultDlg::FeatTypeImageIndex(int type) {
    if (type < 0 || type >= static_cast<int>(std::size(kTypeImages)))
        return -1;
    return kTypeImages[type];
}

// ---- tree building ----

HTREEITEM dnVoziRadoResultDlg::InsertNode(std::unique_ptr<dnTreeNode> node, const CString& text,
                                          HTREEITEM parent, CTreeCtrl& tree, int image) {
    // A null parent means top level. TVI_LAST keeps the items in the order of the calls, on which
    // the row-by-row match of the two trees rests.
    const HTREEITEM under = parent ? parent : TVI_ROOT;
    const HTREEITEM item = image >= 0 ? tree.InsertItem(text, image, image, under, TVI_LAST)
                                      : tree.InsertItem(text, under, TVI_LAST);
    // On failure the unique_ptr frees the node on return, and callers receive a null item.
    if (!item)
        return nullptr;
    node->m_hItem = item;
    // The item stores the raw address of the node. It stays valid when the unique_ptr is moved
    // into the container, because the node itself does not move.
    tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
    NodesOf(tree).push_back(std::move(node));
    return item;
}

dnTreeNode* dnVoziRadoResultDlg::NodeOf(CTreeCtrl& tree, HTREEITEM item) {
    return item ? reinterpret_cast<dnTreeNode*>(tree.GetItemData(item)) : nullptr;
}

// The link is stored on both sides, so it works from either tree. If one item is null, its partner
// gets a null link and is not mirrored.
void dnVoziRadoResultDlg::Link(HTREEITEM item1, HTREEITEM item2) {
    if (dnTreeNode* node = NodeOf(m_Tree1, item1))
        node->m_hLinkedItem = item2;
    if (dnTreeNode* node = NodeOf(m_Tree2, item2))
        node->m_hLinkedItem = item1;
}

// An image index of 0 counts as "no status icon" and is turned into -1. The node has no feature
// and keeps the default group state, so selecting it selects no feature.
HTREEITEM dnVoziRadoResultDlg::NewGroupNode(const CString& text, HTREEITEM parent, CTreeCtrl& tree,
                                            int image) {
    return InsertNode(std::make_unique<dnTreeNode>(nullptr, nullptr), text, parent, tree,
                      image == 0 ? -1 : image);
}

HTREEITEM dnVoziRadoResultDlg::InsertFeatureNode(std::unique_ptr<dnTreeNode> node, int state,
                                                 const CString& text, HTREEITEM parent, CTreeCtrl& tree) {
    node->m_nState = state;
    // The feature pointer is read before the node is moved, since the call below also needs it for
    // the text and the icon.
    modFeature* feature = node->m_pFeature;
    // An empty text is replaced by the feature's own name. Without a feature the text stays empty
    // and no icon is used.
    return InsertNode(std::move(node), text.IsEmpty() && feature ? feature->GetName() : text, parent, tree,
                      feature ? FeatTypeImageIndex(feature->GetFeatType()) : -1);
}

// The unique state makes Highlight use the new-feature colour.
HTREEITEM dnVoziRadoResultDlg::NewFeatNode(modFeature* feature, const CString& text, HTREEITEM parent,
                                           CTreeCtrl& tree) {
    return InsertFeatureNode(std::make_unique<dnTreeNode>(feature, nullptr), kNodeUnique, text, parent, tree);
}

// The text can differ from the feature's name: sub-features are shown without the "@parent" part
// under which they are listed.
HTREEITEM dnVoziRadoResultDlg::NewModifiedFeatNode(modFeature* feature, const CString& text, HTREEITEM parent,
                                                   CTreeCtrl& tree) {
    return InsertFeatureNode(std::make_unique<dnModifiedFeatNode>(feature, nullptr), kNodeModified, text,
                             parent, tree);
}

// The group is a dnUnCmpFeatNode so that selecting it also selects the features below it. It sits
// at top level, beside the root.
HTREEITEM dnVoziRadoResultDlg::NewUnCmpGroupNode(const CString& text, CTreeCtrl& tree, int image) {
    return InsertNode(std::make_unique<dnUnCmpFeatNode>(nullptr, nullptr), text, nullptr, tree,
                      image == 0 ? -1 : image);
}

HTREEITEM dnVoziRadoResultDlg::NewUnCmpFeatNode(modFeature* feature, const CString& text, HTREEITEM parent,
                                                CTreeCtrl& tree) {
    return InsertFeatureNode(std::make_unique<dnUnCmpFeatNode>(feature, nullptr), kNodeNotCompared, text,
                             parent, tree);
}

void dnVoziRadoResultDlg::DeleteTreeNodes(CTreeCtrl& tree) {
    // The items go first: what the tree tells while it empties may still read their nodes.
    if (tree.GetSafeHwnd())
        tree.DeleteAllItems();
    // Freeing the nodes leaves the remembered last node dangling, so that pointer is cleared for
    // the same tree below.
    NodesOf(tree).clear();
    if (&tree == &m_Tree1)
        m_pLastNode1 = nullptr;
    else
        m_pLastNode2 = nullptr;
}

// Rebuilds both trees from nothing, so it can be called again after a change of display mode. With
// either document missing, the trees stay empty.
void dnVoziRadoResultDlg::PopulateTrees() {
    DeleteTreeNodes(m_Tree1);
    DeleteTreeNodes(m_Tree2);
    dnfdfDoc* doc1 = DocOf(1);
    dnfdfDoc* doc2 = DocOf(2);
    if (!doc1 || !doc2)
        return;
    const dnResLoader scope;
    // Mode 0 counts unique features, mode 1 modified ones, and any other mode shows both counts.
    auto rootText = [this](dnfdfDoc* doc) {
        if (m_nMode == 0)
            return fdf::FormatCount(LoadResString(kRootUniqueText), doc->GetNumUniqueFeats());
        if (m_nMode == 1)
            return fdf::FormatCount(LoadResString(kRootModifiedText), doc->GetNumModifiedFeats());
        return fdf::FormatCounts(LoadResString(kRootBothText), doc->GetNumUniqueFeats(),
                                 doc->GetNumModifiedFeats());
    };
    const int image = m_nMode == 0 ? m_nIconUnique : m_nMode == 1 ? m_nIconModified : m_nIconBoth;
    const HTREEITEM root1 = NewGroupNode(rootText(doc1), nullptr, m_Tree1, image);
    const HTREEITEM root2 = NewGroupNode(rootText(doc2), nullptr, m_Tree2, image);
    Link(root1, root2);
    FillTreesInFeatureOrder(root1, root2);
    AddUnComparedGroups();
    // The roots become the remembered nodes, which OnShowWindow selects when nothing is selected
    // yet.
    m_pLastNode1 = NodeOf(m_Tree1, root1);
    m_pLastNode2 = NodeOf(m_Tree2, root2);
    // The least indent the trees take.
    m_Tree1.SetIndent(0);
    m_Tree2.SetIndent(0);
    m_Tree1.Expand(root1, TVE_EXPAND);
    m_Tree2.Expand(root2, TVE_EXPAND);
}

// Walks the features of the first document in host order. Each one is tried as modified, then as
// unique, then as an unchanged parent of modified sub-features, and it is placed at most once at
// root level. Mode 0 runs just the unique step, mode 1 skips it, and mode 2 runs all three.
void dnVoziRadoResultDlg::FillTreesInFeatureOrder(HTREEITEM root1, HTREEITEM root2) {
    dnfdfDoc* doc1 = DocOf(1);
    IModelDoc2* host = doc1 ? doc1->GetModelDoc2() : nullptr;
    kv::ComPtr<IFeature> feature;
    if (host)
        host->FirstFeature(feature.GetAddressOf());
    while (feature) {
        bool inserted = false;
        if (m_nMode != 0)
            inserted = InsertModifiedPair(feature, root1, root2);
        if (!inserted && m_nMode != 1)
            inserted = InsertUniqueOfPart1(feature, root1, root2);
        if (!inserted && m_nMode != 0)
            InsertUnchangedWithModifiedSubs(feature, root1, root2);
        // The next feature is fetched while the current one is still held, since it is the current
        // one that is asked for it.
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = std::move(next);
    }
    if (m_nMode == 1)
        return;
    // Features unique to the second document have no place in the first one's order, so they
    // follow at the end in list order. Each gets a blank row in the first tree: two such features
    // add two blanks, and both trees keep the same number of rows.
    const dnFeatureList unique2 = DocOf(2)->GetUniqueFeatures();
    for (int i = 0; i < unique2.GetSize(); ++i) {
        const HTREEITEM blank = NewGroupNode(L"", root1, m_Tree1, m_nIconUnique);
        const HTREEITEM item = NewFeatNode(At(unique2, i), L"", root2, m_Tree2);
        Link(blank, item);
    }
}

// Returns how many modified sub-features were inserted. `parents` is called just once, at the
// first match, so a caller can create its group items there and gets no empty group when nothing
// matches.
int dnVoziRadoResultDlg::InsertModifiedSubs(IFeature* feature, const CString& name,
                                            const std::function<std::pair<HTREEITEM, HTREEITEM>()>& parents) {
    const dnFeatureList modified1 = DocOf(1)->GetModifiedFeatures();
    const dnFeatureList modified2 = DocOf(2)->GetModifiedFeatures();
    std::pair<HTREEITEM, HTREEITEM> under{nullptr, nullptr};
    int inserted = 0;
    for (const kv::ComPtr<IFeature>& sub : SubFeatures(feature)) {
        const CString subName = HostName(sub);
        // Modified sub-features are listed as "sub@parent": Sketch1 below Boss1 is looked up as
        // "Sketch1@Boss1" but shown as "Sketch1".
        const int index = FindByName(modified1, subName + L"@" + name);
        if (index < 0)
            continue;
        if (inserted++ == 0)
            under = parents();
        // The two modified lists run in parallel, so one index names both partners. The two nodes
        // go into different trees, so it does not matter which argument is evaluated first.
        Link(NewModifiedFeatNode(At(modified1, index), subName, under.first, m_Tree1),
             NewModifiedFeatNode(At(modified2, index), subName, under.second, m_Tree2));
    }
    return inserted;
}

// Returning true tells the caller that the feature has its row and that the later steps must be
// skipped.
bool dnVoziRadoResultDlg::InsertModifiedPair(IFeature* feature, HTREEITEM root1, HTREEITEM root2) {
    const dnFeatureList modified1 = DocOf(1)->GetModifiedFeatures();
    const dnFeatureList modified2 = DocOf(2)->GetModifiedFeatures();
    const CString name = HostName(feature);
    const int index = FindByName(modified1, name);
    if (index < 0)
        return false;
    const HTREEITEM item1 = NewModifiedFeatNode(At(modified1, index), name, root1, m_Tree1);
    const HTREEITEM item2 = NewModifiedFeatNode(At(modified2, index), name, root2, m_Tree2);
    Link(item1, item2);
    // The parents exist already, so the callback just returns them and modified sub-features are
    // nested below the pair.
    InsertModifiedSubs(feature, name, [&] { return std::make_pair(item1, item2); });
    return true;
}

bool dnVoziRadoResultDlg::InsertUniqueOfPart1(IFeature* feature, HTREEITEM root1, HTREEITEM root2) {
    const dnFeatureList unique1 = DocOf(1)->GetUniqueFeatures();
    const CString name = HostName(feature);
    const int index = FindByName(unique1, name);
    if (index < 0)
        return false;
    // The blank group node on the other side keeps the rows level and gives the unique feature
    // something to link to.
    Link(NewFeatNode(At(unique1, index), name, root1, m_Tree1),
         NewGroupNode(L"", root2, m_Tree2, m_nIconUnique));
    return true;
}

bool dnVoziRadoResultDlg::InsertUnchangedWithModifiedSubs(IFeature* feature, HTREEITEM root1,
                                                          HTREEITEM root2) {
    const dnFeatureList same1 = DocOf(1)->GetSameFeatures();
    const dnFeatureList same2 = DocOf(2)->GetSameFeatures();
    const CString name = HostName(feature);
    const int index = FindByName(same1, name);
    if (index < 0)
        return false;
    // The unchanged feature becomes a group only when one of its sub-features is modified.
    return InsertModifiedSubs(feature, name, [&] {
               modFeature* same = At(same1, index);
               // The partner is found by the same index, not by name, so each side shows its own
               // name even where the two differ. The host name stands in when an entry is missing.
               modFeature* twin = At(same2, index);
               const HTREEITEM group1 =
                   NewGroupNode(same ? same->GetName() : name, root1, m_Tree1, m_nIconModified);
               const HTREEITEM group2 =
                   NewGroupNode(twin ? twin->GetName() : name, root2, m_Tree2, m_nIconModified);
               Link(group1, group2);
               return std::make_pair(group1, group2);
           }) > 0;
}

// Runs in every display mode. If one list has entries, both groups are created, so lists of 2 and
// 0 still give two facing, linked headings. The features below them are not paired, and therefore
// not linked to each other.
void dnVoziRadoResultDlg::AddUnComparedGroups() {
    const dnFeatureList list1 = DocOf(1)->GetNotComparedFeatures();
    const dnFeatureList list2 = DocOf(2)->GetNotComparedFeatures();
    if (list1.GetSize() + list2.GetSize() <= 0)
        return;
    const dnResLoader scope;
    const CString format = LoadResString(kNotComparedText);
    const HTREEITEM group1 =
        NewUnCmpGroupNode(fdf::FormatCount(format, list1.GetSize()), m_Tree1, m_nIconUnCmp);
    const HTREEITEM group2 =
        NewUnCmpGroupNode(fdf::FormatCount(format, list2.GetSize()), m_Tree2, m_nIconUnCmp);
    Link(group1, group2);
    for (int i = 0; i < list1.GetSize(); ++i)
        NewUnCmpFeatNode(At(list1, i), L"", group1, m_Tree1);
    for (int i = 0; i < list2.GetSize(); ++i)
        NewUnCmpFeatNode(At(list2, i), L"", group2, m_Tree2);
    m_Tree1.Expand(group1, TVE_EXPAND);
    m_Tree2.Expand(group2, TVE_EXPAND);
}

// ---- the difference list ----

void dnVoziRadoResultDlg::CreateDiffList() {
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    const int width = window.Width();
    const int height = window.Height();
    // The list takes the lower half with a small margin. For a window of 400 by 600 the area is
    // left 8, top 306, right 392, bottom 594.
    const CRect area(static_cast<int>(width * 0.02), static_cast<int>(height * 0.51),
                     static_cast<int>(width * 0.98), static_cast<int>(height * 0.99));
    // The list object is reused when the list is shown again, and it can hold one window at a
    // time, so an existing window goes first.
    if (m_pDiffList->GetSafeHwnd())
        m_pDiffList->DestroyWindow();
    m_pDiffList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDRAWFIXED |
                            LVS_SHOWSELALWAYS,
                        area, this, dnvoziradoListCtrl::kWindowId);
    m_pDiffList->SetExtendedStyle(m_pDiffList->GetExtendedStyle() | LVS_EX_FULLROWSELECT |
                                  LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
    // A control created in code does not take over the dialog's font by itself.
    m_pDiffList->SetFont(GetFont());
    InsertDiffListColumns();
}

void dnVoziRadoResultDlg::InsertDiffListColumns() {
    const dnResLoader scope;
    CHeaderCtrl* header = m_pDiffList->GetHeaderCtrl();
    // Column 0 is deleted until none is left, because the remaining columns move down after each
    // deletion.
    while (header && header->GetItemCount() > 0)
        m_pDiffList->DeleteColumn(0);
    CRect area;
    m_pDiffList->GetWindowRect(&area);
    // Each column starts at a quarter of the list's width; OnSize later sets a third.
    for (int column = 0; column < 3; ++column)
        m_pDiffList->InsertColumn(column, LoadResString(kColumnTitles[column]), LVCFMT_LEFT,
                                  area.Width() / 4);
}

// ---- selection ----

void dnVoziRadoResultDlg::ResetSelectionColours(int side) {
    dnfdfDoc* doc = DocOf(side);
    if (!doc)
        return;
    const dnFeatureList unique = doc->GetUniqueFeatures();
    for (int i = 0; i < unique.GetSize(); ++i)
        doc->ColourFeature(kUnusedColour, At(unique, i), false);
    Redraw(doc);
    if (DocOf(1)->GetNumModifiedFeats() != DocOf(2)->GetNumModifiedFeats())
        return;
    const dnFeatureList modified = doc->GetModifiedFeatures();
    for (int i = 0; i < modified.GetSize(); ++i)
        doc->ColourFeature(kUnusedColour, At(modified, i), false);
}

// Takes the colours off the previous node, empties the list, lets the new node act and then
// carries a user's selection over to the other tree. The static tree pointer is set first because
// GetNodeRelation and the nodes read it.
void dnVoziRadoResultDlg::OnTreeSelChanged(int side, NMTREEVIEWW* info) {
    CTreeCtrl& tree = TreeOf(side);
    CTreeCtrl& other = TreeOf(side == 1 ? 2 : 1);
    // A reference, so the assignment further down updates the member of the right side.
    dnTreeNode*& last = side == 1 ? m_pLastNode1 : m_pLastNode2;
    dnTreeNode::SetTreeCtrl(&tree);
    CWaitCursor wait;
    // The pane takes no input while the documents are activated and coloured. The function has no
    // early return after this, so the EnableWindow(TRUE) at the end is reached.
    EnableWindow(FALSE);
    const HTREEITEM selected = tree.GetSelectedItem();
    dnTreeNode* node = NodeOf(tree, selected);
    if (last && last->m_nKind == kFeatureNodeKind && node) {
        // For siblings (2) it is enough to take the colours off the previous node, in both
        // documents. For a move down from an ancestor (1) or to an unrelated node (3) the whole
        // side is reset. When the new node is an ancestor of the previous one (0), the colours
        // stay, since the new node is highlighted next anyway.
        switch (dnTreeNode::GetNodeRelation(node, last)) {
        case 2:
            last->HighlightTree(dnptrWrapper(m_pDiffSet), false, dnptrWrapper(m_pDiffSet, DocOf(1)));
            last->HighlightTree(dnptrWrapper(m_pDiffSet), false, dnptrWrapper(m_pDiffSet, DocOf(2)));
            break;
        case 1:
        case 3:
            ResetSelectionColours(side);
            break;
        default:
            break;
        }
        Redraw(DocOf(side));
    }
    if (m_bListShown == 1 && m_pDiffList->GetSafeHwnd())
        m_pDiffList->DeleteAllRows();
    if (node) {
        // A null list tells the node that no difference rows are wanted.
        node->OnSelected(dnptrWrapper(m_pDiffSet), m_bListShown == 1 ? m_pDiffList.get() : nullptr);
        last = node;
        // Selections made in code have a different action value. The SelectItem below therefore
        // does not come back from the other tree as a further mirror step.
        const bool byUser = info && (info->action == TVC_BYMOUSE || info->action == TVC_BYKEYBOARD);
        if (byUser && node->m_hLinkedItem) {
            // This runs the same handler for the other side before it returns. That run points the
            // static tree at the other control and refills the list, so the pointer is set back
            // afterwards.
            other.SelectItem(node->m_hLinkedItem);
            dnTreeNode::SetTreeCtrl(&tree);
            tree.SelectItem(selected);
        }
    }
    EnableWindow(TRUE);
}

// Clicking the item that is already selected raises no selection change, so this repeats the
// node's action. Clicks beside an item, on another item or on a node that is not the remembered
// one are left alone.
void dnVoziRadoResultDlg::OnTreeClick(int side) {
    CTreeCtrl& tree = TreeOf(side);
    dnTreeNode* last = side == 1 ? m_pLastNode1 : m_pLastNode2;
    // NM_CLICK brings no coordinates, so the cursor position is asked for and converted for the
    // hit test.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    tree.ScreenToClient(&cursor);
    UINT flags = 0;
    const HTREEITEM hit = tree.HitTest(cursor, &flags);
    if (!hit || !(flags & TVHT_ONITEM) || hit != tree.GetSelectedItem())
        return;
    dnTreeNode* node = NodeOf(tree, hit);
    if (!node || node != last)
        return;
    dnTreeNode::SetTreeCtrl(&tree);
    if (m_bListShown == 1 && m_pDiffList->GetSafeHwnd())
        m_pDiffList->DeleteAllRows();
    node->OnSelected(dnptrWrapper(m_pDiffSet), m_bListShown == 1 ? m_pDiffList.get() : nullptr);
}

void dnVoziRadoResultDlg::OnTreeExpanded(int side, NMTREEVIEWW* info) {
    if (!info || !info->action)
        return;
    BYTE& mirror = side == 1 ? m_bMirror1 : m_bMirror2;
    CTreeCtrl& tree = TreeOf(side);
    CTreeCtrl& other = TreeOf(side == 1 ? 2 : 1);
    dnTreeNode* node = NodeOf(tree, info->itemNew.hItem);
    if (!node || !node->m_hLinkedItem)
        return;
    // A mirrored expansion notifies the other tree, whose own mirror flag stops the echo.
    if (info->action == TVE_EXPAND && mirror == 0) {
        mirror = 1;
        other.Expand(node->m_hLinkedItem, TVE_EXPAND);
    } else if (info->action == TVE_COLLAPSE && mirror == 1) {
        mirror = 0;
        other.Expand(node->m_hLinkedItem, TVE_COLLAPSE);
    }
}

void dnVoziRadoResultDlg::MirrorScroll(int side) {
    CTreeCtrl& from = TreeOf(side);
    CTreeCtrl& to = TreeOf(side == 1 ? 2 : 1);
    if (!from.GetSafeHwnd() || !to.GetSafeHwnd())
        return;
    for (int bar : {SB_HORZ, SB_VERT}) {
        const int target = from.GetScrollPos(bar);
        const int current = to.GetScrollPos(bar);
        // Equal positions end the exchange. The scroll message below makes the other tree call
        // MirrorScroll in turn, and that call finds nothing left to move.
        if (target == current)
            continue;
        to.SetScrollPos(bar, target, TRUE);
        // SetScrollPos moves just the scroll box; it is the message that makes the tree scroll its
        // content.
        to.SendMessage(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, target));
    }
    to.Invalidate();
    to.UpdateWindow();
}

// Repeats the action of the selected node in both trees, the second tree last. When both have a
// selection, the list ends up with the rows of the second tree's node, and the static pointer
// stays on that tree.
void dnVoziRadoResultDlg::ReselectNodes() {
    for (int side = 1; side <= 2; ++side) {
        CTreeCtrl& tree = TreeOf(side);
        dnTreeNode* node = tree.GetSafeHwnd() ? NodeOf(tree, tree.GetSelectedItem()) : nullptr;
        if (!node)
            continue;
        dnTreeNode::SetTreeCtrl(&tree);
        if (m_bListShown == 1 && m_pDiffList->GetSafeHwnd())
            m_pDiffList->DeleteAllRows();
        node->OnSelected(dnptrWrapper(m_pDiffSet), m_bListShown == 1 ? m_pDiffList.get() : nullptr);
    }
}

BOOL dnVoziRadoResultDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Side 0 stands for any other control, whose notifications go on to the base class.
    const int side = header && header->idFrom == kTree1 ? 1 : header && header->idFrom == kTree2 ? 2 : 0;
    if (side) {
        auto* info = reinterpret_cast<NMTREEVIEWW*>(lParam);
        if (header->code == TVN_SELCHANGED) {
            OnTreeSelChanged(side, info);
            *result = 0;
            return TRUE;
        }
        if (header->code == static_cast<UINT>(NM_CLICK)) {
            // A click notification carries just the plain header, so the tree view structure is
            // not passed on here.
            OnTreeClick(side);
            *result = 0;
            return TRUE;
        }
        if (header->code == TVN_ITEMEXPANDED) {
            OnTreeExpanded(side, info);
            *result = 0;
            return TRUE;
        }
    }
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

// ---- showing, sizing, commands ----

void dnVoziRadoResultDlg::OnShowWindow(BOOL show, UINT status) {
    CResizeDialog::OnShowWindow(show, status);
    // A non-zero status means that the change comes from the parent window, not from a ShowWindow
    // call on the pane; such changes are ignored.
    if (status != 0 || !m_pDiffSet)
        return;
    dnfdfDoc* doc1 = DocOf(1);
    dnfdfDoc* doc2 = DocOf(2);
    if (!show) {
        // Hiding takes the highlighting off both remembered nodes in both documents. The tree
        // pointer is switched for each node, because the two nodes live in different trees.
        if (m_pLastNode1 && m_pLastNode2 && doc1 && doc2) {
            for (dnTreeNode* node : {m_pLastNode1, m_pLastNode2}) {
                dnTreeNode::SetTreeCtrl(node == m_pLastNode1 ? &m_Tree1 : &m_Tree2);
                node->HighlightTree(dnptrWrapper(m_pDiffSet), false, dnptrWrapper(m_pDiffSet, doc1));
                node->HighlightTree(dnptrWrapper(m_pDiffSet), false, dnptrWrapper(m_pDiffSet, doc2));
            }
            Redraw(doc1);
            Redraw(doc2);
        }
        m_pDiffSet->SetDoViewSynch(false);
        return;
    }
    if (g_showing)
        return;
    {
        const dnScopedValue<bool> showing(g_showing, true);
        if (doc1 && doc2) {
            for (dnfdfDoc* doc : {doc1, doc2})
                if (IModelDoc2* host = doc->GetModelDoc2())
                    host->NotifyDocument();
            if (CKvGraphicsView* view = doc1->FindChildByHostObject()) {
                // Synchronising is switched on before the first alignment of the views, and hiding
                // the pane switches it off again.
                m_pDiffSet->SetDoViewSynch(true);
                m_pDiffSet->SyncroniseViews(view);
            }
            doc1->FindChildAndCheck();
            doc2->FindChildAndCheck();
        }
        if (g_pFDFApp)
            g_pFDFApp->MinOtherThanDiffWindows();
    }
    // With a selection present, its nodes act again and restore the colours that hiding removed.
    // Without one, the remembered nodes are selected, which after PopulateTrees are the roots.
    // Both trees are handled explicitly, since a selection made in code is not mirrored.
    if (m_Tree1.GetSelectedItem() || m_Tree2.GetSelectedItem()) {
        ReselectNodes();
    } else {
        if (m_pLastNode1)
            m_Tree1.SelectItem(m_pLastNode1->m_hItem);
        if (m_pLastNode2)
            m_Tree2.SelectItem(m_pLastNode2->m_hItem);
    }
}

void dnVoziRadoResultDlg::OnSize(UINT type, int cx, int cy) {
    CResizeDialog::OnSize(type, cx, cy);
    CWnd* close = GetDlgItem(kCloseButton);
    // Size messages can arrive before the list has a window, and after it has been destroyed.
    if (!close || !close->IsWindowVisible() || !m_pDiffList || !m_pDiffList->GetSafeHwnd())
        return;
    CRect client, button, list;
    GetClientRect(&client);
    close->GetWindowRect(&button);
    ScreenToClient(&button);
    const int width = button.Width(), height = button.Height();
    // The button is centred 8 pixels above the bottom edge, and the list ends 8 pixels above the
    // button. In a client area of 400 by 600 with a button of 80 by 24, the button spans 160 to
    // 240 and 568 to 592, and the list ends at 560.
    button.left = (client.Width() - width) / 2;
    button.right = button.left + width;
    button.bottom = client.bottom - 8;
    button.top = button.bottom - height;
    close->MoveWindow(&button);
    m_pDiffList->GetWindowRect(&list);
    ScreenToClient(&list);
    list.bottom = client.bottom - height - 16;
    m_pDiffList->MoveWindow(&list);
    CRect listClient;
    m_pDiffList->GetClientRect(&listClient);
    for (int column = 0; column < 3; ++column)
        m_pDiffList->SetColumnWidth(column, listClient.Width() / 3);
    Invalidate();
}

BOOL dnVoziRadoResultDlg::PreTranslateMessage(MSG* message) {
    // The tooltip control sees mouse messages just when they are relayed to it.
    if (m_hWnd && m_ToolTip.GetSafeHwnd())
        m_ToolTip.RelayEvent(message);
    return CResizeDialog::PreTranslateMessage(message);
}

BOOL dnVoziRadoResultDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    switch (id) {
    case kShowUnique:
    case kShowModified:
        OnDisplayCommand(id);
        return TRUE;
    case kListButton:
        OnListCommand();
        return TRUE;
    case kOptionsButton:
        OnOptionsCommand();
        return TRUE;
    case kReportButton:
        OnReportCommand();
        return TRUE;
    case kHelpButton:
        OnHelp();
        return TRUE;
    case kCloseButton:
        ClosePane();
        return TRUE;
    // Swallowed here, so the base class does not act on this command.
    case kCmdNothing:
        return TRUE;
    // Unlike the close button, this command also goes on to the base class after the pane's own
    // closing work.
    case kCmdClose:
        ClosePane();
        return CResizeDialog::OnCommand(wParam, lParam);
    default:
        return CResizeDialog::OnCommand(wParam, lParam);
    }
}

// Both flags set give mode 2, unique alone 0 and modified alone 1. With neither set, the flag that
// belongs to the command is set again, so the trees always show something: kShowModified with both
// clear ends in mode 1.
void dnVoziRadoResultDlg::OnDisplayCommand(UINT id) {
    UpdateData(TRUE);
    if (m_bShowUnique && m_bShowModified) {
        m_nMode = 2;
    } else if (m_bShowUnique) {
        m_nMode = 0;
    } else if (m_bShowModified) {
        m_nMode = 1;
    } else if (id == kShowModified) {
        m_bShowModified = 1;
        m_nMode = 1;
    } else {
        m_bShowUnique = 1;
        m_nMode = 0;
    }
    // All nodes are rebuilt here, so node pointers taken earlier are no longer valid.
    PopulateTrees();
    UpdateData(FALSE);
}

void dnVoziRadoResultDlg::OnListCommand() {
    UpdateData(TRUE);
    if (m_bListShown == 1) {
        CreateDiffList();
        // The new list starts empty and is filled from the node selected in the first tree;
        // without a selection it stays empty.
        dnTreeNode::SetTreeCtrl(&m_Tree1);
        if (dnTreeNode* node = NodeOf(m_Tree1, m_Tree1.GetSelectedItem()))
            node->OnSelected(dnptrWrapper(m_pDiffSet), m_pDiffList.get());
        return;
    }
    // Just the window goes. The list object stays, and the other handlers ask it for its window
    // before they use it.
    if (m_pDiffList->GetSafeHwnd())
        m_pDiffList->DestroyWindow();
    SetActiveWindow();
}

void dnVoziRadoResultDlg::OnOptionsCommand() {
    CWnd* focus = GetFocus();
    {
        const dnResLoader scope;
        dnOptSheet sheet(nullptr, false);
        sheet.m_psh.nStartPage = kOptionsPageColours;
        sheet.DoModal();
    }
    // The earlier focus window may have been destroyed while the sheet was open, so its handle is
    // checked first.
    if (focus && ::IsWindow(focus->GetSafeHwnd()))
        focus->SetFocus();
}

void dnVoziRadoResultDlg::OnReportCommand() {
    // Hiding the pane runs OnShowWindow, which removes the highlighting and stops the view
    // synchronising while the report is made. Showing it again brings both back.
    ShowWindow(SW_HIDE);
    OutputReport(false, CString(), CString(), 0, 0);
    ShowWindow(SW_SHOWNORMAL);
}

// Returns 1 on every path, also without a diff set, so the result does not tell whether a report
// was written.
int dnVoziRadoResultDlg::OutputReport(bool silent, const CString& name, const CString& packageBase,
                                      int binder, int open) {
    if (!m_pDiffSet)
        return 1;
    m_pDiffSet->OutputHTMLReport(silent, name, packageBase, binder, open);
    // A report that was not written (cancelled, refused) leaves the recorded statement as it was.
    const CString folder = RepGetReportFolder();
    if (m_pMacroCompare && !folder.IsEmpty()) {
        // The folder and the attach flag go into the compare statement, which reaches the macro
        // file when ClosePane writes it.
        m_pMacroCompare->SetReportPath(folder);
        m_pMacroCompare->SetAttach(m_pDiffSet->GetAddToDesignBinderFlag() != 0);
    }
    RepEnd();
    return 1;
}

void dnVoziRadoResultDlg::OnClose() {
    // The base handler is not called, so closing by the window frame takes the same path as the
    // close button.
    ClosePane();
}

void dnVoziRadoResultDlg::ClosePane() {
    // Both pointers are fetched at the start because they are needed again after the diff set has
    // been deleted.
    dnkvAdminInterface* admin = g_pFDFApp ? g_pFDFApp->GetAdminInterface() : nullptr;
    IKelvane* host = g_pFDFApp ? g_pFDFApp->GetHostApp() : nullptr;
    if (g_pMacroFile) {
        // The module's statement list is shared: inside Compare Documents the other comparisons
        // and Compare Documents itself fill it after this pane did. The run's statements are
        // collected again, so what is written is this comparison's call whatever came between.
        CollectMacroStatements();
        // With these two, the list holds the opening statements, the close call and then the same
        // comment object a second time as the end mark.
        g_pMacroFile->AddObject(m_pMacroClose.get());
        g_pMacroFile->AddObject(m_pMacroComment.get());
        // Skipping is lifted just around the write and set again after it; the final lift follows
        // once the diff set is gone.
        if (admin && host)
            admin->UnSkipPlayBack(kFdfToolId, host);
        g_pMacroFile->Write();
        // Recorded once; the list no longer refers to this pane's statements.
        g_pMacroFile->RemoveAll();
        if (admin && host)
            admin->SkipPlayBack(kFdfToolId, host);
    }
    // Reads the keep-colours box, whose value is handed to the diff set below. That needs the
    // window to exist still.
    if (GetSafeHwnd())
        UpdateData(TRUE);
    if (m_pDiffList && m_pDiffList->GetSafeHwnd()) {
        m_pDiffList->DeleteAllRows();
        m_pDiffList->DestroyWindow();
    }
    if (m_pDiffSet) {
        m_pDiffSet->SetSaveFeatureColors(m_bKeepColours);
        // Closed, the pane no longer shows the comparison, whichever of the two goes first.
        if (m_pDiffSet->GetResultDlg() == this)
            m_pDiffSet->SetResultDlg(nullptr);
    }
    // The pointer is cleared before the set is deleted, so DocOf and the destructor no longer
    // reach it. The keep-colours choice had to be passed on before this.
    m_pDiffSet = nullptr;
    if (g_pFDFApp)
        g_pFDFApp->DeleteDiffSet();
    if (admin && host)
        admin->UnSkipPlayBack(kFdfToolId, host);
    // The parent is told last. SendMessage returns after the parent has handled the command, and
    // no member of the pane is used after it.
    if (g_pFDFApp && g_pFDFApp->GetCtrlWnd())
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_COMMAND, kFdfCmdEndRun);
}

void dnVoziRadoResultDlg::OnHelp() {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(kHelpTopic, ResourceFilePath(kFdfIdsHelpFile), kHtmlHelpContext);
}

// F1 opens the same topic as the help button, and TRUE reports the request as handled.
BOOL dnVoziRadoResultDlg::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}
