// The profile wrappers (revolve, loft, sweep, rib), the variable fillet and the unsupported
// feature on parts built in code: read, written, read again, regenerated and compared.
#include "featurewrappers/modKvLoft.h"
#include "featurewrappers/modKvRevolve.h"
#include "featurewrappers/modKvRib.h"
#include "featurewrappers/modKvSweep.h"
#include "featurewrappers/modKvUnsupported.h"
#include "featurewrappers/modKvVarFillet.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "framework/docs/CKvPartDoc.h"
#include "host/api/IBody.h"
#include "host/api/features/ICoreFeatureData.h"
#include "host/builder/PartBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

/// Names of the rows of a list, in order.
std::vector<CString> RowNames(const dnCompareList& list) {
    std::vector<CString> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back((*list.ElementAt(i))->name);
    return names;
}

/// A part opened from `build`'s features, with the record of type R on the feature `name`.
template <class R> struct Opened {
    Opened(const PartBuilder& builder, const wchar_t* name, const wchar_t* title = L"part") {
        part = OpenTestPart(builder.Document(), title);
        feature = FeatureNamed(part, name);
        record = std::make_unique<R>(feature.Get(), part.Get());
    }
    template <class W> W* Wrapper() const { return dynamic_cast<W*>(record->GetParams()); }
    /// A record read afresh from the host feature.
    std::unique_ptr<R> Reread() const { return std::make_unique<R>(feature.Get(), part.Get()); }

    kv::ComPtr<IModelDoc2> part;
    kv::ComPtr<IFeature> feature;
    std::unique_ptr<R> record;
};

class ProfileWrappers : public ::testing::Test {
protected:
    void SetUp() override { InitParamLabelMaps(); }
    ScopedTestMessages messages;
    dnCompareList list;
    void TearDown() override { ClearCompareList(list); }
};

// ---- revolve ----

constexpr double kInner = 0.01, kOuter = 0.02, kHeight = 0.01;

/// A ring section revolved about the y axis: `first` one way and, for type 2, `second` the other.
PartBuilder Revolved(LONG type, double first, double second) {
    PartBuilder part;
    FeatureData& turn = part.Revolve(
        L"Turn", Sketch(SketchPlane::Front()).Rectangle(kInner, 0, kOuter, kHeight), 0, 0, 0, kHeight, first);
    turn.values[L"RevolveType"] = type;
    turn.values[L"Angle[1]"] = second;
    return part;
}

double RingVolume(double angle) {
    return angle / 2 * (kOuter * kOuter - kInner * kInner) * kHeight;
}

TEST_F(ProfileWrappers, RevolveOfTypeTwoReadsWritesBothAnglesAndRegenerates) {
    Opened<modRevolve> turn(Revolved(2, M_PI / 2, M_PI / 4), L"Turn");
    auto* w = turn.Wrapper<modKvRevolve>();
    ASSERT_TRUE(w && w->definition);
    EXPECT_EQ(turn.record->GetFeatType(), dnfdfRevolve);
    EXPECT_EQ(w->revolveType.value, 2);
    EXPECT_NEAR(w->angleFirst.value, M_PI / 2, 1e-12);
    EXPECT_NEAR(w->angleSecond.value, M_PI / 4, 1e-12);
    EXPECT_TRUE(w->profileSketch.value);
    EXPECT_FALSE(w->thin.value);
    EXPECT_NEAR(SolidVolume(turn.part), RingVolume(3 * M_PI / 4), 1e-12);

    w->angleSecond.value = M_PI / 2;
    EXPECT_TRUE(turn.record->WriteParams());
    EXPECT_NEAR(dynamic_cast<modKvRevolve*>(turn.Reread()->GetParams())->angleSecond.value, M_PI / 2, 1e-12);
    EXPECT_NEAR(SolidVolume(turn.part), RingVolume(M_PI), 1e-12);

    // Past a full turn the host refuses: nothing changes.
    w->angleFirst.value = 7.0;
    EXPECT_FALSE(turn.record->WriteParams());
    EXPECT_NEAR(SolidVolume(turn.part), RingVolume(M_PI), 1e-12);

    // The feature kept its angles: read afresh it equals the same revolve in another part, its
    // sketch, axis segment and flags included.
    Opened<modRevolve> same(Revolved(2, M_PI / 2, M_PI / 2), L"Turn", L"same");
    auto fresh = turn.Reread();
    EXPECT_DOUBLE_EQ(fresh->CompareParams(same.record.get(), &list), 1.0);
    EXPECT_DOUBLE_EQ(fresh->CompareReferences(same.record.get(), &list), 1.0);
    EXPECT_EQ(RowNames(list), std::vector<CString>{});
}

TEST_F(ProfileWrappers, RevolveSecondAnglesCountOnlyForTwoWayRevolvesAndTheUnsetRuleCreditsThem) {
    Opened<modRevolve> mine(Revolved(2, M_PI / 2, M_PI / 4), L"Turn", L"mine");
    Opened<modRevolve> twoWays(Revolved(2, M_PI / 2, M_PI / 3), L"Turn", L"two");
    Opened<modRevolve> oneWay(Revolved(0, M_PI / 2, M_PI / 3), L"Turn", L"one");
    Opened<modRevolve> otherFirst(Revolved(2, M_PI / 3, M_PI / 4), L"Turn", L"first");

    // Revolve type, three flags and two angles: the second angles differ.
    EXPECT_DOUBLE_EQ(mine.record->CompareParams(twoWays.record.get(), &list), 5.0 / 6.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m68"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m69"));
    EXPECT_EQ((*list.ElementAt(0))->kind, kRowKindAngle);
    ClearCompareList(list);
    // Against a one-way revolve the type differs and the second angles are left alone.
    EXPECT_DOUBLE_EQ(mine.record->CompareParams(oneWay.record.get(), &list), 4.0 / 5.0);
    EXPECT_EQ(RowNames(list), std::vector<CString>{CString(L"m70")});
    ClearCompareList(list);

    // An unset direction flag makes the angles one comparison, credited by a matching second
    // angle of a two-way revolve; the first angles' difference still shows.
    mine.Wrapper<modKvRevolve>()->directionFlag.mode = kModeUnset;
    EXPECT_DOUBLE_EQ(mine.record->CompareParams(otherFirst.record.get(), &list), 1.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m67"));
    ClearCompareList(list);
    EXPECT_DOUBLE_EQ(mine.record->CompareParams(twoWays.record.get(), nullptr), 1.0);

    // About a reference axis instead of the sketch line: the axis kinds differ, one row.
    PartBuilder aboutAxis = Revolved(2, M_PI / 2, M_PI / 4);
    aboutAxis.RefAxis(L"Spin", {0, 0, 0}, {0, 1, 0});
    aboutAxis.Feature(L"Turn").references[L"Axis"] = {AxisRef(L"Spin")};
    Opened<modRevolve> axis(aboutAxis, L"Turn", L"axis");
    EXPECT_NEAR(SolidVolume(axis.part), RingVolume(3 * M_PI / 4), 1e-12);
    EXPECT_DOUBLE_EQ(mine.record->CompareReferences(twoWays.record.get(), &list), 1.0);
    EXPECT_DOUBLE_EQ(mine.record->CompareReferences(axis.record.get(), &list), 2.0 / 3.0);
    EXPECT_EQ(RowNames(list), std::vector<CString>{CString(L"m1303")});
    ClearCompareList(list);

    // Thin walls: type 3 adds its two thicknesses before they are compared.
    auto* a = mine.Wrapper<modKvRevolve>();
    auto* b = twoWays.Wrapper<modKvRevolve>();
    a->directionFlag.mode = kModeEqual;
    a->angleSecond = b->angleSecond;
    a->thin.value = b->thin.value = true;
    a->thinType.value = 3;
    a->thinValueFirst.value = 0.001;
    a->thinValueSecond.value = 0.002;
    b->thinType.value = 1;
    b->thinValueFirst.value = 0.003;
    EXPECT_DOUBLE_EQ(mine.record->CompareParams(twoWays.record.get(), &list), 7.0 / 8.0);
    EXPECT_EQ(RowNames(list), std::vector<CString>{CString(L"m222")});
}

// ---- loft ----

/// Squares of side 20, 16 and 10 mm (the middle one `middle` mm) at z = 0, 10 and 20 mm, lofted
/// with `guides` guide sketches, of constraints 1, 2, ….
PartBuilder ThreeProfileLoft(int guides, double middle = 0.016) {
    PartBuilder part;
    std::vector<EntityRef> profiles;
    for (auto [z, side] : {std::pair{0.0, 0.02}, {0.01, middle}, {0.02, 0.01}})
        profiles.push_back(FeatureRef(
            part.AddSketch(Sketch(SketchPlane::Front(z)).Rectangle(-side / 2, -side / 2, side / 2, side / 2))
                .name));
    std::vector<EntityRef> rails;
    for (int i = 0; i < guides; ++i) {
        EntityRef rail =
            FeatureRef(part.AddSketch(Sketch(SketchPlane::Right(0.01 * i)).Line(0, 0.01, -0.02, 0.005)).name);
        rail.kind = 9;
        rails.push_back(rail);
    }
    FeatureData loft;
    loft.typeName = L"Blend";
    loft.name = L"L";
    loft.references[L"Profiles"] = profiles;
    loft.references[L"GuideCurves"] = rails;
    for (int i = 0; i < guides; ++i)
        loft.values[L"GuideConstraint[" + std::to_wstring(i + 1) + L"]"] = LONG(i + 1);
    part.Add(loft);
    return part;
}

TEST_F(ProfileWrappers, LoftOfThreeProfilesWithGuidesReadsWritesAndComparesItsReferences) {
    Opened<modLoft> loft(ThreeProfileLoft(2), L"L");
    auto* w = loft.Wrapper<modKvLoft>();
    ASSERT_TRUE(w && w->definition);
    EXPECT_EQ(w->profileCount.value, 3);
    EXPECT_EQ(w->guideCurveCount.value, 2);
    ASSERT_EQ(w->guideTangencyTypes.value.GetSize(), 2);
    EXPECT_EQ(*w->guideTangencyTypes.value.ElementAt(1), 2);
    ASSERT_EQ(w->guideCurveKinds.value.GetSize(), 2);
    EXPECT_EQ(*w->guideCurveKinds.value.ElementAt(0), 9);
    EXPECT_TRUE(w->isBoss.value);
    EXPECT_FALSE(w->isThin.value);
    const double volume = SolidVolume(loft.part);
    EXPECT_GT(volume, 0.0);

    // Read twice, the lists hold each guide once.
    EXPECT_TRUE(w->ReadParams());
    EXPECT_EQ(w->guideTangencyTypes.value.GetSize(), 2);

    // The guide sketches are open: a closed loft is not written; a start tangency is.
    w->isClosed.value = true;
    w->startTangencyType.value = 1;
    w->startTangentLength.value = 0.5;
    EXPECT_TRUE(loft.record->WriteParams());
    auto reread = loft.Reread();
    auto* again = dynamic_cast<modKvLoft*>(reread->GetParams());
    EXPECT_FALSE(again->isClosed.value);
    EXPECT_EQ(again->startTangencyType.value, 1);
    EXPECT_NEAR(again->startTangentLength.value, 0.5, 1e-12);
    EXPECT_NEAR(SolidVolume(loft.part), volume, 1e-12);

    // Without guide curves a closed loft of three profiles is written.
    Opened<modLoft> plain(ThreeProfileLoft(0), L"L", L"plain");
    plain.Wrapper<modKvLoft>()->isClosed.value = true;
    EXPECT_TRUE(plain.record->WriteParams());
    EXPECT_TRUE(dynamic_cast<modKvLoft*>(plain.Reread()->GetParams())->isClosed.value);

    // The same loft elsewhere: profiles, their placements, guides and the single reference agree.
    Opened<modLoft> same(ThreeProfileLoft(2), L"L", L"same");
    EXPECT_DOUBLE_EQ(same.record->CompareReferences(same.record.get(), &list), 1.0);
    EXPECT_DOUBLE_EQ(reread->CompareReferences(same.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Another middle profile: only the second profile pair differs.
    Opened<modLoft> other(ThreeProfileLoft(2, 0.014), L"L", L"other");
    EXPECT_LT(same.record->CompareReferences(other.record.get(), &list), 1.0);
    ASSERT_GE(list.GetSize(), 1);
    for (const CString& name : RowNames(list))
        EXPECT_EQ(name, CString(L"m263 [2]"));
    ClearCompareList(list);

    // Fewer guides on the other side: compared up to the smaller count, the counts differ.
    Opened<modLoft> oneGuide(ThreeProfileLoft(1), L"L", L"one");
    EXPECT_LT(same.record->CompareParams(oneGuide.record.get(), &list), 1.0);
    EXPECT_EQ(RowNames(list), std::vector<CString>{CString(L"m249")});
    ClearCompareList(list);
    EXPECT_DOUBLE_EQ(same.record->CompareReferences(oneGuide.record.get(), nullptr), 1.0);
}

TEST_F(ProfileWrappers, LoftReferencesScoreOneWhenADependentIsFlaggedOrAccessIsRefused) {
    PartBuilder builder = ThreeProfileLoft(2);
    builder.LinearPattern(L"Copies", {L"L"}, EdgeAt(0.01, 0.01, 0.0), 2, 0.05).suppressedIn = {L"Default"};
    Opened<modLoft> flagged(builder, L"L");
    Opened<modLoft> other(ThreeProfileLoft(0, 0.012), L"L", L"other");
    EXPECT_EQ(flagged.record->GetParams()->AnyChildFlagged(), 1);
    EXPECT_DOUBLE_EQ(flagged.record->CompareReferences(other.record.get(), &list), 1.0);
    EXPECT_DOUBLE_EQ(other.record->CompareReferences(flagged.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Without a document the definition grants no access.
    modLoft detached(other.feature.Get(), nullptr);
    Opened<modLoft> unflagged(ThreeProfileLoft(2), L"L", L"unflagged");
    EXPECT_DOUBLE_EQ(detached.CompareReferences(unflagged.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
}

/// Two squares (20 mm at z = 0, 10 mm at z = 10 mm) lofted as a thin wall of `thinType`.
PartBuilder ThinFrustum(LONG thinType, double thickness) {
    PartBuilder part;
    const std::wstring bottom =
        part.AddSketch(Sketch(SketchPlane::Front()).Rectangle(-0.01, -0.01, 0.01, 0.01)).name;
    const std::wstring top =
        part.AddSketch(Sketch(SketchPlane::Front(0.01)).Rectangle(-0.005, -0.005, 0.005, 0.005)).name;
    FeatureData loft;
    loft.typeName = L"BlendThin";
    loft.name = L"Wall";
    loft.references[L"Profiles"] = {FeatureRef(bottom), FeatureRef(top)};
    loft.values[L"IsThin"] = true;
    loft.values[L"ThinType"] = thinType;
    loft.values[L"ThinThickness[0]"] = thickness;
    part.Add(loft);
    return part;
}

/// The wall of a square frustum (sides 20 and 10 mm, 10 mm high) thickened inward by `t`.
double InwardWall(double t) {
    auto frustum = [](double a, double b) { return 0.01 / 3 * (a * a + b * b + a * b); };
    return frustum(0.02, 0.01) - frustum(0.02 - 2 * t, 0.01 - 2 * t);
}

TEST_F(ProfileWrappers, ThinLoftOfHostTypeOneReadsAsReversedTypeZeroAndWritesBackAsOne) {
    Opened<modLoft> wall(ThinFrustum(1, 0.001), L"Wall");
    auto* w = wall.Wrapper<modKvLoft>();
    ASSERT_TRUE(w && w->definition);
    EXPECT_TRUE(w->isThin.value);
    EXPECT_EQ(w->thinType.value, 0);
    EXPECT_TRUE(w->thinReversed.value);
    EXPECT_NEAR(w->thickness1.value, 0.001, 1e-12);
    EXPECT_NEAR(SolidVolume(wall.part), InwardWall(0.001), 1e-12);

    w->thickness1.value = 0.0015;
    EXPECT_TRUE(wall.record->WriteParams());
    kv::ComPtr<IFeatureData> data;
    wall.feature->GetDefinition(&data);
    kv::ComPtr<ILoftData> loft;
    ASSERT_TRUE(data && SUCCEEDED(data.As(loft)));
    short hostType = -1;
    loft->get_ThinType(&hostType);
    EXPECT_EQ(hostType, 1);
    EXPECT_NEAR(SolidVolume(wall.part), InwardWall(0.0015), 1e-12);

    // Thin settings compare only between thin lofts; two reversed walls differ in thickness.
    Opened<modLoft> thinner(ThinFrustum(1, 0.001), L"Wall", L"thinner");
    wall.record->ReadParams();
    EXPECT_LT(wall.record->CompareParams(thinner.record.get(), &list), 1.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m255"));
    EXPECT_EQ((*list.ElementAt(0))->kind, kRowKindLength);
}

// ---- sweep ----

constexpr double kTube = 0.005;

/// A circle of radius 5 mm swept along a line `length` long on the right plane.
PartBuilder Swept(double length) {
    PartBuilder part;
    const std::wstring path = part.AddSketch(Sketch(SketchPlane::Right()).Line(0, 0, -length, 0)).name;
    FeatureData& sweep = part.SketchFeature(L"Sweep", L"S", Sketch(SketchPlane::Front()).Circle(0, 0, kTube));
    sweep.references[L"Path"] = {FeatureRef(path)};
    sweep.references[L"Profile"] = {FeatureRef(sweep.children[0].name)};
    sweep.values[L"PathType"] = LONG{1};
    return part;
}

TEST_F(ProfileWrappers, SweepReadsWritesAndCountsItsDerivedFlagsWithoutRows) {
    Opened<modSweep> tube(Swept(0.05), L"S");
    auto* w = tube.Wrapper<modKvSweep>();
    ASSERT_TRUE(w && w->definition);
    EXPECT_TRUE(w->profileSketch.value);
    EXPECT_EQ(w->guideCurveCount.value, 0);
    EXPECT_FALSE(w->hostFeatureFlag.value);
    EXPECT_TRUE(w->secondOptionApplies.value);
    EXPECT_TRUE(w->guideOptionApplies.value);
    EXPECT_NEAR(SolidVolume(tube.part), M_PI * kTube * kTube * 0.05, 1e-11);

    w->sweepOption.value = true;
    w->guideOption.value = true;
    EXPECT_TRUE(tube.record->WriteParams());
    auto reread = tube.Reread();
    auto* again = dynamic_cast<modKvSweep*>(reread->GetParams());
    EXPECT_TRUE(again->sweepOption.value);
    EXPECT_TRUE(again->guideOption.value);
    EXPECT_NEAR(SolidVolume(tube.part), M_PI * kTube * kTube * 0.05, 1e-11);

    Opened<modSweep> same(Swept(0.05), L"S", L"same");
    auto* theirs = same.Wrapper<modKvSweep>();
    theirs->sweepOption.value = true;
    theirs->guideOption.value = true;
    EXPECT_DOUBLE_EQ(reread->CompareParams(same.record.get(), &list), 1.0);
    for (auto flag : {&modKvSweep::secondOptionApplies, &modKvSweep::guideOptionApplies}) {
        (theirs->*flag).value = false;
        EXPECT_LT(reread->CompareParams(same.record.get(), &list), 1.0);
        EXPECT_EQ(list.GetSize(), 0);
        (theirs->*flag).value = true;
    }

    // Paths: the same line matches, a longer one does not.
    EXPECT_DOUBLE_EQ(reread->CompareReferences(same.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    Opened<modSweep> longer(Swept(0.06), L"S", L"longer");
    EXPECT_LT(reread->CompareReferences(longer.record.get(), &list), 1.0);
    EXPECT_GE(list.GetSize(), 1);
}

TEST_F(ProfileWrappers, SweepKeepsItsDefaultsWhenTheHostCannotReadItsDefinition) {
    PartBuilder builder = Swept(0.05);
    builder.Feature(L"S").values[L"ReadState"] = LONG{0};
    Opened<modSweep> tube(builder, L"S");
    auto* w = tube.Wrapper<modKvSweep>();
    ASSERT_TRUE(w && w->definition);
    EXPECT_TRUE(w->isBoss.value);
    EXPECT_TRUE(w->hostFeatureFlag.value);
    EXPECT_FALSE(w->profileSketch.value);
    // An explicit read does not ask the read state.
    EXPECT_TRUE(w->ReadParams());
    EXPECT_FALSE(w->hostFeatureFlag.value);
    EXPECT_TRUE(w->profileSketch.value);
}

// ---- rib ----

/// An L section with a rib of `thickness` from the wall to the base.
PartBuilder Ribbed(double thickness) {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.004);
    part.Extrude(L"Wall", Sketch(SketchPlane::Front(0.004)).Rectangle(0, 0, 0.004, 0.02), 0.036);
    FeatureData& rib =
        part.SketchFeature(L"Rib", L"R", Sketch(SketchPlane::Top(0.01)).Line(0.004, -0.03, 0.034, -0.004));
    rib.values[L"Thickness"] = thickness;
    return part;
}

double RibbedVolume(double thickness) {
    return 0.04 * 0.02 * 0.004 + 0.004 * 0.02 * 0.036 + 0.5 * 0.03 * 0.026 * thickness;
}

TEST_F(ProfileWrappers, RibReadsWritesRegeneratesAndCopies) {
    Opened<modRib> rib(Ribbed(0.002), L"R");
    auto* w = rib.Wrapper<modKvRib>();
    ASSERT_TRUE(w && w->definition);
    EXPECT_EQ(rib.record->GetFeatType(), dnfdfRib);
    EXPECT_NEAR(w->thickness.value, 0.002, 1e-12);
    EXPECT_TRUE(w->sideA.value);
    EXPECT_EQ(w->sideCode.value, 2);
    ASSERT_NEAR(SolidVolume(rib.part), RibbedVolume(0.002), 1e-12);

    w->thickness.value = 0.003;
    EXPECT_TRUE(rib.record->WriteParams());
    EXPECT_NEAR(dynamic_cast<modKvRib*>(rib.Reread()->GetParams())->thickness.value, 0.003, 1e-12);
    EXPECT_NEAR(SolidVolume(rib.part), RibbedVolume(0.003), 1e-12);

    // Without drafts: the angle flag, flag 81, side code, rib type and thickness.
    Opened<modRib> thinner(Ribbed(0.002), L"R", L"thinner");
    EXPECT_DOUBLE_EQ(rib.record->CompareParams(thinner.record.get(), &list), 4.0 / 5.0);
    EXPECT_EQ(RowNames(list), std::vector<CString>{CString(L"m85")});

    // A draft switched on with no angle is copied as none.
    auto* source = thinner.Wrapper<modKvRib>();
    source->angleFlag.value = true;
    rib.record->CopyParams(thinner.record.get());
    EXPECT_FALSE(w->angleFlag.value);
    EXPECT_NEAR(w->thickness.value, 0.002, 1e-12);
}

// ---- variable fillet ----

constexpr double kBlockX = 0.04, kBlockY = 0.02, kBlockZ = 0.01;

/// A 40 × 20 × 10 mm block whose first `edges` vertical edges are rounded with `radius` at both
/// ends (set per vertex).
PartBuilder VariablyRounded(int edges, double radius) {
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, kBlockX, kBlockY), kBlockZ);
    const std::array<std::array<double, 2>, 3> corners{{{kBlockX, kBlockY}, {0, kBlockY}, {kBlockX, 0}}};
    FeatureData round;
    round.typeName = L"VarFillet";
    round.name = L"Round";
    for (int i = 0; i < edges; ++i) {
        const auto [x, y] = corners[std::size_t(i)];
        round.references[L"Edges"].push_back(EdgeAt(x, y, kBlockZ / 2));
        for (double z : {0.0, kBlockZ}) {
            round.values[L"RadiusAtVertex[" + std::to_wstring(round.references[L"Vertices"].size()) + L"]"] =
                radius;
            round.references[L"Vertices"].push_back(VertexAt(x, y, z));
        }
    }
    part.Add(round);
    return part;
}

double RoundedBlock(int edges, double radius) {
    return kBlockX * kBlockY * kBlockZ - edges * (1 - M_PI / 4) * radius * radius * kBlockZ;
}

TEST_F(ProfileWrappers, VariableFilletReadsItsRadiiWritesThemAndComparesThreeEdgesWithTwo) {
    Opened<modVariableFillet> three(VariablyRounded(3, 0.002), L"Round");
    auto* w = three.Wrapper<modKvVariableFillet>();
    ASSERT_TRUE(w && w->data);
    EXPECT_EQ(w->edgeCount.value, 3);
    ASSERT_EQ(w->startRadii.GetSize(), 3);
    ASSERT_EQ(w->endRadii.GetSize(), 3);
    EXPECT_NEAR((*w->endRadii.ElementAt(2))->value, 0.002, 1e-12);
    EXPECT_NEAR(SolidVolume(three.part), RoundedBlock(3, 0.002), 1e-12);

    for (dnRadiusArray* radii : {&w->startRadii, &w->endRadii})
        for (int i = 0; i < radii->GetSize(); ++i)
            (*radii->ElementAt(i))->value = 0.003;
    EXPECT_TRUE(three.record->WriteParams());
    auto reread = three.Reread();
    EXPECT_NEAR((*dynamic_cast<modKvVariableFillet*>(reread->GetParams())->startRadii.ElementAt(1))->value,
                0.003, 1e-12);
    EXPECT_NEAR(SolidVolume(three.part), RoundedBlock(3, 0.003), 1e-12);

    // Count, options, flag and point count, then 2 of 3 radii per list plus a count row each.
    Opened<modVariableFillet> two(VariablyRounded(2, 0.003), L"Round", L"two");
    EXPECT_DOUBLE_EQ(reread->CompareParams(two.record.get(), &list), 8.0 / 11.0);
    EXPECT_EQ(RowNames(list), (std::vector<CString>{L"m86", L"m3m90", L"m3m91"}));
    EXPECT_DOUBLE_EQ(reread->CompareParams(two.record.get(), nullptr), 8.0 / 9.0);
}

TEST_F(ProfileWrappers, VariableFilletFindRuleResetAndAFlaggedChild) {
    Opened<modVariableFillet> two(VariablyRounded(2, 0.003), L"Round");
    modVariableFillet criteria(nullptr, nullptr);
    auto* c = dynamic_cast<modKvVariableFillet*>(criteria.GetParams());
    c->ResetRadii(modParam<int>(1, kModeUnset));
    EXPECT_EQ(c->startRadii.GetSize(), 1);
    EXPECT_EQ((*c->startRadii.ElementAt(0))->mode, kModeEqual);
    EXPECT_EQ(c->edgeCount.value, 1);
    // Larger end at least 3 mm, smaller end at most 3 mm: both edges count.
    **c->startRadii.ElementAt(0) = modParam<double>(0.003, kModeGreaterEqual);
    **c->endRadii.ElementAt(0) = modParam<double>(0.003, kModeLessEqual);
    EXPECT_EQ(c->CountRadiusMatches(two.Wrapper<modKvVariableFillet>()), 2);
    for (auto* p : {&c->option, &c->secondOption})
        p->mode = kModeUnset;
    c->flag.mode = kModeUnset;
    c->pointCount.mode = kModeUnset;
    EXPECT_DOUBLE_EQ(criteria.CompareParams(two.record.get(), nullptr), 1.0);
    c->edgeCount.value = 0;
    EXPECT_DOUBLE_EQ(criteria.CompareParams(two.record.get(), nullptr), 0.0); // nothing compared

    PartBuilder builder = VariablyRounded(2, 0.003);
    builder.LinearPattern(L"Copies", {L"Round"}, EdgeAt(0.02, 0, 0), 2, 0.05).suppressedIn = {L"Default"};
    // Refused access (no document): counts and options are read, radii are not.
    modVariableFillet detached(two.feature.Get(), nullptr);
    EXPECT_EQ(dynamic_cast<modKvVariableFillet*>(detached.GetParams())->startRadii.GetSize(), 0);
    Opened<modVariableFillet> flagged(builder, L"Round", L"flagged");
    auto* f = flagged.Wrapper<modKvVariableFillet>();
    EXPECT_EQ(f->edgeCount.value, 2);
    EXPECT_EQ(f->startRadii.GetSize(), 0);
    EXPECT_FALSE(flagged.record->WriteParams());
}

// ---- unsupported feature and failure values ----

TEST_F(ProfileWrappers, UnsupportedFeaturesScoreOneAndWriteNothing) {
    Opened<modUnsupportedFeat> rib(Ribbed(0.002), L"R");
    Opened<modUnsupportedFeat> base(Ribbed(0.003), L"Base", L"other");
    EXPECT_EQ(rib.record->GetFeatType(), dnfdfUnsupportedFeat);
    EXPECT_DOUBLE_EQ(rib.record->CompareParams(base.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_TRUE(rib.record->ReadParams());
    EXPECT_TRUE(rib.record->WriteParams());
    EXPECT_NEAR(SolidVolume(rib.part), RibbedVolume(0.002), 1e-12);
}

TEST_F(ProfileWrappers, MissingDefinitionsAndRecordsGiveEachWrappersFailureValue) {
    Opened<modUnsupportedFeat> base(Ribbed(0.002), L"Base");
    const struct {
        const char* name;
        std::function<modFeature*(IFeature*, IModelDoc*)> make;
        double referencesWithoutOther;
    } cases[] = {
        {"revolve", [](IFeature* f, IModelDoc* d) { return new modRevolve(f, d); }, 1.0},
        {"loft", [](IFeature* f, IModelDoc* d) { return new modCutLoft(f, d); }, 0.0},
        {"sweep", [](IFeature* f, IModelDoc* d) { return new modCutSweep(f, d); }, 1.0},
        {"rib", [](IFeature* f, IModelDoc* d) { return new modRib(f, d); }, -1.0},
        {"variable fillet", [](IFeature* f, IModelDoc* d) { return new modVariableFillet(f, d); }, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No host feature, and a feature of another kind: no definition.
        for (IFeature* feature : {static_cast<IFeature*>(nullptr), base.feature.Get()}) {
            std::unique_ptr<modFeature> record(c.make(feature, base.part.Get()));
            EXPECT_FALSE(record->ReadParams());
            EXPECT_FALSE(record->WriteParams());
            EXPECT_DOUBLE_EQ(record->CompareParams(nullptr, &list), 0.0);
            EXPECT_DOUBLE_EQ(record->CompareParams(base.record.get(), &list), 0.0);
            if (c.referencesWithoutOther >= 0) {
                EXPECT_DOUBLE_EQ(record->GetParams()->CompareReferences(nullptr, &list),
                                 c.referencesWithoutOther);
            }
            record->CopyParams(nullptr);
            record->CopyParams(base.record.get());
            EXPECT_EQ(list.GetSize(), 0);
        }
    }
}

} // namespace
