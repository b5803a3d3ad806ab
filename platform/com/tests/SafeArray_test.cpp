/*
 * Covers one-dimensional SAFEARRAYs: shape, raw access, locking, ownership of elements and typed
 * reads. Arrays are created, filled through SafeArrayPutElement or the data pointer, read back and
 * destroyed. Reference counts and the count of live BSTRs show that elements are copied on the way
 * in and out and released with the array.
 */
#include "ComTestObjects.h"

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using kv::com::LiveBstrCount;
using kv::com::testing::CountedObject;

TEST(SafeArray, DescribesItsShape) {
    // Lower bound 0 and four elements, so the upper bound is 3 and index 4 is the first bad one.
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 4);
    ASSERT_NE(array, nullptr);
    LONG low = -1, high = -1;
    VARTYPE type = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(array), 8u);
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 3);
    // Dimensions are numbered from 1, so 2 is already outside this array.
    EXPECT_EQ(SafeArrayGetUBound(array, 2, &high), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetVartype(array, &type), S_OK);
    EXPECT_EQ(type, VT_R8);

    // Two 32-bit integers packed into each double survive the element block bit for bit.
    double* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
    int32_t pair[2] = {-5, 123456};
    // The bytes are copied without conversion, because the pair need not form a meaningful double.
    std::memcpy(&data[2], pair, 8);
    ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
    LONG index = 2;
    double element = 0;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &element), S_OK);
    int32_t back[2];
    std::memcpy(back, &element, 8);
    EXPECT_EQ(back[0], -5);
    EXPECT_EQ(back[1], 123456);
    index = 4;
    EXPECT_EQ(SafeArrayPutElement(array, &index, &element), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    // An element type that is not supported yields null, so callers have to check the pointer.
    EXPECT_EQ(SafeArrayCreateVector(VT_DECIMAL, 0, 1), nullptr);
}

TEST(SafeArray, DestroyFailsWhileLockedAndSucceedsAfterUnlock) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 2);
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    void* data = nullptr;
    // Access to the data takes a lock of its own, which makes two. After SafeArrayUnaccessData one
    // remains, so destroying still fails until SafeArrayUnlock; one unlock more than that is an
    // error.
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnlock(array), S_OK);
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SafeArray, ElementsAreOwnedCopiesReleasedWithTheArray) {
    auto before = LiveBstrCount();
    auto* object = new CountedObject;
    SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
    SAFEARRAY* objects = SafeArrayCreateVector(VT_UNKNOWN, 0, 3);
    BSTR text = SysAllocString(L"part");
    LONG index = 1;
    // For strings and interfaces the pointer itself is passed, while numbers are passed by
    // address.
    ASSERT_EQ(SafeArrayPutElement(texts, &index, text), S_OK);
    SysFreeString(text); // the array keeps its own copy
    for (index = 0; index < 3; ++index)
        ASSERT_EQ(SafeArrayPutElement(objects, &index, object), S_OK);
    // One reference from the test and three from the array's elements.
    EXPECT_EQ(object->Refs(), 4u);

    index = 1;
    BSTR out = nullptr;
    // The element read is a copy that the caller frees; for an interface it is an added reference
    // to release.
    ASSERT_EQ(SafeArrayGetElement(texts, &index, &out), S_OK);
    EXPECT_STREQ(out, L"part");
    SysFreeString(out);
    IUnknown* got = nullptr;
    ASSERT_EQ(SafeArrayGetElement(objects, &index, &got), S_OK);
    EXPECT_EQ(got, object);
    got->Release();

    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(objects, &copy), S_OK);
    // Copying the array adds a reference for each of its three elements, 4 + 3 = 7, and destroying
    // the copy returns them.
    EXPECT_EQ(object->Refs(), 7u);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

    // Arrays inside variants go with VariantClear.
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    // The VT_ARRAY flag makes the variant the owner of the array, so VariantClear destroys it.
    // Neither array may be destroyed again on its own.
    a.vt = VT_ARRAY | VT_BSTR;
    a.parray = texts;
    b.vt = VT_ARRAY | VT_UNKNOWN;
    b.parray = objects;
    EXPECT_EQ(VariantClear(&a), S_OK);
    EXPECT_EQ(VariantClear(&b), S_OK);
    EXPECT_EQ(object->Refs(), 1u);
    object->Release();
    EXPECT_EQ(CountedObject::Live(), 0);
    EXPECT_EQ(LiveBstrCount(), before);
}

TEST(SafeArray, TypedReadsAcceptVariantElementsHoldingTheType) {
    auto before = LiveBstrCount();
    SAFEARRAY* values = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    VARIANT v;
    VariantInit(&v);
    LONG index = 0;
    v.vt = VT_I4;
    v.lVal = 9;
    SafeArrayPutElement(values, &index, &v);
    index = 1;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(L"2.5");
    SafeArrayPutElement(values, &index, &v);
    // The array holds its own copy of the string, so the one made here still has to be freed.
    VariantClear(&v);

    VARIANT out;
    // The stored 9 is a VT_I4 and is converted to the type asked for; the text "2.5" below is
    // converted the same way. Doubles own nothing, so out can be reused without clearing.
    ASSERT_EQ(kv::com::SafeArrayGetAs(values, 0, VT_R8, &out), S_OK);
    EXPECT_EQ(out.vt, VT_R8);
    EXPECT_DOUBLE_EQ(out.dblVal, 9.0);
    ASSERT_EQ(kv::com::SafeArrayGetAs(values, 1, VT_R8, &out), S_OK);
    EXPECT_DOUBLE_EQ(out.dblVal, 2.5);
    // Element 2 was never set and is empty, which cannot be turned into an object. Index 3 lies
    // past the end and gives a different error.
    EXPECT_EQ(kv::com::SafeArrayGetAs(values, 2, VT_DISPATCH, &out), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(kv::com::SafeArrayGetAs(values, 3, VT_R8, &out), DISP_E_BADINDEX);

    SAFEARRAY* longs = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG seven = 7;
    index = 0;
    SafeArrayPutElement(longs, &index, &seven);
    ASSERT_EQ(kv::com::SafeArrayGetAs(longs, 0, VT_I4, &out), S_OK);
    EXPECT_EQ(out.lVal, 7);

    // A bound holds the element count first and the lower bound second. This one keeps the count
    // at three; the next cuts it to one, which must free the string in element 1, as the final
    // count checks.
    SAFEARRAYBOUND grown = {3, 0};
    ASSERT_EQ(SafeArrayRedim(values, &grown), S_OK);
    SAFEARRAYBOUND shrunk = {1, 0};
    ASSERT_EQ(SafeArrayRedim(values, &shrunk), S_OK);
    EXPECT_EQ(kv::com::SafeArrayCount(values), 1u);
    SafeArrayDestroy(values);
    SafeArrayDestroy(longs);
    EXPECT_EQ(LiveBstrCount(), before);
}

} // namespace
