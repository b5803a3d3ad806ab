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
};
