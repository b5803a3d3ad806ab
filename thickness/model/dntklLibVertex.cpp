#include "thickness/model/dntklLibVertex.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFacet.h"

#include <algorithm>
#include <cmath>

namespace {
double g_scaleFactor = 1.0;
}

double dntklGetScaleFactor() {
    return g_scaleFactor;
}
void dntklSetScaleFactor(double factor) {
    g_scaleFactor = factor;
}

dntklLibVertex::dntklLibVertex(double x, double y, double z, int id, dntklUserData userData)
    : m_id(id), m_position{x, y, z}, m_userData(userData) {}

int dntklLibVertex::Equals(const dntklEntity* other) const {
    if (other == this)
        return 1;
    const auto* vertex = dynamic_cast<const dntklLibVertex*>(other);
    if (!vertex)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(vertex->m_position[i] - m_position[i]) < 1e-5))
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
        if (facet->GetValue() > 1e-5) {
            const double a = facet->GetArea();
            sum += facet->GetValue() * a;
            area += a;
        }
    }
    if (area <= 1e-5)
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

dntkl3DEdge* dntklLibVertex::FindOrAddEdge(dntklLibVertex* other, int& found) {
    for (dntkl3DEdge* edge : m_edges) {
        if ((edge->First == this && edge->Second == other) ||
            (edge->First == other && edge->Second == this)) {
            found = 1;
            return edge;
        }
    }
    auto* edge = new dntkl3DEdge(this, other);
    other->AttachEdge(edge);
    AttachEdge(edge);
    found = 0;
    return edge;
}

void dntklLibVertex::DetachFacet(const dntklLibFacet* facet) {
    m_facets.Remove(facet);
}

void dntklLibVertex::SetPosition(const double* position) {
    std::copy(position, position + 3, m_position);
}

void dntklLibVertex::Translate(const double* offset) {
    for (int i = 0; i < 3; ++i)
        m_position[i] -= offset[i];
}
