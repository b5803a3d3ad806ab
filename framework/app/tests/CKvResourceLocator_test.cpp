// Where a tool finds its resource library and language folder on the flat installation.
#include "framework/app/CKvResourceLocator.h"

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class NamedApp : public CKvApp {
public:
    explicit NamedApp(const wchar_t* base) : base_(base) {}
    CKvModelDoc* CreateNewDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(base_); }

private:
    const wchar_t* base_;
};

struct LayoutCase {
    const wchar_t* loaderPath; ///< where "AddinHub.dll" is loaded from; null: not loaded
    const wchar_t* language;
    const wchar_t* libraryPath;
    const wchar_t* languageFolder;
    const wchar_t* installRoot;
};

TEST(ResourceLocator, PathsFollowTheFlatLayout) {
    const std::wstring program = kv::InstallationFolder();
    const LayoutCase cases[] = {
        {L"/opt/kv/AddinHub.dll", L"english", L"/opt/kv/lang/english/VoziRodKvResu.dll",
         L"/opt/kv/lang/english/", L"/opt/kv"},
        {L"/opt/X/vodozovu/AddinHub.dll", L"german", L"/opt/X/vodozovu/lang/german/VoziRodKvResu.dll",
         L"/opt/X/lang/german/", L"/opt/X/vodozovu"},
        {L"/opt/kv/i386/AddinHub.dll", L"../../etc", L"/opt/kv/i386/lang/english/VoziRodKvResu.dll",
         L"/opt/kv/i386/lang/english/", L"/opt/kv"},
    };
    for (const LayoutCase& c : cases) {
        HMODULE loader = kv::RegisterModuleRecord(L"AddinHub.dll", c.loaderPath);
        kv::ComPtr<kv::host::Application> host;
        host.Attach(new kv::host::Application);
        host->SetLanguage(c.language);
        auto* app = new NamedApp(L"VoziRod");
        host->AddRef();
        app->Init(host.Get());
        CKvResourceLocator locator(app);
        EXPECT_EQ(locator.GetResourceLibraryName(), CString(L"VoziRodKvResu.dll"));
        EXPECT_EQ(locator.GetModuleFileStem(), CString(L"VoziRodu"));
        EXPECT_EQ(locator.GetResourceLibraryPath(), CString(c.libraryPath)) << c.loaderPath;
        EXPECT_EQ(locator.GetLanguageFolder(), CString(c.languageFolder)) << c.loaderPath;
        EXPECT_EQ(locator.GetInstallRoot(), CString(c.installRoot)) << c.loaderPath;
        FreeLibrary(loader);
        // Without the loader module the program's own folder is the root.
        EXPECT_EQ(locator.GetLoaderFolder(), CString((program + L"/").c_str()));
        app->Terminate();
    }
}

TEST(ResourceLocator, MissingLibraryIsReportedWithItsFullPath) {
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    auto* app = new NamedApp(L"NoSuchTool");
    host->AddRef();
    app->Init(host.Get());
    const CString path = CKvResourceLocator(app).GetResourceLibraryPath();
    kv::ui::ResetForTests();
    EXPECT_FALSE(app->LoadResourceLibrary());
    EXPECT_EQ(app->GetResourceLibrary(), nullptr);
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, kv::ui::Kind::MsgBox);
    EXPECT_EQ(asked[0].text, std::wstring(path.GetString()) + L" : Resource DLL could not be found.");
    EXPECT_EQ(asked[0].type & 0xF, static_cast<UINT>(MB_OK));
    app->Terminate();
}

} // namespace

namespace {

TEST(ResourceLocator, LoadedLibraryServesTextsInsideResourceScopesOnly) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path root = std::filesystem::path(tmp ? tmp : "/tmp") / "install";
    const std::filesystem::path library = root / "lang" / "english" / "TextToolKvResu";
    std::filesystem::create_directories(library);
    std::ofstream(library / "resources.json") << R"({"strings": {"121": "From the tool"}})";
    HMODULE loader = kv::RegisterModuleRecord(L"AddinHub.dll", (root / "AddinHub.dll").wstring());

    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    auto* app = new NamedApp(L"TextTool");
    host->AddRef();
    app->Init(host.Get());
    ASSERT_TRUE(app->LoadResourceLibrary());
    dnResLoader::SetApplication(app);

    // The program's own resources: a module without texts.
    const HINSTANCE before = reinterpret_cast<HINSTANCE>(loader);
    AfxSetResourceHandle(before);
    CString outside;
    EXPECT_FALSE(outside.LoadString(121));
    {
        dnResLoader scope;
        CString text;
        EXPECT_TRUE(text.LoadString(121));
        EXPECT_EQ(text, CString(L"From the tool"));
        {
            dnResLoader nested;
            EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(app->GetResourceLibrary()));
        }
        EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(app->GetResourceLibrary()));
    }
    EXPECT_EQ(AfxGetResourceHandle(), before);
    AfxSetResourceHandle(nullptr);
    app->Terminate();
    EXPECT_EQ(dnResLoader::GetApplication(), nullptr) << "the application took itself out";
    FreeLibrary(loader);
}

} // namespace
