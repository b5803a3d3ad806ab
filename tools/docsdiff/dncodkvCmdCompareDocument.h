// The macro statement that records a Compare Documents run: one call of CompareDocument2 on the
// tool's automation object.
#pragma once

#include "journal/dnMacrokvObject.h"

class dncodkvCmdCompareDocument : public dnMacrokvCmdObject {
public:
    /// Takes "longstatus" from the journal's variables and `objectVariable` ("kvUtilCompdoc");
    /// fills the arguments from the running comparison of g_pCODApp (texts empty without one).
    explicit dncodkvCmdCompareDocument(dnMacrokvDimObject* objectVariable);

    CString GetArguments() override;
    CString GetMethodName() override { return CString(L"CompareDocument2"); }

    CString m_strPath1, m_strConfig1, m_strPath2, m_strConfig2;
    int m_nArg5 = 0;
    int m_nArg6 = 2;
    /// The report path; the result view sets the one it wrote.
    CString m_strReportPath;
    /// The ninth and eighth arguments; the result view sets the eighth from the report option.
    unsigned char m_bArg9 = 1;
    unsigned char m_bArg8 = 0;
};
