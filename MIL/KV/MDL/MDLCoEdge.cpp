/*
 * Reads a host coedge and presents it in the direction that the orientation option asks for. With
 * the option on, the host's own direction is passed through; with it off, the ends are swapped,
 * the tangent is negated, and next and previous change places. The host offers a step in one
 * direction only, so the opposite step is found by walking round the loop until it closes. The
 * sense, partner, loop, edge and face parameters do not depend on the option. An empty wrapper is
 * reported as null, and a failing host call is reported under the name of that call.
 */
#include "MIL/KV/MDL/MDLCoEdge.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilOptions.h"

#include <utility>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLCoEdge.cpp";

// The host's coedge curve-parameter record: start and end point, start and end parameter, spares.
constexpr int kCurveParamsSize = 10;
// The host's coedge evaluation record: point, tangent, then values the layer does not read.
constexpr int kEvaluationSize = 20;

// Asked anew on each call and not stored in the wrapper, so a change of the option also affects
// coedges that already exist.
bool oriented() {
    return mil_option_on(MIL_OPTION_ORIENTATION);
}

} // namespace

mil_bool_result MDLCoEdge::GetStartEndParamsPos(double* start, double* end, mil_vector* start_point,
                                                mil_vector* end_point) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double record[kCurveParamsSize] = {};
    if (mdl_failed(Get()->IGetCurveParams(record)))
        return MDL_FAIL(result, "ICoEdge::IGetCurveParams");
    mil_vector first{record[0], record[1], record[2]}, last{record[3], record[4], record[5]};
    double t0 = record[6], t1 = record[7];
    // Points and parameters must be swapped together, or a parameter would no longer belong to its
    // point. If the host reports 0 to 2, the caller gets start 2 and end 0 with the option off, so
    // start may be the larger value.
    if (!oriented()) {
        std::swap(first, last);
        std::swap(t0, t1);
    }
    if (start)
        *start = t0;
    if (end)
        *end = t1;
    if (start_point)
        *start_point = first;
    if (end_point)
        *end_point = last;
    result.value = true;
    return result;
}

mil_bool_result MDLCoEdge::GetParamInfo(double t, mil_vector* point, mil_vector* tangent) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double record[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(t, record)))
        return MDL_FAIL(result, "ICoEdge::IEvaluate");
    if (point)
        *point = {record[0], record[1], record[2]};
    if (tangent) {
        // Only the direction of the tangent depends on the option. The parameter t is the host's
        // own in both cases, and so is the point.
        const mil_vector raw{record[3], record[4], record[5]};
        mil_vector_normalise(tangent, &raw);
        if (!oriented())
            mil_vector_negate(tangent, tangent);
    }
    result.value = true;
    return result;
}

mil_bool_result MDLCoEdge::GetFaceParams(double t, double* uv) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double answer[2] = {};
    const HRESULT hr = Get()->IGetFaceParams(t, answer);
    // S_FALSE is a success code in COM that here means no curve, so it is answered with MIL_OK and
    // false before the test for failures.
    if (hr == S_FALSE)
        return result;
    if (mdl_failed(hr))
        return MDL_FAIL(result, "ICoEdge::IGetFaceParams");
    // Unlike the outputs of the methods above, uv is written without a null test: it must have
    // room for two doubles.
    uv[0] = answer[0];
    uv[1] = answer[1];
    result.value = true;
    return result;
}

mil_bool_result MDLCoEdge::GetSense() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL sense = 0;
    if (mdl_failed(Get()->GetSense(&sense)))
        return MDL_FAIL(result, "ICoEdge::GetSense");
    // Just the low byte is compared. VARIANT_BOOL has 16 bits, so a VARIANT_TRUE of 0xFFFF becomes
    // 255 before the comparison.
    result.value = static_cast<unsigned char>(sense & 0xff) != kv::host::kCoEdgeAgainstEdge;
    return result;
}

namespace {

// One step along the host's loop order; a failing host call is reported for the caller.
mil_coedge_result host_next(const MDLCoEdge& coedge, const mdl_failure& failure) {
    mil_coedge_result result{MIL_OK, {}};
    if (!coedge.Get())
        return MDL_NULL(result);
    // A host that succeeds without a next coedge gives MIL_OK and an empty value. Callers must
    // therefore test the status and the value separately, as walk_back does.
    ICoEdge* next = nullptr;
    if (mdl_failed(coedge->IGetNext(&next)))
        return mdl_fail(result, failure, kSource, __LINE__);
    mdl_take(result.value, next);
    return result;
}

// Walks the host's order from start until it comes back; the coedge before start, or null when
// the walk ends at a missing coedge. A failing step ends the walk with its status.
mil_coedge_result walk_back(const MDLCoEdge& start, const mdl_failure& failure) {
    mil_coedge_result result{MIL_OK, {}};
    // In a loop A, B, C started at B, the steps reach C, then A, then B again, and current is then
    // A, the one before B. A loop of a single coedge returns that coedge at the first step. The
    // cost is one host call for each coedge, and the walk relies on the order coming back to start
    // or ending in null.
    MDLCoEdge current = start;
    for (;;) {
        mil_coedge_result step = host_next(current, failure);
        if (step.status != MIL_OK) {
            result.status = step.status;
            return result;
        }
        if (step.value == nullptr)
            return result;
        if (step.value == start) {
            result.value = current;
            return result;
        }
        current = step.value;
    }
}

} // namespace

mil_coedge_result MDLCoEdge::GetNext() const {
    if (oriented())
        return host_next(*this, MDL_CALL("ICoEdge::IGetNext"));
    mil_coedge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    // A failing step keeps its status here and reaches the caller, whereas GetPrevious answers the
    // same case with MIL_OK and an empty value.
    return walk_back(*this, MDL_CALL("ICoEdge::IGetNext"));
}

mil_coedge_result MDLCoEdge::GetPrevious() const {
    if (!oriented())
        return host_next(*this, MDL_CALL("ICoEdge::IGetNext"));
    mil_coedge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    mil_coedge_result walked = walk_back(*this, MDL_CALL("ICoEdge::IGetNext"));
    // A failing step was reported by the walk; the previous coedge is then unknown.
    if (walked.status != MIL_OK)
        return result;
    return walked;
}

mil_coedge_result MDLCoEdge::GetPartner() const {
    mil_coedge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ICoEdge* partner = nullptr;
    if (mdl_failed(Get()->IGetPartner(&partner)))
        return MDL_FAIL(result, "ICoEdge::IGetPartner");
    // The reference the host returned passes to the wrapper, which releases it. The same holds for
    // the loop and the edge below.
    mdl_take(result.value, partner);
    return result;
}

mil_loop_result MDLCoEdge::GetLoop() const {
    mil_loop_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ILoop* loop = nullptr;
    if (mdl_failed(Get()->IGetLoop(&loop)))
        return MDL_FAIL(result, "ICoEdge::IGetLoop");
    mdl_take(result.value, loop);
    return result;
}

mil_edge_result MDLCoEdge::GetEdge() const {
    mil_edge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEdge* edge = nullptr;
    if (mdl_failed(Get()->IGetEdge(&edge)))
        return MDL_FAIL(result, "ICoEdge::IGetEdge");
    mdl_take(result.value, edge);
    return result;
}

mil_face_result MDLCoEdge::GetPartnerFace() const {
    // On an open boundary the partner is empty, and the chain carries on with empty wrappers. The
    // caller sees the status of the final GetFace, not that of the two steps before it.
    const mil_coedge_result partner = GetPartner();
    const mil_loop_result loop = partner.value.GetLoop();
    return loop.value.GetFace();
}
