// The interface shared by every item that a facet index or vertex hash can hold.
#pragma once

#include <cstdint>

/// Opaque caller data carried by bodies, faces, vertices and facets.
using dntklUserData = std::uint64_t;

/// Progress callback: stage 0 to 3 and a count; answering 0 asks for cancellation.
using dntklProgressCallback = int (*)(int stage, int count);

/// Anything a spatial index holds: a vertex, a facet, a face or a body.
class dntklEntity {
public:
    virtual ~dntklEntity() = default;
    /// 1 when the argument is this item or coincides with it in space.
    virtual int Equals(const dntklEntity* other) const = 0;
    /// 1 when the item meets the box (min x, y, z, max x, y, z).
    virtual int InBox(const double* box) const = 0;
    /// The item's value: a facet's thickness, a vertex's candidate value.
    virtual double GetValue() const = 0;
    /// The item's bounding box.
    virtual void GetBox(double* box) const = 0;
};

/// The process-wide scale factor by which values in the caller's original units are divided.
double dntklGetScaleFactor();
/// Replaces the process-wide scale factor.
void dntklSetScaleFactor(double factor);
