// A face, edge or vertex reference found from the faces near its point answers as a look through
// every entity of the body would: the nearest within the reach, ties to the last in the body's
// order, turned as the body first holds it.
#include "host/builder/BuildState.h"
#include "host/builder/PartBuilder.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

/// A plate with two merged bosses, each rounded on one vertical edge, as the builder makes it
/// (the local Boolean and fillet keep each result's faces from its body's).
TopoDS_Shape Bosses() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    for (int i = 0; i < 2; ++i) {
        const double x = 0.008 + 0.01 * i, y = 0.008;
        const std::wstring n = std::to_wstring(i + 1);
        part.Extrude(L"Boss " + n, Sketch(SketchPlane::Front(0.01)).Rectangle(x, y, x + 0.004, y + 0.004),
                     0.004);
        part.Fillet(L"Round " + n, {EdgeAt(x, y, 0.012)}, 0.0005);
    }
    const BuildResult built = Regenerate(part.Features(), L"Default", L"");
    EXPECT_EQ(built.bodies.size(), 1u);
    return built.bodies.empty() ? TopoDS_Shape() : built.bodies.front().shape->Shape();
}

/// The entity of `type` a look through the whole body's map finds at `point`: the last of the
/// nearest within 1e-6 m.
TopoDS_Shape LookedThrough(const TopoDS_Shape& body, TopAbs_ShapeEnum type, const gp_Pnt& point) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(body, type, map);
    const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(point).Vertex();
    TopoDS_Shape best;
    double bestDistance = 1e-6;
    for (int i = 1; i <= map.Extent(); ++i) {
        BRepExtrema_DistShapeShape distance(probe, map(i));
        if (distance.IsDone() && distance.Value() <= bestDistance) {
            bestDistance = distance.Value();
            best = map(i);
        }
    }
    return best;
}

/// Points to look at: each vertex (where edges and faces tie), each edge's middle, a point inside
/// each face, and each of those moved off by just under and just over the reach.
std::vector<gp_Pnt> PointsOn(const TopoDS_Shape& body) {
    std::vector<gp_Pnt> on;
    TopTools_IndexedMapOfShape vertices, edges, faces;
    TopExp::MapShapes(body, TopAbs_VERTEX, vertices);
    TopExp::MapShapes(body, TopAbs_EDGE, edges);
    TopExp::MapShapes(body, TopAbs_FACE, faces);
    for (int i = 1; i <= vertices.Extent(); ++i)
        on.push_back(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
    for (int i = 1; i <= edges.Extent(); ++i) {
        const BRepAdaptor_Curve curve(TopoDS::Edge(edges(i)));
        on.push_back(curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter())));
    }
    for (int i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& face = TopoDS::Face(faces(i));
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        on.push_back(BRep_Tool::Surface(face)->Value(0.5 * (u0 + u1), 0.5 * (v0 + v1)));
    }
    std::vector<gp_Pnt> points;
    for (const gp_Pnt& point : on)
        for (const double off : {0.0, 0.9e-6, 1.1e-6})
            points.push_back(point.Translated(gp_Vec(off, 0, off) / std::sqrt(2.0)));
    return points;
}

TEST(EntitiesNear, AReferenceFindsWhatALookThroughTheWholeBodyFinds) {
    const TopoDS_Shape built = Bosses();
    ASSERT_FALSE(built.IsNull());
    gp_Trsf turn, mirror;
    turn.SetRotation(gp_Ax1(gp_Pnt(0.01, 0, 0), gp_Dir(1, 1, 1)), 0.7);
    mirror.SetMirror(gp_Ax2(gp_Pnt(0, 0.01, 0), gp_Dir(0, 1, 0)));
    const struct {
        const char* name;
        TopoDS_Shape body;
    } bodies[] = {
        {"as built", built},
        {"reversed", built.Reversed()},
        {"moved", built.Moved(TopLoc_Location(turn))},
        {"mirrored", built.Moved(TopLoc_Location(mirror), Standard_False)},
    };
    for (const auto& c : bodies) {
        BuildState state;
        state.Begin(L"Part");
        state.CommitShape(c.body, [](const TopoDS_Shape& face) { return std::vector<TopoDS_Shape>{face}; });
        ASSERT_EQ(state.BodyCount(), 1u) << c.name;
        const TopoDS_Shape body = state.BodyShape(0);
        int found = 0;
        for (const gp_Pnt& point : PointsOn(body))
            for (const auto& [kind, type] :
                 {std::pair{1, TopAbs_EDGE}, {2, TopAbs_FACE}, {3, TopAbs_VERTEX}}) {
                EntityRef ref;
                ref.kind = kind;
                ref.point = {point.X(), point.Y(), point.Z()};
                const TopoDS_Shape want = LookedThrough(body, type, point);
                const TopoDS_Shape got = state.Resolve(ref);
                found += want.IsNull() ? 0 : 1;
                EXPECT_TRUE(got.IsEqual(want)) << c.name << " kind " << kind << " at " << point.X() << ", "
                                               << point.Y() << ", " << point.Z();
            }
        EXPECT_GT(found, 0) << c.name;
    }
}

TEST(EntitiesNear, TheBodyHoldingAFoundEntityIsTheFirstThatHoldsIt) {
    const TopoDS_Shape built = Bosses();
    ASSERT_FALSE(built.IsNull());
    gp_Trsf shift;
    shift.SetTranslation(gp_Vec(0.1, 0, 0));
    const TopoDS_Shape other = built.Moved(TopLoc_Location(shift));
    const auto same = [](const TopoDS_Shape& face) { return std::vector<TopoDS_Shape>{face}; };
    BuildState state;
    state.Begin(L"Part");
    state.Commit({built, other}, same);
    ASSERT_EQ(state.BodyCount(), 2u);
    // A vertical edge of the first boss, in each body.
    EntityRef first, second;
    first.kind = second.kind = 1;
    first.point = {0.008, 0.012, 0.012};
    second.point = {0.108, 0.012, 0.012};
    const TopoDS_Shape inFirst = state.Resolve(first), inSecond = state.Resolve(second);
    ASSERT_FALSE(inFirst.IsNull());
    ASSERT_FALSE(inSecond.IsNull());
    EXPECT_EQ(state.BodyContaining(inSecond), 1);
    EXPECT_EQ(state.BodyContaining(inFirst), 0);
    // Found in the first body, which then comes second.
    state.Resolve(first);
    state.Commit({other, built}, same);
    EXPECT_EQ(state.BodyContaining(inFirst), 1);
    EXPECT_EQ(state.BodyContaining(inSecond), 0);
}

} // namespace
