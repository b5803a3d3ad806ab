/*
 * Recognises extrusions and revolutions from sampled points alone, and samples offset points of a
 * surface. Each recogniser samples the face into a grid, treats its rows and columns as curves,
 * removes repeated points and fits planes, lines or circles to them. Both look at the rows first
 * and may turn to the columns. A row here is a line of constant v, so the columns count along u.
 * One failed evaluation ends the recognition, and caller outputs are written only on success.
 */
#include "MIL/KV/MDL/SrSampling.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/SrCurveFit.h"
#include "MIL/SrNumerics.h"

#include <cmath>

namespace {

// Grid of the sampling recognisers, both ends of each parameter range included.
constexpr int kSamplingGridSize = 10;
// Sampled points closer than this count as one.
constexpr double kDuplicateTol = 1e-6;
// Rulings may turn by this much (radians) against the first one.
constexpr double kRulingAngleTol = 0.001;
// Circle normals whose cosine differs from 1 by more than this are not one axis direction.
constexpr double kAxisCosineTol = 0.001;

/// Surface points of a grid: points[row * columns + column].
struct sample_grid {
    int rows = 0;
    int columns = 0;
    std::vector<mil_vector> points;

    std::vector<mil_vector> Row(int r) const {
        return std::vector<mil_vector>(points.begin() + r * columns, points.begin() + (r + 1) * columns);
    }
    std::vector<mil_vector> Column(int c) const {
        std::vector<mil_vector> out;
        for (int r = 0; r < rows; ++r)
            out.push_back(points[r * columns + c]);
        return out;
    }
};

bool sample_face(const MDLFace& face, int columns, int rows, sample_grid* grid) {
    mil_par_box box;
    if (!mil_face_uv_box(face, &box))
        return false;
    const MDLSurface surface = face.GetSurface().value;
    grid->rows = rows;
    grid->columns = columns;
    // Both counts must be at least 2, or the step divides by zero. Ten columns over u in [0, 18]
    // step by 2 and include both ends. The points are appended below, so the grid must come in
    // empty.
    const double du = (box.u.high - box.u.low) / (columns - 1), dv = (box.v.high - box.v.low) / (rows - 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            mil_vector p;
            if (mil_surface_point_normal_at(surface, box.u.low + c * du, box.v.low + r * dv, &p, nullptr)
                    .status != MIL_OK)
                return false;
            grid->points.push_back(p);
        }
    }
    return true;
}

std::vector<mil_vector> without_duplicates(const std::vector<mil_vector>& line) {
    // The buffer has room for the case where nothing is removed and is cut to the kept count
    // afterwards.
    std::vector<mil_vector> out(line.size());
    int count = 0;
    SrRemoveDuplicates(line.data(), static_cast<int>(line.size()), out.data(), &count, kDuplicateTol);
    out.resize(count);
    return out;
}

std::vector<mil_vector> without_consecutive_duplicates(const std::vector<mil_vector>& line) {
    std::vector<mil_vector> out(line.size());
    int count = 0;
    SrRemoveConsecutiveDuplicates(line.data(), static_cast<int>(line.size()), out.data(), &count,
                                  kDuplicateTol);
    out.resize(count);
    return out;
}

bool fits_plane(const std::vector<mil_vector>& line, mil_vector* normal) {
    const std::vector<mil_vector> clean = without_duplicates(line);
    mil_vector point;
    return SrFitPlane(clean.data(), static_cast<int>(clean.size()), &point, normal);
}

// Every row (or column) is a planar section; normal is the last section's.
bool sections_planar(const sample_grid& grid, bool rows, mil_vector* normal) {
    const int count = rows ? grid.rows : grid.columns;
    for (int i = 0; i < count; ++i)
        if (!fits_plane(rows ? grid.Row(i) : grid.Column(i), normal))
            return false;
    return true;
}

// Circle through a cleaned line of samples; false when the line is no circle.
bool fits_circle(const std::vector<mil_vector>& clean, mil_vector* centre, mil_vector* normal) {
    mil_vector radius;
    return SrFitCircle(clean.data(), static_cast<int>(clean.size()), centre, &radius, normal);
}

bool same_axis_direction(const mil_vector& a, const mil_vector& b) {
    // A cosine of 0.999 is a turn of about 2.6 degrees. The sign counts too: an opposed normal has
    // cosine -1, differs by 2 and is rejected.
    return std::fabs(mil_vector_cos_angle(&a, &b) - 1.0) <= kAxisCosineTol;
}

// Rows as circles about one axis; false (rows abandoned) at the first row that is no circle.
bool rows_revolve(const sample_grid& grid, mil_vector* axis, mil_vector* point) {
    bool found = false;
    for (int r = 0; r < grid.rows; ++r) {
        const std::vector<mil_vector> clean = without_consecutive_duplicates(grid.Row(r));
        // A row with at most two points left, such as one collapsed at a pole, defines no circle,
        // so it is passed over instead of failing the surface.
        if (clean.size() <= 2)
            continue;
        mil_vector centre, normal;
        if (!fits_circle(clean, &centre, &normal))
            return false;
        // Later normals are compared with the first circle's, not with their neighbour's, so a
        // slow turn from row to row cannot add up unnoticed.
        if (!found) {
            *axis = normal;
            *point = centre;
            found = true;
        } else if (!same_axis_direction(normal, *axis)) {
            return false;
        }
    }
    // Still false when every row was passed over, which sends the caller on to the columns.
    return found;
}

} // namespace

// Appends 100 points, v in the outer loop, each moved along the surface normal by distance; a
// negative distance moves it against the normal. Existing entries of points stay, and after a
// failed evaluation the points added so far stay as well.
bool SrSampleOffsetPoints(const MDLSurface& surface, const mil_par_box& box, double distance,
                          std::vector<mil_vector>* points) {
    const double du = (box.u.high - box.u.low) / (kSamplingGridSize - 1),
                 dv = (box.v.high - box.v.low) / (kSamplingGridSize - 1);
    for (int r = 0; r < kSamplingGridSize; ++r) {
        for (int c = 0; c < kSamplingGridSize; ++c) {
            mil_vector p, n, offset;
            if (mil_surface_point_normal_at(surface, box.u.low + c * du, box.v.low + r * dv, &p, &n).status !=
                MIL_OK)
                return false;
            mil_vector_scale(&offset, &n, distance);
            mil_vector_add(&p, &p, &offset);
            points->push_back(p);
        }
    }
    return true;
}

bool SrRecogniseExtrusionBySampling(const MDLFace& face, mil_vector* section_normal, double* angle) {
    if (face == nullptr)
        return false;
    sample_grid grid;
    if (!sample_face(face, kSamplingGridSize, kSamplingGridSize, &grid))
        return false;
    mil_vector normal;
    // Row 0 alone chooses the section direction. Once it is planar, a later row that is not planar
    // ends the recognition, and the columns are not tried as sections.
    bool rows_are_sections = fits_plane(grid.Row(0), &normal);
    if (rows_are_sections) {
        if (!sections_planar(grid, true, &normal))
            return false;
    } else if (!fits_plane(grid.Column(0), &normal) || !sections_planar(grid, false, &normal)) {
        return false;
    }
    // The rulings run across the sections: along the columns when the rows are the sections.
    const int count = rows_are_sections ? grid.columns : grid.rows;
    double first_angle = 0.0;
    for (int i = 0; i < count; ++i) {
        const std::vector<mil_vector> clean =
            without_duplicates(rows_are_sections ? grid.Column(i) : grid.Row(i));
        mil_vector root, direction;
        if (!SrFitLine(clean.data(), static_cast<int>(clean.size()), &root, &direction))
            return false;
        double a = 0.0;
        // Each ruling must be straight and make the same angle with the section normal as the
        // first one. With a first angle of 0.2, a ruling at 0.2008 passes and one at 0.2012 fails.
        mil_vector_angle(&direction, &normal, &a, 0);
        if (i == 0)
            first_angle = a;
        else if (std::fabs(a - first_angle) > kRulingAngleTol)
            return false;
    }
    if (section_normal)
        *section_normal = normal;
    if (angle)
        *angle = first_angle;
    return true;
}

bool SrRecogniseRevolutionBySampling(const MDLFace& face, int columns, int rows, mil_vector* axis_direction,
                                     mil_vector* axis_point) {
    // sample_face divides by columns - 1 and rows - 1, so smaller grids are turned away first.
    if (face == nullptr || columns < 2 || rows < 2)
        return false;
    sample_grid grid;
    if (!sample_face(face, columns, rows, &grid))
        return false;
    mil_vector axis = mil_zero_vector, point = mil_zero_vector;
    if (!rows_revolve(grid, &axis, &point)) {
        // A row pass that failed midway may already have stored its first circle's axis and
        // centre, so both are cleared before the columns are tried.
        axis = mil_zero_vector;
        point = mil_zero_vector;
        bool found = false;
        for (int c = 0; c < grid.columns; ++c) {
            const std::vector<mil_vector> clean = without_consecutive_duplicates(grid.Column(c));
            if (clean.size() <= 2)
                continue;
            mil_vector centre, normal;
            // The rows have already been ruled out, so the first column that is no circle settles
            // the answer.
            if (!fits_circle(clean, &centre, &normal))
                return false;
            if (!found) {
                axis = normal;
                point = centre;
                found = true;
            } else if (!same_axis_direction(normal, axis)) {
                return false;
            }
        }
    }
    if (axis_direction)
        *axis_direction = axis;
    if (axis_point)
        *axis_point = point;
    return true;
}

int SrRecogniseRevolvedFace(const MDLFace& face, bool want_record, CSimGeomSurface** record) {
    mil_vector axis, point;
    if (!SrRecogniseRevolutionBySampling(face, kSamplingGridSize, kSamplingGridSize, &axis, &point))
        return SR_SURFACE_NONE;
    // The new record passes to the caller, who must free it; without a match, or when no record is
    // wanted, *record is left untouched.
    if (want_record && record)
        *record = new CSimGeomRevolvedSurface(&axis, &point);
    return SR_SURFACE_REVOLUTION;
}
