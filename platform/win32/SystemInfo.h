// Clock, local time, user name, language and list separator, fixed system metrics and colours,
// and memory status. Time, user, language, separator and memory can be injected for tests.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win32/FileTime.h"

#include <cstdint>
#include <string>

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

struct MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;
};
typedef MEMORYSTATUSEX* LPMEMORYSTATUSEX;

typedef DWORD LCTYPE;

/// Ticks of kv::sys::clock() per second.
#define KV_CLOCKS_PER_SEC 1000

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SLIST 0x0000000C

// System metrics (fixed screen of 1920 x 1080 at 96 DPI).
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXDRAG 68
#define SM_CYDRAG 69
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72

// System colours.
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18

/// The local time (process TZ), or the fixed time set for tests.
void GetLocalTime(LPSYSTEMTIME time);
/// The current UTC time in 100-ns ticks since 1601.
void GetSystemTimeAsFileTime(LPFILETIME time);
/// The user's login name into a buffer of `*size` characters; ERROR_INSUFFICIENT_BUFFER and
/// the size needed (with the terminator) when it does not fit.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
/// 0x0409 unless LANG names Japanese (0x0411) or a test set another value.
LANGID GetUserDefaultLangID();
/// LOCALE_SLIST only: the list separator (default ","). Returns characters written with the
/// terminator, or the size needed when `size` is 0.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);
/// Fixed metrics; 0 for an index not in the table.
int GetSystemMetrics(int index);

#define SPI_GETWHEELSCROLLLINES 0x0068
#define SPI_GETWHEELSCROLLCHARS 0x006C
#define WHEEL_DELTA 120
#define WHEEL_PAGESCROLL 0xFFFFFFFFu
/// The wheel settings (3 lines, 3 characters per notch) into the UINT at `value`; FALSE for
/// other queries.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID value, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW
/// Fixed colours; 0 for an index not in the table.
DWORD GetSysColor(int index);
/// Total and available physical memory from /proc/meminfo (or the values set for tests);
/// `dwLength` must be sizeof(MEMORYSTATUSEX).
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);

namespace kv::sys {

/// Milliseconds of wall-clock time since the process started (KV_CLOCKS_PER_SEC per second).
int64_t clock();
/// Makes GetLocalTime answer `time` until ResetForTests.
void SetFixedTime(const SYSTEMTIME& time);
/// Makes GetUserNameW answer `name`.
void SetUserName(const std::wstring& name);
/// Makes GetUserDefaultLangID answer `language`.
void SetUserLangID(LANGID language);
/// Makes GetLocaleInfoW(LOCALE_SLIST) answer `separator`.
void SetListSeparator(const std::wstring& separator);
/// Makes GlobalMemoryStatusEx answer these sizes in bytes.
void SetMemoryStatus(uint64_t totalPhysical, uint64_t availablePhysical);
/// Back to the real clock, user, language, separator and memory.
void ResetForTests();

} // namespace kv::sys
