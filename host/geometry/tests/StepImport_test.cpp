// STEP files open as one body in metres; malformed files fail with a clear error; bodies written
// to STEP read back as they were.
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BrepTopology.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/StepExport.h"
#include "host/geometry/StepImport.h"
#include "host/geometry/tests/Primitives.h"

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

struct StepCase {
    const char* file;
    size_t faces;
    size_t edges;
    bool solid; ///< every coedge has a partner and the volume is positive
};

const StepCase kStepFiles[] = {
    {"face_recognition_sample_part.stp", 23, 56, true},
    {"as1_pe_203.stp", 160, 354, true},
    {"splinecage.stp", 4, 16, false},
};

TEST(StepImport, ShippedExamplesOpenWithTheHostTopology) {
    if (!fs::is_directory(KV_STEP_TESTDATA))
        GTEST_SKIP() << "STEP examples not found at " << KV_STEP_TESTDATA;
    for (const StepCase& c : kStepFiles) {
        SCOPED_TRACE(c.file);
        GeometryShapePtr shape;
        std::string error;
        ASSERT_TRUE(ImportStep(StepData(c.file).string(), &shape, &error)) << error;
        const BrepTopology topology(shape->Shape());
        EXPECT_EQ(topology.Faces().size(), c.faces);
        EXPECT_EQ(topology.Edges().size(), c.edges);
        for (size_t i = 0; i < topology.CoEdges().size(); ++i) {
            const int partner = topology.CoEdges()[i].partner;
            if (c.solid) {
                ASSERT_GE(partner, 0);
                EXPECT_EQ(topology.CoEdges()[partner].partner, static_cast<int>(i));
            }
        }
        double m[12];
        ASSERT_TRUE(MassProperties(shape->Shape(), 1, 0, m));
        EXPECT_EQ(m[3] > 0, c.solid);
        double box[6];
        ASSERT_TRUE(ExactBox(shape->Shape(), box));
        // Parts of millimetres to metres: the reader converted the file's unit to metres.
        EXPECT_LT(box[3] - box[0], 10.0);
        EXPECT_GT(box[3] - box[0], 1e-3);
    }
}

/// A STEP file whose one point entity holds `count` coordinates and is named `name`, `comment`
/// written before it.
std::string PointWithValues(std::size_t count, const std::string& name = "a;''b(",
                            const std::string& comment = "") {
    std::string values;
    for (std::size_t i = 0; i < count; ++i)
        values += i ? ",1." : "1.";
    return "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n" + comment +
           "#1=CARTESIAN_POINT('" + name + "',(" + values + "));\nENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(StepImport, OversizedEntitiesAreRefusedBeforeTheReaderSeesThem) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    struct Case {
        const char* file;
        std::string text;
        const char* says; ///< empty: the scan lets it through
    };
    const Case cases[] = {
        {"huge.stp", PointWithValues(3, std::string(1100000, 'x')), "an entity is larger than 1 MB"},
        {"long-list.stp", PointWithValues(60000), "a list of more than 50000 values"},
        // Separators inside strings and comments do not end an entity or a list.
        {"commented.stp", PointWithValues(3, "a;''b(", "/* ; ) ( ** */"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(folder / c.file) << c.text;
        GeometryShapePtr shape;
        std::string error;
        EXPECT_FALSE(ImportStep((folder / c.file).string(), &shape, &error));
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        if (*c.says)
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        else
            EXPECT_EQ(error.find("an entity"), std::string::npos) << error;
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

TEST(StepExport, WrittenBodiesReadBackAsTheyWereAndAnUnwritableFileSaysWhy) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const fs::path written = folder / "plate and block.stp";
    const std::vector<GeometryShapePtr> bodies = {std::make_shared<GeometryShape>(test::PlateWithHole()),
                                                  std::make_shared<GeometryShape>(test::Block())};
    std::string error;
    ASSERT_TRUE(ExportStep(bodies, written.string(), &error)) << error;
    std::vector<GeometryShapePtr> read;
    ASSERT_TRUE(ImportStepSolids(written.string(), &read, &error)) << error;
    ASSERT_EQ(read.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        double before[12], after[12];
        ASSERT_TRUE(MassProperties(bodies[i]->Shape(), 1, 0, before));
        ASSERT_TRUE(MassProperties(read[i]->Shape(), 1, 0, after));
        EXPECT_NEAR(after[3], before[3], 1e-9 * before[3]);
        EXPECT_EQ(BrepTopology(read[i]->Shape()).Faces().size(),
                  BrepTopology(bodies[i]->Shape()).Faces().size());
    }
    const fs::path nowhere = folder / "no such folder" / "x.stp";
    EXPECT_FALSE(ExportStep(bodies, nowhere.string(), &error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    EXPECT_FALSE(ExportStep({}, written.string(), &error));
    EXPECT_NE(error.find("no body"), std::string::npos) << error;
}

} // namespace
} // namespace kv::host
