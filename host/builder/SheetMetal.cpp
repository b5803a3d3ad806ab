// Builder-made sheet metal: a base flange on an open chain of sketch lines, folded at each corner
// with the bend radius, or laid out flat bend by bend with the developed length of the K-factor.
// Its "SheetMetal", "FlatPattern", "FlattenBends" and "ProcessBends" features name the flange as
// their "BaseFeature"; which bends are folded follows from their suppression in the configuration
// being built. Sheet metal stored by a file (features with stored bodies) is left to those bodies.
#include "host/builder/BuildState.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Circ.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::host::builder {

namespace {

/// Corners that turn less than this (radians) are no bend.
constexpr double kStraight = 1e-9;

bool IsBendType(const std::wstring& type) {
    return type == L"SketchBend" || type == L"OneBend" || type == L"UiFreeformBend" || type == L"UiBend";
}

bool SuppressedIn(const FeatureData& feature, const std::wstring& configuration) {
    return std::find(feature.suppressedIn.begin(), feature.suppressedIn.end(), configuration) !=
           feature.suppressedIn.end();
}

/// The companion feature of `type` that names the flange as its base (null when none).
const FeatureData* Companion(const BuildState& state, const std::wstring& flange, const std::wstring& type) {
    for (const FeatureData* feature : state.FeaturesReferring(flange, L"BaseFeature"))
        if (feature->typeName == type)
            return feature;
    return nullptr;
}

std::vector<const FeatureData*> BendsOf(const FeatureData* feature) {
    std::vector<const FeatureData*> bends;
    if (feature)
        for (const FeatureData& child : feature->children)
            if (IsBendType(child.typeName))
                bends.push_back(&child);
    return bends;
}

/// A flange that builder-made sheet metal regenerates: no stored bodies, and a "SheetMetal"
/// feature naming it.
bool Regenerates(const BuildState& state, const FeatureData& flange) {
    return flange.storedBodies.empty() && Companion(state, flange.name, L"SheetMetal") != nullptr;
}

/// One stretch of the sheet's centre line in plane coordinates: straight from `start` along
/// `heading` for `length`, or an arc about `centre` from angle `from` turning by `turn`.
struct Stretch {
    bool arc = false;
    double start[2] = {0, 0};
    double heading = 0;
    double length = 0;
    double centre[2] = {0, 0};
    double radius = 0;
    double from = 0;
    double turn = 0;
    /// The bend this stretch stands for (-1 for a straight part of the chain).
    int bend = -1;
};

/// Which bends are folded in `configuration`: the flat pattern unfolds every bend whose
/// sub-feature is unsuppressed; flattened bends are folded again where the process-bends feature
/// is built and the bend's sub-feature is unsuppressed.
std::vector<bool> FoldedBends(const BuildState& state, const std::wstring& flange, std::size_t count) {
    const std::wstring& configuration = state.Configuration();
    std::vector<bool> folded(count, true);
    if (const FeatureData* flat = Companion(state, flange, L"FlatPattern")) {
        if (SuppressedIn(*flat, configuration))
            return folded;
        const auto bends = BendsOf(flat);
        for (std::size_t i = 0; i < count; ++i)
            folded[i] = i < bends.size() && SuppressedIn(*bends[i], configuration);
        return folded;
    }
    const FeatureData* flatten = Companion(state, flange, L"FlattenBends");
    if (!flatten || SuppressedIn(*flatten, configuration))
        return folded;
    const FeatureData* process = Companion(state, flange, L"ProcessBends");
    const bool processed = process && !SuppressedIn(*process, configuration);
    const auto bends = BendsOf(flatten);
    for (std::size_t i = 0; i < count; ++i)
        folded[i] = processed && i < bends.size() && !SuppressedIn(*bends[i], configuration);
    return folded;
}

LONG BuildBaseFlange(BuildState& state, const FeatureInput& input) {
    const FeatureData* sketchFeature = input.ProfileSketch();
    if (!sketchFeature || sketchFeature->sketch->is3D)
        return error::kNoProfile;
    const SketchData& sketch = *sketchFeature->sketch;
    const gp_Ax3 placement = SketchPlacement(sketch);
    const gp_Pnt origin = placement.Location();
    const gp_Dir xAxis = placement.XDirection(), yAxis = placement.YDirection(),
                 normal = placement.Direction();

    // The chain's corners in plane coordinates, segment after segment.
    std::vector<std::array<double, 2>> corners;
    for (const SketchSegmentData& segment : sketch.segments) {
        if (segment.construction)
            continue;
        if (segment.kind != 0 || segment.values.size() < 6)
            return error::kNoProfile;
        auto local = [&](int at) {
            const gp_Vec v(origin,
                           gp_Pnt(segment.values[at], segment.values[at + 1], segment.values[at + 2]));
            return std::array<double, 2>{v.Dot(gp_Vec(xAxis)), v.Dot(gp_Vec(yAxis))};
        };
        if (corners.empty())
            corners.push_back(local(0));
        corners.push_back(local(3));
    }
    if (corners.size() < 2)
        return error::kNoProfile;

    const double t = input.Number(L"Thickness", 0.001), r = input.Number(L"BendRadius", 0.001);
    const double depth = input.Number(L"Depth[0]", 0.01);
    double kFactor = 0.5;
    if (const FeatureData* sheet = Companion(state, input.feature.name, L"SheetMetal"))
        if (auto k = sheet->values.find(L"BendAllowance.KFactor"); k != sheet->values.end())
            if (auto value = std::get_if<double>(&k->second))
                kFactor = *value;
    if (!(t > 0) || !(r > 0) || !(depth > 0) || kFactor < 0 || kFactor > 1)
        return error::kBadValue;

    const std::size_t segments = corners.size() - 1;
    std::vector<double> lengths(segments), headings(segments), turns(segments + 1, 0.0);
    for (std::size_t j = 0; j < segments; ++j) {
        const double du = corners[j + 1][0] - corners[j][0], dv = corners[j + 1][1] - corners[j][1];
        lengths[j] = std::hypot(du, dv);
        headings[j] = std::atan2(dv, du);
        if (lengths[j] <= 0)
            return error::kNoProfile;
    }
    const double centreRadius = r + t / 2;
    std::vector<double> setbacks(segments + 1, 0.0);
    for (std::size_t i = 1; i < segments; ++i) {
        double turn = headings[i] - headings[i - 1];
        turn = std::atan2(std::sin(turn), std::cos(turn));
        turns[i] = turn;
        setbacks[i] = std::fabs(turn) > kStraight ? centreRadius * std::tan(std::fabs(turn) / 2) : 0.0;
    }

    // Bends are numbered by the corners that turn, in chain order.
    std::vector<int> bendOfCorner(segments + 1, -1);
    int bendCount = 0;
    for (std::size_t i = 1; i < segments; ++i)
        if (std::fabs(turns[i]) > kStraight)
            bendOfCorner[i] = bendCount++;
    const std::vector<bool> folded =
        FoldedBends(state, input.feature.name, static_cast<std::size_t>(bendCount));

    std::vector<Stretch> stretches;
    double at[2] = {corners[0][0], corners[0][1]};
    double heading = headings[0];
    auto straight = [&](double length, int bend) {
        Stretch stretch;
        stretch.start[0] = at[0];
        stretch.start[1] = at[1];
        stretch.heading = heading;
        stretch.length = length;
        stretch.bend = bend;
        stretches.push_back(stretch);
        at[0] += length * std::cos(heading);
        at[1] += length * std::sin(heading);
    };
    for (std::size_t j = 0; j < segments; ++j) {
        const double length = lengths[j] - setbacks[j] - setbacks[j + 1];
        if (length < -1e-12)
            return error::kBadValue;
        if (length > 1e-12)
            straight(length, -1);
        const int bend = j + 1 < segments ? bendOfCorner[j + 1] : -1;
        if (bend < 0)
            continue;
        const double turn = turns[j + 1];
        if (!folded[bend]) {
            straight(std::fabs(turn) * (r + kFactor * t), bend);
            continue;
        }
        // The centre lies on the side the chain turns to.
        const double side = turn > 0 ? 1.0 : -1.0;
        Stretch stretch;
        stretch.arc = true;
        stretch.bend = bend;
        stretch.radius = centreRadius;
        stretch.centre[0] = at[0] - side * centreRadius * std::sin(heading);
        stretch.centre[1] = at[1] + side * centreRadius * std::cos(heading);
        stretch.from = heading - side * std::numbers::pi / 2;
        stretch.turn = turn;
        stretches.push_back(stretch);
        heading += turn;
        at[0] = stretch.centre[0] + centreRadius * std::cos(stretch.from + turn);
        at[1] = stretch.centre[1] + centreRadius * std::sin(stretch.from + turn);
    }

    auto model = [&](double u, double v) { return origin.Translated(gp_Vec(xAxis) * u + gp_Vec(yAxis) * v); };
    // Where each stretch starts on one side of the centre line (+1 left of the travel, -1 right),
    // and where the last one ends: the stretches share these vertices.
    auto offsetRadius = [&](const Stretch& stretch, double side) {
        // Left of a left turn is the inside of the bend.
        return stretch.radius - side * (stretch.turn > 0 ? 1 : -1) * t / 2;
    };
    auto sidePoint = [&](const Stretch& stretch, double side, bool end) {
        if (stretch.arc) {
            const double radius = offsetRadius(stretch, side),
                         angle = stretch.from + (end ? stretch.turn : 0);
            return model(stretch.centre[0] + radius * std::cos(angle),
                         stretch.centre[1] + radius * std::sin(angle));
        }
        const double along = end ? stretch.length : 0;
        return model(
            stretch.start[0] + along * std::cos(stretch.heading) - side * std::sin(stretch.heading) * t / 2,
            stretch.start[1] + along * std::sin(stretch.heading) + side * std::cos(stretch.heading) * t / 2);
    };
    auto sideEdges = [&](double side) {
        std::vector<TopoDS_Vertex> vertices;
        for (const Stretch& stretch : stretches)
            vertices.push_back(BRepBuilderAPI_MakeVertex(sidePoint(stretch, side, false)));
        vertices.push_back(BRepBuilderAPI_MakeVertex(sidePoint(stretches.back(), side, true)));
        std::vector<TopoDS_Edge> edges;
        for (std::size_t k = 0; k < stretches.size(); ++k) {
            const Stretch& stretch = stretches[k];
            if (!stretch.arc) {
                edges.push_back(BRepBuilderAPI_MakeEdge(vertices[k], vertices[k + 1]));
                continue;
            }
            const gp_Circ circle(gp_Ax2(model(stretch.centre[0], stretch.centre[1]), normal, xAxis),
                                 offsetRadius(stretch, side));
            // The circle runs counter-clockwise about the normal: a right turn's arc backwards.
            edges.push_back(stretch.turn > 0
                                ? BRepBuilderAPI_MakeEdge(circle, vertices[k], vertices[k + 1]).Edge()
                                : BRepBuilderAPI_MakeEdge(circle, vertices[k + 1], vertices[k]).Edge());
        }
        return std::make_pair(edges, vertices);
    };
    const auto [left, leftVertices] = sideEdges(1);
    const auto [right, rightVertices] = sideEdges(-1);
    BRepBuilderAPI_MakeWire wire;
    for (const TopoDS_Edge& edge : left)
        wire.Add(edge);
    wire.Add(BRepBuilderAPI_MakeEdge(leftVertices.back(), rightVertices.back()).Edge());
    for (auto edge = right.rbegin(); edge != right.rend(); ++edge)
        wire.Add(*edge);
    wire.Add(BRepBuilderAPI_MakeEdge(rightVertices.front(), leftVertices.front()).Edge());
    if (!wire.IsDone())
        return error::kFailed;
    BRepBuilderAPI_MakeFace section(wire.Wire(), Standard_True);
    if (!section.IsDone())
        return error::kFailed;
    BRepPrimAPI_MakePrism prism(section.Face(), gp_Vec(normal) * depth);
    prism.Build();
    if (!prism.IsDone())
        return error::kFailed;
    if (!state.AddMaterial(prism.Shape(), false))
        return error::kFailed;

    // The faces of each bend belong to the bend's sub-feature of the flat pattern (or of the
    // flattened bends), which stands for that bend of the flange.
    const FeatureData* flat = Companion(state, input.feature.name, L"FlatPattern");
    if (!flat)
        flat = Companion(state, input.feature.name, L"FlattenBends");
    const auto bends = BendsOf(flat);
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        const int bend = stretches[k].bend;
        if (bend < 0 || bend >= static_cast<int>(bends.size()))
            continue;
        for (const TopoDS_Edge* edge : {&left[k], &right[k]})
            for (const TopoDS_Shape& face : prism.Generated(*edge))
                state.SetFaceOwner(face, bends[bend]->name);
    }
    return 0;
}

const bool sheetMetalRegistered = [] {
    RegisterKind(L"SMBaseFlange", BuildBaseFlange, Regenerates);
    return true;
}();

} // namespace

} // namespace kv::host::builder
