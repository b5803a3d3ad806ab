/*
 * Implements the counting that lets facets share corner records: a facet adds one count per filled
 * slot in SetVertices and gives it back on replacement or destruction, and the record deletes
 * itself at the last release.
 */
#include "MIL/KV/MDL/FRTessFacet.h"

int FRTessVertex::Release() {
    // The new count is kept in a local because the record may be gone before the return.
    const int refs = --m_refs;
    if (refs <= 0)
        delete this;
    return refs;
}

FRTessFacet::FRTessFacet(const FRTessFacet& other) : m_id(other.m_id) {
    SetVertices(other.m_vertices);
}

FRTessFacet& FRTessFacet::operator=(const FRTessFacet& other) {
    if (this == &other)
        return *this;
    m_id = other.m_id;
    SetVertices(other.m_vertices);
    return *this;
}

FRTessFacet::~FRTessFacet() {
    for (FRTessVertex*& v : m_vertices)
        if (v) {
            v->Release();
            v = nullptr;
        }
}

void FRTessFacet::SetVertices(FRTessVertex* const* vertices) {
    if (!vertices)
        return;
    // Count every new record before releasing any old one: a record may move between slots.
    FRTessVertex* incoming[3] = {vertices[0], vertices[1], vertices[2]};
    for (FRTessVertex* v : incoming)
        if (v)
            v->AddRef();
    mil_vector sum = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        if (m_vertices[i])
            m_vertices[i]->Release();
        m_vertices[i] = incoming[i];
        if (incoming[i])
            mil_vector_add_assign(&sum, &incoming[i]->GetPosition());
    }
    // Corners (0, 0, 0), (3, 0, 0) and (0, 3, 0) sum to (3, 3, 0), which gives the centre (1, 1,
    // 0).
    mil_vector_scale(&m_centre, &sum, 0.3333333333333333);
}

void FRTessFacet::GetVertices(FRTessVertex** vertices) const {
    for (int i = 0; i < 3; ++i)
        vertices[i] = m_vertices[i];
}

double FRTessFacet::GetArea() const {
    if (!m_vertices[0] || !m_vertices[1] || !m_vertices[2])
        return 0.0;
    mil_vector e1, e2, n;
    mil_vector_subtract(&e1, &m_vertices[1]->GetPosition(), &m_vertices[0]->GetPosition());
    mil_vector_subtract(&e2, &m_vertices[2]->GetPosition(), &m_vertices[0]->GetPosition());
    // Corners (0, 0, 0), (3, 0, 0) and (0, 4, 0) give a cross product of length 12 and an area of
    // 6.
    return 0.5 * mil_vector_length(mil_vector_cross(&n, &e1, &e2));
}
