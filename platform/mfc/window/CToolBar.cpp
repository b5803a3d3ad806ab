/*
 * Keeps a toolbar's buttons and image lists, turns clicks into WM_COMMAND for the parent, and
 * refreshes button states from command handlers. ToolBarProc holds the control's state, and
 * CToolBar fills it from an array of ids or a toolbar resource. During idle time CControlBar
 * passes its parent as the target to OnUpdateCmdUI, which makes a CCmdUI for each button that is
 * not a separator. CCmdUI sends the handler's verdict back to the toolbar as enable and check
 * messages. Buttons are found by command id or by index, depending on the message.
 */
#include "platform/mfc/window/CToolBar.h"

#include "platform/mfc/window/Internal.h"
#include "platform/res/Resources.h"

#include <algorithm>

KV_PLATFORM_CLASS(CMiniFrameWnd, CWnd)
KV_PLATFORM_CLASS(CControlBar, CWnd)
KV_PLATFORM_CLASS(CToolBar, CControlBar)

namespace kv::wnd {
namespace {

constexpr int kSeparatorWidth = 8;

struct ToolBarData : ControlData {
    std::vector<TBBUTTON> buttons;
    SIZE buttonSize{23, 22};
    SIZE bitmapSize{16, 15};
    HIMAGELIST lists[3] = {nullptr, nullptr, nullptr}; ///< normal, hot, disabled
    DWORD extendedStyle = 0;
};

// Hidden buttons take no space, so the ones after them move left and a hidden one can never be hit
// by a click.
int Width(const ToolBarData& data, const TBBUTTON& button) {
    if (button.fsState & TBSTATE_HIDDEN)
        return 0;
    return (button.fsStyle & TBSTYLE_SEP) ? kSeparatorWidth : data.buttonSize.cx;
}

// Separators are skipped because their id is not a command, and a match on one would change the
// wrong entry. With duplicate ids the first button wins.
int IndexOf(const ToolBarData& data, int id) {
    for (size_t i = 0; i < data.buttons.size(); ++i)
        if (!(data.buttons[i].fsStyle & TBSTYLE_SEP) && data.buttons[i].idCommand == id)
            return static_cast<int>(i);
    return -1;
}

// Walks the same widths as the size calculation. With the default sizes, a button, a separator and
// a button cover x from 0 to 22, 23 to 30 and 31 to 53. A separator's index can be returned, so
// the caller has to filter it out.
int IndexAt(const ToolBarData& data, POINT point) {
    if (point.y < 0 || point.y >= data.buttonSize.cy)
        return -1;
    int left = 0;
    for (size_t i = 0; i < data.buttons.size(); ++i) {
        const int width = Width(data, data.buttons[i]);
        if (point.x >= left && point.x < left + width)
            return static_cast<int>(i);
        left += width;
    }
    return -1;
}

// Sets or clears one state bit and leaves the others alone. FALSE means that no button has this
// id, not that the bit was already as wanted.
LRESULT SetStateBit(ToolBarData& data, int id, BYTE bit, bool on) {
    const int index = IndexOf(data, id);
    if (index < 0)
        return FALSE;
    BYTE& state = data.buttons[static_cast<size_t>(index)].fsState;
    state = on ? (state | bit) : (state & ~bit);
    return TRUE;
}

} // namespace

LRESULT ToolBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ToolBarData& data = ControlState<ToolBarData>(*window);
    // wParam is a command id for the enable, check, hide and lookup messages, but a position in
    // the row for TB_DELETEBUTTON and TB_GETBUTTON.
    const int id = static_cast<int>(wParam);
    // Returns the previous handle without destroying it, since the lists belong to whoever set
    // them.
    auto swapList = [&](int which) {
        HIMAGELIST old = data.lists[which];
        data.lists[which] = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
    };
    switch (message) {
    case TB_ADDBUTTONSW: {
        const TBBUTTON* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!buttons)
            return FALSE;
        // The entries are copied, so the caller's array may go away after the call; wParam is
        // their count.
        data.buttons.insert(data.buttons.end(), buttons, buttons + wParam);
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (id < 0 || id >= static_cast<int>(data.buttons.size()))
            return FALSE;
        data.buttons.erase(data.buttons.begin() + id);
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(data.buttons.size());
    case TB_GETBUTTON: {
        TBBUTTON* button = reinterpret_cast<TBBUTTON*>(lParam);
        if (!button || id < 0 || id >= static_cast<int>(data.buttons.size()))
            return FALSE;
        *button = data.buttons[static_cast<size_t>(id)];
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return IndexOf(data, id);
    case TB_ENABLEBUTTON:
        return SetStateBit(data, id, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
        return SetStateBit(data, id, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON:
        return SetStateBit(data, id, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONHIDDEN: {
        const int index = IndexOf(data, id);
        const BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                         : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                                                         : TBSTATE_HIDDEN;
        return index >= 0 && (data.buttons[static_cast<size_t>(index)].fsState & bit) ? TRUE : FALSE;
    }
    case TB_SETBUTTONSIZE:
        data.buttonSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        return TRUE;
    case TB_SETBITMAPSIZE:
        data.bitmapSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(data.buttonSize.cx, data.buttonSize.cy);
    case TB_SETIMAGELIST:
        return swapList(0);
    case TB_SETHOTIMAGELIST:
        return swapList(1);
    case TB_SETDISABLEDIMAGELIST:
        return swapList(2);
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(data.lists[0]);
    case TB_GETHOTIMAGELIST:
        return reinterpret_cast<LRESULT>(data.lists[1]);
    case TB_GETDISABLEDIMAGELIST:
        return reinterpret_cast<LRESULT>(data.lists[2]);
    case TB_SETEXTENDEDSTYLE: {
        const DWORD old = data.extendedStyle;
        data.extendedStyle = static_cast<DWORD>(lParam);
        return old;
    }
    case TB_GETEXTENDEDSTYLE:
        return data.extendedStyle;
    case TB_GETMAXSIZE: {
        SIZE* size = reinterpret_cast<SIZE*>(lParam);
        if (!size)
            return FALSE;
        // The total is one unwrapped row: two visible buttons and a separator at the default sizes
        // give 23 + 8 + 23 = 54 by 22.
        size->cx = 0;
        for (const TBBUTTON& button : data.buttons)
            size->cx += Width(data, button);
        size->cy = data.buttonSize.cy;
        return TRUE;
    }
    case WM_LBUTTONUP: {
        const int index = IndexAt(data, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (index < 0)
            return 0;
        const TBBUTTON button = data.buttons[static_cast<size_t>(index)];
        // Separators and disabled buttons swallow the click. For the rest, the toolbar's handle in
        // lParam tells the parent that the command came from a control.
        if ((button.fsStyle & TBSTYLE_SEP) || !(button.fsState & TBSTATE_ENABLED) || !window->parent)
            return 0;
        SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace kv::wnd

void CCmdUI::Enable(BOOL on) {
    // Set even when there is no window to update, because DoUpdate reads it to learn whether a
    // handler has decided the state.
    m_bEnableChanged = TRUE;
    if (m_pOther)
        m_pOther->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? 1 : 0, 0));
}

void CCmdUI::SetCheck(int check) {
    if (m_pOther)
        m_pOther->SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check ? 1 : 0, 0));
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (!target)
        return FALSE;
    // Cleared before the handler runs, so that afterwards it reflects this update alone.
    m_bEnableChanged = FALSE;
    if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr))
        return TRUE;
    if (disableIfNoHandler && !m_bEnableChanged) {
        // Passing a handler-info structure asks whether a command handler exists without running
        // it. The button ends up enabled if one is found and disabled if not.
        AFX_CMDHANDLERINFO info{};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &info));
    }
    return FALSE;
}

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Hidden bars are skipped, which saves asking the handlers about buttons nobody can see.
    // wParam says whether commands without a handler are to be disabled.
    if (IsWindowVisible() && GetParent())
        OnUpdateCmdUI(GetParent(), static_cast<BOOL>(wParam));
    return 0;
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect, UINT id) {
    // The CBRS_ bits describe the bar and are kept in m_dwStyle. They are masked out of the window
    // style, where the same bits would mean something else. The rectangle argument is unused, as
    // the window starts at a fixed 100 by 30.
    m_dwStyle = style & CBRS_ALL;
    const DWORD windowStyle = (style & ~CBRS_ALL) | ctrlStyle;
    return CWnd::Create(L"ToolbarWindow32", nullptr, windowStyle | WS_CHILD, CRect(0, 0, 100, 30), parent,
                        id);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    // Replaces the whole row: the first button is deleted until none is left, so a second call
    // does not append to the first.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(std::max(count, 0)));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& button = buttons[static_cast<size_t>(i)];
        const UINT id = ids ? ids[i] : 0;
        button.idCommand = static_cast<int>(id);
        if (id == ID_SEPARATOR) {
            button.fsStyle = TBSTYLE_SEP;
        } else {
            button.fsState = TBSTATE_ENABLED;
            // Images are numbered over real buttons only, as the bitmap has no picture for a
            // separator. Button, separator, button get image 0, none and 1.
            button.iBitmap = image++;
        }
    }
    return static_cast<BOOL>(
        SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
}

BOOL CToolBar::LoadToolBar(UINT id) {
    HINSTANCE instance = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_TOOLBAR);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_TOOLBAR);
    const auto* words =
        found ? static_cast<const WORD*>(LockResource(LoadResource(instance, found))) : nullptr;
    const DWORD size = found ? SizeofResource(instance, found) : 0;
    // The resource starts with four words: version, image width, image height and item count,
    // followed by one id per item. Three items therefore need 8 + 2 * 3 = 14 bytes. The fixed part
    // is checked first, so that words[3] is not read past the end.
    if (!words || size < 8 || words[0] != 1 || size < 8 + 2u * words[3])
        return FALSE;
    std::vector<UINT> ids(words + 4, words + 4 + words[3]);
    if (!SetButtons(ids.data(), static_cast<int>(ids.size())))
        return FALSE;
    // A button is 7 pixels larger than its image each way: a 16 by 15 image gives the default 23
    // by 22.
    SetSizes(CSize(words[1] + 7, words[2] + 7), CSize(words[1], words[2]));
    CBitmap bitmap;
    if (!bitmap.Attach(LoadBitmapW(instance, MAKEINTRESOURCEW(id))))
        return FALSE;
    images_.DeleteImageList();
    // Light grey serves as the mask colour, so those pixels become transparent.
    if (!images_.Create(words[1], words[2], ILC_COLOR32 | ILC_MASK, words[3], 1) ||
        images_.Add(&bitmap, RGB(192, 192, 192)) < 0)
        return FALSE;
    // The control stores only the raw handle, so images_ must stay alive for as long as the
    // toolbar uses it.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.m_hImageList));
    return TRUE;
}

int CToolBar::GetCount() const {
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

UINT CToolBar::GetItemID(int index) const {
    TBBUTTON button{};
    return SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))
               ? static_cast<UINT>(button.idCommand)
               : 0;
}

int CToolBar::CommandToIndex(UINT id) const {
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id));
}

// Each pass copies the button out of the control, because a handler may change the row meanwhile.
// If buttons disappear, TB_GETBUTTON fails for the missing indexes and they are skipped.
void CToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
            (button.fsStyle & TBSTYLE_SEP))
            continue;
        CCmdUI state;
        state.m_nID = static_cast<UINT>(button.idCommand);
        state.m_nIndex = static_cast<UINT>(i);
        state.m_pOther = this;
        state.DoUpdate(target, disableIfNoHandler);
        // An update handler may have destroyed the toolbar, in which case there is nothing left to
        // ask.
        if (!::IsWindow(m_hWnd))
            return;
    }
}
