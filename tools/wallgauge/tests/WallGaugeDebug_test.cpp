// Debug mode: the marker file in the diagnostics folder and the run tables written beside it.
#include "frameworkbase/dnTakeReferences.h"
#include "host/app/Examples.h"
#include "platform/mfc/window/Messages.h"
#include "platform/ui/UiDriver.h"
#include "thickness/model/dntklFacetDetails.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDebug.h"
#include "tools/wallgauge/dntckDebugToolDlg.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckResolution.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace wallgauge_test {
namespace {

// A missing file gives an empty string, since nothing can be read from the failed stream; the
// tests rely on this to tell that a table was not written.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Debug mode is switched by a file that outlives the process, so the marker is removed before and
// after a test. The member folder is the diagnostics folder the tool itself reports.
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
    // Opening the stream cuts off an earlier marker, and the temporary closes at the end of the
    // statement, so the tool finds the whole text when it looks next.
    void Marker(const std::string& text) { std::ofstream(folder / "debug.tkz") << text; }
    /// A thin run on the housing at the coarsest resolution.
    void RunHousing() {
        // A failed ASSERT returns from this helper only; the calling test still goes on.
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
        dntckOnThickCheck();
        dntckKvDoc* session = ActiveSession();
        ASSERT_NE(nullptr, session);
        session->SetSilent(true);
        DNFpArray<IBody2*> listed;
        ASSERT_TRUE(session->CollectPartEntities(listed));
        // These references last until the helper returns, so the raw pointer given to RunAnalysis
        // stays valid throughout the run.
        const std::vector<kv::ComPtr<IBody2>> bodies = dnTakeReferences(listed);
        // The run takes its settings from the app's shared parameters and not as arguments, so
        // they have to be filled in before RunAnalysis. The target is in metres; the run table
        // shows it as 3.000000 mm.
        dntckParameters& params = *g_pTCKApp->GetParameters();
        params.Analysis_Type = 0;
        params.TargetThickness = 0.003;
        const dntckResolutionEstimate estimate = dntckEstimateResolution(1, params.UsesSphereMethod());
        params.Resolution = dntckResolutionLevel(1);
        params.TessellationTolerance = estimate.tessellationTolerance;
        params.MidSurfaceTolerance = estimate.midSurfaceTolerance;
        EXPECT_TRUE(session->RunAnalysis({bodies.front().Get()}, {}));
        EXPECT_EQ(1, session->GetLastStatus());
    }

    fs::path folder;
};

TEST_F(WallGaugeDebug, TheMarkerLinesSwitchDetailAndTheDialogInAnyCase) {
    EXPECT_FALSE(dntckIsDebugMode());
    EXPECT_FALSE(dntckIsDetailWanted());
    EXPECT_TRUE(dntckGetDebugFilePath(L"housing.kvlprt", L".tck").IsEmpty());
    // The cases cover both line ends, changed case and a word, summary, that leaves detail off.
    const struct {
        const char* marker;
        bool detail, ui;
    } cases[] = {
        {"/anywhere\n", false, false},
        {"/anywhere\r\nDETAIL\r\nshow_debug_ui\r\n", true, true},
        {"x\nsummary\nShow_Debug_UI\n", false, true},
    };
    for (const auto& c : cases) {
        // The answers follow the new text at once, so the tool must not keep an earlier reading of
        // the marker.
        Marker(c.marker);
        EXPECT_TRUE(dntckIsDebugMode());
        EXPECT_EQ(c.detail, dntckIsDetailWanted()) << c.marker;
        EXPECT_EQ(c.ui, dntckIsDebugUiWanted()) << c.marker;
    }
    // Whatever the title, the tables stay in the diagnostics folder.
    for (const wchar_t* title : {L"housing.kvlprt", L"../../etc/passwd", L"..", L""}) {
        // The marker of the last case is still in place; without one the path would be empty, as
        // checked above.
        const fs::path path = dntckGetDebugFilePath(title, L".tck").GetString();
        // parent_path works on the text alone: ../../etc/passwd taken over unchanged would give a
        // parent ending in ../../etc, not the folder itself.
        EXPECT_EQ(folder, path.parent_path()) << path;
    }
}

TEST_F(WallGaugeDebug, ARunWritesItsTablesIntoTheDiagnosticsFolder) {
    // The path on the first line must not redirect the tables; the end of the test checks that it
    // was not created.
    Marker("/somewhere/else\ndetail\n");
    RunHousing();
    EXPECT_EQ(nullptr, ActiveSession()->GetPageHolder()->GetTriangleDetailsDialog())
        << "no debug interface asked";
    const std::string table = ReadFile(folder / "housing.kvlprt.tck");
    ASSERT_FALSE(table.empty());
    // Position 0 means the table opens with this text, where the npos checks below accept a match
    // anywhere.
    EXPECT_EQ(
        0u,
        table.find("FileName\t\t: housing.kvlprt\nResolution\t: 40.000000\nTarget Thickness\t: 3.000000 mm\n"
                   "Analysis Type\t: thin\n"));
    EXPECT_NE(std::string::npos, table.find("Vert3Color\tNormal-A"));
    EXPECT_NE(std::string::npos, table.find("Minimum Thickness\t\t\t: 2.0000"));
    EXPECT_NE(std::string::npos, table.find("Not Analyzed Triangle Count\t\t: 0 "));
    EXPECT_NE(std::string::npos, table.find("Algorithm time required\t\t: "));

    // The second table is kept per face, beside the first, with the same title and the ending
    // .tckf.
    const std::string faces = ReadFile(folder / "housing.kvlprt.tckf");
    EXPECT_EQ(0u, faces.find("FaceID\t\t\t\t:"));
    EXPECT_NE(std::string::npos, faces.find("Min\t\t\t\t:  2.0000\n"));
    EXPECT_FALSE(fs::exists("/somewhere/else"));
}

/// Two triangles in the plane z = 0 sharing the vertex (1, 0, 0): areas 0.5 and 2 mm².
struct TwoTriangles {
    TwoTriangles() : body(7, 0) {
        dntklTriangleSet set;
        // Points holds x, y, z triples and Triangles index triples. Vertices 1, 3 and 4 are (1, 0,
        // 0), (3, 0, 0) and (1, 2, 0): two legs of 2, so the area is 2.
        set.Points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 3, 0, 0, 1, 2, 0};
        set.Triangles = {0, 1, 2, 1, 3, 4};
        body.AddTriangles(set, 1.0);
        body.BuildConnectivity();
        small = body.GetFace(0)->GetFacet(0);
        large = body.GetFace(0)->GetFacet(1);
    }
    // The pointers small and large lead into this body and are good only as long as it lives.
    dntklLibBody body;
    dntklLibFacet* small = nullptr;
    dntklLibFacet* large = nullptr;
};

TEST(WallGaugeTriangleDetails, LinesAreasAndTheExportText) {
    TwoTriangles mesh;
    ASSERT_EQ(1, mesh.body.GetFaceCount());
    ASSERT_NE(nullptr, mesh.large);
    std::vector<CString> lines = dntckDebugToolDlg::TriangleDetails(*mesh.small);
    ASSERT_EQ(10u, lines.size());
    CString id;
    id.Format(L"Triangle ID: %d", mesh.small->GetId());
    EXPECT_EQ(id, lines[0]);
    EXPECT_EQ(CString(L"Body ID: 7"), lines[2]);
    EXPECT_EQ(CString(L"CG: (  0.3333,   0.3333,   0.0000)"), lines[6]);
    EXPECT_EQ(CString(L"Area:   0.5000"), lines[8]);
    // Area against the largest triangle's, 0.5 / 2 = 0.25; against the sum of 2.5 it would be 0.2.
    EXPECT_EQ(CString(L"Relative Area:   0.2500"), lines[9]);
    EXPECT_EQ(CString(L"Relative Area:   1.0000"), dntckDebugToolDlg::TriangleDetails(*mesh.large)[9]);
    // A negative value stands for no measured thickness; the relative area then drops to 0
    // although the triangle's corners are unchanged.
    mesh.small->SetValue(-3);
    EXPECT_DOUBLE_EQ(0, dntckDebugToolDlg::RelativeArea(*mesh.small));

    EXPECT_TRUE(dntckDebugToolDlg::AlgorithmDetails(*mesh.small, false).empty());
    auto details = std::make_unique<dntklFacetDetails>();
    details->Value = 2;
    details->Angle = 45;
    details->HitPoint[0] = details->HitPoint[1] = details->HitPoint[2] = 1;
    details->SpherePoint[0] = details->SpherePoint[1] = details->SpherePoint[2] = 0.5;
    mesh.small->SetDetails(std::move(details));
    const std::vector<CString> multiRay = {L"Algorithm: Multi-Ray",
                                           L"Hit-Point: (  1.0000,   1.0000,   1.0000)",
                                           L"Thickness:   2.0000", L"Angle:  45.0000"};
    EXPECT_EQ(multiRay, dntckDebugToolDlg::AlgorithmDetails(*mesh.small, false));
    // The same record read the other way: the flag turns Value from a thickness into a diameter,
    // uses SpherePoint in place of HitPoint and leaves out the angle.
    const std::vector<CString> midSurface = {L"Algorithm: Mid-Surface", L"Diameter:   2.0000",
                                             L"Center: (  0.5000,   0.5000,   0.5000)"};
    EXPECT_EQ(midSurface, dntckDebugToolDlg::AlgorithmDetails(*mesh.small, true));

    EXPECT_EQ(CString(L"Selected Triangle Details:\n--------------------------\n\n\n"
                      L"Algorithm Related Details:\n--------------------------\n"),
              dntckDebugToolDlg::ExportText({}, {}));
    EXPECT_EQ(CString(L"Selected Triangle Details:\n--------------------------\na\nb\n\n\n"
                      L"Algorithm Related Details:\n--------------------------\nc\n"),
              dntckDebugToolDlg::ExportText({L"a", L"b"}, {L"c"}));
}

TEST_F(WallGaugeDebug, TheTriangleDialogShowsChoosesAndExportsATriangle) {
    Marker("x\ndetail\nShow_Debug_UI\n");
    RunHousing();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(nullptr, session);
    dntckDebugToolDlg* dialog = session->GetPageHolder()->GetTriangleDetailsDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->IsIconic());
    dntklLibBody* body = session->GetRunController()->GetLibraryBody();
    dntklLibFace* face = body->GetFace(1);
    dntklLibFacet* facet = face->GetFacet(0);

    // A pick fills both lists; drawing without one leaves them.
    dialog->Draw(facet, body);
    auto count = [&](UINT list) { return int(dialog->SendDlgItemMessage(int(list), LB_GETCOUNT)); };
    EXPECT_EQ(10, count(dntckDebugToolDlg::kTriangleList));
    // Four lines make up the multi-ray list; the mid-surface one has three.
    EXPECT_EQ(4, count(dntckDebugToolDlg::kAlgorithmList)) << "a thin run measures by rays";
    dialog->Draw(nullptr, body);
    EXPECT_EQ(10, count(dntckDebugToolDlg::kTriangleList));

    // A triangle is chosen by face and triangle id; unknown ids change nothing.
    dialog->SetDlgItemInt(dntckDebugToolDlg::kFaceIdEdit, UINT(face->GetId()));
    dialog->SetDlgItemInt(dntckDebugToolDlg::kTriangleIdEdit, UINT(facet->GetId()));
    dialog->Choose();
    EXPECT_EQ(facet, dialog->GetChosen());
    dialog->SetDlgItemInt(dntckDebugToolDlg::kTriangleIdEdit, 999999);
    dialog->Choose();
    EXPECT_EQ(facet, dialog->GetChosen());
    dialog->ClearChoice();
    EXPECT_EQ(nullptr, dialog->GetChosen());

    // The export asks for a new file name and writes what the lists show.
    const fs::path file = folder_ / "triangle";
    {
        // The answer to the file question must be queued before the command is sent: SendMessage
        // returns only when the handler, question included, is done.
        kv::ui::ScopedScript script;
        script.file().path(file.wstring());
        dialog->SendMessage(WM_COMMAND, dntckDebugToolDlg::kExportButton);
        EXPECT_TRUE(script.AllUsed());
    }
    const kv::ui::Request asked = kv::ui::Requests().back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(0u, asked.type & kv::ui::FileMustExist);
    // The name was given without an ending and the export adds .txt.
    const std::string text = ReadFile(fs::path(file.string() + ".txt"));
    EXPECT_EQ(0u, text.find("Selected Triangle Details:\n--------------------------\nTriangle ID: "));
    EXPECT_NE(std::string::npos, text.find("Algorithm Related Details:\n--------------------------\n"
                                           "Algorithm: Multi-Ray\n"));

    // Closing the window does not end it; the page takes it along.
    dialog->SendMessage(WM_CLOSE);
    // SendMessage has already handled the close here, so a live handle shows that the window was
    // not destroyed.
    EXPECT_NE(nullptr, dialog->GetSafeHwnd());
}

} // namespace
} // namespace wallgauge_test
