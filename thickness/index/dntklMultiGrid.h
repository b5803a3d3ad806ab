// A stack of uniform grids with growing cells, so that a sphere test is answered by the member
// whose cells suit the sphere's size.
#pragma once

#include "thickness/index/dntklGrid.h"

#include <vector>

/// Grid kind 3: members of cell size x, 2x, 8x, 64x, ... up to the body's largest extent.
class dntklMultiGrid : public dntklGrid {
public:
    dntklMultiGrid(dntklLibBody* body, double cellSize);
    ~dntklMultiGrid() override;

    int GetType() const override { return dntklMultiGridKind; }
    void Finish() override {}
    int IsValid() const override;
    void AddFacet(dntklLibFacet* facet) override;
    /// The finest member answers.
    dntklLibFacet* RayCast(const double* origin, const double* dir, const dntklOperationParams* params,
                           double& squared, const dntklLibFacet* ignore) override;
    /// The member whose cell is nearest to a fifth of the radius answers.
    int IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                      double& radius) override;

    int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    dntklGrid* GetMember(int index) const { return m_members[index]; }
    /// Index of the member that answers a sphere of the radius; -1 without members.
    int MemberForRadius(double radius) const;

private:
    std::vector<dntklGrid*> m_members;
};
