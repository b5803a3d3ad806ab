/*
 * Checks who owns what in ComPtr, `_bstr_t` and `_variant_t` by reading reference and BSTR counts
 * as holders are copied, moved, detached and destroyed. The holders live in inner scopes, so the
 * counts afterwards show only what the test itself still owns.
 */
#include "ComTestObjects.h"

#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace {

using kv::ComPtr;
using kv::com::LiveBstrCount;
using kv::com::testing::CountedObject;

TEST(ComHolders, ComPtrCountsEveryCopyAndReleasesBeforeAnOutParameter) {
    auto* first = new CountedObject;
    auto* second = new CountedObject;
    {
        ComPtr<IUnknown> a(first); // takes its own reference
        EXPECT_EQ(first->Refs(), 2u);
        ComPtr<IUnknown> b = a;
        EXPECT_EQ(first->Refs(), 3u);
        // A move hands the reference over: the count stays at 3 and `b` ends up null.
        ComPtr<IUnknown> c = std::move(b);
        EXPECT_EQ(b.Get(), nullptr);
        EXPECT_EQ(first->Refs(), 3u);

        // An out-parameter slot drops the old reference before the callee fills it.
        IUnknown** slot = &c;
        EXPECT_EQ(first->Refs(), 2u);
        // Writing through the raw slot counts nothing, so the reference that `c` will later
        // release is added by hand, as a callee would do.
        second->AddRef();
        *slot = second;
        EXPECT_EQ(c.Get(), second);

        // Detach gives the pointer up without releasing it and Attach takes it back without
        // counting, so the total stays 2: the test's reference and that of `a`.
        IUnknown* detached = a.Detach();
        EXPECT_EQ(first->Refs(), 2u);
        a.Attach(detached);
        ComPtr<IDispatch> none;
        EXPECT_EQ(a.As(&none), E_NOINTERFACE);
        EXPECT_FALSE(none);
    }
    EXPECT_EQ(first->Refs(), 1u);
    EXPECT_EQ(second->Refs(), 1u);
    first->Release();
    second->Release();
    EXPECT_EQ(CountedObject::Live(), 0);
}

TEST(ComHolders, BstrAndVariantHoldersOwnAndConvert) {
    auto before = LiveBstrCount();
    {
        _bstr_t a(L"left");
        _bstr_t b = a + _bstr_t("-right");
        EXPECT_STREQ(static_cast<const wchar_t*>(b), L"left-right");
        EXPECT_STREQ(static_cast<const char*>(b), "left-right");
        EXPECT_EQ(b.length(), 10u);
        // Ownership leaves `b` here. The `false` below adopts the same BSTR without copying it, so
        // it is freed once, by `adopted`.
        BSTR taken = b.Detach();
        EXPECT_EQ(b.GetBSTR(), nullptr);
        _bstr_t adopted(taken, false);

        _variant_t number(L"12.5");
        EXPECT_DOUBLE_EQ(static_cast<double>(number), 12.5);
        _variant_t word(L"word");
        // A conversion operator has no result code to return, so a failed conversion is thrown;
        // the error carries the HRESULT.
        EXPECT_THROW(static_cast<void>(static_cast<LONG>(word)), _com_error);
        try {
            static_cast<void>(static_cast<LONG>(word));
        } catch (const _com_error& error) {
            EXPECT_EQ(error.Error(), DISP_E_TYPEMISMATCH);
        }
        _variant_t copy(number);
        // Goes from number to text: the LONG 5 is converted to a BSTR, and `text` then owns its
        // own string L"5".
        _variant_t text(static_cast<_bstr_t>(_variant_t(LONG(5))));
        EXPECT_STREQ(text.bstrVal, L"5");
    }
    // Includes the failed conversions above, which must not leave a BSTR behind either.
    EXPECT_EQ(LiveBstrCount(), before);
}

} // namespace
