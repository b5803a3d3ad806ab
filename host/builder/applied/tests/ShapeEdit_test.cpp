// The soundness check an applied feature's result passes: the same answer as the kernel's whole
// analysis and volume, also when the faces were checked and measured before and only the shell
// around them is new.
#include "host/builder/applied/Fillet.h"
#include "host/builder/applied/ShapeEdit.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <gtest/gtest.h>

#include <vector>

namespace kv::host::builder {
namespace {

/// A solid of the box's faces: without the one at `missing` (-1 none), the one at `reversed`
/// turned over (-1 none).
TopoDS_Shape Reassembled(const TopoDS_Shape& box, int missing, int reversed) {
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    int index = 0;
    for (TopExp_Explorer face(box, TopAbs_FACE); face.More(); face.Next(), ++index) {
        if (index == missing)
            continue;
        builder.Add(shell, index == reversed ? face.Current().Reversed() : face.Current());
    }
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    return solid;
}

/// A square loop from (x, y) with side `side`, run clockwise (a hole) or not.
TopoDS_Wire Square(double x, double y, double side, bool hole) {
    BRepBuilderAPI_MakePolygon polygon;
    const gp_Pnt corners[] = {{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
    for (int i = 0; i < 4; ++i)
        polygon.Add(corners[hole ? 3 - i : i]);
    polygon.Close();
    return polygon.Wire();
}

/// A 10 mm thick plate of the outer loop with the holes, made from the loops themselves on one
/// plane: its bottom face runs their edges, as a feature's result runs the edges and the surfaces
/// of the body before it.
TopoDS_Shape Plate(const TopoDS_Wire& outer, const std::vector<TopoDS_Wire>& holes) {
    static const Handle(Geom_Plane) plane = new Geom_Plane(gp::XOY());
    BRepBuilderAPI_MakeFace face(plane, outer);
    for (const TopoDS_Wire& hole : holes)
        face.Add(hole);
    return BRepPrimAPI_MakePrism(face.Face(), gp_Vec(0, 0, 10)).Shape();
}

TEST(ShapeEdit, SoundnessAnswersAsTheWholeAnalysisWhateverWasCheckedBefore) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    const std::optional<ShapeEdit> rounded =
        RoundEdges(box, {{test::NearestEdge(box, gp_Pnt(10, 20, 15)), 2, 2}});
    ASSERT_TRUE(rounded);
    // Plates of more loops than a face is checked whole with: a row of ten holes, another row,
    // and holes that cross one of either row, lie inside one or outside the plate.
    const TopoDS_Wire outer = Square(0, 0, 200, false);
    std::vector<TopoDS_Wire> row, other;
    for (int i = 0; i < 10; ++i) {
        row.push_back(Square(10 + 18 * i, 10, 8, true));
        other.push_back(Square(14 + 18 * i, 14, 8, true));
    }
    const auto with = [](std::vector<TopoDS_Wire> holes, const TopoDS_Wire& more) {
        holes.push_back(more);
        return holes;
    };
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        bool sound;
    } cases[] = {
        {"plate with a row of holes", Plate(outer, row), true},
        {"the plate with one hole more", Plate(outer, with(row, Square(10, 100, 8, true))), true},
        {"the plate with a hole crossing one", Plate(outer, with(row, Square(100, 14, 8, true))), false},
        {"the plate with a hole inside one", Plate(outer, with(row, Square(65, 11, 2, true))), false},
        {"the plate with a hole beyond it", Plate(outer, with(row, Square(210, 10, 8, true))), false},
        {"the plate with the row's loop twice", Plate(outer, with(row, row[3])), false},
        {"plate with a row of holes each crossing one of the first row", Plate(outer, other), true},
        {"the first row with a hole of the second", Plate(outer, with(row, other[4])), false},
        {"box", box, true},
        {"box again", box, true},
        {"rounded box", rounded->shape, true},
        {"same faces, one missing", Reassembled(box, 2, -1), false},
        {"same faces, one turned over", Reassembled(box, -1, 4), false},
        {"same faces again", Reassembled(box, -1, -1), true},
        {"box inside out", box.Reversed(), false},
        {"a tenth of a cubic micrometre", BRepPrimAPI_MakeBox(5e-7, 1e-6, 2e-7).Shape(), false},
        {"two cubic micrometres far from the origin",
         BRepPrimAPI_MakeBox(gp_Pnt(50, 50, 50), 1e-6, 1e-6, 2e-6).Shape(), true},
        {"half a cubic micrometre far from the origin",
         BRepPrimAPI_MakeBox(gp_Pnt(50, 50, 50), 1e-6, 1e-6, 0.5e-6).Shape(), false},
    };
    for (const Case& c : cases) {
        const bool whole = BRepCheck_Analyzer(c.shape).IsValid() && VolumeOf(c.shape) > 1e-18;
        EXPECT_EQ(whole, c.sound) << c.name;
        EXPECT_EQ(IsSoundSolid(c.shape), c.sound) << c.name;
        // What the check found sound, as oriented, answers known sound: a Boolean need not look for
        // it being turned inside out. Asked at once: the set is bounded, and what earlier tests
        // found sound may fill it.
        if (c.sound) {
            EXPECT_TRUE(KnownSound(TopExp_Explorer(c.shape, TopAbs_SOLID).Current())) << c.name;
        }
    }
    EXPECT_FALSE(KnownSound(box.Reversed()));
    EXPECT_FALSE(KnownSound(BRepPrimAPI_MakeBox(1, 2, 3).Shape()));
}

/// The faces of a shape as it turns them.
std::vector<TopoDS_Face> FacesOf(const TopoDS_Shape& shape) {
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
        faces.push_back(TopoDS::Face(face.Current()));
    return faces;
}

TEST(ShapeEdit, ALocalChangeOfAClosedSolidWeighsTheMaterialByTheFacesChanged) {
    // From a box found sound, a changed solid's material is the box's less what the faces taken
    // away bound and with what those put in bound: a taller box passes, the same turned inside out
    // does not, whatever the faces are said to be.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(0.01, 0.02, 0.03).Shape();
    ASSERT_TRUE(IsSoundSolid(box));
    const TopoDS_Shape taller = BRepPrimAPI_MakeBox(0.01, 0.02, 0.04).Shape();
    const struct {
        const char* name;
        TopoDS_Shape after;
        std::vector<TopoDS_Face> removed, added;
        bool sound;
    } cases[] = {
        {"taller", taller, FacesOf(box), FacesOf(taller), true},
        {"taller, inside out", taller.Reversed(), FacesOf(box), FacesOf(taller.Reversed()), false},
        {"taller, said to add what it takes away", taller, FacesOf(box), FacesOf(box.Reversed()), false},
        {"taller, from a box not checked", taller, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TopoDS_Shape before = c.removed.empty() ? BRepPrimAPI_MakeBox(0.01, 0.02, 0.03).Shape() : box;
        EXPECT_EQ(IsSoundLocalChange(before, c.after, {c.removed, c.added}), c.sound);
    }
}

} // namespace
} // namespace kv::host::builder
