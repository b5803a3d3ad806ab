// Thickness operations: stateless objects that measure one facet against the body's current grid.
#pragma once

#include <array>
#include <cstddef>

class dntklGrid;
class dntklLibFacet;
struct dntklOperationParams;

using dntklDirection = std::array<double, 3>;

/// The ray directions of one facet, at most five, kept in place: a run asks for a million facets'.
class dntklDirections {
public:
    static constexpr int Capacity = 5;
    void clear() { m_count = 0; }
    /// Adds the direction; a sixth is not kept.
    void push_back(const dntklDirection& direction) {
        if (m_count < Capacity)
            m_items[m_count++] = direction;
    }
    bool empty() const { return m_count == 0; }
    size_t size() const { return static_cast<size_t>(m_count); }
    const dntklDirection& operator[](size_t index) const { return m_items[index]; }

private:
    dntklDirection m_items[Capacity];
    int m_count = 0;
};

/// The base of every operation.
class dntklOperation {
public:
    virtual ~dntklOperation() = default;
    /// Analyses the facet and writes its value; always answers 0.
    virtual int Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) = 0;
    /// The facet's centre.
    virtual void GetOrigin(const dntklLibFacet* facet, double* out) const;
    /// Drops the facet's detail record.
    virtual int Prepare(dntklLibFacet* facet) const;
};

/// Fires rays from the facet's centre and keeps the nearest accepted hit.
class dntklRayFiring : public dntklOperation {
public:
    int Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) override;
    /// Unit ray directions; none without a facet.
    virtual void GetDirections(const dntklLibFacet* facet, dntklDirections& out) const = 0;
    /// 1 when the hit facet faces the source by more than 180 - MaxAngle degrees.
    virtual int AcceptHit(const dntklLibFacet* source, const dntklLibFacet* opposite,
                          const dntklOperationParams& params) const;
};

/// One ray along the normal.
class dntkl1RayThickness : public dntklRayFiring {
public:
    /// dntklRayFiring::Run for its one ray, without the list of directions: the same value, opposite
    /// facet and details. It drops the details and takes the centre itself, as Prepare and GetOrigin do;
    /// a class that changes either measures through a Run of its own.
    int Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) override;
    /// What Run does, without an object: for a run that measures each facet of a body on the body's
    /// current grid, and so has neither the routine's object to make nor the facet's grid to look up.
    static void Measure(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet);
    void GetDirections(const dntklLibFacet* facet, dntklDirections& out) const override;
};

/// The normal and four rays tilted 45 degrees around it.
class dntkl5RayThickness : public dntklRayFiring {
public:
    void GetDirections(const dntklLibFacet* facet, dntklDirections& out) const override;
};

/// Diameter of the largest empty sphere touching the facet.
class dntklSphereThickness : public dntkl1RayThickness {
public:
    int Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) override;

protected:
    /// Radius of the largest empty sphere between the centre and the point `a` along the normal.
    double SphereRadius(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet,
                        double a) const;
    /// Twice the radius, or 0 below the tolerance, with a sphere record when details are kept.
    void ApplySphere(const dntklOperationParams& params, dntklLibFacet* facet, double r) const;
};

/// Whether a probe sphere fits behind the facet.
class dntklSphereClearance : public dntklSphereThickness {
public:
    int Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) override;
};

/// Distance to the nearest facet within a search sphere.
class dntklSectionThickness : public dntkl1RayThickness {
public:
    int Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) override;

private:
    void Fallback(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) const;
};
