// The nodes of the Compare Features result trees: each selects, colours and lists the
// differences of its feature; the base class is shared with Compare Geometry's nodes.
#pragma once

#include "comparebase/dnBaseNode.h"
#include "framework/controls/dnvoziradoListCtrl.h"
#include "platform/base/Export.h"

class CKvModelDoc;
class CListCtrl;
class dnfdfDiffSet;
class dnfdfDoc;
class modFeature;

/// The node kind every feature node has.
inline constexpr int kFeatureNodeKind = 2;

class KV_EXPORT_CLASS dnTreeNode : public dnBaseNode {
public:
    dnTreeNode(modFeature* feature, HTREEITEM item);
    dnTreeNode(const dnTreeNode&) = default;
    dnTreeNode& operator=(const dnTreeNode&) = default;
    ~dnTreeNode() override;

    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
    void InsertDiffDetails(CListCtrl* list, const DNFpArray<dnCompareInfo*>* rows) override;
    bool Highlight(dnptrWrapper context, bool on, dnptrWrapper target) override;
    bool Select(dnptrWrapper context, bool append) override;

    static dnfdfDoc* GetDoc(modFeature* feature, dnfdfDiffSet* set);
    /// Select at every node below this one, or on this node when it is a leaf (append).
    bool SelectTree(dnptrWrapper context);
    /// 1 the previous node is an ancestor of the new one, 0 the reverse, 2 siblings, 3 otherwise.
    static int GetNodeRelation(dnTreeNode* newNode, dnTreeNode* previousNode);
    static void RemoveHighlightColorForAllFeat(dnfdfDiffSet* set);
    static void ClearSelection();

    modFeature* m_pFeature = nullptr;
    int m_nState = kNodeGroup;
    HTREEITEM m_hLinkedItem = nullptr;

protected:
    /// Selects `feature` in its document with the document's selection-data object.
    static void SelectWithCallout(modFeature* feature, dnfdfDiffSet* set);
};

class KV_EXPORT_CLASS dnModifiedFeatNode : public dnTreeNode {
public:
    using dnTreeNode::dnTreeNode;
    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
};

class KV_EXPORT_CLASS dnUnCmpFeatNode : public dnTreeNode {
public:
    using dnTreeNode::dnTreeNode;
    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
};

/// The view call made on a part's active view before it is shown or pictured.
void dnfdfZeroCallOnView(CKvModelDoc* doc);
