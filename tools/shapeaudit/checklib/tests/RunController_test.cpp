// The run controller: stage weights, the parameters each check gets, sorting, a whole run on
// real bodies, a stop from the progress window, refused bodies and the diagnostic file.
#include "tools/shapeaudit/checklib/dngckLibInterface.h"
#include "tools/shapeaudit/checklib/tests/CheckFixtures.h"

#include "host/geometry/GeometryFactory.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace checklib_test;
namespace fs = std::filesystem;

// Every check is on, with 0.0001 as the limit for the three length checks and 5 degrees for the
// two angle checks. The expected counts, the 175 degree limits and the diagnostic text below rest
// on these numbers, so a change here changes them all.
dngckCheckOptions Defaults() {
    dngckCheckOptions o;
    o.CheckSmallEdge = o.CheckSmallFace = o.CheckSliverFace = o.CheckKnifeEdge = o.CheckKnifeVertex = 1;
    o.CheckDiscontEdge = o.CheckDiscontFace = 1;
    o.ParamSmallEdge = o.ParamSmallFace = o.ParamSliverFace = 0.0001;
    o.ParamKnifeEdge = o.ParamKnifeVertex = 5;
    return o;
}

// Hands over the raw interface pointers. The tests keep the vector of MDLBody alive until after
// the run, so the pointers stay good however the array treats references.
DNFpArray<IBody2*> Bodies(const std::vector<MDLBody>& bodies) {
    DNFpArray<IBody2*> array;
    for (const MDLBody& body : bodies)
        array.Add(body.Get());
    return array;
}

TEST(RunController, StageWeightsShareTheBarAmongTheEnabledChecks) {
    struct Case {
        std::vector<int> on;
        std::vector<int> weights;
    };
    // Each row with a check enabled adds up to 100. With all seven on, six stages of 15 make 90
    // and the last one gets the remaining 10; with none on, all weights are 0.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, {15, 15, 15, 15, 15, 15, 10}},
        {{0}, {100, 0, 0, 0, 0, 0, 0}},
        {{0, 1}, {50, 50, 0, 0, 0, 0, 0}},
        {{6}, {0, 0, 0, 0, 0, 0, 100}},
        {{}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A row sets just the flags it names, so the test relies on a new options object having
        // every check off.
        dngckCheckOptions o;
        // The flags are listed in the order of the result kinds, so that a stage number from the
        // row indexes the flag and its weight alike.
        int* flags[] = {&o.CheckSmallEdge,   &o.CheckSmallFace,   &o.CheckSliverFace, &o.CheckKnifeEdge,
                        &o.CheckKnifeVertex, &o.CheckDiscontEdge, &o.CheckDiscontFace};
        for (int stage : c.on)
            *flags[stage] = 1;
        int weights[dngckKindCount];
        dngckLibInterface::ComputeStageWeights(o, weights);
        EXPECT_EQ(c.weights, std::vector<int>(weights, weights + dngckKindCount));
    }
}

TEST(RunController, AngleChecksGetTheSkewLimits) {
    dngckCheckOptions o = Defaults();
    DrtAnalysisParams params;
    // A value that no limit would produce, so that the vertex case can show the field was left
    // alone.
    params.maxAngle = -7;
    dngckLibInterface::SetCheckParams(dngckKnifeVertices, o, &params);
    // The option holds the deviation from a full fold: 5 degrees becomes 180 - 5 = 175, and
    // sharper angles lie above it.
    EXPECT_EQ(175.0, params.angleThreshold);
    EXPECT_EQ(-7.0, params.maxAngle); // the vertex check does not read it
    dngckLibInterface::SetCheckParams(dngckKnifeEdges, o, &params);
    // The edge limit carries an extra 1e-11, which the vertex limit does not, so an edge at
    // exactly 175 degrees stays below it. The upper limit of 181 lies beyond the largest angle two
    // normals can form, 180, and so shuts none out.
    EXPECT_EQ(175 + 1e-11, params.angleThreshold);
    EXPECT_EQ(181.0, params.maxAngle);
    o.ParamSliverFace = 0.25;
    dngckLibInterface::SetCheckParams(dngckSliverFaces, o, &params);
    EXPECT_EQ(0.25, params.threshold);
}

TEST(RunController, SortingPutsLengthsUpAndAnglesDownAndKeepsTies) {
    DrtSkewEdgeAngle e170, e178, e176;
    e170.SetAngle(170);
    e178.SetAngle(178);
    e176.SetAngle(176);
    mil_list knives;
    // Added as 170, 178, 176, an order that is neither rising nor falling, so the list has to be
    // rearranged to pass.
    for (auto* r : {&e170, &e178, &e176})
        knives.Add(r);
    dngckLibInterface::SortRecords(dngckKnifeEdges, &knives);
    EXPECT_EQ(&e178, knives.GetAt(0));
    EXPECT_EQ(&e176, knives.GetAt(1));
    EXPECT_EQ(&e170, knives.GetAt(2));

    DrtShortEdge s3, s1, s2, t2;
    s3.SetLength(3);
    s1.SetLength(1);
    s2.SetLength(2);
    t2.SetLength(2);
    mil_list shorts;
    for (auto* r : {&s3, &s1, &s2})
        shorts.Add(r);
    dngckLibInterface::SortRecords(dngckShortEdges, &shorts);
    EXPECT_EQ((std::vector<void*>{&s1, &s2, &s3}),
              (std::vector<void*>{shorts.GetAt(0), shorts.GetAt(1), shorts.GetAt(2)}));
    mil_list ties;
    // s2 and t2 have the same length and s2 is added first. After sorting s1 leads and s2 must
    // still come before t2, which only a stable sort assures.
    for (auto* r : {&s2, &s1, &t2})
        ties.Add(r);
    dngckLibInterface::SortRecords(dngckShortEdges, &ties);
    EXPECT_EQ((std::vector<void*>{&s1, &s2, &t2}),
              (std::vector<void*>{ties.GetAt(0), ties.GetAt(1), ties.GetAt(2)}));
}

TEST(RunController, ARunFindsEachResultOnceOverSeveralBodies) {
    TestRunDocument document;
    document.options = Defaults();
    const std::vector<MDLBody> bodies = {ChamferedBlock(), KnifePrism()};
    dngckLibInterface controller(&document);
    // The result 0 stands for a run that went through to its end; the stopped run further down
    // returns 2.
    EXPECT_EQ(0, controller.Run(Bodies(bodies)));
    EXPECT_EQ(1, document.recordedRuns);
    EXPECT_EQ(2, controller.GetShortEdgeCount()); // the block's, not collected again for the prism
    EXPECT_EQ(0, controller.GetSmallFaceCount());
    EXPECT_EQ(1, controller.GetSliverFaceCount());
    EXPECT_EQ(1, controller.GetKnifeEdgeCount());
    EXPECT_EQ(2, controller.GetKnifeVertexCount());
    EXPECT_EQ(0, controller.GetDiscontinuousEdgeCount());
    EXPECT_EQ(0, controller.GetDiscontinuousFaceCount());
    EXPECT_EQ(2, controller.GetBodies().GetSize());
    double length = 0;
    controller.GetShortEdge(0)->GetLength(&length);
    // The length is under the 0.0001 limit that Defaults sets, which is why the edge counts as
    // short.
    EXPECT_NEAR(7.07e-5, length, 1e-7);
    // Two records have the indexes 0 and 1; asking for the index equal to the count gives null.
    EXPECT_EQ(nullptr, controller.GetShortEdge(2));
    // The run must leave no cache attribute behind on the bodies it examined.
    for (const MDLBody& body : bodies)
        EXPECT_TRUE(CacheAttributeNames(body).empty());

    // Clearing one kind leaves the records of the others in place, here the sliver face.
    controller.ClearShortEdges();
    EXPECT_EQ(0, controller.GetShortEdgeCount());
    EXPECT_EQ(1, controller.GetSliverFaceCount());

    // Without options (no application) nothing runs and nothing is recorded.
    document.hasOptions = false;
    dngckLibInterface idle(&document);
    // The result is 0 here too, so the return value alone does not tell a skipped run from a
    // completed one.
    EXPECT_EQ(0, idle.Run(Bodies(bodies)));
    EXPECT_EQ(1, document.recordedRuns);
    EXPECT_EQ(0, idle.GetSliverFaceCount());
}

TEST(RunController, ScriptedChecksWithoutARunAreFreedWithTheController) {
    const MDLBody block = ChamferedBlock();
    TestRunDocument document;
    // Held by pointer so that the test can destroy the controller while the edge is still in use.
    auto controller = std::make_unique<dngckLibInterface>(&document);
    DrtAnalysisParams params;
    params.absolute = 1;
    params.threshold = 0.0001;
    // The check is called directly here, so the test itself puts DrtStart and DrtEnd around it, on
    // the same body. The records are read after DrtEnd and must therefore outlast it.
    DrtStart(nullptr, block.Get());
    EXPECT_EQ(0, controller->RunShortEdges(block.Get(), params).GetCode());
    DrtEnd(nullptr, block.Get());
    ASSERT_EQ(2, controller->GetShortEdgeCount());
    MilHostEdge* edge = nullptr;
    controller->GetShortEdge(0)->GetEdge(&edge);
    // AddRef returns the count with the new reference included. If it gives 5, destroying the
    // controller leaves 4 and the Release below returns 3, which is before - 2.
    const ULONG before = edge->AddRef();
    controller.reset();
    // The record's reference went with the controller, then ours.
    EXPECT_EQ(before - 2, edge->Release());
}

TEST(RunController, MeshAndGraphicsBodiesGetNoDiscontinuousEdgeCheck) {
    // The same sheet serves all three rounds. Type 0 finds its one discontinuous edge, so the zero
    // counts for the other two types come from the body type and not from the shape.
    const MDLBody sheet = SplineSheet(true);
    for (LONG type : {LONG(0), LONG(kv::host::kBodySourceMesh), LONG(kv::host::kBodySourceGraphics)}) {
        kv::host::SetBodySourceTypes(sheet.Get(), {1, type});
        TestRunDocument document;
        dngckLibInterface controller(&document);
        DrtStart(nullptr, sheet.Get());
        const DrtStatus status = controller.RunDiscontinuousEdges(sheet.Get());
        DrtEnd(nullptr, sheet.Get());
        const bool refused = type != 0;
        // A refused body is reported through the status code as well as by the empty result.
        EXPECT_EQ(refused ? DrtErrorCode(Drt_ERROR_invalid_part) : 0, status.GetCode()) << type;
        EXPECT_EQ(refused ? 0 : 1, controller.GetDiscontinuousEdgeCount()) << type;
    }
}

// The control ids have to be the ones by which dnMultiProgressDlg finds its bar and text lines,
// and button 2 is IDCANCEL, the command the handler below sends.
const char* kProgressResources = R"({
  "strings": {},
  "dialogs": {
    "313": {"caption": "Progress", "size": [200, 80], "style": ["WS_POPUP"],
            "controls": [{"id": 381, "kind": "progress", "rect": [5, 5, 190, 10]},
                         {"id": 383, "kind": "static", "rect": [5, 20, 190, 8]},
                         {"id": 384, "kind": "static", "rect": [5, 30, 190, 8]},
                         {"id": 385, "kind": "static", "rect": [5, 40, 190, 8]},
                         {"id": 386, "kind": "static", "rect": [5, 50, 190, 8]},
                         {"id": 387, "kind": "static", "rect": [5, 60, 20, 8]},
                         {"id": 2, "kind": "button", "text": "Cancel", "rect": [140, 60, 50, 14]}]}}
})";

/// Presses the progress window's Cancel at the first sliver face and notes the phases after it.
struct CancelAtSliver : DrtCallbackHandler {
    bool cancelled = false;
    int phasesAfter = 0;
    CString title;
    std::vector<std::wstring> lines; ///< the window's four text lines when it was cancelled
    int bar = -1;
    unsigned char OnPhase(const DrtCallbackRecord& record) override {
        // Any phase reported after the click is counted; the test expects none.
        if (cancelled) {
            ++phasesAfter;
        } else if (DrtPhaseOf(record.phase) == DRT_PRE_SLIVER_ANALYSIS) {
            dnMultiProgressDlg* window = dnMultiProgressIndicator::Current();
            // Without a window nothing is cancelled, and the test then fails on its check of the
            // cancelled flag instead of on a null pointer.
            if (!window)
                return 1;
            // Title, lines and bar are read before the click, so they show the window as the
            // small-face stage left it.
            window->GetWindowText(title);
            for (int id : {dnMultiProgressDlg::kIdOuterFirst, dnMultiProgressDlg::kIdOuterSecond,
                           dnMultiProgressDlg::kIdInnerFirst, dnMultiProgressDlg::kIdInnerSecond}) {
                CString line;
                window->GetDlgItemText(id, line);
                lines.push_back(line.GetString());
            }
            bar = int(window->GetDlgItem(dnMultiProgressDlg::kIdBar)->SendMessage(PBM_GETPOS, 0, 0));
            // SendMessage returns only when the window has handled the click, so the stop is
            // already noted when the analysis goes on from this callback.
            window->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            cancelled = true;
        }
        // The answer is 1 before and after the click, so the run ends because of the window and
        // not because of what the callback returns.
        return 1;
    }
};

TEST(RunController, AStopDuringTheSliverStageKeepsTheEarlierResults) {
    const fs::path folder = fs::path(std::getenv("TMPDIR")) / "lang" / "english" / "CheckLibResu";
    fs::create_directories(folder);
    std::ofstream(folder / "resources.json") << kProgressResources;
    // No DLL file is written: a folder with the DLL's name, holding resources.json, is enough for
    // the load to succeed here.
    HMODULE module = LoadLibraryW(kv::FromUtf8((folder.parent_path() / "CheckLibResu.dll").string()).c_str());
    ASSERT_NE(nullptr, module);
    // Set before the run, because the progress window's dialog is looked up through this handle.
    AfxSetResourceHandle(module);

    TestRunDocument document;
    document.options = Defaults();
    document.title = L"Block";
    // Markers everywhere: a stopped run still writes no diagnostic file.
    document.installFolder = kv::FromUtf8(fs::path(std::getenv("TMPDIR")).string() + "/").c_str();
    document.strings = {{IDS_GCK_DIAG_MARKER, L"marker.txt"}, {IDS_GCK_DIAG_SUFFIX, L".gck"},
                        {IDS_GCK_FOUND, L"%d found"},         {IDS_GCK_PROCESSED, L"%1 of %2"},
                        {IDS_GCK_PROCESSING, L"Processed:"},  {IDS_GCK_SMALL_FACE_STAGE, L"Small faces"}};
    // With the marker in place, the missing diagnostic file at the end can be put down to the
    // stop.
    std::ofstream(fs::path(std::getenv("TMPDIR")) / "marker.txt") << "";
    const std::vector<MDLBody> bodies = {ChamferedBlock(), ChamferedBlock()};
    CancelAtSliver handler;
    DrtSetCallbackHandler(&handler);
    dngckLibInterface controller(&document);
    const int result = controller.Run(Bodies(bodies));
    // The handler is a local object, so it is unregistered as soon as the run is over.
    DrtSetCallbackHandler(nullptr);

    EXPECT_EQ(2, result);
    EXPECT_TRUE(handler.cancelled);
    EXPECT_EQ(0, handler.phasesAfter); // no later check, no later body
    EXPECT_EQ(L"ProgressBlock", std::wstring(handler.title.GetString()));
    // The small-face stage had just ended: both blocks' seven faces seen, none found.
    EXPECT_EQ((std::vector<std::wstring>{L"Small faces", L"0 found", L"Processed:", L"14 of 14"}),
              handler.lines);
    // Two finished stages of weight 15 each make 30.
    EXPECT_EQ(30, handler.bar);
    // Two short edges from each of the two blocks: a stage goes through all bodies before the next
    // begins, so both blocks were done when the first sliver face came up.
    EXPECT_EQ(4, controller.GetShortEdgeCount());
    EXPECT_EQ(0, controller.GetSmallFaceCount());
    EXPECT_EQ(0, controller.GetSliverFaceCount());
    EXPECT_EQ(nullptr, dnMultiProgressIndicator::Current());
    EXPECT_FALSE(
        fs::exists(fs::path(kv::registry::HiveFolder()).parent_path() / "diagnostics" / "Block.gck"));
    for (const MDLBody& body : bodies)
        EXPECT_TRUE(CacheAttributeNames(body).empty());
    // The handle is withdrawn before the module is freed, so that no later resource lookup goes to
    // an unloaded module.
    AfxSetResourceHandle(nullptr);
    FreeLibrary(module);
}

TEST(RunController, TheDiagnosticFileGoesToTheDiagnosticsFolder) {
    const fs::path temp = std::getenv("TMPDIR");
    // Both the folder and the file name contain an extra dot. Only the last extension may go, so
    // bracket.rev.kvlprt becomes bracket.rev and then takes the suffix .gck.txt.
    const fs::path model = temp / "models.v2" / "bracket.rev.kvlprt";
    TestRunDocument document;
    document.options = Defaults();
    document.options.CheckKnifeEdge = document.options.CheckKnifeVertex = 0;
    document.path = kv::FromUtf8(model.string()).c_str();
    document.installFolder = kv::FromUtf8(temp.string() + "/").c_str();
    document.strings = {{IDS_GCK_DIAG_MARKER, L"gck.marker"},
                        {IDS_GCK_DIAG_SUFFIX, L".gck.txt"},
                        {IDS_GCK_DIAG_HEADER, L"Geometry Analysis"}};
    const std::vector<MDLBody> bodies = {ChamferedBlock()};
    const fs::path written =
        fs::path(kv::registry::HiveFolder()).parent_path() / "diagnostics" / "bracket.rev.gck.txt";
    // An earlier run of the test in this process left the marker and the file.
    fs::remove(temp / "gck.marker");
    fs::remove(written);

    // Without the marker the run still succeeds and merely writes no file.
    dngckLibInterface unmarked(&document);
    EXPECT_EQ(0, unmarked.Run(Bodies(bodies)));
    EXPECT_FALSE(fs::exists(written));

    std::ofstream(temp / "gck.marker") << "";
    dngckLibInterface controller(&document);
    EXPECT_EQ(0, controller.Run(Bodies(bodies)));
    std::ifstream in(written);
    std::stringstream text;
    text << in.rdbuf();
    // The last two lines show that the angle parameters are written although both knife checks are
    // off. The text ends without a line break.
    EXPECT_EQ("Geometry Analysis\n1\n0\n2\n0\n0\n0\n0\n3\n0.000100\n0.000100\n0.000100\n5.000000\n5.000000",
              text.str());
    // The model's path lends only its name: its folder does not exist, and the run must not create
    // it.
    EXPECT_FALSE(fs::exists(model.parent_path()));
}

} // namespace
