// What the Simplify criteria dialogs share: find mode (1) and modify mode (2), the comparison
// buttons of find-mode values, the "any" and "unchanged" combo entries, the unit-aware value
// edits bound to the active document, and context help by topic.
#pragma once

#include "framework/controls/dnEdit.h"
#include "framework/controls/dnFRSEdit.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDialog.h"

#include <initializer_list>
#include <numbers>

/// Modes of the criteria dialogs.
inline constexpr int kFindMode = 1;
inline constexpr int kModifyMode = 2;

/// String ids the criteria dialogs share.
namespace dnCriteriaStrings {
inline constexpr UINT kAny = 2918;       ///< combo entry 0 in find mode: the criterion is left out
inline constexpr UINT kUnchanged = 2813; ///< combo entry in modify mode: the setting stays
inline constexpr UINT kRangeMessage = 2810;
inline constexpr UINT kOpenRangeMessage = 2809;
} // namespace dnCriteriaStrings

/// The largest draft angle the dialogs take: 89 degrees in radians.
inline constexpr double kMaxDraftAngle = 1.5533430342749532;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// The frame's window helpers, for the pages of the hole-wizard sheet as well: each works on the
/// controls of `dialog` by id.
namespace dnCriteriaItems {
void Show(HWND dialog, std::initializer_list<int> ids, bool show);
void Enable(HWND dialog, std::initializer_list<int> ids, bool enable);
/// Appends the string to the combo and answers its index (-1 without the combo).
int AppendString(HWND dialog, int comboId, UINT stringId);
/// The caption of comparison code `code` on button `id`, and the click's next code.
void ShowComparison(HWND dialog, int id, int code);
void StepComparison(HWND dialog, int id, int& code);
/// Empties an optional edit's text and sets its blank flag.
template <class Edit> void Blank(Edit& edit) {
    if (edit.GetSafeHwnd())
        edit.SetWindowText(L"");
    edit.m_empty = true;
}
} // namespace dnCriteriaItems

/// The frame of every criteria dialog.
class dnCriteriaDialog : public CDialog {
public:
    explicit dnCriteriaDialog(UINT templateId);
    /// Shows the dialog from the tool's resource library.
    INT_PTR DoModal() override;

protected:
    /// The context help topic of the dialog as it stands (by mode where it has one).
    virtual UINT HelpTopic() const = 0;
    /// The Help button (command 9) and F1 open the topic of the dialog.
    void OnHelpButton();
    BOOL OnHelpInfo(HELPINFO* info);

    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void ShowItems(std::initializer_list<int> ids, bool show) const;
    void EnableItems(std::initializer_list<int> ids, bool enable) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, int state) const;
    int ComboIndex(int id) const;
    void SelectCombo(int id, int index) const;
    void DeleteComboEntry(int id, int index) const;
    void InsertComboString(int id, int index, UINT stringId) const;
    /// Appends the string and answers its index.
    int AppendComboString(int id, UINT stringId) const;
    /// Appends 2813 to the combo, selects it and disables the combo: the setting is shown as
    /// unchanged and cannot be edited.
    void LockComboUnchanged(int id) const;
    void SetTitleString(UINT stringId);
    /// Shows a warning message box with the string's text.
    void Warn(UINT stringId);
    /// The caption of comparison code `code` on button `id`, and the click's next code.
    void ShowComparison(int id, int code) const;
    void StepComparison(int id, int& code) const;

    /// Binds a length or angle edit to the active document's unit and sets it up; a value is
    /// required in find mode, a blank is allowed in modify mode (blank flag cleared).
    template <class Edit>
    static void SetupEdit(Edit& edit, dnSpinCtrl& spin, double value, double lower, int lowerMode,
                          double upper, int upperMode, UINT messageId, bool required) {
        edit.Setup(dnActiveDocument(), value, lower, lowerMode, upper, upperMode, messageId, &spin, required);
    }
    /// Empties an optional edit's text and sets its blank flag.
    template <class Edit> static void Blank(Edit& edit) { dnCriteriaItems::Blank(edit); }
    static void BlankNumber(dnFRSEdit& edit) {
        if (edit.GetSafeHwnd())
            edit.SetWindowText(L"");
        edit.SetEmptyValue(true);
    }
    static IModelDoc* dnActiveDocument();

    DECLARE_MESSAGE_MAP()
};

/// Limits of one value edit: lower and upper with their kinds (1 inclusive, 0 exclusive) and the
/// warning's string.
struct dnEditLimits {
    double lower;
    int lowerKind;
    double upper;
    int upperKind;
    UINT messageId;
};
