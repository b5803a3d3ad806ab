// Bodies round-trip through BREP text; text that is not BREP is refused.
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepText.h"
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/tests/Primitives.h"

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

TEST(BrepText, TextThatIsNotBrepIsRefused) {
    for (const char* text :
         {"", "not a shape", "CASCADE Topology V1, (c) Matra-Datavision\nLocations 3\n",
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
          "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 1\n7 0 1\n99\n"}) {
        GeometryShapePtr shape;
        std::string error;
        EXPECT_FALSE(ShapeFromBrepText(text, &shape, &error)) << text;
        EXPECT_EQ(shape, nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace kv::host
