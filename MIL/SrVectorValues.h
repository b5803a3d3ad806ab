// Value forms of the vector operations, so that the recognition's formulas read as formulas.
#pragma once

#include "MIL/MilVector.h"

namespace sr_vec {

inline mil_vector sub(const mil_vector& a, const mil_vector& b) {
    mil_vector d;
    return *mil_vector_subtract(&d, &a, &b);
}

inline mil_vector add(const mil_vector& a, const mil_vector& b) {
    mil_vector d;
    return *mil_vector_add(&d, &a, &b);
}

inline mil_vector scaled(const mil_vector& a, double s) {
    mil_vector d;
    return *mil_vector_scale(&d, &a, s);
}

inline mil_vector cross(const mil_vector& a, const mil_vector& b) {
    mil_vector c;
    return *mil_vector_cross(&c, &a, &b);
}

/// The unit vector of a (as mil_vector_unit makes it).
inline mil_vector unit(const mil_vector& a) {
    mil_vector u;
    return *mil_vector_unit(&u, &a);
}

inline double dot(const mil_vector& a, const mil_vector& b) {
    return mil_vector_dot(&a, &b);
}

} // namespace sr_vec
