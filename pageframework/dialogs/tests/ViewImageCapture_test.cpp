// Report pictures through the host's save, and .bmp files made from resource bitmaps.
#include "pageframework/dialogs/ViewImageCapture.h"

#include "host/api/IModeler.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "pageframework/report/dnRepWriter.h"
#include "pageframework/report/tests/SampleReport.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/res/Resources.h"
#include "platform/res/tests/BmpWriter.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes. A file that cannot be opened gives an empty vector and no error, so
// the callers check the size before they index into it.
std::vector<uint8_t> ReadAll(const CString& path) {
    std::ifstream in(kv::ToUtf8(path.GetString()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts four bytes together with the lowest first: 36 04 00 00 in hex gives 0x436 = 1078. The top
// byte is widened to unsigned before its shift, because as an int a value of 0x80 or more would
// run into the sign bit. The index at + 3 must lie inside the vector, as nothing is checked here.
uint32_t Le32(const std::vector<uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

/// A resource module holding an 8-bit bitmap 345; it is the current resource module.
class BitmapFiles : public testing::Test {
protected:
    // Makes a 5 x 3 picture with a two-colour palette in which the odd columns are green and the
    // even ones black. The picture and its table are on disk before the module is loaded, and the
    // module is then made current because the save calls take just an id.
    void SetUp() override {
        const fs::path folder = fs::path(std::getenv("TMPDIR")) / "lang" / "english" / "PicResu";
        fs::create_directories(folder / "b");
        std::ofstream(folder / "resources.json") << R"({"bitmaps": {"345": "b/345.bmp"}})";
        const std::vector<uint8_t> bmp =
            kv::res::test::MakeBmp(5, 3, 8, {0x000000, 0x00FF00}, [](int x, int) { return uint32_t(x % 2); });
        std::ofstream(folder / "b" / "345.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
        module_ = LoadLibraryW(kv::FromUtf8((folder.parent_path() / "PicResu.dll").string()).c_str());
        ASSERT_NE(module_, nullptr);
        AfxSetResourceHandle(module_);
    }
    void TearDown() override {
        AfxSetResourceHandle(nullptr);
        FreeLibrary(module_);
        // Fails if a save has left a bitmap object behind, whatever the test itself checked.
        EXPECT_EQ(kv::gdi::LiveBitmapCount(), 0u);
    }
    HINSTANCE module_ = nullptr;
};

TEST_F(BitmapFiles, FilesCarryTheHeaderTheTableAndTheirOwnSize) {
    struct Case {
        bool dib;          ///< from the current module at its own depth, else at screen depth
        uint32_t pixelsAt; ///< the offset of the pixels
        uint16_t bitCount;
    };
    // The 8-bit file has 14 bytes of file header, 40 of info header and a full table of 256
    // colours at 4 bytes each, so its pixels start at 1078. At 32 bits there is no table and they
    // start at 54. In the first file the second pixel is the single byte with palette index 1; in
    // the second it starts 4 bytes in, and its green is one byte further, after blue.
    for (const Case c : {Case{true, 14 + 40 + 1024, 8}, Case{false, 54, 32}}) {
        CString path;
        ASSERT_TRUE(c.dib ? SaveDibResourceToFile(345, path) : SaveResourceBitmapToFile(345, path));
        EXPECT_TRUE(path.Right(4) == CString(L".bmp")) << "an empty path becomes a temporary name";
        const std::vector<uint8_t> file = ReadAll(path);
        ASSERT_GT(file.size(), 54u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Le32(file, 2), file.size()) << "the size field is the file's size";
        EXPECT_EQ(Le32(file, 10), c.pixelsAt);
        // The bit count lies 14 bytes into the info header, so at 14 + 14 = 28. It is two bytes
        // wide, but the low one is enough for 8 and 32.
        EXPECT_EQ(file[28], c.bitCount);
        // Bottom row, second pixel: green.
        if (c.dib)
            EXPECT_EQ(file[c.pixelsAt + 1], 1);
        else
            EXPECT_EQ(file[c.pixelsAt + 4 + 1], 0xFF);
        // The file reads back as a bitmap of the same size.
        std::shared_ptr<const kv::res::Dib> back = kv::res::LoadBmpFile(path.GetString());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 5);
        EXPECT_EQ(back->ColorAt(1, 0), RGB(0, 0xFF, 0));
    }
    // An id without a bitmap must fail without touching the path, so a caller's earlier value
    // survives.
    CString path(L"unchanged");
    EXPECT_FALSE(SaveResourceBitmapToFile(999, path));
    EXPECT_EQ(path, CString(L"unchanged"));
}

// Two marked corners on a white picture reveal a wrong row order: if the rows were turned over,
// the red pixel would come back at the bottom left and both corner checks would fail.
TEST(BitmapFileDepths, SmallPicturesOfEveryDepthAndRowOrderComeBackWithTheirPixels) {
    // 16 x 16 pictures as tools keep them for page controls: a red top-left pixel and a blue
    // bottom-right one on white, stored at each depth, bottom-up and top-down.
    const fs::path folder = fs::path(std::getenv("TMPDIR")) / "lang" / "english" / "PicDepths";
    fs::create_directories(folder / "b");
    const std::vector<uint32_t> palette = {0xFFFFFF, 0xFF0000, 0x0000FF};
    // This one gives palette indexes for the 4-bit and 8-bit files, and direct below gives the
    // colours themselves for 24 and 32 bits. Both must draw the same picture, since the checks at
    // the end are shared by all depths.
    auto pixel = [](int x, int y) -> uint32_t {
        return x == 0 && y == 0 ? 1u : x == 15 && y == 15 ? 2u : 0u;
    };
    auto direct = [](int x, int y) -> uint32_t {
        return x == 0 && y == 0 ? 0xFF0000u : x == 15 && y == 15 ? 0x0000FFu : 0xFFFFFFu;
    };
    const struct {
        UINT id;
        int bitCount;
        bool topDown;
    } cases[] = {{401, 4, false}, {402, 8, false}, {403, 24, false}, {404, 32, false}, {405, 24, true}};
    std::string table = R"({"bitmaps": {)";
    for (const auto& c : cases) {
        std::vector<uint8_t> bmp = c.bitCount <= 8
                                       ? kv::res::test::MakeBmp(16, 16, c.bitCount, palette, pixel)
                                       : kv::res::test::MakeBmp(16, 16, c.bitCount, {}, direct);
        if (c.topDown) {
            // Rows stored from the top, told by a negative height.
            const uint32_t at = Le32(bmp, 10), stride = 16 * 3;
            // The rows are copied out first, because turning them over within one buffer would
            // overwrite rows that are still to be read. A row is 16 * 3 = 48 bytes, already a
            // multiple of 4, so it has no padding.
            std::vector<uint8_t> rows(bmp.begin() + at, bmp.end());
            // Row r takes the bytes of row 15 - r: the first row, r = 0, receives bytes 720 to 767
            // of the copy.
            for (int r = 0; r < 16; ++r)
                std::copy(rows.begin() + (15 - r) * stride, rows.begin() + (16 - r) * stride,
                          bmp.begin() + at + r * stride);
            const int32_t height = -16;
            // The height is at 14 + 8 = 22 in the file. It is copied bytewise, since that place
            // need not be aligned for a 32-bit write.
            std::memcpy(bmp.data() + 22, &height, 4);
        }
        const std::string name = "b/" + std::to_string(c.id) + ".bmp";
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
        // The address test is true for the first element alone and keeps the comma away from it.
        // It needs the loop variable to be a reference, as a copy would have another address. The
        // first entry becomes "401": "b/401.bmp".
        table += (&c == cases ? "\"" : ", \"") + std::to_string(c.id) + "\": \"" + name + "\"";
    }
    // Written after the loop, when the table is complete, and before the module is loaded from
    // this folder.
    std::ofstream(folder / "resources.json") << table << "}}";
    HINSTANCE module = LoadLibraryW(kv::FromUtf8((folder.parent_path() / "PicDepths.dll").string()).c_str());
    ASSERT_NE(module, nullptr);
    AfxSetResourceHandle(module);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        CString path;
        ASSERT_TRUE(SaveResourceBitmapToFile(c.id, path));
        std::shared_ptr<const kv::res::Dib> back = kv::res::LoadBmpFile(path.GetString());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 16);
        EXPECT_EQ(back->height, 16);
        EXPECT_EQ(back->ColorAt(0, 0), RGB(0xFF, 0, 0));
        EXPECT_EQ(back->ColorAt(15, 15), RGB(0, 0, 0xFF));
        EXPECT_EQ(back->ColorAt(7, 7), RGB(0xFF, 0xFF, 0xFF));
        // The path was empty, so the call made up a temporary file name, and the test removes the
        // file itself.
        DeleteFileW(path);
    }
    AfxSetResourceHandle(nullptr);
    FreeLibrary(module);
    EXPECT_EQ(kv::gdi::LiveBitmapCount(), 0u);
}

// Tells two failures apart. An empty name returns before the host is asked and leaves the path
// alone, while a missing report is noticed late: the host is asked to save and the path comes back
// empty.
TEST(ViewImageCapture, EmptyNameAsksNothingAndNoReportMeansNoPicture) {
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    kv::ComPtr<IModelDoc2> document;
    ASSERT_EQ(host->NewPart(document.ReleaseAndGetAddressOf()), S_OK);
    auto& log = kv::host::CallLog::Instance();
    // The log is one shared object, so it is emptied after the part has been made; otherwise
    // earlier calls could be counted below.
    log.Clear();
    log.SetEnabled(true);

    CString path(L"kept");
    EXPECT_FALSE(SaveModelViewImage(path, CString(L""), document.Get()));
    EXPECT_EQ(path, CString(L"kept"));
    EXPECT_TRUE(log.Find("SaveAs").empty());

    EXPECT_FALSE(SaveModelViewImage(path, CString(L"Current"), document.Get()));
    EXPECT_EQ(path, CString(L""));
    ASSERT_EQ(log.Find("SaveAs").size(), 1u) << "the host is still asked, under the empty name";
    // The count covers both calls, so the one with the empty name has not redrawn anything.
    EXPECT_EQ(log.Find("RedrawDocument").size(), 1u);
    // Turned off again because the log outlives this test.
    log.SetEnabled(false);
}

/// A report being written and a part holding one block, open in the host.
class ReportPicture : public ReportFixture {
protected:
    // The base runs first because it provides m_repository, where the part is written. The part is
    // built as plain data, saved to disk and opened through the host, so the test works on a
    // document with a real path.
    void SetUp() override {
        ReportFixture::SetUp();
        kv::ComPtr<IModeler> modeler;
        modeler.Attach(kv::host::CreateModeler());
        kv::ComPtr<IBody2> body;
        const double block[9] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
        ASSERT_EQ(modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf()), S_OK);
        kv::host::DocumentData data;
        data.configurations.resize(1);
        data.configurations[0].name = L"Default";
        data.activeConfiguration = L"Default";
        data.bodies = {{L"Block", kv::host::ShapeOfBody(body.Get())}};
        const std::wstring path = std::wstring(m_repository.GetString()) + L"/block.kvlprt";
        ASSERT_TRUE(kv::host::WriteDocumentFile(path, data, nullptr));
        host_.Attach(new kv::host::Application);
        LONG errors = 0, warnings = 0;
        ASSERT_EQ(host_->OpenDocument(_bstr_t(path.c_str()), 1, 1, _bstr_t(L""), &errors, &warnings,
                                      document_.ReleaseAndGetAddressOf()),
                  S_OK);
        ASSERT_TRUE(document_);

        // The report must be begun and its location set before a test asks for a picture, as the
        // picture folder belongs to the report.
        RepBegin(kCommonSettingsKey, L"Tool");
        int code = -1;
        ASSERT_TRUE(InitReportLocation(m_repository + L"/", L"Pictures", 1, code));
    }
    void TearDown() override {
        RepEnd();
        // The document is released before the host it came from, and the base goes last, mirroring
        // SetUp.
        document_ = nullptr;
        host_ = nullptr;
        ReportFixture::TearDown();
    }
    kv::ComPtr<kv::host::Application> host_;
    kv::ComPtr<IModelDoc2> document_;
};

// Follows one picture the whole way: saved from the host's view, added to a section, and linked
// from the page that is written at the end.
TEST_F(ReportPicture, TheHostsViewIsSavedIntoThePictureFolderAndThePageLinksIt) {
    CString picture;
    ASSERT_TRUE(SaveModelViewImage(picture, CString(L"Current"), document_.Get()));
    // The view's name becomes the file name, so "Current" ends up as Current.jpg in the report's
    // picture folder.
    EXPECT_EQ(picture, RepGetImageFolder() + L"/Current.jpg");
    const std::vector<uint8_t> jpeg = ReadAll(picture);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8) << "a JPEG stream";

    // A section has to be selected before images are added to it, and the page is read after
    // RepWriteReport has put it on disk.
    RepSelectSection(REPORT_SECTION_IMAGES, CString(L"Views"));
    RepAddViewImages(CString(L"Current view"), picture, CString(L""), CString(L"Current"), CString(L""));
    RepWriteReport(REPORT_OPTIONS_LAST);
    const std::vector<uint8_t> page = ReadAll(RepGetReportFolder() + L"/dnReport/details.htm");
    const std::wstring text = kv::text::Decode(std::string(page.begin(), page.end()));
    EXPECT_NE(text.find(L"jpeg//Current.jpg"), std::wstring::npos);
}

} // namespace
