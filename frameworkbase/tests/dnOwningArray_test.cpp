#include "frameworkbase/dnOwningArray.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

/// Counts how many of its kind are alive.
struct Counted {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int& alive;
};

} // namespace

TEST(OwningArray, DeletesWhatItStillHoldsAndNothingItHandedOver) {
    int alive = 0;
    std::unique_ptr<Counted> removed;
    std::unique_ptr<Counted> emptied;
    {
        dnOwningArray<Counted> array;
        for (int i = 0; i < 12; ++i)
            array.AddIfNotNull(std::make_unique<Counted>(alive));
        array.AddIfNotNull(nullptr);
        ASSERT_EQ(array.GetSize(), 12);
        ASSERT_EQ(alive, 12);

        // RemoveAt hands the element to the caller, who read it through its slot.
        removed.reset(*array.ElementAt(0));
        EXPECT_TRUE(array.RemoveAt(0));
        EXPECT_FALSE(array.RemoveAt(array.GetSize()));
        // A caller that empties a slot takes the element over.
        emptied.reset(std::exchange(*array.ElementAt(3), nullptr));
        EXPECT_EQ(array.GetSize(), 11);
        EXPECT_EQ(alive, 12);
    }
    EXPECT_EQ(alive, 2);
}

TEST(OwningArray, AReaderReachesTheElementsThroughAConstArray) {
    int alive = 0;
    dnOwningArray<Counted> array;
    array.AddIfNotNull(std::make_unique<Counted>(alive));
    array.AddIfNotNull(std::make_unique<Counted>(alive));
    const dnOwningArray<Counted>& reader = array;
    EXPECT_EQ(reader.ElementAt(1), array.ElementAt(1));
    EXPECT_EQ(&(*reader.ElementAt(0))->alive, &alive);
}
