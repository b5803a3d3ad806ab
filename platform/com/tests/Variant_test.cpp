/*
 * Checks strings, variants and conversions between variant types, with ownership as the common
 * thread. Several tests take LiveBstrCount first and compare it at the end, so a string left
 * unfreed shows as a difference; interface references are followed through CountedObject's count.
 * The conversion table turns each successful result into text, so that one column can hold the
 * expected values of different types.
 */
#include "ComTestObjects.h"

#include "platform/base/CString.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kv::com::LiveBstrCount;
using kv::com::testing::CountedObject;

TEST(Bstr, KeepsLengthAndTreatsNullAsEmpty) {
    auto before = LiveBstrCount();
    // The explicit length keeps the embedded null: five characters at two bytes each make ten
    // bytes, and a terminator follows at index 5.
    BSTR text = SysAllocStringLen(L"ab\0cd", 5);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(text[5], L'\0');
    EXPECT_EQ(SysStringByteLen(text), 10u);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);

    // The new text may be the old string's own characters.
    ASSERT_TRUE(SysReAllocString(&text, text + 3));
    // text + 3 skips 'a', 'b' and the embedded null. The characters must be copied before the old
    // string is freed, which leaves one live string.
    EXPECT_STREQ(text, L"cd");
    EXPECT_EQ(LiveBstrCount(), before + 1);
    SysFreeString(text);
    SysFreeString(nullptr);
    EXPECT_EQ(LiveBstrCount(), before);
}

// One wchar_t holds a whole code point here, so the emoji counts once in the length but takes a
// surrogate pair in the byte length: 2 + 2 + 4 = 8.
TEST(Bstr, ByteLengthsAreThoseOfUtf16) {
    BSTR text = SysAllocString(L"a\u00e9\U0001F600");
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(SysStringByteLen(text), 8u);
    SysFreeString(text);

    BSTR narrow = SysAllocStringByteLen("caf\xc3\xa9", 5);
    EXPECT_STREQ(narrow, L"caf\u00e9");
    SysFreeString(narrow);
}

TEST(Bstr, CStringConvertsBothWays) {
    auto before = LiveBstrCount();
    CString text(L"Kelvane");
    BSTR copy = text.AllocSysString();
    EXPECT_STREQ(copy, L"Kelvane");
    // SetSysString replaces the string behind the pointer, so a single free afterwards must bring
    // the count back.
    CString(L"x").SetSysString(&copy);
    EXPECT_STREQ(copy, L"x");
    SysFreeString(copy);
    EXPECT_EQ(LiveBstrCount(), before);
}

TEST(Variant, ClearAndCopyOwnTheirContent) {
    auto before = LiveBstrCount();
    auto* object = new CountedObject;
    {
        VARIANT a, b;
        VariantInit(&a);
        VariantInit(&b);
        a.vt = VT_UNKNOWN;
        a.punkVal = object;
        // The variant needs a reference of its own, which VariantClear(&a) gives back. With the
        // test's own reference and the one VariantCopy adds for b, the count is 3.
        object->AddRef();
        ASSERT_EQ(VariantCopy(&b, &a), S_OK);
        EXPECT_EQ(object->Refs(), 3u);

        VARIANT text;
        VariantInit(&text);
        text.vt = VT_BSTR;
        text.bstrVal = SysAllocString(L"t");
        // Copying over b releases the interface it held.
        ASSERT_EQ(VariantCopy(&b, &text), S_OK);
        EXPECT_EQ(object->Refs(), 2u);
        EXPECT_NE(b.bstrVal, text.bstrVal);
        VariantClear(&a);
        VariantClear(&b);
        VariantClear(&text);
        EXPECT_EQ(a.vt, VT_EMPTY);
    }
    EXPECT_EQ(object->Refs(), 1u);
    object->Release();
    EXPECT_EQ(LiveBstrCount(), before);
}

TEST(Variant, ByRefIsBorrowedAndCopyIndFollowsIt) {
    BSTR owned = SysAllocString(L"out");
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_BSTR;
    ref.pbstrVal = &owned;
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(VariantCopyInd(&value, &ref), S_OK);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_STREQ(value.bstrVal, L"out");
    VariantClear(&ref); // borrowed: nothing freed
    VariantClear(&value);
    EXPECT_STREQ(owned, L"out");
    SysFreeString(owned);
}

// One row of the conversion table. Make reads fromInt for the integer and boolean types, fromReal
// for VT_R4 and VT_R8 and fromText for VT_BSTR; rows that expect an error leave text null.
struct ChangeCase {
    VARTYPE fromType;
    LONGLONG fromInt;
    double fromReal;
    const wchar_t* fromText;
    VARTYPE to;
    HRESULT expected;
    const wchar_t* text; // the result converted to text, as the table's common denominator
};

// VT_EMPTY and VT_NULL have no payload and take the default branch. A VT_BSTR row allocates, so
// the caller must clear the result.
VARIANT Make(const ChangeCase& c) {
    VARIANT v;
    VariantInit(&v);
    v.vt = c.fromType;
    switch (c.fromType) {
    case VT_I2:
        v.iVal = SHORT(c.fromInt);
        break;
    case VT_I4:
        v.lVal = LONG(c.fromInt);
        break;
    case VT_UI4:
        v.ulVal = ULONG(c.fromInt);
        break;
    case VT_I8:
        v.llVal = c.fromInt;
        break;
    case VT_BOOL:
        v.boolVal = c.fromInt ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R4:
        v.fltVal = float(c.fromReal);
        break;
    case VT_R8:
        v.dblVal = c.fromReal;
        break;
    case VT_BSTR:
        v.bstrVal = SysAllocString(c.fromText);
        break;
    default:
        break;
    }
    return v;
}

TEST(Variant, ChangeTypeTable) {
    // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), true is -1 as
    // a number, and a value outside the target's range is an overflow rather than a cut-off. Text
    // that is no number is a type mismatch.
    const ChangeCase cases[] = {
        {VT_I4, 42, 0, nullptr, VT_BSTR, S_OK, L"42"},
        {VT_I4, -7, 0, nullptr, VT_R8, S_OK, L"-7"},
        {VT_I4, 70000, 0, nullptr, VT_I2, DISP_E_OVERFLOW, nullptr},
        {VT_I4, -1, 0, nullptr, VT_UI4, DISP_E_OVERFLOW, nullptr},
        {VT_I4, 5, 0, nullptr, VT_BOOL, S_OK, L"-1"},
        {VT_I4, 0, 0, nullptr, VT_BOOL, S_OK, L"0"},
        {VT_BOOL, 1, 0, nullptr, VT_I4, S_OK, L"-1"},
        {VT_BOOL, 1, 0, nullptr, VT_BSTR, S_OK, L"-1"},
        {VT_R8, 0, 2.5, nullptr, VT_I4, S_OK, L"2"},
        {VT_R8, 0, 3.5, nullptr, VT_I4, S_OK, L"4"},
        {VT_R8, 0, -2.5, nullptr, VT_I2, S_OK, L"-2"},
        {VT_R8, 0, 0.1, nullptr, VT_BSTR, S_OK, L"0.1"},
        {VT_R8, 0, 1e20, nullptr, VT_BSTR, S_OK, L"1E+20"},
        {VT_R8, 0, 1.5e-7, nullptr, VT_BSTR, S_OK, L"1.5E-07"},
        {VT_R8, 0, 3e9, nullptr, VT_I4, DISP_E_OVERFLOW, nullptr},
        {VT_R8, 0, 1e300, nullptr, VT_R4, DISP_E_OVERFLOW, nullptr},
        {VT_R4, 0, 0.1, nullptr, VT_BSTR, S_OK, L"0.1"},
        {VT_BSTR, 0, 0, L" 12 ", VT_I4, S_OK, L"12"},
        {VT_BSTR, 0, 0, L"-3.25", VT_R8, S_OK, L"-3.25"},
        {VT_BSTR, 0, 0, L"1e3", VT_I4, S_OK, L"1000"},
        {VT_BSTR, 0, 0, L"12abc", VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {VT_BSTR, 0, 0, L"", VT_R8, DISP_E_TYPEMISMATCH, nullptr},
        {VT_BSTR, 0, 0, L"99999999999", VT_I4, DISP_E_OVERFLOW, nullptr},
        {VT_BSTR, 0, 0, L"TRUE", VT_BOOL, S_OK, L"-1"},
        {VT_BSTR, 0, 0, L"false", VT_BOOL, S_OK, L"0"},
        {VT_BSTR, 0, 0, L"true", VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {VT_EMPTY, 0, 0, nullptr, VT_I4, S_OK, L"0"},
        {VT_EMPTY, 0, 0, nullptr, VT_BSTR, S_OK, L""},
        {VT_NULL, 0, 0, nullptr, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
        {VT_I4, 1, 0, nullptr, VT_DISPATCH, DISP_E_TYPEMISMATCH, nullptr},
        {VT_UI4, 4000000000, 0, nullptr, VT_I8, S_OK, L"4000000000"},
        {VT_I8, 1LL << 40, 0, nullptr, VT_I4, DISP_E_OVERFLOW, nullptr},
    };
    auto before = LiveBstrCount();
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from vt " << c.fromType << " to vt " << c.to << " case " << (&c - cases));
        VARIANT source = Make(c);
        VARIANT result;
        VariantInit(&result);
        ASSERT_EQ(VariantChangeType(&result, &source, 0, c.to), c.expected);
        if (c.expected == S_OK) {
            EXPECT_EQ(result.vt, c.to);
            VARIANT text;
            VariantInit(&text);
            // The value goes through a second conversion, so a row tests the target's text form as
            // well: VT_I4 5 becomes VT_BOOL, then "-1".
            ASSERT_EQ(VariantChangeType(&text, &result, 0, VT_BSTR), S_OK);
            EXPECT_STREQ(text.bstrVal, c.text);
            VariantClear(&text);
        } else {
            // A failed conversion must leave the destination empty, with nothing in it to free.
            EXPECT_EQ(result.vt, VT_EMPTY);
        }
        VariantClear(&result);
        VariantClear(&source);
    }
    EXPECT_EQ(LiveBstrCount(), before);
}

TEST(Variant, ChangeTypeInPlaceAndAlphaBool) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"7");
    // Source and destination are the same variant, so the text must be read before the result
    // overwrites it.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I2), S_OK);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 7);

    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_TRUE;
    // Without VARIANT_ALPHABOOL the same value gives "-1", as in the table.
    ASSERT_EQ(VariantChangeType(&v, &flag, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_STREQ(v.bstrVal, L"True");
    VariantClear(&v);
}

} // namespace
