// The report of a Compare Documents run: the report name asked of the user and the property
// differences as one table per property set.
#pragma once

#include "platform/mfc/Afx.h"

class dncodComparison;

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
/// and answers whether a report was made. The report writer stays current for the caller.
bool CreateCompareReport(dncodComparison* run, bool noPropertyPage, dncodReportResult& result);
