#include "frameworkbase/dnTakeReferences.h"

#include <gtest/gtest.h>

namespace {

/// An object whose references a test counts; it never deletes itself.
struct CountedReference : IUnknown {
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ULONG(++references); }
    ULONG Release() override { return ULONG(--references); }
    int references = 1;
};

/// A list filled as the framework fills one: each entry carries one reference.
void Fill(DNFpArray<IUnknown*>& list, CountedReference* objects, int count) {
    for (int i = 0; i < count; ++i) {
        objects[i].AddRef();
        list.Add(&objects[i]);
    }
}

} // namespace

TEST(TakeReferences, HoldsEveryEntryInOrderAndEmptiesTheList) {
    CountedReference objects[12];
    DNFpArray<IUnknown*> list;
    Fill(list, objects, 12);
    {
        const std::vector<kv::ComPtr<IUnknown>> held = dnTakeReferences(list);
        EXPECT_EQ(list.GetSize(), 0);
        ASSERT_EQ(held.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(held[size_t(i)].Get(), &objects[i]);
            EXPECT_EQ(objects[i].references, 2);
        }
    }
    for (const CountedReference& object : objects)
        EXPECT_EQ(object.references, 1);
}

TEST(TakeReferences, ReleaseGivesBackWhatIsLeftAndNothingTakenBefore) {
    CountedReference objects[3];
    DNFpArray<IUnknown*> list;
    Fill(list, objects, 3);
    // A call that consumed the first entry, as the selection handlers do.
    kv::ComPtr<IUnknown> consumed;
    consumed.Attach(*list.ElementAt(0));
    list.RemoveAt(0);
    dnReleaseReferences(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(objects[0].references, 2);
    EXPECT_EQ(objects[1].references, 1);
    EXPECT_EQ(objects[2].references, 1);
    dnReleaseReferences(list); // an empty list is left as it is
    EXPECT_EQ(objects[1].references, 1);
}
