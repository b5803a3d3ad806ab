/*
 * Runs the report manager either as a window or as a listing on standard output. InitInstance
 * picks the way by the flag that ListOnly sets, so ListOnly has to be called first. The listing
 * leaves its result in m_exitCode for ExitInstance, while the window needs the language's resource
 * library loaded before it and released after it.
 */
#include "reportdesk/CReportDeskApp.h"

#include "frameworkbase/dnSplitPath.h"
#include "platform/base/Utf.h"
#include "platform/res/Resources.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "reportdesk/CReportMgrDlg.h"
#include "reportdesk/CRepositoryMgr.h"
#include "reportdesk/ReportDeskIds.h"

#include <cstdio>

using namespace reportdesk;

// A null command line counts as empty text, and blanks are trimmed before the check, so " ja " is
// judged as "ja".
CString CReportDeskApp::LanguageFromCommandLine(LPCWSTR commandLine) {
    CString language(commandLine ? commandLine : L"");
    language.Trim();
    // The name becomes a path part below the installation: nothing else may be loaded.
    return kv::fs::IsPlainName(language.Str()) ? language : CString(kDefaultLanguage);
}

int CReportDeskApp::ListReports(const CString& repository) {
    if (repository.IsEmpty() || !CRepositoryMgr::FolderExists(repository)) {
        std::fprintf(stderr, "ReportDesk: the repository %s does not exist\n",
                     kv::ToUtf8(repository.Str()).c_str());
        return 3;
    }
    CRepositoryMgr scan;
    CStringArray found;
    scan.FindReports(repository, found);
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        CString text;
        // An unreadable index file drops out of the listing without ending it.
        if (!CRepositoryMgr::ReadIndexText(found[i], text))
            continue;
        const dnReportFields fields = CRepositoryMgr::ExtractFields(text);
        std::printf("%s\t%s\t%s\t%s\t%s\n", kv::ToUtf8(fields.reportName.Str()).c_str(),
                    kv::ToUtf8(fields.toolName.Str()).c_str(), kv::ToUtf8(fields.user.Str()).c_str(),
                    kv::ToUtf8(fields.date.Str()).c_str(), kv::ToUtf8(found[i].Str()).c_str());
    }
    const CStringArray& oversized = scan.OversizedIndexFiles();
    for (INT_PTR i = 0; i < oversized.GetSize(); ++i)
        std::fprintf(stderr, "ReportDesk: not listed, its index file is larger than %d KB: %s\n",
                     static_cast<int>(CRepositoryMgr::kIndexFileLimit / 1024),
                     kv::ToUtf8(oversized[i].Str()).c_str());
    std::fflush(stdout);
    return 0;
}

BOOL CReportDeskApp::InitInstance() {
    if (m_listOnly) {
        const CString repository =
            m_listRepository.IsEmpty()
                ? CRepositoryMgr::StartRepository(kCommonSettingsKey, kLegacySettingsKey)
                : m_listRepository;
        m_exitCode = ListReports(repository);
        return FALSE;
    }
    AfxEnableControlContainer();
    wchar_t program[1000] = {};
    GetModuleFileNameW(nullptr, program, 999);
    const CString language = LanguageFromCommandLine(m_lpCmdLine);
    const CString library = dnSplitPath(program).GetFolder() + L"lang/" + language + L"/ReportDeskRes.dll";
    // The dialog's template and strings come from this library, so it must be loaded first. For
    // the same reason the failure message is literal text and not a string resource.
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
        // The block ends the dialog's life before FreeLibrary, so its destructor still runs with
        // the resources loaded.
        CReportMgrDlg dialog(nullptr, language);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        m_pMainWnd = nullptr;
    }
    FreeLibrary(resources);
    AfxSetResourceHandle(previous);
    return FALSE;
}
