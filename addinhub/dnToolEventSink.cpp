#include "addinhub/dnToolEventSink.h"

#include "addinhub/dnldrApp.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"

BEGIN_DISPATCH_MAP(dnToolEventSink, CCmdTarget)
DISP_FUNCTION_ID(dnToolEventSink, "End", 1, OnEnd, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

dnToolEventSink::dnToolEventSink(IUnknown* control, const IID& eventIid, int module)
    : m_eventIid(eventIid), m_module(module) {
    EnableAutomation();
    if (!control)
        return;
    m_control = control;
    // The connection holds a reference of its own, so the sink outlives anything the control does.
    AfxConnectionAdvise(m_control, m_eventIid, GetIDispatch(FALSE), TRUE, &m_cookie);
}

// A connected sink is held by its connection: only a disconnected one is destroyed.
dnToolEventSink::~dnToolEventSink() = default;

void dnToolEventSink::Disconnect() {
    kv::ComPtr<IUnknown> control = std::move(m_control);
    if (!control)
        return;
    if (m_cookie)
        AfxConnectionUnadvise(control, m_eventIid, GetIDispatch(FALSE), TRUE, m_cookie);
    m_cookie = 0;
}

void dnToolEventSink::Delete(dnCmdTargetPtr<dnToolEventSink>& sink) {
    if (dnCmdTargetPtr<dnToolEventSink> going = std::move(sink))
        going->Disconnect();
}

IUnknown* dnToolEventSink::GetInterfaceHook(const void* iid) {
    if (*static_cast<const IID*>(iid) == m_eventIid)
        return GetIDispatch(FALSE);
    return nullptr;
}

void dnToolEventSink::OnEnd() {
    // The pane goes while the control is still firing this event: keep the control alive until
    // the handler has returned, so its own firing code never runs on a destroyed object.
    kv::ComPtr<IUnknown> firing(m_control);
    if (dnldrApp* app = GetLoaderApp())
        app->ClosePane(m_module);
}
