// Sinks as the tools build them: a nested IDispatch part that hands events to OnEvent, and an
// object whose interface map answers the event interface with its own IDispatch.
#include "platform/mfc/CCmdTarget.h"

#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispArgs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const IID IID_DocumentEvents = {0x736ABEB9, 0xB2E2, 0x4F93, {0xB6, 0xA2, 0x81, 0xB5, 0x7A, 0xB3, 0x3B, 0xB0}};
// No sink here answers this id, so a query for it has to fail.
const IID IID_Unrelated = {0x12345678, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};

// Kept outside the object because a sink can delete itself during an event, after which a test can
// no longer ask it anything.
int g_sinksAlive = 0;
std::wstring g_lastText;
LONG g_lastNumber = 0;

/// A listener whose nested part receives the host's Invoke and routes it to the event-sink map.
class CDocumentSink : public CCmdTarget {
public:
    CDocumentSink() { ++g_sinksAlive; }
    ~CDocumentSink() override { --g_sinksAlive; }

    // Hands out the nested part without adding a reference.
    IDispatch* Part() { return &m_xEventHandler; }

    BOOL OnRenamed(LONG number, LPCWSTR text) {
        g_lastNumber = number;
        g_lastText = text;
        return TRUE;
    }
    BOOL OnDestroyed() {
        // No member may be touched after this; the constant result is still fine to return.
        delete this;
        return TRUE;
    }
    // Answers false on purpose, so a test can tell a handler that ran and declined from a missing
    // handler.
    BOOL OnSaved() { return FALSE; }

    // Returns the part without counting it; ExternalQueryInterface adds the reference, as the
    // count of 2 in the hook test shows.
    IUnknown* GetInterfaceHook(const void* iid) override {
        return *static_cast<const IID*>(iid) == IID_DocumentEvents ? &m_xEventHandler : nullptr;
    }

    // The macro pair declares the nested class XEventHandler, including its IUnknown methods, and
    // the member m_xEventHandler.
    BEGIN_INTERFACE_PART(EventHandler, IDispatch)
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argError) override;
    END_INTERFACE_PART(EventHandler)

    DECLARE_EVENTSINK_MAP()
};

// The second argument is the control id, where -1 accepts any control, and the third is the event
// id. Event 3 is therefore reachable only when control 5 is reported.
BEGIN_EVENTSINK_MAP(CDocumentSink, CCmdTarget)
ON_EVENT(CDocumentSink, -1, 1, OnRenamed, VTS_I4 VTS_BSTR)
ON_EVENT(CDocumentSink, -1, 2, OnDestroyed, VTS_NONE)
ON_EVENT(CDocumentSink, 5, 3, OnSaved, VTS_NONE)
END_EVENTSINK_MAP()

ULONG CDocumentSink::XEventHandler::AddRef() {
    // Recovers the enclosing sink from the part's own address. The part keeps no count, so
    // references to it and to the sink add up in one m_dwRef.
    METHOD_PROLOGUE(CDocumentSink, EventHandler)
    return pThis->ExternalAddRef();
}

ULONG CDocumentSink::XEventHandler::Release() {
    METHOD_PROLOGUE(CDocumentSink, EventHandler)
    return pThis->ExternalRelease();
}

HRESULT CDocumentSink::XEventHandler::QueryInterface(REFIID iid, void** out) {
    METHOD_PROLOGUE(CDocumentSink, EventHandler)
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *out = this;
        AddRef();
        return S_OK;
    }
    // Other ids go to the enclosing object, whose lookup reaches GetInterfaceHook and may come
    // back with this same part.
    return pThis->ExternalQueryInterface(&iid, out);
}

HRESULT CDocumentSink::XEventHandler::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params,
                                             VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    METHOD_PROLOGUE(CDocumentSink, EventHandler)
    AFX_EVENT event(AFX_EVENT::event, id, params, exception, argError);
    // The part reports control 1 for whatever arrives, and the null last argument asks for the
    // handler to be run rather than looked up.
    BOOL handled = pThis->OnEvent(1, &event, nullptr);
    // The handler may have deleted the sink: only the stack and the caller's variant from here.
    if (result && result->vt != VT_NULL) {
        // Frees what the variant held before its type is overwritten; otherwise an earlier string
        // or object would leak.
        VariantClear(result);
        result->vt = VT_BOOL;
        result->boolVal = handled ? VARIANT_TRUE : VARIANT_FALSE;
    }
    // Carries argument errors such as a wrong parameter count; an event nobody handles still
    // leaves success here and shows only as a false result.
    return event.m_hResult;
}

/// A sink built from a dispatch map whose interface map answers the event IID with the
/// object's own IDispatch.
class CTreeSink : public CCmdTarget {
public:
    // Must run before GetIDispatch is used, since it sets up the object's own dispatch part.
    CTreeSink() { EnableAutomation(); }
    void NodeClick() { ++clicks; }
    int clicks = 0;

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

// Two event ids lead to one method, so firing each once brings clicks to 2.
BEGIN_DISPATCH_MAP(CTreeSink, CCmdTarget)
DISP_FUNCTION_ID(CTreeSink, "NodeClick", 1, NodeClick, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CTreeSink, "Click", DISPID_CLICK, NodeClick, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CTreeSink, CCmdTarget)
INTERFACE_PART(CTreeSink, IID_DocumentEvents, Dispatch)
END_INTERFACE_MAP()

TEST(EventSinkTest, HandlerGetsConvertedArgumentsAndItsResult) {
    auto* sink = new CDocumentSink;
    VARIANT result;
    VariantInit(&result);
    // The source sends a short and text; the handler declared a long and text.
    ASSERT_EQ(kv::com::Invoke(sink->Part(), 1, DISPATCH_METHOD, &result, SHORT(17), L"Part1"), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    EXPECT_EQ(g_lastNumber, 17);
    EXPECT_STREQ(g_lastText.c_str(), L"Part1");

    // OnRenamed declares two parameters, so a single argument is refused.
    EXPECT_EQ(kv::com::Invoke(sink->Part(), 1, DISPATCH_METHOD, &result, SHORT(1)), DISP_E_BADPARAMCOUNT);
    sink->ExternalRelease();
}

TEST(EventSinkTest, UnknownEventOrOtherControlIsFalseWithSuccess) {
    auto* sink = new CDocumentSink;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(kv::com::Invoke(sink->Part(), 99, DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
    // Event 3 is mapped for control 5 only; the part reports control 1.
    EXPECT_EQ(kv::com::Invoke(sink->Part(), 3, DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
    AFX_EVENT event(AFX_EVENT::event, 3);
    EXPECT_FALSE(sink->OnEvent(5, &event, nullptr)) << "the handler answers false";
    // With a handler info supplied, OnCmdMsg only finds the handler and fills in the target. It
    // returns true although OnSaved itself would answer false.
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(sink->OnCmdMsg(5, CN_EVENT, &event, &info)) << "a handler exists";
    EXPECT_EQ(info.pTarget, sink);
    sink->ExternalRelease();
}

TEST(EventSinkTest, HandlerMayDeleteItsOwnSink) {
    auto* sink = new CDocumentSink;
    ASSERT_EQ(g_sinksAlive, 1);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(kv::com::Invoke(sink->Part(), 2, DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    // The handler has already destroyed the sink, so releasing it here would touch freed memory.
    EXPECT_EQ(g_sinksAlive, 0);
}

TEST(EventSinkTest, InterfaceHookAndNestedPartShareTheObjectsCount) {
    auto* sink = new CDocumentSink;
    void* events = nullptr;
    ASSERT_EQ(sink->ExternalQueryInterface(&IID_DocumentEvents, &events), S_OK);
    EXPECT_EQ(events, sink->Part());
    // One reference from creation and one from the query. The failed query below adds none, so the
    // two releases bring the count to 0 and delete the sink.
    EXPECT_EQ(sink->m_dwRef, 2);
    void* unrelated = nullptr;
    EXPECT_EQ(sink->Part()->QueryInterface(IID_Unrelated, &unrelated), E_NOINTERFACE);
    static_cast<IUnknown*>(events)->Release();
    EXPECT_EQ(sink->Part()->Release(), 0u);
    EXPECT_EQ(g_sinksAlive, 0);
}

TEST(EventSinkTest, InterfaceMapAnswersEventInterfaceWithOwnDispatch) {
    auto* sink = new CTreeSink;
    // FALSE means no reference is added, so the final release of this pointer gives up the one
    // from creation.
    IDispatch* own = sink->GetIDispatch(FALSE);
    void* events = nullptr;
    ASSERT_EQ(own->QueryInterface(IID_DocumentEvents, &events), S_OK);
    EXPECT_EQ(events, own);
    auto* fired = static_cast<IDispatch*>(events);
    EXPECT_EQ(kv::com::Invoke(fired, 1, DISPATCH_METHOD, nullptr), S_OK);
    EXPECT_EQ(kv::com::Invoke(fired, DISPID_CLICK, DISPATCH_METHOD, nullptr), S_OK);
    EXPECT_EQ(sink->clicks, 2);
    fired->Release();
    own->Release();
}

/// An event source: its interface map answers IConnectionPointContainer with a part that finds
/// its one connection point.
class CSource : public CCmdTarget {
public:
    // Both members receive the base's dispatch part, which exists by now because base classes are
    // constructed first. The point is registered in the body, once both members are complete.
    CSource() : m_xContainer(&m_xDispatch), point_(&m_xDispatch, IID_DocumentEvents) {
        EnableAutomation();
        m_xContainer.Add(point_);
    }
    void Fire() { point_.Fire(1); }
    std::size_t Connections() const { return point_.ConnectionCount(); }

    // The name has to keep its m_x prefix: INTERFACE_PART turns Container into m_xContainer.
    kv::com::ConnectionPointContainer m_xContainer;
    DECLARE_INTERFACE_MAP()

private:
    kv::com::ConnectionPoint point_;
};

BEGIN_INTERFACE_MAP(CSource, CCmdTarget)
INTERFACE_PART(CSource, IID_IConnectionPointContainer, Container)
END_INTERFACE_MAP()

int g_listenersAlive = 0;

/// A listener advised without a reference from the connection; one of them leaves inside its
/// own event.
class CListener : public CCmdTarget {
public:
    CListener(CSource* source, bool leaveOnPing) : source_(source), leaveOnPing_(leaveOnPing) {
        EnableAutomation();
        ++g_listenersAlive;
        // Advising comes last because it needs automation enabled. FALSE keeps the connection from
        // holding a reference, so a listener has to leave before it is destroyed or the source
        // would call a dead object.
        EXPECT_TRUE(AfxConnectionAdvise(source_->GetIDispatch(FALSE), IID_DocumentEvents, GetIDispatch(FALSE),
                                        FALSE, &cookie_));
    }
    ~CListener() override { --g_listenersAlive; }

    void Ping() {
        ++pings;
        if (!leaveOnPing_)
            return;
        // Disconnecting comes before the release, which may delete this object; no member is used
        // afterwards.
        Leave();
        ExternalRelease();
    }
    void Leave() {
        // The reference flag has to match the one given when advising, or the count would be
        // wrong.
        if (cookie_)
            AfxConnectionUnadvise(source_->GetIDispatch(FALSE), IID_DocumentEvents, GetIDispatch(FALSE),
                                  FALSE, cookie_);
        // A cleared cookie makes a second call do nothing.
        cookie_ = 0;
    }

    int pings = 0;
    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    CSource* source_;
    bool leaveOnPing_;
    DWORD cookie_ = 0;
};

// Id 1 is the one CSource::Fire sends.
BEGIN_DISPATCH_MAP(CListener, CCmdTarget)
DISP_FUNCTION_ID(CListener, "Ping", 1, Ping, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CListener, CCmdTarget)
INTERFACE_PART(CListener, IID_DocumentEvents, Dispatch)
END_INTERFACE_MAP()

TEST(ConnectionTest, ListenerLeavingInsideItsEventKeepsTheOthersCalled) {
    auto* source = new CSource;
    auto* first = new CListener(source, false);
    // No pointer is kept because this listener deletes itself in its event. It sits second of
    // three, so the source loses a connection with one listener still to call.
    new CListener(source, true);
    auto* third = new CListener(source, false);
    EXPECT_EQ(first->m_dwRef, 1) << "the connection holds no reference";
    ASSERT_EQ(source->Connections(), 3u);

    source->Fire();

    EXPECT_EQ(g_listenersAlive, 2);
    EXPECT_EQ(first->pings, 1);
    EXPECT_EQ(third->pings, 1);
    EXPECT_EQ(source->Connections(), 2u);
    for (CListener* listener : {first, third}) {
        listener->Leave();
        EXPECT_EQ(listener->m_dwRef, 1);
        listener->ExternalRelease();
    }
    EXPECT_EQ(g_listenersAlive, 0);
    EXPECT_EQ(source->Connections(), 0u);
    // Advising and leaving three times has left no reference behind on the source.
    EXPECT_EQ(source->m_dwRef, 1);
    source->ExternalRelease();
}

} // namespace
