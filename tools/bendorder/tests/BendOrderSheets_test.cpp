// The sheet-format table, the view area it gives and the common scale of a four-view sheet.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"

#include <gtest/gtest.h>

namespace {

// Rows are tried in table order and a row holds by title or by size, so the first hit wins. Title
// case counts: "A3 - ISO" misses row 13, which "a3 - iso" finds even at 1000 x 700, and gets row
// 15.
TEST(BendSheets, SheetFormatsAreFoundByFileTitleThenByPaperSize) {
    struct Case {
        const wchar_t* name;
        double width, height; // millimetres
        // The expected return value. Rows count from 1, which leaves 0 free to mean that no row
        // was found.
        int row;
        dnBendSeqRect border;
        double titleTop;
    } cases[] = {
        {L"a3 - iso", 1000, 700, 13, {25.08, 10.21, 410.08, 287.21}, 65.46},
        {L"a3 - jis", 0, 0, 13, {25.08, 10.21, 410.08, 287.21}, 65.46},
        {L"unnamed", 297, 210, 16, {10, 10, 287, 200}, 60.25},
        {L"unnamed", 210, 297, 20, {10.08, 5.21, 205.08, 277.21}, 61.21},
        {L"A3 - ISO", 420, 297, 15, {25.08, 10.21, 410.08, 272.21}, 66.21},
        // Row 16 holds by size before row 19 names the file.
        {L"a4 - gost", 297, 210, 16, {10, 10, 287, 200}, 60.25},
        {L"a4 - gost", 210, 297, 19, {19.55, 5.79, 204.55, 285.79}, 60.79},
        {L"a0 - landscape", 0, 0, 1, {10, 10, 1179, 831}, 60.25},
        {L"unnamed", 1189, 841, 1, {10, 10, 1179, 831}, 60.25},
        {L"e - landscape", 0, 0, 26, {13.28, 10.43, 1105.48, 848.63}, 60.32},
        {L"unnamed", 279.4, 215.9, 21, {8.38, 9.96, 270, 208.08}, 59.85},
        {L"a1 - gb", 0, 0, 6, {25.08, 10.21, 831.08, 569.21}, 66.21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << CString(c.name).GetString() << " " << c.width << " x " << c.height);
        // The start values differ from every expected top edge, so a lookup that left the title
        // block alone would fail the check on y2.
        dnBendSeqRect border, titleBlock{1, 2, 3, 4};
        EXPECT_EQ(dnBendSeqDrawingMaker::LookupSheetFormat(c.name, c.width, c.height, border, titleBlock),
                  c.row);
        EXPECT_EQ(border.x1, c.border.x1);
        EXPECT_EQ(border.y1, c.border.y1);
        EXPECT_EQ(border.x2, c.border.x2);
        EXPECT_EQ(border.y2, c.border.y2);
        EXPECT_EQ(titleBlock.y2, c.titleTop);
    }
}

TEST(BendSheets, AnUnknownFormatTakesTheWholePaperAndKeepsTheTitleBlock) {
    // Filled before the call, so that the last check can tell a kept value from a written one.
    dnBendSeqRect border, titleBlock{104.8, 10, 287, 60.25};
    EXPECT_EQ(dnBendSeqDrawingMaker::LookupSheetFormat(L"unnamed", 1000, 700, border, titleBlock), 0);
    EXPECT_EQ(border.x1, 0);
    EXPECT_EQ(border.y1, 0);
    EXPECT_EQ(border.x2, 1000);
    EXPECT_EQ(border.y2, 700);
    EXPECT_EQ(titleBlock.y2, 60.25);
}

// The lookup works in millimetres and SplitViewArea answers in metres, so 25.08 comes back as
// 0.02508. The area starts at the title block's top edge, 65.46, not at the border's bottom edge,
// 10.21.
TEST(BendSheets, TheViewAreaRunsFromTheTitleBlockToTheBorderTop) {
    dnBendSeqRect border, titleBlock;
    dnBendSeqDrawingMaker::LookupSheetFormat(L"a3 - iso", 420, 297, border, titleBlock);
    const auto quadrants = dnBendSeqDrawingMaker::SplitViewArea(border, titleBlock);
    // The split lies halfway each way: xm = 0.02508 + 0.385 / 2 = 0.21758 and ym = 0.06546 +
    // 0.22175 / 2 = 0.176335.
    const double xm = 0.02508 + (0.41008 - 0.02508) / 2, ym = 0.06546 + (0.28721 - 0.06546) / 2;
    // The order is part of the contract: top left, top right, bottom left, bottom right.
    const dnBendSeqRect expected[4] = {{0.02508, ym, xm, 0.28721},
                                       {xm, ym, 0.41008, 0.28721},
                                       {0.02508, 0.06546, xm, ym},
                                       {xm, 0.06546, 0.41008, ym}};
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE(q);
        EXPECT_NEAR(quadrants[q].x1, expected[q].x1, 1e-12);
        EXPECT_NEAR(quadrants[q].y1, expected[q].y1, 1e-12);
        EXPECT_NEAR(quadrants[q].x2, expected[q].x2, 1e-12);
        EXPECT_NEAR(quadrants[q].y2, expected[q].y2, 1e-12);
    }
}

// The fit is quadrant size times current scale over outline size, the smaller of both directions.
// At scale 0.5 an outline of 0.05 x 0.02 stands for 0.1 x 0.04, so 0.2 x 0.1 allows 2.0 across and
// 2.5 up, giving 2.0. The last case would give 2.0 by width alone, but one zero extent makes the
// whole answer 1.0.
TEST(BendSheets, AViewFitsItsQuadrantInTheTighterDirection) {
    struct Case {
        dnBendSeqRect outline;
        double scale;
        dnBendSeqRect quadrant;
        double fit;
    } cases[] = {
        {{0, 0, 0.1, 0.1}, 1, {0, 0, 0.2, 0.1}, 1.0},     {{0, 0, 0.1, 0.1}, 1, {0, 0, 0.1, 0.3}, 1.0},
        {{0.1, 0.1, 0, 0}, 1, {0.2, 0.4, 0, 0}, 2.0},     // corners given the other way round
        {{0, 0, 0.05, 0.02}, 0.5, {0, 0, 0.2, 0.1}, 2.0}, // half scale: the outline is half the model
        {{0, 0, 0, 0.1}, 1, {0, 0, 0.2, 0.1}, 1.0},       // no width: no fit to compute
        {{0, 0, 0.1, 0}, 1, {0, 0, 0.2, 0.1}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dnBendSeqDrawingMaker::FitScale(c.outline, c.scale, c.quadrant), c.fit);
}

// Digits are cut, not rounded: 2.9999 gives 2.99. The 0.29 case guards the cut itself, because
// 0.29 * 100 is slightly below 29 in binary and a plain floor would give 0.28.
TEST(BendSheets, TheCommonScaleIsTheSmallestFitCutToTwoDecimals) {
    struct Case {
        double main, topRight, bottomLeft, bottomRight;
        // When false, the bottom-right fit must not count, even if it is the smallest, as 0.2 is
        // below.
        bool hasBottomRight;
        double scale;
    } cases[] = {
        {0.505, 0.61, 0.9, 1.2, true, 0.5}, {1.2, 0.9, 0.61, 0.505, true, 0.5},
        {2.9999, 3.5, 4, 5, true, 2.99},    {0.29, 1, 1, 1, true, 0.29}, // two decimals exactly stay
        {1.5, 1.7, 1.9, 0.2, false, 1.5},                                // no bottom-right view
        {1.0, 1.0, 1.0, 0.75, true, 0.75},                               // missing views count as 1.0
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dnBendSeqDrawingMaker::CommonScale(c.main, c.topRight, c.bottomLeft, c.bottomRight,
                                                            c.hasBottomRight),
                         c.scale)
            << c.main << " " << c.topRight << " " << c.bottomLeft << " " << c.bottomRight;
}

} // namespace
