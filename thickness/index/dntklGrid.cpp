/*
 * Holds the default inscribed sphere search, a bisection that relies on the grid kind's own
 * IsSphereEmpty, together with the creation and destruction of grids by kind.
 */
#include "thickness/index/dntklGrid.h"

#include "thickness/index/dntklKdTreeGrid.h"
#include "thickness/index/dntklMultiGrid.h"
#include "thickness/index/dntklTwoLevelGrid.h"
#include "thickness/index/dntklUniformGrid.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/ops/dntklOperationParams.h"

#include <cmath>

// Keeps the last empty centre in lower and the last blocked one in end, which the caller sees
// moved. With 8 between start and end the first centre is at 4; if blocked, the next is at 2, and
// if that is empty, at 3.
double dntklGrid::InscribedSphereRadius(const dntklOperationParams* params, dntklLibFacet* facet,
                                        const double* start, double* end) {
    const double t = params->Tolerance;
    double lower[3] = {start[0], start[1], start[2]};
    double centre[3];
    for (int i = 0; i < 3; ++i)
        centre[i] = (start[i] + end[i]) / 2.0;
    double r = dntkl::PointDistance(start, end) / 2.0 - t / 2.0;
    for (int step = 0; step < 21; ++step) {
        if (IsSphereEmpty(facet, start, centre, r)) {
            for (int i = 0; i < 3; ++i)
                lower[i] = centre[i];
        } else {
            for (int i = 0; i < 3; ++i)
                end[i] = centre[i];
        }
        for (int i = 0; i < 3; ++i)
            centre[i] = (lower[i] + end[i]) / 2.0;
        const double next = dntkl::PointDistance(start, centre);
        // Stops once the radius hardly changes; otherwise 21 halvings bound the work.
        const bool settled = std::fabs(r - next) <= t / 2.0 - dntklLengthTolerance;
        r = next;
        if (settled)
            break;
    }
    return r;
}

// The caller owns the result and releases it through DestroyGrid.
dntklGrid* CreateGrid(dntklLibBody* body, double cellSize, int kind) {
    switch (kind) {
    case dntklUniformGridKind:
        return new dntklUniformGrid(body, cellSize);
    case dntklTwoLevelGridKind:
        return new dntklTwoLevelGrid(body, cellSize);
    case dntklKdTreeKind:
        return new dntklKdTreeGrid(body);
    case dntklMultiGridKind:
        return new dntklMultiGrid(body, cellSize);
    default:
        return nullptr;
    }
}

void DestroyGrid(dntklGrid*& grid) {
    delete grid;
    grid = nullptr;
}
