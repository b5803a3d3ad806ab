/*
 * Answers questions about one host edge by calling the host and turning its plain arrays and raw
 * interfaces into the layer's result records. A result carries a status beside its value, so a
 * clean "no" (false with MIL_OK) stays distinct from a call that could not be made. The methods
 * test the held pointer before using it, and GetCurveParams and GetLength do so by way of
 * GetCurve. Host failures go through MDL_FAIL with the name of the call. Interfaces received as
 * raw pointers are handed to the result's holder with mdl_take, while temporary ones live in a
 * ComPtr and are gone by the return.
 */
#include "MIL/KV/MDL/MDLEdge.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"
#include "host/api/IEnumCoEdges.h"

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLEdge.cpp";

// The host's curve-parameter record: start point, end point, start and end parameter, then
// values the layer does not read.
constexpr int kCurveParamsSize = 12;
// The host's evaluation record: point, tangent, then values the layer does not read.
constexpr int kEvaluationSize = 20;

} // namespace

mil_entity_result MDLEdge::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    // QueryInterface adds a reference for its caller; mdl_take passes that one to the holder, so
    // no Release belongs here.
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "IEdge::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

mil_curve_result MDLEdge::GetCurve() const {
    mil_curve_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ICurve* curve = nullptr;
    if (mdl_failed(Get()->IGetCurve(&curve)))
        return MDL_FAIL(result, "IEdge::IGetCurve");
    mdl_take(result.value, curve);
    return result;
}

mil_bool_result MDLEdge::GetCurveParams(double* start, double* end, mil_vector* start_point,
                                        mil_vector* end_point) const {
    mil_bool_result result{MIL_OK, false};
    // The curve itself is not read. Asking for it covers the null edge and makes an edge without
    // an obtainable curve fail with GetCurve's status, so Get() can be used below without another
    // test.
    const mil_curve_result curve = GetCurve();
    if (curve.status != MIL_OK) {
        result.status = curve.status;
        return result;
    }
    double record[kCurveParamsSize] = {};
    if (mdl_failed(Get()->IGetCurveParams(record)))
        return MDL_FAIL(result, "IEdge::IGetCurveParams");
    // Outputs are written only once the host has answered, so the caller's variables keep their
    // values on failure.
    if (start_point)
        *start_point = {record[0], record[1], record[2]};
    if (end_point)
        *end_point = {record[3], record[4], record[5]};
    if (start)
        *start = record[6];
    if (end)
        *end = record[7];
    result.value = true;
    return result;
}

mil_bool_result MDLEdge::GetParamInfo(double t, mil_vector* point, mil_vector* tangent) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double record[kEvaluationSize] = {};
    if (mdl_failed(Get()->IEvaluate(t, record)))
        return MDL_FAIL(result, "IEdge::IEvaluate");
    if (point)
        *point = {record[0], record[1], record[2]};
    if (tangent) {
        // The host's tangent need not have length 1. A raw (0, 0, 2) is handed on as (0, 0, 1).
        const mil_vector raw{record[3], record[4], record[5]};
        mil_vector_normalise(tangent, &raw);
    }
    result.value = true;
    return result;
}

mil_bool_result MDLEdge::GetClosestPointOn(const mil_vector& point, mil_vector* closest,
                                           double* parameter) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The first three numbers are the point, the fourth its curve parameter.
    double answer[4] = {};
    if (mdl_failed(Get()->IGetClosesePointOn(point.x, point.y, point.z, answer)))
        return MDL_FAIL(result, "IEdge::IGetClosesePointOn");
    if (closest)
        *closest = {answer[0], answer[1], answer[2]};
    if (parameter)
        *parameter = answer[3];
    result.value = true;
    return result;
}

mil_bool_result MDLEdge::IsOnEdge(const mil_vector& point) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double answer[2] = {};
    // Compared with S_OK instead of going through mdl_failed: any other answer, even a failure
    // code, simply means "not on the edge" and leaves the status at MIL_OK. The array is only
    // there because the call wants one; its numbers are dropped.
    result.value = Get()->IsPointOnEdge(point.x, point.y, point.z, answer) == S_OK;
    return result;
}

mil_bool_result MDLEdge::EdgeInFaceSense(const MDLFace& face) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL sense = 0;
    if (mdl_failed(Get()->IEdgeInFaceSense(face.Get(), &sense)))
        return MDL_FAIL(result, "IEdge::IEdgeInFaceSense");
    result.value = sense == kv::host::kEdgeWithCoEdge;
    return result;
}

mil_bool_result MDLEdge::GetAdjFaces(MDLFace* first, MDLFace* second) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The host hands out IFace2 while the conversion below asks for IFace, so two sets of pointers
    // are needed. Both are ComPtr, which releases them on each way out.
    kv::ComPtr<IFace2> faces[2];
    if (mdl_failed(Get()->IGetTwoAdjacentFaces2(&faces[0], &faces[1])))
        return MDL_FAIL(result, "IEdge::IGetTwoAdjacentFaces2");
    kv::ComPtr<IFace2> asked[2];
    bool answered = true;
    for (int i = 0; i < 2; ++i) {
        // A missing neighbour is not an error. An edge with one face leaves its slot null and does
        // not clear the answered flag.
        if (!faces[i])
            continue;
        if (faces[i]->QueryInterface(IID_IFace, reinterpret_cast<void**>(&asked[i])) != S_OK)
            answered = false;
        faces[i] = nullptr;
    }
    // Both conversions are finished before either holder is touched, so a failed one cannot leave
    // the caller with one new and one old face. With only the first face present, first is set,
    // second becomes null and the value is true; with neither, the value is false and the status
    // still MIL_OK.
    if (answered && (asked[0] || asked[1])) {
        *first = asked[0].Get();
        *second = asked[1].Get();
        result.value = true;
    }
    return result;
}

mil_vertex_result MDLEdge::GetStartVertex() const {
    mil_vertex_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IVertex* vertex = nullptr;
    if (mdl_failed(Get()->IGetStartVertex(&vertex)))
        return MDL_FAIL(result, "IEdge::IGetStartVertex");
    mdl_take(result.value, vertex);
    return result;
}

mil_vertex_result MDLEdge::GetEndVertex() const {
    mil_vertex_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IVertex* vertex = nullptr;
    if (mdl_failed(Get()->IGetEndVertex(&vertex)))
        return MDL_FAIL(result, "IEdge::IGetEndVertex");
    mdl_take(result.value, vertex);
    return result;
}

mil_double_result MDLEdge::GetLength() const {
    mil_double_result result{MIL_OK, 0.0};
    const mil_curve_result curve = GetCurve();
    if (curve.status != MIL_OK) {
        result.status = curve.status;
        return result;
    }
    double record[kCurveParamsSize] = {};
    if (mdl_failed(Get()->IGetCurveParams(record)))
        return MDL_FAIL(result, "IEdge::IGetCurveParams");
    // The curve may run on beyond the edge, so the edge's own end parameters limit the
    // measurement: an edge from 0.2 to 0.7 asks for GetLength(0.2, 0.7). The curve's status and
    // value are returned unchanged.
    return curve.value.GetLength(record[6], record[7]);
}

mil_box_result MDLEdge::GetBox() const {
    mil_box_result result{MIL_OK, {}};
    // Done before the null test so that each early return below hands back an empty box, not an
    // unset one.
    mil_box_init_empty(&result.value);
    if (!Get())
        return MDL_NULL(result);
    kv::ComPtr<IBody2> wire;
    if (mdl_failed(Get()->CreateWireBody(&wire)))
        return MDL_FAIL(result, "IEdge::CreateWireBody");
    if (!wire)
        return result;
    double box[6] = {};
    // The answer is kept in hr so that the temporary body can be released before a failure is
    // reported. The six numbers are the low corner, then the high corner.
    const HRESULT hr = wire->IGetBodyBox(box);
    wire = nullptr;
    if (mdl_failed(hr))
        return MDL_FAIL(result, "IBody::IGetBodyBox");
    const mil_vector low{box[0], box[1], box[2]}, high{box[3], box[4], box[5]};
    mil_box_set(&result.value, &low, &high);
    return result;
}

mil_coedge_result MDLEdge::GetFirstCoEdge() const {
    mil_coedge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    kv::ComPtr<IEnumCoEdges> coedges;
    // A call that succeeds but yields no enumerator counts as a failure too, since Next is called
    // on it straight after.
    if (mdl_failed(Get()->EnumCoEdges(&coedges)) || !coedges)
        return MDL_FAIL(result, "IEdge::EnumCoEdges");
    kv::ComPtr<ICoEdge> coedge;
    ULONG fetched = 0;
    const HRESULT hr = coedges->Next(1, &coedge, &fetched);
    coedges = nullptr;
    if (mdl_failed(hr))
        return MDL_FAIL(result, "IEnumCoEdges::Next");
    // Plain assignment, not mdl_take: the ComPtr still owns its reference and gives it up on
    // return, so the holder must have one of its own.
    result.value = coedge.Get();
    return result;
}

mil_int_result MDLEdge::GetAllCoEdges(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    kv::ComPtr<IEnumCoEdges> coedges;
    if (mdl_failed(Get()->EnumCoEdges(&coedges)) || !coedges)
        return MDL_FAIL(result, "IEdge::EnumCoEdges");
    kv::ComPtr<ICoEdge> coedge;
    ULONG fetched = 0;
    // Coedges are fetched one at a time because no count is asked for beforehand; the first answer
    // other than S_OK with an object ends the walk.
    while (coedges->Next(1, &coedge, &fetched) == S_OK && coedge)
        list->Add(coedge.Get());
    coedge = nullptr;
    coedges = nullptr;
    // This counts the whole list, including what it held on entry: a list that arrives with three
    // entries and gains two gives 5.
    result.value = list->GetCount();
    return result;
}
