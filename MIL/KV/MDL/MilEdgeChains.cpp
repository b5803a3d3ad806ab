/*
 * Compares edges by their end points to decide whether they touch, form a chain or can be sorted
 * into one, and also extrudes a loop and lists its edges. The chain functions all rest on
 * mil_edges_touch, which reads the curve ends of both edges afresh on each call. Ordering works on
 * a private copy of the list and removes each edge as it is placed, which is what ends the walk.
 */
#include "MIL/KV/MDL/MilEdgeChains.h"

#include "MIL/KV/MDL/MilLoopQueries.h"

namespace {

constexpr double kTightTol = 1e-4;
constexpr double kStrictTol = 1e-8;

struct edge_ends {
    mil_vector start = mil_zero_vector;
    mil_vector end = mil_zero_vector;
};

edge_ends ends_of(const MDLEdge& edge) {
    edge_ends e;
    edge.GetCurveParams(nullptr, nullptr, &e.start, &e.end);
    return e;
}

// The flag reads the other way round from its name: tight set selects the wider 1e-4, clear the
// narrower 1e-8. Ends 5e-5 apart are equal only with it set.
bool same(const mil_vector& a, const mil_vector& b, bool tight) {
    return mil_vector_equal_tol(&a, &b, tight ? kTightTol : kStrictTol);
}

// The list stores untyped pointers, so the cast holds only for lists filled with IEdge pointers.
MDLEdge edge_at(mil_com_list& list, int index) {
    return MDLEdge(static_cast<IEdge*>(list.GetAt(index)));
}

// Walks from point along edges of work that touch the current edge there, handing each found
// edge to place; stops when none does.
template <class Place> void walk(mil_com_list& work, MDLEdge current, mil_vector point, Place place) {
    for (bool found = true; found && work.GetCount() > 0;) {
        found = false;
        for (int i = 0; i < work.GetCount(); ++i) {
            const MDLEdge candidate = edge_at(work, i);
            mil_vector shared;
            // Touching alone is not enough: the shared end must be the one the walk has reached,
            // or it would turn back over the current edge's other end.
            if (!mil_edges_touch(current, candidate, &shared, false) || !same(shared, point, false))
                continue;
            place(candidate);
            work.RemoveAt(i);
            // The walk goes on from the far end. If the shared point is (1,0,0) and the candidate
            // runs from (2,0,0) to (1,0,0), the next point is (2,0,0).
            const edge_ends e = ends_of(candidate);
            point = same(e.start, shared, false) ? e.end : e.start;
            current = candidate;
            found = true;
            break;
        }
    }
}

} // namespace

bool mil_edges_touch(const MDLEdge& a, const MDLEdge& b, mil_vector* shared, bool tight) {
    const edge_ends ea = ends_of(a), eb = ends_of(b);
    const mil_vector* meet = nullptr;
    if (same(ea.start, eb.start, tight) || same(ea.start, eb.end, tight))
        meet = &ea.start;
    else if (same(ea.end, eb.start, tight) || same(ea.end, eb.end, tight))
        meet = &ea.end;
    if (!meet)
        return false;
    if (shared)
        *shared = *meet;
    return true;
}

bool mil_edges_form_chain(mil_com_list& edges, bool* closed, bool tight) {
    const int n = edges.GetCount();
    if (n == 0)
        return false;
    for (int i = 0; i + 1 < n; ++i)
        if (!mil_edges_touch(edge_at(edges, i), edge_at(edges, i + 1), nullptr, tight))
            return false;
    // One and two edges need their own tests, since two edges of an open L already touch and the
    // general test would call them closed. These tests use mil_vector_is_equal, not the tolerance
    // chosen by tight.
    if (n == 1) {
        const edge_ends e = ends_of(edge_at(edges, 0));
        *closed = mil_vector_is_equal(&e.start, &e.end);
    } else if (n == 2) {
        const edge_ends a = ends_of(edge_at(edges, 0)), b = ends_of(edge_at(edges, 1));
        *closed = (mil_vector_is_equal(&a.start, &b.end) && mil_vector_is_equal(&a.end, &b.start)) ||
                  (mil_vector_is_equal(&a.start, &b.start) && mil_vector_is_equal(&a.end, &b.end));
    } else {
        *closed = mil_edges_touch(edge_at(edges, n - 1), edge_at(edges, 0), nullptr, tight);
    }
    return true;
}

bool mil_order_edge_chain(mil_com_list edges, mil_com_list* out) {
    if (edges.GetCount() == 0)
        return false;
    mil_com_list work(edges);
    const MDLEdge first = edge_at(work, 0);
    // out is not emptied here, and the backward walk inserts at index 0, so the order is right
    // only for a list that starts empty.
    out->Add(first.Get());
    work.RemoveAt(0);
    const edge_ends e = ends_of(first);
    // With A from 1 to 2, B from 2 to 3 and C from 0 to 1, the backward walk puts C before A and
    // the forward walk appends B, giving C, A, B. In a closed ring the backward walk can use up
    // every edge.
    walk(work, first, e.start, [&](const MDLEdge& edge) {
        if (!out->Find(edge.Get()))
            out->InsertAt(edge.Get(), 0);
    });
    walk(work, first, e.end, [&](const MDLEdge& edge) { out->AddUnique(edge.Get()); });
    return work.GetCount() == 0;
}

MDLBody mil_loop_extrude(const MDLLoop& loop, MDLBody* out, const mil_vector& direction, double distance,
                         MDLFace* faces) {
    if (loop == nullptr)
        return *out;
    const double d[3] = {direction.x, direction.y, direction.z};
    kv::ComPtr<IBody2> body;
    kv::ComPtr<IFace2> start;
    kv::ComPtr<IFace2> end;
    const HRESULT hr = loop->IExtrudePlanarLoop(d, distance, &body, &start, &end);
    // Both S_OK and a body are required; faces are written only together with the body.
    if (hr == S_OK && body) {
        if (faces) {
            faces[0] = start.Get();
            faces[1] = end.Get();
        }
        *out = body.Get();
    }
    return *out;
}

int mil_get_loop_edges(const MDLLoop& loop, mil_com_list* out) {
    mil_com_list coedges;
    mil_loop_coedges(loop, &coedges);
    int written = 0;
    for (int i = 0; i < coedges.GetCount(); ++i) {
        const MDLEdge edge = MDLCoEdge(static_cast<ICoEdge*>(coedges.GetAt(i))).GetEdge().value;
        // A coedge without an edge is skipped, so the count can be lower than the number of
        // coedges.
        if (edge != nullptr) {
            out->Add(edge.Get());
            ++written;
        }
    }
    return written;
}
