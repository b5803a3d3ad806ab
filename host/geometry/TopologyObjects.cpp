// Faces, loops, coedges, edges and vertices of a body.
#include "host/api/IEnumCoEdges.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IEnumLoops.h"
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BodyObject.h"
#include "host/geometry/CurveSurfaceObjects.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/EnumObject.h"
#include "host/geometry/GeometryQueries.h"
#include "host/geometry/SurfaceProjection.h"
#include "host/geometry/Tessellation.h"
#include "host/model/VariantArrays.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2dConvert.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <numbers>

namespace kv::host {

namespace {

/// Hands out an entity of the body (null index → null answer).
template <class I, class T> HRESULT Answer(T* object, I** out) {
    *out = object;
    // A null object is still S_OK, so a caller walking faces, loops or coedges must test the
    // pointer and not the HRESULT to find the end.
    return S_OK;
}

/// The body's edge's 3D curve with its range; null for an edge without one.
Handle(Geom_Curve) EdgeCurve(BodyObject* body, int edge, double* first, double* last) {
    // A reference into the entry the body keeps for this edge. The range is written even when the
    // curve is null, so callers test the returned handle before they use first and last.
    const BodyObject::KeptEdge& kept = body->KeptEdgeGeometry(edge);
    *first = kept.first;
    *last = kept.last;
    // The handle shares the body's own curve. The callers here only read it;
    // EdgeObject::IGetCurve, which gives a curve away, copies it first.
    return kept.curve;
}

/// Point and unit tangent (scaled by `sign`) at t.
bool PointAndTangent(const Handle(Geom_Curve) & curve, double t, double sign, double* out) {
    // Fills six doubles, the point and then the direction. With a derivative of (0, 0, 2) and sign
    // -1 the last three are (0, 0, -1). On failure out is left untouched.
    gp_Pnt p;
    gp_Vec d1;
    curve->D1(t, p, d1);
    // A vanishing derivative has no direction, and Normalize would raise an exception on a zero
    // vector, so the test has to come first.
    if (d1.Magnitude() < 1e-300)
        return false;
    d1.Normalize();
    d1 *= sign;
    const double values[6] = {p.X(), p.Y(), p.Z(), d1.X(), d1.Y(), d1.Z()};
    std::copy(values, values + 6, out);
    return true;
}

} // namespace

// ---- face ----

HRESULT FaceObject::FaceInSurfaceSense(VARIANT_BOOL* opposite) {
    if (!opposite)
        return E_POINTER;
    // The surface that IGetSurface hands out carries no face orientation, so a caller needs this
    // answer to turn a surface normal into the face's normal. A reversed face is the opposite
    // case.
    return Log("FaceInSurfaceSense", Live([&]() -> HRESULT {
                   *opposite = Presented().face.Orientation() == TopAbs_REVERSED ? kFaceOppositeSurface
                                                                                 : kFaceAlongSurface;
                   return S_OK;
               }));
}

// The surface is prepared once per face and kept with the body; later calls wrap the same
// SurfaceProjection in a new SurfaceObject.
HRESULT FaceObject::IGetSurface(ISurface** surface) {
    if (!surface)
        return E_POINTER;
    return Log("IGetSurface", Live([&]() -> HRESULT {
                   // This must stay a reference: assigning to it below is what stores the result
                   // in the body's entry for the face.
                   std::shared_ptr<const SurfaceProjection>& kept = Body()->KeptFaceGeometry(Index()).surface;
                   if (!kept) {
                       const Handle(Geom_Surface) s = BRep_Tool::Surface(Presented().face);
                       // A face may carry a triangulation without a geometric surface, and then
                       // there is nothing to copy.
                       if (s.IsNull())
                           return E_FAIL;
                       // Works on a copy so that the object given to the caller does not share its
                       // geometry with the body's face. Copy returns the general geometry type,
                       // hence the DownCast.
                       kept = std::make_shared<const SurfaceProjection>(
                           BasisSurface(Handle(Geom_Surface)::DownCast(s->Copy())));
                   }
                   *surface = new SurfaceObject(kept);
                   return S_OK;
               }));
}

HRESULT FaceObject::IGetBox(double* box) {
    if (!box)
        return E_POINTER;
    return Log("IGetBox", Live([&]() -> HRESULT {
                   // Computed into a local array first, so the caller's six doubles stay as they
                   // were when ExactBox fails.
                   double b[6];
                   if (!ExactBox(Presented().face, b))
                       return E_FAIL;
                   std::copy(b, b + 6, box);
                   return S_OK;
               }));
}

HRESULT FaceObject::IGetUVBounds(double* bounds) {
    if (!bounds)
        return E_POINTER;
    return Log("IGetUVBounds", Live([&]() -> HRESULT {
                   // An empty optional means not computed yet. As in IGetSurface, the reference
                   // writes the result back into the body's entry.
                   std::optional<std::array<double, 4>>& kept = Body()->KeptFaceGeometry(Index()).uvBounds;
                   if (!kept) {
                       double u0, u1, v0, v1;
                       BRepTools::UVBounds(Presented().face, u0, u1, v0, v1);
                       kept = std::array<double, 4>{u0, u1, v0, v1};
                   }
                   // The order is u low, u high, v low, v high. A face spanning u from 0 to 2 and
                   // v from 0 to 5 gives 0, 2, 0, 5, not the two corners one after the other.
                   std::copy(kept->begin(), kept->end(), bounds);
                   return S_OK;
               }));
}

HRESULT FaceObject::IGetClosestPointOn(double x, double y, double z, double* point) {
    if (!point)
        return E_POINTER;
    return Log("IGetClosestPointOn", Live([&]() -> HRESULT {
                   // The target point goes in as the first shape and the face as the second, which
                   // is why the results below are read with the calls for shape 2. The trimmed
                   // face is measured, not its unbounded surface.
                   const TopoDS_Vertex target = BRepBuilderAPI_MakeVertex(gp_Pnt(x, y, z));
                   BRepExtrema_DistShapeShape distance(target, Presented().face);
                   if (!distance.IsDone() || distance.NbSolution() == 0)
                       return E_FAIL;
                   // Solutions count from 1. Where several points are equally near, the first one
                   // is the answer.
                   const gp_Pnt p = distance.PointOnShape2(1);
                   double u = 0, v = 0;
                   // Surface parameters exist for a solution inside the face; asking for them when
                   // the nearest point lies on an edge or a vertex raises an exception. In those
                   // cases u and v stay 0.
                   if (distance.SupportTypeShape2(1) == BRepExtrema_IsInFace)
                       distance.ParOnFaceS2(1, u, v);
                   const double values[5] = {p.X(), p.Y(), p.Z(), u, v};
                   std::copy(values, values + 5, point);
                   return S_OK;
               }));
}

HRESULT FaceObject::GetArea(double* area) {
    if (!area)
        return E_POINTER;
    return Log("GetArea", Live([&]() -> HRESULT {
                   // With the default density of 1, the mass of the surface properties is the
                   // area.
                   GProp_GProps props;
                   BRepGProp::SurfaceProperties(Presented().face, props);
                   *area = props.Mass();
                   return S_OK;
               }));
}

HRESULT FaceObject::IGetNextFace(IFace2** next) {
    if (!next)
        return E_POINTER;
    // Next means next in the body's index order, so face 0 leads to face 1 whether or not the two
    // touch.
    return Live([&]() -> HRESULT { return Answer(Body()->Face(Index() + 1), next); });
}

HRESULT FaceObject::IGetBody(IBody2** body) {
    if (!body)
        return E_POINTER;
    return Live([&]() -> HRESULT { return HandOut(static_cast<IBody2*>(Body()), body); });
}

HRESULT FaceObject::IGetFirstLoop(ILoop2** loop) {
    if (!loop)
        return E_POINTER;
    return Log("IGetFirstLoop", Live([&]() -> HRESULT {
                   // The first loop is the front of the same list that LoopObject::IGetNext
                   // searches, so the two calls together walk the loops of the face. A face
                   // without loops answers null with S_OK.
                   const std::vector<int>& loops = Presented().loops;
                   return Answer(loops.empty() ? nullptr : Body()->Loop(loops.front()), loop);
               }));
}

HRESULT FaceObject::GetLoopCount(LONG* count) {
    if (!count)
        return E_POINTER;
    return Log("GetLoopCount", Live([&]() -> HRESULT {
                   *count = static_cast<LONG>(Presented().loops.size());
                   return S_OK;
               }));
}

HRESULT FaceObject::EnumLoops(IEnumLoops** loops) {
    if (!loops)
        return E_POINTER;
    return Log("EnumLoops", Live([&]() -> HRESULT {
                   // The loops are listed in the order that IGetFirstLoop and IGetNext follow.
                   std::vector<ILoop2*> items;
                   for (int l : Presented().loops)
                       items.push_back(Body()->Loop(l));
                   *loops = new EnumObject<IEnumLoops, ILoop2>(std::move(items));
                   return S_OK;
               }));
}

HRESULT FaceObject::GetEdgeCount(LONG* count) {
    if (!count)
        return E_POINTER;
    // Counts the same FaceEdges list that GetEdges fills its array from, so both agree as long as
    // the body does not change in between.
    return Log("GetEdgeCount", Live([&]() -> HRESULT {
                   *count = static_cast<LONG>(Topology().FaceEdges(Index()).size());
                   return S_OK;
               }));
}

HRESULT FaceObject::GetEdges(VARIANT* edges) {
    if (!edges)
        return E_POINTER;
    return Log("GetEdges", Live([&]() -> HRESULT {
                   // Edge hands over a reference for each item. These are released once the
                   // VARIANT has been filled; without that the edge objects would never be freed.
                   std::vector<IDispatch*> items;
                   for (int e : Topology().FaceEdges(Index()))
                       items.push_back(Body()->Edge(e));
                   ObjectsToVariant(items, edges);
                   for (IDispatch* item : items)
                       item->Release();
                   return S_OK;
               }));
}

HRESULT FaceObject::ICreateSheetBody(IBody2** sheet) {
    if (!sheet)
        return E_POINTER;
    return Log(
        "ICreateSheetBody", Live([&]() -> HRESULT {
            // The flags copy the geometry but not the mesh, so the sheet shares no surfaces or
            // curves with the body it came from.
            BRepBuilderAPI_Copy copier(Presented().face, Standard_True, Standard_False);
            BodyObject* body = BodyObject::Create(copier.Shape(), Body()->OwnerDocument(),
                                                  Body()->OwnerDocumentTitle(), L"", false);
            // The new body holds this single face, so its index there is 0 whatever it is here.
            // Face 5 with id 42 becomes face 0 with id 42.
            body->SetFaceId(0, Body()->FaceId(Index()));
            // The lookup on this body may answer null, which means there is nothing to carry over.
            // The values are copied into the new body's entry, so later changes on one side do not
            // reach the other.
            if (const AttributeValues* values = Body()->EntityAttributes({kEntityFace, Index()}, false))
                *body->EntityAttributes({kEntityFace, 0}, true) = *values;
            *sheet = body;
            return S_OK;
        }));
}

// Hands out this face's body if it is a sheet body and the listed faces belong to it. Otherwise
// the answer is S_FALSE with a null sheet. An empty list passes, since no face contradicts the
// answer.
HRESULT FaceObject::GetSheetEntity(LONG count, IDispatch** faces, IDispatch** sheet) {
    if (!sheet || (count > 0 && !faces))
        return E_POINTER;
    *sheet = nullptr;
    // Checked after the output is cleared, so a negative count also leaves a null sheet behind.
    if (count < 0)
        return E_INVALIDARG;
    return Log("GetSheetEntity", Live([&]() -> HRESULT {
                   LONG type = -1;
                   if (Body()->GetType(&type) != S_OK || type != kBodySheet)
                       return S_FALSE;
                   for (LONG i = 0; i < count; ++i) {
                       IFace2* face = nullptr;
                       // The faces arrive as IDispatch and may be anything, so a null entry or an
                       // object without IFace2 ends the search with S_FALSE instead of an error.
                       if (!faces[i] ||
                           faces[i]->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&face)) != S_OK)
                           return S_FALSE;
                       IBody2* owner = nullptr;
                       const HRESULT hr = face->IGetBody(&owner);
                       face->Release();
                       // Bodies are compared by identity, through the same IBody2 base on both
                       // sides. The owner is needed only for this test, so its reference is given
                       // back before the result is acted on, on the failing path too.
                       const bool same = hr == S_OK && owner == static_cast<IBody2*>(Body());
                       if (owner)
                           owner->Release();
                       if (!same)
                           return S_FALSE;
                   }
                   return HandOut(static_cast<IDispatch*>(static_cast<IBody2*>(Body())), sheet);
               }));
}

HRESULT FaceObject::IsPointOnFace(double u, double v, VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    return Log("IsPointOnFace", Live([&]() -> HRESULT {
                   const TopoDS_Face& face = Presented().face;
                   // Classifies the parameter pair against the trimmed face, so a point in a hole
                   // is off the face although the surface exists there. The face's own tolerance
                   // decides what counts as being on the boundary.
                   BRepClass_FaceClassifier classifier(face, gp_Pnt2d(u, v), BRep_Tool::Tolerance(face));
                   const TopAbs_State state = classifier.State();
                   *on = state == TopAbs_IN || state == TopAbs_ON ? 1 : 0;
                   return S_OK;
               }));
}

HRESULT FaceObject::RemoveRedundantTopology(VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    *done = 0;
    return Log("RemoveRedundantTopology", Live([&]() -> HRESULT {
                   // Only edges of this face may merge, so every vertex off it is kept; the
                   // faces stay as they are.
                   TopTools_IndexedMapOfShape own;
                   // The maps compare shapes without regard to orientation, so a vertex is found
                   // again although the face and the body may reach it through differently
                   // oriented edges.
                   TopExp::MapShapes(Presented().face, TopAbs_VERTEX, own);
                   TopTools_IndexedMapOfShape all;
                   TopExp::MapShapes(Body()->Shape(), TopAbs_VERTEX, all);
                   std::vector<TopoDS_Shape> keep;
                   // Indexed maps count from 1. On a box, the body has 8 vertices and this face 4,
                   // so the other 4 go into the keep list and edges can merge only at the face's
                   // own corners.
                   for (int i = 1; i <= all.Extent(); ++i)
                       if (!own.Contains(all(i)))
                           keep.push_back(all(i));
                   Body()->UnifySameDomain(false, keep);
                   *done = 1;
                   return S_OK;
               }));
}

HRESULT FaceObject::IGetBoxBody(const double* low, const double* high, IBody2** body) {
    if (!low || !high || !body)
        return E_POINTER;
    *body = nullptr;
    return Log("IGetBoxBody", Live([&]() -> HRESULT {
                   const gp_Pnt a(low[0], low[1], low[2]), b(high[0], high[1], high[2]);
                   // The low corner must be strictly below the high one on all three axes. A flat
                   // box, say with equal z values, is refused here before the box is built.
                   if (a.X() >= b.X() || a.Y() >= b.Y() || a.Z() >= b.Z())
                       return E_INVALIDARG;
                   // Intersects the trimmed face with the solid box, so what remains is the part
                   // of the face inside it, possibly in several pieces.
                   BRepAlgoAPI_Common common(Presented().face, BRepPrimAPI_MakeBox(a, b).Shape());
                   if (!common.IsDone())
                       return E_FAIL;
                   // An intersection that finds nothing still counts as done, so the result has to
                   // be searched for a face. None means S_FALSE, and the body pointer stays null.
                   if (!TopExp_Explorer(common.Shape(), TopAbs_FACE).More())
                       return S_FALSE;
                   *body = BodyObject::Create(common.Shape(), Body()->OwnerDocument(),
                                              Body()->OwnerDocumentTitle(), L"", false);
                   return S_OK;
               }));
}

namespace {

// The Greville abscissa of each of count control points of order `order` from the flat knots.
void AppendGreville(const TColStd_Array1OfReal& knots, int count, int order, std::vector<double>* out) {
    // A control point's abscissa is the mean of the order - 1 knots that follow its own first
    // knot. With knots 0 0 0 1 1 1, order 3 and 3 points, the sums are 0+0, 0+1 and 1+1, giving 0,
    // 0.5 and 1. The knot array must hold count + order values.
    for (int i = 0; i < count; ++i) {
        double sum = 0.0;
        for (int j = 1; j < order; ++j)
            sum += knots(knots.Lower() + i + j);
        // Order 1 has no knots to average and would divide by zero, so the point's own knot is
        // used.
        out->push_back(order > 1 ? sum / (order - 1) : knots(knots.Lower() + i));
    }
}

// The packed trim record of IFace2::GetPackedTrimData.
bool PackedTrimRecord(const TopoDS_Face& original, int faceId, bool withSurface, std::vector<double>* out) {
    // The geometry kernel reports errors by throwing Standard_Failure; the handler at the end
    // turns these into a false result so that they do not leave the function.
    try {
        // Conversion works on a copy, so the body's face keeps its analytic geometry. The type is
        // checked next because the cast to a face raises an exception on another kind of shape.
        BRepBuilderAPI_NurbsConvert convert(original, Standard_True);
        if (!convert.IsDone() || convert.Shape().ShapeType() != TopAbs_FACE)
            return false;
        const TopoDS_Face face = TopoDS::Face(convert.Shape());
        // One trimming curve, collected before output starts: the record lists the sizes of the
        // curves ahead of their values.
        struct Curve {
            int order = 0, coordinates = 2, count = 0;
            std::vector<double> values; // knots, Greville abscissae, control points
            // The length of the flat knot vector, with repeated knots written out.
            int knots = 0;
        };
        std::vector<Curve> curves;
        int loops = 0;
        // Walks wire by wire, so curves of one loop stand together. A seam edge is met once per
        // orientation, and CurveOnSurface picks the matching one of its two parameter curves.
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            ++loops;
            for (TopExp_Explorer e(w.Current(), TopAbs_EDGE); e.More(); e.Next()) {
                double first = 0.0, last = 0.0;
                const Handle(Geom2d_Curve) onFace =
                    BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
                // One edge without a curve on the surface fails the entire record, since a loop
                // with a gap could not be trimmed to.
                if (onFace.IsNull())
                    return false;
                // The trim limits the curve to the edge's range. A straight edge lies on an
                // unbounded line, which could not be converted to a spline as it stands.
                Handle(Geom2d_BSplineCurve) spline =
                    Geom2dConvert::CurveToBSplineCurve(new Geom2d_TrimmedCurve(onFace, first, last));
                if (spline.IsNull())
                    return false;
                // A private copy, so that removing the periodicity cannot alter a curve that
                // something else still holds.
                spline = Handle(Geom2d_BSplineCurve)::DownCast(spline->Copy());
                // Must come before the counts are read: a periodic spline has a different relation
                // between poles and knots, and the sizes below hold for the non-periodic form
                // only.
                if (spline->IsPeriodic())
                    spline->SetNotPeriodic();
                Curve c;
                c.order = spline->Degree() + 1;
                c.count = spline->NbPoles();
                // A rational curve stores x, y and weight for each control point, a plain one x
                // and y. The weight is not multiplied into x and y.
                c.coordinates = spline->IsRational() ? 3 : 2;
                // For a cubic with 4 poles the order is 4 and the knot vector has 8 entries.
                c.knots = c.count + c.order;
                TColStd_Array1OfReal knots(1, c.knots);
                spline->KnotSequence(knots);
                for (int i = 1; i <= c.knots; ++i)
                    c.values.push_back(knots(i));
                AppendGreville(knots, c.count, c.order, &c.values);
                for (int i = 1; i <= c.count; ++i) {
                    const gp_Pnt2d p = spline->Pole(i);
                    c.values.insert(c.values.end(), {p.X(), p.Y()});
                    if (c.coordinates == 3)
                        c.values.push_back(spline->Weight(i));
                }
                curves.push_back(std::move(c));
            }
        }
        // Taken from the converted face, so the trimming curves above and this surface use the
        // same parameters.
        Handle(Geom_BSplineSurface) surface = GeomConvert::SurfaceToBSplineSurface(BRep_Tool::Surface(face));
        if (surface.IsNull())
            return false;
        surface = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
        // As for the curves, periodicity goes first so that pole count plus order equals the
        // number of knots in both directions.
        if (surface->IsUPeriodic())
            surface->SetUNotPeriodic();
        if (surface->IsVPeriodic())
            surface->SetVNotPeriodic();
        // One rational direction is enough to give every pole a weight.
        const bool rational = surface->IsURational() || surface->IsVRational();

        // Layout: the curve count, then the face id with the loop count, two size entries per
        // curve, the values of the curves, one entry with the surface's coordinate count, and
        // then, if asked for, the surface and a closing length. PackInts puts two integers into
        // one double slot.
        out->clear();
        out->push_back(PackInts(2, static_cast<int>(curves.size())));
        out->push_back(PackInts(faceId, loops));
        for (const Curve& c : curves) {
            out->push_back(PackInts(c.knots, c.order));
            out->push_back(PackInts(c.coordinates, c.count));
        }
        // A reader finds its place from the sizes: a curve takes knots + count + coordinates *
        // count doubles. A straight edge of order 2 with 2 plain poles has 4 knots and takes 4 + 2
        // + 4 = 10.
        for (const Curve& c : curves)
            out->insert(out->end(), c.values.begin(), c.values.end());
        // Written with or without the surface: 4 values per pole if there are weights, otherwise
        // 3. For four such straight edges in one loop the record ends here at 2 + 8 + 40 + 1 = 51
        // doubles.
        out->push_back(PackInts(rational ? 4 : 3, 0));
        if (!withSurface)
            return true;
        const int uOrder = surface->UDegree() + 1, vOrder = surface->VDegree() + 1;
        const int uCount = surface->NbUPoles(), vCount = surface->NbVPoles();
        // Three entries give the knot counts, pole counts and orders, each with u first and v
        // second. The knots and abscissae below keep that order.
        out->push_back(PackInts(uCount + uOrder, vCount + vOrder));
        out->push_back(PackInts(uCount, vCount));
        out->push_back(PackInts(uOrder, vOrder));
        TColStd_Array1OfReal uKnots(1, uCount + uOrder), vKnots(1, vCount + vOrder);
        surface->UKnotSequence(uKnots);
        surface->VKnotSequence(vKnots);
        out->insert(out->end(), uKnots.begin(), uKnots.end());
        out->insert(out->end(), vKnots.begin(), vKnots.end());
        AppendGreville(uKnots, uCount, uOrder, out);
        AppendGreville(vKnots, vCount, vOrder, out);
        // v runs fastest: the poles of the first u row come out together before the second row
        // begins.
        for (int i = 1; i <= uCount; ++i)
            for (int j = 1; j <= vCount; ++j) {
                const gp_Pnt p = surface->Pole(i, j);
                out->insert(out->end(), {p.X(), p.Y(), p.Z()});
                if (rational)
                    out->push_back(surface->Weight(i, j));
            }
        // The size is taken before this entry is added, so the + 1 makes it count itself. A plain
        // bilinear surface after the 51 doubles above adds 3 + 8 + 4 + 12 = 27, and the closing
        // entry then holds 79, the full length.
        out->push_back(PackInts(static_cast<int>(out->size()) + 1, 0));
        return true;
    } catch (const Standard_Failure&) {
        // An exception can strike after output has begun, so the vector's contents mean nothing
        // when the result is false.
        return false;
    }
}

} // namespace

HRESULT FaceObject::GetPackedTrimData(VARIANT_BOOL withSurface, LONG reserved, VARIANT* data) {
    if (!data)
        return E_POINTER;
    // Done before the remaining checks, so the VARIANT is empty on every later failure.
    // VariantInit frees nothing; a caller who reuses a filled VARIANT must clear it first.
    VariantInit(data);
    if (reserved != 0)
        return E_INVALIDARG;
    return Log(
        "GetPackedTrimData", Live([&]() -> HRESULT {
            std::vector<double> record;
            // The face id goes into the record, so a change through SetFaceId shows up in the next
            // call.
            if (!PackedTrimRecord(Presented().face, Body()->FaceId(Index()), withSurface != 0, &record))
                return E_FAIL;
            DoublesToVariant(record, data);
            return S_OK;
        }));
}

HRESULT FaceObject::GetFaceId(LONG* id) {
    if (!id)
        return E_POINTER;
    return Log("GetFaceId", Live([&]() -> HRESULT {
                   *id = Body()->FaceId(Index());
                   return S_OK;
               }));
}

HRESULT FaceObject::SetFaceId(LONG id) {
    return Log("SetFaceId", Live([&]() -> HRESULT {
                   // Stored with the body under the face's index. GetFaceId, GetPackedTrimData and
                   // ICreateSheetBody read the id from there.
                   Body()->SetFaceId(Index(), id);
                   return S_OK;
               }));
}

HRESULT FaceObject::IsSame(IFace* other, VARIANT_BOOL* same) {
    if (!same)
        return E_POINTER;
    // Compares object identity, not geometry; two different faces that lie on each other are a
    // matter for IsCoincident. A null argument simply answers 0.
    return Log("IsSame", Live([&]() -> HRESULT {
                   *same = other == static_cast<IFace*>(this) ? 1 : 0;
                   return S_OK;
               }));
}

HRESULT FaceObject::IsCoincident(IFace* other, VARIANT_BOOL* coincident) {
    if (!coincident)
        return E_POINTER;
    // The test needs the other face's geometry, which only this implementation's class can give. A
    // null pointer also fails the cast, and a face that is no longer attached is refused before
    // Presented is called on it.
    auto* face = dynamic_cast<FaceObject*>(other);
    if (!face || !face->IsAttached())
        return E_INVALIDARG;
    return Log("IsCoincident", Live([&]() -> HRESULT {
                   constexpr double kOnSurface = 1e-7;
                   const TopoDS_Face& mine = Presented().face;
                   const TopoDS_Face& theirs = face->Presented().face;
                   // First condition: the trimmed faces must touch. Two coplanar faces that lie
                   // apart share a surface but fail here.
                   BRepExtrema_DistShapeShape distance(mine, theirs);
                   bool same = distance.IsDone() && distance.Value() <= kOnSurface;
                   // Sample the other face's parameter box: every point must lie on this face's surface.
                   const Handle(Geom_Surface) surface = BRep_Tool::Surface(mine);
                   const Handle(Geom_Surface) otherSurface = BRep_Tool::Surface(theirs);
                   double u0, u1, v0, v1;
                   BRepTools::UVBounds(theirs, u0, u1, v0, v1);
                   // Takes a 5 by 5 grid including both ends; a u range from 0 to 2 is sampled at
                   // 0, 0.5, 1, 1.5 and 2. The product with the range is formed before the
                   // division by 4, so no integer division occurs. The first point off the surface
                   // ends both loops.
                   for (int i = 0; i <= 4 && same; ++i) {
                       for (int j = 0; j <= 4 && same; ++j) {
                           const gp_Pnt p =
                               otherSurface->Value(u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 4);
                           GeomAPI_ProjectPointOnSurf projection(p, surface);
                           // A projection can find no point at all, and LowerDistance would then
                           // raise an exception, so the count is tested first.
                           same = projection.NbPoints() > 0 && projection.LowerDistance() <= kOnSurface;
                       }
                   }
                   *coincident = same ? 1 : 0;
                   return S_OK;
               }));
}

// Cuts the body along the curve and remembers which faces and edges came out of this face. The
// checks that return false come before Replace, so a refused split leaves the body and the
// remembered result as they were. Model bodies are never cut.
bool FaceObject::Split(ICurve* curve) {
    auto* source = dynamic_cast<CurveObject*>(curve);
    if (!source || Body()->IsModelBody())
        return false;
    // The edge covers the curve's own range, so how far the cut reaches is settled by the curve
    // object.
    BRepBuilderAPI_MakeEdge edge(source->Curve(), source->First(), source->Last());
    if (!edge.IsDone())
        return false;
    TopTools_ListOfShape arguments, tools;
    // The whole body is the argument, not just this face, so that neighbours sharing a cut
    // boundary edge receive the same new vertices and stay connected.
    arguments.Append(Body()->Shape());
    tools.Append(edge.Edge());
    BRepAlgoAPI_Splitter splitter;
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    splitter.Build();
    if (!splitter.IsDone() || splitter.HasErrors())
        return false;
    // Held by value, because the body's presented data is replaced further down.
    const TopoDS_Face original = Presented().face;
    const TopTools_ListOfShape& pieces = splitter.Modified(original);
    // A face the curve misses has no modified images, and a curve that ends inside it leaves one
    // piece. Two pieces are the least that counts as a split.
    if (pieces.Extent() < 2)
        return false;
    std::vector<TopoDS_Shape> faceImages(pieces.begin(), pieces.end());
    std::vector<TopoDS_Shape> edgeImages;
    const TopTools_ListOfShape& cut = splitter.Modified(edge.Edge());
    // An edge that went through uncut has no modified images and stands for itself; otherwise its
    // pieces take its place.
    if (cut.IsEmpty())
        edgeImages.push_back(edge.Edge());
    edgeImages.insert(edgeImages.end(), cut.begin(), cut.end());
    // From here on the old indices no longer describe the body, so the images gathered above are
    // looked up afresh in the new topology.
    Body()->Replace(splitter.Shape(), HistoryImages(splitter));
    splitCurve_ = curve;
    // Read after Replace, so it belongs to the same state of the body as the indices stored below.
    // SplitAlongCurve compares it to see whether they still hold.
    splitGeneration_ = Body()->Generation();
    splitFaces_.clear();
    splitEdges_.clear();
    for (const TopoDS_Shape& image : faceImages) {
        if (const int index = Topology().FaceIndex(image); index >= 0)
            splitFaces_.push_back(index);
    }
    // Parts of the curve that run outside the body are not in the result and have no index, so
    // they are left out of the count.
    for (const TopoDS_Shape& image : edgeImages) {
        if (const int index = Topology().EdgeIndex(image); index >= 0)
            splitEdges_.push_back(index);
    }
    return true;
}

// Despite its name this changes the body: the split is carried out here, and the counts tell the
// caller how large the arrays for SplitAlongCurve must be. A curve that does not split the face
// gives 0 and 0 with S_OK.
HRESULT FaceObject::SplitAlongCurveCount(ICurve* curve, LONG* newEdges, LONG* newFaces) {
    if (!newEdges || !newFaces)
        return E_POINTER;
    return Log("SplitAlongCurveCount", Live([&]() -> HRESULT {
                   if (!Split(curve)) {
                       *newEdges = 0;
                       *newFaces = 0;
                       return S_OK;
                   }
                   *newEdges = static_cast<LONG>(splitEdges_.size());
                   *newFaces = static_cast<LONG>(splitFaces_.size());
                   return S_OK;
               }));
}

HRESULT FaceObject::SplitAlongCurve(ICurve* curve, LONG edgeCount, IEdge** edges, LONG faceCount,
                                    IFace2** faces) {
    if ((edgeCount > 0 && !edges) || (faceCount > 0 && !faces))
        return E_POINTER;
    return Log("SplitAlongCurve", Live([&]() -> HRESULT {
                   // Reuses the split made by the counting call if the curve is the same and the
                   // body has not changed since. Without this the face would be cut a second time;
                   // with a changed body the stored indices could point to other entities.
                   const bool fresh = curve == splitCurve_ && splitGeneration_ == Body()->Generation();
                   if (!fresh && !Split(curve))
                       return E_FAIL;
                   // Asking for fewer items than exist is allowed, asking for more is not. The
                   // test precedes both loops, so no array is partly filled on error.
                   if (edgeCount > static_cast<LONG>(splitEdges_.size()) ||
                       faceCount > static_cast<LONG>(splitFaces_.size()))
                       return E_INVALIDARG;
                   for (LONG i = 0; i < edgeCount; ++i)
                       edges[i] = Body()->Edge(splitEdges_[i]);
                   for (LONG i = 0; i < faceCount; ++i)
                       faces[i] = Body()->Face(splitFaces_[i]);
                   return S_OK;
               }));
}

// Meshes just this face and writes its triangles one after another, three corners of three floats
// each, with shared corners repeated. Nothing is kept, so each call meshes again.
bool FaceObject::DisplayTriangles(std::vector<float>* corners) {
    BodyMesh mesh;
    if (!mesh.Build(Body()->Shape(), {{Index(), Presented().face}}, 0, 0))
        return false;
    corners->clear();
    // The mesh was given the face under its body index, and the same index picks its facets out
    // again.
    for (int facet : mesh.FacetsOfFace(Index())) {
        std::array<int, 3> ids;
        mesh.FacetCorners(facet, &ids);
        for (int id : ids) {
            double p[3];
            mesh.VertexPoint(id, p);
            corners->insert(corners->end(), {float(p[0]), float(p[1]), float(p[2])});
        }
    }
    return true;
}

HRESULT FaceObject::GetTessTriangleCount(LONG, LONG* count) {
    if (!count)
        return E_POINTER;
    // Nine floats make a triangle, so 18 floats are 2 triangles. The first argument has no
    // influence here or in IGetTessTriangles.
    return Log("GetTessTriangleCount", Live([&]() -> HRESULT {
                   std::vector<float> corners;
                   if (!DisplayTriangles(&corners))
                       return E_FAIL;
                   *count = static_cast<LONG>(corners.size() / 9);
                   return S_OK;
               }));
}

HRESULT FaceObject::IGetTessTriangles(LONG, float* corners) {
    if (!corners)
        return E_POINTER;
    // The caller's array must hold nine floats for each triangle that GetTessTriangleCount
    // reports; its size is not passed and cannot be checked.
    return Log("IGetTessTriangles", Live([&]() -> HRESULT {
                   std::vector<float> values;
                   if (!DisplayTriangles(&values))
                       return E_FAIL;
                   std::copy(values.begin(), values.end(), corners);
                   return S_OK;
               }));
}

// ---- loop ----

HRESULT LoopObject::GetEdgeCount(LONG* count) {
    if (!count)
        return E_POINTER;
    // Counts coedges, so an edge that the loop runs along twice counts twice, just as it appears
    // twice in EnumEdges.
    return Log("GetEdgeCount", Live([&]() -> HRESULT {
                   *count = static_cast<LONG>(Presented().coedges.size());
                   return S_OK;
               }));
}

HRESULT LoopObject::IGetFace(IFace2** face) {
    if (!face)
        return E_POINTER;
    return Live([&]() -> HRESULT { return Answer(Body()->Face(Presented().face), face); });
}

HRESULT LoopObject::IGetFirstCoEdge(ICoEdge** coedge) {
    if (!coedge)
        return E_POINTER;
    return Log("IGetFirstCoEdge", Live([&]() -> HRESULT {
                   // An empty loop has no coedge to start from and answers null with S_OK.
                   const std::vector<int>& coedges = Presented().coedges;
                   return Answer(coedges.empty() ? nullptr : Body()->CoEdge(coedges.front()), coedge);
               }));
}

HRESULT LoopObject::IGetNext(ILoop** next) {
    if (!next)
        return E_POINTER;
    return Log("IGetNext", Live([&]() -> HRESULT {
                   // The successor is found by position in the owning face's list, not by adding 1
                   // to the index. In the list 4, 7, 9, loop 7 leads to 9 and loop 9 to null.
                   const std::vector<int>& loops = Topology().Faces()[Presented().face].loops;
                   auto it = std::find(loops.begin(), loops.end(), Index());
                   // The comparison with end comes first because stepping past end would be
                   // undefined.
                   const bool last = it == loops.end() || std::next(it) == loops.end();
                   return Answer(last ? nullptr : Body()->Loop(*std::next(it)), next);
               }));
}

HRESULT LoopObject::IsOuter(VARIANT_BOOL* outer) {
    if (!outer)
        return E_POINTER;
    return Log("IsOuter", Live([&]() -> HRESULT {
                   *outer = Presented().outer ? 1 : 0;
                   return S_OK;
               }));
}

HRESULT LoopObject::EnumEdges(IEnumEdges** edges) {
    if (!edges)
        return E_POINTER;
    return Log("EnumEdges", Live([&]() -> HRESULT {
                   // Follows the coedges, so the edges come in the order in which the loop runs
                   // through them.
                   std::vector<IEdge*> items;
                   for (int c : Presented().coedges)
                       items.push_back(Body()->Edge(Topology().CoEdges()[c].edge));
                   *edges = new EnumObject<IEnumEdges, IEdge>(std::move(items));
                   return S_OK;
               }));
}

// Rebuilds the loop as a flat face for the extrude and revolve calls. A null face stands for every
// way this can fail: no coedges, edges that do not join, or a loop that is not planar.
TopoDS_Face LoopObject::PlanarRegion() const {
    if (Presented().coedges.empty())
        return TopoDS_Face();
    BRepBuilderAPI_MakeWire wire;
    // An edge can join the wire only if it connects to what is already there, so the coedge order
    // matters. The oriented edge keeps the loop's direction.
    for (int c : Presented().coedges)
        wire.Add(Topology().CoEdges()[c].oriented);
    // Asking an unfinished builder for its wire raises an exception, so this test must come first.
    if (!wire.IsDone())
        return TopoDS_Face();
    // The flag accepts planar wires only; with a curved loop the builder is not done and the null
    // face is returned.
    BRepBuilderAPI_MakeFace region(wire.Wire(), Standard_True);
    return region.IsDone() ? region.Face() : TopoDS_Face();
}

// Sweeps the loop's flat region into a new body and also hands out the faces at both ends of the
// sweep. This body itself is not changed.
HRESULT LoopObject::IExtrudePlanarLoop(const double* direction, double distance, IBody2** body,
                                       IFace2** startFace, IFace2** endFace) {
    if (!direction || !body || !startFace || !endFace)
        return E_POINTER;
    return Log("IExtrudePlanarLoop", Live([&]() -> HRESULT {
                   gp_Vec sweep(direction[0], direction[1], direction[2]);
                   const TopoDS_Face region = PlanarRegion();
                   // A direction shorter than 1e-12 cannot be normalized, so it is refused
                   // together with a missing region.
                   if (sweep.Magnitude() < 1e-12 || region.IsNull())
                       return E_INVALIDARG;
                   // A distance of 0 means that the direction's own length is the sweep. Direction
                   // (0, 0, 2) gives (0, 0, 5) for distance 5, (0, 0, -5) for -5, and stays (0, 0,
                   // 2) for 0.
                   if (distance != 0)
                       sweep = sweep.Normalized() * distance;
                   BRepPrimAPI_MakePrism prism(region, sweep, Standard_True);
                   if (!prism.IsDone())
                       return E_FAIL;
                   // The end faces are looked up in the new body's topology, as they must be that
                   // body's face objects. FirstShape is the region where the sweep starts and
                   // LastShape the one where it ends.
                   BodyObject* result = BodyObject::Create(prism.Shape(), Body()->OwnerDocument(),
                                                           Body()->OwnerDocumentTitle(), L"", false);
                   *startFace = result->Face(result->Topology().FaceIndex(prism.FirstShape()));
                   *endFace = result->Face(result->Topology().FaceIndex(prism.LastShape()));
                   *body = result;
                   return S_OK;
               }));
}

HRESULT LoopObject::IRevolvePlanarLoop(const double* point, const double* direction, double angle,
                                       IBody2** body) {
    if (!point || !direction || !body)
        return E_POINTER;
    return Log("IRevolvePlanarLoop", Live([&]() -> HRESULT {
                   const gp_Vec axis(direction[0], direction[1], direction[2]);
                   const TopoDS_Face region = PlanarRegion();
                   // Written as a negated comparison so that NaN is refused along with zero and
                   // negative angles. The axis length is checked before gp_Dir is built from it,
                   // which raises an exception on a zero vector.
                   if (axis.Magnitude() < 1e-12 || region.IsNull() || !(angle > 0))
                       return E_INVALIDARG;
                   const gp_Ax1 line(gp_Pnt(point[0], point[1], point[2]), gp_Dir(axis));
                   // The angle is in radians. A full turn or more takes the constructor without an
                   // angle, which closes the body on itself; with an angle the result has a face
                   // at each end.
                   BRepPrimAPI_MakeRevol revol =
                       angle >= 2 * std::numbers::pi
                           ? BRepPrimAPI_MakeRevol(region, line, Standard_True)
                           : BRepPrimAPI_MakeRevol(region, line, angle, Standard_True);
                   if (!revol.IsDone())
                       return E_FAIL;
                   *body = BodyObject::Create(revol.Shape(), Body()->OwnerDocument(),
                                              Body()->OwnerDocumentTitle(), L"", false);
                   return S_OK;
               }),
               angle);
}

// ---- coedge ----

HRESULT CoEdgeObject::IGetCurveParams(double* params) {
    if (!params)
        return E_POINTER;
    return Log("IGetCurveParams", Live([&]() -> HRESULT {
                   const PresentedCoEdge& c = Presented();
                   double first, last;
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), c.edge, &first, &last);
                   if (curve.IsNull())
                       return E_FAIL;
                   // Start and end follow the coedge. On an edge ranging from 0 to 5, a coedge
                   // that runs against it gets t0 = 5 and t1 = 0, and the two points swap with
                   // them.
                   const double t0 = c.sense ? first : last, t1 = c.sense ? last : first;
                   const gp_Pnt a = curve->Value(t0), b = curve->Value(t1);
                   // Start point, end point, the two parameters, and two slots that are always 0.
                   const double values[10] = {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z(), t0, t1, 0, 0};
                   std::copy(values, values + 10, params);
                   return S_OK;
               }));
}

HRESULT CoEdgeObject::IEvaluate(double t, double* values) {
    if (!values)
        return E_POINTER;
    return Log("IEvaluate", Live([&]() -> HRESULT {
                   double first, last;
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), Presented().edge, &first, &last);
                   // The parameter is the edge's own in both senses; only the tangent turns round
                   // for a coedge running against the edge.
                   if (curve.IsNull() || !PointAndTangent(curve, t, Presented().sense ? 1.0 : -1.0, values))
                       return E_FAIL;
                   return S_OK;
               }));
}

HRESULT CoEdgeObject::GetSense(VARIANT_BOOL* sense) {
    if (!sense)
        return E_POINTER;
    return Log("GetSense", Live([&]() -> HRESULT {
                   *sense = Presented().sense ? kCoEdgeWithEdge : kCoEdgeAgainstEdge;
                   return S_OK;
               }));
}

HRESULT CoEdgeObject::IGetNext(ICoEdge** next) {
    if (!next)
        return E_POINTER;
    // The neighbours are stored as body-wide coedge indices, so next, previous and partner are
    // plain lookups with no search of the loop.
    return Live([&]() -> HRESULT { return Answer(Body()->CoEdge(Presented().next), next); });
}

HRESULT CoEdgeObject::IGetPrevious(ICoEdge** previous) {
    if (!previous)
        return E_POINTER;
    return Live([&]() -> HRESULT { return Answer(Body()->CoEdge(Presented().previous), previous); });
}

HRESULT CoEdgeObject::IGetPartner(ICoEdge** partner) {
    if (!partner)
        return E_POINTER;
    return Live([&]() -> HRESULT { return Answer(Body()->CoEdge(Presented().partner), partner); });
}

HRESULT CoEdgeObject::IGetLoop(ILoop** loop) {
    if (!loop)
        return E_POINTER;
    return Live([&]() -> HRESULT { return Answer(Body()->Loop(Presented().loop), loop); });
}

HRESULT CoEdgeObject::IGetEdge(IEdge** edge) {
    if (!edge)
        return E_POINTER;
    return Live([&]() -> HRESULT { return Answer(Body()->Edge(Presented().edge), edge); });
}

HRESULT CoEdgeObject::IGetFaceParams(double t, double* uv) {
    if (!uv)
        return E_POINTER;
    return Log("IGetFaceParams", Live([&]() -> HRESULT {
                   const PresentedCoEdge& c = Presented();
                   // Only a curve that runs with the 3D curve's parameter answers for t.
                   if (!BRep_Tool::SameParameter(c.oriented) || !BRep_Tool::SameRange(c.oriented))
                       return S_FALSE;
                   double first = 0, last = 0;
                   // The oriented edge matters for a seam, which has two curves on the same face:
                   // its orientation decides which side's parameters come back.
                   const Handle(Geom2d_Curve) onFace = BRep_Tool::CurveOnSurface(
                       c.oriented, Topology().Faces()[size_t(c.face)].face, first, last);
                   // Without a curve on the face the answer is S_FALSE and uv is left untouched,
                   // so a caller must not take every success code for a result.
                   if (onFace.IsNull())
                       return S_FALSE;
                   const gp_Pnt2d p = onFace->Value(t);
                   uv[0] = p.X();
                   uv[1] = p.Y();
                   return S_OK;
               }),
               t);
}

// ---- edge ----

HRESULT EdgeObject::IGetCurve(ICurve** curve) {
    if (!curve)
        return E_POINTER;
    return Log("IGetCurve", Live([&]() -> HRESULT {
                   // The reference is not const because the copy made below is stored in the
                   // body's entry. Later calls give new CurveObjects over the same shared copy.
                   BodyObject::KeptEdge& kept = Body()->KeptEdgeGeometry(Index());
                   if (kept.curve.IsNull())
                       return E_FAIL;
                   // Copying keeps the caller's curve apart from the body's own geometry, as
                   // IGetSurface does for faces.
                   if (!kept.copy)
                       kept.copy = std::make_shared<SharedCurve>(
                           BasisCurve(Handle(Geom_Curve)::DownCast(kept.curve->Copy())));
                   *curve = new CurveObject(kept.copy);
                   return S_OK;
               }));
}

HRESULT EdgeObject::IGetCurveParams(double* params) {
    if (!params)
        return E_POINTER;
    return Log("IGetCurveParams", Live([&]() -> HRESULT {
                   double first, last;
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), Index(), &first, &last);
                   if (curve.IsNull())
                       return E_FAIL;
                   // The end points are evaluated on the curve, not read from the vertices, so
                   // they may differ from VertexObject::IGetPoint within the tolerance.
                   const gp_Pnt a = curve->Value(first), b = curve->Value(last);
                   // Vertex handles: the shown vertex's index + 1, 0 where the edge shows none.
                   const double values[12] = {a.X(),
                                              a.Y(),
                                              a.Z(),
                                              b.X(),
                                              b.Y(),
                                              b.Z(),
                                              first,
                                              last,
                                              PackInts(0, IdentifyCurve(curve)),
                                              static_cast<double>(Presented().startVertex + 1),
                                              PackInts(0, 1),
                                              static_cast<double>(Presented().endVertex + 1)};
                   std::copy(values, values + 12, params);
                   return S_OK;
               }));
}

HRESULT EdgeObject::IEvaluate(double t, double* values) {
    if (!values)
        return E_POINTER;
    return Log("IEvaluate", Live([&]() -> HRESULT {
                   double first, last;
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), Index(), &first, &last);
                   return !curve.IsNull() && PointAndTangent(curve, t, 1.0, values) ? S_OK : E_FAIL;
               }));
}

HRESULT EdgeObject::IGetClosesePointOn(double x, double y, double z, double* pointAndParam) {
    if (!pointAndParam)
        return E_POINTER;
    return Log("IGetClosesePointOn", Live([&]() -> HRESULT {
                   double first, last, values[4];
                   // The search is given the edge's range, so the answer concerns the edge and not
                   // the rest of its underlying curve. The fourth value is the parameter of the
                   // point found.
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), Index(), &first, &last);
                   const double p[3] = {x, y, z};
                   if (curve.IsNull() || !ClosestPointOnCurve(curve, first, last, p, values, &values[3]))
                       return E_FAIL;
                   std::copy(values, values + 4, pointAndParam);
                   return S_OK;
               }));
}

HRESULT EdgeObject::IsPointOnEdge(double x, double y, double z, double* paramAndDistance) {
    if (!paramAndDistance)
        return E_POINTER;
    return Log("IsPointOnEdge", Live([&]() -> HRESULT {
                   double first, last, point[3], t;
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), Index(), &first, &last);
                   const double p[3] = {x, y, z};
                   if (curve.IsNull() || !ClosestPointOnCurve(curve, first, last, p, point, &t))
                       return E_FAIL;
                   const double distance = gp_Pnt(x, y, z).Distance(gp_Pnt(point[0], point[1], point[2]));
                   // A point 0.000002 away is off the edge: the answer is S_FALSE and the array is
                   // not written. Within the limit the parameter and the actual distance are
                   // returned.
                   if (distance > 1e-6)
                       return S_FALSE;
                   paramAndDistance[0] = t;
                   paramAndDistance[1] = distance;
                   return S_OK;
               }));
}

HRESULT EdgeObject::IEdgeInFaceSense(IFace* face, VARIANT_BOOL* sense) {
    if (!sense)
        return E_POINTER;
    return Log("IEdgeInFaceSense", Live([&]() -> HRESULT {
                   auto* object = dynamic_cast<FaceObject*>(face);
                   // The coedge search compares face indices, which mean something only within one
                   // body, so a face of another body must be refused even if its index happens to
                   // match.
                   if (!object || object->Body() != Body() || !object->IsAttached())
                       return E_INVALIDARG;
                   // The first coedge on the face decides. An edge that the face uses twice, in
                   // opposite directions, therefore gets the sense of whichever is listed first.
                   for (int c : Presented().coedges) {
                       if (Topology().CoEdges()[c].face == object->Index()) {
                           *sense = Topology().CoEdges()[c].sense ? kEdgeWithCoEdge : kEdgeAgainstCoEdge;
                           return S_OK;
                       }
                   }
                   // The face belongs to the body but does not border this edge.
                   return E_INVALIDARG;
               }));
}

HRESULT EdgeObject::EnumCoEdges(IEnumCoEdges** coedges) {
    if (!coedges)
        return E_POINTER;
    return Log("EnumCoEdges", Live([&]() -> HRESULT {
                   std::vector<ICoEdge*> items;
                   for (int c : Presented().coedges)
                       items.push_back(Body()->CoEdge(c));
                   *coedges = new EnumObject<IEnumCoEdges, ICoEdge>(std::move(items));
                   return S_OK;
               }));
}

HRESULT EdgeObject::IGetTwoAdjacentFaces2(IFace2** first, IFace2** second) {
    if (!first || !second)
        return E_POINTER;
    return Log("IGetTwoAdjacentFaces2", Live([&]() -> HRESULT {
                   // An edge at the border of a sheet has one face and leaves second null; a free
                   // wire edge leaves both null. If more than two faces meet, the first two in the
                   // list are given.
                   const std::vector<int> faces = Topology().EdgeFaces(Index());
                   *first = faces.size() > 0 ? Body()->Face(faces[0]) : nullptr;
                   *second = faces.size() > 1 ? Body()->Face(faces[1]) : nullptr;
                   return S_OK;
               }));
}

HRESULT EdgeObject::IGetStartVertex(IVertex** vertex) {
    if (!vertex)
        return E_POINTER;
    // An edge that shows no vertex answers null with S_OK, matching the handle 0 in
    // IGetCurveParams.
    return Live([&]() -> HRESULT { return Answer(Body()->Vertex(Presented().startVertex), vertex); });
}

HRESULT EdgeObject::IGetEndVertex(IVertex** vertex) {
    if (!vertex)
        return E_POINTER;
    return Live([&]() -> HRESULT { return Answer(Body()->Vertex(Presented().endVertex), vertex); });
}

HRESULT EdgeObject::GetTolerance(double* tolerance, VARIANT_BOOL* tolerant) {
    if (!tolerance || !tolerant)
        return E_POINTER;
    // 1e-7 is the kernel's default precision. The comparison is strict, so an edge at exactly that
    // value is not reported as tolerant.
    return Log("GetTolerance", Live([&]() -> HRESULT {
                   *tolerance = BRep_Tool::Tolerance(Presented().edge);
                   *tolerant = *tolerance > 1e-7 ? 1 : 0;
                   return S_OK;
               }));
}

HRESULT EdgeObject::IEvaluate2(double t, LONG derivatives, double* values) {
    if (!values)
        return E_POINTER;
    // Order 0 asks for the point alone, and 3 is the highest derivative accepted.
    if (derivatives < 0 || derivatives > 3)
        return E_INVALIDARG;
    return Log("IEvaluate2", Live([&]() -> HRESULT {
                   double first, last;
                   const Handle(Geom_Curve) curve = EdgeCurve(Body(), Index(), &first, &last);
                   std::vector<double> result;
                   if (curve.IsNull() || !EvaluateCurve(curve, t, derivatives, &result))
                       return E_FAIL;
                   // The amount copied is whatever EvaluateCurve produced for the requested order,
                   // and the caller's array must have room for it. On failure nothing is written.
                   std::copy(result.begin(), result.end(), values);
                   return S_OK;
               }));
}

HRESULT EdgeObject::QueryFlag(VARIANT_BOOL* flag) {
    if (!flag)
        return E_POINTER;
    *flag = 0;
    return S_OK;
}

HRESULT EdgeObject::CreateWireBody(IBody2** body) {
    if (!body)
        return E_POINTER;
    return Log("CreateWireBody", Live([&]() -> HRESULT {
                   // Geometry is copied and the mesh is not, so the new body, made of the edge
                   // alone, is independent of this one.
                   BRepBuilderAPI_Copy copier(Presented().edge, Standard_True, Standard_False);
                   *body = BodyObject::Create(copier.Shape(), Body()->OwnerDocument(),
                                              Body()->OwnerDocumentTitle(), L"", false);
                   return S_OK;
               }));
}

// ---- vertex ----

HRESULT VertexObject::IGetPoint(double* point) {
    if (!point)
        return E_POINTER;
    return Log("IGetPoint", Live([&]() -> HRESULT {
                   const gp_Pnt p = BRep_Tool::Pnt(Topology().Vertices()[Index()]);
                   point[0] = p.X();
                   point[1] = p.Y();
                   point[2] = p.Z();
                   return S_OK;
               }));
}

HRESULT VertexObject::GetLocalPoint(double* point) {
    // Local and body coordinates coincide, because GetTransform reports the identity.
    return IGetPoint(point);
}

HRESULT VertexObject::GetTransform(double* transform) {
    if (!transform)
        return E_POINTER;
    return Log("GetTransform", Live([&]() -> HRESULT {
                   // Not a 4 by 4 matrix: nine rotation values come first, so the ones stand at
                   // positions 0, 4 and 8, followed by three zeros, a single 1 at position 12 and
                   // three more zeros.
                   const double identity[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
                   std::copy(identity, identity + 16, transform);
                   return S_OK;
               }));
}

HRESULT VertexObject::EnumEdges(IEnumEdges** edges) {
    if (!edges)
        return E_POINTER;
    return Log("EnumEdges", Live([&]() -> HRESULT {
                   std::vector<IEdge*> items;
                   for (int e : Topology().VertexEdges(Index()))
                       items.push_back(Body()->Edge(e));
                   *edges = new EnumObject<IEnumEdges, IEdge>(std::move(items));
                   return S_OK;
               }));
}

HRESULT VertexObject::GetFaceCount(LONG* count) {
    if (!count)
        return E_POINTER;
    // Uses the same list as GetFaces, so the count matches the array.
    return Log("GetFaceCount", Live([&]() -> HRESULT {
                   *count = static_cast<LONG>(FaceIndices().size());
                   return S_OK;
               }));
}

// Vertices reach their faces through their edges. At a box corner three edges might give the pairs
// 0 2, 0 4 and 2 4, which reduce to 0, 2, 4.
std::vector<int> VertexObject::FaceIndices() const {
    std::vector<int> faces;
    for (int e : Topology().VertexEdges(Index())) {
        for (int f : Topology().EdgeFaces(e)) {
            // Neighbouring edges share a face, so without this test most faces at a corner would
            // be listed twice.
            if (std::find(faces.begin(), faces.end(), f) == faces.end())
                faces.push_back(f);
        }
    }
    // Sorting makes the order depend on the body's face indices and not on the order in which the
    // edges are visited.
    std::sort(faces.begin(), faces.end());
    return faces;
}

HRESULT VertexObject::GetEdges(VARIANT* edges) {
    if (!edges)
        return E_POINTER;
    return Log("GetEdges", Live([&]() -> HRESULT {
                   // Same ownership as in FaceObject::GetEdges: the references collected here are
                   // released once the VARIANT is filled.
                   std::vector<IDispatch*> items;
                   for (int e : Topology().VertexEdges(Index()))
                       items.push_back(Body()->Edge(e));
                   ObjectsToVariant(items, edges);
                   for (IDispatch* item : items)
                       item->Release();
                   return S_OK;
               }));
}

HRESULT VertexObject::GetFaces(VARIANT* faces) {
    if (!faces)
        return E_POINTER;
    return Log("GetFaces", Live([&]() -> HRESULT {
                   // The faces come in ascending index order, without duplicates, and the
                   // collected references are given back after the array has been built.
                   std::vector<IDispatch*> items;
                   for (int f : FaceIndices())
                       items.push_back(Body()->Face(f));
                   ObjectsToVariant(items, faces);
                   for (IDispatch* item : items)
                       item->Release();
                   return S_OK;
               }));
}

HRESULT VertexObject::GetTolerance(double* tolerance, VARIANT_BOOL* tolerant) {
    if (!tolerance || !tolerant)
        return E_POINTER;
    return Log("GetTolerance", Live([&]() -> HRESULT {
                   *tolerance = BRep_Tool::Tolerance(Topology().Vertices()[Index()]);
                   *tolerant = *tolerance > 1e-7 ? -1 : 0;
                   return S_OK;
               }));
}

} // namespace kv::host
