#include "host/geometry/Tessellation.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace kv::host {

double BodyMesh::ShapeBound(int improvement) {
    if (improvement <= 0)
        return 0;
    // Level 1 keeps every facet well inside the thickness library's sliver bound (60); an
    // equilateral facet has 2.31, a right isosceles one 4.
    return improvement == 1 ? 20 : improvement == 2 ? 10 : 6;
}

bool BodyMesh::Build(const TopoDS_Shape& shape, const std::vector<std::pair<int, TopoDS_Face>>& faces,
                     double chordTolerance, double angle, int improvement) {
    facets_.clear();
    points_.clear();
    if (shape.IsNull())
        return false;
    try {
        // The body's own faces keep no triangulation: meshing a copy leaves the body as it was.
        BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
        const TopoDS_Shape copy = copier.Shape();
        if (chordTolerance <= 0) {
            Bnd_Box box;
            BRepBndLib::Add(shape, box);
            chordTolerance = box.IsVoid() ? 1e-3 : 1e-3 * std::sqrt(box.SquareExtent());
        }
        IMeshTools_Parameters parameters;
        parameters.Deflection = chordTolerance;
        // The kernel's angle bounds a segment's turn from its chord to its tangent, half the turn
        // between the normals at its ends: asked for as that, an angle would give twice the facets
        // around a curve that it needs.
        parameters.Angle = angle > 0 ? 2 * angle : 0.5;
        parameters.Relative = Standard_False;
        parameters.InParallel = Standard_False;
        if (angle > 0) {
            // The kernel's shortest segment is a tenth of the chord tolerance unless told otherwise,
            // which leaves a radius far below the chord tolerance with a few segments whatever the
            // angle (a small tube on a large part as a square): an asked-for angle holds on every
            // radius, inside faces as on their edges.
            parameters.AngleInterior = 2 * angle;
            parameters.MinSize = Precision::Confusion();
        }
        BRepMesh_IncrementalMesh mesher(copy, parameters);
        for (const auto& [faceIndex, original] : faces) {
            TopoDS_Face face = TopoDS::Face(copier.ModifiedShape(original));
            face.Orientation(original.Orientation());
            TopLoc_Location location;
            const Handle(Poly_Triangulation) mesh = BRep_Tool::Triangulation(face, location);
            if (mesh.IsNull())
                continue;
            const int base = VertexCount();
            const gp_Trsf trsf = location.Transformation();
            for (int n = 1; n <= mesh->NbNodes(); ++n) {
                const gp_Pnt p = mesh->Node(n).Transformed(trsf);
                points_.insert(points_.end(), {p.X(), p.Y(), p.Z()});
            }
            const bool reversed = face.Orientation() == TopAbs_REVERSED;
            for (int t = 1; t <= mesh->NbTriangles(); ++t) {
                int a, b, c;
                mesh->Triangle(t).Get(a, b, c);
                if (reversed)
                    std::swap(b, c);
                facets_.push_back({faceIndex, {base + a - 1, base + b - 1, base + c - 1}});
            }
        }
        if (improvement > 0) {
            // Edges below a quarter of the chord tolerance are finer than the mesh resolves anyway:
            // facets that thin are forced by the faces' own shape (a sharp corner), not by meshing.
            // Needles the thickness analysis would drop (a face of a small radius on a large part:
            // its facets as long as the face, as narrow as the angle makes them) are split further.
            const std::size_t facetLimit = 16 * facets_.size() + 1024;
            const RefinementLimits limits{.shapeBound = ShapeBound(improvement),
                                          .shortestEdge = chordTolerance / 4,
                                          .facetLimit = facetLimit,
                                          .sliverBound = kSliverBound,
                                          .sliverEdge = chordTolerance / 1000,
                                          .sliverFacetLimit =
                                              facetLimit + NeedleSplitBudget(points_, facets_, kSliverBound)};
            RefineFacets(points_, facets_, limits);
        }
        return true;
    } catch (const Standard_Failure&) {
        facets_.clear();
        points_.clear();
        return false;
    }
}

std::vector<int> BodyMesh::FacetsOfFace(int faceIndex) const {
    std::vector<int> ids;
    for (int f = 0; f < FacetCount(); ++f) {
        if (facets_[f].face == faceIndex)
            ids.push_back(f);
    }
    return ids;
}

std::vector<std::vector<int>> BodyMesh::FacetsByFace(int faceCount) const {
    std::vector<std::vector<int>> byFace(std::size_t(std::max(faceCount, 0)));
    for (int f = 0; f < FacetCount(); ++f)
        if (facets_[f].face >= 0 && facets_[f].face < faceCount)
            byFace[std::size_t(facets_[f].face)].push_back(f);
    return byFace;
}

bool BodyMesh::FacetCorners(int facet, std::array<int, 3>* corners) const {
    if (facet < 0 || facet >= FacetCount())
        return false;
    *corners = facets_[facet].corners;
    return true;
}

bool BodyMesh::FinVertices(int fin, int* start, int* end) const {
    if (fin < 0 || fin / 3 >= FacetCount())
        return false;
    const std::array<int, 3>& corners = facets_[fin / 3].corners;
    *start = corners[fin % 3];
    *end = corners[(fin % 3 + 1) % 3];
    return true;
}

bool BodyMesh::VertexPoint(int vertex, double out[3]) const {
    if (vertex < 0 || vertex >= VertexCount())
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = points_[3 * vertex + i];
    return true;
}

} // namespace kv::host
