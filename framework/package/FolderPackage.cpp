#include "framework/package/FolderPackage.h"

#include "platform/win32/FileSystem.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kCopyBufferSize = 0x4000;
constexpr int kDeflate = 8;
constexpr int kDefaultLevel = -1;

struct FreeBuffer {
    void operator()(char* buffer) const { std::free(buffer); }
};
using CopyBuffer = std::unique_ptr<char, FreeBuffer>;

CopyBuffer NewCopyBuffer() {
    return CopyBuffer(static_cast<char*>(std::malloc(kCopyBufferSize)));
}

/// Closes a POSIX descriptor when it goes out of scope.
class ScopedFd {
public:
    explicit ScopedFd(int fd) : m_fd(fd) {}
    ~ScopedFd() {
        if (m_fd >= 0)
            close(m_fd);
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;
    ScopedFd(ScopedFd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    ScopedFd& operator=(ScopedFd&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool IsSeparator(wchar_t ch) {
    return ch == L'/' || ch == L'\\';
}

std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (path.size() > 1 && IsSeparator(path.back()))
        path.pop_back();
    return path;
}

bool IsFolder(const std::wstring& path) {
    struct stat info {};
    return stat(ToNarrowPath(path.c_str()).GetString(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool SameFile(const CString& a, const CString& b) {
    return kv::fs::SameFile(a.Str(), b.Str());
}

/// The path below the folder with "\" between its levels.
std::string EntryNameOf(const CString& file, size_t folderLength) {
    std::string name = ToNarrowPath(file.Mid(int(folderLength) + 1)).Str();
    for (char& ch : name) {
        if (ch == '/')
            ch = '\\';
    }
    return name;
}

/// How adding one file went.
enum class Added { kOk, kFailed, kNotRegular };

/// Adds one file as a deflated entry whose date fields are all zero. Only a regular file is
/// added: the folder may have changed since it was listed, and a link or FIFO found now is
/// left out (a FIFO would block the read, a link to a device never end it).
Added AddFileEntry(zipFile archive, const CString& path, const std::string& entryName, char* buffer) {
    int fd = open(ToNarrowPath(path).GetString(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? Added::kNotRegular : Added::kFailed;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Added::kNotRegular;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return Added::kFailed;
    }
    zip_fileinfo record{};
    if (zipOpenNewFileInZip(archive, entryName.c_str(), &record, nullptr, 0, nullptr, 0, nullptr, kDeflate,
                            kDefaultLevel) != ZIP_OK) {
        std::fclose(file);
        return Added::kFailed;
    }
    bool ok = false;
    {
        ok = true;
        for (;;) {
            size_t got = std::fread(buffer, 1, kCopyBufferSize, file);
            if (std::ferror(file)) {
                ok = false;
                break;
            }
            if (got > 0 && zipWriteInFileInZip(archive, buffer, unsigned(got)) < 0) {
                ok = false;
                break;
            }
            if (got < kCopyBufferSize)
                break;
        }
        std::fclose(file);
    }
    if (zipCloseFileInZip(archive) != ZIP_OK)
        ok = false;
    return ok ? Added::kOk : Added::kFailed;
}

/// An entry name taken apart into the folders it passes and its file name.
struct EntryPath {
    std::vector<std::string> folders;
    std::string fileName; ///< empty for an entry that names a folder
};

/// Null for a name that could reach outside the target: absolute, with a drive or any colon,
/// or with a ".." level, whichever separator it uses.
std::optional<EntryPath> SplitEntryName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.find(':') != std::string::npos)
        return std::nullopt;
    if (name.front() == '/' || name.front() == '\\')
        return std::nullopt;
    std::vector<std::string> levels;
    std::string level;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') {
            level += name[i];
            continue;
        }
        if (level == "..")
            return std::nullopt;
        if (!level.empty() && level != ".")
            levels.push_back(level);
        level.clear();
    }
    if (levels.empty())
        return std::nullopt;
    EntryPath path;
    bool namesFolder = name.back() == '/' || name.back() == '\\';
    if (!namesFolder) {
        path.fileName = levels.back();
        levels.pop_back();
    }
    path.folders = std::move(levels);
    return path;
}

bool IsLinkBelow(int folder, const std::string& name) {
    struct stat info {};
    return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

/// Opens (creating when missing) each folder of `path` below `target` without following links,
/// so that no level can redirect the entry elsewhere. Sets `code` when it fails.
ScopedFd OpenEntryFolder(int target, const EntryPath& path, int& code) {
    ScopedFd current(dup(target));
    for (const std::string& folder : path.folders) {
        if (mkdirat(current.Get(), folder.c_str(), 0777) != 0 && errno != EEXIST) {
            code = kUnpackEntryFailed;
            return ScopedFd(-1);
        }
        ScopedFd next(openat(current.Get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.Get() < 0) {
            code = IsLinkBelow(current.Get(), folder) ? kUnpackEntryRefused : kUnpackEntryFailed;
            return ScopedFd(-1);
        }
        current = std::move(next);
    }
    return current;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

/// True for the archive an empty folder packs into: the end record alone, which the zip
/// library's reader refuses to open although it is a valid archive.
bool IsEmptyArchive(const CString& packagePath) {
    static constexpr unsigned char kEndRecord[] = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0};
    constexpr size_t kEndRecordSize = 22;
    unsigned char bytes[kEndRecordSize + 1] = {};
    FILE* file = std::fopen(ToNarrowPath(packagePath).GetString(), "rb");
    if (!file)
        return false;
    size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    return got == kEndRecordSize && std::memcmp(bytes, kEndRecord, sizeof(kEndRecord)) == 0 &&
           std::all_of(bytes + sizeof(kEndRecord), bytes + kEndRecordSize,
                       [](unsigned char b) { return b == 0; });
}

std::string CurrentEntryName(unzFile archive, int& code) {
    unz_file_info info{};
    if (unzGetCurrentFileInfo(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        code = kUnpackEntryFailed;
        return {};
    }
    // Read the whole stored name: a cut name would write a different file.
    std::vector<char> name(size_t(info.size_filename) + 1, '\0');
    if (unzGetCurrentFileInfo(archive, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
        code = kUnpackEntryFailed;
        return {};
    }
    return std::string(name.data(), info.size_filename);
}

/// Copies the entry's data into the open file; the total of all entries is bounded by `limits`.
int CopyEntryData(unzFile archive, int out, char* buffer, uint64_t& totalBytes, const UnpackLimits& limits) {
    for (;;) {
        int got = unzReadCurrentFile(archive, buffer, unsigned(kCopyBufferSize));
        if (got < 0)
            return kUnpackEntryFailed;
        if (got == 0)
            return kUnpackOk;
        totalBytes += uint64_t(got);
        if (totalBytes > limits.maxTotalBytes)
            return kUnpackLimitExceeded;
        if (!WriteAll(out, buffer, size_t(got)))
            return kUnpackEntryFailed;
    }
}

int ExtractCurrentEntry(unzFile archive, int target, uint64_t& totalBytes, const UnpackLimits& limits) {
    int code = kUnpackOk;
    std::string name = CurrentEntryName(archive, code);
    if (code != kUnpackOk)
        return code;
    std::optional<EntryPath> path = SplitEntryName(name);
    if (!path)
        return kUnpackEntryRefused;
    ScopedFd folder = OpenEntryFolder(target, *path, code);
    if (folder.Get() < 0 || path->fileName.empty())
        return code;
    CopyBuffer buffer = NewCopyBuffer();
    if (!buffer || unzOpenCurrentFile(archive) != UNZ_OK)
        return kUnpackEntryFailed;
    const char* fileName = path->fileName.c_str();
    ScopedFd out(openat(folder.Get(), fileName, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.Get() < 0) {
        unzCloseCurrentFile(archive);
        return IsLinkBelow(folder.Get(), fileName) ? kUnpackEntryRefused : kUnpackEntryFailed;
    }
    code = CopyEntryData(archive, out.Get(), buffer.get(), totalBytes, limits);
    out = ScopedFd(-1);
    if (code == kUnpackLimitExceeded)
        unlinkat(folder.Get(), fileName, 0);
    // The checksum is only checked here; the data written stays, but the entry counts as failed.
    if (unzCloseCurrentFile(archive) != UNZ_OK && code == kUnpackOk)
        code = kUnpackEntryFailed;
    return code;
}

int ExtractAllEntries(unzFile archive, const CString& targetFolder, const UnpackLimits& limits) {
    unz_global_info global{};
    if (unzGetGlobalInfo(archive, &global) != UNZ_OK)
        return kUnpackEntryFailed;
    if (global.number_entry > limits.maxEntries)
        return kUnpackLimitExceeded;
    if (global.number_entry == 0)
        return kUnpackOk;
    std::string target = ToNarrowPath(targetFolder).Str();
    std::error_code ignored;
    std::filesystem::create_directories(target, ignored);
    ScopedFd targetFd(open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (targetFd.Get() < 0)
        return kUnpackEntryFailed;
    int result = kUnpackOk;
    uint64_t totalBytes = 0;
    for (uLong index = 0; index < global.number_entry; ++index) {
        int code = ExtractCurrentEntry(archive, targetFd.Get(), totalBytes, limits);
        if (code == kUnpackLimitExceeded)
            return kUnpackLimitExceeded;
        if (result == kUnpackOk)
            result = code;
        if (index + 1 < global.number_entry && unzGoToNextFile(archive) != UNZ_OK)
            return result == kUnpackOk ? kUnpackEntryFailed : result;
    }
    return result;
}

} // namespace

CStringA ToNarrowPath(const CString& path) {
    return CStringA(path);
}

void CollectFilesRecursive(const CString& folder, CStringArray& files, CStringArray* others) {
    std::wstring base = WithoutTrailingSeparators(folder.GetString());
    CFileFind finder;
    BOOL more = finder.FindFile((base + L"/*.*").c_str());
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        CString path = finder.GetFilePath();
        struct stat info {};
        bool known = lstat(ToNarrowPath(path).GetString(), &info) == 0;
        if (known && S_ISREG(info.st_mode))
            files.Add(path);
        else if (known && S_ISDIR(info.st_mode))
            CollectFilesRecursive(path, files, others);
        else if (others)
            others->Add(path);
    }
}

int PackFolder(const CString& packagePath, const CString& folderPath, CStringArray* skipped) {
    std::wstring folder = WithoutTrailingSeparators(folderPath.GetString());
    if (!IsFolder(folder))
        return 0;
    CStringArray left;
    // Written beside the package and renamed over it: a failed pack keeps the previous package,
    // and a half-written one is never seen by whoever opens it later.
    bool ok =
        kv::fs::ReplaceFileAtomically(ToNarrowPath(packagePath).Str(), [&](const std::string& temporary) {
            zipFile archive = zipOpen(temporary.c_str(), APPEND_STATUS_CREATE);
            if (!archive)
                return false;
            CopyBuffer buffer = NewCopyBuffer();
            bool written = buffer != nullptr;
            CStringArray files;
            if (written)
                CollectFilesRecursive(folder.c_str(), files, &left);
            CString inProgress(temporary.c_str());
            for (INT_PTR index = 0; written && index < files.GetSize(); ++index) {
                // A package written inside its own folder must not swallow itself.
                if (SameFile(files[index], packagePath) || SameFile(files[index], inProgress))
                    continue;
                Added added = AddFileEntry(archive, files[index], EntryNameOf(files[index], folder.size()),
                                           buffer.get());
                if (added == Added::kNotRegular)
                    left.Add(files[index]);
                written = added != Added::kFailed;
            }
            return zipClose(archive, nullptr) == ZIP_OK && written;
        });
    for (INT_PTR index = 0; index < left.GetSize(); ++index) {
        if (skipped)
            skipped->Add(left[index]);
        else
            std::fprintf(stderr, "kelvane: %s is not a regular file and was not packed\n",
                         ToNarrowPath(left[index]).GetString());
    }
    return ok ? 1 : 0;
}

int UnpackPackage(const CString& packagePath, const CString& targetFolder) {
    return UnpackPackage(packagePath, targetFolder, UnpackLimits());
}

int UnpackPackage(const CString& packagePath, const CString& targetFolder, const UnpackLimits& limits) {
    unzFile archive = unzOpen(ToNarrowPath(packagePath).GetString());
    if (!archive)
        return IsEmptyArchive(packagePath) ? kUnpackOk : kUnpackCannotOpen;
    int code = ExtractAllEntries(archive, targetFolder, limits);
    unzClose(archive);
    return code;
}
