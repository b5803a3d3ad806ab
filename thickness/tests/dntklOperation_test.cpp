// The per-facet operations against a scripted grid, so each rule is seen on its own.
#include "thickness/index/dntklGrid.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/ops/dntklOperation.h"
#include "thickness/ops/dntklOperationParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// Answers each ray cast with the next scripted hit and each sphere search with a fixed radius.
class ScriptedGrid : public dntklGrid {
public:
    // One scripted answer: a null facet stands for a miss, and the distance is given squared, as
    // RayCast reports it.
    struct Hit {
        dntklLibFacet* facet;
        double squared;
    };
    std::vector<Hit> hits;
    double sphereRadius = -1.0;
    // Counts the rays fired and also picks the next entry of hits, so the script has to follow the
    // order in which an operation fires its rays.
    int casts = 0;
    std::vector<double> sphereEnd;
    int emptySphere = 1;

    int GetType() const override { return 0; }
    void Finish() override {}
    void AddFacet(dntklLibFacet*) override {}
    dntklLibFacet* RayCast(const double*, const double*, const dntklOperationParams*, double& squared,
                           const dntklLibFacet*) override {
        // The counter moves on for misses and past the end of the script too. An empty script
        // therefore answers each ray with a miss and still shows how many were fired.
        const size_t index = static_cast<size_t>(casts++);
        squared = 1e9;
        if (index >= hits.size() || !hits[index].facet)
            return nullptr;
        squared = hits[index].squared;
        return hits[index].facet;
    }
    int IsSphereEmpty(const dntklLibFacet*, const double*, const double*, double&) override {
        return emptySphere;
    }
    double InscribedSphereRadius(const dntklOperationParams*, dntklLibFacet*, const double*,
                                 double* end) override {
        // Keeps the end point as it was passed in, which shows how far along the normal the
        // operation lets the search go.
        sphereEnd.assign(end, end + 3);
        return sphereRadius;
    }
};

/// A source facet facing +z and facets whose normals make a chosen angle with it.
struct Facets {
    // The order of these members matters: they are initialised from top to bottom, face needs
    // body, and source calls Make, which uses both.
    dntklLibBody body{0, 0};
    dntklLibFace* face = body.CreateFace(3, 0);
    dntklLibFacet* source = Make(0, 0);

    // The three vertices are set flat at height 10 * id, and the normal is then overwritten, so
    // the angle does not depend on the shape. At 0 degrees it is +z, at 90 +x and at 180 -z.
    dntklLibFacet* Make(int id, double degreesFromSource) {
        dntklLibFacet* facet =
            face->CreateFacet(body.AddVertex(0, 0, 10.0 * id, 0), body.AddVertex(1, 0, 10.0 * id, 0),
                              body.AddVertex(0, 1, 10.0 * id, 0), id, 0);
        const double a = degreesFromSource * M_PI / 180.0;
        const double n[3] = {std::sin(a), 0, std::cos(a)};
        facet->SetNormal(n);
        return facet;
    }
};

TEST(Operation, FiveRayDirectionsTiltFortyFiveDegreesAroundTheNormal) {
    Facets f;
    dntkl5RayThickness operation;
    dntklDirections directions;
    operation.GetDirections(f.source, directions);
    const double h = std::sqrt(0.5);
    // The normal comes first, then the rays tilted towards +x, +y, -x and -y. Both parts of a
    // tilted ray are sqrt(0.5), so its length stays 1.
    const double expected[5][3] = {{0, 0, 1}, {h, 0, h}, {0, h, h}, {-h, 0, h}, {0, -h, h}};
    ASSERT_EQ(directions.size(), 5u);
    for (int d = 0; d < 5; ++d)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(directions[d][i], expected[d][i], 1e-12);

    // With the normal along +x, a tilt towards x is no longer possible. The first tilt now goes
    // towards +y and the second towards +z.
    dntklLibFacet* alongX = f.Make(1, 90);
    operation.GetDirections(alongX, directions);
    EXPECT_NEAR(directions[1][0], h, 1e-12);
    EXPECT_NEAR(directions[1][1], h, 1e-12);
    EXPECT_NEAR(directions[2][2], h, 1e-12);
    // The list still holds five rays from the call before, so this shows that a null facet empties
    // it instead of leaving old directions in place.
    operation.GetDirections(nullptr, directions);
    EXPECT_TRUE(directions.empty());
}

TEST(Operation, TiltedHitsMustFaceTheSource) {
    struct Case {
        double degrees;
        double value;
        int rayIndex;
    };
    // The normal ray hits at distance 2; the first tilted ray hits closer, at distance 1.
    const Case cases[] = {{100, 2.0, 0}, {120, 1.0, 1}};
    for (const Case& c : cases) {
        Facets f;
        dntklLibFacet* facing = f.Make(1, 180);
        dntklLibFacet* tilted = f.Make(2, c.degrees);
        ScriptedGrid grid;
        // The first entry answers the normal ray and the second the first tilted ray; the other
        // three rays miss. Squared distances 4 and 1 become the values 2 and 1.
        grid.hits = {{facing, 4.0}, {tilted, 1.0}};
        dntklOperationParams params;
        params.KeepDetails = 1;
        dntkl5RayThickness operation;
        operation.Run(params, &grid, f.source);
        EXPECT_DOUBLE_EQ(f.source->GetValue(), c.value) << c.degrees;
        EXPECT_EQ(f.source->GetOppositeFacet(), c.rayIndex == 0 ? facing : tilted);
        ASSERT_NE(f.source->GetDetails(), nullptr);
        EXPECT_EQ(f.source->GetDetails()->RayIndex, c.rayIndex);
        // The id comes from the face that owns the source facet, created with 3 in Facets.
        EXPECT_EQ(f.source->GetDetails()->FaceId, 3);
    }
}

TEST(Operation, NoHitOnAnyRayGivesMinusTwo) {
    Facets f;
    ScriptedGrid grid;
    dntklOperationParams params;
    dntkl5RayThickness operation;
    operation.Run(params, &grid, f.source);
    EXPECT_EQ(f.source->GetValue(), -2.0);
    // One miss must not end the search: all five rays are tried before -2 is written.
    EXPECT_EQ(grid.casts, 5);
}

TEST(Operation, SphereStartsFromTheValueAFacetWasGiven) {
    Facets f;
    ScriptedGrid grid;
    grid.sphereRadius = 0.004;
    // A value already on the facet replaces the ray: it sets the end of the search 3 along the
    // normal, which is why no cast is expected.
    f.source->SetValue(3.0);
    dntklOperationParams params;
    dntklSphereThickness operation;
    operation.Run(params, &grid, f.source);
    EXPECT_EQ(grid.casts, 0);
    ASSERT_EQ(grid.sphereEnd.size(), 3u);
    EXPECT_NEAR(grid.sphereEnd[2], 3.0, 1e-12);
    // A diameter below the tolerance counts as zero.
    EXPECT_EQ(f.source->GetValue(), 0.0);

    grid.sphereRadius = 1.5;
    // The start value has to be set again, because the run before overwrote it with 0. The new
    // result is the diameter, 2 * 1.5.
    f.source->SetValue(3.0);
    operation.Run(params, &grid, f.source);
    EXPECT_DOUBLE_EQ(f.source->GetValue(), 3.0);
}

TEST(Operation, SphereWithoutAStartValueFiresARayFirst) {
    Facets f;
    dntklLibFacet* facing = f.Make(1, 180);
    ScriptedGrid grid;
    // The squared distance 16 puts the end of the search at 4 along the normal. The value is then
    // 2 * 1.25 = 2.5, not the distance of the ray.
    grid.hits = {{facing, 16.0}};
    grid.sphereRadius = 1.25;
    dntklOperationParams params;
    params.KeepDetails = 1;
    dntklSphereThickness operation;
    operation.Run(params, &grid, f.source);
    EXPECT_EQ(grid.casts, 1);
    EXPECT_NEAR(grid.sphereEnd[2], 4.0, 1e-12);
    EXPECT_DOUBLE_EQ(f.source->GetValue(), 2.5);
    ASSERT_NE(f.source->GetDetails(), nullptr);
    // No ray index belongs to a sphere result, so it is -1. The stored point is the sphere's
    // centre, one radius of 1.25 along the normal.
    EXPECT_EQ(f.source->GetDetails()->RayIndex, -1);
    EXPECT_NEAR(f.source->GetDetails()->SpherePoint[2], 1.25, 1e-12);
}

TEST(Operation, ClearanceProbeGivesZeroWhenItFitsAndTheDiameterWhenNot) {
    Facets f;
    ScriptedGrid grid;
    dntklOperationParams params;
    dntklSphereClearance operation;
    operation.Run(params, &grid, f.source);
    EXPECT_EQ(f.source->GetValue(), 0.0);
    grid.emptySphere = 0;
    operation.Run(params, &grid, f.source);
    // This relies on the default ClearanceDiameter, since params has not been changed up to here.
    EXPECT_EQ(f.source->GetValue(), 2.0);
    params.ClearanceDiameter = 0.0;
    // A diameter of 0 switches the probe off. Setting -1 first tells an untouched value apart from
    // the 0 or 2 that the earlier runs wrote.
    f.source->SetValue(-1.0);
    operation.Run(params, &grid, f.source);
    EXPECT_EQ(f.source->GetValue(), -1.0);
}

/// Every sphere is empty: the bisection only ever grows the sphere.
class EmptyGrid : public dntklGrid {
public:
    // Counts the steps of the bisection. InscribedSphereRadius is not overridden here, so the one
    // from dntklGrid runs and asks this class about each sphere.
    int queries = 0;
    int GetType() const override { return 0; }
    void Finish() override {}
    void AddFacet(dntklLibFacet*) override {}
    dntklLibFacet* RayCast(const double*, const double*, const dntklOperationParams*, double& squared,
                           const dntklLibFacet*) override {
        squared = 1e9;
        return nullptr;
    }
    int IsSphereEmpty(const dntklLibFacet*, const double*, const double*, double&) override {
        ++queries;
        return 1;
    }
};

TEST(Operation, BisectionOnAnOpenSegmentReachesItsFarEnd) {
    Facets f;
    EmptyGrid grid;
    dntklOperationParams params;
    const double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 10};
    const double r = grid.InscribedSphereRadius(&params, f.source, start, end);
    // The sphere touches the start point, so its radius is also the distance of its centre from
    // there. With nothing in the way the centre moves up to the far end at 10, short of it by no
    // more than the tolerance.
    EXPECT_NEAR(r, 10.0, params.Tolerance);
    // Each step halves the remaining range, so the number of queries grows only with the logarithm
    // of length over tolerance.
    EXPECT_LE(grid.queries, 21);
    EXPECT_EQ(end[2], 10.0);
}

} // namespace
