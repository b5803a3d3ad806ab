// Criterion rows of the find-criteria dialogs: a label, a comparison button (comparison rows
// only), a number field and its spin button, shown, enabled and read together as one criterion.
#pragma once

#include "framework/controls/dnEdit.h"
#include "framework/controls/dnFRSEdit.h"
#include "framework/controls/modParam.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CButton.h"

class CDataExchange;

/// One criterion row. Kind 0: a comparison row whose field is required; kind 1: an optional row
/// without a comparison button whose empty field skips the criterion.
class dnKvFRSEditGroup {
public:
    dnKvFRSEditGroup() = default;
    virtual ~dnKvFRSEditGroup() = default;
    dnKvFRSEditGroup(const dnKvFRSEditGroup&) = delete;
    dnKvFRSEditGroup& operator=(const dnKvFRSEditGroup&) = delete;

    /// Stores the row's set-up; value 0, comparison 2. `buttonId` is 0 in kind-1 rows.
    virtual void Init(CWnd* parent, int kind, double lower, int lowerMode, double upper, int upperMode,
                      int messageId, int editId, int spinId, int buttonId, int labelId);
    /// Sets up the member edit and spin before the dialog's first data exchange.
    virtual void SetupControls() = 0;
    /// ShowComparison in a comparison row.
    virtual void RefreshComparison();
    /// Attaches the row's items and exchanges the value through the edit.
    virtual void ExchangeData(CDataExchange* dx) = 0;
    /// ShowWindow / EnableWindow on the edit, the spin, the button (kind 0) and the label.
    virtual void Show(int command);
    virtual void Enable(bool enable);
    /// True empties the edit's text and marks it empty; false only clears the mark.
    virtual void SetEmpty(bool empty) = 0;
    virtual bool IsEmpty() const = 0;
    /// The current comparison's caption on the button (kind 0 only; 2857, 2858 or 2859).
    virtual void ShowComparison();
    /// The next comparison (1 → 3 → 2 → 1) and its caption (kind 0 only).
    virtual void NextComparison();
    /// The row as a criterion: kind 0 mode 2, 1 or 3 for comparisons 1, 2, other; kind 1 mode 7
    /// when empty, else 3; another kind mode 0.
    virtual modParam<double> GetDoubleParam() const;
    /// GetDoubleParam with the value truncated.
    virtual modParam<long> GetLongParam() const;
    /// Value 0; mode 0 for kind 0, 7 for kind 1, 3 for another kind.
    virtual modParam<double> GetUnsetParam() const;

    /// The edit item's text; empty without such an item.
    CString GetEditText() const;

    double m_value = 0;
    int m_comparison = 2;

protected:
    /// The mode code of the row as it stands.
    int CurrentMode() const;
    HWND ButtonWindow() const;
    /// Attaches the spin and edit items, exchanges the value through `edit`, then attaches the
    /// button of a comparison row.
    template <class E> void ExchangeRow(CDataExchange* dx, CWnd& spin, E& edit);
    HWND Item(int id) const;

    CButton m_button;
    double m_lower = 0;
    double m_upper = 0;
    int m_lowerMode = 0;
    int m_upperMode = 0;
    int m_messageId = 0;
    CWnd* m_parent = nullptr;
    int m_kind = 0;
    int m_editId = 0;
    int m_spinId = 0;
    int m_buttonId = 0;
    int m_labelId = 0;
};

/// A row of lengths (`Edit` dnKvFRSLenEdit) or angles (dnKvFRSAngEdit), bound to the active
/// document's unit.
template <class Edit> class dnKvFRSUnitGroup : public dnKvFRSEditGroup {
public:
    /// Without an active document the edit is left as it is and converts nothing.
    void SetupControls() override;
    void ExchangeData(CDataExchange* dx) override;
    void SetEmpty(bool empty) override;
    bool IsEmpty() const override { return m_edit.m_empty; }

    Edit m_edit;
    dnSpinCtrl m_spin;
};

using dnKvFRSLenGroup = dnKvFRSUnitGroup<dnKvFRSLenEdit>;
using dnKvFRSAngGroup = dnKvFRSUnitGroup<dnKvFRSAngEdit>;
extern template class dnKvFRSUnitGroup<dnKvFRSLenEdit>;
extern template class dnKvFRSUnitGroup<dnKvFRSAngEdit>;

/// A row of plain numbers.
class dnKvFRSNumberGroup : public dnKvFRSEditGroup {
public:
    /// Decimal set-up: step 1, six decimals, no suffix.
    void SetupControls() override;
    void ExchangeData(CDataExchange* dx) override;
    void SetEmpty(bool empty) override;
    bool IsEmpty() const override { return m_edit.IsEmptyValue(); }
    /// Integer set-up with the value and the limits truncated.
    virtual void SetupIntegerControls();

    dnFRSEdit m_edit;
    dnFRSspinCtrl m_spin;
};
