// The feature record, the wrapper base and the fillet wrapper on the example bracket and on parts
// built in code.
#include "featurewrappers/modFeatureRecords.h"
#include "featurewrappers/modKvChamfer.h"
#include "featurewrappers/modKvExtrude.h"
#include "featurewrappers/modKvFillet.h"
#include "featurewrappers/modKvHole.h"
#include "featurewrappers/modKvWzdHole.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/features/IAppliedFeatureData.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/model/CallLog.h"
#include "host/model/DocumentObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

// Drives feature records and their parameter wrappers through parts opened in the host model. A
// test builds a record on a named feature, reaches its wrapper through GetParams and a
// dynamic_cast, then reads, edits, writes or compares values. Comparisons return a share of equal
// items and append rows for differences to a list, which has to be emptied between checks because
// its size is asserted. After a write, a second record built on the same feature shows what the
// host holds, since the first one still carries the values the test put in. Records built on null
// pointers hold plain values for comparisons that need no part.
LONG FaceCount(IFeature* feature) {
    // Starting at -1 keeps a call that leaves the count untouched apart from a feature with zero
    // faces, which the suppression test expects as a real answer. The feature pointer is
    // dereferenced without a check, so callers pass a non-null one.
    LONG count = -1;
    feature->GetFaceCount(&count);
    return count;
}

/// A wrapper of the base alone, for the features whose own wrapper is not the subject.
class BaseOnly : public modKvFeature {
public:
    using modKvFeature::modKvFeature;
    // The three overrides do no work: reading reports success, writing reports failure and copying
    // leaves the target alone. What a test sees through this wrapper therefore comes from the
    // members of modKvFeature.
    bool ReadParams() override { return true; }
    bool WriteParams() override { return false; }
    void CopyParams(modFeature*) override {}
};

// The type tag is fixed to dnfdfExtrude whatever feature is passed in, and the tests below put
// this record on a cut and a fillet too. Use it for names, suppression, colour and appearance, not
// for checks on the feature type or on parameters.
class BaseRecord : public modFeatureOf<dnfdfExtrude> {
public:
    BaseRecord(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
        // The wrapper is handed a pointer back to the record that holds it, so it is created in
        // the constructor body, once the base part of the record has its feature and document.
        SetParams(new BaseOnly(this));
    }
};

// gtest builds a new fixture object for each test, so both parts are opened again every time and
// the label maps are initialised repeatedly within one process.
class BracketTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitParamLabelMaps();
        bracket = OpenTestPart(BracketExample(), L"bracket");
        bracketV2 = OpenTestPart(BracketV2Example(), L"bracket-v2");
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests can use
        // both parts without checking them again.
        ASSERT_TRUE(bracket && bracketV2);
    }
    // Declared before the parts, so it is constructed first and destroyed last: it is still in
    // place while the two documents are released.
    ScopedTestMessages messages;
    kv::ComPtr<IModelDoc2> bracket;
    kv::ComPtr<IModelDoc2> bracketV2;
};

// Seven values are compared and the radius alone differs, 0.004 against 0.005, so the score is 6 /
// 7 and one row is pushed.
TEST_F(BracketTest, FilletRadiusFourAgainstFiveScoresSixOfSeven) {
    kv::ComPtr<IFeature> a = FeatureNamed(bracket, L"Edge Fillet");
    kv::ComPtr<IFeature> b = FeatureNamed(bracketV2, L"Edge Fillet");
    ASSERT_TRUE(a && b);
    modFillet first(a, bracket);
    modFillet second(b, bracketV2);
    EXPECT_EQ(first.GetFeatType(), dnfdfFillet);
    EXPECT_EQ(first.GetName(), CString(L"Edge Fillet"));
    auto* fillet = dynamic_cast<modKvFillet*>(first.GetParams());
    ASSERT_TRUE(fillet);
    EXPECT_NEAR(fillet->radius.value, 0.004, 1e-12);
    dnCompareList list;
    EXPECT_DOUBLE_EQ(first.CompareParams(&second, &list), 6.0 / 7.0);
    ASSERT_EQ(list.GetSize(), 1);
    // ElementAt returns a pointer to the stored element, which is itself a pointer to the row,
    // hence the extra dereference. The row is not used after the list is cleared.
    const dnCompareInfo* row = *list.ElementAt(0);
    EXPECT_EQ(row->name, CString(L"m54"));
    EXPECT_EQ(row->kind, 1);
    // Text 0 belongs to the record the comparison is called on and text 1 to its argument. Lengths
    // are in metres and printed with six decimals, so a 4 mm radius reads 0.004000.
    EXPECT_EQ(row->GetValueText(0), CString(L"0.004000"));
    EXPECT_EQ(row->GetValueText(1), CString(L"0.005000"));
    // Without this the row above would still be counted by the size check at the end of the test,
    // which has to show that a null partner adds nothing.
    ClearCompareList(list);
    // The list is optional: passing null drops the rows but must not change the score. Score gives
    // the same 6 / 7 for this pair.
    EXPECT_DOUBLE_EQ(first.CompareParams(&second, nullptr), 6.0 / 7.0);
    EXPECT_DOUBLE_EQ(first.Score(&second), 6.0 / 7.0);
    EXPECT_EQ(first.CompareParams(nullptr, &list), 0.0);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(BracketTest, FilletWritesReadsBackAndRefusesAnOutOfRangeRadius) {
    kv::ComPtr<IFeature> feature = FeatureNamed(bracket, L"Edge Fillet");
    modFillet record(feature, bracket);
    auto* fillet = dynamic_cast<modKvFillet*>(record.GetParams());
    ASSERT_TRUE(fillet);
    // Taken before the write and compared after it: a new radius changes the size of the round but
    // not the number of its faces.
    const LONG faces = FaceCount(feature);
    fillet->radius.value = 0.003;
    EXPECT_TRUE(record.WriteParams());
    // A second record reads its values from the host feature. Checking the first record would
    // prove nothing, because its radius is the number the test itself has just assigned.
    modFillet reread(feature, bracket);
    EXPECT_NEAR(dynamic_cast<modKvFillet*>(reread.GetParams())->radius.value, 0.003, 1e-12);
    EXPECT_EQ(FaceCount(feature), faces);

    // A negative radius has to make WriteParams return false and leave the feature at 0.003, the
    // value of the last successful write, not at the 0.004 the part was opened with.
    fillet->radius.value = -0.001;
    EXPECT_FALSE(record.WriteParams());
    modFillet unchanged(feature, bracket);
    EXPECT_NEAR(dynamic_cast<modKvFillet*>(unchanged.GetParams())->radius.value, 0.003, 1e-12);
}

TEST_F(BracketTest, FilletWritesWithoutRollingThePartBackUnlessItsSelectionFlagChanges) {
    kv::ComPtr<IFeature> feature = FeatureNamed(bracket, L"Edge Fillet");
    modFillet record(feature, bracket);
    auto* fillet = dynamic_cast<modKvFillet*>(record.GetParams());
    ASSERT_TRUE(fillet);
    // Reads the flag straight from the feature, without the wrapper under test. Each call asks for
    // a fresh definition, so it reports what the feature holds at that moment and not what an
    // earlier call saw.
    auto hostFlag = [&] {
        kv::ComPtr<IFeatureData> definition;
        feature->GetDefinition(&definition);
        kv::ComPtr<IFilletData2> data;
        VARIANT_BOOL flag = -1;
        if (definition && SUCCEEDED(definition.As(data)) && data)
            data->get_FlagC(&flag);
        return flag;
    };
    const VARIANT_BOOL held = hostFlag();
    ASSERT_NE(held, -1);
    // The order of the rows matters, since each starts from the flag the previous one left. The
    // first repeats the held value and needs no rollback, the second flips it and does, and the
    // third repeats the flipped value, which is by then the held one.
    struct Case {
        bool flag;
        bool rollsBack;
    } cases[] = {{held != 0, false}, {held == 0, true}, {held == 0, false}};
    for (const Case& c : cases) {
        // The radius grows by 0.0005 on every pass, from 0.004 through 0.0045 and 0.005 to 0.0055.
        // Each write thus carries a real change, and the passes that keep the flag show that a
        // radius alone causes no rollback.
        fillet->radius.value += 0.0005;
        fillet->flag1155.value = c.flag;
        // The log is one shared instance, so older entries are dropped before recording starts.
        // Recording stops again before hostFlag runs, which keeps the test's own host calls out of
        // the log.
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
        EXPECT_TRUE(record.WriteParams());
        // An AccessSelections entry is the trace a rollback leaves, so finding one or none tells
        // which path WriteParams took.
        EXPECT_EQ(!CallLog::Instance().Find("AccessSelections").empty(), c.rollsBack) << c.flag;
        CallLog::Instance().SetEnabled(false);
        EXPECT_EQ(hostFlag() != 0, c.flag);
    }
}

// Both calls answer 1 when they change the state and 0 when the feature is already in the state
// asked for. The steps build on each other: unsuppressing returns 1 at the end only because the
// feature was suppressed before.
TEST_F(BracketTest, SuppressingTheFilletRemovesAndRestoresItsFaces) {
    kv::ComPtr<IFeature> feature = FeatureNamed(bracket, L"Edge Fillet");
    modFillet record(feature, bracket);
    const LONG faces = FaceCount(feature);
    // The later check for zero faces while suppressed says something only if the fillet owns faces
    // to begin with.
    ASSERT_GT(faces, 0);
    EXPECT_EQ(record.GetParams()->UnsuppressFeature(), 0); // not suppressed
    EXPECT_EQ(record.GetParams()->SuppressFeature(), 1);
    EXPECT_EQ(FaceCount(feature), 0);
    EXPECT_EQ(record.GetParams()->SuppressFeature(), 0); // already suppressed
    EXPECT_EQ(record.GetParams()->UnsuppressFeature(), 1);
    EXPECT_EQ(FaceCount(feature), faces);
}

TEST_F(BracketTest, NamesSuppressionAndCopies) {
    // Two records on the same cut, told apart by their configuration name alone. The suppression
    // comparison must look the state up per configuration, and the cut's state differs between
    // Default and Light, which gives 0.0 and one row.
    BaseRecord cutDefault(FeatureNamed(bracket, L"Lightening Cut"), bracket);
    BaseRecord cutLight(FeatureNamed(bracket, L"Lightening Cut"), bracket);
    cutDefault.configurationName = L"Default";
    cutLight.configurationName = L"Light";
    dnCompareList list;
    EXPECT_EQ(cutDefault.CompareSuppression(&cutLight, &list), 0.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m6"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"m4"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(1), CString(L"m5"));
    ClearCompareList(list);
    // A record agrees with itself and scores 1.0 without a row. A null partner scores 0.0, also
    // without a row, so an empty list alone does not mean equality.
    EXPECT_EQ(cutDefault.CompareSuppression(&cutDefault, &list), 1.0);
    EXPECT_EQ(cutDefault.CompareSuppression(nullptr, &list), 0.0);
    EXPECT_EQ(list.GetSize(), 0);

    BaseRecord upper(FeatureNamed(bracket, L"Edge Fillet"), bracket);
    // Only the name kept in the record changes here. The match with the name read from the other
    // part shows that CompareName ignores case, and that the two records need not be of the same
    // class.
    upper.featureName = L"EDGE FILLET";
    modFillet lower(FeatureNamed(bracketV2, L"Edge Fillet"), bracketV2);
    EXPECT_EQ(upper.CompareName(&lower), 1.0);
    EXPECT_EQ(upper.CompareName(nullptr), 0.0);

    // Copying skips mode-7 members and takes the others.
    modFillet target(FeatureNamed(bracket, L"Edge Fillet"), bracket);
    auto* source = dynamic_cast<modKvFillet*>(lower.GetParams());
    source->flag51.value = false;
    // The mode on the source side decides what is copied. The source holds false but is marked to
    // be skipped, so the target keeps its own true, while the unmarked radius of 0.005 replaces
    // the target's 0.004.
    source->flag51.mode = kModeSkip;
    target.CopyParams(&lower);
    auto* copied = dynamic_cast<modKvFillet*>(target.GetParams());
    EXPECT_NEAR(copied->radius.value, 0.005, 1e-12);
    EXPECT_TRUE(copied->flag51.value);
}

TEST(FeatureRecord, OwnColourPacksAndAppearanceCompares) {
    ScopedTestMessages messages;
    PartBuilder builder;
    // The nine numbers are three colour fractions followed by six light values. That is why
    // lightValues[5] is expected to be 0.6, the ninth entry.
    builder.Extrude(L"Green", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01).appearance =
        std::array<double, 9>{0.5, 1.0, 0.2, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    builder.Extrude(L"Plain", Sketch(SketchPlane::Front()).Rectangle(0.02, 0, 0.03, 0.01), 0.01);
    kv::ComPtr<IModelDoc2> part = OpenTestPart(builder.Document(), L"colours");
    BaseRecord green(FeatureNamed(part, L"Green"), part);
    BaseRecord plain(FeatureNamed(part, L"Plain"), part);
    // Red sits in the lowest byte, green is multiplied by 256 and blue by 65536. Fractions are
    // scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and becomes 127, 1.0 gives 255 and
    // 0.2 gives 51.
    EXPECT_EQ(green.GetColour().value, 127u + 255u * 256u + 51u * 65536u);
    EXPECT_TRUE(green.GetOwnAppearance().value);
    EXPECT_TRUE(green.GetParams()->lightProps.value.fromFeature);
    EXPECT_DOUBLE_EQ(green.GetParams()->lightProps.value.lightValues[5], 0.6);
    // This value cannot collide with a real colour, because three packed bytes reach at most
    // 0x00FFFFFF.
    EXPECT_EQ(plain.GetColour().value, 0xFFFFFFFFu); // no tool document: no default colour
    EXPECT_FALSE(plain.GetOwnAppearance().value);
    EXPECT_EQ(PackColour(0.5, 1.0, 0.2), 127u + 255u * 256u + 51u * 65536u);

    dnCompareList list;
    EXPECT_EQ(green.CompareAppearance(&plain, &list), 0.0);
    // The row is searched for by name because an appearance comparison may push others beside it,
    // so neither its position nor the size of the list is assumed.
    bool colourRow = false;
    for (int i = 0; i < list.GetSize(); ++i)
        if ((*list.ElementAt(i))->name == CString(L"m1131")) {
            colourRow = true;
            // The text takes the packed number apart again into red, green and blue. The leading
            // blank is part of the expected string.
            EXPECT_EQ((*list.ElementAt(i))->GetValueText(0), CString(L" (127,255,51)"));
        }
    EXPECT_TRUE(colourRow);
    ClearCompareList(list);
    EXPECT_EQ(green.CompareAppearance(&green, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);

    // No colour: nothing is painted (the feature keeps no own material).
    plain.GetParams()->ApplyColour();
    BaseRecord again(FeatureNamed(part, L"Plain"), part);
    EXPECT_FALSE(again.GetOwnAppearance().value);
    // The colour is set on the record but painted through its wrapper, so ApplyColour has to take
    // the value from the record it belongs to. Pure blue packs to 255 * 65536, which a new record
    // must then read back from the part.
    green.packedColour.value = PackColour(0.0, 0.0, 1.0);
    green.GetParams()->ApplyColour();
    BaseRecord blue(FeatureNamed(part, L"Green"), part);
    EXPECT_EQ(blue.GetColour().value, 255u * 65536u);
}

// With neither feature nor document each helper must return its own failure answer without
// touching the host: a failed HRESULT, 0 where a change or flag is reported, -1 for the state and
// -1.0 for the comparison. Callers have to know which one applies.
TEST(FeatureWrapperBase, HelpersWithoutAFeature) {
    ScopedTestMessages messages;
    BaseRecord none(nullptr, nullptr);
    modKvFeature* base = none.GetParams();
    bool suppressed = true;
    EXPECT_TRUE(FAILED(base->IsSuppressedInConfig(&suppressed)));
    EXPECT_EQ(base->SuppressFeature(), 0);
    EXPECT_EQ(base->UnsuppressFeature(), 0);
    EXPECT_EQ(base->AnyChildFlagged(), 0);
    EXPECT_EQ(base->QueryHostFeatureState(), -1);
    EXPECT_EQ(base->CompareParams(&none, nullptr), -1.0);
    // Preset to -1 so that the expected 0 must have been written by the call. Having no faces
    // counts as success with an empty result, not as an error.
    int count = -1;
    IFace2** faces = nullptr;
    EXPECT_TRUE(base->GetOwnFaces(&count, &faces));
    EXPECT_EQ(count, 0);
    base->ApplyColour();
    // The codes 0 to 7 are the ones with a text. The values just outside that range, 8 and -1,
    // give an empty string and no failure.
    EXPECT_EQ(EndConditionText(0), CString(L"m41"));
    EXPECT_EQ(EndConditionText(6), CString(L"m47"));
    EXPECT_EQ(EndConditionText(7), CString(L"m790"));
    EXPECT_EQ(EndConditionText(8), CString());
    EXPECT_EQ(EndConditionText(-1), CString());

    dnCompareList list;
    // Both totals are running sums that the helpers add to, so several comparisons can share them.
    // The caller sets them to zero first and divides equal by compared afterwards.
    double compared = 0;
    double equal = 0;
    // The two options agree, which adds one to both totals. The counts 2 and 3 differ, which adds
    // one to compared only and pushes a row, leaving 2 compared and 1 equal.
    CompareOptionAndCount(true, true, 2, 3, &list, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m791"));
    ClearCompareList(list);
    // Reset because the helpers add to what is already there; with the earlier sums left in, the
    // two position checks below would end at 4 and 2.
    compared = equal = 0;
    const int kind = 9;
    // The tolerance is bracketed from both sides: a shift of 5e-10 still counts as equal, while
    // the 2e-9 of the next call counts as a difference and pushes the one row expected.
    ComparePositionParam(733, modParam<dnposition>({0, 0, 1}), modParam<dnposition>({0, 0, 1 + 5e-10}), &list,
                         &compared, &equal, &kind);
    ComparePositionParam(733, modParam<dnposition>({0, 0, 1}), modParam<dnposition>({0, 0, 1 + 2e-9}), &list,
                         &compared, &equal, &kind);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 1);
    ASSERT_EQ(list.GetSize(), 1);
    // The kind handed in by pointer ends up in the row. A position has no printable value here, so
    // its text is a dash.
    EXPECT_EQ((*list.ElementAt(0))->kind, 9);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(1), CString(L"-"));
    ClearCompareList(list);
}

} // namespace

namespace {

// The depths are 0.044 and 0.048. The exact score is left open, but it must lie below 1, be the
// same with and without a list, and reach 1.0 against a second record on the same feature.
TEST_F(BracketTest, FlangeDepthFortyFourAgainstFortyEightGivesOneDepthRow) {
    modBossExtrude first(FeatureNamed(bracket, L"Flange-Extrude"), bracket);
    modBossExtrude second(FeatureNamed(bracketV2, L"Flange-Extrude"), bracketV2);
    auto* flange = dynamic_cast<modKvExtrude*>(first.GetParams());
    // A definition that is set shows that the wrapper got its data from the host, so the depth
    // checked next was really read.
    ASSERT_TRUE(flange && flange->definition);
    EXPECT_NEAR(flange->depthFirst.value, 0.044, 1e-12);
    dnCompareList list;
    const double score = first.CompareParams(&second, &list);
    ASSERT_EQ(list.GetSize(), 1);
    const dnCompareInfo* row = *list.ElementAt(0);
    EXPECT_EQ(row->name, CString(L"m25"));
    EXPECT_EQ(row->group, CString(L"m22"));
    EXPECT_EQ(row->kind, 1);
    ClearCompareList(list);
    EXPECT_LT(score, 1.0);
    EXPECT_DOUBLE_EQ(first.CompareParams(&second, nullptr), score);
    modBossExtrude same(FeatureNamed(bracket, L"Flange-Extrude"), bracket);
    EXPECT_EQ(first.CompareParams(&same, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
}

// Follows the same pattern as the fillet: an accepted depth is seen by a new record, and after the
// refused -0.01 another new record still finds 0.03.
TEST_F(BracketTest, ExtrudeWritesADepthAndRefusesANegativeOne) {
    kv::ComPtr<IFeature> feature = FeatureNamed(bracket, L"Flange-Extrude");
    modBossExtrude record(feature, bracket);
    auto* flange = dynamic_cast<modKvExtrude*>(record.GetParams());
    flange->depthFirst.value = 0.03;
    EXPECT_TRUE(record.WriteParams());
    modBossExtrude reread(feature, bracket);
    EXPECT_NEAR(dynamic_cast<modKvExtrude*>(reread.GetParams())->depthFirst.value, 0.03, 1e-12);
    flange->depthFirst.value = -0.01;
    EXPECT_FALSE(record.WriteParams());
    modBossExtrude unchanged(feature, bracket);
    EXPECT_NEAR(dynamic_cast<modKvExtrude*>(unchanged.GetParams())->depthFirst.value, 0.03, 1e-12);
}

TEST(ExtrudeWrapper, CopySkipsModeSevenAndClearsADraftWithoutAngle) {
    modExtrude source(nullptr, nullptr);
    modExtrude target(nullptr, nullptr);
    auto* s = dynamic_cast<modKvExtrude*>(source.GetParams());
    auto* t = dynamic_cast<modKvExtrude*>(target.GetParams());
    // Reading and writing need a host feature, so both report false here. The members can still be
    // set and copied in memory, which is what the rest of the test relies on.
    EXPECT_FALSE(t->ReadParams());
    EXPECT_FALSE(t->WriteParams());
    s->angleOnFirst.value = true;
    // A draft that is switched on with an angle of zero has no effect, so copying turns the flag
    // off in the target instead of carrying it over.
    s->angleFirst.value = 0.0;
    // Marked to be skipped, so the target keeps the 0.01 it is given below and does not take 0.02.
    // The second depth has no such mark and arrives as 0.03.
    s->depthFirst = modParam<double>(0.02, kModeSkip);
    s->depthSecond.value = 0.03;
    t->depthFirst.value = 0.01;
    t->CopyParams(&source);
    EXPECT_FALSE(t->angleOnFirst.value);
    EXPECT_EQ(t->depthFirst.value, 0.01);
    EXPECT_EQ(t->depthSecond.value, 0.03);
    // A record of another feature kind has no extrusion values to set against these, so the score
    // is 0.0 even though the pointer is valid.
    modFillet notAnExtrusion(nullptr, nullptr);
    EXPECT_EQ(target.CompareParams(&notAnExtrusion, nullptr), 0.0);
}

TEST(ExtrudeWrapper, CriteriaWithUnsetSecondDirectionTakeEitherDirection) {
    modExtrude criteria(nullptr, nullptr);
    modExtrude found(nullptr, nullptr);
    auto* c = dynamic_cast<modKvExtrude*>(criteria.GetParams());
    auto* f = dynamic_cast<modKvExtrude*>(found.GetParams());
    // This mode marks the flag as not asked for, which switches the comparison to its lenient
    // form: a match in either direction is enough. Here 0.02 fails against the first depth of 0.01
    // but matches the second depth.
    c->secondDirection.mode = kModeUnset;
    c->depthFirst.value = 0.02;
    c->depthSecond.value = 0.02;
    f->secondDirection.value = true;
    f->depthFirst.value = 0.01;
    f->depthSecond.value = 0.02;
    // The first direction's depth differs, the second's matches: full credit for the directions,
    // and the first direction's row is still pushed. The unset second-direction flag is not
    // compared itself.
    ScopedTestMessages messages;
    dnCompareList list;
    EXPECT_DOUBLE_EQ(criteria.CompareParams(&found, &list), 1.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m25"));
    ClearCompareList(list);
    // Swapping the sides changes the result, because the record the call is made on decides the
    // form. The found record has its second-direction flag set, so the differing first depth now
    // costs credit.
    found.GetParams()->CompareParams(&criteria, &list); // the strict form counts both directions
    EXPECT_LT(found.CompareParams(&criteria, nullptr), 1.0);
    ClearCompareList(list);
}

} // namespace

namespace {

/// A block with one chamfer whose definition values are `values`.
kv::ComPtr<IModelDoc2> ChamferedBlock(const std::vector<std::pair<std::wstring, FeatureValue>>& values) {
    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
    // The point names the edge it lies on, here the middle of an edge of the top face. The
    // returned reference lets the values be changed before the document is taken from the builder.
    FeatureData& chamfer = builder.Chamfer(L"Chamfer1", {EdgeAt(0.01, 0, 0.01)}, 0.002);
    // Assigning by key replaces a value the builder has already set or adds a new one, so a caller
    // lists only what differs from a plain chamfer of 0.002.
    for (const auto& [key, value] : values)
        chamfer.values[key] = value;
    return OpenTestPart(builder.Document(), L"chamfered");
}

TEST(ChamferWrapper, ReadsEachTypeAndScoresEqualKindsTogether) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    // A row gives the values to override and then what the wrapper must read from them. Measures
    // that do not belong to the type are expected as 0, such as the second distance of type 1 or
    // both distances of type 3.
    struct Case {
        std::vector<std::pair<std::wstring, FeatureValue>> values;
        int type;
        double distance1, distance2, vertex1, vertex2, angle;
    };
    // The equal-distance setting makes the second measure follow the first. In the first row both
    // distances become 0.002, and in the last both vertex distances become 0.004 although only one
    // was given.
    const Case cases[] = {
        {{}, 2, 0.002, 0.002, 0, 0, 0}, // equal distances: distance 2 = distance 1
        {{{L"Type", LONG{1}}, {L"Angle", 0.5}}, 1, 0.002, 0, 0, 0, 0.5},
        {{{L"EqualDistance", false}, {L"Distance[1]", 0.003}}, 2, 0.002, 0.003, 0, 0, 0},
        {{{L"Type", LONG{3}}, {L"EqualDistance", true}, {L"VertexDistance[0]", 0.004}},
         3,
         0,
         0,
         0.004,
         0.004,
         0},
    };
    for (const Case& c : cases) {
        kv::ComPtr<IModelDoc2> part = ChamferedBlock(c.values);
        modChamfer record(FeatureNamed(part, L"Chamfer1"), part);
        auto* chamfer = dynamic_cast<modKvChamfer*>(record.GetParams());
        ASSERT_TRUE(chamfer && chamfer->chamferData);
        EXPECT_EQ(chamfer->chamferType.value, c.type);
        EXPECT_NEAR(chamfer->distance1.value, c.distance1, 1e-12) << c.type;
        EXPECT_NEAR(chamfer->distance2.value, c.distance2, 1e-12) << c.type;
        EXPECT_NEAR(chamfer->vertexDistance1.value, c.vertex1, 1e-12) << c.type;
        EXPECT_NEAR(chamfer->vertexDistance2.value, c.vertex2, 1e-12) << c.type;
        EXPECT_NEAR(chamfer->angle.value, c.angle, 1e-12) << c.type;
    }

    // The two records describe the same shape with two different types. Score treats these types
    // as one kind and gives 1.0, while CompareParams compares the type itself, so it stays below 1
    // and pushes the type row.
    modChamfer equal18(nullptr, nullptr);
    modChamfer distances(nullptr, nullptr);
    auto* a = dynamic_cast<modKvChamfer*>(equal18.GetParams());
    auto* b = dynamic_cast<modKvChamfer*>(distances.GetParams());
    a->chamferType.value = kChamferEqualDistance;
    a->distance1.value = a->distance2.value = 0.002;
    b->chamferType.value = kChamferDistances;
    b->distance1.value = b->distance2.value = 0.002;
    EXPECT_EQ(distances.Score(&equal18), 1.0);
    dnCompareList list;
    EXPECT_LT(distances.CompareParams(&equal18, &list), 1.0); // different types: one type row
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m8"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"m290"));
    ClearCompareList(list);
    EXPECT_EQ(distances.Score(nullptr), 0.0);
}

TEST(ChamferWrapper, WritesADistanceAndRefusesANegativeOne) {
    // Equal distance is switched off so that the second distance stands on its own and can be
    // written without the first.
    kv::ComPtr<IModelDoc2> part = ChamferedBlock({{L"EqualDistance", false}, {L"Distance[1]", 0.002}});
    kv::ComPtr<IFeature> feature = FeatureNamed(part, L"Chamfer1");
    modChamfer record(feature, part);
    auto* chamfer = dynamic_cast<modKvChamfer*>(record.GetParams());
    chamfer->distance2.value = 0.003;
    EXPECT_TRUE(record.WriteParams());
    modChamfer reread(feature, part);
    EXPECT_NEAR(dynamic_cast<modKvChamfer*>(reread.GetParams())->distance2.value, 0.003, 1e-12);
    EXPECT_GT(FaceCount(feature), 0);
    // The first distance makes this write fail, although the second still holds an acceptable
    // value. The feature must keep its first distance of 0.002.
    chamfer->distance1.value = -0.001;
    EXPECT_FALSE(record.WriteParams());
    modChamfer unchanged(feature, part);
    EXPECT_NEAR(dynamic_cast<modKvChamfer*>(unchanged.GetParams())->distance1.value, 0.002, 1e-12);
}

} // namespace

namespace {

TEST_F(BracketTest, MountingHoleScoresOneAndWritesItsDiameter) {
    kv::ComPtr<IFeature> feature = FeatureNamed(bracket, L"Mounting Hole");
    modWzdHole first(feature, bracket);
    modWzdHole second(FeatureNamed(bracketV2, L"Mounting Hole"), bracketV2);
    auto* hole = dynamic_cast<modKvWzdHole*>(first.GetParams());
    ASSERT_TRUE(hole && hole->definition);
    EXPECT_EQ(first.GetFeatType(), dnfdfWzdHole);
    EXPECT_NEAR(GetWzdHoleDiameter(hole), 0.008, 1e-12);
    dnCompareList list;
    EXPECT_EQ(first.CompareParams(&second, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(first.Score(&second), 1.0);
    EXPECT_EQ(hole->CompareType(&second, nullptr), 1.0);
    EXPECT_EQ(hole->CompareSubType(&second), 1.0);

    // ValueOf looks a parameter up by its name and returns a pointer that is used here without a
    // check, so the name has to exist for this kind of hole.
    hole->ValueOf(L"Diameter")->value = 0.006;
    EXPECT_TRUE(first.WriteParams());
    modWzdHole reread(feature, bracket);
    EXPECT_NEAR(GetWzdHoleDiameter(dynamic_cast<modKvWzdHole*>(reread.GetParams())), 0.006, 1e-12);
    // Zero is refused as well as negative numbers, since a hole needs a real diameter. The feature
    // stays at 0.006 from the write before.
    hole->ValueOf(L"Diameter")->value = 0.0;
    EXPECT_FALSE(first.WriteParams());
    modWzdHole unchanged(feature, bracket);
    EXPECT_NEAR(GetWzdHoleDiameter(dynamic_cast<modKvWzdHole*>(unchanged.GetParams())), 0.006, 1e-12);
}

TEST(WzdHoleWrapper, UnsharedParametersCountAsDifferences) {
    ScopedTestMessages messages;
    modWzdHole counterbore(nullptr, nullptr);
    modWzdHole drilled(nullptr, nullptr);
    auto* a = dynamic_cast<modKvWzdHole*>(counterbore.GetParams());
    auto* b = dynamic_cast<modKvWzdHole*>(drilled.GetParams());
    // The hole type determines which named parameters exist. These two share Hole Dia. and Hole
    // Depth, which are given equal values so that the difference in type is the only one that
    // pushes a row.
    a->holeType.value = 10;
    b->holeType.value = 22;
    a->ValueOf(L"Hole Dia.")->value = b->ValueOf(L"Hole Dia.")->value = 0.005;
    a->ValueOf(L"Hole Depth")->value = 0.01;
    b->ValueOf(L"Hole Depth")->value = 0.01;
    dnCompareList list;
    // Type row, end condition, the three texts (both kinds non-zero), Hole Dia., Hole Depth and
    // Drill Angle: 8 compared, 7 equal; three names only type 10 has count as differences.
    EXPECT_DOUBLE_EQ(counterbore.CompareParams(&drilled, &list), 7.0 / 11.0);
    // Four of the eleven items differ, yet there is one row. Parameters that only one side has
    // lower the score without being listed, so the number of rows cannot be used to work out the
    // score.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m187"));
    ClearCompareList(list);
    EXPECT_EQ(GetWzdHoleKind(a), 1);
    EXPECT_EQ(GetWzdHoleKind(b), 3);
    EXPECT_EQ(counterbore.CompareParams(nullptr, nullptr), 0.0);
    EXPECT_EQ(a->Score(nullptr), 0.0);
    EXPECT_FALSE(a->ReadParams());
    EXPECT_FALSE(a->WriteParams());
}

} // namespace

namespace {

TEST(SimpleHoleWrapper, ComparesWritesAndRefusesAZeroDiameter) {
    ScopedTestMessages messages;
    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    // The two holes differ in place and diameter and have the same depth. Place is not part of the
    // parameter comparison, so one of four items differs, whereas the reference comparison does
    // look at it.
    builder.Hole(L"Small", SketchPlane::Front(0.01), 0.01, 0.01, 0.004, 0.005);
    builder.Hole(L"Large", SketchPlane::Front(0.01), 0.03, 0.01, 0.006, 0.005);
    kv::ComPtr<IModelDoc2> part = OpenTestPart(builder.Document(), L"holes");
    kv::ComPtr<IFeature> smallFeature = FeatureNamed(part, L"Small");
    modHole small(smallFeature, part);
    modHole large(FeatureNamed(part, L"Large"), part);
    auto* hole = dynamic_cast<modKvHole*>(small.GetParams());
    ASSERT_TRUE(hole && hole->definition);
    EXPECT_NEAR(hole->diameter.value, 0.004, 1e-12);
    EXPECT_NEAR(hole->depth.value, 0.005, 1e-12);
    dnCompareList list;
    // Depth, diameter, draft flag and end condition: the diameter differs.
    EXPECT_DOUBLE_EQ(small.CompareParams(&large, &list), 3.0 / 4.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m58"));
    ClearCompareList(list);

    hole->depth.value = 0.008;
    EXPECT_TRUE(small.WriteParams());
    modHole reread(smallFeature, part);
    EXPECT_NEAR(dynamic_cast<modKvHole*>(reread.GetParams())->depth.value, 0.008, 1e-12);
    hole->diameter.value = 0.0;
    EXPECT_FALSE(small.WriteParams());
    modHole unchanged(smallFeature, part);
    EXPECT_NEAR(dynamic_cast<modKvHole*>(unchanged.GetParams())->diameter.value, 0.004, 1e-12);

    // Criteria: an unset depth is not counted; the end conditions differ by one row.
    modHole criteria(nullptr, nullptr);
    dynamic_cast<modKvHole*>(criteria.GetParams())
        ->SetParams(modParam<double>(0.004), modParam<double>(0.0, kModeUnset), modParam<double>(0.0),
                    modParam<bool>(false), modParam<bool>(false), modParam<int>(1));
    // Three items remain once the unset depth is left out: diameter and draft flag agree and the
    // end condition does not, giving 2 / 3. The criteria hold code 1, shown as m42, against the
    // code 0 of the drilled hole, shown as m41.
    EXPECT_DOUBLE_EQ(criteria.CompareParams(&unchanged, &list), 2.0 / 3.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"m42"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(1), CString(L"m41"));
    ClearCompareList(list);
}

} // namespace

namespace {

TEST(SimpleHoleWrapper, ReferencesComparePositionAndDirectionWithinTheTolerance) {
    ScopedTestMessages messages;
    const double up[3] = {0, 0, 1};
    // A unit vector leaning by about 1e-6. Its dot product with the upright one is 1 / sqrt(1 +
    // 1e-12), roughly 5e-13 below 1, so a test for exactly 1 would turn down a direction that
    // should pass.
    const double tilted[3] = {1e-6 / std::sqrt(1 + 1e-12), 0, 1 / std::sqrt(1 + 1e-12)};
    const double across[3] = {1, 0, 0};
    EXPECT_TRUE(SameHoleDirection(up, up));
    EXPECT_LT(up[0] * tilted[0] + up[1] * tilted[1] + up[2] * tilted[2], 1.0) << "not exactly 1";
    EXPECT_TRUE(SameHoleDirection(up, tilted));
    EXPECT_FALSE(SameHoleDirection(up, across));

    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    builder.Hole(L"Small", SketchPlane::Front(0.01), 0.01, 0.01, 0.004, 0.005);
    builder.Hole(L"Large", SketchPlane::Front(0.01), 0.03, 0.01, 0.006, 0.005);
    kv::ComPtr<IModelDoc2> part = OpenTestPart(builder.Document(), L"holes");
    modHole small(FeatureNamed(part, L"Small"), part);
    modHole large(FeatureNamed(part, L"Large"), part);
    dnCompareList list;
    EXPECT_EQ(small.CompareReferences(&small, &list), 1.0);
    // Position and direction are the two items compared. The holes point the same way from
    // different places, so one of two agrees and the single row is the one for the position.
    EXPECT_DOUBLE_EQ(small.CompareReferences(&large, &list), 0.5) << "same direction, another place";
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m63"));
    EXPECT_EQ((*list.ElementAt(0))->kind, 10);
    ClearCompareList(list);
    // Without a feature the direction stays (0, 0, 0), which matches no real direction. The result
    // is 0.0 with the direction row alone, and no position row is added.
    modHole none(nullptr, nullptr);
    EXPECT_EQ(none.CompareReferences(&small, &list), 0.0) << "a zero direction is no direction";
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m65"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m66"));
    ClearCompareList(list);
}

} // namespace

namespace {

TEST(FilletWrapper, ReferencesCompareTheDetailValuesOfTheirType) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    // Builds the same rounded block each time, varying only the corner value and the title. A
    // score of 1.0 between the first two parts thus comes from equal values and not from sharing a
    // document.
    auto part = [](LONG corner, const wchar_t* title) {
        PartBuilder builder;
        builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
        builder.Fillet(L"Round", {EdgeAt(0.02, 0.02, 0.005)}, 0.002).values[L"CornerValue[0]"] = corner;
        return OpenTestPart(builder.Document(), title);
    };
    kv::ComPtr<IModelDoc2> plain = part(0, L"plain");
    kv::ComPtr<IModelDoc2> same = part(0, L"same");
    kv::ComPtr<IModelDoc2> cornered = part(1, L"cornered");
    modFillet a(FeatureNamed(plain, L"Round"), plain);
    modFillet b(FeatureNamed(same, L"Round"), same);
    modFillet c(FeatureNamed(cornered, L"Round"), cornered);
    dnCompareList list;
    EXPECT_EQ(a.CompareReferences(&b, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Four detail values, the base's entities not counted once they differ.
    EXPECT_DOUBLE_EQ(a.CompareReferences(&c, &list), 3.0 / 4.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m783"));
    ClearCompareList(list);
    EXPECT_DOUBLE_EQ(a.CompareReferences(&c, nullptr), 3.0 / 4.0);
    modFillet none(nullptr, nullptr);
    // A partner that exists but has no host feature scores 1.0, as there is nothing to set against
    // the details. A null partner scores 0.0, so callers must keep the two cases apart.
    EXPECT_EQ(a.CompareReferences(&none, &list), 1.0) << "no details to read on the other side";
    EXPECT_EQ(a.CompareReferences(nullptr, &list), 0.0);
}

} // namespace

namespace {

TEST(ChamferWrapper, ReferencesCompareListsOrVertices) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    kv::ComPtr<IModelDoc2> first = ChamferedBlock({});
    // The three parts share the block and the chamfered edge and differ in definition values only.
    // The lists of types 2 and 1 therefore have equal counts and compare as equal.
    kv::ComPtr<IModelDoc2> second = ChamferedBlock({{L"Type", LONG{1}}, {L"Angle", 0.5}});
    kv::ComPtr<IModelDoc2> vertex = ChamferedBlock({{L"Type", LONG{3}}});
    modChamfer a(FeatureNamed(first, L"Chamfer1"), first);
    modChamfer b(FeatureNamed(second, L"Chamfer1"), second);
    modChamfer c(FeatureNamed(vertex, L"Chamfer1"), vertex);
    dnCompareList list;
    // Types 2 and 1: the three lists (same counts) and the base's entities.
    EXPECT_EQ(a.CompareReferences(&b, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(c.CompareReferences(&a, &list), 1.0) << "types 3 and 2 compare nothing";
    EXPECT_EQ(c.CompareReferences(&c, &list), 1.0) << "one vertex against itself, or none on either side";
    EXPECT_EQ(a.CompareReferences(nullptr, &list), 0.0);
}

TEST_F(BracketTest, WizardHoleReferencesCompareThePlacementSketches) {
    modWzdHole a(FeatureNamed(bracket, L"Mounting Hole"), bracket);
    modWzdHole b(FeatureNamed(bracketV2, L"Mounting Hole"), bracketV2);
    modWzdHole none(nullptr, nullptr);
    dnCompareList list;
    EXPECT_EQ(a.CompareReferences(&a, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // Called without a list, so it cannot add a row that would upset the size check after the next
    // comparison. The score between the two parts is only bounded from above.
    EXPECT_LE(a.CompareReferences(&b, nullptr), 1.0);
    EXPECT_EQ(a.CompareReferences(&none, &list), 0.0) << "one point against none";
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m431"));
    ClearCompareList(list);
}

} // namespace

namespace {

TEST_F(BracketTest, EveryFeatureGetsTheRecordClassOfItsTypeName) {
    const struct {
        const wchar_t* name;
        int type; ///< 0: no record
    } features[] = {{L"Base-Extrude", dnfdfBossExtrude},
                    {L"Flange-Extrude", dnfdfBossExtrude},
                    {L"Mounting Hole", dnfdfWzdHole},
                    {L"Hole Pattern", dnfdfLinearPattern},
                    {L"Lightening Cut", dnfdfCutExtrude},
                    {L"Edge Fillet", dnfdfFillet},
                    {L"Front Plane", 0}};
    for (const auto& f : features) {
        SCOPED_TRACE(CStringA(f.name).GetString());
        kv::ComPtr<IFeature> feature = FeatureNamed(bracket, f.name);
        ASSERT_TRUE(feature);
        // The factory hands back a raw pointer, and the unique_ptr takes it over so that every
        // pass frees its record. For the plane it is null, which is why the loop moves on before
        // the checks that dereference it.
        std::unique_ptr<modFeature> record(CreateFeatureRecord(feature, bracket));
        if (f.type == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_TRUE(record);
        EXPECT_EQ(record->GetFeatType(), f.type);
        EXPECT_TRUE(record->GetParams());
        EXPECT_EQ(record->GetName(), CString(f.name));
    }
    EXPECT_EQ(CreateFeatureRecord(nullptr, bracket), nullptr);
}

} // namespace

namespace {

/// A 20 × 20 × 10 mm block ("Block") and one feature "F" that `add` puts on it.
kv::ComPtr<IModelDoc2> BlockWith(const std::function<void(PartBuilder&)>& add) {
    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
    // Runs after the block has been added, so the feature has a body to work on. A callback that
    // adds nothing leaves the plain block, which the extrude case uses as its subject.
    add(builder);
    return OpenTestPart(builder.Document(), L"block");
}

constexpr double kBlockVolume = 0.02 * 0.02 * 0.01;

TEST(WriteBack, EachWrapperWritesOneValueAndThePartRegeneratesToItsClosedForm) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    // The share of an r by r corner that lies outside a quarter circle. A fillet along the 0.01
    // edge removes this times r * r * 0.01, about 1.93e-8 cubic metres at a radius of 0.003.
    const double corner = 1 - M_PI / 4;
    // Each row pairs a feature with one of its parameters and the exact volume the part must have
    // for it. For example, a chamfer of 0.003 removes a triangular prism of 0.003 * 0.003 / 2 *
    // 0.01, which is 4.5e-8.
    const struct {
        const char* name;
        std::function<void(PartBuilder&)> add;
        const wchar_t* feature;
        /// The parameter written (and read back) by the test.
        std::function<modParam<double>*(modKvFeature*)> value;
        double written;
        double refused;
        std::function<double(double)> volume; ///< of the part with the value
    } cases[] = {
        {"fillet radius", [](PartBuilder& p) { p.Fillet(L"F", {EdgeAt(0.02, 0.02, 0.005)}, 0.002); }, L"F",
         [](modKvFeature* w) { return &dynamic_cast<modKvFillet*>(w)->radius; }, 0.003, -0.001,
         [&](double r) { return kBlockVolume - corner * r * r * 0.01; }},
        {"extrude depth", [](PartBuilder&) {}, L"Block",
         [](modKvFeature* w) { return &dynamic_cast<modKvExtrude*>(w)->depthFirst; }, 0.015, -0.01,
         [](double depth) { return 0.02 * 0.02 * depth; }},
        {"chamfer distance", [](PartBuilder& p) { p.Chamfer(L"F", {EdgeAt(0.02, 0.02, 0.005)}, 0.002); },
         L"F", [](modKvFeature* w) { return &dynamic_cast<modKvChamfer*>(w)->distance1; }, 0.003, -0.001,
         [](double d) { return kBlockVolume - d * d / 2 * 0.01; }},
        {"hole depth",
         [](PartBuilder& p) { p.Hole(L"F", SketchPlane::Front(0.01), 0.01, 0.01, 0.004, 0.005); }, L"F",
         [](modKvFeature* w) { return &dynamic_cast<modKvHole*>(w)->depth; }, 0.008, -0.001,
         [](double depth) { return kBlockVolume - M_PI * 0.002 * 0.002 * depth; }},
        {"wizard diameter",
         [](PartBuilder& p) {
             // The volume formula of this row takes away a cylinder through the full block height
             // of 0.01, about 2.83e-7 at a diameter of 0.006.
             p.WizardHole(L"F", SketchPlane::Front(0.01), {{0.01, 0.01}}, 0, {{L"Diameter", 0.004}}, true);
         },
         L"F", [](modKvFeature* w) { return dynamic_cast<modKvWzdHole*>(w)->ValueOf(L"Diameter"); }, 0.006,
         -0.001, [](double d) { return kBlockVolume - M_PI * d * d / 4 * 0.01; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::ComPtr<IModelDoc2> part = BlockWith(c.add);
        kv::ComPtr<IFeature> feature = FeatureNamed(part, c.feature);
        std::unique_ptr<modFeature> record(CreateFeatureRecord(feature, part));
        ASSERT_TRUE(record && record->GetParams());
        modParam<double>* value = c.value(record->GetParams());
        ASSERT_TRUE(value);
        const double before = value->value;
        // Checks the formula against the part as built, so that a mismatch after the write points
        // to the write. The tolerance is far below the smallest change in the table, about 1.07e-8
        // for the fillet.
        EXPECT_NEAR(SolidVolume(part), c.volume(before), 1e-12);
        value->value = c.written;
        EXPECT_TRUE(record->WriteParams());
        EXPECT_TRUE(record->ReadParams());
        EXPECT_NEAR(c.value(record->GetParams())->value, c.written, 1e-12);
        EXPECT_NEAR(SolidVolume(part), c.volume(c.written), 1e-12);
        // Fetched again through the record because ReadParams has run since the pointer was first
        // taken, so the test does not depend on the old one still being valid.
        value = c.value(record->GetParams());
        value->value = c.refused;
        EXPECT_FALSE(record->WriteParams());
        EXPECT_NEAR(SolidVolume(part), c.volume(c.written), 1e-12) << "the part is left as it was";
        // The first record was left with the refused number in it, so only a new one can show that
        // the feature kept the written value.
        std::unique_ptr<modFeature> reread(CreateFeatureRecord(feature, part));
        EXPECT_NEAR(c.value(reread->GetParams())->value, c.written, 1e-12);
    }
}

} // namespace

namespace {

TEST(WrapperFailures, WithoutDefinitionOrOtherWrapperEachComparisonAnswersItsFailureValue) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    modBossExtrude extrude(nullptr, nullptr);
    modFillet fillet(nullptr, nullptr);
    modChamfer chamfer(nullptr, nullptr);
    modHole hole(nullptr, nullptr);
    modWzdHole wizard(nullptr, nullptr);
    // Held as base pointers, so the five kinds go through the same modFeature calls and must give
    // the same failure answers.
    modFeature* records[] = {&extrude, &fillet, &chamfer, &hole, &wizard};
    dnCompareList list;
    for (modFeature* record : records) {
        SCOPED_TRACE(record->GetFeatType());
        EXPECT_FALSE(record->ReadParams());
        EXPECT_FALSE(record->WriteParams());
        EXPECT_EQ(record->CompareParams(nullptr, &list), 0.0);
        EXPECT_EQ(record->CompareFaces(nullptr, &list), 0.0);
        // Even a record compared with itself scores 0.0 here: without a host feature there are no
        // faces to look at, and identity is not taken as a match.
        EXPECT_EQ(record->CompareFaces(record, &list), 0.0) << "no host feature";
        // The qualified name bypasses the virtual call and runs the version of the base class,
        // even where a wrapper has its own. The overrides of the extrude, fillet and chamfer
        // wrappers are called after the loop.
        EXPECT_EQ(record->GetParams()->modKvFeature::CompareReferences(record, &list), 0.0);
    }
    EXPECT_EQ(extrude.CompareReferences(nullptr, &list), 0.0);
    EXPECT_EQ(fillet.CompareReferences(nullptr, &list), 0.0);
    EXPECT_EQ(chamfer.CompareReferences(nullptr, &list), 0.0);
    // The list is shared by all the calls above and checked once: a comparison that cannot be made
    // reports its failure through the return value and pushes no row.
    EXPECT_EQ(list.GetSize(), 0);
}

} // namespace
