// The application, its documents, temporary copies, progress, settings and the control.
#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include "MIL/MilComList.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IModelView.h"
#include "host/api/IPartDoc.h"
#include "platform/base/Utf.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/COleDispatchDriver.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/Activity.h"
#include "platform/ui/UiDriver.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGraphicsView.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"
#include "tools/shapediff/dngdfProgress.h"
#include "tools/shapediff/dngdfSettings.h"

#include <array>
#include <cmath>
#include <memory>

namespace shapediff_test {
namespace {

using namespace kv::host;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;

/// A 40 x 20 x 10 mm block with the configurations "Default" and `second`.
DocumentData Block(const std::wstring& second = L"") {
    // The sketch is given in metres: 0.04 by 0.02, pushed out by 0.01.
    PartBuilder part;
    part.Extrude(L"Boss-Extrude1", Sketch(SketchPlane::Top()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    DocumentData data = part.Document();
    // Without a name for `second` the document keeps just what the builder gives it. Otherwise one
    // more entry goes to the end of the list, with its name as the one field filled in.
    if (!second.empty())
        data.configurations.push_back({second, L"", L"", L"", L"", {}, ""});
    return data;
}

class ShapeDiffApp : public ShapeDiffTest {};

TEST_F(ShapeDiffApp, AFirstStartGivesTheDefaultsAndTheEndWritesTheToolKeyOnly) {
    ASSERT_TRUE(Start());
    CSettingsKey* tool = m_pTheApp->GetAppSettings();
    struct Colour {
        const wchar_t* name;
        COLORREF value;
    };
    // The values are COLORREFs, with red in the lowest byte and blue in the third: 0xFF is pure
    // red and 0xE10000 is a blue of 225.
    for (const Colour& colour :
         {Colour{L"ChangedFacesColor", 0x80FFFF}, Colour{L"NewFacesColor", 0xFF},
          Colour{L"IntersectBodyColor", 0x808000}, Colour{L"Part1SubtractColor", 0xE10000},
          Colour{L"Part2SubtractColor", 0x404080}, Colour{L"SameFacesColor", 0xC0C0C0}}) {
        // None of the expected colours is 1, so a getter that leaves its output untouched fails
        // the check below.
        COLORREF value = 1;
        tool->GetColorValue(colour.name, value);
        EXPECT_EQ(value, colour.value) << kv::ToUtf8(colour.name);
    }
    double position = 0, angle = 0;
    tool->GetDoubleValue(L"PosTolerance", position);
    tool->GetDoubleValue(L"AngleTolerance", angle);
    // The doubles are compared exactly, so a default that picked up any rounding on its way
    // through the settings would fail here.
    EXPECT_EQ(position, 1e-4);
    EXPECT_EQ(angle, 1e-9);
    for (auto [name, expected] : {std::pair{L"CheckBody", 1},
                                  {L"DoVolumeDiff", 1},
                                  {L"DoVedovaziZuro", 1},
                                  {L"Details", 0},
                                  {L"SynchroRotate", 1},
                                  {L"Alignparts", 0}}) {
        // The switches are 0 or 1, so -1 marks one that was not found.
        int value = -1;
        tool->GetIntValue(name, value);
        EXPECT_EQ(value, expected) << kv::ToUtf8(name);
    }
    CString report;
    m_pTheApp->GetCommonSettings()->GetStringValue(L"ReportRepositoryPath", report);
    EXPECT_EQ(report, L"C:\\Temp\\");
    // One value is changed in each of the two keys, both in memory. After the end the test can
    // then tell which key was written: the tool's has to come back as 2e-4, while the 3 for the
    // common one has to be lost.
    tool->SetDoubleValue(L"PosTolerance", 2e-4);
    m_pTheApp->GetCommonSettings()->SetIntValue(L"LenUnit", 3);

    // The global pointer is null after this call, so the rest of the test does not touch `tool`.
    // It reads through settings objects of its own, which load their values afresh.
    m_pTheApp->Terminate();
    EXPECT_EQ(m_pTheApp, nullptr);
    CBodyDiffSettings reread;
    reread.LoadValues();
    double stored = 0;
    // Both strings start from a text that neither stored value has, so a name missing from the key
    // cannot pass for one that was written.
    CString views = L"unset", recent = L"unset";
    reread.GetDoubleValue(L"PosTolerance", stored);
    reread.GetStringValue(L"ViewIDList", views);
    reread.GetStringValue(L"RecentPair5", recent);
    EXPECT_EQ(stored, 2e-4);
    EXPECT_EQ(views, L"7,9,8,");
    EXPECT_EQ(recent, L"");
    dngdfKvCommonSettings commonReread;
    commonReread.LoadValues();
    int unit = -1;
    commonReread.GetIntValue(L"LenUnit", unit);
    EXPECT_EQ(unit, 0) << "the common key is not written at the end";
}

TEST_F(ShapeDiffApp, WithoutItsResourceLibraryTheToolSaysSoAndDoesNotStart) {
    // The installation has no library for the host's language.
    host_->SetLanguage(L"klingon");
    // The language has to be set before this call, because the library is looked for during the
    // start. A failed start answers false and leaves no application object behind.
    EXPECT_FALSE(Start());
    EXPECT_EQ(m_pTheApp, nullptr);
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().text, L"VedovaziZuro: Resource DLL could not be found.");
}

TEST_F(ShapeDiffApp, ViewNamesUnitsAndTheComparisonList) {
    ASSERT_TRUE(Start());
    // The lookup works in both directions and writes its answer through the second argument:
    // "Front" gives "1", and "7" gives "Isometric".
    CString id = L"kept", name = L"kept";
    m_pTheApp->GetViewIDFromViewName(L"Front", id);
    m_pTheApp->GetViewNameFromViewID(L"7", name);
    EXPECT_EQ(id, L"1");
    EXPECT_EQ(name, L"Isometric");
    // `id` still holds "1" from the first lookup, which is what the check after this call relies
    // on.
    m_pTheApp->GetViewIDFromViewName(L"Sideways", id);
    EXPECT_EQ(id, L"1") << "an unknown name leaves the output alone";

    dnLengthUnitOpt* units = m_pTheApp->GetLengthUnitOpt();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->fractionDenominator, 8);
    // The setting is changed while `units` is already held. The next call answers the same
    // address, and the 5 shows up through the old pointer, so a caller that keeps the pointer sees
    // its contents change at a later call.
    m_pTheApp->GetCommonSettings()->SetIntValue(L"LenUnitSigDigits", 5);
    EXPECT_EQ(m_pTheApp->GetLengthUnitOpt(), units) << "one record, refreshed";
    EXPECT_EQ(units->significantDigits, 5);
    EXPECT_EQ(m_pTheApp->GetAngleUnitOpt()->reserved, -1);

    auto ownedFirst = std::make_unique<CDiffSet>(true, nullptr);
    auto ownedSecond = std::make_unique<CDiffSet>(true, nullptr);
    // AddDiffSet takes the ownership away from the unique_ptr, so plain pointers are kept here to
    // compare identities later. They own nothing.
    CDiffSet* first = ownedFirst.get();
    CDiffSet* second = ownedSecond.get();
    m_pTheApp->AddDiffSet(std::move(ownedFirst));
    // DeleteDiffSet changes the pointer it is given: it becomes null once its set is deleted, as
    // the end of the test shows. A copy is passed so that `second` keeps its value whatever
    // happens.
    CDiffSet* unlisted = second;
    m_pTheApp->DeleteDiffSet(unlisted);
    EXPECT_EQ(unlisted, second) << "a set the list does not hold is left alone";
    m_pTheApp->AddDiffSet(std::move(ownedSecond));
    // The set added last is the current one, so this takes `second` off the list and hands its
    // ownership over. `first` does not move up in its place: there is no current set afterwards,
    // although one is still listed.
    std::unique_ptr<CDiffSet> closed = m_pTheApp->CloseCurrentDiffSet();
    EXPECT_EQ(closed.get(), second) << "closed, not deleted: the caller's";
    EXPECT_EQ(m_pTheApp->GetCurrentDiffSet(), nullptr);
    EXPECT_EQ(m_pTheApp->GetDiffSetCount(), 1);
    // The list no longer holds this set, so the test frees it. The deletion that follows takes the
    // one still listed, and the count goes from 1 to 0.
    closed.reset();
    CDiffSet* listed = first;
    m_pTheApp->DeleteDiffSet(listed);
    EXPECT_EQ(listed, nullptr);
    EXPECT_EQ(m_pTheApp->GetDiffSetCount(), 0);
}

TEST_F(ShapeDiffApp, SameNameCodesAndTemporaryCopiesKeepTheCallersConfiguration) {
    const fs::path other = folder_ / "other";
    fs::create_directories(other);
    auto part = Open(Block(L"Rev.2"), "block.kvlprt");
    ASSERT_TRUE(part);
    ASSERT_TRUE(Start());
    const CString path = (folder_ / "block.kvlprt").wstring().c_str();
    struct Case {
        CString path;
        const wchar_t* configuration;
        int code;
    };
    // The first three rows ask about the open document's own path, once with "default" in another
    // letter case than the configuration has. The last two use a different folder where neither
    // file is created, so the answer does not depend on the file being there: the shared name
    // "block.kvlprt" is enough for a code, and "shaft.kvlprt" gives 0.
    for (const Case& check : {Case{path, L"", 28}, Case{path, L"default", 28}, Case{path, L"Rev.2", 4},
                              Case{CString((other / "block.kvlprt").wstring().c_str()), L"", 7},
                              Case{CString((other / "shaft.kvlprt").wstring().c_str()), L"", 0}})
        EXPECT_EQ(m_pTheApp->iCheckIfDocWithSameNameExists(check.path, check.configuration), check.code)
            << kv::ToUtf8(check.path.GetString()) << " " << kv::ToUtf8(check.configuration);

    // The copy's name loses the separators; the configuration to show keeps its own name.
    CString copy = path;
    const CString configuration = L"Rev.2";
    // The path goes in and comes out through the same argument: after the call `copy` names the
    // new file. A result other than 0 means success.
    ASSERT_NE(m_pTheApp->CopyRenameFile(copy, configuration), 0);
    EXPECT_EQ(fs::path(copy.GetString()).filename(), "block_Rev2.kvlprt");
    EXPECT_NE(fs::path(copy.GetString()).parent_path(), folder_) << "copies go to the private folder";
    // This starts again from the source path, not from `copy`. The first copy already has the name
    // block_Rev2.kvlprt, so the second one gets a number added.
    CString second = path;
    ASSERT_NE(m_pTheApp->CopyRenameFile(second, configuration), 0);
    EXPECT_EQ(fs::path(second.GetString()).filename(), "block_Rev2_1.kvlprt");

    long status = 0;
    int error = 0;
    CAddInDoc* opened = m_pTheApp->OpenDoc(copy, status, error, configuration, false);
    ASSERT_NE(opened, nullptr);
    // This ties the copy to the file it was made from. The same question about Rev.2 was answered
    // with 4 before, and gives 28 now that the copy is open with that configuration active.
    opened->SetSourcePath(path);
    EXPECT_EQ(opened->GetActiveConfigurationName(), L"Rev.2");
    EXPECT_EQ(m_pTheApp->iCheckIfDocWithSameNameExists(path, L"Rev.2"), 28)
        << "the copy stands for its source";

    // This closes the opened copy and deletes its file, so `opened` must not be used after it. One
    // document is left, the one the test opened itself.
    m_pTheApp->DeleteTempCopiedFiles();
    EXPECT_EQ(Wrapper(part.Get()) != nullptr, true) << "the user's own document stays open";
    EXPECT_FALSE(fs::exists(copy.GetString()));
    EXPECT_EQ(m_pTheApp->GetDocumentCount(), 1);
    // The second copy was never opened, so it stays; in a later run of the test it would take
    // the name the test expects.
    fs::remove(second.GetString());
}

TEST_F(ShapeDiffApp, AnAssemblyCopiedAwayFindsItsComponentsAndBecomesAPart) {
    const fs::path assemblyPath = ExamplesFolder() / "bracket-assembly.kvlasm";
    ASSERT_TRUE(fs::exists(assemblyPath));
    ASSERT_TRUE(Start());
    CString copy = assemblyPath.wstring().c_str();
    // The assembly is opened from its copy and not from the examples folder, so its components
    // have to be found from there. The count of 3 and the three solid bodies later on show that
    // they were.
    ASSERT_NE(m_pTheApp->CopyRenameFile(copy, L"Default"), 0);
    long status = 0;
    int error = 0;
    CAddInDoc* assembly = m_pTheApp->OpenDoc(copy, status, error, L"Default", false);
    ASSERT_NE(assembly, nullptr);
    ASSERT_TRUE(assembly->IsAssembly());
    int components = 0;
    kv::ComPtr<IConfiguration> active;
    kv::ComPtr<IDispatch> root;
    ASSERT_EQ(assembly->GetModelDoc2()->GetActiveConfiguration(active.GetAddressOf()), S_OK);
    active->GetRootComponent(root.GetAddressOf());
    kv::ComPtr<IComponent2> rootComponent;
    // The root comes back as a plain IDispatch and the result of that call is not looked at, so
    // the pointer is tested before it is asked for the component interface.
    ASSERT_TRUE(root && SUCCEEDED(root.As(rootComponent)));
    CountPartAndAssemblyComponents(assembly, components, rootComponent.Get());
    EXPECT_EQ(components, 3);

    // The assembly's wrapper stays and gets a part beside it. That part has a wrapper of its own,
    // which is looked up through the assembly.
    MakePartFromAssembly(assembly);
    ASSERT_NE(assembly->GetPartDoc(), nullptr) << "the copy found its components and was saved as a part";
    CAddInDoc* part = m_pTheApp->FindPartDocCorrespondingToAssemblyDoc(assembly);
    ASSERT_NE(part, nullptr);
    mil_list bodies;
    part->GetBodies(kv::host::kBodySolid, bodies);
    EXPECT_EQ(mil_take_references<IBody2>(bodies).size(), 3u) << "one body per component body";
    EXPECT_EQ(assembly->GetPathName(), copy) << "the assembly keeps its own path";
    // The path is read while the part is open, because its wrapper can no longer be looked up once
    // ClosePartFile has run.
    const CString partPath = part->GetPathName();
    EXPECT_TRUE(fs::exists(partPath.GetString()));
    m_pTheApp->ClosePartFile(assembly);
    EXPECT_EQ(m_pTheApp->FindPartDocCorrespondingToAssemblyDoc(assembly), nullptr);
    EXPECT_FALSE(fs::exists(partPath.GetString())) << "the tool's part file goes with it";
}

TEST_F(ShapeDiffApp, TheWrapperListsSolidFacesFirstAndCoordinateSystemsLastFirst) {
    PartBuilder builder;
    builder.Extrude(L"Boss-Extrude1", Sketch(SketchPlane::Top()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    FeatureData& first = builder.StoredFeature(L"CoordSys", L"Coordinate System1");
    (void)first;
    builder.StoredFeature(L"CoordSys", L"Coordinate System2");
    auto doc = Open(builder.Document(), "systems.kvlprt");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(Start());
    CAddInDoc* wrapper = Wrapper(doc.Get());
    ASSERT_NE(wrapper, nullptr);
    CStringList names;
    // The result is 1 although two names are listed, so it tells success and is not a count. The
    // names go into the list with the last one made at its head.
    EXPECT_EQ(wrapper->GetCoordinateSystemNames(names), 1);
    ASSERT_EQ(names.GetCount(), 2);
    EXPECT_EQ(names.GetHead(), L"Coordinate System2");
    // A rectangle pushed out straight gives a box: two ends and four sides.
    EXPECT_EQ(wrapper->GetFaceCount(), 6);
    EXPECT_FALSE(wrapper->HasNoBodies());
    EXPECT_TRUE(wrapper->CheckBodies());
    double centre[3] = {}, volume = 0, area = 0, mass = 0;
    wrapper->GetMassProperties(centre, volume, area, mass);
    // In metres the volume is 8e-6 and the area 2 * (0.0008 + 0.0004 + 0.0002) = 0.0028, so the
    // tolerance of 1e-12 is tiny beside both.
    EXPECT_NEAR(volume, 0.04 * 0.02 * 0.01, 1e-12);
    EXPECT_NEAR(area, 2 * (0.04 * 0.02 + 0.04 * 0.01 + 0.02 * 0.01), 1e-12);
}

TEST_F(ShapeDiffApp, ProgressWeightsFollowTheComparisonKinds) {
    ASSERT_TRUE(Start());
    struct Row {
        int faces;
        int volumes;
        std::array<int, 7> weights;
    };
    // The seven weights add up to 100 whenever a comparison is chosen: 10+5+5+10+15+25+30,
    // 15+7+7+14+21+35+1 and 23+1+1+1+1+1+72. A changed weight has to be made up for in the same
    // row.
    for (const Row& row : {Row{1, 1, {10, 5, 5, 10, 15, 25, 30}}, Row{1, 0, {15, 7, 7, 14, 21, 35, 1}},
                           Row{0, 1, {23, 1, 1, 1, 1, 1, 72}}, Row{0, 0, {-1, -1, -1, -1, -1, -1, -1}}}) {
        m_pTheApp->GetAppSettings()->SetIntValue(L"DoVedovaziZuro", row.faces);
        m_pTheApp->GetAppSettings()->SetIntValue(L"DoVolumeDiff", row.volumes);
        std::array<int, 7> weights;
        // With both comparisons off the array comes back as it was filled, so a caller has to fill
        // it before the call.
        weights.fill(-1);
        MakeProgressWeights(weights.data());
        EXPECT_EQ(weights, row.weights) << row.faces << row.volumes;
    }
    // No window open: every progress call lets the run go on.
    EXPECT_TRUE(ReportComparisonProgress(6, 50));
    EXPECT_TRUE(BodyDiffProgressCallback(105, 3));
    EXPECT_TRUE(ReportSaveProgress(10, 0));
    EXPECT_TRUE(ReportRetryProgress(1, 2, 4));
    // The user's stop (Ctrl-C) stops a run without a window; a save already under way finishes.
    kv::ui::RequestStop();
    // The arguments are the same as in the calls above, so the stop request alone makes the
    // difference.
    EXPECT_FALSE(ReportComparisonProgress(6, 50));
    EXPECT_FALSE(BodyDiffProgressCallback(105, 3));
    EXPECT_FALSE(ReportRetryProgress(1, 2, 4));
    EXPECT_TRUE(ReportSaveProgress(10, 0));
    // The request stays in force after it has been seen, as the three refusals in a row show. Left
    // set, it could end the runs of later tests in the same process.
    kv::ui::ClearStopRequest();
}

// The sink answers to this identifier and the connection point is looked up by it, so it has to
// match the control's own event interface exactly.
constexpr IID kControlEvents = {0xDF4E2D30, 0xED43, 0x4978, {0xBF, 0x65, 0x3B, 0xF6, 0xC4, 0xA9, 0x26, 0x8E}};

TEST_F(ShapeDiffApp, TheControlIsMadeByItsProgIdConnectsAndEscapeEndsTheRun) {
    HMODULE module = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/ShapeDiffCtl.so").c_str());
    ASSERT_NE(module, nullptr);
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_TRUE(registerServer);
    // Registration has to come before CreateControl, which finds the class by its ProgID.
    ASSERT_EQ(registerServer(), S_OK);

    CWnd pane;
    pane.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr);
    kv::ComPtr<IUnknown> control;
    HWND window = nullptr;
    ASSERT_EQ(kv::com::CreateControl(L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34", pane.m_hWnd, CRect(0, 0, 300, 500),
                                     &control, &window),
              S_OK);
    kv::ComPtr<IDispatch> dispatch;
    ASSERT_TRUE(SUCCEEDED(control.As(dispatch)));
    // FALSE leaves the reference with `dispatch`. With TRUE the driver would release the interface
    // as well, once too often.
    COleDispatchDriver driver(dispatch.Get(), FALSE);
    BOOL connected = FALSE;
    driver.InvokeHelper(1, DISPATCH_METHOD, VT_BOOL, &connected, VTS_UNKNOWN,
                        static_cast<IUnknown*>(host_.Get()));
    EXPECT_TRUE(connected);
    kv::ComPtr<kv::com::testing::RecordingSink> sink;
    // Attach takes over the reference the new object starts with, without adding another.
    sink.Attach(new kv::com::testing::RecordingSink(kControlEvents));
    DWORD cookie = 0;
    // TRUE makes the connection count a reference on the sink. The call that ends the connection
    // has to pass the same value, or the count would be left wrong.
    ASSERT_TRUE(AfxConnectionAdvise(control.Get(), kControlEvents, sink.Get(), TRUE, &cookie));
    kv::wnd::Key(window, VK_ESCAPE);
    // The whole list is compared, so a second event from the one key press fails just as a missing
    // event does.
    EXPECT_EQ(sink->calls, std::vector<std::string>{"1()"});
    AfxConnectionUnadvise(control.Get(), kControlEvents, sink.Get(), TRUE, cookie);
    // The order matters: the connection is ended while the control is still held, then the
    // references go, and the window that hosts the control is destroyed last.
    sink = nullptr;
    dispatch = nullptr;
    control = nullptr;
    pane.DestroyWindow();
    kv::wnd::ResetForTests();
}

TEST_F(ShapeDiffApp, AViewShowsWhatTheOtherDocumentsViewShowsTurnedByThePlacementBetweenThem) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> first = Open(Block(), "first.kvlprt");
    kv::ComPtr<IModelDoc2> second = Open(Block(), "second.kvlprt");
    CAddInDoc* a = Wrapper(first.Get());
    CAddInDoc* b = Wrapper(second.Get());
    ASSERT_TRUE(a && b);
    // Gives the wrapper of the document's active view and adds one first if the document has none
    // for it. The result is null without an active view, or when the child found is of another
    // class.
    const auto viewOf = [](CAddInDoc* doc) -> CGraphicsView* {
        kv::ComPtr<IModelView> view;
        doc->GetModelDoc2()->GetActiveView(&view);
        if (!view)
            return nullptr;
        if (!doc->FindChild(view.Get())) {
            view->AddRef(); // the wrapper keeps this reference
            doc->AddView(view.Get());
        }
        return dynamic_cast<CGraphicsView*>(doc->FindChild(view.Get()));
    };
    CGraphicsView* from = viewOf(a);
    CGraphicsView* to = viewOf(b);
    ASSERT_TRUE(from && to);
    // A's view turned a quarter about z, zoomed and moved.
    const double turned[16] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const double shift[3] = {0.01, 0.02, 0.03};
    ASSERT_TRUE(from->SetViewTransform(turned, 2.5, shift));
    // Both placements are reset, so nothing lies between the two documents at the first SyncFrom.
    // Later B's alone is changed, which makes it the whole difference.
    mil_transform_init(&a->GetAlignment());
    mil_transform_init(&b->GetAlignment());
    const auto read = [](CGraphicsView* view, double orientation[16], double& scale, double translation[3]) {
        ASSERT_TRUE(view->GetViewTransform(orientation, scale, translation));
    };
    double orientation[16], scale = 0, translation[3];

    // The same placement: B's view takes A's camera as it is.
    to->SyncFrom(from);
    read(to, orientation, scale, translation);
    // The first nine numbers are the three axes, three numbers each. The rest of the sixteen are
    // not compared.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(orientation[i], turned[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(scale, 2.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(translation[i], shift[i]);

    // B placed a quarter turn about x away: the axes are carried over, scale and move stay.
    const mil_vector x{1, 0, 0};
    mil_transform_rotation(&b->GetAlignment(), M_PI / 2, &x);
    to->SyncFrom(from);
    read(to, orientation, scale, translation);
    // The axes of `turned` are (0, 1, 0), (-1, 0, 0) and (0, 0, 1). A quarter turn about x leaves
    // the second as it is, so orientation[3] stays -1, and carries the third onto the y axis, so
    // orientation[7] is 1 or -1. The check on that one takes the absolute value and accepts either
    // sense of turning.
    for (int row = 0; row < 3; ++row) {
        const mil_vector axis{turned[3 * row], turned[3 * row + 1], turned[3 * row + 2]};
        mil_vector carried;
        mil_transform_direction(&carried, &axis, &b->GetAlignment());
        EXPECT_NEAR(orientation[3 * row], carried.x, 1e-12) << row;
        EXPECT_NEAR(orientation[3 * row + 1], carried.y, 1e-12) << row;
        EXPECT_NEAR(orientation[3 * row + 2], carried.z, 1e-12) << row;
    }
    EXPECT_NEAR(orientation[3], -1.0, 1e-12) << "an axis along the turn's axis stays";
    EXPECT_NEAR(std::fabs(orientation[7]), 1.0, 1e-12) << "the view direction turns a quarter";
    EXPECT_DOUBLE_EQ(scale, 2.5);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(translation[i], shift[i]);
}

} // namespace
} // namespace shapediff_test
