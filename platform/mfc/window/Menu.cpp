#include "platform/mfc/window/Menu.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/window/CWnd.h"

namespace {

struct MenuItem {
    std::wstring text;
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU popup = nullptr;
};

struct MenuData {
    std::vector<MenuItem> items;
};

struct MenuTable {
    std::mutex lock;
    std::map<HMENU, std::unique_ptr<MenuData>> menus;
    std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    std::map<HWND, HMENU> bars;
    std::uintptr_t next = 0x4000;
    HWND mainFrame = nullptr;
};

MenuTable& Table() {
    static MenuTable* table = new MenuTable; // lives as long as the process: menus outlast statics
    return *table;
}

MenuData* Find(MenuTable& table, HMENU menu) {
    auto it = table.menus.find(menu);
    return it == table.menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    HMENU menu = reinterpret_cast<HMENU>(table.next++);
    table.menus[menu] = std::make_unique<MenuData>();
    return menu;
}

void Destroy(MenuTable& table, HMENU menu) {
    auto it = table.menus.find(menu);
    if (it == table.menus.end())
        return;
    std::unique_ptr<MenuData> data = std::move(it->second);
    table.menus.erase(it);
    table.wrappers.erase(menu);
    for (const MenuItem& item : data->items)
        if (item.popup)
            Destroy(table, item.popup);
}

} // namespace

HMENU CreateMenu() {
    return NewMenu();
}

HMENU CreatePopupMenu() {
    return NewMenu();
}

BOOL DestroyMenu(HMENU menu) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!Find(table, menu))
        return FALSE;
    Destroy(table, menu);
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    MenuData* data = Find(table, menu);
    if (!data)
        return FALSE;
    MenuItem item;
    item.flags = flags;
    if (!(flags & MF_SEPARATOR))
        item.text = text ? text : L"";
    if (flags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
    else
        item.id = idOrPopup;
    data->items.push_back(std::move(item));
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    MenuData* data = Find(table, menu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    MenuData* data = Find(table, menu);
    if (!data)
        return 0;
    const MenuItem* found = nullptr;
    if (flags & MF_BYPOSITION) {
        if (item < data->items.size())
            found = &data->items[item];
    } else {
        for (const MenuItem& candidate : data->items)
            if (!candidate.popup && candidate.id == item && !(candidate.flags & MF_SEPARATOR)) {
                found = &candidate;
                break;
            }
    }
    if (!found)
        return 0;
    const int length = static_cast<int>(found->text.size());
    if (!buffer)
        return length;
    if (maxCount <= 0)
        return 0;
    const int copied = std::min(length, maxCount - 1);
    found->text.copy(buffer, static_cast<std::size_t>(copied));
    buffer[copied] = L'\0';
    return copied;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    MenuData* data = Find(table, menu);
    if (!data || position < 0 || static_cast<std::size_t>(position) >= data->items.size())
        return nullptr;
    return data->items[static_cast<std::size_t>(position)].popup;
}

HMENU GetMenu(HWND window) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.bars.find(window);
    return it == table.bars.end() ? nullptr : it->second;
}

BOOL SetMenu(HWND window, HMENU menu) {
    if (!::IsWindow(window))
        return FALSE;
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.bars.find(window);
    if (it != table.bars.end() && it->second != menu)
        Destroy(table, it->second);
    if (menu)
        table.bars[window] = menu;
    else
        table.bars.erase(window);
    return TRUE;
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu)
        return nullptr;
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!Find(table, menu))
        return nullptr;
    std::unique_ptr<CMenu>& wrapper = table.wrappers[menu];
    if (!wrapper)
        wrapper = std::make_unique<CMenu>(menu);
    return wrapper.get();
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    const int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetMenuStringW(m_hMenu, item, buffer.data(), length + 1, flags);
    buffer.resize(static_cast<std::size_t>(copied));
    text = buffer.c_str();
    return copied;
}

namespace kv::wnd {

HWND MainFrameWindow() {
    MenuTable& table = Table();
    {
        std::lock_guard<std::mutex> guard(table.lock);
        if (table.mainFrame && ::IsWindow(table.mainFrame))
            return table.mainFrame;
    }
    HWND frame = ::CreateWindowExW(0, nullptr, L"Kelvane", WS_OVERLAPPEDWINDOW, 0, 0, 1280, 800, nullptr,
                                   nullptr, nullptr, nullptr);
    std::lock_guard<std::mutex> guard(table.lock);
    table.mainFrame = frame;
    return frame;
}

HWND ExistingMainFrameWindow() {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return table.mainFrame && ::IsWindow(table.mainFrame) ? table.mainFrame : nullptr;
}

} // namespace kv::wnd
