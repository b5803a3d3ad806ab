// Debug mode: the marker file in the diagnostics folder and the run tables written beside it.
#include "host/app/Examples.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDebug.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckResolution.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <fstream>
#include <sstream>

namespace wallgauge_test {
namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WallGaugeDebug : public WallGaugeTest {
protected:
    void SetUp() override {
        WallGaugeTest::SetUp();
        folder = fs::path(dntckGetDiagnosticsFolder().GetString());
        fs::create_directories(folder);
        fs::remove(folder / "debug.tkz");
    }
    void TearDown() override {
        fs::remove(folder / "debug.tkz");
        WallGaugeTest::TearDown();
    }
    void Marker(const std::string& text) { std::ofstream(folder / "debug.tkz") << text; }
    /// A thin run on the housing at the coarsest resolution.
    void RunHousing() {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
        dntckOnThickCheck();
        dntckKvDoc* session = ActiveSession();
        ASSERT_NE(nullptr, session);
        session->SetSilent(true);
        DNFpArray<IBody2*> bodies;
        ASSERT_TRUE(session->CollectPartEntities(bodies));
        dntckParameters& params = *g_pTCKApp->GetParameters();
        params.Analysis_Type = 0;
        params.TargetThickness = 0.003;
        const dntckResolutionEstimate estimate = dntckEstimateResolution(1, params.UsesSphereMethod());
        params.Resolution = dntckResolutionLevel(1);
        params.TessellationTolerance = estimate.tessellationTolerance;
        params.MidSurfaceTolerance = estimate.midSurfaceTolerance;
        EXPECT_TRUE(session->RunAnalysis({*bodies.ElementAt(0)}, {}));
        EXPECT_EQ(1, session->GetLastStatus());
        for (int i = 0; i < bodies.GetSize(); ++i)
            (*bodies.ElementAt(i))->Release();
    }

    fs::path folder;
};

TEST_F(WallGaugeDebug, TheMarkerLinesSwitchDetailAndTheDialogInAnyCase) {
    EXPECT_FALSE(dntckIsDebugMode());
    EXPECT_FALSE(dntckIsDetailWanted());
    EXPECT_TRUE(dntckGetDebugFilePath(L"housing.kvlprt", L".tck").IsEmpty());
    const struct {
        const char* marker;
        bool detail, ui;
    } cases[] = {
        {"/anywhere\n", false, false},
        {"/anywhere\r\nDETAIL\r\nshow_debug_ui\r\n", true, true},
        {"x\nsummary\nShow_Debug_UI\n", false, true},
    };
    for (const auto& c : cases) {
        Marker(c.marker);
        EXPECT_TRUE(dntckIsDebugMode());
        EXPECT_EQ(c.detail, dntckIsDetailWanted()) << c.marker;
        EXPECT_EQ(c.ui, dntckIsDebugUiWanted()) << c.marker;
    }
    // Whatever the title, the tables stay in the diagnostics folder.
    for (const wchar_t* title : {L"housing.kvlprt", L"../../etc/passwd", L"..", L""}) {
        const fs::path path = dntckGetDebugFilePath(title, L".tck").GetString();
        EXPECT_EQ(folder, path.parent_path()) << path;
    }
}

TEST_F(WallGaugeDebug, ARunWritesItsTablesIntoTheDiagnosticsFolder) {
    Marker("/somewhere/else\ndetail\n");
    RunHousing();
    const std::string table = ReadFile(folder / "housing.kvlprt.tck");
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(
        0u,
        table.find("FileName\t\t: housing.kvlprt\nResolution\t: 40.000000\nTarget Thickness\t: 3.000000 mm\n"
                   "Analysis Type\t: thin\n"));
    EXPECT_NE(std::string::npos, table.find("Vert3Color\tNormal-A"));
    EXPECT_NE(std::string::npos, table.find("Minimum Thickness\t\t\t: 2.0000"));
    EXPECT_NE(std::string::npos, table.find("Not Analyzed Triangle Count\t\t: 0 "));
    EXPECT_NE(std::string::npos, table.find("Algorithm time required\t\t: "));

    const std::string faces = ReadFile(folder / "housing.kvlprt.tckf");
    EXPECT_EQ(0u, faces.find("FaceID\t\t\t\t:"));
    EXPECT_NE(std::string::npos, faces.find("Min\t\t\t\t:  2.0000\n"));
    EXPECT_FALSE(fs::exists("/somewhere/else"));
}

} // namespace
} // namespace wallgauge_test
