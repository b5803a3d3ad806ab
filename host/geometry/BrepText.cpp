#include "host/geometry/BrepText.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/QuietReader.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GeomTools.hxx>
#include <GeomTools_UndefinedTypeHandler.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <exception>
#include <ios>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace kv::host {

namespace {

/// True when every table the text announces fits in the text: a count larger than the text
/// itself would have the reader allocate for entries that cannot be there. The text is taken
/// word by word, as the reader takes it, so any whitespace may stand between a table's name and
/// its count.
bool CountsFitTheText(const std::string& text) {
    static const char* const kTables[] = {
        "Locations", "Curve2ds",       "Curves", "Polygon3D", "PolygonOnTriangulations",
        "Surfaces",  "Triangulations", "TShapes"};
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (std::none_of(std::begin(kTables), std::end(kTables),
                         [&](const char* table) { return word == table; }))
            continue;
        std::string number;
        if (!(words >> number))
            return false;
        std::size_t sign = number[0] == '+' ? 1 : 0;
        std::size_t first = number.find_first_not_of('0', sign);
        if (number.find_first_not_of("0123456789", sign) != std::string::npos)
            return false;
        if (first != std::string::npos &&
            (number.size() - first > 18 || std::stoull(number.substr(first)) > text.size()))
            return false;
    }
    return true;
}

/// Ends the read at a curve or surface record of a kind the reader does not know. The default
/// handler hands back an empty curve, and a derived record (an extrusion, a revolution, an
/// offset, a trimmed curve) whose inline basis came back empty is then built on a null basis
/// and crashes. The reader catches its own failures inside each record, so this must be another
/// kind of exception to reach the caller.
class RefuseUnknownKinds : public GeomTools_UndefinedTypeHandler {
public:
    Standard_IStream& ReadCurve(const Standard_Integer, Standard_IStream&,
                                Handle(Geom_Curve) &) const override {
        throw std::runtime_error("unknown curve kind");
    }
    Standard_IStream& ReadCurve2d(const Standard_Integer, Standard_IStream&,
                                  Handle(Geom2d_Curve) &) const override {
        throw std::runtime_error("unknown curve kind");
    }
    Standard_IStream& ReadSurface(const Standard_Integer, Standard_IStream&,
                                  Handle(Geom_Surface) &) const override {
        throw std::runtime_error("unknown surface kind");
    }
};

} // namespace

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
    if (!CountsFitTheText(text))
        return fail("the body data announces more entries than it holds");
    static const bool refusing = [] {
        GeomTools::SetUndefinedTypeHandler(new RefuseUnknownKinds);
        return true;
    }();
    (void)refusing;
    try {
        std::istringstream in(text);
        // The reader loops on some values until a number ends the list; a stream gone bad
        // (a word where a number should be) never gives one, so a failed read must end it.
        in.exceptions(std::ios::failbit | std::ios::badbit);
        const QuietReader quiet;
        TopoDS_Shape result;
        BRep_Builder builder;
        BRepTools::Read(result, in, builder);
        if (result.IsNull())
            return fail("the body data is not a readable BREP shape");
        *shape = std::make_shared<GeometryShape>(result);
        return true;
    } catch (const Standard_Failure&) {
        return fail("the body data is not a readable BREP shape");
    } catch (const std::exception&) { // std::ios_base::failure, of either library ABI
        return fail("the body data is not a readable BREP shape");
    }
}

} // namespace kv::host
