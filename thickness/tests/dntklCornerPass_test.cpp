// The corner pass after a sphere run, surface refinement of the session's bodies and the facet
// checks that compare values with the distance to the opposite facet.
#include "MeshFixtures.h"

#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

/// One face of unit cells origin + i u + j v (u x v points out of the material), of the cells the
/// filter keeps; the body reverses the corners, so facet normals point into the material.
void AddCells(dntklLibBody& body, const double* origin, const double* u, const double* v, int nu, int nv,
              const std::function<bool(int, int)>& keep) {
    dntklTriangleSet set;
    // Points are laid down row by row, nu + 1 to a row, and `at` below depends on that order.
    // Corners of cells the filter drops are added too, but no triangle names them.
    for (int j = 0; j <= nv; ++j)
        for (int i = 0; i <= nu; ++i)
            for (int a = 0; a < 3; ++a)
                set.Points.push_back(origin[a] + u[a] * i + v[a] * j);
    auto at = [nu](int i, int j) { return j * (nu + 1) + i; };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i)
            if (keep(i, j)) {
                // Each cell is cut along the diagonal from (i, j) to (i + 1, j + 1). The two
                // centroids lie 1/3 and 2/3 of a cell from the row's lower side, which the
                // distance limits in the corner tests build on.
                set.Triangles.insert(set.Triangles.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                set.Triangles.insert(set.Triangles.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
    body.AddTriangles(set, 1.0);
}

/// An L section, legs `leg` long and `wall` thick, extruded `height` along z, in unit cells.
void AddLSection(dntklLibBody& body, int leg, int wall, int height) {
    const auto all = [](int, int) { return true; };
    const auto inL = [wall](int a, int b) { return a < wall || b < wall; };
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const double o[3] = {0, 0, 0};
    const double top[3] = {0, 0, static_cast<double>(height)};
    const double w = wall, l = leg;
    const double right[3] = {l, 0, 0}, innerY[3] = {w, w, 0}, end[3] = {0, l, 0};
    // Each call orders its two axes so that u x v leaves the material: y cross x gives -z here,
    // and x cross z gives -y for the face at y = 0. The order of the calls matters as well, since
    // the tests pick the inner faces by the ids 4 and 5.
    AddCells(body, o, y, x, leg, leg, [&](int i, int j) { return inL(j, i); }); // 0: z = 0
    AddCells(body, top, x, y, leg, leg, inL);                                   // 1: z = height
    AddCells(body, o, x, z, leg, height, all);                                  // 2: y = 0
    AddCells(body, right, y, z, wall, height, all);                             // 3: x = leg
    AddCells(body, innerY, z, x, height, leg - wall, all);                      // 4: y = wall (inner)
    AddCells(body, innerY, y, z, leg - wall, height, all);                      // 5: x = wall (inner)
    AddCells(body, end, z, x, height, wall, all);                               // 6: y = leg
    AddCells(body, o, z, y, height, leg, all);                                  // 7: x = 0
    // Neighbours across the seams between faces can be found once all eight faces are in, so this
    // comes last.
    body.BuildConnectivity();
}

struct Session {
    // Members are initialised in declaration order, and each later one uses the one above: the
    // session pointer, then its handle, then body 0. Reordering them would read an uninitialised
    // member.
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    dntklLibBody* body = dntklAddBody(handle, 0, nullptr, nullptr, 1.0);
    ~Session() { dntklDestroySession(handle); }

    template <typename Fn> void ForEachFacet(Fn fn) const {
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i)
                fn(body->GetFace(f)->GetFacet(i));
    }
};

struct Snapshot {
    double value;
    const dntklLibFacet* opposite;
    int cornerFlag;
};

// Entries follow ForEachFacet's order, face by face, so two snapshots of an unchanged mesh can be
// compared index by index.
std::vector<Snapshot> Take(const Session& s) {
    std::vector<Snapshot> all;
    s.ForEachFacet([&](const dntklLibFacet* f) {
        all.push_back({f->GetValue(), f->GetOppositeFacet(), f->GetCornerFlag()});
    });
    return all;
}

void RunSphere(const Session& s, dntklOperationParams& params) {
    // ASSERT_EQ leaves just this helper when the run fails; the calling test goes on. The run
    // covers body 0, and a face count of 0 with no list means every face.
    ASSERT_EQ(dntklRunOperation(s.handle, &params, dntklSphereThicknessOp, 0, 0, nullptr, nullptr), 0);
}

TEST(CornerPass, BodiesWithoutFaceBoundariesStayAsTheyAre) {
    Session s;
    // A closed tetrahedron in one face: no facet borders another face.
    dntklTriangleSet tetrahedron;
    tetrahedron.Points = {0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4};
    tetrahedron.Triangles = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    s.body->AddTriangles(tetrahedron, 1.0);
    s.body->BuildConnectivity();
    dntklAddBody(s.handle, 1, nullptr, nullptr, 1.0);
    dntklOperationParams params;
    RunSphere(s, params);
    const std::vector<Snapshot> before = Take(s);
    // The answer follows the number of bodies and not that of changed facets: 2 here, where one
    // body is empty and nothing changes, and 1 in the L section test, where 16 facets change.
    EXPECT_EQ(dntklResolveCorners(s.handle, &params), 2);
    const std::vector<Snapshot> after = Take(s);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].value, before[i].value);
        EXPECT_EQ(after[i].opposite, before[i].opposite);
        EXPECT_EQ(after[i].cornerFlag, 0);
    }
    EXPECT_EQ(s.body->GetCornerRecordCount(), 0);
    EXPECT_EQ(dntklResolveCorners(nullptr, &params), 0);
}

TEST(CornerPass, InnerCornerFacetsTakeTheSmallerBentSphere) {
    Session s;
    AddLSection(*s.body, 12, 4, 6);
    dntklOperationParams params;
    RunSphere(s, params);
    const std::vector<Snapshot> before = Take(s);
    ASSERT_EQ(dntklResolveCorners(s.handle, &params), 1);
    const std::vector<Snapshot> after = Take(s);
    int k = 0, lowered = 0;
    s.ForEachFacet([&](const dntklLibFacet* f) {
        const Snapshot& was = before[static_cast<size_t>(k)];
        // k moves on here, after `was` has read it and before the early return below, so the two
        // snapshots stay in step with the walk.
        const Snapshot& now = after[static_cast<size_t>(k++)];
        if (now.value == was.value) {
            EXPECT_EQ(now.opposite, was.opposite);
            return;
        }
        ++lowered;
        double c[3];
        f->GetCentroid(c);
        // On the two inner faces, next to the edge where they meet.
        const int face = f->GetFace()->GetId();
        EXPECT_TRUE(face == 4 || face == 5) << face;
        // In the cells along the edge the centroids lie 1/3 or 2/3 away from it, in the next row
        // at least 4/3, so 0.75 admits the first row alone.
        EXPECT_LT(std::hypot(c[0] - 4.0, c[1] - 4.0), 0.75);
        EXPECT_LT(now.value, was.value);
        // 0.942809 is 2 sqrt(2) / 3. A sphere whose centre lies along the bent normal from a point
        // 2/3 away from the edge, and which passes through the edge, has this diameter.
        EXPECT_NEAR(now.value, 0.942809, 1e-6);
        EXPECT_EQ(now.cornerFlag, 1);
        EXPECT_EQ(f->GetCornerRecordFlag(), 1);
        // The record holds the centre of the facet that was measured bent: this one or its neighbour.
        double point[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
        s.body->GetCornerRecord(f->GetId(), point, normal);
        EXPECT_LT(std::hypot(point[0] - 4.0, point[1] - 4.0), 0.75);
        EXPECT_LT(std::fabs(point[2] - c[2]), 1.0);
        // The bent normal lies between the two inner faces' normals (-y and -x, into the material).
        EXPECT_NEAR(normal[0], -std::sqrt(0.5), 1e-9);
        EXPECT_NEAR(normal[1], -std::sqrt(0.5), 1e-9);
        // The normal and reference point are put back after the measurement.
        EXPECT_NEAR(std::fabs(f->Normal()[face == 4 ? 1 : 0]), 1.0, 1e-12);
    });
    // The first rows hold 2 faces x 6 cells x 2 facets = 24 facets, so 8 of them keep their sphere
    // run values.
    EXPECT_EQ(lowered, 16);
    EXPECT_EQ(s.body->GetCornerRecordCount(), 16);
}

TEST(CornerPass, LargerRemeasuresKeepTheOldValueAndOppositeFacet) {
    Session s;
    AddLSection(*s.body, 12, 4, 6);
    dntklOperationParams params;
    RunSphere(s, params);
    // An inner-corner facet whose value is already below its bent sphere.
    dntklLibFacet* small = s.body->GetFace(4)->FindFacet(4);
    ASSERT_NE(small, nullptr);
    const dntklLibFacet* opposite = small->GetOppositeFacet();
    ASSERT_NE(opposite, nullptr);
    // 0.5 is below the 0.942809 of the bent sphere, so the remeasured value is larger and must be
    // dropped. The corner flag is still set, but no record is made for the facet.
    small->SetValue(0.5);
    dntklResolveCorners(s.handle, &params);
    EXPECT_EQ(small->GetValue(), 0.5);
    EXPECT_EQ(small->GetOppositeFacet(), opposite);
    EXPECT_EQ(small->GetCornerFlag(), 1);
    EXPECT_EQ(small->GetCornerRecordFlag(), 0);
}

TEST(CornerPass, FacetsWithAValueButNoOppositeFacetAreSkippedAndCountedNowhere) {
    Session s;
    AddLSection(*s.body, 12, 4, 6);
    dntklOperationParams params;
    RunSphere(s, params);
    std::vector<dntklLibFacet*> inner;
    for (int face : {4, 5})
        for (int i = 0; i < s.body->GetFace(face)->GetFacetCount(); ++i)
            inner.push_back(s.body->GetFace(face)->GetFacet(i));
    for (dntklLibFacet* f : inner)
        f->SetOppositeFacet(static_cast<dntklLibFacet*>(nullptr));
    // Taken after the links are cut, as a baseline: sphere values on the other faces may differ
    // from the distance to the opposite facet, so the count need not be zero.
    const int mismatches = s.body->CountValueMismatches(1e-3);
    const std::vector<Snapshot> before = Take(s);

    dntklResolveCorners(s.handle, &params);
    const std::vector<Snapshot> after = Take(s);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].value, before[i].value);
        EXPECT_EQ(after[i].cornerFlag, 0);
    }
    EXPECT_EQ(s.body->GetCornerRecordCount(), 0);
    for (dntklLibFacet* f : inner) {
        EXPECT_EQ(f->IsValueConsistent(), 0);
        // So large a value would be a mismatch on a facet with an opposite one. The count staying
        // at the baseline shows that facets without one are left out of it, although
        // IsValueConsistent answers 0 for them.
        f->SetValue(1e6);
    }
    EXPECT_EQ(s.body->CountValueMismatches(1e-3), mismatches);
}

TEST(FacetChecks, ValuesMatchTheDistanceToTheOppositeFacet) {
    Session s;
    AddBoxSides(*s.body, 10, 6, 2, 2);
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(s.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(s.body->CountValueMismatches(1e-3), 0);
    dntklLibFacet* facet = s.body->GetFace(PlusZ)->GetFacet(0);
    EXPECT_EQ(facet->IsValueConsistent(), 1);
    // 2e-5 lies between the limits: beyond what IsValueConsistent allows and beyond 1e-5, so one
    // mismatch, but within 1e-3, so none.
    facet->SetValue(facet->GetValue() + 2e-5);
    EXPECT_EQ(facet->IsValueConsistent(), 0);
    EXPECT_EQ(s.body->CountValueMismatches(1e-5), 1);
    EXPECT_EQ(s.body->CountValueMismatches(1e-3), 0);
}

TEST(Refinement, LongEdgesAreCountedAboveTheLengthAndATolerance) {
    Session s;
    dntklTriangleSet triangle;
    // A 3-4-5 triangle, so its longest edge is 5. Length 4.5 counts it, 10 does not, and 4.9996
    // does not either, because the excess of 0.0004 falls within the tolerance.
    triangle.Points = {0, 0, 0, 3, 0, 0, 0, 4, 0};
    triangle.Triangles = {0, 1, 2};
    s.body->AddTriangles(triangle, 1.0);
    const double lengths[] = {10.0, 4.5, 4.9996};
    const int expected[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dntklCountLongEdgeFacets(s.handle, lengths[i]), expected[i]) << lengths[i];
    EXPECT_EQ(dntklCountLongEdgeFacets(nullptr, 1.0), 0);
}

TEST(Refinement, ShortFacetsStayAndIdsAreRenumbered) {
    Session s;
    AddBoxSides(*s.body, 2, 2, 2, 1);
    const int facets = s.body->GetTotalFacetCount();
    EXPECT_EQ(dntklRefineByLength(s.handle, 2.0), 1);
    EXPECT_EQ(s.body->GetTotalFacetCount(), facets);
    // Ids must run on from face to face through the whole body, not start again in each.
    int expected = 0;
    s.ForEachFacet([&](const dntklLibFacet* f) { EXPECT_EQ(f->GetId(), expected++); });
}

TEST(Refinement, PercentOfTheDiagonalIsTheLengthAndTheBoxStillMeasures) {
    Session s;
    // A box whose diagonal is 50: ten percent is 5, which cuts its 20 long x edge into four pieces.
    AddBoxSides(*s.body, 20, 20, std::sqrt(1700.0), 20);
    const int facets = s.body->GetTotalFacetCount();
    EXPECT_EQ(dntklRefineByPercent(s.handle, 10.0), 1);
    EXPECT_GT(s.body->GetTotalFacetCount(), facets);
    int onEdge = 0;
    for (int v = 0; v < s.body->GetVertexCount(); ++v) {
        const double* p = s.body->GetVertex(v)->Position();
        // Adds 1 for each vertex on the x edge through the origin. Four pieces of 5 have five
        // ends; a vertex stored twice where two pieces meet would raise the count.
        onEdge += p[1] == 0.0 && p[2] == 0.0;
    }
    EXPECT_EQ(onEdge, 5);
    int expected = 0;
    s.ForEachFacet([&](const dntklLibFacet* f) { EXPECT_EQ(f->GetId(), expected++); });
    dntklOperationParams params;
    ASSERT_EQ(dntklRunOperation(s.handle, &params, dntklOneRayThicknessOp, 0, 0, nullptr, nullptr), 0);
    s.ForEachFacet([&](const dntklLibFacet* f) {
        if (f->GetFace()->GetId() == MinusX) {
            EXPECT_NEAR(f->GetValue(), 20.0, 1e-6);
        }
    });
}

} // namespace
