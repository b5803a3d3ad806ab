/*
 * Tilts faces of a body about a hinge plane. DraftFromDefinition picks the route by type: a
 * neutral plane draft takes its faces and plane from the definition, while a parting line draft
 * finds the plane through the lines and collects the faces next to them. Both end in DraftFaces,
 * which runs the kernel's draft, checks the solid and hands its history to a HistoryChain through
 * DraftHistory. Refused input and kernel exceptions give an empty result.
 */
#include "host/builder/applied/Draft.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <numbers>

namespace kv::host::builder {

namespace {

/// The draft's history as the chain reads it: the draft lists no images for the faces it tilts,
/// but knows the shape each old sub-shape became.
class DraftHistory {
public:
    explicit DraftHistory(const BRepOffsetAPI_DraftAngle& draft) : draft_(draft) {}
    bool IsDeleted(const TopoDS_Shape&) const { return false; }
    // The returned list is a member that the next call clears, so a caller must finish with one
    // result before asking for another. No image means an empty list.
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
    // The normal doubles as the pull direction, so reversing the plane's axis, as
    // DraftFromDefinition does, reverses the pull while the hinge stays put.
    return DraftFaces(body, faces, angle, neutralPlane, neutralPlane.Axis().Direction());
}

std::optional<ShapeEdit> DraftFaces(const TopoDS_Shape& body, const std::vector<TopoDS_Face>& faces,
                                    double angle, const gp_Pln& neutralPlane, const gp_Dir& pull) {
    if (faces.empty() || angle <= 0 || angle >= std::numbers::pi / 2)
        return std::nullopt;
    try {
        BRepOffsetAPI_DraftAngle draft(body);
        for (const TopoDS_Face& face : faces) {
            draft.Add(face, pull, angle, neutralPlane);
            // Checked after each Add, so a face the kernel cannot tilt refuses the whole draft
            // before Build runs.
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

std::optional<ShapeEdit> PartingDraftFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                                    const AppliedContext& context) {
    const std::vector<EntityRef>& direction = References(definition, L"DirectionReference");
    // Exactly one reference is needed; with none or several the pull direction is undefined and
    // the draft is refused.
    std::optional<gp_Dir> pull = direction.size() == 1 ? DirectionOf(direction[0], context) : std::nullopt;
    if (!pull)
        return std::nullopt;
    if (Flag(definition, L"ReverseDirection", false))
        pull->Reverse();
    TopTools_IndexedMapOfShape edges;
    for (const EntityRef& ref : References(definition, L"PartingLines")) {
        const TopoDS_Shape shape = context.entity(ref);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_EDGE)
            return std::nullopt;
        edges.Add(shape);
    }
    if (edges.IsEmpty())
        return std::nullopt;
    // The parting lines lie in one plane, the hinge of the drafted faces.
    TopoDS_Compound lines;
    BRep_Builder builder;
    builder.MakeCompound(lines);
    for (int i = 1; i <= edges.Extent(); ++i)
        builder.Add(lines, edges(i));
    // The last argument restricts the search to planes; lines that share none within 1e-7 leave
    // the handle null and refuse the draft.
    BRepLib_FindSurface found(lines, 1e-7, Standard_True);
    Handle(Geom_Plane) plane = found.Found() ? Handle(Geom_Plane)::DownCast(found.Surface()) : nullptr;
    if (plane.IsNull())
        return std::nullopt;
    const gp_Pln hinge = plane->Pln();
    // The faces along the lines, those lying in the parting plane left out.
    TopTools_IndexedDataMapOfShapeListOfShape owners;
    TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, owners);
    std::vector<TopoDS_Face> faces;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopTools_ListOfShape* along = owners.Seek(edges(i));
        if (along == nullptr)
            return std::nullopt;
        for (const TopoDS_Shape& face : *along) {
            BRepAdaptor_Surface surface(TopoDS::Face(face));
            // IsParallel accepts opposed normals, so a coplanar face counts whichever way it
            // points; the distance test then separates it from a face that is merely parallel.
            const bool inPlane = surface.GetType() == GeomAbs_Plane &&
                                 surface.Plane().Axis().IsParallel(hinge.Axis(), 1e-9) &&
                                 hinge.Distance(surface.Plane().Location()) < 1e-9;
            // Two lines can border the same face, which must be added once. For the four bottom
            // edges of a box the owners come to eight: the bottom, met four times, is left out as
            // in-plane, and the four sides remain.
            const bool known = std::any_of(faces.begin(), faces.end(),
                                           [&face](const TopoDS_Face& f) { return f.IsSame(face); });
            if (!inPlane && !known)
                faces.push_back(TopoDS::Face(face));
        }
    }
    return DraftFaces(body, faces, Number(definition, L"Angle", std::numbers::pi / 180), hinge, *pull);
}

std::optional<ShapeEdit> DraftFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                             const AppliedContext& context) {
    const LONG type = Integer(definition, L"Type", 0);
    // A step draft builds as its parting line does; its step value is kept with the definition.
    if (type == 1 || type == 3)
        return PartingDraftFromDefinition(definition, body, context);
    if (type != 0)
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
        // One reference that is missing or not a face refuses the draft; an empty list passes this
        // loop and is refused by DraftFaces.
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            return std::nullopt;
        faces.push_back(TopoDS::Face(shape));
    }
    // The fallback angle is one degree, π / 180 ≈ 0.0175 rad, and applies when the lookup through
    // the definition and the kind's schema yields no number.
    return DraftFaces(body, faces, Number(definition, L"Angle", std::numbers::pi / 180), *plane);
}

namespace {

// Runs during static initialisation; the constant exists for that registration.
const bool draftRegistered = [] {
    RegisterAppliedKind(L"Draft", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, DraftFromDefinition);
    });
    return true;
}();

} // namespace

} // namespace kv::host::builder
