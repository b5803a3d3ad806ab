// Rounded edges of a 10 × 20 × 30 block against the closed-form material they take away.
#include "host/builder/applied/Fillet.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

#include <cmath>

namespace kv::host::builder {
namespace {

using test::FaceCount;
using test::kBlock;
using test::kCorner;
using test::NearestEdge;

// The block's vertical edge at x = 10, y = 20 and its top edge at y = 20, z = 30 (on the 20 wide top).
const gp_Pnt kVertical(10, 20, 15);
const gp_Pnt kTop(5, 20, 30);

TEST(Fillet, TakesAwayTheClosedFormMaterialAndAddsOneFacePerEdge) {
    struct Case {
        const char* name;
        std::vector<std::pair<gp_Pnt, std::pair<double, double>>> edges;
        double removed;
        int faces;
        double tolerance;
    };
    const Case cases[] = {
        {"constant", {{kVertical, {2, 2}}}, kCorner * 4 * 30, 7, 1e-6},
        // Linear radius from 1 to 3: the integral of r² over the 30 long edge is 30 (1 + 3 + 9) / 3. The
        // kernel's sections of a varying round are not quite circles across the edge: 2 % slack.
        {"variable", {{kVertical, {1, 3}}}, kCorner * 130, 7, 2e-2},
        // Two edges that share no vertex: the bottom edge at y = 0 is 10 long.
        {"per edge radii",
         {{kVertical, {2, 2}}, {gp_Pnt(5, 0, 0), {1, 1}}},
         kCorner * (4 * 30 + 1 * 10),
         8,
         1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FilletEdge> edges;
        for (const auto& [point, radii] : c.edges)
            edges.push_back({NearestEdge(kBlock, point), radii.first, radii.second});
        const std::optional<ShapeEdit> edit = RoundEdges(kBlock, edges);
        ASSERT_TRUE(edit.has_value());
        EXPECT_NEAR(VolumeOf(kBlock) - VolumeOf(edit->shape), c.removed, c.removed * c.tolerance);
        EXPECT_EQ(FaceCount(edit->shape), c.faces);
    }
}

TEST(Fillet, UntouchedFacesKeepTheirImageAndTheRoundedEdgeIsGone) {
    const TopoDS_Edge edge = NearestEdge(kBlock, kVertical);
    const std::optional<ShapeEdit> edit = RoundEdges(kBlock, {{edge, 2, 2}});
    ASSERT_TRUE(edit.has_value());
    EXPECT_TRUE(edit->images(edge).empty());
    const TopoDS_Face bottom = test::NearestFace(kBlock, gp_Pnt(5, 10, 0));
    ASSERT_EQ(edit->images(bottom).size(), 1u);
    EXPECT_TRUE(test::NearestFace(edit->shape, gp_Pnt(5, 10, 0)).IsSame(edit->images(bottom)[0]));
}

TEST(Fillet, RefusesRadiiItCannotBuild) {
    const TopoDS_Edge edge = NearestEdge(kBlock, kTop);
    for (const double radius : {0.0, -1.0, 25.0}) {
        SCOPED_TRACE(radius);
        EXPECT_FALSE(RoundEdges(kBlock, {{edge, radius, radius}}).has_value());
    }
    EXPECT_FALSE(RoundEdges(kBlock, {}).has_value());
}

} // namespace
} // namespace kv::host::builder
