/*
 * Creates a host property page with its callback handler and turns the host's COM calls into calls
 * on the page object. dnPMPropPage holds the host page and a reference to the handler, and the
 * handler points back to the page. A host event enters through the nested XPageHandler, which
 * finds its enclosing handler and calls the matching page method. When the page object goes away
 * it first cuts the handler's link back, because the host may keep its own reference to the
 * handler; forwarded calls then answer E_FAIL.
 */
#include "pageframework/page/dnPMPropPage.h"

#include "host/api/PreferenceIds.h"
#include "platform/com/Bstr.h"

// ---- dnPMPropPage ----

dnPMPropPage::dnPMPropPage(IKelvane* application, const CString& title, long options)
    : m_title(title), m_options(options) {
    // Needs m_title and m_options, which the initializer list has already set. The qualified name
    // fixes the call to this class's version, so an override in a derived class does not run from
    // here.
    dnPMPropPage::CreatePage(application);
    // pi/180, one degree in radians. The three defaults are set before the preferences are read,
    // so they stay in force when application is null.
    m_angleIncrement = 0.017453292519943295;
    m_lengthIncrement = 0.01;
    m_secondLengthIncrement = 0.00254;
    if (application) {
        application->GetUserPreferenceDoubleValue(kv::host::app_double::kAngleSpinIncrement,
                                                  &m_angleIncrement);
        application->GetUserPreferenceDoubleValue(kv::host::app_double::kMetricSpinIncrement,
                                                  &m_lengthIncrement);
        application->GetUserPreferenceDoubleValue(kv::host::app_double::kInchSpinIncrement,
                                                  &m_secondLengthIncrement);
    }
    // The host page was asked for with the title as given; only later creations see the default.
    if (m_title.IsEmpty())
        m_title = L"Property Page";
}

dnPMPropPage::~dnPMPropPage() {
    // Lets go of the host page while the handler is still attached; the handler is cut off only
    // afterwards.
    m_pPage = nullptr;
    ReleaseHandler();
}

void dnPMPropPage::ReleaseHandler() {
    if (!m_pHandler)
        return;
    // The host may still hold the handler and call it later; it must then find no page.
    m_pHandler->DetachPage();
    // Drops only the page's own reference. The handler object lives on for as long as another
    // holder counts it.
    m_pHandler.reset();
}

// Does nothing once a page exists. Success shows only in m_pPage being set; after a failure it
// stays null, so a later call can try again with a fresh handler.
void dnPMPropPage::CreatePage(IKelvane* application) {
    if (m_pPage)
        return;
    ReleaseHandler(); // a handler of a failed earlier attempt
    m_pHandler.reset(new dnPMPropPageHandler(this));
    kv::ComPtr<IDispatch> dispatch;
    // GetIDispatch(TRUE) already adds a reference, and Attach takes that one over without counting
    // again. Plain assignment would add a second and leak the handler.
    dispatch.Attach(m_pHandler->GetIDispatch(TRUE));
    if (!dispatch)
        return;
    kv::ComPtr<IUnknown> callbacks;
    // Only a check that the handler offers the callback interface through its interface map; the
    // host is handed dispatch, not callbacks. A null application also ends here, with a handler
    // but no page.
    if (SUCCEEDED(dispatch->QueryInterface(IID_IPropertyManagerPage2Handler3,
                                           reinterpret_cast<void**>(&callbacks))) &&
        callbacks && application) {
        LONG errors = 0;
        application->CreatePropertyManagerPage(_bstr_t(m_title.GetString()), m_options, dispatch, &errors,
                                               &m_pPage);
    }
}

void dnPMPropPage::ShowPage() {
    if (!m_pPage)
        return;
    LONG answer = 0;
    m_pPage->Show(&answer);
}

// Leaves m_pPage set, so CreatePage still returns at once after a close.
void dnPMPropPage::CloseAccept() {
    if (m_pPage)
        m_pPage->Close(VARIANT_TRUE);
}

void dnPMPropPage::CloseCancel() {
    if (m_pPage)
        m_pPage->Close(VARIANT_FALSE);
}

void dnPMPropPage::ReleaseAuxInterface() {
    m_pAuxInterface = nullptr;
}

// ---- dnPMPropPageHandler ----

IMPLEMENT_DYNCREATE(dnPMPropPageHandler, CCmdTarget)

BEGIN_INTERFACE_MAP(dnPMPropPageHandler, CCmdTarget)
INTERFACE_PART(dnPMPropPageHandler, IID_IPropertyManagerPage2Handler3, PageHandler)
END_INTERFACE_MAP()

dnPMPropPageHandler::dnPMPropPageHandler() : dnPMPropPageHandler(nullptr) {}

dnPMPropPageHandler::dnPMPropPageHandler(dnPMPropPage* page) : m_page(page) {
    // Must run before CreatePage asks for the IDispatch, which CCmdTarget provides only once
    // automation is enabled.
    EnableAutomation();
}

// METHOD_PROLOGUE computes pThis from the position of the nested object inside the handler.
// Counting goes to the handler's External methods, so its interfaces share one reference count and
// one lifetime.
ULONG dnPMPropPageHandler::XPageHandler::AddRef() {
    METHOD_PROLOGUE(dnPMPropPageHandler, PageHandler)
    return pThis->ExternalAddRef();
}

ULONG dnPMPropPageHandler::XPageHandler::Release() {
    METHOD_PROLOGUE(dnPMPropPageHandler, PageHandler)
    return pThis->ExternalRelease();
}

HRESULT dnPMPropPageHandler::XPageHandler::QueryInterface(REFIID iid, void** out) {
    METHOD_PROLOGUE(dnPMPropPageHandler, PageHandler)
    return pThis->ExternalQueryInterface(&iid, out);
}

// Forwards to the page and answers S_OK; E_FAIL without a page. The handler is kept alive for
// the call, since a page operation may end the page and with it the page's reference.
#define KV_FORWARD(call)                                                                                     \
    METHOD_PROLOGUE(dnPMPropPageHandler, PageHandler)                                                        \
    if (!pThis->m_page)                                                                                      \
        return E_FAIL;                                                                                       \
    const dnCmdTargetPtr<dnPMPropPageHandler> alive = dnHoldCmdTarget(pThis);                                \
    pThis->m_page->call;                                                                                     \
    return S_OK;

// Only reason 1 can change the answer: a nonzero result from OnCloseAccept gives S_FALSE, zero
// gives S_OK. Reasons 2, 4 and 5 are passed on and answer S_OK; a value such as 3 calls nothing
// and also answers S_OK.
HRESULT dnPMPropPageHandler::XPageHandler::OnClose(LONG reason) {
    METHOD_PROLOGUE(dnPMPropPageHandler, PageHandler)
    if (!pThis->m_page)
        return E_FAIL;
    const dnCmdTargetPtr<dnPMPropPageHandler> alive = dnHoldCmdTarget(pThis);
    HRESULT result = S_OK;
    switch (reason) {
    case 1:
        if (pThis->m_page->OnCloseAccept() != 0)
            result = S_FALSE;
        break;
    case 2:
        pThis->m_page->OnCloseCancel();
        break;
    case 5:
        pThis->m_page->OnCloseReason5();
        break;
    case 4:
        pThis->m_page->OnCloseReason4();
        break;
    default:
        break;
    }
    // A local value, so nothing is read from the page after its callback, which may have ended it.
    return result;
}

// Answers E_FAIL with or without a page, so the result does not tell whether OnPageClosed ran.
HRESULT dnPMPropPageHandler::XPageHandler::AfterClose() {
    METHOD_PROLOGUE(dnPMPropPageHandler, PageHandler)
    if (!pThis->m_page)
        return E_FAIL;
    const dnCmdTargetPtr<dnPMPropPageHandler> alive = dnHoldCmdTarget(pThis);
    pThis->m_page->OnPageClosed();
    return E_FAIL; // the host's expected answer, also after forwarding
}

// In this run of methods KV_FORWARD is the entire body, including the return. Anything a page
// method might return is dropped, so results can travel back only through pointers such as
// handled.
HRESULT dnPMPropPageHandler::XPageHandler::OnHelp(VARIANT_BOOL* handled){KV_FORWARD(OnHelpRequest(
    handled))} HRESULT dnPMPropPageHandler::XPageHandler::OnControlFlag(LONG id, VARIANT_BOOL flag){
    KV_FORWARD(OnFlagChanged(id, flag))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnGroupCheck(LONG id, VARIANT_BOOL checked){
        KV_FORWARD(OnGroupCheckChanged(id, checked))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnCheckboxCheck(LONG id, VARIANT_BOOL checked){KV_FORWARD(
        OnCheckChanged(id, checked))} HRESULT dnPMPropPageHandler::XPageHandler::OnOptionCheck(LONG id){
        KV_FORWARD(OnOptionChecked(id))} HRESULT dnPMPropPageHandler::XPageHandler::OnButtonPress(LONG id){
        KV_FORWARD(OnButtonPressed(id))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnTextboxChanged(LONG id, BSTR text){KV_FORWARD(OnTextChanged(
        id, text))} HRESULT dnPMPropPageHandler::XPageHandler::OnNumberboxChanged(LONG id, double value){
        KV_FORWARD(OnNumberChanged(id, value))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnComboboxSelectionChanged(LONG id, LONG index){
        KV_FORWARD(OnComboSelChanged(id, index))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnListboxSelectionChanged(LONG id, LONG index){
        KV_FORWARD(OnListSelChanged(id, index))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnControlNotification(LONG id){KV_FORWARD(OnControlEvent(id))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnSelectionListChanged(LONG id, LONG count){
        KV_FORWARD(OnSelectionListChanged(id, count))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnComboboxEditChanged(LONG id, BSTR text){
        KV_FORWARD(OnComboTextChanged(id, text))} HRESULT
    dnPMPropPageHandler::XPageHandler::OnControlData(LONG, VARIANT_BOOL, IUnknown*) {
    // Answers S_OK without looking at the page, so this holds even after the handler is detached.
    return S_OK;
}
// The host's argument is not passed on; the page learns only that a notification came.
HRESULT dnPMPropPageHandler::XPageHandler::OnPageNotification(IUnknown*){
    KV_FORWARD(OnPageEvent())} HRESULT dnPMPropPageHandler::XPageHandler::OnValueChanged(LONG id,
                                                                                         double value){
    KV_FORWARD(OnValueEvent(id, value))} HRESULT dnPMPropPageHandler::XPageHandler::OnDocumentRequest(){
    KV_FORWARD(OnDocumentRequest())}

#undef KV_FORWARD

// The Unused methods answer E_FAIL whether or not a page is attached, and never reach it.
HRESULT dnPMPropPageHandler::XPageHandler::Unused15() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused16() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused20() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused21() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused22() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused23() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused26() {
    return E_FAIL;
}
HRESULT dnPMPropPageHandler::XPageHandler::Unused27() {
    return E_FAIL;
}
