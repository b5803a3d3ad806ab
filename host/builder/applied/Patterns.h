// Patterns: copies of the material seed features added to or took from a body, placed by a list
// of rigid transforms; the placements of the linear, circular, curve-driven, point-driven and
// mirror patterns; mirrored bodies.
#pragma once

#include "host/builder/applied/AppliedContext.h"
#include "host/builder/applied/ShapeEdit.h"

#include <TopoDS_Edge.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <optional>
#include <set>
#include <vector>

namespace kv::host::builder {

/// The material a feature added to a body and the material it took away (either may be null).
struct SeedMaterial {
    TopoDS_Shape added;
    TopoDS_Shape removed;
};

/// What changed between a body before and after a feature.
SeedMaterial MaterialBetween(const TopoDS_Shape& before, const TopoDS_Shape& after);

/// The body with each seed's material added and taken away again at every placement. Empty when
/// the kernel fails or there is nothing to copy.
std::optional<ShapeEdit> CopyMaterial(const TopoDS_Shape& body, const std::vector<SeedMaterial>& seeds,
                                      const std::vector<gp_Trsf>& placements);

/// One direction of a linear pattern: unit direction, distance between instances, instance count
/// (the seed counts as one).
struct LinearStep {
    gp_Vec direction;
    double spacing = 0;
    int count = 1;
};

/// The instances of a linear pattern, seed excluded. Instance i along the first direction and j
/// along the second has index i + j × first.count; `skipped` lists indices left out. With
/// `seedOnlyInSecond` the second direction copies only the seed.
std::vector<gp_Trsf> LinearPlacements(const LinearStep& first, const LinearStep& second,
                                      bool seedOnlyInSecond, const std::set<int>& skipped);

/// The instances 1 … count − 1 of a circular pattern about `axis`, `step` radians apart;
/// `skipped` lists indices left out.
std::vector<gp_Trsf> CircularPlacements(const gp_Ax1& axis, double step, int count,
                                        const std::set<int>& skipped);

/// The angle between instances of a circular pattern: with equal spacing `spacing` is the total
/// angle, shared by `count` instances (a full turn) or by the gaps between them.
double CircularStep(double spacing, int count, bool equalSpacing);

/// The instances 1 … count − 1 of a pattern along `path`, translated by the chord from the path's
/// start (its end when `reverse`) to the point `spacing` × i along it; with equal spacing the
/// instances share the path's length. Empty when the path is too short.
std::vector<gp_Trsf> CurvePlacements(const TopoDS_Edge& path, int count, double spacing, bool equalSpacing,
                                     bool reverse, const std::set<int>& skipped);

/// Translations from `reference` to each point; points on the reference are left out.
std::vector<gp_Trsf> PointPlacements(const gp_Pnt& reference, const std::vector<gp_Pnt>& points);

/// The mirror image about a plane.
gp_Trsf MirrorPlacement(const gp_Pln& plane);

/// The body and its mirror image about `plane`: fused into one body when `merge`, else the image
/// is the second shape.
struct MirroredBody {
    ShapeEdit body;
    TopoDS_Shape image;
};
std::optional<MirroredBody> MirrorBody(const TopoDS_Shape& body, const gp_Pln& plane, bool merge);

/// Reads a pattern definition's placements; `seedCentre` is the centre of the seeds' material
/// (where point-driven patterns take the seed to sit). Empty when the definition names no usable
/// direction, axis, path, sketch or plane, or a count below one.
using PlacementReader = std::optional<std::vector<gp_Trsf>> (*)(const FeatureData& definition,
                                                                const AppliedContext& context,
                                                                const gp_Pnt& seedCentre);
/// "LPattern": "Direction[d]", "Spacing[d]", "InstanceCount[d]", "Reverse[d]", "SkippedInstances",
/// "SeedOnlyInDirection2".
std::optional<std::vector<gp_Trsf>> LinearPlacementsOf(const FeatureData&, const AppliedContext&,
                                                       const gp_Pnt&);
/// "CirPattern": "Axis", "Spacing" (radians), "InstanceCount", "EqualSpacing", "ReverseDirection",
/// "SkippedInstances".
std::optional<std::vector<gp_Trsf>> CircularPlacementsOf(const FeatureData&, const AppliedContext&,
                                                         const gp_Pnt&);
/// "CurvePattern": "Path[d]", "InstanceCount[d]", "Spacing[d]", "EqualSpacing[d]", "Reverse[d]" of
/// the first direction and, with "HasDirection2", of the second; "SkippedInstances" (instance i
/// along the first path and j along the second has index i + j × the first count).
std::optional<std::vector<gp_Trsf>> CurvePlacementsOf(const FeatureData&, const AppliedContext&,
                                                      const gp_Pnt&);
/// "SketchPattern": the points of the driving sketch (a referenced or child sketch); the seed sits
/// at the seeds' centre, or with "UseCentroid" off at "ReferencePoint[0…2]".
std::optional<std::vector<gp_Trsf>> SketchPlacementsOf(const FeatureData&, const AppliedContext&,
                                                       const gp_Pnt&);
/// "TablePattern": "Coordinates" (three numbers per instance) are the instances' positions; the
/// seed sits at "BasePoint" or, without one, at the seeds' centre.
std::optional<std::vector<gp_Trsf>> TablePlacementsOf(const FeatureData&, const AppliedContext&,
                                                      const gp_Pnt&);
/// "MirrorPattern": the mirror image about "MirrorEntity".
std::optional<std::vector<gp_Trsf>> MirrorPlacementsOf(const FeatureData&, const AppliedContext&,
                                                       const gp_Pnt&);
/// Three numbers as a point; `fallback` when the list is not three long.
gp_Pnt PointOr(const std::vector<double>& xyz, const gp_Pnt& fallback);
/// The centre of mass of the seeds' material.
gp_Pnt CentreOf(const std::vector<SeedMaterial>& seeds);
/// The plane a "MirrorSolid" or "MirrorPattern" definition mirrors about.
std::optional<gp_Pln> MirrorPlaneOf(const FeatureData& definition, const AppliedContext& context);

} // namespace kv::host::builder
