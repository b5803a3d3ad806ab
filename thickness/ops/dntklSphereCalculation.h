// Contact radius between a start facet's family of touching spheres and one other facet.
#pragma once

class dntklLibFacet;

/// Spheres touching facet F at its centroid on its normal side, tested against facet G.
class dntklSphereCalculation {
public:
    dntklSphereCalculation(const dntklLibFacet* start, dntklLibFacet* other);
    /// The same with the start facet's centroid and unit normal already at hand.
    dntklSphereCalculation(const double* centroid, const double* normal, dntklLibFacet* other);
    virtual ~dntklSphereCalculation() = default;

    /// True with the radius at which the growing sphere first reaches G; reads and writes G's caches.
    bool ContactRadius(double& radius);

    /// Radius of the family's sphere through the vertex x; -2 when x is not on the normal side.
    static double VertexCandidate(const double* x, const double* p, const double* n);
    /// Radius of the family's sphere touching the segment a-b; -2 when none does.
    static double EdgeCandidate(const double* a, const double* b, const double* p, const double* n);

private:
    double m_centroid[3];
    double m_normal[3];
    dntklLibFacet* m_other;
};
