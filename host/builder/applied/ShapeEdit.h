// The result of an applied feature's operation on a body: the new shape and where each face, edge
// and vertex of the old shape went. Faces of the new shape that are no image of an old face are
// the ones the feature made.
#pragma once

#include <Bnd_Box.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kv::host::builder {

/// An old sub-shape's images in the new shape: none when the operation removed it.
using SubShapeImages = std::function<std::vector<TopoDS_Shape>(const TopoDS_Shape&)>;

struct ShapeEdit {
    TopoDS_Shape shape;
    SubShapeImages images;
    /// For an edit worked out on some of the body's faces: the bounds outside which nothing the
    /// body holds could have changed its result (void for an edit of the whole body).
    Bnd_Box reach{};
};

/// Follows the faces, edges and vertices of a shape through a chain of OCCT operations that keep
/// history (IsDeleted, Modified), so that a feature made of several steps reports one history.
class HistoryChain {
public:
    explicit HistoryChain(const TopoDS_Shape& input);

    /// Carries every tracked image through one operation.
    template <class Operation> void Through(Operation& operation) {
        for (TopTools_DataMapOfShapeListOfShape::Iterator it(*images_); it.More(); it.Next()) {
            TopTools_ListOfShape next;
            for (const TopoDS_Shape& image : it.Value()) {
                if (operation.IsDeleted(image))
                    continue;
                const TopTools_ListOfShape& modified = operation.Modified(image);
                if (modified.IsEmpty())
                    next.Append(image);
                for (const TopoDS_Shape& m : modified)
                    next.Append(m);
            }
            images_->ChangeFind(it.Key()) = next;
        }
    }

    /// The edit that gives `result`: images that are no sub-shape of it are dropped.
    ShapeEdit Finish(const TopoDS_Shape& result) const;

private:
    std::shared_ptr<TopTools_DataMapOfShapeListOfShape> images_;
};

/// The edit of a single operation with history.
template <class Operation> ShapeEdit EditOf(const TopoDS_Shape& input, Operation& operation) {
    HistoryChain chain(input);
    chain.Through(operation);
    return chain.Finish(operation.Shape());
}

/// Volumes below a cubic micrometre (in metres) are no material.
inline constexpr double kNoMaterial = 1e-18;

/// True when the shape is a valid B-rep enclosing some volume: what an operation must give before
/// a feature takes it (the kernel can answer done with a self-overlapping result).
bool IsSoundSolid(const TopoDS_Shape& shape);

/// What an operation worked out on some of a body's faces changed: the faces it took away and those
/// it put in their place, each as the kernel was given or made it (a face of many wires as reduced,
/// the wires it left out put back into neither).
struct FaceChange {
    std::vector<TopoDS_Face> removed, added;
};

/// IsSoundSolid for `after`, one solid made from the one solid `before` by `change`, whose faces were
/// found to close up with the others: when `before` was found closed (by IsSoundSolid or this check,
/// on this thread), only the faces not known valid are checked, the closure of the rest standing as
/// it was, and the material is `before`'s (when known) less and more what the faces changed bound;
/// else the full check.
bool IsSoundLocalChange(const TopoDS_Shape& before, const TopoDS_Shape& after, const FaceChange& change);

/// Notes `after` as closed, with its volume, when `before` was found so, for an operation whose
/// changed faces were found to close up with the others and whose result is not checked otherwise.
void NoteLocalChange(const TopoDS_Shape& before, const TopoDS_Shape& after, const FaceChange& change);

/// True when the solid, as oriented, was found sound by IsSoundSolid on this thread: a valid solid
/// enclosing material is not turned inside out.
bool KnownSound(const TopoDS_Shape& solid);

/// What this thread found of the one solid of a shape: closed (by IsSoundSolid or a local change
/// of a closed solid), and its volume by faces when known; kept with a state so that the knowledge
/// outlives the thread's bounded lists.
struct ClosedSolid {
    bool closed = false;
    std::optional<std::pair<double, double>> volume;
};
ClosedSolid KnownClosed(const TopoDS_Shape& shape);
/// Notes `after`, one solid made from a solid found closed (`before`: what was known of it) by
/// `change`, whose changed faces close up with the others, as closed with its volume.
void NoteClosedChange(const ClosedSolid& before, const TopoDS_Shape& after, const FaceChange& change);

/// Volume of a shape (cubic metres when the shape is in metres).
double VolumeOf(const TopoDS_Shape& shape);

} // namespace kv::host::builder
