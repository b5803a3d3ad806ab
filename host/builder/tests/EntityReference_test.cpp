// Entity references resolved on the part as it builds: the entity nearest the reference's point,
// ties going to the last in the body's order, found alike by a build from the first feature and by
// regenerations that start from kept states or take a body's entities over from the one before.
#include "host/builder/PartBuilder.h"
#include "host/builder/tests/BuilderTestUtil.h"
#include "platform/base/Utf.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using namespace kv::host::builder::test;

constexpr double kLength = 0.04, kWidth = 0.02, kHeight = 0.01, kRadius = 0.002;

/// A block with a boss merged on its top, away from the corner at the origin.
PartBuilder Block(double height, double bossShift = 0) {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), height);
    const double x = 0.025 + bossShift;
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(height)).Rectangle(x, 0.005, x + 0.01, 0.015), 0.005);
    return part;
}

/// The midpoints of the block's edges through `corner`, in the body's edge order.
std::vector<std::array<double, 3>> EdgesThrough(const std::array<double, 3>& corner) {
    const BuildResult built = Regenerate(Block(kHeight).Features(), L"Default", L"");
    EXPECT_EQ(built.bodies.size(), 1u);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(built.bodies.front().shape->Shape(), TopAbs_EDGE, edges);
    const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(gp_Pnt(corner[0], corner[1], corner[2])).Vertex();
    std::vector<std::array<double, 3>> midpoints;
    for (int i = 1; i <= edges.Extent(); ++i) {
        BRepExtrema_DistShapeShape distance(probe, edges(i));
        if (!distance.IsDone() || distance.Value() > 1e-9)
            continue;
        BRepAdaptor_Curve curve(TopoDS::Edge(edges(i)));
        const gp_Pnt mid = curve.Value((curve.FirstParameter() + curve.LastParameter()) / 2);
        midpoints.push_back({mid.X(), mid.Y(), mid.Z()});
    }
    return midpoints;
}

/// The block with its boss and a round on the edge a reference at `at` names.
std::vector<FeatureData> Rounded(double height, const std::array<double, 3>& at, double bossShift = 0) {
    PartBuilder part = Block(height, bossShift);
    part.Fillet(L"Round", {EdgeAt(at[0], at[1], at[2])}, kRadius);
    return part.Features();
}

TEST(EntityReference, APointOnSeveralEdgesNamesTheLastOfThemInTheBodysOrder) {
    const std::array<double, 3> corner{0, 0, 0};
    const std::vector<std::array<double, 3>> tied = EdgesThrough(corner);
    // The block's edges along x, y and z meet there; rounded, each takes a volume of its own.
    ASSERT_EQ(tied.size(), 3u);
    const BuildResult atCorner = Regenerate(Rounded(kHeight, corner), L"Default", L"");
    ASSERT_EQ(ErrorOf(atCorner, L"Round"), 0);
    for (std::size_t i = 0; i < tied.size(); ++i) {
        const BuildResult alone = Regenerate(Rounded(kHeight, tied[i]), L"Default", L"");
        ASSERT_EQ(ErrorOf(alone, L"Round"), 0) << i;
        if (i + 1 == tied.size())
            EXPECT_NEAR(Volume(atCorner), Volume(alone), 1e-15);
        else
            EXPECT_GT(std::abs(Volume(atCorner) - Volume(alone)), 1e-10) << i;
    }
}

/// Bodies (names, volumes, faces and who made and changed each) and outcomes of two builds agree.
void ExpectAlike(const BuildResult& got, const BuildResult& want, const char* step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(got.bodies.size(), want.bodies.size());
    EXPECT_NEAR(Volume(got), Volume(want), 1e-15);
    EXPECT_EQ(FaceCount(got), FaceCount(want));
    for (std::size_t b = 0; b < got.bodies.size(); ++b) {
        EXPECT_EQ(got.bodies[b].name, want.bodies[b].name);
        ASSERT_EQ(got.bodies[b].faces.size(), want.bodies[b].faces.size());
        for (std::size_t f = 0; f < want.bodies[b].faces.size(); ++f) {
            EXPECT_EQ(got.bodies[b].Owner(f), want.bodies[b].Owner(f));
            EXPECT_EQ(got.bodies[b].Features(f), want.bodies[b].Features(f));
        }
    }
    ASSERT_EQ(got.features.size(), want.features.size());
    for (const auto& [name, outcome] : want.features) {
        EXPECT_EQ(ErrorOf(got, name), outcome.errorCode) << kv::ToUtf8(name);
        EXPECT_EQ(got.features.at(name).bodies, outcome.bodies) << kv::ToUtf8(name);
    }
}

TEST(EntityReference, KeptStatesAndChangedBodiesResolveAsABuildFromTheFirstFeature) {
    // The reference ties three edges at the corner: each regeneration below resolves it on a body
    // it made anew, on one kept from before, or on one whose faces are partly those before.
    const std::array<double, 3> corner{0, 0, 0};
    RegenerationCache cache;
    std::vector<FeatureData> tree = Rounded(kHeight, corner);
    std::wstring bar;
    const RegenerationStep steps[] = {
        {"built", [] {}},
        {"the base made taller", [&] { tree = Rounded(kHeight * 1.5, corner); }},
        {"the boss moved", [&] { tree = Rounded(kHeight * 1.5, corner, -0.002); }},
        {"rolled back before the round", [&] { bar = L"Round"; }},
        {"rolled forward", [&] { bar.clear(); }},
        {"built again unchanged", [] {}},
        {"the base as it was", [&] { tree = Rounded(kHeight, corner); }},
    };
    for (const auto& step : steps) {
        step.change();
        ExpectAlike(Regenerate(tree, L"Default", bar, &cache), Regenerate(tree, L"Default", bar), step.what);
    }
}

} // namespace
