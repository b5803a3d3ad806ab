// The Compare BOMs report: the last comparison of the registered selection dialog written as an
// HTML report folder with pictures of both BOMs, packed into both documents on request.
#pragma once

#include "platform/mfc/Afx.h"

/// Outcome of a report request: written, or the first step that failed.
enum dnbomReportResult_e : int {
    dnbomReportWritten = 0,
    dnbomReportNotReady = 1,       ///< no application, registered dialog or documents
    dnbomReportDeclined = 13,      ///< the user would not replace what exists
    dnbomReportFolderFailed = 14,  ///< the report folders could not be made or a page written
    dnbomReportBadName = 15,       ///< the name cannot name a folder
    dnbomReportPackageFailed = 31, ///< the package did not reach a document
};

/// Writes the report named `baseName` + " - " + the tool title; `packageBase` names the folder
/// packed and attached to both documents when `attach` is set; `open` opens the written report.
dnbomReportResult_e dnbomWriteReport(const CString& baseName, const CString& packageBase, int attach,
                                     int open);

/// The list paragraph of one result list: the label, the entries separated by ", " (an empty
/// entry as the placeholder `empty`) and ".<br />"; entries are escaped.
CString dnbomListParagraph(const CString& label, const CStringArray& entries, const CString& empty);
