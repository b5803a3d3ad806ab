// The plane cut of a body: the k-d tree grid finds the facets on the plane, the loop assembly chains
// them, and the body turns the nested loops into section faces.
#include "thickness/index/dntklKdTreeGrid.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/section/dntklSectionAssembly.h"
#include "thickness/section/dntklSectionFace.h"

#include <algorithm>

namespace {

/// Leaves whose boxes the plane meets, left subtrees first.
void LeavesOnPlane(kdTree* node, const double* point, const double* normal, std::vector<kdTree*>& leaves) {
    // Recurses into the left child and loops on into the right one; a null node or a box the plane
    // misses ends the walk, so whole subtrees are skipped.
    while (node && dntkl::PlaneMeetsBox(point, normal, node->Box())) {
        if (node->IsLeaf()) {
            leaves.push_back(node);
            return;
        }
        LeavesOnPlane(node->Left(), point, normal, leaves);
        node = node->Right();
    }
}

} // namespace

int dntklKdTreeGrid::CutSection(const double* point, double* normal, dntklLoopList* loops) {
    dntkl::NormaliseVector(normal);
    std::vector<kdTree*> leaves;
    LeavesOnPlane(this, point, normal, leaves);
    dntklPtrList<dntklLibFacet> crossing;
    std::vector<dntklLibFacet*> examined;
    for (kdTree* leaf : leaves)
        for (dntklEntity* entity : leaf->Entities()) {
            auto* facet = static_cast<dntklLibFacet*>(entity);
            // A facet can sit in several leaves; the mark lets it be tested once. Facets already
            // marked on entry are skipped, so the marks must be 0 before the call.
            if (facet->GetVisitedMark())
                continue;
            facet->SetVisitedMark(1);
            examined.push_back(facet);
            if (facet->CrossesPlane(point, normal))
                crossing.Append(facet);
        }
    // The marks go back to 0 before the loop assembly, and also when there is no list to fill.
    for (dntklLibFacet* facet : examined)
        facet->SetVisitedMark(0);
    if (!loops)
        return 0;
    AssembleSectionLoops(point, normal, crossing, *loops);
    NestLoops(*loops, normal, point);
    return 0;
}

int dntklLibBody::CutSection(const double* point, double* normal) {
    // Changes the caller's array, even when the missing grid then makes the call return -1.
    dntkl::NormaliseVector(normal);
    if (!m_currentGrid)
        return -1;
    // The loops no section face takes go with the list.
    dntklOwnedLoopList loops;
    const int result = m_currentGrid->CutSection(point, normal, &loops);
    if (result == 0)
        BuildSectionFaces(normal, loops);
    return result;
}

dntklSectionFace* dntklLibBody::CreateSectionFace() {
    const double normal[3] = {1.0, 0.0, 0.0};
    m_sectionFaces.push_back(std::make_unique<dntklSectionFace>(GetSectionFaceCount(), this, normal));
    return m_sectionFaces.back().get();
}

void dntklLibBody::ClearSections() {
    ResetResults();
    m_sectionFaces.clear();
}

// Works in passes: a loop without a parent becomes an outer loop, its children become the holes,
// and its grandchildren lose their parent so that they can start faces of their own. Four loops
// nested as A, B, C, D give A with hole B and C with hole D.
void dntklLibBody::BuildSectionFaces(const double* normal, dntklLoopList& loops) {
    std::vector<dntklSectionLoop*>& list = loops.Loops();
    while (!list.empty()) {
        std::vector<dntklSectionLoop*> used;
        int id = 0;
        for (dntklSectionLoop* loop : std::vector<dntklSectionLoop*>(list)) {
            // Checked afresh for each loop, so a grandchild freed a moment ago is taken in this
            // pass if it comes later in the list, else in the next one.
            if (loop->GetParent())
                continue;
            auto face = std::make_unique<dntklSectionFace>(id++, this, normal);
            loop->OrientOuter(normal);
            face->SetOuterLoop(loop);
            used.push_back(loop);
            for (dntklSectionLoop* child : loop->GetChildren().Loops()) {
                for (dntklSectionLoop* grandChild : child->GetChildren().Loops())
                    grandChild->SetParent(nullptr);
                child->OrientInner(normal);
                face->AddInnerLoop(child);
                used.push_back(child);
            }
            m_sectionFaces.push_back(std::move(face));
        }
        // Loops whose parents form a cycle would never come free; they make no face.
        if (used.empty())
            return;
        // The faces own the used loops from here on; left in the list, they would be deleted a
        // second time with it.
        std::erase_if(list, [&](const dntklSectionLoop* loop) {
            return std::find(used.begin(), used.end(), loop) != used.end();
        });
    }
}
