// The content of a GeometryShape. Private to host/geometry: it includes OCCT.
#pragma once

#include "host/geometry/GeometryShape.h"

#include <TopoDS_Shape.hxx>

namespace kv::host {

class GeometryShape {
public:
    explicit GeometryShape(const TopoDS_Shape& shape) : shape_(shape) {}
    const TopoDS_Shape& Shape() const { return shape_; }

private:
    TopoDS_Shape shape_;
};

} // namespace kv::host
