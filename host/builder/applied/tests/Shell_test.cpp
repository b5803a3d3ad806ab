// Shells of a 10 × 20 × 30 block open at the top.
#include "host/builder/applied/Shell.h"
#include "host/builder/applied/tests/Bodies.h"
#include "host/builder/applied/tests/ShapeLookup.h"

#include <BRepPrimAPI_MakeBox.hxx>

#include <gtest/gtest.h>

namespace kv::host::builder {
namespace {

using test::kBlock;
using test::NearestFace;

TEST(Shell, WallsOfTheGivenThicknessInsideOrOutside) {
    const TopoDS_Face top = NearestFace(kBlock, gp_Pnt(5, 10, 30));
    const TopoDS_Face bottom = NearestFace(kBlock, gp_Pnt(5, 10, 0));
    struct Case {
        const char* name;
        bool outward;
        std::vector<std::pair<TopoDS_Face, double>> own;
        double volume;
    };
    const Case cases[] = {
        {"inward", false, {}, 6000 - 8 * 18 * 29},
        {"outward", true, {}, 12 * 22 * 31 - 6000},
        {"thicker bottom", false, {{bottom, 2}}, 6000 - 8 * 18 * 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ShapeEdit> edit = HollowBody(kBlock, {top}, 1, c.outward, c.own);
        ASSERT_TRUE(edit.has_value());
        EXPECT_NEAR(VolumeOf(edit->shape), c.volume, 1e-6);
        // Five outer walls, five inner ones and the rim where the top was.
        EXPECT_EQ(test::FaceCount(edit->shape), 11);
        // The removed face lives on as the rim: what is left of it around the opening.
        const std::vector<TopoDS_Shape> rim = edit->images(top);
        ASSERT_EQ(rim.size(), 1u);
        EXPECT_TRUE(NearestFace(edit->shape, gp_Pnt(c.outward ? 10.5 : 9.5, 10, 30)).IsSame(rim[0]));
    }
}

TEST(Shell, RefusesAThicknessThatIsNotPositive) {
    const TopoDS_Face top = NearestFace(kBlock, gp_Pnt(5, 10, 30));
    EXPECT_FALSE(HollowBody(kBlock, {top}, 0, false, {}).has_value());
    EXPECT_FALSE(HollowBody(kBlock, {top}, -1, false, {}).has_value());
    EXPECT_FALSE(HollowBody(kBlock, {top}, 1, false, {{top, 0}}).has_value());
}

} // namespace
} // namespace kv::host::builder
