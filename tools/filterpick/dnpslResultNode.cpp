/*
 * Gives each result row its edges and faces in the model, collected once in the constructor, so
 * that it can be coloured, selected and restored. The base class does the colouring from those two
 * lists and a highlighted flag; the face, edge, loop and feature nodes fill the lists and choose
 * the selection call. Selection goes through the document's note manager, and original face
 * colours come back from its colour store. At the end come the helpers that build a feature's
 * label text.
 */
#include "tools/filterpick/dnpslResultNode.h"

#include "host/api/IEdge.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ILoop.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "tools/filterpick/dnKvAnnotMgr.h"
#include "tools/filterpick/dnpslFaceColorStore.h"
#include "tools/filterpick/dnpslFilter.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"

#include <algorithm>

namespace {

constexpr int kFaceEdgeMode = 1;
constexpr int kEdgeEdgeMode = 2;

// Drops null items and those already listed, compared by pointer; the order of first appearance is
// kept.
template <class T> void AddUnique(std::vector<kv::ComPtr<T>>& list, kv::ComPtr<T> item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

dnpslFaceColorStore* StoreOf(dnpslKvDoc* doc) {
    return doc ? doc->GetColorStore() : nullptr;
}

} // namespace

std::vector<kv::ComPtr<IEdge>> dnpslEdgesOfFace(IFace2* face) {
    std::vector<kv::ComPtr<IEdge>> edges;
    LONG count = 0;
    if (!face || FAILED(face->GetEdgeCount(&count)) || count < 1)
        return edges;
    VARIANT list;
    // Initialised before the call so that the clear below is valid even when GetEdges fails and
    // leaves the variant untouched.
    VariantInit(&list);
    if (SUCCEEDED(face->GetEdges(&list)))
        edges = kv::com::ObjectsOf<IEdge>(list);
    VariantClear(&list);
    return edges;
}

std::vector<kv::ComPtr<IEdge>> dnpslEdgesOfLoop(ILoop2* loop) {
    std::vector<kv::ComPtr<IEdge>> edges;
    LONG count = 0;
    kv::ComPtr<IEnumEdges> walk;
    if (!loop || FAILED(loop->GetEdgeCount(&count)) || count < 1 || FAILED(loop->EnumEdges(&walk)) || !walk)
        return edges;
    kv::ComPtr<IEdge> edge;
    ULONG fetched = 0;
    // Fetches one edge per call and stops at the first failure or short fetch; edges gathered
    // until then are still returned.
    while (walk->Next(1, edge.ReleaseAndGetAddressOf(), &fetched) == S_OK && fetched == 1 && edge)
        edges.push_back(std::move(edge));
    return edges;
}

// ---- the base ----

dnpslResultNode::dnpslResultNode(const CString& label, dnpslKvDoc* doc, int edgeMode)
    : m_label(label), m_doc(doc), m_edgeMode(edgeMode) {}

// Destruction leaves the colours in the model as they are; RemoveDisplay has to be called before
// that to take them off.
dnpslResultNode::~dnpslResultNode() = default;

// With turnOffFirst, the present override is switched off before the new colour is set, edge by
// edge.
void dnpslResultNode::RecolourEdges(const double rgb[3], bool turnOffFirst) {
    for (IEdge* edge : m_edges) {
        if (turnOffFirst)
            edge->SetDisplayOverride(m_edgeMode, 0, 0, 0, VARIANT_FALSE);
        edge->SetDisplayOverride(m_edgeMode, rgb[0], rgb[1], rgb[2], VARIANT_TRUE);
    }
}

void dnpslResultNode::ColourFaces(bool selected) {
    VARIANT values;
    dnpslMaterialVariant(selected ? g_pslColours.faceA : g_pslColours.faceB, &values);
    for (IFace2* face : m_faces) {
        VARIANT_BOOL done = 0;
        // A face that refuses the new material gets its stored colour back, so it doesn't keep an
        // earlier highlight colour. Without a document or store it stays as it is.
        if (FAILED(face->SetMaterialPropertyValues(values, &done)) || !done)
            if (dnpslFaceColorStore* store = StoreOf(m_doc))
                store->RestoreFace(face);
    }
    VariantClear(&values);
}

// Puts the node in the unhighlighted state whatever the flag said before, so the next Highlight
// call recolours the faces too.
void dnpslResultNode::ResetDisplay() {
    m_highlighted = false;
    RecolourEdges(g_pslColours.edgeB, false);
    ColourFaces(false);
}

// Faces change only when the flag changes, while force repaints the edges even on a node already
// highlighted. The two tests of force make sure the edges are painted once per call, not twice.
void dnpslResultNode::Highlight(bool force) {
    if (force)
        RecolourEdges(g_pslColours.edgeA, true);
    if (m_highlighted)
        return;
    m_highlighted = true;
    if (!force)
        RecolourEdges(g_pslColours.edgeA, true);
    ColourFaces(true);
}

// Mirror of Highlight: force repaints the edges in the normal colour even if the node was not
// highlighted, and the faces follow only on a real change.
void dnpslResultNode::Unhighlight(bool force) {
    if (force)
        RecolourEdges(g_pslColours.edgeB, true);
    if (!m_highlighted)
        return;
    m_highlighted = false;
    if (!force)
        RecolourEdges(g_pslColours.edgeB, true);
    ColourFaces(false);
}

// Unlike ResetDisplay, which paints the normal result colours, this switches the edge overrides
// off and gives the faces their stored colours.
void dnpslResultNode::RemoveDisplay() {
    for (IEdge* edge : m_edges)
        edge->SetDisplayOverride(0, 0, 0, 0, VARIANT_FALSE);
    if (dnpslFaceColorStore* store = StoreOf(m_doc))
        for (IFace2* face : m_faces)
            store->RestoreFace(face);
}

// ---- faces ----

dnpslFaceNode::dnpslFaceNode(const CString& label, dnpslKvDoc* doc, IFace2* face)
    : dnpslResultNode(label, doc, kFaceEdgeMode), m_face(face) {
    m_edges = dnpslEdgesOfFace(face);
    m_faces.emplace_back(face);
}

bool dnpslFaceNode::SelectInModel(bool withNote) {
    // Without a document or note manager nothing is selected and the result is false; the other
    // node types do the same.
    dnKvAnnotMgr* notes = m_doc ? m_doc->GetNotes() : nullptr;
    return notes && notes->SelectFace(m_label, m_face, withNote, 0);
}

kv::ComPtr<IUnknown> dnpslFaceNode::GetEntity() {
    return m_face.Get();
}

// ---- edges ----

dnpslEdgeNode::dnpslEdgeNode(const CString& label, dnpslKvDoc* doc, IEdge* edge)
    : dnpslResultNode(label, doc, kEdgeEdgeMode), m_edge(edge) {
    m_edges.emplace_back(edge);
}

bool dnpslEdgeNode::SelectInModel(bool withNote) {
    dnKvAnnotMgr* notes = m_doc ? m_doc->GetNotes() : nullptr;
    return notes && notes->SelectEdgeAsEntity(m_label, m_edge, withNote, 0);
}

kv::ComPtr<IUnknown> dnpslEdgeNode::GetEntity() {
    return m_edge.Get();
}

// ---- loops ----

dnpslLoopNode::dnpslLoopNode(const CString& label, dnpslKvDoc* doc, ILoop2* loop)
    : dnpslResultNode(label, doc, kEdgeEdgeMode), m_loop(loop) {
    // m_faces stays empty for a loop, as for a single edge, so the face colouring does nothing
    // here.
    m_edges = dnpslEdgesOfLoop(loop);
}

bool dnpslLoopNode::SelectInModel(bool withNote) {
    dnKvAnnotMgr* notes = m_doc ? m_doc->GetNotes() : nullptr;
    return notes && notes->SelectLoop(m_label, m_loop, withNote, 0);
}

kv::ComPtr<IUnknown> dnpslLoopNode::GetEntity() {
    return m_loop.Get();
}

// ---- features ----

dnpslFeatNode::dnpslFeatNode(const CString& label, dnpslKvDoc* doc, IFeature* feature)
    : dnpslResultNode(label, doc, kFaceEdgeMode), m_feature(feature) {
    dnpslFaceList faces;
    int count = 0;
    FacesOfFeature(feature, faces, count);
    // The list's references pass to the node.
    for (int i = 0; i < faces.GetSize(); ++i)
        m_faces.emplace_back().Attach(*faces.ElementAt(i));
    // Fallback when FacesOfFeature finds nothing: the feature's own faces are asked for first, and
    // the affected faces only if that count or call fails or the count is zero.
    if (m_faces.empty()) {
        LONG hostCount = 0;
        VARIANT list;
        VariantInit(&list);
        if (SUCCEEDED(feature->GetFaceCount(&hostCount)) && hostCount >= 1 &&
            SUCCEEDED(feature->GetFaces(&list)))
            m_faces = kv::com::ObjectsOf<IFace2>(list);
        else if (SUCCEEDED(feature->GetAffectedFaceCount(&hostCount)) && hostCount >= 1 &&
                 SUCCEEDED(feature->GetAffectedFaces(&list)))
            m_faces = kv::com::ObjectsOf<IFace2>(list);
        VariantClear(&list);
        // Remembers that the faces came from the fallback; ColourFaces then leaves them alone and
        // the feature shows by its edges only.
        m_hostFaces = !m_faces.empty();
    }
    // Neighbouring faces share edges, so duplicates are dropped; otherwise a shared edge would be
    // recoloured once for each face.
    for (const kv::ComPtr<IFace2>& face : m_faces)
        for (kv::ComPtr<IEdge>& edge : dnpslEdgesOfFace(face.Get()))
            AddUnique(m_edges, std::move(edge));
}

void dnpslFeatNode::ColourFaces(bool selected) {
    if (!m_hostFaces)
        dnpslResultNode::ColourFaces(selected);
}

bool dnpslFeatNode::SelectInModel(bool withNote) {
    dnKvAnnotMgr* notes = m_doc ? m_doc->GetNotes() : nullptr;
    return notes && notes->SelectFeature(m_label, m_feature, withNote, 0);
}

kv::ComPtr<IUnknown> dnpslFeatNode::GetEntity() {
    return m_feature.Get();
}

CString dnpslFeatureName(IFeature* feature, bool description) {
    _bstr_t text;
    const HRESULT hr =
        description ? feature->GetDescription(text.GetAddress()) : feature->get_Name(text.GetAddress());
    // A failed call and a null string both give an empty text, which dnpslFeatureLabel treats as
    // no name or no description.
    return SUCCEEDED(hr) && !!text ? CString(text.GetBSTR()) : CString();
}

// For a feature Rib1 described as left side, both flags give Rib1 "left side", and descriptions
// alone give "left side" in its quotes. If nothing was added, because both flags are off or the
// description is empty, the name is used even when names are switched off.
CString dnpslFeatureLabel(IFeature* feature, bool showNames, bool showDescriptions) {
    const CString name = dnpslFeatureName(feature, false);
    const CString description = dnpslFeatureName(feature, true);
    CString label = showNames ? name : CString();
    if (showDescriptions && !description.IsEmpty()) {
        if (!label.IsEmpty())
            label += L" ";
        label += L"\"" + description + L"\"";
    }
    if (label.IsEmpty())
        label = name;
    return label;
}
