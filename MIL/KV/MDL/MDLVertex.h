// The vertex wrapper: one counted host vertex, its position and the edges that meet at it.
#pragma once

#include "MIL/KV/MDL/MDLHolder.h"
#include "MIL/MilStatus.h"
#include "host/api/IVertex.h"

class mil_com_list;
struct mil_entity_result;

/// Holds one host vertex (null allowed).
class MDLVertex : public MDLHolder<MDLVertex, IVertex> {
public:
    using MDLHolder::MDLHolder;
    using MDLHolder::operator=;

    mil_entity_result GetEntity() const;
    mil_vector_result GetPoint() const;
    /// Adds each edge at the vertex not yet in list; the value is the list's count afterwards.
    mil_int_result GetEdges(mil_com_list* list) const;
};
