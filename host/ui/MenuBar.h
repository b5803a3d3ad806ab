// The main window's menus as add-ins extend them: menus and items addressed by "item@menu@…"
// paths, items naming exported functions of their module by a callback text.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

namespace kv::host {

/// A callback text "<module>@<command>[@<enable>][,<hint>]" taken apart.
struct CallbackText {
    std::wstring module;
    std::wstring command;
    std::wstring enable;
    std::wstring hint;
};

/// Splits `text`; false when it names no module or no command.
bool ParseCallbackText(const std::wstring& text, CallbackText& parsed);

class MenuBar {
public:
    struct Entry {
        std::wstring path;     ///< "item@menu@…"; empty for a separator
        std::wstring parent;   ///< the path of the menu holding it ("" at the top)
        bool menu = false;     ///< a menu rather than an item
        std::wstring callback; ///< the item's callback text
        LONG documentType = 0;
    };

    /// Adds the menu `path` ("name@parent…") at `position` of its parent (-1: last); false when
    /// the path exists or its parent menu does not.
    bool AddMenu(LONG documentType, const std::wstring& path, LONG position);
    /// Adds `item` to `menu` with `callback`; an empty item and callback add a separator. False
    /// when the menu does not exist, the item exists or the callback text does not parse.
    bool AddMenuItem(LONG documentType, const std::wstring& menu, const std::wstring& item, LONG position,
                     const std::wstring& callback);
    /// Whether `path` names a menu or item (compared exactly, as menu texts are).
    bool Exists(const std::wstring& path) const;
    /// The entries of `menu` in order ("" for the top level).
    std::vector<Entry> Children(const std::wstring& menu) const;
    /// Clicks the item `path`: calls its enable export (enabled when it answers 1 or when there
    /// is none), then its command export, both looked up by name in the module the callback text
    /// names, which must already be loaded. S_OK after the command ran, S_FALSE when disabled,
    /// E_INVALIDARG for an unknown item, E_FAIL when the module or an export is missing.
    HRESULT Click(const std::wstring& path) const;

private:
    void Insert(Entry entry, LONG position);

    std::vector<Entry> entries_;
};

} // namespace kv::host
