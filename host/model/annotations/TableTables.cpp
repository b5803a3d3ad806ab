// The late-bound member tables of the generic annotation, the table and the bill of materials.
#include "host/api/IAnnotation.h"
#include "host/api/IFeature.h"
#include "host/api/ITableAnnotation.h"
#include "host/model/HostObject.h"

namespace kv::host {

namespace {
using kv::com::DispatchTable;
} // namespace

// The list is a function-local static, so it is built on the first call and each later call
// returns the same object. The reference therefore stays valid for callers that keep it.
template <> const DispatchTable& MethodTable<IAnnotation>() {
    using A = IAnnotation;
    // Name and Visible pass nullptr where a setter would stand, so late-bound code can read them
    // but has no put to call.
    static const DispatchTable table(
        BaseMethodTable<A>(),
        {ComProperty<A, &A::get_Name, nullptr, VT_BSTR>(L"Name"), KV_METHOD(A, GetType, VT_I4, VTS_NONE),
         KV_METHOD(A, GetSpecificAnnotation, VT_DISPATCH, VTS_NONE),
         ComProperty<A, &A::get_Visible, nullptr, VT_I4>(L"Visible"),
         KV_METHOD(A, Select, VT_BOOL, VTS_BOOL VTS_DISPATCH), KV_METHOD(A, GetOwnerType, VT_I4, VTS_NONE),
         KV_METHOD(A, GetOwner, VT_DISPATCH, VTS_NONE), KV_METHOD(A, GetNext, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, GetNextInDocument, VT_DISPATCH, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<ITableAnnotation>() {
    using T = ITableAnnotation;
    // Text needs a row and a column, so its get and put are entered as the methods GetText and
    // SetText instead of as a property. GetMergedOrigin and GetSplitInfo answer through several
    // out parameters and have no entry in this list.
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {KV_READONLY(T, RowCount, VT_I4), KV_READONLY(T, ColumnCount, VT_I4),
         KV_METHOD(T, GetHeaderPosition, VT_I4, VTS_NONE), KV_READONLY(T, TitleRowVisible, VT_BOOL),
         KV_METHOD(T, GetColumnType, VT_I4, VTS_I4), KV_METHOD(T, GetColumnTitle, VT_BSTR, VTS_I4),
         ComMethod<T, &T::get_Text, VT_BSTR>(L"GetText", VTS_I4 VTS_I4),
         ComMethod<T, &T::put_Text>(L"SetText", VTS_I4 VTS_I4 VTS_BSTR),
         KV_METHOD(T, GetTableType, VT_I4, VTS_NONE), KV_METHOD(T, GetCellCheck, VT_I4, VTS_I4 VTS_I4),
         KV_METHOD(T, GetAnnotation, VT_DISPATCH, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<IBomTableAnnotation>() {
    using B = IBomTableAnnotation;
    // Only the bill's own method is added here. The row, column and cell members must come from
    // the base table passed first.
    static const DispatchTable table(BaseMethodTable<B>(),
                                     {KV_METHOD(B, GetBomFeature, VT_DISPATCH, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<IBomFeature>() {
    using B = IBomFeature;
    // GetTableAnnotations is typed VT_VARIANT because its result is a variant that holds an array
    // of dispatch pointers.
    static const DispatchTable table(BaseMethodTable<B>(),
                                     {KV_METHOD(B, GetTableAnnotationCount, VT_I4, VTS_NONE),
                                      KV_METHOD(B, GetTableAnnotations, VT_VARIANT, VTS_NONE),
                                      KV_METHOD(B, GetFeature, VT_DISPATCH, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<ICellSelection>() {
    using C = ICellSelection;
    // SelectRange returns nothing, hence VT_EMPTY. Its four numbers arrive as first row, last row,
    // first column, last column; exchanging the middle two would still match the types.
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_METHOD(C, SelectRange, VT_EMPTY, VTS_I4 VTS_I4 VTS_I4 VTS_I4)});
    return table;
}

} // namespace kv::host
