#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/files/DocumentFile.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckkvInterface.h"

#include <cstdlib>

namespace wallgauge_test {

void WallGaugeTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
              ("wallgauge-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_); // what an earlier run of the test in this process left there
    fs::create_directories(folder_);
    // A freshly loaded tool has no script session; an earlier case in this process may have left one.
    g_bTCKInitialised = false;
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    // Every test starts from a registry without the tool's key (one program may run several).
    RegDeleteTreeW(HKEY_CURRENT_USER,
                   (std::wstring(kSettingsBasePath) + L"\\" + dntck::kSettingsName).c_str());
    host_.Attach(new kv::host::Application);
    dnkvAdminInterface::Create();
    dnSetProgressDisplay(true);
}

void WallGaugeTest::TearDown() {
    if (g_pTCKApp)
        g_pTCKApp->OnAppDestroyNotify();
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    // A case that moved the loader's folder for a while registered this record again under a new
    // handle: that one is the fixture's to free now.
    if (!FreeLibrary(loader_))
        FreeLibrary(GetModuleHandleW(L"AddinHub.dll"));
}

bool WallGaugeTest::Start() {
    return dntckInitUserDLL3(host_.Get()) == 0 && g_pTCKApp && g_pTCKApp->IsInitialised();
}

kv::ComPtr<IModelDoc2> WallGaugeTest::Open(const kv::host::DocumentData& data, const std::string& name) {
    const fs::path path = folder_ / name;
    if (!kv::host::WriteDocumentFile(path.wstring(), data, nullptr))
        return {};
    return OpenFile(path);
}

kv::ComPtr<IModelDoc2> WallGaugeTest::OpenFile(const fs::path& path) {
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    host_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
    return doc;
}

dntckKvDoc* WallGaugeTest::ActiveSession() const {
    return g_pTCKApp ? g_pTCKApp->GetActiveSession() : nullptr;
}

kv::ComPtr<IThicknessAnalysis> WallGaugeTest::ToolObject() {
    kv::ComPtr<IDispatch> object;
    kv::ComPtr<IThicknessAnalysis> tool;
    if (SUCCEEDED(dntckGetToolObject(host_.Get(), object.GetAddressOf())) && object)
        object->QueryInterface(IID_IThicknessAnalysis, reinterpret_cast<void**>(tool.GetAddressOf()));
    return tool;
}

void WallGaugeScriptTest::SetUp() {
    WallGaugeTest::SetUp();
    ASSERT_TRUE(Start());
    tool_ = ToolObject();
    ASSERT_TRUE(tool_);
}

void WallGaugeScriptTest::TearDown() {
    tool_ = nullptr;
    WallGaugeTest::TearDown();
}

LONG WallGaugeScriptTest::Init() {
    LONG code = -1;
    tool_->Init(&code);
    return code;
}

} // namespace wallgauge_test
