/*
 * Pins down DNFpArray through its size, capacity, step and the slots ElementAt points into. An
 * array starts with ten slots and a step of 1; when full it grows by the current step, which then
 * widens, so the tests check both numbers after a growth. Removing single elements lowers the size
 * and keeps the capacity, whereas RemoveAll goes back to the starting capacity and step.
 */
#include "frameworkbase/DNFpArray.h"

#include <gtest/gtest.h>

namespace {

struct GrowthCase {
    int added;
    int capacity;
    int step;
};

TEST(DNFpArray, GrowsThroughTheWideningSteps) {
    // Capacities and steps after each growth, starting from capacity 10 and step 1.
    const int capacities[] = {11, 15, 22, 32, 44, 58, 74, 93, 115, 141, 172, 209};
    // Each capacity is the previous one plus the previous step: 10 + 1 = 11, 11 + 4 = 15, 15 + 7 =
    // 22.
    const int steps[] = {4, 7, 10, 12, 14, 16, 19, 22, 26, 31, 37, 44};
    DNFpArray<long> array;
    EXPECT_EQ(array.GetCapacity(), 10);
    EXPECT_EQ(array.GetStep(), 1);
    int growth = 0;
    // 209 elements fill the last capacity exactly, so a thirteenth growth would mean the array
    // grew too early.
    for (long i = 0; i < 209; ++i) {
        const int before = array.GetCapacity();
        EXPECT_EQ(array.Add(i), i + 1);
        if (array.GetCapacity() != before) {
            ASSERT_LT(growth, 12);
            EXPECT_EQ(array.GetCapacity(), capacities[growth]) << "growth " << growth;
            EXPECT_EQ(array.GetStep(), steps[growth]) << "growth " << growth;
            ++growth;
        }
    }
    EXPECT_EQ(growth, 12);
    for (int i = 0; i < 209; ++i)
        ASSERT_EQ(*array.ElementAt(i), i);
}

TEST(DNFpArray, SizesAfterAddingCounts) {
    const GrowthCase cases[] = {{10, 10, 1}, {11, 11, 4}, {12, 15, 7}, {16, 22, 10}};
    for (const GrowthCase& c : cases) {
        DNFpArray<int> array;
        for (int i = 0; i < c.added; ++i)
            array.Add(i);
        EXPECT_EQ(array.GetSize(), c.added);
        EXPECT_EQ(array.GetCapacity(), c.capacity) << c.added;
        EXPECT_EQ(array.GetStep(), c.step) << c.added;
    }
}

TEST(DNFpArray, RemoveAllReturnsToAZeroedBlockOfTen) {
    DNFpArray<int> grown;
    for (int i = 1; i <= 20; ++i)
        grown.Add(i);
    ASSERT_EQ(grown.GetCapacity(), 22);
    grown.RemoveAll();
    EXPECT_EQ(grown.GetSize(), 0);
    EXPECT_EQ(grown.GetCapacity(), 10);
    EXPECT_EQ(grown.GetStep(), 1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(*grown.ElementAt(i), 0);

    // An array that never grew keeps its block, so the pointer taken before RemoveAll stays valid
    // and reads zero.
    DNFpArray<int> small;
    small.Add(7);
    int* block = small.ElementAt(0);
    small.RemoveAll();
    EXPECT_EQ(small.ElementAt(0), block);
    EXPECT_EQ(*block, 0);
}

TEST(DNFpArray, RemoveAtMovesLaterElementsDownAndRefusesOutOfRange) {
    DNFpArray<int> array;
    for (int i = 0; i < 4; ++i)
        array.Add(i * 10);
    EXPECT_FALSE(array.RemoveAt(4));
    EXPECT_FALSE(array.RemoveAt(-1));
    EXPECT_TRUE(array.RemoveAt(1));
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(*array.ElementAt(0), 0);
    EXPECT_EQ(*array.ElementAt(1), 20);
    EXPECT_EQ(*array.ElementAt(2), 30);
    EXPECT_TRUE(array.RemoveAt(2));
    EXPECT_EQ(array.GetSize(), 2);
    EXPECT_EQ(*array.ElementAt(1), 20);
}

TEST(DNFpArray, AssignmentTakesCapacityStepAndElements) {
    DNFpArray<int> source;
    for (int i = 1; i <= 12; ++i)
        source.Add(i);
    // Twelve elements need capacity 15 and trimming to three leaves it there, so the copy's 15
    // must come from the source's capacity, not its size.
    while (source.GetSize() > 3)
        source.RemoveAt(source.GetSize() - 1);
    ASSERT_EQ(source.GetCapacity(), 15);
    DNFpArray<int> copy;
    copy.Add(99);
    copy = source;
    EXPECT_EQ(copy.GetSize(), 3);
    EXPECT_EQ(copy.GetCapacity(), 15);
    EXPECT_EQ(copy.GetStep(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*copy.ElementAt(i), i + 1);
    // Slots 3 to 11 of the source once held 4 to 12; none of that may show up in the copy.
    for (int i = 3; i < 15; ++i)
        EXPECT_EQ(*copy.ElementAt(i), 0);
    EXPECT_NE(copy.ElementAt(0), source.ElementAt(0));
}

TEST(DNFpArray, FindIfAnswersTheFirstMatchOrNull) {
    int a = 1, b = 2;
    DNFpArray<int*> array;
    EXPECT_EQ(array.FindIf(&a, DNFpComparePointers<int>), nullptr);
    array.Add(&b);
    array.Add(&a);
    array.Add(&a);
    EXPECT_EQ(array.FindIf(&a, DNFpComparePointers<int>), array.ElementAt(1));
    int c = 3;
    EXPECT_EQ(array.FindIf(&c, DNFpComparePointers<int>), nullptr);
    EXPECT_EQ(DNFpComparePointers<int>(nullptr, array.ElementAt(0)), -1);
}

TEST(DNFpArray, RemoveAddAllAndRemoveDuplicatesKeepFirstOccurrences) {
    int a = 1, b = 2, c = 3;
    DNFpArray<int*> array;
    array.Add(&a);
    array.Add(&b);
    // Appending an array to itself has to stop at the entries it began with: a, b becomes a, b, a,
    // b, and c makes five.
    array.AddAll(array);
    array.Add(&c);
    ASSERT_EQ(array.GetSize(), 5);
    array.RemoveDuplicates();
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(*array.ElementAt(0), &a);
    EXPECT_EQ(*array.ElementAt(1), &b);
    EXPECT_EQ(*array.ElementAt(2), &c);
    EXPECT_TRUE(array.Remove(&b));
    EXPECT_FALSE(array.Remove(&b));
    EXPECT_EQ(*array.ElementAt(1), &c);
}

} // namespace
