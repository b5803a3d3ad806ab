#include "host/builder/applied/Fillet.h"

#include <BRepFilletAPI_MakeFillet.hxx>
#include <Standard_Failure.hxx>

namespace kv::host::builder {

std::optional<ShapeEdit> RoundEdges(const TopoDS_Shape& body, const std::vector<FilletEdge>& edges) {
    if (edges.empty())
        return std::nullopt;
    try {
        BRepFilletAPI_MakeFillet fillet(body);
        for (const FilletEdge& e : edges) {
            if (e.startRadius <= 0 || e.endRadius <= 0)
                return std::nullopt;
            if (e.startRadius == e.endRadius)
                fillet.Add(e.startRadius, e.edge);
            else
                fillet.Add(e.startRadius, e.endRadius, e.edge);
        }
        fillet.Build();
        if (!fillet.IsDone())
            return std::nullopt;
        return EditOf(body, fillet);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

} // namespace kv::host::builder
