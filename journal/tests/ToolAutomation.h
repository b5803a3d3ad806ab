// A stand-in for the suite's automation object as recorded journals reach it: "GeometryAnalysis"
// hands out a tool object whose calls are written, with their arguments, to a call list.
#pragma once

#include "platform/base/Format.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Unknown.h"

#include <atomic>
#include <string>
#include <vector>

namespace journal_test {

/// A counted IDispatch over the derived class's dispatch table.
template <class Derived> class Automation : public IDispatch {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Only the two interfaces this class implements are granted. The output is already null at
        // this point, so a refused request leaves no stale pointer behind.
        if (iid != IID_IUnknown && iid != IID_IDispatch)
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        // The caller receives its own reference and has to release it.
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // The new count is kept in a local because refs_ no longer exists after the delete.
        ULONG left = --refs_;
        if (left == 0)
            delete static_cast<Derived*>(this);
        return left;
    }
    // Reports no type information, so callers have to find members by name through GetIDsOfNames.
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return Derived::Table().GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT* argError) override {
        // The table belongs to the class, not to one object, so the object to act on is passed
        // with each call.
        return Derived::Table().Invoke(static_cast<Derived*>(this), id, flags, params, result, argError);
    }

protected:
    // Protected, so code outside cannot delete through an Automation pointer, and lifetime goes
    // through Release.
    virtual ~Automation() = default;

private:
    // Starts at one: whoever creates the object owns that first reference.
    std::atomic<ULONG> refs_{1};
};

/// The tool's automation interface: every call is listed as "Method(arguments)".
class ToolObject final : public Automation<ToolObject> {
public:
    explicit ToolObject(std::vector<std::wstring>* calls) : calls_(calls) {}

    LONG Init() { return Note(L"Init()"); }
    LONG SetShortEdgeValue(double value) {
        // %f gives six decimals, so 0.5 is listed as "SetShortEdgeValue(0.500000)".
        return Note(L"SetShortEdgeValue(" + kv::Format(L"%f", value) + L")");
    }
    LONG SaveReport(const wchar_t* name) { return Note(L"SaveReport(" + std::wstring(name) + L")"); }
    LONG Close() { return Note(L"Close()"); }

    static const kv::com::DispatchTable& Table() {
        using namespace kv::com;
        // Built once, on first use, and shared by all tool objects. A new method needs a row here
        // whose argument types match its C++ parameters, as VTS_R8 does for double.
        static const DispatchTable table(
            nullptr, {Method<ToolObject, &ToolObject::Init, VT_I4>(L"Init", VTS_NONE),
                      Method<ToolObject, &ToolObject::SetShortEdgeValue, VT_I4>(L"SetShortEdgeValue", VTS_R8),
                      Method<ToolObject, &ToolObject::SaveReport, VT_I4>(L"SaveReport", VTS_BSTR),
                      Method<ToolObject, &ToolObject::Close, VT_I4>(L"Close", VTS_NONE)});
        return table;
    }

private:
    // Appends the call and returns 0, which becomes the value of longstatus in the macro. The list
    // is borrowed and must outlive the object.
    LONG Note(std::wstring call) {
        calls_->push_back(std::move(call));
        return 0;
    }
    std::vector<std::wstring>* calls_;
};

/// The suite's object: one property per tool; only Geometry Analysis is served here.
class SuiteObject final : public Automation<SuiteObject> {
public:
    explicit SuiteObject(std::vector<std::wstring>* calls) : calls_(calls) {}

    // Each read creates a new tool whose first reference passes to the caller. All of them write
    // to the same list, so the order of calls is kept across tools.
    IDispatch* GetGeometryAnalysis() { return new ToolObject(calls_); }

    static const kv::com::DispatchTable& Table() {
        using namespace kv::com;
        // The name must equal the one dnMacrokvCmdGetToolInterface writes for index 3, since
        // playback looks the property up by it.
        static const DispatchTable table(
            nullptr, {Method<SuiteObject, &SuiteObject::GetGeometryAnalysis, VT_DISPATCH>(L"GeometryAnalysis",
                                                                                          VTS_NONE)});
        return table;
    }

private:
    std::vector<std::wstring>* calls_;
};

} // namespace journal_test
