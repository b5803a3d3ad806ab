#include "host/builder/applied/Patterns.h"

namespace kv::host::builder {

std::vector<gp_Trsf> LinearPlacements(const LinearStep& first, const LinearStep& second,
                                      bool seedOnlyInSecond, const std::set<int>& skipped) {
    std::vector<gp_Trsf> placements;
    const int columns = std::max(first.count, 1);
    const int rows = std::max(second.count, 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int index = i + j * columns;
            if (index == 0 || skipped.count(index) != 0 || (seedOnlyInSecond && j > 0 && i > 0))
                continue;
            gp_Trsf t;
            t.SetTranslation(first.direction * (first.spacing * i) + second.direction * (second.spacing * j));
            placements.push_back(t);
        }
    }
    return placements;
}

} // namespace kv::host::builder
