// PropertyManager pages: the page the application creates for a tool, its controls and group
// boxes, and the handler interface through which the tool hears the user's actions. Pages are
// headless: controls hold their state, and the user's actions come from the UI driver.
#pragma once

#include "host/api/iids_pages.h"

struct IPropertyManagerPageControl;
struct IPropertyManagerPageGroup;

/// Control kinds AddControl takes.
namespace kv::host::page_control {
inline constexpr SHORT kLabel = 1;
inline constexpr SHORT kCheckbox = 2;
inline constexpr SHORT kButton = 3;
inline constexpr SHORT kOption = 4;
inline constexpr SHORT kTextbox = 5;
inline constexpr SHORT kListbox = 6;
inline constexpr SHORT kCombobox = 7;
inline constexpr SHORT kNumberbox = 8;
inline constexpr SHORT kSelectionbox = 9;
inline constexpr SHORT kActiveX = 10;
inline constexpr SHORT kBitmapButton = 11;
inline constexpr SHORT kSlider = 13;
} // namespace kv::host::page_control

/// Close reasons the handler's OnClose receives.
namespace kv::host::page_close {
inline constexpr LONG kOkay = 1;
inline constexpr LONG kCancel = 2;
inline constexpr LONG kDocumentChange = 4;
inline constexpr LONG kApplicationExit = 5;
} // namespace kv::host::page_close

/// The callbacks of a page, implemented by the system. It derives from IUnknown only: the host
/// finds it by QueryInterface on the IDispatch passed to CreatePropertyManagerPage and calls it
/// early-bound. The slot order is fixed; slots named Unused are never called.
struct IPropertyManagerPage2Handler3 : IUnknown {
    /// The page is about to close for `reason` (page_close). S_FALSE to reason 1 keeps it open.
    virtual HRESULT OnClose(LONG reason) = 0;
    /// The page has closed: the last call the handler receives; its answer is ignored.
    virtual HRESULT AfterClose() = 0;
    /// The user asked for help; the handler sets `*handled` to 1 when it showed its topic.
    virtual HRESULT OnHelp(VARIANT_BOOL* handled) = 0;
    virtual HRESULT OnControlFlag(LONG id, VARIANT_BOOL flag) = 0;
    virtual HRESULT OnGroupCheck(LONG id, VARIANT_BOOL checked) = 0;
    virtual HRESULT OnCheckboxCheck(LONG id, VARIANT_BOOL checked) = 0;
    virtual HRESULT OnOptionCheck(LONG id) = 0;
    virtual HRESULT OnButtonPress(LONG id) = 0;
    virtual HRESULT OnTextboxChanged(LONG id, BSTR text) = 0;
    virtual HRESULT OnNumberboxChanged(LONG id, double value) = 0;
    virtual HRESULT OnComboboxSelectionChanged(LONG id, LONG index) = 0;
    virtual HRESULT OnListboxSelectionChanged(LONG id, LONG index) = 0;
    virtual HRESULT OnControlNotification(LONG id) = 0;
    /// A selection box's entries changed; `count` is its new entry count.
    virtual HRESULT OnSelectionListChanged(LONG id, LONG count) = 0;
    virtual HRESULT Unused15() = 0;
    virtual HRESULT Unused16() = 0;
    virtual HRESULT OnComboboxEditChanged(LONG id, BSTR text) = 0;
    virtual HRESULT OnControlData(LONG id, VARIANT_BOOL flag, IUnknown* data) = 0;
    virtual HRESULT OnPageNotification(IUnknown* data) = 0;
    virtual HRESULT Unused20() = 0;
    virtual HRESULT Unused21() = 0;
    virtual HRESULT Unused22() = 0;
    virtual HRESULT Unused23() = 0;
    virtual HRESULT OnValueChanged(LONG id, double value) = 0;
    /// The user asked for the help file.
    virtual HRESULT OnDocumentRequest() = 0;
    virtual HRESULT Unused26() = 0;
    virtual HRESULT Unused27() = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPage2Handler3, IID_IPropertyManagerPage2Handler3);

/// A page: created closed, shown by Show, closed by Close or by the user.
struct IPropertyManagerPage : IDispatch {
    using ChainBase = IDispatch;
    /// Shows the page; `*answer` 0. E_FAIL once the page has closed.
    virtual HRESULT Show(LONG* answer) = 0;
    /// Closes the page as OK (`okay` non-zero) or cancel: the handler hears OnClose(1 or 2) and
    /// AfterClose, unless it answers S_FALSE to OnClose(1), which keeps the page open. The page
    /// may be gone when Close returns. E_FAIL on a page already closed or closing.
    virtual HRESULT Close(VARIANT_BOOL okay) = 0;
    /// Adds a control of `kind` (page_control); ids need not be unique. E_INVALIDARG for an
    /// unknown kind.
    virtual HRESULT AddControl(LONG id, SHORT kind, BSTR caption, SHORT alignment, LONG options, BSTR tip,
                               IPropertyManagerPageControl** control) = 0;
    virtual HRESULT AddGroupBox(LONG id, BSTR caption, LONG options, IPropertyManagerPageGroup** group) = 0;
    /// Recorded only; answers 1.
    virtual HRESULT SetPicture(HINSTANCE resources, LONG bitmapId, VARIANT_BOOL* done) = 0;
    virtual HRESULT get_Title(BSTR* title) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPage, IID_IPropertyManagerPage);

/// What every control (and every group box) answers.
struct IPropertyManagerPageControl : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_Id(LONG* id) = 0;
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
    virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
    virtual HRESULT get_Enabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT put_Enabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT put_Left(SHORT left) = 0;
    virtual HRESULT put_Top(SHORT top) = 0;
    virtual HRESULT put_Width(SHORT width) = 0;
    virtual HRESULT get_Height(SHORT* height) = 0;
    virtual HRESULT put_Height(SHORT height) = 0;
    virtual HRESULT get_Tip(BSTR* tip) = 0;
    virtual HRESULT put_Tip(BSTR tip) = 0;
    virtual HRESULT put_BackgroundColor(LONG color) = 0;
    virtual HRESULT put_Indent(LONG indent) = 0;
    /// A picture label from two bitmap files; answers 1.
    virtual HRESULT SetPictureLabelByName(BSTR bitmap, BSTR mask, VARIANT_BOOL* done) = 0;
    /// One of the host's own picture labels; answers 1.
    virtual HRESULT SetStandardPictureLabel(LONG code, VARIANT_BOOL* done) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageControl, IID_IPropertyManagerPageControl);

struct IPropertyManagerPageLabel : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT get_Caption(BSTR* caption) = 0;
    virtual HRESULT put_Caption(BSTR caption) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageLabel, IID_IPropertyManagerPageLabel);

struct IPropertyManagerPageCheckbox : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    /// 1 checked, 0 not.
    virtual HRESULT get_Checked(VARIANT_BOOL* checked) = 0;
    virtual HRESULT put_Checked(VARIANT_BOOL checked) = 0;
    virtual HRESULT get_Caption(BSTR* caption) = 0;
    virtual HRESULT put_Caption(BSTR caption) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageCheckbox, IID_IPropertyManagerPageCheckbox);

struct IPropertyManagerPageButton : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT get_Caption(BSTR* caption) = 0;
    virtual HRESULT put_Caption(BSTR caption) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageButton, IID_IPropertyManagerPageButton);

/// An option button; style 1 starts a new run of options that exclude each other.
struct IPropertyManagerPageOption : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT get_Checked(VARIANT_BOOL* checked) = 0;
    virtual HRESULT put_Checked(VARIANT_BOOL checked) = 0;
    virtual HRESULT get_Caption(BSTR* caption) = 0;
    virtual HRESULT put_Caption(BSTR caption) = 0;
    virtual HRESULT get_Style(LONG* style) = 0;
    virtual HRESULT put_Style(LONG style) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageOption, IID_IPropertyManagerPageOption);

struct IPropertyManagerPageTextbox : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT get_Text(BSTR* text) = 0;
    virtual HRESULT put_Text(BSTR text) = 0;
    virtual HRESULT get_Style(LONG* style) = 0;
    virtual HRESULT put_Style(LONG style) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageTextbox, IID_IPropertyManagerPageTextbox);

/// A list; the current selection is an item index, -1 for none.
struct IPropertyManagerPageListbox : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT Clear() = 0;
    /// Appends `count` texts from `items`.
    virtual HRESULT AddItems(SHORT count, BSTR* items) = 0;
    /// Appends one text (the late-bound form of AddItems).
    virtual HRESULT AddItem(BSTR item) = 0;
    virtual HRESULT get_ItemCount(SHORT* count) = 0;
    virtual HRESULT get_CurrentSelection(SHORT* index) = 0;
    /// E_INVALIDARG for an index outside the list other than -1.
    virtual HRESULT put_CurrentSelection(SHORT index) = 0;
    /// The item's text; empty past the end.
    virtual HRESULT GetItemText(SHORT index, BSTR* text) = 0;
    /// Recorded only.
    virtual HRESULT SetValue(LONG value) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageListbox, IID_IPropertyManagerPageListbox);

/// A list with an edit field.
struct IPropertyManagerPageCombobox : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT Clear() = 0;
    virtual HRESULT AddItems(SHORT count, BSTR* items) = 0;
    virtual HRESULT AddItem(BSTR item) = 0;
    virtual HRESULT get_ItemCount(SHORT* count) = 0;
    /// Choosing an item also puts its text in the edit field.
    virtual HRESULT get_CurrentSelection(SHORT* index) = 0;
    virtual HRESULT put_CurrentSelection(SHORT index) = 0;
    /// The item's text; index -1 gives the edit text; empty past the end.
    virtual HRESULT GetItemText(SHORT index, BSTR* text) = 0;
    virtual HRESULT get_EditText(BSTR* text) = 0;
    virtual HRESULT put_EditText(BSTR text) = 0;
    /// Removes the item at `index`: `*answer` 0 when removed, -1 for an index outside the list.
    virtual HRESULT DeleteItem(SHORT index, SHORT* answer) = 0;
    /// Recorded only.
    virtual HRESULT SetValue(LONG value) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageCombobox, IID_IPropertyManagerPageCombobox);

/// A number in internal units (metres, radians) with a unit kind and a range.
struct IPropertyManagerPageNumberbox : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    /// Unit kind 1 integer, 2 number, 3 length, 4 angle; the user's entries are kept between
    /// `minimum` and `maximum`. E_INVALIDARG for another kind or a minimum above the maximum.
    virtual HRESULT SetRange(LONG units, double maximum, double minimum, double increment,
                             VARIANT_BOOL inclusive) = 0;
    virtual HRESULT get_Value(double* value) = 0;
    virtual HRESULT put_Value(double value) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageNumberbox, IID_IPropertyManagerPageNumberbox);

/// A box collecting picked entities: its entries are the items of the document's selection
/// that carry its mark.
struct IPropertyManagerPageSelectionbox : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT get_Mark(LONG* mark) = 0;
    virtual HRESULT put_Mark(LONG mark) = 0;
    virtual HRESULT put_SingleEntityOnly(VARIANT_BOOL single) = 0;
    virtual HRESULT put_AllowSelectInMultipleBoxes(LONG allow) = 0;
    /// The selection types (host codes) picks must have; none set accepts every type.
    virtual HRESULT SetSelectionFilters(SHORT count, const LONG* types) = 0;
    /// Answers 1.
    virtual HRESULT SetSelectionColor(VARIANT_BOOL enable, LONG color, VARIANT_BOOL* done) = 0;
    /// Makes this the box the user's picks go to; answers 1 (0 once the page has closed).
    virtual HRESULT SetSelectionFocus(VARIANT_BOOL* done) = 0;
    virtual HRESULT get_HasFocus(VARIANT_BOOL* focus) = 0;
    virtual HRESULT get_ItemCount(LONG* count) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageSelectionbox, IID_IPropertyManagerPageSelectionbox);

/// Holds one control created by ProgID.
struct IPropertyManagerPageActiveX : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    /// Creates the control registered under `progId`; `*done` 1. E_FAIL when the ProgID is
    /// unknown or the control does not start, E_UNEXPECTED when the holder already holds one.
    virtual HRESULT SetClass(BSTR progId, BSTR license, VARIANT_BOOL* done) = 0;
    /// The held control; null (S_OK) before SetClass.
    virtual HRESULT GetControl(IUnknown** control) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageActiveX, IID_IPropertyManagerPageActiveX);

struct IPropertyManagerPageBitmapButton : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    /// `*answer` -1 when the bitmap was taken, 0 for a null bitmap.
    virtual HRESULT SetBitmaps(LONGLONG bitmap, LONG first, LONG second, LONG third, SHORT* answer) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageBitmapButton, IID_IPropertyManagerPageBitmapButton);

/// Stored values only.
struct IPropertyManagerPageSlider : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    virtual HRESULT get_Position(LONG* value) = 0;
    virtual HRESULT put_Position(LONG value) = 0;
    virtual HRESULT get_Minimum(LONG* value) = 0;
    virtual HRESULT put_Minimum(LONG value) = 0;
    virtual HRESULT get_Maximum(LONG* value) = 0;
    virtual HRESULT put_Maximum(LONG value) = 0;
    virtual HRESULT get_LineSize(LONG* value) = 0;
    virtual HRESULT put_LineSize(LONG value) = 0;
    virtual HRESULT get_PageSize(LONG* value) = 0;
    virtual HRESULT put_PageSize(LONG value) = 0;
    virtual HRESULT get_ShowTicks(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_ShowTicks(VARIANT_BOOL value) = 0;
    /// Recorded only.
    virtual HRESULT SetTicks(LONGLONG first, LONGLONG second) = 0;
    /// Recorded only; answers 1.
    virtual HRESULT SetTickRange(LONG first, LONG second, VARIANT_BOOL* done) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageSlider, IID_IPropertyManagerPageSlider);

/// A group box; it answers the common control interface too. Option bit 1 makes it checkable.
struct IPropertyManagerPageGroup : IPropertyManagerPageControl {
    using ChainBase = IPropertyManagerPageControl;
    /// As the page's AddControl; the control belongs to this group.
    virtual HRESULT AddControl(LONG id, SHORT kind, BSTR caption, SHORT alignment, LONG options, BSTR tip,
                               IPropertyManagerPageControl** control) = 0;
    virtual HRESULT get_Expanded(VARIANT_BOOL* expanded) = 0;
    virtual HRESULT put_Expanded(VARIANT_BOOL expanded) = 0;
    virtual HRESULT get_Checked(VARIANT_BOOL* checked) = 0;
    virtual HRESULT put_Checked(VARIANT_BOOL checked) = 0;
};
KV_DECLARE_INTERFACE_ID(IPropertyManagerPageGroup, IID_IPropertyManagerPageGroup);
