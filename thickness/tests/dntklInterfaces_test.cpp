// The mesh driven only through the abstract body, face, vertex and facet interfaces, as a caller
// outside the library sees it.
#include "MeshFixtures.h"

#include "thickness/index/dntklGrid.h"
#include "thickness/model/dntklBody.h"
#include "thickness/model/dntklFace.h"
#include "thickness/model/dntklFacet.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklVertex.h"
#include "thickness/ops/dntklOperation.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/section/dntklSectionFace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Two triangles sharing the edge (1,0,0)-(0,1,0), built through the interfaces.
struct InterfaceFixture {
    // Members are initialised in the order they are declared, and each one here is built from
    // those above it: the face from the body, the vertices from the face, the facets from the
    // vertices. Moving a line up would call through a pointer that has not been set yet.
    std::unique_ptr<dntklBody> body = std::make_unique<dntklLibBody>(3, 77);
    dntklFace* face = body->CreateFace(5, 0);
    dntklVertex* a = face->AddVertex(0, 0, 0, 1);
    dntklVertex* b = face->AddVertex(1, 0, 0, 2);
    dntklVertex* c = face->AddVertex(0, 1, 0, 3);
    dntklVertex* d = face->AddVertex(1, 1, 0, 4);
    // Both corner orders turn the same way, so both normals come out along +z. The shared edge
    // runs b to c in this facet and c to b in the second.
    dntklFacet* first = face->CreateFacet(a, b, c, 10, 0);
    dntklFacet* second = face->CreateFacet(b, d, c, 11, 0);

    // This runs after all the member initialisers, so both facets exist before their normals are
    // computed and the connectivity is built over them.
    InterfaceFixture() {
        first->ComputeNormal();
        second->ComputeNormal();
        body->BuildConnectivity();
    }
};

TEST(Interfaces, MeshBuiltAndWalkedThroughTheAbstractLayers) {
    InterfaceFixture f;
    ASSERT_NE(f.first, nullptr);
    ASSERT_NE(f.second, nullptr);
    EXPECT_EQ(f.face->GetBody(), f.body.get());
    EXPECT_EQ(f.body->FindFace(5), f.face);
    EXPECT_EQ(f.face->FindFacet(11), f.second);
    EXPECT_EQ(f.first->GetFace(), f.face);

    // Vertices see their facets in attachment order; the shared corners see both.
    EXPECT_EQ(f.b->GetFacetCount(), 2);
    EXPECT_EQ(f.b->GetFacet(0), f.first);
    EXPECT_EQ(f.b->GetFacet(1), f.second);
    EXPECT_EQ(f.a->GetFacetCount(), 1);

    // Neighbour 0 of the first facet lies across V2V3 = b-c.
    EXPECT_EQ(f.first->GetNeighbour(0), f.second);
    EXPECT_EQ(f.first->IsNeighbour(f.second), 1);
    EXPECT_EQ(f.first->FindAdjacentFacet(f.b, f.c), f.second);
    // Starts null so that finding d in it proves the call wrote it. It is deliberately not reset
    // before the next lookup, which has to leave d in place.
    dntklVertex* third = nullptr;
    EXPECT_EQ(f.first->GetAdjacentFacetAndVertex(f.b, f.c, third), f.second);
    EXPECT_EQ(third, f.d);
    // Edge a-b lies on the border of the mesh: only the first facet uses it, so there is nothing
    // across it.
    EXPECT_EQ(f.first->GetAdjacentFacetAndVertex(f.a, f.b, third), nullptr);
    EXPECT_EQ(third, f.d); // untouched when there is no such facet

    ASSERT_NE(f.first->GetSharedEdge(f.second), nullptr);
    // The facets share both b and c. The expected answer is b, which comes before c in the corner
    // order of either facet.
    EXPECT_EQ(f.first->GetSharedVertex(f.second), f.b);
    int found = 0;
    // Asked from c towards b, against the direction in which the first facet runs along the edge.
    // The same edge must come back, with found set to 1 because no new one was needed.
    EXPECT_EQ(f.c->FindOrAddEdge(f.b, found), f.first->GetSharedEdge(f.second));
    EXPECT_EQ(found, 1);

    f.first->SetOppositeFacet(f.second);
    EXPECT_EQ(f.first->GetOppositeFacet(), f.second);
    f.first->SetCornerFrame(f.second, 1);
    // A value of -1 marks a facet without a result. Setting an opposite facet and a corner frame
    // must not make it look measured.
    EXPECT_EQ(f.first->GetValue(), -1.0);
}

/// A vertex of some other implementation: the library cannot link it into its lists.
class ForeignVertex final : public dntklVertex {
public:
    int Equals(const dntklEntity*) const override { return 0; }
    int InBox(const double*) const override { return 0; }
    double GetValue() const override { return 0; }
    void GetBox(double* box) const override { std::fill(box, box + 6, 0.0); }
    int GetId() const override { return 0; }
    void GetPosition(double* out) const override { std::fill(out, out + 3, 0.0); }
    dntklUserData GetUserData() const override { return 0; }
    void SetUserData(dntklUserData) override {}
    int GetFacetCount() const override { return 0; }
    dntklFacet* GetFacet(int) const override { return nullptr; }
    void GetMeanNormal(double* out) const override { std::fill(out, out + 3, 0.0); }
    double GetWeightedThickness() const override { return 0; }
    void SetValue(double) override {}
    double GetValueInUnits() const override { return 0; }
    // The comma expression clears found first and then yields the null pointer that is returned.
    dntkl3DEdge* FindOrAddEdge(dntklVertex*, int& found) override { return found = 0, nullptr; }
    int GetFlag() const override { return 0; }
    void SetFlag(int) override {}
};

TEST(Interfaces, ForeignVerticesAreRefusedInsteadOfMisread) {
    InterfaceFixture f;
    ForeignVertex foreign;
    // Counted beforehand to show that a refused facet is not left behind in the face.
    const int facets = f.face->GetFacetCount();
    EXPECT_EQ(f.face->CreateFacet(f.a, f.b, &foreign, 12, 0), nullptr);
    EXPECT_EQ(f.face->GetFacetCount(), facets);
    // Starts at 7, a value the call has no reason to give, so the 0 checked below must have been
    // written by the refusal itself.
    int found = 7;
    EXPECT_EQ(f.a->FindOrAddEdge(&foreign, found), nullptr);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(f.first->FindAdjacentFacet(f.b, &foreign), nullptr);
}

TEST(Interfaces, SectionOperationsOfAPlainFaceAndBodyAnswerUnsupported) {
    InterfaceFixture f;
    // On a plain face the section operations answer -1, while the getters below answer null or
    // zero and leave the caller's list as it was.
    EXPECT_EQ(f.face->PrepareSection(1.0), -1);
    EXPECT_EQ(f.face->MeasureSection(nullptr, 0, 1.0), -1);
    EXPECT_EQ(f.face->TriangulateSection(1.0), -1);
    EXPECT_EQ(f.face->GetOuterLoop(), nullptr);
    EXPECT_EQ(f.face->GetInnerLoop(0), nullptr);
    EXPECT_EQ(f.face->GetExtension(), nullptr);
    EXPECT_EQ(f.face->GetOuterLoopPointCount(), 0);
    EXPECT_EQ(f.face->GetInnerLoopCount(), 0);
    EXPECT_EQ(f.face->GetInnerLoopPointCount(0), 0);
    EXPECT_EQ(f.face->GetMeshSize(), 0.0);
    std::vector<double> points;
    f.face->GetOuterLoopPoints(points);
    f.face->GetInnerLoopPoints(points, 0);
    EXPECT_TRUE(points.empty());

    double point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    EXPECT_EQ(f.body->CutSection(point, normal), -1); // no grid to cut
    EXPECT_EQ(f.body->GetSectionFaceCount(), 0);
    // A section face can be made without any cut. It gets id 0 in a body that had none, and the
    // body counts it from then on.
    dntklSectionFace* made = f.body->CreateSectionFace();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), 0);
    EXPECT_EQ(f.body->GetSectionFaceCount(), 1);
    EXPECT_EQ(f.body->GetSectionFace(0), made);
    // The body file goes to the test's temporary folder, never to the folder the test runs in.
    const std::string written = testing::TempDir() + "interfaces-body.stl";
    EXPECT_EQ(f.body->WriteFile(written.c_str()), 0);
    std::remove(written.c_str());

    // Gives the facet a result other than -1, so that the -1 expected below can only come from
    // ClearSections.
    f.first->SetValue(2.5);
    f.body->ClearSections();
    EXPECT_EQ(f.first->GetValue(), -1.0); // clearing sections resets the results
    EXPECT_EQ(f.body->GetSectionFaceCount(), 0);
}

TEST(Interfaces, CornerRecordsAndNearbyFacetsThroughTheBody) {
    // The concrete object is kept under its own name for the fixture helper and the result calls;
    // body refers to the same object through the interface.
    dntklLibBody box(0, 0);
    AddBoxSides(box, 2, 2, 2, 0.5);
    box.BuildConnectivity();
    dntklBody& body = box;

    struct Record {
        int facetId;
        double point[3];
    };
    // Facet 4 appears twice, with x = 1 and then x = 5, so reading back 1 shows that the later
    // record does not replace the earlier one.
    const Record records[] = {{4, {1, 0, 0}}, {9, {0, 2, 0}}, {4, {5, 5, 5}}};
    for (const Record& r : records) {
        dntklCornerRecord record;
        std::copy(r.point, r.point + 3, record.Point);
        record.FacetId = r.facetId;
        body.AddCornerRecord(record);
    }
    // The point starts at -1, which no record holds, so a lookup that wrote nothing would fail.
    // The normal is only a place for output and is not checked.
    double point[3] = {-1, -1, -1}, normal[3];
    body.GetCornerRecord(4, point, normal);
    EXPECT_EQ(point[0], 1.0); // the first record of the facet wins
    body.GetCornerRecord(9, point, normal);
    EXPECT_EQ(point[1], 2.0);
    double untouched[3] = {-1, -1, -1};
    // No record carries id 99, so the caller's point must keep its -1.
    body.GetCornerRecord(99, untouched, normal);
    EXPECT_EQ(untouched[0], -1.0);
    box.ResetResults();
    EXPECT_EQ(box.GetCornerRecordCount(), 0);

    // The grid has to exist before facets near a point are asked for.
    body.BuildNeighbourhoodGrid();
    dntklPtrList<dntklFacet> near;
    const double corner[3] = {0.01, 0.01, 0.01};
    body.GetFacetsNear(corner, near);
    // An empty list would let the loop below pass without checking a single facet.
    ASSERT_FALSE(near.IsEmpty());
    for (const dntklFacet* facet : near) {
        double c[3];
        facet->GetCentroid(c);
        // The box runs from 0 to 2 on each axis in squares of 0.5. A facet touching the origin
        // corner has a centroid sum of at most about 0.5, one at the opposite corner more than 5.
        EXPECT_LT(c[0] + c[1] + c[2], 2.0); // only facets around the corner
    }
}

TEST(Interfaces, AlignWithMovesOntoAnyBodysVertexCentroid) {
    // Both boxes have the same shape and place, so their centroids both start at (1, 1, 1) and
    // only the translation below separates them. It takes the reference's to (4, -3, 6), where the
    // moving body's must follow.
    dntklLibBody moving(0, 0), reference(1, 0);
    AddBoxSides(moving, 2, 2, 2, 1);
    AddBoxSides(reference, 2, 2, 2, 1);
    const double offset[3] = {-3, 4, -5}; // Translate subtracts: the reference moves to (3, -4, 5)
    reference.Translate(offset);
    // The cast hands the reference over as the abstract type, so the call relies on the interface
    // alone. The body it is called on moves; the argument is const and stays.
    moving.AlignWith(static_cast<const dntklBody&>(reference));
    double a[3], b[3];
    moving.GetCentroid(a);
    reference.GetCentroid(b);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12);
}

// Has the signature of an operation routine but is none of the library's own. The table below
// needs only its address, to show which grid an unknown routine gets.
int AnyOtherRoutine(dntklSession**, dntklLibFacet*, dntklOperationParams*, void*) {
    return 0;
}

TEST(Body, RayRoutinesRunOnTheUniformGridAndTheOthersOnTheKdTreeGrid) {
    struct Case {
        const char* name;
        dntklOperationRoutine routine;
        int kind;
    };
    const Case cases[] = {
        {"one ray", dntklOneRayThicknessOp, dntklUniformGridKind},
        {"five rays", dntklFiveRayThicknessOp, dntklUniformGridKind},
        {"sphere", dntklSphereThicknessOp, dntklKdTreeKind},
        {"clearance", dntklSphereClearanceOp, dntklKdTreeKind},
        {"section", dntklSectionThicknessOp, dntklKdTreeKind},
        {"a caller's own", AnyOtherRoutine, dntklKdTreeKind},
    };
    // GridKindFor is asked without a body, from the routine alone. The name is printed on failure
    // because the loop carries on through the remaining rows.
    for (const Case& c : cases)
        EXPECT_EQ(dntklLibBody::GridKindFor(c.routine), c.kind) << c.name;
}

} // namespace
