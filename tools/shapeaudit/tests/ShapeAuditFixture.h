// The Geometry Analysis tool in a test host: its application started on the host beside the
// built resource library, parts built with the host's builder, and the automation object.
#pragma once

#include "host/api/IKelvane.h"
#include "host/builder/PartBuilder.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class dngckkvInterface;
class dngckKvDoc;

namespace shapeaudit_test {

namespace fs = std::filesystem;

/// 20 x 10 x 5 mm block with a 0.05 mm chamfer on one long edge.
kv::host::DocumentData ChamferedBlock();
/// A prism whose triangular section has a 3 degree tip.
kv::host::DocumentData KnifePrism();

/// A report page as text (the report writer writes UTF-16LE); empty when it cannot be read.
std::wstring ReadReportPage(const fs::path& path);

class ShapeAuditTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates and starts the application (InitUserDLL3); false when it did not start.
    bool Start();
    /// Writes the document under the test folder, opens it in the host (active) and answers it.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);
    /// The tool's wrapper of the active part.
    dngckKvDoc* ActiveDoc() const;
    /// The automation object (made by GetToolObject), one reference held by the fixture.
    dngckkvInterface* Automation();
    /// Starts the tool on the chamfered block and a script session that counted its short edges
    /// at 0.0001 m; null (after reporting the failure) when any step failed.
    dngckkvInterface* ScriptOnChamferedBlock();
    /// The lines the host's macro journal holds.
    const std::vector<std::wstring>& JournalLines() const { return host_->MacroJournal().Lines(); }

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    HMODULE loader_ = nullptr;
    HMODULE tree_ = nullptr;
    kv::ComPtr<IDispatch> automation_;
};

} // namespace shapeaudit_test
