#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "host/files/DocumentFile.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"

#include <cstdlib>

namespace bomdiff_test {

void BomDiffTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ = fs::path(std::getenv("TMPDIR")) /
              ("bomdiff-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    host_.Attach(new kv::host::Application);
    dnkvAdminInterface::Create();
}

void BomDiffTest::TearDown() {
    if (g_pBOMApp)
        g_pBOMApp->OnAppDestroyNotify();
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    host_ = nullptr;
    kv::wnd::ResetForTests();
    FreeLibrary(loader_);
}

bool BomDiffTest::Start() {
    g_pBOMApp = new CdnCompBOMsApp(nullptr);
    host_->AddRef();
    return g_pBOMApp->Init(host_.Get());
}

std::wstring BomDiffTest::Write(const kv::host::DocumentData& data, const std::string& name) {
    const fs::path path = folder_ / name;
    kv::host::WriteDocumentFile(path.wstring(), data, nullptr);
    return kv::FromUtf8(path.string());
}

kv::ComPtr<IModelDoc2> BomDiffTest::Open(const kv::host::DocumentData& data, const std::string& name) {
    const std::wstring path = Write(data, name);
    BSTR text = SysAllocString(path.c_str());
    BSTR configuration = SysAllocString(L"");
    LONG errors = 0, warnings = 0;
    kv::ComPtr<IModelDoc2> doc;
    const LONG type = name.ends_with(".kvlasm") ? 2 : name.ends_with(".kvldrw") ? 3 : 1;
    host_->OpenDocument(text, type, 1, configuration, &errors, &warnings, doc.ReleaseAndGetAddressOf());
    SysFreeString(text);
    SysFreeString(configuration);
    return doc;
}

} // namespace bomdiff_test
