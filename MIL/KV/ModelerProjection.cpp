// MIL_MODELER's work on existing edges and coedges: splitting a sheet's face along edges, the
// ordered vertex points of coedge chains and corners, and vertex points on a body's first edge.
#include "MIL/KV/modeler.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/MilComList.h"
#include "MIL/MilList.h"

#include <vector>

namespace {

// Points closer than this per coordinate are one vertex for an exact chain.
constexpr double kExactTolerance = 1e-8;

// The const_cast only lets GetAt be called on a const list. The static_cast checks nothing, so the
// caller must name the interface the list really holds.
template <class T> T* At(const mil_com_list& list, int i) {
    return static_cast<T*>(const_cast<mil_com_list&>(list).GetAt(i));
}

struct Ends {
    mil_vector start;
    mil_vector end;
};

Ends EndsOf(const MDLCoEdge& coedge) {
    return {mil_coedge_start_point(coedge).value, mil_coedge_end_point(coedge).value};
}

// Point equality: the position tolerance per component, or within tolerance when one is given.
struct Same {
    // Negative means no tolerance was given; 0 counts as given and goes to the tolerance
    // comparison.
    double tolerance = -1.0;
    bool operator()(const mil_vector& a, const mil_vector& b) const {
        return tolerance < 0.0 ? mil_vector_is_equal(&a, &b) : mil_vector_equal_tol(&a, &b, tolerance);
    }
};

// Finds the vertex two coedges share, whichever way each one runs, and returns 1, or returns 0
// with the outputs untouched. For first from A to B and second from C to B, shared is B, first_far
// is A and second_far is C. The start of first is tried before its end, so if both ends are shared
// its start wins.
int Corner(mil_vector* first_far, mil_vector* second_far, const MDLCoEdge& first, const MDLCoEdge& second,
           mil_vector* shared, const Same& same) {
    const Ends a = EndsOf(first), b = EndsOf(second);
    const mil_vector* ends[2] = {&a.start, &a.end};
    for (int k = 0; k < 2; ++k) {
        const mil_vector& at = *ends[k];
        if (!same(at, b.start) && !same(at, b.end))
            continue;
        *shared = at;
        *first_far = *ends[1 - k];
        *second_far = same(at, b.start) ? b.end : b.start;
        return 1;
    }
    return 0;
}

MDLLoop LoopOf(const MDLCoEdge& coedge) {
    MDLLoop loop;
    mil_coedge_get_loop(coedge, &loop);
    return loop;
}

} // namespace

// Splits the sheet's first face along a copy of each edge's curve, then builds a body from the
// edges of the resulting face if there is exactly one. The return value speaks only for that body:
// faces and others can be filled even when it is false.
bool MIL_MODELER::SplitFaceByEdges(const mil_com_list& edges, const MDLBody& sheet, MDLBody* out,
                                   mil_com_list* faces, mil_com_list* others) const {
    *out = nullptr;
    const MDLFace face = sheet == nullptr ? MDLFace() : sheet.GetFirstFace().value;
    mil_com_list made_faces;
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(At<IEdge>(edges, i));
        if (edge == nullptr)
            continue;
        const MDLCurve curve = edge.GetCurve().value;
        const MDLCurve copy = curve == nullptr ? MDLCurve() : curve.Copy().value;
        mil_com_list pieces, rest;
        SplitFaceAlongCurve(face, copy, &pieces, &rest);
        made_faces.AddAllUnique(pieces);
        if (others)
            others->AddAllUnique(rest);
    }
    if (faces)
        faces->AddAllUnique(made_faces);
    // With no face or several there is no single boundary to build from, so out stays null and the
    // result is false.
    if (made_faces.GetCount() != 1 || IsNullModeler())
        return *out != nullptr;

    const MDLFace only(At<IFace2>(made_faces, 0));
    mil_com_list outer, inner, chosen;
    mil_face_loop_lists(only, &outer, &inner);
    // Inner loops come first; the outer loop is used only when they yield no edge. The break keeps
    // the two kinds from being mixed in one body.
    for (mil_com_list* loops : {&inner, &outer}) {
        for (int i = 0; i < loops->GetCount(); ++i) {
            mil_com_list coedges;
            mil_loop_coedges(MDLLoop(At<ILoop>(*loops, i)), &coedges);
            for (int k = 0; k < coedges.GetCount(); ++k)
                chosen.AddUnique(MDLCoEdge(At<ICoEdge>(coedges, k)).GetEdge().value.Get());
        }
        if (chosen.GetCount() > 0)
            break;
    }
    std::vector<IDispatch*> array;
    for (int i = 0; i < chosen.GetCount(); ++i)
        array.push_back(At<IEdge>(chosen, i));
    IBody2* body = nullptr;
    if (!array.empty())
        m_modeler->CreateBodyFromCurves(static_cast<LONG>(array.size()), array.data(), 0, &body);
    mdl_take(*out, body);
    return *out != nullptr;
}

// Writes the vertices of a chain of n coedges in order. The caller must give points room for n + 1
// entries, and on false some of them may already be written.
bool MIL_MODELER::GetCoEdgeChainPoints(mil_vector* points, const mil_com_list& coedges, bool pin,
                                       int pin_index, const mil_vector& reference, int exact) {
    const int n = coedges.GetCount();
    if (!points || n < 1)
        return false;
    auto coedge = [&coedges](int i) { return MDLCoEdge(At<ICoEdge>(coedges, i)); };
    if (n == 1) {
        const Ends only = EndsOf(coedge(0));
        points[0] = only.start;
        points[1] = only.end;
        return true;
    }
    bool touching = false;
    // If the reference already lies on an end of some coedge, pinning is switched off. This test
    // uses the position tolerance whatever exact says.
    for (int i = 0; i < n && !touching; ++i) {
        const Ends e = EndsOf(coedge(i));
        touching = mil_vector_is_equal(&e.start, &reference) || mil_vector_is_equal(&e.end, &reference);
    }
    const bool pinned = pin && !touching;
    // Pinning next to either end of the chain drops the outermost coedge, so n points are written
    // instead of n + 1. With n = 5 and pin_index = 1, c runs over 1, 2 and 3 and the chain starts
    // at the reference.
    const int steps = pinned && (pin_index == 1 || pin_index == n - 2) ? n - 2 : n - 1;
    const MDLLoop first_loop = LoopOf(coedge(0));
    const Same same{exact == 1 ? kExactTolerance : -1.0};
    for (int j = 0; j < steps; ++j) {
        const int c = pinned && pin_index == 1 ? j + 1 : j;
        if (c + 1 >= n)
            return false; // no coedge after C
        const Ends ce = EndsOf(coedge(c)), de = EndsOf(coedge(c + 1));
        // With pin set, starts and ends are copied as they stand, so the coedges must already be
        // listed head to tail. Neither the loop nor the shared vertex is checked here, even when
        // pinning was switched off.
        if (pin) {
            // The reference replaces the vertex between coedges pin_index - 1 and pin_index. With
            // n = 5 and pin_index = 2, step 1 writes it to points[3], then step 2 puts it in
            // points[2] and overwrites points[3] with the start of coedge 3.
            if (pinned && c == pin_index) {
                if (mil_vector_is_equal(&reference, &ce.end))
                    return false;
                points[j] = reference;
                points[j + 1] = de.start;
                points[j + 2] = de.end;
            } else if (pinned && c + 1 == pin_index) {
                points[j] = ce.start;
                points[j + 1] = ce.end;
                points[j + 2] = reference;
            } else {
                points[j] = ce.start;
                points[j + 1] = ce.end;
                points[j + 2] = de.end;
            }
            continue;
        }
        if (LoopOf(coedge(c)) != first_loop)
            return false;
        mil_vector far{}, shared{}, other{};
        if (!Corner(&far, &other, coedge(c), coedge(c + 1), &shared, same))
            return false;
        // Successive steps overlap by two points, so each one overwrites the last two entries of
        // the step before, and the final step sets the chain's end.
        points[j] = far;
        points[j + 1] = shared;
        points[j + 2] = other;
    }
    return true;
}

int MIL_MODELER::GetCoEdgeCorner(mil_vector* first_far, mil_vector* second_far, const MDLCoEdge& first,
                                 const MDLCoEdge& second, mil_vector* shared) {
    return Corner(first_far, second_far, first, second, shared, Same{});
}

// A negative tolerance gives the same comparison as GetCoEdgeCorner.
int MIL_MODELER::GetCoEdgeCornerTol(mil_vector* first_far, mil_vector* second_far, const MDLCoEdge& first,
                                    const MDLCoEdge& second, mil_vector* shared, double tolerance) {
    return Corner(first_far, second_far, first, second, shared, Same{tolerance});
}

bool MIL_MODELER::GetVertexPointsOnFirstEdge(const MDLBody& body, const mil_com_list& vertices,
                                             mil_list* points) {
    mil_com_list edges;
    if (body == nullptr || body.GetAllEdges(&edges).status != MIL_OK || edges.GetCount() == 0)
        return false;
    const MDLEdge first(At<IEdge>(edges, 0));
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const mil_vector_result point = MDLVertex(At<IVertex>(vertices, i)).GetPoint();
        // Each point is added as its own heap copy, which is not freed here. Vertices whose point
        // cannot be read are passed over.
        if (point.status == MIL_OK && mil_edge_contains_point(first, point.value).value)
            points->Add(new mil_vector(point.value));
    }
    return false;
}

// Projects each edge onto the plane along normal, gives it a wire body and makes one sheet from
// all the wire edges. out is null on every early return.
bool MIL_MODELER::ProjectEdgesToSheet(const mil_com_list& edges, const mil_vector& point,
                                      const mil_vector& normal, MDLBody* out) const {
    *out = nullptr;
    if (edges.GetCount() == 0 || mil_vector_is_zero(&normal))
        return false;
    MDLSurface plane;
    if (!CreatePlaneSurface(point, normal, &plane))
        return false;
    mil_com_list collected;
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(At<IEdge>(edges, i));
        const MDLCurve curve = edge == nullptr ? MDLCurve() : edge.GetCurve().value;
        double t0 = 0.0, t1 = 0.0;
        mil_vector start{}, end{}, s{}, e{};
        if (curve == nullptr || !edge.GetCurveParams(&t0, &t1, &start, &end).value)
            continue;
        mil_vector_project_to_plane(&start, &s, &point, &normal);
        mil_vector_project_to_plane(&end, &e, &point, &normal);
        // The edge's own piece of its curve, which the host hands out unbounded.
        const MDLCurve piece = curve.CreateTrimmedCurve(t0, t1);
        MDLCurve projected;
        if (piece == nullptr || !ProjectCurveAlongDirection(piece, plane, normal, &projected))
            continue;
        mil_com_list one;
        one.Add(projected.Get());
        MDLBody wire;
        CreateBodyFromCurves(&wire, one);
        MDLCurve segment;
        // The projected end points s and e are used only here, when the projected curve gave no
        // wire.
        if (wire == nullptr && CreateShortLineSegment(s, e, &segment)) {
            // A projection too short for a wire body of its own: a straight edge instead.
            mil_com_list straight;
            straight.Add(segment.Get());
            CreateBodyFromCurves(&wire, straight);
        }
        if (wire == nullptr)
            continue;
        mil_com_list wire_edges;
        wire.GetAllEdges(&wire_edges);
        collected.AddAllUnique(wire_edges);
    }
    // Edges skipped above are caught here: 4 edges that yield only 3 wire edges make no sheet,
    // rather than one with an open boundary.
    if (collected.GetCount() != 0 && collected.GetCount() == edges.GetCount())
        CreateSheetFromEdges(out, collected, nullptr, 0, normal, false, false, true);
    return *out != nullptr;
}

// Works on a temporary copy of the body, which is deleted once both directions have been tried.
// The result looks at the whole list, so curves should come in empty for it to tell about this
// call, as it does from CreateOutlineRegionsByArea.
bool MIL_MODELER::ProjectBodyOutlineOntoPlane(const MDLBody& body, const mil_vector& point,
                                              const mil_vector& normal, mil_com_list* curves) const {
    if (body == nullptr || !curves)
        return false;
    const MDLBody copy = body.Copy().value;
    mil_com_list outline;
    mil_vector reversed;
    mil_vector_negate(&reversed, &normal);
    if (!GetOutlineCurves(copy, normal, &outline))
        GetOutlineCurves(copy, reversed, &outline);
    mil_delete_body(copy);
    for (int i = 0; i < outline.GetCount(); ++i) {
        MDLCurve projected;
        // Only a return of 1 counts as projected; other outline curves are left out without
        // failing the call.
        if (ProjectCurveOntoPlane(MDLCurve(At<ICurve>(outline, i)), point, normal, &projected) == 1)
            curves->Add(projected.Get());
    }
    return curves->GetCount() > 0;
}
