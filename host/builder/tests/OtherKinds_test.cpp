// Scale, rib and dome against their closed-form volumes.
#include "host/builder/BuildState.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/tests/BuilderTestUtil.h"
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <cmath>
#include <functional>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using namespace kv::host::builder::test;

// Scaling multiplies a volume by the product of its three axis factors wherever the fixed point
// lies, so the volume checks the factors alone. It does not show where the scaled block ends up.
TEST(Scale, FactorsMultiplyTheVolumeAboutEachFixedPoint) {
    const struct {
        const char* name;
        std::function<void(FeatureData&)> set;
        // The expected ratio of volumes: the cube of a uniform factor, as 0.5 gives 0.125 and 3
        // gives 27, or the product of the axis factors, 2 * 1 * 3 = 6.
        double factor;
    } cases[] = {
        {"uniform about the centroid", [](FeatureData& f) { f.values[L"Factor[0]"] = 0.5; }, 0.125},
        {"uniform about the origin",
         [](FeatureData& f) {
             f.values[L"ScaleType"] = LONG{1};
             f.values[L"Factor[0]"] = 2.0;
         },
         8},
        {"per axis",
         [](FeatureData& f) {
             // With Uniform off each axis takes its own factor; the uniform cases set Factor[0]
             // alone.
             f.values[L"Uniform"] = false;
             f.values[L"Factor[0]"] = 2.0;
             f.values[L"Factor[1]"] = 1.0;
             f.values[L"Factor[2]"] = 3.0;
         },
         6},
        {"about a coordinate system",
         [](FeatureData& f) {
             f.values[L"ScaleType"] = LONG{2};
             f.values[L"Factor[0]"] = 3.0;
             // The name must match the coordinate system that the loop adds ahead of the scale.
             f.references[L"Reference"] = {FeatureRef(L"System")};
         },
         27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        // Every case gets the coordinate system, though only the last refers to it, so the parts
        // differ in nothing but the scale's own values.
        FeatureData system;
        system.typeName = L"CoordSys";
        system.name = L"System";
        system.values[L"Record"] = std::vector<double>{0.1, 0.2, 0.3, 0, 0, 1, 1, 0, 0};
        part.Add(system);
        part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.02), 0.03);
        FeatureData scale;
        scale.typeName = L"Scale";
        scale.name = L"S";
        c.set(scale);
        part.Add(scale);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"S"), 0);
        // The block holds 6e-6 and the smallest result 7.5e-7, so 1e-12 is tight in each case.
        EXPECT_NEAR(Volume(result), c.factor * 0.01 * 0.02 * 0.03, 1e-12);
        // Every face was made by the block and changed by the scale.
        for (std::size_t f = 0; f < result.bodies.at(0).faces.size(); ++f)
            EXPECT_EQ(result.bodies.at(0).Features(f), (std::vector<std::wstring>{L"Block", L"S"}));
    }
}

TEST(Rib, FillsTheTriangleBetweenItsLineAndTheWalls) {
    // An L section 40 mm long and 20 mm wide: a 4 mm base along x and a 4 mm wall 40 mm high.
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.004);
    // The wall starts at the base's top, z = 4 mm, and rises 36 mm. The two touch without
    // overlapping, so their volumes simply add up to 6.08e-6.
    part.Extrude(L"Wall", Sketch(SketchPlane::Front(0.004)).Rectangle(0, 0, 0.004, 0.02), 0.036);
    // On the plane y = 10 mm (u along x, v along -z): from the wall at z = 30 mm to the base at
    // x = 34 mm.
    FeatureData& rib =
        part.SketchFeature(L"Rib", L"R", Sketch(SketchPlane::Top(0.01)).Line(0.004, -0.03, 0.034, -0.004));
    // `rib` refers to the feature held by the part, so what is set here and in the loop reaches
    // the next Regenerate without adding the feature again.
    rib.values[L"Thickness"] = 0.002;
    const double l = 0.04 * 0.02 * 0.004 + 0.004 * 0.02 * 0.036;
    // Which flip faces the walls is left open: a side that reports an error is passed over, and
    // the first that builds is measured and ends the test.
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip);
        rib.values[L"FlipMaterialSide"] = flip;
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        // Only one side of the line is closed in by the walls.
        if (ErrorOf(result, L"R") != 0)
            continue;
        // The line's ends lie on the wall's face x = 4 mm and on the base's top z = 4 mm. The legs
        // are therefore 34 - 4 = 30 mm and 30 - 4 = 26 mm, and at 2 mm thick the triangle adds
        // 7.8e-7.
        EXPECT_NEAR(Volume(result), l + 0.5 * 0.03 * 0.026 * 0.002, 1e-12);
        // A rib left as a separate solid would give the same volume, so the count shows that it
        // was joined to the section.
        EXPECT_EQ(result.bodies.size(), 1u);
        return;
    }
    // Reached only when both flips reported an error; without it the test would pass having
    // measured nothing.
    ADD_FAILURE() << "the rib built on neither side";
}

TEST(Dome, CapsACircularFaceOutwardOrInward) {
    constexpr double a = 0.01, h = 0.004, cylinder = M_PI * a * a * 0.01;
    // The volume of a spherical cap of base radius a and height h, here about 6.62e-7. Half an
    // ellipsoid on the same base holds 2/3 πa²h, about 8.38e-7, so the two shapes are told apart
    // far beyond the 1e-10 allowed below.
    const double cap = M_PI * h / 6 * (3 * a * a + h * h);
    const struct {
        const char* name;
        bool reverse, elliptical;
        double volume;
    } cases[] = {
        {"spherical", false, false, cylinder + cap},
        {"elliptical", false, true, cylinder + 2.0 / 3 * M_PI * a * a * h},
        {"pressed in", true, false, cylinder - cap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part;
        part.Extrude(L"Post", Sketch(SketchPlane::Front()).Circle(0, 0, a), 0.01);
        FeatureData dome;
        dome.typeName = L"Dome";
        dome.name = L"D";
        dome.values[L"Height"] = h;
        dome.values[L"Reverse"] = c.reverse;
        dome.values[L"Elliptical"] = c.elliptical;
        // The centre of the post's top face, at the extrusion's depth; it has to move with that
        // depth.
        dome.references[L"Faces"] = {FaceAt(0, 0, 0.01)};
        part.Add(dome);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"D"), 0);
        EXPECT_NEAR(Volume(result), c.volume, 1e-10);
    }
}

} // namespace

namespace {

// A sheet bent along an open chain holds the material of its centre line: each 90° bend of centre
// radius R replaces 2R of straight sheet by the quarter arc πR/2. A stored-body feature makes the
// part the bodies it holds.
TEST(StoredBodies, ABentSheetAndTheFeatureHoldingItBuildTheSameSolid) {
    // Here r is the radius of the centre line, not of the sheet's inner face, which is what lets
    // the volume be taken as length times thickness times depth.
    const double t = 0.002, r = 0.003, depth = 0.04;
    PartBuilder shape;
    shape.ThinExtrude(L"Sheet", Sketch(SketchPlane::Front()).BentChain({{0, 0.02}, {0, 0}, {0.06, 0}}, r),
                      depth, t);
    // The bodies built from the sketch become the stored bodies of a second part. That part has no
    // sketch of the sheet, so its volume can only come from what is stored.
    const std::vector<BodyData> bodies = shape.Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The corner point lies r beyond each end of the arc, so the legs lose 2r and gain the quarter
    // arc: 0.08 - 0.006 + 0.00471 = 0.07871 m.
    const double centreLine = 0.02 + 0.06 - 2 * r + M_PI * r / 2;

    PartBuilder part;
    FeatureData& flange = part.StoredFeature(L"SMBaseFlange", L"Base-Flange1", {{L"Thickness", t}});
    PartBuilder::SubFeature(flange, L"SketchBend", L"SketchBend1", {{L"Angle", M_PI / 2}});
    flange.storedBodies = bodies;
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    ASSERT_EQ(result.bodies.size(), 1u);
    EXPECT_NEAR(Volume(result), centreLine * t * depth, 1e-12);
    // A sub-feature has its own entry in the results, under its own name, beside the feature that
    // holds it; at() throws if the entry is absent.
    EXPECT_EQ(result.features.at(L"SketchBend1").errorCode, 0);
    ASSERT_EQ(part.Feature(L"Base-Flange1").children.size(), 1u);
    EXPECT_EQ(part.Feature(L"Base-Flange1").children[0].typeName, L"SketchBend");
}

TEST(BreakCorner, CutsOrRoundsTheCornerEdgesByItsSize) {
    constexpr double kSize = 0.002, kHeight = 0.03;
    for (LONG type : {1, 2}) {
        SCOPED_TRACE(type);
        PartBuilder part;
        part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.02), kHeight);
        FeatureData corner;
        corner.typeName = L"BreakCornerFeat";
        corner.name = L"Corner";
        corner.values[L"CornerType"] = type;
        corner.values[L"CornerSize"] = kSize;
        // Points on two upright edges at opposite corners of the block. The 2 mm cuts stay clear
        // of each other, so their volumes can be subtracted separately.
        corner.references[L"Entities"] = {EdgeAt(0, 0, 0.01), EdgeAt(0.01, 0.02, 0.01)};
        part.Add(corner);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"Corner"), 0);
        // The area lost at one corner: type 1 takes a triangle with legs of kSize, 2e-6, and type
        // 2 a square less its quarter circle, about 8.6e-7.
        const double corners = type == 1 ? kSize * kSize / 2 : kSize * kSize * (1 - M_PI / 4);
        EXPECT_NEAR(Volume(result), 0.01 * 0.02 * kHeight - 2 * corners * kHeight, 1e-12);
    }
}

TEST(Draft, PartingLineAndStepDraftsTiltTheFacesAlongTheirLines) {
    constexpr double kLength = 0.1, kWidth = 0.06, kHeight = 0.04, kAngle = 0.05;
    // Both types are given the same lines and must change the volume by the same amount.
    for (LONG type : {1, 3}) {
        SCOPED_TRACE(type);
        PartBuilder part;
        part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kHeight);
        FeatureData draft;
        draft.typeName = L"Draft";
        draft.name = L"Draft";
        draft.values[L"Type"] = type;
        draft.values[L"StepType"] = LONG{3};
        draft.values[L"Angle"] = kAngle;
        draft.references[L"DirectionReference"] = {EdgeAt(0, 0, kHeight / 2)};
        // Three of the top's four edges; the side at x = 0 has no parting line and stays upright.
        draft.references[L"PartingLines"] = {EdgeAt(kLength / 2, 0, kHeight),
                                             EdgeAt(kLength, kWidth / 2, kHeight),
                                             EdgeAt(kLength / 2, kWidth, kHeight)};
        part.Add(draft);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"Draft"), 0);
        // Three side faces hinged at the top, each a wedge of its length; the corners between
        // neighbouring wedges are of the order H^3 tan^2 / 3.
        const double wedges = (2 * kLength + kWidth) * kHeight * kHeight * std::tan(kAngle) / 2;
        // The absolute difference accepts a tilt that adds material as well as one that removes
        // it. The wedges come to about 1.04e-5 and the two corners to about 1.1e-7 together, which
        // the tolerance of 3e-7 covers.
        EXPECT_NEAR(std::abs(Volume(result) - kLength * kWidth * kHeight), wedges, 3e-7);
    }
    // Parting lines that do not lie in one plane are not drafted.
    PartBuilder part;
    part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kHeight);
    FeatureData draft;
    draft.typeName = L"Draft";
    draft.name = L"Draft";
    draft.values[L"Type"] = LONG{1};
    draft.references[L"DirectionReference"] = {EdgeAt(0, 0, kHeight / 2)};
    // The first two edges share the plane y = 0, but the third runs along the bottom at y =
    // kWidth, outside it.
    draft.references[L"PartingLines"] = {EdgeAt(kLength / 2, 0, kHeight), EdgeAt(kLength, 0, kHeight / 2),
                                         EdgeAt(kLength / 2, kWidth, 0)};
    part.Add(draft);
    // Only that an error is reported matters here, not which one.
    EXPECT_NE(ErrorOf(Regenerate(part.Features(), L"Default", L""), L"Draft"), 0);
}

TEST(CurvePattern, ASecondDirectionCopiesEveryInstanceAlongItsPath) {
    constexpr double kPeg = 0.003, kPegHeight = 0.005;
    const double peg = M_PI * kPeg * kPeg * kPegHeight;
    const struct {
        bool second;
        std::vector<double> skipped;
        // The count includes the seed: 3 along the first path, 3 * 2 = 6 with the second, and 5
        // once an instance is skipped.
        int pegs;
    } cases[] = {{false, {}, 3}, {true, {}, 6}, {true, {4}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pegs);
        PartBuilder part;
        part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.04);
        part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.01, 0.01, kPeg), kPegHeight);
        FeatureData curve;
        curve.typeName = L"CurvePattern";
        curve.name = L"Along";
        curve.values[L"InstanceCount[0]"] = LONG{3};
        curve.values[L"EqualSpacing[0]"] = false;
        // With equal spacing off this is the step between neighbours. At 20 mm it exceeds the 6 mm
        // peg diameter, so the pegs stay apart and their volumes add.
        curve.values[L"Spacing[0]"] = 0.02;
        curve.references[L"Path[0]"] = {EdgeAt(0.05, 0, 0.04)};
        curve.references[L"SeedFeatures"] = {FeatureRef(L"Peg")};
        if (c.second) {
            curve.values[L"HasDirection2"] = true;
            curve.values[L"InstanceCount[1]"] = LONG{2};
            curve.values[L"EqualSpacing[1]"] = false;
            curve.values[L"Spacing[1]"] = 0.02;
            // The top edge along y, at right angles to the first path's edge along x, so the
            // second direction makes a grid instead of landing on earlier instances.
            curve.references[L"Path[1]"] = {EdgeAt(0, 0.03, 0.04)};
        }
        if (!c.skipped.empty())
            curve.values[L"SkippedInstances"] = c.skipped;
        part.Add(curve);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"Along"), 0);
        // One peg holds about 1.4e-7, over a hundred times the tolerance, so a missing or extra
        // peg shows. Which instance was skipped does not.
        EXPECT_NEAR(Volume(result), 0.1 * 0.06 * 0.04 + c.pegs * peg, 1e-9);
    }
}

} // namespace

namespace {

/// The extents of the part's bodies along x, y and z.
std::array<double, 3> Extents(const BuildResult& result) {
    // One box gathers all the bodies. Triangulation and shape tolerances are both left out, since
    // either could shift the extents by more than the 1e-7 they are compared to. Get throws on an
    // empty box, so the result needs at least one body.
    Bnd_Box box;
    for (const BuiltBody& body : result.bodies)
        BRepBndLib::AddOptimal(body.shape->Shape(), box, Standard_False, Standard_False);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return {x1 - x0, y1 - y0, z1 - z0};
}

} // namespace

TEST(SheetMetal, BendsFoldOrLieFlatByTheirSubFeaturesAndKeepTheVolume) {
    // A channel with a return lip, 2 mm thick, inner radius 2 mm: flat it runs down from y = 0.03
    // for the straight parts and three quarter bends of neutral radius 3 mm.
    const double t = 0.002, flat = 0.027 + 0.094 + 0.024 + 0.012 + 3 * (M_PI / 2) * 0.003;
    struct Case {
        const char* what;
        bool processBends;
        bool patternSuppressed;
        // One flag per bend, and its effect depends on the holder. Under the flat pattern a
        // suppressed bend stays folded while the others lie flat; under the processed bends a
        // suppressed one stays flat and the others fold.
        std::vector<bool> bendSuppressed;
        // Folded, the centre line spans 0.1 by 0.03 and half a thickness is added on each side.
        // With the first bend alone folded, the first leg still stands up to y = 0.03, while the
        // rest runs out along x to about 0.1424 from the corner.
        std::array<double, 2> extents; // x, y
    } cases[] = {
        {"flat pattern suppressed: folded", false, true, {false, false, false}, {0.1 + t, 0.03 + t}},
        {"flat pattern on: every bend flat", false, false, {false, false, false}, {t, flat}},
        {"flat pattern on, the first bend suppressed: it alone folds",
         false,
         false,
         {true, false, false},
         {t / 2 + 0.003 + 0.094 + 0.024 + 0.012 + 2 * (M_PI / 2) * 0.003, 0.03 + t / 2}},
        {"flattened, nothing processed again", true, false, {true, true, true}, {t, flat}},
        {"flattened bends all processed: folded", true, false, {false, false, false}, {0.1 + t, 0.03 + t}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartBuilder part;
        SheetMetalBody body;
        // These are corners of the centre line. A bend takes 3 mm off each leg it touches, so the
        // 30, 100, 30 and 15 mm legs keep 27, 94, 24 and 12 mm, the straight parts summed in
        // `flat`.
        body.corners = {{0, 0.03}, {0, 0}, {0.1, 0}, {0.1, 0.03}, {0.085, 0.03}};
        body.processBends = c.processBends;
        const SheetMetalNames names = part.SheetMetal(body);
        FeatureData& holder = part.Feature(c.processBends ? names.flattenBends : names.flatPattern);
        // The holder's suppression is lifted except in the first case, which leaves it as
        // SheetMetal set it.
        if (!c.patternSuppressed)
            holder.suppressedIn.clear();
        // Each child needs its flag in bendSuppressed, in the same order. The configuration named
        // must be the one passed to Regenerate, or the suppression would not apply to this build.
        for (std::size_t i = 0; i < holder.children.size(); ++i)
            holder.children[i].suppressedIn =
                c.bendSuppressed[i] ? std::vector<std::wstring>{L"Default"} : std::vector<std::wstring>{};
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        ASSERT_EQ(result.bodies.size(), 1u);
        // The neutral radius is also the mean radius, so a bend keeps its volume: the quarter ring
        // between 2 and 4 mm has an area of 3π mm², as does a flat strip 3π/2 mm long and 2 mm
        // thick.
        EXPECT_NEAR(Volume(result), flat * t * body.depth, 1e-12);
        const auto extents = Extents(result);
        EXPECT_NEAR(extents[0], c.extents[0], 1e-7);
        EXPECT_NEAR(extents[1], c.extents[1], 1e-7);
        EXPECT_NEAR(extents[2], body.depth, 1e-7);
        // The count is the same folded or flat, so a bend must still own its faces after it has
        // been laid out.
        for (const std::wstring& bend : names.bends)
            EXPECT_EQ(OwnedFaces(result, bend), 2) << kv::ToUtf8(bend);
    }
}
