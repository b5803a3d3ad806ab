/*
 * Checks the driver that answers message boxes, dialogs, file, folder, colour and menu requests in
 * place of a user. A request comes from MessageBoxW or goes to Ask directly and is compared with
 * the entries of the live ScopedScript; a match gives the scripted answer, otherwise the default
 * for that kind applies. Log() shows the outcomes, and Errors() collects problems such as unused
 * entries or answers that do not fit. This state is shared by the process, so the fixture resets
 * it on both sides of a test.
 */
#include "platform/ui/UiDriver.h"

#include "platform/base/Utf.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kv::ui;
namespace fs = std::filesystem;

namespace {

class UiDriver : public testing::Test {
protected:
    void SetUp() override { ResetForTests(); }
    void TearDown() override { ResetForTests(); }

    // Gives an empty string when nothing was logged, so a missing line shows up as a failed
    // comparison and not as a read from an empty list.
    static std::wstring LastLog() {
        auto log = Log();
        return log.empty() ? L"" : log.back();
    }

    // Puts a bare dialog request straight to Ask, so the answer can be examined without a dialog
    // window.
    static Answer AskDialog(UINT id, const wchar_t* caption) {
        Request r;
        r.kind = Kind::Dialog;
        r.resourceId = id;
        r.caption = caption;
        return Ask(r);
    }

    static std::wstring Temp(const char* name) {
        return kv::FromUtf8((fs::path(std::getenv("TMPDIR")) / name).string());
    }
};

TEST_F(UiDriver, ScriptedMessageBoxGetsItsAnswer) {
    ScopedScript s;
    // The box has No as its default button, so a Yes can come only from this entry.
    s.msgbox().text(L"*overwrite*").answer(IDYES);
    EXPECT_EQ(MessageBoxW(nullptr, L"The file exists. Overwrite it?", L"Save", MB_YESNO | MB_DEFBUTTON2),
              IDYES);
    EXPECT_EQ(LastLog(), L"UI msgbox [Save] \"The file exists. Overwrite it?\" {Yes,No} -> Yes (script)");
    EXPECT_TRUE(s.AllUsed());
}

TEST_F(UiDriver, UnscriptedMessageBoxTakesTheDefaultButtonAndIsLogged) {
    // The log keeps one request on one line: the line break is written as \n and the quotes are
    // escaped.
    EXPECT_EQ(MessageBoxW(nullptr, L"Line one\nsays \"hi\"", L"Check", MB_YESNO | MB_ICONWARNING), IDYES);
    EXPECT_EQ(LastLog(), L"UI msgbox [Check] \"Line one\\nsays \\\"hi\\\"\" {Yes,No} -> Yes (default)");
    // A null caption is logged as Error, the title Windows gives such a box.
    EXPECT_EQ(MessageBoxW(nullptr, L"x", nullptr, MB_OK), IDOK);
    EXPECT_EQ(LastLog(), L"UI msgbox [Error] \"x\" {OK} -> OK (default)");
    EXPECT_TRUE(Errors().empty());

    struct Case {
        UINT type;
        int expected;
    };
    // The default is the button the MB_DEFBUTTON flag points to, counted from the left. With
    // MB_ABORTRETRYIGNORE and MB_DEFBUTTON2 that is Retry.
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_OK | MB_DEFBUTTON2, IDOK}, // no second button: the first one
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxW(nullptr, L"t", L"c", c.type), c.expected) << std::hex << c.type;
}

TEST_F(UiDriver, EntriesAreConsumedOnceInOrderUnlessRepeated) {
    // The first two entries match the same text and are used in the order they were written. The
    // third question finds both spent and falls to the default, while the repeating entry answers
    // all three Close? boxes and still counts as used.
    ScopedScript s;
    s.msgbox().text(L"Save?").answer(IDNO);
    s.msgbox().text(L"Save?").answer(IDCANCEL);
    s.msgbox().text(L"Close?").answer(IDNO).repeat();
    EXPECT_EQ(MessageBoxW(nullptr, L"Save?", L"A", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Save?", L"A", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"Save?", L"A", MB_YESNOCANCEL), IDYES); // used up: default
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MessageBoxW(nullptr, L"Close?", L"A", MB_YESNO), IDNO);
    EXPECT_TRUE(s.AllUsed());
}

TEST_F(UiDriver, MatchingLooksAtCaptionModuleIdAndTextGlobs) {
    ScopedScript s;
    s.msgbox().caption(L"Warn*").answer(IDCANCEL);
    s.msgbox().module(L"AddinHub").answer(IDNO);
    s.msgbox().id(531).answer(IDRETRY);
    // The entries are met in reverse order to show that one is passed over until its own condition
    // holds. With caption Error and no module, only the id 531 fits. Then the module fits without
    // regard to case, and last the caption warning fits Warn*. The type changes along the way so
    // that the box has the button the entry answers with.
    Request r;
    r.kind = Kind::MsgBox;
    r.type = MB_RETRYCANCEL;
    r.caption = L"Error";
    r.resourceId = 531;
    EXPECT_EQ(Ask(r).code, IDRETRY);
    r.type = MB_YESNOCANCEL;
    r.resourceId = 0;
    r.module = L"addinhub";
    EXPECT_EQ(Ask(r).code, IDNO);
    r.caption = L"warning";
    EXPECT_EQ(Ask(r).code, IDCANCEL);

    struct Case {
        const wchar_t* glob;
        const wchar_t* text;
        bool matches;
    };
    // A question mark takes exactly one character, so "Save ?" refuses "Save 12". For a*b*c the
    // text a-b-b-c works, but a-c-b has no c after its b.
    const Case cases[] = {
        {L"*overwrite*", L"Do you want to OVERWRITE it?", true},
        {L"Save ?", L"Save 1", true},
        {L"Save ?", L"Save 12", false},
        {L"*", L"", true},
        {L"a*b*c", L"a-b-b-c", true},
        {L"a*b*c", L"a-c-b", false},
        {L"", L"x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobMatch(c.glob, c.text), c.matches) << kv::ToUtf8(c.glob) << " / " << kv::ToUtf8(c.text);
}

TEST_F(UiDriver, StrictModeRecordsUnmatchedRequestsAndUnfittingAnswers) {
    {
        ScopedScript s;
        s.strict();
        s.msgbox().text(L"Delete?").answer(IDYES);
        // Strict mode still answers an unmatched request with the default, so the calling code
        // goes on; the error is recorded beside it.
        EXPECT_EQ(MessageBoxW(nullptr, L"Something else", L"K", MB_OKCANCEL), IDOK);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0], L"UI error: unscripted request: UI msgbox [K] \"Something else\" {OK,Cancel}");
        // an answer the box does not have: the default, and an error
        EXPECT_EQ(MessageBoxW(nullptr, L"Delete?", L"K", MB_OKCANCEL), IDOK);
        EXPECT_EQ(Errors().size(), 2u);
    }
    EXPECT_EQ(Errors().size(), 2u); // the entry was used, though its answer did not fit
}

TEST_F(UiDriver, UnusedEntriesAreReportedWhenTheScriptEnds) {
    {
        ScopedScript s;
        s.msgbox().text(L"*overwrite*").answer(IDYES);
        // An optional entry may stay unused without being reported, so the report below names the
        // message box alone.
        s.dialog(900).optional();
        EXPECT_FALSE(s.AllUsed());
        // The report ends its line with a line break and shows the answer as a number, 6 for
        // IDYES. The error recorded when the script ends has no line break.
        EXPECT_EQ(s.UnusedReport(), L"UI error: unused script entry: msgbox text=\"*overwrite*\" -> 6\n");
    }
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], L"UI error: unused script entry: msgbox text=\"*overwrite*\" -> 6");
}

TEST_F(UiDriver, DialogsGetScriptedActionsOrTheDefaultSequence) {
    ScopedScript s;
    s.dialog(317).set(400, L"R1").check(401).select(402, L"Metres").click(IDOK);
    Answer scripted = AskDialog(317, L"Select Folder");
    EXPECT_TRUE(scripted.scripted);
    // The actions keep the order in which they were chained, so index 0 is the text for control
    // 400 and index 3 the click on OK.
    ASSERT_EQ(scripted.actions.size(), 4u);
    EXPECT_EQ(scripted.actions[0].type, Action::Type::SetText);
    EXPECT_EQ(scripted.actions[0].control, 400);
    EXPECT_EQ(scripted.actions[0].text, L"R1");
    EXPECT_EQ(scripted.actions[3].type, Action::Type::Click);
    EXPECT_EQ(scripted.actions[3].control, IDOK);
    EXPECT_EQ(LastLog(), L"UI dialog 317 [Select Folder] -> set 400 \"R1\", check 401 1, select 402 "
                         L"\"Metres\", click 1 (script)");

    // The entry was spent by the first request, so the same dialog now gets the default sequence:
    // Enter, then Escape, then an end with Cancel.
    Answer fallback = AskDialog(317, L"Select Folder");
    EXPECT_FALSE(fallback.scripted);
    ASSERT_EQ(fallback.actions.size(), 3u);
    EXPECT_EQ(fallback.actions[0].value, kKeyReturn);
    EXPECT_EQ(fallback.actions[1].value, kKeyEscape);
    EXPECT_EQ(fallback.actions[2].type, Action::Type::End);
    EXPECT_EQ(fallback.actions[2].value, IDCANCEL);
    EXPECT_EQ(LastLog(), L"UI dialog 317 [Select Folder] -> Enter, Escape, end Cancel (default)");
}

TEST_F(UiDriver, PumpInputArrivesAfterTheNamedNumberOfPumps) {
    ScopedScript s;
    s.pump().after(3).press(IDCANCEL);
    s.pump().key(kKeyEscape);
    // The entry set to 3 stays silent for two pumps and arrives on the third. The next entry
    // starts counting only then, so it comes on the fourth pump and not on the first.
    EXPECT_TRUE(OnPump().empty());
    EXPECT_TRUE(OnPump().empty());
    auto third = OnPump();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].type, Action::Type::Click);
    EXPECT_EQ(third[0].control, IDCANCEL);
    auto next = OnPump(); // the second entry waits one pump
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].value, kKeyEscape);
    EXPECT_TRUE(OnPump().empty());
    EXPECT_TRUE(s.AllUsed());
}

TEST_F(UiDriver, FileAnswersAreCheckedAgainstTheRequestFlags) {
    const std::wstring existing = Temp("present.txt");
    std::ofstream(kv::ToUtf8(existing)) << "x";
    Request open;
    open.kind = Kind::File;
    open.caption = L"Open";
    // For file requests the type field carries the file flags instead of message box flags.
    open.type = FileMustExist | FilePathMustExist;

    EXPECT_EQ(Ask(open).code, IDCANCEL); // default
    EXPECT_EQ(LastLog(), L"UI file open [Open] \"\" -> cancel (default)");

    ScopedScript s;
    // The file entries are spent in this order by the two open requests and then the two save
    // requests below, so moving a line changes which request gets which path.
    s.file().path(Temp("missing.txt"));
    s.file().path(existing);
    s.file().path(Temp("no-folder/name"));
    s.file().path(Temp("TriangleData"));
    Answer missing = Ask(open);
    // The scripted path does not exist although the flags demand it, so the request is cancelled
    // and an error recorded.
    EXPECT_EQ(missing.code, IDCANCEL);
    EXPECT_EQ(Errors().size(), 1u);
    Answer found = Ask(open);
    EXPECT_EQ(found.code, IDOK);
    EXPECT_EQ(found.path, existing);

    Request save;
    save.kind = Kind::File;
    save.save = true;
    save.type = FilePathMustExist;
    save.defaultExt = L"txt";
    EXPECT_EQ(Ask(save).code, IDCANCEL); // its folder does not exist
    Answer saved = Ask(save);
    EXPECT_EQ(saved.code, IDOK);
    // The scripted name has no extension, so the default txt is added: TriangleData becomes
    // TriangleData.txt. The file itself need not exist for a save.
    EXPECT_EQ(saved.path, Temp("TriangleData.txt"));

    Request folder;
    folder.kind = Kind::Folder;
    s.folder().path(existing); // a file is not a folder
    s.folder().path(Temp(""));
    EXPECT_EQ(Ask(folder).code, IDCANCEL);
    EXPECT_EQ(Ask(folder).path, Temp(""));
}

TEST_F(UiDriver, ColourAndMenuRequestsDefaultToCancel) {
    Request color;
    color.kind = Kind::Color;
    color.color = RGB(1, 2, 3);
    EXPECT_EQ(Ask(color).code, IDCANCEL);
    Request menu;
    menu.kind = Kind::Menu;
    menu.resourceId = 158;
    // A menu reports the chosen command, and 0 means that none was chosen.
    EXPECT_EQ(Ask(menu).code, 0);

    ScopedScript s;
    s.color().color(RGB(10, 20, 30));
    s.menu(158).answer(32771);
    Answer picked = Ask(color);
    EXPECT_EQ(picked.code, IDOK);
    EXPECT_EQ(picked.color, RGB(10, 20, 30));
    EXPECT_EQ(LastLog(), L"UI color [] RGB(1,2,3) -> RGB(10,20,30) (script)");
    EXPECT_EQ(Ask(menu).code, 32771);
}

TEST_F(UiDriver, LogLinesGoToTheLogFile) {
    const std::wstring path = Temp("ui.log");
    ASSERT_TRUE(SetLogFile(path));
    MessageBoxW(nullptr, L"Größe", L"Cap", MB_OK);
    ASSERT_TRUE(SetLogFile(L""));
    std::ifstream in(kv::ToUtf8(path));
    std::string line;
    // The file holds UTF-8, so the umlauts are compared as the bytes of the narrow literal.
    std::getline(in, line);
    EXPECT_EQ(line, "UI msgbox [Cap] \"Größe\" {OK} -> OK (default)");
    EXPECT_FALSE(SetLogFile(Temp("no-folder/ui.log")));
}

TEST_F(UiDriver, ProgressDrawsOnlyOnATerminal) {
    for (bool terminal : {false, true}) {
        std::FILE* out = std::tmpfile();
        ASSERT_NE(out, nullptr);
        SetProgressOutput(out, terminal);
        {
            // The inner block ends the progress before the output is read, because the line is
            // wiped at the end of its life. Position 2 of 4 gives the 50% looked for below.
            Progress progress(L"Checking", 4, /*logged=*/true);
            progress.Set(2);
            progress.Set(2);
        }
        // Detached before the file is closed, so the driver keeps no pointer to a closed stream.
        SetProgressOutput(nullptr, false);
        std::rewind(out);
        std::string text;
        for (int c; (c = std::fgetc(out)) != EOF;)
            text += char(c);
        std::fclose(out);
        if (terminal) {
            EXPECT_NE(text.find("\rChecking 50%"), std::string::npos);
            EXPECT_EQ(text.find("50%"), text.rfind("50%")); // unchanged position: no redraw
            // "Checking 50%" has 12 characters, so the wipe is a return, 12 spaces and another
            // return.
            const std::string cleared = "\r" + std::string(std::string("Checking 50%").size(), ' ') + "\r";
            EXPECT_EQ(text.substr(text.size() - cleared.size()), cleared); // the line is wiped at the end
        } else {
            EXPECT_EQ(text, "");
        }
    }
    auto log = Log();
    // Both rounds log a start and a done, with or without a terminal, which makes four lines.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], L"UI progress [Checking] start");
    EXPECT_EQ(log[1], L"UI progress [Checking] done");
}

} // namespace
