// What a sketch's explicit geometry implies: contours, merged points, names and the sketch frame.
#include "host/model/sketch/SketchGeometry.h"
#include "host/model/sketch/tests/SketchFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kv::host;
using namespace kv::host::sketch;
using kv::host::testing::Line;

// The thirteen values are centre, start, end, normal and direction. Start and end are both the
// point at r along x from the centre, and equal ends are what make the arc a full circle, so it
// closes on itself without a second segment.
SketchSegmentData Circle(Point3 c, double r) {
    return {segment_kind::kArc,
            {c[0], c[1], c[2], c[0] + r, c[1], c[2], c[0] + r, c[1], c[2], 0, 0, 1, 1},
            L"",
            false};
}

// The corners run counter-clockwise from the origin and the end of one line is exactly the start
// of the next. Tests rely on this order when they name points and segments by index.
std::vector<SketchSegmentData> Rectangle(double w, double h) {
    return {Line({0, 0, 0}, {w, 0, 0}), Line({w, 0, 0}, {w, h, 0}), Line({w, h, 0}, {0, h, 0}),
            Line({0, h, 0}, {0, 0, 0})};
}

} // namespace

TEST(SketchGeometry, CountsClosedAndOpenContoursOfTheNonConstructionGeometry) {
    struct Case {
        const char* name;
        std::vector<SketchSegmentData> segments;
        LONG closed;
        LONG open;
        bool wellChained;
    };
    std::vector<SketchSegmentData> withHole = Rectangle(0.1, 0.05);
    withHole.push_back(Circle({0.05, 0.025, 0}, 0.01));
    std::vector<SketchSegmentData> withConstruction = Rectangle(0.1, 0.05);
    withConstruction.push_back(Line({0, 0, 0}, {0.1, 0.05, 0}, true));
    // The extra line starts at the corner (0, 0, 0), where two rectangle sides already meet, so
    // three ends share that point. The whole connected group then counts as one open contour, none
    // closed, and is not well chained.
    std::vector<SketchSegmentData> branched = Rectangle(0.1, 0.05);
    branched.push_back(Line({0, 0, 0}, {-0.1, 0, 0}));
    const Case cases[] = {
        {"rectangle", Rectangle(0.1, 0.05), 1, 0, true},
        {"rectangle and circle", withHole, 2, 0, true},
        {"construction diagonal ignored", withConstruction, 1, 0, true},
        {"open L", {Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {1, 1, 0})}, 0, 1, true},
        {"branch at a corner", branched, 0, 1, false},
        {"empty", {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SketchData sketch;
        sketch.segments = c.segments;
        const ContourCounts counts = Contours(sketch);
        EXPECT_EQ(counts.closed, c.closed) << c.name;
        EXPECT_EQ(counts.open, c.open) << c.name;
        EXPECT_EQ(counts.wellChained, c.wellChained) << c.name;
    }
}

TEST(SketchGeometry, SharedEndsAreOnePointAndNamesCountPerKind) {
    SketchData sketch;
    sketch.segments = Rectangle(0.1, 0.05);
    // The circle goes in second place so that segment index and name number drift apart: the lines
    // now sit at 0, 2, 3 and 4, and index 4 is therefore Line4, not Line5.
    sketch.segments.insert(sketch.segments.begin() + 1, Circle({0.5, 0.5, 0}, 0.01));
    sketch.points = {{0.1, 0.05, 0}, {0.7, 0.7, 0}};
    const SketchLayout layout = Layout(sketch);
    // Four corners, the circle's start (its end is the same point) and centre, one new free point.
    EXPECT_EQ(layout.points.size(), 7u);
    // Points are numbered at first use along the segments. The first line takes 0 and 1, the
    // circle 2 (start and end) and 3 (centre), the next line reuses 1 and adds 4. The free point
    // (0.1, 0.05, 0) falls on 4, and (0.7, 0.7, 0) becomes the seventh.
    EXPECT_EQ(layout.segmentPoints[0], (std::vector<LONG>{0, 1}));
    EXPECT_EQ(layout.segmentPoints[1], (std::vector<LONG>{2, 2, 3}));
    EXPECT_EQ(layout.segmentPoints[2], (std::vector<LONG>{1, 4}));
    EXPECT_EQ(layout.segmentPoints[4], (std::vector<LONG>{5, 0}));
    EXPECT_EQ(SegmentName(sketch, 0), L"Line1");
    EXPECT_EQ(SegmentName(sketch, 1), L"Arc1");
    EXPECT_EQ(SegmentName(sketch, 4), L"Line4");
    EXPECT_EQ(PointName(0), L"Point1");
}

TEST(SketchGeometry, SketchFrameMapsModelPointsIntoThePlaneAndBack) {
    SketchData sketch;
    // A plane through (0, 0, 0.02) facing +y with its x axis along +x: sketch y runs along -z.
    sketch.plane = {0, 0, 0.02, 0, 1, 0, 1, 0, 0};
    const Frame frame = SketchFrame(sketch);
    const Point3 model = {0.03, 0.004, -0.01};
    // Relative to the origin the model point is (0.03, 0.004, -0.03). Along x that gives 0.03,
    // along sketch y, which is -z, 0.03, and along the normal 0.004.
    const Point3 local = ToSketch(frame, model);
    EXPECT_NEAR(local[0], 0.03, 1e-15);
    EXPECT_NEAR(local[1], 0.03, 1e-15);
    EXPECT_NEAR(local[2], 0.004, 1e-15);
    const Point3 back = ToModel(frame, local);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[std::size_t(i)], model[std::size_t(i)], 1e-15);
    // The 16-value transform agrees with the direct mapping: p' = p·M + t.
    const Transform16 t = ModelToFrame(frame);
    for (int column = 0; column < 3; ++column) {
        double mapped = t[std::size_t(9 + column)];
        for (int row = 0; row < 3; ++row)
            mapped += model[std::size_t(row)] * t[std::size_t(row * 3 + column)];
        EXPECT_NEAR(mapped, local[std::size_t(column)], 1e-15);
    }
    // The x direction (0, 0, 2) lies along the normal (0, 0, 1), so their cross product is zero
    // and no y axis exists. Such a record has to be refused.
    SketchData bad;
    bad.plane = {0, 0, 0, 0, 0, 1, 0, 0, 2};
    Frame unchanged;
    EXPECT_FALSE(FrameFromRecord(bad.plane, &unchanged));
}
