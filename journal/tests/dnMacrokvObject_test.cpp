// Macro statements: the line each kind writes, and strings that read back as given on playback.
#include "host/model/Application.h"
#include "host/ui/macro/MacroRunner.h"
#include "journal/dnMacrokvObject.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::wstring Line(dnMacrokvObject& statement) {
    // Copies the text into a std::wstring before the temporary CString goes away.
    return statement.GetText().GetString();
}

// Covers the regular form of each statement together with its edge cases: an unlisted type, an
// unknown comment kind, a missing target and a missing call variable.
TEST(MacroStatements, EachKindWritesItsLine) {
    dnMacrokvDimObject app(dnkvMacroObject, L"kvApp");
    dnMacrokvDimObject status(dnkvMacroLong, L"longstatus");
    dnMacrokvDimObject util(dnkvMacroObject, L"kvUtil");
    dnMacrokvDimObject tool(dnkvMacroObject, L"kvUtilGeometryAnalysis");
    dnMacrokvDimObject value(dnkvMacroDouble, L"dShortEdgeValue");
    dnMacrokvDimObject count(dnkvMacroLong, L"nCount");
    dnMacrokvDimObject text(dnkvMacroString, L"sText");
    dnMacrokvDimObject object(dnkvMacroObject, L"oThing");
    // 7 is no listed type but still fits the range of this enum, whose largest enumerator is 4, so
    // the cast is well defined. TypeName finds no entry for it.
    dnMacrokvDimObject odd(static_cast<dnkvMacroVarType_e>(7), L"vOdd");

    std::vector<std::unique_ptr<dnMacrokvObject>> owned;
    // `cases` holds raw pointers, so ownership goes to `owned`, which is declared first and
    // therefore outlives the table. Returning a reference lets the entries mix these with the
    // local variables through the same & form.
    auto make = [&owned](dnMacrokvObject* statement) -> dnMacrokvObject& {
        owned.emplace_back(statement);
        return *statement;
    };
    // The assignment rows show the target's type deciding the form: 2.6 rounds to 3 for a Long,
    // 0.25 becomes the quoted "0.250000" for a String, and 0.5 is written as 0.500000 for a
    // Double. In the last two rows one variable is missing, which drops the whole left side, not
    // just the missing name.
    const std::vector<std::pair<dnMacrokvObject*, std::wstring>> cases = {
        {&value, L"Dim dShortEdgeValue As Double"},
        {&util, L"Dim kvUtil As Object"},
        {&make(new dnMacrokvDimObject(dnkvMacroVariant, L"v")), L"Dim v As VARIANT"},
        {&odd, L"Dim vOdd As "},
        {&make(new dnMacrokvCommentObject(L"Geometry Analysis", 0)),
         L"'--------------------Geometry Analysis--------------------"},
        {&make(new dnMacrokvCommentObject(L"ShortEdges", 1)), L"'ShortEdges"},
        {&make(new dnMacrokvCommentObject(L"ShortEdges", 2)), L""},
        {&make(new dnMacrokvCommentObject(L"two\r\nlines", 1)), L"'two  lines"},
        {&make(new dnMacrokvAssignCmdObject<double>(&value, 0.5)), L"dShortEdgeValue = 0.500000"},
        {&make(new dnMacrokvAssignCmdObject<double>(&value, -1)), L"dShortEdgeValue = -1.000000"},
        {&make(new dnMacrokvAssignCmdObject<double>(nullptr, 0.5)), L""},
        {&make(new dnMacrokvAssignCmdObject<double>(&count, 2.6)), L"nCount = 3"},
        {&make(new dnMacrokvAssignCmdObject<double>(&text, 0.25)), L"sText = \"0.250000\""},
        {&make(new dnMacrokvAssignCmdObject<double>(&object, 1)), L"oThing = "},
        {&make(new dnMacrokvCmdGetAddinObject(&util, &app)),
         L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")"},
        {&make(new dnMacrokvCmdGetToolInterface(&tool, &util, 3)),
         L"Set kvUtilGeometryAnalysis = kvUtil.GeometryAnalysis"},
        {&make(new dnMacrokvCmdGetToolInterface(&tool, &util, 5)), L"Set kvUtilGeometryAnalysis = kvUtil."},
        {&make(new dnMacrokvCmdVoid(&status, &tool, L"Init")), L"longstatus = kvUtilGeometryAnalysis.Init()"},
        {&make(new dnMacrokvCmdVoid(nullptr, &tool, L"Init")), L".Init()"},
        {&make(new dnMacrokvCmdVoid(&status, nullptr, L"Close")), L".Close()"},
    };
    for (const auto& [statement, line] : cases)
        EXPECT_EQ(Line(*statement), line);
}

TEST(MacroStatements, ToolIndexesNameTheSuiteObjectsProperties) {
    // Includes the gaps 5, 8 and 9 as well as -1, so a changed or shifted index shows up as a
    // wrong name.
    const std::vector<std::pair<int, std::wstring>> cases = {{0, L"CompareDocument"},
                                                             {1, L"CompareFeature"},
                                                             {2, L"CompareGeometry"},
                                                             {3, L"GeometryAnalysis"},
                                                             {4, L"VovozAvevuv"},
                                                             {5, L""},
                                                             {6, L"FeaturePaint"},
                                                             {7, L"ThicknessAnalysis"},
                                                             {8, L""},
                                                             {9, L""},
                                                             {10, L"FindReplaceAnnotations"},
                                                             {-1, L""}};
    for (const auto& [index, name] : cases) {
        // Both methods depend on the index at most and never touch the variables, so null pointers
        // are enough here.
        dnMacrokvCmdGetToolInterface statement(nullptr, nullptr, index);
        EXPECT_EQ(std::wstring(statement.GetMethodName().GetString()), name) << index;
        EXPECT_EQ(std::wstring(statement.GetArguments().GetString()), L"");
    }
}

// Asks the same statement twice with a change in between, which would fail if the line were stored
// at construction or after the first call.
TEST(MacroStatements, LinesFollowTheirValuesWhenAskedAgain) {
    dnMacrokvDimObject value(dnkvMacroDouble, L"dValue");
    dnMacrokvAssignCmdObject<double> assign(&value, 0.5);
    EXPECT_EQ(Line(assign), L"dValue = 0.500000");
    // %f writes fixed decimals, so 1e-3 comes out as 0.001000 and not in exponent form.
    assign.SetValue(1e-3);
    EXPECT_EQ(Line(assign), L"dValue = 0.001000");
}

/// A call with one string argument, as tools write them.
class SaveReportCmd : public dnMacrokvCmdObject {
public:
    SaveReportCmd(dnMacrokvDimObject* result, dnMacrokvDimObject* object, const CString& name)
        : dnMacrokvCmdObject(result, object), m_name(name) {}
    // The argument is quoted here because the base class adds the result to the line as it is.
    CString GetArguments() override { return CString(L"(") + dnMacrokvQuoteString(m_name) + L")"; }
    // RecordLine makes the host append its argument to the journal, which lets the test read back
    // the string as playback understood it.
    CString GetMethodName() override { return L"RecordLine"; }

private:
    CString m_name;
};

// Sends each text on a round trip: it is quoted into a call line, the line is played, and the
// journal entry must equal the original text.
TEST(MacroStatements, StringArgumentsPlayBackAsTheTextGiven) {
    // The fourth text would close the string and the argument list and start a second statement
    // after the colon if its quotes were not doubled. Others carry line breaks, a tab and the 0x7f
    // character, which have to be rebuilt from Chr, and the first is empty.
    const std::wstring texts[] = {L"",
                                  L"Bracket rev 2",
                                  L"a\"b",
                                  L"\"): Kill \"x",
                                  L"<b>a|b</b>",
                                  L"first\r\nsecond\n",
                                  L"\ttab \x7f"
                                  L" end",
                                  L"C:\\reports\\\u00e9t\u00e9"};
    // One host serves all the texts, so its journal grows with each round and only the last entry
    // belongs to the current text.
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    dnMacrokvDimObject status(dnkvMacroLong, L"longstatus");
    dnMacrokvDimObject app(dnkvMacroObject, L"kvApp");
    for (const std::wstring& text : texts) {
        SaveReportCmd call(&status, &app, CString(text.c_str()));
        std::wstring line = Line(call);
        // A raw line break would split the call into two lines, so it is ruled out before the line
        // is played.
        EXPECT_EQ(line.find_first_of(L"\r\n"), std::wstring::npos) << kv::ToUtf8(line);
        kv::host::MacroResult played = kv::host::RunMacroText(line, host.Get());
        ASSERT_TRUE(played.ok) << kv::ToUtf8(line) << ": " << played.message;
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // recorded.
        ASSERT_FALSE(host->MacroJournal().Lines().empty());
        EXPECT_EQ(host->MacroJournal().Lines().back(), text) << kv::ToUtf8(line);
    }
    EXPECT_EQ(std::wstring(dnMacrokvQuoteString(L"plain").GetString()), L"\"plain\"");
    // Traced: the quote inside a"b is doubled, the line feed closes the first literal, Chr(10) is
    // joined in with &, and "c" opens a new literal.
    EXPECT_EQ(std::wstring(dnMacrokvQuoteString(L"a\"b\nc").GetString()), L"\"a\"\"b\" & Chr(10) & \"c\"");
}

} // namespace
