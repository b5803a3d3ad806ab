/*
 * Wraps the controls of a host property page, from labels and buttons to selection boxes and
 * ActiveX holders. An object is constructed with its id, kind and texts, but gets its host control
 * only when AddThrough or AddToPage creates it on a page or group. From then on it holds
 * m_pControl for the common settings and m_pTyped for the kind's own interface, and its methods
 * forward to one of them. Before that, setters skip the host call and their values are lost,
 * except that a number box keeps its range for a later ApplyRange.
 */
#include "pageframework/page/dnPMPageCtrl.h"

#include "platform/com/Bstr.h"

namespace {

/// A BSTR made from a text for one host call.
_bstr_t HostText(const CString& text) {
    // The temporary lives to the end of the full expression, so it can go straight into a host
    // call. Code that needs the raw BSTR for longer must keep the _bstr_t in a named local, as
    // SetSingleItem does.
    return _bstr_t(text.GetString());
}

/// The text of a BSTR the caller hands over ("" for none); the BSTR is freed.
CString TakeText(BSTR text) {
    // Ownership is taken before the copy is made, so the BSTR is freed even if building the
    // CString throws.
    const _bstr_t owned(text, false);
    return CString(text ? text : L"");
}

} // namespace

// The braces are part of the form that CLSIDFromString accepts. dnMakeTreeEvents parses this text
// and uses the result both to connect the sink and to let it answer for the event interface.
const wchar_t* const g_treePanelEventIid = L"{736ABEB9-B2E2-4F93-B6A2-81B57AB33BB0}";

// ---- dnPMPageCtrl ----

dnPMPageCtrl::dnPMPageCtrl(unsigned id, short kind, const CString& caption, short alignment, long options,
                           const CString& tip)
    : m_id(id), m_kind(kind), m_caption(caption), m_alignment(alignment), m_options(options), m_tip(tip) {}

dnPMPageCtrl::~dnPMPageCtrl() {
    // Derived destructors run earlier, so a kind that calls ReleaseTyped in its own drops the
    // typed pointer before this one.
    m_pControl = nullptr;
}

void dnPMPageCtrl::ReleaseTyped() {
    m_pTyped = nullptr;
}

// Creates the control on a page or group and then asks it for the kind's own interface. The query
// result is stored through a cast, so iid must be the interface that the derived class calls
// through Host().
template <class Host> int dnPMPageCtrl::AddThrough(Host* host, const IID& iid) {
    if (!host)
        return 0;
    const _bstr_t caption = HostText(m_caption);
    const _bstr_t tip = HostText(m_tip);
    HRESULT hr =
        host->AddControl(static_cast<LONG>(m_id), m_kind, caption, m_alignment, m_options, tip, &m_pControl);
    if (FAILED(hr) || !m_pControl)
        return 0;
    // The result is not part of the return value: 1 means that the control exists, and the typed
    // pointer stays empty if the control lacks the interface.
    m_pControl->QueryInterface(iid, reinterpret_cast<void**>(&m_pTyped));
    return 1;
}
// The template body is in this source file, so the two host types it is used with are instantiated
// here for callers in other source files.
template int dnPMPageCtrl::AddThrough(IPropertyManagerPage*, const IID&);
template int dnPMPageCtrl::AddThrough(IPropertyManagerPageGroup*, const IID&);

// As with the setters that follow, a call before the control exists does nothing and is not
// remembered, so it has to come after the control has been added.
void dnPMPageCtrl::SetVisible(short visible) {
    if (m_pControl)
        m_pControl->put_Visible(visible);
}

void dnPMPageCtrl::SetBackgroundColor(long color) {
    if (m_pControl)
        m_pControl->put_BackgroundColor(color);
}

void dnPMPageCtrl::SetEnabled(short enabled) {
    if (m_pControl)
        m_pControl->put_Enabled(enabled);
}

void dnPMPageCtrl::SetLeft(short value) {
    if (m_pControl)
        m_pControl->put_Left(value);
}

void dnPMPageCtrl::SetTop(short value) {
    if (m_pControl)
        m_pControl->put_Top(value);
}

void dnPMPageCtrl::SetWidth(short value) {
    if (m_pControl)
        m_pControl->put_Width(value);
}

void dnPMPageCtrl::SetTip(const CString& tip) {
    // Changes only the live control. m_tip keeps the constructor's text, which is what AddThrough
    // sends.
    if (m_pControl)
        m_pControl->put_Tip(HostText(tip));
}

short dnPMPageCtrl::SetPictureLabel(const CString& bitmap, const CString& mask) {
    if (!m_pControl)
        return 0;
    VARIANT_BOOL answer = 0;
    HRESULT hr = m_pControl->SetPictureLabelByName(HostText(bitmap), HostText(mask), &answer);
    return FAILED(hr) ? static_cast<short>(hr) : answer;
}

// Despite the general name, the code chooses one of the host's standard picture labels.
short dnPMPageCtrl::CallHostOption(long code) {
    if (!m_pControl)
        return 0;
    VARIANT_BOOL answer = 0;
    HRESULT hr = m_pControl->SetStandardPictureLabel(code, &answer);
    return FAILED(hr) ? static_cast<short>(hr) : answer;
}

// ---- simple kinds ----

dnPMPageLabelCtrl::dnPMPageLabelCtrl(unsigned id, const CString& text)
    : dnPMPageTypedCtrl(id, 1, text, 1, 7, CString()) {}

void dnPMPageLabelCtrl::SetCaption(const CString& text) {
    if (Host())
        Host()->put_Caption(HostText(text));
}

dnPMPageBtnCtrl::dnPMPageBtnCtrl(unsigned id, const CString& caption, const CString& tip)
    : dnPMPageTypedCtrl(id, 3, caption, 2, 7, tip) {}

void dnPMPageBtnCtrl::SetCaption(const CString& text) {
    if (Host())
        Host()->put_Caption(HostText(text));
}

dnPMPageCheckCtrl::dnPMPageCheckCtrl(unsigned id, const CString& caption, const CString& tip)
    : dnPMPageTypedCtrl(id, 2, caption, 2, 7, tip) {}

void dnPMPageCheckCtrl::SetChecked(short state) {
    if (Host())
        Host()->put_Checked(state);
}

bool dnPMPageCheckCtrl::GetChecked() const {
    VARIANT_BOOL state = 0;
    return Host() && SUCCEEDED(Host()->get_Checked(&state)) && state == 1;
}

void dnPMPageCheckCtrl::SetCaption(const CString& text) {
    if (Host())
        Host()->put_Caption(HostText(text));
}

dnPMPageRadioBtnCtrl::dnPMPageRadioBtnCtrl(unsigned id, const CString& caption, const CString& tip)
    : dnPMPageTypedCtrl(id, 4, caption, 2, 7, tip) {}

void dnPMPageRadioBtnCtrl::SetChecked(short state) {
    if (Host())
        Host()->put_Checked(state);
}

bool dnPMPageRadioBtnCtrl::GetChecked() const {
    VARIANT_BOOL state = 0;
    return Host() && SUCCEEDED(Host()->get_Checked(&state)) && state == 1;
}

void dnPMPageRadioBtnCtrl::SetCaption(const CString& text) {
    if (Host())
        Host()->put_Caption(HostText(text));
}

void dnPMPageRadioBtnCtrl::SetStyle(long style) {
    if (Host())
        Host()->put_Style(style);
}

long dnPMPageRadioBtnCtrl::GetStyle() const {
    LONG style = 0;
    if (Host())
        Host()->get_Style(&style);
    return style;
}

dnPMPageTextBoxCtrl::dnPMPageTextBoxCtrl(unsigned id, const CString& text)
    : dnPMPageTypedCtrl(id, 5, text, 1, 7, CString()) {}

// A missing host object counts as success here and in most of the BOOL methods below, so FALSE
// means that the host refused the call.
BOOL dnPMPageTextBoxCtrl::SetText(const CString& text) {
    return !Host() || SUCCEEDED(Host()->put_Text(HostText(text)));
}

// Only the host writes *text. Without a host object the answer is TRUE and *text is untouched, so
// the caller should set it to null first and free the BSTR afterwards.
BOOL dnPMPageTextBoxCtrl::GetText(BSTR* text) {
    return !Host() || SUCCEEDED(Host()->get_Text(text));
}

BOOL dnPMPageTextBoxCtrl::SetStyle(long style) {
    return !Host() || SUCCEEDED(Host()->put_Style(style));
}

dnPMPageListBoxCtrl::dnPMPageListBoxCtrl(unsigned id, const CString& text)
    : dnPMPageTypedCtrl(id, 6, text, 1, 7, CString()) {}

BOOL dnPMPageListBoxCtrl::SetItems(short count, BSTR* items) {
    if (!Host())
        return TRUE;
    // AddItems appends, so the old entries go first to make this a replacement. If adding then
    // fails, the list is left without its old entries.
    ClearItems();
    return SUCCEEDED(Host()->AddItems(count, items));
}

BOOL dnPMPageListBoxCtrl::SetSingleItem(const CString& text) {
    // The array below holds only the raw pointer, so this local must live until SetItems returns.
    const _bstr_t item = HostText(text);
    BSTR items[] = {item.GetBSTR()};
    return SetItems(1, items);
}

BOOL dnPMPageListBoxCtrl::ClearItems() {
    return !Host() || SUCCEEDED(Host()->Clear());
}

short dnPMPageListBoxCtrl::GetCurSel() const {
    // Stays -1 when there is no host object, so callers can treat that as no selection.
    SHORT index = -1;
    if (Host())
        Host()->get_CurrentSelection(&index);
    return index;
}

BOOL dnPMPageListBoxCtrl::SetCurSel(short index) {
    return !Host() || SUCCEEDED(Host()->put_CurrentSelection(index));
}

BOOL dnPMPageListBoxCtrl::SetHeight(short height) {
    return !Host() || SUCCEEDED(Host()->put_Height(height));
}

// The caller receives the BSTR itself and must free it; without a host object it is not written
// although the answer is TRUE.
BOOL dnPMPageListBoxCtrl::GetItemTextRaw(short index, BSTR* text) {
    return !Host() || SUCCEEDED(Host()->GetItemText(index, text));
}

BOOL dnPMPageListBoxCtrl::ApplyValue(long value) {
    return !Host() || SUCCEEDED(Host()->SetValue(value));
}

dnPMPageComboCtrl::dnPMPageComboCtrl(unsigned id, const CString& caption, const CString& tip)
    : dnPMPageTypedCtrl(id, 7, caption, 2, 7, tip) {}

int dnPMPageComboCtrl::AddItems(int count, const CString* items) {
    // Appends one text per host call and ignores each result, so a refused text does not stop the
    // rest. Unlike the list box's SetItems it keeps existing entries, so filling the box twice
    // doubles them. A count of 0 or less adds nothing, and the return value is 1 in every case.
    for (int i = 0; Host() && i < count; ++i) {
        const _bstr_t item = HostText(items[i]);
        BSTR one[] = {item.GetBSTR()};
        Host()->AddItems(1, one);
    }
    return 1;
}

short dnPMPageComboCtrl::GetCurSel() const {
    SHORT index = -1;
    if (Host())
        Host()->get_CurrentSelection(&index);
    return index;
}

void dnPMPageComboCtrl::SetCurSel(short index) {
    if (Host())
        Host()->put_CurrentSelection(index);
}

CString dnPMPageComboCtrl::GetItemText(short index) const {
    BSTR text = nullptr;
    // A failed call and a missing host object both give "", the same as an entry with empty text.
    if (!Host() || FAILED(Host()->GetItemText(index, &text)))
        return TakeText(nullptr);
    return TakeText(text);
}

CString dnPMPageComboCtrl::SetEditText(const CString& text) {
    if (Host())
        Host()->put_EditText(HostText(text));
    // Hands back the caller's text, not what the host shows, so it says nothing about whether the
    // change was accepted.
    return text;
}

BOOL dnPMPageComboCtrl::DeleteItem(short index) {
    // Starts at -1 so that a call that succeeds without giving an answer is not taken for a
    // deletion; only 0 counts as one.
    SHORT answer = -1;
    return Host() && SUCCEEDED(Host()->DeleteItem(index, &answer)) && answer == 0;
}

BOOL dnPMPageComboCtrl::ApplyValue(long value) {
    // Unlike the list box's ApplyValue, this gives FALSE when there is no host object.
    return Host() && SUCCEEDED(Host()->SetValue(value));
}

// ---- group box ----

dnPMPageGroupCtrl::dnPMPageGroupCtrl(unsigned id, const CString& caption, long options)
    : dnPMPageCtrl(id, -1, caption, 1, options + 4, CString()) {}

dnPMPageGroupCtrl::~dnPMPageGroupCtrl() {
    // Drops the group interface here, ahead of the control pointer that the base destructor
    // releases.
    ReleaseTyped();
}

int dnPMPageGroupCtrl::AddToPage(IPropertyManagerPage* page) {
    if (!page)
        return 0;
    IPropertyManagerPageGroup* group = nullptr;
    // m_options already includes the 4 that the constructor adds: a group built with options 8 is
    // created with 12.
    HRESULT hr = page->AddGroupBox(static_cast<LONG>(m_id), HostText(m_caption), m_options, &group);
    if (FAILED(hr) || !group)
        return 0;
    // AddGroupBox returns a counted reference, and Attach takes it over without adding another.
    m_pTyped.Attach(group);
    // The order is the reverse of AddThrough: the group interface comes first and the common one
    // is queried from it. If that query fails, m_pControl stays empty and the base class setters
    // do nothing, but the group still counts as added.
    group->QueryInterface(IID_IPropertyManagerPageControl, reinterpret_cast<void**>(&m_pControl));
    return 1;
}

// A group cannot be placed inside another group; 0 reports that nothing was added.
int dnPMPageGroupCtrl::AddToGroup(IPropertyManagerPageGroup*) {
    return 0;
}

// Goes through the group interface and not m_pControl, so it works even when the group has no
// common control interface. SetBackgroundColor does the same.
void dnPMPageGroupCtrl::SetVisible(short visible) {
    if (Host())
        Host()->put_Visible(visible);
}

void dnPMPageGroupCtrl::SetBackgroundColor(long color) {
    if (Host())
        Host()->put_BackgroundColor(color);
}

void dnPMPageGroupCtrl::SetExpanded(short expanded) {
    if (Host())
        Host()->put_Expanded(expanded);
}

bool dnPMPageGroupCtrl::IsExpanded() const {
    VARIANT_BOOL state = 0;
    return Host() && SUCCEEDED(Host()->get_Expanded(&state)) && state == 1;
}

void dnPMPageGroupCtrl::SetChecked(short state) {
    if (Host())
        Host()->put_Checked(state);
}

bool dnPMPageGroupCtrl::IsChecked() const {
    VARIANT_BOOL state = 0;
    return Host() && SUCCEEDED(Host()->get_Checked(&state)) && state == 1;
}

// ---- bitmap button and slider ----

dnPMPageBmpBtnCtrl::dnPMPageBmpBtnCtrl(unsigned id, long first, long second, long third, const CString& tip)
    : dnPMPageTypedCtrl(id, 11, CString(), 2, 7, tip), m_first(first), m_second(second), m_third(third) {}

BOOL dnPMPageBmpBtnCtrl::SetBitmap(LONGLONG bitmap, long first, long second, long third) {
    // Leaves before the fields change, so a zero bitmap or a missing host object keeps the values
    // of the last call.
    if (bitmap == 0 || !Host())
        return FALSE;
    m_bitmap = static_cast<long>(bitmap);
    m_first = first;
    m_second = second;
    m_third = third;
    SHORT answer = 0;
    // The call can succeed and still answer no, so both are checked; -1 is the COM value for true.
    return SUCCEEDED(
               Host()->SetBitmaps(static_cast<LONGLONG>(m_bitmap), m_first, m_second, m_third, &answer)) &&
           answer == -1;
}

dnPMPageSliderControl::dnPMPageSliderControl(unsigned id, const CString& caption, const CString& tip)
    : dnPMPageTypedCtrl(id, 13, caption, 2, 3, tip) {}

// Builds a getter and a setter for each slider property. Position, for example, gives GetPosition,
// which calls get_Position, and SetPosition, which calls put_Position. Without a host object a
// getter returns 0, which can also be a real value.
#define KV_SLIDER_PROPERTY(Name, Type, HostType)                                                             \
    Type dnPMPageSliderControl::Get##Name() const {                                                          \
        HostType value = 0;                                                                                  \
        if (Host())                                                                                          \
            Host()->get_##Name(&value);                                                                      \
        return static_cast<Type>(value);                                                                     \
    }                                                                                                        \
    void dnPMPageSliderControl::Set##Name(Type value) {                                                      \
        if (Host())                                                                                          \
            Host()->put_##Name(static_cast<HostType>(value));                                                \
    }
KV_SLIDER_PROPERTY(Position, long, LONG)
KV_SLIDER_PROPERTY(Minimum, long, LONG)
KV_SLIDER_PROPERTY(Maximum, long, LONG)
KV_SLIDER_PROPERTY(LineSize, long, LONG)
KV_SLIDER_PROPERTY(PageSize, long, LONG)
KV_SLIDER_PROPERTY(ShowTicks, short, VARIANT_BOOL)
#undef KV_SLIDER_PROPERTY

void dnPMPageSliderControl::SetTicks(LONGLONG first, LONGLONG second) {
    if (Host())
        Host()->SetTicks(first, second);
}

bool dnPMPageSliderControl::SetTickRange(long first, long second) {
    VARIANT_BOOL answer = 0;
    // Needs a successful call and a non-zero answer; the answer starts at 0, so silence from the
    // host counts as failure.
    return Host() && SUCCEEDED(Host()->SetTickRange(first, second, &answer)) && answer != 0;
}

// ---- number boxes ----

dnPMPageNumCtrl::dnPMPageNumCtrl(unsigned id, const CString& tip, long units, double first, double second,
                                 double increment, long flag)
    : dnPMPageTypedCtrl(id, 8, CString(), 2, 7, tip), m_units(units), m_first(first), m_second(second),
      m_increment(increment), m_flag(flag) {}

BOOL dnPMPageNumCtrl::SetRange(long units, double first, double second, double increment, long flag) {
    // The values are stored before the host is asked, so they survive when there is no control yet
    // or the call fails. FALSE therefore does not mean that the old range is still held here.
    m_units = units;
    m_first = first;
    m_second = second;
    m_increment = increment;
    m_flag = flag;
    return Host() && SUCCEEDED(Host()->SetRange(m_units, m_first, m_second, m_increment,
                                                static_cast<VARIANT_BOOL>(m_flag)));
}

BOOL dnPMPageNumCtrl::ApplyRange() {
    // Sends the stored range again. Call it once the control has been added, since a range set
    // before that never reached the host.
    return SetRange(m_units, m_first, m_second, m_increment, m_flag);
}

BOOL dnPMPageNumCtrl::SetIncrement(double increment) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps. A
    // refused step leaves the stored range unchanged.
    if (!(increment > 0.0))
        return FALSE;
    return SetRange(m_units, m_first, m_second, increment, m_flag);
}

double dnPMPageNumCtrl::GetValue() const {
    double value = -1.0;
    // The failure value -1.0 can also be a genuine entry, so a box whose range includes -1 cannot
    // tell the two apart by this result.
    if (!Host() || FAILED(Host()->get_Value(&value)))
        return -1.0;
    return value;
}

BOOL dnPMPageNumCtrl::SetValue(double value) {
    return !Host() || SUCCEEDED(Host()->put_Value(value));
}

dnPMPageIntegerNumCtrl::dnPMPageIntegerNumCtrl(unsigned id, const CString& tip, double first, double second,
                                               double increment, long flag)
    : dnPMPageNumCtrl(id, tip, 1, first, second, increment, flag) {
    // No host control exists during construction, so this only stores the range and its FALSE is
    // ignored; ApplyRange has to send it later. The units code, 1 for this class, is fixed by the
    // constructor and is the main difference between the four number boxes.
    SetRange(m_units, first, second, increment, flag);
}

dnPMPageDoubleNumCtrl::dnPMPageDoubleNumCtrl(unsigned id, const CString& tip, double first, double second,
                                             double increment, long flag)
    : dnPMPageNumCtrl(id, tip, 2, first, second, increment, flag) {
    // Units code 2; as above, nothing reaches the host yet.
    SetRange(m_units, first, second, increment, flag);
}

dnPMPageLinNumCtrl::dnPMPageLinNumCtrl(unsigned id, const CString& tip, double first, double second,
                                       double increment, long flag)
    : dnPMPageNumCtrl(id, tip, 3, first, second, increment, flag) {
    // Units code 3, with the same need for ApplyRange after adding.
    SetRange(m_units, first, second, increment, flag);
}

dnPMPageAngNumCtrl::dnPMPageAngNumCtrl(unsigned id, const CString& tip, double first, double second,
                                       double increment, long flag)
    : dnPMPageNumCtrl(id, tip, 4, first, second, increment, flag) {
    // Units code 4, again stored only until ApplyRange runs.
    SetRange(m_units, first, second, increment, flag);
}

// ---- selection box ----

dnPMPageSelectionBoxCtrl::dnPMPageSelectionBoxCtrl(unsigned id, const CString& text,
                                                   ISelectionManager* selection, long mark)
    : dnPMPageTypedCtrl(id, 9, text, 1, 7, CString()), m_pSelection(selection), m_mark(mark) {}

dnPMPageSelectionBoxCtrl::~dnPMPageSelectionBoxCtrl() {
    // The host's selection box is let go first, then the selection manager, and last the control
    // pointer in the base destructor.
    ReleaseTyped();
    m_pSelection = nullptr;
}

BOOL dnPMPageSelectionBoxCtrl::SetHeight(short height) {
    return !Host() || SUCCEEDED(Host()->put_Height(height));
}

int dnPMPageSelectionBoxCtrl::SetMark(long mark) {
    if (Host())
        Host()->put_Mark(mark);
    return 0;
}

BOOL dnPMPageSelectionBoxCtrl::SetSelectionFilters(short count, const long* types) {
    if (!Host())
        return TRUE;
    // Copies the codes into a LONG buffer that the host can take through a non-const pointer.
    // types must hold at least count entries.
    std::vector<LONG> codes(types, types + (count > 0 ? count : 0));
    return SUCCEEDED(Host()->SetSelectionFilters(count, codes.data()));
}

short dnPMPageSelectionBoxCtrl::SetSelectionColor(short enable, long color) {
    VARIANT_BOOL answer = 0;
    if (Host())
        Host()->SetSelectionColor(enable, color, &answer);
    // Gives the host's own answer, or 0 if the host object is missing or wrote none.
    return answer;
}

BOOL dnPMPageSelectionBoxCtrl::SetBoolOption(short flag) {
    // The flag sets the host's SingleEntityOnly property.
    return !Host() || SUCCEEDED(Host()->put_SingleEntityOnly(flag));
}

BOOL dnPMPageSelectionBoxCtrl::SetIntOption(long value) {
    // The value sets the host's AllowSelectInMultipleBoxes property.
    return !Host() || SUCCEEDED(Host()->put_AllowSelectInMultipleBoxes(value));
}

BOOL dnPMPageSelectionBoxCtrl::SetSelectionFocus() {
    VARIANT_BOOL done = 0;
    // TRUE says that the call went through, not that the box now has the focus; HasSelectionFocus
    // asks for that.
    return !Host() || SUCCEEDED(Host()->SetSelectionFocus(&done));
}

short dnPMPageSelectionBoxCtrl::HasSelectionFocus() const {
    VARIANT_BOOL focus = 0;
    if (Host())
        Host()->get_HasFocus(&focus);
    return focus;
}

long dnPMPageSelectionBoxCtrl::GetItemCount() const {
    LONG count = 0;
    if (Host())
        Host()->get_ItemCount(&count);
    return count;
}

// Collects the selected objects that carry this box's mark. If the selection holds marks 1, 4, 1
// and m_mark is 1, the first and third objects are added and the second is skipped.
BOOL dnPMPageSelectionBoxCtrl::GetSelectedObjects(DNFpArray<IDispatch*>& objects) const {
    if (Host() && m_pSelection) {
        // Starts at -1 so that the loop does not run if the count cannot be read. Host indexes
        // start at 1, hence the loop's bounds.
        LONG count = -1;
        m_pSelection->GetSelectedObjectCount(-1, &count);
        for (LONG index = 1; index <= count; ++index) {
            LONG mark = -1;
            if (FAILED(m_pSelection->GetSelectedObjectMark(index, &mark)) || mark != m_mark)
                continue;
            IDispatch* object = nullptr;
            // The host returns a counted reference, which goes into the array without a release
            // here, so the caller must release each object.
            if (SUCCEEDED(m_pSelection->GetSelectedObject(index, -1, &object)) && object)
                objects.Add(object);
        }
    }
    // Looks at the whole array, so entries that were there before the call also make this TRUE;
    // pass an empty array to learn about the selection.
    return objects.GetSize() > 0;
}

// ---- ActiveX holder ----

dnPMPageActiveXCtrl::dnPMPageActiveXCtrl(unsigned id, const CString& text)
    : dnPMPageTypedCtrl(id, 10, text, 1, 7, CString()) {}

BOOL dnPMPageActiveXCtrl::SetControlClass(const CString& progId, const CString& license) {
    VARIANT_BOOL done = 0;
    // Reports only whether the call succeeded; the host's answer in done is not passed on.
    return !Host() || SUCCEEDED(Host()->SetClass(HostText(progId), HostText(license), &done));
}

BOOL dnPMPageActiveXCtrl::SetHeight(short height) {
    return !Host() || SUCCEEDED(Host()->put_Height(height));
}

short dnPMPageActiveXCtrl::GetHeight() const {
    // The -1 is returned when there is no host object to ask.
    SHORT height = -1;
    if (Host())
        Host()->get_Height(&height);
    return height;
}

// The pointer is a counted reference that the caller must release, or null when there is no
// control. dnMakeTreeControl accepts both and releases the reference itself.
IUnknown* dnPMPageActiveXCtrl::GetControl() const {
    IUnknown* control = nullptr;
    if (Host())
        Host()->GetControl(&control);
    return control;
}
