#include "framework/controls/CProgressWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/Activity.h"

#include <gtest/gtest.h>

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

} // namespace
