// MIL_MODELER's outline of a body seen along a direction.
#include "MIL/KV/modeler.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/MilComList.h"
#include "MIL/SrNumerics.h"
#include "host/api/ICurve.h"
#include "host/api/IMathUtility.h"
#include "platform/com/SafeArray.h"

namespace {

// The tolerance and option the outline query is asked with.
constexpr double kOutlineTolerance = 1e-5;
constexpr LONG kOutlineOption = 1;

struct OutlineEnds {
    mil_vector start{};
    mil_vector end{};
};

OutlineEnds OutlineEndsOf(const MDLCurve& curve) {
    OutlineEnds ends;
    double t0 = 0.0, t1 = 0.0;
    curve.GetEndParams(&t0, &t1, nullptr, nullptr);
    curve.Evaluate(t0, &ends.start, nullptr);
    curve.Evaluate(t1, &ends.end, nullptr);
    return ends;
}

bool Meet(const mil_vector& a, const mil_vector& b) {
    return mil_vector_equal_tol(&a, &b, sr_zero_tol);
}

// Takes the next closed loop off working into loop, chaining forward only (a curve's start on the
// loop's current end); false when the loop taken off does not close.
bool TakeLoop(mil_com_list* working, mil_com_list* loop) {
    // The first curve leaves working whatever the outcome, so each call shortens the list and the
    // caller's loop over it ends.
    const MDLCurve first(static_cast<ICurve*>(working->GetAt(0)));
    loop->Add(first.Get());
    working->RemoveAt(0);
    const OutlineEnds ends = OutlineEndsOf(first);
    mil_vector end = ends.end;
    // A curve closing on itself is a loop; one left over that does not close is none.
    if (Meet(ends.start, ends.end))
        return true;
    // The cap is fixed before any further removal: with 3 curves left, at most 6 candidates are
    // examined, hits and misses alike. More than one pass may be needed because a curve passed
    // over earlier can fit the chain's new end.
    const int tries = 2 * working->GetCount();
    for (int tried = 0; tried < tries && working->GetCount() > 0;) {
        for (int i = 0; i < working->GetCount() && tried < tries; ++i, ++tried) {
            const MDLCurve next(static_cast<ICurve*>(working->GetAt(i)));
            const OutlineEnds e = OutlineEndsOf(next);
            if (!Meet(e.start, end))
                continue;
            loop->Add(next.Get());
            working->RemoveAt(i);
            end = e.end;
            if (Meet(end, ends.start))
                return true;
            // Removal moved the next curve down to index i; stepping back lets the increment land
            // on it instead of skipping it.
            --i;
        }
    }
    return false;
}

// Sheet chosen to first, every other sheet to rest (either list may be null).
void Distribute(mil_com_list& sheets, int chosen, mil_com_list* first, mil_com_list* rest) {
    for (int i = 0; i < sheets.GetCount(); ++i) {
        mil_com_list* to = i == chosen ? first : rest;
        if (to)
            to->Add(sheets.GetAt(i));
    }
}

} // namespace

// Appends to curves without clearing it, and true means at least one curve was added. Callers rely
// on this to try the reversed direction after a false.
bool MIL_MODELER::GetOutlineCurves(const MDLBody& body, const mil_vector& direction,
                                   mil_com_list* curves) const {
    if (IsNullModeler() || body == nullptr || !curves)
        return false;
    kv::ComPtr<IMathPoint> along;
    if (!mil_host_point(direction, &along))
        return false;

    IDispatch* one[1] = {body.Get()};
    VARIANT bodies = mil_pack_dispatch_array(one, 1);
    VARIANT found, edges, kinds;
    // Initialised up front so that the VariantClear calls below have valid variants even when
    // GetOutline fails before filling them.
    VariantInit(&found);
    VariantInit(&edges);
    VariantInit(&kinds);
    LONG count = 0;
    const HRESULT hr = m_modeler->GetOutline(bodies, along.Get(), kOutlineTolerance, kOutlineOption, &found,
                                             &edges, &kinds, &count);
    bool added = false;
    if (hr == S_OK && count != 0 && V_VT(&found) == (VT_ARRAY | VT_DISPATCH)) {
        SAFEARRAY* array = V_ARRAY(&found);
        // These starting bounds describe an empty range, so the loop does not run if the bound
        // calls fail. The upper bound is inclusive: 0 and 3 mean four elements.
        LONG low = 0, high = -1;
        SafeArrayGetLBound(array, 1, &low);
        SafeArrayGetUBound(array, 1, &high);
        for (LONG i = low; i <= high; ++i) {
            kv::ComPtr<IDispatch> element;
            SafeArrayGetElement(array, &i, &element);
            if (!element)
                continue;
            kv::ComPtr<ICurve> curve;
            if (element->QueryInterface(IID_ICurve, reinterpret_cast<void**>(&curve)) == S_OK && curve) {
                curves->Add(curve.Get());
                added = true;
            }
        }
    }
    VariantClear(&bodies);
    VariantClear(&found);
    VariantClear(&edges);
    VariantClear(&kinds);
    return added;
}

// Projects the outline onto the plane through point, chains the curves into closed loops and makes
// sheets from those loops. One sheet, picked by box containment, goes to outer and the rest go to
// inner.
bool MIL_MODELER::CreateOutlineRegions(const MDLBody& body, const mil_vector& point,
                                       const mil_vector& direction, mil_com_list* outer,
                                       mil_com_list* inner) const {
    mil_com_list curves;
    mil_vector reversed;
    mil_vector_negate(&reversed, &direction);
    // The second result needs no check: if both directions give nothing, curves stays empty, no
    // sheet is made and the count test below returns false.
    if (!GetOutlineCurves(body, direction, &curves))
        GetOutlineCurves(body, reversed, &curves);
    MDLSurface plane;
    if (kv::ComPtr<IMathPoint> along;
        !CreatePlaneSurface(point, direction, &plane) || !mil_host_point(direction, &along))
        return false;

    mil_com_list working;
    for (int i = 0; i < curves.GetCount(); ++i) {
        const MDLCurve curve(static_cast<ICurve*>(curves.GetAt(i)));
        MDLCurve projected;
        if (ProjectCurveAlongDirection(curve, plane, direction, &projected)) {
            working.Add(projected.Get());
            continue;
        }
        // Lines and circles always convert: one that does not fails the outline.
        int kind = MIL_CURVE_UNKNOWN;
        curve.GetType(&kind);
        // A curve of another kind that does not project is left out and the work goes on. If that
        // opens a gap, TakeLoop gives false for the chain and no sheet is made from it.
        if (kind == MIL_CURVE_LINE || kind == MIL_CURVE_CIRCLE)
            return false;
    }

    mil_vector normal;
    mil_vector_unit(&normal, &direction);
    mil_com_list sheets;
    int failures = 0;
    while (working.GetCount() > 0) {
        mil_com_list loop;
        if (TakeLoop(&working, &loop))
            CreateSheetsFromCurveList(&loop, normal, &sheets, &failures);
    }
    // All or nothing: one failure discards the sheets already made, so they are deleted here and
    // outer and inner stay untouched.
    if (failures > 0 || sheets.GetCount() == 0) {
        for (int i = 0; i < sheets.GetCount(); ++i)
            mil_delete_body(MDLBody(static_cast<IBody2*>(sheets.GetAt(i))));
        return false;
    }
    int candidate = 0;
    mil_box held = mil_body_box(MDLBody(static_cast<IBody2*>(sheets.GetAt(0)))).value;
    for (int i = 1; i < sheets.GetCount(); ++i) {
        const mil_box box = mil_body_box(MDLBody(static_cast<IBody2*>(sheets.GetAt(i)))).value;
        // A box takes over only by containing the held one. With cubes spanning 0 to 2, 0 to 10
        // and 20 to 25 on each axis, index 1 replaces index 0, and index 2, being disjoint,
        // changes nothing.
        if (mil_box_contains(&box, &held)) {
            candidate = i;
            held = box;
        }
    }
    Distribute(sheets, candidate, outer, inner);
    return true;
}

// Ranks the sheets by the area of their first face, where CreateOutlineRegions compares boxes.
bool MIL_MODELER::CreateOutlineRegionsByArea(const MDLBody& body, const mil_vector& point,
                                             const mil_vector& direction, mil_com_list* largest,
                                             mil_com_list* others) const {
    mil_com_list curves, sheets;
    if (!ProjectBodyOutlineOntoPlane(body, point, direction, &curves) ||
        !CreateSheetsFromCurves(curves, point, direction, &sheets) || sheets.GetCount() == 0)
        return false;
    int chosen = 0;
    double area = 0.0;
    for (int i = 0; i < sheets.GetCount(); ++i) {
        const MDLFace face = MDLBody(static_cast<IBody2*>(sheets.GetAt(i))).GetFirstFace().value;
        const double a = mil_face_area(face).value;
        // The first sheet is taken whatever its area, so the comparison starts from a real value.
        // Later ones must be larger by more than the tolerance: areas 4, 9 and 9 choose index 1, a
        // tie staying with the earlier sheet.
        if (i == 0 || a > area + sr_zero_tol) {
            chosen = i;
            area = a;
        }
    }
    Distribute(sheets, chosen, largest, others);
    return true;
}
