// The application object's life from Start to Terminate, its comparisons, settings, units, view
// names, host preferences and the task pane of results shown from automation runs.
#include "tools/shapediff/CAddInApp.h"

#include <algorithm>
#include <iterator>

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

// Set by Make and cleared by Terminate or the destructor, which do so only while it still points
// to the object that is ending.
CAddInApp* m_pTheApp = nullptr;

namespace {

constexpr const wchar_t* kMissingResources = L"VedovaziZuro: Resource DLL could not be found.";
constexpr const wchar_t* kControlProgId = L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34";
constexpr UINT kIdsPaneTooltip = 97;

// The -1 is what the caller gets when the key does not fill in the value.
int IntOf(CSettingsKey* key, const wchar_t* name) {
    int value = -1;
    key->GetIntValue(name, value);
    return value;
}

} // namespace

CAddInApp::CAddInApp(IKelvane* host) {
    m_pendingHost.Attach(host);
}

// The pane goes first, because closing it uses the host and the admin interface. The comparisons
// go before the selection manager, the journal and the settings, since a comparison's destructor
// calls back into this object.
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

// m_pTheApp is set before Start is called, because Start gives up at once when it is null.
bool CAddInApp::Make(IKelvane* host) {
    // The application ends itself: Terminate deletes it and clears m_pTheApp.
    m_pTheApp = new CAddInApp(host);
    return m_pTheApp->Start();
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
    // The probe's handle is freed before the real load, by the comma expression below; the branch
    // then depends on LoadResourceLibrary alone. If that fails there is no message from here, and
    // `started` stays false.
    if (!probe) {
        AfxMessageBox(kMissingResources, MB_OK);
    } else if (FreeLibrary(probe), LoadResourceLibrary()) {
        // The open documents are wrapped after the settings, the selection manager and the journal
        // exist, so these are in place when the wrappers are made.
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
    // Runs after a failed start as well, as such an application may stay published.
    SetupViewNamesMaps();
    return started;
}

// Comparisons end while the settings still exist, and the settings are written before their key is
// dropped. After a failed start there may be no settings, hence the test. The base call at the end
// deletes this object, so no member may be touched after it.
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
    // Cleared before the documents go, so code that checks m_pTheApp on the way, such as
    // LogEventData, does nothing.
    if (m_pTheApp == this)
        m_pTheApp = nullptr;
    m_openDialog = nullptr; // the wrappers go next: no dialog is refilled on the way
    CKvApp::Terminate();    // the wrappers go, then this object
}

// The object no longer exists when Terminate returns. Returning a constant is fine; returning a
// member would not be.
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

void CAddInApp::AddDiffSet(std::unique_ptr<CDiffSet> set) {
    if (!set)
        return;
    // The raw pointer is taken before the move, because `set` is null afterwards.
    m_currentDiffSet = set.get();
    m_diffSets.push_back(std::move(set));
}

// Compares addresses and does not look into `set`, so a pointer that is not in the list simply
// gives the end.
std::list<std::unique_ptr<CDiffSet>>::iterator CAddInApp::FindListed(const CDiffSet* set) {
    return std::find_if(m_diffSets.begin(), m_diffSets.end(),
                        [set](const std::unique_ptr<CDiffSet>& listed) { return listed.get() == set; });
}

void CAddInApp::DeleteDiffSet(CDiffSet*& set) {
    const auto found = set ? FindListed(set) : m_diffSets.end();
    if (found == m_diffSets.end())
        return;
    // Out of the list before it goes: its destructor calls back into the application.
    std::unique_ptr<CDiffSet> owned = std::move(*found);
    m_diffSets.erase(found);
    // The current pointer is cleared before the comparison is destroyed, so a call back from its
    // destructor finds neither a list entry nor a current comparison that is half gone.
    if (m_currentDiffSet == set)
        m_currentDiffSet = nullptr;
    owned.reset();
    set = nullptr;
}

// A null document is turned away first, as it would match any comparison with an unfilled document
// pointer. Where several comparisons hold the document, the earliest in the list is returned.
CDiffSet* CAddInApp::FindDiffSetContaining(const CAddInDoc* doc) const {
    if (!doc)
        return nullptr;
    for (const std::unique_ptr<CDiffSet>& set : m_diffSets)
        if (set->m_pDocA == doc || set->m_pDocB == doc || set->m_pResultDoc == doc)
            return set.get();
    return nullptr;
}

// Takes one comparison out of the list per round and destroys it at the end of that round. The
// list is asked again each time instead of being iterated, so calls back from a destructor cannot
// upset an iterator.
void CAddInApp::DeleteAllDiffSets() {
    while (!m_diffSets.empty()) {
        std::unique_ptr<CDiffSet> set = std::move(m_diffSets.front());
        m_diffSets.pop_front();
        if (m_currentDiffSet == set.get())
            m_currentDiffSet = nullptr;
    }
}

// No other comparison moves up: there is no current one afterwards, even if the list still has
// entries. Ignoring the result destroys the comparison.
std::unique_ptr<CDiffSet> CAddInApp::CloseCurrentDiffSet() {
    const auto found = m_currentDiffSet ? FindListed(m_currentDiffSet) : m_diffSets.end();
    if (found == m_diffSets.end())
        return nullptr;
    std::unique_ptr<CDiffSet> closed = std::move(*found);
    m_diffSets.erase(found);
    m_currentDiffSet = nullptr;
    return closed;
}

// With two comparisons, index 1 gives the second and index 2 gives null. The list is walked from
// its start at each call.
CDiffSet* CAddInApp::GetDiffSet(int index) const {
    if (index < 0 || index >= GetDiffSetCount())
        return nullptr;
    return std::next(m_diffSets.begin(), index)->get();
}

CWnd* CAddInApp::GetResultDialog() const {
    return m_currentDiffSet ? m_currentDiffSet->m_pResultWnd : nullptr;
}

void CAddInApp::Redraw() {
    for (const std::unique_ptr<CDiffSet>& set : m_diffSets)
        set->RefreshDisplay();
}

void CAddInApp::ApplyColorChanges() {
    for (const std::unique_ptr<CDiffSet>& set : m_diffSets)
        set->ApplyColorChanges();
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
    // Stays 0 without a host, which a caller cannot tell from a stored 0.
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

// Without a host `value` keeps what the caller put in, so it should hold a sensible default before
// the call.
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
    // Without the common key the last record is returned as it is, or null if none was ever made.
    if (!m_commonSettings)
        return m_lengthUnits.get();
    if (!m_lengthUnits)
        m_lengthUnits = std::make_unique<dnLengthUnitOpt>();
    // The one record is refilled in place, so a pointer from an earlier call sees the new values
    // too. The application owns it, and callers must not delete it.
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
    // Not used by name: the loader object only has to live while the view names are set up.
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
    // In doubt the menu counts as locked: no host, a failed call and no active document all give
    // true. A failed query of the blocking state, however, falls through to the flag check below.
    if (!host || FAILED(host->GetActiveDocument(active.GetAddressOf())) || !active)
        return true;
    LONG state = 0;
    if (SUCCEEDED(active->GetBlockingState(&state)) && state != 0)
        return true;
    return IsActiveDocFlagged() != 0;
}

// Passes over documents whose wrapper is already locked; UnBlockAllOpenDocuments handles exactly
// the locked ones. Wrappers without a host document are skipped in both.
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
    // An open pane is kept, so repeated runs do not stack up panes.
    if (m_resultPane.IsOpen())
        return;
    // The inner block ends the loader object's life once the text is read, before the pane is
    // created. The callback passed to the pane goes through m_pTheApp instead of capturing this
    // object, so it does nothing once the application is gone.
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
    // Without a current comparison the pane is told to end with no result window.
    CDiffSet* current = GetCurrentDiffSet();
    return m_resultPane.EndSession(current ? current->m_pResultWnd : nullptr);
}

void CAddInApp::DeleteTaskPaneViewForResultDlg() {
    // The playback skip and the tool lock are released whether or not a pane is open, so calling
    // this also frees the tool. Both need the admin interface and the host; without them only the
    // pane is deleted.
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

// Static, and it sets up no loader object of its own, so the text comes from whatever resource
// module is current at the call.
CString CAddInApp::LoadResourceText(UINT id) {
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    return text;
}
