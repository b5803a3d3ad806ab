/*
 * Describes a face, edge or vertex by its body, its kind and a point on it, and finds an entity
 * again from such a description. LocateBodyEntity makes the description; NearestBodyEntity
 * measures the body's entities of that kind against the point and takes the nearest within a
 * tolerance, so the match rests on geometry and not on an index. FaceIndexOf and FaceOfBody go by
 * index instead. In the two geometric searches a Standard_Failure from the geometry kernel ends as
 * false or null.
 */
#include "host/geometry/ModelEntities.h"

#include "host/geometry/BodyObject.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kv::host {

namespace {

std::array<double, 3> Coordinates(const gp_Pnt& p) {
    return {p.X(), p.Y(), p.Z()};
}

/// A point well inside the face: the first sample of a UV grid, nearest the middle first, that the
/// face classifies as inside (a face with holes or a trimmed surface may not hold its UV middle).
bool InsidePoint(const TopoDS_Face& face, gp_Pnt* point) {
    double u0, u1, v0, v1;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull())
        return false;
    // Steps 1 to 15 in each direction give 225 samples and leave out the rim of the UV box, where
    // a point would tend to lie on the face's border.
    constexpr int kSteps = 16;
    std::vector<std::pair<double, gp_Pnt2d>> samples;
    for (int i = 1; i < kSteps; ++i)
        for (int j = 1; j < kSteps; ++j) {
            double s = double(i) / kSteps, t = double(j) / kSteps;
            // The distance is taken in fractions of the box, not in raw UV, so a long u range does
            // not outweigh a short v range. The sample i = j = 8 has distance 0 and comes first.
            samples.push_back(
                {std::hypot(s - 0.5, t - 0.5), gp_Pnt2d(u0 + s * (u1 - u0), v0 + t * (v1 - v0))});
        }
    // Samples at equal distance keep the order of the loops, so the same face gives the same
    // point: after the middle comes i = 7, j = 8, ahead of its three equals.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    double tolerance = BRep_Tool::Tolerance(face);
    for (const auto& [distance, uv] : samples) {
        BRepClass_FaceClassifier classifier(face, uv, tolerance);
        // A point on the border counts as TopAbs_ON and is passed over, since a neighbouring face
        // could claim it equally well.
        if (classifier.State() == TopAbs_IN) {
            *point = surface->Value(uv.X(), uv.Y());
            return true;
        }
    }
    // Reached when no sample falls inside, as can happen with a face narrower than the grid's
    // spacing.
    return false;
}

double Distance(const TopoDS_Shape& entity, const TopoDS_Vertex& probe) {
    BRepExtrema_DistShapeShape distance(entity, probe);
    // Infinity loses against any finite tolerance, so a failed measurement drops the entity
    // without ending the search.
    return distance.IsDone() && distance.NbSolution() > 0 ? distance.Value()
                                                          : std::numeric_limits<double>::infinity();
}

} // namespace

// Read the outputs only when this answers true: for an edge or vertex, body and kind are set
// before the point is computed, which may still throw. A null or detached entity fails every
// branch and gives false.
bool LocateBodyEntity(IUnknown* entity, IBody2** body, LONG* kind, std::array<double, 3>* point) {
    try {
        if (auto* face = dynamic_cast<FaceObject*>(entity); face && face->IsAttached()) {
            gp_Pnt inside;
            if (!InsidePoint(face->Presented().face, &inside))
                return false;
            *body = face->Body();
            *kind = kLocatedFace;
            *point = Coordinates(inside);
            return true;
        }
        if (auto* edge = dynamic_cast<EdgeObject*>(entity); edge && edge->IsAttached()) {
            double first, last;
            // An edge may have no 3D curve, such as the degenerated one at a sphere's pole.
            // Otherwise the middle of the parameter range is used, because an end point would be
            // shared with adjoining edges.
            Handle(Geom_Curve) curve = BRep_Tool::Curve(edge->Presented().edge, first, last);
            if (curve.IsNull())
                return false;
            *body = edge->Body();
            *kind = kLocatedEdge;
            *point = Coordinates(curve->Value((first + last) / 2));
            return true;
        }
        if (auto* vertex = dynamic_cast<VertexObject*>(entity); vertex && vertex->IsAttached()) {
            *body = vertex->Body();
            *kind = kLocatedVertex;
            *point = Coordinates(BRep_Tool::Pnt(vertex->Body()->Topology().Vertices()[vertex->Index()]));
            return true;
        }
    } catch (const Standard_Failure&) {
    }
    return false;
}

IDispatch* NearestBodyEntity(IBody2* body, LONG kind, const std::array<double, 3>& point, double tolerance,
                             double* distance) {
    auto* object = dynamic_cast<BodyObject*>(body);
    if (!object)
        return nullptr;
    try {
        TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(gp_Pnt(point[0], point[1], point[2]));
        const BrepTopology& topology = object->Topology();
        int best = -1;
        // Starting at the tolerance makes it the upper limit: anything farther away is never
        // accepted, and distance then keeps the caller's value.
        double nearest = tolerance;
        auto consider = [&](const TopoDS_Shape& shape, int index) {
            double d = Distance(shape, probe);
            // An entity exactly at the tolerance still counts, and of equals the last wins: with
            // tolerance 0.5 and distances 0.3, 0.2, 0.2 the result is index 2.
            if (d <= nearest) {
                nearest = d;
                best = index;
                *distance = d;
            }
        };
        if (kind == kLocatedFace) {
            for (int i = 0; i < int(topology.Faces().size()); ++i)
                consider(topology.Faces()[i].face, i);
            return best < 0 ? nullptr : static_cast<IFace2*>(object->Face(best));
        }
        if (kind == kLocatedEdge) {
            for (int i = 0; i < int(topology.Edges().size()); ++i)
                consider(topology.Edges()[i].edge, i);
            return best < 0 ? nullptr : static_cast<IEdge*>(object->Edge(best));
        }
        if (kind == kLocatedVertex) {
            for (int i = 0; i < int(topology.Vertices().size()); ++i)
                consider(topology.Vertices()[i], i);
            return best < 0 ? nullptr : static_cast<IVertex*>(object->Vertex(best));
        }
    } catch (const Standard_Failure&) {
    }
    // Also the answer for an unknown kind. After a kernel failure distance may already hold a
    // candidate's value, so test the pointer first.
    return nullptr;
}

// On -1 body is left untouched.
int FaceIndexOf(IUnknown* face, IBody2** body) {
    auto* object = dynamic_cast<FaceObject*>(face);
    if (!object || !object->IsAttached())
        return -1;
    *body = object->Body();
    return object->Index();
}

// The index is passed on unchecked, so sort out the -1 of FaceIndexOf beforehand.
IFace2* FaceOfBody(IBody2* body, int index) {
    auto* object = dynamic_cast<BodyObject*>(body);
    return object ? object->Face(index) : nullptr;
}

} // namespace kv::host
