// The long-work line on the progress output and the user's stop request.
#include "platform/ui/Activity.h"

#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

using namespace kv::ui;

namespace {

class Activity : public testing::Test {
protected:
    void SetUp() override {
        output_ = std::tmpfile();
        ASSERT_NE(output_, nullptr);
    }
    void TearDown() override {
        SetProgressOutput(nullptr, false);
        SetProgressQuiet(false);
        ClearStopRequest();
        std::fclose(output_);
    }

    std::string Written() {
        std::fflush(output_);
        std::rewind(output_);
        std::string text;
        for (int c; (c = std::fgetc(output_)) != EOF;)
            text += char(c);
        return text;
    }

    /// Polls until the output holds `text`, for at most ten seconds.
    bool WaitForText(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Written().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    std::FILE* output_ = nullptr;
};

TEST_F(Activity, ALongStepShowsWhatItDoesAwayFromATerminalAQuickOneNothing) {
    SetProgressOutput(output_, false);
    { Step quick(L"line 2: st = tck.Init()"); }
    {
        Step step(L"line 3: st = cg.CompareGeometry3(...)");
        ReportProgress(L"Comparing faces 12 of 30", 40);
        ASSERT_TRUE(WaitForText("\n"));
        EXPECT_TRUE(ProgressWanted());
    }
    EXPECT_FALSE(ProgressWanted());
    const std::string written = Written();
    EXPECT_EQ(written.rfind("line 3: st = cg.CompareGeometry3(...): Comparing faces 12 of 30 40% (", 0), 0u)
        << written;
    EXPECT_NE(written.find(" s)\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("line 2"), std::string::npos) << written;
    EXPECT_EQ(written.find('\r'), std::string::npos) << "a file gets whole lines: " << written;
}

TEST_F(Activity, OnATerminalTheLineIsRedrawnInPlaceCutToItsWidthAndClearedAtTheEnd) {
    SetProgressOutput(output_, true);
    // A name wider than the terminal (80 columns when it does not say) is cut, not the time.
    const std::wstring name = L"command Thickness Analysis " + std::wstring(100, L'x');
    {
        Step step(name);
        ASSERT_TRUE(WaitForText(" s)"));
    }
    const std::string written = Written();
    EXPECT_EQ(written.rfind("\rcommand Thickness Analysis xxx", 0), 0u) << written;
    EXPECT_EQ(written.find('\n'), std::string::npos) << written;
    const std::string first = written.substr(1, written.find('\r', 1) - 1);
    EXPECT_EQ(first.size(), 79u) << first;
    EXPECT_EQ(first.substr(first.size() - 3), " s)") << first;
    EXPECT_NE(first.find("xxx... ("), std::string::npos) << first;
    // The last thing written covers the line with spaces and puts the cursor back.
    const std::string blank = "\r" + std::string(79, ' ') + "\r";
    EXPECT_EQ(written.substr(written.size() - blank.size()), blank) << written;
}

TEST_F(Activity, QuietShowsNothing) {
    SetProgressOutput(output_, false);
    SetProgressQuiet(true);
    {
        Step step(L"line 7: st = sim.FindByVolume()");
        std::this_thread::sleep_for(std::chrono::milliseconds(kProgressDelayMilliseconds + 600));
    }
    EXPECT_EQ(Written(), "");
}

TEST_F(Activity, AStopIsRequestedOnceAndItsEscapeKeyTakenOnce) {
    EXPECT_FALSE(StopRequested());
    EXPECT_FALSE(TakeStopKey());
    RequestStop();
    EXPECT_TRUE(StopRequested());
    EXPECT_TRUE(TakeStopKey());
    EXPECT_FALSE(TakeStopKey());
    EXPECT_TRUE(StopRequested()) << "taking the key does not forget the stop";
    ClearStopRequest();
    EXPECT_FALSE(StopRequested());
}

} // namespace
