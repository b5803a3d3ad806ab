// Starting programs, opening documents with the desktop and showing help, all as UI driver
// requests: recorded only unless the driver is told to spawn (kv::ui::SetSpawnProcesses) or
// to open (kv::ui::SetOpenShell). Programs run without a shell, from the installation folder
// only.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win32/SecurityAttributes.h"

#include <string>
#include <vector>

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u
#define STARTF_USESHOWWINDOW 0x00000001u
#define CREATE_NO_WINDOW 0x08000000u

#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

#define HH_DISPLAY_TOPIC 0x0000u
#define HH_HELP_CONTEXT 0x000Fu
#define HH_CLOSE_ALL 0x0012u

/// Start-up settings of a new process; only the size and the show state are looked at.
struct STARTUPINFOW {
    DWORD cb = 0;
    LPWSTR lpReserved = nullptr;
    LPWSTR lpDesktop = nullptr;
    LPWSTR lpTitle = nullptr;
    DWORD dwX = 0, dwY = 0, dwXSize = 0, dwYSize = 0, dwXCountChars = 0, dwYCountChars = 0,
          dwFillAttribute = 0;
    DWORD dwFlags = 0;
    WORD wShowWindow = 0;
    WORD cbReserved2 = 0;
    LPBYTE lpReserved2 = nullptr;
    HANDLE hStdInput = nullptr, hStdOutput = nullptr, hStdError = nullptr;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;
typedef STARTUPINFOW STARTUPINFO;

/// What CreateProcessW gives back: handles to close with CloseHandle, and the ids.
struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr;
    DWORD dwProcessId = 0;
    DWORD dwThreadId = 0;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

/// Splits `commandLine` with the Windows quoting rules into argv, maps a ".exe" program name
/// to the installation folder's program, and asks the UI driver. Recorded runs succeed at once
/// without starting anything. A program outside the installation folder, or one that does
/// not exist when really spawning, gives FALSE with ERROR_FILE_NOT_FOUND or
/// ERROR_PATH_NOT_FOUND. The security attributes and the environment are ignored.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

/// Waits for a process handle. Recorded processes have ended already; a real one is waited
/// for at most `milliseconds`, and INFINITE is capped by kv::ui::SetProcessWaitLimit so that a
/// headless run never hangs. Other handles give WAIT_FAILED.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
/// The exit code of a process handle (STILL_ACTIVE while it runs).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
/// Closes a process or thread handle from CreateProcessW, or a handle of another kind through
/// the closers registered with kv::AddHandleCloser.
BOOL CloseHandle(HANDLE handle);

/// Opens a document or address with the desktop ("open" or NULL verb only). Recorded and
/// successful by default (a value above 32); runs the desktop opener without waiting only when
/// kv::ui::SetOpenShell(true). Other verbs give SE_ERR_NOASSOC; a scripted failure SE_ERR_FNF.
HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT showCommand);

/// Shows help (also the built-in module "hhctrl.ocx", ordinal 15): recorded; gives a non-null token when the
/// help file exists (or the script answers IDOK), NULL otherwise (or when the script answers IDABORT).
HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);

namespace kv {

/// Closes a handle of another owner's kind; returns false when the handle is not its kind.
using HandleCloser = bool (*)(HANDLE handle);
/// Lets CloseHandle close handles of another kind (files, events, ...).
void AddHandleCloser(HandleCloser closer);

} // namespace kv

namespace kv::ui {

/// Splits a command line as the Windows run-time does: the program name up to the first blank
/// (or between quotes, taken literally); then blank-separated arguments where quotes group,
/// 2n backslashes before a quote give n backslashes, 2n+1 give n and a literal quote, and ""
/// inside quotes gives a quote.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);

/// The longest real wait for INFINITE (default 60000 ms).
void SetProcessWaitLimit(DWORD milliseconds);

} // namespace kv::ui
