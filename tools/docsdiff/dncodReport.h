// The report of a Compare Documents run: the report name asked of the user and the property
// differences as one table per property set.
#pragma once

#include "platform/mfc/Afx.h"

class dncodComparison;
enum DiffStatus : int;

/// What the report-name dialog gave and the report was written under.
struct dncodReportResult {
    CString name;
    /// The report folder (repository folder and report name).
    CString path;
    /// The attach and open choices of the dialog.
    int option1 = 0;
    int option2 = 0;
};

/// Shows the report-name dialog until the user cancels or a report folder is made, writes the
/// property report unless `noPropertyPage`, keeps the attach choice in the run's report option
/// and answers whether a report was made (false, with the writer ended, when the property report's
/// pages could not be written). The report writer stays current for the caller.
bool CreateCompareReport(dncodComparison* run, bool noPropertyPage, dncodReportResult& result);

/// Fills the current report (writer begun and located) with the comparison `run` under `name`:
/// title, property summary, the feature, face and volume results, the property details and a
/// picture of each document.
void GenerateCompareDocsReport(dncodComparison* run, const CString& name);
/// The scripted run's report of the current comparison at `reportPath` (folder and name): 0 when
/// written, `folder` then naming it; 5002 without a comparison; 15 for a name that cannot name a
/// report; 13 for an existing folder without `overwrite` 1; 14 when a folder cannot be made or
/// a page of the report cannot be written.
long SaveSilentReport(const CString& reportPath, int overwrite, CString& folder);

/// Cells and texts of the report that stand for one value.
namespace dncodReportCells {
/// The properties cell of a group: one count when both documents hold as many, else both with
/// the documents' names (strings 1117 and 1118).
CString PropertiesCell(int first, int second);
/// A colour (packed, lowest byte first) as a cell of that colour, marked as a finished cell.
CString ColourCell(int packed);
/// The string of a face comparison status; 0 for a status without one.
UINT FaceResultText(DiffStatus status);
/// The string of a volume comparison status; a finished comparison without result bodies, like
/// one that found the volumes identical, found no difference.
UINT VolumeResultText(DiffStatus status, int resultBodies);
} // namespace dncodReportCells
