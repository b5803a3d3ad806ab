// The layer's option bytes.
#include "MIL/MilOptions.h"
#include "MIL/SrNumerics.h"

#include <gtest/gtest.h>

namespace {

// The sentinel 9 differs from every start value, so a getter that returns true without writing
// would be noticed.
TEST(MilOptions, StartValuesAndRefusedOptionsOrValues) {
    mil_reset_options();
    const unsigned char start[4] = {1, 0, 1, 1};
    for (int option = 0; option < 4; ++option) {
        unsigned char value = 9;
        ASSERT_TRUE(mil_get_option(option, &value));
        EXPECT_EQ(value, start[option]);
    }
    unsigned char value = 9;
    // Valid options are 0 to 3, and option 3 does not accept the value 2. Refused calls leave
    // value at 9.
    EXPECT_FALSE(mil_set_option(4, 1));
    EXPECT_FALSE(mil_set_option(3, 2));
    EXPECT_FALSE(mil_get_option(-1, &value));
    EXPECT_FALSE(mil_option(4, &value, true, 1));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(mil_option(1, &value, true, 1));
    EXPECT_EQ(value, 1);
    // With false as third argument the call reads, and the 0 passed last is ignored.
    EXPECT_TRUE(mil_option(1, &value, false, 0));
    EXPECT_EQ(value, 1);
    mil_reset_options();
}

TEST(MilOptions, ToleranceOptionSwitchesTheRecognitionTolerances) {
    ASSERT_TRUE(mil_set_option(MIL_OPTION_CUSTOM_TOLERANCE, 0));
    EXPECT_FALSE(SrGetUseCustomTolerance());
    ASSERT_TRUE(mil_set_option(MIL_OPTION_CUSTOM_TOLERANCE, 1));
    EXPECT_TRUE(SrGetUseCustomTolerance());
    mil_reset_options();
    // Tolerances are reset separately from the option bytes, so that later tests start from both
    // defaults.
    SrResetTolerances();
}

} // namespace
