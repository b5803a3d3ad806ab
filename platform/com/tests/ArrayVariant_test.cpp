/*
 * Converts C++ sequences into SAFEARRAYs held by a `_variant_t` and reads them back, checking
 * element types, values and ownership. Numbers make the round trip through one template. For texts
 * and interfaces the tests watch the live BSTR count and the reference counts, and inner scopes
 * destroy the variants before the final count is taken. The last test covers reads that must be
 * refused.
 */
#include "ComTestObjects.h"

#include "platform/com/ArrayVariant.h"
#include "platform/com/ConnectionPoint.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using kv::com::ArrayElements;
using kv::com::LiveBstrCount;
using kv::com::MakeArray;
using kv::com::ReadArray;
using kv::com::testing::CountedObject;

// `element` is the bare type code; the variant must carry it combined with VT_ARRAY.
template <class T> void ExpectRoundTrip(std::vector<T> values, VARTYPE element) {
    _variant_t array = MakeArray(values);
    ASSERT_EQ(V_VT(&array), VT_ARRAY | element);
    // Starts at a wrong value, so that a failed SafeArrayGetLBound cannot pass for a lower bound
    // of 0.
    LONG low = -1;
    SafeArrayGetLBound(V_ARRAY(&array), 1, &low);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(ArrayElements<T>(array), values);
}

TEST(ArrayVariant, NumbersKeepTheirElementTypeAndValues) {
    ExpectRoundTrip<double>({1.5, -0.0, std::numeric_limits<double>::max()}, VT_R8);
    ExpectRoundTrip<float>({0.25f, -3.0f}, VT_R4);
    ExpectRoundTrip<SHORT>({-1, 32767}, VT_I2);
    ExpectRoundTrip<LONG>({-7, 0, 2147483647}, VT_I4);
    // -1LL << 40 is -1099511627776, which would not survive a pass through 32 bits.
    ExpectRoundTrip<LONGLONG>({-1LL << 40}, VT_I8);
    ExpectRoundTrip<BYTE>({0, 255}, VT_UI1);
    // Above 2147483647, so reading it as a signed LONG would turn it negative.
    ExpectRoundTrip<ULONG>({4000000000u}, VT_UI4);
    // An empty vector still gives a real array with its element type, not an empty variant.
    ExpectRoundTrip<double>({}, VT_R8);

    const double raw[3] = {1, 2, 3};
    // The count rules, not the size of the source: the third value is left out.
    _variant_t fromPointer = MakeArray(raw, 2);
    EXPECT_EQ(ArrayElements<double>(fromPointer), (std::vector<double>{1, 2}));
    _variant_t fromList = MakeArray({4, 5});
    EXPECT_EQ(ArrayElements<int>(fromList), (std::vector<int>{4, 5}));
}

TEST(ArrayVariant, TextsAreOwnedCopiesAndNullStaysNull) {
    const std::ptrdiff_t live = LiveBstrCount();
    {
        const wchar_t* texts[] = {L"front", nullptr, L""};
        _variant_t array = MakeArray(texts);
        ASSERT_EQ(V_VT(&array), VT_ARRAY | VT_BSTR);
        // Two new BSTRs for three elements: the null pointer stays null, while the empty text gets
        // a BSTR of its own.
        EXPECT_EQ(LiveBstrCount(), live + 2);
        LONG second = 1;
        // Starts as a non-null dummy, so that the null seen below must have been written by the
        // call.
        BSTR element = reinterpret_cast<BSTR>(1);
        SafeArrayGetElement(V_ARRAY(&array), &second, &element);
        EXPECT_EQ(element, nullptr);
        // Read as std::wstring, a null element and an empty one can no longer be told apart.
        EXPECT_EQ(ArrayElements<std::wstring>(array), (std::vector<std::wstring>{L"front", L"", L""}));

        _variant_t fromStrings = MakeArray(std::vector<std::wstring>{L"a\u00e9", L"b"});
        _variant_t fromHolders = MakeArray(std::array<_bstr_t, 1>{_bstr_t(L"held")});
        EXPECT_EQ(ArrayElements<std::wstring>(fromStrings), (std::vector<std::wstring>{L"a\u00e9", L"b"}));
        EXPECT_EQ(ArrayElements<std::wstring>(fromHolders), std::vector<std::wstring>{L"held"});
    }
    EXPECT_EQ(LiveBstrCount(), live);
}

TEST(ArrayVariant, InterfacesHoldOneReferenceEach) {
    auto* object = new CountedObject;
    {
        IUnknown* items[] = {object, nullptr, object};
        _variant_t array = MakeArray(items);
        ASSERT_EQ(V_VT(&array), VT_ARRAY | VT_UNKNOWN);
        // One reference from `new` plus one for each of the two non-null elements.
        EXPECT_EQ(object->Refs(), 3u);
        std::vector<kv::ComPtr<IUnknown>> read;
        ASSERT_TRUE(ReadArray(array, &read));
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[0].Get(), object);
        EXPECT_EQ(read[1].Get(), nullptr);
        // Reading adds a reference for each non-null pointer: 3 + 2 = 5.
        EXPECT_EQ(object->Refs(), 5u);
        std::vector<kv::ComPtr<IUnknown>> held{kv::ComPtr<IUnknown>(object)};
        _variant_t fromHolders = MakeArray(held);
        // `held` adds the sixth reference and the array made from it the seventh.
        EXPECT_EQ(object->Refs(), 7u);
    }
    // The variants and vectors are gone, which leaves only the reference from `new`.
    EXPECT_EQ(object->Refs(), 1u);
    object->Release();
}

TEST(ArrayVariant, ObjectsOfKeepsTheElementsThatAnswerTheInterface) {
    auto* sink = new kv::com::testing::RecordingSink(IID_IDispatch);
    {
        IDispatch* items[] = {sink, nullptr, sink};
        _variant_t array = MakeArray(items);
        ASSERT_EQ(V_VT(&array), VT_ARRAY | VT_DISPATCH);
        // Two of three: the null element is skipped, and the same object counts once per element.
        EXPECT_EQ(kv::com::ObjectsOf<IDispatch>(array).size(), 2u);
        // The sink refuses this interface, so its elements are dropped without an error.
        EXPECT_TRUE(kv::com::ObjectsOf<IConnectionPoint>(array).empty());
        EXPECT_TRUE(kv::com::ObjectsOf<IDispatch>(MakeArray(items, 0)).empty());
    }
    // A result of 0 means that neither the arrays nor the queries kept a reference.
    EXPECT_EQ(sink->Release(), 0u);
}

TEST(ArrayVariant, ReadingRefusesAnotherElementTypeOrShape) {
    // Filled beforehand, to show that a refused read empties the output instead of leaving old
    // values.
    std::vector<double> out{9};
    EXPECT_FALSE(ReadArray(static_cast<SAFEARRAY*>(nullptr), &out));
    EXPECT_TRUE(out.empty());
    _variant_t longs = MakeArray({1, 2});
    out = {9};
    EXPECT_FALSE(ReadArray(longs, &out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(ArrayElements<std::wstring>(longs).empty());
    _variant_t number(2.0);
    EXPECT_TRUE(ArrayElements<double>(number).empty());

    // A variant array is not read as numbers; the array itself can be, whatever its lower bound.
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    EXPECT_FALSE(ReadArray(variants, &out));
    SafeArrayDestroy(variants);
    // Two elements from lower bound 5 have the indices 5 and 6. Writing index 6 fills the second
    // place, and the untouched first one reads as 0.0.
    SAFEARRAY* shifted = SafeArrayCreateVector(VT_R8, 5, 2);
    LONG at = 6;
    double value = 4.5;
    SafeArrayPutElement(shifted, &at, &value);
    ASSERT_TRUE(ReadArray(shifted, &out));
    EXPECT_EQ(out, (std::vector<double>{0.0, 4.5}));
    SafeArrayDestroy(shifted);
}

} // namespace
