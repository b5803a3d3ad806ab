#include "host/builder/SplineCopy.h"

#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <memory>

namespace kv::host::builder {

namespace {

/// A temporary body of `shape` with `body`'s owner and owner text (one reference).
IBody2* CopyFor(IBody2* body, const TopoDS_Shape& shape) {
    GeometryShapePtr converted = std::make_shared<GeometryShape>(shape);
    kv::ComPtr<IDispatch> owner;
    body->GetOwner(&owner);
    BSTR title = nullptr;
    body->GetOwnerText(&title);
    IBody2* copy = CreateTemporaryBody(converted, owner.Get(), title ? std::wstring(title) : std::wstring());
    SysFreeString(title);
    return copy;
}

/// `shape` with every surface and curve as an exact (rational where curved) B-spline; null shape
/// when the conversion fails.
TopoDS_Shape ExactSplines(const TopoDS_Shape& shape) {
    try {
        BRepBuilderAPI_NurbsConvert convert(shape, /*copy*/ true);
        if (convert.IsDone())
            return convert.Shape();
    } catch (const Standard_Failure&) {
    }
    return TopoDS_Shape();
}

} // namespace

IBody2* CreateSplineCopy(IBody2* body) {
    GeometryShapePtr shape = ShapeOfBody(body);
    if (!shape)
        return nullptr;
    const TopoDS_Shape splines = ExactSplines(shape->Shape());
    return splines.IsNull() ? nullptr : CopyFor(body, splines);
}

IBody2* CreateSplineCopyOffTangent(IBody2* body, double offset) {
    GeometryShapePtr shape = ShapeOfBody(body);
    if (!shape || !std::isfinite(offset))
        return nullptr;
    const TopoDS_Shape splines = ExactSplines(shape->Shape());
    if (splines.IsNull())
        return nullptr;
    try {
        BRep_Builder builder;
        for (TopExp_Explorer faces(splines, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            TopLoc_Location location;
            Handle(Geom_BSplineSurface) surface =
                Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(face, location));
            if (surface.IsNull() || (surface->NbUPoles() < 3 && surface->NbVPoles() < 3))
                continue;
            // The poles inside a boundary row keep the boundary itself and turn the surface's
            // normal along it.
            Standard_Real u1, u2, v1, v2;
            surface->Bounds(u1, u2, v1, v2);
            gp_Pnt middle;
            gp_Vec du, dv;
            surface->D1((u1 + u2) / 2, (v1 + v2) / 2, middle, du, dv);
            const gp_Vec normal = du.Crossed(dv);
            if (normal.Magnitude() < gp::Resolution())
                continue;
            Handle(Geom_BSplineSurface) moved = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
            const gp_Vec step = normal.Normalized() * offset;
            for (int i = 1; i <= moved->NbUPoles(); ++i)
                for (int j = 1; j <= moved->NbVPoles(); ++j) {
                    const bool innerU = i > 1 && i < moved->NbUPoles();
                    const bool innerV = j > 1 && j < moved->NbVPoles();
                    if (innerU || innerV)
                        moved->SetPole(i, j, moved->Pole(i, j).Translated(step));
                }
            builder.UpdateFace(face, moved, location, BRep_Tool::Tolerance(face));
        }
        // The edges stay; those along a moved row now lie a little off their faces.
        BRepLib::UpdateTolerances(splines);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
    return CopyFor(body, splines);
}

} // namespace kv::host::builder
