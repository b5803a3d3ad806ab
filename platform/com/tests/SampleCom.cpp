// A sample in-process server: one counter class registered under a ProgID, with a dispatch table
// and an event interface, served through the registration exports.
#include "SampleCom.h"

#include "platform/base/Export.h"
#include "platform/com/Activation.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispatchTable.h"

#include <atomic>

namespace {

// Shared by the class factory, the counters and the exports. It must stay above counterFactory and
// registered, since objects in a file are initialized from top to bottom and both use it.
kv::com::ModuleFactories factories;

class Counter final : public IDispatch, public IProvideClassInfo2 {
public:
    // The module is locked for as long as this counter lives; the destructor unlocks it.
    explicit Counter(kv::com::ModuleFactories& module) : module_(module) {
        container_.Add(events_);
        module_.Lock();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // The class inherits IUnknown twice, so the cast has to name one path. IUnknown must
        // always give the same pointer, because clients compare it to tell objects apart.
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(&container_);
        else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
            *object = static_cast<IProvideClassInfo2*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The new count is kept in a local because refs_ no longer exists after the delete.
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    // Zero tells clients that there is no type information, in keeping with GetTypeInfo below.
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return Table().GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override {
        // A C++ exception must not cross a COM interface, so it is turned into an error code and a
        // filled EXCEPINFO here.
        try {
            return Table().Invoke(static_cast<Counter*>(this), id, flags, params, result, argError);
        } catch (...) {
            return kv::com::ExceptionToDispatchError(exception);
        }
    }

    HRESULT GetClassInfo(ITypeInfo**) override { return E_NOTIMPL; }
    // Names the event interface a client should connect to by default, the same id events_ is
    // built with. Other kinds are refused.
    HRESULT GetGUID(DWORD kind, GUID* guid) override {
        if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID || !guid)
            return E_INVALIDARG;
        *guid = kSampleEvents;
        return S_OK;
    }

    // Returns the new total, not the amount: on a new counter Add(5) answers 5 and then Add(3)
    // answers 8.
    LONG Add(LONG amount) { return total_ += amount; }
    LONG GetTotal() { return total_; }
    void Finish() { events_.Fire(kSampleFinished, total_, label_); }

private:
    // Private, so a counter can only be destroyed through Release and never be placed on the
    // stack.
    ~Counter() {
        SysFreeString(label_);
        module_.Unlock();
    }

    // Ids follow the order of entries: Add 1, Total 2, Label 3, Finish 4. New entries belong at
    // the end if those numbers are to stay. Total has no setter and is read-only. The table is
    // built inside the class because it names the private label_.
    static const kv::com::DispatchTable& Table() {
        using namespace kv::com;
        static const DispatchTable table(nullptr,
                                         {
                                             Method<Counter, &Counter::Add, VT_I4>(L"Add", VTS_I4),
                                             Property<Counter, &Counter::GetTotal, nullptr, VT_I4>(L"Total"),
                                             PropertyMember<Counter, &Counter::label_, VT_BSTR>(L"Label"),
                                             Method<Counter, &Counter::Finish>(L"Finish", VTS_NONE),
                                         });
        return table;
    }

    kv::com::ModuleFactories& module_;
    // Starts at zero, so the first QueryInterface or AddRef takes the first reference.
    std::atomic<ULONG> refs_{0};
    LONG total_ = 0;
    BSTR label_ = nullptr;
    // Declared before container_, which is given this connection point; members are destroyed in
    // reverse order, so the container goes first.
    kv::com::ConnectionPoint events_{static_cast<IDispatch*>(this), kSampleEvents};
    kv::com::ConnectionPointContainer container_{static_cast<IDispatch*>(this)};
};

kv::com::ClassFactory<Counter> counterFactory(factories);

// The lambda runs while the module's globals are initialized, so the class is known before an
// export is called. The variable exists only to trigger it.
[[maybe_unused]] const bool registered = [] {
    kv::com::ServerClass entry;
    entry.clsid = kSampleClsid;
    entry.progId = kSampleProgId;
    entry.versionIndependentProgId = L"KvSample.Counter";
    entry.description = L"Sample counter";
    entry.typeLib = kSampleLibrary;
    entry.version = L"1.0";
    factories.Add(&counterFactory, entry);
    factories.SetTypeLibrary(L"SampleCom.tlb");
    return true;
}();

} // namespace

KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    return factories.GetClassObject(clsid, iid, object);
}

// COM unloads the module when this answers S_OK, which is why each counter holds a lock while it
// lives.
KV_EXPORT HRESULT DllCanUnloadNow() {
    return factories.CanUnloadNow();
}

KV_EXPORT HRESULT DllRegisterServer() {
    return factories.RegisterServer();
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return factories.UnregisterServer();
}
