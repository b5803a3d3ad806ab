// STEP files (.step/.stp): any bytes as a STEP file, read as the host imports it. The reader either
// refuses the file with a reason or gives shapes, none of them null; either way the file and its
// folder stay as they were. The kernel reads in a child process, whose crash fails the import and
// leaves this process running: a file it crashed on is a fault all the same, as the host's checks
// should have refused it (the child's sanitizer report says where it crashed).
#include "fuzz/FuzzSupport.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/StepImport.h"

#include <vector>

using namespace kv::fuzz;
using namespace kv::host;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = CleanFolder("step");
    const fs::path path = folder / "model.stp";
    WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const Snapshot before = Take(folder);

    std::vector<GeometryShapePtr> shapes;
    std::string error;
    const bool read = ImportStepSolids(path.string(), &shapes, &error);
    ExpectUnchanged(before, Take(folder), "the STEP reader");
    Expect(read || !error.empty(), "a refused STEP file gave no reason");
    Expect(error.find("the geometry kernel failed") == std::string::npos,
           "the geometry kernel crashed on a STEP file the host's checks let through");
    Expect(read || shapes.empty(), "a refused STEP file gave shapes");
    Expect(!read || !shapes.empty(), "a STEP file that was read gave no shape");
    for (const GeometryShapePtr& shape : shapes)
        Expect(shape && !shape->Shape().IsNull(), "a STEP file that was read gave a null shape");
    return 0;
}
