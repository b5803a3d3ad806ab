/*
 * Finds a part of a body by measuring the distance from a point to each distinct face, edge or
 * vertex and keeping the smallest. The three typed lookups share that search and only cast its
 * result. The face count reads the same kind of map, where a shape reached by several paths stands
 * once.
 */
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder::test {

namespace {

TopoDS_Shape Nearest(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, const gp_Pnt& point) {
    TopTools_IndexedMapOfShape parts;
    TopExp::MapShapes(shape, kind, parts);
    const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(point).Vertex();
    TopoDS_Shape best;
    double bestDistance = 1e100;
    for (int i = 1; i <= parts.Extent(); ++i) {
        BRepExtrema_DistShapeShape distance(parts(i), probe);
        // Strictly smaller, so among parts at equal distance the first in the map's order wins, as
        // with the edges meeting at a corner.
        if (distance.IsDone() && distance.Value() < bestDistance) {
            bestDistance = distance.Value();
            best = parts(i);
        }
    }
    return best;
}

} // namespace

TopoDS_Face NearestFace(const TopoDS_Shape& shape, const gp_Pnt& point) {
    return TopoDS::Face(Nearest(shape, TopAbs_FACE, point));
}

TopoDS_Edge NearestEdge(const TopoDS_Shape& shape, const gp_Pnt& point) {
    return TopoDS::Edge(Nearest(shape, TopAbs_EDGE, point));
}

TopoDS_Vertex NearestVertex(const TopoDS_Shape& shape, const gp_Pnt& point) {
    return TopoDS::Vertex(Nearest(shape, TopAbs_VERTEX, point));
}

int FaceCount(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    return faces.Extent();
}

} // namespace kv::host::builder::test
