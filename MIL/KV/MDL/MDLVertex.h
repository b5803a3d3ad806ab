// The vertex wrapper: one counted host vertex, its position and the edges that meet at it.
#pragma once

#include "platform/com/ComPtr.h"
#include "MIL/MilStatus.h"
#include "host/api/IVertex.h"

class mil_com_list;
struct mil_entity_result;

/// Holds one host vertex (null allowed).
class MDLVertex {
public:
    MDLVertex() = default;
    /// Takes its own reference on vertex.
    MDLVertex(IVertex* vertex) : m_vertex(vertex) {}
    MDLVertex& operator=(IVertex* vertex) {
        m_vertex = vertex;
        return *this;
    }
    IVertex* Get() const { return m_vertex.Get(); }
    IVertex* operator->() const { return m_vertex.Get(); }
    bool operator==(const MDLVertex& other) const = default;
    bool operator==(const IVertex* vertex) const { return m_vertex.Get() == vertex; }

    mil_entity_result GetEntity() const;
    mil_vector_result GetPoint() const;
    /// Adds each edge at the vertex not yet in list; the value is the list's count afterwards.
    mil_int_result GetEdges(mil_com_list* list) const;

private:
    kv::ComPtr<IVertex> m_vertex;
};
