// The recogniser's surface adapter over spline copies of host faces and over a null surface.
#include "MIL/KV/MDL/SrAppSurface.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks the faces of the spline copy and returns the first surface whose order in u is above 2.
// Order is degree plus one, so an order of 2 is linear and does not count as curved. If no face
// passes, the result is a null surface, which the caller has to check for.
MDLSurface SplineCylinderSurface() {
    const MDLBody spline = sr_test::SplineCopy(mdl_test::Cylinder());
    for (const MDLFace& face : mdl_test::Faces(spline)) {
        const MDLSurface surface = face.GetSurface().value;
        mil_bsurf_info info;
        // The side face: curved along one direction.
        if (surface.GetBSurfParams(&info).value && info.u_order > 2 && info.v_order >= 2)
            return surface;
    }
    return {};
}

TEST(SrAppSurface, NullSurfaceAnswersOneAndWritesNothing) {
    const SrAppSurface adapter{MDLSurface()};
    const SrSurfaceTrait& trait = adapter;
    // The outputs start from recognisable values, so a write on the failing path would show up as
    // a change.
    const mil_vector marker{7, 8, 9};
    mil_vector p = marker, a = marker, b = marker, c = marker, d = marker, e = marker;
    int order = -1;
    EXPECT_EQ(trait.Evaluate(0.5, 0.5, &p, &order, &a, &b, &c, &d, &e), 1);
    EXPECT_EQ(order, -1);
    mdl_test::ExpectVector(p, marker);
    mdl_test::ExpectVector(e, marker);
    double low[2] = {-3, -3}, high[2] = {-3, -3};
    EXPECT_EQ(trait.ParamRange(low, high), 1);
    EXPECT_EQ(low[0], -3);
    EXPECT_EQ(high[1], -3);
    int sizes[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(trait.SplineSizes(&sizes[0], &sizes[1], &sizes[2], &sizes[3], &sizes[4]), 1);
    EXPECT_EQ(sizes[0], -1);
}

TEST(SrAppSurface, EvaluatesWithDerivativesAndGivesTheSplineForm) {
    const MDLSurface surface = SplineCylinderSurface();
    ASSERT_NE(surface, nullptr);
    const SrAppSurface adapter(surface);
    double low[2] = {}, high[2] = {};
    ASSERT_EQ(adapter.ParamRange(low, high), 0);
    EXPECT_LT(low[0], high[0]);
    EXPECT_LT(low[1], high[1]);

    // Derivatives by position in the layer's table; the optional order may be left out.
    const double u = (low[0] + high[0]) / 2, v = (low[1] + high[1]) / 2;
    mil_vector p, du, dv, duu, dvv, duv;
    ASSERT_EQ(adapter.Evaluate(u, v, &p, nullptr, &du, &dv, &duu, &dvv, &duv), 0);
    mil_vector table[9], point, normal;
    // The table holds the derivatives with u running fastest: entry i + 3 * j is the i-th in u and
    // j-th in v. So du is 1, duu is 2, dv is 3, duv is 4 and dvv is 6.
    ASSERT_TRUE(surface.Evaluate(u, v, 2, 2, &point, table, &normal).value);
    mdl_test::ExpectVector(p, table[0]);
    mdl_test::ExpectVector(du, table[1]);
    mdl_test::ExpectVector(dv, table[3]);
    mdl_test::ExpectVector(duu, table[2]);
    mdl_test::ExpectVector(dvv, table[6]);
    mdl_test::ExpectVector(duv, table[4]);
    int order = 0;
    ASSERT_EQ(adapter.Evaluate(u, v, &p, &order, &du, &dv, &duu, &dvv, &duv), 0);
    EXPECT_EQ(order, 2);
    // The cylinder has radius 0.01 about the z axis. The squares are compared, so 1e-6 here allows
    // about 5e-5 in the radius.
    EXPECT_NEAR(p.x * p.x + p.y * p.y, 0.01 * 0.01, 1e-6);

    // Knot counts follow the periodic flags; a polynomial form leaves the weights alone.
    int u_count = 0, v_count = 0, u_knots = 0, v_knots = 0, points = 0;
    ASSERT_EQ(adapter.SplineSizes(&u_count, &v_count, &u_knots, &v_knots, &points), 0);
    EXPECT_EQ(points, u_count * v_count);
    // The sizes must be asked for first, since SplineData fills buffers that the caller has
    // allocated. The weights start at -1 to show whether they were written.
    std::vector<double> uk(u_knots), vk(v_knots), weights(points, -1.0);
    std::vector<mil_vector> cps(points);
    int ints[10] = {};
    ASSERT_EQ(adapter.SplineData(&ints[0], &ints[1], &ints[2], &ints[3], &ints[4], &ints[5], &ints[6],
                                 &ints[7], uk.data(), &ints[8], vk.data(), &ints[9], cps.data(),
                                 weights.data()),
              0);
    // An open direction with 4 points and order 4 has 8 knots; a periodic one with 4 points has 5.
    EXPECT_EQ(ints[7], ints[2] + (ints[4] ? 1 : ints[0]));
    EXPECT_EQ(ints[8], ints[3] + (ints[5] ? 1 : ints[1]));
    EXPECT_EQ(ints[9], points);
    EXPECT_LE(uk.front(), uk.back());
    if (ints[6] == 3)
        EXPECT_EQ(weights.front(), -1.0);
    else
        EXPECT_GT(weights.front(), 0.0);
}

} // namespace
