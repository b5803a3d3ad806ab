// The HTML report writer: a module-wide current writer that collects a report section by
// section, and the report location (repository folder and report name) it writes to.
//
// Texts given to the building operations are markup and stand in the pages as given; values
// from documents, files or users go through HtmlEscape / HtmlEscapeCell (ReportEscape.h)
// first. The title block is the exception: its report name and values are plain text and are
// escaped here. The host's user-interface language reaches the writer as a parameter
// (RepWriteTitle, FormatReportDate): the tool reads it from the host application.
#pragma once

#include "pageframework/report/dnReportElement.h"
#include "platform/base/CString.h"
#include "platform/mfc/Collections.h"

#include <memory>

/// Result codes of InitReportLocation.
enum dnReportLocationCode_e {
    REPORT_LOCATION_OK = 0,
    REPORT_LOCATION_EXISTS = 13,
    REPORT_LOCATION_NOT_CREATED = 14,
    REPORT_LOCATION_BAD_NAME = 15,
};

/// Section ids of RepSelectSection.
enum dnReportSection_e {
    REPORT_SECTION_RESULTS = 0,
    REPORT_SECTION_HIGH_LEVEL = 1,
    REPORT_SECTION_DETAILED_LEVEL = 2,
    REPORT_SECTION_SUMMARY = 3,
    REPORT_SECTION_IMAGES = 4,
    REPORT_SECTION_OPTIONS = 5,
};

/// Where the options section goes in the pages (RepWriteReport).
enum dnReportOptionsPlacement_e {
    REPORT_OPTIONS_LAST = 0,
    REPORT_OPTIONS_FIRST = 1,
};

/// The registry value holding the report repository folder.
inline constexpr wchar_t kReportRepositoryValue[] = L"ReportRepositoryPath";

/// Reads the repository value of `keyPath` below HKEY_CURRENT_USER as stored: up to its stored
/// length or its first zero; false for a missing value or one of another type.
bool ReadReportRepositoryValue(const CString& keyPath, CString& folder);

/// One report being built: its sections, the tool name and the index page.
class dnRepWriter {
public:
    /// Stores the tool name and reads the repository folder below HKEY_CURRENT_USER\`keyPath`
    /// into the report location.
    dnRepWriter(const CString& keyPath, const CString& toolName);
    virtual ~dnRepWriter();
    dnRepWriter(const dnRepWriter&) = delete;
    dnRepWriter& operator=(const dnRepWriter&) = delete;

    /// The section being filled, or null.
    dnReportElement* GetCurrentSection() const { return m_current; }
    /// Creates the section `id` with `heading` on first use and makes it current; other ids
    /// change nothing.
    void SelectSection(int id, const CString& heading);
    /// Creates the title section on first use and makes it current.
    dnTitleElement* SelectTitle(const CString& contentsText);
    const CString& GetToolName() const { return m_toolName; }
    const CString& GetIndexPage() const { return m_indexPage; }
    void SetIndexPage(const CString& page) { m_indexPage = page; }

    /// The details or contents texts of the sections in page order.
    CString CollectDetails(int optionsPlacement) const;
    CString CollectContents(int optionsPlacement) const;

private:
    template <class Text> CString Collect(int optionsPlacement, Text text) const;

    dnReportElement* m_current = nullptr;
    std::unique_ptr<dnTitleElement> m_title;
    std::unique_ptr<dnResultElement> m_results;
    std::unique_ptr<dnHighLevelElement> m_highLevel;
    std::unique_ptr<dnDetailedLevelElement> m_detailedLevel;
    std::unique_ptr<dnViewElement> m_images;
    std::unique_ptr<dnSummaryElement> m_summary;
    std::unique_ptr<dnOptionElement> m_options;
    CString m_toolName;
    CString m_indexPage;
};

// ---- lifecycle and location ----

/// Makes a new writer current; the report name and the valid flag keep their values.
void RepBegin(const CString& keyPath, const CString& toolName);
/// Destroys the current writer; a report built and not written is dropped with it.
void RepEnd();
/// The writer being built, or null.
dnRepWriter* RepGetWriter();
/// True when `name` can name a report folder: not empty, not only dots and blanks, none of
/// \ / : * ? " < > |, no control characters, at most 255 bytes as UTF-8.
bool IsValidReportName(const CString& name);
/// Reads the repository folder, stores `name` as the report name, and tells whether no report
/// folder of that name exists (false for a name that cannot be a report folder).
bool RepIsReportNameFree(const CString& keyPath, const CString& name);
/// Opens the staging folder the report is built in: a hidden folder beside the report folder,
/// holding the pages folder and the picture folder, that RepWriteReport puts in the report
/// folder's place (staging folders of killed runs of the same report are removed first). On
/// failure, or when the report folder, its pages folder or its picture folder is a link or no
/// folder, shows `messageFormat` with the failing folder in place of its "%s", and returns false.
bool RepCreateReportFolders(const CString& messageFormat);
/// Checks the name, opens the staging folder below `parentFolder` (as RepCreateReportFolders) and
/// sets the location; `result` gets a dnReportLocationCode_e. `parentFolder` is taken from the
/// working folder when relative ("" is the working folder) and made with its missing parents
/// (kv::fs::PrepareOutputFolder); one that cannot be made or written gives
/// REPORT_LOCATION_NOT_CREATED. The location keeps its absolute path. An existing report folder
/// is replaced only with `overwrite` 1; a report folder, pages folder or picture folder that is a
/// link or no folder is refused with 14.
bool InitReportLocation(const CString& parentFolder, const CString& name, int overwrite, int& result);
/// The report folder, or "" without a writer.
CString RepGetReportFolder();
/// The picture folder (the staging folder's until the report is written), or "" without a writer.
CString RepGetImageFolder();
/// Where the picture `imageName` is to be saved, in RepGetImageFolder; "" without a writer or for
/// a name that is not a plain file name ("..", "a/b").
CString RepGetImagePath(const CString& imageName);

// ---- building ----

/// The title block and the index page. Labels carry their own trailing "|"; `reportName` and
/// the values are plain text; the values 2 to 5 are left out when empty.
void RepWriteTitle(const CString& title, const CString& language, const CString& label1,
                   const CString& reportName, const CString& label2, const CString& value2,
                   const CString& label3, const CString& value3, const CString& dateLabel,
                   const CString& userLabel, const CString& contentsText, const CString& indexTitleSuffix,
                   const CString& label4, const CString& value4, const CString& label5,
                   const CString& value5);
/// Selects (creating on first use) the section of a dnReportSection_e id.
void RepSelectSection(int id, const CString& heading);
void RepAddSection(int columns, const CString& name, bool withContents);
void RepAddSubHeading(const CString& name, bool withContents);
void RepAddTableTitle(const CString& text);
/// A row of header cells from "a|b|c".
void RepAddTableRow(const CString& cells);
/// A row with the first cell bold from "a|b|c".
void RepAddTableDataRow(const CString& cells);
void RepAddColorRow(const CString& label, COLORREF colour);
void RepAddLegendRow(const CString& text, COLORREF colour);
void RepEndTable();
void RepAddHtml(const CString& markup);
void RepSetViewNames(const CStringArray& viewNames);
void RepAddViewImages(const CString& label, const CString& image1, const CString& image2,
                      const CString& caption1, const CString& caption2);
void RepAddImagePair(const CString& label, const CString& image1, const CString& image2, COLORREF colour);

// ---- markup without state ----

CString RepMakeSectionHtml(int columns, const CString& name);
CString RepMakeSubHeadingHtml(const CString& name);
CString RepMakeTableRowHtml(const CString& cells);
CString RepMakeTableDataRowHtml(const CString& cells);
CString RepEndTableHtml();

// ---- finishing ----

/// Writes the details, contents and index pages of the current report into its staging folder
/// and puts that folder in the report folder's place in one rename: the report folder holds the
/// old report or the new one whole, never a mix. What the old report held and the new one lacks
/// (older pictures, files put beside the pages) is kept. A link in a page's place is replaced,
/// never written through. True when the report was put in place; false, with nothing replaced
/// and the staging folder removed, without a writer or location, when a folder of the report
/// folder is a link or no folder, when a page's place holds a folder, pipe, device or socket, or
/// when a page could not be written (each after the writer's message naming the place).
bool RepWriteReport(int optionsPlacement);
/// Opens the index page with the desktop when the location is valid.
void RepOpenReport();

namespace kv::report {
/// Drops the writer and clears the report location.
void ResetWriterForTests();
/// Whether the report location is set.
bool IsLocationValid();
} // namespace kv::report
