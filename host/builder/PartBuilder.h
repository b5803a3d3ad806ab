// Parts for tests and examples in a few lines: reference planes, sketches drawn in plane
// coordinates and the features over them, as the document data a part file holds. No OCCT here.
#pragma once

#include "host/model/DocumentData.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace kv::host::builder {

/// A sketch plane as a reference plane record: origin, normal, x axis (metres, unit vectors).
/// Its v axis is normal × x.
struct SketchPlane {
    std::array<double, 9> record{0, 0, 0, 0, 0, 1, 1, 0, 0};

    /// The XY plane at z = `offset`, normal +z, x axis +x.
    static SketchPlane Front(double offset = 0);
    /// The XZ plane at y = `offset`, normal +y, x axis +x (v runs along -z).
    static SketchPlane Top(double offset = 0);
    /// The YZ plane at x = `offset`, normal +x, x axis -z (v runs along +y).
    static SketchPlane Right(double offset = 0);
    /// The same plane facing the other way (x axis kept, so v turns round too).
    SketchPlane Flipped() const;
    /// The model point at plane coordinates (u, v).
    std::array<double, 3> At(double u, double v) const;
};

/// A sketch drawn in its plane's coordinates (metres).
class Sketch {
public:
    explicit Sketch(const SketchPlane& plane);

    Sketch& Line(double u0, double v0, double u1, double v1, bool construction = false);
    /// Four lines, counter-clockwise about the plane normal.
    Sketch& Rectangle(double u0, double v0, double u1, double v1);
    /// Lines through the corners, closed back to the first.
    Sketch& Polygon(const std::vector<std::array<double, 2>>& corners);
    Sketch& Circle(double cu, double cv, double radius);
    /// A closed ellipse about (cu, cv), semi-axis a along u and b along v.
    Sketch& Ellipse(double cu, double cv, double a, double b);
    /// An arc about (cu, cv) from (su, sv) to (eu, ev), counter-clockwise about the normal unless
    /// `clockwise`.
    Sketch& Arc(double cu, double cv, double su, double sv, double eu, double ev, bool clockwise = false);
    /// A free sketch point.
    Sketch& Point(double u, double v);
    /// An open chain through `corners`, each inner corner rounded by a tangent arc of `radius` (a
    /// bent sheet's centre line).
    Sketch& BentChain(const std::vector<std::array<double, 2>>& corners, double radius);

    const SketchPlane& Plane() const { return plane_; }
    const SketchData& Data() const { return data_; }
    /// Index of the last segment drawn.
    LONG LastSegment() const { return static_cast<LONG>(data_.segments.size()) - 1; }

private:
    SketchPlane plane_;
    SketchData data_;
};

/// References to model entities, as definitions hold them.
EntityRef FaceAt(double x, double y, double z);
EntityRef EdgeAt(double x, double y, double z);
EntityRef VertexAt(double x, double y, double z);
/// A feature by name (selection type 22); planes (4) and axes (5) by name.
EntityRef FeatureRef(const std::wstring& name);
EntityRef PlaneRef(const std::wstring& name);
EntityRef AxisRef(const std::wstring& name);
EntityRef BodyRef(LONG index);
EntityRef SegmentRef(const std::wstring& sketch, LONG index);

/// A sheet-metal body the part regenerates: a base flange on an open chain of lines through
/// `corners` (plane coordinates, metres), `depth` along the plane normal, folded at every corner.
struct SheetMetalBody {
    SketchPlane plane = SketchPlane::Front();
    std::vector<std::array<double, 2>> corners;
    double thickness = 0.002;
    /// The inner radius of every bend.
    double bendRadius = 0.002;
    /// Where the neutral layer lies across the thickness (0 inside, 1 outside): the developed
    /// length of a bend of angle a is a × (bendRadius + kFactor × thickness).
    double kFactor = 0.5;
    double depth = 0.04;
    /// The bends flattened by "FlattenBends" and folded again by "ProcessBends", in place of a
    /// "FlatPattern".
    bool processBends = false;
};

/// The names the sheet-metal features of one body were given.
struct SheetMetalNames {
    std::wstring sheetMetal, flange, flatPattern, flattenBends, processBends;
    /// The bend sub-features in chain order.
    std::vector<std::wstring> bends;
};

/// Builds a part's feature tree. References returned stay valid while the builder lives.
class PartBuilder {
public:
    /// Starts with "Front Plane", "Top Plane", "Right Plane" and "Origin".
    PartBuilder();

    /// A boss extruded `depth` along the profile plane's normal.
    FeatureData& Extrude(const std::wstring& name, const Sketch& profile, double depth);
    /// A cut `depth` deep along the profile plane's normal (flip the plane to cut the other way).
    FeatureData& Cut(const std::wstring& name, const Sketch& profile, double depth);
    FeatureData& CutThroughAll(const std::wstring& name, const Sketch& profile);
    /// A boss revolved `angle` radians about the sketch line from (u0, v0) to (u1, v1) (added
    /// to the sketch as a construction line).
    FeatureData& Revolve(const std::wstring& name, Sketch profile, double u0, double v0, double u1, double v1,
                         double angle);
    /// A simple hole of `diameter` and `depth` into the material at (u, v) of `plane`, drilled
    /// against the plane's normal.
    FeatureData& Hole(const std::wstring& name, const SketchPlane& plane, double u, double v, double diameter,
                      double depth);
    /// A hole-wizard hole of `holeType` at each point (u, v) of `plane`, drilled against its
    /// normal; `dimensions` by the hole table's names ("Diameter", "C'Bore Dia." …); through all
    /// when `through`, else blind.
    FeatureData& WizardHole(const std::wstring& name, const SketchPlane& plane,
                            const std::vector<std::array<double, 2>>& points, LONG holeType,
                            const std::map<std::wstring, double>& dimensions, bool through);
    FeatureData& Fillet(const std::wstring& name, const std::vector<EntityRef>& edges, double radius);
    /// Equal-distance chamfer.
    FeatureData& Chamfer(const std::wstring& name, const std::vector<EntityRef>& edges, double distance);
    FeatureData& Shell(const std::wstring& name, const std::vector<EntityRef>& removedFaces,
                       double thickness);
    FeatureData& LinearPattern(const std::wstring& name, const std::vector<std::wstring>& seeds,
                               const EntityRef& direction, LONG count, double spacing);
    FeatureData& CircularPattern(const std::wstring& name, const std::vector<std::wstring>& seeds,
                                 const EntityRef& axis, LONG count, double angle);
    FeatureData& Mirror(const std::wstring& name, const std::vector<std::wstring>& seeds,
                        const EntityRef& plane);
    FeatureData& RefPlane(const std::wstring& name, const SketchPlane& plane);
    /// A reference axis through `point` along `direction`.
    FeatureData& RefAxis(const std::wstring& name, std::array<double, 3> point,
                         std::array<double, 3> direction);
    /// A sketch of its own in the tree ("ProfileFeature"), named in order with the others.
    FeatureData& AddSketch(const Sketch& sketch);
    /// A sketch-based feature of any type over `profile`.
    FeatureData& SketchFeature(const std::wstring& type, const std::wstring& name, const Sketch& profile);
    /// A wall of `thickness` centred on the profile's loops and open chains, extruded `depth` along
    /// the profile plane's normal ("BossThin").
    FeatureData& ThinExtrude(const std::wstring& name, const Sketch& profile, double depth, double thickness);
    /// A feature of a kind the builder does not make (sheet metal, imported and base bodies) with its
    /// definition values; the part takes the bodies stored in its `storedBodies` (another builder's
    /// `Bodies()`).
    FeatureData& StoredFeature(const std::wstring& type, const std::wstring& name,
                               std::map<std::wstring, FeatureValue> values = {});
    /// A sub-feature of `parent` ("OneBend", "SketchBend", "UiBend" …) with its definition values;
    /// the reference is valid until `parent` gets its next sub-feature.
    static FeatureData& SubFeature(FeatureData& parent, const std::wstring& type, const std::wstring& name,
                                   std::map<std::wstring, FeatureValue> values = {});
    /// A sheet-metal body: its "SheetMetal" feature (bend radius, thickness, K-factor and a face of
    /// the first segment as `FixedEntity`), the base flange, and a "FlatPattern" suppressed in
    /// "Default" holding one "UiBend" per corner (or "FlattenBends" with the bends and
    /// "ProcessBends"). Unsuppressing the flat pattern unfolds each bend whose sub-feature is
    /// unsuppressed. Names are numbered on from the sheet-metal bodies made before.
    SheetMetalNames SheetMetal(const SheetMetalBody& body);
    /// Any feature.
    FeatureData& Add(FeatureData feature);
    /// The feature named `name` (top level or a sketch); throws std::out_of_range when none.
    FeatureData& Feature(const std::wstring& name);

    std::vector<FeatureData> Features() const;
    /// A part holding the features, with the configuration "Default" active.
    DocumentData Document() const;
    /// The bodies the features build (active configuration "Default"), as a file stores them: what
    /// a stored-body feature holds when this builder's tree makes the part as it is after it.
    std::vector<BodyData> Bodies() const;

private:
    std::wstring NextSketchName();

    std::deque<FeatureData> features_;
    int sketches_ = 0;
    int sheetMetalBodies_ = 0;
    int bends_ = 0;
};

} // namespace kv::host::builder
