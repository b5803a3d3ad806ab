/*
 * Does set arithmetic on pixel areas held as horizontal bands of x spans. Combine cuts the rows at
 * each top and bottom edge of both operands, and for the strip between two neighbouring edges
 * CombineSpans does the same along x. Both steps join neighbours that come out equal, which keeps
 * the result canonical, so comparing two shapes member by member compares the pixels they cover.
 * Contains, Box and Kind read that form and depend on it.
 */
#include "platform/gdi/RegionShape.h"

#include "platform/gdi/Drawing.h"

#include <algorithm>

namespace kv::gdi::detail {
namespace {

using Spans = std::vector<std::pair<LONG, LONG>>;

// The reference points into `shape` or at a shared empty list, so it must not outlive the shape.
const Spans& SpansAt(const RegionShape& shape, LONG y) {
    static const Spans kNone;
    for (const RegionShape::Band& band : shape.bands)
        if (y >= band.top && y < band.bottom)
            return band.spans;
    return kNone;
}

bool Inside(const Spans& spans, LONG x) {
    for (const auto& [left, right] : spans)
        if (x >= left && x < right)
            return true;
    return false;
}

bool Keep(bool a, bool b, int mode) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    // RGN_DIFF, and any value not listed above.
    default:
        return a && !b;
    }
}

/// The spans of `first` op `second`, walked edge by edge.
Spans CombineSpans(const Spans& first, const Spans& second, int mode) {
    std::vector<LONG> edges;
    for (const Spans* spans : {&first, &second})
        for (const auto& [left, right] : *spans) {
            edges.push_back(left);
            edges.push_back(right);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Spans out;
    // Coverage can't change between neighbouring edges, so the left one decides the whole piece:
    // [0, 10) without [3, 7) has edges 0, 3, 7, 10 and keeps [0, 3) and [7, 10).
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        if (!Keep(Inside(first, edges[i]), Inside(second, edges[i]), mode))
            continue;
        // Pieces that touch become one span, or equal areas could compare unequal.
        if (!out.empty() && out.back().second == edges[i])
            out.back().second = edges[i + 1];
        else
            out.emplace_back(edges[i], edges[i + 1]);
    }
    return out;
}

} // namespace

RegionShape RegionShape::FromRect(const RECT& rect) {
    RegionShape shape;
    if (rect.right > rect.left && rect.bottom > rect.top)
        shape.bands.push_back(Band{rect.top, rect.bottom, {{rect.left, rect.right}}});
    return shape;
}

RegionShape RegionShape::Combine(const RegionShape& first, const RegionShape& second, int mode) {
    std::vector<LONG> edges;
    for (const RegionShape* shape : {&first, &second})
        for (const Band& band : shape->bands) {
            edges.push_back(band.top);
            edges.push_back(band.bottom);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    RegionShape out;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        Spans spans = CombineSpans(SpansAt(first, edges[i]), SpansAt(second, edges[i]), mode);
        if (spans.empty())
            continue;
        // Bands merge only if they touch and have the same spans; a gap between them leaves the
        // bottom short of this edge.
        if (!out.bands.empty() && out.bands.back().bottom == edges[i] && out.bands.back().spans == spans)
            out.bands.back().bottom = edges[i + 1];
        else
            out.bands.push_back(Band{edges[i], edges[i + 1], std::move(spans)});
    }
    return out;
}

bool RegionShape::Contains(LONG x, LONG y) const {
    return Inside(SpansAt(*this, y), x);
}

RECT RegionShape::Box() const {
    if (bands.empty())
        return RECT{0, 0, 0, 0};
    // Bands are sorted, so the first and last give top and bottom; left and right need every band.
    // No band may have empty spans here.
    RECT box{bands.front().spans.front().first, bands.front().top, bands.front().spans.back().second,
             bands.back().bottom};
    for (const Band& band : bands) {
        box.left = std::min(box.left, band.spans.front().first);
        box.right = std::max(box.right, band.spans.back().second);
    }
    return box;
}

void RegionShape::Offset(LONG dx, LONG dy) {
    for (Band& band : bands) {
        band.top += dy;
        band.bottom += dy;
        for (auto& span : band.spans) {
            span.first += dx;
            span.second += dx;
        }
    }
}

int RegionShape::Kind() const {
    if (bands.empty())
        return NULLREGION;
    return bands.size() == 1 && bands.front().spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace kv::gdi::detail
