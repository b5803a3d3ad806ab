#include "host/builder/LocalRegion.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <IntTools_FClass2d.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <unordered_set>

namespace kv::host::builder {

namespace {

/// Past this many faces and wires the kept bounds start again.
constexpr int kCachedBounds = 20000;

/// The edges of a wire (or of a face holding anything but wires) and their vertices, as a walk of
/// it meets them: what an operation may raise the tolerance of in place.
struct Parts {
    std::vector<TopoDS_Edge> edges;
    std::vector<TopoDS_Vertex> vertices;
};

Parts PartsOf(const TopoDS_Shape& shape) {
    Parts parts;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        parts.edges.push_back(edge);
        for (TopoDS_Iterator v(edge); v.More(); v.Next())
            if (v.Value().ShapeType() == TopAbs_VERTEX)
                parts.vertices.push_back(TopoDS::Vertex(v.Value()));
    }
    return parts;
}

double LargestOf(const Parts& parts, double tolerance) {
    for (const TopoDS_Edge& edge : parts.edges)
        tolerance = std::max(tolerance, BRep_Tool::Tolerance(edge));
    for (const TopoDS_Vertex& vertex : parts.vertices)
        tolerance = std::max(tolerance, BRep_Tool::Tolerance(vertex));
    return tolerance;
}

} // namespace

/// What is kept of a face or wire: its parts (a face's per wire, shared with the wires' own, so
/// that a face made anew from wires kept is not walked again), and its bounds with its tolerances
/// once made, with the tolerance they were made at (below 0 while none are made).
struct KeptBounds {
    std::vector<std::shared_ptr<const Parts>> parts;
    Bnd_Box box;
    double tolerance = -1;
    /// Bounds known to lie within the face's (void when none are known): a face of many wires made
    /// from a piece and the wires put back bounds at least what the piece does.
    Bnd_Box inner;
};

namespace {

using KeptStore = NCollection_DataMap<TopoDS_Shape, std::shared_ptr<KeptBounds>, TopTools_ShapeMapHasher>;

KeptStore& KeptBoundsStore() {
    thread_local KeptStore kept;
    return kept;
}

/// The kept entry of a face or wire, made (its parts walked) when there is none.
const std::shared_ptr<KeptBounds>& KeptEntry(const TopoDS_Shape& shape) {
    KeptStore& kept = KeptBoundsStore();
    if (const std::shared_ptr<KeptBounds>* found = kept.Seek(shape))
        return *found;
    auto entry = std::make_shared<KeptBounds>();
    bool wires = shape.ShapeType() == TopAbs_FACE;
    for (TopoDS_Iterator it(shape); it.More() && wires; it.Next())
        wires = it.Value().ShapeType() == TopAbs_WIRE;
    if (wires) {
        for (TopoDS_Iterator it(shape); it.More(); it.Next())
            entry->parts.push_back(KeptEntry(it.Value())->parts.front());
    } else {
        entry->parts.push_back(std::make_shared<const Parts>(PartsOf(shape)));
    }
    if (kept.Extent() >= kCachedBounds)
        kept.Clear();
    return *kept.Bound(shape, std::move(entry));
}

KeptBounds& KeptFor(const TopoDS_Shape& shape) {
    return *KeptEntry(shape);
}

/// A planar face with more wires than this goes to the kernel with only the wires near what the
/// operation changes.
constexpr int kManyWires = 8;

/// The largest tolerance of a face or wire, from its kept parts.
double LargestOf(const TopoDS_Shape& shape, const KeptBounds& kept) {
    double tolerance = shape.ShapeType() == TopAbs_FACE ? BRep_Tool::Tolerance(TopoDS::Face(shape)) : 0;
    for (const std::shared_ptr<const Parts>& parts : kept.parts)
        tolerance = LargestOf(*parts, tolerance);
    return tolerance;
}

/// The kept bounds of a face or wire, made again where a tolerance was raised since.
const Bnd_Box& Refreshed(const TopoDS_Shape& shape, KeptBounds& kept) {
    if (const double tolerance = LargestOf(shape, kept); kept.tolerance < tolerance) {
        Bnd_Box box;
        BRepBndLib::Add(shape, box, Standard_False);
        kept.box = box;
        kept.tolerance = tolerance;
    }
    return kept.box;
}

/// Whether a face's kept bounds, made or not, meet `box` as they are: tolerances raised since only
/// widen them.
bool KeptMeet(const KeptBounds& kept, const Bnd_Box& box) {
    return (kept.tolerance >= 0 && !kept.box.IsVoid() && !kept.box.IsOut(box)) ||
           (!kept.inner.IsVoid() && !kept.inner.IsOut(box));
}

bool Plain(const TopoDS_Face& face) {
    return (face.Orientation() == TopAbs_FORWARD || face.Orientation() == TopAbs_REVERSED) && !Mirrored(face);
}

/// Past this many bodies the kept faces of bodies start again.
constexpr int kKeptBodies = 64;

using BodyStore =
    NCollection_DataMap<TopoDS_Shape, std::shared_ptr<const BodyFaces>, TopTools_OrientedShapeMapHasher>;

BodyStore& BodyFacesStore() {
    thread_local BodyStore kept;
    return kept;
}

void KeepBody(const TopoDS_Shape& body, std::shared_ptr<const BodyFaces> faces) {
    BodyStore& kept = BodyFacesStore();
    if (kept.Extent() >= kKeptBodies)
        kept.Clear();
    if (std::shared_ptr<const BodyFaces>* found = kept.ChangeSeek(body))
        *found = std::move(faces);
    else
        kept.Bind(body, std::move(faces));
}

bool FaceOrWire(const TopoDS_Shape& shape) {
    return shape.ShapeType() == TopAbs_FACE || shape.ShapeType() == TopAbs_WIRE;
}

} // namespace

double LargestTolerance(const TopoDS_Shape& shape) {
    if (!FaceOrWire(shape))
        return LargestOf(PartsOf(shape), 0);
    return LargestOf(shape, KeptFor(shape));
}

Bnd_Box ToleratedBounds(const TopoDS_Shape& shape) {
    Bnd_Box box;
    if (!FaceOrWire(shape)) {
        BRepBndLib::Add(shape, box, Standard_False);
        return box;
    }
    return Refreshed(shape, KeptFor(shape));
}

ReducedFace WithWiresNear(const TopoDS_Face& face, const Bnd_Box& reach) {
    std::vector<TopoDS_Shape> wires;
    for (TopoDS_Iterator it(face); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE)
            return ReducedFace{face, {}};
        wires.push_back(it.Value());
    }
    if (wires.size() <= kManyWires || BRepAdaptor_Surface(face, Standard_False).GetType() != GeomAbs_Plane)
        return ReducedFace{face, {}};
    // On a plane the outer wire's bounds hold every other wire's.
    std::vector<Bnd_Box> boxes;
    for (const TopoDS_Shape& wire : wires)
        boxes.push_back(ToleratedBounds(wire));
    int outer = -1;
    for (int i = 0; i < static_cast<int>(wires.size()) && outer < 0; ++i) {
        double xmin, ymin, zmin, xmax, ymax, zmax;
        boxes[i].Get(xmin, ymin, zmin, xmax, ymax, zmax);
        bool holds = true;
        for (int j = 0; j < static_cast<int>(wires.size()) && holds; ++j) {
            double x0, y0, z0, x1, y1, z1;
            boxes[j].Get(x0, y0, z0, x1, y1, z1);
            holds =
                j == i || (xmin <= x0 && ymin <= y0 && zmin <= z0 && x1 <= xmax && y1 <= ymax && z1 <= zmax);
        }
        if (holds)
            outer = i;
    }
    if (outer < 0)
        return ReducedFace{face, {}};
    ReducedFace given{TopoDS::Face(face.EmptyCopied()), {}};
    BRep_Builder builder;
    for (int i = 0; i < static_cast<int>(wires.size()); ++i) {
        if (i == outer || !boxes[i].IsOut(reach))
            builder.Add(given.face, wires[i]);
        else
            given.apart.push_back(wires[i]);
    }
    if (given.apart.empty())
        return ReducedFace{face, {}};
    return given;
}

std::optional<bool> BoundsMeet(const TopoDS_Shape& shape, const Bnd_Box& box) {
    // Tolerances raised since only widen the bounds: kept bounds that meet the box answer as they
    // are, and a face of many wires near every operation on the body is not walked again.
    if (const std::shared_ptr<KeptBounds>* found = KeptBoundsStore().Seek(shape);
        found && KeptMeet(**found, box))
        return true;
    const Bnd_Box bounds = ToleratedBounds(shape);
    if (bounds.IsVoid())
        return std::nullopt;
    return !bounds.IsOut(box);
}

std::shared_ptr<const BodyFaces> FacesOfBody(const TopoDS_Shape& body) {
    if (const std::shared_ptr<const BodyFaces>* found = BodyFacesStore().Seek(body))
        return *found;
    auto faces = std::make_shared<BodyFaces>();
    for (TopExp_Explorer e(body, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        faces->faces.push_back(face);
        faces->kept.push_back(KeptEntry(face));
        faces->plain = faces->plain && Plain(face);
    }
    KeepBody(body, faces);
    return faces;
}

struct Tolerances {
    std::vector<TopoDS_Face> faces;
    std::vector<TopoDS_Edge> edges;
    std::vector<TopoDS_Vertex> vertices;
    std::vector<double> ofFaces, ofEdges, ofVertices;

    std::size_t Size() const { return faces.size() + edges.size() + vertices.size(); }

    /// True when every tolerance is as it was.
    bool Unchanged() const {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (BRep_Tool::Tolerance(faces[i]) != ofFaces[i])
                return false;
        for (std::size_t i = 0; i < edges.size(); ++i)
            if (BRep_Tool::Tolerance(edges[i]) != ofEdges[i])
                return false;
        for (std::size_t i = 0; i < vertices.size(); ++i)
            if (BRep_Tool::Tolerance(vertices[i]) != ofVertices[i])
                return false;
        return true;
    }
};

namespace {

/// The tolerances now of the faces of `body` at `at`, their edges and vertices, each once.
std::shared_ptr<const Tolerances> TolerancesOf(const BodyFaces& body, const std::vector<int>& at) {
    auto made = std::make_shared<Tolerances>();
    std::unordered_set<const void*> seen;
    for (const int i : at) {
        if (seen.insert(body.faces[i].TShape().get()).second) {
            made->faces.push_back(body.faces[i]);
            made->ofFaces.push_back(BRep_Tool::Tolerance(body.faces[i]));
        }
        for (const std::shared_ptr<const Parts>& parts : body.kept[i]->parts) {
            for (const TopoDS_Edge& edge : parts->edges)
                if (seen.insert(edge.TShape().get()).second) {
                    made->edges.push_back(edge);
                    made->ofEdges.push_back(BRep_Tool::Tolerance(edge));
                }
            for (const TopoDS_Vertex& vertex : parts->vertices)
                if (seen.insert(vertex.TShape().get()).second) {
                    made->vertices.push_back(vertex);
                    made->ofVertices.push_back(BRep_Tool::Tolerance(vertex));
                }
        }
    }
    return made;
}

} // namespace

namespace {

/// The positions in `body` of the faces whose kept bounds meet `reach` as they are, or else, made
/// now, pass `holds`; a face `far` tells apart (from what it is, not its bounds) is passed over
/// without its bounds made. Nothing when a face is not plain or has no bounds.
template <class Far, class Holds>
std::optional<std::vector<int>> FacesBy(const BodyFaces& body, const Bnd_Box& reach, Far far, Holds holds) {
    if (!body.plain)
        return std::nullopt;
    const int count = static_cast<int>(body.faces.size());
    // A face settled while no tolerance under it changed keeps bounds that need not be made again:
    // LargestOf would find no tolerance above the one they were made at.
    const bool unchanged = std::all_of(
        body.tolerances.begin(), body.tolerances.end(),
        [](const std::shared_ptr<const Tolerances>& tolerances) { return tolerances->Unchanged(); });
    if (!unchanged || body.settled.size() != body.faces.size()) {
        body.tolerances.clear();
        body.settled.assign(body.faces.size(), 0);
        body.compactAt = 0;
    }
    std::vector<int> near, settling;
    for (int i = 0; i < count; ++i) {
        KeptBounds& kept = *body.kept[i];
        if (KeptMeet(kept, reach)) {
            near.push_back(i);
            continue;
        }
        if (body.settled[i]) {
            if (holds(kept) && !far(i))
                near.push_back(i);
            continue;
        }
        if (far(i))
            continue;
        const Bnd_Box& bounds = Refreshed(body.faces[i], kept);
        if (bounds.IsVoid())
            return std::nullopt;
        if (holds(kept))
            near.push_back(i);
        settling.push_back(i);
    }
    if (!settling.empty()) {
        body.tolerances.push_back(TolerancesOf(body, settling));
        for (const int i : settling)
            body.settled[i] = 1;
    }
    // Tolerances of faces no longer in the body only cost the walk: taken again now and then.
    std::size_t kept = 0;
    for (const std::shared_ptr<const Tolerances>& tolerances : body.tolerances)
        kept += tolerances->Size();
    if (kept > body.compactAt) {
        std::vector<int> all;
        for (int i = 0; i < count; ++i)
            if (body.settled[i])
                all.push_back(i);
        body.tolerances = {TolerancesOf(body, all)};
        body.compactAt = 2 * body.tolerances.front()->Size() + 256;
    }
    return near;
}

} // namespace

std::optional<std::vector<int>> FacesNear(const BodyFaces& body, const Bnd_Box& reach) {
    // A settled face whose kept bounds do not meet the reach is far: they are made at its
    // tolerances now.
    return FacesBy(
        body, reach, [](int) { return false; },
        [&](const KeptBounds& kept) { return !kept.box.IsOut(reach); });
}

std::optional<std::vector<int>> FacesAround(const BodyFaces& body, const gp_Pnt& point, double distance) {
    // Room for bounds made from sampled geometry, and for those near the point alike: metres.
    constexpr double kRoom = 1e-5;
    constexpr double kSampledShare = 0.01;
    Bnd_Box reach;
    reach.Add(point);
    reach.Enlarge(distance + kRoom);
    // A planar face farther from the point than its tolerances let its edges and vertices lie off
    // its plane is far, its bounds not made (a plate every boss stands on is made anew by each).
    const auto far = [&](int i) {
        const TopoDS_Face& face = body.faces[i];
        TopLoc_Location where;
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, where));
        if (plane.IsNull())
            return false;
        const gp_Pln placed = plane->Pln().Transformed(where.Transformation());
        return placed.Distance(point) > distance + 2 * LargestOf(face, *body.kept[i]) + kRoom;
    };
    // The bounds as they stand (their gap in), widened: Enlarge would only widen the gap.
    const auto holds = [&](const KeptBounds& kept) {
        double x0, y0, z0, x1, y1, z1;
        kept.box.Get(x0, y0, z0, x1, y1, z1);
        const double room =
            distance + kept.tolerance + kRoom + kSampledShare * std::sqrt(kept.box.SquareExtent());
        return point.X() >= x0 - room && point.X() <= x1 + room && point.Y() >= y0 - room &&
               point.Y() <= y1 + room && point.Z() >= z0 - room && point.Z() <= z1 + room;
    };
    return FacesBy(body, reach, far, holds);
}

std::optional<FacesNearReach> FacesNear(const TopoDS_Shape& body, const Bnd_Box& reach) {
    FacesNearReach found{FacesOfBody(body), {}};
    std::optional<std::vector<int>> near = FacesNear(*found.body, reach);
    if (!near)
        return std::nullopt;
    found.near = std::move(*near);
    return found;
}

void KeepFacesOfBody(const TopoDS_Shape& body, std::vector<TopoDS_Face> faces, const BodyFaces& from,
                     const std::vector<int>& origin) {
    auto made = std::make_shared<BodyFaces>();
    made->plain = from.plain;
    made->kept.reserve(faces.size());
    made->settled.assign(faces.size(), 0);
    const bool settled = from.settled.size() == from.faces.size();
    if (settled) {
        made->tolerances = from.tolerances;
        made->compactAt = from.compactAt;
    }
    for (std::size_t k = 0; k < faces.size(); ++k) {
        if (origin[k] >= 0) {
            made->kept.push_back(from.kept[origin[k]]);
            made->settled[k] = settled ? from.settled[origin[k]] : 0;
            continue;
        }
        made->kept.push_back(KeptEntry(faces[k]));
        made->plain = made->plain && Plain(faces[k]);
    }
    made->faces = std::move(faces);
    KeepBody(body, std::move(made));
}

GivenFace GivenFace::Of(const ReducedFace& face) {
    return {face.face, !face.apart.empty(), LargestTolerance(face.face)};
}

bool SameGiven(const std::vector<GivenFace>& a, const std::vector<GivenFace>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const TopoDS_Face &x = a[k].face, &y = b[k].face;
        if (a[k].reduced != b[k].reduced || a[k].tolerance != b[k].tolerance)
            return false;
        if (!a[k].reduced) {
            if (!x.IsEqual(y))
                return false;
            continue;
        }
        TopLoc_Location onX, onY;
        if (BRep_Tool::Surface(x, onX) != BRep_Tool::Surface(y, onY) || onX != onY ||
            x.Orientation() != y.Orientation() || BRep_Tool::Tolerance(x) != BRep_Tool::Tolerance(y) ||
            x.NbChildren() != y.NbChildren())
            return false;
        // A wire is read as its edges: a split that left a wire's edges as they were may still
        // have made the wire anew.
        TopoDS_Iterator i(x, Standard_False, Standard_False), j(y, Standard_False, Standard_False);
        for (; i.More() && j.More(); i.Next(), j.Next()) {
            const TopoDS_Shape &v = i.Value(), &w = j.Value();
            if (v.IsEqual(w))
                continue;
            if (v.ShapeType() != TopAbs_WIRE || w.ShapeType() != TopAbs_WIRE ||
                v.Orientation() != w.Orientation() || !v.Location().IsEqual(w.Location()) ||
                v.NbChildren() != w.NbChildren() || v.Closed() != w.Closed())
                return false;
            TopoDS_Iterator e(v, Standard_False, Standard_False), f(w, Standard_False, Standard_False);
            for (; e.More() && f.More(); e.Next(), f.Next())
                if (!e.Value().IsEqual(f.Value()))
                    return false;
        }
    }
    return true;
}

namespace {

void Mix(std::size_t& key, std::size_t value) {
    key ^= value + 0x9e3779b97f4a7c15ULL + (key << 6) + (key >> 2);
}

void MixShape(std::size_t& key, const TopoDS_Shape& shape) {
    Mix(key, std::hash<const void*>()(shape.TShape().get()));
    Mix(key, static_cast<std::size_t>(shape.Location().HashCode(IntegerLast())));
    Mix(key, static_cast<std::size_t>(shape.Orientation()));
}

} // namespace

void MixReal(std::size_t& key, double value) {
    Mix(key, value == 0 ? 0 : std::hash<double>()(value));
}

std::size_t GivenKey(const std::vector<GivenFace>& faces) {
    std::size_t key = faces.size();
    for (const GivenFace& given : faces) {
        const TopoDS_Face& face = given.face;
        Mix(key, given.reduced ? 1 : 0);
        MixReal(key, given.tolerance);
        if (!given.reduced) {
            MixShape(key, face);
            continue;
        }
        TopLoc_Location on;
        Mix(key, std::hash<const void*>()(BRep_Tool::Surface(face, on).get()));
        Mix(key, static_cast<std::size_t>(on.HashCode(IntegerLast())));
        Mix(key, static_cast<std::size_t>(face.Orientation()));
        MixReal(key, BRep_Tool::Tolerance(face));
        Mix(key, static_cast<std::size_t>(face.NbChildren()));
        // A wire by its turn, placement and edges, as SameGiven reads one.
        for (TopoDS_Iterator i(face, Standard_False, Standard_False); i.More(); i.Next()) {
            const TopoDS_Shape& wire = i.Value();
            if (wire.ShapeType() != TopAbs_WIRE) {
                MixShape(key, wire);
                continue;
            }
            Mix(key, static_cast<std::size_t>(wire.Orientation()));
            Mix(key, static_cast<std::size_t>(wire.Location().HashCode(IntegerLast())));
            Mix(key, static_cast<std::size_t>(wire.NbChildren()));
            Mix(key, wire.Closed() ? 1 : 0);
            for (TopoDS_Iterator e(wire, Standard_False, Standard_False); e.More(); e.Next())
                MixShape(key, e.Value());
        }
    }
    return key;
}

TopoDS_Face WithWires(const TopoDS_Face& piece, const TopoDS_Face& face,
                      const std::vector<TopoDS_Shape>& more) {
    TopLoc_Location onPiece, onFace;
    if (BRep_Tool::Surface(piece, onPiece) != BRep_Tool::Surface(face, onFace) || onPiece != onFace ||
        piece.Orientation() != face.Orientation())
        return {};
    TopoDS_Face whole = TopoDS::Face(piece.EmptyCopied());
    BRep_Builder builder;
    for (TopoDS_Iterator it(piece); it.More(); it.Next())
        builder.Add(whole, it.Value());
    for (const TopoDS_Shape& wire : more)
        builder.Add(whole, wire);
    // The bounds of a planar face are made from its edges in turn, each only widening them, and
    // the whole's edges begin with the piece's: the piece's bounds lie within the whole's.
    if (piece.Location().IsIdentity() && TopExp_Explorer(piece, TopAbs_EDGE).More() &&
        BRepAdaptor_Surface(piece, Standard_False).GetType() == GeomAbs_Plane) {
        const Bnd_Box inner = ToleratedBounds(piece);
        KeptFor(whole).inner = inner;
    }
    return whole;
}

bool PutWiresBack(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& apart,
                  std::vector<TopoDS_Face*>& holders, const Handle(IntTools_Context) & context) {
    std::map<TopoDS_Face*, std::vector<TopoDS_Shape>> holding;
    for (const TopoDS_Shape& wire : apart) {
        TopExp_Explorer e(wire, TopAbs_EDGE);
        if (!e.More())
            return false;
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) onFace =
            BRep_Tool::CurveOnSurface(TopoDS::Edge(e.Current()), face, first, last);
        if (onFace.IsNull())
            return false;
        const gp_Pnt2d uv = onFace->Value(0.5 * (first + last));
        TopoDS_Face* holder = nullptr;
        for (TopoDS_Face* candidate : holders)
            if (context->FClass2d(*candidate).Perform(uv) == TopAbs_IN) {
                if (holder)
                    return false;
                holder = candidate;
            }
        if (!holder)
            return false;
        holding[holder].push_back(wire);
    }
    for (const auto& [holder, wires] : holding) {
        const TopoDS_Face whole = WithWires(*holder, face, wires);
        if (whole.IsNull())
            return false;
        *holder = whole;
    }
    return true;
}

bool OneShellSolid(const TopoDS_Shape& shape) {
    if (shape.IsNull() || shape.ShapeType() != TopAbs_SOLID)
        return false;
    int shells = 0;
    for (TopoDS_Iterator it(shape); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_SHELL)
            return false;
        ++shells;
    }
    return shells == 1;
}

bool Mirrored(const TopoDS_Face& face) {
    return !face.Location().IsIdentity() && face.Location().Transformation().IsNegative();
}

bool ClosesUp(const std::vector<TopoDS_Face>& kept, const std::vector<TopoDS_Face>& changed) {
    struct Uses {
        int forward = 0, reversed = 0, first = -1;
    };
    NCollection_DataMap<TopoDS_Shape, Uses, TopTools_ShapeMapHasher> uses;
    NCollection_DataMap<TopoDS_Shape, Uses, TopTools_ShapeMapHasher> around; // edges of changed faces
    for (const TopoDS_Face& face : changed)
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            Uses* use = around.ChangeSeek(e.Current());
            if (!use)
                use = around.Bound(e.Current(), {});
            (e.Current().Orientation() == TopAbs_FORWARD ? use->forward : use->reversed) += 1;
        }
    std::vector<int> parent(kept.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (int i = 0; i < static_cast<int>(kept.size()); ++i) {
        // A face holding anything but wires, or an edge inside it rather than on its boundary, is
        // left to the whole Boolean.
        for (TopoDS_Iterator w(kept[i]); w.More(); w.Next())
            if (w.Value().ShapeType() != TopAbs_WIRE)
                return false;
        for (TopExp_Explorer e(kept[i], TopAbs_EDGE); e.More(); e.Next()) {
            const TopAbs_Orientation orientation = e.Current().Orientation();
            if (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED)
                return false;
            if (BRep_Tool::Degenerated(TopoDS::Edge(e.Current())))
                continue;
            Uses* use = uses.ChangeSeek(e.Current());
            if (!use)
                use = uses.Bound(e.Current(), {0, 0, i});
            else
                parent[root(i)] = root(use->first);
            (orientation == TopAbs_FORWARD ? use->forward : use->reversed) += 1;
        }
    }
    // An edge a changed face used once met an unchanged face there, which uses it the other way.
    bool metUnchanged = false;
    for (NCollection_DataMap<TopoDS_Shape, Uses, TopTools_ShapeMapHasher>::Iterator it(around); it.More();
         it.Next()) {
        const Uses& use = it.Value();
        if (use.forward + use.reversed != 1 || BRep_Tool::Degenerated(TopoDS::Edge(it.Key())))
            continue;
        metUnchanged = true;
        Uses* kept_use = uses.ChangeSeek(it.Key());
        if (!kept_use)
            return false;
        (use.forward ? kept_use->reversed : kept_use->forward) += 1;
    }
    for (NCollection_DataMap<TopoDS_Shape, Uses, TopTools_ShapeMapHasher>::Iterator it(uses); it.More();
         it.Next())
        if (it.Value().forward != 1 || it.Value().reversed != 1)
            return false;
    if (kept.empty() || !metUnchanged)
        return false;
    for (int i = 0; i < static_cast<int>(kept.size()); ++i)
        if (root(i) != root(0))
            return false;
    return true;
}

} // namespace kv::host::builder
