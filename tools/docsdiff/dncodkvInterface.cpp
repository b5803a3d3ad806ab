#include "tools/docsdiff/dncodkvInterface.h"

#include <filesystem>
#include <memory>

#include "adminlink/dnkvAdminInterface.h"
#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnCompareGeometryTool.h"
#include "framework/app/dnDocTypeExtension.h"
#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/base/FsPath.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodReport.h"
#include "tools/docsdiff/dncodResultDlg.h"
#include "tools/docsdiff/dncodResultDlgPage.h"
#include "tools/docsdiff/dncodSubTools.h"

using namespace dncod;

namespace {

dncodkvInterface* g_automation = nullptr;

/// Host error bits of an open that did not give a usable document.
constexpr LONG kOpenErrorBits = 0x1 | 0x10 | 0x400 | 0x2000 | 0x10000;
/// Statuses of OpenCompareDocument.
constexpr int kOpenNotFound = 17;
constexpr int kOpenNoConfiguration = 29;

dncodComparison* Comparison() {
    return g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
}

bool ShowsResults(const dncodComparison* comparison) {
    return comparison && comparison->GetResultWindow() && comparison->GetResultWindow()->GetSafeHwnd();
}

/// True when another tool of the suite runs, or Compare Documents runs for the user. The
/// comparison an earlier script run left behind holds tool 0's flag for this object, and the
/// flags of the sibling comparisons it made.
bool IsGeometryTool(long tool) {
    const dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    return geometry && tool == geometry->ToolId();
}

/// A geometry comparison of another caller's runs; the current comparison's own does not count.
bool GeometryBusy(const dncodComparison* comparison) {
    const dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    return geometry && geometry->IsRunning() && !comparison->m_pGeomDiffSet;
}

/// The progress display of Compare Geometry's and Compare Features' comparisons.
void SetSiblingProgressVisible(bool visible) {
    if (dnCompareGeometryTool* geometry = dnGetCompareGeometryTool())
        geometry->SetProgressVisible(visible);
    if (dnCompareFeaturesTool* features = dnGetCompareFeaturesTool())
        features->SetProgressVisible(visible);
}

bool AnotherRunHoldsTheSuite() {
    dnkvAdminInterface* admin = g_pCODApp->GetAdminInterface();
    if (!admin || !admin->GetToolRunning(dnAnyTool))
        return false;
    const dncodComparison* current = Comparison();
    // A comparison of the user's, or one showing its results, counts as a running tool.
    const bool ours = current && current->m_bScripted && !ShowsResults(current);
    for (int tool = 0; tool < dnkvAdminInterface::kRunningFlags; ++tool) {
        if (!admin->GetToolRunning(tool))
            continue;
        const bool held = ours && (tool == kToolId || (tool == kFdfToolId && current->m_pVoziRadoSet) ||
                                   (IsGeometryTool(tool) && current->m_pGeomDiffSet));
        if (!held)
            return true;
    }
    return false;
}

/// The argument checks, in their order; 0 when the run may go on.
long ValidateCompareArguments(const dncodRunArguments& a, long mode) {
    if (AnotherRunHoldsTheSuite())
        return kAutoToolRunning;
    if (a.path1.IsEmpty())
        return kAutoDocument1;
    if (a.path2.IsEmpty())
        return kAutoDocument2;
    if (kv::fs::SameFile(a.path1.Str(), a.path2.Str()) &&
        a.configuration1.CompareNoCase(a.configuration2) == 0)
        return a.configuration1.IsEmpty() ? kAutoSamePathNoConfig : kAutoSamePathAndConfig;
    if (static_cast<unsigned long>(a.comparisons) > 7)
        return kAutoComparisons;
    if (static_cast<unsigned long>(mode) > 3)
        return kAutoMode;
    return kAutoDone;
}

/// The full path of the open document named `name` (a bare name), empty when none is open.
CString OpenDocumentPath(CString name) {
    IKelvane* host = g_pCODApp->GetHostApp();
    kv::ComPtr<IModelDoc2> open;
    LONG errors = 0;
    const _bstr_t text(name.GetString());
    if (host)
        host->GetOpenDocumentByName(text, 1, &errors, open.GetAddressOf());
    LONG type = 0;
    if (!open || FAILED(open->GetType(&type)) || dnDocTypeExtension(type).IsEmpty())
        return CString();
    _bstr_t full;
    open->GetPathName(full.GetAddress());
    CString path = !full ? CString() : CString(static_cast<const wchar_t*>(full));
    if (path.IsEmpty()) {
        name.TrimRight(L".");
        path = name + dnDocTypeExtension(type);
    }
    return path;
}

/// The wrapper of the document at `path` (or of the open document of that bare name) in
/// `configuration`, opened when needed; null with status 17 (not found or not opened) or 29
/// (the configuration did not activate).
CKvModelDoc* OpenCompareDocument(CString path, const CString& configuration, int& status) {
    status = kOpenNotFound;
    if (path.Find(L'/') < 0 && path.Find(L'\\') < 0) {
        path = OpenDocumentPath(path);
        if (path.IsEmpty())
            return nullptr;
    } else {
        std::error_code error;
        const std::filesystem::path file = kv::FsPath(path.GetString());
        if (!std::filesystem::is_regular_file(file, error))
            return nullptr;
        // One spelling per file, so that a document already open is found by its path.
        path = kv::WidePath(std::filesystem::absolute(file, error).lexically_normal()).c_str();
    }
    const int conflict = g_pCODApp->CheckDocumentConflict(path, configuration);
    if (conflict == dn_conflict::kSameFileAndConfiguration) {
        CKvModelDoc* open = g_pCODApp->FindDocByPath(path, configuration);
        status = open ? 0 : kOpenNotFound;
        return open;
    }
    CString asked;
    if (conflict == dn_conflict::kSameFileOtherConfiguration || conflict == dn_conflict::kSameFileName) {
        asked = path;
        if (!g_pCODApp->CopyToTempFolder(path, configuration))
            return nullptr;
    }
    int errors = -1, openStatus = 0;
    CKvModelDoc* doc = g_pCODApp->OpenDocumentOrImport(path, errors, openStatus, configuration);
    if (!doc)
        return nullptr;
    if (!asked.IsEmpty())
        doc->SetPathText(asked);
    else
        g_pCODApp->AddTempVersionFile(path); // opened for the run: closed when it ends
    if (!configuration.IsEmpty() && doc->ShowConfiguration(configuration) != 1) {
        g_pCODApp->CloseTemporaryDocs();
        status = kOpenNoConfiguration;
        return nullptr;
    }
    if (openStatus == -1 || (errors != -1 && (errors & kOpenErrorBits) != 0))
        return nullptr;
    status = 0;
    return doc;
}

/// The code of a failed opening of document 1 or 2; the copies made so far are closed.
long OpenFailure(int status, bool first) {
    g_pCODApp->CloseTemporaryDocs();
    if (status == kOpenNoConfiguration)
        return first ? kAutoConfiguration1 : kAutoConfiguration2;
    return first ? kAutoDocument1 : kAutoDocument2;
}

/// The requested comparisons without user interface; each only sets the result.
void RunComparisonsSilently(dncodComparison* comparison, long comparisons, long& result) {
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    if (comparisons & kCompareFaces) {
        if (GeometryBusy(comparison)) {
            result = kAutoGeometryBusy;
        } else {
            DiffStatus status = kDiffNotRun;
            comparison->CompareFaces(status);
            if (!comparison->m_pGeomDiffSet || status == kDiffNotRun || status == kDiffCancelled)
                result = kAutoNoFaceResult;
        }
    }
    if (comparisons & kCompareVolumes) {
        if (GeometryBusy(comparison)) {
            result = kAutoGeometryBusy;
        } else {
            const DiffStatus faces = geometry ? geometry->FaceStatus() : kDiffNotRun;
            if (faces == kDiffIdentical)
                result = kAutoFacesIdentical;
            else if (faces == kDiffDisjoint)
                result = kAutoFacesDisjoint;
            DiffStatus status = kDiffNotRun;
            comparison->CompareVolumes(status);
            if (comparison->m_pGeomDiffSet && status != kDiffNotRun && status != kDiffCancelled) {
                dncodContextScope scope(g_pCODApp->m_geometryContext);
                geometry->HighlightVolumeBodies(true);
                geometry->SaveVolumes(false, CString());
            } else {
                result = kAutoNoVolumeResult;
            }
        }
    }
    if (comparisons & kCompareFeatures) {
        comparison->CompareFeatures();
        if (!comparison->m_pVoziRadoSet)
            result = kAutoNoFeatureResult;
    }
}

/// The result dialog of a run the script asked to see: its properties page takes the script's
/// three choices and runs them. Without property differences there is no page, and the
/// comparisons run as without user interface, so that their results and codes are not lost.
void ShowRun(dncodComparison* comparison, long comparisons, long& result) {
    comparison->CreateResultDialog();
    comparison->ShowPropertyResults();
    if (CWnd* control = g_pCODApp->GetCtrlWnd())
        control->SendMessage(WM_COMMAND, MAKEWPARAM(kCmdAction, kActionShowResults), 0);
    dncodResultDlgPage* page =
        comparison->GetResultDialog() ? comparison->GetResultDialog()->GetPropertiesPage() : nullptr;
    if (page) {
        page->SetComparisonChoices(comparisons & kCompareFaces, comparisons & kCompareVolumes,
                                   comparisons & kCompareFeatures);
        page->RunChosenComparisons();
    } else {
        RunComparisonsSilently(comparison, comparisons, result);
    }
    comparison->ShowResultDialog(true);
}

/// The package name of the report at `reportPath`.
CString PackageName(const CString& reportPath) {
    return dnSplitPath(reportPath).GetFileName() + L".ruz";
}

/// True when a compared document holds the package already.
bool PackageHeld(dncodComparison* comparison, const CString& name) {
    for (dncodDoc* doc : {comparison->GetDoc1(), comparison->GetDoc2()})
        if (doc && doc->GetModelDoc() && doc->GetModelDoc()->IsFileStored(name) == 1)
            return true;
    return false;
}

/// Ends the comparison with the documents and copies the script's runs opened.
void EndScriptRun() {
    g_pCODApp->EndRun(true);
}

} // namespace

long RunCompareDocuments(const dncodRunArguments& a) {
    if (!g_pCODApp)
        return kAutoNoComparison;
    dncodContextScope ours(g_pCODApp->GetContext());
    const long mode = a.mode == 0 ? kModeReport : a.mode;
    if (const long refused = ValidateCompareArguments(a, mode))
        return refused;

    long result = kAutoDone;
    int status = 0;
    CKvModelDoc* first = OpenCompareDocument(a.path1, a.configuration1, status);
    if (!first)
        return OpenFailure(status, true);
    CKvModelDoc* second = OpenCompareDocument(a.path2, a.configuration2, status);
    if (!second)
        return OpenFailure(status, false);
    if (first == second) {
        g_pCODApp->CloseTemporaryDocs();
        return kAutoSameDocument;
    }

    const bool show = (mode & kModeShow) != 0;
    if (show)
        g_pCODApp->OpenCompareTaskPane();
    dncodComparison* comparison =
        g_pCODApp->CreateComparison(dncodDoc::FromWrapper(first), dncodDoc::FromWrapper(second));
    comparison->m_bScripted = true;
    comparison->CompareProperties();
    SetSiblingProgressVisible(false);
    if ((a.comparisons & 7) != 0 && !comparison->CanCompareGeometry())
        return kAutoNotComparable;
    if (show)
        ShowRun(comparison, a.comparisons, result);
    else
        RunComparisonsSilently(comparison, a.comparisons, result);

    if (!(mode & kModeReport))
        return result;
    // A package the documents hold already is known before anything is written.
    if (a.package && !a.overwrite && PackageHeld(comparison, PackageName(a.reportPath)))
        return kAutoPackageExists;
    comparison->ShowResultDialog(false);
    CString folder;
    const long written = SaveSilentReport(a.reportPath, a.overwrite ? 1 : 0, folder);
    comparison->ShowResultDialog(true);
    if (written != kAutoDone)
        return written;
    if (a.package && result == kAutoDone)
        for (dncodDoc* doc : {comparison->GetDoc1(), comparison->GetDoc2()})
            if (doc && doc->GetModelDoc() && doc->GetModelDoc()->PackFolderAndAttach(folder) != 1)
                result = kAutoReportFailed;
    return result;
}

// ---- the automation object ------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(dncodkvInterface, CCmdTarget)

BEGIN_INTERFACE_MAP(dncodkvInterface, CCmdTarget)
INTERFACE_PART(dncodkvInterface, kAutomationIid, Dispatch)
END_INTERFACE_MAP()

dncodkvInterface::dncodkvInterface() : dnToolAutomation(g_automation) {}

void dncodkvInterface::OnLastClientGone() {
    // The progress displays of the sibling tools stay off: only Close turns them on.
    const dncodComparison* current = Comparison();
    if (current && !ShowsResults(current))
        EndScriptRun();
}

LONG dncodkvInterface::CompareDocument(LPCTSTR path1, LPCTSTR path2, LONG comparisons, LONG mode,
                                       LPCTSTR reportPath) {
    dncodRunArguments arguments;
    arguments.path1 = path1;
    arguments.path2 = path2;
    arguments.comparisons = comparisons;
    arguments.mode = mode;
    arguments.reportPath = reportPath;
    try {
        return RunCompareDocuments(arguments);
    } catch (...) {
        return kAutoNoComparison;
    }
}

LONG dncodkvInterface::CompareDocument2(LPCTSTR path1, LPCTSTR configuration1, LPCTSTR path2,
                                        LPCTSTR configuration2, LONG, LONG mode, LPCTSTR reportPath,
                                        BOOL package, BOOL overwrite) {
    dncodRunArguments arguments;
    arguments.path1 = path1;
    arguments.configuration1 = configuration1;
    arguments.path2 = path2;
    arguments.configuration2 = configuration2;
    arguments.mode = mode;
    arguments.reportPath = reportPath;
    arguments.package = package != 0;
    arguments.overwrite = overwrite != 0;
    try {
        return RunCompareDocuments(arguments);
    } catch (...) {
        return kAutoNoComparison;
    }
}

LONG dncodkvInterface::Close() {
    SetSiblingProgressVisible(true);
    const dncodComparison* current = Comparison();
    if (!current)
        return kAutoNoComparison;
    dncodContextScope ours(g_pCODApp->GetContext());
    // A script's run shown in its own pane ends here, as the pane's close ends it; results the
    // user opened are the user's to close.
    if (ShowsResults(current) && g_pCODApp->GetOwnPane().EndSession(current->GetResultWindow())) {
        current = Comparison();
        if (!current)
            return kAutoDone;
    }
    if (ShowsResults(current))
        return kAutoResultsShown;
    EndScriptRun();
    return kAutoDone;
}

LONG dncodkvInterface::SaveCompareVolumeResults(LPCTSTR path) {
    if (ShowsResults(Comparison()))
        return kAutoResultsShown;
    if (!g_pCODApp)
        return kAutoNoComparison;
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    dncodContextScope scope(g_pCODApp->m_geometryContext);
    if (!geometry || geometry->VolumeStatus() == kDiffNotRun)
        return kAutoNoVolumeRun;
    CString completed = path;
    if (const dnError_e named = geometry->CorrectVolumeFileName(completed); named != dnErrNone)
        return named;
    return geometry->SaveVolumes(true, completed);
}

HRESULT dncodGetToolObject(IDispatch* application, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!g_pCODApp) {
        kv::ComPtr<IKelvane> host;
        if (application)
            application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(host.GetAddressOf()));
        auto app = std::make_unique<dncodApp>();
        if (!app->Init(host.Get())) {
            host = nullptr;
            app.reset();
            g_pCODApp = nullptr;
            return E_FAIL;
        }
        // The application keeps the reference the query gave (its end releases it), and it lives
        // on as the module's one application object.
        host.Detach();
        app.release();
    }
    StartFeatureAndGeometryTools(g_pCODApp->GetCtrlWnd());
    // The object lives while its clients hold it: the last release ends a script's comparison.
    *object = dncodkvInterface::DispatchForClient(g_automation);
    return *object ? S_OK : E_FAIL;
}

int dncodHasAutomationObject() {
    return g_automation && g_automation->m_dwRef > 0 ? 1 : 0;
}

#define DN_AUTOMATION_SELF dncodkvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNCOD_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART
