// Compare Geometry in a test host: the application started on the host beside the built resource
// library, the shipped example parts and parts built with the host's builder.
#pragma once

#include "host/api/IKelvane.h"
#include "host/builder/PartBuilder.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CAddInDoc;

namespace shapediff_test {

namespace fs = std::filesystem;

/// The shipped examples written by the build (bracket.kvlprt, bracket-v2.kvlprt, …).
fs::path ExamplesFolder();

class ShapeDiffTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates and starts the application (m_pTheApp); false when it did not start.
    bool Start();
    /// Opens a file in the host (configuration "" for the stored one) and answers it.
    kv::ComPtr<IModelDoc2> OpenFile(const fs::path& path, const std::wstring& configuration = L"");
    /// Writes the document under the test folder, opens it and answers it.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);
    /// The application's wrapper of `doc`, or null.
    CAddInDoc* Wrapper(IModelDoc2* doc) const;
    /// The lines the host's macro journal holds.
    const std::vector<std::wstring>& JournalLines() const { return host_->MacroJournal().Lines(); }

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    HMODULE loader_ = nullptr;
};

} // namespace shapediff_test
