/*
 * Wraps one host body and turns host calls into results that carry a status and a value. The usual
 * path is that a null body returns through MDL_NULL, a failed host call through MDL_FAIL with the
 * call's name, and otherwise the host's answer is stored in the result. HasAllSurfaces and the
 * MILCheck without argument instead report trouble as a false value with status 0. The list
 * queries build on each other: HasAllSurfaces walks the list from GetAllFaces, and GetAllVertices
 * the one from GetAllEdges. Although the methods are const, Trandform and AlignToAxis move the
 * host body itself.
 */
#include "MIL/KV/MDL/MDLBody.h"

#include "MIL/KV/MDL/MDLEnumerate.h"
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilComList.h"
#include "MIL/MilOptions.h"
#include "MIL/MilTransform.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include "host/api/IEnumFaces.h"
#include "host/api/IMathUtility.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLBody.cpp";

/// Adds the objects of the host's array to list in array order, each once and none that the list
/// already holds. An array without repeats, as the host gives, is checked once and added without
/// the list's look-ups.
void AddEachOnce(SAFEARRAY* array, mil_com_list* list) {
    // The vector objects keeps the array order for adding; the sorted copy serves only to bring
    // equal pointers together for the test. An array B, A, B sorts to A, B, B, so the AddUnique
    // loop runs and an empty list ends up with B, A.
    std::vector<IDispatch*> objects;
    mdl_for_each_object(array, [&objects](IDispatch* object) { objects.push_back(object); });
    std::vector<IDispatch*> sorted = objects;
    std::sort(sorted.begin(), sorted.end());
    if (list->GetCount() == 0 && std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) {
        for (IDispatch* object : objects)
            list->Add(object);
        return;
    }
    for (IDispatch* object : objects)
        list->AddUnique(object);
}

} // namespace

mil_entity_result MDLBody::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "IBody::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

mil_box_result MDLBody::GetBox() const {
    mil_box_result result{MIL_OK, {}};
    // Set before the null test so that a failure returns an empty box.
    mil_box_init_empty(&result.value);
    if (!Get())
        return MDL_NULL(result);
    double box[6] = {};
    if (mdl_failed(Get()->IGetBodyBox(box)))
        return MDL_FAIL(result, "IBody::IGetBodyBox");
    const mil_vector low{box[0], box[1], box[2]}, high{box[3], box[4], box[5]};
    mil_box_set(&result.value, &low, &high);
    return result;
}

mil_int_result MDLBody::GetNumFaces() const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    LONG count = 0;
    if (mdl_failed(Get()->GetFaceCount(&count)))
        return MDL_FAIL(result, "IBody::GetFaceCount");
    result.value = count;
    return result;
}

mil_face_result MDLBody::GetFirstFace() const {
    mil_face_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IFace2* face = nullptr;
    if (mdl_failed(Get()->IGetFirstFace(&face)))
        return MDL_FAIL(result, "IBody::IGetFirstFace");
    mdl_take(result.value, face);
    return result;
}

mil_edge_result MDLBody::GetFirstEdge() const {
    mil_edge_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    return result;
}

mil_int_result MDLBody::GetAllFaces(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    return mdl_enumerate<IFace2>(result, Get(), &IBody2::GetFaceCount, &IBody2::EnumFaces, list,
                                 {MDL_CALL("IBody::GetFaceCount"), MDL_CALL("IBody::EnumFaces"),
                                  MDL_CALL_AS("Kelvane API Failure : [ IEnumFaces::Next() in ")},
                                 kSource, __LINE__);
}

mil_body_result MDLBody::Copy() const {
    mil_body_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IBody2* copy = nullptr;
    if (mdl_failed(Get()->ICopy(&copy)))
        return MDL_FAIL(result, "IBody::ICopy");
    mdl_take(result.value, copy);
    return result;
}

mil_bool_result MDLBody::CheckIfSheet() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    kv::ComPtr<IBody2> second;
    if (Get()->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&second)) != S_OK || !second)
        return MDL_NULL(result);
    LONG type = -1;
    const HRESULT hr = second->GetType(&type);
    second = nullptr;
    if (mdl_failed(hr))
        return MDL_FAIL(result, "IBody::GetType");
    result.value = type == kv::host::kBodySheet;
    return result;
}

mil_bool_result MDLBody::GetExtremePoint(const mil_vector& direction, mil_vector* point) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double x = 0.0, y = 0.0, z = 0.0, spare = 0.0;
    if (mdl_failed(Get()->GetExtremePoint(direction.x, direction.y, direction.z, &x, &y, &z, &spare)))
        return MDL_FAIL(result, "IBody::GetExtremePoint");
    // The vector is written only after the host call has succeeded, so a failure leaves the
    // caller's point as it was.
    if (point)
        *point = {x, y, z};
    result.value = true;
    return result;
}

mil_bool_result MDLBody::GetMassProperties(mil_vector* point, double* values) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double record[12] = {};
    if (mdl_failed(Get()->IGetMassProperties(1.0, record)))
        return MDL_FAIL(result, "IBody::IGetMassProperties");
    if (point)
        *point = {record[0], record[1], record[2]};
    // The 12 numbers split into 3 and 9: record[3] to record[11] become values[0] to values[8], so
    // values needs room for nine.
    if (values)
        for (int i = 0; i < 9; ++i)
            values[i] = record[3 + i];
    result.value = true;
    return result;
}

mil_bool_result MDLBody::RemoveRedundantTopology() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL done = 0;
    if (mdl_failed(Get()->RemoveRedundantTopology(&done)))
        return MDL_FAIL(result, "IBody::RemoveRedundantTopology");
    result.value = done == 1;
    return result;
}

mil_bool_result MDLBody::HasAllSurfaces() const {
    mil_bool_result result{MIL_OK, false};
    // The status of GetAllFaces is not passed on: a null body leaves the list empty and so ends as
    // false with status 0.
    mil_com_list faces;
    GetAllFaces(&faces);
    if (faces.GetCount() == 0)
        return result;
    for (int i = 0; i < faces.GetCount(); ++i)
        if (MDLFace(static_cast<IFace2*>(faces.GetAt(i))).GetSurface().value == nullptr)
            return result;
    result.value = true;
    return result;
}

mil_bool_result MDLBody::MILCheck() const {
    if (mil_option_on(MIL_OPTION_FACE_CHECK))
        return HasAllSurfaces();
    // A predicate: a body the host cannot check counts as not valid, with status 0.
    mil_bool_result result{MIL_OK, false};
    if (!Get()) {
        // MDL_NULL is used here for its effect on result, not to return; the status is then put
        // back so that callers see a plain no.
        MDL_NULL(result);
        result.status = MIL_OK;
        return result;
    }
    LONG answer = 0;
    if (mdl_failed(Get()->Check(&answer))) {
        MDL_FAIL(result, "IBody::Check");
        result.status = MIL_OK;
        return result;
    }
    // Only the lowest bit decides: answers 1 and 3 count as valid, 0 and 2 do not.
    result.value = (answer & 1) != 0;
    return result;
}

mil_bool_result MDLBody::Discard() const {
    return {MIL_OK, true};
}

mil_int_result MDLBody::GetAllEdges(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    kv::ComPtr<IBody2> second;
    if (Get()->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&second)) != S_OK || !second)
        return result;
    LONG count = 0;
    if (Get()->GetEdgeCount(&count) == S_OK && count > 0) {
        VARIANT edges;
        VariantInit(&edges);
        second->GetEdges(&edges);
        if ((edges.vt & VT_ARRAY) && edges.parray)
            AddEachOnce(edges.parray, list);
        // Clearing frees the array together with the references it holds, so it must come after
        // the edges have been added to list.
        VariantClear(&edges);
        result.value = list->GetCount();
    }
    return result;
}

mil_int_result MDLBody::GetAllVertices(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    mil_com_list edges;
    GetAllEdges(&edges);
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(i)));
        // The vertex holder returned by each call is a temporary that lasts to the end of the
        // statement, so it still holds the vertex while AddUnique runs.
        list->AddUnique(edge.GetStartVertex().value.Get());
        list->AddUnique(edge.GetEndVertex().value.Get());
    }
    result.value = list->GetCount();
    return result;
}

mil_bool_result MDLBody::GetIntersectionEdges(const MDLBody& tool, mil_com_list* list) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get() || !tool.Get())
        return MDL_NULL(result);
    LONG pairs = 0;
    if (mdl_failed(Get()->IGetIntersectionEdgeCount(tool.Get(), &pairs)))
        return MDL_FAIL(result, "IBody::IGetIntersectionEdgeCount");
    // The host fills two slots per pair: 3 pairs need 6 slots, and the loop below takes slots 0, 2
    // and 4. A negative count gives an empty array.
    std::vector<IEdge*> edges(2 * static_cast<size_t>(pairs > 0 ? pairs : 0), nullptr);
    const bool failed =
        pairs > 0 && mdl_failed(Get()->IGetIntersectionEdges(tool.Get(), pairs, edges.data()));
    // The references the host handed out, dropped when this returns.
    const std::vector<kv::ComPtr<IEdge>> held = mdl_adopt_all(edges);
    // Tested only after the adoption, so references delivered before a failure are released as
    // well.
    if (failed)
        return MDL_FAIL(result, "IBody::IGetIntersectionEdges");
    for (size_t i = 0; i < edges.size(); i += 2)
        list->Add(edges[i]);
    result.value = true;
    return result;
}

mil_bool_result MDLBody::Trandform(const mil_transform* t) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // Slots 0 to 8 hold the matrix, with m[1][2] in slot 3 * 1 + 2 = 5, slots 9 to 11 the
    // translation and slot 12 the scale; 13 to 15 stay 0. The preset is the identity with scale 1,
    // sent as it stands when t is null.
    double record[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    if (t) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                record[3 * i + j] = t->matrix.m[i][j];
        record[9] = t->translation.x;
        record[10] = t->translation.y;
        record[11] = t->translation.z;
        record[12] = t->scale;
    }
    VARIANT_BOOL done = 0;
    if (mdl_failed(Get()->ISetXform(record, &done)))
        return MDL_FAIL_AS(result, "KV API Failure: [ IBody::ISetXformin ");
    result.value = done == 1;
    return result;
}

mil_bool_result MDLBody::MILCheck(unsigned char* check) const {
    mil_bool_result result{MIL_OK, false};
    *check = 0;
    if (!Get())
        return MDL_NULL(result);
    LONG answer = 0;
    if (mdl_failed(Get()->Check(&answer)))
        return MDL_FAIL(result, "IBody::Check");
    *check = static_cast<unsigned char>(answer & 0xff);
    // True means that the host answered, not that the body is valid; the verdict is in check. An
    // answer of 0x103 leaves 3 there.
    result.value = true;
    return result;
}

mil_bool_result MDLBody::GetTransformTo(const MDLBody& other, mil_transform* transform) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    if (!other.Get())
        return result;
    kv::ComPtr<IBody2> second;
    if (Get()->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&second)) != S_OK || !second)
        return result;
    kv::ComPtr<IMathTransform> moved;
    VARIANT_BOOL is_copy = 0;
    // The order of the tests matters: the call fills moved and is_copy before they are read, and
    // transform is converted only once a moved copy is confirmed.
    result.value = second->GetTransformTo(other.Get(), &moved, &is_copy) == S_OK && is_copy != 0 && moved &&
                   mil_transform_from_host(moved.Get(), transform);
    return result;
}

mil_bool_result MDLBody::AlignToAxis(const mil_vector& p, const mil_vector& d, mil_transform* forward,
                                     mil_transform* inverse) const {
    // Angle a turns d about x into the xz plane, and b then turns it about y onto the x axis. For
    // d = (0, 1, 0) both are a quarter turn; for d = (0, 0, 1), a is 0 and b a quarter turn. Only
    // the direction of d counts, not its length.
    const double a = std::atan2(d.y, d.z);
    const double b = std::atan2(std::sqrt(d.y * d.y + d.z * d.z), d.x);
    mil_vector back;
    mil_vector_negate(&back, &p);
    mil_transform step;
    // The point p goes to the origin first, because the rotations turn about axes through the
    // origin.
    mil_transform_translate(forward, &back);
    mil_transform_compose_assign(forward, mil_transform_rotation(&step, a, &mil_x_axis));
    mil_transform_compose_assign(forward, mil_transform_rotation(&step, b, &mil_y_axis));
    // The inverse undoes the steps in reverse order: -b about y, -a about x, then back by p.
    mil_transform_rotation(inverse, -b, &mil_y_axis);
    mil_transform_compose_assign(inverse, mil_transform_rotation(&step, -a, &mil_x_axis));
    mil_transform_compose_assign(inverse, mil_transform_translate(&step, &p));
    const mil_bool_result moved = Trandform(forward);
    // The status is MIL_OK in every case, so a null body or a failed move shows only as false;
    // both transforms are filled even then.
    return {MIL_OK, moved.value};
}
