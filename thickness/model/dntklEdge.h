// A straight boundary segment of a section loop in the loop's planar coordinates, with the implicit
// line through it and the thickness measured for it.
#pragma once

#include "thickness/model/dntklEntity.h"
#include "thickness/model/dntklPoint.h"

class dntklRectangle;

/// A segment start -> end with its line A x + B y + C = 0 in the plane z = 0.
class dntklEdge : public dntklEntity {
public:
    dntklEdge() = default;
    /// Segment between two points taken in the plane z = 0.
    dntklEdge(const dntklPoint& start, const dntklPoint& end, int number);
    /// Line only; both end points at the origin.
    dntklEdge(double a, double b, double c, int number);
    /// Segment between two 3D points; the line only when both lie in the plane z = 0.
    dntklEdge(double x1, double y1, double z1, double x2, double y2, double z2, int number);

    int Equals(const dntklEntity*) const override { return 0; }
    int InBox(const double*) const override { return 0; }
    /// The value; -1 for a failed measurement.
    double GetValue() const override { return m_value == -2.0 ? -1.0 : m_value; }
    /// Leaves the box as the caller passed it.
    void GetBox(double*) const override {}
    double GetValueInUnits() const;

    double Value() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    const dntklPoint& GetStart() const { return m_start; }
    const dntklPoint& GetEnd() const { return m_end; }
    void SetStart(const dntklPoint& p) { m_start = p; }
    void SetEnd(const dntklPoint& p) { m_end = p; }
    double A() const { return m_line[0]; }
    double B() const { return m_line[1]; }
    double C() const { return m_line[2]; }
    void SetLine(double a, double b, double c);

    dntklPoint GetMidpoint() const;
    void GetMidpoint(double* out) const;
    dntklVector GetDirection() const;
    /// In-plane direction perpendicular to the edge for a plane with the normal n.
    dntklVector GetPerpendicular(const dntklVector& n) const;
    void GetPerpendicular(const double* n, double* out) const;
    dntklRectangle GetBoundingRectangle() const;
    /// 1 with the crossing of both lines; 0 (x, y unchanged) for parallel lines.
    int Intersect(const dntklEdge& other, double& x, double& y) const;
    /// The crossing written into the vector's x and y; 0 with x = y = 0 for parallel lines.
    int IntersectAsPoint(const dntklEdge& other, dntklVector& out) const;
    dntklPoint FootOfPerpendicular(const dntklPoint& p) const;
    /// A default edge whose line is the perpendicular to this line through p.
    dntklEdge PerpendicularThrough(const dntklPoint& p) const;
    double DistanceToLine(const dntklPoint& p) const;
    int ContainsOnLine(const dntklPoint& p) const;
    int ContainsOnSegment(const dntklPoint& p) const;
    /// Bisectors of the two lines: 2 for crossing lines (both outputs), 1 for parallel ones (first).
    int Bisectors(const dntklEdge& other, dntklEdge& first, dntklEdge& second) const;

private:
    void LineFromPoints();

    double m_value = -1.0;
    dntklPoint m_start;
    dntklPoint m_end;
    double m_line[3] = {0.0, 0.0, 0.0};
    int m_number = -1;
};

/// One boundary item of a section loop: an edge (not owned) or a concave point (owned).
class dntklConcavePointOrEdge {
public:
    explicit dntklConcavePointOrEdge(const dntklEdge* edge) : m_edge(edge), m_isEdge(1) {}
    explicit dntklConcavePointOrEdge(const dntklPoint& point) : m_point(new dntklPoint(point)) {}
    dntklConcavePointOrEdge(const dntklConcavePointOrEdge&) = delete;
    dntklConcavePointOrEdge& operator=(const dntklConcavePointOrEdge&) = delete;
    virtual ~dntklConcavePointOrEdge() { delete m_point; }

    int IsEdge() const { return m_isEdge; }
    const dntklEdge* GetEdge() const { return m_edge; }
    const dntklPoint* GetPoint() const { return m_point; }

private:
    const dntklEdge* m_edge = nullptr;
    dntklPoint* m_point = nullptr;
    unsigned char m_isEdge = 0;
};
