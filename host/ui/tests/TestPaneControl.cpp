// A control for task panes: one class registered under a ProgID, answering Ping.
#include "host/ui/tests/TestControlSite.h"
#include "host/ui/tests/TestIds.h"
#include "platform/base/Export.h"
#include "platform/com/Activation.h"
#include "platform/com/DispatchTable.h"

#include <atomic>

namespace {

kv::com::ModuleFactories factories;

class PaneControl final : public IDispatch, public TestControlSite {
public:
    explicit PaneControl(kv::com::ModuleFactories& module) : module_(module) { module_.Lock(); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IKvControlSite) {
            *object = static_cast<IKvControlSite*>(this);
        } else if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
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
        try {
            return Table().Invoke(static_cast<PaneControl*>(this), id, flags, params, result, argError);
        } catch (...) {
            return kv::com::ExceptionToDispatchError(exception);
        }
    }

    LONG Ping() { return 42; }

private:
    ~PaneControl() { module_.Unlock(); }

    static const kv::com::DispatchTable& Table() {
        using namespace kv::com;
        static const DispatchTable table(nullptr,
                                         {Method<PaneControl, &PaneControl::Ping, VT_I4>(L"Ping", VTS_NONE)});
        return table;
    }

    kv::com::ModuleFactories& module_;
    std::atomic<ULONG> refs_{0};
};

kv::com::ClassFactory<PaneControl> controlFactory(factories);

[[maybe_unused]] const bool registered = [] {
    kv::com::ServerClass entry;
    entry.clsid = kTestControlClsid;
    entry.progId = kTestControlProgId;
    entry.description = L"Test pane control";
    entry.control = true;
    factories.Add(&controlFactory, entry);
    return true;
}();

} // namespace

KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    return factories.GetClassObject(clsid, iid, object);
}

KV_EXPORT HRESULT DllCanUnloadNow() {
    return factories.CanUnloadNow();
}

KV_EXPORT HRESULT DllRegisterServer() {
    return factories.RegisterServer();
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return factories.UnregisterServer();
}
