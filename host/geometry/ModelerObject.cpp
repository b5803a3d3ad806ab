/*
 * Turns numbers, curves and existing bodies into kernel shapes and hands the results back as host
 * bodies, surfaces and curves. Calls check their pointers first, cast interface arguments to the
 * host's own classes, and only then run the kernel work inside Guarded. Fresh shapes become bodies
 * through BodyOut, while results derived from existing bodies go through Piece on the first input,
 * together with a callback that maps each old sub-shape to what it became. BoundedCurveOf serves
 * the calls that accept either a curve or an edge. Time limits and the progress receiver go to
 * free functions, not into the modeler object.
 */
#include "host/geometry/ModelerObject.h"

#include "host/api/IEnumBodies.h"
#include "host/geometry/BodyObject.h"
#include "host/geometry/BooleanLimits.h"
#include "host/geometry/Constructions.h"
#include "host/geometry/CurveSurfaceObjects.h"
#include "host/geometry/EnumObject.h"
#include "host/geometry/GeometryQueries.h"
#include "host/geometry/MathObjects.h"
#include "host/model/VariantArrays.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomProjLib.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <vector>

namespace kv::host {

namespace {

/// The bounded 3D curve of an ICurve or IEdge object; null for anything else.
Handle(Geom_Curve) BoundedCurveOf(IDispatch* object) {
    // The trimmed curve is built on a copy, so what is later made from it leaves the caller's
    // curve alone. The object's own range is kept: a line held from 2 to 5 yields just that
    // stretch.
    if (auto* curve = dynamic_cast<CurveObject*>(object))
        return new Geom_TrimmedCurve(Handle(Geom_Curve)::DownCast(curve->Curve()->Copy()), curve->First(),
                                     curve->Last());
    // An edge is read only while attached; a detached one ends in null, as does a null object,
    // which fails both casts.
    if (auto* edge = dynamic_cast<EdgeObject*>(object); edge && edge->IsAttached()) {
        double first, last;
        const Handle(Geom_Curve) c = BRep_Tool::Curve(edge->Presented().edge, first, last);
        // An edge can lack a 3D curve, as the collapsed edge at a sphere's pole does, so null is
        // possible even for an attached edge.
        if (!c.IsNull())
            return new Geom_TrimmedCurve(Handle(Geom_Curve)::DownCast(c->Copy()), first, last);
    }
    return nullptr;
}

/// Sewn shells may face inward: the solid keeps its material inside.
TopoDS_Shape OutwardSolid(TopoDS_Solid solid) {
    // Reverses the solid when its material would lie outside the shell. This needs a closed shell,
    // which is why the callers test IsClosed before they make the solid.
    BRepLib::OrientClosedSolid(solid);
    return solid;
}

// Wraps a shape made from scratch as a body with no names. Only a null shape is refused, and then
// the output stays unwritten. A shape without faces passes, which CreateBodyFromCurves depends on
// for its bodies of bare edges.
HRESULT BodyOut(const TopoDS_Shape& shape, IBody2** body) {
    if (shape.IsNull())
        return E_INVALIDARG;
    *body = BodyObject::Create(shape, nullptr, L"", L"", false);
    return S_OK;
}

} // namespace

// The array arrives without a length, so the caller must supply as many numbers as MakeCylinder
// reads. A null shape from there becomes E_INVALIDARG in BodyOut.
HRESULT ModelerObject::CreateCylinderBody(const double* data, IBody2** body) {
    if (!data || !body)
        return E_POINTER;
    return Guarded([&] { return BodyOut(MakeCylinder(data), body); });
}

// Same contract as the cylinder: only the pointers are checked here, and MakeBlock judges the
// numbers.
HRESULT ModelerObject::CreateBlockBody(const double* data, IBody2** body) {
    if (!data || !body)
        return E_POINTER;
    return Guarded([&] { return BodyOut(MakeBlock(data), body); });
}

HRESULT ModelerObject::CreatePlaneSurface(const double* point, const double* normal, ISurface** surface) {
    if (!point || !normal || !surface)
        return E_POINTER;
    return Log("CreatePlaneSurface", Guarded([&]() -> HRESULT {
                   const Handle(Geom_Surface) plane = MakePlane(point, normal);
                   // MakePlane answers null when it can make no plane of the input; the output is
                   // then left unwritten.
                   if (plane.IsNull())
                       return E_INVALIDARG;
                   *surface = new SurfaceObject(plane);
                   return S_OK;
               }));
}

// The unnamed option has no effect. Width and height are passed on unchecked, so their limits are
// those of MakePlanarSheet.
HRESULT ModelerObject::CreatePlanarSheet(const double* centre, const double* normal, double width,
                                         double height, LONG, IBody2** sheet) {
    if (!centre || !normal || !sheet)
        return E_POINTER;
    return Guarded([&] { return BodyOut(MakePlanarSheet(centre, normal, width, height), sheet); });
}

HRESULT ModelerObject::CreateSheetFromSurface(ISurface* surface, double u0, double v0, double u1, double v1,
                                              IBody2** sheet) {
    if (!sheet)
        return E_POINTER;
    // A null surface and a surface of a foreign class both fail this cast and give E_INVALIDARG,
    // whereas a missing output gives E_POINTER.
    auto* object = dynamic_cast<SurfaceObject*>(surface);
    if (!object)
        return E_INVALIDARG;
    return Guarded([&] { return BodyOut(MakeSheetFromSurface(object->Surface(), u0, v0, u1, v1), sheet); });
}

HRESULT ModelerObject::CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                                          ICurve** curve) {
    if (!header || !knots || !controls || !curve)
        return E_POINTER;
    return Log("CreateBsplineCurve", Guarded([&]() -> HRESULT {
                   int dimension = 0, order = 0, count = 0, periodic = 0;
                   // Each header number carries two integers: dimension and order in the first,
                   // control count and periodic flag in the second.
                   UnpackInts(header[0], &dimension, &order);
                   UnpackInts(header[1], &count, &periodic);
                   // These limits must hold before any array is read, because they set how far the
                   // reads go. With count at most 1000000 and order no larger than count, the sums
                   // and products below also stay well inside int.
                   if ((dimension != 3 && dimension != 4) || order < 2 || count < order || count > 1000000)
                       return E_INVALIDARG;
                   // Joins the three arrays into the single record CurveFromBRecord reads: header,
                   // knots, controls. Dimension 3, order 4 and 5 controls give 2 + 9 + 15 = 26
                   // numbers. The periodic flag travels inside the copied header.
                   std::vector<double> record(header, header + 2);
                   record.insert(record.end(), knots, knots + order + count);
                   record.insert(record.end(), controls, controls + dimension * count);
                   const Handle(Geom_Curve) spline = CurveFromBRecord(record.data(), record.size());
                   if (spline.IsNull())
                       return E_INVALIDARG;
                   *curve = new CurveObject(spline);
                   return S_OK;
               }));
}

// Combines the first body with all the others, so the order of the list matters for subtraction
// and imprinting. Bad input gives an error code; an operation that fails or leaves nothing gives
// S_OK with `*done` 0 and a null result, so callers must look at both.
HRESULT ModelerObject::CombineBodies(LONG count, IBody2** bodies, LONG kind, VARIANT_BOOL, VARIANT_BOOL* done,
                                     IBody2** result) {
    if (!done || !result || (count > 0 && !bodies))
        return E_POINTER;
    std::vector<BodyObject*> inputs;
    for (LONG i = 0; i < count; ++i) {
        auto* body = dynamic_cast<BodyObject*>(bodies[i]);
        if (!body)
            return E_INVALIDARG;
        inputs.push_back(body);
    }
    // Sewing may run on a single body, closing up its own faces; the other kinds need a body to
    // work on and at least one tool. A negative count ends here too, since the loop above added
    // nothing.
    if (inputs.empty() || (kind != kCombineSew && inputs.size() < 2))
        return E_INVALIDARG;
    return Log(
        "CombineBodies", Guarded([&]() -> HRESULT {
            // The kernel takes two lists: the first body is the one worked on, the rest are its
            // tools. Subtracting B and C from A therefore removes both in one operation.
            TopTools_ListOfShape first, others;
            first.Append(inputs[0]->Shape());
            for (size_t i = 1; i < inputs.size(); ++i)
                others.Append(inputs[i]->Shape());
            TopoDS_Shape shape;
            ShapeImages images = [](const TopoDS_Shape& old) { return std::vector<TopoDS_Shape>{old}; };
            std::unique_ptr<BRepAlgoAPI_BuilderAlgo> op;
            std::unique_ptr<BRepBuilderAPI_Sewing> sewing;
            switch (kind) {
            case kCombineUnite:
                op = std::make_unique<BRepAlgoAPI_Fuse>();
                break;
            case kCombineSubtract:
                op = std::make_unique<BRepAlgoAPI_Cut>();
                break;
            case kCombineIntersect:
                op = std::make_unique<BRepAlgoAPI_Common>();
                break;
            case kCombineImprint:
                op = std::make_unique<BRepAlgoAPI_Splitter>();
                break;
            case kCombineSew:
                sewing = std::make_unique<BRepBuilderAPI_Sewing>(1e-6);
                for (BodyObject* body : inputs)
                    sewing->Add(body->Shape());
                break;
            default:
                return E_INVALIDARG;
            }
            if (op) {
                // Fuse, Cut and Common share a base class that has SetTools. The splitter derives
                // from the general builder instead and brings its own SetTools, so it needs the
                // second branch; the static cast holds because no other kind reaches it.
                if (auto* boolean = dynamic_cast<BRepAlgoAPI_BooleanOperation*>(op.get())) {
                    boolean->SetArguments(first);
                    boolean->SetTools(others);
                } else {
                    auto* splitter = static_cast<BRepAlgoAPI_Splitter*>(op.get());
                    splitter->SetArguments(first);
                    splitter->SetTools(others);
                }
                // The progress object has to outlive Build, which reports through the range that
                // Start hands out.
                BooleanProgress progress;
                op->Build(progress.Start());
                if (!op->IsDone() || op->HasErrors()) {
                    *done = 0;
                    *result = nullptr;
                    return S_OK;
                }
                shape = op->Shape();
                // The history is taken from the operation object, which stays alive until Piece
                // has used it at the end of the lambda.
                images = HistoryImages(*op);
            } else {
                sewing->Perform();
                shape = sewing->SewedShape();
                // Only a single closed shell becomes a solid. An open shell, or a compound of
                // several pieces, is passed on as sewn.
                if (shape.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(shape)) {
                    BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shape));
                    if (solid.IsDone())
                        shape = OutwardSolid(solid.Solid());
                }
                // Sewing keeps its own record of replaced sub-shapes. One it did not touch maps to
                // itself, so each old sub-shape has exactly one image. The callback refers to
                // `sewing` and must not be used after it is gone.
                images = [&](const TopoDS_Shape& old) {
                    return std::vector<TopoDS_Shape>{sewing->IsModified(old) ? sewing->Modified(old) : old};
                };
            }
            // An operation can succeed and still leave nothing: the intersection of two blocks
            // that stand apart is an empty compound, not a null shape. The search for a face
            // catches that case.
            if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_FACE).More()) {
                *done = 0;
                *result = nullptr;
                return S_OK;
            }
            *result = inputs[0]->Piece(shape, images);
            *done = 1;
            return S_OK;
        }));
}

namespace {

/// The host bodies of a caller's list; false for a null pointer or an object that is no host body.
bool HostBodies(LONG count, IBody2** bodies, std::vector<BodyObject*>* found) {
    // A count of zero is accepted with a null list. On a false answer `found` may already hold the
    // bodies before the bad one, so callers must drop it.
    if (count > 0 && !bodies)
        return false;
    for (LONG i = 0; i < count; ++i) {
        auto* body = dynamic_cast<BodyObject*>(bodies[i]);
        if (!body)
            return false;
        found->push_back(body);
    }
    return true;
}

} // namespace

// Both lists are checked in full before the operation starts. The tolerance and the error output
// go to VolumeOperations unchanged.
HRESULT ModelerObject::IVolumeOperations(LONG firstCount, IBody2** first, LONG secondCount, IBody2** second,
                                         double tolerance, LONG* errors, IEnumBodies** firstOnly,
                                         IEnumBodies** secondOnly, IEnumBodies** common) {
    if (!errors || !firstOnly || !secondOnly || !common)
        return E_POINTER;
    std::vector<BodyObject*> a, b;
    if (!HostBodies(firstCount, first, &a) || !HostBodies(secondCount, second, &b))
        return E_INVALIDARG;
    return Log("IVolumeOperations", Guarded([&]() -> HRESULT {
                   std::vector<IBody2*> pieces[3];
                   if (!BodyObject::VolumeOperations(a, b, tolerance, errors, pieces))
                       return E_INVALIDARG;
                   // The outputs are listed in the order VolumeOperations fills `pieces`: only in
                   // the first set, only in the second, in both. Reordering one list without the
                   // other would swap the enumerators.
                   IEnumBodies** outputs[3] = {firstOnly, secondOnly, common};
                   // The enumerator takes over the moved list, and an empty list still yields an
                   // enumerator, so on success no output is null.
                   for (int i = 0; i < 3; ++i)
                       *outputs[i] = new EnumObject<IEnumBodies, IBody2>(std::move(pieces[i]));
                   return S_OK;
               }));
}

HRESULT ModelerObject::LimitOperations(double seconds, VARIANT_BOOL stoppable) {
    // Written as a negated comparison so that NaN is refused as well: every comparison with NaN is
    // false. Infinity needs the separate test. Zero is accepted.
    if (!(seconds >= 0) || !std::isfinite(seconds))
        return Log("LimitOperations", E_INVALIDARG, seconds, stoppable);
    // A VARIANT_BOOL may hold -1 or 1 for true, so any non-zero value counts.
    SetBooleanLimits(seconds, stoppable != 0);
    return Log("LimitOperations", S_OK, seconds, stoppable);
}

HRESULT ModelerObject::ReportOperations(IOperationProgress* progress) {
    SetBooleanProgress(progress);
    return Log("ReportOperations", S_OK);
}

// Projects the bounded piece of the curve. The direction counts only when the target is a plane;
// for other surfaces, or without a usable direction object, the kernel's own projection onto the
// surface is taken and the direction is ignored.
HRESULT ModelerObject::ProjectCurveOntoSurface(ICurve* curve, ISurface* surface, IDispatch* direction,
                                               ICurve** projected) {
    if (!projected)
        return E_POINTER;
    auto* source = dynamic_cast<CurveObject*>(curve);
    auto* target = dynamic_cast<SurfaceObject*>(surface);
    if (!source || !target)
        return E_INVALIDARG;
    return Log("ProjectCurveOntoSurface", Guarded([&]() -> HRESULT {
                   const Handle(Geom_Curve) piece =
                       new Geom_TrimmedCurve(Handle(Geom_Curve)::DownCast(source->Curve()->Copy()),
                                             source->First(), source->Last());
                   // BasisSurface comes first so that a plane wrapped in another surface is still
                   // recognised as a plane.
                   const Handle(Geom_Plane) plane =
                       Handle(Geom_Plane)::DownCast(BasisSurface(target->Surface()));
                   Handle(Geom_Curve) result;
                   const auto* vector = dynamic_cast<MathVector*>(direction);
                   const auto* point = dynamic_cast<MathPoint*>(direction);
                   if ((vector || point) && !plane.IsNull()) {
                       const auto& v = vector ? vector->Values() : point->Values();
                       const gp_Vec along(v[0], v[1], v[2]);
                       // The length test must come first, because gp_Dir throws on a zero vector.
                       // The second test refuses a direction lying in the plane: (1, 0, 0) against
                       // the normal (0, 0, 1) gives 0 and never meets it, while (0, 1, 1) gives
                       // about 0.71 and passes.
                       if (along.Magnitude() < 1e-12 ||
                           std::fabs(gp_Dir(along).Dot(plane->Axis().Direction())) < 1e-12)
                           return E_INVALIDARG;
                       // The last argument keeps the parameters of the source curve, so a
                       // parameter names corresponding points on both.
                       result = GeomProjLib::ProjectOnPlane(piece, plane, gp_Dir(along), Standard_True);
                   } else {
                       result = GeomProjLib::Project(piece, target->Surface());
                   }
                   if (result.IsNull())
                       return E_FAIL;
                   *projected = new CurveObject(result);
                   return S_OK;
               }));
}

// Sweeps a curve or edge along a vector. Only the vector's direction enters the surface: (0, 0, 5)
// and (0, 0, 1) give the same one, which is unbounded along the sweep.
HRESULT ModelerObject::CreateSurfaceFromObject(IDispatch* curve, const double* vector, ISurface** surface) {
    if (!vector || !surface)
        return E_POINTER;
    return Log("CreateSurfaceFromObject", Guarded([&]() -> HRESULT {
                   const Handle(Geom_Curve) c = BoundedCurveOf(curve);
                   const gp_Vec along(vector[0], vector[1], vector[2]);
                   if (c.IsNull() || along.Magnitude() < 1e-12)
                       return E_INVALIDARG;
                   *surface = new SurfaceObject(new Geom_SurfaceOfLinearExtrusion(c, gp_Dir(along)));
                   return S_OK;
               }));
}

// Makes a body of loose edges, one for each curve and in the given order. The edges are not joined
// and share no vertices, so gaps between curves go unnoticed. One unusable curve refuses the whole
// list.
HRESULT ModelerObject::CreateBodyFromCurves(LONG count, IDispatch** curves, LONG, IBody2** body) {
    if (!body || (count > 0 && !curves))
        return E_POINTER;
    if (count <= 0)
        return E_INVALIDARG;
    return Log("CreateBodyFromCurves", Guarded([&]() -> HRESULT {
                   BRep_Builder builder;
                   TopoDS_Compound wire;
                   builder.MakeCompound(wire);
                   for (LONG i = 0; i < count; ++i) {
                       const Handle(Geom_Curve) c = BoundedCurveOf(curves[i]);
                       if (c.IsNull())
                           return E_INVALIDARG;
                       BRepBuilderAPI_MakeEdge edge(c);
                       if (!edge.IsDone())
                           return E_INVALIDARG;
                       builder.Add(wire, edge.Edge());
                   }
                   return BodyOut(wire, body);
               }));
}

// Sews the sheets and returns one body for each shell. `*resultCount` is the number made, which
// may exceed `capacity`, so a caller may pass capacity 0 with a null array to learn the count
// first, at the price of sewing twice.
HRESULT ModelerObject::ICreateBodiesFromSheets2(LONG count, IBody2** sheets, LONG, double tolerance,
                                                LONG capacity, LONG* resultCount, IBody2** results,
                                                LONG* error) {
    if (!resultCount || !error || (count > 0 && !sheets) || (capacity > 0 && !results))
        return E_POINTER;
    if (count <= 0 || capacity < 0)
        return E_INVALIDARG;
    std::vector<BodyObject*> inputs;
    for (LONG i = 0; i < count; ++i) {
        auto* sheet = dynamic_cast<BodyObject*>(sheets[i]);
        if (!sheet)
            return E_INVALIDARG;
        inputs.push_back(sheet);
    }
    return Log("ICreateBodiesFromSheets2", Guarded([&]() -> HRESULT {
                   // Zero, negative and NaN tolerances all fail the comparison and fall back to
                   // 1e-6.
                   BRepBuilderAPI_Sewing sewing(tolerance > 0 ? tolerance : 1e-6);
                   for (BodyObject* sheet : inputs)
                       sewing.Add(sheet->Shape());
                   sewing.Perform();
                   const TopoDS_Shape sewn = sewing.SewedShape();
                   const ShapeImages images = [&](const TopoDS_Shape& old) {
                       return std::vector<TopoDS_Shape>{sewing.IsModified(old) ? sewing.Modified(old) : old};
                   };
                   std::vector<IBody2*> made;
                   // A closed shell becomes a solid facing outward, an open one stays a sheet.
                   // Each body is a piece of the first input, whichever sheets its faces came
                   // from.
                   auto add = [&](const TopoDS_Shape& shell) {
                       TopoDS_Shape shape = shell;
                       if (BRep_Tool::IsClosed(shell)) {
                           BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shell));
                           if (solid.IsDone())
                               shape = OutwardSolid(solid.Solid());
                       }
                       made.push_back(inputs[0]->Piece(shape, images));
                   };
                   if (sewn.ShapeType() == TopAbs_SHELL) {
                       add(sewn);
                   } else {
                       // Sheets that do not meet come back as a compound, so the shells are
                       // collected from inside it. If there is none, the call still returns S_OK,
                       // with count 0 and kEmptyResult.
                       for (TopExp_Explorer it(sewn, TopAbs_SHELL); it.More(); it.Next())
                           add(it.Current());
                   }
                   *resultCount = static_cast<LONG>(made.size());
                   *error = made.empty() ? body_operation::kEmptyResult : body_operation::kOk;
                   // Bodies that do not fit are released here, since nobody else holds them. With
                   // 3 made and capacity 2, two are handed over, the third is released and the
                   // count still says 3.
                   for (size_t i = 0; i < made.size(); ++i) {
                       if (static_cast<LONG>(i) < capacity)
                           results[i] = made[i];
                       else
                           made[i]->Release();
                   }
                   return S_OK;
               }));
}

// Shoots parallel rays at one body: all share the direction, and each has its own origin of three
// numbers. Hits are grouped by ray in input order and sorted along each ray.
HRESULT ModelerObject::FireRays(LONG count, const double* origins, const double* direction, IBody2* body,
                                double radius, LONG* hitCount, VARIANT* hits, VARIANT* entities) {
    if (!hitCount || !hits || !entities || (count > 0 && (!origins || !direction)))
        return E_POINTER;
    auto* target = dynamic_cast<BodyObject*>(body);
    if (!target || count < 0)
        return E_INVALIDARG;
    const gp_Vec along(direction[0], direction[1], direction[2]);
    if (along.Magnitude() < 1e-12)
        return E_INVALIDARG;
    return Log("FireRays", Guarded([&]() -> HRESULT {
                   IntCurvesFace_ShapeIntersector intersector;
                   // The radius serves as the intersection tolerance; without a positive one 1e-7
                   // is used.
                   intersector.Load(target->Shape(), radius > 0 ? radius : 1e-7);
                   std::vector<double> values;
                   std::vector<IDispatch*> faces;
                   for (LONG ray = 0; ray < count; ++ray) {
                       const gp_Lin line(gp_Pnt(origins[3 * ray], origins[3 * ray + 1], origins[3 * ray + 2]),
                                         gp_Dir(along));
                       // The range starts at 0, so faces behind the origin are not hit. As gp_Dir
                       // has unit length, the line parameter is the distance from the origin.
                       intersector.Perform(line, 0, RealLast());
                       if (!intersector.IsDone())
                           return E_FAIL;
                       intersector.SortResult();
                       // Intersection points are numbered from 1 in the kernel, while the rays and
                       // the body's faces count from 0.
                       for (int i = 1; i <= intersector.NbPnt(); ++i) {
                           const int face = target->Topology().FaceIndex(intersector.Face(i));
                           if (face < 0)
                               continue;
                           const gp_Pnt p = intersector.Pnt(i);
                           // Six numbers for each hit: ray index, distance, hit kind and the
                           // point. If ray 1 starts at (0, 0, 10) and points down onto a top face
                           // at height 4, it adds 1, 6, kRayHitFace, 0, 0, 4. Entity k belongs to
                           // the six numbers from 6k on.
                           values.insert(values.end(), {double(ray), intersector.WParameter(i),
                                                        double(kRayHitFace), p.X(), p.Y(), p.Z()});
                           faces.push_back(target->Face(face));
                       }
                   }
                   *hitCount = static_cast<LONG>(faces.size());
                   if (faces.empty()) {
                       // VariantInit only marks the outputs empty and frees nothing they held
                       // before. A miss is S_OK with count 0.
                       VariantInit(hits);
                       VariantInit(entities);
                       return S_OK;
                   }
                   DoublesToVariant(values, hits);
                   ObjectsToVariant(faces, entities);
                   // Drops the references gathered in the loop; the array handed out holds its
                   // own.
                   for (IDispatch* face : faces)
                       face->Release();
                   return S_OK;
               }));
}

} // namespace kv::host
