/*
 * Turns short calls into the feature records of a part document, with nothing built until the
 * bodies are asked for. A sketch maps plane coordinates to model space while it is being drawn, so
 * what it holds is already in model coordinates. The sketch-based calls wrap such a sketch as the
 * first child of a new feature, append that feature to the tree and then fill in its values
 * through the returned reference. Tree order is call order, and features refer to one another by
 * name, which makes the running counters behind the generated names part of the result. Bodies()
 * passes a copy of the tree to Regenerate, while Document() packs the same copy without building
 * it.
 */
#include "host/builder/PartBuilder.h"

#include "host/builder/Builder.h"
#include "host/model/features/EntityReferences.h"

#include <cmath>
#include <stdexcept>

namespace kv::host::builder {

namespace {

// Flattens the nine numbers in their stored order: origin at 0 to 2, normal at 3 to 5, x axis at 6
// to 8. At, Flipped and Arc index the record by the same layout, so a change of order has to reach
// them all.
std::vector<double> Record(const SketchPlane& plane) {
    return {plane.record.begin(), plane.record.end()};
}

EntityRef PointRef(LONG kind, double x, double y, double z) {
    EntityRef ref;
    ref.kind = kind;
    ref.point = {x, y, z};
    return ref;
}

EntityRef NamedRef(LONG kind, const std::wstring& name) {
    EntityRef ref;
    ref.kind = kind;
    ref.feature = name;
    return ref;
}

/// Stores the kind code a pattern or mirror answers for its reference (none for an entity the
/// kind has no code for).
void SetKind(FeatureData& feature, const std::wstring& name, LONG code) {
    // A negative code leaves the key out of the values altogether, so a reader sees it as absent
    // and not as -1.
    if (code >= 0)
        feature.values[name] = code;
}

// Keeps the order and any repeats of the names. They are not looked up in the tree, so a misspelt
// seed passes through here unnoticed.
std::vector<EntityRef> Seeds(const std::vector<std::wstring>& names) {
    std::vector<EntityRef> refs;
    for (const std::wstring& name : names)
        refs.push_back(FeatureRef(name));
    return refs;
}

FeatureData Plane(const std::wstring& name, const SketchPlane& plane) {
    FeatureData feature;
    feature.typeName = L"RefPlane";
    feature.name = name;
    feature.values[L"Record"] = Record(plane);
    return feature;
}

} // namespace

// Here v runs along +y: with offset 5, At(1, 2) gives (1, 2, 5).
SketchPlane SketchPlane::Front(double offset) {
    return {{0, 0, offset, 0, 0, 1, 1, 0, 0}};
}
// With offset 5, At(1, 2) gives (1, 5, -2): a positive v goes towards negative z.
SketchPlane SketchPlane::Top(double offset) {
    return {{0, offset, 0, 0, 1, 0, 1, 0, 0}};
}
// With offset 5, At(1, 2) gives (5, 2, -1): u runs along -z and v along +y.
SketchPlane SketchPlane::Right(double offset) {
    return {{offset, 0, 0, 1, 0, 0, 0, 0, -1}};
}

// Because At derives v from the normal, a profile drawn with the same coordinates lands mirrored
// about the u axis: Front().At(1, 2) is (1, 2, 0), Front().Flipped().At(1, 2) is (1, -2, 0).
// Negate v to keep a position when flipping a plane to cut the other way.
SketchPlane SketchPlane::Flipped() const {
    SketchPlane flipped = *this;
    for (int i = 3; i < 6; ++i)
        flipped.record[i] = -record[i];
    return flipped;
}

// The v axis is worked out as normal × x axis on each call and nothing is normalised, so the two
// must be perpendicular unit vectors for u and v to measure true lengths.
std::array<double, 3> SketchPlane::At(double u, double v) const {
    const double* o = &record[0];
    const double* n = &record[3];
    const double* x = &record[6];
    const double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
    return {o[0] + u * x[0] + v * y[0], o[1] + u * x[1] + v * y[1], o[2] + u * x[2] + v * y[2]};
}

// The plane is held twice: plane_ converts the coordinates, data_.plane travels with the document.
// Both are set here and must stay equal, since the segments are stored already converted.
Sketch::Sketch(const SketchPlane& plane) : plane_(plane) {
    data_.plane = plane.record;
}

// Segment type 0 holds six numbers, the start point then the end point in model space. Direction
// is kept, and a line of no length is stored like any other.
Sketch& Sketch::Line(double u0, double v0, double u1, double v1, bool construction) {
    const auto a = plane_.At(u0, v0), b = plane_.At(u1, v1);
    data_.segments.push_back({0, {a[0], a[1], a[2], b[0], b[1], b[2]}, L"", construction});
    return *this;
}

// Runs counter-clockwise when u1 > u0 and v1 > v0; swapping one pair of coordinates turns the loop
// clockwise.
Sketch& Sketch::Rectangle(double u0, double v0, double u1, double v1) {
    return Polygon({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
}

Sketch& Sketch::Polygon(const std::vector<std::array<double, 2>>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        // The remainder closes the loop: with three corners, i = 2 joins corner 2 to corner 0. For
        // an open chain, draw the lines one by one or use BentChain.
        const auto& b = corners[(i + 1) % corners.size()];
        Line(a[0], a[1], b[0], b[1]);
    }
    return *this;
}

// A circle is an arc whose start and end are the same point, at angle zero on the u axis; there is
// no segment type of its own for it.
Sketch& Sketch::Circle(double cu, double cv, double radius) {
    return Arc(cu, cv, cu + radius, cv, cu + radius, cv);
}

// Segment type 2 holds five points: the centre, the ends of the two semi-axes, then start and end.
// Start and end both repeat the end of the first axis, which is what makes the ellipse closed. The
// first axis is the one along u, even when b is larger than a.
Sketch& Sketch::Ellipse(double cu, double cv, double a, double b) {
    const auto c = plane_.At(cu, cv), major = plane_.At(cu + a, cv), minor = plane_.At(cu, cv + b);
    data_.segments.push_back({2,
                              {c[0], c[1], c[2], major[0], major[1], major[2], minor[0], minor[1], minor[2],
                               major[0], major[1], major[2], major[0], major[1], major[2]},
                              L"",
                              false});
    return *this;
}

// Segment type 1 holds centre, start, end, plane normal and a sense of 1 or -1, thirteen numbers
// in all. No radius is stored and none is checked, so the caller must give a start and an end
// equally far from the centre. The sense is needed because the same three points describe two
// different arcs.
Sketch& Sketch::Arc(double cu, double cv, double su, double sv, double eu, double ev, bool clockwise) {
    const auto c = plane_.At(cu, cv), s = plane_.At(su, sv), e = plane_.At(eu, ev);
    const double* n = &plane_.record[3];
    data_.segments.push_back(
        {1,
         {c[0], c[1], c[2], s[0], s[1], s[2], e[0], e[1], e[2], n[0], n[1], n[2], clockwise ? -1.0 : 1.0},
         L"",
         false});
    return *this;
}

// Free points go into a list apart from the segments, so they do not shift the index LastSegment
// gives.
Sketch& Sketch::Point(double u, double v) {
    data_.points.push_back(plane_.At(u, v));
    return *this;
}

// Walks the inner corners, drawing the straight run up to each arc and then the arc, with `from`
// holding where the chain has got to. For corners (0, 0), (1, 0), (1, 1) and radius 0.1 it draws a
// line to (0.9, 0), an arc about (0.9, 0.1) to (1, 0.1) and a line to (1, 1). Two corners give one
// line, fewer give nothing. Each leg must be long enough for the tangent lengths taken off it at
// both ends.
Sketch& Sketch::BentChain(const std::vector<std::array<double, 2>>& corners, double radius) {
    if (corners.size() < 2)
        return *this;
    std::array<double, 2> from = corners.front();
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const auto& a = corners[i - 1];
        const auto& p = corners[i];
        const auto& b = corners[i + 1];
        const double l1 = std::hypot(p[0] - a[0], p[1] - a[1]), l2 = std::hypot(b[0] - p[0], b[1] - p[1]);
        // The unit directions below divide by these lengths, so a corner that coincides with a
        // neighbour is passed over first.
        if (l1 <= 0 || l2 <= 0)
            continue;
        const double d1[2] = {(p[0] - a[0]) / l1, (p[1] - a[1]) / l1};
        const double d2[2] = {(b[0] - p[0]) / l2, (b[1] - p[1]) / l2};
        const double cross = d1[0] * d2[1] - d1[1] * d2[0];
        // The size of the turn, from 0 for straight on to π for doubling back; the sign of `cross`
        // keeps the side apart from it. atan2 stays accurate near 0, where an arc cosine would
        // not.
        const double turn = std::atan2(std::abs(cross), d1[0] * d2[0] + d1[1] * d2[1]);
        // Straight on: no arc is needed, and since `from` does not move, the next line runs
        // through this corner.
        if (turn < 1e-9)
            continue;
        // The arc touches both legs `tangent` away from the corner; its centre lies on the side the
        // chain turns to.
        const double tangent = radius * std::tan(turn / 2);
        const double side = cross > 0 ? 1.0 : -1.0;
        const double t1[2] = {p[0] - d1[0] * tangent, p[1] - d1[1] * tangent};
        const double t2[2] = {p[0] + d2[0] * tangent, p[1] + d2[1] * tangent};
        // (-d1[1], d1[0]) is the first leg's direction turned a quarter left, so the centre lies
        // one radius to the left of t1 for a left turn and to the right for a right turn.
        const double centre[2] = {t1[0] - side * d1[1] * radius, t1[1] + side * d1[0] * radius};
        Line(from[0], from[1], t1[0], t1[1]);
        // A negative cross product is a right turn, which the arc must follow clockwise; otherwise
        // it would go the long way round.
        Arc(centre[0], centre[1], t1[0], t1[1], t2[0], t2[1], cross < 0);
        from = {t2[0], t2[1]};
    }
    Line(from[0], from[1], corners.back()[0], corners.back()[1]);
    return *this;
}

// The point is in model space. For a spot known in sketch coordinates, pass what SketchPlane::At
// gives.
EntityRef FaceAt(double x, double y, double z) {
    return PointRef(2, x, y, z);
}
EntityRef EdgeAt(double x, double y, double z) {
    return PointRef(1, x, y, z);
}
EntityRef VertexAt(double x, double y, double z) {
    return PointRef(3, x, y, z);
}
// The name is stored without a check that the feature exists, so a reference may be made before or
// after the feature it names.
EntityRef FeatureRef(const std::wstring& name) {
    return NamedRef(22, name);
}
EntityRef PlaneRef(const std::wstring& name) {
    return NamedRef(4, name);
}
EntityRef AxisRef(const std::wstring& name) {
    return NamedRef(5, name);
}

EntityRef BodyRef(LONG index) {
    EntityRef ref;
    ref.kind = 76;
    ref.index = index;
    return ref;
}

// `sketch` is the name of the sketch itself, such as "Sketch1", not of the feature built on it.
// `index` counts its segments from 0 in drawing order, construction lines included.
EntityRef SegmentRef(const std::wstring& sketch, LONG index) {
    EntityRef ref = NamedRef(10, sketch);
    ref.index = index;
    return ref;
}

// The planes are added by hand and not through a counter, so the first sketch is still "Sketch1".
PartBuilder::PartBuilder() {
    features_.push_back(Plane(L"Front Plane", SketchPlane::Front()));
    features_.push_back(Plane(L"Top Plane", SketchPlane::Top()));
    features_.push_back(Plane(L"Right Plane", SketchPlane::Right()));
    FeatureData origin;
    origin.typeName = L"OriginProfileFeature";
    origin.name = L"Origin";
    features_.push_back(origin);
}

// Sketches of their own and sketches inside features draw on this one counter, so adding a sketch
// early in a tree renumbers those after it, along with any reference that spells out such a name.
std::wstring PartBuilder::NextSketchName() {
    return L"Sketch" + std::to_wstring(++sketches_);
}

FeatureData& PartBuilder::AddSketch(const Sketch& sketch) {
    FeatureData feature;
    feature.typeName = L"ProfileFeature";
    feature.name = NextSketchName();
    feature.sketch = sketch.Data();
    return Add(std::move(feature));
}

// The profile is copied as it stands, so drawing on it afterwards does not change the feature. The
// sketch is put in as children[0], a place Revolve relies on. The feature is in the tree on
// return, and callers complete it through the reference.
FeatureData& PartBuilder::SketchFeature(const std::wstring& type, const std::wstring& name,
                                        const Sketch& profile) {
    FeatureData sketch;
    sketch.typeName = L"ProfileFeature";
    sketch.name = NextSketchName();
    sketch.sketch = profile.Data();
    FeatureData feature;
    feature.typeName = type;
    feature.name = name;
    feature.children.push_back(std::move(sketch));
    return Add(std::move(feature));
}

FeatureData& PartBuilder::Extrude(const std::wstring& name, const Sketch& profile, double depth) {
    FeatureData& feature = SketchFeature(L"Boss", name, profile);
    // End condition 0 is a blind end that reads Depth[0]; CutThroughAll stores 1 and gives no
    // depth.
    feature.values[L"EndCondition[0]"] = LONG{0};
    feature.values[L"Depth[0]"] = depth;
    return feature;
}

FeatureData& PartBuilder::Cut(const std::wstring& name, const Sketch& profile, double depth) {
    FeatureData& feature = SketchFeature(L"Cut", name, profile);
    feature.values[L"EndCondition[0]"] = LONG{0};
    feature.values[L"Depth[0]"] = depth;
    return feature;
}

FeatureData& PartBuilder::CutThroughAll(const std::wstring& name, const Sketch& profile) {
    FeatureData& feature = SketchFeature(L"Cut", name, profile);
    feature.values[L"EndCondition[0]"] = LONG{1};
    return feature;
}

// `profile` is taken by value so that the axis line added here stays out of the caller's sketch,
// which can be used again for another feature.
FeatureData& PartBuilder::Revolve(const std::wstring& name, Sketch profile, double u0, double v0, double u1,
                                  double v1, double angle) {
    profile.Line(u0, v0, u1, v1, true);
    // Must be read right after the axis is drawn: for a rectangle of four segments the axis gets
    // index 4.
    const LONG axis = profile.LastSegment();
    FeatureData& feature = SketchFeature(L"Revolution", name, profile);
    feature.values[L"RevolveType"] = LONG{0};
    feature.values[L"Angle[0]"] = angle;
    // The generated sketch name is known only once SketchFeature has made the child, so the axis
    // reference is filled in last.
    feature.references[L"Axis"] = {SegmentRef(feature.children[0].name, axis)};
    return feature;
}

FeatureData& PartBuilder::Hole(const std::wstring& name, const SketchPlane& plane, double u, double v,
                               double diameter, double depth) {
    Sketch placement(plane);
    // The circle marks the position and size, and takes a radius, hence the half; the full
    // diameter is stored as a value below.
    placement.Circle(u, v, diameter / 2);
    FeatureData& feature = SketchFeature(L"SketchHole", name, placement);
    feature.values[L"EndCondition"] = LONG{0};
    feature.values[L"Diameter"] = diameter;
    feature.values[L"Depth"] = depth;
    return feature;
}

// Positions are free sketch points, so one feature holds as many holes as there are points, all
// sharing one type, one end condition and one set of dimensions.
FeatureData& PartBuilder::WizardHole(const std::wstring& name, const SketchPlane& plane,
                                     const std::vector<std::array<double, 2>>& points, LONG holeType,
                                     const std::map<std::wstring, double>& dimensions, bool through) {
    Sketch placement(plane);
    for (const auto& point : points)
        placement.Point(point[0], point[1]);
    FeatureData& feature = SketchFeature(L"HoleWzd", name, placement);
    feature.values[L"HoleType"] = holeType;
    feature.values[L"EndCondition"] = LONG{through ? 1 : 0};
    for (const auto& [dimension, value] : dimensions)
        feature.values[L"Dimension." + dimension] = value;
    return feature;
}

FeatureData& PartBuilder::Fillet(const std::wstring& name, const std::vector<EntityRef>& edges,
                                 double radius) {
    FeatureData feature;
    feature.typeName = L"Fillet";
    feature.name = name;
    feature.values[L"Type"] = LONG{0};
    feature.values[L"DefaultRadius"] = radius;
    feature.references[L"Edges"] = edges;
    return Add(std::move(feature));
}

// The one distance is written to both sides to agree with the EqualDistance flag; a caller who
// changes one through the returned reference should change the flag or the other side too.
FeatureData& PartBuilder::Chamfer(const std::wstring& name, const std::vector<EntityRef>& edges,
                                  double distance) {
    FeatureData feature;
    feature.typeName = L"Chamfer";
    feature.name = name;
    feature.values[L"Type"] = LONG{2};
    feature.values[L"EqualDistance"] = true;
    feature.values[L"Distance[0]"] = distance;
    feature.values[L"Distance[1]"] = distance;
    feature.references[L"Edges"] = edges;
    return Add(std::move(feature));
}

FeatureData& PartBuilder::Shell(const std::wstring& name, const std::vector<EntityRef>& removedFaces,
                                double thickness) {
    FeatureData feature;
    feature.typeName = L"Shell";
    feature.name = name;
    feature.values[L"Thickness"] = thickness;
    feature.values[L"Outward"] = false;
    feature.references[L"RemovedFaces"] = removedFaces;
    return Add(std::move(feature));
}

FeatureData& PartBuilder::LinearPattern(const std::wstring& name, const std::vector<std::wstring>& seeds,
                                        const EntityRef& direction, LONG count, double spacing) {
    FeatureData feature;
    feature.typeName = L"LPattern";
    feature.name = name;
    feature.values[L"InstanceCount[0]"] = count;
    feature.values[L"Spacing[0]"] = spacing;
    // The reference's own kind is translated to the pattern's code for a direction, so the two
    // have to be replaced together if the direction is changed later.
    SetKind(feature, L"DirectionType[0]", features::DirectionKind(direction.kind));
    feature.references[L"Direction[0]"] = {direction};
    feature.references[L"SeedFeatures"] = Seeds(seeds);
    return Add(std::move(feature));
}

FeatureData& PartBuilder::CircularPattern(const std::wstring& name, const std::vector<std::wstring>& seeds,
                                          const EntityRef& axis, LONG count, double angle) {
    FeatureData feature;
    feature.typeName = L"CirPattern";
    feature.name = name;
    feature.values[L"InstanceCount"] = count;
    // The angle is stored as the spacing with EqualSpacing off, not as a total to be shared out
    // among the instances.
    feature.values[L"Spacing"] = angle;
    feature.values[L"EqualSpacing"] = false;
    SetKind(feature, L"AxisType", features::AxisKind(axis.kind));
    feature.references[L"Axis"] = {axis};
    feature.references[L"SeedFeatures"] = Seeds(seeds);
    return Add(std::move(feature));
}

FeatureData& PartBuilder::Mirror(const std::wstring& name, const std::vector<std::wstring>& seeds,
                                 const EntityRef& plane) {
    FeatureData feature;
    feature.typeName = L"MirrorPattern";
    feature.name = name;
    SetKind(feature, L"MirrorEntityKind", features::MirrorEntityKind(plane.kind));
    feature.references[L"MirrorEntity"] = {plane};
    feature.references[L"SeedFeatures"] = Seeds(seeds);
    return Add(std::move(feature));
}

FeatureData& PartBuilder::RefPlane(const std::wstring& name, const SketchPlane& plane) {
    return Add(Plane(name, plane));
}

// The direction may have any length but zero, as it is divided by its length: (0, 0, 2) is stored
// as (0, 0, 1). The point is kept as given.
FeatureData& PartBuilder::RefAxis(const std::wstring& name, std::array<double, 3> point,
                                  std::array<double, 3> direction) {
    FeatureData feature;
    feature.typeName = L"RefAxis";
    feature.name = name;
    const double length =
        std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    feature.values[L"Record"] = std::vector<double>{
        point[0], point[1], point[2], direction[0] / length, direction[1] / length, direction[2] / length};
    return Add(std::move(feature));
}

// `thickness` is the whole wall, not the half on either side of the profile.
FeatureData& PartBuilder::ThinExtrude(const std::wstring& name, const Sketch& profile, double depth,
                                      double thickness) {
    FeatureData& feature = SketchFeature(L"BossThin", name, profile);
    feature.values[L"EndCondition[0]"] = LONG{0};
    feature.values[L"Depth[0]"] = depth;
    feature.values[L"ThinType"] = LONG{2};
    feature.values[L"ThinThickness[0]"] = thickness;
    return feature;
}

FeatureData& PartBuilder::StoredFeature(const std::wstring& type, const std::wstring& name,
                                        std::map<std::wstring, FeatureValue> values) {
    FeatureData feature;
    feature.typeName = type;
    feature.name = name;
    feature.values = std::move(values);
    return Add(std::move(feature));
}

FeatureData& PartBuilder::SubFeature(FeatureData& parent, const std::wstring& type, const std::wstring& name,
                                     std::map<std::wstring, FeatureValue> values) {
    FeatureData feature;
    feature.typeName = type;
    feature.name = name;
    feature.values = std::move(values);
    parent.children.push_back(std::move(feature));
    return parent.children.back();
}

// Adds the flange first, then the "SheetMetal" feature that refers to it, then either the flat
// pattern or the flatten and process pair. At least two corners are needed, as the fixed face is
// found on the first segment; corners.at throws std::out_of_range otherwise.
SheetMetalNames PartBuilder::SheetMetal(const SheetMetalBody& body) {
    // One number serves all the names of a body, so the second body gets "Sheet-Metal2",
    // "Base-Flange2" and so on, whichever kind of unfolding each one uses.
    const std::wstring number = std::to_wstring(++sheetMetalBodies_);
    SheetMetalNames names;
    names.sheetMetal = L"Sheet-Metal" + number;
    names.flange = L"Base-Flange" + number;
    Sketch profile(body.plane);
    // The chain is drawn with sharp corners and left open; the bends come from the BendRadius
    // value, not from arcs in the sketch.
    for (std::size_t i = 1; i < body.corners.size(); ++i)
        profile.Line(body.corners[i - 1][0], body.corners[i - 1][1], body.corners[i][0], body.corners[i][1]);
    FeatureData& flange = SketchFeature(L"SMBaseFlange", names.flange, profile);
    flange.values = {{L"Thickness", body.thickness}, {L"BendRadius", body.bendRadius},
                     {L"ReverseThickness", false},   {L"DirectionCount", LONG{1}},
                     {L"EndCondition[0]", LONG{0}},  {L"Depth[0]", body.depth}};

    // The fixed face: the first segment's face on the left of the chain, half-way along its
    // straight part and across the depth.
    const auto& p0 = body.corners.at(0);
    const auto& p1 = body.corners.at(1);
    const double length = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
    const double du = (p1[0] - p0[0]) / length, dv = (p1[1] - p0[1]) / length;
    // The length the first bend takes off the first segment, zero when there is no bend. It is the
    // tangent length of an arc at mid-thickness: with radius and thickness 0.002 and a right-angle
    // turn, (0.002 + 0.001) × tan 45° = 0.003. The second leg need not be made a unit vector,
    // since atan2 depends only on the ratio of its arguments, and a left and a right turn take off
    // the same length.
    double setback = 0;
    if (body.corners.size() > 2) {
        const auto& p2 = body.corners[2];
        const double turn = std::atan2(du * (p2[1] - p1[1]) - dv * (p2[0] - p1[0]),
                                       du * (p2[0] - p1[0]) + dv * (p2[1] - p1[1]));
        setback = (body.bendRadius + body.thickness / 2) * std::tan(std::fabs(turn) / 2);
    }
    // Half-way along what is left straight, so the point stays clear of the bend: a first segment
    // of 0.05 with a setback of 0.003 gives 0.0235.
    const double along = (length - setback) / 2;
    // (-dv, du) points left of the chain, and half the thickness along it reaches the sheet's face
    // from the centre line. On the front plane, from (0, 0) along u with thickness 0.002 and depth
    // 0.04, the point is (0.0235, 0.001, 0), and the shift by half the depth below makes it
    // (0.0235, 0.001, 0.02).
    const auto fixed = body.plane.At(p0[0] + du * along - dv * body.thickness / 2,
                                     p0[1] + dv * along + du * body.thickness / 2);
    const std::array<double, 3> normal = {body.plane.record[3], body.plane.record[4], body.plane.record[5]};
    const EntityRef fixedFace =
        FaceAt(fixed[0] + normal[0] * body.depth / 2, fixed[1] + normal[1] * body.depth / 2,
               fixed[2] + normal[2] * body.depth / 2);

    FeatureData& sheet = StoredFeature(L"SheetMetal", names.sheetMetal,
                                       {{L"BendRadius", body.bendRadius},
                                        {L"Thickness", body.thickness},
                                        {L"AutoRelief", true},
                                        {L"ReliefType", LONG{1}},
                                        {L"ReliefRatio", 0.5},
                                        {L"BendAllowance.Type", LONG{2}},
                                        {L"BendAllowance.KFactor", body.kFactor}});
    sheet.references[L"FixedEntity"] = {fixedFace};
    sheet.references[L"BaseFeature"] = {FeatureRef(names.flange)};

    // Adds one bend per inner corner, so four corners give two. The count runs on across bodies
    // and is not started again, which keeps bend names apart: a second body's first bend would
    // then be "Bend3".
    auto addBends = [&](FeatureData& owner) {
        for (std::size_t i = 2; i < body.corners.size(); ++i) {
            names.bends.push_back(L"Bend" + std::to_wstring(++bends_));
            SubFeature(owner, L"UiBend", names.bends.back());
        }
    };
    // This way of unfolding returns early and leaves names.flatPattern empty; the other leaves
    // flattenBends and processBends empty. The bends go under the flatten feature and not under
    // the process one.
    if (body.processBends) {
        names.flattenBends = L"FlattenBends" + number;
        names.processBends = L"ProcessBends" + number;
        FeatureData& flatten =
            StoredFeature(L"FlattenBends", names.flattenBends, {{L"Radius", body.bendRadius}});
        flatten.references[L"BaseFeature"] = {FeatureRef(names.flange)};
        addBends(flatten);
        FeatureData& process =
            StoredFeature(L"ProcessBends", names.processBends, {{L"Radius", body.bendRadius}});
        process.references[L"BaseFeature"] = {FeatureRef(names.flange)};
        return names;
    }
    names.flatPattern = L"Flat-Pattern" + number;
    FeatureData& flat = StoredFeature(L"FlatPattern", names.flatPattern,
                                      {{L"OptionA", true}, {L"OptionB", true}, {L"OptionC", true}});
    // Suppressed in the configuration that Bodies() regenerates and Document() makes active, so
    // both give the folded part. The name must match theirs.
    flat.suppressedIn = {L"Default"};
    flat.references[L"FixedEntity"] = {fixedFace};
    flat.references[L"BaseFeature"] = {FeatureRef(names.flange)};
    addBends(flat);
    return names;
}

// The store is a deque because adding at its end leaves references to earlier features valid; a
// vector would move them as it grew. Names are not checked for repeats.
FeatureData& PartBuilder::Add(FeatureData feature) {
    features_.push_back(std::move(feature));
    return features_.back();
}

// Searches in tree order, each feature before its children, and returns the first match, so an
// earlier feature hides a later one of the same name. It looks one level down and no deeper.
FeatureData& PartBuilder::Feature(const std::wstring& name) {
    for (FeatureData& feature : features_) {
        if (feature.name == name)
            return feature;
        for (FeatureData& child : feature.children)
            if (child.name == name)
                return child;
    }
    throw std::out_of_range("no such feature");
}

// A copy: changing it does not alter the builder, and features added later do not show up in it.
std::vector<FeatureData> PartBuilder::Features() const {
    return {features_.begin(), features_.end()};
}

// Regenerates the whole tree on each call, so keep the result when it is needed more than once.
// Call it at the point in the tree whose state is wanted, as features added later are not in it.
std::vector<BodyData> PartBuilder::Bodies() const {
    const BuildResult built = Regenerate(Features(), L"Default", L"");
    std::vector<BodyData> bodies;
    for (const BuiltBody& body : built.bodies)
        bodies.push_back({body.name, body.shape});
    return bodies;
}

// Nothing is regenerated here, and no bodies are put in by this call; those a stored feature was
// given travel with that feature.
DocumentData PartBuilder::Document() const {
    DocumentData data;
    data.kind = DocumentKind::Part;
    ConfigurationData configuration;
    configuration.name = L"Default";
    data.configurations = {configuration};
    data.activeConfiguration = L"Default";
    data.features = Features();
    return data;
}

} // namespace kv::host::builder
