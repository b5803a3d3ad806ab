// The topology pass and the optimiser: still-unmatched faces paired through their already-paired
// neighbours, and modified pairs whose whole neighbourhood is resolved promoted, without
// comparing geometry again. Both work through face-pair marks that the run removes on every
// way out.
#include "bodydiff/BdfEngine.h"
#include "bodydiff/BdfInterface.h"
#include "bodydiff/BdfMarks.h"

#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/MilLines.h"
#include "platform/com/ComPtr.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using bdf::BDF_FACEDIFF_ATTRIBUTE;
using FaceList = std::vector<MDLFace>;

const BdfOptions& Options() {
    return *BdfGetOptions();
}

// False both for a face without a mark and for a marked face with an empty list. Code that must
// tell the two apart tests the mark and its list itself.
bool HasPair(const BDF_FACEDIFF_ATTRIBUTE* mark) {
    return mark && !mark->pairs.empty();
}

/// The faces across the coedges of the face's outer, then inner, loops (one per coedge).
FaceList FacesAcross(const MDLFace& face) {
    FaceList faces;
    for (const MDLCoEdge& c : bdf::OuterInnerCoedges(face)) {
        const MDLFace across = mil_coedge_partner_face(c);
        if (across != nullptr)
            faces.push_back(across);
    }
    return faces;
}

bool Holds(const FaceList& list, const MDLFace& face) {
    return std::find(list.begin(), list.end(), face) != list.end();
}

MDLBody BodyOf(IFace2* face) {
    return mil_face_body(MDLFace(face));
}

// What the comparisons need to know of one face. The record may be null, and SameOrientation and
// SameSize then find no difference.
struct Params {
    bdf::SurfClass surfaceClass = bdf::SurfClass::Other;
    std::unique_ptr<bdf::BDiffSurfParams> record;
};

Params ParamsOf(const MDLFace& face) {
    Params p;
    bool recognised = false;
    // This call comes first because it fills recognised, which MakeSurfParams takes.
    p.surfaceClass = bdf::SurfaceClass(face, &recognised);
    p.record = bdf::MakeSurfParams(face, p.surfaceClass, recognised);
    return p;
}

bool SameOrientation(bdf::SurfClass surfaceClass, const bdf::BDiffSurfParams* a,
                     const bdf::BDiffSurfParams* b) {
    // A missing record is no evidence of a difference, so it must not rule a candidate out.
    if (!a || !b)
        return true;
    const double t = Options().angleTolerance;
    switch (surfaceClass) {
    case bdf::SurfClass::Plane: {
        const auto* pa = dynamic_cast<const bdf::BDiffPlaneParams*>(a);
        const auto* pb = dynamic_cast<const bdf::BDiffPlaneParams*>(b);
        double angle = 0.0;
        mil_vector_angle(&pa->normal, &pb->normal, &angle, 1);
        // Opposed normals count as the same orientation. With a tolerance of 0.01, an angle of
        // 3.14 passes, as it lies about 0.0016 from pi.
        return std::fabs(angle) <= t || std::fabs(angle - std::numbers::pi) <= t;
    }
    case bdf::SurfClass::Cone: {
        const auto* pa = dynamic_cast<const bdf::BDiffConeParams*>(a);
        const auto* pb = dynamic_cast<const bdf::BDiffConeParams*>(b);
        // The axes are compared as lines, each given by a point and a direction, and to
        // mil_pos_tol instead of the tolerances in the options.
        return mil_lines_coincident(&pa->root, &pa->axis, &pb->root, &pb->axis, mil_pos_tol);
    }
    case bdf::SurfClass::Torus: {
        const auto* pa = dynamic_cast<const bdf::BDiffTorParams*>(a);
        const auto* pb = dynamic_cast<const bdf::BDiffTorParams*>(b);
        return mil_lines_coincident(&pa->centre, &pa->axis, &pb->centre, &pb->axis, mil_pos_tol);
    }
    default:
        return true;
    }
}

// Compares radii and angles, strictly below the tolerance: at 0.01, radii 5 and 5.004 agree while
// 5 and 5.02 do not. Classes without a case here, planes among them, have no size to compare and
// pass.
bool SameSize(bdf::SurfClass surfaceClass, const bdf::BDiffSurfParams* a, const bdf::BDiffSurfParams* b) {
    if (!a || !b)
        return true;
    const double tol = Options().positionTolerance;
    switch (surfaceClass) {
    case bdf::SurfClass::Cone: {
        const auto* pa = dynamic_cast<const bdf::BDiffConeParams*>(a);
        const auto* pb = dynamic_cast<const bdf::BDiffConeParams*>(b);
        return std::fabs(pa->radius - pb->radius) < tol &&
               std::fabs(pa->halfAngle - pb->halfAngle) < Options().angleTolerance;
    }
    case bdf::SurfClass::Sphere:
        return std::fabs(dynamic_cast<const bdf::BDiffSphParams*>(a)->radius -
                         dynamic_cast<const bdf::BDiffSphParams*>(b)->radius) < tol;
    case bdf::SurfClass::Torus: {
        const auto* pa = dynamic_cast<const bdf::BDiffTorParams*>(a);
        const auto* pb = dynamic_cast<const bdf::BDiffTorParams*>(b);
        return std::fabs(pa->major - pb->major) < tol && std::fabs(pa->minor - pb->minor) < tol;
    }
    default:
        return true;
    }
}

// Zero as soon as one side is flat, as for a planar face parallel to a coordinate plane.
// PickLargestBoxOverlap has to allow for that before it divides.
double BoxVolume(const mil_box& box) {
    return mil_interval_length(&box.x) * mil_interval_length(&box.y) * mil_interval_length(&box.z);
}

/// The common part of two boxes (empty intervals give a zero length).
mil_box Intersection(const mil_box& a, const mil_box& b) {
    mil_box out = a;
    mil_interval* o[] = {&out.x, &out.y, &out.z};
    const mil_interval* bi[] = {&b.x, &b.y, &b.z};
    for (int i = 0; i < 3; ++i) {
        o[i]->low = std::max(o[i]->low, bi[i]->low);
        // Relies on low being updated first. For [0,2] and [5,6] low becomes 5, the smaller high
        // is 2, and the outer max lifts it back to 5, so the length is 0 and not negative.
        o[i]->high = std::max(o[i]->low, std::min(o[i]->high, bi[i]->high));
    }
    return out;
}

// Pairs the leftover faces of side A by adjacency. The marks are the working state: a mark with
// pairs is a settled face, a mark with an empty list is one still to place, and visited holds back
// a face whose last try failed. Sweep proposes pairs and ConfirmAndPair checks them from the other
// side; the result lists stay unchanged until CollectTopologyPairs moves the accepted pairs over.
// The result belongs to the caller and must outlive the pass.
class TopologyPass {
public:
    TopologyPass(const BdfTopoDiffControl& control, BdfDiffResult* result)
        : m_control(control), m_result(result) {}

    bool Run() {
        if (!m_control.enabled)
            return false;
        AttachPairMarks(m_result);
        // A new pair gives the faces around it one more counterpart, so sweeps repeat until one
        // makes no pair. This ends, because a successful sweep uses up at least one face of a
        // finite list.
        while (Sweep(false)) {
        }
        // Faces that failed above still have visited set, and the narrowing sweeps would skip them
        // without this reset.
        for (IFace2* face : m_result->unmatchedFacesA)
            if (BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(MDLFace(face));
                mark && mark->pairs.empty())
                mark->visited = 0;
        while (Sweep(true)) {
        }
        // Collection reads the pairs from the marks, so it has to run before RemovePairMarks.
        // Classification works on the list that collection fills.
        CollectTopologyPairs();
        ClassifyChanges();
        RemovePairMarks(m_result);
        return true;
    }

    // Pairs are attached before the unmatched faces, so a face that already has a mark does not
    // get a second, empty one. Pairs in topologyPairs are not attached: the optimiser, which also
    // calls this, sees a face known only from there as unpaired.
    static void AttachPairMarks(BdfDiffResult* result) {
        for (auto* list : {&result->identicalPairs, &result->modifiedPairs})
            for (BdfFacePair* pair : *list)
                for (IFace2* face : {pair->GetFaceA(), pair->GetFaceB()})
                    AddToMark(MDLFace(face), pair);
        for (auto* list : {&result->unmatchedFacesA, &result->unmatchedFacesB})
            for (IFace2* face : *list)
                if (!bdf::GetBdfFaceDiffAttrib(MDLFace(face)))
                    bdf::AddBdfFaceDiffAttrib(MDLFace(face), nullptr);
    }

    static void RemovePairMarks(BdfDiffResult* result) {
        for (auto* list : {&result->identicalPairs, &result->modifiedPairs, &result->topologyPairs})
            for (BdfFacePair* pair : *list)
                for (IFace2* face : pair->FacesA())
                    bdf::RemoveBdfFaceDiffAttrib(MDLFace(face));
        for (auto* list : {&result->identicalPairs, &result->modifiedPairs, &result->topologyPairs})
            for (BdfFacePair* pair : *list)
                for (IFace2* face : pair->FacesB())
                    bdf::RemoveBdfFaceDiffAttrib(MDLFace(face));
        for (auto* list : {&result->unmatchedFacesA, &result->unmatchedFacesB})
            for (IFace2* face : *list)
                bdf::RemoveBdfFaceDiffAttrib(MDLFace(face));
    }

    // Extends the mark a face already has, so a face in several pairs keeps one mark that lists
    // them all, in the order of attachment. A null face, as in a one-sided pair, is ignored.
    static void AddToMark(const MDLFace& face, BdfFacePair* pair) {
        if (face == nullptr)
            return;
        if (BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(face))
            mark->AddPair(pair);
        else
            bdf::AddBdfFaceDiffAttrib(face, pair);
    }

private:
    bool Sweep(bool narrowing) {
        bool paired = false;
        for (IFace2* raw : std::vector<IFace2*>(m_result->unmatchedFacesA)) {
            const MDLFace face(raw);
            BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(face);
            if (!mark || HasPair(mark) || mark->visited)
                continue;
            // Set before the try, so a face that fails is not tried again until a neighbour gets
            // paired and ConfirmAndPair clears the flag.
            mark->visited = 1;
            FaceList candidates = CommonUnpairedNeighbours(NeighbourCounterparts(face));
            if (narrowing && candidates.size() > 1)
                NarrowCandidates(face, &candidates);
            // Several candidates left mean an ambiguous face, which stays unpaired for now; a
            // later pair nearby may still reduce them to one.
            if (candidates.size() == 1 && ConfirmAndPair(face, candidates.front()))
                paired = true;
        }
        return paired;
    }

    // Translates the paired neighbours of a face into their partners on the other body. Only the
    // first pair of a neighbour counts. A neighbour that shares two edges with the face appears
    // twice, which does not change the intersection built from the list.
    FaceList NeighbourCounterparts(const MDLFace& face) const {
        FaceList counterparts;
        for (const MDLFace& across : FacesAcross(face)) {
            const BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(across);
            if (!HasPair(mark))
                continue;
            const BdfFacePair* first = mark->pairs.front();
            IFace2* b = first->GetFaceB();
            IFace2* other = b;
            // Works from either side. For a neighbour on side A the pair's face B lies on another
            // body and is taken; for a neighbour on side B it lies on the same body, so face A is
            // the partner.
            if (b && BodyOf(b) == mil_face_body(across))
                other = first->GetFaceA();
            if (other)
                counterparts.emplace_back(other);
        }
        return counterparts;
    }

    FaceList UnpairedAcross(const MDLFace& face) const {
        FaceList out;
        for (const MDLFace& across : FacesAcross(face)) {
            const BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(across);
            // A face without any mark is left out too: it takes no part in the pass and cannot be
            // a candidate.
            if (mark && mark->pairs.empty())
                out.push_back(across);
        }
        return out;
    }

    // Intersects the unpaired neighbours of all counterparts. If one counterpart borders p and q
    // and another borders q and r, only q remains. With a single counterpart, all its unpaired
    // neighbours are candidates.
    FaceList CommonUnpairedNeighbours(const FaceList& counterparts) const {
        // Without a paired neighbour there is nothing to place the face by, and sets.front() below
        // needs at least one set.
        if (counterparts.empty())
            return {};
        std::vector<FaceList> sets;
        for (const MDLFace& c : counterparts)
            sets.push_back(UnpairedAcross(c));
        FaceList common;
        for (const MDLFace& face : sets.front()) {
            bool everywhere = true;
            for (size_t i = 1; i < sets.size() && everywhere; ++i)
                everywhere = Holds(sets[i], face);
            // Duplicates are dropped because callers read a size of 1 as one distinct face, while
            // FacesAcross may list a face once per shared edge.
            if (everywhere && !Holds(common, face))
                common.push_back(face);
        }
        return common;
    }

    // Repeats the search from g and accepts the pair only if it leads back to f alone. Without
    // this, two faces of side A could both claim g on one-sided evidence.
    bool ConfirmAndPair(const MDLFace& f, const MDLFace& g) {
        FaceList back = CommonUnpairedNeighbours(NeighbourCounterparts(g));
        // The way back is narrowed in the first round of sweeps as well; the narrowing flag of
        // Sweep governs just the forward search.
        if (back.size() >= 2)
            NarrowCandidates(g, &back);
        if (back.size() != 1 || !(back.front() == f))
            return false;
        BDF_FACEDIFF_ATTRIBUTE* markF = bdf::GetBdfFaceDiffAttrib(f);
        BDF_FACEDIFF_ATTRIBUTE* markG = bdf::GetBdfFaceDiffAttrib(g);
        if (!markF || !markG)
            return false;
        auto pair = std::make_unique<BdfFacePair>(3);
        pair->AddFaceA(f.Get());
        pair->AddFaceB(g.Get());
        markF->AddPair(pair.get());
        markG->AddPair(pair.get());
        // The marks hold plain pointers, so the pass keeps the pair alive here until collection
        // hands it to the result or the pass ends.
        m_made.push_back(std::move(pair));
        // The unpaired neighbours of f have gained a counterpart, so an earlier failure no longer
        // counts and they may be tried again.
        for (const MDLFace& across : FacesAcross(f))
            if (BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(across); mark && mark->pairs.empty())
                mark->visited = 0;
        return true;
    }

    // Applies ever weaker evidence in turn: surface class, then orientation and size, then
    // overlapping boxes, then the largest overlap. It stops once the class and parameter tests
    // leave one candidate, which is then accepted even if its box lies elsewhere. The list can end
    // up empty.
    void NarrowCandidates(const MDLFace& face, FaceList* candidates) const {
        const Params own = ParamsOf(face);
        const FaceList before = *candidates;
        candidates->erase(
            std::remove_if(candidates->begin(), candidates->end(),
                           [&](const MDLFace& c) { return bdf::SurfaceClass(c) != own.surfaceClass; }),
            candidates->end());
        if (candidates->empty())
            *candidates = before;
        if (candidates->size() != 1)
            FilterByParams(own, candidates);
        if (candidates->size() == 1)
            return;
        const mil_box box = face.GetBox().value;
        // Unlike the parameter filter, this step has no fallback: if no box overlaps that of the
        // face, no candidate is left and the face stays unpaired.
        candidates->erase(std::remove_if(candidates->begin(), candidates->end(),
                                         [&](const MDLFace& c) {
                                             const mil_box other = c.GetBox().value;
                                             return !mil_box_overlaps(&box, &other);
                                         }),
                          candidates->end());
        if (candidates->size() > 1)
            PickLargestBoxOverlap(box, candidates);
    }

    // Keeps the candidates that agree in orientation and, among those, the ones that agree in
    // size. A test that would reject all of them is ignored, so a list that was not empty never
    // becomes empty here.
    static void FilterByParams(const Params& own, FaceList* candidates) {
        std::vector<Params> records;
        for (const MDLFace& c : *candidates)
            records.push_back(ParamsOf(c));
        const FaceList before = *candidates;
        FaceList oriented;
        std::vector<size_t> orientedIndex;
        for (size_t i = 0; i < candidates->size(); ++i)
            if (SameOrientation(own.surfaceClass, own.record.get(), records[i].record.get())) {
                oriented.push_back((*candidates)[i]);
                // Remembers where each kept face has its record. If the second of three candidates
                // drops out, the indices are 0 and 2, and the size test for the second kept face
                // reads records[2].
                orientedIndex.push_back(i);
            }
        if (oriented.size() == 1) {
            *candidates = oriented;
            return;
        }
        if (oriented.empty()) {
            oriented = before;
            orientedIndex.clear();
            for (size_t i = 0; i < before.size(); ++i)
                orientedIndex.push_back(i);
        }
        FaceList sized;
        for (size_t k = 0; k < oriented.size(); ++k)
            if (SameSize(own.surfaceClass, own.record.get(), records[orientedIndex[k]].record.get()))
                sized.push_back(oriented[k]);
        *candidates = sized.empty() ? oriented : sized;
    }

    // Starting below zero lets a candidate with ratio 0 be chosen when there is nothing better. On
    // a tie the earlier candidate stays, because the comparison is strict.
    static void PickLargestBoxOverlap(const mil_box& box, FaceList* candidates) {
        double best = -1.0;
        MDLFace chosen;
        for (const MDLFace& c : *candidates) {
            const mil_box other = c.GetBox().value;
            const double volume = BoxVolume(other);
            // The share is taken of the candidate's own box. A box of volume 8 with 4 in common
            // scores 0.5 and beats one of volume 100 with 10 in common, which scores 0.1.
            const double ratio = volume > 0.0 ? BoxVolume(Intersection(box, other)) / volume : 0.0;
            if (ratio > best) {
                best = ratio;
                chosen = c;
            }
        }
        *candidates = {chosen};
    }

    void CollectTopologyPairs() {
        // The index advances only when a face stays. When its pair is accepted, the face is erased
        // and the next one moves into the same position.
        for (size_t i = 0; i < m_result->unmatchedFacesA.size();) {
            IFace2* raw = m_result->unmatchedFacesA[i];
            BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(MDLFace(raw));
            if (!HasPair(mark)) {
                ++i;
                continue;
            }
            BdfFacePair* pair = mark->pairs.front();
            auto owned = std::find_if(m_made.begin(), m_made.end(),
                                      [&](const std::unique_ptr<BdfFacePair>& p) { return p.get() == pair; });
            // Only pairs made by this pass are moved; one that came in with the result already has
            // an owner.
            if (owned == m_made.end()) {
                ++i;
                continue;
            }
            // A rejected pair stays in m_made and is deleted with the pass, and both its faces
            // keep their places in the unmatched lists.
            if (!m_control.ignoreSurfaceType &&
                bdf::SurfaceClass(MDLFace(raw)) != bdf::SurfaceClass(MDLFace(pair->GetFaceB()))) {
                ++i;
                continue;
            }
            pair->SetOrigin(2);
            // Ownership passes to the result here. The pointer in pair stays valid after the
            // emptied unique_ptr is erased from m_made.
            m_result->topologyPairs.push_back(owned->release());
            m_made.erase(owned);
            // The references the unmatched lists held go with the faces that leave them.
            kv::ComPtr<IFace2> leftA, leftB;
            leftA.Attach(raw);
            m_result->unmatchedFacesA.erase(m_result->unmatchedFacesA.begin() + static_cast<long>(i));
            auto b = std::find(m_result->unmatchedFacesB.begin(), m_result->unmatchedFacesB.end(),
                               pair->GetFaceB());
            if (b != m_result->unmatchedFacesB.end()) {
                leftB.Attach(*b);
                m_result->unmatchedFacesB.erase(b);
            }
        }
    }

    // Gives each pair handled here at least one change that says how its faces differ. Pairs of
    // another kind, or with changes already recorded, are left as they are.
    void ClassifyChanges() {
        for (BdfFacePair* pair : m_result->topologyPairs) {
            if (pair->GetKind() != 3 || !pair->Changes().empty())
                continue;
            const MDLFace a(pair->GetFaceA()), b(pair->GetFaceB());
            const Params pa = ParamsOf(a), pb = ParamsOf(b);
            // Different classes end the comparison here, since the tests below cast both records
            // to the type of one common class.
            if (pa.surfaceClass != pb.surfaceClass) {
                pair->AddChange(new BdfFacepairGeometryChange);
                continue;
            }
            // The range test depends on the order of the SurfClass values.
            if (pa.surfaceClass >= bdf::SurfClass::Cone && pa.surfaceClass <= bdf::SurfClass::Torus &&
                !SameSize(pa.surfaceClass, pa.record.get(), pb.record.get()))
                pair->AddChange(new BdfFacepairRadiusChange);
            if (!SameOrientation(pa.surfaceClass, pa.record.get(), pb.record.get()))
                pair->AddChange(new BdfFacepairRotationalChange);
            const mil_box boxA = a.GetBox().value, boxB = b.GetBox().value;
            // Translation is also the answer when nothing else was found: two planes with parallel
            // normals and overlapping boxes have neither a radius nor a rotational change, so they
            // are recorded as moved.
            if (!mil_box_overlaps(&boxA, &boxB) || pair->Changes().empty())
                pair->AddChange(new BdfFacepairTranslationalChange);
        }
    }

    BdfTopoDiffControl m_control;
    BdfDiffResult* m_result;
    /// Pairs made by this pass; those the collection rejects are deleted with the pass.
    std::vector<std::unique_ptr<BdfFacePair>> m_made;
};

/// Every face across an edge of the pair's faces is in a pair, and all its pairs are of kind 1
/// or 2.
bool NeighboursResolved(const BdfFacePair& pair) {
    // Both sides have to pass, and a pair with a missing face fails at once. A face with no
    // neighbours passes, as there is nothing to contradict it.
    for (IFace2* face : {pair.GetFaceA(), pair.GetFaceB()}) {
        if (!face)
            return false;
        for (const MDLFace& across : FacesAcross(MDLFace(face))) {
            const BDF_FACEDIFF_ATTRIBUTE* mark = bdf::GetBdfFaceDiffAttrib(across);
            if (!HasPair(mark))
                return false;
            for (const BdfFacePair* other : mark->pairs)
                if (other->GetKind() != 1 && other->GetKind() != 2)
                    return false;
        }
    }
    return true;
}

BdfStatus* SetStatus(BdfStatus* status, int code) {
    if (status) {
        status->ClearDetail();
        status->SetCode(code);
    }
    return status;
}

/// Face A of the first identical pair, else of the first modified pair, else the first
/// unmatched face of side A.
IFace2* AnchorOf(const BdfDiffResult& result) {
    if (!result.identicalPairs.empty())
        return result.identicalPairs.front()->GetFaceA();
    if (!result.modifiedPairs.empty())
        return result.modifiedPairs.front()->GetFaceA();
    return result.unmatchedFacesA.empty() ? nullptr : result.unmatchedFacesA.front();
}

// Shared body of both topology entry points. It reports BDF_OK also when the control disables the
// pass, because the result of Run is not looked at. Exceptions end here and become a status code.
BdfStatus* RunTopology(BdfStatus* status, IFace2* anchor, BdfDiffResult* result,
                       const BdfTopoDiffControl* control) {
    if (!result || !control)
        return SetStatus(status, BDF_ERROR_general_error);
    // Declared outside the try block, so the marks and definitions are cleared on the normal
    // return and after a caught exception alike.
    bdf::RunGuard guard;
    try {
        const auto copy = std::make_unique<BdfTopoDiffControl>(*control);
        bdf::CreateDefinitions(MDLFace(anchor), "TopoDiff");
        TopologyPass(*copy, result).Run();
        return SetStatus(status, BDF_OK);
    } catch (...) {
        return SetStatus(status, BDF_ERROR_exception);
    }
}

} // namespace

BdfStatus* BdfTopoDiff(BdfStatus* status, IBody2* body, IBody2*, BdfDiffResult* result,
                       const BdfTopoDiffControl* control) {
    // One face of the first body is enough, since it serves only as the entity through which the
    // definitions are created.
    const MDLFace anchor = body ? MDLBody(body).GetFirstFace().value : MDLFace();
    return RunTopology(status, anchor.Get(), result, control);
}

BdfStatus* BdfTopoDiffOptimise(BdfStatus* status, BdfDiffResult* result, const BdfTopoDiffControl* control) {
    return RunTopology(status, result ? AnchorOf(*result) : nullptr, result, control);
}

BdfStatus* BdfOptimiser(BdfStatus* status, BdfDiffResult* result, const BdfOptions*) {
    if (!result)
        return SetStatus(status, BDF_ERROR_general_error);
    // The marks go with the call: they must never outlive it.
    bdf::RunGuard guard;
    try {
        bdf::CreateDefinitions(MDLFace(AnchorOf(*result)), "Optimiser");
        TopologyPass::AttachPairMarks(result);
        // One pass is enough and the order does not matter: NeighboursResolved reads marks and
        // pair kinds, and moving a pair between the lists changes neither. After a move the next
        // pair has slid into position i, so i stays.
        for (size_t i = 0; i < result->modifiedPairs.size();) {
            BdfFacePair* pair = result->modifiedPairs[i];
            if (NeighboursResolved(*pair)) {
                result->modifiedPairs.erase(result->modifiedPairs.begin() + static_cast<long>(i));
                result->identicalPairs.push_back(pair);
            } else {
                ++i;
            }
        }
        return SetStatus(status, BDF_OK);
    } catch (...) {
        return SetStatus(status, BDF_ERROR_exception);
    }
}
