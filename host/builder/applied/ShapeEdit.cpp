#include "host/builder/applied/ShapeEdit.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box2d.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfOrientedShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kv::host::builder {

HistoryChain::HistoryChain(const TopoDS_Shape& input)
    : images_(std::make_shared<TopTools_DataMapOfShapeListOfShape>()) {
    for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape parts;
        TopExp::MapShapes(input, kind, parts);
        for (int i = 1; i <= parts.Extent(); ++i) {
            TopTools_ListOfShape self;
            self.Append(parts(i));
            images_->Bind(parts(i), self);
        }
    }
}

ShapeEdit HistoryChain::Finish(const TopoDS_Shape& result) const {
    auto present = std::make_shared<TopTools_IndexedMapOfShape>();
    for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
        TopExp::MapShapes(result, kind, *present);
    auto images = images_;
    return {result, [images, present](const TopoDS_Shape& old) {
                std::vector<TopoDS_Shape> found;
                const TopTools_ListOfShape* list = images->Seek(old);
                if (list == nullptr)
                    return found;
                for (const TopoDS_Shape& image : *list) {
                    if (present->Contains(image))
                        found.push_back(image);
                }
                return found;
            }};
}

namespace {

/// Faces (by shape) found valid before, with everything below them. A face's own checks (its
/// wires, edges and vertices in its context) read nothing outside it, so a face an operation left
/// as it was need not be checked again: checking only what the operation made keeps a feature's
/// check from costing the whole body. The list holds the faces (so that no other face can take a
/// checked one's place in memory); past the bound, a few parts' worth, it starts again.
constexpr int kKnownFacesBound = 20'000;
TopTools_MapOfShape& KnownValidFaces() {
    thread_local TopTools_MapOfShape known;
    return known;
}

bool NoError(const BRepCheck_ListOfStatus& statuses) {
    for (const BRepCheck_Status status : statuses)
        if (status != BRepCheck_NoError)
            return false;
    return true;
}

/// The checks of a solid and its shells that look at the whole (closure, orientation, shells in
/// the solid), as the full analysis makes them.
bool SoundShells(const TopoDS_Solid& solid) {
    BRepCheck_Solid check(solid);
    if (!NoError(check.Status()))
        return false;
    for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_SHELL)
            return false;
        BRepCheck_Shell shell(TopoDS::Shell(it.Value()));
        if (!NoError(shell.Status()) || shell.Closed(Standard_True) != BRepCheck_NoError ||
            shell.Orientation(Standard_True) != BRepCheck_NoError)
            return false;
        shell.InContext(solid);
        if (!NoError(shell.Status()) || !NoError(shell.StatusOnShape(solid)))
            return false;
    }
    return true;
}

/// From this many loops on, a plane face is checked as the faces of its loops that come near each
/// other: the analyzer weighs every loop of a face against every other, and a plate's top face has
/// one loop per boss, rebuilt by every feature on it.
constexpr int kManyLoops = 8;

/// A loop of a many-loop plane face found valid: its edges as the face runs them, what makes the
/// face's checks of it the same (the surface, its placing, the face's orientation and tolerance),
/// its box on the plane, the number of the last face that held it and whether it was that face's
/// outer loop; a number of its own, kept while it is known, and for an inner loop that of the
/// outer loop of the last face that held it. Two loops last held by the same valid face, each in
/// the same part as there, were weighed against each other there; so were an inner loop and the
/// outer loop it last lay in.
struct KnownLoop {
    TopoDS_Shape loop;
    std::vector<TopoDS_Shape> edges;
    const Geom_Surface* surface;
    TopLoc_Location where;
    TopAbs_Orientation orientation;
    double tolerance;
    Bnd_Box2d box;
    long face;
    bool outer;
    long id = 0;
    long in = 0;
};

/// Known loops by their first edge; held and bounded as the faces known valid.
struct KnownLoops {
    NCollection_DataMap<TopoDS_Shape, std::vector<KnownLoop>, TopTools_OrientedShapeMapHasher> byEdge;
    int count = 0;
    long faces = 0;
    long ids = 0;
};
KnownLoops& KnownValidLoops() {
    thread_local KnownLoops known;
    return known;
}

/// The edges of a loop as its face runs them.
std::vector<TopoDS_Shape> EdgesOf(const TopoDS_Shape& loop) {
    std::vector<TopoDS_Shape> edges;
    for (TopoDS_Iterator it(loop); it.More(); it.Next())
        edges.push_back(it.Value());
    return edges;
}

/// True when the face's checks of the two loops are the same checks: the same edges in the same
/// order, placed alike in faces alike.
bool SameLoop(const KnownLoop& a, const KnownLoop& b) {
    return a.surface == b.surface && a.where.IsEqual(b.where) && a.orientation == b.orientation &&
           a.tolerance == b.tolerance && a.loop.Orientation() == b.loop.Orientation() &&
           a.loop.Location().IsEqual(b.loop.Location()) && a.edges.size() == b.edges.size() &&
           std::equal(a.edges.begin(), a.edges.end(), b.edges.begin(),
                      [](const TopoDS_Shape& x, const TopoDS_Shape& y) { return x.IsEqual(y); });
}

/// How a many-loop face is checked: the faces of its outer loop with each group of loops that must
/// be weighed again, and its loops to note as known once the shape is found valid.
struct LoopCheck {
    std::vector<TopoDS_Shape> faces;
    std::vector<KnownLoop> loops;
};

/// The faces whose checks answer as the plane face `face`'s own, leaving out what a valid face
/// checked before. The face's checks are of each vertex, edge and loop within the face and of
/// each two loops (they neither cross nor lie one inside the other, each inner one inside the
/// outer). A loop is weighed again unless a valid face on the same plane held it, and two loops
/// unless their boxes are apart or the same valid face last held both; each group of loops to
/// weigh together is checked in a face with the outer loop. Nothing (the face is checked whole)
/// when the face is not on a plane, has few loops, holds anything but loops or no loop's box holds
/// all the others.
std::optional<LoopCheck> CheckOfNearLoops(const TopoDS_Face& face) {
    if (face.NbChildren() < kManyLoops + 1)
        return std::nullopt;
    TopLoc_Location where;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, where);
    if (Handle(Geom_Plane)::DownCast(surface).IsNull())
        return std::nullopt;
    KnownLoops& known = KnownValidLoops();
    if (known.count > kKnownFacesBound) {
        known.byEdge.Clear();
        known.count = 0;
    }
    LoopCheck check;
    // Whether each loop matched a known one, and that one's face (0 for none).
    std::vector<long> heldBy;
    std::vector<const KnownLoop*> matched;
    std::unordered_set<const KnownLoop*> taken;
    const TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    const double room = 2 * BRep_Tool::MaxTolerance(face, TopAbs_VERTEX) + Precision::Confusion();
    const double tolerance = BRep_Tool::Tolerance(face);
    // The face's loops as it stores them, so that a part face holds them as the face does.
    for (TopoDS_Iterator it(face, Standard_False, Standard_False); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE || it.Value().NbChildren() == 0)
            return std::nullopt;
        KnownLoop loop{
            it.Value(), EdgesOf(it.Value()), surface.get(), where, face.Orientation(), tolerance, {}, 0,
            false};
        const KnownLoop* same = nullptr;
        if (const std::vector<KnownLoop>* list = known.byEdge.Seek(loop.edges.front()))
            for (const KnownLoop& k : *list)
                if (SameLoop(k, loop))
                    same = &k;
        // A loop twice in one face was never weighed against itself.
        if (same != nullptr && !taken.insert(same).second)
            same = nullptr;
        matched.push_back(same);
        if (same != nullptr) {
            loop.box = same->box;
        } else {
            BRepTools::AddUVBounds(forward, TopoDS::Wire(it.Value().Oriented(TopAbs_FORWARD)), loop.box);
            if (loop.box.IsVoid())
                return std::nullopt;
            loop.box.Enlarge(room);
        }
        heldBy.push_back(same != nullptr ? same->face : 0);
        check.loops.push_back(std::move(loop));
    }
    const std::vector<KnownLoop>& loops = check.loops;
    const auto holds = [&](std::size_t outer, std::size_t inner) {
        double a[4], b[4];
        loops[outer].box.Get(a[0], a[1], a[2], a[3]);
        loops[inner].box.Get(b[0], b[1], b[2], b[3]);
        return a[0] <= b[0] && a[1] <= b[1] && a[2] >= b[2] && a[3] >= b[3];
    };
    std::size_t outer = 0;
    for (std::size_t i = 1; i < loops.size(); ++i)
        if (holds(i, outer))
            outer = i;
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (!holds(outer, i))
            return std::nullopt;
    // A loop that was an inner one and is now the outer one, or the other way round, was weighed
    // as another part.
    check.loops[outer].outer = true;
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (matched[i] != nullptr && matched[i]->outer != (i == outer))
            heldBy[i] = 0;
    const auto weighed = [&](std::size_t a, std::size_t b) {
        return heldBy[a] != 0 && heldBy[a] == heldBy[b];
    };
    // An inner loop that last lay in this outer loop, both as they are here: one a fillet changed
    // alike before, on a face whose other loops have changed since.
    const auto inOuter = [&](std::size_t i) {
        return heldBy[i] != 0 && heldBy[outer] != 0 && matched[i]->in == matched[outer]->id;
    };
    // The inner loops to weigh again, in groups of loops whose boxes meet, swept along the first
    // parameter.
    std::vector<std::size_t> inner, group(loops.size());
    std::vector<bool> again(loops.size(), false);
    std::iota(group.begin(), group.end(), std::size_t{0});
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (i != outer) {
            inner.push_back(i);
            again[i] = !weighed(i, outer) && !inOuter(i);
        }
    const auto low = [&](std::size_t i) {
        double u0, v0, u1, v1;
        loops[i].box.Get(u0, v0, u1, v1);
        return u0;
    };
    std::sort(inner.begin(), inner.end(), [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
    const auto root = [&](std::size_t i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (std::size_t k = 0; k < inner.size(); ++k) {
        double u0, v0, u1, v1;
        loops[inner[k]].box.Get(u0, v0, u1, v1);
        for (std::size_t m = k + 1; m < inner.size() && low(inner[m]) <= u1; ++m)
            if (!weighed(inner[k], inner[m]) && !loops[inner[k]].box.IsOut(loops[inner[m]].box)) {
                again[inner[k]] = again[inner[m]] = true;
                group[root(inner[m])] = root(inner[k]);
            }
    }
    std::vector<int> faceOfGroup(loops.size(), -1);
    BRep_Builder builder;
    for (const std::size_t i : inner) {
        if (!again[i])
            continue;
        int& at = faceOfGroup[root(i)];
        if (at < 0) {
            at = static_cast<int>(check.faces.size());
            // Unplaced and forward, so that the loops go in as the face stores them.
            TopoDS_Shape part = face.EmptyCopied();
            part.Orientation(TopAbs_FORWARD);
            part.Location(TopLoc_Location());
            builder.Add(part, loops[outer].loop);
            check.faces.push_back(part);
        }
        builder.Add(check.faces[at], loops[i].loop);
    }
    for (TopoDS_Shape& part : check.faces) {
        part.Orientation(face.Orientation());
        part.Location(face.Location());
    }
    return check;
}

/// The known loop the same as `loop`; null when there is none.
KnownLoop* KnownSame(KnownLoops& known, const KnownLoop& loop) {
    std::vector<KnownLoop>* list = known.byEdge.ChangeSeek(loop.edges.front());
    if (list == nullptr)
        return nullptr;
    const auto same =
        std::find_if(list->begin(), list->end(), [&](const KnownLoop& k) { return SameLoop(k, loop); });
    return same != list->end() ? &*same : nullptr;
}

/// Notes the loops of a many-loop face found valid, as last held by one face, each inner one as
/// lying in its outer one.
void NoteValidLoops(std::vector<KnownLoop> loops) {
    KnownLoops& known = KnownValidLoops();
    const long face = ++known.faces;
    long outer = 0;
    for (KnownLoop& loop : loops) {
        const KnownLoop* same = KnownSame(known, loop);
        loop.id = same != nullptr ? same->id : ++known.ids;
        if (loop.outer)
            outer = loop.id;
    }
    for (KnownLoop& loop : loops) {
        loop.face = face;
        loop.in = loop.outer ? 0 : outer;
        if (KnownLoop* same = KnownSame(known, loop)) {
            *same = std::move(loop);
            continue;
        }
        std::vector<KnownLoop>* list = known.byEdge.ChangeSeek(loop.edges.front());
        if (list == nullptr)
            list = known.byEdge.Bound(loop.edges.front(), {});
        list->push_back(std::move(loop));
        ++known.count;
    }
}

/// True when the faces of a shape of solids are valid (those not known valid are checked, then
/// noted as known); nothing when the shape holds anything but solids.
std::optional<bool> ValidFaces(const TopoDS_Shape& shape) {
    bool onlySolids = shape.ShapeType() == TopAbs_SOLID;
    if (shape.ShapeType() == TopAbs_COMPOUND || shape.ShapeType() == TopAbs_COMPSOLID) {
        onlySolids = shape.NbChildren() > 0;
        for (TopoDS_Iterator it(shape); onlySolids && it.More(); it.Next())
            onlySolids = it.Value().ShapeType() == TopAbs_SOLID;
    }
    if (!onlySolids)
        return std::nullopt;
    TopTools_MapOfShape& known = KnownValidFaces();
    if (known.Extent() > kKnownFacesBound)
        known.Clear();
    TopoDS_Compound unknown;
    BRep_Builder builder;
    builder.MakeCompound(unknown);
    std::vector<TopoDS_Shape> checked;
    std::vector<std::vector<KnownLoop>> loops;
    // The faces not known valid, each once, in the order the shape first holds them; a face known
    // valid is not looked up again.
    TopTools_MapOfShape seen;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Shape& face = e.Current();
        if (known.Contains(face) || !seen.Add(face))
            continue;
        std::optional<LoopCheck> parts = CheckOfNearLoops(TopoDS::Face(face));
        if (!parts) {
            builder.Add(unknown, face);
        } else {
            for (const TopoDS_Shape& part : parts->faces)
                builder.Add(unknown, part);
            loops.push_back(std::move(parts->loops));
        }
        checked.push_back(face);
    }
    if (unknown.NbChildren() > 0 && !BRepCheck_Analyzer(unknown).IsValid())
        return false;
    for (const TopoDS_Shape& face : checked)
        known.Add(face);
    for (std::vector<KnownLoop>& face : loops)
        NoteValidLoops(std::move(face));
    return true;
}

/// Solids whose shells were found closed and facing one way, by the full check or by a local
/// change of such a solid whose changed faces close up with the rest; held and bounded as the
/// solids found sound.
constexpr int kKnownClosedBound = 256;
TopTools_MapOfShape& KnownClosedSolids() {
    thread_local TopTools_MapOfShape known;
    return known;
}

/// The one solid of a shape (a solid, or a compound holding one); null when there is not one.
TopoDS_Shape OneSolidOf(const TopoDS_Shape& shape) {
    TopoDS_Shape solid;
    for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        if (!solid.IsNull())
            return {};
        solid = e.Current();
    }
    return solid;
}

void NoteClosed(const TopoDS_Shape& solid) {
    TopTools_MapOfShape& known = KnownClosedSolids();
    if (known.Extent() > kKnownClosedBound)
        known.Clear();
    known.Add(solid);
}

/// True when the shape is valid: its faces (those not known valid) and its solids' shells. A
/// shape of anything but solids (free shells, faces, edges) gets the full analysis.
bool IsValidShape(const TopoDS_Shape& shape) {
    const std::optional<bool> faces = ValidFaces(shape);
    if (!faces)
        return BRepCheck_Analyzer(shape).IsValid();
    if (!*faces)
        return false;
    TopTools_IndexedMapOfShape solids;
    TopExp::MapShapes(shape, TopAbs_SOLID, solids);
    for (int i = 1; i <= solids.Extent(); ++i)
        if (!SoundShells(TopoDS::Solid(solids(i))))
            return false;
    for (int i = 1; i <= solids.Extent(); ++i)
        NoteClosed(solids(i));
    return true;
}

/// The volume each face (as oriented in its shape) bounds with the origin, kept for the same reason
/// and on the same terms as the faces known valid.
using FaceVolumes = NCollection_DataMap<TopoDS_Shape, double, TopTools_OrientedShapeMapHasher>;
FaceVolumes& KnownFaceVolumes() {
    thread_local FaceVolumes known;
    return known;
}

/// What the face (as oriented in its shape) bounds with the origin, integrated as the kernel
/// integrates it; nothing where it has no surface (the kernel measures such a face from its mesh).
std::optional<double> TermOf(const TopoDS_Face& face) {
    // As the kernel's volume: faces internal or external to their shell bound nothing.
    if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED)
        return 0.0;
    FaceVolumes& known = KnownFaceVolumes();
    if (const double* found = known.Seek(face))
        return *found;
    TopLoc_Location where;
    if (BRep_Tool::Surface(face, where).IsNull())
        return std::nullopt;
    BRepGProp_Face surface(face);
    BRepGProp_Vinert integral;
    integral.SetLocation(gp::Origin());
    if (face.NbChildren() == 0) {
        integral.Perform(surface);
    } else {
        BRepGProp_Domain domain(face);
        integral.Perform(surface, domain);
    }
    known.Bind(face, integral.Mass());
    return integral.Mass();
}

/// The shape's volume as the sum of what its faces bound with the origin, integrated as the kernel
/// integrates each face, with the sum of the terms' sizes; nothing where a face has no surface (the
/// kernel measures such a face from its mesh).
std::optional<std::pair<double, double>> VolumeByFaces(const TopoDS_Shape& shape) {
    FaceVolumes& known = KnownFaceVolumes();
    if (known.Extent() > kKnownFacesBound)
        known.Clear();
    double volume = 0.0, size = 0.0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const std::optional<double> term = TermOf(TopoDS::Face(it.Current()));
        if (!term)
            return std::nullopt;
        volume += *term;
        size += std::abs(*term);
    }
    return std::make_pair(volume, size);
}

/// Whether the shape encloses material, integrating only the faces not met before: a feature's
/// check then does not cost the whole body.
bool EnclosesMaterial(const TopoDS_Shape& shape, const std::optional<std::pair<double, double>>& byFaces) {
    // Summed about the origin rather than about the kernel's own point, the volume differs from
    // the kernel's: the fixed-order integration of a curved face is exact for neither point (a
    // plate with holes a few sizes from the origin shows a few thousandths of the terms' sizes).
    // Only that close to the bound could the answers differ; within this wide share the kernel
    // decides.
    constexpr double kCloseShare = 0.1;
    if (!byFaces || std::abs(byFaces->first - kNoMaterial) <= kCloseShare * byFaces->second)
        return VolumeOf(shape) > kNoMaterial;
    return byFaces->first > kNoMaterial;
}

/// The volumes by faces (with the sum of the terms' sizes) of solids as oriented: of the solids
/// found sound, and carried through the local changes of those. Held and bounded as the solids
/// found closed.
using SolidVolumes =
    NCollection_DataMap<TopoDS_Shape, std::pair<double, double>, TopTools_OrientedShapeMapHasher>;
SolidVolumes& KnownSolidVolumes() {
    thread_local SolidVolumes known;
    return known;
}

void NoteVolume(const TopoDS_Shape& solid, const std::pair<double, double>& volume) {
    SolidVolumes& known = KnownSolidVolumes();
    if (known.Extent() > kKnownClosedBound)
        known.Clear();
    known.Bind(solid, volume);
}

bool EnclosesMaterial(const TopoDS_Shape& shape) {
    const std::optional<std::pair<double, double>> byFaces = VolumeByFaces(shape);
    if (byFaces)
        if (const TopoDS_Shape solid = OneSolidOf(shape); !solid.IsNull())
            NoteVolume(solid, *byFaces);
    return EnclosesMaterial(shape, byFaces);
}

/// `volume` less what the faces `change` took away bounded and with what those it put in their
/// place bound, the sum of the terms' sizes likewise.
std::optional<std::pair<double, double>> VolumeChanged(std::pair<double, double> volume,
                                                       const FaceChange& change) {
    for (const auto& [faces, sign] : {std::pair{&change.removed, -1.0}, std::pair{&change.added, 1.0}})
        for (const TopoDS_Face& face : *faces) {
            const std::optional<double> term = TermOf(face);
            if (!term)
                return std::nullopt;
            volume.first += sign * *term;
            volume.second += sign * std::abs(*term);
        }
    return volume;
}

/// The volume by faces of `after`, made from `before` by `change`: the volume `before` was found to
/// have, less what the faces taken away bounded and with what those put in their place bound (a
/// face of many wires counts as reduced on both sides: the wires it keeps bound the same), and the
/// sum of the terms' sizes likewise. Nothing when `before`'s volume is not known.
std::optional<std::pair<double, double>> VolumeAfter(const TopoDS_Shape& before, const FaceChange& change) {
    const TopoDS_Shape was = OneSolidOf(before);
    const std::pair<double, double>* known = was.IsNull() ? nullptr : KnownSolidVolumes().Seek(was);
    if (!known)
        return std::nullopt;
    return VolumeChanged(*known, change);
}

/// Solids found sound, as oriented, held as the faces known valid. Each holds a whole body, which
/// would otherwise stay in memory after its document closes: the bound is small, since a Boolean
/// asks only about the state just before it.
constexpr int kKnownSolidsBound = 64;
TopTools_MapOfOrientedShape& KnownSoundSolids() {
    thread_local TopTools_MapOfOrientedShape known;
    return known;
}

} // namespace

namespace {

/// Notes the shape's solid as found sound when it has one only (of several solids only the sum of
/// their volumes was measured).
void NoteSound(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Shape> solids;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More() && solids.size() < 2; solid.Next())
        solids.push_back(solid.Current());
    if (solids.size() == 1) {
        TopTools_MapOfOrientedShape& known = KnownSoundSolids();
        if (known.Extent() > kKnownSolidsBound)
            known.Clear();
        known.Add(solids.front());
    }
}

} // namespace

bool IsSoundSolid(const TopoDS_Shape& shape) {
    if (shape.IsNull() || !IsValidShape(shape) || !EnclosesMaterial(shape))
        return false;
    NoteSound(shape);
    return true;
}

bool IsSoundLocalChange(const TopoDS_Shape& before, const TopoDS_Shape& after, const FaceChange& change) {
    const TopoDS_Shape was = OneSolidOf(before), is = OneSolidOf(after);
    if (was.IsNull() || is.IsNull() || !KnownClosedSolids().Contains(was))
        return IsSoundSolid(after);
    const std::optional<bool> faces = ValidFaces(after);
    if (!faces || !*faces)
        return false;
    if (const std::optional<std::pair<double, double>> volume = VolumeAfter(before, change)) {
        if (!EnclosesMaterial(after, volume))
            return false;
        NoteVolume(is, *volume);
    } else if (!EnclosesMaterial(after)) {
        return false;
    }
    NoteClosed(is);
    NoteSound(after);
    return true;
}

void NoteLocalChange(const TopoDS_Shape& before, const TopoDS_Shape& after, const FaceChange& change) {
    const TopoDS_Shape was = OneSolidOf(before), is = OneSolidOf(after);
    if (was.IsNull() || is.IsNull() || !KnownClosedSolids().Contains(was))
        return;
    NoteClosed(is);
    if (const std::optional<std::pair<double, double>> volume = VolumeAfter(before, change))
        NoteVolume(is, *volume);
}

bool KnownSound(const TopoDS_Shape& solid) {
    return KnownSoundSolids().Contains(solid);
}

ClosedSolid KnownClosed(const TopoDS_Shape& shape) {
    const TopoDS_Shape solid = OneSolidOf(shape);
    if (solid.IsNull() || !KnownClosedSolids().Contains(solid))
        return {};
    ClosedSolid known{true, std::nullopt};
    if (const std::pair<double, double>* volume = KnownSolidVolumes().Seek(solid))
        known.volume = *volume;
    return known;
}

void NoteClosedChange(const ClosedSolid& before, const TopoDS_Shape& after, const FaceChange& change) {
    const TopoDS_Shape is = OneSolidOf(after);
    if (!before.closed || is.IsNull())
        return;
    NoteClosed(is);
    if (before.volume)
        if (const std::optional<std::pair<double, double>> volume = VolumeChanged(*before.volume, change))
            NoteVolume(is, *volume);
}

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

} // namespace kv::host::builder
