// Renders the sample report's index page in headless Chromium and checks that its pictures
// appear. Skipped where /usr/bin/chromium is missing, except under CI, which installs it.
#include "HeadlessBrowser.h"
#include "SampleReport.h"

#include "pageframework/report/ReportEscape.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kv::test::FindWideElements;
using kv::test::kChromium;
using kv::test::RunWithTimeLimit;

/// 8-bit RGB pixels of a PNG image.
struct Image {
    // Width and height count pixels; rgb holds three bytes per pixel, row after row from the top,
    // with no padding between rows.
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};

// Reads the four bytes at `at`, highest first, as PNG stores its numbers: 00 00 04 B0 gives 1200.
// Each char passes through uint8_t so that a byte above 0x7F is not sign-extended into the upper
// bits. The caller must make sure that four bytes are there.
uint32_t BigEndian(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// Picks the neighbour closest to left + up - upLeft; ties go to left, then to up, an order the PNG
// format fixes. For left 10, up 20, upLeft 12 the estimate is 18, the distances are 8, 2 and 6,
// and up is returned.
uint8_t Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
              toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return uint8_t(left);
    return uint8_t(toUp <= toUpLeft ? up : upLeft);
}

/// Decodes the non-interlaced 8-bit RGB and RGBA images a browser writes; nullopt otherwise.
std::optional<Image> DecodePng(const std::string& png) {
    // 33 bytes are the 8-byte signature and a whole IHDR chunk: 4 for the length, 4 for the type,
    // 13 of data and 4 of checksum.
    if (png.size() < 33 || png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0)
        return std::nullopt;
    Image image;
    int channels = 0;
    std::string compressed;
    // Each chunk adds 12 bytes around its data (length, type, checksum), so the step is 12 +
    // length. The checksums are passed over, not compared.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        // Without this test substr would quietly shorten a chunk that claims more data than the
        // file holds.
        if (at + 12 + length > png.size())
            return std::nullopt;
        const std::string data = png.substr(at + 8, length);
        if (type == "IHDR") {
            image.width = BigEndian(data, 0);
            image.height = BigEndian(data, 4);
            const int depth = uint8_t(data[8]), colour = uint8_t(data[9]), interlace = uint8_t(data[12]);
            // Colour type 2 is RGB and 6 is RGBA; other types leave 0 channels and are refused in
            // the next test.
            channels = colour == 2 ? 3 : colour == 6 ? 4 : 0;
            if (depth != 8 || channels == 0 || interlace != 0)
                return std::nullopt;
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, cut at arbitrary places, so they must
            // be joined before they are unpacked.
            compressed += data;
        }
        at += 12 + length;
    }
    // Each stored row starts with a filter byte, which stride leaves out: an RGB row of 1200
    // pixels has a stride of 3600 and takes 3601 bytes in raw.
    const size_t stride = size_t(image.width) * channels;
    std::vector<uint8_t> raw(image.height * (stride + 1));
    uLongf rawSize = raw.size();
    // Zero channels here means that no IHDR was met. rawSize goes in as the buffer's capacity and
    // comes back as the count unpacked; anything but an exact fill means the data does not match
    // the header.
    if (channels == 0 ||
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                   compressed.size()) != Z_OK ||
        rawSize != raw.size())
        return std::nullopt;
    std::vector<uint8_t> pixels(image.height * stride);
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t filter = raw[y * (stride + 1)];
        const uint8_t* in = &raw[y * (stride + 1) + 1];
        uint8_t* out = &pixels[y * stride];
        // The filters treat neighbours outside the image as 0, so the first row has no row above
        // to read.
        const uint8_t* above = y ? &pixels[(y - 1) * stride] : nullptr;
        for (size_t x = 0; x < stride; ++x) {
            // The left neighbour is the same channel of the previous pixel, hence channels bytes
            // back. It comes from out, not in, because the predictions build on bytes already
            // restored.
            const int left = x >= size_t(channels) ? out[x - channels] : 0;
            const int up = above ? above[x] : 0;
            const int upLeft = above && x >= size_t(channels) ? above[x - channels] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                // The sum is taken in int, so 200 and 100 average to 150 instead of wrapping at
                // 256 first.
                predicted = (left + up) / 2;
                break;
            case 4:
                predicted = Paeth(left, up, upLeft);
                break;
            default:
                return std::nullopt;
            }
            // Restoring works modulo 256: a stored 250 with a prediction of 10 gives 4.
            out[x] = uint8_t(in[x] + predicted);
        }
    }
    // An RGBA image loses its alpha byte here, so callers get three bytes per pixel in either
    // case.
    for (size_t i = 0; i < pixels.size(); i += channels)
        image.rgb.insert(image.rgb.end(), {pixels[i], pixels[i + 1], pixels[i + 2]});
    return image;
}

/// Pixels close to the magenta of the test pictures (JPEG moves colours a little).
size_t CountPictureColour(const Image& image) {
    size_t count = 0;
    // The limits leave JPEG some play around 255, 0, 255. Two whole 48 x 48 pictures have 4608
    // such pixels, and the index test asks for 3200.
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        if (image.rgb[i] > 230 && image.rgb[i + 1] < 25 && image.rgb[i + 2] > 230)
            ++count;
    return count;
}

// Adds nothing to the fixture; it gives the browser tests a suite name of their own.
class ReportBrowser : public ReportFixture {};

TEST_F(ReportBrowser, IndexPageRendersWithItsPictures) {
    if (access(kChromium, X_OK) != 0) {
        // CI installs Chromium, so there a missing browser is a failure, never a skip.
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kChromium
                     << "; the report pages were not rendered";
    }
    const CString report = WriteSampleReport();
    ASSERT_FALSE(report.IsEmpty());
    const auto picture = kv::text::ReadBytes(std::string(KV_REPORT_TESTDATA) + "/view.jpg");
    ASSERT_TRUE(picture);
    // WriteSampleReport links these two pictures but does not create them, so their names must
    // match the ones it passes to RepAddViewImages.
    for (const wchar_t* name : {L"Front.jpg", L"Front_after.jpg"})
        ASSERT_TRUE(kv::text::WriteBytes(report + L"/dnReport/jpeg/" + name, *picture));

    const std::string profile = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"chromium-profile"));
    ASSERT_FALSE(profile.empty());
    // The screenshot lies beside the profile folder, not inside it, because the profile is deleted
    // before the screenshot is read.
    const std::string screenshot = profile + "-shot.png";
    const std::string url = "file://" + kv::ToUtf8(EncodeLinkPath(report + L"/dnReportIndex.htm").Str());
    std::string failure;
    const bool ran = RunWithTimeLimit(
        {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--user-data-dir=" + profile, "--window-size=1200,1600", "--screenshot=" + screenshot, url},
        failure);
    // Deleted ahead of the assertion, which would leave the test at once and keep the profile of a
    // failed run on disk.
    kv::fs::DeleteCreatedPath(kv::FromUtf8(profile));
    ASSERT_TRUE(ran) << failure;

    const auto png = kv::text::ReadBytes(screenshot);
    // Removed as soon as it is in memory, so the assertions below cannot leave it behind.
    unlink(screenshot.c_str());
    ASSERT_TRUE(png) << "no screenshot at " << screenshot;
    const std::optional<Image> image = DecodePng(*png);
    ASSERT_TRUE(image) << "the screenshot is not a PNG this test reads";
    // Both 48 x 48 pictures show; a missing picture would leave only its small broken-image icon.
    EXPECT_GE(CountPictureColour(*image), size_t(2 * 40 * 40));
}

TEST_F(ReportBrowser, WidePicturesAndLongNamesFitNarrowWindows) {
    if (access(kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kChromium
                     << "; the report pages were not measured";
    }
    RepBegin(kCommonSettingsKey, L"Geometry Check");
    // The name check comes first because it also stores the name and repository that the folder
    // step works from.
    ASSERT_TRUE(RepIsReportNameFree(kCommonSettingsKey, L"Wide"));
    ASSERT_TRUE(RepCreateReportFolders(L"Could not create the folder %s."));
    // A path of one long word, as deep folders give.
    const CString path = L"/" + CString(std::wstring(180, L'd').c_str()) + L"/bracket.kvlprt";
    RepWriteTitle(L"Geometry Check Report", L"English", L"Report name:|", L"Wide", L"Document:|", path,
                  L"Configuration:|", L"", L"Date:|", L"User:|", L"Report", L"Report", L"", L"", L"", L"");
    RepSelectSection(REPORT_SECTION_IMAGES, L"Images");
    RepAddViewImages(L"Front", RepGetImagePath(L"Front"), RepGetImagePath(L"Back"), L"Before", L"After");
    RepWriteReport(REPORT_OPTIONS_LAST);
    const CString report = RepGetReportFolder();
    RepEnd();
    // Two pictures as wide as a large view, written as bitmaps (the browser reads them by their
    // content).
    const uint32_t width = 900, height = 600, size = 54 + width * height * 3;
    std::string bitmap(size, '\x80');
    // Stores a number lowest byte first, as bitmaps do: width 900 is 0x384 and becomes 84 03 00
    // 00.
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            bitmap[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
    };
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    put(2, size, 4);
    put(6, 0, 4);
    put(10, 54, 4);
    // From here the 40-byte info header follows: size, width, height, one plane, 24 bits per
    // pixel, no compression, then the pixel byte count.
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(30, 0, 4);
    put(34, width * height * 3, 4);
    put(38, 2835, 4);
    put(42, 2835, 4);
    put(46, 0, 4);
    put(50, 0, 4);
    for (const wchar_t* name : {L"Front.jpg", L"Back.jpg"})
        ASSERT_TRUE(kv::text::WriteBytes(report + L"/dnReport/jpeg/" + name, bitmap));

    // One picture of 900 pixels is wider than the 800 window, and the two together, 1800, are
    // wider than both windows, so the page has to shrink them.
    for (int window : {1280, 800}) {
        std::vector<std::string> wide;
        std::string failure;
        ASSERT_TRUE(
            FindWideElements(kv::ToUtf8((report + L"/dnReportIndex.htm").Str()), window, wide, failure))
            << failure;
        // ADD_FAILURE does not stop the test, so one run lists each element that is too wide, in
        // both windows.
        for (const std::string& element : wide)
            ADD_FAILURE() << window << ": " << element;
    }
}

} // namespace
