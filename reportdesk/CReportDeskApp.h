// The report manager program: its resource library and its one window.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/CWinApp.h"

class CReportDeskApp : public CWinApp {
public:
    CReportDeskApp() = default;

    /// Loads the resource library of the command line's language and runs the report list
    /// until it closes; always FALSE, so the program ends.
    BOOL InitInstance() override;

    /// The language folder a command line names: the text itself when it is a plain folder
    /// name, else the default language.
    static CString LanguageFromCommandLine(LPCWSTR commandLine);

    /// Lists the reports on standard output instead of showing the window: those below
    /// `repository`, or below the list's start repository when it is "".
    void ListOnly(const CString& repository) {
        m_listOnly = true;
        m_listRepository = repository;
    }
    /// One line per report below `repository`: its name, tool, user, date and index file,
    /// separated by tabs; index files too large to read are named on standard error. 0, or 3
    /// when the folder does not exist.
    static int ListReports(const CString& repository);
    int ExitInstance() override { return m_exitCode; }

private:
    bool m_listOnly = false;
    CString m_listRepository;
    int m_exitCode = 0;
};
