// Simple and wizard holes against their closed-form volumes.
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

constexpr double kPlateVolume = 0.1 * 0.05 * 0.01;
constexpr double kR = 0.005; // hole radius

double Cylinder(double r, double h) {
    return M_PI * r * r * h;
}
// A cone cut off between two radii. A zero radius gives the full cone, as for the drill tip: 5 mm
// radius and 5 mm high, 130.9 mm³.
double Frustum(double r1, double r2, double h) {
    return M_PI * h / 3 * (r1 * r1 + r1 * r2 + r2 * r2);
}

/// A 100 × 50 × 10 mm plate on the front plane; holes go in from its top face (z = 10 mm).
PartBuilder Plate() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.01);
    return part;
}

// Places one hole at each point of a single sketch on the plate's top face. The returned feature
// belongs to `part`; callers add the hole's type and dimensions to it, and its name H is what the
// tests look up.
FeatureData& WizardHole(PartBuilder& part, std::vector<std::array<double, 2>> at) {
    Sketch placement(SketchPlane::Front(0.01));
    for (const auto& p : at)
        placement.Point(p[0], p[1]);
    FeatureData& hole = part.SketchFeature(L"HoleWzd", L"H", placement);
    // Blind unless the case overwrites it.
    hole.values[L"EndCondition"] = LONG{0};
    return hole;
}

TEST(Holes, EachKindRemovesItsClosedFormVolume) {
    const struct {
        const char* name;
        std::function<void(PartBuilder&)> make;
        // What the hole takes out of the plate; the check subtracts it from kPlateVolume.
        double removed;
    } cases[] = {
        {"simple blind",
         [](PartBuilder& p) { p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.004); },
         Cylinder(kR, 0.004)},
        {"simple through",
         [](PartBuilder& p) {
             // The 4 mm depth given to Hole no longer counts: the hole runs through the full 10
             // mm.
             p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.004).values[L"EndCondition"] =
                 LONG{1};
         },
         Cylinder(kR, 0.01)},
        {"simple with draft",
         [](PartBuilder& p) {
             auto& h = p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.004);
             h.values[L"DraftOn"] = true;
             // The radius goes from 5 mm at the top to 4 mm at the bottom: 255.5 mm³, against
             // 314.2 for straight walls.
             h.values[L"DraftAngle"] = std::atan(0.25); // 1 mm narrower over 4 mm
         },
         Frustum(kR, kR - 0.001, 0.004)},
        // End conditions 2 to 6 reach as an extrusion's direction does.
        {"simple up to next",
         [](PartBuilder& p) {
             p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.004).values[L"EndCondition"] =
                 LONG{2};
         },
         Cylinder(kR, 0.01)},
        {"simple up to vertex",
         [](PartBuilder& p) {
             auto& h = p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.004);
             h.values[L"EndCondition"] = LONG{3};
             // A bottom corner of the plate, away from the hole: its height sets the depth, 10 mm.
             h.references[L"EndReference"] = {VertexAt(0.1, 0.05, 0.0)};
         },
         Cylinder(kR, 0.01)},
        {"simple offset from surface",
         [](PartBuilder& p) {
             // The last argument is here the distance kept from the bottom face: 10 - 3 = 7 mm
             // deep.
             auto& h = p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.003);
             h.values[L"EndCondition"] = LONG{5};
             h.references[L"EndReference"] = {FaceAt(0.01, 0.01, 0.0)};
         },
         Cylinder(kR, 0.007)},
        {"simple mid plane",
         [](PartBuilder& p) {
             // The 4 mm are centred on the top face, so half of them lie above the plate and
             // remove nothing.
             p.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.01, 0.004).values[L"EndCondition"] =
                 LONG{6};
         },
         Cylinder(kR, 0.002)},
        {"wizard up to surface",
         [](PartBuilder& p) {
             auto& h = WizardHole(p, {{0.05, 0.025}});
             h.values[L"HoleType"] = LONG{5};
             h.values[L"EndCondition"] = LONG{4};
             h.values[L"Dimension.Diameter"] = 0.01;
             // A point on the bottom face clear of the hole, whose axis is at (50, 25) mm.
             h.references[L"EndReference"] = {FaceAt(0.01, 0.01, 0.0)};
         },
         Cylinder(kR, 0.01)},
        {"wizard drilled",
         [](PartBuilder& p) {
             auto& h = WizardHole(p, {{0.05, 0.025}});
             h.values[L"HoleType"] = LONG{5};
             h.values[L"Dimension.Diameter"] = 0.01;
             h.values[L"Dimension.Depth"] = 0.004;
             // The depth is measured to the end of the straight wall, and the tip comes on top of
             // it: 4 + 5 = 9 mm, still inside the 10 mm plate.
             h.values[L"Dimension.Drill Angle"] = M_PI / 2; // tip as deep as the radius
         },
         Cylinder(kR, 0.004) + Frustum(kR, 0, kR)},
        {"wizard counterbore, two places",
         [](PartBuilder& p) {
             // The places are 60 mm apart and the bores 8 mm in radius, so the holes do not
             // overlap and the volume simply doubles. The hole's top 3 mm lie within the bore and
             // are subtracted once: 785.4 + 603.2 - 235.6 = 1153 mm³ each.
             auto& h = WizardHole(p, {{0.02, 0.025}, {0.08, 0.025}});
             h.values[L"HoleType"] = LONG{14};
             h.values[L"EndCondition"] = LONG{1};
             h.values[L"Dimension.Thru Hole Dia."] = 0.01;
             h.values[L"Dimension.C'Bore Dia."] = 0.016;
             h.values[L"Dimension.C'Bore Depth"] = 0.003;
         },
         2 * (Cylinder(kR, 0.01) + Cylinder(0.008, 0.003) - Cylinder(kR, 0.003))},
        {"wizard countersink",
         [](PartBuilder& p) {
             auto& h = WizardHole(p, {{0.05, 0.025}});
             h.values[L"HoleType"] = LONG{3};
             h.values[L"EndCondition"] = LONG{1};
             h.values[L"Dimension.Diameter"] = 0.01;
             h.values[L"Dimension.C-Sink Diameter"] = 0.016;
             // The cone narrows from 8 to 5 mm radius at 45°, hence the 3 mm. It takes the place
             // of the hole's top 3 mm, which the expected volume subtracts.
             h.values[L"Dimension.C-Sink Angle"] = M_PI / 2; // 3 mm deep
         },
         Cylinder(kR, 0.01) + Frustum(0.008, kR, 0.003) - Cylinder(kR, 0.003)},
        {"wizard tapped as its drill",
         [](PartBuilder& p) {
             auto& h = WizardHole(p, {{0.05, 0.025}});
             h.values[L"HoleType"] = LONG{33};
             h.values[L"EndCondition"] = LONG{1};
             h.values[L"Dimension.Thru Tap Drill Dia."] = 0.01;
             // Must not change the solid: cut at the 12 mm thread diameter the hole would remove
             // 1131 mm³, not 785.4.
             h.values[L"Dimension.Thread Dia."] = 0.012;
         },
         Cylinder(kR, 0.01)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plate for each case, as the case adds its hole to the part.
        PartBuilder part = Plate();
        c.make(part);
        const BuildResult result = Regenerate(part.Features(), L"Default", L"");
        EXPECT_EQ(ErrorOf(result, L"H"), 0);
        EXPECT_NEAR(Volume(result), kPlateVolume - c.removed, 1e-12);
    }
}

TEST(Holes, RefuseSizesThatMakeNoHole) {
    PartBuilder part = Plate();
    // The diameter is zero while the depth is valid, so the error comes from the diameter.
    part.Hole(L"H", SketchPlane::Front(0.01), 0.05, 0.025, 0.0, 0.004);
    const BuildResult result = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(ErrorOf(result, L"H"), error::kBadValue);
    // The refused hole leaves the plate as it was, rather than removing the body.
    EXPECT_NEAR(Volume(result), kPlateVolume, 1e-12);
}

} // namespace
