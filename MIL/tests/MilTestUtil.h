// Small helpers shared by the layer's tests.
#pragma once

#include "MIL/MilVector.h"

#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const mil_vector& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

/// Componentwise closeness for floating-point results.
inline ::testing::AssertionResult VectorNear(const mil_vector& actual, const mil_vector& expected,
                                             double tol = 1e-12) {
    if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
        std::abs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

/// Puts the process-wide tolerances back after a test changed them.
class ToleranceGuard {
public:
    ~ToleranceGuard() { mil_reset_tolerances(); }
};
