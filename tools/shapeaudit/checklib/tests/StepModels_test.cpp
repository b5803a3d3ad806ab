// The run controller on the shared STEP models, one row per model and set of options; skipped
// where ../shared is absent.
#include "tools/shapeaudit/checklib/dngckLibInterface.h"
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include "MIL/MilComList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace checklib_test;

TEST(StepModels, CountsOfEachCheckOnTheSharedModels) {
    const std::string folder = StepFolder();
    if (folder.empty())
        GTEST_SKIP() << "no shared STEP models beside the source tree";
    constexpr int kAny = -1;
    struct Case {
        const char* file;
        int bodies;
        int check; ///< the one check run (a kind), or -1 for all seven
        double parameter;
        int counts[dngckKindCount];
    };
    const Case cases[] = {
        {"face_recognition_sample_part.stp", 1, dngckShortEdges, 0.006, {8, 0, 0, 0, 0, 0, 0}},
        {"face_recognition_sample_part.stp", 1, dngckShortEdges, 0.008, {18, 0, 0, 0, 0, 0, 0}},
        {"face_recognition_sample_part.stp", 1, dngckSmallFaces, 0.008, {0, 4, 0, 0, 0, 0, 0}},
        {"face_recognition_sample_part.stp", 1, dngckSmallFaces, 0.006, {0, 0, 0, 0, 0, 0, 0}},
        {"face_recognition_sample_part.stp", 1, dngckKnifeEdges, 5, {0, 0, 0, 0, 0, 0, 0}},
        {"as1_pe_203.stp", 18, -1, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"splinecage.stp", 1, dngckDiscontEdges, 0, {0, 0, 0, 0, 0, 0, 0}},
        {"splinecage.stp", 1, dngckDiscontFaces, 0, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " check " + std::to_string(c.check));
        const std::vector<MDLBody> bodies = StepBodies(folder + "/" + c.file);
        ASSERT_EQ(size_t(c.bodies), bodies.size());
        TestRunDocument document;
        dngckCheckOptions& o = document.options;
        o.ParamSmallEdge = o.ParamSmallFace = o.ParamSliverFace = c.check < 0 ? 0.0001 : c.parameter;
        o.ParamKnifeEdge = o.ParamKnifeVertex = c.check < 0 ? 5 : c.parameter;
        int* flags[] = {&o.CheckSmallEdge,   &o.CheckSmallFace,   &o.CheckSliverFace, &o.CheckKnifeEdge,
                        &o.CheckKnifeVertex, &o.CheckDiscontEdge, &o.CheckDiscontFace};
        for (int kind = 0; kind < dngckKindCount; ++kind)
            *flags[kind] = c.check < 0 || c.check == kind ? 1 : 0;
        DNFpArray<IBody2*> array;
        for (const MDLBody& body : bodies)
            array.Add(body.Get());
        dngckLibInterface controller(&document);
        ASSERT_EQ(0, controller.Run(array));
        for (int kind = 0; kind < dngckKindCount; ++kind)
            if (c.counts[kind] != kAny) {
                EXPECT_EQ(c.counts[kind], controller.GetCount(dngckResultKind(kind))) << "kind " << kind;
            }
        for (const MDLBody& body : bodies)
            EXPECT_TRUE(CacheAttributeNames(body).empty());
        if (c.check == dngckSmallFaces && c.counts[dngckSmallFaces] == 4)
            for (int i = 0; i < 4; ++i) {
                double area = 0;
                controller.GetSmallFace(i)->GetArea(&area);
                EXPECT_NEAR(39.27e-6, area, 0.01e-6);
            }
    }
}

TEST(StepModels, TheSamplePartHasTheFacesAndEdgesTheTableAssumes) {
    const std::string folder = StepFolder();
    if (folder.empty())
        GTEST_SKIP() << "no shared STEP models beside the source tree";
    const std::vector<MDLBody> bodies = StepBodies(folder + "/face_recognition_sample_part.stp");
    ASSERT_EQ(1u, bodies.size());
    mil_com_list faces, edges;
    EXPECT_EQ(23, bodies[0].GetAllFaces(&faces).value);
    EXPECT_EQ(56, bodies[0].GetAllEdges(&edges).value);
}

} // namespace
