/*
 * Calls plain C++ objects through DispatchTable the way an Automation client would and checks what
 * comes back. CalculatorTable ties names, ids and parameter types to the members of Calculator.
 * DispArgs packs C++ values into DISPPARAMS, and Invoke finds the entry, converts the arguments,
 * calls the member and fills the result or an error code. Tests built on Fixture get a new
 * Calculator each but share the one static table. That fixture also compares the count of live
 * BSTRs before and after, so a test body must free every string it receives.
 */
#include "platform/com/Bstr.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/tests/ComTestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kv::com::DispArgs;
using kv::com::DispatchTable;
using kv::com::LiveBstrCount;

class Calculator {
public:
    LONG Subtract(LONG a, LONG b) { return a - b; }
    // The value is cut to an int before printing, so 4.0 gives "width=4" and not "width=4.000000".
    // The returned BSTR belongs to whoever receives the result, who frees it with VariantClear.
    BSTR Describe(const wchar_t* name, double value) {
        std::wstring text = std::wstring(name) + L"=" + std::to_wstring(int(value));
        return SysAllocString(text.c_str());
    }
    // SysReAllocString frees the string already in head, so it must be null or a live BSTR on
    // entry. The length comes from SysStringLen, which reads the stored length and so counts
    // characters after an embedded NUL. A null input gives an empty head and length 0.
    void Split(const VARIANT& input, BSTR* head, LONG* length) {
        SysReAllocString(head, input.bstrVal ? std::wstring(input.bstrVal).substr(0, 1).c_str() : L"");
        *length = LONG(SysStringLen(input.bstrVal));
    }
    void About() { ++aboutCalls; }
    BOOL GetVisible() { return visible; }
    void SetVisible(BOOL value) { visible = value; }
    // The row indexes cells directly, so it must be 0 to 3.
    LONG GetCell(SHORT row) { return cells[row]; }
    void SetCell(SHORT row, LONG value) { cells[row] = value; }
    void OnScaleChanged() { ++scaleChanges; }

    double scale = 1.0;
    BOOL visible = FALSE;
    LONG cells[4] = {};
    int aboutCalls = 0;
    int scaleChanges = 0;
};

const DispatchTable& CalculatorTable() {
    using namespace kv::com;
    // The order of the entries is part of the contract, because the tests call by number. Entries
    // without an explicit id are counted from 1: Subtract 1, Describe 2, Visible 3, Scale 4, Split
    // 5, Cell 6. AboutBox brings its own id and uses up no number. The table is static because
    // derived tables keep using it as their base.
    static const DispatchTable table(
        nullptr,
        {
            Method<Calculator, &Calculator::Subtract, VT_I4>(L"Subtract", VTS_I4 VTS_I4),
            Method<Calculator, &Calculator::About>(L"AboutBox", VTS_NONE, DISPID_ABOUTBOX),
            Method<Calculator, &Calculator::Describe, VT_BSTR>(L"Describe", VTS_BSTR VTS_R8),
            Property<Calculator, &Calculator::GetVisible, &Calculator::SetVisible, VT_BOOL>(L"Visible"),
            PropertyMember<Calculator, &Calculator::scale, VT_R8, &Calculator::OnScaleChanged>(L"Scale"),
            Method<Calculator, &Calculator::Split>(L"Split", VTS_VARIANT VTS_PBSTR VTS_PI4),
            Property<Calculator, &Calculator::GetCell, &Calculator::SetCell, VT_I4>(L"Cell", VTS_I2),
        });
    return table;
}

struct Fixture : ::testing::Test {
    // For a property put, Automation expects the new value to be marked as a named argument, so
    // the arguments are marked here before they are handed over. The tests can then pass plain
    // values for calls and puts alike.
    HRESULT Call(DISPID id, WORD flags, DispArgs& args, VARIANT* result = nullptr, UINT* argError = nullptr) {
        if (flags & DISPATCH_PROPERTYPUT)
            args.MarkPropertyPut();
        return CalculatorTable().Invoke(&object, id, flags, args.Params(), result, argError);
    }
    Calculator object;
    // Read while the fixture is being built, before the test body makes any string. TearDown runs
    // after the body's locals are gone, so strings held by a DispArgs are already released when
    // the counts are compared.
    std::ptrdiff_t bstrsBefore = LiveBstrCount();
    void TearDown() override { EXPECT_EQ(LiveBstrCount(), bstrsBefore); }
};

TEST(DispatchTableIds, NumbersByPositionSkippingExplicitIds) {
    const DispatchTable& table = CalculatorTable();
    EXPECT_EQ(table.Find(L"Subtract")->id, 1);
    // Names match without regard to case, as Automation clients expect.
    EXPECT_EQ(table.Find(L"aboutbox")->id, DISPID_ABOUTBOX);
    EXPECT_EQ(table.Find(L"DESCRIBE")->id, 2);
    EXPECT_EQ(table.Find(L"Cell")->id, 6);

    // Numbering in a derived table goes on after the base: the base's last counted id is 6, so
    // Extra becomes 7. An id the derived table does not own, such as 1, is looked up in the base.
    DispatchTable derived(&table, {kv::com::Method<Calculator, &Calculator::About>(L"Extra", VTS_NONE)});
    EXPECT_EQ(derived.Find(L"Extra")->id, 7);
    EXPECT_STREQ(derived.Find(DISPID(1))->name.c_str(), L"Subtract");

    LPOLESTR names[] = {const_cast<LPOLESTR>(L"sUbTrAcT"), const_cast<LPOLESTR>(L"a")};
    DISPID ids[2];
    EXPECT_EQ(table.GetIDsOfNames(names, 1, ids), S_OK);
    EXPECT_EQ(ids[0], 1);
    // Only the first name is a member; those after it would name parameters, which this table does
    // not resolve. The call then fails as a whole, and the slot of the unresolved name holds
    // DISPID_UNKNOWN.
    EXPECT_EQ(table.GetIDsOfNames(names, 2, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    // This name starts with a complete member name, so a lookup that compared only the beginning
    // would wrongly accept it.
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Subtracted")};
    EXPECT_EQ(table.GetIDsOfNames(unknown, 1, ids), DISP_E_UNKNOWNNAME);
}

TEST_F(Fixture, ArgumentsArriveInDeclarationOrderAndAreCoerced) {
    VARIANT result;
    // DISPPARAMS stores arguments last to first, so the order has to be turned round on the way
    // in. Subtraction shows whether that happened: 10 - 3 is 7, while swapped arguments would give
    // -7.
    DispArgs args(LONG(10), L"3"); // "3" is coerced to VT_I4
    ASSERT_EQ(Call(1, DISPATCH_METHOD, args, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 7);

    DispArgs describe("width", 4.0); // narrow text travels as UTF-8
    // Script clients set both flags when they cannot tell a method call from a property read, so a
    // method has to answer to the combination.
    ASSERT_EQ(Call(2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, describe, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_STREQ(result.bstrVal, L"width=4");
    VariantClear(&result);

    DispArgs none;
    ASSERT_EQ(Call(DISPID_ABOUTBOX, DISPATCH_METHOD, none, nullptr), S_OK);
    EXPECT_EQ(object.aboutCalls, 1);
}

TEST_F(Fixture, ReportsWrongCountTypeAndMember) {
    VARIANT result;
    UINT argError = 99;
    DispArgs one(LONG(1));
    EXPECT_EQ(Call(1, DISPATCH_METHOD, one, &result), DISP_E_BADPARAMCOUNT);
    DispArgs badSecond(LONG(1), L"x");
    EXPECT_EQ(Call(1, DISPATCH_METHOD, badSecond, &result, &argError), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argError, 0u); // rgvarg index: the last argument comes first
    // With two arguments the first declared one sits at rgvarg[1], hence the index 1 expected
    // below.
    DispArgs badFirst(L"x", LONG(1));
    EXPECT_EQ(Call(1, DISPATCH_METHOD, badFirst, &result, &argError), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argError, 1u);
    DispArgs none;
    EXPECT_EQ(Call(12345, DISPATCH_METHOD, none, &result), DISP_E_MEMBERNOTFOUND);
    DispArgs value(LONG(1));
    // The id exists, but it names a method with nothing to store into, so a put is answered as if
    // the member were missing.
    EXPECT_EQ(Call(DISPID_ABOUTBOX, DISPATCH_PROPERTYPUT, value, &result), DISP_E_MEMBERNOTFOUND);
    // The result has to stay empty through all the failed calls above, so a caller never finds
    // half an answer in it.
    EXPECT_EQ(result.vt, VT_EMPTY);

    // A text holding a NUL cannot reach a C-string parameter whole: the call is refused, not
    // made with the text cut short. A member that takes the VARIANT gets it whole.
    const std::wstring cut(L"wi\0dth", 6);
    DispArgs describe(cut, 4.0);
    EXPECT_EQ(Call(2, DISPATCH_METHOD, describe, &result), E_INVALIDARG);
    EXPECT_EQ(result.vt, VT_EMPTY);
    BSTR head = nullptr;
    LONG length = 0;
    DispArgs split(cut, &head, &length);
    ASSERT_EQ(Call(5, DISPATCH_METHOD, split), S_OK);
    // All six characters arrived, counting the NUL. Had the text been cut at the NUL, the length
    // would be 2.
    EXPECT_EQ(length, 6);
    SysFreeString(head);

    // A caller that asks for the details is told the counts and the argument in words.
    const struct {
        DispArgs* args;
        HRESULT code;
        const wchar_t* description;
    } described[] = {
        {&one, DISP_E_BADPARAMCOUNT, L"Subtract takes 2 arguments, 1 given"},
        {&badSecond, DISP_E_TYPEMISMATCH, L"argument 2 of Subtract takes a whole number"},
        {&badFirst, DISP_E_TYPEMISMATCH, L"argument 1 of Subtract takes a whole number"},
    };
    // The words count arguments from 1 in declaration order, while argError is an rgvarg index.
    // For badSecond the text therefore says argument 2 although argError is 0.
    for (const auto& c : described) {
        // Zeroed on each turn, because the strings of the previous turn have been freed and their
        // pointers must not be read again.
        EXCEPINFO exception{};
        EXPECT_EQ(CalculatorTable().Invoke(&object, 1, DISPATCH_METHOD, c.args->Params(), &result, &argError,
                                           &exception),
                  c.code);
        ASSERT_NE(exception.bstrDescription, nullptr);
        EXPECT_STREQ(exception.bstrDescription, c.description);
        // The caller owns the strings in EXCEPINFO and has to free them.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
    }
}

TEST(DispatchTableNames, TheCompanionListsOwnThenBaseMembersAndKeepsItsOwnerAlive) {
    // Lives on the stack and starts with one reference. Release only counts and never deletes, so
    // the count can still be read after the last Release.
    struct Owner : IUnknown {
        ULONG references = 1;
        HRESULT QueryInterface(REFIID, void** out) override {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        ULONG AddRef() override { return ++references; }
        ULONG Release() override { return --references; }
    } owner;
    const kv::com::DispatchTable derived(
        &CalculatorTable(), {kv::com::Method<Calculator, &Calculator::About>(L"Extra", VTS_NONE)});
    kv::com::IMemberNames* names = nullptr;
    // The names object takes one reference on the owner, raising 1 to 2, and gives it back when it
    // is released at the end.
    ASSERT_EQ(kv::com::QueryMemberNames(derived, &owner, reinterpret_cast<void**>(&names)), S_OK);
    EXPECT_EQ(owner.references, 2u);
    std::vector<std::wstring> listed;
    BSTR name = nullptr;
    // The loop stops at the first answer other than S_OK. The last name has been freed by then, so
    // the failing call must set the pointer to null, which is checked next.
    for (UINT i = 0; names->GetMemberName(i, &name) == S_OK; ++i) {
        listed.emplace_back(name);
        SysFreeString(name);
    }
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Extra", L"Subtract", L"AboutBox", L"Describe", L"Visible",
                                                 L"Scale", L"Split", L"Cell"}));
    void* other = nullptr;
    EXPECT_EQ(names->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE); // the owner's answer
    names->Release();
    EXPECT_EQ(owner.references, 1u);
}

TEST_F(Fixture, PropertiesGetAndPutThroughAccessorsAndMembers) {
    VARIANT result;
    DispArgs on(true);
    ASSERT_EQ(Call(3, DISPATCH_PROPERTYPUT, on), S_OK);
    // The true value travels as VARIANT_TRUE, which is -1, but a BOOL member must receive TRUE,
    // which is 1. Reading it back makes the opposite conversion.
    EXPECT_EQ(object.visible, TRUE);
    DispArgs none;
    ASSERT_EQ(Call(3, DISPATCH_PROPERTYGET, none, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);

    DispArgs scale(L"2.5");
    ASSERT_EQ(Call(4, DISPATCH_PROPERTYPUT, scale), S_OK);
    EXPECT_DOUBLE_EQ(object.scale, 2.5);
    // The change handler runs once for the put; the read that follows must not run it.
    EXPECT_EQ(object.scaleChanges, 1);
    ASSERT_EQ(Call(4, DISPATCH_PROPERTYGET, none, &result), S_OK);
    EXPECT_DOUBLE_EQ(result.dblVal, 2.5);

    // A parameterised property: the index comes before the value.
    DispArgs cell(SHORT(2), LONG(40));
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYPUT, cell), S_OK);
    EXPECT_EQ(object.cells[2], 40);
    DispArgs index(SHORT(2));
    ASSERT_EQ(Call(6, DISPATCH_PROPERTYGET, index, &result), S_OK);
    EXPECT_EQ(result.lVal, 40);
    // Reading Cell needs the row as an argument, so a read without one is a wrong count and not a
    // read of row 0.
    EXPECT_EQ(Call(6, DISPATCH_PROPERTYGET, none, &result), DISP_E_BADPARAMCOUNT);
}

TEST_F(Fixture, ByRefParametersWriteBackToTheCaller) {
    BSTR head = nullptr;
    LONG length = 0;
    // The two addresses travel as by-reference arguments, so Split writes straight into these
    // locals: "k" and 7 for a text of seven letters.
    DispArgs args(L"kelvane", &head, &length);
    ASSERT_EQ(Call(5, DISPATCH_METHOD, args), S_OK);
    EXPECT_STREQ(head, L"k");
    EXPECT_EQ(length, 7);
    SysFreeString(head);

    // A plain value is not converted to a by-reference parameter, since there would be no variable
    // of the caller's to write back to.
    DispArgs byValue(L"x", L"not a reference", LONG(0));
    EXPECT_EQ(Call(5, DISPATCH_METHOD, byValue), DISP_E_TYPEMISMATCH);
}

/// Hands out a plain IUnknown, as a control holder does.
class Holder {
public:
    // A returned interface pointer carries a reference for the caller, so one is added here and
    // the holder keeps its own.
    IUnknown* Control() {
        control->AddRef();
        return control;
    }
    kv::com::testing::CountedObject* control = new kv::com::testing::CountedObject;
};

TEST(DispatchTableResults, PlainUnknownResultTravelsAsUnknownEvenWhenDeclaredDispatch) {
    using namespace kv::com;
    static const DispatchTable table(nullptr,
                                     {Method<Holder, &Holder::Control, VT_UNKNOWN>(L"Unknown", VTS_NONE),
                                      Method<Holder, &Holder::Control, VT_DISPATCH>(L"Dispatch", VTS_NONE)});
    Holder holder;
    // The same member is listed twice, as VT_UNKNOWN under id 1 and as VT_DISPATCH under id 2.
    // Both must answer VT_UNKNOWN, because a client given VT_DISPATCH would call IDispatch methods
    // on the pointer.
    for (DISPID id : {1, 2}) {
        VARIANT result;
        DispArgs none;
        ASSERT_EQ(table.Invoke(&holder, id, DISPATCH_METHOD, none.Params(), &result, nullptr), S_OK);
        EXPECT_EQ(result.vt, VT_UNKNOWN);
        EXPECT_EQ(result.punkVal, holder.control);
        // One reference belongs to the holder and one to the result; clearing the result drops the
        // second.
        EXPECT_EQ(holder.control->Refs(), 2u);
        VariantClear(&result);
        EXPECT_EQ(holder.control->Refs(), 1u);
    }
    holder.control->Release();
}

} // namespace
