#include "host/ui/pages/PageControls.h"

#include "platform/com/ControlSite.h"
#include "platform/mfc/window/CWnd.h"

#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/com/Activation.h"

#include <algorithm>

namespace kv::host {

bool PageControlCore::Reachable() const {
    if (!Enabled())
        return false;
    const PageControlCore* group = group_;
    return !group || group->Reachable();
}

bool PageControlCore::Displayed() const {
    if (!Visible())
        return false;
    const PageControlCore* group = group_;
    return !group || group->Displayed();
}

HRESULT CheckboxControl::put_Checked(VARIANT_BOOL checked) {
    checked_ = checked != 0;
    return Log("put_Checked", S_OK, id_, SHORT(checked));
}

void OptionControl::Choose() {
    checked_ = true;
    if (page_)
        page_->ClearOtherOptions(this);
}

HRESULT OptionControl::put_Checked(VARIANT_BOOL checked) {
    if (checked)
        Choose();
    else
        checked_ = false;
    return Log("put_Checked", S_OK, id_, SHORT(checked));
}

HRESULT OptionControl::get_Style(LONG* style) {
    if (!style)
        return E_POINTER;
    *style = style_;
    return S_OK;
}

HRESULT OptionControl::put_Style(LONG style) {
    style_ = style;
    return Log("put_Style", S_OK, id_, style);
}

HRESULT TextboxControl::put_Text(BSTR text) {
    text_ = InText(text);
    return Log("put_Text", S_OK, id_, text);
}

HRESULT TextboxControl::get_Style(LONG* style) {
    if (!style)
        return E_POINTER;
    *style = style_;
    return S_OK;
}

HRESULT TextboxControl::put_Style(LONG style) {
    style_ = style;
    return Log("put_Style", S_OK, id_, style);
}

// ---- item lists ----

SHORT ItemList::Find(const std::wstring& text) const {
    auto found = std::find(items_.begin(), items_.end(), text);
    return found == items_.end() ? SHORT(-1) : SHORT(found - items_.begin());
}

HRESULT ItemList::Add(SHORT count, BSTR* items) {
    if (count < 0 || (count > 0 && !items))
        return E_INVALIDARG;
    return Guarded([&] {
        for (SHORT i = 0; i < count; ++i)
            items_.push_back(InText(items[i]));
        return S_OK;
    });
}

HRESULT ItemList::ItemText(SHORT index, BSTR* text) const {
    if (!text)
        return E_POINTER;
    bool inside = index >= 0 && std::size_t(index) < items_.size();
    return TextOut(inside ? items_[std::size_t(index)] : std::wstring(), text);
}

bool ItemList::Select(SHORT index) {
    if (index < -1 || (index >= 0 && std::size_t(index) >= items_.size()))
        return false;
    selection_ = index;
    return true;
}

HRESULT ListboxControl::Clear() {
    items_.clear();
    selection_ = -1;
    return Log("Clear", S_OK, id_);
}

HRESULT ListboxControl::AddItems(SHORT count, BSTR* items) {
    return Log("AddItems", Add(count, items), id_, count);
}

HRESULT ListboxControl::AddItem(BSTR item) {
    return Log("AddItem", Add(1, &item), id_, item);
}

HRESULT ListboxControl::get_ItemCount(SHORT* count) {
    if (!count)
        return E_POINTER;
    *count = SHORT(items_.size());
    return S_OK;
}

HRESULT ListboxControl::get_CurrentSelection(SHORT* index) {
    if (!index)
        return E_POINTER;
    *index = selection_;
    return S_OK;
}

HRESULT ListboxControl::put_CurrentSelection(SHORT index) {
    return Log("put_CurrentSelection", Select(index) ? S_OK : E_INVALIDARG, id_, index);
}

bool ComboboxControl::Choose(SHORT index) {
    if (index < 0 || !Select(index))
        return false;
    editText_ = items_[std::size_t(index)];
    return true;
}

void ComboboxControl::Type(std::wstring text) {
    editText_ = std::move(text);
    selection_ = Find(editText_);
}

HRESULT ComboboxControl::Clear() {
    items_.clear();
    selection_ = -1;
    return Log("Clear", S_OK, id_);
}

HRESULT ComboboxControl::AddItems(SHORT count, BSTR* items) {
    return Log("AddItems", Add(count, items), id_, count);
}

HRESULT ComboboxControl::AddItem(BSTR item) {
    return Log("AddItem", Add(1, &item), id_, item);
}

HRESULT ComboboxControl::get_ItemCount(SHORT* count) {
    if (!count)
        return E_POINTER;
    *count = SHORT(items_.size());
    return S_OK;
}

HRESULT ComboboxControl::get_CurrentSelection(SHORT* index) {
    if (!index)
        return E_POINTER;
    *index = selection_;
    return S_OK;
}

HRESULT ComboboxControl::put_CurrentSelection(SHORT index) {
    if (index == -1) {
        selection_ = -1;
        return Log("put_CurrentSelection", S_OK, id_, index);
    }
    return Log("put_CurrentSelection", Choose(index) ? S_OK : E_INVALIDARG, id_, index);
}

HRESULT ComboboxControl::GetItemText(SHORT index, BSTR* text) {
    if (index == -1)
        return TextOut(editText_, text);
    return ItemText(index, text);
}

HRESULT ComboboxControl::put_EditText(BSTR text) {
    Type(InText(text));
    return Log("put_EditText", S_OK, id_, text);
}

HRESULT ComboboxControl::DeleteItem(SHORT index, SHORT* answer) {
    if (!answer)
        return E_POINTER;
    if (index < 0 || std::size_t(index) >= items_.size()) {
        *answer = -1;
        return Log("DeleteItem", S_OK, id_, index);
    }
    items_.erase(items_.begin() + index);
    if (selection_ == index)
        selection_ = -1;
    else if (selection_ > index)
        --selection_;
    *answer = 0;
    return Log("DeleteItem", S_OK, id_, index);
}

// ---- number box ----

double NumberboxControl::Enter(double value) {
    if (ranged_)
        value = std::clamp(value, minimum_, maximum_);
    if (units_ == 1)
        value = double(LONGLONG(value < 0 ? value - 0.5 : value + 0.5));
    value_ = value;
    return value_;
}

HRESULT NumberboxControl::SetRange(LONG units, double maximum, double minimum, double increment,
                                   VARIANT_BOOL inclusive) {
    if (units < 1 || units > 4 || !(minimum <= maximum))
        return Log("SetRange", E_INVALIDARG, id_, units, maximum, minimum, increment);
    units_ = units;
    maximum_ = maximum;
    minimum_ = minimum;
    ranged_ = true;
    return Log("SetRange", S_OK, id_, units, maximum, minimum, increment, SHORT(inclusive));
}

HRESULT NumberboxControl::get_Value(double* value) {
    if (!value)
        return E_POINTER;
    *value = value_;
    return S_OK;
}

HRESULT NumberboxControl::put_Value(double value) {
    value_ = value;
    return Log("put_Value", S_OK, id_, value);
}

// ---- selection box ----

bool SelectionboxControl::Accepts(LONG type) const {
    return filters_.empty() || std::find(filters_.begin(), filters_.end(), type) != filters_.end();
}

HRESULT SelectionboxControl::get_Mark(LONG* mark) {
    if (!mark)
        return E_POINTER;
    *mark = mark_;
    return S_OK;
}

HRESULT SelectionboxControl::put_Mark(LONG mark) {
    mark_ = mark;
    if (page_)
        shown_ = page_->Entries(mark_);
    return Log("put_Mark", S_OK, id_, mark);
}

HRESULT SelectionboxControl::put_SingleEntityOnly(VARIANT_BOOL single) {
    return Log("put_SingleEntityOnly", S_OK, id_, SHORT(single));
}

HRESULT SelectionboxControl::put_AllowSelectInMultipleBoxes(LONG allow) {
    return Log("put_AllowSelectInMultipleBoxes", S_OK, id_, allow);
}

HRESULT SelectionboxControl::SetSelectionFilters(SHORT count, const LONG* types) {
    if (count < 0 || (count > 0 && !types))
        return Log("SetSelectionFilters", E_INVALIDARG, id_, count);
    return Guarded([&] {
        filters_.assign(types, types + count);
        return Log("SetSelectionFilters", S_OK, id_, count);
    });
}

HRESULT SelectionboxControl::SetSelectionColor(VARIANT_BOOL enable, LONG color, VARIANT_BOOL* done) {
    if (done)
        *done = 1;
    return Log("SetSelectionColor", S_OK, id_, SHORT(enable), color);
}

HRESULT SelectionboxControl::SetSelectionFocus(VARIANT_BOOL* done) {
    if (!page_ || page_->IsClosed()) {
        if (done)
            *done = 0;
        return Log("SetSelectionFocus", S_OK, id_);
    }
    page_->SetFocusBox(this);
    if (done)
        *done = 1;
    return Log("SetSelectionFocus", S_OK, id_);
}

HRESULT SelectionboxControl::get_HasFocus(VARIANT_BOOL* focus) {
    return Flag(page_ && page_->FocusBox() == this, focus);
}

HRESULT SelectionboxControl::get_ItemCount(LONG* count) {
    if (!count)
        return E_POINTER;
    *count = page_ ? LONG(page_->Entries(mark_).size()) : 0;
    return S_OK;
}

// ---- ActiveX holder, bitmap button, slider ----

ActiveXHolder::~ActiveXHolder() {
    control_ = nullptr;
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
}

HRESULT ActiveXHolder::SetClass(BSTR progId, BSTR, VARIANT_BOOL* done) {
    if (!progId || !*progId)
        return Log("SetClass", E_INVALIDARG, id_);
    if (control_)
        return Log("SetClass", E_UNEXPECTED, id_, progId);
    if (!window_)
        window_ = CreateWindowExW(0, L"Static", caption_.c_str(), WS_VISIBLE, 0, 0, kPageWidth, height_,
                                  nullptr, nullptr, nullptr, nullptr);
    kv::ComPtr<IUnknown> created;
    if (!window_ ||
        FAILED(kv::com::CreateControl(progId, window_, RECT{0, 0, kPageWidth, height_},
                                      created.GetAddressOf())) ||
        !created)
        return Log("SetClass", E_FAIL, id_, progId);
    control_ = created;
    if (done)
        *done = 1;
    return Log("SetClass", S_OK, id_, progId);
}

HRESULT ActiveXHolder::GetControl(IUnknown** control) {
    return HandOut(control_.Get(), control);
}

HRESULT BitmapButtonControl::SetBitmaps(LONGLONG bitmap, LONG first, LONG second, LONG third, SHORT* answer) {
    if (!answer)
        return E_POINTER;
    *answer = bitmap ? -1 : 0;
    return Log("SetBitmaps", S_OK, id_, static_cast<long long>(bitmap), first, second, third);
}

HRESULT SliderControl::put_ShowTicks(VARIANT_BOOL value) {
    showTicks_ = value != 0;
    return Log("put_ShowTicks", S_OK, id_, SHORT(value));
}

HRESULT SliderControl::SetTicks(LONGLONG first, LONGLONG second) {
    return Log("SetTicks", S_OK, id_, static_cast<long long>(first), static_cast<long long>(second));
}

HRESULT SliderControl::SetTickRange(LONG first, LONG second, VARIANT_BOOL* done) {
    if (done)
        *done = 1;
    return Log("SetTickRange", S_OK, id_, first, second);
}

HRESULT SliderControl::Get(LONG stored, LONG* value) {
    if (!value)
        return E_POINTER;
    *value = stored;
    return S_OK;
}

HRESULT SliderControl::Put(const char* name, LONG& stored, LONG value) {
    stored = value;
    return Log(name, S_OK, id_, value);
}

// ---- group box ----

GroupBox::GroupBox(PropertyManagerPage* page, LONG id, std::wstring caption, LONG options)
    : PageControl(page, nullptr, id, std::move(caption), {}), options_(options) {}

HRESULT GroupBox::AddControl(LONG id, SHORT kind, BSTR caption, SHORT, LONG options, BSTR tip,
                             IPropertyManagerPageControl** control) {
    if (!control)
        return E_POINTER;
    if (!page_)
        return Log("AddControl", E_FAIL, id_, id, kind);
    return page_->AddControlTo(this, id, kind, caption, options, tip, control);
}

HRESULT GroupBox::put_Expanded(VARIANT_BOOL expanded) {
    expanded_ = expanded != 0;
    return Log("put_Expanded", S_OK, id_, SHORT(expanded));
}

HRESULT GroupBox::put_Checked(VARIANT_BOOL checked) {
    checked_ = checked != 0;
    return Log("put_Checked", S_OK, id_, SHORT(checked));
}

} // namespace kv::host
