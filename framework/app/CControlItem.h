// The base of every listener that connects to a host event source and turns the host's calls
// into member calls through an event-sink map.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

/// A listener on one host event source; the host calls its nested dispatch part.
class CControlItem : public CCmdTarget {
public:
    CControlItem();
    ~CControlItem() override;

    /// Connects to the default outgoing interface of `source`; 0 when the source offers no
    /// class information or connection points. A missing point or a refused advise still
    /// answers 1: the sink then simply hears nothing.
    int Connect(IUnknown* source);
    /// Stops listening; nothing happens when not connected.
    virtual void Disconnect();

    /// The dispatch part for the stored event interface, else null.
    IUnknown* GetInterfaceHook(const void* iid) override;

    /// The interface the host calls.
    IDispatch* GetEventDispatch() { return &m_xEventHandler; }
    /// The source's default outgoing interface, learnt at Connect (zero before).
    const IID& GetEventIid() const { return m_eventIid; }
    /// The advise cookie; 0 before Connect or when the advise failed.
    DWORD GetCookie() const { return m_cookie; }

    BEGIN_INTERFACE_PART(EventHandler, IDispatch)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argError) override;
    END_INTERFACE_PART(EventHandler)

    DECLARE_EVENTSINK_MAP()

private:
    void DisconnectPoint();

    IUnknown* m_source = nullptr;
    kv::ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
    IID m_eventIid{};
};
