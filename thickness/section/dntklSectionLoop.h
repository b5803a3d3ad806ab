// Section loops: the polygons in which a plane cuts a body, with their edges, boundary items,
// nesting links and bounding box, and the list that holds them.
#pragma once

#include "thickness/model/dntklEdge.h"
#include "thickness/model/dntklTolerances.h"

#include <memory>
#include <vector>

class dntklPlaneFrame;
class dntklSectionLoop;

/// A loop point; the mark flags points while some of them are deleted.
struct dntklLoopPoint {
    double x = 0.0, y = 0.0, z = 0.0;
    int Mark = 0;
};

/// An ordered list of loops; it does not own them.
class dntklLoopList {
public:
    virtual ~dntklLoopList() = default;
    void Add(dntklSectionLoop* loop) { m_loops.push_back(loop); }
    int GetCount() const { return static_cast<int>(m_loops.size()); }
    dntklSectionLoop* Get(int index) const { return m_loops[index]; }
    void RemoveAt(int index) { m_loops.erase(m_loops.begin() + index); }
    /// Removes the loop's entry; 1 when it was listed.
    int Remove(const dntklSectionLoop* loop);
    std::vector<dntklSectionLoop*>& Loops() { return m_loops; }
    const std::vector<dntklSectionLoop*>& Loops() const { return m_loops; }

private:
    std::vector<dntklSectionLoop*> m_loops;
};

/// A polygon in 3D: its points, the edges between them and the links to the loops it nests with.
class dntklSectionLoop {
public:
    dntklSectionLoop() = default;
    dntklSectionLoop(const dntklSectionLoop&) = delete;
    dntklSectionLoop& operator=(const dntklSectionLoop&) = delete;

    /// Appends the point and widens the box.
    void AddPoint(double x, double y, double z, int mark = 0);
    /// 0 when an equal point (within 1e-5 per coordinate) is already in the loop, else AddPoint and 1.
    int AddPointUnique(double x, double y, double z);
    /// Copies of the other loop's points at the end, in order.
    void AppendPoints(const dntklSectionLoop& other);
    /// Copies of the other loop's points at the front, each before the current first point.
    void PrependPoints(const dntklSectionLoop& other);
    int HasPointNear(const double* p, double tolerance = dntklLengthTolerance) const;
    /// 1 when some point of the other loop lies closer than 1e-5 to a point of this one.
    int Touches(const dntklSectionLoop& other) const;
    void Reverse();
    const dntklLoopPoint& FirstPoint() const { return m_points.front(); }
    const dntklLoopPoint& LastPoint() const { return m_points.back(); }
    const dntklLoopPoint& GetPoint(int index) const { return m_points[index]; }
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    void RemovePoint(int index);
    const double* GetBox() const { return m_box; }
    dntklSectionLoop* GetParent() const { return m_parent; }
    void SetParent(dntklSectionLoop* parent) { m_parent = parent; }
    void AddChild(dntklSectionLoop* child) { m_children.Add(child); }
    dntklLoopList& GetChildren() { return m_children; }
    int GetNumber() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    int IsClosed() const { return m_closed; }
    void SetClosed(int closed) { m_closed = closed; }
    int IsPrepared() const { return m_prepared; }
    void SetPrepared(int prepared) { m_prepared = prepared; }
    double GetSortKey() const { return m_sortKey; }
    void SetSortKey(double key) { m_sortKey = key; }

    /// Deletes every point closer than the tolerance to its predecessor (the closing pair is not tested).
    void RemoveDuplicates(double tolerance);
    /// Drops points that lie within the tolerance of the line through their neighbours' run.
    void Simplify(double tolerance);
    /// Inserts points so that no segment is longer than the spacing; an open loop keeps its ends.
    void Densify(double spacing);
    /// One edge per consecutive pair, the closing pair included, numbered by the start point's index.
    void BuildEdges();
    /// One edge item per edge, then one point item per concave point.
    void BuildBoundaryItems();
    void OrientOuter(const double* normal);
    void OrientInner(const double* normal);
    /// The points in the frame's plane coordinates, x and y of each.
    void ProjectTo2D(const dntklPlaneFrame& frame, std::vector<double>& out) const;
    /// Appends the points in the frame's plane coordinates (z = 0) to the other loop.
    void CopyProjected(const dntklPlaneFrame& frame, dntklSectionLoop& loop) const;
    /// 1 when every point of the other loop lies inside this one (never when this box is smaller).
    int Contains(const dntklSectionLoop& other) const;
    /// x, y, z of every point, in order.
    std::vector<double> Flat() const;

    int GetEdgeCount() const { return static_cast<int>(m_edges.size()); }
    dntklEdge* GetEdge(int index) const { return m_edges[index].get(); }
    const std::vector<std::unique_ptr<dntklConcavePointOrEdge>>& GetBoundaryItems() const { return m_items; }

private:
    /// Reverses the point order when the loop's sense against the normal calls for it.
    void Orient(const double* normal, bool outer);
    void DeleteMarked();

    double m_sortKey = 0.0;
    std::vector<std::unique_ptr<dntklEdge>> m_edges;
    std::vector<std::unique_ptr<dntklConcavePointOrEdge>> m_items;
    std::vector<dntklLoopPoint> m_points;
    dntklSectionLoop* m_parent = nullptr;
    dntklLoopList m_children;
    double m_box[6] = {1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    int m_number = 0;
    int m_closed = 0;
    int m_prepared = 0;
};

/// A loop list that owns the loops it lists: the ones still listed go with it. A loop removed from
/// it (a face takes it, the assembly merges it away) is no longer its own.
class dntklOwnedLoopList : public dntklLoopList {
public:
    dntklOwnedLoopList() = default;
    dntklOwnedLoopList(const dntklOwnedLoopList&) = delete;
    dntklOwnedLoopList& operator=(const dntklOwnedLoopList&) = delete;
    ~dntklOwnedLoopList() override;

    using dntklLoopList::Add;
    void Add(std::unique_ptr<dntklSectionLoop> loop) { dntklLoopList::Add(loop.release()); }
};

/// Links the loops into outer loops, holes and islands, and numbers them by list position.
void NestLoops(dntklLoopList& loops, const double* normal, const double* planePoint);
