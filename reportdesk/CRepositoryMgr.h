// The report folders on disk: finding reports below a folder and reading their index files,
// the overview page of a folder, the saved repository folder, and copying and deleting reports.
#pragma once

#include "platform/mfc/Afx.h"

#include <functional>

/// The four values a report's index file describes it by.
struct dnReportFields {
    CString reportName;
    CString toolName;
    CString user;
    CString date;
};

class CRepositoryMgr {
public:
    /// Called with each folder the scan enters (its path and "/*.*").
    using FolderVisit = std::function<void(const CString&)>;

    CRepositoryMgr() = default;
    explicit CRepositoryMgr(FolderVisit onFolder) : m_onFolder(std::move(onFolder)) {}

    /// The most of an index file the listing reads. The values it lists stand in the first
    /// kilobyte of every index file the tools write; a larger file is not a report's index.
    static constexpr size_t kIndexFileLimit = 64 * 1024;

    /// The text of an index file: FF FE starts UTF-16LE, anything else is one character per
    /// byte; the lines joined without their line feeds and trimmed. False when it cannot be read
    /// or is larger than kIndexFileLimit (`tooLarge` then tells which); only the file's first
    /// kIndexFileLimit + 1 bytes are ever read.
    static bool ReadIndexText(const CString& path, CString& text, bool* tooLarge = nullptr);
    /// The value of `name` in an index text: the quoted content after the first "=" that follows
    /// the name's first occurrence, up to the quotation mark before the next ">"; "" when absent.
    static CString ExtractField(const CString& text, LPCWSTR name);
    /// The four values of an index text.
    static dnReportFields ExtractFields(const CString& text);

    /// Appends the index file of every report in `folder` and below it, in the order found. A
    /// folder is one report at most; folders whose path contains "Recent" hold none.
    void FindReports(const CString& folder, CStringArray& list);
    /// The index files the last FindReports left out for being larger than kIndexFileLimit.
    const CStringArray& OversizedIndexFiles() const { return m_oversized; }

    /// Writes "Index.html" of `folder`, replacing any old page; 1 when written, 0 after message
    /// 146 when it cannot be created.
    int WriteIndexPage(const CString& folder);
    /// Deletes "Index.html" of `folder` (any letter case) when there is one; failures are ignored.
    void RemoveIndexPage(const CString& folder);
    /// For each direct sub-folder holding "dnReportIndex.htm": its title, name and full path.
    void ListReportFolders(const CString& folder, CStringArray& titles, CStringArray& names,
                           CStringArray& paths);
    /// The local date "d/m/yyyy" and time "h : m : s", numbers without leading zeros.
    static void GetDateTimeText(CString& date, CString& time);

    /// Reads the value "ReportRepositoryPath" of `key` below HKEY_CURRENT_USER; 1 when a
    /// non-empty text was read (`path` is left unchanged otherwise).
    static int ReadRepositoryPath(const CString& key, CString& path);
    /// Stores `path` as that value; 1 when stored, and then `path` holds the stored text.
    static int WriteRepositoryPath(const CString& key, CString& path);
    /// The repository the list starts with, the folder the tools' report name dialogs start in
    /// too: the saved value of `key` (or, while it is unset, of `legacyKey`); without one the
    /// temporary folder, which is then made and saved under `key`. "" when there is none.
    static CString StartRepository(const CString& key, const CString& legacyKey);

    /// Copies the report of `indexPath` into `destination`, creating its missing levels;
    /// nonzero when the index file and every page were copied.
    int CopyReportTo(const CString& destination, const CString& indexPath);
    /// Copies the folder tree `source` (hidden entries left out) into `destination`; nonzero
    /// when every entry was copied.
    int CopyFolder(const CString& source, const CString& destination);
    /// Removes the folder and everything in it; 1 when all is gone.
    int DeleteFolder(const CString& folder);
    /// True when `path` is not empty and exists.
    static bool FolderExists(const CString& path);
    /// True when the file or folder may be read and written.
    static bool CanReadWrite(const CString& path);

private:
    bool ScanFolder(const CString& folder, CStringArray& list);

    FolderVisit m_onFolder;
    CStringArray m_oversized;
};
