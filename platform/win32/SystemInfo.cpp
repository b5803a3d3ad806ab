/*
 * Answers Windows-style queries about time, user, language, list separator, metrics, colours and
 * memory from Linux sources or fixed tables. The queries that tests can steer first look, under
 * one mutex, in a shared record of overrides and ask the system only when their entry there is
 * empty. The kv::sys setters fill that record and ResetForTests empties it.
 * GetSystemTimeAsFileTime and kv::sys::clock do not consult it, so they keep running while
 * GetLocalTime is fixed.
 */
#include "platform/win32/SystemInfo.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace {

/// Values tests put in place of the real ones.
struct Injected {
    // An empty optional means the real source is asked; a set one wins even when it holds an empty
    // string or zero.
    std::optional<SYSTEMTIME> time;
    std::optional<std::wstring> userName;
    std::optional<LANGID> language;
    std::optional<std::wstring> listSeparator;
    std::optional<std::pair<uint64_t, uint64_t>> memory;
};

// A function-local static is built on first use, so the lock is ready even for a call made while
// other globals are still being initialised.
std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

Injected& State() {
    static Injected state;
    return state;
}

const std::chrono::steady_clock::time_point& ProcessStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// The clock starts with the library, which is loaded before any of the program's code runs.
[[maybe_unused]] const auto& g_startTouch = ProcessStart();

std::wstring RealUserName() {
    // sysconf gives -1 when the system names no limit; 16384 bytes then serve.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 also when there is no entry, leaving `found` null, so both are tested.
    // `pw_name` points into `buffer` and is converted while that is still alive.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return kv::FromUtf8(found->pw_name);
    const char* user = std::getenv("USER");
    return user ? kv::FromUtf8(user) : std::wstring();
}

LANGID LanguageFromEnvironment() {
    // The first variable that is set and not empty decides alone: LC_ALL=C with LANG=ja_JP.UTF-8
    // gives 0x0409.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        // After "ja" the string must end or go on with a territory or encoding, so ja_JP.UTF-8
        // gives 0x0411 while a longer code such as jav gives 0x0409.
        return std::strncmp(value, "ja", 2) == 0 && (value[2] == '\0' || value[2] == '_' || value[2] == '.')
                   ? 0x0411
                   : 0x0409;
    }
    return 0x0409;
}

/// MemTotal and MemAvailable of /proc/meminfo in bytes.
bool ReadMemInfo(uint64_t& total, uint64_t& available) {
    std::ifstream file("/proc/meminfo");
    std::string line;
    bool haveTotal = false, haveAvailable = false;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string key;
        uint64_t kilobytes = 0;
        if (!(fields >> key >> kilobytes))
            continue;
        if (key == "MemTotal:")
            total = kilobytes * 1024, haveTotal = true;
        else if (key == "MemAvailable:")
            available = kilobytes * 1024, haveAvailable = true;
    }
    return haveTotal && haveAvailable;
}

} // namespace

void GetLocalTime(LPSYSTEMTIME time) {
    if (!time)
        return;
    {
        std::lock_guard guard(Lock());
        if (State().time) {
            *time = *State().time;
            return;
        }
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm counts years from 1900 and months from 0, SYSTEMTIME holds the full year and months from
    // 1: 124 and 0 become 2024 and 1.
    std::tm local{};
    localtime_r(&seconds, &local);
    *time = SYSTEMTIME{WORD(local.tm_year + 1900), WORD(local.tm_mon + 1), WORD(local.tm_wday),
                       WORD(local.tm_mday),        WORD(local.tm_hour),    WORD(local.tm_min),
                       WORD(local.tm_sec),         WORD(milliseconds)};
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
    if (!time)
        return;
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 ns, so a second is 10,000,000 ticks; the constant added below moves the
    // origin from 1970 to 1601.
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
    *time = kv::MakeFileTime(uint64_t(ticks.count()) + kv::kFileTimeUnixEpoch);
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::wstring name;
    {
        std::lock_guard guard(Lock());
        name = State().userName ? *State().userName : RealUserName();
    }
    // The count includes the terminator: the name "anna" needs 5, so a buffer of 4 fails and
    // `*size` becomes 5. A null buffer takes the same path, which lets a caller ask for the size
    // first.
    DWORD needed = DWORD(name.size() + 1);
    if (!buffer || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed * sizeof(wchar_t));
    *size = needed;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

LANGID GetUserDefaultLangID() {
    std::lock_guard guard(Lock());
    return State().language ? *State().language : LanguageFromEnvironment();
}

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    if (type != LOCALE_SLIST || size < 0 || (size > 0 && !data)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::wstring separator;
    {
        std::lock_guard guard(Lock());
        separator = State().listSeparator ? *State().listSeparator : L",";
    }
    int needed = int(separator.size() + 1);
    // With the default separator this size query answers 2, the comma and the terminator.
    if (size == 0) {
        SetLastError(ERROR_SUCCESS);
        return needed;
    }
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(data, separator.c_str(), size_t(needed) * sizeof(wchar_t));
    SetLastError(ERROR_SUCCESS);
    return needed;
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID value, UINT) {
    if ((action != SPI_GETWHEELSCROLLLINES && action != SPI_GETWHEELSCROLLCHARS) || !value)
        return FALSE;
    *static_cast<UINT*>(value) = 3;
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return 1920;
    case SM_CYSCREEN:
        return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 15;
    default:
        return 0;
    }
}

// Values are laid out as 0x00BBGGRR, so 0xD77800 is blue 0xD7, green 0x78 and red 0.
DWORD GetSysColor(int index) {
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
        return 0xFFFFFF;
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return 0x000000;
    case COLOR_HIGHLIGHT:
        return 0xD77800;
    case COLOR_GRAYTEXT:
        return 0x6D6D6D;
    case COLOR_BTNFACE:
    case COLOR_MENU:
        return 0xF0F0F0;
    default:
        return 0;
    }
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
    if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    uint64_t total = 0, available = 0;
    {
        std::lock_guard guard(Lock());
        if (State().memory) {
            total = State().memory->first;
            available = State().memory->second;
        } else if (!ReadMemInfo(total, available)) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
    }
    // The caller's length is kept across the clearing so that the struct can be passed in again;
    // ullAvailExtendedVirtual is not set below and stays 0.
    DWORD length = status->dwLength;
    *status = MEMORYSTATUSEX{};
    status->dwLength = length;
    status->ullTotalPhys = total;
    status->ullAvailPhys = available;
    // The available share is rounded down, so the load rounds up: 1000 total and 333 available
    // give 100 - 33 = 67. A total of 0 gives 0 instead of a division by zero.
    status->dwMemoryLoad = total ? DWORD(100 - (available * 100) / total) : 0;
    status->ullTotalPageFile = total;
    status->ullAvailPageFile = available;
    status->ullTotalVirtual = 1ull << 47;
    status->ullAvailVirtual = 1ull << 47;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace kv::sys {

int64_t clock() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 ProcessStart())
        .count();
}

void SetFixedTime(const SYSTEMTIME& time) {
    std::lock_guard guard(Lock());
    State().time = time;
}

void SetUserName(const std::wstring& name) {
    std::lock_guard guard(Lock());
    State().userName = name;
}

void SetUserLangID(LANGID language) {
    std::lock_guard guard(Lock());
    State().language = language;
}

void SetListSeparator(const std::wstring& separator) {
    std::lock_guard guard(Lock());
    State().listSeparator = separator;
}

void SetMemoryStatus(uint64_t totalPhysical, uint64_t availablePhysical) {
    std::lock_guard guard(Lock());
    State().memory = std::make_pair(totalPhysical, availablePhysical);
}

void ResetForTests() {
    std::lock_guard guard(Lock());
    // A fresh record drops all overrides at once; the start time behind clock() is kept elsewhere
    // and stays.
    State() = Injected{};
}

} // namespace kv::sys
