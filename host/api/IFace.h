// A face of a body, with its loops in the host's order (outer loop first).
#pragma once

#include "host/api/IEntity.h"

struct IBody2;
struct IEnumLoops;
struct IFace2;
struct ILoop2;
struct ISurface;

namespace kv::host {

/// FaceInSurfaceSense's answers: the face normal against its surface's normal.
inline constexpr VARIANT_BOOL kFaceAlongSurface = 0;
inline constexpr VARIANT_BOOL kFaceOppositeSurface = 1;

} // namespace kv::host

struct IFace : IEntity {
    using ChainBase = IEntity;
    /// kv::host::kFaceOppositeSurface when the face normal is opposite to the surface normal.
    virtual HRESULT FaceInSurfaceSense(VARIANT_BOOL* opposite) = 0;
    /// The untrimmed surface in its own sense.
    virtual HRESULT IGetSurface(ISurface** surface) = 0;
    /// Exact box of the trimmed face: low x, y, z, high x, y, z.
    virtual HRESULT IGetBox(double* box) = 0;
    /// u min, u max, v min, v max.
    virtual HRESULT IGetUVBounds(double* bounds) = 0;
    /// Nearest point of the trimmed face: x, y, z, u, v.
    virtual HRESULT IGetClosestPointOn(double x, double y, double z, double* point) = 0;
    virtual HRESULT GetArea(double* area) = 0;
    /// The next face in body order; null (S_OK) after the last.
    virtual HRESULT IGetNextFace(IFace2** next) = 0;
    virtual HRESULT IGetBody(IBody2** body) = 0;
    virtual HRESULT IGetFirstLoop(ILoop2** loop) = 0;
    virtual HRESULT GetLoopCount(LONG* count) = 0;
    virtual HRESULT EnumLoops(IEnumLoops** loops) = 0;
    /// Distinct edges of all loops.
    virtual HRESULT GetEdgeCount(LONG* count) = 0;
    /// The distinct edges in loop order: a SAFEARRAY of VT_DISPATCH in a VARIANT.
    virtual HRESULT GetEdges(VARIANT* edges) = 0;
    /// A temporary sheet body from a copy of the face (face id copied).
    virtual HRESULT ICreateSheetBody(IBody2** sheet) = 0;
    /// 0 until set; survives copies, transforms and the operations that keep the face.
    virtual HRESULT GetFaceId(LONG* id) = 0;
    virtual HRESULT SetFaceId(LONG id) = 0;
    /// 1 when `other` is this face.
    virtual HRESULT IsSame(IFace* other, VARIANT_BOOL* same) = 0;
    /// 1 when `other` lies on this face's surface (within 1e-7) and the two faces touch or overlap.
    virtual HRESULT IsCoincident(IFace* other, VARIANT_BOOL* coincident) = 0;
    /// Triangles of the face's display mesh (`flag` 1).
    virtual HRESULT GetTessTriangleCount(LONG flag, LONG* count) = 0;
    /// 9 floats per triangle, corners in outward order.
    virtual HRESULT IGetTessTriangles(LONG flag, float* corners) = 0;
};

KV_DECLARE_INTERFACE_ID(IFace, IID_IFace);

struct ICurve;
struct IEdge;

struct IFace2 : IFace {
    using ChainBase = IFace;
    /// Splits this face of a temporary body along `curve` (which lies on it): the number of new
    /// edges and of faces the face became (0 faces: not split, the body unchanged).
    virtual HRESULT SplitAlongCurveCount(ICurve* curve, LONG* newEdges, LONG* newFaces) = 0;
    /// The edges and faces of the split just counted for `curve` (splitting now when it was not),
    /// in caller-sized arrays of those counts, one reference per entry.
    virtual HRESULT SplitAlongCurve(ICurve* curve, LONG edgeCount, IEdge** edges, LONG faceCount,
                                    IFace2** faces) = 0;
    /// The entity's own nine appearance values (VT_ARRAY | VT_R8); S_FALSE and nothing written
    /// when it has none.
    virtual HRESULT GetMaterialPropertyValues(VARIANT* values) = 0;
    /// Nine values, each within 0–1; E_INVALIDARG otherwise.
    virtual HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) = 0;
    /// Drops the entity's own appearance: the level above shows through.
    virtual HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) = 0;
    /// The sheet body holding this face and the `count` faces of `faces` (its dispatch interface,
    /// with a reference for the caller). S_FALSE and null when the face's body is no sheet body or
    /// a listed object is no face of it.
    virtual HRESULT GetSheetEntity(LONG count, IDispatch** faces, IDispatch** sheet) = 0;
    /// 1 when the point of the face's surface at (u, v) lies on the trimmed face, its boundary
    /// included (within the modeler's tolerance).
    virtual HRESULT IsPointOnFace(double u, double v, VARIANT_BOOL* on) = 0;
    /// A temporary sheet body: the part of the face inside the axis-aligned box from `low` to
    /// `high` (x, y, z each). S_FALSE and a null body when no part of the face lies inside.
    virtual HRESULT IGetBoxBody(const double* low, const double* high, IBody2** body) = 0;
    /// Merges the edges of this face that lie on one curve (the faces stay); 1 when done. The
    /// face and the edges left whole keep their objects.
    virtual HRESULT RemoveRedundantTopology(VARIANT_BOOL* done) = 0;
    /// The face's trimmed geometry as B-splines in one array of doubles (VT_ARRAY | VT_R8), for
    /// readers that want it without walking the topology. Some elements pack two 32-bit integers,
    /// written (lo, hi) below: lo in the low half of the element's bits, hi in the high half.
    /// - A[0] = (n, m): n header words, m trim curves; then c = (n + 1) / 2 elements of header
    ///   words, two per element: (face id, loop count), so n = 2 and c = 1.
    /// - Per trim curve i, two elements A[c + 1 + 2i] = (x, order) and A[c + 2 + 2i] = (y, z): x
    ///   knots, y coordinates per control point (2: u, v; 3: u, v, weight), z control points. The
    ///   curves are the face's coedges as parameter-space B-splines, loop by loop.
    /// - Then per curve its x knots, its z Greville abscissae (the parameter each control point
    ///   belongs to: the mean of its order - 1 inner knots) and its z control points.
    /// - A[d] = (dimension, 0): 3 for a polynomial surface, 4 for a rational one. The array ends
    ///   here unless `withSurface` is set.
    /// - With the surface: A[d + 1] = (u knots, v knots), A[d + 2] = (u count, v count), A[d + 3] =
    ///   (u order, v order); the u then v knots; the u then v Greville abscissae; the control
    ///   points, u outer, each x, y, z (and the weight for dimension 4); last (length, 0), the
    ///   array's own element count.
    /// Both parameter directions are given non-periodic. `reserved` must be 0.
    virtual HRESULT GetPackedTrimData(VARIANT_BOOL withSurface, LONG reserved, VARIANT* data) = 0;
    /// The face's collection (IEntityCollection.h); recorded: always an empty one.
    virtual HRESULT GetCollection(IDispatch** collection) = 0;
    /// As IEdge::SetDisplayOverride: the face drawn in the colour while `on`.
    virtual HRESULT SetDisplayOverride(LONG mode, double red, double green, double blue, VARIANT_BOOL on) = 0;
};

KV_DECLARE_INTERFACE_ID(IFace2, IID_IFace2);
