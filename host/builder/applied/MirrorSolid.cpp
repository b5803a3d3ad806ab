/*
 * Mirrors a whole body in a plane and either fuses the image with it or returns the two side by
 * side.
 */
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Standard_Failure.hxx>

namespace kv::host::builder {

std::optional<MirroredBody> MirrorBody(const TopoDS_Shape& body, const gp_Pln& plane, bool merge) {
    try {
        // The last argument asks for a copy, so the image has geometry of its own.
        const TopoDS_Shape image = BRepBuilderAPI_Transform(body, MirrorPlacement(plane), true).Shape();
        if (!merge) {
            // Without a merge the body itself stays as it was, so its history has no steps.
            HistoryChain unchanged(body);
            return MirroredBody{unchanged.Finish(body), image};
        }
        BRepAlgoAPI_Fuse fuse(body, image);
        if (!fuse.IsDone() || fuse.HasErrors() || !IsSoundSolid(fuse.Shape()))
            return std::nullopt;
        // A body mirrored about its own face meets its image there: one face, not two halves.
        fuse.SimplifyResult();
        // Taken after the simplification, which changes the fused shape and its history. The image
        // is left empty, being part of the body now.
        return MirroredBody{EditOf(body, fuse), {}};
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

namespace {

const bool mirrorSolidRegistered = RegisterAppliedKind(L"MirrorSolid", BuildMirrorSolid);

} // namespace

} // namespace kv::host::builder
