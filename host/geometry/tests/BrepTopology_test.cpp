// The presented topology on OCCT primitives and small parts: loop counts, hidden seams and
// degenerate edges, apex loops, loop-less closed faces, coedge partners and senses, loop order and
// the material-on-the-left loop direction.
#include "host/geometry/BrepTopology.h"
#include "host/geometry/tests/Primitives.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepTools.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

namespace kv::host {
namespace {

// One row of the expected presentation of a primitive. `make` is kept as a function, so the shape
// is built when a test calls it and not while the table is initialised.
struct TopologyCase {
    // Becomes the last part of the generated test name, so it has to be unique in the table and
    // made of letters, digits or underscores, as gtest demands.
    const char* name;
    std::function<TopoDS_Shape()> make;
    int faces;
    int edges;
    int vertices;
    int loops;       ///< over all faces, vertex loops included
    int vertexLoops; ///< cone apex loops
    // Faces closed in both directions, such as a full sphere: once seams and poles are hidden, no
    // boundary is left to form a loop.
    int looplessFaces;
    bool closedShell; ///< every coedge has a partner on another face
};

// The counts follow from hiding seams. On the cylinder each cap has one loop and the side has two,
// because without its seam the two circles are no longer joined: 1 + 1 + 2 = 4. Its circles then
// meet no other shown edge, hence 0 vertices. The plate has two loops on top, two on the bottom,
// one on each of four sides and two on the hole's wall: 2 + 2 + 4 + 2 = 10. The cone's 3 are the
// base disc, the base circle seen from the side, and the apex.
const TopologyCase kCases[] = {
    {"Block", test::Block, 6, 12, 8, 6, 0, 0, true},
    {"Cylinder", test::Cylinder, 3, 2, 0, 4, 0, 0, true},
    {"ConeWithApex", test::ConeWithApex, 2, 1, 0, 3, 1, 0, true},
    {"Sphere", test::Sphere, 1, 0, 0, 0, 0, 1, true},
    {"Torus", test::Torus, 1, 0, 0, 0, 0, 1, true},
    {"FilletedBlock", test::FilletedBlock, 7, 15, 10, 7, 0, 0, true},
    {"PlateWithHole", test::PlateWithHole, 7, 14, 8, 10, 0, 0, true},
    {"Sheet", test::Sheet, 1, 4, 4, 1, 0, 0, false},
    {"GrooveOnCylinderSeam", test::GrooveOnCylinderSeam, 14, 34, 22, 14, 0, 0, true},
};

// Holds no state; it exists so that each TEST_P below runs once for every row of `kCases`. Five
// tests over nine rows give 45 runs, and a new row is picked up by all five.
class TopologyTable : public ::testing::TestWithParam<TopologyCase> {};

TEST_P(TopologyTable, CountsMatchTheHostPresentation) {
    const TopologyCase& c = GetParam();
    const BrepTopology topology(c.make());
    // The sizes are cast to int because the table stores int, and comparing signed with unsigned
    // values inside the macro would draw a compiler warning.
    EXPECT_EQ(static_cast<int>(topology.Faces().size()), c.faces);
    EXPECT_EQ(static_cast<int>(topology.Edges().size()), c.edges);
    EXPECT_EQ(static_cast<int>(topology.Vertices().size()), c.vertices);
    EXPECT_EQ(static_cast<int>(topology.Loops().size()), c.loops);
    // Apex loops are already part of the total above; they are counted again on their own so that
    // an apex loop swapped for an ordinary loop does not pass unnoticed.
    const auto vertexLoops = std::count_if(topology.Loops().begin(), topology.Loops().end(),
                                           [](const PresentedLoop& l) { return l.IsVertexLoop(); });
    EXPECT_EQ(vertexLoops, c.vertexLoops);
    const auto loopless = std::count_if(topology.Faces().begin(), topology.Faces().end(),
                                        [](const PresentedFace& f) { return f.loops.empty(); });
    EXPECT_EQ(loopless, c.looplessFaces);
}

TEST_P(TopologyTable, NoSeamOrDegenerateEdgeIsShown) {
    const BrepTopology topology(GetParam().make());
    // `e` has to be a reference into the vector itself: its index is worked out below by
    // subtracting the address of the first element, which would be meaningless for a copy.
    for (const PresentedEdge& e : topology.Edges()) {
        EXPECT_FALSE(BRep_Tool::Degenerated(e.edge));
        // A seam runs twice along its face; a shown edge is used once by each face it bounds.
        for (int f : topology.EdgeFaces(static_cast<int>(&e - topology.Edges().data()))) {
            // Counts the coedges of this edge that lie on face `f`. A seam would give 2 here, and
            // an edge wrongly reported as bounding `f` would give 0, so the exact 1 rules out
            // both.
            const auto uses = std::count_if(e.coedges.begin(), e.coedges.end(),
                                            [&](int c) { return topology.CoEdges()[c].face == f; });
            EXPECT_EQ(uses, 1);
        }
    }
}

// Checks that the cross references hold in both directions: coedge to edge and back, face to edge
// and back, vertex to edge and back. An index that is right one way only is caught here.
TEST_P(TopologyTable, EveryCoedgeHasAShownEdgeThatListsIt) {
    const BrepTopology topology(GetParam().make());
    const auto& edges = topology.Edges();
    for (int c = 0; c < static_cast<int>(topology.CoEdges().size()); ++c) {
        const int edge = topology.CoEdges()[c].edge;
        // ASSERT and not EXPECT, since `edge` is used as a subscript just below and a bad index
        // would read outside the vector.
        ASSERT_GE(edge, 0);
        ASSERT_LT(edge, static_cast<int>(edges.size()));
        EXPECT_EQ(std::count(edges[edge].coedges.begin(), edges[edge].coedges.end(), c), 1);
        // IsSame ignores orientation, which is needed here: the coedge holds the edge as its loop
        // runs it, and that may be the reverse of the shown edge. The lookup by EdgeIndex has to
        // ignore it likewise.
        EXPECT_TRUE(edges[edge].edge.IsSame(topology.CoEdges()[c].oriented));
        EXPECT_EQ(topology.EdgeIndex(topology.CoEdges()[c].oriented), edge);
    }
    // The walks from each entity reach only shown entities and agree with one another.
    for (int f = 0; f < static_cast<int>(topology.Faces().size()); ++f) {
        // A seam or degenerate edge still present in the face's underlying shape must not turn up
        // in this walk; each edge returned has to name `f` among its own faces.
        for (int e : topology.FaceEdges(f)) {
            const std::vector<int> faces = topology.EdgeFaces(e);
            EXPECT_NE(std::find(faces.begin(), faces.end(), f), faces.end());
        }
    }
    for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
        // A negative index means that the edge shows no vertex at that end, as for the full
        // circles of a cylinder, so there is nothing to look up. For an edge with both ends shown,
        // each end is checked on its own.
        for (int v : {edges[e].startVertex, edges[e].endVertex}) {
            if (v < 0)
                continue;
            ASSERT_LT(v, static_cast<int>(topology.Vertices().size()));
            const std::vector<int> atVertex = topology.VertexEdges(v);
            EXPECT_NE(std::find(atVertex.begin(), atVertex.end(), e), atVertex.end());
            EXPECT_EQ(topology.VertexIndex(topology.Vertices()[v]), v);
        }
    }
}

// Two faces that meet in an edge run along it in opposite directions when both keep their material
// on the same side. That is why a closed shell must give every coedge a partner of the other
// sense.
TEST_P(TopologyTable, CoedgesPairWithPartnersOfOppositeSense) {
    const TopologyCase& c = GetParam();
    const BrepTopology topology(c.make());
    const auto& coedges = topology.CoEdges();
    for (int i = 0; i < static_cast<int>(coedges.size()); ++i) {
        const PresentedCoEdge& coedge = coedges[i];
        // `next` and `previous` have to undo each other and stay inside one loop. In a loop of a
        // single closed edge both point back at the coedge itself, which satisfies the two checks
        // as well.
        EXPECT_EQ(coedges[coedge.next].previous, i);
        EXPECT_EQ(coedges[coedge.next].loop, coedge.loop);
        // The sheet is a single face, so each of its edges is a free border with nobody on the
        // other side; -1 is the marker for that.
        if (!c.closedShell) {
            EXPECT_EQ(coedge.partner, -1);
            continue;
        }
        // Stops the test before a missing partner, -1, is used as an index.
        ASSERT_GE(coedge.partner, 0);
        const PresentedCoEdge& partner = coedges[coedge.partner];
        // Partnership is mutual: going to the partner and back ends at the starting coedge. With
        // more than two faces on an edge this pairing would not be determined by the edge alone.
        EXPECT_EQ(partner.partner, i);
        EXPECT_EQ(partner.edge, coedge.edge);
        EXPECT_NE(partner.face, coedge.face);
        EXPECT_NE(partner.sense, coedge.sense);
    }
}

TEST_P(TopologyTable, LoopsAreClosedChainsOuterFirst) {
    const BrepTopology topology(GetParam().make());
    for (const PresentedFace& face : topology.Faces()) {
        for (size_t k = 0; k < face.loops.size(); ++k) {
            const PresentedLoop& loop = topology.Loops()[face.loops[k]];
            // Only the first loop is required to be outer here. Later edge loops are left
            // unchecked, while a vertex loop has to be outer at whatever position it stands, as
            // the next test on it shows.
            if (k == 0) {
                EXPECT_TRUE(loop.outer);
            }
            if (loop.IsVertexLoop()) {
                EXPECT_TRUE(loop.outer);
                // An apex has no edge to run along, so its loop has no coedges and the chain check
                // below has nothing to walk.
                EXPECT_TRUE(loop.coedges.empty());
                continue;
            }
            for (size_t i = 0; i < loop.coedges.size(); ++i) {
                const TopoDS_Edge& e = topology.CoEdges()[loop.coedges[i]].oriented;
                // The modulo closes the chain, comparing the last coedge with the first. With one
                // coedge, (0 + 1) % 1 = 0, so a full circle is compared with itself and has to end
                // at the vertex it began at.
                const TopoDS_Edge& n =
                    topology.CoEdges()[loop.coedges[(i + 1) % loop.coedges.size()]].oriented;
                // The `true` makes TopExp respect the edge's orientation, so a reversed edge
                // starts at its geometric end. Without it the chain would appear broken wherever a
                // loop runs against an edge.
                EXPECT_TRUE(TopExp::LastVertex(e, true).IsSame(TopExp::FirstVertex(n, true)));
            }
        }
    }
}

// The generator turns each row's name into the test's suffix, for example
// Primitives/TopologyTable.CountsMatchTheHostPresentation/Block, so a failure names its shape and
// not just a number.
INSTANTIATE_TEST_SUITE_P(Primitives, TopologyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

/// The area vector of a loop polygon sampled along its coedges in loop order.
gp_Vec LoopAreaVector(const BrepTopology& topology, const PresentedLoop& loop) {
    std::vector<gp_Pnt> points;
    // Samples are gathered in coedge order, because the sign of the result comes entirely from the
    // direction in which the loop is run.
    for (int c : loop.coedges) {
        const TopoDS_Edge& e = topology.CoEdges()[c].oriented;
        // The adaptor follows the curve's own parameter and takes no notice of the edge's
        // orientation, so the reversal is worked out by hand below.
        BRepAdaptor_Curve curve(e);
        const bool reversed = e.Orientation() == TopAbs_REVERSED;
        // Sixteen points at s = 0, 1/16 … 15/16. The end, s = 1, is left out because it is the
        // first point of the next coedge. A circle of radius r becomes a 16-sided polygon of area
        // about 3.06 r², short of the true area but right in sign, which is what the caller uses.
        for (int i = 0; i < 16; ++i) {
            const double s = i / 16.0;
            // A reversed edge is sampled from its last parameter down: on the range 0 to 10, s =
            // 0.25 gives 10 - 2.5 = 7.5 where a forward edge gives 2.5.
            const double t =
                reversed ? curve.LastParameter() - s * (curve.LastParameter() - curve.FirstParameter())
                         : curve.FirstParameter() + s * (curve.LastParameter() - curve.FirstParameter());
            points.push_back(curve.Value(t));
        }
    }
    // Half the sum of the cross products of neighbouring points is the polygon's area along its
    // normal by the right-hand rule; for a closed polygon the choice of origin cancels out. The
    // unit square run (0,0), (1,0), (1,1), (0,1) gives (0 + 1 + 1 + 0) / 2 = 1 along +Z, and run
    // backwards it gives -1.
    gp_Vec area(0, 0, 0);
    for (size_t i = 0; i < points.size(); ++i)
        area += gp_Vec(points[i].XYZ()).Crossed(gp_Vec(points[(i + 1) % points.size()].XYZ())) * 0.5;
    return area;
}

TEST(BrepTopology, PlanarLoopsRunWithMaterialOnTheLeftOfTheOutwardNormal) {
    for (const TopoDS_Shape& shape : {test::Block(), test::PlateWithHole(), test::FilletedBlock()}) {
        const BrepTopology topology(shape);
        for (const PresentedFace& face : topology.Faces()) {
            BRepGProp_Face props(face.face);
            double u0, u1, v0, v1;
            BRepTools::UVBounds(face.face, u0, u1, v0, v1);
            gp_Pnt p;
            gp_Vec normal;
            // The middle of the parameter box may fall inside a hole, which does no harm for the
            // faces checked here: a plane has the same normal everywhere.
            props.Normal((u0 + u1) / 2, (v0 + v1) / 2, p, normal); // oriented: outward for a solid
            if (BRep_Tool::Surface(face.face)->DynamicType() != STANDARD_TYPE(Geom_Plane))
                continue;
            for (int l : face.loops) {
                const PresentedLoop& loop = topology.Loops()[l];
                // Positive when the loop runs counter-clockwise as seen from outside the solid,
                // which puts the face's material on its left. A hole has its material on the other
                // side of its edge, so its loop must run clockwise and give a negative value.
                const double sense = LoopAreaVector(topology, loop).Dot(normal);
                if (loop.outer)
                    EXPECT_GT(sense, 0);
                else
                    EXPECT_LT(sense, 0);
            }
        }
    }
}

TEST(BrepTopology, SplitSeamLoopsOfACylinderAreOuterThenInner) {
    const BrepTopology topology(test::Cylinder());
    int lateral = -1;
    for (int f = 0; f < static_cast<int>(topology.Faces().size()); ++f) {
        // The side is recognised by its two loops, since each cap has only one. This leans on the
        // seam being hidden; were it shown, there would be one loop and the ASSERT below would
        // stop the test.
        if (topology.Faces()[f].loops.size() == 2)
            lateral = f;
    }
    ASSERT_GE(lateral, 0);
    const PresentedFace& face = topology.Faces()[lateral];
    EXPECT_TRUE(topology.Loops()[face.loops[0]].outer);
    EXPECT_FALSE(topology.Loops()[face.loops[1]].outer);
    // Each loop is one full circle, closed on itself, and the two are different edges, so the face
    // lists 2 edges in all.
    EXPECT_EQ(topology.Loops()[face.loops[0]].coedges.size(), 1u);
    EXPECT_EQ(topology.Loops()[face.loops[1]].coedges.size(), 1u);
    EXPECT_EQ(topology.FaceEdges(lateral).size(), 2u);
}

TEST(BrepTopology, ClosedEdgesShowNoVertexUnlessAnotherEdgeMeetsIt) {
    const BrepTopology cylinder(test::Cylinder());
    for (const PresentedEdge& e : cylinder.Edges()) {
        // The circles do have a vertex in the shape, where the seam touches them. With the seam
        // hidden, no second shown edge meets there, so the vertex is dropped and -1 takes its
        // place.
        EXPECT_EQ(e.startVertex, -1);
        EXPECT_EQ(e.endVertex, -1);
    }
    const BrepTopology block(test::Block());
    for (const PresentedEdge& e : block.Edges()) {
        EXPECT_GE(e.startVertex, 0);
        EXPECT_GE(e.endVertex, 0);
        // A straight edge has two distinct ends; equal indices would mean that two corners had
        // been merged.
        EXPECT_NE(e.startVertex, e.endVertex);
    }
}

TEST(BrepTopology, SubShapesFoundByAnyWalkGiveTheSameIndex) {
    const TopoDS_Shape shape = test::FilletedBlock();
    const BrepTopology topology(shape);
    // A walk over reversed shapes still finds each face and edge by IsSame.
    for (TopExp_Explorer it(shape.Reversed(), TopAbs_FACE); it.More(); it.Next()) {
        // The explorer hands out faces whose orientation is flipped against those the topology was
        // built from, so a lookup that compared orientation would find none of them.
        const int index = topology.FaceIndex(it.Current());
        ASSERT_GE(index, 0);
        EXPECT_TRUE(topology.Faces()[index].face.IsSame(it.Current()));
    }
    for (int e = 0; e < static_cast<int>(topology.Edges().size()); ++e)
        EXPECT_EQ(topology.EdgeIndex(topology.Edges()[e].edge.Reversed()), e);
}

/// Every face, loop, coedge, edge and vertex of `b` as `a` presents it, index for index.
void ExpectSamePresentation(const BrepTopology& a, const BrepTopology& b) {
    // The sizes are asserted first because the loops below index both sides by the length of `a`.
    // A failed ASSERT returns from this helper only, and it requires the helper to return void.
    ASSERT_EQ(a.Faces().size(), b.Faces().size());
    ASSERT_EQ(a.Loops().size(), b.Loops().size());
    ASSERT_EQ(a.CoEdges().size(), b.CoEdges().size());
    ASSERT_EQ(a.Edges().size(), b.Edges().size());
    ASSERT_EQ(a.Vertices().size(), b.Vertices().size());
    for (std::size_t i = 0; i < a.Faces().size(); ++i) {
        // IsEqual compares orientation too, where IsSame would not. A face taken over from an
        // earlier state in the wrong sense therefore fails here.
        EXPECT_TRUE(a.Faces()[i].face.IsEqual(b.Faces()[i].face)) << "face " << i;
        EXPECT_EQ(a.Faces()[i].loops, b.Faces()[i].loops) << "face " << i;
    }
    for (std::size_t i = 0; i < a.Loops().size(); ++i) {
        const PresentedLoop &x = a.Loops()[i], &y = b.Loops()[i];
        EXPECT_EQ(x.face, y.face) << "loop " << i;
        EXPECT_EQ(x.coedges, y.coedges) << "loop " << i;
        EXPECT_EQ(x.outer, y.outer) << "loop " << i;
        EXPECT_TRUE(x.apex.IsEqual(y.apex)) << "loop " << i;
    }
    for (std::size_t i = 0; i < a.CoEdges().size(); ++i) {
        const PresentedCoEdge &x = a.CoEdges()[i], &y = b.CoEdges()[i];
        // All indices and flags of the coedge are compared in one go through tuples of references;
        // the shape it carries needs IsEqual and is compared on its own below.
        EXPECT_EQ(std::tie(x.edge, x.face, x.use, x.sense, x.loop, x.next, x.previous, x.partner),
                  std::tie(y.edge, y.face, y.use, y.sense, y.loop, y.next, y.previous, y.partner))
            << "coedge " << i;
        EXPECT_TRUE(x.oriented.IsEqual(y.oriented)) << "coedge " << i;
    }
    for (std::size_t i = 0; i < a.Edges().size(); ++i) {
        const PresentedEdge &x = a.Edges()[i], &y = b.Edges()[i];
        EXPECT_TRUE(x.edge.IsEqual(y.edge)) << "edge " << i;
        EXPECT_EQ(std::tie(x.startVertex, x.endVertex, x.coedges),
                  std::tie(y.startVertex, y.endVertex, y.coedges))
            << "edge " << i;
    }
    for (std::size_t i = 0; i < a.Vertices().size(); ++i)
        EXPECT_TRUE(a.Vertices()[i].IsEqual(b.Vertices()[i])) << "vertex " << i;
}

// Joins a box, given by two opposite corners, to the shape. The boolean operation passes on faces
// it does not modify as the same underlying shapes, which is what gives the later state something
// to share with the earlier one.
TopoDS_Shape Fused(const TopoDS_Shape& shape, const gp_Pnt& low, const gp_Pnt& high) {
    return BRepAlgoAPI_Fuse(shape, BRepPrimAPI_MakeBox(low, high).Shape()).Shape();
}

// An earlier body and the step that leads to a later one. The step takes the earlier shape as its
// argument so that both states can have faces in common.
struct LaterStateCase {
    const char* name;
    std::function<TopoDS_Shape()> earlier;
    /// A later state of the earlier body, sharing some of its faces or none.
    std::function<TopoDS_Shape(const TopoDS_Shape&)> later;
};

// Rows range from full sharing (the unchanged sphere) through partial sharing (bosses and cuts) to
// none (the torus replaced by a block), and include faces that look shared but differ in
// orientation or place.
const LaterStateCase kLaterStates[] = {
    {"BlockWithABossOnTop", test::Block,
     [](const TopoDS_Shape& s) { return Fused(s, gp_Pnt(2, 2, 30), gp_Pnt(6, 6, 34)); }},
    // The hole's wall is split at its seam into two loops; the new boss leaves it as it was.
    {"PlateWithHoleAndABoss", test::PlateWithHole,
     [](const TopoDS_Shape& s) { return Fused(s, gp_Pnt(10, 10, 10), gp_Pnt(20, 20, 15)); }},
    // The cone's side keeps its apex loop while its base grows a foot.
    {"ConeOnAFoot", test::ConeWithApex,
     [](const TopoDS_Shape& s) { return Fused(s, gp_Pnt(-10, -10, 0), gp_Pnt(12, 14, 3)); }},
    {"GrooveCutDeeper", test::GrooveOnCylinderSeam,
     [](const TopoDS_Shape& s) {
         return BRepAlgoAPI_Cut(s,
                                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(-8, 8, -1), gp::DZ()), 1, 20).Shape())
             .Shape();
     }},
    {"FilletedBlockCut", test::FilletedBlock,
     [](const TopoDS_Shape& s) { return BRepAlgoAPI_Cut(s, BRepPrimAPI_MakeBox(3, 3, 3).Shape()).Shape(); }},
    // The same faces used in the other sense, or placed elsewhere, are not the same faces.
    {"BlockReversed", test::Block, [](const TopoDS_Shape& s) { return s.Reversed(); }},
    {"CylinderMoved", test::Cylinder,
     [](const TopoDS_Shape& s) {
         // Moved keeps the underlying shape and changes only its location. Matching on the
         // underlying shape alone would wrongly carry over data from the old position.
         gp_Trsf move;
         move.SetTranslation(gp_Vec(1, 2, 3));
         return s.Moved(TopLoc_Location(move));
     }},
    {"SphereUnchanged", test::Sphere, [](const TopoDS_Shape& s) { return s; }},
    {"TorusReplacedByABlock", test::Torus, [](const TopoDS_Shape&) { return test::Block(); }},
};

class LaterStateTable : public ::testing::TestWithParam<LaterStateCase> {};

TEST_P(LaterStateTable, TakingTheEarlierStatesFacesPresentsWhatItsOwnWalkDoes) {
    // The earlier body is built once and passed on. A second call of `earlier` would make new
    // faces with nothing in common with the first, and the reuse under test would not take place.
    const TopoDS_Shape earlier = GetParam().earlier();
    const TopoDS_Shape later = GetParam().later(earlier);
    const BrepTopology before(earlier);
    // The left side walks the later shape from scratch and serves as the reference; the right side
    // may take faces from `before`. Reuse must not show in any index, order or orientation.
    ExpectSamePresentation(BrepTopology(later), BrepTopology(later, before));
}

INSTANTIATE_TEST_SUITE_P(States, LaterStateTable, ::testing::ValuesIn(kLaterStates),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kv::host
