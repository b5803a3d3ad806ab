// A comparison tool in a test host: a fresh folder, the loader's module record (the tools find
// their resource libraries beside it), the tool's settings cleared, a host and the admin object;
// the shipped example parts and files written from parts built with the host's builder.
#pragma once

#include "host/api/IKelvane.h"
#include "host/builder/PartBuilder.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace comparebase_test {

namespace fs = std::filesystem;

/// The shipped examples written by the build (bracket.kvlprt, bracket-v2.kvlprt, …).
fs::path ExamplesFolder();

class CompareToolTest : public ::testing::Test {
protected:
    /// `folderPrefix` names the test's folder; `settingsKeys` are the tool's settings keys below
    /// the settings base path, cleared before each test.
    CompareToolTest(std::string folderPrefix, std::initializer_list<const wchar_t*> settingsKeys);

    void SetUp() override;
    /// Releases the admin object and the loader's record: the tool's application ends first.
    void TearDown() override;

    /// Opens a file in the host (configuration "" for the stored one) and answers it.
    kv::ComPtr<IModelDoc2> OpenFile(const fs::path& path, const std::wstring& configuration = L"");
    /// Writes the document under the test folder, opens it and answers it.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);
    /// The lines the host's macro journal holds.
    const std::vector<std::wstring>& JournalLines() const { return host_->MacroJournal().Lines(); }

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    std::string folderPrefix_;
    std::vector<const wchar_t*> settingsKeys_;
    HMODULE loader_ = nullptr;
};

} // namespace comparebase_test
