// The three property sets on the example documents: what a comparison records and what it
// leaves alone.
#include "tools/docsdiff/tests/DocsDiffFixture.h"

#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IBody.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IFeature.h"
#include "host/api/ISheet.h"
#include "host/api/PreferenceIds.h"
#include "host/files/DocumentFile.h"
#include "host/model/Document.h"
#include "platform/testing/TestText.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/properties/KvFilePropItems.h"

namespace kv::test {
namespace {

/// Two documents' sets and their comparison.
struct Comparison {
    // The records point into these two lists and do not own the sets. Members are destroyed in
    // reverse order, so the records go before the sets they refer to.
    dnPropertySetList first, second;
    dnPropertySetDiffList records;
    dnPropertyComparison outcome;
    // The index follows the order in which BuildSets fills the list, see SetIndex. It is not
    // checked, so a test should first be sure that the record exists.
    const modPropertySetDiff& Set(int index) const { return *records[index]; }
    /// The record of group `caption` in set `index`; null when the group was not recorded.
    const modPropertyDiff* Group(int index, int caption) const {
        // A group is recorded when it holds a difference. A null answer can therefore mean that
        // the group compared equal or that it was not compared at all.
        const modPropertySetDiff& set = Set(index);
        for (const auto& group : set.m_groups)
            if (group->m_first->GetCaptionId() == caption)
                return group.get();
        return nullptr;
    }
    /// The row named `name` in the record of group `caption`; null when none.
    const dnCompareInfo* Row(int index, int caption, const wchar_t* name) const {
        const modPropertyDiff* group = Group(index, caption);
        // The test of `group` in the loop condition lets an unrecorded group fall through to the
        // null answer. Names are matched with their case, and the first row of that name wins.
        for (int i = 0; group && i < group->m_rows.GetSize(); ++i)
            if ((*group->m_rows.ElementAt(i))->name == CString(name))
                return *group->m_rows.ElementAt(i);
        return nullptr;
    }
};

class PropertySetBench : public DocsDiffBench {
protected:
    // Builds the sets of both documents and then compares them. The sets are kept in `comparison`,
    // as the records go on referring to them.
    void Compare(CKvModelDoc* first, CKvModelDoc* second, Comparison& comparison) {
        BuildSets(first, comparison.first);
        BuildSets(second, comparison.second);
        comparison.outcome = ComparePropertySets(comparison.first, comparison.second, comparison.records);
    }
    // Compares the two sets of one record again to get the ratio of that set alone. With null as
    // the row list the call only measures and collects no rows.
    static double SetRatio(const Comparison& comparison, int index) {
        const modPropertySetDiff& set = comparison.Set(index);
        return set.m_first->Compare(set.m_second, nullptr);
    }
};

// Positions of the sets in the lists that BuildSets fills, used as indexes into the sets and the
// records alike. A change in the building order has to be followed here.
enum SetIndex { kFileSet = 0, kGeneralSet = 1, kOptionSet = 2 };

TEST_F(PropertySetBench, ADocumentAgainstItselfRecordsNothing) {
    CKvModelDoc* bracket = Example(L"bracket.kvlprt");
    ASSERT_NE(bracket, nullptr);
    Comparison comparison;
    // The same document goes in twice, but its sets are built twice, so this also shows that
    // reading a document gives the same values each time.
    Compare(bracket, bracket, comparison);
    // A set is recorded even when nothing in it differs; it then has no groups. The result view
    // can therefore count on one record for each pair of sets.
    ASSERT_EQ(comparison.records.size(), 3u);
    for (int set : {kFileSet, kGeneralSet, kOptionSet}) {
        EXPECT_DOUBLE_EQ(SetRatio(comparison, set), 1.0) << set;
        EXPECT_TRUE(comparison.Set(set).m_groups.empty()) << set;
    }
    EXPECT_DOUBLE_EQ(comparison.outcome.ratio, 1.0);
    EXPECT_FALSE(comparison.outcome.different);
}

TEST_F(PropertySetBench, TwoVersionsOfAPartDifferInTheirFileAndGeneralFigures) {
    CKvModelDoc* bracket = Example(L"bracket.kvlprt");
    CKvModelDoc* second = Example(L"bracket-v2.kvlprt");
    ASSERT_TRUE(bracket && second);
    Comparison comparison;
    // The order of the arguments decides the sides: the bracket's values are expected on side 0
    // and those of its second version on side 1.
    Compare(bracket, second, comparison);
    EXPECT_TRUE(comparison.outcome.different);
    EXPECT_LT(comparison.outcome.ratio, 1.0);

    const dnCompareInfo* partNo = comparison.Row(kFileSet, 2028, L"PartNo");
    ASSERT_NE(partNo, nullptr);
    EXPECT_EQ(partNo->GetValueText(0), CString(L"BR-100"));
    EXPECT_EQ(partNo->GetValueText(1), CString(L"BR-100-B"));
    const dnCompareInfo* title = comparison.Row(kFileSet, 2026, L"Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetValueText(0), CString(L"Bracket"));
    EXPECT_EQ(title->GetValueText(1), CString(L"Bracket, version B"));
    // The same custom properties on both sides: no count row and no one-sided names.
    EXPECT_EQ(comparison.Row(kFileSet, 2028, L"Number of custom properties"), nullptr);

    const dnCompareInfo* volume = comparison.Row(kGeneralSet, 2010, L"Volume");
    ASSERT_NE(volume, nullptr);
    // The row carries the raw volume with its kind, and the unit and the decimals are chosen when
    // it is shown.
    EXPECT_EQ(volume->kind, kUnitVolume);
    EXPECT_NE(comparison.Row(kGeneralSet, 2010, L"Features"), nullptr);
    // Group 2029 belongs to assemblies and both documents are parts, so it is not compared and
    // leaves no record.
    EXPECT_EQ(comparison.Group(kGeneralSet, 2029), nullptr);
    // The two versions share their document options, so the third set compares equal throughout
    // and records no group.
    EXPECT_TRUE(comparison.Set(kOptionSet).m_groups.empty());
}

TEST_F(PropertySetBench, APartAndAnAssemblyLineUpGroupByGroup) {
    CKvModelDoc* part = Example(L"bracket.kvlprt");
    CKvModelDoc* assembly = Example(L"bracket-assembly.kvlasm");
    ASSERT_TRUE(part && assembly);
    Comparison comparison;
    Compare(part, assembly, comparison);
    ASSERT_EQ(comparison.records.size(), 3u);
    for (int set : {kFileSet, kGeneralSet, kOptionSet}) {
        const modPropertySetDiff& record = comparison.Set(set);
        // Both documents get the same groups in the same order, including those that do not apply
        // to them. The counts must agree before the loop reads the second side by the index of the
        // first.
        ASSERT_EQ(record.m_first->GetGroupCount(), record.m_second->GetGroupCount()) << set;
        for (int g = 0; g < record.m_first->GetGroupCount(); ++g)
            EXPECT_EQ(record.m_first->GetGroup(g)->GetCaptionId(),
                      record.m_second->GetGroup(g)->GetCaptionId());
    }
    // Each side's general group applies to it alone, so neither compares anything.
    EXPECT_EQ(comparison.Group(kGeneralSet, 2010), nullptr);
    EXPECT_EQ(comparison.Group(kGeneralSet, 2029), nullptr);
    // The component-reference group holds one item per top-level component on the assembly side
    // only (the reference count and the three components' references).
    const modProperty* mine = comparison.first[kFileSet]->FindGroup(2033);
    const modProperty* theirs = comparison.second[kFileSet]->FindGroup(2033);
    // The part still has the group, only without items, so the two sides stay aligned.
    EXPECT_EQ(mine->GetItemCount(), 0);
    ASSERT_EQ(theirs->GetItemCount(), 4);
    // Item 0 is the count of references, so the first component's item is number 1. The cast
    // relies on this order; item 0 is not claimed to be of this type.
    EXPECT_EQ(static_cast<const KvExternalRefPropItem*>(theirs->GetItem(1))->m_label, CString(L"bracket-1"));
    EXPECT_TRUE(comparison.outcome.different);
}

TEST_F(PropertySetBench, TheFeatureCountLeavesOutTheDefaultPlanesAndOrigin) {
    CKvModelDoc* bracket = Example(L"bracket.kvlprt");
    ASSERT_NE(bracket, nullptr);
    dnPropertySetList sets;
    BuildSets(bracket, sets);
    // The cast fits only as long as caption 2257 stands for a LongPropItem in the first group of
    // the general set.
    const auto* features = static_cast<const LongPropItem*>(sets[kGeneralSet]->GetGroup(0)->FindItem(2257));
    ASSERT_NE(features, nullptr);
    EXPECT_EQ(features->m_value, bracket->CountUserFeatures());
    // The features are counted again straight from the host's feature list, so that the item is
    // not checked against its own helper alone.
    int planes = 0, origins = 0, total = 0;
    kv::ComPtr<IFeature> feature;
    bracket->GetModelDoc2()->FirstFeature(feature.GetAddressOf());
    while (feature) {
        BSTR type = nullptr;
        // The text handed out belongs to the caller. It is copied into `name` and freed at once,
        // before anything can leave the loop.
        feature->GetTypeName(&type);
        const CString name(type);
        SysFreeString(type);
        // The comparison adds 1 or 0.
        planes += name == CString(L"RefPlane");
        origins += name == CString(L"OriginProfileFeature");
        // Folders are entries of the tree but not features, so they stay out of the total.
        total += !CKvModelDoc::IsFolderType(name);
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        // The next feature has to be fetched before the current one is let go, since the walk goes
        // on from it.
        feature = std::move(next);
    }
    ASSERT_GE(planes, 3);
    // Exactly three planes and at most one origin are taken off, so planes the user added still
    // count. A tree with 4 planes, 1 origin and 5 other features has a total of 10 and must give
    // 6.
    EXPECT_EQ(features->m_value, total - 3 - (origins > 0 ? 1 : 0));
}

/// A copy of the bracket written under `name` with its own custom properties and references.
std::filesystem::path BracketWith(const std::filesystem::path& folder, const char* name,
                                  std::vector<kv::host::CustomProperty> properties,
                                  std::vector<kv::host::ExternalReference> references) {
    // Reads the example as plain data, replaces its properties and references and writes it out
    // again. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    kv::host::DocumentData data;
    kv::host::FileError error;
    EXPECT_TRUE(kv::host::ReadDocumentFile((DocsDiffBench::ExamplesFolder() / "bracket.kvlprt").wstring(),
                                           kv::host::DocumentKind::Part, &data, &error));
    data.properties = std::move(properties);
    data.references = std::move(references);
    // The file name stays the same and `name` becomes a folder of its own. Two variants can thus
    // exist side by side without a difference in their file names.
    const std::filesystem::path path = folder / name / "bracket.kvlprt";
    // The folder must exist before the file is written into it.
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, &error));
    return path;
}

TEST_F(PropertySetBench, CustomPropertiesPairByNameAndReferencesCountByState) {
    using kv::host::property_type::kText;
    CKvModelDoc* first = Open(
        BracketWith(m_folder, "a",
                    {{L"PartNo", kText, L"BR-100"}, {L"Finish", kText, L"Red"}, {L"Coating", kText, L"Zinc"}},
                    {{L"Plate", L"/m/plate.kvlprt", L"", L"", L"", 0, L""}}));
    CKvModelDoc* second = Open(BracketWith(m_folder, "b",
                                           {{L"FINISH", kText, L"Red"},
                                            {L"partno", kText, L"BR-100"},
                                            {L"Coating", kText, L"Zinc"},
                                            {L"Mass", kText, L"2"}},
                                           {{L"Plate", L"/m/plate.kvlprt", L"", L"", L"", 1, L""}}));
    ASSERT_TRUE(first && second);
    Comparison comparison;
    Compare(first, second, comparison);
    const modPropertyDiff* custom = comparison.Group(kFileSet, 2028);
    ASSERT_NE(custom, nullptr);
    // Names pair whatever their case and order: only the count and the one-sided name differ.
    ASSERT_EQ(custom->m_rows.GetSize(), 2);
    const dnCompareInfo* count = comparison.Row(kFileSet, 2028, L"Number of custom properties");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValueText(0), CString(L"3"));
    EXPECT_EQ(count->GetValueText(1), CString(L"4"));
    const dnCompareInfo* oneSided = comparison.Row(kFileSet, 2028, L"Custom properties only in one document");
    ASSERT_NE(oneSided, nullptr);
    // The first document has no property that the second lacks, so its side stays empty.
    EXPECT_TRUE(oneSided->GetValueText(0).IsEmpty());
    EXPECT_EQ(oneSided->GetValueText(1), CString(L"Mass: 2")) << "the one-sided property with its value";
    EXPECT_EQ(comparison.first[kFileSet]->FindGroup(2028)->GetCount(), 3)
        << "the three properties, as the count row shows them";

    // The same reference in another state: only the state counts differ.
    const modPropertyDiff* references = comparison.Group(kFileSet, 2032);
    ASSERT_NE(references, nullptr);
    // One reference on each side, in state 0 and in state 1, moves from one state count to the
    // other. Both of these counts differ, while a total of one on each side does not.
    ASSERT_EQ(references->m_rows.GetSize(), 2);
    EXPECT_NE(comparison.Row(kFileSet, 2032, L"References in state OK"), nullptr);
    EXPECT_NE(comparison.Row(kFileSet, 2032, L"Broken references"), nullptr);
}

TEST_F(PropertySetBench, OptionGroupsCompareTheSettingsTheirDependenciesEnable) {
    CKvModelDoc* first = Open(CopyOfExample(L"bracket.kvlprt"));
    // This variant has no custom properties or references, so the file sets differ as well. The
    // test looks at the option set alone, which those lists do not touch.
    CKvModelDoc* second = Open(BracketWith(m_folder, "options", {}, {}));
    ASSERT_TRUE(first && second);
    // The setters report here whether they stored the value, and the test does not look at it. A
    // value that was not stored would show as a missing row below.
    VARIANT_BOOL done = 0;
    IModelDoc2* host = second->GetModelDoc2();
    host->SetUserPreferenceIntegerValue(47, 3, &done); // length unit: inches
    host->SetUserPreferenceIntegerValue(48, 1, &done); // its format, compared only for inch-based units
    host->SetUserPreferenceIntegerValue(44, 2,
                                        &done); // shaded quality, whose parent exists on assemblies only
    host->SetUserPreferenceIntegerValue(184, 5,
                                        &done); // a colour of the colour group, off while defaults rule
    host->SetUserPreferenceToggle(3, 1, &done);
    Comparison comparison;
    Compare(first, second, comparison);
    const dnCompareInfo* unit = comparison.Row(kOptionSet, 2015, L"Length unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetValueText(0), CString(L"Millimetres"));
    EXPECT_EQ(unit->GetValueText(1), CString(L"Inches"));
    // The format was changed on the second document, whose unit is inches, but the first document
    // still has millimetres. An item that is enabled on the second side only is left out.
    EXPECT_EQ(comparison.Row(kOptionSet, 2015, L"Length format"), nullptr) << "millimetres have no format";
    // The parent of this option does not exist on a part. That does not switch the option off, so
    // the changed value is still compared.
    EXPECT_NE(comparison.Row(kOptionSet, 2012, L"Shaded quality"), nullptr);
    EXPECT_NE(comparison.Row(kOptionSet, 2014, L"Use default colours"), nullptr);
    EXPECT_NE(comparison.Row(kOptionSet, 2014, L"Default colour"), nullptr);
    // Every option the documents share and neither changed compared equal.
    EXPECT_EQ(comparison.Set(kOptionSet).m_groups.size(), 3u);
}

TEST_F(PropertySetBench, MassFiguresAreTheSolidsAtTheDocumentDensity) {
    CKvModelDoc* bracket = Open(CopyOfExample(L"bracket.kvlprt"));
    ASSERT_NE(bracket, nullptr);
    auto* host = dynamic_cast<kv::host::Document*>(bracket->GetModelDoc2());
    ASSERT_NE(host, nullptr);
    // With exactly one body, the document's figures can be checked directly against that body's
    // own.
    ASSERT_EQ(host->Bodies().size(), 1u);
    // The bracket is AISI 1020: the part keeps its material's density as the document density.
    double density = 0.0;
    ASSERT_EQ(bracket->GetModelDoc2()->GetUserPreferenceDoubleValue(kv::host::doc_double::kDensity, &density),
              S_OK);
    EXPECT_DOUBLE_EQ(density, 7870.0);
    // The host fills this array with the centre of mass from index 0, the volume at 3 and the mass
    // at 5.
    double body[12] = {};
    ASSERT_EQ(host->Bodies().front()->IGetMassProperties(density, body), S_OK);
    // The getters below answer from the record that this call fills, so it has to run before them
    // and again after a change of density.
    ASSERT_EQ(bracket->RefreshPropertyRecord(), 1);
    EXPECT_NEAR(bracket->GetMass(), 0.2305, 0.0005) << "kg";
    EXPECT_NEAR(bracket->GetMass(), body[5], 1e-12);
    EXPECT_NEAR(bracket->GetVolume(), body[3], 1e-15);
    EXPECT_NEAR(bracket->GetCentreOfMassX(), body[0], 1e-12);
    VARIANT_BOOL done = 0;
    bracket->GetModelDoc2()->SetUserPreferenceDoubleValue(kv::host::doc_double::kDensity, 2 * density, &done);
    ASSERT_EQ(bracket->RefreshPropertyRecord(), 1);
    // Twice the density gives twice the mass, about 0.461 kg in place of 0.2305 kg, and the volume
    // must stay as it was. This shows that the document's density is used, not one stored with the
    // body.
    EXPECT_NEAR(bracket->GetMass(), 2 * body[5], 1e-12);
    EXPECT_NEAR(bracket->GetVolume(), body[3], 1e-15);
}

TEST_F(PropertySetBench, AFileThatCannotBeReadHasSizeZero) {
    const std::filesystem::path path = CopyOfExample(L"bracket.kvlprt");
    CKvModelDoc* bracket = Open(path);
    ASSERT_NE(bracket, nullptr);
    // The document is already open and stays usable; only the size has to be read from the file on
    // disk.
    std::filesystem::remove(path);
    dnPropertySetList sets;
    BuildSets(bracket, sets);
    const modProperty* file = sets[kFileSet]->FindGroup(2027);
    EXPECT_EQ(static_cast<const LongPropItem*>(file->FindItem(2260))->m_value, 0);
    const CString folder = static_cast<const StringPropItem*>(file->FindItem(2244))->m_value;
    // The folder comes from the document's path and not from the disk, so it is still there after
    // the removal. It ends with a slash.
    EXPECT_EQ(folder, CString((path.parent_path().wstring() + L"/").c_str()));
}

TEST(PropertySetsWithoutDocuments, SetsThatApplyToNeitherDocumentAreLeftOut) {
    // These documents have no host document behind them, so the file set finds nothing that
    // applies.
    CKvPartDoc first(nullptr), second(nullptr);
    dnPropertySetList mine, theirs;
    mine.push_back(std::make_unique<modKvFilePropSet>(kCaptionFileSet, &first, kMaskAll));
    theirs.push_back(std::make_unique<modKvFilePropSet>(kCaptionFileSet, &second, kMaskAll));
    // The sets are made by hand here and not by BuildSets, so Build has to be called on each one
    // before the comparison.
    for (auto* sets : {&mine, &theirs})
        sets->front()->Build();
    dnPropertySetDiffList records;
    const dnPropertyComparison outcome = ComparePropertySets(mine, theirs, records);
    // With nothing to compare the ratio is 1.0, not 0, so two documents without common items do
    // not count as different.
    EXPECT_DOUBLE_EQ(outcome.ratio, 1.0);
    EXPECT_FALSE(outcome.different);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0]->m_groups.empty());
    records.clear();
    dnPropertySetList none;
    // One set against an empty list is a mismatch of the lists themselves and gives 0.0, in
    // contrast to the 1.0 for sets that merely have nothing to compare.
    EXPECT_DOUBLE_EQ(ComparePropertySets(mine, none, records).ratio, 0.0) << "the documents hold other sets";
}

TEST_F(PropertySetBench, SheetNamesInAnotherCaseStillPair) {
    CKvModelDoc* drawing = Example(L"bracket.kvldrw");
    const std::filesystem::path copyPath = m_folder / "renamed" / "bracket.kvldrw";
    std::filesystem::create_directories(copyPath.parent_path());
    // The copy goes into a folder of its own under the same file name, so the sheet names can be
    // changed without touching the example.
    std::filesystem::copy_file(ExamplesFolder() / "bracket.kvldrw", copyPath);
    // The cast passes a null from Open on as null, so the ASSERT below covers both a failed open
    // and a document of another kind.
    auto* renamed = dynamic_cast<CKvDrawingDoc*>(Open(copyPath));
    ASSERT_TRUE(drawing && renamed);
    // The names are collected before any sheet is renamed. Each sheet is activated by its old name
    // and only then renamed, so the names still to come in the list remain valid.
    const std::vector<CString> sheets = renamed->GetSheetNames();
    ASSERT_GT(sheets.size(), 1u);
    for (const CString& sheet : sheets) {
        ASSERT_TRUE(renamed->ActivateSheet(sheet));
        kv::ComPtr<ISheet> current;
        renamed->GetDrawingDoc()->GetCurrentSheet(current.GetAddressOf());
        CString upper = sheet;
        upper.MakeUpper();
        ASSERT_EQ(current->SetName(kv::testing::Text(upper.GetString())), S_OK);
    }
    Comparison comparison;
    Compare(drawing, renamed, comparison);
    const modProperty* group = comparison.first[kGeneralSet]->FindGroup(2030);
    const auto* views = static_cast<const ArrayPropItem<int>*>(group->FindItem(2265));
    // The item holds one element per sheet, which makes sure that the ratio of 1.0 below does not
    // come from empty lists.
    EXPECT_EQ(views->m_elements.size(), sheets.size());
    EXPECT_DOUBLE_EQ(group->Compare(comparison.second[kGeneralSet]->FindGroup(2030), nullptr), 1.0);
    EXPECT_EQ(comparison.Group(kGeneralSet, 2030), nullptr);
}

} // namespace
} // namespace kv::test
