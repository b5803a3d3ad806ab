// Finding a test body's faces, edges and vertices by a point on them.
#pragma once

#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>

namespace kv::host::builder::test {

/// The sub-shape of that kind nearest to `point` (null when the shape has none).
TopoDS_Face NearestFace(const TopoDS_Shape& shape, const gp_Pnt& point);
TopoDS_Edge NearestEdge(const TopoDS_Shape& shape, const gp_Pnt& point);
TopoDS_Vertex NearestVertex(const TopoDS_Shape& shape, const gp_Pnt& point);
/// Number of faces of the shape.
int FaceCount(const TopoDS_Shape& shape);

} // namespace kv::host::builder::test
