// The sheet-metal example in two versions: a bent sheet with a base flange, an edge flange, a hem,
// a jog, a rip, a closed corner and its flat pattern. The builder does not make sheet-metal
// features, so each one stores the part as it is after it: a wall of the sheet's thickness along
// the bent centre line, and for the flat pattern a plate of the developed length.
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"

#include <cmath>
#include <numbers>

namespace kv::host {

namespace {

using builder::EdgeAt;
using builder::FaceAt;
using builder::PartBuilder;
using builder::Sketch;
using builder::SketchPlane;

using Corners = std::vector<std::array<double, 2>>;

constexpr double kThickness = 0.002;
constexpr double kWidth = 0.04;

/// What the two versions change (metres).
struct SheetSizes {
    double bendRadius;
    double flangeLength;
    LONG hemType;
    double kFactor;
    bool renamedJogBends;
};

/// The length of the centre line through `corners` with every inner corner bent about `radius`:
/// the flat length of the sheet when its neutral line is the centre line.
double DevelopedLength(const Corners& corners, double radius) {
    double length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += std::hypot(corners[i][0] - corners[i - 1][0], corners[i][1] - corners[i - 1][1]);
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const auto &a = corners[i - 1], &p = corners[i], &b = corners[i + 1];
        const double turn = std::abs(
            std::remainder(std::atan2(b[1] - p[1], b[0] - p[0]) - std::atan2(p[1] - a[1], p[0] - a[0]),
                           2 * std::numbers::pi));
        length += radius * turn - 2 * radius * std::tan(turn / 2);
    }
    return length;
}

/// The part as it is when the sheet runs along `corners` (Front plane, extruded across its width).
std::vector<BodyData> BentSheet(const Corners& corners, double radius) {
    PartBuilder shape;
    shape.ThinExtrude(L"Sheet", Sketch(SketchPlane::Front()).BentChain(corners, radius), kWidth, kThickness);
    return shape.Bodies();
}

std::map<std::wstring, FeatureValue> Bend(double angle, double radius) {
    return {{L"BendType", LONG{0}},      {L"Angle", angle},           {L"Radius", radius},
            {L"UseDefaultRadius", true}, {L"UseDefaultRelief", true}, {L"UseDefaultBendAllowance", true}};
}

std::map<std::wstring, FeatureValue> Allowance(double kFactor) {
    return {{L"BendAllowance.Type", LONG{2}}, {L"BendAllowance.KFactor", kFactor}};
}

DocumentData SheetMetal(const SheetSizes& size) {
    const double t = kThickness, r = size.bendRadius, centre = r + t / 2;
    const Corners base = {{0, 0.02}, {0, 0}, {0.06, 0}};
    const Corners edge = {{0, 0.02}, {0, 0}, {0.06, 0}, {0.06, size.flangeLength}};
    const Corners hem = {{0.008, 0.02}, {0, 0.02}, {0, 0}, {0.06, 0}, {0.06, size.flangeLength}};
    const Corners jog = {{0.008, 0.02},
                         {0, 0.02},
                         {0, 0},
                         {0.03, 0},
                         {0.036, -0.006},
                         {0.06, -0.006},
                         {0.06, size.flangeLength}};

    PartBuilder part;
    FeatureData& flange =
        part.SketchFeature(L"SMBaseFlange", L"Base-Flange1",
                           Sketch(SketchPlane::Front()).Line(0, 0.02, 0, 0).Line(0, 0, 0.06, 0));
    flange.values = {{L"Thickness", t},
                     {L"BendRadius", r},
                     {L"ReverseThickness", false},
                     {L"DirectionCount", LONG{1}},
                     {L"EndCondition[0]", LONG{1}},
                     {L"Depth[0]", kWidth}};
    PartBuilder::SubFeature(flange, L"SketchBend", L"SketchBend1", Bend(std::numbers::pi / 2, r));
    flange.storedBodies = BentSheet(base, centre);

    FeatureData& sheet = part.StoredFeature(L"SheetMetal", L"Sheet-Metal1", Allowance(0.5));
    sheet.values[L"BendRadius"] = r;
    sheet.values[L"Thickness"] = t;
    sheet.values[L"AutoRelief"] = true;
    sheet.values[L"ReliefType"] = LONG{1};
    sheet.values[L"ReliefRatio"] = 0.5;
    sheet.references[L"FixedEntity"] = {FaceAt(0.03, t / 2, kWidth / 2)};

    FeatureData& edgeFlange = part.StoredFeature(L"EdgeFlange", L"Edge-Flange1", Allowance(size.kFactor));
    edgeFlange.values[L"UseDefaultRadius"] = true;
    edgeFlange.values[L"Length"] = size.flangeLength;
    edgeFlange.values[L"Angle"] = std::numbers::pi / 2;
    edgeFlange.values[L"EndCondition[0]"] = LONG{1};
    edgeFlange.values[L"Distance[0]"] = size.flangeLength;
    edgeFlange.values[L"DistanceMode"] = LONG{1};
    edgeFlange.values[L"PositionCode"] = LONG{1};
    edgeFlange.values[L"UseDefaultBendAllowance"] = false;
    edgeFlange.references[L"FlangeEdge"] = {EdgeAt(0.06, t / 2, kWidth / 2)};
    PartBuilder::SubFeature(edgeFlange, L"OneBend", L"EdgeBend1", Bend(std::numbers::pi / 2, r));
    edgeFlange.storedBodies = BentSheet(edge, centre);

    FeatureData& hemFeature = part.StoredFeature(
        L"Hem", L"Hem1",
        {{L"HemType", size.hemType}, {L"Length", 0.008}, {L"Gap", 0.0001}, {L"PositionCode", LONG{1}}});
    hemFeature.references[L"Edges"] = {EdgeAt(t / 2, 0.02, kWidth / 2)};
    PartBuilder::SubFeature(hemFeature, L"OneBend", L"HemBend1", Bend(std::numbers::pi / 2, r));
    hemFeature.storedBodies = BentSheet(hem, centre);

    // The jog line runs across the base where the jog starts, in the plane of its upper face.
    FeatureData& jogFeature =
        part.SketchFeature(L"Jog", L"Jog1", Sketch(SketchPlane::Top(t / 2)).Line(0.033, 0, 0.033, -kWidth));
    jogFeature.values = {{L"UseDefaultRadius", true},
                         {L"Radius", r},
                         {L"OffsetEndCondition", LONG{1}},
                         {L"OffsetDistance", 0.006},
                         {L"DimensionPosition", LONG{1}},
                         {L"JogPosition", LONG{1}},
                         {L"JogAngle", std::numbers::pi / 4},
                         {L"SidePoint[0]", 0.01},
                         {L"SidePoint[1]", t / 2},
                         {L"SidePoint[2]", kWidth / 2}};
    jogFeature.references[L"FixedFace"] = {FaceAt(0.01, t / 2, kWidth / 2)};
    PartBuilder::SubFeature(jogFeature, L"OneBend", size.renamedJogBends ? L"jogbend2" : L"JogBend1",
                            Bend(std::numbers::pi / 4, r));
    PartBuilder::SubFeature(jogFeature, L"OneBend", size.renamedJogBends ? L"JOGBEND1" : L"JogBend2",
                            Bend(std::numbers::pi / 4, r));
    jogFeature.storedBodies = BentSheet(jog, centre);

    FeatureData& rip = part.StoredFeature(L"Rip", L"Rip1", {{L"Gap", -1.0}, {L"RipDirection[0]", LONG{0}}});
    rip.references[L"Edges"] = {EdgeAt(0.045, -0.006 - t / 2, 0)};

    FeatureData& corner = part.StoredFeature(L"CornerFeat", L"Closed Corner1",
                                             {{L"CornerType", LONG{1}}, {L"Gap", 0.0001}, {L"Flag", false}});
    corner.references[L"Faces"] = {FaceAt(0.06 + t / 2, 0.01, kWidth / 2)};

    FeatureData& flat = part.StoredFeature(L"FlatPattern", L"Flat-Pattern1",
                                           {{L"OptionA", true}, {L"OptionB", true}, {L"OptionC", true}});
    for (int i = 1; i < static_cast<int>(jog.size()) - 1; ++i)
        PartBuilder::SubFeature(flat, L"UiBend", L"UiBend" + std::to_wstring(i));
    PartBuilder plate;
    plate.Extrude(L"Plate",
                  Sketch(SketchPlane::Front()).Rectangle(0, 0, DevelopedLength(jog, centre), kWidth), t);
    flat.storedBodies = plate.Bodies();
    flat.references[L"FixedEntity"] = {FaceAt(0.01, kWidth / 2, t)};

    DocumentData data = part.Document();
    data.bodies = flat.storedBodies;
    data.summary[0] = L"Sheet-metal bracket";
    data.summary[2] = L"Kelvane examples";
    return data;
}

} // namespace

DocumentData SheetMetalExample() {
    return SheetMetal({0.002, 0.02, 0, 0.5, false});
}

DocumentData SheetMetalV2Example() {
    return SheetMetal({0.003, 0.025, 1, 0.4, true});
}

} // namespace kv::host
