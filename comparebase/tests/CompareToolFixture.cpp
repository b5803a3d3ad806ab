#include "comparebase/tests/CompareToolFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/files/DocumentFile.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <utility>

namespace comparebase_test {

using namespace kv::host;

fs::path ExamplesFolder() {
    return fs::path(KV_BIN_DIR) / "examples";
}

CompareToolTest::CompareToolTest(std::string folderPrefix, std::initializer_list<const wchar_t*> settingsKeys)
    : folderPrefix_(std::move(folderPrefix)), settingsKeys_(settingsKeys) {}

void CompareToolTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
              (folderPrefix_ + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    for (const wchar_t* key : settingsKeys_)
        RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(kSettingsBasePath) + L"\\" + key).c_str());
    host_.Attach(new Application);
    dnkvAdminInterface::Create();
}

void CompareToolTest::TearDown() {
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    FreeLibrary(loader_);
}

kv::ComPtr<IModelDoc2> CompareToolTest::OpenFile(const fs::path& path, const std::wstring& configuration) {
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    const LONG type = path.extension() == ".kvlasm" ? 2 : path.extension() == ".kvldrw" ? 3 : 1;
    host_->OpenDocument(Text(path.wstring()), type, 1, Text(configuration), &errors, &warnings,
                        doc.GetAddressOf());
    return doc;
}

kv::ComPtr<IModelDoc2> CompareToolTest::Open(const DocumentData& data, const std::string& name) {
    const fs::path path = folder_ / name;
    if (!WriteDocumentFile(path.wstring(), data, nullptr))
        return {};
    return OpenFile(path);
}

} // namespace comparebase_test
