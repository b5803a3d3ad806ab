// Sweeps and lofts against their closed-form volumes.
#include "host/builder/BuildState.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/tests/BuilderTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using namespace kv::host::builder::test;

constexpr double kProfileRadius = 0.005; // of the swept circle

/// A sweep of a circle at the origin on the front plane along a path drawn on the right plane
/// (u runs along -z, v along +y).
FeatureData& SweepAlong(PartBuilder& part, const Sketch& path) {
    const std::wstring pathName = part.AddSketch(path).name;
    FeatureData& sweep =
        part.SketchFeature(L"Sweep", L"S", Sketch(SketchPlane::Front()).Circle(0, 0, kProfileRadius));
    sweep.references[L"Path"] = {FeatureRef(pathName)};
    return sweep;
}

TEST(Sweep, AlongALineAndAnArcGivesCylinderAndTorusSection) {
    const struct {
        const char* name;
        Sketch path;
        double volume;
    } cases[] = {
        {"line", Sketch(SketchPlane::Right()).Line(0, 0, -0.05, 0),
         M_PI * kProfileRadius * kProfileRadius * 0.05},
        // A quarter turn of radius 30 mm bending toward +y (Pappus: area × centroid path).
        {"arc", Sketch(SketchPlane::Right()).Arc(0, 0.03, 0, 0, -0.03, 0.03, true),
         M_PI * kProfileRadius * kProfileRadius * (M_PI / 2 * 0.03)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        SweepAlong(part, c.path);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"S"), 0);
        EXPECT_NEAR(Volume(result), c.volume, 1e-11);
    }
}

TEST(Sweep, WithoutAPathAnswersABadReference) {
    PartBuilder part;
    SweepAlong(part, Sketch(SketchPlane::Right()).Line(0, 0, -0.05, 0)).references.clear();
    EXPECT_EQ(ErrorOf(Regenerate(part.Features(), L"Default", L""), L"S"), error::kBadReference);
}

/// Lofts (or loft-cuts) from a 20 mm square at z = 0 to a 10 mm square at z = 10 mm.
FeatureData& Frustum(PartBuilder& part, const wchar_t* type) {
    const std::wstring bottom =
        part.AddSketch(Sketch(SketchPlane::Front()).Rectangle(-0.01, -0.01, 0.01, 0.01)).name;
    const std::wstring top =
        part.AddSketch(Sketch(SketchPlane::Front(0.01)).Rectangle(-0.005, -0.005, 0.005, 0.005)).name;
    FeatureData loft;
    loft.typeName = type;
    loft.name = L"L";
    loft.references[L"Profiles"] = {FeatureRef(bottom), FeatureRef(top)};
    return part.Add(loft);
}

TEST(Loft, TwoSquaresGiveAFrustumAndALoftCutRemovesOne) {
    const double frustum = 0.01 / 3 * (4e-4 + 1e-4 + 2e-4);
    PartBuilder part;
    Frustum(part, L"Blend");
    BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"L"), 0);
    EXPECT_NEAR(Volume(result), frustum, 1e-12);

    PartBuilder block;
    block.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(-0.02, -0.02, 0.02, 0.02), 0.01);
    Frustum(block, L"BlendCut");
    result = Regenerate(block.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"L"), 0);
    EXPECT_NEAR(Volume(result), 0.04 * 0.04 * 0.01 - frustum, 1e-12);
}

TEST(Loft, ThinLoftsWallTheirProfilesOutwardInwardOrBoth) {
    // A frustum between squares of side a (z = 0) and b (z = 10 mm).
    auto frustum = [](double a, double b) { return 0.01 / 3 * (a * a + b * b + a * b); };
    constexpr double t = 0.001;
    const struct {
        const char* name;
        LONG thinType;
        double volume;
    } cases[] = {
        {"one side", 0, frustum(0.02 + 2 * t, 0.01 + 2 * t) - frustum(0.02, 0.01)},
        {"reversed", 1, frustum(0.02, 0.01) - frustum(0.02 - 2 * t, 0.01 - 2 * t)},
        {"mid plane", 2, frustum(0.02 + t, 0.01 + t) - frustum(0.02 - t, 0.01 - t)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        FeatureData& loft = Frustum(part, L"BlendThin");
        loft.values[L"ThinType"] = c.thinType;
        loft.values[L"ThinThickness[0]"] = t;
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"L"), 0);
        EXPECT_NEAR(Volume(result), c.volume, 1e-12);
    }
    // A thin loft-cut takes the wall out of a block; a wall of no thickness is refused.
    PartBuilder block;
    block.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(-0.02, -0.02, 0.02, 0.02), 0.01);
    FeatureData& cut = Frustum(block, L"BlendCutThin");
    cut.values[L"ThinThickness[0]"] = t;
    BuildResult result = Regenerate(block.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"L"), 0);
    EXPECT_NEAR(Volume(result), 0.04 * 0.04 * 0.01 - cases[0].volume, 1e-12);
    cut.values[L"ThinThickness[0]"] = 0.0;
    EXPECT_EQ(ErrorOf(Regenerate(block.Features(), L"Default", L""), L"L"), error::kBadValue);
}

} // namespace

TEST(Sweep, ThinCircleWalledOnBothSidesGivesATube) {
    PartBuilder part;
    FeatureData& sweep = SweepAlong(part, Sketch(SketchPlane::Right()).Line(0, 0, -0.05, 0));
    sweep.typeName = L"SweepThin";
    sweep.values[L"ThinType"] = int{3};
    sweep.values[L"ThinThickness[0]"] = 0.001;
    sweep.values[L"ThinThickness[1]"] = 0.003;
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"S"), 0);
    EXPECT_NEAR(Volume(result), M_PI * (0.006 * 0.006 - 0.002 * 0.002) * 0.05, 1e-11);
}
