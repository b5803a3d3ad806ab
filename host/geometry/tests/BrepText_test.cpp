// Bodies round-trip through BREP text; text that is not BREP is refused.
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepText.h"
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/tests/Primitives.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRep_Builder.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Poly_Polygon3D.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <gtest/gtest.h>

namespace kv::host {
namespace {

TEST(BrepText, BodiesRoundTripWithTheirTopologyAndVolume) {
    for (const TopoDS_Shape& shape : {test::FilletedBlock(), test::PlateWithHole(), test::Sheet()}) {
        std::string text;
        ASSERT_TRUE(ShapeToBrepText(std::make_shared<GeometryShape>(shape), &text));
        GeometryShapePtr back;
        std::string error;
        ASSERT_TRUE(ShapeFromBrepText(text, &back, &error)) << error;
        const BrepTopology a(shape), b(back->Shape());
        EXPECT_EQ(a.Faces().size(), b.Faces().size());
        EXPECT_EQ(a.Edges().size(), b.Edges().size());
        EXPECT_EQ(a.Loops().size(), b.Loops().size());
        double ma[12], mb[12];
        ASSERT_TRUE(MassProperties(shape, 1, 0, ma));
        ASSERT_TRUE(MassProperties(back->Shape(), 1, 0, mb));
        EXPECT_NEAR(ma[3], mb[3], 1e-9 * std::max(1.0, ma[3]));
        EXPECT_NEAR(ma[4], mb[4], 1e-9 * ma[4]);
    }
}

// Records built on an inline basis (trimmed and offset curves, extrusions, revolutions, trimmed
// and offset surfaces, nested) and polygons read back: the checks refuse only what fails.
TEST(BrepText, DerivedCurvesSurfacesAndPolygonsRoundTrip) {
    const Handle(Geom_Curve) arc =
        Handle(Geom_Curve)(GC_MakeArcOfCircle(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(2, 0, 0)).Value());
    const Handle(Geom_Curve) segment =
        new Geom_TrimmedCurve(new Geom_Line(gp_Pnt(3, 0, 0), gp_Dir(0, 0, 1)), 0, 2);
    const Handle(Geom_Surface) plane = new Geom_Plane(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1));
    const Handle(Geom_Surface) surfaces[] = {
        new Geom_SurfaceOfLinearExtrusion(new Geom_OffsetCurve(arc, 0.5, gp_Dir(0, 0, 1)), gp_Dir(0, 0, 1)),
        new Geom_SurfaceOfRevolution(segment, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))),
        new Geom_OffsetSurface(new Geom_RectangularTrimmedSurface(plane, 0., 1., 0., 1.), 0.25)};
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    for (const Handle(Geom_Surface) & surface : surfaces) {
        double u0, u1, v0, v1;
        surface->Bounds(u0, u1, v0, v1);
        builder.Add(compound, BRepBuilderAPI_MakeFace(surface, u0, std::min(u1, u0 + 1), std::max(v0, 0.),
                                                      std::min(v1, 1.), 1e-7)
                                  .Face());
    }
    builder.Add(compound, BRepBuilderAPI_MakeEdge(new Geom_OffsetCurve(arc, -0.25, gp_Dir(0, 0, 1))).Edge());
    // An edge carrying a polygon with its parameters, as meshing leaves one.
    TColgp_Array1OfPnt nodes(1, 3);
    TColStd_Array1OfReal parameters(1, 3);
    for (int i = 1; i <= 3; ++i) {
        nodes(i) = gp_Pnt(i - 1.0, 5, 0);
        parameters(i) = i - 1.0;
    }
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(nodes(1), nodes(3)).Edge();
    builder.UpdateEdge(edge, new Poly_Polygon3D(nodes, parameters));
    builder.Add(compound, edge);
    std::string text;
    ASSERT_TRUE(ShapeToBrepText(std::make_shared<GeometryShape>(compound), &text));
    ASSERT_NE(text.find("Polygon3D 1"), std::string::npos);
    GeometryShapePtr back;
    std::string error;
    ASSERT_TRUE(ShapeFromBrepText(text, &back, &error)) << error;
    for (const TopAbs_ShapeEnum type : {TopAbs_FACE, TopAbs_EDGE}) {
        TopTools_IndexedMapOfShape a, b;
        TopExp::MapShapes(compound, type, a);
        TopExp::MapShapes(back->Shape(), type, b);
        EXPECT_EQ(a.Extent(), b.Extent());
    }
}

TEST(BrepText, TextThatIsNotBrepIsRefused) {
    std::vector<std::string> texts = {
        "", "not a shape", "CASCADE Topology V1, (c) Matra-Datavision\nLocations 3\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurves 999999999999\n",
        // The reader takes any whitespace before a count, and leading zeros or a plus sign in it.
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds\t2000000000\n",
        "CASCADE Topology V1, (c) Matra-Datavision\n Locations 2000000000\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations "
        "0\nCurves\n+0000000000000000002000000000\n",
        // Derived records whose inline basis is of no known kind (the reader used to build
        // them on a null basis and crash): an extrusion, an offset surface, trimmed curves.
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n6 0 0 1\n99\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n11 2\n0\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 1\n7 0 1\n99\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 1\n7 0 1\n99\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n6 0 0 1\n7 0 0\n1 0 0 0 1 0 0\n",
        // Derived records on a basis of a known kind that cannot be built (crashed the same
        // way): a trimmed line of zero length, a plane whose axes are parallel, a line of no
        // direction, a basis inside a basis.
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n6 0 0 1\n8 0 0\n1 0 0 0 1 0 0\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n11 2\n1 0 0 0 0 0 1 0 0 1 0 1 0\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 1\n8 0 1\n1 0 0 0 0\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 1\n"
        "9 1 0 0 1\n8 0 1\n8 1 1\n1 0 0 0 1 0 0\n",
        // Spline and polygon counts beyond the text, a basis nested beyond any writer's.
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 1\n20000000 0\n0.1\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 1\n"
        "7 0 0 1 2000000000 2\n",
        "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
        "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n9 0 0 0 0 1 1 100000 100000 2 2\n"};
    std::string deep = "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 1\n";
    for (int i = 0; i < 100000; ++i)
        deep += "8 0 1\n";
    texts.push_back(deep + "1 0 0 0 0 0 1\n");
    for (const std::string& text : texts) {
        GeometryShapePtr shape;
        std::string error;
        EXPECT_FALSE(ShapeFromBrepText(text, &shape, &error)) << text;
        EXPECT_EQ(shape, nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace kv::host
