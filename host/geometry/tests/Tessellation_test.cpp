// Tessellation ids and the outward fin order.
#include "host/geometry/BrepTopology.h"
#include "host/geometry/Tessellation.h"
#include "host/geometry/tests/Primitives.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace kv::host {
namespace {

// Takes the start point of each of the facet's three fins, numbered 3 * facet to 3 * facet + 2
// (12, 13 and 14 for facet 4), so the direction of the cross product follows from the fin order
// alone. The result is not normalised: its length is twice the facet's area, so a collapsed facet
// gives a vector near zero that must not be normalised.
gp_Vec FacetNormal(const BodyMesh& mesh, int facet) {
    gp_Pnt corners[3];
    for (int i = 0; i < 3; ++i) {
        int start, end;
        EXPECT_TRUE(mesh.FinVertices(3 * facet + i, &start, &end));
        double p[3];
        EXPECT_TRUE(mesh.VertexPoint(start, p));
        corners[i] = gp_Pnt(p[0], p[1], p[2]);
    }
    return gp_Vec(corners[0], corners[1]).Crossed(gp_Vec(corners[1], corners[2]));
}

// Pairs each face with its index in topology.Faces(), so the face numbers given to FacetsOfFace
// later are positions in that same list.
std::vector<std::pair<int, TopoDS_Face>> AllFaces(const BrepTopology& topology) {
    std::vector<std::pair<int, TopoDS_Face>> faces;
    for (int f = 0; f < static_cast<int>(topology.Faces().size()); ++f)
        faces.emplace_back(f, topology.Faces()[f].face);
    return faces;
}

TEST(Tessellation, PlateTopFaceFacetsGiveTheOutwardNormalByFinOrder) {
    const BrepTopology topology(test::PlateWithHole());
    BodyMesh mesh;
    ASSERT_TRUE(mesh.Build(topology.Shape(), AllFaces(topology), 0, 0));
    int top = -1, bottom = -1;
    for (int f = 0; f < static_cast<int>(topology.Faces().size()); ++f) {
        double u0, u1, v0, v1;
        BRepTools::UVBounds(topology.Faces()[f].face, u0, u1, v0, v1);
        gp_Pnt p;
        gp_Vec n;
        // BRepGProp_Face takes the face's orientation into account, so this is the outward normal
        // even for a reversed face. The middle of the parameter range may fall inside the hole,
        // which does no harm: a plane has the same normal everywhere.
        BRepGProp_Face(topology.Faces()[f].face).Normal((u0 + u1) / 2, (v0 + v1) / 2, p, n);
        // The faces are found by direction and height, top at z = 10 and bottom at z = 0, so the
        // test does not depend on the order in which the topology lists them.
        if (n.Z() > 0.99 && std::fabs(p.Z() - 10) < 1e-9)
            top = f;
        if (n.Z() < -0.99 && std::fabs(p.Z()) < 1e-9)
            bottom = f;
    }
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);
    const std::vector<int> topFacets = mesh.FacetsOfFace(top);
    ASSERT_FALSE(topFacets.empty());
    for (int facet : topFacets)
        EXPECT_GT(FacetNormal(mesh, facet).Normalized().Z(), 1 - 1e-12);
    for (int facet : mesh.FacetsOfFace(bottom))
        EXPECT_LT(FacetNormal(mesh, facet).Normalized().Z(), -1 + 1e-12);
}

TEST(Tessellation, IdsAreStableAndFinsChainAroundTheirFacet) {
    const BrepTopology topology(test::Cylinder());
    BodyMesh first, second;
    ASSERT_TRUE(first.Build(topology.Shape(), AllFaces(topology), 0, 0));
    ASSERT_TRUE(second.Build(topology.Shape(), AllFaces(topology), 0, 0));
    ASSERT_EQ(first.FacetCount(), second.FacetCount());
    for (int f = 0; f < first.FacetCount(); ++f) {
        std::array<int, 3> a, b;
        ASSERT_TRUE(first.FacetCorners(f, &a));
        ASSERT_TRUE(second.FacetCorners(f, &b));
        EXPECT_EQ(a, b);
        for (int i = 0; i < 3; ++i) {
            int s, e, ns, ne;
            ASSERT_TRUE(first.FinVertices(3 * f + i, &s, &e));
            // The modulo closes the ring: for facet 2 the fins 6, 7 and 8 are followed by 7, 8 and
            // 6, and each must start at the vertex where the one before it ends.
            ASSERT_TRUE(first.FinVertices(3 * f + (i + 1) % 3, &ns, &ne));
            EXPECT_EQ(e, ns);
        }
    }
    int s, e;
    // Valid fin ids run from 0 to 3 * FacetCount() - 1, so these two calls probe the first id past
    // each end.
    EXPECT_FALSE(first.FinVertices(3 * first.FacetCount(), &s, &e));
    EXPECT_FALSE(first.FinVertices(-1, &s, &e));
}

TEST(Tessellation, EveryFacetOfASolidPointsAwayFromItsInside) {
    // A sphere centred at the origin: the outward normal points away from the centre.
    const BrepTopology topology(test::Sphere());
    BodyMesh mesh;
    ASSERT_TRUE(mesh.Build(topology.Shape(), AllFaces(topology), 0, 0));
    ASSERT_GT(mesh.FacetCount(), 0);
    for (int f = 0; f < mesh.FacetCount(); ++f) {
        std::array<int, 3> c;
        ASSERT_TRUE(mesh.FacetCorners(f, &c));
        double p[3];
        mesh.VertexPoint(c[0], p);
        const gp_Vec normal = FacetNormal(mesh, f);
        if (normal.Magnitude() < 1e-12)
            continue; // a collapsed facet at a pole has no direction
        // One corner is enough: every point of the facet's plane has the same dot product with its
        // normal. With the centre at the origin the corner's position doubles as the outward
        // direction.
        EXPECT_GT(normal.Dot(gp_Vec(p[0], p[1], p[2])), 0);
    }
}

// Reads the corners through FacetCorners, while FacetNormal goes through the fins, so the
// summaries built on this check the corner order independently of the fin order.
gp_Pnt Corner(const BodyMesh& mesh, int facet, int i) {
    std::array<int, 3> corners;
    EXPECT_TRUE(mesh.FacetCorners(facet, &corners));
    double p[3];
    EXPECT_TRUE(mesh.VertexPoint(corners[i], p));
    return gp_Pnt(p[0], p[1], p[2]);
}

/// Longest edge squared over area; 0 for a collapsed facet.
double ShapeRatio(const BodyMesh& mesh, int facet) {
    const gp_Pnt a = Corner(mesh, facet, 0), b = Corner(mesh, facet, 1), c = Corner(mesh, facet, 2);
    const double area = gp_Vec(a, b).Crossed(gp_Vec(a, c)).Magnitude() / 2;
    // A right-angled facet with legs 100 and 2 has a longest edge squared of 10004 and an area of
    // 100, so its ratio is about 100; an equilateral one has about 2.31, the least a triangle can
    // have.
    const double longest = std::max({a.SquareDistance(b), b.SquareDistance(c), c.SquareDistance(a)});
    // The limit is relative to the edge length, so it works alike for small and large bodies. The
    // 0 keeps a collapsed facet from ever becoming the worst one in Summarise.
    return area > 1e-12 * longest ? longest / area : 0;
}

struct MeshSummary {
    double volume = 0;             ///< signed, by the divergence theorem over the outward facets
    std::vector<double> faceAreas; ///< per face index
    bool closed = true;            ///< every edge met once in each direction
    double worstShape = 0;
};

// Makes one pass over the facets, face by face, to add up areas and signed volume and to collect
// directed edges, then a second pass over the edges to decide whether the mesh is closed.
MeshSummary Summarise(const BodyMesh& mesh, int faceCount) {
    MeshSummary summary;
    summary.faceAreas.assign(faceCount, 0);
    // Edges by their end positions (micrometre keys for millimetre bodies): vertex ids are per face.
    using Key = std::array<long long, 3>;
    auto key = [](const gp_Pnt& p) {
        return Key{std::llround(p.X() * 1e6), std::llround(p.Y() * 1e6), std::llround(p.Z() * 1e6)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    const std::vector<std::vector<int>> byFace = mesh.FacetsByFace(faceCount);
    for (int face = 0; face < faceCount; ++face) {
        // The grouping made for all faces at once must agree, order included, with the list asked
        // for one face at a time.
        EXPECT_EQ(byFace[std::size_t(face)], mesh.FacetsOfFace(face)) << "face " << face;
        for (int facet : mesh.FacetsOfFace(face)) {
            const gp_Pnt p[3] = {Corner(mesh, facet, 0), Corner(mesh, facet, 1), Corner(mesh, facet, 2)};
            summary.faceAreas[face] += gp_Vec(p[0], p[1]).Crossed(gp_Vec(p[0], p[2])).Magnitude() / 2;
            // Each facet spans a tetrahedron with the origin, counted positive when the facet
            // faces away from it and negative otherwise, so a closed mesh sums to its volume
            // wherever the origin lies. Corners (1,0,0), (0,1,0), (0,0,1) add 1/6.
            summary.volume += gp_Vec(p[0].XYZ()).Dot(gp_Vec(p[1].XYZ()).Crossed(gp_Vec(p[2].XYZ()))) / 6;
            summary.worstShape = std::max(summary.worstShape, ShapeRatio(mesh, facet));
            for (int i = 0; i < 3; ++i) {
                const Key from = key(p[i]), to = key(p[(i + 1) % 3]);
                if (from != to)
                    ++directed[{from, to}];
            }
        }
    }
    // A facet running A to B needs a neighbour running B to A. An open border leaves an edge
    // without its reverse, and a flipped facet makes the counts differ. Counts are compared with
    // each other, not with 1, so an edge met twice each way passes too.
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (back == directed.end() || back->second != count)
            summary.closed = false;
    }
    return summary;
}

// A 100 × 2 side cut along its diagonal gives two facets with a ratio of about 100, well above the
// 60 that the needle test expects of the plain mesh.
TopoDS_Shape Strip() {
    return BRepPrimAPI_MakeBox(100, 2, 10).Shape();
}

TEST(Tessellation, ImprovementSplitsThinFacetsKeepingTheBodyClosedAndItsShape) {
    struct Case {
        const char* name;
        TopoDS_Shape (*shape)();
        double chordTolerance;
    } const cases[] = {
        {"strip", &Strip, 0.5},
        {"plate with hole", &test::PlateWithHole, 0.05},
        {"cylinder", &test::Cylinder, 0.01},
        {"filleted block", &test::FilletedBlock, 0.05},
        {"sphere", &test::Sphere, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrepTopology topology(c.shape());
        const int faceCount = static_cast<int>(topology.Faces().size());
        BodyMesh plain;
        ASSERT_TRUE(plain.Build(topology.Shape(), AllFaces(topology), c.chordTolerance, 0));
        const MeshSummary before = Summarise(plain, faceCount);
        for (int level : {1, 2, 3}) {
            SCOPED_TRACE(level);
            BodyMesh improved;
            ASSERT_TRUE(improved.Build(topology.Shape(), AllFaces(topology), c.chordTolerance, 0, level));
            const MeshSummary after = Summarise(improved, faceCount);
            EXPECT_EQ(before.closed, after.closed);
            // The volume and the face areas must agree to one part in 10^9, so refinement may cut
            // facets up but may not move the surface, not even closer to a curved face.
            EXPECT_NEAR(before.volume, after.volume, 1e-9 * std::fabs(before.volume));
            for (int face = 0; face < faceCount; ++face)
                EXPECT_NEAR(before.faceAreas[face], after.faceAreas[face], 1e-9 * before.faceAreas[face]);
            // No facet comes out worse than the plain mesh's worst; the thin ones get better.
            EXPECT_LE(after.worstShape, before.worstShape);
            // A clear gain is asked only where the plain mesh had a really thin facet; one that is
            // already well shaped may come out unchanged.
            if (before.worstShape > 4 * BodyMesh::ShapeBound(1)) {
                EXPECT_LT(after.worstShape, before.worstShape / 2);
            }
            EXPECT_GE(improved.FacetCount(), plain.FacetCount());
            // Facet ids run face after face.
            int next = 0;
            // If face 0 holds 12 facets, they must be 0 to 11 and face 1 must start at 12.
            for (int face = 0; face < faceCount; ++face)
                for (int facet : improved.FacetsOfFace(face))
                    EXPECT_EQ(next++, facet);
        }
        EXPECT_TRUE(before.closed);
    }
}

TEST(Tessellation, ImprovedStripHasNoNeedlesAndComesOutTheSameTwice) {
    const BrepTopology topology(Strip());
    const int faceCount = static_cast<int>(topology.Faces().size());
    BodyMesh plain, first, second;
    ASSERT_TRUE(plain.Build(topology.Shape(), AllFaces(topology), 0.5, 0));
    // The plain mesh's 100 × 2 sides are needles that a thickness analysis cannot measure.
    EXPECT_GT(Summarise(plain, faceCount).worstShape, 60);
    ASSERT_TRUE(first.Build(topology.Shape(), AllFaces(topology), 0.5, 0, 1));
    ASSERT_TRUE(second.Build(topology.Shape(), AllFaces(topology), 0.5, 0, 1));
    EXPECT_LE(Summarise(first, faceCount).worstShape, BodyMesh::ShapeBound(1));
    ASSERT_EQ(first.FacetCount(), second.FacetCount());
    ASSERT_EQ(first.VertexCount(), second.VertexCount());
    for (int f = 0; f < first.FacetCount(); ++f) {
        std::array<int, 3> a, b;
        first.FacetCorners(f, &a);
        second.FacetCorners(f, &b);
        EXPECT_EQ(a, b);
    }
    for (int v = 0; v < first.VertexCount(); ++v) {
        double p[3], q[3];
        first.VertexPoint(v, p);
        second.VertexPoint(v, q);
        // Compares the bytes without a tolerance, so the two builds must reach the very same
        // doubles.
        EXPECT_EQ(0, std::memcmp(p, q, sizeof p));
    }
    // The plain mesh's vertices keep their ids and points.
    for (int v = 0; v < plain.VertexCount(); ++v) {
        // Since the plain ids keep their points, any vertex added by a split has an id from
        // plain.VertexCount() on.
        double p[3], q[3];
        plain.VertexPoint(v, p);
        first.VertexPoint(v, q);
        EXPECT_EQ(0, std::memcmp(p, q, sizeof p));
    }
}

/// Longest edge squared over area of a facet.
double FacetShape(const BodyMesh& mesh, int facet) {
    std::array<int, 3> corners;
    EXPECT_TRUE(mesh.FacetCorners(facet, &corners));
    gp_Pnt p[3];
    for (int i = 0; i < 3; ++i) {
        double q[3];
        mesh.VertexPoint(corners[i], q);
        p[i] = gp_Pnt(q[0], q[1], q[2]);
    }
    const double longest =
        std::max({p[0].SquareDistance(p[1]), p[1].SquareDistance(p[2]), p[2].SquareDistance(p[0])});
    // There is no guard for a collapsed facet here, unlike in ShapeRatio: one that has length but
    // no area gives infinity and so fails the bound instead of passing as 0.
    return longest / (0.5 * gp_Vec(p[0], p[1]).Crossed(gp_Vec(p[0], p[2])).Magnitude());
}

// A tube of 1.15 m with a bore of radius 1.1 mm (millimetres here), meshed far coarser than its
// radius: each of its faces is a few dozen needles as long as the tube before refinement.
TEST(Tessellation, LongThinTubeHasNoNeedlesAndTheAngleItAsksAround) {
    // Both cylinders stand on the same base plane with the same height, so the bore runs right
    // through and leaves four faces: the outer wall, the bore wall and two ring-shaped ends.
    const TopoDS_Shape outside = BRepPrimAPI_MakeCylinder(1.6, 1150).Shape();
    const TopoDS_Shape bore = BRepPrimAPI_MakeCylinder(1.1, 1150).Shape();
    const BrepTopology topology(BRepAlgoAPI_Cut(outside, bore).Shape());
    const double angle = 0.2;
    BodyMesh plain, improved;
    // A chord tolerance of 69 is far larger than either radius, so the angle alone decides how
    // finely the circles are cut.
    ASSERT_TRUE(plain.Build(topology.Shape(), AllFaces(topology), 69, angle));
    ASSERT_TRUE(improved.Build(topology.Shape(), AllFaces(topology), 69, angle, 1));
    for (int face = 0; face < static_cast<int>(topology.Faces().size()); ++face) {
        SCOPED_TRACE(face);
        // Neighbouring normals turn by at most the angle, and not by half of it: a curve cut twice
        // as fine as asked holds four times the facets once its needles are split.
        const std::vector<int> facets = plain.FacetsOfFace(face);
        // A turn of 2π at 0.2 per step needs 31.4 steps, rounded up to 32. A wall has two facets
        // per step, and a ring end between 32 outer and 32 inner points also has 64, so one count
        // fits all the faces.
        EXPECT_EQ(2 * static_cast<int>(std::ceil(2 * M_PI / angle)), static_cast<int>(facets.size()));
        double worst = 0;
        for (int facet : improved.FacetsOfFace(face))
            worst = std::max(worst, FacetShape(improved, facet));
        EXPECT_LE(worst, BodyMesh::kSliverBound);
    }
}

} // namespace
} // namespace kv::host
