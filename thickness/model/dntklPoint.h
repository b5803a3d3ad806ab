// Points and vectors of the thickness library: positions and directions as three doubles.
#pragma once

#include "thickness/model/dntklTolerances.h"

#include <cmath>

/// A direction or a difference of two positions.
class dntklVector {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    dntklVector() = default;
    dntklVector(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    /// Copies a raw triple (three consecutive doubles).
    explicit dntklVector(const double* raw) : x(raw[0]), y(raw[1]), z(raw[2]) {}
    dntklVector(const dntklVector&) = default;
    dntklVector& operator=(const dntklVector&) = default;
    virtual ~dntklVector() = default;
};

/// A position in the units of the body that holds it.
class dntklPoint {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    dntklPoint() = default;
    dntklPoint(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit dntklPoint(const dntklVector& v) : x(v.x), y(v.y), z(v.z) {}
    /// Copies a raw triple (three consecutive doubles).
    explicit dntklPoint(const double* raw) : x(raw[0]), y(raw[1]), z(raw[2]) {}
    dntklPoint(const dntklPoint&) = default;
    dntklPoint& operator=(const dntklPoint&) = default;
    virtual ~dntklPoint() = default;
};

/// Point moved by a vector.
inline dntklPoint Plus(const dntklPoint& a, const dntklVector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
/// Sum of two vectors.
inline dntklVector Plus(const dntklVector& a, const dntklVector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
/// Difference of two points.
inline dntklVector Minus(const dntklPoint& a, const dntklPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
/// Difference of two vectors.
inline dntklVector Minus(const dntklVector& a, const dntklVector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
/// Vector scaled by s.
inline dntklVector Times(const dntklVector& a, double s) {
    return {s * a.x, s * a.y, s * a.z};
}
/// Point with every coordinate divided by d.
inline dntklPoint DividedBy(const dntklPoint& a, double d) {
    return {a.x / d, a.y / d, a.z / d};
}
/// Vector divided by d.
inline dntklVector DividedBy(const dntklVector& a, double d) {
    return {a.x / d, a.y / d, a.z / d};
}
/// Cross product.
inline dntklVector Cross(const dntklVector& a, const dntklVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Dot product.
inline double Dot(const dntklVector& a, const dntklVector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
/// Euclidean length.
inline double Length(const dntklVector& a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
/// Distance between two points.
inline double Distance(const dntklPoint& a, const dntklPoint& b) {
    return Length(Minus(a, b));
}
/// Makes a unit length in place and returns it; a zero vector stays zero.
inline dntklVector Normalize(dntklVector& a) {
    const double len = Length(a);
    if (len != 0.0)
        a = DividedBy(a, len);
    return a;
}
/// Copies b into a and returns a as a point.
inline dntklPoint Assign(dntklPoint& a, const dntklPoint& b) {
    a = b;
    return a;
}
/// Writes the coordinates into a raw triple.
inline void CopyTo(const dntklPoint& a, double* raw) {
    raw[0] = a.x;
    raw[1] = a.y;
    raw[2] = a.z;
}
inline void CopyTo(const dntklVector& a, double* raw) {
    raw[0] = a.x;
    raw[1] = a.y;
    raw[2] = a.z;
}
/// 1 when every coordinate is exactly equal.
inline int IsEqual(const dntklPoint& a, const dntklPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
/// 1 when every coordinate lies strictly within 1e-5 (model units) of the other's.
inline int IsNear(const dntklPoint& a, const dntklPoint& b) {
    const double tol = dntklLengthTolerance;
    return a.x - tol < b.x && b.x < a.x + tol && a.y - tol < b.y && b.y < a.y + tol && a.z - tol < b.z &&
           b.z < a.z + tol;
}
