#include "host/geometry/StepImport.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/QuietReader.h"

#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace kv::host {

namespace {

/// The solids of `shape` as one shape (the solid itself when there is one); null when none.
TopoDS_Shape CollectKind(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    TopoDS_Shape single;
    int count = 0;
    for (TopExp_Explorer it(shape, kind); it.More(); it.Next()) {
        builder.Add(compound, it.Current());
        single = it.Current();
        ++count;
    }
    if (count == 0)
        return TopoDS_Shape();
    return count == 1 ? single : TopoDS_Shape(compound);
}

// The reader takes time growing with the square of a list's length (100,000 values: 8 s, a
// million: minutes), so the file is scanned first and refused when an entity goes beyond these.
// Real entities stay far below them: a few hundred bytes, a B-spline of some thousand poles.
/// The longest entity text (from its "#n=" to its ";") the reader is given.
constexpr std::size_t kMaxStepEntityBytes = 1u << 20;
/// The most values one list of an entity may hold (about two seconds of reading).
constexpr std::size_t kMaxStepListValues = 50000;

/// Empty when every entity of the file at `path` is within the limits, else the reason.
std::string CheckEntitySizes(const std::string& path) {
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    if (!file)
        return "it cannot be read";
    enum class At { kText, kString, kStringQuote, kCommentStart, kComment, kCommentEnd } at = At::kText;
    std::size_t entityBytes = 0;
    std::vector<std::size_t> listValues; // commas seen in each open list, innermost last
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); ++i) {
            const char c = buffer[i];
            if (++entityBytes > kMaxStepEntityBytes)
                return "an entity is larger than " + std::to_string(kMaxStepEntityBytes >> 20) + " MB";
            switch (at) {
            case At::kString:
                if (c == '\'')
                    at = At::kStringQuote;
                continue;
            case At::kStringQuote: // '' inside a string is a quote; anything else ended it
                if (c == '\'') {
                    at = At::kString;
                    continue;
                }
                at = At::kText;
                break;
            case At::kCommentStart:
                if (c == '*') {
                    at = At::kComment;
                    continue;
                }
                at = At::kText;
                break;
            case At::kComment:
                if (c == '*')
                    at = At::kCommentEnd;
                continue;
            case At::kCommentEnd:
                at = c == '/' ? At::kText : c == '*' ? At::kCommentEnd : At::kComment;
                continue;
            case At::kText:
                break;
            }
            if (c == '\'') {
                at = At::kString;
            } else if (c == '/') {
                at = At::kCommentStart;
            } else if (c == ';') {
                entityBytes = 0;
                listValues.clear();
            } else if (c == '(') {
                listValues.push_back(0);
            } else if (c == ')') {
                if (!listValues.empty())
                    listValues.pop_back();
            } else if (c == ',' && !listValues.empty() && ++listValues.back() >= kMaxStepListValues) {
                return "an entity holds a list of more than " + std::to_string(kMaxStepListValues) +
                       " values";
            }
        }
    }
    return file.bad() ? "it cannot be read" : "";
}

} // namespace

namespace {

/// Reads the file's shapes and hands them to `take`; false with `error` set when that fails.
template <typename Take> bool ReadStep(const std::string& path, std::string* error, Take take) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": " + reason + ".";
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec))
        return fail("it does not exist or is not a file");
    if (std::string reason = CheckEntitySizes(path); !reason.empty())
        return fail(reason);
    try {
        const QuietReader quiet;
        STEPControl_Reader reader;
        // The host works in metres whatever unit the file was written in.
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
            return fail("it is not a readable STEP file");
        if (reader.NbRootsForTransfer() <= 0)
            return fail("it holds no shape");
        reader.TransferRoots();
        const TopoDS_Shape all = reader.OneShape();
        if (all.IsNull())
            return fail("none of its shapes could be read");
        if (!take(all))
            return fail("it holds no solid and no surface");
        return true;
    } catch (const Standard_Failure& failure) {
        return fail(std::string("the reader failed (") + failure.GetMessageString() + ")");
    }
}

} // namespace

bool ImportStep(const std::string& path, GeometryShapePtr* shape, std::string* error) {
    if (shape == nullptr) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": no place for the result.";
        return false;
    }
    return ReadStep(path, error, [&](const TopoDS_Shape& all) {
        TopoDS_Shape body = CollectKind(all, TopAbs_SOLID);
        if (body.IsNull())
            body = CollectKind(all, TopAbs_FACE);
        if (body.IsNull())
            return false;
        *shape = std::make_shared<GeometryShape>(body);
        return true;
    });
}

bool ImportStepSolids(const std::string& path, std::vector<GeometryShapePtr>* shapes, std::string* error) {
    if (shapes == nullptr) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": no place for the result.";
        return false;
    }
    return ReadStep(path, error, [&](const TopoDS_Shape& all) {
        std::vector<GeometryShapePtr> found;
        for (TopExp_Explorer it(all, TopAbs_SOLID); it.More(); it.Next())
            found.push_back(std::make_shared<GeometryShape>(it.Current()));
        if (found.empty()) {
            TopoDS_Shape faces = CollectKind(all, TopAbs_FACE);
            if (faces.IsNull())
                return false;
            found.push_back(std::make_shared<GeometryShape>(faces));
        }
        *shapes = std::move(found);
        return true;
    });
}

} // namespace kv::host
