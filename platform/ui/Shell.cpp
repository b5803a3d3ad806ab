// Processes, shell opens and help as UI driver requests. Real programs are started with
// posix_spawn from an argv vector (never through a shell) and only from the installation
// folder; every wait has a time limit, and children whose handles were closed are reaped later.
#include "platform/ui/Shell.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Process starts, document opens and help calls each become a request that goes to the UI driver,
// and the driver's answer decides whether the call succeeds. A started program gets a record in
// one mutex-guarded table under a pair of made-up handles, which the wait, exit-code and close
// calls look up again. With spawning off, the record is one of a run that has already ended with
// code 0. A child whose record goes away while it still runs moves to an orphan list, which later
// start and close calls clear.
extern char** environ;

namespace kv {
namespace {

// The base is even and handles are given out in steps of two, so bit 0 tells a thread handle from
// its process handle. The fixed range lets a lookup turn down other kinds of handle without
// searching the table.
constexpr uintptr_t kProcessHandleBase = 0x50000000;
constexpr uintptr_t kProcessHandleEnd = 0x58000000;
constexpr DWORD kFirstRecordedPid = 40000;

struct Process {
    pid_t pid = 0; ///< 0 for a recorded run
    bool running = false;
    DWORD exitCode = 0;
    // The two handles of a pair are closed separately; the record stays until both flags are
    // false.
    bool processOpen = true;
    bool threadOpen = true;
    std::wstring program;
};

struct Processes {
    // Guards every field below. It is not recursive, so code holding it must not call back into a
    // function here that locks it.
    std::mutex mutex;
    std::map<uintptr_t, Process> table; ///< by process handle; the thread handle is +1
    // Only ever grows, so a stale handle cannot come to mean a newer process.
    uintptr_t next = kProcessHandleBase;
    DWORD nextRecordedPid = kFirstRecordedPid;
    std::vector<pid_t> orphans; ///< closed while still running, reaped on later calls
    std::vector<HandleCloser> closers;
    DWORD waitLimit = 60000;

    static Processes& Get() {
        static Processes processes;
        return processes;
    }

    /// The record of a process or thread handle, or nullptr.
    Process* Find(HANDLE handle, bool* isThread = nullptr) {
        const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
        if (value < kProcessHandleBase || value >= kProcessHandleEnd)
            return nullptr;
        // Clearing bit 0 maps both halves of a pair to one record: 0x50000003 is looked up as
        // 0x50000002.
        auto it = table.find(value & ~uintptr_t(1));
        if (it == table.end())
            return nullptr;
        const bool thread = value & 1;
        // A half that was already closed counts as unknown, even while the other half keeps the
        // record alive.
        if (thread ? !it->second.threadOpen : !it->second.processOpen)
            return nullptr;
        if (isThread)
            *isThread = thread;
        return &it->second;
    }

    // The caller holds the mutex. waitpid gives 0 for a child that still runs, which stays listed;
    // a pid means it was collected now, and -1 that there is nothing left to collect, so both are
    // dropped.
    void ReapOrphans() {
        orphans.erase(std::remove_if(orphans.begin(), orphans.end(),
                                     [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                      orphans.end());
    }
};

/// Collects the exit status of a running child without waiting; true once it has ended.
bool Poll(Process& p) {
    // Recorded runs and children already collected stop here, so waitpid is not asked twice for
    // the same pid. The system hands out an exit status once, which is why it is kept in the
    // record.
    if (!p.running)
        return true;
    int status = 0;
    const pid_t done = waitpid(p.pid, &status, WNOHANG);
    if (done == 0)
        return false;
    p.running = false;
    // A normal exit keeps its code, a child killed by a signal gets 128 plus the signal number
    // (signal 9 gives 137), and a failed waitpid counts as exit code 1.
    p.exitCode = done < 0            ? 1
                 : WIFEXITED(status) ? DWORD(WEXITSTATUS(status))
                                     : DWORD(128 + WTERMSIG(status));
    return true;
}

// Folds only A to Z, so the result does not depend on the locale.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return text;
}

// Compares as text: nothing is looked up on disk and symbolic links are not followed.
// lexically_normal keeps a trailing slash, so "/opt/app/" is cut to "/opt/app", while "/" alone
// stays.
std::string Normal(const std::filesystem::path& p) {
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

/// The installation-folder program a Windows program name stands for; "" with the last error
/// set when the name points anywhere else.
std::wstring ResolveProgram(std::wstring name) {
    // Must come before the path is built, because a backslash is an ordinary character in a POSIX
    // file name and the folder part would not be split off.
    std::replace(name.begin(), name.end(), L'\\', L'/');
    const std::filesystem::path given(ToUtf8(name));
    std::wstring base = FromUtf8(given.filename().string());
    // The extension is dropped in any letter case, so "Tool.EXE" gives "Tool"; a name that is just
    // ".exe" is left as it is.
    if (base.size() > 4 && Lower(base.substr(base.size() - 4)) == L".exe")
        base.resize(base.size() - 4);
    const std::wstring folder = InstallationFolder();
    // A name ending in a slash has an empty last part, and "." or ".." would name a folder instead
    // of a program.
    if (base.empty() || base == L"." || base == L"..") {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return L"";
    }
    // A bare name is accepted as it is; a name with a folder must name the installation folder
    // itself, after both sides are normalized. Subfolders are refused too.
    if (given.has_parent_path() && Normal(given.parent_path()) != Normal(ToUtf8(folder))) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return L"";
    }
    return folder + L"/" + base;
}

std::vector<std::string> Narrow(const std::vector<std::wstring>& argv) {
    std::vector<std::string> out;
    for (const std::wstring& arg : argv)
        out.push_back(ToUtf8(arg));
    return out;
}

/// Starts `program` with `argv` (argv[0] included) without a shell; 0 on failure.
pid_t Spawn(const std::string& program, const std::vector<std::string>& argv, const std::string& directory) {
    // The pointers borrow the strings in argv, which must stay unchanged until posix_spawn
    // returns. The list has to end with a null pointer.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change happens in the child alone; this process keeps its working folder. An
    // empty directory lets the child inherit it.
    if (!directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number instead of setting errno, and pid holds nothing usable
    // after a failure.
    return failed ? 0 : pid;
}

/// The desktop opener found on an absolute PATH entry (never the current directory).
std::string FindOpener() {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        // For the last entry find gives npos, which min turns into the end of the list; start then
        // moves past the size and ends the loop.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string folder = list.substr(start, end - start);
        // An empty PATH entry stands for the current directory, so it is skipped along with
        // relative ones.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/xdg-open";
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

} // namespace

// Closers are tried in the order they were added, and there is no way to remove one, so the
// function must stay callable for as long as CloseHandle may be used.
void AddHandleCloser(HandleCloser closer) {
    Processes& p = Processes::Get();
    std::lock_guard lock(p.mutex);
    p.closers.push_back(closer);
}

} // namespace kv

namespace kv::ui {

// A blank line gives an empty list; any other line gives at least the program name, which can
// itself be empty, as for a line that is just two quotes.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> argv;
    size_t i = 0;
    const size_t n = line.size();
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (i < n && blank(line[i]))
        ++i;
    if (i == n)
        return argv;
    // The program name: quotes only group, backslashes stay as they are.
    std::wstring program;
    if (line[i] == L'"') {
        const size_t close = line.find(L'"', i + 1);
        // Without a closing quote the rest of the line is the program name. After a closing quote
        // the next argument may start at once, with no blank between.
        program = line.substr(i + 1, close == std::wstring::npos ? std::wstring::npos : close - i - 1);
        i = close == std::wstring::npos ? n : close + 1;
    } else {
        while (i < n && !blank(line[i]))
            program += line[i++];
    }
    argv.push_back(program);
    while (true) {
        while (i < n && blank(line[i]))
            ++i;
        if (i >= n)
            break;
        std::wstring arg;
        bool quoted = false;
        while (i < n && (quoted || !blank(line[i]))) {
            if (line[i] == L'\\') {
                size_t slashes = 0;
                // Backslashes are counted first because their meaning depends on what follows the
                // run. Three and a quote give one backslash and a literal quote; two and a quote
                // give one backslash and leave the quote for the next round, where it opens or
                // closes a group. Before anything else all of them are kept.
                while (i < n && line[i] == L'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && line[i] == L'"') {
                    arg.append(slashes / 2, L'\\');
                    if (slashes % 2) {
                        arg += L'"';
                        ++i;
                    }
                } else {
                    arg.append(slashes, L'\\');
                }
            } else if (line[i] == L'"') {
                // A doubled quote inside quotes adds one quote and the group stays open, so "a""b"
                // becomes a"b.
                if (quoted && i + 1 < n && line[i + 1] == L'"') {
                    arg += L'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg += line[i++];
            }
        }
        // Pushed even when empty, so that a pair of quotes with nothing between them passes an
        // empty argument.
        argv.push_back(arg);
    }
    return argv;
}

// A wait reads the limit once when it starts, so a change affects later waits only.
void SetProcessWaitLimit(DWORD milliseconds) {
    Processes& p = Processes::Get();
    std::lock_guard lock(p.mutex);
    p.waitLimit = milliseconds;
}

} // namespace kv::ui

using kv::Processes;

// Resolves the program, asks the driver, starts the child if spawning is on, and then files the
// record. The info structure is written only on success.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPCWSTR currentDirectory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION info) {
    if (!applicationName && !commandLine) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The application name is put in quotes so that a path with blanks stays one argument.
    std::vector<std::wstring> argv =
        kv::ui::SplitCommandLine(commandLine ? commandLine : L"\"" + std::wstring(applicationName) + L"\"");
    if (argv.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The application name, when given, decides which program runs; the command line then supplies
    // just the arguments, and its first word is replaced by the resolved path.
    const std::wstring program = kv::ResolveProgram(applicationName ? applicationName : argv[0]);
    if (program.empty())
        return FALSE;
    argv[0] = program;

    kv::ui::Request request;
    request.kind = kv::ui::Kind::Process;
    request.text = program;
    request.argv = argv;
    // Asked before the disk is checked, so a recorded run succeeds even if the program does not
    // exist, and a scripted refusal starts nothing.
    if (kv::ui::Ask(request).code != IDOK) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    kv::Process record;
    record.program = program;
    if (kv::ui::SpawnProcesses()) {
        const std::string path = kv::ToUtf8(program);
        if (access(path.c_str(), X_OK) != 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        record.pid = kv::Spawn(path, kv::Narrow(argv), currentDirectory ? kv::ToUtf8(currentDirectory) : "");
        if (!record.pid) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        record.running = true;
    }

    Processes& p = Processes::Get();
    std::lock_guard lock(p.mutex);
    // The child was started without holding the mutex; only the bookkeeping from here on needs it.
    p.ReapOrphans();
    if (p.next + 2 >= kv::kProcessHandleEnd) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const uintptr_t handle = p.next;
    p.next += 2;
    const DWORD pid = record.pid ? DWORD(record.pid) : p.nextRecordedPid++;
    p.table[handle] = record;
    if (info) {
        info->hProcess = reinterpret_cast<HANDLE>(handle);
        info->hThread = reinterpret_cast<HANDLE>(handle + 1);
        info->dwProcessId = pid;
        info->dwThreadId = pid;
    } else {
        p.table[handle].processOpen = p.table[handle].threadOpen = false;
        // Without handles nobody can close the process later, so the child goes straight to the
        // orphans. Recorded runs must stay out: their pid is 0, and waitpid(0) would collect any
        // child of the process group.
        if (record.running)
            p.orphans.push_back(record.pid);
        p.table.erase(handle);
    }
    return TRUE;
}

// Accepts either handle of a pair. The child is polled every 5 ms, so its end can be noticed
// slightly late.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    Processes& p = Processes::Get();
    std::unique_lock lock(p.mutex);
    kv::Process* process = p.Find(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    const bool infinite = milliseconds == INFINITE;
    const DWORD limit = infinite ? p.waitLimit : milliseconds;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    const uintptr_t key = reinterpret_cast<uintptr_t>(handle) & ~uintptr_t(1);
    while (true) {
        // Looked up afresh on each round, because another thread may have closed the handles and
        // erased the record while the mutex was free.
        auto it = p.table.find(key);
        if (it == p.table.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // Polled before the deadline is checked, so a wait of 0 ms still reports a child that has
        // ended.
        if (kv::Poll(it->second))
            return WAIT_OBJECT_0;
        // Only a capped endless wait is reported as an error; running out of a limit the caller
        // chose is an ordinary result.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (infinite)
                kv::ui::ReportError(L"process " + it->second.program + L" still running after " +
                                    std::to_wstring(limit) + L" ms of an endless wait");
            return WAIT_TIMEOUT;
        }
        // Released while sleeping so that other threads can start, query or close processes
        // meanwhile.
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lock.lock();
    }
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
    Processes& p = Processes::Get();
    std::lock_guard lock(p.mutex);
    bool thread = false;
    kv::Process* process = p.Find(handle, &thread);
    // A thread handle is refused here although WaitForSingleObject takes one.
    if (!process || thread || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = kv::Poll(*process) ? process->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    Processes& p = Processes::Get();
    std::unique_lock lock(p.mutex);
    p.ReapOrphans();
    bool thread = false;
    if (kv::Process* process = p.Find(handle, &thread)) {
        (thread ? process->threadOpen : process->processOpen) = false;
        if (!process->processOpen && !process->threadOpen) {
            // The last handle is gone but the child may still run. Its pid is kept for reaping,
            // otherwise it would stay a zombie after it ends.
            if (!kv::Poll(*process))
                p.orphans.push_back(process->pid);
            p.table.erase(reinterpret_cast<uintptr_t>(handle) & ~uintptr_t(1));
        }
        return TRUE;
    }
    // The closers run on a copy with the mutex released, so that one of them may call back into
    // these functions without a deadlock.
    const std::vector<kv::HandleCloser> closers = p.closers;
    lock.unlock();
    for (kv::HandleCloser closer : closers)
        if (closer(handle))
            return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR directory, INT) {
    const std::wstring action = verb && *verb ? verb : L"open";
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Shell;
    request.owner = owner;
    request.caption = action;
    request.text = file ? file : L"";
    // Only "open" with a file name can succeed. Other calls are still sent to the driver with a
    // failing default, so they show up in the log, but the answer cannot turn them into a success.
    const bool known = kv::Lower(action) == L"open" && !request.text.empty();
    if (!known)
        request.defaultCode = IDABORT;
    const bool ok = kv::ui::Ask(request).code == IDOK;
    if (!known)
        return reinterpret_cast<HINSTANCE>(uintptr_t(request.text.empty() ? SE_ERR_FNF : SE_ERR_NOASSOC));
    if (!ok)
        return reinterpret_cast<HINSTANCE>(uintptr_t(SE_ERR_FNF));
    if (kv::ui::OpenShell()) {
        std::filesystem::path target(kv::ToUtf8(request.text));
        const bool address = request.text.find(L"://") != std::wstring::npos;
        // Text containing "://" is passed on as an address; a relative path is joined to the given
        // directory, or to the current one when there is none.
        if (!address && target.is_relative())
            target = std::filesystem::path(directory ? kv::ToUtf8(directory) : ".") / target;
        if (target.string().front() == '-') // never read as an option of the opener
            target = std::filesystem::path(".") / target;
        const std::string opener = kv::FindOpener();
        const pid_t pid = opener.empty() ? 0 : kv::Spawn(opener, {opener, target.string()}, "");
        if (!pid)
            return reinterpret_cast<HINSTANCE>(uintptr_t(SE_ERR_NOASSOC));
        Processes& p = Processes::Get();
        std::lock_guard lock(p.mutex);
        // Nobody gets a handle to the opener, so it is listed for reaping at once.
        p.orphans.push_back(pid);
    }
    // By the Windows convention a result above 32 means success.
    return reinterpret_cast<HINSTANCE>(uintptr_t(42));
}

HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data) {
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Help;
    request.owner = caller;
    request.text = file ? file : L"";
    request.type = command;
    request.data = data;
    // "file.chm::/topic.htm>window" names a page inside the file and a window: only the file counts.
    std::wstring path = request.text.substr(0, request.text.find(L"::"));
    // The request keeps the whole text for matching and logging; just the local path is cut, so
    // "file.chm>main" is checked as "file.chm".
    path = path.substr(0, path.find(L'>'));
    std::error_code ec;
    // A missing file only changes the default, so a script entry that answers IDOK still wins. The
    // error code overload keeps a bad path from throwing.
    if (path.empty() || !std::filesystem::is_regular_file(kv::ToUtf8(path), ec))
        request.defaultCode = IDABORT;
    if (kv::ui::Ask(request).code != IDOK)
        return nullptr;
    return reinterpret_cast<HWND>(uintptr_t(0x48480001));
}

namespace {
// "hhctrl.ocx" is the help module programs load at run time; its ordinal 15 is HtmlHelpW.
[[maybe_unused]] const bool kHelpModule =
    kv::RegisterBuiltinModule(L"hhctrl.ocx", {{"HtmlHelpW", 15, reinterpret_cast<FARPROC>(&HtmlHelpW)}});
} // namespace
