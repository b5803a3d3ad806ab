// resources.json reading: any deviation from the documented shape rejects the whole file, so
// that a broken module shows up as one clear error rather than as half its texts.
#include "platform/res/ModuleResources.h"

#include "platform/base/Utf.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kv::res {
namespace {

using nlohmann::json;

/// A shape error; caught in ParseResourceJson, never leaves this file.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `where` is the path to the offending value, so a message reads like
// "dialogs.100.controls[2].rect: expected 4 integers". Being noreturn is what lets Kind and Combo
// end in a call to it without a return value.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw ShapeError(where + ": " + what);
}

// The limit of five characters keeps the sum at 99999 or less, so it cannot overflow before the
// range check: "65535" passes, "70000" does not. Leading zeros are accepted, so "007" and "7" name
// the same id.
UINT ParseId(const std::string& key, const std::string& where) {
    if (key.empty() || key.size() > 5)
        Bad(where, "\"" + key + "\" is not a resource id");
    UINT value = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            Bad(where, "\"" + key + "\" is not a resource id");
        value = value * 10 + UINT(c - '0');
    }
    if (value > 0xFFFF)
        Bad(where, "\"" + key + "\" is out of the resource id range");
    return value;
}

// Returns the same node it was given, so a caller can check and bind in one step or use it purely
// as a check.
const json& Object(const json& value, const std::string& where) {
    if (!value.is_object())
        Bad(where, "expected an object");
    return value;
}

std::wstring Text(const json& value, const std::string& where) {
    if (!value.is_string())
        Bad(where, "expected a string");
    return FromUtf8(value.get<std::string>());
}

int Int(const json& value, const std::string& where) {
    // The bounds are tested in 64 bits before narrowing, so 3000000000 is refused instead of
    // wrapping. 3.0 is refused too, since the JSON library holds it as a floating-point number.
    if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)
        Bad(where, "expected an integer");
    return value.get<int>();
}

UINT Id(const json& value, const std::string& where) {
    const int id = Int(value, where);
    if (id < 0 || id > 0xFFFF)
        Bad(where, "id out of range");
    return UINT(id);
}

// The length must match exactly, because the callers index the result without checking it again.
std::vector<int> Ints(const json& value, size_t count, const std::string& where) {
    if (!value.is_array() || value.size() != count)
        Bad(where, "expected " + std::to_string(count) + " integers");
    std::vector<int> out;
    for (const json& item : value)
        out.push_back(Int(item, where));
    return out;
}

// Takes the enclosing object, not the value, because a missing "style" is allowed and gives an
// empty list. The names are not compared with a known set, so a misspelt one is kept and simply
// never matches in HasStyle.
std::vector<std::string> Styles(const json& object, const std::string& where) {
    std::vector<std::string> out;
    auto it = object.find("style");
    if (it == object.end())
        return out;
    if (!it->is_array())
        Bad(where + ".style", "expected a list of names");
    for (const json& item : *it) {
        if (!item.is_string())
            Bad(where + ".style", "expected a list of names");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Matches the text against ControlKindName for each entry of the table. A new kind therefore needs
// both an entry here and a case there; with either missing, files that use it are rejected as a
// whole.
ControlKind Kind(const json& value, const std::string& where) {
    static constexpr ControlKind kAll[] = {
        ControlKind::Button,   ControlKind::DefButton, ControlKind::Check,   ControlKind::Auto3State,
        ControlKind::Radio,    ControlKind::GroupBox,  ControlKind::Edit,    ControlKind::Static,
        ControlKind::Bitmap,   ControlKind::Combo,     ControlKind::ListBox, ControlKind::ListView,
        ControlKind::TreeView, ControlKind::Tab,       ControlKind::Spin,    ControlKind::Slider,
        ControlKind::Progress, ControlKind::RichEdit,  ControlKind::Custom};
    if (value.is_string())
        for (ControlKind kind : kAll)
            if (value.get<std::string>() == ControlKindName(kind))
                return kind;
    Bad(where, "unknown control kind " + value.dump());
}

// Comparing a JSON number or list with a string literal is just false, so values of the wrong type
// end in the same error as unknown names.
ComboStyle Combo(const json& value, const std::string& where) {
    if (value == "dropdown")
        return ComboStyle::DropDown;
    if (value == "dropdownlist")
        return ComboStyle::DropDownList;
    if (value == "simple")
        return ComboStyle::Simple;
    Bad(where, "unknown combo style " + value.dump());
}

DialogControl ParseControl(const json& value, const std::string& where) {
    Object(value, where);
    DialogControl control;
    // Read with Int and not Id, since a control may have a negative id; -1 is also what a control
    // without an "id" gets, so several controls can share it.
    control.id = value.contains("id") ? Int(value["id"], where + ".id") : -1;
    if (!value.contains("kind"))
        Bad(where, "missing \"kind\"");
    control.kind = Kind(value["kind"], where + ".kind");
    if (value.contains("text"))
        control.text = Text(value["text"], where + ".text");
    if (value.contains("rect")) {
        std::vector<int> r = Ints(value["rect"], 4, where + ".rect");
        // The file gives position and size, the control keeps edges: [10, 20, 50, 14] becomes {10,
        // 20, 60, 34}.
        control.rect = {r[0], r[1], r[0] + r[2], r[1] + r[3]};
    }
    control.style = Styles(value, where);
    if (value.contains("class"))
        control.className = Text(value["class"], where + ".class");
    // This check needs both the kind and the class name, so it has to follow the reading of both.
    if (control.kind == ControlKind::Custom && control.className.empty())
        Bad(where, "a custom control needs a \"class\"");
    // "combo", "image" and "items" are read for any kind of control; whether they suit the kind is
    // not checked.
    if (value.contains("combo"))
        control.combo = Combo(value["combo"], where + ".combo");
    if (value.contains("image"))
        control.image = Id(value["image"], where + ".image");
    if (value.contains("items")) {
        const json& items = value["items"];
        if (!items.is_array())
            Bad(where + ".items", "not an array");
        for (size_t i = 0; i < items.size(); ++i)
            control.items.push_back(Text(items[i], where + ".items[" + std::to_string(i) + "]"));
    }
    return control;
}

// All keys are optional, and absent ones leave the defaults of DialogTemplate. Unlike unknown
// sections at the top level, unknown keys in a dialog or control are ignored. The id comes from
// the section key, not from the value.
DialogTemplate ParseDialog(UINT id, const json& value, const std::string& where) {
    Object(value, where);
    DialogTemplate dialog;
    dialog.id = id;
    if (value.contains("caption"))
        dialog.caption = Text(value["caption"], where + ".caption");
    if (value.contains("size")) {
        std::vector<int> size = Ints(value["size"], 2, where + ".size");
        dialog.size = {size[0], size[1]};
    }
    if (value.contains("font")) {
        const json& font = value["font"];
        if (!font.is_array() || font.size() != 2)
            Bad(where + ".font", "expected [face, points]");
        dialog.fontFace = Text(font[0], where + ".font");
        dialog.fontPoints = Int(font[1], where + ".font");
    }
    dialog.style = Styles(value, where);
    if (value.contains("controls")) {
        const json& controls = value["controls"];
        if (!controls.is_array())
            Bad(where + ".controls", "expected a list");
        // The index goes into the path so that an error names the exact control. One bad control
        // throws out of this loop and so rejects the whole file.
        for (size_t i = 0; i < controls.size(); ++i)
            dialog.controls.push_back(
                ParseControl(controls[i], where + ".controls[" + std::to_string(i) + "]"));
    }
    return dialog;
}

// Calls itself for submenus. `depth` is 0 for the menu itself and grows by one with each "items"
// level; levels up to 16 are accepted, which bounds the recursion whatever the file holds.
std::vector<MenuItem> ParseMenuItems(const json& value, const std::string& where, int depth) {
    if (!value.is_array())
        Bad(where, "expected a list of menu items");
    if (depth > 16)
        Bad(where, "menus nest too deep");
    std::vector<MenuItem> items;
    for (size_t i = 0; i < value.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& entry = Object(value[i], at);
        MenuItem item;
        // An entry with this key is finished here: its id, text, flags and items are not looked
        // at.
        if (entry.contains("separator")) {
            item.separator = entry["separator"] == true;
            items.push_back(item);
            continue;
        }
        if (entry.contains("id"))
            item.id = Id(entry["id"], at + ".id");
        if (entry.contains("text"))
            item.text = Text(entry["text"], at + ".text");
        if (entry.contains("flags")) {
            if (!entry["flags"].is_array())
                Bad(at + ".flags", "expected a list of names");
            for (const json& flag : entry["flags"]) {
                if (flag == "checked")
                    item.checked = true;
                else if (flag == "grayed" || flag == "disabled")
                    item.grayed = true;
                else if (flag == "default")
                    item.isDefault = true;
                else if (flag == "break")
                    item.menuBreak = true;
                else
                    Bad(at + ".flags", "unknown menu flag " + flag.dump());
            }
        }
        if (entry.contains("items"))
            item.items = ParseMenuItems(entry["items"], at + ".items", depth + 1);
        items.push_back(std::move(item));
    }
    return items;
}

ToolBar ParseToolBar(UINT id, const json& value, const std::string& where) {
    Object(value, where);
    ToolBar bar;
    bar.id = id;
    // Without a "bitmap" key the bar uses the bitmap with its own id: tool bar 128 takes bitmap
    // 128. Whether such a bitmap exists is not checked here.
    bar.bitmap = value.contains("bitmap") ? Id(value["bitmap"], where + ".bitmap") : id;
    bar.width = value.contains("width") ? Int(value["width"], where + ".width") : 16;
    bar.height = value.contains("height") ? Int(value["height"], where + ".height") : 15;
    // The upper bound keeps both sizes within the 16-bit units in which ToolBarImage stores them.
    if (bar.width <= 0 || bar.width > 0xFFFF || bar.height <= 0 || bar.height > 0xFFFF)
        Bad(where, "button size out of range");
    // The one required key of a tool bar, though the list may be empty.
    if (!value.contains("ids") || !value["ids"].is_array())
        Bad(where + ".ids", "expected a list of command ids");
    for (const json& item : value["ids"])
        bar.ids.push_back(Id(item, where + ".ids"));
    return bar;
}

/// A bitmap path must name a file inside the module folder.
std::wstring BitmapFile(const json& value, const std::string& where) {
    const std::wstring path = Text(value, where);
    const std::filesystem::path p(ToUtf8(path));
    // Where a backslash is an ordinary character in file names, "..\x.bmp" would be a single path
    // component and slip past the ".." test below, so backslashes are refused outright.
    if (path.empty() || p.is_absolute() || path.find(L'\\') != std::wstring::npos)
        Bad(where, "bitmap path must be relative, with / separators");
    // Compares whole components, so "a/../b.bmp" is refused while "a..b.bmp" is allowed.
    for (const auto& part : p)
        if (part == "..")
            Bad(where, "bitmap path leaves the module folder");
    return path;
}

// Calls `fn` with the numeric id, the value and a path such as "strings.101" for each entry. A
// missing section is not an error; one that is not an object is.
template <typename Fn> void EachId(const json& root, const char* section, Fn&& fn) {
    auto it = root.find(section);
    if (it == root.end())
        return;
    Object(*it, section);
    for (auto& [key, value] : it->items()) {
        const std::string where = std::string(section) + "." + key;
        fn(ParseId(key, where), value, where);
    }
}

void Parse(const json& root, ModuleResources& out) {
    Object(root, "resources.json");
    // Runs before any section is stored. Without it a misspelt section name would silently lose
    // all its entries.
    for (auto& [key, value] : root.items())
        if (key != "strings" && key != "dialogs" && key != "bitmaps" && key != "icons" && key != "menus" &&
            key != "toolbars")
            Bad("resources.json", "unknown section \"" + key + "\"");
    EachId(root, "strings",
           [&](UINT id, const json& v, const std::string& w) { out.strings[id] = Text(v, w); });
    EachId(root, "dialogs",
           [&](UINT id, const json& v, const std::string& w) { out.dialogs[id] = ParseDialog(id, v, w); });
    // Only the file names are stored for bitmaps and icons. The pictures are opened later by
    // DibOf, so a missing BMP file does not make the JSON fail.
    EachId(root, "bitmaps",
           [&](UINT id, const json& v, const std::string& w) { out.bitmapFiles[id] = BitmapFile(v, w); });
    EachId(root, "icons",
           [&](UINT id, const json& v, const std::string& w) { out.iconFiles[id] = BitmapFile(v, w); });
    EachId(root, "menus", [&](UINT id, const json& v, const std::string& w) {
        out.menus[id] = Menu{id, ParseMenuItems(v, w, 0)};
    });
    EachId(root, "toolbars",
           [&](UINT id, const json& v, const std::string& w) { out.toolbars[id] = ParseToolBar(id, v, w); });
}

} // namespace

// These names are also the spelling Kind accepts in resources.json, so changing one breaks the
// files that use it. The empty string is reached only by a value outside the enumerators listed.
const char* ControlKindName(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
        return "button";
    case ControlKind::DefButton:
        return "defbutton";
    case ControlKind::Check:
        return "check";
    case ControlKind::Auto3State:
        return "auto3state";
    case ControlKind::Radio:
        return "radio";
    case ControlKind::GroupBox:
        return "groupbox";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::Static:
        return "static";
    case ControlKind::Bitmap:
        return "bitmap";
    case ControlKind::Combo:
        return "combo";
    case ControlKind::ListBox:
        return "listbox";
    case ControlKind::ListView:
        return "listview";
    case ControlKind::TreeView:
        return "treeview";
    case ControlKind::Tab:
        return "tab";
    case ControlKind::Spin:
        return "spin";
    case ControlKind::Slider:
        return "slider";
    case ControlKind::Progress:
        return "progress";
    case ControlKind::RichEdit:
        return "richedit";
    case ControlKind::Custom:
        return "custom";
    }
    return "";
}

bool ParseResourceJson(const std::string& text, ModuleResources& out) {
    try {
        Parse(json::parse(text), out);
        return true;
    } catch (const std::exception& e) {
        // Sections read before the error have already filled `out`, so it is replaced by an empty
        // object to keep the maps empty whenever `error` is set. The folder is saved across that,
        // as the reset would clear it. Errors of the JSON parser itself arrive here too, since
        // they also derive from std::exception.
        const std::wstring folder = out.folder;
        out = ModuleResources{};
        out.folder = folder;
        out.error = FromUtf8(e.what());
        return false;
    }
}

void ReadResourceFolder(const std::wstring& folder, ModuleResources& out) {
    out.folder = folder;
    const std::string path = ToUtf8(folder) + "/resources.json";
    std::error_code ec;
    // The overload with an error code does not throw; a path that cannot be examined is treated
    // like a folder without the file.
    if (!std::filesystem::exists(path, ec))
        return;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that exists but could not be opened leaves the stream failed without end-of-file, and
    // is reported here instead of as a syntax error in empty text.
    if (!in && !in.eof()) {
        out.error = L"cannot read " + FromUtf8(path);
        return;
    }
    // Puts the file's path in front, giving path, place in the JSON and reason in one line.
    if (!ParseResourceJson(text, out))
        out.error = FromUtf8(path) + L": " + out.error;
}

} // namespace kv::res
