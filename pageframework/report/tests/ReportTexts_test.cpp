/*
 * Checks the date, time and user name texts that go into a report against a clock and user name
 * set by the test. The tests put a value into kv::sys, call the formatting functions and compare
 * the text for each host language. That value is shared by the whole process, so the fixture
 * resets it after each test.
 */
#include "pageframework/report/ReportTexts.h"

#include "platform/base/Utf.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

// Day 5 and month 3 differ, so a swapped order shows in the expected dates.
SYSTEMTIME At(int hour, int minute, int second) {
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return time;
}

class ReportTexts : public testing::Test {
protected:
    void TearDown() override { kv::sys::ResetForTests(); }
};

TEST_F(ReportTexts, DateAndTimeFollowTheHostLanguage) {
    // Seven minutes past midnight tells the clocks apart: 00:07:09 on the 24-hour clock, 12.07am
    // on the 12-hour one.
    kv::sys::SetFixedTime(At(0, 7, 9));
    struct Case {
        const wchar_t* language;
        const wchar_t* date;
        const wchar_t* time;
    };
    // "GERMAN" shows that case is ignored, while "chinese" is no match for "Chinese-Simplified"
    // and gets the default form, as unknown and empty names do. The Japanese year 08 is 2026
    // counted in the Reiwa era.
    const Case cases[] = {
        {L"English", L"03/05/2026", L"00:07:09"},
        {L"German", L"05.03.26", L"12.07am"},
        {L"GERMAN", L"05.03.26", L"12.07am"},
        {L"Japanese", L"08/03/05", L"00:07:09"},
        {L"Chinese-Simplified", L"2026/03/05", L"12:07am"},
        {L"chinese", L"03/05/2026", L"00:07:09"},
        {L"Korean", L"03/05/2026", L"00:07:09"},
        {L"French", L"05/03/26", L"12.07am"},
        {L"Russian", L"05/03/26", L"12.07am"},
        {L"Spanish", L"05/03/26", L"12.07am"},
        {L"Klingon", L"03/05/2026", L"00:07:09"},
        {L"", L"03/05/2026", L"00:07:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.language));
        EXPECT_EQ(FormatReportDate(c.language), c.date);
        EXPECT_EQ(FormatReportTime(c.language), c.time);
        EXPECT_EQ(FormatReportDateTime(c.language), CString(c.date) + L" " + c.time);
    }
}

TEST_F(ReportTexts, TwelveHourClockAroundNoon) {
    struct Case {
        int hour, minute;
        const wchar_t* french;
        const wchar_t* simplifiedChinese;
    };
    const Case cases[] = {
        {13, 5, L"1.05pm", L"1:05pm"},
        {12, 30, L"12.30pm", L"12:30pm"},
        {11, 59, L"11.59am", L"11:59am"},
        {23, 0, L"11.00pm", L"11:00pm"},
    };
    // 12:30 must stay 12 and turn to pm, while 13:05 becomes 1 without a leading zero.
    for (const Case& c : cases) {
        kv::sys::SetFixedTime(At(c.hour, c.minute, 0));
        EXPECT_EQ(FormatReportTime(L"French"), c.french);
        EXPECT_EQ(FormatReportTime(L"Chinese-Simplified"), c.simplifiedChinese);
    }
}

TEST_F(ReportTexts, LoginUserNameIsTheProcessUser) {
    kv::sys::SetUserName(L"r.kowalski");
    EXPECT_EQ(GetLoginUserName(), L"r.kowalski");
    // A name this long shows that the text is not cut to a fixed buffer.
    kv::sys::SetUserName(std::wstring(2000, L'u'));
    EXPECT_EQ(GetLoginUserName().GetLength(), 2000);
}

} // namespace
