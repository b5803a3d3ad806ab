/*
 * Lets scripts run Compare Geometry through an automation object, and turns a run or a save into
 * journal lines that call the same methods. The compare methods all go through Run, which calls
 * dngdfKvAPI and returns its error code. Other calls find the comparison as the application's
 * current set, so Close and SaveCompareVolumeResults act on whatever is current and can refuse
 * with dnErrPaneShown while a window shows it. The recorded commands read that same set in their
 * constructors and only format text afterwards.
 */
#include "tools/shapediff/dngdfkvInterface.h"

#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IModelDoc.h"
#include "journal/JournalManager.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/dngdfKvAPI.h"

const IID IID_ICompareGeometry = {
    0x4F4198E2, 0x63A9, 0x4CE5, {0xB2, 0x80, 0xD3, 0x5D, 0x5E, 0xD9, 0x64, 0x17}};

namespace {

dngdfkvInterface* g_automation = nullptr;

CDiffSet* InterfaceDiffSet() {
    return m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
}

/// Removes and deletes the current comparison when no result window shows it.
void DropScriptComparison() {
    CDiffSet* current = InterfaceDiffSet();
    // A result dialog is built over its set, so a set with a window must outlive this call.
    if (current && !current->m_pResultWnd)
        m_pTheApp->DeleteDiffSet(current);
}

// The status pointers choose the call: CompareGeometry3 runs only when both are given, otherwise
// CompareGeometry2 runs and no status is written.
LONG Run(LPCTSTR referencePath, LPCTSTR referenceConfiguration, LPCTSTR modifiedPath,
         LPCTSTR modifiedConfiguration, LONG operation, LONG options, LPCTSTR reportPath, BOOL attach,
         BOOL replace, DiffStatus* volumeStatus, DiffStatus* faceStatus) {
    dnError_e error = dnErrNone;
    // No C++ exception may cross the automation boundary into the client, so one thrown here comes
    // back as dnErrNoWrapper, whatever error held before.
    try {
        if (volumeStatus && faceStatus)
            dngdfKvAPI::CompareGeometry3(referencePath, referenceConfiguration, modifiedPath,
                                         modifiedConfiguration,
                                         static_cast<dnGdfOperationOption_e>(operation), options, reportPath,
                                         attach ? 1 : 0, replace ? 1 : 0, *volumeStatus, *faceStatus, error);
        else
            dngdfKvAPI::CompareGeometry2(referencePath, referenceConfiguration, modifiedPath,
                                         modifiedConfiguration,
                                         static_cast<dnGdfOperationOption_e>(operation), options, reportPath,
                                         attach ? 1 : 0, replace ? 1 : 0, error);
    } catch (...) {
        return dnErrNoWrapper;
    }
    return error;
}

} // namespace

IMPLEMENT_DYNCREATE(dngdfkvInterface, CCmdTarget)

BEGIN_INTERFACE_MAP(dngdfkvInterface, CCmdTarget)
INTERFACE_PART(dngdfkvInterface, IID_ICompareGeometry, Dispatch)
END_INTERFACE_MAP()

dngdfkvInterface::dngdfkvInterface() : dnToolAutomation(g_automation) {}

// A comparison shown in a result window outlives the last client, since DropScriptComparison
// leaves it alone.
void dngdfkvInterface::OnLastClientGone() {
    if (m_pTheApp)
        DropScriptComparison();
}

LONG dngdfkvInterface::CompareGeometry(LPCTSTR referencePath, LPCTSTR modifiedPath, LONG operation,
                                       LONG options, LPCTSTR reportPath) {
    // The short form always attaches and replaces, and its null statuses send Run to
    // CompareGeometry2.
    return Run(referencePath, L"", modifiedPath, L"", operation, options, reportPath, TRUE, TRUE, nullptr,
               nullptr);
}

LONG dngdfkvInterface::CompareGeometry2(LPCTSTR referencePath, LPCTSTR referenceConfiguration,
                                        LPCTSTR modifiedPath, LPCTSTR modifiedConfiguration, LONG operation,
                                        LONG options, LPCTSTR reportPath, BOOL attach, BOOL replace) {
    return Run(referencePath, referenceConfiguration, modifiedPath, modifiedConfiguration, operation, options,
               reportPath, attach, replace, nullptr, nullptr);
}

LONG dngdfkvInterface::CompareGeometry3(LPCTSTR referencePath, LPCTSTR referenceConfiguration,
                                        LPCTSTR modifiedPath, LPCTSTR modifiedConfiguration, LONG operation,
                                        LONG options, LPCTSTR reportPath, BOOL attach, BOOL replace,
                                        LONG* faceStatus, LONG* volumeStatus) {
    // Both statuses start at "not run" whatever the caller passed in, so a call refused before
    // anything ran does not hand the caller's own values back as outcomes.
    DiffStatus face = kDiffNotRun;
    DiffStatus volume = kDiffNotRun;
    // Run takes the volume status before the face status, the reverse of this method's own
    // parameters. Both have the same type, so a swap would compile without a warning.
    const LONG result = Run(referencePath, referenceConfiguration, modifiedPath, modifiedConfiguration,
                            operation, options, reportPath, attach, replace, &volume, &face);
    // Either pointer may be null. The statuses are written even when the result is an error.
    if (faceStatus)
        *faceStatus = face;
    if (volumeStatus)
        *volumeStatus = volume;
    return result;
}

LONG dngdfkvInterface::Close() {
    // Comes before the tests below, so the progress bar is switched to visible even when Close
    // then returns an error.
    dngdfKvAPI::SetPrgBarVisibility(true);
    if (!m_pTheApp || m_pTheApp->GetDiffSetCount() == 0)
        return dnErrNoComparison;
    // A script's run shown in its own pane ends here, as the pane's Close button ends it; a pane
    // the user opened is the user's to close.
    if (m_pTheApp->EndResultPaneSession())
        return dnErrNone;
    // Reached only when no pane session was ended above: a set still shown in a window is refused,
    // and one without a window is deleted.
    CDiffSet* current = InterfaceDiffSet();
    if (current && current->m_pResultWnd)
        return dnErrPaneShown;
    DropScriptComparison();
    return dnErrNone;
}

LONG dngdfkvInterface::SaveCompareVolumeResults(LPCTSTR path) {
    CDiffSet* current = InterfaceDiffSet();
    if (current && current->m_pResultWnd)
        return dnErrPaneShown;
    // The name is corrected in a copy, as the caller's path is read-only, and a naming error
    // returns before any save is tried.
    CString completed = path;
    const dnError_e named = dngdfKvAPI::CorrectVolDiffFileName(completed);
    if (named != dnErrNone)
        return named;
    return dngdfKvAPI::SilentSaveVolDiff(true, completed);
}

IDispatch* dngdfGetAutomationDispatch() {
    return dngdfkvInterface::DispatchForClient(g_automation);
}

bool dngdfHasAutomationObject() {
    return g_automation != nullptr;
}

// The two names tell DN_AUTOMATION_DEFINE which class and interface part to define for. It expands
// the same DNGDF_AUTOMATION list that declares the interface, which keeps declaration and
// definition in step.
#define DN_AUTOMATION_SELF dngdfkvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNGDF_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

// ---- the recorded commands -------------------------------------------------------------------------

namespace {

/// The path a recorded line names a compared document by: the path the run was given, else the
/// document's own path, else its title.
CString RecordedPath(CAddInDoc* doc) {
    if (!doc)
        return CString();
    // The source path is tried before the given path, so a document with both is recorded by its
    // source path.
    if (!doc->GetSourcePath().IsEmpty())
        return doc->GetSourcePath();
    if (!doc->GetGivenPath().IsEmpty())
        return doc->GetGivenPath();
    const CString path = doc->GetPathName();
    return path.IsEmpty() ? doc->GetTitle() : path;
}

CString Configuration(CAddInDoc* doc) {
    return doc ? doc->GetActiveConfigurationName() : CString();
}

// Gives 0 when the application or its key is absent, which the caller reads as switched off.
int SettingInt(const wchar_t* name) {
    int value = 0;
    if (CSettingsKey* tool = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr)
        tool->GetIntValue(name, value);
    return value;
}

} // namespace

// Copies all it needs from the set now, so the recorded line does not depend on the set still
// existing when GetArguments runs. Without a set, m_operation and m_options keep their defaults of
// 2.
dngdfkvCmdCompareGeometry::dngdfkvCmdCompareGeometry(dnMacrokvDimObject* toolVariable)
    : dnMacrokvCmdObject(g_pStatusVar, toolVariable) {
    CDiffSet* set = InterfaceDiffSet();
    if (!set)
        return;
    m_referencePath = RecordedPath(set->m_pDocA);
    m_modifiedPath = RecordedPath(set->m_pDocB);
    m_referenceConfiguration = Configuration(set->m_pDocA);
    m_modifiedConfiguration = Configuration(set->m_pDocB);
    // The two switches become the operation code: faces alone give 0, volumes alone 1 and both 2.
    const bool faces = SettingInt(L"DoVedovaziZuro") != 0;
    const bool volumes = SettingInt(L"DoVolumeDiff") != 0;
    // With both off the run compared nothing on its own; the line asks for both, as a fresh
    // run of the tool does.
    m_operation = volumes ? (faces ? 2 : 1) : (faces ? 0 : 2);
    // A reference known only by a title has no folder, so its report goes by the shared repository
    // setting, joined to the title as it stands. Otherwise the report path is the reference path
    // without its extension.
    const dnSplitPath split(m_referencePath);
    if (split.GetFolder().IsEmpty()) {
        CString repository;
        if (CSettingsKey* common = dngdfKvAPI::GetdngdfKvCommonSettings())
            common->GetStringValue(L"ReportRepositoryPath", repository);
        m_reportPath = repository + split.GetFileTitle();
    } else {
        m_reportPath = split.GetPathWithoutExtension();
    }
}

CString dngdfkvCmdCompareGeometry::GetMethodName() {
    return L"CompareGeometry2";
}

CString dngdfkvCmdCompareGeometry::GetArguments() {
    // Every text goes through the journal's quoting, so no name or path can end the statement.
    CString arguments;
    // The order must match the parameters of CompareGeometry2, with attach before replace although
    // the members are declared the other way round. GetString passes a plain character pointer,
    // which is what %s needs in a variable argument list.
    arguments.Format(L"(%s, %s, %s, %s, %d, %d, %s, %s, %s)",
                     dnMacrokvQuoteString(m_referencePath).GetString(),
                     dnMacrokvQuoteString(m_referenceConfiguration).GetString(),
                     dnMacrokvQuoteString(m_modifiedPath).GetString(),
                     dnMacrokvQuoteString(m_modifiedConfiguration).GetString(), m_operation, m_options,
                     dnMacrokvQuoteString(m_reportPath).GetString(), m_attach ? L"True" : L"False",
                     m_replace ? L"True" : L"False");
    return arguments;
}

dngdfkvCmdSaveVolDiff::dngdfkvCmdSaveVolDiff(dnMacrokvDimObject* toolVariable)
    : dnMacrokvCmdObject(g_pStatusVar, toolVariable) {
    CDiffSet* set = InterfaceDiffSet();
    if (!set || !set->m_pResultDoc || !set->m_pDocA)
        return;
    // The save is recorded in the reference part's folder under the result document's title;
    // without either document the path stays empty.
    m_path = dnSplitPath(set->m_pDocA->GetPathName()).GetFolder() + set->m_pResultDoc->GetTitle();
}

CString dngdfkvCmdSaveVolDiff::GetMethodName() {
    return L"SaveCompareVolumeResults";
}

CString dngdfkvCmdSaveVolDiff::GetArguments() {
    return L"(" + dnMacrokvQuoteString(m_path) + L")";
}
