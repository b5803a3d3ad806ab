/*
 * Checks the table of running objects: registering an object under a class id, finding it and
 * revoking it. One test follows the references a strong entry holds, the other shows that a weak
 * entry holds none and that the earliest of several entries is found first. Both use the same
 * class id, so each must revoke its entries before it ends.
 */
#include "ComTestObjects.h"

#include "platform/com/RunningObjects.h"

#include <gtest/gtest.h>

namespace {

using kv::com::testing::CountedObject;

constexpr CLSID kApplication = {0x7B0C1D21, 0x3E5F, 0x4A60, {0x8B, 0x71, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7}};

TEST(RunningObjects, StrongEntriesHoldAReferenceUntilRevoked) {
    IUnknown* found = nullptr;
    EXPECT_EQ(GetActiveObject(kApplication, nullptr, &found), MK_E_UNAVAILABLE);
    EXPECT_EQ(found, nullptr);

    auto* application = new CountedObject;
    DWORD registration = 0;
    ASSERT_EQ(RegisterActiveObject(application, kApplication, ACTIVEOBJECT_STRONG, &registration), S_OK);
    // One reference is held by the test and one by the strong entry.
    EXPECT_EQ(application->Refs(), 2u);
    ASSERT_EQ(GetActiveObject(kApplication, nullptr, &found), S_OK);
    EXPECT_EQ(found, application);
    // A successful lookup adds a reference for the caller, which is returned here.
    found->Release();

    EXPECT_EQ(RevokeActiveObject(registration, nullptr), S_OK);
    // A registration number is good for one revoke; using it again is an error and must leave the
    // reference count alone.
    EXPECT_EQ(RevokeActiveObject(registration, nullptr), E_INVALIDARG);
    EXPECT_EQ(application->Refs(), 1u);
    EXPECT_EQ(GetActiveObject(kApplication, nullptr, &found), MK_E_UNAVAILABLE);
    application->Release();
}

TEST(RunningObjects, WeakEntriesHoldNoReferenceAndTheEarliestWins) {
    auto* first = new CountedObject;
    auto* second = new CountedObject;
    DWORD a = 0, b = 0;
    ASSERT_EQ(RegisterActiveObject(first, kApplication, ACTIVEOBJECT_WEAK, &a), S_OK);
    ASSERT_EQ(RegisterActiveObject(second, kApplication, ACTIVEOBJECT_STRONG, &b), S_OK);
    EXPECT_EQ(first->Refs(), 1u);
    IUnknown* found = nullptr;
    ASSERT_EQ(GetActiveObject(kApplication, nullptr, &found), S_OK);
    EXPECT_EQ(found, first);
    found->Release();
    // The weak entry must go before the object is released, since it would otherwise point at a
    // deleted object. With it gone, the lookup moves on to the second one.
    RevokeActiveObject(a, nullptr);
    ASSERT_EQ(GetActiveObject(kApplication, nullptr, &found), S_OK);
    EXPECT_EQ(found, second);
    found->Release();
    RevokeActiveObject(b, nullptr);
    first->Release();
    second->Release();
    EXPECT_EQ(CountedObject::Live(), 0);
}

} // namespace
