/*
 * Drives a list of borrowed pointers through its cursor, the one position that adding, removing
 * and indexed reading work from. The tests link the addresses of local values and compare the
 * pointers that come back. An empty list has cursor index -1 and a null current element. Contents
 * walks the list by its iterators, so the links are checked apart from the cursor.
 */
#include "thickness/model/dntklPtrList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Contents(const dntklPtrList<int>& list) {
    std::vector<int> out;
    for (const int* p : list)
        out.push_back(*p);
    return out;
}

TEST(PtrList, AddLinksAfterTheCursorAndMovesOntoTheNewNode) {
    int v[5] = {0, 1, 2, 3, 4};
    dntklPtrList<int> list;
    EXPECT_EQ(list.GetCursorIndex(), -1);
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.GetAt(0), nullptr);
    list.Add(&v[0]);
    list.Add(&v[2]);
    EXPECT_EQ(list.GetCursorIndex(), 1);
    // Going back to index 0 makes the next Add link in the middle: 1 takes index 1 and pushes 2 on
    // to index 2.
    list.First();
    list.Add(&v[1]); // lands between 0 and 2
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.GetCurrent(), &v[1]);
    list.Last();
    list.Add(&v[3]);
    list.Append(&v[4]);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetCursorIndex(), 4);
}

TEST(PtrList, CursorMovesStopAtTheEndsAndIndexesClampToTheList) {
    int v[3] = {10, 11, 12};
    dntklPtrList<int> list;
    for (int& x : v)
        list.Append(&x);
    struct Case {
        const char* move;
        void (*apply)(dntklPtrList<int>&);
        int index;
    };
    const std::vector<Case> cases = {
        {"first", [](dntklPtrList<int>& l) { l.First(); }, 0},
        {"previous at first", [](dntklPtrList<int>& l) { l.First(), l.Previous(); }, 0},
        {"next", [](dntklPtrList<int>& l) { l.First(), l.Next(); }, 1},
        {"next at last", [](dntklPtrList<int>& l) { l.Last(), l.Next(); }, 2},
        {"previous", [](dntklPtrList<int>& l) { l.Last(), l.Previous(); }, 1},
        {"negative index", [](dntklPtrList<int>& l) { l.GetAt(-4); }, 0},
        {"index past the end", [](dntklPtrList<int>& l) { l.GetAt(7); }, 2},
        {"backwards from the last", [](dntklPtrList<int>& l) { l.Last(), l.GetAt(1); }, 1},
    };
    // The cases share one list, yet none depends on where the last one left the cursor: each
    // starts from an end or clamps, -4 to 0 and 7 to 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        c.apply(list);
        EXPECT_EQ(list.GetCursorIndex(), c.index);
        EXPECT_EQ(list.GetCurrent(), &v[c.index]);
    }
}

TEST(PtrList, RemoveCurrentMovesToTheFollowingNodeOrBackFromTheLast) {
    int v[4] = {0, 1, 2, 3};
    dntklPtrList<int> list;
    for (int& x : v)
        list.Append(&x);
    list.GetAt(1);
    // Removing index 1 of 0, 1, 2, 3 leaves 0, 2, 3 with the cursor still at 1, now on 2. Removing
    // the last of those has no follower, so the cursor falls back from 2 to 1.
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.GetCurrent(), &v[2]);
    list.Last();
    list.RemoveCurrent();
    EXPECT_EQ(list.GetCursorIndex(), 1);
    EXPECT_EQ(list.GetCurrent(), &v[2]);
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 2}));
    list.Last();
    list.Add(&v[3]); // the end is still reachable for appending after removals
    EXPECT_EQ(Contents(list), (std::vector<int>{0, 2, 3}));
    // v[1] was unlinked above, so removing it by address finds nothing and answers 0.
    EXPECT_EQ(list.Remove(&v[1]), 0);
    EXPECT_EQ(list.Remove(&v[0]), 1);
    EXPECT_EQ(Contents(list), (std::vector<int>{2, 3}));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCursorIndex(), -1);
    EXPECT_EQ(list.GetCurrent(), nullptr);
    list.RemoveCurrent(); // nothing to remove on an empty list
    list.Add(&v[1]);
    EXPECT_EQ(Contents(list), (std::vector<int>{1}));
}

TEST(PtrList, ReadingInIncreasingIndexOrderTakesOneStepPerElement) {
    const int n = 1000;
    std::vector<int> values(n);
    dntklPtrList<int> list;
    for (int& x : values)
        list.Append(&x);
    // Taking the difference leaves out steps spent on building the list.
    const long before = list.GetStepCount();
    list.First();
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(list.GetAt(i), &values[i]);
    EXPECT_EQ(list.GetStepCount() - before, n - 1);
    // Going back walks only the distance from the cursor, not from the front.
    const long atEnd = list.GetStepCount();
    list.GetAt(n - 3);
    EXPECT_EQ(list.GetStepCount() - atEnd, 2);
}

TEST(PtrList, UsedFirstInFirstOutItKeepsTheOrderOfArrival) {
    std::vector<std::string> words = {"a", "b", "c", "d"};
    dntklPtrList<std::string> queue;
    std::string out;
    queue.Append(&words[0]);
    queue.Append(&words[1]);
    while (!queue.IsEmpty()) {
        queue.First();
        const std::string* w = queue.GetCurrent();
        // The node goes but the string stays, since words owns it, so w can still be read below.
        queue.RemoveCurrent();
        out += *w;
        if (*w == "a")
            queue.Append(&words[2]), queue.Append(&words[3]);
    }
    EXPECT_EQ(out, "abcd");
}

} // namespace
