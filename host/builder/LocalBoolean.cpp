#include "host/builder/LocalBoolean.h"

#include "host/builder/BuildState.h"
#include "host/builder/LocalRegion.h"
#include "host/builder/applied/ShapeEdit.h"

#include <BOPAlgo_Builder.hxx>
#include <BOPTools_AlgoTools.hxx>
#include <BOPTools_AlgoTools3D.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <IntTools_Context.hxx>
#include <IntTools_FClass2d.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace kv::host::builder {

namespace {

thread_local bool localEnabled = true;
thread_local std::size_t localTaken = 0;

/// `split`, a piece of `original`, turned the way `original` faces; nothing when the kernel
/// cannot tell.
std::optional<TopoDS_Face> TurnedLike(const TopoDS_Shape& split, const TopoDS_Face& original,
                                      const Handle(IntTools_Context) & context) {
    if (split.IsSame(original))
        return original;
    TopoDS_Face piece = TopoDS::Face(split);
    Standard_Integer error = 0;
    const bool reverse = BOPTools_AlgoTools::IsSplitToReverse(piece, original, context, &error);
    if (error != 0)
        return std::nullopt;
    if (reverse)
        piece.Reverse();
    return piece;
}

/// A face of the operation: a piece of a face near the tool (`origin` its index among them) or of
/// the tool's (`origin` -1).
struct Piece {
    TopoDS_Face face;
    int origin = -1;
    /// A piece of a near face that is also one of the tool's: 1 when both face the same way, -1
    /// when they face opposite ways, 0 when it is no tool face.
    int shared = 0;
    TopAbs_State state = TopAbs_UNKNOWN;
};

/// The way from `edge` at its parameter `t` into `face`, across the edge on the face's surface
/// (the face lies left of its edges on its surface's parameters, as the face is forward), or nothing.
std::optional<gp_Vec> WayInto(const TopoDS_Face& face, const TopoDS_Edge& edge, double t) {
    const TopAbs_Orientation orientation = edge.Orientation();
    if (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED)
        return std::nullopt;
    double from = 0, to = 0;
    const Handle(Geom2d_Curve) onFace = BRep_Tool::CurveOnSurface(edge, face, from, to);
    if (onFace.IsNull())
        return std::nullopt;
    gp_Pnt2d uv;
    gp_Vec2d along;
    onFace->D1(t, uv, along);
    if (along.Magnitude() < Precision::PConfusion())
        return std::nullopt;
    gp_Vec2d side(-along.Y(), along.X());
    if ((orientation == TopAbs_FORWARD) == (face.Orientation() == TopAbs_REVERSED))
        side.Reverse();
    const BRepAdaptor_Surface surface(face, Standard_False);
    gp_Pnt point;
    gp_Vec du, dv;
    surface.D1(uv.X(), uv.Y(), point, du, dv);
    const gp_Vec way = du * side.X() + dv * side.Y();
    if (way.Magnitude() < Precision::Confusion())
        return std::nullopt;
    return way.Normalized();
}

/// The normal of `face` (as the face is turned) at the middle of `edge`, or nothing.
std::optional<gp_Vec> NormalOn(const TopoDS_Face& face, const TopoDS_Edge& edge, double t) {
    double from = 0, to = 0;
    const Handle(Geom2d_Curve) onFace = BRep_Tool::CurveOnSurface(edge, face, from, to);
    if (onFace.IsNull())
        return std::nullopt;
    const gp_Pnt2d uv = onFace->Value(t);
    const BRepAdaptor_Surface surface(face, Standard_False);
    gp_Pnt point;
    gp_Vec du, dv;
    surface.D1(uv.X(), uv.Y(), point, du, dv);
    gp_Vec normal = du.Crossed(dv);
    if (normal.Magnitude() < Precision::Confusion())
        return std::nullopt;
    if (face.Orientation() == TopAbs_REVERSED)
        normal.Reverse();
    return normal.Normalized();
}

/// Where the tool piece `piece` lies against the body across `edge`, an edge it shares with the
/// near pieces `on` (one piece of one body face, or one each of the two body faces meeting along
/// the edge): inside when it leaves the edge into the body's material, outside when away from it;
/// unknown when the kernel's tools cannot tell or the piece leaves nearly along a face.
TopAbs_State SideAcross(const TopoDS_Edge& edge, const TopoDS_Face& piece, const std::vector<TopoDS_Face>& on,
                        const std::vector<TopoDS_Edge>& edgeOn) {
    // Below this cosine between the piece's way off the edge and the face's normal, the piece is
    // taken to run along the face; within this angle (radians) of a face about the edge, likewise.
    constexpr double kLeastCosine = 0.1, kLeastAngle = 0.1;
    double first = 0, last = 0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull())
        return TopAbs_UNKNOWN;
    const double t = 0.5 * (first + last);
    gp_Pnt at;
    gp_Vec tangent;
    curve->D1(t, at, tangent);
    const std::optional<gp_Vec> way = WayInto(piece, edge, t);
    const std::optional<gp_Vec> normal = NormalOn(on.front(), edgeOn.front(), t);
    if (!way || !normal)
        return TopAbs_UNKNOWN;
    if (on.size() == 1) {
        const double cosine = way->Dot(*normal);
        if (std::abs(cosine) < kLeastCosine)
            return TopAbs_UNKNOWN;
        return cosine < 0 ? TopAbs_IN : TopAbs_OUT;
    }
    // Two faces meet along the edge: about it, the material fills the wedge from the first face
    // (on the side its normal points away from) round to the second.
    if (tangent.Magnitude() < Precision::Confusion())
        return TopAbs_UNKNOWN;
    const gp_Vec axis = tangent.Normalized();
    const auto across = [&](const gp_Vec& v) -> std::optional<gp_Vec> {
        const gp_Vec flat = v - axis * v.Dot(axis);
        if (flat.Magnitude() < kLeastCosine)
            return std::nullopt;
        return flat.Normalized();
    };
    const std::optional<gp_Vec> intoFirst = WayInto(on[0], edgeOn[0], t),
                                intoSecond = WayInto(on[1], edgeOn[1], t);
    const std::optional<gp_Vec> normalSecond = NormalOn(on[1], edgeOn[1], t);
    if (!intoFirst || !intoSecond || !normalSecond)
        return TopAbs_UNKNOWN;
    const std::optional<gp_Vec> u = across(*intoFirst), second = across(*intoSecond), leave = across(*way),
                                inFirst = across(-*normal), inSecond = across(-*normalSecond);
    if (!u || !second || !leave || !inFirst || !inSecond)
        return TopAbs_UNKNOWN;
    const gp_Vec v = axis.Crossed(*u);
    const auto angle = [&](const gp_Vec& w) {
        const double a = std::atan2(w.Dot(v), w.Dot(*u));
        return a < 0 ? a + 2 * M_PI : a;
    };
    const double toSecond = angle(*second), toLeave = angle(*leave);
    if (toSecond < kLeastAngle || toSecond > 2 * M_PI - kLeastAngle || toLeave < kLeastAngle ||
        toLeave > 2 * M_PI - kLeastAngle || std::abs(toLeave - toSecond) < kLeastAngle)
        return TopAbs_UNKNOWN;
    // The material turns from the first face the way its inward normal points, and reaches the
    // second face from the side the second face's inward normal points to.
    const bool turning = inFirst->Dot(v) > 0;
    const bool secondAgrees =
        turning ? inSecond->Dot(axis.Crossed(*second)) < 0 : inSecond->Dot(axis.Crossed(*second)) > 0;
    if (std::abs(inFirst->Dot(v)) < kLeastCosine ||
        std::abs(inSecond->Dot(axis.Crossed(*second))) < kLeastCosine || !secondAgrees)
        return TopAbs_UNKNOWN;
    const bool inside = turning ? toLeave < toSecond : toLeave > toSecond;
    return inside ? TopAbs_IN : TopAbs_OUT;
}

/// Per edge, the pieces bounded by it, each with the edge as the piece runs along it.
using EdgeUsers = NCollection_DataMap<TopoDS_Shape, std::vector<std::pair<int, TopAbs_Orientation>>,
                                      TopTools_ShapeMapHasher>;

/// Adds piece `index`'s edges (degenerate ones left out) to `users`.
void AddEdges(const TopoDS_Face& face, int index, EdgeUsers& users) {
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        if (BRep_Tool::Degenerated(TopoDS::Edge(e.Current())))
            continue;
        auto* list = users.ChangeSeek(e.Current());
        if (!list)
            list = users.Bound(e.Current(), {});
        list->emplace_back(index, e.Current().Orientation());
    }
}

} // namespace

void EnableLocalBooleans(bool enabled) {
    localEnabled = enabled;
}

std::size_t LocalBooleansTaken() {
    return localTaken;
}

std::optional<LocalBooleanResult> LocalBoolean(const TopoDS_Shape& body, const TopoDS_Shape& toolShape,
                                               BooleanKind kind) {
    // Room past the tool's bounds (with tolerances) in which a face counts as near: metres, and a
    // share of the tool's size for bounds made from sampled geometry.
    constexpr double kRoom = 1e-5, kRoomShare = 1e-3;
    if (!localEnabled || !OneShellSolid(body))
        return std::nullopt;
    const std::vector<TopoDS_Shape> toolSolids = SolidsOf(toolShape);
    if (toolSolids.size() != 1 || !OneShellSolid(toolSolids.front()) ||
        VolumeOf(toolSolids.front()) <= kNoMaterial)
        return std::nullopt;
    const TopoDS_Solid& tool = TopoDS::Solid(toolSolids.front());
    Bnd_Box toolBounds;
    BRepBndLib::Add(tool, toolBounds, Standard_False);
    if (toolBounds.IsVoid())
        return std::nullopt;
    for (TopExp_Explorer e(tool, TopAbs_FACE); e.More(); e.Next())
        if (Mirrored(TopoDS::Face(e.Current())))
            return std::nullopt;
    Bnd_Box reach = toolBounds;
    reach.Enlarge(kRoom + kRoomShare * std::sqrt(toolBounds.SquareExtent()));

    // The body's faces in order, as the body turns them; those whose bounds meet the reach.
    std::vector<TopoDS_Face> faces;
    std::vector<int> nearIndex;
    std::vector<TopoDS_Face> near;
    for (TopExp_Explorer e(body, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        const Bnd_Box bounds = ToleratedBounds(face);
        if (bounds.IsVoid())
            return std::nullopt;
        const bool turned = face.Orientation() == TopAbs_FORWARD || face.Orientation() == TopAbs_REVERSED;
        if (!turned || Mirrored(face))
            return std::nullopt;
        faces.push_back(face);
        nearIndex.push_back(bounds.IsOut(reach) ? -1 : static_cast<int>(near.size()));
        if (nearIndex.back() >= 0)
            near.push_back(face);
    }
    if (near.empty() || 4 * near.size() > faces.size())
        return std::nullopt;

    std::vector<ReducedFace> given;
    std::vector<TopoDS_Shape> givenFaces;
    for (const TopoDS_Face& face : near) {
        given.push_back(WithWiresNear(face, reach));
        givenFaces.push_back(given.back().face);
    }
    BOPAlgo_Builder split;
    split.AddArgument(Compound(givenFaces));
    split.AddArgument(tool);
    split.SetNonDestructive(Standard_True);
    split.Perform();
    if (split.HasErrors() || split.HasWarnings())
        return std::nullopt;
    const Handle(IntTools_Context) context = split.Context();

    // A vertex the split replaced lies where the tool reaches, so that every face holding it is a
    // near one.
    TopTools_MapOfShape seen;
    for (const ReducedFace& face : given)
        for (TopExp_Explorer v(face.face, TopAbs_VERTEX); v.More(); v.Next())
            if (seen.Add(v.Current()) &&
                (split.IsDeleted(v.Current()) || (!split.Modified(v.Current()).IsEmpty() &&
                                                  reach.IsOut(BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))))))
                return std::nullopt;

    std::vector<Piece> pieces;
    std::vector<std::vector<int>> piecesOf(near.size());
    std::vector<bool> remade(near.size(), false), copied(near.size(), false);
    NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> nearPiece;
    for (int i = 0; i < static_cast<int>(near.size()); ++i) {
        const TopoDS_Face& face = given[i].face;
        if (split.IsDeleted(face))
            return std::nullopt;
        const TopTools_ListOfShape& images = split.Modified(face);
        remade[i] = !images.IsEmpty();
        TopTools_ListOfShape self;
        self.Append(near[i]);
        for (const TopoDS_Shape& image : remade[i] ? images : self) {
            const std::optional<TopoDS_Face> piece = remade[i] ? TurnedLike(image, face, context) : near[i];
            if (!piece || nearPiece.IsBound(*piece))
                return std::nullopt;
            nearPiece.Bind(*piece, static_cast<int>(pieces.size()));
            piecesOf[i].push_back(static_cast<int>(pieces.size()));
            pieces.push_back({*piece, i});
        }
        if (images.Extent() == 1) {
            // One face made anew, not split nor cut along any edge of its own: a copy that takes a
            // replaced vertex or edge (one whose tolerance grew). The whole Boolean raises such
            // tolerances in place and keeps the face; if it stays, that is left to it.
            TopTools_MapOfShape own;
            bool cut = false;
            for (TopExp_Explorer e(face, TopAbs_EDGE); e.More() && !cut; e.Next()) {
                own.Add(e.Current());
                const TopTools_ListOfShape& edges = split.Modified(e.Current());
                cut = edges.Extent() > 1;
                for (const TopoDS_Shape& edge : edges)
                    own.Add(edge);
            }
            for (TopExp_Explorer e(images.First(), TopAbs_EDGE); e.More() && !cut; e.Next())
                cut = !own.Contains(e.Current());
            copied[i] = !cut;
        }
    }
    const int nearPieces = static_cast<int>(pieces.size());
    for (TopExp_Explorer e(tool, TopAbs_FACE); e.More(); e.Next()) {
        const TopoDS_Face& face = TopoDS::Face(e.Current());
        const TopTools_ListOfShape& images = split.Modified(face);
        TopTools_ListOfShape self;
        self.Append(face);
        for (const TopoDS_Shape& image : images.IsEmpty() ? self : images) {
            const std::optional<TopoDS_Face> piece = TurnedLike(image, face, context);
            if (!piece)
                return std::nullopt;
            if (const int* on = nearPiece.Seek(*piece)) {
                // A piece both of a near face and of the tool's: where they coincide.
                if (pieces[*on].shared != 0)
                    return std::nullopt;
                pieces[*on].shared = piece->Orientation() == pieces[*on].face.Orientation() ? 1 : -1;
                continue;
            }
            pieces.push_back({*piece, -1});
        }
    }

    // Near pieces: where they lie against the tool (small), by a point inside each.
    for (int i = 0; i < nearPieces; ++i) {
        Piece& piece = pieces[i];
        if (piece.shared != 0)
            continue;
        if (!remade[piece.origin] && ToleratedBounds(piece.face).IsOut(toolBounds)) {
            piece.state = TopAbs_OUT;
            continue;
        }
        gp_Pnt point;
        gp_Pnt2d uv;
        if (BOPTools_AlgoTools3D::PointInFace(piece.face, point, uv, context) != 0)
            return std::nullopt;
        piece.state = BOPTools_AlgoTools::ComputeState(
            point, tool, std::max(BRep_Tool::Tolerance(piece.face), Precision::Confusion()), context);
        if (piece.state != TopAbs_IN && piece.state != TopAbs_OUT)
            return std::nullopt;
    }

    // Tool pieces: by the side of the body face they leave to where they meet one, then carried
    // across the tool's own edges to the pieces next to them.
    EdgeUsers nearUsers, toolUsers;
    for (int i = 0; i < nearPieces; ++i)
        AddEdges(pieces[i].face, i, nearUsers);
    for (int i = nearPieces; i < static_cast<int>(pieces.size()); ++i) {
        Piece& piece = pieces[i];
        for (TopExp_Explorer e(piece.face, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
            if (BRep_Tool::Degenerated(edge))
                continue;
            const auto* on = nearUsers.Seek(edge);
            if (!on) {
                auto* list = toolUsers.ChangeSeek(edge);
                if (!list)
                    list = toolUsers.Bound(edge, {});
                list->emplace_back(i, edge.Orientation());
                continue;
            }
            // One piece of one body face, or one of each of two (where the tool meets an edge of
            // the body), each along the edge once; past that the edge says nothing.
            std::vector<TopoDS_Face> faces;
            std::vector<TopoDS_Edge> edges;
            bool twice = false;
            for (const auto& [j, orientation] : *on) {
                twice = twice || std::count_if(on->begin(), on->end(),
                                               [&](const auto& u) { return u.first == j; }) > 1;
                if (std::none_of(faces.begin(), faces.end(), [&](const TopoDS_Face& f) {
                        return pieces[j].origin == pieces[nearPiece.Find(f)].origin;
                    })) {
                    faces.push_back(pieces[j].face);
                    edges.push_back(TopoDS::Edge(edge.Oriented(orientation)));
                }
            }
            if (twice || faces.size() > 2 || (faces.size() == 2 && on->size() != 2))
                continue;
            const TopAbs_State side = SideAcross(edge, piece.face, faces, edges);
            if (side == TopAbs_UNKNOWN)
                continue;
            if (piece.state != TopAbs_UNKNOWN && piece.state != side)
                return std::nullopt;
            piece.state = side;
        }
    }
    std::vector<int> walk;
    for (int i = nearPieces; i < static_cast<int>(pieces.size()); ++i)
        if (pieces[i].state != TopAbs_UNKNOWN)
            walk.push_back(i);
    while (!walk.empty()) {
        const int i = walk.back();
        walk.pop_back();
        for (TopExp_Explorer e(pieces[i].face, TopAbs_EDGE); e.More(); e.Next()) {
            const auto* next = toolUsers.Seek(e.Current());
            if (!next)
                continue;
            for (const auto& [j, orientation] : *next) {
                if (pieces[j].state == TopAbs_UNKNOWN) {
                    pieces[j].state = pieces[i].state;
                    walk.push_back(j);
                } else if (pieces[j].state != pieces[i].state) {
                    return std::nullopt;
                }
            }
        }
    }

    // What stays: near pieces outside the tool, tool pieces outside the body (fuse) or inside it
    // (cut, turned round), coinciding pieces where the two face the same way (fuse) or opposite
    // ways (cut).
    const bool fuse = kind == BooleanKind::kFuse;
    const auto stays = [&](const Piece& piece) {
        if (piece.shared != 0)
            return fuse ? piece.shared > 0 : piece.shared < 0;
        if (piece.origin >= 0)
            return piece.state == TopAbs_OUT;
        return piece.state == (fuse ? TopAbs_OUT : TopAbs_IN);
    };
    for (int i = nearPieces; i < static_cast<int>(pieces.size()); ++i)
        if (pieces[i].state == TopAbs_UNKNOWN)
            return std::nullopt;
    for (int i = 0; i < nearPieces; ++i)
        if (copied[pieces[i].origin] && stays(pieces[i]))
            return std::nullopt;

    // The wires a near face's split went without go back into the piece that holds them, one that
    // stays: they lie out of the tool's reach.
    for (int i = 0; i < static_cast<int>(near.size()); ++i) {
        if (!remade[i] || given[i].apart.empty())
            continue;
        std::vector<TopoDS_Face*> holders;
        for (int p : piecesOf[i])
            if (stays(pieces[p]) && pieces[p].shared == 0)
                holders.push_back(&pieces[p].face);
        if (!PutWiresBack(near[i], given[i].apart, holders, context))
            return std::nullopt;
    }

    auto images = std::make_shared<TopTools_DataMapOfShapeListOfShape>();
    std::vector<TopoDS_Face> result, kept, changed;
    result.reserve(faces.size() + pieces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const int i = nearIndex[f];
        if (i < 0) {
            result.push_back(faces[f]);
            continue;
        }
        const bool untouched = !remade[i] && stays(pieces[piecesOf[i].front()]);
        if (untouched) {
            result.push_back(faces[f]);
            continue;
        }
        changed.push_back(near[i]);
        TopTools_ListOfShape& list = *images->Bound(near[i], {});
        for (int p : piecesOf[i])
            if (stays(pieces[p])) {
                result.push_back(pieces[p].face);
                kept.push_back(pieces[p].face);
                list.Append(pieces[p].face);
            }
    }
    for (int i = nearPieces; i < static_cast<int>(pieces.size()); ++i)
        if (stays(pieces[i])) {
            const TopoDS_Face face = fuse ? pieces[i].face : TopoDS::Face(pieces[i].face.Reversed());
            result.push_back(face);
            kept.push_back(face);
        }
    if (changed.empty() || !ClosesUp(kept, changed))
        return std::nullopt;

    // The whole Boolean leaves the edges of its planar faces with their curves on the plane kept;
    // the general fuse does not, and every later operation on the body would work them out anew.
    for (const TopoDS_Face& face : kept) {
        if (BRepAdaptor_Surface(face, Standard_False).GetType() != GeomAbs_Plane)
            continue;
        TopTools_ListOfShape edges;
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
            edges.Append(e.Current());
        BRepLib::BuildPCurveForEdgesOnPlane(edges, face);
    }

    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const TopoDS_Face& face : result)
        builder.Add(shell, face);
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    NoteClosedChange(body, solid);
    ++localTaken;
    return LocalBooleanResult{Compound({solid}), [images](const TopoDS_Shape& old) {
                                  if (const TopTools_ListOfShape* list = images->Seek(old))
                                      return std::vector<TopoDS_Shape>(list->begin(), list->end());
                                  return std::vector<TopoDS_Shape>{old};
                              }};
}

} // namespace kv::host::builder
