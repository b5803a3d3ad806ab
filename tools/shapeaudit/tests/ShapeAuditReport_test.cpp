// The Geometry Analysis report as a browser shows it: its pages load in headless Chromium with
// the results table and the view's picture. Skipped where /usr/bin/chromium is missing, except
// under CI, which installs it.
#include "tools/shapeaudit/tests/ShapeAuditFixture.h"

#include "pageframework/report/tests/HeadlessBrowser.h"

#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckkvInterface.h"

#include <fstream>
#include <sstream>

namespace shapeaudit_test {
namespace {

using kv::test::kChromium;

TEST_F(ShapeAuditTest, TheReportOpensInHeadlessChromiumWithItsViewPicture) {
    if (access(kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kChromium << "; the report was not opened";
    }
    dngckkvInterface* tool = ScriptOnChamferedBlock();
    ASSERT_NE(tool, nullptr);
    const fs::path report = folder_ / "Block check";
    ASSERT_EQ(tool->SaveReport2(CString(report.wstring().c_str()), VARIANT_FALSE, VARIANT_FALSE), dngck::kOk);
    EXPECT_EQ(tool->Close(), dngck::kOk);

    std::string text, failure;
    ASSERT_TRUE(kv::test::DumpDom((report / "dnReport" / "details.htm").string(), text, failure)) << failure;
    for (const char* check : {"Short edges", "Small faces", "Sliver faces", "Knife edges", "Knife vertices",
                              "Discontinuous faces", "Discontinuous edges"})
        EXPECT_NE(text.find(check), std::string::npos) << check << " in\n" << text;
    const size_t image = text.find("Current.jpg");
    ASSERT_NE(image, std::string::npos) << text;
    // The picture the page shows is a JPEG the host rendered of the part's view.
    std::ifstream picture(report / "dnReport" / "jpeg" / "Current.jpg", std::ios::binary);
    char magic[2] = {};
    picture.read(magic, 2);
    EXPECT_EQ(uint8_t(magic[0]), 0xFF);
    EXPECT_EQ(uint8_t(magic[1]), 0xD8);
}

} // namespace
} // namespace shapeaudit_test
