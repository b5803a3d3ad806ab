// Draws a drawing sheet into the current drawing context: its border, its title block and the
// visible edges of the model shown in each view.
#pragma once

#include "host/geometry/GeometryShape.h"
#include "platform/gl/Context.h"

#include <array>
#include <vector>

namespace kv::host {

/// One model view of a sheet as its picture shows it.
struct SheetViewPicture {
    std::vector<GeometryShapePtr> shapes;
    std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1}; ///< a point p shows at p · R
    std::array<double, 4> outline{};                           ///< x1, y1, x2, y2 on the sheet in metres
};

/// Clears `context` (current) to white and draws the sheet of `width` × `height` metres fitted
/// into it, its lower left corner at the picture's (where the sheet's tables are drawn): the
/// sheet's border, the title block (left, top, right, bottom in millimetres; none when all 0), and
/// each view's edges that no face hides, the model fitted and centred in the view's outline.
void RenderSheet(double width, double height, const std::array<double, 4>& titleBlock,
                 const std::vector<SheetViewPicture>& views, kv::gl::Context& context);

} // namespace kv::host
