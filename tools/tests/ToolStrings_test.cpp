// Every string id a tool's code names is in that tool's resource library (or in the one library
// it borrows texts from), with text. The ids are read from the sources the way the tools name
// them: a string loader called with a number or with a named constant (the constant of the same
// file first, else of the tool), a format string, and every constant named kIds…. A message the
// code shows that the library lacks is an empty box or paragraph for the user.
#include "platform/res/ModuleResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The tools' own string loaders and message helpers: each takes a string id first.
const char* const kLoaders[] = {
    "dnLoadToolText",   "dnfrsText",   "dnfrsFormat",    "Res",  "ToolText",      "LoadResString", "LoadText",
    "LoadResourceText", "ShowMessage", "SetTitleString", "Text", "AfxMessageBox", "LoadString"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsWord(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// A small reader over source text: the sources are scanned by hand, a regular expression over
/// every tool's sources takes seconds.
struct Cursor {
    const std::string& text;
    size_t at;

    void Blanks() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    bool Take(char c) {
        Blanks();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    std::string Word() {
        Blanks();
        const size_t start = at;
        while (at < text.size() && IsWord(text[at]))
            ++at;
        return text.substr(start, at - start);
    }
};

bool IsNumber(const std::string& word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isdigit(c); });
}

/// The numbers of `= 12` or `= {1, 2}` at the cursor; empty when neither follows.
std::set<unsigned> Initialiser(Cursor cursor) {
    std::set<unsigned> numbers;
    if (!cursor.Take('=') || (cursor.at < cursor.text.size() && cursor.text[cursor.at] == '='))
        return numbers;
    if (cursor.Take('{')) {
        while (cursor.at < cursor.text.size() && cursor.text[cursor.at] != '}') {
            const std::string word = cursor.Word();
            if (IsNumber(word))
                numbers.insert(static_cast<unsigned>(std::stoul(word)));
            else if (word.empty())
                ++cursor.at;
        }
        return numbers;
    }
    const std::string word = cursor.Word();
    if (IsNumber(word))
        numbers.insert(static_cast<unsigned>(std::stoul(word)));
    return numbers;
}

using Constants = std::map<std::string, std::set<unsigned>>;

/// Integer constants a source defines: `kName = 12`, `kName[] = {1, 2}`.
Constants DefinedConstants(const std::string& text) {
    Constants constants;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != 'k' || (i > 0 && IsWord(text[i - 1])) ||
            !std::isupper(static_cast<unsigned char>(text[i + 1])))
            continue;
        Cursor cursor{text, i};
        const std::string name = cursor.Word();
        if (cursor.Take('[')) {
            cursor.Word();
            if (!cursor.Take(']'))
                continue;
        }
        const std::set<unsigned> numbers = Initialiser(cursor);
        constants[name].insert(numbers.begin(), numbers.end());
        i = cursor.at - 1;
    }
    return constants;
}

struct Source {
    fs::path path;
    std::string text;
};

/// The first argument (a number or a constant's name) of each call of `function` in `text`; with
/// `skipFirst` the second, as in a format call whose first argument is the output.
std::vector<std::string> FirstArguments(const std::string& text, const std::string& function,
                                        bool skipFirst) {
    std::vector<std::string> arguments;
    for (size_t at = text.find(function); at != std::string::npos; at = text.find(function, at + 1)) {
        if ((at > 0 && IsWord(text[at - 1])) ||
            (at + function.size() < text.size() && IsWord(text[at + function.size()])))
            continue;
        Cursor cursor{text, at + function.size()};
        if (!cursor.Take('('))
            continue;
        if (skipFirst && (cursor.Word().empty() || !cursor.Take(',')))
            continue;
        const std::string word = cursor.Word();
        if ((IsNumber(word) || (word.size() > 1 && word[0] == 'k')) && (cursor.Take(',') || cursor.Take(')')))
            arguments.push_back(word);
    }
    return arguments;
}

/// Each string id the tool's sources name, with where it was first seen.
std::map<unsigned, std::string> NamedStringIds(const std::vector<Source>& sources) {
    Constants toolWide;
    std::vector<Constants> own;
    for (const Source& source : sources) {
        own.push_back(DefinedConstants(source.text));
        for (const auto& [name, values] : own.back())
            toolWide[name].insert(values.begin(), values.end());
    }
    std::map<unsigned, std::string> ids;
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string& text = sources[i].text;
        const std::string where = sources[i].path.filename().string();
        auto add = [&](const std::string& token) {
            if (IsNumber(token)) {
                ids.emplace(static_cast<unsigned>(std::stoul(token)), where);
                return;
            }
            const auto local = own[i].find(token);
            const auto& values = local != own[i].end() ? local->second : toolWide[token];
            for (unsigned n : values)
                ids.emplace(n, where + " " + token);
        };
        for (const char* loader : kLoaders)
            for (const std::string& token : FirstArguments(text, loader, false))
                add(token);
        for (const char* format : {"AfxFormatString1", "AfxFormatString2"})
            for (const std::string& token : FirstArguments(text, format, true))
                add(token);
        // By the naming rule, every kIds… constant is a string id.
        for (const auto& [name, values] : own[i])
            if (name.rfind("kIds", 0) == 0)
                for (unsigned n : values)
                    ids.emplace(n, where + " " + name);
    }
    return ids;
}

/// Libraries a tool reads besides its own: Compare Documents writes Compare Geometry's volume
/// texts and Compare Features' feature headings, loaded from the libraries of the tools it runs.
const std::map<std::string, std::vector<std::string>> kBorrowedLibraries = {
    {"docsdiff", {"shapediff", "featurecompare"}}};

TEST(ToolStrings, EveryStringIdTheCodeNamesIsInItsToolsLibrary) {
    const fs::path tools = fs::path(KV_SOURCE_DIR) / "tools";
    std::map<std::string, kv::res::ModuleResources> libraries;
    for (const fs::directory_entry& tool : fs::directory_iterator(tools)) {
        const fs::path library = tool.path() / "lang" / "english";
        if (!fs::exists(library / "resources.json"))
            continue;
        kv::res::ModuleResources& resources = libraries[tool.path().filename().string()];
        kv::res::ReadResourceFolder(library.wstring(), resources);
        EXPECT_TRUE(resources.error.empty()) << tool.path();
    }
    ASSERT_FALSE(libraries.empty()) << "the tools' resource libraries were not found";
    std::vector<std::string> names;
    for (const auto& entry : libraries)
        names.push_back(entry.first);
    for (const std::string& name : names) {
        const fs::path tool = tools / name;
        SCOPED_TRACE(name);
        std::vector<const kv::res::ModuleResources*> chain = {&libraries[name]};
        if (const auto borrowed = kBorrowedLibraries.find(name); borrowed != kBorrowedLibraries.end())
            for (const std::string& other : borrowed->second)
                chain.push_back(&libraries[other]);
        std::vector<Source> sources;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(tool)) {
            const std::string extension = file.path().extension().string();
            if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h") ||
                file.path().string().find("/tests/") != std::string::npos)
                continue;
            sources.push_back({file.path(), ReadFile(file.path())});
        }
        for (const auto& [id, where] : NamedStringIds(sources)) {
            bool found = false;
            for (const kv::res::ModuleResources* library : chain) {
                const auto text = library->strings.find(id);
                found = found || (text != library->strings.end() && !text->second.empty());
            }
            EXPECT_TRUE(found) << "string " << id << " (" << where << ") is missing or empty";
        }
    }
}

/// The words a text stands in with before anyone wrote it: "Value 32", "Text 153".
bool IsPlaceholder(const std::wstring& text) {
    for (const wchar_t* word : {L"Value ", L"Text "}) {
        const std::wstring prefix(word);
        if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 &&
            std::all_of(text.begin() + prefix.size(), text.end(),
                        [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            return true;
    }
    return false;
}

/// Compare Features' strings that stand for message ids no code reads (the feature wrappers and
/// the tool name no such message): kept so that the string numbering stays as it is.
const std::set<unsigned> kUnreadFeatureCompareStrings = {
    21,  37,  39,  56,  58,  59,  67,  78,  79,  85,  86,  92,  95,  96,   103,  106,  111,  124, 127,
    134, 136, 147, 149, 150, 154, 157, 219, 220, 436, 437, 532, 542, 544,  563,  690,  703,  705, 706,
    707, 708, 720, 721, 722, 723, 725, 867, 870, 875, 876, 877, 878, 879,  880,  881,  889,  890, 896,
    913, 916, 917, 918, 921, 922, 929, 930, 931, 932, 961, 987, 988, 1051, 1091, 1099, 1169, 1181};

TEST(ToolStrings, NoResourceTableHoldsAPlaceholder) {
    const fs::path root(KV_SOURCE_DIR);
    int tables = 0;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator();
         ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry->is_directory() && (name == "build" || name == ".git" || name == "tests")) {
            entry.disable_recursion_pending();
            continue;
        }
        if (name != "resources.json" || entry->path().parent_path().parent_path().filename() != "lang")
            continue;
        ++tables;
        const std::string tool = entry->path().parent_path().parent_path().parent_path().filename().string();
        SCOPED_TRACE(entry->path().string());
        kv::res::ModuleResources resources;
        kv::res::ReadResourceFolder(entry->path().parent_path().wstring(), resources);
        ASSERT_TRUE(resources.error.empty());
        for (const auto& [id, text] : resources.strings)
            if (IsPlaceholder(text) && !(tool == "featurecompare" && kUnreadFeatureCompareStrings.count(id)))
                ADD_FAILURE() << "string " << id << " is the placeholder \""
                              << std::string(text.begin(), text.end()) << "\"";
        for (const auto& [id, dialog] : resources.dialogs)
            for (const auto& control : dialog.controls)
                EXPECT_FALSE(IsPlaceholder(control.text)) << "dialog " << id << " control " << control.id;
    }
    EXPECT_GE(tables, 10) << "the resource tables were not found under " << root;
}

} // namespace
