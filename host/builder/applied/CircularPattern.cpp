#include "host/builder/applied/Patterns.h"

#include <cmath>

namespace kv::host::builder {

double CircularStep(double spacing, int count, bool equalSpacing) {
    if (!equalSpacing || count < 2)
        return spacing;
    // A full turn (within a nanoradian) closes on the seed: the last gap is the seed's.
    const bool fullTurn = std::abs(std::abs(spacing) - 2 * M_PI) < 1e-9;
    return spacing / (fullTurn ? count : count - 1);
}

std::vector<gp_Trsf> CircularPlacements(const gp_Ax1& axis, double step, int count,
                                        const std::set<int>& skipped) {
    std::vector<gp_Trsf> placements;
    for (int i = 1; i < count; ++i) {
        if (skipped.count(i) != 0)
            continue;
        gp_Trsf t;
        t.SetRotation(axis, step * i);
        placements.push_back(t);
    }
    return placements;
}

} // namespace kv::host::builder
