// MIL_MODELER's outline of a body seen along a direction.
#include "MIL/KV/modeler.h"

#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilComList.h"
#include "host/api/ICurve.h"
#include "host/api/IMathUtility.h"
#include "platform/com/SafeArray.h"

namespace {

// The tolerance and option the outline query is asked with.
constexpr double kOutlineTolerance = 1e-5;
constexpr LONG kOutlineOption = 1;

} // namespace

bool MIL_MODELER::GetOutlineCurves(const MDLBody& body, const mil_vector& direction,
                                   mil_com_list* curves) const {
    if (IsNullModeler() || body == nullptr || !curves)
        return false;
    IMathPoint* point = nullptr;
    if (!mil_host_point(direction, &point))
        return false;
    MilComPtr<IMathPoint> along(point);
    point->Release();

    IDispatch* one[1] = {body.Get()};
    VARIANT bodies = mil_pack_dispatch_array(one, 1);
    VARIANT found, edges, kinds;
    VariantInit(&found);
    VariantInit(&edges);
    VariantInit(&kinds);
    LONG count = 0;
    const HRESULT hr = m_modeler->GetOutline(bodies, along.Get(), kOutlineTolerance, kOutlineOption, &found,
                                             &edges, &kinds, &count);
    bool added = false;
    if (hr == S_OK && count != 0 && V_VT(&found) == (VT_ARRAY | VT_DISPATCH)) {
        SAFEARRAY* array = V_ARRAY(&found);
        LONG low = 0, high = -1;
        SafeArrayGetLBound(array, 1, &low);
        SafeArrayGetUBound(array, 1, &high);
        for (LONG i = low; i <= high; ++i) {
            IDispatch* element = nullptr;
            SafeArrayGetElement(array, &i, &element);
            if (!element)
                continue;
            ICurve* curve = nullptr;
            if (element->QueryInterface(IID_ICurve, reinterpret_cast<void**>(&curve)) == S_OK && curve) {
                curves->Add(curve);
                curve->Release();
                added = true;
            }
            element->Release();
        }
    }
    VariantClear(&bodies);
    VariantClear(&found);
    VariantClear(&edges);
    VariantClear(&kinds);
    return added;
}
