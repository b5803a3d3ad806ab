// Late-bound member tables of the command and task pane interfaces.
#include "host/api/ICommandManager.h"
#include "host/api/ITaskPaneView.h"
#include "host/model/HostObject.h"

namespace kv::host {

using kv::com::DispatchTable;

// The table is built on the first call and kept in a function-local static, so later calls share
// it and the returned reference stays valid. Parameter types are listed apart from the member
// pointers, so a changed signature in the interface must be changed here too.
template <> const DispatchTable& MethodTable<ICommandGroup>() {
    using G = ICommandGroup;
    static const DispatchTable table(
        BaseMethodTable<G>(),
        {ComMethod<G, &G::AddItem, VT_I4>(
             L"AddItem", VTS_BSTR VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_I4),
         ComMethod<G, &G::AddSpacer, VT_BOOL>(L"AddSpacer", VTS_I4),
         ComMethod<G, &G::Activate, VT_BOOL>(L"Activate", VTS_NONE),
         ComProperty<G, &G::get_DocumentTypeMask, &G::put_DocumentTypeMask, VT_I4>(L"DocumentTypeMask"),
         ComMethod<G, &G::SetDocumentTypeValue>(L"SetDocumentTypeValue", VTS_I4 VTS_I4),
         ComMethod<G, &G::SetImageLists>(L"SetImageLists", VTS_BSTR VTS_BSTR),
         ComMethod<G, &G::SetGroupImages>(L"SetGroupImages", VTS_BSTR VTS_BSTR),
         KV_PROPERTY(G, HasToolbar, VT_BOOL), KV_PROPERTY(G, HasMenu, VT_BOOL)});
    return table;
}

template <> const DispatchTable& MethodTable<ICommandManager>() {
    using M = ICommandManager;
    static const DispatchTable table(
        BaseMethodTable<M>(), {ComMethod<M, &M::CreateCommandGroup, VT_DISPATCH>(
                                   L"CreateCommandGroup", VTS_I4 VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4),
                               ComMethod<M, &M::RemoveCommandGroup, VT_BOOL>(L"RemoveCommandGroup", VTS_I4)});
    return table;
}

// The trailing out parameter is given as the answer's type, not as an argument: AddControl takes
// two BSTRs and an IUnknown**, listed as two VTS_BSTR and VT_UNKNOWN. Tooltip has nullptr in the
// setter's place, as the property has only a getter.
template <> const DispatchTable& MethodTable<ITaskPaneView>() {
    using P = ITaskPaneView;
    static const DispatchTable table(
        BaseMethodTable<P>(), {ComMethod<P, &P::AddControl, VT_UNKNOWN>(L"AddControl", VTS_BSTR VTS_BSTR),
                               ComMethod<P, &P::DeleteView>(L"DeleteView", VTS_NONE),
                               ComProperty<P, &P::get_Tooltip, nullptr, VT_BSTR>(L"Tooltip")});
    return table;
}

} // namespace kv::host
