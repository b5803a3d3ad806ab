// The run controller on the shared STEP models, one row per model and set of options; skipped
// where ../shared is absent.
#include "tools/shapeaudit/checklib/dngckLibInterface.h"
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/MilComList.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The rows for the sample part come in pairs on both sides of a limit: 8 short edges at 0.006
    // become 18 at 0.008, and no small face becomes four. In the row with check -1 the parameter 0
    // is not used; 0.0001 and 5 take its place.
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
        // One parameter fills all three lengths, and the next line fills both angles, whatever the
        // row's check is. This does no harm, since a check that is off does not use its parameter:
        // the row for knife edges sets the lengths to 5 as well.
        o.ParamSmallEdge = o.ParamSmallFace = o.ParamSliverFace = c.check < 0 ? 0.0001 : c.parameter;
        o.ParamKnifeEdge = o.ParamKnifeVertex = c.check < 0 ? 5 : c.parameter;
        // Listed in the order of the result kinds, because the loop below compares the index with
        // the row's check.
        int* flags[] = {&o.CheckSmallEdge,   &o.CheckSmallFace,   &o.CheckSliverFace, &o.CheckKnifeEdge,
                        &o.CheckKnifeVertex, &o.CheckDiscontEdge, &o.CheckDiscontFace};
        // Each flag is written, 0 as well as 1, so the row does not depend on what the options
        // start with.
        for (int kind = 0; kind < dngckKindCount; ++kind)
            *flags[kind] = c.check < 0 || c.check == kind ? 1 : 0;
        DNFpArray<IBody2*> array;
        for (const MDLBody& body : bodies)
            array.Add(body.Get());
        dngckLibInterface controller(&document);
        // The counts say nothing after a run that did not finish, so the row ends here if the
        // result is not 0.
        ASSERT_EQ(0, controller.Run(array));
        // All seven kinds are compared, so a check that was off must also have left no records.
        for (int kind = 0; kind < dngckKindCount; ++kind)
            if (c.counts[kind] != kAny) {
                EXPECT_EQ(c.counts[kind], controller.GetCount(dngckResultKind(kind))) << "kind " << kind;
            }
        for (const MDLBody& body : bodies)
            EXPECT_TRUE(CacheAttributeNames(body).empty());
        // The area fits the two small-face rows: 39.27e-6 lies between 0.006 squared, 36e-6, and
        // 0.008 squared, 64e-6.
        if (c.check == dngckSmallFaces && c.counts[dngckSmallFaces] == 4)
            for (int i = 0; i < 4; ++i) {
                double area = 0;
                controller.GetSmallFace(i)->GetArea(&area);
                EXPECT_NEAR(39.27e-6, area, 0.01e-6);
            }
    }
}

/// Knife edge angles of every edge of the bodies, in degrees, 0 where a normal is zero; each
/// face's normal is taken at its coedge's middle, from the coedge's own parameters on the face
/// (`own`) or by projecting the coedge's middle point onto the face.
std::vector<double> EdgeAngles(const std::vector<MDLBody>& bodies, bool own) {
    auto normal = [own](const MDLFace& face, const MDLCoEdge& coedge) {
        // An edge with a face on one side only has no second face; the zero vector marks that for
        // the angle below.
        if (!face.Get())
            return mil_zero_vector;
        double start = 0, end = 0;
        coedge.GetStartEndParamsPos(&start, &end, nullptr, nullptr);
        const double middle = (start + end) / 2;
        // The middle parameter belongs to this coedge on this face, so the coedge passed in must
        // be the one that lies on the face.
        if (own)
            return mil_face_normal_at_coedge(face, coedge, middle).value;
        mil_vector point = mil_zero_vector;
        coedge.GetParamInfo(middle, &point, nullptr);
        return mil_face_normal_at(face, point).value;
    };
    std::vector<double> angles;
    for (const MDLBody& body : bodies) {
        mil_com_list edges;
        body.GetAllEdges(&edges);
        for (int i = 0; i < edges.GetCount(); ++i) {
            const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(i)));
            MDLFace f1, f2;
            edge.GetAdjFaces(&f1, &f2);
            const MDLCoEdge c = edge.GetFirstCoEdge().value, d = c.GetPartner().value;
            // The order of the adjacent faces need not follow that of the coedges. If the first
            // coedge's loop lies on f2, its partner d goes with f1 and c with f2; the wrong
            // pairing would take a normal with another face's parameters.
            const bool onFirst = c.GetLoop().value.GetFace().value == f1;
            const mil_vector n1 = normal(f1, onFirst ? c : d), n2 = normal(f2, onFirst ? d : c);
            double angle = 0;
            if (!mil_vector_is_zero(&n1) && !mil_vector_is_zero(&n2))
                mil_vector_angle(&n1, &n2, &angle, 0);
            // An angle is stored even where a normal is missing, as 0, so that entry i means the
            // same edge in the lists from both methods.
            angles.push_back(angle * 180 / mil_pi);
        }
    }
    return angles;
}

// The knife edge check takes each face's normal at its coedge's own parameters on the face, not
// by projecting points: on every shared model and its spline copy every edge's angle is the
// projection's, and the run controller finds as many knife edges as the projection's angles give
// at each angle parameter.
TEST(StepModels, KnifeEdgesFromTheCoedgesOwnParametersAreTheProjections) {
    const std::string folder = StepFolder();
    if (folder.empty())
        GTEST_SKIP() << "no shared STEP models beside the source tree";
    for (const char* file : {"as1_pe_203.stp", "face_recognition_sample_part.stp", "splinecage.stp"}) {
        for (const bool spline : {false, true}) {
            SCOPED_TRACE(std::string(file) + (spline ? " (spline copy)" : ""));
            std::vector<MDLBody> bodies = StepBodies(folder + "/" + file);
            ASSERT_FALSE(bodies.empty());
            // The second round repeats everything on spline copies, so the agreement is not
            // confined to the surfaces the models were imported with.
            if (spline)
                for (MDLBody& body : bodies)
                    body = SplineCopy(body);
            const std::vector<double> own = EdgeAngles(bodies, true), projected = EdgeAngles(bodies, false);
            ASSERT_EQ(own.size(), projected.size());
            double farthest = 0;
            // The largest difference over all edges is kept, so one edge that disagrees by 1e-6
            // degrees or more fails the model.
            for (size_t i = 0; i < own.size(); ++i)
                farthest = std::max(farthest, std::fabs(own[i] - projected[i]));
            EXPECT_LT(farthest, 1e-6);
            DNFpArray<IBody2*> array;
            for (const MDLBody& body : bodies)
                array.Add(body.Get());
            // The values 89 and 91 lie on both sides of a right angle. Parameter 89 gives the
            // limit 91, which an edge of 90 degrees does not pass; parameter 91 gives 89, which it
            // does. The largest, 179, still leaves a limit of 1, so the zeros for missing normals
            // are not counted.
            for (const double parameter : {5.0, 60.0, 89.0, 91.0, 100.0, 179.0}) {
                // A new document and controller for each parameter, so that each count starts from
                // nothing.
                TestRunDocument document;
                dngckCheckOptions& o = document.options;
                o.CheckSmallEdge = o.CheckSmallFace = o.CheckSliverFace = o.CheckKnifeVertex = 0;
                o.CheckDiscontEdge = o.CheckDiscontFace = 0;
                o.CheckKnifeEdge = 1;
                o.ParamKnifeEdge = parameter;
                dngckLibInterface controller(&document);
                ASSERT_EQ(0, controller.Run(array));
                // The same limits that the controller hands to the check: parameter 5 gives 175 +
                // 1e-11, and both bounds are exclusive.
                const double limit = 180 - parameter + 1e-11;
                const auto knife = [limit](double angle) { return limit < angle && angle < 181; };
                EXPECT_EQ(std::count_if(projected.begin(), projected.end(), knife),
                          controller.GetCount(dngckKnifeEdges))
                    << "parameter " << parameter;
            }
        }
    }
}

// Guards the ground under the table of counts. If the import began to give other faces or edges,
// this test would fail too and show that the model changed and not the checks.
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
