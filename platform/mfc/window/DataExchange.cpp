// DDX/DDV. A failed exchange shows its message through the UI driver, focuses the control
// and marks the pass failed; the rest of the pass then leaves members and controls alone.
#include "platform/mfc/window/DataExchange.h"

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/Internal.h"
#include "platform/ui/UiDriver.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

/// Shows a validation message as a warning box owned by the dialog.
void ShowMessage(CDataExchange* dx, const std::wstring& text) {
    MessageBoxW(dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr, text.c_str(), AfxGetAppName(),
                MB_OK | MB_ICONEXCLAMATION);
}

// The message box comes before Fail, so the focus and the text selection are set only after the
// user has dismissed the box.
void FailWith(CDataExchange* dx, const std::wstring& text) {
    ShowMessage(dx, text);
    dx->Fail();
}

// Strips spaces and tabs only, from both ends: " 42\t" has first 1 and last 2, so two characters
// are kept. Text made only of blanks becomes empty, which both parsers below refuse.
std::wstring Trimmed(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

/// Parses a whole decimal integer in [minimum, maximum]; false for anything else.
bool ParseInteger(const std::wstring& text, long long minimum, long long maximum, long long& value) {
    const std::wstring trimmed = Trimmed(text);
    if (trimmed.empty())
        return false;
    // wcstoll reports overflow only through errno and does not clear it on success, so a stale
    // ERANGE would reject a good number.
    errno = 0;
    wchar_t* end = nullptr;
    const long long parsed = std::wcstoll(trimmed.c_str(), &end, 10);
    // The end pointer must reach the terminator, so "12a" is refused instead of being read as 12.
    // The caller's value is written only after all these tests pass.
    if (errno == ERANGE || !end || *end != L'\0' || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

// Accepts what wcstod accepts as long as it uses up the whole text, so "1e3" gives 1000. The
// isfinite test turns away "inf", "nan" and numbers too large for a double.
bool ParseNumber(const std::wstring& text, double& value) {
    const std::wstring trimmed = Trimmed(text);
    if (trimmed.empty())
        return false;
    wchar_t* end = nullptr;
    const double parsed = std::wcstod(trimmed.c_str(), &end);
    if (!end || *end != L'\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Here digits counts significant digits, not decimals: with 6, the value 0.5 gives "0.5" and
// 1234567 gives "1.23457e+06". The 64 characters are ample for the 6 and 15 digits the callers
// pass.
std::wstring FormatNumber(double value, int digits) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.*g", digits, value);
    return buffer;
}

/// The text of the control, or nothing when the pass has failed or the control is missing.
bool ReadText(CDataExchange* dx, int id, std::wstring& text) {
    // An earlier failure stops the read before PrepareEditCtrl can change m_idLastControl. A
    // missing control fails the pass inside PrepareCtrl, so callers can simply return on false.
    if (dx->m_bFailed)
        return false;
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return false;
    text = kv::wnd::TextOf(control);
    return true;
}

void WriteText(CDataExchange* dx, int id, const std::wstring& text) {
    if (dx->m_bFailed)
        return;
    if (HWND control = dx->PrepareEditCtrl(id))
        SetWindowTextW(control, text.c_str());
}

// Shared by the int and UINT overloads. The bounds travel as long long, which holds both ranges,
// so the text is checked before it is narrowed and the final cast loses nothing. On failure the
// member keeps its old value.
template <class T>
void ExchangeInteger(CDataExchange* dx, int id, T& value, long long minimum, long long maximum,
                     const wchar_t* message) {
    if (!dx->m_bSaveAndValidate) {
        WriteText(dx, id, std::to_wstring(value));
        return;
    }
    std::wstring text;
    if (!ReadText(dx, id, text))
        return;
    long long parsed = 0;
    if (!ParseInteger(text, minimum, maximum, parsed)) {
        FailWith(dx, message);
        return;
    }
    value = static_cast<T>(parsed);
}

// Runs after the DDX call for the same control: it names no control itself, so a failure focuses
// whichever one was prepared last. Both bounds are allowed, so 1 to 10 accepts 10 and refuses 11.
// By then the DDX call has already stored the 11 in the member; only the failed pass tells the
// caller not to use it.
template <class T>
void CheckRange(CDataExchange* dx, T value, T minimum, T maximum, const std::wstring& message) {
    if (!dx->m_bSaveAndValidate || dx->m_bFailed)
        return;
    if (value < minimum || value > maximum)
        FailWith(dx, message);
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// Every successful lookup records the control, which is how Fail and the DDV functions know which
// one they concern. A missing control fails the pass with a diagnostic but no message box, and
// leaves the previous record in place.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd ? GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    if (!control) {
        kv::wnd::Diagnostic(L"data exchange: the dialog has no control " + std::to_wstring(id));
        m_bFailed = TRUE;
        return nullptr;
    }
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    // Set after PrepareCtrl, which clears the flag; the other order would lose it and Fail would
    // not select the text.
    if (control)
        m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    // Only a pass that reads the controls moves the focus; while filling them, the failure is just
    // recorded.
    if (!m_bSaveAndValidate || !m_pDlgWnd)
        return;
    HWND control = GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
    if (!control)
        return;
    SetFocus(control);
    // The range 0 to -1 selects the whole text, so typing replaces the rejected entry. Controls
    // prepared without the edit flag get the focus alone.
    if (m_bEditLastControl)
        SendMessageW(control, EM_SETSEL, 0, -1);
}

// The exchange object lives for this one pass, and its failure flag is the whole result. Nothing
// is rolled back: members exchanged before the failing control keep their new values.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return dx.m_bFailed ? FALSE : TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // An object that already has a window is skipped, so the control is attached in the first
    // pass, whichever its direction, and later passes do nothing here.
    if (dx->m_bFailed || control.m_hWnd)
        return;
    if (HWND hwnd = dx->PrepareCtrl(id); hwnd && !control.SubclassWindow(hwnd)) {
        kv::wnd::Diagnostic(L"DDX_Control: control " + std::to_wstring(id) + L" already has an object");
        dx->m_bFailed = TRUE;
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    ExchangeInteger(dx, id, value, INT_MIN, INT_MAX, L"Please enter an integer.");
}

// Parsing is signed and the lower bound is 0, so "-1" is refused rather than wrapping to a huge
// unsigned value, while "0" is accepted.
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
    ExchangeInteger(dx, id, value, 0, UINT_MAX, L"Please enter a positive integer.");
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
    if (!dx->m_bSaveAndValidate) {
        WriteText(dx, id, FormatNumber(value, 15));
        return;
    }
    std::wstring text;
    if (!ReadText(dx, id, text))
        return;
    double parsed = 0;
    if (!ParseNumber(text, parsed)) {
        FailWith(dx, L"Please enter a number.");
        return;
    }
    value = parsed;
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
    double wide = value;
    if (!dx->m_bSaveAndValidate) {
        // Six significant digits hide the noise of widening: 0.1f becomes about 0.10000000149 as a
        // double but is shown as 0.1.
        WriteText(dx, id, FormatNumber(wide, 6));
        return;
    }
    // The double overload reads, parses and reports errors. The flag has to be tested afterwards
    // because that overload returns nothing.
    DDX_Text(dx, id, wide);
    if (!dx->m_bFailed)
        value = static_cast<float>(wide);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    if (!dx->m_bSaveAndValidate) {
        WriteText(dx, id, value.GetString());
        return;
    }
    std::wstring text;
    if (ReadText(dx, id, text))
        value = text.c_str();
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// The value is the zero-based position of the checked button among the group's radio buttons, and
// id must name the first of them. With the second of three checked it reads 1; writing -1 unchecks
// them all.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
    if (dx->m_bFailed)
        return;
    HWND first = dx->PrepareCtrl(id);
    if (!first)
        return;
    // Stays -1 when the loop finds no checked button. It is set only once the first button is
    // known to exist, so a missing control leaves the member alone.
    if (dx->m_bSaveAndValidate)
        value = -1;
    // The group: this button and the following siblings up to the next WS_GROUP.
    int index = 0;
    for (HWND button = first; button; button = GetWindow(button, GW_HWNDNEXT)) {
        // The first button is exempt because it normally carries WS_GROUP itself, which would end
        // the loop at once.
        if (button != first && (GetWindowLongW(button, GWL_STYLE) & WS_GROUP))
            break;
        if (!kv::wnd::IsClass(button, L"button"))
            continue;
        // The button type is a number in the low style bits, so the other bits are masked off
        // before comparing.
        const DWORD type = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)) & BS_TYPEMASK;
        if (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)
            continue;
        if (dx->m_bSaveAndValidate) {
            if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        // Reached only for radio buttons, so a check box or label between them does not shift the
        // numbering in either direction.
        ++index;
    }
}

namespace {

/// The selected item's index of a combo or list box, read or written with its own pair of messages.
void ExchangeSelection(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage) {
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // No selection is -1 for both kinds of box: it reads as -1, and writing -1 clears the
    // selection.
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageW(control, getMessage, 0, 0));
    else
        SendMessageW(control, setMessage, static_cast<WPARAM>(index), 0);
}

} // namespace

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    ExchangeSelection(dx, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        value = kv::wnd::TextOf(control).c_str();
        return;
    }
    // Select the first item starting with the text; an editable combo shows the text anyway.
    if (SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        // The low two bits hold the combo type. A drop-down list has no edit field to take free
        // text, so a value without a matching item is not written there.
        if ((GetWindowLongW(control, GWL_STYLE) & 3) != CBS_DROPDOWNLIST)
            SetWindowTextW(control, value.GetString());
    }
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
    ExchangeSelection(dx, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
    if (dx->m_bFailed)
        return;
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        const int index = static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0));
        const int length =
            static_cast<int>(SendMessageW(control, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
        // With nothing selected the index is -1 and the length query made with it is meaningless,
        // so both are tested before the length sizes a buffer.
        if (index < 0 || length < 0) {
            value.Empty();
            return;
        }
        // LB_GETTEXT also writes a terminator, hence the extra character: "Red" has length 3,
        // needs 4, and is cut back to 3 afterwards.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(control, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        value = text.c_str();
        return;
    }
    // The search covers the whole list and matches the start of an item. Its result is ignored, so
    // a value with no match does not fail the pass.
    SendMessageW(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(value.GetString()));
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
    CheckRange(dx, value, minimum, maximum,
               L"Please enter an integer between " + std::to_wstring(minimum) + L" and " +
                   std::to_wstring(maximum) + L".");
}

void DDV_MinMaxLong(CDataExchange* dx, LONG value, LONG minimum, LONG maximum) {
    CheckRange(dx, value, minimum, maximum,
               L"Please enter an integer between " + std::to_wstring(minimum) + L" and " +
                   std::to_wstring(maximum) + L".");
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum) {
    CheckRange(dx, value, minimum, maximum,
               L"Please enter an integer between " + std::to_wstring(minimum) + L" and " +
                   std::to_wstring(maximum) + L".");
}

void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minimum, double maximum) {
    CheckRange(dx, value, minimum, maximum,
               L"Please enter a number between " + FormatNumber(minimum, 15) + L" and " +
                   FormatNumber(maximum, 15) + L".");
}

// Must follow the DDX call of its control, since it works on the last one prepared. Filling sets
// the typing limit; saving checks the length as well, because text can be put into a control
// without being typed. A count of 5 accepts five characters and refuses six.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (dx->m_bFailed)
        return;
    if (!dx->m_bSaveAndValidate) {
        if (HWND control = GetDlgItem(dx->m_pDlgWnd->m_hWnd, dx->m_idLastControl))
            SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
        return;
    }
    if (value.GetLength() > count)
        FailWith(dx, L"Please enter no more than " + std::to_wstring(count) + L" characters.");
}
