// Short edge, small face and sliver face checks. Lengths in model units, areas in their squares;
// a limit is strict and lowered by the block's linear (area) tolerance.
#include "tools/shapeaudit/checklib/DrtInternal.h"

#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceTopology.h"

#include <algorithm>
#include <cmath>

namespace {

/// The smaller non-zero perimeter of the edge's two faces (0 when both are 0 or missing).
double ReferenceLength(const MDLFace& first, const MDLFace& second) {
    double p1 = 0, p2 = 0;
    if (first.Get())
        DrtGetFacePerimeter(nullptr, first.Get(), &p1);
    if (second.Get())
        DrtGetFacePerimeter(nullptr, second.Get(), &p2);
    // With perimeters 12 and 8 the reference is 8; with 12 and 0 it is 12, where a plain minimum
    // would hand back the 0 of a missing face.
    if (p1 != 0 && p2 != 0)
        return std::min(p1, p2);
    return p1 != 0 ? p1 : p2;
}

// The reference only feeds GetLimit, which settles the limit. With a limit of 1 and a tolerance of
// 0.1, a length of 0.85 is short and 0.95 is not; a limit no larger than the tolerance lets no
// edge through.
bool IsShort(double length, double reference, const DrtAnalysisParams& params) {
    double limit = 0;
    params.GetLimit(reference, &limit);
    return length < limit - params.linearTolerance;
}

// Reports every edge before it is measured and, if it has a face, again afterwards with its
// record, or with null when it is not short. An abort returns at once and leaves the records
// appended so far in the list.
void ShortEdgeWalk(DrtStatus* status, const std::vector<MDLEdge>& edges, const DrtAnalysisParams& params,
                   DrtShortEdgeList* list) {
    const int pre = DrtPhaseCode(DRT_PRE_SHORT_EDGE_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_SHORT_EDGE_ANALYSIS);
    for (const MDLEdge& edge : edges) {
        if (!DrtNotify(pre, edge.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        MDLFace first, second;
        drt::AdjacentFaces(edge, &first, &second);
        // An edge without faces has no reference length, so it is passed over with its first
        // report made and no second one.
        if (!first.Get() && !second.Get())
            continue;
        double length = 0;
        DrtGetEdgeLength(nullptr, edge.Get(), &length);
        const double reference = ReferenceLength(first, second);
        DrtShortEdge* record = nullptr;
        // Declared outside the if, so that a record no list took is still alive when the second
        // report hands it to the callback.
        std::unique_ptr<DrtShortEdge> unlisted; // freed after its report when no list takes it
        if (IsShort(length, reference, params)) {
            record = new DrtShortEdge;
            record->SetLength(length);
            record->SetReferenceLength(reference);
            record->SetEdge(edge.Get());
            record->SetFace(first.Get());
            unlisted = drt::AppendRecord(list, record);
        }
        if (!DrtNotify(post, record))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

/// True when every edge of the face (the host's count of them) has a face beside it and is short.
bool AllEdgesShort(const MDLFace& face, const DrtAnalysisParams& params) {
    // A face without edges passes, because the loop never runs; SmallFaceWalk then judges it by
    // area alone.
    mil_com_list edges;
    face.GetEdges(&edges);
    // The smaller of the two counts keeps GetAt inside the list when the host's count and the
    // list's differ.
    const int n = std::min(face.GetNumEdges().value, edges.GetCount());
    for (int i = 0; i < n; ++i) {
        const MDLEdge edge(static_cast<MilHostEdge*>(edges.GetAt(i)));
        MDLFace first, second;
        drt::AdjacentFaces(edge, &first, &second);
        if (!first.Get() && !second.Get())
            return false;
        double length = 0;
        DrtGetEdgeLength(nullptr, edge.Get(), &length);
        if (!IsShort(length, ReferenceLength(first, second), params))
            return false;
    }
    return true;
}

// A small face has to pass two tests: all its edges are short, and its area is below the square of
// the length limit. The second report is made for every face that is measured, with null when the
// face is not small.
void SmallFaceWalk(DrtStatus* status, const std::vector<MDLFace>& faces, const DrtAnalysisParams& params,
                   DrtSmallFaceList* list) {
    double limit = 0;
    // One limit serves all faces, taken for a reference of 0 and then squared: a limit of 0.01
    // gives an area limit of 0.0001.
    params.GetLimit(0.0, &limit);
    const double areaLimit = limit * limit;
    const int pre = DrtPhaseCode(DRT_PRE_SMALL_FACE_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_SMALL_FACE_ANALYSIS);
    for (const MDLFace& face : faces) {
        if (!DrtNotify(pre, face.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        DrtSmallFace* record = nullptr;
        std::unique_ptr<DrtSmallFace> unlisted; // freed after its report when no list takes it
        // The area is asked for only once the edges have passed, so one long edge keeps a face out
        // however little area it has.
        if (AllEdgesShort(face, params)) {
            double area = 0;
            DrtGetFaceArea(nullptr, face.Get(), &area);
            if (area < areaLimit - params.areaTolerance) {
                record = new DrtSmallFace;
                record->SetArea(area);
                record->SetFace(face.Get());
                unlisted = drt::AppendRecord(list, record);
            }
        }
        if (!DrtNotify(post, record))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

/// The area of a strip of the sliver width with the face's perimeter, by the block's rule.
double StripArea(double perimeter, const DrtAnalysisParams& params) {
    const double e = params.sliverFactor;
    // With factor 0.01 and perimeter 20, mode 2 gives 0.2. The default rule takes a rectangle:
    // perimeter 20 and width 0.5 give (10 - 0.5) * 0.5 = 4.75, the area of a 9.5 by 0.5 strip. It
    // turns negative once the width exceeds half the perimeter, as with perimeter 1 and width 0.6,
    // which give -0.06; SliverFaceWalk relies on that sign.
    switch (params.sliverMode) {
    case 1:
        return e * perimeter * perimeter / ((e * e + 1) * (e * e + 1) * 2 * mil_pi);
    case 2:
        return e * perimeter;
    default: {
        double width = 0;
        params.GetLimit(perimeter, &width);
        return (perimeter * 0.5 - width) * width;
    }
    }
}

// Decides in up to three steps: a negative strip area, then the boundary polygon, then the face's
// own area. Only the last one applies the area tolerance.
void SliverFaceWalk(DrtStatus* status, const std::vector<MDLFace>& faces, const DrtAnalysisParams& params,
                    DrtSliverFaceList* list) {
    const int pre = DrtPhaseCode(DRT_PRE_SLIVER_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_SLIVER_ANALYSIS);
    for (const MDLFace& face : faces) {
        if (!DrtNotify(pre, face.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        double perimeter = 0;
        DrtGetFacePerimeter(nullptr, face.Get(), &perimeter);
        const double d = StripArea(perimeter, params);
        double area = 0;
        bool sliver;
        // The face is too small all round to hold a strip of this width, so it counts as a sliver
        // without a comparison. Its area is fetched for the record only.
        if (d < 0) {
            sliver = true;
            DrtGetFaceArea(nullptr, face.Get(), &area);
        } else {
            double polygon = 0;
            // The polygon can clear a face but never condemn one: when it is not larger than the
            // strip, or cannot be built, the face's area decides. A cleared face leaves area at 0,
            // which nothing reads because no record is made.
            if (DrtBoundaryPolygonArea(face.Get(), &polygon) && polygon > d) {
                sliver = false;
            } else {
                DrtGetFaceArea(nullptr, face.Get(), &area);
                sliver = area < d - params.areaTolerance;
            }
        }
        DrtSliverFace* record = nullptr;
        std::unique_ptr<DrtSliverFace> unlisted; // freed after its report when no list takes it
        if (sliver) {
            record = new DrtSliverFace;
            record->SetArea(area);
            record->SetFace(face.Get());
            record->SetPerimeter(perimeter);
            unlisted = drt::AppendRecord(list, record);
        }
        if (!DrtNotify(post, record))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

} // namespace

// Estimates the area inside a single boundary loop from sampled points flattened into the plane at
// the first point. With two or more loops it returns false and leaves the output untouched, so
// callers must test the result first.
bool DrtBoundaryPolygonArea(MilHostFace* face, double* area) {
    const MDLFace holder(face);
    if (mil_face_valid_loop_count(holder).value >= 2)
        return false;
    const int n = holder.GetNumEdges().value;
    std::vector<mil_vector> polygon;
    const MDLCoEdge first = holder.GetFirstLoop().value.GetFirstCoEdge().value;
    MDLCoEdge coedge = first;
    double start = 0, end = 0;
    // The edge count bounds the walk, so a chain of coedges that never comes back to the first one
    // still ends.
    for (int sampled = 0; coedge.Get() && sampled < n; ++sampled) {
        mil_vector startPoint{0, 0, 0}, middle{0, 0, 0};
        coedge.GetStartEndParamsPos(&start, &end, &startPoint, nullptr);
        coedge.GetParamInfo((start + end) / 2, &middle, nullptr);
        polygon.push_back(startPoint);
        polygon.push_back(middle);
        const MDLCoEdge next = coedge.GetNext().value;
        // Leaving before coedge moves on keeps it matched with start and end, which the
        // single-edge case below uses again.
        if (next == first)
            break;
        coedge = next;
    }
    // A loop of one edge yields two points, which enclose nothing, so a third is taken at three
    // quarters of the range. On a unit circle the points at 0, 180 and 270 degrees give a triangle
    // of area 1.
    if (polygon.size() == 2) {
        mil_vector quarter{0, 0, 0};
        coedge.GetParamInfo(start + 0.75 * (end - start), &quarter, nullptr);
        polygon.push_back(quarter);
    }
    mil_vector sum{0, 0, 0};
    if (!polygon.empty()) {
        // Has to be a copy: the loop below rewrites the points in place, the first one included.
        const mil_vector origin = polygon.front();
        const mil_vector normal = mil_face_normal_at(holder, origin).value;
        for (mil_vector& p : polygon) {
            mil_vector offset, along;
            mil_vector_subtract(&offset, &p, &origin);
            // Taking away the part along the normal flattens the offset into the plane; this holds
            // only for a normal of unit length.
            mil_vector_scale(&along, &normal, mil_vector_dot(&offset, &normal));
            mil_vector_subtract(&p, &offset, &along);
        }
        // The modulo joins the last point to the first. Each cross product is twice a triangle's
        // signed area, so a unit square sums to a vector of length 2 and gives 1. Using the length
        // makes the direction of the walk irrelevant. Without points the sum stays zero and so
        // does the area.
        for (size_t i = 0; i < polygon.size(); ++i) {
            mil_vector cross;
            mil_vector_cross(&cross, &polygon[i], &polygon[(i + 1) % polygon.size()]);
            mil_vector_add_assign(&sum, &cross);
        }
    }
    *area = mil_vector_length(&sum) / 2;
    return true;
}

// The body is not looked at: this overload walks whatever edges are registered at the time of the
// call.
void DrtAnalyzeShortEdges(DrtStatus* status, MilHostBody*, DrtAnalysisParams params, DrtShortEdgeList* list) {
    DrtAnalyzeShortEdges(status, params, list);
}

void DrtAnalyzeShortEdges(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                          DrtShortEdgeList* list) {
    drt::Guarded(status, [&](DrtStatus* local) {
        const std::vector<MDLEdge> edges = drt::FaceListEdges(faces);
        ShortEdgeWalk(local, edges, params, list);
    });
}

void DrtAnalyzeShortEdges(DrtStatus* status, DrtAnalysisParams params, DrtShortEdgeList* list) {
    drt::Guarded(status,
                 [&](DrtStatus* local) { ShortEdgeWalk(local, drt::RegisteredEdges(), params, list); });
}

// As with short edges, the body argument selects nothing; the registered faces are walked.
void DrtAnalyzeSmallFaces(DrtStatus* status, MilHostBody*, DrtAnalysisParams params, DrtSmallFaceList* list) {
    DrtAnalyzeSmallFaces(status, params, list);
}

void DrtAnalyzeSmallFaces(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                          DrtSmallFaceList* list) {
    drt::Guarded(status,
                 [&](DrtStatus* local) { SmallFaceWalk(local, drt::FaceListFaces(faces), params, list); });
}

void DrtAnalyzeSmallFaces(DrtStatus* status, DrtAnalysisParams params, DrtSmallFaceList* list) {
    drt::Guarded(status,
                 [&](DrtStatus* local) { SmallFaceWalk(local, drt::RegisteredFaces(), params, list); });
}

void DrtAnalyzeSliverFaces(DrtStatus* status, MilHostBody*, DrtAnalysisParams params,
                           DrtSliverFaceList* list) {
    DrtAnalyzeSliverFaces(status, params, list);
}

void DrtAnalyzeSliverFaces(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                           DrtSliverFaceList* list) {
    drt::Guarded(status,
                 [&](DrtStatus* local) { SliverFaceWalk(local, drt::FaceListFaces(faces), params, list); });
}

void DrtAnalyzeSliverFaces(DrtStatus* status, DrtAnalysisParams params, DrtSliverFaceList* list) {
    drt::Guarded(status,
                 [&](DrtStatus* local) { SliverFaceWalk(local, drt::RegisteredFaces(), params, list); });
}

// A null list has nothing to mark and still ends in success.
void DrtMarkDeletableSliverFaces(DrtStatus* status, void*, DrtSliverFaceList* list) {
    drt::Guarded(status, [&](DrtStatus* local) {
        for (const MDLBody& body : drt::RegisteredBodies()) {
            for (int i = 0; list && i < list->GetCount(); ++i) {
                DrtSliverFace* record = list->GetAt(i);
                MilHostFace* face = nullptr;
                record->GetFace(&face);
                // A new list for each record, so that every face is tried alone and not together
                // with the slivers before it.
                mil_com_list faces;
                faces.Add(face);
                record->SetDeletable(body.DeleteFaces(faces, 0).value);
            }
        }
        drt::SetSuccess(local);
    });
}
