/*
 * Gathers the bodies into one shape, translates that into STEP entities in memory, then writes
 * them to disk. Nothing reaches the path until every body has been checked and the transfer has
 * succeeded.
 */
#include "host/geometry/StepExport.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/QuietReader.h"

#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>

namespace kv::host {

bool ExportStep(const std::vector<GeometryShapePtr>& shapes, const std::string& path, std::string* error) {
    // Returns false so that each failure is a single return statement; `error` may be null, and
    // success leaves it untouched.
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = path + ": " + reason;
        return false;
    };
    if (shapes.empty())
        return fail("there is no body to write");
    try {
        TopoDS_Compound compound;
        BRep_Builder builder;
        builder.MakeCompound(compound);
        for (const GeometryShapePtr& shape : shapes) {
            // One missing body refuses the whole export.
            if (!shape || shape->Shape().IsNull())
                return fail("a body has no shape");
            builder.Add(compound, shape->Shape());
        }
        // The writer's own trace stays off the terminal, as the reader's does.
        QuietReader quiet;
        STEPControl_Writer writer;
        // The shapes are in metres; the file is written in millimetres, as most files are.
        Interface_Static::SetCVal("xstep.cascade.unit", "M");
        // Both settings are process-wide and outlast this call; they must precede Transfer, which
        // scales by them: a length of 0.5 is written as 500.
        Interface_Static::SetCVal("write.step.unit", "MM");
        // A lone body goes in without the compound around it.
        const TopoDS_Shape& written = shapes.size() == 1 ? shapes.front()->Shape() : compound;
        if (writer.Transfer(written, STEPControl_AsIs) != IFSelect_RetDone)
            return fail("the bodies could not be put into STEP entities");
        if (writer.Write(path.c_str()) != IFSelect_RetDone)
            return fail("the file could not be written");
    } catch (const Standard_Failure& failure) {
        return fail(std::string("the geometry kernel failed: ") + failure.GetMessageString());
    }
    return true;
}

} // namespace kv::host
