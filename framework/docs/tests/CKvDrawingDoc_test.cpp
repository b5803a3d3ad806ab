// The drawing wrapper: sheet and view counts over the host's sheets, the current sheet kept.
#include "framework/docs/CKvDrawingDoc.h"

#include "host/api/IDrawingDoc.h"
#include "host/api/ISheet.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/assembly/tests/AssemblyFixtures.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

using kv::testing::Text;

class DrawingDocTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        folder = fs::path(tmp ? tmp : "/tmp") / "drawing-doc";
        fs::create_directories(folder);
        part = folder / "block.kvlprt";
        ASSERT_TRUE(WriteDocumentFile(
            part.wstring(),
            kv::host::testing::PartOf(L"Block", kv::host::testing::BlockShape(0.01, 0.02, 0.03)), nullptr));
        application.Attach(new Application);
    }

    kv::ComPtr<IModelDoc2> Open(const DocumentData& data, const std::string& name) {
        fs::path path = folder / (name + ".kvldrw");
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        application->OpenDocument(Text(path.wstring()), 0, 0, Text(L""), &errors, &warnings,
                                  document.GetAddressOf());
        EXPECT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
        return document;
    }

    static std::wstring CurrentSheet(CKvDrawingDoc& wrapper) {
        kv::ComPtr<ISheet> sheet;
        wrapper.GetDrawingDoc()->GetCurrentSheet(sheet.GetAddressOf());
        BSTR name = nullptr;
        if (sheet)
            sheet->GetName(&name);
        std::wstring text = name ? name : L"";
        SysFreeString(name);
        return text;
    }

    fs::path folder;
    fs::path part;
    kv::ComPtr<Application> application;
};

TEST_F(DrawingDocTest, CountsViewsOfEverySheetAndKeepsTheCurrentOne) {
    DocumentData data = kv::host::testing::DrawingOf(part);
    data.currentSheet = L"Sheet2";
    kv::ComPtr<IModelDoc2> document = Open(data, "two-sheets");
    ASSERT_TRUE(document);
    CKvDrawingDoc wrapper(document.Get());
    ASSERT_TRUE(wrapper.GetDrawingDoc());
    EXPECT_EQ(wrapper.GetSheetCount(), 2);
    EXPECT_EQ(wrapper.CountSheetViews(), 1); // Sheet2: its own view and one model view
    EXPECT_EQ(wrapper.CountAllViews(), 3);
    EXPECT_EQ(CurrentSheet(wrapper), L"Sheet2");

    VARIANT_BOOL done = 0;
    wrapper.GetDrawingDoc()->ActivateSheet(Text(L"Sheet1"), &done);
    EXPECT_EQ(wrapper.CountSheetViews(), 2);
    EXPECT_EQ(wrapper.CountAllViews(), 3);
    EXPECT_EQ(CurrentSheet(wrapper), L"Sheet1");
}

TEST_F(DrawingDocTest, SheetWithoutViewsCountsMinusOneAndOneSheetIsNeverActivated) {
    DocumentData data = kv::host::testing::DrawingOf(part);
    data.sheets.resize(1);
    data.sheets[0].hasSheetView = false;
    data.sheets[0].views.clear();
    kv::ComPtr<IModelDoc2> document = Open(data, "bare");
    ASSERT_TRUE(document);
    CKvDrawingDoc wrapper(document.Get());
    EXPECT_EQ(wrapper.GetSheetCount(), 1);
    EXPECT_EQ(wrapper.CountSheetViews(), -1);
    EXPECT_EQ(wrapper.CountAllViews(), -1);
}

TEST(DrawingDocWithoutDrawing, AnswersThePresets) {
    CKvDrawingDoc wrapper(nullptr);
    EXPECT_EQ(wrapper.GetSheetCount(), -1);
    EXPECT_EQ(wrapper.CountSheetViews(), -1);
    EXPECT_EQ(wrapper.CountAllViews(), 0);
}

} // namespace
