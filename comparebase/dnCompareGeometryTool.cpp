/*
 * Keeps a non-owning pointer to the geometry tool; setting null withdraws it without deleting the
 * tool.
 */
#include "comparebase/dnCompareGeometryTool.h"

namespace {

dnCompareGeometryTool* g_geometryTool = nullptr;

} // namespace

dnCompareGeometryTool* dnGetCompareGeometryTool() {
    return g_geometryTool;
}

void dnSetCompareGeometryTool(dnCompareGeometryTool* tool) {
    g_geometryTool = tool;
}
