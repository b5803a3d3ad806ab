// The base of the comparison tools' result tree nodes: each node selects, colours and lists the
// differences of what it stands for; the nodes of one tree share the tree control the result
// pane last pointed them at.
#pragma once

#include "featurewrappers/dnCompareInfo.h"
#include "platform/base/Export.h"
#include "platform/mfc/window/CTreeCtrl.h"

class CListCtrl;
struct dnVoziRadoListCtrlColorData;
class dnfdfDiffSet;
class dnfdfDoc;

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

/// The states of the feature nodes.
enum dnTreeNodeState : int {
    kNodeGroup = 0,
    kNodeModified = 1,
    kNodeUnique = 2,
    kNodeNotCompared = 4,
};

/// Sets a cell of a node's difference list; the cell shows no image (image index -1).
KV_EXPORT_CLASS void dnSetListCellText(CListCtrl* list, int row, int column, const CString& text);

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
    /// A colour row: caption, empty columns 1 and 2, `text` in column 3, `colours` as item data.
    static void InsertColorItem(CListCtrl* list, CString caption, dnVoziRadoListCtrlColorData* colours,
                                CString text, int row);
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
