// A stand-in for one of the suite's tool libraries or tool controls: compiled once and linked into
// one module per name, each module taking its name from its own file (ShapeAudit.so stands in for
// ShapeAudit). It answers every export the loader may look up and, for a control, serves a
// class under the control's ProgID that answers the loader's connect and start calls and fires
// the control's end event. Every call it receives is appended to the file named by KV_STUB_LOG
// as "<module> <call>", so that a test reads what happened even after the module unloaded.
#include "host/ui/tests/TestControlSite.h"
#include "platform/base/Export.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ConnectionPoint.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

/// The control classes: their module, ProgID, class id and end-event interface.
struct ControlRow {
    const wchar_t* module;
    const wchar_t* progId;
    CLSID clsid;
    IID events;
};

const ControlRow kControls[] = {
    {L"FeatureCompareCtl",
     L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34",
     {0x6B760901, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0x61D8E354, 0x8280, 0x43DF, {0x8C, 0x5C, 0x76, 0x3F, 0xAB, 0xCA, 0xB0, 0x0D}}},
    {L"ShapeDiffCtl",
     L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34",
     {0x6B760902, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0xDF4E2D30, 0xED43, 0x4978, {0xBF, 0x65, 0x3B, 0xF6, 0xC4, 0xA9, 0x26, 0x8E}}},
    {L"BomDiffCtl",
     L"BOMDIFFCTL.BomDiffCtlCtrl.34",
     {0x6B760903, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0x8E9AE578, 0xF403, 0x4B59, {0x80, 0x05, 0x1D, 0x81, 0xA0, 0xC6, 0x7C, 0x11}}},
    {L"DocsDiffCtl",
     L"DOCSDIFFCTL.DocsDiffCtlCtrl.34",
     {0x6B760904, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0x9C415967, 0xBB93, 0x4258, {0xAE, 0xE0, 0xE3, 0xB6, 0x1C, 0x3D, 0xCA, 0x13}}},
    {L"SimplifyCtl",
     L"SIMPLIFYCTL.SimplifyCtlCtrl.34",
     {0x6B760905, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0x5B67C354, 0xA573, 0x476B, {0xAC, 0xEA, 0xB1, 0xF7, 0xCD, 0x91, 0x3B, 0x2A}}},
    {L"FilterPickCtl",
     L"FILTERPICKCTL.FilterPickCtlCtrl.34",
     {0x6B760906, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0x556088C2, 0x045D, 0x4153, {0x93, 0x61, 0x06, 0xF4, 0xB7, 0x21, 0xED, 0xC3}}},
    {L"FeatureBrushCtl",
     L"FEATUREBRUSHCTL.FeatureBrushCtlCtrl.34",
     {0x6B760907, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}},
     {0xFDA7D1E4, 0x4BB7, 0x4464, {0xB5, 0x18, 0x60, 0xC6, 0x66, 0x44, 0xAF, 0xE4}}},
};

/// The name of the module this copy of the stub was linked into: its file's name without folder
/// and extension.
const std::wstring& StubName() {
    static const std::wstring name = [] {
        Dl_info info{};
        std::string file;
        if (dladdr(reinterpret_cast<void*>(&StubName), &info) && info.dli_fname)
            file = info.dli_fname;
        file = file.substr(file.find_last_of('/') + 1);
        file = file.substr(0, file.find('.'));
        return kv::FromUtf8(file);
    }();
    return name;
}

const ControlRow* OwnControl() {
    for (const ControlRow& row : kControls)
        if (row.module == StubName())
            return &row;
    return nullptr;
}

void Log(const std::string& call) {
    const char* path = std::getenv("KV_STUB_LOG");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %s\n", kv::ToUtf8(StubName()).c_str(), call.c_str());
        std::fclose(file);
    }
}

/// The answer of the enable exports and of HasAutomationObject, set by the test.
int g_answer = 0;
int g_automation = 0;
double g_positionTolerance = 1e-6;
double g_angularTolerance = 1e-7;

kv::com::ModuleFactories factories;

class StubControl;
StubControl* g_lastControl = nullptr;

constexpr unsigned kAlive = 0x5AFE;

/// A control: connect (1), start (2), StartTools (3), and its end event (1).
class StubControl final : public IDispatch, public TestControlSite {
public:
    explicit StubControl(kv::com::ModuleFactories& module)
        : module_(module),
          point_(static_cast<IDispatch*>(this), OwnControl() ? OwnControl()->events : IID_NULL),
          container_(static_cast<IDispatch*>(this)) {
        module_.Lock();
        container_.Add(point_);
        g_lastControl = this;
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
        } else if (iid == IID_IKvControlSite) {
            *object = static_cast<IKvControlSite*>(this);
        } else if (iid == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(&container_);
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
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT*) override {
        std::string call = id == 1 ? "connect" : id == 2 ? "start" : id == 3 ? "starttools" : "unknown";
        for (UINT i = params ? params->cArgs : 0; i-- > 0;) {
            const VARIANT& arg = params->rgvarg[i];
            call += " vt" + std::to_string(arg.vt);
            if (arg.vt == VT_I4)
                call += "=" + std::to_string(arg.lVal);
        }
        Log(call);
        if (result) {
            VariantInit(result);
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
        }
        return S_OK;
    }

    /// Fires the end event and says whether the control was still alive afterwards. The control
    /// holds itself while firing: the handler may release the last other reference.
    void FireEnd() {
        AddRef();
        Log("fire end");
        point_.Fire(1);
        Log(magic_ == kAlive ? "alive after firing" : "gone after firing");
        Release();
    }

private:
    ~StubControl() {
        magic_ = 0;
        if (g_lastControl == this)
            g_lastControl = nullptr;
        Log("destroyed");
        module_.Unlock();
    }

    kv::com::ModuleFactories& module_;
    kv::com::ConnectionPoint point_;
    kv::com::ConnectionPointContainer container_;
    std::atomic<ULONG> refs_{0};
    unsigned magic_ = kAlive;
};

kv::com::ClassFactory<StubControl> controlFactory(factories);

[[maybe_unused]] const bool registered = [] {
    if (const ControlRow* row = OwnControl()) {
        kv::com::ServerClass entry;
        entry.clsid = row->clsid;
        entry.progId = row->progId;
        entry.description = row->module;
        entry.control = true;
        factories.Add(&controlFactory, entry);
    }
    return true;
}();

/// Hands out a new object as a tool's automation object.
HRESULT ToolObject(const char* name, IDispatch* host, IDispatch** object) {
    Log(std::string(name) + (host ? " host" : " no-host"));
    if (!object)
        return E_POINTER;
    auto* created = new StubControl(factories);
    created->AddRef();
    *object = created;
    return S_OK;
}

} // namespace

KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    return factories.GetClassObject(clsid, iid, object);
}
KV_EXPORT HRESULT DllCanUnloadNow() {
    return factories.CanUnloadNow();
}
KV_EXPORT HRESULT DllRegisterServer() {
    Log("DllRegisterServer");
    return factories.RegisterServer();
}
KV_EXPORT HRESULT DllUnregisterServer() {
    return factories.UnregisterServer();
}

KV_EXPORT int InitUserDLL3(IDispatch* host) {
    Log(host ? "InitUserDLL3 host" : "InitUserDLL3 no-host");
    return 0;
}
KV_EXPORT int ExitUserDLL() {
    Log("ExitUserDLL");
    return 1;
}
KV_EXPORT void g_OnGeomCheck() {
    Log("g_OnGeomCheck");
}
KV_EXPORT void g_OnThickCheck() {
    Log("g_OnThickCheck");
}
KV_EXPORT void g_OnFRAnnot() {
    Log("g_OnFRAnnot");
}
KV_EXPORT void OnMirrorAudit() {
    Log("OnMirrorAudit");
}
KV_EXPORT void OnBendSequence() {
    Log("OnBendSequence");
}
KV_EXPORT int UpdateButtonState() {
    return g_answer;
}
KV_EXPORT int OnUpdateMirrorAudit() {
    return g_answer;
}
KV_EXPORT int OnUpdateBendSequence() {
    return g_answer;
}
KV_EXPORT int HasAutomationObject() {
    return g_automation;
}
KV_EXPORT HRESULT GetToolObject(IDispatch* host, IDispatch** object) {
    return ToolObject("GetToolObject", host, object);
}
KV_EXPORT HRESULT GetToolObject1(IDispatch* host, IDispatch** object) {
    return ToolObject("GetToolObject1", host, object);
}
KV_EXPORT HRESULT GetToolObject2(IDispatch* host, IDispatch** object) {
    return ToolObject("GetToolObject2", host, object);
}
KV_EXPORT HRESULT GetAutoPartSimplification(IDispatch* host, IDispatch** object) {
    return ToolObject("GetAutoPartSimplification", host, object);
}
KV_EXPORT double APIGetPositionTol() {
    return g_positionTolerance;
}
KV_EXPORT void APISetPositionTol(double value) {
    Log("APISetPositionTol " + std::to_string(value));
    g_positionTolerance = value;
}
KV_EXPORT double APIGetAngularTol() {
    return g_angularTolerance;
}
KV_EXPORT void APISetAngularTol(double value) {
    Log("APISetAngularTol " + std::to_string(value));
    g_angularTolerance = value;
}

// For the tests: the tolerances the getters answer (-1 as Compare Geometry before it started).
KV_EXPORT void KvStubSetTolerances(double position, double angular) {
    g_positionTolerance = position;
    g_angularTolerance = angular;
}

// For the tests: the enable and automation answers, and the end event of the last control made.
KV_EXPORT void KvStubSetAnswer(int answer) {
    g_answer = answer;
}
KV_EXPORT void KvStubSetAutomation(int live) {
    g_automation = live;
}
KV_EXPORT void KvStubFireEnd() {
    if (!g_lastControl)
        return;
    g_lastControl->FireEnd();
}
