// The library's planar mesher: triangulates an outer loop with holes in a 2D frame of the caller's
// choosing, and subdivides one triangle so that no edge is longer than a given length.
#pragma once

#include "thickness/model/dntklEntity.h"

#include <memory>
#include <ranges>
#include <vector>

class dnmshTriangle2d;

/// A mesh point; its size is the local target edge length.
class dnmshPoint2d : public dntklEntity {
public:
    dnmshPoint2d(double x, double y, int boundary) : X(x), Y(y), Boundary(boundary) {}

    /// 1 when both coordinates lie within 1e-5 of the other point's.
    int Equals(const dntklEntity* other) const override;
    int InBox(const double* box) const override;
    double GetValue() const override { return 0.0; }
    void GetBox(double* box) const override;

    /// Signed area of the triangle (this, a, b).
    double SignedArea(const dnmshPoint2d& a, const dnmshPoint2d& b) const;
    /// Largest interior angle of the triangle (this, a, b), in degrees.
    double LargestAngle(const dnmshPoint2d& a, const dnmshPoint2d& b) const;

    double Size = 0.0;
    std::vector<dnmshTriangle2d*> Triangles;
    double X, Y;
    int Corner = 0;
    int Boundary;
};

/// A mesh triangle; neighbour i lies across the edge opposite vertex i.
class dnmshTriangle2d : public dntklEntity {
public:
    dnmshTriangle2d(dnmshPoint2d* a, dnmshPoint2d* b, dnmshPoint2d* c);
    /// Leaves the incident lists of its vertices.
    ~dnmshTriangle2d() override;

    int Equals(const dntklEntity* other) const override;
    int InBox(const double* box) const override;
    double GetValue() const override { return 0.0; }
    void GetBox(double* box) const override;

    double SignedArea() const { return V[0]->SignedArea(*V[1], *V[2]); }
    int IndexOf(const dnmshPoint2d* p) const;
    int NeighbourIndex(const dnmshTriangle2d* t) const;
    void ReplaceNeighbour(const dnmshTriangle2d* from, dnmshTriangle2d* to);
    void Centroid(double& x, double& y) const;
    int HasCorner() const;
    /// Barycentric coordinates of (x, y); 0 for a triangle without area.
    int Barycentric(double x, double y, double* lambda) const;

    dnmshPoint2d* V[3];
    dnmshTriangle2d* N[3] = {nullptr, nullptr, nullptr};
    std::vector<dnmshPoint2d*> Candidates;
};

/// The elements of an owning list, read as plain pointers in the list's order.
template <class T> auto dnmshPointers(const std::vector<std::unique_ptr<T>>& owned) {
    return owned | std::views::transform([](const std::unique_ptr<T>& element) { return element.get(); });
}

/// Outer loop, hole loops, generation, refinement. The triangulation owns every point and triangle;
/// the loops, fronts and the elements' own lists only refer to them.
class dnmshTriangulation2d {
public:
    dnmshTriangulation2d() = default;
    dnmshTriangulation2d(const dnmshTriangulation2d&) = delete;
    dnmshTriangulation2d& operator=(const dnmshTriangulation2d&) = delete;
    virtual ~dnmshTriangulation2d();

    /// Points as (x, y) pairs; repeated points are taken once; the loop is turned counter-clockwise.
    void AddOuterLoop(const double* points, int count);
    void SetHoleCount(int count);
    /// As the outer loop, into hole loop index, turned clockwise.
    void AddHoleLoop(const double* points, int count, int index);
    /// Prepares the boundary and triangulates: 0, or 3001 when a boundary edge cannot be kept.
    int Generate(double relativeSpacing, double minimumSpacing, int reserved = 0);
    /// The triangles in creation order.
    auto GetTriangles() const { return dnmshPointers(m_triangles); }
    auto GetPoints() const { return dnmshPointers(m_points); }
    /// min x, min y, max x, max y of the input points.
    void GetBounds(double* out) const;
    /// Grows layers of interior points from the loops, then improves the shapes by flips.
    void Refine();
    /// Debug dump of the triangles as ASCII STL; nothing when the path cannot be written.
    void WriteStl(const char* path) const;
    /// Deletes everything; the object stays usable.
    void Clear();
    int GetOuterLoopCount() const { return static_cast<int>(m_outer.size()); }

protected:
    virtual void PrepareBoundary(double relativeSpacing, double minimumSpacing);
    /// Point sizes: the mean length of the two loop edges at each loop point.
    void SetPointSizes();
    dnmshPoint2d* FindEqual(double x, double y) const;

    std::vector<std::unique_ptr<dnmshPoint2d>> m_points;
    std::vector<std::unique_ptr<dnmshTriangle2d>> m_triangles;
    double m_box[4] = {1e9, 1e9, -1e9, -1e9};
    std::vector<dnmshPoint2d*> m_outer;
    std::vector<dnmshPoint2d*> m_outerFront;
    std::vector<std::vector<dnmshPoint2d*>> m_holes;
    std::vector<std::vector<dnmshPoint2d*>> m_holeFronts;

private:
    friend class dnmshMesher;
    void Triangulate(int& result);
};

/// Meshes one triangle's three corners so that no edge is longer than the maximum length.
class dnmshTriangleSubdivision : public dnmshTriangulation2d {
protected:
    /// The first argument is not used; the second is the maximum edge length.
    void PrepareBoundary(double unused, double maximumLength) override;
};
