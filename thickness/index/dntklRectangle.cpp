/*
 * Decides whether an edge's segment touches an axis-aligned rectangle, with the length tolerance
 * as slack. An end point inside settles it at once; otherwise the segment has to cross one of the
 * four sides. For each side a cheap range test comes first, and then the crossing of the two lines
 * is checked against the side's extent.
 */
#include "thickness/index/dntklRectangle.h"

#include "thickness/model/dntklEdge.h"
#include "thickness/model/dntklTolerances.h"

#include <algorithm>

// The corners are stored as given, without sorting; the overlap test reads corner 0 as the minimum
// and corner 2 as the maximum.
dntklRectangle::dntklRectangle(const dntklPoint& a, const dntklPoint& b)
    : m_corners{{a.x, a.y, 0.0}, {b.x, a.y, 0.0}, {b.x, b.y, 0.0}, {a.x, b.y, 0.0}} {}

namespace {
constexpr double kSlack = dntklLengthTolerance;

/// 1 when the segment a-b reaches the line coordinate = value within the slack.
bool Reaches(double a, double b, double value) {
    return (a < value + kSlack && b > value - kSlack) || (a > value - kSlack && b < value + kSlack);
}
} // namespace

int dntklRectangle::OverlapsSegment(const dntklEdge& edge) const {
    const dntklPoint& a = edge.GetStart();
    const dntklPoint& b = edge.GetEnd();
    const double minX = m_corners[0].x, minY = m_corners[0].y;
    const double maxX = m_corners[2].x, maxY = m_corners[2].y;
    auto inside = [&](const dntklPoint& p) {
        return minX - kSlack < p.x && p.x < maxX + kSlack && minY - kSlack < p.y && p.y < maxY + kSlack;
    };
    if (inside(a) || inside(b))
        return 1;
    // The segment's own line decides where it crosses each side; a segment running along a side
    // overlaps when the two ranges meet.
    const dntklEdge segment(a.x, a.y, 0.0, b.x, b.y, 0.0, -1);
    // Checks only the side's extent, not whether the crossing lies within the segment; that is why
    // each call comes after Reaches.
    auto crossesAcross = [&](const dntklEdge& side, bool horizontal) {
        double x = 0.0, y = 0.0;
        if (!segment.Intersect(side, x, y)) {
            const double lo = horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y);
            const double hi = horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y);
            return horizontal ? lo < maxX + kSlack && hi > minX - kSlack
                              : lo < maxY + kSlack && hi > minY - kSlack;
        }
        return horizontal ? minX - kSlack < x && x < maxX + kSlack : minY - kSlack < y && y < maxY + kSlack;
    };
    if (Reaches(a.y, b.y, minY) && crossesAcross(dntklEdge(0.0, 1.0, -minY, -1), true))
        return 1;
    // Rectangle (0,0)-(4,2) and segment (-1,1)-(5,1): both ends are outside and y = 0 is not
    // reached, but x = 4 is, at y = 1, so the answer is 1.
    if (Reaches(a.x, b.x, maxX) && crossesAcross(dntklEdge(1.0, 0.0, -maxX, -1), false))
        return 1;
    if (Reaches(a.y, b.y, maxY) && crossesAcross(dntklEdge(0.0, 1.0, -maxY, -1), true))
        return 1;
    if (Reaches(a.x, b.x, minX) && crossesAcross(dntklEdge(1.0, 0.0, -minX, -1), false))
        return 1;
    return 0;
}
