#include "host/builder/applied/Shell.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <BRepClass3d.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

namespace {

/// A closed shell: the outer skin of the body (or of its outward offset) round a void whose skin
/// is the body's inward offset (or the body itself). The kernel's thick solid keeps no void
/// without an opening, and a boolean of a solid inside another is not reliable at this scale.
std::optional<ShapeEdit> ClosedShell(const TopoDS_Shape& body, BRepOffset_MakeOffset& offset, bool outward) {
    if (body.ShapeType() != TopAbs_SOLID)
        return std::nullopt;
    offset.MakeOffsetShape();
    if (!offset.IsDone() || offset.Shape().ShapeType() != TopAbs_SOLID || !IsSoundSolid(offset.Shape()))
        return std::nullopt;
    const TopoDS_Solid& outer = TopoDS::Solid(outward ? offset.Shape() : body);
    const TopoDS_Solid& inner = TopoDS::Solid(outward ? body : offset.Shape());
    BRep_Builder builder;
    TopoDS_Solid hollow;
    builder.MakeSolid(hollow);
    builder.Add(hollow, BRepClass3d::OuterShell(outer));
    builder.Add(hollow, BRepClass3d::OuterShell(inner).Reversed());
    if (!IsSoundSolid(hollow))
        return std::nullopt;
    return HistoryChain(body).Finish(hollow);
}

} // namespace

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
        std::optional<ShapeEdit> edit;
        if (removed.empty()) {
            edit = ClosedShell(body, offset, outward);
        } else {
            offset.MakeThickSolid();
            if (offset.IsDone() && IsSoundSolid(offset.Shape()))
                edit = EditOf(body, offset);
        }
        // Walls too thick for the body overlap: the kernel then answers more material than an
        // inward shell can hold.
        if (!edit || (!outward && VolumeOf(edit->shape) >= VolumeOf(body)))
            return std::nullopt;
        return edit;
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

const bool shellRegistered = [] {
    RegisterAppliedKind(L"Shell", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, ShellFromDefinition);
    });
    return true;
}();

} // namespace

} // namespace kv::host::builder
