#include "framework/controls/CResizeDialog.h"
#include "framework/controls/fontHelper.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

/// A parent window with two side-by-side children laid out by CResize.
class ResizeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300),
                                     nullptr, 0));
        ASSERT_TRUE(a_.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &parent_, 1));
        ASSERT_TRUE(
            b_.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(120, 10, 220, 30), &parent_, 2));
    }
    void TearDown() override { kv::wnd::ResetForTests(); }

    CRect Placed(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        parent_.ScreenToClient(&r);
        return r;
    }

    CWnd parent_, a_, b_;
};

TEST_F(ResizeTest, FactorsShareAWidthIncreaseAndATwiceRegisteredIdMovesTwice) {
    CResize layout(&parent_, RSZ_NOGRIP);
    layout.Initialize();
    const float left[4] = {0, 0, 0.5f, 0};
    const float right[4] = {0.5f, 0, 1, 0};
    layout.SetControl(1, left);
    layout.SetControl(2, right);
    CRect window;
    parent_.GetWindowRect(&window);
    parent_.MoveWindow(window.left, window.top, window.Width() + 100, window.Height());
    layout.Resize(nullptr);
    EXPECT_EQ(Placed(a_), CRect(10, 10, 160, 30));  // +50 wide
    EXPECT_EQ(Placed(b_), CRect(170, 10, 320, 30)); // left +50, +50 wide

    CResize twice(&parent_, RSZ_NOGRIP | RSZ_NOMINSIZE);
    twice.Initialize();
    const float widen[4] = {0, 0, 1, 0};
    twice.SetControl(1, widen);
    twice.SetControl(1, widen);
    parent_.MoveWindow(window.left, window.top, window.Width() + 110, window.Height());
    twice.Resize(nullptr);
    EXPECT_EQ(Placed(a_).Width(), 150 + 20);
}

TEST(DialogFont, SegoeUiUnlessJapaneseWithoutEnglish) {
    // The setting is not stored yet (an earlier run of the test in this process stored it).
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Kelvane\\KELVANE 2026\\General");
    kv::controls::ResetEnglishUserInterfaceForTests();
    kv::sys::SetUserLangID(0x0409);
    EXPECT_EQ(GetDialogFontName(), L"Segoe UI");
    EXPECT_EQ(IsEnglishUserInterface(), -1); // English users never read the setting... until asked
    kv::controls::ResetEnglishUserInterfaceForTests();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kelvane\\KELVANE 2026\\General", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD zero = 0;
    RegSetValueExW(key, L"Use English language", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero),
                   sizeof(zero));
    RegCloseKey(key);
    kv::sys::SetUserLangID(0x0411);
    EXPECT_EQ(GetDialogFontName(), L"Tahoma");
    kv::sys::ResetForTests();
    kv::controls::ResetEnglishUserInterfaceForTests();
}

} // namespace
