// A planar face made from a section of a body: its outer loop and holes, their 2D thickness, and the
// facets the section is meshed into.
#pragma once

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/section/dntklSectionLoop.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class dnmshTriangulation2d;

/// A circle in the plane of a section.
class dntklCircle {
public:
    dntklCircle(const dntklPoint& centre, double radius) : m_centre(centre), m_radius(radius) {}
    virtual ~dntklCircle() = default;
    const dntklPoint& GetCentre() const { return m_centre; }
    double GetRadius() const { return m_radius; }

private:
    dntklPoint m_centre;
    double m_radius;
};

/// A facet made from a record and its opposite facet as the record names it: the id of the
/// opposite facet and of its face (-1 for none), resolved once every face of the body is read.
struct dntklOppositeLink {
    dntklLibFacet* Facet;
    std::int32_t FaceId, FacetId;
};

/// The face of a section: owns its loops; its facets come from meshing the section.
class dntklSectionFace : public dntklLibFace {
public:
    dntklSectionFace(int number, dntklLibBody* body, const double* normal);
    ~dntklSectionFace() override;

    void GetPlaneNormal(double* out) const override;
    void SetOuterLoop(dntklSectionLoop* loop) override;
    void AddInnerLoop(dntklSectionLoop* loop) override;
    /// Meshes the section and refines the mesh; 0, or 3001 when the mesher fails.
    int PrepareSection(double meshSize) override;
    /// The 2D thickness of every loop edge, by rays or by inscribed circles; 0.
    int MeasureSection(dntklProgressCallback progress, int useCircles, double meshSize) override;
    /// Meshes the section without refinement; 0, or 3001 when the mesher fails.
    int TriangulateSection(double meshSize) override;
    void GetOuterLoopPoints(std::vector<double>& out) const override;
    dntklSectionLoop* GetOuterLoop() const override { return m_outer.get(); }
    void GetInnerLoopPoints(std::vector<double>& out, int index) const override;
    dntklSectionLoop* GetInnerLoop(int index) const override;
    void AttachFacetsToVertices() override;
    /// u and v of the point in the mapping's rectangle; -1 and -1 without a usable mapping.
    void LocateInPlane(const double* point, double& u, double& v) const override;
    void SetPlaneOrigin(const double* corner1, const double* corner2) override;
    int GetOuterLoopPointCount() const override;
    int GetInnerLoopCount() const override { return static_cast<int>(m_inner.size()); }
    int GetInnerLoopPointCount(int index) const override;
    double GetMeshSize() const override { return m_meshSize; }
    /// 1 when the largest extent times the factor exceeds the mean longest facet edge.
    virtual int NeedsRefinement(double factor) const;

    /// Writes the face's record of the session file in the session type's layout.
    int WriteSectionRecord(std::FILE* file, int sessionType, double scale);
    /// Reads the face's record; 0, with the face unchanged, when the record is short or damaged.
    /// The opposite facet of each facet made is added to `opposites` for the body to resolve.
    int ReadSectionRecord(std::FILE* file, int sessionType, double meshSize, int& facetCounter,
                          std::vector<dntklOppositeLink>* opposites = nullptr);

private:
    struct Mapping {
        dntklPlaneFrame Frame;
        double Width = 0.0, Height = 0.0;
        double Min[2] = {0.0, 0.0}, Max[2] = {0.0, 0.0};
    };
    /// Every loop, outer first.
    std::vector<dntklSectionLoop*> AllLoops() const;
    /// Facet numbers continue after those of every face and section face of the body.
    int NextFacetNumber() const;
    void AddTriangle(const double* a, const double* b, const double* c, int id, const double* normal);
    /// The plane frame of the face normal with the outer loop's first point as origin.
    dntklPlaneFrame OuterFrame() const;
    /// Stores the mesh size and meshes the loops in the outer frame; -1 without an outer loop, else the
    /// mesher's answer.
    int MeshSection(double meshSize, dntklPlaneFrame& frame, dnmshTriangulation2d& mesher);

    std::unique_ptr<dntklSectionLoop> m_outer;
    std::vector<std::unique_ptr<dntklSectionLoop>> m_inner;
    double m_normal[3];
    std::unique_ptr<Mapping> m_mapping;
    double m_meshSize = -1.0;
};
