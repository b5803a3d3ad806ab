/*
 * Reads a host vertex through its COM interface and returns plain layer results. Each method turns
 * a null vertex into the MDL_NULL result before any host call and reports a failed query or
 * position call through MDL_FAIL.
 */
#include "MIL/KV/MDL/MDLVertex.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"
#include "host/api/IEnumEdges.h"

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLVertex.cpp";

} // namespace

mil_entity_result MDLVertex::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "IVertex::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

mil_vector_result MDLVertex::GetPoint() const {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    if (!Get())
        return MDL_NULL(result);
    double point[3] = {};
    if (mdl_failed(Get()->IGetPoint(point)))
        return MDL_FAIL(result, "IVertex::IGetPoint");
    result.value = {point[0], point[1], point[2]};
    return result;
}

mil_int_result MDLVertex::GetEdges(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    kv::ComPtr<IEnumEdges> edges;
    // A refused or empty enumeration is no failure here: the status stays MIL_OK and the value is
    // the count the list came in with.
    if (Get()->EnumEdges(&edges) == S_OK && edges) {
        edges->Reset();
        kv::ComPtr<IEdge> edge;
        ULONG fetched = 0;
        // One edge per call; any answer other than exactly one non-null edge ends the walk.
        while (edges->Next(1, &edge, &fetched) == S_OK && fetched == 1 && edge)
            list->AddUnique(edge.Get());
    }
    result.value = list->GetCount();
    return result;
}
