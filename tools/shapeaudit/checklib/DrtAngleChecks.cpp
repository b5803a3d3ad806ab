// Knife edge and knife vertex checks. Angles in degrees, converted with the layer's pi; a vector is
// zero when every component is within the position tolerance of 0.
#include "tools/shapeaudit/checklib/DrtInternal.h"

#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilFaceTopology.h"

namespace {

// Angle between two vectors in degrees, so a right angle of pi/2 comes back as 90. Callers test
// for zero vectors first, since those have no direction to measure.
double Degrees(const mil_vector& a, const mil_vector& b) {
    double angle = 0;
    mil_vector_angle(&a, &b, &angle, 0);
    return angle * 180.0 / mil_pi;
}

/// The normal of the face where the coedge lies at the middle of its parameter range, taken at the
/// coedge's own parameters on the face where the host keeps them; zero for a null face.
mil_vector MiddleNormal(const MDLFace& face, const MDLCoEdge& coedge) {
    // A null face yields the zero vector, which SkewEdgeWalk reads as "no normal here", so an edge
    // with one face needs no branch of its own.
    if (!face.Get())
        return mil_zero_vector;
    double start = 0, end = 0;
    coedge.GetStartEndParamsPos(&start, &end, nullptr, nullptr);
    // The midpoint is taken in parameter, not in length: a range of 2 to 6 is sampled at 4.
    return mil_face_normal_at_coedge(face, coedge, (start + end) / 2).value;
}

// Walk shared by all the knife edge forms. faceListForm picks between two rules: the list form
// drops edges without two usable normals and pulls both bounds in by the angular tolerance, while
// the registered form keeps such edges at angle 0 and uses the bare bounds.
void SkewEdgeWalk(DrtStatus* status, const std::vector<MDLEdge>& edges, const DrtAnalysisParams& params,
                  bool faceListForm, DrtSkewEdgeAngleList* list) {
    const int pre = DrtPhaseCode(DRT_PRE_SKEW_EDGE_ANGLE_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_SKEW_EDGE_ANGLE_ANALYSIS);
    for (const MDLEdge& edge : edges) {
        if (!DrtNotify(pre, edge.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        MDLFace f1, f2;
        drt::AdjacentFaces(edge, &f1, &f2);
        // An edge without faces is left after its pre report, so a callback can't count on a post
        // report for each pre report.
        if (!f1.Get() && !f2.Get())
            continue;
        const MDLCoEdge c = edge.GetFirstCoEdge().value;
        const MDLCoEdge d = c.GetPartner().value;
        // The first coedge may belong to either face. Each normal has to be taken with the coedge
        // on its own face, because the parameters of the partner belong to the other face; hence
        // the swap when c is not on f1.
        const bool onFirst = c.GetLoop().value.GetFace().value == f1;
        const mil_vector n1 = MiddleNormal(f1, onFirst ? c : d);
        const mil_vector n2 = MiddleNormal(f2, onFirst ? d : c);
        const bool zero = mil_vector_is_zero(&n1) || mil_vector_is_zero(&n2);
        bool knife;
        double angle = 0;
        if (faceListForm) {
            // This skip also comes before the post report.
            if (zero)
                continue;
            angle = Degrees(n1, n2);
            // Both bounds are strict and narrowed. With a threshold of 170, a maximum of 180 and a
            // tolerance of 1e-6, an angle of 175 is a knife edge, but 170 and 180 are not.
            knife = params.angleThreshold + params.angularTolerance < angle &&
                    angle < params.maxAngle - params.angularTolerance;
        } else {
            // Without two normals the angle stays 0, which fails the strict lower bound below for
            // any threshold of 0 or more; the edge still gets its post report, with a null record.
            if (!zero)
                angle = Degrees(n1, n2);
            knife = params.angleThreshold < angle && angle < params.maxAngle;
        }
        DrtSkewEdgeAngle* record = nullptr;
        std::unique_ptr<DrtSkewEdgeAngle> unlisted; // freed after its report when no list takes it
        if (knife) {
            record = new DrtSkewEdgeAngle;
            record->SetEdge(edge.Get());
            record->SetAngle(angle);
            record->SetFace1(f1.Get());
            record->SetFace2(f2.Get());
            // AppendRecord hands the record back when the list did not take it. The owner must
            // outlive the DrtNotify call below, which still passes the raw pointer.
            unlisted = drt::AppendRecord(list, record);
        }
        // A stop here comes after the append, so the record just made stays in the list.
        if (!DrtNotify(post, record))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

/// The unit tangent of the coedge at the end (or start) of its parameter range.
mil_vector TangentAt(const MDLCoEdge& coedge, bool atEnd) {
    double start = 0, end = 0;
    coedge.GetStartEndParamsPos(&start, &end, nullptr, nullptr);
    // Starts as zero so that a tangent left unset is seen as zero by LoopTurns, which then skips
    // the corner.
    mil_vector tangent{0, 0, 0};
    coedge.GetParamInfo(atEnd ? end : start, nullptr, &tangent);
    return tangent;
}

/// The vertex where the coedge ends.
MDLVertex EndVertex(const MDLCoEdge& coedge) {
    const MDLEdge edge = coedge.GetEdge().value;
    // A coedge that runs against its edge ends where the edge starts.
    return coedge.GetSense().value ? edge.GetEndVertex().value : edge.GetStartVertex().value;
}

/// Appends the sharp turns of one loop; the last record made, or null. Without a list the records
/// go to `unlisted`, to be freed once the face's report has been made.
DrtSkewVertexAngle* LoopTurns(const MDLFace& face, const MDLLoop& loop, const DrtAnalysisParams& params,
                              DrtSkewVertexAngleList* list,
                              std::vector<std::unique_ptr<DrtSkewVertexAngle>>* unlisted) {
    // c and d are neighbouring coedges, and the corner examined is the one where c ends and d
    // begins.
    DrtSkewVertexAngle* last = nullptr;
    MDLCoEdge c = loop.GetFirstCoEdge().value;
    if (!c.Get())
        return nullptr;
    MDLCoEdge d = c.GetNext().value;
    const int k = loop.GetNumEdges().value;
    // The edge count ends the walk, not a null next coedge: a loop of 4 edges gives 4 corners, one
    // at the end of each coedge.
    for (int i = 0; i < k; ++i) {
        const mil_vector t1 = TangentAt(c, true);
        const mil_vector t2 = TangentAt(d, false);
        if (!mil_vector_is_zero(&t1) && !mil_vector_is_zero(&t2)) {
            const double angle = Degrees(t1, t2);
            // The angle is the change of direction: 0 where the boundary runs on smoothly, 90 at a
            // square corner, near 180 where it doubles back. Only a lower bound applies; maxAngle
            // plays no part here.
            if (angle > params.angleThreshold + params.angularTolerance) {
                auto* record = new DrtSkewVertexAngle;
                record->SetAngle(angle);
                record->SetVertex(EndVertex(c).Get());
                record->SetFace(face.Get());
                // A record the list did not take moves to the caller's vector, which keeps the
                // returned pointer valid until the face has been reported.
                if (std::unique_ptr<DrtSkewVertexAngle> kept = drt::AppendRecord(list, record))
                    unlisted->push_back(std::move(kept));
                last = record;
            }
        }
        c = d;
        d = c.GetNext().value;
    }
    return last;
}

void SkewVertexWalk(DrtStatus* status, const std::vector<MDLFace>& faces, const DrtAnalysisParams& params,
                    DrtSkewVertexAngleList* list) {
    const int pre = DrtPhaseCode(DRT_PRE_SKEW_VERTEX_ANGLE_ANALYSIS);
    const int post = DrtPhaseCode(DRT_POST_SKEW_VERTEX_ANGLE_ANALYSIS);
    for (const MDLFace& face : faces) {
        if (!DrtNotify(pre, face.Get()))
            return drt::SetError(status, Drt_ERROR_user_abort);
        mil_com_list loops;
        face.GetAllLoops(&loops);
        // Loops at or beyond this count are not examined, even when GetAllLoops returned more.
        const int valid = mil_face_valid_loop_count(face).value;
        DrtSkewVertexAngle* last = nullptr;
        // Declared per face, so unlisted records live through the post report below and are freed
        // before the next face.
        std::vector<std::unique_ptr<DrtSkewVertexAngle>> unlisted;
        for (int j = 0; j < valid && j < loops.GetCount(); ++j) {
            const MDLLoop loop(static_cast<ILoop*>(loops.GetAt(j)));
            // A loop without sharp turns returns null and must not wipe out the record of an
            // earlier loop. The face gets one post report carrying its last record, however many
            // were appended.
            if (DrtSkewVertexAngle* made = LoopTurns(face, loop, params, list, &unlisted))
                last = made;
        }
        if (!DrtNotify(post, last))
            return drt::SetError(status, Drt_ERROR_user_abort);
    }
    drt::SetSuccess(status);
}

} // namespace

void DrtAnalyzeSkewEdgeAngles(DrtStatus* status, MilHostBody*, DrtAnalysisParams params,
                              DrtSkewEdgeAngleList* list) {
    DrtAnalyzeSkewEdgeAngles(status, params, list);
}

void DrtAnalyzeSkewEdgeAngles(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                              DrtSkewEdgeAngleList* list) {
    drt::Guarded(status, [&](DrtStatus* local) {
        // Collecting the edges inside the guarded call means that a throw there is handled like
        // one from the walk itself.
        const std::vector<MDLEdge> edges = drt::FaceListEdges(faces);
        SkewEdgeWalk(local, edges, params, true, list);
    });
}

void DrtAnalyzeSkewEdgeAngles(DrtStatus* status, DrtAnalysisParams params, DrtSkewEdgeAngleList* list) {
    drt::Guarded(status, [&](DrtStatus* local) {
        const std::vector<MDLEdge> edges = drt::RegisteredEdges();
        // Passing false selects the bare bounds, so an angle just inside a bound can be reported
        // here and not by the face-list form.
        SkewEdgeWalk(local, edges, params, false, list);
    });
}

void DrtAnalyzeSkewVertexAngles(DrtStatus* status, MilHostBody*, DrtAnalysisParams params,
                                DrtSkewVertexAngleList* list) {
    DrtAnalyzeSkewVertexAngles(status, params, list);
}

void DrtAnalyzeSkewVertexAngles(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                                DrtSkewVertexAngleList* list) {
    // Unlike the knife edge forms, both vertex forms apply the same rule and differ only in where
    // the faces come from. The temporary face vector lives until SkewVertexWalk returns.
    drt::Guarded(status,
                 [&](DrtStatus* local) { SkewVertexWalk(local, drt::FaceListFaces(faces), params, list); });
}

void DrtAnalyzeSkewVertexAngles(DrtStatus* status, DrtAnalysisParams params, DrtSkewVertexAngleList* list) {
    drt::Guarded(status,
                 [&](DrtStatus* local) { SkewVertexWalk(local, drt::RegisteredFaces(), params, list); });
}
