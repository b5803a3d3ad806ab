/*
 * Checks the path and folder helpers, the recursive file list and the opening of text files. The
 * path tests are tables of inputs and expected parts and touch no disk. The others use a fixture
 * that gives each test a new root folder and clears the recorded UI requests and the remembered
 * tool folder, so no test sees what another left behind.
 */
#include "frameworkbase/FileHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "pageframework/report/dnFileList.h"

#include "Folders.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class FileHelpers : public testing::Test {
protected:
    void SetUp() override {
        kv::ui::ResetForTests();
        m_root = CString(kv::fs::MakeUniqueFolder(L"helpers"));
        // Without a root, the paths built below would start at "/", so a failure here keeps the
        // test body from running.
        ASSERT_FALSE(m_root.IsEmpty());
    }
    void TearDown() override {
        kv::fs::DeleteCreatedPath(m_root.Str());
        // MakeToolTempFolder gives the same folder again once it has made one; the fallback test
        // needs it to start afresh.
        kv::report::ResetToolTempFolderForTests();
        kv::ui::ResetForTests();
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on and fails at
    // its own checks.
    void Touch(const CString& relative) { ASSERT_TRUE(kv::text::WriteBytes(m_root + L"/" + relative, "x")); }
    CString m_root;
};

TEST(dnSplitPath, SplitsIntoDriveFolderTitleAndExtension) {
    struct Case {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* directory;
        const wchar_t* title;
        const wchar_t* extension;
        const wchar_t* folderWithoutSeparator;
    };
    // Only the last dot of the file name starts the extension: "archive.tar.gz" splits into
    // "archive.tar" and ".gz", and the dot in "/a.b/" is ignored. The folder loses its final
    // separator except at a root, where "/" and "C:\" keep it.
    const Case cases[] = {
        {L"/reports/R1", L"", L"/reports/", L"R1", L"", L"/reports"},
        {L"C:\\Reports\\R1", L"C:", L"\\Reports\\", L"R1", L"", L"C:\\Reports"},
        {L"/a.b/c.txt", L"", L"/a.b/", L"c", L".txt", L"/a.b"},
        {L"/x/archive.tar.gz", L"", L"/x/", L"archive.tar", L".gz", L"/x"},
        {L"C:\\file.txt", L"C:", L"\\", L"file", L".txt", L"C:\\"},
        {L"/file", L"", L"/", L"file", L"", L"/"},
        {L"name.jpg", L"", L"", L"name", L".jpg", L""},
        {L"/folder/", L"", L"/folder/", L"", L"", L"/folder"},
        {L"", L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        const dnSplitPath split(c.path);
        SCOPED_TRACE(kv::ToUtf8(c.path));
        EXPECT_EQ(split.GetDrive(), c.drive);
        EXPECT_EQ(split.GetDirectory(), c.directory);
        EXPECT_EQ(split.GetFileTitle(), c.title);
        EXPECT_EQ(split.GetExtension(), c.extension);
        EXPECT_EQ(split.GetFolderWithoutSeparator(), c.folderWithoutSeparator);
        EXPECT_EQ(split.GetFileName(), CString(c.title) + c.extension);
        EXPECT_EQ(split.GetPathWithoutExtension(), CString(c.drive) + c.directory + c.title);
    }
}

// The directory is 300 letters and two slashes, hence 302; neither part may be cut to a fixed
// length.
TEST(dnSplitPath, LongPartsAreKeptWhole) {
    const std::wstring title(400, L'n');
    const dnSplitPath split(CString(L"/" + std::wstring(300, L'd') + L"/" + title + L".jpg"));
    EXPECT_EQ(split.GetFileName(), CString(title + L".jpg"));
    EXPECT_EQ(split.GetDirectory().GetLength(), 302);
}

// Despite the name, backslashes become forward slashes. The first two characters are left alone,
// which keeps the "\\" of a server path; for the same reason "a\" stays unchanged, its backslash
// being the second character.
TEST(ToBackslashes, NormalisesSeparatorsFromTheThirdCharacterOn) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"//server/share/x", L"//server/share/x"},
        {L"\\\\server\\share\\x", L"\\\\server/share/x"},
        {L"/a\\b\\c.txt", L"/a/b/c.txt"},
        {L"a\\", L"a\\"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToBackslashes(c.path), c.expected) << kv::ToUtf8(c.path);
}

TEST_F(FileHelpers, CreateFolderPathMakesTheFoldersLeadingToAFile) {
    const CString file = m_root + L"/a/b/c/report.txt";
    EXPECT_TRUE(CreateFolderPath(file));
    EXPECT_TRUE(IsFolder(m_root + L"/a/b/c"));
    EXPECT_FALSE(IsFolder(file));
    // Everything exists now: the last creation fails and nothing changes.
    EXPECT_FALSE(CreateFolderPath(file));
    // No folder leads to this file, so there is nothing to create and the call succeeds.
    EXPECT_TRUE(CreateFolderPath(L"report.txt"));
}

TEST_F(FileHelpers, ToolTempFolderIsPrivateAndReused) {
    const CString temp = GetTempFolder();
    ASSERT_FALSE(temp.IsEmpty());
    // The final slash makes the prefix check below compare a whole folder name, not just its
    // beginning.
    EXPECT_EQ(temp.Right(1), L"/");
    const CString folder = MakeToolTempFolder();
    EXPECT_EQ(folder.Left(temp.GetLength()), temp);
    EXPECT_NE(folder, temp + L"VADedizoziz2016");
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_TRUE(kv::fs::WasCreatedByThisProcess(folder.Str()));
    EXPECT_EQ(MakeToolTempFolder(), folder);
}

TEST_F(FileHelpers, ToolTempFolderFallsBackToTheTempFolderWhenItCannotBeMade) {
    // Removing the write permission does not stop root, so the fallback could not be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "the super-user writes into read-only folders";
    const CString temp = GetTempFolder();
    fs::permissions(kv::ToUtf8(temp.Str()), fs::perms::owner_write, fs::perm_options::remove);
    const CString folder = MakeToolTempFolder();
    // Restored before the result is checked, so that folders can be made there again whatever the
    // outcome.
    fs::permissions(kv::ToUtf8(temp.Str()), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(folder, temp);
}

TEST_F(FileHelpers, FileListPutsSubFolderListsFirstInReverseOrder) {
    // The closing slash makes "inner" part of the folder path; without it the name would be taken
    // for the file and not created.
    ASSERT_TRUE(CreateFolderPath(m_root + L"/a/inner/"));
    ASSERT_TRUE(CreateFolderPath(m_root + L"/b/"));
    Touch(L"top1.txt");
    Touch(L"top2.txt");
    Touch(L"skip.log");
    Touch(L"a/a1.txt");
    Touch(L"a/inner/deep.txt");
    Touch(L"b/b1.txt");
    Touch(L"b/b2.txt");
    // A link back to the root: a list that followed it would go round in circles or show files
    // under "loop/".
    fs::create_directory_symlink(kv::ToUtf8(m_root.Str()), kv::ToUtf8((m_root + L"/loop").Str()));

    dnFileList list(m_root + L"/*.*");
    std::vector<std::wstring> names;
    POSITION position = list.GetHeadPosition();
    while (position)
        names.push_back(list.GetNext(position).Mid(m_root.GetLength() + 1).Str());
    // Folder b comes before a, each folder's own files follow those of its sub-folders, and the
    // root's files come last. Within one folder the files are in name order.
    const std::vector<std::wstring> expected = {L"b/b1.txt", L"b/b2.txt", L"a/inner/deep.txt", L"a/a1.txt",
                                                L"skip.log", L"top1.txt", L"top2.txt"};
    EXPECT_EQ(names, expected);

    // Only top1.txt and top2.txt count; the text files in a and b are not reached with this
    // pattern.
    dnFileList texts(m_root + L"/*.txt");
    EXPECT_EQ(texts.GetCount(), 2);
}

TEST_F(FileHelpers, TextFilesOpenThroughTheShellWithThePathUnchanged) {
    EXPECT_FALSE(OpenInNotepad(L""));
    EXPECT_TRUE(kv::ui::Requests().empty());

    // Quotes, spaces, a backslash and an ampersand would all show up as changes if the path were
    // quoted or normalised on its way to the shell request.
    const CString path = L"/tmp/a \"quoted\" name\\ & more.txt";
    ASSERT_TRUE(OpenInNotepad(path));
    const auto requests = kv::ui::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, kv::ui::Kind::Shell);
    EXPECT_EQ(requests[0].text, path.Str());
}

} // namespace
