// The grid recogniser's view of a surface: one fixed grid of samples (point, derivatives, unit
// normal, parameter-line curvatures and Gaussian curvature per node), the point and value lists
// its tests fill from the grid, and the line, circle and plane fits over them.
//
// Rows run over the first surface parameter: row i holds the nodes of its i-th value. D1 is the
// derivative along the first parameter, D2 along the second (the surface adapter's order).
// Tolerances: T is the analysis tight factor (1e-4, 1e-11 in absolute mode), R the analysis
// relative factor (SrAnalysis.h). Units: model units.
#pragma once

#include "MIL/KV/MDL/SrAppSurface.h"
#include "MIL/MilInterval.h"
#include "MIL/MilVector.h"

#include <vector>

/// Curvatures at or above this are undefined.
constexpr double sr_curvature_ceiling = 1e4;
/// The value an undefined curvature carries (1 / 1e-4 + 1).
constexpr double sr_curvature_undefined = 10001.0;
/// Largest radius a fitted circle may have.
constexpr double sr_max_fit_radius = 1e6;

/// Grid size used by SrBuildSampleGrid (process-wide; 10 x 10 at start-up).
extern int sr_grid_rows;
extern int sr_grid_columns;

/// One sample of the surface.
struct SrGridNode {
    double u = 0.0;
    double v = 0.0;
    mil_vector point{};
    mil_vector d1{}, d2{}, d11{}, d22{}, d12{};
    /// Derivative order delivered (2), -1 when the evaluation failed.
    int order = -1;
    /// Unit D1 x D2; zero when it has none.
    mil_vector normal{};
    /// Signed normal curvatures of the parameter lines along D1 and D2.
    double k1 = sr_curvature_undefined;
    double k2 = sr_curvature_undefined;
    /// Gaussian curvature.
    double gauss = sr_curvature_undefined;

    /// Evaluates the node at (u, v). A failed evaluation leaves a node of zeros with order -1
    /// and every curvature undefined, so it never enters a curvature statistic.
    void Compute(const SrSurfaceTrait* surface, double u, double v);
};

/// A point list and its statistics and fits.
struct SrPointList {
    std::vector<mil_vector> points;

    int Count() const { return static_cast<int>(points.size()); }
    /// Every point within x of the first (false when empty); the mean point when asked.
    bool AllEqual(double x, mil_vector* mean = nullptr) const;
    /// Index of the point farthest from p, counting only points more than 1e-6 away and replacing
    /// the best only when farther by more than 1e-6; -1 when none counts.
    int FarthestFromPoint(const mil_vector& p) const;
    /// The same with the distance from the line (point, direction).
    int FarthestFromLine(const mil_vector& point, const mil_vector& direction) const;
    /// All points on one line: its first point and unit direction.
    bool FitLine(mil_vector* point, mil_vector* direction) const;
    /// All points on one circle of radius at most 1e6: centre, unit normal, radius.
    bool FitCircle(mil_vector* centre, mil_vector* normal, double* radius) const;
    /// All points in one plane: its first point and unit normal.
    bool FitPlane(mil_vector* point, mil_vector* normal) const;
};

/// A value list and its statistics.
struct SrValueList {
    std::vector<double> values;

    /// 0 for an empty list.
    double Mean() const;
    /// Every value within max(1e-6, |mean x x|) of the mean (false when empty).
    bool AllNearMean(double x, double* mean = nullptr) const;
    /// Every value at least -x (false when empty).
    bool AllAtLeast(double x) const;
    /// Every value at most x (false when empty).
    bool AllAtMost(double x) const;
};

/// One line of the grid: direction 1 a row (nodes [index][0 ... columns - 1]), 0 a column
/// (nodes [0 ... rows - 1][index]).
struct SrGridLineRef {
    int direction = 0;
    /// The line's constant parameter for a boundary reference, -1.0 otherwise.
    double parameter = -1.0;
    /// 0 start, 1 end, -1 none.
    int side = -1;
    int index = 0;

    /// A reference to the line (direction, index) that is no boundary.
    static SrGridLineRef Line(int direction, int index);
};

/// Foot of p on the line (a, unit d).
mil_vector SrProjectOnLine(const mil_vector& a, const mil_vector& d, const mil_vector& p);
/// Whether p lies within tol of the line (a, unit d).
bool SrIsPointOnLine(const mil_vector& a, const mil_vector& d, const mil_vector& p, double tol);
/// The point of the second line nearest the first; zero when the lines are parallel.
mil_vector SrClosestPointOfLines(const mil_vector& p1, const mil_vector& d1, const mil_vector& p2,
                                 const mil_vector& d2);

/// The samples of one surface; read-only after building except for the two scratch lists, which
/// every line operation overwrites.
class SrSampleGrid {
public:
    /// The rows x columns node table (row-major).
    std::vector<SrGridNode> nodes;
    int rows = 0;
    int columns = 0;
    /// Order of node [0][0].
    int order = -1;
    mil_interval first{};
    mil_interval second{};
    SrPointList scratch_points;
    SrValueList scratch_values;

    const SrGridNode& Node(int i, int j) const { return nodes[static_cast<size_t>(i) * columns + j]; }
    /// Number of lines of a direction (rows for 1, columns for 0) and nodes per such line.
    int LineCount(int direction) const { return direction == 1 ? rows : columns; }
    int LineLength(int direction) const { return direction == 1 ? columns : rows; }

    /// Frees the scratch lists and the nodes.
    void Release();
    /// The points of the line, in node order, into the scratch point list.
    const SrPointList& LinePoints(const SrGridLineRef& line);
    /// All line points within 1e-6 of the first.
    bool IsLineDegenerate(const SrGridLineRef& line);
    bool FitLineStraight(const SrGridLineRef& line, mil_vector* point = nullptr,
                         mil_vector* direction = nullptr);
    bool FitLineCircle(const SrGridLineRef& line, mil_vector* centre = nullptr, mil_vector* normal = nullptr,
                       double* radius = nullptr);
    bool FitLinePlane(const SrGridLineRef& line, mil_vector* point = nullptr, mil_vector* normal = nullptr);
    /// The first (side 0) or last (side 1) line of a direction, with its constant parameter.
    SrGridLineRef Boundary(int direction, int side) const;
    /// κ2 (which 1) or κ1 of node [j][i] for direction 1, [i][j] otherwise.
    double NodeCurvature(int direction, int which, int i, int j) const;
    /// Every node normal longer than 1e-10, in row order, into the scratch point list.
    const SrPointList& CollectNormals();
    /// 1 when the lines along D1 are on average no more curved than those along D2, else 0.
    int StraightDirection() const;
    /// The chord between the first points of the first and last lines of direction s, pointing from
    /// the end whose first step is the longer; that end's side (0 first, 1 last).
    int ExtrusionChord(int s, mil_vector* chord);
    /// The first line of direction a (0, the last, then 1, 2, ...) with a defined curvature; -1.
    int ReferenceLine(int a) const;
};

/// A new grid of the surface (sr_grid_rows x sr_grid_columns nodes over its parameter box; a
/// failed range query samples at (0, 0)). The caller releases and deletes it.
SrSampleGrid* SrBuildSampleGrid(const SrSurfaceTrait* surface);
