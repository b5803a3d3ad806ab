// Compare BOMs in a test host: the application started on the host beside the built resource
// library, documents written from builder data and opened, the selection dialog registered.
#pragma once

#include "host/api/IKelvane.h"
#include "host/model/Application.h"
#include "host/model/DocumentData.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class CdnCompBOMsApp;

namespace bomdiff_test {

namespace fs = std::filesystem;

class BomDiffTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes g_pBOMApp on the host and initialises it; false when Init refused.
    bool Start();
    /// Writes `data` under the test folder as `name` and answers its path.
    std::wstring Write(const kv::host::DocumentData& data, const std::string& name);
    /// Writes and opens `data` in the host.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    HMODULE loader_ = nullptr;
};

} // namespace bomdiff_test
