#include "host/builder/BuildState.h"

#include "host/builder/LocalBoolean.h"
#include "host/builder/LocalRegion.h"
#include "host/builder/applied/ShapeEdit.h"
#include "host/geometry/GeometryQueries.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <Standard_NoSuchObject.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfOrientedShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kv::host::builder {

namespace {

const FeatureValue* Find(const std::map<std::wstring, FeatureValue>& values, const std::wstring& name) {
    auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

/// Faces of `images(face)` composed with a second operation's images.
ShapeImages Then(const ShapeImages& first, const ShapeImages& second) {
    return [first, second](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        for (const TopoDS_Shape& middle : first(old))
            for (const TopoDS_Shape& image : second(middle))
                result.push_back(image);
        return result;
    };
}

/// Merges faces and edges that lie on one surface or curve, as a modelling result shows them.
TopoDS_Shape Unified(const TopoDS_Shape& shape, const ShapeImages& images, ShapeImages* composed) {
    auto unify =
        std::make_shared<ShapeUpgrade_UnifySameDomain>(shape, Standard_True, Standard_True, Standard_True);
    unify->Build();
    const Handle(BRepTools_History) history = unify->History();
    *composed = Then(images, [unify, history](const TopoDS_Shape& old) {
        std::vector<TopoDS_Shape> result;
        if (history.IsNull())
            return std::vector<TopoDS_Shape>{old};
        if (history->IsRemoved(old))
            return result;
        const TopTools_ListOfShape& modified = history->Modified(old);
        if (modified.IsEmpty())
            result.push_back(old);
        for (const TopoDS_Shape& s : modified)
            result.push_back(s);
        return result;
    });
    return unify->Shape();
}

/// Solids, as oriented, that the same-domain merge leaves as they are and whose every edge bounds
/// at most two faces. The set holds them, so that no other solid can take a noted one's place in
/// memory. Each holds a whole body, which would otherwise stay in memory after its document
/// closes: the bound is small, since a Boolean asks only about the state just before it, and past
/// it the set starts again (a walk then checks one merge in the bound's count again).
constexpr int kSettledSolidsBound = 64;
TopTools_MapOfOrientedShape& SettledSolids() {
    thread_local TopTools_MapOfOrientedShape settled;
    return settled;
}

bool Settled(const TopoDS_Shape& solid) {
    return SettledSolids().Contains(solid);
}

/// Notes the shape's solids as settled.
void NoteSettled(const TopoDS_Shape& shape) {
    TopTools_MapOfOrientedShape& settled = SettledSolids();
    if (settled.Extent() > kSettledSolidsBound)
        settled.Clear();
    for (const TopoDS_Shape& solid : SolidsOf(shape))
        settled.Add(solid);
}

/// False only when the two faces cannot lie on one surface for the same-domain merge: planes
/// that are not parallel, or elementary surfaces of different kinds. Any other pair (free-form
/// surfaces among them, which the merge may take for planes) may.
bool MayShareSurface(const TopoDS_Face& a, const TopoDS_Face& b) {
    // Planes closer to parallel than this may be one plane within the merge's tolerances.
    constexpr double kParallelAngle = 1e-3;
    TopLoc_Location whereA, whereB;
    const Handle(Geom_Surface) surfaceA = BasisSurface(BRep_Tool::Surface(a, whereA)),
                               surfaceB = BasisSurface(BRep_Tool::Surface(b, whereB));
    if (surfaceA.IsNull() || surfaceB.IsNull() || surfaceA == surfaceB)
        return true;
    const auto elementary = [](int kind) {
        return kind == kSurfacePlane || kind == kSurfaceCylinder || kind == kSurfaceCone ||
               kind == kSurfaceSphere || kind == kSurfaceTorus;
    };
    const int kindA = IdentifySurface(surfaceA), kindB = IdentifySurface(surfaceB);
    if (!elementary(kindA) || !elementary(kindB))
        return true;
    if (kindA != kindB)
        return false;
    const auto planeA = Handle(Geom_Plane)::DownCast(surfaceA),
               planeB = Handle(Geom_Plane)::DownCast(surfaceB);
    if (planeA.IsNull())
        return true;
    const gp_Dir normalA = planeA->Axis().Direction().Transformed(whereA.Transformation());
    const gp_Dir normalB = planeB->Axis().Direction().Transformed(whereB.Transformation());
    return normalA.IsParallel(normalB, kParallelAngle);
}

/// True when no edge of the shape bounds more than two faces; the faces of each edge in `faces`.
bool AtMostTwoFacesAnEdge(const TopoDS_Shape& shape, TopTools_IndexedDataMapOfShapeListOfShape* faces) {
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, *faces);
    for (int i = 1; i <= faces->Extent(); ++i)
        if ((*faces)(i).Extent() > 2)
            return false;
    return true;
}

/// True when the same-domain merge would leave `shape` as it is, knowing that it left as they
/// were the settled bodies whose faces are `before`. The merge joins two faces across an edge they
/// share or two edges at a vertex they alone meet at. Where no face is new, every such pair is as
/// it was in a settled body; so it suffices that no new face may share a surface with a face
/// across one of its edges, that no vertex of those edges has two edges only, and that no edge
/// bounds more than two faces (which would let a pair of old faces change).
bool StaysSettled(const TopoDS_Shape& shape, const TopTools_MapOfOrientedShape& before) {
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge, edgesOfVertex;
    if (!AtMostTwoFacesAnEdge(shape, &facesOfEdge))
        return false;
    TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_VERTEX, TopAbs_EDGE, edgesOfVertex);
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        if (before.Contains(f.Current()))
            continue;
        const TopoDS_Face& face = TopoDS::Face(f.Current());
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            for (const TopoDS_Shape& other : facesOfEdge.FindFromKey(e.Current()))
                if (!other.IsSame(face) && MayShareSurface(face, TopoDS::Face(other)))
                    return false;
            for (TopoDS_Iterator v(e.Current()); v.More(); v.Next())
                if (edgesOfVertex.FindFromKey(v.Value()).Extent() == 2)
                    return false;
        }
    }
    return true;
}

/// The distinct shapes (by IsSame) of `list` with `shape` added.
void AddDistinct(std::vector<TopoDS_Shape>& list, const TopoDS_Shape& shape) {
    for (const TopoDS_Shape& listed : list)
        if (listed.IsSame(shape))
            return;
    list.push_back(shape);
}

/// The edges of a face (its wires' and any of its own) but those under the parts `skip` names,
/// each as often as the face holds it.
template <class Skip, class Visit> void ForEachEdgeOfWires(const TopoDS_Shape& face, Skip skip, Visit visit) {
    for (TopoDS_Iterator w(face); w.More(); w.Next()) {
        if (skip(w.Value()))
            continue;
        if (w.Value().ShapeType() == TopAbs_EDGE)
            visit(w.Value());
        else
            for (TopoDS_Iterator e(w.Value()); e.More(); e.Next())
                if (e.Value().ShapeType() == TopAbs_EDGE)
                    visit(e.Value());
    }
}

/// The edges of a face (its wires' and any of its own), each as often as the face holds it.
template <class Visit> void ForEachFaceEdge(const TopoDS_Shape& face, Visit visit) {
    ForEachEdgeOfWires(
        face, [](const TopoDS_Shape&) { return false; }, visit);
}

/// The edges of the wires of `face` that `other` (when not null) does not hold, each as often as
/// its wire holds it.
template <class Visit>
void ForEachEdgeOfWiresNotIn(const TopoDS_Shape& face, const TopoDS_Shape& other, Visit visit) {
    TopTools_MapOfShape held;
    if (!other.IsNull())
        for (TopoDS_Iterator w(other); w.More(); w.Next())
            held.Add(w.Value());
    ForEachEdgeOfWires(
        face, [&](const TopoDS_Shape& wire) { return held.Contains(wire); }, visit);
}

/// What the merge check of a shape made from one settled body needs of it: the body's faces (as
/// oriented), each face edge's faces and each vertex's face edges. Kept for the shape a check was
/// last asked about and carried to the next shape made from it: the faces that stayed keep their
/// entries, so that the check walks the faces the operation made and removed, and their edges. A
/// face rewired in place (a plate a boss stands on) keeps its entries too, under its new form,
/// and only the edges of the wires it lost or gained are walked.
struct SettledAdjacency {
    using Shapes = std::vector<TopoDS_Shape>;
    TopoDS_Shape body;
    /// The faces (as oriented) in slots, and each face's slot.
    std::vector<TopoDS_Shape> slots;
    NCollection_DataMap<TopoDS_Shape, int, TopTools_OrientedShapeMapHasher> faces;
    /// The faces (their slots, each once) holding the edge.
    NCollection_DataMap<TopoDS_Shape, std::vector<int>, TopTools_ShapeMapHasher> facesOfEdge;
    /// The distinct edges at the vertex that a face holds.
    NCollection_DataMap<TopoDS_Shape, Shapes, TopTools_ShapeMapHasher> edgesOfVertex;
    /// The vertices whose edges changed since the last check, and the rewired faces (as they were
    /// then) none of whose vertices had two edges only at that check: checked again, such a face's
    /// vertices on the wires it kept need looking at only where their edges changed.
    Shapes changedVertices;
    Shapes clearedFaces;

    void AddEdge(int slot, const TopoDS_Shape& edge) {
        std::vector<int>* holders = facesOfEdge.ChangeSeek(edge);
        if (!holders)
            holders = facesOfEdge.Bound(edge, std::vector<int>{});
        if (std::find(holders->begin(), holders->end(), slot) != holders->end())
            return;
        holders->push_back(slot);
        if (holders->size() > 1)
            return;
        for (TopoDS_Iterator v(edge); v.More(); v.Next()) {
            Shapes* edges = edgesOfVertex.ChangeSeek(v.Value());
            if (!edges)
                edges = edgesOfVertex.Bound(v.Value(), Shapes{});
            AddDistinct(*edges, edge);
            changedVertices.push_back(v.Value());
        }
    }

    void RemoveEdge(int slot, const TopoDS_Shape& edge) {
        std::vector<int>* holders = facesOfEdge.ChangeSeek(edge);
        if (!holders)
            return;
        std::erase(*holders, slot);
        if (!holders->empty())
            return;
        facesOfEdge.UnBind(edge);
        for (TopoDS_Iterator v(edge); v.More(); v.Next())
            if (Shapes* edges = edgesOfVertex.ChangeSeek(v.Value())) {
                changedVertices.push_back(v.Value());
                std::erase_if(*edges, [&](const TopoDS_Shape& e) { return e.IsSame(edge); });
                if (edges->empty())
                    edgesOfVertex.UnBind(v.Value());
            }
    }

    void AddFace(const TopoDS_Shape& face) {
        if (faces.IsBound(face))
            return;
        const int slot = static_cast<int>(slots.size());
        slots.push_back(face);
        faces.Bind(face, slot);
        ForEachFaceEdge(face, [&](const TopoDS_Shape& edge) { AddEdge(slot, edge); });
    }

    void RemoveFace(const TopoDS_Shape& face) {
        const int* found = faces.Seek(face);
        if (!found)
            return;
        const int slot = *found;
        faces.UnBind(face);
        ForEachFaceEdge(face, [&](const TopoDS_Shape& edge) { RemoveEdge(slot, edge); });
        slots[slot].Nullify();
    }

    /// `before` (held) become `after`, Rewired from it: the edges of the wires it lost and gained
    /// change their entries, the others keep them under the face's slot.
    void RewireFace(const TopoDS_Shape& before, const TopoDS_Shape& after) {
        const int slot = faces.Find(before);
        ForEachEdgeOfWiresNotIn(before, after, [&](const TopoDS_Shape& edge) { RemoveEdge(slot, edge); });
        faces.UnBind(before);
        slots[slot] = after;
        faces.Bind(after, slot);
        ForEachEdgeOfWiresNotIn(after, before, [&](const TopoDS_Shape& edge) { AddEdge(slot, edge); });
    }
};

/// The adjacencies of the last shapes checked, newest last: a part regenerates feature by feature
/// from the body before, so a few are enough; each holds a whole body alive, and one taken for the
/// next shape is no longer kept for its own (a body checked again is mapped again).
constexpr std::size_t kKeptAdjacencies = 4;
std::vector<std::unique_ptr<SettledAdjacency>>& KeptAdjacencies() {
    thread_local std::vector<std::unique_ptr<SettledAdjacency>> kept;
    return kept;
}

/// The kept adjacency of `body`, taken from the kept ones; made from the body when none is.
std::unique_ptr<SettledAdjacency> TakeAdjacency(const TopoDS_Shape& body) {
    auto& kept = KeptAdjacencies();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if ((*it)->body.IsEqual(body)) {
            std::unique_ptr<SettledAdjacency> found = std::move(*it);
            kept.erase(it);
            return found;
        }
    auto made = std::make_unique<SettledAdjacency>();
    made->body = body;
    for (TopExp_Explorer f(body, TopAbs_FACE); f.More(); f.Next())
        made->AddFace(f.Current());
    return made;
}

void KeepAdjacency(std::unique_ptr<SettledAdjacency> adjacency) {
    auto& kept = KeptAdjacencies();
    if (kept.size() >= kKeptAdjacencies)
        kept.erase(kept.begin());
    kept.push_back(std::move(adjacency));
}

/// The faces the last shape the merge check was asked about took away from the body it was made
/// from and put in (the local effect of a feature takes them from there instead of comparing the
/// two bodies again).
struct FaceChangeSeen {
    TopoDS_Shape before, after;
    std::vector<TopoDS_Shape> removed, added;
    int stayed = 0; ///< faces both hold
};
FaceChangeSeen& LastFaceChange() {
    thread_local FaceChangeSeen last;
    return last;
}

/// StaysSettled() for a shape made from one settled body. Each edge of that body bounds at most
/// two of its faces, so an edge that only old faces bound in `shape` bounds at most two there
/// too: only the edges of new faces (and their vertices) need their faces (and edges) found. They
/// come from the body's adjacency brought up to `shape` by the faces it removed and added, which
/// is kept for the next shape made from this one.
bool StaysSettledFromOne(const TopoDS_Shape& shape, const TopoDS_Shape& body) {
    // Edges outside faces count at their vertices: a shape holding any is checked as from several.
    if (TopExp_Explorer(shape, TopAbs_EDGE, TopAbs_FACE).More()) {
        TopTools_MapOfOrientedShape before;
        for (TopExp_Explorer f(body, TopAbs_FACE); f.More(); f.Next())
            before.Add(f.Current());
        return StaysSettled(shape, before);
    }
    std::unique_ptr<SettledAdjacency> adjacency = TakeAdjacency(body);
    std::vector<TopoDS_Shape> added;
    TopTools_MapOfOrientedShape now;
    int stayed = 0;
    for (TopExp_Explorer f(shape, TopAbs_FACE); f.More(); f.Next()) {
        if (!now.Add(f.Current()))
            continue;
        if (adjacency->faces.IsBound(f.Current()))
            ++stayed;
        else
            added.push_back(f.Current());
    }
    // A face rewired in place: the faces across the wires it kept are as they were, and those
    // across them were found apart from it before on the same surface.
    std::vector<std::pair<TopoDS_Shape, TopoDS_Shape>> rewired;
    std::vector<TopoDS_Shape> removed;
    if (stayed < adjacency->faces.Extent()) {
        for (NCollection_DataMap<TopoDS_Shape, int, TopTools_OrientedShapeMapHasher>::Iterator f(
                 adjacency->faces);
             f.More(); f.Next())
            if (!now.Contains(f.Key()))
                removed.push_back(f.Key());
        for (const TopoDS_Shape& face : removed) {
            const auto into = std::find_if(added.begin(), added.end(), [&](const TopoDS_Shape& a) {
                return std::none_of(rewired.begin(), rewired.end(),
                                    [&](const auto& pair) { return pair.second.IsEqual(a); }) &&
                       RewiredFace(face, a);
            });
            if (into != added.end()) {
                adjacency->RewireFace(face, *into);
                rewired.emplace_back(face, *into);
            } else {
                adjacency->RemoveFace(face);
            }
        }
    }
    for (const TopoDS_Shape& face : added)
        if (!adjacency->faces.IsBound(face))
            adjacency->AddFace(face);
    // A body takes the solid of a shape made of one: the adjacency is kept under it.
    const std::vector<TopoDS_Shape> solids = SolidsOf(shape);
    adjacency->body = solids.size() == 1 && !TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SOLID).More()
                          ? solids.front()
                          : shape;
    // The faces of an edge, distinct as the shape's own maps count them.
    const auto facesOf = [&](const TopoDS_Shape& edge) {
        std::vector<TopoDS_Shape> distinct;
        if (const std::vector<int>* holders = adjacency->facesOfEdge.Seek(edge))
            for (int slot : *holders)
                AddDistinct(distinct, adjacency->slots[slot]);
        return distinct;
    };
    // The edges of a face made anew, or of the wires a rewired face gained.
    const auto forEachNewEdge = [&](const TopoDS_Shape& face, const auto& visit) {
        const auto pair = std::find_if(rewired.begin(), rewired.end(),
                                       [&](const auto& p) { return p.second.IsEqual(face); });
        if (pair == rewired.end())
            ForEachFaceEdge(face, visit);
        else
            ForEachEdgeOfWiresNotIn(face, pair->first, visit);
    };
    const auto check = [&] {
        for (const TopoDS_Shape& face : added) {
            bool fewFaces = true;
            forEachNewEdge(
                face, [&](const TopoDS_Shape& edge) { fewFaces = fewFaces && facesOf(edge).size() <= 2; });
            if (!fewFaces)
                return false;
        }
        const auto twoEdgesAt = [&](const TopoDS_Shape& edge) {
            for (TopoDS_Iterator v(edge); v.More(); v.Next())
                if (const SettledAdjacency::Shapes* edges = adjacency->edgesOfVertex.Seek(v.Value());
                    edges && edges->size() == 2)
                    return true;
            return false;
        };
        for (const TopoDS_Shape& face : added) {
            bool apart = true;
            forEachNewEdge(face, [&](const TopoDS_Shape& edge) {
                if (!apart)
                    return;
                for (const TopoDS_Shape& other : facesOf(edge))
                    if (!other.IsSame(face) && MayShareSurface(TopoDS::Face(face), TopoDS::Face(other)))
                        apart = false;
                apart = apart && !twoEdgesAt(edge);
            });
            if (!apart)
                return false;
        }
        // A rewired face's vertices are its own to check, on the wires it kept too. Those of a face
        // cleared at the last check had other than two edges then: while no vertex whose edges
        // changed since has two, only the vertices of the wires it gained are looked at.
        const bool noneChangedToTwo =
            std::none_of(adjacency->changedVertices.begin(), adjacency->changedVertices.end(),
                         [&](const TopoDS_Shape& vertex) {
                             const SettledAdjacency::Shapes* edges = adjacency->edgesOfVertex.Seek(vertex);
                             return edges && edges->size() == 2;
                         });
        for (const auto& [before, after] : rewired) {
            bool apart = true;
            const bool cleared = noneChangedToTwo &&
                                 std::any_of(adjacency->clearedFaces.begin(), adjacency->clearedFaces.end(),
                                             [&](const TopoDS_Shape& face) { return face.IsEqual(before); });
            ForEachEdgeOfWiresNotIn(after, cleared ? before : TopoDS_Shape(),
                                    [&](const TopoDS_Shape& edge) { apart = apart && !twoEdgesAt(edge); });
            if (!apart)
                return false;
        }
        return true;
    };
    const bool settled = check();
    adjacency->changedVertices.clear();
    adjacency->clearedFaces.clear();
    if (settled)
        for (const auto& pair : rewired)
            adjacency->clearedFaces.push_back(pair.second);
    LastFaceChange() = {body, adjacency->body, std::move(removed), std::move(added), stayed};
    KeepAdjacency(std::move(adjacency));
    return settled;
}

/// True when every body is settled and the same-domain merge would leave `shape`, made from them,
/// as it is.
bool StaysSettled(const TopoDS_Shape& shape, const std::vector<const TopoDS_Shape*>& bodies) {
    for (const TopoDS_Shape* body : bodies)
        if (!Settled(*body))
            return false;
    if (bodies.size() == 1)
        return StaysSettledFromOne(shape, *bodies.front());
    // Faces of two bodies may share an edge: each edge then has its faces counted.
    TopTools_MapOfOrientedShape before;
    for (const TopoDS_Shape* body : bodies)
        for (TopExp_Explorer f(*body, TopAbs_FACE); f.More(); f.Next())
            before.Add(f.Current());
    return StaysSettled(shape, before);
}

/// Unified(), spared where the merge would change nothing; the result's solids noted settled
/// when the merge leaves them as they are.
TopoDS_Shape SettledOrUnified(const TopoDS_Shape& shape, const ShapeImages& images,
                              const std::vector<StateBody>& bodies, ShapeImages* composed) {
    std::vector<const TopoDS_Shape*> inputs;
    for (const StateBody& body : bodies)
        inputs.push_back(&body.shape);
    if (StaysSettled(shape, inputs)) {
        *composed = images;
        NoteSettled(shape);
        return shape;
    }
    const TopoDS_Shape result = Unified(shape, images, composed);
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    if (result.IsEqual(shape) && AtMostTwoFacesAnEdge(result, &faces))
        NoteSettled(result);
    return result;
}

/// The tolerances a face's or edge's bounds are made with: the face's and those of its edges.
void BoundsTolerances(const TopoDS_Shape& shape, std::vector<double>* tolerances) {
    tolerances->clear();
    if (shape.ShapeType() == TopAbs_FACE)
        tolerances->push_back(BRep_Tool::Tolerance(TopoDS::Face(shape)));
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
        tolerances->push_back(BRep_Tool::Tolerance(TopoDS::Edge(e.Current())));
}

/// The bounds of a face or edge as the kernel makes them from its geometry, without room added:
/// kept per shape while the tolerances they were made with stay as they are (an operation that
/// updates a shape in place may raise them), so that the faces and edges a feature leaves as they
/// were are bounded once, not at every look-up on every body they are part of. The cache holds
/// shapes alive and so is bounded; past the bound it starts again.
constexpr int kKeptEntityBounds = 50000;
struct KeptEntityBounds {
    Bnd_Box box;
    std::vector<double> tolerances;
};
const Bnd_Box& KernelBounds(const TopoDS_Shape& shape) {
    thread_local NCollection_DataMap<TopoDS_Shape, KeptEntityBounds, TopTools_ShapeMapHasher> kept;
    thread_local std::vector<double> tolerances;
    BoundsTolerances(shape, &tolerances);
    if (const KeptEntityBounds* found = kept.Seek(shape); found && found->tolerances == tolerances)
        return found->box;
    if (kept.Extent() >= kKeptEntityBounds)
        kept.Clear();
    KeptEntityBounds bounds;
    BRepBndLib::Add(shape, bounds.box, Standard_False);
    bounds.tolerances = tolerances;
    if (KeptEntityBounds* found = kept.ChangeSeek(shape)) {
        *found = std::move(bounds);
        return found->box;
    }
    return kept.Bound(shape, std::move(bounds))->box;
}

/// `box` with room to spare: more than the tolerance a reference point may lie off its entity,
/// and a hundredth of the size for bounds made from sampled geometry.
Bnd_Box WithRoom(Bnd_Box box) {
    if (!box.IsVoid())
        box.Enlarge(1e-5 + 0.01 * std::sqrt(box.SquareExtent()));
    return box;
}

/// Bounds that hold the shape with room to spare (WithRoom). Void for a shape without geometry
/// (a degenerate edge), which is then never skipped.
Bnd_Box Bounds(const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_FACE || shape.ShapeType() == TopAbs_EDGE)
        return WithRoom(KernelBounds(shape));
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_False);
    return WithRoom(box);
}

/// Index into StateBody::entities of a kind of entity.
std::size_t EntitySlot(TopAbs_ShapeEnum type) {
    return type == TopAbs_FACE ? 0 : type == TopAbs_EDGE ? 1 : 2;
}

/// The body's entities of `type` (face, edge or vertex), made when first asked for.
const BodyEntities& EntitiesOf(const StateBody& body, TopAbs_ShapeEnum type) {
    std::shared_ptr<const BodyEntities>& slot = body.entities[EntitySlot(type)];
    if (!slot) {
        auto made = std::make_shared<BodyEntities>();
        TopExp::MapShapes(body.shape, type, made->map);
        slot = std::move(made);
    }
    return *slot;
}

/// The bounds of each of the entities (faces or edges), made when first asked for.
const std::vector<Bnd_Box>& BoundsOf(const BodyEntities& entities) {
    if (entities.bounds.empty() && entities.map.Extent() > 0) {
        entities.bounds.reserve(entities.map.Extent());
        for (int i = 1; i <= entities.map.Extent(); ++i)
            entities.bounds.push_back(Bounds(entities.map(i)));
    }
    return entities.bounds;
}

/// The bounds of a body, made when first asked for. The kernel bounds a shape as the union of
/// its faces' bounds (then its edges outside faces and vertices outside edges): a body of faces
/// only is bounded from its faces' kept bounds.
const Bnd_Box& BoxOf(const StateBody& body) {
    if (!body.box) {
        Bnd_Box box;
        if (TopExp_Explorer(body.shape, TopAbs_EDGE, TopAbs_FACE).More() ||
            TopExp_Explorer(body.shape, TopAbs_VERTEX, TopAbs_EDGE).More()) {
            BRepBndLib::Add(body.shape, box, Standard_False);
        } else {
            const BodyEntities& faces = EntitiesOf(body, TopAbs_FACE);
            for (int i = 1; i <= faces.map.Extent(); ++i)
                box.Add(KernelBounds(faces.map(i)));
        }
        body.box = std::make_shared<const Bnd_Box>(WithRoom(box));
    }
    return *body.box;
}

/// A body that carries over keeps what was made of its shape.
void KeepMade(StateBody& body, const StateBody& before) {
    body.box = before.box;
    body.entities = before.entities;
    body.allOnFaces = before.allOnFaces;
}

/// True when the shape is a solid of shells of faces (so that every edge and vertex lies on a face),
/// told from the solid's and shells' own children.
bool OfFacesOnly(const TopoDS_Shape& shape) {
    if (shape.ShapeType() != TopAbs_SOLID)
        return false;
    for (TopoDS_Iterator shell(shape); shell.More(); shell.Next()) {
        if (shell.Value().ShapeType() != TopAbs_SHELL)
            return false;
        for (TopoDS_Iterator face(shell.Value()); face.More(); face.Next())
            if (face.Value().ShapeType() != TopAbs_FACE)
                return false;
    }
    return true;
}

/// True when one of the faces of `body` whose kept bounds meet `bounds` (the part's) is `part` (a face)
/// or holds it (an edge or vertex). A part not found there may still lie on a face farther off.
bool HeldNear(const StateBody& body, const TopoDS_Shape& part, const Bnd_Box& bounds) {
    if (bounds.IsVoid())
        return false;
    const std::optional<FacesNearReach> near = FacesNear(body.shape, bounds);
    if (!near)
        return false;
    const TopAbs_ShapeEnum type = part.ShapeType();
    for (const int i : near->near) {
        const TopoDS_Face& face = near->body->faces[i];
        if (type == TopAbs_FACE) {
            if (face.IsSame(part))
                return true;
            continue;
        }
        for (TopExp_Explorer e(face, type); e.More(); e.Next())
            if (e.Current().IsSame(part))
                return true;
    }
    return false;
}

/// The faces, edges or vertices (`type`) of `body` that may lie within `distance` of `point`, each
/// once, in the order the body's map of them holds them and turned as it first meets them: those of
/// the faces that may hold such a point (FacesAround), walked in the body's order. An entity that
/// near lies on none but those faces, so the first of them to hold it is the body's first. Nothing
/// where the faces cannot tell: an edge or vertex on no face, a face not plain or without bounds.
std::optional<TopTools_IndexedMapOfShape> EntitiesAround(const StateBody& body, TopAbs_ShapeEnum type,
                                                         const gp_Pnt& point, double distance) {
    if (!body.allOnFaces)
        body.allOnFaces = OfFacesOnly(body.shape);
    if (!*body.allOnFaces)
        return std::nullopt;
    const std::shared_ptr<const BodyFaces> faces = FacesOfBody(body.shape);
    const std::optional<std::vector<int>> around = FacesAround(*faces, point, distance);
    if (!around)
        return std::nullopt;
    TopTools_IndexedMapOfShape found;
    for (const int i : *around) {
        if (type == TopAbs_FACE) {
            found.Add(faces->faces[i]);
            continue;
        }
        for (TopExp_Explorer e(faces->faces[i], type); e.More(); e.Next())
            found.Add(e.Current());
    }
    return found;
}

/// Spares the kernel's look for solids turned inside out where none can be: that look classifies a
/// point far off against each whole body, a step that costs the whole part. A body an applied
/// feature found sound and a tool whose solids each measure as material are turned the right way;
/// for those the kernel's answer is the same.
void CheckInvertedOnlyWhereUnknown(BRepAlgoAPI_BooleanOperation& operation,
                                   const std::vector<StateBody>& bodies, const TopoDS_Shape& tool) {
    const bool known = std::all_of(bodies.begin(), bodies.end(),
                                   [](const StateBody& body) { return KnownSound(body.shape); });
    if (!known)
        return;
    const std::vector<TopoDS_Shape> solids = SolidsOf(tool);
    if (solids.empty() || !std::all_of(solids.begin(), solids.end(), [](const TopoDS_Shape& solid) {
            return solid.ShapeType() == TopAbs_SOLID && VolumeOf(solid) > kNoMaterial;
        }))
        return;
    operation.SetCheckInverted(Standard_False);
}

/// Builds `operation` with every body as its arguments and `tool` as its tool.
void WholeBoolean(BRepAlgoAPI_BooleanOperation& operation, const std::vector<StateBody>& bodies,
                  const TopoDS_Shape& tool) {
    TopTools_ListOfShape arguments, tools;
    for (const StateBody& body : bodies)
        arguments.Append(body.shape);
    tools.Append(tool);
    operation.SetArguments(arguments);
    operation.SetTools(tools);
    CheckInvertedOnlyWhereUnknown(operation, bodies, tool);
    operation.Build();
}

/// The Boolean of `tool` with the one body of `bodies` worked out on the faces near the tool
/// (LocalBoolean), merged as the whole Boolean's result is; null when there is another body or the
/// local operation declines.
TopoDS_Shape LocalResult(const std::vector<StateBody>& bodies, const TopoDS_Shape& tool, BooleanKind kind,
                         ShapeImages* images, Bnd_Box* reach) {
    if (bodies.size() != 1)
        return {};
    std::optional<LocalBooleanResult> local;
    try {
        local = LocalBoolean(bodies.front().shape, tool, kind);
    } catch (const Standard_Failure&) {
        // The kernel gave up on the faces near the tool: the whole Boolean has its own say.
    }
    if (!local)
        return {};
    *reach = local->reach;
    return SettledOrUnified(local->shape, local->images, bodies, images);
}

/// True when `after` has a face `before` does not: a cut that misses leaves every face as it was.
bool Changed(const TopoDS_Shape& before, const TopoDS_Shape& after) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(before, TopAbs_FACE, faces);
    for (TopExp_Explorer e(after, TopAbs_FACE); e.More(); e.Next())
        if (!faces.Contains(e.Current()))
            return true;
    return false;
}

} // namespace

double FeatureInput::Number(const std::wstring& name, double fallback) const {
    const FeatureValue* value = Find(values, name);
    if (!value)
        return fallback;
    if (auto d = std::get_if<double>(value))
        return *d;
    if (auto l = std::get_if<LONG>(value))
        return static_cast<double>(*l);
    return fallback;
}

LONG FeatureInput::Integer(const std::wstring& name, LONG fallback) const {
    const FeatureValue* value = Find(values, name);
    if (!value)
        return fallback;
    if (auto l = std::get_if<LONG>(value))
        return *l;
    if (auto b = std::get_if<bool>(value))
        return *b ? 1 : 0;
    if (auto d = std::get_if<double>(value))
        return static_cast<LONG>(std::lround(*d));
    return fallback;
}

bool FeatureInput::Flag(const std::wstring& name, bool fallback) const {
    const FeatureValue* value = Find(values, name);
    if (!value)
        return fallback;
    if (auto b = std::get_if<bool>(value))
        return *b;
    if (auto l = std::get_if<LONG>(value))
        return *l != 0;
    return fallback;
}

std::vector<double> FeatureInput::Numbers(const std::wstring& name) const {
    const FeatureValue* value = Find(values, name);
    if (auto list = value ? std::get_if<std::vector<double>>(value) : nullptr)
        return *list;
    return {};
}

const std::vector<EntityRef>& FeatureInput::References(const std::wstring& name) const {
    static const std::vector<EntityRef> none;
    auto found = feature.references.find(name);
    return found == feature.references.end() ? none : found->second;
}

const FeatureData* FeatureInput::ProfileSketch() const {
    for (const FeatureData& child : feature.children)
        if ((child.typeName == L"ProfileFeature" || child.typeName == L"3DProfileFeature") && child.sketch)
            return &child;
    return nullptr;
}

void BuildState::Begin(const std::wstring& feature) {
    if (!feature_.empty())
        changes_[feature_].after = Together();
    feature_ = feature;
    changes_[feature_] = {Together(), {}};
}

const FeatureChange* BuildState::ChangeOf(const std::wstring& feature) const {
    Untraceable();
    const auto found = changes_.find(feature);
    return found == changes_.end() || feature == feature_ ? nullptr : &found->second;
}

const std::vector<StateBody>& BuildState::Bodies() const {
    Untraceable();
    return bodies_;
}

TopoDS_Shape BuildState::AllBodies() const {
    Untraceable();
    return Together();
}

TopoDS_Shape BuildState::Together() const {
    std::vector<TopoDS_Shape> shapes;
    for (const StateBody& body : bodies_)
        shapes.push_back(body.shape);
    return shapes.empty() ? TopoDS_Shape() : Compound(shapes);
}

std::size_t BuildState::BodyCount() const {
    if (FeatureTrace::Query* query = Trace(FeatureTrace::Query::kBodyCount))
        query->answer = static_cast<long>(bodies_.size());
    return bodies_.size();
}

TopoDS_Shape BuildState::BodyShape(std::size_t index) const {
    const TopoDS_Shape shape = index < bodies_.size() ? bodies_[index].shape : TopoDS_Shape();
    if (FeatureTrace::Query* query = Trace(FeatureTrace::Query::kBodyShape)) {
        query->index = index;
        query->shape = shape;
    }
    return shape;
}

FeatureTrace::Query* BuildState::Trace(FeatureTrace::Query::Kind kind) const {
    if (!trace_)
        return nullptr;
    if (!trace_->writes.empty())
        trace_->replayable = false;
    if (trace_->effect)
        trace_->carriable = false;
    trace_->queries.push_back({kind, {}, {}, 0, 0, nullptr});
    return &trace_->queries.back();
}

bool BuildState::SameAnswer(const FeatureTrace::Query& query) const {
    switch (query.kind) {
    case FeatureTrace::Query::kBodyCount:
        return static_cast<long>(bodies_.size()) == query.answer;
    case FeatureTrace::Query::kBodyShape:
        return (query.index < bodies_.size() ? bodies_[query.index].shape : TopoDS_Shape())
            .IsEqual(query.shape);
    case FeatureTrace::Query::kResolve:
        return Resolve(query.ref).IsEqual(query.shape);
    case FeatureTrace::Query::kContaining:
        return BodyContaining(query.shape) == query.answer;
    case FeatureTrace::Query::kRecord: {
        const FaceRecord* record = Record(query.shape);
        if ((record != nullptr) != (query.answer != 0))
            return false;
        return !record ||
               (record->owner == query.record->owner && record->features == query.record->features);
    }
    }
    return false;
}

BuildState::Replayed BuildState::Replay(const FeatureTrace& trace) {
    if (!trace.replayable || trace_)
        return Replayed::kNo;
    try {
        for (const FeatureTrace::Query& query : trace.queries)
            if (!SameAnswer(query))
                return Replayed::kNo;
    } catch (const Standard_Failure&) {
        return Replayed::kNo;
    }
    // The writes the build made, made again: one that throws fails the feature as it would have.
    try {
        for (const FeatureTrace::Write& write : trace.writes) {
            if (write.kind == FeatureTrace::Write::kReplaceBody)
                ReplaceBodyShape(write.index, write.shape, write.images);
            else
                AddSeparate(write.shape);
        }
    } catch (...) {
        return Replayed::kThrew;
    }
    return Replayed::kDone;
}

std::optional<CarriedChange> BuildState::ChangeFrom(const FeatureTrace& trace) const {
    if (!trace.carriable || !trace.effect || bodies_.size() != 1)
        return std::nullopt;
    std::optional<CarriedChange> change;
    try {
        change = DifferenceOf(trace.effect->before, bodies_.front().shape);
    } catch (const Standard_Failure&) {
        // Bodies the kernel cannot take apart are not carried: the feature builds.
    }
    if (!change)
        return std::nullopt;
    auto fixed = std::make_shared<CarriedChange::Fixed>(*change->fixed);
    for (const CarriedChange::Run& run : fixed->runs)
        for (const TopoDS_Shape& face : run.added) {
            if (!faceIndex_.IsBound(face))
                return std::nullopt;
            fixed->records.emplace_back(face, records_[faceIndex_.Find(face)]);
        }
    for (CarriedChange::Rewired& rewired : change->rewired) {
        if (!faceIndex_.IsBound(rewired.taken))
            return std::nullopt;
        rewired.record = records_[faceIndex_.Find(rewired.taken)];
    }
    // The feature begun is the one carried: its own change stands.
    fixed->changes = changes_;
    fixed->changes.erase(feature_);
    fixed->touched = touched_;
    fixed->touched.erase(feature_);
    fixed->settled = Settled(bodies_.front().shape);
    fixed->closed = KnownClosed(bodies_.front().shape).closed;
    fixed->name = bodies_.front().name;
    change->fixed = std::move(fixed);
    return change;
}

bool BuildState::TakeCarried(const BuildState& kept, const CarriedChange& change) {
    if (!change.fixed || kept.bodies_.size() != 1 || !kept.bodies_.front().shape.IsSame(change.body))
        return false;
    CarriedFaces carried;
    const bool same = change.fixed->runs.empty() && change.rewired.empty();
    TopoDS_Shape body = change.body;
    if (!same) {
        try {
            body = CarriedBody(change, &carried);
        } catch (const Standard_Failure&) {
            body.Nullify();
        }
    }
    if (body.IsNull())
        return false;
    const std::shared_ptr<const NamedFeatures> named = named_;
    const std::wstring configuration = configuration_;
    *this = kept;
    named_ = named;
    configuration_ = configuration;
    trace_ = nullptr;
    // The features carried keep their changes as they were built, the last one's too: what they
    // made is what they make on the changed body (a pattern of them copies it).
    if (!feature_.empty())
        changes_[feature_].after = Together();
    feature_.clear();
    const CarriedChange::Fixed& fixed = *change.fixed;
    for (const TopoDS_Face& face : carried.removed)
        faceIndex_.UnBind(face);
    for (const auto& [face, record] : fixed.records) {
        faceIndex_.Bind(face, static_cast<int>(records_.size()));
        records_.push_back(record);
    }
    FaceChange faces{carried.removed, carried.added};
    for (std::size_t r = 0; r < carried.rewired.size(); ++r) {
        const CarriedFaces::Rewired& rewired = carried.rewired[r];
        const CarriedChange::Rewired& followed = change.rewired[r];
        // Its record where the change was taken, with the features carried since that rewired it.
        auto record = std::make_shared<FaceRecord>(*followed.record);
        std::vector<const std::wstring*> since;
        for (const CarriedChange::Rewired::Changed* c = followed.changedBy.get(); c; c = c->before.get())
            since.push_back(&c->feature);
        for (auto feature = since.rbegin(); feature != since.rend(); ++feature)
            if (record->features.empty() || record->features.back() != **feature)
                record->features.push_back(**feature);
        faceIndex_.UnBind(rewired.face);
        faceIndex_.Bind(rewired.remade, static_cast<int>(records_.size()));
        records_.push_back(std::move(record));
        faces.removed.insert(faces.removed.end(), rewired.lost.begin(), rewired.lost.end());
        faces.added.insert(faces.added.end(), rewired.gained.begin(), rewired.gained.end());
    }
    for (const auto& [feature, featureChange] : fixed.changes)
        changes_[feature] = featureChange;
    // The body keeps the name it had where the change was taken; the features carried acted on it.
    const std::wstring keptName = bodies_.front().name;
    bodies_.front().name = fixed.name;
    if (keptName != fixed.name)
        for (auto& [feature, names] : touched_)
            if (!fixed.touched.contains(feature) && names.erase(keptName))
                names.insert(fixed.name);
    for (const auto& [feature, names] : fixed.touched)
        touched_[feature] = names;
    if (same)
        return true;
    const TopoDS_Shape before = bodies_.front().shape;
    bodies_.front() = StateBody{fixed.name, body};
    if (fixed.settled && Settled(before))
        NoteSettled(body);
    // Closed when both bodies the faces come from were: the faces the change put in meet the
    // others along the edges they met them along where the change was taken.
    if (fixed.closed && change.bodyClosed.closed)
        NoteClosedChange(change.bodyClosed, body, faces);
    else
        NoteLocalChange(before, body, faces);
    Compact();
    return true;
}

FaceIndex::FaceIndex(TopTools_DataMapOfShapeInteger map)
    : shared_(std::make_shared<const TopTools_DataMapOfShapeInteger>(std::move(map))),
      extent_(shared_->Extent()) {}

const int* FaceIndex::Seek(const TopoDS_Shape& face) const {
    if (const int* changed = changed_.Seek(face))
        return *changed < 0 ? nullptr : changed;
    return shared_ ? shared_->Seek(face) : nullptr;
}

int FaceIndex::Find(const TopoDS_Shape& face) const {
    if (const int* found = Seek(face))
        return *found;
    throw Standard_NoSuchObject("FaceIndex::Find");
}

void FaceIndex::Bind(const TopoDS_Shape& face, int slot) {
    if (!IsBound(face))
        ++extent_;
    if (int* changed = changed_.ChangeSeek(face))
        *changed = slot;
    else
        changed_.Bind(face, slot);
    Fold();
}

void FaceIndex::UnBind(const TopoDS_Shape& face) {
    if (!IsBound(face))
        return;
    --extent_;
    if (shared_ && shared_->IsBound(face)) {
        if (int* changed = changed_.ChangeSeek(face))
            *changed = -1;
        else
            changed_.Bind(face, -1);
        Fold();
    } else {
        changed_.UnBind(face);
    }
}

void FaceIndex::ForEach(const std::function<void(const TopoDS_Shape&, int)>& visit) const {
    if (shared_)
        for (TopTools_DataMapOfShapeInteger::Iterator it(*shared_); it.More(); it.Next())
            if (!changed_.IsBound(it.Key()))
                visit(it.Key(), it.Value());
    for (TopTools_DataMapOfShapeInteger::Iterator it(changed_); it.More(); it.Next())
        if (it.Value() >= 0)
            visit(it.Key(), it.Value());
}

void FaceIndex::Fold() {
    // A copy of the state copies the changes: past a few more than a sixteenth of the shared map's
    // entries, they go into a new shared map (copied once for every so many changes).
    const int shared = shared_ ? shared_->Extent() : 0;
    if (changed_.Extent() <= 64 + shared / 16)
        return;
    TopTools_DataMapOfShapeInteger folded;
    ForEach([&](const TopoDS_Shape& face, int slot) { folded.Bind(face, slot); });
    shared_ = std::make_shared<const TopTools_DataMapOfShapeInteger>(std::move(folded));
    changed_.Clear();
}

std::shared_ptr<const BuildState> BuildState::Snapshot() const& {
    auto copy = std::make_shared<BuildState>(*this);
    copy->named_.reset();
    copy->trace_ = nullptr;
    copy->lastFound_ = {};
    return copy;
}

std::shared_ptr<const BuildState> BuildState::Snapshot() && {
    auto kept = std::make_shared<BuildState>(std::move(*this));
    kept->named_.reset();
    kept->trace_ = nullptr;
    kept->lastFound_ = {};
    return kept;
}

void BuildState::Reindex(const std::vector<FeatureData>& features) {
    named_.reset();
    Index(features);
}

void BuildState::Commit(const std::vector<TopoDS_Shape>& next, const ShapeImages& images) {
    Untraceable();
    CommitBodies(next, images);
}

void BuildState::CommitBodies(const std::vector<TopoDS_Shape>& next, const ShapeImages& images) {
    TopTools_DataMapOfShapeInteger faceBody; // face of `next` → index in `next`
    for (int i = 0; i < static_cast<int>(next.size()); ++i)
        for (TopExp_Explorer e(next[i], TopAbs_FACE); e.More(); e.Next())
            if (!faceBody.IsBound(e.Current()))
                faceBody.Bind(e.Current(), i);

    TopTools_DataMapOfShapeInteger index;
    std::vector<std::shared_ptr<const FaceRecord>> records;
    std::vector<std::wstring> names(next.size());
    std::vector<bool> changed(next.size(), false);
    std::set<std::wstring> taken;
    TopTools_DataMapOfShapeInteger oldBody; // body shape before → index in bodies_
    for (int b = 0; b < static_cast<int>(bodies_.size()); ++b) {
        const StateBody& body = bodies_[b];
        if (!oldBody.IsBound(body.shape))
            oldBody.Bind(body.shape, b);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(body.shape, TopAbs_FACE, faces);
        for (int f = 1; f <= faces.Extent(); ++f) {
            const TopoDS_Shape& face = faces(f);
            std::shared_ptr<const FaceRecord> record =
                faceIndex_.IsBound(face)
                    ? records_[faceIndex_.Find(face)]
                    : std::make_shared<const FaceRecord>(FaceRecord{feature_, {feature_}});
            for (const TopoDS_Shape& image : images(face)) {
                if (!faceBody.IsBound(image) || index.IsBound(image))
                    continue;
                const int target = faceBody.Find(image);
                std::shared_ptr<const FaceRecord> carried = record;
                if (!image.IsSame(face)) {
                    changed[target] = true;
                    if (record->features.empty() || record->features.back() != feature_) {
                        auto grown = std::make_shared<FaceRecord>(*record);
                        grown->features.push_back(feature_);
                        carried = std::move(grown);
                    }
                }
                index.Bind(image, static_cast<int>(records.size()));
                records.push_back(std::move(carried));
                if (names[target].empty() && !taken.count(body.name)) {
                    names[target] = body.name;
                    taken.insert(body.name);
                }
            }
        }
    }
    std::shared_ptr<const FaceRecord> made;
    for (int i = 0; i < static_cast<int>(next.size()); ++i) {
        for (TopExp_Explorer e(next[i], TopAbs_FACE); e.More(); e.Next()) {
            if (index.IsBound(e.Current()))
                continue;
            changed[i] = true;
            if (!made)
                made = std::make_shared<const FaceRecord>(FaceRecord{feature_, {feature_}});
            index.Bind(e.Current(), static_cast<int>(records.size()));
            records.push_back(made);
        }
    }
    std::vector<StateBody> bodies;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const std::wstring name = names[i].empty() ? NewName(taken) : names[i];
        taken.insert(name);
        if (changed[i])
            touched_[feature_].insert(name);
        StateBody body{name, next[i]};
        // A body shape that carries over keeps its bounds.
        if (oldBody.IsBound(next[i]) && bodies_[oldBody.Find(next[i])].shape.IsEqual(next[i]))
            KeepMade(body, bodies_[oldBody.Find(next[i])]);
        bodies.push_back(std::move(body));
    }
    bodies_ = std::move(bodies);
    faceIndex_ = FaceIndex(std::move(index));
    records_ = std::move(records);
}

void BuildState::CommitShape(const TopoDS_Shape& result, const ShapeImages& images) {
    Untraceable();
    CommitBodies(SolidsOf(result), images);
}

void BuildState::ReplaceBody(std::size_t index, const TopoDS_Shape& shape, const ShapeImages& images,
                             const Bnd_Box& reach) {
    TopoDS_Shape before;
    if (trace_) {
        before = bodies_.at(index).shape;
        if (!trace_->writes.empty())
            trace_->carriable = false;
        // The write reads the body it replaces; its faces' images are kept as they are now (the
        // operation that gave them may not outlive the build).
        const TopoDS_Shape old = BodyShape(index);
        auto kept = std::make_shared<TopTools_DataMapOfShapeListOfShape>();
        for (TopExp_Explorer e(old, TopAbs_FACE); e.More(); e.Next()) {
            if (kept->IsBound(e.Current()))
                continue;
            TopTools_ListOfShape list;
            for (const TopoDS_Shape& image : images(e.Current()))
                list.Append(image);
            kept->Bind(e.Current(), list);
        }
        trace_->writes.push_back(
            {FeatureTrace::Write::kReplaceBody, index, shape, [kept](const TopoDS_Shape& face) {
                 std::vector<TopoDS_Shape> found;
                 if (const TopTools_ListOfShape* list = kept->Seek(face))
                     found.assign(list->begin(), list->end());
                 return found;
             }});
    }
    ReplaceBodyShape(index, shape, images);
    if (trace_)
        NoteLocalEffect(before, reach);
}

void BuildState::NoteLocalEffect(const TopoDS_Shape& before, const Bnd_Box& reach) {
    if (!trace_)
        return;
    if (trace_->effect || reach.IsVoid() || bodies_.size() != 1) {
        trace_->carriable = false;
        return;
    }
    trace_->effect = std::make_shared<FeatureTrace::LocalEffect>();
    trace_->effect->before = before;
    trace_->effect->after = bodies_.front().shape;
    trace_->effect->reach = reach;
    trace_->effect->closed = KnownClosed(trace_->effect->after);
    // The faces it changed, as the merge check just found them (a body merged after it, or not
    // checked, is compared when first asked).
    FaceChangeSeen& seen = LastFaceChange();
    if (seen.before.IsSame(before) && seen.after.IsSame(trace_->effect->after)) {
        trace_->effect->removed = std::move(seen.removed);
        trace_->effect->added = std::move(seen.added);
        trace_->effect->listed = true;
    }
    seen = {};
}

void BuildState::ReplaceBodyShape(std::size_t index, const TopoDS_Shape& shape, const ShapeImages& images) {
    // A settled body an operation changed only where the merge finds nothing stays settled, so
    // that the next Boolean on it need not merge the whole body again.
    const bool settled = StaysSettled(shape, {&bodies_.at(index).shape});
    const std::vector<TopoDS_Shape> pieces = SolidsOf(shape);
    if (pieces.size() == 1 && ReplaceChanged(index, pieces.front(), images)) {
        if (settled)
            NoteSettled(shape);
        return;
    }
    TopTools_IndexedMapOfShape replaced;
    TopExp::MapShapes(bodies_.at(index).shape, TopAbs_FACE, replaced);
    if (!ReplaceInPlace(index, replaced, pieces, images)) {
        std::vector<TopoDS_Shape> next;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            if (i != index) {
                next.push_back(bodies_[i].shape);
                continue;
            }
            next.insert(next.end(), pieces.begin(), pieces.end());
        }
        CommitBodies(next, [&](const TopoDS_Shape& old) {
            return replaced.Contains(old) ? images(old) : std::vector<TopoDS_Shape>{old};
        });
    }
    if (settled)
        NoteSettled(shape);
}

bool BuildState::ReplaceChanged(std::size_t index, const TopoDS_Shape& piece, const ShapeImages& images) {
    // What ReplaceInPlace makes of body `index` replaced by one solid, done on the faces the merge
    // check just found removed and added alone: the others keep their records as they are. It
    // holds while each added face is the image of one removed face at most, no image of a removed
    // face is one that stayed, and no added face belongs to another body.
    FaceChangeSeen& seen = LastFaceChange();
    const StateBody& old = bodies_.at(index);
    if (!seen.before.IsSame(old.shape) || !seen.after.IsSame(piece))
        return false;
    TopTools_MapOfShape added;
    for (const TopoDS_Shape& face : seen.added)
        if (!added.Add(face) || faceIndex_.IsBound(face))
            return false;
    std::vector<std::vector<TopoDS_Shape>> imagesOf;
    imagesOf.reserve(seen.removed.size());
    TopTools_MapOfShape claimed;
    for (const TopoDS_Shape& face : seen.removed) {
        imagesOf.push_back(images(face));
        for (const TopoDS_Shape& image : imagesOf.back())
            if (!added.Contains(image) || !claimed.Add(image))
                return false;
    }
    std::shared_ptr<const FaceRecord> made;
    const auto madeRecord = [&] {
        if (!made)
            made = std::make_shared<const FaceRecord>(FaceRecord{feature_, {feature_}});
        return made;
    };
    for (std::size_t r = 0; r < seen.removed.size(); ++r) {
        const TopoDS_Shape& face = seen.removed[r];
        std::shared_ptr<const FaceRecord> record = madeRecord();
        if (const int* at = faceIndex_.Seek(face)) {
            record = records_[*at];
            faceIndex_.UnBind(face);
        }
        if (imagesOf[r].empty())
            continue;
        if (record->features.empty() || record->features.back() != feature_) {
            auto grown = std::make_shared<FaceRecord>(*record);
            grown->features.push_back(feature_);
            record = std::move(grown);
        }
        for (const TopoDS_Shape& image : imagesOf[r]) {
            faceIndex_.Bind(image, static_cast<int>(records_.size()));
            records_.push_back(record);
        }
    }
    for (const TopoDS_Shape& face : seen.added)
        if (!claimed.Contains(face)) {
            faceIndex_.Bind(face, static_cast<int>(records_.size()));
            records_.push_back(madeRecord());
        }
    // The body keeps its name while a face carries over: one that stayed, or an image.
    const bool carried = !claimed.IsEmpty() || seen.stayed > 0;
    std::set<std::wstring> taken;
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (i != index)
            taken.insert(bodies_[i].name);
    const std::wstring name = carried ? old.name : NewName(taken);
    if (!seen.added.empty())
        touched_[feature_].insert(name);
    StateBody body{name, piece};
    if (piece.IsEqual(old.shape))
        KeepMade(body, old);
    bodies_[index] = std::move(body);
    Compact();
    return true;
}

bool BuildState::ReplaceInPlace(std::size_t index, const TopTools_IndexedMapOfShape& replaced,
                                const std::vector<TopoDS_Shape>& pieces, const ShapeImages& images) {
    // What CommitBodies makes of the other bodies unchanged and body `index` replaced by `pieces`,
    // done on the index in place: the other bodies keep their names and records. It holds while
    // no face of a piece belongs to another body.
    TopTools_DataMapOfShapeInteger pieceOf; // face of a piece → piece
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        for (TopExp_Explorer e(pieces[i], TopAbs_FACE); e.More(); e.Next()) {
            if (!pieceOf.IsBound(e.Current()))
                pieceOf.Bind(e.Current(), i);
            if (faceIndex_.IsBound(e.Current()) && !replaced.Contains(e.Current()))
                return false;
        }
    std::vector<std::shared_ptr<const FaceRecord>> before(replaced.Extent() + 1);
    for (int f = 1; f <= replaced.Extent(); ++f) {
        if (faceIndex_.IsBound(replaced(f))) {
            before[f] = records_[faceIndex_.Find(replaced(f))];
            faceIndex_.UnBind(replaced(f));
        } else {
            before[f] = std::make_shared<const FaceRecord>(FaceRecord{feature_, {feature_}});
        }
    }
    const std::wstring name = bodies_[index].name;
    int named = -1; // the piece that keeps the body's name
    std::vector<bool> changed(pieces.size(), false);
    for (int f = 1; f <= replaced.Extent(); ++f) {
        const TopoDS_Shape& face = replaced(f);
        for (const TopoDS_Shape& image : images(face)) {
            if (!pieceOf.IsBound(image) || faceIndex_.IsBound(image))
                continue;
            const int target = pieceOf.Find(image);
            std::shared_ptr<const FaceRecord> carried = before[f];
            if (!image.IsSame(face)) {
                changed[target] = true;
                if (carried->features.empty() || carried->features.back() != feature_) {
                    auto grown = std::make_shared<FaceRecord>(*carried);
                    grown->features.push_back(feature_);
                    carried = std::move(grown);
                }
            }
            faceIndex_.Bind(image, static_cast<int>(records_.size()));
            records_.push_back(std::move(carried));
            if (named < 0)
                named = target;
        }
    }
    std::shared_ptr<const FaceRecord> made;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
        for (TopExp_Explorer e(pieces[i], TopAbs_FACE); e.More(); e.Next()) {
            if (faceIndex_.IsBound(e.Current()))
                continue;
            changed[i] = true;
            if (!made)
                made = std::make_shared<const FaceRecord>(FaceRecord{feature_, {feature_}});
            faceIndex_.Bind(e.Current(), static_cast<int>(records_.size()));
            records_.push_back(made);
        }
    std::set<std::wstring> taken;
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (i != index)
            taken.insert(bodies_[i].name);
    if (named >= 0)
        taken.insert(name);
    std::vector<StateBody> made_bodies;
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
        std::wstring piece = i == named ? name : NewName(taken);
        taken.insert(piece);
        if (changed[i])
            touched_[feature_].insert(piece);
        StateBody body{piece, pieces[i]};
        if (pieces[i].IsEqual(bodies_[index].shape))
            KeepMade(body, bodies_[index]);
        made_bodies.push_back(std::move(body));
    }
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
    bodies_.insert(bodies_.begin() + static_cast<std::ptrdiff_t>(index), made_bodies.begin(),
                   made_bodies.end());
    Compact();
    return true;
}

std::wstring BuildState::NewName(const std::set<std::wstring>& taken) const {
    for (int suffix = 1;; ++suffix) {
        std::wstring candidate = suffix == 1 ? feature_ : feature_ + L"[" + std::to_wstring(suffix) + L"]";
        if (!taken.count(candidate))
            return candidate;
    }
}

void BuildState::Compact() {
    // Records of faces gone are dropped once they outnumber the faces there are.
    if (records_.size() <= 2 * static_cast<std::size_t>(faceIndex_.Extent()) + 64)
        return;
    std::vector<std::shared_ptr<const FaceRecord>> records;
    records.reserve(faceIndex_.Extent());
    TopTools_DataMapOfShapeInteger index;
    faceIndex_.ForEach([&](const TopoDS_Shape& face, int slot) {
        index.Bind(face, static_cast<int>(records.size()));
        records.push_back(records_[slot]);
    });
    faceIndex_ = FaceIndex(std::move(index));
    records_ = std::move(records);
}

int BuildState::BodyContaining(const TopoDS_Shape& part) const {
    int found = -1;
    // The entity a look-up just found among the first body's is held by it.
    if (!part.IsNull() && !bodies_.empty() && part.IsEqual(lastFound_.first) &&
        bodies_.front().shape.IsEqual(lastFound_.second))
        found = 0;
    if (found < 0 && !part.IsNull()) {
        // Bounds that hold the part and a body that holds it both hold its geometry: they meet.
        const Bnd_Box bounds = Bounds(part);
        for (std::size_t i = 0; i < bodies_.size() && found < 0; ++i) {
            // One body needs no skipping: the look-up below answers for it as surely.
            if (bodies_.size() > 1 && !bounds.IsVoid() && !BoxOf(bodies_[i]).IsVoid() &&
                BoxOf(bodies_[i]).IsOut(bounds))
                continue;
            const TopAbs_ShapeEnum type = part.ShapeType();
            if (type == TopAbs_FACE || type == TopAbs_EDGE || type == TopAbs_VERTEX) {
                if (HeldNear(bodies_[i], part, bounds) || EntitiesOf(bodies_[i], type).map.Contains(part))
                    found = static_cast<int>(i);
                continue;
            }
            TopTools_IndexedMapOfShape parts;
            TopExp::MapShapes(bodies_[i].shape, type, parts);
            if (parts.Contains(part))
                found = static_cast<int>(i);
        }
    }
    if (FeatureTrace::Query* query = Trace(FeatureTrace::Query::kContaining)) {
        query->shape = part;
        query->answer = found;
    }
    return found;
}

void BuildState::AddSeparate(const TopoDS_Shape& tool) {
    // What CommitBodies makes of the bodies with the tool's solids after them, done in place: the
    // bodies keep their names and records, the solids' faces are the feature's. It holds while no
    // face of the tool belongs to a body.
    const std::vector<TopoDS_Shape> solids = SolidsOf(tool);
    for (const TopoDS_Shape& solid : solids)
        for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next())
            if (faceIndex_.IsBound(e.Current())) {
                std::vector<TopoDS_Shape> next;
                for (const StateBody& body : bodies_)
                    next.push_back(body.shape);
                next.insert(next.end(), solids.begin(), solids.end());
                CommitBodies(next, [](const TopoDS_Shape& old) { return std::vector<TopoDS_Shape>{old}; });
                return;
            }
    std::set<std::wstring> taken;
    for (const StateBody& body : bodies_)
        taken.insert(body.name);
    std::shared_ptr<const FaceRecord> made;
    for (const TopoDS_Shape& solid : solids) {
        bool changed = false;
        for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
            if (faceIndex_.IsBound(e.Current()))
                continue;
            changed = true;
            if (!made)
                made = std::make_shared<const FaceRecord>(FaceRecord{feature_, {feature_}});
            faceIndex_.Bind(e.Current(), static_cast<int>(records_.size()));
            records_.push_back(made);
        }
        const std::wstring name = NewName(taken);
        taken.insert(name);
        if (changed)
            touched_[feature_].insert(name);
        bodies_.push_back({name, solid});
    }
}

bool BuildState::AddMaterial(const TopoDS_Shape& tool, bool merge) {
    if (!merge || bodies_.empty()) {
        if (trace_) {
            trace_->writes.push_back({FeatureTrace::Write::kAddSeparate, 0, tool, {}});
            trace_->carriable = false;
        }
        AddSeparate(tool);
        return true;
    }
    // The fuse reads every body: it cannot be taken again from a trace, only carried when local.
    if (trace_) {
        trace_->replayable = false;
        if (!trace_->writes.empty())
            trace_->carriable = false;
    }
    ShapeImages images;
    Bnd_Box reach;
    if (const TopoDS_Shape local = LocalResult(bodies_, tool, BooleanKind::kFuse, &images, &reach);
        !local.IsNull()) {
        const TopoDS_Shape before = bodies_.front().shape;
        const std::vector<TopoDS_Shape> solids = SolidsOf(local);
        if (solids.size() != 1 || !ReplaceChanged(0, solids.front(), images))
            CommitBodies(solids, images);
        NoteLocalEffect(before, reach);
        return true;
    }
    Untraceable();
    BRepAlgoAPI_Fuse fuse;
    WholeBoolean(fuse, bodies_, tool);
    if (!fuse.IsDone() || fuse.HasErrors())
        return false;
    const TopoDS_Shape result = SettledOrUnified(fuse.Shape(), HistoryImages(fuse), bodies_, &images);
    CommitBodies(SolidsOf(result), images);
    return true;
}

bool BuildState::RemoveMaterial(const TopoDS_Shape& tool) {
    if (trace_) {
        trace_->replayable = false;
        if (!trace_->writes.empty())
            trace_->carriable = false;
    }
    if (bodies_.empty())
        return false;
    ShapeImages images;
    Bnd_Box reach;
    TopoDS_Shape result = LocalResult(bodies_, tool, BooleanKind::kCut, &images, &reach);
    // The whole cut outlives the commit: the images read its history.
    BRepAlgoAPI_Cut cut;
    if (result.IsNull()) {
        Untraceable();
        WholeBoolean(cut, bodies_, tool);
        if (!cut.IsDone() || cut.HasErrors())
            return false;
        result = SettledOrUnified(cut.Shape(), HistoryImages(cut), bodies_, &images);
    }
    if (SolidsOf(result).empty() || !Changed(Together(), result))
        return false;
    const TopoDS_Shape before = bodies_.front().shape;
    const std::vector<TopoDS_Shape> solids = SolidsOf(result);
    if (reach.IsVoid() || bodies_.size() != 1 || solids.size() != 1 ||
        !ReplaceChanged(0, solids.front(), images))
        CommitBodies(solids, images);
    if (reach.IsVoid())
        Untraceable();
    else
        NoteLocalEffect(before, reach);
    return true;
}

std::shared_ptr<const FaceRecord> BuildState::SharedRecord(const TopoDS_Shape& face) const {
    Untraceable();
    const int* index = faceIndex_.Seek(face);
    return index ? records_[*index] : nullptr;
}

const FaceRecord* BuildState::Record(const TopoDS_Shape& face) const {
    const FaceRecord* record = faceIndex_.IsBound(face) ? records_[faceIndex_.Find(face)].get() : nullptr;
    if (FeatureTrace::Query* query = Trace(FeatureTrace::Query::kRecord)) {
        query->shape = face;
        query->answer = record ? 1 : 0;
        if (record)
            query->record = records_[faceIndex_.Find(face)];
    }
    return record;
}

namespace {

/// Adds the features of `features` at any depth to `named` (a name already there keeps its own).
template <class Named> void AddNamed(const std::vector<FeatureData>& features, Named& named) {
    for (const FeatureData& feature : features) {
        named.emplace(std::wstring_view(feature.name), &feature);
        AddNamed(feature.children, named);
    }
}

} // namespace

void BuildState::Index(const std::vector<FeatureData>& features) {
    auto named = named_ ? std::make_shared<NamedFeatures>(*named_) : std::make_shared<NamedFeatures>();
    AddNamed(features, *named);
    named_ = std::move(named);
}

std::vector<const FeatureData*> BuildState::FeaturesReferring(const std::wstring& name,
                                                              const std::wstring& key) const {
    if (trace_)
        trace_->referring.emplace_back(name, key);
    std::vector<const FeatureData*> found;
    if (!named_)
        return found;
    for (const auto& [featureName, feature] : *named_) {
        auto list = feature->references.find(key);
        if (list != feature->references.end() &&
            std::any_of(list->second.begin(), list->second.end(),
                        [&](const EntityRef& ref) { return ref.kind == 22 && ref.feature == name; }))
            found.push_back(feature);
    }
    return found;
}

void BuildState::SetFaceOwner(const TopoDS_Shape& face, const std::wstring& owner) {
    Untraceable();
    if (!faceIndex_.IsBound(face))
        return;
    std::shared_ptr<const FaceRecord>& shared = records_[faceIndex_.Find(face)];
    auto record = std::make_shared<FaceRecord>(*shared);
    record->owner = owner;
    if (std::find(record->features.begin(), record->features.end(), owner) == record->features.end())
        record->features.push_back(owner);
    shared = std::move(record);
}

const FeatureData* BuildState::FeatureNamed(const std::wstring& name) const {
    if (trace_)
        trace_->named.push_back(name);
    if (!named_)
        return nullptr;
    auto found = named_->find(std::wstring_view(name));
    return found == named_->end() ? nullptr : found->second;
}

std::optional<gp_Ax3> BuildState::PlaneOf(const EntityRef& ref) const {
    if (ref.kind == 2) {
        const TopoDS_Shape face = Resolve(ref);
        if (face.IsNull())
            return std::nullopt;
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
        if (plane.IsNull())
            return std::nullopt;
        gp_Ax3 placement = plane->Position();
        if (face.Orientation() == TopAbs_REVERSED)
            placement.ZReverse();
        return placement;
    }
    const FeatureData* feature = FeatureNamed(ref.feature);
    if (!feature)
        return std::nullopt;
    if (feature->sketch && !feature->sketch->is3D)
        return SketchPlacement(*feature->sketch);
    auto record = feature->values.find(L"Record");
    if (record == feature->values.end())
        return std::nullopt;
    const auto* numbers = std::get_if<std::vector<double>>(&record->second);
    if (!numbers || numbers->size() < 9)
        return std::nullopt;
    return PlacementFromRecord(*numbers);
}

const SketchData* BuildState::SketchOf(const EntityRef& ref) const {
    const FeatureData* feature = FeatureNamed(ref.feature);
    if (!feature)
        return nullptr;
    if (feature->sketch)
        return &*feature->sketch;
    for (const FeatureData& child : feature->children)
        if (child.sketch)
            return &*child.sketch;
    return nullptr;
}

std::optional<gp_Ax1> BuildState::AxisOf(const EntityRef& ref) const {
    if (ref.kind == 5) {
        const FeatureData* feature = FeatureNamed(ref.feature);
        if (!feature)
            return std::nullopt;
        auto record = feature->values.find(L"Record");
        const auto* numbers =
            record == feature->values.end() ? nullptr : std::get_if<std::vector<double>>(&record->second);
        if (!numbers || numbers->size() < 6)
            return std::nullopt;
        const std::vector<double>& r = *numbers;
        return gp_Ax1(gp_Pnt(r[0], r[1], r[2]), gp_Dir(r[3], r[4], r[5]));
    }
    const TopoDS_Shape shape = Resolve(ref);
    if (shape.IsNull())
        return std::nullopt;
    if (shape.ShapeType() == TopAbs_EDGE) {
        BRepAdaptor_Curve curve(TopoDS::Edge(shape));
        if (curve.GetType() != GeomAbs_Line)
            return std::nullopt;
        gp_Ax1 axis = curve.Line().Position();
        axis.SetLocation(curve.Value(curve.FirstParameter()));
        if (shape.Orientation() == TopAbs_REVERSED)
            axis.Reverse();
        return axis;
    }
    if (shape.ShapeType() == TopAbs_FACE) {
        BRepAdaptor_Surface surface(TopoDS::Face(shape));
        if (surface.GetType() == GeomAbs_Cylinder)
            return surface.Cylinder().Axis();
        if (surface.GetType() == GeomAbs_Cone)
            return surface.Cone().Axis();
    }
    return std::nullopt;
}

TopoDS_Shape BuildState::Resolve(const EntityRef& ref) const {
    const TopoDS_Shape found = Find(ref);
    if (FeatureTrace::Query* query = Trace(FeatureTrace::Query::kResolve)) {
        query->ref = ref;
        query->shape = found;
    }
    return found;
}

TopoDS_Shape BuildState::Find(const EntityRef& ref) const {
    if (ref.kind == 76) {
        if (ref.index < 0 || ref.index >= static_cast<LONG>(bodies_.size()))
            return {};
        return bodies_[ref.index].shape;
    }
    if (ref.kind == 9 || ref.kind == 10) {
        const FeatureData* sketch = FeatureNamed(ref.feature);
        if (!sketch || !sketch->sketch)
            return {};
        if (ref.kind == 9) {
            std::vector<TopoDS_Shape> edges;
            for (const TopoDS_Wire& wire : SketchWires(*sketch->sketch))
                edges.push_back(wire);
            return edges.empty() ? TopoDS_Shape() : Compound(edges);
        }
        SketchData only = *sketch->sketch;
        if (ref.index < 0 || ref.index >= static_cast<LONG>(only.segments.size()))
            return {};
        only.segments = {only.segments[ref.index]};
        only.segments[0].construction = false;
        std::vector<TopoDS_Shape> edges = SketchEdges(only, false);
        return edges.empty() ? TopoDS_Shape() : edges.front();
    }
    const TopAbs_ShapeEnum type = ref.kind == 1   ? TopAbs_EDGE
                                  : ref.kind == 2 ? TopAbs_FACE
                                  : ref.kind == 3 ? TopAbs_VERTEX
                                                  : TopAbs_SHAPE;
    if (type == TopAbs_SHAPE)
        return {};
    const gp_Pnt point(ref.point[0], ref.point[1], ref.point[2]);
    const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(point).Vertex();
    constexpr double kTolerance = 1e-6; // metres: the point is written on the entity
    TopoDS_Shape best;
    double bestDistance = kTolerance;
    for (const StateBody& body : bodies_) {
        // Bodies and entities whose bounds lie farther than the tolerance cannot hold the entity.
        // A lone body's faces and edges are not skipped as a body: their own bounds skip them as
        // surely.
        if ((bodies_.size() > 1 || type == TopAbs_VERTEX) && !BoxOf(body).IsVoid() &&
            BoxOf(body).IsOut(point))
            continue;
        // The entities near the point, told by the body's faces kept with their bounds; else every
        // entity of the body, each with its bounds.
        const std::optional<TopTools_IndexedMapOfShape> around =
            EntitiesAround(body, type, point, kTolerance);
        const BodyEntities* entities = around ? nullptr : &EntitiesOf(body, type);
        const TopTools_IndexedMapOfShape& candidates = around ? *around : entities->map;
        const std::vector<Bnd_Box>* bounds = around || type == TopAbs_VERTEX ? nullptr : &BoundsOf(*entities);
        for (int i = 1; i <= candidates.Extent(); ++i) {
            if (type != TopAbs_VERTEX) {
                const Bnd_Box& box = bounds ? (*bounds)[i - 1] : Bounds(candidates(i));
                if (!box.IsVoid() && box.IsOut(point))
                    continue;
            }
            BRepExtrema_DistShapeShape distance(probe, candidates(i));
            if (distance.IsDone() && distance.Value() <= bestDistance) {
                bestDistance = distance.Value();
                best = candidates(i);
                lastFound_ = {best, body.shape};
            }
        }
    }
    return best;
}

TopoDS_Shape Fused(const std::vector<TopoDS_Shape>& shapes) {
    if (shapes.size() < 2)
        return shapes.empty() ? TopoDS_Shape() : shapes.front();
    TopTools_ListOfShape arguments, tools;
    arguments.Append(shapes.front());
    for (std::size_t i = 1; i < shapes.size(); ++i)
        tools.Append(shapes[i]);
    BRepAlgoAPI_Fuse fuse;
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.Build();
    if (!fuse.IsDone() || fuse.HasErrors())
        throw Standard_Failure("fuse failed");
    return fuse.Shape();
}

std::vector<TopoDS_Shape> SolidsOf(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> result;
    if (shape.IsNull())
        return result;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next())
        result.push_back(e.Current());
    if (result.empty())
        for (TopExp_Explorer e(shape, TopAbs_SHELL); e.More(); e.Next())
            result.push_back(e.Current());
    return result;
}

TopoDS_Shape Compound(const std::vector<TopoDS_Shape>& shapes) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : shapes)
        builder.Add(compound, shape);
    return compound;
}

} // namespace kv::host::builder
