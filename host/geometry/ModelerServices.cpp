// The modeler's services beyond the primitive constructions: bodies from topology tables, face
// set classification, outlines, sewing of sheets, thickening and the recorded settings.
#include "host/api/IEntityCollection.h"
#include "host/api/IFeature.h"
#include "host/api/ISelectionManager.h"
#include "host/builder/BuildState.h"
#include "host/geometry/BodyObject.h"
#include "host/geometry/Constructions.h"
#include "host/geometry/CurveSurfaceObjects.h"
#include "host/geometry/MathObjects.h"
#include "host/geometry/ModelerObject.h"
#include "host/model/VariantArrays.h"
#include "host/model/sketch/SketchObjects.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepLib.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <ShapeFix_Face.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Ax3.hxx>

#include <map>
#include <optional>
#include <vector>

namespace kv::host {

namespace {

/// The collection bodies and faces hand out: the host keeps nothing in it.
class EntityCollection final : public HostObject<IEntityCollection> {
public:
    EntityCollection() : HostObject("collection") {}
    HRESULT GetCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
};

/// The origins of a body: the entry types it was given.
class BodySourceList final : public HostObject<IBodySourceList> {
public:
    // Takes the list by value, so the object keeps its own copy and later changes to the body's
    // entry types do not show in it.
    explicit BodySourceList(std::vector<LONG> types) : HostObject("source list"), types_(std::move(types)) {}
    HRESULT GetCount(LONG* count) override {
        if (!count)
            return E_POINTER;
        *count = LONG(types_.size());
        return S_OK;
    }
    HRESULT GetEntryType(LONG index, LONG* type) override {
        if (!type)
            return E_POINTER;
        // Indices start at 0, so a list of 3 answers 0 to 2.
        if (index < 0 || index >= LONG(types_.size()))
            return E_INVALIDARG;
        *type = types_[size_t(index)];
        return S_OK;
    }

private:
    std::vector<LONG> types_;
};

// Stricter than its namesake in ModelerObject.cpp: the shape must contain a face, and a failure is
// E_FAIL, because here the kernel came up short rather than the arguments.
HRESULT BodyOut(const TopoDS_Shape& shape, IBody2** body) {
    if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_FACE).More())
        return E_FAIL;
    *body = BodyObject::Create(shape, nullptr, L"", L"", false);
    return S_OK;
}

/// The tables of CreateBodyFromTopology turned into shapes, entity by entity.
class TopologyBuild {
public:
    // Only the pointers are stored. The caller's tables must stay in place until Build has
    // returned.
    TopologyBuild(LONG count, const LONG* types, LONG relations, const LONG* parents, const LONG* children,
                  const LONG* senses)
        : count_(count), types_(types), relations_(relations), parents_(parents), children_(children),
          senses_(senses) {}

    /// The body; a null shape when the tables or the geometry do not fit together.
    TopoDS_Shape Build(const double* points, ICurve** curves, ISurface** surfaces) {
        // Numbers each entity within its own kind, because points, curves and surfaces come in
        // separate arrays. The types vertex, vertex, edge, face, vertex get 0, 1, 0, 0, 2, so the
        // last vertex reads its point from numbers 6 to 8.
        int vertices = 0, edges = 0, faces = 0;
        for (LONG i = 0; i < count_; ++i) {
            if (types_[i] < kTopologyVertex || types_[i] > kTopologyBody)
                return {};
            // Kinds without geometry of their own, such as shells, get 0, which is never used.
            ordinal_.push_back(types_[i] == kTopologyVertex ? vertices++
                               : types_[i] == kTopologyEdge ? edges++
                               : types_[i] == kTopologyFace ? faces++
                                                            : 0);
        }
        // Must pass before Children runs, which uses the child index on `types_` without a check
        // of its own.
        for (LONG r = 0; r < relations_; ++r)
            if (parents_[r] < 0 || parents_[r] >= count_ || children_[r] < 0 || children_[r] >= count_)
                return {};
        // A geometry array may be null only if the tables name no entity that would read it.
        if ((vertices > 0 && !points) || (edges > 0 && !curves) || (faces > 0 && !surfaces))
            return {};
        points_ = points;
        curves_ = curves;
        surfaces_ = surfaces;
        TopoDS_Compound body;
        BRep_Builder builder;
        builder.MakeCompound(body);
        int shells = 0;
        for (LONG i = 0; i < count_; ++i) {
            // Each shell in the table goes into the body, whether or not a relation ties it to a
            // body entity.
            if (types_[i] != kTopologyShell)
                continue;
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            for (LONG face : Children(i, kTopologyFace)) {
                const TopoDS_Shape made = Face(face);
                // One face that cannot be built refuses the whole body, so a body with a hole in
                // place of a face is never returned.
                if (made.IsNull())
                    return {};
                builder.Add(shell, made);
            }
            builder.Add(body, shell);
            ++shells;
        }
        if (shells == 0)
            return {};
        return body;
    }

private:
    // Direct children of one kind, in the order of the relation table. That order carries meaning:
    // an edge starts at its first vertex, and a face's edges are joined in sequence. `senses`,
    // when asked for, runs parallel to the result. Each call scans the whole table.
    std::vector<LONG> Children(LONG parent, LONG type, std::vector<LONG>* senses = nullptr) const {
        std::vector<LONG> found;
        for (LONG r = 0; r < relations_; ++r)
            if (parents_[r] == parent && types_[children_[r]] == type) {
                found.push_back(children_[r]);
                if (senses)
                    senses->push_back(senses_[r]);
            }
        return found;
    }

    // Each vertex is made once and then reused, so edges that name the same entity share one
    // kernel vertex and count as connected.
    TopoDS_Vertex Vertex(LONG entity) {
        if (auto it = vertices_.find(entity); it != vertices_.end())
            return it->second;
        const double* p = points_ + 3 * ordinal_[entity];
        TopoDS_Vertex vertex;
        BRep_Builder().MakeVertex(vertex, gp_Pnt(p[0], p[1], p[2]), 1e-7);
        return vertices_[entity] = vertex;
    }

    // Cached like the vertices, so two faces that name the same edge share it and the shell is
    // joined there. Without sharing, the faces would merely lie next to each other.
    TopoDS_Edge Edge(LONG entity) {
        if (auto it = edges_.find(entity); it != edges_.end())
            return it->second;
        auto* curve = dynamic_cast<CurveObject*>(curves_[ordinal_[entity]]);
        if (!curve)
            return {};
        const std::vector<LONG> ends = Children(entity, kTopologyVertex);
        TopoDS_Edge edge;
        // Two vertices cut the curve to the stretch between them, so both points must lie on it.
        // Further vertices are ignored.
        if (ends.size() >= 2) {
            BRepBuilderAPI_MakeEdge make(curve->Curve(), Vertex(ends[0]), Vertex(ends[1]));
            if (make.IsDone())
                edge = make.Edge();
        } else if (ends.empty()) {
            // No vertices means the curve's own range, as for a full circle. An edge with exactly
            // one vertex matches neither case and stays null, which makes its face fail.
            BRepBuilderAPI_MakeEdge make(curve->Curve(), curve->First(), curve->Last());
            if (make.IsDone())
                edge = make.Edge();
        }
        return edges_[entity] = edge;
    }

    // Faces are not cached, unlike their edges and vertices. Edges must be direct children of the
    // face; the search does not go through entities in between.
    TopoDS_Shape Face(LONG entity) {
        auto* surface = dynamic_cast<SurfaceObject*>(surfaces_[ordinal_[entity]]);
        if (!surface)
            return {};
        std::vector<LONG> senses;
        const std::vector<LONG> bounding = Children(entity, kTopologyEdge, &senses);
        BRepBuilderAPI_MakeWire wire;
        for (size_t i = 0; i < bounding.size(); ++i) {
            const TopoDS_Edge edge = Edge(bounding[i]);
            if (edge.IsNull())
                return {};
            // A negative sense runs the edge backwards; zero and positive senses keep its
            // direction.
            wire.Add(senses[i] < 0 ? TopoDS::Edge(edge.Reversed()) : edge);
            // Each edge must connect to the wire built so far, otherwise the builder reports
            // failure here. The relations must therefore list the boundary in connected order, and
            // an inner loop that does not touch the outer one is refused.
            if (!wire.IsDone())
                return {};
        }
        // A face without edges is refused, even on a surface that closes on itself, such as a
        // sphere.
        if (bounding.empty())
            return {};
        // The last argument asks for the bounded side of the wire, so a loop running the other way
        // does not select the endless rest of the surface.
        BRepBuilderAPI_MakeFace face(surface->Surface(), wire.Wire(), Standard_True);
        if (!face.IsDone())
            return {};
        ShapeFix_Face fix(face.Face());
        // The wire's orientation is settled before the general repair runs, and the result has to
        // be read from the fixer, which may have replaced the face.
        fix.FixOrientation();
        fix.Perform();
        return fix.Face();
    }

    LONG count_;
    const LONG* types_;
    LONG relations_;
    const LONG* parents_;
    const LONG* children_;
    const LONG* senses_;
    // The geometry arrays are null until Build has checked them; Vertex, Edge and Face may run
    // only after that.
    const double* points_ = nullptr;
    ICurve** curves_ = nullptr;
    ISurface** surfaces_ = nullptr;
    // Position of each entity within its kind, indexed by entity. Build appends to it, so one
    // object serves one Build.
    std::vector<int> ordinal_;
    std::map<LONG, TopoDS_Vertex> vertices_;
    std::map<LONG, TopoDS_Edge> edges_;
};

/// Whether every sample of the face's parameter box that lies on the face is within tolerance
/// of surface.
bool FaceOnSurface(const TopoDS_Face& face, const Handle(Geom_Surface) & surface, double tolerance) {
    const Handle(Geom_Surface) own = BRep_Tool::Surface(face);
    double u0, u1, v0, v1;
    // Samples a 5 by 5 grid over the face's parameter box, ends included: a range from 0 to 2 is
    // read at 0, 0.5, 1, 1.5 and 2. All 25 points count, also those the face's outline trims away.
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const gp_Pnt p = own->Value(u0 + (u1 - u0) * i / 4, v0 + (v1 - v0) * j / 4);
            GeomAPI_ProjectPointOnSurf projection(p, surface);
            // No projection at all counts as a miss. The test runs one way: the surface may reach
            // far beyond the face.
            if (projection.NbPoints() == 0 || projection.LowerDistance() > tolerance)
                return false;
        }
    return true;
}

/// Which faces of `faces` lie on some face of `others`.
std::vector<bool> OnOther(LONG count, IFace2** faces, LONG otherCount, IFace2** others) {
    std::vector<bool> on(count, false);
    // The inner loop stops at the first match, so a face lying on several others counts once. A
    // null entry or a failed comparison counts as no match.
    for (LONG i = 0; i < count; ++i)
        for (LONG j = 0; j < otherCount && !on[i]; ++j) {
            VARIANT_BOOL coincident = 0;
            on[i] = faces[i] && others[j] && faces[i]->IsCoincident(others[j], &coincident) == S_OK &&
                    coincident == 1;
        }
    return on;
}

// Negative counts are refused because the count becomes a vector's size in OnOther. An empty set
// may come with a null array, but a null entry in a set is refused by the cast.
bool FacesValid(LONG count, IFace2** faces) {
    if (count < 0 || (count > 0 && !faces))
        return false;
    for (LONG i = 0; i < count; ++i)
        if (!dynamic_cast<FaceObject*>(faces[i]))
            return false;
    return true;
}

/// The direction an IMathVector or IMathPoint stands for.
bool DirectionOf(IDispatch* object, gp_Dir* direction) {
    // A point is read as the vector from the origin to it, so (0, 0, 5) means the direction (0, 0,
    // 1).
    std::array<double, 3> v{};
    if (auto* vector = dynamic_cast<MathVector*>(object))
        v = vector->Values();
    else if (auto* point = dynamic_cast<MathPoint*>(object))
        v = point->Values();
    else
        return false;
    const gp_Vec along(v[0], v[1], v[2]);
    // gp_Dir throws on a zero vector, so near-zero lengths are turned away first. On false the
    // output is unchanged.
    if (along.Magnitude() < 1e-12)
        return false;
    *direction = gp_Dir(along);
    return true;
}

} // namespace

// Takes the same numbers as CreateCylinderBody and builds the same solid, so a change there
// changes this call too.
HRESULT ModelerObject::CreateSecondSolid(const double* data, IBody2** body) {
    return CreateCylinderBody(data, body);
}

HRESULT ModelerObject::CreateBodyFromTopology(LONG bodyType, LONG count, const LONG* types, const double*,
                                              const double*, const double* points, ICurve** curves,
                                              ISurface** surfaces, LONG relationCount, const LONG* parents,
                                              const LONG* children, const LONG* senses, IBody2** body) {
    if (!body || !types || (relationCount > 0 && (!parents || !children || !senses)))
        return E_POINTER;
    // Only sheet bodies are built from tables; any other body type is refused before the tables
    // are read.
    if (bodyType != kTopologySheetBody || count <= 0 || relationCount < 0)
        return E_INVALIDARG;
    return Log("CreateBodyFromTopology", Guarded([&]() -> HRESULT {
                   TopologyBuild build(count, types, relationCount, parents, children, senses);
                   const TopoDS_Shape shape = build.Build(points, curves, surfaces);
                   // Tables that do not fit together give E_INVALIDARG. Tables that fit but hold
                   // only shells without faces pass Build and are stopped by BodyOut with E_FAIL.
                   return shape.IsNull() ? E_INVALIDARG : BodyOut(shape, body);
               }));
}

HRESULT ModelerObject::CreateBodyFromValue(LONG_PTR, IBody2** body) {
    if (!body)
        return E_POINTER;
    return Log("CreateBodyFromValue", S_OK);
}

// Tells whether every face lies on the surface paired with it. `*answer` is written only when the
// call succeeds.
HRESULT ModelerObject::CheckFaceSurfacePairs(LONG count, IFace2** faces, ISurface** surfaces, const LONG*,
                                             double tolerance, LONG* answer) {
    if (!answer || (count > 0 && (!faces || !surfaces)))
        return E_POINTER;
    if (count <= 0)
        return E_INVALIDARG;
    return Log("CheckFaceSurfacePairs", Guarded([&]() -> HRESULT {
                   bool all = true;
                   // Stops at the first face off its surface, so later pairs are neither measured
                   // nor checked: if pair 2 of 3 misses, a foreign object in pair 3 goes
                   // unreported and the answer is 0.
                   for (LONG i = 0; i < count && all; ++i) {
                       auto* face = dynamic_cast<FaceObject*>(faces[i]);
                       auto* surface = dynamic_cast<SurfaceObject*>(surfaces[i]);
                       // The attachment test must come before Presented, which is read for the
                       // face's current shape.
                       if (!face || !surface || !face->IsAttached())
                           return E_INVALIDARG;
                       all = FaceOnSurface(face->Presented().face, surface->Surface(), tolerance);
                   }
                   *answer = all ? 1 : 0;
                   return S_OK;
               }));
}

HRESULT ModelerObject::ClassifyFaceSets(LONG firstCount, IFace2** first, LONG secondCount, IFace2** second,
                                        LONG, LONG* counts, VARIANT_BOOL* done) {
    if (!counts || !done)
        return E_POINTER;
    if (!FacesValid(firstCount, first) || !FacesValid(secondCount, second))
        return E_INVALIDARG;
    return Log("ClassifyFaceSets", Guarded([&]() -> HRESULT {
                   // The sets are compared in both directions, because the numbers need not agree:
                   // one large face can lie on three small ones, giving 1 on the first side and 3
                   // on the second.
                   const std::vector<bool> a = OnOther(firstCount, first, secondCount, second);
                   const std::vector<bool> b = OnOther(secondCount, second, firstCount, first);
                   // Slots 0 and 1 are the first set's faces on and off the other set, slots 2 and
                   // 3 the second set's. Five faces with two matches give 2 and 3.
                   counts[0] = LONG(std::count(a.begin(), a.end(), true));
                   counts[1] = firstCount - counts[0];
                   counts[2] = LONG(std::count(b.begin(), b.end(), true));
                   counts[3] = secondCount - counts[2];
                   *done = 1;
                   return S_OK;
               }));
}

// Repeats the comparison of ClassifyFaceSets and hands out the faces themselves. The arrays carry
// no sizes, so each must have room for the matching count from that call.
HRESULT ModelerObject::ClassifyFaceSetsFill(LONG firstCount, IFace2** first, LONG secondCount,
                                            IFace2** second, LONG, IFace2** firstOn, IFace2** firstOff,
                                            IFace2** secondOn, IFace2** secondOff) {
    if (!firstOn || !firstOff || !secondOn || !secondOff)
        return E_POINTER;
    if (!FacesValid(firstCount, first) || !FacesValid(secondCount, second))
        return E_INVALIDARG;
    return Log(
        "ClassifyFaceSetsFill", Guarded([&]() -> HRESULT {
            auto fill = [](LONG count, IFace2** faces, const std::vector<bool>& on, IFace2** yes,
                           IFace2** no) {
                for (LONG i = 0; i < count; ++i) {
                    // Only the chosen pointer moves on, so both arrays fill without gaps and in
                    // input order. Matches yes, no, yes put faces 0 and 2 in one array and face 1
                    // in the other. The pointers are the lambda's own copies, so the caller's stay
                    // at the start.
                    IFace2** slot = on[i] ? yes++ : no++;
                    *slot = faces[i];
                    // The same face object is handed out again, so the caller needs a reference of
                    // its own to release.
                    faces[i]->AddRef();
                }
            };
            fill(firstCount, first, OnOther(firstCount, first, secondCount, second), firstOn, firstOff);
            fill(secondCount, second, OnOther(secondCount, second, firstCount, first), secondOn, secondOff);
            return S_OK;
        }));
}

HRESULT ModelerObject::SetModelerValue(LONG, const LONG*, const double*, BYTE* answer) {
    if (!answer)
        return E_POINTER;
    *answer = 1;
    return Log("SetModelerValue", S_OK);
}

HRESULT ModelerObject::ResetModelerValue(LONG, const LONG*, BYTE* answer) {
    if (!answer)
        return E_POINTER;
    *answer = 1;
    return Log("ResetModelerValue", S_OK);
}

// Finds the visible outline of a group of bodies along a direction and returns it as curves in
// model coordinates, flattened onto the view plane. The tolerance and the option have no effect.
HRESULT ModelerObject::GetOutline(VARIANT bodies, IDispatch* direction, double, LONG, VARIANT* curves,
                                  VARIANT* edges, VARIANT* kinds, LONG* count) {
    if (!curves || !edges || !kinds || !count)
        return E_POINTER;
    std::vector<IUnknown*> items;
    gp_Dir along;
    if (!VariantToObjects(bodies, &items) || items.empty() || !DirectionOf(direction, &along))
        return E_INVALIDARG;
    std::vector<BodyObject*> inputs;
    for (IUnknown* item : items) {
        auto* body = dynamic_cast<BodyObject*>(static_cast<IDispatch*>(item));
        if (!body)
            return E_INVALIDARG;
        inputs.push_back(body);
    }
    return Log("GetOutline", Guarded([&]() -> HRESULT {
                   // Seen from the far side of the direction: the view plane passes through the
                   // origin, and the outline is lifted back onto it.
                   const gp_Ax2 view(gp::Origin(), along.Reversed());
                   Handle(HLRBRep_Algo) hlr = new HLRBRep_Algo();
                   // All bodies go into one algorithm, so that they hide one another; separate
                   // runs would show edges lying behind another body.
                   for (BodyObject* body : inputs)
                       hlr->Add(body->Shape());
                   const HLRAlgo_Projector projector(view);
                   // These steps depend on their order: the projector sets the view, Update
                   // prepares the edges for that view, and Hide then works out which parts are
                   // covered. The result can be extracted only after that.
                   hlr->Projector(projector);
                   hlr->Update();
                   hlr->Hide();
                   HLRBRep_HLRToShape result(hlr);
                   // The outline comes in the projector's own coordinates, whose axes the
                   // projector chooses: its inverse takes them back to the model's.
                   const gp_Trsf lift = projector.InvertedTransformation();
                   // `made` and `madeKinds` grow together, so entry i of the kinds describes curve
                   // i.
                   std::vector<IDispatch*> made;
                   std::vector<LONG> madeKinds;
                   auto collect = [&](const TopoDS_Shape& compound, LONG kind) {
                       // The extractor gives a null compound when the view has no edges of that
                       // kind, and exploring it would be pointless.
                       if (compound.IsNull())
                           return;
                       for (TopExp_Explorer it(compound, TopAbs_EDGE); it.More(); it.Next()) {
                           const TopoDS_Edge edge = TopoDS::Edge(it.Current().Moved(TopLoc_Location(lift)));
                           double first, last;
                           // Edges from the hidden line algorithm may have only a curve on the
                           // projection plane. The 3D curve has to be built before it can be read,
                           // or the edge would be dropped by the test below.
                           if (BRep_Tool::Curve(edge, first, last).IsNull())
                               BRepLib::BuildCurves3d(edge);
                           const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
                           if (curve.IsNull() || last - first < 1e-12)
                               continue;
                           // The edge's curve comes with its location applied already.
                           Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(curve->Copy());
                           // A reversed edge runs against its curve, so the copy is turned round
                           // and its range with it. For a line, parameter u becomes -u: the range
                           // 2 to 5 becomes -5 to -2. Both ends are converted while the copy still
                           // runs the old way, and they swap places to keep first below last.
                           if (edge.Orientation() == TopAbs_REVERSED) {
                               const double f = copy->ReversedParameter(last),
                                            l = copy->ReversedParameter(first);
                               copy->Reverse();
                               first = f;
                               last = l;
                           }
                           made.push_back(new CurveObject(copy, first, last));
                           madeKinds.push_back(kind);
                       }
                   };
                   // Only visible sharp edges and visible silhouettes are collected, sharp edges
                   // first. Hidden lines and smooth seams are not asked for.
                   collect(result.VCompound(), kOutlineSharpEdge);
                   collect(result.OutLineVCompound(), kOutlineSilhouette);
                   *count = LONG(made.size());
                   // A view without an outline is a success with count 0 and three empty variants,
                   // not arrays of length zero.
                   if (made.empty()) {
                       VariantInit(curves);
                       VariantInit(edges);
                       VariantInit(kinds);
                       return S_OK;
                   }
                   ObjectsToVariant(made, curves);
                   // An array of nulls as long as the curve list, so that index i fits all three
                   // outputs although no source edge is named.
                   ObjectsToVariant(std::vector<IDispatch*>(made.size(), nullptr), edges);
                   LongsToVariant(madeKinds, kinds);
                   // The array holds its own references, so those from creating the curves are
                   // given up here.
                   for (IDispatch* curve : made)
                       curve->Release();
                   return S_OK;
               }));
}

// Checks that the sheets are host bodies and forwards them with option 1 and a sewing tolerance of
// 1e-5. The output pointers, the capacity and an empty list are judged by the forwarded call.
HRESULT ModelerObject::ICreateBodiesFromSheets(LONG count, IUnknown** sheets, LONG, LONG capacity,
                                               LONG* resultCount, IBody2** results, LONG* error) {
    if (count > 0 && !sheets)
        return E_POINTER;
    std::vector<IBody2*> bodies;
    for (LONG i = 0; i < count; ++i) {
        auto* body = dynamic_cast<BodyObject*>(sheets[i]);
        if (!body)
            return E_INVALIDARG;
        bodies.push_back(body);
    }
    return ICreateBodiesFromSheets2(count, bodies.data(), 1, 1e-5, capacity, resultCount, results, error);
}

HRESULT ModelerObject::CreateBodyFromSheetFaces(LONG count, IFace2** faces, IDispatch** body) {
    if (!body || (count > 0 && !faces))
        return E_POINTER;
    if (count <= 0 || !FacesValid(count, faces))
        return E_INVALIDARG;
    return Log("CreateBodyFromSheetFaces", Guarded([&]() -> HRESULT {
                   IBody2* owner = nullptr;
                   // The first face decides which body does the work; the other faces are handed
                   // to that body as they are.
                   if (faces[0]->IGetBody(&owner) != S_OK || !owner)
                       return E_FAIL;
                   VARIANT list;
                   ObjectsToVariant(std::vector<IDispatch*>(faces, faces + count), &list);
                   IBody2* made = nullptr;
                   const HRESULT hr = owner->ICreateBodyFromFaces(count, list, &made);
                   // The list and the owner are given up before the result is judged, so the
                   // failure path releases them as well. The owner's own error code is not passed
                   // on: the caller sees E_FAIL.
                   VariantClear(&list);
                   owner->Release();
                   if (hr != S_OK || !made)
                       return E_FAIL;
                   *body = made;
                   return S_OK;
               }));
}

// Thickens a sheet into a solid. The sign of `value` chooses the side, so only values close to
// zero are refused.
HRESULT ModelerObject::ApplyBodyOperation(IBody2* body, double value, LONG option, IDispatch** result) {
    if (!result)
        return E_POINTER;
    auto* sheet = dynamic_cast<BodyObject*>(body);
    if (!sheet || std::fabs(value) < 1e-9)
        return E_INVALIDARG;
    return Log("ApplyBodyOperation", Guarded([&]() -> HRESULT {
                   BRepOffsetAPI_MakeThickSolid thick;
                   TopoDS_Shape source = sheet->Shape();
                   if (option == kThickenBothSides) {
                       // Both sides: start from the copy offset back by half the thickness.
                       BRepOffsetAPI_MakeOffsetShape back;
                       // With value 4 the sheet is first moved to -2 and then thickened by 4,
                       // filling -2 to +2. With -4 it starts at +2 and ends at -2, the same slab.
                       back.PerformBySimple(source, -value / 2);
                       if (!back.IsDone())
                           return E_FAIL;
                       source = back.Shape();
                   }
                   thick.MakeThickSolidBySimple(source, value);
                   // The builder can report success and still leave a faulty solid, for instance
                   // where the thickness exceeds a bend's radius, so the shape is checked as well.
                   if (!thick.IsDone() || !BRepCheck_Analyzer(thick.Shape()).IsValid())
                       return E_FAIL;
                   IBody2* made = nullptr;
                   if (BodyOut(thick.Shape(), &made) != S_OK)
                       return E_FAIL;
                   *result = made;
                   return S_OK;
               }));
}

// Tries an offset or a shift on a copy of the face and throws the result away. An impossible
// operation is S_OK with kFaceOperationInvalid; error codes are kept for bad arguments.
HRESULT ModelerObject::ApplyFaceOperation(IFace2* face, LONG kind, double value, LONG* answer) {
    if (!answer)
        return E_POINTER;
    auto* object = dynamic_cast<FaceObject*>(face);
    if (!object || !object->IsAttached() || (kind != kFaceOffset && kind != kFaceMove))
        return E_INVALIDARG;
    return Log("ApplyFaceOperation", Guarded([&]() -> HRESULT {
                   // The second argument copies the geometry too, so the trial shares nothing with
                   // the body's face.
                   const TopoDS_Face copy =
                       TopoDS::Face(BRepBuilderAPI_Copy(object->Presented().face, Standard_True).Shape());
                   // Stays null when the offset fails or no normal exists, and the final test
                   // reads null as invalid.
                   TopoDS_Shape moved;
                   if (kind == kFaceOffset) {
                       BRepOffsetAPI_MakeOffsetShape offset;
                       offset.PerformBySimple(copy, value);
                       if (offset.IsDone())
                           moved = offset.Shape();
                   } else {
                       BRepAdaptor_Surface surface(copy);
                       double u0, u1, v0, v1;
                       BRepTools::UVBounds(copy, u0, u1, v0, v1);
                       gp_Pnt p;
                       gp_Vec du, dv;
                       // The shift follows the surface normal at the middle of the parameter box:
                       // on a plane facing up, value 3 moves the face by (0, 0, 3). The normal
                       // comes from the surface's derivatives; the face's orientation is not
                       // consulted.
                       surface.D1((u0 + u1) / 2, (v0 + v1) / 2, p, du, dv);
                       const gp_Vec normal = du.Crossed(dv);
                       // Where the derivatives are parallel or zero there is no normal, and
                       // Normalized would throw.
                       if (normal.Magnitude() > 1e-12) {
                           gp_Trsf shift;
                           shift.SetTranslation(normal.Normalized() * value);
                           moved = copy.Moved(TopLoc_Location(shift));
                       }
                   }
                   *answer = !moved.IsNull() && BRepCheck_Analyzer(moved).IsValid() ? kFaceOperationValid
                                                                                    : kFaceOperationInvalid;
                   return S_OK;
               }));
}

namespace {

/// The sketch a selected object stands for: the sketch itself or its feature.
SketchObject* SelectedSketch(IDispatch* object) {
    // The sketch is returned without a reference of its own, so the caller must be done with it
    // before it releases the selected object.
    if (auto* sketch = dynamic_cast<SketchObject*>(object))
        return sketch;
    IFeature* feature = nullptr;
    if (!object || object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&feature)) != S_OK ||
        !feature)
        return nullptr;
    IDispatch* specific = nullptr;
    feature->GetSpecificFeature(&specific);
    feature->Release();
    auto* sketch = dynamic_cast<SketchObject*>(specific);
    if (specific)
        specific->Release(); // the feature keeps its sketch
    return sketch;
}

/// The geometry of the sketches the document's selection holds with `mark`, in selection order;
/// none when anything else carries the mark.
std::optional<std::vector<SketchData>> SelectedSketches(IModelDoc2* document, LONG mark) {
    ISelectionManager* manager = nullptr;
    if (document->GetSelectionManager(&manager) != S_OK || !manager)
        return std::nullopt;
    std::vector<SketchData> sketches;
    LONG count = 0;
    // Selected objects are counted and numbered within one mark, starting at 1. With nothing under
    // the mark the result is an empty list rather than nullopt, so callers must test for both.
    manager->GetSelectedObjectCount(mark, &count);
    bool all = true;
    for (LONG i = 1; i <= count && all; ++i) {
        IDispatch* object = nullptr;
        manager->GetSelectedObject(i, mark, &object);
        SketchObject* sketch = SelectedSketch(object);
        all = sketch != nullptr;
        // The sketch data is copied here, while the object is still held. The list therefore stays
        // valid after the selection objects are released below.
        if (sketch)
            sketches.push_back(sketch->Data());
        if (object)
            object->Release();
    }
    manager->Release();
    if (!all)
        return std::nullopt;
    return sketches;
}

} // namespace

// Sweeps closed profile sketches along a guide sketch. The document's selection is the real input:
// mark 1 holds the profiles, mark 2 the guide.
HRESULT ModelerObject::CreateBodyFromSelection(IModelDoc2* document, LONG option1, LONG option2, LONG option3,
                                               LONG option4, double value, LONG option5, LONG option6,
                                               IBody2** body) {
    if (!body)
        return E_POINTER;
    const auto profiles = document ? SelectedSketches(document, 1) : std::nullopt;
    const auto guides = document ? SelectedSketches(document, 2) : std::nullopt;
    // Needs at least one profile and exactly one guide. A missing document, a foreign object under
    // either mark and an empty selection all end here.
    if (!profiles || !guides || profiles->empty() || guides->size() != 1)
        return Log("CreateBodyFromSelection", E_INVALIDARG, option1, option2, option3, option4, value,
                   option5, option6);
    return Log("CreateBodyFromSelection", Guarded([&]() -> HRESULT {
                   const std::vector<TopoDS_Wire> path = builder::SketchWires(guides->front());
                   // The guide must be one connected wire, open or closed; two separate lines in
                   // the sketch give two wires and are refused.
                   if (path.size() != 1)
                       return E_INVALIDARG;
                   // Several profiles are passed through in selection order along the guide.
                   BRepOffsetAPI_MakePipeShell sweep(path.front());
                   for (const SketchData& profile : *profiles) {
                       const std::vector<TopoDS_Wire> wires = builder::SketchWires(profile);
                       // Each profile must be a single closed wire, or the swept shell could not
                       // be capped into a solid.
                       if (wires.size() != 1 || !BRep_Tool::IsClosed(wires.front()))
                           return E_INVALIDARG;
                       sweep.Add(wires.front());
                   }
                   sweep.Build();
                   // The order of the tests matters: MakeSolid works on the shell that Build
                   // produced, and only its result is worth checking for validity.
                   if (!sweep.IsDone() || !sweep.MakeSolid() || !BRepCheck_Analyzer(sweep.Shape()).IsValid())
                       return E_FAIL;
                   return BodyOut(sweep.Shape(), body);
               }),
               option1, option2, option3, option4, value, option5, option6);
}

// Defined here because EntityCollection is local to this file. Each call makes a new collection,
// which the caller releases and which always counts 0.
HRESULT BodyObject::GetCollection(IDispatch** collection) {
    if (!collection)
        return E_POINTER;
    *collection = new EntityCollection();
    return Log("GetCollection", S_OK);
}

// The list copies the entry types as they stand now; a caller that wants later ones must ask
// again.
HRESULT BodyObject::GetSourceList(IBodySourceList** list) {
    if (!list)
        return E_POINTER;
    *list = new BodySourceList(sourceTypes_);
    return Log("GetSourceList", S_OK);
}

// Faces hand out the same kind of empty collection as bodies, with no link back to the face.
HRESULT FaceObject::GetCollection(IDispatch** collection) {
    if (!collection)
        return E_POINTER;
    *collection = new EntityCollection();
    return Log("GetCollection", S_OK);
}

} // namespace kv::host
