#include "host/builder/applied/Shell.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <BRepOffset_MakeOffset.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

std::optional<ShapeEdit> HollowBody(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& removed,
                                    double thickness, bool outward,
                                    const std::vector<std::pair<TopoDS_Face, double>>& faceThickness) {
    if (thickness <= 0)
        return std::nullopt;
    const double sign = outward ? 1.0 : -1.0;
    try {
        // Walls meet by intersection so that sharp edges stay sharp inside and out.
        BRepOffset_MakeOffset offset;
        offset.Initialize(body, sign * thickness, 1e-7, BRepOffset_Skin, false, false, GeomAbs_Intersection);
        for (const TopoDS_Face& face : removed)
            offset.AddFace(face);
        for (const auto& [face, own] : faceThickness) {
            if (own <= 0)
                return std::nullopt;
            offset.SetOffsetOnFace(face, sign * own);
        }
        offset.MakeThickSolid();
        if (!offset.IsDone() || !IsSoundSolid(offset.Shape()))
            return std::nullopt;
        // Walls too thick for the body overlap: the kernel then answers more material than an
        // inward shell can hold.
        if (!outward && VolumeOf(offset.Shape()) >= VolumeOf(body))
            return std::nullopt;
        return EditOf(body, offset);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

namespace {

/// The faces a reference list names on the body; false when one of them is no face of it.
bool FacesOf(const std::vector<EntityRef>& refs, const AppliedContext& context,
             std::vector<TopoDS_Face>* faces) {
    for (const EntityRef& ref : refs) {
        const TopoDS_Shape shape = context.entity(ref);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            return false;
        faces->push_back(TopoDS::Face(shape));
    }
    return true;
}

} // namespace

std::optional<ShapeEdit> ShellFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                             const AppliedContext& context) {
    std::vector<TopoDS_Face> removed, own;
    if (!FacesOf(References(definition, L"RemovedFaces"), context, &removed) ||
        !FacesOf(References(definition, L"MultiThicknessFaces"), context, &own))
        return std::nullopt;
    const double thickness = Number(definition, L"Thickness", 0.001);
    std::vector<std::pair<TopoDS_Face, double>> faceThickness;
    for (std::size_t i = 0; i < own.size(); ++i)
        faceThickness.emplace_back(own[i],
                                   Number(definition, Indexed(L"FaceThickness", static_cast<int>(i)), 0.001));
    return HollowBody(body, removed, thickness, Flag(definition, L"Outward", false), faceThickness);
}

namespace {

const bool registered = [] {
    RegisterKind(L"Shell", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, ShellFromDefinition);
    });
    return true;
}();

} // namespace

} // namespace kv::host::builder
