// A change of a few faces of the part's one body carried past features built far from it: what the
// two bodies differ in, whether a feature's local build reached it, and the kept body with the
// change made on it.
#include "host/builder/BuildState.h"

#include "host/builder/LocalRegion.h"

#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <NCollection_DataMap.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>

namespace kv::host::builder {

/// The faces a local effect removed and added, a planar face it only rewired told with the wires
/// it removed, and the bounds of what the build changed, reached and read.
struct EffectFaces {
    struct Rewire {
        TopoDS_Shape before, after;
        TopTools_MapOfShape removedEdges; ///< the edges of the wires it took away
    };
    TopTools_MapOfShape removed, added;
    std::vector<Rewire> rewires;
    std::vector<Bnd_Box> bounds;
    Bnd_Box all; ///< holding them all
};

namespace {

/// The one shell of a solid as it stands in the body (forward, not moved), else null.
TopoDS_Shape PlainShell(const TopoDS_Shape& body) {
    if (body.IsNull() || body.ShapeType() != TopAbs_SOLID || body.Orientation() != TopAbs_FORWARD ||
        !body.Location().IsIdentity() || !OneShellSolid(body))
        return {};
    TopoDS_Iterator it(body, Standard_False, Standard_False);
    const TopoDS_Shape shell = it.Value();
    if (shell.Orientation() != TopAbs_FORWARD || !shell.Location().IsIdentity())
        return {};
    return shell;
}

/// The faces of a plain shell in order.
std::vector<TopoDS_Shape> FacesOf(const TopoDS_Shape& shell) {
    std::vector<TopoDS_Shape> faces;
    for (TopoDS_Iterator it(shell, Standard_False, Standard_False); it.More(); it.Next())
        faces.push_back(it.Value());
    return faces;
}

std::vector<TopoDS_Shape> WiresOf(const TopoDS_Shape& face) {
    std::vector<TopoDS_Shape> wires;
    for (TopoDS_Iterator it(face, Standard_False, Standard_False); it.More(); it.Next())
        wires.push_back(it.Value());
    return wires;
}

std::vector<TopoDS_Shape> EdgesOf(const TopoDS_Shape& wire) {
    std::vector<TopoDS_Shape> edges;
    for (TopoDS_Iterator it(wire); it.More(); it.Next())
        edges.push_back(it.Value());
    return edges;
}

/// True when two wires run through the same edges (an operation may remake a wire it leaves as it
/// was, such as a face's outer wire).
bool SameEdges(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    if (a.IsEqual(b))
        return true;
    const std::vector<TopoDS_Shape> x = EdgesOf(a), y = EdgesOf(b);
    if (x.size() != y.size())
        return false;
    TopTools_MapOfShape held;
    for (const TopoDS_Shape& edge : y)
        held.Add(edge);
    return std::all_of(x.begin(), x.end(), [&](const TopoDS_Shape& edge) { return held.Contains(edge); });
}

/// The wires of `a` that `b` does not hold, nor one through the same edges.
std::vector<TopoDS_Shape> WiresNotIn(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    NCollection_DataMap<TopoDS_Shape, TopoDS_Shape, TopTools_ShapeMapHasher> wireOfEdge;
    for (const TopoDS_Shape& wire : WiresOf(b))
        for (const TopoDS_Shape& edge : EdgesOf(wire))
            wireOfEdge.Bind(edge, wire);
    std::vector<TopoDS_Shape> wires;
    for (const TopoDS_Shape& wire : WiresOf(a)) {
        const std::vector<TopoDS_Shape> edges = EdgesOf(wire);
        const TopoDS_Shape* other = edges.empty() ? nullptr : wireOfEdge.Seek(edges.front());
        if (!other || !SameEdges(wire, *other))
            wires.push_back(wire);
    }
    return wires;
}

Bnd_Box BoundsOfShape(const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_FACE || shape.ShapeType() == TopAbs_WIRE)
        return ToleratedBounds(shape);
    Bnd_Box box;
    BRepBndLib::Add(shape, box, Standard_True);
    return box;
}

const EffectFaces& FacesOfEffect(const FeatureTrace& trace) {
    const FeatureTrace::LocalEffect& effect = *trace.effect;
    if (effect.faces)
        return *effect.faces;
    auto faces = std::make_shared<EffectFaces>();
    std::vector<TopoDS_Shape> removed = effect.removed, added = effect.added;
    if (!effect.listed) {
        TopTools_IndexedMapOfShape before, after;
        TopExp::MapShapes(effect.before, TopAbs_FACE, before);
        TopExp::MapShapes(effect.after, TopAbs_FACE, after);
        for (int f = 1; f <= before.Extent(); ++f)
            if (!after.Contains(before(f)))
                removed.push_back(before(f));
        for (int f = 1; f <= after.Extent(); ++f)
            if (!before.Contains(after(f)))
                added.push_back(after(f));
    }
    for (const TopoDS_Shape& face : removed)
        faces->removed.Add(face);
    for (const TopoDS_Shape& face : added)
        faces->added.Add(face);
    std::vector<bool> addedRewired(added.size(), false);
    faces->bounds.push_back(effect.reach);
    for (const TopoDS_Shape& face : removed) {
        bool rewired = false;
        for (std::size_t a = 0; a < added.size() && !rewired; ++a) {
            if (addedRewired[a] || !RewiredFace(face, added[a]))
                continue;
            rewired = addedRewired[a] = true;
            EffectFaces::Rewire rewire{face, added[a], {}};
            for (const TopoDS_Shape& wire : WiresNotIn(face, added[a])) {
                for (TopoDS_Iterator edge(wire); edge.More(); edge.Next())
                    rewire.removedEdges.Add(edge.Value());
                faces->bounds.push_back(ToleratedBounds(wire));
            }
            for (const TopoDS_Shape& wire : WiresNotIn(added[a], face))
                faces->bounds.push_back(ToleratedBounds(wire));
            faces->rewires.push_back(std::move(rewire));
        }
        if (!rewired)
            faces->bounds.push_back(ToleratedBounds(face));
    }
    for (std::size_t a = 0; a < added.size(); ++a)
        if (!addedRewired[a])
            faces->bounds.push_back(ToleratedBounds(added[a]));
    // What the build read of the body: the entities its references named, the shapes it asked
    // about; a reference that named nothing, by its point.
    for (const FeatureTrace::Query& query : trace.queries) {
        if (query.kind == FeatureTrace::Query::kResolve && query.shape.IsNull()) {
            Bnd_Box point;
            point.Add(gp_Pnt(query.ref.point[0], query.ref.point[1], query.ref.point[2]));
            point.Enlarge(1e-6);
            faces->bounds.push_back(point);
        } else if (query.kind == FeatureTrace::Query::kResolve ||
                   query.kind == FeatureTrace::Query::kContaining ||
                   query.kind == FeatureTrace::Query::kRecord) {
            if (!query.shape.IsNull())
                faces->bounds.push_back(BoundsOfShape(query.shape));
        }
    }
    for (Bnd_Box& box : faces->bounds) {
        box.Enlarge(1e-6);
        faces->all.Add(box);
    }
    effect.faces = faces;
    return *faces;
}

/// A wire of a planar face alone on the face's surface, as that face turns: kept per wire (and
/// bounded), so that what it bounds is worked out once however often a change carries it.
TopoDS_Face WireAlone(const TopoDS_Shape& face, const TopoDS_Shape& wire) {
    constexpr int kBound = 4096;
    thread_local NCollection_DataMap<TopoDS_Shape, TopoDS_Face, TopTools_ShapeMapHasher> kept;
    if (const TopoDS_Face* found = kept.Seek(wire); found && RewiredFace(*found, face))
        return *found;
    if (kept.Extent() > kBound)
        kept.Clear();
    TopoDS_Face alone = TopoDS::Face(face.EmptyCopied());
    BRep_Builder().Add(alone, wire);
    kept.Bind(wire, alone);
    return alone;
}

/// True when no box of `a` meets one of `b` (`all` holding them all).
bool Apart(const std::vector<Bnd_Box>& a, const std::vector<Bnd_Box>& b, const Bnd_Box& all) {
    for (const Bnd_Box& x : a) {
        if (x.IsVoid())
            return false;
        if (x.IsOut(all))
            continue;
        for (const Bnd_Box& y : b)
            if (y.IsVoid() || !x.IsOut(y))
                return false;
    }
    return true;
}

} // namespace

bool RewiredFace(const TopoDS_Shape& before, const TopoDS_Shape& after) {
    if (before.ShapeType() != TopAbs_FACE || after.ShapeType() != TopAbs_FACE ||
        before.Orientation() != after.Orientation())
        return false;
    TopLoc_Location a, b;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(before), a);
    return !surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_Plane)) &&
           surface == BRep_Tool::Surface(TopoDS::Face(after), b) && a == b;
}

std::optional<CarriedChange> DifferenceOf(const TopoDS_Shape& kept, const TopoDS_Shape& now) {
    const TopoDS_Shape keptShell = PlainShell(kept), nowShell = PlainShell(now);
    if (keptShell.IsNull() || nowShell.IsNull())
        return std::nullopt;
    const std::vector<TopoDS_Shape> a = FacesOf(keptShell), b = FacesOf(nowShell);
    TopTools_MapOfShape inA, inB;
    for (const TopoDS_Shape& face : a)
        if (!inA.Add(face))
            return std::nullopt;
    for (const TopoDS_Shape& face : b)
        if (!inB.Add(face))
            return std::nullopt;
    auto fixed = std::make_shared<CarriedChange::Fixed>();
    CarriedChange change;
    change.body = kept;
    CarriedChange::Run run;
    auto close = [&] {
        if (run.removed.empty() && run.added.empty())
            return;
        if (run.removed.size() == 1 && run.added.size() == 1 && RewiredFace(run.removed[0], run.added[0]) &&
            (WiresOf(run.removed[0]).size() > 1 || WiresOf(run.added[0]).size() > 1)) {
            CarriedChange::Rewired rewired{run.removed[0],
                                           WiresNotIn(run.removed[0], run.added[0]),
                                           WiresNotIn(run.added[0], run.removed[0]),
                                           run.added[0],
                                           nullptr,
                                           {}};
            for (const TopoDS_Shape& wire : rewired.removed)
                fixed->bounds.push_back(ToleratedBounds(wire));
            for (const TopoDS_Shape& wire : rewired.added)
                fixed->bounds.push_back(ToleratedBounds(wire));
            change.rewired.push_back(std::move(rewired));
        } else {
            for (const TopoDS_Shape& face : run.removed) {
                fixed->removed.Add(face);
                fixed->bounds.push_back(ToleratedBounds(face));
            }
            for (const TopoDS_Shape& face : run.added) {
                fixed->added.Add(face);
                fixed->bounds.push_back(ToleratedBounds(face));
            }
            if (run.removed.empty() && !run.anchor.IsNull())
                fixed->anchors.Add(run.anchor);
            fixed->runs.push_back(run);
        }
        run = {};
    };
    std::size_t i = 0, j = 0;
    TopoDS_Shape anchor;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && !inB.Contains(a[i])) {
            run.removed.push_back(a[i++]);
            continue;
        }
        if (j < b.size() && !inA.Contains(b[j])) {
            run.added.push_back(b[j++]);
            continue;
        }
        // Both at a face they share, or one has ended: the faces they share run alike.
        if (i >= a.size() || j >= b.size() || !a[i].IsEqual(b[j]))
            return std::nullopt;
        run.anchor = anchor;
        close();
        anchor = a[i];
        ++i;
        ++j;
    }
    run.anchor = anchor;
    close();
    for (Bnd_Box& box : fixed->bounds)
        box.Enlarge(1e-6);
    change.fixed = std::move(fixed);
    return change;
}

bool BuildState::CarryThrough(const FeatureTrace& trace, const std::wstring& feature, CarriedChange& change) {
    if (!trace.carriable || !trace.effect || !change.fixed || !trace.effect->before.IsSame(change.body))
        return false;
    const EffectFaces* found = nullptr;
    try {
        found = &FacesOfEffect(trace);
    } catch (const Standard_Failure&) {
        return false;
    }
    const EffectFaces& faces = *found;
    const CarriedChange::Fixed& fixed = *change.fixed;
    // The faces the change takes away or puts its faces after are still there, and the build made
    // none of those the change puts in.
    for (TopTools_MapOfShape::Iterator it(faces.removed); it.More(); it.Next())
        if (fixed.removed.Contains(it.Key()) || fixed.anchors.Contains(it.Key()))
            return false;
    for (TopTools_MapOfShape::Iterator it(faces.added); it.More(); it.Next())
        if (fixed.added.Contains(it.Key()))
            return false;
    // A rewired face the build rewired too keeps the wires the change takes away (a wire's edges
    // are its own: one the build took away has an edge among those of the wires it took away).
    std::vector<const EffectFaces::Rewire*> through(change.rewired.size(), nullptr);
    for (std::size_t r = 0; r < change.rewired.size(); ++r) {
        const CarriedChange::Rewired& rewired = change.rewired[r];
        if (!faces.removed.Contains(rewired.face))
            continue;
        for (const EffectFaces::Rewire& rewire : faces.rewires)
            if (rewire.before.IsEqual(rewired.face))
                through[r] = &rewire;
        if (!through[r])
            return false;
        for (const TopoDS_Shape& wire : rewired.removed) {
            TopoDS_Iterator edge(wire);
            if (!edge.More() || through[r]->removedEdges.Contains(edge.Value()))
                return false;
        }
    }
    if (!Apart(fixed.bounds, faces.bounds, faces.all))
        return false;
    for (std::size_t r = 0; r < change.rewired.size(); ++r)
        if (through[r]) {
            CarriedChange::Rewired& rewired = change.rewired[r];
            rewired.face = through[r]->after;
            rewired.changedBy = std::make_shared<const CarriedChange::Rewired::Changed>(
                CarriedChange::Rewired::Changed{feature, rewired.changedBy});
        }
    change.body = trace.effect->after;
    change.bodyClosed = trace.effect->closed;
    return true;
}

TopoDS_Shape CarriedBody(const CarriedChange& change, CarriedFaces* faces) {
    const TopoDS_Shape shell = PlainShell(change.body);
    if (shell.IsNull())
        return {};
    const CarriedChange::Fixed& fixed = *change.fixed;
    // Where each run goes: at its first face removed, after its anchor, or first.
    NCollection_DataMap<TopoDS_Shape, std::vector<std::size_t>, TopTools_ShapeMapHasher> at;
    std::vector<std::size_t> opening;
    for (std::size_t r = 0; r < fixed.runs.size(); ++r) {
        const CarriedChange::Run& run = fixed.runs[r];
        const TopoDS_Shape& place = !run.removed.empty() ? run.removed.front() : run.anchor;
        if (place.IsNull()) {
            opening.push_back(r);
            continue;
        }
        std::vector<std::size_t>* runs = at.ChangeSeek(place);
        (runs ? runs : at.Bound(place, {}))->push_back(r);
    }
    NCollection_DataMap<TopoDS_Shape, std::size_t, TopTools_ShapeMapHasher> rewiredAt;
    for (std::size_t r = 0; r < change.rewired.size(); ++r)
        rewiredAt.Bind(change.rewired[r].face, r);

    BRep_Builder builder;
    TopoDS_Shell made = TopoDS::Shell(shell.EmptyCopied());
    auto addRuns = [&](const std::vector<std::size_t>& runs) {
        for (std::size_t r : runs)
            for (const TopoDS_Shape& face : fixed.runs[r].added) {
                builder.Add(made, face);
                faces->added.push_back(TopoDS::Face(face));
            }
    };
    addRuns(opening);
    int removedSeen = 0, rewiredSeen = 0;
    for (const TopoDS_Shape& face : FacesOf(shell)) {
        const std::vector<std::size_t>* runs = at.Seek(face);
        if (fixed.removed.Contains(face)) {
            ++removedSeen;
            faces->removed.push_back(TopoDS::Face(face));
            if (runs)
                addRuns(*runs);
            continue;
        }
        if (const std::size_t* r = rewiredAt.Seek(face)) {
            ++rewiredSeen;
            const CarriedChange::Rewired& rewire = change.rewired[*r];
            // The face's wires, those the change takes away (as they are or remade through the
            // same edges: a wire's edges are its own) each giving its place to the next it puts in.
            TopTools_MapOfShape removedEdges;
            for (const TopoDS_Shape& wire : rewire.removed)
                for (TopoDS_Iterator edge(wire); edge.More(); edge.Next())
                    removedEdges.Add(edge.Value());
            TopoDS_Face whole = TopoDS::Face(face.EmptyCopied());
            CarriedFaces::Rewired remade{face, whole, {}, {}};
            std::size_t next = 0, taken = 0;
            for (const TopoDS_Shape& wire : WiresOf(face)) {
                TopoDS_Iterator edge(wire);
                if (!edge.More() || !removedEdges.Contains(edge.Value())) {
                    builder.Add(whole, wire);
                    continue;
                }
                ++taken;
                remade.lost.push_back(WireAlone(face, wire));
                if (next < rewire.added.size())
                    builder.Add(whole, rewire.added[next++]);
            }
            if (taken != rewire.removed.size())
                return {};
            for (; next < rewire.added.size(); ++next)
                builder.Add(whole, rewire.added[next]);
            for (const TopoDS_Shape& wire : rewire.added)
                remade.gained.push_back(WireAlone(face, wire));
            builder.Add(made, whole);
            faces->rewired.push_back(std::move(remade));
            continue;
        }
        builder.Add(made, face);
        if (runs)
            addRuns(*runs);
    }
    if (removedSeen != fixed.removed.Extent() || rewiredSeen != static_cast<int>(change.rewired.size()))
        return {};
    made.Closed(Standard_True);
    TopoDS_Solid solid = TopoDS::Solid(change.body.EmptyCopied());
    builder.Add(solid, made);
    return solid;
}

} // namespace kv::host::builder
