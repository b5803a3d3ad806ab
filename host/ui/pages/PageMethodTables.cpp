// Late-bound member tables of the page, its controls and its group boxes. Members that take a
// caller's raw array (AddItems, SetSelectionFilters) or a module handle (SetPicture) are called
// early-bound only; the lists offer AddItem for scripts.
#include "host/api/IPropertyManagerPage.h"
#include "host/model/HostObject.h"

namespace kv::host {

using kv::com::DispatchTable;

template <> const DispatchTable& MethodTable<IPropertyManagerPage>() {
    using P = IPropertyManagerPage;
    static const DispatchTable table(
        BaseMethodTable<P>(),
        {KV_METHOD(P, Show, VT_I4, VTS_NONE), KV_METHOD(P, Close, VT_EMPTY, VTS_BOOL),
         KV_METHOD(P, AddControl, VT_DISPATCH, VTS_I4 VTS_I2 VTS_BSTR VTS_I2 VTS_I4 VTS_BSTR),
         KV_METHOD(P, AddGroupBox, VT_DISPATCH, VTS_I4 VTS_BSTR VTS_I4), KV_READONLY(P, Title, VT_BSTR)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageControl>() {
    using C = IPropertyManagerPageControl;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_READONLY(C, Id, VT_I4), KV_PROPERTY(C, Visible, VT_BOOL), KV_PROPERTY(C, Enabled, VT_BOOL),
         KV_WRITEONLY(C, Left, VT_I2), KV_WRITEONLY(C, Top, VT_I2), KV_WRITEONLY(C, Width, VT_I2),
         KV_PROPERTY(C, Height, VT_I2), KV_PROPERTY(C, Tip, VT_BSTR), KV_WRITEONLY(C, BackgroundColor, VT_I4),
         KV_WRITEONLY(C, Indent, VT_I4), KV_METHOD(C, SetPictureLabelByName, VT_BOOL, VTS_BSTR VTS_BSTR),
         KV_METHOD(C, SetStandardPictureLabel, VT_BOOL, VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageLabel>() {
    using C = IPropertyManagerPageLabel;
    static const DispatchTable table(BaseMethodTable<C>(), {KV_PROPERTY(C, Caption, VT_BSTR)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageButton>() {
    using C = IPropertyManagerPageButton;
    static const DispatchTable table(BaseMethodTable<C>(), {KV_PROPERTY(C, Caption, VT_BSTR)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageCheckbox>() {
    using C = IPropertyManagerPageCheckbox;
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_PROPERTY(C, Checked, VT_BOOL), KV_PROPERTY(C, Caption, VT_BSTR)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageOption>() {
    using C = IPropertyManagerPageOption;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_PROPERTY(C, Checked, VT_BOOL), KV_PROPERTY(C, Caption, VT_BSTR), KV_PROPERTY(C, Style, VT_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageTextbox>() {
    using C = IPropertyManagerPageTextbox;
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_PROPERTY(C, Text, VT_BSTR), KV_PROPERTY(C, Style, VT_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageListbox>() {
    using C = IPropertyManagerPageListbox;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_METHOD(C, Clear, VT_EMPTY, VTS_NONE), KV_METHOD(C, AddItem, VT_EMPTY, VTS_BSTR),
         KV_READONLY(C, ItemCount, VT_I2), KV_PROPERTY(C, CurrentSelection, VT_I2),
         KV_METHOD(C, GetItemText, VT_BSTR, VTS_I2), KV_METHOD(C, SetValue, VT_EMPTY, VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageCombobox>() {
    using C = IPropertyManagerPageCombobox;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_METHOD(C, Clear, VT_EMPTY, VTS_NONE), KV_METHOD(C, AddItem, VT_EMPTY, VTS_BSTR),
         KV_READONLY(C, ItemCount, VT_I2), KV_PROPERTY(C, CurrentSelection, VT_I2),
         KV_METHOD(C, GetItemText, VT_BSTR, VTS_I2), KV_PROPERTY(C, EditText, VT_BSTR),
         KV_METHOD(C, DeleteItem, VT_I2, VTS_I2), KV_METHOD(C, SetValue, VT_EMPTY, VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageNumberbox>() {
    using C = IPropertyManagerPageNumberbox;
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_METHOD(C, SetRange, VT_EMPTY, VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL),
                                      KV_PROPERTY(C, Value, VT_R8)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageSelectionbox>() {
    using C = IPropertyManagerPageSelectionbox;
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_PROPERTY(C, Mark, VT_I4), KV_WRITEONLY(C, SingleEntityOnly, VT_BOOL),
                                      KV_WRITEONLY(C, AllowSelectInMultipleBoxes, VT_I4),
                                      KV_METHOD(C, SetSelectionColor, VT_BOOL, VTS_BOOL VTS_I4),
                                      KV_METHOD(C, SetSelectionFocus, VT_BOOL, VTS_NONE),
                                      KV_READONLY(C, HasFocus, VT_BOOL), KV_READONLY(C, ItemCount, VT_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageActiveX>() {
    using C = IPropertyManagerPageActiveX;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_METHOD(C, SetClass, VT_BOOL, VTS_BSTR VTS_BSTR), KV_METHOD(C, GetControl, VT_UNKNOWN, VTS_NONE)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageBitmapButton>() {
    using C = IPropertyManagerPageBitmapButton;
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_METHOD(C, SetBitmaps, VT_I2, VTS_I8 VTS_I4 VTS_I4 VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageSlider>() {
    using C = IPropertyManagerPageSlider;
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_PROPERTY(C, Position, VT_I4), KV_PROPERTY(C, Minimum, VT_I4),
                                      KV_PROPERTY(C, Maximum, VT_I4), KV_PROPERTY(C, LineSize, VT_I4),
                                      KV_PROPERTY(C, PageSize, VT_I4), KV_PROPERTY(C, ShowTicks, VT_BOOL),
                                      KV_METHOD(C, SetTicks, VT_EMPTY, VTS_I8 VTS_I8),
                                      KV_METHOD(C, SetTickRange, VT_BOOL, VTS_I4 VTS_I4)});
    return table;
}

template <> const DispatchTable& MethodTable<IPropertyManagerPageGroup>() {
    using C = IPropertyManagerPageGroup;
    static const DispatchTable table(
        BaseMethodTable<C>(),
        {KV_METHOD(C, AddControl, VT_DISPATCH, VTS_I4 VTS_I2 VTS_BSTR VTS_I2 VTS_I4 VTS_BSTR),
         KV_PROPERTY(C, Expanded, VT_BOOL), KV_PROPERTY(C, Checked, VT_BOOL)});
    return table;
}

} // namespace kv::host
