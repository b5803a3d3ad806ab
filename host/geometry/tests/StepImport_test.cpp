// STEP files open as one body in metres; malformed files fail with a clear error.
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/StepImport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kv::host {
namespace {

namespace fs = std::filesystem;

fs::path StepData(const char* name) {
    return fs::path(KV_STEP_TESTDATA) / name;
}

TEST(StepImport, ShippedExamplesOpenAsSolids) {
    if (!fs::is_directory(KV_STEP_TESTDATA))
        GTEST_SKIP() << "STEP examples not found at " << KV_STEP_TESTDATA;
    for (const char* name : {"face_recognition_sample_part.stp", "as1_pe_203.stp", "splinecage.stp"}) {
        SCOPED_TRACE(name);
        GeometryShapePtr shape;
        std::string error;
        ASSERT_TRUE(ImportStep(StepData(name).string(), &shape, &error)) << error;
        const BrepTopology topology(shape->Shape());
        EXPECT_GT(topology.Faces().size(), 0u);
        double box[6];
        ASSERT_TRUE(ExactBox(shape->Shape(), box));
        // Parts of centimetres to metres: the reader converted the file's unit to metres.
        EXPECT_LT(box[3] - box[0], 10.0);
        EXPECT_GT(box[3] - box[0], 1e-3);
    }
}

TEST(StepImport, MalformedOrMissingFilesFailWithAClearError) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const fs::path garbage = folder / "garbage.stp";
    std::ofstream(garbage) << "ISO-10303-21;\nHEADER;\nthis is not a STEP file\n";
    const fs::path empty = folder / "empty.step";
    std::ofstream(empty) << "";
    for (const fs::path& path : {garbage, empty, folder / "missing.stp", folder}) {
        SCOPED_TRACE(path.string());
        GeometryShapePtr shape;
        std::string error;
        EXPECT_FALSE(ImportStep(path.string(), &shape, &error));
        EXPECT_EQ(shape, nullptr);
        EXPECT_NE(error.find("Cannot open the STEP file"), std::string::npos);
        EXPECT_NE(error.find(path.filename().string()), std::string::npos);
    }
}

} // namespace
} // namespace kv::host
