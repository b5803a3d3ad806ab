// The nodes of the Compare Geometry result tree and the adder that fills a tree from a
// comparison: faces found in one part only, pairs of changed faces and the three volume results.
// Selecting a node colours and selects its faces in the parts or colours its volume results.
#pragma once

#include "comparebase/dnBaseNode.h"
#include "frameworkbase/DNFpArray.h"
#include "platform/base/Export.h"
#include "tools/shapediff/CDiffSet.h"

class CAddInDoc;

enum dnFacePropty_e : int {
    dnFaceNew = 0,     ///< a face that exists in one part only
    dnFaceChanged = 1, ///< a face of a changed pair
    dnFaceGroup = 2,   ///< a title or group node
};

enum dnVolDiffNodeType_e : int {
    dnVolTitle = 1,
    dnVolIntersection = 2,
    dnVolSubtractions = 3,
    dnVolAMinusB = 4,
    dnVolBMinusA = 5,
};

/// The node context of a geometry comparison: the comparison in the wrapper's second field and
/// the part to colour in its third.
KV_EXPORT_CLASS dnptrWrapper dngdfMakeContext(CDiffSet* set, CAddInDoc* doc = nullptr);
KV_EXPORT_CLASS CDiffSet* dngdfContextSet(const dnptrWrapper& context);
KV_EXPORT_CLASS CAddInDoc* dngdfContextDoc(const dnptrWrapper& context);

class KV_EXPORT_CLASS dngdfFaceNode : public dnBaseNode {
public:
    dngdfFaceNode(long id, dnFacePropty_e property, HTREEITEM item);
    dngdfFaceNode(const dngdfFaceNode&) = default;
    dngdfFaceNode& operator=(const dngdfFaceNode&) = default;
    /// Forgets the shared tree: a tree that loses nodes is being torn down.
    ~dngdfFaceNode() override;

    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
    /// Colours (or uncolours) the node's face when it belongs to the target's part.
    bool Highlight(dnptrWrapper context, bool on, dnptrWrapper target) override;

    long GetID() const { return m_nFaceID; }
    dnFacePropty_e GetFaceType() const { return m_property; }
    static void SetTreeCtrl(CTreeCtrl* tree) { dnBaseNode::SetTreeCtrl(tree); }
    static long GetFaceID(const dngdfKvFace* face) { return face ? face->m_nID : -1; }
    static dngdfKvFace* GetFaceFromFaceList(DNFpArray<dngdfKvFace*>& faces, long id);
    /// The new or changed face `id` of either part (same faces are not searched) and its part.
    static dngdfKvFace* GetFaceFromID(CDiffSet* set, long id, CAddInDoc*& doc);
    /// Takes the node's highlight off in part 1, then in part 2.
    static void RemoveHighlightColorForAllFaces(CDiffSet* set, dnBaseNode* node);
    static void ClearLoopSelection();
    /// Selects the node's face in its part with the callout of its kind.
    void SelectOuterLoops();
    /// SelectOuterLoops on the node itself when it is a leaf, else on every node below it.
    void SelectChildrenOuterLoops();

protected:
    long m_nFaceID;
    dnFacePropty_e m_property;
};

class KV_EXPORT_CLASS dngdfUniqueFaceNode : public dngdfFaceNode {
public:
    using dngdfFaceNode::dngdfFaceNode;
    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
};

class KV_EXPORT_CLASS dngdfModifiedFaceNode : public dngdfFaceNode {
public:
    using dngdfFaceNode::dngdfFaceNode;
    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
    /// Menu 130: its command 40001 shows the face details of the pair.
    void OnRMB(dnptrWrapper context) override;
    /// The pair of the node (itself when it has children, else its parent).
    void GetModifiedFacePair(dngdfKvFace*& face1, dngdfKvFace*& face2, CDiffSet* set);
    static void GetModifiedFaceFromPairNode(dngdfKvFace*& face1, dngdfKvFace*& face2, CDiffSet* set,
                                            dnBaseNode* pair);
};

class KV_EXPORT_CLASS dngdfVolDiffNode : public dnBaseNode {
public:
    dngdfVolDiffNode(dnVolDiffNodeType_e kind, HTREEITEM item);
    dngdfVolDiffNode(const dngdfVolDiffNode&) = default;
    dngdfVolDiffNode& operator=(const dngdfVolDiffNode&) = default;
    ~dngdfVolDiffNode() override;

    void OnSelected(dnptrWrapper context, CListCtrl* list) override;
    void OnDeselected(dnptrWrapper context, CListCtrl* list) override;
    /// Menu 158 (only while a volume result failed): its command 40003 shows the status tooltip.
    void OnRMB(dnptrWrapper context) override;
    /// Colours the results of the node's kind `on` and, for the others of a single kind, the
    /// opposite.
    void HighLightVolumeSel(CDiffSet* set, bool on);

    dnVolDiffNodeType_e GetKind() const { return m_kind; }

protected:
    dnVolDiffNodeType_e m_kind;
};

/// Fills a result tree from a comparison.
class KV_EXPORT_CLASS dngdfNodeAdder {
public:
    dngdfNodeAdder(CTreeCtrl* tree, CDiffSet* set) : m_pTree(tree), m_pDiffSet(set) {}
    dngdfNodeAdder(const dngdfNodeAdder&) = default;
    dngdfNodeAdder& operator=(const dngdfNodeAdder&) = default;
    ~dngdfNodeAdder();

    dnBaseNode* AddFaceComparisonNode();
    dnBaseNode* AddUniqueFaces(dnBaseNode* parent);
    dnBaseNode* AddModifiedFaces(dnBaseNode* parent);
    dnBaseNode* AddVolComparisonHeaderNode();
    void AddVolComparisonNodes(dnBaseNode* title);

protected:
    CString MakeTitleStr(UINT textId, DiffStatus status) const;
    void AddFaces(DNFpArray<dngdfKvFace*>& faces, dnBaseNode* parent, CAddInDoc* doc);
    dnBaseNode* AddFacePair(int number, dngdfKvFace* face1, dngdfKvFace* face2, dnBaseNode* parent);
    /// Inserts `text` as the last child of `parent` (root when null) with `node` as its data.
    template <class Node, class... Args> Node* Insert(HTREEITEM parent, const CString& text, Args... args);

    CTreeCtrl* m_pTree;
    CDiffSet* m_pDiffSet;
};

/// The status text appended to a title: 213, 215, 214, 2873, 2874 or 2885 for statuses 1 to 6.
KV_EXPORT_CLASS UINT dngdfStatusTextId(DiffStatus status);
