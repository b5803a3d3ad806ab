// Late-bound member tables of the geometry interfaces: the calls whose arguments and result fit a
// script (raw-array forms stay early-bound only).
#include "host/api/IBody.h"
#include "host/api/ICoEdge.h"
#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEntityCollection.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IEnumCoEdges.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IEnumFaces.h"
#include "host/api/IEnumLoops.h"
#include "host/api/IFace.h"
#include "host/api/ILoop.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/ISurface.h"
#include "host/api/ITessellation.h"
#include "host/api/IVertex.h"
#include "host/model/HostObject.h"

namespace kv::host {

using kv::com::DispatchTable;

// Builds the name tables through which late-bound callers reach the geometry interfaces: each
// MethodTable specialisation joins the table from BaseMethodTable with a list of its own entries
// and returns one shared, constant table. An entry ties a member pointer to the name a script
// uses, the VARIANT type of the result and the types of the arguments. The tables are
// function-local statics, so each is built on the first request for it and later requests get the
// same object. The enumerator interfaces share one template for their list; the others spell
// theirs out.
template <> const DispatchTable& MethodTable<IBody>() {
    // Initialisation of a local static is thread-safe, so two first callers cannot build it twice,
    // and a throwing constructor leaves it to be tried again on the next call.
    // BaseMethodTable<IBody>() runs inside that initialisation: it must not lead back to
    // MethodTable<IBody>(), as re-entering a static's own initialisation is undefined behaviour.
    static const DispatchTable table(BaseMethodTable<IBody>(),
                                     {ComMethod<IBody, &IBody::GetFaceCount, VT_I4>(L"GetFaceCount"),
                                      ComMethod<IBody, &IBody::IGetFirstFace, VT_DISPATCH>(L"IGetFirstFace"),
                                      ComMethod<IBody, &IBody::GetEdgeCount, VT_I4>(L"GetEdgeCount"),
                                      ComMethod<IBody, &IBody::ICopy, VT_DISPATCH>(L"ICopy"),
                                      ComMethod<IBody, &IBody::Check, VT_I4>(L"Check")});
    return table;
}

// The list leaves out IBody's entries such as GetFaceCount; a caller holding IBody2 finds by name
// only what is listed here or comes in through BaseMethodTable<IBody2>().
template <> const DispatchTable& MethodTable<IBody2>() {
    // Name passes nullptr where Marked passes a put function, so Name can be read but not
    // assigned. The member pointer is checked by the compiler, but the quoted name is not: a slip
    // in the string shows up only when a script asks for the member.
    static const DispatchTable table(
        BaseMethodTable<IBody2>(),
        {ComMethod<IBody2, &IBody2::GetType, VT_I4>(L"GetType"),
         ComMethod<IBody2, &IBody2::GetEdges, VT_VARIANT>(L"GetEdges"),
         ComProperty<IBody2, &IBody2::get_Name, nullptr, VT_BSTR>(L"Name"),
         ComProperty<IBody2, &IBody2::get_Marked, &IBody2::put_Marked, VT_BOOL>(L"Marked"),
         ComMethod<IBody2, &IBody2::GetMaterialPropertyValues, VT_VARIANT>(L"GetMaterialPropertyValues"),
         ComMethod<IBody2, &IBody2::SetMaterialPropertyValues, VT_BOOL>(L"SetMaterialPropertyValues",
                                                                        VTS_VARIANT),
         ComMethod<IBody2, &IBody2::RemoveMaterialProperty, VT_BOOL>(L"RemoveMaterialProperty")});
    return table;
}

// SetFaceId names no VT_ type because it has no result to hand back, while its single VTS_I4 says
// it takes one 32-bit integer. GetFaceId is the reverse: a VT_I4 result and no argument string. A
// member whose signature changes needs both parts of its entry changed with it.
template <> const DispatchTable& MethodTable<IFace>() {
    static const DispatchTable table(
        BaseMethodTable<IFace>(),
        {ComMethod<IFace, &IFace::FaceInSurfaceSense, VT_BOOL>(L"FaceInSurfaceSense"),
         ComMethod<IFace, &IFace::IGetSurface, VT_DISPATCH>(L"IGetSurface"),
         ComMethod<IFace, &IFace::GetArea, VT_R8>(L"GetArea"),
         ComMethod<IFace, &IFace::IGetNextFace, VT_DISPATCH>(L"IGetNextFace"),
         ComMethod<IFace, &IFace::IGetBody, VT_DISPATCH>(L"IGetBody"),
         ComMethod<IFace, &IFace::IGetFirstLoop, VT_DISPATCH>(L"IGetFirstLoop"),
         ComMethod<IFace, &IFace::GetLoopCount, VT_I4>(L"GetLoopCount"),
         ComMethod<IFace, &IFace::GetEdgeCount, VT_I4>(L"GetEdgeCount"),
         ComMethod<IFace, &IFace::GetEdges, VT_VARIANT>(L"GetEdges"),
         ComMethod<IFace, &IFace::GetFaceId, VT_I4>(L"GetFaceId"),
         ComMethod<IFace, &IFace::SetFaceId>(L"SetFaceId", VTS_I4)});
    return table;
}

// VTS_ macros are string literals, and neighbours without a comma join into one string with one
// code per argument. VTS_R8 VTS_R8 thus declares two doubles for IsPointOnFace, and VTS_BOOL
// VTS_I4 a flag followed by an integer for GetPackedTrimData. The order must be that of the C++
// parameters, and a comma between the macros would make them separate arguments of ComMethod.
template <> const DispatchTable& MethodTable<IFace2>() {
    static const DispatchTable table(
        BaseMethodTable<IFace2>(),
        {ComMethod<IFace2, &IFace2::GetMaterialPropertyValues, VT_VARIANT>(L"GetMaterialPropertyValues"),
         ComMethod<IFace2, &IFace2::SetMaterialPropertyValues, VT_BOOL>(L"SetMaterialPropertyValues",
                                                                        VTS_VARIANT),
         ComMethod<IFace2, &IFace2::RemoveMaterialProperty, VT_BOOL>(L"RemoveMaterialProperty"),
         ComMethod<IFace2, &IFace2::IsPointOnFace, VT_BOOL>(L"IsPointOnFace", VTS_R8 VTS_R8),
         ComMethod<IFace2, &IFace2::GetPackedTrimData, VT_VARIANT>(L"GetPackedTrimData", VTS_BOOL VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<ILoop>() {
    static const DispatchTable table(
        BaseMethodTable<ILoop>(), {ComMethod<ILoop, &ILoop::GetEdgeCount, VT_I4>(L"GetEdgeCount"),
                                   ComMethod<ILoop, &ILoop::IGetFace, VT_DISPATCH>(L"IGetFace"),
                                   ComMethod<ILoop, &ILoop::IGetFirstCoEdge, VT_DISPATCH>(L"IGetFirstCoEdge"),
                                   ComMethod<ILoop, &ILoop::IGetNext, VT_DISPATCH>(L"IGetNext"),
                                   ComMethod<ILoop, &ILoop::IsOuter, VT_BOOL>(L"IsOuter")});
    return table;
}

// The own list is empty, so what a script can call here is just what the base table holds. A new
// late-bound member of ILoop2 goes between the empty braces.
template <> const DispatchTable& MethodTable<ILoop2>() {
    static const DispatchTable table(BaseMethodTable<ILoop2>(), {});
    return table;
}

// Every step from a coedge to a neighbour, its loop or its edge comes back as VT_DISPATCH, so a
// script can go on calling members by name on the object it receives.
template <> const DispatchTable& MethodTable<ICoEdge>() {
    static const DispatchTable table(
        BaseMethodTable<ICoEdge>(), {ComMethod<ICoEdge, &ICoEdge::GetSense, VT_BOOL>(L"GetSense"),
                                     ComMethod<ICoEdge, &ICoEdge::IGetNext, VT_DISPATCH>(L"IGetNext"),
                                     ComMethod<ICoEdge, &ICoEdge::IGetPrevious, VT_DISPATCH>(L"IGetPrevious"),
                                     ComMethod<ICoEdge, &ICoEdge::IGetPartner, VT_DISPATCH>(L"IGetPartner"),
                                     ComMethod<ICoEdge, &ICoEdge::IGetLoop, VT_DISPATCH>(L"IGetLoop"),
                                     ComMethod<ICoEdge, &ICoEdge::IGetEdge, VT_DISPATCH>(L"IGetEdge")});
    return table;
}

// EnumCoEdges hands out an enumerator object, whose own late-bound list is the short one in
// EnumTable.
template <> const DispatchTable& MethodTable<IEdge>() {
    static const DispatchTable table(
        BaseMethodTable<IEdge>(), {ComMethod<IEdge, &IEdge::IGetCurve, VT_DISPATCH>(L"IGetCurve"),
                                   ComMethod<IEdge, &IEdge::IGetStartVertex, VT_DISPATCH>(L"IGetStartVertex"),
                                   ComMethod<IEdge, &IEdge::IGetEndVertex, VT_DISPATCH>(L"IGetEndVertex"),
                                   ComMethod<IEdge, &IEdge::EnumCoEdges, VT_DISPATCH>(L"EnumCoEdges")});
    return table;
}

// Adds no names of its own, like ILoop2.
template <> const DispatchTable& MethodTable<IPositionedEntity>() {
    static const DispatchTable table(BaseMethodTable<IPositionedEntity>(), {});
    return table;
}

template <> const DispatchTable& MethodTable<IVertex>() {
    static const DispatchTable table(BaseMethodTable<IVertex>(),
                                     {ComMethod<IVertex, &IVertex::EnumEdges, VT_DISPATCH>(L"EnumEdges"),
                                      ComMethod<IVertex, &IVertex::GetFaceCount, VT_I4>(L"GetFaceCount")});
    return table;
}

// A script can ask what kind of curve it has, but the list has no entry that returns the numbers
// of a line, circle or ellipse. GetLength takes two doubles. IsTrimmable is a property with no put
// function, unlike the IsLine family, which are methods.
template <> const DispatchTable& MethodTable<ICurve>() {
    static const DispatchTable table(
        BaseMethodTable<ICurve>(),
        {ComMethod<ICurve, &ICurve::Identity, VT_I4>(L"Identity"),
         ComMethod<ICurve, &ICurve::IsLine, VT_BOOL>(L"IsLine"),
         ComMethod<ICurve, &ICurve::IsCircle, VT_BOOL>(L"IsCircle"),
         ComMethod<ICurve, &ICurve::IsEllipse, VT_BOOL>(L"IsEllipse"),
         ComMethod<ICurve, &ICurve::IsBCurve, VT_BOOL>(L"IsBCurve"),
         ComMethod<ICurve, &ICurve::GetLength, VT_R8>(L"GetLength", VTS_R8 VTS_R8),
         ComMethod<ICurve, &ICurve::ICopy, VT_DISPATCH>(L"ICopy"),
         ComMethod<ICurve, &ICurve::IReverseCurve, VT_DISPATCH>(L"IReverseCurve"),
         ComProperty<ICurve, &ICurve::get_IsTrimmable, nullptr, VT_BOOL>(L"IsTrimmable")});
    return table;
}

// As with ICurve, the entries tell the kind of surface and not its parameters.
template <> const DispatchTable& MethodTable<ISurface>() {
    static const DispatchTable table(BaseMethodTable<ISurface>(),
                                     {ComMethod<ISurface, &ISurface::Identity, VT_I4>(L"Identity"),
                                      ComMethod<ISurface, &ISurface::IsPlane, VT_BOOL>(L"IsPlane"),
                                      ComMethod<ISurface, &ISurface::IsCylinder, VT_BOOL>(L"IsCylinder"),
                                      ComMethod<ISurface, &ISurface::IsCone, VT_BOOL>(L"IsCone"),
                                      ComMethod<ISurface, &ISurface::IsTorus, VT_BOOL>(L"IsTorus"),
                                      ComMethod<ISurface, &ISurface::IsSphere, VT_BOOL>(L"IsSphere"),
                                      ComMethod<ISurface, &ISurface::IsRevolved, VT_BOOL>(L"IsRevolved"),
                                      ComMethod<ISurface, &ISurface::IsSwept, VT_BOOL>(L"IsSwept"),
                                      ComMethod<ISurface, &ISurface::ICopy, VT_DISPATCH>(L"ICopy")});
    return table;
}

// GetBoundaryKind is the one entry, taking two integers and returning a third.
template <> const DispatchTable& MethodTable<ISurfaceParameterization>() {
    using T = ISurfaceParameterization;
    static const DispatchTable table(
        BaseMethodTable<T>(), {ComMethod<T, &T::GetBoundaryKind, VT_I4>(L"GetBoundaryKind", VTS_I4 VTS_I4)});
    return table;
}

// CurveChordTolerance and MaxDeviation pass both accessors and can be read back. The other
// settings pass nullptr as the getter, so a script can assign them but not read them through this
// table.
template <> const DispatchTable& MethodTable<ITessellation>() {
    using T = ITessellation;
    // Tessellate takes no arguments, so settings reach it through the properties and not the call.
    // The queries that follow each take one integer; those with more than a count to return do so
    // in a VARIANT.
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {ComProperty<T, &T::get_CurveChordTolerance, &T::put_CurveChordTolerance, VT_R8>(
             L"CurveChordTolerance"),
         ComProperty<T, nullptr, &T::put_CurveChordAngle, VT_R8>(L"CurveChordAngle"),
         ComProperty<T, nullptr, &T::put_SurfaceTolerance, VT_R8>(L"SurfaceTolerance"),
         ComProperty<T, nullptr, &T::put_SurfaceAngle, VT_R8>(L"SurfaceAngle"),
         ComProperty<T, &T::get_MaxDeviation, &T::put_MaxDeviation, VT_R8>(L"MaxDeviation"),
         ComProperty<T, nullptr, &T::put_NeedFaceFacetMap, VT_BOOL>(L"NeedFaceFacetMap"),
         ComProperty<T, nullptr, &T::put_NeedFacetFinMap, VT_BOOL>(L"NeedFacetFinMap"),
         ComProperty<T, nullptr, &T::put_NeedFinVertexMap, VT_BOOL>(L"NeedFinVertexMap"),
         ComProperty<T, nullptr, &T::put_NeedVertexPoints, VT_BOOL>(L"NeedVertexPoints"),
         ComProperty<T, nullptr, &T::put_NeedEdgeFinMap, VT_BOOL>(L"NeedEdgeFinMap"),
         ComProperty<T, nullptr, &T::put_ImprovementLevel, VT_I4>(L"ImprovementLevel"),
         ComMethod<T, &T::Tessellate, VT_BOOL>(L"Tessellate"),
         ComMethod<T, &T::GetFinCount, VT_I4>(L"GetFinCount", VTS_I4),
         ComMethod<T, &T::GetFins, VT_VARIANT>(L"GetFins", VTS_I4),
         ComMethod<T, &T::GetFinVertices, VT_VARIANT>(L"GetFinVertices", VTS_I4),
         ComMethod<T, &T::GetVertexPoint, VT_VARIANT>(L"GetVertexPoint", VTS_I4)});
    return table;
}

// ArrayData has no put function: a script gets a different transform from Inverse or from
// IMathUtility, not by assigning the array.
template <> const DispatchTable& MethodTable<IMathTransform>() {
    using T = IMathTransform;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComProperty<T, &T::get_ArrayData, nullptr, VT_VARIANT>(L"ArrayData"),
                                      ComMethod<T, &T::Inverse, VT_DISPATCH>(L"Inverse")});
    return table;
}

template <> const DispatchTable& MethodTable<IMathPoint>() {
    using T = IMathPoint;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComProperty<T, &T::get_ArrayData, nullptr, VT_VARIANT>(L"ArrayData")});
    return table;
}

// Normalise returns an object and GetLength a plain double, hence VT_DISPATCH beside VT_R8.
template <> const DispatchTable& MethodTable<IMathVector>() {
    using T = IMathVector;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComProperty<T, &T::get_ArrayData, nullptr, VT_VARIANT>(L"ArrayData"),
                                      ComMethod<T, &T::Normalise, VT_DISPATCH>(L"Normalise"),
                                      ComMethod<T, &T::GetLength, VT_R8>(L"GetLength")});
    return table;
}

// Each creator takes a single VARIANT, the same type in which ArrayData returns its values, and
// returns the new object as VT_DISPATCH.
template <> const DispatchTable& MethodTable<IMathUtility>() {
    using T = IMathUtility;
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {ComMethod<T, &T::CreateTransform, VT_DISPATCH>(L"CreateTransform", VTS_VARIANT),
         ComMethod<T, &T::CreatePoint, VT_DISPATCH>(L"CreatePoint", VTS_VARIANT),
         ComMethod<T, &T::CreateVector, VT_DISPATCH>(L"CreateVector", VTS_VARIANT)});
    return table;
}

template <> const DispatchTable& MethodTable<IEntityCollection>() {
    using T = IEntityCollection;
    static const DispatchTable table(BaseMethodTable<T>(), {ComMethod<T, &T::GetCount, VT_I4>(L"GetCount")});
    return table;
}

// GetEntryType takes one integer argument; GetCount takes none.
template <> const DispatchTable& MethodTable<IBodySourceList>() {
    using T = IBodySourceList;
    static const DispatchTable table(BaseMethodTable<T>(),
                                     {ComMethod<T, &T::GetCount, VT_I4>(L"GetCount"),
                                      ComMethod<T, &T::GetEntryType, VT_I4>(L"GetEntryType", VTS_I4)});
    return table;
}

// No member of IModeler is listed here, so late-bound callers have only the base table's names.
template <> const DispatchTable& MethodTable<IModeler>() {
    static const DispatchTable table(BaseMethodTable<IModeler>(), {});
    return table;
}

// Shared body for the enumerator interfaces. Each E gets its own instantiation and so its own
// static: EnumTable<IEnumFaces>() starts from BaseMethodTable<IEnumFaces>() and binds
// &IEnumFaces::Reset, apart from the table for IEnumEdges. E must have members Reset and Skip that
// fit these entries, or the instantiation does not compile. An entry added here appears on all
// five enumerators, so a member that only one of them has needs a table of its own.
template <class E> const DispatchTable& EnumTable() {
    static const DispatchTable table(
        BaseMethodTable<E>(), {ComMethod<E, &E::Reset>(L"Reset"), ComMethod<E, &E::Skip>(L"Skip", VTS_I4)});
    return table;
}

// The specialisation only forwards, and the static lives in EnumTable<IEnumBodies>(). A further
// enumerator interface needs a forwarder like this one, placed after the template.
template <> const DispatchTable& MethodTable<IEnumBodies>() {
    return EnumTable<IEnumBodies>();
}
template <> const DispatchTable& MethodTable<IEnumFaces>() {
    return EnumTable<IEnumFaces>();
}
template <> const DispatchTable& MethodTable<IEnumLoops>() {
    return EnumTable<IEnumLoops>();
}
template <> const DispatchTable& MethodTable<IEnumCoEdges>() {
    return EnumTable<IEnumCoEdges>();
}
template <> const DispatchTable& MethodTable<IEnumEdges>() {
    return EnumTable<IEnumEdges>();
}

} // namespace kv::host
