// The macro lines of Thickness Analysis runs: their argument texts, the quoting of names and
// paths, and what a session on the housing leaves in the host's journal.
#include "frameworkbase/dnTakeReferences.h"
#include "host/app/Examples.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckKvJournalManager.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <algorithm>

namespace wallgauge_test {
namespace {

// Gives the statement's text as a std::wstring, so expectations compare contents and print
// readably on failure.
std::wstring Line(dnMacrokvObject& statement) {
    return statement.GetText().GetString();
}

TEST(WallGaugeJournalText, RunAndBodyStatementsCarryTheirArgumentsAsReplayReadsThem) {
    dnMacrokvDimObject status(dnkvMacroLong, L"longstatus");
    dnMacrokvDimObject tool(dnkvMacroObject, L"kvUtilThicknessAnalysis");

    // The two Dim objects supply the variable names in the text: the status variable before the
    // equals sign and the tool variable before the method name.
    dntckkvCmd_RunThinAnalysis thin(&status, &tool);
    thin.m_target = 0.003;
    thin.m_level = dntckKvJournalManager::ResolutionLevel(60);
    thin.m_reportPath = L"/work/parts/housing";
    // Compared character by character, including the uneven blanks around the commas, so a change
    // of spacing in the statement shows up here. The thickness is written with trailing zeros to a
    // fixed width.
    EXPECT_EQ(L"longstatus = kvUtilThicknessAnalysis.RunThinAnalysis2(0.00300000000000,2, 2, "
              L"\"/work/parts/housing\", False , False, True)",
              Line(thin));

    dntckkvCmd_RunThickAnalysis thick(&status, &tool);
    thick.m_target = 0.003;
    thick.m_limit = 0.05;
    thick.m_cornersZero = true;
    // 50 gives level 1, which is the 1 after True in the expected text. The 2 behind it is the
    // same in the thin line and does not come from the level.
    thick.m_level = dntckKvJournalManager::ResolutionLevel(50);
    thick.m_reportPath = L"/r";
    // Turns the first flag after the path to True; the thin statement, which leaves the member
    // alone, shows False there.
    thick.m_package = true;
    EXPECT_EQ(L"longstatus = kvUtilThicknessAnalysis.RunThickAnalysis2(0.00300000000000,"
              L"0.05000000000000,True, 1, 2, \"/r\", True, False, True)",
              Line(thick));

    const struct {
        int resolution;
        int level;
    } levels[] = {{60, 2}, {80, 3}, {50, 1}, {61, 1}, {100, 1}};
    // Exact values count, not ranges: 60 gives 2 and 80 gives 3, while 61 and 100 fall back to 1
    // just as 50 does.
    for (const auto& c : levels)
        EXPECT_EQ(c.level, dntckKvJournalManager::ResolutionLevel(c.resolution)) << c.resolution;

    // A name or path can never end the call and start a statement of its own on replay.
    const struct {
        const wchar_t* name;
        // Written with the parentheses of a call, which the loop strips. A quote inside a name is
        // doubled, and a line break leaves the literal and is joined back as Chr(10).
        const wchar_t* argument;
    } names[] = {
        {L"Boss-Extrude1", L"(\"Boss-Extrude1\")"},
        {L"a\"b", L"(\"a\"\"b\")"},
        {L"\"): Kill \"x", L"(\"\"\"): Kill \"\"x\")"},
        {L"a\nb", L"(\"a\" & Chr(10) & \"b\")"},
        {L"", L"(\"\")"},
    };
    // The body call takes a body object: the name selects it, the selection hands it over.
    for (const auto& c : names) {
        dntckkvCmd_SetAnalysisBody body(&status, &tool);
        body.m_bodyName = c.name;
        // Drops the opening and closing parenthesis. The argument ("a""b") has 8 characters, so 6
        // are copied from the second one on, leaving "a""b" with its quotes.
        const std::wstring quoted(c.argument + 1, wcslen(c.argument) - 2);
        const std::vector<CString> lines = body.BodyLines();
        // Fatal, because both lines are read by index below. Their order matters on replay: the
        // second fetches what the first has selected.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(L"boolstatus = kvApp.GetActiveDocument().SelectByID(" + quoted +
                      L", \"SOLIDBODY\", 0, 0, 0, False, 0, Nothing, 0)",
                  std::wstring(lines[0].GetString()));
        EXPECT_EQ(
            L"Set kvThicknessBody = kvApp.GetActiveDocument().GetSelectionManager().GetSelectedObject(1, -1)",
            std::wstring(lines[1].GetString()));
        EXPECT_EQ(L"longstatus = kvUtilThicknessAnalysis.SetThicknessAnalysisBody(kvThicknessBody)",
                  Line(body));
        // The thin statement is reused with just its path changed, showing that report paths are
        // quoted by the same rule as body names.
        thin.m_reportPath = c.name;
        EXPECT_NE(std::wstring::npos, Line(thin).find(std::wstring(c.argument + 1, wcslen(c.argument) - 2)));
    }
}

class WallGaugeJournal : public WallGaugeTest {
protected:
    // Refers to the host's live journal, which grows as the tool records. Tests keep a line count
    // rather than an iterator, since growth may invalidate iterators.
    const std::vector<std::wstring>& Lines() const { return host_->MacroJournal().Lines(); }
};

TEST_F(WallGaugeJournal, AHousingSessionRecordsTheInterfaceTheRunAndTheClose) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(nullptr, session);
    DNFpArray<IBody2*> listed;
    ASSERT_TRUE(session->CollectPartEntities(listed));
    // Keeps the listed bodies referenced while the run below is handed a bare pointer to the
    // first.
    const std::vector<kv::ComPtr<IBody2>> bodies = dnTakeReferences(listed);
    session->SetSilent(true);
    dntckParameters& params = *g_pTCKApp->GetParameters();
    params.Analysis_Type = 0;
    params.TargetThickness = 0.003;
    params.Resolution = 60;

    // Marks where this run's lines begin, so whatever was recorded while opening the part and the
    // session is left out.
    const size_t before = Lines().size();
    ASSERT_TRUE(session->RunAnalysis({bodies.front().Get()}, {}));
    // The flags of the last report go into every later run line.
    g_pTCKApp->GetJournalManager()->SetPackageFlag(true);
    // No report path is given. The expected line then carries the part's own path without its
    // extension, which is the stem built below.
    session->RecordJournal(CString());

    // The admin object's block markers around each recording are its own; the tool's lines are these.
    std::vector<std::wstring> lines;
    for (auto line = Lines().begin() + long(before); line != Lines().end(); ++line)
        if (line->rfind(L"#", 0) != 0 && line->find(L"Recording--") == std::wstring::npos)
            lines.push_back(*line);
    const std::wstring stem = (folder_ / "housing").wstring();
    const std::vector<std::wstring> expected = {
        L"'--------------------Thickness Analysis--------------------",
        L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")",
        L"Set kvUtilThicknessAnalysis = kvUtil.ThicknessAnalysis",
        L"longstatus = kvUtilThicknessAnalysis.Init()",
        L"longstatus = kvUtilThicknessAnalysis.RunThinAnalysis2(0.00300000000000,2, 2, \"" + stem +
            L"\", True , False, True)",
    };
    // The whole list is compared, so the opening lines must appear once, in this order, and be
    // followed by a single run statement.
    EXPECT_EQ(expected, lines);

    // Ending the session records the close as the script's last call.
    g_pTCKApp->OnDocDestroyNotify(session);
    EXPECT_NE(std::find(Lines().begin() + long(before), Lines().end(),
                        L"longstatus = kvUtilThicknessAnalysis.Close()"),
              Lines().end());
}

/// The run statements of the journal, each once however the host's journal reads it.
std::vector<std::wstring> RunLines(const std::vector<std::wstring>& lines) {
    std::vector<std::wstring> runs;
    // Searched for anywhere in the line, because the method name follows "longstatus = ". The
    // opening parenthesis ties the match to a call.
    for (const std::wstring& line : lines)
        if (line.find(L"kvUtilThicknessAnalysis.RunThinAnalysis2(") != std::wstring::npos ||
            line.find(L"kvUtilThicknessAnalysis.RunThickAnalysis2(") != std::wstring::npos)
            runs.push_back(line);
    return runs;
}

class WallGaugeScriptJournal : public WallGaugeScriptTest {};

TEST_F(WallGaugeScriptJournal, AScriptedRunRecordsTheFolderItsReportWentToOnce) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(dntck::kOk, Init());
    const struct {
        bool thick;
        LONG option;
        const char* report;
    } runs[] = {
        {false, 2, "thin"},
        {true, 0, "thick"},
        // The page stays open: its close records nothing more.
        {false, 3, "shown"},
    };
    // The baseline moves on after every run, so each pass measures its own run and not the total
    // so far.
    size_t recorded = RunLines(host_->MacroJournal().Lines()).size();
    for (const auto& c : runs) {
        SCOPED_TRACE(c.report);
        const fs::path report = folder_ / c.report;
        LONG code = -1;
        if (c.thick)
            tool_->RunThickAnalysis2(0.003, 0.05, 0, 3, c.option, kv::testing::Text(report.wstring()), 0, 0,
                                     -1, &code);
        else
            tool_->RunThinAnalysis2(0.003, 3, c.option, kv::testing::Text(report.wstring()), 0, 0, -1, &code);
        ASSERT_EQ(dntck::kOk, code);
        ASSERT_TRUE(fs::exists(report / "dnReport" / "details.htm"));
        // Applied if the run left a session with a page. Closing comes before the count, so a
        // second statement recorded on close would make the check below fail.
        if (dntckKvDoc* session = ActiveSession(); session && session->GetPageHolder())
            session->GetPageHolder()->PageClosed();
        const std::vector<std::wstring> lines = RunLines(host_->MacroJournal().Lines());
        ASSERT_EQ(recorded + 1, lines.size()) << "one statement for the run";
        recorded = lines.size();
        // The runs pass the options 2, 0 and 3, yet the journal holds 2 before the folder each
        // time. The last line must also name this run's folder, not that of the run before.
        EXPECT_NE(std::wstring::npos, lines.back().find(L", 2, \"" + report.wstring() + L"\", "))
            << kv::ToUtf8(lines.back());
    }
}

TEST_F(WallGaugeJournal, ASessionStillOpenWhenTheApplicationEndsRecordsItsClose) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    dntckOnThickCheck();
    ASSERT_NE(nullptr, ActiveSession());
    // The session's first run opens the script with the tool's interface.
    g_pTCKApp->GetJournalManager()->RecordStart();
    // Taken after RecordStart, so the search below covers just what ending the application adds.
    const size_t before = Lines().size();

    g_pTCKApp->OnAppDestroyNotify();
    // The pointer must be null by now: the fixture's TearDown tests it to decide whether the
    // application still has to be ended. The journal belongs to the host, which outlives the tool,
    // so its lines can still be read.
    ASSERT_EQ(nullptr, g_pTCKApp);
    EXPECT_NE(std::find(Lines().begin() + long(before), Lines().end(),
                        L"longstatus = kvUtilThicknessAnalysis.Close()"),
              Lines().end());
}

} // namespace
} // namespace wallgauge_test
