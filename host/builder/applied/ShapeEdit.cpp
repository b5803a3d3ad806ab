#include "host/builder/applied/ShapeEdit.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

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

/// True when the shape is valid: its faces (those not known valid) and its solids' shells. A
/// shape of anything but solids (free shells, faces, edges) gets the full analysis.
bool IsValidShape(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape solids;
    TopExp::MapShapes(shape, TopAbs_SOLID, solids);
    bool onlySolids = shape.ShapeType() == TopAbs_SOLID;
    if (shape.ShapeType() == TopAbs_COMPOUND || shape.ShapeType() == TopAbs_COMPSOLID) {
        onlySolids = solids.Extent() > 0;
        for (TopoDS_Iterator it(shape); onlySolids && it.More(); it.Next())
            onlySolids = it.Value().ShapeType() == TopAbs_SOLID;
    }
    if (!onlySolids)
        return BRepCheck_Analyzer(shape).IsValid();
    TopTools_MapOfShape& known = KnownValidFaces();
    if (known.Extent() > kKnownFacesBound)
        known.Clear();
    TopoDS_Compound unknown;
    BRep_Builder builder;
    builder.MakeCompound(unknown);
    std::vector<TopoDS_Shape> checked;
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i)
        if (!known.Contains(faces(i))) {
            builder.Add(unknown, faces(i));
            checked.push_back(faces(i));
        }
    if (!checked.empty() && !BRepCheck_Analyzer(unknown).IsValid())
        return false;
    for (int i = 1; i <= solids.Extent(); ++i)
        if (!SoundShells(TopoDS::Solid(solids(i))))
            return false;
    for (const TopoDS_Shape& face : checked)
        known.Add(face);
    return true;
}

} // namespace

bool IsSoundSolid(const TopoDS_Shape& shape) {
    // Volumes below a cubic micrometre (in metres) are no material.
    return !shape.IsNull() && IsValidShape(shape) && VolumeOf(shape) > 1e-18;
}

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

} // namespace kv::host::builder
