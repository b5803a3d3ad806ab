// Switching to the tool's resources and back without a scope, and language-dependent paths.
#include "pageframework/dialogs/ResourceHandles.h"

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Supplies the base name, which is also the front part of the library folder SetUp makes, and
// creates no documents of its own.
class HelpApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"HelpTool"); }
};

class ResourceHandles : public testing::Test {
protected:
    // Builds an install tree with string 376 as its one resource. The folder and its table are
    // written before LoadResourceLibrary runs, and the module record places AddinHub.dll beside
    // the lang folder.
    void SetUp() override {
        root_ = std::filesystem::path(std::getenv("TMPDIR")) / "install";
        const std::filesystem::path library = root_ / "lang" / "english" / "HelpToolKvResu";
        std::filesystem::create_directories(library);
        std::ofstream(library / "resources.json") << R"({"strings": {"376": "helptool.chm"}})";
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", (root_ / "AddinHub.dll").wstring());
        host_.Attach(new kv::host::Application);
        app_ = new HelpApp;
        host_->AddRef();
        app_->Init(host_.Get());
        ASSERT_TRUE(app_->LoadResourceLibrary());
        dnResLoader::SetApplication(app_);
    }
    void TearDown() override {
        // Cleared so that the next test does not start with this test's library as the current
        // module.
        AfxSetResourceHandle(nullptr);
        app_->Terminate();
        FreeLibrary(loader_);
    }
    HINSTANCE Library() const { return reinterpret_cast<HINSTANCE>(app_->GetResourceLibrary()); }

    std::filesystem::path root_;
    HMODULE loader_ = nullptr;
    kv::ComPtr<kv::host::Application> host_;
    HelpApp* app_ = nullptr;
};

// In the first half no scope has remembered a handle, so the restore has nothing to give back and
// the tool's library stays current. In the second half a scope has remembered the host's handle
// and the same call brings it back.
TEST_F(ResourceHandles, RestoreBeforeAnyScopeChangesNothingAndAfterOneGivesTheHostsBack) {
    // The first handle is module-wide: this test starts as a module in which no scope has begun.
    dnResLoader::ResetFirstHandleForTests();
    const HINSTANCE host = reinterpret_cast<HINSTANCE>(loader_);
    AfxSetResourceHandle(host);
    SetToolResourceHandle();
    EXPECT_EQ(AfxGetResourceHandle(), Library());
    RestoreHostResourceHandle();
    EXPECT_EQ(AfxGetResourceHandle(), Library()) << "no scope has begun in this module";

    // The first half left the library current. Without this line the scope would remember the
    // library as the first handle and the last two checks would fail.
    AfxSetResourceHandle(host);
    dnResLoader scope; // the module's first scope remembers the host's handle
    EXPECT_EQ(AfxGetResourceHandle(), Library());
    RestoreHostResourceHandle();
    EXPECT_EQ(AfxGetResourceHandle(), host);
    EXPECT_EQ(dnResLoader::GetFirstHandle(), host) << "the module-wide handle stays";
}

// The host's module is current at the start, so finding text 376 shows that the call switches to
// the tool's library by itself. Id 999 is not in the table, which leaves the folder with its
// closing slash and no file name.
TEST_F(ResourceHandles, ResourceFilePathJoinsTheLanguageFolderAndTheText) {
    const std::string folder = (root_ / "lang" / "english").string() + "/";
    const HINSTANCE host = reinterpret_cast<HINSTANCE>(loader_);
    AfxSetResourceHandle(host);
    EXPECT_EQ(ResourceFilePath(376), CString(kv::FromUtf8(folder + "helptool.chm").c_str()));
    EXPECT_EQ(ResourceFilePath(999), CString(kv::FromUtf8(folder).c_str()));
    EXPECT_EQ(AfxGetResourceHandle(), host) << "the scope gave the previous module back";
}

} // namespace
