// The math utility with its transform, point and vector objects (16-value row-vector transforms).
#pragma once

#include "host/api/IMathUtility.h"
#include "host/model/HostObject.h"

#include <array>

namespace kv::host {

using TransformData = std::array<double, 16>;

/// p' = (p·M)·s + t for a point, (v·M)·s for a vector (`point` false).
std::array<double, 3> ApplyTransform(const TransformData& t, const std::array<double, 3>& p, bool point);
/// `first` followed by `second`.
TransformData ComposeTransforms(const TransformData& first, const TransformData& second);
/// False when the matrix is singular or the scale zero.
bool InvertTransform(const TransformData& t, TransformData* inverse);

// Inverse and Multiply hand their result back through an out pointer, as a transform separate from
// this one. Order matters in a product: with row vectors, p·A·B applies A first, the order
// ComposeTransforms spells out.
class MathTransform final : public HostObject<IMathTransform> {
public:
    // The 16 values are taken unchecked, so a singular matrix or a zero scale can be held here; it
    // only shows when InvertTransform answers false.
    explicit MathTransform(const TransformData& data) : HostObject("transform"), data_(data) {}
    // Refers to the member itself, so it must not outlive this object.
    const TransformData& Data() const { return data_; }

    HRESULT get_ArrayData(VARIANT* data) override;
    HRESULT Inverse(IMathTransform** inverse) override;
    HRESULT Multiply(IMathTransform* other, IMathTransform** product) override;

private:
    TransformData data_;
};

// Differs from a vector in taking the translation. By the rule of ApplyTransform, with M the
// identity, s = 2 and t = (1, 0, 0), the point (1, 0, 0) goes to (3, 0, 0) but the vector (1, 0,
// 0) to (2, 0, 0).
class MathPoint final : public HostObject<IMathPoint> {
public:
    explicit MathPoint(const std::array<double, 3>& p) : HostObject("point"), p_(p) {}
    const std::array<double, 3>& Values() const { return p_; }
    HRESULT get_ArrayData(VARIANT* data) override;
    HRESULT MultiplyTransform(IMathTransform* transform, IMathPoint** point) override;

private:
    std::array<double, 3> p_;
};

class MathVector final : public HostObject<IMathVector> {
public:
    // Stored as given, not brought to unit length; (0, 0, 0) is accepted too, though it has no
    // direction.
    explicit MathVector(const std::array<double, 3>& v) : HostObject("vector"), v_(v) {}
    const std::array<double, 3>& Values() const { return v_; }
    HRESULT get_ArrayData(VARIANT* data) override;
    HRESULT MultiplyTransform(IMathTransform* transform, IMathVector** vector) override;
    HRESULT Cross(IMathVector* other, IMathVector** product) override;
    HRESULT Normalise(IMathVector** unit) override;
    HRESULT Dot(IMathVector* other, double* product) override;
    HRESULT GetLength(double* length) override;

private:
    std::array<double, 3> v_;
};

// Adds no data of its own. The objects' constructors take arrays of fixed size, so a caller's
// VARIANT has to be turned into exactly 16 or 3 numbers before one can be built.
class MathUtility final : public HostObject<IMathUtility> {
public:
    MathUtility() : HostObject("math utility") {}
    HRESULT CreateTransform(VARIANT data, IMathTransform** transform) override;
    HRESULT CreatePoint(VARIANT data, IMathPoint** point) override;
    HRESULT CreateVector(VARIANT data, IMathVector** vector) override;
};

} // namespace kv::host
