/*
 * Checks the macro runner from outside: macro texts go in, and the tests compare the calls that
 * reached a recording automation object, the text that was printed, or the outcome with its line
 * and message. The fixture owns one such object, "app", and the log it shares with the objects it
 * hands out; at teardown it drops its own reference and expects no object to be left. Most tests
 * are tables of macros played in a loop through that one object, so a test that compares the log
 * row by row has to clear it first. Syntax rows expect that nothing ran, runtime rows that playing
 * stopped at the named line.
 */
#include "host/ui/macro/MacroRunner.h"

#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kv::host::MacroResult;
using kv::host::RunMacroText;

/// A scriptable object that records every member call as "Name(arg,arg)" in a shared log.
/// Members: Echo(x) answers x; Add(a, b) answers a + b; Child answers another test object;
/// Value is a read/write property; Fail answers E_FAIL; GetAddInObject(name) answers the child
/// for "Utilities.UtilitiesApp" only; FlagA (1) and FlagB (4) are named constants. Fill(x) writes
/// an array of two texts into the slot it is handed, as a VARIANT* parameter of the dispatch
/// tables takes a value (and fails when x was "fail"); FillOut(x) refuses anything but a
/// reference, as a typed out parameter does, and writes the array through it.
class TestObject : public IDispatch {
public:
    // The log is held by reference and must outlive the object and its children. A new object
    // starts with one reference that belongs to whoever created it, so no AddRef follows a `new`.
    TestObject(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {
        ++Live();
    }
    /// Instances not yet deleted: the runner must release every object it was handed.
    static int& Live() {
        // One counter serves the whole process, whatever log an object writes to. A test that left
        // an object behind would therefore also make the later tests' teardown checks fail.
        static int live = 0;
        return live;
    }

    // Only the two interfaces the class really has are answered; the caller receives a reference
    // of its own, which it must release. For any other interface the out pointer is set to null
    // before the refusal.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        // The count is kept in a local because `refs_` is gone once the object has deleted itself.
        // The object must therefore be created with `new`, which the private destructor enforces
        // outside the class.
        if (left == 0)
            delete this;
        return left;
    }
    // Answering zero type descriptions leaves GetIDsOfNames as the way to find a member, which is
    // the late binding by name under test.
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Looks up the first name only, without regard to case, so "ECHO" and "Echo" both give 1. The
    // id is the position in `kMembers` plus one, and Invoke relies on that to get back to the
    // name. An unknown name fails here, before any call is logged.
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        std::wstring lower(names[0]);
        for (wchar_t& c : lower)
            c = wchar_t(std::towlower(c));
        for (DISPID id = 0; id < DISPID(std::size(kMembers)); ++id)
            if (lower == kMembers[id]) {
                *ids = id + 1;
                return S_OK;
            }
        *ids = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    // Logs the call first and then acts on it, so a member that fails is in the log as well. The
    // id must be one that GetIDsOfNames gave out, because it indexes `kMembers` before the switch
    // sees it. Nothing is written to the exception record: a failure is told by its HRESULT alone.
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT* argError) override {
        std::string call = name_ + "." + kv::ToUtf8(kMembers[id - 1]);
        // The equals sign tells a property write from a read in the log: `kvApp.Value=42` is
        // logged as "app.value=(42)", reading it as "app.value()".
        if (flags & DISPATCH_PROPERTYPUT)
            call += "=";
        call += "(";
        // Automation passes arguments last first, so the loop runs downwards to log them as
        // written: for Echo(1, 2) rgvarg[1] holds 1 and rgvarg[0] holds 2, and the log reads
        // "echo(1,2)". The comma follows each argument but the one at index 0.
        for (UINT i = params->cArgs; i-- > 0;) {
            VARIANT text;
            VariantInit(&text);
            // Variables come by reference, as Basic hands them.
            VARIANT arg;
            VariantInit(&arg);
            VariantCopyInd(&arg, &params->rgvarg[i]);
            // Objects are named by hand, since an object without a default value has no text. An
            // argument that cannot become text, such as an array, adds nothing, so a call of Sum
            // is logged as "app.sum()". VARIANT_ALPHABOOL makes truth values read "True" and
            // "False" instead of numbers.
            if (arg.vt == VT_DISPATCH)
                call += arg.pdispVal ? "object" : "Nothing";
            else if (SUCCEEDED(VariantChangeType(&text, &arg, VARIANT_ALPHABOOL, VT_BSTR)))
                call += kv::ToUtf8(text.bstrVal ? text.bstrVal : L"");
            // Both variants are this call's own copies and may hold a text or an object reference.
            // Left uncleared, they would upset the count of live objects or of live texts that the
            // tests compare.
            VariantClear(&text);
            VariantClear(&arg);
            if (i > 0)
                call += ",";
        }
        log_.push_back(call + ")");
        switch (id) {
        case 1: // echo
            // Index 0 is the last argument written, so Echo(1, 2) would answer 2. The copy follows
            // a reference to its value, so the answer does not point into the caller's variable.
            return VariantCopyInd(result, &params->rgvarg[0]);
        case 2: { // add
            VARIANT a, b;
            VariantInit(&a);
            VariantInit(&b);
            // The count is tested first because rgvarg[1] exists only with two arguments. The
            // first one written is at index 1. A text that is no number, as in Add("a", 1), gives
            // the type mismatch 0x80020005 that the runtime error test looks for.
            if (params->cArgs != 2 || FAILED(VariantChangeType(&a, &params->rgvarg[1], 0, VT_R8)) ||
                FAILED(VariantChangeType(&b, &params->rgvarg[0], 0, VT_R8)))
                return DISP_E_TYPEMISMATCH;
            result->vt = VT_R8;
            result->dblVal = a.dblVal + b.dblVal;
            return S_OK;
        }
        case 3: // child
            result->vt = VT_DISPATCH;
            // The new object's first reference passes to the caller. Every read makes another
            // object, which is why `c Is kvApp.Child` is False even when `c` came from the same
            // property. The longer name shows in the log which object a call went to, as in
            // "app.Child.echo(x)".
            result->pdispVal = new TestObject(log_, name_ + ".Child");
            return S_OK;
        case 4: // value
            // One id serves both directions and the flag picks the one meant. Either way the value
            // is copied, so the property and the caller each own and free their own; before the
            // first write the property reads as an empty value.
            if (flags & DISPATCH_PROPERTYPUT)
                return VariantCopyInd(&value_, &params->rgvarg[0]);
            return VariantCopy(result, &value_);
        case 5: // fail
            return E_FAIL;
        case 6: // getaddinobject
            // The name must arrive as a plain text value: a variable handed over by reference has
            // another type and is refused like a wrong name. The refusal, E_INVALIDARG, is the
            // 0x80070057 that the runtime error test expects in the message.
            if (params->cArgs != 1 || params->rgvarg[0].vt != VT_BSTR ||
                std::wstring(params->rgvarg[0].bstrVal) != L"Utilities.UtilitiesApp")
                return E_INVALIDARG;
            result->vt = VT_DISPATCH;
            result->pdispVal = new TestObject(log_, "util");
            return S_OK;
        case 7: // flaga
        case 8: // flagb
            result->vt = VT_I4;
            result->lVal = id == 7 ? 1 : 4;
            return S_OK;
        case 9: { // sum: the elements of an array handed over as a SAFEARRAY, as "low:high=total"
            if (params->cArgs != 1 || !(params->rgvarg[0].vt & VT_ARRAY))
                return DISP_E_TYPEMISMATCH;
            SAFEARRAY* array = params->rgvarg[0].parray;
            // The starting values describe an empty range, so the loop below would not run if the
            // bounds could not be read.
            LONG low = 0, high = -1;
            SafeArrayGetLBound(array, 1, &low);
            SafeArrayGetUBound(array, 1, &high);
            double total = 0;
            for (LONG i = low; i <= high; ++i) {
                VARIANT element;
                // Each element is converted to a Double whatever the array holds, so arrays of
                // Long, Double or text numbers are summed alike. A Double owns no memory, so the
                // element needs no clearing.
                if (FAILED(kv::com::SafeArrayGetAs(array, i, VT_R8, &element)))
                    return DISP_E_TYPEMISMATCH;
                total += element.dblVal;
            }
            // The total is cut to a whole number for the text: elements 2, 0 and 1.5 make 3.5 and
            // are reported as "0:2=3".
            std::wstring text =
                std::to_wstring(low) + L":" + std::to_wstring(high) + L"=" + std::to_wstring(long(total));
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(text.c_str());
            return S_OK;
        }
        case 10:   // fill
        case 11: { // fillout
            if (params->cArgs != 1)
                return DISP_E_BADPARAMCOUNT;
            VARIANT& arg = params->rgvarg[0];
            // Only a reference to a whole VARIANT counts. A variable declared As Long arrives as a
            // reference to a Long, so Fill then writes into the argument slot itself and the
            // variable keeps its value.
            const bool byReference = arg.vt == (VT_BYREF | VT_VARIANT);
            if (id == 11 && !byReference) {
                *argError = 0;
                return DISP_E_TYPEMISMATCH;
            }
            VARIANT* target = byReference ? arg.pvarVal : &arg;
            // The old text is examined before the slot is cleared, since clearing frees it. The
            // array is written even when the call is about to fail, so the test's count of live
            // texts also covers what a failed call leaves in the slot.
            const bool fail = target->vt == VT_BSTR && std::wstring(target->bstrVal) == L"fail";
            VariantClear(target);
            target->vt = VT_ARRAY | VT_BSTR;
            target->parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
            for (LONG i = 0; i < 2; ++i) {
                BSTR text = SysAllocString(i == 0 ? L"a" : L"b");
                // The array stores its own copy of a text, so the one made here must be freed in
                // each round or the count of live texts would grow by two a call.
                SafeArrayPutElement(target->parray, &i, text);
                SysFreeString(text);
            }
            return fail ? E_FAIL : S_OK;
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    virtual ~TestObject() {
        VariantClear(&value_);
        --Live();
    }
    // The order is the contract between the lookup and the switch in Invoke: the first name is id
    // 1, the last id 11. A new member goes at the end with a case of its own, and its name must be
    // in lower case because the lookup compares against a lowered name.
    static constexpr const wchar_t* kMembers[] = {L"echo",           L"add",   L"child", L"value", L"fail",
                                                  L"getaddinobject", L"flaga", L"flagb", L"sum",   L"fill",
                                                  L"fillout"};
    std::vector<std::string>& log_;
    std::string name_;
    VARIANT value_{};
    ULONG refs_ = 1;
};

// Gives every test a fresh log and application object. The log is declared first because the
// object keeps a reference to it.
struct Macro : ::testing::Test {
    std::vector<std::string> log;
    TestObject* app = new TestObject(log, "app");
    ~Macro() override {
        // The fixture gives up the one reference it got from `new`. If the runner kept a reference
        // to the application or to any object a call answered, the count would stay above zero and
        // the test would fail.
        app->Release();
        EXPECT_EQ(TestObject::Live(), 0);
    }
    // Plays without an output stream, so this is for tests that look at calls or errors; those
    // that compare printed text call RunMacroText with a stream of their own.
    MacroResult Run(const std::wstring& text) { return RunMacroText(text, app); }
};

// Pairs a macro with every call it must cause, in order. The whole log is compared, so one call
// too many fails as well as one missing.
struct Case {
    const wchar_t* macro;
    std::vector<std::string> calls;
};

TEST_F(Macro, CallsMembersByNameWithTheValuesWritten) {
    // Some rows fix the order of work. In `kvApp.Child.Echo(kvApp.Echo(1), 2)` the object is
    // fetched first, then the arguments are computed, then the call is made. `kvApp.Value = FlagA
    // Or FlagB` reads both constants from the object before the write, 1 Or 4 giving 5. After
    // `flagA = 9` the variable hides the constant of that name, so the log shows no read of it.
    const Case cases[] = {
        {L"kvApp.Echo(\"a \"\"quoted\"\" C:\\dir\\f.prt\")", {"app.echo(a \"quoted\" C:\\dir\\f.prt)"}},
        {L"x = kvApp.Add(0.5, -2)\nkvApp.Echo(x)", {"app.add(0.5,-2)", "app.echo(-1.5)"}},
        {L"d = 1.25e2\nkvApp.Echo(d)", {"app.echo(125)"}},
        {L"kvApp.Echo(TRUE)\nkvApp.Echo(false)", {"app.echo(True)", "app.echo(False)"}},
        {L"KVAPP.ECHO(1 Or 4 Or 2)", {"app.echo(7)"}},
        {L"Dim d As Double\nd = 3\nkvApp.Echo(kvApp.Add(d, d))", {"app.add(3,3)", "app.echo(6)"}},
        {L"Dim s As String\ns = 2.5\nkvApp.Echo(s)", {"app.echo(2.5)"}},
        {L"Dim n As Long\nkvApp.Echo(n)", {"app.echo(0)"}},
        {L"kvApp.Value=42\nv = kvApp.Value\nkvApp.Echo(v)",
         {"app.value=(42)", "app.value()", "app.echo(42)"}},
        {L"kvApp.Value = FlagA Or FlagB", {"app.flaga()", "app.flagb()", "app.value=(5)"}},
        {L"flagA = 9\nkvApp.Echo(FlagA)", {"app.echo(9)"}},
        {L"Set c = kvApp.Child\nc.Echo(\"x\")", {"app.child()", "app.Child.echo(x)"}},
        {L"kvApp.Child.Echo(kvApp.Echo(1), 2)", {"app.child()", "app.echo(1)", "app.Child.echo(1,2)"}},
        {L"Set c = Nothing\nkvApp.Echo(c)", {"app.echo(Nothing)"}},
        {L"kvApp.Echo(1) ' trailing comment\n' whole line\nRem another\n   \n", {"app.echo(1)"}},
        {L"kvApp.Echo(\"a\"\"b\" & Chr(13) & Chr(10) & \"c\" & 2)", {"app.echo(a\"b\r\nc2)"}},
    };
    for (const Case& c : cases) {
        log.clear();
        MacroResult result = Run(c.macro);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.macro) << ": line " << result.line << ": " << result.message;
        EXPECT_EQ(log, c.calls) << kv::ToUtf8(c.macro);
    }
}

TEST_F(Macro, PlaysARecordedJournalAndSkipsTheBlockedHostLines) {
    const wchar_t* journal = LR"(Dim kvApp As Object
Sub main()
Set kvApp = Application.Kelvane
'--------------------Block Recording--------------------
#IF 0 THEN
kvApp.Echo("host line that must not replay")
anything at all ( here is not read
#END IF
'--------------------UnBlock Recording------------------
'--------------------Geometry Analysis--------------------
Set kvUtil = kvApp.GetAddInObject("Utilities.UtilitiesApp")
Set kvUtilGeometryAnalysis = kvUtil.Child
longstatus = kvUtilGeometryAnalysis.Echo(0)
'ShortEdges
dShortEdgeValue = 0.500000
longstatus = kvUtilGeometryAnalysis.Add(dShortEdgeValue, 1)
longstatus = kvUtilGeometryAnalysis.Echo(longstatus)
'--------------------Geometry Analysis--------------------
End Sub
)";
    // The test object has no member named Kelvane, so `Application.Kelvane` must be answered by
    // the runner without asking the object; the log indeed starts with the call after it. The
    // skipped block holds a line that could not be read as a statement, which shows that its
    // content is not even checked.
    MacroResult result = Run(journal);
    ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
    // The last two calls show a value travelling through variables: 0.500000 is read as 0.5, Add
    // makes 1.5 of it and 1, and the next Echo receives that 1.5.
    EXPECT_EQ(log, (std::vector<std::string>{"app.getaddinobject(Utilities.UtilitiesApp)", "util.child()",
                                             "util.Child.echo(0)", "util.Child.add(0.5,1)",
                                             "util.Child.echo(1.5)"}));
}

TEST_F(Macro, PlaysWhatEveryJournalWriterEmits) {
    // Each row is a construct a journal writer emits (the admin object's skipped blocks in any
    // case and nested, Power Select's code arrays handed over in parentheses, Geometry
    // Analysis' VARIANT variables) or one a script needs with them (Is Nothing, Not).
    const struct {
        const wchar_t* macro;
        std::string printed;
    } cases[] = {
        {L"#If 0 Then\nkvApp.Fail()\n  #if 0 then\nnot ( read\n #End If\nkvApp.Fail()\n#end if\nDebug.Print "
         L"1",
         "1\n"},
        {L"Dim surfTypeArr1 (0 To 1) As Long\nsurfTypeArr1(0) = 3\nsurfTypeArr1(1) = 4\n"
         L"Debug.Print kvApp.Sum((surfTypeArr1)), surfTypeArr1(1)",
         "0:1=7 4\n"},
        {L"Dim a(2) As Double\na(2) = 1.5\na(0) = \"2\"\nDebug.Print kvApp.Sum(a), a(1), a(2)",
         "0:2=3 0 1.5\n"},
        {L"Dim v(-1 To 0) As Variant, n As Long\nn = 0\nv(n) = \"x\"\nSet o = kvApp.Child\nDebug.Print v(0), "
         L"v(-1)",
         "x \n"},
        {L"Dim varEntCount As VARIANT\nvarEntCount = kvApp.Echo(5)\nDebug.Print varEntCount", "5\n"},
        // An array a call answers (a part's bodies, say) is read element by element.
        {L"Dim a(2) As Double\na(1) = 2.5\nv = kvApp.Echo(a)\nDebug.Print v(1), v(2)", "2.5 0\n"},
        {L"Set o = Nothing\nDebug.Print o Is Nothing, kvApp Is Nothing, Not o Is Nothing, kvApp Is "
         L"Application",
         "True False False True\n"},
        {L"Set c = kvApp.Child\nSet d = c\nDebug.Print c Is d, c Is kvApp.Child, Not 0", "True False -1\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        MacroResult result = RunMacroText(c.macro, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.macro) << ": " << result.line << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.macro);
    }
}

TEST_F(Macro, AVariableWrittenAloneTakesWhatTheMemberAnswersIntoIt) {
    // A variable written alone is handed over by reference, as Basic hands it: Bend Sequence's
    // GenerateDrawing answers its drawings into it. An expression, a variable in parentheses of its
    // own and an array go by value, a declared Long as a reference to a Long: what the member
    // writes into the call's own slot is freed.
    const struct {
        const wchar_t* macro;
        bool ok;
        std::string printed;
    } cases[] = {
        {L"Dim drawings As Variant\nkvApp.Fill(drawings)\nDebug.Print drawings(0), drawings(1)", true,
         "a b\n"},
        {L"drawings = \"kept\"\nkvApp.Fill((drawings))\nDebug.Print drawings", true, "kept\n"},
        {L"Dim n As Long\nn = 3\nkvApp.Fill(n)\nDebug.Print n", true, "3\n"},
        {L"kvApp.Fill(\"old text\")\nkvApp.Fill(kvApp.Echo(\"x\"))", true, ""},
        {L"kvApp.Fill(\"fail\")", false, ""},
        {L"drawings = \"fail\"\nkvApp.Fill(drawings)", false, ""},
        {L"Dim drawings As Variant\nkvApp.FillOut(drawings)\nDebug.Print drawings(0), drawings(1)", true,
         "a b\n"},
        {L"Dim a(1) As String\nkvApp.Fill(a)\nDebug.Print a(0) = \"\"", true, "True\n"},
    };
    for (const auto& c : cases) {
        // The count is taken anew for each row and must be back at the same number once the run is
        // over, for the rows that fail too. It catches texts in an array the member wrote over an
        // argument that no variable takes back.
        const std::ptrdiff_t textsBefore = kv::com::LiveBstrCount();
        std::ostringstream out;
        MacroResult result = RunMacroText(c.macro, app, &out);
        EXPECT_EQ(result.ok, c.ok) << kv::ToUtf8(c.macro) << ": " << result.line << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.macro);
        EXPECT_EQ(kv::com::LiveBstrCount(), textsBefore) << kv::ToUtf8(c.macro);
    }
}

TEST_F(Macro, ErrorsNameTheConstructAndItsLine) {
    const struct {
        const wchar_t* macro;
        int line;
        const char* says;
    } cases[] = {
        {L"kvApp.Echo(1)\n#If 0 Then\nkvApp.Echo(2)\n#If 0 Then\n#End If", 2,
         "#End If missing for the #If 0 Then on line 2"},
        {L"kvApp.Echo(1)\n#End If", 2, "#End If without a #If 0 Then"},
        {L"#If 1 Then\n#End If", 1, "only #If 0 Then"},
        {L"Sub main()\nkvApp.Echo(1)", 1, "End Sub missing for the Sub main on line 1"},
        {L"Dim a(1 To 0) As Long", 1, "the array a ends before it starts"},
        {L"Dim a(0 To 99999999) As Long", 1, "the array a is too large"},
        {L"Dim a(0, 1) As Long", 1, "arrays have one dimension"},
        {L"Dim a(n) As Long", 1, "array bounds are whole numbers"},
        {L"Dim a(1) As Long\na(0)", 2, "an array element must be assigned"},
        {L"Dim a(1) As Long\nx = a(0).Echo(1)", 2, "an array element is no object"},
        {L"Debug.Print kvApp Is", 1, "expected a value"},
        {L"kvApp.Echo(1)\nIf kvApp Is Nothing Then\nkvApp.Echo(2)", 2, "End If missing for the If on line 2"},
        {L"Sub main()\nIf 1 Then\nEnd Sub", 3, "End If missing for the If on line 2"},
        {L"If 1 Then\nIf 0 Then\nEnd If", 1, "End If missing for the If on line 1"},
        {L"kvApp.Echo(1)\nEnd If", 2, "End If without an If"},
        {L"Else", 1, "Else without an If"},
        {L"If 1 Then\nElse\nElseIf 0 Then\nEnd If", 3, "ElseIf after Else"},
        {L"If 1 Then\nElse\nElse\nEnd If", 3, "a second Else for the If on line 1"},
        {L"If x Then kvApp.Echo(1)\nEnd If", 1, "on the lines after If ... Then"},
        {L"If x\nEnd If", 1, "expected then"},
    };
    for (const auto& c : cases) {
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_FALSE(result.started) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro) << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos)
            << kv::ToUtf8(c.macro) << ": " << result.message;
    }
    // These rows are well formed, so playing begins and `started` is true even where the very
    // first statement fails. The value found at run time decides: an index outside the bounds, a
    // text that fits no Long, a name that holds no array. An array answered by a call can be read
    // by index, but assigning to one of its elements is refused.
    const struct {
        const wchar_t* macro;
        int line;
        const char* says;
    } running[] = {
        {L"Dim a(0 To 1) As Long\na(2) = 1", 2, "index 2 is outside a(0 To 1)"},
        {L"Dim a(0 To 1) As Long\nx = a(-1)", 2, "index -1 is outside a(0 To 1)"},
        {L"Dim a(0 To 1) As Long\na(\"one\") = 1", 2, "is not a whole number"},
        {L"Dim a(0 To 1) As Long\na(0) = \"many\"", 2, "the value does not fit a"},
        {L"Dim a(0 To 1) As Long\na(0) = kvApp", 2, "the value does not fit a"},
        {L"Dim a(0 To 1) As Long\na = 1", 2, "a is an array"},
        {L"x = 1\nx(0) = 1", 2, "x is not an array"},
        {L"Dim a(1) As Long\nv = kvApp.Echo(a)\nv(0) = 1", 3, "v is not an array"},
        {L"y(0) = 1", 1, "unknown array y"},
        {L"Debug.Print 1 Is Nothing", 1, "Is compares objects"},
        {L"Debug.Print Not \"a\"", 1, "Not needs"},
    };
    for (const auto& c : running) {
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_TRUE(result.started) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro) << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos)
            << kv::ToUtf8(c.macro) << ": " << result.message;
    }
}

TEST_F(Macro, IfBlocksPlayTheFirstBranchWhoseConditionHolds) {
    const std::wstring blocks = LR"(If o Is Nothing Then
  Debug.Print "none"
ElseIf n > 2 Then
  Debug.Print "many"
  If s = "x" Then
    Debug.Print "x too"
  End If
ElseIf n <> 0 Then
  Debug.Print "some"
Else
  Debug.Print "zero"
End If
Debug.Print "after")";
    // Each head sets the variables that the shared block then tests. In the first row n is 5, so
    // `n > 2` would hold as well, but the earlier branch wins and the rest is passed over. With n
    // = -1 the second test fails and `n <> 0` holds, printing "some". The "after" line shows that
    // playing goes on behind End If.
    const struct {
        const wchar_t* head;
        std::string printed;
    } cases[] = {
        {L"Set o = Nothing\nn = 5\ns = \"x\"\n", "none\nafter\n"},
        {L"Set o = kvApp\nn = 5\ns = \"x\"\n", "many\nx too\nafter\n"},
        {L"Set o = kvApp\nn = 3\ns = \"y\"\n", "many\nafter\n"},
        {L"Set o = kvApp\nn = -1\ns = \"x\"\n", "some\nafter\n"},
        {L"Set o = kvApp\nn = 0\ns = \"x\"\n", "zero\nafter\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        MacroResult result = RunMacroText(c.head + blocks, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.head) << ": " << result.line << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.head);
    }
    // In `x = kvApp.Echo(4) = 4` the first sign assigns and the second compares, so x becomes
    // True. The last row has an empty first branch, which must lead on to the Else.
    const struct {
        const wchar_t* macro;
        std::string printed;
    } comparisons[] = {
        {L"Debug.Print 1 < 2, 2 <= 2, 3 >= 4, \"a\" < \"b\", 1.5 = 1.5, \"a\" <> \"a\"",
         "True True False True True False\n"},
        {L"x = kvApp.Echo(4) = 4\nDebug.Print x", "True\n"},
        {L"If 0 Then\nElse\nDebug.Print \"empty branch skipped\"\nEnd If", "empty branch skipped\n"},
    };
    for (const auto& c : comparisons) {
        std::ostringstream out;
        MacroResult result = RunMacroText(c.macro, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.macro) << ": " << result.line << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.macro);
    }
    // Mixed or meaningless comparisons stop the macro instead of being converted: the number 1 and
    // the text "1" are not compared, and two objects are compared with Is only.
    const struct {
        const wchar_t* macro;
        int line;
        const char* says;
    } failing[] = {
        {L"If \"yes\" Then\nEnd If", 1, "If needs True, False or a number"},
        {L"Debug.Print 1 = \"1\"", 1, "compares two texts or two numbers"},
        {L"Debug.Print kvApp = kvApp", 1, "objects are compared with Is"},
    };
    for (const auto& c : failing) {
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
    }
}

TEST_F(Macro, DebugPrintWritesOneLinePerStatementWithNumbersInTheCLocale) {
    // Values are parted by one space and the line ends with the statement, so a bare `debug.print`
    // writes an empty line. Numbers are printed short, without trailing zeros, and a very small
    // one takes an exponent: 1e-8 becomes "1e-08".
    const struct {
        const wchar_t* macro;
        std::string printed;
    } cases[] = {
        {L"Debug.Print 1.5, -2, \"a b\", True", "1.5 -2 a b True\n"},
        {L"x = kvApp.Add(0.25, 1e-8)\nDebug.Print x", "0.25000001\n"},
        {L"Dim n As Long\nDebug.Print n\ndebug.print", "0\n\n"},
        {L"Set c = Nothing\nDebug.Print c, \"x\" & 2", "Nothing x2\n"},
        {L"Debug.Print 1e-8, 0.01", "1e-08 0.01\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        MacroResult result = RunMacroText(c.macro, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.macro) << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.macro);
    }
    std::ostringstream out;
    EXPECT_FALSE(RunMacroText(L"Debug.Print 1,\nDebug.Print 2", app, &out).ok);
    EXPECT_EQ("", out.str()) << "a syntax error anywhere prints nothing";
}

TEST_F(Macro, SyntaxErrorAnywhereRunsNothingAndNamesItsLine) {
    const struct {
        const wchar_t* macro;
        int line;
    } cases[] = {
        {L"kvApp.Echo(1)\n.Echo(2)", 2},                        // a call line without its object
        {L"kvApp.Echo(1)\nSet x = kvApp.", 2},                  // an empty property name
        {L"kvApp.Echo(1)\n\nShell \"rm -rf /\"", 3},            // commands are not part of the language
        {L"kvApp.Echo(1)\nOpen \"f\" For Output As #1", 2},     // nor are files
        {L"kvApp.Echo(1)\nDeclare Function f Lib \"x\" ()", 2}, // nor loading code
        {L"kvApp.Echo(1)\nx = 1 +", 2},
        {L"kvApp.Echo(1)\nx = 2 ^ 3", 2},
        {L"kvApp.Echo(\"open", 1},
        {L"kvApp.Echo(1,\n2)", 1},
        {L"kvApp.Echo(1) _\n", 1},
        {L"kvApp.Echo(1)\nEcho(2)", 2},
        {L"kvApp.Echo(1)\nx", 2},
        {L"kvApp.Echo(1)\nkvApp.Echo(1)(2)", 2},
        {L"kvApp.Echo(1)\nkvApp.Echo(1) = 2", 2},
        {L"Dim a As Long\nDim a As Double", 2},
        {L"Dim a As Widget", 1},
        {L"x = 12abc", 1},
        {L"#IF 1 THEN\nkvApp.Echo(1)\n#END IF", 1},
        {L"kvApp.Echo(1)\n#IF 0 THEN\nkvApp.Echo(2)", 2},
        {L"kvApp.Echo(1)\n#END IF", 2},
        {L"Sub main()\nkvApp.Echo(1)", 1},
        {L"kvApp.Echo(1)\nEnd Sub", 2},
        {L"Sub other()\nEnd Sub", 1},
        {L"Sub main()\nEnd Sub\nSub main()\nEnd Sub", 3},
        {L"If x Then kvApp.Echo(1)", 1},
        {L"kvApp.Echo(1)\nkvApp.Echo(Chr(256))", 2},
        {L"kvApp.Echo(1)\nkvApp.Echo(\"a\" &)", 2},
    };
    // Three texts of 5000 steps each: calls nested inside calls, a chain of members, and a row of
    // Or operators. All follow the grammar, so what is tested is that such length is refused as an
    // error with its line.
    std::wstring nested = L"kvApp.Echo(1)\nx = ";
    for (int i = 0; i < 5000; ++i)
        nested += L"kvApp.Echo(";
    nested += L"1" + std::wstring(5000, L')');
    std::wstring chain = L"kvApp.Echo(1)\nx = 1" + std::wstring(L"\n") + L"x = kvApp";
    for (int i = 0; i < 5000; ++i)
        chain += L".Child";
    std::wstring flags = L"kvApp.Echo(1)\nx = 1";
    for (int i = 0; i < 5000; ++i)
        flags += L" Or 1";
    const struct {
        std::wstring macro;
        int line;
    } huge[] = {{nested, 2}, {chain, 3}, {flags, 2}};
    // The log is not cleared between these rows; it must stay empty through all three, so a call
    // played by any of them shows up.
    for (const auto& c : huge) {
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line) << result.message;
        EXPECT_TRUE(log.empty());
    }
    for (const auto& c : cases) {
        log.clear();
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro) << ": " << result.message;
        EXPECT_NE(result.message.find("syntax error"), std::string::npos) << result.message;
        EXPECT_TRUE(log.empty()) << kv::ToUtf8(c.macro);
    }
}

TEST_F(Macro, RuntimeErrorStopsAtItsLine) {
    // The macros share a frame: Echo(1) before the faulty statement and, in all but the last lines
    // of thought, a later Echo(3) that must not be reached. `x = FlagA` fails although the same
    // name works on the right of a property write: a plain assignment does not look for constants.
    const struct {
        const wchar_t* macro;
        int line;
        const char* says;
    } cases[] = {
        {L"kvApp.Echo(1)\nkvApp.NoSuchMember(2)\nkvApp.Echo(3)", 2, "unknown member NoSuchMember"},
        {L"kvApp.Echo(1)\nkvApp.Fail()\nkvApp.Echo(3)", 2, "kvApp.Fail failed (0x80004005)"},
        {L"kvApp.Echo(1)\nkvApp.Echo(missing)\nkvApp.Echo(3)", 2, "unknown variable missing"},
        {L"kvApp.Echo(1)\nx = FlagA\nkvApp.Echo(3)", 2, "unknown variable FlagA"},
        {L"kvApp.Echo(1)\nkvApp.Add(\"a\", 1)\nkvApp.Echo(3)", 2, "0x80020005"},
        {L"kvApp.Echo(1)\nSet x = kvApp.GetAddInObject(\"Other.App\")\nkvApp.Echo(3)", 2, "0x80070057"},
        {L"kvApp.Echo(1)\nSet x = kvApp.Echo(5)\nkvApp.Echo(3)", 2, "Set needs an object"},
        {L"kvApp.Echo(1)\nx = kvApp.Child\nkvApp.Echo(3)", 2, "objects are assigned with Set"},
        {L"kvApp.Echo(1)\nx = 5\nx.Echo(2)\nkvApp.Echo(3)", 3, "x is not an object"},
        {L"kvApp.Echo(1)\nSet x = Nothing\nx.Echo(2)\nkvApp.Echo(3)", 3, "x is Nothing"},
        {L"kvApp.Echo(1)\nDim n As Long\nn = \"many\"\nkvApp.Echo(3)", 3, "does not fit n"},
        {L"kvApp.Echo(1)\nSet Application = kvApp\nkvApp.Echo(3)", 2, "cannot be assigned"},
    };
    for (const auto& c : cases) {
        log.clear();
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro);
        EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
        // Stops the test here if nothing was logged, because the first and last entries of an
        // empty log must not be read.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "app.echo(1)");
        EXPECT_NE(log.back(), "app.echo(3)") << kv::ToUtf8(c.macro);
    }
}

TEST_F(Macro, ExpressionsComputeAsBasicDoes) {
    const struct {
        const wchar_t* expression;
        std::string printed;
    } cases[] = {
        // Precedence: unary minus, * and /, \, Mod, + and -, &, comparisons, Not, And, Or.
        {L"1 + 2 * 3, (1 + 2) * 3, 7 - 2 - 1, -2 * -3, -(4)", "7 9 4 6 -4"},
        {L"7 / 2, 7 \\ 2, -7 \\ 2, 7 Mod 3, -7 Mod 3, 2.5 \\ 1, 10 \\ 3 * 2", "3.5 3 -3 1 -1 2 1"},
        {L"1 + 7 Mod 4 * 2, 0.1 + 0.2, 2 * 1.5, 2147483647 + 0.5", "8 0.3 3 2147483647.5"},
        // A whole number beyond a Long is read as a Double, never wrapped.
        {L"3000000000, -3000000000 + 1, 2147483647", "3000000000 -2999999999 2147483647"},
        {L"\"a\" & 1 + 2, \"a\" + \"b\", 1 + 2 = 3, 2 * 3 > 5 And 1 < 0", "a3 ab True False"},
        {L"True And Not False, False Or 1 = 1, Not 1 = 2 And 2 = 2, 6 And 3, 4 Or 1", "True True True 2 5"},
        {L"Not o Is Nothing Or False, o Is Nothing And True", "True False"},
        {L"Len(\"abc\"), Len(\"\"), Left(\"abcdef\", 2), Right(\"abcdef\", 2), Left(\"ab\", 9)",
         "3 0 ab ef ab"},
        {L"Mid(\"abcdef\", 2, 3), Mid(\"abcdef\", 4), Mid(\"abc\", 9), Mid(\"abc\", 2, 0) & \"|\"",
         "bcd def  |"},
        {L"InStr(\"abcabc\", \"c\"), InStr(4, \"abcabc\", \"c\"), InStr(\"abc\", \"x\"), InStr(9, \"abc\", "
         L"\"a\")",
         "3 6 0 0"},
        {L"LCase(\"AbC\"), UCase(\"aBc\"), \"|\" & Trim(\"  a b  \") & \"|\"", "abc ABC |a b|"},
        {L"Replace(\"a.b.c\", \".\", \"--\"), Replace(\"aaa\", \"aa\", \"b\"), Replace(\"x\", \"\", \"y\")",
         "a--b--c ba x"},
        {L"CStr(1.5) & \"|\", CLng(2.5), CLng(3.5), CLng(\" -7 \"), CDbl(\"1.25e2\"), CLng(True)",
         "1.5| 2 4 -7 125 -1"},
        {L"Format(3.14159, 2), Format(2, 0), Format(-0.5, \"0.000\"), Format(1234.5, \"0\")",
         "3.14 2 -0.500 1234"},
        {L"Chr(64 + 1) & Chr(n), Len(CStr(n * 1000))", "AB 5"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        // Every row gets the same start, n as 66 and o as the application object, and is printed
        // by a single statement, so the results stand on one line. `Chr(64 + 1) & Chr(n)` thus
        // gives "AB", and n * 1000 is 66000, five characters long.
        std::wstring macro = std::wstring(L"n = 66\nSet o = kvApp\nDebug.Print ") + c.expression;
        MacroResult result = RunMacroText(macro, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.expression) << ": " << result.message;
        EXPECT_EQ(c.printed + "\n", out.str()) << kv::ToUtf8(c.expression);
    }
}

TEST_F(Macro, LoopsRepeatTheirBodiesAndExitWhereTheyAreTold) {
    // A finished For leaves its counter one step past the last round: 1 To 3 ends with i at 4. A
    // loop that never starts leaves it at the first value, 3 for `3 To 1`, and Exit For leaves it
    // where it stood. A test after Loop comes behind the body, so i = 5 still grows to 6. Exit Do
    // inside a For leaves both loops at once, giving i 1 and j 2.
    const struct {
        const wchar_t* macro;
        std::string printed;
    } cases[] = {
        {L"For i = 1 To 3\nDebug.Print i\nNext i\nDebug.Print \"after\", i", "1\n2\n3\nafter 4\n"},
        {L"For i = 10 To 1 Step -4\nDebug.Print i\nNext", "10\n6\n2\n"},
        {L"s = \"\"\nFor x = 0 To 1 Step 0.25\ns = s & x & \" \"\nNext\nDebug.Print s",
         "0 0.25 0.5 0.75 1 \n"},
        {L"For i = 3 To 1\nDebug.Print \"never\"\nNext\nDebug.Print i", "3\n"},
        // The end and the step are read once, when the loop starts.
        {L"n = 2\nFor i = 1 To n\nn = 10\nDebug.Print i\nNext", "1\n2\n"},
        {L"s = \"\"\nFor i = 1 To 3\nFor j = 1 To i\ns = s & j\nNext j\ns = s & \"/\"\nNext i\nDebug.Print s",
         "1/12/123/\n"},
        {L"For i = 1 To 10\nIf i = 3 Then\nExit For\nEnd If\nDebug.Print i\nNext\nDebug.Print \"out\", i",
         "1\n2\nout 3\n"},
        {L"Dim a(1 To 4) As Long\nFor i = 1 To 4\na(i) = i * i\nNext\nDebug.Print a(1) + a(2) + a(3) + a(4)",
         "30\n"},
        {L"i = 0\nDo While i < 3\ni = i + 1\nLoop\nDebug.Print i", "3\n"},
        {L"i = 0\nDo Until i >= 3\ni = i + 1\nLoop\nDebug.Print i", "3\n"},
        {L"i = 5\nDo While i < 3\ni = i + 1\nLoop\nDebug.Print i", "5\n"},
        {L"i = 5\nDo\ni = i + 1\nLoop While i < 3\nDebug.Print i", "6\n"},
        {L"i = 0\nDo\ni = i + 1\nLoop Until i = 4\nDebug.Print i", "4\n"},
        {L"i = 0\nDo\ni = i + 1\nFor j = 1 To 5\nIf j = 2 Then\nExit Do\nEnd If\nNext\nLoop\nDebug.Print i, "
         L"j",
         "1 2\n"},
        {L"Sub main()\nk = 0\nDo\nk = k + 1\nIf k > 2 Then\nExit Do\nElse\nDebug.Print k\nEnd If\nLoop\nEnd "
         L"Sub",
         "1\n2\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        MacroResult result = RunMacroText(c.macro, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.macro) << ": " << result.line << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.macro);
    }
}

TEST_F(Macro, DirWalksTheFilesOfAFolderInTheOrderOfTheirNames) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
        ("macro-dir-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, as an extra file would
    // change the lists expected below.
    std::filesystem::remove_all(folder);
    // This is a folder whose name matches *.stp. It is missing from every expected list, which
    // shows that Dir answers files only.
    std::filesystem::create_directories(folder / "sub.stp");
    // The files are not created in name order, and one has its ending in capitals: `*.stp` must
    // find both a.STP and b.stp, with a.STP first.
    for (const char* name : {"b.stp", "a.STP", "c.step", "d.txt"})
        std::ofstream(folder / name) << "x";
    const std::wstring head = L"folder = \"" + kv::FromUtf8(folder.string()) + L"\"\n";
    // A call with a pattern starts a search and an empty `Dir()` goes on with it, so the arguments
    // of one Debug.Print must be worked out from left to right: a.STP, b.stp, c.step, then the
    // empty text at the end. Asking again after the end still answers an empty text, and a folder
    // that does not exist counts as one without matches.
    const struct {
        const wchar_t* macro;
        std::string printed;
    } cases[] = {
        {L"f = Dir(folder & \"/*.stp\")\nDo While f <> \"\"\nDebug.Print f\nf = Dir()\nLoop\nDebug.Print "
         L"\"[\" & Dir() & \"]\"",
         "a.STP\nb.stp\n[]\n"},
        {L"Debug.Print Dir(folder & \"/?.st*\"), Dir(), Dir(), Dir() = \"\"", "a.STP b.stp c.step True\n"},
        {L"Debug.Print Dir(folder & \"/\"), Dir(folder & \"/d.txt\"), Len(Dir(folder & \"/none/*\"))",
         "a.STP d.txt 0\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        MacroResult result = RunMacroText(head + c.macro, app, &out);
        EXPECT_TRUE(result.ok) << kv::ToUtf8(c.macro) << ": " << result.line << ": " << result.message;
        EXPECT_EQ(c.printed, out.str()) << kv::ToUtf8(c.macro);
    }
    std::filesystem::remove_all(folder);
}

TEST_F(Macro, TextsAndHeldTextStopAtTheirCapsWithTheLine) {
    const struct {
        std::wstring macro;
        int line;
        const char* says;
    } cases[] = {
        // One line doubling a text: stops within 23 rounds, not at the machine's memory.
        {L"x = \"A\"\nFor i = 1 To 40\nx = x & x\nNext", 3,
         "text too long: a text may hold 4194304 characters"},
        {L"x = \"A\"\nDo\nx = x + x\nLoop", 3, "text too long"},
        {L"x = \"AB\"\nFor i = 1 To 21\nx = x & x\nNext\ny = Replace(x, \"A\", \"AA\")", 5, "text too long"},
        {L"x = \"A\"\nFor i = 1 To 22\nx = x & x\nNext\nDim a(9) As String\nFor i = 0 To 9\na(i) = x\nNext",
         7, "text too long: the macro's variables may hold 16777216 characters"},
        {L"x = \"A\"\nFor i = 1 To 22\nx = x & x\nNext\nDim v(9)\nFor i = 0 To 9\nv(i) = x\nNext", 7,
         "text too long"},
        {L"x = \"A\"\nFor i = 1 To 22\nx = x & x\nNext\nx1 = x\nx2 = x\nx3 = x\nx4 = x", 8, "text too long"},
    };
    for (const auto& c : cases) {
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro) << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos)
            << kv::ToUtf8(c.macro) << ": " << result.message;
    }
    // Text given back frees its share: a loop that keeps replacing one long text runs to its end.
    std::ostringstream out;
    // x, y and z together hold three of the longest texts, 12582912 characters. If the old text of
    // y and z still counted after being replaced, the second round would go over the cap of
    // 16777216.
    MacroResult result =
        RunMacroText(L"x = \"A\"\nFor i = 1 To 22\nx = x & x\nNext\nFor i = 1 To 8\ny = x\nz = y\n"
                     L"Next\nDebug.Print Len(z)",
                     app, &out);
    EXPECT_TRUE(result.ok) << result.line << ": " << result.message;
    EXPECT_EQ("4194304\n", out.str());
}

TEST_F(Macro, LanguageErrorsNameTheConstructAndItsLine) {
    const struct {
        const wchar_t* macro;
        int line;
        const char* says;
        bool started;
    } cases[] = {
        {L"For i = 1 To 2\nkvApp.Echo(1)", 1, "Next missing for the For on line 1", false},
        {L"Do While 1\nFor i = 1 To 2\nLoop", 3, "Next missing for the For on line 2", false},
        {L"For i = 1 To 2\nNext j", 2, "Next j does not close the For i on line 1", false},
        {L"Next", 1, "Next without a For before it", false},
        {L"Loop", 1, "Loop without a Do before it", false},
        {L"If 1 Then\nNext\nEnd If", 2, "End If missing for the If on line 1", false},
        {L"For i = 1 To 2\nEnd If", 2, "Next missing for the For on line 1", false},
        {L"Do While 1\nLoop Until 0", 2, "has its test already", false},
        {L"Exit For", 1, "Exit For outside a For", false},
        {L"For i = 1 To 2\nExit Do\nNext", 2, "Exit Do outside a Do", false},
        {L"Exit Sub", 1, "expected Exit For or Exit Do", false},
        {L"For i = 1 2\nNext", 1, "expected to", false},
        {L"x = Left(\"a\")", 1, "Left takes 2 arguments, 1 given", false},
        {L"x = Mid(\"a\")", 1, "Mid takes 2 or 3 arguments, 1 given", false},
        {L"x = Len(\"a\", 2)", 1, "Len takes 1 argument, 2 given", false},
        {L"x = 1 / 0", 1, "division by zero", true},
        {L"x = 5 Mod 0", 1, "division by zero", true},
        {L"x = 2147483647 + 1", 1, "overflow", true},
        {L"x = \"a\" * 2", 1, "the operands of * must be a number", true},
        {L"x = -\"a\"", 1, "must be a number", true},
        {L"x = \"a\" And True", 1, "And needs True, False or whole numbers", true},
        {L"x = Left(\"abc\", -1)", 1, "Left: argument 2 must be at least 0", true},
        {L"x = Mid(\"abc\", 0)", 1, "Mid: argument 2 must be at least 1", true},
        {L"x = CLng(\"twelve\")", 1, "CLng: the text is no number", true},
        {L"x = Format(1, \"#.##\")", 1, "count of decimals or a pattern", true},
        {L"x = Chr(300 - 1)", 1, "Chr takes a character code from 0 to 255", true},
        {L"x = Len(kvApp)", 1, "Len: argument 1 must be a text", true},
        {L"x = Dir()", 1, "Dir() comes after a Dir(pattern)", true},
        {L"For i = 1 To \"z\"\nNext", 1, "For's end must be a number", true},
        {L"Do While \"z\"\nLoop", 1, "Do needs True, False or a number", true},
        {L"For i = 1 To 3\ni = \"z\"\nNext", 3, "must be a number", true},
    };
    for (const auto& c : cases) {
        MacroResult result = Run(c.macro);
        EXPECT_FALSE(result.ok) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.started, c.started) << kv::ToUtf8(c.macro);
        EXPECT_EQ(result.line, c.line) << kv::ToUtf8(c.macro) << ": " << result.message;
        EXPECT_NE(result.message.find(c.says), std::string::npos)
            << kv::ToUtf8(c.macro) << ": " << result.message;
    }
}

TEST_F(Macro, FileIsReadInItsEncodingAndAMissingFileRunsNothing) {
    std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string utf8 = folder + "/utf8.kvb";
    // The file starts with the UTF-8 mark, which must not become part of the first name. Binary
    // mode keeps the bytes and the CR LF line ends as written, and the temporary stream closes the
    // file at the end of the statement.
    std::ofstream(utf8, std::ios::binary)
        << "\xEF\xBB\xBFkvApp.Echo(\"\xC3\xA9t\xC3\xA9\")\r\nkvApp.Echo(2)\r\n";
    std::string utf16 = folder + "/utf16.kvb";
    {
        // The inner block closes the stream, so the bytes are in the file before it is read back.
        std::ofstream out(utf16, std::ios::binary);
        out << "\xFF\xFE";
        // Follows a little-endian byte-order mark with each character and a zero byte, which is
        // UTF-16 for plain ASCII text.
        for (char c : std::string("kvApp.Echo(3)\r\n"))
            out << c << '\0';
    }
    EXPECT_TRUE(kv::host::RunMacroFile(kv::FromUtf8(utf8), app).ok);
    EXPECT_TRUE(kv::host::RunMacroFile(kv::FromUtf8(utf16), app).ok);
    // Both runs write to the same log, so one comparison covers both files in order; the accented
    // text comes back as the UTF-8 bytes that went in.
    EXPECT_EQ(log, (std::vector<std::string>{"app.echo(\xC3\xA9t\xC3\xA9)", "app.echo(2)", "app.echo(3)"}));

    MacroResult missing = kv::host::RunMacroFile(kv::FromUtf8(folder + "/none.kvb"), app);
    EXPECT_FALSE(missing.ok);
    // No statement is to blame when the file cannot be opened, so the line stays 0 and the message
    // alone tells the cause.
    EXPECT_EQ(missing.line, 0);
    EXPECT_NE(missing.message.find("cannot open"), std::string::npos);
}

} // namespace
