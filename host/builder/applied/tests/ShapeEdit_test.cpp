// The soundness check an applied feature's result passes: the same answer as the kernel's whole
// analysis and volume, also when the faces were checked and measured before and only the shell
// around them is new.
#include "host/builder/applied/Fillet.h"
#include "host/builder/applied/ShapeEdit.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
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

TEST(ShapeEdit, SoundnessAnswersAsTheWholeAnalysisWhateverWasCheckedBefore) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    const std::optional<ShapeEdit> rounded =
        RoundEdges(box, {{test::NearestEdge(box, gp_Pnt(10, 20, 15)), 2, 2}});
    ASSERT_TRUE(rounded);
    struct Case {
        const char* name;
        TopoDS_Shape shape;
        bool sound;
    } cases[] = {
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
    }
}

} // namespace
} // namespace kv::host::builder
