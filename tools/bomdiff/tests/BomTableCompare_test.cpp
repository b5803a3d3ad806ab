// The BOM table comparison over host tables: columns by header text, rows by the key column, cells
// of the rows that share a criteria-cell text, the question about ambiguous keys, and the
// comparison of the two example bills.
#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "host/api/IFeature.h"
#include "host/api/ITableAnnotation.h"
#include "host/app/Examples.h"
#include "host/builder/TableBuilder.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"

#include <functional>
#include <optional>

namespace bomdiff_test {

namespace {

using kv::host::DocumentData;
using kv::host::TableData;
using kv::host::builder::TableBuilder;
using Texts = std::vector<std::wstring>;
using FailedRows = std::vector<std::array<std::wstring, 4>>;

/// The bills of a document in tree order: the "BomFeat" features under its "TableFolder".
std::vector<kv::ComPtr<IBomFeature>> Boms(IModelDoc2* document) {
    // Visits each top-level feature and its direct sub-features, and takes those whose specific
    // object answers IBomFeature. Deeper levels are not searched. The order found is the order of
    // the tree, on which callers rely when they index the result.
    std::vector<kv::ComPtr<IBomFeature>> boms;
    kv::ComPtr<IFeature> feature;
    document->FirstFeature(feature.GetAddressOf());
    for (; feature;) {
        kv::ComPtr<IFeature> sub;
        feature->GetFirstSubFeature(sub.GetAddressOf());
        for (; sub;) {
            kv::ComPtr<IDispatch> specific;
            sub->GetSpecificFeature(specific.GetAddressOf());
            kv::ComPtr<IBomFeature> bom;
            // A feature may have no specific object, so that is tested before the query. A
            // successful query hands its reference to bom, which releases it.
            if (specific && SUCCEEDED(specific->QueryInterface(IID_IBomFeature,
                                                               reinterpret_cast<void**>(bom.GetAddressOf()))))
                boms.push_back(bom);
            // A new pointer is used for each step, so the call writes into an empty one; when
            // there is no next feature it stays null and ends the loop.
            kv::ComPtr<IFeature> next;
            sub->GetNextSubFeature(next.GetAddressOf());
            sub = next;
        }
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
    return boms;
}

Texts ToTexts(const CStringArray& list) {
    Texts texts;
    for (int i = 0; i < list.GetSize(); ++i)
        texts.push_back(list[i].GetString());
    return texts;
}

// The four cells are the criteria text, the column header, the reference value and the compared
// value, as in {"BR-100", "QTY.", "2", "1"}.
FailedRows ToRows(const std::vector<dnbomFailedRow>& rows) {
    FailedRows out;
    for (const dnbomFailedRow& row : rows)
        out.push_back({row[0].GetString(), row[1].GetString(), row[2].GetString(), row[3].GetString()});
    return out;
}

/// A bill whose columns have the types `types` (by default the first one, "ITEM NO.", is the key).
TableData Bill(const std::wstring& feature, const Texts& columns, const std::vector<Texts>& rows,
               std::vector<LONG> types = {201}) {
    TableBuilder table(feature);
    // Types go by column position: {201} makes the first column the key, {0, 201} the second, and
    // an empty list leaves the table without a key column.
    table.Columns(columns, std::move(types)).Bom(feature);
    for (const Texts& row : rows)
        table.Row(row);
    return table.Table();
}

const Texts kColumns = {L"ITEM NO.", L"PART NUMBER", L"QTY."};

// One comparison and what it must yield. Missing means present in the reference alone, extra
// present in the compared bill alone.
struct Case {
    const char* what;
    std::vector<TableData> reference; ///< the reference bill's tables (more than one: split)
    TableData compared;
    const wchar_t* criteria;
    // Left empty, it also states that no question may appear; the test then requires the list of
    // questions to be empty.
    std::optional<int> answer; ///< the answer to the question about ambiguous keys, when asked
    Texts missingColumns, extraColumns, missingRows, extraRows;
    FailedRows failed;
};

class BomTableCompareTest : public BomDiffTest {
protected:
    /// Compares the reference and compared bills of one assembly; the texts of the questions
    /// asked go to `questions`.
    void Run(const Case& test, const std::string& file, Texts* questions) {
        // Both bills go into one assembly, so a single opened document serves the case. The
        // reference is added first, which makes it boms[0] and the compared bill boms[1].
        DocumentData data;
        data.kind = kv::host::DocumentKind::Assembly;
        data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
        data.activeConfiguration = L"Default";
        ASSERT_TRUE(kv::host::builder::AddBom(data, L"Reference", test.reference));
        ASSERT_TRUE(kv::host::builder::AddBom(data, L"Compared", {test.compared}));
        kv::ComPtr<IModelDoc2> document = Open(data, file);
        ASSERT_TRUE(document);
        auto boms = Boms(document.Get());
        ASSERT_EQ(boms.size(), 2u);
        // Message boxes shown earlier, by starting the tool or by previous cases, stay recorded;
        // this count lets the end of the function return just the new ones.
        const std::size_t asked = MessageTexts().size();
        // Has to outlive the comparison, which is when the question is asked and the answer used.
        kv::ui::ScopedScript script;
        if (test.answer)
            script.msgbox().answer(*test.answer);
        // The dialog is used without ever creating its window: the comparison leaves its results
        // in the object's public lists. A new one for each case starts with empty lists.
        CSelectionsDlg dialog(nullptr);
        EXPECT_EQ(dialog.CompareBOMFeatures(boms[0], boms[1], test.criteria), 0);
        EXPECT_EQ(ToTexts(dialog.m_MissingColumns), test.missingColumns);
        EXPECT_EQ(ToTexts(dialog.m_ExtraColumns), test.extraColumns);
        EXPECT_EQ(ToTexts(dialog.m_MissingRows), test.missingRows);
        EXPECT_EQ(ToTexts(dialog.m_ExtraRows), test.extraRows);
        EXPECT_EQ(ToRows(dialog.m_FailedRows), test.failed);
        const Texts all = MessageTexts();
        // With two messages recorded before and three now, the third alone is returned.
        questions->assign(all.begin() + std::ptrdiff_t(asked), all.end());
    }
};

TEST_F(BomTableCompareTest, ComparesColumnsRowsAndCells) {
    ASSERT_TRUE(Start());
    // A header at the bottom under a title row: data rows run upward from it.
    TableBuilder bottom(L"Reference");
    // The compared bill of this case holds key 2 only, so exactly "1" must be missing. If the
    // title row were read as data, "TITLE" would turn up as a missing key too.
    bottom.Columns({L"ITEM NO.", L"PART NUMBER", L"QTY."}, {201})
        .Row({L"1", L"BR-100", L"2"})
        .Row({L"2", L"SP-20", L"1"})
        .HeaderAtBottom()
        .Title(L"TITLE")
        .Bom(L"Reference");
    // A merged criteria cell answers its origin's text on both rows it covers.
    TableBuilder merged(L"Compared");
    merged.Columns(kColumns, {201}).Row({L"1", L"BR-100", L"2"}).Row({L"2", L"", L"1"}).Bom(L"Compared");
    // Joins the PART NUMBER cells of both data rows. The second row's own text is empty, so it can
    // match BR-100 only through the merged cell's origin.
    merged.Merge(merged.DataRow(0), 1, merged.DataRow(1), 1);

    // Key rows and criteria matches are separate: missing and extra rows come from the key column,
    // failed cells from rows sharing a criteria text. In the case answered Yes, reference rows 1
    // and 2 both meet compared row 1: the first fails on quantity 2 against 1, the second on item
    // number 2 against 1 and quantity 3 against 1. With the merged cells each reference row meets
    // both compared rows; the two equal pairs add nothing and the two crossed pairs fail in two
    // cells each, giving four failures.
    const Case cases[] = {
        {"the same headers in another order",
         {Bill(L"R", kColumns, {{L"1", L"BR-100", L"2"}})},
         Bill(L"C", {L"QTY.", L"ITEM NO.", L"PART NUMBER"}, {{L"2", L"1", L"BR-100"}}, {0, 201}),
         L"",
         {},
         {},
         {},
         {},
         {},
         {}},
        {"case and inner spacing make other columns, outer spaces do not",
         {Bill(L"R", {L"ITEM NO.", L"PART NUMBER", L"QTY.", L"UNIT COST"}, {})},
         Bill(L"C", {L"  ITEM NO. ", L"Part Number", L"QTY. ", L"UNIT  COST"}, {}),
         L"",
         {},
         {L"PART NUMBER", L"UNIT COST"},
         {L"Part Number", L"UNIT  COST"},
         {},
         {},
         {}},
        {"a bottom header reads upward and never the title row",
         {bottom.Table()},
         Bill(L"C", kColumns, {{L"2", L"SP-20", L"1"}}),
         L"",
         {},
         {},
         {},
         {L"1"},
         {},
         {}},
        {"a compared table without a key column misses every reference key",
         {Bill(L"R", kColumns, {{L"1", L"A", L"1"}, {L"2", L"B", L"1"}})},
         Bill(L"C", kColumns, {{L"1", L"A", L"1"}}, {}),
         L"",
         {},
         {},
         {},
         {L"1", L"2"},
         {},
         {}},
        {"a duplicated key is listed twice",
         {Bill(L"R", kColumns, {{L"7", L"A", L"1"}, {L"7", L"B", L"1"}, {L"1", L"C", L"1"}})},
         Bill(L"C", kColumns, {{L"1", L"C", L"1"}}),
         L"",
         {},
         {},
         {},
         {L"7", L"7"},
         {},
         {}},
        {"two reference rows on one compared row, answered No: both left out",
         {Bill(L"R", kColumns, {{L"1", L"BR-100", L"2"}, {L"2", L"BR-100", L"3"}})},
         Bill(L"C", kColumns, {{L"1", L"BR-100", L"1"}}),
         L"PART NUMBER",
         IDNO,
         {},
         {},
         {L"2"},
         {},
         {}},
        {"the same, answered Yes: both compared",
         {Bill(L"R", kColumns, {{L"1", L"BR-100", L"2"}, {L"2", L"BR-100", L"3"}})},
         Bill(L"C", kColumns, {{L"1", L"BR-100", L"1"}}),
         L"PART NUMBER",
         IDYES,
         {},
         {},
         {L"2"},
         {},
         {{L"BR-100", L"QTY.", L"2", L"1"},
          {L"BR-100", L"ITEM NO.", L"2", L"1"},
          {L"BR-100", L"QTY.", L"3", L"1"}}},
        {"a criteria text that names no column matches on column 0, which is compared too",
         {Bill(L"R", {L"PART NUMBER", L"QTY."}, {{L"A", L"1"}, {L"B", L"2"}}, {})},
         Bill(L"C", {L"PART NUMBER", L"QTY."}, {{L"A", L"1"}, {L"B", L"3"}}, {}),
         L"NO SUCH",
         {},
         {},
         {},
         {},
         {},
         {{L"B", L"QTY.", L"2", L"3"}}},
        {"cells differing in case or outer spaces fail; keys once on each side ask nothing",
         {Bill(L"R", {L"ITEM NO.", L"PART NUMBER", L"MATERIAL"},
               {{L"1", L"A", L"Steel"}, {L"2", L"B", L"Nylon"}})},
         Bill(L"C", {L"ITEM NO.", L"PART NUMBER", L"MATERIAL"},
              {{L"1", L"A", L"steel"}, {L"2", L"B", L" Nylon"}}),
         L"part number",
         {},
         {},
         {},
         {},
         {},
         {{L"A", L"MATERIAL", L"Steel", L"steel"}, {L"B", L"MATERIAL", L"Nylon", L" Nylon"}}},
        {"a blank criteria cell is never compared",
         {Bill(L"R", kColumns, {{L"1", L" ", L"5"}})},
         Bill(L"C", kColumns, {{L"1", L" ", L"6"}}),
         L"PART NUMBER",
         {},
         {},
         {},
         {},
         {},
         {}},
        {"only the first table of a bill counts",
         TableBuilder(L"R")
             .Columns(kColumns, {201})
             .Row({L"1", L"A", L"1"})
             .Row({L"2", L"B", L"1"})
             .Split({1}),
         Bill(L"C", kColumns, {{L"1", L"A", L"1"}}),
         L"",
         {},
         {},
         {},
         {},
         {},
         {}},
        {"merged criteria cells match at their origin",
         {Bill(L"R", kColumns, {{L"1", L"BR-100", L"2"}, {L"2", L"BR-100", L"1"}})},
         merged.Table(),
         L"PART NUMBER",
         IDYES,
         {},
         {},
         {},
         {},
         {{L"BR-100", L"ITEM NO.", L"1", L"2"},
          {L"BR-100", L"QTY.", L"2", L"1"},
          {L"BR-100", L"ITEM NO.", L"2", L"1"},
          {L"BR-100", L"QTY.", L"1", L"2"}}},
        {"no criteria, no failed rows",
         {Bill(L"R", kColumns, {{L"1", L"A", L"1"}})},
         Bill(L"C", kColumns, {{L"1", L"A", L"9"}}),
         L"",
         {},
         {},
         {},
         {},
         {},
         {}},
    };
    int file = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Texts questions;
        // Each case gets a file name of its own, bills-1.kvlasm, bills-2.kvlasm and so on, because
        // the documents opened by earlier cases are not closed in between.
        Run(test, "bills-" + std::to_string(++file) + ".kvlasm", &questions);
        if (!test.answer) {
            EXPECT_TRUE(questions.empty());
            continue;
        }
        CString expected;
        // The question states how many criteria texts are ambiguous. In each case that asks,
        // BR-100 is the single one, hence 1. Comparing the whole list also proves that it is asked
        // once.
        expected.Format(Text(dnbom::kIdsAmbiguousKeys).GetString(), 1L);
        EXPECT_EQ(questions, Texts{expected.GetString()});
    }
}

TEST_F(BomTableCompareTest, TheExampleDrawingAgainstTheExampleAssembly) {
    ASSERT_TRUE(Start());
    std::wstring message;
    // Writes the example documents into the test folder; the lambda below opens them by the names
    // used there.
    ASSERT_TRUE(kv::host::WriteExamples(folder_.wstring(), &message)) << kv::ToUtf8(message);
    // The type is passed in and has to fit the file: 3 for the drawing, 2 for the assembly. A
    // failed open leaves the pointer null, which the assertion after both calls catches.
    auto open = [&](const char* name, LONG type) {
        const std::wstring path = (folder_ / name).wstring();
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> doc;
        host_->OpenDocument(::kv::testing::Text(path), type, 1, ::kv::testing::Text(L""), &errors, &warnings,
                            doc.GetAddressOf());
        return doc;
    };
    kv::ComPtr<IModelDoc2> drawing = open("bracket.kvldrw", 3);
    kv::ComPtr<IModelDoc2> assembly = open("bracket-assembly.kvlasm", 2);
    ASSERT_TRUE(drawing && assembly);
    auto reference = Boms(drawing.Get()), compared = Boms(assembly.Get());
    // Checked before indexing, since a document without a bill would give an empty list.
    ASSERT_EQ(reference.size(), 1u);
    ASSERT_EQ(compared.size(), 1u);
    CSelectionsDlg dialog(nullptr);
    dialog.CompareBOMFeatures(reference[0], compared[0], L"PART NUMBER");
    EXPECT_EQ(ToTexts(dialog.m_MissingColumns), Texts{L"DESCRIPTION"});
    EXPECT_EQ(ToTexts(dialog.m_ExtraColumns), Texts{L"MATERIAL"});
    EXPECT_EQ(ToTexts(dialog.m_MissingRows), Texts{});
    EXPECT_EQ(ToTexts(dialog.m_ExtraRows), Texts{L"3"});
    // One cell differs: BR-100 has quantity 2 in the drawing and 1 in the assembly. DESCRIPTION
    // and MATERIAL exist on one side each, so they are listed as columns and not compared cell by
    // cell.
    EXPECT_EQ(ToRows(dialog.m_FailedRows), (FailedRows{{L"BR-100", L"QTY.", L"2", L"1"}}));
    // No part number is ambiguous in the two examples, so the comparison runs through without a
    // question.
    EXPECT_TRUE(MessageTexts().empty());
}

} // namespace

} // namespace bomdiff_test
