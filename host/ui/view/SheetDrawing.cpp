/*
 * Draws a sheet as a hidden-line picture: white faces fill the depth buffer, and black edges show
 * where no face lies in front. RenderSheet clears the context, sets a projection of one unit per
 * pixel and derives the pixels per sheet metre. For each view, DrawView has Collect mesh and turn
 * the shapes, then fits the result into the view's outline. The sheet border and title block come
 * last, without depth testing, so they lie over the views.
 */
#include "host/ui/view/SheetDrawing.h"

#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/Tessellation.h"
#include "platform/gl/Gl.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace kv::host {

namespace sheet_drawing {

using Point = std::array<double, 3>;

/// Points along a curved edge; a straight one takes its two ends.
constexpr int kEdgeSamples = 24;
/// How far faces are drawn behind the edges on them, as a share of the depth range (-1 … 1).
constexpr double kFaceDepthOffset = 0.004;

// Both lists are flat, ready for GL_TRIANGLES and GL_LINES, and already turned: x runs right, y up
// and z towards the viewer, still in model units.
struct ViewGeometry {
    std::vector<Point> triangles; ///< three corners each
    std::vector<Point> segments;  ///< two ends each
};

// Multiplies p as a row vector by r, stored by rows: (1, 0, 0) gives r[0], r[1], r[2], the first
// row.
Point Turn(const Point& p, const std::array<double, 9>& r) {
    return {p[0] * r[0] + p[1] * r[3] + p[2] * r[6], p[0] * r[1] + p[1] * r[4] + p[2] * r[7],
            p[0] * r[2] + p[1] * r[5] + p[2] * r[8]};
}

/// The view's faces as triangles and its edges as segments, turned to the view.
ViewGeometry Collect(const SheetViewPicture& view) {
    ViewGeometry out;
    for (const GeometryShapePtr& handle : view.shapes) {
        if (!handle)
            continue;
        const TopoDS_Shape& shape = handle->Shape();
        std::vector<std::pair<int, TopoDS_Face>> faces;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
            faces.emplace_back(int(faces.size()), TopoDS::Face(it.Current()));
        BodyMesh mesh;
        if (!faces.empty() && mesh.Build(shape, faces, 0, 0))
            for (int facet = 0; facet < mesh.FacetCount(); ++facet) {
                std::array<int, 3> ids;
                // A facet without corners adds nothing, so the triangle list stays a multiple of
                // three.
                if (!mesh.FacetCorners(facet, &ids))
                    continue;
                for (int id : ids) {
                    Point p{};
                    mesh.VertexPoint(id, p.data());
                    out.triangles.push_back(Turn(p, view.rotation));
                }
            }
        // The explorer reaches an edge once through each face that uses it: a box's 12 edges come
        // up 24 times, and the repeats draw over the same lines.
        for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next()) {
            const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
            // A degenerated edge, such as the pole of a sphere, has no curve in space to sample.
            if (BRep_Tool::Degenerated(edge))
                continue;
            try {
                BRepAdaptor_Curve curve(edge);
                // A line gives 2 points and one segment; any other curve gives 25 points and 24
                // segments, stored as 48 ends.
                const int samples = curve.GetType() == GeomAbs_Line ? 1 : kEdgeSamples;
                const double first = curve.FirstParameter(), last = curve.LastParameter();
                Point previous{};
                for (int i = 0; i <= samples; ++i) {
                    const gp_Pnt at = curve.Value(first + (last - first) * i / samples);
                    const Point p = Turn({at.X(), at.Y(), at.Z()}, view.rotation);
                    if (i > 0) {
                        out.segments.push_back(previous);
                        out.segments.push_back(p);
                    }
                    previous = p;
                }
            } catch (...) {
                // An edge without a usable curve is left out of the picture.
            }
        }
    }
    return out;
}

void Outline(double x0, double y0, double x1, double y1) {
    glBegin(GL_LINES);
    // The first corner is repeated at the end so that side i runs from corner i to i + 1. Opposite
    // corners may come in any order.
    const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 4; ++i) {
        glVertex3d(corners[i][0], corners[i][1], 1);
        glVertex3d(corners[i + 1][0], corners[i + 1][1], 1);
    }
    glEnd();
}

/// Draws one view: its geometry fitted and centred into the outline's pixels (`scale` pixels per
/// sheet metre), faces in white slightly behind, then edges in black where no face is in front.
void DrawView(const SheetViewPicture& view, double scale) {
    const ViewGeometry geometry = Collect(view);
    // The inverted infinite box survives only if there are no points, which the test below catches
    // before anything is divided.
    Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const auto* list : {&geometry.triangles, &geometry.segments})
        for (const Point& p : *list)
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
    if (!(low[0] <= high[0]))
        return;
    const double left = std::min(view.outline[0], view.outline[2]) * scale,
                 right = std::max(view.outline[0], view.outline[2]) * scale,
                 bottom = std::min(view.outline[1], view.outline[3]) * scale,
                 top = std::max(view.outline[1], view.outline[3]) * scale;
    // The floors keep a view with no extent in one direction from dividing by zero; its huge ratio
    // then loses to the other direction in the minimum.
    const double across = std::max(high[0] - low[0], 1e-12), up = std::max(high[1] - low[1], 1e-12);
    // One factor for both directions keeps the proportions. A model 0.05 by 0.05 in an outline of
    // 200 by 100 pixels gets min(4000, 2000) = 2000 pixels per unit.
    const double fit = std::min((right - left) / across, (top - bottom) / up);
    // An outline without width or height gives a fit of 0, and the view is skipped.
    if (!(fit > 0) || !std::isfinite(fit))
        return;
    const double depth = std::max(high[2] - low[2], 1e-12);
    const double cx = (left + right) / 2, cy = (bottom + top) / 2;
    const double mx = (low[0] + high[0]) / 2, my = (low[1] + high[1]) / 2;
    // Nearer the viewer is larger z: -1 at the back of the model, 0.9 at its front.
    auto vertex = [&](const Point& p, double offset) {
        glVertex3d(cx + (p[0] - mx) * fit, cy + (p[1] - my) * fit,
                   -1 + 1.9 * (p[2] - low[2]) / depth - offset);
    };
    // Faces must come before edges, since their depths are what hides the edges behind them. White
    // on the white sheet, they leave no visible mark of their own.
    glDepthFunc(GL_LESS);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES);
    for (const Point& p : geometry.triangles)
        vertex(p, kFaceDepthOffset);
    glEnd();
    glDepthFunc(GL_LEQUAL);
    glColor3f(0, 0, 0);
    glBegin(GL_LINES);
    for (const Point& p : geometry.segments)
        vertex(p, 0);
    glEnd();
}

} // namespace sheet_drawing

void RenderSheet(double width, double height, const std::array<double, 4>& titleBlock,
                 const std::vector<SheetViewPicture>& views, kv::gl::Context& context) {
    const int pixelsWide = context.Width(), pixelsHigh = context.Height();
    glClearColor(1, 1, 1, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, pixelsWide, pixelsHigh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin at the bottom left. Looking down -z, z = 1 falls on
    // the near plane and z = -1 on the far one.
    glOrtho(0, pixelsWide, 0, pixelsHigh, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1);
    // Written as a negation so that NaN fails too; the context then stays a blank white sheet.
    if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)))
        return;
    // The smaller ratio lets the whole sheet fit. A sheet of 0.42 by 0.297 on 840 by 600 pixels
    // gets 2000 pixels per metre, fills 594 pixels of the height and leaves 6 blank at the top.
    const double scale = std::min(pixelsWide / width, pixelsHigh / height);
    for (const SheetViewPicture& view : views)
        sheet_drawing::DrawView(view, scale);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glColor3f(0, 0, 0);
    // Half a pixel inwards puts the border on pixel centres, so its lines are not lost at the rim
    // of the viewport.
    sheet_drawing::Outline(0.5, 0.5, width * scale - 0.5, height * scale - 0.5);
    // Four zeros mean that there is no title block to draw.
    if (std::any_of(titleBlock.begin(), titleBlock.end(), [](double v) { return v != 0; })) {
        // The title block is in millimetres, unlike the view outlines in metres: at 2000 pixels
        // per metre, one millimetre is 2 pixels.
        const double mm = scale / 1000;
        sheet_drawing::Outline(titleBlock[0] * mm, titleBlock[3] * mm, titleBlock[2] * mm,
                               titleBlock[1] * mm);
    }
    glEnable(GL_DEPTH_TEST);
}

} // namespace kv::host
