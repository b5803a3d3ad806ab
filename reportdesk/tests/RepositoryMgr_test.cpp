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
