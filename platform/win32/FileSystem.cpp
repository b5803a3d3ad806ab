/*
 * Implements Win32 file calls, the path functions of the C runtime and the kv::fs helpers on POSIX
 * calls, with results reported through the last error. Two process-wide stores back them, each
 * under its own mutex: the path tables, keyed by absolute path, and the open finds. HoldPath makes
 * copying onto, deleting or moving a path fail until ReleasePath. The MakeUnique functions record
 * what they create, and DeleteCreatedPath refuses anything else. Copies and replacements are
 * written to a temporary beside the target and renamed into place.
 */
#include "platform/win32/FileSystem.h"

#include "platform/base/FsPath.h"
#include "platform/base/LastError.h"
#include "platform/base/NoCase.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

bool IsSeparator(wchar_t c) {
    return c == L'/' || c == L'\\';
}

// A null path becomes an empty string, so callers turn away both with one test.
std::string Native(LPCWSTR path) {
    return path ? kv::ToUtf8(path) : std::string();
}

/// Records the outcome of a call in the last error and returns `result`.
template <typename T> T Fail(DWORD code, T result) {
    SetLastError(code);
    return result;
}

// Reads errno on entry, so nothing that could change errno may come between the failed call and
// this one.
template <typename T> T FailErrno(T result) {
    kv::SetLastErrorFromErrno(errno);
    return result;
}

BOOL Succeed() {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

/// The absolute, lexically normal form of a path, used as the key of the path tables.
std::string TableKey(const std::wstring& path) {
    // Spellings such as a.txt and ./a.txt end up as one key, so a path held under one of them is
    // found under the other.
    return path.empty() ? std::string() : kv::ToUtf8(kv::fs::AbsolutePath(path));
}

struct PathTables {
    // Counts the holds on a path, so two holds need two releases. An entry is present only while
    // its count is above zero.
    std::map<std::string, int> held;
    std::set<std::string> created;
};

std::mutex& TablesLock() {
    // Built on first use, so it is ready even when another file's static initialisation calls in.
    static std::mutex mutex;
    return mutex;
}

PathTables& Tables() {
    static PathTables tables;
    return tables;
}

bool IsHeld(const std::string& key) {
    // The mutex is not recursive: a caller that already holds TablesLock must not come here.
    std::lock_guard guard(TablesLock());
    return Tables().held.count(key) != 0;
}

bool IsReadOnly(const struct stat& info) {
    return !(info.st_mode & S_IWUSR);
}

FILETIME ToFileTime(const timespec& time) {
    // A FILETIME counts steps of 100 ns, so 2 s and 500 ns give 20000000 + 5 steps, to which the
    // constant adds the distance from the FILETIME start to 1970. A time before that start would
    // be negative and becomes 0.
    int64_t ticks = int64_t(time.tv_sec) * 10000000 + time.tv_nsec / 100 + int64_t(kv::kFileTimeUnixEpoch);
    return kv::MakeFileTime(ticks < 0 ? 0 : uint64_t(ticks));
}

DWORD AttributesOf(const std::string& name, const struct stat& info) {
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (IsReadOnly(info))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // A leading dot marks a hidden file, but the entries "." and ".." are folders to be shown.
    // FILE_ATTRIBUTE_NORMAL is given only when no other attribute applies.
    if (name.size() > 1 && name[0] == '.' && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

std::string BaseName(const std::string& path) {
    // "/a/b/" gives "b". The root "/" gives an empty name, which AttributesOf then does not take
    // for a hidden one.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// ---- finds ----

struct FindState {
    // The whole listing is taken when the find starts, so later changes in the folder do not
    // disturb a running find.
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

std::mutex& FindLock() {
    static std::mutex mutex;
    return mutex;
}

std::map<uintptr_t, FindState>& Finds() {
    static std::map<uintptr_t, FindState> finds;
    return finds;
}

// Find handles live in their own range so that they are not taken for other kinds of handles.
constexpr uintptr_t kFirstFindHandle = 0x46000000;

/// Dots first, then by name without case, then by exact spelling.
bool NameOrder(const std::wstring& a, const std::wstring& b) {
    auto rank = [](const std::wstring& name) { return name == L"." ? 0 : name == L".." ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    int order = kv::CompareNoCase(a, b);
    // Names that differ only in case can exist side by side here, so the spelling decides between
    // them and the order stays the same from run to run.
    return order != 0 ? order < 0 : a < b;
}

bool WildcardMatch(const wchar_t* name, const wchar_t* pattern) {
    // On a mismatch the search goes back to the last star and lets it take one more character. For
    // a*b against abcb, the first b fits but the pattern is then used up at c, so the star takes
    // b, then c, and the final b fits. Letters compare without case for A to Z only.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c + 32) : c; };
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || (*pattern && lower(*pattern) == lower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing at all, so "ab**" accepts "ab".
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

bool CopyContents(int from, int to) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // A write may take fewer bytes than asked, so the rest is sent again from where it
        // stopped. On failure errno still belongs to the failed call.
        for (ssize_t done = 0; done < n;) {
            ssize_t written = ::write(to, buffer + done, size_t(n - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            done += written;
        }
    }
}

/// Puts `from` in place of `to`; with `replace` false an existing `to` is kept and EEXIST set.
bool PlaceFile(const std::string& from, const std::string& to, bool replace) {
    if (replace)
        return std::rename(from.c_str(), to.c_str()) == 0;
    // The kernel tests for the target and renames in one step, so a file that appears in between
    // is not overwritten.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors go back unchanged. MoveFileW relies on this, as it tells EEXIST and EXDEV
    // apart.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails when the target exists.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

// ---- temp folder ----

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) {
    std::wstring folder = kv::fs::TempFolder();
    if (folder.empty())
        return 0;
    // The two results count differently: the needed size includes the terminator, the copied
    // length does not. A folder of 10 characters returns 11 for a buffer of 10 and returns 10 for
    // a buffer of 11.
    if (!buffer || folder.size() + 1 > bufferLength)
        return Fail(ERROR_SUCCESS, DWORD(folder.size() + 1));
    std::memcpy(buffer, folder.c_str(), (folder.size() + 1) * sizeof(wchar_t));
    return Fail(ERROR_SUCCESS, DWORD(folder.size()));
}

// ---- file operations ----

BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists) {
    if (!existingFile || !newFile || !*existingFile || !*newFile)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    std::string from = Native(existingFile), to = Native(newFile);
    // Only the target is tested, so a held file can still be copied from.
    if (IsHeld(TableKey(newFile)))
        return Fail(ERROR_SHARING_VIOLATION, FALSE);
    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return FailErrno(FALSE);
    struct stat sourceInfo {};
    fstat(source, &sourceInfo);
    // For the exits between opening the source and making the temporary; it closes the source
    // before the error is set.
    auto fail = [&](DWORD code) {
        ::close(source);
        return Fail(code, FALSE);
    };
    if (S_ISDIR(sourceInfo.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    struct stat targetInfo {};
    if (stat(to.c_str(), &targetInfo) == 0) {
        // Copying a file onto itself would truncate it: Windows refuses it as a sharing violation.
        if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
            return fail(ERROR_SHARING_VIOLATION);
        if (failIfExists)
            return fail(ERROR_FILE_EXISTS);
        // A rename needs rights on the folder and not on the file, so without this test a
        // read-only target would be replaced.
        if (S_ISDIR(targetInfo.st_mode) || IsReadOnly(targetInfo))
            return fail(ERROR_ACCESS_DENIED);
    }
    // The copy is written beside the target and renamed over it, so a failed copy never leaves
    // a damaged target behind.
    std::string folder = to.rfind('/') == std::string::npos ? "." : to.substr(0, to.rfind('/'));
    std::string temporary =
        (folder.empty() ? std::string("/") : folder + "/") + "." + BaseName(to) + ".copy-XXXXXX";
    int target = mkostemp(temporary.data(), O_CLOEXEC);
    if (target < 0) {
        // Saved first, because close may change errno.
        int error = errno;
        ::close(source);
        kv::SetLastErrorFromErrno(error);
        return FALSE;
    }
    // mkostemp makes the file for its owner alone, so the source's mode bits are copied. The times
    // are set after the contents, since writing would change the modification time again.
    bool ok = CopyContents(source, target) && fchmod(target, sourceInfo.st_mode & 07777) == 0;
    timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
    ok = ok && futimens(target, times) == 0;
    int error = errno;
    ok = ::close(target) == 0 && ok;
    ::close(source);
    // With failIfExists the target is placed without replacing, which also catches a file that
    // appeared after the test above.
    if (ok && !PlaceFile(temporary, to, !failIfExists)) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return Fail(error == EEXIST ? DWORD(ERROR_FILE_EXISTS) : kv::LastErrorFromErrno(error), FALSE);
    }
    return Succeed();
}

BOOL DeleteFileW(LPCWSTR fileName) {
    std::string path = Native(fileName);
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    struct stat info {};
    // lstat looks at a link itself, so a link is deleted and its target is left alone.
    if (lstat(path.c_str(), &info) != 0)
        return FailErrno(FALSE);
    // unlink asks for rights on the folder only, so the refusal of read-only files has to be made
    // here. It covers regular files, and folders are refused altogether.
    if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info)))
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (IsHeld(TableKey(fileName)))
        return Fail(ERROR_SHARING_VIOLATION, FALSE);
    if (::unlink(path.c_str()) != 0)
        return FailErrno(FALSE);
    return Succeed();
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security) {
    std::string path = Native(pathName);
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (::mkdir(path.c_str(), 0777) == 0)
        return Succeed();
    if (errno == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS, FALSE);
    // Makes one level only: ENOENT means that a parent is missing, which callers know as
    // ERROR_PATH_NOT_FOUND.
    return errno == ENOENT ? Fail(ERROR_PATH_NOT_FOUND, FALSE) : FailErrno(FALSE);
}

int _waccess(const wchar_t* path, int mode) {
    const std::string native = path ? Native(path) : std::string();
    struct stat info {};
    if (native.empty() || ::stat(native.c_str(), &info) != 0) {
        kv::SetLastErrorFromErrno(native.empty() ? ENOENT : errno);
        return -1;
    }
    // Mode 4 asks for reading and 2 for writing, and the owner's permission bits decide. Mode 6 on
    // a file with 0444 passes the first test and fails the second; mode 0 asks only whether the
    // file exists.
    if (((mode & 4) && !(info.st_mode & S_IRUSR)) || ((mode & 2) && !(info.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    return 0;
}

BOOL RemoveDirectoryW(LPCWSTR pathName) {
    std::string path = Native(pathName);
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    // POSIX allows either code for a folder that is not empty.
    if (::rmdir(path.c_str()) != 0)
        return errno == ENOTEMPTY || errno == EEXIST ? Fail(ERROR_DIR_NOT_EMPTY, FALSE) : FailErrno(FALSE);
    return Succeed();
}

BOOL MoveFileW(LPCWSTR existingFile, LPCWSTR newFile) {
    std::string from = Native(existingFile), to = Native(newFile);
    if (from.empty() || to.empty())
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (IsHeld(TableKey(existingFile)) || IsHeld(TableKey(newFile)))
        return Fail(ERROR_SHARING_VIOLATION, FALSE);
    struct stat info {};
    if (lstat(from.c_str(), &info) != 0)
        return FailErrno(FALSE);
    if (PlaceFile(from, to, false))
        return Succeed();
    if (errno == EEXIST)
        return Fail(ERROR_ALREADY_EXISTS, FALSE);
    // Only a regular file is copied across file systems; a folder or a link comes back with the
    // error of the rename.
    if (errno != EXDEV || !S_ISREG(info.st_mode))
        return FailErrno(FALSE);
    // Another file system: copy, then remove the original only once the copy is complete.
    if (!CopyFileW(existingFile, newFile, TRUE))
        return FALSE;
    if (::unlink(from.c_str()) != 0)
        return FailErrno(FALSE);
    return Succeed();
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    std::string path = Native(fileName);
    struct stat info {};
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
    // stat follows a link, so the attributes are those of its target, while the hidden flag comes
    // from the name that was given.
    if (stat(path.c_str(), &info) != 0)
        return FailErrno(INVALID_FILE_ATTRIBUTES);
    return Fail(ERROR_SUCCESS, AttributesOf(BaseName(path), info));
}

BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    std::string path = Native(fileName);
    struct stat info {};
    if (path.empty())
        return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (stat(path.c_str(), &info) != 0)
        return FailErrno(FALSE);
    mode_t mode = info.st_mode & 07777;
    // Only the read-only attribute has an effect. Setting it takes the write bit from everyone,
    // and clearing it gives the bit back to the owner alone, so 0664 becomes 0444 and then 0644.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? mode_t(mode & ~0222) : mode_t(mode | S_IWUSR);
    // An unchanged mode skips chmod, so asking for what already holds does not fail for want of
    // ownership.
    if (mode != (info.st_mode & 07777) && ::chmod(path.c_str(), mode) != 0)
        return FailErrno(FALSE);
    return Succeed();
}

// ---- finds ----

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (!pattern || !data)
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    std::wstring text(pattern);
    size_t cut = text.find_last_of(L"/\\");
    std::wstring folder = cut == std::wstring::npos ? L"." : cut == 0 ? L"/" : text.substr(0, cut);
    std::wstring namePattern = cut == std::wstring::npos ? text : text.substr(cut + 1);
    if (namePattern.empty())
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::string nativeFolder = kv::ToUtf8(folder);
    DIR* directory = opendir(nativeFolder.c_str());
    if (!directory)
        return Fail(errno == ENOENT || errno == ENOTDIR ? DWORD(ERROR_PATH_NOT_FOUND)
                                                        : kv::LastErrorFromErrno(errno),
                    INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    while (dirent* entry = readdir(directory)) {
        std::wstring name = kv::FromUtf8(entry->d_name);
        bool dots = name == L"." || name == L"..";
        // The root folder has no "." and ".." entries on Windows.
        if (dots && nativeFolder == "/")
            continue;
        // Longer names are left out, because the name and its terminator must fit into cFileName.
        if (name.size() < MAX_PATH && kv::fs::MatchesPattern(name, namePattern))
            names.push_back(std::move(name));
    }
    closedir(directory);
    if (names.empty())
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::sort(names.begin(), names.end(), NameOrder);
    FindState state;
    for (const std::wstring& name : names) {
        std::string path = nativeFolder + "/" + kv::ToUtf8(name);
        struct stat info {};
        // stat fails on a link whose target is gone; lstat then describes the link itself, so it
        // is still listed.
        if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0)
            continue; // removed while listing
        // Zeroed first, which also supplies the terminator that the copy of the name does not
        // write.
        WIN32_FIND_DATAW entry{};
        entry.dwFileAttributes = AttributesOf(kv::ToUtf8(name), info);
        entry.ftCreationTime = ToFileTime(info.st_ctim);
        entry.ftLastAccessTime = ToFileTime(info.st_atim);
        entry.ftLastWriteTime = ToFileTime(info.st_mtim);
        uint64_t size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
        // The size is split into two halves of 32 bits: 5000000000 gives high 1 and low 705032704.
        entry.nFileSizeHigh = DWORD(size >> 32);
        entry.nFileSizeLow = DWORD(size);
        std::copy(name.begin(), name.end(), entry.cFileName);
        state.entries.push_back(entry);
    }
    if (state.entries.empty())
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    *data = state.entries[0];
    // Entry 0 has just been handed out, so FindNextFileW goes on with entry 1.
    state.next = 1;
    std::lock_guard guard(FindLock());
    // The counter is changed under FindLock. It only counts up, so a closed handle is not soon
    // given to another find.
    static uintptr_t nextHandle = kFirstFindHandle;
    uintptr_t handle = nextHandle++;
    Finds()[handle] = std::move(state);
    return Fail(ERROR_SUCCESS, reinterpret_cast<HANDLE>(handle));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
    std::lock_guard guard(FindLock());
    auto it = Finds().find(reinterpret_cast<uintptr_t>(find));
    if (it == Finds().end() || !data)
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    FindState& state = it->second;
    if (state.next >= state.entries.size())
        return Fail(ERROR_NO_MORE_FILES, FALSE);
    *data = state.entries[state.next++];
    return Succeed();
}

BOOL FindClose(HANDLE find) {
    std::lock_guard guard(FindLock());
    if (Finds().erase(reinterpret_cast<uintptr_t>(find)) == 0)
        return Fail(ERROR_INVALID_HANDLE, FALSE);
    return Succeed();
}

// ---- path split and join ----

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
    kv::fs::PathParts parts = kv::fs::SplitPath(path ? path : L"");
    // The limits include the terminator, so a part is cut to limit - 1 characters. A null output
    // means that the caller does not want that part.
    auto put = [](wchar_t* out, const std::wstring& text, size_t limit) {
        if (!out)
            return;
        size_t count = std::min(text.size(), limit - 1);
        std::copy(text.begin(), text.begin() + count, out);
        out[count] = L'\0';
    };
    put(drive, parts.drive, _MAX_DRIVE);
    put(dir, parts.dir, _MAX_DIR);
    put(fname, parts.fname, _MAX_FNAME);
    put(ext, parts.ext, _MAX_EXT);
    SetLastError(ERROR_SUCCESS);
}

void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext) {
    if (!path)
        return;
    std::wstring joined =
        kv::fs::MakePath({drive ? drive : L"", dir ? dir : L"", fname ? fname : L"", ext ? ext : L""});
    // The buffer must have room for _MAX_PATH characters; a longer result is cut to fit with its
    // terminator.
    size_t count = std::min<size_t>(joined.size(), _MAX_PATH - 1);
    std::copy(joined.begin(), joined.begin() + count, path);
    path[count] = L'\0';
    SetLastError(ERROR_SUCCESS);
}

namespace kv::fs {

PathParts SplitPath(const std::wstring& path) {
    PathParts parts;
    std::wstring rest = path;
    if (rest.size() >= 2 && rest[1] == L':' &&
        ((rest[0] >= L'A' && rest[0] <= L'Z') || (rest[0] >= L'a' && rest[0] <= L'z'))) {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    size_t cut = rest.find_last_of(L"/\\");
    if (cut != std::wstring::npos) {
        parts.dir = rest.substr(0, cut + 1);
        rest.erase(0, cut + 1);
    }
    // Searched after the folder is taken off, so a dot in a folder name is no extension.
    // C:\a.b\c.tar.gz gives C:, \a.b\, c.tar and .gz, while .profile is all extension with an
    // empty name.
    size_t dot = rest.rfind(L'.');
    if (dot != std::wstring::npos) {
        parts.ext = rest.substr(dot);
        rest.erase(dot);
    }
    parts.fname = rest;
    return parts;
}

std::wstring MakePath(const PathParts& parts) {
    std::wstring path = parts.drive;
    // Colon, slash and dot are added only where they are missing, so C, dir, f and txt give
    // C:dir/f.txt, and the parts from SplitPath join to the same path again.
    if (parts.drive.size() == 1)
        path += L':';
    path += parts.dir;
    if (!parts.dir.empty() && !IsSeparator(parts.dir.back()))
        path += L'/';
    path += parts.fname;
    if (!parts.ext.empty() && parts.ext[0] != L'.')
        path += L'.';
    path += parts.ext;
    return path;
}

// ---- temp folder and unique names ----

std::wstring TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/kelvane-" + std::to_string(geteuid());
    // An existing folder is accepted here only because its type, owner and mode are checked below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        kv::SetLastErrorFromErrno(errno);
        return {};
    }
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        kv::SetLastErrorFromErrno(errno);
        return {};
    }
    // Another user could have made the folder first, or put a link there: neither is used.
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
        std::fprintf(stderr,
                     "kelvane: the temp folder %s is not a folder owned by this user; it is not used\n",
                     folder.c_str());
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    // An existing folder of this user may be open to others, so its rights are narrowed to the
    // owner.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        kv::SetLastErrorFromErrno(errno);
        return {};
    }
    SetLastError(ERROR_SUCCESS);
    // The slash at the end lets callers append a name directly.
    return FromUtf8(folder) + L"/";
}

std::wstring MakeUniqueFolder(const std::wstring& prefix) {
    // A prefix with a separator could lead out of the temp folder, so it has to be a plain name.
    if (!prefix.empty() && !IsPlainName(prefix))
        return Fail(ERROR_INVALID_NAME, std::wstring());
    std::wstring folder = TempFolder();
    if (folder.empty())
        return {};
    std::string pattern = ToUtf8(folder + prefix) + "XXXXXX";
    // mkdtemp writes the chosen letters over the X characters, so afterwards the pattern holds the
    // real path.
    if (!mkdtemp(pattern.data()))
        return FailErrno(std::wstring());
    std::wstring path = FromUtf8(pattern);
    RecordCreatedPath(path);
    SetLastError(ERROR_SUCCESS);
    return path;
}

std::wstring MakeUniqueFile(const std::wstring& prefix, const std::wstring& ext) {
    std::wstring suffix = ext.empty() || ext[0] == L'.' ? ext : L"." + ext;
    // The suffix is only the end of a name, so it is tested with a letter in front, as x.txt for
    // txt.
    if ((!prefix.empty() && !IsPlainName(prefix)) || (!suffix.empty() && !IsPlainName(L"x" + suffix)))
        return Fail(ERROR_INVALID_NAME, std::wstring());
    std::wstring folder = TempFolder();
    if (folder.empty())
        return {};
    std::string tail = ToUtf8(suffix);
    std::string pattern = ToUtf8(folder + prefix) + "XXXXXX" + tail;
    // The tail is counted in UTF-8 bytes, not in characters. The created file stays behind empty
    // and keeps its name reserved.
    int fd = mkostemps(pattern.data(), int(tail.size()), O_CLOEXEC);
    if (fd < 0)
        return FailErrno(std::wstring());
    ::close(fd);
    std::wstring path = FromUtf8(pattern);
    RecordCreatedPath(path);
    SetLastError(ERROR_SUCCESS);
    return path;
}

void RecordCreatedPath(const std::wstring& path) {
    std::string key = TableKey(path);
    std::lock_guard guard(TablesLock());
    Tables().created.insert(key);
}

bool WasCreatedByThisProcess(const std::wstring& path) {
    std::string key = TableKey(path);
    std::lock_guard guard(TablesLock());
    const auto& created = Tables().created;
    // A path inside a folder this process created is its own as well.
    for (std::string at = key;; at = at.substr(0, at.rfind('/'))) {
        if (created.count(at))
            return true;
        // For /t/a/b the lookups are /t/a/b, /t/a and /t. The climb ends there without trying the
        // root, which would otherwise cover all paths.
        if (at.rfind('/') == std::string::npos || at.rfind('/') == 0)
            return false;
    }
}

bool DeleteCreatedPath(const std::wstring& path) {
    if (!WasCreatedByThisProcess(path))
        return Fail(ERROR_ACCESS_DENIED, false);
    if (!RemoveTree(path))
        return false;
    // Forgotten only after the removal succeeded, so a failed delete can be tried again.
    std::string key = TableKey(path);
    std::lock_guard guard(TablesLock());
    Tables().created.erase(key);
    return true;
}

bool RemoveTree(const std::wstring& path) {
    // remove_all deletes a symlink itself and never what it points to.
    std::error_code error;
    stdfs::path target(ToUtf8(path));
    // symlink_status does not follow links, so a link to a missing target still counts as existing
    // and can be removed.
    if (!stdfs::exists(stdfs::symlink_status(target, error)))
        return Fail(ERROR_FILE_NOT_FOUND, false);
    stdfs::remove_all(target, error);
    if (error)
        return Fail(LastErrorFromErrno(error.value()), false);
    return Fail(ERROR_SUCCESS, true);
}

bool IsSymlink(const std::wstring& path) {
    std::string native = ToUtf8(path);
    // With a slash at the end lstat would follow the link and report its target.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    struct stat info {};
    return !native.empty() && ::lstat(native.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsReplaceableTarget(const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
}

} // namespace kv::fs

namespace {

/// Room in a name for "." before the base and "." + pid + ".XXXXXX" after it.
constexpr size_t kOwnedNameExtra = 1 + 1 + 10 + 7;
constexpr size_t kMaxNameBytes = 255;

/// `base` cut at a character boundary so that an owned temporary's name stays a legal name.
std::string OwnedBase(const std::string& base) {
    if (base.size() + kOwnedNameExtra <= kMaxNameBytes)
        return base;
    // At most 255 - 19 = 236 bytes of the base are kept. Bytes of the form 10xxxxxx continue a
    // UTF-8 character, so if byte 236 is one, the cut moves back to the start of that character
    // and drops it whole.
    size_t length = kMaxNameBytes - kOwnedNameExtra;
    while (length > 0 && (static_cast<unsigned char>(base[length]) & 0xC0) == 0x80)
        --length;
    return base.substr(0, length);
}

/// A process that cannot be signalled for want of permission is still running.
bool IsRunning(pid_t pid) {
    // Signal 0 tests for the process without sending anything. A pid of 0 or below would address a
    // group of processes, so it is ruled out first.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

/// The pid in an owned temporary's name "." + base + "." + pid + ".XXXXXX", or 0 when `name` is
/// not one of `base`.
pid_t OwnerOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() + 7 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    // The ending is a dot and six characters. In .a.txt.4321.Ab12Cd with the prefix .a.txt. the
    // dot is at 11, and positions 7 to 10 give the pid 4321.
    const size_t dot = name.size() - 7;
    if (name[dot] != '.' || dot == prefix.size())
        return 0;
    pid_t pid = 0;
    for (size_t i = prefix.size(); i < dot; ++i) {
        // The bound is tested before the next digit is added, so the largest value is 1000000009,
        // which fits into 32 bits.
        if (name[i] < '0' || name[i] > '9' || pid > 100000000)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return 0;
    return pid;
}

} // namespace

namespace kv::fs {

void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
    const std::string prefix = "." + OwnedBase(base) + ".";
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory)) {
        const pid_t owner = OwnerOf(entry->d_name, prefix);
        // This process's own temporaries are skipped, as they may be in use. Names are gathered
        // first and removed once the folder is closed, so the listing does not change while it is
        // read.
        if (owner != 0 && owner != ::getpid() && !IsRunning(owner))
            stale.push_back(entry->d_name);
    }
    ::closedir(directory);
    std::error_code ignored;
    for (const std::string& name : stale)
        stdfs::remove_all(stdfs::path(folder.empty() ? "." : folder) / name, ignored);
}

std::string MakeOwnedTemporary(const std::string& folder, const std::string& base, bool directory) {
    // Leftovers of ended processes are cleared before a new one is made; the pid in the name is
    // what lets a later call recognise them. The caller has to rename or remove what it gets.
    RemoveStaleTemporaries(folder, base);
    const stdfs::path place = folder.empty() ? stdfs::path(".") : stdfs::path(folder);
    std::string path =
        (place / ("." + OwnedBase(base) + "." + std::to_string(::getpid()) + ".XXXXXX")).string();
    if (directory) {
        if (!::mkdtemp(path.data()))
            return FailErrno(std::string());
    } else {
        const int handle = ::mkostemp(path.data(), O_CLOEXEC);
        if (handle < 0)
            return FailErrno(std::string());
        ::close(handle);
    }
    SetLastError(ERROR_SUCCESS);
    return path;
}

// The callback gets the path of the temporary and fills it; returning false or throwing gives up.
// The target keeps its old contents until the final rename.
bool ReplaceFileAtomically(const std::string& target, const std::function<bool(const std::string&)>& write) {
    // A folder, pipe, device or socket in the target's place is the user's: nothing replaces it.
    if (!IsReplaceableTarget(target))
        return Fail(ERROR_ACCESS_DENIED, false);
    stdfs::path path(target);
    const std::string temporary =
        MakeOwnedTemporary(path.parent_path().string(), path.filename().string(), false);
    if (temporary.empty())
        return false;
    // mkstemp makes the file private: give it the bits of the file it replaces, or of a new file.
    struct stat old {};
    mode_t mode;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 0777;
    } else {
        // The mask can be read only by setting it, so it is put back at once. With a mask of 022 a
        // new file gets 0666 & ~022 = 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::chmod(temporary.c_str(), mode) == 0;
    try {
        ok = ok && write(temporary);
    } catch (...) {
        // The temporary is removed before the exception goes on to the caller.
        std::remove(temporary.c_str());
        throw;
    }
    // Checked again: the write may have taken long enough for anything to appear in the place.
    ok = ok && IsReplaceableTarget(target);
    if (ok)
        ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok)
        std::remove(temporary.c_str());
    return ok;
}

// ---- output folders ----

std::wstring AbsolutePath(const std::wstring& path) {
    std::error_code error;
    const stdfs::path given = kv::FsPath(path.empty() ? std::wstring(L".") : path);
    stdfs::path absolute = stdfs::absolute(given, error);
    if (error)
        absolute = given;
    // Removes "." and ".." by the text alone, so /a/b/../c/ becomes /a/c.
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return FromUtf8(text);
}

bool PrepareOutputFolder(const std::wstring& folder, std::wstring& absolute) {
    absolute = AbsolutePath(folder);
    const std::string target = ToUtf8(absolute);
    // Each level from the top: an existing one must be a folder (a link to one counts), a
    // missing one is made. mkdir refuses what the user may not write.
    size_t end = 0;
    while (end != std::string::npos) {
        // The search starts one past the last slash, so for /a/b the levels are /a and /a/b. At
        // the end find gives npos, substr takes the whole path, and the loop stops after that
        // level.
        end = target.find('/', end + 1);
        const std::string level = target.substr(0, end);
        struct stat info {};
        if (::stat(level.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                errno = ENOTDIR;
                return FailErrno(false);
            }
            continue;
        }
        if (errno != ENOENT)
            return FailErrno(false);
        // EEXIST is accepted because another process may have made the folder since the stat.
        if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST)
            return FailErrno(false);
    }
    if (::access(target.c_str(), W_OK | X_OK) != 0)
        return FailErrno(false);
    return Fail(ERROR_SUCCESS, true);
}

bool SameFile(const std::wstring& a, const std::wstring& b) {
    if (a.empty() || b.empty())
        return false;
    struct stat first {
    }, second{};
    const bool firstExists = ::stat(ToUtf8(a).c_str(), &first) == 0;
    const bool secondExists = ::stat(ToUtf8(b).c_str(), &second) == 0;
    // Device and inode number identify a file, so two names joined by a link count as the same.
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // If only one of them exists they cannot be the same file. When both are missing, the resolved
    // paths are compared instead.
    if (firstExists != secondExists)
        return false;
    std::error_code firstError, secondError;
    const stdfs::path x = stdfs::weakly_canonical(FsPath(AbsolutePath(a)), firstError);
    const stdfs::path y = stdfs::weakly_canonical(FsPath(AbsolutePath(b)), secondError);
    return !firstError && !secondError && x == y;
}

// ---- names ----

bool IsPlainName(const std::wstring& name) {
    if (name.empty() || ToUtf8(name).size() > 255)
        return false;
    // Refuses "." and ".." along with names made only of dots and spaces.
    if (name.find_first_not_of(L". ") == std::wstring::npos)
        return false;
    for (wchar_t c : name)
        if (c < 0x20 || c == 0x7F || std::wcschr(L"\\/:*?\"<>|", c))
            return false;
    return true;
}

std::wstring FindNoCase(const std::wstring& folder, const std::wstring& name) {
    if (name.empty() || name.find_first_of(L"/") != std::wstring::npos)
        return {};
    std::string base = ToUtf8(folder);
    if (!base.empty() && base.back() != '/')
        base += '/';
    std::string exact = base + ToUtf8(name);
    struct stat info {};
    // The exact spelling wins before the folder is read, and lstat finds a link even when its
    // target is gone.
    if (lstat(exact.c_str(), &info) == 0)
        return FromUtf8(exact);
    DIR* directory = opendir(base.empty() ? "." : base.c_str());
    if (!directory)
        return {};
    std::vector<std::wstring> matches;
    while (dirent* entry = readdir(directory)) {
        std::wstring candidate = FromUtf8(entry->d_name);
        if (EqualNoCase(candidate, name))
            matches.push_back(candidate);
    }
    closedir(directory);
    if (matches.empty())
        return {};
    // readdir has no fixed order, so sorting makes the choice repeatable: of README and Readme the
    // first is taken.
    std::sort(matches.begin(), matches.end());
    return FromUtf8(base) + matches.front();
}

bool MatchesPattern(const std::wstring& name, const std::wstring& pattern) {
    // "*.*" stands for all names, including those without a dot, which the plain matcher would
    // refuse.
    if (pattern == L"*.*" || pattern == L"*")
        return true;
    if (WildcardMatch(name.c_str(), pattern.c_str()))
        return true;
    // "name.*" also matches "name" without an extension, as on Windows.
    if (pattern.size() >= 2 && pattern.ends_with(L".*") && name.find(L'.') == std::wstring::npos)
        return WildcardMatch(name.c_str(), pattern.substr(0, pattern.size() - 2).c_str());
    return false;
}

// ---- held paths ----

void HoldPath(const std::wstring& path) {
    std::string key = TableKey(path);
    std::lock_guard guard(TablesLock());
    ++Tables().held[key];
}

void ReleasePath(const std::wstring& path) {
    std::string key = TableKey(path);
    std::lock_guard guard(TablesLock());
    auto it = Tables().held.find(key);
    // The entry is erased at zero because IsHeld looks only for its presence. Releasing a path
    // that is not held does nothing.
    if (it != Tables().held.end() && --it->second <= 0)
        Tables().held.erase(it);
}

bool CanOpenForWriting(const std::wstring& path) {
    // Asks only whether this process holds the path; the file's existence and permissions are not
    // looked at.
    if (IsHeld(TableKey(path)))
        return Fail(ERROR_SHARING_VIOLATION, false);
    return Fail(ERROR_SUCCESS, true);
}

void ResetForTests() {
    std::lock_guard guard(TablesLock());
    // Drops the holds and the created paths together; open finds are kept.
    Tables() = PathTables{};
}

} // namespace kv::fs
