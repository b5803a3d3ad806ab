/*
 * Forwards each question about a loop to the held host interface and packs the answer into a
 * result record. A method starts from a record with MIL_OK and an empty value, then leaves early
 * with a reported status when the holder is null or the host answers anything but S_OK, so the
 * value is filled only on success. Interface pointers pass through mdl_take, which leaves the
 * record as the owner of one reference. The methods keep no state between calls.
 */
#include "MIL/KV/MDL/MDLLoop.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLLoop.cpp";

} // namespace

mil_entity_result MDLLoop::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "ILoop::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

mil_int_result MDLLoop::GetNumEdges() const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    LONG count = 0;
    if (mdl_failed(Get()->GetEdgeCount(&count)))
        return MDL_FAIL(result, "ILoop::GetEdgeCount");
    result.value = count;
    return result;
}

mil_face_result MDLLoop::GetFace() const {
    mil_face_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IFace2* face = nullptr;
    if (mdl_failed(Get()->IGetFace(&face)))
        return MDL_FAIL(result, "ILoop::IGetFace");
    mdl_take(result.value, face);
    return result;
}

// A null coedge with MIL_OK means the loop has none, while a failed call also gives null but with
// another status, so callers must look at the status first.
mil_coedge_result MDLLoop::GetFirstCoEdge() const {
    mil_coedge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ICoEdge* coedge = nullptr;
    if (mdl_failed(Get()->IGetFirstCoEdge(&coedge)))
        return MDL_FAIL(result, "ILoop::IGetFirstCoEdge");
    mdl_take(result.value, coedge);
    return result;
}

// Walking a face's loops ends on a null value with status MIL_OK; a null with another status is a
// broken walk, not its end.
mil_loop_result MDLLoop::GetNext() const {
    mil_loop_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ILoop* next = nullptr;
    if (mdl_failed(Get()->IGetNext(&next)))
        return MDL_FAIL(result, "ILoop::IGetNext");
    mdl_take(result.value, next);
    return result;
}

mil_bool_result MDLLoop::IsExternal() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL outer = 0;
    if (mdl_failed(Get()->IsOuter(&outer)))
        return MDL_FAIL(result, "ILoop::IsOuter");
    // VARIANT_TRUE is -1, so the test is against 0 and not against 1.
    result.value = outer != 0;
    return result;
}

mil_body_result MDLLoop::RevolvePlanarLoop(const mil_vector& point, const mil_vector& direction,
                                           double angle) const {
    mil_body_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    // This comes after the null check, so a null loop is still reported for a zero angle. The host
    // is not asked for a body without extent; the caller gets MIL_OK with a null body and must
    // test for it.
    if (angle > -mil_pos_tol && angle < mil_pos_tol)
        return result;
    // Anything beyond a full turn (with room for rounding) is a full turn.
    if (angle > mil_two_pi + 1e-8)
        angle = mil_two_pi;
    // The host takes plain arrays of three doubles. An angle of 7.0 arrives here as mil_two_pi,
    // while 6.0 arrives unchanged.
    const double at[3] = {point.x, point.y, point.z}, along[3] = {direction.x, direction.y, direction.z};
    IBody2* body = nullptr;
    if (mdl_failed(Get()->IRevolvePlanarLoop(at, along, angle, &body)))
        return MDL_FAIL(result, "ILoop::IRevolvePlanarLoop");
    mdl_take(result.value, body);
    return result;
}
