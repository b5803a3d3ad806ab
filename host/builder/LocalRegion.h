// What the operations worked out on a body's faces near what they change (the local Boolean, the
// local fillet) share: the bounds kept per face, a planar face of many wires given to the kernel
// with the wires near only and the others put back afterwards, and the check that the changed
// faces close up with the others. Private to host/builder: it includes OCCT.
#pragma once

#include <Bnd_Box.hxx>
#include <IntTools_Context.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace kv::host::builder {

/// The largest tolerance of a face or wire, its edges and their vertices.
double LargestTolerance(const TopoDS_Shape& shape);

/// The bounds of a face or wire with its tolerances, kept per shape while its tolerances stay as
/// they were (an operation that updates a shape in place may raise them): faces far from what an
/// operation changes are the same from one operation to the next, so their bounds are made once.
/// The store holds shapes alive and so is bounded; past the bound it starts again.
Bnd_Box ToleratedBounds(const TopoDS_Shape& shape);

/// Whether the bounds of a face or wire with its tolerances meet `box`, as ToleratedBounds gives
/// them or wider; nothing when the shape has no bounds.
std::optional<bool> BoundsMeet(const TopoDS_Shape& shape, const Bnd_Box& box);

/// What is kept of a face or wire for ToleratedBounds.
struct KeptBounds;

/// The faces of a body in order, as the body turns them, each with what is kept of its bounds: kept
/// per body, a local operation's result made from its body's by the faces it changed, so that
/// telling the faces near a reach looks up no face.
/// Tolerances of faces, edges and vertices as they were once.
struct Tolerances;

struct BodyFaces {
    std::vector<TopoDS_Face> faces;
    std::vector<std::shared_ptr<KeptBounds>> kept;
    /// Every face turned forward or reversed, none mirrored.
    bool plain = true;
    /// The tolerances under faces whose kept bounds were found good at them, and per face whether
    /// it is one: while none of those tolerances has changed, such a face's kept bounds stand as
    /// they are. Kept as FacesNear finds them.
    mutable std::vector<std::shared_ptr<const Tolerances>> tolerances;
    mutable std::vector<char> settled;
    /// Past this many tolerances kept, they are taken again from the faces settled.
    mutable std::size_t compactAt = 0;
};

/// The faces of `body` (a solid), as kept or made now.
std::shared_ptr<const BodyFaces> FacesOfBody(const TopoDS_Shape& body);

/// The positions in `body` of the faces whose bounds meet `reach`, as BoundsMeet tells; nothing
/// when a face is not plain or has no bounds.
std::optional<std::vector<int>> FacesNear(const BodyFaces& body, const Bnd_Box& reach);

/// The positions in `body` of the faces that may hold a point within `distance` of `point`: those
/// whose bounds, as FacesNear keeps them, come within that distance of it, with room for the largest
/// tolerance under the face and for bounds the kernel makes from sampled geometry (a hundredth of
/// their size). An edge or vertex that near the point bounds only faces among them. Nothing when a
/// face is not plain or has no bounds.
std::optional<std::vector<int>> FacesAround(const BodyFaces& body, const gp_Pnt& point, double distance);

/// The faces of a body and the positions among them of those near a reach.
struct FacesNearReach {
    std::shared_ptr<const BodyFaces> body;
    std::vector<int> near;
};

/// FacesNear on the faces of `body` (a solid), as kept or made now.
std::optional<FacesNearReach> FacesNear(const TopoDS_Shape& body, const Bnd_Box& reach);

/// Keeps `faces` (in order, as `body` turns them) as the faces of `body`, made from the body `from`:
/// each the face of `from` at the position `origin` gives, or a new one where it gives -1.
void KeepFacesOfBody(const TopoDS_Shape& body, std::vector<TopoDS_Face> faces, const BodyFaces& from,
                     const std::vector<int>& origin);

/// A face as the kernel gets it: the face itself, or a copy on its surface with its outer wire and
/// the wires whose bounds meet a reach; `apart` the wires left out, as the face holds them.
struct ReducedFace {
    TopoDS_Face face;
    std::vector<TopoDS_Shape> apart;
};

/// `face` reduced to its outer wire and the wires whose bounds meet `reach` when it is planar and
/// has many wires (a plate every boss stands on holds a wire per boss); else `face` itself.
ReducedFace WithWiresNear(const TopoDS_Face& face, const Bnd_Box& reach);

/// A face as given to the kernel, told apart from another by what the kernel reads of it: the face
/// itself (its TShape, placement and turn) or, for a reduced copy, its surface, placement, turn,
/// tolerance and wires (each as its edges); and the largest tolerance under it, which an operation may raise
/// in place.
struct GivenFace {
    TopoDS_Face face;
    bool reduced = false;
    double tolerance = 0;

    static GivenFace Of(const ReducedFace& face);
};

/// True when the kernel reads the same of the faces `a` as of `b`, given in the same order: a step
/// kept from `a` is the step the kernel would take on `b`.
bool SameGiven(const std::vector<GivenFace>& a, const std::vector<GivenFace>& b);

/// A number made from what SameGiven compares, the same for faces it finds the same: a kept step
/// whose number differs is passed over without comparing its faces.
std::size_t GivenKey(const std::vector<GivenFace>& faces);

/// Mixes `value` into a number such as GivenKey's: equal values alike (0 and -0 too).
void MixReal(std::size_t& key, double value);

/// `piece`, a piece of a face on the same surface, with the wires `more` of that face added; null
/// when they do not share the surface.
TopoDS_Face WithWires(const TopoDS_Face& piece, const TopoDS_Face& face,
                      const std::vector<TopoDS_Shape>& more);

/// Puts the wires `apart` of `face` back into the one of `holders` (faces made from `face`'s
/// reduced form, on its surface) each lies inside. False when a wire lies in none of them or in
/// more than one, or a holder is not on `face`'s surface.
bool PutWiresBack(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& apart,
                  std::vector<TopoDS_Face*>& holders, const Handle(IntTools_Context) & context);

/// True when `shape` is a solid made of one shell.
bool OneShellSolid(const TopoDS_Shape& shape);

/// True when the face's placement mirrors it, which turns its normal against its surface's: left to
/// the whole operation.
bool Mirrored(const TopoDS_Face& face);

/// True when the faces of `kept` join up into one piece of surface across the edges they share,
/// and, with the faces not changed, make a closed shell facing one way: every edge of a kept face,
/// and every edge by which a changed face met an unchanged one (`changed`), bounds exactly one
/// face running along it and one running against it.
bool ClosesUp(const std::vector<TopoDS_Face>& kept, const std::vector<TopoDS_Face>& changed);

} // namespace kv::host::builder
