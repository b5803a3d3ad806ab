#include "MIL/KV/MDL/MilFaceTopology.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilLoopQueries.h"

namespace {

// A loop walk comes back to its first coedge; the bound guards a host that never does.
constexpr int kMaxWalk = 100000;

// The MIL linear tolerance of the on-face tests.
constexpr double kLinearTolerance = 1e-8;

template <class T> T* ListAt(const mil_com_list& list, int i) {
    return static_cast<T*>(const_cast<mil_com_list&>(list).GetAt(i));
}

bool IsConeOrCylinder(const MDLFace& face) {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    return mil_face_query_surface_type(face, &type, &recognised).status == MIL_OK && type == MIL_SURFACE_CONE;
}

// Walks the loop from its first coedge until back at it. The visitor answers true to stop.
// Answers false when the loop has no first coedge (a vertex loop), true otherwise.
template <class Visit> bool WalkLoop(const MDLLoop& loop, Visit visit) {
    const MDLCoEdge first = loop.GetFirstCoEdge().value;
    if (first == nullptr)
        return false;
    MDLCoEdge coedge = first;
    for (int step = 0; coedge != nullptr && step < kMaxWalk; ++step) {
        if (visit(coedge))
            return true;
        coedge = coedge.GetNext().value;
        if (coedge == first)
            break;
    }
    return true;
}

MDLFace PartnerFace(const MDLCoEdge& coedge) {
    MDLFace face;
    mil_coedge_get_partner_face(coedge, &face);
    return face;
}

// The faces across the coedges of the loops, add-unique, never face.
mil_status NeighboursOfLoops(const MDLFace& face, const mil_com_list& loops, mil_com_list* out) {
    for (int i = 0; i < loops.GetCount(); ++i) {
        mil_com_list coedges;
        const mil_int_result listed = mil_loop_coedges(MDLLoop(ListAt<ILoop>(loops, i)), &coedges);
        if (listed.status != MIL_OK)
            return listed.status;
        for (int j = 0; j < coedges.GetCount(); ++j) {
            const MDLFace other = PartnerFace(MDLCoEdge(ListAt<ICoEdge>(coedges, j)));
            if (other != nullptr && other != face)
                out->AddUnique(other.Get());
        }
    }
    return MIL_OK;
}

// Adds the coedges of each loop to list, add-unique.
mil_status CoEdgesOfLoops(const mil_com_list& loops, mil_com_list* list) {
    for (int i = 0; i < loops.GetCount(); ++i) {
        const mil_int_result listed = mil_loop_coedges(MDLLoop(ListAt<ILoop>(loops, i)), list);
        if (listed.status != MIL_OK)
            return listed.status;
    }
    return MIL_OK;
}

} // namespace

mil_double_result mil_face_point_distance(const MDLFace& face, const mil_vector& point) {
    const mil_vector_result closest = face.GetClosestPointOn(point);
    if (closest.status != MIL_OK)
        return {closest.status, 0.0};
    return {MIL_OK, mil_vector_distance(&point, &closest.value)};
}

mil_int_result mil_face_valid_loop_count(const MDLFace& face) {
    mil_com_list loops;
    return mil_face_valid_loops(face, &loops);
}

mil_int_result mil_face_outer_loop_count(const MDLFace& face) {
    mil_com_list outer;
    const mil_int_result lists = mil_face_loop_lists(face, &outer, nullptr);
    return {lists.status, lists.status == MIL_OK ? outer.GetCount() : 0};
}

mil_int_result mil_face_loop_coedges_split(const MDLFace& face, mil_com_list* outer, mil_com_list* inner) {
    mil_com_list outer_loops, inner_loops;
    const mil_int_result lists = mil_face_loop_lists(face, &outer_loops, &inner_loops);
    if (lists.status != MIL_OK)
        return {lists.status, 0};
    if (outer) {
        const mil_status status = CoEdgesOfLoops(outer_loops, outer);
        if (status != MIL_OK)
            return {status, 0};
    }
    if (inner) {
        const mil_status status = CoEdgesOfLoops(inner_loops, inner);
        if (status != MIL_OK)
            return {status, 0};
    }
    return {MIL_OK, (outer ? outer->GetCount() : 0) + (inner ? inner->GetCount() : 0)};
}

mil_int_result mil_face_adjacent_faces(const MDLFace& face, mil_com_list* list) {
    mil_com_list loops;
    // A face whose loops cannot be listed simply has no neighbours to add.
    mil_face_valid_loops(face, &loops);
    const mil_status status = NeighboursOfLoops(face, loops, list);
    return {status, list->GetCount()};
}

mil_int_result mil_face_adjacent_faces_split(const MDLFace& face, mil_com_list* outer, mil_com_list* inner) {
    mil_com_list outer_loops, inner_loops;
    mil_face_loop_lists(face, &outer_loops, &inner_loops);
    if (outer) {
        const mil_status status = NeighboursOfLoops(face, outer_loops, outer);
        if (status != MIL_OK)
            return {status, outer->GetCount()};
    }
    if (inner) {
        const mil_status status = NeighboursOfLoops(face, inner_loops, inner);
        if (status != MIL_OK)
            return {status, (outer ? outer->GetCount() : 0) + inner->GetCount()};
    }
    return {MIL_OK, (outer ? outer->GetCount() : 0) + (inner ? inner->GetCount() : 0)};
}

mil_int_result mil_face_vertices(const MDLFace& face, mil_com_list* list) {
    mil_com_list edges;
    const mil_int_result listed = face.GetEdges(&edges);
    if (listed.status != MIL_OK)
        return {listed.status, list->GetCount()};
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(ListAt<IEdge>(edges, i));
        const mil_vertex_result start = edge.GetStartVertex();
        if (start.status != MIL_OK)
            return {start.status, list->GetCount()};
        const mil_vertex_result end = edge.GetEndVertex();
        if (end.status != MIL_OK)
            return {end.status, list->GetCount()};
        if (start.value != nullptr)
            list->AddUnique(start.value.Get());
        if (end.value != nullptr)
            list->AddUnique(end.value.Get());
    }
    return {MIL_OK, list->GetCount()};
}

mil_bool_result mil_face_shared_coedges(const MDLFace& face, const MDLFace& other, mil_com_list* list) {
    if (other == nullptr)
        return {MIL_OK, false};
    mil_com_list mine, theirs;
    const mil_int_result a = mil_face_valid_loops(face, &mine);
    if (a.status != MIL_OK)
        return {a.status, false};
    const mil_int_result b = mil_face_valid_loops(other, &theirs);
    if (b.status != MIL_OK)
        return {b.status, false};
    const bool walk_mine = mine.GetCount() <= theirs.GetCount();
    const mil_com_list& loops = walk_mine ? mine : theirs;
    const MDLFace& across = walk_mine ? other : face;
    for (int i = 0; i < loops.GetCount(); ++i) {
        const bool walked = WalkLoop(MDLLoop(ListAt<ILoop>(loops, i)), [&](const MDLCoEdge& coedge) {
            if (PartnerFace(coedge) == across)
                // The list always receives this face's coedges.
                list->AddUnique(walk_mine ? coedge.Get() : mil_coedge_partner(coedge).Get());
            return false;
        });
        if (!walked)
            return {MIL_OK, false};
    }
    return {MIL_OK, true};
}

MDLCoEdge mil_face_first_shared_coedge(const MDLFace& face, const MDLFace& other, MDLLoop* loop_out) {
    if (other == nullptr)
        return {};
    MDLLoop loop = mil_face_query_first_loop(face);
    if (loop != nullptr && IsConeOrCylinder(face) && mil_loop_is_vertex_loop(loop).value)
        loop = mil_loop_next(loop);
    for (int n = 0; loop != nullptr && n < kMaxWalk; ++n, loop = mil_loop_next(loop)) {
        MDLCoEdge found;
        const bool walked = WalkLoop(loop, [&](const MDLCoEdge& coedge) {
            if (PartnerFace(coedge) != other)
                return false;
            found = coedge;
            return true;
        });
        if (!walked)
            return {};
        if (found != nullptr) {
            if (loop_out)
                *loop_out = loop;
            return found;
        }
    }
    return {};
}

mil_int_result mil_face_shared_coedge_index(const MDLFace& face, const MDLFace& other) {
    if (other == nullptr)
        return {MIL_OK, -1};
    int count = 0;
    MDLLoop loop = mil_face_query_first_loop(face);
    for (int n = 0; loop != nullptr && n < kMaxWalk; ++n, loop = mil_loop_next(loop)) {
        bool found = false;
        const bool walked = WalkLoop(loop, [&](const MDLCoEdge& coedge) {
            found = PartnerFace(coedge) == other;
            if (!found)
                ++count;
            return found;
        });
        if (!walked)
            return {MIL_OK, -1};
        if (found)
            return {MIL_OK, count};
    }
    return {MIL_OK, -1};
}

MDLCoEdge mil_face_edge_coedge(const MDLFace& face, const MDLEdge& edge) {
    mil_com_list of_edge, of_face;
    if (edge.GetAllCoEdges(&of_edge).status != MIL_OK)
        return {};
    mil_face_coedges(face, &of_face);
    for (int i = 0; i < of_edge.GetCount(); ++i)
        if (of_face.Find(of_edge.GetAt(i)))
            return MDLCoEdge(ListAt<ICoEdge>(of_edge, i));
    return {};
}

mil_bool_result mil_face_is_adjacent(const MDLFace& face, const MDLFace& other) {
    return {MIL_OK, mil_face_first_shared_coedge(face, other) != nullptr};
}

mil_bool_result mil_face_cone_apex(const MDLFace& face, mil_vector* apex, MDLLoop* apex_loop,
                                   MDLLoop* other_loop) {
    mil_com_list outer;
    const mil_int_result lists = mil_face_loop_lists(face, &outer, nullptr);
    if (lists.status != MIL_OK)
        return {lists.status, false};
    if (outer.GetCount() != 2 || !IsConeOrCylinder(face))
        return {MIL_OK, false};
    MDLLoop vertex_loop(ListAt<ILoop>(outer, 0)), rest(ListAt<ILoop>(outer, 1));
    if (!mil_loop_is_vertex_loop(vertex_loop).value) {
        if (!mil_loop_is_vertex_loop(rest).value)
            return {MIL_OK, false};
        std::swap(vertex_loop, rest);
    }
    mil_vector point{};
    const mil_bool_result found = mil_loop_cone_apex(vertex_loop, &point);
    if (found.status != MIL_OK || !found.value)
        return {found.status, false};
    if (apex_loop)
        *apex_loop = vertex_loop;
    if (other_loop)
        *other_loop = rest;
    *apex = point;
    return {MIL_OK, true};
}

// ---- value-returning ----

MDLLoop mil_get_face_first_loop(const MDLFace& face) {
    if (face == nullptr)
        return {};
    return mil_face_query_first_loop(face);
}

void mil_get_face_valid_loops(const MDLFace& face, mil_com_list* list) {
    mil_face_valid_loops(face, list);
}

std::vector<MDLLoop> mil_get_face_all_loops(const MDLFace& face, int* count) {
    mil_com_list list;
    const mil_int_result all = face.GetAllLoops(&list);
    std::vector<MDLLoop> loops;
    *count = 0;
    if (all.status != MIL_OK)
        return loops;
    for (int i = 0; i < list.GetCount(); ++i)
        loops.emplace_back(ListAt<ILoop>(list, i));
    *count = all.value;
    return loops;
}

int mil_get_face_edges(const MDLFace& face, mil_com_list* list) {
    mil_com_list edges;
    if (face.GetEdges(&edges).status != MIL_OK || edges.GetCount() == 0)
        return 0;
    list->AddAll(edges);
    return list->GetCount();
}

int mil_get_face_vertices(const MDLFace& face, mil_com_list* list) {
    return mil_face_vertices(face, list).value;
}

void mil_get_face_outer_inner_edges(const MDLFace& face, mil_com_list* outer, mil_com_list* inner) {
    mil_face_loop_coedges_split(face, outer, inner);
}

int mil_get_face_coedges(const MDLFace& face, mil_com_list* list) {
    mil_com_list found;
    mil_face_coedges(face, &found);
    if (list)
        *list = found;
    return found.GetCount();
}

mil_com_list mil_get_face_shared_coedges(const MDLFace& a, const MDLFace& b) {
    mil_com_list list;
    mil_face_shared_coedges(a, b, &list);
    return list;
}

int mil_get_face_shared_coedge_index(const MDLFace& a, const MDLFace& b) {
    return mil_face_shared_coedge_index(a, b).value;
}

int mil_get_face_adjacent_faces(const MDLFace& face, mil_com_list* all, mil_com_list* outer,
                                mil_com_list* inner) {
    mil_com_list outer_set, inner_set;
    mil_face_adjacent_faces_split(face, &outer_set, &inner_set);
    all->AddAll(outer_set);
    all->AddAll(inner_set);
    if (outer)
        outer->AddAll(outer_set);
    if (inner)
        inner->AddAll(inner_set);
    return outer_set.GetCount() + inner_set.GetCount();
}

int mil_get_loop_adjacent_faces(const MDLFace& face, const MDLLoop& loop, mil_com_list* list,
                                bool through_vertices) {
    if (face == nullptr)
        return 0;
    if (loop == nullptr)
        return list->GetCount();
    WalkLoop(loop, [&](const MDLCoEdge& coedge) {
        const MDLVertex start =
            through_vertices ? mil_edge_start_vertex(mil_coedge_edge(coedge)) : MDLVertex();
        if (start == nullptr) {
            const MDLFace other = PartnerFace(coedge);
            if (other != nullptr)
                list->AddUnique(other.Get());
            return false;
        }
        mil_com_list edges;
        start.GetEdges(&edges);
        for (int i = 0; i < edges.GetCount(); ++i) {
            MDLFace first, second;
            MDLEdge(ListAt<IEdge>(edges, i)).GetAdjFaces(&first, &second);
            for (const MDLFace* f : {&first, &second})
                if (*f != nullptr && *f != face)
                    list->AddUnique(f->Get());
        }
        return false;
    });
    return list->GetCount();
}

void mil_get_loop_faces(const MDLLoop& loop, mil_com_list* list) {
    if (loop == nullptr || mil_loop_is_vertex_loop(loop).value)
        return;
    mil_com_list coedges;
    mil_loop_coedges(loop, &coedges);
    for (int i = 0; i < coedges.GetCount(); ++i)
        list->AddUnique(PartnerFace(MDLCoEdge(ListAt<ICoEdge>(coedges, i))).Get());
}

MDLLoop mil_get_loop_next(const MDLLoop& loop) {
    return mil_loop_next(loop);
}

MDLFace mil_get_loop_face(const MDLLoop& loop) {
    return mil_loop_face(loop);
}

bool mil_faces_touch(const MDLFace& a, const MDLFace& b, bool by_vertex) {
    if (mil_face_is_adjacent(a, b).value)
        return true;
    if (!by_vertex)
        return false;
    mil_com_list of_a, of_b;
    mil_get_face_vertices(a, &of_a);
    mil_get_face_vertices(b, &of_b);
    for (int i = 0; i < of_a.GetCount(); ++i)
        if (of_b.Find(of_a.GetAt(i)))
            return true;
    return false;
}

bool mil_get_common_edge_convexity(const MDLFace& a, const MDLFace& b, bool* convex) {
    const MDLCoEdge shared = mil_face_first_shared_coedge(a, b);
    if (shared == nullptr)
        return false;
    switch (mil_coedge_mid_convexity_kind(shared)) {
    case MIL_CONVEXITY_CONVEX:
    case MIL_CONVEXITY_SMOOTH_CONVEX:
        *convex = true;
        break;
    case MIL_CONVEXITY_CONCAVE:
    case MIL_CONVEXITY_SMOOTH_CONCAVE:
        *convex = false;
        break;
    default:
        break;
    }
    return true;
}

MDLCoEdge mil_get_face_closest_coedge(const MDLFace& face, const mil_vector& point) {
    MDLCoEdge best;
    double best_distance = 0.0;
    mil_com_list loops;
    mil_face_valid_loops(face, &loops);
    for (int i = 0; i < loops.GetCount(); ++i) {
        mil_com_list coedges;
        mil_loop_coedges(MDLLoop(ListAt<ILoop>(loops, i)), &coedges);
        for (int j = 0; j < coedges.GetCount(); ++j) {
            const MDLCoEdge coedge(ListAt<ICoEdge>(coedges, j));
            mil_vector closest{};
            double parameter = 0.0;
            mil_coedge_edge(coedge).GetClosestPointOn(point, &closest, &parameter);
            const double distance = mil_vector_distance(&point, &closest);
            if (best == nullptr || distance < best_distance - mil_pos_tol) {
                best = coedge;
                best_distance = distance;
            }
        }
    }
    return best;
}

namespace {

// Whether one of the face's edges accepts the point.
bool OnAnEdge(const MDLFace& face, const mil_vector& point) {
    mil_com_list edges;
    face.GetEdges(&edges);
    for (int i = 0; i < edges.GetCount(); ++i)
        if (MDLEdge(ListAt<IEdge>(edges, i)).IsOnEdge(point).value)
            return true;
    return false;
}

bool NearFace(const MDLFace& face, const mil_vector& point) {
    const mil_double_result distance = mil_face_point_distance(face, point);
    return distance.status == MIL_OK && distance.value < kLinearTolerance;
}

} // namespace

bool mil_is_point_on_face(const MDLFace& face, const mil_vector& point, const bool& exclude_edges) {
    if (face == nullptr)
        return false;
    if (exclude_edges && OnAnEdge(face, point))
        return false;
    return NearFace(face, point);
}

bool mil_is_point_on_face_or_coedges(const MDLFace& face, const mil_vector& point,
                                     const mil_com_list& coedges) {
    if (face == nullptr)
        return false;
    const bool result = !OnAnEdge(face, point) && NearFace(face, point);
    if (result || coedges.GetCount() == 0)
        return result;
    const MDLCoEdge closest = mil_get_face_closest_coedge(face, point);
    return closest != nullptr && const_cast<mil_com_list&>(coedges).Find(closest.Get());
}

bool mil_get_face_mid_point_normal(const MDLFace& face, double* u, double* v, mil_vector* point,
                                   mil_vector* normal) {
    double bounds[4] = {0.0, 0.0, 0.0, 0.0};
    face.GetUVBounds(bounds);
    *u = (bounds[0] + bounds[1]) / 2.0;
    *v = (bounds[2] + bounds[3]) / 2.0;
    mil_vector p{}, n{};
    if (!mil_face_surface(face).EvalAtUVParam(*u, *v, &p, &n).value)
        p = n = mil_vector{};
    *point = p;
    *normal = n;
    return true;
}

// ---- vertex neighbourhood ----

int mil_get_vertex_edges(const MDLVertex& vertex, mil_com_list* list) {
    const mil_int_result edges = vertex.GetEdges(list);
    return edges.status == MIL_OK ? list->GetCount() : 0;
}

int mil_get_vertex_neighbour_vertices(const MDLVertex& vertex, mil_com_list* list) {
    mil_com_list edges;
    if (vertex.GetEdges(&edges).status != MIL_OK)
        return 0;
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(ListAt<IEdge>(edges, i));
        const mil_vertex_result start = edge.GetStartVertex();
        const mil_vertex_result end = edge.GetEndVertex();
        if (start.status != MIL_OK || end.status != MIL_OK)
            return 0;
        if (start.value != nullptr)
            list->AddUnique(start.value.Get());
        if (end.value != nullptr)
            list->AddUnique(end.value.Get());
    }
    return list->GetCount();
}

kv::ComPtr<IEntity>& mil_get_vertex_entity(const MDLVertex& vertex, kv::ComPtr<IEntity>* entity) {
    *entity = vertex.GetEntity().value;
    return *entity;
}
