#include "framework/controls/CProgressWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/Activity.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class ProgressTextTest : public testing::Test {
protected:
    void SetUp() override {
        progress_.SetPersistentPosition(false);
        ASSERT_TRUE(progress_.Create(nullptr, L"Painting"));
    }
    void TearDown() override {
        progress_.DestroyWindow();
        kv::wnd::ResetForTests();
    }

    CString Shown() {
        CString text;
        progress_.GetDlgItem(CProgressWnd::kTextId)->GetWindowText(text);
        return text;
    }

    CProgressWnd progress_;
};

TEST_F(ProgressTextTest, WideArgumentsShowWhateverTheConversionSays) {
    const CString name(L"Ébauche côté ø12 – Ω");
    struct Case {
        const wchar_t* format;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"%s", L"Ébauche côté ø12 – Ω"},
        {L"%ls", L"Ébauche côté ø12 – Ω"},
        {L"Step %d of %s", L"Step 3 of Ébauche côté ø12 – Ω"},
    };
    for (const Case& c : cases) {
        if (wcschr(c.format, L'd'))
            progress_.SetText(c.format, 3, name.GetString());
        else
            progress_.SetText(c.format, name.GetString());
        EXPECT_EQ(Shown(), CString(c.expected)) << c.format;
    }
    progress_.SetText(L"%s%ls", CString(L"Adding the step of "), L"Bend%d%s");
    EXPECT_EQ(Shown(), CString(L"Adding the step of Bend%d%s")) << "a format character in a name stays";
}

TEST_F(ProgressTextTest, LongTextIsCutAndNullFormatLeavesTheText) {
    progress_.SetText(L"%s", L"kept");
    progress_.SetText(nullptr);
    EXPECT_EQ(Shown(), CString(L"kept"));
    const std::wstring along(700, L'é');
    progress_.SetText(L"%s", along.c_str());
    EXPECT_EQ(Shown().GetLength(), 511);
}

TEST_F(ProgressTextTest, CtrlCCancelsAtTheNextPump) {
    progress_.PumpMessages();
    EXPECT_FALSE(progress_.IsCancelled());
    kv::ui::RequestStop();
    progress_.PumpMessages();
    kv::ui::ClearStopRequest();
    EXPECT_TRUE(progress_.IsCancelled());
}

/// What `file` holds, once it holds `text` (polled for at most ten seconds).
std::string WaitForText(std::FILE* file, const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string written;
    while (written.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::fflush(file);
        std::rewind(file);
        written.clear();
        for (int c; (c = std::fgetc(file)) != EOF;)
            written += char(c);
    }
    return written;
}

TEST_F(ProgressTextTest, ALongStepShowsTheWindowsTextAndPercentage) {
    std::FILE* output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    kv::ui::SetProgressOutput(output, true);
    {
        kv::ui::Step step(L"line 4: st = paint.FeaturePaint2(...)");
        // Reported at once, shown once the step has run two seconds.
        progress_.SetRange(0, 200);
        progress_.SetText(L"Painting %s", L"Fillet1");
        progress_.SetPos(80);
        const std::string written = WaitForText(output, "Painting Fillet1 40% (");
        EXPECT_NE(written.find("\rline 4: st = paint.FeaturePaint2(...): Painting Fillet1 40% ("),
                  std::string::npos)
            << written;
    }
    kv::ui::SetProgressOutput(nullptr, false);
    std::fclose(output);
}

} // namespace
