#include "host/geometry/BrepText.h"

#include "host/geometry/GeometryShapeData.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>

#include <sstream>

namespace kv::host {

bool ShapeToBrepText(const GeometryShapePtr& shape, std::string* text) {
    if (!shape || shape->Shape().IsNull() || !text)
        return false;
    try {
        std::ostringstream out;
        BRepTools::Write(shape->Shape(), out);
        *text = out.str();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool ShapeFromBrepText(const std::string& text, GeometryShapePtr* shape, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!shape)
        return fail("no place for the shape");
    try {
        std::istringstream in(text);
        TopoDS_Shape result;
        BRep_Builder builder;
        BRepTools::Read(result, in, builder);
        if (result.IsNull())
            return fail("the body data is not a readable BREP shape");
        *shape = std::make_shared<GeometryShape>(result);
        return true;
    } catch (const Standard_Failure&) {
        return fail("the body data is not a readable BREP shape");
    }
}

} // namespace kv::host
