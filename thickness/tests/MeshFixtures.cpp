/*
 * Builds box meshes from six rectangular grids and folds a body's results into one number. Each
 * side is described by an origin and two edge vectors, cut into a grid of points and two triangles
 * per cell, then handed to the body. Connectivity is built after the sixth side, when the
 * neighbours across the box's edges are present. The checksum walks faces and facets in stored
 * order, so it changes with numbering as well as with values.
 */
#include "MeshFixtures.h"

#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Side {
    double origin[3];
    double u[3];
    double v[3];
};

// Rounds to the nearest whole count but gives at least 1: a length of 10 at edge 2 gives 5, while
// 2 at edge 5 rounds to 0 and becomes 1. Sides that meet in an edge cut it into the same number of
// steps, as the count depends on length and target alone.
int Divisions(const double* axis, double edge) {
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    return std::max(1, static_cast<int>(std::lround(length / edge)));
}

} // namespace

void BoxSideTriangles(int side, double x, double y, double z, double edge, dntklTriangleSet& set) {
    // u x v points out of the box on every side.
    const Side sides[6] = {
        {{0, 0, 0}, {0, y, 0}, {x, 0, 0}}, {{0, 0, z}, {x, 0, 0}, {0, y, 0}},
        {{0, 0, 0}, {x, 0, 0}, {0, 0, z}}, {{0, y, 0}, {0, 0, z}, {x, 0, 0}},
        {{0, 0, 0}, {0, 0, z}, {0, y, 0}}, {{x, 0, 0}, {0, y, 0}, {0, 0, z}},
    };
    const Side& s = sides[side];
    const int nu = Divisions(s.u, edge), nv = Divisions(s.v, edge);
    set.Points.clear();
    set.Triangles.clear();
    set.Points.reserve(3 * static_cast<size_t>(nu + 1) * static_cast<size_t>(nv + 1));
    set.Triangles.reserve(6 * static_cast<size_t>(nu) * static_cast<size_t>(nv));
    // The steps along u taken once per side and along v once per row: the same terms, summed as before.
    std::vector<double> along(3 * static_cast<size_t>(nu + 1));
    for (int i = 0; i <= nu; ++i)
        for (int a = 0; a < 3; ++a)
            along[3 * static_cast<size_t>(i) + a] = s.u[a] * i / nu;
    for (int j = 0; j <= nv; ++j) {
        const double across[3] = {s.v[0] * j / nv, s.v[1] * j / nv, s.v[2] * j / nv};
        for (int i = 0; i <= nu; ++i)
            for (int a = 0; a < 3; ++a)
                set.Points.push_back(s.origin[a] + along[3 * static_cast<size_t>(i) + a] + across[a]);
    }
    // Points lie row by row along u, nu + 1 to a row: with nu = 5, at(2, 1) is 8.
    auto at = [nu](int i, int j) { return j * (nu + 1) + i; };
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            set.Triangles.insert(set.Triangles.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            set.Triangles.insert(set.Triangles.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    }
}

int AddBoxSides(dntklLibBody& body, double x, double y, double z, double edge) {
    int made = 0;
    // One set for all six sides: each side's lists take the memory the sides before it filled.
    dntklTriangleSet set;
    for (int side = 0; side < 6; ++side) {
        BoxSideTriangles(side, x, y, z, edge, set);
        made += body.AddTriangles(set, 1.0);
    }
    body.BuildConnectivity();
    return made;
}

std::uint64_t ResultChecksum(const dntklLibBody& body) {
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::uint64_t word) {
        // Bytes are taken low first by shifting, so the result does not depend on the host's byte
        // order.
        for (int i = 0; i < 8; ++i) {
            hash ^= (word >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    for (int f = 0; f < body.GetFaceCount(); ++f) {
        const dntklLibFace* face = body.GetFace(f);
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            const dntklLibFacet* facet = face->GetFacet(i);
            const double value = facet->GetValue();
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            mix(bits);
            const dntklLibFacet* opposite = facet->GetOppositeFacet();
            // A missing opposite still mixes two words of all ones, which keeps every facet at
            // three words.
            mix(opposite ? static_cast<std::uint64_t>(opposite->GetFace()->GetId()) : ~0ull);
            mix(opposite ? static_cast<std::uint64_t>(opposite->GetId()) : ~0ull);
        }
    }
    return hash;
}
