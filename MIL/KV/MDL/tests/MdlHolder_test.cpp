// The entity classes hold their host interface through kv::ComPtr: exactly one reference while
// held, none taken twice on reassignment of the same pointer.
#include "MIL/tests/CountedObject.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

TEST(MdlHolder, CountsOneReferenceWhileHeld) {
    CountedObject a, b;
    {
        kv::ComPtr<CountedObject> p(&a);
        EXPECT_EQ(a.refs, 2);
        auto& same = p;
        p = same;
        EXPECT_EQ(a.refs, 2);
        p = &a;
        EXPECT_EQ(a.refs, 2);
        kv::ComPtr<CountedObject> q(p);
        EXPECT_EQ(a.refs, 3);
        EXPECT_TRUE(q == p);
        q = &b;
        EXPECT_EQ(a.refs, 2);
        EXPECT_EQ(b.refs, 2);
        EXPECT_TRUE(q != p);
        q = nullptr;
        EXPECT_TRUE(q == nullptr);
        EXPECT_EQ(b.refs, 1);
    }
    EXPECT_EQ(a.refs, 1);
}
