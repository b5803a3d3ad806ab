// Extrusions: every end condition, two directions, draft, thin walls and cuts against their
// closed-form volumes.
#include "host/builder/BuildState.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/tests/BuilderTestUtil.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <cmath>
#include <functional>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using namespace kv::host::builder::test;

/// 40 × 20 mm rectangle on the front plane.
Sketch Rectangle() {
    // Lengths are in metres. The rectangle lies inside the outline of AddPlate's plate, so an
    // extrusion of it towards +z meets the plate with its whole section.
    return Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02);
}
constexpr double kArea = 0.04 * 0.02;

/// A 100 × 100 × 10 mm plate from z = 30 to 40 mm, what up-to conditions reach.
void AddPlate(PartBuilder& part) {
    // The outline runs from (-30, -40) to (70, 60) mm, which covers the origin and the 40 × 20 mm
    // rectangle, and 30 mm stay free below the plate. The points picked by coordinates in the
    // cases depend on this position.
    part.Extrude(L"Plate", Sketch(SketchPlane::Front(0.03)).Rectangle(-0.03, -0.04, 0.07, 0.06), 0.01);
}
constexpr double kPlate = 0.1 * 0.1 * 0.01;

// Each row builds its own part with a feature named E and expects the volume of the whole part,
// plate included. End conditions are set after Extrude returns, through the reference to the
// feature it added.
TEST(Extrude, EndConditionsGiveTheirClosedFormVolumes) {
    const struct {
        const char* name;
        std::function<void(PartBuilder&)> make;
        double volume;
    } cases[] = {
        {"blind", [](PartBuilder& p) { p.Extrude(L"E", Rectangle(), 0.01); }, kArea * 0.01},
        {"mid plane",
         [](PartBuilder& p) {
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             // The depth is the total over both sides, so the expected volume equals the blind
             // row's. The row would notice a doubled depth, but not a solid lying on the wrong
             // side.
             e.values[L"EndCondition[0]"] = LONG{6};
         },
         kArea * 0.01},
        {"two directions",
         [](PartBuilder& p) {
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             e.values[L"BothDirections"] = true;
             // The second direction adds its own depth to the first: 10 + 4 = 14 mm.
             e.values[L"Depth[1]"] = 0.004;
         },
         kArea * 0.014},
        {"up to vertex",
         [](PartBuilder& p) {
             AddPlate(p);
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             e.values[L"EndCondition[0]"] = LONG{3};
             // The plate's far top corner, well outside the rectangle: its height alone sets the
             // end, 40 mm up, in place of the 10 mm depth given above.
             e.references[L"EndReference[0]"] = {VertexAt(0.07, 0.06, 0.04)};
             // The boss passes through the plate from 30 to 40 mm. As two bodies the shared 10 mm
             // counts twice, hence kArea * 0.04; merged, the part would hold kPlate + kArea *
             // 0.03.
             e.values[L"MergeResult"] = false;
         },
         kPlate + kArea * 0.04},
        {"up to surface",
         [](PartBuilder& p) {
             AddPlate(p);
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             e.values[L"EndCondition[0]"] = LONG{4};
             // A point on the plate's underside. The boss stops where it touches the plate, so
             // merging the two loses no volume.
             e.references[L"EndReference[0]"] = {FaceAt(0.0, 0.0, 0.03)};
         },
         kPlate + kArea * 0.03},
        {"offset from surface",
         [](PartBuilder& p) {
             AddPlate(p);
             // With this end condition the depth is the distance kept from the face: 30 - 5 = 25
             // mm of boss, with a 5 mm gap below the plate.
             auto& e = p.Extrude(L"E", Rectangle(), 0.005);
             e.values[L"EndCondition[0]"] = LONG{5};
             e.references[L"EndReference[0]"] = {FaceAt(0.0, 0.0, 0.03)};
         },
         kPlate + kArea * 0.025},
        {"up to next",
         [](PartBuilder& p) {
             AddPlate(p);
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             // No reference is given: the end has to be found from the part itself, here the
             // plate's underside 30 mm away, not the 10 mm depth.
             e.values[L"EndCondition[0]"] = LONG{2};
         },
         kPlate + kArea * 0.03},
        {"up to body",
         [](PartBuilder& p) {
             AddPlate(p);
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             e.values[L"EndCondition[0]"] = LONG{7};
             // The plate is the one body built before E, and the boss ends at its underside.
             e.references[L"EndReference[0]"] = {BodyRef(0)};
         },
         kPlate + kArea * 0.03},
        {"inward draft",
         [](PartBuilder& p) {
             auto& e = p.Extrude(L"E", Rectangle(), 0.01);
             // The section shrinks from 40 × 20 to 36 × 16 mm. That gives 0.01 * (8e-4 - 1.2e-4 +
             // 5.33e-6), about 6.85e-6 m³; a draft leaning outward would give about 9.25e-6, so
             // the volume also proves the direction.
             e.values[L"DraftOn[0]"] = true;
             e.values[L"DraftAngle[0]"] = std::atan(0.2); // each side moves in 2 mm over 10 mm
         },
         // ∫ (a − 2t·z/h)(b − 2t·z/h) dz over the depth h, t = 2 mm
         0.01 * (kArea - 0.002 * (0.04 + 0.02) + 4 * 0.002 * 0.002 / 3)},
        {"thin closed loop",
         [](PartBuilder& p) {
             auto& e = p.SketchFeature(L"BossThin", L"E", Rectangle());
             e.values[L"Depth[0]"] = 0.01;
             e.values[L"ThinType"] = LONG{0};
             // The wall grows outward with sharp corners: 42 × 22 less 40 × 20 is 124 mm². Grown
             // inward it would be 800 - 38 * 18 = 116 mm².
             e.values[L"ThinThickness[0]"] = 0.001;
         },
         (0.042 * 0.022 - kArea) * 0.01},
        {"thin mid plane open chain",
         [](PartBuilder& p) {
             auto& e = p.SketchFeature(L"BossThin", L"E", Sketch(SketchPlane::Front()).Line(0, 0, 0.04, 0));
             e.values[L"Depth[0]"] = 0.01;
             e.values[L"ThinType"] = LONG{2};
             // The thickness is the whole wall, not each half: 40 × 2 × 10 mm. Which side the wall
             // lies on is left to ThinWallsOnAnOpenChainLieOnTheSideTheirTypeNames.
             e.values[L"ThinThickness[0]"] = 0.002;
         },
         0.04 * 0.002 * 0.01},
        {"cut through all",
         [](PartBuilder& p) {
             AddPlate(p);
             // The sketch plane is 30 mm below the plate, and the full circle falls within its
             // outline, so the cut removes a 10 mm long cylinder.
             p.CutThroughAll(L"E", Sketch(SketchPlane::Front()).Circle(0, 0, 0.01));
         },
         kPlate - M_PI * 0.01 * 0.01 * 0.01},
        {"cut up to next",
         [](PartBuilder& p) {
             AddPlate(p);
             p.Extrude(L"Upper", Sketch(SketchPlane::Front(0.05)).Rectangle(0, 0, 0.01, 0.01), 0.01);
             // The cut must stop after the plate and spare Upper, from 50 to 60 mm. Both blocks at
             // stake are 1e-6 m³, so the expected sum is kPlate itself: cutting nothing would
             // leave 1e-6 more, cutting through both 1e-6 less.
             auto& e = p.Cut(L"E", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.001);
             e.values[L"EndCondition[0]"] = LONG{2};
         },
         kPlate - 0.01 * 0.01 * 0.01 + 0.01 * 0.01 * 0.01},
        {"cut flipped side",
         [](PartBuilder& p) {
             AddPlate(p);
             auto& e = p.CutThroughAll(L"E", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.02));
             // Flipped, the cut removes what lies outside the profile and leaves the 10 × 20 mm
             // core of the plate, 10 mm high.
             e.values[L"FlipSideToCut"] = true;
         },
         0.01 * 0.02 * 0.01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        c.make(part);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"E"), 0);
        // 1e-12 m³ is a thousandth of a cubic millimetre, far below the differences between a
        // right and a wrong end in the rows above.
        EXPECT_NEAR(Volume(result), c.volume, 1e-12);
    }
}

// The inner circle must become a hole and the square a region of its own, whichever way it is
// drawn. The square starts at x = 50 mm, clear of the washer's 20 mm radius, hence two bodies.
TEST(Extrude, AProfileWithAHoleAndSeparateRegionsExtrudesEachRegion) {
    PartBuilder part;
    // A washer and a separate square, the square drawn clockwise.
    part.Extrude(L"E",
                 Sketch(SketchPlane::Top())
                     .Circle(0, 0, 0.02)
                     .Circle(0, 0, 0.01)
                     .Polygon({{0.05, 0}, {0.05, 0.01}, {0.06, 0.01}, {0.06, 0}}),
                 0.01);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"E"), 0);
    EXPECT_EQ(result.bodies.size(), 2u);
    EXPECT_NEAR(Volume(result), (M_PI * (0.02 * 0.02 - 0.01 * 0.01) + 0.01 * 0.01) * 0.01, 1e-12);
}

TEST(Extrude, MergedBossesFormOneBodyWithCoplanarFacesJoined) {
    PartBuilder part;
    part.Extrude(L"A", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.01), 0.01);
    // B shares A's end face at x = 20 mm and has the same section, so the union is a plain 40 × 10
    // × 10 mm box.
    part.Extrude(L"B", Sketch(SketchPlane::Front()).Rectangle(0.02, 0, 0.04, 0.01), 0.01);
    const BuildResult merged = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(merged.bodies.size(), 1u);
    // Fused without joining coplanar faces, the body would have ten: five left of each box.
    EXPECT_EQ(FaceCount(merged), 6);
    part.Feature(L"B").values[L"MergeResult"] = false;
    EXPECT_EQ(Regenerate(part.Features(), L"Default", L"").bodies.size(), 2u);
}

TEST(Extrude, ABossJoinsCoplanarFacesOfABodyEarlierFeaturesLeftUnmerged) {
    // The plate with a filleted boss needed no merging after either; the second plate beside it
    // must still be joined to it face by face: its box's six faces, the boss's five and the
    // fillet.
    PartBuilder part;
    part.Extrude(L"A", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.01), 0.01);
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Rectangle(0.005, 0.003, 0.009, 0.007), 0.004);
    part.Fillet(L"Round", {EdgeAt(0.005, 0.003, 0.012)}, 0.0005);
    // C continues four of A's sides in their planes. Left unjoined, the count would be 16: five
    // faces from each plate, five from the boss and the fillet.
    part.Extrude(L"C", Sketch(SketchPlane::Front()).Rectangle(0.02, 0, 0.04, 0.01), 0.01);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    // These codes matter to the counts below: without C the part would also be one body of 12
    // faces.
    for (const wchar_t* feature : {L"A", L"Boss", L"Round", L"C"})
        EXPECT_EQ(ErrorOf(result, feature), 0);
    EXPECT_EQ(result.bodies.size(), 1u);
    EXPECT_EQ(FaceCount(result), 12);
}

TEST(Extrude, KeptStatesAndRollbacksJoinCoplanarFacesAsABuildFromTheFirstFeature) {
    // Whether a body needs its faces merged after a feature is judged from the body before it:
    // each regeneration below builds on one kept from an earlier regeneration, one just built or
    // one made anew, and must join faces as a build from the first feature does.
    double width = 0.02;
    // Reads `width` at each call, so a step that changes it takes effect in the next tree. Top's
    // walls at y = 0 and y = 10 mm are flush with C's, which gives the last feature faces to join
    // too.
    const auto tree = [&] {
        PartBuilder part;
        part.Extrude(L"A", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.01), 0.01);
        part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Rectangle(0.005, 0.003, 0.009, 0.007), 0.004);
        part.Fillet(L"Round", {EdgeAt(0.005, 0.003, 0.012)}, 0.0005);
        part.Extrude(L"C", Sketch(SketchPlane::Front()).Rectangle(0.02, 0, 0.02 + width, 0.01), 0.01);
        part.Extrude(L"Top", Sketch(SketchPlane::Front(0.01)).Rectangle(0.02, 0, 0.03, 0.01), 0.002);
        return part.Features();
    };
    RegenerationCache cache;
    std::wstring bar;
    // The steps build on each other through the shared cache, `bar` and `width`, so their order
    // matters. The width changes while the bar stands before Top: C is then the last feature
    // built, and Top follows on the wider plate in the final step.
    const RegenerationStep steps[] = {
        {"built", [] {}},
        {"rolled back before the second plate", [&] { bar = L"C"; }},
        {"rolled forward", [&] { bar.clear(); }},
        {"rolled back before the round", [&] { bar = L"Round"; }},
        {"rolled back before the top", [&] { bar = L"Top"; }},
        {"the second plate wider", [&] { width = 0.03; }},
        {"rolled forward again", [&] { bar.clear(); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const BuildResult kept = Regenerate(tree(), L"Default", bar, &cache);
        // The same tree without a cache, built from the first feature, is the reference.
        const BuildResult fresh = Regenerate(tree(), L"Default", bar);
        ASSERT_EQ(kept.bodies.size(), fresh.bodies.size());
        EXPECT_EQ(FaceCount(kept), FaceCount(fresh));
        EXPECT_NEAR(Volume(kept), Volume(fresh), 1e-15);
    }
}

TEST(Extrude, ThinWallsOnAnOpenChainLieOnTheSideTheirTypeNames) {
    // A 40 mm line along x on the front plane: left of it (about +z) is +y.
    const struct {
        const char* name;
        LONG type;
        // Go to ThinThickness[0] and [1]. With two directions the first lies towards +y and the
        // second towards -y: 2 and 3 mm give -3 to 2 mm.
        double first;
        double second;
        double low; ///< the wall's y extent
        double high;
    } cases[] = {
        {"one direction", 0, 0.002, 0.0, 0.0, 0.002},
        {"reversed", 1, 0.002, 0.0, -0.002, 0.0},
        {"mid plane", 2, 0.002, 0.0, -0.001, 0.001},
        {"two directions", 3, 0.002, 0.003, -0.003, 0.002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        auto& e = part.SketchFeature(L"BossThin", L"E", Sketch(SketchPlane::Front()).Line(0, 0, 0.04, 0));
        e.values[L"Depth[0]"] = 0.01;
        e.values[L"ThinType"] = c.type;
        e.values[L"ThinThickness[0]"] = c.first;
        if (c.second > 0)
            e.values[L"ThinThickness[1]"] = c.second;
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        ASSERT_EQ(ErrorOf(result, L"E"), 0);
        // The first three rows have equal volumes, 40 × 2 × 10 mm; the box below tells them apart.
        EXPECT_NEAR(Volume(result), 0.04 * (c.high - c.low) * 0.01, 1e-12);
        Bnd_Box box;
        for (const BuiltBody& body : result.bodies)
            BRepBndLib::Add(body.shape->Shape(), box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        // The box is widened by the shape's tolerance, so the extents are compared to a
        // micrometre.
        EXPECT_NEAR(y0, c.low, 1e-6);
        EXPECT_NEAR(y1, c.high, 1e-6);
    }
}

TEST(Extrude, ThinWallsWithFilletedCornersFollowTheRoundedChain) {
    // An L of legs 20 and 40 mm, and the 40 × 20 mm rectangle, corners rounded at 5 mm.
    const double r = 0.005;
    const double depth = 0.01;
    const double t = 0.002;
    // Each leg gives up r to the arc: 60 - 10 + 7.85 = 57.85 mm. For a centred wall, thickness
    // times this length is the exact area, as the arc's outer half gains what its inner half
    // loses.
    const double lPath = 0.02 + 0.04 - 2 * r + M_PI / 2 * r;
    // A rectangle less its four rounded corners. The outward wall's outer outline is 44 × 24 mm at
    // radius 7: 1013.94 - 778.54 = 235.40 mm².
    auto roundedArea = [](double a, double b, double radius) { return a * b - (4 - M_PI) * radius * radius; };
    const struct {
        const char* name;
        Sketch profile;
        LONG thinType;
        // When false the radius is still set but must have no effect: the area is 2 * 60 = 120
        // mm², against 115.71 rounded.
        bool corners;
        double radius;
        // A right-angled corner takes the radius off both legs, so 30 mm cannot fit on 20 mm and
        // no profile results; a zero radius is refused as a value.
        LONG error;
        double volume;
    } cases[] = {
        {"open chain, centred wall", Sketch(SketchPlane::Front()).Line(0, 0.02, 0, 0).Line(0, 0, 0.04, 0), 2,
         true, r, 0, t * lPath * depth},
        {"open chain, option off keeps the sharp corner",
         Sketch(SketchPlane::Front()).Line(0, 0.02, 0, 0).Line(0, 0, 0.04, 0), 2, false, r, 0,
         t * (0.06) * depth},
        // Left of the chain is the inside of its bend: the wall there keeps the arc's inner band.
        {"open chain, wall to its left", Sketch(SketchPlane::Front()).Line(0, 0.02, 0, 0).Line(0, 0, 0.04, 0),
         0, true, r, 0, (t * (0.06 - 2 * r) + M_PI / 2 * (r * t - t * t / 2)) * depth},
        {"closed loop, outward wall", Rectangle(), 0, true, r, 0,
         (roundedArea(0.04 + 2 * t, 0.02 + 2 * t, r + t) - roundedArea(0.04, 0.02, r)) * depth},
        {"a radius the 20 mm leg cannot hold",
         Sketch(SketchPlane::Front()).Line(0, 0.02, 0, 0).Line(0, 0, 0.04, 0), 2, true, 0.03,
         error::kNoProfile, 0.0},
        {"no radius", Rectangle(), 0, true, 0.0, error::kBadValue, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        auto& e = part.SketchFeature(L"BossThin", L"E", c.profile);
        e.values[L"Depth[0]"] = depth;
        e.values[L"ThinType"] = c.thinType;
        e.values[L"ThinThickness[0]"] = t;
        e.values[L"ThinFilletCorners"] = c.corners;
        e.values[L"ThinFilletRadius"] = c.radius;
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"E"), c.error);
        if (c.error == 0) {
            EXPECT_NEAR(Volume(result), c.volume, 1e-12);
        }
    }
}

} // namespace
