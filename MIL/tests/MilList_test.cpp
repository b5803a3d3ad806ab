/*
 * Checks the doubly usable list mil_list, its hash index mil_list_hash, and the reference-holding
 * lists mil_com_list and ZYVList. Plain-list tests store small numbers as pointers and compare the
 * order seen by index with the order seen by iteration. The reference tests put CountedObject
 * instances on the stack and follow refs, which starts at 1 and must return to 1 once the lists
 * are gone. Many steps build on the list state left by the previous ones, so inserting a step
 * changes the expected values after it.
 */
#include "MIL/MilComList.h"
#include "MIL/MilList.h"
#include "MIL/ZYVList.h"
#include "MIL/tests/CountedObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Makes an element from a number. Such pointers address nothing and must not be dereferenced, nor
// put into a list that counts references.
void* P(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// Reads the list through GetAt, which moves the list's cursor; the list is therefore taken as
// non-const. Iterated reads the same order through the links, so a disagreement between the two
// points to broken links or a wrong index walk.
std::vector<uintptr_t> Logical(mil_list& list) {
    std::vector<uintptr_t> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(reinterpret_cast<uintptr_t>(list.GetAt(i)));
    return out;
}

std::vector<uintptr_t> Iterated(const mil_list& list) {
    std::vector<uintptr_t> out;
    for (void* e : list)
        out.push_back(reinterpret_cast<uintptr_t>(e));
    return out;
}

// Compares as unsigned numbers and returns -1, 0 or 1; a subtraction could overflow the int
// result.
int Ascending(void* a, void* b) {
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// FindIf takes 0 as a match, as a comparison function would, so this returns 0 for the element 70.
int IsSeven(void* element, void*) {
    return element == P(70) ? 0 : 1;
}

} // namespace

TEST(MilList, InsertionOrderInBothLayouts) {
    // With prepend set, new nodes are linked at the front, yet callers must see insertion order in
    // both layouts.
    for (bool prepend : {false, true}) {
        mil_list list(nullptr, 0, sizeof(void*), prepend);
        list.Add(P(10));
        list.Add(P(20));
        list.Add(P(30));
        EXPECT_EQ(Logical(list), (std::vector<uintptr_t>{10, 20, 30})) << prepend;
        EXPECT_EQ(Iterated(list), (std::vector<uintptr_t>{10, 20, 30})) << prepend;

        // The rows run one after the other on the same list. A position equal to the count
        // appends, as 40 at 5 does; one beyond it, a negative one or a null element is refused and
        // leaves the list as it was.
        struct Case {
            void* element;
            int position;
            bool inserted;
            std::vector<uintptr_t> after;
        } inserts[] = {
            {P(5), 0, true, {5, 10, 20, 30}},          {P(15), 2, true, {5, 10, 15, 20, 30}},
            {P(99), 6, false, {5, 10, 15, 20, 30}},    {nullptr, 1, false, {5, 10, 15, 20, 30}},
            {P(40), 5, true, {5, 10, 15, 20, 30, 40}}, {P(1), -1, false, {5, 10, 15, 20, 30, 40}},
        };
        for (const auto& c : inserts) {
            EXPECT_EQ(list.InsertAt(c.element, c.position), c.inserted) << prepend << " at " << c.position;
            EXPECT_EQ(Logical(list), c.after) << prepend << " at " << c.position;
            EXPECT_EQ(Iterated(list), c.after) << prepend << " at " << c.position;
        }
        EXPECT_EQ(list.Pop(), P(40));
        EXPECT_TRUE(list.RemoveAt(0));
        // After Pop and RemoveAt four elements remain, so index 4 is just past the end.
        EXPECT_FALSE(list.RemoveAt(4));
        EXPECT_EQ(Logical(list), (std::vector<uintptr_t>{10, 15, 20, 30})) << prepend;
    }
}

// Lookup by index remembers the last node as cursor, so reading in sequence takes at most one step
// per call instead of a walk from the head.
TEST(MilList, IndexWalksStepFromTheNearestOfCursorHeadAndTail) {
    mil_list list;
    for (uintptr_t i = 1; i <= 1000; ++i)
        list.Add(P(i));
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.GetAt(i), P(i + 1));
        ASSERT_LE(list.GetLastWalkLength(), 1) << i;
    }
    // Places the cursor at 500. Index 998 is then 498 steps from the cursor but one step from the
    // last index, 999.
    list.GetAt(500);
    list.GetAt(998);
    EXPECT_EQ(list.GetLastWalkLength(), 1); // from the tail, not 498 from the cursor
}

TEST(MilList, HashIndexIsBuiltOnFirstKeyedFindAndGrowsEightfold) {
    mil_list list;
    EXPECT_EQ(list.GetIndex(), nullptr);
    // A keyed Find builds the index even when it finds nothing. On an empty list its capacity is
    // 0, and the first insertion raises it to 8.
    EXPECT_FALSE(list.Find(P(10)));
    ASSERT_NE(list.GetIndex(), nullptr);
    EXPECT_EQ(list.GetIndex()->GetCapacity(), 0u);
    list.Add(P(10));
    EXPECT_EQ(list.GetIndex()->GetCapacity(), 8u);
    for (uintptr_t v : {20, 30, 40})
        list.Add(P(v));
    list.RemoveAt(0); // removals do not lower the insertion count
    EXPECT_EQ(list.GetIndex()->GetCapacity(), 8u);
    list.Add(P(50)); // the fifth insertion: count 4 is half of 8
    EXPECT_EQ(list.GetIndex()->GetCapacity(), 64u);
    EXPECT_TRUE(list.Find(P(50)));
    // Growing to 64 must carry over the live keys, such as 20, without bringing back the removed
    // 10.
    EXPECT_FALSE(list.Find(P(10)));
    EXPECT_TRUE(list.Find(P(20)));

    // Index 0 holds 20, since 10 is gone. Replacing an element has to take the old key out of the
    // index and put the new one in, or Find would answer for the old list.
    list.SetAt(P(77), 0);
    EXPECT_FALSE(list.Find(P(20)));
    EXPECT_TRUE(list.Find(P(77)));
    EXPECT_FALSE(list.AddUnique(P(77)));
    EXPECT_TRUE(list.AddUnique(P(88)));
}

TEST(MilList, HashIndexProbesEveryCapacityItUses) {
    // Keys that share a start slot must all be stored and found, whatever the capacity.
    for (uint64_t expected : {0, 1, 3, 5}) {
        // The starting sizes include 0 and are far below 300 keys, so the index has to grow
        // several times while it is being filled.
        mil_list_hash index(expected);
        std::vector<uintptr_t> keys;
        // For i = 1 the key is 643; 643 / 10 = 64, and 64 mod 64 = 0, the same slot as for key 3.
        for (uintptr_t i = 0; i < 300; ++i)
            keys.push_back(i * 640 + 3); // equal (key / 10) mod 64
        for (uintptr_t k : keys)
            index.Insert(P(k + 1), k);
        for (uintptr_t k : keys)
            ASSERT_EQ(index.Find(k), P(k + 1)) << expected << " " << k;
        // Removing a key from the middle of a run of colliding keys must not end the search for
        // those stored behind it, which keys[8] checks.
        index.Remove(keys[7]);
        EXPECT_EQ(index.Find(keys[7]), nullptr);
        EXPECT_EQ(index.Find(keys[8]), P(keys[8] + 1));
        uint64_t position = 0, live = 0;
        // NextLive advances position itself, and that ends the loop. Null answers are not counted,
        // so live ends at 299 after the one removal.
        while (position < index.GetCapacity())
            if (index.NextLive(&position))
                ++live;
        EXPECT_EQ(live, keys.size() - 1);
    }
}

TEST(MilList, LinearSearchesRemovalAndSorting) {
    mil_list list;
    for (uintptr_t v : {50, 70, 10, 70, 30})
        list.Add(P(v));
    // start is both input and output: the search begins at 2, passes over the 70 at index 1 and
    // writes back 3, where the second one stands.
    int start = 2;
    ASSERT_TRUE(list.Find(P(70), &start));
    EXPECT_EQ(start, 3);
    start = 0;
    ASSERT_TRUE(list.FindIf(nullptr, IsSeven, &start));
    EXPECT_EQ(start, 1);
    // Removal also begins at the given index, so the 70 at 3 goes and the one at 1 stays.
    start = 2;
    ASSERT_TRUE(list.Remove(P(70), &start));
    EXPECT_EQ(Logical(list), (std::vector<uintptr_t>{50, 70, 10, 30}));
    EXPECT_FALSE(list.Remove(P(99)));

    list.Sort(Ascending);
    EXPECT_EQ(Logical(list), (std::vector<uintptr_t>{70, 50, 30, 10})); // descending, as callers expect
    list.Add(P(60));
    list.Add(P(20));
    // The list is 70, 50, 30, 10, 60, 20 here, so the two late elements have to move in between
    // the sorted ones.
    list.SortNodes(Ascending, 1, -1);
    EXPECT_EQ(Logical(list), (std::vector<uintptr_t>{70, 60, 50, 30, 20, 10}));
    list.Swap(0, 5);
    EXPECT_EQ(list.GetAt(0), P(10));

    mil_list copy(list);
    // The elements to add must be fixed before the first one is appended; following the growing
    // list would never reach its end.
    copy.AddAll(copy); // adding a list to itself doubles it once
    EXPECT_EQ(copy.GetCount(), 12);
    EXPECT_EQ(copy.GetIndex(), nullptr);
    list.Add(nullptr);
    EXPECT_FALSE(list.RemoveAt(list.GetCount() - 1)); // a null element reports false ...
    EXPECT_EQ(list.GetCount(), 6);                    // ... but its node is gone
    // Indexes out of range answer null and change nothing instead of walking off the list.
    EXPECT_EQ(list.GetAt(6), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.ElementAt(6), nullptr);
    list.SetAt(P(1), 6);
    list.Swap(0, 6);
    EXPECT_EQ(list.GetAt(0), P(10));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.Pop(), nullptr);
}

// Follows the counts through each way in and out of the list. After InsertAt the list holds a, a,
// b and null, so a stands at 1 + 2 = 3. The copy takes two more references to a, which makes 5.
TEST(MilComList, HoldsOneReferencePerElement) {
    CountedObject a, b;
    {
        mil_com_list list;
        list.Add(&a);
        EXPECT_TRUE(list.AddUnique(&b));
        EXPECT_EQ(b.refs, 2);
        EXPECT_FALSE(list.AddUnique(&a));
        EXPECT_EQ(a.refs, 2); // no reference for a refused element
        list.Add(nullptr);
        EXPECT_TRUE(list.InsertAt(&a, 0));
        EXPECT_EQ(a.refs, 3);

        mil_com_list copy(list);
        EXPECT_EQ(a.refs, 5);
        // Self-assignment must not give up the elements before they are copied; the count stays at
        // 5.
        copy = copy;
        EXPECT_EQ(a.refs, 5);
        // The list is its own argument here, so it is emptied while it serves as the list of what
        // to remove. The copy's references go back: a from 5 to 3, b from 3 to 2.
        copy.RemoveAllOf(copy);
        EXPECT_EQ(a.refs, 3);
        EXPECT_EQ(b.refs, 2);

        EXPECT_TRUE(list.RemoveAt(2)); // the element at 2 is b
        EXPECT_EQ(b.refs, 1);
        EXPECT_TRUE(list.Remove(&a));
        EXPECT_EQ(a.refs, 2);
        a.AddRef(); // the caller's own reference for the popped element
        list.Add(&a);
        // Pop gives up the list's reference and returns a bare pointer, so refs falls from 4 to 3.
        // A caller without a reference of its own could be left with a destroyed object.
        EXPECT_EQ(list.Pop(), &a);
        EXPECT_EQ(a.refs, 3);
        a.Release();
    }
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(b.refs, 1);
}

// The plain list counts nothing, so the references taken here by hand belong to its elements.
// mil_take_references moves them into the ComPtr vector without another AddRef and empties the
// list, so they are not released twice. A null element keeps its place, so positions still match.
TEST(MilComList, TakingAPlainListsReferencesEmptiesItInOrder) {
    CountedObject a, b;
    mil_list list;
    a.AddRef(); // the filler's references, one per element
    b.AddRef();
    list.Add(&a);
    list.Add(nullptr);
    list.Add(&b);
    {
        const std::vector<kv::ComPtr<IUnknown>> held = mil_take_references<IUnknown>(list);
        EXPECT_EQ(list.GetCount(), 0);
        ASSERT_EQ(held.size(), 3u);
        EXPECT_EQ(held[0].Get(), &a);
        EXPECT_EQ(held[1].Get(), nullptr);
        EXPECT_EQ(held[2].Get(), &b);
        EXPECT_EQ(a.refs, 2); // taken over, not added
    }
    EXPECT_EQ(a.refs, 1);
    EXPECT_EQ(b.refs, 1);
}

TEST(ZYVList, OwningInstancesReleaseOnRemovalAndDestruction) {
    CountedObject a, b;
    {
        ZYVList<IUnknown*, true> owning(true);
        owning.Add(&a);
        owning.Add(&b);
        EXPECT_EQ(owning.GetAt(0), &a); // logical order is insertion order even when reversed
        EXPECT_TRUE(owning.Find(&b));
        EXPECT_EQ(a.refs, 2);
        EXPECT_TRUE(owning.RemoveAt(0));
        EXPECT_EQ(a.refs, 1);
        EXPECT_FALSE(owning.RemoveAt(5));
        // Appending the list to itself works on a snapshot: the remaining b is added once, giving
        // two elements and refs 1 + 2 = 3.
        owning.AppendAll(owning);
        EXPECT_EQ(owning.GetCount(), 2);
        EXPECT_EQ(b.refs, 3);
    }
    EXPECT_EQ(b.refs, 1);
    // A non-owning list compiles the reference calls out, which is what allows void* as its
    // element type.
    ZYVList<void*, false> plain;
    plain.Add(&a);
    EXPECT_TRUE(plain.Find(&a));
    EXPECT_EQ(a.refs, 1);
}
