#include "host/builder/applied/ShapeEdit.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Shell.hxx>
#include <BRepCheck_Solid.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <NCollection_DataMap.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp.hxx>

#include <cmath>
#include <optional>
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

/// Volumes below a cubic micrometre (in metres) are no material.
constexpr double kNoMaterial = 1e-18;

/// The volume each face (as oriented in its shape) bounds with the origin, kept for the same reason
/// and on the same terms as the faces known valid.
using FaceVolumes = NCollection_DataMap<TopoDS_Shape, double, TopTools_OrientedShapeMapHasher>;
FaceVolumes& KnownFaceVolumes() {
    thread_local FaceVolumes known;
    return known;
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
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        // As the kernel's volume: faces internal or external to their shell bound nothing.
        if (face.Orientation() != TopAbs_FORWARD && face.Orientation() != TopAbs_REVERSED)
            continue;
        double term = 0.0;
        if (const double* found = known.Seek(face)) {
            term = *found;
        } else {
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
            term = integral.Mass();
            known.Bind(face, term);
        }
        volume += term;
        size += std::abs(term);
    }
    return std::make_pair(volume, size);
}

/// Whether the shape encloses material, integrating only the faces not met before: a feature's
/// check then does not cost the whole body.
bool EnclosesMaterial(const TopoDS_Shape& shape) {
    // Summed about the origin rather than about the kernel's own point, the volume differs from
    // the kernel's: the fixed-order integration of a curved face is exact for neither point (a
    // plate with holes a few sizes from the origin shows a few thousandths of the terms' sizes).
    // Only that close to the bound could the answers differ; within this wide share the kernel
    // decides.
    constexpr double kCloseShare = 0.1;
    const std::optional<std::pair<double, double>> byFaces = VolumeByFaces(shape);
    if (!byFaces || std::abs(byFaces->first - kNoMaterial) <= kCloseShare * byFaces->second)
        return VolumeOf(shape) > kNoMaterial;
    return byFaces->first > kNoMaterial;
}

} // namespace

bool IsSoundSolid(const TopoDS_Shape& shape) {
    return !shape.IsNull() && IsValidShape(shape) && EnclosesMaterial(shape);
}

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

} // namespace kv::host::builder
