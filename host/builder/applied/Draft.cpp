#include "host/builder/applied/Draft.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <BRepOffsetAPI_DraftAngle.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

namespace {

/// The draft's history as the chain reads it: the draft lists no images for the faces it tilts,
/// but knows the shape each old sub-shape became.
class DraftHistory {
public:
    explicit DraftHistory(const BRepOffsetAPI_DraftAngle& draft) : draft_(draft) {}
    bool IsDeleted(const TopoDS_Shape&) const { return false; }
    const TopTools_ListOfShape& Modified(const TopoDS_Shape& old) {
        images_.Clear();
        const TopoDS_Shape image = draft_.ModifiedShape(old);
        if (!image.IsNull())
            images_.Append(image);
        return images_;
    }

private:
    const BRepOffsetAPI_DraftAngle& draft_;
    TopTools_ListOfShape images_;
};

} // namespace

std::optional<ShapeEdit> DraftFaces(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& faces,
                                    double angle, const gp_Pln& neutralPlane) {
    if (faces.empty() || angle <= 0 || angle >= M_PI / 2)
        return std::nullopt;
    try {
        BRepOffsetAPI_DraftAngle draft(body);
        for (const TopoDS_Face& face : faces) {
            draft.Add(face, neutralPlane.Axis().Direction(), angle, neutralPlane);
            if (!draft.AddDone())
                return std::nullopt;
        }
        draft.Build();
        if (!draft.IsDone() || !IsSoundSolid(draft.Shape()))
            return std::nullopt;
        DraftHistory history(draft);
        HistoryChain chain(body);
        chain.Through(history);
        return chain.Finish(draft.Shape());
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

std::optional<ShapeEdit> DraftFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                             const AppliedContext& context) {
    // Parting-line and step drafts are not built.
    if (Integer(definition, L"Type", 0) != 0)
        return std::nullopt;
    const std::vector<EntityRef>& neutral = References(definition, L"NeutralPlane");
    if (neutral.size() != 1)
        return std::nullopt;
    std::optional<gp_Pln> plane = PlaneOf(neutral[0], context);
    if (!plane)
        return std::nullopt;
    if (Flag(definition, L"ReverseDirection", false))
        plane->SetAxis(plane->Axis().Reversed());
    std::vector<TopoDS_Face> faces;
    for (const EntityRef& ref : References(definition, L"Faces")) {
        const TopoDS_Shape shape = context.entity(ref);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            return std::nullopt;
        faces.push_back(TopoDS::Face(shape));
    }
    return DraftFaces(body, faces, Number(definition, L"Angle", M_PI / 180), *plane);
}

namespace {

const bool registered = [] {
    RegisterKind(L"Draft", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, DraftFromDefinition);
    });
    return true;
}();

} // namespace

} // namespace kv::host::builder
