// The math utility and its transform, point and vector objects. Transform data is 16 doubles:
// [0..8] matrix M by rows, [9..11] translation t, [12] scale s, [13..15] zero; a point p (a row
// vector) maps to (p·M)·s + t and a vector v to (v·M)·s.
#pragma once

#include "host/api/iids.h"

struct IMathTransform : IDispatch {
    using ChainBase = IDispatch;
    /// The 16 values as a SAFEARRAY of VT_R8.
    virtual HRESULT get_ArrayData(VARIANT* data) = 0;
    virtual HRESULT Inverse(IMathTransform** inverse) = 0;
    /// This transform followed by `other`.
    virtual HRESULT Multiply(IMathTransform* other, IMathTransform** product) = 0;
};

KV_DECLARE_INTERFACE_ID(IMathTransform, IID_IMathTransform);

struct IMathPoint : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_ArrayData(VARIANT* data) = 0;
    virtual HRESULT MultiplyTransform(IMathTransform* transform, IMathPoint** point) = 0;
};

KV_DECLARE_INTERFACE_ID(IMathPoint, IID_IMathPoint);

struct IMathVector : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_ArrayData(VARIANT* data) = 0;
    virtual HRESULT MultiplyTransform(IMathTransform* transform, IMathVector** vector) = 0;
    virtual HRESULT Cross(IMathVector* other, IMathVector** product) = 0;
    /// The unit vector; E_FAIL for a zero vector.
    virtual HRESULT Normalise(IMathVector** unit) = 0;
    virtual HRESULT Dot(IMathVector* other, double* product) = 0;
    virtual HRESULT GetLength(double* length) = 0;
};

KV_DECLARE_INTERFACE_ID(IMathVector, IID_IMathVector);

struct IMathUtility : IDispatch {
    using ChainBase = IDispatch;
    /// From 16 values in a VARIANT holding a SAFEARRAY of VT_R8 (or VT_VARIANT numbers).
    virtual HRESULT CreateTransform(VARIANT data, IMathTransform** transform) = 0;
    virtual HRESULT CreatePoint(VARIANT data, IMathPoint** point) = 0;
    virtual HRESULT CreateVector(VARIANT data, IMathVector** vector) = 0;
};

KV_DECLARE_INTERFACE_ID(IMathUtility, IID_IMathUtility);
