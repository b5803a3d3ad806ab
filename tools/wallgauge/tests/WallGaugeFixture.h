// The Thickness Analysis tool in a test host: its application started on the host beside the
// built resource library, parts opened from the builder's documents, and the active session.
#pragma once

#include "host/api/IKelvane.h"
#include "host/model/Application.h"
#include "host/model/DocumentData.h"
#include "platform/com/ComPtr.h"
#include "tools/wallgauge/dntckkvInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class dntckKvDoc;
struct IThicknessAnalysis;

namespace wallgauge_test {

namespace fs = std::filesystem;

class WallGaugeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates and starts the application (InitUserDLL3); false when it did not start.
    bool Start();
    /// Writes the document under the test folder, opens it in the host (active) and answers it.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);
    /// Opens a file as the host does (a part or a STEP model).
    kv::ComPtr<IModelDoc2> OpenFile(const fs::path& path);
    /// The tool's session of the active part, or null.
    dntckKvDoc* ActiveSession() const;
    /// The automation object as a script gets it through GetToolObject, or null.
    kv::ComPtr<IThicknessAnalysis> ToolObject();

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    HMODULE loader_ = nullptr;
};

/// The application started, with the automation object a script gets.
class WallGaugeScriptTest : public WallGaugeTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// IThicknessAnalysis::Init's code.
    LONG Init();

    kv::ComPtr<IThicknessAnalysis> tool_;
};

} // namespace wallgauge_test
