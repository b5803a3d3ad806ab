// Sketch segments of every kind and sketch points. Each segment object answers its kind's
// interface, ISketchSegment and IEntity with one pointer; points answer ISketchPoint and
// IPositionedEntity.
#pragma once

#include "host/api/IVertex.h"

struct ICurve;
struct IEnumEdges;
struct IEnumSketchPoints;
struct ISketch;

/// A point of a sketch: a segment's end, centre or spline point, or a free point.
struct ISketchPoint : IPositionedEntity {
    using ChainBase = IPositionedEntity;
    /// Sketch coordinates (metres).
    virtual HRESULT get_X(double* x) = 0;
    virtual HRESULT get_Y(double* y) = 0;
    virtual HRESULT get_Z(double* z) = 0;
    virtual HRESULT GetSketch(ISketch** sketch) = 0;
    /// "Point1", "Point2", … in sketch order.
    virtual HRESULT GetName(BSTR* name) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchPoint, IID_ISketchPoint);

struct ISketchSegment : IEntity {
    using ChainBase = IEntity;
    /// 0 line, 1 arc, 2 ellipse, 3 spline, 4 text, 5 parabola.
    virtual HRESULT GetKind(LONG* kind) = 0;
    virtual HRESULT GetSketch(ISketch** sketch) = 0;
    /// A new curve (model coordinates) bounded to the segment; it stays valid after the sketch
    /// goes away.
    virtual HRESULT GetCurve(ICurve** curve) = 0;
    /// "Line1", "Arc2", … per kind in creation order.
    virtual HRESULT GetName(BSTR* name) = 0;
    virtual HRESULT get_ConstructionGeometry(VARIANT_BOOL* construction) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchSegment, IID_ISketchSegment);

struct ISketchLine : ISketchSegment {
    using ChainBase = ISketchSegment;
    virtual HRESULT GetStartPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetEndPoint(ISketchPoint** point) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchLine, IID_ISketchLine);

struct ISketchArc : ISketchSegment {
    using ChainBase = ISketchSegment;
    virtual HRESULT GetStartPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetEndPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetCenterPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetRadius(double* radius) = 0;
    /// +1 counter-clockwise about the normal, -1 clockwise.
    virtual HRESULT GetRotationDir(LONG* direction) = 0;
    /// 1 for construction geometry, 0 otherwise.
    virtual HRESULT GetConstructionFlag(LONG* flag) = 0;
    /// The arc's normal, 3 values (model coordinates).
    virtual HRESULT IGetNormalVector(double* normal) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchArc, IID_ISketchArc);

struct ISketchEllipse : ISketchSegment {
    using ChainBase = ISketchSegment;
    virtual HRESULT GetStartPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetEndPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetCenterPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetMajorPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetMinorPoint(ISketchPoint** point) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchEllipse, IID_ISketchEllipse);

struct ISketchSpline : ISketchSegment {
    using ChainBase = ISketchSegment;
    /// The points the spline passes through, in order.
    virtual HRESULT EnumPoints(IEnumSketchPoints** points) = 0;
    virtual HRESULT GetPointCount(LONG* count) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchSpline, IID_ISketchSpline);

struct ISketchText : ISketchSegment {
    using ChainBase = ISketchSegment;
    virtual HRESULT GetText(BSTR* text) = 0;
    /// The text's outline edges; the host keeps no glyph outlines, so the enumeration is empty.
    virtual HRESULT EnumSubEntities(IEnumEdges** edges) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchText, IID_ISketchText);

struct ISketchParabola : ISketchSegment {
    using ChainBase = ISketchSegment;
    virtual HRESULT GetStartPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetEndPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetFocalPoint(ISketchPoint** point) = 0;
    virtual HRESULT GetApexPoint(ISketchPoint** point) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchParabola, IID_ISketchParabola);
