/*
 * Gives the nodes of the result trees their behaviour: finding the compared document that holds a
 * feature, selecting and colouring it there, and listing its differences. OnSelected is the entry
 * point. It activates and tiles the documents, selects the feature through SelectWithCallout and
 * then runs HighlightTree once for each document. The two derived classes wrap that handling: the
 * modified node adds its list rows afterwards, the not-compared node selects its leaves
 * beforehand. Walks over the tree use the static control from GetTreeCtrl, so the caller has to
 * set it to the tree that owns the node first.
 */
#include "tools/featurecompare/dnTreeNode.h"

#include "comparebase/dnfdfSettings.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/docs/CKvGraphicsView.h"
#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/api/ISelectionManager.h"
#include "platform/mfc/window/CListCtrl.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfKvDoc.h"

namespace {

constexpr COLORREF kUnusedColour = 0xFFFFFF;
constexpr int kTileHorizontally = 1;

dnfdfDoc* Document1(dnfdfDiffSet* set) {
    return set ? set->GetDocument1() : nullptr;
}
dnfdfDoc* Document2(dnfdfDiffSet* set) {
    return set ? set->GetDocument2() : nullptr;
}

void Activate(dnfdfDoc* doc) {
    if (g_pFDFApp && doc)
        g_pFDFApp->ActivateDoc(doc);
}

void RefreshGraphics(CKvModelDoc* doc) {
    if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
        host->RefreshGraphics();
}

// The result stays 0 when the application object or its settings key is missing, and Highlight
// takes 0 as "do not colour".
COLORREF SettingColour(const wchar_t* name) {
    COLORREF colour = 0;
    if (g_pFDFApp && g_pFDFApp->GetSettingsKey())
        g_pFDFApp->GetSettingsKey()->GetColorValue(name, colour);
    return colour;
}

// Features are matched by pointer, not by name, so two features with equal names in the two
// documents stay distinct.
bool ListHas(const dnFeatureList& list, const modFeature* feature) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (*list.ElementAt(i) == feature)
            return true;
    return false;
}

// The final false is the flag that Highlight passes as `on`, so this takes the colouring off.
void RestoreAll(dnfdfDoc* doc, const dnFeatureList& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        doc->ColourFeature(kUnusedColour, *list.ElementAt(i), false);
}

void ClearHostSelection(dnfdfDoc* doc) {
    if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
        host->ClearSelection();
}

} // namespace

// A null document, a document without a view and a view without a host object each end the chain
// quietly.
void dnfdfZeroCallOnView(CKvModelDoc* doc) {
    CKvGraphicsView* view = doc ? doc->FindChildByHostObject() : nullptr;
    if (IModelView* host = view ? view->GetModelView() : nullptr)
        host->ZeroCall(0);
}

// ---- feature nodes ----

dnTreeNode::dnTreeNode(modFeature* feature, HTREEITEM item)
    : dnBaseNode(item, kFeatureNodeKind), m_pFeature(feature) {}

dnTreeNode::~dnTreeNode() {
    // The feature is not owned by the node, so the pointer is dropped without a delete.
    m_pFeature = nullptr;
    m_hLinkedItem = nullptr;
}

// Both documents must exist, even when the feature belongs to the first. The result is null when
// neither feature list holds the pointer, and callers test for that.
dnfdfDoc* dnTreeNode::GetDoc(modFeature* feature, dnfdfDiffSet* set) {
    dnfdfDoc* doc1 = Document1(set);
    dnfdfDoc* doc2 = Document2(set);
    if (!doc1 || !doc2)
        return nullptr;
    if (ListHas(doc1->GetAllFeatures(), feature))
        return doc1;
    if (ListHas(doc2->GetAllFeatures(), feature))
        return doc2;
    return nullptr;
}

// Hidden kinds are skipped, but `i` still counts them: with rows 0 and 2 visible and row 1 hidden,
// the insert calls receive 0 and 2.
void dnTreeNode::InsertDiffDetails(CListCtrl* list, const DNFpArray<dnCompareInfo*>* rows) {
    if (!list || !rows)
        return;
    for (int i = 0; i < rows->GetSize(); ++i) {
        const dnCompareInfo* row = *rows->ElementAt(i);
        if (!row || row->kind == kValueHiddenA || row->kind == kValueHiddenB || row->kind == kValueHiddenC)
            continue;
        if (row->kind == kValueColour) {
            auto* colours = new dnVoziRadoListCtrlColorData;
            fdf::RecordColours(row, colours->m_colour1, colours->m_colour2);
            InsertColorItem(list, row->name, colours, row->group, i);
            continue;
        }
        // ValueTexts fills the two middle cells, the values of the first and second document; name
        // and group frame them.
        CString texts[4] = {row->name, CString(), CString(), row->group};
        ValueTexts(row, texts[1], texts[2], false);
        InsertTextRow(list, texts, i);
    }
}

bool dnTreeNode::Select(dnptrWrapper context, bool append) {
    if (!m_pFeature)
        return true;
    if (dnfdfDoc* doc = GetDoc(m_pFeature, context.m_pDiffSet))
        doc->SelectFeature(m_pFeature, append ? 1 : 0);
    return true;
}

// OnSelected calls for both documents in turn. Comparing the feature's document with the target
// lets a feature react just to the pass made for its own document.
bool dnTreeNode::Highlight(dnptrWrapper context, bool on, dnptrWrapper target) {
    dnfdfDoc* doc = GetDoc(m_pFeature, context.m_pDiffSet);
    if (!doc || doc != target.m_pDoc || !m_pFeature)
        return true;
    const COLORREF colour = m_nState == kNodeModified ? SettingColour(L"ChangedFeatureColor")
                            : m_nState == kNodeUnique ? SettingColour(L"NewFeatureColor")
                                                      : 0;
    // A colour of 0 switches the highlighting of its state off, its removal included.
    if (colour != 0)
        doc->ColourFeature(colour, m_pFeature, on);
    return true;
}

// Recursion ends at the leaves, and inner nodes are not selected themselves. Each leaf is added
// with append set, so the selections accumulate.
bool dnTreeNode::SelectTree(dnptrWrapper context) {
    CTreeCtrl* tree = dnBaseNode::GetTreeCtrl();
    HTREEITEM child = tree && m_hItem ? tree->GetChildItem(m_hItem) : nullptr;
    if (!child) {
        Select(context, true);
        return true;
    }
    while (child) {
        // The sibling is read before the child's node runs, so the walk does not depend on the
        // child item afterwards.
        const HTREEITEM next = tree->GetNextSiblingItem(child);
        if (auto* node = reinterpret_cast<dnTreeNode*>(tree->GetItemData(child)))
            node->SelectTree(context);
        child = next;
    }
    return true;
}

// Ancestors count at any depth, so a grandparent also gives 1 or 0. Two top-level items are
// siblings and give 2. The same node passed twice matches none of the tests and gives 3. Both
// items must belong to the current tree control.
int dnTreeNode::GetNodeRelation(dnTreeNode* newNode, dnTreeNode* previousNode) {
    CTreeCtrl* tree = dnBaseNode::GetTreeCtrl();
    if (!newNode || !previousNode || !tree)
        return 3;
    auto isAncestor = [tree](HTREEITEM ancestor, HTREEITEM item) {
        for (HTREEITEM parent = item ? tree->GetParentItem(item) : nullptr; parent;
             parent = tree->GetParentItem(parent))
            if (parent == ancestor)
                return true;
        return false;
    };
    if (isAncestor(previousNode->m_hItem, newNode->m_hItem))
        return 1;
    if (isAncestor(newNode->m_hItem, previousNode->m_hItem))
        return 0;
    for (HTREEITEM item = tree->GetNextSiblingItem(newNode->m_hItem); item;
         item = tree->GetNextSiblingItem(item))
        if (item == previousNode->m_hItem)
            return 2;
    for (HTREEITEM item = tree->GetPrevSiblingItem(newNode->m_hItem); item;
         item = tree->GetPrevSiblingItem(item))
        if (item == previousNode->m_hItem)
            return 2;
    return 3;
}

void dnTreeNode::RemoveHighlightColorForAllFeat(dnfdfDiffSet* set) {
    dnfdfDoc* doc1 = Document1(set);
    dnfdfDoc* doc2 = Document2(set);
    if (!doc1 || !doc2)
        return;
    RestoreAll(doc1, doc1->GetUniqueFeatures());
    RestoreAll(doc2, doc2->GetUniqueFeatures());
    ClearHostSelection(doc1);
    ClearHostSelection(doc2);
    const dnFeatureList modified1 = doc1->GetModifiedFeatures();
    const dnFeatureList modified2 = doc2->GetModifiedFeatures();
    // Modified features are handled as pairs by index, which needs lists of equal length;
    // otherwise their colours are left as they are.
    if (modified1.GetSize() != modified2.GetSize())
        return;
    for (int k = 0; k < modified1.GetSize(); ++k) {
        doc1->ColourFeature(kUnusedColour, *modified1.ElementAt(k), false);
        doc2->ColourFeature(kUnusedColour, *modified2.ElementAt(k), false);
    }
}

void dnTreeNode::ClearSelection() {
    dnfdfDiffSet* set = g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr;
    if (!set)
        return;
    ClearHostSelection(set->GetDocument1());
    ClearHostSelection(set->GetDocument2());
}

// The document is activated for the selection, and the one that was active before is put back at
// the end. Nothing happens for a document that is not a dnfdfKvDoc or has no selection data.
void dnTreeNode::SelectWithCallout(modFeature* feature, dnfdfDiffSet* set) {
    dnfdfDoc* doc = feature ? GetDoc(feature, set) : nullptr;
    auto* kvDoc = dynamic_cast<dnfdfKvDoc*>(doc);
    ISelectData* data = kvDoc ? kvDoc->GetSelectData() : nullptr;
    if (!data || !feature->hostFeature || !g_pFDFApp)
        return;
    CKvModelDoc* remembered = g_pFDFApp->GetActiveDoc();
    Activate(doc);
    RefreshGraphics(doc);
    kv::ComPtr<IEntity> entity;
    if (SUCCEEDED(feature->hostFeature->QueryInterface(IID_IEntity,
                                                       reinterpret_cast<void**>(entity.GetAddressOf()))) &&
        entity) {
        VARIANT_BOOL selected = 0;
        entity->SelectWithData(VARIANT_TRUE, data, &selected);
    }
    RefreshGraphics(doc);
    if (remembered && remembered != doc)
        g_pFDFApp->ActivateDoc(remembered);
}

// The second document is activated first and the first one last, so the first is active when the
// windows are tiled. It is activated again at the end because the steps between can change the
// active document.
void dnTreeNode::OnSelected(dnptrWrapper context, CListCtrl*) {
    dnfdfDiffSet* set = context.m_pDiffSet;
    dnfdfDoc* doc1 = Document1(set);
    dnfdfDoc* doc2 = Document2(set);
    Activate(doc2);
    dnfdfZeroCallOnView(doc2);
    Activate(doc1);
    dnfckvFrame::TileWindows(kTileHorizontally);
    // Group nodes carry no feature and have none of these three states, so they go straight to the
    // highlighting.
    if (m_nState == kNodeModified || m_nState == kNodeUnique || m_nState == kNodeNotCompared)
        SelectWithCallout(m_pFeature, set);
    HighlightTree(context, true, dnptrWrapper(set, doc1));
    HighlightTree(context, true, dnptrWrapper(set, doc2));
    Activate(doc1);
}

void dnModifiedFeatNode::OnSelected(dnptrWrapper context, CListCtrl* list) {
    dnfdfDiffSet* set = context.m_pDiffSet;
    dnTreeNode::OnSelected(dnptrWrapper(set), list);
    if (!list || !set)
        return;
    modFeature* feature = m_pFeature;
    CTreeCtrl* tree = GetTreeCtrl();
    // A node without a feature of its own borrows the one of its first child, so that a collector
    // can still be looked up.
    if (!feature && tree && m_hItem)
        if (HTREEITEM child = tree->GetChildItem(m_hItem))
            if (auto* node = reinterpret_cast<dnTreeNode*>(tree->GetItemData(child)))
                feature = node->m_pFeature;
    dnDiffCollector* collector = feature ? set->GetDiffCollector(feature) : nullptr;
    if (!collector) {
        InsertDiffDetails(list, nullptr);
        return;
    }
    InsertDiffDetails(list, collector->GetRows());
    // With exactly two children, both features of the pair are selected in turn, the first
    // document's before the second's. The document active beforehand is restored unless it was the
    // last one handled.
    if (GetChildCount() != 2 || !g_pFDFApp)
        return;
    CKvModelDoc* remembered = g_pFDFApp->GetActiveDoc();
    dnfdfDoc* last = nullptr;
    for (modFeature* pairFeature : {collector->GetFeature1(), collector->GetFeature2()}) {
        if (!pairFeature)
            continue;
        SelectWithCallout(pairFeature, set);
        last = GetDoc(pairFeature, set);
    }
    if (remembered && remembered != last)
        g_pFDFApp->ActivateDoc(remembered);
}

void dnUnCmpFeatNode::OnSelected(dnptrWrapper context, CListCtrl* list) {
    const dnptrWrapper only(context.m_pDiffSet);
    // On the group node this selects every leaf feature below it; on a leaf it selects that
    // feature. The base handling then follows with the same reduced context, which carries just
    // the diff set.
    SelectTree(only);
    dnTreeNode::OnSelected(only, list);
}
