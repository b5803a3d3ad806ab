/*
 * Builds the result tree of a comparison and carries out what selecting, leaving or right-clicking
 * one of its nodes does to the part windows. dngdfNodeAdder inserts each tree item together with a
 * node object and stores the node's address as the item's data, the link by which other nodes find
 * it again. Selection handlers get the comparison through an untyped context, arrange the windows
 * of both parts and the result document, then highlight faces or show volume bodies. Face nodes
 * hold just an id, which is looked up in the parts' face lists whenever it is needed.
 */
#include "tools/shapediff/dngdfResultNodes.h"

#include "framework/app/dnResLoader.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/Menu.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CFaceDetails.h"
#include "tools/shapediff/FacePairInfo.h"
#include "tools/shapediff/dngdfResultWindow.h"
#include "tools/shapediff/gdfDialogServices.h"
#include "tools/shapediff/gdfFaceColor.h"

namespace {

constexpr int kTileHorizontally = 1;
constexpr LONG kNormalWindow = 0;
constexpr LONG kMinimisedWindow = 2;
constexpr UINT kNewFaceText = 29;
constexpr UINT kChangedFaceText = 30;
constexpr UINT kFaceItemText = 273;
constexpr UINT kPairText = 77;
constexpr UINT kFaceMenu = 130;
constexpr UINT kVolumeMenu = 158;
// These two ids are compared with what TrackNodeMenu returns, so they have to match the items of
// the face menu and the volume menu.
constexpr UINT kFaceDetailsCommand = 40001;
constexpr UINT kVolumeTooltipCommand = 40003;

/// The part title without folder and extension.
CString FileTitleOf(CAddInDoc* doc) {
    if (!doc)
        return CString();
    const CString path = doc->GetPathName();
    // A document without a path still needs a name in the tree, so its title is used as it stands.
    return path.IsEmpty() ? doc->GetTitle() : dnSplitPath(path).GetFileTitle();
}

// Accepts a null document, which lets the handlers below pass on the members of the comparison
// without testing each one.
void Activate(CAddInDoc* doc) {
    if (m_pTheApp && doc)
        m_pTheApp->ActivateDoc(doc);
}

void SetPartWindowState(CAddInDoc* doc, LONG state) {
    if (!doc)
        return;
    if (CKvGraphicsView* view = doc->FindChildByHostObject())
        view->SetFrameState(state);
}

void Redraw(CAddInDoc* doc) {
    if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
        host->RedrawDocument();
}

// Insert stores the address of the derived node, and it is read back here as a dnBaseNode. That
// holds while dnBaseNode sits at the very start of each node class; a class with another base
// placed first would break it.
dnBaseNode* NodeOf(CTreeCtrl* tree, HTREEITEM item) {
    return tree && item ? reinterpret_cast<dnBaseNode*>(tree->GetItemData(item)) : nullptr;
}

/// Whether a volume result of the comparison failed (a status neither 0 nor 6).
bool VolumeResultFailed(const CDiffSet* set) {
    const auto failed = [](int status) { return status != 0 && status != 6; };
    // For a run that never started, was cancelled or found no solid, the three operation codes are
    // not consulted. For every other status one failed code is enough.
    return set->m_VolumeStatus != kDiffNotRun && set->m_VolumeStatus != kDiffCancelled &&
           set->m_VolumeStatus != kDiffNoSolid &&
           (failed(set->m_nAMinusBError) || failed(set->m_nBMinusAError) || failed(set->m_nIntersectError));
}

/// Runs the popup menu `menuId` of the tool at the cursor for `item`; the command chosen, or 0.
UINT TrackNodeMenu(UINT menuId, HTREEITEM item, CDiffSet* set) {
    const dnResLoader scope;
    CMenu menu;
    if (!menu.LoadMenu(menuId))
        return 0;
    // Selects the item under the menu first, so that the tree marks the node the command will
    // apply to.
    if (CTreeCtrl* tree = dnBaseNode::GetTreeCtrl())
        tree->SelectItem(item);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // A loaded menu resource is a bar, and only its first submenu can be tracked as a popup. The
    // submenu belongs to `menu`, which therefore has to outlive the tracking call.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return 0;
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it to the window;
    // closing the menu without a choice gives 0.
    return popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, set->m_pResultWnd);
}

} // namespace

// Packs the two pointers into the untyped slots that dngdfContextSet and dngdfContextDoc read. The
// slots carry no type, so all three functions must agree on which holds what.
dnptrWrapper dngdfMakeContext(CDiffSet* set, CAddInDoc* doc) {
    dnptrWrapper context;
    context.m_pReserved1 = set;
    context.m_pReserved2 = doc;
    return context;
}

// The cast is unchecked: the context must come from dngdfMakeContext, or hold a CDiffSet or null
// in this slot.
CDiffSet* dngdfContextSet(const dnptrWrapper& context) {
    return static_cast<CDiffSet*>(context.m_pReserved1);
}

CAddInDoc* dngdfContextDoc(const dnptrWrapper& context) {
    return static_cast<CAddInDoc*>(context.m_pReserved2);
}

// Returns 0 for a status that needs no remark; MakeTitleStr then leaves the title as it is.
UINT dngdfStatusTextId(DiffStatus status) {
    switch (status) {
    case kDiffNotRun:
        return 213;
    case kDiffCancelled:
        return 215;
    case kDiffFailed:
        return 214;
    case kDiffIdentical:
        return 2873;
    case kDiffDisjoint:
        return 2874;
    case kDiffNoSolid:
        return 2885;
    default:
        return 0;
    }
}

// ---- face nodes ----

dngdfFaceNode::dngdfFaceNode(long id, dnFacePropty_e property, HTREEITEM item)
    : dnBaseNode(item, 1), m_nFaceID(id), m_property(property) {}

// The tree pointer is reached through a static getter and so is shared by the nodes. Destroying a
// single node clears it for the others as well, and methods that use the tree have to test it for
// null.
dngdfFaceNode::~dngdfFaceNode() {
    dnBaseNode::SetTreeCtrl(nullptr);
}

// Null entries are skipped and the first face with the id is returned; null means the list does
// not have it.
dngdfKvFace* dngdfFaceNode::GetFaceFromFaceList(DNFpArray<dngdfKvFace*>& faces, long id) {
    for (int i = 0; i < faces.GetSize(); ++i)
        if (dngdfKvFace* face = *faces.ElementAt(i); face && face->m_nID == id)
            return face;
    return nullptr;
}

// Searches the unique faces of both parts before the modified faces of either, and the first match
// wins. `doc` is written only on a match, so callers set it to null beforehand.
dngdfKvFace* dngdfFaceNode::GetFaceFromID(CDiffSet* set, long id, CAddInDoc*& doc) {
    if (!set)
        return nullptr;
    CAddInDoc* a = set->m_pDocA;
    CAddInDoc* b = set->m_pDocB;
    const struct {
        CAddInDoc* part;
        bool changed;
    } searches[] = {{a, false}, {b, false}, {a, true}, {b, true}};
    for (const auto& search : searches) {
        if (!search.part)
            continue;
        DNFpArray<dngdfKvFace*>& faces =
            search.changed ? search.part->GetModifiedFaces() : search.part->GetUniqueFaces();
        if (dngdfKvFace* face = GetFaceFromFaceList(faces, id)) {
            doc = search.part;
            return face;
        }
    }
    return nullptr;
}

// `context` carries the comparison and `target` the part to be coloured. The call fails only if
// both are missing; a node whose face is not found, such as a group with id -1, still answers
// true.
bool dngdfFaceNode::Highlight(dnptrWrapper context, bool on, dnptrWrapper target) {
    CDiffSet* set = dngdfContextSet(context);
    CAddInDoc* part = dngdfContextDoc(target);
    if (!set && !part)
        return false;
    // The numbers are COLORREF values with red in the lowest byte: 0x0000FF is pure red, and
    // 0x80FFFF has full red and green with half blue, a light yellow.
    const COLORREF colour = m_property == dnFaceNew ? gdf::SettingColour(L"NewFacesColor", 0x0000FF)
                                                    : gdf::SettingColour(L"ChangedFacesColor", 0x80FFFF);
    CAddInDoc* owner = nullptr;
    dngdfKvFace* face = GetFaceFromID(set, m_nFaceID, owner);
    // A face is coloured only if it belongs to the target part. Callers therefore go over the tree
    // once per part, and each pass leaves the other part's faces alone.
    if (face && owner && owner == part) {
        ColorFace(part, face, colour, on);
        Redraw(part);
    }
    return true;
}

void dngdfFaceNode::RemoveHighlightColorForAllFaces(CDiffSet* set, dnBaseNode* node) {
    if (!set || !node)
        return;
    // One pass per part is needed, because Highlight ignores faces whose owner is not the target.
    node->HighlightTree(dngdfMakeContext(set), false, dngdfMakeContext(set, set->m_pDocA));
    node->HighlightTree(dngdfMakeContext(set), false, dngdfMakeContext(set, set->m_pDocB));
}

void dngdfFaceNode::ClearLoopSelection() {
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    if (!set)
        return;
    for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB})
        if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
            host->ClearSelection();
}

void dngdfFaceNode::OnSelected(dnptrWrapper context, CListCtrl*) {
    CDiffSet* set = dngdfContextSet(context);
    if (!set)
        return;
    // Part 2 is brought back to normal size before tiling because selecting a volume node
    // minimises it. Part 1 is activated after it and again at the end, so it finishes as the
    // active document.
    Activate(set->m_pDocB);
    SetPartWindowState(set->m_pDocB, kNormalWindow);
    Activate(set->m_pDocA);
    dnfckvFrame::TileWindows(kTileHorizontally);
    HighlightTree(context, true, dngdfMakeContext(set, set->m_pDocA));
    HighlightTree(context, true, dngdfMakeContext(set, set->m_pDocB));
    Activate(set->m_pDocA);
}

void dngdfFaceNode::SelectOuterLoops() {
    CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
    CAddInDoc* part = nullptr;
    dngdfKvFace* face = GetFaceFromID(set, m_nFaceID, part);
    // Group and pair nodes carry id -1, find no face and leave here.
    if (!face || !part || !face->m_pFace)
        return;
    // The application pointer needs no test at this point: a face can only have been found through
    // the current comparison, which is null without the application.
    CAddInDoc* remembered = m_pTheApp->GetActiveDoc();
    if (remembered != part)
        Activate(part);
    // The text doubles as a switch: a property other than new or changed gives 0, the text stays
    // empty and nothing is selected.
    const UINT textId = m_property == dnFaceNew       ? kNewFaceText
                        : m_property == dnFaceChanged ? kChangedFaceText
                                                      : 0;
    CString text;
    if (textId) {
        const dnResLoader scope;
        text = dnLoadToolText(textId);
    }
    IModelDoc2* host = part->GetModelDoc2();
    if (!text.IsEmpty() && host) {
        Redraw(part);
        kv::ComPtr<ISelectionManager> selection;
        kv::ComPtr<ISelectData> data;
        kv::ComPtr<IEntity> entity;
        // Each step needs the object obtained by the one before, and && stops at the first
        // failure, so no null interface is called. The ComPtr variables release whatever was
        // obtained on either outcome.
        if (SUCCEEDED(host->GetSelectionManager(&selection)) && selection &&
            SUCCEEDED(selection->CreateSelectData(&data)) && data &&
            SUCCEEDED(face->m_pFace->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))) &&
            entity) {
            data->put_Text(_bstr_t(text.GetString()));
            VARIANT_BOOL selected = VARIANT_FALSE;
            entity->SelectWithData(VARIANT_TRUE, data.Get(), &selected);
        }
        Redraw(part);
        if (CWnd* main = AfxGetMainWnd())
            main->RedrawWindow();
    }
    // Gives the user back the document that was active before, unless it is the part itself.
    if (remembered && remembered != part)
        Activate(remembered);
}

// Walks down to the leaves, and only leaves select a face. Called on a pair node it selects its
// two member faces; called on a member it selects that one.
void dngdfFaceNode::SelectChildrenOuterLoops() {
    CTreeCtrl* tree = GetTreeCtrl();
    HTREEITEM child = tree && m_hItem ? tree->GetChildItem(m_hItem) : nullptr;
    if (!child) {
        SelectOuterLoops();
        return;
    }
    // The cast passes over children that are not face nodes, as well as items whose data is null.
    for (; child; child = tree->GetNextSiblingItem(child))
        if (auto* node = dynamic_cast<dngdfFaceNode*>(NodeOf(tree, child)))
            node->SelectChildrenOuterLoops();
}

void dngdfUniqueFaceNode::OnSelected(dnptrWrapper context, CListCtrl* list) {
    // The base method would return quietly without a comparison, but the loop selection takes the
    // application's current one and would still run; hence the test before both.
    if (!dngdfContextSet(context))
        return;
    dngdfFaceNode::OnSelected(context, list);
    SelectChildrenOuterLoops();
}

void dngdfModifiedFaceNode::OnSelected(dnptrWrapper context, CListCtrl* list) {
    CDiffSet* set = dngdfContextSet(context);
    if (!set)
        return;
    dngdfFaceNode::OnSelected(context, list);
    SelectChildrenOuterLoops();
    dngdfKvFace* face1 = nullptr;
    dngdfKvFace* face2 = nullptr;
    GetModifiedFacePair(face1, face2, set);
    // The details list is filled only if both faces were found. Otherwise the windows and the
    // highlight have changed but the list is left as it was.
    if (!face1 || !face2 || !list)
        return;
    FacePairInfo pair(face1, face2);
    InsertDiffDetails(list, &pair.GetRows());
}

// Works from the pair node or from either of its members: a node without children steps up to its
// parent, so all three lead to the same two faces. The faces are left untouched on failure, so
// callers start them at null.
void dngdfModifiedFaceNode::GetModifiedFacePair(dngdfKvFace*& face1, dngdfKvFace*& face2, CDiffSet* set) {
    CTreeCtrl* tree = GetTreeCtrl();
    dnBaseNode* pair = this;
    if (GetChildCount() == 0 && tree && m_hItem)
        pair = NodeOf(tree, tree->GetParentItem(m_hItem));
    GetModifiedFaceFromPairNode(face1, face2, set, pair);
}

void dngdfModifiedFaceNode::GetModifiedFaceFromPairNode(dngdfKvFace*& face1, dngdfKvFace*& face2,
                                                        CDiffSet* set, dnBaseNode* pair) {
    CTreeCtrl* tree = GetTreeCtrl();
    // A valid pair node has exactly two children. This keeps out group nodes, which a lookup
    // through the parent could otherwise reach.
    if (!set || !pair || !tree || pair->GetChildCount() != 2)
        return;
    // The sibling order decides which face is which: AddFacePair inserts part 1's face first, and
    // Insert appends at the end.
    const HTREEITEM first = tree->GetChildItem(pair->m_hItem);
    const HTREEITEM second = tree->GetNextSiblingItem(first);
    CAddInDoc* owner = nullptr;
    if (auto* node = dynamic_cast<dngdfFaceNode*>(NodeOf(tree, first)))
        face1 = GetFaceFromID(set, node->GetID(), owner);
    if (auto* node = dynamic_cast<dngdfFaceNode*>(NodeOf(tree, second)))
        face2 = GetFaceFromID(set, node->GetID(), owner);
}

void dngdfModifiedFaceNode::OnRMB(dnptrWrapper context) {
    CDiffSet* set = dngdfContextSet(context);
    // The menu runs inside this condition, so it opens only with a comparison present, and any
    // choice other than the details command ends the method.
    if (!set || TrackNodeMenu(kFaceMenu, m_hItem, set) != kFaceDetailsCommand)
        return;
    CTreeCtrl* tree = GetTreeCtrl();
    const CString title = tree ? tree->GetItemText(m_hItem) : CString();
    // Reloads the common settings before the dialog is built, so that it starts from the stored
    // values.
    if (CSettingsKey* common = gdf::CommonSettings())
        common->LoadValues();
    dngdfKvFace* face1 = nullptr;
    dngdfKvFace* face2 = nullptr;
    GetModifiedFacePair(face1, face2, set);
    // Stays in scope through DoModal, because the dialog is created while that call runs.
    const dnResLoader scope;
    CFaceDetails details;
    details.m_pFace1 = face1;
    details.m_pFace2 = face2;
    details.m_titleSuffix = title;
    details.DoModal();
}

// ---- volume nodes ----

dngdfVolDiffNode::dngdfVolDiffNode(dnVolDiffNodeType_e kind, HTREEITEM item)
    : dnBaseNode(item, 0), m_kind(kind) {}

dngdfVolDiffNode::~dngdfVolDiffNode() {
    dnBaseNode::SetTreeCtrl(nullptr);
}

// Makes room for the result: part 2 is minimised and the result document, if there is one,
// restored. Both states are set before tiling, which is meant to place part 1 and the result
// together.
void dngdfVolDiffNode::OnSelected(dnptrWrapper context, CListCtrl*) {
    CDiffSet* set = dngdfContextSet(context);
    if (!set)
        return;
    Activate(set->m_pDocB);
    SetPartWindowState(set->m_pDocB, kMinimisedWindow);
    if (set->m_pResultDoc) {
        Activate(set->m_pResultDoc);
        SetPartWindowState(set->m_pResultDoc, kNormalWindow);
    }
    Activate(set->m_pDocA);
    dnfckvFrame::TileWindows(kTileHorizontally);
    HighLightVolumeSel(set, true);
    Activate(set->m_pDocA);
}

// Reverses the window changes of OnSelected, so that a face node or another tool finds both parts
// at normal size again.
void dngdfVolDiffNode::OnDeselected(dnptrWrapper context, CListCtrl*) {
    CDiffSet* set = dngdfContextSet(context);
    if (!set)
        return;
    if (set->m_pResultDoc) {
        Activate(set->m_pResultDoc);
        SetPartWindowState(set->m_pResultDoc, kMinimisedWindow);
    }
    Activate(set->m_pDocB);
    SetPartWindowState(set->m_pDocB, kNormalWindow);
    Activate(set->m_pDocA);
    dnfckvFrame::TileWindows(kTileHorizontally);
}

void dngdfVolDiffNode::HighLightVolumeSel(CDiffSet* set, bool on) {
    if (!set || !set->m_pResultDoc)
        return;
    // Per kind: part 1 minus part 2, part 2 minus part 1, intersection; true takes `on`.
    static constexpr bool kGiven[6][3] = {{},
                                          {true, true, true},
                                          {false, false, true},
                                          {true, true, false},
                                          {true, false, false},
                                          {false, true, false}};
    // The kind is used directly as the row index, so the rows of the table and the enum values
    // have to change together. This test keeps out kinds that have no row.
    if (m_kind < dnVolTitle || m_kind > dnVolBMinusA)
        return;
    const bool* given = kGiven[m_kind];
    // An entry of false takes the opposite of `on`. The row {false, false, true} with `on` true
    // hides both subtractions and shows the intersection; with `on` false it shows the
    // subtractions and hides the intersection.
    set->ShowOtherSubtraction(given[0] ? on : !on);
    set->ShowOwnSubtraction(given[1] ? on : !on);
    set->ShowIntersection(given[2] ? on : !on);
}

void dngdfVolDiffNode::OnRMB(dnptrWrapper context) {
    CDiffSet* set = dngdfContextSet(context);
    // The menu offers only an explanation of failures, so without a failed operation a right click
    // does nothing.
    if (!set || !VolumeResultFailed(set))
        return;
    if (TrackNodeMenu(kVolumeMenu, m_hItem, set) == kVolumeTooltipCommand)
        dngdfShowVolumeStatusTooltip(set);
}

// ---- the adder ----

dngdfNodeAdder::~dngdfNodeAdder() {
    // The adder owns neither the tree nor the comparison, so it only drops the pointers.
    m_pTree = nullptr;
    m_pDiffSet = nullptr;
}

// The constructor arguments come first and the item handle last, an order each node constructor
// has to follow. The item is inserted before the node exists because the node needs its handle. A
// null parent puts the item at the top level.
template <class Node, class... Args>
Node* dngdfNodeAdder::Insert(HTREEITEM parent, const CString& text, Args... args) {
    const HTREEITEM item = m_pTree->InsertItem(text, parent ? parent : TVI_ROOT, TVI_LAST);
    auto* node = new Node(args..., item);
    m_pTree->SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    return node;
}

// Adds the status remark after a space, so a comparison that was cancelled shows the title
// followed by text 215.
CString dngdfNodeAdder::MakeTitleStr(UINT textId, DiffStatus status) const {
    const dnResLoader scope;
    CString title = dnLoadToolText(textId);
    if (const UINT statusText = dngdfStatusTextId(status))
        title += L" " + dnLoadToolText(statusText);
    return title;
}

dnBaseNode* dngdfNodeAdder::AddFaceComparisonNode() {
    if (!m_pTree || !m_pDiffSet)
        return nullptr;
    // The id -1 marks a node without a face of its own; lookups with it are meant to find nothing.
    return Insert<dngdfFaceNode>(nullptr, MakeTitleStr(73, m_pDiffSet->m_FaceStatus), -1L, dnFaceGroup);
}

dnBaseNode* dngdfNodeAdder::AddUniqueFaces(dnBaseNode* parent) {
    if (!parent || !m_pTree || !m_pDiffSet)
        return nullptr;
    // Held until the method returns, since AddFaces loads its item text without a loader of its
    // own.
    const dnResLoader scope;
    dnBaseNode* group = Insert<dngdfFaceNode>(parent->m_hItem, dnLoadToolText(74), -1L, dnFaceGroup);
    for (CAddInDoc* doc : {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB})
        if (doc)
            AddFaces(doc->GetUniqueFaces(), group, doc);
    return group;
}

void dngdfNodeAdder::AddFaces(DNFpArray<dngdfKvFace*>& faces, dnBaseNode* parent, CAddInDoc* doc) {
    if (!parent)
        return;
    CString partText;
    // The count is shown even if it is 0. Format takes variable arguments, so the name has to be
    // cast to a plain string pointer.
    partText.Format(L"%s (%d)", static_cast<LPCWSTR>(FileTitleOf(doc)), static_cast<int>(faces.GetSize()));
    // The part node is a plain face node, so selecting it runs the base handler and does not
    // select the loops of its faces; the leaves below are of the class that does.
    dnBaseNode* partNode = Insert<dngdfFaceNode>(parent->m_hItem, partText, -1L, dnFaceGroup);
    const CString format = dnLoadToolText(kFaceItemText);
    for (int i = 0; i < faces.GetSize(); ++i) {
        CString text;
        const int id = (*faces.ElementAt(i))->m_nID;
        text.Format(format, id);
        Insert<dngdfUniqueFaceNode>(partNode->m_hItem, text, static_cast<long>(id), dnFaceNew);
    }
}

dnBaseNode* dngdfNodeAdder::AddModifiedFaces(dnBaseNode* parent) {
    if (!parent || !m_pTree || !m_pDiffSet || !m_pDiffSet->m_pDocA || !m_pDiffSet->m_pDocB)
        return nullptr;
    const dnResLoader scope;
    dnBaseNode* group = Insert<dngdfFaceNode>(parent->m_hItem, dnLoadToolText(75), -1L, dnFaceGroup);
    DNFpArray<dngdfKvFace*>& faces1 = m_pDiffSet->m_pDocA->GetModifiedFaces();
    DNFpArray<dngdfKvFace*>& faces2 = m_pDiffSet->m_pDocB->GetModifiedFaces();
    // Pairs faces by list position and stops at the shorter list. Numbers count from 1, as in the
    // HTML report.
    for (int i = 0; i < faces1.GetSize() && i < faces2.GetSize(); ++i)
        AddFacePair(i + 1, *faces1.ElementAt(i), *faces2.ElementAt(i), group);
    return group;
}

dnBaseNode* dngdfNodeAdder::AddFacePair(int number, dngdfKvFace* face1, dngdfKvFace* face2,
                                        dnBaseNode* parent) {
    // A pair with a missing face gets no node, but its number is used up, so later pairs keep the
    // number of their list position.
    if (!parent || !m_pTree || !face1 || !face2)
        return nullptr;
    const dnResLoader scope;
    CString pairText;
    pairText.Format(L"%s %d", static_cast<LPCWSTR>(dnLoadToolText(kPairText)), number);
    dnBaseNode* pair = Insert<dngdfModifiedFaceNode>(parent->m_hItem, pairText, -1L, dnFaceChanged);
    const CString format = dnLoadToolText(kFaceItemText);
    // Part 1 must stay first: GetModifiedFaceFromPairNode takes the first child as face 1 and the
    // second as face 2.
    const struct {
        dngdfKvFace* face;
        CAddInDoc* part;
    } members[] = {{face1, m_pDiffSet->m_pDocA}, {face2, m_pDiffSet->m_pDocB}};
    for (const auto& member : members) {
        CString text;
        text.Format(format, member.face->m_nID);
        // The part name is added because both faces stand under one pair node and their ids alone
        // would not tell which part each belongs to.
        text += L"@" + FileTitleOf(member.part);
        Insert<dngdfModifiedFaceNode>(pair->m_hItem, text, static_cast<long>(member.face->m_nID),
                                      dnFaceChanged);
    }
    return pair;
}

dnBaseNode* dngdfNodeAdder::AddVolComparisonHeaderNode() {
    if (!m_pTree || !m_pDiffSet)
        return nullptr;
    return Insert<dngdfVolDiffNode>(nullptr, MakeTitleStr(76, m_pDiffSet->m_VolumeStatus), dnVolTitle);
}

void dngdfNodeAdder::AddVolComparisonNodes(dnBaseNode* title) {
    if (!title || !m_pTree || !m_pDiffSet)
        return;
    const dnResLoader scope;
    // An operation with code 0 or 6 shows its body count, so two bodies add " (2)". With any other
    // code the failure text takes the place of the count.
    const auto resultText = [](UINT textId, int status, int count) {
        CString text = dnLoadToolText(textId);
        if (status != 0 && status != 6) {
            text += L" " + dnLoadToolText(214);
        } else {
            CString number;
            number.Format(L" (%d)", count);
            text += number;
        }
        return text;
    };
    CDiffSet* set = m_pDiffSet;
    // The bodies of B − A are kept by part 2's document, whereas the other two results lie in the
    // comparison itself. Without that document the count is 0.
    const int bMinusA = set->m_pDocB ? set->m_pDocB->GetBMinusABodies().GetCount() : 0;
    dnBaseNode* group = Insert<dngdfVolDiffNode>(title->m_hItem, dnLoadToolText(86), dnVolSubtractions);
    Insert<dngdfVolDiffNode>(
        group->m_hItem, resultText(81, set->m_nAMinusBError, set->m_AMinusBBodies.GetCount()), dnVolAMinusB);
    Insert<dngdfVolDiffNode>(group->m_hItem, resultText(82, set->m_nBMinusAError, bMinusA), dnVolBMinusA);
    // The intersection goes directly under the title, beside the group that holds the two
    // subtractions.
    Insert<dngdfVolDiffNode>(title->m_hItem,
                             resultText(84, set->m_nIntersectError, set->m_IntersectBodies.GetCount()),
                             dnVolIntersection);
}
