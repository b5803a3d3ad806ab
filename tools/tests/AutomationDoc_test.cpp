// docs/automation.md against the objects a script reaches: every member of the suite's object and
// of each tool object it hands out is listed there with its arguments and result in order, and the
// page lists no member those objects lack. The application's calls it lists exist with the same
// arguments. The suite is loaded from the build, in this process, as `kvApp.LoadAddIn` loads it.
// Each section's worked example plays in a kelvane of its own and prints the lines the page shows.
#include "host/api/IKelvane.h"
#include "host/app/tests/KelvaneProcess.h"
#include "host/model/Application.h"
#include "host/model/HostObject.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/DispatchTable.h"
#include "platform/mfc/CCmdTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

/// A result that clears itself.
struct Result : VARIANT {
    Result() { VariantInit(this); }
    ~Result() { VariantClear(this); }
};

/// The Basic name of a dispatch type, as the page writes it.
std::string TypeName(VARTYPE type) {
    switch (type & ~VT_BYREF) {
    case VT_BSTR:
        return "String";
    case VT_I2:
        return "Integer";
    case VT_I4:
        return "Long";
    case VT_R4:
        return "Single";
    case VT_R8:
        return "Double";
    case VT_BOOL:
        return "Boolean";
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return "Object";
    case VT_VARIANT:
        return "Variant";
    default:
        return "type " + std::to_string(type);
    }
}

/// A member as the page writes it, without argument names: `Name(String, ByRef Long) As Long` for
/// a method, `Name As Object` for a property.
std::string Signature(const kv::com::DispatchEntry& entry) {
    std::string text = kv::ToUtf8(entry.name);
    if (entry.kind == kv::com::MemberKind::Method) {
        text += "(";
        for (size_t i = 0; i < entry.params.size(); ++i)
            text += (i ? ", " : "") + std::string(entry.params[i] & VT_BYREF ? "ByRef " : "") +
                    TypeName(entry.params[i]);
        text += ")";
    }
    if (entry.returnType != VT_EMPTY)
        text += " As " + TypeName(entry.returnType);
    return text;
}

/// Every member of a table and of the tables it chains to, by name (lower case) → signature.
std::map<std::string, std::string> Members(const kv::com::DispatchTable& table) {
    std::map<std::string, std::string> members;
    for (const kv::com::DispatchTable* at = &table; at; at = at->Base())
        for (const kv::com::DispatchEntry& entry : at->Entries()) {
            std::string key = kv::ToUtf8(entry.name);
            for (char& c : key)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            members.emplace(key, Signature(entry));
        }
    return members;
}

/// A signature of the page with its argument names left out: `Open(path As String, ByRef
/// errors As Long) As Object` becomes `Open(String, ByRef Long) As Object`.
std::string WithoutNames(const std::string& written) {
    const size_t open = written.find('(');
    if (open == std::string::npos)
        return written;
    const size_t close = written.rfind(')');
    std::string result = written.substr(0, open + 1);
    std::stringstream arguments(written.substr(open + 1, close - open - 1));
    std::string argument;
    bool first = true;
    while (std::getline(arguments, argument, ',')) {
        std::smatch match;
        if (!std::regex_match(argument, match, std::regex(R"(\s*(ByRef\s+)?\w+\s+As\s+(\w+)\s*)")))
            return "unreadable argument '" + argument + "' in " + written;
        result += (first ? "" : ", ") + std::string(match[1].matched ? "ByRef " : "") + match[2].str();
        first = false;
    }
    return result + written.substr(close);
}

/// The page's sections: the object named by each `<!-- object: NAME -->` marker → its members'
/// signatures (argument names left out) by lower-case name, from the first code span of each
/// table row that starts with one.
std::map<std::string, std::map<std::string, std::string>> PageObjects(const std::string& page) {
    std::map<std::string, std::map<std::string, std::string>> objects;
    std::map<std::string, std::string>* current = nullptr;
    std::stringstream lines(page);
    const std::regex marker(R"(<!-- object: ([\w.]+) -->)");
    const std::regex row(R"(^\| `([^`]+)`)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, marker)) {
            current = &objects[match[1].str()];
        } else if (line.rfind("## ", 0) == 0) {
            current = nullptr;
        } else if (current && std::regex_search(line, match, row)) {
            const std::string signature = WithoutNames(match[1].str());
            std::string key = signature.substr(0, signature.find_first_of("( "));
            for (char& c : key)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(current->emplace(key, signature).second) << "listed twice: " << signature;
        }
    }
    return objects;
}

std::string ReadPage() {
    std::stringstream text;
    text << std::ifstream(std::string(KV_SOURCE_DIR) + "/docs/automation.md").rdbuf();
    return text.str();
}

/// Compares what the page lists of one object with its members; with `subset` the page may leave
/// members out (the application's many calls), otherwise it lists each.
void ExpectListed(const std::string& object, const std::map<std::string, std::string>& listed,
                  const std::map<std::string, std::string>& members, bool subset) {
    for (const auto& [key, signature] : listed) {
        const auto member = members.find(key);
        if (member == members.end()) {
            ADD_FAILURE() << object << ": the page lists " << signature << ", which the object lacks";
        } else {
            EXPECT_EQ(signature, member->second) << object << ": the page's arguments or result differ";
        }
    }
    if (subset)
        return;
    for (const auto& [key, signature] : members) {
        EXPECT_TRUE(listed.count(key)) << object << ": " << signature << " is missing from the page";
    }
}

TEST(AutomationDoc, ThePageListsEveryMemberOfTheSuiteAndItsToolObjectsAsTheyAre) {
    const std::string page = ReadPage();
    ASSERT_FALSE(page.empty()) << "docs/automation.md is missing";
    const auto objects = PageObjects(page);

    // The application: the calls the page lists exist with those arguments.
    ASSERT_TRUE(objects.count("kvApp")) << "no section for kvApp";
    ExpectListed("kvApp", objects.at("kvApp"), Members(kv::host::MethodTable<IKelvane>()), true);

    kv::ComPtr<kv::host::Application> application;
    application.Attach(new kv::host::Application);
    LONG status = -1;
    BSTR hub = SysAllocString(kv::FromUtf8(std::string(KV_BIN_DIR) + "/AddinHub.so").c_str());
    ASSERT_EQ(application->LoadAddIn(hub, &status), S_OK);
    SysFreeString(hub);
    ASSERT_EQ(status, 0) << "the suite did not load from " << KV_BIN_DIR;
    IDispatch* suite = nullptr;
    BSTR progId = SysAllocString(L"Utilities.UtilitiesApp");
    application->GetAddInObject(progId, &suite);
    SysFreeString(progId);
    ASSERT_NE(suite, nullptr);
    CCmdTarget* suiteTarget = CCmdTarget::FromIDispatch(suite);
    ASSERT_NE(suiteTarget, nullptr);
    const kv::com::DispatchTable& suiteTable = suiteTarget->GetDispatchMap()->Table();
    ASSERT_TRUE(objects.count("kvUtil")) << "no section for kvUtil";
    ExpectListed("kvUtil", objects.at("kvUtil"), Members(suiteTable), false);

    // Each object the suite hands out without arguments (its tool objects, the options and the
    // automatic simplification) has its own section listing all its members.
    std::set<std::string> reached;
    for (const kv::com::DispatchTable* at = &suiteTable; at; at = at->Base())
        for (const kv::com::DispatchEntry& entry : at->Entries()) {
            if (entry.returnType != VT_DISPATCH || !entry.params.empty())
                continue;
            const std::string name = kv::ToUtf8(entry.name);
            SCOPED_TRACE(name);
            Result object;
            ASSERT_EQ(kv::com::InvokeByName(suite, entry.name.c_str(), DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                            &object),
                      S_OK);
            ASSERT_EQ(object.vt, VT_DISPATCH);
            ASSERT_NE(object.pdispVal, nullptr) << "kvUtil." << name << " answered Nothing";
            kv::ComPtr<IDispatch> own;
            ASSERT_EQ(
                object.pdispVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(own.GetAddressOf())),
                S_OK);
            CCmdTarget* target = CCmdTarget::FromIDispatch(own.Get());
            ASSERT_NE(target, nullptr);
            reached.insert(name);
            const auto section = objects.find("kvUtil." + name);
            if (section == objects.end()) {
                ADD_FAILURE() << "no section for kvUtil." << name;
                continue;
            }
            ExpectListed("kvUtil." + name, section->second, Members(target->GetDispatchMap()->Table()),
                         false);
        }
    for (const auto& [object, members] : objects) {
        if (object.rfind("kvUtil.", 0) == 0) {
            EXPECT_TRUE(reached.count(object.substr(7)))
                << "the page has a section for " << object << ", which the suite does not hand out";
        }
    }
    suite->Release();
    application->ExitApp();
    application->AddInHost().UnloadAll();
}

/// A section's worked example: the macro of its first `vb` block and the lines of the `text`
/// block after it.
struct WorkedExample {
    std::string macro;
    std::vector<std::string> printed;
};

/// The worked example of each object's section, by the object's name.
std::map<std::string, WorkedExample> WorkedExamples(const std::string& page) {
    std::map<std::string, WorkedExample> examples;
    std::string object;
    std::string* block = nullptr;
    std::string printed;
    bool inPrinted = false;
    std::stringstream lines(page);
    const std::regex marker(R"(<!-- object: ([\w.]+) -->)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (block || inPrinted) {
            if (line == "```") {
                if (inPrinted) {
                    std::stringstream rows(printed);
                    for (std::string row; std::getline(rows, row);)
                        examples[object].printed.push_back(row);
                }
                block = nullptr;
                inPrinted = false;
            } else if (block) {
                *block += line + "\n";
            } else {
                printed += line + "\n";
            }
        } else if (std::regex_search(line, match, marker)) {
            object = match[1].str();
        } else if (line.rfind("## ", 0) == 0) {
            object.clear();
        } else if (!object.empty() && line == "```vb" && examples[object].macro.empty()) {
            block = &examples[object].macro;
        } else if (!object.empty() && line == "```text" && !examples[object].macro.empty() &&
                   examples[object].printed.empty()) {
            inPrinted = true;
            printed.clear();
        }
    }
    return examples;
}

TEST(AutomationDoc, EachToolsWorkedExamplePrintsWhatThePageSays) {
    namespace fs = std::filesystem;
    const auto examples = WorkedExamples(ReadPage());
    // Every object with members of its own has its example; the application's is the others'.
    for (const auto& [object, members] : PageObjects(ReadPage()))
        if (object != "kvApp" && object != "kvUtil") {
            EXPECT_TRUE(examples.count(object) && !examples.at(object).macro.empty())
                << "the section of " << object << " has no worked example";
        }

    const fs::path root = fs::temp_directory_path() / ("kv-automation-doc-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const auto& [object, example] : examples) {
        SCOPED_TRACE(object);
        // A fresh copy of the installed examples for each, played from a folder of its own.
        const fs::path folder = root / object / "examples";
        fs::create_directories(folder);
        fs::create_directories(root / object / "work");
        for (const auto& entry : fs::directory_iterator(fs::path(KV_BIN_DIR) / "examples"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), folder / entry.path().filename());
        std::ofstream(folder / "worked.kvb") << example.macro;
        std::string output;
        const int code = kv::test::RunKelvaneProcess(
            KV_BIN_DIR, root / object / "work", "run '" + (folder / "worked.kvb").string() + "'", output);
        EXPECT_EQ(code, 0) << output;
        EXPECT_FALSE(example.printed.empty()) << "the page shows no printed lines";
        const std::string text = "\n" + output;
        size_t at = 0;
        for (const std::string& line : example.printed) {
            const size_t found = text.find("\n" + line + "\n", at);
            EXPECT_NE(found, std::string::npos) << "the line \"" << line << "\" in order in\n" << output;
            if (found != std::string::npos)
                at = found + 1 + line.size();
        }
    }
    fs::remove_all(root);
}

} // namespace
