// Body operations over real host bodies: trials on copies that leave the body untouched when
// they fail, the booleans' results and references, the split by a plane through the process
// modeler, face deletion by markers, bodies from faces and tessellation into facet records.
#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/tests/ForwardingBody.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "host/geometry/GeometryFactory.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace mdl_test;

// Mass properties are written as an array whose entry 0 is the volume in cubic metres; the centre
// is not wanted here, so null is passed for it. The array starts zeroed, so a query that writes
// nothing reads as volume 0 and misses the expected values below.
double Volume(const MDLBody& body) {
    double values[9] = {};
    body.GetMassProperties(nullptr, values);
    return values[0];
}

/// The holder's reference count as the host sees it.
ULONG References(IUnknown* object) {
    // COM offers no direct way to read a count, but Release returns the count left after it.
    // Pairing it with AddRef leaves the count unchanged.
    object->AddRef();
    return object->Release();
}

TEST(MDLBodyOperations, UniteChangesTheBodyInPlaceAfterATrialOnCopies) {
    MDLBody body = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    MDLBody other = BlockAt(0.005, 0, 0.01, 0.01, 0.01, 0.01);
    mil_body_result united = body.Unite(other);
    EXPECT_EQ(united.status, MIL_OK);
    EXPECT_EQ(united.value.Get(), body.Get());
    EXPECT_NEAR(Volume(body), 0.015 * 0.01 * 0.01, 1e-12);
    EXPECT_NEAR(Volume(other), 1e-6, 1e-12);
}

// The second block starts at x 0.045 while the first ends at 0.005, so uniting them cannot give a
// single body. Volume and face count together show that the failed trial did not reach the real
// body.
TEST(MDLBodyOperations, UniteWhoseTrialGivesTwoBodiesFailsAndLeavesTheBody) {
    MDLBody body = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    MDLBody apart = BlockAt(0.05, 0, 0.01, 0.01, 0.01, 0.01);
    FailureTexts failures;
    mil_body_result united = body.Unite(apart);
    EXPECT_EQ(united.status, MIL_HOST_FAILURE);
    EXPECT_EQ(united.value.Get(), nullptr);
    EXPECT_NEAR(Volume(body), 1e-6, 1e-12);
    LONG faces = 0;
    body->GetFaceCount(&faces);
    EXPECT_EQ(faces, 6);
    ASSERT_EQ(failures.texts.size(), 1u);
    EXPECT_TRUE(IsReport(failures.texts[0], "KV API Failure: [ IBody::IOperations in MDLBody::Unite() ]",
                         "MIL/KV/MDL/MDLBodyOperations.cpp"));
    // This call comes after the count of texts, so a report of its own cannot disturb that check.
    EXPECT_EQ(body.Unite(MDLBody()).status, MIL_NULL_ENTITY);
}

TEST(MDLBodyOperations, SubtractTakesEachPieceOnceAndKeepsTheBodysReferences) {
    // A slot through the middle of a bar leaves two pieces, the first of them the bar itself.
    MDLBody bar = BlockAt(0, 0, 0.01, 0.03, 0.01, 0.01);
    MDLBody slot = BlockAt(0, 0, 0.02, 0.01, 0.02, 0.03);
    const ULONG before = References(bar.Get());
    {
        mil_com_list pieces;
        mil_bool_result cut = bar.Subtract(slot, &pieces);
        EXPECT_EQ(cut.status, MIL_OK);
        EXPECT_TRUE(cut.value);
        ASSERT_EQ(pieces.GetCount(), 2);
        EXPECT_EQ(pieces.GetAt(0), static_cast<IUnknown*>(bar.Get()));
        // The one extra reference belongs to the list. When the inner scope ends the list is
        // destroyed, and the count must fall back to its starting value.
        EXPECT_EQ(References(bar.Get()), before + 1);
    }
    EXPECT_EQ(References(bar.Get()), before);
}

// The wrapped body is a stand-alone COM object that forwards to the bar, so the pieces handed back
// do not include the wrapper itself. If Subtract released a reference on the assumption that its
// own body is always among the pieces, the wrapper's count would end one lower.
TEST(MDLBodyOperations, SubtractReleasesNoReferenceOfABodyTheHostDidNotHandBack) {
    MDLBody bar = BlockAt(0, 0, 0.01, 0.03, 0.01, 0.01);
    MDLBody slot = BlockAt(0, 0, 0.02, 0.01, 0.02, 0.03);
    auto* fake = new ForwardingBody(bar.Get());
    MDLBody body(fake);
    // The holder has its own reference by now, so giving up the one from creation leaves the
    // holder as owner. The raw pointer stays usable below as long as the holder lives.
    fake->Release();
    const ULONG before = fake->References();
    mil_com_list pieces;
    mil_bool_result cut = body.Subtract(slot, &pieces);
    EXPECT_TRUE(cut.value);
    ASSERT_EQ(pieces.GetCount(), 1);
    EXPECT_NE(pieces.GetAt(0), static_cast<IUnknown*>(fake));
    EXPECT_EQ(fake->References(), before);
}

// An empty result is an answer, not a failure: the status stays MIL_OK, the value is false and the
// list gains nothing. The body must survive the first cut unchanged, because the second operation
// uses it again.
TEST(MDLBodyOperations, SubtractAndIntersectThatLeaveNothingAnswerFalseWithoutText) {
    MDLBody body = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    MDLBody around = BlockAt(0, 0, 0.02, 0.05, 0.05, 0.05);
    MDLBody apart = BlockAt(0.05, 0, 0.01, 0.01, 0.01, 0.01);
    FailureTexts failures;
    mil_com_list list;
    mil_bool_result cut = body.Subtract(around, &list);
    EXPECT_EQ(cut.status, MIL_OK);
    EXPECT_FALSE(cut.value);
    mil_bool_result common = body.Intersect(apart, &list);
    EXPECT_EQ(common.status, MIL_OK);
    EXPECT_FALSE(common.value);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(failures.texts.empty());
    EXPECT_NEAR(Volume(body), 1e-6, 1e-12);

    // The blocks share x 0 to 0.005, half of the body, so this time the body itself is changed and
    // its volume drops from 1e-6 to 0.5e-6.
    mil_bool_result overlap = body.Intersect(BlockAt(0.005, 0, 0.01, 0.01, 0.01, 0.01), &list);
    EXPECT_TRUE(overlap.value);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_NEAR(Volume(body), 0.5e-6, 1e-12);
}

// Without an attached modeler the split answers false. With one, the first list receives the piece
// on the side the normal points to and the second list the other piece, while the block keeps its
// full volume of 2e-6.
TEST(MDLBodyOperations, SplitByPlaneNeedsTheProcessModeler) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.02, 0.01, 0.01);
    const mil_vector p = {0, 0, 0.005}, n = {1, 0, 0};
    mil_com_list a, b;
    EXPECT_FALSE(block.SplitByPlane(p, n, &a, &b).value);

    IModeler* modeler = kv::host::CreateModeler();
    mil_attach_process_modeler(modeler, nullptr);
    // The test gives up its own reference straight after attaching, and the split that follows
    // still has to work.
    modeler->Release();
    mil_bool_result split = block.SplitByPlane(p, n, &a, &b);
    // Detaching comes before the checks because a failing ASSERT leaves the test at once and would
    // otherwise leave the modeler attached for later tests.
    mil_attach_process_modeler(nullptr, nullptr);
    EXPECT_TRUE(split.value);
    ASSERT_EQ(a.GetCount(), 1);
    ASSERT_EQ(b.GetCount(), 1);
    double box[6] = {};
    static_cast<IBody2*>(a.GetAt(0))->IGetBodyBox(box);
    EXPECT_NEAR(box[0], 0.0, 1e-9);
    EXPECT_NEAR(box[3], 0.01, 1e-9);
    static_cast<IBody2*>(b.GetAt(0))->IGetBodyBox(box);
    EXPECT_NEAR(box[0], -0.01, 1e-9);
    EXPECT_NEAR(box[3], 0.0, 1e-9);
    EXPECT_NEAR(Volume(block), 2e-6, 1e-12);
}

// The prefix has to be set before the deletion, which marks faces by attributes. The neighbours
// close the gap without a new face, so the count drops by exactly one.
TEST(MDLBodyOperations, DeleteFacesByMarkersHealsTheBodyAfterTheTrial) {
    mil_set_attribute_prefix("MDLBodyOperations_");
    MDLBody body = FilletedBlock();
    std::vector<MDLFace> rounds = FacesOfKind(body, MIL_SURFACE_CONE);
    ASSERT_EQ(rounds.size(), 1u);
    mil_com_list faces;
    faces.Add(rounds[0].Get());
    LONG before = 0, after = 0;
    body->GetFaceCount(&before);
    mil_bool_result deleted = body.DeleteFaces(faces, 0);
    EXPECT_EQ(deleted.status, MIL_OK);
    EXPECT_TRUE(deleted.value);
    body->GetFaceCount(&after);
    EXPECT_EQ(after, before - 1);
    // Faces are read afresh from the healed body; none may still carry a deletion marker.
    for (const MDLFace& face : Faces(body))
        EXPECT_FALSE(mil_face_has_delfas(face));
    mil_release_delfas();
    mil_free_attribute_prefix();
}

TEST(MDLBodyOperations, ABodyFromFacesAndTheNullFaceCase) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    std::vector<MDLFace> faces = Faces(block);
    mil_com_list two;
    two.Add(faces[0].Get());
    two.Add(faces[1].Get());
    mil_body_result sheet = block.CreateBodyFromFaces(two);
    EXPECT_EQ(sheet.status, MIL_OK);
    ASSERT_TRUE(sheet.value.Get());
    LONG count = 0;
    sheet.value->GetFaceCount(&count);
    EXPECT_EQ(count, 2);

    FailureTexts failures;
    // An empty list gives a null body and one report, yet the status is still MIL_OK. Callers
    // therefore have to test the body, not just the status.
    mil_body_result none = block.CreateBodyFromFaces(mil_com_list());
    EXPECT_EQ(none.status, MIL_OK);
    EXPECT_EQ(none.value.Get(), nullptr);
    EXPECT_EQ(failures.texts.size(), 1u);
}

TEST(MDLBodyOperations, TessellateGivesOneFaceReferencePerFaceWithSharedCorners) {
    // Metres: the facet normals need cross products above the position tolerance.
    MDLBody block = BlockAt(0, 0, 0.1, 0.1, 0.2, 0.1);
    FRBODYREF reference;
    mil_bool_result made = block.Tessellate(0.001, 0.1, &reference);
    EXPECT_EQ(made.status, MIL_OK);
    ASSERT_TRUE(made.value);
    mil_list faces;
    reference.GetFaces(&faces);
    std::vector<MDLFace> expected = Faces(block);
    ASSERT_EQ(faces.GetCount(), int(expected.size()));
    // Face references must come in the same order as the body's own face walk, since they are
    // matched by index.
    for (int i = 0; i < faces.GetCount(); ++i) {
        auto* face = static_cast<FRFACEREF*>(faces.GetAt(i));
        EXPECT_EQ(face->GetPointer(), expected[i].Get());
        mil_list facets = face->GetFacets();
        ASSERT_GE(facets.GetCount(), 2);
        std::set<FRTessVertex*> corners;
        int uses = 0;
        for (int f = 0; f < facets.GetCount(); ++f) {
            FRTessVertex* v[3];
            static_cast<FRTessFacet*>(facets.GetAt(f))->GetVertices(v);
            for (FRTessVertex* corner : v) {
                ASSERT_NE(corner, nullptr);
                corners.insert(corner);
                ++uses;
            }
            const mil_vector& normal = static_cast<FRTessFacet*>(facets.GetAt(f))->GetNormal();
            EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z, 1.0, 1e-9);
        }
        // Two triangles that share a diagonal use 6 corners but need only 4 vertex objects. If
        // each facet had its own vertices, both numbers would be equal and this check would fail.
        EXPECT_LT(int(corners.size()), uses);
    }
    // The top face's facets face up (outward).
    mil_list top;
    FRFACEREF* first = nullptr;
    for (int i = 0; i < faces.GetCount(); ++i) {
        auto* face = static_cast<FRFACEREF*>(faces.GetAt(i));
        double box[6];
        face->GetPointer()->IGetBox(box);
        // Both z limits must lie near 0.1, which a side wall fails because it reaches further
        // down.
        if (box[2] > 0.099 && box[5] < 0.101)
            first = face;
    }
    ASSERT_TRUE(first);
    mil_list topFacets = first->GetFacets();
    EXPECT_NEAR(static_cast<FRTessFacet*>(topFacets.GetAt(0))->GetNormal().z, 1.0, 1e-9);
    EXPECT_EQ(MDLBody().Tessellate(0.001, 0.1, &reference).status, MIL_NULL_ENTITY);
}

} // namespace
