// Small reference-counted objects shared by the component runtime tests.
#pragma once

#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::com::testing {

/// An object that only counts references; `Live()` counts the instances not yet deleted.
class CountedObject : public IUnknown {
public:
    CountedObject() { ++Live(); }
    // Virtual, so that `delete this` in Release also runs the destructors of derived classes.
    virtual ~CountedObject() { --Live(); }
    // One counter for the whole program, which includes instances of derived classes. It is not
    // atomic, so objects must be created and deleted on one thread.
    static int& Live() {
        static int live = 0;
        return live;
    }
    // Answers for IUnknown only. A derived class checks its own interfaces first and passes the
    // rest on to this method.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // Kept in a local because `refs_` no longer exists after the delete.
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    ULONG Refs() const { return refs_; }

private:
    // Starts at 1: whoever calls `new` owns a reference and has to release it.
    ULONG refs_ = 1;
};

/// An event sink for a dispatch event interface: records each call as "id(arg,arg…)" with the
/// arguments converted to text, then runs `onEvent`.
class RecordingSink : public IDispatch {
public:
    explicit RecordingSink(const IID& events) : events_(events) { ++Live(); }
    virtual ~RecordingSink() { --Live(); }
    static int& Live() {
        static int live = 0;
        return live;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        // Also answers to the event interface's own ID, since a connection point asks a sink for
        // exactly that interface.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == events_) {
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
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        std::string call = std::to_string(id) + "(";
        // DISPPARAMS stores arguments last to first, so the loop counts down to restore call
        // order. For (8, "done"), rgvarg[1] gives "8," and rgvarg[0] gives "done"; without
        // arguments the result is "id()".
        for (UINT i = params->cArgs; i-- > 0;) {
            VARIANT text;
            VariantInit(&text);
            VariantChangeType(&text, &params->rgvarg[i], 0, VT_BSTR);
            call += kv::ToUtf8(text.bstrVal ? text.bstrVal : L"") + (i ? "," : "");
            // Frees the converted BSTR, which the BSTR counts in the tests would otherwise show as
            // a leak.
            VariantClear(&text);
        }
        // Recorded before the handler runs, so that events fired from inside it are listed after
        // this one.
        calls.push_back(call + ")");
        // The handler may release the sink, so the caller must hold a reference until Invoke
        // returns.
        if (onEvent)
            onEvent(*this);
        return S_OK;
    }

    std::vector<std::string> calls; ///< UTF-8, so that comparisons stay plain byte compares
    std::function<void(RecordingSink&)> onEvent;

private:
    IID events_;
    ULONG refs_ = 1;
};

} // namespace kv::com::testing
