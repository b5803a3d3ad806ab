// The shape of a region: horizontal bands of pixel spans in one canonical form, so two shapes
// covering the same pixels are equal. Internal to platform/gdi.
#pragma once

#include "platform/base/WinTypes.h"

#include <utility>
#include <vector>

namespace kv::gdi::detail {

struct RegionShape {
    struct Band {
        LONG top;
        LONG bottom;
        std::vector<std::pair<LONG, LONG>> spans; ///< [left, right), sorted, apart
        bool operator==(const Band&) const = default;
    };
    std::vector<Band> bands; ///< sorted, apart, none empty; equal neighbours merged

    static RegionShape FromRect(const RECT& rect);
    /// RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF.
    static RegionShape Combine(const RegionShape& first, const RegionShape& second, int mode);
    bool Empty() const { return bands.empty(); }
    bool Contains(LONG x, LONG y) const;
    RECT Box() const;
    void Offset(LONG dx, LONG dy);
    /// NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    bool operator==(const RegionShape&) const = default;
};

} // namespace kv::gdi::detail
