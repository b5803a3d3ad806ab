/*
 * Drives the report writer against a real temporary repository and checks the files, return codes
 * and messages it leaves. A run opens with RepBegin, gets its location from InitReportLocation or
 * from the pair RepIsReportNameFree and RepCreateReportFolders, collects sections, and is put in
 * place by RepWriteReport; RepEnd closes it. Until then the report is built in a hidden folder in
 * the repository, which the tests on failed and killed runs look for. Writer, location and
 * recorded requests are shared by the process, so the fixture resets them between tests.
 */
#include "pageframework/report/dnRepWriter.h"

#include "Folders.h"
#include "SampleReport.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Utf8(const CString& text) {
    return kv::ToUtf8(text.Str());
}

bool Exists(const CString& path) {
    return fs::exists(Utf8(path));
}

/// The text of a written page after its byte-order mark; "<no mark>" when it has none.
std::wstring PageText(const CString& path) {
    // The mark is checked on the raw bytes, so a page without it cannot pass for an empty one.
    const auto bytes = kv::text::ReadBytes(path);
    if (!bytes || bytes->compare(0, 2, "\xFF\xFE") != 0)
        return L"<no mark>";
    return kv::text::Decode(*bytes);
}

// Leaves out other kinds of request, such as the one for opening a page on the desktop, so an
// empty result means that no message box was shown.
std::vector<std::wstring> MessageTexts() {
    std::vector<std::wstring> texts;
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::MsgBox)
            texts.push_back(request.text);
    return texts;
}

/// Compares a written page byte for byte with a golden file kept as UTF-8 text; on a
/// difference the page is left beside the test program as <golden>.actual.
void ExpectGolden(const CString& written, const char* golden) {
    const std::string goldenPath = std::string(KV_REPORT_TESTDATA) + "/" + golden;
    const auto expected = kv::text::ReadBytes(goldenPath);
    const auto actual = kv::text::ReadBytes(written);
    ASSERT_TRUE(actual) << Utf8(written);
    // A missing golden file counts as empty text, so the comparison fails and the .actual file is
    // still written, ready to become the first golden file.
    const std::string expectedBytes = kv::text::EncodeUtf16LE(kv::FromUtf8(expected.value_or("")), true);
    // The golden text is encoded the way pages are stored, which makes the byte-order mark and the
    // line ends part of the comparison.
    if (*actual == expectedBytes)
        return;
    std::ofstream(std::string(golden) + ".actual", std::ios::binary) << kv::ToUtf8(kv::text::Decode(*actual));
    ADD_FAILURE() << Utf8(written) << " differs from " << golden << "; see " << golden << ".actual";
}

class ReportWriter : public ReportFixture {
protected:
    CString Report(const wchar_t* name) const { return m_repository + L"/" + name; }
    // Opens a writer and sets its location in one step. The 1 allows an existing report folder, so
    // a test can call this again for the same name. The assertion leaves only this helper when it
    // fails, not the test that called it.
    void BeginAt(const wchar_t* name) {
        RepBegin(kCommonSettingsKey, L"Tool");
        int code = -1;
        ASSERT_TRUE(InitReportLocation(m_repository + L"/", name, 1, code));
    }
};

TEST_F(ReportWriter, SmallReportMatchesTheGoldenPages) {
    const CString folder = WriteSampleReport();
    ASSERT_EQ(folder, Report(L"Bracket check"));
    ExpectGolden(folder + L"/dnReportIndex.htm", "sample_index.htm");
    ExpectGolden(folder + L"/dnReport/details.htm", "sample_details.htm");
    ExpectGolden(folder + L"/dnReport/contents.htm", "sample_contents.htm");
    EXPECT_TRUE(IsFolder(folder + L"/dnReport/jpeg"));
    // A successful run shows no message box at all.
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ReportWriter, DocumentNameStandsEscapedInThePage) {
    const CString folder = WriteSampleReport();
    const std::wstring details = PageText(folder + L"/dnReport/details.htm");
    EXPECT_NE(details.find(L"Bracket &lt;A&amp;B&gt; &quot;rev 2&quot;.kvlprt"), std::wstring::npos);
    // The raw forms are searched for as well, because one escaped copy does not rule out an
    // unescaped one elsewhere in the page.
    EXPECT_EQ(details.find(L"<A&B>"), std::wstring::npos);
    EXPECT_EQ(details.find(L"\"rev 2\""), std::wstring::npos);
}

TEST_F(ReportWriter, WritingAgainReplacesThePagesAndKeepsOlderPictures) {
    const CString folder = WriteSampleReport();
    ASSERT_TRUE(kv::text::WriteBytes(folder + L"/dnReport/jpeg/Old.jpg", "old"));
    RepBegin(kCommonSettingsKey, L"Other Tool");
    int code = -1;
    ASSERT_TRUE(InitReportLocation(m_repository + L"/", L"Bracket check", 1, code));
    // This second run adds no title and no sections, so whatever the pages still held of the
    // sample report would have to come from the first run.
    RepWriteReport(REPORT_OPTIONS_LAST);
    EXPECT_EQ(kv::text::ReadBytes(folder + L"/dnReportIndex.htm"), std::string("\xFF\xFE"));
    EXPECT_EQ(PageText(folder + L"/dnReport/details.htm").find(L"Bracket"), std::wstring::npos);
    // Pages are replaced, but pictures already in the folder are carried over.
    EXPECT_TRUE(Exists(folder + L"/dnReport/jpeg/Old.jpg"));
}

TEST_F(ReportWriter, ReportNamesRefusedAndAccepted) {
    struct Case {
        std::wstring name;
        bool valid;
        const wchar_t* folder; // the report folder made for an accepted name
    };
    // Spaces around a name are dropped before it is judged, so " . " is refused like ".". Dots are
    // refused only where they make up the whole name "." or "..". 256 characters are one more than
    // a Linux file name can hold.
    const Case cases[] = {
        {L"R1", true, L"R1"},
        {L"  Bracket check  ", true, L"Bracket check"},
        {L"v1.2", true, L"v1.2"},
        {L"...x", true, L"...x"},
        {L".", false, nullptr},
        {L"..", false, nullptr},
        {L" . ", false, nullptr},
        {L"", false, nullptr},
        {L"   ", false, nullptr},
        {L"a/b", false, nullptr},
        {L"../up", false, nullptr},
        {L"a\\b", false, nullptr},
        {L"C:x", false, nullptr},
        {L"a*b", false, nullptr},
        {L"a?b", false, nullptr},
        {L"a\"b", false, nullptr},
        {L"<b>", false, nullptr},
        {L"a|b", false, nullptr},
        {L"line\nbreak", false, nullptr},
        {std::wstring(256, L'n'), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        // Clears the location of the previous case, which would otherwise still be valid when a
        // refused name is checked.
        kv::report::ResetWriterForTests();
        RepBegin(kCommonSettingsKey, L"Tool");
        CString trimmed = c.name;
        // The validity check gets the trimmed name, but InitReportLocation gets it as typed and
        // must trim it itself: "  Bracket check  " ends up in the folder "Bracket check".
        EXPECT_EQ(IsValidReportName(trimmed.Trim()), c.valid);
        int code = -1;
        EXPECT_EQ(InitReportLocation(m_repository + L"/", c.name, 0, code), c.valid);
        EXPECT_EQ(code, c.valid ? REPORT_LOCATION_OK : REPORT_LOCATION_BAD_NAME);
        EXPECT_EQ(kv::report::IsLocationValid(), c.valid);
        if (c.valid) {
            // The folder is looked for after writing, since that is when a report appears under
            // its name.
            EXPECT_TRUE(RepWriteReport(0));
            EXPECT_TRUE(IsFolder(Report(c.folder) + L"/dnReport/jpeg"));
        }
    }
    // Nothing was made beside the repository.
    EXPECT_FALSE(Exists(m_repository + L"/../up"));
}

TEST_F(ReportWriter, InitReportLocationReusesAFolderOnlyWhenAllowed) {
    RepBegin(kCommonSettingsKey, L"Tool");
    ASSERT_TRUE(fs::create_directory(Utf8(Report(L"R1"))));
    int code = -1;
    // With 0 an existing folder is refused, with a code of its own so that a caller can tell it
    // from a bad name.
    EXPECT_FALSE(InitReportLocation(m_repository + L"/", L"R1", 0, code));
    EXPECT_EQ(code, REPORT_LOCATION_EXISTS);
    EXPECT_FALSE(kv::report::IsLocationValid());
    // The refusal must leave the existing folder as it was.
    EXPECT_FALSE(IsFolder(Report(L"R1") + L"/dnReport"));

    // Reused, the folder gets the sub-folders the pages and pictures need.
    EXPECT_TRUE(InitReportLocation(m_repository + L"/", L"R1", 1, code));
    EXPECT_EQ(code, REPORT_LOCATION_OK);
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_TRUE(IsFolder(Report(L"R1") + L"/dnReport/jpeg"));

    // A parent given without its separator still gets the report inside it.
    EXPECT_TRUE(InitReportLocation(m_repository, L"R2", 0, code));
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_TRUE(IsFolder(Report(L"R2") + L"/dnReport/jpeg"));
    RepBegin(L"Software\\Missing", L"Tool");
    // A new writer with a key that holds no value keeps the location set before it.
    EXPECT_EQ(RepGetReportFolder(), Report(L"R2"));
}

TEST_F(ReportWriter, InitReportLocationFailsWhereNoFolderCanBeMade) {
    // A plain file stands where the parent folder should be, so neither the report folder nor a
    // chain below it can be made.
    ASSERT_TRUE(kv::text::WriteBytes(Report(L"file"), "x"));
    int code = -1;
    EXPECT_FALSE(InitReportLocation(Report(L"file") + L"/", L"R1", 0, code));
    EXPECT_EQ(code, REPORT_LOCATION_NOT_CREATED);
    EXPECT_FALSE(InitReportLocation(Report(L"file/deeper") + L"/", L"R1", 0, code));
    EXPECT_EQ(code, REPORT_LOCATION_NOT_CREATED);
    EXPECT_FALSE(kv::report::IsLocationValid());
    // The scripted step tells of failure by its code alone; message boxes belong to the
    // interactive step.
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ReportWriter, InitReportLocationMakesTheChainFromTheWorkingFolder) {
    RepBegin(kCommonSettingsKey, L"Tool");
    int code = -1;
    // A missing chain is made, and the location keeps the absolute folder.
    EXPECT_TRUE(InitReportLocation(Report(L"a/\u00FC/\U0001F600") + L"/", L"R1", 0, code));
    EXPECT_EQ(code, REPORT_LOCATION_OK);
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_TRUE(IsFolder(Report(L"a/\u00FC/\U0001F600/R1/dnReport/jpeg")));
    // Relative folders, and a bare name, are the working folder's.
    const fs::path before = fs::current_path();
    // The working folder belongs to the whole process, so the old one is kept and put back below.
    fs::current_path(Utf8(m_repository));
    EXPECT_TRUE(InitReportLocation(L"./rel/x/", L"R2", 0, code));
    // The relative parent has become absolute and its "./" is gone, so a later change of working
    // folder cannot move the report.
    EXPECT_EQ(RepGetReportFolder(), Report(L"rel/x/R2"));
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_TRUE(InitReportLocation(L"", L"R3", 0, code));
    EXPECT_EQ(RepGetReportFolder(), Report(L"R3"));
    EXPECT_TRUE(RepWriteReport(0));
    // Put back before TearDown deletes the repository, which is the working folder until here.
    fs::current_path(before);
    EXPECT_TRUE(IsFolder(Report(L"rel/x/R2/dnReport/jpeg")));
    EXPECT_TRUE(IsFolder(Report(L"R3/dnReport/jpeg")));

    // The interactive step makes a missing repository chain the same way.
    SetRepositoryValue(m_repository + L"/new/deeper");
    RepBegin(kCommonSettingsKey, L"Tool");
    // Called for its effect: it stores the repository and name that RepCreateReportFolders uses
    // next.
    RepIsReportNameFree(kCommonSettingsKey, L"R4");
    EXPECT_TRUE(RepCreateReportFolders(L"Could not create %s."));
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_TRUE(IsFolder(Report(L"new/deeper/R4/dnReport/jpeg")));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(ReportWriter, RepositoryValueIsReadAsStored) {
    struct Case {
        CString stored;
        bool terminated;
        CString repository;
    };
    const CString base = m_repository;
    // One separator at the end is dropped, whether slash or backslash, and no more than one: "//"
    // leaves "/". The unterminated "/x" shows that the last character survives when no zero
    // follows it.
    const Case cases[] = {
        {base, true, base},          {base + L"/", true, base},           {base + L"//", true, base + L"/"},
        {base + L"\\", false, base}, {base + L"/x", false, base + L"/x"},
    };
    for (const Case& c : cases) {
        SetRepositoryValue(c.stored, c.terminated);
        RepBegin(kCommonSettingsKey, L"Tool");
        RepIsReportNameFree(kCommonSettingsKey, L"R1");
        EXPECT_EQ(RepGetReportFolder(), c.repository + L"/R1") << Utf8(c.stored);
    }
    // A missing key keeps the folder read before.
    RepBegin(L"Software\\Missing", L"Tool");
    EXPECT_EQ(RepGetReportFolder(), base + L"/x/R1");
}

// False covers two cases, a folder that exists and a name that is not allowed. Asking does not
// make a location valid; the folder step does that.
TEST_F(ReportWriter, ReportNameFreeTellsWhetherTheFolderExists) {
    RepBegin(kCommonSettingsKey, L"Tool");
    EXPECT_TRUE(RepIsReportNameFree(kCommonSettingsKey, L"R1"));
    ASSERT_TRUE(fs::create_directory(Utf8(Report(L"R1"))));
    EXPECT_FALSE(RepIsReportNameFree(kCommonSettingsKey, L"R1"));
    EXPECT_FALSE(RepIsReportNameFree(kCommonSettingsKey, L".."));
    EXPECT_FALSE(kv::report::IsLocationValid());
}

TEST_F(ReportWriter, CreateReportFoldersShowsTheFailingFolder) {
    RepBegin(kCommonSettingsKey, L"Tool");
    RepIsReportNameFree(kCommonSettingsKey, L"R1");
    ASSERT_TRUE(fs::create_directories(Utf8(Report(L"R1"))));
    // A file in the place of the pages folder makes creation fail one level below the report
    // folder, and the message must name that level.
    ASSERT_TRUE(kv::text::WriteBytes(Report(L"R1") + L"/dnReport", "x"));
    // The format's %s becomes the folder and %% becomes a single percent sign, as in printf.
    EXPECT_FALSE(RepCreateReportFolders(L"Could not create %s (100%%)."));
    EXPECT_EQ(MessageTexts(),
              std::vector<std::wstring>{(L"Could not create " + Report(L"R1/dnReport") + L" (100%).").Str()});
    EXPECT_FALSE(kv::report::IsLocationValid());

    // A name that is not one plain folder name is refused before anything is made.
    kv::ui::ResetForTests();
    RepIsReportNameFree(kCommonSettingsKey, L"..");
    // Only the first %s is filled in; the %d and second %s have no value to go with them and must
    // come out as plain text.
    EXPECT_FALSE(RepCreateReportFolders(L"%s %d %s"));
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{(Report(L"..") + L" %d %s").Str()});
}

TEST_F(ReportWriter, PathQueriesNeedAWriter) {
    // With neither writer nor location the queries answer with empty text.
    EXPECT_EQ(RepGetImagePath(L"Front"), L"");
    EXPECT_EQ(RepGetReportFolder(), L"");
    BeginAt(L"R1");
    EXPECT_EQ(RepGetReportFolder(), Report(L"R1"));
    // Until the report is written its pictures go into the report being built beside its folder.
    const CString building = RepGetImageFolder();
    EXPECT_NE(building, Report(L"R1/dnReport/jpeg"));
    EXPECT_TRUE(IsFolder(building));
    EXPECT_EQ(RepGetImagePath(L"Front"), building + L"/Front.jpg");
    // A name that would lead out of the picture folder gets an empty path instead.
    EXPECT_EQ(RepGetImagePath(L"../../Front"), L"");
    EXPECT_EQ(RepGetImagePath(L".."), L"");
    ASSERT_TRUE(kv::text::WriteBytes(RepGetImagePath(L"Front"), "picture"));
    // Writing puts the built report in place with the picture saved into it. The hidden folder is
    // gone afterwards, and the same queries now answer with the final folder.
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_FALSE(IsFolder(building));
    EXPECT_EQ(RepGetImageFolder(), Report(L"R1/dnReport/jpeg"));
    EXPECT_EQ(RepGetImagePath(L"Front"), Report(L"R1/dnReport/jpeg/Front.jpg"));
    EXPECT_EQ(kv::text::ReadBytes(RepGetImagePath(L"Front")), std::string("picture"));
    RepEnd();
    // After RepEnd the picture path is empty again, though the report exists.
    EXPECT_EQ(RepGetImagePath(L"Front"), L"");
}

TEST_F(ReportWriter, OptionsSectionPlacement) {
    struct Case {
        int placement;
        const wchar_t* order;
    };
    // Each letter is the heading of one section. Placement 0 puts the options last, 1 puts them
    // first and 2 leaves them out.
    const Case cases[] = {{0, L"SRIO"}, {1, L"OSRI"}, {2, L"SRI"}};
    for (const Case& c : cases) {
        BeginAt(L"R1");
        // The sections are selected in another order than the expected ones, which shows that the
        // page order does not follow the calls.
        RepSelectSection(REPORT_SECTION_IMAGES, L"I");
        RepSelectSection(REPORT_SECTION_OPTIONS, L"O");
        RepSelectSection(REPORT_SECTION_RESULTS, L"R");
        RepSelectSection(REPORT_SECTION_SUMMARY, L"S");
        // Unnamed sections and sub-headings add no contents entry.
        RepAddSection(2, L"", true);
        RepEndTable();
        RepAddSubHeading(L"", true);
        RepWriteReport(c.placement);
        std::wstring order;
        const std::wstring contents = PageText(Report(L"R1/dnReport/contents.htm"));
        // The marker text is 14 characters long, so at + 14 is the first letter of a contents
        // entry, and one letter is the whole heading here. Entries are collected in page order,
        // for example "OSRI".
        for (size_t at = contents.find(L"color=#000088>"); at != std::wstring::npos;
             at = contents.find(L"color=#000088>", at + 1))
            order += contents[at + 14];
        EXPECT_EQ(order, c.order) << c.placement;
        EXPECT_EQ(contents.find(L"<LI>"), std::wstring::npos) << c.placement;
        const std::wstring details = PageText(Report(L"R1/dnReport/details.htm"));
        // With placement 2 the options heading must be missing from the details page too, not just
        // from the contents.
        EXPECT_EQ(details.find(L"\"Options\" >O") != std::wstring::npos, c.placement != 2);
        RepEnd();
    }
}

TEST_F(ReportWriter, SectionsKeepTheirFirstHeadingAndIgnoreUnknownIds) {
    BeginAt(L"R1");
    RepSelectSection(REPORT_SECTION_SUMMARY, L"First");
    RepSelectSection(REPORT_SECTION_RESULTS, L"Results");
    // Selecting a section again makes it current but keeps its first heading.
    RepSelectSection(REPORT_SECTION_SUMMARY, L"Second");
    // An unknown id leaves the current section as it is, so the text added next lands under
    // "First".
    RepSelectSection(6, L"Nothing");
    RepAddHtml(L"<i>summary text</i>");
    RepWriteReport(0);
    const std::wstring details = PageText(Report(L"R1/dnReport/details.htm"));
    EXPECT_NE(details.find(L"First</A></U></FONT></B></P><i>summary text</i>"), std::wstring::npos);
    EXPECT_EQ(details.find(L"Second"), std::wstring::npos);
    EXPECT_EQ(details.find(L"Nothing"), std::wstring::npos);
    EXPECT_NE(details.find(L"Results"), std::wstring::npos);
}

TEST_F(ReportWriter, WithoutTitleTheIndexHoldsOnlyTheMark) {
    BeginAt(L"R1");
    // The title call is what fills the index, so without it the index is an empty text with its
    // mark. The details page still gets its frame and styles, with nothing in the body.
    RepWriteReport(0);
    EXPECT_EQ(kv::text::ReadBytes(Report(L"R1/dnReportIndex.htm")), std::string("\xFF\xFE"));
    EXPECT_EQ(
        PageText(Report(L"R1/dnReport/details.htm")),
        L"<HTML><HEAD>\r\n<META NAME=\"GENERATOR\" Content=\"Microsoft Visual Studio 6.0\">\r\n"
        L"<STYLE>img{max-width:100%;height:auto}table{max-width:100%}"
        L"td,th{overflow-wrap:anywhere}td[bgcolor]{overflow-wrap:normal}table[cols]{width:auto!important}"
        L"table[cols] td:has(>img){display:inline-block;vertical-align:top}</STYLE>\r\n"
        L"<TITLE></TITLE></HEAD>\r\n<body aLink=blue Link=black text=#800000 vLink=navy>\r\n"
        L"<font face=\"Arial\" size=3 title=\"\">\r\n</font></body></HTML>");
}

TEST_F(ReportWriter, NothingIsWrittenWithoutLocationOrWriter) {
    RepBegin(kCommonSettingsKey, L"Tool");
    // This half has a writer but no location: the name is stored, yet no folder step follows, so
    // nothing may be written or opened.
    RepIsReportNameFree(kCommonSettingsKey, L"R1");
    RepSelectSection(REPORT_SECTION_IMAGES, L"I");
    RepAddViewImages(L"", L"/x/a.jpg", L"", L"", L"");
    RepWriteReport(0);
    RepOpenReport();
    EXPECT_FALSE(Exists(Report(L"R1")));
    // No requests at all means neither a message box nor an attempt to open the index page.
    EXPECT_TRUE(kv::ui::Requests().empty());

    RepEnd();
    int code = -1;
    // The second half turns it round: the location is set after RepEnd, and with no writer the
    // row, title and write calls do nothing.
    ASSERT_TRUE(InitReportLocation(m_repository + L"/", L"R1", 0, code));
    RepAddTableRow(L"a|b");
    RepWriteTitle(L"T", L"", L"a|", L"R1", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"", L"");
    RepWriteReport(0);
    EXPECT_FALSE(Exists(Report(L"R1/dnReportIndex.htm")));
}

// BeginAt selects no section, so the row has no place to go and is dropped without an error.
TEST_F(ReportWriter, AddingNeedsACurrentSection) {
    BeginAt(L"R1");
    RepAddSection(2, L"Lost", true);
    RepAddTableDataRow(L"lost|row");
    RepWriteReport(0);
    EXPECT_EQ(PageText(Report(L"R1/dnReport/details.htm")).find(L"lost"), std::wstring::npos);
}

TEST_F(ReportWriter, APageWhosePlaceHoldsNoFileIsReportedAndTheOldReportStays) {
    struct Case {
        const wchar_t* page;
        bool pipe; ///< a pipe in the page's place, else a folder
    };
    const Case cases[] = {
        {L"dnReport/details.htm", false}, {L"dnReport/contents.htm", true}, {L"dnReportIndex.htm", false}};
    // Each round writes an old report, puts something that is not a file in the place of one page,
    // and runs again. The second run must fail, name that place, and leave both the obstacle and
    // the other pages as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.page));
        kv::ui::ResetForTests();
        BeginAt(L"R1");
        RepSelectSection(REPORT_SECTION_SUMMARY, L"Old");
        ASSERT_TRUE(RepWriteReport(0));
        const CString place = Report(L"R1/") + c.page;
        ASSERT_TRUE(fs::remove(Utf8(place)));
        // Opening a pipe for writing waits until somebody reads it, so a writer that simply opened
        // the page would hang here.
        if (c.pipe)
            ASSERT_EQ(mkfifo(Utf8(place).c_str(), 0600), 0);
        else
            ASSERT_TRUE(fs::create_directory(Utf8(place)));
        // The type is noted so that the check after the failed run can tell that the obstacle was
        // not replaced.
        const fs::file_type type = fs::symlink_status(Utf8(place)).type();
        RepEnd();

        BeginAt(L"R1");
        RepSelectSection(REPORT_SECTION_SUMMARY, L"New");
        EXPECT_FALSE(RepWriteReport(0)) << "an incomplete report is not a written one";
        EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{
                                      (L"Could not generate report in location, " + place + L".").Str()});
        EXPECT_EQ(fs::symlink_status(Utf8(place)).type(), type);
        // The index is left out, because without a title it holds no text to search for "Old".
        for (const wchar_t* page : {L"dnReport/details.htm", L"dnReport/contents.htm"})
            if (Report(L"R1/") + page != place) {
                EXPECT_NE(PageText(Report(L"R1/") + page).find(L"Old"), std::wstring::npos) << Utf8(page);
            }
        RepEnd();
        fs::remove_all(Utf8(Report(L"R1")));
    }
    // Hidden folders count as entries too, so this also shows that the failed runs left nothing
    // they had built.
    EXPECT_TRUE(fs::is_empty(Utf8(m_repository)));
}

/// The names in the repository that are not reports' (a report built and not put in place).
std::vector<std::string> HiddenEntries(const CString& repository) {
    std::vector<std::string> names;
    // The iterator does not return the "." and ".." entries, so each name with a leading dot is a
    // real one.
    for (const auto& entry : fs::directory_iterator(Utf8(repository)))
        if (entry.path().filename().string()[0] == '.')
            names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(ReportWriter, AKilledRunLeavesTheOldReportWholeAndTheNextRunClearsWhatItBuilt) {
    const CString folder = WriteSampleReport();
    ASSERT_TRUE(kv::text::WriteBytes(folder + L"/dnReport/jpeg/Old.jpg", "old"));
    // Kept as bytes, to compare the pages after the kill with what they were before it.
    const auto details = kv::text::ReadBytes(folder + L"/dnReport/details.htm");
    const auto index = kv::text::ReadBytes(folder + L"/dnReportIndex.htm");

    // Another tool's run over the report is killed after its pictures, while it writes its pages.
    int ready[2];
    // The child writes one byte once its picture is saved and a section is selected. The parent
    // waits for it, so the kill comes at a known point instead of after a guessed delay.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    // The child must not return into the test runner, which would go on with the remaining tests
    // in a second process. It waits in the loop below until it is killed.
    if (child == 0) {
        RepBegin(kCommonSettingsKey, L"Other Tool");
        int code = -1;
        if (InitReportLocation(m_repository + L"/", L"Bracket check", 1, code) &&
            kv::text::WriteBytes(RepGetImagePath(L"Current1"), "new")) {
            RepSelectSection(REPORT_SECTION_SUMMARY, L"New");
            (void)!write(ready[1], "x", 1);
        }
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, the read below ends when the child dies
    // early, instead of waiting forever.
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    // SIGKILL cannot be caught, so no clean-up code of the child runs. waitpid makes sure the
    // process is gone before its remains are checked.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    EXPECT_EQ(kv::text::ReadBytes(folder + L"/dnReport/details.htm"), details);
    EXPECT_EQ(kv::text::ReadBytes(folder + L"/dnReportIndex.htm"), index);
    EXPECT_TRUE(Exists(folder + L"/dnReport/jpeg/Old.jpg"));
    EXPECT_FALSE(Exists(folder + L"/dnReport/jpeg/Current1.jpg"));
    EXPECT_EQ(HiddenEntries(m_repository).size(), 1u) << "what the killed run built";

    // The next run of the report removes what the killed one left; its own goes with it.
    BeginAt(L"Bracket check");
    // Still one entry, but a different one: the dead run's folder has been removed and this run
    // has made its own.
    EXPECT_EQ(HiddenEntries(m_repository).size(), 1u);
    EXPECT_TRUE(RepWriteReport(0));
    EXPECT_TRUE(HiddenEntries(m_repository).empty());
    EXPECT_TRUE(Exists(folder + L"/dnReport/jpeg/Old.jpg"));
}

TEST_F(ReportWriter, AReportThatCannotBeWrittenWholeLeavesNothing) {
    const CString old = WriteSampleReport();
    const auto oldDetails = kv::text::ReadBytes(old + L"/dnReport/details.htm");
    // A file-size limit stands for a full disk: the large details page cannot be written.
    for (const wchar_t* name : {L"New report", L"Bracket check"}) {
        SCOPED_TRACE(Utf8(name));
        // The size limit and the ignored signal last as long as the process, so they are set in a
        // child and the tests after this one are not affected.
        const pid_t child = fork();
        if (child == 0) {
            // Exceeding the limit normally kills the process by this signal. With it ignored the
            // write call returns an error, as it would on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            // The limit is 65,536 bytes for a file. The text below has 102,400 characters, which
            // take 204,800 bytes in UTF-16, so the details page runs into it.
            const rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            BeginAt(name);
            RepSelectSection(REPORT_SECTION_SUMMARY, L"Large");
            RepAddHtml(CString(std::wstring(100 * 1024, L'x').c_str()));
            const bool written = RepWriteReport(0);
            RepEnd();
            // _exit ends the child without the runner's or the fixture's clean-up, which belong to
            // the parent. Status 0 stands for a failed write with exactly one message, the two
            // things the parent cannot see for itself.
            _exit(!written && MessageTexts().size() == 1 ? 0 : 1);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure is reported";
        EXPECT_TRUE(HiddenEntries(m_repository).empty());
    }
    // The new name leaves no folder behind, while the report that existed before keeps its old
    // page.
    EXPECT_FALSE(Exists(Report(L"New report")));
    EXPECT_EQ(kv::text::ReadBytes(old + L"/dnReport/details.htm"), oldDetails);

    // A run that ends without writing its report leaves nothing either.
    BeginAt(L"Abandoned");
    ASSERT_TRUE(kv::text::WriteBytes(RepGetImagePath(L"Front"), "picture"));
    // RepEnd without RepWriteReport throws away what was built, including the picture saved just
    // above.
    RepEnd();
    EXPECT_FALSE(Exists(Report(L"Abandoned")));
    EXPECT_TRUE(HiddenEntries(m_repository).empty());
}

TEST_F(ReportWriter, OpenReportAsksTheDesktopForTheIndexPage) {
    BeginAt(L"R1");
    RepEnd();
    // The location outlives RepEnd, so the page can be opened after the writer is closed. The
    // request is recorded for the test to read, and the page need not exist.
    RepOpenReport();
    const auto requests = kv::ui::Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, kv::ui::Kind::Shell);
    EXPECT_EQ(requests[0].text, Report(L"R1/dnReportIndex.htm").Str());
}

TEST_F(ReportWriter, MarkupFunctionsChangeNoState) {
    BeginAt(L"R1");
    RepSelectSection(REPORT_SECTION_RESULTS, L"R");
    EXPECT_EQ(RepMakeSectionHtml(4, L"Faces"),
              L"<p><b><u><FONT face=\"Arial\" color=DarkBlue size=3>Faces</FONT></u></b></p>"
              L"<table BORDER=1 CELLPADDING=5>");
    EXPECT_EQ(RepMakeSubHeadingHtml(L"Edges"), L"<p><b><u><FONT face=\"Arial\" color=DarkBlue size=3><a name "
                                               L"=\"Edges\">Edges</a></FONT></u></b></p>\r\n");
    // Without a name a section starts its table under no heading, and a sub-heading is nothing.
    EXPECT_EQ(RepMakeSectionHtml(2, L""), L"<table BORDER=1 CELLPADDING=5>");
    EXPECT_EQ(RepMakeSubHeadingHtml(L""), L"");
    EXPECT_EQ(RepMakeTableRowHtml(L""), L"");
    EXPECT_EQ(RepMakeTableDataRowHtml(L""), L"");
    EXPECT_EQ(RepEndTableHtml(), L"</table>");
    // The section made above asked for 4 columns, but the current section still has 1: the Make
    // functions return markup and leave the writer alone.
    EXPECT_EQ(RepGetWriter()->GetCurrentSection()->GetColumnCount(), 1);
}

TEST_F(ReportWriter, LinksInAReportAreReplacedOrRefusedNeverWrittenThrough) {
    // Files and a folder outside the repository that links in a report point at.
    const fs::path outside =
        fs::path(Utf8(m_repository)).parent_path() / ("outside-" + std::to_string(getpid()));
    // The folder name carries the process id, so test programs running at the same time do not
    // share it; an older folder of the same name is cleared first.
    fs::remove_all(outside);
    fs::create_directories(outside / "folder");
    for (const char* name : {"index", "details", "contents"})
        std::ofstream(outside / name) << "precious";
    // Run after each attack on a link below: the three files must keep their text, and nothing may
    // have been created in the linked folder.
    auto untouched = [&] {
        for (const char* name : {"index", "details", "contents"}) {
            std::ifstream in(outside / name);
            std::string text;
            in >> text;
            EXPECT_EQ(text, "precious") << name;
        }
        EXPECT_TRUE(fs::is_empty(outside / "folder"));
    };

    // Pages that are links: each is replaced by the page itself.
    BeginAt(L"R1");
    const fs::path r1 = Utf8(Report(L"R1"));
    // Setting the location has not created the report folder, so the test makes it and plants the
    // links before the pages are written.
    fs::create_directories(r1 / "dnReport");
    fs::create_symlink(outside / "index", r1 / "dnReportIndex.htm");
    fs::create_symlink(outside / "details", r1 / "dnReport" / "details.htm");
    fs::create_symlink(outside / "contents", r1 / "dnReport" / "contents.htm");
    EXPECT_TRUE(RepWriteReport(0));
    // symlink_status describes the entry itself. A plain status would follow a link to its regular
    // file and pass even if the link were still there.
    for (const fs::path& page :
         {r1 / "dnReportIndex.htm", r1 / "dnReport" / "details.htm", r1 / "dnReport" / "contents.htm"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(page))) << page;
    untouched();
    RepEnd();

    // A report folder, pages folder or picture folder that is a link is refused with 14, by
    // the scripted location step and by the page's folder step alike.
    struct Case {
        const wchar_t* report;
        const char* link; ///< below the report folder; "" for the report folder itself
    };
    const Case cases[] = {{L"L1", ""}, {L"L2", "dnReport"}, {L"L3", "dnReport/jpeg"}};
    for (const Case& c : cases) {
        const CString name(c.report);
        SCOPED_TRACE(Utf8(name));
        const fs::path report = Utf8(Report(c.report));
        // An empty link text means that the report folder itself is the link; otherwise the link
        // lies below a real report folder.
        const fs::path link = *c.link ? report / c.link : report;
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(outside / "folder", link);
        RepBegin(kCommonSettingsKey, L"Tool");
        int code = -1;
        // The 1 permits existing folders, so the refusal can come only from the link.
        EXPECT_FALSE(InitReportLocation(m_repository + L"/", name, 1, code));
        EXPECT_EQ(code, REPORT_LOCATION_NOT_CREATED);
        // Clears the recorded requests, so the single message counted below belongs to the
        // interactive step.
        kv::ui::ResetForTests();
        RepIsReportNameFree(kCommonSettingsKey, name);
        EXPECT_FALSE(RepCreateReportFolders(L"Could not create %s."));
        EXPECT_EQ(MessageTexts().size(), 1u);
        RepEnd();
        untouched();
    }

    // A pages folder replaced by a link after the location was set is caught when writing.
    BeginAt(L"R4");
    fs::create_directories(Utf8(Report(L"R4")));
    fs::create_directory_symlink(outside / "folder", Utf8(Report(L"R4/dnReport")));
    // The location was accepted while these folders were still missing, so writing has to look at
    // them again. Even the index page, which would lie outside the linked folder, is not written.
    EXPECT_FALSE(RepWriteReport(0));
    EXPECT_FALSE(Exists(Report(L"R4/dnReportIndex.htm")));
    untouched();
    // This folder lies outside the repository, so the fixture's TearDown would not remove it.
    fs::remove_all(outside);
}

} // namespace
