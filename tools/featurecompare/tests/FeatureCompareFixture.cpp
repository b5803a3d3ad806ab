#include "tools/featurecompare/tests/FeatureCompareFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "comparebase/dnfdfDefs.h"
#include "framework/settings/CSettingsKey.h"
#include "host/files/DocumentFile.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDoc.h"
#include "tools/featurecompare/dnfdfKvAPI.h"

#include <cstdlib>

namespace featurecompare_test {

using namespace kv::host;

fs::path ExamplesFolder() {
    return fs::path(KV_BIN_DIR) / "examples";
}

void FeatureCompareTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ =
        fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
        ("featurecompare-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    for (const wchar_t* key : {kFdfSettingsName, kFdfCommonSettingsName})
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kSettingsBasePath) + L"\\" + key).c_str());
    host_.Attach(new Application);
    dnkvAdminInterface::Create();
    dnfdfKvAPI::SetPrgBarVisibility(true);
}

void FeatureCompareTest::TearDown() {
    if (g_pFDFApp) {
        dnfdfApp* app = g_pFDFApp;
        app->OnAppDestroyNotify();
        g_pFDFApp = nullptr;
    }
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    FreeLibrary(loader_);
}

bool FeatureCompareTest::Start() {
    auto* app = new dnfdfApp();
    g_pFDFApp = app;
    host_->AddRef();
    return app->Init(host_.Get());
}

kv::ComPtr<IModelDoc2> FeatureCompareTest::OpenFile(const fs::path& path, const std::wstring& configuration) {
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    const LONG type = path.extension() == ".kvlasm" ? 2 : path.extension() == ".kvldrw" ? 3 : 1;
    host_->OpenDocument(Text(path.wstring()), type, 1, Text(configuration), &errors, &warnings,
                        doc.GetAddressOf());
    return doc;
}

kv::ComPtr<IModelDoc2> FeatureCompareTest::Open(const DocumentData& data, const std::string& name) {
    const fs::path path = folder_ / name;
    if (!WriteDocumentFile(path.wstring(), data, nullptr))
        return {};
    return OpenFile(path);
}

dnfdfDoc* FeatureCompareTest::Wrapper(IModelDoc2* doc) const {
    return g_pFDFApp ? dynamic_cast<dnfdfDoc*>(g_pFDFApp->FindDoc(doc)) : nullptr;
}

} // namespace featurecompare_test
