// The shared host-object machinery: one pointer per chain, calls by name, events under re-entry.
#include "host/api/iids.h"
#include "host/model/EventSource.h"
#include "host/model/HostObject.h"

#include "host/model/tests/TestEventSink.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Ids made up for these tests. The event id has no C++ interface behind it: sinks and the event
// source match on the id alone.
constexpr IID IID_ITestShape = kv::host::iid::Own(0x7F00);
constexpr IID IID_ITestBox = kv::host::iid::Own(0x7F01);
constexpr IID DIID_TestEvents = kv::host::iid::Own(0x7F02);

// ChainBase names the interface one step down. Each interface derives from that one only, which is
// what lets a single pointer serve the whole chain.
struct ITestShape : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetName(BSTR* name) = 0;
    virtual HRESULT Fail() = 0;
};
struct ITestBox : ITestShape {
    using ChainBase = ITestShape;
    virtual HRESULT Scale(double factor, LONG times, double* size) = 0;
    virtual HRESULT get_Width(double* width) = 0;
    virtual HRESULT put_Width(double width) = 0;
};

} // namespace

KV_DECLARE_INTERFACE_ID(ITestShape, IID_ITestShape);
KV_DECLARE_INTERFACE_ID(ITestBox, IID_ITestBox);

// The table is built on the first call and kept. It starts from the base interface's table and
// adds its own entries; VT_BSTR says that the last pointer parameter of GetName comes back as the
// result of a call by name, while Fail has no result.
template <> const kv::com::DispatchTable& kv::host::MethodTable<ITestShape>() {
    static const kv::com::DispatchTable table(
        BaseMethodTable<ITestShape>(), {ComMethod<ITestShape, &ITestShape::GetName, VT_BSTR>(L"GetName"),
                                        ComMethod<ITestShape, &ITestShape::Fail>(L"Fail")});
    return table;
}
// Scale lists two arguments, a double and a LONG, though the method takes three: the trailing
// `size` is the VT_R8 result. Starting from the shape's table is what makes GetName callable on a
// box.
template <> const kv::com::DispatchTable& kv::host::MethodTable<ITestBox>() {
    static const kv::com::DispatchTable table(
        BaseMethodTable<ITestBox>(),
        {ComMethod<ITestBox, &ITestBox::Scale, VT_R8>(L"Scale", VTS_R8 VTS_I4),
         ComProperty<ITestBox, &ITestBox::get_Width, &ITestBox::put_Width, VT_R8>(L"Width")});
    return table;
}

namespace {

// Goes up in Box's constructor and down in its destructor, so 0 after the last Release proves that
// the object was deleted.
int liveBoxes = 0;

// The destructor is private, so a Box has to live on the heap and end through Release. Interfaces
// outside the chain go through QueryOther to `events`, which is how a client gets from the box to
// its connection points.
class Box final : public kv::host::HostObject<ITestBox> {
public:
    Box() : HostObject("box"), events(static_cast<ITestBox*>(this), DIID_TestEvents) { ++liveBoxes; }
    HRESULT GetName(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(L"box");
        return S_OK;
    }
    HRESULT Fail() override {
        // Guarded turns the exception into a result code, E_FAIL for this one, so that nothing is
        // thrown across the interface.
        return kv::host::Guarded([]() -> HRESULT { throw std::runtime_error("broken"); });
    }
    HRESULT Scale(double factor, LONG times, double* size) override {
        if (!size)
            return E_POINTER;
        if (times < 0)
            return E_INVALIDARG;
        *size = width * factor * times;
        // Log records the arguments and passes the given status on. A refused call returns earlier
        // and leaves neither a result nor a record.
        return Log("Scale", S_OK, factor, times);
    }
    HRESULT get_Width(double* value) override {
        *value = width;
        return S_OK;
    }
    HRESULT put_Width(double value) override {
        width = value;
        return S_OK;
    }
    kv::host::EventSource events;
    double width = 2.0;

private:
    ~Box() override { --liveBoxes; }
    HRESULT QueryOther(REFIID iid, void** object) override { return events.Query(iid, object); }
};

TEST(HostObject, EveryInterfaceOfTheChainIsTheSamePointer) {
    Box* box = new Box;
    for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_ITestShape, &IID_ITestBox}) {
        void* answer = nullptr;
        ASSERT_EQ(box->QueryInterface(*iid, &answer), S_OK);
        EXPECT_EQ(static_cast<IUnknown*>(static_cast<ITestBox*>(answer)), static_cast<IUnknown*>(box));
        // Gives back the reference this turn's query added. Without it the count would not reach 0
        // at the end and liveBoxes would stay at 1.
        box->Release();
    }
    // A non-null start value shows that a refused query sets the out pointer to null.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(box->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    box->Release();
    EXPECT_EQ(liveBoxes, 0);
}

TEST(HostObject, CallsByNameIgnoreCaseAndGiveOutParametersAsResults) {
    kv::ComPtr<Box> box;
    box.Attach(new Box);
    VARIANT result;
    VariantInit(&result);
    // 2.0 wide times 1.5 times 2 gives the 6.0 expected; the arguments are written in the order of
    // the method's parameters.
    ASSERT_EQ(kv::com::InvokeByName(box.Get(), L"sCaLe", DISPATCH_METHOD, &result, 1.5, 2), S_OK);
    EXPECT_EQ(result.vt, VT_R8);
    EXPECT_DOUBLE_EQ(result.dblVal, 6.0);
    VariantClear(&result);
    ASSERT_EQ(kv::com::InvokeByName(box.Get(), L"getname", DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(result.bstrVal), L"box");
    VariantClear(&result);
    ASSERT_EQ(kv::com::InvokeByName(box.Get(), L"Width", DISPATCH_PROPERTYPUT, nullptr, 4.0), S_OK);
    EXPECT_DOUBLE_EQ(box->width, 4.0);
    EXPECT_EQ(kv::com::InvokeByName(box.Get(), L"Scale", DISPATCH_METHOD, &result, 1.0, -1), E_INVALIDARG);
    EXPECT_EQ(box->Fail(), E_FAIL);
}

TEST(HostObject, LoggedCallsRecordKindMethodAndArguments) {
    // The log is shared by the whole process, so the test clears it before and after and records
    // only around its own call.
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    log.Clear();
    log.SetEnabled(true);
    kv::ComPtr<Box> box;
    box.Attach(new Box);
    double size = 0;
    box->Scale(0.5, 3, &size);
    log.SetEnabled(false);
    auto records = log.Find("Scale");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, "box");
    EXPECT_EQ(records[0].args, "0.5, 3");
    log.Clear();
}

/// A sink that records the ids it gets and runs an action inside the call.
class Sink final : public kv::host::testing::TestEventSink {
public:
    // `seen` is kept by reference and must outlive the sink, including any call still running in
    // it.
    Sink(std::vector<std::string>& seen, std::string name)
        : TestEventSink(DIID_TestEvents), seen_(seen), name_(std::move(name)) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        seen_.push_back(name_ + ":" + std::to_string(id));
        if (answerTrue) {
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
        }
        // The sink may be gone when its action returns: run a copy, touch nothing after it.
        if (std::function<void(Sink*)> run = action)
            run(this);
        return S_OK;
    }
    bool answerTrue = false;
    std::function<void(Sink*)> action;

private:
    std::vector<std::string>& seen_;
    std::string name_;
};

// Connects the way a client would: from the object to its container, to the point for the event
// id, to Advise. The cookie is needed to end that one connection.
DWORD Advise(Box* box, IUnknown* sink) {
    kv::ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(box->QueryInterface(IID_IConnectionPointContainer,
                                  reinterpret_cast<void**>(container.ReleaseAndGetAddressOf())),
              S_OK);
    kv::ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(DIID_TestEvents, point.ReleaseAndGetAddressOf()), S_OK);
    DWORD cookie = 0;
    EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
    return cookie;
}

TEST(EventSource, DefaultSourceInterfaceAndCookiesFromOne) {
    kv::ComPtr<Box> box;
    box.Attach(new Box);
    kv::ComPtr<IProvideClassInfo2> info;
    ASSERT_EQ(
        box->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(info.ReleaseAndGetAddressOf())),
        S_OK);
    GUID guid{};
    ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid), S_OK);
    EXPECT_EQ(guid, DIID_TestEvents);
    kv::ComPtr<IUnknown> back;
    ASSERT_EQ(info->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(back.ReleaseAndGetAddressOf())),
              S_OK);
    // Asked for IUnknown, the class info answers with the box itself, so both count as one COM
    // object.
    EXPECT_EQ(back.Get(), static_cast<IUnknown*>(box.Get()));
    std::vector<std::string> seen;
    Sink* sink = new Sink(seen, "a");
    EXPECT_EQ(Advise(box.Get(), sink), 1u);
    EXPECT_EQ(Advise(box.Get(), sink), 2u);
    box->events.Point().UnadviseAll();
    // The same sink was connected twice under two cookies; with both connections gone, the
    // creator's reference is the one left.
    EXPECT_EQ(sink->references, 1u);
    sink->Release();
}

TEST(EventSource, HandlersMayUnadviseOrDeleteThemselvesAndOthersAreSkipped) {
    kv::ComPtr<Box> box;
    box.Attach(new Box);
    std::vector<std::string> seen;
    Sink* first = new Sink(seen, "first");
    Sink* second = new Sink(seen, "second");
    Sink* third = new Sink(seen, "third");
    DWORD firstCookie = Advise(box.Get(), first);
    Advise(box.Get(), second);
    DWORD thirdCookie = Advise(box.Get(), third);
    // first unadvises itself and third; second deletes itself outright (its count reaches 0).
    first->action = [&](Sink*) {
        box->events.Point().Unadvise(firstCookie);
        box->events.Point().Unadvise(thirdCookie);
    };
    second->action = [&](Sink* self) {
        // Cookies count from one and this sink was connected second, so its cookie is 2.
        box->events.Point().Unadvise(2);
        self->Release();
    };
    third->Release(); // the connection holds the last reference
    first->Release();
    box->events.Point().Fire(7, LONG(1));
    // third was connected when the event started but was cut off before its turn, and so gets
    // nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"first:7", "second:7"}));
    EXPECT_EQ(box->events.Point().ConnectionCount(), 0u);
}

TEST(EventSource, ReentrantFiringAndTrueAnswers) {
    kv::ComPtr<Box> box;
    box.Attach(new Box);
    std::vector<std::string> seen;
    Sink* sink = new Sink(seen, "s");
    Advise(box.Get(), sink);
    sink->action = [&](Sink* self) {
        // Cleared first, or the nested event would run the action again and fire without end.
        self->action = nullptr;
        box->events.Point().Fire(2);
    };
    EXPECT_FALSE(box->events.Point().FireForAnswer(1));
    EXPECT_EQ(seen, (std::vector<std::string>{"s:1", "s:2"}));
    sink->answerTrue = true;
    EXPECT_TRUE(box->events.Point().FireForAnswer(1));
    box->events.Point().UnadviseAll();
    sink->Release();
}

} // namespace
