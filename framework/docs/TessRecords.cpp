#include "framework/docs/TessRecords.h"

#include <cmath>

dnTriangle::dnTriangle(dnTessVertex* first, dnTessVertex* second, dnTessVertex* third)
    : first(first), second(second), third(third), normal{0.0, 0.0, 0.0} {
    if (!first || !second || !third)
        return;
    // Scaled up so that the cross product of facet edges a micrometre long stays well above
    // the underflow of its squared length.
    const double ux = (second->x - first->x) * 10000.0;
    const double uy = (second->y - first->y) * 10000.0;
    const double uz = (second->z - first->z) * 10000.0;
    const double vx = (third->x - first->x) * 10000.0;
    const double vy = (third->y - first->y) * 10000.0;
    const double vz = (third->z - first->z) * 10000.0;
    const double nx = uy * vz - uz * vy;
    const double ny = uz * vx - ux * vz;
    const double nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Collinear vertices have no side: the normal stays zero rather than NaN.
    if (length == 0.0)
        return;
    normal[0] = nx / length;
    normal[1] = ny / length;
    normal[2] = nz / length;
}

dnTriangle::~dnTriangle() {
    delete first;
    delete second;
    delete third;
    first = second = third = nullptr;
}

void dnTriangle::GetNormal(double out[3]) const {
    if (!out)
        return;
    out[0] = normal[0];
    out[1] = normal[1];
    out[2] = normal[2];
}
