// Body entry points: cache clearing after transforms, the nearest face, symmetry through the
// process modeler, the checked subtraction and the reduced forms' failure values.
#include "MIL/KV/MDL/MilBodyEntries.h"

#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "host/geometry/GeometryFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace mdl_test;

/// Puts a record on every face and edge; counts the ones that still carry theirs.
struct Records {
    // The lists are filled once, so Kept asks the same face and edge objects that Mark wrote to,
    // even after the body has been changed.
    explicit Records(const MDLBody& body) {
        body.GetAllFaces(&faces);
        body.GetAllEdges(&edges);
    }
    void Mark() {
        for (int i = 0; i < faces.GetCount(); ++i)
            mil_face_set_geom_record(EntityOf(faces.GetAt(i)), "101 0 0 0 0 0 1");
        for (int i = 0; i < edges.GetCount(); ++i)
            mil_edge_set_geom_record(EntityOf(edges.GetAt(i)), "1 0 0 0 1 0 0");
    }
    int Kept() {
        int kept = 0;
        for (int i = 0; i < faces.GetCount(); ++i) {
            char* text = mil_face_get_geom_record(EntityOf(faces.GetAt(i)));
            // Any non-null text counts, whatever it says; the text is then freed, and freeing null
            // does nothing.
            kept += text != nullptr;
            std::free(text);
        }
        for (int i = 0; i < edges.GetCount(); ++i) {
            char* text = mil_edge_get_geom_record(EntityOf(edges.GetAt(i)));
            kept += text != nullptr;
            std::free(text);
        }
        return kept;
    }
    mil_com_list faces, edges;
};

// Record definitions, the prefix and the process modeler are shared by the whole process, so
// TearDown gives them all up, including in tests that never attached a modeler.
class MilBodyEntries : public ::testing::Test {
protected:
    void SetUp() override { mil_set_attribute_prefix("MilBodyEntries_"); }
    void TearDown() override {
        mil_release_geom_attribs();
        mil_free_attribute_prefix();
        mil_attach_process_modeler(nullptr, nullptr);
    }
    static void AttachModeler() {
        IModeler* modeler = kv::host::CreateModeler();
        mil_attach_process_modeler(modeler, nullptr);
        // The creating reference goes at once, so the process connection has to hold its own for
        // the modeler to last through the test.
        modeler->Release();
    }
};

TEST_F(MilBodyEntries, ATransformDropsTheRecordsOfEveryFaceAndEdgeAndAFailedOneKeepsThem) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    Records records(block);
    records.Mark();
    // A block has 6 faces and 12 edges; checking the full count first makes the later zero
    // meaningful.
    ASSERT_EQ(records.Kept(), 6 + 12);
    mil_transform move;
    const mil_vector by = {0.1, 0, 0};
    mil_transform_translate(&move, &by);
    mil_bool_result moved = mil_body_transform(block, &move);
    EXPECT_EQ(moved.status, MIL_OK);
    EXPECT_TRUE(moved.value);
    EXPECT_EQ(records.Kept(), 0);

    // A document's body refuses to move: its records stay.
    IBody2* owned =
        kv::host::CreateModelBody(kv::host::ShapeOfBody(block.Get()), block.Get(), L"Part", L"Body1");
    MDLBody model(owned);
    owned->Release();
    // The model body has faces and edges of its own, so it needs its own lists and marks.
    Records kept(model);
    kept.Mark();
    EXPECT_FALSE(mil_body_transform(model, &move).value);
    EXPECT_EQ(kept.Kept(), 6 + 12);
}

TEST_F(MilBodyEntries, ReducedFormsAnswerTheirFailureValues) {
    FailureTexts failures;
    mil_com_list list;
    // A null body counts as no faces and leaves exactly one failure text.
    EXPECT_EQ(mil_get_body_faces(MDLBody(), &list), 0);
    EXPECT_EQ(failures.texts.size(), 1u);
    // The sevens are a marker: if x is still 7 afterwards, the refused call did not write to the
    // point.
    mil_vector point = {7, 7, 7};
    const mil_vector zero = {0, 0, 0};
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    mil_bool_result extreme = mil_body_extreme_point(block, zero, &point);
    // A zero direction is not a host failure: the status stays MIL_OK and only the value says that
    // there is no extreme point.
    EXPECT_EQ(extreme.status, MIL_OK);
    EXPECT_FALSE(extreme.value);
    EXPECT_EQ(point.x, 7);
    EXPECT_DOUBLE_EQ(mil_body_total_area(MDLBody()), 0.0);
    // Six faces of 0.01 x 0.01 make 6e-4, and the volume below is 0.01 cubed, 1e-6.
    EXPECT_NEAR(mil_body_total_area(block), 6e-4, 1e-12);
    double volume = 0;
    EXPECT_TRUE(mil_body_volume_positive(block, &volume));
    EXPECT_NEAR(volume, 1e-6, 1e-12);
}

TEST_F(MilBodyEntries, TheNearestFaceOfAPointOnAFaceIsThatFace) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    const mil_vector onTop = {0.001, 0.002, 0.01};
    MDLFace face;
    mil_vector_result nearest = mil_body_nearest_face(block, onTop, &face);
    EXPECT_EQ(nearest.status, MIL_OK);
    EXPECT_NEAR(nearest.value.z, 0.01, 1e-12);
    EXPECT_NEAR(nearest.value.x, 0.001, 1e-12);
    ASSERT_TRUE(face.Get());
    mil_box_result box = face.GetBox();
    // Equal low and high z at 0.01 mean a flat box at the block's top, which identifies the face.
    EXPECT_NEAR(box.value.z.low, 0.01, 1e-12);
    EXPECT_NEAR(box.value.z.high, 0.01, 1e-12);
    // The face's box ends at x 0.005 and lies at z 0.01, so the point is 0.495 away in x, 0 in y
    // and 0.01 in z.
    EXPECT_NEAR(mil_point_box_distance({0.5, 0, 0}, box.value), std::hypot(0.5 - 0.005, 0.01), 1e-12);
}

TEST_F(MilBodyEntries, SymmetryAboutAPlane) {
    // The symmetry check works through the process modeler, so one must be attached first.
    AttachModeler();
    MDLBody block = BlockAt(0, 0, 0.01, 0.02, 0.01, 0.01);
    EXPECT_TRUE(mil_body_symmetric(block, {1, 0, 0}, {0, 0, 0}));
    // The block spans x -0.01 to 0.01. A plane at 0.005 leaves unequal parts of 0.015 and 0.005,
    // and the one at 0.5 misses the block.
    EXPECT_FALSE(mil_body_symmetric(block, {1, 0, 0}, {0.005, 0, 0}));
    EXPECT_FALSE(mil_body_symmetric(block, {1, 0, 0}, {0.5, 0, 0}));
    // The checks leave the body whole: 0.02 x 0.01 x 0.01 is still 2e-6.
    EXPECT_NEAR(mil_body_volume(block).value, 2e-6, 1e-12);
}

TEST_F(MilBodyEntries, TheCheckedSubtractionRefusesToCutABodyInTwo) {
    MDLBody bar = BlockAt(0, 0, 0.01, 0.03, 0.01, 0.01);
    // The slot covers x -0.005 to 0.005 and the bar's full section, so removing it would leave two
    // pieces.
    MDLBody slot = BlockAt(0, 0, 0.02, 0.01, 0.02, 0.03);
    mil_com_list pieces;
    EXPECT_FALSE(mil_subtract_checked(bar, slot, &pieces));
    EXPECT_NEAR(mil_body_volume(bar).value, 3e-6, 1e-12);
    EXPECT_EQ(pieces.GetCount(), 0);
    // Covers x 0.01 to 0.02 and takes only the last 0.005 off the bar: 3e-6 less 5e-7 leaves
    // 2.5e-6.
    MDLBody notch = BlockAt(0.015, 0, 0.02, 0.01, 0.02, 0.03);
    EXPECT_TRUE(mil_subtract_checked(bar, notch, &pieces));
    EXPECT_NEAR(mil_body_volume(bar).value, 2.5e-6, 1e-12);
    // The trial accepts the slot that the checked form refused, though it would still part the
    // shortened bar.
    EXPECT_TRUE(mil_subtract_trial(bar, slot, &pieces));
}

TEST_F(MilBodyEntries, OnlyOverlappingBodiesUniteIntoASingleResult) {
    MDLBody bar = BlockAt(0, 0, 0.01, 0.03, 0.01, 0.01);
    MDLBody apart = BlockAt(0.1, 0, 0.01, 0.01, 0.01, 0.01);
    EXPECT_FALSE(mil_bodies_single_result(bar, apart));
    EXPECT_NEAR(mil_body_volume(bar).value, 3e-6, 1e-12); // the trial left the body alone
    EXPECT_FALSE(mil_bodies_single_result(bar, mil_body_null()));
    MDLBody cross = BlockAt(0, 0, 0.01, 0.01, 0.03, 0.01);
    EXPECT_TRUE(mil_bodies_single_result(bar, cross));
    // On success the bar becomes the union: 3e-6 + 3e-6 less the shared 1e-6 cube gives 5e-6.
    EXPECT_NEAR(mil_body_volume(bar).value, 5e-6, 1e-12);
}

TEST_F(MilBodyEntries, RedundantTopologyOfAUnionGoes) {
    MDLBody left = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    // Starts at x 0.005, where the left block ends, so the two share a whole face and no volume.
    MDLBody right = BlockAt(0.01, 0, 0.01, 0.01, 0.01, 0.01);
    ASSERT_NE(mil_unite_bodies(left, &right).Get(), nullptr);
    EXPECT_GT(mil_body_face_count(left).value, 6); // the coplanar faces stay split
    // A face's own merge leaves the faces alone, and the face keeps its object.
    const MDLFace top = FaceAt(left, 0, 0, 0.01);
    const int split = mil_body_face_count(left).value;
    EXPECT_TRUE(mil_face_remove_redundant_topology(top).value);
    EXPECT_EQ(mil_body_face_count(left).value, split);
    // Still the area of one 0.01 x 0.01 half, so the top was not merged with its neighbour.
    EXPECT_NEAR(top.GetArea().value, 1e-4, 1e-12);
    EXPECT_FALSE(mil_face_remove_redundant_topology(mil_face_null()).value);
    const mil_bool_result removed = mil_body_remove_redundant_topology(left);
    EXPECT_EQ(removed.status, MIL_OK);
    EXPECT_TRUE(removed.value);
    EXPECT_EQ(mil_body_face_count(left).value, 6);
    EXPECT_NEAR(mil_body_volume(left).value, 2e-6, 1e-12);
}

TEST_F(MilBodyEntries, CoplanarSheetsMergeIntoOne) {
    // A sheet of a block's top face and its front face, the top face first.
    auto top_sheet = [](double x, double top) {
        MDLBody block = BlockAt(x, 0, top, 0.01, 0.01, 0.01);
        mil_com_list faces;
        // The order matters: the first face added becomes the sheet's first face, whose normal is
        // checked below.
        faces.Add(FaceAt(block, x, 0, top).Get());
        faces.Add(FaceAt(block, x, -0.005, top - 0.005).Get());
        return mil_body_from_faces(block, faces);
    };
    // Left and right meet at x 0.005 on the same height; raised lies 0.01 higher and so isn't
    // coplanar with left.
    MDLBody left = top_sheet(0, 0.01), right = top_sheet(0.01, 0.01), raised = top_sheet(0.01, 0.02);
    ASSERT_EQ(mil_body_face_count(left).value, 2);
    ExpectVector(mil_face_plane_normal(mil_get_body_first_face(left)).value, {0, 0, 1});
    // Starts out non-null so that the check after the failed merge shows the output being reset.
    MDLBody merged = left;
    EXPECT_EQ(mil_merge_coplanar_sheets(left, raised, &merged), 0);
    EXPECT_EQ(merged.Get(), nullptr);
    EXPECT_EQ(mil_merge_coplanar_sheets(left, right, &merged), 1);
    ASSERT_NE(merged.Get(), nullptr);
    EXPECT_NEAR(mil_body_total_area(merged), 2e-4, 1e-9); // the 0.02 x 0.01 top
    EXPECT_NEAR(mil_body_total_area(left), 2e-4, 1e-9);   // the sheets themselves stay
    // Coplanar with left but separated by a gap, so being on the same plane is not enough.
    const MDLBody apart = top_sheet(0.05, 0.01);
    EXPECT_EQ(mil_merge_coplanar_sheets(left, apart, &merged), 0);
    EXPECT_EQ(mil_merge_coplanar_sheets(left, mil_body_null(), &merged), 0);
}

TEST_F(MilBodyEntries, RaysFromAboveHitTheTopFaceNearestTheReference) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    IModeler* modeler = kv::host::CreateModeler();
    // Two ray origins packed as x, y, z triples; the count passed below is the number of rays, not
    // of doubles.
    const double origins[6] = {0, 0, 0.05, 0.001, 0.001, 0.05};
    bool hit = false;
    mil_vector nearest = {7, 7, 7};
    EXPECT_TRUE(
        mil_body_ray_hits(block, {0, 0, -1}, origins, 2, modeler, {0, 0, 0.05}, &hit, &nearest, false));
    EXPECT_TRUE(hit);
    EXPECT_NEAR(nearest.z, 0.01, 1e-9);
    // Misses the block. Since hit is still true from the first call, the check below shows that a
    // miss sets it back to false.
    const double away[3] = {1, 1, 0.05};
    EXPECT_FALSE(mil_body_ray_hits(block, {0, 0, -1}, away, 1, modeler, {0, 0, 0.05}, &hit, &nearest, false));
    EXPECT_FALSE(hit);
    modeler->Release();
}

TEST_F(MilBodyEntries, APrismFromAFaceWithAHoleKeepsTheHole) {
    MDLBody plate = PlateWithHole();
    MDLFace top;
    for (const MDLFace& face : FacesOfKind(plate, MIL_SURFACE_PLANE)) {
        mil_com_list loops;
        // The bottom has two loops as well, so the last such face found is used; the expected
        // volume is the same for either.
        if (face.GetAllLoops(&loops).value == 2)
            top = face;
    }
    ASSERT_TRUE(top.Get());
    MDLBody sheet = top.CreateSheetBody().value;
    ASSERT_TRUE(sheet.Get());
    const double area = top.GetArea().value;
    MDLBody prism;
    ASSERT_TRUE(mil_face_prism(sheet, {0, 0, 1}, 0.005, &prism));
    // The face area is 0.0016 less the hole's 7.85e-5, so the prism holds about 7.61e-6. A filled
    // hole would give 8e-6, far outside the tolerance.
    EXPECT_NEAR(mil_body_volume(prism).value, area * 0.005, 1e-9);
    mil_transform unused;
    EXPECT_FALSE(mil_body_transform_to(plate, MDLBody(), &unused).value);
}

} // namespace
