#include "MeshFixtures.h"

#include "thickness/index/dntklVertexGrid.h"
#include "thickness/index/kdTree.h"
#include "thickness/model/dntklBlockStore.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

/// One face holding the given triangles, vertices merged within the face, connectivity built.
struct FaceFixture {
    dntklLibBody body{0, 0};
    dntklLibFace* face = body.CreateFace(1, 0);

    dntklLibFacet* Add(const double (&a)[3], const double (&b)[3], const double (&c)[3], int id = 0) {
        dntklLibVertex* va = face->AddVertex(a[0], a[1], a[2], 0);
        dntklLibVertex* vb = face->AddVertex(b[0], b[1], b[2], 0);
        dntklLibVertex* vc = face->AddVertex(c[0], c[1], c[2], 0);
        dntklLibFacet* facet = face->CreateFacet(va, vb, vc, id, 0);
        if (facet)
            facet->ComputeNormal();
        return facet;
    }
};

TEST(Facet, UnitRightTriangleHasItsNormalAreaAndCentroid) {
    FaceFixture f;
    dntklLibFacet* facet = f.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->Normal()[2], 1.0);
    EXPECT_DOUBLE_EQ(facet->GetArea(), 0.5);
    double c[3];
    facet->GetCentroid(c);
    EXPECT_NEAR(c[0], 1.0 / 3.0, 1e-15);
    EXPECT_EQ(facet->IsSliver(), 0);
    EXPECT_EQ(facet->GetValue(), -1.0);
}

TEST(Facet, SliverRatioFollowsLongestEdgeSquaredOverArea) {
    struct Case {
        double apex[3];
        int sliver;
    };
    const Case cases[] = {{{0, 0.5, 0}, 0}, {{0, 0.3, 0}, 1}};
    for (const Case& c : cases) {
        FaceFixture f;
        dntklLibFacet* facet = f.Add({0, 0, 0}, {10, 0, 0}, c.apex);
        EXPECT_EQ(facet->IsSliver(), c.sliver) << c.apex[1];
    }
}

TEST(Facet, TinyCrossProductKeepsAZeroNormalAndIsASliver) {
    FaceFixture f;
    dntklLibVertex* a = f.face->AddVertex(0, 0, 0, 0);
    dntklLibVertex* b = f.face->AddVertex(0.001, 0, 0, 0);
    dntklLibVertex* c = f.face->AddVertex(0, 0.001, 0, 0);
    dntklLibFacet* facet = f.face->CreateFacet(a, b, c, 0, 0);
    EXPECT_EQ(facet->ComputeNormal(), 0);
    EXPECT_EQ(facet->Normal()[2], 0.0);
    EXPECT_EQ(facet->IsSliver(), 1);
}

TEST(Facet, FacetsOverTheSamePositionsAreEqualAndOutliveEachOther) {
    dntklLibBody body(0, 0);
    dntklLibFace* face = body.CreateFace(0, 0);
    dntklLibVertex* a = body.AddVertex(0, 0, 0, 0);
    dntklLibVertex* b = body.AddVertex(1, 0, 0, 0);
    dntklLibVertex* c = body.AddVertex(0, 1, 0, 0);
    dntklLibFacet* first = face->CreateFacet(a, b, c, 0, 0);
    dntklLibFacet* second = face->CreateFacet(c, a, b, 1, 0);
    body.BuildConnectivity();
    EXPECT_EQ(first->Equals(second), 1);
    EXPECT_EQ(a->GetFacetCount(), 2);
    EXPECT_EQ(face->RemoveFacet(first), 1);
    ASSERT_EQ(a->GetFacetCount(), 1);
    EXPECT_EQ(a->GetFacet(0), second);
}

/// User data an entity is made with and then given, with or without the side record that keeps what
/// few entities have (a facet's corner flag, a vertex's edge kept aside).
struct UserDataCase {
    const char* name;
    dntklUserData made, set;
    bool sideRecord;
};

TEST(Facet, KeepsTheUserDataItWasGivenWhateverItsFaceIsGivenLater) {
    // The face is made with 7; a facet made with other data, or given it, or given the face's again.
    const UserDataCase cases[] = {
        {"the face's", 7, 7, false},
        {"its own", 9, 9, false},
        {"own, then the face's", 9, 7, false},
        {"given own", 7, 11, false},
        {"with a side record", 7, 7, true},
        {"own with a side record", 9, 9, true},
        // Even data (a host's address) is kept without a side record until one is made.
        {"own even", 8, 8, false},
        {"given own even", 7, 10, false},
        {"own even, then odd", 8, 9, false},
        {"own even, then the face's", 8, 7, false},
        {"own even with a side record", 8, 8, true},
        {"own even, then even with a side record", 8, 12, true},
    };
    for (const UserDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        dntklLibBody body(0, 0);
        dntklLibFace* face = body.CreateFace(0, 7);
        dntklLibFacet* facet = face->CreateFacet(body.AddVertex(0, 0, 0, 0), body.AddVertex(1, 0, 0, 0),
                                                 body.AddVertex(0, 1, 0, 0), 0, c.made);
        ASSERT_NE(facet, nullptr);
        if (c.sideRecord)
            facet->SetCornerFlag(1);
        EXPECT_EQ(facet->GetUserData(), c.made);
        facet->SetUserData(c.set);
        face->SetUserData(13);
        EXPECT_EQ(facet->GetUserData(), c.set);
        EXPECT_EQ(face->GetUserData(), 13u);
        EXPECT_EQ(facet->GetCornerFlag(), c.sideRecord ? 1 : 0);
    }
}

/// While it lives, new mappings lie more than 64 GB below every mapping made before: the space below is
/// reserved, and every hole left above is taken.
class FarMappings {
public:
    FarMappings() {
        m_gap = Map(GapSize);
        // Fillers from large to small, each size until one lands below the reservation.
        for (std::size_t size = std::size_t{1} << 30; size >= PageSize && m_gap; size /= 4)
            while (void* filler = Map(size)) {
                if (filler < m_gap) {
                    munmap(filler, size);
                    break;
                }
                m_fillers.emplace_back(filler, size);
            }
    }
    ~FarMappings() {
        for (auto [filler, size] : m_fillers)
            munmap(filler, size);
        if (m_gap)
            munmap(m_gap, GapSize);
    }
    bool Ready() const { return m_gap != nullptr; }

private:
    static constexpr std::size_t GapSize = std::size_t{64} << 30;
    static constexpr std::size_t PageSize = 4096;
    static void* Map(std::size_t size) {
        void* at = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return at == MAP_FAILED ? nullptr : at;
    }
    void* m_gap = nullptr;
    std::vector<std::pair<void*, std::size_t>> m_fillers;
};

TEST(Facet, FindsNeighboursLyingFarFromItInMemory) {
    // Two sides of a box sharing an edge, the second made far below the first in memory: its facets
    // are cut from a chunk of their own, farther from the first side's than a facet's steps to its
    // neighbours reach.
    dntklTriangleSet first, second;
    BoxSideTriangles(MinusY, 20, 20, 2, 0.1, first);
    BoxSideTriangles(MinusZ, 20, 20, 2, 0.1, second);
    dntklLibBody body(0, 0);
    body.AddTriangles(first, 1.0);
    {
        const FarMappings far;
        if (!far.Ready())
            GTEST_SKIP() << "64 GB of address space could not be reserved";
        body.AddTriangles(second, 1.0);
    }
    body.BuildConnectivity();
    const auto at = [](const void* p) { return static_cast<long long>(reinterpret_cast<std::intptr_t>(p)); };
    int far = 0;
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i) {
            const dntklLibFacet* facet = body.GetFace(f)->GetFacet(i);
            dntklLibVertex* const* v = facet->GetLibVertices();
            for (int k = 0; k < 3; ++k) {
                const dntklLibFacet* neighbour = facet->GetNeighbour(k);
                ASSERT_EQ(neighbour, facet->FindAdjacentFacet(v[(k + 1) % 3], v[(k + 2) % 3]));
                far += neighbour && std::llabs(at(neighbour) - at(facet)) > (16ll << 30);
            }
        }
    // At least both ways along the shared edge: 200 facets on each side.
    EXPECT_GE(far, 400);
}

TEST(Vertex, KeepsTheUserDataItWasMadeWithOrGivenBesideEdgesKeptAside) {
    const UserDataCase cases[] = {
        {"none", 0, 0, false},
        {"made with some", 5, 5, false},
        {"given some", 0, 6, false},
        {"given none again", 5, 0, false},
        {"beside an edge kept aside", 5, 7, true},
    };
    for (const UserDataCase& c : cases) {
        SCOPED_TRACE(c.name);
        dntklLibBody body(0, 0);
        dntklLibVertex* a = body.AddVertex(0, 0, 0, c.made);
        dntklLibVertex* b = body.AddVertex(1, 0, 0, 0);
        dntklLibVertex* d = body.AddVertex(2, 0, 0, 0);
        EXPECT_EQ(a->GetUserData(), c.made);
        int found = 0;
        dntkl3DEdge* edge = a->FindOrAddEdge(b, found);
        body.AddEdge(edge);
        if (c.sideRecord) {
            // An edge between two other vertices is kept aside, and counted.
            dntkl3DEdge* other = b->FindOrAddEdge(d, found);
            body.AddEdge(other);
            a->AttachEdge(other);
        }
        a->SetUserData(c.set);
        EXPECT_EQ(a->GetUserData(), c.set);
        EXPECT_EQ(a->GetEdgeCount(), c.sideRecord ? 2 : 1);
        EXPECT_EQ(b->GetUserData(), 0u);
    }
}

TEST(Vertex, EdgeFoundFromEitherEnd) {
    dntklLibBody body(0, 0);
    dntklLibVertex* a = body.AddVertex(0, 0, 0, 0);
    dntklLibVertex* b = body.AddVertex(1, 0, 0, 0);
    int found = -1;
    dntkl3DEdge* edge = a->FindOrAddEdge(b, found);
    body.AddEdge(edge);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(b->FindOrAddEdge(a, found), edge);
    EXPECT_EQ(found, 1);
}

TEST(Face, VerticesMergeWithinTheCoincidenceTolerance) {
    struct Case {
        double dx;
        bool merges;
    };
    const Case cases[] = {{5e-6, true}, {2e-5, false}};
    for (const Case& c : cases) {
        dntklLibBody body(0, 0);
        dntklLibFace* face = body.CreateFace(0, 0);
        dntklLibVertex* first = face->AddVertex(1, 2, 3, 0);
        dntklLibVertex* second = face->AddVertex(1 + c.dx, 2, 3, 0);
        EXPECT_EQ(first == second, c.merges) << c.dx;
        EXPECT_EQ(second->GetId(), c.merges ? 0 : 1);
    }
}

TEST(Face, VerticesMergeAsBeforeOnceTheBodyHasMovedOnToAnotherFaceOrItsConnectivity) {
    // A grid of points that splits the face's hash many times, points on its split planes among them.
    constexpr int Side = 40;
    dntklLibBody body(0, 0);
    dntklLibFace* face = body.CreateFace(0, 0);
    std::vector<dntklLibVertex*> made;
    for (int i = 0; i < Side; ++i)
        for (int j = 0; j < Side; ++j)
            made.push_back(face->AddVertex(i * 0.5, j * 0.5, 0, 0));
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(stage == 0 ? "another face begun" : "connectivity built");
        if (stage == 0)
            body.CreateFace(1, 0)->AddVertex(0, 0, 0, 0);
        else
            body.BuildConnectivity();
        for (int i = 0; i < Side; ++i)
            for (int j = 0; j < Side; ++j)
                ASSERT_EQ(face->AddVertex(i * 0.5 + 5e-6, j * 0.5, 0, 0),
                          made[static_cast<size_t>(i * Side + j)]);
        EXPECT_EQ(face->GetVertexCount(), Side * Side);
    }
    EXPECT_EQ(face->AddVertex(0.25, 0.25, 0, 0)->GetId(), Side * Side);
}

TEST(Face, RefusesFacetsOnRepeatedVerticesAndForeignRemovals) {
    FaceFixture f;
    dntklLibVertex* a = f.face->AddVertex(0, 0, 0, 0);
    dntklLibVertex* b = f.face->AddVertex(1, 0, 0, 0);
    EXPECT_EQ(f.face->CreateFacet(a, b, a, 0, 0), nullptr);
    EXPECT_EQ(f.face->CreateFacet(a, b, f.face->AddVertex(std::nan(""), 0, 0, 0), 0, 0), nullptr);
    EXPECT_EQ(f.face->GetFacetCount(), 0);
    double box[6] = {1, 1, 1, 1, 1, 1};
    f.face->GetBox(box);
    for (double v : box)
        EXPECT_EQ(v, 0.0);

    dntklLibFace* other = f.body.CreateFace(2, 0);
    dntklLibFacet* foreign = f.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(other->RemoveFacet(foreign), 0);
    EXPECT_EQ(f.face->GetFacetCount(), 1);
}

TEST(Face, ReferencePointOfATorusIsOnItsCentreCircle) {
    dntklLibBody body(0, 0);
    dntklLibFace* face = body.CreateFace(0, 0);
    dntklFaceSurface torus;
    torus.Kind = 2;
    torus.Axis[0] = 0, torus.Axis[1] = 0, torus.Axis[2] = 2;
    torus.Origin[0] = torus.Origin[1] = torus.Origin[2] = 0;
    torus.SpineRadius = 10;
    face->SetSurface(torus);
    const double p[3] = {3, 4, 7};
    double out[3];
    ASSERT_EQ(face->GetReferencePoint(p, out), 1);
    EXPECT_NEAR(out[0], 6, 1e-12);
    EXPECT_NEAR(out[1], 8, 1e-12);
    EXPECT_NEAR(out[2], 0, 1e-12);

    dntklFaceSurface plane;
    plane.Kind = 1;
    face->SetSurface(plane);
    EXPECT_EQ(face->IsPlanar(), 1);
    EXPECT_EQ(face->GetReferencePoint(p, out), 0);
}

dntklTriangleSet TwoTrianglesSharingAnEdge() {
    dntklTriangleSet set;
    set.Points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    set.Triangles = {0, 1, 2, 0, 2, 3};
    return set;
}

TEST(Body, TwoTrianglesSharingAnEdgeAreMutualNeighbours) {
    dntklLibBody body(0, 0);
    ASSERT_EQ(body.AddTriangles(TwoTrianglesSharingAnEdge(), 1.0), 2);
    body.BuildConnectivity();
    EXPECT_EQ(body.GetVertexCount(), 4);
    EXPECT_EQ(body.GetEdgeCount(), 5);
    dntklLibFacet* first = body.GetFace(0)->GetFacet(0);
    dntklLibFacet* second = body.GetFace(0)->GetFacet(1);
    int shared = 0, none = 0;
    for (int i = 0; i < 3; ++i) {
        shared += first->GetNeighbour(i) == second;
        none += first->GetNeighbour(i) == nullptr;
        shared += second->GetNeighbour(i) == first;
        none += second->GetNeighbour(i) == nullptr;
    }
    EXPECT_EQ(shared, 2);
    EXPECT_EQ(none, 4);
    // Corners are stored in reverse, so the facets face -z.
    EXPECT_EQ(first->Normal()[2], -1.0);
    EXPECT_NE(first->GetSharedEdge(second), nullptr);

    body.BuildConnectivity();
    EXPECT_EQ(body.GetEdgeCount(), 5);
    EXPECT_EQ(body.GetVertex(0)->GetFacetCount(), 2);
    EXPECT_TRUE(first->IsNeighbour(second));
}

TEST(Body, CollapsedTriangleIsSkippedAndLeavesAnIdGap) {
    dntklTriangleSet set;
    set.Points = {0, 0, 0, 5e-6, 5e-6, 5e-6, 0, 1, 0, 1, 0, 0, 1, 1, 0};
    set.Triangles = {0, 1, 2, 0, 3, 4, 7, 0, 1};
    dntklLibBody body(0, 0);
    EXPECT_EQ(body.AddTriangles(set, 1.0), 1);
    ASSERT_EQ(body.GetFace(0)->GetFacetCount(), 1);
    EXPECT_EQ(body.GetFace(0)->GetFacet(0)->GetId(), 1);
}

TEST(Body, BoxIsCachedAndGridsAreReusedPerKind) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 4, 3, 2, 1);
    double box[6];
    body.GetBox(box);
    EXPECT_EQ(box[3], 4.0);
    body.AddTriangles(TwoTrianglesSharingAnEdge(), 10.0);
    body.GetBox(box);
    EXPECT_EQ(box[3], 4.0);

    EXPECT_EQ(body.SelectGrid(1.0, 2), 0);
    dntklGrid* grid = body.GetCurrentGrid();
    EXPECT_EQ(body.SelectGrid(2.0, 2), 1);
    EXPECT_EQ(body.GetCurrentGrid(), grid);
    EXPECT_EQ(body.SelectGrid(1.0, 4), 0);
    EXPECT_EQ(body.GetCurrentGrid(), nullptr);
    EXPECT_EQ(body.IsGridValid(), 0);
}

TEST(Body, MeanFacetSizeFollowsMovedVerticesAndNewFacets) {
    // The mean of the longest edges summed facet by facet, as a reader of the mesh would take it.
    auto measured = [](const dntklLibBody& body) {
        double sum = 0.0;
        int count = 0;
        for (int f = 0; f < body.GetFaceCount(); ++f)
            for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i) {
                dntklLibVertex* const* v = body.GetFace(f)->GetFacet(i)->GetLibVertices();
                double longest = 0.0;
                for (int k = 0; k < 3; ++k) {
                    const double* a = v[k]->Position();
                    const double* b = v[(k + 1) % 3]->Position();
                    longest = std::max(longest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
                }
                sum += longest;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    dntklLibBody body(0, 0);
    EXPECT_EQ(body.GetMeanFacetSize(), 0.0);
    AddBoxSides(body, 3, 2, 1, 0.5);
    const double built = body.GetMeanFacetSize();
    EXPECT_NEAR(built, measured(body), 1e-12);
    // A corner pulled far out lengthens its facets' edges.
    const double far[3] = {0.0, 0.0, -7.0};
    body.GetVertex(0)->SetPosition(far);
    EXPECT_GT(body.GetMeanFacetSize(), built);
    EXPECT_NEAR(body.GetMeanFacetSize(), measured(body), 1e-12);
    // Facets added after the connectivity count too.
    body.BuildConnectivity();
    body.AddTriangles(TwoTrianglesSharingAnEdge(), 40.0);
    EXPECT_NEAR(body.GetMeanFacetSize(), measured(body), 1e-12);
    // Facets destroyed count out, also where as many others are made.
    body.BuildConnectivity();
    const double before = body.GetMeanFacetSize();
    dntklLibFace* face = body.GetFace(body.GetFaceCount() - 1);
    face->RemoveFacet(face->GetFacet(0));
    EXPECT_NE(body.GetMeanFacetSize(), before);
    EXPECT_NEAR(body.GetMeanFacetSize(), measured(body), 1e-12);
    body.BuildConnectivity();
    const int facets = body.GetTotalFacetCount();
    face->RemoveFacet(face->GetFacet(0));
    ASSERT_NE(face->CreateFacet(body.GetVertex(1), body.GetVertex(2),
                                body.GetVertex(body.GetVertexCount() - 1), 9, 0),
              nullptr);
    ASSERT_EQ(body.GetTotalFacetCount(), facets);
    EXPECT_NEAR(body.GetMeanFacetSize(), measured(body), 1e-12);
}

TEST(Body, BoxTakenWithTheConnectivityIsTheFacesBox) {
    // A box away from the origin, in sides enough for the connectivity to be split between threads.
    auto build = [](dntklLibBody& body) {
        dntklTriangleSet set;
        for (int side = 0; side < 6; ++side) {
            BoxSideTriangles(side, 10, 8, 2, 0.1, set);
            for (size_t i = 0; i < set.Points.size(); ++i)
                set.Points[i] += i % 3 == 2 ? -25.0 : 5.0;
            body.AddTriangles(set, 1.0);
        }
        body.BuildConnectivity();
        ASSERT_GT(body.GetTotalFacetCount(), 2 * 4096);
    };
    // The faces' boxes joined as the body joins them, an empty face's being all zeros.
    auto facesBox = [](const dntklLibBody& body, double* box) {
        body.GetFace(0)->GetBox(box);
        for (int f = 1; f < body.GetFaceCount(); ++f) {
            double b[6];
            body.GetFace(f)->GetBox(b);
            for (int a = 0; a < 3; ++a) {
                box[a] = std::min(box[a], b[a]);
                box[a + 3] = std::max(box[a + 3], b[a + 3]);
            }
        }
    };
    auto expectBox = [&](const dntklLibBody& body, const double* expected) {
        double box[6];
        body.GetBox(box);
        for (int a = 0; a < 6; ++a)
            EXPECT_EQ(box[a], expected[a]) << a;
    };
    // Each body checked right after its build: a build elsewhere moves the watched generations on.
    dntklLibBody plain(0, 0), moved(1, 0), emptied(2, 0);
    build(plain);
    double box[6];
    facesBox(plain, box);
    const double expected[6] = {5, 5, -25, 15, 13, -23};
    for (int a = 0; a < 6; ++a)
        ASSERT_EQ(box[a], expected[a]);
    expectBox(plain, expected);
    // A face without facets, and a vertex moved after the connectivity, count as they always have.
    build(emptied);
    emptied.CreateFace(99, 0);
    facesBox(emptied, box);
    EXPECT_EQ(box[2], -25.0);
    EXPECT_EQ(box[5], 0.0);
    expectBox(emptied, box);
    build(moved);
    const double far[3] = {-40.0, 7.0, 8.0};
    moved.GetVertex(3)->SetPosition(far);
    facesBox(moved, box);
    EXPECT_EQ(box[0], -40.0);
    expectBox(moved, box);
}

TEST(Body, FirstReaderGivesEveryFacetTheEdgesItsCornersChainsGive) {
    // Neither the build nor the connectivity makes edges; the first reader builds them all, and a
    // reader after a change mends those given since and those a facet made since lacks.
    dntklLibBody body(0, 0);
    dntklTriangleSet set;
    for (int side = 0; side < 6; ++side) {
        BoxSideTriangles(side, 10, 8, 2, 0.1, set);
        body.AddTriangles(set, 1.0);
    }
    ASSERT_GT(body.GetFace(0)->GetFacetCount(), 2 * 4096);
    auto expectChainsEdges = [&] {
        for (int f = 0; f < body.GetFaceCount(); ++f)
            for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i) {
                const dntklLibFacet* facet = body.GetFace(f)->GetFacet(i);
                dntklLibVertex* const* v = facet->GetLibVertices();
                for (int k = 0; k < 3; ++k) {
                    ASSERT_NE(facet->GetEdges()[k], nullptr) << f << " " << i;
                    ASSERT_EQ(facet->GetEdges()[k], v[k]->FindEdge(v[(k + 1) % 3]))
                        << f << " " << i << " " << k;
                }
            }
    };
    body.BuildConnectivity();
    for (int f = 0; f < body.GetFaceCount(); ++f)
        ASSERT_FALSE(body.GetFace(f)->GetFacet(0)->HasEdgeSlots());
    expectChainsEdges();
    dntklLibFace* face = body.GetFace(1);
    ASSERT_NE(face->CreateFacet(face->AddVertex(50, 50, 50, 0), face->AddVertex(51, 50, 50, 0),
                                face->AddVertex(50, 51, 50, 0), 99, 0),
              nullptr);
    body.BuildConnectivity();
    expectChainsEdges();
    dntklLibFacet* turned = body.GetFace(0)->GetFacet(5);
    dntkl3DEdge* const* e = turned->GetEdges();
    turned->SetEdges(e[1], e[2], e[0]);
    body.EnsureEdges();
    expectChainsEdges();
}

namespace {

/// Every vertex's facet list holds the facets that use it, each once, in face and facet order.
void ExpectListedInFacetOrder(const dntklLibBody& body, const char* what) {
    // Each vertex's next entry, as the facets come in order.
    std::vector<int> next(static_cast<size_t>(body.GetVertexCount()), 0);
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i) {
            const dntklLibFacet* facet = body.GetFace(f)->GetFacet(i);
            for (int k = 0; k < 3; ++k) {
                const dntklLibVertex* corner = facet->GetLibVertices()[k];
                int& at = next[static_cast<size_t>(corner->GetId())];
                if (at >= corner->Facets().GetCount() || corner->Facets().begin()[at++] != facet) {
                    ADD_FAILURE() << what << ": face " << f << " facet " << i << " corner " << k;
                    return;
                }
            }
        }
    for (int v = 0; v < body.GetVertexCount(); ++v)
        ASSERT_EQ(next[static_cast<size_t>(v)], body.GetVertex(v)->GetFacetCount())
            << what << ": vertex " << v;
}

} // namespace

TEST(Body, ConnectivityListsEachFacetAtItsCornersInFacetOrderWhateverCameBetween) {
    // Faces large enough to be listed on threads and small ones listed on this thread, one face whose
    // points lie too close to be merged on threads, and lists or facets changed between the faces and
    // the connectivity: the lists are those one pass over the facets in order makes.
    dntklTriangleSet crowded;
    constexpr int Across = 70;
    for (int row = 0; row < Across; ++row)
        for (int i = 0; i < Across; ++i)
            crowded.Points.insert(crowded.Points.end(), {0.1 * i, 0.1 * row, 1.5});
    for (int row = 0; row + 1 < Across; ++row)
        for (int i = 0; i + 1 < Across; ++i) {
            const int a = row * Across + i, b = a + 1, c = a + Across, d = c + 1;
            crowded.Triangles.insert(crowded.Triangles.end(), {a, b, d, a, d, c});
        }
    // A point within reach of another of the set, which merges into it.
    crowded.Points.insert(crowded.Points.end(), {0.3 + 2e-6, 0.0, 1.5});
    crowded.Triangles.insert(crowded.Triangles.end(), {3, Across * Across, Across + 4});
    auto boxSides = [](dntklLibBody& body, double z) {
        dntklTriangleSet set;
        for (int side : {0, 2, 4}) {
            BoxSideTriangles(side, 10, 8, 2, 0.13, set);
            for (size_t p = 2; p < set.Points.size(); p += 3)
                set.Points[p] += z;
            body.AddTriangles(set, 1.0);
        }
    };
    struct Case {
        const char* What;
        void (*Between)(dntklLibBody& body, const dntklTriangleSet& crowded);
    };
    const Case cases[] = {
        {"the faces alone", [](dntklLibBody&, const dntklTriangleSet&) {}},
        {"a face merged one point at a time",
         [](dntklLibBody& body, const dntklTriangleSet& crowded) { body.AddTriangles(crowded, 1.0); }},
        {"a facet destroyed",
         [](dntklLibBody& body, const dntklTriangleSet&) {
             body.GetFace(0)->RemoveFacet(body.GetFace(0)->GetFacet(7));
         }},
        {"a list cleared",
         [](dntklLibBody& body, const dntklTriangleSet&) { body.GetVertex(11)->ClearFacets(); }},
        {"a facet made over the faces' vertices",
         [](dntklLibBody& body, const dntklTriangleSet&) {
             body.GetFace(1)->CreateFacet(body.GetVertex(0), body.GetVertex(1), body.GetVertex(2), 99, 0);
         }},
        {"another body's faces",
         [](dntklLibBody&, const dntklTriangleSet& crowded) {
             dntklLibBody other(1, 0);
             other.AddTriangles(crowded, 1.0);
         }},
    };
    for (const Case& c : cases) {
        dntklLibBody body(0, 0);
        boxSides(body, 0.0);
        ASSERT_GT(body.GetFace(0)->GetFacetCount(), 2 * 4096);
        ASSERT_LT(body.GetFace(2)->GetFacetCount(), 4096);
        c.Between(body, crowded);
        boxSides(body, 0.5);
        body.BuildConnectivity();
        ExpectListedInFacetOrder(body, c.What);
        // Faces added after the connectivity are listed with the rest by the next one.
        c.Between(body, crowded);
        boxSides(body, 1.0);
        body.BuildConnectivity();
        ExpectListedInFacetOrder(body, c.What);
    }
    // Unless something came between, AddTriangles lists the facets as it makes them.
    dntklLibBody body(0, 0);
    boxSides(body, 0.0);
    ExpectListedInFacetOrder(body, "before the connectivity");
}

TEST(Body, ResetKeepsGeometryAndClearsResults) {
    dntklLibBody body(0, 0);
    AddBoxSides(body, 2, 2, 2, 1);
    dntklLibFacet* facet = body.GetFace(0)->GetFacet(0);
    facet->SetValue(3.0);
    facet->SetVisitedMark(1);
    facet->SetDetails(std::make_unique<dntklFacetDetails>());
    const double nz = facet->Normal()[2];
    dntklLibFacet* neighbour = facet->GetNeighbour(0);
    body.ResetResults();
    EXPECT_EQ(facet->GetValue(), -1.0);
    EXPECT_EQ(facet->GetVisitedMark(), 0);
    EXPECT_EQ(facet->GetDetails(), nullptr);
    EXPECT_EQ(facet->Normal()[2], nz);
    EXPECT_EQ(facet->GetNeighbour(0), neighbour);
}

TEST(Body, ClosedBoxHasANeighbourAcrossEveryEdge) {
    dntklLibBody body(0, 0);
    const int facets = AddBoxSides(body, 3, 2, 1, 1);
    EXPECT_EQ(facets, 2 * (6 + 3 + 2) * 2);
    for (int f = 0; f < body.GetFaceCount(); ++f)
        for (int i = 0; i < body.GetFace(f)->GetFacetCount(); ++i)
            for (int k = 0; k < 3; ++k)
                ASSERT_NE(body.GetFace(f)->GetFacet(i)->GetNeighbour(k), nullptr);
    // Euler: V - E + F = 2 for a closed shell.
    EXPECT_EQ(body.GetVertexCount() - body.GetEdgeCount() + facets, 2);
}

TEST(Facet, PlaneCrossingIgnoresParallelFacetsAndCountsATouchedVertex) {
    FaceFixture f;
    dntklLibFacet* facet = f.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    f.body.BuildConnectivity();
    const double origin[3] = {0, 0, 0};
    const double flat[3] = {0, 0, 1}, throughVertex[3] = {1, 0, 0}, slanted[3] = {1, 1, 0};
    const double middle[3] = {0.3, 0, 0};
    EXPECT_EQ(facet->CrossesPlane(origin, flat), 0);
    EXPECT_EQ(facet->CrossesPlane(origin, throughVertex), 1);
    EXPECT_EQ(facet->CrossesPlane(middle, throughVertex), 1);
    const double far[3] = {5, 5, 0};
    EXPECT_EQ(facet->CrossesPlane(far, slanted), 0);
}

TEST(VertexHash, EleventhVertexSplitsALeafAndSplitPlaneVerticesGoToBothHalves) {
    dntklKdTreeHash hash(1e-5);
    hash.SetLeafCapacity(10);
    dntklVertexArray vertices;
    // The root's extents are equal, so it splits across z, at 0.
    for (int i = 0; i < 10; ++i)
        dntklMergeVertex(hash, vertices, i, 0, i < 5 ? -1.0 : 1.0, 0);
    EXPECT_EQ(hash.Depth(), 0);
    dntklMergeVertex(hash, vertices, 0, 0, 0, 0);
    EXPECT_EQ(hash.Depth(), 1);
    std::vector<kdTree*> leaves;
    hash.CollectLeaves(vertices.back().get(), leaves);
    EXPECT_EQ(leaves.size(), 2u);
    EXPECT_EQ(dntklMergeVertex(hash, vertices, 3e-6, 0, 0, 0), vertices.back().get());
    // Positions outside the hash's region, or not numbers at all, are refused rather than stored.
    EXPECT_EQ(dntklMergeVertex(hash, vertices, 2e12, 0, 0, 0), nullptr);
    EXPECT_EQ(dntklMergeVertex(hash, vertices, std::nan(""), 0, 0, 0), nullptr);
    EXPECT_EQ(vertices.size(), 11u);
}

TEST(VertexGrid, FindsTheFirstVertexAddedWithinReachWhereverTheCellsEnd) {
    // Points about cell borders (every 2^-12) and clusters a few 1e-6 apart, so that a point has
    // several vertices within reach, some across a border; the grid grows several times on the way.
    // Each answer is the one a search through every vertex gives.
    dntklVertexGrid grid;
    dntklVertexArray vertices;
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    auto around = [&](double unit) {
        return std::floor(next() * 40) / 4096.0 * unit + (next() - 0.5) * 3e-5;
    };
    auto firstWithinReach = [&](const double* p) -> dntklLibVertex* {
        for (const auto& v : vertices) {
            const double* q = v->Position();
            if (std::fabs(p[0] - q[0]) < 1e-5 && std::fabs(p[1] - q[1]) < 1e-5 &&
                std::fabs(p[2] - q[2]) < 1e-5)
                return v.get();
        }
        return nullptr;
    };
    for (int i = 0; i < 3000; ++i) {
        // The table given back now and then, as a finished body gives it back, and entered again.
        if (i % 700 == 699) {
            grid.SetAside();
            grid.Restore(i % 1400 == 699 ? 1 : 4);
        }
        const double p[3] = {around(1.0), around(-1.0), i % 3 ? around(1e6) : 0.0};
        dntklLibVertex* expected = firstWithinReach(p);
        ASSERT_EQ(grid.FindNear(p), expected) << i;
        if (!expected && i % 2 == 0) {
            vertices.push_back(std::make_unique<dntklLibVertex>(p[0], p[1], p[2], i, 0));
            grid.Add(vertices.back().get());
        }
    }
    EXPECT_GT(grid.GetCount(), 600u);
    const double outside[][3] = {{1e12, 0, 0}, {0, -1e12, 0}, {0, 0, std::nan("")}, {2e12, 0, 0}};
    for (const auto& p : outside)
        EXPECT_FALSE(dntklVertexGrid::Holds(p));
    const double inside[3] = {9.99e11, -9.99e11, 0};
    EXPECT_TRUE(dntklVertexGrid::Holds(inside));
}

TEST(Body, FacesAddedAfterTheConnectivityMergeIntoTheVerticesBefore) {
    // The connectivity gives back the vertex index's table; the next face's corners still merge.
    dntklLibBody together(0, 0), apart(1, 0);
    dntklTriangleSet set;
    for (int side = 0; side < 6; ++side) {
        BoxSideTriangles(side, 10, 8, 2, 0.5, set);
        together.AddTriangles(set, 1.0);
        apart.AddTriangles(set, 1.0);
        apart.BuildConnectivity();
        if (side % 2)
            apart.AddVertex(0, 0, 0, 0);
    }
    together.BuildConnectivity();
    ASSERT_EQ(apart.GetVertexCount(), together.GetVertexCount());
    EXPECT_EQ(apart.GetVertexCount() - apart.GetEdgeCount() + apart.GetTotalFacetCount(), 2);
}

TEST(VertexHash, LongestAxisTiesPickTheLaterAxis) {
    EXPECT_EQ(kdTree::LongestAxis(2, 2, 1), 1);
    EXPECT_EQ(kdTree::LongestAxis(3, 2, 1), 0);
    EXPECT_EQ(kdTree::LongestAxis(1, 1, 1), 2);
    EXPECT_EQ(kdTree::LongestAxis(2, 1, 2), 2);
}

} // namespace

TEST(BlockStore, ArraysGivenBackServeLaterArraysWithTheirWholeLength) {
    // Sizes no other test asks for. A large array given back is kept and serves a later one it can
    // hold (not one below half its length); given back again, it keeps its whole length.
    const size_t large = (size_t{37} << 20) + 123, smaller = size_t{30} << 20, small = size_t{4} << 20;
    auto* first = static_cast<unsigned char*>(dntklBlockStore::MapArrayUntouched(large));
    first[large - 1] = 1;
    dntklBlockStore::UnmapArray(first, large);
    void* second = dntklBlockStore::MapArrayUntouched(smaller);
    EXPECT_EQ(second, first);
    dntklBlockStore::UnmapArray(second, smaller);
    void* other = dntklBlockStore::MapArrayUntouched(small);
    EXPECT_NE(other, first);
    auto* third = static_cast<unsigned char*>(dntklBlockStore::MapArrayUntouched(large));
    EXPECT_EQ(third, first);
    third[large - 1] = 2;
    dntklBlockStore::UnmapArray(third, large);
    dntklBlockStore::UnmapArray(other, small);
}

TEST(BlockStore, SharedBatchesTakeWhatTheLastChunkOfTheirSizeLeft) {
    // A block size no other test asks for. The first batch maps a chunk of whole huge pages; the next
    // of the size starts where it ended, the one after no longer fits and maps its own.
    const size_t size = 488, first = 3000, next = 1100;
    dntklBlockStore::Batches owner;
    auto* chunk = static_cast<unsigned char*>(dntklBlockStore::ReserveShared(size, first, 2, owner));
    ASSERT_NE(chunk, nullptr);
    auto* after = static_cast<unsigned char*>(dntklBlockStore::ReserveShared(size, next, 2, owner));
    EXPECT_EQ(after, chunk + first * size);
    auto* other = static_cast<unsigned char*>(dntklBlockStore::ReserveShared(size, next, 2, owner));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other < chunk || other >= chunk + (size_t{2} << 20));
    EXPECT_EQ(dntklBlockStore::ReserveShared(size, 100, 2, owner), nullptr);
    // Another owner's batch does not take this owner's room.
    dntklBlockStore::Batches another;
    auto* elsewhere = static_cast<unsigned char*>(dntklBlockStore::ReserveShared(size, next, 2, another));
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_TRUE(elsewhere < other || elsewhere >= other + (size_t{2} << 20));
    // The room left is cleared, as a new chunk's is.
    EXPECT_EQ(std::count(after, after + size * next, 0), static_cast<std::ptrdiff_t>(size * next));
}

TEST(BlockStore, BlocksGivenBackOnAnotherThreadServeTheThreadThatMadeThem) {
    // A kept thread makes blocks, the thread that ends their owner gives them back: the next blocks
    // the kept thread makes are those, not fresh memory. A block size no other test asks for.
    constexpr size_t Size = 472, Count = 100000;
    std::vector<void*> first(Count), second;
    std::thread maker([&] {
        for (void*& block : first)
            block = dntklBlockStore::Allocate(Size);
    });
    maker.join();
    for (void* block : first)
        dntklBlockStore::Release(block, Size);
    // This thread keeps up to two runs of 8192 for itself and passed the rest on.
    std::thread again([&] {
        for (size_t k = 0; k < Count - 2 * 8192; ++k)
            second.push_back(dntklBlockStore::Allocate(Size));
    });
    again.join();
    std::sort(first.begin(), first.end());
    const auto reused = std::count_if(second.begin(), second.end(), [&](void* block) {
        return std::binary_search(first.begin(), first.end(), block);
    });
    EXPECT_GE(reused, static_cast<std::ptrdiff_t>(Count - 3 * 8192));
}

TEST(BlockStore, ABodyBuiltForEachRunHoldsTheMemoryOfOne) {
    // A host builds a body for each run and ends it after. The chunks its facets, vertices, edges, lists
    // and grid cells were cut from go with it, so the memory held stays that of one body, where it grew
    // by a body's worth each time. Two bodies: a box, whose faces are made on threads, and a plate with
    // two points too close to be merged there, whose vertices are made one by one on this thread.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP()
        << "the address sanitizer keeps freed memory aside for a while, which the resident size counts";
#endif
    std::vector<dntklTriangleSet> box(6);
    for (int side = 0; side < 6; ++side)
        BoxSideTriangles(side, 20, 20, 2, 0.1, box[side]);
    std::vector<dntklTriangleSet> plate(2);
    BoxSideTriangles(0, 20, 20, 2, 0.1, plate[0]);
    BoxSideTriangles(1, 20, 20, 2, 0.1, plate[1]);
    plate[0].Points.insert(plate[0].Points.end(),
                           {plate[0].Points[0] + 1e-5, plate[0].Points[1], plate[0].Points[2]});
    plate[0].Triangles.insert(plate[0].Triangles.end(), {static_cast<int>(plate[0].Points.size() / 3) - 1,
                                                         plate[0].Triangles[1], plate[0].Triangles[2]});
    auto resident = [] {
        long pages = 0, present = 0;
        if (std::FILE* file = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(file, "%ld %ld", &pages, &present) != 2)
                present = 0;
            std::fclose(file);
        }
        return present * 4096L;
    };
    for (const auto* sets : {&box, &plate}) {
        auto build = [&] {
            auto body = std::make_unique<dntklLibBody>(0, 0);
            for (const dntklTriangleSet& set : *sets)
                body->AddTriangles(set, 1.0);
            body->BuildConnectivity();
            int cancel = 0;
            body->BuildGridForRun(body->GetMeanFacetSize() * 0.45, dntklUniformGridKind, nullptr, cancel, 4);
            EXPECT_EQ(body->IsGridValid(), 1);
            return body;
        };
        const long before = resident();
        long held = 0;
        {
            auto body = build();
            held = resident() - before;
        }
        ASSERT_GT(held, 20L << 20);
        const long afterFirst = resident();
        for (int run = 0; run < 3; ++run)
            build();
        // What the three builds leave is the threads' own chunks, not whole bodies: a tenth of a body
        // when this test runs alone, up to a quarter after the program's other tests on a busy machine.
        // Bodies kept would leave three times one.
        EXPECT_LT(resident() - afterFirst, held / 2)
            << (sets == &box ? "box" : "plate") << ": one body holds " << held;
    }
}

namespace {

/// The body made by AddTriangles from the sets in turn, and the same made corner by corner through
/// AddVertex, agree on their vertices, facets and edges.
void ExpectMergedAsOneVertexAtATime(const std::vector<dntklTriangleSet>& sets, double scale) {
    dntklLibBody together(0, 0), oneByOne(1, 0);
    for (const dntklTriangleSet& set : sets) {
        const int made = together.AddTriangles(set, scale);
        dntklLibFace* face = oneByOne.CreateFace(oneByOne.GetFaceCount(), 0);
        int expected = 0;
        for (size_t t = 0; t < set.Triangles.size() / 3; ++t) {
            dntklLibVertex* corners[3];
            for (int c = 0; c < 3; ++c) {
                const double* p = &set.Points[3 * static_cast<size_t>(set.Triangles[3 * t + c])];
                corners[c] = oneByOne.AddVertex(scale * p[0], scale * p[1], scale * p[2], 0);
            }
            expected +=
                face->CreateFacet(corners[2], corners[1], corners[0], static_cast<int>(t), 0) != nullptr;
        }
        ASSERT_EQ(made, expected);
        ASSERT_EQ(together.GetVertexCount(), oneByOne.GetVertexCount());
    }
    for (int v = 0; v < together.GetVertexCount(); ++v)
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(together.GetVertex(v)->Position()[i], oneByOne.GetVertex(v)->Position()[i]);
    // The edges as one pass over the facets in order makes them (AddTriangles makes them while its
    // threads make the facets).
    oneByOne.BuildEdges(1);
    ASSERT_EQ(together.GetEdgeCount(), oneByOne.GetEdgeCount());
    for (int v = 0; v < together.GetVertexCount(); ++v)
        EXPECT_EQ(together.GetVertex(v)->GetEdgeCount(), oneByOne.GetVertex(v)->GetEdgeCount());
    auto ends = [](const dntkl3DEdge* edge) {
        return edge ? std::make_pair(edge->First->GetId(), edge->Second->GetId()) : std::make_pair(-1, -1);
    };
    for (int f = 0; f < together.GetFaceCount(); ++f) {
        const dntklLibFace* built = together.GetFace(f);
        const dntklLibFace* face = oneByOne.GetFace(f);
        ASSERT_EQ(built->GetFacetCount(), face->GetFacetCount());
        for (int i = 0; i < built->GetFacetCount(); ++i) {
            EXPECT_EQ(built->GetFacet(i)->GetId(), face->GetFacet(i)->GetId());
            for (int c = 0; c < 3; ++c) {
                ASSERT_EQ(built->GetFacet(i)->GetLibVertices()[c]->GetId(),
                          face->GetFacet(i)->GetLibVertices()[c]->GetId());
                ASSERT_NE(built->GetFacet(i)->GetEdges()[c], nullptr);
                EXPECT_EQ(ends(built->GetFacet(i)->GetEdges()[c]), ends(face->GetFacet(i)->GetEdges()[c]));
            }
        }
    }
}

/// Triangles over a grid of points, two per square, with a collapsed one every so often.
std::vector<int> GridTriangles(int columns, int rows) {
    std::vector<int> triangles;
    for (int row = 0; row + 1 < rows; ++row)
        for (int i = 0; i + 1 < columns; ++i) {
            const int a = row * columns + i, b = a + 1, c = a + columns, d = c + 1;
            triangles.insert(triangles.end(), {a, b, d, a, d, c});
            if ((row + i) % 97 == 0)
                triangles.insert(triangles.end(), {b, c, b});
        }
    return triangles;
}

} // namespace

TEST(Body, TrianglesMergeTheirCornersAsOneVertexAtATimeWould) {
    // Rows of points 1e-5 to 3e-5 apart beside plain ones: the near ones merge into the first vertex
    // within reach, as a body adding each corner through AddVertex shows. Rows enough for the points to
    // be sorted and compared on several threads.
    dntklTriangleSet crowded;
    const double gaps[] = {0.0, 0.4e-5, 0.9e-5, 1.2e-5, 2.2e-5, 0.5, 1.0, 1.5};
    const int rows = 1600;
    for (int row = 0; row < rows; ++row)
        for (double gap : gaps)
            crowded.Points.insert(crowded.Points.end(), {gap + 2.0 * row, 0.3 * row, row % 2 ? 1e-5 : 0.0});
    const int perRow = static_cast<int>(std::size(gaps));
    for (int row = 0; row + 1 < rows; ++row)
        for (int i = 0; i + 1 < perRow; ++i) {
            const int a = row * perRow + i, b = a + 1, c = a + perRow, d = c + 1;
            crowded.Triangles.insert(crowded.Triangles.end(), {a, b, d, a, d, c, b, c, a});
        }
    ExpectMergedAsOneVertexAtATime({crowded}, 2.0);

    // Sets whose points lie far apart, merged on threads: a plate on the cells' borders (every half
    // unit is one), then a second over it whose points lie at, near (within 1e-5, across a border
    // too) and just beyond reach of the first's, and a third that shares nothing.
    const int columns = 120, gridRows = 110;
    dntklTriangleSet plate, over, apart;
    const double offsets[] = {0.0, 0.6e-5, -0.9e-5, 1.1e-5, -2e-5, 0.3e-5};
    for (int row = 0; row < gridRows; ++row)
        for (int i = 0; i < columns; ++i) {
            const double x = 0.5 * i, y = 0.5 * row;
            plate.Points.insert(plate.Points.end(), {x, y, 0.0});
            const double d = offsets[(row * columns + i) % std::size(offsets)];
            over.Points.insert(over.Points.end(), {x + d, y - d, (row + i) % 2 ? d : 0.0});
            apart.Points.insert(apart.Points.end(), {x, y, 3.0});
        }
    plate.Triangles = over.Triangles = apart.Triangles = GridTriangles(columns, gridRows);
    ExpectMergedAsOneVertexAtATime({plate, over, apart}, 1.0);

    // One set of two such plates 0.4e-5 apart, the second's points after all of the first's: each near
    // pair lies in ranges far apart, which other threads take.
    dntklTriangleSet twice = plate;
    const int half = static_cast<int>(plate.Points.size() / 3);
    for (int i = 0; i < half; ++i)
        twice.Points.insert(twice.Points.end(), {plate.Points[3 * i] + 0.4e-5, plate.Points[3 * i + 1], 0.0});
    for (int corner : plate.Triangles)
        twice.Triangles.push_back(corner + half);
    ExpectMergedAsOneVertexAtATime({twice}, 1.0);
    // The same with each near pair across a border of the cells (every half unit is one), 0.6e-5 apart.
    dntklTriangleSet across = plate;
    for (int i = 0; i < half; ++i) {
        across.Points[3 * i] += 0.3e-5;
        across.Points.insert(across.Points.end(),
                             {plate.Points[3 * i] - 0.3e-5, plate.Points[3 * i + 1], 0.0});
    }
    across.Triangles = twice.Triangles;
    ExpectMergedAsOneVertexAtATime({across}, 1.0);
}
