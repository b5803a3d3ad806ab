/*
 * Turns an entity reference into a plane, an axis or a direction. Each lookup first tries the
 * numeric record of the feature the reference names, then the geometry of the shape it resolves
 * to, both reached through the callbacks in AppliedContext. DirectionOf builds on the other two
 * lookups. A reference that yields nothing usable gives nullopt, and so does a Standard_Failure
 * from the geometry library.
 */
#include "host/builder/applied/AppliedContext.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

namespace {

/// The record of a reference feature (plane or axis) a reference names.
const std::vector<double>* RecordOf(const EntityRef& ref, const AppliedContext& context) {
    // Either callback may be left unset; the lookup then finds nothing instead of calling an empty
    // std::function, which would throw.
    if (ref.feature.empty() || !context.feature)
        return nullptr;
    const FeatureData* feature = context.feature(ref.feature);
    if (feature == nullptr)
        return nullptr;
    const auto it = feature->values.find(L"Record");
    if (it == feature->values.end())
        return nullptr;
    // Null when the value holds another type. The pointer refers into the feature itself, so it is
    // good only while that feature stays in place.
    return std::get_if<std::vector<double>>(&it->second);
}

/// True for the reference kinds that name geometry on the body.
bool IsBodyEntity(const EntityRef& ref) {
    // Kind 10 passes here but not in OnBody of AppliedKinds.cpp, so such a reference can supply an
    // axis without deciding which body is edited.
    return ref.kind == 1 || ref.kind == 2 || ref.kind == 3 || ref.kind == 10;
}

TopoDS_Shape EntityOf(const EntityRef& ref, const AppliedContext& context) {
    if (!IsBodyEntity(ref) || !context.entity)
        return {};
    return context.entity(ref);
}

} // namespace

std::optional<gp_Pln> PlaneOf(const EntityRef& ref, const AppliedContext& context) {
    try {
        // The first three numbers are a point and the next three the normal; a shorter record
        // falls through to the shape. A normal of zero length makes gp_Dir throw, which the
        // handler turns into nullopt.
        if (const std::vector<double>* r = RecordOf(ref, context); r != nullptr && r->size() >= 6)
            return gp_Pln(gp_Pnt((*r)[0], (*r)[1], (*r)[2]), gp_Dir((*r)[3], (*r)[4], (*r)[5]));
        const TopoDS_Shape shape = EntityOf(ref, context);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            return std::nullopt;
        const BRepAdaptor_Surface surface(TopoDS::Face(shape));
        if (surface.GetType() != GeomAbs_Plane)
            return std::nullopt;
        gp_Pln plane = surface.Plane();
        // The plane faces the way the face does: out of the material.
        if (shape.Orientation() == TopAbs_REVERSED)
            plane.SetAxis(plane.Axis().Reversed());
        return plane;
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

// Directions come from the underlying curve or surface: unlike in PlaneOf, the orientation of the
// edge or face is not applied, so a reversed edge gives the same axis.
std::optional<gp_Ax1> AxisOf(const EntityRef& ref, const AppliedContext& context) {
    try {
        // An axis record holds a point and a direction.
        if (const std::vector<double>* r = RecordOf(ref, context); r != nullptr && r->size() >= 6)
            return gp_Ax1(gp_Pnt((*r)[0], (*r)[1], (*r)[2]), gp_Dir((*r)[3], (*r)[4], (*r)[5]));
        const TopoDS_Shape shape = EntityOf(ref, context);
        if (shape.IsNull())
            return std::nullopt;
        if (shape.ShapeType() == TopAbs_EDGE) {
            const BRepAdaptor_Curve curve(TopoDS::Edge(shape));
            if (curve.GetType() == GeomAbs_Line)
                return curve.Line().Position();
            // The axis runs through the circle's centre, at right angles to its plane. Arcs count
            // too, since their curve is also a circle.
            if (curve.GetType() == GeomAbs_Circle)
                return curve.Circle().Axis();
            return std::nullopt;
        }
        if (shape.ShapeType() == TopAbs_FACE) {
            const BRepAdaptor_Surface surface(TopoDS::Face(shape));
            if (surface.GetType() == GeomAbs_Cylinder)
                return surface.Cylinder().Axis();
            if (surface.GetType() == GeomAbs_Cone)
                return surface.Cone().Axis();
        }
        return std::nullopt;
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

std::optional<gp_Dir> DirectionOf(const EntityRef& ref, const AppliedContext& context) {
    // A plane or a planar face points along its normal; anything else along its axis.
    if (ref.kind == 4 || ref.kind == 2) {
        if (const std::optional<gp_Pln> plane = PlaneOf(ref, context))
            return plane->Axis().Direction();
    }
    if (const std::optional<gp_Ax1> axis = AxisOf(ref, context))
        return axis->Direction();
    if (const std::optional<gp_Pln> plane = PlaneOf(ref, context))
        return plane->Axis().Direction();
    return std::nullopt;
}

} // namespace kv::host::builder
