// The topology pass: still-unmatched faces paired through their already-paired neighbours,
// without comparing geometry again.
#include "bodydiff/BdfEngine.h"
#include "bodydiff/BdfInterface.h"

#include <algorithm>
#include <exception>
#include <map>

namespace {

using FaceSet = std::vector<IFace2*>;

bool Holds(const FaceSet& set, IFace2* face) {
    return std::find(set.begin(), set.end(), face) != set.end();
}

/// The unmatched faces of the other side that border every partner of face's paired neighbours;
/// empty when no neighbour is paired.
FaceSet Counterparts(IFace2* face, const std::multimap<IFace2*, IFace2*>& partners, const FaceSet& unmatched,
                     bool ignoreSurfaceType) {
    FaceSet counterparts;
    for (const MDLFace& neighbour : bdf::NeighbourFaces(MDLFace(face))) {
        auto range = partners.equal_range(neighbour.Get());
        for (auto it = range.first; it != range.second; ++it)
            if (!Holds(counterparts, it->second))
                counterparts.push_back(it->second);
    }
    if (counterparts.empty())
        return {};
    const int surfaceClass = bdf::SurfaceClass(MDLFace(face));
    FaceSet common;
    for (IFace2* candidate : unmatched) {
        if (!ignoreSurfaceType && bdf::SurfaceClass(MDLFace(candidate)) != surfaceClass)
            continue;
        const std::vector<MDLFace> around = bdf::NeighbourFaces(MDLFace(candidate));
        const bool bordersAll = std::all_of(counterparts.begin(), counterparts.end(), [&](IFace2* c) {
            return std::find(around.begin(), around.end(), MDLFace(c)) != around.end();
        });
        if (bordersAll)
            common.push_back(candidate);
    }
    return common;
}

void Erase(FaceSet* set, IFace2* face) {
    set->erase(std::find(set->begin(), set->end(), face));
}

} // namespace

BdfStatus* BdfTopoDiff(BdfStatus* status, IBody2*, IBody2*, BdfDiffResult* result,
                       const BdfTopoDiffControl* control) {
    auto set = [&](int code) {
        if (status) {
            status->ClearDetail();
            status->SetCode(code);
        }
        return status;
    };
    if (!result || !control)
        return set(BDF_ERROR_general_error);
    const BdfTopoDiffControl copy = *control;
    if (!copy.enabled)
        return set(BDF_OK);
    try {
        std::multimap<IFace2*, IFace2*> partnersOfA, partnersOfB;
        for (auto* list : {&result->identicalPairs, &result->modifiedPairs, &result->topologyPairs})
            for (const BdfFacePair* pair : *list)
                for (IFace2* a : pair->FacesA())
                    for (IFace2* b : pair->FacesB()) {
                        partnersOfA.emplace(a, b);
                        partnersOfB.emplace(b, a);
                    }
        bool changed = true;
        while (changed) {
            changed = false;
            for (IFace2* a : FaceSet(result->unmatchedFacesA)) {
                const FaceSet candidates =
                    Counterparts(a, partnersOfA, result->unmatchedFacesB, copy.ignoreSurfaceType != 0);
                if (candidates.size() != 1)
                    continue;
                IFace2* b = candidates.front();
                // The reverse search from b must come back to a alone.
                const FaceSet back =
                    Counterparts(b, partnersOfB, result->unmatchedFacesA, copy.ignoreSurfaceType != 0);
                if (back.size() != 1 || back.front() != a)
                    continue;
                auto* pair = new BdfFacePair(3);
                pair->AddFaceA(a);
                pair->AddFaceB(b);
                pair->SetOrigin(2);
                result->topologyPairs.push_back(pair);
                partnersOfA.emplace(a, b);
                partnersOfB.emplace(b, a);
                Erase(&result->unmatchedFacesA, a);
                Erase(&result->unmatchedFacesB, b);
                a->Release();
                b->Release();
                changed = true;
            }
        }
        return set(BDF_OK);
    } catch (const std::exception&) {
        return set(BDF_ERROR_exception);
    }
}
