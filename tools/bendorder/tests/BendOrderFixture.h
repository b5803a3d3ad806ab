// The host a Bend Sequence test runs in: a fresh registry key, the admin object, the tree control
// registered, the tool started beside its built resource library, and documents opened from
// example or builder data.
#pragma once

#include "adminlink/dnkvAdminInterface.h"
#include "framework/controls/tests/TestPart.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IPartDoc.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemInfo.h"
#include "tools/bendorder/dnBendSeqApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

/// The part's first body (counted); null when it has none.
inline kv::ComPtr<IBody2> FirstBody(IModelDoc2* doc) {
    kv::ComPtr<IPartDoc> part;
    kv::ComPtr<IBody2> body;
    if (!doc || FAILED(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))) ||
        !part)
        return body;
    _variant_t bodies;
    part->GetBodies(0, VARIANT_FALSE, &bodies);
    std::vector<kv::ComPtr<IBody2>> all = kv::com::ObjectsOf<IBody2>(bodies);
    if (!all.empty())
        body = all.front();
    return body;
}

class BendOrderHostTest : public testing::Test {
protected:
    void SetUp() override {
        kv::ui::ResetForTests();
        folder_ = std::filesystem::path(std::getenv("TMPDIR")) /
                  ("bendorder-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const std::wstring key = std::wstring(kSettingsBasePath) + L"\\BendSequenceDrawing";
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        host_.Attach(new kv::host::Application);
        dnkvAdminInterface::Create();
        tree_ = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/TreePanelCtl.so").c_str());
        auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(tree_, "DllRegisterServer"));
        ASSERT_TRUE(registerServer && registerServer() == S_OK);
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        ASSERT_EQ(dnBendSeqInitUserDLL3(host_.Get()), 0);
        ASSERT_TRUE(g_pBendSeqApp && g_pBendSeqApp->IsInitialised());
    }
    void TearDown() override {
        // A test that starved the memory probe must not leave the next one low on memory.
        kv::sys::ResetForTests();
        if (g_pBendSeqApp)
            g_pBendSeqApp->OnAppDestroyNotify();
        host_->ExitApp();
        host_ = nullptr;
        kv::com::ResetActivationForTests();
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        if (loader_)
            FreeLibrary(loader_);
        if (tree_)
            FreeLibrary(tree_);
    }

    /// `data` written as `name` in the test's folder and opened (active); null when it failed.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name) {
        return OpenDocumentData(host_.Get(), folder_ / name, data);
    }

    std::filesystem::path folder_;
    kv::ComPtr<kv::host::Application> host_;
    HMODULE loader_ = nullptr;
    HMODULE tree_ = nullptr;
};
