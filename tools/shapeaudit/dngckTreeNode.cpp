/*
 * Turns check records into labelled tree nodes and shows their entities in the host. A leaf's
 * constructor takes the entity from its record, appends the measured value to the label and writes
 * the result into the tree. Activating a node first takes the edge colours off the highlight
 * manager's current node, then attaches the callout; groups and vertices go on to highlight as
 * well. Page, document and highlight manager are looked up through the global page pointer at each
 * use, so they may be absent and are tested each time. Only vertex nodes register themselves as
 * the current node.
 */
#include "tools/shapeaudit/dngckTreeNode.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/api/IVertex.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckHighlightMgr.h"
#include "tools/shapeaudit/dngckKvDoc.h"

namespace {

// The result format takes the label first and the value second, both as wide strings.
constexpr UINT kResultFormat = 532, kGroupFormat = 533;

/// The entity interface of `object`, or null.
kv::ComPtr<IEntity> EntityOf(IUnknown* object) {
    kv::ComPtr<IEntity> entity;
    if (object)
        object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity));
    return entity;
}

// Queries for IUnknown instead of casting, because COM guarantees one fixed pointer per object for
// that interface only.
kv::ComPtr<IUnknown> UnknownOf(IUnknown* object) {
    kv::ComPtr<IUnknown> unknown;
    if (object)
        object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown));
    return unknown;
}

dngckKvDoc* PageDocument() {
    return g_pGckResultsPage ? g_pGckResultsPage->GetDocument() : nullptr;
}

// Null when the page, its document or the manager is missing; callers have to test it.
dngckHighlightMgr* Highlighter() {
    dngckKvDoc* doc = PageDocument();
    return doc ? doc->GetHighlightMgr() : nullptr;
}

/// The group description ids of groups 382 to 389.
constexpr UINT kGroupDescriptions[] = {454, 456, 458, 460, 462, 464, 465, 466};

} // namespace

// ---- the group node ---------------------------------------------------------------------------------

dngckTreeNode::dngckTreeNode(LONGLONG item, const CString& label) : m_item(item), m_label(label) {
    // The units are bound once, to the document active at construction. Without one the value
    // texts stay empty, and labels are left without a value.
    CKvModelDoc* active = g_pGCKApp ? g_pGCKApp->GetActiveDoc() : nullptr;
    if (active && active->GetModelDoc()) {
        m_length.SetDocument(active->GetModelDoc());
        m_angle.SetDocument(active->GetModelDoc());
    }
}

// The highlight manager keeps a plain pointer to the current node. Without this reset the next
// Activate would call ClearEdgeHighlight on a destroyed object.
dngckTreeNode::~dngckTreeNode() {
    if (dngckHighlightMgr* highlight = Highlighter(); highlight && highlight->GetCurrentNode() == this)
        highlight->SetCurrentNode(nullptr);
}

// Splits the label at its last parentheses. For "Name(3)" `open` is 4 and `close` is 6, so the
// name is "Name" and the detail "3". A label without an opening parenthesis uses string 482 as the
// detail.
CString dngckTreeNode::GetDescription() {
    const int open = m_label.ReverseFind(L'(');
    const int close = m_label.ReverseFind(L')');
    CString name = m_label, detail = dnLoadToolText(482);
    if (open >= 0) {
        name = m_label.Left(open);
        detail = close > open ? m_label.Mid(open + 1, close - open - 1) : m_label.Mid(open + 1);
    }
    // The name must equal one of the loaded strings exactly, including any space before the
    // parenthesis. Id 382 maps to entry 0 and 389 to entry 7, so range and table have to grow
    // together. No match gives an empty text.
    for (UINT id = 382; id <= 389; ++id)
        if (name == dnLoadToolText(id))
            return dnLoadToolText(kGroupDescriptions[id - 382]) + detail;
    return CString();
}

// Callout and highlight are virtual calls: a plain group shows no callout, and its highlight
// selects the children's entities.
void dngckTreeNode::Activate() {
    dngckHighlightMgr* highlight = Highlighter();
    if (highlight && highlight->GetCurrentNode())
        highlight->GetCurrentNode()->ClearEdgeHighlight();
    if (highlight)
        highlight->ClearAllHighlights();
    ShowCallout();
    Highlight();
}

// Keeps the label even when there is no item or page, and updates the tree only when both exist.
void dngckTreeNode::SetItemText(const CString& text) {
    m_label = text;
    if (m_item && g_pGckResultsPage && g_pGckResultsPage->GetTree())
        g_pGckResultsPage->GetTree()->SetItemText(m_item, text);
}

// Returns at once for an item without children, which is why the leaves can call it from their own
// Highlight.
void dngckTreeNode::SelectChildren() {
    CTreePanelCtlDispatch* tree = g_pGckResultsPage ? g_pGckResultsPage->GetTree() : nullptr;
    if (!tree || !m_item || tree->GetChildren(m_item) <= 0)
        return;
    std::vector<kv::ComPtr<IUnknown>> entities;
    for (LONGLONG child = tree->GetChild(m_item); child; child = tree->GetNext(child)) {
        VARIANT tag = tree->GetTag(child);
        // The cast skips tags that belong to another type of node; children without an entity are
        // dropped just below.
        auto* node = dynamic_cast<dngckTreeNode*>(tree->NodeOfTag(tag));
        VariantClear(&tag);
        if (kv::ComPtr<IUnknown> entity = node ? node->GetEntityUnknown() : nullptr)
            entities.push_back(std::move(entity));
    }
    dngckKvDoc* doc = g_pGCKApp ? dynamic_cast<dngckKvDoc*>(g_pGCKApp->GetActiveDoc()) : nullptr;
    IModelDoc2* model = doc ? doc->GetModelDoc2() : nullptr;
    if (!entities.empty() && model) {
        // `objects` holds bare pointers for the host call, while `held` keeps the matching
        // references alive until the call has returned. The pointer is copied before the move,
        // since the move empties `object`.
        std::vector<kv::ComPtr<IDispatch>> held;
        std::vector<IDispatch*> objects;
        for (const kv::ComPtr<IUnknown>& entity : entities) {
            kv::ComPtr<IDispatch> object;
            if (SUCCEEDED(entity.As(object)) && object) {
                objects.push_back(object.Get());
                held.push_back(std::move(object));
            }
        }
        LONG selected = 0;
        model->MultiSelect(static_cast<LONG>(objects.size()), objects.data(), 1, nullptr, &selected);
    }
}

// A node with children reports only theirs, recursively; a node without children reports its own
// entity. No reference is added here, so the pointers depend on the nodes staying alive.
void dngckTreeNode::CollectEntities(DNFpArray<IUnknown*>& entities) const {
    CTreePanelCtlDispatch* tree = g_pGckResultsPage ? g_pGckResultsPage->GetTree() : nullptr;
    if (tree && m_item && tree->GetChildren(m_item) > 0) {
        for (LONGLONG child = tree->GetChild(m_item); child; child = tree->GetNext(child)) {
            VARIANT tag = tree->GetTag(child);
            auto* node = dynamic_cast<dngckTreeNode*>(tree->NodeOfTag(tag));
            VariantClear(&tag);
            if (node)
                node->CollectEntities(entities);
        }
        return;
    }
    if (!m_entity)
        return;
    // Duplicates are recognised by pointer value, so an entity reached through several results is
    // listed once if its interface pointer is the same.
    for (int i = 0; i < entities.GetSize(); ++i)
        if (*entities.ElementAt(i) == m_entity.Get())
            return;
    entities.Add(m_entity.Get());
}

CString dngckTreeNode::LengthText(double value) const {
    return m_length.ValueToText(value, 1, 0);
}

// An area needs the length factor twice, and the unit object is made for lengths, so one factor is
// multiplied in here. With a factor of 1000, an area of 0.000002 is passed on as 0.002. An empty
// text stays empty and gets no "^2".
CString dngckTreeNode::AreaText(double value) const {
    const CString text = m_length.ValueToText(value * m_length.GetConversionFactor(), 1, 0);
    return text.IsEmpty() ? text : text + L"^2";
}

// Takes degrees and converts them with `kDegree` for the unit object. Callers pass 180 minus a
// measured angle, so a record of 181 would give -1 and is shown as 0.
CString dngckTreeNode::AngleText(double degrees) const {
    const double shown = degrees < 0 ? 0 : degrees;
    return m_angle.ValueToText(shown * dngck::kDegree, 1, 0);
}

// An empty value leaves the label as it is, as with discontinuous edges and faces, which have no
// measure.
void dngckTreeNode::AppendValue(const CString& value) {
    if (value.IsEmpty())
        return;
    // Formats into a separate string because the arguments point into the buffer of `m_label`.
    CString label;
    label.Format(dnLoadToolText(kResultFormat).GetString(), m_label.GetString(), value.GetString());
    m_label = label;
}

void dngckTreeNode::AttachCallout() {
    dngckKvDoc* doc = PageDocument();
    if (doc && doc->GetAnnotMgr() && m_entity)
        doc->GetAnnotMgr()->AttachText(GetCalloutText(), m_entity);
}

// ---- edges --------------------------------------------------------------------------------------------

dngckEdgeNode::dngckEdgeNode(LONGLONG item, const CString& label, DrtShortEdge* shortEdge,
                             DrtSkewEdgeAngle* knifeEdge, DrtDiscontinuousEdge* discontEdge, int kind)
    : dngckTreeNode(item, label), m_knifeEdge(knifeEdge), m_shortEdge(shortEdge), m_discontEdge(discontEdge),
      m_kind(kind) {
    // Only the record that matches `kind` is read. If it is null, the edge and the entity stay
    // null, and the node gets no callout.
    IEdge* edge = nullptr;
    if (kind == kKnifeEdge && knifeEdge)
        knifeEdge->GetEdge(&edge);
    else if (kind == kShortEdge && shortEdge)
        shortEdge->GetEdge(&edge);
    else if (kind == kDiscontEdge && discontEdge)
        discontEdge->GetEdge(&edge);
    m_edge = edge;
    // ValueText uses the units set by the base constructor. The label must be complete before
    // SetItemText sends it to the tree, so that call comes last.
    AppendValue(ValueText());
    m_entity = EntityOf(m_edge);
    SetItemText(m_label);
}

CString dngckEdgeNode::ValueText() const {
    double value = 0;
    if (m_kind == kKnifeEdge && m_knifeEdge) {
        m_knifeEdge->GetAngle(&value);
        // Shows the deviation from a straight angle: a recorded 175 appears as 5 degrees.
        return AngleText(180 - value);
    }
    if (m_kind == kShortEdge && m_shortEdge) {
        m_shortEdge->GetLength(&value);
        return LengthText(value);
    }
    return CString();
}

CString dngckEdgeNode::GetDescription() {
    if (m_kind == kKnifeEdge)
        return dnLoadToolText(dngck::kIdsKnifeEdges) + m_label + dnLoadToolText(467) + ValueText();
    if (m_kind == kShortEdge)
        return dnLoadToolText(dngck::kIdsShortEdges) + m_label + dnLoadToolText(472) + ValueText();
    return dnLoadToolText(471);
}

CString dngckEdgeNode::GetCalloutText() {
    if (m_kind == kKnifeEdge)
        return dnLoadToolText(503) + ValueText();
    if (m_kind == kShortEdge)
        return dnLoadToolText(502) + ValueText();
    return dnLoadToolText(471);
}

// Unlike the base version, this leaves existing highlights in place and does not call Highlight.
void dngckEdgeNode::Activate() {
    dngckHighlightMgr* highlight = Highlighter();
    if (highlight && highlight->GetCurrentNode())
        highlight->GetCurrentNode()->ClearEdgeHighlight();
    ShowCallout();
}

void dngckEdgeNode::Highlight() {
    if (dngckHighlightMgr* highlight = Highlighter())
        highlight->HighlightEdge(m_edge);
    SelectChildren();
}

kv::ComPtr<IUnknown> dngckEdgeNode::GetEntityUnknown() {
    return UnknownOf(m_edge);
}

// ---- faces --------------------------------------------------------------------------------------------

dngckFaceNode::dngckFaceNode(LONGLONG item, const CString& label, DrtSliverFace* sliverFace,
                             DrtSmallFace* smallFace, DrtDiscontinuousFace* discontFace, int kind)
    : dngckTreeNode(item, label), m_smallFace(smallFace), m_sliverFace(sliverFace),
      m_discontFace(discontFace), m_kind(kind) {
    // As with edges, `kind` decides which record supplies the face; the other two are ignored.
    IFace2* face = nullptr;
    if (kind == kSliverFace && sliverFace)
        sliverFace->GetFace(&face);
    else if (kind == kSmallFace && smallFace)
        smallFace->GetFace(&face);
    else if (kind == kDiscontFace && discontFace)
        discontFace->GetFace(&face);
    m_face = face;
    AppendValue(ValueText());
    m_entity = EntityOf(m_face);
    SetItemText(m_label);
}

CString dngckFaceNode::ValueText() const {
    double area = 0;
    if (m_kind == kSliverFace && m_sliverFace) {
        m_sliverFace->GetArea(&area);
        return AreaText(area);
    }
    if (m_kind == kSmallFace && m_smallFace) {
        m_smallFace->GetArea(&area);
        return AreaText(area);
    }
    return CString();
}

// Sliver and small faces share string 504 followed by their area; a discontinuous face has a fixed
// text without a value.
CString dngckFaceNode::GetDescription() {
    return m_kind == kDiscontFace ? dnLoadToolText(476) : dnLoadToolText(504) + ValueText();
}

CString dngckFaceNode::GetCalloutText() {
    return m_kind == kDiscontFace ? dnLoadToolText(476) : dnLoadToolText(504) + ValueText();
}

void dngckFaceNode::Activate() {
    dngckHighlightMgr* highlight = Highlighter();
    if (highlight && highlight->GetCurrentNode())
        highlight->GetCurrentNode()->ClearEdgeHighlight();
    ShowCallout();
}

void dngckFaceNode::Highlight() {
    if (dngckHighlightMgr* highlight = Highlighter())
        highlight->HighlightFace(m_face);
    SelectChildren();
}

kv::ComPtr<IUnknown> dngckFaceNode::GetEntityUnknown() {
    return UnknownOf(m_face);
}

// ---- vertices -----------------------------------------------------------------------------------------

dngckVertexNode::dngckVertexNode(LONGLONG item, const CString& label, DrtSkewVertexAngle* record)
    : dngckTreeNode(item, label), m_record(record) {
    IVertex* vertex = nullptr;
    if (record)
        record->GetVertex(&vertex);
    m_vertex = vertex;
    if (m_vertex)
        m_entity = EntityOf(m_vertex);
    // Needs both the record and `m_vertex`, so it runs after the vertex has been stored.
    FindAdjacentEdges();
    AppendValue(ValueText());
    SetItemText(m_label);
}

// The colours are set on the host's edges and would outlast the node. They have to be taken down
// here, because in the base destructor the virtual call would reach the empty base version.
dngckVertexNode::~dngckVertexNode() {
    ClearEdgeHighlight();
}

CString dngckVertexNode::ValueText() const {
    double angle = 0;
    if (m_record)
        m_record->GetAngle(&angle);
    return AngleText(180 - angle);
}

CString dngckVertexNode::GetDescription() {
    return dnLoadToolText(dngck::kIdsKnifeVertices) + m_label + dnLoadToolText(467) + ValueText();
}

CString dngckVertexNode::GetCalloutText() {
    return dnLoadToolText(503) + ValueText();
}

// Looks through the edges of the record's face for those that start or end at the vertex. Either
// slot may stay null, and ColourEdges skips a null one.
void dngckVertexNode::FindAdjacentEdges() {
    m_firstEdge = nullptr;
    m_secondEdge = nullptr;
    IFace2* face = nullptr;
    if (m_record)
        m_record->GetFace(&face);
    if (!face || !m_vertex)
        return;
    LONG count = 0;
    face->GetEdgeCount(&count);
    if (count <= 0)
        return;
    VARIANT edges;
    VariantInit(&edges);
    if (SUCCEEDED(face->GetEdges(&edges)) && (edges.vt & VT_ARRAY) && edges.parray) {
        const ULONG total = kv::com::SafeArrayCount(edges.parray);
        // Stops at the second match and stays within both the array's size and the face's reported
        // edge count.
        for (ULONG i = 0; i < total && i < static_cast<ULONG>(count) && !m_secondEdge; ++i) {
            VARIANT element;
            VariantInit(&element);
            kv::ComPtr<IEdge> edge;
            if (SUCCEEDED(
                    kv::com::SafeArrayGetAs(edges.parray, static_cast<LONG>(i), VT_DISPATCH, &element)) &&
                element.pdispVal)
                element.pdispVal->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
            // Releases the array element's own reference; `edge` holds a separate one from
            // QueryInterface.
            VariantClear(&element);
            if (!edge)
                continue;
            kv::ComPtr<IVertex> start, end;
            edge->IGetStartVertex(start.GetAddressOf());
            edge->IGetEndVertex(end.GetAddressOf());
            // Ends are matched by interface pointer. An edge whose two ends are both this vertex
            // still fills one slot only.
            if (start.Get() != m_vertex.Get() && end.Get() != m_vertex.Get())
                continue;
            if (!m_firstEdge)
                m_firstEdge = std::move(edge);
            else
                m_secondEdge = std::move(edge);
        }
    }
    VariantClear(&edges);
}

// With `on` false the override is switched off, so callers pass zeros for the colour.
void dngckVertexNode::ColourEdges(double red, double green, double blue, bool on) {
    for (IEdge* edge : {m_firstEdge.Get(), m_secondEdge.Get()})
        if (edge)
            edge->SetDisplayOverride(1, red, green, blue, on ? VARIANT_TRUE : VARIANT_FALSE);
}

void dngckVertexNode::Activate() {
    dngckHighlightMgr* highlight = Highlighter();
    if (highlight && highlight->GetCurrentNode())
        highlight->GetCurrentNode()->ClearEdgeHighlight();
    ShowCallout();
    Highlight();
    // Covers a node that is coloured without being the manager's current node, which the clearing
    // above would not have reached.
    if (m_coloured)
        ColourEdges(0, 0, 0, false);
    // Red is the fallback when no highlight manager can supply a colour.
    double red = 1, green = 0, blue = 0;
    if (highlight)
        highlight->GetColour(red, green, blue);
    ColourEdges(red, green, blue, true);
    m_coloured = 1;
    // Registering as current lets the next activated node, of whatever kind, take these colours
    // down again.
    if (highlight)
        highlight->SetCurrentNode(this);
}

void dngckVertexNode::Highlight() {
    if (dngckHighlightMgr* highlight = Highlighter())
        highlight->HighlightVertex(m_vertex);
    SelectChildren();
}

kv::ComPtr<IUnknown> dngckVertexNode::GetEntityUnknown() {
    return UnknownOf(m_vertex);
}

// The flag makes repeated calls harmless: after the first, the edges are not touched again until
// Activate colours them, so the destructor can call this unconditionally.
void dngckVertexNode::ClearEdgeHighlight() {
    if (m_coloured)
        ColourEdges(0, 0, 0, false);
    m_coloured = 0;
}
