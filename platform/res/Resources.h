// Resource modules: texts, dialog templates, bitmaps, menus and tool bars kept as data files.
//
// A resource module is a folder: `lang/<language>/<Name>/` for a language module (loaded with
// `LoadLibraryW(L".../lang/<language>/<Name>.dll")`, which gives a data-only HMODULE), or
// `<Base>.res/` beside a code module's `<Base>.so`. The module table tells us the folder
// (kv::ModuleResourceFolder); this layer reads `resources.json` there once and keeps it.
//
// resources.json (UTF-8; every key except the section names is a decimal id 0..65535):
//   {
//     "strings":  {"121": "Text with %s inserts"},
//     "dialogs":  {"317": {"caption": "Select Folder",
//                          "size": [w, h],                 // dialog units
//                          "font": ["Segoe UI", 8],        // optional: face and point size
//                          "style": ["DS_MODALFRAME", ...], // optional: style names
//                          "controls": [{"id": 400, "kind": "edit", "text": "",
//                                        "rect": [x, y, w, h], "style": ["ES_AUTOHSCROLL"],
//                                        "class": "name",   // kind "custom" only
//                                        "combo": "dropdownlist", // kind "combo": dropdown
//                                                                  // (default), dropdownlist, simple
//                                        "image": 124,      // kind "bitmap": bitmap id
//                                        "items": ["Any", "Blind"]}]}}, // combo or listbox entries
//     "bitmaps":  {"124": "bitmaps/124.bmp"},              // relative to the module folder
//     "menus":    {"158": [{"text": "&Edit", "items": [{"id": 32771, "text": "&Copy",
//                                                       "flags": ["checked"]},
//                                                      {"separator": true}]}]},
//     "toolbars": {"458": {"bitmap": 458, "width": 16, "height": 15, "ids": [32771, 0, 32772]}}
//   }
// Control kinds: button, defbutton, check, auto3state, radio, groupbox, edit, static, bitmap,
// combo, listbox, listview, treeview, tab, spin, slider, progress, richedit, custom.
// Menu item flags: checked, grayed, disabled, default, break. A tool-bar id 0 is a separator.
// Control ids may repeat inside one dialog; -1 is the usual id of static texts.
// Any section may be missing. A file that does not parse, or holds a wrong shape, leaves the
// module without resources and ModuleError() tells why.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Resource types (integer resources, as FindResourceW takes them).
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_TOOLBAR MAKEINTRESOURCEW(241)

/// Copies string `id` of `instance` into `buffer` (at most `bufferMax - 1` characters and a
/// terminating zero) and returns the number copied; 0 when the id is missing. With
/// `bufferMax == 0`, stores a read-only pointer to the text in `*(LPCWSTR*)buffer` instead and
/// returns its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

/// The current module's resource handle (where LoadString looks first).
HINSTANCE AfxGetResourceHandle();
/// Sets the current module's resource handle.
void AfxSetResourceHandle(HINSTANCE instance);
/// The first module holding resource `id` of `type`: the current resource handle, then the
/// current module, then the extension modules in registration order. Falls back to the
/// current resource handle when none holds it.
HINSTANCE AfxFindResourceHandle(LPCWSTR id, LPCWSTR type);

/// Finds a resource of an integer id. RT_BITMAP, RT_STRING (a block of 16), RT_TOOLBAR,
/// RT_DIALOG and RT_MENU are known; other types give NULL.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
/// The data handle of a found resource (the same token; nothing needs freeing).
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
/// The bytes of a loaded resource, valid while the module data stays cached:
/// RT_BITMAP the BMP file without its 14-byte file header; RT_STRING the block of 16
/// length-prefixed UTF-16 texts; RT_TOOLBAR {version 1, width, height, count, ids...} as 16-bit
/// words; RT_DIALOG a `const kv::res::DialogTemplate*` record; RT_MENU a `const kv::res::Menu*`.
LPVOID LockResource(HGLOBAL data);
/// Size in bytes of what LockResource gives.
DWORD SizeofResource(HMODULE module, HRSRC resource);

namespace kv::res {

/// The kinds of dialog controls a template can hold.
enum class ControlKind {
    Button,
    DefButton,
    Check,
    Auto3State,
    Radio,
    GroupBox,
    Edit,
    Static,
    Bitmap,
    Combo,
    ListBox,
    ListView,
    TreeView,
    Tab,
    Spin,
    Slider,
    Progress,
    RichEdit,
    Custom,
};

/// The drop-down behaviour of a combo control.
enum class ComboStyle { DropDown, DropDownList, Simple };

/// The spelling of a control kind in resources.json.
const char* ControlKindName(ControlKind kind);

/// One control of a dialog template; the rectangle is in dialog units.
struct DialogControl {
    int id = -1;
    ControlKind kind = ControlKind::Static;
    std::wstring text;
    RECT rect{};                    ///< left, top, right, bottom (from x, y, w, h)
    std::vector<std::string> style; ///< style names as written, e.g. "WS_TABSTOP"
    std::wstring className;         ///< kind Custom: the window class
    ComboStyle combo = ComboStyle::DropDown;
    UINT image = 0;                  ///< kind Bitmap: the bitmap id, 0 for none
    std::vector<std::wstring> items; ///< kind Combo or ListBox: the entries the dialog starts with
};

/// A dialog template: caption, size in dialog units, font and controls in tab order.
struct DialogTemplate {
    UINT id = 0;
    std::wstring caption;
    SIZE size{};
    std::wstring fontFace;
    int fontPoints = 0;
    std::vector<std::string> style;
    std::vector<DialogControl> controls;

    /// The first control with `id`, or nullptr.
    const DialogControl* Find(int id) const;
    /// Whether the template's style list names `style`.
    bool HasStyle(const char* style) const;
};

/// One menu item: a command, a separator or a popup with its own items.
struct MenuItem {
    UINT id = 0;
    std::wstring text;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    bool isDefault = false;
    bool menuBreak = false;
    std::vector<MenuItem> items; ///< non-empty for a popup
};

/// A menu resource: the top-level items (each usually a popup).
struct Menu {
    UINT id = 0;
    std::vector<MenuItem> items;
};

/// A tool-bar resource: button image size and the command ids (0 = separator).
struct ToolBar {
    UINT id = 0;
    UINT bitmap = 0;
    int width = 0;
    int height = 0;
    std::vector<UINT> ids;
};

/// One colour-table entry, in file order.
struct PaletteEntry {
    BYTE blue = 0;
    BYTE green = 0;
    BYTE red = 0;
    BYTE reserved = 0;
};

/// A device-independent bitmap with the depth it had in its file (1, 4, 8, 16, 24 or 32 bits).
struct Dib {
    int width = 0;
    int height = 0;       ///< always positive; see topDown
    bool topDown = false; ///< rows stored top row first (negative height in the file)
    int bitCount = 0;
    std::vector<PaletteEntry> palette;                             ///< empty above 8 bits
    DWORD redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0; ///< 16/32 bits with BI_BITFIELDS
    int stride = 0;                                                ///< bytes per stored row (a multiple of 4)
    std::vector<uint8_t> bits;                                     ///< pixel rows as stored in the file
    std::vector<uint8_t> packed; ///< the file without its 14-byte header (what Windows calls a packed DIB)

    /// The stored bytes of row `y`, counted from the top of the picture.
    const uint8_t* Row(int y) const;
    /// The colour at (x, y) from the top left as 0x00BBGGRR; 0 outside the picture or for a
    /// palette index past the table.
    COLORREF ColorAt(int x, int y) const;
    /// The alpha at (x, y) for 32-bit pictures, 255 for every other depth.
    BYTE AlphaAt(int x, int y) const;
};

/// Parses a BMP file image. Gives nullptr and a reason in `error` for anything malformed:
/// short data, wrong signature, unsupported header, depth or compression, sizes that do not
/// fit the data. Never reads outside `bytes`.
std::shared_ptr<const Dib> ParseBmp(const std::vector<uint8_t>& bytes, std::wstring* error = nullptr);
/// Reads and parses a BMP file.
std::shared_ptr<const Dib> LoadBmpFile(const std::wstring& path, std::wstring* error = nullptr);

/// The text of string `id`, or nullptr when the module has none.
const std::wstring* FindString(HINSTANCE instance, UINT id);
/// The dialog template `id` of `instance`, or nullptr.
const DialogTemplate* FindDialog(HINSTANCE instance, UINT id);
/// The bitmap `id` of `instance` (loaded once and kept), or nullptr when it is missing or
/// its file is malformed.
std::shared_ptr<const Dib> LoadDib(HINSTANCE instance, UINT id);
/// The picture of icon `id` of `instance` (the "icons" section), as LoadDib; nullptr when missing.
std::shared_ptr<const Dib> LoadIconDib(HINSTANCE instance, UINT id);
/// The menu `id` of `instance`, or nullptr.
const Menu* FindMenu(HINSTANCE instance, UINT id);
/// The tool bar `id` of `instance`, or nullptr.
const ToolBar* FindToolBar(HINSTANCE instance, UINT id);

/// Why the module's resources could not be read ("" when they could or when it has none).
std::wstring ModuleError(HINSTANCE instance);

/// Adds an extension module to the process's search chain (AfxFindResourceHandle).
void RegisterExtensionModule(HMODULE module);
/// Removes an extension module from the search chain.
void UnregisterExtensionModule(HMODULE module);

/// Forgets every cached module folder and the extension chain. Pointers handed out before
/// become invalid.
void ResetForTests();

} // namespace kv::res
