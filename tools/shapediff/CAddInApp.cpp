// The application object's life from Start to Terminate, its comparisons, settings, units, view
// names, host preferences and the task pane of results shown from automation runs.
#include "tools/shapediff/CAddInApp.h"

#include "MIL/KV/MDL/MilAttributes.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnfckvFrame.h"
#include "host/api/IModelView.h"
#include "journal/JournalManager.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"
#include "tools/shapediff/dngdfEntitySelectionMgr.h"
#include "tools/shapediff/dngdfSettings.h"

CAddInApp* m_pTheApp = nullptr;

namespace {

constexpr const wchar_t* kMissingResources = L"VedovaziZuro: Resource DLL could not be found.";
constexpr const wchar_t* kControlProgId = L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34";
constexpr UINT kIdsPaneTooltip = 97;

int IntOf(CSettingsKey* key, const wchar_t* name) {
    int value = -1;
    key->GetIntValue(name, value);
    return value;
}

} // namespace

CAddInApp::CAddInApp(IKelvane* host) : m_pendingHost(host) {}

CAddInApp::~CAddInApp() {
    DeleteTaskPaneViewForResultDlg();
    DeleteAllDiffSets();
    SetFaceIdAttributeDef(nullptr);
    m_selMgr.reset();
    m_journal.reset();
    m_frame.reset();
    m_settings.reset();
    m_commonSettings.reset();
    m_lengthUnits.reset();
    m_angleUnits.reset();
    // A host that Start never took over is still ours to give back.
    m_pendingHost = nullptr;
    if (m_pTheApp == this)
        m_pTheApp = nullptr;
}

bool CAddInApp::Start() {
    if (!m_pTheApp)
        return false;
    dnResLoader::SetApplication(this);
    // The host is taken over first: the resource library's folder depends on its language.
    CKvApp::Init(m_pendingHost.Detach()); // listens to the host and takes the admin interface
    bool started = false;
    // Probed first, so that a missing library is told in the tool's own words.
    HMODULE probe = LoadLibraryW(CKvResourceLocator(this).GetResourceLibraryPath().GetString());
    if (!probe) {
        AfxMessageBox(kMissingResources, MB_OK);
    } else if (FreeLibrary(probe), LoadResourceLibrary()) {
        m_settings = std::make_unique<CBodyDiffSettings>();
        m_settings->LoadValues();
        m_commonSettings = std::make_unique<dngdfKvCommonSettings>();
        m_commonSettings->LoadValues();
        m_selMgr = std::make_unique<dngdfEntitySelectionMgr>();
        m_journal = std::make_unique<JournalManager>(this);
        iCreateOpenDocs();
        mil_set_attribute_prefix("TKZ_BodyDiff");
        started = true;
    }
    SetupViewNamesMaps();
    return started;
}

void CAddInApp::Terminate() {
    DeleteAllDiffSets();
    DeleteFrame();
    if (m_settings) {
        m_settings->SaveValues();
        m_settings.reset();
    }
    m_commonSettings.reset();
    FreeResourceLibrary();
    if (mil_get_attribute_prefix())
        mil_free_attribute_prefix();
    if (m_pTheApp == this)
        m_pTheApp = nullptr;
    m_openDialog = nullptr; // the wrappers go next: no dialog is refilled on the way
    CKvApp::Terminate();    // the wrappers go, then this object
}

int CAddInApp::OnAppDestroyNotify() {
    Terminate();
    return 1;
}

CKvModelDoc* CAddInApp::CreateNewDoc(IModelDoc* doc) const {
    return new CAddInDoc(doc);
}

CKvModelDoc* CAddInApp::CreateNewAssemblyDoc(IModelDoc* doc) const {
    return new CAddInDoc(doc);
}

// ---- comparisons ----

void CAddInApp::AddDiffSet(CDiffSet* set) {
    if (!set)
        return;
    m_diffSets.AddTail(set);
    m_currentDiffSet = set;
}

void CAddInApp::DeleteDiffSet(CDiffSet*& set) {
    POSITION found = set ? m_diffSets.Find(set) : nullptr;
    if (!found)
        return;
    m_diffSets.RemoveAt(found);
    if (m_currentDiffSet == set)
        m_currentDiffSet = nullptr;
    delete set;
    set = nullptr;
}

CDiffSet* CAddInApp::FindDiffSetContaining(const CAddInDoc* doc) const {
    if (!doc)
        return nullptr;
    for (POSITION position = m_diffSets.GetHeadPosition(); position;) {
        auto* set = static_cast<CDiffSet*>(m_diffSets.GetNext(position));
        if (set->m_pDocA == doc || set->m_pDocB == doc || set->m_pResultDoc == doc)
            return set;
    }
    return nullptr;
}

void CAddInApp::DeleteAllDiffSets() {
    while (!m_diffSets.IsEmpty()) {
        auto* set = static_cast<CDiffSet*>(m_diffSets.RemoveHead());
        if (m_currentDiffSet == set)
            m_currentDiffSet = nullptr;
        delete set;
    }
}

void CAddInApp::CloseCurrentDiffSet() {
    POSITION found = m_currentDiffSet ? m_diffSets.Find(m_currentDiffSet) : nullptr;
    if (!found)
        return;
    m_diffSets.RemoveAt(found);
    m_currentDiffSet = nullptr;
}

CDiffSet* CAddInApp::GetDiffSet(int index) const {
    POSITION position = index >= 0 ? m_diffSets.FindIndex(index) : nullptr;
    return position ? static_cast<CDiffSet*>(m_diffSets.GetAt(position)) : nullptr;
}

CWnd* CAddInApp::GetResultDialog() const {
    return m_currentDiffSet ? m_currentDiffSet->m_pResultWnd : nullptr;
}

void CAddInApp::Redraw() {
    for (POSITION position = m_diffSets.GetHeadPosition(); position;)
        static_cast<CDiffSet*>(m_diffSets.GetNext(position))->RefreshDisplay();
}

void CAddInApp::ApplyColorChanges() {
    for (POSITION position = m_diffSets.GetHeadPosition(); position;)
        static_cast<CDiffSet*>(m_diffSets.GetNext(position))->ApplyColorChanges();
}

void CAddInApp::DeleteFrame() {
    m_frame.reset();
}

CSettingsKey* CAddInApp::GetAppSettings() const {
    return m_settings.get();
}

CAddInDoc* CAddInApp::GetDocument(int index) const {
    return static_cast<CAddInDoc*>(GetDoc(index));
}

void CAddInApp::SetFaceIdAttributeDef(IUnknown* definition) {
    m_faceIdAttribute = definition;
}

// ---- host user preferences ----

long CAddInApp::GetUserPreferenceIntegerValue(long id) const {
    LONG value = 0;
    if (IKelvane* host = GetKVptr())
        host->GetUserPreferenceIntegerValue(id, &value);
    return value;
}

void CAddInApp::SetUserPreferenceIntegerValue(long id, long value) {
    VARIANT_BOOL done = VARIANT_FALSE;
    if (IKelvane* host = GetKVptr())
        host->SetUserPreferenceIntegerValue(id, value, &done);
}

void CAddInApp::GetKVUserPreferenceDoubleValue(long id, double& value) const {
    if (IKelvane* host = GetKVptr())
        host->GetUserPreferenceDoubleValue(id, &value);
}

int CAddInApp::GetUserPreferenceToggle(long toggle) const {
    VARIANT_BOOL on = VARIANT_FALSE;
    IKelvane* host = GetKVptr();
    if (!m_pTheApp || !host || FAILED(host->GetUserPreferenceToggle(toggle, &on)))
        return 0;
    return on == 1 ? 1 : 0;
}

void CAddInApp::SetUserPreferenceToggle(long toggle, int value) {
    if (IKelvane* host = GetKVptr(); m_pTheApp && host)
        host->SetUserPreferenceToggle(toggle, value ? VARIANT_TRUE : VARIANT_FALSE);
}

// ---- units and view names ----

dnLengthUnitOpt* CAddInApp::GetLengthUnitOpt() {
    if (!m_commonSettings)
        return m_lengthUnits.get();
    if (!m_lengthUnits)
        m_lengthUnits = std::make_unique<dnLengthUnitOpt>();
    m_lengthUnits->unit = IntOf(m_commonSettings.get(), L"LenUnit");
    m_lengthUnits->fractionBase = IntOf(m_commonSettings.get(), L"LenUnitFractBase");
    m_lengthUnits->fractionDenominator = short(IntOf(m_commonSettings.get(), L"LenUnitFractDeno"));
    m_lengthUnits->significantDigits = short(IntOf(m_commonSettings.get(), L"LenUnitSigDigits"));
    m_lengthUnits->roundOff = short(IntOf(m_commonSettings.get(), L"LenUnitRndOff"));
    return m_lengthUnits.get();
}

dnAngleUnitOpt* CAddInApp::GetAngleUnitOpt() {
    if (!m_commonSettings)
        return m_angleUnits.get();
    if (!m_angleUnits)
        m_angleUnits = std::make_unique<dnAngleUnitOpt>();
    m_angleUnits->unit = IntOf(m_commonSettings.get(), L"AngUnit");
    m_angleUnits->reserved = -1;
    m_angleUnits->significantDigits = short(IntOf(m_commonSettings.get(), L"AngUnitSigDigits"));
    m_angleUnits->reserved2 = -1;
    return m_angleUnits.get();
}

void CAddInApp::SetupViewNamesMaps() {
    dnResLoader resources;
    m_views.SetupViewNamesMaps();
}

// ---- document state through the host ----

bool CAddInApp::IsAnyDocActive() {
    return HasActiveDoc() != 0;
}

bool CAddInApp::IsActiveDocMenuLocked() {
    kv::ComPtr<IModelDoc2> active;
    IKelvane* host = GetKVptr();
    if (!host || FAILED(host->GetActiveDocument(active.GetAddressOf())) || !active)
        return true;
    LONG state = 0;
    if (SUCCEEDED(active->GetBlockingState(&state)) && state != 0)
        return true;
    return IsActiveDocFlagged() != 0;
}

void CAddInApp::BlockAllOpenDocuments() {
    for (int i = 0; i < GetDocCount(); ++i)
        if (CAddInDoc* doc = GetDocument(i); doc && !doc->IsLocked())
            if (IModelDoc2* hostDoc = doc->GetModelDoc2())
                hostDoc->SetBlockingState(2);
}

void CAddInApp::UnBlockAllOpenDocuments() {
    for (int i = 0; i < GetDocCount(); ++i)
        if (CAddInDoc* doc = GetDocument(i); doc && doc->IsLocked())
            if (IModelDoc2* hostDoc = doc->GetModelDoc2())
                hostDoc->ResetBlockingState();
}

// ---- result pane of automation runs ----

void CAddInApp::CreateTaskPaneViewForResultDlg() {
    if (m_resultPane.IsOpen())
        return;
    CString tooltip;
    {
        dnResLoader resources;
        tooltip.LoadString(kIdsPaneTooltip);
    }
    m_resultPane.Create(GetKVptr(), L"GeomDiff_tab.bmp", tooltip, kControlProgId, DIID__DShapeDiffCtlEvents,
                        [] {
                            if (m_pTheApp)
                                m_pTheApp->DeleteTaskPaneViewForResultDlg();
                        });
}

bool CAddInApp::EndResultPaneSession() {
    CDiffSet* current = GetCurrentDiffSet();
    return m_resultPane.EndSession(current ? current->m_pResultWnd : nullptr);
}

void CAddInApp::DeleteTaskPaneViewForResultDlg() {
    if (dnkvAdminInterface* admin = GetAdminInterface(); admin && GetKVptr()) {
        admin->UnSkipPlayBack(kGdfToolId, GetKVptr());
        admin->ReSetToolRunning(kGdfToolId);
    }
    m_resultPane.Delete();
}

// ---- language and usage ----

CString CAddInApp::GetCurrentLanguage() const {
    return CKvResourceLocator(this).GetHostLanguage();
}

CString CAddInApp::GetGeomDiffLanguageFolder() const {
    return CKvResourceLocator(this).GetLanguageFolder();
}

void CAddInApp::LogEventData(const CString& text) {
    if (m_pTheApp)
        SendUsageRecord(text);
}

CString CAddInApp::LoadResourceText(UINT id) {
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    return text;
}
