/*
 * Keeps one pending error object per thread. A failing member fills a new object through
 * ICreateErrorInfo and installs it with SetErrorInfo, and its caller takes it out with
 * GetErrorInfo; ReportError does the failing member's part in one call. A single class implements
 * both interfaces over one reference count, so writer and reader work on the same strings. Taking
 * the object empties the slot, so an old failure is not reported twice.
 */
#include "platform/com/ErrorInfo.h"

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <atomic>
#include <string>

namespace {

/// The error object: written through ICreateErrorInfo, read through IErrorInfo.
class ErrorObject final : public IErrorInfo, public ICreateErrorInfo {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Both bases derive from IUnknown, so IID_IUnknown has to be answered through one fixed
        // base: COM callers compare IUnknown pointers to tell whether two interfaces belong to one
        // object.
        if (iid == IID_IUnknown || iid == IID_IErrorInfo)
            *object = static_cast<IErrorInfo*>(this);
        else if (iid == IID_ICreateErrorInfo)
            *object = static_cast<ICreateErrorInfo*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetGUID(GUID* iid) override {
        if (!iid)
            return E_INVALIDARG;
        *iid = iid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Copy(source_, source); }
    HRESULT GetDescription(BSTR* description) override { return Copy(description_, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return Copy(helpFile_, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override {
        if (!helpContext)
            return E_INVALIDARG;
        *helpContext = helpContext_;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID iid) override {
        iid_ = iid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR source) override { return Keep(source, source_); }
    HRESULT SetDescription(LPOLESTR description) override { return Keep(description, description_); }
    HRESULT SetHelpFile(LPOLESTR helpFile) override { return Keep(helpFile, helpFile_); }
    HRESULT SetHelpContext(DWORD helpContext) override {
        helpContext_ = helpContext;
        return S_OK;
    }

private:
    ~ErrorObject() = default;
    // Empty text still gives a non-null, zero-length BSTR, so a null result means the allocation
    // failed. The caller owns the BSTR.
    static HRESULT Copy(const std::wstring& text, BSTR* out) {
        if (!out)
            return E_INVALIDARG;
        *out = SysAllocStringLen(text.data(), UINT(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    // A null text is kept as an empty one, because a std::wstring cannot be assigned from a null
    // pointer.
    static HRESULT Keep(LPOLESTR text, std::wstring& into) {
        into = text ? text : L"";
        return S_OK;
    }

    // Starts at 1 for the pointer CreateErrorInfo hands out, which is why that function adds no
    // reference.
    std::atomic<ULONG> references_{1};
    GUID iid_ = GUID_NULL;
    std::wstring source_, description_, helpFile_;
    DWORD helpContext_ = 0;
};

/// Each thread has its own error object, as each thread has its own calls.
thread_local kv::ComPtr<IErrorInfo> t_error;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** created) {
    if (!created)
        return E_INVALIDARG;
    *created = static_cast<ICreateErrorInfo*>(new ErrorObject);
    return S_OK;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    t_error = info;
    return S_OK;
}

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    if (!info)
        return E_INVALIDARG;
    *info = t_error.Detach();
    // Detach passed the slot's own reference to the caller, so a second call in a row answers
    // S_FALSE.
    return *info ? S_OK : S_FALSE;
}

namespace kv::com {

HRESULT ReportError(HRESULT hr, std::wstring_view source, std::wstring_view description) {
    kv::ComPtr<ICreateErrorInfo> created;
    // Describing the failure is best effort: the caller gets its own `hr` back whatever happens
    // here.
    if (FAILED(CreateErrorInfo(&created)))
        return hr;
    // The setters read up to a NUL, which a string_view need not have, hence the copies.
    const std::wstring sourceText(source), descriptionText(description);
    created->SetSource(const_cast<LPOLESTR>(sourceText.c_str()));
    created->SetDescription(const_cast<LPOLESTR>(descriptionText.c_str()));
    kv::ComPtr<IErrorInfo> info;
    if (SUCCEEDED(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info))))
        SetErrorInfo(0, info);
    return hr;
}

} // namespace kv::com
