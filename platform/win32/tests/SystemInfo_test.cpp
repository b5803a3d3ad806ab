/*
 * Checks the Win32 system queries for time, user name, language, list separator, metrics, colours
 * and memory, both with injected values and with what the host answers. Injected values go in
 * through the kv::sys setters and come back through the ordinary API calls. They outlive a single
 * call, so every test runs in one fixture that resets them. Host answers are only checked against
 * bounds, since they differ from machine to machine.
 */
#include "platform/base/LastError.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class SystemInfoTest : public testing::Test {
protected:
    // Runs even after a failed ASSERT has left the test early, so an injected value cannot leak
    // into the next test.
    void TearDown() override { kv::sys::ResetForTests(); }
};

TEST_F(SystemInfoTest, FixedTimeIsAnsweredUntilReset) {
    // SYSTEMTIME puts the weekday before the day: 4 is Thursday and 5 is the day of the month,
    // followed by hour 0, minute 7 and second 9.
    SYSTEMTIME fixed{2026, 3, 4, 5, 0, 7, 9, 0};
    kv::sys::SetFixedTime(fixed);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2026);
    EXPECT_EQ(now.wDay, 5);
    EXPECT_EQ(now.wSecond, 9);
    kv::sys::ResetForTests();
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_GE(now.wMonth, 1);
    EXPECT_LE(now.wMonth, 12);
}

TEST_F(SystemInfoTest, ClocksCountFromTheirEpochs) {
    int64_t first = kv::sys::clock();
    EXPECT_GE(first, 0);
    // Two calls may fall into the same tick, so equal values have to pass.
    EXPECT_GE(kv::sys::clock(), first);
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    // Later than 2024-01-01 in 100-ns ticks since 1601.
    EXPECT_GT(kv::FileTimeTicks(time), 133485408000000000ull);
}

TEST_F(SystemInfoTest, UserNameFollowsBufferRules) {
    kv::sys::SetUserName(L"designer");
    wchar_t buffer[9] = {};
    // One short on purpose: "designer" has eight letters and needs a ninth place for the
    // terminator.
    DWORD size = 8;
    EXPECT_FALSE(GetUserNameW(buffer, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // The failed call leaves the needed length in size, so the second call can pass the same
    // variable unchanged.
    EXPECT_EQ(size, 9u);
    ASSERT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(std::wstring(buffer), L"designer");

    kv::sys::ResetForTests();
    wchar_t real[256] = {};
    size = 256;
    ASSERT_TRUE(GetUserNameW(real, &size));
    // The length includes the terminator, so 1 would mean an empty name.
    EXPECT_GT(size, 1u);
}

TEST_F(SystemInfoTest, LanguageComesFromLangUnlessSet) {
    const char* saved = std::getenv("LANG");
    // Copied because the setenv calls below may invalidate the pointer from getenv; later the
    // pointer is only tested for null.
    std::string previous = saved ? saved : "";
    // By the POSIX rules both variables outrank LANG and would hide the values set here.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
    kv::sys::SetUserLangID(0x0407);
    EXPECT_EQ(GetUserDefaultLangID(), 0x0407);
    if (saved)
        setenv("LANG", previous.c_str(), 1);
    else
        unsetenv("LANG");
}

TEST_F(SystemInfoTest, ListSeparatorDefaultsToComma) {
    wchar_t buffer[11] = {};
    // A null buffer of size 0 asks for the length: one separator plus the terminator makes 2.
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, nullptr, 0), 2);
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 11), 2);
    EXPECT_EQ(std::wstring(buffer), L",");
    kv::sys::SetListSeparator(L";");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLIST, buffer, 11), 2);
    EXPECT_EQ(std::wstring(buffer), L";");
    EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x0E, buffer, 11), 0);
}

TEST_F(SystemInfoTest, MetricsAndColoursAreFixed) {
    struct Metric {
        int index;
        int value;
    };
    for (Metric m : {Metric{SM_CXSCREEN, 1920},
                     {SM_CYSCREEN, 1080},
                     {SM_CXEDGE, 2},
                     {SM_CYDRAG, 4},
                     {SM_CXMENUCHECK, 15},
                     {SM_CXICON, 32},
                     {SM_CYCAPTION, 23},
                     {SM_CXVSCROLL, 17},
                     {SM_CYHSCROLL, 17},
                     {SM_CXBORDER, 1},
                     {9999, 0}})
        EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0u);
    // A COLORREF holds blue in the high byte, so 0xD77800 is red 0x00, green 0x78, blue 0xD7.
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0xD77800u);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), 0x6D6D6Du);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xF0F0F0u);
    EXPECT_EQ(GetSysColor(COLOR_MENU), 0xF0F0F0u);
}

TEST_F(SystemInfoTest, MemoryStatusIsReadOrInjected) {
    MEMORYSTATUSEX status{};
    // The zeroed structure has dwLength 0, and the call refuses it until the size is filled in.
    EXPECT_FALSE(GlobalMemoryStatusEx(&status));
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    kv::sys::SetMemoryStatus(8000, 2000);
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(status.ullTotalPhys, 8000u);
    EXPECT_EQ(status.ullAvailPhys, 2000u);
    // The load is the used share in percent: (8000 - 2000) / 8000 = 75.
    EXPECT_EQ(status.dwMemoryLoad, 75u);
}

} // namespace
