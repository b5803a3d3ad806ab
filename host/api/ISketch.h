// A sketch: its segments and points with explicit geometry, its placement and the checks the
// features built on it ask for. Value lists are in sketch coordinates (metres): the sketch plane's
// x axis, y axis (normal × x) and normal; a 3D sketch's sketch coordinates are model coordinates.
#pragma once

#include "host/api/IEntity.h"

struct IMathTransform;
struct ISketchPoint;
struct ISketchSegment;

/// Enumerates sketch segments in creation order.
struct IEnumSketchSegments : IDispatch {
    using ChainBase = IDispatch;
    /// S_OK while `count` items are handed out (one reference each), S_FALSE (with fewer fetched)
    /// at the end.
    virtual HRESULT Next(ULONG count, ISketchSegment** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSketchSegments** copy) = 0;
};

KV_DECLARE_INTERFACE_ID(IEnumSketchSegments, IID_IEnumSketchSegments);

/// Enumerates sketch points in sketch order.
struct IEnumSketchPoints : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT Next(ULONG count, ISketchPoint** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSketchPoints** copy) = 0;
};

KV_DECLARE_INTERFACE_ID(IEnumSketchPoints, IID_IEnumSketchPoints);

/// Asked for IFeature, a sketch answers its own feature ("ProfileFeature"/"3DProfileFeature").
struct ISketch : IEntity {
    using ChainBase = IEntity;
    /// 0 a 2D sketch, 1 a 3D sketch.
    virtual HRESULT GetKind(SHORT* kind) = 0;

    /// The sketch's points, 3 values each (x, y, z).
    virtual HRESULT GetPointCount(LONG* count) = 0;
    virtual HRESULT GetPoints(VARIANT* values) = 0;
    /// Lines, 7 values each: start 3, end 3, construction flag (1 construction, 0 not).
    virtual HRESULT GetLineCount(LONG* count) = 0;
    virtual HRESULT GetLines(VARIANT* values) = 0;
    /// Arcs and circles, 11 values each: centre 3, start 3, end 3, radius, direction (+1
    /// counter-clockwise about the sketch normal, -1 clockwise).
    virtual HRESULT GetArcCount(LONG* count) = 0;
    virtual HRESULT GetArcs(VARIANT* values) = 0;
    /// Ellipses, 20 values each: centre 3, major-axis end 3, minor-axis end 3, start 3, end 3,
    /// major radius, minor radius, construction flag, two spare zeros.
    virtual HRESULT GetEllipseCount(LONG* count) = 0;
    virtual HRESULT GetEllipses(VARIANT* values) = 0;
    /// One row of 16 values per point a spline passes through: spline number (from 1), point
    /// number (from 1), the point 3, point count of its spline, ten spare zeros.
    virtual HRESULT GetSplineCount(LONG* count) = 0;
    virtual HRESULT GetSplines(VARIANT* values) = 0;

    /// The segments in creation order.
    virtual HRESULT EnumSegments(IEnumSketchSegments** segments) = 0;
    /// The points in sketch order (named "Point1", "Point2", … in this order).
    virtual HRESULT EnumPoints(IEnumSketchPoints** points) = 0;

    /// Model to sketch coordinates, 16 values in the math utility's layout (the identity for a
    /// 3D sketch); `values` untouched on failure.
    virtual HRESULT GetModelToSketchTransform(double* values) = 0;
    virtual HRESULT get_ModelToSketchTransform(IMathTransform** transform) = 0;
    /// 13 values: origin 3, x axis 3, y axis 3, normal 3, kind (0 2D, 1 3D).
    virtual HRESULT GetPlacementRecord(double* record) = 0;
    /// Kind 2: the profile count its owning feature uses (0 when no feature owns the sketch), the
    /// closed contour count, the open contour count. Other kinds answer E_INVALIDARG.
    virtual HRESULT GetUsage(LONG kind, LONG* first, LONG* second, LONG* third) = 0;
    /// Code 20: (valid, closed): 1 when the sketch holds geometry whose contours are all well
    /// chained, 1 when every contour is closed. Code 22: (closed contour count, open contour
    /// count). Construction geometry takes no part. `ok` is 1 when the code is known.
    virtual HRESULT Check(LONG code, LONG* first, LONG* second, VARIANT_BOOL* ok) = 0;
    /// Four lines from corner to corner in sketch coordinates, into this sketch while it is open
    /// for editing; 1 when drawn.
    virtual HRESULT CreateCornerRectangle(double x1, double y1, double z1, double x2, double y2, double z2,
                                          VARIANT_BOOL construction, VARIANT_BOOL* done) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketch, IID_ISketch);
