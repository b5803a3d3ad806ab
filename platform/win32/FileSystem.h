// Files and folders: the private temp folder and unique names in it, copy/move/delete,
// attributes, sorted finds, Windows-style path split and join, safe name checks, and the table
// of held paths. Every call sets the last error.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/SecurityAttributes.h"

#include <functional>
#include <string>

// Attributes. READONLY = no owner write bit, HIDDEN = a name starting with ".", SYSTEM is
// never set, DIRECTORY from the file type.
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

// Limits of the split functions.
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

/// The private temp folder "${TMPDIR:-/tmp}/kelvane-<uid>/" with its trailing separator;
/// returns its length, or the size needed (with the terminator) when the buffer is too small,
/// or 0 when the folder cannot be made safe (not owned by the user, or a symlink).
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
/// Copies a file; with `failIfExists` an existing target gives ERROR_FILE_EXISTS.
BOOL CopyFileW(LPCWSTR existingFile, LPCWSTR newFile, BOOL failIfExists);
/// Deletes a file (a read-only or held file is refused, as on Windows).
BOOL DeleteFileW(LPCWSTR fileName);
/// Creates one folder; ERROR_ALREADY_EXISTS when it exists.
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES security);
/// Removes an empty folder.
BOOL RemoveDirectoryW(LPCWSTR pathName);
/// Moves or renames a file or folder; an existing target gives ERROR_ALREADY_EXISTS.
BOOL MoveFileW(LPCWSTR existingFile, LPCWSTR newFile);
/// The attributes of a file or folder, INVALID_FILE_ATTRIBUTES when it cannot be read.
DWORD GetFileAttributesW(LPCWSTR fileName);
/// Sets or clears READONLY; the other attributes follow from the name and type and are kept.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD attributes);

/// Whether the file or folder exists (`mode` 0) and may be read (4), written (2) or both (6):
/// 0 when it may, -1 otherwise. Read and write follow the owner's permission bits, as the
/// READONLY attribute does, so the answer does not depend on who runs the program.
int _waccess(const wchar_t* path, int mode);

/// Starts a find over "folder/pattern" (both separators accepted; * and ? matched without case,
/// "*.*" matching every name). Entries come sorted by name without case, "." and ".." first.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
/// The next entry; FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
/// Ends a find.
BOOL FindClose(HANDLE find);

/// Splits a path at "/" and "\" into drive ("X:" only when the text starts so), folder with its
/// trailing separator, file title and extension with its dot; any output may be null and each
/// is cut to its _MAX_ limit.
void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext);
/// Joins the parts into `path` (at most _MAX_PATH characters with the terminator), adding "/"
/// after a folder without a trailing separator and "." before an extension without one.
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext);

namespace kv::fs {

/// The parts of a path as _wsplitpath gives them, without length limits.
struct PathParts {
    std::wstring drive;
    std::wstring dir;
    std::wstring fname;
    std::wstring ext;
};
/// Splits a path accepting both separators.
PathParts SplitPath(const std::wstring& path);
/// Joins parts as _wmakepath does, without a length limit.
std::wstring MakePath(const PathParts& parts);

/// The private temp folder with a trailing "/", or "" when it cannot be made safe.
std::wstring TempFolder();
/// Creates "<temp>/<prefix>XXXXXX" with a unique suffix and records it as this process's;
/// "" on failure (a prefix that is not a plain name is refused).
std::wstring MakeUniqueFolder(const std::wstring& prefix);
/// Creates an empty file "<temp>/<prefix>XXXXXX<ext>" exclusively and records it; `ext` may
/// be given with or without its dot. "" on failure.
std::wstring MakeUniqueFile(const std::wstring& prefix, const std::wstring& ext);
/// Records a path this process created (copies made for the user), so it may delete it later.
void RecordCreatedPath(const std::wstring& path);
/// True when this process created `path` (through the calls above or RecordCreatedPath).
bool WasCreatedByThisProcess(const std::wstring& path);
/// Deletes a file or folder tree this process created, never following symlinks; a path it did
/// not create is refused with ERROR_ACCESS_DENIED.
bool DeleteCreatedPath(const std::wstring& path);
/// Deletes a file or folder tree without following symlinks.
bool RemoveTree(const std::wstring& path);
/// True when `path` itself is a symbolic link (whether or not its target exists).
bool IsSymlink(const std::wstring& path);
/// True when `target` (UTF-8) may be replaced by a new file: nothing is there, or a regular file or
/// a link (the link itself is replaced, never followed). A folder, pipe, device or socket is not.
bool IsReplaceableTarget(const std::string& target);
/// What a writer tells the user, after the path, when IsReplaceableTarget refused it.
inline constexpr wchar_t kNotRegularFileText[] = L"exists and is not a regular file";
/// Makes a new empty file (or folder) in `folder` (UTF-8, "" for the working folder) named
/// "." + `base` + "." + pid + ".XXXXXX", `base` cut short where the name would pass 255 bytes. The
/// pid tells a later writer whose it is: the stale ones of `base` are removed first. Its path, or
/// "" with the last error set.
std::string MakeOwnedTemporary(const std::string& folder, const std::string& base, bool directory);
/// Removes the files and folders MakeOwnedTemporary made for `base` in `folder` whose processes
/// no longer run; another running process's are left alone.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base);
/// Replaces the file at `target` (UTF-8) with what `write` puts into a new file beside it (on the
/// same file system), renamed over the target only when `write` answers true: a failed or
/// interrupted write leaves the old file as it was and no new file behind. The new file keeps the
/// permission bits of the file it replaces, or gets those of any new file when there is none.
/// `write` receives the new file's path (empty, already created; an owned temporary, so the stale
/// ones of killed writers go with the next write). A target IsReplaceableTarget refuses is left as
/// it is (ERROR_ACCESS_DENIED). False when anything failed.
bool ReplaceFileAtomically(const std::string& target, const std::function<bool(const std::string&)>& write);

/// The absolute, lexically normal form of `path` without a trailing separator: a relative path
/// is taken from the working folder, and "" is the working folder itself.
std::wstring AbsolutePath(const std::wstring& path);
/// Makes `folder` ready to take output files, the one rule for every folder a report, package,
/// viewer file or drawing is written to: a relative path is taken from the working folder ("" is
/// the working folder), each missing folder of the chain is created, and the folder must be one
/// this process may write. `absolute` gets AbsolutePath(folder). False, with the last error set,
/// when a part of the chain is no folder or cannot be made, or the folder cannot be written;
/// the folders made before the failure stay.
bool PrepareOutputFolder(const std::wstring& folder, std::wstring& absolute);

/// True when `a` and `b` lead to the same file: two existing paths when they are one file on
/// disk, whatever their spelling or the links on the way; otherwise when their absolute forms,
/// links resolved, are the same text (letter case counts, as it does on this file system).
bool SameFile(const std::wstring& a, const std::wstring& b);

/// True when `name` can be used as one path part: not empty, not only dots and blanks, none of
/// \ / : * ? " < > |, no control characters, at most 255 bytes as UTF-8.
bool IsPlainName(const std::wstring& name);
/// The path of the entry of `folder` named `name` without regard to case (an exact match
/// first), or "" when there is none.
std::wstring FindNoCase(const std::wstring& folder, const std::wstring& name);
/// True when `name` matches the wildcard `pattern` (* and ?, without case; "*.*" matches all).
bool MatchesPattern(const std::wstring& name, const std::wstring& pattern);

/// Marks a path as held open exclusively (e.g. a document open in the host); counted.
void HoldPath(const std::wstring& path);
/// Drops one hold of a path.
void ReleasePath(const std::wstring& path);
/// True when `path` may be opened for writing; a held path gives false and
/// ERROR_SHARING_VIOLATION.
bool CanOpenForWriting(const std::wstring& path);

/// Forgets held and created paths (the files stay).
void ResetForTests();

} // namespace kv::fs

#include "platform/win32/CFileFind.h"
