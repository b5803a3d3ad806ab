/*
 * Checks the text form of surface and curve records in both directions. A record writes a type
 * code followed by its numbers, separated by spaces, and the Parse functions read such a text back
 * into separate outputs. The tests fix the order of the fields, the exact digits, and what happens
 * when the text is short, malformed or null. Doubles must survive the trip bit for bit, so the
 * round-trip tests compare memory and not values. The TextOf helpers take over the buffer a record
 * allocates, so the tests work with plain strings.
 */
#include "MIL/SimGeomCurve.h"
#include "MIL/SimGeomSurface.h"
#include "MIL/SrRecordText.h"
#include "MIL/tests/MilTestUtil.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string TextOf(const CSimGeomSurface& record, bool final) {
    char* raw = nullptr;
    EXPECT_TRUE(record.ToText(&raw, final));
    // ToText hands its buffer to the caller, who must free it with delete[]. The returned string
    // is copied from raw before owned is destroyed.
    std::unique_ptr<char[]> owned(raw);
    return raw;
}

std::string TextOf(const CSimGeomCurve& record) {
    char* raw = nullptr;
    EXPECT_TRUE(record.ToText(&raw));
    std::unique_ptr<char[]> owned(raw);
    return raw;
}

// Compares the stored bytes, so 0.0 and -0.0 count as different although == calls them equal.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(SimGeomRecord, PlanarRecordTextIsExact) {
    const mil_vector origin = {0, 0, 0}, z = {0, 0, 1};
    const CSimGeomPlanarSurface plane(&origin, &z);
    // The final form adds 100 to the type code, so the plane's 1 becomes 101. The point follows,
    // then the normal.
    EXPECT_EQ(TextOf(plane, true), "101 0.0000000000000000 0.0000000000000000 0.0000000000000000 "
                                   "0.0000000000000000 0.0000000000000000 1.0000000000000000");
    EXPECT_EQ(TextOf(plane, false).substr(0, 2), "1 ");

    mil_vector root = {9, 9, 9}, normal = {9, 9, 9};
    // Plain integers are accepted as well as the fixed-decimal form the writer produces.
    EXPECT_EQ(ParsePlanarRecord("1 0 0 0 0 0 1", &root, &normal), 1);
    EXPECT_TRUE(VectorNear(root, origin));
    EXPECT_TRUE(VectorNear(normal, z));
}

TEST(SimGeomRecord, TextsReadBackBitExact) {
    // Values that 16 fixed decimals cannot hold take the shortest exact form instead.
    const mil_vector centre = {0.1, -1.0 / 3.0, 1234.5678901234567};
    const mil_vector axis = {0.012345678901234567, std::sqrt(0.5), -1e-20};
    const double major = 2.0 / 3.0, minor = 7.25e-9;
    const unsigned char sense = 1;
    const CSimGeomToroidalSurface torus(&centre, &axis, &major, &minor, &sense);
    const std::string text = TextOf(torus, false);
    EXPECT_EQ(text.find(','), std::string::npos); // C locale decimal point
    mil_vector c, a;
    double r1 = 0, r2 = 0;
    bool s = false;
    ASSERT_EQ(ParseToroidalRecord(text.c_str(), &c, &a, &r1, &r2, &s), 1);
    // A tolerance would hide a lost last digit; the point of the format is that nothing is lost.
    EXPECT_TRUE(SameBits(c.x, centre.x) && SameBits(c.y, centre.y) && SameBits(c.z, centre.z));
    EXPECT_TRUE(SameBits(a.x, axis.x) && SameBits(a.y, axis.y) && SameBits(a.z, axis.z)) << text;
    EXPECT_TRUE(SameBits(r1, major) && SameBits(r2, minor));
    EXPECT_TRUE(s);
    EXPECT_EQ(ParseRecordType(text.c_str()), SR_SURFACE_TORUS);
}

TEST(SimGeomRecord, CylinderAndRevolutionTextLayouts) {
    // The record takes a radius vector, but what comes back from the text is its length, 4.
    const mil_vector root = {1, 2, 3}, radius_vector = {0, 4, 0}, axis = {0, 0, 1};
    const unsigned char sense = 1;
    const CSimGeomCylindricalSurface cylinder(&root, &radius_vector, &axis, &sense);
    mil_vector p, a;
    double radius = -1, half_angle = -1;
    bool s = false;
    // A cylinder is read with the cone parser and comes back with a half angle of exactly 0. The
    // -1 presets show that both numbers were written.
    ParseConicalRecord(TextOf(cylinder, false).c_str(), &p, &a, &radius, &half_angle, &s);
    EXPECT_TRUE(VectorNear(p, root));
    EXPECT_TRUE(VectorNear(a, axis));
    EXPECT_EQ(radius, 4.0);
    EXPECT_EQ(half_angle, 0.0);
    EXPECT_TRUE(s);

    const double sine = 0.5, cosine = std::sqrt(0.75);
    const CSimGeomConicalSurface cone(&root, &radius_vector, &axis, &sine, &cosine, &sense);
    ParseConicalRecord(TextOf(cone, true).c_str(), &p, &a, &radius, &half_angle, &s);
    // The cone is given by sine and cosine but reads back as an angle, here atan2(0.5, 0.866) or
    // 30 degrees. The final form, with 100 added to its code, is read by the same parser.
    EXPECT_NEAR(half_angle, std::atan2(0.5, std::sqrt(0.75)), 1e-15);

    const CSimGeomRevolvedSurface revolved(&axis, &root);
    // The constructor takes the axis first. The text begins with the point, whose x is 1; starting
    // with the axis would give 0 here.
    EXPECT_EQ(TextOf(revolved, false).substr(0, 20), "7 1.0000000000000000");
    mil_vector first, second;
    ParseRevolvedRecord(TextOf(revolved, false).c_str(), &first, &second);
    EXPECT_TRUE(VectorNear(first, root)); // the point comes first in the text
    EXPECT_TRUE(VectorNear(second, axis));
}

TEST(SimGeomRecord, SenseFlagWritesOneOnlyForOne) {
    const mil_vector c = {0, 0, 0};
    const double r = 1;
    // The flag is compared with 1 and not tested for nonzero, so 2 and 255 are written as 0.
    for (unsigned char sense : {0, 1, 2, 255}) {
        const CSimGeomSphericalSurface sphere(&c, &r, &sense);
        const std::string text = TextOf(sphere, false);
        EXPECT_EQ(text.back(), sense == 1 ? '1' : '0') << int(sense);
    }
}

TEST(SimGeomRecord, MalformedOrShortTextsFillOnlyWhatTheyHold) {
    struct Case {
        const char* text;
        int type;
        mil_vector centre;
        double radius;
        bool sense;
    } cases[] = {
        {"5 1 2 3 4 1", 5, {1, 2, 3}, 4, true},
        {"5 1 2 3 4 2", 5, {1, 2, 3}, 4, false},
        {"5 1 2 3 4", 5, {1, 2, 3}, 4, false},
        {"105 1 2 x 4 1", 105, {1, 2, 9}, 9, false}, // reading stops at the first bad number
        {"", -1, {9, 9, 9}, 9, false},
        {"sphere", -1, {9, 9, 9}, 9, false},
        {"99999999999 1 2 3", -1, {9, 9, 9}, 9, false}, // code outside int
        {"  5\t1\n2 3 4 1", 5, {1, 2, 3}, 4, true},
    };
    for (const auto& c : cases) {
        // The 9s mark outputs that were not written. The sense starts as true because a missing
        // flag is written as false, which a false preset would hide.
        mil_vector centre = {9, 9, 9};
        double radius = 9;
        bool sense = true;
        EXPECT_EQ(ParseRecordType(c.text), c.type) << c.text;
        // The result is 1 even for an empty text or one without a readable code. It only tells
        // that a text was given, so a caller has to check ParseRecordType to know whether the
        // record is usable.
        EXPECT_EQ(ParseSphericalRecord(c.text, &centre, &radius, &sense), 1) << c.text;
        EXPECT_TRUE(VectorNear(centre, c.centre)) << c.text;
        EXPECT_EQ(radius, c.radius) << c.text;
        EXPECT_EQ(sense, c.sense) << c.text;
    }

    mil_vector root = {9, 9, 9}, normal = {9, 9, 9};
    // One number after the code fills only root.x; the other five outputs keep their values.
    EXPECT_EQ(ParsePlanarRecord("101 5", &root, &normal), 1);
    EXPECT_TRUE(VectorNear(root, {5, 9, 9}));
    EXPECT_TRUE(VectorNear(normal, {9, 9, 9}));

    bool sense = true;
    double value = 9;
    // A null text gives type 0, unlike the -1 for a text whose code cannot be read.
    EXPECT_EQ(ParseRecordType(nullptr), 0);
    EXPECT_EQ(ParsePlanarRecord(nullptr, &root, &normal), 0);
    EXPECT_EQ(ParseSphericalRecord(nullptr, &root, &value, &sense), 0);
    EXPECT_TRUE(sense); // nothing written for a missing text
    EXPECT_EQ(ParseExtrudeRecord("6 0 0 1 0.25", &root, &value), 1);
    EXPECT_EQ(value, 0.25);
    // The code is returned as written, with the 100 of the final form still in it.
    EXPECT_EQ(ParseRecordType("103 1 2"), 103);
}

TEST(SimGeomRecord, EmptyRecordTexts) {
    for (unsigned char flag : {0, 1}) {
        char* raw = nullptr;
        // An empty record is the code 0 alone, and the flag adds 100 to it as for other records.
        EXPECT_EQ(WriteRecordTypeCode(&raw, flag), 1);
        std::unique_ptr<char[]> owned(raw);
        EXPECT_STREQ(raw, flag ? "100" : "0");
    }
}

TEST(SimGeomRecord, CurveTexts) {
    const mil_vector centre = {0, 0, 0}, rv = {1, 0, 0}, n = {0, 0, 1}, start = {3, 4, 0}, end = {1, 0, 0};
    const CSimGeomCircularCurve circle(&centre, &rv, &n, &start, &end, &end);
    const std::string text = TextOf(circle);
    // Takes the last number in the text, the radius. The start point (3, 4, 0) is 5 from the
    // centre, while the radius vector has length 1.
    EXPECT_EQ(text.substr(text.rfind(' ') + 1), "5.0000000000000000"); // centre to start, not |rv|
    // A parabola writes only its type code, so its geometry cannot be recovered from the text.
    EXPECT_EQ(TextOf(CSimGeomParabolicCurve(&centre, &rv, &n, &start, &end)), "4");

    const CSimGeomLinearCurve line(&centre, &n, &start, &end, &end);
    // Only the point and the direction are written; the start and end points passed to the
    // constructor do not appear.
    EXPECT_EQ(TextOf(line), "1 0.0000000000000000 0.0000000000000000 0.0000000000000000 "
                            "0.0000000000000000 0.0000000000000000 1.0000000000000000");
    const CSimGeomEllipticalCurve ellipse(&centre, &rv, &n, 0.5, &start, &end, &end);
    EXPECT_EQ(TextOf(ellipse).substr(0, 2), "3 ");
    EXPECT_EQ(ellipse.GetType(), SR_CURVE_ELLIPSE);
    EXPECT_TRUE(ellipse.IsType(SR_CURVE_ELLIPSE));
}

TEST(SimGeomRecord, CurveTextsReadBack) {
    // The start point is 2 from the centre, which is the radius expected below.
    const mil_vector centre = {1, 2, 3}, axis = {2, 0, 0}, n = {0, 0, 1}, start = {3, 2, 3};
    mil_vector c = {9, 9, 9}, a = {9, 9, 9}, normal = {9, 9, 9};
    double value = 9;
    EXPECT_EQ(
        ParseCircularRecord(TextOf(CSimGeomCircularCurve(&centre, &axis, &n, &start, &start, &start)).c_str(),
                            &c, &normal, &value),
        1);
    EXPECT_TRUE(VectorNear(c, centre));
    EXPECT_TRUE(VectorNear(normal, n));
    EXPECT_EQ(value, 2.0);
    // The ellipse text holds the normal before the axis vector.
    EXPECT_EQ(ParseEllipticalRecord(
                  TextOf(CSimGeomEllipticalCurve(&centre, &axis, &n, 0.5, &start, &start, &start)).c_str(),
                  &c, &a, &normal, &value),
              1);
    // The axis vector keeps its length of 2, since with the ratio 0.5 it carries the size of the
    // ellipse.
    EXPECT_TRUE(VectorNear(a, axis));
    EXPECT_TRUE(VectorNear(normal, n));
    EXPECT_EQ(value, 0.5);

    mil_vector root = {9, 9, 9}, direction = {9, 9, 9};
    // Three numbers fill the root, and the direction keeps its preset.
    EXPECT_EQ(ParseLinearRecord("1 4 5 6", &root, &direction), 1);
    EXPECT_TRUE(VectorNear(root, {4, 5, 6}));
    EXPECT_TRUE(VectorNear(direction, {9, 9, 9}));
    EXPECT_EQ(ParseLinearRecord(nullptr, &root, &direction), 0);
    // Curve codes follow the same convention as surface codes: -1 when unreadable, 0 for a null
    // text.
    EXPECT_EQ(ParseCurveRecordType("x 1"), -1);
    EXPECT_EQ(ParseCurveRecordType(nullptr), 0);
    EXPECT_EQ(ParseCurveRecordType("2 0 0"), 2);
    char* raw = nullptr;
    EXPECT_EQ(SrWriteNoCurveRecord(&raw), 1);
    std::unique_ptr<char[]> owned(raw);
    EXPECT_STREQ(raw, "0");
}

TEST(SimGeomRecord, ValuesKeepSixteenDecimalsUnlessThatLosesBits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1000000000000000"},
        {2.5, "2.5000000000000000"},
        {-0.0, "-0.0000000000000000"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.1250000000000000"},
        {0.12345678901234567, "0.12345678901234566"}, // 16 decimals would round the last digit away
        {1e-17, "1e-17"},
        {-2.5e-300, "-2.5e-300"},
    };
    for (const auto& c : cases) {
        // The writer puts the code first, so every value below is preceded by "6 ".
        SrRecordTextWriter writer(6);
        writer.AddDouble(c.value);
        EXPECT_EQ(writer.Text(), std::string("6 ") + c.text);
        double back = 42;
        SrRecordTextReader reader(writer.Text().c_str());
        int code = 0;
        // The reader moves forward through the text, so the code has to be read before the value.
        ASSERT_TRUE(reader.ReadInt(&code) && reader.ReadDouble(&back)) << c.text;
        // The negative zero in the table needs the bitwise check, and 1e-17 would have become 0
        // with 16 fixed decimals.
        EXPECT_TRUE(SameBits(back, c.value)) << c.text;
    }
}
