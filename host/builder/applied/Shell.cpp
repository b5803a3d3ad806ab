#include "host/builder/applied/Shell.h"

#include <BRepOffset_MakeOffset.hxx>
#include <Standard_Failure.hxx>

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
        if (!offset.IsDone() || offset.Shape().IsNull())
            return std::nullopt;
        return EditOf(body, offset);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

} // namespace kv::host::builder
