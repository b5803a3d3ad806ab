// The extrusion's reference comparison: profile sketch, reference pair, end references of every
// kind and the extra number, on parts built in code.
#include "featurewrappers/modFeatureRecords.h"
#include "featurewrappers/modKvExtrude.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/model/CallLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

/// A 100 × 100 × 10 mm plate from z = 30 to 40 mm and a 40 × 20 mm extrusion "E" from the front
/// plane, which `setUp` gives its end condition.
kv::ComPtr<IModelDoc2> PlateAndExtrusion(const std::function<void(FeatureData&)>& setUp,
                                         const wchar_t* title) {
    PartBuilder part;
    // Every length here is in metres. E lies wholly under the plate and is 10 mm deep by default,
    // so a blind E ends at z = 10 mm, 20 mm below the plate. The end references below can
    // therefore name plate geometry that E does not touch by itself.
    part.Extrude(L"Plate", Sketch(SketchPlane::Front(0.03)).Rectangle(-0.03, -0.04, 0.07, 0.06), 0.01);
    FeatureData& e = part.Extrude(L"E", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    // Has to run before part.Document() is opened: setUp changes the builder's feature through the
    // reference, and the opened part is made from the builder's state.
    setUp(e);
    return OpenTestPart(part.Document(), title);
}

struct ExtrudeReferenceTest : ::testing::Test {
    // The value-text maps are filled before each test. Filling them again does no harm:
    // ParamLabelMaps in modParam_test.cpp checks that a second fill keeps the same entries.
    void SetUp() override { InitParamLabelMaps(); }
    /// The two "E" features' reference comparison with a list, then without one.
    double Compare(IModelDoc2* a, IModelDoc2* b, dnCompareList* list) {
        kv::ComPtr<IFeature> first = FeatureNamed(a, L"E");
        kv::ComPtr<IFeature> second = FeatureNamed(b, L"E");
        // EXPECT and not ASSERT, because a fatal gtest assertion can only return from a void
        // function and this one returns the score.
        EXPECT_TRUE(first && second);
        modBossExtrude recordA(first, a);
        modBossExtrude recordB(second, b);
        const double withList = recordA.CompareReferences(&recordB, list);
        // Only the first comparison gets the list, so the row counts checked by the tests come
        // from one run. The list is not cleared here: a caller that expects rows clears them
        // before it reuses the list.
        EXPECT_EQ(recordA.CompareReferences(&recordB, nullptr), withList) << "the same score without a list";
        return withList;
    }
    // As a fixture member it is in place before SetUp runs and stays until the test body has
    // finished with its parts and records.
    ScopedTestMessages messages;
};

// Returns a setup function for PlateAndExtrusion. The coordinates are captured by value, so the
// function can be used after this call has returned. The vertex is picked by its position in
// metres, which must fall on a corner of the plate.
auto UpToVertex(double x, double y, double z) {
    return [=](FeatureData& e) {
        e.values[L"EndCondition[0]"] = LONG{3};
        e.references[L"EndReference[0]"] = {VertexAt(x, y, z)};
        // E's rectangle lies inside the plate's outline, so an end at z = 40 mm takes it through
        // the plate. With merging off the two are not joined.
        e.values[L"MergeResult"] = false;
    };
}

TEST_F(ExtrudeReferenceTest, RollsThePartsBackOnlyWhenAComparisonReadsWhatTheyShowThen) {
    // A blind boss reads no entity and counts no body: rolling both parts back and forward for
    // each pair of a score matrix would change nothing it compares.
    kv::ComPtr<IModelDoc2> blind = PlateAndExtrusion([](FeatureData&) {}, L"blind");
    kv::ComPtr<IModelDoc2> blind2 = PlateAndExtrusion([](FeatureData&) {}, L"blind2");
    kv::ComPtr<IModelDoc2> vertex = PlateAndExtrusion(UpToVertex(0.07, 0.06, 0.04), L"vertex");
    kv::ComPtr<IModelDoc2> vertex2 = PlateAndExtrusion(UpToVertex(0.07, 0.06, 0.04), L"vertex2");
    dnCompareList list;
    // Cleared and enabled only once all four parts are open, so that calls made while building
    // them cannot count as calls of a comparison.
    CallLog::Instance().Clear();
    CallLog::Instance().SetEnabled(true);
    EXPECT_EQ(Compare(blind, blind2, &list), 1.0);
    EXPECT_TRUE(CallLog::Instance().Find("AccessSelections").empty());
    EXPECT_EQ(Compare(vertex, vertex2, &list), 1.0);
    // Needs no second Clear: the log held no AccessSelections after the blind pair, so one found
    // now comes from the vertex pair.
    EXPECT_FALSE(CallLog::Instance().Find("AccessSelections").empty());
    // The log is one shared instance, so it is switched off again before the test ends.
    CallLog::Instance().SetEnabled(false);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(ExtrudeReferenceTest, AVertexEndReferenceComparesItsPoint) {
    kv::ComPtr<IModelDoc2> a = PlateAndExtrusion(UpToVertex(0.07, 0.06, 0.04), L"a");
    kv::ComPtr<IModelDoc2> same = PlateAndExtrusion(UpToVertex(0.07, 0.06, 0.04), L"same");
    // Another corner of the same top face. Both extrusions end at z = 40 mm, so the end height
    // cannot tell them apart, only the referenced point.
    kv::ComPtr<IModelDoc2> other = PlateAndExtrusion(UpToVertex(-0.03, 0.06, 0.04), L"other");
    dnCompareList list;
    EXPECT_EQ(Compare(a, same, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Profile sketch, pair count, end kind, the point and the extra number: one of five differs.
    EXPECT_DOUBLE_EQ(Compare(a, other, &list), 4.0 / 5.0);
    ASSERT_EQ(list.GetSize(), 1);
    const dnCompareInfo* row = *list.ElementAt(0);
    EXPECT_EQ(row->name, CString(L"m733"));
    EXPECT_EQ(row->kind, 9);
    // Comes after the last use of row, which still refers to an element of the list.
    ClearCompareList(list);
}

TEST_F(ExtrudeReferenceTest, EndReferencesOfEachKindCompareTheirOwnWay) {
    // The point (-20, -30) mm is inside the plate's outline but outside E's rectangle, so it picks
    // a plate face at a spot E never covers. z = 0.03 gives the bottom face and z = 0.04 the top
    // one.
    auto upToFace = [](double z) {
        return [=](FeatureData& e) {
            e.values[L"EndCondition[0]"] = LONG{4};
            e.references[L"EndReference[0]"] = {FaceAt(-0.02, -0.03, z)};
        };
    };
    // With end condition 5 the depth is the distance kept from the face: 0.005 ends E at z = 25 mm
    // and 0.002 at z = 28 mm, both measured from the bottom face at 30 mm.
    auto offsetFrom = [](double depth) {
        return [=](FeatureData& e) {
            e.values[L"EndCondition[0]"] = LONG{5};
            e.values[L"Depth[0]"] = depth;
            e.references[L"EndReference[0]"] = {FaceAt(-0.02, -0.03, 0.03)};
        };
    };
    auto upToBody = [](FeatureData& e) {
        e.values[L"EndCondition[0]"] = LONG{7};
        // A body is named by its index, while vertices and faces are found by a point on them.
        e.references[L"EndReference[0]"] = {BodyRef(0)};
    };
    kv::ComPtr<IModelDoc2> bottom = PlateAndExtrusion(upToFace(0.03), L"bottom");
    kv::ComPtr<IModelDoc2> bottom2 = PlateAndExtrusion(upToFace(0.03), L"bottom2");
    kv::ComPtr<IModelDoc2> top = PlateAndExtrusion(upToFace(0.04), L"top");
    kv::ComPtr<IModelDoc2> offset = PlateAndExtrusion(offsetFrom(0.005), L"offset");
    kv::ComPtr<IModelDoc2> offset2 = PlateAndExtrusion(offsetFrom(0.002), L"offset2");
    kv::ComPtr<IModelDoc2> body = PlateAndExtrusion(upToBody, L"body");
    kv::ComPtr<IModelDoc2> body2 = PlateAndExtrusion(upToBody, L"body2");
    kv::ComPtr<IModelDoc2> vertex = PlateAndExtrusion(UpToVertex(0.07, 0.06, 0.04), L"vertex");

    dnCompareList list;
    EXPECT_EQ(Compare(bottom, bottom2, &list), 1.0);
    EXPECT_EQ(Compare(offset, offset2, &list), 1.0) << "the offset is a parameter, not a reference";
    EXPECT_EQ(Compare(body, body2, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);

    // Face against face: kind, then the selection types, then the faces themselves.
    EXPECT_DOUBLE_EQ(Compare(bottom, top, &list), 5.0 / 6.0);
    // A face end counts six items: profile sketch, pair, end kind, selection types, faces and
    // extra number. That is one more than a vertex end, which has no selection types to compare.
    // Only the faces differ, hence 5/6 and a single row.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m727"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m39"));
    ClearCompareList(list);

    // Different end conditions compare no end reference.
    EXPECT_EQ(Compare(vertex, bottom, &list), 1.0);
    // The score stays at exactly 1.0, so the differing end conditions are not held against the
    // references either.
    EXPECT_EQ(list.GetSize(), 0);
}

// Calls the wrapper's comparison steps one at a time, with the wrapper as its own counterpart. The
// counters are never reset, so each step must raise both by exactly one, from 1 to 2 to 3.
TEST_F(ExtrudeReferenceTest, PairsOfNothingAndTheExtraNumberCountOnce) {
    kv::ComPtr<IModelDoc2> a = PlateAndExtrusion([](FeatureData&) {}, L"a");
    kv::ComPtr<IFeature> feature = FeatureNamed(a, L"E");
    modBossExtrude record(feature, a);
    auto* wrapper = dynamic_cast<modKvExtrude*>(record.GetParams());
    ASSERT_TRUE(wrapper && wrapper->profileSketch.value);
    EXPECT_TRUE(wrapper->profileSketchFlag.value);
    double compared = 0;
    double equal = 0;
    // A blind extrusion has no reference pair, yet "none on both sides" still counts as one
    // comparison that came out equal. The null list shows that counting does not depend on rows.
    wrapper->CompareReferencePair(wrapper, nullptr, &compared, &equal);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(equal, 1);
    wrapper->CompareExtraNumber(wrapper, nullptr, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 2);
    // End references absent on both sides: only the kinds count.
    wrapper->CompareEndReference(wrapper, nullptr, 1, &compared, &equal);
    EXPECT_EQ(compared, 3);
    EXPECT_EQ(equal, 3);

    modBossExtrude empty(nullptr, nullptr);
    EXPECT_EQ(empty.CompareReferences(&record, nullptr), 1.0) << "nothing to compare without a definition";
    // The opposite of the case above: a record that has a definition scores 0.0 when there is no
    // other record to compare with.
    EXPECT_EQ(record.CompareReferences(nullptr, nullptr), 0.0);
}

} // namespace

namespace {

TEST_F(ExtrudeReferenceTest, AnOffsetEndReadsItsFlagsAndComparesTheOffset) {
    auto offset = [](double depth, bool reverse) {
        return [=](FeatureData& e) {
            e.values[L"EndCondition[0]"] = LONG{5};
            e.values[L"Depth[0]"] = depth;
            e.values[L"ReverseOffset[0]"] = reverse;
            e.references[L"EndReference[0]"] = {FaceAt(-0.02, -0.03, 0.03)};
        };
    };
    kv::ComPtr<IModelDoc2> a = PlateAndExtrusion(offset(0.005, false), L"a");
    kv::ComPtr<IModelDoc2> b = PlateAndExtrusion(offset(0.002, false), L"b");
    modBossExtrude first(FeatureNamed(a, L"E"), a);
    modBossExtrude second(FeatureNamed(b, L"E"), b);
    auto* wrapper = dynamic_cast<modKvExtrude*>(first.GetParams());
    ASSERT_TRUE(wrapper);
    // The host values arrive in separate fields: EndCondition[0] in endConditionFirst,
    // ReverseOffset[0] in endFlag789First and Depth[0] in depthFirst, which holds the offset for
    // end condition 5.
    EXPECT_EQ(wrapper->endConditionFirst.value, 5);
    EXPECT_FALSE(wrapper->endFlag789First.value);
    EXPECT_NEAR(wrapper->depthFirst.value, 0.005, 1e-12);
    // The merged part reaches 5 mm short of the plate's bottom face.
    EXPECT_NEAR(SolidVolume(a), 0.1 * 0.1 * 0.01 + 0.04 * 0.02 * 0.025, 1e-12);
    dnCompareList list;
    first.CompareParams(&second, &list);
    // Offsets of 5 and 2 mm give a row here, although CompareReferences scores the same two
    // offsets 1.0. The difference belongs to the parameters alone.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m455"));
    EXPECT_EQ((*list.ElementAt(0))->kind, 1);
    ClearCompareList(list);
    // GetParams gives access to the record's own wrapper, not to a copy, so a field changed here
    // is what WriteParams sends to the host.
    wrapper->endFlag789First.value = true;
    EXPECT_TRUE(first.WriteParams());
    // A new record reads the host feature again. Checking the old wrapper would only show the
    // value just assigned to it.
    modBossExtrude reread(FeatureNamed(a, L"E"), a);
    EXPECT_TRUE(dynamic_cast<modKvExtrude*>(reread.GetParams())->endFlag789First.value);
}

TEST_F(ExtrudeReferenceTest, AThinWallOnAnOpenChainWritesItsThinType) {
    PartBuilder builder;
    builder.ThinExtrude(L"E", Sketch(SketchPlane::Front()).Line(0, 0, 0.04, 0), 0.01, 0.002);
    kv::ComPtr<IModelDoc2> part = OpenTestPart(builder.Document(), L"thin");
    kv::ComPtr<IFeature> feature = FeatureNamed(part, L"E");
    // The factory picks the record type from the feature and leaves ownership to the caller, hence
    // the unique_ptr.
    std::unique_ptr<modFeature> record(CreateFeatureRecord(feature, part));
    ASSERT_TRUE(record);
    auto* wrapper = dynamic_cast<modKvExtrude*>(record->GetParams());
    ASSERT_TRUE(wrapper && wrapper->thin.value);
    // The area of the wall's face, 40 mm of line by 10 mm of depth. Multiplied by a thickness it
    // gives the volume: 2 mm makes 8e-7 cubic metres.
    const double wall = 0.04 * 0.01;
    EXPECT_NEAR(SolidVolume(part), wall * 0.002, 1e-12);
    wrapper->thinType.value = 3;
    // Type 3 puts a thickness on each side of the line, so the wall grows to 2 + 3 = 5 mm.
    wrapper->thinValueSecond.value = 0.003;
    EXPECT_TRUE(record->WriteParams());
    EXPECT_NEAR(SolidVolume(part), wall * 0.005, 1e-12) << "both sides of the chain";
    wrapper->thinType.value = 0;
    EXPECT_TRUE(record->WriteParams());
    // The second thickness is still 0.003 in the wrapper, but type 0 does not use it and the wall
    // is 2 mm again.
    EXPECT_NEAR(SolidVolume(part), wall * 0.002, 1e-12);
    EXPECT_TRUE(record->ReadParams());
    EXPECT_EQ(wrapper->thinType.value, 0);
}

TEST_F(ExtrudeReferenceTest, AThinWallReadsItsCornerOptionAndRadiusAndComparesThem) {
    // Two lines that meet at the origin, because the corner option needs a corner to act on; a
    // single line has none.
    const Sketch chain = Sketch(SketchPlane::Front()).Line(0, 0.02, 0, 0).Line(0, 0, 0.04, 0);
    auto thinPart = [&](bool corners, double radius, const wchar_t* title) {
        PartBuilder builder;
        FeatureData& e = builder.ThinExtrude(L"E", chain, 0.01, 0.002);
        // Without corners neither value is set and radius is ignored, so the sharp part shows what
        // is read when the feature lacks them.
        if (corners) {
            e.values[L"ThinFilletCorners"] = true;
            e.values[L"ThinFilletRadius"] = radius;
        }
        return OpenTestPart(builder.Document(), title);
    };
    kv::ComPtr<IModelDoc2> sharp = thinPart(false, 0.0, L"sharp");
    kv::ComPtr<IModelDoc2> round5 = thinPart(true, 0.005, L"round5");
    kv::ComPtr<IModelDoc2> round4 = thinPart(true, 0.004, L"round4");
    std::unique_ptr<modFeature> a(CreateFeatureRecord(FeatureNamed(sharp, L"E"), sharp));
    std::unique_ptr<modFeature> b(CreateFeatureRecord(FeatureNamed(round5, L"E"), round5));
    std::unique_ptr<modFeature> c(CreateFeatureRecord(FeatureNamed(round4, L"E"), round4));
    ASSERT_TRUE(a && b && c);
    auto* plain = dynamic_cast<modKvExtrude*>(a->GetParams());
    auto* rounded = dynamic_cast<modKvExtrude*>(b->GetParams());
    ASSERT_TRUE(plain && rounded);
    EXPECT_FALSE(plain->thinOption1156.value);
    EXPECT_TRUE(rounded->thinOption1156.value);
    EXPECT_NEAR(rounded->thinValue1157.value, 0.005, 1e-12);

    const struct {
        const char* name;
        modFeature* other;
        // Expected rows in list order. With the option on one side only, the option's row stands
        // alone and no radius row joins it; the radii give a row when both sides have the option
        // on.
        std::vector<std::wstring> rows;
    } cases[] = {
        {"the option on one side only", a.get(), {L"m1156"}},
        {"two radii", c.get(), {L"m1157"}},
        {"the same wall", b.get(), {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        dnCompareList list;
        b->CompareParams(row.other, &list);
        std::vector<std::wstring> names;
        for (int i = 0; i < list.GetSize(); ++i)
            names.push_back((*list.ElementAt(i))->name.GetString());
        EXPECT_EQ(names, row.rows);
        ClearCompareList(list);
    }
}

} // namespace
