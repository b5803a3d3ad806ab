// Macros (.kvb): any bytes as a macro file, checked and run against a stand-in application with no
// document open. Its members answer values and objects and touch no file, so a macro can reach
// nothing outside the fuzzer's folder; the check is that the runner never faults and releases
// every object it was handed (an object kept alive is a leak the sanitizer reports).
#include "fuzz/FuzzSupport.h"
#include "host/ui/macro/MacroRunner.h"
#include "platform/com/Variant.h"
#include "platform/ui/Activity.h"

#include <chrono>
#include <condition_variable>
#include <cwctype>
#include <iterator>
#include <mutex>
#include <thread>

using namespace kv::fuzz;

namespace {

/// Members: Echo(x) answers x; Child answers another object; Value is a read/write property;
/// Fail fails; ActiveDoc answers Nothing (no document is open); FlagA and FlagB are constants.
class Application : public IDispatch {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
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
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        std::wstring lower(names[0]);
        for (wchar_t& c : lower)
            c = wchar_t(std::towlower(c));
        for (DISPID id = 0; id < DISPID(std::size(kMembers)); ++id)
            if (lower == kMembers[id]) {
                *ids = id + 1;
                return S_OK;
            }
        *ids = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        switch (id) {
        case 1: // echo
            if (params->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            return result ? VariantCopy(result, &params->rgvarg[0]) : S_OK;
        case 2: // child
            if (!result)
                return S_OK;
            result->vt = VT_DISPATCH;
            result->pdispVal = new Application;
            return S_OK;
        case 3: // value
            if (flags & DISPATCH_PROPERTYPUT)
                return params->cArgs == 1 ? VariantCopy(&value_, &params->rgvarg[0]) : DISP_E_BADPARAMCOUNT;
            return result ? VariantCopy(result, &value_) : S_OK;
        case 4: // fail
            return E_FAIL;
        case 5: // activedoc
            if (result) {
                result->vt = VT_DISPATCH;
                result->pdispVal = nullptr;
            }
            return S_OK;
        case 6: // flaga
        case 7: // flagb
            if (result) {
                result->vt = VT_I4;
                result->lVal = id == 6 ? 1 : 4;
            }
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    virtual ~Application() { VariantClear(&value_); }
    static constexpr const wchar_t* kMembers[] = {L"echo",      L"child", L"value", L"fail",
                                                  L"activedoc", L"flaga", L"flagb"};
    VARIANT value_{};
    ULONG refs_ = 1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = CleanFolder("macro");
    const fs::path path = folder / "macro.kvb";
    WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    Application* application = new Application;
    // Loops may run without end: the user's stop ends such a macro after a second, as Ctrl-C does.
    kv::ui::ClearStopRequest();
    kv::host::MacroResult result;
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread watch([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!finished.wait_for(lock, std::chrono::seconds(1), [&] { return done; }))
                kv::ui::RequestStop();
        });
        result = kv::host::RunMacroFile(path.wstring(), application);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        finished.notify_one();
        watch.join();
    }
    kv::ui::ClearStopRequest();
    Expect(result.ok || !result.message.empty(), "a macro failed without saying why");
    application->Release();
    return 0;
}
