// What the local operations keep of a body's faces and of the faces they give the kernel: the
// faces near a reach as each face's bounds tell, also after a tolerance was raised in place and
// through a body made from another, and the number a kept step is looked up by.
#include "host/builder/LocalRegion.h"

#include <gtest/gtest.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using namespace kv::host::builder;

/// The positions of the faces of `body` that BoundsMeet finds meeting `reach`.
std::vector<int> MeetingOneByOne(const TopoDS_Shape& body, const Bnd_Box& reach) {
    std::vector<int> near;
    int i = 0;
    for (TopExp_Explorer e(body, TopAbs_FACE); e.More(); e.Next(), ++i)
        if (BoundsMeet(e.Current(), reach).value_or(false))
            near.push_back(i);
    return near;
}

Bnd_Box BoxAround(double x, double y, double z, double room) {
    Bnd_Box box;
    box.Update(x, y, z, x, y, z);
    box.Enlarge(room);
    return box;
}

TEST(BodyFaces, NearFacesFollowAToleranceRaisedInPlace) {
    // A box's faces, kept, then near a reach just off one face: none, until an edge of that face
    // has its tolerance raised in place past the reach; then that face, whose bounds now hold the
    // reach, as each face's bounds tell. A body made from the first with the same faces answers
    // alike.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    const TopoDS_Shape solid = TopExp_Explorer(box, TopAbs_SOLID).Current();
    const Bnd_Box reach = BoxAround(1.05, 0.5, 0.5, 0.01);
    const std::shared_ptr<const BodyFaces> faces = FacesOfBody(solid);
    ASSERT_EQ(faces->faces.size(), 6u);
    EXPECT_EQ(FacesOfBody(solid), faces);
    ASSERT_TRUE(FacesNear(*faces, reach));
    EXPECT_TRUE(FacesNear(*faces, reach)->empty());

    TopoDS_Edge edge;
    for (TopExp_Explorer e(solid, TopAbs_EDGE); e.More() && edge.IsNull(); e.Next()) {
        Bnd_Box bounds = ToleratedBounds(e.Current());
        double x0, y0, z0, x1, y1, z1;
        bounds.Get(x0, y0, z0, x1, y1, z1);
        if (x0 > 0.99)
            edge = TopoDS::Edge(e.Current());
    }
    ASSERT_FALSE(edge.IsNull());
    BRep_Builder().UpdateEdge(edge, 0.1);
    const std::optional<std::vector<int>> near = FacesNear(*faces, reach);
    ASSERT_TRUE(near);
    EXPECT_EQ(near->size(), 1u);
    EXPECT_EQ(*near, MeetingOneByOne(solid, reach));

    // The same faces as another body's, each taken from the first.
    const TopoDS_Shape turned = solid.Reversed();
    std::vector<int> origin(faces->faces.size());
    for (std::size_t i = 0; i < origin.size(); ++i)
        origin[i] = static_cast<int>(i);
    KeepFacesOfBody(turned, faces->faces, *faces, origin);
    const std::shared_ptr<const BodyFaces> kept = FacesOfBody(turned);
    EXPECT_NE(kept, faces);
    EXPECT_EQ(FacesNear(*kept, reach), near);
}

/// A square plate face at z = 0.1 with a grid of 4 x 4 square holes.
TopoDS_Face PlateOfHoles() {
    const auto square = [](double x, double y, double half) {
        return BRepBuilderAPI_MakePolygon(gp_Pnt(x - half, y - half, 0.1), gp_Pnt(x + half, y - half, 0.1),
                                          gp_Pnt(x + half, y + half, 0.1), gp_Pnt(x - half, y + half, 0.1),
                                          Standard_True)
            .Wire();
    };
    BRepBuilderAPI_MakeFace plate(gp_Pln(gp_Pnt(0, 0, 0.1), gp::DZ()), square(0.5, 0.5, 0.5));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            plate.Add(TopoDS::Wire(square(0.125 + 0.25 * i, 0.125 + 0.25 * j, 0.05).Reversed()));
    return plate.Face();
}

TEST(BodyFaces, AFaceWithWiresPutBackMeetsAsItsBounds) {
    // A plate face of many holes reduced to those near a reach and made whole again from the
    // reduced copy and the holes left apart, as a local operation puts them back: whether it meets
    // a reach is what its bounds, made in full, tell, within the plate, at its edge and off it.
    const TopoDS_Face plate = PlateOfHoles();
    const ReducedFace reduced = WithWiresNear(plate, BoxAround(0.125, 0.125, 0.1, 0.01));
    ASSERT_FALSE(reduced.apart.empty());
    const TopoDS_Face whole = WithWires(reduced.face, plate, reduced.apart);
    ASSERT_EQ(whole.NbChildren(), plate.NbChildren());
    Bnd_Box bounds;
    BRepBndLib::Add(whole, bounds, Standard_False);
    for (const auto& [x, y, z] : std::vector<std::tuple<double, double, double>>{{0.125, 0.125, 0.1},
                                                                                 {0.875, 0.875, 0.1},
                                                                                 {1.0 + 1e-6, 0.5, 0.1},
                                                                                 {1.2, 0.5, 0.1},
                                                                                 {0.5, 0.5, 0.3}}) {
        const Bnd_Box reach = BoxAround(x, y, z, 1e-3);
        EXPECT_EQ(BoundsMeet(whole, reach), std::optional<bool>(!bounds.IsOut(reach)))
            << x << " " << y << " " << z;
    }
}

TEST(GivenFaces, KeyIsSharedByFacesReadAlike) {
    // A plate of many holes reduced to the holes near a reach: twice alike (two copies made anew),
    // then near another reach. Faces the kernel reads alike share their number; the others differ
    // in what the kernel reads and, here, in the number too.
    const TopoDS_Face top = PlateOfHoles();
    ASSERT_EQ(top.NbChildren(), 17);
    const auto given = [&](const Bnd_Box& reach) {
        return std::vector<GivenFace>{GivenFace::Of(WithWiresNear(top, reach))};
    };
    const std::vector<GivenFace> a = given(BoxAround(0.125, 0.125, 0.1, 0.01)),
                                 b = given(BoxAround(0.125, 0.125, 0.1, 0.01)),
                                 c = given(BoxAround(0.875, 0.875, 0.1, 0.01));
    ASSERT_TRUE(a.front().reduced);
    EXPECT_FALSE(a.front().face.IsSame(b.front().face));
    EXPECT_TRUE(SameGiven(a, b));
    EXPECT_EQ(GivenKey(a), GivenKey(b));
    EXPECT_FALSE(SameGiven(a, c));
    EXPECT_NE(GivenKey(a), GivenKey(c));
    const std::vector<GivenFace> whole{GivenFace::Of(ReducedFace{top, {}})};
    EXPECT_EQ(GivenKey(whole), GivenKey(std::vector<GivenFace>{GivenFace::Of(ReducedFace{top, {}})}));
    EXPECT_NE(GivenKey(whole), GivenKey(a));
}

} // namespace
