/*
 * Implements numeric edit fields that hold a value with two limits and show it as text through a
 * unit object. Typed text, spin clicks and slider moves all end in the same stored value, which
 * changes only when the new number lies within the limits. The field is then rewritten from that
 * value, so refused input is replaced by the last accepted number. A setup call has to come first,
 * because without a unit no text can be read or written. The templates add an own unit, a spin
 * button and fields that may stay empty.
 */
#include "framework/controls/dnEdit.h"

#include <cmath>

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/controls/dnFRSEdit.h"

namespace {

/// The decimals in which the range warning writes its limits.
constexpr int kWarningPlaces = 8;

/// A slider works on the logarithm of its limits: both must be finite and above zero.
bool SliderLimits(double lower, double upper) {
    // Equal limits are refused because the slider formulas divide by the difference of the two
    // logarithms.
    return lower > 0 && upper > 0 && std::isfinite(lower) && std::isfinite(upper) && lower != upper;
}

} // namespace

BEGIN_MESSAGE_MAP(dnEdit, CEdit)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocus)
END_MESSAGE_MAP()

dnEdit::dnEdit() = default;

bool dnEdit::InRange(double x) const {
    return dnIsInRange(x, m_lower, m_lowerMode, m_upper, m_upperMode);
}

bool dnEdit::IsValueInRange() const {
    return InRange(m_value);
}

void dnEdit::SetUnitAndRange(dnBaseUnit* unit, double value, double lower, int lowerMode, double upper,
                             int upperMode, UINT messageId) {
    m_unit = unit;
    m_value = value;
    m_lower = lower;
    m_lowerMode = lowerMode;
    m_upper = upper;
    m_upperMode = upperMode;
    m_messageId = messageId;
    // Only the stored text is set, not the window's, so this can run before the control exists;
    // ShowValue updates both.
    m_text = m_unit ? m_unit->ValueToText(m_value, 1, 0) : CString();
}

void dnEdit::SetUnitAndSlider(dnBaseUnit* unit, double value, double lower, double upper,
                              dnSliderCtrl* slider) {
    SetUnitAndRange(unit, value, lower, 1, upper, 1, kDnRangeMessageId);
    // With limits unfit for a logarithmic scale the slider is dropped, and the edit then works
    // without it.
    m_slider = SliderLimits(lower, upper) ? slider : nullptr;
}

// The current value is not checked against the new modes; that happens at the next check or input.
void dnEdit::SetLimitModes(int lowerMode, int upperMode, UINT messageId) {
    m_lowerMode = lowerMode;
    m_upperMode = upperMode;
    m_messageId = messageId;
}

void dnEdit::ShowValue() {
    m_text = m_unit ? m_unit->ValueToText(m_value, 1, 0) : CString();
    if (GetSafeHwnd())
        SetWindowText(m_text);
}

void dnEdit::PlaceSlider() {
    if (!m_slider || !m_slider->GetSafeHwnd() || !SliderLimits(m_lower, m_upper))
        return;
    m_slider->SetRange(0, 100, FALSE);
    // Share of the way from lower to upper on the logarithmic scale. With limits 0.1 and 1000, the
    // value 10 gives (1 + 1) / (3 + 1) * 100 = 50. Fractions are cut off, not rounded.
    const double share =
        (std::log10(m_value) - std::log10(m_lower)) / (std::log10(m_upper) - std::log10(m_lower)) * 100.0;
    // A value at or below zero has no place on the logarithmic scale: it sits at the left end.
    const int position = share >= 0 ? (share <= 100 ? static_cast<int>(share) : 100) : 0;
    m_slider->SetPos(position);
}

// Saving hands out the last accepted value without reading the window, so text still being typed
// counts only after Validate.
void dnEdit::SetValue(bool save, double& value) {
    if (save) {
        value = m_value;
        return;
    }
    m_value = value;
    ShowValue();
    PlaceSlider();
}

// The field is rewritten in both cases: accepted text appears in the unit's own format, and
// refused text gives way to the old value.
bool dnEdit::Validate() {
    CString text;
    GetWindowText(text);
    double parsed = 0;
    const bool ok = m_unit && m_unit->TextToValue(text, parsed) && InRange(parsed);
    if (ok)
        m_value = parsed;
    ShowValue();
    return ok;
}

CString dnEdit::RangeMessageText() {
    CString lower;
    CString upper;
    if (m_unit) {
        // The unit also formats the field itself, so its decimal places are put back afterwards;
        // otherwise the field would go on showing the warning's precision.
        const int places = m_unit->GetDecimalPlaces();
        m_unit->SetDecimalPlaces(kWarningPlaces);
        lower = m_unit->ValueToText(m_lower, 1, 0);
        upper = m_unit->ValueToText(m_upper, 1, 0);
        m_unit->SetDecimalPlaces(places);
    }
    return FormatRangeMessage(LoadResString(m_messageId), lower, upper);
}

void dnEdit::ShowRangeMessage() {
    const CString message = RangeMessageText();
    MessageBox(message, L"KELVANE", MB_ICONWARNING);
}

void dnEdit::Step(bool up) {
    double increment = 0;
    if (m_unit)
        m_unit->GetSpinIncrement(increment);
    if (!up)
        increment = -increment;
    // The step starts from the text in the window, not from the stored value, so a number just
    // typed is taken into account.
    CString text;
    GetWindowText(text);
    double parsed = 0;
    if (!m_unit || !m_unit->TextToValue(text, parsed)) {
        ShowValue();
        ShowRangeMessage();
        return;
    }
    // A step beyond a limit is dropped without a warning. With an upper limit of 10, a value of
    // 9.5 and an increment of 1, the sum 10.5 is refused and the field shows 9.5 again.
    if (InRange(parsed + increment))
        m_value = parsed + increment;
    ShowValue();
}

void dnEdit::OnSliderMoved() {
    if (!m_slider || !SliderLimits(m_lower, m_upper))
        return;
    const int position = m_slider->GetPos();
    const double low = std::log10(m_lower);
    // The inverse of PlaceSlider: with limits 0.1 and 1000, position 50 gives 10^(4 * 50 / 100 -
    // 1) = 10. Rounding can put an end position just outside the limits, and the old value then
    // stays.
    const double value = std::pow(10.0, (std::log10(m_upper) - low) * position / 100.0 + low);
    if (!InRange(value))
        return;
    m_value = value;
    // The slider is not placed again, since cutting off the fraction could move the thumb back by
    // one position under the user's hand.
    ShowValue();
}

void dnEdit::OnKillFocus() {
    // Without this test, merely leaving the field would read the displayed text back and replace
    // the stored value by its rounded form.
    if (!GetModify())
        return;
    if (Validate()) {
        SetModify(FALSE);
        PlaceSlider();
        return;
    }
    // Validate has already put the old value back, so the user returns to a valid number, fully
    // selected for overtyping. Clearing the modified flag lets the user leave without a second
    // warning.
    ShowRangeMessage();
    SetFocus();
    SetSel(0, -1);
    SetModify(FALSE);
}

BOOL dnEdit::PreTranslateMessage(MSG* msg) {
    return dnRefuseReturn(*this, msg) || CEdit::PreTranslateMessage(msg);
}

template <class Unit> void dnUnitEdit<Unit>::EnableSpin(bool enable) {
    if (m_spin && m_spin->GetSafeHwnd())
        m_spin->EnableWindow(enable ? TRUE : FALSE);
}

template <class Unit> void dnUnitEdit<Unit>::ShowRangeMessage() {
    const dnResLoader scope;
    AfxMessageBox(RangeMessageText(), MB_ICONWARNING);
}

template <class Unit>
void dnUnitEdit<Unit>::Setup(IModelDoc* doc, double value, double lower, int lowerMode, double upper,
                             int upperMode, UINT messageId) {
    // The document is set first because SetUnitAndRange formats the value through the unit at
    // once. The edit keeps a pointer to its own member unit.
    m_ownUnit.SetDocument(doc);
    SetUnitAndRange(&m_ownUnit, value, lower, lowerMode, upper, upperMode, messageId);
}

template <class Unit>
void dnUnitEdit<Unit>::SetupWithSpin(IModelDoc* doc, double value, double lower, int lowerMode, double upper,
                                     int upperMode, UINT messageId, dnSpinCtrl* spin) {
    Setup(doc, value, lower, lowerMode, upper, upperMode, messageId);
    m_spin = spin;
    // The link runs both ways: the edit can enable the spin button, and the spin button sends its
    // clicks to this edit.
    if (m_spin)
        m_spin->m_buddy = this;
}

template <class Base> bool dnOptionalEdit<Base>::Validate() {
    // An empty optional field passes as valid and keeps its stored value, so callers must look at
    // the empty flag before using that value. A required field goes straight to the normal check.
    if (!m_required) {
        m_empty = false;
        if (this->GetWindowTextLength() == 0) {
            m_empty = true;
            return true;
        }
    }
    return Base::Validate();
}

// On an empty optional field the first click only brings back the stored value; stepping starts
// with the next click.
template <class Base> void dnOptionalEdit<Base>::Step(bool up) {
    m_empty = false;
    if (m_required || this->GetWindowTextLength() != 0)
        Base::Step(up);
    else
        this->ShowValue();
}

template <class Base>
void dnOptionalEdit<Base>::Setup(IModelDoc* doc, double value, double lower, int lowerMode, double upper,
                                 int upperMode, UINT messageId, dnSpinCtrl* spin, bool required) {
    Base::SetupWithSpin(doc, value, lower, lowerMode, upper, upperMode, messageId, spin);
    m_required = required;
    m_empty = false;
}

template <class Base>
void dnOptionalEdit<Base>::SetupInPlace(IModelDoc* doc, double value, double lower, double upper,
                                        bool required) {
    // This variant goes through the setup without a spin button and uses limit mode 1 on both
    // sides.
    Base::Setup(doc, value, lower, 1, upper, 1, kDnRangeMessageId);
    m_required = required;
    m_empty = false;
}

// The template bodies are defined in this source file, so other sources can link only against the
// instances listed here; a new unit or base type needs its own line.
template class dnUnitEdit<dnKvLengthUnit>;
template class dnUnitEdit<dnKvAngleUnit>;
template class dnOptionalEdit<dnKvLengthEdit>;
template class dnOptionalEdit<dnKvAngleEdit>;

BEGIN_MESSAGE_MAP(dnSpinCtrl, CSpinButtonCtrl)
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

void dnSpinCtrl::OnDeltaPos(NMHDR* header, LRESULT* result) {
    // The notification is reflected to the spin button itself, which forwards it to the edit
    // registered by SetupWithSpin.
    dnSpinBuddy(m_buddy, &dnEdit::Step, header, result);
}

BEGIN_MESSAGE_MAP(dnSliderCtrl, CSliderCtrl)
ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

void dnSliderCtrl::HScroll(UINT, UINT) {
    // The scroll code and position are ignored because the partner reads the current position from
    // the slider itself.
    if (m_partner)
        m_partner->OnSliderMoved();
}
