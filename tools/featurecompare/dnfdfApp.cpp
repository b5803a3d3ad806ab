/*
 * Runs the feature comparison's application object from host start-up to shutdown and owns the
 * comparisons made in between. Init builds the settings, message map and journal on top of the
 * base class, and the destructor takes them down after the task pane and the comparisons.
 * m_diffSets owns each comparison, while m_currentDiffSet is a bare pointer into that list and has
 * to be cleared whenever its set goes. The window, task pane and hook code all work on that
 * current comparison. Shared code reaches the application through g_pFDFApp, which may be null, so
 * the hooks test it on each call.
 */
#include "tools/featurecompare/dnfdfApp.h"

#include <algorithm>
#include <memory>

#include "MIL/KV/MDL/MilAttributes.h"
#include "comparebase/dnfdfAppHooks.h"
#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfSettings.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnResultTaskPane.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IModelView.h"
#include "journal/JournalManager.h"
#include "platform/mfc/window/Menu.h"
#include "platform/win32/FileSystem.h"
#include "tools/featurecompare/CFeatureCompareCtlCtrl.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfKvDoc.h"
#include "tools/featurecompare/dnfdfkvMsgMap.h"

// Does not own the application. The destructor clears it if it still points at the object being
// destroyed, so readers must test it for null before use.
dnfdfApp* g_pFDFApp = nullptr;

namespace {

/// What the shared option pages, result nodes and value texts take from the application: the
/// module's application of the moment, nothing while there is none.
class FdfAppHooks final : public dnfdfAppHooks {
public:
    IKelvane* HostApp() const override { return g_pFDFApp ? g_pFDFApp->GetHostApp() : nullptr; }
    std::unique_ptr<dnLengthUnitOpt> LengthUnitOpt() const override {
        return g_pFDFApp ? g_pFDFApp->GetLengthUnitOpt() : nullptr;
    }
    std::unique_ptr<dnAngleUnitOpt> AngleUnitOpt() const override {
        return g_pFDFApp ? g_pFDFApp->GetAngleUnitOpt() : nullptr;
    }
    CSettingsKey* SettingsKey() const override { return g_pFDFApp ? g_pFDFApp->GetSettingsKey() : nullptr; }
    CSettingsKey* CommonSettingsKey() const override {
        return g_pFDFApp ? g_pFDFApp->GetCommonSettingsKey() : nullptr;
    }
    const dnViewNameMap* ViewMaps() const override { return g_pFDFApp ? &g_pFDFApp->GetViewMaps() : nullptr; }
    // Does nothing unless there is an application, a current comparison and a result pane for it;
    // a comparison may exist without a pane.
    void ReselectResult() const override {
        if (dnfdfDiffSet* set = g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr)
            if (dnVoziRadoResultDlg* pane = set->GetResultDlg())
                pane->ReselectNodes();
    }
};

// Defined ahead of the registration object below because objects in one source file are
// constructed in order of definition. It has static lifetime, as the registration hands out its
// address.
const FdfAppHooks g_fdfAppHooks;

/// Registers the hooks when the module is loaded: every module that carries the application
/// carries this file.
struct FdfAppHooksRegistration {
    FdfAppHooksRegistration() { dnfdfSetAppHooks(&g_fdfAppHooks); }
} g_fdfAppHooksRegistration;

} // namespace

// Finds the place for the tool's menu by looking for the anchor caption in the main window's menu
// bar. Position 6 stands when there is no bar or no entry matches. The result is false on every
// path.
bool dnfdfFrame::AddDefaultMenus(bool flag) {
    CString anchor, menuName, item, hint;
    {
        dnResLoader resources;
        anchor.LoadString(kFdfIdsMenuAnchor);
        menuName.LoadString(kFdfIdsMenu);
        item.LoadString(kFdfIdsMenuItem);
        hint.LoadString(kFdfIdsMenuHint);
    }
    CWnd* main = AfxGetMainWnd();
    CMenu* bar = main ? CMenu::FromHandle(::GetMenu(main->GetSafeHwnd())) : nullptr;
    UINT position = 6;
    if (bar) {
        int counted = 0;
        // Entries without text are passed over in the count, so the position can be lower than the
        // index. With the captions "A", "" and then the anchor, the anchor is at index 2 but
        // position becomes 1.
        for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
            CString text;
            bar->GetMenuString(i, text, MF_BYPOSITION);
            if (text == anchor) {
                position = UINT(counted);
                break;
            }
            if (!text.IsEmpty())
                ++counted;
        }
    }
    const CString menu = AddFrameMenu(CString(), menuName, position);
    AddFrameMenuItem(menu, item, UINT(flag ? 0 : -1), hint, L"OnVoziRado", L"UpdateMenuState");
    return false;
}

dnfdfApp::dnfdfApp() = default;

// The pane and the comparisons go first, while g_pFDFApp, the message map and the settings are
// still there for anything their teardown calls back into.
dnfdfApp::~dnfdfApp() {
    DeleteTaskPaneViewForResultDlg();
    DeleteAllDiffSets();
    if (g_pFDFApp == this)
        g_pFDFApp = nullptr;
    // Cleared before m_msgMap is reset, since it points at the object m_msgMap owns and would
    // dangle otherwise. The comparison leaves another application's map alone.
    if (dnfrskvMsgMap == m_msgMap.get())
        dnfrskvMsgMap = nullptr;
    m_frame.reset();
    m_msgMap.reset();
    m_journal.reset();
    m_settings.reset();
    m_commonSettings.reset();
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

// Nothing is created when the base class fails, so the members stay null and the unit getters
// return null. Settings, message map and label maps are ready before AttachOpenDocs takes on the
// documents already open.
bool dnfdfApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    LoadResourceLibrary();
    m_settings = std::make_unique<dnfdfKvSettings>();
    m_settings->LoadValues();
    m_commonSettings = std::make_unique<dnfdfKvCommonSettings>();
    m_commonSettings->LoadValues();
    m_msgMap = std::make_unique<dnfdfkvMsgMap>();
    m_msgMap->Fill();
    // Published after Fill, so users of the global pointer do not see an empty map. Ownership
    // stays with m_msgMap.
    dnfrskvMsgMap = m_msgMap.get();
    InitParamLabelMaps();
    {
        dnResLoader resources;
        SetupViewNamesMaps();
    }
    AttachOpenDocs();
    // The names of the attributes the comparison defines on the host start with the tool's own.
    mil_set_attribute_prefix("TKZ_VoziRado");
    m_journal = std::make_unique<JournalManager>(this);
    return true;
}

CKvModelDoc* dnfdfApp::CreateNewDoc(IModelDoc* doc) const {
    return new dnfdfKvDoc(doc);
}

// Saves m_settings but drops the common settings unsaved. Resetting m_settings means a second
// notification, or the destructor, does not save again. From here on the unit getters return null.
int dnfdfApp::OnAppDestroyNotify() {
    if (m_settings) {
        m_settings->SaveValues();
        m_settings.reset();
    }
    m_commonSettings.reset();
    FreeResourceLibrary();
    return CKvApp::OnAppDestroyNotify();
}

int dnfdfApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    for (const std::unique_ptr<dnfdfDiffSet>& set : m_diffSets)
        if (set->GetDocument1() == doc || set->GetDocument2() == doc) {
            // The loop must stop right after this call: it erases from m_diffSets, which
            // invalidates the iterator the range-for is holding.
            DeleteDiffSet(set.get());
            break;
        }
    return CKvApp::OnDocDestroyNotify(doc);
}

// Takes ownership and makes the new comparison the current one; null is ignored. The raw pointer
// is read before the move, because `set` is null afterwards.
void dnfdfApp::AddDiffSet(std::unique_ptr<dnfdfDiffSet> set) {
    if (!set)
        return;
    m_currentDiffSet = set.get();
    m_diffSets.push_back(std::move(set));
}

// A null pointer or one that is not in the list is ignored, so a stale pointer is compared but not
// dereferenced.
void dnfdfApp::DeleteDiffSet(dnfdfDiffSet* set) {
    auto found =
        std::find_if(m_diffSets.begin(), m_diffSets.end(),
                     [set](const std::unique_ptr<dnfdfDiffSet>& listed) { return listed.get() == set; });
    if (!set || found == m_diffSets.end())
        return;
    // Held in a local so that the comparison is destroyed at the end of the function, when the
    // list and m_currentDiffSet no longer refer to it. Erasing the entry directly would run its
    // destructor in the middle of the list change.
    std::unique_ptr<dnfdfDiffSet> removed = std::move(*found);
    m_diffSets.erase(found);
    if (m_currentDiffSet == set)
        m_currentDiffSet = nullptr;
}

void dnfdfApp::DeleteDiffSet() {
    DeleteDiffSet(m_currentDiffSet);
    m_currentDiffSet = nullptr;
}

void dnfdfApp::DeleteAllDiffSets() {
    // Takes the front entry out before destroying it and tests the list afresh each time, so the
    // loop stays valid even if a destructor changes the list.
    while (!m_diffSets.empty()) {
        std::unique_ptr<dnfdfDiffSet> set = std::move(m_diffSets.front());
        m_diffSets.pop_front();
        if (m_currentDiffSet == set.get())
            m_currentDiffSet = nullptr;
    }
    m_currentDiffSet = nullptr;
}

dnfdfDiffSet* dnfdfApp::FindDiffSetContaining(const dnfdfDoc* doc) const {
    if (!doc)
        return nullptr;
    for (const std::unique_ptr<dnfdfDiffSet>& set : m_diffSets)
        if (set->UsesDoc(doc))
            return set.get();
    return nullptr;
}

// Appends to whatever the caller's list already holds and returns the total. A list that comes in
// with one entry and gains two gives 3. The entries are bare pointers that the list does not own.
int dnfdfApp::GetUnUsedPartDocs(CObList& list) const {
    for (int i = 0; i < GetDocCount(); ++i) {
        auto* doc = dynamic_cast<dnfdfDoc*>(GetDoc(i));
        if (doc && !FindDiffSetContaining(doc))
            list.AddTail(doc);
    }
    return int(list.GetCount());
}

namespace {

int IntOf(CSettingsKey* key, const wchar_t* name) {
    // Stays -1 unless GetIntValue writes to it, so -1 is what callers get for a value that was not
    // delivered.
    int value = -1;
    key->GetIntValue(name, value);
    return value;
}

} // namespace

// Builds a fresh copy of the settings on each call, so an object obtained earlier does not follow
// later changes. Null before Init has loaded the common settings and after OnAppDestroyNotify.
std::unique_ptr<dnLengthUnitOpt> dnfdfApp::GetLengthUnitOpt() const {
    if (!m_commonSettings)
        return nullptr;
    auto options = std::make_unique<dnLengthUnitOpt>();
    options->unit = short(IntOf(m_commonSettings.get(), L"LenUnit"));
    options->fractionBase = short(IntOf(m_commonSettings.get(), L"LenUnitFractBase"));
    options->fractionDenominator = short(IntOf(m_commonSettings.get(), L"LenUnitFractDeno"));
    options->significantDigits = short(IntOf(m_commonSettings.get(), L"LenUnitSigDigits"));
    options->roundOff = short(IntOf(m_commonSettings.get(), L"LenUnitRndOff"));
    return options;
}

std::unique_ptr<dnAngleUnitOpt> dnfdfApp::GetAngleUnitOpt() const {
    if (!m_commonSettings)
        return nullptr;
    auto options = std::make_unique<dnAngleUnitOpt>();
    options->unit = short(IntOf(m_commonSettings.get(), L"AngUnit"));
    options->reserved = -1;
    options->significantDigits = short(IntOf(m_commonSettings.get(), L"AngUnitSigDigits"));
    options->reserved2 = -1;
    return options;
}

// Changes which document is active and does not restore it; MinOtherThanDiffWindows activates part
// 1 again afterwards. A document whose type or title cannot be read is skipped.
void dnfdfApp::MinimiseUnwrappedDocs() {
    IKelvane* host = GetHostApp();
    kv::ComPtr<IEnumDocuments> documents;
    if (!host || FAILED(host->EnumDocuments(documents.GetAddressOf())) || !documents)
        return;
    documents->Reset();
    // Assemblies and drawings have no wrapper here, yet they would crowd the tiled parts.
    while (kv::ComPtr<IModelDoc2> held = NextEnumItem<IModelDoc2>(documents.Get())) {
        LONG type = 0;
        VARIANT_BOOL visible = 0;
        _bstr_t title;
        if (FAILED(held->GetType(&type)) || type == kv::host::doc_type::kPart ||
            FAILED(held->GetTitle(title.GetAddress())))
            continue;
        if (SUCCEEDED(held->get_Visible(&visible)) && visible) {
            LONG errors = 0;
            kv::ComPtr<IDispatch> activated;
            // The error value is not looked at; success is judged by whether a document came back.
            host->ActivateDocument(title, -1, &errors, activated.GetAddressOf());
            kv::ComPtr<IModelDoc2> activatedDoc;
            kv::ComPtr<IModelView> view;
            if (activated && SUCCEEDED(activated.As(activatedDoc)) &&
                SUCCEEDED(activatedDoc->GetActiveView(view.GetAddressOf())) && view)
                view->put_FrameState(2);
        }
    }
}

// Gives the two compared parts frame state 0 and the other documents state 2 before tiling, so the
// tiling comes after every window has its state. Does nothing without a current comparison.
void dnfdfApp::MinOtherThanDiffWindows() {
    if (!m_currentDiffSet)
        return;
    dnfdfDoc* part1 = m_currentDiffSet->GetDocument1();
    dnfdfDoc* part2 = m_currentDiffSet->GetDocument2();
    for (dnfdfDoc* doc : {part2, part1}) {
        if (!doc)
            continue;
        ActivateDoc(doc);
        if (CKvGraphicsView* view = doc->FindChildByHostObject())
            view->SetFrameState(0);
    }
    for (int i = 0; i < GetDocCount(); ++i) {
        CKvModelDoc* doc = GetDoc(i);
        if (!doc || doc == part1 || doc == part2)
            continue;
        ActivateDoc(doc);
        if (CKvGraphicsView* view = doc->FindChildByHostObject())
            view->SetFrameState(2);
    }
    MinimiseUnwrappedDocs();
    ActivateDoc(part1);
    dnfckvFrame::TileWindows(1);
    ActivateDoc(part1);
}

void dnfdfApp::CreateTaskPaneViewForResultDlg() {
    if (m_resultPane.IsOpen())
        return;
    CString tooltip;
    {
        dnResLoader resources;
        tooltip.LoadString(kFdfIdsReportTitle);
    }
    // The end callback goes through g_pFDFApp instead of capturing `this`, so a call that arrives
    // after the application is gone does nothing.
    m_resultPane.Create(GetHostApp(), L"FeatDif_tab.bmp", tooltip, kFdfControlProgId,
                        DIID__DFeatureCompareCtlEvents, [] {
                            if (g_pFDFApp)
                                g_pFDFApp->OnResultPaneEnd();
                        });
}

void dnfdfApp::OnResultPaneEnd() {
    // The control also ends on Escape, without the pane's Close button: the comparison the pane
    // shows ends as the button ends it (recorded, the lock freed), and its end comes back here.
    dnfdfDiffSet* current = GetCurrentDiffSet();
    if (!m_endingResultPane && current && current->GetResultDlg()) {
        // ClosePane leads back into this method. With the flag set, the nested call skips this
        // block and goes straight to deleting the pane, which prevents endless recursion.
        // `current` must not be used after ClosePane, since that ends the comparison.
        m_endingResultPane = true;
        current->GetResultDlg()->ClosePane();
        m_endingResultPane = false;
    }
    DeleteTaskPaneViewForResultDlg();
}

bool dnfdfApp::EndResultPaneSession() {
    dnfdfDiffSet* current = GetCurrentDiffSet();
    return m_resultPane.EndSession(current ? current->GetResultDlg() : nullptr);
}

// Can be called repeatedly: OnResultPaneEnd may reach it twice for one closing and the destructor
// calls it again, and the IsHeld test turns away calls with no pane held. The pane is deleted even
// when there is no admin interface or host to notify.
void dnfdfApp::DeleteTaskPaneViewForResultDlg() {
    if (!m_resultPane.IsHeld())
        return;
    if (dnkvAdminInterface* admin = GetAdminInterface(); admin && GetHostApp()) {
        admin->UnSkipPlayBack(kFdfToolId, GetHostApp());
        admin->ReSetToolRunning(kFdfToolId);
    }
    m_resultPane.Delete();
}
