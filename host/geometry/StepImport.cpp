#include "host/geometry/StepImport.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/QuietReader.h"
#include "host/geometry/StepModelCheck.h"
#include "host/geometry/StepTextScan.h"

#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>

#include <cstdint>
#include <filesystem>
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
    std::vector<std::uint32_t> scanned;
    if (std::string reason = ScanStepText(path, {}, &scanned); !reason.empty())
        return fail(reason);
    try {
        const QuietReader quiet;
        STEPControl_Reader reader;
        // The host works in metres whatever unit the file was written in.
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        if (std::string reason = ReadStepModel(reader, path, scanned); !reason.empty())
            return fail(reason);
        if (std::string reason = CheckStepModel(reader); !reason.empty())
            return fail(reason);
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
