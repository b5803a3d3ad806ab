/*
 * Turns a document in memory into a zip package and back: JSON for the structure, BREP texts for
 * the geometry. Reading goes from ReadDocumentFile through ReadPackage, which unpacks the entries
 * into a map, to ParseDocument, whose helpers throw Invalid at the first broken rule; the public
 * function turns that into a FileError. Writing serializes the JSON before it touches the disk,
 * then adds the entries. Bodies are tied to their entries by position alone, so reader and writer
 * must walk the feature tree in the same order. Two small functions at the end handle sheet format
 * files.
 */
#include "host/files/DocumentFile.h"

#include "host/api/IKelvane.h"
#include "host/geometry/BrepText.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <nlohmann/json.hpp>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::host {

namespace {

using nlohmann::json;

// Serialize writes this text and ParseDocument compares against it, so a changed value makes
// existing files unreadable. The folder names below end in a slash because entry names are built
// by plain concatenation, and their different prefixes keep stored files, result bodies and
// feature bodies from ever sharing an entry name.
constexpr const char* kFormat = "kelvane-document";
constexpr const char* kDocumentEntry = "document.json";
constexpr const char* kItemFolder = "items/";
constexpr const char* kBodyFolder = "bodies/";
constexpr const char* kStoredFolder = "stored/";
// A package is unpacked into memory, so what it may unpack to is bounded; the limits stand far
// above any real document (a document.json of a few megabytes, bodies of tens of megabytes).
/// Larger entries are refused.
constexpr unsigned long long kMaxEntryBytes = 256ull << 20;
/// A larger document.json is refused: its parsed form takes many times its size in memory.
constexpr unsigned long long kMaxDocumentJsonBytes = 32ull << 20;
/// The most all entries of one package may unpack to together.
constexpr unsigned long long kMaxPackageBytes = 512ull << 20;
/// How deeply arrays and objects may nest in document.json. Copying and printing a value recurse
/// once per level, so deeper text is refused before it is parsed.
constexpr std::size_t kMaxJsonDepth = 512;
/// How deeply features may nest in the feature tree (each level takes two JSON levels).
constexpr std::size_t kMaxFeatureDepth = 200;

/// A validation failure inside this file; turned into a FileError at the boundary.
struct Invalid : std::runtime_error {
    // The code travels with the message so that a reader deep in the tree can decide what the
    // caller is told without passing an error object down through the helpers.
    Invalid(LONG code, const std::string& what) : std::runtime_error(what), code(code) {}
    // Becomes the code of the FileError in ReadDocumentFile. WriteDocumentFile uses only the
    // message and reports the generic code.
    LONG code;
};

// Used for broken rules without a code of their own; a newer schema and a wrong document kind
// throw Invalid directly. Being noreturn, it can end functions such as ReadValue and KindFromText
// that have no value left to return.
[[noreturn]] void Fail(const std::string& what) {
    throw Invalid(open_error::kGeneric, what);
}

// Strings are wide in the document data and UTF-8 in the JSON, in entry names and in file system
// paths, so text crosses through this pair of functions at the border.
std::string Narrow(const std::wstring& text) {
    return kv::ToUtf8(text);
}
std::wstring Wide(const std::string& text) {
    return kv::FromUtf8(text);
}

/// An entry name that stays inside its package: relative, "/"-separated, no "." or ".." parts.
bool IsSafeEntryName(const std::string& name) {
    // A leading slash would make the path absolute, a backslash or colon can act as a separator or
    // drive mark on some systems, and a NUL would cut the name short in C calls.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    // Walks the parts between slashes. For "a/../b" the parts are "a", then "..", which refuses
    // the name; for "a/b" the second part ends at npos and the loop stops.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part in the middle ("a//b") is refused, but a name ending in a slash leaves an
        // empty last part, which passes. ReadPackage skips such folder entries before it asks.
        if (part == "." || part == ".." || (part.empty() && end != std::string::npos))
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// ---- reading JSON with checks ----

const json& Member(const json& object, const char* key, json::value_t type, const std::string& where) {
    static const json kNull;
    auto found = object.find(key);
    if (found == object.end())
        return kNull;
    // The JSON library stores a non-negative whole number as unsigned and a negative one as
    // signed, hence the wider test for integers. A float member also accepts a whole number, so
    // "scale": 2 is as good as 2.0. An explicit null in the file matches no requested type and is
    // refused, unlike an absent member.
    bool ok = found->type() == type || (type == json::value_t::number_float && found->is_number()) ||
              (type == json::value_t::number_integer && found->is_number_integer());
    if (!ok)
        Fail(where + "." + key + " has the wrong type");
    // Points into `object`, so the caller must keep the parsed document alive while it uses the
    // result.
    return *found;
}

std::wstring Text(const json& object, const char* key, const std::string& where) {
    // An absent text and an empty one give the same result. Callers that need a name therefore
    // test for empty, as RequiredName does.
    const json& value = Member(object, key, json::value_t::string, where);
    return value.is_null() ? std::wstring() : Wide(value.get<std::string>());
}

// Declared ahead because ReadFeature uses it long before its definition beside the other number
// readers.
LONG ReadInteger(const json& object, const char* key, const std::string& where, LONG fallback);

bool Flag(const json& object, const char* key, const std::string& where) {
    // Absent means false. Members whose default is true, such as a component state's "visible" or
    // a sheet's "sheetView", go through Member instead.
    const json& value = Member(object, key, json::value_t::boolean, where);
    return value.is_null() ? false : value.get<bool>();
}

const json& Array(const json& object, const char* key, const std::string& where) {
    // Static for the same reason as the null in Member: callers loop over the returned reference,
    // and an absent list must behave like an empty one.
    static const json kEmpty = json::array();
    const json& value = Member(object, key, json::value_t::array, where);
    return value.is_null() ? kEmpty : value;
}

/// The members of `object` not named in `known`, as JSON object text ("" when none). Only those
/// members are copied: the known ones may hold a whole subtree.
std::string Unknown(const json& object, std::initializer_list<const char*> known) {
    // The list passed as `known` has to name each member its reader handles. If one were left out,
    // its old value would be kept here and put back by Base on the next save, so an optional
    // member the user had cleared, which the writer simply omits, would return.
    json rest = json::object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* key) { return it.key() == key; }))
            rest[it.key()] = it.value();
    return rest.empty() ? std::string() : rest.dump();
}

/// A whole number that must fit a LONG; larger ones are refused rather than wrapped.
LONG ToLong(const json& value, const std::string& where) {
    // Unsigned and signed values are compared in their own type, because reading a number above
    // the signed 64-bit range as signed would turn it negative and could let it pass.
    // Precondition: the value is a whole number, which callers check first.
    bool fits = value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<LONG>::max())
                    : value.get<std::int64_t>() >= std::numeric_limits<LONG>::min() &&
                          value.get<std::int64_t>() <= std::numeric_limits<LONG>::max();
    if (!fits)
        Fail(where + " is a whole number out of range");
    return LONG(value.get<std::int64_t>());
}

/// The object to write into: the unknown members first, the known ones then set over them.
json Base(const std::string& unknown) {
    if (unknown.empty())
        return json::object();
    // Parsed without exceptions: text that is not valid JSON gives a discarded value, which is no
    // object, so the writer starts from an empty object instead of failing the save.
    json parsed = json::parse(unknown, nullptr, false);
    return parsed.is_object() ? parsed : json::object();
}

void CheckObject(const json& value, const std::string& where) {
    // Must run before Member is used on a list entry: looking up a key in a value that is no
    // object finds nothing, so a number or text there would pass for an object with all its
    // members absent.
    if (!value.is_object())
        Fail(where + " is not an object");
}

std::wstring RequiredName(const json& object, const std::string& where) {
    // Absent, empty and "" are refused alike, since names are what references, uniqueness checks
    // and error messages rely on.
    std::wstring name = Text(object, "name", where);
    if (name.empty())
        Fail(where + " has no name");
    return name;
}

// ---- annotations ----

/// The numbered texts an annotation of `type` holds: exactly `count` (> 0), any number (-1), none
/// (0); a tolerance frame five per frame and two more (-3).
int NumberedTextRule(LONG type) {
    // The special results are negative so that they cannot be mistaken for a count. Of the kinds
    // ReadAnnotation accepts, 2 and 6 fall to the default and may hold no numbered texts.
    switch (type) {
    case 4:
        return 4;
    case 7:
        return 10;
    case 8:
        return 9;
    case 3:
        return -1;
    case 5:
        return -3;
    default:
        return 0;
    }
}

/// One annotation of a list; `names` keeps the list's names unique.
NoteData ReadAnnotation(const json& object, const std::string& where, std::set<std::wstring>& names) {
    CheckObject(object, where);
    NoteData note;
    note.name = RequiredName(object, where);
    // The set belongs to the caller and lives as long as one list, so the same name may appear
    // again in another list of the document.
    if (!names.insert(note.name).second)
        Fail(where + " repeats the annotation name " + Narrow(note.name));
    const json& type = Member(object, "type", json::value_t::number_integer, where);
    // A missing type means a plain note, kind 6. WriteAnnotations leaves the member out for
    // exactly that kind, so the two must keep the same default.
    note.type = type.is_null() ? 6 : ToLong(type, where + ".type");
    if (note.type < 2 || note.type > 8)
        Fail(where + ".type is no annotation kind");
    note.text = Text(object, "text", where);
    note.formatted = Text(object, "formatted", where);
    if (!note.formatted.empty() && note.type != 6)
        Fail(where + " has a formatted text but is no note");
    const json& texts = Array(object, "texts", where);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].is_string())
            Fail(where + ".texts[" + std::to_string(i) + "] is not a text");
        note.texts.push_back(Wide(texts[i].get<std::string>()));
    }
    // The kind fixes how many texts are allowed. With rule -3 a frame count of 0, 1 or 2 gives 2,
    // 7 or 12 texts: 7 passes as (7 - 2) % 5 is 0, while 8 leaves 1 and is refused.
    const int rule = NumberedTextRule(note.type);
    const std::size_t held = note.texts.size();
    const bool fits =
        rule == -1 || (rule == -3 ? held >= 2 && (held - 2) % 5 == 0 : held == std::size_t(rule));
    if (!fits)
        Fail(where + " holds " + std::to_string(held) + " numbered texts, which its kind does not");
    note.hidden = Flag(object, "hidden", where);
    note.balloon = Flag(object, "balloon", where);
    note.holeCallout = Flag(object, "holeCallout", where);
    // Both flags refine one kind only: a balloon is a kind 6 annotation and a hole callout a kind
    // 4 one.
    if ((note.balloon && note.type != 6) || (note.holeCallout && note.type != 4))
        Fail(where + " is flagged as a kind it is not");
    note.dimension = Text(object, "dimension", where);
    const json& values = Array(object, "values", where);
    // An empty list counts as absent and keeps the defaults. Otherwise the length is compared with
    // the fixed array before the loop, which indexes that array with the same counter.
    if (!values.empty()) {
        if (values.size() != note.values.size() || note.type != 8)
            Fail(where + ".values belong to a weld symbol's four values");
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!values[i].is_number_integer())
                Fail(where + ".values holds a value that is not a whole number");
            note.values[i] = ToLong(values[i], where + ".values");
        }
    }
    return note;
}

std::vector<NoteData> ReadAnnotations(const json& object, const char* key, const std::string& where) {
    std::vector<NoteData> notes;
    // A fresh set for each call makes names unique within this one list only. Two features, or two
    // instances of a note group, may therefore use the same annotation name.
    std::set<std::wstring> names;
    const json& list = Array(object, key, where);
    for (std::size_t i = 0; i < list.size(); ++i)
        notes.push_back(ReadAnnotation(list[i], where + "." + key + "[" + std::to_string(i) + "]", names));
    return notes;
}

/// A note that only has a name and a text keeps the two-member form older files have.
json WriteAnnotations(const std::vector<NoteData>& notes) {
    json list = json::array();
    for (const NoteData& note : notes) {
        json entry = {{"name", Narrow(note.name)}, {"text", Narrow(note.text)}};
        // Optional members are written only when they differ from what ReadAnnotation assumes for
        // an absent one, so leaving them out loses nothing.
        if (note.type != 6)
            entry["type"] = note.type;
        if (!note.formatted.empty())
            entry["formatted"] = Narrow(note.formatted);
        if (!note.texts.empty()) {
            json texts = json::array();
            for (const std::wstring& text : note.texts)
                texts.push_back(Narrow(text));
            entry["texts"] = texts;
        }
        if (note.hidden)
            entry["hidden"] = true;
        if (note.balloon)
            entry["balloon"] = true;
        if (note.holeCallout)
            entry["holeCallout"] = true;
        if (!note.dimension.empty())
            entry["dimension"] = Narrow(note.dimension);
        // Written for kind 8 even when the four values are at their defaults, and for no other
        // kind, because the reader refuses them elsewhere.
        if (note.type == 8)
            entry["values"] = note.values;
        list.push_back(entry);
    }
    return list;
}

/// A definition's whole-number value (LONG or double), `fallback` when absent or of another kind.
long CountValue(const std::map<std::wstring, FeatureValue>& values, const std::wstring& name, long fallback) {
    const auto at = values.find(name);
    if (at == values.end())
        return fallback;
    // The same value may be stored as a whole number or as a real one, depending on whether the
    // file has a decimal point, so both are accepted.
    if (const LONG* number = std::get_if<LONG>(&at->second))
        return *number;
    // The conversion drops the fraction, so 3.0 and 3.9 both give 3. Infinity and NaN are caught
    // first, since converting them to a whole number is undefined.
    if (const double* number = std::get_if<double>(&at->second))
        return std::isfinite(*number) ? long(*number) : fallback;
    return fallback;
}

/// A definition's flag (bool or LONG), `fallback` when absent or of another kind.
bool FlagValue(const std::map<std::wstring, FeatureValue>& values, const std::wstring& name, bool fallback) {
    const auto at = values.find(name);
    if (at == values.end())
        return fallback;
    if (const bool* flag = std::get_if<bool>(&at->second))
        return *flag;
    // A flag kept as a whole number counts as set for anything but 0, negative numbers included.
    if (const LONG* number = std::get_if<LONG>(&at->second))
        return *number != 0;
    return fallback;
}

/// Renumbers one skipped-instance list of a c1 × c2 pattern from i + j × c1 to i × c2 + j.
void RenumberSkipped(FeatureValue& value, long c1, long c2) {
    // A value of another kind is left alone, and so is a grid without at least one instance each
    // way, which would make the remainder and division below divide by zero.
    std::vector<double>* numbers = std::get_if<std::vector<double>>(&value);
    if (!numbers || c1 < 1 || c2 < 1)
        return;
    for (double& number : *numbers) {
        // The range is tested on the double before it is converted, and NaN fails the first
        // comparison, so the conversion below sees only whole numbers inside the grid.
        if (std::trunc(number) != number || number < 0 || number >= double(c1) * double(c2))
            continue; // no instance of the grid: kept as it was
        const long n = long(number);
        // With c1 = 3 and c2 = 4, the old number 5 is i = 5 % 3 = 2 and j = 5 / 3 = 1, so the new
        // one is 2 × 4 + 1 = 9. Running this twice would scramble the list, which is why it
        // depends on the file's version.
        number = double((n % c1) * c2 + n / c1);
    }
}

/// The grid of a two-direction pattern as the builder reads it: the counts along both directions
/// and, for a curve-driven pattern, whether the second direction is there at all.
struct PatternGrid {
    // The starting counts of 1 × 1 serve a linear pattern without counts; its only instance is
    // number 0, which the renumbering leaves at 0.
    long first = 1;
    long second = 1;
    // Stays true for a linear pattern, since ReadGrid looks it up for curve-driven patterns only.
    bool hasSecond = true;

    // A second direction that is switched off counts as one instance even if a count is still
    // stored. With one instance along it the old and new numbers are equal, so the list stays as
    // it is.
    long SecondCount() const { return hasSecond ? second : 1; }
};

/// `values`' own grid, `base`'s where they have none.
PatternGrid ReadGrid(const std::map<std::wstring, FeatureValue>& values, const PatternGrid& base,
                     bool curve) {
    // Starting from a copy of `base` lets a configuration override one count and inherit the
    // other: a base of 3 × 4 and an own first count of 5 give 5 × 4.
    PatternGrid grid = base;
    grid.first = CountValue(values, L"InstanceCount[0]", base.first);
    grid.second = CountValue(values, L"InstanceCount[1]", base.second);
    if (curve)
        grid.hasSecond = FlagValue(values, L"HasDirection2", base.hasSecond);
    return grid;
}

/// Files before schema version 4 numbered a linear pattern's skipped instances i + j × first
/// count, and before version 5 a curve-driven pattern's; the builder and every tool number them
/// i × second count + j. The same instances stay skipped, in every configuration that has its own
/// counts or list.
void RenumberOldSkippedInstances(FeatureData& feature, std::uint64_t version) {
    // Children come first because the function returns early for a feature that is no pattern, and
    // a pattern may sit below such a feature.
    for (FeatureData& child : feature.children)
        RenumberOldSkippedInstances(child, version);
    // The two pattern kinds changed their numbering at different versions, so a version 4 file has
    // its curve-driven patterns renumbered but its linear ones left alone.
    const bool linear = feature.typeName == L"LPattern" && version < 4;
    const bool curve = feature.typeName == L"CurvePattern" && version < 5;
    if (!linear && !curve)
        return;
    // A curve-driven pattern without its counts has two instances along each path.
    const PatternGrid defaults = curve ? PatternGrid{2, 2, false} : PatternGrid{};
    // Read before any list is changed and used again below as the fallback for the configurations.
    // Only the skipped lists are rewritten; the counts stay untouched.
    const PatternGrid grid = ReadGrid(feature.values, defaults, curve);
    if (auto at = feature.values.find(L"SkippedInstances"); at != feature.values.end())
        RenumberSkipped(at->second, grid.first, grid.SecondCount());
    for (auto& [configuration, values] : feature.configurationValues)
        if (auto at = values.find(L"SkippedInstances"); at != values.end()) {
            // A configuration's own list is numbered by the grid in force there, which may differ
            // from the feature's: its counts come first and the feature's fill the gaps.
            const PatternGrid own = ReadGrid(values, grid, curve);
            RenumberSkipped(at->second, own.first, own.SecondCount());
        }
}

std::vector<NoteGroupData> ReadNoteGroups(const json& root) {
    std::vector<NoteGroupData> groups;
    std::set<std::wstring> names;
    const json& list = Array(root, "noteGroups", "document");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "noteGroups[" + std::to_string(i) + "]";
        CheckObject(list[i], at);
        NoteGroupData group;
        group.name = RequiredName(list[i], at);
        if (!names.insert(group.name).second)
            Fail(at + " repeats the note group name " + Narrow(group.name));
        const json& instances = Array(list[i], "instances", at);
        for (std::size_t k = 0; k < instances.size(); ++k) {
            const std::string in = at + ".instances[" + std::to_string(k) + "]";
            CheckObject(instances[k], in);
            // Each instance is an object with a "notes" list rather than a bare list, and note
            // names need only be unique within one instance.
            group.instances.push_back(ReadAnnotations(instances[k], "notes", in));
            // ReadAnnotations accepts the other annotation kinds too, so the limit to plain notes
            // has to be enforced here.
            for (const NoteData& note : group.instances.back())
                if (note.type != 6)
                    Fail(in + " holds an annotation that is no note");
        }
        // Files written before groups listed objects have no "listed": the group lists none.
        const json& listed = Array(list[i], "listed", at);
        for (std::size_t k = 0; k < listed.size(); ++k) {
            if (!listed[k].is_string())
                Fail(at + ".listed[" + std::to_string(k) + "] is not a text");
            group.listed.push_back(Wide(listed[k].get<std::string>()));
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

json WriteNoteGroups(const std::vector<NoteGroupData>& groups) {
    json list = json::array();
    for (const NoteGroupData& group : groups) {
        json instances = json::array();
        for (const std::vector<NoteData>& notes : group.instances)
            instances.push_back({{"notes", WriteAnnotations(notes)}});
        json entry = {{"name", Narrow(group.name)}, {"instances", instances}};
        // Left out when empty, which the reader takes as a group that lists nothing.
        if (!group.listed.empty()) {
            json listed = json::array();
            for (const std::wstring& name : group.listed)
                listed.push_back(Narrow(name));
            entry["listed"] = listed;
        }
        list.push_back(entry);
    }
    return list;
}

std::vector<CustomProperty> ReadProperties(const json& object, const std::string& where) {
    std::vector<CustomProperty> properties;
    // Property names are unique within one owner: the document and each configuration have
    // separate lists and may use the same name.
    std::set<std::wstring> names;
    const json& list = Array(object, "properties", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = where + ".properties[" + std::to_string(i) + "]";
        CheckObject(list[i], at);
        CustomProperty property;
        property.name = RequiredName(list[i], at);
        if (!names.insert(property.name).second)
            Fail(at + " repeats the property name " + Narrow(property.name));
        const json& type = Member(list[i], "type", json::value_t::number_integer, at);
        // A property without a type is a text. A type that is given must be one of the five below;
        // the value itself stays a text whatever the type and is not checked against it.
        property.type = type.is_null() ? property_type::kText : ToLong(type, at + ".type");
        if (property.type != property_type::kUnknown && property.type != property_type::kNumber &&
            property.type != property_type::kYesNo && property.type != property_type::kText &&
            property.type != property_type::kDate)
            Fail(at + " has an unknown property type");
        property.value = Text(list[i], "value", at);
        properties.push_back(std::move(property));
    }
    return properties;
}

json WriteProperties(const std::vector<CustomProperty>& properties) {
    json list = json::array();
    for (const CustomProperty& property : properties)
        list.push_back(
            {{"name", Narrow(property.name)}, {"type", property.type}, {"value", Narrow(property.value)}});
    return list;
}

/// Selection types an entity reference may name.
bool IsReferenceKind(LONG kind) {
    // A lookup set rather than a range because the accepted numbers have gaps. A new kind of
    // reference must be added here, or files that use it are refused on reading although they can
    // be written.
    static const std::set<LONG> kinds = {1, 2, 3, 4, 5, 6, 9, 10, 11, 16, 22, 26, 76};
    return kinds.count(kind) != 0;
}

/// Exactly `count` finite numbers from an array (any count when `count` is 0).
std::vector<double> Numbers(const json& list, std::size_t count, const std::string& where) {
    // With a count given, the result has exactly that length, which callers rely on when they copy
    // it into a fixed array. Only a count of 0 leaves the length open.
    if (!list.is_array() || (count && list.size() != count))
        Fail(where + " does not hold " + (count ? std::to_string(count) + " numbers" : "numbers"));
    std::vector<double> numbers;
    for (const json& number : list) {
        if (!number.is_number() || !std::isfinite(number.get<double>()))
            Fail(where + " holds a value that is not a finite number");
        numbers.push_back(number.get<double>());
    }
    return numbers;
}

/// A definition value: true/false, a whole number, a real number (written with a decimal point),
/// a text or an array of numbers.
FeatureValue ReadValue(const json& value, const std::string& where) {
    if (value.is_boolean())
        return value.get<bool>();
    // The kind of the stored value follows from how the number is written: 2 becomes a LONG and
    // 2.0 a double. Code that looks for one of the two in the variant will not find the other.
    if (value.is_number_integer())
        return ToLong(value, where);
    if (value.is_number_float()) {
        if (!std::isfinite(value.get<double>()))
            Fail(where + " is not a finite number");
        return value.get<double>();
    }
    if (value.is_string())
        return Wide(value.get<std::string>());
    // Lists may hold numbers only, and whole numbers in them become doubles, so "SkippedInstances"
    // is a list of doubles in memory.
    if (value.is_array())
        return Numbers(value, 0, where);
    Fail(where + " is not a definition value");
}

json WriteValue(const FeatureValue& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag;
    if (const LONG* number = std::get_if<LONG>(&value))
        return *number;
    if (const double* number = std::get_if<double>(&value)) {
        // Thrown as a standard exception and not through Fail; WriteDocumentFile catches both and
        // reports the text. It stops the save while the JSON is still being built, before a file
        // is made.
        if (!std::isfinite(*number))
            throw std::invalid_argument("a definition value is not a finite number");
        // Kept as a double so that the JSON library prints it with a decimal point or exponent:
        // 2.0 is written as 2.0 and comes back as a double, not as a LONG.
        return *number;
    }
    if (const std::wstring* text = std::get_if<std::wstring>(&value))
        return Narrow(*text);
    json numbers = json::array();
    // The last kind the variant is expected to hold. std::get throws for any other, so a new kind
    // added to FeatureValue without a branch here fails the save instead of being dropped.
    for (double number : std::get<std::vector<double>>(value)) {
        if (!std::isfinite(number))
            throw std::invalid_argument("a definition value is not a finite number");
        numbers.push_back(number);
    }
    return numbers;
}

std::map<std::wstring, FeatureValue> ReadValues(const json& object, const std::string& where) {
    std::map<std::wstring, FeatureValue> values;
    for (const auto& [key, value] : object.items()) {
        if (key.empty())
            Fail(where + " has a value without a name");
        // The path to the value is carried along in `where`, so the message for a bad entry names
        // the feature, the map and the key.
        values.emplace(Wide(key), ReadValue(value, where + "." + key));
    }
    return values;
}

json WriteValues(const std::map<std::wstring, FeatureValue>& values) {
    json object = json::object();
    for (const auto& [key, value] : values)
        object[Narrow(key)] = WriteValue(value);
    return object;
}

EntityRef ReadReference(const json& object, const std::string& where) {
    CheckObject(object, where);
    EntityRef ref;
    const json& kind = Member(object, "kind", json::value_t::number_integer, where);
    // The kind is the one member a reference cannot do without; the feature name, index and point
    // all have a default.
    if (kind.is_null() || !IsReferenceKind(ToLong(kind, where + ".kind")))
        Fail(where + " has no valid entity kind");
    ref.kind = ToLong(kind, where + ".kind");
    ref.feature = Text(object, "feature", where);
    const json& index = Member(object, "index", json::value_t::number_integer, where);
    // -1 stands for no index, and WriteReference leaves negative ones out, so an absent index and
    // -1 are the same thing in a file.
    ref.index = index.is_null() ? -1 : ToLong(index, where + ".index");
    const json& point = Member(object, "point", json::value_t::array, where);
    // Absent leaves the point at its default; when given, it must be exactly three finite numbers.
    if (!point.is_null()) {
        std::vector<double> numbers = Numbers(point, 3, where + ".point");
        std::copy(numbers.begin(), numbers.end(), ref.point.begin());
    }
    return ref;
}

json WriteReference(const EntityRef& ref) {
    json object = {{"kind", ref.kind}};
    if (!ref.feature.empty())
        object["feature"] = Narrow(ref.feature);
    if (ref.index >= 0)
        object["index"] = ref.index;
    // Only these three kinds store a point. For another kind a point set in memory is not written
    // and is at its default after reading.
    if (ref.kind == 1 || ref.kind == 2 || ref.kind == 3)
        object["point"] = ref.point;
    return object;
}

/// How many numbers a sketch segment of each kind holds (0: a positive multiple of 3, at least 6).
std::size_t SegmentValueCount(LONG kind) {
    // Indexed by the kind without a check, so the caller must have confirmed 0 to 5, as ReadSketch
    // does. The 0 for kind 3 means an open length, for instance 6 or 9 numbers but not 3 or 7.
    static const std::size_t counts[] = {6, 13, 15, 0, 3, 12};
    return counts[kind];
}

SketchData ReadSketch(const json& object, const std::string& where) {
    CheckObject(object, where);
    SketchData sketch;
    sketch.is3D = Flag(object, "is3D", where);
    const json& plane = Member(object, "plane", json::value_t::array, where);
    if (!plane.is_null()) {
        // Numbers guarantees nine values, so the copy fills the plane without running past it. An
        // absent plane keeps the default one.
        std::vector<double> numbers = Numbers(plane, 9, where + ".plane");
        std::copy(numbers.begin(), numbers.end(), sketch.plane.begin());
    }
    const json& segments = Array(object, "segments", where);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        std::string at = where + ".segments[" + std::to_string(i) + "]";
        CheckObject(segments[i], at);
        SketchSegmentData segment;
        const json& kind = Member(segments[i], "kind", json::value_t::number_integer, at);
        // The range has to be settled here because the kind indexes the table in SegmentValueCount
        // a few steps further down.
        if (kind.is_null() || ToLong(kind, at + ".kind") < 0 || ToLong(kind, at + ".kind") > 5)
            Fail(at + " has no segment kind from 0 to 5");
        segment.kind = ToLong(kind, at + ".kind");
        // Accepts any length for now, as the length needed depends on the kind. A missing list
        // reads as empty and is then refused, because no kind gets by with zero numbers.
        segment.values = Numbers(Array(segments[i], "values", at), 0, at + ".values");
        std::size_t count = SegmentValueCount(segment.kind);
        bool fits = count ? segment.values.size() == count
                          : segment.values.size() >= 6 && segment.values.size() % 3 == 0;
        if (!fits)
            Fail(at + " does not hold the numbers its kind needs");
        segment.text = Text(segments[i], "text", at);
        segment.construction = Flag(segments[i], "construction", at);
        sketch.segments.push_back(std::move(segment));
    }
    const json& points = Array(object, "points", where);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // A point is a bare array of three numbers, also in a flat sketch.
        std::vector<double> numbers = Numbers(points[i], 3, where + ".points[" + std::to_string(i) + "]");
        sketch.points.push_back({numbers[0], numbers[1], numbers[2]});
    }
    return sketch;
}

json WriteSketch(const SketchData& sketch) {
    json segments = json::array();
    for (const SketchSegmentData& segment : sketch.segments) {
        json object = {{"kind", segment.kind}, {"values", segment.values}};
        // Text and construction mark are written only when set; the reader's defaults are an empty
        // text and false.
        if (!segment.text.empty())
            object["text"] = Narrow(segment.text);
        if (segment.construction)
            object["construction"] = true;
        segments.push_back(object);
    }
    json points = json::array();
    for (const std::array<double, 3>& point : sketch.points)
        points.push_back(point);
    return {{"is3D", sketch.is3D}, {"plane", sketch.plane}, {"segments", segments}, {"points", points}};
}

/// The package entry of the `index`-th stored body (counted from 0 over the whole document, tree
/// order, each feature's bodies in order).
std::string StoredBodyEntry(std::size_t index) {
    // Entries count from 1 while the index counts from 0, so index 0 is "stored/1.brep". The JSON
    // does not repeat the entry name; the position is the only link between a body and its
    // geometry.
    return kStoredFolder + std::to_string(index + 1) + ".brep";
}

/// Reading state shared by every feature of a document.
struct FeatureReading {
    // Shared by the whole tree, so a child may not carry the name of a feature in another branch
    // either. References and the rollback position name features by this text alone.
    std::set<std::wstring> names;
    // A reference to the unpacked package owned by ReadDocumentFile, which must outlive the
    // reading of the features.
    std::map<std::string, std::string>& entries;
    // Runs on from feature to feature and is never reset, because the entries are numbered over
    // the whole document.
    std::size_t storedBodies = 0;
    std::size_t depth = 0; ///< of the feature being read, 1 at the top
};

FeatureData ReadFeature(const json& object, const std::string& where, FeatureReading& reading) {
    CheckObject(object, where);
    // The counter is 0 while a top-level feature is read and grows by one for each level of
    // children, so 200 levels pass and the next is refused. This bounds the recursion here and in
    // the functions that later walk the tree the same way.
    if (reading.depth >= kMaxFeatureDepth)
        Fail(where + " nests features deeper than " + std::to_string(kMaxFeatureDepth) + " levels");
    FeatureData feature;
    feature.name = RequiredName(object, where);
    if (!reading.names.insert(feature.name).second)
        Fail(where + " repeats the feature name " + Narrow(feature.name));
    feature.typeName = Text(object, "type", where);
    if (feature.typeName.empty())
        Fail(where + " has no type");
    feature.description = Text(object, "description", where);
    for (const json& name : Array(object, "suppressedIn", where)) {
        if (!name.is_string())
            Fail(where + ".suppressedIn holds a value that is not a text");
        feature.suppressedIn.push_back(Wide(name.get<std::string>()));
    }
    feature.locked = Flag(object, "locked", where);
    feature.frozen = Flag(object, "frozen", where);
    // Any whole number that fits a LONG is accepted; an absent one means 0, the value WriteFeature
    // leaves out.
    feature.editState = ReadInteger(object, "editState", where, 0);
    const json& values = Member(object, "values", json::value_t::object, where);
    if (!values.is_null())
        feature.values = ReadValues(values, where + ".values");
    const json& configured = Member(object, "configurationValues", json::value_t::object, where);
    if (!configured.is_null())
        for (const auto& [configuration, overrides] : configured.items()) {
            std::string at = where + ".configurationValues." + configuration;
            if (!overrides.is_object())
                Fail(at + " is not an object");
            // Holds only what a configuration changes, in the same form as the feature's own
            // values. The configuration name is not compared with the document's list.
            feature.configurationValues[Wide(configuration)] = ReadValues(overrides, at);
        }
    const json& references = Member(object, "references", json::value_t::object, where);
    if (!references.is_null())
        for (const auto& [name, list] : references.items()) {
            std::string at = where + ".references." + name;
            if (name.empty() || !list.is_array())
                Fail(at + " is not a named list of entities");
            // Creates the entry before its items are read, so a name with an empty list survives
            // as an empty list instead of vanishing.
            std::vector<EntityRef>& refs = feature.references[Wide(name)];
            for (std::size_t i = 0; i < list.size(); ++i)
                refs.push_back(ReadReference(list[i], at + "[" + std::to_string(i) + "]"));
        }
    const json& sketch = Member(object, "sketch", json::value_t::object, where);
    if (!sketch.is_null())
        feature.sketch = ReadSketch(sketch, where + ".sketch");
    // Must stay ahead of the children: the running counter gives a feature's own bodies their
    // numbers before those of its descendants, the order CollectStoredBodies uses when saving.
    // Reading the children first would attach bodies to the wrong features.
    const json& stored = Array(object, "storedBodies", where);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        std::string at = where + ".storedBodies[" + std::to_string(i) + "]";
        CheckObject(stored[i], at);
        BodyData body;
        body.name = Text(stored[i], "name", at);
        // Counted up before the entry is looked up. If a feature with two bodies comes first, it
        // takes "stored/1.brep" and "stored/2.brep", and its first child continues with 3.
        std::string entry = StoredBodyEntry(reading.storedBodies++);
        auto found = reading.entries.find(entry);
        if (found == reading.entries.end())
            Fail(at + " has no " + entry + " in the package");
        std::string reason;
        // The BREP text is turned into a shape at once, so a damaged body stops the document from
        // opening here and not when the feature is used.
        if (!ShapeFromBrepText(found->second, &body.shape, &reason))
            Fail(entry + " is not a readable body: " + reason);
        feature.storedBodies.push_back(std::move(body));
    }
    const json& appearance = Member(object, "appearance", json::value_t::array, where);
    if (!appearance.is_null()) {
        std::vector<double> numbers = Numbers(appearance, 9, where + ".appearance");
        // The optional is filled only when the member is present, so "no appearance of its own"
        // stays distinct from any set of nine numbers.
        feature.appearance.emplace();
        std::copy(numbers.begin(), numbers.end(), feature.appearance->begin());
    }
    const json& texture = Member(object, "texture", json::value_t::object, where);
    if (!texture.is_null()) {
        const std::string at = where + ".texture";
        TextureData read;
        read.name = Text(texture, "name", at);
        const json& scale = Member(texture, "scale", json::value_t::number_float, at);
        const json& angle = Member(texture, "angle", json::value_t::number_float, at);
        read.scale = scale.is_null() ? 1.0 : scale.get<double>();
        read.angle = angle.is_null() ? 0.0 : angle.get<double>();
        read.option = Flag(texture, "option", at);
        // A texture must have a name and a positive scale; the angle may be any finite number,
        // negative ones included.
        if (read.name.empty() || !std::isfinite(read.scale) || read.scale <= 0 || !std::isfinite(read.angle))
            Fail(at + " is not a usable texture");
        feature.texture = read;
    }
    feature.notes = ReadAnnotations(object, "notes", where);
    feature.dimensions = ReadAnnotations(object, "dimensions", where);
    // "dimensions" shares its reader with "notes", so the limit to kind 4 is added afterwards.
    for (const NoteData& dimension : feature.dimensions)
        if (dimension.type != 4)
            Fail(where + ".dimensions holds an annotation that is no dimension");
    const json& children = Array(object, "children", where);
    // Raised around the loop and lowered again after it, so siblings see the same depth. A refusal
    // leaves it raised, which does no harm because the whole reading is given up.
    ++reading.depth;
    for (std::size_t i = 0; i < children.size(); ++i)
        feature.children.push_back(
            ReadFeature(children[i], where + ".children[" + std::to_string(i) + "]", reading));
    --reading.depth;
    // Members this host does not know are kept as text and merged back by WriteFeature, so a save
    // does not drop them. Keep this list in step with the members read above.
    feature.unknown =
        Unknown(object, {"name", "type", "description", "suppressedIn", "locked", "frozen", "editState",
                         "values", "configurationValues", "references", "sketch", "storedBodies",
                         "appearance", "texture", "notes", "dimensions", "children"});
    return feature;
}

json WriteFeature(const FeatureData& feature) {
    // Known members are set after the unknown ones, so they win if a name occurs in both.
    json object = Base(feature.unknown);
    object["name"] = Narrow(feature.name);
    object["type"] = Narrow(feature.typeName);
    if (!feature.description.empty())
        object["description"] = Narrow(feature.description);
    // Written even when empty, like the children, while most other members are left out at their
    // default.
    json suppressed = json::array();
    for (const std::wstring& name : feature.suppressedIn)
        suppressed.push_back(Narrow(name));
    object["suppressedIn"] = suppressed;
    if (feature.locked)
        object["locked"] = true;
    if (feature.frozen)
        object["frozen"] = true;
    if (feature.editState != 0)
        object["editState"] = feature.editState;
    if (!feature.values.empty())
        object["values"] = WriteValues(feature.values);
    if (!feature.configurationValues.empty()) {
        json configured = json::object();
        for (const auto& [configuration, overrides] : feature.configurationValues)
            configured[Narrow(configuration)] = WriteValues(overrides);
        object["configurationValues"] = configured;
    }
    if (!feature.references.empty()) {
        json references = json::object();
        for (const auto& [name, refs] : feature.references) {
            json list = json::array();
            for (const EntityRef& ref : refs)
                list.push_back(WriteReference(ref));
            references[Narrow(name)] = list;
        }
        object["references"] = references;
    }
    if (feature.sketch)
        object["sketch"] = WriteSketch(*feature.sketch);
    if (!feature.storedBodies.empty()) {
        json stored = json::array();
        // Only the name goes into the JSON. WriteDocumentFile adds the shape as its own entry, in
        // the order given by CollectStoredBodies.
        for (const BodyData& body : feature.storedBodies)
            stored.push_back({{"name", Narrow(body.name)}});
        object["storedBodies"] = stored;
    }
    if (feature.appearance)
        object["appearance"] = *feature.appearance;
    if (feature.texture)
        object["texture"] = {{"name", Narrow(feature.texture->name)},
                             {"scale", feature.texture->scale},
                             {"angle", feature.texture->angle},
                             {"option", feature.texture->option}};
    if (!feature.notes.empty())
        object["notes"] = WriteAnnotations(feature.notes);
    if (!feature.dimensions.empty())
        object["dimensions"] = WriteAnnotations(feature.dimensions);
    json children = json::array();
    for (const FeatureData& child : feature.children)
        children.push_back(WriteFeature(child));
    object["children"] = children;
    return object;
}

/// Every stored body of the tree in the order their entries are numbered.
void CollectStoredBodies(const std::vector<FeatureData>& features, std::vector<const BodyData*>* bodies) {
    for (const FeatureData& feature : features) {
        // Own bodies first, then the children: this must match the order in which ReadFeature
        // counts. The pointers refer into `features`, which must not change while they are in use.
        for (const BodyData& body : feature.storedBodies)
            bodies->push_back(&body);
        CollectStoredBodies(feature.children, bodies);
    }
}

/// The attributes of a text format, each optional (the default format's value when absent).
TextFormatData ReadTextFormat(const json& object, const std::string& where) {
    if (!object.is_object())
        Fail(where + " is not an object");
    TextFormatData format;
    // The helpers write into `out` only when the member is present, so whatever TextFormatData
    // starts with serves as the default and is not repeated here.
    auto number = [&](const char* key, double& out) {
        const json& value = Member(object, key, json::value_t::number_float, where);
        if (!value.is_null())
            out = value.get<double>();
    };
    auto flag = [&](const char* key, bool& out) {
        if (object.contains(key))
            out = Flag(object, key, where);
    };
    auto whole = [&](const char* key, LONG& out) {
        const json& value = Member(object, key, json::value_t::number_integer, where);
        if (!value.is_null())
            out = ToLong(value, where + "." + key);
    };
    number("charHeight", format.charHeight);
    flag("charHeightInPoints", format.charHeightInPoints);
    number("widthFactor", format.widthFactor);
    number("spacing", format.spacing);
    number("slant", format.slant);
    flag("italic", format.italic);
    flag("bold", format.bold);
    flag("underline", format.underline);
    flag("strikeOut", format.strikeOut);
    flag("vertical", format.vertical);
    flag("backwards", format.backwards);
    // Tested for presence first, because Text gives an empty string for an absent member and would
    // wipe out the default type face.
    if (object.contains("typeFace"))
        format.typeFace = Text(object, "typeFace", where);
    whole("sizeMode", format.sizeMode);
    number("lineSpacing", format.lineSpacing);
    number("lineLength", format.lineLength);
    whole("pointSize", format.pointSize);
    return format;
}

json WriteTextFormat(const TextFormatData& format) {
    // All attributes are written, also those at their defaults, so a saved format keeps its look
    // if the defaults change later.
    return {{"charHeight", format.charHeight},
            {"charHeightInPoints", format.charHeightInPoints},
            {"widthFactor", format.widthFactor},
            {"spacing", format.spacing},
            {"slant", format.slant},
            {"italic", format.italic},
            {"bold", format.bold},
            {"underline", format.underline},
            {"strikeOut", format.strikeOut},
            {"vertical", format.vertical},
            {"backwards", format.backwards},
            {"typeFace", Narrow(format.typeFace)},
            {"sizeMode", format.sizeMode},
            {"lineSpacing", format.lineSpacing},
            {"lineLength", format.lineLength},
            {"pointSize", format.pointSize}};
}

template <class T> void ReadPreferenceMap(const json& object, const char* key, std::map<LONG, T>& out) {
    // An absent map leaves `out` as it is. The value type of the map decides, while compiling,
    // which kind of JSON value is accepted.
    const json& map = Member(object, key, json::value_t::object, std::string("preferences"));
    if (map.is_null())
        return;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // JSON keys are texts, so the numeric ids have to be parsed back. `end` must have reached
        // the end of the key: "12" passes, while "12a" stops at the "a" and is refused.
        char* end = nullptr;
        long id = std::strtol(it.key().c_str(), &end, 10);
        if (it.key().empty() || *end != '\0' || id < INT32_MIN || id > INT32_MAX)
            Fail(std::string("preferences.") + key + " has the id \"" + it.key() + "\" that is not a number");
        const json& value = it.value();
        // The test for bool stands apart from the one for LONG because true and 1 are different
        // JSON values and are not exchanged for each other. The last branch takes the texts.
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean())
                Fail(std::string("preferences.") + key + " holds a value that is not true or false");
            out[LONG(id)] = value.get<bool>();
        } else if constexpr (std::is_same_v<T, LONG>) {
            if (!value.is_number_integer())
                Fail(std::string("preferences.") + key + " holds a value that is not an integer");
            out[LONG(id)] = ToLong(value, std::string("preferences.") + key + "." + it.key());
        } else if constexpr (std::is_same_v<T, double>) {
            // Whole numbers are accepted for a real-valued preference, so a file may hold 1 as
            // well as 1.0.
            if (!value.is_number())
                Fail(std::string("preferences.") + key + " holds a value that is not a number");
            out[LONG(id)] = value.get<double>();
        } else if constexpr (std::is_same_v<T, TextFormatData>) {
            out[LONG(id)] = ReadTextFormat(value, std::string("preferences.") + key + "." + it.key());
        } else {
            if (!value.is_string())
                Fail(std::string("preferences.") + key + " holds a value that is not a text");
            out[LONG(id)] = Wide(value.get<std::string>());
        }
    }
}

template <class T> json WritePreferenceMap(const std::map<LONG, T>& values) {
    json map = json::object();
    for (const auto& [id, value] : values) {
        // Texts and text formats need converting; the other value types go to the JSON library as
        // they are. The ids become decimal keys, which ReadPreferenceMap parses.
        if constexpr (std::is_same_v<T, std::wstring>)
            map[std::to_string(id)] = Narrow(value);
        else if constexpr (std::is_same_v<T, TextFormatData>)
            map[std::to_string(id)] = WriteTextFormat(value);
        else
            map[std::to_string(id)] = value;
    }
    return map;
}

DocumentKind KindFromText(const std::string& text) {
    // The comparison is exact, capitals included. Serialize writes whatever KindName returns, so
    // both must use the same three words.
    if (text == "part")
        return DocumentKind::Part;
    if (text == "assembly")
        return DocumentKind::Assembly;
    if (text == "drawing")
        return DocumentKind::Drawing;
    Fail("the document kind \"" + text + "\" is not part, assembly or drawing");
}

/// The package entry holding the BREP text of body `index`.
std::string BodyEntry(std::size_t index) {
    // Index 0 is "bodies/1.brep". The bodies of the finished part have their own folder and
    // numbering, apart from those stored in features.
    return kBodyFolder + std::to_string(index + 1) + ".brep";
}

// ---- entity attributes of a part's bodies ----

/// The body's attribute entries: {"entity", "index", "name", "text"} each, by definition name.
std::vector<EntityAttributeText> ReadEntityAttributes(const json& body, const std::string& where) {
    std::vector<EntityAttributeText> attributes;
    // The entity and index are both required; an attribute without either is refused. The name
    // must not be empty, but the text may be.
    const json& list = Array(body, "attributes", where);
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = where + ".attributes[" + std::to_string(i) + "]";
        CheckObject(list[i], at);
        const json& entity = Member(list[i], "entity", json::value_t::number_integer, at);
        const json& index = Member(list[i], "index", json::value_t::number_integer, at);
        if (entity.is_null() || index.is_null() || index.get<long long>() < 0 ||
            index.get<long long>() > std::numeric_limits<LONG>::max() ||
            entity.get<long long>() < std::numeric_limits<LONG>::min() ||
            entity.get<long long>() > std::numeric_limits<LONG>::max())
            Fail(at + " names no entity");
        EntityAttributeText attribute;
        attribute.entity = LONG(entity.get<long long>());
        attribute.index = LONG(index.get<long long>());
        attribute.name = RequiredName(list[i], at);
        attribute.text = Text(list[i], "text", at);
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

json WriteEntityAttributes(const std::vector<EntityAttributeText>& attributes) {
    json list = json::array();
    for (const EntityAttributeText& attribute : attributes)
        list.push_back({{"entity", attribute.entity},
                        {"index", attribute.index},
                        {"name", Narrow(attribute.name)},
                        {"text", Narrow(attribute.text)}});
    return list;
}

// ---- assembly components and drawing sheets ----

/// Who may keep a model outside its folder: an assembly's components stay inside it, a drawing's
/// views may show a model anywhere.
enum class ModelPlace { InsideFolder, Anywhere };

/// A model path as a file keeps it, naming a part or assembly file: relative to the document's
/// folder and inside it; for a drawing also an absolute path, the form a model elsewhere is kept
/// in. A relative path never leaves the folder, so a file steers no load elsewhere through one.
std::filesystem::path ReadModelPath(const json& object, const std::string& where,
                                    const std::filesystem::path& folder,
                                    ModelPlace place = ModelPlace::InsideFolder) {
    std::string stored = Narrow(Text(object, "model", where));
    DocumentKind kind;
    // Only a drawing's views get here with an absolute path. Such a path skips the folder rules
    // below but must still name a part or assembly file.
    if (place == ModelPlace::Anywhere && !stored.empty() && stored.front() == '/') {
        if (stored.find('\0') != std::string::npos)
            Fail(where + ".model is not a path");
        if (!KindFromPath(Wide(stored), &kind) || kind == DocumentKind::Drawing)
            Fail(where + ".model does not name a part or assembly file");
        // Folds "." and ".." away, so /w/a/../b becomes /w/b. This works on the text only and
        // follows no symbolic links.
        return std::filesystem::path(stored).lexically_normal();
    }
    // For components this also turns away absolute paths, since a leading slash is not a safe
    // entry name.
    if (!IsSafeEntryName(stored))
        Fail(where + ".model is not a path inside the document's folder");
    if (!KindFromPath(Wide(stored), &kind) || kind == DocumentKind::Drawing)
        Fail(where + ".model does not name a part or assembly file");
    // A symbolic link on the way may lead elsewhere: the rule holds for the path it resolves to.
    std::error_code ignored;
    // weakly_canonical resolves the part of the path that exists and appends the rest, so a model
    // that is missing on disk does not fail here. An error gives an empty path, which the name
    // check below refuses.
    std::filesystem::path real = std::filesystem::weakly_canonical(folder / stored, ignored);
    std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, ignored);
    // The path from the real folder to the real file has to pass the same rule as the stored text.
    // A link to a neighbouring folder gives something like "../b/p", and the ".." refuses it.
    if (!IsSafeEntryName(real.lexically_relative(realFolder).generic_string()))
        Fail(where + ".model leads outside the document's folder through a symbolic link");
    // Returns the path as stored, not the resolved one, so that saving again writes the same
    // relative text.
    return folder / stored;
}

/// The path a file keeps for `model`: relative to `folder` when the folder holds it; otherwise
/// absolute where `place` allows a model anywhere, else refused.
std::string WriteModelPath(const std::wstring& model, const std::filesystem::path& folder,
                           const std::string& what, ModelPlace place = ModelPlace::InsideFolder) {
    // Made absolute and folded first, because the comparison with `folder` is purely textual. The
    // folder must come in the same form, which WriteDocumentFile takes care of.
    std::filesystem::path full =
        std::filesystem::absolute(std::filesystem::path(Narrow(model))).lexically_normal();
    // For the folder /w/a, the model /w/a/sub/p gives "sub/p" and is kept as that; /w/b/p gives
    // "../b/p", which fails the name rule and falls through to the next case.
    std::string relative = full.lexically_relative(folder).generic_string();
    if (!model.empty() && IsSafeEntryName(relative))
        return relative;
    if (!model.empty() && place == ModelPlace::Anywhere)
        return full.generic_string();
    // Reached by an empty model path as well, so a component or view without a model cannot be
    // saved. The exception ends the save before a file is made.
    Fail(what + " refers to " + Narrow(model) + ", which is not inside the document's folder");
}

template <std::size_t N>
void ReadNumbers(const json& object, const char* key, const std::string& where, std::array<double, N>& out) {
    const json& values = Member(object, key, json::value_t::array, where);
    // An absent member leaves the caller's default in place. A present one must fill the array
    // exactly; there is no partial reading.
    if (values.is_null())
        return;
    if (values.size() != N)
        Fail(where + "." + key + " does not hold " + std::to_string(N) + " numbers");
    for (std::size_t k = 0; k < N; ++k) {
        if (!values[k].is_number())
            Fail(where + "." + key + " holds a value that is not a number");
        out[k] = values[k].get<double>();
    }
}

double ReadNumber(const json& object, const char* key, const std::string& where, double fallback) {
    // The float type lets whole numbers through as well, so a scale may be written as 2.
    const json& value = Member(object, key, json::value_t::number_float, where);
    return value.is_null() ? fallback : value.get<double>();
}

LONG ReadInteger(const json& object, const char* key, const std::string& where, LONG fallback) {
    // The fallback applies only to an absent member; one of the wrong type or out of range is
    // refused, not replaced.
    const json& value = Member(object, key, json::value_t::number_integer, where);
    return value.is_null() ? fallback : ToLong(value, where + "." + key);
}

// A component's placement must be one the geometry kernel can apply: a rigid motion of lengths it
// can represent. Larger values or a scale make every later transform, box and distance of the
// component's bodies overflow or run on without end.
/// How far from the assembly origin a component may be placed, in metres. At this distance a
/// double still resolves 1e-10 m, a thousand times below the kernel's 1e-7 m confusion tolerance.
constexpr double kMaxModelSize = 1e6;
// The same limit in words for the error message. It has to be changed together with the number
// above.
constexpr const char* kMaxModelSizeText = "1e6 m";
/// How far the rotation rows may be from orthonormal (and the scale from 1): rows written by
/// composing rotations differ from it by some 1e-15.
constexpr double kRotationTolerance = 1e-6;

/// Refuses a component transform that is not a rigid motion within the model size.
void CheckComponentTransform(const std::array<double, 16>& t, const std::string& where) {
    // Comes first because comparisons with NaN are false: a NaN would pass the tolerance and
    // distance tests below, which refuse only what is greater than their limit.
    if (!std::all_of(t.begin(), t.end(), [](double value) { return std::isfinite(value); }))
        Fail(where + ".transform holds a value that is not a finite number");
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The first nine numbers are three rows, and each pair is multiplied. A row with
            // itself must give 1 and with another row 0. Rows scaled by 2 give 4 on the diagonal,
            // and 4 - 1 is far beyond the tolerance.
            const double dot =
                t[3 * i] * t[3 * j] + t[3 * i + 1] * t[3 * j + 1] + t[3 * i + 2] * t[3 * j + 2];
            if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > kRotationTolerance)
                Fail(where + ".transform's rotation is not orthonormal (it scales or shears)");
        }
    }
    // Element 12 is a separate scale factor, which the test of the rows cannot see.
    if (std::fabs(t[12] - 1.0) > kRotationTolerance)
        Fail(where + ".transform scales the component");
    // Elements 9 to 11 are the translation. Each coordinate is held against the limit by itself,
    // so the distance along a diagonal may be somewhat larger.
    for (int k = 9; k < 12; ++k)
        if (std::fabs(t[k]) > kMaxModelSize)
            Fail(where + ".transform places the component farther than " + kMaxModelSizeText +
                 " from the origin");
}

std::vector<ComponentData> ReadComponents(const json& root, const std::filesystem::path& folder) {
    std::vector<ComponentData> components;
    std::set<std::wstring> names;
    const json& list = Array(root, "components", "document");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = "components[" + std::to_string(i) + "]";
        CheckObject(list[i], at);
        ComponentData component;
        component.name = RequiredName(list[i], at);
        if (!names.insert(component.name).second)
            Fail(at + " repeats the component name " + Narrow(component.name));
        // Becomes a full path under the document's folder in memory; WriteComponents makes it
        // relative again. An assembly and its models can therefore be moved together.
        component.modelPath = Wide(ReadModelPath(list[i], at, folder).string());
        component.configuration = Text(list[i], "configuration", at);
        ReadNumbers(list[i], "transform", at, component.transform);
        // Runs also when the file gives no transform, so the default placement has to pass the
        // same test.
        CheckComponentTransform(component.transform, at);
        component.hidden = Flag(list[i], "hidden", at);
        component.excluded = Flag(list[i], "excluded", at);
        const json& states = Array(list[i], "states", at);
        for (std::size_t k = 0; k < states.size(); ++k) {
            std::string stateAt = at + ".states[" + std::to_string(k) + "]";
            CheckObject(states[k], stateAt);
            ComponentState state;
            state.suppression = ReadInteger(states[k], "suppression", stateAt, component_state::kResolved);
            // Tests only the two ends, so this relies on the states being numbered without gaps
            // between them.
            if (state.suppression < component_state::kSuppressed ||
                state.suppression > component_state::kResolvedReadOnly)
                Fail(stateAt + ".suppression is not a component state (0 to 4)");
            const json& visible = Member(states[k], "visible", json::value_t::boolean, stateAt);
            // A state without the member is visible, whereas an absent "hidden" on the component
            // means not hidden: both defaults show the component.
            state.visible = visible.is_null() || visible.get<bool>();
            state.configuration = Text(states[k], "referencedConfiguration", stateAt);
            // The state is stored under the name of the assembly configuration it applies to.
            // emplace does not overwrite, so a second state for the same name is noticed and
            // refused.
            if (!component.states.emplace(RequiredName(states[k], stateAt), state).second)
                Fail(stateAt + " repeats a configuration");
        }
        component.unknown =
            Unknown(list[i], {"name", "model", "configuration", "transform", "hidden", "excluded", "states"});
        components.push_back(std::move(component));
    }
    return components;
}

json WriteComponents(const std::vector<ComponentData>& components, const std::filesystem::path& folder) {
    json list = json::array();
    for (const ComponentData& component : components) {
        json object = Base(component.unknown);
        object["name"] = Narrow(component.name);
        // Refuses a model outside the folder, and the component's name is passed along so that the
        // message says which one it is.
        object["model"] = WriteModelPath(component.modelPath, folder, "component " + Narrow(component.name));
        object["configuration"] = Narrow(component.configuration);
        object["transform"] = component.transform;
        object["hidden"] = component.hidden;
        object["excluded"] = component.excluded;
        json states = json::array();
        for (const auto& [configuration, state] : component.states)
            states.push_back({{"name", Narrow(configuration)},
                              {"suppression", state.suppression},
                              {"visible", state.visible},
                              {"referencedConfiguration", Narrow(state.configuration)}});
        object["states"] = states;
        list.push_back(object);
    }
    return list;
}

DrawingViewData ReadView(const json& object, const std::string& where, const std::filesystem::path& folder) {
    CheckObject(object, where);
    DrawingViewData view;
    view.name = RequiredName(object, where);
    // A view may show a model elsewhere, so the path may be absolute here; relative ones are still
    // confined to the folder.
    view.modelPath = Wide(ReadModelPath(object, where, folder, ModelPlace::Anywhere).string());
    view.configuration = Text(object, "configuration", where);
    view.orientation = Text(object, "orientation", where);
    view.scale = ReadNumber(object, "scale", where, 1.0);
    // Written as "not greater than 0" so that NaN would be refused too; "scale <= 0" is false for
    // it.
    if (!(view.scale > 0))
        Fail(where + ".scale is not positive");
    ReadNumbers(object, "outline", where, view.outline);
    view.showFlat = Flag(object, "showFlat", where);
    view.annotations = ReadAnnotations(object, "annotations", where);
    view.flatPattern = Flag(object, "flatPattern", where);
    view.unknown = Unknown(object, {"name", "model", "configuration", "orientation", "scale", "outline",
                                    "showFlat", "annotations", "flatPattern"});
    return view;
}

std::vector<SheetData> ReadSheets(const json& root, const std::filesystem::path& folder) {
    std::vector<SheetData> sheets;
    std::set<std::wstring> names;
    // Declared outside the loop over the sheets, so view names are unique over the whole drawing,
    // not just on one sheet.
    std::set<std::wstring> viewNames;
    const json& list = Array(root, "sheets", "document");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = "sheets[" + std::to_string(i) + "]";
        CheckObject(list[i], at);
        SheetData sheet;
        sheet.name = RequiredName(list[i], at);
        if (!names.insert(sheet.name).second)
            Fail(at + " repeats the sheet name " + Narrow(sheet.name));
        // The fallback is the value the new SheetData starts with, so the defaults for paper,
        // template, width and height live in that type and not here.
        sheet.paperSize = ReadInteger(list[i], "paperSize", at, sheet.paperSize);
        sheet.templateCode = ReadInteger(list[i], "template", at, sheet.templateCode);
        sheet.scaleNumerator = ReadNumber(list[i], "scaleNumerator", at, 1.0);
        sheet.scaleDenominator = ReadNumber(list[i], "scaleDenominator", at, 1.0);
        if (!(sheet.scaleNumerator > 0) || !(sheet.scaleDenominator > 0))
            Fail(at + " has a scale that is not positive");
        sheet.firstAngle = Flag(list[i], "firstAngle", at);
        sheet.formatPath = Text(list[i], "format", at);
        sheet.width = ReadNumber(list[i], "width", at, sheet.width);
        sheet.height = ReadNumber(list[i], "height", at, sheet.height);
        if (!(sheet.width >= 0) || !(sheet.height >= 0))
            Fail(at + " has a negative size");
        ReadNumbers(list[i], "titleBlock", at, sheet.titleBlock);
        const json& own = Member(list[i], "sheetView", json::value_t::boolean, at);
        // Absent means true. Only a sheet that says false has no view of its own, and it may then
        // hold no annotations.
        sheet.hasSheetView = own.is_null() || own.get<bool>();
        sheet.annotations = ReadAnnotations(list[i], "annotations", at);
        if (!sheet.annotations.empty() && !sheet.hasSheetView)
            Fail(at + " has annotations but no view of its own to hold them");
        const json& views = Array(list[i], "views", at);
        for (std::size_t k = 0; k < views.size(); ++k) {
            DrawingViewData view = ReadView(views[k], at + ".views[" + std::to_string(k) + "]", folder);
            if (!viewNames.insert(view.name).second)
                Fail(at + " repeats the view name " + Narrow(view.name));
            sheet.views.push_back(std::move(view));
        }
        sheet.unknown = Unknown(list[i], {"name", "paperSize", "template", "scaleNumerator",
                                          "scaleDenominator", "firstAngle", "format", "width", "height",
                                          "titleBlock", "sheetView", "views", "annotations"});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

json WriteSheets(const std::vector<SheetData>& sheets, const std::filesystem::path& folder) {
    json list = json::array();
    for (const SheetData& sheet : sheets) {
        json object = Base(sheet.unknown);
        object["name"] = Narrow(sheet.name);
        object["paperSize"] = sheet.paperSize;
        object["template"] = sheet.templateCode;
        object["scaleNumerator"] = sheet.scaleNumerator;
        object["scaleDenominator"] = sheet.scaleDenominator;
        object["firstAngle"] = sheet.firstAngle;
        object["format"] = Narrow(sheet.formatPath);
        object["width"] = sheet.width;
        object["height"] = sheet.height;
        object["titleBlock"] = sheet.titleBlock;
        object["sheetView"] = sheet.hasSheetView;
        if (!sheet.annotations.empty())
            object["annotations"] = WriteAnnotations(sheet.annotations);
        json views = json::array();
        for (const DrawingViewData& view : sheet.views) {
            json entry = Base(view.unknown);
            entry["name"] = Narrow(view.name);
            // A model inside the drawing's folder is stored relative and survives moving the
            // folder; one elsewhere is stored as an absolute path.
            entry["model"] = WriteModelPath(view.modelPath, folder, "drawing view " + Narrow(view.name),
                                            ModelPlace::Anywhere);
            entry["configuration"] = Narrow(view.configuration);
            entry["orientation"] = Narrow(view.orientation);
            entry["scale"] = view.scale;
            entry["outline"] = view.outline;
            entry["showFlat"] = view.showFlat;
            if (!view.annotations.empty())
                entry["annotations"] = WriteAnnotations(view.annotations);
            if (view.flatPattern)
                entry["flatPattern"] = true;
            views.push_back(entry);
        }
        object["views"] = views;
        list.push_back(object);
    }
    return list;
}

/// Reads the components (assemblies) or sheets (drawings) of `root` into `data`.
void ReadAssemblyAndDrawing(const json& root, const std::filesystem::path& folder, DocumentData& data) {
    // The list is read before the kind is checked: an empty "components" or "sheets" is allowed in
    // any document, and the writer does put both in every file.
    data.components = ReadComponents(root, folder);
    if (!data.components.empty() && data.kind != DocumentKind::Assembly)
        Fail("only an assembly holds components");
    data.sheets = ReadSheets(root, folder);
    if (!data.sheets.empty() && data.kind != DocumentKind::Drawing)
        Fail("only a drawing holds sheets");
    data.currentSheet = Text(root, "currentSheet", "document");
    // An empty name is accepted also when there are sheets; a name that is given must match one of
    // them, which is why the sheets are read first.
    if (!data.currentSheet.empty() &&
        std::none_of(data.sheets.begin(), data.sheets.end(),
                     [&](const SheetData& sheet) { return sheet.name == data.currentSheet; }))
        Fail("currentSheet names no sheet of the drawing");
}

void WriteAssemblyAndDrawing(const DocumentData& data, const std::filesystem::path& folder, json& root) {
    root["components"] = WriteComponents(data.components, folder);
    root["sheets"] = WriteSheets(data.sheets, folder);
    root["currentSheet"] = Narrow(data.currentSheet);
}

// ---- tables ----

/// The names of the "BomFeat" features under a "TableFolder" feature.
std::set<std::wstring> BomFeatureNames(const std::vector<FeatureData>& features) {
    // Looks at exactly two levels, top-level folders and their direct children. A bill of
    // materials feature placed deeper is not found, and a table that refers to it is refused.
    std::set<std::wstring> names;
    for (const FeatureData& feature : features)
        if (feature.typeName == L"TableFolder")
            for (const FeatureData& child : feature.children)
                if (child.typeName == L"BomFeat")
                    names.insert(child.name);
    return names;
}

TableMergeData ReadMergedArea(const json& object, const std::string& where, const TableData& table) {
    CheckObject(object, where);
    TableMergeData area;
    // The fallback -1 is out of range on purpose, so a missing member fails the area check below.
    area.row = ReadInteger(object, "row", where, -1);
    area.column = ReadInteger(object, "column", where, -1);
    area.lastRow = ReadInteger(object, "lastRow", where, -1);
    area.lastColumn = ReadInteger(object, "lastColumn", where, -1);
    // The cells and columns must already be in `table`, so ReadTable calls this only after reading
    // both. The bounds are inclusive: in a table of 3 rows, lastRow may be at most 2.
    const LONG rows = LONG(table.cells.size()), columns = LONG(table.columnTypes.size());
    if (area.row < 0 || area.column < 0 || area.lastRow < area.row || area.lastColumn < area.column ||
        area.lastRow >= rows || area.lastColumn >= columns)
        Fail(where + " is not an area inside the table");
    // Two inclusive ranges meet when each starts no later than the other ends. Rows 0 to 1 and 1
    // to 2 share row 1; the areas overlap only if their columns meet as well.
    for (const TableMergeData& other : table.merged)
        if (area.row <= other.lastRow && other.row <= area.lastRow && area.column <= other.lastColumn &&
            other.column <= area.lastColumn)
            Fail(where + " overlaps another merged area");
    return area;
}

TableData ReadTable(const json& object, const std::string& where, const DocumentData& data,
                    const std::set<std::wstring>& boms) {
    CheckObject(object, where);
    TableData table;
    table.name = RequiredName(object, where);
    table.tableType = ReadInteger(object, "type", where, 0);
    // An absent position is read as 1, the header at the top.
    table.headerPosition = ReadInteger(object, "headerPosition", where, 1);
    if (table.headerPosition != 1 && table.headerPosition != 2)
        Fail(where + ".headerPosition is neither 1 (top) nor 2 (bottom)");
    table.titleRowVisible = Flag(object, "titleRow", where);
    const json& types = Array(object, "columnTypes", where);
    for (std::size_t k = 0; k < types.size(); ++k) {
        if (!types[k].is_number_integer())
            Fail(where + ".columnTypes holds a value that is not a whole number");
        table.columnTypes.push_back(ToLong(types[k], where + ".columnTypes"));
    }
    // Checked before the cells, since the number of columns is what each row is measured against.
    if (table.columnTypes.empty())
        Fail(where + " has no columns");
    const json& rows = Array(object, "cells", where);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string at = where + ".cells[" + std::to_string(r) + "]";
        // Rows must be complete, so other code may index any row up to the number of columns.
        if (!rows[r].is_array() || rows[r].size() != table.columnTypes.size())
            Fail(at + " does not hold one text per column");
        std::vector<std::wstring> row;
        for (const json& cell : rows[r]) {
            if (!cell.is_string())
                Fail(at + " holds a value that is not a text");
            row.push_back(Wide(cell.get<std::string>()));
        }
        table.cells.push_back(std::move(row));
    }
    // Every table shows its header row, and the title row beyond it when it has one.
    if (table.cells.size() < (table.titleRowVisible ? 2u : 1u))
        Fail(where + " has fewer rows than its header and title need");
    // The growing list is passed in through `table`, so each area is compared with those accepted
    // before it, which covers every pair once.
    const json& merged = Array(object, "merged", where);
    for (std::size_t k = 0; k < merged.size(); ++k)
        table.merged.push_back(
            ReadMergedArea(merged[k], where + ".merged[" + std::to_string(k) + "]", table));
    table.sheet = Text(object, "sheet", where);
    // A table in a drawing must name an existing sheet, and an empty name matches none. Elsewhere
    // the member must be empty.
    if (data.kind == DocumentKind::Drawing) {
        if (std::none_of(data.sheets.begin(), data.sheets.end(),
                         [&](const SheetData& sheet) { return sheet.name == table.sheet; }))
            Fail(where + ".sheet names no sheet of the drawing");
    } else if (!table.sheet.empty()) {
        Fail(where + ".sheet is given, but only a drawing has sheets");
    }
    table.bomFeature = Text(object, "bomFeature", where);
    // Works both ways: a table of type 2 must name an existing feature, and a table of another
    // type must not name any.
    if (table.tableType == 2 && !boms.count(table.bomFeature))
        Fail(where + " is a bill of materials whose bomFeature names no \"BomFeat\" feature");
    if (table.tableType != 2 && !table.bomFeature.empty())
        Fail(where + ".bomFeature is given for a table that is not a bill of materials");
    table.splitPiece = ReadInteger(object, "splitPiece", where, 0);
    if (table.splitPiece < 0)
        Fail(where + ".splitPiece is negative");
    ReadNumbers(object, "position", where, table.position);
    table.unknown = Unknown(object, {"name", "type", "headerPosition", "titleRow", "columnTypes", "cells",
                                     "merged", "sheet", "bomFeature", "splitPiece", "position"});
    return table;
}

std::vector<TableData> ReadTables(const json& root, const DocumentData& data) {
    std::vector<TableData> tables;
    // Collected once for all tables. The features and sheets must already be in `data`, so
    // ParseDocument calls this after reading both.
    const std::set<std::wstring> boms = BomFeatureNames(data.features);
    const json& list = Array(root, "tables", "document");
    for (std::size_t i = 0; i < list.size(); ++i)
        tables.push_back(ReadTable(list[i], "tables[" + std::to_string(i) + "]", data, boms));
    return tables;
}

json WriteTables(const std::vector<TableData>& tables) {
    json list = json::array();
    for (const TableData& table : tables) {
        json object = Base(table.unknown);
        object["name"] = Narrow(table.name);
        object["type"] = table.tableType;
        object["headerPosition"] = table.headerPosition;
        object["titleRow"] = table.titleRowVisible;
        object["columnTypes"] = table.columnTypes;
        json rows = json::array();
        for (const std::vector<std::wstring>& row : table.cells) {
            json cells = json::array();
            for (const std::wstring& cell : row)
                cells.push_back(Narrow(cell));
            rows.push_back(cells);
        }
        object["cells"] = rows;
        json merged = json::array();
        for (const TableMergeData& area : table.merged)
            merged.push_back({{"row", area.row},
                              {"column", area.column},
                              {"lastRow", area.lastRow},
                              {"lastColumn", area.lastColumn}});
        // The corner numbers are inclusive and count from 0, as ReadMergedArea expects them.
        object["merged"] = merged;
        object["sheet"] = Narrow(table.sheet);
        object["bomFeature"] = Narrow(table.bomFeature);
        object["splitPiece"] = table.splitPiece;
        object["position"] = table.position;
        list.push_back(object);
    }
    return list;
}

// ---- what built a part's bodies ----

std::vector<std::wstring> ReadNames(const json& list, const std::string& where) {
    // Callers hand in elements of another list, not members checked by Member, so the type is
    // tested here.
    if (!list.is_array())
        Fail(where + " is not a list");
    std::vector<std::wstring> names;
    names.reserve(list.size());
    for (const json& name : list) {
        if (!name.is_string())
            Fail(where + " holds a value that is not a text");
        names.push_back(Wide(name.get<std::string>()));
    }
    return names;
}

json WriteNames(const std::vector<std::wstring>& names) {
    json list = json::array();
    for (const std::wstring& name : names)
        list.push_back(Narrow(name));
    return list;
}

/// The record is the file's own statement of what built its bodies: whether it still matches them
/// (a body count, a face order) is for the part to judge as it opens.
std::optional<BuildRecordData> ReadBuildRecord(const json& root) {
    const json& build = Member(root, "build", json::value_t::object, "document");
    // No record and an empty record are different: the first gives nullopt, the second a record
    // without outcomes or bodies. Serialize writes the member only when there is a record.
    if (build.is_null())
        return std::nullopt;
    BuildRecordData record;
    const json& outcomes = Array(build, "outcomes", "build");
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const std::string at = "build.outcomes[" + std::to_string(i) + "]";
        CheckObject(outcomes[i], at);
        const std::wstring feature = Text(outcomes[i], "feature", at);
        if (feature.empty())
            Fail(at + " names no feature");
        BuildRecordData::Outcome outcome;
        outcome.errorCode = ReadInteger(outcomes[i], "errorCode", at, 0);
        for (const json& index : Array(outcomes[i], "bodies", at)) {
            // Indices must be non-negative. They are not compared with the number of bodies here.
            if (!index.is_number_unsigned())
                Fail(at + ".bodies holds a value that is not a body index");
            outcome.bodies.push_back(std::size_t(index.get<std::uint64_t>()));
        }
        // Outcomes are kept by feature name, so a second one for the same feature would be lost
        // silently without this check.
        if (!record.outcomes.emplace(feature, std::move(outcome)).second)
            Fail(at + " repeats the feature " + Narrow(feature));
    }
    const json& bodies = Array(build, "bodies", "build");
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string at = "build.bodies[" + std::to_string(i) + "]";
        CheckObject(bodies[i], at);
        BuildRecordData::Faces faces;
        faces.owners = ReadNames(Array(bodies[i], "owners", at), at + ".owners");
        const json& makers = Array(bodies[i], "makers", at);
        for (std::size_t f = 0; f < makers.size(); ++f)
            faces.makers.push_back(ReadNames(makers[f], at + ".makers[" + std::to_string(f) + "]"));
        // Both lists run in step, one entry per face, so different lengths would make the pairing
        // of owners and makers meaningless.
        if (faces.makers.size() != faces.owners.size())
            Fail(at + " gives makers for " + std::to_string(faces.makers.size()) + " faces and owners for " +
                 std::to_string(faces.owners.size()));
        record.bodies.push_back(std::move(faces));
    }
    return record;
}

json WriteBuildRecord(const BuildRecordData& record) {
    json outcomes = json::array();
    for (const auto& [feature, outcome] : record.outcomes) {
        json entry = {{"feature", Narrow(feature)}, {"errorCode", outcome.errorCode}};
        // Left out when empty; the reader then finds no body indices for the feature.
        if (!outcome.bodies.empty())
            entry["bodies"] = outcome.bodies;
        outcomes.push_back(entry);
    }
    json bodies = json::array();
    for (const BuildRecordData::Faces& faces : record.bodies) {
        json makers = json::array();
        for (const std::vector<std::wstring>& names : faces.makers)
            makers.push_back(WriteNames(names));
        bodies.push_back({{"owners", WriteNames(faces.owners)}, {"makers", makers}});
    }
    return {{"outcomes", outcomes}, {"bodies", bodies}};
}

/// Parses and checks document.json; `items` are the stored files found in the package.
DocumentData ParseDocument(const std::string& text, DocumentKind expected,
                           std::map<std::string, std::string>& items, const std::filesystem::path& folder) {
    // Measured on the plain text, before the library builds a tree. Features take two JSON levels
    // each, so 200 nested features need about 400 and leave room for the values inside the
    // innermost one.
    if (kv::text::JsonNestingDepth(text) > kMaxJsonDepth)
        Fail("document.json nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) +
             " levels");
    // The third argument turns exceptions off; bad JSON gives a discarded value, which the next
    // step turns into a message in this file's own words.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded())
        Fail("document.json is not valid JSON");
    CheckObject(root, "document.json");
    // Comes before the version, so a foreign JSON file is reported as such and not as a wrong
    // version. An absent format is null, which is unequal to the text and refused too.
    if (Member(root, "format", json::value_t::string, "document") != kFormat)
        Fail("document.json is not a Kelvane document (format is not \"kelvane-document\")");
    const json& version = Member(root, "version", json::value_t::number_integer, "document");
    // A version too large for a signed 64-bit number is still a newer one, not a negative one.
    if (version.is_null() || (!version.is_number_unsigned() && version.get<std::int64_t>() < 1))
        Fail("document.json has no valid schema version");
    // Has a code of its own so that the caller can tell a newer file from a damaged one. It is
    // checked before the content, because a newer schema may break rules that hold today.
    if (version.get<std::uint64_t>() > std::uint64_t(kDocumentSchemaVersion))
        throw Invalid(open_error::kFutureVersion, "the document was written by a newer version (schema " +
                                                      version.dump() + ", this host reads up to " +
                                                      std::to_string(kDocumentSchemaVersion) + ")");
    DocumentData data;
    // A missing kind is passed on as an empty text, which KindFromText refuses with its usual
    // message.
    data.kind = KindFromText(Member(root, "kind", json::value_t::string, "document").is_null()
                                 ? std::string()
                                 : root["kind"].get<std::string>());
    // `expected` is the kind the caller derived for the file. A mismatch gets its own code, as the
    // content may be perfectly good.
    if (data.kind != expected)
        throw Invalid(open_error::kTypeMismatch, "the file holds a " + Narrow(KindName(data.kind)) +
                                                     " but its name says " + Narrow(KindName(expected)));

    std::set<std::wstring> configurationNames;
    const json& configurations = Array(root, "configurations", "document");
    for (std::size_t i = 0; i < configurations.size(); ++i) {
        std::string at = "configurations[" + std::to_string(i) + "]";
        CheckObject(configurations[i], at);
        ConfigurationData configuration;
        configuration.name = RequiredName(configurations[i], at);
        if (!configurationNames.insert(configuration.name).second)
            Fail(at + " repeats the configuration name " + Narrow(configuration.name));
        configuration.alternateName = Text(configurations[i], "alternateName", at);
        configuration.comment = Text(configurations[i], "comment", at);
        configuration.description = Text(configurations[i], "description", at);
        configuration.parent = Text(configurations[i], "parent", at);
        configuration.properties = ReadProperties(configurations[i], at);
        configuration.unknown = Unknown(
            configurations[i], {"name", "alternateName", "comment", "description", "parent", "properties"});
        data.configurations.push_back(std::move(configuration));
    }
    // A second pass, because a configuration may name a parent that stands later in the list.
    for (const ConfigurationData& configuration : data.configurations)
        if (!configuration.parent.empty() && !configurationNames.count(configuration.parent))
            Fail("configuration " + Narrow(configuration.name) + " derives from an unknown configuration");
    // A part or assembly written without a configuration list (the writer takes such data) opens
    // with the document's own "Default", as a document made without one has.
    data.activeConfiguration = Text(root, "activeConfiguration", "document");
    if (!data.configurations.empty() && !configurationNames.count(data.activeConfiguration))
        Fail("activeConfiguration names no configuration of the document");

    data.properties = ReadProperties(root, "document");
    const json& summary = Array(root, "summary", "document");
    // Fewer fields are fine and leave the rest at their defaults; more would run past the fixed
    // array.
    if (summary.size() > data.summary.size())
        Fail("summary has more than 8 fields");
    for (std::size_t i = 0; i < summary.size(); ++i) {
        if (!summary[i].is_string())
            Fail("summary holds a value that is not a text");
        data.summary[i] = Wide(summary[i].get<std::string>());
    }

    const json& references = Array(root, "references", "document");
    for (std::size_t i = 0; i < references.size(); ++i) {
        std::string at = "references[" + std::to_string(i) + "]";
        CheckObject(references[i], at);
        ExternalReference reference;
        reference.name = Text(references[i], "name", at);
        reference.modelPath = Text(references[i], "modelPath", at);
        reference.componentName = Text(references[i], "component", at);
        reference.featureName = Text(references[i], "feature", at);
        reference.dataText = Text(references[i], "data", at);
        const json& state = Member(references[i], "state", json::value_t::number_integer, at);
        reference.state = state.is_null() ? 0 : ToLong(state, at + ".state");
        reference.configuration = Text(references[i], "configuration", at);
        data.references.push_back(std::move(reference));
    }

    std::set<std::wstring> viewNames;
    const json& views = Array(root, "namedViews", "document");
    for (std::size_t i = 0; i < views.size(); ++i) {
        std::string at = "namedViews[" + std::to_string(i) + "]";
        CheckObject(views[i], at);
        NamedView view;
        view.name = RequiredName(views[i], at);
        if (!viewNames.insert(view.name).second)
            Fail(at + " repeats the view name " + Narrow(view.name));
        const json& orientation = Array(views[i], "orientation", at);
        // Unlike a component's transform, the orientation has no default: all 16 numbers are
        // required and an absent list is refused.
        if (orientation.size() != view.orientation.size())
            Fail(at + ".orientation does not hold 16 numbers");
        for (std::size_t k = 0; k < orientation.size(); ++k) {
            if (!orientation[k].is_number())
                Fail(at + ".orientation holds a value that is not a number");
            view.orientation[k] = orientation[k].get<double>();
        }
        data.namedViews.push_back(view);
    }

    std::set<std::wstring> itemNames;
    const json& stored = Array(root, "items", "document");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        std::string at = "items[" + std::to_string(i) + "]";
        CheckObject(stored[i], at);
        StoredItem item;
        item.name = RequiredName(stored[i], at);
        std::string entry = kItemFolder + Narrow(item.name);
        // The name is put behind "items/" and looked up as an entry. Slashes are excluded
        // separately, because "a/b" would be a safe entry name but not a plain file name.
        if (item.name.find_first_of(L"/\\") != std::wstring::npos || !IsSafeEntryName(entry))
            Fail(at + " has a name that is not a plain file name");
        if (!itemNames.insert(item.name).second)
            Fail(at + " repeats the stored file " + Narrow(item.name));
        auto found = items.find(entry);
        if (found == items.end())
            Fail(at + " names a stored file the package does not hold");
        // Moved, not copied, as stored files can be large. Names are unique and other readers look
        // in other folders, so nothing asks for this entry again.
        item.bytes = std::move(found->second);
        data.items.push_back(std::move(item));
    }

    const json& preferences = Member(root, "preferences", json::value_t::object, "document");
    if (!preferences.is_null()) {
        ReadPreferenceMap(preferences, "toggles", data.preferences.toggles);
        ReadPreferenceMap(preferences, "integers", data.preferences.integers);
        ReadPreferenceMap(preferences, "doubles", data.preferences.doubles);
        ReadPreferenceMap(preferences, "texts", data.preferences.texts);
        ReadPreferenceMap(preferences, "textFormats", data.preferences.textFormats);
    }

    // Created once here and passed by reference through the whole tree, which keeps names unique
    // and the body numbers running over all top-level features.
    FeatureReading reading{{}, items};
    const json& features = Array(root, "features", "document");
    for (std::size_t i = 0; i < features.size(); ++i)
        data.features.push_back(ReadFeature(features[i], "features[" + std::to_string(i) + "]", reading));
    // Runs after the features are complete, since the counts, the skipped lists and the
    // configuration values are all needed. The limit is the later of the two version changes.
    if (version.get<std::uint64_t>() < 5)
        for (FeatureData& feature : data.features)
            RenumberOldSkippedInstances(feature, version.get<std::uint64_t>());
    data.rollbackBefore = Text(root, "rollbackBefore", "document");
    // Only top-level features count; the name of a child is refused although it is a feature of
    // the document.
    if (!data.rollbackBefore.empty() &&
        std::none_of(data.features.begin(), data.features.end(),
                     [&](const FeatureData& feature) { return feature.name == data.rollbackBefore; }))
        Fail("rollbackBefore names no top-level feature");
    const json& appearance = Member(root, "appearance", json::value_t::array, "document");
    if (!appearance.is_null()) {
        std::vector<double> numbers = Numbers(appearance, 9, "appearance");
        data.appearance.emplace();
        std::copy(numbers.begin(), numbers.end(), data.appearance->begin());
    }

    std::set<std::wstring> bodyNames;
    const json& bodies = Array(root, "bodies", "document");
    if (!bodies.empty() && data.kind != DocumentKind::Part)
        Fail("only a part holds bodies");
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        std::string at = "bodies[" + std::to_string(i) + "]";
        CheckObject(bodies[i], at);
        BodyData body;
        body.name = RequiredName(bodies[i], at);
        if (!bodyNames.insert(body.name).second)
            Fail(at + " repeats the body name " + Narrow(body.name));
        // The body's position in the list picks the entry, so the list must not be reordered
        // without renumbering the entries.
        auto found = items.find(BodyEntry(i));
        if (found == items.end())
            Fail(at + " has no " + BodyEntry(i) + " in the package");
        std::string reason;
        if (!ShapeFromBrepText(found->second, &body.shape, &reason))
            Fail(BodyEntry(i) + " is not a readable body: " + reason);
        body.attributes = ReadEntityAttributes(bodies[i], at);
        for (const json& name : Array(bodies[i], "hiddenIn", at)) {
            if (!name.is_string())
                Fail(at + ".hiddenIn holds a value that is not a text");
            body.hiddenIn.push_back(Wide(name.get<std::string>()));
        }
        data.bodies.push_back(std::move(body));
    }
    data.buildRecord = ReadBuildRecord(root);
    if (data.buildRecord && data.kind != DocumentKind::Part)
        Fail("only a part holds what built its bodies");

    // The order matters: a table is checked against the sheets read here and the features read
    // above.
    ReadAssemblyAndDrawing(root, folder, data);
    data.tables = ReadTables(root, data);
    data.noteGroups = ReadNoteGroups(root);

    // The list covers the whole top level. A new top-level member must be added here as soon as it
    // is read or written, or its old value comes back after it has been cleared.
    data.unknown =
        Unknown(root, {"format",      "version",    "kind",           "configurations", "activeConfiguration",
                       "properties",  "summary",    "references",     "namedViews",     "items",
                       "preferences", "features",   "rollbackBefore", "appearance",     "bodies",
                       "build",       "components", "sheets",         "currentSheet",   "tables",
                       "noteGroups"});
    return data;
}

/// Refuses a document holding a number that is not finite: JSON has no text for it, and it would
/// be written as null, which no reader takes for a number.
void RequireFiniteNumbers(const json& root) {
    // An explicit stack instead of recursion, so the depth of the document costs no call stack.
    // The pointers refer into `root`, which stays unchanged during the walk.
    std::vector<std::pair<const json*, std::string>> pending = {{&root, ""}};
    while (!pending.empty()) {
        // Copied out before pop_back, which destroys the element; references into the vector would
        // not survive the emplace_back calls below either.
        auto [value, where] = pending.back();
        pending.pop_back();
        if (value->is_number_float() && !std::isfinite(value->get<double>()))
            Fail("the document holds a value that is not a finite number (at " + where + ")");
        if (value->is_object())
            for (auto it = value->begin(); it != value->end(); ++it)
                pending.emplace_back(&it.value(), where + "/" + it.key());
        else if (value->is_array())
            for (std::size_t i = 0; i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], where + "/" + std::to_string(i));
    }
}

std::string Serialize(const DocumentData& data, const std::filesystem::path& folder) {
    // Starts from the members kept while reading. Format, version and the other known members are
    // then set over them, so an old file is saved with the current schema version.
    json root = Base(data.unknown);
    root["format"] = kFormat;
    root["version"] = kDocumentSchemaVersion;
    root["kind"] = Narrow(KindName(data.kind));
    json configurations = json::array();
    for (const ConfigurationData& configuration : data.configurations) {
        json object = Base(configuration.unknown);
        object["name"] = Narrow(configuration.name);
        object["alternateName"] = Narrow(configuration.alternateName);
        object["comment"] = Narrow(configuration.comment);
        object["description"] = Narrow(configuration.description);
        object["parent"] = Narrow(configuration.parent);
        object["properties"] = WriteProperties(configuration.properties);
        configurations.push_back(object);
    }
    root["configurations"] = configurations;
    root["activeConfiguration"] = Narrow(data.activeConfiguration);
    root["properties"] = WriteProperties(data.properties);
    json summary = json::array();
    for (const std::wstring& field : data.summary)
        summary.push_back(Narrow(field));
    root["summary"] = summary;
    json references = json::array();
    for (const ExternalReference& reference : data.references)
        references.push_back({{"name", Narrow(reference.name)},
                              {"modelPath", Narrow(reference.modelPath)},
                              {"component", Narrow(reference.componentName)},
                              {"feature", Narrow(reference.featureName)},
                              {"data", Narrow(reference.dataText)},
                              {"state", reference.state},
                              {"configuration", Narrow(reference.configuration)}});
    root["references"] = references;
    json views = json::array();
    for (const NamedView& view : data.namedViews)
        views.push_back({{"name", Narrow(view.name)}, {"orientation", view.orientation}});
    root["namedViews"] = views;
    json items = json::array();
    for (const StoredItem& item : data.items)
        items.push_back({{"name", Narrow(item.name)}});
    root["items"] = items;
    root["preferences"] = {{"toggles", WritePreferenceMap(data.preferences.toggles)},
                           {"integers", WritePreferenceMap(data.preferences.integers)},
                           {"doubles", WritePreferenceMap(data.preferences.doubles)},
                           {"texts", WritePreferenceMap(data.preferences.texts)},
                           {"textFormats", WritePreferenceMap(data.preferences.textFormats)}};
    json features = json::array();
    for (const FeatureData& feature : data.features)
        features.push_back(WriteFeature(feature));
    root["features"] = features;
    if (!data.rollbackBefore.empty())
        root["rollbackBefore"] = Narrow(data.rollbackBefore);
    if (data.appearance)
        root["appearance"] = *data.appearance;
    json bodies = json::array();
    for (const BodyData& body : data.bodies) {
        json entry = {{"name", Narrow(body.name)}};
        if (!body.attributes.empty())
            entry["attributes"] = WriteEntityAttributes(body.attributes);
        if (!body.hiddenIn.empty()) {
            json hidden = json::array();
            for (const std::wstring& name : body.hiddenIn)
                hidden.push_back(Narrow(name));
            entry["hiddenIn"] = hidden;
        }
        bodies.push_back(entry);
    }
    // The list keeps the order of data.bodies, and WriteDocumentFile writes the entries by the
    // same index.
    root["bodies"] = bodies;
    if (data.buildRecord)
        root["build"] = WriteBuildRecord(*data.buildRecord);
    WriteAssemblyAndDrawing(data, folder, root);
    root["tables"] = WriteTables(data.tables);
    if (!data.noteGroups.empty())
        root["noteGroups"] = WriteNoteGroups(data.noteGroups);
    // Last, over the finished tree, so that numbers from all writers are covered, including those
    // handed to the library unchecked, such as scales and transforms.
    RequireFiniteNumbers(root);
    return root.dump(2);
}

// ---- the zip package ----

/// Refuses a package whose directory declares more than the limits allow, before anything is
/// inflated (an entry inflating beyond its declared size is refused while reading it).
void CheckDeclaredSizes(unzFile zip) {
    unsigned long long total = 0;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info;
        char name[1024];
        // Gives up quietly here; ReadPackage goes through the same entries next and reports the
        // unreadable one.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return;
        if (std::strcmp(name, kDocumentEntry) == 0 && info.uncompressed_size > kMaxDocumentJsonBytes)
            Fail("the document package has a document.json larger than this host accepts (" +
                 std::to_string(kMaxDocumentJsonBytes >> 20) + " MB)");
        // Each size is capped just above the limit before it is added. Two entries that each
        // declare 2^63 bytes would otherwise add up to 0 in 64 bits and pass.
        total += std::min<unsigned long long>(info.uncompressed_size, kMaxPackageBytes + 1);
        if (total > kMaxPackageBytes)
            Fail("the document package unpacks to more than this host accepts (" +
                 std::to_string(kMaxPackageBytes >> 20) + " MB)");
    }
}

/// Reads every entry of the package; refuses unsafe names, repeated names, oversized or damaged entries.
std::map<std::string, std::string> ReadPackage(const std::string& path) {
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        Fail("the file is not a document package (damaged or truncated)");
    std::map<std::string, std::string> entries;
    // The handle is a plain C one that nothing closes by itself, so an exception from any check in
    // the loop has to pass through the handler below.
    try {
        CheckDeclaredSizes(zip);
        int status = unzGoToFirstFile(zip);
        if (status != UNZ_OK)
            Fail("the document package holds no entries");
        for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
            unz_file_info64 info;
            char name[1024];
            if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
                Fail("the document package is damaged (unreadable entry)");
            // The library ends the name with a NUL only if it fits the buffer, so a name that is
            // too long must be refused before it is read as a C string.
            if (info.size_filename >= sizeof name)
                Fail("the document package has an entry name that is too long");
            std::string entry(name);
            // Entries that only stand for a folder carry no content and are skipped.
            if (!entry.empty() && entry.back() == '/')
                continue;
            if (!IsSafeEntryName(entry))
                Fail("the document package has an entry \"" + entry + "\" with a path outside the package");
            if (info.uncompressed_size > kMaxEntryBytes)
                Fail("the document package has an entry \"" + entry + "\" that is too large");
            // Zip allows the same name twice. Keeping one of them would make the content depend on
            // the order of the entries.
            if (entries.count(entry))
                Fail("the document package holds the entry \"" + entry + "\" twice");
            if (unzOpenCurrentFile(zip) != UNZ_OK)
                Fail("the document package is damaged (entry \"" + entry + "\")");
            std::string bytes(static_cast<std::size_t>(info.uncompressed_size), '\0');
            // The entry limit of 256 MB keeps the size within the int the library returns, so the
            // comparison below cannot be upset by overflow.
            int read = bytes.empty() ? 0 : unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
            char extra;
            // Reading one more byte must give 0, the end of the entry. This catches an entry that
            // unpacks to more than it declares, and reaching the end lets the close below verify
            // the checksum.
            bool complete = read == int(bytes.size()) && unzReadCurrentFile(zip, &extra, 1) == 0;
            if (unzCloseCurrentFile(zip) != UNZ_OK || !complete)
                Fail("the document package is damaged or truncated (entry \"" + entry + "\")");
            entries.emplace(std::move(entry), std::move(bytes));
        }
        // The loop ends on any status but OK; only the regular end of the list means that all
        // entries were seen.
        if (status != UNZ_END_OF_LIST_OF_FILE)
            Fail("the document package is damaged or truncated");
    } catch (...) {
        unzClose(zip);
        throw;
    }
    unzClose(zip);
    return entries;
}

bool AddEntry(zipFile zip, const std::string& name, const std::string& bytes) {
    // The zeroed entry information carries no date, so the time of saving does not enter the
    // package through it.
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, bytes.size() > 0xFFFFFFFFu) != ZIP_OK)
        return false;
    bool ok = bytes.empty() || zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
    // The entry is closed even if writing failed, and the result is true only when both steps
    // succeeded.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

/// Why no file can be made at `target` when its folder is the cause, as the user is told; "" when
/// the folder is there and may be written. Missing folders are never made here: a save names a
/// folder that exists.
std::string FolderProblem(const std::filesystem::path& target) {
    // A bare file name has no parent path, so the current folder is looked at instead.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return std::filesystem::exists(folder, error) ? folder.string() + " is not a folder"
                                                      : "the folder " + folder.string() + " does not exist";
    // Making a file in a folder needs the right to write to it and the right to enter it, hence
    // both flags.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " cannot be written";
    return "";
}

} // namespace

bool ReadDocumentFile(const std::wstring& path, DocumentKind expected, DocumentData* data, FileError* error) {
    // Takes the message when the caller passed no error object, so the code below can write to
    // `out` without asking.
    FileError ignored;
    FileError& out = error ? *error : ignored;
    if (!data) {
        out = {open_error::kGeneric, L"no place to read the document into"};
        return false;
    }
    std::string narrow = Narrow(path);
    struct stat status;
    // Only a regular file, or a link to one, goes on. A folder or device is reported as not found,
    // like a missing file.
    if (::stat(narrow.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        out = {open_error::kFileNotFound, L"file not found: " + path};
        return false;
    }
    try {
        std::map<std::string, std::string> entries = ReadPackage(narrow);
        auto document = entries.find(kDocumentEntry);
        if (document == entries.end())
            Fail("the document package has no document.json");
        std::string text = std::move(document->second);
        // The text was moved out of the entry, so the emptied one is removed; what remains are the
        // stored files and bodies.
        entries.erase(document);
        *data = ParseDocument(text, expected, entries,
                              std::filesystem::absolute(std::filesystem::path(narrow)).parent_path());
        // The host saves a part's bodies as its tree built them in the active configuration.
        data->bodiesConfiguration = data->activeConfiguration;
        return true;
    } catch (const Invalid& invalid) {
        out = {invalid.code, path + L": " + Wide(invalid.what())};
    } catch (const std::exception& failure) {
        // Failures from the libraries, such as running out of memory, end here with the generic
        // code. `data` is assigned only after ParseDocument has returned, so a refused file leaves
        // the caller's document as it was.
        out = {open_error::kGeneric, path + L": " + Wide(failure.what())};
    }
    return false;
}

bool WriteDocumentFile(const std::wstring& path, const DocumentData& data, FileError* error) {
    FileError ignored;
    FileError& out = error ? *error : ignored;
    std::filesystem::path target(Narrow(path));
    std::string reason;
    bool ok = false;
    try {
        // Serialized first: a document that cannot be written leaves no trace on disk.
        std::string json =
            Serialize(data, std::filesystem::absolute(target).lexically_normal().parent_path());
        // The package is written to a temporary name, and the callback's result says whether it is
        // complete. A failed step must therefore return false and not be passed over.
        ok = kv::fs::ReplaceFileAtomically(target.string(), [&](const std::string& temporary) {
            zipFile zip = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
            if (!zip)
                return false;
            // Once a step has failed, `written` stays false and the later entries are skipped.
            bool written = AddEntry(zip, kDocumentEntry, json);
            for (const StoredItem& item : data.items)
                written = written && AddEntry(zip, kItemFolder + Narrow(item.name), item.bytes);
            for (std::size_t i = 0; written && i < data.bodies.size(); ++i) {
                std::string text;
                written = ShapeToBrepText(data.bodies[i].shape, &text) && AddEntry(zip, BodyEntry(i), text);
            }
            // Gathered in the order in which ReadFeature numbers them; the index below becomes the
            // entry number.
            std::vector<const BodyData*> stored;
            CollectStoredBodies(data.features, &stored);
            for (std::size_t i = 0; written && i < stored.size(); ++i) {
                std::string text;
                written = ShapeToBrepText(stored[i]->shape, &text) && AddEntry(zip, StoredBodyEntry(i), text);
            }
            // zipClose stands on the left so that it runs even after a failed write and the handle
            // is released. It also writes the zip's directory, so its own failure makes the
            // package unusable.
            return zipClose(zip, nullptr) == ZIP_OK && written;
        });
    } catch (const Invalid& invalid) {
        reason = invalid.what();
    } catch (const std::exception& failure) {
        reason = failure.what();
    }
    // Looks for a cause only after the fact and only when no exception gave one, so a successful
    // save pays nothing for it.
    if (!ok && reason.empty())
        reason = FolderProblem(target);
    if (!ok && reason.empty() && !kv::fs::IsReplaceableTarget(target.string()))
        reason = "it " + kv::ToUtf8(kv::fs::kNotRegularFileText);
    // If no cause was found, the message names just the path.
    if (!ok)
        out = {open_error::kGeneric, L"cannot write " + path + (reason.empty() ? L"" : L": " + Wide(reason))};
    return ok;
}

bool ReadSheetFormatFile(const std::wstring& path, SheetData* format, FileError* error) {
    FileError ignored;
    FileError& out = error ? *error : ignored;
    std::ifstream in(Narrow(path), std::ios::binary);
    // A file that exists but cannot be opened gives the same message as a missing one.
    if (!in) {
        out.message = L"The sheet format file was not found.";
        return false;
    }
    try {
        const nlohmann::json json = nlohmann::json::parse(in);
        // at() and get throw for a missing member or a wrong type, and parsing throws for bad
        // JSON; all of them end in the one handler below, as does the explicit check.
        const double width = json.at("width").get<double>(), height = json.at("height").get<double>();
        const auto block = json.at("titleBlock").get<std::vector<double>>();
        if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0 ||
            block.size() != 4 ||
            !std::all_of(block.begin(), block.end(), [](double v) { return std::isfinite(v); }))
            throw std::invalid_argument("bad sheet format");
        // Set only after all checks have passed, so a damaged file leaves `format` as it was. The
        // other members of the sheet are not touched; `format` must not be null.
        format->width = width;
        format->height = height;
        std::copy(block.begin(), block.end(), format->titleBlock.begin());
        return true;
    } catch (const std::exception&) {
        out.message = L"The sheet format file is damaged.";
        return false;
    }
}

bool WriteSheetFormatFile(const std::wstring& path, const SheetData& format, FileError* error) {
    FileError ignored;
    FileError& out = error ? *error : ignored;
    nlohmann::json json;
    // Only these three members belong to a sheet format; the rest of the SheetData is ignored.
    json["width"] = format.width;
    json["height"] = format.height;
    json["titleBlock"] = format.titleBlock;
    const std::string text = json.dump(2) + "\n";
    const bool ok = kv::fs::ReplaceFileAtomically(Narrow(path), [&](const std::string& temporary) {
        std::ofstream file(temporary, std::ios::binary);
        file << text;
        // Flushing before the result is taken makes a full disk show up here. A stream that failed
        // to open or to write earlier also converts to false.
        return static_cast<bool>(file.flush());
    });
    if (!ok)
        out.message = L"The sheet format file could not be written.";
    return ok;
}

} // namespace kv::host
