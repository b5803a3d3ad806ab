/*
 * Brings the tool up inside a test host, with small parts built in code for it to check. SetUp
 * clears state that can outlive a test in the same process, then registers the loader, attaches a
 * host application and registers the tree control. A test goes on with Start, Open and, for
 * scripts, Automation, in that order; ScriptOnChamferedBlock does all three and also opens a
 * session. TearDown lets go of the automation object before it shuts the application down and
 * frees the libraries.
 */
#include "tools/shapeaudit/tests/ShapeAuditFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/files/DocumentFile.h"
#include "host/model/CallLog.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckEntry.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckkvInterface.h"

#include <cmath>
#include <cstdlib>

namespace shapeaudit_test {

using namespace kv::host;
using namespace kv::host::builder;

DocumentData ChamferedBlock() {
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(0, 0, 0.02, 0.01);
    part.Extrude(L"Block", base, 0.005);
    // Lengths are in metres. The point picks the edge by its middle, at x = 0.01 of 0.02. Cutting
    // 0.00005 off both sides leaves a slanted edge of about 0.00007 at each end, so a limit of
    // 0.0001 finds exactly two short edges.
    part.Chamfer(L"Chamfer", {EdgeAt(0.01, 0, 0.005)}, 0.00005);
    return part.Document();
}

DocumentData KnifePrism() {
    PartBuilder part;
    Sketch section(SketchPlane::Front());
    // Half the tip angle is 1.5 degrees, so half the far side is 0.02 * tan(1.5 degrees), about
    // 0.00052, and the corner at the origin opens by 3 degrees.
    const double length = 0.02, half = length * std::tan(1.5 * 3.141592653589793 / 180);
    section.Polygon({{0, 0}, {length, -half}, {length, half}});
    part.Extrude(L"Prism", section, 0.01);
    return part.Document();
}

std::wstring ReadReportPage(const fs::path& path) {
    const auto bytes = kv::text::ReadBytes(path.string());
    std::wstring text;
    if (!bytes)
        return text;
    // Joins the bytes in pairs, low byte first: 0x41 0x00 gives 'A'. An odd last byte is dropped,
    // and the uint8_t casts keep bytes from 0x80 up from being sign-extended into the other half.
    for (size_t i = 0; i + 1 < bytes->size(); i += 2)
        text.push_back(wchar_t(uint8_t((*bytes)[i]) | uint8_t((*bytes)[i + 1]) << 8));
    return text;
}

void ShapeAuditTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ = fs::path(std::getenv("TMPDIR")) /
              ("shapeaudit-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_); // what an earlier run of the test in this process left there
    fs::create_directories(folder_);
    // A freshly loaded tool has no script session open and the host's call log is empty; an
    // earlier case in this process may have left either behind.
    g_bGCKSessionOpen = false;
    kv::host::CallLog::Instance().SetEnabled(false);
    kv::host::CallLog::Instance().Clear();
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    // Every test starts from a registry without the tool's key (one program may run several).
    RegDeleteTreeW(HKEY_CURRENT_USER,
                   (std::wstring(kSettingsBasePath) + L"\\" + dngck::kSettingsName).c_str());
    host_.Attach(new Application);
    dnkvAdminInterface::Create();
    // The results page hosts the tree control by its ProgID.
    tree_ = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/TreePanelCtl.so").c_str());
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(tree_, "DllRegisterServer"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // tree control.
    ASSERT_TRUE(registerServer && registerServer() == S_OK);
}

void ShapeAuditTest::TearDown() {
    // The fixture's reference goes first, so it no longer counts as a client when the application
    // is told to shut down.
    automation_ = nullptr;
    if (g_pGCKApp)
        g_pGCKApp->OnAppDestroyNotify();
    // Releases until the object reports itself gone, however many references the test left on it.
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    FreeLibrary(loader_);
    FreeLibrary(tree_);
}

bool ShapeAuditTest::Start() {
    return dngckInitUserDLL3(host_.Get()) == 0 && g_pGCKApp && g_pGCKApp->IsInitialised();
}

kv::ComPtr<IModelDoc2> ShapeAuditTest::Open(const DocumentData& data, const std::string& name) {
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

dngckKvDoc* ShapeAuditTest::ActiveDoc() const {
    return g_pGCKApp ? g_pGCKApp->GetActivePartDoc() : nullptr;
}

// The first call fetches the object and keeps its reference; later calls reuse it. The C++ object
// is returned rather than the IDispatch pointer, so tests can call its methods directly.
dngckkvInterface* ShapeAuditTest::Automation() {
    if (!automation_ && FAILED(dngckGetToolObject(host_.Get(), &automation_)))
        return nullptr;
    return g_pGCKInterface;
}

dngckkvInterface* ShapeAuditTest::ScriptOnChamferedBlock() {
    if (!Start() || !Open(ChamferedBlock(), "block.kvlprt")) {
        ADD_FAILURE() << "the tool or the part did not start";
        return nullptr;
    }
    dngckkvInterface* tool = Automation();
    LONG status = -1;
    // The order of the conditions matters: Init has to open the session before the count can pass
    // the gate. `status` starts at -1 so that a count which never wrote it fails the test.
    if (!tool || tool->Init() != 0 || tool->GetShortEdgesCount(0.0001, &status) != 2 || status != 0) {
        ADD_FAILURE() << "the script session did not count the chamfer's two short edges";
        return nullptr;
    }
    return tool;
}

} // namespace shapeaudit_test
