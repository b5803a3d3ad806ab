// Queries shared by the grids made of cubic cells: which cells hold a point, and whether a sphere
// sampled through those cells is empty.
#pragma once

#include "thickness/model/dntklTolerances.h"

#include <cmath>

class dntklCell;
class dntklGrid;
class dntklLibFacet;

/// Cell indices along one axis for a point u cells from the grid's origin: 0 when the point lies
/// outside, else 1, or 2 on an inner border (within 1e-5), which belongs to both cells. Inline: a ray
/// asks for every sample it takes.
inline int dntklCellIndicesAt(double u, int count, int* chosen) {
    if (!(u <= count + dntklCellTolerance && u >= -dntklCellTolerance))
        return 0;
    const int index = static_cast<int>(u);
    if (std::fabs(u - index) < dntklCellTolerance) {
        if (index > 0 && index < count) {
            chosen[0] = index - 1;
            chosen[1] = index;
            return 2;
        }
        chosen[0] = index >= count ? index - 1 : 0;
        return 1;
    }
    if (index >= count)
        return 0;
    chosen[0] = index;
    return 1;
}

/// Samples the sphere ring by ring with the step, visiting each cell of the grid's GetCellsAtPoint
/// once; 1 when no facet, other than those parallel to the measured one, comes within the radius.
int dntklIsSphereEmptyInCells(dntklGrid& grid, const dntklLibFacet* facet, const double* centre,
                              double radius, double step);

/// The box of a cell from its indices, the grid's origin and its cell size.
void dntklCellBoxAt(const dntklCell* cell, const double* origin, double size, double* box);

/// Axis of the smallest pending plane crossing of a ray walk; ties go to the later axis. Inline: a
/// ray asks at every plane it crosses.
inline int dntklNextCrossingAxis(const double* pending) {
    if (pending[0] < pending[1] && pending[0] < pending[2])
        return 0;
    return pending[1] < pending[2] ? 1 : 2;
}
