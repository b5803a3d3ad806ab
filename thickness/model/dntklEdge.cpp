/*
 * Fits an implicit line to a segment and answers planar questions about it. Crossings, feet and
 * perpendiculars work from the line coefficients, while directions, midpoints, distances and
 * containment work from the end points. Nothing keeps the two in step after construction: SetStart
 * and SetEnd leave the line as it was, and SetLine leaves the points. A caller must therefore know
 * which half of an edge is filled before asking.
 */
#include "thickness/model/dntklEdge.h"

#include "thickness/index/dntklRectangle.h"
#include "thickness/model/dntklTolerances.h"

#include <algorithm>
#include <cmath>

dntklEdge::dntklEdge(const dntklPoint& start, const dntklPoint& end, int number)
    : m_start(start.x, start.y, 0.0), m_end(end.x, end.y, 0.0), m_number(number) {
    LineFromPoints();
}

dntklEdge::dntklEdge(double a, double b, double c, int number) : m_line{a, b, c}, m_number(number) {}

dntklEdge::dntklEdge(double x1, double y1, double z1, double x2, double y2, double z2, int number)
    : m_start(x1, y1, z1), m_end(x2, y2, z2), m_number(number) {
    // Otherwise the coefficients stay 0, 0, 0, and Intersect then answers 0 against any finite
    // line.
    if (z1 == 0.0 && z2 == 0.0)
        LineFromPoints();
}

void dntklEdge::LineFromPoints() {
    const dntklPoint& s = m_start;
    const dntklPoint& e = m_end;
    // The comparisons with zero are exact: only a truly axis-parallel edge takes the short form.
    if (e.x - s.x != 0.0 && e.y - s.y != 0.0) {
        // From (1, 1) to (3, 2) this gives 1, -2, 1, and both points satisfy x - 2y + 1 = 0. The
        // coefficients are not normalised; their size grows with the segment.
        m_line[0] = e.y - s.y;
        m_line[1] = s.x - e.x;
        m_line[2] = (e.x - s.x) * s.y - (e.y - s.y) * s.x;
    } else if (e.y - s.y == 0.0) {
        // Coinciding end points land here too and get the horizontal line through them.
        m_line[0] = 0.0;
        m_line[1] = 1.0;
        m_line[2] = -e.y;
    } else {
        m_line[0] = 1.0;
        m_line[1] = 0.0;
        m_line[2] = -e.x;
    }
}

void dntklEdge::SetLine(double a, double b, double c) {
    m_line[0] = a;
    m_line[1] = b;
    m_line[2] = c;
}

double dntklEdge::GetValueInUnits() const {
    // The failure mark -2 becomes -1 without scaling; every other value is divided, the initial -1
    // included.
    return m_value == -2.0 ? -1.0 : m_value / dntklGetScaleFactor();
}

dntklPoint dntklEdge::GetMidpoint() const {
    return {(m_start.x + m_end.x) / 2.0, (m_start.y + m_end.y) / 2.0, (m_start.z + m_end.z) / 2.0};
}

void dntklEdge::GetMidpoint(double* out) const {
    CopyTo(GetMidpoint(), out);
}

dntklVector dntklEdge::GetDirection() const {
    dntklVector d = Minus(m_end, m_start);
    return Normalize(d);
}

dntklVector dntklEdge::GetPerpendicular(const dntklVector& n) const {
    dntklVector unit = n;
    return Cross(GetDirection(), Normalize(unit));
}

void dntklEdge::GetPerpendicular(const double* n, double* out) const {
    CopyTo(GetPerpendicular(dntklVector(n)), out);
}

dntklRectangle dntklEdge::GetBoundingRectangle() const {
    return {{std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), 0.0},
            {std::max(m_start.x, m_end.x), std::max(m_start.y, m_end.y), 0.0}};
}

int dntklEdge::Intersect(const dntklEdge& other, double& x, double& y) const {
    const double a1 = m_line[0], b1 = m_line[1], c1 = m_line[2];
    const double a2 = other.m_line[0], b2 = other.m_line[1], c2 = other.m_line[2];
    // Cramer's rule: for y = 2 (0, 1, -2) and x = 3 (1, 0, -3), d is 1 and the crossing (3, 2).
    const double d = b1 * a2 - b2 * a1;
    if (d > -dntklLengthTolerance && d < dntklLengthTolerance)
        return 0;
    x = (b2 * c1 - b1 * c2) / d;
    y = -(c1 * a2 - c2 * a1) / d;
    return 1;
}

int dntklEdge::IntersectAsPoint(const dntklEdge& other, dntklVector& out) const {
    double x = 0.0, y = 0.0;
    const int found = Intersect(other, x, y);
    out.x = found ? x : 0.0;
    out.y = found ? y : 0.0;
    return found;
}

dntklPoint dntklEdge::FootOfPerpendicular(const dntklPoint& p) const {
    const double a = m_line[0], b = m_line[1], c = m_line[2];
    // Dividing by the squared length of (a, b) makes unnormalised coefficients work.
    const double q = a * a + b * b;
    return {(b * (b * p.x - a * p.y) - a * c) / q, -(a * (b * p.x - a * p.y) + b * c) / q, 0.0};
}

dntklEdge dntklEdge::PerpendicularThrough(const dntklPoint& p) const {
    const double a = m_line[0], b = m_line[1];
    dntklEdge result;
    result.SetLine(b, -a, a * p.y - b * p.x);
    return result;
}

double dntklEdge::DistanceToLine(const dntklPoint& p) const {
    const dntklPoint s(m_start.x, m_start.y, 0.0);
    // The direction has unit length, so the cross product's length is the distance itself.
    return Length(Cross(GetDirection(), Minus(s, p)));
}

int dntklEdge::ContainsOnLine(const dntklPoint& p) const {
    return DistanceToLine(p) < 1e-7;
}

int dntklEdge::ContainsOnSegment(const dntklPoint& p) const {
    const dntklPoint s(m_start.x, m_start.y, 0.0), e(m_end.x, m_end.y, 0.0);
    const double length = Distance(s, e);
    const double sum = Distance(p, s) + Distance(p, e);
    // The sum exceeds the length as p leaves the segment: for length 2, a point 0.01 beside the
    // middle gives about 2.0001.
    return length - dntklLengthTolerance < sum && sum < length + dntklLengthTolerance;
}

int dntklEdge::Bisectors(const dntklEdge& other, dntklEdge& first, dntklEdge& second) const {
    // Scaling both normals to the same length makes their sum and difference bisect the angles.
    // The axes y = 0 and x = 0 give x + y = 0 and x - y = 0.
    const double n1 = 2.0 * std::sqrt(m_line[0] * m_line[0] + m_line[1] * m_line[1]);
    const double n2 = 2.0 * std::sqrt(other.m_line[0] * other.m_line[0] + other.m_line[1] * other.m_line[1]);
    const double a1 = m_line[0] / n1, b1 = m_line[1] / n1;
    const double a2 = other.m_line[0] / n2, b2 = other.m_line[1] / n2;
    double x = 0.0, y = 0.0;
    if (Intersect(other, x, y)) {
        // This assignment replaces the whole edge, so the start must be set after it; second keeps
        // its other fields.
        first = dntklEdge(a1 + a2, b1 + b2, -((a1 + a2) * x + (b1 + b2) * y), -1);
        first.m_start = dntklPoint(x, y, 0.0);
        second.SetLine(a2 - a1, b2 - b1, -((a2 - a1) * x + (b2 - b1) * y));
        second.m_start = dntklPoint(x, y, 0.0);
        return 2;
    }
    // The parallel case needs a real start point in other. For y = 0 and a start of (1, 4), the
    // foot is (1, 0) and the middle line y = 2.
    const dntklPoint start(other.m_start.x, other.m_start.y, 0.0);
    const dntklPoint q = FootOfPerpendicular(start);
    const dntklPoint m((q.x + start.x) / 2.0, (q.y + start.y) / 2.0, 0.0);
    first.SetLine(m_line[0], m_line[1], -(m_line[0] * m.x + m_line[1] * m.y));
    first.m_start = m;
    return 1;
}
