// Whole bend-sequence runs on a real sheet-metal part: the run document's refusals and what it
// leaves out, the example macro in kelvane run on the build's channel, and a script that reverses
// the bend order.
#include "host/api/HostEvents.h"
#include "host/api/IBody.h"
#include "host/api/IConfiguration.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "host/api/iids.h"
#include "host/app/tests/KelvaneProcess.h"
#include "host/builder/PartBuilder.h"
#include "host/model/tests/TestEventSink.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Variant.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqDrawingMaker.h"
#include "tools/bendorder/dnBendSeqFileNames.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"
#include "tools/bendorder/dnPMPageBendSeq.h"
#include "tools/bendorder/dnbsdKvInterface.h"
#include "tools/bendorder/tests/BendOrderFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kv::testing::Text;
using namespace kv::host::builder;

/// A channel with lips: four segments, three bends.
PartBuilder ChannelBuilder(SheetMetalNames& names) {
    PartBuilder part;
    SheetMetalBody body;
    // Five corners make four segments, and the three inner corners are the bends. A full run on
    // this part therefore has three steps and, with the flat state, four sheets.
    body.corners = {{0, 0.02}, {0, 0}, {0.06, 0}, {0.06, 0.02}, {0.08, 0.02}};
    // The builder picks the feature names and reports them here, so the tests look bends and the
    // flat pattern up by these names.
    names = part.SheetMetal(body);
    return part;
}

// What is compared of one view: the configuration it shows and its scale.
struct ViewSummary {
    std::wstring configuration;
    double scale = 0;
};
// One sheet as the tests see it, with its views in the order in which the host lists them.
struct SheetSummary {
    std::wstring name;
    std::vector<ViewSummary> views;
};

// An empty _bstr_t gives a null pointer, from which a std::wstring must not be constructed.
std::wstring TextOf(const _bstr_t& text) {
    return !text ? std::wstring() : std::wstring(text.GetBSTR());
}

/// Every sheet of the drawing with its model views (the sheet's own view left out).
std::vector<SheetSummary> Summary(IDrawingDoc* drawing) {
    std::vector<SheetSummary> sheets;
    LONG count = 0;
    drawing->GetSheetCount(&count);
    VARIANT names;
    VariantInit(&names);
    drawing->GetSheetNames(&count, &names);
    for (LONG i = 0; i < count; ++i) {
        _bstr_t name;
        SafeArrayGetElement(V_ARRAY(&names), &i, name.GetAddress());
        SheetSummary sheet;
        sheet.name = TextOf(name);
        VARIANT_BOOL done = VARIANT_FALSE;
        // GetFirstView takes no sheet argument, so the wanted sheet has to be made the active one
        // first.
        drawing->ActivateSheet(name.GetBSTR(), &done);
        kv::ComPtr<IView> view;
        drawing->GetFirstView(view.GetAddressOf());
        // The first view stands for the sheet itself, so the walk begins at its successor. Without
        // a first view `next` stays null and the sheet is recorded with no views.
        kv::ComPtr<IView> next;
        if (view)
            view->GetNextView(next.GetAddressOf());
        for (view = next; view; view = next) {
            ViewSummary summary;
            _bstr_t configuration;
            view->GetReferencedConfiguration(configuration.GetAddress());
            summary.configuration = TextOf(configuration);
            view->get_Scale(&summary.scale);
            sheet.views.push_back(summary);
            // By now `view` holds its own reference to the current view, so `next` can be released
            // and filled with the following one; at the end it stays null and stops the loop.
            view->GetNextView(next.ReleaseAndGetAddressOf());
        }
        sheets.push_back(sheet);
    }
    // The array of names was handed to this function and is released here; the names kept in
    // `sheets` are copies.
    VariantClear(&names);
    return sheets;
}

/// The names of the part's configurations.
std::vector<std::wstring> Configurations(IModelDoc2* doc) {
    _variant_t list;
    doc->GetConfigurationNames(&list);
    return kv::com::ArrayElements<std::wstring>(list);
}

/// The part's bend-step configurations of the first run ("<k>_Step_<bend>_1", k from 1).
std::vector<std::wstring> StepConfigurations(IModelDoc2* doc) {
    // "1_Step_Bend1_1" passes: "_Step_" stands at index 1 and the name ends in "_1". "Default" has
    // no "_Step_", a leading 0 is left out, and "10_Step_..." fails because "_Step_" stands at
    // index 2. Only step numbers of one digit are found, which is enough for the channel's three.
    std::vector<std::wstring> steps;
    for (const std::wstring& name : Configurations(doc))
        if (name.size() > 2 && name[0] != L'0' && name.find(L"_Step_") == 1 && name.ends_with(L"_1"))
            steps.push_back(name);
    return steps;
}

/// The flat sheet and one sheet per step, named after the step's configuration, each with four
/// views at one scale.
void ExpectStepSheets(const std::vector<SheetSummary>& sheets, const std::vector<std::wstring>& steps) {
    // A failed ASSERT leaves only this helper, not the calling test. It also guards the indexing
    // of `steps` below, which relies on exactly one more sheet than steps.
    ASSERT_EQ(sheets.size(), steps.size() + 1);
    for (size_t i = 0; i < sheets.size(); ++i) {
        ASSERT_EQ(sheets[i].views.size(), 4u) << kv::ToUtf8(sheets[i].name);
        // Each view is measured against the first one of its own sheet, so two sheets may differ
        // in scale.
        for (const ViewSummary& view : sheets[i].views)
            EXPECT_DOUBLE_EQ(view.scale, sheets[i].views[0].scale) << kv::ToUtf8(sheets[i].name);
        if (i > 0) {
            // Sheet 0 is the flat state and has no step, so sheet 1 belongs to steps[0], sheet 2
            // to steps[1] and so on.
            EXPECT_EQ(sheets[i].name, steps[i - 1]);
        }
    }
}

// Runs the tool through both of its entrances, the page and the automation object, and reopens the
// saved documents to examine them. The helpers return null on failure, so a test has to assert
// their result before using it.
class BendOrderEndToEndTest : public BendOrderHostTest {
protected:
    void SetUp() override {
        // The base set-up comes first because host_ is used right after it.
        BendOrderHostTest::SetUp();
        // The host finds its drawing template below its installation, which for this test program
        // is not the build's.
        VARIANT_BOOL done = VARIANT_FALSE;
        host_->SetUserPreferenceStringValue(10, Text(kv::FromUtf8(KV_BIN_DIR) + L"/templates/Drawing.kvldrw"),
                                            &done);
    }
    kv::ComPtr<IModelDoc2> OpenChannel(PartBuilder& part, const std::string& name = "channel.kvlprt") {
        return Open(part.Document(), name);
    }
    /// The run document of the active part.
    dnBendSeqKvDoc* RunDoc(IModelDoc2* doc) {
        // The added reference goes with the pointer into SetCurrentDoc, just as Init passes on the
        // counted pointer it got from the host. The caller's ComPtr keeps its own.
        doc->AddRef();
        return dynamic_cast<dnBendSeqKvDoc*>(g_pBendSeqApp->SetCurrentDoc(doc));
    }
    kv::ComPtr<IDrawingDoc> OpenDrawing(const fs::path& path) {
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(Text(path.wstring()), 3, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        kv::ComPtr<IDrawingDoc> drawing;
        if (doc)
            doc->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf()));
        // Null when the file did not open and also when the opened document is no drawing, so one
        // check in the test covers both.
        return drawing;
    }
    /// The tool's automation object, held in `tool`, after an Init on the active part that
    /// answered 0; null when either failed.
    dnbsdKvInterface* StartAutomation(kv::ComPtr<IDispatch>& tool) {
        IDispatch* object = nullptr;
        if (dnBendSeqGetToolObject(host_.Get(), &object) != S_OK)
            return nullptr;
        // Attach takes over the reference that came with the object and adds none. The raw pointer
        // returned below is valid only as long as `tool` or another client holds the object.
        tool.Attach(object);
        dnbsdKvInterface* automation = dnbsdGetInterface();
        // Any refusal by Init becomes null here; a test that needs the code itself calls Init
        // directly.
        return automation->Init() == 0 ? automation : nullptr;
    }
    kv::ComPtr<IModelDoc2> OpenPart(const fs::path& path) {
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        return doc;
    }
    /// Answers the page as a user would: the build's sheet format chosen, the drawing named
    /// "steps" alone, saving on, OK.
    static void AnswerThePage(kv::ui::Script& script) {
        // The steps are played in this order: the browse click comes before the name and the save
        // option, and Return closes the page as OK.
        script.dialog()
            .caption(L"Bend Sequence")
            .click(int(dnbs_page::kBrowseSheetFormat))
            .select(int(dnbs_page::kFileNameOption), 2)
            .set(int(dnbs_page::kNameText), L"steps")
            .check(int(dnbs_page::kSaveGroup), 1)
            .key(kv::ui::kKeyReturn);
        // Answers the file picker that the browse click above opens.
        script.file().path(SheetFormat().wstring());
    }
    /// Runs the build's kelvane with `arguments` in `folder`, with this test's fresh KELVANE_HOME;
    /// `output` gets what it wrote to standard output and error. Answers its exit status.
    static int Kelvane(const fs::path& folder, const std::string& arguments, std::string& output) {
        return kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, arguments, output);
    }
    /// The sheet-format file of the build.
    static fs::path SheetFormat() { return fs::path(KV_BIN_DIR) / "sheetformats" / "a3 - iso.kvldrt"; }
};

// Covers two parts in turn: one with a bend suppressed, whose run starts without that bend, and
// one whose flat pattern makes Start refuse.
TEST_F(BendOrderEndToEndTest, ASuppressedBendIsLeftOutAndAFailingFlatPatternRefusesTheRun) {
    SheetMetalNames names;
    PartBuilder part = ChannelBuilder(names);
    ASSERT_EQ(names.bends.size(), 3u);
    // Child 1 is the second of the three bends. The part is built with it suppressed in the
    // configuration "Default", and names.bends[1] is the name that must not turn up below.
    part.Feature(names.flatPattern).children.at(1).suppressedIn.push_back(L"Default");
    kv::ComPtr<IModelDoc2> doc = OpenChannel(part);
    ASSERT_TRUE(doc);
    dnBendSeqKvDoc* run = RunDoc(doc);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->Start(1), dnbs_code::kDone);
    ASSERT_EQ(run->WorkingParts().size(), 1u);
    ASSERT_EQ(run->WorkingParts()[0].bodies.size(), 1u);
    std::vector<std::wstring> bends;
    for (const CDNBendFeature& bend : run->WorkingParts()[0].bodies[0].bends)
        bends.emplace_back(bend.GetName().GetString());
    EXPECT_EQ(bends.size(), 2u);
    EXPECT_EQ(std::count(bends.begin(), bends.end(), names.bends[1]), 0);
    // The omission is also counted: of three bends two are kept and one is left out.
    EXPECT_EQ(run->m_bendsLeftOut, 1);
    // Start was called on the run document directly, so no GenerateDrawing closes this run. It is
    // ended here before the second part gets its own.
    g_pBendSeqApp->OnDocDestroyNotify(run);

    SheetMetalNames refusedNames;
    PartBuilder refused = ChannelBuilder(refusedNames);
    // This value on the flat pattern is the only difference from the plain channel, and it makes
    // Start answer kFlatPatternState.
    refused.Feature(refusedNames.flatPattern).values[L"StateQuestion"] = true;
    kv::ComPtr<IModelDoc2> refusedDoc = OpenChannel(refused, "refused.kvlprt");
    ASSERT_TRUE(refusedDoc);
    dnBendSeqKvDoc* refusedRun = RunDoc(refusedDoc);
    ASSERT_NE(refusedRun, nullptr);
    EXPECT_EQ(refusedRun->Start(1), dnbs_code::kFlatPatternState);
}

// Plays the macro in a separate kelvane process, then opens the files it wrote in this test's own
// host and checks sheets, views and the folded bodies.
TEST_F(BendOrderEndToEndTest, TheExampleMacroDrawsTheChannelsFlatStateAndThreeStepsAtOneScalePerSheet) {
    const fs::path built = fs::path(KV_BIN_DIR) / "examples" / "channel.kvlprt";
    ASSERT_TRUE(fs::exists(built)) << "the build writes the example channel";
    const fs::path examples = folder_ / "examples";
    fs::create_directories(examples);
    // The macro writes its results beside the part it finds, so it works on a copy and the build's
    // example folder stays unchanged.
    fs::copy_file(built, examples / "channel.kvlprt");
    std::stringstream text;
    text << std::ifstream(fs::path(KV_SOURCE_DIR) / "examples" / "bend-sequence.kvb").rdbuf();
    // The shipped macro as it is: it finds the channel beside itself and the sheet format in the
    // installation, so it plays from another working folder. Then what GenerateDrawing answered
    // into the macro's variable: the drawing it made.
    std::ofstream(examples / "bend-sequence.kvb")
        << text.str() << "Set made = drawings(0)\nDebug.Print \"Drawing:\", made.GetPathName()\n";
    std::string output;
    ASSERT_EQ(Kelvane(folder_, "run examples/bend-sequence.kvb", output), 0) << output;
    EXPECT_NE(output.find("Init: 0"), std::string::npos) << output;
    EXPECT_NE(output.find("Bend Sequence: 0"), std::string::npos) << output;
    // fs::canonical resolves symbolic links in the folder's path, so the comparison also holds
    // when the temporary folder is reached through a link and the macro prints the resolved path.
    EXPECT_NE(output.find("Drawing: " + fs::canonical(examples).string() + "/steps.kvldrw"),
              std::string::npos)
        << output;

    kv::ComPtr<IModelDoc2> steps;
    LONG errors = 0, warnings = 0;
    // Only channel.kvlprt was copied into the folder, so channel-steps.kvlprt comes from the
    // macro's run; the step configurations are looked for in it.
    host_->OpenDocument(Text((examples / "channel-steps.kvlprt").wstring()), 1, 1, Text(L""), &errors,
                        &warnings, steps.GetAddressOf());
    ASSERT_TRUE(steps);
    const std::vector<std::wstring> stepConfigurations = StepConfigurations(steps);
    ASSERT_EQ(stepConfigurations.size(), 3u);

    kv::ComPtr<IDrawingDoc> drawing = OpenDrawing(examples / "steps.kvldrw");
    ASSERT_TRUE(drawing);
    ExpectStepSheets(Summary(drawing), stepConfigurations);

    // Each step keeps the sheet's volume and folds one more bend: its box changes.
    kv::ComPtr<IBody2> body;
    // Zero marks that nothing has been measured yet; the first step's volume then becomes the
    // reference for the others.
    double firstVolume = 0;
    std::vector<double> previousBox;
    for (const std::wstring& configuration : stepConfigurations) {
        VARIANT_BOOL shown = VARIANT_FALSE;
        steps->ShowConfiguration(Text(configuration), &shown);
        // The body is fetched again after each switch, because the measurements have to be those
        // of the configuration now shown.
        body = FirstBody(steps);
        ASSERT_TRUE(body);
        // Twelve values come back, of which the one at index 3 is used as the volume.
        double mass[12] = {};
        body->IGetMassProperties(1.0, mass);
        std::vector<double> box(6);
        body->IGetBodyBox(box.data());
        if (firstVolume == 0)
            firstVolume = mass[3];
        // The tolerance is relative, one millionth of the first volume, so it does not depend on
        // the size of the part.
        EXPECT_NEAR(mass[3], firstVolume, firstVolume * 1e-6) << kv::ToUtf8(configuration);
        if (!previousBox.empty()) {
            // The first step has nothing to be compared with. After that only neighbouring steps
            // are compared, and a step that folded nothing would leave the box equal to the one
            // before.
            EXPECT_NE(box, previousBox) << kv::ToUtf8(configuration);
        }
        previousBox = box;
    }
}

TEST_F(BendOrderEndToEndTest, TheExamplePageMacroPlaysThePageItOpensFromItsUiScript) {
    // The shipped macro and script, unchanged, in an examples folder laid out as the build's.
    const fs::path examples = folder_ / "examples";
    fs::create_directories(examples);
    fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / "channel.kvlprt", examples / "channel.kvlprt");
    for (const char* name : {"bend-sequence-page.kvb", "bend-sequence-page.json"})
        fs::copy_file(fs::path(KV_SOURCE_DIR) / "examples" / name, examples / name);
    // The link puts the build's sheet formats one level above the working folder, beside
    // `examples`, without copying them.
    fs::create_directory_symlink(SheetFormat().parent_path(), folder_ / "sheetformats");
    std::string output;
    ASSERT_EQ(Kelvane(examples, "run bend-sequence-page.kvb --ui-script bend-sequence-page.json", output), 0)
        << output;
    // Every entry went to the page and its file picker: none is left unused, no page was forced.
    EXPECT_EQ(output.find("UI error"), std::string::npos) << output;

    kv::ComPtr<IDrawingDoc> drawing = OpenDrawing(examples / "steps.kvldrw");
    ASSERT_TRUE(drawing) << output;
    const std::vector<SheetSummary> sheets = Summary(drawing);
    std::vector<std::wstring> steps;
    // The names are read from the drawing itself, so the number is checked against the position:
    // sheet 2 counts only if its name begins with "2_Step_". A sheet out of order leaves fewer
    // than three names and fails the count below.
    for (size_t k = 1; k < sheets.size(); ++k)
        if (sheets[k].name.starts_with(std::to_wstring(k) + L"_Step_"))
            steps.push_back(sheets[k].name);
    ASSERT_EQ(steps.size(), 3u);
    ExpectStepSheets(sheets, steps);
}

// Takes the bends out, hands them back in reverse and checks that the step sheets follow. It then
// shows that a second run needs the part to be the active document again.
TEST_F(BendOrderEndToEndTest, AScriptThatReversesTheBendsGetsTheStepsInThatOrder) {
    SheetMetalNames names;
    PartBuilder part = ChannelBuilder(names);
    kv::ComPtr<IModelDoc2> doc = OpenChannel(part);
    ASSERT_TRUE(doc);
    kv::ComPtr<IDispatch> tool;
    dnbsdKvInterface* automation = StartAutomation(tool);
    ASSERT_NE(automation, nullptr);
    kv::ComPtr<IBody2> body = FirstBody(doc);
    VARIANT bends;
    VariantInit(&bends);
    ASSERT_EQ(automation->GetBendListForBody(body.Get(), &bends), 0);
    // The exact type matters, since the elements are read below directly into IDispatch pointers.
    ASSERT_EQ(V_VT(&bends), VT_ARRAY | VT_DISPATCH);
    const LONG count = LONG(kv::com::SafeArrayCount(V_ARRAY(&bends)));
    ASSERT_EQ(count, 3);
    std::vector<std::wstring> order;
    VARIANT reversed;
    VariantInit(&reversed);
    V_VT(&reversed) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(&reversed) = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(count));
    for (LONG i = 0; i < count; ++i) {
        kv::ComPtr<IDispatch> bend;
        SafeArrayGetElement(V_ARRAY(&bends), &i, bend.GetAddressOf());
        kv::ComPtr<IFeature> feature;
        bend->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()));
        _bstr_t name;
        feature->get_Name(name.GetAddress());
        // `order` keeps the original sequence, against which the sheet names are compared at the
        // end.
        order.push_back(TextOf(name));
        // With three bends the indices 0, 1 and 2 go to 2, 1 and 0.
        LONG at = count - 1 - i;
        // SafeArrayPutElement adds a reference for the array, so `bend` may go at the end of the
        // pass.
        SafeArrayPutElement(V_ARRAY(&reversed), &at, bend.Get());
    }
    ASSERT_EQ(automation->SetResequencedBendListForBody(body.Get(), &reversed), 0);
    VARIANT drawings;
    VariantInit(&drawings);
    ASSERT_EQ(automation->GenerateDrawing(SheetFormat().wstring().c_str(), folder_.wstring().c_str(), FALSE,
                                          L"reversed", TRUE, &drawings),
              0);
    ASSERT_EQ(V_VT(&drawings), VT_ARRAY | VT_DISPATCH);
    EXPECT_EQ(kv::com::SafeArrayCount(V_ARRAY(&drawings)), 1u);
    // The drawing made is the active document now: another run needs the part active again.
    EXPECT_EQ(automation->Init(), dnbs_code::kNoActivePart);
    kv::ComPtr<IDispatch> activated;
    LONG errors = 0;
    ASSERT_EQ(host_->ActivateDocument(Text((folder_ / "channel.kvlprt").wstring()), 0, &errors,
                                      activated.GetAddressOf()),
              S_OK);
    ASSERT_TRUE(activated);
    // With the part active again the same automation object opens a new run; `tool` has held the
    // object all along, so the raw pointer is still valid.
    EXPECT_EQ(automation->Init(), dnbs_code::kDone);
    kv::ComPtr<IDrawingDoc> drawing = OpenDrawing(folder_ / "reversed.kvldrw");
    ASSERT_TRUE(drawing);
    const std::vector<SheetSummary> sheets = Summary(drawing);
    ASSERT_EQ(sheets.size(), 4u);
    // Sheet 1 must carry order[2], the bend that came last originally, and sheet 3 order[0]. The
    // loop starts at 1 because sheet 0 is the flat state.
    for (size_t k = 1; k < sheets.size(); ++k)
        EXPECT_EQ(sheets[k].name, std::to_wstring(k) + L"_Step_" + order[order.size() - k] + L"_1");
    // All three variants own their arrays here, and clearing them releases the features and the
    // drawing.
    VariantClear(&bends);
    VariantClear(&reversed);
    VariantClear(&drawings);
}

// Tries names that leave the folder, contain a separator or a reserved character, or consist of
// dots only. Each has to be refused both as a body's name and as the name of the whole drawing.
TEST_F(BendOrderEndToEndTest, AScriptsDrawingNameIsCheckedAsThePageChecksItAndNothingIsWritten) {
    SheetMetalNames names;
    PartBuilder part = ChannelBuilder(names);
    kv::ComPtr<IModelDoc2> doc = OpenChannel(part);
    ASSERT_TRUE(doc);
    kv::ComPtr<IBody2> body = FirstBody(doc);
    const fs::path output = folder_ / "sub";
    fs::create_directories(output);
    // Seen from `sub`, "../precious" would lead to exactly this file. Overwriting is allowed in
    // the calls below, so unchanged content shows that the name was refused before anything was
    // saved.
    std::ofstream(folder_ / "precious.kvldrw") << "kept";
    for (const wchar_t* name : {L"../precious", L"steps/one", L"a|b", L"c:d", L"..", L"..."}) {
        SCOPED_TRACE(kv::ToUtf8(name));
        ASSERT_FALSE(dnIsValidDrawingNameText(name)) << "the page refuses it too";
        // Declared inside the loop, so the test's hold on the object ends with each name and the
        // next name starts by asking for the object again.
        kv::ComPtr<IDispatch> tool;
        dnbsdKvInterface* automation = StartAutomation(tool);
        ASSERT_NE(automation, nullptr);
        EXPECT_EQ(automation->SetDrawingFileNameForBody(body.Get(), name), dnbs_code::kBadArgument);
        VARIANT drawings;
        VariantInit(&drawings);
        // The first pass uses the run opened above. The second, with one drawing per body, has to
        // open its own.
        for (BOOL perBody : {FALSE, TRUE}) {
            if (perBody) {
                // A new reference is obtained before `tool` gives up its old one, so the object
                // does not go in between and `automation` stays valid.
                ASSERT_NE(StartAutomation(tool), nullptr) << "the first generation closed the run";
            }
            EXPECT_EQ(automation->GenerateDrawing(SheetFormat().wstring().c_str(), output.wstring().c_str(),
                                                  perBody, name, TRUE, &drawings),
                      dnbs_code::kBadArgument);
            // A refusal returns before the result is written, so the variant is still empty and
            // needs no clearing between the calls.
            EXPECT_EQ(V_VT(&drawings), VT_EMPTY);
        }
    }
    std::ifstream kept(folder_ / "precious.kvldrw");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_TRUE(fs::is_empty(output)) << "nothing written in the output folder";
    EXPECT_FALSE(fs::exists(folder_ / "steps")) << "nor anywhere else";
}

// Makes the same drawing twice, once through the page and once through the automation object, each
// from its own copy of the channel, and compares configurations, sheets, views and scales.
TEST_F(BendOrderEndToEndTest, APageSessionOnTheChannelMakesTheDrawingTheScriptMakes) {
    const fs::path built = fs::path(KV_BIN_DIR) / "examples" / "channel.kvlprt";
    ASSERT_TRUE(fs::exists(built)) << "the build writes the example channel";
    const fs::path pageFolder = folder_ / "page";
    const fs::path scriptFolder = folder_ / "script";
    for (const fs::path& folder : {pageFolder, scriptFolder}) {
        fs::create_directories(folder);
        fs::copy_file(built, folder / "channel.kvlprt");
    }

    // The user's session: the sheet format chosen, the name "steps" alone, saving on, OK.
    kv::ComPtr<IModelDoc2> pagePart = OpenPart(pageFolder / "channel.kvlprt");
    ASSERT_TRUE(pagePart);
    {
        // The script lives only in this block, so its answers cannot reach the automation run that
        // follows.
        kv::ui::ScopedScript script;
        AnswerThePage(script);
        dnBendSeqOnBendSequence();
        // The command only opens the page; this call plays the scripted answers on it and with
        // them the run.
        kv::host::PropertyManagerPage::PlayOpenPages();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    ASSERT_TRUE(fs::exists(pageFolder / "steps.kvldrw")) << "the page run saved its drawing";
    // Read while the part is still open, since it is closed just below; the comparison comes after
    // the second run.
    const std::vector<std::wstring> pageConfigurations = Configurations(pagePart);
    // Both runs use the file names channel and steps, so the first pair is closed before the
    // second is opened, the drawing before the part it shows.
    for (const fs::path& path : {pageFolder / "steps.kvldrw", pageFolder / "channel.kvlprt"})
        EXPECT_EQ(host_->CloseDocument(Text(path.wstring())), S_OK) << path;
    pagePart = nullptr;

    // The same run through the automation object.
    kv::ComPtr<IModelDoc2> scriptPart = OpenPart(scriptFolder / "channel.kvlprt");
    ASSERT_TRUE(scriptPart);
    kv::ComPtr<IDispatch> tool;
    dnbsdKvInterface* automation = StartAutomation(tool);
    ASSERT_NE(automation, nullptr);
    VARIANT drawings;
    VariantInit(&drawings);
    ASSERT_EQ(automation->GenerateDrawing(SheetFormat().wstring().c_str(), scriptFolder.wstring().c_str(),
                                          FALSE, L"steps", TRUE, &drawings),
              0);
    VariantClear(&drawings);
    // The lists have to agree in order as well as in content.
    EXPECT_EQ(Configurations(scriptPart), pageConfigurations);
    EXPECT_EQ(host_->CloseDocument(Text((scriptFolder / "steps.kvldrw").wstring())), S_OK);

    kv::ComPtr<IDrawingDoc> pageDrawing = OpenDrawing(pageFolder / "steps.kvldrw");
    ASSERT_TRUE(pageDrawing);
    const std::vector<SheetSummary> pageSheets = Summary(pageDrawing);
    // The summary holds plain copies, so the drawing can be let go and closed before its namesake
    // from the other folder is opened.
    pageDrawing = nullptr;
    EXPECT_EQ(host_->CloseDocument(Text((pageFolder / "steps.kvldrw").wstring())), S_OK);
    kv::ComPtr<IDrawingDoc> scriptDrawing = OpenDrawing(scriptFolder / "steps.kvldrw");
    ASSERT_TRUE(scriptDrawing);
    const std::vector<SheetSummary> scriptSheets = Summary(scriptDrawing);
    ASSERT_EQ(pageSheets.size(), 4u);
    // The loop below uses one index for both lists, so equal lengths have to be asserted and not
    // merely expected; the same goes for the views of each sheet.
    ASSERT_EQ(pageSheets.size(), scriptSheets.size());
    for (size_t i = 0; i < pageSheets.size(); ++i) {
        EXPECT_EQ(pageSheets[i].name, scriptSheets[i].name);
        ASSERT_EQ(pageSheets[i].views.size(), 4u) << kv::ToUtf8(pageSheets[i].name);
        ASSERT_EQ(pageSheets[i].views.size(), scriptSheets[i].views.size()) << kv::ToUtf8(pageSheets[i].name);
        for (size_t v = 0; v < pageSheets[i].views.size(); ++v) {
            EXPECT_EQ(pageSheets[i].views[v].configuration, scriptSheets[i].views[v].configuration);
            EXPECT_DOUBLE_EQ(pageSheets[i].views[v].scale, scriptSheets[i].views[v].scale);
        }
    }
}

/// Hears the host's opens: memory is given back once a document is opened again.
class MemoryReturnsOnOpen : public kv::host::testing::TestEventSink {
public:
    // The base class is told which event interface this sink answers for; it is the one the test
    // connects it to.
    MemoryReturnsOnOpen() : TestEventSink(DIID_DKelvaneEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        if (id == kv::host::event::kFileOpenPostNotify) {
            ++opens;
            // 900 of 1000 is a share of 0.9, well above the factor of 0.1, so the guard's reading
            // after the release lets the run go on.
            kv::sys::SetMemoryStatus(1000, 900);
        }
        return S_OK;
    }
    int opens = 0;
};

// Starts the page run with little memory and gives it back at the first reopened document. The run
// must ask once, release, open its documents again and still finish all three steps.
TEST_F(BendOrderEndToEndTest, LowMemoryInAPageRunReleasesOnceReopensAndStillDrawsEveryStep) {
    const fs::path built = fs::path(KV_BIN_DIR) / "examples" / "channel.kvlprt";
    ASSERT_TRUE(fs::exists(built)) << "the build writes the example channel";
    fs::copy_file(built, folder_ / "channel.kvlprt");
    kv::ComPtr<IModelDoc2> part = OpenPart(folder_ / "channel.kvlprt");
    ASSERT_TRUE(part);
    // 5 % of the memory free against the default factor of 10 %, until the release reopens.
    kv::sys::SetMemoryStatus(1000, 50);
    kv::ComPtr<MemoryReturnsOnOpen> sink;
    // Attach takes over the reference the new object is born with, so it is not counted twice.
    sink.Attach(new MemoryReturnsOnOpen);
    DWORD cookie = 0;
    // The cookie identifies this connection and is needed again to end it after the run.
    ASSERT_TRUE(AfxConnectionAdvise(host_.Get(), DIID_DKelvaneEvents, sink.Get(), TRUE, &cookie));
    {
        kv::ui::ScopedScript script;
        AnswerThePage(script);
        // One answer for one question: a scripted answer that was never asked for would show up in
        // the AllUsed check below.
        script.msgbox().text(L"*low on memory*").answer(IDOK);
        dnBendSeqOnBendSequence();
        kv::host::PropertyManagerPage::PlayOpenPages();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    // Disconnected before the count is read, so opens later in the test could not add to it.
    AfxConnectionUnadvise(host_.Get(), DIID_DKelvaneEvents, sink.Get(), TRUE, cookie);
    // The release and the end-of-body reopen each opened the drawing and the part again.
    EXPECT_EQ(sink->opens, 4);
    sink = nullptr;
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    // Message boxes that mention memory are counted among all requests, and there may be just the
    // one question.
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                            [](const kv::ui::Request& r) {
                                return r.kind == kv::ui::Kind::MsgBox &&
                                       r.text.find(L"memory") != std::wstring::npos;
                            }),
              1);

    // The part and the drawing are open again and shown; the drawing holds every step.
    kv::ComPtr<IModelDoc2> reopened;
    LONG errors = 0;
    host_->GetOpenDocumentByName(Text((folder_ / "channel.kvlprt").wstring()), 0, &errors,
                                 reopened.GetAddressOf());
    ASSERT_TRUE(reopened);
    // `part` still holds the old document, so its address cannot have been used again; a different
    // pointer therefore proves that the part was really closed and reopened.
    EXPECT_NE(reopened.Get(), part.Get());
    VARIANT_BOOL visible = VARIANT_FALSE;
    reopened->get_Visible(&visible);
    EXPECT_TRUE(visible);
    const std::vector<std::wstring> steps = StepConfigurations(reopened);
    ASSERT_EQ(steps.size(), 3u);
    kv::ComPtr<IModelDoc2> drawingDoc;
    // The drawing is taken from the active document and not opened from its path, because the run
    // itself has to leave it open and in front.
    host_->GetActiveDocument(drawingDoc.GetAddressOf());
    kv::ComPtr<IDrawingDoc> drawing;
    ASSERT_TRUE(drawingDoc);
    drawingDoc->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf()));
    ASSERT_TRUE(drawing) << "the reopened drawing is the active document";
    _bstr_t drawingPath;
    drawingDoc->GetPathName(drawingPath.GetAddress());
    // Compared as paths and not as text, so that doubled separators do not matter.
    EXPECT_EQ(fs::path(static_cast<const wchar_t*>(drawingPath)), folder_ / "steps.kvldrw");
    // The release came in the middle of the run, so a sheet lost while saving and reopening would
    // show here as a wrong count or name.
    ExpectStepSheets(Summary(drawing), steps);
}

TEST_F(BendOrderEndToEndTest, ADrawingTheScriptAskedForAndCouldNotSaveAnswers13013) {
    SheetMetalNames names;
    PartBuilder part = ChannelBuilder(names);
    kv::ComPtr<IModelDoc2> doc = OpenChannel(part);
    ASSERT_TRUE(doc);
    kv::ComPtr<IDispatch> tool;
    dnbsdKvInterface* automation = StartAutomation(tool);
    ASSERT_NE(automation, nullptr);
    // A folder beside the part's where a folder stands in the drawing's place: the drawing cannot
    // be saved there, and the folder is left as it was.
    const fs::path elsewhere = folder_ / "elsewhere";
    // The directory carries the drawing's own file name, so the save fails even though overwriting
    // is allowed.
    fs::create_directories(elsewhere / "steps.kvldrw");
    VARIANT drawings;
    VariantInit(&drawings);
    EXPECT_EQ(automation->GenerateDrawing(SheetFormat().wstring().c_str(), elsewhere.wstring().c_str(), FALSE,
                                          L"steps", TRUE, &drawings),
              kBendSeqNotSaved);
    EXPECT_TRUE(fs::is_directory(elsewhere / "steps.kvldrw"));
    EXPECT_TRUE(fs::is_empty(elsewhere / "steps.kvldrw"));
    // The drawing was made but not saved; the failure code returns before the array is stored, so
    // the script gets no object.
    EXPECT_EQ(V_VT(&drawings), VT_EMPTY) << "no drawings handed out for a run that failed";
    VariantClear(&drawings);
}

} // namespace
