// What a sketch's explicit geometry implies: its points (segment ends, centres, spline points
// and free points, coincident ones merged), the names of its segments and points, its frame and
// transforms, its contours, and the value lists a sketch answers. Plain functions over
// SketchData, no objects.
#pragma once

#include "host/model/DocumentData.h"

#include <array>
#include <string>
#include <vector>

namespace kv::host::sketch {

using Point3 = std::array<double, 3>;
using Transform16 = std::array<double, 16>;

/// Segment kinds.
namespace segment_kind {
inline constexpr LONG kLine = 0;
inline constexpr LONG kArc = 1;
inline constexpr LONG kEllipse = 2;
inline constexpr LONG kSpline = 3;
inline constexpr LONG kText = 4;
inline constexpr LONG kParabola = 5;
} // namespace segment_kind

/// Two sketch points closer than this (metres) are one point.
inline constexpr double kPointTolerance = 1e-9;

/// The points of a sketch and which of them each segment uses.
struct SketchLayout {
    std::vector<Point3> points; ///< model coordinates, in sketch order
    /// Per segment, the indices of its points: line start, end; arc start, end, centre; ellipse
    /// start, end, centre, major end, minor end; spline its points in order; parabola start, end,
    /// focus, apex; text none.
    std::vector<std::vector<LONG>> segmentPoints;
};

/// The number of values a segment of `kind` holds (0 for an unknown kind; a spline needs a
/// multiple of 3 with two points at least).
bool SegmentValuesFit(const SketchSegmentData& segment);
SketchLayout Layout(const SketchData& sketch);
/// "Line1", "Arc2", …: the kind's name and the segment's number among the segments of its kind.
std::wstring SegmentName(const SketchData& sketch, std::size_t index);
/// "Point1", "Point2", …
std::wstring PointName(std::size_t index);

/// The sketch frame: origin, x axis, y axis (normal × x), normal; unit axes. A 3D sketch's frame
/// is the model's.
struct Frame {
    Point3 origin{0, 0, 0};
    Point3 x{1, 0, 0};
    Point3 y{0, 1, 0};
    Point3 normal{0, 0, 1};
};
Frame SketchFrame(const SketchData& sketch);
/// Frame from a plane record (origin, normal, x axis); false when the normal or the x axis is
/// zero or they are parallel.
bool FrameFromRecord(const std::array<double, 9>& record, Frame* frame);
/// Model to frame coordinates, 16 values (row-vector layout: p' = p·M·s + t).
Transform16 ModelToFrame(const Frame& frame);
/// Frame to model coordinates.
Transform16 FrameToModel(const Frame& frame);
Point3 ToSketch(const Frame& frame, const Point3& model);
Point3 ToModel(const Frame& frame, const Point3& local);

/// Counts of the sketch's contours (chains of non-construction segments joined end to end; a
/// full circle or ellipse is a closed contour of its own; text takes no part).
struct ContourCounts {
    LONG closed = 0;
    LONG open = 0;
    bool wellChained = true; ///< no point where three or more segment ends meet
};
ContourCounts Contours(const SketchData& sketch);

/// The value lists of ISketch, in sketch coordinates: points (3 each), lines (7), arcs (11),
/// ellipses (20), spline rows (16).
std::vector<double> PointValues(const SketchData& sketch);
std::vector<double> LineValues(const SketchData& sketch);
std::vector<double> ArcValues(const SketchData& sketch);
std::vector<double> EllipseValues(const SketchData& sketch);
std::vector<double> SplineValues(const SketchData& sketch);

/// A segment's start and end points (model coordinates); false for text.
bool SegmentEnds(const SketchSegmentData& segment, Point3* start, Point3* end);

} // namespace kv::host::sketch
