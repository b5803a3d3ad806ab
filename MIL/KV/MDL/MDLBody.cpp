#include "MIL/KV/MDL/MDLBody.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"
#include "MIL/MilOptions.h"
#include "host/api/IEnumFaces.h"

#include <vector>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLBody.cpp";

} // namespace

mil_entity_result MDLBody::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "KV API Failure: [ IBody::QueryInterface in MDLBody::GetEntity() ]");
    mdl_take(result.value, entity);
    return result;
}

mil_box_result MDLBody::GetBox() const {
    mil_box_result result{MIL_OK, {}};
    mil_box_init_empty(&result.value);
    if (!Get())
        return MDL_NULL(result);
    double box[6] = {};
    if (mdl_failed(Get()->IGetBodyBox(box)))
        return MDL_FAIL(result, "KV API Failure: [ IBody::IGetBodyBox in MDLBody::GetBox() ]");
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
        return MDL_FAIL(result, "KV API Failure: [ IBody::GetFaceCount in MDLBody::GetNumFaces() ]");
    result.value = count;
    return result;
}

mil_face_result MDLBody::GetFirstFace() const {
    mil_face_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IFace2* face = nullptr;
    if (mdl_failed(Get()->IGetFirstFace(&face)))
        return MDL_FAIL(result, "KV API Failure: [ IBody::IGetFirstFace in MDLBody::GetFirstFace() ]");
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
    LONG count = 0;
    if (mdl_failed(Get()->GetFaceCount(&count)))
        return MDL_FAIL(result, "KV API Failure: [ IBody::GetFaceCount in MDLBody::GetNumFaces() ]");
    if (count <= 0)
        return result;
    IEnumFaces* faces = nullptr;
    if (mdl_failed(Get()->EnumFaces(&faces)) || !faces)
        return MDL_FAIL(result, "KV API Failure: [ IBody::EnumFaces in MDLBody::GetAllFaces() ]");
    std::vector<IFace2*> items(count, nullptr);
    ULONG fetched = 0;
    const HRESULT hr = faces->Next(static_cast<ULONG>(count), items.data(), &fetched);
    faces->Release();
    for (IFace2* face : items) {
        if (!face)
            continue;
        if (!mdl_failed(hr))
            list->Add(face);
        face->Release();
    }
    if (mdl_failed(hr))
        return MDL_FAIL(result, "Kelvane API Failure : [ IEnumFaces::Next() in MOD_BODY::all_faces() ]");
    result.value = count;
    return result;
}

mil_body_result MDLBody::Copy() const {
    mil_body_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IBody2* copy = nullptr;
    if (mdl_failed(Get()->ICopy(&copy)))
        return MDL_FAIL(result, "KV API Failure: [ IBody::ICopy in MDLBody::Copy() ]");
    mdl_take(result.value, copy);
    return result;
}

mil_bool_result MDLBody::CheckIfSheet() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    IBody2* second = nullptr;
    if (Get()->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&second)) != S_OK || !second)
        return MDL_NULL(result);
    LONG type = -1;
    const HRESULT hr = second->GetType(&type);
    second->Release();
    if (mdl_failed(hr))
        return MDL_FAIL(result, "KV API Failure: [ IBody::GetType in MDLBody::CheckIfSheet() ]");
    result.value = type == 1;
    return result;
}

mil_bool_result MDLBody::GetExtremePoint(const mil_vector& direction, mil_vector* point) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    double x = 0.0, y = 0.0, z = 0.0, spare = 0.0;
    if (mdl_failed(Get()->GetExtremePoint(direction.x, direction.y, direction.z, &x, &y, &z, &spare)))
        return MDL_FAIL(result, "KV API Failure: [ IBody::GetExtremePoint in MDLBody::GetExtremePoint() ]");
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
        return MDL_FAIL(result,
                        "KV API Failure: [ IBody::IGetMassProperties in MDLBody::GetMassProperties() ]");
    if (point)
        *point = {record[0], record[1], record[2]};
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
        return MDL_FAIL(
            result,
            "KV API Failure: [ IBody::RemoveRedundantTopology in MDLBody::RemoveRedundantTopology() ]");
    result.value = done == 1;
    return result;
}

mil_bool_result MDLBody::HasAllSurfaces() const {
    mil_bool_result result{MIL_OK, false};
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
        MDL_NULL(result);
        result.status = MIL_OK;
        return result;
    }
    LONG answer = 0;
    if (mdl_failed(Get()->Check(&answer))) {
        MDL_FAIL(result, "KV API Failure: [ IBody::Check in MDLBody::MILCheck() ]");
        result.status = MIL_OK;
        return result;
    }
    result.value = (answer & 1) != 0;
    return result;
}

mil_bool_result MDLBody::Discard() const {
    return {MIL_OK, true};
}
