// A test double for the host's modeler: every call goes to the real modeler and is counted by
// name; a test may replace the answer of the sewing calls and read the last combination kind.
#pragma once

#include "host/api/IModeler.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/RefCounted.h"

#include <functional>
#include <map>
#include <string>

namespace mil_test {

/// A counted object of interface I that answers I, IDispatch and IUnknown and no dispatch call.
template <class I> class DispatchStub : public kv::com::RefCounted<I> {
public:
    // A null object pointer fails the first test and goes on to RefCounted, as does an id that is
    // neither IDispatch nor I's own, so this override only adds two answers to the base's.
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object && (riid == IID_IDispatch || riid == kv::com::IidOf<I>())) {
            *object = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        return kv::com::RefCounted<I>::QueryInterface(riid, object);
    }
    // The four dispatch methods leave their outputs unwritten, so a caller has to look at
    // E_NOTIMPL before reading any of them.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
};

// Each override raises its counter first and only then lets a hook or the real modeler answer, so
// calls answered by a hook are counted too. A hook that is not set is an empty std::function and
// leaves the call to inner_.
class ForwardingModeler final : public DispatchStub<IModeler> {
public:
    // The pointer from CreateModeler is kept without a further AddRef. The destructor gives that
    // one reference back, so nothing else may release inner_.
    ForwardingModeler() : inner_(kv::host::CreateModeler()) {}
    ~ForwardingModeler() override { inner_->Release(); }

    /// How often the named call was made.
    int Calls(const std::string& name) const {
        // Looks up with find because operator[] would insert an entry and cannot be used in a
        // const method. A name that was never called, or is spelled differently from the method,
        // gives 0.
        auto it = calls_.find(name);
        return it == calls_.end() ? 0 : it->second;
    }
    // Adds up the counters of all names. Two CombineBodies calls and one GetOutline call give 3.
    int TotalCalls() const {
        int total = 0;
        for (const auto& [name, n] : calls_)
            total += n;
        return total;
    }
    // Stays -1 until the first CombineBodies call, which lets a test tell "not called" from a kind
    // of 0.
    LONG last_kind = -1;
    // Both sheet values are written by ICreateBodiesFromSheets alone. ICreateBodiesFromSheets2 is
    // counted under its own name and leaves them as they were.
    LONG last_sheet_count = -1;
    LONG last_sheet_option = -1;
    /// When set, answers CreateBodyFromTopology in place of the modeler.
    std::function<HRESULT(IBody2** body)> topology_answer;
    /// When set, answers GetOutline (the curves and their count) in place of the modeler unless it
    /// returns S_FALSE; call counts from 1.
    std::function<HRESULT(int call, VARIANT* curves, LONG* count)> outline_answer;
    /// When set, answers ICreateBodiesFromSheets in place of the modeler.
    std::function<HRESULT(LONG count, IUnknown** sheets, LONG capacity, LONG* made, IBody2** results,
                          LONG* error)>
        sheets_answer;

// Defines one counted override. params and args come with their own parentheses, so their commas
// do not split the macro's arguments: LimitOperations with (s, b) becomes
// inner_->LimitOperations(s, b), and #name turns the method name into the key "LimitOperations"
// that Calls looks for.
#define KV_FORWARD(name, params, args)                                                                       \
    HRESULT name params override {                                                                           \
        ++calls_[#name];                                                                                     \
        return inner_->name args;                                                                            \
    }
    // The short parameter names only tie the second list to the third. The types must match
    // IModeler exactly, since override makes any difference a compile error, and args must keep
    // the order of params.
    KV_FORWARD(CreateCylinderBody, (const double* d, IBody2** b), (d, b))
    KV_FORWARD(CreateBlockBody, (const double* d, IBody2** b), (d, b))
    KV_FORWARD(CreatePlaneSurface, (const double* p, const double* n, ISurface** s), (p, n, s))
    KV_FORWARD(CreatePlanarSheet, (const double* c, const double* n, double w, double h, LONG o, IBody2** s),
               (c, n, w, h, o, s))
    KV_FORWARD(CreateSheetFromSurface, (ISurface * s, double a, double b, double c, double d, IBody2** o),
               (s, a, b, c, d, o))
    KV_FORWARD(CreateBsplineCurve, (const double* h, const double* k, const double* c, ICurve** o),
               (h, k, c, o))
    KV_FORWARD(ProjectCurveOntoSurface, (ICurve * c, ISurface* s, IDispatch* d, ICurve** o), (c, s, d, o))
    KV_FORWARD(CreateSurfaceFromObject, (IDispatch * c, const double* v, ISurface** s), (c, v, s))
    KV_FORWARD(CreateBodyFromCurves, (LONG n, IDispatch** c, LONG o, IBody2** b), (n, c, o, b))
    KV_FORWARD(ICreateBodiesFromSheets2,
               (LONG n, IBody2** s, LONG o, double t, LONG cap, LONG* m, IBody2** r, LONG* e),
               (n, s, o, t, cap, m, r, e))
    KV_FORWARD(FireRays,
               (LONG n, const double* o, const double* d, IBody2* b, double r, LONG* h, VARIANT* x,
                VARIANT* y),
               (n, o, d, b, r, h, x, y))
    KV_FORWARD(CreateSecondSolid, (const double* d, IBody2** b), (d, b))
    KV_FORWARD(CreateBodyFromValue, (LONG_PTR v, IBody2** b), (v, b))
    KV_FORWARD(CheckFaceSurfacePairs, (LONG n, IFace2** f, ISurface** s, const LONG* g, double t, LONG* a),
               (n, f, s, g, t, a))
    KV_FORWARD(ClassifyFaceSets, (LONG a, IFace2** b, LONG c, IFace2** d, LONG o, LONG* n, VARIANT_BOOL* e),
               (a, b, c, d, o, n, e))
    KV_FORWARD(ClassifyFaceSetsFill,
               (LONG a, IFace2** b, LONG c, IFace2** d, LONG o, IFace2** w, IFace2** x, IFace2** y,
                IFace2** z),
               (a, b, c, d, o, w, x, y, z))
    KV_FORWARD(SetModelerValue, (LONG n, const LONG* i, const double* v, BYTE* a), (n, i, v, a))
    KV_FORWARD(ResetModelerValue, (LONG n, const LONG* i, BYTE* a), (n, i, a))
    HRESULT GetOutline(VARIANT b, IDispatch* d, double t, LONG o, VARIANT* c, VARIANT* e, VARIANT* k,
                       LONG* n) override {
        // The raised counter doubles as the call number for the hook, so the first GetOutline
        // passes 1 and the second 2. It is written out by hand because the macro has no place for
        // a hook.
        const int call = ++calls_["GetOutline"];
        if (outline_answer) {
            const HRESULT hr = outline_answer(call, c, n);
            // Only S_FALSE passes the call on; a failure code from the hook goes back to the
            // caller. A hook returning S_FALSE for call 1 and E_FAIL for call 2 lets the first
            // outline through and fails the second. The hook sees just c and n, so e and k stay
            // unwritten when it answers.
            if (hr != S_FALSE)
                return hr;
        }
        return inner_->GetOutline(b, d, t, o, c, e, k, n);
    }
    KV_FORWARD(CreateBodyFromSheetFaces, (LONG n, IFace2** f, IDispatch** b), (n, f, b))
    KV_FORWARD(ApplyBodyOperation, (IBody2 * b, double v, LONG o, IDispatch** r), (b, v, o, r))
    KV_FORWARD(ApplyFaceOperation, (IFace2 * f, LONG k, double v, LONG* a), (f, k, v, a))
    KV_FORWARD(IVolumeOperations,
               (LONG m, IBody2** a, LONG n, IBody2** b, double t, LONG* e, IEnumBodies** x, IEnumBodies** y,
                IEnumBodies** z),
               (m, a, n, b, t, e, x, y, z))
    KV_FORWARD(LimitOperations, (double s, VARIANT_BOOL b), (s, b))
    KV_FORWARD(ReportOperations, (IOperationProgress * p), (p))
    KV_FORWARD(CreateBodyFromSelection,
               (IModelDoc2 * d, LONG a, LONG b, LONG c, LONG e, double v, LONG f, LONG g, IBody2** o),
               (d, a, b, c, e, v, f, g, o))
#undef KV_FORWARD

    HRESULT CreateBodyFromTopology(LONG t, LONG n, const LONG* ty, const double* a, const double* b,
                                   const double* p, ICurve** c, ISurface** s, LONG m, const LONG* pa,
                                   const LONG* ch, const LONG* se, IBody2** o) override {
        ++calls_["CreateBodyFromTopology"];
        // The hook gets the output pointer and none of the topology arrays. Unlike with GetOutline
        // its result is final, S_FALSE included.
        if (topology_answer)
            return topology_answer(o);
        return inner_->CreateBodyFromTopology(t, n, ty, a, b, p, c, s, m, pa, ch, se, o);
    }
    HRESULT CombineBodies(LONG count, IBody2** bodies, LONG kind, VARIANT_BOOL flag, VARIANT_BOOL* done,
                          IBody2** result) override {
        ++calls_["CombineBodies"];
        // Stored before forwarding, so the kind can be read even when the modeler fails the call.
        last_kind = kind;
        return inner_->CombineBodies(count, bodies, kind, flag, done, result);
    }
    HRESULT ICreateBodiesFromSheets(LONG count, IUnknown** sheets, LONG option, LONG capacity, LONG* made,
                                    IBody2** results, LONG* error) override {
        ++calls_["ICreateBodiesFromSheets"];
        // Stored before the hook is asked, so a test that replaces the answer can still check what
        // was passed. The option is not among the hook's arguments and can be read only from
        // last_sheet_option.
        last_sheet_count = count;
        last_sheet_option = option;
        if (sheets_answer)
            return sheets_answer(count, sheets, capacity, made, results, error);
        return inner_->ICreateBodiesFromSheets(count, sheets, option, capacity, made, results, error);
    }

private:
    IModeler* inner_;
    // Keyed by method name. An entry appears with the first call, where operator[] starts it at 0
    // before the increment.
    std::map<std::string, int> calls_;
};

} // namespace mil_test
