/*
 * Implements transforms, points and vectors as COM-style objects over plain arrays of doubles.
 * Three free functions hold the transform arithmetic, and the object methods check their
 * arguments, call them and wrap the result in a new object, leaving their own values as they were.
 * Coordinates are row vectors multiplied from the left: entries 0 to 8 of a transform are the
 * matrix by rows, 9 to 11 the translation and 12 the scale. A missing output pointer answers
 * E_POINTER before other work is done.
 */
#include "host/geometry/MathObjects.h"

#include "host/geometry/EntitySelection.h"
#include "host/model/VariantArrays.h"

#include <cmath>

namespace kv::host {

namespace {

// Null and a foreign implementation of the interface both give null here, which callers turn into
// E_INVALIDARG. The pointer reaches into the object, so it is good only while that object lives.
const TransformData* DataOf(IMathTransform* transform) {
    auto* object = dynamic_cast<MathTransform*>(transform);
    return object ? &object->Data() : nullptr;
}

const std::array<double, 3>* ValuesOf(IMathVector* vector) {
    auto* object = dynamic_cast<MathVector*>(vector);
    return object ? &object->Values() : nullptr;
}

// Values past the third are ignored; on failure `out` is left unwritten.
bool ThreeFrom(const VARIANT& data, std::array<double, 3>* out) {
    std::vector<double> values;
    if (!VariantToDoubles(data, &values) || values.size() < 3)
        return false;
    *out = {values[0], values[1], values[2]};
    return true;
}

} // namespace

// The scale multiplies the matrix part but not the translation, which is added for points only.
// With an identity matrix, scale 2 and translation (5, 0, 0), (1, 0, 0) becomes (7, 0, 0) as a
// point and (2, 0, 0) as a direction.
std::array<double, 3> ApplyTransform(const TransformData& t, const std::array<double, 3>& p, bool point) {
    std::array<double, 3> r{};
    for (int j = 0; j < 3; ++j) {
        r[j] = (p[0] * t[j] + p[1] * t[3 + j] + p[2] * t[6 + j]) * t[12];
        if (point)
            r[j] += t[9 + j];
    }
    return r;
}

// The result applies `a` first, then `b`, so the order of arguments matters.
TransformData ComposeTransforms(const TransformData& a, const TransformData& b) {
    // (p·Ma·sa + ta)·Mb·sb + tb = p·(Ma·Mb)·(sa·sb) + (ta·Mb·sb + tb).
    TransformData r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a[3 * i + k] * b[3 * k + j];
            r[3 * i + j] = sum;
        }
    }
    // The translation of `a` goes through `b` as a point, picking up the matrix, scale and
    // translation of `b`. If `a` moves by (1, 0, 0) and `b` scales by 3 and moves by (0, 0, 5),
    // the result moves by (3, 0, 5).
    const std::array<double, 3> moved = ApplyTransform(b, {a[9], a[10], a[11]}, true);
    r[9] = moved[0];
    r[10] = moved[1];
    r[11] = moved[2];
    r[12] = a[12] * b[12];
    return r;
}

// Answers false for a singular matrix or a zero scale, leaving `inverse` unwritten.
bool InvertTransform(const TransformData& t, TransformData* inverse) {
    const double* m = t.data();
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                       m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (std::fabs(det) < 1e-300 || t[12] == 0)
        return false;
    TransformData r{};
    // The nine entries are the transposed cofactors over the determinant, so the matrix need not
    // be a pure rotation.
    r[0] = (m[4] * m[8] - m[5] * m[7]) / det;
    r[1] = (m[2] * m[7] - m[1] * m[8]) / det;
    r[2] = (m[1] * m[5] - m[2] * m[4]) / det;
    r[3] = (m[5] * m[6] - m[3] * m[8]) / det;
    r[4] = (m[0] * m[8] - m[2] * m[6]) / det;
    r[5] = (m[2] * m[3] - m[0] * m[5]) / det;
    r[6] = (m[3] * m[7] - m[4] * m[6]) / det;
    r[7] = (m[1] * m[6] - m[0] * m[7]) / det;
    r[8] = (m[0] * m[4] - m[1] * m[3]) / det;
    // Must be set before the ApplyTransform call below, which multiplies by it. For an identity
    // matrix, scale 2 and translation (4, 0, 0), the inverse has scale 0.5 and translation (-2, 0,
    // 0).
    r[12] = 1 / t[12];
    // p = (p' − t)·M⁻¹ / s.
    const std::array<double, 3> back = ApplyTransform(r, {-t[9], -t[10], -t[11]}, false);
    r[9] = back[0];
    r[10] = back[1];
    r[11] = back[2];
    *inverse = r;
    return true;
}

HRESULT MathTransform::get_ArrayData(VARIANT* data) {
    if (!data)
        return E_POINTER;
    DoublesToVariant(std::vector<double>(data_.begin(), data_.end()), data);
    return S_OK;
}

HRESULT MathTransform::Inverse(IMathTransform** inverse) {
    if (!inverse)
        return E_POINTER;
    TransformData r;
    if (!InvertTransform(data_, &r))
        return E_FAIL;
    *inverse = new MathTransform(r);
    return S_OK;
}

// This transform acts first and `other` second.
HRESULT MathTransform::Multiply(IMathTransform* other, IMathTransform** product) {
    if (!product)
        return E_POINTER;
    const TransformData* b = DataOf(other);
    if (!b)
        return E_INVALIDARG;
    *product = new MathTransform(ComposeTransforms(data_, *b));
    return S_OK;
}

HRESULT MathPoint::get_ArrayData(VARIANT* data) {
    if (!data)
        return E_POINTER;
    DoublesToVariant({p_[0], p_[1], p_[2]}, data);
    return S_OK;
}

HRESULT MathPoint::MultiplyTransform(IMathTransform* transform, IMathPoint** point) {
    if (!point)
        return E_POINTER;
    const TransformData* t = DataOf(transform);
    if (!t)
        return E_INVALIDARG;
    *point = new MathPoint(ApplyTransform(*t, p_, true));
    return S_OK;
}

HRESULT MathVector::get_ArrayData(VARIANT* data) {
    if (!data)
        return E_POINTER;
    DoublesToVariant({v_[0], v_[1], v_[2]}, data);
    return S_OK;
}

// The translation has no effect, but the scale does, so a unit vector may come back with another
// length.
HRESULT MathVector::MultiplyTransform(IMathTransform* transform, IMathVector** vector) {
    if (!vector)
        return E_POINTER;
    const TransformData* t = DataOf(transform);
    if (!t)
        return E_INVALIDARG;
    *vector = new MathVector(ApplyTransform(*t, v_, false));
    return S_OK;
}

// The order sets the sign: (1, 0, 0) crossed with (0, 1, 0) gives (0, 0, 1), and the reverse gives
// (0, 0, -1).
HRESULT MathVector::Cross(IMathVector* other, IMathVector** product) {
    if (!product)
        return E_POINTER;
    const std::array<double, 3>* w = ValuesOf(other);
    if (!w)
        return E_INVALIDARG;
    const auto& b = *w;
    *product = new MathVector(
        {v_[1] * b[2] - v_[2] * b[1], v_[2] * b[0] - v_[0] * b[2], v_[0] * b[1] - v_[1] * b[0]});
    return S_OK;
}

HRESULT MathVector::Normalise(IMathVector** unit) {
    if (!unit)
        return E_POINTER;
    const double length = std::sqrt(v_[0] * v_[0] + v_[1] * v_[1] + v_[2] * v_[2]);
    // A zero vector has no direction, and dividing by its length would give NaNs.
    if (length == 0)
        return E_FAIL;
    *unit = new MathVector({v_[0] / length, v_[1] / length, v_[2] / length});
    return S_OK;
}

HRESULT MathVector::Dot(IMathVector* other, double* product) {
    if (!product)
        return E_POINTER;
    const std::array<double, 3>* w = ValuesOf(other);
    if (!w)
        return E_INVALIDARG;
    *product = v_[0] * (*w)[0] + v_[1] * (*w)[1] + v_[2] * (*w)[2];
    return S_OK;
}

HRESULT MathVector::GetLength(double* length) {
    if (!length)
        return E_POINTER;
    *length = std::sqrt(v_[0] * v_[0] + v_[1] * v_[1] + v_[2] * v_[2]);
    return S_OK;
}

HRESULT MathUtility::CreateTransform(VARIANT data, IMathTransform** transform) {
    if (!transform)
        return E_POINTER;
    std::vector<double> values;
    // Thirteen values are the least that include the scale at index 12.
    if (!VariantToDoubles(data, &values) || values.size() < 13)
        return E_INVALIDARG;
    // Zeroed first, so that with 13 values given entries 13 to 15 are 0; of 20 values only the
    // first 16 are taken.
    TransformData t{};
    std::copy(values.begin(), values.begin() + std::min<size_t>(values.size(), 16), t.begin());
    *transform = new MathTransform(t);
    return S_OK;
}

HRESULT MathUtility::CreatePoint(VARIANT data, IMathPoint** point) {
    if (!point)
        return E_POINTER;
    std::array<double, 3> p;
    if (!ThreeFrom(data, &p))
        return E_INVALIDARG;
    *point = new MathPoint(p);
    return S_OK;
}

HRESULT MathUtility::CreateVector(VARIANT data, IMathVector** vector) {
    if (!vector)
        return E_POINTER;
    std::array<double, 3> v;
    if (!ThreeFrom(data, &v))
        return E_INVALIDARG;
    *vector = new MathVector(v);
    return S_OK;
}

} // namespace kv::host
