/*
 * Places the tool's entry in the host's menu bar: the position is looked up from the text of a
 * neighbouring item, the suite's menu is added there, and the tool's item goes under the path that
 * call returns. Without a menu bar or a match, a fixed position is used.
 */
#include "tools/bomdiff/dncompbomsFrame.h"

#include "framework/app/dnResLoader.h"
#include "platform/mfc/window/Menu.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDefs.h"

namespace {

constexpr UINT kDefaultMenuPosition = 6;

/// The position of the menu-bar item `text` counting only items with a text, else the default.
UINT MenuPosition(const CString& text) {
    CWnd* main = AfxGetMainWnd();
    CMenu* bar = main && main->GetSafeHwnd() ? CMenu::FromHandle(::GetMenu(main->GetSafeHwnd())) : nullptr;
    if (!bar)
        return kDefaultMenuPosition;
    // Starts at -1 so that the first item with a text gets 0. In a bar of "File", "" and "Edit",
    // "Edit" has index 2 but answers 1, because the empty item is not counted.
    int counter = -1;
    const int count = bar->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        CString itemText;
        bar->GetMenuString(static_cast<UINT>(i), itemText, MF_BYPOSITION);
        if (!itemText.IsEmpty())
            ++counter;
        if (itemText == text)
            return static_cast<UINT>(counter);
    }
    return kDefaultMenuPosition;
}

} // namespace

dncompbomsFrame::dncompbomsFrame(CdnCompBOMsApp* app) : dnfckvFrame(app) {}

bool dncompbomsFrame::AddDefaultMenus(bool first) {
    dnResLoader resources;
    const UINT position = MenuPosition(dnLoadText(dnbom::kIdsMenuBefore));
    CString menu = dnLoadText(dnbom::kIdsSuiteMenu);
    const CString path = AddFrameMenu(CString(), menu, position);
    AddFrameMenuItem(path, dnLoadText(dnbom::kIdsToolTitle), first ? 0 : static_cast<UINT>(-1),
                     dnLoadText(dnbom::kIdsMenuHint), L"OnCompBOMs", L"UpdateMenuState");
    return false;
}
