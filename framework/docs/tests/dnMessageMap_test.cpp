// Message texts by id, and a derived map filled from a tool's resource library.
#include "framework/docs/dnMessageMap.h"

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

class PlainMap : public dnMessageMap {
public:
    bool Fill() override { return true; }
};

/// Resource strings 2871, 2872 and 2886 stored under messages 197, 198 and 199.
class ToolMap : public dnMessageMap {
public:
    bool Fill() override {
        bool all = true;
        all = LoadText(197, 2871) && all;
        all = LoadText(198, 2872) && all;
        all = LoadText(199, 2886) && all;
        return all;
    }
};

class MapApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"MapTool"); }
};

TEST(MessageMap, StoresReplacesAndAnswersEmptyForUnknownIds) {
    PlainMap map;
    EXPECT_EQ(map.GetText(5), CString(L""));
    EXPECT_EQ(map.GetText(5), CString(L"")) << "asking does not add the id";
    map.SetText(5, CString(L"first"));
    map.SetText(5, CString(L"second"));
    map.SetText(-3, CString(L"negative"));
    EXPECT_EQ(map.GetText(5), CString(L"second"));
    EXPECT_EQ(map.GetText(-3), CString(L"negative"));
    EXPECT_EQ(map.GetText(6), CString(L""));
}

TEST(MessageMap, FillLoadsFromTheToolLibraryAndLeavesMissingTextsOut) {
    const std::filesystem::path root = std::filesystem::path(std::getenv("TMPDIR")) / "install";
    const std::filesystem::path library = root / "lang" / "english" / "MapToolKvResu";
    std::filesystem::create_directories(library);
    std::ofstream(library / "resources.json") << R"({"strings": {"2871": "Depth", "2872": "Angle"}})";
    HMODULE loader = kv::RegisterModuleRecord(L"AddinHub.dll", (root / "AddinHub.dll").wstring());

    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    auto* app = new MapApp;
    host->AddRef();
    app->Init(host.Get());
    ASSERT_TRUE(app->LoadResourceLibrary());
    dnResLoader::SetApplication(app);

    const HINSTANCE before = reinterpret_cast<HINSTANCE>(loader);
    AfxSetResourceHandle(before);
    ToolMap map;
    EXPECT_FALSE(map.Fill()) << "2886 is not in the library";
    EXPECT_EQ(map.GetText(197), CString(L"Depth"));
    EXPECT_EQ(map.GetText(198), CString(L"Angle"));
    EXPECT_EQ(map.GetText(199), CString(L""));
    EXPECT_EQ(AfxGetResourceHandle(), before) << "the previous resource module is current again";

    AfxSetResourceHandle(nullptr);
    app->Terminate();
    FreeLibrary(loader);
}

} // namespace
