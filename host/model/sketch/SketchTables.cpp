// The late-bound member tables of the sketch and reference-geometry interfaces.
#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IMathUtility.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchManager.h"
#include "host/api/ISketchSegment.h"
#include "host/model/HostObject.h"

namespace kv::host {

namespace {
using kv::com::DispatchTable;

template <class E> const DispatchTable& EnumTable() {
    static const DispatchTable table(
        BaseMethodTable<E>(), {ComMethod<E, &E::Reset>(L"Reset"), ComMethod<E, &E::Skip>(L"Skip", VTS_I4)});
    return table;
}
} // namespace

template <> const DispatchTable& MethodTable<IEnumSketchSegments>() {
    return EnumTable<IEnumSketchSegments>();
}

template <> const DispatchTable& MethodTable<IEnumSketchPoints>() {
    return EnumTable<IEnumSketchPoints>();
}

template <> const DispatchTable& MethodTable<ISketch>() {
    using T = ISketch;
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {ComMethod<T, &T::GetKind, VT_I2>(L"GetKind"),
         ComMethod<T, &T::GetPointCount, VT_I4>(L"GetPointCount"),
         ComMethod<T, &T::GetPoints, VT_VARIANT>(L"GetPoints"),
         ComMethod<T, &T::GetLineCount, VT_I4>(L"GetLineCount"),
         ComMethod<T, &T::GetLines, VT_VARIANT>(L"GetLines"),
         ComMethod<T, &T::GetArcCount, VT_I4>(L"GetArcCount"),
         ComMethod<T, &T::GetArcs, VT_VARIANT>(L"GetArcs"),
         ComMethod<T, &T::GetEllipseCount, VT_I4>(L"GetEllipseCount"),
         ComMethod<T, &T::GetEllipses, VT_VARIANT>(L"GetEllipses"),
         ComMethod<T, &T::GetSplineCount, VT_I4>(L"GetSplineCount"),
         ComMethod<T, &T::GetSplines, VT_VARIANT>(L"GetSplines"),
         ComMethod<T, &T::EnumSegments, VT_DISPATCH>(L"EnumSegments"),
         ComMethod<T, &T::EnumPoints, VT_DISPATCH>(L"EnumPoints"),
         ComProperty<T, &T::get_ModelToSketchTransform, nullptr, VT_DISPATCH>(L"ModelToSketchTransform"),
         ComMethod<T, &T::CreateCornerRectangle, VT_BOOL>(
             L"CreateCornerRectangle", VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL)});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchPoint>() {
    using T = ISketchPoint;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComProperty<T, &T::get_X, nullptr, VT_R8>(L"X"),
                                      ComProperty<T, &T::get_Y, nullptr, VT_R8>(L"Y"),
                                      ComProperty<T, &T::get_Z, nullptr, VT_R8>(L"Z"),
                                      ComMethod<T, &T::GetSketch, VT_DISPATCH>(L"GetSketch"),
                                      ComMethod<T, &T::GetName, VT_BSTR>(L"GetName")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchSegment>() {
    using T = ISketchSegment;
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {ComMethod<T, &T::GetKind, VT_I4>(L"GetKind"), ComMethod<T, &T::GetSketch, VT_DISPATCH>(L"GetSketch"),
         ComMethod<T, &T::GetCurve, VT_DISPATCH>(L"GetCurve"), ComMethod<T, &T::GetName, VT_BSTR>(L"GetName"),
         ComProperty<T, &T::get_ConstructionGeometry, nullptr, VT_BOOL>(L"ConstructionGeometry")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchLine>() {
    using T = ISketchLine;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetStartPoint, VT_DISPATCH>(L"GetStartPoint"),
                                      ComMethod<T, &T::GetEndPoint, VT_DISPATCH>(L"GetEndPoint")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchArc>() {
    using T = ISketchArc;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetStartPoint, VT_DISPATCH>(L"GetStartPoint"),
                                      ComMethod<T, &T::GetEndPoint, VT_DISPATCH>(L"GetEndPoint"),
                                      ComMethod<T, &T::GetCenterPoint, VT_DISPATCH>(L"GetCenterPoint"),
                                      ComMethod<T, &T::GetRadius, VT_R8>(L"GetRadius"),
                                      ComMethod<T, &T::GetRotationDir, VT_I4>(L"GetRotationDir"),
                                      ComMethod<T, &T::GetConstructionFlag, VT_I4>(L"GetConstructionFlag")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchEllipse>() {
    using T = ISketchEllipse;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetStartPoint, VT_DISPATCH>(L"GetStartPoint"),
                                      ComMethod<T, &T::GetEndPoint, VT_DISPATCH>(L"GetEndPoint"),
                                      ComMethod<T, &T::GetCenterPoint, VT_DISPATCH>(L"GetCenterPoint"),
                                      ComMethod<T, &T::GetMajorPoint, VT_DISPATCH>(L"GetMajorPoint"),
                                      ComMethod<T, &T::GetMinorPoint, VT_DISPATCH>(L"GetMinorPoint")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchSpline>() {
    using T = ISketchSpline;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::EnumPoints, VT_DISPATCH>(L"EnumPoints"),
                                      ComMethod<T, &T::GetPointCount, VT_I4>(L"GetPointCount")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchText>() {
    using T = ISketchText;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetText, VT_BSTR>(L"GetText"),
                                      ComMethod<T, &T::EnumSubEntities, VT_DISPATCH>(L"EnumSubEntities")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchParabola>() {
    using T = ISketchParabola;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetStartPoint, VT_DISPATCH>(L"GetStartPoint"),
                                      ComMethod<T, &T::GetEndPoint, VT_DISPATCH>(L"GetEndPoint"),
                                      ComMethod<T, &T::GetFocalPoint, VT_DISPATCH>(L"GetFocalPoint"),
                                      ComMethod<T, &T::GetApexPoint, VT_DISPATCH>(L"GetApexPoint")});
    return table;
}

template <> const DispatchTable& MethodTable<IRefPlane>() {
    using T = IRefPlane;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetTransform, VT_DISPATCH>(L"GetTransform")});
    return table;
}

template <> const DispatchTable& MethodTable<IRefAxis>() {
    static const DispatchTable table(BaseMethodTable<IRefAxis>(), {});
    return table;
}

template <> const DispatchTable& MethodTable<ICoordinateSystem>() {
    static const DispatchTable table(BaseMethodTable<ICoordinateSystem>(), {});
    return table;
}

template <> const DispatchTable& MethodTable<IRefPoint>() {
    using T = IRefPoint;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetPoint, VT_DISPATCH>(L"GetPoint")});
    return table;
}

template <> const DispatchTable& MethodTable<IReferenceCurve>() {
    using T = IReferenceCurve;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetSegmentCount, VT_I4>(L"GetSegmentCount"),
                                      ComMethod<T, &T::GetFirstSegment, VT_DISPATCH>(L"GetFirstSegment"),
                                      ComMethod<T, &T::GetNextSegment, VT_DISPATCH>(L"GetNextSegment"),
                                      ComMethod<T, &T::IsClosed, VT_BOOL>(L"IsClosed")});
    return table;
}

template <> const DispatchTable& MethodTable<ISketchManager>() {
    using T = ISketchManager;
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {ComMethod<T, &T::InsertSketch>(L"InsertSketch", VTS_BOOL),
         ComMethod<T, &T::Insert3DSketch>(L"Insert3DSketch", VTS_BOOL),
         ComMethod<T, &T::CreatePoint, VT_DISPATCH>(L"CreatePoint", VTS_R8 VTS_R8 VTS_R8),
         ComMethod<T, &T::CreateLine, VT_DISPATCH>(L"CreateLine",
                                                   VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)});
    return table;
}

} // namespace kv::host
