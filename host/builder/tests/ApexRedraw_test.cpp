// The cone fixture drawn without its apex edge: same geometry, one loop fewer on the cone.
#include "host/builder/ApexRedraw.h"

#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kv::host::builder {
namespace {

/// The loop counts of the body's conical faces, or of its other faces, in the body's order.
std::vector<LONG> LoopCounts(IBody2* body, bool conical) {
    std::vector<LONG> counts;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(&face);
    while (face) {
        kv::ComPtr<ISurface> surface;
        VARIANT_BOOL cone = VARIANT_FALSE;
        // A face that gives no surface leaves `cone` false and is counted with the other faces.
        if (SUCCEEDED(face->IGetSurface(&surface)) && surface)
            surface->IsCone(&cone);
        LONG loops = 0;
        face->GetLoopCount(&loops);
        if ((cone != VARIANT_FALSE) == conical)
            counts.push_back(loops);
        // Declared anew each round, so it stays null after the last face and ends the loop.
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        face = next;
    }
    return counts;
}

TEST(ApexRedraw, TheConeLosesItsApexLoopAndNothingElseChanges) {
    PartBuilder part;
    // The triangle with legs of 10 mm and 20 mm turns fully about its side on x = 0. That side
    // sweeps no face, which leaves one conical face and one flat base.
    part.Revolve(L"Cone",
                 Sketch(SketchPlane::Front()).Line(0, 0, 0.01, 0).Line(0.01, 0, 0, 0.02).Line(0, 0.02, 0, 0),
                 0, 0, 0, 1, 2 * M_PI);
    BuildResult result = Regenerate(part.Features(), L"Default", L"");
    ASSERT_FALSE(result.bodies.empty());
    kv::ComPtr<IBody2> cone;
    cone.Attach(CreateTemporaryBody(result.bodies.front().shape, nullptr, L"Cone"));
    kv::ComPtr<IBody2> redrawn;
    redrawn.Attach(CreateCopyWithoutApexEdges(cone.Get()));
    ASSERT_TRUE(redrawn);
    // One loop is the base circle, the other the apex. Comparing whole vectors also checks that
    // there is exactly one conical face.
    EXPECT_EQ(LoopCounts(cone.Get(), true), std::vector<LONG>{2});
    EXPECT_EQ(LoopCounts(redrawn.Get(), true), std::vector<LONG>{1});
    // Compared with the source body instead of a fixed number, so a lost or added flat face shows
    // as well.
    EXPECT_EQ(LoopCounts(redrawn.Get(), false), LoopCounts(cone.Get(), false));
    EXPECT_EQ(CreateCopyWithoutApexEdges(nullptr), nullptr);
}

} // namespace
} // namespace kv::host::builder
