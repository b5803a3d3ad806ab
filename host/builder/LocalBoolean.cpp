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
#include <Geom2d_Circle.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <IntTools_Context.hxx>
#include <IntTools_FClass2d.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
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
#include <TopoDS_TShape.hxx>
#include <gp_Ax3.hxx>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

namespace kv::host::builder {

namespace {

thread_local bool localEnabled = true;
thread_local std::size_t localTaken = 0;

/// Tools told equal to the bit: the same structure of sub-shapes (each shared as in the other),
/// turned and placed alike, on surfaces and curves of the same kind with the same parameters, with
/// the same ranges, curves on faces, points, tolerances and flags. The kernel reads nothing else of
/// a tool, so that what it made of one is what it would make of the other. Only planes, cylinders,
/// cones, spheres and tori, lines and circles are compared (anything else counts as different): a
/// tool of an extrusion or a hole, made anew by each regeneration from the same sketch and values.
class ToBit {
public:
    bool Same(const TopoDS_Shape& a, const TopoDS_Shape& b) { return Shapes(a, b, nullptr, nullptr); }

private:
    static bool Xyz(const gp_XYZ& a, const gp_XYZ& b) {
        return a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
    }
    static bool Ax3(const gp_Ax3& a, const gp_Ax3& b) {
        return Xyz(a.Location().XYZ(), b.Location().XYZ()) && Xyz(a.Direction().XYZ(), b.Direction().XYZ()) &&
               Xyz(a.XDirection().XYZ(), b.XDirection().XYZ()) &&
               Xyz(a.YDirection().XYZ(), b.YDirection().XYZ());
    }
    static bool Trsf(const gp_Trsf& a, const gp_Trsf& b) {
        if (a.Form() != b.Form() || a.ScaleFactor() != b.ScaleFactor() ||
            !Xyz(a.TranslationPart(), b.TranslationPart()))
            return false;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c)
                if (a.Value(r, c) != b.Value(r, c))
                    return false;
        return true;
    }
    static bool Location(const TopLoc_Location& a, const TopLoc_Location& b) {
        return a.IsEqual(b) ||
               (a.IsIdentity() == b.IsIdentity() && Trsf(a.Transformation(), b.Transformation()));
    }
    static bool Surface(const Handle(Geom_Surface) & a, const Handle(Geom_Surface) & b) {
        if (a == b)
            return true;
        if (a.IsNull() || b.IsNull() || a->DynamicType() != b->DynamicType())
            return false;
        if (const auto p = Handle(Geom_Plane)::DownCast(a))
            return Ax3(p->Position(), Handle(Geom_Plane)::DownCast(b)->Position());
        if (const auto c = Handle(Geom_CylindricalSurface)::DownCast(a)) {
            const auto d = Handle(Geom_CylindricalSurface)::DownCast(b);
            return Ax3(c->Position(), d->Position()) && c->Radius() == d->Radius();
        }
        if (const auto c = Handle(Geom_ConicalSurface)::DownCast(a)) {
            const auto d = Handle(Geom_ConicalSurface)::DownCast(b);
            return Ax3(c->Position(), d->Position()) && c->RefRadius() == d->RefRadius() &&
                   c->SemiAngle() == d->SemiAngle();
        }
        if (const auto c = Handle(Geom_SphericalSurface)::DownCast(a)) {
            const auto d = Handle(Geom_SphericalSurface)::DownCast(b);
            return Ax3(c->Position(), d->Position()) && c->Radius() == d->Radius();
        }
        if (const auto c = Handle(Geom_ToroidalSurface)::DownCast(a)) {
            const auto d = Handle(Geom_ToroidalSurface)::DownCast(b);
            return Ax3(c->Position(), d->Position()) && c->MajorRadius() == d->MajorRadius() &&
                   c->MinorRadius() == d->MinorRadius();
        }
        return false;
    }
    static bool Curve(const Handle(Geom_Curve) & a, const Handle(Geom_Curve) & b) {
        if (a == b)
            return true;
        if (a.IsNull() || b.IsNull() || a->DynamicType() != b->DynamicType())
            return false;
        if (const auto l = Handle(Geom_Line)::DownCast(a)) {
            const auto m = Handle(Geom_Line)::DownCast(b);
            return Xyz(l->Position().Location().XYZ(), m->Position().Location().XYZ()) &&
                   Xyz(l->Position().Direction().XYZ(), m->Position().Direction().XYZ());
        }
        if (const auto c = Handle(Geom_Circle)::DownCast(a)) {
            const auto d = Handle(Geom_Circle)::DownCast(b);
            return Ax3(gp_Ax3(c->Position()), gp_Ax3(d->Position())) && c->Radius() == d->Radius();
        }
        return false;
    }
    static bool Curve2d(const Handle(Geom2d_Curve) & a, const Handle(Geom2d_Curve) & b) {
        if (a == b)
            return true;
        if (a.IsNull() || b.IsNull() || a->DynamicType() != b->DynamicType())
            return false;
        const auto xy = [](const gp_XY& p, const gp_XY& q) { return p.X() == q.X() && p.Y() == q.Y(); };
        if (const auto l = Handle(Geom2d_Line)::DownCast(a)) {
            const auto m = Handle(Geom2d_Line)::DownCast(b);
            return xy(l->Position().Location().XY(), m->Position().Location().XY()) &&
                   xy(l->Position().Direction().XY(), m->Position().Direction().XY());
        }
        if (const auto c = Handle(Geom2d_Circle)::DownCast(a)) {
            const auto d = Handle(Geom2d_Circle)::DownCast(b);
            const gp_Ax22d p = c->Position(), q = d->Position();
            return xy(p.Location().XY(), q.Location().XY()) && xy(p.XDirection().XY(), q.XDirection().XY()) &&
                   xy(p.YDirection().XY(), q.YDirection().XY()) && c->Radius() == d->Radius();
        }
        return false;
    }
    /// The curves of edge `a` on face `f` and of `b` on `g`, both ways round on a seam.
    static bool OnFace(const TopoDS_Edge& a, const TopoDS_Face& f, const TopoDS_Edge& b,
                       const TopoDS_Face& g) {
        if (BRep_Tool::IsClosed(a, f) != BRep_Tool::IsClosed(b, g))
            return false;
        for (const bool reversed : {false, true}) {
            if (reversed && !BRep_Tool::IsClosed(a, f))
                break;
            const TopoDS_Edge x = reversed ? TopoDS::Edge(a.Reversed()) : a;
            const TopoDS_Edge y = reversed ? TopoDS::Edge(b.Reversed()) : b;
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            const Handle(Geom2d_Curve) p = BRep_Tool::CurveOnSurface(x, f, x0, x1),
                                       q = BRep_Tool::CurveOnSurface(y, g, y0, y1);
            if (x0 != y0 || x1 != y1 || !Curve2d(p, q))
                return false;
        }
        return true;
    }
    /// The TShape's own data: geometry, ranges, tolerances and flags.
    static bool Own(const TopoDS_Shape& a, const TopoDS_Shape& b) {
        switch (a.ShapeType()) {
        case TopAbs_FACE: {
            const TopoDS_Face &f = TopoDS::Face(a), &g = TopoDS::Face(b);
            TopLoc_Location lf, lg;
            return Surface(BRep_Tool::Surface(f, lf), BRep_Tool::Surface(g, lg)) && Location(lf, lg) &&
                   BRep_Tool::Tolerance(f) == BRep_Tool::Tolerance(g) &&
                   BRep_Tool::NaturalRestriction(f) == BRep_Tool::NaturalRestriction(g);
        }
        case TopAbs_EDGE: {
            const TopoDS_Edge &e = TopoDS::Edge(a), &d = TopoDS::Edge(b);
            TopLoc_Location le, ld;
            double e0 = 0, e1 = 0, d0 = 0, d1 = 0;
            const Handle(Geom_Curve) c = BRep_Tool::Curve(e, le, e0, e1), k = BRep_Tool::Curve(d, ld, d0, d1);
            return Curve(c, k) && Location(le, ld) && e0 == d0 && e1 == d1 &&
                   BRep_Tool::Tolerance(e) == BRep_Tool::Tolerance(d) &&
                   BRep_Tool::Degenerated(e) == BRep_Tool::Degenerated(d) &&
                   BRep_Tool::SameParameter(e) == BRep_Tool::SameParameter(d) &&
                   BRep_Tool::SameRange(e) == BRep_Tool::SameRange(d);
        }
        case TopAbs_VERTEX: {
            const TopoDS_Vertex &v = TopoDS::Vertex(a), &w = TopoDS::Vertex(b);
            return Xyz(BRep_Tool::Pnt(v).XYZ(), BRep_Tool::Pnt(w).XYZ()) &&
                   BRep_Tool::Tolerance(v) == BRep_Tool::Tolerance(w);
        }
        default:
            return true;
        }
    }
    bool Shapes(const TopoDS_Shape& a, const TopoDS_Shape& b, const TopoDS_Shape* faceA,
                const TopoDS_Shape* faceB) {
        if (a.ShapeType() != b.ShapeType() || a.Orientation() != b.Orientation() ||
            !Location(a.Location(), b.Location()) || a.NbChildren() != b.NbChildren())
            return false;
        if (a.ShapeType() == TopAbs_EDGE && faceA &&
            !OnFace(TopoDS::Edge(a), TopoDS::Face(*faceA), TopoDS::Edge(b), TopoDS::Face(*faceB)))
            return false;
        const auto [at, fresh] = matched_.emplace(a.TShape().get(), b.TShape().get());
        if (!fresh)
            return at->second == b.TShape().get();
        if (!images_.insert(b.TShape().get()).second || !Own(a, b))
            return false;
        const bool face = a.ShapeType() == TopAbs_FACE;
        TopoDS_Iterator i(a, Standard_False, Standard_False), j(b, Standard_False, Standard_False);
        for (; i.More(); i.Next(), j.Next()) {
            if (a.ShapeType() == TopAbs_EDGE && i.Value().ShapeType() == TopAbs_VERTEX &&
                BRep_Tool::Parameter(TopoDS::Vertex(i.Value()), TopoDS::Edge(a)) !=
                    BRep_Tool::Parameter(TopoDS::Vertex(j.Value()), TopoDS::Edge(b)))
                return false;
            if (!Shapes(i.Value(), j.Value(), face ? &a : faceA, face ? &b : faceB))
                return false;
        }
        return true;
    }

    std::map<const TopoDS_TShape*, const TopoDS_TShape*> matched_;
    std::set<const TopoDS_TShape*> images_;
};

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

/// What the kernel's general fuse made of the near faces (as given) and the tool, each piece told
/// where it lies against the other side; kept from one build to the next.
struct SplitStep {
    std::vector<Piece> pieces;
    std::vector<std::vector<int>> piecesOf;
    std::vector<bool> remade, copied;
    int nearPieces = 0;
    Handle(IntTools_Context) context;
};

/// Splits the near faces `near` (given to the kernel as `given`) and `tool`, and tells where each
/// piece lies; nothing when anything is in doubt.
std::optional<SplitStep> Split(const std::vector<TopoDS_Face>& near, const std::vector<ReducedFace>& given,
                               const TopoDS_Solid& tool, const Bnd_Box& toolBounds, const Bnd_Box& reach) {
    std::vector<TopoDS_Shape> givenFaces;
    for (const ReducedFace& face : given)
        givenFaces.push_back(face.face);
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

    return SplitStep{std::move(pieces), std::move(piecesOf), std::move(remade),
                     std::move(copied), nearPieces,          context};
}

/// The splits kept on this thread with their inputs (the near faces as given, the tool), newest
/// last. They hold their shapes, so that no other shape takes a kept one's place in memory.
struct KeptSplit {
    std::vector<GivenFace> given;
    std::size_t key = 0; ///< GivenKey of `given` mixed with ToolKey of `tool`
    TopoDS_Solid tool;
    SplitStep step;
    double tolerance = 0;
};
constexpr std::size_t kKeptSplits = 512;
std::deque<KeptSplit>& KeptSplits() {
    thread_local std::deque<KeptSplit> kept;
    return kept;
}

/// The largest tolerance of the faces a split made, which a later operation may raise in place.
double ToleranceOf(const SplitStep& step) {
    double tolerance = 0;
    for (const Piece& piece : step.pieces)
        if (piece.origin < 0 || step.remade[piece.origin])
            tolerance = std::max(tolerance, LargestTolerance(piece.face));
    return tolerance;
}

thread_local std::size_t keptSplitsTaken = 0;

/// Mixes into `key` the points of the vertices under `shape` in the order ToBit meets them, each
/// as its own placement leaves it (a placed vertex mixes as any other placed one): tools ToBit
/// finds the same mix alike.
void MixVertices(std::size_t& key, const TopoDS_Shape& shape) {
    if (shape.ShapeType() == TopAbs_VERTEX) {
        if (!shape.Location().IsIdentity()) {
            MixReal(key, 1);
            return;
        }
        const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(shape));
        MixReal(key, point.X());
        MixReal(key, point.Y());
        MixReal(key, point.Z());
        return;
    }
    for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next())
        MixVertices(key, it.Value());
}

/// A number the same for tools ToBit finds the same, so that a kept split of another tool on the
/// same faces is passed over without comparing the tools.
std::size_t ToolKey(const TopoDS_Shape& tool) {
    std::size_t key = 0;
    MixVertices(key, tool);
    return key;
}

const KeptSplit* FindKeptSplit(const std::vector<GivenFace>& given, std::size_t key,
                               const TopoDS_Solid& tool) {
    for (const KeptSplit& kept : KeptSplits()) {
        if (kept.key != key || !SameGiven(kept.given, given))
            continue;
        bool same = false;
        try {
            same = ToBit().Same(kept.tool, tool);
        } catch (const Standard_Failure&) {
            same = false;
        }
        if (same && ToleranceOf(kept.step) == kept.tolerance)
            return &kept;
    }
    return nullptr;
}

void KeepSplit(std::vector<GivenFace> given, std::size_t key, const TopoDS_Solid& tool,
               const SplitStep& step) {
    std::deque<KeptSplit>& kept = KeptSplits();
    if (kept.size() >= kKeptSplits)
        kept.pop_front();
    kept.push_back({std::move(given), key, tool, step, ToleranceOf(step)});
}

} // namespace

void EnableLocalBooleans(bool enabled) {
    localEnabled = enabled;
}

std::size_t LocalBooleansTaken() {
    return localTaken;
}

std::size_t KeptSplitsTaken() {
    return keptSplitsTaken;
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
    const std::optional<FacesNearReach> nearAt = FacesNear(body, reach);
    if (!nearAt)
        return std::nullopt;
    const BodyFaces& bodyFaces = *nearAt->body;
    const std::vector<TopoDS_Face>& faces = bodyFaces.faces;
    std::vector<int> nearIndex(faces.size(), -1);
    std::vector<TopoDS_Face> near;
    for (const int f : nearAt->near) {
        nearIndex[f] = static_cast<int>(near.size());
        near.push_back(faces[f]);
    }
    if (near.empty() || 4 * near.size() > faces.size())
        return std::nullopt;

    std::vector<ReducedFace> given;
    std::vector<GivenFace> givenFaces;
    for (const TopoDS_Face& face : near) {
        given.push_back(WithWiresNear(face, reach));
        givenFaces.push_back(GivenFace::Of(given.back()));
    }
    std::optional<SplitStep> made;
    const std::size_t givenKey = GivenKey(givenFaces) ^ ToolKey(tool);
    const KeptSplit* keptSplit = FindKeptSplit(givenFaces, givenKey, tool);
    const SplitStep* step = keptSplit ? &keptSplit->step : nullptr;
    // The faces the split was given as it was made, read alike by the kernel as those given now:
    // what they bound with the origin is known from then.
    const std::vector<GivenFace>* givenAtSplit = keptSplit ? &keptSplit->given : nullptr;
    if (step) {
        ++keptSplitsTaken;
    } else {
        made = Split(near, given, tool, toolBounds, reach);
        if (!made)
            return std::nullopt;
        KeepSplit(std::move(givenFaces), givenKey, tool, *made);
        step = &*made;
    }
    // The pieces as this body holds them: a near face the split left as it was is the body's own.
    std::vector<Piece> pieces = step->pieces;
    const std::vector<std::vector<int>>& piecesOf = step->piecesOf;
    const std::vector<bool>&remade = step->remade, &copied = step->copied;
    const int nearPieces = step->nearPieces;
    const Handle(IntTools_Context) context = step->context;
    for (std::size_t i = 0; i < near.size(); ++i)
        if (!remade[i])
            pieces[piecesOf[i].front()].face = near[i];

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
    // Per face of the result, its position among the body's faces (-1 for a new one).
    std::vector<int> origin;
    FaceChange change;
    result.reserve(faces.size() + pieces.size());
    origin.reserve(faces.size() + pieces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const int i = nearIndex[f];
        if (i < 0 || (!remade[i] && stays(pieces[piecesOf[i].front()]))) {
            result.push_back(faces[f]);
            origin.push_back(static_cast<int>(f));
            continue;
        }
        changed.push_back(near[i]);
        // A face the split made pieces of counts as given, its wires left apart on neither side.
        change.removed.push_back(!remade[i]     ? near[i]
                                 : givenAtSplit ? (*givenAtSplit)[i].face
                                                : given[i].face);
        TopTools_ListOfShape& list = *images->Bound(near[i], {});
        for (int p : piecesOf[i])
            if (stays(pieces[p])) {
                result.push_back(pieces[p].face);
                origin.push_back(-1);
                kept.push_back(pieces[p].face);
                list.Append(pieces[p].face);
                change.added.push_back(step->pieces[p].face);
            }
    }
    for (int i = nearPieces; i < static_cast<int>(pieces.size()); ++i)
        if (stays(pieces[i])) {
            const TopoDS_Face face = fuse ? pieces[i].face : TopoDS::Face(pieces[i].face.Reversed());
            result.push_back(face);
            origin.push_back(-1);
            kept.push_back(face);
            change.added.push_back(face);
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
    NoteLocalChange(body, solid, change);
    KeepFacesOfBody(solid, std::move(result), bodyFaces, origin);
    ++localTaken;
    return LocalBooleanResult{Compound({solid}),
                              [images](const TopoDS_Shape& old) {
                                  if (const TopTools_ListOfShape* list = images->Seek(old))
                                      return std::vector<TopoDS_Shape>(list->begin(), list->end());
                                  return std::vector<TopoDS_Shape>{old};
                              },
                              reach};
}

} // namespace kv::host::builder
