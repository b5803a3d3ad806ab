/*
 * Keeps the menus as one flat list in which each entry names its parent by path, so a menu's
 * content is found by filtering. Adding an entry checks its path and parent, inserts it and
 * rebuilds the whole platform menu from the list, so parents must be added before their children.
 * A click finds the entry by path, parses its callback text again and calls the exports it names.
 */
#include "host/ui/MenuBar.h"

#include "platform/base/Utf.h"
#include "platform/mfc/window/Menu.h"
#include "platform/win32/Module.h"

#include <algorithm>

namespace kv::host {

namespace {

using Command = void (*)();
using EnableState = int (*)();

std::wstring Join(const std::wstring& name, const std::wstring& parent) {
    return parent.empty() ? name : name + L"@" + parent;
}

} // namespace

bool ParseCallbackText(const std::wstring& text, CallbackText& parsed) {
    CallbackText result;
    std::wstring names = text;
    // The hint is cut off first, so separators inside it do no harm: "m@Run@CanRun,Save, then
    // @home" gives module m, command Run, enable CanRun and hint "Save, then @home".
    if (size_t comma = text.find(L','); comma != std::wstring::npos) {
        names = text.substr(0, comma);
        result.hint = text.substr(comma + 1);
    }
    size_t first = names.find(L'@');
    if (first == std::wstring::npos)
        return false;
    result.module = names.substr(0, first);
    std::wstring rest = names.substr(first + 1);
    size_t second = rest.find(L'@');
    // Without a second @, npos makes substr take the whole rest, so "m@Run" gives the command Run
    // and no enable name.
    result.command = rest.substr(0, second);
    if (second != std::wstring::npos)
        result.enable = rest.substr(second + 1);
    if (result.module.empty() || result.command.empty() || result.enable.find(L'@') != std::wstring::npos)
        return false;
    // The caller's structure is written only on success; a failed parse leaves it as it was.
    parsed = std::move(result);
    return true;
}

bool MenuBar::Exists(const std::wstring& path) const {
    // Separators are stored with an empty path, so without the first test an empty path would
    // count as existing once a separator was added.
    return !path.empty() && std::any_of(entries_.begin(), entries_.end(),
                                        [&](const Entry& entry) { return entry.path == path; });
}

namespace {

/// The entries below `menu` as platform menu items, submenus included.
void AppendChildren(const MenuBar& bar, const std::wstring& menu, HMENU into) {
    for (const MenuBar::Entry& entry : bar.Children(menu)) {
        if (entry.path.empty()) {
            AppendMenuW(into, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring text = entry.path.substr(0, entry.path.find(L'@'));
        if (entry.menu) {
            HMENU popup = CreatePopupMenu();
            // The recursion ends because a menu's parent path is the part after its first @, hence
            // shorter than its own path, and no menu can contain itself.
            AppendChildren(bar, entry.path, popup);
            AppendMenuW(into, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else {
            AppendMenuW(into, MF_STRING, 0, text.c_str());
        }
    }
}

/// Shows the menus in the program's main window, where the tools read them through the platform.
void Publish(const MenuBar& bar) {
    HMENU menus = CreateMenu();
    AppendChildren(bar, std::wstring(), menus);
    SetMenu(kv::wnd::MainFrameWindow(), menus);
}

} // namespace

void MenuBar::Insert(Entry entry, LONG position) {
    // Positions count within the parent menu.
    LONG seen = 0;
    auto at = entries_.end();
    // Only siblings advance the count. With X in File, Y in Edit and Z in File, position 1 in File
    // stops at Z and inserts before it. A negative position, or one past the last sibling, leaves
    // the insertion point at the end of the list.
    if (position >= 0)
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->parent == entry.parent && seen++ == position) {
                at = it;
                break;
            }
    entries_.insert(at, std::move(entry));
    Publish(*this);
}

bool MenuBar::AddMenu(LONG documentType, const std::wstring& path, LONG position) {
    if (path.empty() || Exists(path))
        return false;
    size_t at = path.find(L'@');
    // The parent is everything after the first @: "Recent@File" belongs to File, while "Recent" is
    // at the top level.
    std::wstring parent = at == std::wstring::npos ? std::wstring() : path.substr(at + 1);
    if (!parent.empty() && !Exists(parent))
        return false;
    Insert({path, parent, true, {}, documentType}, position);
    return true;
}

bool MenuBar::AddMenuItem(LONG documentType, const std::wstring& menu, const std::wstring& item,
                          LONG position, const std::wstring& callback) {
    if (!menu.empty() && !Exists(menu))
        return false;
    // Separators skip the duplicate check, so a menu may hold several.
    if (item.empty() && callback.empty()) {
        Insert({{}, menu, false, {}, documentType}, position);
        return true;
    }
    CallbackText parsed;
    std::wstring path = Join(item, menu);
    // An item with an empty callback also fails here, because empty text does not parse.
    if (item.empty() || Exists(path) || !ParseCallbackText(callback, parsed))
        return false;
    Insert({path, menu, false, callback, documentType}, position);
    return true;
}

std::vector<MenuBar::Entry> MenuBar::Children(const std::wstring& menu) const {
    std::vector<Entry> children;
    for (const Entry& entry : entries_)
        if (entry.parent == menu)
            children.push_back(entry);
    return children;
}

HRESULT MenuBar::Click(const std::wstring& path) const {
    // Menus are left out of the search, so clicking one gives E_INVALIDARG, as an unknown path
    // does.
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& entry) { return !entry.menu && entry.path == path; });
    if (path.empty() || found == entries_.end())
        return E_INVALIDARG;
    CallbackText callback;
    if (!ParseCallbackText(found->callback, callback))
        return E_FAIL;
    // Only a module already loaded is called: a menu text never loads code.
    HMODULE module = GetModuleHandleW(callback.module.c_str());
    if (!module)
        return E_FAIL;
    std::string command = kv::ToUtf8(callback.command);
    auto run = reinterpret_cast<Command>(GetProcAddress(module, command.c_str()));
    if (!run)
        return E_FAIL;
    // The enable export is found and asked before the command runs, so when it is missing or
    // answers anything but 1, the command is not called.
    if (!callback.enable.empty()) {
        std::string enable = kv::ToUtf8(callback.enable);
        auto state = reinterpret_cast<EnableState>(GetProcAddress(module, enable.c_str()));
        if (!state)
            return E_FAIL;
        if (state() != 1)
            return S_FALSE;
    }
    run();
    return S_OK;
}

} // namespace kv::host
