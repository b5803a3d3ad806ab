#include "platform/ui/UiDriver.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kv::ui;

namespace {

class ScriptFile : public testing::Test {
protected:
    void SetUp() override { ResetForTests(); }
    void TearDown() override { ResetForTests(); }
};

TEST_F(ScriptFile, JsonEntriesAnswerLikeTheirCppForm) {
    const std::string json = R"({"strict": true, "entries": [
        {"kind": "msgbox", "text": "*overwrite*", "answer": "IDYES"},
        {"kind": "dialog", "id": 317, "actions": [["set", 400, "R1"], ["click", "IDOK"]]},
        {"kind": "pump", "after": 2, "actions": [["press", 2], ["mousemove", 40, 30, "Model view"]]},
        {"kind": "color", "color": [1, 2, 3]},
        {"kind": "menu", "id": 158, "answer": 32771, "repeat": true},
        {"kind": "file", "cancel": true, "optional": true}
    ]})";
    Script parsed;
    std::wstring error;
    ASSERT_TRUE(ParseScript(json, parsed, &error)) << kv::ToUtf8(error);
    ScopedScript s(std::move(parsed));
    EXPECT_TRUE(s.IsStrict());

    EXPECT_EQ(MessageBoxW(nullptr, L"Overwrite the report?", L"Save", MB_YESNO | MB_DEFBUTTON2), IDYES);
    Request dialog;
    dialog.kind = Kind::Dialog;
    dialog.resourceId = 317;
    Answer answer = Ask(dialog);
    ASSERT_EQ(answer.actions.size(), 2u);
    EXPECT_EQ(answer.actions[0].text, L"R1");
    EXPECT_EQ(answer.actions[1].control, IDOK);
    EXPECT_TRUE(OnPump().empty());
    std::vector<Action> pumped = OnPump();
    ASSERT_EQ(pumped.size(), 2u);
    EXPECT_EQ(pumped[1].type, Action::Type::MouseMove);
    EXPECT_EQ(pumped[1].x, 40);
    EXPECT_EQ(pumped[1].y, 30);
    EXPECT_EQ(pumped[1].text, L"Model view");
    Request color;
    color.kind = Kind::Color;
    EXPECT_EQ(Ask(color).color, RGB(1, 2, 3));
    Request menu;
    menu.kind = Kind::Menu;
    menu.resourceId = 158;
    EXPECT_EQ(Ask(menu).code, 32771);
    EXPECT_EQ(Ask(menu).code, 32771);
    EXPECT_TRUE(s.AllUsed());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ScriptFile, BadScriptsGiveAClearError) {
    struct Case {
        const char* json;
        const char* message; // part of the error
    };
    const Case cases[] = {
        {"[{\"kind\": \"msgbox\", ", "parse error"},
        {"{\"strict\": true}", "missing \"entries\""},
        {"{\"kind\": \"msgbox\"}", "unknown key \"kind\""},
        {"[{\"text\": \"x\"}]", "entry 1: missing \"kind\""},
        {"[{\"kind\": \"popup\"}]", "unknown kind"},
        {"[{\"kind\": \"msgbox\", \"answer\": \"IDMAYBE\"}]", "entry 1.answer"},
        {"[{\"kind\": \"msgbox\", \"txet\": \"x\"}]", "entry 1.txet: unknown"},
        {"[{\"kind\": \"dialog\", \"actions\": [[\"set\", 400]]}]", "\"set\" takes 2"},
        {"[{\"kind\": \"dialog\", \"actions\": [[\"wiggle\", 1]]}]", "unknown action"},
        {"[{\"kind\": \"dialog\", \"actions\": [[\"read\"]]}]", "\"read\" takes 1"},
        {"[{\"kind\": \"dialog\", \"actions\": [[\"close\", 1]]}]", "\"close\" takes 0"},
        {"[{\"kind\": \"dialog\", \"actions\": [[\"expect\", 30]]}]", "\"expect\" takes 2"},
        {"[{\"kind\": \"dialog\", \"actions\": [[\"expect\", 30, 1]]}]", "expected a string"},
        {"[{\"kind\": \"color\", \"color\": [1, 2]}]", "entry 1.color"},
    };
    for (const Case& c : cases) {
        Script script;
        script.msgbox(); // a failed parse leaves the target alone
        std::wstring error;
        EXPECT_FALSE(ParseScript(c.json, script, &error)) << c.json;
        EXPECT_NE(kv::ToUtf8(error).find(c.message), std::string::npos) << kv::ToUtf8(error);
        EXPECT_FALSE(script.AllUsed());
    }
}

TEST_F(ScriptFile, LoadingNamesTheFileInErrors) {
    const std::string folder = std::getenv("TMPDIR");
    Script script;
    std::wstring error;
    EXPECT_FALSE(LoadScriptFile(kv::FromUtf8(folder + "/none.json"), script, &error));
    EXPECT_NE(error.find(L"none.json: cannot open"), std::wstring::npos);

    std::ofstream(folder + "/bad.json") << "[1]";
    EXPECT_FALSE(LoadScriptFile(kv::FromUtf8(folder + "/bad.json"), script, &error));
    EXPECT_NE(error.find(L"bad.json: entry 1: expected an object"), std::wstring::npos) << kv::ToUtf8(error);

    std::ofstream(folder + "/good.json") << R"([{"kind": "shell", "cancel": true}])";
    EXPECT_TRUE(LoadScriptFile(kv::FromUtf8(folder + "/good.json"), script, &error));
}

TEST_F(ScriptFile, AFilesRelativePickerPathIsTakenFromTheScriptsFolderWhateverTheWorkingFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(std::getenv("TMPDIR")) / "picker-paths";
    fs::create_directories(root / "examples");
    fs::create_directories(root / "formats");
    std::ofstream(root / "formats" / "a3.kvldrt") << "format";
    std::ofstream(root / "examples" / "page.json")
        << R"([{"kind": "file", "path": "../formats/a3.kvldrt"}, {"kind": "file", "path": ")"
        << (root / "formats" / "a3.kvldrt").string() << R"("}])";
    const fs::path previous = fs::current_path();
    fs::current_path(root / "formats"); // neither the script's folder nor its parent
    Script loaded;
    std::wstring error;
    ASSERT_TRUE(LoadScriptFile(kv::FromUtf8((root / "examples" / "page.json").string()), loaded, &error))
        << kv::ToUtf8(error);
    ScopedScript script(std::move(loaded));
    Request request;
    request.kind = Kind::File;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(kv::ToUtf8(Ask(request).path), (root / "formats" / "a3.kvldrt").string())
            << "entry " << i + 1;
    fs::current_path(previous);
}

} // namespace
