// A tool application with a resource library written for the test, made the module's
// application so that resource scopes load from it, and on demand an open part as its active
// document.
#pragma once

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/tests/TestPart.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kv::test {

class ToolLibrary {
public:
    /// `files` are written beside resources.json (for example "bitmaps/458.bmp").
    ToolLibrary(const std::string& json, const std::map<std::string, std::vector<uint8_t>>& files = {}) {
        root_ = std::filesystem::path(std::getenv("TMPDIR")) /
                ("tool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const std::filesystem::path library = root_ / "lang" / "english" / "ControlsToolKvResu";
        std::filesystem::create_directories(library / "bitmaps");
        std::ofstream(library / "resources.json") << json;
        for (const auto& [name, bytes] : files)
            std::ofstream(library / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", (root_ / "AddinHub.dll").wstring());
        host_.Attach(new kv::host::Application);
        app_ = new App;
        host_->AddRef();
        app_->Init(host_.Get());
        loaded_ = app_->LoadResourceLibrary();
        dnResLoader::SetApplication(app_);
    }
    ~ToolLibrary() {
        dnResLoader::SetApplication(nullptr);
        AfxSetResourceHandle(nullptr);
        app_->Terminate();
        FreeLibrary(loader_);
    }
    bool Loaded() const { return loaded_; }
    /// Opens an empty part in the host and makes it the tool's active document; false when it
    /// could not be opened.
    bool OpenPart() {
        part_ = OpenTestPart(host_.Get(), root_ / "part.kvlprt");
        if (!part_)
            return false;
        app_->AttachOpenDocs();
        return app_->GetActiveDoc() != nullptr;
    }
    HMODULE Library() const { return app_->GetResourceLibrary(); }

private:
    class App : public CKvApp {
    public:
        CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return NewPartDoc(doc); }
        CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
        CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
        CString GetModuleBaseName() const override { return CString(L"ControlsTool"); }
    };

    std::filesystem::path root_;
    HMODULE loader_ = nullptr;
    kv::ComPtr<kv::host::Application> host_;
    kv::ComPtr<IModelDoc2> part_;
    App* app_ = nullptr;
    bool loaded_ = false;
};

} // namespace kv::test
