// Drawings: sheets and their chains of views from the file, the current sheet, new and set-up
// sheets, named views whose outline is the model's box at the sheet scale, and the round trip.
#include "host/api/HostEvents.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/assembly/tests/AssemblyFixtures.h"
#include "host/model/tests/TestEventSink.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

// The tests share this one folder and nothing empties it, so files of an earlier run may still be
// there. Each test therefore writes the part and the drawing it needs before opening them.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "drawing";
    fs::create_directories(folder);
    return folder;
}

using kv::testing::Text;

// Takes over the BSTR: the text is copied first and the BSTR then freed, so the caller must not
// use or free it again. A null BSTR reads as an empty string, and SysFreeString accepts null.
std::wstring Take(BSTR text) {
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

// Records the id of each event it receives, in order, so that a test can tell one firing from two.
// It is made with `new` and counted like any COM sink: the test gives up its reference with
// Release and does not touch the sink afterwards.
class EventCounter final : public kv::host::testing::TestEventSink {
public:
    EventCounter() : TestEventSink(DIID_DDrawingDocEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        ids.push_back(id);
        return S_OK;
    }
    long Count(DISPID id) const { return std::count(ids.begin(), ids.end(), id); }
    std::vector<DISPID> ids;
};

// Empties the VARIANT it reads, so each result can be read once. Anything but an array of doubles
// gives an empty vector; a wrong type then shows up as a failed comparison instead of a bad read.
std::vector<double> Numbers(VARIANT& value) {
    std::vector<double> out;
    if (V_VT(&value) == (VT_ARRAY | VT_R8)) {
        double* data = nullptr;
        SafeArrayAccessData(V_ARRAY(&value), reinterpret_cast<void**>(&data));
        out.assign(data, data + kv::com::SafeArrayCount(V_ARRAY(&value)));
        SafeArrayUnaccessData(V_ARRAY(&value));
    }
    VariantClear(&value);
    return out;
}

/// The names along the current sheet's chain of views, from the first view on.
std::vector<std::wstring> Chain(IDrawingDoc* drawing) {
    std::vector<std::wstring> names;
    kv::ComPtr<IView> view;
    drawing->GetFirstView(view.GetAddressOf());
    while (view) {
        BSTR name = nullptr;
        view->GetName(&name);
        names.push_back(Take(name));
        // A fresh pointer on each pass starts out null, so the loop ends when GetNextView hands
        // out nothing. The current view is still held during the call and let go only by the
        // assignment after it.
        kv::ComPtr<IView> next;
        view->GetNextView(next.GetAddressOf());
        view = next;
    }
    return names;
}

// Opens a two-sheet drawing of a 10 × 20 × 30 mm block through the public interfaces, as a client
// would. A fatal assertion in SetUp keeps the test body from running, so the tests use `drawing`
// without checking it.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The part goes to disk before the drawing because the drawing refers to it by path, and
        // CreateNamedView later takes the same path.
        part = Folder() / "block.kvlprt";
        ASSERT_TRUE(WriteDocumentFile(
            part.wstring(),
            kv::host::testing::PartOf(L"Block", kv::host::testing::BlockShape(0.01, 0.02, 0.03)), nullptr));
        path = Folder() / "two-sheets.kvldrw";
        FileError error;
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), kv::host::testing::DrawingOf(part), &error))
            << kv::ToUtf8(error.message);
        // Attach takes over the reference that `new` gave; an assignment would add a second one
        // and leave the application alive after the test.
        application.Attach(new Application);
        LONG errors = -1, warnings = -1;
        ASSERT_EQ(application->OpenDocument(Text(path.wstring()), doc_type::kNone, 0, Text(L""), &errors,
                                            &warnings, document.GetAddressOf()),
                  S_OK);
        ASSERT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
        ASSERT_EQ(document->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf())),
                  S_OK);
    }

    fs::path part;
    fs::path path;
    /// Saves the drawing as `copy` and reads that file back into `*read`.
    void SaveAndRead(const fs::path& copy, DocumentData* read) {
        LONG errors = -1, warnings = -1;
        VARIANT_BOOL saved = 0;
        // A fatal assertion leaves only this helper, not the test that called it. A test that goes
        // on to use `read` has to wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(document->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
        ASSERT_EQ(saved, 1);
        FileError error;
        ASSERT_TRUE(ReadDocumentFile(copy.wstring(), DocumentKind::Drawing, read, &error))
            << kv::ToUtf8(error.message);
    }

    // Members are destroyed in reverse order: the drawing interface first, then the document, then
    // the application that opened it. Keep this order when adding a member.
    kv::ComPtr<Application> application;
    kv::ComPtr<IModelDoc2> document;
    kv::ComPtr<IDrawingDoc> drawing;
};

TEST_F(DrawingTest, SheetsAndViewChainsComeFromTheFile) {
    LONG count = -1;
    EXPECT_EQ(drawing->GetSheetCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(drawing->GetViewCount(&count), S_OK);
    // Sheet1 gives 3 (its own view and two model views) and Sheet2 gives 2 (its own and one),
    // hence 5.
    EXPECT_EQ(count, 5); // each sheet's own view counts
    EXPECT_EQ(Chain(drawing.Get()),
              (std::vector<std::wstring>{L"Sheet1", L"Drawing View1", L"Drawing View2"}));

    // The caller's room bounds the names handed out.
    LONG room = 1;
    VARIANT names;
    VariantInit(&names);
    EXPECT_EQ(drawing->GetSheetNames(&room, &names), S_OK);
    // The count goes both ways: room for one name went in, and the number of names handed out
    // comes back, although the drawing has two sheets.
    EXPECT_EQ(room, 1);
    EXPECT_EQ(kv::com::SafeArrayCount(V_ARRAY(&names)), 1u);
    VariantClear(&names);

    // The raw pointer holds the test's own reference, which lasts until the Release further down,
    // so the counts can be read after each activation. The connection stays advised; the container
    // and the point are needed only to set it up, hence the inner scope.
    auto* sink = new EventCounter;
    {
        kv::ComPtr<IConnectionPointContainer> container;
        document->QueryInterface(IID_IConnectionPointContainer,
                                 reinterpret_cast<void**>(container.GetAddressOf()));
        kv::ComPtr<IConnectionPoint> point;
        container->FindConnectionPoint(DIID_DDrawingDocEvents, point.GetAddressOf());
        DWORD cookie = 0;
        point->Advise(sink, &cookie);
    }
    VARIANT_BOOL done = 0;
    EXPECT_EQ(drawing->ActivateSheet(Text(L"Sheet2"), &done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(drawing->ActivateSheet(Text(L"Sheet2"), &done), S_OK);
    EXPECT_EQ(sink->Count(event::kSheetActivated), 1); // no change, no second event
    // An unknown name is no COM error: the call returns S_OK, reports 0 in `done` and leaves
    // Sheet2 current, as the chain checked next shows.
    EXPECT_EQ(drawing->ActivateSheet(Text(L"Nope"), &done), S_OK);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Chain(drawing.Get()), (std::vector<std::wstring>{L"Sheet2", L"Drawing View3"}));
    kv::ComPtr<ISheet> sheet;
    ASSERT_EQ(drawing->GetCurrentSheet(sheet.GetAddressOf()), S_OK);
    BSTR name = nullptr;
    sheet->GetName(&name);
    EXPECT_EQ(Take(name), L"Sheet2");
    sink->Release();

    VARIANT views;
    VariantInit(&views);
    ASSERT_EQ(drawing->GetViews(&views), S_OK);
    // The result is nested: one VARIANT per sheet, each holding that sheet's array of views with
    // the sheet's own view included. Sheet1 comes first, with 3.
    ASSERT_EQ(V_VT(&views), VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(kv::com::SafeArrayCount(V_ARRAY(&views)), 2u);
    LONG first = 0;
    VARIANT perSheet;
    VariantInit(&perSheet);
    // SafeArrayGetElement copies the element, so the inner array and the outer one are cleared
    // separately.
    SafeArrayGetElement(V_ARRAY(&views), &first, &perSheet);
    EXPECT_EQ(kv::com::SafeArrayCount(V_ARRAY(&perSheet)), 3u);
    VariantClear(&perSheet);
    VariantClear(&views);
}

TEST_F(DrawingTest, SheetFormatValuesAreKeptAsWritten) {
    kv::ComPtr<ISheet> sheet;
    ASSERT_EQ(drawing->GetCurrentSheet(sheet.GetAddressOf()), S_OK);
    double width = -1, height = -1;
    EXPECT_EQ(sheet->GetSize(&width, &height, nullptr), S_OK);
    // The size is in metres, while the title block below is in millimetres. The comparison is
    // exact on purpose: the values have to come back from the file without rounding.
    EXPECT_EQ(width * 1000, 297.0);
    EXPECT_EQ(height * 1000, 210.0);
    VARIANT block;
    VariantInit(&block);
    ASSERT_EQ(sheet->GetTitleBlock(&block), S_OK);
    EXPECT_EQ(Numbers(block), (std::vector<double>{187, 50, 297, 0})); // millimetres
    // The order matters: the refused 0:2 comes after the accepted 1:2, so the properties read next
    // also show that a refused scale stores nothing.
    EXPECT_EQ(sheet->SetScale(1, 2, 1, 0), S_OK);
    EXPECT_EQ(sheet->SetScale(0, 2, 1, 0), E_INVALIDARG);
    VARIANT properties;
    VariantInit(&properties);
    ASSERT_EQ(sheet->GetProperties(&properties), S_OK);
    // The third to fifth numbers are the numerator, denominator and first-angle flag just set (1,
    // 2, 1); the last two are the width and height in metres.
    EXPECT_EQ(Numbers(properties), (std::vector<double>{12, 12, 1, 2, 1, 0.297, 0.21}));
    EXPECT_EQ(sheet->SetName(Text(L"Sheet2")), E_INVALIDARG); // taken by the other sheet
}

TEST_F(DrawingTest, NamedViewsTakeTheModelBoxAtTheSheetScale) {
    VARIANT_BOOL done = 0;
    // A new sheet also becomes the current one, so the views created below land on it and take its
    // 1:2 scale.
    ASSERT_EQ(drawing->NewSheet(Text(L"Half"), 12, 12, 1, 2, 0, Text(L""), 0.42, 0.297, Text(L""), &done),
              S_OK);
    ASSERT_EQ(done, 1);
    EXPECT_EQ(drawing->NewSheet(Text(L"Half"), 12, 12, 1, 2, 0, Text(L""), 0.42, 0.297, Text(L""), &done),
              S_OK);
    EXPECT_EQ(done, 0); // the name is taken
    struct Case {
        const wchar_t* orientation;
        double width, height; // the block's extents seen that way, metres
    };
    // The block measures 0.01 × 0.02 × 0.03 along x, y and z. The front view shows x by y, the top
    // view x by z and the right view z by y. At 1:2 the front outline is thus 0.005 wide and 0.01
    // high.
    for (const Case& c :
         {Case{L"*Front", 0.01, 0.02}, Case{L"*Top", 0.01, 0.03}, Case{L"*Right", 0.03, 0.02}}) {
        kv::ComPtr<IView> view;
        ASSERT_EQ(drawing->CreateNamedView(Text(part.wstring()), Text(c.orientation), 0.2, 0.1, 0,
                                           view.GetAddressOf()),
                  S_OK);
        ASSERT_TRUE(view) << kv::ToUtf8(c.orientation);
        VARIANT outline;
        VariantInit(&outline);
        ASSERT_EQ(view->GetOutline(&outline), S_OK);
        std::vector<double> box = Numbers(outline);
        ASSERT_EQ(box.size(), 4u);
        // Tolerance: the model box is exact to well below a micrometre.
        EXPECT_NEAR(box[2] - box[0], c.width / 2, 1e-6) << kv::ToUtf8(c.orientation);
        EXPECT_NEAR(box[3] - box[1], c.height / 2, 1e-6) << kv::ToUtf8(c.orientation);
        // The given point is the centre of the outline, not a corner.
        EXPECT_NEAR((box[0] + box[2]) / 2, 0.2, 1e-9);
        double scale = 0;
        view->get_Scale(&scale);
        EXPECT_EQ(scale, 0.5);
        BSTR configuration = nullptr;
        view->GetReferencedConfiguration(&configuration);
        EXPECT_EQ(Take(configuration), L"Default");
    }
    kv::ComPtr<IView> none;
    // An orientation the model does not have gives S_OK with a null view and adds nothing: the
    // chain stays at 4, the sheet's own view and the three named ones.
    EXPECT_EQ(
        drawing->CreateNamedView(Text(part.wstring()), Text(L"*Sideways"), 0, 0, 0, none.GetAddressOf()),
        S_OK);
    EXPECT_FALSE(none);
    EXPECT_EQ(Chain(drawing.Get()).size(), 4u);
    LONG count = -1;
    drawing->GetViewCount(&count);
    // The 5 views of the file and the 4 on the new sheet.
    EXPECT_EQ(count, 9);

    // Saved and read back: the new sheet, its views and the current sheet are kept.
    DocumentData read;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(Folder() / "copy.kvldrw", &read));
    ASSERT_EQ(read.sheets.size(), 3u);
    EXPECT_EQ(read.currentSheet, L"Half");
    // The file keeps a sheet's own view apart from `views`, so there are 3 here against 4 in the
    // chain, and index 1 is the second view created, the top one.
    ASSERT_EQ(read.sheets[2].views.size(), 3u);
    EXPECT_EQ(read.sheets[2].views[1].orientation, L"*Top");
    EXPECT_EQ(read.sheets[2].views[1].modelPath, part.wstring());
    EXPECT_EQ(read.sheets[2].scaleDenominator, 2);
}

TEST_F(DrawingTest, ScalesWhoseViewsWouldNotBeFiniteAreRefusedAndChangeNothing) {
    VARIANT_BOOL done = 1;
    // 5e-324 is the smallest positive double, so 1 / 5e-324 overflows to infinity even though both
    // numbers are finite and positive. NewSheet reports the refusal through `done`, which starts
    // at 1 so that the 0 must have been written by the call.
    EXPECT_EQ(
        drawing->NewSheet(Text(L"Tiny"), 12, 12, 1, 5e-324, 0, Text(L""), 0.42, 0.297, Text(L""), &done),
        S_OK);
    EXPECT_EQ(done, 0);
    // The opposite extreme is accepted: 1 / 1e300 is 1e-300, an ordinary double, and the block's
    // 0.01 width becomes 1e-302, still above the smallest normal value of about 2.2e-308.
    ASSERT_EQ(drawing->NewSheet(Text(L"Far"), 12, 12, 1, 1e300, 0, Text(L""), 0.42, 0.297, Text(L""), &done),
              S_OK);
    ASSERT_EQ(done, 1);
    kv::ComPtr<ISheet> sheet;
    ASSERT_EQ(drawing->GetCurrentSheet(sheet.GetAddressOf()), S_OK);
    // On an existing sheet the same overflowing ratio comes back as an error code, since SetScale
    // has no `done` to report it through.
    EXPECT_EQ(sheet->SetScale(1, 5e-324, 1, 0), E_INVALIDARG);
    kv::ComPtr<IView> view;
    ASSERT_EQ(
        drawing->CreateNamedView(Text(part.wstring()), Text(L"*Front"), 0.2, 0.1, 0, view.GetAddressOf()),
        S_OK);
    ASSERT_TRUE(view);
    // 1e300 is finite by itself, but against the present scale of 1e-300 it is a factor of 1e600,
    // beyond a double's limit of about 1.8e308. The scale read next has to be the old one.
    EXPECT_EQ(view->put_Scale(1e300), E_INVALIDARG);
    double scale = 0;
    view->get_Scale(&scale);
    EXPECT_EQ(scale, 1e-300);
    kv::ComPtr<IView> none;
    // A position that is not a number is an invalid argument, unlike an unknown orientation, which
    // gives S_OK and no view.
    EXPECT_EQ(drawing->CreateNamedView(Text(part.wstring()), Text(L"*Front"), std::nan(""), 0.1, 0,
                                       none.GetAddressOf()),
              E_INVALIDARG);
    EXPECT_FALSE(none);

    // What was refused never reaches the file: it saves and reads back.
    DocumentData read;
    SaveAndRead(Folder() / "far.kvldrw", &read);
}

TEST(DrawingFile, AModelElsewhereIsKeptByItsAbsolutePathAndOneInsideByItsRelativePath) {
    const fs::path part = Folder() / "block.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(
        part.wstring(), kv::host::testing::PartOf(L"Block", kv::host::testing::BlockShape(0.01, 0.02, 0.03)),
        nullptr));
    // The drawing lies in a folder beside the part's, the part below the drawing's own.
    const fs::path elsewhere = Folder() / "elsewhere" / "steps.kvldrw";
    // This drawing lies in the same folder as the part, so it is the one that keeps a relative
    // path.
    const fs::path inside = Folder() / "inside.kvldrw";
    fs::create_directories(elsewhere.parent_path());
    for (const fs::path& path : {elsewhere, inside}) {
        SCOPED_TRACE(path.string());
        FileError error;
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), kv::host::testing::DrawingOf(part), &error))
            << kv::ToUtf8(error.message);
        DocumentData read;
        ASSERT_TRUE(ReadDocumentFile(path.wstring(), DocumentKind::Drawing, &read, &error))
            << kv::ToUtf8(error.message);
        // Both forms read back as the same absolute path, so this loop cannot tell them apart; the
        // copies made further down do.
        for (const SheetData& sheet : read.sheets)
            for (const DrawingViewData& view : sheet.views)
                EXPECT_EQ(view.modelPath, part.wstring());
        // It opens with its views.
        kv::ComPtr<Application> application;
        // A new application for each drawing, so no document opened in the first pass is still
        // around in the second.
        application.Attach(new Application);
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        application->OpenDocument(Text(path.wstring()), doc_type::kNone, 0, Text(L""), &errors, &warnings,
                                  document.GetAddressOf());
        ASSERT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
        kv::ComPtr<IDrawingDoc> drawing;
        document->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf()));
        LONG count = -1;
        drawing->GetViewCount(&count);
        EXPECT_EQ(count, 5);
    }
    // The file keeps the form: a copy of the drawing elsewhere still shows the part where it lies
    // (an absolute path), a copy of the folder with the drawing inside shows the copied part (a
    // relative one).
    const fs::path moved = Folder() / "moved";
    // copy_file fails when its target exists, so whatever an earlier run left here has to go
    // first.
    fs::remove_all(moved);
    fs::create_directories(moved);
    fs::copy_file(elsewhere, moved / "steps.kvldrw");
    fs::copy_file(inside, moved / "inside.kvldrw");
    fs::copy_file(part, moved / "block.kvlprt");
    // Each pair is a copied drawing and the part it must find: the absolute path still leads to
    // the original block, the relative one to the block copied beside the drawing.
    for (const auto& [copy, model] : {std::pair{moved / "steps.kvldrw", part},
                                      std::pair{moved / "inside.kvldrw", moved / "block.kvlprt"}}) {
        DocumentData read;
        FileError error;
        ASSERT_TRUE(ReadDocumentFile(copy.wstring(), DocumentKind::Drawing, &read, &error))
            << kv::ToUtf8(error.message);
        // Fatal checks, because the line after them indexes both vectors.
        ASSERT_FALSE(read.sheets.empty());
        ASSERT_FALSE(read.sheets[0].views.empty());
        EXPECT_EQ(read.sheets[0].views[0].modelPath, model.wstring()) << copy;
    }
}

TEST(DrawingFile, SheetWithoutItsOwnViewHasNoFirstView) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    fs::path part = Folder() / "block.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(
        part.wstring(), kv::host::testing::PartOf(L"Block", kv::host::testing::BlockShape(0.01, 0.02, 0.03)),
        nullptr));
    DocumentData data = kv::host::testing::DrawingOf(part);
    // Takes away only the first sheet's own view; its two model views stay.
    data.sheets[0].hasSheetView = false;
    fs::path path = Folder() / "bare.kvldrw";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> document;
    application->OpenDocument(Text(path.wstring()), doc_type::kNone, 0, Text(L""), &errors, &warnings,
                              document.GetAddressOf());
    ASSERT_TRUE(document);
    kv::ComPtr<IDrawingDoc> drawing;
    document->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf()));
    kv::ComPtr<IView> first;
    // The chain starts at the sheet's own view and does not skip ahead to a model view: without it
    // the call succeeds and gives null, although the sheet still has two views.
    EXPECT_EQ(drawing->GetFirstView(first.GetAddressOf()), S_OK);
    EXPECT_FALSE(first);
    LONG count = -1;
    drawing->GetViewCount(&count);
    // One less than the 5 of the unchanged drawing, so the model views that the chain no longer
    // reaches are still counted.
    EXPECT_EQ(count, 4);
}

} // namespace
