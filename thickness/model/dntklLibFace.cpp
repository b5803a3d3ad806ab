#include "thickness/model/dntklLibFace.h"

#include "thickness/index/kdTree.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklParallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

dntklLibVertex* dntklMergeVertex(dntklKdTreeHash& index, dntklVertexArray& vertices, double x, double y,
                                 double z, dntklUserData userData) {
    const double point[3] = {x, y, z};
    // One list per thread, reused: a body build merges millions of corners.
    thread_local std::vector<kdTree*> leaves;
    leaves.clear();
    index.CollectLeavesAt(point, leaves);
    for (kdTree* leaf : leaves)
        if (dntklEntity* equal = dntklKdTreeHash::FindEqualAt(*leaf, point))
            return static_cast<dntklLibVertex*>(equal);
    // Outside the index's region (beyond 1e12, or not a number) a vertex cannot be merged or kept.
    if (leaves.empty())
        return nullptr;
    auto vertex = std::make_unique<dntklLibVertex>(x, y, z, static_cast<int>(vertices.size()), userData);
    leaves.front()->Insert(vertex.get());
    vertices.push_back(std::move(vertex));
    return vertices.back().get();
}

dntklLibFace::dntklLibFace(int id, dntklLibBody* body, dntklUserData userData)
    : m_id(id), m_userData(userData), m_facetUserData(userData), m_body(body),
      m_vertexIndex(std::make_unique<dntklKdTreeHash>(dntklLengthTolerance)) {
    m_vertexIndex->SetLeafCapacity(10);
}

dntklLibFace::~dntklLibFace() {
    m_facets.clear();
    m_vertexIndex.reset();
    m_vertices.clear();
}

void dntklLibFace::GetBox(double* box) const {
    std::fill(box, box + 6, 0.0);
    if (m_facets.empty())
        return;
    // Each range's box on a thread of its own, then joined in range order: BoxUnion keeps the earlier
    // of equal bounds, so the joined box is bit for bit the one a single pass makes (zeros' signs too).
    const size_t count = m_facets.size();
    const size_t parts =
        dntkl::RangeCount(count, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::array<double, 6>> boxes(parts);
    dntkl::InParts(parts, [&](size_t part) {
        const size_t begin = count * part / parts, end = count * (part + 1) / parts;
        // Each facet's box as its GetBox takes it, from the corners' positions. The records of the
        // facets are asked for sixteen ahead and their corners eight ahead: the loop waits on memory,
        // not on its sums.
        auto facetBox = [this, end](size_t i, double* out) {
            if (i + 16 < end)
                __builtin_prefetch(m_facets[i + 16].get());
            if (i + 8 < end) {
                dntklLibVertex* const* corners = m_facets[i + 8]->GetLibVertices();
                for (int k = 0; k < 3; ++k)
                    __builtin_prefetch(corners[k]->Position());
            }
            dntklLibVertex* const* v = m_facets[i]->GetLibVertices();
            dntkl::TriangleBox(v[0]->Position(), v[1]->Position(), v[2]->Position(), out);
        };
        // Grown on this thread's stack and handed over at the end: the ranges' boxes lie side by side,
        // and a thread writing its own in place at every facet would keep taking its neighbours' line.
        double own[6];
        facetBox(begin, own);
        for (size_t i = begin + 1; i < end; ++i) {
            double b[6];
            facetBox(i, b);
            dntkl::BoxUnion(own, b, own);
        }
        std::copy(own, own + 6, boxes[part].begin());
    });
    std::copy(boxes[0].begin(), boxes[0].end(), box);
    for (size_t part = 1; part < parts; ++part)
        dntkl::BoxUnion(box, boxes[part].data(), box);
}

dntklLibVertex* dntklLibFace::AddVertex(double x, double y, double z, dntklUserData userData) {
    return dntklMergeVertex(*m_vertexIndex, m_vertices, x, y, z, userData);
}

void dntklLibFace::EndVertexRun() {
    m_vertexIndex->ForgetSearches();
}

dntklBody* dntklLibFace::GetBody() const {
    return m_body;
}

dntklLibFacet* dntklLibFace::CreateFacet(dntklVertex* v1, dntklVertex* v2, dntklVertex* v3, int id,
                                         dntklUserData userData) {
    // Facets link only library vertices, whose facet and edge lists the connectivity build fills.
    return CreateFacet(dynamic_cast<dntklLibVertex*>(v1), dynamic_cast<dntklLibVertex*>(v2),
                       dynamic_cast<dntklLibVertex*>(v3), id, userData);
}

dntklLibFacet* dntklLibFace::CreateFacet(dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id,
                                         dntklUserData userData) {
    if (!v1 || !v2 || !v3 || v1 == v2 || v2 == v3 || v1 == v3)
        return nullptr;
    m_facets.push_back(std::make_unique<dntklLibFacet>(v1, v2, v3, id, this, userData));
    return m_facets.back().get();
}

size_t dntklLibFace::AddFacetSlots(size_t count) {
    const size_t first = m_facets.size();
    m_facets.resize(first + count);
    return first;
}

dntklLibFacet* dntklLibFace::PlaceFacet(size_t slot, dntklLibVertex* v1, dntklLibVertex* v2,
                                        dntklLibVertex* v3, int id, dntklUserData userData) {
    m_facets[slot] = std::make_unique<dntklLibFacet>(v1, v2, v3, id, this, userData);
    return m_facets[slot].get();
}

dntklLibFacet* dntklLibFace::FindFacet(int id) const {
    for (const auto& facet : m_facets)
        if (facet->GetId() == id)
            return facet.get();
    return nullptr;
}

int dntklLibFace::GetReferencePoint(const double* p, double* out) const {
    if (m_surface.Kind != 2)
        return 0;
    double a[3] = {m_surface.Axis[0], m_surface.Axis[1], m_surface.Axis[2]};
    dntkl::NormaliseVector(a);
    const double* o = m_surface.Origin;
    const double po[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    const double along = po[0] * a[0] + po[1] * a[1] + po[2] * a[2];
    if (m_surface.SpineRadius == -1.0) {
        for (int i = 0; i < 3; ++i)
            out[i] = o[i] + along * a[i];
        return 1;
    }
    if (m_surface.SpineRadius == 0.0) {
        std::copy(o, o + 3, out);
        return 1;
    }
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = po[i] - along * a[i];
    const double len = dntkl::VectorLength(q);
    // On the axis every point of the centre circle is equally near; any one of them will do.
    if (len == 0.0) {
        std::copy(o, o + 3, out);
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = o[i] + m_surface.SpineRadius * q[i] / len;
    return 1;
}

void dntklLibFace::SetSelected(int flag) {
    for (const auto& facet : m_facets)
        facet->SetSelected(flag);
}

int dntklLibFace::RemoveFacet(dntklLibFacet* facet) {
    const auto it =
        std::find_if(m_facets.begin(), m_facets.end(), [&](const auto& f) { return f.get() == facet; });
    if (it == m_facets.end())
        return 0;
    m_facets.erase(it);
    return 1;
}

void dntklLibFace::ScaleRadius(double factor) {
    if (m_surface.Kind == 2)
        m_surface.Radius *= factor;
}
