/*
 * Checks the file layer against a real folder on disk: temp names, finds, attributes, copies,
 * moves, atomic replacement and path handling. Tests on the fixture get a new unique folder each,
 * build their files in it with plain C++ or POSIX calls, run the layer and then look at the disk
 * again by independent means. Many are tables of cases walked by one loop. Failing calls are
 * followed at once by a look at GetLastError, before another call can change it. Several tests
 * need a file system that tells letter case apart and allows symbolic links.
 */
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/win32/CFileFind.h"
#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with non-empty content also
// proves that the file is there.
std::string ReadFile(const std::wstring& path) {
    std::ifstream file(kv::ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The stream closes on return, so the content is on disk for the next call to see.
void WriteFile(const std::wstring& path, const std::string& content) {
    std::ofstream file(kv::ToUtf8(path), std::ios::binary | std::ios::trunc);
    file << content;
}

// Collects the names in the order the find delivers them, which lets callers check sorting as well
// as matching. No match gives an empty list.
std::vector<std::wstring> FindAll(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled `data` with the first match, so the name is taken before
    // the next step.
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(find, &data));
    // The error is read before FindClose, which could overwrite it; it tells a find that ran out
    // from one that broke off.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

// Gives each test a folder of its own, so leftovers of one cannot change the listings or counts of
// another.
class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = kv::fs::MakeUniqueFolder(L"fs");
        // A fatal failure here keeps the test body from running, so no test works with an empty
        // `folder_` and paths that start at the root.
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        // State held by the layer is reset first, then the folder goes with whatever the test left
        // in it.
        kv::fs::ResetForTests();
        kv::fs::RemoveTree(folder_);
    }
    std::wstring Path(const std::wstring& name) const { return folder_ + L"/" + name; }
    std::wstring folder_;
};

// Needs TMPDIR to be set, since both the expected path and the value restored at the end are taken
// from it.
TEST_F(FileSystemTest, TempFolderIsPrivateToTheUser) {
    wchar_t buffer[1024] = {};
    DWORD length = GetTempPathW(1024, buffer);
    std::wstring folder(buffer, length);
    std::wstring expected =
        kv::FromUtf8(std::getenv("TMPDIR")) + L"/kelvane-" + std::to_wstring(geteuid()) + L"/";
    EXPECT_EQ(folder, expected);
    // lstat looks at the entry itself, so a link in the folder's place would show its own mode and
    // not that of its target.
    struct stat info {};
    ASSERT_EQ(lstat(kv::ToUtf8(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // Three characters cannot hold the path, so the answer is the size needed, terminator
    // included, where a call that fits returns the length without it.
    EXPECT_EQ(GetTempPathW(3, buffer), DWORD(folder.size() + 1));

    // A link planted where the folder should be is refused.
    std::string base = kv::ToUtf8(folder_) + "/other-tmp";
    stdfs::create_directories(base + "/elsewhere");
    stdfs::create_directory_symlink(base + "/elsewhere", base + "/kelvane-" + std::to_string(geteuid()));
    std::string saved = std::getenv("TMPDIR");
    setenv("TMPDIR", base.c_str(), 1);
    // Whatever the refusal prints is captured and dropped, to keep it out of the test output; its
    // text is not checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetTempPathW(1024, buffer), 0u);
    EXPECT_EQ(kv::fs::MakeUniqueFile(L"x", L"tmp"), L"");
    testing::internal::GetCapturedStderr();
    // Later tests in this process use the same variable. The checks since it was changed are
    // EXPECT and not ASSERT, so a failure among them still reaches this line.
    setenv("TMPDIR", saved.c_str(), 1);
}

// Covers both sides of ownership: names handed out by the layer may be deleted through it, a file
// that merely lies beside them may not.
TEST_F(FileSystemTest, UniqueNamesAreCreatedAndOnlyThoseAreDeleted) {
    std::wstring first = kv::fs::MakeUniqueFolder(L"VADedizoziz2016");
    std::wstring second = kv::fs::MakeUniqueFolder(L"VADedizoziz2016");
    ASSERT_FALSE(first.empty());
    // The same prefix twice must still give two folders.
    EXPECT_NE(first, second);
    EXPECT_EQ(GetFileAttributesW(first.c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    // The extension is passed without its dot here and with it in the refused call further down;
    // the name must end in ".bmp" with a single call's worth of dot.
    std::wstring picture = kv::fs::MakeUniqueFile(L"AssembVolDiff_", L"bmp");
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture.ends_with(L".bmp"));
    EXPECT_EQ(stdfs::file_size(kv::ToUtf8(picture)), 0u);
    // A prefix holding a separator could lead out of the temp folder, so an empty name comes back.
    EXPECT_EQ(kv::fs::MakeUniqueFile(L"../escape", L".bmp"), L"");
    EXPECT_EQ(kv::fs::MakeUniqueFolder(L"a/b"), L"");

    // The file is written by plain C++ code, yet counts as this process's own because the folder
    // around it does.
    WriteFile(first + L"/inside.txt", "x");
    EXPECT_TRUE(kv::fs::WasCreatedByThisProcess(first + L"/inside.txt"));
    // The dots lead out of the test's folder, so a mere comparison of the path's beginning would
    // give the wrong answer.
    EXPECT_FALSE(kv::fs::WasCreatedByThisProcess(Path(L"../stranger")));

    // A file this process did not create stays, even inside the temp folder.
    std::wstring stranger = kv::fs::TempFolder() + L"stranger.txt";
    WriteFile(stranger, "keep");
    EXPECT_FALSE(kv::fs::DeleteCreatedPath(stranger));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadFile(stranger), "keep");
    // This file lies outside `folder_` and the layer has just refused to delete it, so the test
    // must remove it by other means.
    std::remove(kv::ToUtf8(stranger).c_str());

    // The folder still holds inside.txt, so this also shows that a created folder is deleted with
    // its content.
    EXPECT_TRUE(kv::fs::DeleteCreatedPath(first));
    EXPECT_TRUE(kv::fs::DeleteCreatedPath(second));
    EXPECT_TRUE(kv::fs::DeleteCreatedPath(picture));
    EXPECT_EQ(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileSystemTest, TreeRemovalNeverFollowsLinks) {
    std::string outside = kv::ToUtf8(Path(L"outside"));
    stdfs::create_directories(outside);
    WriteFile(Path(L"outside/precious.txt"), "keep");
    stdfs::create_directories(kv::ToUtf8(Path(L"tree/sub")));
    // The link sits two levels down, so the rule is tested inside the recursion and not just at
    // the top.
    stdfs::create_directory_symlink(outside, kv::ToUtf8(Path(L"tree/sub/link")));
    EXPECT_TRUE(kv::fs::RemoveTree(Path(L"tree")));
    EXPECT_FALSE(stdfs::exists(kv::ToUtf8(Path(L"tree"))));
    // The link must go as an entry of its own; following it would have emptied the folder it
    // points to.
    EXPECT_EQ(ReadFile(Path(L"outside/precious.txt")), "keep");
}

// The expected order tells how case is folded: "_" (0x5F) comes before "a" (0x61) but after "A"
// (0x41), so _z.txt stands first only when names are compared in lower case.
TEST_F(FileSystemTest, FindsAreSortedWithoutCaseAndMatchWildcardsWithoutCase) {
    for (const wchar_t* name : {L"b.txt", L"A.txt", L"c.TXT", L"_z.txt", L".hidden", L"PKG1", L"noext"})
        WriteFile(Path(name), "");
    ASSERT_TRUE(CreateDirectoryW(Path(L"sub").c_str(), nullptr));

    struct Case {
        std::wstring pattern;
        std::vector<std::wstring> names;
    };
    // The rows hold the Windows rules that differ from a shell's: "*.*" also matches names without
    // a dot and hidden ones, "NOEXT.*" matches noext, and "?" stands for one character, so "?.TXT"
    // leaves out _z.txt.
    for (const Case& c : std::vector<Case>{
             {L"*.txt", {L"_z.txt", L"A.txt", L"b.txt", L"c.TXT"}},
             {L"*.*",
              {L".", L"..", L".hidden", L"_z.txt", L"A.txt", L"b.txt", L"c.TXT", L"noext", L"PKG1", L"sub"}},
             {L"?.TXT", {L"A.txt", L"b.txt", L"c.TXT"}},
             {L"pkg*", {L"PKG1"}},
             {L"NOEXT.*", {L"noext"}},
             {L"B.TXT", {L"b.txt"}},
             {L"*.bmp", {}},
         }) {
        // Each pattern runs twice, behind a slash and behind a backslash, and must find the same
        // names.
        EXPECT_EQ(FindAll(Path(c.pattern)), c.names) << kv::ToUtf8(c.pattern);
        EXPECT_EQ(FindAll(folder_ + L"\\" + c.pattern), c.names) << kv::ToUtf8(c.pattern);
    }

    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(Path(L"s*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    FindClose(find);
    // A folder without a match and a folder that does not exist give different errors, so a caller
    // can tell them apart.
    EXPECT_EQ(FindFirstFileW(Path(L"*.bmp").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(Path(L"missing/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    // `find` still holds the handle closed above, as the failed calls were not assigned to it;
    // closing it a second time must fail.
    EXPECT_FALSE(FindClose(find));
}

// FindFile only prepares the search. FindNextFile steps onto a match and returns whether another
// one follows, so FALSE arrives together with the last valid entry.
TEST_F(FileSystemTest, FileFindStepsOntoEachMatchAndReportsTheLast) {
    WriteFile(Path(L"Index.htm"), "12345");
    WriteFile(Path(L"a.htm"), "");
    ASSERT_TRUE(CreateDirectoryW(Path(L"jpeg").c_str(), nullptr));

    CFileFind finder;
    std::vector<std::wstring> seen;
    BOOL more = finder.FindFile((folder_ + L"\\*.*").c_str());
    ASSERT_TRUE(more);
    // The step comes first in the body and the entry is read after it, even when `more` has just
    // turned false; testing it before reading would lose jpeg.
    while (more) {
        more = finder.FindNextFile();
        // The pattern "*.*" also delivers "." and "..", which `seen` must not hold.
        if (finder.IsDots())
            continue;
        seen.push_back(finder.GetFileName().Str());
        if (finder.GetFileName() == CString(L"Index.htm")) {
            // The path keeps the backslash of the pattern, although the folder itself is spelt
            // with slashes.
            EXPECT_EQ(finder.GetFilePath().Str(), folder_ + L"\\Index.htm");
            EXPECT_EQ(finder.GetFileTitle().Str(), L"Index");
            EXPECT_EQ(finder.GetLength(), 5u);
            EXPECT_FALSE(finder.IsDirectory());
        }
        if (finder.GetFileName() == CString(L"jpeg")) {
            EXPECT_TRUE(finder.IsDirectory());
            EXPECT_FALSE(more) << "the last match ends the loop";
        }
    }
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"a.htm", L"Index.htm", L"jpeg"}));
    EXPECT_EQ(finder.GetRoot().Str(), folder_);
    // After the last match a further step fails, and so does one after a FindFile that found
    // nothing.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_FALSE(finder.FindFile(Path(L"*.xyz").c_str()));
    EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileSystemTest, AttributesFollowModeAndName) {
    WriteFile(Path(L"doc.kvlprt"), "data");
    WriteFile(Path(L".settings"), "");
    // NORMAL stands alone, for a file with no other attribute; the read-only and hidden results
    // below come without it.
    EXPECT_EQ(GetFileAttributesW(Path(L"doc.kvlprt").c_str()), DWORD(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(Path(L".settings").c_str()), DWORD(FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW(Path(L"doc.kvlprt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(Path(L"doc.kvlprt").c_str()), DWORD(FILE_ATTRIBUTE_READONLY));
    // The access test agrees with the attribute, whoever runs it.
    EXPECT_EQ(_waccess(Path(L"doc.kvlprt").c_str(), 4), 0);
    // Mode 4 asks for reading, 6 for reading and writing, 0 only whether the path exists.
    EXPECT_EQ(_waccess(Path(L"doc.kvlprt").c_str(), 6), -1);
    // Being hidden comes from the leading dot and does not stop writing.
    EXPECT_EQ(_waccess(Path(L".settings").c_str(), 6), 0);
    EXPECT_EQ(_waccess(Path(L"missing").c_str(), 0), -1);

    // A read-only file is not deleted until the attribute is cleared.
    EXPECT_FALSE(DeleteFileW(Path(L"doc.kvlprt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(SetFileAttributesW(Path(L"doc.kvlprt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileW(Path(L"doc.kvlprt").c_str()));
    EXPECT_EQ(GetFileAttributesW(Path(L"doc.kvlprt").c_str()), INVALID_FILE_ATTRIBUTES);
    // The error is checked once after the attribute query and once after the second delete,
    // because each call must set it itself.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(Path(L"doc.kvlprt").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSystemTest, CopyNeverDamagesItsSourceOrAnExistingTarget) {
    WriteFile(Path(L"a.txt"), "source");
    WriteFile(Path(L"b.txt"), "target");
    // The last argument TRUE refuses an existing target; FALSE, used further down, allows it to be
    // overwritten.
    EXPECT_FALSE(CopyFileW(Path(L"a.txt").c_str(), Path(L"b.txt").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadFile(Path(L"b.txt")), "target");
    // Source and target are one file here, so opening the target for writing could empty the
    // source before it is read.
    EXPECT_FALSE(CopyFileW(Path(L"a.txt").c_str(), Path(L"a.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadFile(Path(L"a.txt")), "source");

    // While a path is held, writing, copying over it and deleting it must fail. The check uses the
    // spelling "./b.txt", so the hold has to apply to the file and not to the text of its path.
    kv::fs::HoldPath(Path(L"b.txt"));
    EXPECT_FALSE(kv::fs::CanOpenForWriting(Path(L"./b.txt")));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(CopyFileW(Path(L"a.txt").c_str(), Path(L"b.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(DeleteFileW(Path(L"b.txt").c_str()));
    kv::fs::ReleasePath(Path(L"b.txt"));
    EXPECT_TRUE(kv::fs::CanOpenForWriting(Path(L"b.txt")));

    ASSERT_TRUE(CopyFileW(Path(L"a.txt").c_str(), Path(L"b.txt").c_str(), FALSE));
    EXPECT_EQ(ReadFile(Path(L"b.txt")), "source");
    ASSERT_TRUE(CopyFileW(Path(L"a.txt").c_str(), Path(L"c.txt").c_str(), TRUE));
    EXPECT_EQ(ReadFile(Path(L"c.txt")), "source");
    EXPECT_FALSE(CopyFileW(Path(L"missing").c_str(), Path(L"d.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // The five are ".", "..", a.txt, b.txt and c.txt. The pattern covers hidden names too, so a
    // leftover temporary would raise the count, as would a d.txt from the failed copy.
    EXPECT_EQ(FindAll(Path(L"*")).size(), 5u) << "no temporary copies are left behind";
}

TEST_F(FileSystemTest, FolderAndMoveErrorsUseWindowsCodes) {
    ASSERT_TRUE(CreateDirectoryW(Path(L"dir").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(Path(L"dir").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // Only the last part of a path is created; a missing parent is an error of its own, unlike an
    // existing folder.
    EXPECT_FALSE(CreateDirectoryW(Path(L"no/such").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
    WriteFile(Path(L"dir/file"), "1");
    EXPECT_FALSE(RemoveDirectoryW(Path(L"dir").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));

    WriteFile(Path(L"other"), "2");
    // A move never overwrites: the target keeps its "1", and the source must survive as well,
    // since the next move uses it.
    EXPECT_FALSE(MoveFileW(Path(L"other").c_str(), Path(L"dir/file").c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadFile(Path(L"dir/file")), "1");
    ASSERT_TRUE(MoveFileW(Path(L"other").c_str(), Path(L"dir/moved").c_str()));
    EXPECT_EQ(ReadFile(Path(L"dir/moved")), "2");
    ASSERT_TRUE(DeleteFileW(Path(L"dir/file").c_str()));
    ASSERT_TRUE(DeleteFileW(Path(L"dir/moved").c_str()));
    // The same call failed while the folder held a file; with both files gone it succeeds.
    EXPECT_TRUE(RemoveDirectoryW(Path(L"dir").c_str()));
}

TEST_F(FileSystemTest, FindNoCasePrefersTheExactSpelling) {
    ASSERT_TRUE(CreateDirectoryW(Path(L"Jpeg").c_str(), nullptr));
    EXPECT_EQ(kv::fs::FindNoCase(folder_, L"jpeg"), Path(L"Jpeg"));
    EXPECT_EQ(kv::fs::FindNoCase(folder_, L"Jpeg"), Path(L"Jpeg"));
    // From here on Jpeg and jpeg exist side by side, which needs a file system that tells case
    // apart.
    ASSERT_TRUE(CreateDirectoryW(Path(L"jpeg").c_str(), nullptr));
    EXPECT_EQ(kv::fs::FindNoCase(folder_, L"jpeg"), Path(L"jpeg"));
    // No entry is spelt JPEG and both folders match without case; the test fixes the answer as
    // Jpeg, so that it does not depend on the order of the directory.
    EXPECT_EQ(kv::fs::FindNoCase(folder_, L"JPEG"), Path(L"Jpeg"));
    EXPECT_EQ(kv::fs::FindNoCase(folder_, L"png"), L"");
    // The name must be a single entry of the folder, so one that climbs out finds nothing.
    EXPECT_EQ(kv::fs::FindNoCase(folder_, L"../x"), L"");
}

TEST_F(FileSystemTest, OutputFoldersAreMadeWithTheirChainOrRefused) {
    WriteFile(Path(L"file"), "x");
    ASSERT_TRUE(CreateDirectoryW(Path(L"have").c_str(), nullptr));
    // An empty path resolves to the working folder, which the relative checks at the end build on.
    const std::wstring working = kv::fs::AbsolutePath(L"");
    struct Case {
        const char* what;
        std::wstring folder;
        std::wstring absolute; // "" when refused
    } cases[] = {
        {"an existing folder", Path(L"have"), Path(L"have")},
        {"a missing chain, outside ASCII", Path(L"neu/\u5831\u544A/\U0001F600/"),
         Path(L"neu/\u5831\u544A/\U0001F600")},
        {"a path spelt with dots", Path(L"have/./x/../y"), Path(L"have/y")},
        {"below a regular file", Path(L"file/sub"), L""},
        {"a regular file", Path(L"file"), L""},
    };
    // An empty `absolute` marks a refused row. For the others both the cleaned path and the folder
    // on disk are checked: the trailing slash is gone, and have/./x/../y has become have/y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring absolute;
        const bool made = kv::fs::PrepareOutputFolder(c.folder, absolute);
        EXPECT_EQ(made, !c.absolute.empty());
        if (made) {
            EXPECT_EQ(absolute, c.absolute);
            // Only the directory bit is compared, so other attributes of the folder would not
            // matter.
            EXPECT_EQ(GetFileAttributesW(absolute.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
                      DWORD(FILE_ATTRIBUTE_DIRECTORY));
        } else {
            EXPECT_NE(GetLastError(), DWORD(ERROR_SUCCESS));
        }
    }
    // A relative folder is the working folder's.
    EXPECT_EQ(kv::fs::AbsolutePath(L"a/b/"), working + L"/a/b");
    EXPECT_EQ(kv::fs::AbsolutePath(L"./"), working);
}

/// A pid that no process has: a child that has ended and been reaped.
pid_t EndedPid() {
    // The pid is free once this returns, though the system may hand it out again later; the test
    // that uses it relies on that not happening while it runs.
    const pid_t child = fork();
    // The child leaves with _exit, so it neither flushes output buffers copied from the parent nor
    // runs its exit handlers.
    if (child == 0)
        _exit(0);
    // Until it is reaped, an ended child still occupies its pid and would look like a live
    // process.
    waitpid(child, nullptr, 0);
    return child;
}

// A regular file, a link or a free name is replaced; a pipe, folder or socket is refused with its
// content untouched, before the writer is called.
TEST_F(FileSystemTest, ReplacingAFileLeavesSpecialFilesAndReplacesLinks) {
    const std::string folder = kv::ToUtf8(folder_);
    WriteFile(Path(L"outside"), "precious");
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(CreateDirectoryW(Path(L"folder").c_str(), nullptr));
    // bind leaves a socket entry in the file system; the descriptor is closed at the end, and the
    // entry goes with the folder.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder + "/socket";
    // sun_path is a short fixed array, so the length is checked before strcpy; the strict
    // comparison leaves room for the terminator.
    ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    stdfs::create_symlink(folder + "/outside", folder + "/link");
    // Writing through this link would send the data to the device, and no file would appear.
    stdfs::create_symlink("/dev/null", folder + "/device-link");
    WriteFile(Path(L"file"), "old");
    struct Case {
        const char* name;
        bool replaced;
        stdfs::file_type type; ///< what stays in the place
    } cases[] = {
        {"pipe", false, stdfs::file_type::fifo},          {"folder", false, stdfs::file_type::directory},
        {"socket", false, stdfs::file_type::socket},      {"link", true, stdfs::file_type::regular},
        {"device-link", true, stdfs::file_type::regular}, {"file", true, stdfs::file_type::regular},
        {"new", true, stdfs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = folder + "/" + c.name;
        // Set by the writer, so a refusal can be told from a write that was made and then thrown
        // away.
        bool written = false;
        EXPECT_EQ(kv::fs::ReplaceFileAtomically(target,
                                                [&](const std::string& temporary) {
                                                    written = true;
                                                    std::ofstream(temporary) << "new";
                                                    return true;
                                                }),
                  c.replaced);
        EXPECT_EQ(written, c.replaced) << "nothing is written for a refused target";
        // symlink_status does not follow links, so "regular" for the two link rows means that the
        // link itself was replaced.
        EXPECT_EQ(stdfs::symlink_status(target).type(), c.type);
        if (!c.replaced)
            EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        else
            EXPECT_EQ(ReadFile(kv::FromUtf8(target)), "new");
    }
    close(listener);
    // The file behind the link keeps its content, which shows that the new data went into the
    // link's place and not through it.
    EXPECT_EQ(ReadFile(Path(L"outside")), "precious");
    // Nothing of the writer stays beside the targets.
    for (const auto& entry : stdfs::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// A temporary is named by a dot, the target's name, the writer's pid and six characters. It may be
// removed only when all of that fits and the pid belongs to no running process.
TEST_F(FileSystemTest, AWriteRemovesTheTemporariesOfItsTargetLeftByEndedWriters) {
    const std::string folder = kv::ToUtf8(folder_);
    const std::string ended = std::to_string(EndedPid());
    // The parent waits for this test, so its pid is one of a live process other than the writer
    // itself.
    const std::string running = std::to_string(getppid());
    const struct {
        std::string name;
        bool stays;
    } entries[] = {
        {".doc.kvlprt." + ended + ".Ab12Cd", false},  // a killed writer's
        {".doc.kvlprt." + running + ".Ab12Cd", true}, // a running writer's
        {".doc.kvlprt.Ab12Cd", true},                 // no owner to ask
        {".other.kvlprt." + ended + ".Ab12Cd", true}, // another target's
        {".doc.kvlprt." + ended + ".Ab12C", true},    // not one of the writer's names
        {".doc.kvlprt." + ended + "x.Ab12Cd", true},
    };
    // The files are empty, so only their names can decide which of them go.
    for (const auto& entry : entries)
        WriteFile(kv::FromUtf8(folder + "/" + entry.name), "");
    // A stale folder goes too, without its links being followed.
    const std::string staleFolder = folder + "/.doc.kvlprt." + ended + ".Zz99Yy";
    stdfs::create_directory(staleFolder);
    WriteFile(Path(L"outside"), "precious");
    stdfs::create_symlink(folder + "/outside", staleFolder + "/link");

    EXPECT_TRUE(kv::fs::ReplaceFileAtomically(folder + "/doc.kvlprt", [](const std::string& temporary) {
        // The writer puts its own pid in the name, which is what lets a later write judge whether
        // its owner has ended.
        EXPECT_NE(temporary.find(".doc.kvlprt." + std::to_string(getpid()) + "."), std::string::npos);
        return true;
    }));
    for (const auto& entry : entries)
        EXPECT_EQ(stdfs::exists(folder + "/" + entry.name), entry.stays) << entry.name;
    EXPECT_FALSE(stdfs::exists(staleFolder));
    EXPECT_EQ(ReadFile(Path(L"outside")), "precious");

    // A name at the limit, ending outside ASCII, still gets a temporary of a legal name.
    const std::string longName = std::string(247, 'n') + "\xC3\xBC\xC3\xBC";
    EXPECT_TRUE(kv::fs::ReplaceFileAtomically(folder + "/" + longName, [](const std::string& temporary) {
        const std::string name = stdfs::path(temporary).filename().string();
        EXPECT_LE(name.size(), 255u);
        EXPECT_TRUE(kv::ToUtf8(kv::FromUtf8(name)) == name) << "cut inside a character";
        return true;
    }));
    // The target bears its full name, as only the temporary's is shortened. The callback wrote
    // nothing, so the file it was given must already have existed.
    EXPECT_TRUE(stdfs::is_regular_file(folder + "/" + longName));
}

// Both files hold the same content, so a match has to come from where the paths lead and not from
// comparing data.
TEST_F(FileSystemTest, SameFileIsWhatThePathsLeadTo) {
    WriteFile(Path(L"bracket.kvlprt"), "x");
    WriteFile(Path(L"other.kvlprt"), "x");
    ASSERT_EQ(symlink(kv::ToUtf8(Path(L"bracket.kvlprt")).c_str(), kv::ToUtf8(Path(L"link.kvlprt")).c_str()),
              0);
    // For missing files there is nothing on disk to compare, so the cleaned paths decide, with
    // case kept. Two empty paths are not the same file, although their text is equal.
    struct Case {
        const char* what;
        std::wstring a, b;
        bool same;
    } cases[] = {
        {"one spelling", Path(L"bracket.kvlprt"), Path(L"bracket.kvlprt"), true},
        {"another spelling", Path(L"bracket.kvlprt"), Path(L"./bracket.kvlprt"), true},
        {"a link to it", Path(L"link.kvlprt"), Path(L"bracket.kvlprt"), true},
        {"another letter case that does not exist", Path(L"bracket.kvlprt"), Path(L"BRACKET.kvlprt"), false},
        {"two missing spellings of one path", Path(L"gone.kvlprt"), Path(L"./gone.kvlprt"), true},
        {"two missing paths in other letter case", Path(L"gone.kvlprt"), Path(L"GONE.kvlprt"), false},
        {"another file", Path(L"bracket.kvlprt"), Path(L"other.kvlprt"), false},
        {"an empty path", L"", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kv::fs::SameFile(c.a, c.b), c.same);
    }
}

// The parts keep their punctuation: the drive its colon, the directory its last separator and the
// extension its dot. That is why joining them gives back the exact path.
TEST(PathSplitTest, SplitAcceptsBothSeparatorsAndJoinRoundTrips) {
    struct Case {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* dir;
        const wchar_t* fname;
        const wchar_t* ext;
    };
    // The last dot after the last separator starts the extension, so bracket.v2.kvlprt splits
    // before .kvlprt, the dot in folder.d does not count, and .bashrc is all extension. A drive
    // needs a letter, so "1:" stays with the directory.
    for (const Case& c : {
             Case{L"C:\\Reports\\dnReport\\contents.htm", L"C:", L"\\Reports\\dnReport\\", L"contents",
                  L".htm"},
             Case{L"/home/u/parts/bracket.v2.kvlprt", L"", L"/home/u/parts/", L"bracket.v2", L".kvlprt"},
             Case{L"mixed/sep\\file", L"", L"mixed/sep\\", L"file", L""},
             Case{L"Bracket", L"", L"", L"Bracket", L""},
             Case{L"/folder.d/noext", L"", L"/folder.d/", L"noext", L""},
             Case{L".bashrc", L"", L"", L"", L".bashrc"},
             Case{L"1:\\x", L"", L"1:\\", L"x", L""},
             Case{L"", L"", L"", L"", L""},
         }) {
        wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, fname, ext);
        EXPECT_EQ(std::wstring(drive), c.drive) << kv::ToUtf8(c.path);
        EXPECT_EQ(std::wstring(dir), c.dir) << kv::ToUtf8(c.path);
        EXPECT_EQ(std::wstring(fname), c.fname) << kv::ToUtf8(c.path);
        EXPECT_EQ(std::wstring(ext), c.ext) << kv::ToUtf8(c.path);
        wchar_t joined[_MAX_PATH];
        _wmakepath(joined, drive, dir, fname, ext);
        EXPECT_EQ(std::wstring(joined), c.path);
    }
    // Here the directory lacks its last slash and the extension its dot; both are added in
    // joining.
    EXPECT_EQ(kv::fs::MakePath({L"", L"/tmp/reports", L"index", L"htm"}), L"/tmp/reports/index.htm");

    std::wstring longName(400, L'n');
    wchar_t fname[_MAX_FNAME];
    // Null skips a part that is not wanted. The 400 characters are cut to what the buffer holds,
    // with one place left for the terminator.
    _wsplitpath((L"/x/" + longName).c_str(), nullptr, nullptr, fname, nullptr);
    EXPECT_EQ(std::wstring(fname).size(), size_t(_MAX_FNAME - 1));
}

TEST(PlainNameTest, OnlyNamesThatStayOnePathPartPass) {
    struct Case {
        std::wstring name;
        bool plain;
    };
    // The length limit counts UTF-8 bytes, not characters: 255 times "x" passes, while 128 times
    // "é" makes 256 bytes and fails. Characters that Windows forbids in names are refused here
    // too.
    for (const Case& c : std::vector<Case>{
             {L"Report 1", true},
             {L"r\u00e9sum\u00e9.htm", true},
             {L".hidden", true},
             {L"", false},
             {L".", false},
             {L"..", false},
             {L". .", false},
             {L"a/b", false},
             {L"a\\b", false},
             {L"c:", false},
             {L"what?", false},
             {L"a*", false},
             {L"\"q\"", false},
             {L"<a>", false},
             {L"a|b", false},
             {L"tab\there", false},
             {std::wstring(255, L'x'), true},
             {std::wstring(256, L'x'), false},
             {std::wstring(128, L'\u00e9'), false}, // 256 bytes as UTF-8
         })
        EXPECT_EQ(kv::fs::IsPlainName(c.name), c.plain) << kv::ToUtf8(c.name);
}

} // namespace
