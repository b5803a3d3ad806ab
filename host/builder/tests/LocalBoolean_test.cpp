// Booleans and fillets worked out on the faces near what they change against the whole operation:
// bosses, pockets, holes and cuts on a plate of many filleted bosses and on a lofted (spline) face;
// fillets of the bosses' and the plate's edges.
#include "host/builder/LocalBoolean.h"
#include "host/builder/LocalRegion.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/applied/LocalFillet.h"
#include "host/builder/tests/BuilderTestUtil.h"
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using namespace kv::host::builder::test;

constexpr double kPitch = 0.01, kBoss = 0.004, kPlate = 0.01, kBossHeight = 0.004;

/// A 40 × 40 × 10 mm plate with a 3 × 3 grid of 4 mm bosses 4 mm high, centred 10 mm apart from
/// (10, 10) mm; each boss's vertical edge at its lower left corner filleted 0.5 mm.
PartBuilder Grid() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 4 * kPitch, 4 * kPitch), kPlate);
    for (int i = 0; i < 9; ++i) {
        const double x0 = kPitch * (i % 3 + 1) - kBoss / 2, y0 = kPitch * (i / 3 + 1) - kBoss / 2;
        const std::wstring n = std::to_wstring(i + 1);
        part.Extrude(L"Boss " + n,
                     Sketch(SketchPlane::Front(kPlate)).Rectangle(x0, y0, x0 + kBoss, y0 + kBoss),
                     kBossHeight);
        part.Fillet(L"Fillet " + n, {EdgeAt(x0, y0, kPlate + kBossHeight / 2)}, 0.0005);
    }
    return part;
}

/// The grid with a loft fused on its top at (25, 25) mm: a circle of 3 mm radius up to an ellipse
/// of 2 × 1.5 mm 8 mm higher, its side one spline face.
PartBuilder GridWithLoft() {
    PartBuilder part = Grid();
    const std::wstring bottom =
        part.AddSketch(Sketch(SketchPlane::Front(kPlate)).Circle(0.025, 0.025, 0.003)).name;
    const std::wstring top =
        part.AddSketch(Sketch(SketchPlane::Front(kPlate + 0.008)).Ellipse(0.025, 0.025, 0.002, 0.0015)).name;
    FeatureData loft;
    loft.typeName = L"Blend";
    loft.name = L"Loft";
    loft.references[L"Profiles"] = {FeatureRef(bottom), FeatureRef(top)};
    part.Add(loft);
    return part;
}

double Area(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

/// Per face of every body: its owner, its features and its area.
using FaceEntry = std::tuple<std::wstring, std::vector<std::wstring>, double>;
std::vector<FaceEntry> Faces(const BuildResult& result) {
    std::vector<FaceEntry> faces;
    for (const BuiltBody& body : result.bodies) {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(body.shape->Shape(), TopAbs_FACE, map);
        for (int f = 1; f <= map.Extent(); ++f)
            faces.emplace_back(body.Owner(f - 1), body.Features(f - 1), Area(map(f)));
    }
    return faces;
}

/// The same part, up to the order of faces: bodies, volume and area, and face by face (in order of
/// owner, features and area) the same records and areas; every body a valid solid.
void ExpectAlike(const BuildResult& local, const BuildResult& whole) {
    ASSERT_EQ(local.bodies.size(), whole.bodies.size());
    const double volume = Volume(whole), area = [&] {
        double sum = 0;
        for (const BuiltBody& body : whole.bodies)
            sum += Area(body.shape->Shape());
        return sum;
    }();
    EXPECT_NEAR(Volume(local), volume, 1e-9 * volume);
    double localArea = 0;
    for (const BuiltBody& body : local.bodies) {
        localArea += Area(body.shape->Shape());
        EXPECT_TRUE(BRepCheck_Analyzer(body.shape->Shape()).IsValid()) << kv::ToUtf8(body.name);
    }
    EXPECT_NEAR(localArea, area, 1e-9 * area);
    std::vector<FaceEntry> a = Faces(local), b = Faces(whole);
    ASSERT_EQ(a.size(), b.size());
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::get<0>(a[i]), std::get<0>(b[i]));
        EXPECT_EQ(std::get<1>(a[i]), std::get<1>(b[i]));
        EXPECT_NEAR(std::get<2>(a[i]), std::get<2>(b[i]), 1e-9 * area);
    }
    for (std::size_t i = 0; i < whole.bodies.size(); ++i)
        EXPECT_EQ(local.bodies[i].name, whole.bodies[i].name);
    for (const auto& [name, outcome] : whole.features) {
        ASSERT_TRUE(local.features.count(name)) << kv::ToUtf8(name);
        EXPECT_EQ(local.features.at(name).errorCode, outcome.errorCode) << kv::ToUtf8(name);
        EXPECT_EQ(local.features.at(name).bodies, outcome.bodies) << kv::ToUtf8(name);
    }
}

/// The tree built with the whole operations, and with its last feature built from the same state with
/// the local one where it applies; whether it did.
struct BothWays {
    BuildResult whole, local;
    bool tookLocal = false;
};
BothWays LastBothWays(const std::vector<FeatureData>& features, void (*enable)(bool),
                      std::size_t (*taken)()) {
    BothWays both;
    enable(false);
    both.whole = Regenerate(features, L"Default", L"");
    RegenerationCache cache;
    Regenerate(std::vector<FeatureData>(features.begin(), features.end() - 1), L"Default", L"", &cache);
    enable(true);
    const std::size_t before = taken();
    both.local = Regenerate(features, L"Default", L"", &cache);
    EXPECT_EQ(cache.LastCounts().built, 1u);
    both.tookLocal = taken() > before;
    return both;
}

/// A case of a table: a part, its last feature "Op" and whether the local operation takes it
/// (either when absent).
struct Case {
    const char* name;
    std::function<PartBuilder()> base;
    std::function<void(PartBuilder&)> add;
    std::optional<bool> local;
};

/// Builds each case's part both ways (`enable` turns the local operation on and off, `taken` counts
/// what it took) and compares the results; a declined case gives today's result exactly.
void ExpectCasesAlike(const std::vector<Case>& cases, void (*enable)(bool), std::size_t (*taken)()) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartBuilder part = c.base();
        c.add(part);
        const BothWays both = LastBothWays(part.Features(), enable, taken);
        ASSERT_EQ(ErrorOf(both.whole, L"Op"), 0);
        if (c.local) {
            EXPECT_EQ(both.tookLocal, *c.local);
        }
        ExpectAlike(both.local, both.whole);
        if (!both.tookLocal) {
            // Declined: today's result exactly, faces in the same order.
            std::vector<FaceEntry> a = Faces(both.local), b = Faces(both.whole);
            EXPECT_EQ(a, b);
        }
    }
    enable(true);
}

TEST(LocalBoolean, FusesAndCutsAsTheWholeBooleanDoes) {
    const double top = kPlate, x = 0.015, y = 0.015; // between four bosses
    const std::vector<Case> cases = {
        {"boss on the plate", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op",
                       Sketch(SketchPlane::Front(top)).Rectangle(x - 0.002, y - 0.002, x + 0.002, y + 0.002),
                       0.003);
         },
         true},
        {"round boss on the plate", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(top)).Circle(x, y, 0.002), 0.003);
         },
         true},
        {"boss over a boss's fillet, taller", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(top)).Rectangle(0.006, 0.006, 0.0095, 0.0095), 0.006);
         },
         true},
        {"boss over a boss's fillet, level with its top", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(top)).Rectangle(0.006, 0.006, 0.0095, 0.0095),
                       kBossHeight);
         },
         true},
        {"boss from inside the plate up through a boss", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(0.007)).Rectangle(0.019, 0.019, 0.021, 0.021), 0.01);
         },
         true},
        {"boss past the plate's side", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(0.004)).Rectangle(-0.002, 0.014, 0.002, 0.016),
                       0.003);
         },
         true},
        {"pocket in the plate", Grid,
         [&](PartBuilder& p) {
             p.Cut(L"Op",
                   Sketch(SketchPlane::Front(0.007)).Rectangle(x - 0.002, y - 0.002, x + 0.002, y + 0.002),
                   0.005);
         },
         true},
        {"pocket level with the plate's top", Grid,
         [&](PartBuilder& p) {
             p.Cut(L"Op",
                   Sketch(SketchPlane::Front(0.007)).Rectangle(x - 0.002, y - 0.002, x + 0.002, y + 0.002),
                   0.003);
         },
         true},
        {"groove across the plate's top, between rows of bosses", Grid,
         [&](PartBuilder& p) {
             p.Cut(L"Op", Sketch(SketchPlane::Front(0.009)).Rectangle(-0.001, 0.0145, 0.041, 0.0155), 0.002);
         },
         true},
        {"pocket through a boss's fillet", Grid,
         [&](PartBuilder& p) {
             p.Cut(L"Op", Sketch(SketchPlane::Front(0.012)).Rectangle(0.0065, 0.0065, 0.009, 0.009), 0.005);
         },
         true},
        {"hole", Grid, [&](PartBuilder& p) { p.Hole(L"Op", SketchPlane::Front(top), x, y, 0.003, 0.004); },
         true},
        {"hole through a boss", Grid,
         [&](PartBuilder& p) {
             p.Hole(L"Op", SketchPlane::Front(top + kBossHeight), 0.02, 0.02, 0.002, 0.006);
         },
         true},
        {"cut through all", Grid,
         [&](PartBuilder& p) { p.CutThroughAll(L"Op", Sketch(SketchPlane::Front()).Circle(x, y, 0.002)); },
         true},
        {"peg into the loft's spline side", GridWithLoft,
         [&](PartBuilder& p) {
             // The right plane at x = 18 mm: u runs along -z, v along +y.
             p.Extrude(L"Op", Sketch(SketchPlane::Right(0.018)).Circle(-0.013, 0.025, 0.001), 0.006);
         },
         true},
        {"hole into the loft's spline side", GridWithLoft,
         [&](PartBuilder& p) {
             p.Cut(L"Op", Sketch(SketchPlane::Right(0.018)).Circle(-0.013, 0.025, 0.001), 0.006);
         },
         true},
        {"pocket whose wall lies on a boss's side", Grid,
         [&](PartBuilder& p) {
             p.Cut(L"Op", Sketch(SketchPlane::Front(0.007)).Rectangle(0.004, 0.009, 0.008, 0.011), 0.005);
         },
         true},
        {"hole whose wall touches a boss's side", Grid,
         [&](PartBuilder& p) { p.Hole(L"Op", SketchPlane::Front(top), 0.0065, 0.01, 0.003, 0.004); }, true},
        {"round boss touching a boss's side", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(top)).Circle(0.0065, 0.01, 0.0015), 0.003);
         },
         std::nullopt},
        {"boss on a boss's top", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op",
                       Sketch(SketchPlane::Front(top + kBossHeight)).Rectangle(0.019, 0.019, 0.021, 0.021),
                       0.002);
         },
         true},
        {"boss covering a boss's top", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op",
                       Sketch(SketchPlane::Front(top + kBossHeight)).Rectangle(0.017, 0.017, 0.023, 0.023),
                       0.002);
         },
         std::nullopt},
        // Declined: the result is the whole Boolean's.
        {"slot cutting the plate in two", Grid,
         [&](PartBuilder& p) {
             p.CutThroughAll(L"Op", Sketch(SketchPlane::Front()).Rectangle(0.0145, -0.001, 0.0155, 0.041));
         },
         false},
        {"boss against a boss's side, corner on corner", Grid,
         [&](PartBuilder& p) {
             p.Extrude(L"Op", Sketch(SketchPlane::Front(top)).Rectangle(0.012, 0.018, 0.015, 0.022),
                       kBossHeight);
         },
         false},
    };
    ExpectCasesAlike(cases, EnableLocalBooleans, LocalBooleansTaken);
}

TEST(LocalBoolean, ABodyOfManyLocalBooleansMatchesTheWholeBooleansOne) {
    // Every boss of the grid and a row of holes and pockets, each built locally on the result of the
    // one before; then a fillet radius changed, which builds every feature after it again.
    PartBuilder part = GridWithLoft();
    for (int i = 0; i < 3; ++i) {
        const double x = 0.015 + 0.01 * i;
        part.Hole(L"Hole " + std::to_wstring(i + 1), SketchPlane::Front(kPlate), x, 0.035, 0.002, 0.005);
        part.Cut(L"Pocket " + std::to_wstring(i + 1),
                 Sketch(SketchPlane::Front(0.008)).Rectangle(x - 0.001, 0.004, x + 0.001, 0.006), 0.004);
    }
    EnableLocalBooleans(false);
    const BuildResult whole = Regenerate(part.Features(), L"Default", L"");
    EnableLocalBooleans(true);
    const std::size_t before = LocalBooleansTaken();
    const BuildResult local = Regenerate(part.Features(), L"Default", L"");
    EXPECT_GE(LocalBooleansTaken() - before, 14u);
    ExpectAlike(local, whole);

    part.Feature(L"Fillet 2").values[L"DefaultRadius"] = 0.0008;
    EnableLocalBooleans(false);
    const BuildResult wholeAgain = Regenerate(part.Features(), L"Default", L"");
    EnableLocalBooleans(true);
    RegenerationCache cache;
    Regenerate(part.Features(), L"Default", L"", &cache);
    part.Feature(L"Fillet 2").values[L"DefaultRadius"] = 0.0005;
    Regenerate(part.Features(), L"Default", L"", &cache);
    part.Feature(L"Fillet 2").values[L"DefaultRadius"] = 0.0008;
    ExpectAlike(Regenerate(part.Features(), L"Default", L"", &cache), wholeAgain);
}

TEST(LocalBoolean, ABooleanBuiltAgainOnTheSameFacesTakesItsSplitAsKept) {
    // When a fillet's radius changes, the features after it are built again (not carried past the
    // change). The last boss finds the plate's top reduced to the same wires and a tool made anew
    // to the same bits: it takes its split as kept, and its fillet then the kernel's step. A taller
    // boss is another tool. Each result is a fresh build's.
    EnableCarriedChanges(false);
    PartBuilder part = Grid();
    RegenerationCache cache;
    Regenerate(part.Features(), L"Default", L"", &cache);
    const struct {
        const char* name;
        std::function<void()> change;
        std::size_t splits, fillets;
    } changes[] = {
        {"a larger fillet", [&] { part.Feature(L"Fillet 2").values[L"DefaultRadius"] = 0.0008; }, 1, 1},
        {"a smaller fillet", [&] { part.Feature(L"Fillet 2").values[L"DefaultRadius"] = 0.0003; }, 1, 1},
        {"a taller last boss", [&] { part.Feature(L"Boss 9").values[L"Depth[0]"] = 0.005; }, 0, 0},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::size_t splits = KeptSplitsTaken(), fillets = KeptFilletStepsTaken();
        const BuildResult again = Regenerate(part.Features(), L"Default", L"", &cache);
        EXPECT_EQ(KeptSplitsTaken() - splits, c.splits);
        EXPECT_EQ(KeptFilletStepsTaken() - fillets, c.fillets);
        EnableLocalBooleans(false);
        EnableLocalFillets(false);
        const BuildResult fresh = Regenerate(part.Features(), L"Default", L"");
        EnableLocalBooleans(true);
        EnableLocalFillets(true);
        ExpectAlike(again, fresh);
    }
    EnableCarriedChanges(true);
}

TEST(LocalFillet, RoundsAsTheWholeFilletDoes) {
    // Boss 5 stands at 18..22 mm in x and y, 10..14 mm high; its lower left vertical edge is
    // rounded already.
    const auto plate = [] {
        PartBuilder part;
        part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 4 * kPitch, 4 * kPitch), kPlate);
        return part;
    };
    const std::vector<Case> cases = {
        {"a boss's vertical edge", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.022, 0.018, 0.012)}, 0.0005); }, true},
        {"two vertical edges of a boss", Grid,
         [](PartBuilder& p) {
             p.Fillet(L"Op", {EdgeAt(0.022, 0.018, 0.012), EdgeAt(0.022, 0.022, 0.012)}, 0.0007);
         },
         true},
        {"a boss's top edge", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.022, 0.02, 0.014)}, 0.001); }, true},
        {"the edge where a boss meets the plate", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.022, 0.02, kPlate)}, 0.001); }, true},
        {"a variable radius on a boss's vertical edge", Grid,
         [](PartBuilder& p) {
             FeatureData& fillet = p.Fillet(L"Op", {EdgeAt(0.022, 0.018, 0.012)}, 0.0005);
             fillet.typeName = L"VarFillet";
             fillet.values[L"StartRadius[0]"] = 0.0003;
             fillet.values[L"EndRadius[0]"] = 0.0008;
         },
         true},
        {"the plate's top edge", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.02, 0, kPlate)}, 0.002); }, true},
        // Declined: the result is the whole fillet's.
        {"a top edge running on into the boss's fillet", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.02, 0.018, 0.014)}, 0.0003); }, false},
        {"a boss's foot running on into the boss's fillet", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.02, 0.018, kPlate)}, 0.0003); }, false},
        {"a radius reaching the next boss", Grid,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.022, 0.02, kPlate)}, 0.003); }, false},
        {"an edge of the plate alone", plate,
         [](PartBuilder& p) { p.Fillet(L"Op", {EdgeAt(0.02, 0, kPlate)}, 0.002); }, false},
    };
    ExpectCasesAlike(cases, EnableLocalFillets, LocalFilletsTaken);
}

TEST(LocalFillet, ALaterFilletBuiltAgainTakesItsKernelStepAsKept) {
    // Two fillets in a row on bosses apart, not carried past a change: when the first one's radius
    // changes, the second one is built again on the same faces (the plate's top reduced to the same wires)
    // and takes the kernel's step from where it was kept; the result is a fresh build's. Back at its first
    // radius, the first one takes its own step as kept too.
    PartBuilder part = Grid();
    part.Fillet(L"Near corner", {EdgeAt(0.032, 0.028, 0.012)}, 0.0005);
    part.Fillet(L"Far corner", {EdgeAt(0.022, 0.018, 0.012)}, 0.0005);
    EnableCarriedChanges(false);
    RegenerationCache cache;
    Regenerate(part.Features(), L"Default", L"", &cache);
    for (const auto& [radius, kept] : {std::pair{0.0008, 1u}, {0.0005, 2u}, {0.0003, 1u}}) {
        SCOPED_TRACE(radius);
        part.Feature(L"Near corner").values[L"DefaultRadius"] = radius;
        const std::size_t before = KeptFilletStepsTaken();
        const BuildResult again = Regenerate(part.Features(), L"Default", L"", &cache);
        EXPECT_EQ(cache.LastCounts().built, 2u);
        EXPECT_EQ(KeptFilletStepsTaken() - before, kept);
        EnableLocalFillets(false);
        const BuildResult fresh = Regenerate(part.Features(), L"Default", L"");
        EnableLocalFillets(true);
        ExpectAlike(again, fresh);
    }
    EnableCarriedChanges(true);
}

TEST(LocalFillet, AFaceChangedAtItsEdgesVerticesTakesNoKeptStep) {
    // A hole in boss 5's top, before the fillet of one of its vertical edges: a new diameter gives
    // the top a new inner wire and leaves the rounded edge as it was. The fillet is built again on
    // the new top, not from the step kept with the old one.
    PartBuilder part = Grid();
    part.Hole(L"Top hole", SketchPlane::Front(0.014), 0.02, 0.02, 0.001, 0.002);
    part.Fillet(L"Far corner", {EdgeAt(0.022, 0.018, 0.012)}, 0.0005);
    RegenerationCache cache;
    Regenerate(part.Features(), L"Default", L"", &cache);
    part.Feature(L"Top hole").values[L"Diameter"] = 0.0015;
    const std::size_t before = KeptFilletStepsTaken();
    const BuildResult again = Regenerate(part.Features(), L"Default", L"", &cache);
    EXPECT_EQ(KeptFilletStepsTaken() - before, 0u);
    EnableLocalFillets(false);
    const BuildResult fresh = Regenerate(part.Features(), L"Default", L"");
    EnableLocalFillets(true);
    ExpectAlike(again, fresh);
}

TEST(CarriedChange, AChangeIsCarriedPastTheFeaturesItDoesNotReach) {
    // One change after another on the grid, each regenerated from the cache: the features after it
    // that it does not reach are carried past it, not built (changes carried over changes carried
    // before), those it reaches are built. Each time the bodies, faces in order, owners and features
    // are a fresh build's, also after a boss merged into the next by the whole Boolean.
    PartBuilder part = Grid();
    RegenerationCache cache;
    Regenerate(part.Features(), L"Default", L"", &cache);
    auto radius = [&](const wchar_t* fillet, double r) {
        return [&part, fillet, r] { part.Feature(fillet).values[L"DefaultRadius"] = r; };
    };
    auto suppress = [&](const wchar_t* feature, bool suppressed) {
        return [&part, feature, suppressed] {
            part.Feature(feature).suppressedIn =
                suppressed ? std::vector<std::wstring>{L"Default"} : std::vector<std::wstring>{};
        };
    };
    const struct {
        const char* what;
        std::function<void()> change;
        std::optional<std::size_t> built;
    } steps[] = {
        {"a smaller fillet", radius(L"Fillet 2", 0.0003), 1},
        {"the next fillet smaller too", radius(L"Fillet 3", 0.0003), 1},
        {"the first back as it was", radius(L"Fillet 2", 0.0005), 1},
        {"a fillet suppressed", suppress(L"Fillet 4", true), 0},
        {"and back", suppress(L"Fillet 4", false), 1},
        {"a taller boss, its fillet on it", [&] { part.Feature(L"Boss 5").values[L"Depth[0]"] = 0.005; }, 2},
        {"a boss grown into the next",
         [&] {
             part.Feature(L"Boss 2").children[0].sketch =
                 Sketch(SketchPlane::Front(kPlate)).Rectangle(0.018, 0.008, 0.029, 0.012).Data();
         },
         {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const BuildResult again = Regenerate(part.Features(), L"Default", L"", &cache);
        // Every feature up to the last is started after, taken again, built or carried.
        const RegenerationCache::Counts counts = cache.LastCounts();
        if (step.built) {
            EXPECT_EQ(counts.built, *step.built);
            EXPECT_GT(counts.carried, 0u);
        }
        const std::vector<FeatureData> features = part.Features();
        EXPECT_EQ(counts.kept + counts.replayed + counts.built + counts.carried,
                  static_cast<std::size_t>(
                      std::count_if(features.begin(), features.end(),
                                    [](const FeatureData& f) { return f.suppressedIn.empty(); })));
        const BuildResult fresh = Regenerate(part.Features(), L"Default", L"");
        ExpectAlike(again, fresh);
        EXPECT_EQ(Faces(again), Faces(fresh));
    }
}

TEST(CarriedChange, AFeatureThatReadsThePartOtherwiseIsBuilt) {
    // A pattern copies what its seed built: it reads more of the part than its own faces, so a
    // change before it is not carried past it; the features after it are built on what it made.
    PartBuilder part = Grid();
    part.LinearPattern(L"Row", {L"Boss 9", L"Fillet 9"}, EdgeAt(0.02, 0, kPlate), 2, 0.005);
    part.Fillet(L"Last", {EdgeAt(0.022, 0.028, kPlate + kBossHeight / 2)}, 0.0004);
    RegenerationCache cache;
    Regenerate(part.Features(), L"Default", L"", &cache);
    part.Feature(L"Fillet 2").values[L"DefaultRadius"] = 0.0003;
    const BuildResult again = Regenerate(part.Features(), L"Default", L"", &cache);
    EXPECT_EQ(cache.LastCounts().carried, 14u);
    EXPECT_EQ(cache.LastCounts().built, 3u);
    ExpectAlike(again, Regenerate(part.Features(), L"Default", L""));
}

TEST(RegenerationCache, ATreeNamedUnchangedBuildsWhatATreeComparedAgainBuilds) {
    // Two caches follow the same tree, as a part's regenerations give it: one is told the edit of
    // the tree each time (the same edit being the same features untouched), the other compares
    // them again. The bar moves feature by feature, back, and forward again, between edits of a
    // fillet and bosses before and after the bar: each regeneration builds, takes again and
    // carries what the other does, and the same bodies.
    PartBuilder part = Grid();
    std::vector<FeatureData> tree = part.Features();
    RegenerationCache named, compared;
    std::uint64_t edit = 1;
    auto regenerate = [&](const std::wstring& bar, const std::string& what) {
        SCOPED_TRACE(what);
        named.SetTreeEdit(edit);
        const BuildResult got = Regenerate(tree, L"Default", bar, &named);
        const BuildResult want = Regenerate(tree, L"Default", bar, &compared);
        const RegenerationCache::Counts a = named.LastCounts(), b = compared.LastCounts();
        EXPECT_EQ(a.kept, b.kept);
        EXPECT_EQ(a.replayed, b.replayed);
        EXPECT_EQ(a.built, b.built);
        EXPECT_EQ(a.carried, b.carried);
        EXPECT_EQ(Faces(got), Faces(want));
    };
    auto at = [&](const wchar_t* name) -> FeatureData& {
        return *std::find_if(tree.begin(), tree.end(), [&](const FeatureData& f) { return f.name == name; });
    };
    auto value = [&](const wchar_t* feature, const wchar_t* key, double v) {
        return [&, feature, key, v] {
            ++edit;
            at(feature).values[key] = v;
        };
    };
    regenerate(L"", "built whole");
    regenerate(L"Boss 4", "rolled back");
    for (std::size_t k = std::size_t(&at(L"Boss 4") - tree.data()) + 1; k < tree.size(); ++k)
        regenerate(tree[k].name, "rolled forward to " + kv::ToUtf8(tree[k].name));
    const struct {
        std::function<void()> edit; ///< none: the bar alone moves
        const wchar_t* bar;
        const char* what;
    } steps[] = {
        {value(L"Fillet 2", L"DefaultRadius", 0.0003), L"Fillet 6", "a fillet edited, the bar where it was"},
        {{}, L"Boss 2", "rolled back before the change"},
        {{}, L"", "rolled forward past it"},
        {value(L"Boss 5", L"Depth[0]", 0.005), L"Fillet 5", "a boss edited, the bar after it"},
        {{}, L"", "rolled forward"},
        {{}, L"", "again"},
        {{}, L"Fillet 3", "rolled back, the states after the bar kept"},
        {value(L"Boss 8", L"Depth[0]", 0.006), L"Fillet 3", "a boss after the bar edited"},
        {{}, L"", "rolled forward past that one"},
    };
    for (const auto& step : steps) {
        if (step.edit)
            step.edit();
        regenerate(step.bar, step.what);
    }
}

} // namespace

TEST(LocalRegion, KeptBoundsFollowToleranceRaisedInPlace) {
    // A face and one of its wires, asked once, then an edge's and a vertex's tolerance raised in
    // place (as an operation updating a shape does): both are seen, and the bounds widen.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    const TopoDS_Face face = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
    const TopoDS_Shape wire = TopExp_Explorer(face, TopAbs_WIRE).Current();
    const TopoDS_Edge edge = TopoDS::Edge(TopExp_Explorer(face, TopAbs_EDGE).Current());
    const TopoDS_Vertex vertex = TopoDS::Vertex(TopExp_Explorer(face, TopAbs_VERTEX).Current());
    const double before = LargestTolerance(face);
    const Bnd_Box boundsBefore = ToleratedBounds(face);
    EXPECT_EQ(LargestTolerance(wire), before);
    BRep_Builder builder;
    builder.UpdateEdge(edge, 0.01);
    EXPECT_EQ(LargestTolerance(face), 0.01);
    EXPECT_EQ(LargestTolerance(wire), 0.01);
    builder.UpdateVertex(vertex, 0.02);
    EXPECT_EQ(LargestTolerance(face), 0.02);
    Bnd_Box made;
    BRepBndLib::Add(face, made, Standard_False);
    const Bnd_Box bounds = ToleratedBounds(face);
    double a[6], b[6], c[6];
    bounds.Get(a[0], a[1], a[2], a[3], a[4], a[5]);
    made.Get(b[0], b[1], b[2], b[3], b[4], b[5]);
    boundsBefore.Get(c[0], c[1], c[2], c[3], c[4], c[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_LT(a[0], c[0]);
    EXPECT_GT(before, 0);
}
