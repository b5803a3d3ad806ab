#include "platform/mfc/window/Menu.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Messages.h"
#include "platform/res/Resources.h"
#include "platform/ui/UiDriver.h"

namespace {

struct MenuItem {
    std::wstring text;
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU popup = nullptr;
};

struct MenuData {
    std::vector<MenuItem> items;
    UINT resourceId = 0; ///< the menu resource it was loaded from (submenus too), 0 for none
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

HMENU BuildMenu(const std::vector<kv::res::MenuItem>& items, UINT resourceId) {
    HMENU menu = NewMenu();
    {
        MenuTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        Find(table, menu)->resourceId = resourceId;
    }
    for (const kv::res::MenuItem& item : items) {
        if (item.separator) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = (item.grayed ? MF_GRAYED : 0u) | (item.checked ? MF_CHECKED : 0u);
        if (!item.items.empty())
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(item.items, resourceId)),
                        item.text.c_str());
        else
            AppendMenuW(menu, flags | MF_STRING, item.id, item.text.c_str());
    }
    return menu;
}

/// Whether the menu or one of its submenus offers command `id` enabled.
bool Offers(MenuTable& table, HMENU menu, UINT_PTR id) {
    const MenuData* data = Find(table, menu);
    if (!data)
        return false;
    for (const MenuItem& item : data->items) {
        if (item.popup ? Offers(table, item.popup, id)
                       : !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && item.id == id)
            return true;
    }
    return false;
}

/// Takes the item out of `menu`; by command, its submenus are searched too.
bool DeleteIn(MenuTable& table, HMENU menu, UINT item, UINT flags) {
    MenuData* data = Find(table, menu);
    if (!data)
        return false;
    for (std::size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& candidate = data->items[i];
        const bool hit = (flags & MF_BYPOSITION)
                             ? i == item
                             : !candidate.popup && !(candidate.flags & MF_SEPARATOR) && candidate.id == item;
        if (!hit)
            continue;
        HMENU popup = candidate.popup;
        data->items.erase(data->items.begin() + static_cast<std::ptrdiff_t>(i));
        if (popup)
            Destroy(table, popup);
        return true;
    }
    if (!(flags & MF_BYPOSITION))
        for (const MenuItem& candidate : data->items)
            if (candidate.popup && DeleteIn(table, candidate.popup, item, flags))
                return true;
    return false;
}

} // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    const kv::res::Menu* menu = kv::res::FindMenu(instance, id);
    return menu ? BuildMenu(menu->items, id) : nullptr;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    MenuTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return DeleteIn(table, menu, item, flags) ? TRUE : FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Menu;
    request.owner = owner;
    {
        MenuTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        const MenuData* data = Find(table, menu);
        if (!data)
            return FALSE;
        request.resourceId = data->resourceId;
    }
    int command = kv::ui::Ask(request).code;
    if (command) {
        MenuTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        if (!Offers(table, menu, static_cast<UINT_PTR>(command))) {
            kv::ui::ReportError(L"menu " + std::to_wstring(request.resourceId) + L": command " +
                                std::to_wstring(command) + L" is not offered");
            command = 0;
        }
    }
    if (flags & TPM_RETURNCMD)
        return command;
    if (command && owner && !(flags & TPM_NONOTIFY))
        ::SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}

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

CMenu::~CMenu() {
    if (m_owned)
        DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id) {
    if (m_owned)
        DestroyMenu();
    m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
    m_owned = m_hMenu != nullptr;
    return m_owned ? TRUE : FALSE;
}

BOOL CMenu::DestroyMenu() {
    const BOOL done = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return done;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) const {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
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
