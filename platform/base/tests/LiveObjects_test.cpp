/*
 * Checks that kv::LiveObjects hands out keys that lead back to an object only while it is
 * registered. Each test starts with a reset, because the registry is shared by the whole process.
 */
#include "platform/base/LiveObjects.h"

#include <gtest/gtest.h>

TEST(LiveObjects, KeysResolveOnlyWhileRegistered) {
    kv::LiveObjects::ResetForTests();
    int a = 0, b = 0;
    const uint64_t ka = kv::LiveObjects::Register(&a);
    const uint64_t kb = kv::LiveObjects::Register(&b);
    EXPECT_NE(ka, kb);
    EXPECT_EQ(kv::LiveObjects::Register(&a), ka); // one key per object
    EXPECT_EQ(kv::LiveObjects::Resolve(ka), &a);
    EXPECT_EQ(kv::LiveObjects::KeyOf(&b), kb);
    // Keys handed out between two resets share their upper 32 bits.
    EXPECT_EQ(ka >> 32, kb >> 32);
    EXPECT_GE(ka, 0x8000000000000000ull); // never a user-space address

    kv::LiveObjects::Unregister(ka);
    EXPECT_EQ(kv::LiveObjects::Resolve(ka), nullptr);
    // Zero means no key, both here and for a null object.
    EXPECT_EQ(kv::LiveObjects::KeyOf(&a), 0u);
    kv::LiveObjects::UnregisterObject(&b);
    EXPECT_EQ(kv::LiveObjects::Resolve(kb), nullptr);

    // Raw addresses and null are never keys.
    EXPECT_EQ(kv::LiveObjects::Resolve(reinterpret_cast<uintptr_t>(&a)), nullptr);
    EXPECT_EQ(kv::LiveObjects::Register(nullptr), 0u);
    EXPECT_EQ(kv::LiveObjects::Resolve(0), nullptr);
}

TEST(LiveObjects, KeysFromAnEarlierRunDoNotResolve) {
    kv::LiveObjects::ResetForTests();
    int a = 0;
    const uint64_t old = kv::LiveObjects::Register(&a);
    kv::LiveObjects::ResetForTests();
    const uint64_t fresh = kv::LiveObjects::Register(&a);
    EXPECT_EQ(kv::LiveObjects::Resolve(old), nullptr);
    // A reset changes the upper half, so an old key cannot equal a fresh one, even for the same
    // object at the same address.
    EXPECT_NE(old >> 32, fresh >> 32);
    kv::LiveObjects::ResetForTests();
}
