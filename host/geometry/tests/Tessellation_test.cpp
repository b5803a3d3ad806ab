// Tessellation ids and the outward fin order.
#include "host/geometry/BrepTopology.h"
#include "host/geometry/Tessellation.h"
#include "host/geometry/tests/Primitives.h"

#include <BRepGProp_Face.hxx>
#include <BRepTools.hxx>

#include <gtest/gtest.h>

namespace kv::host {
namespace {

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
        BRepGProp_Face(topology.Faces()[f].face).Normal((u0 + u1) / 2, (v0 + v1) / 2, p, n);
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
            ASSERT_TRUE(first.FinVertices(3 * f + (i + 1) % 3, &ns, &ne));
            EXPECT_EQ(e, ns);
        }
    }
    int s, e;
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
        EXPECT_GT(normal.Dot(gp_Vec(p[0], p[1], p[2])), 0);
    }
}

} // namespace
} // namespace kv::host
