// The coloured result written as a viewer part file: the viewer libraries bound by name from the
// installation folder, the calls the export makes on the real bridge (the connector stand-in
// records them), the details and legend billboards, and what happens to an existing file when
// the export cannot write.
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/app/Examples.h"
#include "host/files/DocumentFile.h"
#include "host/model/Document.h"
#include "host/viewer/pVConnector.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "thickness/model/dntklLibBody.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/dntckViewerBinding.h"
#include "tools/wallgauge/dntckkvInterface.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace wallgauge_test {
namespace {

// Opened in binary mode, so the bytes come back untranslated. A file that cannot be opened gives
// an empty string, which no caller here accepts as a match.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The connector calls recorded since the last look, and a fresh start.
std::vector<std::string> TakeCalls() {
    // The list is copied before the recorder is cleared, so clearing cannot empty the result. Each
    // look therefore covers just the calls since the previous one.
    std::vector<std::string> calls = PVRecordedCalls();
    PVClearRecordedCalls();
    return calls;
}

/// The calls that begin with `prefix`.
std::vector<std::string> Matching(const std::vector<std::string>& calls, const std::string& prefix) {
    std::vector<std::string> found;
    // rfind with position 0 can match at the very start alone, so it is a starts-with test that
    // does not search the rest of the call. The recorded order is kept, and the tests rely on that
    // when they take front(), back() or a fixed index.
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return found;
}

/// Makes `folder` the add-in loader's folder while it lives.
class LoaderFolder {
public:
    // Build this before the binding or session under test: moving the folder is meant to decide
    // which viewer libraries they find when they are made.
    explicit LoaderFolder(const fs::path& folder) {
        fs::create_directories(folder);
        // The module name may already be taken by the fixture's record. In a plain TEST without
        // the fixture there may be none, and previous_ then stays null.
        previous_ = GetModuleHandleW(L"AddinHub.dll");
        if (previous_) {
            wchar_t path[1000] = {};
            // The path is read while the old handle is still registered, because after FreeLibrary
            // it could not be asked for. The inner call fills the buffer and returns its length
            // before assign copies from it.
            previousPath_.assign(path, GetModuleFileNameW(previous_, path, 1000));
            FreeLibrary(previous_);
        }
        // Just a path is recorded. No AddinHub.so has to exist in the folder, which is how an
        // otherwise empty folder can serve as an installation without viewer libraries.
        record_ = kv::RegisterModuleRecord(L"AddinHub.dll", (folder / "AddinHub.so").wstring());
    }
    // The temporary record goes first, then the old path is registered again. That second
    // registration yields a new handle which is not kept here, so the handle the fixture holds is
    // stale and its TearDown looks the module up by name instead.
    ~LoaderFolder() {
        FreeLibrary(record_);
        if (previous_)
            kv::RegisterModuleRecord(L"AddinHub.dll", previousPath_);
    }

private:
    // Once the constructor has freed it, this handle is no more than a flag that previousPath_
    // holds something to restore.
    HMODULE previous_ = nullptr;
    std::wstring previousPath_;
    HMODULE record_ = nullptr;
};

TEST(WallGaugeViewerBinding, WithoutTheConnectorEveryOperationAnswersItsFailureValue) {
    const fs::path folder = fs::temp_directory_path() / "wallgauge-binding-without-connector";
    fs::create_directories(folder);
    // The bridge alone is not enough: it needs the connector beside it.
    fs::copy_file(fs::path(KV_BIN_DIR) / "ViewerBridge.so", folder / "ViewerBridge.so",
                  fs::copy_options::overwrite_existing);
    // The bridge file was copied first and the binding is made afterwards, so the binding meets a
    // folder that holds the bridge but lacks its connector.
    LoaderFolder loader(folder);
    PVClearRecordedCalls(); // what an earlier case's viewer file recorded
    dntckViewerBinding binding;
    EXPECT_FALSE(binding.HasLibrary());
    const CString name(L"x");
    const double point[3] = {0, 0, 0};
    // One triple of floats and three indices, matching the counts 1 and 3 handed to SetPVFacets
    // below. The same array serves as both of its float arguments.
    const float points[3] = {0, 0, 0};
    const int indices[3] = {0, 0, 0};
    const std::uint32_t colours[1] = {0};
    // The handle just has to be non-null, so that a failure value below comes from the absent
    // library and not from a null argument.
    int dummy = 0;
    void* h = &dummy;
    EXPECT_EQ(nullptr, binding.CreatePVScene());
    EXPECT_EQ(nullptr, binding.CreatePVConfiguration(name));
    EXPECT_EQ(nullptr, binding.CreatePVBody(name));
    EXPECT_EQ(nullptr, binding.CreatePVAnalysis(name, name, name));
    EXPECT_EQ(nullptr, binding.CreatePVPartFromPVConfiguration(name, h));
    EXPECT_EQ(nullptr, binding.CreatePVFace(h));
    EXPECT_EQ(nullptr, binding.CreatePVBillBoard(h));
    EXPECT_EQ(0, binding.AddBodyToPVPart(h, h));
    EXPECT_EQ(0, binding.SetPVFacets(h, 1, points, points, 3, indices));
    EXPECT_EQ(0, binding.SetPVVertexColor(h, 1, colours));
    EXPECT_EQ(0, binding.DrawPVLine(h, point, point));
    EXPECT_EQ(0, binding.DrawPVText(h, name, point, LOGFONTW{}, 0.04f));
    EXPECT_EQ(0, binding.SerializePictavoFile(name, 0, 0));
    EXPECT_EQ(0, binding.IsPictavoInstalled());
    // The one operation that answers 1 here; the other integer operations answer 0 and the
    // creating ones null.
    EXPECT_EQ(1, binding.AddHoleProperties(point, point, 1.0f));
    // Destroying without a scene and releasing twice must both be harmless, since callers may do
    // so without first asking HasLibrary. The empty call list then shows that nothing reached the
    // recorder.
    binding.DestroyPVScene();
    binding.Release();
    binding.Release();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST(WallGaugeViewerBinding, BindsTheBridgeByNameAndDestroysAnOpenSceneOnRelease) {
    LoaderFolder loader(KV_BIN_DIR);
    PVClearRecordedCalls();
    dntckViewerBinding binding;
    ASSERT_TRUE(binding.HasLibrary());
    // The scene-bound operations need a scene; the exports the bridge leaves out stay missing.
    EXPECT_EQ(nullptr, binding.CreatePVConfiguration(CString(L"default")));
    EXPECT_EQ(nullptr, binding.CreatePVTrajectory(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, binding.SetTransformToPVPart(nullptr, nullptr));
    // No scene exists yet, so this must do nothing. The count of one destroyScene at the end would
    // be two if it reached the bridge.
    binding.DestroyPVScene();
    ASSERT_NE(nullptr, binding.CreatePVScene());
    // The same request that was refused before the scene existed now succeeds, so the scene makes
    // the difference.
    EXPECT_NE(nullptr, binding.CreatePVConfiguration(CString(L"default")));
    // A configuration the bridge refuses is no longer the current one.
    EXPECT_EQ(nullptr, binding.CreatePVConfiguration(CString(L"")));
    // Null, and not the earlier "default" configuration: after a refusal, a caller must not go on
    // adding parts to the previous one.
    EXPECT_EQ(nullptr, binding.GetConfiguration());
    // The scene is deliberately still open. The first Release has to destroy it, and the second
    // finds nothing left to destroy.
    binding.Release();
    binding.Release();
    EXPECT_EQ(nullptr, binding.GetScene());
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(1u, Matching(calls, "PVScene::createScene").size());
    EXPECT_EQ(1u, Matching(calls, "PVScene::destroyScene").size());
}

/// The housing analysed through the automation object, with its result exported.
class WallGaugeScripted : public WallGaugeScriptTest {
protected:
    // The base SetUp starts the tool and fetches its automation object. Clearing comes after it,
    // so the recorded calls belong to the test body alone.
    void SetUp() override {
        WallGaugeScriptTest::SetUp();
        PVClearRecordedCalls();
    }
    /// A run without report that exports the viewer file into `folder`.
    LONG Run(bool thick, LONG level, const fs::path& folder) {
        // Starting at -1 keeps an out parameter that was not written from reading as the success
        // code 0. Thicknesses are passed in metres: 0.003 comes back in the details as 3.0000mm
        // and 0.05 as 50.0000mm.
        LONG code = -1;
        using kv::testing::Text;
        if (thick)
            tool_->RunThickAnalysis2(0.003, 0.05, 0, level, 1, Text(folder.wstring()), 0, -1, -1, &code);
        else
            tool_->RunThinAnalysis2(0.003, level, 1, Text(folder.wstring()), 0, -1, -1, &code);
        return code;
    }
};

/// The name of each call (up to its first blank) that is one of `kinds`, in order.
std::vector<std::string> Structure(const std::vector<std::string>& calls,
                                   const std::vector<std::string>& kinds) {
    std::vector<std::string> names;
    for (const std::string& call : calls) {
        // For "PVFace::setFacets 36 36 0" the name is "PVFace::setFacets". A call without a blank
        // is taken whole, because find then answers npos. The name must equal a kind exactly,
        // unlike the prefix test in Matching.
        const std::string name = call.substr(0, call.find(' '));
        if (std::find(kinds.begin(), kinds.end(), name) != kinds.end())
            names.push_back(name);
    }
    return names;
}

TEST_F(WallGaugeScripted, ThinResultGoesThroughTheBridgeInOrderUnderTheTitleWithoutExtension) {
    // The extension is in capitals here and in lower case in the other tests. The output must
    // still be housing.pprt, so the extension is dropped whatever its case.
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.KVLPRT"));
    ASSERT_EQ(0, Init());
    const fs::path out = folder_ / "thin";
    ASSERT_EQ(0, Run(false, 3, out));
    const std::vector<std::string> calls = TakeCalls();
    // The list is both the expected sequence and the filter. An extra, absent or misplaced call of
    // one of these kinds fails the comparison, while faces, facets, texts and lines are ignored
    // here and checked below.
    const std::vector<std::string> structure = {"PVScene::createScene",
                                                "PVScene::createConfiguration",
                                                "PVConfiguration::createPart",
                                                "PVScene::createBody",
                                                "PVPart::addBody",
                                                "PVScene::createAnalysis",
                                                "PVAnalysis::createBillBoard",
                                                "PVScene::createAnalysis",
                                                "PVAnalysis::createBillBoard",
                                                "PVScene::serialize",
                                                "PVScene::destroyScene"};
    EXPECT_EQ(structure, Structure(calls, structure));

    // One viewer face per library face, each with its triangles and one colour per corner.
    const dntklLibBody* body = ActiveSession()->GetRunController()->GetLibraryBody();
    ASSERT_NE(nullptr, body);
    const std::vector<std::string> facets = Matching(calls, "PVFace::setFacets");
    const std::vector<std::string> colours = Matching(calls, "PVFace::setVertexColor");
    EXPECT_EQ(size_t(body->GetFaceCount()), Matching(calls, "PVBody::createFace").size());
    ASSERT_EQ(facets.size(), colours.size());
    for (size_t i = 0; i < facets.size(); ++i) {
        // The last number of a colour call is its corner count. If it ends in 36, the facets call
        // at the same index must read "PVFace::setFacets 36 36 0", which ties each colour list to
        // its own face.
        const std::string n = colours[i].substr(colours[i].rfind(' ') + 1);
        EXPECT_EQ("PVFace::setFacets " + n + " " + n + " 0", facets[i]);
    }

    // Rows start at height 0.95 and go down by 0.075: 0.95, 0.875, 0.8, 0.725, 0.65. A row added
    // in the middle moves all the rows under it.
    const std::vector<std::string> details = {
        "PVBillBoard::drawText \"Analysis type : Thin region analysis\" (0.99, 0.95, 0) 1 0.040000",
        "PVBillBoard::drawText \"Target thickness : 3.0000mm\" (0.99, 0.875, 0) 1 0.040000",
        "PVBillBoard::drawText \"Full colour range : Yes\" (0.99, 0.8, 0) 1 0.040000",
        "PVBillBoard::drawText \"Faces analysed : All faces\" (0.99, 0.725, 0) 1 0.040000",
        "PVBillBoard::drawText \"Resolution : High (slower)\" (0.99, 0.65, 0) 1 0.040000"};
    const std::vector<std::string> texts = Matching(calls, "PVBillBoard::drawText");
    // Must be fatal: the range built from begin() + 5 would run past the end of a shorter list.
    ASSERT_GE(texts.size(), details.size());
    EXPECT_EQ(details, std::vector<std::string>(texts.begin(), texts.begin() + 5));
    // A thin bar is filled from the bottom, 75 colours of ten lines each.
    const std::vector<std::string> lines = Matching(calls, "PVBillBoard::drawLine");
    // Fatal as well, since front() on an empty list is undefined.
    ASSERT_EQ(750u, lines.size());
    EXPECT_EQ("PVBillBoard::drawLine (-0.7, -0.58, 0) (-0.77, -0.58, 0)", lines.front());
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(),
                                     "PVBillBoard::drawText \"> 3.0000mm\" (-0.78, 0.075, 0) 1 0.040000"));

    const std::string bytes = ReadBytes(out / "housing.pprt");
    ASSERT_GE(bytes.size(), 4u);
    // The four letters are the magic that opens a binary glTF file.
    EXPECT_EQ("glTF", bytes.substr(0, 4));
}

TEST_F(WallGaugeScripted, ThickDetailsBarFromTheTopLimitSampleAndAFileInUse) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(0, Init());
    ASSERT_EQ(0, Run(true, 1, folder_ / "thick"));
    std::vector<std::string> calls = TakeCalls();
    std::vector<std::string> texts = Matching(calls, "PVBillBoard::drawText");
    // Guards the indexed reads of texts[2] and texts[3].
    ASSERT_GE(texts.size(), 6u);
    // The thick run has two rows more than the thin one, the limit and the corner treatment.
    // Resolution therefore sits two steps lower, at 0.65 - 2 * 0.075 = 0.5.
    EXPECT_EQ("PVBillBoard::drawText \"Thick region limit : 50.0000mm\" (0.99, 0.8, 0) 1 0.040000", texts[2]);
    EXPECT_EQ("PVBillBoard::drawText \"Treat corners as zero thickness : No\" (0.99, 0.725, 0) 1 0.040000",
              texts[3]);
    EXPECT_NE(texts.end(),
              std::find(texts.begin(), texts.end(),
                        "PVBillBoard::drawText \"Resolution : Low (faster)\" (0.99, 0.5, 0) 1 0.040000"));
    const std::vector<std::string> lines = Matching(calls, "PVBillBoard::drawLine");
    ASSERT_EQ(750u, lines.size());
    // The first line lies at 0.17, against -0.58 for the thin bar: the thick bar is filled from
    // the other end, 0.75 higher.
    EXPECT_EQ("PVBillBoard::drawLine (-0.7, 0.17, 0) (-0.77, 0.17, 0)", lines.front());

    // Without legend labels the bar is left out and the limit sample moves up.
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(nullptr, session);
    // A reference to the application's live parameters. The analysis is not run again, so the
    // "Resolution : Medium" expected below shows that the export reads them when it writes, not
    // when the run was made.
    dntckParameters& params = *g_pTCKApp->GetParameters();
    params.Resolution = 60;
    params.FullColorRange = 0;
    session->SetLegendLabels({});
    // A viewer file that another program holds is reported; the export still writes it.
    const fs::path out = folder_ / "again";
    const fs::path file = out / "housing.pprt";
    // Neither the folder nor the file exists yet; the hold is placed on the path itself. The
    // export then has to create the folder.
    kv::fs::HoldPath(file.wstring());
    CString written;
    {
        // The message box has to be answered by this script, which lives just for the one export
        // call.
        kv::ui::ScopedScript script;
        script.msgbox().text(L"*another program*").answer(IDOK);
        // The folder is given with a trailing slash here, while Run passes it without one. Both
        // forms must lead to the same file, as the comparison with `written` confirms.
        EXPECT_EQ(0, session->ExportToViewer(CString((out.wstring() + L"/").c_str()), &written));
    }
    kv::fs::ReleasePath(file.wstring());
    EXPECT_EQ(file.wstring(), std::wstring(written.GetString()));
    calls = TakeCalls();
    texts = Matching(calls, "PVBillBoard::drawText");
    EXPECT_NE(texts.end(),
              std::find(texts.begin(), texts.end(),
                        "PVBillBoard::drawText \"Resolution : Medium\" (0.99, 0.5, 0) 1 0.040000"));
    EXPECT_TRUE(Matching(calls, "PVBillBoard::drawLine").empty());
    // The last text drawn is the limit sample, now at height 0.22.
    EXPECT_EQ("PVBillBoard::drawText \"Above the thick region limit\" (-0.65, 0.22, 0) 1 0.040000",
              texts.back());
    EXPECT_EQ(1u, Matching(calls, "PVScene::serialize").size());
    EXPECT_TRUE(fs::exists(file));
    // Without a folder nothing is written (the file would land at the root).
    EXPECT_EQ(0, session->ExportToViewer(CString()));
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(WallGaugeScripted, AViewerFileThatIsALinkIsReplacedNotWrittenThrough) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    ASSERT_EQ(0, Init());
    const fs::path out = folder_ / "linked";
    fs::create_directories(out);
    { std::ofstream(folder_ / "outside.txt", std::ios::binary) << "precious"; }
    // The link occupies the exact path the export will write. Opening that path for writing would
    // follow it and overwrite outside.txt.
    fs::create_symlink(folder_ / "outside.txt", out / "housing.pprt");
    ASSERT_EQ(0, Run(false, 3, out));
    EXPECT_EQ("precious", ReadBytes(folder_ / "outside.txt"));
    // symlink_status looks at the entry itself. fs::status would follow a link that was still
    // there and report a regular file, so the check would prove nothing.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "housing.pprt")));
    EXPECT_EQ("glTF", ReadBytes(out / "housing.pprt").substr(0, 4));
    // Nothing of the write is left beside the file.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(out), fs::directory_iterator()));
}

TEST_F(WallGaugeScripted, WithoutTheConnectorNothingIsWrittenAndAnOldFileKeepsItsBytes) {
    const fs::path out = folder_ / "kept";
    fs::create_directories(out);
    { std::ofstream(out / "housing.pprt", std::ios::binary) << "keep"; }
    // The session binds the viewer libraries when it is made: here from a folder without them.
    LoaderFolder loader(folder_ / "no-viewer");
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    // Lacking viewer libraries does not stop a session from being made; the failure shows up first
    // in the run that asks for the file.
    ASSERT_EQ(0, Init());
    // The run was asked for a viewer file it could not write: it says so.
    ASSERT_EQ(-1, Run(false, 3, out));
    ASSERT_NE(nullptr, ActiveSession());
    // The direct export answers 0 although nothing is written, so the untouched old file, the
    // absent new one and the empty call list are the real evidence.
    EXPECT_EQ(0, ActiveSession()->ExportToViewer(CString((folder_ / "fresh").wstring().c_str())));
    EXPECT_EQ("keep", ReadBytes(out / "housing.pprt"));
    EXPECT_FALSE(fs::exists(folder_ / "fresh" / "housing.pprt"));
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(WallGaugeScripted, AnAssemblyEditingItsPartGetsNeitherCommandNorScriptSession) {
    // A part edited inside an assembly leaves the assembly the active document.
    const std::wstring folder = folder_.wstring();
    ASSERT_TRUE(
        kv::host::WriteDocumentFile(folder + L"/bracket.kvlprt", kv::host::BracketExample(), nullptr));
    // Both parts are written before the assembly, which is built from the folder they lie in.
    ASSERT_TRUE(kv::host::WriteDocumentFile(folder + L"/spacer.kvlprt", kv::host::SpacerExample(), nullptr));
    const std::wstring path = folder + L"/bracket-assembly.kvlasm";
    ASSERT_TRUE(kv::host::WriteDocumentFile(path, kv::host::BracketAssemblyExample(folder), nullptr));
    kv::ComPtr<IModelDoc2> assembly;
    LONG errors = 0, warnings = 0;
    // The fixture's OpenFile passes 1 as the first number, for parts and STEP models. An assembly
    // is opened with 2, hence the direct call.
    host_->OpenDocument(kv::testing::Text(path), 2, 1, kv::testing::Text(L""), &errors, &warnings,
                        assembly.GetAddressOf());
    ASSERT_TRUE(assembly);
    // SetEditTarget is reached through the host's own document class, not through the interface
    // pointer, so the cast must succeed before it can be used.
    auto* document = dynamic_cast<kv::host::Document*>(assembly.Get());
    ASSERT_TRUE(document && document->SetEditTarget(L"bracket-1"));
    EXPECT_EQ(0, dntckUpdateButtonState());
    // Called although the button state is 0, so the command itself has to refuse and not rely on a
    // disabled button.
    dntckOnThickCheck();
    EXPECT_EQ(nullptr, ActiveSession());
    EXPECT_EQ(0, g_pTCKApp->GetDocCount());
    EXPECT_EQ(LONG(dntck::kNoSession), Init());
    // Counted again after Init, so that a session made and then abandoned on the way to kNoSession
    // would be caught.
    EXPECT_EQ(0, g_pTCKApp->GetDocCount());
}

TEST_F(WallGaugeScripted, AModelOfManyBodiesRunsOnceABodyIsNamed) {
    const fs::path model = fs::path(KV_STEP_TESTDATA) / "as1_pe_203.stp";
    if (!fs::exists(model))
        GTEST_SKIP() << "the shared STEP models are not here: " << model;
    ASSERT_TRUE(OpenFile(model));
    ASSERT_EQ(0, Init());
    LONG code = -1;
    kv::ComPtr<IDispatch> none;
    // No body has been named yet, so both the question and the run below answer kNoAnalysisBody
    // instead of picking one of the bodies.
    tool_->GetThicknessAnalysisBody(&code, none.GetAddressOf());
    EXPECT_EQ(LONG(dntck::kNoAnalysisBody), code);
    tool_->RunThinAnalysis2(1.0, 1, 1, nullptr, 0, 0, -1, &code);
    EXPECT_EQ(LONG(dntck::kNoAnalysisBody), code);

    DNFpArray<IBody2*> listed;
    ASSERT_TRUE(ActiveSession()->CollectPartEntities(listed));
    EXPECT_EQ(18, listed.GetSize());
    // The temporary vector of references lives until the end of the full statement, so the first
    // body stays alive throughout the call.
    tool_->SetThicknessAnalysisBody(dnTakeReferences(listed).front().Get(), &code);
    EXPECT_EQ(0, code);
    // The arguments are the same as in the refused run above; naming a body is the sole
    // difference.
    tool_->RunThinAnalysis2(1.0, 1, 1, nullptr, 0, 0, -1, &code);
    EXPECT_EQ(0, code);
}

} // namespace
} // namespace wallgauge_test
