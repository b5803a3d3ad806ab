#include "tools/featurecompare/dnfdfkvInterface.h"

#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfSettings.h"
#include "framework/app/dnDocTypeExtension.h"
#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IKelvane.h"
#include "journal/JournalManager.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfKvAPI.h"
#include "tools/featurecompare/dnfdfResultPane.h"

const IID IID_ICompareFeature = {
    0xE2E1AF8F, 0x1A70, 0x4047, {0x87, 0x20, 0x3C, 0x61, 0x85, 0x39, 0x8B, 0xDB}};

namespace {

dnfdfkvInterface* g_automation = nullptr;

/// Host error bits of an open that did not give a usable document.
constexpr LONG kOpenErrorBits = 0x12411;

struct Opened {
    CKvModelDoc* doc = nullptr;
    long code = dnErrNone;
    /// The path named an open document that is not a part.
    bool notPart = false;
};

bool HasSeparator(const CString& path) {
    return path.Find(L'/') >= 0 || path.Find(L'\\') >= 0;
}

bool FileMatches(const CString& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path.GetString(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

/// Opening a document for the run: the wrapper and 0, or a code (17 not found or not opened, 29
/// the configuration did not activate).
Opened OpenForRun(CString path, const CString& configuration) {
    Opened result;
    IKelvane* host = g_pFDFApp->GetHostApp();
    if (!HasSeparator(path)) {
        // A bare name names an open document: it is found by its full path from here on.
        kv::ComPtr<IModelDoc2> open;
        LONG errors = 0;
        const _bstr_t name(path.GetString());
        if (host)
            host->GetOpenDocumentByName(name, 1, &errors, open.GetAddressOf());
        if (!open) {
            result.code = dnErrFileNotFound;
            return result;
        }
        LONG type = 0;
        open->GetType(&type);
        if (dnDocTypeExtension(type).IsEmpty()) {
            result.code = dnErrFileNotFound;
            return result;
        }
        if (type != 1) {
            result.notPart = true;
            return result;
        }
        _bstr_t full;
        open->GetPathName(full.GetAddress());
        CString fullPath = !full ? CString() : CString(static_cast<const wchar_t*>(full));
        if (fullPath.IsEmpty()) {
            path.TrimRight(L".");
            fullPath = path + dnDocTypeExtension(type);
        }
        path = fullPath;
    } else if (!FileMatches(path)) {
        result.code = dnErrFileNotFound;
        return result;
    }
    const int conflict = g_pFDFApp->CheckDocumentConflict(path, configuration);
    if (conflict == dnErrSameFileAndConfig) {
        result.doc = g_pFDFApp->FindDocByPath(path, configuration);
        if (!result.doc)
            result.code = dnErrFileNotFound;
        return result;
    }
    CString remembered;
    if (conflict == dnErrSameFileNoConfig || conflict == dnErrOpenCopy) {
        remembered = path;
        if (!g_pFDFApp->CopyToTempFolder(path, configuration)) {
            result.code = dnErrFileNotFound;
            return result;
        }
    }
    int errors = -1;
    int status = 0;
    CKvModelDoc* doc = g_pFDFApp->OpenDocumentOrImport(path, errors, status, configuration);
    if (!doc) {
        result.code = dnErrFileNotFound;
        return result;
    }
    if (!remembered.IsEmpty())
        doc->SetPathText(remembered);
    if (!configuration.IsEmpty() && doc->ShowConfiguration(configuration) != 1) {
        result.code = dnErrConfiguration;
        return result;
    }
    if (status == -1 || (errors != -1 && (errors & kOpenErrorBits) != 0)) {
        result.code = dnErrFileNotFound;
        return result;
    }
    result.doc = doc;
    return result;
}

CString CommonKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kFdfCommonSettingsName;
}

/// The silent report of `set` at `reportPath`: 0, or 13, 14, 15 from the folder preparation;
/// 14 as well when a page of the report could not be written (`folder` then stays empty).
long WriteSilentReport(dnfdfDiffSet* set, const CString& reportPath, bool overwrite, CString& folder) {
    dnResLoader resources;
    CString title;
    title.LoadString(kFdfIdsReportTitle);
    RepBegin(CommonKeyPath(), title);
    const dnSplitPath split(reportPath);
    const CString name = split.GetFileName();
    int code = 0;
    if (InitReportLocation(split.GetFolder(), name, overwrite ? 1 : 0, code) && code == 0) {
        if (set->OutputHTMLBody(name))
            folder = split.GetFolder() + name;
        else
            code = dnErrReportFolder;
    }
    RepEnd();
    return code;
}

/// Attaches the report folder's package to both documents; 30 when one holds a package of that
/// name and overwrite is off, 14 when the package could not be made or attached.
long AttachReport(dnfdfDiffSet* set, const CString& folder, bool overwrite) {
    CString trimmed = folder;
    trimmed.TrimRight(L"/");
    const CString package = dnSplitPath(trimmed).GetFileName() + L".ruz";
    long code = dnErrNone;
    for (dnfdfDoc* doc : {set->GetDocument1(), set->GetDocument2()}) {
        if (!doc)
            continue;
        if (doc->HasBinderAttachment(package) && !overwrite) {
            code = dnErrPackageExists;
            continue;
        }
        if (doc->AddToDesignBinder(trimmed) != 1 && code == dnErrNone)
            code = dnErrReportFolder;
    }
    return code;
}

/// True when another tool of the suite runs, or this tool runs for the user (its dialog or a
/// result pane is open). A comparison an earlier script call left behind does not count: the
/// running flag it holds is this object's own.
bool AnotherRunHoldsTheSuite() {
    dnkvAdminInterface* admin = g_pFDFApp->GetAdminInterface();
    if (!admin || !admin->GetToolRunning(dnAnyTool))
        return false;
    for (int tool = 0; tool < dnkvAdminInterface::kRunningFlags; ++tool)
        if (tool != kFdfToolId && admin->GetToolRunning(tool))
            return true;
    dnfdfDiffSet* current = g_pFDFApp->GetCurrentDiffSet();
    return !current || current->GetResultDlg() != nullptr;
}

/// Closes the copies the application opened (the failure paths of the opening steps).
long Fail(long code) {
    g_pFDFApp->CloseTemporaryDocs();
    return code;
}

} // namespace

long dnfdfRunComparison(const CString& file1, const CString& configuration1, const CString& file2,
                        const CString& configuration2, long options, const CString& reportPath, bool attach,
                        bool overwrite) {
    if (!g_pFDFApp)
        return dnErrNoResult;
    if (options == 0)
        options = 2;
    if (AnotherRunHoldsTheSuite())
        return dnErrToolRunning;
    if (file1.IsEmpty())
        return dnErrFile1;
    if (file2.IsEmpty())
        return dnErrFile2;
    if (kv::fs::SameFile(file1.Str(), file2.Str()) && configuration1.CompareNoCase(configuration2) == 0)
        return configuration1.IsEmpty() ? dnErrSameFileNoConfig : dnErrSameFileAndConfig;
    if (static_cast<unsigned long>(options) > 3)
        return dnErrOptions;
    dnfdfKvAPI::SetPrgBarVisibility(false);
    // The previous script comparison ends here: its documents may be the ones compared now.
    if (g_pFDFApp->GetCurrentDiffSet())
        g_pFDFApp->DeleteDiffSet();

    const Opened first = OpenForRun(file1, configuration1);
    if (first.code != dnErrNone)
        return Fail(first.code == dnErrConfiguration ? dnErrConfiguration1 : dnErrFile1);
    const Opened second = OpenForRun(file2, configuration2);
    if (second.code != dnErrNone)
        return Fail(second.code == dnErrConfiguration ? dnErrConfiguration2 : dnErrFile2);
    if (first.notPart || second.notPart)
        return Fail(dnErrNotPart);
    if (!first.doc)
        return Fail(dnErrFile1);
    if (!second.doc)
        return Fail(dnErrFile2);
    if (first.doc == second.doc)
        return Fail(dnErrSameDocument);
    for (CKvModelDoc* doc : {first.doc, second.doc}) {
        auto* part = dynamic_cast<CKvPartDoc*>(doc);
        if (!part || part->IsEmpty())
            return Fail(dnErrNotPart);
    }

    dnfdfDiffSet* set = nullptr;
    dnError_e error = dnErrNone;
    dnfdfKvAPI::PerformDiff(first.doc->GetModelDoc(), second.doc->GetModelDoc(), set, true, true, error);
    if (!set)
        return dnErrNoResult;
    long code = dnErrNone;
    CString reportFolder;
    if (options & 2)
        code = WriteSilentReport(set, reportPath, overwrite, reportFolder);
    if (options & 1)
        dnfdfShowResultInOwnPane(set);
    if (attach && code == dnErrNone && !reportFolder.IsEmpty())
        code = AttachReport(set, reportFolder, overwrite);
    return code;
}

// ---- the automation object ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(dnfdfkvInterface, CCmdTarget)

BEGIN_INTERFACE_MAP(dnfdfkvInterface, CCmdTarget)
INTERFACE_PART(dnfdfkvInterface, IID_ICompareFeature, Dispatch)
END_INTERFACE_MAP()

dnfdfkvInterface::dnfdfkvInterface() : dnToolAutomation(g_automation) {}

void dnfdfkvInterface::OnLastClientGone() {
    if (g_pFDFApp) {
        dnfdfDiffSet* current = g_pFDFApp->GetCurrentDiffSet();
        if (!current || !current->GetResultDlg())
            g_pFDFApp->DeleteDiffSet();
    }
}

LONG dnfdfkvInterface::CompareFeatures(LPCTSTR file1, LPCTSTR file2, LONG options, LPCTSTR reportPath) {
    try {
        return dnfdfRunComparison(file1, CString(), file2, CString(), options, reportPath, true, true);
    } catch (...) {
        return dnErrNoResult;
    }
}

LONG dnfdfkvInterface::CompareFeatures2(LPCTSTR file1, LPCTSTR configuration1, LPCTSTR file2,
                                        LPCTSTR configuration2, LONG options, LPCTSTR reportPath, BOOL attach,
                                        BOOL overwrite) {
    try {
        return dnfdfRunComparison(file1, configuration1, file2, configuration2, options, reportPath,
                                  attach != 0, overwrite != 0);
    } catch (...) {
        return dnErrNoResult;
    }
}

LONG dnfdfkvInterface::Close() {
    dnfdfKvAPI::SetPrgBarVisibility(true);
    if (!g_pFDFApp || g_pFDFApp->GetDiffSetCount() == 0)
        return dnErrNotRunning;
    // A script's run shown in its own pane ends here, as the pane's Close button ends it; a pane
    // the user opened is the user's to close.
    if (g_pFDFApp->EndResultPaneSession())
        return dnErrNone;
    dnfdfDiffSet* current = g_pFDFApp->GetCurrentDiffSet();
    if (current && current->GetResultDlg())
        return dnErrPaneShown;
    g_pFDFApp->DeleteDiffSet();
    return dnErrNone;
}

IDispatch* dnfdfGetAutomationDispatch() {
    return dnfdfkvInterface::DispatchForClient(g_automation);
}

bool dnfdfHasAutomationObject() {
    return g_automation != nullptr;
}

#define DN_AUTOMATION_SELF dnfdfkvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNFDF_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

// ---- the recorded command --------------------------------------------------------------------------

dnfdfkvCmdCompareFeatures::dnfdfkvCmdCompareFeatures(dnMacrokvDimObject* objectVariable)
    : dnMacrokvCmdObject(g_pStatusVar, objectVariable) {
    dnfdfDiffSet* set = g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr;
    if (!set)
        return;
    m_file1 = set->GetDocument1() ? set->GetDocument1()->GetRecordedPath() : CString();
    m_configuration1 = set->GetDocument1() ? set->GetDocument1()->GetActiveConfigurationName() : CString();
    m_file2 = set->GetDocument2() ? set->GetDocument2()->GetRecordedPath() : CString();
    m_configuration2 = set->GetDocument2() ? set->GetDocument2()->GetActiveConfigurationName() : CString();
    const dnSplitPath split(m_file1);
    if (split.GetFolder().IsEmpty()) {
        CString repository;
        if (CSettingsKey* common = dnfdfKvAPI::GetfdfCommonSettingsKey())
            common->GetStringValue(L"ReportRepositoryPath", repository);
        m_reportPath = repository + split.GetFileTitle();
    } else {
        m_reportPath = split.GetPathWithoutExtension();
    }
}

CString dnfdfkvCmdCompareFeatures::GetMethodName() {
    return L"CompareFeatures2";
}

CString dnfdfkvCmdCompareFeatures::GetArguments() {
    // Every text goes through the journal's quoting, so no name or path can end the statement.
    CString arguments;
    arguments.Format(L"(%s, %s, %s, %s,  %d, %s, %s , %s )", dnMacrokvQuoteString(m_file1).GetString(),
                     dnMacrokvQuoteString(m_configuration1).GetString(),
                     dnMacrokvQuoteString(m_file2).GetString(),
                     dnMacrokvQuoteString(m_configuration2).GetString(), m_options,
                     dnMacrokvQuoteString(m_reportPath).GetString(), m_attach ? L"True" : L"False",
                     m_overwrite ? L"True" : L"False");
    return arguments;
}
