// Power Select's shell: the settings key, the journal lines of a dialog session, the automation
// object's codes and runs on the example part, and a macro through the suite in kelvane.
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/ISelectionManager.h"
#include "host/app/KelvaneCommand.h"
#include "host/files/DocumentFile.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/win32/Registry.h"
#include "tools/filterpick/dnPslKvJournalManager.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslMainDlg.h"
#include "tools/filterpick/dnpslSettings.h"
#include "tools/filterpick/dnpslkvInterface.h"

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace filterpick_test {
namespace {

using namespace dnpsl;

/// The value's registry type and size in the tool's key.
std::pair<DWORD, DWORD> StoredValue(const wchar_t* name) {
    HKEY key = nullptr;
    const CString path = CString(kSettingsBasePath) + L"\\" + kPslSettingsName;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {0, 0};
    DWORD type = 0, size = 0;
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::pair{type, size} : std::pair<DWORD, DWORD>{0, 0};
}

TEST_F(FilterPickTest, SettingsStartWithTheirDefaultsAndOnlyTheInstallKeyWritesTheToolVersion) {
    dnpslSettings settings;
    settings.LoadValues();
    struct IntCase {
        const wchar_t* name;
        int expected;
    };
    for (const IntCase& c :
         std::initializer_list<IntCase>{{L"Edges", 1},
                                        {L"Loops", 1},
                                        {L"Faces", 1},
                                        {L"Features", 1},
                                        {L"EdgeConvexityFilter", 1},
                                        {L"EdgeAngleFilter", 0},
                                        {L"SurfaceTypeFilter", 0},
                                        {L"ConvexEdges", 1},
                                        {L"ConcaveEdges", 0},
                                        {L"AngleComparator", 1},
                                        {L"Most Recently Selected Filter-Dialog Box", 0}}) {
        int value = -7;
        settings.GetIntValue(c.name, value);
        EXPECT_EQ(value, c.expected) << CStringA(c.name).GetString();
    }
    double angle = 0;
    settings.GetDoubleValue(L"EdgeAngle", angle);
    EXPECT_DOUBLE_EQ(angle, 1.5707963267948966);
    COLORREF face = 0, feature = 0;
    settings.GetColorValue(L"FaceColor", face);
    settings.GetColorValue(L"FeatureColor", feature);
    EXPECT_EQ(face, 0xFFu);
    EXPECT_EQ(feature, 0xFFu);
    CString types, surfaces, recent = L"x";
    settings.GetStringValue(L"SelectedFeatureTypes", types);
    settings.GetStringValue(L"SelectedSurfaceTypes", surfaces);
    settings.GetStringValue(L"MRUFeatureName1", recent);
    EXPECT_EQ(types, CString(L"Boss"));
    EXPECT_EQ(surfaces, CString(L"Cylinder"));
    EXPECT_TRUE(recent.IsEmpty());
    POINT position{-1, -1};
    settings.GetPointValue(L"LastDialogPosition", position);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 38);

    settings.SaveValues();
    EXPECT_EQ(StoredValue(L"EdgeAngle"), (std::pair<DWORD, DWORD>{REG_BINARY, 8}));
    EXPECT_EQ(StoredValue(L"ToolVersion").first, 0u) << "the tool's own settings never write the version";
    dnpslInstallSettings install;
    install.SaveValues();
    const auto version = StoredValue(L"ToolVersion");
    EXPECT_EQ(version.first, DWORD(REG_SZ));
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, CString(kSettingsBasePath) + L"\\" + kPslSettingsName, 0, KEY_READ,
                  &key);
    wchar_t text[16] = {};
    DWORD size = sizeof text, type = 0;
    RegQueryValueExW(key, L"ToolVersion", nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
    RegCloseKey(key);
    EXPECT_STREQ(text, L"2026");
}

// ---- journal ----

/// The statements' texts of a finished session.
std::vector<std::wstring> Texts(const std::vector<dnMacrokvObject*>& statements) {
    std::vector<std::wstring> out;
    for (dnMacrokvObject* statement : statements)
        out.push_back(statement->GetText().GetString());
    return out;
}

TEST_F(FilterPickTest, ADialogSessionRecordsItsRunsAsTheAutomationsLinesBetweenTwoBanners) {
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    dnPslKvJournalManager* journal = g_pPSLApp->GetJournal();
    ASSERT_NE(journal, nullptr);
    auto* surfaces = static_cast<dnpslSurfaceTypeFilter*>(Filter(PSL_ROW_SURFACE_TYPE));
    auto* convexity = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
    auto* name = static_cast<dnpslFeatureNameFilter*>(Filter(PSL_ROW_FEATURE_NAME));
    surfaces->m_selectedTypes = L"40014002";
    convexity->m_convexEdges = 1;
    convexity->m_concaveEdges = 0;
    convexity->m_mixedLoops = 0;
    name->m_name = L"Boss \"A\"";
    const size_t before = host_->MacroJournal().Lines().size();

    journal->BeginDialog();
    dnpslSession* first = journal->NewSession();
    first->AddStartCommands(4, false);
    DNFpArray<dnpslFilter*> chain;
    chain.Add(surfaces);
    first->AddFilterCommands(chain);
    first->Finish(false);
    dnpslSession* second = journal->NewSession();
    second->AddStartCommands(1 | 8, true);
    DNFpArray<dnpslFilter*> twice;
    twice.Add(convexity);
    twice.Add(convexity);
    twice.Add(name);
    twice.Add(surfaces);
    second->AddFilterCommands(twice);
    second->Finish(true);
    journal->WriteJournal();

    const std::vector<std::wstring> firstLines = Texts(first->Statements());
    ASSERT_EQ(firstLines.size(), 9u);
    // The array's serial is the module's: the next array takes the next number.
    const std::wstring array = firstLines[3].substr(4, firstLines[3].find(L' ', 4) - 4);
    ASSERT_EQ(array.rfind(L"surfTypeArr", 0), 0u) << firstLines[3];
    const int serial = std::stoi(array.substr(11));
    const std::wstring next = L"surfTypeArr" + std::to_wstring(serial + 1);
    EXPECT_EQ(firstLines, (std::vector<std::wstring>{
                              L"longstatus = kvUtilPsl.Init()",
                              L"longstatus = kvUtilPsl.SetSelectEntitiesTypes(4)",
                              L"longstatus = kvUtilPsl.SetShowHiddenEntities(false)",
                              L"Dim " + array + L" (0 To 1) As Long",
                              array + L"(0) = 4001",
                              array + L"(1) = 4002",
                              L"longstatus = kvUtilPsl.SetSurfaceTypeFilter((" + array + L"))",
                              L"varEntCount = kvUtilPsl.RunVovozAvevuv(0, longstatus)",
                              L"longstatus = kvUtilPsl.Close()",
                          }));
    EXPECT_EQ(Texts(second->Statements()),
              (std::vector<std::wstring>{
                  L"longstatus = kvUtilPsl.Init()",
                  L"longstatus = kvUtilPsl.SetSelectEntitiesTypes(9)",
                  L"longstatus = kvUtilPsl.SetShowHiddenEntities(true)",
                  L"longstatus = kvUtilPsl.SetEdgeConvexityFilter(True, False, False)",
                  L"longstatus = kvUtilPsl.SetEdgeConvexityFilter(True, False, False)",
                  L"longstatus = kvUtilPsl.SetFeatureNameFilter(\"Boss \"\"A\"\"\")",
                  L"Dim " + next + L" (0 To 1) As Long",
                  next + L"(0) = 4001",
                  next + L"(1) = 4002",
                  L"longstatus = kvUtilPsl.SetSurfaceTypeFilter((" + next + L"))",
                  L"varEntCount = kvUtilPsl.RunVovozAvevuv(0, longstatus)",
                  L"longstatus = kvUtilPsl.SelectResults()",
                  L"longstatus = kvUtilPsl.Close()",
              }));
    // The host's journal: the banner, the suite and tool lines, both sessions, the banner again.
    const std::vector<std::wstring>& lines = host_->MacroJournal().Lines();
    ASSERT_EQ(lines.size() - before, 3 + 9 + 13 + 1u);
    EXPECT_EQ(lines[before], L"'--------------------Power Select--------------------");
    EXPECT_EQ(lines[before + 1], L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")");
    EXPECT_EQ(lines[before + 2], L"Set kvUtilPsl = kvUtil.VovozAvevuv");
    EXPECT_EQ(lines.back(), lines[before]);

    // A name with a line break would end the statement on replay: it is not recorded.
    name->m_name = L"Boss\nSet x = y";
    dnpslSession* third = journal->NewSession();
    DNFpArray<dnpslFilter*> broken;
    broken.Add(name);
    third->AddFilterCommands(broken);
    EXPECT_TRUE(third->Statements().empty());
    journal->Reset();
}

// ---- automation ----

class AutomationTest : public FilterPickTest {
protected:
    /// Starts the tool on the part the tests run on.
    virtual bool StartOnModel() { return StartOn(Symmetric(), "symmetric.kvlprt"); }
    void SetUp() override {
        FilterPickTest::SetUp();
        if (IsSkipped() || !StartOnModel())
            return;
        IDispatch* object = nullptr;
        ASSERT_EQ(dnpslGetToolObject(host_.Get(), &object), S_OK);
        object_.Attach(object);
        tool_ = g_pPSLInterface;
    }
    void TearDown() override {
        if (tool_ && g_bPSLSessionOpen)
            tool_->Close();
        object_ = nullptr;
        FilterPickTest::TearDown();
    }

    /// The four counts of a run with option 0 (edges, loops, faces, features), and its status.
    std::vector<LONG> RunCounts(LONG* status) {
        VARIANT counts = tool_->RunVovozAvevuv(0, status);
        std::vector<LONG> out;
        if (V_VT(&counts) == (VT_ARRAY | VT_I4))
            for (LONG i = 0; i < 4; ++i) {
                LONG value = 0;
                SafeArrayGetElement(V_ARRAY(&counts), &i, &value);
                out.push_back(value);
            }
        VariantClear(&counts);
        return out;
    }

    /// The number of selected objects in the active part and the number of distinct ones.
    std::pair<LONG, size_t> Selection() {
        kv::ComPtr<ISelectionManager> manager;
        Doc()->GetModelDoc2()->GetSelectionManager(manager.GetAddressOf());
        LONG count = 0;
        manager->GetSelectedObjectCount(-1, &count);
        std::set<IDispatch*> distinct;
        for (LONG i = 1; i <= count; ++i) {
            kv::ComPtr<IDispatch> object;
            manager->GetSelectedObject(i, -1, object.GetAddressOf());
            distinct.insert(object.Get());
        }
        return {count, distinct.size()};
    }

    kv::ComPtr<IDispatch> object_;
    dnpslkvInterface* tool_ = nullptr;
};

VARIANT Codes(std::initializer_list<LONG> codes) {
    VARIANT out;
    VariantInit(&out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, ULONG(codes.size()));
    LONG i = 0;
    for (LONG code : codes) {
        SafeArrayPutElement(array, &i, &code);
        ++i;
    }
    V_VT(&out) = VT_ARRAY | VT_I4;
    V_ARRAY(&out) = array;
    return out;
}

TEST_F(AutomationTest, EveryMemberAnswersItsCodeAndAFailedSetterChangesNothing) {
    ASSERT_NE(tool_, nullptr);
    VARIANT seven = Codes({7}), outside = Codes({108}), none = Codes({}), plain;
    VariantInit(&plain);
    V_VT(&plain) = VT_I4;
    V_I4(&plain) = 4001;
    struct Step {
        const char* what;
        std::function<LONG()> call;
        LONG expected;
    };
    const std::vector<Step> steps = {
        {"a setter before Init", [&] { return tool_->SetSelectEntitiesTypes(1); }, kNoSession},
        {"Init", [&] { return tool_->Init(); }, kOk},
        {"kinds 16", [&] { return tool_->SetSelectEntitiesTypes(16); }, kBadKinds},
        {"kinds 0", [&] { return tool_->SetSelectEntitiesTypes(0); }, kBadKinds},
        {"selection before a run", [&] { return tool_->SelectResults(); }, kNoResults},
        {"neither convex nor concave", [&] { return tool_->SetEdgeConvexityFilter(FALSE, FALSE, TRUE); },
         kNoConvexity},
        {"comparator 4", [&] { return tool_->SetEdgeAngleFilter(4, 1.0); }, kBadComparator},
        {"angle 3.2", [&] { return tool_->SetEdgeAngleFilter(1, 3.2); }, kBadAngle},
        {"a fraction above 1", [&] { return tool_->SetFaceColorFilter(1.5, 0, 0); }, kBadFraction},
        {"a feature type code 7", [&] { return tool_->SetFeatureTypeFilter(seven); }, kBadFeatureTypes},
        {"a feature type code 108", [&] { return tool_->SetFeatureTypeFilter(outside); }, kBadFeatureTypes},
        {"no feature type code", [&] { return tool_->SetFeatureTypeFilter(none); }, kBadFeatureTypes},
        {"codes without an array", [&] { return tool_->SetFeatureTypeFilter(plain); }, kNoArray},
        {"surface codes without an array", [&] { return tool_->SetSurfaceTypeFilter(plain); }, kNoArray},
        {"a name with @", [&] { return tool_->SetFeatureNameFilter(L"Boss@1"); }, kBadName},
        {"mask 0", [&] { return tool_->RemoveFilters(0); }, kBadMask},
        {"mask 128", [&] { return tool_->RemoveFilters(128); }, kBadMask},
        {"removing a filter not applied", [&] { return tool_->RemoveFilters(64); }, kNotApplied},
        {"a getter of a filter not applied",
         [&] {
             LONG comparator = 0;
             double angle = 0;
             return tool_->GetEdgeAngleFilter(&comparator, &angle);
         },
         kNotApplied},
        {"angle 0", [&] { return tool_->SetEdgeAngleFilter(1, 0.0); }, kOk},
        {"the face colour", [&] { return tool_->SetFaceColorFilter(1, 0.5, 0); }, kOk},
        {"kinds 5", [&] { return tool_->SetSelectEntitiesTypes(5); }, kOk},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(), step.expected) << step.what;
    VariantClear(&seven);
    VariantClear(&outside);
    VariantClear(&none);

    LONG status = -7;
    EXPECT_EQ(tool_->GetSelectEntitiesTypes(&status), 5);
    EXPECT_EQ(status, kOk);
    auto* face = static_cast<dnpslFaceColorFilter*>(Filter(PSL_ROW_FACE_COLOR));
    EXPECT_EQ(face->m_color, 255 | 127 << 8);
    double red = 0, green = 0, blue = 1;
    EXPECT_EQ(tool_->GetFaceColorFilter(&red, &green, &blue), kOk);
    EXPECT_DOUBLE_EQ(red, 1.0);
    EXPECT_DOUBLE_EQ(green, 127 / 255.0);
    EXPECT_DOUBLE_EQ(blue, 0.0);
    EXPECT_EQ(tool_->GetAppliedFiltersCount(&status), 2);
    // A refused setter leaves the filter and the chain as they were.
    EXPECT_EQ(tool_->SetFaceColorFilter(2, 0, 0), kBadFraction);
    EXPECT_EQ(face->m_color, 255 | 127 << 8);
    EXPECT_EQ(tool_->GetAppliedFiltersCount(&status), 2);
    // Applying twice counts twice; one removal takes one occurrence.
    EXPECT_EQ(tool_->SetFaceColorFilter(1, 0.5, 0), kOk);
    EXPECT_EQ(tool_->GetAppliedFiltersCount(&status), 3);
    EXPECT_EQ(tool_->RemoveFilters(4), kOk);
    EXPECT_EQ(tool_->GetAppliedFiltersCount(&status), 2);
    // Surface codes are stored as written; one that is no surface type is never read back.
    VARIANT surfaces = Codes({4001, 17, 4002});
    EXPECT_EQ(tool_->SetSurfaceTypeFilter(surfaces), kOk);
    VariantClear(&surfaces);
    EXPECT_EQ(static_cast<dnpslSurfaceTypeFilter*>(Filter(PSL_ROW_SURFACE_TYPE))->m_selectedTypes,
              CString(L"4001174002"));
    EXPECT_EQ(tool_->GetSurfaceTypeCount(&status), 2);
    BOOL shown = tool_->GetShowHiddenEntities(&status);
    EXPECT_EQ(status, kOk);
    EXPECT_FALSE(shown);
    EXPECT_EQ(tool_->Close(), kOk);
    EXPECT_EQ(tool_->Close(), kNoSession);
    EXPECT_EQ(tool_->GetShowHiddenEntities(&status), FALSE) << "answers without a session";
    EXPECT_EQ(status, kOk);
}

TEST_F(AutomationTest, RunsWithoutKindsOrFiltersRefuseWithFourZeroCounts) {
    ASSERT_NE(tool_, nullptr);
    ASSERT_EQ(tool_->Init(), kOk);
    LONG status = 0;
    EXPECT_EQ(RunCounts(&status), (std::vector<LONG>{0, 0, 0, 0}));
    EXPECT_EQ(status, kNoKind);
    ASSERT_EQ(tool_->SetSelectEntitiesTypes(1), kOk);
    EXPECT_EQ(RunCounts(&status), (std::vector<LONG>{0, 0, 0, 0}));
    EXPECT_EQ(status, kNoFilter);
    VARIANT counts = tool_->RunVovozAvevuv(2, &status);
    EXPECT_EQ(status, kBadOption);
    VariantClear(&counts);
}

TEST_F(AutomationTest, TheExamplePartGivesItsConvexConcaveAndSurfaceCountsAndSelectsEachResultOnce) {
    ASSERT_NE(tool_, nullptr);
    struct Case {
        const char* what;
        LONG kinds;
        std::function<LONG()> apply;
        std::vector<LONG> counts; ///< edges, loops, faces, features
    };
    VARIANT cylinders = Codes({4002}), planes = Codes({4001});
    const std::vector<Case> cases = {
        {"convex edges",
         1,
         [&] { return tool_->SetEdgeConvexityFilter(TRUE, FALSE, FALSE); },
         {14, -1, -1, -1}},
        {"concave edges",
         1,
         [&] { return tool_->SetEdgeConvexityFilter(FALSE, TRUE, FALSE); },
         {2, -1, -1, -1}},
        {"cylinders", 4, [&] { return tool_->SetSurfaceTypeFilter(cylinders); }, {-1, -1, 2, -1}},
        {"planes", 4, [&] { return tool_->SetSurfaceTypeFilter(planes); }, {-1, -1, 8, -1}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tool_->Init(), kOk) << c.what;
        ASSERT_EQ(tool_->SetSelectEntitiesTypes(c.kinds), kOk) << c.what;
        ASSERT_EQ(c.apply(), kOk) << c.what;
        LONG status = -7;
        EXPECT_EQ(RunCounts(&status), c.counts) << c.what;
        EXPECT_EQ(status, kOk) << c.what;
        if (&c != &cases.back()) {
            EXPECT_EQ(tool_->Close(), kOk) << c.what;
        }
    }
    // A second Init while the session holds the tool refuses and keeps the session for Close.
    EXPECT_EQ(tool_->Init(), kRunning);
    VariantClear(&cylinders);
    VariantClear(&planes);

    // The last run found the 8 planar faces: each is selected once, and again nothing twice.
    Doc()->GetModelDoc2()->ClearSelection();
    EXPECT_EQ(tool_->SelectResults(), kOk);
    EXPECT_EQ(Selection(), (std::pair<LONG, size_t>{8, 8}));
    EXPECT_EQ(tool_->SelectResults(), kOk);
    EXPECT_EQ(Selection(), (std::pair<LONG, size_t>{8, 8}));
    EXPECT_EQ(tool_->Close(), kOk);
}

TEST_F(AutomationTest, ReleasingTheObjectWithASessionOpenEndsTheSession) {
    ASSERT_NE(tool_, nullptr);
    ASSERT_EQ(tool_->Init(), kOk);
    EXPECT_EQ(g_pPSLApp->m_active, 1);
    EXPECT_EQ(dnpslHasAutomationObject(), 1);
    object_ = nullptr;
    tool_ = nullptr;
    EXPECT_EQ(g_pPSLInterface, nullptr);
    EXPECT_FALSE(g_bPSLSessionOpen);
    EXPECT_EQ(g_pPSLApp->m_active, 0);
}

TEST_F(FilterPickTest, TheProgressPercentNeverDividesByZero) {
    struct Case {
        int step, steps;
        bool stepMode;
        int items, done, percent;
    };
    for (const Case& c : std::initializer_list<Case>{{1, 2, true, 10, 5, 75},
                                                     {1, 2, false, 10, 5, 50},
                                                     {1, 2, true, 0, 3, 50},
                                                     {0, 0, true, 0, 0, 0},
                                                     {-1, 4, false, 0, 0, 0},
                                                     {4, 4, true, 1, 9, 100}})
        EXPECT_EQ(dnpslProgressPercent(c.step, c.steps, c.stepMode, c.items, c.done), c.percent)
            << c.step << "/" << c.steps << " " << c.done << "/" << c.items;
}

// ---- a part made elsewhere ----

/// The shared sample part, loaded from its STEP file as a user loads it.
class ImportedPartTest : public AutomationTest {
protected:
    bool StartOnModel() override {
        const fs::path step = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
        if (!fs::exists(step)) {
            skipped_ = true;
            return false;
        }
        VARIANT_BOOL done = 0;
        BSTR path = SysAllocString(step.wstring().c_str());
        BSTR options = SysAllocString(L"");
        const bool started = Start() && SUCCEEDED(host_->LoadFile(path, options, &done)) && done && Doc();
        SysFreeString(path);
        SysFreeString(options);
        EXPECT_TRUE(started) << "the tool or the sample part did not start";
        return started;
    }
    bool skipped_ = false;
};

// Every filter works on the faces and edges of an imported body, which its import feature owns:
// the sample part has 32 convex, 14 concave and 10 tangent edges (the normals of each edge's two
// faces where the edge lies on them), 17 planar and 6 cylindrical faces, all 23 made by the one
// import feature (type code 219).
TEST_F(ImportedPartTest, EveryFilterSelectsOnTheImportedSamplePart) {
    if (skipped_)
        GTEST_SKIP() << "the shared STEP models are absent";
    ASSERT_NE(tool_, nullptr);
    VARIANT cylinders = Codes({4002}), planes = Codes({4001}), imported = Codes({219});
    struct Case {
        const char* what;
        LONG kinds;
        std::function<LONG()> apply;
        std::vector<LONG> counts; ///< edges, loops, faces, features
    };
    const std::vector<Case> cases = {
        {"convex edges",
         1,
         [&] { return tool_->SetEdgeConvexityFilter(TRUE, FALSE, FALSE); },
         {32, -1, -1, -1}},
        {"concave edges",
         1,
         [&] { return tool_->SetEdgeConvexityFilter(FALSE, TRUE, FALSE); },
         {14, -1, -1, -1}},
        {"both", 1, [&] { return tool_->SetEdgeConvexityFilter(TRUE, TRUE, FALSE); }, {46, -1, -1, -1}},
        {"edges at 90 degrees",
         1,
         [&] { return tool_->SetEdgeAngleFilter(3, 1.5707963267948966); },
         {46, -1, -1, -1}},
        {"cylinders", 4, [&] { return tool_->SetSurfaceTypeFilter(cylinders); }, {-1, -1, 6, -1}},
        {"planes", 4, [&] { return tool_->SetSurfaceTypeFilter(planes); }, {-1, -1, 17, -1}},
        {"imported features", 8, [&] { return tool_->SetFeatureTypeFilter(imported); }, {-1, -1, -1, 1}},
        {"faces of imported features",
         4,
         [&] { return tool_->SetFeatureTypeFilter(imported); },
         {-1, -1, 23, -1}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tool_->Init(), kOk) << c.what;
        ASSERT_EQ(tool_->SetSelectEntitiesTypes(c.kinds), kOk) << c.what;
        ASSERT_EQ(c.apply(), kOk) << c.what;
        LONG status = -7;
        EXPECT_EQ(RunCounts(&status), c.counts) << c.what;
        EXPECT_EQ(status, kOk) << c.what;
        EXPECT_EQ(tool_->Close(), kOk) << c.what;
    }
    for (VARIANT* codes : {&cylinders, &planes, &imported})
        VariantClear(codes);
}

// ---- a macro through the suite ----

TEST_F(FilterPickTest, AMacroThroughTheSuiteSelectsTheConvexEdgesOfTheExamplePart) {
    const fs::path part = folder_ / "symmetric-macro.kvlprt";
    ASSERT_TRUE(kv::host::WriteDocumentFile(part.wstring(), Symmetric(), nullptr));
    std::ostringstream out, error;
    ASSERT_EQ(kv::host::RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error),
              kv::host::exit_code::kOk)
        << error.str();
    const fs::path macro = folder_ / "convex.kvb";
    std::ofstream(macro) << "Dim errors As Long\n"
                         << "Dim warnings As Long\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set part = kvApp.OpenDocument(\"" << part.string()
                         << "\", 0, 1, \"\", errors, warnings)\n"
                         << "Set kvUtilPsl = kvUtil.VovozAvevuv\n"
                         << "longstatus = kvUtilPsl.Init()\n"
                         << "started = longstatus\n"
                         << "kinds = kvUtilPsl.SetSelectEntitiesTypes(1)\n"
                         << "convex = kvUtilPsl.SetEdgeConvexityFilter(True, False, False)\n"
                         << "varEntCount = kvUtilPsl.RunVovozAvevuv(0, longstatus)\n"
                         << "selected = kvUtilPsl.SelectResults()\n"
                         << "closed = kvUtilPsl.Close()\n"
                         << "Set selection = part.GetSelectionManager()\n"
                         << "edges = selection.GetSelectedObjectCount(-1)\n"
                         << "Debug.Print started, kinds, convex, longstatus, selected, closed, edges\n";
    std::ostringstream runOut, runError;
    EXPECT_EQ(kv::host::RunKelvane({"run", macro.string()}, runOut, runError), kv::host::exit_code::kOk)
        << runError.str();
    EXPECT_EQ(runOut.str(), "0 0 0 0 0 0 14\n") << runError.str();
}

} // namespace
} // namespace filterpick_test
