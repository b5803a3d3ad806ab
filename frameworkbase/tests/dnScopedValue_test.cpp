#include "frameworkbase/dnScopedValue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int g_flag = 1;

int PausedThenThrow() {
    dnScopedValue<int> pause(g_flag, 0);
    if (g_flag == 0)
        throw std::runtime_error("left early");
    return g_flag;
}

} // namespace

TEST(ScopedValue, GivesTheEarlierValueBackHoweverTheScopeEnds) {
    g_flag = 1;
    {
        dnScopedValue<int> outer(g_flag, 0);
        EXPECT_EQ(g_flag, 0);
        {
            // A nested pause gives back the outer one's value, not a fixed one.
            dnScopedValue<int> inner(g_flag, 2);
            EXPECT_EQ(g_flag, 2);
        }
        EXPECT_EQ(g_flag, 0);
    }
    EXPECT_EQ(g_flag, 1);
    EXPECT_THROW(PausedThenThrow(), std::runtime_error);
    EXPECT_EQ(g_flag, 1);
}
