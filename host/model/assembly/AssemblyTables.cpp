// The late-bound member tables of the assembly, component, drawing, sheet and drawing-view
// interfaces.
#include "host/api/IAnnotation.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IComponent.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IEnumBodies.h"
#include "host/api/IFeature.h"
#include "host/api/IMate.h"
#include "host/api/IMathUtility.h"
#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "host/model/HostObject.h"

namespace kv::host {

namespace {
using kv::com::DispatchTable;
} // namespace

template <> const DispatchTable& MethodTable<IAssemblyDoc>() {
    using A = IAssemblyDoc;
    static const DispatchTable table(
        BaseMethodTable<A>(),
        {KV_METHOD(A, GetEditTarget, VT_DISPATCH, VTS_NONE), KV_METHOD(A, GetComponentCount, VT_I4, VTS_BOOL),
         KV_METHOD(A, GetComponents, VT_VARIANT, VTS_BOOL),
         KV_METHOD(A, SetComponentConfigProperties, VT_BOOL,
                   VTS_I4 VTS_I4 VTS_BOOL VTS_BOOL VTS_BSTR VTS_BOOL),
         KV_METHOD(A, GetBox, VT_VARIANT, VTS_I4), KV_METHOD(A, GetStartCount, VT_I4, VTS_NONE),
         KV_METHOD(A, GetStartFlag, VT_BOOL, VTS_I4), KV_METHOD(A, PrepareSuppression, VT_EMPTY, VTS_NONE),
         KV_METHOD(A, GetFlag, VT_BOOL, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<IComponent>() {
    using C = IComponent;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_METHOD(C, IGetChildrenCount, VT_I4, VTS_NONE), KV_METHOD(C, GetChildren, VT_VARIANT, VTS_NONE),
         KV_METHOD(C, GetPathName, VT_BSTR, VTS_NONE),
         ComProperty<C, &C::get_Name, nullptr, VT_BSTR>(L"Name"),
         KV_PROPERTY(C, ReferencedConfiguration, VT_BSTR), KV_METHOD(C, GetSuppression, VT_I4, VTS_NONE),
         KV_METHOD(C, SetSuppression, VT_I4, VTS_I4), KV_METHOD(C, GetModelDoc, VT_DISPATCH, VTS_NONE),
         KV_METHOD(C, GetTransform, VT_DISPATCH, VTS_NONE), KV_METHOD(C, GetParent, VT_DISPATCH, VTS_NONE),
         KV_PROPERTY(C, Visible, VT_BOOL)});
    return table;
}

template <> const DispatchTable& MethodTable<IComponent2>() {
    using C = IComponent2;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_METHOD(C, GetInstancePath, VT_BSTR, VTS_NONE), KV_METHOD(C, GetSelectByIDName, VT_BSTR, VTS_NONE),
         KV_METHOD(C, IsFlagged, VT_BOOL, VTS_BOOL), KV_METHOD(C, IsChangeLocked, VT_BOOL, VTS_NONE),
         KV_METHOD(C, GetChangeFlag, VT_BOOL, VTS_NONE), KV_METHOD(C, IsHidden, VT_BOOL, VTS_NONE),
         KV_METHOD(C, IsExcludedFromList, VT_BOOL, VTS_NONE), KV_METHOD(C, EnumBodies, VT_UNKNOWN, VTS_I4),
         KV_METHOD(C, GetBox, VT_VARIANT, VTS_BOOL VTS_BOOL),
         KV_METHOD(C, FeatureByName, VT_DISPATCH, VTS_BSTR),
         KV_METHOD(C, FirstFeature, VT_DISPATCH, VTS_NONE),
         KV_METHOD(C, GetMaterialPropertyValues, VT_VARIANT, VTS_NONE),
         KV_METHOD(C, SetMaterialPropertyValues, VT_BOOL, VTS_VARIANT),
         KV_METHOD(C, RemoveMaterialProperty, VT_BOOL, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<IMate>() {
    using M = IMate;
    static const DispatchTable table(BaseMethodTable<M>(), {KV_METHOD(M, GetEntityCount, VT_I4, VTS_NONE),
                                                            KV_METHOD(M, GetEntity, VT_DISPATCH, VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IMateEntity>() {
    using E = IMateEntity;
    static const DispatchTable table(
        BaseMethodTable<E>(), {KV_READONLY(E, Reference, VT_DISPATCH), KV_READONLY(E, ReferenceType, VT_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IDrawingDoc>() {
    using D = IDrawingDoc;
    static const DispatchTable table(
        BaseMethodTable<D>(),
        {KV_METHOD(D, GetCurrentSheet, VT_DISPATCH, VTS_NONE), KV_METHOD(D, GetSheetCount, VT_I4, VTS_NONE),
         KV_METHOD(D, ActivateSheet, VT_BOOL, VTS_BSTR), KV_METHOD(D, GetFirstView, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetViews, VT_VARIANT, VTS_NONE), KV_METHOD(D, GetViewCount, VT_I4, VTS_NONE),
         KV_METHOD(D, ActivateView, VT_BOOL, VTS_BSTR),
         KV_METHOD(D, NewSheet, VT_BOOL,
                   VTS_BSTR VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BSTR VTS_R8 VTS_R8 VTS_BSTR),
         KV_METHOD(D, SetupSheet, VT_BOOL,
                   VTS_BSTR VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_BOOL VTS_BSTR VTS_R8 VTS_R8 VTS_BSTR VTS_BOOL),
         KV_METHOD(D, CreateNamedView, VT_DISPATCH, VTS_BSTR VTS_BSTR VTS_R8 VTS_R8 VTS_R8)});
    return table;
}

template <> const DispatchTable& MethodTable<ISheet>() {
    using S = ISheet;
    static const DispatchTable table(
        BaseMethodTable<S>(),
        {KV_METHOD(S, GetName, VT_BSTR, VTS_NONE), KV_METHOD(S, SetName, VT_EMPTY, VTS_BSTR),
         KV_METHOD(S, GetProperties, VT_VARIANT, VTS_NONE), KV_METHOD(S, GetTitleBlock, VT_VARIANT, VTS_NONE),
         KV_METHOD(S, SetScale, VT_EMPTY, VTS_R8 VTS_R8 VTS_BOOL VTS_BOOL)});
    return table;
}

template <> const DispatchTable& MethodTable<IView>() {
    using V = IView;
    static const DispatchTable table(
        BaseMethodTable<V>(),
        {KV_METHOD(V, GetNextView, VT_DISPATCH, VTS_NONE), KV_METHOD(V, GetName, VT_BSTR, VTS_NONE),
         KV_METHOD(V, GetOutline, VT_VARIANT, VTS_NONE), KV_PROPERTY(V, Scale, VT_R8),
         KV_METHOD(V, GetReferencedConfiguration, VT_BSTR, VTS_NONE),
         ComProperty<V, nullptr, &V::put_ShowFlat, VT_BOOL>(L"ShowFlat"),
         KV_METHOD(V, GetFirstAnnotation, VT_DISPATCH, VTS_NONE),
         KV_METHOD(V, GetAnnotations, VT_VARIANT, VTS_NONE)});
    return table;
}

} // namespace kv::host
