// Revolved bosses and cuts against their closed-form volumes.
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

/// A 20 × 20 mm square from 10 to 30 mm off the y axis, on the front plane.
Sketch Section() {
    // Lengths are in metres, and the 10 mm gap to the y axis leaves a hole through the swept ring.
    return Sketch(SketchPlane::Front()).Rectangle(0.01, 0, 0.03, 0.02);
}
/// The ring the section sweeps in a full turn about the y axis.
const double kRing = M_PI * (0.03 * 0.03 - 0.01 * 0.01) * 0.02;

// Each case edits the feature that Revolve hands back, then measures the regenerated solid. The
// expected share is the swept angle over 2π, taken of a ring of about 5.03e-5 m³.
TEST(Revolve, AnglesAndTypesSweepTheirShareOfTheFullRing) {
    const struct {
        const char* name;
        std::function<void(FeatureData&)> set;
        double share;
    } cases[] = {
        {"full turn", [](FeatureData&) {}, 1.0},
        {"half turn", [](FeatureData& f) { f.values[L"Angle[0]"] = M_PI; }, 0.5},
        {"reversed quarter",
         [](FeatureData& f) {
             f.values[L"Angle[0]"] = M_PI / 2;
             f.values[L"ReverseDirection"] = true;
         },
         0.25},
        {"mid plane",
         [](FeatureData& f) {
             // For this type Angle[0] is the whole sweep, not the sweep on either side: π / 2
             // gives 0.25 of the ring, where doubling it would give 0.5.
             f.values[L"RevolveType"] = LONG{1};
             f.values[L"Angle[0]"] = M_PI / 2;
         },
         0.25},
        {"two directions",
         [](FeatureData& f) {
             // The two angles add up: π / 2 + π / 4 = 3π / 4, which is 0.375 of 2π.
             f.values[L"RevolveType"] = LONG{2};
             f.values[L"Angle[0]"] = M_PI / 2;
             f.values[L"Angle[1]"] = M_PI / 4;
         },
         0.375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        c.set(part.Revolve(L"R", Section(), 0, 0, 0, 1, 2 * M_PI));
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"R"), 0);
        EXPECT_NEAR(Volume(result), c.share * kRing, 1e-12);
    }
}

TEST(Revolve, AboutAReferenceAxisAndAsAGrooveCut) {
    PartBuilder part;
    part.RefAxis(L"Axis1", {0, 0, 0}, {0, 1, 0});
    FeatureData& ring = part.SketchFeature(L"Revolution", L"R", Section());
    ring.references[L"Axis"] = {AxisRef(L"Axis1")};
    // A 5 × 5 mm groove in the ring's outer wall, halfway up.
    Sketch groove = Sketch(SketchPlane::Front()).Rectangle(0.025, 0.0075, 0.035, 0.0125);
    // The ring takes its axis from a reference; the groove sets none and carries a line up the y
    // axis in its own sketch instead.
    groove.Line(0, 0, 0, 1, true);
    part.SketchFeature(L"RevCut", L"Groove", groove);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"R"), 0);
    EXPECT_EQ(ErrorOf(result, L"Groove"), 0);
    // The groove rectangle reaches out to 35 mm but the ring ends at 30 mm, so only the part
    // between radii 25 and 30 mm is taken away.
    EXPECT_NEAR(Volume(result), kRing - M_PI * (0.03 * 0.03 - 0.025 * 0.025) * 0.005, 1e-12);
}

TEST(Revolve, RefusesNoAxisAndAnglesOutOfRange) {
    const struct {
        const char* name;
        std::function<void(FeatureData&)> set;
        LONG code;
    } cases[] = {
        {"no axis",
         [](FeatureData& f) {
             f.references.clear();
             // Clearing the references alone would leave the axis drawn in the profile sketch, so
             // its last segment goes too; the case depends on that segment being the axis line.
             f.children[0].sketch->segments.pop_back();
         },
         error::kBadReference},
        {"zero angle", [](FeatureData& f) { f.values[L"Angle[0]"] = 0.0; }, error::kBadValue},
        {"more than a turn", [](FeatureData& f) { f.values[L"Angle[0]"] = 7.0; }, error::kBadValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        c.set(part.Revolve(L"R", Section(), 0, 0, 0, 1, 2 * M_PI));
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"R"), c.code);
        // The revolve is the part's only feature, so a refusal must leave no body at all.
        EXPECT_TRUE(result.bodies.empty());
    }
}

} // namespace
