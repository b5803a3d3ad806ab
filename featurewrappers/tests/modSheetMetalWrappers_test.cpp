// The sheet-metal and body feature wrappers: the two versions of the sheet-metal example compared
// feature by feature, the other sheet-metal kinds and the edge cases on parts built in code, and
// every writing wrapper read, changed, written and read again.
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmWrappers.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "host/api/IBody.h"
#include "host/api/features/ISheetMetalFeatureData.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/StepImport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

/// Every record of a part as the comparing tool makes them: top-level features of the sheet-metal
/// and body kinds, and the bend sub-features of the kinds that have records for them.
struct PartRecords {
    // The part is opened before the walk because Add hands `part` to each record it creates.
    // `data` is taken by value and moved on, so a caller that passes a named document, as the
    // import test does, keeps its own copy and can open it a second time.
    PartRecords(DocumentData data, const wchar_t* title) {
        part = OpenTestPart(std::move(data), title);
        kv::ComPtr<IFeature> feature;
        part->FirstFeature(feature.GetAddressOf());
        // The current feature is held until its successor is known: GetNextFeature fills a fresh
        // pointer, and the assignment then drops the old one. Filling `feature` directly would
        // overwrite the pointer the call is made through. The loop ends when the call leaves
        // `next` null.
        while (feature) {
            Add(feature, nullptr);
            kv::ComPtr<IFeature> next;
            feature->GetNextFeature(next.GetAddressOf());
            feature = next;
        }
    }
    // Adds one feature and, for the kinds that have them, its bends, so a parent comes before its
    // children in `records`. Top-level features come with a null parent; bends come back in here
    // with their parent's record. A type for which no record is made leaves both vectors
    // untouched, and its sub-features are not visited.
    void Add(const kv::ComPtr<IFeature>& feature, modFeature* parent) {
        BSTR type = nullptr;
        feature->GetTypeName(&type);
        const CString typeName = TakeBstr(type);
        modFeature* record = CreateSheetMetalRecord(feature.Get(), typeName, parent, part.Get());
        if (!record)
            return;
        // Both vectors grow together, so features[i] is the feature behind records[i]. Tests that
        // take features.front() or features.back() depend on this pairing.
        features.push_back(feature);
        records.emplace_back(record);
        // The parent's type decides whether its sub-features are looked at, so a bend under a kind
        // without bend records gets none.
        if (!HasBendSubRecords(typeName))
            return;
        kv::ComPtr<IFeature> sub;
        feature->GetFirstSubFeature(sub.GetAddressOf());
        while (sub) {
            BSTR subType = nullptr;
            sub->GetTypeName(&subType);
            const CString subTypeName = TakeBstr(subType);
            // Other sub-features are stepped over and the walk goes on. The `record` passed on as
            // parent stays valid while `records` grows, because the vector holds unique_ptrs: a
            // reallocation moves the pointers, not the records they own.
            if (subTypeName == L"OneBend" || subTypeName == L"SketchBend" || subTypeName == L"UiBend")
                Add(sub, record);
            kv::ComPtr<IFeature> next;
            sub->GetNextSubFeature(next.GetAddressOf());
            sub = next;
        }
    }
    // Linear search in walk order, so the first of several equal names wins. A bend is found under
    // its full name with the parent's after the "@", for example "UiBend1@Flat-Pattern1". The
    // result still belongs to `records`.
    modFeature* Named(const wchar_t* name) const {
        for (const auto& record : records)
            if (record->GetName() == name)
                return record.get();
        return nullptr;
    }
    // Null comes back both when no record has the name and when its wrapper is of another class,
    // so a caller that expects success can use the result at once only if both are certain. The
    // wrapper belongs to the record and lives no longer than it.
    template <class W> W* Wrapper(const wchar_t* name) const {
        modFeature* record = Named(name);
        return record ? dynamic_cast<W*>(record->GetParams()) : nullptr;
    }

    // Members are destroyed in reverse order, so the records go first, then the features they were
    // made from, and the part last. Keep this order, since the records are created from plain
    // pointers to the other two.
    kv::ComPtr<IModelDoc2> part;
    std::vector<kv::ComPtr<IFeature>> features;
    std::vector<std::unique_ptr<modFeature>> records;
};

/// The volume of the bodies the part now has.
double BodiesVolume(IModelDoc2* part) {
    // Sums over all bodies; a part without bodies gives 0. The third step of the sum reads index 3
    // of the mass properties, where the volume stands after the three coordinates of the centre of
    // mass. With density 1.0 the mass has the same number.
    double volume = 0;
    for (IBody2* body : dynamic_cast<Document*>(part)->Bodies()) {
        double mass[12] = {};
        body->IGetMassProperties(1.0, mass);
        volume += mass[3];
    }
    return volume;
}

// Owns the rows a comparison appends and clears them when the scope ends, also after a failed
// ASSERT returns early. Pointers returned by Named must not be used after that. A fresh object per
// comparison keeps the counts exact, since rows are appended to whatever the list holds.
struct Rows {
    ~Rows() { ClearCompareList(list); }
    // Returns the first row with that label, or null. Null is a result the tests use: it shows
    // that two values were equal or were not compared at all.
    const dnCompareInfo* Named(const wchar_t* name) const {
        for (int i = 0; i < list.GetSize(); ++i)
            if ((*list.ElementAt(i))->name == name)
                return *list.ElementAt(i);
        return nullptr;
    }
    dnCompareList list;
};

// GoogleTest builds a new fixture for each test, so `messages` exists before SetUp runs and covers
// the whole test body, including the label maps' initialisation.
class SheetMetalWrappers : public ::testing::Test {
protected:
    void SetUp() override { InitParamLabelMaps(); }
    ScopedTestMessages messages;
};

// ---- the example in two versions ----

TEST_F(SheetMetalWrappers, TheExampleVersionsDifferWhereTheyWereChanged) {
    // `first` is the receiver in the comparisons below and `second` the argument. That fixes the
    // columns: GetValueText(0) gives the first version's value and GetValueText(1) the second's.
    PartRecords first(SheetMetalExample(), L"sheetmetal"), second(SheetMetalV2Example(), L"sheetmetal-v2");
    for (const wchar_t* name : {L"Base-Flange1", L"Sheet-Metal1", L"Edge-Flange1", L"Hem1", L"Jog1", L"Rip1",
                                L"Closed Corner1", L"Flat-Pattern1"})
        ASSERT_TRUE(first.Named(name) && second.Named(name)) << kv::ToUtf8(name);

    {
        SCOPED_TRACE("edge flange: its length and its K-factor");
        Rows rows;
        const double score =
            first.Named(L"Edge-Flange1")->CompareParams(second.Named(L"Edge-Flange1"), &rows.list);
        const dnCompareInfo* length = rows.Named(L"m474");
        ASSERT_NE(length, nullptr);
        // In these tests a row about a length, radius or thickness is expected with kind 1, while
        // the relief ratio row m845 further down has kind 0.
        EXPECT_EQ(length->kind, 1);
        // The allowance is one comparison, not equal, with its own K-factor row.
        ASSERT_NE(rows.Named(L"m609"), nullptr);
        // The texts are compared as strings, so the six decimals are part of the expectation: 0.5
        // has to appear as 0.500000.
        EXPECT_EQ(rows.Named(L"m609")->GetValueText(0), L"0.500000");
        EXPECT_EQ(rows.Named(L"m609")->GetValueText(1), L"0.400000");
        EXPECT_LT(score, 1.0);
        auto* mine = first.Wrapper<modKvEdgeFlange>(L"Edge-Flange1");
        EXPECT_TRUE(mine->customBendAllowance.value);
        ASSERT_NE(mine->bendAllowance.value, nullptr);
        EXPECT_EQ(mine->bendAllowance.value->allowanceType.value, 2);
    }
    {
        SCOPED_TRACE("hem: closed against open");
        Rows rows;
        first.Named(L"Hem1")->CompareParams(second.Named(L"Hem1"), &rows.list);
        const dnCompareInfo* type = rows.Named(L"m494");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->GetValueText(0), L"m547");
        EXPECT_EQ(type->GetValueText(1), L"m548");
        EXPECT_EQ(rows.Named(L"m497"), nullptr); // the lengths are compared and equal
        EXPECT_EQ(rows.Named(L"m498"), nullptr); // no gap for an open hem
        // The exact count closes what the null checks leave open: apart from the hem type no other
        // parameter may make a row, whatever its label.
        EXPECT_EQ(rows.list.GetSize(), 1);
    }
    {
        SCOPED_TRACE("jog: the same bends in other order and case, another radius");
        Rows rows;
        first.Named(L"Jog1")->CompareParams(second.Named(L"Jog1"), &rows.list);
        // One row for the radius is also the proof for the bends: if their names were compared by
        // position or with case, they would add a row of their own.
        ASSERT_EQ(rows.list.GetSize(), 1);
        EXPECT_EQ((*rows.list.ElementAt(0))->name, L"m502");
        EXPECT_EQ(first.Wrapper<modKvJog>(L"Jog1")->bendCount.value, 2);
    }
    {
        SCOPED_TRACE("sheet metal: the bend radius");
        Rows rows;
        first.Named(L"Sheet-Metal1")->CompareParams(second.Named(L"Sheet-Metal1"), &rows.list);
        ASSERT_NE(rows.Named(L"m604"), nullptr);
        EXPECT_EQ(rows.Named(L"m604")->kind, 1);
    }
    // The single bends are records of type 52 under their parents, paired by their "@" names.
    int paired = 0;
    // Tries each single bend of the first part against those of the second and counts the matches.
    // Because the inner loop does not stop at a match, a name that matched twice would push the
    // total past four.
    for (const auto& record : first.records) {
        if (record->GetFeatType() != dnfdfOneBend)
            continue;
        EXPECT_TRUE(record->HasParentRecord());
        EXPECT_NE(record->GetName().Find(L'@'), -1);
        for (const auto& other : second.records)
            if (other->GetFeatType() == dnfdfOneBend && record->CompareName(other.get()) == 1.0)
                ++paired;
    }
    EXPECT_EQ(paired, 4); // base flange, hem and the two jog bends
    EXPECT_EQ(first.Named(L"Flat-Pattern1")->GetFeatType(), dnfdfFlatPattern);
    // The flat pattern counts the bends of the whole part, so its number is five although only
    // four single-bend pairs were found above.
    EXPECT_EQ(first.Wrapper<modKvFlatPattern>(L"Flat-Pattern1")->bendCount.value, 5);
    EXPECT_EQ(first.Named(L"UiBend1@Flat-Pattern1")->GetFeatType(), dnfdfUiBend);
    // A null list is allowed when only the score matters; the comparison then makes no rows.
    EXPECT_DOUBLE_EQ(first.Named(L"UiBend1@Flat-Pattern1")
                         ->CompareReferences(second.Named(L"UiBend1@Flat-Pattern1"), nullptr),
                     1.0);
}

// Two separate documents are built from the same example, so equality has to come from the values
// and geometry, not from shared objects. Since `records` holds the bends as well, they are checked
// along with the top-level features.
TEST_F(SheetMetalWrappers, IdenticalExamplesScoreOneOnParametersAndGeometry) {
    PartRecords first(SheetMetalExample(), L"a"), second(SheetMetalExample(), L"b");
    for (const auto& record : first.records) {
        SCOPED_TRACE(kv::ToUtf8(std::wstring(record->GetName())));
        modFeature* other = second.Named(record->GetName());
        ASSERT_NE(other, nullptr);
        Rows rows;
        // Parameters and references append to the same list, which must stay empty: a row beside a
        // score of 1.0 would report a difference that the score does not count. The loop after it
        // names any such row in the failure.
        EXPECT_DOUBLE_EQ(record->CompareParams(other, &rows.list), 1.0);
        EXPECT_DOUBLE_EQ(record->CompareReferences(other, &rows.list), 1.0);
        for (int i = 0; i < rows.list.GetSize(); ++i)
            ADD_FAILURE() << kv::ToUtf8(std::wstring((*rows.list.ElementAt(i))->name));
    }
}

// ---- other kinds and edge cases on parts built in code ----

/// A plate with the sheet-metal features `add` puts after it.
DocumentData Plate(const std::function<void(PartBuilder&)>& add) {
    // The plate spans x 0 to 0.06 and y 0 to 0.04, with its top at z 0.002. The positions in
    // EdgeAt, FaceAt and VertexAt throughout these tests are points on it, so a change of size
    // here breaks those references.
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.06, 0.04), 0.002);
    // Runs after the extrusion, so that the added features come later in the tree and can refer to
    // the plate's edges and faces. The extrusion gets no record, which makes the first added
    // feature records[0].
    add(part);
    return part.Document();
}

TEST_F(SheetMetalWrappers, RecordsTakeTheirTypeNumbersAndFoldNeverPairsWithUnfold) {
    // Pairs a host type name with the number its record must report. The feature is named by
    // appending "1" to the type, so "Fold" is looked up as "Fold1".
    const struct {
        const wchar_t* type;
        dnfdfFeatType_e number;
    } kinds[] = {{L"SMMiteredFlange", dnfdfMiterFlange},
                 {L"SM3dBend", dnfdfSketchedBend},
                 {L"ProcessBends", dnfdfProcessBend},
                 {L"FlattenBends", dnfdfFlattenBend},
                 {L"Fold", dnfdfFold},
                 {L"UnFold", dnfdfUnFold},
                 {L"LoftedBend", dnfdfLoftedBend},
                 {L"Stock", dnfdfStock}};
    PartRecords records(Plate([&](PartBuilder& part) {
                            for (const auto& kind : kinds)
                                part.StoredFeature(kind.type, std::wstring(kind.type) + L"1");
                        }),
                        L"kinds");
    for (const auto& kind : kinds) {
        modFeature* record = records.Named((std::wstring(kind.type) + L"1").c_str());
        ASSERT_NE(record, nullptr) << kv::ToUtf8(kind.type);
        EXPECT_EQ(record->GetFeatType(), kind.number);
    }
    // Fold and unfold share the wrapper class modKvFold, so the class cannot tell them apart. The
    // differing type numbers are what keeps the two from being paired.
    EXPECT_NE(records.Named(L"Fold1")->GetFeatType(), records.Named(L"UnFold1")->GetFeatType());
    EXPECT_NE(dynamic_cast<modKvFold*>(records.Named(L"UnFold1")->GetParams()), nullptr);
    // A stock feature reads nothing, refuses to write and always scores 1.0 on parameters.
    modFeature* stock = records.Named(L"Stock1");
    // Reading reports success although there is nothing to read, while writing reports failure.
    // The stock record is compared with itself, so no other value could bring the score down.
    EXPECT_TRUE(stock->ReadParams());
    EXPECT_FALSE(stock->WriteParams());
    EXPECT_DOUBLE_EQ(stock->CompareParams(stock, nullptr), 1.0);
    // Flatten bends never differ in geometry; process bends without a sketch score 0.0.
    EXPECT_DOUBLE_EQ(
        records.Named(L"FlattenBends1")->CompareReferences(records.Named(L"FlattenBends1"), nullptr), 1.0);
    EXPECT_DOUBLE_EQ(
        records.Named(L"ProcessBends1")->CompareReferences(records.Named(L"ProcessBends1"), nullptr), 0.0);
}

TEST_F(SheetMetalWrappers, TwoCopiesOfAnImportedPartScoreOneOnFaces) {
    const std::filesystem::path file =
        std::filesystem::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    // Missing data skips the test instead of failing it. The check has to come before the import,
    // whose failure would be an assertion failure.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no STEP test data at " << file;
    // The part as an import makes it: one body feature holding the file's solid.
    std::vector<GeometryShapePtr> shapes;
    std::string reason;
    ASSERT_TRUE(ImportStepSolids(file.string(), &shapes, &reason)) << reason;
    // The builder is used directly, without Plate, because the imported body must be the only
    // feature of the part.
    PartBuilder part;
    FeatureData& imported = part.StoredFeature(L"BaseBody", L"Imported1");
    for (const GeometryShapePtr& shape : shapes)
        imported.storedBodies.push_back({L"Imported1", shape});
    const DocumentData data = part.Document();
    PartRecords first(data, L"first"), second(data, L"second");
    // All solids of the file go into one feature, so the part has one record however many solids
    // were read.
    ASSERT_EQ(first.records.size(), 1u);
    modFeature* body = first.records[0].get();
    EXPECT_EQ(body->GetFeatType(), dnfdfBaseBody);
    EXPECT_DOUBLE_EQ(body->CompareParams(second.records[0].get(), nullptr), 1.0);
    EXPECT_DOUBLE_EQ(body->CompareReferences(second.records[0].get(), nullptr), 1.0);
}

TEST_F(SheetMetalWrappers, RipGapAndDirectionCodes) {
    // Builds a plate with a rip on the middle of its top edge at y = 0. Only gap and direction
    // vary, so differences found below come from those two values.
    auto rips = [](double gap, LONG direction) {
        return Plate([&](PartBuilder& part) {
            FeatureData& rip =
                part.StoredFeature(L"Rip", L"Rip1", {{L"Gap", gap}, {L"RipDirection[0]", direction}});
            rip.references[L"Edges"] = {EdgeAt(0.03, 0, 0.002)};
        });
    };
    PartRecords first(rips(-1.0, 0), L"a"), second(rips(0.001, 1), L"b");
    auto* rip = first.Wrapper<modKvRip>(L"Rip1");
    // A stored gap of -1.0 is how the feature says "use the default", and reading turns it into
    // this flag.
    EXPECT_TRUE(rip->useDefaultGap.value);
    Rows rows;
    first.Named(L"Rip1")->CompareParams(second.Named(L"Rip1"), &rows.list);
    // One side uses the default and the other has 0.001, yet there is a single row: the mismatch
    // is reported once and not a second time for the gap value.
    EXPECT_EQ(rows.list.GetSize(), 1);
    EXPECT_NE(rows.Named(L"m499"), nullptr);
    // Codes 0 and 1 on the first pair make the combined row.
    Rows geometry;
    // Of three comparisons two are equal, hence 2/3: the edge is the same on both sides, and codes
    // 0 and 1 differ.
    EXPECT_DOUBLE_EQ(first.Named(L"Rip1")->CompareReferences(second.Named(L"Rip1"), &geometry.list),
                     2.0 / 3.0);
    const dnCompareInfo* combined = geometry.Named(L"m757");
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->group, L"m5831");
    // The default gap is written as -1.0, whatever the member held.
    auto* other = second.Wrapper<modKvRip>(L"Rip1");
    // The member still holds 0.001 at this point, so the expected -1.0 can only come from the
    // write. This has to follow the comparisons above, which need the second part's own gap.
    other->useDefaultGap.value = true;
    ASSERT_TRUE(other->WriteParams());
    EXPECT_EQ(other->gap.value, -1.0);
    // A new wrapper reads from the feature, which shows that -1.0 reached the stored data and not
    // just the member of the wrapper that wrote it.
    modKvRip again(second.Named(L"Rip1"));
    EXPECT_TRUE(again.useDefaultGap.value);
    EXPECT_EQ(again.gap.value, -1.0);
}

TEST_F(SheetMetalWrappers, EdgeListsComparePositionByPosition) {
    PartRecords records(Plate([](PartBuilder& part) {
                            FeatureData& hem = part.StoredFeature(L"Hem", L"Hem1", {{L"HemType", LONG{0}}});
                            hem.references[L"Edges"] = {EdgeAt(0.03, 0, 0.002), EdgeAt(0.06, 0.02, 0.002),
                                                        EdgeAt(0.03, 0.04, 0.002)};
                        }),
                        L"edges");
    kv::ComPtr<IFeatureData> definition;
    // The hem is the first feature with a record, since the plate has none, so front() is the hem
    // itself.
    records.features.front()->GetDefinition(definition.GetAddressOf());
    kv::ComPtr<IHemData> hem;
    ASSERT_EQ(definition->QueryInterface(IID_IHemData, reinterpret_cast<void**>(hem.GetAddressOf())), S_OK);
    VARIANT array;
    // A VARIANT must be initialised before it is passed as an output, because its contents are
    // undefined until then.
    VariantInit(&array);
    hem->GetEdges(&array);
    std::vector<kv::ComPtr<IDispatch>> entities;
    ASSERT_EQ(TakeObjectArray(array, entities), 3);
    // These arrays borrow plain pointers; `entities` keeps the references and has to outlive the
    // comparisons. `missingThird` is the same list with a null in the last place.
    IDispatch* all[3] = {entities[0].Get(), entities[1].Get(), entities[2].Get()};
    IDispatch* missingThird[3] = {entities[0].Get(), entities[1].Get(), nullptr};
    EXPECT_TRUE(CompareEdgeArrays(all, all, 3, 3, nullptr));
    // A count of zero against three is a difference, unlike three against two below, where the
    // common part decides. Two lists that are both empty count as equal.
    EXPECT_FALSE(CompareEdgeArrays(all, missingThird, 3, 0, nullptr));
    EXPECT_TRUE(CompareEdgePairs(nullptr, nullptr, 0, 0, nullptr));
    Rows rows;
    EXPECT_FALSE(CompareEdgeArrays(all, missingThird, 3, 3, &rows.list));
    ASSERT_EQ(rows.list.GetSize(), 1);
    // The position in the label counts from 1, so the null at index 2 is reported as <3>.
    EXPECT_EQ((*rows.list.ElementAt(0))->name, L"m199<3>");
    // Surplus edges of the longer list are not visited.
    EXPECT_TRUE(CompareEdgeArrays(all, all, 3, 2, nullptr));
    // The hem's own sub-feature names are collected by exact type only.
    EXPECT_EQ(records.Wrapper<modKvHem>(L"Hem1")->edgeCount.value, 3);
}

TEST_F(SheetMetalWrappers, SheetMetalReliefTypesOneAndThreeScoreFourOfSix) {
    // Both sides have automatic relief, so type and ratio are compared. The two unequal values out
    // of six comparisons give 4/6.
    auto sheet = [](LONG type, double ratio) {
        return Plate([&](PartBuilder& part) {
            part.StoredFeature(L"SheetMetal", L"Sheet-Metal1",
                               {{L"AutoRelief", true}, {L"ReliefType", type}, {L"ReliefRatio", ratio}});
        });
    };
    PartRecords first(sheet(1, 0.5), L"a"), second(sheet(3, 0.6), L"b");
    Rows rows;
    EXPECT_DOUBLE_EQ(first.Named(L"Sheet-Metal1")->CompareParams(second.Named(L"Sheet-Metal1"), &rows.list),
                     4.0 / 6.0);
    ASSERT_NE(rows.Named(L"m846"), nullptr);
    // The type is shown as a label and not as a number: type 1 appears as m524 and type 3 as m526.
    EXPECT_EQ(rows.Named(L"m846")->GetValueText(0), L"m524");
    EXPECT_EQ(rows.Named(L"m846")->GetValueText(1), L"m526");
    ASSERT_NE(rows.Named(L"m845"), nullptr);
    EXPECT_EQ(rows.Named(L"m845")->kind, 0);
}

TEST_F(SheetMetalWrappers, LoftedBendThicknessesHalfAScore) {
    auto lofted = [](double thickness) {
        return Plate([&](PartBuilder& part) {
            part.StoredFeature(L"LoftedBend", L"Lofted1", {{L"Thickness", thickness}});
        });
    };
    PartRecords first(lofted(0.001), L"a"), second(lofted(0.002), L"b");
    Rows rows;
    // The thickness is the one input that differs and makes the one row. The other half of the
    // score comes from a comparison that is equal on both sides.
    EXPECT_DOUBLE_EQ(first.Named(L"Lofted1")->CompareParams(second.Named(L"Lofted1"), &rows.list), 0.5);
    ASSERT_EQ(rows.list.GetSize(), 1);
    EXPECT_EQ((*rows.list.ElementAt(0))->name, L"m842");
    EXPECT_EQ((*rows.list.ElementAt(0))->kind, 1);
}

TEST_F(SheetMetalWrappers, JogsMirroredAcrossTheirLinePointOppositeWays) {
    // The bend line runs at x = 0.03 across the top of the plate. A side point with x below 0.03
    // lies on one side of it, a greater x on the other.
    auto jog = [](double side) {
        return Plate([&](PartBuilder& part) {
            FeatureData& feature = part.SketchFeature(
                L"Jog", L"Jog1", Sketch(SketchPlane::Front(0.002)).Line(0.03, 0, 0.03, 0.04));
            // This assignment replaces the whole value map of the feature, unlike a loop that sets
            // single keys.
            feature.values = {{L"SidePoint[0]", side}, {L"SidePoint[1]", 0.02}, {L"SidePoint[2]", 0.002}};
        });
    };
    PartRecords first(jog(0.01), L"a"), same(jog(0.02), L"b"), mirrored(jog(0.05), L"c");
    double direction[3];
    first.Wrapper<modKvJog>(L"Jog1")->GetJogDirection(direction);
    // Just the axis is checked here, the plate's normal, with either sign. That the sign depends
    // on the side of the line is shown by the comparisons that follow.
    EXPECT_NEAR(std::abs(direction[2]), 1.0, 1e-12);
    // Side points at 0.01 and 0.02 are 0.02 and 0.01 away from the line but on the same side, so
    // the distance has no effect. The point at 0.05 lies across the line and turns the score to
    // 0.0.
    EXPECT_DOUBLE_EQ(first.Named(L"Jog1")->CompareReferences(same.Named(L"Jog1"), nullptr), 1.0);
    Rows rows;
    EXPECT_DOUBLE_EQ(first.Named(L"Jog1")->CompareReferences(mirrored.Named(L"Jog1"), &rows.list), 0.0);
    ASSERT_EQ(rows.list.GetSize(), 1);
    EXPECT_EQ((*rows.list.ElementAt(0))->name, L"m755");
    EXPECT_EQ((*rows.list.ElementAt(0))->group, L"m754");
}

TEST_F(SheetMetalWrappers, BendAllowancesCompareTheirTypeThenItsValue) {
    // The same number goes into the K-factor and the bend deduction, so a case need not know which
    // of them its type reads. The wrapper is made without a feature and holds just what is set
    // here.
    auto allowance = [](LONG type, double value) {
        auto* made = new modKvBendAllowance(nullptr);
        made->allowanceType.value = type;
        made->kFactor.value = value;
        made->bendDeduction.value = value;
        return std::unique_ptr<modKvBendAllowance>(made);
    };
    // The type is compared first. Types 1 and 2 differ, so the score is 0.0 with the type's row
    // alone, although the values differ too. With type 4 on both sides the type is equal and 0.002
    // against 0.003 is not: one of two, 0.5. Type 0 has no value to add.
    const struct {
        LONG typeA;
        double valueA;
        LONG typeB;
        double valueB;
        double score;
        const wchar_t* row;
    } cases[] = {{2, 0.4, 2, 0.4, 1.0, nullptr},
                 {1, 0, 2, 0.4, 0.0, L"m743"},
                 {4, 0.002, 4, 0.003, 0.5, L"m745"},
                 {0, 0, 0, 0, 1.0, nullptr}};
    for (const auto& c : cases) {
        auto a = allowance(c.typeA, c.valueA), b = allowance(c.typeB, c.valueB);
        Rows rows;
        EXPECT_DOUBLE_EQ(a->CompareParams(b.get(), &rows.list), c.score);
        // The score must not depend on whether rows are collected.
        EXPECT_DOUBLE_EQ(a->CompareParams(b.get(), nullptr), c.score);
        EXPECT_EQ(rows.list.GetSize(), c.row ? 1 : 0);
        if (c.row) {
            EXPECT_NE(rows.Named(c.row), nullptr);
        }
    }
    EXPECT_DOUBLE_EQ(allowance(2, 0.4)->CompareParams(nullptr, nullptr), 0.0);
    // A wrapper without an allowance of its own never counts the pair equal.
    double compared = 0, equal = 0;
    // The two counters are added to by the call, so they start at 0. The temporary allowance lives
    // until the end of the full expression, which is long enough for the plain pointer passed
    // here.
    CompareBendAllowances(nullptr, allowance(2, 0.4).get(), nullptr, &compared, &equal);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(equal, 0);
}

// What each kind compares depends on the values of both sides: a table of pairs, each with its
// score and the rows it makes.
TEST_F(SheetMetalWrappers, ComparisonsFollowTheConditionsOfBothSides) {
    using Values = std::map<std::wstring, FeatureValue>;
    // Makes a part whose feature F1 holds nothing but the given values and references; what is
    // left out falls back to the feature's defaults.
    auto stored = [](const wchar_t* type, Values values,
                     std::map<std::wstring, std::vector<EntityRef>> refs = {}) {
        return Plate([=](PartBuilder& part) {
            FeatureData& feature = part.StoredFeature(type, L"F1", values);
            feature.references = refs;
        });
    };
    auto flange = [](Values values) {
        return Plate([=](PartBuilder& part) {
            FeatureData& feature = part.SketchFeature(
                L"SMBaseFlange", L"F1", Sketch(SketchPlane::Front(0.002)).Rectangle(0, 0, 0.02, 0.01));
            // Values are set key by key, so those the sketch feature may already have stay in
            // place.
            for (const auto& [name, value] : values)
                feature.values[name] = value;
        });
    };
    auto bend = [](Values values) {
        return Plate([=](PartBuilder& part) {
            // The bend hangs under a hem because bends get records only through a parent kind that
            // has them. Its record is therefore called "B@F1".
            PartBuilder::SubFeature(part.StoredFeature(L"Hem", L"F1"), L"OneBend", L"B", values);
        });
    };
    // A score is equal comparisons over all comparisons made, so its denominator shows what was
    // compared. End conditions 5 and 1 give 7/8; with 5 on both sides the distance joins in and
    // the denominator grows to 9, with one unequal: 8/9. A difference that is skipped, such as the
    // closed corner's gap, shows up in neither the score nor the rows.
    const struct {
        const char* name;
        DocumentData first;
        DocumentData second;
        double score;
        std::vector<std::wstring> rows;
        // The record to compare, F1 unless a case names another; the single-bend cases give the
        // bend's full name.
        const wchar_t* record = L"F1";
    } cases[] = {
        {"base flange: end conditions 5 and 1 (no group, no distance, no flag)",
         flange({{L"EndCondition[0]", LONG{5}}}),
         flange({{L"EndCondition[0]", LONG{1}}}),
         7.0 / 8.0,
         {L"m452"}},
        {"base flange: both 5, distances under 701",
         flange({{L"EndCondition[0]", LONG{5}}, {L"Depth[0]", 0.01}}),
         flange({{L"EndCondition[0]", LONG{5}}, {L"Depth[0]", 0.02}}),
         8.0 / 9.0,
         {L"m701"}},
        {"closed corner: types 1 and 2, the gap never compared",
         stored(L"CornerFeat", {{L"CornerType", LONG{1}}, {L"Gap", 0.001}}),
         stored(L"CornerFeat", {{L"CornerType", LONG{2}}, {L"Gap", 0.002}}),
         0.5,
         {L"m823"}},
        {"flat pattern: relief types 1 and 2, no size",
         stored(L"FlatPattern", {{L"CornerRelief", true}, {L"ReliefType", LONG{1}}, {L"Size", 0.001}}),
         stored(L"FlatPattern", {{L"CornerRelief", true}, {L"ReliefType", LONG{2}}, {L"Size", 0.002}}),
         8.0 / 9.0,
         {L"m903"}},
        {"sketched bend: the radius although both use the default",
         stored(L"SM3dBend", {{L"Radius", 0.001}}),
         stored(L"SM3dBend", {{L"Radius", 0.002}}),
         7.0 / 8.0,
         {L"m809"}},
        {"miter flange: no relief when one side has no offsets",
         stored(L"SMMiteredFlange", {{L"StartOffset", 0.001}, {L"UseDefaultRelief", false}}),
         stored(L"SMMiteredFlange", {{L"StartOffset", 0.0}}),
         9.0 / 10.0,
         {L"m466"}},
        {"fold: two bends against none",
         stored(L"Fold", {}, {{L"Bends", {FeatureRef(L"Plate"), FeatureRef(L"Top Plane")}}}),
         stored(L"Fold", {}),
         0.0,
         {L"m841", L"m840"}},
        {"single bend: types 0 and 1, no radius flag and no relief",
         bend({{L"BendType", LONG{0}}}),
         bend({{L"BendType", LONG{1}}, {L"UseDefaultRelief", false}}),
         5.0 / 6.0,
         {L"m892"},
         L"B@F1"},
        {"single bend: relief type 4 on both compares the ratio flag, width and depth",
         bend({{L"BendType", LONG{0}}, {L"UseDefaultRelief", false}, {L"ReliefGroup", LONG{4}}}),
         bend({{L"BendType", LONG{0}}, {L"UseDefaultRelief", false}, {L"ReliefGroup", LONG{4}}}),
         1.0,
         {},
         L"B@F1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartRecords first(c.first, L"a"), second(c.second, L"b");
        Rows rows;
        EXPECT_DOUBLE_EQ(first.Named(c.record)->CompareParams(second.Named(c.record), &rows.list), c.score);
        std::vector<std::wstring> names;
        for (int i = 0; i < rows.list.GetSize(); ++i)
            names.push_back(std::wstring((*rows.list.ElementAt(i))->name));
        // Compares order as well as content, so the rows have to come in the order the case lists
        // them.
        EXPECT_EQ(names, c.rows);
        if (!names.empty() && names[0] == L"m452") {
            // With end conditions 5 and 1 the row stands without a group, whereas the distance row
            // for 5 on both sides is filed under m456.
            EXPECT_EQ((*rows.list.ElementAt(0))->group, L"");
        } else if (!names.empty() && names[0] == L"m701") {
            EXPECT_EQ((*rows.list.ElementAt(0))->group, L"m456");
        } else if (!names.empty() && names[0] == L"m840") {
            EXPECT_EQ((*rows.list.ElementAt(0))->GetValueText(1), L"-");
        }
    }
}

// The referenced geometry, read with each part rolled back to before the feature.
TEST_F(SheetMetalWrappers, ReferencesCompareWhatBothSidesName) {
    using Refs = std::map<std::wstring, std::vector<EntityRef>>;
    using Values = std::map<std::wstring, FeatureValue>;
    // The values are optional here because most cases differ in their references alone.
    auto stored = [](const wchar_t* type, Refs refs, Values values = {}) {
        return Plate([=](PartBuilder& part) { part.StoredFeature(type, L"F1", values).references = refs; });
    };
    auto flange = [](Refs refs) {
        return Plate([=](PartBuilder& part) {
            FeatureData& feature = part.SketchFeature(
                L"SMBaseFlange", L"F1", Sketch(SketchPlane::Front(0.002)).Rectangle(0, 0, 0.02, 0.01));
            // End condition 2 is set on both sides, so it cannot differ, and the cases vary the
            // entity the flange refers to.
            feature.values[L"EndCondition[0]"] = LONG{2};
            feature.references = refs;
        });
    };
    // The points lie inside the faces meant: z = 0.002 for the top, z = 0 for the bottom, and half
    // the thickness on the face at y = 0. The edge is named by its midpoint.
    const EntityRef top = FaceAt(0.03, 0.02, 0.002), bottom = FaceAt(0.03, 0.02, 0),
                    side = FaceAt(0.03, 0, 0.001);
    const EntityRef edge = EdgeAt(0.03, 0, 0.002), corner = VertexAt(0, 0, 0.002);
    const Values point = {{L"FixedPoint[0]", 0.01}, {L"FixedPoint[1]", 0.01}, {L"FixedPoint[2]", 0.002}};
    // An absent reference counts differently by kind: two flat patterns without a fixed entity
    // score 1.0, while two edge flanges without a flange edge lose half their score and make no
    // row. For the closed corner the shorter list sets the number of pairs, so the third face is
    // ignored. Differing fixed entities do not end the sketched bend's comparison: the point still
    // counts, giving 0.75.
    const struct {
        const char* name;
        DocumentData first;
        DocumentData second;
        double score;
        std::vector<std::wstring> rows;
    } cases[] = {
        {"sheet metal: a fixed entity on one side only",
         stored(L"SheetMetal", {{L"FixedEntity", {top}}}),
         stored(L"SheetMetal", {}),
         0.0,
         {L"m843"}},
        {"flat pattern: no fixed entity on either side",
         stored(L"FlatPattern", {}),
         stored(L"FlatPattern", {}),
         1.0,
         {}},
        {"flat pattern: a face against none",
         stored(L"FlatPattern", {{L"FixedEntity", {top}}}),
         stored(L"FlatPattern", {}),
         0.0,
         {L"m854"}},
        {"fold: a face against an edge",
         stored(L"Fold", {{L"FixedEntity", {top}}}),
         stored(L"Fold", {{L"FixedEntity", {edge}}}),
         0.0,
         {L"m838"}},
        {"base flange: a vertex against an edge",
         flange({{L"Reference[0]", {corner}}}),
         flange({{L"Reference[0]", {edge}}}),
         0.0,
         {L"m768"}},
        {"edge flange: the same first vertex, no flange edge",
         stored(L"EdgeFlange", {{L"Reference[0]", {corner}}}, {{L"EndCondition[0]", LONG{2}}}),
         stored(L"EdgeFlange", {{L"Reference[0]", {corner}}}, {{L"EndCondition[0]", LONG{2}}}),
         0.5,
         {}},
        {"closed corner: three faces against two, two pairs",
         stored(L"CornerFeat", {{L"Faces", {top, bottom, side}}}),
         stored(L"CornerFeat", {{L"Faces", {top, bottom}}}),
         1.0,
         {}},
        {"sketched bend: fixed entities of two types, the point still compared",
         stored(L"SM3dBend", {{L"FixedEntity", {top}}}, point),
         stored(L"SM3dBend", {{L"FixedEntity", {edge}}}, point),
         0.75,
         {L"m810"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartRecords first(c.first, L"a"), second(c.second, L"b");
        Rows rows;
        EXPECT_DOUBLE_EQ(first.Named(L"F1")->CompareReferences(second.Named(L"F1"), &rows.list), c.score);
        std::vector<std::wstring> names;
        for (int i = 0; i < rows.list.GetSize(); ++i)
            names.push_back(std::wstring((*rows.list.ElementAt(i))->name));
        EXPECT_EQ(names, c.rows);
        if (!names.empty() && names[0] == L"m768") {
            // When the kinds of entity differ, the row shows the kinds: m201 for the vertex and
            // m199 for the edge.
            EXPECT_EQ((*rows.list.ElementAt(0))->GetValueText(0), L"m201");
            EXPECT_EQ((*rows.list.ElementAt(0))->GetValueText(1), L"m199");
        }
    }
}

// ---- every writing wrapper: read, change, write, read again ----

struct WriteCase {
    // One round trip: `values` seeds the feature, `change` edits the wrapper in memory, and
    // `changed` tells whether the wrapper holds the edited value. `changed` must be false for the
    // seeded feature, or the case would prove nothing.
    const char* name;
    const wchar_t* type;
    std::map<std::wstring, FeatureValue> values;
    std::function<void(modKvFeature*)> change;
    std::function<bool(modKvFeature*)> changed;
};

// Adapts a function on one wrapper class to the base class the table stores. W has to be given
// explicitly, since a lambda with an `auto*` parameter offers nothing to deduce it from. It must
// match the type in the same row: a failed cast passes null to the function.
template <class W> std::function<void(modKvFeature*)> Change(std::function<void(W*)> f) {
    return [f](modKvFeature* w) { f(dynamic_cast<W*>(w)); };
}
// The same adaptation for the question asked before and after the write.
template <class W> std::function<bool(modKvFeature*)> Check(std::function<bool(W*)> f) {
    return [f](modKvFeature* w) { return f(dynamic_cast<W*>(w)); };
}

TEST_F(SheetMetalWrappers, EveryWritingWrapperWritesWhatItChanged) {
    // The seeds put a feature in the state its edited value belongs to, for example
    // UseDefaultRadius false for the miter flange's radius. Exact comparison of doubles is
    // intended: the number has to come back as it was written.
    const WriteCase cases[] = {
        {"base flange",
         L"SMBaseFlange",
         {{L"BendRadius", 0.001}},
         Change<modKvBaseFlange>([](auto* w) { w->bendRadius.value = 0.004; }),
         Check<modKvBaseFlange>([](auto* w) { return w->bendRadius.value == 0.004; })},
        {"miter flange",
         L"SMMiteredFlange",
         {{L"UseDefaultRadius", false}},
         Change<modKvMiterFlange>([](auto* w) { w->bendRadius.value = 0.003; }),
         Check<modKvMiterFlange>([](auto* w) { return w->bendRadius.value == 0.003; })},
        {"edge flange",
         L"EdgeFlange",
         {{L"UseDefaultRadius", false}, {L"EndCondition[0]", LONG{1}}},
         Change<modKvEdgeFlange>([](auto* w) {
             // Two values change in one write, and both must come back, so one of them cannot get
             // lost unnoticed.
             w->length.value = 0.03;
             w->firstDistance.value = 0.02;
         }),
         Check<modKvEdgeFlange>(
             [](auto* w) { return w->length.value == 0.03 && w->firstDistance.value == 0.02; })},
        {"hem",
         L"Hem",
         {{L"HemType", LONG{0}}},
         Change<modKvHem>([](auto* w) { w->hemType.value = 1; }),
         Check<modKvHem>([](auto* w) { return w->hemType.value == 1; })},
        {"jog",
         L"Jog",
         {{L"OffsetEndCondition", LONG{1}}},
         Change<modKvJog>([](auto* w) { w->offsetDistance.value = 0.007; }),
         Check<modKvJog>([](auto* w) { return w->offsetDistance.value == 0.007; })},
        {"rip",
         L"Rip",
         {{L"Gap", -1.0}},
         Change<modKvRip>([](auto* w) {
             // The flag has to be cleared along with setting the gap, because with the flag set
             // the write stores -1.0 instead of the member's value.
             w->useDefaultGap.value = false;
             w->gap.value = 0.0005;
         }),
         Check<modKvRip>([](auto* w) { return w->gap.value == 0.0005 && !w->useDefaultGap.value; })},
        {"closed corner",
         L"CornerFeat",
         {},
         Change<modKvClosedCorner>([](auto* w) { w->cornerType.value = 2; }),
         Check<modKvClosedCorner>([](auto* w) { return w->cornerType.value == 2; })},
        {"sketched bend",
         L"SM3dBend",
         {},
         Change<modKvSketchedBend>([](auto* w) { w->bendPosition.value = 2; }),
         Check<modKvSketchedBend>([](auto* w) { return w->bendPosition.value == 2; })},
        {"sheet metal",
         L"SheetMetal",
         {},
         Change<modKvSheetMetal>([](auto* w) { w->bendRadius.value = 0.0025; }),
         Check<modKvSheetMetal>([](auto* w) { return w->bendRadius.value == 0.0025; })},
        {"flat pattern",
         L"FlatPattern",
         {{L"CornerRelief", true}},
         Change<modKvFlatPattern>([](auto* w) { w->reliefSize.value = 0.002; }),
         Check<modKvFlatPattern>([](auto* w) { return w->reliefSize.value == 0.002; })},
        {"lofted bend",
         L"LoftedBend",
         {},
         Change<modKvLoftedBend>([](auto* w) { w->thickness.value = 0.003; }),
         Check<modKvLoftedBend>([](auto* w) { return w->thickness.value == 0.003; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PartRecords records(Plate([&](PartBuilder& part) { part.StoredFeature(c.type, L"F1", c.values); }),
                            L"w");
        modFeature* record = records.Named(L"F1");
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(c.changed(record->GetParams()));
        // Measured before the write as the reference for the check after it. The plate alone is
        // 0.06 x 0.04 x 0.002 = 4.8e-6, so the tolerance of 1e-15 leaves room for rounding only.
        const double volume = BodiesVolume(records.part.Get());
        c.change(record->GetParams());
        EXPECT_TRUE(record->WriteParams());
        // The feature keeps the bodies it stores.
        EXPECT_NEAR(BodiesVolume(records.part.Get()), volume, 1e-15);
        // The wrapper already holds the edited value, so it is read again from the feature first;
        // a value that was not stored would be overwritten here and the next check would fail.
        EXPECT_TRUE(record->ReadParams());
        EXPECT_TRUE(c.changed(record->GetParams()));
        // A fresh read sees the value too.
        std::unique_ptr<modFeature> fresh(CreateSheetMetalRecord(
            records.features.back().Get(), CString(c.type), nullptr, records.part.Get()));
        // This record is newly made from the same feature and has never held the edited value in
        // memory.
        EXPECT_TRUE(c.changed(fresh->GetParams()));
    }
}

TEST_F(SheetMetalWrappers, AValueOutOfRangeIsRefusedAndChangesNothing) {
    PartRecords records(Plate([](PartBuilder& part) { part.StoredFeature(L"EdgeFlange", L"F1", {}); }), L"r");
    auto* wrapper = records.Wrapper<modKvEdgeFlange>(L"F1");
    // Kept before the edit as the value the feature must still have after the refused write.
    const double angle = wrapper->flangeAngle.value;
    wrapper->flangeAngle.value = 4.0;
    EXPECT_FALSE(wrapper->WriteParams());
    // The first wrapper still holds 4.0, so only a second one, read from the feature, can show
    // what is stored.
    modKvEdgeFlange reread(records.Named(L"F1"));
    EXPECT_DOUBLE_EQ(reread.flangeAngle.value, angle);
}

TEST_F(SheetMetalWrappers, TheCustomAllowanceIsWrittenUnderSelectionAccessOnly) {
    auto flange = [] {
        return Plate([](PartBuilder& part) {
            part.StoredFeature(L"EdgeFlange", L"Edge-Flange1",
                               {{L"UseDefaultBendAllowance", false},
                                {L"BendAllowance.Type", LONG{2}},
                                {L"BendAllowance.KFactor", 0.5}});
        });
    };
    // The records made here are given the part, which is what allows the allowance to be written.
    PartRecords records(flange(), L"granted");
    auto* wrapper = records.Wrapper<modKvEdgeFlange>(L"Edge-Flange1");
    ASSERT_NE(wrapper->bendAllowance.value, nullptr);
    wrapper->bendAllowance.value->kFactor.value = 0.3;
    ASSERT_TRUE(wrapper->WriteParams());
    modKvEdgeFlange reread(records.Named(L"Edge-Flange1"));
    ASSERT_NE(reread.bendAllowance.value, nullptr);
    EXPECT_DOUBLE_EQ(reread.bendAllowance.value->kFactor.value, 0.3);

    // Without a document the definition grants no access: the angle is written, the allowance not.
    PartRecords refused(flange(), L"refused");
    // Passing null for the document as well as for the parent makes a record that cannot get
    // selection access to the same stored feature.
    std::unique_ptr<modFeature> record(
        CreateSheetMetalRecord(refused.features.back().Get(), L"EdgeFlange", nullptr, nullptr));
    auto* detached = dynamic_cast<modKvEdgeFlange*>(record->GetParams());
    detached->bendAllowance.value->kFactor.value = 0.3;
    detached->flangeAngle.value = 1.0;
    // The write still reports success, so the return value does not tell that the allowance was
    // left out. The reread shows it: the angle is 1.0, while the K-factor is the seeded 0.5 and
    // not 0.3.
    EXPECT_TRUE(detached->WriteParams());
    modKvEdgeFlange after(refused.Named(L"Edge-Flange1"));
    EXPECT_DOUBLE_EQ(after.flangeAngle.value, 1.0);
    EXPECT_DOUBLE_EQ(after.bendAllowance.value->kFactor.value, 0.5);
}

} // namespace
