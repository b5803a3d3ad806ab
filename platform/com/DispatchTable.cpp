#include "platform/com/DispatchTable.h"

#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"

#include <exception>
#include <string>

namespace {

bool SameNameNoCase(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size(); ++i) {
        wchar_t x = a[i], y = b[i];
        if (y == 0)
            return false;
        if (x >= L'A' && x <= L'Z')
            x = wchar_t(x - L'A' + L'a');
        if (y >= L'A' && y <= L'Z')
            y = wchar_t(y - L'A' + L'a');
        if (x != y)
            return false;
    }
    return b[i] == 0;
}

/// The VARIANTs handed to a thunk, cleared when the call is over.
class ArgumentSlots {
public:
    explicit ArgumentSlots(std::size_t count) : slots_(count) {
        for (VARIANT& v : slots_)
            VariantInit(&v);
    }
    ~ArgumentSlots() {
        for (VARIANT& v : slots_)
            VariantClear(&v);
    }
    VARIANT* Data() { return slots_.empty() ? nullptr : slots_.data(); }
    VARIANT& operator[](std::size_t i) { return slots_[i]; }

private:
    std::vector<VARIANT> slots_;
};

/// Prepares one argument for a parameter of type `declared`: by-reference parameters point into
/// the caller's storage, everything else is a coerced copy.
HRESULT Coerce(VARIANT& arg, VARTYPE declared, VARIANT& slot) {
    if (declared == (VT_BYREF | VT_VARIANT)) {
        slot.vt = VT_BYREF | VT_VARIANT;
        slot.pvarVal = arg.vt == (VT_BYREF | VT_VARIANT) ? arg.pvarVal : &arg;
        return S_OK;
    }
    if (declared & VT_BYREF) {
        if (arg.vt == declared) {
            slot.vt = declared;
            slot.byref = arg.byref;
            return S_OK;
        }
        VARTYPE base = VARTYPE(declared & ~VT_BYREF);
        if (arg.vt == (VT_BYREF | VT_VARIANT) && arg.pvarVal && arg.pvarVal->vt == base) {
            slot.vt = declared;
            slot.byref = &arg.pvarVal->llVal;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    if (declared == VT_VARIANT)
        return VariantCopyInd(&slot, &arg);
    HRESULT hr = VariantChangeType(&slot, &arg, 0, declared);
    return hr == DISP_E_OVERFLOW ? hr : (FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK);
}

/// Moves what a member that failed with `hr` left in the thread's error object into `exception`.
void DescribeFailure(EXCEPINFO* exception, HRESULT hr) {
    kv::ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) != S_OK || !exception)
        return;
    BSTR source = nullptr, description = nullptr;
    info->GetSource(&source);
    info->GetDescription(&description);
    kv::com::FillException(exception, hr, source, description);
    SysFreeString(source);
    SysFreeString(description);
}

/// What a parameter of type `declared` takes, as a caller who gave the wrong thing is told.
std::wstring Takes(VARTYPE declared) {
    if (declared & VT_BYREF)
        return L"a variable (the member answers into it)";
    if (declared & VT_ARRAY)
        return L"an array";
    switch (declared) {
    case VT_R4:
    case VT_R8:
    case VT_CY:
        return L"a number";
    case VT_BSTR:
        return L"a text";
    case VT_BOOL:
        return L"True or False";
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return L"an object";
    case VT_DATE:
        return L"a date";
    default:
        return L"a whole number";
    }
}

} // namespace

namespace kv::com {

std::vector<VARTYPE> ParamTypes(const char* description) {
    std::vector<VARTYPE> types;
    for (const char* p = description; p && *p; ++p) {
        auto code = static_cast<unsigned char>(*p);
        types.push_back((code & 0x40) ? VARTYPE(VT_BYREF | (code & ~0x40)) : VARTYPE(code));
    }
    return types;
}

DispatchTable::DispatchTable(const DispatchTable* base, std::initializer_list<DispatchEntry> entries)
    : DispatchTable(base, std::vector<DispatchEntry>(entries)) {}

DispatchTable::DispatchTable(const DispatchTable* base, std::vector<DispatchEntry> entries)
    : base_(base), entries_(std::move(entries)) {
    positional_ = base_ ? base_->positional_ : 0;
    for (DispatchEntry& entry : entries_)
        if (entry.id == DISPID_UNKNOWN)
            entry.id = ++positional_;
}

const DispatchEntry* DispatchTable::Find(DISPID id) const {
    for (const DispatchTable* table = this; table; table = table->base_)
        for (const DispatchEntry& entry : table->entries_)
            if (entry.id == id)
                return &entry;
    return nullptr;
}

const DispatchEntry* DispatchTable::Find(const wchar_t* name) const {
    if (!name)
        return nullptr;
    for (const DispatchTable* table = this; table; table = table->base_)
        for (const DispatchEntry& entry : table->entries_)
            if (SameNameNoCase(entry.name, name))
                return &entry;
    return nullptr;
}

HRESULT DispatchTable::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
    if (!names || !ids)
        return E_INVALIDARG;
    if (count == 0)
        return S_OK;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    const DispatchEntry* entry = Find(names[0]);
    if (!entry)
        return DISP_E_UNKNOWNNAME;
    ids[0] = entry->id;
    return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

HRESULT DispatchTable::Invoke(void* object, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                              UINT* argError, EXCEPINFO* exception) const {
    if (result)
        VariantInit(result);
    const DispatchEntry* entry = Find(id);
    if (!entry)
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    if (!params)
        params = &none;
    if ((params->cArgs > 0 && !params->rgvarg) || (params->cNamedArgs > 0 && !params->rgdispidNamedArgs) ||
        params->cNamedArgs > params->cArgs)
        return E_INVALIDARG;

    bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    DispatchThunk thunk = put ? entry->put : entry->get;
    if (put && entry->kind == MemberKind::Method)
        thunk = nullptr;
    if (!put && !(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)))
        thunk = nullptr;
    if (!thunk)
        return DISP_E_MEMBERNOTFOUND;

    // A put names its value DISPID_PROPERTYPUT; no other named arguments are understood.
    UINT named = params->cNamedArgs;
    if (put ? (named > 1 || (named == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) : named > 0)
        return put ? DISP_E_PARAMNOTFOUND : DISP_E_NONAMEDARGS;

    std::vector<VARTYPE> types = entry->params;
    if (put)
        types.push_back(entry->returnType);
    if (params->cArgs != types.size()) {
        const std::wstring takes =
            std::to_wstring(types.size()) + (types.size() == 1 ? L" argument" : L" arguments");
        FillException(
            exception, DISP_E_BADPARAMCOUNT, entry->name.c_str(),
            (entry->name + L" takes " + takes + L", " + std::to_wstring(params->cArgs) + L" given").c_str());
        return DISP_E_BADPARAMCOUNT;
    }

    // rgvarg holds the arguments last to first; a put's value is rgvarg[0] and comes last.
    ArgumentSlots slots(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        std::size_t source = types.size() - 1 - i;
        HRESULT hr = Coerce(params->rgvarg[source], types[i], slots[i]);
        if (FAILED(hr)) {
            if (argError)
                *argError = UINT(source);
            FillException(
                exception, hr, entry->name.c_str(),
                (L"argument " + std::to_wstring(i + 1) + L" of " + entry->name + L" takes " + Takes(types[i]))
                    .c_str());
            return hr;
        }
    }

    VARIANT value;
    VariantInit(&value);
    // Only what this member sets describes its failure, never what an earlier call left.
    SetErrorInfo(0, nullptr);
    HRESULT hr = thunk(object, slots.Data(), &value);
    if (result && SUCCEEDED(hr))
        *result = value;
    else
        VariantClear(&value);
    if (FAILED(hr))
        DescribeFailure(exception, hr);
    return hr;
}

namespace {

/// The names of a table's members for one object, which it keeps alive.
class MemberNames final : public IMemberNames {
public:
    MemberNames(const DispatchTable& table, IUnknown* owner) : owner_(owner) {
        owner_->AddRef();
        for (const DispatchTable* level = &table; level; level = level->Base())
            for (const DispatchEntry& entry : level->Entries())
                names_.push_back(entry.name);
    }
    MemberNames(const MemberNames&) = delete;
    MemberNames& operator=(const MemberNames&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override {
        if (!out)
            return E_POINTER;
        if (iid == IID_IMemberNames) {
            *out = static_cast<IMemberNames*>(this);
            AddRef();
            return S_OK;
        }
        return owner_->QueryInterface(iid, out);
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetMemberName(UINT index, BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = index < names_.size() ? SysAllocString(names_[index].c_str()) : nullptr;
        return index < names_.size() ? S_OK : S_FALSE;
    }

private:
    ~MemberNames() { owner_->Release(); }
    IUnknown* owner_; ///< counted
    std::vector<std::wstring> names_;
    ULONG references_ = 1;
};

} // namespace

HRESULT QueryMemberNames(const DispatchTable& table, IUnknown* owner, void** out) {
    if (!out)
        return E_POINTER;
    *out = owner ? static_cast<IMemberNames*>(new MemberNames(table, owner)) : nullptr;
    return owner ? S_OK : E_INVALIDARG;
}

void FillException(EXCEPINFO* exception, SCODE code, const wchar_t* source, const wchar_t* description) {
    if (!exception)
        return;
    *exception = EXCEPINFO{};
    exception->scode = code;
    exception->bstrSource = source ? SysAllocString(source) : nullptr;
    exception->bstrDescription = description ? SysAllocString(description) : nullptr;
}

HRESULT ExceptionToDispatchError(EXCEPINFO* exception) {
    try {
        throw;
    } catch (const std::exception& error) {
        FillException(exception, E_FAIL, nullptr, kv::FromUtf8(error.what()).c_str());
    } catch (...) {
        FillException(exception, E_FAIL, nullptr, L"Unknown exception.");
    }
    return DISP_E_EXCEPTION;
}

} // namespace kv::com
