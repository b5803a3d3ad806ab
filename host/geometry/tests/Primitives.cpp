/*
 * Builds the test shapes with OCCT's primitive, fillet, face and Boolean builders, each call
 * returning a newly built shape and keeping no state between calls. The compound parts start from
 * a box and either round one edge of it or cut cylinders and boxes out of it. The cutting
 * cylinders start below the part and end above it, so no end cap coincides with one of its faces.
 * A shape becomes a host body only when it is passed through the temporary-body wrapper.
 */
#include "host/geometry/tests/Primitives.h"

#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

namespace kv::host::test {

TopoDS_Shape Block() {
    return BRepPrimAPI_MakeBox(10, 20, 30).Shape();
}

TopoDS_Shape Cylinder() {
    return BRepPrimAPI_MakeCylinder(5, 10).Shape();
}

TopoDS_Shape ConeWithApex() {
    return BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(1, 2, 3), gp::DZ()), 5, 0, 10).Shape();
}

TopoDS_Shape Sphere() {
    return BRepPrimAPI_MakeSphere(5).Shape();
}

TopoDS_Shape Torus() {
    return BRepPrimAPI_MakeTorus(10, 2).Shape();
}

TopoDS_Shape FilletedBlock() {
    const TopoDS_Shape block = Block();
    BRepFilletAPI_MakeFillet fillet(block);
    // The explorer reaches an edge once for each face that uses it, so a box edge comes up twice;
    // stopping at the first match adds the fillet once.
    for (TopExp_Explorer it(block, TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        // Exact comparison works because the corners are the very integers given to the box. Both
        // ends must match, which only the vertical edge at that corner does.
        if (a.X() == 10 && b.X() == 10 && a.Y() == 20 && b.Y() == 20) {
            fillet.Add(2, edge);
            break;
        }
    }
    return fillet.Shape();
}

TopoDS_Shape PlateWithHole() {
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(100, 50, 10).Shape();
    const TopoDS_Shape tool = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50, 25, -5), gp::DZ()), 5, 20).Shape();
    return BRepAlgoAPI_Cut(plate, tool).Shape();
}

TopoDS_Shape PerforatedPlate(int grid, double shift) {
    const double pitch = 10;
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(pitch * grid, pitch * grid, 10).Shape();
    TopTools_ListOfShape arguments, tools;
    arguments.Append(plate);
    for (int i = 0; i < grid * grid; ++i) {
        // For grid 2, i = 3 gives column 1 and row 1, a centre at (15 + shift, 15). A shift beyond
        // 2 either way pushes an outer hole through the plate's side.
        const gp_Pnt base(pitch * (i % grid + 0.5) + shift, pitch * (i / grid + 0.5), -5);
        tools.Append(BRepPrimAPI_MakeCylinder(gp_Ax2(base, gp::DZ()), 3, 20).Shape());
    }
    // All cylinders go into one Boolean as a list of tools, not into grid² cuts made one after
    // another.
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    return cut.Shape();
}

TopoDS_Shape Sheet() {
    return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 10, 0, 20).Shape();
}

TopoDS_Shape GrooveOnCylinderSeam() {
    const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(-10, 0, 0), gp_Pnt(10, 10, 10)).Shape();
    const TopoDS_Shape tool = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -5), gp::DZ()), 5, 20).Shape();
    const TopoDS_Shape groove = BRepAlgoAPI_Cut(block, tool).Shape();
    const TopoDS_Shape slice = BRepPrimAPI_MakeBox(gp_Pnt(-11, -1, 4), gp_Pnt(5, 11, 6)).Shape();
    return BRepAlgoAPI_Cut(groove, slice).Shape();
}

ComPtr<IBody2> Temporary(const TopoDS_Shape& shape) {
    ComPtr<IBody2> body;
    body.Attach(CreateTemporaryBody(std::make_shared<GeometryShape>(shape), nullptr, L""));
    return body;
}

} // namespace kv::host::test
