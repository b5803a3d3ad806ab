/*
 * Runs geometry comparisons for scripts and for other tools. RunCompareGeometry is the whole path:
 * it checks the arguments, opens both documents, creates a CDiffSet, compares faces and volumes,
 * writes the report and shows the result window if asked. The other functions offer the same steps
 * singly: CreateDiffSet, then the comparisons, then the queries and saving, with Clean at the end.
 * They meet in one shared state, the current set of m_pTheApp, so the status and count queries
 * need no handle and answer zero or "not run" when there is no set.
 */
#include "tools/shapediff/dngdfKvAPI.h"

#include "comparebase/dnfdfSettingValues.h"
#include "comparebase/dnfdfSettings.h"
#include "framework/app/dnDocTypeExtension.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDumpHtml.h"
#include "tools/shapediff/GdfVolumeEngine.h"
#include "tools/shapediff/dngdfProgress.h"
#include "tools/shapediff/dngdfResultWindow.h"
#include "tools/shapediff/dngdfSettings.h"
#include "tools/shapediff/dngdfkvInterface.h"
#include "tools/shapediff/gdfSmallDialogs.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

/// Host open warning bits that leave no usable document.
constexpr long kOpenWarningBits = 0x12411;
/// Resource texts.
constexpr UINT kPartExtensionText = 17;
constexpr UINT kReportTitleText = 97;
constexpr UINT kVolumeSaveFailedText = 2841;

// Null stands both for no application and for no comparison, so callers need a single check.
CDiffSet* CurrentDiffSet() {
    return m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
}

CString CommonSettingsKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
}

// Tells a path from the bare title of an open document; either kind of slash makes it a path.
bool HasSeparator(const CString& path) {
    return path.Find(L'/') >= 0 || path.Find(L'\\') >= 0;
}

// Asks by a directory search and does not open the file itself. The search handle has to be closed
// on a hit.
bool FileExists(const CString& path) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(path.GetString(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

/// A bare title gets the extension of a part or an assembly; any other type, none.
CString ExtensionOf(long type) {
    return type == kv::host::doc_type::kPart || type == kv::host::doc_type::kAssembly
               ? dnDocTypeExtension(type)
               : CString();
}

/// The listed wrapper of `doc`, or null.
CAddInDoc* ListedWrapper(IModelDoc* doc) {
    return doc && m_pTheApp ? m_pTheApp->FindDoc(doc) : nullptr;
}

// Compares addresses and does not look into the set, so it can also be asked about a pointer whose
// set may be gone.
bool IsListedSet(CDiffSet* set) {
    if (!m_pTheApp || !set)
        return false;
    for (int i = 0; i < m_pTheApp->GetDiffSetCount(); ++i)
        if (m_pTheApp->GetDiffSet(i) == set)
            return true;
    return false;
}

/// The face comparison of a scripted run, as PerformFaceDiff runs it on wrappers already found.
void RunFaces(CDiffSet* set, dnError_e& error) {
    // The common settings are read again for each face run, so that values stored since the last
    // run count.
    dngdfKvAPI::RestoreValFromRegistry(reinterpret_cast<CSettingsKey*>(m_pTheApp->GetCommonSettings()));
    // Stands until the comparison delivers its own code, so that both early returns below report
    // dnErrNoWrapper.
    error = dnErrNoWrapper;
    if (!set || !IsListedSet(set) || !set->m_pDocA || !set->m_pDocB)
        return;
    // Each wrapper must still be the one the application lists for its host document. If a
    // document was closed or wrapped anew in the meantime, the lookup gives another answer and the
    // run is refused.
    if (m_pTheApp->FindDoc(set->m_pDocA->GetModelDoc()) != set->m_pDocA ||
        m_pTheApp->FindDoc(set->m_pDocB->GetModelDoc()) != set->m_pDocB)
        return;
    DiffStatus status = kDiffNotRun;
    int faceError = dnErrNoWrapper;
    {
        const dnResLoader resources;
        CDiffSet::RunFaceComparison(set->m_pDocA, set->m_pDocB, set, status, faceError);
    }
    error = static_cast<dnError_e>(faceError);
}

/// Opening one document of a scripted run: the wrapper, or null with 17 (not found, not opened)
/// or 29 (the configuration cannot be shown).
CAddInDoc* OpenCompareDocument(CString path, const CString& configuration, dnError_e& error) {
    if (!HasSeparator(path)) {
        // A bare name is the title of an open document.
        kv::ComPtr<IModelDoc2> open;
        LONG errors = 0;
        const _bstr_t name(path.GetString());
        if (IKelvane* host = m_pTheApp->GetKVptr())
            host->GetOpenDocumentByName(name, 1, &errors, open.GetAddressOf());
        // Stays 0 when no document was found, and 0 from the host is treated the same way: as a
        // file that is not there.
        LONG type = 0;
        if (open)
            open->GetType(&type);
        if (!open || type == 0) {
            error = dnErrFileNotFound;
            return nullptr;
        }
        _bstr_t full;
        open->GetPathName(full.GetAddress());
        const CString fullPath = !full ? CString() : CString(static_cast<const wchar_t*>(full));
        // A document that was never saved has no path, so its title and type have to stand in.
        // Trailing dots go first: "Part1." and "Part1" both become "Part1" followed by the
        // extension.
        path.TrimRight(L".");
        path = fullPath.IsEmpty() ? path + ExtensionOf(type) : fullPath;
    } else if (!FileExists(path)) {
        error = dnErrFileNotFound;
        return nullptr;
    }
    // Three ways lead on from here: the same file and configuration is open already and its
    // wrapper is used again, the name collides and a copy is opened, or the path is opened as it
    // is.
    const int conflict = m_pTheApp->iCheckIfDocWithSameNameExists(path, configuration);
    if (conflict == dnErrSameFileAndConfig) {
        CAddInDoc* doc = m_pTheApp->iFindDoc(path, configuration);
        error = doc ? dnErrNone : dnErrFileNotFound;
        return doc;
    }
    CString remembered;
    if (conflict == dnErrSameFileNoConfig || conflict == dnErrOpenCopy) {
        // Holds the path as it was before the copy is made. SetSourcePath passes it to the wrapper
        // further down, so the document can still be traced to its source.
        remembered = path;
        if (!m_pTheApp->CopyRenameFile(path, configuration)) {
            error = dnErrFileNotFound;
            return nullptr;
        }
    }
    long status = 0;
    int warnings = -1;
    CAddInDoc* doc = m_pTheApp->OpenDoc(path, status, warnings, configuration, false);
    if (!doc) {
        error = dnErrFileNotFound;
        return nullptr;
    }
    if (!remembered.IsEmpty())
        doc->SetSourcePath(remembered);
    // Comes before the check of the open status, so a document that fails both is reported as a
    // configuration error, which the caller turns into a different code from a missing file.
    // Temporary copies are deleted on the way out.
    if (!configuration.IsEmpty() && doc->ShowConfiguration(configuration) != 1) {
        m_pTheApp->DeleteTempCopiedFiles();
        error = dnErrConfiguration;
        return nullptr;
    }
    // The value -1 means that no warnings were delivered, and it must be excluded before the mask
    // is applied: -1 has every bit set, so -1 & 0x12411 would give 0x12411 and reject a good
    // document.
    if (status == -1 || (warnings != -1 && (warnings & kOpenWarningBits) != 0)) {
        error = dnErrFileNotFound;
        return nullptr;
    }
    error = dnErrNone;
    return doc;
}

/// True when another tool of the suite runs, or this tool runs for the user. A comparison an
/// earlier script left behind does not count: its running mark is this interface's own.
bool AnotherRunHoldsTheSuite() {
    dnkvAdminInterface* admin = m_pTheApp->GetDNAdmin();
    if (!admin || !admin->GetToolRunning(dnAnyTool))
        return false;
    // This tool's own mark is passed over here, since a finished script may have left it; the last
    // statement decides that case.
    for (int tool = 0; tool < dnkvAdminInterface::kRunningFlags; ++tool)
        if (tool != kGdfToolId && admin->GetToolRunning(tool))
            return true;
    CDiffSet* current = CurrentDiffSet();
    // No other tool was found, so the mark is this tool's own. A current set with neither result
    // window nor open dialog is a script's leftover and does not hold the suite. No current set at
    // all counts as held.
    return !current || current->m_pResultWnd != nullptr || m_pTheApp->GetOpenDialog() != nullptr;
}

// The first check that fails decides the code, so a busy suite is reported ahead of an empty path,
// and an empty path ahead of a wrong operation.
dnError_e ValidateCompareGeometryArgs(const CString& referencePath, const CString& referenceConfiguration,
                                      const CString& modifiedPath, const CString& modifiedConfiguration,
                                      long operation, long options) {
    if (AnotherRunHoldsTheSuite())
        return dnErrToolRunning;
    if (referencePath.IsEmpty())
        return dnErrGdfFile1;
    if (modifiedPath.IsEmpty())
        return dnErrGdfFile2;
    // One file may be compared with itself in two configurations. Their names are compared without
    // regard to case, so "Default" and "DEFAULT" are one configuration and are refused, and two
    // empty names get a code of their own.
    if (kv::fs::SameFile(referencePath.Str(), modifiedPath.Str()) &&
        referenceConfiguration.CompareNoCase(modifiedConfiguration) == 0)
        return referenceConfiguration.IsEmpty() ? dnErrSameFileNoConfig : dnErrSameFileAndConfig;
    // The cast folds both ends of the range into one test: -1 becomes the largest unsigned value
    // and is refused, while 0, 1 and 2 pass.
    if (static_cast<unsigned long>(operation) > 2)
        return dnErrOperation;
    // The options are two bits, 1 for the result window and 2 for the report, so 3 is the highest
    // value. RunCompareGeometry has replaced 0 before this check.
    if (static_cast<unsigned long>(options) > 3)
        return dnErrGdfOptions;
    return dnErrNone;
}

/// Packs the report folder and stores it in both documents: 30 when one holds a package of that
/// name and overwriting is off (that document is skipped).
dnError_e AttachReportPackage(CDiffSet* set, const CString& reportFolder, int overwrite) {
    CString folder = reportFolder;
    // With a trailing slash the split would find no file name. "out/run1/" is cut to "out/run1"
    // and gives the package "run1.ruz".
    folder.TrimRight(L"/");
    const CString package = dnSplitPath(folder).GetFileName() + L".ruz";
    dnError_e error = dnErrNone;
    for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB}) {
        if (!doc)
            continue;
        // A package that is already there skips this document but not the other one, so one of the
        // two may get the new package although the call returns an error.
        if (doc->HasAttachedFile(package) && overwrite != 1) {
            error = dnErrPackageExists;
            continue;
        }
        // A package asked for and not attached is the report's failure.
        if (!doc->AttachPackage(folder) && error == dnErrNone)
            error = dnErrReportFolder;
    }
    return error;
}

/// The volume run of a scripted comparison (operations 1 and 2).
void RunVolumes(CDiffSet* set, dnError_e& error) {
    dnkvAdminInterface* admin = m_pTheApp->GetDNAdmin();
    // The block is lifted for the volume run and set again below whatever the status is. The two
    // calls belong together: without the second, the documents would stay unblocked after the run.
    if (admin)
        admin->PartialModifyUnBlock(kGdfToolId, m_pTheApp->GetKVptr());
    DiffStatus status = kDiffNotRun;
    CDiffSet* pointer = set;
    dngdfKvAPI::PerformVolDiff(set->m_pDocA ? set->m_pDocA->GetModelDoc() : nullptr,
                               set->m_pDocB ? set->m_pDocB->GetModelDoc() : nullptr, pointer, status, error);
    if (admin)
        admin->PartialModifyBlock(kGdfToolId, m_pTheApp->GetKVptr());
    CDiffSet* current = CurrentDiffSet();
    // Identical or disjoint models do not come here as kDiffCompared, so their bodies are not
    // highlighted.
    if (status == kDiffCompared && current && current->m_pResultDoc)
        dngdfKvAPI::HighlightVolumeDiffBodies(true);
    // The result document goes with the comparison unless it is saved later.
    dngdfKvAPI::SilentSaveVolDiff(false, CString());
}

// Common body of CompareGeometry2 and CompareGeometry3. The two status pointers may be null, as
// the first of them passes them. They are written after the runs, so on an early return the
// caller's values stay as they were.
void RunCompareGeometry(CString referencePath, CString referenceConfiguration, CString modifiedPath,
                        CString modifiedConfiguration, long operation, long options, CString reportPath,
                        int pack, int overwrite, DiffStatus* volumeStatus, DiffStatus* faceStatus,
                        dnError_e& error) {
    if (!m_pTheApp) {
        error = dnErrNoComparison;
        return;
    }
    // No option means a report without a window. The change has to come before the report bit is
    // tested further down.
    if (options == 0)
        options = 2;
    const dnError_e invalid = ValidateCompareGeometryArgs(referencePath, referenceConfiguration, modifiedPath,
                                                          modifiedConfiguration, operation, options);
    if (invalid != dnErrNone) {
        error = invalid;
        return;
    }
    dngdfKvAPI::SetPrgBarVisibility(false);
    error = dnErrNone;
    // A comparison an earlier script left behind ends here: its documents may be the ones
    // compared now.
    if (CDiffSet* previous = CurrentDiffSet(); previous && !previous->m_pResultWnd)
        m_pTheApp->DeleteDiffSet(previous);

    // OpenCompareDocument may have made temporary copies for either document, so a refusal from
    // here on removes them before it reports.
    auto fail = [&](dnError_e code) {
        m_pTheApp->DeleteTempCopiedFiles();
        error = code;
    };
    dnError_e opened = dnErrNone;
    CAddInDoc* reference = OpenCompareDocument(referencePath, referenceConfiguration, opened);
    // OpenCompareDocument does not know which side it opens. Its two kinds of failure are
    // translated here into the codes of the first document, and below into those of the second.
    if (!reference)
        return fail(opened == dnErrConfiguration ? dnErrGdfConfiguration1 : dnErrGdfFile1);
    CAddInDoc* modified = OpenCompareDocument(modifiedPath, modifiedConfiguration, opened);
    if (!modified)
        return fail(opened == dnErrConfiguration ? dnErrGdfConfiguration2 : dnErrGdfFile2);
    // Arguments that look different can still lead to one wrapper, for example the bare title and
    // the full path of the same open document.
    if (modified == reference)
        return fail(dnErrGdfSameDocument);
    // OpenCompareDocument takes its path by value, so these are still the strings as the caller
    // wrote them, not the completed path or the name of a copy.
    reference->SetGivenPath(referencePath);
    modified->SetGivenPath(modifiedPath);

    const bool assembly = reference->IsAssembly() || modified->IsAssembly();
    // Assemblies are compared by volume alone: a request for faces only fails, and a request for
    // both is reduced to volumes.
    if (assembly && operation == dnGdfFaceOnly)
        return fail(dnErrAssemblyFaces);
    if (assembly && operation == dnGdfFaceAndVolume) {
        error = dnErrAssemblyFaces;
        operation = dnGdfVolumeOnly;
    }
    if (reference->IsEditingInContext() == 1 || modified->IsEditingInContext() == 1) {
        error = dnErrEditingInContext;
        return;
    }

    // Has to start as null, because CreateDiffSet leaves the pointer untouched when it cannot make
    // a wrapper for both documents.
    CDiffSet* set = nullptr;
    dngdfKvAPI::CreateDiffSet(set, reference->GetModelDoc(), modified->GetModelDoc());
    CSettingsKey* tool = m_pTheApp->GetAppSettings();
    if (!set || !tool) {
        // Nothing was compared: the caller must not read this as success.
        error = dnErrNoWrapper;
        return;
    }
    // Taken after the assembly check, so a request for both that was reduced to volumes does not
    // count a face run as asked for, nor as failed.
    const bool facesAsked = operation == dnGdfFaceOnly || operation == dnGdfFaceAndVolume;
    const bool volumesAsked = operation == dnGdfVolumeOnly || operation == dnGdfFaceAndVolume;
    if (facesAsked) {
        RunFaces(set, error);
        if (set->m_FaceStatus == kDiffCompared)
            m_pTheApp->MinOtherThanDiffWindows(false);
    }
    if (volumesAsked)
        RunVolumes(set, error);
    // The report written afterwards answers 0 of its own; a comparison that was asked for and
    // failed must still not read as success.
    const bool askedRunFailed = (facesAsked && set->m_FaceStatus == kDiffFailed) ||
                                (volumesAsked && set->m_VolumeStatus == kDiffFailed);
    // Read after both runs, because the volume run stores its final verdict, such as identical, in
    // the set.
    if (CDiffSet* current = CurrentDiffSet()) {
        if (volumeStatus)
            *volumeStatus = current->m_VolumeStatus;
        if (faceStatus)
            *faceStatus = current->m_FaceStatus;
    }

    // Records what was run as two flags: volumes only stores 0 and 1, faces only stores 1 and 0,
    // both stores 1 and 1. The operation is the reduced one, so a combined request on an assembly
    // is recorded as volumes only.
    tool->SetIntValue(L"DoVedovaziZuro", operation == dnGdfVolumeOnly ? 0 : 1);
    tool->SetIntValue(L"DoVolumeDiff", operation == dnGdfFaceOnly ? 0 : 1);
    tool->SaveValues();

    if (options & 2) {
        CWnd* window = CurrentDiffSet() ? CurrentDiffSet()->m_pResultWnd : nullptr;
        if (window)
            window->ShowWindow(SW_HIDE);
        dngdfKvAPI::SaveReport(reportPath, overwrite, error);
        if (window)
            window->ShowWindow(SW_SHOWNORMAL);
        // SaveReport has just replaced the error with its own result, so dnErrNone here means that
        // the report was written. A package is made of nothing less.
        if (pack == 1 && error == dnErrNone)
            error = AttachReportPackage(
                set, dnSplitPath(reportPath).GetFolder() + dnSplitPath(reportPath).GetFileName(), overwrite);
    }
    // Comes after the report and the packing on purpose: a failed run still gets its report and
    // package, and an error of the report itself is not covered up.
    if (askedRunFailed && error == dnErrNone)
        error = dnErrNoWrapper; // "not completed"
    // With options 3 the report is finished before the window is created.
    if (options & 1) {
        const dnResLoader resources;
        m_pTheApp->CreateTaskPaneViewForResultDlg();
        if (CDiffSet* current = CurrentDiffSet())
            dngdfShowResultWindow(current);
    }
}

} // namespace

namespace dngdfKvAPI {

bool IsLoaded() {
    return m_pTheApp != nullptr;
}

// True as long as the application lists a comparison, not just while one is being calculated; it
// turns false when the last one is deleted, for example by Clean.
bool IsGeomDiffRunning() {
    return m_pTheApp && m_pTheApp->GetDiffSetCount() > 0;
}

void SetPrgBarVisibility(bool visible) {
    dngdfSetProgressVisible(visible);
}

bool GetPrgBarVisibility() {
    return dngdfIsProgressVisible();
}

void ResetBlockingStateForAllDocs() {
    if (!m_pTheApp)
        return;
    if (dnkvAdminInterface* admin = m_pTheApp->GetDNAdmin())
        admin->PartialModifyUnBlock(kGdfToolId, m_pTheApp->GetKVptr());
}

bool IsResultUICreated() {
    CDiffSet* set = CurrentDiffSet();
    return set && set->m_pResultWnd;
}

IModelDoc2* GetVolDoc() {
    CDiffSet* set = CurrentDiffSet();
    if (!set || !set->m_pResultDoc || !set->m_pResultDoc->GetModelDoc2())
        return nullptr;
    IModelDoc2* doc = set->m_pResultDoc->GetModelDoc2();
    // The caller gets a reference of its own and must release it.
    doc->AddRef();
    return doc;
}

// Wraps both documents, using wrappers that are already listed, and registers a new set for them.
// If either cannot be wrapped, nothing is registered and diffSet keeps its old value. The
// application owns the set afterwards; diffSet is a plain pointer that ends with it.
void CreateDiffSet(CDiffSet*& diffSet, IModelDoc* docA, IModelDoc* docB) {
    if (!m_pTheApp)
        return;
    CAddInDoc* a = ListedWrapper(docA);
    if (!a && docA)
        a = m_pTheApp->CreateDoc(docA);
    CAddInDoc* b = ListedWrapper(docB);
    if (!b && docB)
        b = m_pTheApp->CreateDoc(docB);
    if (!a || !b)
        return;
    diffSet = nullptr;
    auto owned = std::make_unique<CDiffSet>(false, nullptr);
    // Taken now because the move into AddDiffSet empties the owner, while the address is still
    // needed for the caller.
    CDiffSet* set = owned.get();
    set->m_pDocA = a;
    set->m_pDocB = b;
    // Callers of this interface reach the volume results through their own document
    // (GetVolDoc, SilentSaveVolDiff).
    set->m_nVolumeMode = 2;
    for (CAddInDoc* doc : {a, b}) {
        // Saving must come first: after the clearing, the user's own settings could no longer be
        // read.
        doc->SaveDisplayToggles();
        doc->ClearDisplayToggles();
        // The end of the comparison reads a part back from its file: a part the user left with
        // unsaved changes keeps them.
        doc->RecordBeforeRunState();
    }
    m_pTheApp->AddDiffSet(std::move(owned));
    diffSet = set;
}

// Compares documents that already have wrappers, as CreateDiffSet leaves them; it makes none
// itself. On each early return the status is kDiffNotRun and the error dnErrNoWrapper.
void PerformFaceDiff(IModelDoc* docA, IModelDoc* docB, CDiffSet*& diffSet, DiffStatus& status,
                     dnError_e& error) {
    if (m_pTheApp)
        RestoreValFromRegistry(reinterpret_cast<CSettingsKey*>(m_pTheApp->GetCommonSettings()));
    status = kDiffNotRun;
    error = dnErrNoWrapper;
    if (!diffSet || !m_pTheApp)
        return;
    CAddInDoc* a = ListedWrapper(docA);
    CAddInDoc* b = ListedWrapper(docB);
    if (!a || !b)
        return;
    int faceError = dnErrNoWrapper;
    {
        const dnResLoader resources;
        CDiffSet::RunFaceComparison(a, b, diffSet, status, faceError);
    }
    error = static_cast<dnError_e>(faceError);
    if (status == kDiffCompared)
        m_pTheApp->MinOtherThanDiffWindows(false);
}

// Makes parts from assemblies, checks the bodies, compares the volumes, refines the verdict and
// aligns the views. Status and error are separate answers: the status tells how the volumes
// compare, while the error turns to dnErrNone only when the views were aligned as well.
void PerformVolDiff(IModelDoc* docA, IModelDoc* docB, CDiffSet*& diffSet, DiffStatus& status,
                    dnError_e& error) {
    status = kDiffNotRun;
    error = dnErrNoWrapper;
    if (!diffSet || !m_pTheApp)
        return;
    CAddInDoc* a = ListedWrapper(docA);
    CAddInDoc* b = ListedWrapper(docB);
    if (!a || !b)
        return;
    const dnResLoader resources;
    for (CAddInDoc* doc : {a, b})
        if (doc->IsAssembly())
            MakePartFromAssembly(doc);
    CDiffSet* set = diffSet;
    // Used where the run stops early. After a comparison that worked, the parts made from
    // assemblies are not closed here.
    auto closeAssemblyParts = [&] {
        for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB})
            if (doc && doc->IsAssembly())
                m_pTheApp->ClosePartFile(doc);
    };
    // Bodies that are refused leave the status at kDiffNotRun, since no comparison was tried.
    if (!CDiffSet::CheckBodies(a, b)) {
        closeAssemblyParts();
        return;
    }
    status = set->CompareVolumes(a, b, &set->m_Alignment);
    // Stored already here so that the set shows a failure even though the function returns before
    // the verdict is refined.
    set->m_VolumeStatus = status;
    if (status != kDiffCompared) {
        closeAssemblyParts();
        return;
    }
    // An empty body list proves something only if its operation succeeded, because a failed
    // subtraction can leave an empty list as well.
    const bool produced = !IsOperationError(set->m_nAMinusBError) &&
                          !IsOperationError(set->m_nBMinusAError) &&
                          !IsOperationError(set->m_nIntersectError);
    // Identical needs a common body as evidence: counts of 0, 0 and 1 give kDiffIdentical, while
    // 0, 0 and 0 do not. Disjoint rests on the faces instead: a finished face run, unique faces in
    // both models, and neither same nor modified faces in A. Without a face run the status stays
    // kDiffCompared.
    if (produced && GetNumAmBBodies() == 0 && GetNumBmABodies() == 0 && GetNumCommonBodies() > 0)
        status = kDiffIdentical;
    else if (set->m_FaceStatus == kDiffCompared && a->GetUniqueFaces().GetSize() > 0 &&
             b->GetUniqueFaces().GetSize() > 0 && a->GetSameFaces().GetSize() == 0 &&
             a->GetModifiedFaces().GetSize() == 0)
        status = kDiffDisjoint;
    set->m_VolumeStatus = status;
    m_pTheApp->MinOtherThanDiffWindows(false);
    if (set->AlignViews(set->m_Alignment)) {
        error = dnErrNone;
        // The caller's set becomes the application's here.
        if (!m_pTheApp->GetCurrentDiffSet())
            m_pTheApp->AddDiffSet(std::unique_ptr<CDiffSet>(set));
    }
}

void CompareGeometry2(CString referencePath, CString referenceConfiguration, CString modifiedPath,
                      CString modifiedConfiguration, dnGdfOperationOption_e operation, long options,
                      CString reportPath, int pack, int overwrite, dnError_e& error) {
    RunCompareGeometry(referencePath, referenceConfiguration, modifiedPath, modifiedConfiguration, operation,
                       options, reportPath, pack, overwrite, nullptr, nullptr, error);
}

void CompareGeometry3(CString referencePath, CString referenceConfiguration, CString modifiedPath,
                      CString modifiedConfiguration, dnGdfOperationOption_e operation, long options,
                      CString reportPath, int pack, int overwrite, DiffStatus& volumeStatus,
                      DiffStatus& faceStatus, dnError_e& error) {
    RunCompareGeometry(referencePath, referenceConfiguration, modifiedPath, modifiedConfiguration, operation,
                       options, reportPath, pack, overwrite, &volumeStatus, &faceStatus, error);
}

// Having nothing to clean counts as success.
void Clean(dnError_e& error) {
    error = dnErrNone;
    CDiffSet* set = CurrentDiffSet();
    if (!set)
        return;
    // SendMessage returns after the window has handled the close, so the set may be gone by then
    // and must not be touched or deleted a second time here.
    if (set->m_pResultWnd) {
        // The window's close ends the comparison.
        set->m_pResultWnd->SendMessage(WM_CLOSE);
        return;
    }
    if (IsListedSet(set))
        m_pTheApp->DeleteDiffSet(set);
}

// The answer kDiffNotRun covers both a missing comparison and one whose faces have not been
// compared.
DiffStatus GetFaceDiffStatus() {
    CDiffSet* set = CurrentDiffSet();
    return set ? set->m_FaceStatus : kDiffNotRun;
}

DiffStatus GetVolumeDiffStatus() {
    CDiffSet* set = CurrentDiffSet();
    return set ? set->m_VolumeStatus : kDiffNotRun;
}

bool IsFaceDiffSuccessful() {
    return CurrentDiffSet() && CurrentDiffSet()->m_FaceStatus == kDiffCompared;
}

// Asks for kDiffCompared exactly. Models found identical or disjoint give false, so
// GetVolumeDiffStatus is the call that tells them from a failure.
bool IsVolumeDiffSuccessful() {
    return CurrentDiffSet() && CurrentDiffSet()->m_VolumeStatus == kDiffCompared;
}

namespace {

// Serves the four counters below. A face counted as "new" is one from the document's unique list,
// for document A as well as for B. Without a comparison or a document the count is 0.
int FaceCount(bool documentA, bool modified) {
    CDiffSet* set = CurrentDiffSet();
    CAddInDoc* doc = !set ? nullptr : documentA ? set->m_pDocA : set->m_pDocB;
    if (!doc)
        return 0;
    return modified ? doc->GetModifiedFaces().GetSize() : doc->GetUniqueFaces().GetSize();
}

} // namespace

int GetDoc1NumNewFaces() {
    return FaceCount(true, false);
}

int GetDoc2NumNewFaces() {
    return FaceCount(false, false);
}

int GetDoc1NumChangedFaces() {
    return FaceCount(true, true);
}

int GetDoc2NumChangedFaces() {
    return FaceCount(false, true);
}

int GetNumAmBBodies() {
    CDiffSet* set = CurrentDiffSet();
    return set ? set->m_AMinusBBodies.GetCount() : 0;
}

// This list belongs to document B's wrapper, unlike the other two, so a set without that document
// counts 0.
int GetNumBmABodies() {
    CDiffSet* set = CurrentDiffSet();
    return set && set->m_pDocB ? set->m_pDocB->GetBMinusABodies().GetCount() : 0;
}

int GetNumCommonBodies() {
    CDiffSet* set = CurrentDiffSet();
    return set ? set->m_IntersectBodies.GetCount() : 0;
}

// Switches the three groups of bodies together. False means there is no result document to show
// them in.
bool HighlightVolumeDiffBodies(bool show) {
    CDiffSet* set = CurrentDiffSet();
    if (!set || !set->m_pResultDoc)
        return false;
    set->ShowOwnSubtraction(show);
    set->ShowOtherSubtraction(show);
    set->ShowIntersection(show);
    return true;
}

// The return value tells whether there was a comparison to set the flag on, not the state of the
// flag.
bool SetDiffSetDoViewSynch(bool sync) {
    CDiffSet* set = CurrentDiffSet();
    if (!set)
        return false;
    set->m_bViewSync = sync ? 1 : 0;
    return true;
}

bool GetDiffSetDoViewSynch() {
    CDiffSet* set = CurrentDiffSet();
    return set && set->m_bViewSync;
}

void SetSaveFaceColors(bool keep) {
    if (CDiffSet* set = CurrentDiffSet())
        set->m_bSaveFaceColors = keep ? 1 : 0;
}

void ApplyColorChanges(CDiffSet* diffSet) {
    if (diffSet)
        diffSet->ApplyColorChanges();
}

// With save off nothing is written; the result document is just marked to be closed with the
// comparison. With save on the work has two stages: the bodies go into the result document, then
// that document is saved under the path. An error can therefore come back after the first stage
// has already succeeded.
dnError_e SilentSaveVolDiff(bool save, CString path) {
    CDiffSet* set = CurrentDiffSet();
    if (!set || set->m_VolumeStatus == kDiffNotRun)
        return dnErrNoVolumeRun;
    if (set->m_VolumeStatus == kDiffNoSolid)
        return dnErrNoSolidBody;
    const dnResLoader resources;
    if (!save) {
        set->m_bCloseResultDoc = 1;
        return dnErrNone;
    }
    // The result document has to outlast the comparison once its bodies are being saved. Answers 2
    // and 3 below take this back.
    set->m_bCloseResultDoc = 0;
    // One window for the whole save, the host's save-as included, one step per result body; the
    // features' own steps share it. A still spinner and no leftover text before their captions.
    std::optional<dnMultiProgressIndicator> progress;
    if (dngdfIsProgressVisible()) {
        // At least one step, so that a set without result bodies does not set up a progress window
        // of zero steps.
        progress.emplace(std::max(set->CountResultBodies(), 1));
        CenterProgressWindow();
        if (dnMultiProgressDlg* shown = dnMultiProgressIndicator::Current())
            shown->SetSpinner(false);
    }
    const int answer = set->SaveToResultDocument();
    // Only 0 goes on to write the file. Answer 2 ends without an error and 3 with one, and both
    // give the document up; 7 keeps the document and reports the earlier save; other answers end
    // without an error and without a file.
    switch (answer) {
    case 0:
        break;
    case 2:
        set->m_bCloseResultDoc = 1;
        return dnErrNone;
    case 3:
        set->m_bCloseResultDoc = 1;
        return dnErrVolumeSaveFailed;
    case 7:
        set->m_bCloseResultDoc = 0;
        return dnErrVolumeSavedBefore;
    default:
        return dnErrNone;
    }
    // Checked after the first stage, so a call with an empty path, such as the one from
    // ProposeSavingVolDiff, still has the bodies saved into the result document.
    if (path.IsEmpty())
        return dnErrNoFileName;
    IModelDoc2* host = set->m_pResultDoc ? set->m_pResultDoc->GetModelDoc2() : nullptr;
    if (!host)
        return dnErrResultNotSaved;
    // A file that is already there is refused, so the host is not asked to overwrite one.
    if (FileExists(path))
        return dnErrFileExists;
    // Starts at -1 so that a call that returns without setting it does not pass for success. The
    // save counts when the error is 0 and the host also confirms it; warnings are not looked at.
    LONG errors = -1, warnings = 0;
    VARIANT_BOOL saved = VARIANT_FALSE;
    host->SaveAs(_bstr_t(path.GetString()), 0, 0, &errors, &warnings, &saved);
    return errors != 0 || !saved ? dnErrResultNotSaved : dnErrNone;
}

// The answer says what the user chose, the return value how that went. When there is nothing to
// offer, the answer stays dnDialogNotShown and the dialog does not appear.
dnError_e ProposeSavingVolDiff(dnDialogOptions_e& answer) {
    answer = dnDialogNotShown;
    CDiffSet* set = CurrentDiffSet();
    if (!set)
        return dnErrNoComparison;
    if (!set->m_pResultDoc || set->m_VolumeStatus != kDiffCompared)
        return dnErrNone;
    const dnResLoader resources;
    CSaveVolDiffResults dialog(m_pTheApp->GetCtrlWnd());
    switch (dialog.DoModal()) {
    case IDOK: {
        answer = dnDialogSave;
        const dnError_e saved = SilentSaveVolDiff(true, CString());
        // Just this failure is shown to the user here; the other codes go back to the caller
        // without a message.
        if (saved == dnErrVolumeSaveFailed)
            AfxMessageBox(LoadResString(kVolumeSaveFailedText).GetString(), MB_OK, 0);
        return saved;
    }
    case CSaveVolDiffResults::kDoNotSave:
        // The results go with the comparison, even those a save before made into features.
        answer = dnDialogDoNotSave;
        set->m_bResultsSaved = 0;
        set->m_bCloseResultDoc = 1;
        return dnErrNone;
    case IDCANCEL:
        answer = dnDialogCancel;
        return dnErrNone;
    default:
        return dnErrNone;
    }
}

// Changes the path in place, even when it then returns an error. "out/diff" becomes
// "out/diff.kvlprt" and is accepted, while "diff" becomes "diff.kvlprt" and still gives
// dnErrNoFileName because it has no folder.
dnError_e CorrectVolDiffFileName(CString& path) {
    if (path.IsEmpty())
        return dnErrNoFileName;
    const dnSplitPath split(path);
    CString extension;
    {
        const dnResLoader resources;
        extension = LoadResString(kPartExtensionText);
    }
    // Without this fallback an empty text would equal the empty extension of a bare name, and that
    // name would be left without one.
    if (extension.IsEmpty())
        extension = L".kvlprt";
    // The comparison ignores case. A different extension is kept and the part extension added
    // behind it, not put in its place.
    if (split.GetExtension().CompareNoCase(extension) != 0)
        path += L".kvlprt";
    // The split was made from the path as it came in; adding an extension does not change its
    // folder.
    return split.GetFolder().IsEmpty() ? dnErrNoFileName : dnErrNone;
}

// Needs a listed comparison. RepBegin and RepEnd frame the work, and RepEnd also runs when the
// location was refused or the writing failed, so nothing between them may return early.
void SaveReport(CString reportPath, int overwrite, dnError_e& error) {
    if (!m_pTheApp || m_pTheApp->GetDiffSetCount() == 0) {
        error = dnErrNoComparison;
        return;
    }
    const dnResLoader resources;
    const dnSplitPath split(reportPath);
    RepBegin(CommonSettingsKeyPath(), LoadResString(kReportTitleText));
    int code = 0;
    // Settles the folder and the overwrite question before anything is written. With any code
    // other than dnErrNone, no writer is created and no report is written.
    InitReportLocation(split.GetFolder(), split.GetFileName(), overwrite, code);
    error = static_cast<dnError_e>(code);
    if (error == dnErrNone) {
        if (CDiffSet* set = CurrentDiffSet()) {
            CDumpHtml writer(set);
            writer.WriteTitle(split.GetFileName());
            writer.WriteResults();
            writer.WritePictures();
            writer.WriteOptions();
        }
        // A report that was not written whole is the report's failure, and gets no package.
        if (!RepWriteReport(REPORT_OPTIONS_LAST))
            error = dnErrReportFolder;
    }
    RepEnd();
}

CSettingsKey* GetCBodyDiffSettings() {
    return m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr;
}

CSettingsKey* GetdngdfKvCommonSettings() {
    return m_pTheApp ? reinterpret_cast<CSettingsKey*>(m_pTheApp->GetCommonSettings()) : nullptr;
}

// From here to the last SetValue the settings calls are passed on unchanged to dnfdfKvAPI, which
// decides what a missing name or a null key does.
void RestoreValFromRegistry(CSettingsKey* key) {
    dnfdfKvAPI::RestoreValFromRegistry(key);
}

void SaveValuesToRegistry(CSettingsKey* key) {
    dnfdfKvAPI::SaveValuesToRegistry(key);
}

void GetValue(CString name, int& value, CSettingsKey* key) {
    dnfdfKvAPI::GetValue(name, value, key);
}

void GetValue(CString name, unsigned long& value, CSettingsKey* key) {
    dnfdfKvAPI::GetValue(name, value, key);
}

void GetValue(CString name, double& value, CSettingsKey* key) {
    dnfdfKvAPI::GetValue(name, value, key);
}

void GetValue(CString name, CString& value, CSettingsKey* key) {
    dnfdfKvAPI::GetValue(name, value, key);
}

void GetValue(CString name, CPoint& value, CSettingsKey* key) {
    dnfdfKvAPI::GetValue(name, value, key);
}

void GetValue(CString name, CRect& value, CSettingsKey* key) {
    dnfdfKvAPI::GetValue(name, value, key);
}

// The type of the argument alone picks the overload: 1 goes to this one, 0.001 to the one for
// double. A literal of another type than the stored value therefore changes which setter runs.
void SetValue(CString name, int value, CSettingsKey* key) {
    dnfdfKvAPI::SetValue(name, value, key);
}

void SetValue(CString name, unsigned long value, CSettingsKey* key) {
    dnfdfKvAPI::SetValue(name, value, key);
}

void SetValue(CString name, double value, CSettingsKey* key) {
    dnfdfKvAPI::SetValue(name, value, key);
}

void SetValue(CString name, CString value, CSettingsKey* key) {
    dnfdfKvAPI::SetValue(name, value, key);
}

void SetValue(CString name, CPoint value, CSettingsKey* key) {
    dnfdfKvAPI::SetValue(name, value, key);
}

void SetValue(CString name, CRect value, CSettingsKey* key) {
    dnfdfKvAPI::SetValue(name, value, key);
}

} // namespace dngdfKvAPI

// Starts the application on the first call. Later calls ignore the application argument and return
// the dispatch object of the one already running. The result is set to null before anything can
// fail, so an error does not leave an old pointer behind.
HRESULT dngdfGetToolObject2(IDispatch* application, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!m_pTheApp) {
        IKelvane* host = nullptr;
        // QueryInterface adds the reference that Make is given. Without an application, or with
        // one that lacks this interface, the host stays null and Make decides what follows.
        if (application)
            application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host));
        if (!CAddInApp::Make(host)) {
            m_pTheApp->Terminate(); // deletes the application and clears m_pTheApp
            return E_FAIL;
        }
    }
    *object = dngdfGetAutomationDispatch();
    return *object ? S_OK : E_FAIL;
}

namespace {

// Stores the number as it comes, in the caller's unit, and writes the settings out at once rather
// than at the end of the session. Without an application the value is dropped silently.
void SetTolerance(const wchar_t* name, double value) {
    CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr;
    if (!key)
        return;
    key->SetDoubleValue(name, value);
    key->SaveValues();
}

// The answer -1.0 means that there is no application or no stored value, so a caller has to check
// for it before using the number as a tolerance.
double GetTolerance(const wchar_t* name) {
    CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr;
    // A missing value leaves the default.
    double value = -1.0;
    if (key)
        key->GetDoubleValue(name, value);
    return value;
}

} // namespace

// Shares the name "PosTolerance" with dngdfGetPositionTol; the two must change together, or the
// getter would answer -1.0 for a value that was set.
void dngdfSetPositionTol(double metres) {
    SetTolerance(L"PosTolerance", metres);
}

void dngdfSetAngularTol(double radians) {
    SetTolerance(L"AngleTolerance", radians);
}

double dngdfGetPositionTol() {
    return GetTolerance(L"PosTolerance");
}

double dngdfGetAngularTol() {
    return GetTolerance(L"AngleTolerance");
}
