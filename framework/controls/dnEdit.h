// Unit-aware edits: a length or an angle kept in the host's internal units, shown in the
// document's unit, checked against two limits when the user leaves the field or presses Enter,
// stepped by a spin partner and, for positive ranges, moved on a logarithmic slider.
#pragma once

#include "framework/controls/dnUnits.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CEdit.h"
#include "platform/mfc/window/CSliderCtrl.h"
#include "platform/mfc/window/CSpinButtonCtrl.h"

class dnSliderCtrl;
class dnSpinCtrl;

/// The range warnings' message id of the in-place set-ups and most dialogs.
inline constexpr UINT kDnRangeMessageId = 2810;

/// The validating edit: every conversion goes through its unit object.
class dnEdit : public CEdit {
public:
    dnEdit();

    /// Enables or disables the spin partner's window; nothing here.
    virtual void EnableSpin(bool) {}
    /// Takes the value from the paired slider's position when it lies in range.
    virtual void OnSliderMoved();
    /// The range test on the stored value.
    virtual bool IsValueInRange() const;
    /// Takes the window's text as the value when the unit reads it and it lies in range; shows
    /// the (new or kept) value's text in any case.
    virtual bool Validate();
    /// Warns with the message id's text, filled with both limits written with 8 decimals; the
    /// document's decimal places are put back afterwards.
    virtual void ShowRangeMessage();
    /// Adds (or subtracts) the unit's spin increment to the window's value; a step out of range
    /// keeps the value without a warning, a text the unit refuses warns.
    virtual void Step(bool up);
    BOOL PreTranslateMessage(MSG* msg) override;

    /// Stores the unit, the value, both limits with their modes and the warning's message id;
    /// the window is not touched.
    void SetUnitAndRange(dnBaseUnit* unit, double value, double lower, int lowerMode, double upper,
                         int upperMode, UINT messageId);
    /// SetUnitAndRange with both limits allowed and the general range message, paired with
    /// `slider`. The slider is only offered for limits above zero: with others it stays unpaired.
    void SetUnitAndSlider(dnBaseUnit* unit, double value, double lower, double upper, dnSliderCtrl* slider);
    void SetLimitModes(int lowerMode, int upperMode, UINT messageId);
    /// Data exchange: `save` copies the stored value out; otherwise stores `value`, shows its
    /// text and moves the paired slider to it.
    void SetValue(bool save, double& value);

    double GetValue() const { return m_value; }
    const CString& GetText() const { return m_text; }
    dnSliderCtrl* GetSlider() const { return m_slider; }

protected:
    void OnKillFocus();
    /// Shows the stored value's text.
    void ShowValue();
    /// The warning's text: the message id's format filled with both limits (8 decimals).
    CString RangeMessageText();
    /// The slider's range 0 to 100 and its position for the stored value.
    void PlaceSlider();
    bool InRange(double x) const;
    DECLARE_MESSAGE_MAP()

    dnSliderCtrl* m_slider = nullptr;
    dnBaseUnit* m_unit = nullptr;
    CString m_text;
    double m_value = 0;
    double m_upper = 0;
    double m_lower = 0;
    UINT m_messageId = 0;
    int m_upperMode = 0;
    int m_lowerMode = 0;
};

/// An edit with a unit object of its own (`Unit` is dnKvLengthUnit or dnKvAngleUnit), bound to a
/// document at set-up, and an optional spin partner.
template <class Unit> class dnUnitEdit : public dnEdit {
public:
    dnUnitEdit() { m_unit = &m_ownUnit; }
    /// Enables or disables the spin partner's window.
    void EnableSpin(bool enable) override;
    /// Shown from the tool's resource library.
    void ShowRangeMessage() override;

    void Setup(IModelDoc* doc, double value, double lower, int lowerMode, double upper, int upperMode,
               UINT messageId);
    /// Setup, and this edit becomes `spin`'s buddy.
    void SetupWithSpin(IModelDoc* doc, double value, double lower, int lowerMode, double upper, int upperMode,
                       UINT messageId, dnSpinCtrl* spin);

    Unit& GetUnit() { return m_ownUnit; }
    dnSpinCtrl* GetSpin() const { return m_spin; }

protected:
    Unit m_ownUnit;
    dnSpinCtrl* m_spin = nullptr;
};

using dnKvLengthEdit = dnUnitEdit<dnKvLengthUnit>;
using dnKvAngleEdit = dnUnitEdit<dnKvAngleUnit>;

/// A unit edit that may be left empty when not required: empty then stands for no value and the
/// stored value stays; a spin click fills the field again.
template <class Base> class dnOptionalEdit : public Base {
public:
    bool Validate() override;
    void Step(bool up) override;

    void Setup(IModelDoc* doc, double value, double lower, int lowerMode, double upper, int upperMode,
               UINT messageId, dnSpinCtrl* spin, bool required);
    /// Both limits allowed, message 2810, no spin partner.
    void SetupInPlace(IModelDoc* doc, double value, double lower, double upper, bool required);

    /// Set when the field was left empty at the last validation; the owner may write it.
    bool m_empty = false;
    bool m_required = true;
};

using dnKvFRSLenEdit = dnOptionalEdit<dnKvLengthEdit>;
using dnKvFRSAngEdit = dnOptionalEdit<dnKvAngleEdit>;

extern template class dnUnitEdit<dnKvLengthUnit>;
extern template class dnUnitEdit<dnKvAngleUnit>;
extern template class dnOptionalEdit<dnKvLengthEdit>;
extern template class dnOptionalEdit<dnKvAngleEdit>;

/// The spin partner of a unit-aware edit: each click focuses the buddy and steps it.
class dnSpinCtrl : public CSpinButtonCtrl {
public:
    dnEdit* m_buddy = nullptr;

protected:
    void OnDeltaPos(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

/// The slider partner of a unit-aware edit: every move hands the position to the edit.
class dnSliderCtrl : public CSliderCtrl {
public:
    dnEdit* m_partner = nullptr;

protected:
    void HScroll(UINT code, UINT position);
    DECLARE_MESSAGE_MAP()
};
