// Texts of the title block: the date and time in the form of the host's user-interface
// language, and the login user's name.
#pragma once

#include "platform/base/CString.h"

/// Today's date in the form of `language` (the host's user-interface language name, matched
/// without case; an unknown name gives month/day/year).
CString FormatReportDate(const CString& language);
/// The current time in the form of `language`.
CString FormatReportTime(const CString& language);
/// FormatReportDate, a blank and FormatReportTime.
CString FormatReportDateTime(const CString& language);
/// The name of the user the process runs as, or "" when it cannot be read.
CString GetLoginUserName();
