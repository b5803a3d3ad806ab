// The Symmetry Check page, its results tree and its report: a whole session as the user plays it
// from the loader's command, the tree a run fills, and the report as a browser shows it.
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/modeler.h"
#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelView.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISurface.h"
#include "host/api/IVertex.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepExport.h"
#include "host/geometry/StepImport.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "host/model/Document.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "pageframework/report/tests/HeadlessBrowser.h"
#include "pageframework/report/tests/ReportLegend.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/mirroraudit/dnPMPageMirrorAudit.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckComponentNames.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckPlaneSearch.h"
#include "tools/mirroraudit/dnsckReportIds.h"
#include "tools/mirroraudit/dnsckTreeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using kv::testing::Text;

const std::wstring kToolKey = std::wstring(kSettingsBasePath) + L"\\MirrorAudit";
const std::wstring kCommonKey = std::wstring(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;

void SetRegistryValue(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
}

/// "type name" of every feature of the document, in tree order.
std::vector<std::string> Features(IModelDoc2* doc) {
    std::vector<std::string> names;
    kv::ComPtr<IFeature> feature;
    doc->FirstFeature(feature.GetAddressOf());
    while (feature) {
        BSTR type = nullptr, name = nullptr;
        feature->GetTypeName(&type);
        feature->get_Name(&name);
        names.push_back(kv::ToUtf8(type ? type : L"") + " " + kv::ToUtf8(name ? name : L""));
        SysFreeString(type);
        SysFreeString(name);
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
    return names;
}

/// Whether each body of the part is visible, in body order.
std::vector<bool> BodyVisibility(IModelDoc2* doc) {
    std::vector<bool> visible;
    kv::ComPtr<IPartDoc> part;
    if (FAILED(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return visible;
    VARIANT bodies;
    VariantInit(&bodies);
    part->GetBodies(-1, VARIANT_FALSE, &bodies);
    for (const kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(bodies)) {
        VARIANT_BOOL shown = VARIANT_FALSE;
        body->get_Visible(&shown);
        visible.push_back(shown != VARIANT_FALSE);
    }
    VariantClear(&bodies);
    return visible;
}

/// How many faces of the part's first body have an appearance of their own.
int OwnAppearanceCount(IModelDoc2* doc) {
    kv::ComPtr<IPartDoc> part;
    if (FAILED(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return -1;
    VARIANT bodies;
    VariantInit(&bodies);
    part->GetBodies(0, VARIANT_FALSE, &bodies);
    const std::vector<kv::ComPtr<IBody2>> all = kv::com::ObjectsOf<IBody2>(bodies);
    const kv::ComPtr<IBody2> body = all.empty() ? nullptr : all.front();
    VariantClear(&bodies);
    int count = 0;
    kv::ComPtr<IFace2> face;
    if (body)
        body->IGetFirstFace(face.GetAddressOf());
    while (face) {
        VARIANT values;
        VariantInit(&values);
        count += face->GetMaterialPropertyValues(&values) == S_OK ? 1 : 0;
        VariantClear(&values);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    return count;
}

/// The host state a session must give back.
struct DocumentState {
    LONG highlight = 0;
    VARIANT_BOOL toggle = VARIANT_FALSE;
    VARIANT_BOOL edges = VARIANT_FALSE;
    std::vector<bool> bodies;
    std::vector<std::string> features;

    static DocumentState Of(IModelDoc2* doc) {
        DocumentState state;
        doc->GetUserPreferenceIntegerValue(173, &state.highlight);
        doc->GetUserPreferenceToggle(137, &state.toggle);
        kv::ComPtr<IModelView> view;
        if (SUCCEEDED(doc->GetActiveView(view.GetAddressOf())) && view)
            view->get_DisplayMode(6, &state.edges);
        state.bodies = BodyVisibility(doc);
        state.features = Features(doc);
        return state;
    }
};

class MirrorAuditPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::ui::ResetForTests();
        folder_ = fs::path(std::getenv("TMPDIR")) /
                  ("mirroraudit-page-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "reports");
        RegDeleteTreeW(HKEY_CURRENT_USER, kToolKey.c_str());
        SetRegistryValue(kCommonKey, L"ReportRepositoryPath", (folder_ / "reports").wstring() + L"/");
        host_.Attach(new Application);
        dnkvAdminInterface::Create();
        // The page hosts the tree and the colour legend controls by their ProgIDs.
        for (const wchar_t* control : {L"/TreePanelCtl.so", L"/LegendBarCtl.so"}) {
            HMODULE library = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + control).c_str());
            auto registerServer =
                reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"));
            ASSERT_TRUE(registerServer && registerServer() == S_OK) << kv::ToUtf8(control);
            controls_.push_back(library);
        }
    }
    void TearDown() override {
        if (g_pSCKApp)
            g_pSCKApp->OnAppDestroyNotify();
        host_->ExitApp();
        host_->AddInHost().UnloadAll();
        host_ = nullptr;
        kv::com::ResetActivationForTests();
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        if (loader_)
            FreeLibrary(loader_);
        for (HMODULE library : controls_)
            FreeLibrary(library);
    }

    /// The suite's loader started in the host, as an installation starts it.
    void LoadSuite() {
        LONG status = -1;
        ASSERT_EQ(host_->LoadAddIn(Text(kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so"), &status), S_OK);
        ASSERT_EQ(status, 0);
    }
    /// The tool of this test program started on the host beside the built resource library.
    bool StartHere() {
        if (!loader_)
            loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        return dnsckInitUserDLL3(host_.Get()) == 0 && g_pSCKApp;
    }
    kv::ComPtr<IModelDoc2> Open(const DocumentData& data, const std::string& name) {
        kv::ComPtr<IModelDoc2> doc;
        const fs::path path = folder_ / name;
        if (!WriteDocumentFile(path.wstring(), data, nullptr))
            return doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(Text(path.wstring()), LONG(data.kind), 1, Text(L""), &errors, &warnings,
                            doc.GetAddressOf());
        return doc;
    }
    /// Clicks the loader's command and plays the page the way the script says.
    void RunCommand() {
        EXPECT_EQ(host_->AddInHost().ClickItem(L"Symmetry Check"), S_OK);
        PropertyManagerPage::PlayOpenPages();
    }
    size_t JournalCount(const wchar_t* line) const {
        const std::vector<std::wstring>& lines = host_->MacroJournal().Lines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    fs::path folder_;
    kv::ComPtr<Application> host_;
    HMODULE loader_ = nullptr;
    std::vector<HMODULE> controls_;
};

/// Two planar faces of `body` that are parallel and apart (the first such pair in face order).
std::pair<kv::ComPtr<IFace2>, kv::ComPtr<IFace2>> ParallelFaces(IBody2* body) {
    struct Planar {
        kv::ComPtr<IFace2> face;
        double params[6];
    };
    std::vector<Planar> planar;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.GetAddressOf());
    while (face) {
        kv::ComPtr<ISurface> surface;
        VARIANT_BOOL plane = VARIANT_FALSE;
        Planar entry{face, {}};
        if (SUCCEEDED(face->IGetSurface(surface.GetAddressOf())) && surface &&
            SUCCEEDED(surface->IsPlane(&plane)) && plane &&
            SUCCEEDED(surface->get_IPlaneParams(entry.params)))
            planar.push_back(entry);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    for (size_t i = 0; i < planar.size(); ++i)
        for (size_t j = i + 1; j < planar.size(); ++j) {
            const double* a = planar[i].params;
            const double* b = planar[j].params;
            const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                     a[0] * b[1] - a[1] * b[0]};
            const double gap = (b[3] - a[3]) * a[0] + (b[4] - a[4]) * a[1] + (b[5] - a[5]) * a[2];
            if (std::fabs(cross[0]) + std::fabs(cross[1]) + std::fabs(cross[2]) < 1e-9 &&
                std::fabs(gap) > 1e-5)
                return {planar[i].face, planar[j].face};
        }
    return {};
}

/// Whether help topic `topic` was asked for.
bool AskedForHelp(ULONG_PTR topic) {
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    return std::any_of(asked.begin(), asked.end(), [topic](const kv::ui::Request& r) {
        return r.kind == kv::ui::Kind::Help && r.data == topic;
    });
}

TEST_F(MirrorAuditPageTest, ASessionFromTheLoadersCommandToTheCloseGivesTheDocumentBackAsItWas) {
    LoadSuite();
    kv::ComPtr<IModelDoc2> doc = Open(SymmetricExample(), "symmetric.kvlprt");
    ASSERT_TRUE(doc);
    VARIANT_BOOL done = VARIANT_FALSE;
    doc->SetUserPreferenceIntegerValue(173, 0x123456, &done);
    doc->SetUserPreferenceToggle(137, VARIANT_TRUE, &done);
    doc->SetDisplayMode(6, VARIANT_TRUE);
    const DocumentState before = DocumentState::Of(doc.Get());
    ASSERT_EQ(before.bodies, std::vector<bool>({true}));

    kv::ui::ScopedScript script;
    // The plane from the model's own reference plane, a run, then OK.
    script.dialog()
        .caption(L"Symmetry Check")
        .key(page_key::kHelp)
        .select(dnsck_page::kPlaneBox, L"Right Plane")
        .click(dnsck_page::kCheck)
        .key(kv::ui::kKeyReturn);
    script.msgbox().text(L"symmetric.kvlprt is symmetric about the plane.").answer(IDOK);
    RunCommand();
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    // The page's help opens its topic.
    EXPECT_TRUE(AskedForHelp(1077));

    const DocumentState after = DocumentState::Of(doc.Get());
    EXPECT_EQ(after.highlight, before.highlight);
    EXPECT_EQ(after.toggle, before.toggle);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.bodies, before.bodies);
    // The sketch, surface and coordinate system of the check are gone; the user's features stay.
    EXPECT_EQ(after.features, before.features);
    // The recording block of the check was released.
    EXPECT_EQ(JournalCount(L"#IF 0 THEN"), JournalCount(L"#END IF"));
}

/// The items of the tree below `item` (all when 0), one line each, indented by depth.
void DumpTree(CTreePanelCtlDispatch* tree, LONGLONG item, int depth, std::vector<std::string>& lines) {
    for (LONGLONG at = item ? tree->GetChild(item) : tree->GetRootItem(); at; at = tree->GetNext(at)) {
        lines.push_back(std::string(size_t(depth) * 2, ' ') + kv::ToUtf8(tree->GetItemText(at).GetString()));
        if (tree->GetChildren(at) > 0)
            DumpTree(tree, at, depth + 1, lines);
    }
}

TEST_F(MirrorAuditPageTest, ARunListsTheFacesByClassAndAGroupPickColoursItsFacesOnce) {
    ASSERT_TRUE(StartHere());
    kv::ComPtr<IModelDoc2> doc = Open(SymmetricExample(), "symmetric.kvlprt");
    ASSERT_TRUE(doc);
    dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
    ASSERT_NE(checkDoc, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    dnsckOnMirrorAudit();
    dnPMPageMirrorAudit* page = checkDoc->GetPMPage();
    ASSERT_NE(page, nullptr);
    auto* host = static_cast<PropertyManagerPage*>(page->GetHostPage());
    // Before a plane is picked the check cannot run; the results part is off.
    VARIANT_BOOL enabled = VARIANT_TRUE;
    page->CheckButton()->GetHostControl()->get_Enabled(&enabled);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(page->HasTree());

    kv::ui::Action pick{kv::ui::Action::Type::Select, int(dnsck_page::kPlaneBox), -1, L"Right Plane"};
    ASSERT_EQ(host->Act(pick), S_OK);
    page->CheckButton()->GetHostControl()->get_Enabled(&enabled);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(host->Act({kv::ui::Action::Type::Click, int(dnsck_page::kCheck), 0, L""}), S_OK);
    ASSERT_TRUE(page->HasTree());
    // A modeler the check took (as the plane search does) is held until the page finishes.
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(kv::host::CreateModeler());
    { MIL_MODELER holder(modeler.Get()); }
    EXPECT_EQ(mil_process_modeler(), modeler.Get());

    std::vector<std::string> lines;
    DumpTree(page->GetTree(), 0, 0, lines);
    // Faces are named by their place in the body from 1; each of the ten faces is listed once.
    std::vector<int> numbers;
    for (std::string& line : lines) {
        const size_t face = line.find("Face");
        if (face == std::string::npos)
            continue;
        const size_t end = line.find_first_not_of("0123456789", face + 4);
        numbers.push_back(std::stoi(line.substr(face + 4, end - face - 4)));
        line.replace(face + 4, end - face - 4, "n");
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const std::vector<std::string> expected = {
        "Unique faces (0)",   "Symmetric faces (7)", "  Symmetric with themselves (4)",
        "    Facen",          "    Facen",           "    Facen",
        "    Facen",          "  Pairs (3)",         "    Pair1",
        "      Facen@Side 1", "      Facen@Side 2",  "    Pair2",
        "      Facen@Side 1", "      Facen@Side 2",  "    Pair3",
        "      Facen@Side 1", "      Facen@Side 2",  "Unsymmetric faces (0)",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(checkDoc->GetSymmetricCount(), 7);
    // Right after the run every listed face shows its class colour, each recorded once.
    EXPECT_EQ(page->FaceHighlights().GetSize(), 10);
    EXPECT_EQ(page->ColourGroup()->IsExpanded(), false);
    EXPECT_EQ(OwnAppearanceCount(doc.Get()), 10);

    // Picking a group first takes every colour off, then colours the group's faces, each once.
    CTreePanelCtlDispatch* tree = page->GetTree();
    const LONGLONG symmetric = tree->GetNext(tree->GetRootItem());
    const LONGLONG selfGroup = tree->GetChild(symmetric);
    dnsckTreeNode* group = dnsckTreeNode::OfItem(tree, selfGroup);
    ASSERT_NE(group, nullptr);
    group->Activate();
    EXPECT_EQ(page->FaceHighlights().GetSize(), 4);
    EXPECT_EQ(OwnAppearanceCount(doc.Get()), 4);
    // Picking one face of it selects the face alone with the label of its class.
    dnsckTreeNode* face = dnsckTreeNode::OfItem(tree, tree->GetChild(selfGroup));
    ASSERT_NE(face, nullptr);
    face->Activate();
    EXPECT_EQ(page->FaceHighlights().GetSize(), 0);
    kv::ComPtr<ISelectionManager> selection;
    ASSERT_EQ(doc->GetSelectionManager(selection.GetAddressOf()), S_OK);
    LONG selected = 0;
    selection->GetSelectedObjectCount(-1, &selected);
    EXPECT_EQ(selected, 1);
    kv::ComPtr<ISelectData> label;
    ASSERT_NE(checkDoc->GetEntityLabel(), nullptr);
    checkDoc->GetEntityLabel()->QueryInterface(IID_ISelectData,
                                               reinterpret_cast<void**>(label.GetAddressOf()));
    BSTR text = nullptr;
    label->get_Text(&text);
    EXPECT_EQ(std::wstring(text ? text : L""), L"Symmetric");
    SysFreeString(text);

    // The host's own close takes every colour off again: the faces had no appearance of their
    // own and have none afterwards.
    kv::ComPtr<IPropertyManagerPage> keep(page->GetHostPage());
    host->CloseFor(4);
    EXPECT_TRUE(host->IsClosed());
    EXPECT_EQ(OwnAppearanceCount(doc.Get()), 0);
    EXPECT_EQ(mil_process_modeler(), nullptr);
}

TEST_F(MirrorAuditPageTest, TheReportRefusesBadNamesAndOpensInHeadlessChromiumWithItsViews) {
    using kv::test::kChromium;
    const bool browser = access(kChromium, X_OK) == 0;
    if (!browser) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
    }
    // The standard views 1 and 7 are the chosen extra views.
    SetRegistryValue(kToolKey, L"ViewIDList", L"1,7,");
    LoadSuite();
    const std::string file = "sym <b>&amp;.kvlprt";
    kv::ComPtr<IModelDoc2> doc = Open(SymmetricExample(), file);
    ASSERT_TRUE(doc);

    // Mirror Audit names the shared report name dialog as it is.
    constexpr dnReportNameIds kReportName{};
    kv::ui::ScopedScript script;
    script.dialog()
        .caption(L"Symmetry Check")
        .select(dnsck_page::kPlaneBox, L"Right Plane")
        .click(dnsck_page::kCheck)
        .click(dnsck_page::kReport)
        .key(kv::ui::kKeyReturn);
    script.msgbox().text(L"*symmetric about the plane.").answer(IDOK);
    // Each bad name is refused with the same message and the name is asked again.
    for (const wchar_t* bad : {L"a/b", L".", L".."}) {
        script.dialog(kReportName.templateId).click(IDHELP).set(kReportName.name, bad).click(IDOK);
        script.msgbox().text(L"A report name may not be empty*").answer(IDOK);
    }
    // The options: additional views, kept as chosen; then the name.
    script.dialog(kReportName.templateId)
        .set(kReportName.name, L"Sym report")
        .click(kReportName.options)
        .click(IDOK);
    script.dialog(kSckReportOptions.templateId).click(dnReportOptionsDlg::kIdAdditionalViews).click(IDOK);
    CallLog::Instance().Clear();
    CallLog::Instance().SetEnabled(true);
    RunCommand();
    CallLog::Instance().SetEnabled(false);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    // The host document heard of the report before it was written.
    EXPECT_FALSE(CallLog::Instance().Find("NotifyDocument").empty());

    EXPECT_TRUE(AskedForHelp(1078)) << "the name dialog's help";
    const fs::path report = folder_ / "reports" / "Sym report";
    ASSERT_TRUE(fs::exists(report / "dnReport" / "details.htm"));
    for (const char* picture : {"Current.jpg", "1.jpg", "7.jpg"})
        EXPECT_TRUE(fs::exists(report / "dnReport" / "jpeg" / picture)) << picture;
    // The pictures show the faces in their class's colour, as the page shows them: every face of
    // the example is symmetric about its plane.
    const auto legend =
        kv::test::LegendColours(kv::test::ReportPageText(report / "dnReport" / "details.htm"));
    const auto symmetric = std::find_if(legend.begin(), legend.end(),
                                        [](const auto& row) { return row.first == "Symmetric faces"; });
    ASSERT_NE(symmetric, legend.end());
    kv::test::Decoded current;
    ASSERT_TRUE(kv::test::Decode(report / "dnReport" / "jpeg" / "Current.jpg", &current));
    EXPECT_GT(kv::test::ShadedPixelCount(current.rgb, symmetric->second), 200u)
        << std::hex << symmetric->second;
    // Nothing was written beside the repository for the refused names.
    EXPECT_FALSE(fs::exists(folder_ / "reports" / "a"));
    if (!browser)
        GTEST_SKIP() << "Chromium is not installed at " << kChromium << "; the report was not opened";
    std::string text, failure;
    ASSERT_TRUE(kv::test::DumpDom((report / "dnReport" / "details.htm").string(), text, failure)) << failure;
    for (const char* shown : {"Unique faces", "Symmetric faces", "Unsymmetric faces", "Symmetric",
                              "Reference plane", "Current view", "Current.jpg", "1.jpg", "7.jpg"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    // The document's name is shown as text, its markup characters escaped.
    EXPECT_NE(text.find("sym &lt;b&gt;&amp;amp;"), std::string::npos) << text;
    EXPECT_EQ(text.find("<b>&amp;"), std::string::npos) << text;
}

TEST_F(MirrorAuditPageTest,
       ThePlaneSearchShowsTheHalvesOfABlockKeepsAnAcceptedPlaneAndTheNearestBodyAndFindsNoneOnAnUnevenL) {
    ASSERT_TRUE(StartHere());
    auto extruded = [](double x, double y, double depth) {
        PartBuilder part;
        part.Extrude(L"Block", builder::Sketch(builder::SketchPlane::Front()).Rectangle(0, 0, x, y), depth);
        return part;
    };
    PartBuilder uneven;
    uneven.Extrude(L"Foot", builder::Sketch(builder::SketchPlane::Front()).Rectangle(0, 0, 0.06, 0.01), 0.01);
    uneven.Extrude(L"Upright", builder::Sketch(builder::SketchPlane::Front()).Rectangle(0, 0.01, 0.01, 0.04),
                   0.02);
    const struct {
        const char* name;
        DocumentData data;
        size_t halves; // shown while the search result is on the page; 0: none found
        bool accept;   // the second half of the first level picked and accepted
        // A 10 mm cube added beside the block while the halves show, this far above the picked
        // half's centre (0: none), and the bodies the part keeps once the half is accepted.
        double extraAbove;
        std::vector<std::wstring> kept;
    } cases[] = {
        {"block", extruded(0.1, 0.04, 0.01).Document(), 4, false, 0, {L"Block"}},
        {"block-accepted", extruded(0.1, 0.04, 0.01).Document(), 4, true, 0, {L"Block"}},
        // The block's centre lies 25 mm from the half's: a body farther away goes, a nearer one
        // stays in place of the block.
        {"far-body-removed", extruded(0.1, 0.04, 0.01).Document(), 4, true, 0.3, {L"Block"}},
        {"block-removed", extruded(0.1, 0.04, 0.01).Document(), 4, true, 0.01, {L"Body-Imported1"}},
        {"uneven-l", uneven.Document(), 0, false, 0, {L"Foot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::ui::ResetForTests();
        kv::ComPtr<IModelDoc2> doc = Open(c.data, std::string(c.name) + ".kvlprt");
        ASSERT_TRUE(doc);
        auto* model = dynamic_cast<Document*>(doc.Get());
        ASSERT_NE(model, nullptr);
        dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
        ASSERT_NE(checkDoc, nullptr);
        const std::vector<std::string> features = Features(doc.Get());
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
        dnsckOnMirrorAudit();
        dnPMPageMirrorAudit* page = checkDoc->GetPMPage();
        ASSERT_NE(page, nullptr);
        kv::ComPtr<IPropertyManagerPage> keep(page->GetHostPage());
        auto* host = static_cast<PropertyManagerPage*>(keep.Get());
        ASSERT_EQ(host->Act({kv::ui::Action::Type::Click, int(dnsck_page::kAutomaticPlane), 0, L""}), S_OK);
        EXPECT_EQ(page->InAutomaticPlaneMode(), c.halves > 0);
        EXPECT_EQ(model->ShownBodies().size(), c.halves);
        const std::vector<kv::ui::Request> asked = kv::ui::Requests();
        const bool told = std::any_of(asked.begin(), asked.end(), [](const kv::ui::Request& r) {
            return r.text == L"No symmetry plane was found for this body.";
        });
        EXPECT_EQ(told, c.halves == 0);
        // A found plane names the part's state after the plane before the origin; the state's own
        // name is given back when the search ends, found or not.
        EXPECT_EQ(page->OriginPlaneName(), CString(c.halves ? L"Right Plane" : L""));
        EXPECT_EQ(page->StateName(), CString(L"Default"));
        std::vector<std::string> expected = features;
        if (c.extraAbove > 0) {
            // Another body appears beside the searched one: the part has two when the half is
            // accepted.
            double centre[12] = {};
            page->PlaneSearch().Head()->secondHalf->IGetMassProperties(1.0, centre);
            const double block[] = {centre[0], centre[1], centre[2] + c.extraAbove + 0.005, 0, 0, 1, 0.01,
                                    0.01,      0.01};
            kv::ComPtr<IModeler> modeler;
            kv::ComPtr<IBody2> cube;
            ASSERT_EQ(host_->GetModeler(modeler.GetAddressOf()), S_OK);
            ASSERT_EQ(modeler->CreateBlockBody(block, cube.GetAddressOf()), S_OK);
            kv::ComPtr<IPartDoc> partDoc;
            doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf()));
            kv::ComPtr<IFeature> added;
            ASSERT_EQ(partDoc->CreateFeatureFromBody(cube.Get(), -1, 2, added.GetAddressOf()), S_OK);
            ASSERT_EQ(model->Bodies().size(), 2u);
        }
        if (c.accept) {
            // The half picked in the model enables the accept button, which closes the page and
            // keeps the plane of the first level as a reference plane.
            VARIANT_BOOL enabled = VARIANT_TRUE;
            page->Control(dnsck_page::kAccept)->GetHostControl()->get_Enabled(&enabled);
            EXPECT_FALSE(enabled);
            ASSERT_EQ(host->Pick(dnsck_page::kCandidateBox, page->PlaneSearch().Head()->secondHalf.Get()),
                      S_OK);
            page->Control(dnsck_page::kAccept)->GetHostControl()->get_Enabled(&enabled);
            EXPECT_TRUE(enabled);
            ASSERT_EQ(host->Act({kv::ui::Action::Type::Click, int(dnsck_page::kAccept), 0, L""}), S_OK);
            const std::vector<std::string> after = Features(doc.Get());
            ASSERT_EQ(after.size(), features.size() + (c.extraAbove > 0 ? 3 : 1));
            EXPECT_EQ(after[after.size() - (c.extraAbove > 0 ? 2 : 1)].substr(0, 9), "RefPlane ");
            if (c.extraAbove > 0) {
                EXPECT_EQ(after.back(), "DeleteBody Body-Delete1");
            }
            expected = after;
        } else {
            // Closing without accepting takes the halves away and makes no plane.
            host->CloseFor(4);
        }
        EXPECT_TRUE(host->IsClosed());
        CallLog::Instance().SetEnabled(false);
        std::vector<std::string> named;
        for (const CallRecord& call : CallLog::Instance().Find("NameState"))
            named.push_back(call.args);
        EXPECT_EQ(named, c.halves ? std::vector<std::string>({"3, \"Right Plane\"", "4, \"Default\""})
                                  : std::vector<std::string>({"4, \"Default\""}));
        // The accepted half keeps the part's body nearest to it; the others are removed.
        std::vector<std::string> handed;
        for (const CallRecord& call : CallLog::Instance().Find("ApplyBodyOperation"))
            handed.push_back(call.args);
        EXPECT_EQ(handed, !c.accept          ? std::vector<std::string>()
                          : c.extraAbove > 0 ? std::vector<std::string>({"1, -1"})
                                             : std::vector<std::string>({"0, -1"}));
        std::vector<std::wstring> kept;
        for (IBody2* body : model->Bodies()) {
            BSTR name = nullptr;
            body->get_Name(&name);
            kept.push_back(name ? name : L"");
            SysFreeString(name);
        }
        EXPECT_EQ(kept, c.kept);
        EXPECT_TRUE(model->ShownBodies().empty());
        EXPECT_EQ(Features(doc.Get()), expected);
    }
}

TEST_F(MirrorAuditPageTest, AUiScriptReadsThePlaneSearchAndAcceptsTheHalfItPicksByIndex) {
    ASSERT_TRUE(StartHere());
    PartBuilder block;
    block.Extrude(L"Block", builder::Sketch(builder::SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.04), 0.01);
    // Played twice on fresh copies: the same script reads the same and keeps the same plane, as a
    // replay does.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        kv::ui::ResetForTests();
        kv::ComPtr<IModelDoc2> doc = Open(block.Document(), "scripted-" + std::to_string(run) + ".kvlprt");
        ASSERT_TRUE(doc);
        const std::vector<std::string> features = Features(doc.Get());
        kv::ui::ScopedScript script;
        script.dialog()
            .caption(L"Symmetry Check")
            .click(int(dnsck_page::kAutomaticPlane))
            .expect(int(dnsck_page::kMessage), L"Pick one of the halves shown*")
            .read(int(dnsck_page::kMessage))
            .read(int(dnsck_page::kCandidateBox))
            .select(int(dnsck_page::kCandidateBox), 0)
            .click(int(dnsck_page::kAccept));
        dnsckOnMirrorAudit();
        PropertyManagerPage::PlayOpenPages();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_TRUE(kv::ui::Errors().empty()) << kv::ToUtf8(kv::ui::Errors().front());
        std::vector<std::wstring> read;
        for (const std::wstring& line : kv::ui::Log())
            if (line.rfind(L"UI read", 0) == 0)
                read.push_back(line);
        // The message, then the halves shown, each with where its centre lies: the half of the
        // first level, then those of the levels below it.
        EXPECT_EQ(read, (std::vector<std::wstring>{
                            L"UI read 30 label \"Pick one of the halves shown, then press Accept.\" rows=0",
                            L"UI read 27 selectionbox \"\" rows=4",
                            L"UI read 27 row 0 \"Block centre 25.00, 20.00, 5.00 mm\"",
                            L"UI read 27 row 1 \"Block centre 75.00, 10.00, 5.00 mm\"",
                            L"UI read 27 row 2 \"Block centre 75.00, 25.00, 5.00 mm\"",
                            L"UI read 27 row 3 \"Block centre 75.00, 35.00, 5.00 mm\""}));
        // The accepted half's plane is kept as a reference plane; the halves are gone.
        const std::vector<std::string> after = Features(doc.Get());
        ASSERT_EQ(after.size(), features.size() + 1);
        EXPECT_EQ(after.back().substr(0, 9), "RefPlane ");
        EXPECT_TRUE(dynamic_cast<Document*>(doc.Get())->ShownBodies().empty());
    }
}

TEST_F(MirrorAuditPageTest, TheLastPickChoosesTheModeAndTheBodyAndOnlyItsKindCountsAsOnTheBody) {
    ASSERT_TRUE(StartHere());
    PartBuilder part;
    for (const auto& [name, x] : {std::pair{L"Left", 0.0}, {L"Right", 0.1}})
        part.Extrude(name, builder::Sketch(builder::SketchPlane::Front()).Rectangle(x, 0, x + 0.04, 0.04),
                     0.04);
    // The picks by name: two faces and a vertex of the left cube, a face of the right one, and
    // the "Front Plane".
    const struct {
        const char* name;
        std::vector<std::pair<int, const char*>> picks; // type and pick, oldest first
        short mode;
        const wchar_t* body; // the body put into the body box; null: none
        // The select requests in order, by the kind of object and mark: the body with 128, the
        // faces (vertices) of a two-face (two-point) plane with the plane box's mark 32 (64),
        // other picks with 0; a face or vertex twice while it is one of the last two picks on
        // the body.
        std::vector<std::string> selects;
    } cases[] = {
        {"two faces of one body",
         {{2, "left-a"}, {2, "left-b"}},
         1,
         L"Left",
         {"body 128", "face 32", "face 32", "face 32", "face 32"}},
        {"a vertex after a face",
         {{2, "left-a"}, {3, "left-vertex"}},
         2,
         L"Left",
         {"body 128", "vertex 64", "vertex 64", "face 0"}},
        {"a face after a vertex",
         {{3, "left-vertex"}, {2, "left-a"}},
         1,
         L"Left",
         {"body 128", "face 32", "face 32", "vertex 0"}},
        {"a face of the other body last",
         {{2, "left-a"}, {2, "right"}},
         1,
         L"Right",
         {"body 128", "face 32", "face 32", "face 32"}},
        {"a reference plane last", {{2, "left-a"}, {4, "plane"}}, 0, nullptr, {"feature 0", "face 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kv::ComPtr<IModelDoc2> doc = Open(part.Document(), std::string(c.name) + ".kvlprt");
        ASSERT_TRUE(doc);
        auto* model = dynamic_cast<Document*>(doc.Get());
        ASSERT_EQ(model->Bodies().size(), 2u);
        std::map<std::string, kv::ComPtr<IUnknown>> named;
        for (IBody2* body : model->Bodies()) {
            const bool left = body == model->Bodies().front();
            kv::ComPtr<IFace2> face;
            body->IGetFirstFace(face.GetAddressOf());
            named[left ? "left-a" : "right"] = face;
            kv::ComPtr<IFace2> next;
            face->IGetNextFace(next.GetAddressOf());
            if (left)
                named["left-b"] = next;
            VARIANT edges;
            VariantInit(&edges);
            body->GetEdges(&edges);
            const kv::ComPtr<IEdge> edge = kv::com::ObjectsOf<IEdge>(edges).at(0);
            VariantClear(&edges);
            kv::ComPtr<IVertex> vertex;
            edge->IGetStartVertex(vertex.GetAddressOf());
            if (left)
                named["left-vertex"] = vertex;
        }
        kv::ComPtr<IPartDoc> partDoc;
        doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf()));
        kv::ComPtr<IFeature> plane;
        partDoc->FeatureByName(Text(L"Front Plane"), plane.GetAddressOf());
        named["plane"] = plane;
        dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
        ASSERT_NE(checkDoc, nullptr);
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
        dnsckOnMirrorAudit();
        CallLog::Instance().SetEnabled(false);
        dnPMPageMirrorAudit* page = checkDoc->GetPMPage();
        ASSERT_NE(page, nullptr);
        kv::ComPtr<IPropertyManagerPage> keep(page->GetHostPage());
        if (&c == &cases[0]) {
            // The page's picture and the body box's come from the tool's resource library; the
            // body box's file is gone once the page is built.
            const std::vector<CallRecord> pictures = CallLog::Instance().Find("SetPicture");
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_EQ(pictures[0].args, "320");
            const std::vector<CallRecord> labels = CallLog::Instance().Find("SetPictureLabelByName");
            ASSERT_EQ(labels.size(), 1u);
            EXPECT_NE(labels[0].args.find(".bmp\", \""), std::string::npos) << labels[0].args;
            const std::string file = labels[0].args.substr(labels[0].args.find('"') + 1);
            EXPECT_FALSE(fs::exists(file.substr(0, file.find('"'))));
        }
        std::vector<dnsckSelItem> list;
        for (const auto& [type, pick] : c.picks) {
            ASSERT_TRUE(named[pick]) << pick;
            list.push_back({type, named[pick].Get()});
        }
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
        page->ApplyHostSelection(list);
        CallLog::Instance().SetEnabled(false);
        EXPECT_EQ(dynamic_cast<dnPMPageComboCtrl*>(page->Control(dnsck_page::kDefinedBy))->GetCurSel(),
                  c.mode);
        std::vector<std::string> selects;
        for (const CallRecord& call : CallLog::Instance().Find("Select"))
            selects.push_back(call.kind + " " + call.args.substr(call.args.rfind(' ') + 1));
        EXPECT_EQ(selects, c.selects);
        auto* bodyBox = dynamic_cast<dnPMPageSelectionBoxCtrl*>(page->Control(dnsck_page::kBodyBox));
        ASSERT_NE(bodyBox, nullptr);
        IBody2* chosen = checkDoc->GetBody();
        BSTR name = nullptr;
        if (chosen)
            chosen->get_Name(&name);
        EXPECT_EQ(std::wstring(name ? name : L"<none>"), std::wstring(c.body ? c.body : L"<none>"));
        SysFreeString(name);
        static_cast<PropertyManagerPage*>(keep.Get())->CloseFor(4);
    }
}

/// Two 30 x 20 x 10 mm plates, one on each side of the assembly's "Right Plane".
DocumentData MirroredPlates(const fs::path& folder) {
    DocumentData data;
    data.kind = DocumentKind::Assembly;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    FeatureData right;
    right.typeName = L"RefPlane";
    right.name = L"Right Plane";
    const builder::SketchPlane plane = builder::SketchPlane::Right();
    right.values[L"Record"] = std::vector<double>(plane.record.begin(), plane.record.end());
    data.features.push_back(right);
    for (const bool negative : {false, true}) {
        PartBuilder part;
        part.Extrude(L"Plate",
                     builder::Sketch(builder::SketchPlane::Front())
                         .Rectangle(negative ? -0.03 : 0.0, 0, negative ? 0.0 : 0.03, 0.02),
                     0.01);
        const fs::path path = folder / (negative ? "right-plate.kvlprt" : "left-plate.kvlprt");
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), part.Document(), nullptr));
        ComponentData component;
        component.name = negative ? L"Right-1" : L"Left-1";
        component.modelPath = path.wstring();
        component.configuration = L"Default";
        component.transform[9] = negative ? -0.01 : 0.01;
        data.components.push_back(component);
    }
    return data;
}

TEST_F(MirrorAuditPageTest, AnAssemblyPageListsTheMirroredPairByTheComponentsSelectionNames) {
    ASSERT_TRUE(StartHere());
    kv::ComPtr<IModelDoc2> doc = Open(MirroredPlates(folder_), "pair.kvlasm");
    ASSERT_TRUE(doc);
    dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
    ASSERT_NE(checkDoc, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().text(L"pair.kvlasm is symmetric: every component has its mirror partner.").answer(IDOK);
    dnsckOnMirrorAudit();
    dnPMPageMirrorAudit* page = checkDoc->GetPMPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsAssemblyPage());
    // No plane source on an assembly page; the sub-assembly choice is there.
    EXPECT_EQ(page->Control(dnsck_page::kPlaneSourceGroup)->GetTypedInterface(), nullptr);
    EXPECT_NE(page->Control(dnsck_page::kSubAssembly)->GetTypedInterface(), nullptr);
    kv::ComPtr<IPropertyManagerPage> keep(page->GetHostPage());
    auto* host = static_cast<PropertyManagerPage*>(keep.Get());
    // The plane picked in the model lands in the focused plane box.
    VARIANT_BOOL picked = VARIANT_FALSE;
    ASSERT_EQ(
        doc->SelectByID(Text(L"Right Plane"), Text(L"PLANE"), 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &picked),
        S_OK);
    ASSERT_TRUE(picked);
    ASSERT_EQ(host->Act({kv::ui::Action::Type::Click, int(dnsck_page::kCheck), 0, L""}), S_OK);
    ASSERT_TRUE(page->HasTree());
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    std::vector<std::string> lines;
    DumpTree(page->GetTree(), 0, 0, lines);
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    std::sort(lines.begin() + 2, lines.begin() + 4);
    EXPECT_EQ(lines, std::vector<std::string>({"Symmetric component pairs (1)", "  Pair 1", "    Left-1@pair",
                                               "    Right-1@pair", "Unmatched components (0)"}));
    // Both components show the pair colour, each recorded once.
    EXPECT_EQ(page->ComponentHighlights().GetSize(), 2);
    host->CloseFor(4);
    EXPECT_TRUE(host->IsClosed());
}

/// Each body of the part: its name and its volume.
std::vector<std::pair<std::wstring, double>> NamesAndVolumes(IModelDoc2* doc) {
    std::vector<std::pair<std::wstring, double>> bodies;
    auto* model = dynamic_cast<Document*>(doc);
    if (!model)
        return bodies;
    for (IBody2* body : model->Bodies()) {
        BSTR name = nullptr;
        body->get_Name(&name);
        double values[12] = {};
        body->IGetMassProperties(1.0, values);
        bodies.emplace_back(name ? name : L"", values[3]);
        SysFreeString(name);
    }
    return bodies;
}

void ExpectSameBodies(const std::vector<std::pair<std::wstring, double>>& actual,
                      const std::vector<std::pair<std::wstring, double>>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].first, expected[i].first);
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9 * std::max(1.0, expected[i].second))
            << kv::ToUtf8(expected[i].first);
    }
}

/// The two ends of the body's first edge.
std::pair<kv::ComPtr<IVertex>, kv::ComPtr<IVertex>> EdgeEnds(IBody2* body) {
    VARIANT edges;
    VariantInit(&edges);
    body->GetEdges(&edges);
    const std::vector<kv::ComPtr<IEdge>> all = kv::com::ObjectsOf<IEdge>(edges);
    const kv::ComPtr<IEdge> edge = all.empty() ? nullptr : all.front();
    VariantClear(&edges);
    std::pair<kv::ComPtr<IVertex>, kv::ComPtr<IVertex>> ends;
    if (edge) {
        edge->IGetStartVertex(ends.first.GetAddressOf());
        edge->IGetEndVertex(ends.second.GetAddressOf());
    }
    return ends;
}

kv::ui::Action PageAction(kv::ui::Action::Type type, unsigned control, int value = 0,
                          const std::wstring& text = L"") {
    kv::ui::Action action;
    action.type = type;
    action.control = int(control);
    action.value = value;
    action.text = text;
    return action;
}

TEST_F(MirrorAuditPageTest, TwoParallelFacesGiveTheMidPlaneBetweenThemAndOtherFacesTheirMessage) {
    LoadSuite();
    // Face 1 of the part lies in y = 0, face 6 in y = 0.04 and face 2 in x = -0.05: the part is
    // symmetric about y = 0.02.
    const struct {
        const char* file;
        const wchar_t* second;
        const wchar_t* told;
    } cases[] = {
        {"symmetric.kvlprt", L"Face6@Base", L"symmetric.kvlprt is symmetric about the plane."},
        {"square.kvlprt", L"Face2@Base", L"Select two parallel planar faces or planes*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        kv::ui::ResetForTests();
        kv::ComPtr<IModelDoc2> doc = Open(SymmetricExample(), c.file);
        ASSERT_TRUE(doc);
        const DocumentState before = DocumentState::Of(doc.Get());
        const auto bodies = NamesAndVolumes(doc.Get());
        kv::ui::ScopedScript script;
        script.dialog()
            .caption(L"Symmetry Check")
            .select(dnsck_page::kDefinedBy, 1)
            .select(dnsck_page::kPlaneBox, L"Face1@Base")
            .select(dnsck_page::kPlaneBox, c.second)
            .click(dnsck_page::kCheck)
            .key(kv::ui::kKeyReturn);
        script.msgbox().text(c.told).answer(IDOK);
        RunCommand();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_TRUE(kv::ui::Errors().empty());
        // The plane the check built between the faces went with the page.
        const DocumentState after = DocumentState::Of(doc.Get());
        EXPECT_EQ(after.features, before.features);
        EXPECT_EQ(after.bodies, before.bodies);
        ExpectSameBodies(NamesAndVolumes(doc.Get()), bodies);
    }
}

TEST_F(MirrorAuditPageTest, ACheckLeavesThePartsBodiesAsTheyWereAndASavedCopyReopensWithThem) {
    ASSERT_TRUE(StartHere());
    // A block with a hole made by the builder, written to STEP and opened as a part made
    // elsewhere: one body and an import feature, no sketch and no reference plane.
    PartBuilder block;
    block.Extrude(L"Block", builder::Sketch(builder::SketchPlane::Front()).Rectangle(-0.05, 0, 0.05, 0.04),
                  0.02);
    block.CutThroughAll(L"Hole", builder::Sketch(builder::SketchPlane::Front()).Circle(0, 0.02, 0.008));
    const DocumentData data = block.Document();
    std::vector<GeometryShapePtr> shapes;
    for (const builder::BuiltBody& body :
         builder::Regenerate(data.features, data.activeConfiguration, data.rollbackBefore).bodies)
        shapes.push_back(body.shape);
    std::string error;
    const fs::path blockStep = folder_ / "block with hole.stp";
    ASSERT_TRUE(ExportStep(shapes, blockStep.string(), &error)) << error;
    // One solid of the shared multi-solid model, written alone.
    const fs::path shared = fs::path(KV_STEP_TESTDATA) / "as1_pe_203.stp";
    const fs::path solidStep = folder_ / "one solid.stp";
    std::vector<GeometryShapePtr> solids;
    const bool haveShared = fs::exists(shared) && ImportStepSolids(shared.string(), &solids, &error) &&
                            !solids.empty() && ExportStep({solids.front()}, solidStep.string(), &error);
    const fs::path builderPart = folder_ / "symmetric.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(builderPart.wstring(), SymmetricExample(), nullptr));

    enum class Plane { kReferencePlane, kParallelFaces, kEdgeEnds };
    const struct {
        const char* name;
        fs::path path;
        Plane plane;
    } cases[] = {
        {"builder part, its reference plane", builderPart, Plane::kReferencePlane},
        {"imported block, two parallel faces", blockStep, Plane::kParallelFaces},
        {"imported solid, two vertices", solidStep, Plane::kEdgeEnds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == solidStep && !haveShared) {
            // The last row: the rows before it have run.
            if (!fs::exists(shared))
                GTEST_SKIP() << "the shared STEP model is not at " << shared;
            ADD_FAILURE() << "the shared STEP model at " << shared << " did not give one solid: " << error;
            continue;
        }
        kv::ui::ResetForTests();
        kv::ui::ScopedScript script;
        script.msgbox().answer(IDOK).repeat().optional();
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> doc;
        host_->OpenDocument(Text(c.path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        ASSERT_TRUE(doc) << kv::ToUtf8(host_->LastOpenError());
        const auto bodies = NamesAndVolumes(doc.Get());
        ASSERT_EQ(bodies.size(), 1u);
        const std::vector<std::string> features = Features(doc.Get());
        dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
        ASSERT_NE(checkDoc, nullptr);
        dnsckOnMirrorAudit();
        dnPMPageMirrorAudit* page = checkDoc->GetPMPage();
        ASSERT_NE(page, nullptr);
        kv::ComPtr<IPropertyManagerPage> keep(page->GetHostPage());
        auto* host = static_cast<PropertyManagerPage*>(keep.Get());
        IBody2* body = dynamic_cast<Document*>(doc.Get())->Bodies().front();
        using Type = kv::ui::Action::Type;
        if (c.plane == Plane::kReferencePlane) {
            ASSERT_EQ(host->Act(PageAction(Type::Select, dnsck_page::kPlaneBox, -1, L"Right Plane")), S_OK);
        } else if (c.plane == Plane::kParallelFaces) {
            ASSERT_EQ(host->Act(PageAction(Type::Select, dnsck_page::kDefinedBy, 1)), S_OK);
            const auto faces = ParallelFaces(body);
            ASSERT_TRUE(faces.first && faces.second);
            ASSERT_EQ(host->Pick(dnsck_page::kPlaneBox, faces.first.Get()), S_OK);
            ASSERT_EQ(host->Pick(dnsck_page::kPlaneBox, faces.second.Get()), S_OK);
        } else {
            ASSERT_EQ(host->Act(PageAction(Type::Select, dnsck_page::kDefinedBy, 2)), S_OK);
            const auto ends = EdgeEnds(body);
            ASSERT_TRUE(ends.first && ends.second);
            ASSERT_EQ(host->Pick(dnsck_page::kPlaneBox, ends.first.Get()), S_OK);
            ASSERT_EQ(host->Pick(dnsck_page::kPlaneBox, ends.second.Get()), S_OK);
        }
        ASSERT_EQ(host->Act(PageAction(Type::Click, dnsck_page::kCheck)), S_OK);
        EXPECT_TRUE(page->HasTree());
        EXPECT_GT(page->GetNodeCount(), 3);
        // The page closed by Enter.
        ASSERT_EQ(host->Act(PageAction(Type::Key, 0, kv::ui::kKeyReturn)), S_OK);
        EXPECT_TRUE(host->IsClosed());

        // The bodies are those the part had, found by name, and nothing of the check is left.
        ExpectSameBodies(NamesAndVolumes(doc.Get()), bodies);
        EXPECT_EQ(Features(doc.Get()), features);
        VARIANT_BOOL found = VARIANT_FALSE;
        EXPECT_EQ(doc->SelectByID(Text(bodies[0].first), Text(L"SOLIDBODY"), 0, 0, 0, VARIANT_FALSE, 0,
                                  nullptr, 0, &found),
                  S_OK);
        EXPECT_TRUE(found);
        doc->ClearSelection();
        // A saved copy reopens with them.
        const fs::path copy = folder_ / (std::string(c.name).substr(0, 8) + " copy.kvlprt");
        VARIANT_BOOL saved = VARIANT_FALSE;
        ASSERT_EQ(doc->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
        ASSERT_TRUE(saved);
        doc = nullptr;
        ASSERT_EQ(host_->CloseDocument(Text(copy.wstring())), S_OK);
        kv::ComPtr<IModelDoc2> reopened;
        host_->OpenDocument(Text(copy.wstring()), 1, 1, Text(L""), &errors, &warnings,
                            reopened.GetAddressOf());
        ASSERT_TRUE(reopened) << kv::ToUtf8(host_->LastOpenError());
        ExpectSameBodies(NamesAndVolumes(reopened.Get()), bodies);
        reopened = nullptr;
        host_->CloseDocument(Text(copy.wstring()));
    }
}

TEST_F(MirrorAuditPageTest,
       ABodyPickedOnAMultiSolidPartStaysPickedAndIsCheckedAndWithoutOneTheCheckIsRefused) {
    const fs::path step = fs::path(KV_STEP_TESTDATA) / "as1_pe_203.stp";
    if (!fs::exists(step))
        GTEST_SKIP() << "the shared STEP models are not at " << step.parent_path();
    ASSERT_TRUE(StartHere());
    using Type = kv::ui::Action::Type;
    enum class Order { kBodyFirst, kBodyPreselected, kFacesPreselected, kNoBody };
    for (Order order :
         {Order::kBodyFirst, Order::kBodyPreselected, Order::kFacesPreselected, Order::kNoBody}) {
        SCOPED_TRACE(int(order));
        kv::ui::ResetForTests();
        kv::ui::ScopedScript script;
        script.msgbox().answer(IDOK).repeat().optional();
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> doc;
        host_->OpenDocument(Text(step.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        ASSERT_TRUE(doc) << kv::ToUtf8(host_->LastOpenError());
        const auto bodies = NamesAndVolumes(doc.Get());
        ASSERT_EQ(bodies.size(), 18u);
        // The fourth solid, a plate with two parallel faces.
        IBody2* body = dynamic_cast<Document*>(doc.Get())->Bodies()[3];
        const std::wstring name = bodies[3].first;
        const auto faces = ParallelFaces(body);
        ASSERT_TRUE(faces.first && faces.second);
        VARIANT_BOOL done = VARIANT_FALSE;
        if (order == Order::kBodyPreselected)
            body->Select(VARIANT_FALSE, 0, &done);
        if (order == Order::kFacesPreselected) {
            for (const kv::ComPtr<IFace2>& face : {faces.first, faces.second}) {
                kv::ComPtr<IEntity> entity;
                face->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()));
                entity->Select(VARIANT_TRUE, 0, &done);
            }
        }
        dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
        ASSERT_NE(checkDoc, nullptr);
        dnsckOnMirrorAudit();
        dnPMPageMirrorAudit* page = checkDoc->GetPMPage();
        ASSERT_NE(page, nullptr);
        kv::ComPtr<IPropertyManagerPage> keep(page->GetHostPage());
        auto* host = static_cast<PropertyManagerPage*>(keep.Get());
        auto heldName = [&] {
            std::wstring held = L"<none>";
            BSTR text = nullptr;
            if (checkDoc->GetBody() && SUCCEEDED(checkDoc->GetBody()->get_Name(&text)) && text)
                held = text;
            SysFreeString(text);
            return held;
        };
        if (order == Order::kNoBody) {
            // Without a body neither the plane nor the check can be reached on the page...
            EXPECT_EQ(host->Act(PageAction(Type::Click, dnsck_page::kCheck)), E_ACCESSDENIED);
            EXPECT_EQ(host->Pick(dnsck_page::kPlaneBox, faces.first.Get()), E_ACCESSDENIED);
            // ...and a check started anyway is refused with its message, no other body taken.
            page->ExecuteCheck();
            const std::vector<kv::ui::Request> asked = kv::ui::Requests();
            EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const kv::ui::Request& r) {
                return r.text == L"Pick a shown body to check: a hidden body cannot be checked.";
            }));
            EXPECT_FALSE(page->HasTree());
            EXPECT_EQ(heldName(), L"<none>");
        } else {
            if (order == Order::kBodyFirst) {
                ASSERT_EQ(host->Pick(dnsck_page::kBodyBox, body), S_OK);
            }
            if (order != Order::kFacesPreselected) {
                ASSERT_EQ(host->Act(PageAction(Type::Select, dnsck_page::kDefinedBy, 1)), S_OK);
                ASSERT_EQ(host->Pick(dnsck_page::kPlaneBox, faces.first.Get()), S_OK);
                ASSERT_EQ(host->Pick(dnsck_page::kPlaneBox, faces.second.Get()), S_OK);
            }
            EXPECT_EQ(page->BodyBox()->GetItemCount(), 1);
            EXPECT_EQ(page->PlaneBox()->GetItemCount(), 2);
            EXPECT_EQ(heldName(), name);
            ASSERT_EQ(host->Act(PageAction(Type::Click, dnsck_page::kCheck)), S_OK);
            ASSERT_TRUE(page->HasTree());
            // The picked body is the one checked: every face listed is one of its faces.
            EXPECT_EQ(heldName(), name);
            std::vector<std::string> lines;
            DumpTree(page->GetTree(), 0, 0, lines);
            const long listed = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("Face") != std::string::npos;
            });
            EXPECT_GT(listed, 0);
            for (const std::string& line : lines)
                EXPECT_EQ(line.find("Face0"), std::string::npos) << line;
        }
        ASSERT_EQ(host->Act(PageAction(Type::Key, 0, kv::ui::kKeyReturn)), S_OK);
        ExpectSameBodies(NamesAndVolumes(doc.Get()), bodies);
        EXPECT_EQ(BodyVisibility(doc.Get()), std::vector<bool>(18, true));
        doc = nullptr;
        host_->CloseDocument(Text(step.wstring()));
    }
}

TEST(MirrorAuditPageNames, ThreePointsOnACircleAroundAPlaneNormal) {
    const struct {
        double normal[3];
        double expected[3][3];
    } cases[] = {
        {{0, 0, 1}, {{0, 1, 0}, {-0.8660254037844, -0.5, 0}, {0.8660254037844, -0.5, 0}}},
        // Along -x the first axis is y, the second normal x y.
        {{-1, 0, 0}, {{0, 1, 0}, {0, -0.5, -0.8660254037844}, {0, -0.5, 0.8660254037844}}},
    };
    const double centre[3] = {0, 0, 0};
    for (const auto& c : cases) {
        double points[3][3] = {};
        dnsckCirclePoints(3, 1.0, c.normal, centre, points);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(points[i][k], c.expected[i][k], 1e-9) << c.normal[0] << " point " << i;
    }
}

TEST(MirrorAuditPageNames, ComponentPathsAreQualifiedLevelByLevel) {
    const struct {
        const wchar_t* path;
        const wchar_t* expected;
    } cases[] = {
        {L"Part-3", L"Part-3@Top"},
        {L"Sub-1/Part-2", L"Sub-1@Top/Part-2@Sub"},
        {L"A-1/B-2", L"A-1@Top/B-2@A"},
        {L"X/B-2", L"X@Top/B-2@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dnsckQualifyComponentPath(c.path, L"Top"), CString(c.expected)) << kv::ToUtf8(c.path);
}

TEST(MirrorAuditPageNames, AComponentOriginAwayFromItsBoxGetsTheCalloutAtTheBoxCentre) {
    const struct {
        double box[6];
        double origin[3];
        bool outside;
    } cases[] = {
        {{0, 0, 0, 1, 1, 1}, {0.5, 0.5, 0.5}, false},
        {{0, 0, 0, 1, 1, 1}, {1 + 1e-10, 0, 0}, false}, // on a face within the tolerance
        {{0, 0, 0, 1, 1, 1}, {1.001, 0.5, 0.5}, true},
        {{1, 1, 1, 0, 0, 0}, {1.001, 0.5, 0.5}, true}, // corners in reverse order
        {{1, 1, 1, 0, 0, 0}, {-0.001, 0.5, 0.5}, true},
    };
    for (const auto& c : cases) {
        double centre[3] = {};
        EXPECT_EQ(dnsckComponentNode::OriginOutsideBox(c.box, c.origin, centre), c.outside) << c.origin[0];
        EXPECT_DOUBLE_EQ(centre[0], 0.5);
        EXPECT_DOUBLE_EQ(centre[2], 0.5);
    }
}

} // namespace
