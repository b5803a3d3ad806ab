// Filling the results tree of the page from the run controller's sorted lists.
#include "framework/app/dnResLoader.h"
#include "platform/mfc/CWaitCursor.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckTreeNode.h"

namespace {

// SetGroupLabel fills this format with the count first and the group name second, so the string
// needs an integer and then a wide-string placeholder.
constexpr UINT kGroupFormat = 533;

/// The tree's groups in their order, with the group and item names.
struct GroupRow {
    dngckResultKind kind;
    UINT group;
    UINT item;
    int (*enabled)(const dngckCheckOptions&);
};

// Row order is the order of the groups in the tree. FillResultGroup finds its item name by
// searching for the kind, so a kind should have one row only. Groups for the same sort of entity
// share an item name: 439 for faces, 440 for edges, 441 for vertices.
constexpr GroupRow kGroups[] = {
    {dngckShortEdges, dngck::kIdsShortEdges, 440,
     [](const dngckCheckOptions& o) { return o.CheckSmallEdge; }},
    {dngckSmallFaces, dngck::kIdsSmallFaces, 439,
     [](const dngckCheckOptions& o) { return o.CheckSmallFace; }},
    {dngckSliverFaces, dngck::kIdsSliverFaces, 439,
     [](const dngckCheckOptions& o) { return o.CheckSliverFace; }},
    {dngckKnifeEdges, dngck::kIdsKnifeEdges, 440,
     [](const dngckCheckOptions& o) { return o.CheckKnifeEdge; }},
    {dngckKnifeVertices, dngck::kIdsKnifeVertices, 441,
     [](const dngckCheckOptions& o) { return o.CheckKnifeVertex; }},
    {dngckDiscontFaces, dngck::kIdsDiscontFaces, 439,
     [](const dngckCheckOptions& o) { return o.CheckDiscontFace; }},
    {dngckDiscontEdges, dngck::kIdsDiscontEdges, 440,
     [](const dngckCheckOptions& o) { return o.CheckDiscontEdge; }},
};

} // namespace

// Answers 0 only when there is no tree control; a tree left without groups still counts as filled
// and gives 1.
int dnPMPropPageGckResults::FillResultsTree() {
    if (!m_tree)
        return 0;
    CWaitCursor wait;
    m_tree->Clear();
    // Must be set before any node is built: the node constructors write their final label into the
    // tree through this pointer, and the nodes reach the highlight manager through it.
    g_pGckResultsPage = this;
    const dngckCheckOptions* options = g_pGCKApp ? g_pGCKApp->GetCheckOptions() : nullptr;
    // Without a run controller (no bodies could be collected) the tree stays without groups.
    if (options && m_document && m_document->GetLibInterface())
        for (const GroupRow& row : kGroups) {
            // Only the exact value 1 turns a group on; any other stored number leaves it out.
            if (row.enabled(*options) != 1)
                continue;
            // An enabled check gets its group even with no findings; the label then shows a count
            // of 0.
            const LONGLONG item = m_tree->Add(dnLoadToolText(row.group), 0, 0, 0);
            FillResultGroup(item, row.kind);
        }
    if (m_tree->GetCount() > 0) {
        const LONGLONG root = m_tree->GetRootItem();
        // The tag is a VARIANT owned by the caller, so it is cleared once the node pointer has
        // been read from it.
        VARIANT tag = m_tree->GetTag(root);
        dnPMTreeNode* node = m_tree->NodeOfTag(tag);
        VariantClear(&tag);
        if (node)
            node->Activate();
        m_tree->m_pLastNode = node;
    }
    return 1;
}

// Relies on the caller having checked the document and its run controller; neither is tested again
// here.
void dnPMPropPageGckResults::FillResultGroup(LONGLONG item, dngckResultKind kind) {
    dngckLibInterface* lib = m_document->GetLibInterface();
    const int count = lib->GetCount(kind);
    SetGroupLabel(item, count);
    if (count > 0)
        m_tree->SetBold(item, TRUE);
    // The node copies the item text, so it is created after SetGroupLabel has added the count.
    // dngckTreeNode::GetDescription later splits that label again.
    AddTreeNode(std::make_unique<dngckTreeNode>(item, m_tree->GetItemText(item)), item);
    UINT itemName = 0;
    for (const GroupRow& row : kGroups)
        if (row.kind == kind)
            itemName = row.item;
    const CString name = dnLoadToolText(itemName);
    // Names count from 1 and the library's lists from 0: with three findings the last item is the
    // name followed by 3, and its record is index 2.
    for (int n = 1; n <= count; ++n) {
        CString text;
        text.Format(L"%s%d", name.GetString(), n);
        const LONGLONG child = m_tree->Add(text, item, 0, 0);
        const int index = n - 1;
        std::unique_ptr<dngckTreeNode> node;
        // Each leaf gets its record in the slot that belongs to its kind, with null in the others.
        // The slot order differs: edges take short, knife, discontinuous; faces take sliver,
        // small, discontinuous.
        switch (kind) {
        case dngckShortEdges:
            node = std::make_unique<dngckEdgeNode>(child, text, lib->GetShortEdge(index), nullptr, nullptr,
                                                   dngckEdgeNode::kShortEdge);
            break;
        case dngckSmallFaces:
            node = std::make_unique<dngckFaceNode>(child, text, nullptr, lib->GetSmallFace(index), nullptr,
                                                   dngckFaceNode::kSmallFace);
            break;
        case dngckSliverFaces:
            node = std::make_unique<dngckFaceNode>(child, text, lib->GetSliverFace(index), nullptr, nullptr,
                                                   dngckFaceNode::kSliverFace);
            break;
        case dngckKnifeEdges:
            node = std::make_unique<dngckEdgeNode>(child, text, nullptr, lib->GetKnifeEdge(index), nullptr,
                                                   dngckEdgeNode::kKnifeEdge);
            break;
        case dngckKnifeVertices:
            node = std::make_unique<dngckVertexNode>(child, text, lib->GetKnifeVertex(index));
            break;
        case dngckDiscontFaces:
            node = std::make_unique<dngckFaceNode>(
                child, text, nullptr, nullptr, lib->GetDiscontinuousFace(index), dngckFaceNode::kDiscontFace);
            break;
        // Discontinuous edges are handled here, so a new result kind without its own case would be
        // read from that list too.
        default:
            node = std::make_unique<dngckEdgeNode>(
                child, text, nullptr, nullptr, lib->GetDiscontinuousEdge(index), dngckEdgeNode::kDiscontEdge);
            break;
        }
        AddTreeNode(std::move(node), child);
    }
}

// Wraps whatever text the item has now, so it is meant to run once per item, while the text is
// still the bare group name. A negative count leaves the label alone.
void dnPMPropPageGckResults::SetGroupLabel(LONGLONG item, int count) {
    if (count < 0 || !m_tree)
        return;
    CString label;
    label.Format(dnLoadToolText(kGroupFormat).GetString(), count, m_tree->GetItemText(item).GetString());
    m_tree->SetItemText(item, label);
}

// The tag refers to the node by raw pointer while `m_nodes` owns it. Moving the unique_ptr into
// the list does not move the node itself, so the tag stays valid for as long as the list keeps the
// entry.
void dnPMPropPageGckResults::AddTreeNode(std::unique_ptr<dngckTreeNode> node, LONGLONG item) {
    if (m_tree)
        m_tree->SetTag(item, m_tree->TagOfNode(node.get()));
    m_nodes.push_back(std::move(node));
}
