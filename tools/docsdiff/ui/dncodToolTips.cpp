#include "tools/docsdiff/ui/dncodToolTips.h"

#include "platform/mfc/window/CWnd.h"

#include <cwchar>
#include <iterator>

bool dncodPreTranslateWithin(HWND control, MSG* msg) {
    if (!control || !msg || !::IsWindow(control) || !(msg->hwnd == control || ::IsChild(control, msg->hwnd)))
        return false;
    return CWnd::WalkPreTranslateTree(control, msg) != FALSE;
}

bool dncodAnswerToolTip(LPARAM lParam, CString (*text)(UINT id), LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->code != TTN_NEEDTEXTW || !text)
        return false;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    const UINT id = (info->uFlags & TTF_IDISHWND) ? ::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom))
                                                  : static_cast<UINT>(header->idFrom);
    const CString tip = text(id);
    if (tip.IsEmpty())
        return false;
    wcsncpy(info->szText, tip.GetString(), std::size(info->szText) - 1);
    info->szText[std::size(info->szText) - 1] = L'\0';
    info->lpszText = info->szText;
    if (result)
        *result = 0;
    return true;
}
