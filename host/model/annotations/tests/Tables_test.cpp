// Tables and bills of materials: a drawing sheet's tables reached through its own view, the kind
// objects and their cells, split bills, the "BomFeat" feature's object, renames the tables follow,
// the file round trip and the checks on reading, and the tables a view draws into its picture.
#include "host/api/IAnnotation.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/api/ISheet.h"
#include "host/api/ITableAnnotation.h"
#include "host/api/IView.h"
#include "host/builder/TableBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/ModelView.h"
#include "host/model/assembly/tests/AssemblyFixtures.h"
#include "host/ui/view/TableDrawing.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/gl/Context.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tables_test {
namespace {

namespace fs = std::filesystem;
namespace fixtures = kv::host::testing;
using namespace kv::host;
using builder::TableBuilder;
using kv::testing::Text;

// The subfolder of its own keeps these files apart from those other tests write under the same
// temporary folder.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "tables";
    fs::create_directories(folder);
    return folder;
}

// Takes ownership of the string: the text is copied, then freed, and null counts as empty. The
// caller's variable still holds the old address, so it must be refilled or reset before it is
// looked at again.
std::wstring Take(BSTR text) {
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

// Returns null both for a null object and for an interface the object refuses, so a test can check
// either with one condition. The cast hides the types from the compiler, so the iid must be the
// one of I.
template <class I> kv::ComPtr<I> As(IUnknown* object, REFIID iid) {
    kv::ComPtr<I> typed;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(typed.GetAddressOf()));
    return typed;
}

// Empties the variant it is given and returns counted pointers, which stay valid without the
// array. A variant that holds no such array gives an empty vector. Indexes run from 0, so the
// array's lower bound must be 0.
std::vector<kv::ComPtr<IDispatch>> Objects(VARIANT& value) {
    std::vector<kv::ComPtr<IDispatch>> out;
    if (V_VT(&value) == (VT_ARRAY | VT_DISPATCH))
        for (LONG i = 0; i < LONG(kv::com::SafeArrayCount(V_ARRAY(&value))); ++i) {
            IDispatch* element = nullptr;
            SafeArrayGetElement(V_ARRAY(&value), &i, &element);
            kv::ComPtr<IDispatch> held;
            // SafeArrayGetElement has already added a reference for the copied pointer. Attach
            // takes it over, where an assignment would add one more and leak it.
            held.Attach(element);
            out.push_back(held);
        }
    // Runs whatever the variant held and leaves it VT_EMPTY, so the caller need not clear it.
    VariantClear(&value);
    return out;
}

/// The part's bill: ITEM NO. as the key, six data rows so that it can be split 4 + 2.
TableBuilder PartsList() {
    TableBuilder bom(L"Bill of Materials1");
    // Only the first column is given a type, the item number; the type test further down reads it
    // back as 201.
    bom.Columns({L"ITEM NO.", L"PART NUMBER", L"QTY."}, {column_type::kItemNumber})
        .Title(L"PARTS")
        .OnSheet(L"Sheet1", 0.02, 0.2);
    // Gives rows from 1, P-1, 1 up to 6, P-6, 1. Each part number is different, so a row that
    // lands in the wrong piece would show.
    for (int i = 1; i <= 6; ++i)
        bom.Row({std::to_wstring(i), L"P-" + std::to_wstring(i), L"1"});
    return bom;
}

class TablesTest : public ::testing::Test {
protected:
    // The part file must exist first, because the drawings built by the tests refer to it by path.
    // If writing it fails, the fatal assertion keeps googletest from running the test body.
    void SetUp() override {
        part = Folder() / "block.kvlprt";
        ASSERT_TRUE(WriteDocumentFile(
            part.wstring(), fixtures::PartOf(L"Block", fixtures::BlockShape(0.01, 0.02, 0.03)), nullptr));
        application.Attach(new Application);
    }

    kv::ComPtr<IModelDoc2> Open(const fs::path& path, const DocumentData& data) {
        FileError error;
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, &error)) << kv::ToUtf8(error.message);
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        // No particular document kind is asked for, so the same helper opens the drawings and the
        // part of these tests.
        application->OpenDocument(Text(path.wstring()), doc_type::kNone, 0, Text(L""), &errors, &warnings,
                                  document.GetAddressOf());
        EXPECT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
        return document;
    }

    /// A drawing whose "Sheet1" shows the parts list split in two and whose "Sheet2" a general
    /// table with its header at the bottom.
    DocumentData Drawing() {
        DocumentData data = fixtures::DrawingOf(part);
        // Split({4}) ends the first piece after four data rows and leaves two for the second. The
        // bill is added before the revisions, so tables 0 and 1 are its pieces and table 2 is the
        // general table. Later tests index by this order.
        EXPECT_TRUE(builder::AddBom(data, L"Bill of Materials1", PartsList().Split({4})));
        TableBuilder notes(L"Revisions");
        notes.Columns({L"REV", L"NOTE"})
            .Row({L"A", L"First issue"})
            .HeaderAtBottom()
            .OnSheet(L"Sheet2", 0.2, 0.05);
        data.tables.push_back(notes.Table());
        return data;
    }

    /// The annotations of the named sheet's own view.
    std::vector<kv::ComPtr<IDispatch>> SheetAnnotations(IDrawingDoc* drawing, const std::wstring& sheet) {
        VARIANT_BOOL done = 0;
        // The sheet has to be activated first, because GetFirstView answers the active sheet's own
        // view. The sheet stays active afterwards, and callers that ask for the first view again
        // rely on that.
        drawing->ActivateSheet(Text(sheet), &done);
        kv::ComPtr<IView> view;
        drawing->GetFirstView(view.GetAddressOf());
        VARIANT annotations;
        VariantInit(&annotations);
        EXPECT_EQ(view->GetAnnotations(&annotations), S_OK);
        return Objects(annotations);
    }

    fs::path part;
    kv::ComPtr<Application> application;
};

// Follows the links between annotation, table, bill and feature in both directions and compares
// object pointers, so that each way of reaching an object is shown to end at the same one.
TEST_F(TablesTest, SheetViewsListTheirTablesAndBillsAnswerTheirPieces) {
    kv::ComPtr<IModelDoc2> document = Open(Folder() / "bom.kvldrw", Drawing());
    ASSERT_TRUE(document);
    auto drawing = As<IDrawingDoc>(document.Get(), IID_IDrawingDoc);
    auto annotations = SheetAnnotations(drawing.Get(), L"Sheet1");
    ASSERT_EQ(annotations.size(), 2u);
    std::vector<kv::ComPtr<ITableAnnotation>> pieces;
    for (const auto& object : annotations) {
        auto annotation = As<IAnnotation>(object.Get(), IID_IAnnotation);
        LONG type = -1;
        annotation->GetType(&type);
        EXPECT_EQ(type, 14);
        kv::ComPtr<IDispatch> specific;
        annotation->GetSpecificAnnotation(specific.GetAddressOf());
        pieces.push_back(As<ITableAnnotation>(specific.Get(), IID_ITableAnnotation));
        ASSERT_TRUE(pieces.back());
        kv::ComPtr<IAnnotation> back;
        pieces.back()->GetAnnotation(back.GetAddressOf());
        // The way from annotation to table and back must end at the same annotation object, not at
        // an equal copy.
        EXPECT_EQ(back.Get(), annotation.Get());
    }
    // The first view also starts the owner walk; the sheet's second table ends it.
    kv::ComPtr<IView> view;
    drawing->GetFirstView(view.GetAddressOf());
    kv::ComPtr<IAnnotation> first, second, after;
    view->GetFirstAnnotation(first.GetAddressOf());
    EXPECT_EQ(static_cast<IDispatch*>(first.Get()), annotations[0].Get());
    EXPECT_EQ(first->GetNext(second.GetAddressOf()), S_OK);
    EXPECT_EQ(static_cast<IDispatch*>(second.Get()), annotations[1].Get());
    // With two tables on the sheet the owner walk ends with S_FALSE after the second, and after
    // stays null for the document walk that uses it next.
    EXPECT_EQ(second->GetNext(after.GetAddressOf()), S_FALSE);
    // The document walk goes on to the other sheet's table.
    EXPECT_EQ(second->GetNextInDocument(after.GetAddressOf()), S_OK);
    BSTR name = nullptr;
    after->get_Name(&name);
    EXPECT_EQ(Take(name), L"Revisions");
    LONG ownerType = -1;
    first->GetOwnerType(&ownerType);
    // Owner type 1 goes with an owner that answers ISheet: a sheet's table belongs to the sheet,
    // although it was reached through the sheet's view.
    EXPECT_EQ(ownerType, 1);
    kv::ComPtr<IDispatch> owner;
    first->GetOwner(owner.GetAddressOf());
    auto sheet = As<ISheet>(owner.Get(), IID_ISheet);
    ASSERT_TRUE(sheet);
    sheet->GetName(&name);
    EXPECT_EQ(Take(name), L"Sheet1");

    // Split information: piece, pieces, first data row, data rows, split.
    struct Split {
        LONG piece, pieces, first, rows;
        VARIANT_BOOL split;
    };
    // Pieces count from 1 and data rows from 0. Of six data rows the first piece shows 0 to 3 and
    // the second starts at 4 with the remaining two. Title and header rows are not counted.
    const Split expected[] = {{1, 2, 0, 4, 1}, {2, 2, 4, 2, 1}};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Split got{-1, -1, -1, -1, -1};
        ASSERT_EQ(pieces[i]->GetSplitInfo(&got.piece, &got.pieces, &got.first, &got.rows, &got.split), S_OK);
        EXPECT_EQ(got.piece, expected[i].piece) << i;
        EXPECT_EQ(got.pieces, expected[i].pieces) << i;
        EXPECT_EQ(got.first, expected[i].first) << i;
        EXPECT_EQ(got.rows, expected[i].rows) << i;
        EXPECT_EQ(got.split, expected[i].split) << i;
    }
    LONG rows = -1;
    pieces[1]->get_RowCount(&rows);
    EXPECT_EQ(rows, 3); // its own header and two data rows; the title stays on the first piece

    // Both pieces answer one bill, and the bill is what its feature's specific object is.
    auto bomTable = As<IBomTableAnnotation>(pieces[0].Get(), IID_IBomTableAnnotation);
    // The interface query decides whether a table is a bill, since a general table refuses this
    // interface.
    ASSERT_TRUE(bomTable);
    kv::ComPtr<IBomFeature> bom, again;
    ASSERT_EQ(bomTable->GetBomFeature(bom.GetAddressOf()), S_OK);
    As<IBomTableAnnotation>(pieces[1].Get(), IID_IBomTableAnnotation)->GetBomFeature(again.GetAddressOf());
    EXPECT_EQ(bom.Get(), again.Get());
    LONG count = -1;
    bom->GetTableAnnotationCount(&count);
    EXPECT_EQ(count, 2);
    VARIANT tables;
    VariantInit(&tables);
    bom->GetTableAnnotations(&tables);
    auto listed = Objects(tables);
    ASSERT_EQ(listed.size(), 2u);
    // The list starts with the first piece and holds the table objects themselves, not their
    // annotations.
    EXPECT_EQ(listed[0].Get(), static_cast<IDispatch*>(pieces[0].Get()));

    kv::ComPtr<IFeature> folder, feature;
    // The first feature is the table folder, and the bill's feature is reached as its first
    // sub-feature.
    document->FirstFeature(folder.GetAddressOf());
    ASSERT_TRUE(folder);
    folder->GetTypeName(&name);
    EXPECT_EQ(Take(name), L"TableFolder");
    folder->GetFirstSubFeature(feature.GetAddressOf());
    ASSERT_TRUE(feature);
    kv::ComPtr<IDispatch> specific;
    feature->GetSpecificFeature(specific.GetAddressOf());
    // Checked from both ends: the feature's specific object is the bill, and the bill leads back
    // to the same feature object.
    EXPECT_EQ(specific.Get(), static_cast<IDispatch*>(bom.Get()));
    kv::ComPtr<IFeature> named;
    bom->GetFeature(named.GetAddressOf());
    EXPECT_EQ(named.Get(), feature.Get());
    VARIANT_BOOL selected = 0;
    EXPECT_EQ(document->SelectByName(Text(L"Bill of Materials1"), Text(L"BOMFEATURE"), 0, 0, 0, 0, &selected),
              S_OK);
    EXPECT_EQ(selected, 1);
    // Depends on the selection made just above. Zooming has to succeed even though the selected
    // object is a bill and not geometry.
    EXPECT_EQ(document->ZoomToSelection(), S_OK);

    // A general table is no bill; a model view holds no tables.
    auto general = SheetAnnotations(drawing.Get(), L"Sheet2");
    ASSERT_EQ(general.size(), 1u);
    kv::ComPtr<IDispatch> table;
    As<IAnnotation>(general[0].Get(), IID_IAnnotation)->GetSpecificAnnotation(table.GetAddressOf());
    // The refused interface comes back from the helper as a null pointer.
    EXPECT_FALSE(As<IBomTableAnnotation>(table.Get(), IID_IBomTableAnnotation));
    kv::ComPtr<IView> model;
    drawing->GetFirstView(view.ReleaseAndGetAddressOf());
    view->GetNextView(model.GetAddressOf());
    kv::ComPtr<IAnnotation> none;
    // An empty view answers S_OK with a null annotation, unlike GetNext at the end of a walk,
    // which answers S_FALSE. A caller must test the pointer and not just the result code.
    EXPECT_EQ(model->GetFirstAnnotation(none.GetAddressOf()), S_OK);
    EXPECT_FALSE(none);
}

// With the header at the bottom the data rows run upward, so the order in which rows are added
// differs from their indexes in the table. The test fixes this numbering first and then checks
// reads, refusals and a write against it.
TEST_F(TablesTest, CellsReadAtMergedOriginsAndBottomHeadersRunUpward) {
    // Header at the bottom, a title below it, data rows 1 and 2 above; the two QTY. cells merged.
    TableBuilder builder(L"Bill of Materials1");
    builder.Columns({L"ITEM NO.", L"PART NUMBER", L"QTY."}, {column_type::kItemNumber})
        .Row({L"1", L"A-1", L""})
        .Row({L"2", L"A-2", L"5"})
        .HeaderAtBottom()
        .Title(L"LIST");
    // Two data rows lie above the header, so it has index 2. The first data row touches it at
    // index 1, and the second is at index 0.
    ASSERT_EQ(builder.HeaderRow(), 2);
    ASSERT_EQ(builder.DataRow(0), 1);
    // The area is given from its upper to its lower row. As data rows run upward, data row 1
    // (index 0) comes before data row 0 (index 1), and the origin becomes row 0, column 2.
    builder.Merge(builder.DataRow(1), 2, builder.DataRow(0), 2);
    DocumentData data = fixtures::DrawingOf(part);
    ASSERT_TRUE(builder::AddBom(data, L"Bill of Materials1", {builder.OnSheet(L"Sheet1", 0, 0.1).Table()}));
    kv::ComPtr<IModelDoc2> document = Open(Folder() / "merged.kvldrw", data);
    ASSERT_TRUE(document);
    auto annotations = SheetAnnotations(As<IDrawingDoc>(document.Get(), IID_IDrawingDoc).Get(), L"Sheet1");
    ASSERT_EQ(annotations.size(), 1u);
    kv::ComPtr<IDispatch> specific;
    As<IAnnotation>(annotations[0].Get(), IID_IAnnotation)->GetSpecificAnnotation(specific.GetAddressOf());
    auto table = As<ITableAnnotation>(specific.Get(), IID_ITableAnnotation);
    ASSERT_TRUE(table);

    LONG value = -1;
    table->GetHeaderPosition(&value);
    EXPECT_EQ(value, 2);
    // A true value is expected as 1 and not as VARIANT_TRUE, which is -1, so -1 can serve here as
    // the mark of an unwritten flag.
    VARIANT_BOOL flag = -1;
    table->get_TitleRowVisible(&flag);
    EXPECT_EQ(flag, 1);
    table->GetColumnType(0, &value);
    EXPECT_EQ(value, 201);
    BSTR text = nullptr;
    // The column title is the header cell's text, here from row 2, so callers need not know where
    // the header lies.
    table->GetColumnTitle(1, &text);
    EXPECT_EQ(Take(text), L"PART NUMBER");
    table->get_Text(3, 0, &text);
    EXPECT_EQ(Take(text), L"LIST");

    // Rows as laid out: 0 data row 2, 1 data row 1, 2 header, 3 title.
    struct Cell {
        LONG row, column;
        const wchar_t* text;
        LONG originRow, originColumn;
        VARIANT_BOOL merged;
        LONG check;
    };
    // Cell (1, 2) was given an empty text but reads "5", because it belongs to the area starting
    // at (0, 2). The title behaves the same way: (3, 2) reads "LIST" from (3, 0). In these cases
    // the check is 1 for a cell that is its own origin and 0 for one covered by another.
    const Cell cells[] = {
        {1, 1, L"A-1", 1, 1, 0, 1}, {0, 1, L"A-2", 0, 1, 0, 1},  {0, 2, L"5", 0, 2, 1, 1},
        {1, 2, L"5", 0, 2, 1, 0},   {3, 2, L"LIST", 3, 0, 1, 0},
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
        ASSERT_EQ(table->get_Text(cell.row, cell.column, &text), S_OK);
        EXPECT_EQ(Take(text), cell.text);
        // None of the expected values is -1, so an out parameter the table fails to write is
        // noticed.
        LONG row = -1, column = -1, check = -1;
        VARIANT_BOOL merged = -1;
        table->GetMergedOrigin(cell.row, cell.column, &row, &column, &merged);
        EXPECT_EQ(row, cell.originRow);
        EXPECT_EQ(column, cell.originColumn);
        EXPECT_EQ(merged, cell.merged);
        table->GetCellCheck(cell.row, cell.column, &check);
        EXPECT_EQ(check, cell.check);
    }

    // Outside the table: refused, outs untouched.
    LONG row = -7, column = -7;
    VARIANT_BOOL merged = -7;
    // The table has four rows and three columns, so row 4 and column 3 are the first indexes
    // outside it. Negative indexes are refused as well, as column -1 shows below.
    EXPECT_EQ(table->GetMergedOrigin(4, 0, &row, &column, &merged), E_INVALIDARG);
    EXPECT_EQ(row, -7);
    EXPECT_EQ(table->GetColumnType(3, &value), E_INVALIDARG);
    // The variable still holds the address of a string already freed by Take. Without this reset
    // the check for null after the refused read would mean nothing.
    text = nullptr;
    EXPECT_EQ(table->get_Text(0, -1, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);

    // A write inside a merged area lands on its origin and marks the document modified.
    EXPECT_EQ(table->put_Text(1, 2, Text(L"7")), S_OK);
    table->get_Text(0, 2, &text);
    EXPECT_EQ(Take(text), L"7");
    VARIANT_BOOL modified = 0;
    document->GetSaveFlag(&modified);
    EXPECT_EQ(modified, 1);
}

// Renames the sheet and the bill's feature and never touches a table. The tables refer to both by
// name, so the lookups below succeed only if the stored names were changed as well.
TEST_F(TablesTest, RenamedSheetsAndBillsAreFollowedThroughTheFile) {
    kv::ComPtr<IModelDoc2> document = Open(Folder() / "renamed.kvldrw", Drawing());
    ASSERT_TRUE(document);
    auto drawing = As<IDrawingDoc>(document.Get(), IID_IDrawingDoc);
    kv::ComPtr<ISheet> sheet;
    // Drawing() puts its bill on Sheet1, and the test needs that sheet to be the current one: the
    // renamed sheet must show two tables.
    drawing->GetCurrentSheet(sheet.GetAddressOf());
    ASSERT_EQ(sheet->SetName(Text(L"Parts")), S_OK);
    kv::ComPtr<IFeature> folder, feature;
    document->FirstFeature(folder.GetAddressOf());
    folder->GetFirstSubFeature(feature.GetAddressOf());
    ASSERT_EQ(feature->put_Name(Text(L"Parts List")), S_OK);

    auto annotations = SheetAnnotations(drawing.Get(), L"Parts");
    ASSERT_EQ(annotations.size(), 2u);
    kv::ComPtr<IDispatch> specific;
    As<IAnnotation>(annotations[0].Get(), IID_IAnnotation)->GetSpecificAnnotation(specific.GetAddressOf());
    kv::ComPtr<IBomFeature> bom;
    ASSERT_EQ(
        As<IBomTableAnnotation>(specific.Get(), IID_IBomTableAnnotation)->GetBomFeature(bom.GetAddressOf()),
        S_OK);
    kv::ComPtr<IFeature> named;
    bom->GetFeature(named.GetAddressOf());
    // The bill finds its feature by name, so reaching the same object after the rename shows that
    // the name it keeps was updated too.
    EXPECT_EQ(named.Get(), feature.Get());

    const fs::path copy = Folder() / "renamed-copy.kvldrw";
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(document->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    DocumentData read;
    FileError error;
    ASSERT_TRUE(ReadDocumentFile(copy.wstring(), DocumentKind::Drawing, &read, &error))
        << kv::ToUtf8(error.message);
    ASSERT_EQ(read.tables.size(), 3u);
    // The sheet is checked on the first piece and the bill's name on the second, so a rename that
    // reached just one piece could fail here.
    EXPECT_EQ(read.tables[0].sheet, L"Parts");
    EXPECT_EQ(read.tables[1].bomFeature, L"Parts List");
    // Compared with a freshly built drawing: renaming and saving must leave the cells as they
    // were.
    EXPECT_EQ(read.tables[0].cells, Drawing().tables[0].cells);
    EXPECT_EQ(read.tables[2].headerPosition, 2);
}

// Every case starts from a drawing that opens and breaks one rule. The writer stores all of them
// without complaint, so the reader alone keeps inconsistent tables out.
TEST_F(TablesTest, DocumentsWithInconsistentTablesDoNotOpen) {
    struct Case {
        const char* what;
        std::function<void(DocumentData&)> spoil;
    };
    // The first piece has six rows, title 0, header 1 and data 2 to 5, and columns 0 to 2. Merged
    // areas are written as first row, first column, last row, last column, so {6, 0, 9, 0} starts
    // one row too low and {2, 1, 2, 3} ends one column too far.
    const Case cases[] = {
        {"a row short of a cell", [](DocumentData& d) { d.tables[0].cells[2].pop_back(); }},
        {"no columns",
         [](DocumentData& d) {
             // The rows are emptied along with the columns so that their lengths still agree.
             // Otherwise the case would be refused for uneven rows and not for having no columns.
             d.tables[0].columnTypes.clear();
             for (auto& row : d.tables[0].cells)
                 row.clear();
         }},
        {"a title row without a header", [](DocumentData& d) { d.tables[0].cells.resize(1); }},
        {"a merged area past the last row",
         [](DocumentData& d) {
             d.tables[0].merged.push_back({6, 0, 9, 0});
         }},
        {"a merged area past the last column",
         [](DocumentData& d) {
             d.tables[0].merged.push_back({2, 1, 2, 3});
         }},
        {"a merged area ending before it starts",
         [](DocumentData& d) {
             d.tables[0].merged.push_back({3, 1, 2, 1});
         }},
        {"overlapping merged areas",
         [](DocumentData& d) {
             // The area covers column 1 of rows 0 and 1 and so meets the title's area in cell (0,
             // 1).
             d.tables[0].merged.push_back({0, 1, 1, 1});
         }}, // the title spans row 0
        {"a header position of 3", [](DocumentData& d) { d.tables[0].headerPosition = 3; }},
        {"a bill naming no BomFeat", [](DocumentData& d) { d.tables[0].bomFeature = L"Nothing"; }},
        {"a general table naming a bill",
         [](DocumentData& d) { d.tables[2].bomFeature = L"Bill of Materials1"; }},
        {"an unknown sheet", [](DocumentData& d) { d.tables[2].sheet = L"Sheet9"; }},
        {"a negative piece", [](DocumentData& d) { d.tables[1].splitPiece = -1; }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Built anew for each case, so the damage of one does not carry over into the next.
        DocumentData data = Drawing();
        test.spoil(data);
        const fs::path path = Folder() / "spoiled.kvldrw";
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
        DocumentData read;
        FileError error;
        EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Drawing, &read, &error));
        EXPECT_FALSE(error.message.empty());
    }
    // A part's tables lie on no sheet.
    DocumentData data = fixtures::PartOf(L"Block", fixtures::BlockShape(0.01, 0.02, 0.03));
    // The table itself is consistent; only the sheet name makes it invalid, since a part has no
    // sheets.
    TableBuilder general(L"Notes");
    data.tables.push_back(general.Columns({L"A"}).OnSheet(L"Sheet1", 0, 0).Table());
    const fs::path path = Folder() / "sheet-in-part.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    DocumentData read;
    EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, nullptr));
}

/// Dark pixels of the picture inside the rectangle (left, top, right, bottom), rows from the top.
int DarkPixels(const kv::gl::Context& picture, int left, int top, int right, int bottom) {
    int dark = 0;
    const auto& pixels = picture.Pixels();
    // The bounds are cut to the picture, so a rectangle partly outside counts only what lies
    // inside and one wholly outside gives 0 without reading past the pixels.
    for (int y = std::max(top, 0); y < std::min(bottom, picture.Height()); ++y)
        for (int x = std::max(left, 0); x < std::min(right, picture.Width()); ++x) {
            // Pixels are stored row after row with four bytes each. In a picture 100 wide, the
            // pixel at x 3, y 2 starts at (2 * 100 + 3) * 4 = 812. The fourth byte is not looked
            // at.
            const std::size_t at = (std::size_t(y) * std::size_t(picture.Width()) + std::size_t(x)) * 4;
            if (pixels[at] < 100 && pixels[at + 1] < 100 && pixels[at + 2] < 100)
                ++dark;
        }
    return dark;
}

// Reads the drawn pixels back and counts dark ones inside expected rectangles, which shows where a
// table was drawn without comparing whole pictures.
TEST_F(TablesTest, ViewsDrawTheirTablesIntoTheirPictures) {
    DocumentData data = Drawing();
    // A table placed far off the sheet draws nothing and harms nothing.
    TableBuilder far(L"Far");
    // Scaled to the picture, this position is far beyond what an int can hold, so drawing must
    // cope with it before it turns it into pixels. The table is added last, so table 0 is still
    // the bill's first piece.
    data.tables.push_back(far.Columns({L"A"}).Row({L"x"}).OnSheet(L"Sheet1", 1e300, -1e300).Table());
    kv::ComPtr<IModelDoc2> document = Open(Folder() / "drawn.kvldrw", data);
    ASSERT_TRUE(document);
    kv::ComPtr<IModelView> active;
    ASSERT_EQ(document->GetActiveView(active.GetAddressOf()), S_OK);
    ASSERT_TRUE(active);
    // Picture() is reached through the concrete class, so the interface pointer is cast down. The
    // active pointer keeps the object alive for this uncounted one.
    auto* view = static_cast<ModelView*>(active.Get());
    // The picture is examined only after a redraw, which has to put the tables into it first.
    ASSERT_EQ(active->Redraw(1), S_OK);
    ASSERT_TRUE(view->Picture());
    const kv::gl::Context& picture = *view->Picture();
    // The first piece's corner on a 0.297 × 0.21 sheet fitted into the picture.
    const double scale = std::min(picture.Width() / 0.297, picture.Height() / 0.21);
    const int left = int(0.02 * scale), top = picture.Height() - int(0.2 * scale);
    // The expected size comes from the layout function and not from fixed numbers, so the check
    // follows a change in row heights or column widths.
    const TableLayout layout = LayOutTable(data.tables[0]);
    EXPECT_GT(DarkPixels(picture, left, top, left + layout.Width() + 1, top + layout.Height() + 1),
              layout.Width()); // at least its grid
    // Beside it the sheet is empty up to its border.
    EXPECT_EQ(DarkPixels(picture, left + layout.Width() + 4, top, int(0.297 * scale) - 2, top + 20), 0);

    // The other sheet shows only its own table, far to the right.
    VARIANT_BOOL done = 0;
    As<IDrawingDoc>(document.Get(), IID_IDrawingDoc)->ActivateSheet(Text(L"Sheet2"), &done);
    // Activating the sheet is followed by a redraw before the pixels are read. Picture() is then
    // asked again, so the check does not depend on the reference taken before it.
    active->Redraw(1);
    EXPECT_EQ(DarkPixels(*view->Picture(), left, top, left + layout.Width(), top + layout.Height()), 0);

    // A part's tables float at the picture's top left corner.
    DocumentData partData = fixtures::PartOf(L"Block", fixtures::BlockShape(0.01, 0.02, 0.03));
    TableBuilder notes(L"Notes");
    // No sheet is set, as a part's table must not name one; its place is then taken from the
    // picture and not from sheet coordinates.
    partData.tables.push_back(notes.Columns({L"NOTE"}).Row({L"Deburr all edges"}).Table());
    kv::ComPtr<IModelDoc2> partDocument = Open(Folder() / "noted.kvlprt", partData);
    ASSERT_TRUE(partDocument);
    // From here active is the part's view. The drawing's view pointer and picture reference above
    // are not used again.
    partDocument->GetActiveView(active.ReleaseAndGetAddressOf());
    active->Redraw(1);
    const TableLayout small = LayOutTable(partData.tables[0]);
    // The table is expected 10 pixels in from the left and top. The right and bottom bounds are
    // exclusive, so 11 takes in one pixel beyond the layout's size for the closing grid lines.
    EXPECT_GT(DarkPixels(*static_cast<ModelView*>(active.Get())->Picture(), 10, 10, 11 + small.Width(),
                         11 + small.Height()),
              small.Width());
}

} // namespace
} // namespace tables_test
