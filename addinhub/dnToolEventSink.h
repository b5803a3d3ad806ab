// The listeners on the tool controls' end events: each advises its control's event interface
// and closes the tool's pane when the control says it has ended.
#pragma once

#include "frameworkbase/dnCmdTargetPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

/// A sink on one control's end event (dispatch id 1, no parameters).
class dnToolEventSink : public CCmdTarget {
public:
    /// Advises `control`'s event interface `eventIid`; the end event closes the pane of `module`.
    dnToolEventSink(IUnknown* control, const IID& eventIid, int module);
    ~dnToolEventSink() override;

    /// Unadvises and releases the control; the sink stays until it is replaced.
    void Disconnect();
    /// Disconnects `sink` and drops the loader's reference to it; null afterwards.
    static void Delete(dnCmdTargetPtr<dnToolEventSink>& sink);
    bool IsConnected() const { return m_control != nullptr; }

    void OnEnd();
    IUnknown* GetInterfaceHook(const void* iid) override;

    DECLARE_DISPATCH_MAP()

private:
    kv::ComPtr<IUnknown> m_control;
    IID m_eventIid;
    int m_module;
    DWORD m_cookie = 0;
};

// The seven sinks by their tools; they differ only in the interface and module they are made for.
using dnVoziRadoEventSink = dnToolEventSink;
using dnShapeDiffCtlEventSink = dnToolEventSink;
using dnCompBOMsEventSink = dnToolEventSink;
using dnCompDocsEventSink = dnToolEventSink;
using dnVoziRodEventSink = dnToolEventSink;
using dnVovozAvevuvEventSink = dnToolEventSink;
using dnDadiVuvidEventSink = dnToolEventSink;
