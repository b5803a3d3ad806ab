#include "framework/app/kvxEvents.h"

#include "framework/app/CKvApp.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/HostEvents.h"
#include "host/api/IModelView.h"
#include "platform/com/ArrayVariant.h"

#include <algorithm>
#include <vector>

namespace event = kv::host::event;

namespace {

/// The host hears true only when the owner's operation answered 0.
BOOL Negated(int result) {
    return result == 0;
}

double g_lastTransform[13] = {};

} // namespace

// Application ---------------------------------------------------------------------------------

BEGIN_EVENTSINK_MAP(kvxAppEvents, CControlItem)
ON_EVENT(kvxAppEvents, -1, event::kFileOpenPostNotify, OnFileOpen, VTS_BSTR)
ON_EVENT(kvxAppEvents, -1, event::kDocumentNewNotify, OnDocumentNew, VTS_DISPATCH VTS_I4)
ON_EVENT(kvxAppEvents, -1, event::kApplicationDestroy, OnAppDestroy, VTS_NONE)
ON_EVENT(kvxAppEvents, -1, event::kActiveDocumentChange, OnActiveDocChange, VTS_NONE)
END_EVENTSINK_MAP()

BOOL kvxAppEvents::OnFileOpen(LPCWSTR path) {
    return Negated(m_owner->OnDocOpenNotify(CString(path ? path : L"")));
}

BOOL kvxAppEvents::OnDocumentNew(IDispatch* doc, LONG type) {
    return Negated(m_owner->OnDocNewNotify(doc, type));
}

// Terminate deletes this sink: nothing of it is touched afterwards.
BOOL kvxAppEvents::OnAppDestroy() {
    return Negated(m_owner->OnAppDestroyNotify());
}

BOOL kvxAppEvents::OnActiveDocChange() {
    return Negated(m_owner->OnActiveDocChangeNotify());
}

// Part ----------------------------------------------------------------------------------------

BEGIN_EVENTSINK_MAP(kvxPartEvents, CControlItem)
ON_EVENT(kvxPartEvents, -1, event::kRegenerationPre, OnRegenerationPre, VTS_NONE)
ON_EVENT(kvxPartEvents, -1, event::kDocumentDestroy, OnDestroy, VTS_NONE)
ON_EVENT(kvxPartEvents, -1, event::kRegenerationPost, OnRegenerationPost, VTS_NONE)
ON_EVENT(kvxPartEvents, -1, event::kViewActivated, OnViewActivated, VTS_NONE)
ON_EVENT(kvxPartEvents, -1, event::kSelectionChange, OnSelectionChange, VTS_NONE)
ON_EVENT(kvxPartEvents, -1, event::kViewCreated, OnViewCreated, VTS_DISPATCH)
ON_EVENT(kvxPartEvents, -1, event::kFeatureEdited, OnFeatureEdited, VTS_NONE)
ON_EVENT(kvxPartEvents, -1, event::kBodyVisibilityChange, OnBodyVisibilityChange, VTS_NONE)
END_EVENTSINK_MAP()

BOOL kvxPartEvents::OnRegenerationPre() {
    m_owner->OnPartEvent11();
    return FALSE;
}

// The application deletes the wrapper and with it this sink.
BOOL kvxPartEvents::OnDestroy() {
    CKvApp* app = m_owner->GetApp();
    return app ? Negated(app->OnDocDestroyNotify(m_owner)) : FALSE;
}

BOOL kvxPartEvents::OnRegenerationPost() {
    return Negated(m_owner->OnPartEvent12());
}

BOOL kvxPartEvents::OnViewActivated() {
    IModelDoc2* doc = m_owner->GetModelDoc2();
    IModelView* view = nullptr;
    if (doc && SUCCEEDED(doc->GetActiveView(&view)) && view)
        m_owner->AddView(view);
    return FALSE;
}

BOOL kvxPartEvents::OnSelectionChange() {
    return Negated(m_owner->OnPartEvent13());
}

BOOL kvxPartEvents::OnViewCreated(IDispatch* view) {
    IModelView* modelView = nullptr;
    if (view && SUCCEEDED(view->QueryInterface(IID_IModelView, reinterpret_cast<void**>(&modelView))) &&
        modelView)
        m_owner->AddView(modelView);
    return FALSE;
}

BOOL kvxPartEvents::OnFeatureEdited() {
    return Negated(m_owner->OnPartEvent14());
}

BOOL kvxPartEvents::OnBodyVisibilityChange() {
    return Negated(m_owner->OnPartEvent15());
}

// Assembly ------------------------------------------------------------------------------------

BEGIN_EVENTSINK_MAP(kvxAssemblyEvents, CControlItem)
ON_EVENT(kvxAssemblyEvents, -1, 2, OnDestroy, VTS_NONE)
ON_EVENT(kvxAssemblyEvents, -1, 3, OnEvent3, VTS_NONE)
ON_EVENT(kvxAssemblyEvents, -1, 5, OnEvent5, VTS_NONE)
ON_EVENT(kvxAssemblyEvents, -1, 11, OnEvent11, VTS_NONE)
ON_EVENT(kvxAssemblyEvents, -1, 14, OnIgnored, VTS_DISPATCH VTS_I4)
ON_EVENT(kvxAssemblyEvents, -1, 15, OnIgnored, VTS_DISPATCH VTS_I4)
ON_EVENT(kvxAssemblyEvents, -1, 18, OnEvent18, VTS_I4 VTS_BSTR)
ON_EVENT(kvxAssemblyEvents, -1, 20, OnEvent20, VTS_I4 VTS_BSTR)
ON_EVENT(kvxAssemblyEvents, -1, 21, OnEvent21, VTS_NONE)
ON_EVENT(kvxAssemblyEvents, -1, 33, OnEvent33, VTS_NONE)
END_EVENTSINK_MAP()

BOOL kvxAssemblyEvents::OnDestroy() {
    CKvApp* app = m_owner->GetApp();
    return app ? Negated(app->OnDocDestroyNotify(m_owner)) : FALSE;
}

BOOL kvxAssemblyEvents::OnEvent3() {
    return Negated(m_owner->OnAssemblyEvent12());
}
BOOL kvxAssemblyEvents::OnEvent5() {
    return Negated(m_owner->OnAssemblyEvent16());
}
BOOL kvxAssemblyEvents::OnEvent11() {
    return Negated(m_owner->OnAssemblyEvent15());
}
BOOL kvxAssemblyEvents::OnIgnored(IDispatch*, LONG) {
    return FALSE;
}

BOOL kvxAssemblyEvents::OnEvent18(LONG kind, LPCWSTR text) {
    return Negated(m_owner->OnAssemblyEvent13(kind, CString(text ? text : L"")));
}

BOOL kvxAssemblyEvents::OnEvent20(LONG kind, LPCWSTR text) {
    return Negated(m_owner->OnAssemblyEvent14(kind, CString(text ? text : L"")));
}

BOOL kvxAssemblyEvents::OnEvent21() {
    return Negated(m_owner->OnAssemblyEvent11());
}
BOOL kvxAssemblyEvents::OnEvent33() {
    return Negated(m_owner->OnAssemblyEvent17());
}

// Drawing -------------------------------------------------------------------------------------

BEGIN_EVENTSINK_MAP(kvxDrawingEvents, CControlItem)
ON_EVENT(kvxDrawingEvents, -1, event::kDocumentDestroy, OnDestroy, VTS_NONE)
ON_EVENT(kvxDrawingEvents, -1, event::kSelectionChange, OnSelectionChange, VTS_NONE)
ON_EVENT(kvxDrawingEvents, -1, event::kSheetActivated, OnSheetActivated, VTS_NONE)
END_EVENTSINK_MAP()

BOOL kvxDrawingEvents::OnDestroy() {
    CKvApp* app = m_owner->GetApp();
    return app ? Negated(app->OnDocDestroyNotify(m_owner)) : FALSE;
}

BOOL kvxDrawingEvents::OnSelectionChange() {
    return Negated(m_owner->OnDrawingEventA());
}
BOOL kvxDrawingEvents::OnSheetActivated() {
    return Negated(m_owner->OnDrawingEventB());
}

// View ----------------------------------------------------------------------------------------

BEGIN_EVENTSINK_MAP(kvxViewEvents, CControlItem)
ON_EVENT(kvxViewEvents, -1, event::kViewRepaintPre, OnRepaintPre, VTS_I4)
ON_EVENT(kvxViewEvents, -1, event::kViewChanged, OnViewChanged, VTS_VARIANT)
ON_EVENT(kvxViewEvents, -1, event::kViewDestroy, OnViewDestroy, VTS_NONE)
ON_EVENT(kvxViewEvents, -1, event::kViewRepaintPost, OnRepaintPost, VTS_NONE)
END_EVENTSINK_MAP()

const double* kvxViewEvents::LastTransform() {
    return g_lastTransform;
}

BOOL kvxViewEvents::OnRepaintPre(LONG) {
    return FALSE;
}

// Only an array of at least 13 doubles is read; anything shorter or of another type is
// dropped rather than read past its end.
BOOL kvxViewEvents::OnViewChanged(const VARIANT& transform) {
    const VARIANT* value = &transform;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    SAFEARRAY* array = nullptr;
    if (value->vt == (VT_ARRAY | VT_R8))
        array = value->parray;
    else if (value->vt == (VT_BYREF | VT_ARRAY | VT_R8) && value->pparray)
        array = *value->pparray;
    std::vector<double> numbers;
    if (!array || SafeArrayGetDim(array) != 1 || !kv::com::ReadArray(array, &numbers) || numbers.size() < 13)
        return FALSE;
    std::copy_n(numbers.begin(), 13, g_lastTransform);
    m_owner->OnViewEvent7(g_lastTransform);
    return FALSE;
}

// The document deletes the wrapper and with it this sink.
BOOL kvxViewEvents::OnViewDestroy() {
    CKvModelDoc* doc = m_owner->GetDocument();
    if (doc)
        doc->RemoveView(m_owner);
    return FALSE;
}

BOOL kvxViewEvents::OnRepaintPost() {
    m_owner->OnViewEvent8();
    return FALSE;
}
