/*
 * Builds the small report that several tests share and prepares the state they run in. SetUp
 * clears the recorded requests, registry and writer, fixes clock and user, and stores a fresh
 * repository folder in the registry, where the writer finds it. WriteSampleReport then takes the
 * writer through a whole run, from RepBegin to RepEnd.
 */
#include "SampleReport.h"

#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemInfo.h"

void SetRepositoryValue(const CString& folder, bool terminated) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kCommonSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The registry takes a size in bytes, two per unit: "ab" is stored as 6 bytes with its zero
    // and as 4 without it.
    const DWORD units = static_cast<DWORD>(folder.GetLength() + (terminated ? 1 : 0));
    EXPECT_EQ(RegSetValueExW(key, kReportRepositoryValue, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(folder.GetString()), units * 2),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void ReportFixture::SetUp() {
    kv::ui::ResetForTests();
    kv::registry::ResetForTests();
    kv::report::ResetWriterForTests();
    SYSTEMTIME time{};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDay = 5;
    time.wHour = 0;
    time.wMinute = 7;
    time.wSecond = 9;
    kv::sys::SetFixedTime(time);
    kv::sys::SetUserName(L"tester");
    m_repository = CString(kv::fs::MakeUniqueFolder(L"reports"));
    // A fatal failure in SetUp keeps the test body from running without a repository.
    ASSERT_FALSE(m_repository.IsEmpty());
    SetRepositoryValue(m_repository);
}

void ReportFixture::TearDown() {
    // The writer goes first, so that no open report still uses the repository when the folder is
    // deleted.
    kv::report::ResetWriterForTests();
    kv::fs::DeleteCreatedPath(m_repository.Str());
    kv::sys::ResetForTests();
    kv::ui::ResetForTests();
}

// Returns an empty string when the name is taken or the folders cannot be made; callers check for
// that.
CString WriteSampleReport() {
    RepBegin(kCommonSettingsKey, L"Geometry Check");
    if (!RepIsReportNameFree(kCommonSettingsKey, L"Bracket check") ||
        !RepCreateReportFolders(L"Could not create the folder %s."))
        return CString();
    RepWriteTitle(L"Geometry Check Report", L"English", L"Report name:|", L"Bracket check", L"Document:|",
                  L"Bracket <A&B> \"rev 2\".kvlprt", L"Configuration:|", L"", L"Date:|", L"User:|", L"Report",
                  L"Report", L"", L"", L"", L"");

    RepSelectSection(REPORT_SECTION_RESULTS, L"Results");
    RepAddSection(3, L"Faces", true);
    RepAddTableRow(L"Face|Area|State");
    // The bar separates cells, so a bar inside a cell's text must be escaped, or "small|thin"
    // would become two cells.
    RepAddTableDataRow(L"Face 1|12.5|" + HtmlEscapeCell(L"small|thin"));
    RepAddTableDataRow(L"Face 2||changed");
    RepEndTable();
    RepAddTableTitle(L"Legend");
    // Three different bytes make a swap of red and blue visible.
    RepAddLegendRow(L"Changed", 0x123456);
    RepEndTable();

    RepSelectSection(REPORT_SECTION_IMAGES, L"Images");
    CStringArray views;
    views.Add(L"Front");
    views.Add(L"Top");
    RepSetViewNames(views);
    RepAddViewImages(L"Front", RepGetImagePath(L"Front"), RepGetImagePath(L"Front_after"), L"Before",
                     L"After");
    RepWriteReport(REPORT_OPTIONS_LAST);
    // Read while the writer is still open, as RepEnd closes it.
    const CString folder = RepGetReportFolder();
    RepEnd();
    return folder;
}
