// The report scan, the index files it reads, the overview page and the folder copies and deletes.
#include "ReportDeskFixture.h"

#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "reportdesk/CRepositoryMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

using RepositoryMgrTest = ReportDeskTest;

std::vector<std::wstring> Found(const CString& folder) {
    CStringArray list;
    CRepositoryMgr().FindReports(folder, list);
    std::vector<std::wstring> found;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        found.push_back(list[i].Str());
    return found;
}

std::string ReadFile(const CString& path) {
    const auto bytes = kv::text::ReadBytes(kv::text::FilePath(path));
    return bytes ? *bytes : std::string();
}

} // namespace

TEST_F(RepositoryMgrTest, ReadsTheFourValuesFromUtf16AndEightBitIndexFiles) {
    IndexValues values;
    values.reportName = L"Bracket check";
    values.toolName = L"Compare Features";
    values.user = L"m\u00FCller";
    values.date = L"10/03/2026";
    for (bool utf16 : {true, false}) {
        SCOPED_TRACE(utf16 ? "UTF-16LE" : "8-bit");
        const CString folder = m_repository + (utf16 ? L"/wide" : L"/narrow");
        WriteReport(folder, values, utf16);
        CString text;
        ASSERT_TRUE(CRepositoryMgr::ReadIndexText(folder + L"/dnReportIndex.htm", text));
        const dnReportFields fields = CRepositoryMgr::ExtractFields(text);
        EXPECT_EQ(fields.reportName, L"Bracket check");
        EXPECT_EQ(fields.toolName, L"Compare Features");
        EXPECT_EQ(fields.user, L"m\u00FCller");
        EXPECT_EQ(fields.date, L"10/03/2026");
        // Lines are joined without their line feeds; a UTF-16 file keeps its carriage returns.
        EXPECT_EQ(text.Find(L'\n'), -1);
        EXPECT_EQ(text.Find(L'\r') >= 0, utf16);
    }
    CString text;
    EXPECT_FALSE(CRepositoryMgr::ReadIndexText(m_repository + L"/missing/dnReportIndex.htm", text));
}

TEST_F(RepositoryMgrTest, FieldValuesAreTheQuotedContentUpToTheTagEnd) {
    struct Case {
        const wchar_t* text;
        const wchar_t* user;
    };
    const Case cases[] = {
        {L"<meta http-equiv=\"User\" content=\"ann\">", L"ann"},
        {L"<meta http-equiv=\"User\" content=\"abc>d\">",
         L"ab"},                                              // cut at the ">", less the character before it
        {L"<meta http-equiv=\"User\" content=ann>", L"n"},    // unquoted: first and last lost
        {L"<meta http-equiv=\"User\" content=\"\">", L""},    // nothing between the quotes
        {L"<meta http-equiv=\"User\" content", L""},          // no "=" after the name
        {L"<meta http-equiv=\"User\" content=\"ann\"", L""},  // no ">" after the "="
        {L"<meta http-equiv=\"user\" content=\"ann\">", L""}, // the name is case-sensitive
        {L"User=\"first\"> User=\"second\">", L"first"},      // the first occurrence counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text));
        EXPECT_EQ(CRepositoryMgr::ExtractField(c.text, L"User").Str(), c.user);
    }
}

TEST_F(RepositoryMgrTest, ScanFindsOneReportPerFolderOutsideRecentFolders) {
    WriteReport(m_repository + L"/A", {});
    WriteReport(m_repository + L"/B", {}, false);
    WriteReport(m_repository + L"/Recent/C", {});
    WriteReport(m_repository + L"/MyRecentOnes/D", {});
    WriteReport(m_repository + L"/recent/E", {}); // lower case excludes nothing
    WriteReport(m_repository + L"/.hidden", {});
    // Not a report: its sub-folders, listed after its index file, are still visited.
    WriteReport(m_repository + L"/F", {}, true, false);
    WriteReport(m_repository + L"/F/inner", {});
    // A report ends its folder's walk: the nested report after its index file is not listed.
    WriteReport(m_repository + L"/G", {});
    WriteReport(m_repository + L"/G/zz", {});

    const std::wstring root = m_repository.Str();
    const std::vector<std::wstring> expected = {
        root + L"/A/dnReportIndex.htm", root + L"/B/dnReportIndex.htm", root + L"/F/inner/dnReportIndex.htm",
        root + L"/G/dnReportIndex.htm", root + L"/recent/E/dnReportIndex.htm"};
    EXPECT_EQ(Found(m_repository), expected);
    EXPECT_EQ(Found(m_repository + L"/"), expected);
    // A repository whose own path holds the word lists nothing.
    EXPECT_TRUE(Found(m_repository + L"/MyRecentOnes").empty());
}

TEST_F(RepositoryMgrTest, ScanListsReportsInFoldersNamedOutsideAscii) {
    // Names with a letter outside ASCII, CJK and an emoji, whatever the process locale.
    const std::wstring names[] = {L"Pr\u00FCfung", L"\u5831\u544A/\u4E2D", L"walls-\U0001F600"};
    for (const std::wstring& name : names)
        WriteReport(m_repository + L"/" + name.c_str(), {});
    WriteReport(m_repository + L"/plain", {});
    const std::wstring root = m_repository.Str();
    std::vector<std::wstring> expected;
    for (const std::wstring& name : names)
        expected.push_back(root + L"/" + name + L"/dnReportIndex.htm");
    expected.push_back(root + L"/plain/dnReportIndex.htm");
    std::vector<std::wstring> found = Found(m_repository);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
}

TEST_F(RepositoryMgrTest, ScanDoesNotFollowLinkedFolders) {
    WriteReport(m_repository + L"/A", {});
    std::filesystem::create_directory_symlink(m_repository.Str(), (m_repository + L"/A/dnReport/loop").Str());
    WriteReport(m_repository + L"/B", {});
    std::filesystem::create_directory_symlink(m_repository.Str(), (m_repository + L"/B/again").Str());
    EXPECT_EQ(Found(m_repository).size(), 2u);
}

TEST_F(RepositoryMgrTest, IndexPageMatchesTheGoldenPage) {
    IndexValues first;
    first.reportName = L"Bracket & <A \"rev 2\"";
    first.toolName = L"Compare Features";
    first.date = L"10/03/2026";
    WriteReport(m_repository + L"/Bracket check", first, false);
    IndexValues second;
    second.reportName = L"\u03A9 plate"; // no ISO-8859-1 form: "?"
    second.user = L"m\u00FCller";
    WriteReport(m_repository + L"/plate", second);
    // Listed on the page although the list leaves it out, and read as empty values.
    WriteReport(m_repository + L"/Recent", {}, true, false);
    // Not a report folder of this page: the index file's name differs in case, or it is nested.
    WriteText(m_repository + L"/other/DNREPORTINDEX.HTM", "x");
    WriteReport(m_repository + L"/plate/nested", {});

    CRepositoryMgr manager;
    WriteText(m_repository + L"/Index.html", "an old page");
    ASSERT_EQ(manager.WriteIndexPage(m_repository + L"/"), 1);
    std::string page = ReadFile(m_repository + L"/Index.html");
    const std::string root = kv::ToUtf8(m_repository.Str());
    for (size_t at = page.find(root); at != std::string::npos; at = page.find(root))
        page.replace(at, root.size(), "{REPOSITORY}");
    const std::string golden = ReadFile(CString(KV_TESTDATA "/Index.html"));
    EXPECT_EQ(page, golden);
}

TEST_F(RepositoryMgrTest, IndexPageIsRemovedInAnyCaseAndReportsAFolderItCannotWriteTo) {
    WriteText(m_repository + L"/INDEX.HTML", "old");
    WriteText(m_repository + L"/keep.html", "keep");
    CRepositoryMgr manager;
    manager.RemoveIndexPage(m_repository);
    EXPECT_FALSE(Exists(m_repository + L"/INDEX.HTML"));
    EXPECT_TRUE(Exists(m_repository + L"/keep.html"));

    kv::ui::ScopedScript script;
    script.msgbox().text(L"*Index.html could not be created*").answer(IDOK);
    EXPECT_EQ(manager.WriteIndexPage(m_repository + L"/missing"), 0);
    EXPECT_FALSE(Exists(m_repository + L"/missing"));
}

TEST_F(RepositoryMgrTest, CopyCreatesEveryLevelAndFailsWhenAnyPageFails) {
    WriteReport(m_repository + L"/R1", {});
    WriteText(m_repository + L"/R1/dnReport/b.htm", "b");
    CRepositoryMgr manager;
    const CString nested = m_repository + L"/out/a/b";
    EXPECT_NE(manager.CopyReportTo(nested, m_repository + L"/R1/dnReportIndex.htm"), 0);
    EXPECT_EQ(ReadFile(nested + L"/R1/dnReportIndex.htm"), ReadFile(m_repository + L"/R1/dnReportIndex.htm"));
    EXPECT_EQ(ReadFile(nested + L"/R1/dnReport/jpeg/view.jpg"), "jpeg");
    EXPECT_EQ(ReadFile(nested + L"/R1/dnReport/b.htm"), "b");

    // A page that cannot be copied fails the copy although later pages arrive.
    const CString blocked = m_repository + L"/blocked";
    std::filesystem::create_directories((blocked + L"/R1/dnReport/details.htm").Str());
    kv::ui::ScopedScript script;
    EXPECT_EQ(manager.CopyReportTo(blocked, m_repository + L"/R1/dnReportIndex.htm"), 0);
    EXPECT_EQ(ReadFile(blocked + L"/R1/dnReport/jpeg/view.jpg"), "jpeg");

    // A report copied onto itself is refused and left whole.
    script.msgbox().answer(IDOK);
    EXPECT_EQ(manager.CopyReportTo(m_repository, m_repository + L"/R1/dnReportIndex.htm"), 0);
    EXPECT_EQ(ReadFile(m_repository + L"/R1/dnReport/b.htm"), "b");
    EXPECT_FALSE(ReadFile(m_repository + L"/R1/dnReportIndex.htm").empty());
}

TEST_F(RepositoryMgrTest, DeleteFolderLeavesAFolderHoldingAHiddenFile) {
    WriteReport(m_repository + L"/R1", {});
    WriteText(m_repository + L"/R1/dnReport/.hidden", "h");
    CRepositoryMgr manager;
    EXPECT_EQ(manager.DeleteFolder(m_repository + L"/R1/dnReport"), 0);
    EXPECT_TRUE(Exists(m_repository + L"/R1/dnReport/.hidden"));
    WriteReport(m_repository + L"/R2", {});
    EXPECT_EQ(manager.DeleteFolder(m_repository + L"/R2/dnReport/"), 1);
    EXPECT_FALSE(Exists(m_repository + L"/R2/dnReport"));
}

namespace {

/// A folder outside the repository that links in reports point at, with one file and one
/// sub-folder; it tells whether anything in it changed.
class Outside {
public:
    Outside() : m_folder(kv::fs::MakeUniqueFolder(L"outside")) {
        std::filesystem::create_directories(m_folder / "sub");
        std::ofstream(m_folder / "keep.txt") << "precious";
        std::ofstream(m_folder / "sub" / "inner.txt") << "precious";
    }
    ~Outside() { kv::fs::DeleteCreatedPath(m_folder.wstring()); }
    const std::filesystem::path& Path() const { return m_folder; }
    std::vector<std::string> Listing() const {
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder))
            entries.push_back(std::filesystem::relative(entry.path(), m_folder).string());
        std::sort(entries.begin(), entries.end());
        return entries;
    }
    bool Untouched() const {
        return Listing() == std::vector<std::string>{"keep.txt", "sub", "sub/inner.txt"} &&
               ReadFile(CString((m_folder / "keep.txt").wstring().c_str())) == "precious";
    }

private:
    std::filesystem::path m_folder;
};

bool IsLinkPath(const CString& path) {
    return std::filesystem::is_symlink(kv::ToUtf8(path.Str()));
}

} // namespace

TEST_F(RepositoryMgrTest, DeleteRemovesLinksAtEveryLevelAndNeverWhatTheyPointTo) {
    const Outside outside;
    const std::string target = outside.Path().string();
    // The pages folder itself a link; links to a folder and to a file inside a pages folder.
    WriteReport(m_repository + L"/R1", {});
    std::filesystem::remove_all(kv::ToUtf8((m_repository + L"/R1/dnReport").Str()));
    std::filesystem::create_directory_symlink(target, kv::ToUtf8((m_repository + L"/R1/dnReport").Str()));
    WriteReport(m_repository + L"/R2", {});
    std::filesystem::create_directory_symlink(target,
                                              kv::ToUtf8((m_repository + L"/R2/dnReport/jpeg/d").Str()));
    std::filesystem::create_symlink(target + "/keep.txt",
                                    kv::ToUtf8((m_repository + L"/R2/dnReport/f").Str()));
    CRepositoryMgr manager;
    for (const wchar_t* report : {L"/R1/dnReport", L"/R2/dnReport/"}) {
        SCOPED_TRACE(kv::ToUtf8(report));
        EXPECT_EQ(manager.DeleteFolder(m_repository + report), 1);
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::symlink_status(kv::ToUtf8((m_repository + report).Str()))));
        EXPECT_TRUE(outside.Untouched());
    }
}

TEST_F(RepositoryMgrTest, CopyNeitherFollowsNorCopiesLinksAndReplacesLinksWhereItWrites) {
    const Outside outside;
    const std::string target = outside.Path().string();
    const CString destination = m_repository + L"/out";
    CRepositoryMgr manager;
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();

    // A report whose pages folder or index file is a link is not copied at all.
    WriteReport(m_repository + L"/Linked", {});
    std::filesystem::remove_all(kv::ToUtf8((m_repository + L"/Linked/dnReport").Str()));
    std::filesystem::create_directory_symlink(target, kv::ToUtf8((m_repository + L"/Linked/dnReport").Str()));
    EXPECT_EQ(manager.CopyReportTo(destination, m_repository + L"/Linked/dnReportIndex.htm"), 0);
    EXPECT_FALSE(Exists(destination + L"/Linked/dnReport/keep.txt"));
    WriteReport(m_repository + L"/LinkedIndex", {});
    std::filesystem::remove(kv::ToUtf8((m_repository + L"/LinkedIndex/dnReportIndex.htm").Str()));
    std::filesystem::create_symlink(target + "/keep.txt",
                                    kv::ToUtf8((m_repository + L"/LinkedIndex/dnReportIndex.htm").Str()));
    EXPECT_EQ(manager.CopyReportTo(destination, m_repository + L"/LinkedIndex/dnReportIndex.htm"), 0);
    EXPECT_FALSE(Exists(destination + L"/LinkedIndex/dnReportIndex.htm"));

    // Links inside a report's pages are left out of the copy.
    WriteReport(m_repository + L"/R1", {});
    std::filesystem::create_directory_symlink(target, kv::ToUtf8((m_repository + L"/R1/dnReport/d").Str()));
    std::filesystem::create_symlink(target + "/keep.txt",
                                    kv::ToUtf8((m_repository + L"/R1/dnReport/f").Str()));
    EXPECT_NE(manager.CopyReportTo(destination, m_repository + L"/R1/dnReportIndex.htm"), 0);
    EXPECT_EQ(ReadFile(destination + L"/R1/dnReport/jpeg/view.jpg"), "jpeg");
    EXPECT_FALSE(Exists(destination + L"/R1/dnReport/d"));
    EXPECT_FALSE(Exists(destination + L"/R1/dnReport/f"));

    // Copied over a report whose pages folder, picture folder and index file are links: the
    // links are replaced by the copy and their targets keep what they held.
    const CString copy = destination + L"/R1";
    std::filesystem::remove_all(kv::ToUtf8(copy.Str()));
    std::filesystem::create_directories(kv::ToUtf8(copy.Str()));
    std::filesystem::create_directory_symlink(target, kv::ToUtf8((copy + L"/dnReport").Str()));
    std::filesystem::create_symlink(target + "/keep.txt", kv::ToUtf8((copy + L"/dnReportIndex.htm").Str()));
    EXPECT_NE(manager.CopyReportTo(destination, m_repository + L"/R1/dnReportIndex.htm"), 0);
    EXPECT_FALSE(IsLinkPath(copy + L"/dnReport"));
    EXPECT_FALSE(IsLinkPath(copy + L"/dnReportIndex.htm"));
    EXPECT_EQ(ReadFile(copy + L"/dnReport/details.htm"), "<html><body>details</body></html>");
    std::filesystem::remove_all(kv::ToUtf8((copy + L"/dnReport/jpeg").Str()));
    std::filesystem::create_directory_symlink(target + "/sub", kv::ToUtf8((copy + L"/dnReport/jpeg").Str()));
    EXPECT_NE(manager.CopyReportTo(destination, m_repository + L"/R1/dnReportIndex.htm"), 0);
    EXPECT_FALSE(IsLinkPath(copy + L"/dnReport/jpeg"));
    EXPECT_EQ(ReadFile(copy + L"/dnReport/jpeg/view.jpg"), "jpeg");
    EXPECT_TRUE(outside.Untouched());
}

TEST_F(RepositoryMgrTest, AnIndexFileOverTheCapIsReadNoFurtherSkippedAndNamed) {
    WriteReport(m_repository + L"/A", {});
    WriteReport(m_repository + L"/Big", {}, false);
    // A valid head followed by more than the listing ever reads.
    {
        std::ofstream big(kv::ToUtf8((m_repository + L"/Big/dnReportIndex.htm").Str()),
                          std::ios::binary | std::ios::app);
        big << std::string(CRepositoryMgr::kIndexFileLimit, ' ');
    }
    CString text;
    bool tooLarge = false;
    EXPECT_FALSE(CRepositoryMgr::ReadIndexText(m_repository + L"/Big/dnReportIndex.htm", text, &tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_TRUE(CRepositoryMgr::ReadIndexText(m_repository + L"/A/dnReportIndex.htm", text, &tooLarge));
    EXPECT_FALSE(tooLarge);

    CStringArray list;
    CRepositoryMgr manager;
    manager.FindReports(m_repository, list);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], m_repository + L"/A/dnReportIndex.htm");
    ASSERT_EQ(manager.OversizedIndexFiles().GetSize(), 1);
    EXPECT_EQ(manager.OversizedIndexFiles()[0], m_repository + L"/Big/dnReportIndex.htm");
    // A pipe of the index file's name is not waited on.
    std::filesystem::create_directories(kv::ToUtf8((m_repository + L"/Pipe").Str()));
    ASSERT_EQ(mkfifo(kv::ToUtf8((m_repository + L"/Pipe/dnReportIndex.htm").Str()).c_str(), 0600), 0);
    EXPECT_FALSE(CRepositoryMgr::ReadIndexText(m_repository + L"/Pipe/dnReportIndex.htm", text, &tooLarge));
    CStringArray again;
    manager.FindReports(m_repository, again);
    EXPECT_EQ(again.GetSize(), 1);
    // A later scan starts a new list.
    manager.FindReports(m_repository + L"/A", list);
    EXPECT_EQ(manager.OversizedIndexFiles().GetSize(), 0);
}
