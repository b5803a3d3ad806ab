/*
 * Answers mass-property and parallelism questions about objects that callers pass in VARIANT
 * arrays, which ObjectsOf unpacks into counted references. MassProperty::SetBodies does the
 * computing and stores centre and axes, and the two getters read them back, so they fail until one
 * SetBodies call has succeeded. Measure::Calculate takes two entities from the argument or from
 * the document's selection, reduces each to a unit normal with PlaneNormal, and keeps the verdict
 * for get_IsParallel.
 */
#include "host/model/Measures.h"

#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISurface.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/VariantArrays.h"
#include "platform/com/SafeArray.h"

#include <cmath>
#include <vector>

namespace kv::host {

template <> const kv::com::DispatchTable& MethodTable<IMassProperty>() {
    using M = IMassProperty;
    static const kv::com::DispatchTable table(BaseMethodTable<M>(),
                                              {KV_METHOD(M, SetBodies, VT_BOOL, VTS_VARIANT),
                                               KV_METHOD(M, GetPrincipalAxes, VT_VARIANT, VTS_I4),
                                               KV_METHOD(M, GetCenterOfMass, VT_VARIANT, VTS_NONE)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IMeasure>() {
    using M = IMeasure;
    static const kv::com::DispatchTable table(
        BaseMethodTable<M>(),
        {KV_METHOD(M, Calculate, VT_BOOL, VTS_VARIANT), KV_READONLY(M, IsParallel, VT_BOOL)});
    return table;
}

namespace {

/// Unit normals closer than this (cross product length) count as parallel.
constexpr double kParallelTolerance = 1e-9;

/// The objects of a SAFEARRAY of VT_DISPATCH, VT_UNKNOWN or VT_VARIANT holding either, each
/// with a reference; false for anything else.
bool ObjectsOf(const VARIANT& value, std::vector<kv::ComPtr<IUnknown>>* objects) {
    if (!(V_VT(&value) & VT_ARRAY) || !V_ARRAY(&value))
        return false;
    SAFEARRAY* array = V_ARRAY(&value);
    // Both bounds are inclusive, and the starting values describe an empty range. An empty array
    // runs no iteration and yields true with no objects, so callers must check the count
    // themselves.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    for (LONG i = low; i <= high; ++i) {
        VARIANT element;
        VariantInit(&element);
        kv::ComPtr<IUnknown> object;
        // The pointer goes into the ComPtr before VariantClear below drops the element's own
        // reference. An element that fits neither type ends the call, with the earlier ones left
        // in the vector, so callers must not use the list after false.
        if (SUCCEEDED(kv::com::SafeArrayGetAs(array, i, VT_DISPATCH, &element)))
            object = V_DISPATCH(&element);
        else if (SUCCEEDED(kv::com::SafeArrayGetAs(array, i, VT_UNKNOWN, &element)))
            object = V_UNKNOWN(&element);
        else
            return false;
        VariantClear(&element);
        objects->push_back(object);
    }
    return true;
}

/// The unit normal of a planar face, a reference plane or a feature behind one.
bool PlaneNormal(IUnknown* object, double normal[3]) {
    if (!object)
        return false;
    kv::ComPtr<IFace2> face;
    if (object->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf())) == S_OK) {
        kv::ComPtr<ISurface> surface;
        VARIANT_BOOL plane = 0;
        double params[6];
        // A face that is not planar is refused here and is not retried as a reference plane. Truth
        // is compared with 1, the value this host's own methods write, not with VARIANT_TRUE (-1).
        if (FAILED(face->IGetSurface(surface.GetAddressOf())) || !surface ||
            FAILED(surface->IsPlane(&plane)) || plane != 1 || FAILED(surface->get_IPlaneParams(params)))
            return false;
        std::copy(params, params + 3, normal);
    } else {
        kv::ComPtr<IRefPlane> refPlane;
        kv::ComPtr<IFeature> feature;
        // A feature is asked for the object behind it, and that object must be the reference
        // plane. Anything else is queried directly; refPlane stays null if the query fails, which
        // the check below catches.
        if (object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf())) == S_OK) {
            kv::ComPtr<IDispatch> specific;
            if (SUCCEEDED(feature->GetSpecificFeature(specific.GetAddressOf())) && specific)
                specific->QueryInterface(IID_IRefPlane, reinterpret_cast<void**>(refPlane.GetAddressOf()));
        } else {
            object->QueryInterface(IID_IRefPlane, reinterpret_cast<void**>(refPlane.GetAddressOf()));
        }
        double record[9];
        if (!refPlane || FAILED(refPlane->GetRecord(record)))
            return false;
        std::copy(record + 3, record + 6, normal);
    }
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // Written as a negation so that a NaN length is refused along with zero, before the division.
    if (!(length > 0))
        return false;
    for (int i = 0; i < 3; ++i)
        normal[i] /= length;
    return true;
}

} // namespace

HRESULT MassProperty::SetBodies(VARIANT bodies, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    return Log("SetBodies", Guarded([&]() -> HRESULT {
                   *done = 0;
                   std::vector<kv::ComPtr<IUnknown>> objects;
                   // Unusable input is reported through done = 0 with S_OK, not through a failure
                   // code. The results of an earlier successful call then stay readable.
                   if (!ObjectsOf(bodies, &objects))
                       return S_OK;
                   // The solver takes raw pointers, so this vector keeps the queried IBody2
                   // references alive until it returns.
                   std::vector<kv::ComPtr<IBody2>> held;
                   std::vector<IBody2*> solids;
                   for (const kv::ComPtr<IUnknown>& object : objects) {
                       kv::ComPtr<IBody2> body;
                       LONG type = -1;
                       // One null, non-body or non-solid element refuses the whole list; no
                       // partial result is computed.
                       if (!object ||
                           object->QueryInterface(IID_IBody2,
                                                  reinterpret_cast<void**>(body.GetAddressOf())) != S_OK ||
                           FAILED(body->GetType(&type)) || type != kBodySolid)
                           return S_OK;
                       solids.push_back(body.Get());
                       held.push_back(body);
                   }
                   double centre[3], axes[9];
                   if (!PrincipalAxesOfBodies(solids, centre, axes))
                       return S_OK;
                   // Members are written after the computation has succeeded, so centre and axes
                   // belong to the same set of bodies.
                   std::copy(centre, centre + 3, centre_);
                   std::copy(axes, axes + 9, axes_);
                   measured_ = true;
                   *done = 1;
                   return S_OK;
               }));
}

HRESULT MassProperty::GetPrincipalAxes(LONG index, VARIANT* axis) {
    if (!axis)
        return E_POINTER;
    // The index is checked before the state, so a bad index gives E_INVALIDARG even when nothing
    // has been measured.
    if (index < 0 || index > 2)
        return Log("GetPrincipalAxes", E_INVALIDARG, index);
    if (!measured_)
        return Log("GetPrincipalAxes", E_FAIL, index);
    // Clearing reads the VARIANT's type, so the caller must pass an initialised one.
    VariantClear(axis);
    // Axes lie one after another, three components each: index 1 reads axes_[3] to axes_[5].
    DoublesToVariant({axes_[3 * index], axes_[3 * index + 1], axes_[3 * index + 2]}, axis);
    return Log("GetPrincipalAxes", S_OK, index);
}

HRESULT MassProperty::GetCenterOfMass(VARIANT* centre) {
    if (!centre)
        return E_POINTER;
    if (!measured_)
        return Log("GetCenterOfMass", E_FAIL);
    VariantClear(centre);
    DoublesToVariant({centre_[0], centre_[1], centre_[2]}, centre);
    return Log("GetCenterOfMass", S_OK);
}

HRESULT Measure::Calculate(VARIANT entities, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    return Log("Calculate", Guarded([&]() -> HRESULT {
                   *done = 0;
                   // Reset first, so a calculation that fails later leaves "not parallel" and not
                   // the previous answer.
                   parallel_ = false;
                   std::vector<kv::ComPtr<IUnknown>> objects;
                   if (V_VT(&entities) == VT_EMPTY) {
                       kv::ComPtr<ISelectionManager> selection;
                       LONG count = 0;
                       if (!document_ || FAILED(document_->GetSelectionManager(selection.GetAddressOf())) ||
                           !selection || FAILED(selection->GetSelectedObjectCount(-1, &count)))
                           return E_FAIL;
                       // Selection indices start at 1, and two entities are enough. A failed
                       // lookup pushes a null, which PlaneNormal refuses.
                       for (LONG i = 1; i <= count && i <= 2; ++i) {
                           kv::ComPtr<IDispatch> object;
                           selection->GetSelectedObject(i, -1, object.GetAddressOf());
                           objects.push_back(kv::ComPtr<IUnknown>(object.Get()));
                       }
                   } else if (!ObjectsOf(entities, &objects)) {
                       return E_INVALIDARG;
                   }
                   double first[3], second[3];
                   // Fewer than two entities, or one without a plane, gives S_OK with done = 0.
                   // Entries after the second are ignored.
                   if (objects.size() < 2 || !PlaneNormal(objects[0].Get(), first) ||
                       !PlaneNormal(objects[1].Get(), second))
                       return S_OK;
                   // For unit vectors the cross product's length is the sine of the angle between
                   // them. Normals (0,0,1) and (0,0,-1) give 0, so opposite directions count as
                   // parallel; (0,0,1) and (1,0,0) give (0,1,0), length 1, so they do not.
                   const double cross[3] = {first[1] * second[2] - first[2] * second[1],
                                            first[2] * second[0] - first[0] * second[2],
                                            first[0] * second[1] - first[1] * second[0]};
                   parallel_ = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) <
                               kParallelTolerance;
                   *done = 1;
                   return S_OK;
               }));
}

HRESULT Measure::get_IsParallel(VARIANT_BOOL* parallel) {
    if (!parallel)
        return E_POINTER;
    *parallel = parallel_ ? 1 : 0;
    return S_OK;
}

} // namespace kv::host
