// The Geometry Analysis report as a browser shows it: its pages load in headless Chromium with
// the results table and the view's picture. Skipped where /usr/bin/chromium is missing, except
// under CI, which installs it.
#include "tools/shapeaudit/tests/ShapeAuditFixture.h"

#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckkvInterface.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shapeaudit_test {
namespace {

const char kChromium[] = "/usr/bin/chromium";
constexpr auto kBrowserLimit = std::chrono::seconds(90);

/// Runs the program without a shell with its standard output in `output`; false when it does not
/// end with 0 within the limit.
bool RunBrowser(const std::vector<std::string>& argv, const std::string& output, std::string& failure) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        failure = "fork failed";
        return false;
    }
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        dup2(out, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + kBrowserLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            failure = "the browser did not finish within its time limit";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure = "the browser failed with status " + std::to_string(status);
        return false;
    }
    return true;
}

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

    const std::string profile = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"chromium-profile"));
    ASSERT_FALSE(profile.empty());
    const std::string dom = profile + "-dom.html";
    std::string failure;
    const bool ran = RunBrowser({kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                 "--disable-background-networking", "--disable-component-update",
                                 "--user-data-dir=" + profile, "--dump-dom",
                                 "file://" + (report / "dnReport" / "details.htm").string()},
                                dom, failure);
    kv::fs::DeleteCreatedPath(kv::FromUtf8(profile));
    ASSERT_TRUE(ran) << failure;
    std::stringstream page;
    page << std::ifstream(dom).rdbuf();
    unlink(dom.c_str());
    const std::string text = page.str();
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
