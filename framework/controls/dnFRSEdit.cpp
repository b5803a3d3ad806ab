/*
 * Parses, formats, range-tests and steps a plain number shown in an edit window. Window text goes
 * through ReadText, ParseDoubleText and dnIsInRange before it replaces m_value, and FormatValue
 * turns the stored value back into text; set-up and SetValue store their value without a range
 * test. The set-up methods leave the window alone, so they can run before it is attached. Leaving
 * the field and the Return key validate only while the edit's modify flag is set.
 */
#include "framework/controls/dnFRSEdit.h"

#include <cwchar>

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"

namespace {

constexpr double kRangeSlack = 1e-12;

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

} // namespace

// With an upper limit of 10, mode 1 accepts 10 because 10 < 10 + 1e-12, and mode 0 refuses it
// because 10 < 10 - 1e-12 fails. A NaN, which wcstod can read from text, fails the comparisons and
// is refused.
bool dnIsInRange(double x, double lower, int lowerMode, double upper, int upperMode) {
    bool belowUpper = false;
    if (upperMode == 1)
        belowUpper = x < upper + kRangeSlack;
    else if (upperMode == 0)
        belowUpper = x < upper - kRangeSlack;
    bool aboveLower = false;
    if (lowerMode == 1)
        aboveLower = x > lower - kRangeSlack;
    else if (lowerMode == 0)
        aboveLower = x > lower + kRangeSlack;
    return belowUpper && aboveLower;
}

bool ParseDoubleText(const wchar_t* text, double& value) {
    if (!text)
        return false;
    while (IsBlank(*text))
        ++text;
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(text, &end);
    // wcstod also returns 0 when it reads nothing, so the first character tells "abc" from "0.0".
    if (parsed == 0.0 && *text != L'0')
        return false;
    while (IsBlank(*end))
        ++end;
    // Leftover characters, such as the "mm" of "12 mm", refuse the whole text and leave `value`
    // untouched.
    if (*end != L'\0')
        return false;
    value = parsed;
    return true;
}

bool ParseDoubleText(const CString& text, double& value) {
    return ParseDoubleText(text.GetString(), value);
}

BEGIN_MESSAGE_MAP(dnFRSEdit, CEdit)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocus)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

dnFRSEdit::dnFRSEdit() = default;

bool dnFRSEdit::IsValueInRange() const {
    return dnIsInRange(m_value, m_lower, m_lowerMode, m_upper, m_upperMode);
}

void dnFRSEdit::SetupDecimal(double value, double lower, int lowerMode, double upper, int upperMode,
                             UINT messageId, dnFRSspinCtrl* spin, bool required, double step, int decimals,
                             const CString& suffix) {
    m_value = value;
    m_lower = lower;
    m_lowerMode = lowerMode;
    m_upper = upper;
    m_upperMode = upperMode;
    m_messageId = messageId;
    m_spin = spin;
    m_step = step;
    m_decimals = decimals;
    m_suffix = suffix;
    m_format = 0;
    m_text = FormatValue(m_value);
    if (m_spin)
        m_spin->m_buddy = this;
    m_required = required;
}

void dnFRSEdit::Setup(int value, int lower, int lowerMode, int upper, int upperMode, UINT messageId,
                      dnFRSspinCtrl* spin, bool required) {
    SetupDecimal(value, lower, lowerMode, upper, upperMode, messageId, spin, required, 1.0, -1, CString());
    // SetupDecimal has already built m_text in decimal form, so it is made again under format 1: 5
    // turns from "5.000000" into "5".
    m_format = 1;
    m_text = FormatValue(m_value);
}

void dnFRSEdit::SetValue(bool save, double& value) {
    if (save) {
        value = m_value;
        return;
    }
    m_value = value;
    ShowValue();
}

CString dnFRSEdit::FormatValue(double value) const {
    CString text;
    if (m_format == 0) {
        if (m_decimals == -1) {
            text.Format(L"%f", value);
        } else {
            CString format;
            format.Format(L"%%.%df", m_decimals);
            text.Format(format.GetString(), value);
        }
    } else if (m_format == 1) {
        text.Format(L"%d", static_cast<int>(value));
    }
    if (!m_suffix.IsEmpty())
        text += m_suffix;
    return text;
}

CString dnFRSEdit::ReadText() const {
    CString text;
    GetWindowText(text);
    // TrimRight takes a set of characters, not a word: with the suffix " mm" both "5 mm" and "5 m"
    // become "5".
    if (!m_suffix.IsEmpty())
        text.TrimRight(m_suffix.GetString());
    return text;
}

void dnFRSEdit::ShowValue() {
    m_text = FormatValue(m_value);
    if (GetSafeHwnd())
        SetWindowText(m_text);
}

bool dnFRSEdit::Validate() {
    const CString text = ReadText();
    if (!m_required) {
        m_empty = false;
        // Returning before ShowValue keeps the field blank, while m_value still holds the last
        // number.
        if (text.IsEmpty()) {
            m_empty = true;
            return true;
        }
    }
    double parsed = 0;
    const bool ok =
        ParseDoubleText(text, parsed) && dnIsInRange(parsed, m_lower, m_lowerMode, m_upper, m_upperMode);
    if (ok)
        m_value = parsed;
    ShowValue();
    return ok;
}

void dnFRSEdit::ShowRangeMessage() {
    const dnResLoader scope;
    AfxMessageBox(FormatRangeMessage(LoadResString(m_messageId), FormatValue(m_lower), FormatValue(m_upper)),
                  MB_ICONWARNING);
}

// With 5 stored in an emptied optional field, the first click only shows 5 and the next one steps
// from it.
void dnFRSEdit::SpinStep(bool up) {
    m_empty = false;
    if (m_required || !ReadText().IsEmpty())
        Step(up);
    else
        ShowValue();
}

// Steps from the text in the window, not from m_value. With 5 stored, 8 typed and a step of 1, up
// stores 9; if 9 is out of range, the field goes back to 5.
void dnFRSEdit::Step(bool up) {
    double parsed = 0;
    if (!ParseDoubleText(ReadText(), parsed)) {
        ShowValue();
        ShowRangeMessage();
        return;
    }
    const double next = up ? parsed + m_step : parsed - m_step;
    if (dnIsInRange(next, m_lower, m_lowerMode, m_upper, m_upperMode))
        m_value = next;
    ShowValue();
}

void dnFRSEdit::OnKillFocus() {
    if (!GetModify())
        return;
    if (!Validate()) {
        ShowRangeMessage();
        SetFocus();
    }
    // After a refusal Validate has already put the old value back, so clearing the flag lets the
    // user leave without a second check.
    SetModify(FALSE);
}

void dnFRSEdit::OnLButtonDblClk(UINT, CPoint) {
    SetFocus();
    SetSel(0, -1);
}

BOOL dnFRSEdit::PreTranslateMessage(MSG* msg) {
    return dnRefuseReturn(*this, msg) || CEdit::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(dnFRSspinCtrl, CSpinButtonCtrl)
ON_NOTIFY_REFLECT(UDN_DELTAPOS, OnDeltaPos)
END_MESSAGE_MAP()

void dnFRSspinCtrl::OnDeltaPos(NMHDR* header, LRESULT* result) {
    dnSpinBuddy(m_buddy, &dnFRSEdit::SpinStep, header, result);
}
