#include "host/geometry/BrepText.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/QuietReader.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <Geom2d_Curve.hxx>
#include <GeomTools.hxx>
#include <GeomTools_Curve2dSet.hxx>
#include <GeomTools_CurveSet.hxx>
#include <GeomTools_SurfaceSet.hxx>
#include <GeomTools_UndefinedTypeHandler.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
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

/// Walks the curve and surface tables before the reader builds the body from them. The reader
/// builds a derived record (a trimmed or offset curve, an extrusion, a revolution, a trimmed or
/// offset surface) on its inline basis without looking at it: a basis it could not build (a
/// trimmed range of zero length, a zero direction, a spline whose knots and poles disagree) is a
/// null, and the derived record crashes on it. A record it could not build also leaves it in the
/// middle of that record, reading the rest as further records. So the walk reads every record
/// with the reader's own record readers, each inline basis on its own before the record around
/// it, and refuses the text at the first one that does not build; counts the reader would
/// allocate for (spline poles and knots, 3D polygon nodes) beyond the text, and bases nested
/// deeper than any writer nests them, are refused before reading.
/// Any place the reader could take for a table's start is walked: refusing text the reader
/// would have read past is safe, missing a table it reads is not.
class GeometryTablesWalk {
public:
    explicit GeometryTablesWalk(const std::string& text) : text_(text), in_(text) {
        in_.exceptions(std::ios::failbit | std::ios::badbit);
    }

    /// False at the first record that cannot be built or read; a failed read throws.
    bool Sound() {
        for (const char* table : {"Curve2ds", "Curves", "Surfaces"}) {
            const std::size_t length = std::strlen(table);
            for (std::size_t at = text_.find(table); at != std::string::npos;
                 at = text_.find(table, at + 1)) {
                const std::size_t end = at + length;
                if (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end])))
                    continue; // the reader takes the whole word, which is then no table name
                in_.clear();
                in_.seekg(static_cast<std::streamoff>(end));
                if (!Table(table[5] == '2' ? kCurve2d : table[0] == 'C' ? kCurve : kSurface))
                    return false;
            }
        }
        // The reader takes any word holding this table's name, and sizes each polygon's node
        // array by its count before reading a node.
        for (std::size_t at = text_.find("Polygon3D"); at != std::string::npos;
             at = text_.find("Polygon3D", at + 1)) {
            std::size_t end = at;
            while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end])))
                ++end;
            in_.clear();
            in_.seekg(static_cast<std::streamoff>(end));
            if (!Polygons())
                return false;
        }
        return true;
    }

private:
    enum Kind { kCurve2d, kCurve, kSurface };
    // Record kinds as the writer numbers them; curves and 2D curves share theirs.
    enum { kBezierCurve = 6, kBSplineCurve, kTrimmedCurve, kOffsetCurve };
    enum { kExtrusion = 6, kRevolution, kBezierSurface, kBSplineSurface, kTrimmedSurface, kOffsetSurface };
    static constexpr int kDeepestBasis = 64;

    bool Table(Kind kind) {
        const int count = Int();
        for (int i = 0; i < count; ++i)
            if (!Record(kind, 0))
                return false;
        return true;
    }

    bool Polygons() {
        const int count = Int();
        for (int i = 0; i < count; ++i) {
            const std::int64_t nodes = Int();
            bool parameters = false;
            in_ >> parameters;
            if (!Fits(nodes))
                return false;
            Reals(1 + 3 * nodes + (parameters ? nodes : 0)); // the deflection, nodes, parameters
        }
        return true;
    }

    /// Checks one record and leaves the stream after it, where the reader leaves it.
    bool Record(Kind kind, int depth) {
        if (depth > kDeepestBasis)
            return false;
        const std::streampos start = in_.tellg();
        const int type = Int();
        // Lines, conics, planes and quadrics hold no basis and no count: whether they build is
        // for the reader to say.
        const bool analytic = type >= 1 && type <= 5;
        if (!analytic && !(kind == kSurface ? SurfaceParts(type, depth) : CurveParts(kind, type, depth)))
            return false;
        in_.seekg(start);
        switch (kind) {
        case kCurve2d:
            return !GeomTools_Curve2dSet::ReadCurve2d(in_).IsNull();
        case kCurve:
            return !GeomTools_CurveSet::ReadCurve(in_).IsNull();
        case kSurface:
            return !GeomTools_SurfaceSet::ReadSurface(in_).IsNull();
        }
        return false;
    }

    bool SurfaceParts(int type, int depth) {
        switch (type) {
        case kExtrusion:
        case kRevolution:
            Reals(type == kExtrusion ? 3 : 6); // a direction, or an axis
            return Record(kCurve, depth + 1);
        case kTrimmedSurface:
        case kOffsetSurface:
            Reals(type == kTrimmedSurface ? 4 : 1); // the ranges, or the offset
            return Record(kSurface, depth + 1);
        case kBezierSurface: {
            Flags(2);
            const std::int64_t u = Int() + std::int64_t{1}, v = Int() + std::int64_t{1};
            return Fits(u) && Fits(v) && Fits(u * v);
        }
        case kBSplineSurface: {
            Flags(4);
            Int(), Int(); // degrees
            const std::int64_t u = Int(), v = Int(), u_knots = Int(), v_knots = Int();
            return Fits(u) && Fits(v) && Fits(u * v) && Fits(u_knots) && Fits(v_knots);
        }
        default:
            return false;
        }
    }

    bool CurveParts(Kind kind, int type, int depth) {
        switch (type) {
        case kTrimmedCurve:
        case kOffsetCurve:
            // The range, or the offset and (in space) its direction.
            Reals(type == kTrimmedCurve ? 2 : kind == kCurve ? 4 : 1);
            return Record(kind, depth + 1);
        case kBezierCurve:
            Flags(1);
            return Fits(Int() + std::int64_t{1});
        case kBSplineCurve: {
            Flags(2);
            Int(); // degree
            const std::int64_t poles = Int(), knots = Int();
            return Fits(poles) && Fits(knots);
        }
        default:
            return false;
        }
    }

    void Reals(std::int64_t n) {
        double value = 0;
        for (std::int64_t i = 0; i < n && !in_.eof(); ++i)
            GeomTools::GetReal(in_, value);
    }

    void Flags(int n) {
        for (int i = 0; i < n; ++i) {
            bool flag = false;
            in_ >> flag;
        }
    }

    int Int() {
        int value = 0;
        in_ >> value;
        return value;
    }

    /// A count the reader sizes an array by: no more entries than the text has characters.
    bool Fits(std::int64_t entries) const {
        return entries >= 0 && entries <= static_cast<std::int64_t>(text_.size());
    }

    const std::string& text_;
    std::istringstream in_;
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
        if (!GeometryTablesWalk(text).Sound())
            return fail("the body data holds a curve or surface that cannot be built");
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
