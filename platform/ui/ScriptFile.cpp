// JSON UI scripts: the same entries as the C++ Script API. Any unknown key, kind or action is
// an error naming the entry, so that a typo never silently turns into a default answer.
#include "platform/ui/UiDriver.h"

#include "platform/base/RegularFile.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>

namespace kv::ui {
namespace {

using nlohmann::json;

// Derives from std::runtime_error so that the one catch in ParseScriptIn takes it together with
// the JSON library's own exceptions.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn, it can end a function that returns a value, as in Number or KindOf, without a
// return after it.
[[noreturn]] void Bad(const std::string& where, const std::string& what) {
    throw ScriptError(where + ": " + what);
}

struct Named {
    const char* name;
    int value;
};

// Names a script may write instead of a number, for control ids, answers and the other numeric
// fields apart from keys.
constexpr Named kIds[] = {{"IDOK", IDOK},
                          {"IDCANCEL", IDCANCEL},
                          {"IDABORT", IDABORT},
                          {"IDRETRY", IDRETRY},
                          {"IDIGNORE", IDIGNORE},
                          {"IDYES", IDYES},
                          {"IDNO", IDNO},
                          {"IDCLOSE", IDCLOSE},
                          {"IDHELP", IDHELP},
                          {"IDTRYAGAIN", IDTRYAGAIN},
                          {"IDCONTINUE", IDCONTINUE}};

// Names for the "key" action alone; a key not listed here can be given as its number.
constexpr Named kKeys[] = {{"VK_RETURN", kKeyReturn}, {"VK_ESCAPE", kKeyEscape},
                           {"VK_TAB", 0x09},          {"VK_SPACE", 0x20},
                           {"VK_UP", 0x26},           {"VK_DOWN", 0x28},
                           {"VK_LEFT", 0x25},         {"VK_RIGHT", 0x27},
                           {"VK_DELETE", 0x2E},       {"VK_F1", 0x70}};

// Takes an integer as it stands or looks a string up in the given table, matching the exact
// spelling: "IDOK" is found, "idok" is an error. 1.0 is refused, since JSON reads it as a
// floating-point number.
template <size_t N> int Number(const json& value, const Named (&names)[N], const std::string& where) {
    if (value.is_number_integer())
        return value.get<int>();
    if (value.is_string())
        for (const Named& n : names)
            if (value.get<std::string>() == n.name)
                return n.value;
    Bad(where, "expected a number or a known name, got " + value.dump());
}

std::wstring Text(const json& value, const std::string& where) {
    if (!value.is_string())
        Bad(where, "expected a string");
    return FromUtf8(value.get<std::string>());
}

Kind KindOf(const json& value, const std::string& where) {
    // The names come from KindName, so this list decides which kinds a script can use: a new kind
    // stays unknown to scripts until it is added here.
    static constexpr Kind kAll[] = {Kind::MsgBox, Kind::Dialog,  Kind::File,   Kind::Folder,
                                    Kind::Color,  Kind::Menu,    Kind::Pump,   Kind::Help,
                                    Kind::Shell,  Kind::Process, Kind::Balloon};
    if (value.is_string())
        for (Kind kind : kAll)
            if (value.get<std::string>() == KindName(kind))
                return kind;
    Bad(where, "unknown kind " + value.dump());
}

COLORREF ColorOf(const json& value, const std::string& where) {
    // A negative number is not unsigned and falls through to the error. The array form goes
    // through RGB, which puts red in the lowest byte, so [255, 0, 0] and 255 are the same colour.
    if (value.is_number_unsigned())
        return COLORREF(value.get<uint32_t>());
    if (value.is_array() && value.size() == 3 && value[0].is_number_integer() &&
        value[1].is_number_integer() && value[2].is_number_integer())
        return RGB(value[0].get<int>(), value[1].get<int>(), value[2].get<int>());
    Bad(where, "expected [r, g, b] or a COLORREF number");
}

void AddAction(Entry& entry, const json& action, const std::string& where) {
    // The empty test has to come before action[0], because indexing past the end of a const JSON
    // array is undefined.
    if (!action.is_array() || action.empty() || !action[0].is_string())
        Bad(where, "expected [\"verb\", ...]");
    const std::string verb = action[0].get<std::string>();
    // The count includes the verb: need(3) fits ["set", id, text], and its message speaks of 2
    // arguments. Each branch calls it before it indexes the arguments.
    auto need = [&](size_t count) {
        if (action.size() != count)
            Bad(where, "\"" + verb + "\" takes " + std::to_string(count - 1) + " argument(s)");
    };
    if (verb == "set") {
        need(3);
        entry.set(Number(action[1], kIds, where), Text(action[2], where));
    } else if (verb == "check") {
        // The state may be left out, and the entry's own default then applies. Any other length
        // goes through need(3), which accepts the id with a state and reports the rest.
        if (action.size() == 2)
            entry.check(Number(action[1], kIds, where));
        else {
            need(3);
            entry.check(Number(action[1], kIds, where), Number(action[2], kIds, where));
        }
    } else if (verb == "select") {
        need(3);
        // The type of the third element picks the overload: a string is the item's text and is
        // never looked up as a known name, so "IDOK" here means an item with that text.
        if (action[2].is_string())
            entry.select(Number(action[1], kIds, where), Text(action[2], where));
        else
            entry.select(Number(action[1], kIds, where), Number(action[2], kIds, where));
    } else if (verb == "click" || verb == "press") {
        need(2);
        entry.click(Number(action[1], kIds, where));
    } else if (verb == "key") {
        need(2);
        // The one verb that uses the key table; "VK_TAB" as a control id would be an error.
        entry.key(Number(action[1], kKeys, where));
    } else if (verb == "read") {
        need(2);
        entry.read(Number(action[1], kIds, where));
    } else if (verb == "expect") {
        need(3);
        entry.expect(Number(action[1], kIds, where), Text(action[2], where));
    } else if (verb == "close") {
        need(1);
        entry.close();
    } else if (verb == "page") {
        need(2);
        entry.page(Number(action[1], kIds, where));
    } else if (verb == "mousemove" || verb == "mouseclick") {
        // Four elements are allowed as well as three, so need() cannot check this verb.
        if (action.size() != 3 && action.size() != 4)
            Bad(where, "\"" + verb + "\" takes x, y and an optional window caption");
        const int x = Number(action[1], kIds, where), y = Number(action[2], kIds, where);
        std::wstring window = action.size() > 3 ? Text(action[3], where) : std::wstring();
        if (verb == "mousemove")
            entry.mouseMove(x, y, std::move(window));
        else
            entry.mouseClick(x, y, std::move(window));
    } else {
        Bad(where, "unknown action \"" + verb + "\"");
    }
}

/// A picker's scripted path: a relative one is taken from `base` (the script file's folder) when
/// there is one, so that a script names the files beside it from any working folder.
std::wstring PickedPath(const std::wstring& written, const std::wstring& base) {
    // An empty path stays empty instead of turning into the base folder, and an absolute one
    // ignores the base.
    if (base.empty() || written.empty() || written[0] == L'/')
        return written;
    // With the base "/t/ui", "../a.txt" becomes "/t/a.txt". The path is tidied as text alone, so
    // the file need not exist yet, as for a save.
    return (std::filesystem::path(base) / std::filesystem::path(written)).lexically_normal().wstring();
}

void AddEntry(Script& script, const json& item, const std::string& where, const std::wstring& base) {
    if (!item.is_object())
        Bad(where, "expected an object");
    // The kind is handled before the other keys because script.add needs it to make the entry that
    // they fill in.
    if (!item.contains("kind"))
        Bad(where, "missing \"kind\"");
    Entry& entry = script.add(KindOf(item["kind"], where + ".kind"));
    // The JSON library keeps object keys sorted, so the keys arrive in alphabetical order and not
    // as written; no branch may count on a key that stands earlier in the file.
    for (auto& [key, value] : item.items()) {
        const std::string at = where + "." + key;
        if (key == "kind")
            continue;
        if (key == "module")
            entry.module(Text(value, at));
        else if (key == "id")
            entry.id(UINT(Number(value, kIds, at)));
        else if (key == "caption")
            entry.caption(Text(value, at));
        else if (key == "text")
            entry.text(Text(value, at));
        else if (key == "answer")
            entry.answer(Number(value, kIds, at));
        else if (key == "path")
            entry.path(PickedPath(Text(value, at), base));
        else if (key == "color")
            entry.color(ColorOf(value, at));
        else if (key == "cancel" && value == true)
            entry.cancel();
        else if (key == "after")
            entry.after(Number(value, kIds, at));
        else if (key == "repeat" && value.is_boolean()) {
            // False is accepted and changes nothing, unlike "cancel", where anything but true ends
            // in the malformed key error.
            if (value == true)
                entry.repeat();
        } else if (key == "optional" && value.is_boolean()) {
            if (value == true)
                entry.optional();
        } else if (key == "actions") {
            if (!value.is_array())
                Bad(at, "expected a list of actions");
            // Actions are added in list order and numbered from 0, while entries count from 1: the
            // first action of the second entry is reported as "entry 2.actions[0]".
            for (size_t i = 0; i < value.size(); ++i)
                AddAction(entry, value[i], at + "[" + std::to_string(i) + "]");
        } else {
            // Also reached by a known key with the wrong type, such as "repeat": 1.
            Bad(at, "unknown or malformed key");
        }
    }
}

// All or nothing: the entries go into a local script, and `out` keeps its old content when
// anything fails. Errors travel as exceptions up to the catch here and leave as text.
bool ParseScriptIn(const std::string& text, Script& out, std::wstring* error, const std::wstring& base) {
    try {
        const json root = json::parse(text);
        // The root is either the list of entries itself or an object holding it under "entries";
        // the pointer lets both forms share the loop below without a copy.
        const json* entries = &root;
        Script script;
        if (root.is_object()) {
            for (auto& [key, value] : root.items())
                if (key != "strict" && key != "entries")
                    Bad("script", "unknown key \"" + key + "\"");
            if (root.contains("strict")) {
                if (!root["strict"].is_boolean())
                    Bad("script.strict", "expected true or false");
                script.strict(root["strict"].get<bool>());
            }
            // This test must come before the lookup, because [] on a const JSON object needs the
            // key to exist.
            if (!root.contains("entries"))
                Bad("script", "missing \"entries\"");
            entries = &root["entries"];
        }
        if (!entries->is_array())
            Bad("script", "expected a list of entries");
        for (size_t i = 0; i < entries->size(); ++i)
            AddEntry(script, (*entries)[i], "entry " + std::to_string(i + 1), base);
        out = std::move(script);
        return true;
    } catch (const std::exception& e) {
        // The caller may pass null when the false result is enough.
        if (error)
            *error = FromUtf8(e.what());
        return false;
    }
}

} // namespace

bool ParseScript(const std::string& text, Script& out, std::wstring* error) {
    // Text without a file has no folder of its own, so relative picker paths stay as written.
    return ParseScriptIn(text, out, error, std::wstring());
}

bool LoadScriptFile(const std::wstring& path, Script& out, std::wstring* error) {
    std::string text, problem;
    // A file that cannot be read is reported with its path in front, in the same form as a parse
    // error below.
    if (!ReadRegularFile(ToUtf8(path), kMaxScriptFileBytes, text, problem)) {
        if (error)
            *error = L"UI script " + path + L": " + FromUtf8(problem);
        return false;
    }
    std::wstring why;
    // Made absolute at load time, so the picker paths built from it do not depend on the working
    // folder at the time a dialog is answered.
    const std::wstring base = kv::fs::AbsolutePath(std::filesystem::path(path).parent_path().wstring());
    if (ParseScriptIn(text, out, &why, base))
        return true;
    if (error)
        *error = L"UI script " + path + L": " + why;
    return false;
}

} // namespace kv::ui
