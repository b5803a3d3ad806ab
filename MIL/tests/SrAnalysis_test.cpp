// Analysis tolerances in relative and absolute mode, and the value utilities.
#include "MIL/SrAnalysis.h"

#include <gtest/gtest.h>

namespace {

TEST(SrAnalysis, RelativeModeScalesWithTheReferenceAbsoluteModeDoesNot) {
    // The mode and factors are shared by the whole process, so the test starts from the defaults.
    SrResetAnalysis();
    // At 1000 the factor 0.001 allows a gap of 1, so 0.5 passes. The tight factor 1e-4 allows 0.1,
    // which rejects 0.5 and accepts 0.05.
    EXPECT_TRUE(SrAnalysisNear(1000.0, 1000.5));
    EXPECT_FALSE(SrAnalysisNearTight(1000.0, 1000.5));
    EXPECT_TRUE(SrAnalysisNearTight(1000.0, 1000.05));
    EXPECT_TRUE(SrAnalysisIsZero(0.0009));
    EXPECT_FALSE(SrAnalysisIsZeroTight(0.0009));
    SrSetAnalysisRelative(false);
    // The bound no longer grows with the operands, so the same 0.5 now fails.
    EXPECT_FALSE(SrAnalysisNear(1000.0, 1000.5));
    EXPECT_TRUE(SrAnalysisNear(1.0, 1.0 + 5e-9));
    EXPECT_FALSE(SrAnalysisNearTight(1.0, 1.0 + 5e-9));
    EXPECT_FALSE(SrAnalysisIsZero(0.0009));
    EXPECT_EQ(sr_analysis_tight_factor, 1e-11);
    // Switching back restores both factors and leaves later tests in relative mode.
    SrSetAnalysisRelative(true);
    EXPECT_EQ(sr_analysis_factor, 0.001);
    EXPECT_EQ(sr_analysis_tight_factor, 1e-4);
}

TEST(SrAnalysis, RoundSortAndExchange) {
    struct Case {
        double value;
        int rounded;
    };
    // An exact half goes down, and the negative sample just drops its fraction.
    for (const Case& c : {Case{2.5, 2}, Case{2.51, 3}, Case{-2.7, -2}, Case{0.0, 0}, Case{7.0, 7}})
        EXPECT_EQ(mil_round_value(c.value), c.rounded) << c.value;

    double values[] = {3, 1, 2, -1};
    EXPECT_EQ(mil_sort_doubles(values, 4), values);
    EXPECT_EQ(values[0], -1);
    EXPECT_EQ(values[3], 3);
    double one[] = {5};
    mil_sort_doubles(one, 1);
    // A null array is accepted with a count of 0.
    mil_sort_doubles(nullptr, 0);
    EXPECT_EQ(one[0], 5);

    int a = 1, b = 2;
    void* pointers[] = {&a, &b};
    mil_exchange_pointers(pointers, 0, 1);
    EXPECT_EQ(pointers[0], &b);
    mil_vector v{1, 2, 3};
    mil_vector_zero(&v);
    EXPECT_EQ(v.x + v.y + v.z, 0.0);
}

} // namespace
