// A plain-number edit with its spin partner: the text is parsed and formatted here (integer or
// fixed decimals, with a suffix), checked against two limits when the user leaves the field or
// presses Enter, and stepped by a fixed increment.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/CSpinButtonCtrl.h"

class dnFRSspinCtrl;

/// The range test of the validating fields: a limit of mode 1 is allowed, of mode 0 is not, and
/// any other mode puts every value out of range; 1e-12 of slack either way.
bool dnIsInRange(double x, double lower, int lowerMode, double upper, int upperMode);

/// A number in `text`, blanks and tabs around it allowed. A text whose number reads 0 counts only
/// when it starts with the digit 0 (".0", "-0" and "+0" are refused).
bool ParseDoubleText(const CString& text, double& value);
bool ParseDoubleText(const wchar_t* text, double& value);

/// The Return key in a validating edit: a modified text that does not validate warns, keeps the
/// focus and swallows the key (TRUE); otherwise the key goes on to the dialog (FALSE).
template <class Edit> BOOL dnRefuseReturn(Edit& edit, const MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !edit.GetModify() || edit.Validate())
        return FALSE;
    edit.ShowRangeMessage();
    edit.SetFocus();
    edit.SetModify(FALSE);
    return TRUE;
}

/// A spin click on a validating edit's partner: the buddy gets the focus and `step` runs with up
/// when the position change is 0 or below; the spin's own position is left free.
template <class Buddy>
void dnSpinBuddy(Buddy* buddy, void (Buddy::*step)(bool), NMHDR* header, LRESULT* result) {
    *result = 0;
    if (!buddy)
        return;
    buddy->SetFocus();
    (buddy->*step)(reinterpret_cast<NMUPDOWN*>(header)->iDelta <= 0);
}

class dnFRSEdit : public CEdit {
public:
    dnFRSEdit();

    virtual void EnableSpin(bool) {}
    /// The range test on the stored value.
    virtual bool IsValueInRange() const;
    /// Takes the window's text as the value when it parses and is in range (an empty optional
    /// field is taken as no value and keeps the old one); shows the formatted value in any case.
    virtual bool Validate();
    /// Warns with the message id's text, filled with both limits in the field's format.
    virtual void ShowRangeMessage();
    /// Steps the window's value by the increment; a step out of range keeps the value.
    virtual void Step(bool up);
    BOOL PreTranslateMessage(MSG* msg) override;

    /// Decimal set-up: `decimals` -1 formats with six decimals.
    void SetupDecimal(double value, double lower, int lowerMode, double upper, int upperMode, UINT messageId,
                      dnFRSspinCtrl* spin, bool required, double step, int decimals, const CString& suffix);
    /// Integer set-up: step 1, no suffix.
    void Setup(int value, int lower, int lowerMode, int upper, int upperMode, UINT messageId,
               dnFRSspinCtrl* spin, bool required);
    /// Data exchange: `save` copies the stored value out; otherwise stores `value` and shows it.
    void SetValue(bool save, double& value);
    /// The value as the field shows it: "%.<decimals>f" or "%f", or "%d" of the value truncated,
    /// followed by the suffix.
    CString FormatValue(double value) const;
    /// The spin partner's entry: an empty optional field gets its value back, else Step.
    void SpinStep(bool up);

    double GetValue() const { return m_value; }
    bool IsEmptyValue() const { return m_empty; }
    /// The owner's mark of an empty field (a criterion row emptied from outside).
    void SetEmptyValue(bool empty) { m_empty = empty; }

protected:
    void OnKillFocus();
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    /// The window's text without the suffix's characters at its right end.
    CString ReadText() const;
    void ShowValue();

    CString m_text;
    double m_value = 0;
    double m_upper = 0;
    double m_lower = 0;
    double m_step = 0;
    UINT m_messageId = 0;
    int m_upperMode = 0;
    int m_lowerMode = 0;
    int m_format = 0;
    int m_decimals = -1;
    CString m_suffix;
    dnFRSspinCtrl* m_spin = nullptr;
    bool m_empty = false;
    bool m_required = true;
};

/// The spin partner: each click focuses the buddy and steps it.
class dnFRSspinCtrl : public CSpinButtonCtrl {
public:
    dnFRSEdit* m_buddy = nullptr;

protected:
    void OnDeltaPos(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
