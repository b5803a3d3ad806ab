/*
 * Checks how values turn into colours in the hue mode and the RGB mode, and how the two colour
 * conversions behave. Each test sets colours and a range on a fresh scale, maps values, and looks
 * at both the return code and the three outputs. State kept by the scale matters: later setter
 * calls are judged by what the next mapping gives.
 */
#include "thickness/ops/dntklColorScale.h"

#include <gtest/gtest.h>

namespace {

struct Rgb {
    double r, g, b;
};

TEST(ColorScale, HueModeMapsTheRangeBetweenTheTwoHues) {
    dntklColorScale scale;
    scale.SetRange(2, 10);
    scale.SetHslColors(0, 135, 255, 100);
    double expected[3];
    // The setter's figures are out of 255, while HslToRgb takes fractions and gives channels up to
    // 255.
    HslToRgb(135.0 / 255.0, 1.0, 100.0 / 255.0, expected[0], expected[1], expected[2]);
    struct Case {
        double value;
        int maps;
        Rgb colour;
    };
    const Case cases[] = {
        {2, 1, {expected[0], expected[1], expected[2]}},
        {10, 1, {200, 0, 0}},
        {10.000005, 1, {200, 0, 0}},
        {10.1, 0, {-1, -1, -1}},
        {1.9, 0, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // The -1 start values show that a refused value leaves the outputs untouched. 10.000005 is
        // still taken as the upper end, 10.1 is not.
        Rgb out{-1, -1, -1};
        ASSERT_EQ(scale.MapValue(c.value, out.r, out.g, out.b), c.maps) << c.value;
        EXPECT_EQ(out.r, c.colour.r) << c.value;
        EXPECT_EQ(out.g, c.colour.g) << c.value;
        EXPECT_EQ(out.b, c.colour.b) << c.value;
    }
    scale.Reversed = 1;
    Rgb out{};
    scale.MapValue(2, out.r, out.g, out.b);
    EXPECT_EQ(out.r, 200.0);
}

TEST(ColorScale, EmptyAndInvertedRanges) {
    dntklColorScale scale;
    scale.Mode = 1;
    scale.SetRgbColors(0, 0, 0, 200, 100, 50);
    scale.SetRange(5, 5);
    Rgb out{};
    // With both ends at 5 the value gets the middle colour: halfway from 0 to 200 is 100.
    ASSERT_EQ(scale.MapValue(5, out.r, out.g, out.b), 1);
    EXPECT_NEAR(out.r, 100, 1e-9);
    EXPECT_NEAR(out.g, 50, 1e-9);
    scale.SetRange(10, 2);
    EXPECT_EQ(scale.MapValue(5, out.r, out.g, out.b), 0);
}

TEST(ColorScale, RgbModeInterpolatesUnrounded) {
    dntklColorScale scale;
    scale.Mode = 1;
    scale.SetRgbColors(255, 0, 0, 0, 0, 255);
    scale.SetRange(0, 1);
    Rgb out{};
    scale.MapValue(0, out.r, out.g, out.b);
    EXPECT_EQ(out.r, 255);
    EXPECT_EQ(out.b, 0);
    scale.MapValue(0.5, out.r, out.g, out.b);
    EXPECT_DOUBLE_EQ(out.r, 127.5);
    EXPECT_DOUBLE_EQ(out.b, 127.5);
    scale.Reversed = 1;
    scale.MapValue(0, out.r, out.g, out.b);
    EXPECT_EQ(out.r, 0);
    EXPECT_EQ(out.b, 255);
}

TEST(ColorScale, ColourSettersRefuseOnlyWhatTheyShould) {
    dntklColorScale scale;
    scale.SetRange(0, 1);
    scale.SetHslColors(0, 0, 0, 255);
    // One negative component refuses the whole call, so the white set before stays.
    scale.SetHslColors(0, 135, -1, 100);
    Rgb out{};
    scale.MapValue(0.5, out.r, out.g, out.b);
    EXPECT_EQ(out.r, 255);
    EXPECT_EQ(out.g, 255);

    scale.Mode = 1;
    EXPECT_EQ(scale.MapValue(0.5, out.r, out.g, out.b), 0);
    scale.SetRgbColors(-1, 10, 10, 10, 10, 10);
    EXPECT_EQ(scale.MapValue(0.5, out.r, out.g, out.b), 1);
    // The -1 is used as it stands: halfway from -1 to 10 is 4.5, where clamping to 0 would give 5.
    EXPECT_DOUBLE_EQ(out.r, 4.5);
    scale.SetRgbColors(-1, -1, -1, -1, -1, -1);
    scale.MapValue(0.5, out.r, out.g, out.b);
    EXPECT_DOUBLE_EQ(out.r, 4.5);
}

TEST(ColorScale, HslRoundTripsThroughRgb) {
    double r, g, b, h, s, l;
    HslToRgb(0.0, 1.0, 0.5, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    RgbToHsl(0.0, 1.0, 0.0, h, s, l);
    EXPECT_NEAR(h, 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_NEAR(l, 0.5, 1e-12);
    // For a grey all channels are equal, so hue and saturation must come out as exactly 0, without
    // dividing by a zero spread.
    RgbToHsl(0.4, 0.4, 0.4, h, s, l);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s, 0.0);
}

} // namespace
