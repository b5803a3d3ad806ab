#include "reportdesk/CReportDeskApp.h"

#include "framework/base/dnSplitPath.h"
#include "platform/res/Resources.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "reportdesk/CReportMgrDlg.h"
#include "reportdesk/ReportDeskIds.h"

using namespace reportdesk;

CString CReportDeskApp::LanguageFromCommandLine(LPCWSTR commandLine) {
    CString language(commandLine ? commandLine : L"");
    language.Trim();
    // The name becomes a path part below the installation: nothing else may be loaded.
    return kv::fs::IsPlainName(language.Str()) ? language : CString(kDefaultLanguage);
}

BOOL CReportDeskApp::InitInstance() {
    AfxEnableControlContainer();
    wchar_t program[1000] = {};
    GetModuleFileNameW(nullptr, program, 999);
    const CString language = LanguageFromCommandLine(m_lpCmdLine);
    const CString library = dnSplitPath(program).GetFolder() + L"lang/" + language + L"/ReportDeskRes.dll";
    HMODULE resources = LoadLibraryW(library);
    if (!resources) {
        CString text;
        text.Format(L"%s : Resource dll could not be loaded", library.GetString());
        AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(resources);
    {
        CReportMgrDlg dialog(nullptr, language);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
    }
    FreeLibrary(resources);
    AfxSetResourceHandle(previous);
    return FALSE;
}
