// The applied and pattern wrappers (draft, shell, scale, break corner, dome, the patterns and the
// mirrors) on the examples and on parts built in code: read, written, read again, regenerated
// and compared.
#include "featurewrappers/modKvBreakCorner.h"
#include "featurewrappers/modKvCirPattern.h"
#include "featurewrappers/modKvCurvePattern.h"
#include "featurewrappers/modKvDome.h"
#include "featurewrappers/modKvDraft.h"
#include "featurewrappers/modKvLinPattern.h"
#include "featurewrappers/modKvMirrorPattern.h"
#include "featurewrappers/modKvMirrorSolid.h"
#include "featurewrappers/modKvScale.h"
#include "featurewrappers/modKvShell.h"
#include "featurewrappers/modKvSketchPattern.h"
#include "featurewrappers/modKvTablePattern.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "framework/docs/CKvPartDoc.h"
#include "host/api/IBody.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/model/CallLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

/// The row named `name`, or null.
const dnCompareInfo* Row(const dnCompareList& list, const wchar_t* name) {
    // Returns the first row with that name. The row still belongs to the list, so the pointer must
    // be used before ClearCompareList is called.
    for (int i = 0; i < list.GetSize(); ++i)
        if ((*list.ElementAt(i))->name == name)
            return *list.ElementAt(i);
    return nullptr;
}

/// A part made from `data` and the record of type R on its feature `name`.
template <class R> struct Part {
    // The order matters: the feature is looked up in the part just opened, and the record's
    // constructor reads from both. A name that isn't in the part leaves `feature` null.
    Part(DocumentData data, const wchar_t* name, const wchar_t* title = L"part") {
        part = OpenTestPart(std::move(data), title);
        feature = FeatureNamed(part, name);
        record = std::make_unique<R>(feature.Get(), part.Get());
    }
    // Gives null when the record's wrapper is of another class, which is why the tests assert the
    // result before using it. The wrapper belongs to the record and goes with it.
    template <class W> W* Params() const { return dynamic_cast<W*>(record->GetParams()); }
    // Builds a second record on the same feature, which reads the part as it stands now. Values
    // changed on the first wrapper show up here after WriteParams has stored them, which makes
    // this the check that a write arrived.
    std::unique_ptr<R> Reread() const { return std::make_unique<R>(feature.Get(), part.Get()); }

    // Members are destroyed in reverse order, so the record goes before the feature and the part
    // whose raw pointers it was given. Keep it declared last.
    kv::ComPtr<IModelDoc2> part;
    kv::ComPtr<IFeature> feature;
    std::unique_ptr<R> record;
};

/// A 100 x 60 x 40 mm box on the front plane.
PartBuilder Box() {
    // One corner sits at the origin, so the box spans x 0 to 0.1, y 0 to 0.06 and z 0 to 0.04. The
    // points given to FaceAt and EdgeAt in the tests below depend on that, for example (0.05,
    // 0.03, 0.04) for the middle of the top face.
    PartBuilder part;
    part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.04);
    return part;
}

// `messages` is a member, so the message map is in place before SetUp fills the label maps and
// stays until after TearDown. Rows can therefore be checked by texts such as "m110". `list`
// collects the differences and has to be cleared between comparisons within one test.
class AppliedWrappers : public ::testing::Test {
protected:
    void SetUp() override { InitParamLabelMaps(); }
    void TearDown() override { ClearCompareList(list); }
    ScopedTestMessages messages;
    dnCompareList list;
};

// ---- shell ----

TEST_F(AppliedWrappers, HousingShellReadsWritesAndRegeneratesToTheClosedFormVolume) {
    Part<modShell> housing(HousingExample(), L"Shell", L"housing");
    auto* shell = housing.Params<modKvShell>();
    ASSERT_TRUE(shell);
    EXPECT_EQ(housing.record->GetFeatType(), dnfdfShell);
    EXPECT_NEAR(shell->thickness.value, 0.002, 1e-12);
    EXPECT_EQ(shell->removedFaceCount.value, 1);
    EXPECT_FALSE(shell->outward.value);
    EXPECT_EQ(shell->hasFaceThicknesses.mode, kModeUnset);

    shell->thickness.value = 0.003;
    ASSERT_TRUE(housing.record->WriteParams());
    const double wall = 0.003;
    // The cavity loses two walls in x and y but one in z, because one face is removed: 0.00024 -
    // 0.094 * 0.054 * 0.037 = 0.000052188 cubic metres.
    EXPECT_NEAR(SolidVolume(housing.part),
                0.1 * 0.06 * 0.04 - (0.1 - 2 * wall) * (0.06 - 2 * wall) * (0.04 - wall), 1e-12);
    auto reread = housing.Reread();
    EXPECT_NEAR(dynamic_cast<modKvShell*>(reread->GetParams())->thickness.value, 0.003, 1e-12);

    // The removed faces of the same shell are the same; the filter keeps the face it still has.
    auto other = housing.Reread();
    // `other` was read after the write, so both sides describe the 3 mm shell. The list receives
    // differences, and an equal pair adds no row.
    EXPECT_EQ(housing.record->GetParams()->CompareReferences(other.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(shell->removedFaces.value.GetSize(), 0); // emptied again
}

TEST_F(AppliedWrappers, ShellThicknessWithoutCountCriterionMatchesAnyFaceThickness) {
    PartBuilder part = Box();
    FeatureData& multi = part.Shell(L"Shell", {FaceAt(0.05, 0.03, 0.04)}, 0.001);
    // Two side faces get thicknesses of their own, 4 mm and 2 mm, beside the shell's general 1 mm.
    // These entries have to be set before Document() is called for the part that is opened.
    multi.references[L"MultiThicknessFaces"] = {FaceAt(0, 0.03, 0.02), FaceAt(0.1, 0.03, 0.02)};
    multi.values[L"FaceThickness[0]"] = 0.004;
    multi.values[L"FaceThickness[1]"] = 0.002;
    Part<modShell> shell(part.Document(), L"Shell");
    auto* found = shell.Params<modKvShell>();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->multiThicknessCount.value, 2);
    ASSERT_EQ(found->faceThicknesses.GetSize(), 2);
    // The constructor has already read the parameters once. A second read must replace the face
    // thicknesses and not append to them, or there would be four.
    EXPECT_TRUE(found->ReadParams());
    EXPECT_EQ(found->faceThicknesses.GetSize(), 2); // not twice as many

    // A criteria shell: 2 mm, the multi-thickness count no criterion.
    modShell criteria(nullptr, nullptr);
    // A record without feature and document still has a wrapper. Its values are set by hand, and a
    // value whose mode is kModeUnset takes no part in the comparison.
    auto* wanted = dynamic_cast<modKvShell*>(criteria.GetParams());
    ASSERT_TRUE(wanted);
    wanted->thickness.value = 0.002;
    wanted->multiThicknessCount.mode = kModeUnset;
    wanted->hasFaceThicknesses = modParam<int>(0, kModeUnset);
    wanted->outward.mode = kModeUnset;
    wanted->removedFaceCount.mode = kModeUnset;
    // The general thickness is 1 mm, so the wanted 2 mm is met by the second face's own thickness.
    // With the other criteria unset the score is all or nothing: 3 mm equals none of 1, 4 and 2 mm
    // and gives 0.
    EXPECT_EQ(criteria.CompareParams(shell.record.get(), nullptr), 1.0);
    wanted->thickness.value = 0.003;
    EXPECT_EQ(criteria.CompareParams(shell.record.get(), nullptr), 0.0);
}

// ---- patterns ----

TEST_F(AppliedWrappers, BracketHolePatternsDifferInCountAndDirectionKind) {
    Part<modLinearPattern> bracket(BracketExample(), L"Hole Pattern", L"bracket");
    Part<modLinearPattern> bracketV2(BracketV2Example(), L"Hole Pattern", L"bracket-v2");
    auto* first = bracket.Params<modKvLinearPattern>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dir1Count.value, 2);
    EXPECT_EQ(first->dir1Reference.value, CString(L"m199")); // an edge
    EXPECT_EQ(first->seedKind.value, kSeedFeatures);
    EXPECT_EQ(first->seedFeatureCount.value, 1);

    // In a row, value 0 is that of the record the comparison is called on and value 1 that of the
    // other: the bracket's edge (m199) comes first, the second bracket's axis (m200) after it. The
    // counts are 2 and 3.
    bracket.record->CompareParams(bracketV2.record.get(), &list);
    const dnCompareInfo* count = Row(list, L"m110");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->group, CString(L"m109"));
    EXPECT_EQ(count->GetValueText(1), CString(L"3"));
    const dnCompareInfo* kind = Row(list, L"m112");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->GetValueText(0), CString(L"m199"));
    EXPECT_EQ(kind->GetValueText(1), CString(L"m200"));
    ClearCompareList(list);

    // An edge against an axis: the direction score compares nothing.
    EXPECT_EQ(first->CompareDirections(bracketV2.Params<modKvLinearPattern>(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(AppliedWrappers, LinearPatternSkippedInstancesOnTheGridAndTheSecondDirection) {
    PartBuilder part = Box();
    part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.01, 0.01, 0.003), 0.005);
    FeatureData& grid = part.LinearPattern(L"Grid", {L"Peg"}, EdgeAt(0.05, 0, 0), 3, 0.02);
    grid.values[L"HasDirection2"] = true;
    grid.values[L"InstanceCount[1]"] = LONG{3};
    grid.values[L"Spacing[1]"] = 0.015;
    grid.references[L"Direction[1]"] = {EdgeAt(0, 0.03, 0)};
    // The document counts instances from 0 and the wrapper from 1, so 6 is read as 7. On the 3 by
    // 3 grid, 6 = 2 * 3 + 0, which gives the text "(3, 1)".
    grid.values[L"SkippedInstances"] = std::vector<double>{6};
    Part<modLinearPattern> pattern(part.Document(), L"Grid");
    auto* linear = pattern.Params<modKvLinearPattern>();
    ASSERT_TRUE(linear);
    EXPECT_TRUE(linear->hasDir2.value);
    ASSERT_EQ(linear->skippedInstances.value.GetSize(), 1);
    EXPECT_EQ(*linear->skippedInstances.value.ElementAt(0), 7);
    EXPECT_EQ(linear->skippedText.value, CString(L"(3, 1)"));
    // With 1 as the divisor, instance 7 becomes 6 / 1 + 1 = 7 and 6 % 1 + 1 = 1. A divisor of 0
    // has to give an empty text instead of a division.
    EXPECT_EQ(SkippedInstanceText(7, 1, true), CString(L"(7, 1)"));
    EXPECT_EQ(SkippedInstanceText(7, 0, true), CString());

    // Copying onto a pattern without a second direction takes the flag, then the direction.
    Part<modLinearPattern> bracket(BracketExample(), L"Hole Pattern", L"bracket");
    auto* target = bracket.Params<modKvLinearPattern>();
    ASSERT_FALSE(target->hasDir2.value);
    // Takes the values from the other record's wrapper into this one. Nothing is written to the
    // bracket's document here.
    target->CopyParams(pattern.record.get());
    EXPECT_TRUE(target->hasDir2.value);
    EXPECT_EQ(target->dir2Count.value, 3);
    EXPECT_NEAR(target->dir2Spacing.value, 0.015, 1e-12);
}

/// A box with a peg and a circular pattern of it about `axis`, skipping `skipped` (0-based).
DocumentData CircularPart(const EntityRef& axis, std::vector<double> skipped) {
    PartBuilder part = Box();
    // The peg's centre is 0.02 from the axis at (0.05, 0.03). Six instances at 60 degrees make a
    // full ring that stays within the 0.06 depth of the box.
    part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.07, 0.03, 0.004), 0.005);
    // The axis is created even when the pattern turns about an edge, so the parts being compared
    // have the same features and differ in what the pattern refers to.
    part.RefAxis(L"Centre Axis", {0.05, 0.03, 0}, {0, 0, 1});
    FeatureData& ring = part.CircularPattern(L"Ring", {L"Peg"}, axis, 6, M_PI / 3);
    // With nothing to skip, the value is left out of the feature data altogether.
    if (!skipped.empty())
        ring.values[L"SkippedInstances"] = skipped;
    return part.Document();
}

TEST_F(AppliedWrappers, CircularPatternSkippedInstancesMatchInAnyOrder) {
    Part<modCircularPattern> a(CircularPart(AxisRef(L"Centre Axis"), {1, 4}), L"Ring", L"a");
    Part<modCircularPattern> b(CircularPart(AxisRef(L"Centre Axis"), {4, 1}), L"Ring", L"b");
    Part<modCircularPattern> c(CircularPart(AxisRef(L"Centre Axis"), {1}), L"Ring", L"c");
    auto* ring = a.Params<modKvCircularPattern>();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->axisType.value, 0);
    EXPECT_EQ(ring->instanceCount.value, 6);
    // The stored 1 and 4 count from 0 and are shown counting from 1. Part b stores the same two in
    // the opposite order and must give neither a lower score nor a row.
    EXPECT_EQ(ring->skippedText.value, CString(L"(2),(5)"));
    EXPECT_EQ(a.record->CompareParams(b.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);

    a.record->CompareParams(c.record.get(), &list);
    ASSERT_EQ(list.GetSize(), 2);
    // Two rows come out: the number of skipped instances, 2 against 1, and the text of those
    // without a partner. Instance 2 is skipped in both parts, so the text names just (5) on this
    // side and "-" on the other.
    EXPECT_EQ(Row(list, L"m700")->GetValueText(1), CString(L"1"));
    EXPECT_EQ(Row(list, L"m443")->GetValueText(0), CString(L"(5)"));
    EXPECT_EQ(Row(list, L"m443")->GetValueText(1), CString(L"-"));
    ClearCompareList(list);

    // Same seeds and axis: the references agree; the written count regenerates.
    EXPECT_EQ(a.record->GetParams()->CompareReferences(b.record.get(), &list), 1.0);
    ring->instanceCount.value = 4;
    ASSERT_TRUE(a.record->WriteParams());
    EXPECT_EQ(dynamic_cast<modKvCircularPattern*>(a.Reread()->GetParams())->instanceCount.value, 4);
}

TEST_F(AppliedWrappers, CircularPatternAboutAnEdgeAgainstAnAxis) {
    Part<modCircularPattern> axis(CircularPart(AxisRef(L"Centre Axis"), {}), L"Ring", L"a");
    // The point lies halfway up the vertical edge at the box's corner x = 0.1, y = 0.06, so this
    // axis is an edge (type 1) where the other is a reference axis (type 0).
    Part<modCircularPattern> edge(CircularPart(EdgeAt(0.1, 0.06, 0.02), {}), L"Ring", L"b");
    EXPECT_EQ(edge.Params<modKvCircularPattern>()->axisType.value, 1);
    axis.record->CompareParams(edge.record.get(), &list);
    ASSERT_TRUE(Row(list, L"m98"));
    ClearCompareList(list);
    // The axis comparison compares nothing and counts in full.
    EXPECT_EQ(axis.record->GetParams()->CompareReferences(edge.record.get(), &list), 1.0);
}

TEST_F(AppliedWrappers, CircularPatternAxesAreComparedByWhereTheyLie) {
    // The axis has the same name in all three parts and differs in its x position. A comparison by
    // name would find no difference, so the lower score and the m104 row for 0.06 show that the
    // position is compared.
    auto about = [](double x) {
        PartBuilder part = Box();
        part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.07, 0.03, 0.004), 0.005);
        part.RefAxis(L"Centre Axis", {x, 0.03, 0}, {0, 0, 1});
        part.CircularPattern(L"Ring", {L"Peg"}, AxisRef(L"Centre Axis"), 6, M_PI / 3);
        return part.Document();
    };
    Part<modCircularPattern> a(about(0.05), L"Ring", L"a");
    Part<modCircularPattern> same(about(0.05), L"Ring", L"b");
    Part<modCircularPattern> moved(about(0.06), L"Ring", L"c");
    EXPECT_EQ(a.record->GetParams()->CompareReferences(same.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_LT(a.record->GetParams()->CompareReferences(moved.record.get(), &list), 1.0);
    EXPECT_TRUE(Row(list, L"m104"));
}

TEST_F(AppliedWrappers, ReferencesOfAPatternWithAFlaggedChildAreNotAskedFor) {
    DocumentData data = CircularPart(AxisRef(L"Centre Axis"), {});
    // A mirror of the pattern, suppressed: a flagged child.
    FeatureData mirror;
    mirror.typeName = L"MirrorPattern";
    mirror.name = L"Mirror Ring";
    mirror.references[L"MirrorEntity"] = {PlaneRef(L"Right Plane")};
    mirror.references[L"SeedFeatures"] = {FeatureRef(L"Ring")};
    mirror.suppressedIn = {L"Default"};
    // `data` is a copy of the document data, so the mirror is added to this part alone. It has to
    // be there before the part is opened.
    data.features.push_back(mirror);
    Part<modCircularPattern> flagged(data, L"Ring", L"a");
    Part<modCircularPattern> plain(CircularPart(EdgeAt(0.1, 0.06, 0.02), {}), L"Ring", L"b");
    // The rest of the test means nothing unless the child is really flagged, hence the assertion
    // before the log is used.
    ASSERT_EQ(flagged.record->GetParams()->AnyChildFlagged(), 1);
    // The call log is shared by the whole program. It is cleared before recording, so that calls
    // from opening the parts don't count, and switched off afterwards.
    CallLog::Instance().Clear();
    CallLog::Instance().SetEnabled(true);
    // The flag must work from either side, so the flagged record is first the one asking and then
    // the one passed in. Both calls give the full score without asking for selections.
    EXPECT_EQ(flagged.record->GetParams()->CompareReferences(plain.record.get(), &list), 1.0);
    EXPECT_EQ(plain.record->GetParams()->CompareReferences(flagged.record.get(), &list), 1.0);
    EXPECT_TRUE(CallLog::Instance().Find("AccessSelections").empty());
    CallLog::Instance().SetEnabled(false);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(AppliedWrappers, SymmetricMirrorAgainstTheSameMirrorAboutAFace) {
    Part<modMirrorPattern> symmetric(SymmetricExample(), L"Mirror Boss", L"symmetric");
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.05, 0.04), 0.01);
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Circle(0.03, 0.02, 0.008), 0.02);
    // The point is the centre of the base's side face at x = 0. The mirror therefore refers to a
    // face (m197) where the symmetric example refers to a plane (m198), and that kind is the one
    // parameter that differs.
    part.Mirror(L"Mirror Boss", {L"Boss"}, FaceAt(0, 0.02, 0.005));
    Part<modMirrorPattern> aboutFace(part.Document(), L"Mirror Boss", L"face");
    auto* plane = symmetric.Params<modKvMirrorPattern>();
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->mirrorKindText.value, CString(L"m198"));
    EXPECT_EQ(aboutFace.Params<modKvMirrorPattern>()->mirrorKindText.value, CString(L"m197"));

    symmetric.record->CompareParams(aboutFace.record.get(), &list);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m123"));
    ClearCompareList(list);
    // As with pattern directions, a plane and a face are not compared with each other: the score
    // is full and the list stays empty.
    EXPECT_EQ(plane->CompareMirrorEntity(aboutFace.Params<modKvMirrorPattern>(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Seeds without faces: the empty face lists count as one equal comparison.
    EXPECT_EQ(symmetric.record->GetParams()->CompareReferences(aboutFace.record.get(), &list), 1.0);
}

TEST_F(AppliedWrappers, MirrorSolidComparesItsOptionsBodiesAndPlanes) {
    auto mirrored = [](const wchar_t* plane) {
        PartBuilder part = Box();
        FeatureData mirror;
        mirror.typeName = L"MirrorSolid";
        mirror.name = L"Mirror Body";
        mirror.references[L"MirrorEntity"] = {PlaneRef(plane)};
        part.Add(mirror);
        return part.Document();
    };
    Part<modMirrorSolid> right(mirrored(L"Right Plane"), L"Mirror Body", L"right");
    Part<modMirrorSolid> top(mirrored(L"Top Plane"), L"Mirror Body", L"top");
    auto* solid = right.Params<modKvMirrorSolid>();
    ASSERT_TRUE(solid);
    EXPECT_TRUE(solid->optionA.value);
    EXPECT_EQ(solid->seedKind.value, kSeedBodies);
    // The two parts mirror about different planes, yet the parameters agree in full. The plane is
    // a reference, so it is CompareReferences below that finds the difference.
    EXPECT_EQ(right.record->CompareParams(top.record.get(), &list), 1.0);
    EXPECT_TRUE(right.record->WriteParams());
    EXPECT_EQ(right.record->GetParams()->CompareReferences(right.Reread().get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Two planes: same type, different geometry.
    EXPECT_LT(right.record->GetParams()->CompareReferences(top.record.get(), &list), 1.0);
    EXPECT_GT(list.GetSize(), 0);
}

/// A box with a peg and a curve-driven pattern of it along the box's edges.
DocumentData CurvePart(bool secondDirection) {
    PartBuilder part = Box();
    part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.01, 0.01, 0.003), 0.005);
    FeatureData curve;
    curve.typeName = L"CurvePattern";
    curve.name = L"Along Edge";
    curve.values[L"InstanceCount[0]"] = LONG{3};
    // Equal spacing is switched off, so the distance of 0.02 is given explicitly for the path.
    curve.values[L"EqualSpacing[0]"] = false;
    curve.values[L"Spacing[0]"] = 0.02;
    // The first path is the top edge along x and the second, further down, the top edge along y.
    // Both are edges, so a difference between them can come from their geometry but not from their
    // kind.
    curve.references[L"Path[0]"] = {EdgeAt(0.05, 0, 0.04)};
    curve.references[L"SeedFeatures"] = {FeatureRef(L"Peg")};
    if (secondDirection) {
        curve.values[L"HasDirection2"] = true;
        curve.values[L"InstanceCount[1]"] = LONG{2};
        curve.values[L"EqualSpacing[1]"] = false;
        curve.values[L"Spacing[1]"] = 0.02;
        curve.references[L"Path[1]"] = {EdgeAt(0, 0.03, 0.04)};
    }
    part.Add(curve);
    return part.Document();
}

TEST_F(AppliedWrappers, CurveDrivenPatternComparesEachPathAndWritesBack) {
    Part<modCurveDrivenPattern> two(CurvePart(true), L"Along Edge", L"two");
    Part<modCurveDrivenPattern> one(CurvePart(false), L"Along Edge", L"one");
    auto* pattern = two.Params<modKvCurveDrivenPattern>();
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->hasDir2.value);
    EXPECT_EQ(pattern->dir1Count.value, 3);
    EXPECT_EQ(pattern->dir2Count.value, 2);
    EXPECT_NEAR(pattern->dir1Spacing.value, 0.02, 1e-12);
    // The last argument selects the path, 1 or 2. Comparing with a fresh reading of the same
    // feature must give the full score for each.
    EXPECT_EQ(pattern->CompareExtra(two.Reread().get(), &list, 1), 1.0);
    EXPECT_EQ(pattern->CompareExtra(two.Reread().get(), &list, 2), 1.0);
    // The first path against the second: both edges, different geometry.
    EXPECT_LT(pattern->CompareExtra(one.record.get(), &list, 2), 1.0);
    ClearCompareList(list);
    // Only one has a second direction: its flag differs and nothing of it is compared.
    two.record->CompareParams(one.record.get(), &list);
    // Count and spacing of the second direction have no counterpart in the other pattern, so a
    // single row for the flag is expected and not one for each of its values.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m446"));
    ClearCompareList(list);
    EXPECT_EQ(two.record->GetParams()->CompareReferences(two.Reread().get(), &list), 1.0);

    pattern->dir1Count.value = 2;
    ASSERT_TRUE(two.record->WriteParams());
    EXPECT_EQ(dynamic_cast<modKvCurveDrivenPattern*>(two.Reread()->GetParams())->dir1Count.value, 2);
}

TEST_F(AppliedWrappers, SketchAndTablePatternsReadTheirDrivingSketchAndTable) {
    PartBuilder part = Box();
    part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.01, 0.01, 0.003), 0.005);
    // The pattern refers to its sketch by feature name, so the reference returned here is used for
    // that name. The sketch's two points become the pattern's count of 2.
    FeatureData& points =
        part.AddSketch(Sketch(SketchPlane::Front(0.04)).Point(0.03, 0.01).Point(0.05, 0.01));
    FeatureData sketchPattern;
    sketchPattern.typeName = L"SketchPattern";
    sketchPattern.name = L"On Points";
    sketchPattern.references[L"SeedFeatures"] = {FeatureRef(L"Peg")};
    sketchPattern.references[L"Sketch"] = {FeatureRef(points.name)};
    part.Add(sketchPattern);
    FeatureData table;
    table.typeName = L"TablePattern";
    table.name = L"From Table";
    // The coordinates are one flat run of x, y, z, so these nine numbers are three instances. The
    // base point is stored apart and doesn't add to the instance count.
    table.values[L"Coordinates"] = std::vector<double>{0.02, 0.04, 0.045, 0.04, 0.04, 0.045};
    table.values[L"BasePoint"] = std::vector<double>{0.01, 0.01, 0.045};
    table.references[L"SeedFeatures"] = {FeatureRef(L"Peg")};
    part.Add(table);
    const DocumentData data = part.Document();

    Part<modSketchPattern> sketch(data, L"On Points", L"sketch");
    auto* onPoints = sketch.Params<modKvSketchPattern>();
    ASSERT_TRUE(onPoints);
    EXPECT_EQ(onPoints->sketchCount.value, 2);
    EXPECT_EQ(onPoints->referenceMode.value, 0);
    EXPECT_EQ(sketch.record->CompareParams(sketch.Reread().get(), &list), 1.0);
    EXPECT_EQ(sketch.record->GetParams()->CompareReferences(sketch.Reread().get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);

    Part<modTablePattern> tablePart(data, L"From Table", L"table");
    auto* fromTable = tablePart.Params<modKvTablePattern>();
    ASSERT_TRUE(fromTable);
    EXPECT_EQ(fromTable->instanceCount.value, 3);
    EXPECT_EQ(tablePart.record->GetParams()->CompareReferences(tablePart.Reread().get(), &list), 1.0);
    // Nine numbers are three for each of the three instances.
    EXPECT_EQ(fromTable->positions.GetSize(), 9);
    fromTable->option.value = true;
    EXPECT_TRUE(tablePart.record->WriteParams());
}

TEST_F(AppliedWrappers, TablePositionsPairFromTheSameStartWhenOneBasePointIsMissing) {
    auto tablePart = [](bool base, std::vector<double> coordinates) {
        PartBuilder part = Box();
        FeatureData table;
        table.typeName = L"TablePattern";
        table.name = L"From Table";
        table.values[L"Coordinates"] = coordinates;
        if (base)
            table.values[L"BasePoint"] = std::vector<double>{0.01, 0.01, 0.04};
        part.Add(table);
        return part.Document();
    };
    Part<modTablePattern> withBase(tablePart(true, {0.02, 0.01, 0.04, 0.03, 0.01, 0.04}), L"From Table",
                                   L"a");
    Part<modTablePattern> without(tablePart(false, {0.02, 0.01, 0.04, 0.03, 0.01, 0.04, 0.04, 0.01, 0.04}),
                                  L"From Table", L"b");
    auto* mine = withBase.Params<modKvTablePattern>();
    // One table has a base point and two instances, the other three instances and no base point.
    // The base point without a partner must not shift the pairing: instance 1 meets instance 1, 2
    // meets 2, and the surplus third is not counted.
    EXPECT_EQ(mine->ComparePositions(without.Params<modKvTablePattern>(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    Part<modTablePattern> longer(tablePart(true, {0.02, 0.01, 0.04, 0.03, 0.01, 0.05, 0.04, 0.01, 0.04}),
                                 L"From Table", L"c");
    // Three pairs count here: the base points and the first instances agree, while the second
    // instances differ in z, 0.04 against 0.05. That gives 2 / 3 and one row. The third instance
    // of the longer table has no partner and lowers nothing.
    EXPECT_DOUBLE_EQ(mine->ComparePositions(longer.Params<modKvTablePattern>(), &list), 2.0 / 3.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m756[2]"));
}

// ---- applied features ----

TEST_F(AppliedWrappers, UniformScaleAgainstEqualNonUniformFactors) {
    auto scaled = [](bool uniform) {
        PartBuilder part = Box();
        FeatureData scale;
        scale.typeName = L"Scale";
        scale.name = L"Scale";
        scale.values[L"ScaleType"] = LONG{1};
        scale.values[L"Uniform"] = uniform;
        for (int i = 0; i < 3; ++i)
            scale.values[L"Factor[" + std::to_wstring(i) + L"]"] = 2.0;
        part.Add(scale);
        return part.Document();
    };
    Part<modScale> uniform(scaled(true), L"Scale", L"a");
    Part<modScale> perAxis(scaled(false), L"Scale", L"b");
    // Five values are compared and the uniform flag is the one that differs. The three factors are
    // 2.0 in both parts and agree although one scale is uniform and the other is not.
    EXPECT_DOUBLE_EQ(uniform.record->CompareParams(perAxis.record.get(), &list), 4.0 / 5.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m209"));
    EXPECT_EQ(uniform.record->GetParams()->CompareReferences(perAxis.record.get(), &list), 1.0);

    auto* scale = uniform.Params<modKvScale>();
    // Volume grows with the cube of the factor: 0.00024 * 8 = 0.00192 cubic metres, and after the
    // write with factor 3, 0.00024 * 27 = 0.00648.
    EXPECT_NEAR(SolidVolume(uniform.part), 8 * 0.1 * 0.06 * 0.04, 1e-12);
    scale->factorX.value = 3.0;
    scale->factorY.value = 3.0;
    scale->factorZ.value = 3.0;
    ASSERT_TRUE(uniform.record->WriteParams());
    EXPECT_NEAR(SolidVolume(uniform.part), 27 * 0.1 * 0.06 * 0.04, 1e-12);

    // Copying from a non-uniform source onto a uniform copy keeps Y and Z at X.
    auto* target = perAxis.Params<modKvScale>();
    // The 5 is set on the source's wrapper and never written to its part, so finding it after the
    // copy shows that CopyParams takes the wrapper's current values. The target held 3 until then.
    target->factorY.value = 5.0;
    scale->CopyParams(perAxis.record.get());
    EXPECT_FALSE(scale->uniform.value);
    EXPECT_EQ(scale->factorY.value, 5.0);
}

TEST_F(AppliedWrappers, ScalesAboutCoordinateSystemsCompareTheirPlacements) {
    auto scaled = [](double x) {
        PartBuilder part = Box();
        FeatureData system;
        system.typeName = L"CoordSys";
        system.name = L"System";
        // The first number moves the coordinate system along x and the rest of the record is the
        // same in all three parts. The system's name is the same too, so 0.01 of displacement is
        // the whole difference.
        system.values[L"Record"] = std::vector<double>{x, 0, 0, 0, 0, 1, 1, 0, 0};
        part.Add(system);
        FeatureData scale;
        scale.typeName = L"Scale";
        scale.name = L"Scale";
        scale.values[L"ScaleType"] = LONG{2};
        scale.values[L"Factor[0]"] = 2.0;
        scale.references[L"Reference"] = {FeatureRef(L"System")};
        part.Add(scale);
        return part.Document();
    };
    Part<modScale> a(scaled(0.0), L"Scale", L"a");
    Part<modScale> same(scaled(0.0), L"Scale", L"b");
    Part<modScale> moved(scaled(0.01), L"Scale", L"c");
    ASSERT_TRUE(a.Params<modKvScale>()->reference.value);
    EXPECT_EQ(a.record->GetParams()->CompareReferences(same.record.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // The placement is the single reference compared, so a difference takes the score from 1
    // straight to 0.
    EXPECT_EQ(a.record->GetParams()->CompareReferences(moved.record.get(), &list), 0.0);
    EXPECT_EQ(list.GetSize(), 1);
}

/// A box and a draft of `type` on its side faces; the parting-line kinds along three top edges
/// with sides `sides`.
DocumentData DraftPart(LONG type, std::vector<LONG> sides) {
    PartBuilder part = Box();
    FeatureData draft;
    draft.typeName = L"Draft";
    draft.name = L"Draft";
    draft.values[L"Type"] = type;
    // A small angle keeps the drafted faces within reach of points close to the neutral plane.
    draft.values[L"Angle"] = 0.001;
    if (type == 0) {
        draft.references[L"NeutralPlane"] = {FaceAt(0.05, 0.03, 0)};
        // The two side faces are picked just above the neutral plane z = 0, where a drafted face
        // has moved least, so the points still find them after the draft is applied.
        draft.references[L"Faces"] = {FaceAt(0, 0.03, 1e-4), FaceAt(0.1, 0.03, 1e-4)};
    } else {
        draft.values[L"StepType"] = LONG{3};
        draft.references[L"DirectionReference"] = {EdgeAt(0, 0, 0.02)};
        draft.references[L"PartingLines"] = {EdgeAt(0.05, 0, 0.04), EdgeAt(0.1, 0.03, 0.04),
                                             EdgeAt(0.05, 0.06, 0.04)};
        // Entry i belongs to the i-th parting line above, so `sides` should have three entries for
        // the parting-line kinds. Type 0 ignores the argument.
        for (std::size_t i = 0; i < sides.size(); ++i)
            draft.values[L"PartingLineDirection[" + std::to_wstring(i) + L"]"] = sides[i];
    }
    part.Add(draft);
    return part.Document();
}

TEST_F(AppliedWrappers, PartingDraftsCompareEntriesAndTheirSides) {
    // The usual "m919" has no place for a number. The text is replaced by a format before the
    // comparison, so the row's name tells which parting line differs.
    messages.SetText(919, L"Side %d");
    Part<modDraft> a(DraftPart(1, {0, 1, 0}), L"Draft", L"a");
    Part<modDraft> b(DraftPart(1, {0, 0, 0}), L"Draft", L"b");
    auto* draft = a.Params<modKvDraft>();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->draftType.value, 1);
    draft->draftAngle.value = 0.002;
    EXPECT_TRUE(a.record->WriteParams());
    EXPECT_NEAR(dynamic_cast<modKvDraft*>(a.Reread()->GetParams())->draftAngle.value, 0.002, 1e-12);
    // One of nine comparisons fails: the second parting line has side 1 in a and 0 in b. The row
    // counts lines from 1, hence "Side 2".
    EXPECT_DOUBLE_EQ(a.record->GetParams()->CompareReferences(b.record.get(), &list), 8.0 / 9.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"Side 2"));
    ClearCompareList(list);

    // Type 1 against type 3: the parting comparison; no step value compared.
    Part<modDraft> step(DraftPart(3, {0, 1, 0}), L"Draft", L"c");
    EXPECT_EQ(step.Params<modKvDraft>()->stepValue.value, 3);
    // Types 1 and 3 both have parting lines, so these are compared, with equal sides 0, 1, 0. The
    // step value belongs to type 3 alone and must give no row against type 1.
    EXPECT_EQ(a.record->GetParams()->CompareReferences(step.record.get(), &list), 1.0);
    a.record->CompareParams(step.record.get(), &list);
    EXPECT_FALSE(Row(list, L"m427"));
    ClearCompareList(list);

    // Type 0 against type 1: references count in full; type, angle, propagation compared.
    Part<modDraft> neutral(DraftPart(0, {}), L"Draft", L"d");
    EXPECT_EQ(neutral.record->GetParams()->CompareReferences(a.record.get(), &list), 1.0);
    // Compared with the step draft and not with a, whose angle was changed to 0.002. Both angles
    // are then 0.001, the propagation agrees and just the type differs: 2 of 3.
    EXPECT_DOUBLE_EQ(neutral.record->CompareParams(step.record.get(), &list), 2.0 / 3.0);
    int count = 0;
    IFace2** faces = nullptr;
    // The caller owns what comes back: each face that isn't null has to be released and the array
    // itself freed with delete[].
    ASSERT_TRUE(neutral.record->GetParams()->GetOwnFaces(&count, &faces));
    EXPECT_EQ(count, 2);
    for (int i = 0; i < count; ++i)
        if (faces[i])
            faces[i]->Release();
    delete[] faces;
    EXPECT_EQ(neutral.record->GetParams()->CompareReferences(neutral.Reread().get(), &list), 1.0);

    // Copying between step drafts carries the step value, from a type 1 draft it does not.
    auto* stepDraft = step.Params<modKvDraft>();
    auto stepRecord = step.Reread();
    auto* stepCopy = dynamic_cast<modKvDraft*>(stepRecord->GetParams());
    // The 6 is set on the wrapper after `stepCopy` was read, so the copy still holds 3 until
    // CopyParams brings the new value over.
    stepDraft->stepValue.value = 6;
    stepCopy->CopyParams(step.record.get());
    EXPECT_EQ(stepCopy->stepValue.value, 6);
}

TEST_F(AppliedWrappers, DraftsAndShellsRollThePartsBackOnlyToReadTheirEntities) {
    Part<modDraft> parting(DraftPart(1, {0, 1, 0}), L"Draft", L"a");
    Part<modDraft> step(DraftPart(3, {0, 1, 0}), L"Draft", L"c");
    Part<modDraft> neutral(DraftPart(0, {}), L"Draft", L"d");
    Part<modShell> housing(HousingExample(), L"Shell", L"housing");
    Part<modShell> twoRemoved(HousingExample(), L"Shell", L"housing2");
    // A shell removing two faces against one that removes one: no face list is compared.
    twoRemoved.Params<modKvShell>()->removedFaceCount.value = 2;
    auto sameShell = housing.Reread();
    struct Case {
        const char* what;
        modFeature* mine;
        modFeature* theirs;
        bool rollsBack;
    } cases[] = {
        {"parting against step drafts compare their parting lines", parting.record.get(), step.record.get(),
         true},
        {"a neutral against a parting draft compares no entity", neutral.record.get(), parting.record.get(),
         false},
        {"shells removing the same number of faces compare them", housing.record.get(), sameShell.get(),
         true},
        {"shells removing other numbers of faces", housing.record.get(), twoRemoved.record.get(), false},
    };
    for (const Case& c : cases) {
        // The log is cleared for each case, so an access recorded for one can't count for the
        // next.
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
        // The score is 1.0 in all four cases, so it can't tell whether entities were compared. The
        // log can: an AccessSelections entry is the sign that the part was rolled back. EXPECT
        // lets the loop go on to switch the log off after a failure.
        EXPECT_EQ(c.mine->GetParams()->CompareReferences(c.theirs, &list), 1.0) << c.what;
        EXPECT_EQ(!CallLog::Instance().Find("AccessSelections").empty(), c.rollsBack) << c.what;
        CallLog::Instance().SetEnabled(false);
    }
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(AppliedWrappers, DomeAndBreakCornerReadWriteAndCompare) {
    constexpr double kRadius = 0.02, kLength = 0.01;
    PartBuilder part;
    part.Extrude(L"Disc", Sketch(SketchPlane::Front()).Circle(0, 0, kRadius), kLength);
    FeatureData dome;
    dome.typeName = L"Dome";
    dome.name = L"Dome";
    dome.values[L"Height"] = 0.005;
    dome.references[L"Faces"] = {FaceAt(0, 0, kLength)};
    part.Add(dome);
    Part<modDome> domed(part.Document(), L"Dome", L"dome");
    auto* wrapper = domed.Params<modKvDome>();
    ASSERT_TRUE(wrapper);
    EXPECT_NEAR(wrapper->distance.value, 0.005, 1e-12);
    wrapper->distance.value = 0.008;
    ASSERT_TRUE(domed.record->WriteParams());
    const double h = 0.008;
    // The expected volume is the disc plus a spherical cap of height h on the same radius: about
    // 1.2566e-5 + 5.295e-6 = 1.7861e-5 cubic metres.
    EXPECT_NEAR(SolidVolume(domed.part),
                M_PI * kRadius * kRadius * kLength + M_PI * h * (3 * kRadius * kRadius + h * h) / 6, 1e-9);
    auto again = domed.Reread();
    EXPECT_EQ(domed.record->CompareParams(again.get(), &list), 1.0);
    EXPECT_EQ(domed.record->GetParams()->CompareReferences(again.get(), &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);

    PartBuilder cornered = Box();
    FeatureData corner;
    corner.typeName = L"BreakCornerFeat";
    corner.name = L"Corner";
    corner.values[L"CornerType"] = LONG{1};
    corner.values[L"CornerSize"] = 0.004;
    corner.references[L"Entities"] = {EdgeAt(0, 0, 0.02), EdgeAt(0.1, 0, 0.02)};
    cornered.Add(corner);
    Part<modBreakCorner> broken(cornered.Document(), L"Corner", L"corner");
    auto* breakCorner = broken.Params<modKvBreakCorner>();
    ASSERT_TRUE(breakCorner);
    EXPECT_EQ(breakCorner->entityCount.value, 2);
    // For corner type 1 the stored size goes to the first size and the second stays 0. The rounded
    // type used further down has its size set in the second one.
    EXPECT_NEAR(breakCorner->size1.value, 0.004, 1e-12);
    EXPECT_EQ(breakCorner->size2.value, 0.0);
    auto rounded = broken.Reread();
    auto* other = dynamic_cast<modKvBreakCorner*>(rounded->GetParams());
    // Changes the second reading's wrapper and not the part, so both records still stand on the
    // same corner feature.
    other->cornerType.value = 2;
    other->size2.value = 0.004;
    EXPECT_DOUBLE_EQ(broken.record->CompareParams(rounded.get(), &list), 0.5);
    // The one row is for the corner type. The second sizes, 0 and 0.004, differ as well but give
    // no row of their own.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"m832"));
    ClearCompareList(list);
    EXPECT_EQ(broken.record->GetParams()->CompareReferences(rounded.get(), &list), 1.0);

    // Written as rounded corners, the part regenerates with them.
    breakCorner->cornerType.value = 2;
    breakCorner->size2.value = 0.004;
    ASSERT_TRUE(broken.record->WriteParams());
    // Rounding a square edge with radius r takes away r * r * (1 - pi / 4) of its cross-section.
    // Two edges of 0.04 height lose about 2.75e-7 of the box's 0.00024 cubic metres.
    EXPECT_NEAR(SolidVolume(broken.part), 0.1 * 0.06 * 0.04 - 2 * 0.004 * 0.004 * (1 - M_PI / 4) * 0.04,
                1e-12);
}

// ---- failures ----

TEST_F(AppliedWrappers, WithoutDefinitionOtherWrapperOrSelectionAccessEachAnswersItsFailure) {
    const DocumentData data = HousingExample();
    kv::ComPtr<IModelDoc2> part = OpenTestPart(data, L"housing");
    // An extrusion serves as the feature for all twelve record types. It exists, but its
    // definition is none of those the wrappers read.
    kv::ComPtr<IFeature> box = FeatureNamed(part, L"Box");
    std::vector<std::unique_ptr<modFeature>> records;
    records.push_back(std::make_unique<modDraft>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modShell>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modScale>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modBreakCorner>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modDome>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modCircularPattern>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modLinearPattern>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modCurveDrivenPattern>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modMirrorPattern>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modMirrorSolid>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modSketchPattern>(box.Get(), part.Get()));
    records.push_back(std::make_unique<modTablePattern>(box.Get(), part.Get()));
    for (const auto& record : records) {
        // Adds the feature type to a failure message, since the same checks run for all the
        // records.
        SCOPED_TRACE(record->GetFeatType());
        EXPECT_FALSE(record->ReadParams());
        // The solid mirror is left out of the write check, so nothing is laid down here about what
        // its WriteParams answers for a foreign feature.
        if (record->GetFeatType() != dnfdfMirrorSolid) {
            EXPECT_FALSE(record->WriteParams());
        }
        // Without another record the score is 0.0 and no row is added, for the parameters and the
        // references alike. CopyParams returns nothing, so there the check is that it gets through
        // a null source.
        EXPECT_EQ(record->CompareParams(nullptr, &list), 0.0);
        EXPECT_EQ(record->GetParams()->CompareReferences(nullptr, &list), 0.0);
        record->CopyParams(nullptr);
    }
    EXPECT_EQ(list.GetSize(), 0);

    // A refused selection access (no document to grant it for).
    kv::ComPtr<IFeature> shellFeature = FeatureNamed(part, L"Shell");
    modShell withDocument(shellFeature.Get(), part.Get());
    // The feature is valid but the record has no document. A comparison that can't get at the
    // selections counts in full and reports nothing, so a score of 1.0 doesn't prove that the
    // faces were compared.
    modShell refused(shellFeature.Get(), nullptr);
    EXPECT_EQ(withDocument.GetParams()->CompareReferences(&refused, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace
