/*
 * Exercises the list, array and map templates and their string and pointer variants through their
 * public calls. Each test builds its own container, changes it, and then reads it back by
 * position, index or key. The walks share one protocol: a start position is fetched, each GetNext
 * or GetNextAssoc call hands out an element and moves the position on, and null ends the loop. The
 * list and map tests lean on positions outliving changes to other elements, while the array tests
 * concentrate on sizes and gaps.
 */
#include "platform/mfc/Collections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Texts are compared as C strings: valgrind misreads the vectorised wide compare of
// std::wstring and reports reads past the buffer.
template <class List> std::wstring Texts(List& list) {
    std::wstring texts;
    for (POSITION position = list.GetHeadPosition(); position;) {
        texts += list.GetNext(position).GetString();
        // GetNext has already moved position on, so it is null after the last element and no
        // trailing separator appears: elements a and b give "a|b".
        texts += position ? L"|" : L"";
    }
    return texts;
}

TEST(CListTest, PositionsStayValidWhileOtherNodesAreRemoved) {
    int values[5] = {0, 1, 2, 3, 4};
    CPtrList list;
    POSITION positions[5];
    for (int i = 0; i < 5; ++i)
        positions[i] = list.AddTail(&values[i]);

    // Takes out two inner nodes and then the head, so nodes 2 and 4 end up as neighbours, and the
    // saved positions of both must still work.
    list.RemoveAt(positions[1]);
    list.RemoveAt(positions[3]);
    list.RemoveAt(positions[0]);

    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(positions[2]), &values[2]);
    POSITION walk = positions[2];
    EXPECT_EQ(list.GetNext(walk), &values[2]);
    EXPECT_EQ(walk, positions[4]);
    EXPECT_EQ(list.GetNext(walk), &values[4]);
    EXPECT_EQ(walk, nullptr);
    walk = positions[4];
    // The returned element is ignored; only the step back from node 4 to node 2 matters.
    list.GetPrev(walk);
    EXPECT_EQ(walk, positions[2]);
    EXPECT_EQ(list.GetHead(), &values[2]);
    EXPECT_EQ(list.GetTail(), &values[4]);
}

TEST(CListTest, AddingAWholeListKeepsItsOrderAtEitherEnd) {
    CStringList list;
    list.AddTail(L"x");
    CStringList other;
    other.AddTail(L"a");
    other.AddTail(L"b");
    other.AddTail(L"c");

    // The block goes in as a unit, giving a, b, c before x; adding its elements to the head one by
    // one would give c, b, a. The source is copied, so it still holds 3.
    list.AddHead(&other);
    list.AddTail(&other);

    EXPECT_STREQ(Texts(list).c_str(), L"a|b|c|x|a|b|c");
    EXPECT_EQ(other.GetCount(), 3);
}

TEST(CListTest, SingleElementsGoWhereAsked) {
    CStringList list;
    list.AddHead(L"b");
    list.AddHead(L"a"); // the most recently added runs first
    POSITION b = list.Find(L"b");
    list.InsertAfter(b, L"c");
    list.InsertBefore(b, L"a2");
    // A null position is no error: InsertBefore then adds at the head and InsertAfter at the tail.
    list.InsertBefore(nullptr, L"head");
    list.InsertAfter(nullptr, L"tail");
    EXPECT_STREQ(Texts(list).c_str(), L"head|a|a2|b|c|tail");

    // Indexes count from zero: head 0, a 1, a2 2, b 3, c 4, tail 5. Index 6 equals the count and
    // is already outside.
    EXPECT_EQ(list.FindIndex(3), b);
    EXPECT_EQ(list.FindIndex(6), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.Find(L"B"), nullptr) << "text compares with case";

    list.AddTail(L"b");
    // The search starts after the given position, so b's own node is not found again.
    POSITION second = list.Find(L"b", b);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, b);
    EXPECT_EQ(list.GetTailPosition(), second);

    EXPECT_STREQ(list.RemoveHead().GetString(), L"head");
    EXPECT_STREQ(list.RemoveTail().GetString(), L"b");
    list.SetAt(b, L"B");
    EXPECT_STREQ(Texts(list).c_str(), L"a|a2|B|c|tail");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CListTest, TypedListFindsByValue) {
    CList<int, int> list;
    for (int value : {5, 7, 5})
        list.AddTail(value);
    POSITION first = list.Find(5);
    EXPECT_EQ(list.FindIndex(0), first);
    EXPECT_EQ(list.Find(5, first), list.FindIndex(2));
    EXPECT_EQ(list.Find(9), nullptr);
}

TEST(CArrayTest, InsertRemoveAndGrow) {
    CArray<int, int> array;
    array.Add(1);
    array.Add(3);
    array.InsertAt(1, 2);
    array.InsertAt(5, 9); // past the end: the gap is filled with default elements
    // The array was 1, 2, 3; writing at index 5 fills 3 and 4 with zero and makes the size 6.
    ASSERT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array[1], 2);
    EXPECT_EQ(array[3], 0);
    EXPECT_EQ(array[5], 9);

    array.RemoveAt(3, 10); // a range past the end stops at the end
    EXPECT_EQ(array.GetSize(), 3);
    // Size 3 grows to 5 to hold index 4, and the upper bound is the size less one.
    array.SetAtGrow(4, 7);
    EXPECT_EQ(array.GetUpperBound(), 4);
    array.ElementAt(0) = 10;
    EXPECT_EQ(array.GetAt(0), 10);
    array.SetSize(2);
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(array.GetData()[1], 2);
}

TEST(CArrayTest, CopyAndAppendIncludingItself) {
    CStringArray names;
    names.Add(L"a");
    names.Add(L"b");
    CStringArray copy;
    copy.Add(L"old");
    copy.Copy(names);
    // Append returns the index of the first added element, here the old size 2. The source grows
    // during the call, yet only its two original elements are added: a, b, a, b.
    EXPECT_EQ(copy.Append(copy), 2);
    ASSERT_EQ(copy.GetSize(), 4);
    EXPECT_STREQ(copy[3].GetString(), L"b");
    copy.InsertAt(0, &names);
    EXPECT_EQ(copy.GetSize(), 6);
    EXPECT_STREQ(copy[1].GetString(), L"b");
}

TEST(CArrayTest, RunningOutOfMemoryRaisesTheFrameworkException) {
    // More elements than memory can address: refused before anything is allocated.
    CArray<double, double> values;
    values.Add(1);
    bool raised = false;
    try {
        // 2^62 elements of 8 bytes need 2^65 bytes, which wraps to 0 in 64-bit arithmetic, so the
        // limit has to be tested before multiplying.
        values.SetSize(INT_PTR(1) << 62);
    } catch (CMemoryException* error) {
        raised = true;
        // The exception arrives by pointer, so the catcher has to dispose of it through Delete.
        error->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(values.GetSize(), 1) << "nothing changed";
}

TEST(CMapTest, IteratesInInsertionOrderAndReinsertedKeysGoLast) {
    CMap<int, int, CString, LPCWSTR> map;
    map.InitHashTable(17);
    for (int key : {30, 10, 20})
        map.SetAt(key, std::to_wstring(key).c_str());
    map[10] = L"ten"; // an update keeps the place
    // Removing 30 leaves 10, 20; adding it again puts it last, so the walk gives 10, 20, 30. The
    // second removal finds nothing and reports false.
    EXPECT_TRUE(map.RemoveKey(30));
    EXPECT_FALSE(map.RemoveKey(30));
    map[30] = L"back";

    std::vector<int> keys;
    std::wstring values;
    for (POSITION position = map.GetStartPosition(); position;) {
        int key;
        CString value;
        map.GetNextAssoc(position, key, value);
        keys.push_back(key);
        values += value.GetString();
        values += L"|";
    }
    EXPECT_EQ(keys, (std::vector<int>{10, 20, 30}));
    EXPECT_STREQ(values.c_str(), L"ten|20|back|");

    CString found;
    EXPECT_TRUE(map.Lookup(20, found));
    EXPECT_STREQ(found.GetString(), L"20");
    EXPECT_FALSE(map.Lookup(40, found));
    EXPECT_EQ(map.GetCount(), 3);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapTest, StringKeysCompareWithCase) {
    CMapStringToPtr map;
    int a = 0, b = 0;
    map.SetAt(L"Name", &a);
    map.SetAt(L"name", &b);
    void* found = nullptr;
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_TRUE(map.Lookup(L"name", found));
    EXPECT_EQ(found, &b);

    CMapStringToString texts;
    // Indexing with an absent key creates the entry, which the assignment then fills.
    texts[L"k"] = L"v";
    CString value;
    EXPECT_TRUE(texts.Lookup(L"k", value));
    EXPECT_FALSE(texts.Lookup(L"K", value));
}

TEST(CMapTest, RemovingTheAssociationJustVisitedKeepsTheWalkGoing) {
    CMapPtrToPtr map;
    int items[4];
    for (int& item : items)
        map.SetAt(&item, &item);
    int visited = 0;
    for (POSITION position = map.GetStartPosition(); position;) {
        void* key;
        void* value;
        // The position moves to the next association before the current one is removed; removing
        // first would leave the walk on a deleted entry.
        map.GetNextAssoc(position, key, value);
        map.RemoveKey(key);
        ++visited;
    }
    EXPECT_EQ(visited, 4);
    EXPECT_TRUE(map.IsEmpty());
}

} // namespace
