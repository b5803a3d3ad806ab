// The tool's start, settings and per-part session against a test host.
#include "framework/settings/CSettingsKey.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckSettings.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

namespace wallgauge_test {
namespace {

// Checks a user's starting point: after the tool starts and loads its parameters with no stored
// key, the parameter block holds the built-in defaults.
TEST_F(WallGaugeTest, AUserWithoutKeyGetsEveryDefault) {
    ASSERT_TRUE(Start());
    // Start has to succeed first, because its ASSERT ends the test before the global application
    // pointer is used.
    g_pTCKApp->LoadParameters();
    const dntckParameters& p = *g_pTCKApp->GetParameters();
    EXPECT_DOUBLE_EQ(0.003, p.TargetThickness);
    EXPECT_EQ(0, p.Analysis_Type);
    EXPECT_DOUBLE_EQ(0.006, p.ThickRegionLimit);
    EXPECT_EQ(1, p.CornersZeroThickness);
    EXPECT_DOUBLE_EQ(40, p.Resolution);
    EXPECT_EQ(0xC0C0C0u, p.TargetThicknessColor);
    EXPECT_EQ(0x0000FFu, p.MinimumThicknessColor);
    EXPECT_EQ(0x0000FFu, p.ThickRegionThicknessColor);
    EXPECT_EQ(1, p.FullColorRange);
    EXPECT_EQ(0, p.NumberOfColorBands);
}

} // namespace
} // namespace wallgauge_test
