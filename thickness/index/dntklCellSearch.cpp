/*
 * Tests a sphere against the facets of a grid by sampling its surface and looking only into the
 * cells the samples fall in. Cell marks keep a cell from being tested twice, and they live in the
 * grid itself, so two searches must not run on one grid at the same time.
 */
#include "thickness/index/dntklCellSearch.h"

#include "thickness/index/dntklUniformGrid.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

int dntklIsSphereEmptyInCells(dntklGrid& grid, const dntklLibFacet* facet, const double* centre, double r,
                              double step) {
    const double* normal = facet->Normal();
    std::vector<dntklCell*> marked;
    std::vector<dntklCell*> cells;
    bool empty = true;
    auto testSample = [&](double x, double y, double z) {
        const double p[3] = {x, y, z};
        cells.clear();
        grid.GetCellsAtPoint(p, cells);
        for (dntklCell* cell : cells) {
            if (cell->Mark)
                continue;
            // Listed as soon as it is marked, so that the reset at the end also covers a search
            // that stops early.
            cell->Mark = 1;
            marked.push_back(cell);
            for (int f = 0; f < cell->GetCount(); ++f) {
                const dntklLibFacet* other = cell->GetFacet(f);
                const double* m = other->Normal();
                // Only normals pointing the same way are passed over, the measured facet's own
                // among them; an opposite wall has the reversed normal and is tested.
                if (std::fabs(m[0] - normal[0]) <= dntklDirectionTolerance &&
                    std::fabs(m[1] - normal[1]) <= dntklDirectionTolerance &&
                    std::fabs(m[2] - normal[2]) <= dntklDirectionTolerance)
                    continue;
                dntklLibVertex* const* v = other->GetLibVertices();
                if (dntkl::PointTriangleDistanceSquared(centre, v[0]->Position(), v[1]->Position(),
                                                        v[2]->Position(),
                                                        nullptr) < r * r + dntklLengthTolerance)
                    return false;
            }
        }
        return true;
    };
    // Rings climb from the lower pole to the centre, each paired with its mirror image above. With
    // r = 1 and step = 0.5 the rings have radius 0, 0.866 and 1, and take 1, 11 and 13 samples.
    for (int m = 0; empty; ++m) {
        const double z = centre[2] - r + m * step;
        if (z > centre[2])
            break;
        const double mirrored = centre[2] + r - m * step;
        // Rounding can make the difference slightly negative at the pole; the absolute value keeps
        // the root defined.
        const double rho = std::sqrt(std::fabs(r * r - (centre[2] - z) * (centre[2] - z)));
        const double samples = std::floor(2.0 * std::numbers::pi * rho / step) + 1.0;
        if (samples > INT_MAX)
            continue;
        const int n = static_cast<int>(samples);
        for (int k = 1; k <= n && empty; ++k) {
            const double angle = k * 2.0 * std::numbers::pi / n;
            const double x = centre[0] + rho * std::cos(angle), y = centre[1] + rho * std::sin(angle);
            empty = testSample(x, y, z) && testSample(x, y, mirrored);
        }
    }
    for (dntklCell* cell : marked)
        cell->Mark = 0;
    return empty ? 1 : 0;
}

// The box holds the low corner in 0 to 2 and the high corner in 3 to 5: index 3 with size 2 and
// origin 0 spans 6 to 8.
void dntklCellBoxAt(const dntklCell* cell, const double* origin, double size, double* box) {
    const int index[3] = {cell->I, cell->J, cell->K};
    for (int a = 0; a < 3; ++a) {
        box[a] = origin[a] + index[a] * size;
        box[a + 3] = origin[a] + (index[a] + 1) * size;
    }
}
