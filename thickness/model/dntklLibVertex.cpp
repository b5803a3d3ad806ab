/*
 * Holds a mesh vertex's position, the facets that use it and the edges that end at it, and derives
 * a mean normal and a weighted thickness from those facets. Facets sit in a growing array in the
 * order of attachment. Edges form a linked chain through the edge objects themselves, so one edge
 * is threaded through the chains of both its ends. Changes of position and of the facet list
 * notify their watches before the data is touched, which lets data derived from the mesh notice
 * that it is stale.
 */
#include "thickness/model/dntklLibVertex.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFacet.h"

#include <algorithm>
#include <cmath>

namespace {
// Shared by all vertices and facets, whose GetValueInUnits divides by it, so it must not be 0:
// with a factor of 0.5 a stored 2.0 reads as 4.0. Setting it leaves stored values as they are.
double g_scaleFactor = 1.0;
}

double dntklGetScaleFactor() {
    return g_scaleFactor;
}
void dntklSetScaleFactor(double factor) {
    g_scaleFactor = factor;
}

dntklLibVertex::dntklLibVertex(double x, double y, double z, int id, dntklUserData userData)
    : m_position{x, y, z}, m_id(id) {
    if (userData != 0)
        Side().UserData = userData;
}

dntklLibVertex::SideRecord& dntklLibVertex::Side() {
    if (!m_side)
        m_side = std::make_unique<SideRecord>();
    return *m_side;
}

void dntklLibVertex::SetUserData(dntklUserData data) {
    if (data != 0 || m_side)
        Side().UserData = data;
}

int dntklLibVertex::Equals(const dntklEntity* other) const {
    if (other == this)
        return 1;
    const auto* vertex = dynamic_cast<const dntklLibVertex*>(other);
    if (!vertex)
        return 0;
    // Compared axis by axis with a strict limit; the negated test also makes a NaN coordinate
    // unequal.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(vertex->m_position[i] - m_position[i]) < dntklLengthTolerance))
            return 0;
    return 1;
}

int dntklLibVertex::InBox(const double* box) const {
    return dntkl::IsPointInBox(m_position, box);
}

void dntklLibVertex::GetBox(double* box) const {
    std::copy(m_position, m_position + 3, box);
    std::copy(m_position, m_position + 3, box + 3);
}

void dntklLibVertex::GetPosition(double* out) const {
    std::copy(m_position, m_position + 3, out);
}

void dntklLibVertex::GetMeanNormal(double* out) const {
    out[0] = out[1] = out[2] = 0.0;
    if (m_facets.IsEmpty())
        return;
    for (const dntklLibFacet* facet : m_facets) {
        double n[3];
        facet->GetNormal(n);
        for (int i = 0; i < 3; ++i)
            out[i] += n[i];
    }
    for (int i = 0; i < 3; ++i)
        out[i] /= static_cast<double>(m_facets.GetCount());
    dntkl::NormaliseVector(out);
}

double dntklLibVertex::GetWeightedThickness() const {
    double sum = 0.0, area = 0.0;
    for (const dntklLibFacet* facet : m_facets) {
        // The negative codes for facets without a measured thickness fail this test. Thickness 2
        // on area 1 and 4 on area 3 give 14 / 4 = 3.5.
        if (facet->GetValue() > dntklLengthTolerance) {
            const double a = facet->GetArea();
            sum += facet->GetValue() * a;
            area += a;
        }
    }
    if (area <= dntklLengthTolerance)
        return 0.0;
    return sum / area;
}

dntkl3DEdge* dntklLibVertex::FindOrAddEdge(dntklVertex* other, int& found) {
    auto* vertex = dynamic_cast<dntklLibVertex*>(other);
    if (!vertex) {
        found = 0;
        return nullptr;
    }
    return FindOrAddEdge(vertex, found);
}

void dntklFacetRefs::Release() {
    if (m_items)
        dntklBlockStore::UnmapArray(m_items, static_cast<size_t>(m_capacity) * sizeof(dntklLibFacet*));
    m_items = nullptr;
    m_count = m_capacity = 0;
}

void dntklFacetRefs::Reserve(int count) {
    if (count <= m_capacity)
        return;
    auto* items = static_cast<dntklLibFacet**>(
        dntklBlockStore::MapArray(static_cast<size_t>(count) * sizeof(dntklLibFacet*)));
    std::copy(m_items, m_items + m_count, items);
    // Release sets the count to 0, so it is saved first; the entries must be copied before that
    // too. Pointers from begin() or end() no longer hold afterwards.
    const int kept = m_count;
    Release();
    m_items = items;
    m_count = kept;
    m_capacity = count;
}

void dntklFacetRefs::Append(dntklLibFacet* facet) {
    // Room grows 0, 8, 16, 32; a list that adopted room for 6 goes on to 12.
    if (m_count == m_capacity)
        Reserve(m_capacity < 4 ? FirstRoom : 2 * m_capacity);
    m_items[m_count++] = facet;
}

int dntklFacetRefs::Remove(const dntklLibFacet* facet) {
    dntklLibFacet** at = std::find(m_items, m_items + m_count, facet);
    if (at == m_items + m_count)
        return 0;
    // Closes the gap by shifting, which keeps the order of attachment; the room is not reduced.
    std::copy(at + 1, m_items + m_count, at);
    --m_count;
    return 1;
}

int dntklFacetRefs::Contains(const dntklLibFacet* facet) const {
    return std::find(m_items, m_items + m_count, facet) != m_items + m_count;
}

dntklLibFacet* dntklFacetRefs::GetAt(int index) const {
    // Must come before the clamp, whose upper bound would be -1 for an empty list. With 3 entries,
    // index -1 gives the first and 7 the last.
    if (m_count == 0)
        return nullptr;
    return m_items[std::clamp(index, 0, m_count - 1)];
}

void dntklLibVertex::AttachEdge(dntkl3DEdge* edge) {
    bool chained = false;
    for (dntkl3DEdge* e = m_firstEdge; e && !chained; e = NextEdge(e))
        chained = e == edge;
    // NextEdge takes NextAtSecond for any edge whose First is not this vertex, so chaining an edge
    // that ends elsewhere would overwrite another vertex's link.
    if (chained || (edge->First != this && edge->Second != this)) {
        SideRecord& side = Side();
        if (!side.OtherEdges)
            side.OtherEdges = std::make_unique<dntklPtrList<dntkl3DEdge>>();
        side.OtherEdges->Append(edge);
        return;
    }
    ChainNewEdge(edge);
}

void dntklLibVertex::ChainNewEdge(dntkl3DEdge* edge) {
    // AttachEdge for an edge that ends here and is in no chain yet: it goes to the end of the chain.
    NextEdge(edge) = nullptr;
    // Walking by the address of the link treats an empty chain and the last edge's link alike.
    dntkl3DEdge** link = &m_firstEdge;
    while (*link)
        link = &NextEdge(*link);
    *link = edge;
}

int dntklLibVertex::GetEdgeCount() const {
    int count = m_side && m_side->OtherEdges ? m_side->OtherEdges->GetCount() : 0;
    for (dntkl3DEdge* edge = m_firstEdge; edge; edge = NextEdge(edge))
        ++count;
    return count;
}

dntkl3DEdge* dntklLibVertex::FindEdge(const dntklLibVertex* other) const {
    // Edges kept aside do not end here, so only the chain can hold the edge to the other vertex.
    for (dntkl3DEdge* edge = m_firstEdge; edge; edge = NextEdge(edge))
        if ((edge->First == this && edge->Second == other) || (edge->First == other && edge->Second == this))
            return edge;
    return nullptr;
}

dntkl3DEdge* dntklLibVertex::FindOrAddEdge(dntklLibVertex* other, int& found) {
    if (dntkl3DEdge* edge = FindEdge(other)) {
        found = 1;
        return edge;
    }
    auto* edge = new dntkl3DEdge(this, other);
    // ChainNewEdge twice would link the edge to itself and make every later walk endless.
    // AttachEdge finds it chained the second time, so GetEdgeCount counts it as 2.
    if (other == this) {
        // An edge from a vertex to itself: attached twice, the second time kept aside.
        AttachEdge(edge);
        AttachEdge(edge);
    } else {
        other->ChainNewEdge(edge);
        ChainNewEdge(edge);
    }
    found = 0;
    return edge;
}

void dntklLibVertex::DetachFacet(const dntklLibFacet* facet) {
    dntklListWatch::NoteChange();
    m_facets.Remove(facet);
}

void dntklLibVertex::SetPosition(const double* position) {
    dntklGeometryWatch::NoteChange();
    std::copy(position, position + 3, m_position);
}

void dntklLibVertex::Translate(const double* offset) {
    dntklGeometryWatch::NoteChange();
    for (int i = 0; i < 3; ++i)
        m_position[i] -= offset[i];
}
