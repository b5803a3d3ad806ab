// Stitching sheet bodies into one body and wire bodies from curves or edges.
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/modeler.h"
#include "MIL/MilComList.h"
#include "host/api/IModeler.h"

#include <vector>

namespace {

constexpr const char* kStitchingSource = "MIL/KV/MilStitching.cpp";
// The host is told this capacity and the result vector is sized from the same constant, so the two
// cannot drift apart. It bounds what the host may hand back, not what is accepted: the caller
// below takes exactly one piece.
constexpr LONG kSheetResults = 100;

/// The host body interface of a result (null when it is no body).
MDLBody AsBody(IUnknown* object) {
    MDLBody body;
    IBody2* asked = nullptr;
    // The reference QueryInterface adds is passed on to mdl_take, which is why no Release follows
    // here.
    if (object && object->QueryInterface(IID_IBody, reinterpret_cast<void**>(&asked)) == S_OK)
        mdl_take(body, asked);
    return body;
}

/// Reports the failure once through the layer's callback.
bool Fail(const mdl_failure& failure, int line) {
    mil_bool_result ignored{MIL_OK, false};
    mdl_fail(ignored, failure, kStitchingSource, line);
    return false;
}

} // namespace

// Hands the sheets themselves to the host and accepts only a single resulting body. An empty list
// or a missing modeler returns false without a report, while a refused host call goes through
// Fail. *out is written only on success.
bool MIL_MODELER::StitchBodies(const mil_com_list& sheets, MDLBody* out, bool flag) const {
    const int n = sheets.GetCount();
    if (n <= 0 || IsNullModeler())
        return false;
    // One slot per list entry: a null entry leaves its slot null, so later sheets keep their
    // positions.
    std::vector<IUnknown*> array(n, nullptr);
    for (int i = 0; i < n; ++i) {
        auto* element = static_cast<IUnknown*>(const_cast<mil_com_list&>(sheets).GetAt(i));
        if (element)
            element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&array[i]));
    }
    std::vector<IBody2*> results(kSheetResults, nullptr);
    LONG count = 0, error = -1;
    const HRESULT hr = m_modeler->ICreateBodiesFromSheets(n, array.data(), flag ? 0 : 1, kSheetResults,
                                                          &count, results.data(), &error);
    // The sheets' references asked for the call go at once; the pieces it handed back stay held
    // until this returns.
    mdl_adopt_all(array);
    const std::vector<kv::ComPtr<IBody2>> pieces = mdl_adopt_all(results);
    // S_OK alone is not enough. If three sheets come back as two bodies, count is 2 and the call
    // has failed; both bodies are then let go with pieces.
    if (hr != S_OK || count != 1 || error != kv::host::body_operation::kOk)
        return Fail(MDL_CALL("IBody::ICreateBodiesFromSheets"), __LINE__);
    // results[0] can still be read because pieces holds its reference; AsBody asks for another one
    // for *out.
    const MDLBody body = AsBody(results[0]);
    if (!body.Get())
        return false;
    *out = body;
    return true;
}

bool MIL_MODELER::StitchBodies(const mil_com_list& sheets, MDLBody* out) const {
    const int n = sheets.GetCount();
    if (n <= 0 || IsNullModeler())
        return false;
    // One face per sheet: the first face of a fresh copy of it.
    std::vector<MDLFace> faces(n);
    // faces owns the references and array only borrows the pointers, so faces has to outlive the
    // host call. A null sheet leaves both slots null.
    std::vector<IFace2*> array(n, nullptr);
    for (int i = 0; i < n; ++i) {
        const MDLBody sheet(static_cast<IBody2*>(const_cast<mil_com_list&>(sheets).GetAt(i)));
        if (!sheet.Get())
            continue;
        const MDLBody copy = sheet.Copy().value;
        faces[i] = copy.GetFirstFace().value;
        array[i] = faces[i].Get();
    }
    kv::ComPtr<IDispatch> made;
    const HRESULT hr = m_modeler->CreateBodyFromSheetFaces(n, array.data(), &made);
    // An object that came back is used even when hr is not S_OK. S_OK without an object passes
    // this test and ends below as an unreported false.
    if (hr != S_OK && !made)
        return Fail(MDL_CALL("IBody::ICreateBodiesFromSheets"), __LINE__);
    const MDLBody body = AsBody(made.Get());
    made = nullptr;
    if (!body.Get())
        return false;
    *out = body;
    return true;
}

bool MIL_MODELER::StitchBodies2(const mil_com_list& sheets, MDLBody* out, void*, double tolerance) const {
    const int n = sheets.GetCount();
    if (n <= 0 || IsNullModeler())
        return false;
    std::vector<IBody2*> array(n, nullptr);
    for (int i = 0; i < n; ++i) {
        auto* element = static_cast<IUnknown*>(const_cast<mil_com_list&>(sheets).GetAt(i));
        if (element)
            element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&array[i]));
    }
    std::vector<IBody2*> results(n, nullptr);
    LONG count = 0, error = -1;
    const HRESULT hr =
        m_modeler->ICreateBodiesFromSheets2(n, array.data(), 1, tolerance, n, &count, results.data(), &error);
    // The sheets' references asked for the call go at once; the pieces it handed back stay held
    // until this returns.
    mdl_adopt_all(array);
    const std::vector<kv::ComPtr<IBody2>> pieces = mdl_adopt_all(results);
    if (hr != S_OK || count != 1 || error != kv::host::body_operation::kOk)
        return Fail(MDL_CALL("IModeler::ICreateBodiesFromSheets2"), __LINE__);
    *out = nullptr;
    // *out is already cleared here, so a result without the body interface leaves it null, whereas
    // a refused host call leaves the caller's old body in place.
    const MDLBody body = AsBody(results[0]);
    if (!body.Get())
        return false;
    *out = body;
    return true;
}

namespace {

// The outcome shows only in *out: cleared first, then filled if the host makes a body. The
// pointers are borrowed from the list, which must keep its objects alive during the call.
MDLBody* WireBody(IModeler* modeler, MDLBody* out, const mil_com_list& list) {
    *out = nullptr;
    const int n = list.GetCount();
    if (n <= 0 || !modeler)
        return out;
    std::vector<IDispatch*> array(n, nullptr);
    for (int i = 0; i < n; ++i)
        array[i] = static_cast<IDispatch*>(const_cast<mil_com_list&>(list).GetAt(i));
    IBody2* made = nullptr;
    modeler->CreateBodyFromCurves(n, array.data(), 0, &made);
    mdl_take(*out, made);
    return out;
}

} // namespace

MDLBody* MIL_MODELER::CreateBodyFromEdges(MDLBody* out, const mil_com_list& edges) const {
    return WireBody(m_modeler.Get(), out, edges);
}

MDLBody* MIL_MODELER::CreateBodyFromCurves(MDLBody* out, const mil_com_list& curves) const {
    return WireBody(m_modeler.Get(), out, curves);
}

MDLBody* MIL_MODELER::CreateBodyFromCurves(MDLBody* out, const int* count, ICurve* const* curves) const {
    mil_com_list unique;
    // A null count or array gives an empty list and so a null body. Nulls and repeats are dropped:
    // {A, null, A, B} becomes {A, B}.
    for (int i = 0; count && curves && i < *count; ++i)
        if (curves[i])
            unique.AddUnique(curves[i]);
    CreateBodyFromCurves(out, unique);
    // Released only now, because WireBody works on the list's own pointers.
    unique.ReleaseAll();
    return out;
}
