/*
 * Answers questions about one host face: its box, area and surface, its neighbours in the
 * topology, and its triangles. Simple queries make one host call and copy the answer into a result
 * record whose status tells a null face or a failed call from a real answer. Others build on
 * these: IsOnFace uses GetEdges to rule out the boundary, GetFaceExtreme and GetCentroid work on
 * the temporary body from CreateSheetBody, and GetTessFacets turns the points of GetTessTriangles
 * into facets with normals. Lists passed in are added to, whereas the point vector of
 * GetTessTriangles is emptied first.
 */
#include "MIL/KV/MDL/MDLFace.h"

#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MDLEnumerate.h"
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumLoops.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <cmath>
#include <vector>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MDLFace.cpp";
// The host's closest-point answer: the point, then its surface parameters.
constexpr int kClosestPointSize = 5;

// Adds the interfaces of the host's array of objects to list, each with the list's own reference.
void add_objects(VARIANT* objects, mil_com_list* list) {
    // A variant that holds no array adds nothing.
    if (objects->vt & VT_ARRAY)
        mdl_for_each_object(objects->parray, [list](IDispatch* object) { list->Add(object); });
    // Must come after the walk: the interfaces visited are borrowed from the array, and clearing
    // the variant destroys the array and releases them. The list's own references keep the objects
    // alive from then on.
    VariantClear(objects);
}

} // namespace

mil_entity_result MDLFace::GetEntity() const {
    mil_entity_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IEntity* entity = nullptr;
    if (mdl_failed(Get()->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))))
        return MDL_FAIL(result, "IFace::QueryInterface");
    mdl_take(result.value, entity);
    return result;
}

mil_bool_result MDLFace::GetSense() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL opposite = -1;
    if (mdl_failed(Get()->FaceInSurfaceSense(&opposite)))
        return MDL_FAIL(result, "IFace::FaceInSurfaceSense");
    result.value = opposite == kv::host::kFaceAlongSurface;
    return result;
}

mil_box_result MDLFace::GetBox() const {
    mil_box_result result{MIL_OK, {}};
    // Set before the null test, so a failed query still returns an empty box.
    mil_box_init_empty(&result.value);
    if (!Get())
        return MDL_NULL(result);
    double box[6] = {};
    if (mdl_failed(Get()->IGetBox(box)))
        return MDL_FAIL(result, "IFace::IGetBox");
    const mil_vector low{box[0], box[1], box[2]}, high{box[3], box[4], box[5]};
    mil_box_set(&result.value, &low, &high);
    return result;
}

mil_bool_result MDLFace::GetUVBounds(double* bounds) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The host writes straight into the caller's array. It is not tested for null, and it must
    // have room for the host's full set of bounds.
    if (mdl_failed(Get()->IGetUVBounds(bounds)))
        return MDL_FAIL_AS(result, "KV API Failure: [ IFace::IGetUVBoundsin ");
    result.value = true;
    return result;
}

mil_vector_result MDLFace::GetClosestPointOn(const mil_vector& point) const {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    if (!Get())
        return MDL_NULL(result);
    double answer[kClosestPointSize] = {};
    if (mdl_failed(Get()->IGetClosestPointOn(point.x, point.y, point.z, answer)))
        return MDL_FAIL(result, "IFace::IGetClosestPointOn");
    result.value = {answer[0], answer[1], answer[2]};
    return result;
}

mil_bool_result MDLFace::IsOnFace(const mil_vector& point, bool exclude_edges) const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The boundary is tested first because a point on an edge also lies on the face and would pass
    // the distance test below. One matching edge settles the answer as false with status MIL_OK.
    if (exclude_edges) {
        mil_com_list edges;
        GetEdges(&edges);
        for (int i = 0; i < edges.GetCount(); ++i) {
            const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(i)));
            if (edge.IsOnEdge(point).value)
                return result;
        }
    }
    double answer[kClosestPointSize] = {};
    if (mdl_failed(Get()->IGetClosestPointOn(point.x, point.y, point.z, answer)))
        return MDL_FAIL(result, "IFace::IGetClosestPointOn");
    // The point is on the face when its closest point on the face coincides with it. Each
    // coordinate is compared on its own, so the tolerance region is a cube, not a sphere: a point
    // off by 0.8 of the tolerance in x, y and z passes although it is about 1.39 tolerances away.
    result.value = std::fabs(answer[0] - point.x) < mil_pos_tol &&
                   std::fabs(answer[1] - point.y) < mil_pos_tol &&
                   std::fabs(answer[2] - point.z) < mil_pos_tol;
    return result;
}

mil_double_result MDLFace::GetArea() const {
    mil_double_result result{MIL_OK, 0.0};
    if (!Get())
        return MDL_NULL(result);
    double area = 0.0;
    if (mdl_failed(Get()->GetArea(&area)))
        return MDL_FAIL(result, "IFace::GetArea");
    result.value = area;
    return result;
}

mil_bool_result MDLFace::CallbackQuery() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    // The callback receives this wrapper, not the host face. The const_cast is needed because the
    // method is const and the pointer passed on is not.
    result.value = mil_call_callback(MIL_REQUEST_FACE_QUERY, const_cast<MDLFace*>(this));
    return result;
}

mil_surface_result MDLFace::GetSurface() const {
    mil_surface_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ISurface* surface = nullptr;
    if (mdl_failed(Get()->IGetSurface(&surface)))
        return MDL_FAIL(result, "IFace::IGetSurface");
    mdl_take(result.value, surface);
    return result;
}

mil_face_result MDLFace::GetNext() const {
    mil_face_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IFace2* next = nullptr;
    if (mdl_failed(Get()->IGetNextFace(&next)))
        return MDL_FAIL(result, "IFace::IGetNextFace");
    mdl_take(result.value, next);
    return result;
}

mil_body_result MDLFace::GetBody() const {
    mil_body_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IBody2* body = nullptr;
    if (mdl_failed(Get()->IGetBody(&body)))
        return MDL_FAIL(result, "IFace::IGetBody");
    mdl_take(result.value, body);
    return result;
}

mil_loop_result MDLFace::GetFirstLoop() const {
    mil_loop_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    ILoop2* loop = nullptr;
    if (mdl_failed(Get()->IGetFirstLoop(&loop)))
        return MDL_FAIL(result, "IFace::IGetFirstLoop");
    mdl_take(result.value, loop);
    return result;
}

mil_int_result MDLFace::GetAllLoops(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    // The value is the host's loop count, unlike GetEdges, which returns the size of the list. The
    // two differ when the list was not empty on entry.
    return mdl_enumerate<ILoop2>(
        result, Get(), &IFace2::GetLoopCount, &IFace2::EnumLoops, list,
        {MDL_CALL("IFace::GetLoopCount"), MDL_CALL("IFace::EnumLoops"), MDL_CALL("IFace::Next")}, kSource,
        __LINE__);
}

mil_int_result MDLFace::GetNumEdges() const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    LONG count = 0;
    if (mdl_failed(Get()->GetEdgeCount(&count)))
        return MDL_FAIL(result, "IFace::GetEdgeCount");
    result.value = count;
    return result;
}

mil_int_result MDLFace::GetEdges(mil_com_list* list) const {
    mil_int_result result{MIL_OK, 0};
    if (!Get())
        return MDL_NULL(result);
    LONG count = 0;
    if (mdl_failed(Get()->GetEdgeCount(&count)))
        return MDL_FAIL(result, "IFace::GetEdgeCount");
    // Returns before the host is asked for an array. Entries already in the list stay there, but
    // the value is 0.
    if (count <= 0)
        return result;
    VARIANT edges;
    VariantInit(&edges);
    if (mdl_failed(Get()->GetEdges(&edges))) {
        // The variant is cleared on this path by hand; on the successful one add_objects does it.
        VariantClear(&edges);
        return MDL_FAIL(result, "IFace::GetEdges");
    }
    add_objects(&edges, list);
    result.value = list->GetCount();
    return result;
}

mil_bool_result MDLFace::RemoveRedundantTopology() const {
    mil_bool_result result{MIL_OK, false};
    if (!Get())
        return MDL_NULL(result);
    VARIANT_BOOL done = 0;
    if (mdl_failed(Get()->RemoveRedundantTopology(&done)))
        return MDL_FAIL(result, "IFace::RemoveRedundantTopology");
    result.value = done == 1;
    return result;
}

mil_body_result MDLFace::CreateSheetBody() const {
    mil_body_result result{MIL_OK, {}};
    if (!Get())
        return MDL_NULL(result);
    IBody2* sheet = nullptr;
    if (mdl_failed(Get()->ICreateSheetBody(&sheet)))
        return MDL_FAIL(result, "IFace::ICreateSheetBody");
    mdl_take(result.value, sheet);
    return result;
}

mil_int_result MDLFace::GetTessTriangles(std::vector<mil_vector>* points, LONG flag) const {
    mil_int_result result{MIL_OK, 0};
    // Emptied before anything can fail, so old points never survive into a failed or empty answer.
    points->clear();
    if (!Get())
        return MDL_NULL(result);
    // The meaning of the flag is the host's own (1: its display mesh).
    LONG count = 0;
    if (mdl_failed(Get()->GetTessTriangleCount(flag, &count)))
        return MDL_FAIL(result, "IFace::GetTessTriangleCount");
    result.value = count;
    if (count <= 0)
        return result;
    // Nine floats a triangle: three corners of three coordinates. Two triangles need 18 floats and
    // give 6 points below. The count is widened before the multiplication so that the product is
    // formed in size_t.
    std::vector<float> corners(static_cast<size_t>(count) * 9);
    if (mdl_failed(Get()->IGetTessTriangles(flag, corners.data()))) {
        // The count was stored above, before the triangles were fetched, and must not be returned
        // with an empty point list.
        result.value = 0;
        return MDL_FAIL(result, "IFace::IGetTessTriangles");
    }
    for (size_t i = 0; i < corners.size(); i += 3)
        points->push_back({corners[i], corners[i + 1], corners[i + 2]});
    return result;
}

mil_bool_result MDLFace::GetFaceExtreme(const mil_vector& direction, mil_vector* point) const {
    mil_bool_result result{MIL_OK, false};
    const mil_body_result sheet = CreateSheetBody();
    if (sheet.status != MIL_OK) {
        result.status = sheet.status;
        return result;
    }
    double x = 0.0, y = 0.0, z = 0.0, spare = 0.0;
    // A missing body is tested first, since the call goes through it; either case is reported as
    // the same failure. The fourth output is required by the call but not used.
    if (!sheet.value.Get() ||
        mdl_failed(sheet.value->GetExtremePoint(direction.x, direction.y, direction.z, &x, &y, &z, &spare)))
        return MDL_FAIL(result, "IBody::GetFacePoint");
    if (point)
        *point = {x, y, z};
    result.value = true;
    return result;
}

mil_bool_result MDLFace::GetCentroid(mil_vector* point) const {
    mil_bool_result result{MIL_OK, false};
    const mil_body_result sheet = CreateSheetBody();
    if (sheet.status != MIL_OK) {
        // Whatever stopped the sheet body from being made, the caller sees MIL_NULL_ENTITY;
        // GetFaceExtreme passes the original status on instead.
        result.status = MIL_NULL_ENTITY;
        return result;
    }
    result = sheet.value.GetMassProperties(point, nullptr);
    sheet.value.Discard();
    return result;
}

mil_bool_result MDLFace::GetTessFacets(FRFACEREF* reference, LONG flag) const {
    mil_bool_result result{MIL_OK, false};
    std::vector<mil_vector> points;
    const mil_int_result triangles = GetTessTriangles(&points, flag);
    if (triangles.status != MIL_OK) {
        result.status = triangles.status;
        return result;
    }
    // A face without triangles gives false with MIL_OK, and the reference is left as it was.
    if (points.empty())
        return result;
    reference->SetPointer(Get());
    // Three consecutive points make one triangle, so i is the index of its first corner.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        // The facet is not deleted here; it is handed over to the reference at the end of the loop
        // body.
        auto* facet = new MILTessFacet(Get());
        // Ids start at 1: i = 0 gives 1, i = 3 gives 2.
        facet->SetId(static_cast<int>(i / 3) + 1);
        FRTessVertex* corners[3];
        for (int k = 0; k < 3; ++k) {
            // Each corner gets a vertex of its own, numbered 0 to 2 within its facet. Points that
            // neighbouring triangles have in common are not merged.
            corners[k] = FRTessVertex::Create(&points[i + k]);
            corners[k]->SetIndex(k);
        }
        facet->SetVertices(corners);
        mil_vector a, b, n;
        // The normal is the cross product of two successive sides, so the corner order decides
        // which way it points. Corners (0,0,0), (1,0,0), (0,1,0) give sides (1,0,0) and (-1,1,0)
        // and the normal (0,0,1). Swapping two corners would flip it.
        mil_vector_subtract(&a, &points[i + 1], &points[i]);
        mil_vector_subtract(&b, &points[i + 2], &points[i + 1]);
        mil_vector_cross(&n, &a, &b);
        const double length = mil_vector_length(&n);
        // The length is twice the triangle's area. A sliver at or below the tolerance has no
        // dependable direction, and dividing by a length near zero would spoil the numbers, so it
        // gets a zero normal. The facet is still added, which keeps the ids consecutive; readers
        // of the normals must expect zero vectors.
        if (length > mil_pos_tol)
            mil_vector_divide(&n, &n, length);
        else
            n = mil_zero_vector;
        facet->SetNormal(&n);
        reference->AddFacet(facet);
    }
    result.value = true;
    return result;
}
