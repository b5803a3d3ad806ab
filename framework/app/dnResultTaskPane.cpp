#include "framework/app/dnResultTaskPane.h"

#include "host/api/IKelvane.h"
#include "host/api/ITaskPaneView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/mfc/COleDispatchDriver.h"
#include "platform/win32/FileSystem.h"

namespace {

// The tab pictures of every tool share one folder inside the private temporary folder.
constexpr const wchar_t* kPictureFolder = L"VADedizoziz2016";

CString PicturePath(const wchar_t* bitmapName) {
    const std::wstring temp = kv::fs::TempFolder();
    CString folder = CString(temp.c_str()) + kPictureFolder;
    if (GetFileAttributesW(folder.GetString()) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryW(folder.GetString(), nullptr))
        folder = CString(temp.c_str());
    if (folder.Right(1) != L"/")
        folder += L"/";
    return folder + bitmapName;
}

} // namespace

/// Listens to the end event of the control a result pane holds.
class dnResultPaneEventSink : public CCmdTarget {
public:
    dnResultPaneEventSink(IUnknown* control, const IID& events, std::function<void()> onEnd)
        : m_events(events), m_onEnd(std::move(onEnd)) {
        EnableAutomation();
        if (!control)
            return;
        m_control = control;
        AfxConnectionAdvise(m_control, m_events, GetIDispatch(FALSE), TRUE, &m_cookie);
    }
    /// Stops calling the owner and disconnects.
    void Disconnect() {
        m_onEnd = nullptr;
        if (kv::ComPtr<IUnknown> control = std::move(m_control)) {
            if (m_cookie)
                AfxConnectionUnadvise(control, m_events, GetIDispatch(FALSE), TRUE, m_cookie);
        }
    }
    void OnEnd() {
        // The pane goes while the control still fires this event: keep both alive until we return.
        kv::ComPtr<IUnknown> firing(m_control);
        const dnCmdTargetPtr<dnResultPaneEventSink> alive = dnHoldCmdTarget(this);
        if (std::function<void()> onEnd = m_onEnd)
            onEnd();
    }
    IUnknown* GetInterfaceHook(const void* iid) override {
        return *static_cast<const IID*>(iid) == m_events ? GetIDispatch(FALSE) : nullptr;
    }
    DECLARE_DISPATCH_MAP()

private:
    kv::ComPtr<IUnknown> m_control;
    DWORD m_cookie = 0;
    IID m_events{};
    std::function<void()> m_onEnd;
};

BEGIN_DISPATCH_MAP(dnResultPaneEventSink, CCmdTarget)
DISP_FUNCTION_ID(dnResultPaneEventSink, "End", 1, OnEnd, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

dnResultTaskPane::dnResultTaskPane() = default;

dnResultTaskPane::~dnResultTaskPane() {
    Delete();
}

bool dnResultTaskPane::Create(IKelvane* host, const wchar_t* bitmapName, const CString& tooltip,
                              const wchar_t* progId, const IID& events, std::function<void()> onEnd) {
    if (!host || m_pane)
        return false;
    const CString bitmap = PicturePath(bitmapName);
    LONG prepared = 0;
    host->PrepareTaskPane(30, -1, &prepared);
    const HRESULT created =
        host->CreateTaskPaneView(_bstr_t(bitmap.GetString()), _bstr_t(tooltip.GetString()), &m_pane);
    if (FAILED(created) || !m_pane) {
        m_pane = nullptr;
        return false;
    }
    kv::ComPtr<IUnknown> control;
    m_pane->AddControl(_bstr_t(progId), _bstr_t(L""), control.GetAddressOf());
    kv::ComPtr<IDispatch> dispatch;
    if (!control || FAILED(control.As(dispatch)))
        return true;
    m_control = std::make_unique<COleDispatchDriver>(dispatch.Detach(), TRUE);
    m_onEnd = onEnd;
    m_sink.reset(new dnResultPaneEventSink(control.Get(), events, std::move(onEnd)));
    kv::ComPtr<IUnknown> hostUnknown;
    host->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&hostUnknown));
    BOOL connected = FALSE;
    m_control->InvokeHelper(1, DISPATCH_METHOD, VT_BOOL, &connected, VTS_UNKNOWN, hostUnknown.Get());
    return true;
}

void dnResultTaskPane::Delete() {
    m_onEnd = nullptr;
    m_control.reset();
    if (dnCmdTargetPtr<dnResultPaneEventSink> sink = std::move(m_sink))
        sink->Disconnect();
    if (kv::ComPtr<ITaskPaneView> pane = std::move(m_pane))
        pane->DeleteView();
}

bool dnResultTaskPane::EndSession(CWnd* shown) {
    if (!IsHeld())
        return false;
    if (shown && shown->GetSafeHwnd())
        shown->SendMessage(WM_CLOSE);
    if (!IsHeld())
        return true;
    // The control posts its end or sends none: the pane goes now, with the tool's own steps.
    if (std::function<void()> onEnd = m_onEnd)
        onEnd();
    Delete();
    return true;
}
