// Axis-aligned rectangles in the plane of a section: search boxes, 2D grid cells, loop bounds.
#pragma once

#include "thickness/model/dntklPoint.h"

class dntklEdge;

/// Corners 0 (min x, min y), 1 (max x, min y), 2 (max x, max y), 3 (min x, max y), all at z = 0.
class dntklRectangle {
public:
    /// From the minimum corner a to the maximum corner b.
    dntklRectangle(const dntklPoint& a, const dntklPoint& b);
    dntklRectangle(const dntklRectangle&) = default;
    dntklRectangle& operator=(const dntklRectangle&) = default;
    virtual ~dntklRectangle() = default;

    const dntklPoint& Corner(int index) const { return m_corners[index]; }
    /// 1 when the edge's segment meets the rectangle (1e-5 slack).
    int OverlapsSegment(const dntklEdge& edge) const;

private:
    dntklPoint m_corners[4];
};
