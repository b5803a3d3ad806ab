// The Symmetry Check library in a test host: its exports, the enable rule, the settings key
// across a start and a shutdown, and a start without the resource library.
#include "MIL/MilStatus.h"
#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IDocOptions.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelView.h"
#include "host/api/IPartDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/IVertex.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckKvAsmDoc.h"
#include "tools/mirroraudit/dnsckKvPrtDoc.h"
#include "tools/mirroraudit/dnsckProgress.h"
#include "tools/mirroraudit/dnsckResultNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using namespace kv::host::builder;

// SetUp deletes this key, so a test starts without stored settings and can tell what the tool
// itself has written.
const std::wstring kKeyPath = std::wstring(kSettingsBasePath) + L"\\MirrorAudit";

// Lengths are in metres: 100 × 40 × 10 mm. The block starts at x = 0, so it is not symmetric about
// the Right Plane as CentredBlock is.
DocumentData Block() {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(0, 0, 0.1, 0.04);
    part.Extrude(L"Block", base, 0.01);
    return part.Document();
}

/// The DWORD value `name` of the tool's key; -1 when it is missing.
long long ReadDword(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    DWORD value = 0, size = sizeof(value), type = 0;
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // The wide return type keeps the marker apart from real data: a stored 0xFFFFFFFF comes back
    // as 4294967295, not as -1.
    return result == ERROR_SUCCESS ? static_cast<long long>(value) : -1;
}

// Gives 0 both for a missing key and for a key without values, so a test for 0 says that no value
// is stored, not that the key is absent.
DWORD ValueCount() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD values = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(key);
    return values;
}

/// The face's own appearance; empty when it has none.
std::vector<double> OwnAppearance(IFace2* face) {
    VARIANT values;
    VariantInit(&values);
    std::vector<double> result;
    // Only S_OK means that the face has values of its own. The array is then taken to be doubles,
    // at least nine of them, and is read without a further check.
    if (face->GetMaterialPropertyValues(&values) == S_OK) {
        double* data = nullptr;
        SafeArrayAccessData(V_ARRAY(&values), reinterpret_cast<void**>(&data));
        result.assign(data, data + 9);
        SafeArrayUnaccessData(V_ARRAY(&values));
    }
    VariantClear(&values);
    return result;
}

void SetAppearance(IFace2* face, const dnsckAppearance& appearance) {
    VARIANT values;
    VariantInit(&values);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 9);
    double* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    std::copy(appearance.values, appearance.values + 9, data);
    SafeArrayUnaccessData(array);
    V_VT(&values) = VT_ARRAY | VT_R8;
    // From here the variant owns the array, so the VariantClear at the end frees it and no
    // separate SafeArrayDestroy may follow.
    V_ARRAY(&values) = array;
    VARIANT_BOOL done = VARIANT_FALSE;
    face->SetMaterialPropertyValues(values, &done);
    VariantClear(&values);
}

/// The first two faces of the document's first solid body.
std::vector<kv::ComPtr<IFace2>> FirstFaces(IModelDoc2* doc) {
    std::vector<kv::ComPtr<IFace2>> faces;
    kv::ComPtr<IPartDoc> part;
    if (!doc || FAILED(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return faces;
    VARIANT bodies;
    VariantInit(&bodies);
    part->GetBodies(0, 0, &bodies);
    const std::vector<kv::ComPtr<IBody2>> all = kv::com::ObjectsOf<IBody2>(bodies);
    // Holds its own reference, which keeps the body alive after the variant with the array is
    // cleared.
    const kv::ComPtr<IBody2> body = all.empty() ? nullptr : all.front();
    VariantClear(&bodies);
    kv::ComPtr<IFace2> face;
    if (body)
        body->IGetFirstFace(face.GetAddressOf());
    // Stops at two faces or when the host hands out no next one. The result may therefore be
    // shorter than two, and callers check its size or emptiness first.
    while (face && faces.size() < 2) {
        faces.push_back(face);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    return faces;
}

// Gives a test its own folder, a clean registry key, a fresh host and the admin interface, but
// does not start the tool. Tests call Start themselves, because some of them need the state before
// it or a different loader folder.
class MirrorAuditAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears message box requests recorded by an earlier test, since some tests count them.
        kv::ui::ResetForTests();
        // A module starts with no resource handle of its own; an earlier case may have left one.
        AfxSetResourceHandle(nullptr);
        dnResLoader::ResetFirstHandleForTests();
        // The folder carries the test's name, so tests do not overwrite each other's documents.
        // TMPDIR has to be set in the environment.
        folder_ =
            fs::path(std::getenv("TMPDIR")) /
            ("mirroraudit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
        RegDeleteTreeW(HKEY_CURRENT_USER, kKeyPath.c_str());
        // Attach takes over the reference that `new` starts with; adding another would keep the
        // host alive after the test.
        host_.Attach(new Application);
        dnkvAdminInterface::Create();
    }
    void TearDown() override {
        // The tool goes first, while the admin interface and the loader module are still there. A
        // test may already have shut it down, hence the null test.
        if (g_pSCKApp)
            g_pSCKApp->OnAppDestroyNotify();
        // Several references may be outstanding, so they are released until the interface reports
        // itself gone; otherwise the next test would start with this one's state.
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        if (loader_)
            FreeLibrary(loader_);
    }
    /// Starts the application with the loader in `loaderFolder` (its resource libraries below).
    bool Start(const std::wstring& loaderFolder = kv::FromUtf8(KV_BIN_DIR)) {
        // Registered once per test. A second Start, as after a shutdown, reuses the module and
        // ignores the folder it is given.
        if (!loader_)
            loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", loaderFolder + L"/AddinHub.so");
        // Success needs both the return value 0 and an application object, which the tests then
        // use through g_pSCKApp without checking it.
        return dnsckInitUserDLL3(host_.Get()) == 0 && g_pSCKApp;
    }
    // Goes through a real file, so the host loads the document as it would a user's. The result is
    // null when writing or opening fails; the error and warning codes are not looked at. A caller
    // may drop the returned pointer and still work on the document as the active one.
    kv::ComPtr<IModelDoc2> Open(const DocumentData& data, const std::string& name) {
        kv::ComPtr<IModelDoc2> doc;
        const fs::path path = folder_ / name;
        if (!WriteDocumentFile(path.wstring(), data, nullptr))
            return doc;
        LONG errors = 0, warnings = 0;
        using kv::testing::Text;
        host_->OpenDocument(Text(path.wstring()), LONG(data.kind), 1, Text(L""), &errors, &warnings,
                            doc.GetAddressOf());
        return doc;
    }

    fs::path folder_;
    kv::ComPtr<IKelvane> host_;
    HMODULE loader_ = nullptr;
};

// Drives the progress reports in the order a check would and reads the dialog's controls back. The
// steps build on each other: the bar value expected after an ignored report is the one the
// previous report left.
TEST_F(MirrorAuditAppTest, ProgressMovesThroughTheSixStagesAndTheBodyDifferencePhases) {
    ASSERT_TRUE(Start());
    // Inside the check's own indicator, as the engines call them.
    std::optional<dnResLoader> resources(std::in_place);
    dnMultiProgressIndicator check(6, dnsckProgressWeights);
    // The resource loader is ended once the dialog exists, so the reports that follow run without
    // this scope.
    resources.reset();
    dnMultiProgressDlg* dialog = dnMultiProgressIndicator::Current();
    ASSERT_NE(dialog, nullptr);
    // SendMessage returns after the control has answered, so the position read is the current one.
    const auto bar = [&] {
        return int(dialog->GetDlgItem(dnMultiProgressDlg::kIdBar)->SendMessage(PBM_GETPOS));
    };
    const auto line = [&](int id) {
        CString text;
        dialog->GetDlgItemText(id, text);
        return std::wstring(text.GetString());
    };
    // Stage 0 holds the first 40 percent of the bar.
    EXPECT_TRUE(dnsckShowProgress(0, 7, L"Reading the part"));
    EXPECT_EQ(line(dnMultiProgressDlg::kIdOuterFirst), L"Reading the part");
    EXPECT_TRUE(dnsckShowProgress(1, 100, nullptr));
    // 16 is 40 percent of the 40 points that stage 0 holds.
    EXPECT_EQ(bar(), 16);
    EXPECT_TRUE(dnsckShowProgress(2, 50, nullptr)); // not a listed value: the bar stays
    EXPECT_EQ(bar(), 16);
    // The first box-clashing phase (stage 1, 5 percent after 40) counts its calls out of 10.
    const mil_status_module* bdiff = mil_status_module_of(100);
    ASSERT_NE(bdiff, nullptr);
    ASSERT_STREQ(bdiff->GetName(), "BDiff");
    // The first code announces 10 calls, the second reports the sixth.
    EXPECT_TRUE(dnsckBodyDiffProgress(bdiff->MakeCode(4), 10));
    EXPECT_TRUE(dnsckBodyDiffProgress(bdiff->MakeCode(5), 6));
    // 40 + 2.5 is 42.5, and the bar holds whole numbers, so it reads 42.
    EXPECT_EQ(bar(), 42); // 40 + 5 x 50 %
    EXPECT_EQ(line(dnMultiProgressDlg::kIdOuterFirst), L"Matching faces (1 of 3)");
    EXPECT_EQ(line(dnMultiProgressDlg::kIdInnerSecond), L"6 of 10");
    EXPECT_TRUE(dnsckBodyDiffProgress(12345, 3)) << "another module's event changes nothing";
    EXPECT_EQ(bar(), 42);
    // The end (stage 5, the last 15 percent) leaves no detail of the steps before it.
    check.SetSpinner(true);
    // Spinner and step percentage are filled on purpose, and the next line proves the spinner has
    // text. Without that, the empty text expected after the end would show nothing.
    check.SetStepPercent(50);
    ASSERT_NE(line(dnMultiProgressDlg::kIdSpinner), L"");
    EXPECT_TRUE(dnsckShowProgress(4, 100, L"Done"));
    EXPECT_EQ(bar(), 100);
    EXPECT_EQ(line(dnMultiProgressDlg::kIdOuterFirst), L"Done");
    EXPECT_EQ(line(dnMultiProgressDlg::kIdSpinner), L"");
    // A cancelled dialog stops the check at the next report.
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(dnsckShowProgress(1, 0, nullptr));
    EXPECT_FALSE(dnsckBodyDiffProgress(bdiff->MakeCode(5), 7));
}

// Loads the built module directly and never calls Start, so the command functions are tried in
// their state before initialisation.
TEST_F(MirrorAuditAppTest, ModuleExportsByNameAndOrdinalAndRegistersNothing) {
    HMODULE module = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/MirrorAudit.so").c_str());
    ASSERT_NE(module, nullptr);
    const char* names[] = {"InitUserDLL3", "DllRegisterServer", "DllUnregisterServer", "OnMirrorAudit",
                           "OnUpdateMirrorAudit"};
    // Ordinals count from 1 and the array from 0, so the order of `names` is the order of the
    // ordinals. GetProcAddress takes a small integer in place of the name pointer as an ordinal;
    // both ways must lead to the same address.
    for (int ordinal = 1; ordinal <= 5; ++ordinal) {
        FARPROC byName = GetProcAddress(module, names[ordinal - 1]);
        EXPECT_NE(byName, nullptr) << names[ordinal - 1];
        EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal))), byName);
    }
    // Before InitUserDLL3 the command is unavailable and does nothing.
    auto update = reinterpret_cast<int (*)()>(GetProcAddress(module, "OnUpdateMirrorAudit"));
    auto command = reinterpret_cast<void (*)()>(GetProcAddress(module, "OnMirrorAudit"));
    EXPECT_EQ(update(), 0);
    command();
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    EXPECT_EQ(registerServer(), S_OK);
    // Registration reports success yet leaves no value under the tool's key.
    EXPECT_EQ(ValueCount(), 0u);
    FreeLibrary(module);
}

TEST_F(MirrorAuditAppTest, FirstStartUsesDefaultsAndShutdownWritesAllTenValues) {
    ASSERT_TRUE(Start());
    // Refers into the running application's settings, so it must not be read after the shutdown
    // further down; later checks go through g_pSCKApp again.
    const dnsckSettingValues& values = *g_pSCKApp->GetSettings();
    EXPECT_EQ(values.planeDefinition, 0);
    // Colours are packed with red in the lowest byte, so 0xFF is red, 0xFF00 green and 0xFF0000
    // blue.
    EXPECT_EQ(values.uniqueFaceColor, 0xFFu);
    EXPECT_EQ(values.symmetricFaceColor, 0xFF00u);
    EXPECT_EQ(values.unsymmetricFaceColor, 0xFFFFu);
    EXPECT_EQ(values.symmetricComponentColor, 0xFF0000u);
    EXPECT_EQ(values.unsymmetricComponentColor, 0xFF00FFu);
    EXPECT_EQ(values.treatSubAsmAsComponent, 0);
    // Nothing is written while the tool runs.
    g_pSCKApp->GetSettings()->symmetricFaceColor = 0x123456;
    // One colour and the flag are changed while the other settings keep their defaults, so the
    // table below shows that changed and unchanged values are both saved.
    g_pSCKApp->GetSettings()->treatSubAsmAsComponent = -1;
    EXPECT_EQ(ValueCount(), 0u);
    g_pSCKApp->OnAppDestroyNotify();
    // The shutdown also clears the global pointer, which lets Start below build a new application
    // that has to read the registry.
    ASSERT_EQ(g_pSCKApp, nullptr);

    EXPECT_EQ(ValueCount(), 10u);
    // Names eight of the ten values. The flag -1 is stored by its low 16 bits, 0xFFFF, which reads
    // back as 65535.
    const struct {
        const wchar_t* name;
        long long value;
    } saved[] = {{L"Definedby", 0},
                 {L"Unique face color", 0xFF},
                 {L"Symmetric face color", 0x123456},
                 {L"UnSymmetric face color", 0xFFFF},
                 {L"AdditionalViewsOpt", 0},
                 {L"Symmetric component color", 0xFF0000},
                 {L"UnSymmetric component color", 0xFF00FF},
                 {L"Treat subasm as component", 65535}};
    for (const auto& row : saved)
        EXPECT_EQ(ReadDword(row.name), row.value) << kv::ToUtf8(row.name);

    // The next start reads the low 16 bits of the flag back as the host's true.
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_pSCKApp->GetSettings()->treatSubAsmAsComponent, -1);
    EXPECT_EQ(g_pSCKApp->GetSettings()->symmetricFaceColor, 0x123456u);
}

// A start without resources still succeeds and the tool runs on its built-in defaults. What is
// lost is the settings key, so changes cannot be stored.
TEST_F(MirrorAuditAppTest, MissingResourceLibraryIsReportedOnceAndKeepsDefaults) {
    const fs::path empty = folder_ / "install";
    fs::create_directories(empty);
    ASSERT_TRUE(Start(empty.wstring()));
    std::vector<kv::ui::Request> asked = kv::ui::Requests();
    // Exactly one request: the failure is reported once, not again by later parts of the start.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find(L"MirrorAuditResu.dll : Resource dll could not be loaded"),
              std::wstring::npos)
        << kv::ToUtf8(asked[0].text);
    EXPECT_EQ(g_pSCKApp->GetSettingsKey(), nullptr);
    EXPECT_EQ(g_pSCKApp->GetSettings()->uniqueFaceColor, 0xFFu);
    g_pSCKApp->OnAppDestroyNotify();
    // With no settings key the shutdown has nowhere to write, so the registry stays empty.
    EXPECT_EQ(ValueCount(), 0u);
}

// Moves through the states in turn: no document, a part without a body, a part with one, and that
// same part while another tool is marked as running.
TEST_F(MirrorAuditAppTest, CommandIsAvailableOnlyForAPartWithABody) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 0); // no document
    dnsckOnMirrorAudit();                     // does nothing, silently
    // A part builder without features gives a document that has no body.
    ASSERT_TRUE(Open(PartBuilder().Document(), "empty.kvlprt"));
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 0);
    ASSERT_TRUE(Open(Block(), "block.kvlprt"));
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 1);
    // While another tool of the suite runs the command is greyed.
    GetAdmin()->SetToolRunning(3);
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 0);
    GetAdmin()->ReSetToolRunning(3);
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 1);
    // Covers the whole test, including the command called without a document: none of it may open
    // a message box.
    EXPECT_TRUE(kv::ui::Requests().empty());
}

TEST_F(MirrorAuditAppTest, FaceColourFollowsKindAndRestoreGivesBackTheOwnAppearance) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(Block(), "block.kvlprt");
    std::vector<kv::ComPtr<IFace2>> faces = FirstFaces(doc.Get());
    ASSERT_EQ(faces.size(), 2u);
    const dnsckAppearance red = dnsckColorToAppearance(0x0000FF);
    const dnsckAppearance green = dnsckColorToAppearance(0x00FF00);
    // The first three values are the colour channels as fractions; the other six are the same
    // fixed values whatever the colour.
    EXPECT_EQ(std::vector<double>(red.values, red.values + 9),
              (std::vector<double>{1.0, 0.0, 0.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5}));
    const dnsckAppearance odd = dnsckColorToAppearance(0x123456);
    // The lowest byte goes to red: 0x56 is 86, and 86 / 255 is about 0.337. A colour with three
    // different bytes would show a swapped channel, which pure red or green could hide in part.
    EXPECT_DOUBLE_EQ(odd.values[0], 0x56 / 255.0);
    EXPECT_DOUBLE_EQ(odd.values[1], 0x34 / 255.0);
    EXPECT_DOUBLE_EQ(odd.values[2], 0x12 / 255.0);

    // Crosses a face with and without its own red with a known and an unknown kind. The last row
    // shows that a face loses its own colour even when the kind has none to give, and Restore must
    // still bring the red back.
    const struct {
        bool ownRed;
        int kind;
        std::vector<double> shown;
    } cases[] = {
        {false, dnsckSymmetric, std::vector<double>(green.values, green.values + 9)},
        {true, dnsckSymmetricPair, std::vector<double>(green.values, green.values + 9)},
        {false, 5, {}}, // no colour for an unknown kind
        {true, 5, {}},
    };
    for (const auto& c : cases) {
        IFace2* face = faces[0].Get();
        VARIANT_BOOL done = VARIANT_FALSE;
        // The face is shared by all cases, so it is first stripped of whatever the case before
        // left on it.
        face->RemoveMaterialProperty(&done);
        if (c.ownRed)
            SetAppearance(face, red);
        FACENODE node;
        // The face already has its own look when the record receives it, so the record can give
        // that look back later.
        node.SetFace(face);
        node.kind = c.kind;
        node.ApplyColour();
        // Set by hand here because ApplyColour leaves the flag to its caller; in the tree,
        // ColourOnce does this.
        node.shown = 1;
        EXPECT_EQ(OwnAppearance(face), c.shown) << c.kind << c.ownRed;
        node.Restore();
        // With the flag back at 0, ColourOnce would colour this record again at the next pick.
        EXPECT_EQ(node.shown, 0);
        EXPECT_EQ(OwnAppearance(face),
                  c.ownRed ? std::vector<double>(red.values, red.values + 9) : std::vector<double>())
            << c.kind << c.ownRed;
    }

    // A colour changed between two nodes colours only the later one with it.
    FACENODE first, second;
    first.SetFace(faces[0].Get());
    second.SetFace(faces[1].Get());
    first.ApplyColour(); // unique: red by default
    // Changed between the two calls to show that the setting is read when a colour is applied and
    // that a face coloured earlier is not repainted.
    g_pSCKApp->GetSettings()->uniqueFaceColor = 0x00FF00;
    second.ApplyColour();
    EXPECT_EQ(OwnAppearance(faces[0].Get()), std::vector<double>(red.values, red.values + 9));
    EXPECT_EQ(OwnAppearance(faces[1].Get()), std::vector<double>(green.values, green.values + 9));
    // Both faces get their look back before the records go out of scope.
    first.Restore();
    second.Restore();
}

TEST_F(MirrorAuditAppTest, MacroRecordingIsBlockedOnlyWhileACheckRuns) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> first = Open(Block(), "first.kvlprt");
    ASSERT_TRUE(Open(Block(), "second.kvlprt"));
    // The fixture's host is the real Application object, so the cast is valid. The reference
    // follows the journal as it grows, and each count sees its latest lines.
    const std::vector<std::wstring>& journal = static_cast<Application*>(host_.Get())->MacroJournal().Lines();
    auto count = [&journal](const wchar_t* line) { return std::count(journal.begin(), journal.end(), line); };
    // Documents merely open leave the user's recording alone.
    EXPECT_EQ(count(L"#IF 0 THEN"), 0);

    // Belongs to the second document, the one opened last; the first stays open without a check.
    dnsckDoc* doc = g_pSCKApp->GetActiveCheckDoc();
    ASSERT_NE(doc, nullptr);
    dnsckOnMirrorAudit();
    EXPECT_TRUE(doc->IsCheckRunning());
    // The opening line without its closing one: what the check does to the model now falls inside
    // a block the macro skips.
    EXPECT_EQ(count(L"#IF 0 THEN"), 1);
    EXPECT_EQ(count(L"#END IF"), 0);

    // Closing the checked document ends the check and its block; closing the other one changes
    // nothing more.
    BSTR title = nullptr;
    first->GetTitle(&title);
    kv::ComPtr<IModelDoc2> active;
    host_->GetActiveDocument(active.GetAddressOf());
    BSTR activeTitle = nullptr;
    active->GetTitle(&activeTitle);
    // The host closes by title, and the active document is the checked one. Closing it has to
    // write the missing end line.
    host_->CloseDocument(activeTitle);
    EXPECT_EQ(count(L"#END IF"), 1);
    host_->CloseDocument(title);
    EXPECT_EQ(count(L"#IF 0 THEN"), 1);
    // Still one of each: closing the unchecked document must not write a second end line, which
    // would leave the macro unbalanced.
    EXPECT_EQ(count(L"#END IF"), 1);
    SysFreeString(title);
    SysFreeString(activeTitle);
}

TEST_F(MirrorAuditAppTest, IsolateBodyHidesEveryOtherBody) {
    ASSERT_TRUE(Start());
    PartBuilder builder;
    builder.Extrude(L"Left", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01, 0.01), 0.01);
    // The gap from x = 0.01 to 0.03 keeps the two extrusions from touching, so the part has two
    // bodies.
    builder.Extrude(L"Right", Sketch(SketchPlane::Front()).Rectangle(0.03, 0, 0.04, 0.01), 0.01);
    kv::ComPtr<IModelDoc2> doc = Open(builder.Document(), "two.kvlprt");
    ASSERT_TRUE(doc);
    kv::ComPtr<IPartDoc> part;
    ASSERT_EQ(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())), S_OK);
    auto bodies = [&part] {
        std::vector<kv::ComPtr<IBody2>> result;
        VARIANT list;
        VariantInit(&list);
        part->GetBodies(-1, VARIANT_FALSE, &list);
        for (const kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(list))
            result.push_back(body);
        VariantClear(&list);
        return result;
    };
    std::vector<kv::ComPtr<IBody2>> all = bodies();
    ASSERT_EQ(all.size(), 2u);
    dnsckDoc* checkDoc = g_pSCKApp->GetActiveCheckDoc();
    ASSERT_NE(checkDoc, nullptr);
    dnsckOnMirrorAudit();
    EXPECT_EQ(checkDoc->IsolateBody(all[0].Get()), 1);
    // Each flag starts with the opposite of the value expected below, so a call that leaves it
    // untouched fails the test.
    VARIANT_BOOL first = VARIANT_FALSE, second = VARIANT_TRUE;
    all[0]->get_Visible(&first);
    all[1]->get_Visible(&second);
    EXPECT_NE(first, VARIANT_FALSE);
    EXPECT_EQ(second, VARIANT_FALSE);
    // The tool's own visibility changes are not handed on as rebuild events.
    EXPECT_EQ(dnsckRebuildNotify, 1);
}

/// "type name" of every feature of the document's tree, sub-features after their feature.
std::vector<std::wstring> TreeOf(IModelDoc2* doc) {
    std::vector<std::wstring> tree;
    for (LONG i = 0;; ++i) {
        kv::ComPtr<IFeature> feature;
        // The index runs on until the host has no feature for it; there is no count to ask for
        // first.
        if (doc->GetFeatureAt(i, feature.GetAddressOf()) != S_OK || !feature)
            break;
        BSTR type = nullptr, name = nullptr;
        feature->GetTypeName(&type);
        feature->get_Name(&name);
        // A null BSTR is a valid empty string, but building a std::wstring from it would not be,
        // hence the tests.
        tree.push_back(std::wstring(type ? type : L"") + L" " + (name ? name : L""));
        SysFreeString(type);
        SysFreeString(name);
    }
    return tree;
}

/// A 100 × 40 × 10 mm block centred on "Right Plane".
DocumentData CentredBlock() {
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(-0.05, 0, 0.05, 0.04), 0.01);
    return part.Document();
}

// With `append` the new pick joins the current selection; without it a new selection starts. False
// means that the host did not select the name.
bool Select(IModelDoc2* doc, const wchar_t* name, const wchar_t* type, bool append) {
    VARIANT_BOOL selected = VARIANT_FALSE;
    doc->SelectByID(kv::testing::Text(name), kv::testing::Text(type), 0, 0, 0, append ? 1 : 0, 0, nullptr, 0,
                    &selected);
    return selected != VARIANT_FALSE;
}

TEST_F(MirrorAuditAppTest, APartRunDeletesExactlyTheGeometryItMadeAndKeepsTheUsersOwn) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(CentredBlock(), "centred.kvlprt");
    ASSERT_TRUE(doc);
    // Taken before the check starts, so it holds only the document's own features.
    const std::vector<std::wstring> before = TreeOf(doc.Get());
    // The cast gives null unless the tool made its part wrapper for this document, which the next
    // line checks.
    auto* check = dynamic_cast<dnsckKvPrtDoc*>(g_pSCKApp->GetActiveCheckDoc());
    ASSERT_NE(check, nullptr);
    check->StartCheck();
    ASSERT_NE(check->GetPMPage(), nullptr);
    check->SetPlaneDefinition(0);
    ASSERT_TRUE(Select(doc.Get(), L"Right Plane", L"PLANE", false));
    // Called by hand after the pick, so that the check takes up the selection before it runs.
    check->OnSelectionChanged();
    ASSERT_TRUE(check->RunCheck());
    EXPECT_TRUE(check->HasFinishedRun());
    const dnsckFaceResults results = check->TakeFaceResults();
    // The four faces the plane cuts are their own mirror images; the two ends are a pair.
    EXPECT_EQ(results.selfSymmetric.size(), 4u);
    EXPECT_EQ(results.symmetricA.size(), 1u);
    EXPECT_EQ(results.symmetricB.size(), 1u);
    EXPECT_TRUE(results.unsymmetric.empty() && results.uniqueA.empty() && results.uniqueB.empty());
    // The sketch, surface and coordinate system of the run are gone, the user's sketch stays.
    EXPECT_EQ(TreeOf(doc.Get()), before);
    // The reset comes after the results have been read and must also let go of the body.
    check->ResetCheck();
    EXPECT_EQ(check->GetBody(), nullptr);
}

// Resolves planes from picks without running a check. The edges of 0.04 along the axes make the
// expected points easy to work out, and the tree comparison at the end of each case catches a
// plane left behind.
TEST_F(MirrorAuditAppTest, ThePlaneFollowsItsDefinitionAndOnlyABuiltPlaneIsDeleted) {
    ASSERT_TRUE(Start());
    PartBuilder builder;
    builder.Extrude(L"Cube", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.04), 0.04);
    kv::ComPtr<IModelDoc2> doc = Open(builder.Document(), "planes.kvlprt");
    ASSERT_TRUE(doc);
    auto* check = dynamic_cast<dnsckDoc*>(g_pSCKApp->GetActiveCheckDoc());
    ASSERT_NE(check, nullptr);
    check->StartCheck();
    const std::vector<std::wstring> before = TreeOf(doc.Get());

    // The cube's vertices and faces, found by where they lie.
    std::vector<kv::ComPtr<IVertex>> vertices;
    std::vector<kv::ComPtr<IFace2>> faces;
    {
        // Starts from the first face and follows the host's chain of faces; FirstFaces itself
        // would stop after two.
        std::vector<kv::ComPtr<IFace2>> first = FirstFaces(doc.Get());
        ASSERT_FALSE(first.empty());
        for (kv::ComPtr<IFace2> face = first[0]; face;) {
            faces.push_back(face);
            VARIANT edges;
            VariantInit(&edges);
            face->GetEdges(&edges);
            for (const kv::ComPtr<IEdge>& edge : kv::com::ObjectsOf<IEdge>(edges)) {
                kv::ComPtr<IVertex> ends[2];
                edge->IGetStartVertex(ends[0].GetAddressOf());
                edge->IGetEndVertex(ends[1].GetAddressOf());
                // A cube corner is met again through several edges and faces, so a vertex already
                // in the list is skipped.
                for (auto& end : ends)
                    if (end && std::find(vertices.begin(), vertices.end(), end) == vertices.end())
                        vertices.push_back(end);
            }
            VariantClear(&edges);
            kv::ComPtr<IFace2> next;
            face->IGetNextFace(next.GetAddressOf());
            face = next;
        }
    }
    // The returned pointer is not counted; it stays valid because `vertices` holds the reference.
    // No vertex within 1e-9 gives null, which the loop over the picks stops on.
    auto vertexAt = [&](std::array<double, 3> at) -> IUnknown* {
        for (auto& vertex : vertices) {
            double p[3];
            vertex->IGetPoint(p);
            if (std::fabs(p[0] - at[0]) + std::fabs(p[1] - at[1]) + std::fabs(p[2] - at[2]) < 1e-9)
                return vertex.Get();
        }
        return nullptr;
    };
    auto faceAtZ = [&](double z) -> IUnknown* {
        for (auto& face : faces) {
            double box[6];
            face->IGetBox(box);
            // Both z limits of the box must equal z, which only a face lying flat at that height
            // meets. The side faces run from 0 to 0.04 and are passed over.
            if (std::fabs(box[2] - z) < 1e-9 && std::fabs(box[5] - z) < 1e-9)
                return face.Get();
        }
        return nullptr;
    };
    kv::ComPtr<IFeature> frontPlane, topPlane;
    ASSERT_TRUE(Select(doc.Get(), L"Front Plane", L"PLANE", false));
    ASSERT_TRUE(Select(doc.Get(), L"Top Plane", L"PLANE", true));
    {
        kv::ComPtr<IDispatch> object;
        kv::ComPtr<ISelectionManager> selection;
        doc->GetSelectionManager(selection.GetAddressOf());
        // Selected objects are numbered from 1 in the order picked: first the front plane, then
        // the top plane.
        selection->GetSelectedObject(1, -1, object.GetAddressOf());
        object.As(frontPlane);
        // Releases the first object before the pointer is filled again; otherwise its reference
        // would be lost.
        selection->GetSelectedObject(2, -1, object.ReleaseAndGetAddressOf());
        object.As(topPlane);
    }

    // The expected values follow from the picks. Vertices (0, 0, 0) and (0.04, 0, 0) give the
    // midpoint (0.02, 0, 0) and a normal along x. In the case with three picks, the last two give
    // (0, 0.02, 0.04) and y, while the first two would have given (0.02, 0.02, 0.02). Rows with
    // `made` false leave point and normal unused.
    const struct {
        const char* what;
        int mode;
        std::vector<std::pair<int, IUnknown*>> picks; ///< type code and entity, in order
        bool made;
        std::array<double, 3> on;     ///< a point of the plane
        std::array<double, 3> normal; ///< up to its sense
    } cases[] = {
        {"selected plane", 0, {{4, frontPlane.Get()}}, true, {0, 0, 0}, {0, 0, 1}},
        {"bisector of two vertices",
         2,
         {{3, vertexAt({0, 0, 0})}, {3, vertexAt({0.04, 0, 0})}},
         true,
         {0.02, 0, 0},
         {1, 0, 0}},
        {"bisector of a line along (1, 1, 1)",
         2,
         {{3, vertexAt({0, 0, 0})}, {3, vertexAt({0.04, 0.04, 0.04})}},
         true,
         {0.02, 0.02, 0.02},
         {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)}},
        {"only the last two count",
         2,
         {{3, vertexAt({0.04, 0.04, 0})}, {3, vertexAt({0, 0, 0.04})}, {3, vertexAt({0, 0.04, 0.04})}},
         true,
         {0, 0.02, 0.04},
         {0, 1, 0}},
        {"one point", 2, {{3, vertexAt({0, 0, 0})}}, false, {}, {}},
        {"mid-plane of two parallel faces",
         1,
         {{2, faceAtZ(0)}, {2, faceAtZ(0.04)}},
         true,
         {0, 0, 0.02},
         {0, 0, 1}},
        {"a plane and a face square to it", 1, {{4, topPlane.Get()}, {2, faceAtZ(0.04)}}, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dnsckSelections* selections = check->GetItemList();
        // Cases share one selection list, so the picks of the case before are dropped before the
        // mode changes and new ones are added.
        selections->Clear();
        check->SetPlaneDefinition(c.mode);
        for (const auto& [type, entity] : c.picks) {
            ASSERT_NE(entity, nullptr);
            selections->AddUnique(type, entity);
        }
        selections->ResolvePlane();
        IRefPlane* plane = selections->GetRefPlane();
        // Entity and plane must both be there for a case that makes a plane; for the others at
        // least one has to be missing.
        ASSERT_EQ(selections->GetPlaneEntity() != nullptr && plane != nullptr, c.made);
        if (c.made) {
            double record[9] = {};
            plane->GetRecord(record);
            // The record starts with a point of the plane, followed by its normal. The product of
            // two unit normals is 1 or -1 when they are parallel, and the absolute value accepts
            // either direction.
            const double along = record[3] * c.normal[0] + record[4] * c.normal[1] + record[5] * c.normal[2];
            EXPECT_NEAR(std::fabs(along), 1.0, 1e-9);
            // Distance of the expected point from the plane along its normal. The plane's own
            // point may lie anywhere on it, so the two points are not compared directly.
            EXPECT_NEAR((c.on[0] - record[0]) * record[3] + (c.on[1] - record[1]) * record[4] +
                            (c.on[2] - record[2]) * record[5],
                        0.0, 1e-9);
        }
        selections->DeleteBuiltPlane();
        // A built plane goes again; a selected one is never deleted.
        EXPECT_EQ(TreeOf(doc.Get()), before);
    }
}

/// A 30 × 20 × 10 mm plate on the +x side of its origin, or on the -x side.
DocumentData Plate(bool negative) {
    PartBuilder part;
    part.Extrude(
        L"Plate",
        Sketch(SketchPlane::Front()).Rectangle(negative ? -0.03 : 0.0, 0, negative ? 0.0 : 0.03, 0.02), 0.01);
    return part.Document();
}

// An entry gives the component's name, its part file and its offset along x. The assembly only
// refers to the files, so they must be written to disk before it is opened.
DocumentData AssemblyWith(const std::vector<std::pair<std::wstring, std::pair<fs::path, double>>>& placed) {
    DocumentData data;
    data.kind = DocumentKind::Assembly;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    // The document data starts without features, so the plane that the tests select by name is
    // added by hand.
    FeatureData right;
    right.typeName = L"RefPlane";
    right.name = L"Right Plane";
    const SketchPlane plane = SketchPlane::Right();
    right.values[L"Record"] = std::vector<double>(plane.record.begin(), plane.record.end());
    data.features.push_back(right);
    for (const auto& [name, where] : placed) {
        ComponentData component;
        component.name = name;
        component.modelPath = where.first.wstring();
        component.configuration = L"Default";
        // Element 9 is the x part of the translation, the same element the component node reads as
        // the origin's x.
        component.transform[9] = where.second;
        data.components.push_back(component);
    }
    return data;
}

std::vector<double> AssemblyLook(IModelDoc2* doc) {
    kv::ComPtr<IDocOptions> options;
    doc->GetOptionsObject(options.GetAddressOf());
    // Filled with -1 first, so a read that fails cannot pass for a stored look.
    std::vector<double> look(9, -1.0);
    options->GetAppearance(1, 0, 0, look.data());
    return look;
}

TEST_F(MirrorAuditAppTest, AnAssemblyRunPairsMirroredComponentsAndGivesItsOwnLookBack) {
    ASSERT_TRUE(Start());
    const fs::path left = folder_ / "left.kvlprt", right = folder_ / "right.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(left.wstring(), Plate(false), nullptr));
    ASSERT_TRUE(WriteDocumentFile(right.wstring(), Plate(true), nullptr));

    // One component cannot be checked: the tool says so and keeps the document.
    kv::ComPtr<IModelDoc2> single = Open(AssemblyWith({{L"Left-1", {left, 0.01}}}), "single.kvlasm");
    ASSERT_TRUE(single);
    dnsckDoc* lone = g_pSCKApp->GetActiveCheckDoc();
    ASSERT_NE(lone, nullptr);
    {
        // The script answers the expected message box, and AllUsed afterwards proves that the box
        // did appear with this text.
        kv::ui::ScopedScript script;
        script.msgbox().text(L"The check needs at least two components that can take part.").answer(IDOK);
        lone->StartCheck();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    EXPECT_EQ(lone->GetPMPage(), nullptr);
    // Too few components only keeps the page from opening; the document's wrapper stays
    // registered, unlike the one of a part without bodies.
    EXPECT_EQ(g_pSCKApp->GetActiveCheckDoc(), lone);

    // The left plate covers x from 0.01 to 0.04 and the right one from -0.04 to -0.01, so they
    // mirror each other across the Right Plane.
    kv::ComPtr<IModelDoc2> doc =
        Open(AssemblyWith({{L"Left-1", {left, 0.01}}, {L"Right-1", {right, -0.01}}}), "pair.kvlasm");
    ASSERT_TRUE(doc);
    // Differs from the neutral look, so the comparison at the end can tell a restored look from
    // one that was left neutral.
    const std::vector<double> own = {0.1, 0.2, 0.3, 1, 1, 0.5, 0.4, 0, 0};
    {
        kv::ComPtr<IDocOptions> options;
        doc->GetOptionsObject(options.GetAddressOf());
        options->SetAppearance(own.data(), 1, 0, 0);
    }
    const std::vector<std::wstring> before = TreeOf(doc.Get());
    auto* check = dynamic_cast<dnsckKvAsmDoc*>(g_pSCKApp->GetActiveCheckDoc());
    ASSERT_NE(check, nullptr);
    check->StartCheck();
    ASSERT_NE(check->GetPMPage(), nullptr);
    check->SetPlaneDefinition(0);
    ASSERT_TRUE(Select(doc.Get(), L"Right Plane", L"PLANE", false));
    check->OnSelectionChanged();
    // The second run starts while the neutral look is already showing. If it saved that look as
    // the assembly's own, the comparison after the loop would fail.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(check->RunCheck());
        const dnsckComponentResults results = check->TakeComponentResults();
        EXPECT_EQ(results.pairsA.size(), 1u);
        EXPECT_EQ(results.pairsB.size(), 1u);
        EXPECT_TRUE(results.unmatched.empty());
        // The 3D sketch and the coordinate system of the run are gone again.
        EXPECT_EQ(TreeOf(doc.Get()), before);
        // The neutral look stays on after a run; taking the results does not end it.
        EXPECT_EQ(AssemblyLook(doc.Get()),
                  std::vector<double>(dnsckKvAsmDoc::kNeutralLook, dnsckKvAsmDoc::kNeutralLook + 9));
        check->ResetCheck();
        // The plane is picked again after the reset, as the next run needs a selection to start
        // from.
        ASSERT_TRUE(Select(doc.Get(), L"Right Plane", L"PLANE", false));
        check->OnSelectionChanged();
    }
    // The second run kept the assembly's own look, which comes back with the wrapper's end.
    g_pSCKApp->OnDocDestroyNotify(check);
    EXPECT_EQ(AssemblyLook(doc.Get()), own);
}

TEST_F(MirrorAuditAppTest, TheCommandIsAvailableForAShownAssemblyWithAPartBody) {
    ASSERT_TRUE(Start());
    const fs::path left = folder_ / "left.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(left.wstring(), Plate(false), nullptr));
    kv::ComPtr<IModelDoc2> doc = Open(AssemblyWith({{L"Left-1", {left, 0.01}}}), "shown.kvlasm");
    ASSERT_TRUE(doc);
    // One component is enough for the command to be offered; the demand for two comes only when
    // the check starts.
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 1);
    doc->put_Visible(VARIANT_FALSE);
    EXPECT_EQ(dnsckOnUpdateMirrorAudit(), 0);
}

TEST_F(MirrorAuditAppTest, TheCheckShowsShadedFacesAndGivesTheDisplayBack) {
    ASSERT_TRUE(Start());
    // The first row already has the display the check sets, so nothing should change there; the
    // others differ in mode, edges or toggle, and all three must come back.
    const struct {
        LONG mode;
        bool edges;
        bool appToggle;
    } cases[] = {{2, false, true}, {3, false, false}, {5, true, false}, {4, true, true}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The running number gives each case its own file, so no case meets the display state of
        // an earlier document.
        kv::ComPtr<IModelDoc2> doc = Open(CentredBlock(), "display" + std::to_string(++number) + ".kvlprt");
        ASSERT_TRUE(doc);
        doc->SetDisplayMode(c.mode, VARIANT_TRUE);
        doc->SetDisplayMode(6, c.edges ? VARIANT_TRUE : VARIANT_FALSE);
        host_->SetUserPreferenceToggle(136, c.appToggle ? VARIANT_TRUE : VARIANT_FALSE);
        kv::ComPtr<IModelView> view;
        doc->GetActiveView(view.GetAddressOf());
        ASSERT_TRUE(view);
        auto on = [&view](LONG mode) {
            VARIANT_BOOL shown = VARIANT_FALSE;
            view->get_DisplayMode(mode, &shown);
            return shown != VARIANT_FALSE;
        };
        dnsckDoc* check = g_pSCKApp->GetActiveCheckDoc();
        ASSERT_NE(check, nullptr);
        check->StartCheck();
        VARIANT_BOOL toggle = VARIANT_FALSE;
        host_->GetUserPreferenceToggle(136, &toggle);
        // The same three states are expected in every case, whatever the user had set before.
        EXPECT_TRUE(on(2) && !on(6) && toggle != VARIANT_FALSE);
        check->RestoreDisplayState();
        host_->GetUserPreferenceToggle(136, &toggle);
        EXPECT_TRUE(on(c.mode));
        EXPECT_EQ(on(6), c.edges);
        EXPECT_EQ(toggle != VARIANT_FALSE, c.appToggle);
    }
}

TEST_F(MirrorAuditAppTest, ACheckWithoutBodyOrPlaneSaysWhyAndChangesNothing) {
    ASSERT_TRUE(Start());
    // A part without bodies: the page does not open and the tool lets go of the document.
    ASSERT_TRUE(Open(PartBuilder().Document(), "nothing.kvlprt"));
    dnsckDoc* empty = g_pSCKApp->GetActiveCheckDoc();
    ASSERT_NE(empty, nullptr);
    // Read before the check starts, as the refused check removes this document from the tool;
    // `empty` must not be used after that.
    const int documents = g_pSCKApp->GetDocCount();
    {
        kv::ui::ScopedScript script;
        script.msgbox().text(L"The part has no body to check.").answer(IDOK);
        empty->StartCheck();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    EXPECT_EQ(g_pSCKApp->GetDocCount(), documents - 1);

    kv::ComPtr<IModelDoc2> doc = Open(CentredBlock(), "noplane.kvlprt");
    ASSERT_TRUE(doc);
    dnsckDoc* check = g_pSCKApp->GetActiveCheckDoc();
    check->StartCheck();
    const std::vector<std::wstring> before = TreeOf(doc.Get());
    const struct {
        int mode;
        const wchar_t* text;
    } cases[] = {
        {0, L"Select a reference plane as the symmetry plane."},
        {1, L"Select two parallel planar faces or planes: the symmetry plane lies midway between them."},
        {2, L"Select two points: the symmetry plane lies midway between them, square to the line joining "
            L"them."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The setting and the open check are given the same mode, so the message cannot depend on
        // which of the two is asked.
        g_pSCKApp->GetSettings()->planeDefinition = c.mode;
        check->SetPlaneDefinition(c.mode);
        kv::ui::ScopedScript script;
        script.msgbox().text(c.text).answer(IDOK);
        EXPECT_FALSE(check->RunCheck());
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_FALSE(check->HasFinishedRun());
        // A refused run must not leave a sketch, plane or other helper feature in the tree.
        EXPECT_EQ(TreeOf(doc.Get()), before);
    }
    // A hidden body cannot be checked.
    VARIANT_BOOL done = VARIANT_FALSE;
    check->ResetCheck();
    // No plane is picked at this point either, yet the script expects only the message about the
    // hidden body, so that test has to come before the one for the plane.
    check->GetItemList()->Clear();
    kv::ComPtr<IBody2> body;
    {
        std::vector<kv::ComPtr<IFace2>> faces = FirstFaces(doc.Get());
        ASSERT_FALSE(faces.empty());
        // The body is reached through one of its faces, and its reference outlives the face list
        // of this block.
        faces[0]->IGetBody(body.GetAddressOf());
    }
    ASSERT_NE(body.Get(), nullptr);
    body->HideBody(VARIANT_TRUE, &done);
    kv::ui::ScopedScript script;
    script.msgbox().text(L"The body is hidden. Show it to check it.").answer(IDOK);
    EXPECT_FALSE(check->RunCheck());
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
}

} // namespace
