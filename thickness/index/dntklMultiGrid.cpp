/*
 * Keeps several uniform grids over one body, each with cells at least as large as the one before,
 * and passes each query to a single member. AddFacet gives the facet to every member, so whichever
 * one is chosen can answer alone. Rays go to the first member and sphere tests to the one
 * MemberForRadius picks; with no members both report that nothing was found.
 */
#include "thickness/index/dntklMultiGrid.h"

#include "thickness/index/dntklUniformGrid.h"
#include "thickness/model/dntklLibBody.h"

#include <algorithm>
#include <cmath>

dntklMultiGrid::dntklMultiGrid(dntklLibBody* body, double cellSize) {
    if (!body || !(cellSize > 0.0))
        return;
    double box[6];
    body->GetBox(box);
    const double extent = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
    double x = cellSize;
    // The running size is multiplied in place: x, 2x, 8x, 64x, ... until a cell spans the body.
    for (int k = 0; extent > x; ++k) {
        // The loop tests the size of the previous member, so the last one has cells no smaller
        // than the extent: extent 10 and cell size 1 give members of 1, 2, 8 and 64.
        x = std::ldexp(x, k);
        m_members.push_back(new dntklUniformGrid(body, x));
    }
}

dntklMultiGrid::~dntklMultiGrid() {
    for (dntklGrid*& member : m_members)
        DestroyGrid(member);
}

int dntklMultiGrid::IsValid() const {
    for (const dntklGrid* member : m_members)
        if (!member || !member->IsValid())
            return 0;
    return 1;
}

void dntklMultiGrid::AddFacet(dntklLibFacet* facet) {
    for (dntklGrid* member : m_members)
        member->AddFacet(facet);
}

dntklLibFacet* dntklMultiGrid::RayCast(const double* origin, const double* dir,
                                       const dntklOperationParams* params, double& squared,
                                       const dntklLibFacet* ignore) {
    if (m_members.empty()) {
        squared = 1e9;
        return nullptr;
    }
    return m_members.front()->RayCast(origin, dir, params, squared, ignore);
}

int dntklMultiGrid::MemberForRadius(double radius) const {
    int best = -1;
    double bestQ = 0.0;
    for (int i = 0; i < static_cast<int>(m_members.size()); ++i) {
        // Ratios are compared, not lengths: for radius 20 and cells of 1, 2, 8 and 64 the scores
        // are 15, 5, 2.5 and 4.69, so 8 wins. A tie keeps the finer member.
        const double q = std::fabs(radius / m_members[i]->GetCellSize() - 5.0);
        if (best < 0 || q < bestQ) {
            best = i;
            bestQ = q;
        }
    }
    return best;
}

int dntklMultiGrid::IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                                  double& radius) {
    const int member = MemberForRadius(radius);
    // Without members nothing can be found in the sphere.
    if (member < 0)
        return 1;
    return m_members[member]->IsSphereEmpty(facet, point, centre, radius);
}
