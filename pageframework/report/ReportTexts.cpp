/*
 * Each text is built afresh from the local clock or the account of the process, and nothing is
 * kept between calls. The date and time functions choose a layout by testing the language name
 * against short lists, and a name on none of them falls through to the last branch.
 */
#include "pageframework/report/ReportTexts.h"

#include "platform/base/LastError.h"
#include "platform/base/NoCase.h"
#include "platform/win32/SystemInfo.h"

#include <initializer_list>
#include <vector>

namespace {

bool IsOneOf(const CString& language, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names)
        if (kv::EqualNoCase(language.Str(), name))
            return true;
    return false;
}

SYSTEMTIME Now() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return now;
}

} // namespace

CString FormatReportDate(const CString& language) {
    const SYSTEMTIME now = Now();
    const int day = now.wDay, month = now.wMonth, year = now.wYear;
    CString text;
    // 5 March 2025 gives 03/05/2025 for Korean, 05.03.25 for German and 07/03/05 for Japanese,
    // where 2019 counts as year 1.
    if (IsOneOf(language, {L"Chinese", L"Korean"}))
        text.Format(L"%.2d/%.2d/%.4d", month, day, year);
    else if (IsOneOf(language, {L"Chinese-Simplified"}))
        text.Format(L"%.4d/%.2d/%.2d", year, month, day);
    else if (IsOneOf(language, {L"Russian", L"Spanish", L"French"}))
        text.Format(L"%.2d/%.2d/%.2d", day, month, year % 100);
    else if (IsOneOf(language, {L"German"}))
        text.Format(L"%.2d.%.2d.%.2d", day, month, year % 100);
    else if (IsOneOf(language, {L"Japanese"}))
        text.Format(L"%.2d/%.2d/%.2d", year - 2018, month, day);
    else
        text.Format(L"%.2d/%.2d/%.4d", month, day, year);
    return text;
}

CString FormatReportTime(const CString& language) {
    const SYSTEMTIME now = Now();
    const int hour = now.wHour, minute = now.wMinute, second = now.wSecond;
    // Midnight and noon both show as 12: hour 0 gives 12 with "am", 12 stays 12 with "pm", and 13
    // becomes 1.
    const int hour12 = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    const wchar_t* suffix = hour < 12 ? L"am" : L"pm";
    CString text;
    // At 14:05:09 Japanese gets 14:05:09, Chinese-Simplified 2:05pm and German 2.05pm; the 12-hour
    // forms drop the seconds.
    if (IsOneOf(language, {L"Chinese", L"Korean", L"Japanese"}))
        text.Format(L"%.2d:%.2d:%.2d", hour, minute, second);
    else if (IsOneOf(language, {L"Chinese-Simplified"}))
        text.Format(L"%d:%.2d%s", hour12, minute, suffix);
    else if (IsOneOf(language, {L"Russian", L"Spanish", L"German", L"French"}))
        text.Format(L"%d.%.2d%s", hour12, minute, suffix);
    else
        text.Format(L"%.2d:%.2d:%.2d", hour, minute, second);
    return text;
}

CString FormatReportDateTime(const CString& language) {
    return FormatReportDate(language) + L" " + FormatReportTime(language);
}

CString GetLoginUserName() {
    // Counts characters, not bytes. When the name does not fit, the call replaces it with the
    // length needed, terminating zero included, and the retry allocates that much.
    DWORD size = 1024;
    std::vector<wchar_t> buffer(size, L'\0');
    if (!GetUserNameW(buffer.data(), &size)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
            return CString();
        buffer.assign(size, L'\0');
        if (!GetUserNameW(buffer.data(), &size))
            return CString();
    }
    return CString(buffer.data());
}
