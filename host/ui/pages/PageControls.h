// The controls of a PropertyManager page: state holders the tool writes without notice and the
// page changes for the user's actions before it tells the handler.
#pragma once

#include "host/api/IPropertyManagerPage.h"
#include "host/model/HostObject.h"
#include "host/model/VariantArrays.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

namespace kv::host {

class PropertyManagerPage;
class GroupBox;

/// What the page knows of each control, whatever its kind.
class PageControlCore {
public:
    PageControlCore(PropertyManagerPage* page, GroupBox* group, LONG id)
        : page_(page), group_(group), id_(id) {}
    virtual ~PageControlCore() = default;

    LONG Id() const { return id_; }
    /// The group holding the control; null for a control on the page itself.
    GroupBox* Group() const { return group_; }
    /// The page is gone: calls that need it answer E_FAIL from now on.
    void DetachPage() { page_ = nullptr; }
    /// Whether the user can act on the control: it is enabled, and so is every group holding it.
    /// A disabled control takes no click, pick, text or choice.
    bool Reachable() const;
    /// The control's own enabled flag, whatever its group's.
    virtual bool Enabled() const = 0;
    /// Whether the user sees the control: it is visible, and so is every group holding it.
    bool Displayed() const;
    /// The control's own visible flag, whatever its group's.
    virtual bool Visible() const = 0;
    /// The caption the control shows (a label's text, a button's or a group's title).
    virtual std::wstring Caption() const = 0;

protected:
    PropertyManagerPage* page_;
    GroupBox* group_;
    LONG id_;
};

/// The members every control answers, over the chain `Chain` of its kind.
template <class Chain> class PageControl : public HostObject<Chain>, public PageControlCore {
public:
    PageControl(PropertyManagerPage* page, GroupBox* group, LONG id, std::wstring caption, std::wstring tip)
        : HostObject<Chain>("page control"), PageControlCore(page, group, id), caption_(std::move(caption)),
          tip_(std::move(tip)) {}

    HRESULT get_Id(LONG* id) override {
        if (!id)
            return E_POINTER;
        *id = id_;
        return S_OK;
    }
    HRESULT get_Visible(VARIANT_BOOL* visible) override { return Flag(visible_, visible); }
    HRESULT put_Visible(VARIANT_BOOL visible) override {
        visible_ = visible != 0;
        return this->Log("put_Visible", S_OK, id_, SHORT(visible));
    }
    bool Enabled() const override { return enabled_; }
    bool Visible() const override { return visible_; }
    std::wstring Caption() const override { return caption_; }
    HRESULT get_Enabled(VARIANT_BOOL* enabled) override { return Flag(enabled_, enabled); }
    HRESULT put_Enabled(VARIANT_BOOL enabled) override {
        enabled_ = enabled != 0;
        return this->Log("put_Enabled", S_OK, id_, SHORT(enabled));
    }
    HRESULT put_Left(SHORT left) override { return this->Log("put_Left", S_OK, id_, left); }
    HRESULT put_Top(SHORT top) override { return this->Log("put_Top", S_OK, id_, top); }
    HRESULT put_Width(SHORT width) override { return this->Log("put_Width", S_OK, id_, width); }
    HRESULT get_Height(SHORT* height) override {
        if (!height)
            return E_POINTER;
        *height = height_;
        return S_OK;
    }
    HRESULT put_Height(SHORT height) override {
        height_ = height;
        return this->Log("put_Height", S_OK, id_, height);
    }
    HRESULT get_Tip(BSTR* tip) override { return TextOut(tip_, tip); }
    HRESULT put_Tip(BSTR tip) override {
        tip_ = InText(tip);
        return this->Log("put_Tip", S_OK, id_, tip);
    }
    HRESULT put_BackgroundColor(LONG color) override {
        return this->Log("put_BackgroundColor", S_OK, id_, color);
    }
    HRESULT put_Indent(LONG indent) override { return this->Log("put_Indent", S_OK, id_, indent); }
    HRESULT SetPictureLabelByName(BSTR bitmap, BSTR mask, VARIANT_BOOL* done) override {
        if (done)
            *done = 1;
        return this->Log("SetPictureLabelByName", S_OK, id_, bitmap, mask);
    }
    HRESULT SetStandardPictureLabel(LONG code, VARIANT_BOOL* done) override {
        if (done)
            *done = 1;
        return this->Log("SetStandardPictureLabel", S_OK, id_, code);
    }

protected:
    static HRESULT Flag(bool value, VARIANT_BOOL* out) {
        if (!out)
            return E_POINTER;
        *out = value ? 1 : 0;
        return S_OK;
    }
    HRESULT CaptionOut(BSTR* caption) const { return TextOut(caption_, caption); }
    HRESULT CaptionIn(BSTR caption) {
        caption_ = InText(caption);
        return this->Log("put_Caption", S_OK, id_, caption);
    }

    std::wstring caption_;
    std::wstring tip_;
    bool visible_ = true;
    bool enabled_ = true;
    SHORT height_ = 0;
};

class LabelControl final : public PageControl<IPropertyManagerPageLabel> {
public:
    using PageControl::PageControl;
    HRESULT get_Caption(BSTR* caption) override { return CaptionOut(caption); }
    HRESULT put_Caption(BSTR caption) override { return CaptionIn(caption); }
};

class ButtonControl final : public PageControl<IPropertyManagerPageButton> {
public:
    using PageControl::PageControl;
    HRESULT get_Caption(BSTR* caption) override { return CaptionOut(caption); }
    HRESULT put_Caption(BSTR caption) override { return CaptionIn(caption); }
};

class CheckboxControl final : public PageControl<IPropertyManagerPageCheckbox> {
public:
    using PageControl::PageControl;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

    HRESULT get_Checked(VARIANT_BOOL* checked) override { return Flag(checked_, checked); }
    HRESULT put_Checked(VARIANT_BOOL checked) override;
    HRESULT get_Caption(BSTR* caption) override { return CaptionOut(caption); }
    HRESULT put_Caption(BSTR caption) override { return CaptionIn(caption); }

private:
    bool checked_ = false;
};

class OptionControl final : public PageControl<IPropertyManagerPageOption> {
public:
    using PageControl::PageControl;
    bool Checked() const { return checked_; }
    /// Checks this option and clears the others of its run.
    void Choose();
    /// Style 1 starts a run of options that exclude each other.
    LONG Style() const { return style_; }
    void Clear() { checked_ = false; }

    HRESULT get_Checked(VARIANT_BOOL* checked) override { return Flag(checked_, checked); }
    HRESULT put_Checked(VARIANT_BOOL checked) override;
    HRESULT get_Caption(BSTR* caption) override { return CaptionOut(caption); }
    HRESULT put_Caption(BSTR caption) override { return CaptionIn(caption); }
    HRESULT get_Style(LONG* style) override;
    HRESULT put_Style(LONG style) override;

private:
    bool checked_ = false;
    LONG style_ = 0;
};

class TextboxControl final : public PageControl<IPropertyManagerPageTextbox> {
public:
    using PageControl::PageControl;
    void SetText(std::wstring text) { text_ = std::move(text); }
    const std::wstring& GetText() const { return text_; }

    HRESULT get_Text(BSTR* text) override { return TextOut(text_, text); }
    HRESULT put_Text(BSTR text) override;
    HRESULT get_Style(LONG* style) override;
    HRESULT put_Style(LONG style) override;

private:
    std::wstring text_;
    LONG style_ = 0;
};

/// The item list list boxes and combo boxes share.
class ItemList {
public:
    SHORT Selection() const { return selection_; }
    /// The index of the item `text` (exact), -1 when none.
    SHORT Find(const std::wstring& text) const;
    const std::vector<std::wstring>& Items() const { return items_; }

protected:
    HRESULT Add(SHORT count, BSTR* items);
    HRESULT ItemText(SHORT index, BSTR* text) const;
    bool Select(SHORT index);

    std::vector<std::wstring> items_;
    SHORT selection_ = -1;
};

class ListboxControl final : public PageControl<IPropertyManagerPageListbox>, public ItemList {
public:
    using PageControl::PageControl;
    /// The user's choice; false for an index outside the list.
    bool Choose(SHORT index) { return Select(index); }

    HRESULT Clear() override;
    HRESULT AddItems(SHORT count, BSTR* items) override;
    HRESULT AddItem(BSTR item) override;
    HRESULT get_ItemCount(SHORT* count) override;
    HRESULT get_CurrentSelection(SHORT* index) override;
    HRESULT put_CurrentSelection(SHORT index) override;
    HRESULT GetItemText(SHORT index, BSTR* text) override { return ItemText(index, text); }
    HRESULT SetValue(LONG value) override { return Log("SetValue", S_OK, id_, value); }
};

class ComboboxControl final : public PageControl<IPropertyManagerPageCombobox>, public ItemList {
public:
    using PageControl::PageControl;
    /// The user's choice of an item: its text fills the edit field. False outside the list.
    bool Choose(SHORT index);
    /// The user's typing: the selection follows an item with exactly that text.
    void Type(std::wstring text);

    HRESULT Clear() override;
    HRESULT AddItems(SHORT count, BSTR* items) override;
    HRESULT AddItem(BSTR item) override;
    HRESULT get_ItemCount(SHORT* count) override;
    HRESULT get_CurrentSelection(SHORT* index) override;
    HRESULT put_CurrentSelection(SHORT index) override;
    HRESULT GetItemText(SHORT index, BSTR* text) override;
    HRESULT get_EditText(BSTR* text) override { return TextOut(editText_, text); }
    HRESULT put_EditText(BSTR text) override;
    HRESULT DeleteItem(SHORT index, SHORT* answer) override;
    HRESULT SetValue(LONG value) override { return Log("SetValue", S_OK, id_, value); }

private:
    std::wstring editText_;
};

class NumberboxControl final : public PageControl<IPropertyManagerPageNumberbox> {
public:
    using PageControl::PageControl;
    /// The user's entry, kept inside the range; answers the value taken.
    double Enter(double value);

    HRESULT SetRange(LONG units, double maximum, double minimum, double increment,
                     VARIANT_BOOL inclusive) override;
    HRESULT get_Value(double* value) override;
    HRESULT put_Value(double value) override;

private:
    double value_ = 0.0;
    bool ranged_ = false;
    LONG units_ = 2;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
};

class SelectionboxControl final : public PageControl<IPropertyManagerPageSelectionbox> {
public:
    using PageControl::PageControl;
    LONG Mark() const { return mark_; }
    /// Whether a pick of selection type `type` may enter the box.
    bool Accepts(LONG type) const;
    /// The entries the box showed when the page last looked (compared by pointer only).
    std::vector<IDispatch*>& Shown() { return shown_; }

    HRESULT get_Mark(LONG* mark) override;
    HRESULT put_Mark(LONG mark) override;
    HRESULT put_SingleEntityOnly(VARIANT_BOOL single) override;
    HRESULT put_AllowSelectInMultipleBoxes(LONG allow) override;
    HRESULT SetSelectionFilters(SHORT count, const LONG* types) override;
    HRESULT SetSelectionColor(VARIANT_BOOL enable, LONG color, VARIANT_BOOL* done) override;
    HRESULT SetSelectionFocus(VARIANT_BOOL* done) override;
    HRESULT get_HasFocus(VARIANT_BOOL* focus) override;
    HRESULT get_ItemCount(LONG* count) override;

private:
    LONG mark_ = 0;
    std::vector<LONG> filters_;
    std::vector<IDispatch*> shown_;
};

/// Holds one control by ProgID in a window of the page's width and the holder's height.
class ActiveXHolder final : public PageControl<IPropertyManagerPageActiveX> {
public:
    /// The width of a page's controls, in pixels.
    static constexpr int kPageWidth = 260;

    using PageControl::PageControl;
    ~ActiveXHolder() override;
    HRESULT SetClass(BSTR progId, BSTR license, VARIANT_BOOL* done) override;
    HRESULT GetControl(IUnknown** control) override;
    /// The holder's window, parent of its control's window; null before SetClass.
    HWND Window() const { return window_; }

private:
    kv::ComPtr<IUnknown> control_;
    HWND window_ = nullptr;
};

class BitmapButtonControl final : public PageControl<IPropertyManagerPageBitmapButton> {
public:
    using PageControl::PageControl;
    HRESULT SetBitmaps(LONGLONG bitmap, LONG first, LONG second, LONG third, SHORT* answer) override;
};

class SliderControl final : public PageControl<IPropertyManagerPageSlider> {
public:
    using PageControl::PageControl;
    void SetPosition(LONG position) { position_ = position; }

    HRESULT get_Position(LONG* value) override { return Get(position_, value); }
    HRESULT put_Position(LONG value) override { return Put("put_Position", position_, value); }
    HRESULT get_Minimum(LONG* value) override { return Get(minimum_, value); }
    HRESULT put_Minimum(LONG value) override { return Put("put_Minimum", minimum_, value); }
    HRESULT get_Maximum(LONG* value) override { return Get(maximum_, value); }
    HRESULT put_Maximum(LONG value) override { return Put("put_Maximum", maximum_, value); }
    HRESULT get_LineSize(LONG* value) override { return Get(lineSize_, value); }
    HRESULT put_LineSize(LONG value) override { return Put("put_LineSize", lineSize_, value); }
    HRESULT get_PageSize(LONG* value) override { return Get(pageSize_, value); }
    HRESULT put_PageSize(LONG value) override { return Put("put_PageSize", pageSize_, value); }
    HRESULT get_ShowTicks(VARIANT_BOOL* value) override { return Flag(showTicks_, value); }
    HRESULT put_ShowTicks(VARIANT_BOOL value) override;
    HRESULT SetTicks(LONGLONG first, LONGLONG second) override;
    HRESULT SetTickRange(LONG first, LONG second, VARIANT_BOOL* done) override;

private:
    static HRESULT Get(LONG stored, LONG* value);
    HRESULT Put(const char* name, LONG& stored, LONG value);

    LONG position_ = 0, minimum_ = 0, maximum_ = 0, lineSize_ = 0, pageSize_ = 0;
    bool showTicks_ = false;
};

class GroupBox final : public PageControl<IPropertyManagerPageGroup> {
public:
    GroupBox(PropertyManagerPage* page, LONG id, std::wstring caption, LONG options);
    /// Created with option bit 1: the user can check and clear it.
    bool Checkable() const { return (options_ & 1) != 0; }
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

    HRESULT AddControl(LONG id, SHORT kind, BSTR caption, SHORT alignment, LONG options, BSTR tip,
                       IPropertyManagerPageControl** control) override;
    HRESULT get_Expanded(VARIANT_BOOL* expanded) override { return Flag(expanded_, expanded); }
    HRESULT put_Expanded(VARIANT_BOOL expanded) override;
    HRESULT get_Checked(VARIANT_BOOL* checked) override { return Flag(checked_, checked); }
    HRESULT put_Checked(VARIANT_BOOL checked) override;

private:
    LONG options_;
    bool expanded_ = true;
    bool checked_ = false;
};

} // namespace kv::host
