// The nodes of the Compare Features result trees: each selects, colours and lists the
// differences of its feature; the base class is shared with Compare Geometry's nodes.
#pragma once

#include "featurewrappers/dnCompareInfo.h"
#include "framework/controls/dnvoziradoListCtrl.h"
#include "platform/base/Export.h"
#include "platform/mfc/window/CTreeCtrl.h"

class CKvModelDoc;
class CListCtrl;
class dnfdfDiffSet;
class dnfdfDoc;
class modFeature;

/// The context of a node operation, passed by value: the comparison, two words the feature
/// nodes leave null, and the target document of Highlight.
struct KV_EXPORT_CLASS dnptrWrapper {
    dnfdfDiffSet* m_pDiffSet = nullptr;
    void* m_pReserved1 = nullptr;
    void* m_pReserved2 = nullptr;
    dnfdfDoc* m_pDoc = nullptr;

    dnptrWrapper() = default;
    explicit dnptrWrapper(dnfdfDiffSet* set, dnfdfDoc* doc = nullptr) : m_pDiffSet(set), m_pDoc(doc) {}
    dnptrWrapper(const dnptrWrapper&) = default;
    dnptrWrapper& operator=(const dnptrWrapper&) = default;
    ~dnptrWrapper();
};

/// Node states.
enum dnTreeNodeState : int {
    kNodeGroup = 0,
    kNodeModified = 1,
    kNodeUnique = 2,
    kNodeNotCompared = 4,
};

/// The node kind every feature node has.
inline constexpr int kFeatureNodeKind = 2;

class KV_EXPORT_CLASS dnBaseNode {
public:
    dnBaseNode() = default;
    dnBaseNode(HTREEITEM item, int kind) : m_hItem(item), m_nKind(kind) {}
    dnBaseNode(const dnBaseNode&) = default;
    dnBaseNode& operator=(const dnBaseNode&) = default;
    virtual ~dnBaseNode();

    virtual void OnSelected(dnptrWrapper context, CListCtrl* list) = 0;
    virtual void OnDeselected(dnptrWrapper, CListCtrl*) {}
    virtual void OnRMB(dnptrWrapper) {}
    /// A row: caption, two images (columns 1 and 2), a text (column 3).
    virtual void InsertListRow(CListCtrl* list, CString caption, int image1, int image2, CString text,
                               int row);
    /// A row of four texts; empty texts 0 to 2 show as "-".
    virtual void InsertTextRow(CListCtrl* list, CString texts[4], int row);
    /// One row per difference record at the record's own position.
    virtual void InsertDiffDetails(CListCtrl* list, const DNFpArray<dnCompareInfo*>* rows);
    virtual bool Highlight(dnptrWrapper, bool, dnptrWrapper) { return true; }
    virtual bool Select(dnptrWrapper, bool) { return true; }

    /// The number of child items of the node's item in the shared tree.
    int GetChildCount() const;
    /// Highlight on every node below this one in tree order, or on this node when it is a leaf.
    bool HighlightTree(dnptrWrapper context, bool on, dnptrWrapper target);

    /// The tree the node operations walk; the pane sets it before it calls a node.
    static void SetTreeCtrl(CTreeCtrl* tree);
    static CTreeCtrl* GetTreeCtrl();

    HTREEITEM m_hItem = nullptr;
    int m_nKind = 0;

protected:
    /// Texts 1 and 2 of a record; `keepDash` leaves "-" of kind 11 as it is.
    virtual void ValueTexts(const dnCompareInfo* row, CString& text1, CString& text2, bool keepDash) const;
};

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
    /// A colour row: caption, empty columns 1 and 2, `text` in column 3, `colours` as item data.
    static void InsertColorItem(CListCtrl* list, CString caption, dnVoziRadoListCtrlColorData* colours,
                                CString text, int row);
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
