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
#include <system_error>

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

} // namespace

bool ImportStep(const std::string& path, GeometryShapePtr* shape, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error != nullptr)
            *error = "Cannot open the STEP file \"" + path + "\": " + reason + ".";
        return false;
    };
    if (shape == nullptr)
        return fail("no place for the result");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::u8path(path), ec))
        return fail("it does not exist or is not a file");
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
        TopoDS_Shape body = CollectKind(all, TopAbs_SOLID);
        if (body.IsNull())
            body = CollectKind(all, TopAbs_FACE);
        if (body.IsNull())
            return fail("it holds no solid and no surface");
        *shape = std::make_shared<GeometryShape>(body);
        return true;
    } catch (const Standard_Failure& failure) {
        return fail(std::string("the reader failed (") + failure.GetMessageString() + ")");
    }
}

} // namespace kv::host
