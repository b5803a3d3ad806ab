// The k-d tree facet index behind the sphere and section operations.
#pragma once

#include "thickness/index/kdTree.h"

/// Grid kind 2: leaves list the facets overlapping their boxes; every node is one of these.
class dntklKdTreeGrid : public kdTree {
public:
    /// Root over the body's box; the search step is the body's mean facet size.
    explicit dntklKdTreeGrid(dntklLibBody* body);
    ~dntklKdTreeGrid() override;

    /// Shrinks every non-empty leaf's box to the box of its facets.
    void Finish() override;
    void AddFacet(dntklLibFacet* facet) override;
    dntklLibFacet* RayCast(const double* origin, const double* dir, const dntklOperationParams* params,
                           double& squared, const dntklLibFacet* ignore) override;
    dntklLibFacet* LastHitOnSegment(const double* origin, const double* dir, double& squared) override;
    /// This grid has no emptiness test: every sphere counts as not empty.
    int IsSphereEmpty(const dntklLibFacet*, const double*, const double*, double&) override { return 0; }
    int FindFacetInSphere(const double* centre, double& radius, dntklLibFacet*& facet,
                          double tolerance) override;
    /// Largest sphere on the facet's side that touches start and no other facet; -1 when none limits it.
    double InscribedSphereRadius(const dntklOperationParams* params, dntklLibFacet* facet,
                                 const double* start, double* end) override;
    dntklLibFacet* FindFacetAt(const double* centre, double& radius) override;
    /// Section loops of the facets that cross the plane, nested; normalises the normal. 0.
    int CutSection(const double* point, double* normal, dntklLoopList* loops) override;

    int Accepts(const dntklEntity* entity) const override;
    int ShouldSplit() const override;
    void CreateChildren() override;

    double GetMinimumSplitVolume() const { return m_minimumVolume; }
    double GetSearchStep() const { return m_searchStep; }

private:
    struct ChildTag {};
    dntklKdTreeGrid(ChildTag, dntklKdTreeGrid* parent, double minimumVolume);

    /// Leaves a ray from origin may reach, per start leaf, in walk order.
    std::vector<std::vector<dntklKdTreeGrid*>> RayLeaves(const double* origin, const double* dir);
    void CollectStartLeaves(const double* point, std::vector<kdTree*>& leaves);

    double m_minimumVolume = 0.0;
    double m_searchStep = 0.0;
};
