// The abstract face of a body, with the section operations that only a section face carries out.
#pragma once

#include "thickness/model/dntklEntity.h"

#include <vector>

class dntklBody;
class dntklFacet;
class dntklSectionLoop;
class dntklVertex;

/// The analytic surface of the host face a library face was made from.
struct dntklFaceSurface {
    double Axis[3] = {-1.0, -1.0, -1.0};
    double Origin[3] = {-1.0, -1.0, -1.0};
    /// Radius of a cylinder or sphere, tube radius of a torus.
    double Radius = -1.0;
    /// -1 described by the axis line, 0 by the centre point, else the radius of the centre circle.
    double SpineRadius = -1.0;
    /// 0 another surface, 1 plane, 2 a surface with centre geometry.
    int Kind = 1;
    /// Faces of kind 2 with the same tag lie on the same surface.
    int Tag = -1;
    /// 1 when filled from a host face.
    int Filled = -1;
    int SurfaceFlag = -1;
};

/// A face of a body: its facets, its surface record and, for section faces, its loops.
class dntklFace : public dntklEntity {
public:
    /// The face's vertex within 1e-5 of the position, created when there is none.
    virtual dntklVertex* AddVertex(double x, double y, double z, dntklUserData userData) = 0;
    /// A new facet; none when the vertices are not three distinct vertices of this library.
    virtual dntklFacet* CreateFacet(dntklVertex* v1, dntklVertex* v2, dntklVertex* v3, int id,
                                    dntklUserData userData) = 0;
    virtual int GetFacetCount() const = 0;
    virtual dntklFacet* GetFacet(int index) const = 0;
    virtual int GetId() const = 0;
    virtual dntklBody* GetBody() const = 0;
    virtual dntklFacet* FindFacet(int id) const = 0;
    virtual dntklUserData GetUserData() const = 0;
    virtual void SetUserData(dntklUserData data) = 0;
    virtual int GetSurfaceKind() const = 0;
    virtual int GetSurfaceTag() const = 0;
    virtual double GetSurfaceRadius() const = 0;

    // Section operations: a plain face has no section and answers as below.
    virtual void GetPlaneNormal(double* out) const = 0;
    virtual void SetOuterLoop(dntklSectionLoop* loop) = 0;
    virtual void AddInnerLoop(dntklSectionLoop* loop) = 0;
    /// -1 when the face has no section to prepare.
    virtual int PrepareSection(double resolution) = 0;
    /// -1 when the face has no section to measure.
    virtual int MeasureSection(dntklProgressCallback progress, int useCircles, double resolution) = 0;
    /// -1 when the face has no section to mesh.
    virtual int TriangulateSection(double resolution) = 0;
    /// Appends the outer loop's points (x, y, z each); nothing without one.
    virtual void GetOuterLoopPoints(std::vector<double>&) const {}
    virtual dntklSectionLoop* GetOuterLoop() const = 0;
    /// Appends the points of the inner loop at the index; nothing without one.
    virtual void GetInnerLoopPoints(std::vector<double>&, int) const {}
    virtual dntklSectionLoop* GetInnerLoop(int index) const = 0;
    virtual void AttachFacetsToVertices() = 0;
    /// Room for data a caller hangs on the face; none.
    virtual void* GetExtension() const = 0;
    virtual void LocateInPlane(const double* point, double& u, double& v) const = 0;
    virtual void SetPlaneOrigin(const double* corner1, const double* corner2) = 0;
    virtual int GetOuterLoopPointCount() const { return 0; }
    virtual int GetInnerLoopCount() const { return 0; }
    virtual int GetInnerLoopPointCount(int) const { return 0; }

    /// 1 when the surface record was filled from a host face.
    virtual int HasSurfaceData() const = 0;
    virtual int IsPlanar() const = 0;
    virtual int GetSurfaceFlag() const = 0;
    virtual void SetSurface(const dntklFaceSurface& surface) = 0;
    /// Nearest point of the surface's centre geometry to p; 0 when the surface has none.
    virtual int GetReferencePoint(const double* p, double* out) const = 0;
    /// Mesh size of a section face's triangulation; 0 for a plain face.
    virtual double GetMeshSize() const = 0;
};
