/*
 * Checks a COM smart pointer by reading the reference counts of stack objects after each copy,
 * assignment, reset and scope exit; a count of 1 means that no pointer holds the object.
 */
#include "MIL/KV/MDL/MilComPtr.h"
#include "MIL/tests/CountedObject.h"

#include <gtest/gtest.h>

TEST(MilComPtr, CountsOneReferenceWhileHeld) {
    CountedObject a, b;
    {
        MilComPtr<CountedObject> p(&a);
        EXPECT_EQ(a.refs, 2);
        p = p;
        EXPECT_EQ(a.refs, 2);
        p = &a;
        EXPECT_EQ(a.refs, 2);
        MilComPtr<CountedObject> q(p);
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
