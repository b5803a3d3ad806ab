#include "MIL/KV/MDL/MilFaceEntries.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceTopology.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/MilComList.h"

#include <vector>

kv::ComPtr<IEntity> mil_face_entity(const MDLFace& face) {
    return face.GetEntity().value;
}

mil_bool_result mil_face_sense(const MDLFace& face) {
    return face.GetSense();
}

mil_bool_result mil_face_remove_redundant_topology(const MDLFace& face) {
    return face.RemoveRedundantTopology();
}

mil_box_result mil_face_box(const MDLFace& face) {
    return face.GetBox();
}

mil_bool_result mil_face_uv_bounds(const MDLFace& face, double* bounds) {
    return face.GetUVBounds(bounds);
}

mil_vector_result mil_face_closest_point(const MDLFace& face, const mil_vector& point) {
    return face.GetClosestPointOn(point);
}

mil_bool_result mil_face_contains_point(const MDLFace& face, const mil_vector& point, bool exclude_edges) {
    return face.IsOnFace(point, exclude_edges);
}

mil_double_result mil_face_area(const MDLFace& face) {
    return face.GetArea();
}

mil_bool_result mil_face_callback_query(const MDLFace& face) {
    return face.CallbackQuery();
}

MDLSurface mil_face_surface(const MDLFace& face) {
    return face.GetSurface().value;
}

MDLFace mil_face_next(const MDLFace& face) {
    return face.GetNext().value;
}

MDLBody mil_face_body(const MDLFace& face) {
    return face.GetBody().value;
}

MDLLoop mil_face_host_first_loop(const MDLFace& face) {
    return face.GetFirstLoop().value;
}

mil_int_result mil_face_all_loops(const MDLFace& face, mil_com_list* list) {
    return face.GetAllLoops(list);
}

mil_int_result mil_face_edge_count(const MDLFace& face) {
    return face.GetNumEdges();
}

mil_int_result mil_face_edges(const MDLFace& face, mil_com_list* list) {
    return face.GetEdges(list);
}

MDLBody mil_face_sheet_body(const MDLFace& face) {
    return face.CreateSheetBody().value;
}

mil_bool_result mil_face_extreme(const MDLFace& face, const mil_vector& direction, mil_vector* point) {
    const mil_bool_result extreme = face.GetFaceExtreme(direction, point);
    return {extreme.status, extreme.status == MIL_OK};
}

mil_bool_result mil_face_centroid(const MDLFace& face, mil_vector* point) {
    return face.GetCentroid(point);
}

mil_bool_result mil_face_sheet_entity_query(const MDLFace& face, const mil_com_list& entities,
                                            kv::ComPtr<IDispatch>* sheet) {
    if (face == nullptr) {
        mil_report_failure(MIL_NULL_ENTITY_TEXT, "MIL/KV/MDL/MilFaceEntries.cpp", __LINE__);
        return {MIL_NULL_ENTITY, false};
    }
    const int count = entities.GetCount();
    if (count == 0 || !face.GetBody().value.CheckIfSheet().value)
        return {MIL_OK, false};
    std::vector<IDispatch*> objects(count, nullptr);
    for (int i = 0; i < count; ++i)
        objects[i] = static_cast<IDispatch*>(const_cast<mil_com_list&>(entities).GetAt(i));
    kv::ComPtr<IDispatch> answer;
    if (face->GetSheetEntity(count, objects.data(), &answer) != S_OK || !answer)
        return {MIL_OK, false};
    *sheet = std::move(answer);
    return {MIL_OK, true};
}

kv::ComPtr<IEntity> mil_get_face_entity(const MDLFace& face) {
    return mil_face_entity(face);
}

MDLSurface mil_get_face_surface(const MDLFace& face) {
    return mil_face_surface(face);
}

MDLBody mil_get_face_body(const MDLFace& face) {
    return mil_face_body(face);
}

MDLBody mil_make_face_sheet_body(const MDLFace& face) {
    return mil_face_sheet_body(face);
}

bool mil_get_face_uv_bounds(const MDLFace& face, double* bounds) {
    return face.GetUVBounds(bounds).value;
}

bool mil_get_face_extreme(const MDLFace& face, const mil_vector& direction, mil_vector* point) {
    return mil_face_extreme(face, direction, point).value;
}

bool mil_get_face_centroid(const MDLFace& face, mil_vector* point) {
    return mil_face_centroid(face, point).value;
}

mil_bool_result mil_face_is_plane(const MDLFace& face) {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    const mil_bool_result known = mil_face_query_surface_type(face, &type, &recognised);
    return {known.status, known.status == MIL_OK && type == MIL_SURFACE_PLANE};
}

MDLLoop mil_face_query_first_loop(const MDLFace& face) {
    const MDLLoop first = face.GetFirstLoop().value;
    if (first != nullptr && mil_loop_is_degenerate(first).value)
        return mil_loop_next(first);
    return first;
}

MDLLoop mil_get_face_outer_loop(const MDLFace& face) {
    const MDLLoop start = mil_face_query_first_loop(face);
    MDLLoop loop = start;
    while (loop != nullptr && !mil_loop_is_outer(loop).value) {
        loop = mil_loop_next(loop);
        if (loop == start)
            return {};
    }
    return loop;
}

mil_int_result mil_face_valid_loops(const MDLFace& face, mil_com_list* list) {
    mil_com_list loops;
    const mil_int_result all = face.GetAllLoops(&loops);
    if (all.status != MIL_OK)
        return all;
    for (int i = 0; i < loops.GetCount(); ++i) {
        const MDLLoop loop(static_cast<ILoop*>(loops.GetAt(i)));
        if (!mil_loop_is_degenerate(loop).value)
            list->Add(loop.Get());
    }
    return {MIL_OK, list->GetCount()};
}

mil_int_result mil_face_loop_lists(const MDLFace& face, mil_com_list* outer, mil_com_list* inner) {
    mil_com_list kept;
    const mil_int_result valid = mil_face_valid_loops(face, &kept);
    if (valid.status != MIL_OK)
        return valid;
    for (int i = 0; i < kept.GetCount(); ++i) {
        const MDLLoop loop(static_cast<ILoop*>(kept.GetAt(i)));
        mil_com_list* to = mil_loop_is_outer(loop).value ? outer : inner;
        if (to)
            to->Add(loop.Get());
    }
    return {MIL_OK, (outer ? outer->GetCount() : 0) + (inner ? inner->GetCount() : 0)};
}

mil_int_result mil_get_face_loop_lists(const MDLFace& face, mil_com_list* outer, mil_com_list* inner) {
    return mil_face_loop_lists(face, outer, inner);
}

mil_int_result mil_face_inner_loops(const MDLFace& face) {
    mil_com_list inner;
    const mil_int_result lists = mil_face_loop_lists(face, nullptr, &inner);
    return {lists.status, inner.GetCount()};
}

void mil_face_inner_loops_by_convexity(const MDLFace& face, mil_com_list* list) {
    if (face == nullptr)
        return;
    mil_com_list loops;
    mil_face_valid_loops(face, &loops);
    for (int i = 0; i < loops.GetCount(); ++i) {
        const MDLLoop loop(static_cast<ILoop*>(loops.GetAt(i)));
        if (mil_loop_is_outer(loop).value)
            continue;
        if (mil_coedge_mid_convexity_kind(mil_loop_first_coedge(loop)) == MIL_CONVEXITY_CONCAVE)
            list->AddUnique(loop.Get());
    }
}

mil_int_result mil_face_coedges(const MDLFace& face, mil_com_list* list) {
    mil_com_list outer, inner;
    const mil_int_result split = mil_face_loop_coedges_split(face, &outer, &inner);
    if (split.status != MIL_OK)
        return split;
    list->AddAllUnique(outer);
    list->AddAllUnique(inner);
    return {MIL_OK, list->GetCount()};
}

mil_int_result mil_face_outer_loop_edges(const MDLFace& face, mil_com_list* list) {
    mil_com_list coedges;
    mil_loop_coedges(mil_get_face_outer_loop(face), &coedges);
    for (int i = 0; i < coedges.GetCount(); ++i) {
        MDLEdge edge;
        mil_coedge_get_edge(MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(i))), &edge);
        list->Add(edge.Get());
    }
    return {MIL_OK, list->GetCount()};
}

mil_int_result mil_face_loop_neighbours(const MDLFace& face, const mil_com_list& loops, mil_com_list* faces) {
    for (void* element : loops) {
        mil_com_list coedges;
        mil_loop_coedges(MDLLoop(static_cast<ILoop*>(element)), &coedges);
        for (int i = 0; i < coedges.GetCount(); ++i) {
            MDLFace other;
            mil_coedge_get_partner_face(MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(i))), &other);
            if (other != nullptr && other != face)
                faces->AddUnique(other.Get());
        }
    }
    return {MIL_OK, faces->GetCount()};
}
