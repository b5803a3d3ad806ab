// Dialogs from templates, the modal runner that applies the UI driver's answer, and the
// dialog class's default procedure.
#include "platform/mfc/window/CDialog.h"

#include "platform/mfc/window/CSliderCtrl.h"
#include "platform/mfc/window/CSpinButtonCtrl.h"

#include "platform/base/Utf.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiText.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>
#include <map>

// Builds a dialog window and its child controls from a resource template, then runs it modally or
// leaves it open as a modeless window. DoModal and Create both go through CreateFromTemplate,
// which sizes the frame, makes the controls and sends WM_INITDIALOG while the window is still
// hidden. DoModal then hands over to RunModal, which asks the UI driver once and plays back the
// actions in its answer. EndDialog just records a result and sets m_ended, the flag the modal
// steps test to know when to stop. Handlers can destroy the window during a sent message, so the
// code looks the handle up again with Find before going on.
KV_PLATFORM_CLASS(CDialog, CWnd)

namespace kv::wnd {

// One horizontal unit is 6/4 pixel. Adding half the divisor before dividing rounds halves up, and
// negatives are mirrored: 7 units give 42, then 44 / 4 = 11, and -7 gives -11.
int DialogUnitsToX(int units) {
    // Rounded like MulDiv: halves away from zero.
    const int scaled = units * 6;
    return scaled >= 0 ? (scaled + 2) / 4 : -((-scaled + 2) / 4);
}

// One vertical unit is 13/8 pixel, rounded the same way: 4 units give 52, then 56 / 8 = 7 (exactly
// 6.5).
int DialogUnitsToY(int units) {
    const int scaled = units * 13;
    return scaled >= 0 ? (scaled + 4) / 8 : -((-scaled + 4) / 8);
}

namespace {

// Per-window state of a dialog, kept with the window and reached through ControlState. A defaultId
// of 0 means no DM_SETDEFID has named a default yet, so DM_GETDEFID searches the buttons instead.
struct DialogData : ControlData {
    int defaultId = 0;
};

/// Style names a template may use, with their bits; `extended` for WS_EX_ names.
struct StyleName {
    // May hold several bits: WS_CAPTION includes WS_BORDER and WS_DLGFRAME, so removing it clears
    // those too.
    DWORD bits;
    bool extended;
};

// The table is built on the first call and shared afterwards. Lookup is by exact, case-sensitive
// name.
const std::map<std::string, StyleName>& StyleNames() {
    static const std::map<std::string, StyleName> names = {
        {"WS_POPUP", {WS_POPUP, false}},
        {"WS_CHILD", {WS_CHILD, false}},
        {"WS_VISIBLE", {WS_VISIBLE, false}},
        {"WS_DISABLED", {WS_DISABLED, false}},
        {"WS_CLIPSIBLINGS", {WS_CLIPSIBLINGS, false}},
        {"WS_CLIPCHILDREN", {WS_CLIPCHILDREN, false}},
        {"WS_CAPTION", {WS_CAPTION, false}},
        {"WS_BORDER", {WS_BORDER, false}},
        {"WS_DLGFRAME", {WS_DLGFRAME, false}},
        {"WS_VSCROLL", {WS_VSCROLL, false}},
        {"WS_HSCROLL", {WS_HSCROLL, false}},
        {"WS_SYSMENU", {WS_SYSMENU, false}},
        {"WS_THICKFRAME", {WS_THICKFRAME, false}},
        {"WS_GROUP", {WS_GROUP, false}},
        {"WS_TABSTOP", {WS_TABSTOP, false}},
        {"WS_MINIMIZEBOX", {WS_MINIMIZEBOX, false}},
        {"WS_MAXIMIZEBOX", {WS_MAXIMIZEBOX, false}},
        {"WS_EX_DLGMODALFRAME", {WS_EX_DLGMODALFRAME, true}},
        {"WS_EX_TRANSPARENT", {WS_EX_TRANSPARENT, true}},
        {"WS_EX_TOOLWINDOW", {WS_EX_TOOLWINDOW, true}},
        {"WS_EX_CLIENTEDGE", {WS_EX_CLIENTEDGE, true}},
        {"WS_EX_STATICEDGE", {WS_EX_STATICEDGE, true}},
        {"WS_EX_CONTROLPARENT", {WS_EX_CONTROLPARENT, true}},
        {"WS_EX_CONTEXTHELP", {WS_EX_CONTEXTHELP, true}},
        {"WS_EX_NOPARENTNOTIFY", {WS_EX_NOPARENTNOTIFY, true}},
        {"WS_EX_TOPMOST", {WS_EX_TOPMOST, true}},
        {"WS_EX_APPWINDOW", {WS_EX_APPWINDOW, true}},
        {"DS_SETFONT", {DS_SETFONT, false}},
        {"DS_MODALFRAME", {DS_MODALFRAME, false}},
        {"DS_CONTROL", {DS_CONTROL, false}},
        {"DS_CENTER", {DS_CENTER, false}},
        {"DS_3DLOOK", {0x0004, false}},
        {"DS_FIXEDSYS", {0x0008, false}},
        {"DS_SHELLFONT", {DS_SETFONT | 0x0008, false}},
        {"ES_LEFT", {ES_LEFT, false}},
        {"ES_CENTER", {ES_CENTER, false}},
        {"ES_RIGHT", {ES_RIGHT, false}},
        {"ES_MULTILINE", {ES_MULTILINE, false}},
        {"ES_UPPERCASE", {ES_UPPERCASE, false}},
        {"ES_LOWERCASE", {ES_LOWERCASE, false}},
        {"ES_PASSWORD", {ES_PASSWORD, false}},
        {"ES_AUTOVSCROLL", {ES_AUTOVSCROLL, false}},
        {"ES_AUTOHSCROLL", {ES_AUTOHSCROLL, false}},
        {"ES_NOHIDESEL", {ES_NOHIDESEL, false}},
        {"ES_READONLY", {ES_READONLY, false}},
        {"ES_WANTRETURN", {ES_WANTRETURN, false}},
        {"ES_NUMBER", {ES_NUMBER, false}},
        {"BS_LEFTTEXT", {BS_LEFTTEXT, false}},
        {"BS_ICON", {BS_ICON, false}},
        {"BS_BITMAP", {BS_BITMAP, false}},
        {"BS_PUSHLIKE", {BS_PUSHLIKE, false}},
        {"BS_MULTILINE", {BS_MULTILINE, false}},
        {"BS_NOTIFY", {BS_NOTIFY, false}},
        {"BS_FLAT", {BS_FLAT, false}},
        {"BS_OWNERDRAW", {BS_OWNERDRAW, false}},
        {"CBS_SORT", {CBS_SORT, false}},
        {"CBS_AUTOHSCROLL", {CBS_AUTOHSCROLL, false}},
        {"CBS_OWNERDRAWFIXED", {CBS_OWNERDRAWFIXED, false}},
        {"CBS_OWNERDRAWVARIABLE", {CBS_OWNERDRAWVARIABLE, false}},
        {"CBS_HASSTRINGS", {CBS_HASSTRINGS, false}},
        {"CBS_NOINTEGRALHEIGHT", {CBS_NOINTEGRALHEIGHT, false}},
        {"CBS_DISABLENOSCROLL", {CBS_DISABLENOSCROLL, false}},
        {"LBS_NOTIFY", {LBS_NOTIFY, false}},
        {"LBS_SORT", {LBS_SORT, false}},
        {"LBS_MULTIPLESEL", {LBS_MULTIPLESEL, false}},
        {"LBS_EXTENDEDSEL", {LBS_EXTENDEDSEL, false}},
        {"LBS_OWNERDRAWFIXED", {LBS_OWNERDRAWFIXED, false}},
        {"LBS_OWNERDRAWVARIABLE", {LBS_OWNERDRAWVARIABLE, false}},
        {"LBS_HASSTRINGS", {LBS_HASSTRINGS, false}},
        {"LBS_USETABSTOPS", {LBS_USETABSTOPS, false}},
        {"LBS_NOINTEGRALHEIGHT", {LBS_NOINTEGRALHEIGHT, false}},
        {"LBS_WANTKEYBOARDINPUT", {LBS_WANTKEYBOARDINPUT, false}},
        {"LBS_DISABLENOSCROLL", {LBS_DISABLENOSCROLL, false}},
        {"LBS_NOSEL", {LBS_NOSEL, false}},
        {"SS_CENTER", {SS_CENTER, false}},
        {"SS_RIGHT", {SS_RIGHT, false}},
        {"SS_NOTIFY", {SS_NOTIFY, false}},
        {"SS_CENTERIMAGE", {SS_CENTERIMAGE, false}},
        {"SS_SUNKEN", {SS_SUNKEN, false}},
        {"SS_LEFTNOWORDWRAP", {SS_LEFTNOWORDWRAP, false}},
        {"SS_ETCHEDHORZ", {SS_ETCHEDHORZ, false}},
        {"SS_OWNERDRAW", {SS_OWNERDRAW, false}},
        {"LVS_REPORT", {LVS_REPORT, false}},
        {"LVS_SINGLESEL", {LVS_SINGLESEL, false}},
        {"LVS_SHOWSELALWAYS", {LVS_SHOWSELALWAYS, false}},
        {"LVS_OWNERDRAWFIXED", {LVS_OWNERDRAWFIXED, false}},
        {"LVS_EDITLABELS", {LVS_EDITLABELS, false}},
        {"LVS_NOSORTHEADER", {LVS_NOSORTHEADER, false}},
        {"PBS_SMOOTH", {PBS_SMOOTH, false}},
        {"PBS_VERTICAL", {PBS_VERTICAL, false}},
    };
    return names;
}

/// Applies template style names to `style` and `exStyle`; "NOT X" removes X. Unknown names
/// are reported once each and ignored.
void ApplyStyleNames(const std::vector<std::string>& names, DWORD& style, DWORD& exStyle) {
    // Taken by value, because the "NOT " prefix is cut off the copy while the template's own list
    // stays as it was.
    for (std::string name : names) {
        bool remove = false;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test. "NOT WS_TABSTOP" becomes "WS_TABSTOP" with removal set.
        if (name.rfind("NOT ", 0) == 0) {
            remove = true;
            name = name.substr(4);
        }
        auto found = StyleNames().find(name);
        if (found == StyleNames().end()) {
            Diagnostic(L"dialog template: unknown style name " + kv::FromUtf8(name));
            continue;
        }
        // Names act in list order on top of the bits already there, so a later name overrides an
        // earlier one and "NOT X" can take away a caller's default.
        DWORD& target = found->second.extended ? exStyle : style;
        if (remove)
            target &= ~found->second.bits;
        else
            target |= found->second.bits;
    }
}

// Holds a borrowed class name: a literal, or a pointer into the template control, which has to
// outlive this value. A null name means there is no class for the kind.
struct ControlClass {
    const wchar_t* className;
    DWORD style;
};

/// The window class and default styles of a template control, as the resource compiler
/// gives them.
ControlClass ClassFor(const kv::res::DialogControl& control) {
    using kv::res::ControlKind;
    switch (control.kind) {
    case ControlKind::Button:
        return {L"Button", BS_PUSHBUTTON | WS_TABSTOP};
    case ControlKind::DefButton:
        return {L"Button", BS_DEFPUSHBUTTON | WS_TABSTOP};
    case ControlKind::Check:
        return {L"Button", BS_AUTOCHECKBOX | WS_TABSTOP};
    case ControlKind::Auto3State:
        return {L"Button", BS_AUTO3STATE | WS_TABSTOP};
    case ControlKind::Radio:
        // Radio buttons get no WS_TABSTOP by default; a template that wants one as a tab stop has
        // to name the style.
        return {L"Button", BS_AUTORADIOBUTTON};
    case ControlKind::GroupBox:
        return {L"Button", BS_GROUPBOX};
    case ControlKind::Edit:
        return {L"Edit", ES_LEFT | WS_BORDER | WS_TABSTOP};
    case ControlKind::Static:
        return {L"Static", SS_LEFT | WS_GROUP};
    case ControlKind::Bitmap:
        return {L"Static", SS_BITMAP};
    case ControlKind::Combo: {
        const DWORD kind = control.combo == kv::res::ComboStyle::DropDownList ? CBS_DROPDOWNLIST
                           : control.combo == kv::res::ComboStyle::Simple     ? CBS_SIMPLE
                                                                              : CBS_DROPDOWN;
        return {L"ComboBox", kind | WS_VSCROLL | WS_TABSTOP};
    }
    case ControlKind::ListBox:
        return {L"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP};
    case ControlKind::ListView:
        return {L"SysListView32", LVS_REPORT | WS_BORDER | WS_TABSTOP};
    case ControlKind::TreeView:
        return {L"SysTreeView32", WS_BORDER | WS_TABSTOP};
    case ControlKind::Tab:
        return {L"SysTabControl32", WS_TABSTOP};
    case ControlKind::Progress:
        return {L"msctls_progress32", WS_BORDER};
    case ControlKind::Spin:
        return {L"msctls_updown32", UDS_ARROWKEYS};
    case ControlKind::Slider:
        return {L"msctls_trackbar32", WS_TABSTOP};
    case ControlKind::Custom:
        // Points into the control's own string rather than copying it, so the result is used while
        // the template is still alive.
        return {control.className.c_str(), WS_TABSTOP};
    default:
        // The null name makes CreateFromTemplate fall back to a plain window and report the kind.
        return {nullptr, 0};
    }
}

} // namespace

// Default procedure of the dialog class. It tracks the default button, paints the background and
// turns closing into a cancel command; other messages go on to DefWindowProcW.
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    DialogData& data = ControlState<DialogData>(*window);
    switch (message) {
    // The answer packs the id in the low word and DC_HASDEFID in the high word. Without a recorded
    // id the first child button of default style is used, and 0 means there is none.
    case DM_GETDEFID: {
        if (data.defaultId)
            return MAKELONG(data.defaultId, DC_HASDEFID);
        for (HWND child : window->children)
            if (IsClass(child, L"button") &&
                (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                return MAKELONG(GetDlgCtrlID(child), DC_HASDEFID);
        return 0;
    }
    case DM_SETDEFID: {
        const int id = static_cast<int>(wParam);
        // Walks a copy of the child list, since the style messages sent below can run handlers
        // that add or remove children.
        for (HWND child : std::vector<HWND>(window->children)) {
            if (!IsClass(child, L"button"))
                continue;
            // The type bits decide what may change: the old default becomes a plain push button
            // and the button named by id becomes the default. Check boxes, radio buttons and other
            // types match neither branch and stay as they are.
            const DWORD type = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE)) & BS_TYPEMASK;
            if (type == BS_DEFPUSHBUTTON && GetDlgCtrlID(child) != id)
                SendMessageW(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            else if (type == BS_PUSHBUTTON && GetDlgCtrlID(child) == id)
                SendMessageW(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
        // The messages above may have destroyed the window, which would leave `window` and `data`
        // dangling, so the state is fetched again before the id is stored.
        if (Window* still = Find(hwnd))
            ControlState<DialogData>(*still).defaultId = id;
        return TRUE;
    }
    // The brush lives for this one fill and is deleted at once, so repeated erasing does not pile
    // up handles. TRUE reports the background as erased.
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd, &client);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(reinterpret_cast<HDC>(wParam), &client, face);
        DeleteObject(face);
        return TRUE;
    }
    // Closing goes through the same command as the Cancel button, so OnCancel decides what happens
    // and the window is not destroyed here. The lParam is null when the dialog has no such button.
    case WM_CLOSE:
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

using kv::wnd::Find;

// Commands with the ids IDOK and IDCANCEL reach the virtual OnOK and OnCancel, so a derived class
// can override them without map entries of its own.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// Stores the ids and the parent without making a window; that waits for DoModal. The help id
// starts out equal to the template id.
CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDHelp(templateId), m_nIDTemplate(templateId), m_pParentWnd(parent) {}

// The result of OnInitDialog becomes the answer to WM_INITDIALOG, which CreateFromTemplate reads
// to decide about the focus.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

// UpdateData(FALSE) copies the members into the controls, so a derived class sets its members
// before calling this. Returning TRUE asks for the default focus; an override that sets the focus
// itself returns FALSE.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// UpdateData(TRUE) reads the controls back into the members. If that fails, for example on
// validation, the dialog stays open and no result is recorded.
void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

// Ends without reading the controls, so the members keep the values they had.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// A modal dialog's window stays until DoModal destroys it, which lets the running handler finish
// on a live window. A modeless one is just hidden, so its owner still has to destroy it.
void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_ended = true;
    if (!m_modal && Find(m_hWnd))
        ShowWindow(SW_HIDE);
}

// Returns FALSE when the template is missing, when the frame or a control cannot be made, or when
// the window is gone after WM_INITDIALOG. On success the window exists but has not been shown.
BOOL CDialog::CreateFromTemplate(HWND owner) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG);
    const kv::res::DialogTemplate* dialogTemplate = kv::res::FindDialog(module, m_nIDTemplate);
    if (!dialogTemplate) {
        kv::wnd::Diagnostic(L"dialog template " + std::to_wstring(m_nIDTemplate) + L" not found");
        return FALSE;
    }
    DWORD style = 0;
    DWORD exStyle = 0;
    kv::wnd::ApplyStyleNames(dialogTemplate->style, style, exStyle);
    // A template that names neither WS_CHILD nor WS_POPUP gets the usual frame of a free-standing
    // dialog.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL)
        exStyle |= WS_EX_CONTROLPARENT; // tabbing runs through an embedded dialog's controls
    const bool child = (style & WS_CHILD) != 0;
    // The template size describes the client area, so the borders and caption are added to reach
    // the window size. A template of 100 by 50 units has a client area of 150 by 81 pixels before
    // the insets.
    CRect client(0, 0, kv::wnd::DialogUnitsToX(dialogTemplate->size.cx),
                 kv::wnd::DialogUnitsToY(dialogTemplate->size.cy));
    const CRect insets = kv::wnd::NonClientInsets(style, exStyle);
    const CSize size(client.Width() + insets.left + insets.right,
                     client.Height() + insets.top + insets.bottom);
    CPoint position(0, 0);
    if (!child) {
        // Centred over the owner, or on the fixed screen.
        CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        if (owner)
            ::GetWindowRect(owner, &area);
        // Half of the spare space goes on either side: an owner at left 100 and 800 wide puts a
        // 300 wide dialog at 100 + 250 = 350. A dialog larger than the area starts outside it.
        position = CPoint(area.left + (area.Width() - size.cx) / 2, area.top + (area.Height() - size.cy) / 2);
    }
    // WS_VISIBLE is held back so that the controls are made and initialised before anything is
    // shown; DoModal and Create show the window later.
    HWND hwnd = kv::wnd::CreateWindowFor(this, exStyle, L"#32770", dialogTemplate->caption.c_str(),
                                         style & ~WS_VISIBLE, position.x, position.y, size.cx, size.cy, owner,
                                         nullptr, module, nullptr);
    if (!hwnd)
        return FALSE;
    for (const kv::res::DialogControl& control : dialogTemplate->controls) {
        kv::wnd::ControlClass cls = kv::wnd::ClassFor(control);
        if (!cls.className) {
            // Controls whose behaviour is not built yet still exist, so code that finds, moves,
            // enables or hides them by id keeps working; their own messages answer 0.
            kv::wnd::Diagnostic(L"dialog " + std::to_wstring(m_nIDTemplate) + L": control " +
                                std::to_wstring(control.id) + L" of kind " +
                                kv::FromUtf8(kv::res::ControlKindName(control.kind)) +
                                L" is a plain window for now");
            cls = {L"KvWnd", WS_TABSTOP};
        }
        // The class defaults and WS_VISIBLE go in first and the template's names after them, so
        // "NOT WS_VISIBLE" in a template gives a hidden control.
        DWORD controlStyle = cls.style | WS_CHILD | WS_VISIBLE;
        DWORD controlEx = 0;
        kv::wnd::ApplyStyleNames(control.style, controlStyle, controlEx);
        // Edges are converted rather than width and height, so controls that touch in the template
        // still touch in pixels. Left 3 and right 6 become 5 and 9, a width of 4, though 3 units
        // alone would give 5.
        const CRect rect(
            kv::wnd::DialogUnitsToX(control.rect.left), kv::wnd::DialogUnitsToY(control.rect.top),
            kv::wnd::DialogUnitsToX(control.rect.right), kv::wnd::DialogUnitsToY(control.rect.bottom));
        // For a child window the menu parameter carries the control id, which is how GetDlgItem
        // finds it later.
        HWND made = CreateWindowExW(
            controlEx, cls.className, control.text.c_str(), controlStyle, rect.left, rect.top, rect.Width(),
            rect.Height(), hwnd, reinterpret_cast<HMENU>(static_cast<intptr_t>(control.id)), module, nullptr);
        // One failed control fails the whole dialog: the frame is destroyed, so callers do not get
        // a half-built window.
        if (!made) {
            kv::wnd::Diagnostic(L"dialog " + std::to_wstring(m_nIDTemplate) + L": control " +
                                std::to_wstring(control.id) + L" could not be created");
            ::DestroyWindow(hwnd);
            return FALSE;
        }
        // The entries a template gives a list start it, as the resource compiler's initial data does.
        const UINT add = control.kind == kv::res::ControlKind::ListBox ? LB_ADDSTRING : CB_ADDSTRING;
        for (const std::wstring& item : control.items)
            ::SendMessageW(made, add, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    HWND first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    // Sent after the last control exists, because OnInitDialog exchanges data with them. The
    // wParam names the control due to get the focus, or null if there is no tab stop.
    const LRESULT focusDefault = ::SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0);
    // OnInitDialog may have destroyed the window, in which case there is nothing left to focus or
    // show.
    if (!Find(hwnd))
        return FALSE;
    // A zero answer means the handler chose the focus itself, so it is left alone. The control is
    // looked up again as the handler may have removed it.
    if (focusDefault && first && Find(first)) {
        ::SetFocus(first);
        // Selects the whole text, so that typing replaces it.
        if (kv::wnd::IsClass(first, L"edit"))
            ::SendMessageW(first, EM_SETSEL, 0, -1);
    }
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    // A help id set earlier is kept; otherwise it follows the template.
    if (!m_nIDHelp)
        m_nIDHelp = templateId;
    m_pParentWnd = parent;
    m_modal = false;
    m_ended = false;
    if (!CreateFromTemplate(parent ? parent->m_hWnd : nullptr))
        return FALSE;
    // CreateFromTemplate took WS_VISIBLE off the window, so the template is read again to learn
    // whether to show it.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG);
    const kv::res::DialogTemplate* dialogTemplate = kv::res::FindDialog(module, m_nIDTemplate);
    if (dialogTemplate && dialogTemplate->HasStyle("WS_VISIBLE") && Find(m_hWnd))
        ShowWindow(SW_SHOW);
    // Showing the window can run handlers that destroy it, so the answer depends on whether it
    // still exists.
    return Find(m_hWnd) ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
    // The parent may be a child window; its top-level window is the one to disable, as that blocks
    // input to everything inside it.
    HWND owner = m_pParentWnd ? kv::wnd::TopLevel(m_pParentWnd->m_hWnd) : ::GetActiveWindow();
    // Read before creation, because CreateFromTemplate may move the focus into the dialog.
    const HWND focusBefore = ::GetFocus();
    m_modal = true;
    m_ended = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(owner)) {
        m_modal = false;
        return -1;
    }
    // Remembers whether this call does the disabling. With nested dialogs, an owner already
    // disabled by an outer one must stay so when the inner one ends.
    const bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled)
        ::EnableWindow(owner, FALSE);
    HWND hwnd = m_hWnd;
    // OnInitDialog may already have called EndDialog. The dialog is then never shown, and the
    // recorded result is still returned.
    if (!m_ended && Find(hwnd)) {
        ShowWindow(SW_SHOW);
        RunModal(owner);
    }
    if (ownerWasEnabled && Find(owner)) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    // A dialog may delete itself in PostNcDestroy: nothing of this object is used after the
    // window is gone.
    const INT_PTR result = m_nModalResult;
    m_modal = false;
    if (Find(hwnd))
        ::DestroyWindow(hwnd);
    // The old focus window may have gone while the dialog ran, so it is checked first.
    if (Find(focusBefore))
        ::SetFocus(focusBefore); // the user is back where they were
    return result;
}

// Runs from the driver's single answer, not from a loop waiting for input. It returns once the
// dialog has ended or its window is gone.
void CDialog::RunModal(HWND owner) {
    const HWND hwnd = m_hWnd;
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Dialog;
    request.resourceId = m_nIDTemplate;
    // Read from the live window, so a caption changed in OnInitDialog is the one the driver sees.
    request.caption = kv::wnd::TextOf(hwnd);
    request.owner = owner;
    if (kv::ModuleState* state = kv::CurrentModuleState())
        request.module = kv::ui::ModuleName(state->module); // as message boxes name their module
    const kv::ui::Answer answer = kv::ui::Ask(request);
    const std::wstring name = L"dialog " + std::to_wstring(m_nIDTemplate) + L" \"" + request.caption + L"\"";
    // Handles messages posted during initialisation before the first action, so actions meet a
    // settled dialog.
    kv::wnd::DrainMessages(hwnd);
    for (const kv::ui::Action& action : answer.actions) {
        if (m_ended || !Find(hwnd))
            return;
        // An End action on a dialog still open is reported as an error and ends it directly with
        // the given value; OnOK and OnCancel do not run.
        if (action.type == kv::ui::Action::Type::End) {
            kv::ui::ReportError(name + L" was still open: closed with " + std::to_wstring(action.value));
            EndDialog(action.value);
            return;
        }
        kv::wnd::ApplyAction(hwnd, action);
        // Lets posted follow-up messages take effect before the next action and before the ended
        // check at the top of the loop.
        kv::wnd::DrainMessages(hwnd);
    }
    // A script that runs out cannot leave DoModal hanging: the dialog is closed with IDCANCEL,
    // again without calling OnCancel.
    if (!m_ended && Find(hwnd)) {
        kv::ui::ReportError(name + L" was still open after the scripted actions: closed with IDCANCEL");
        EndDialog(IDCANCEL);
    }
}

// Returns the packed answer of DM_GETDEFID, so the id is in the low word and DC_HASDEFID in the
// high word; 0 means no default.
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}
void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id);
}

// Starts from the control that has the focus and does nothing when no tab stop is found. The cast
// is needed because GotoDlgCtrl is not const.
void CDialog::NextDlgCtrl() const {
    if (HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE))
        const_cast<CDialog*>(this)->GotoDlgCtrl(FromHandle(next));
}

void CDialog::PrevDlgCtrl() const {
    if (HWND previous = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE))
        const_cast<CDialog*>(this)->GotoDlgCtrl(FromHandle(previous));
}

// Ignores a null control or one whose window is gone. An edit also gets its text selected, as when
// the dialog opens.
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control || !Find(control->m_hWnd))
        return;
    ::SetFocus(control->m_hWnd);
    if (kv::wnd::IsClass(control->m_hWnd, L"edit"))
        ::SendMessageW(control->m_hWnd, EM_SETSEL, 0, -1);
}

// Converts in place, edge by edge, just as the template controls are placed: (4, 8, 40, 80)
// becomes (6, 13, 60, 130).
void CDialog::MapDialogRect(LPRECT rect) const {
    rect->left = kv::wnd::DialogUnitsToX(rect->left);
    rect->right = kv::wnd::DialogUnitsToX(rect->right);
    rect->top = kv::wnd::DialogUnitsToY(rect->top);
    rect->bottom = kv::wnd::DialogUnitsToY(rect->bottom);
}
