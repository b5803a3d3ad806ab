// The property model's test bench: a Compare Documents application over the built resource
// library with its message and picture maps filled, and the example documents opened in a host.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/app/CKvApp.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"
#include "tools/docsdiff/dnResMap.h"
#include "tools/docsdiff/dncodKvMsgMap.h"
#include "tools/docsdiff/properties/modKvPropSets.h"

namespace kv::test {

class DocsDiffBench : public ::testing::Test {
public:
    /// The folder of the example documents the build wrote.
    static std::filesystem::path ExamplesFolder();

protected:
    void SetUp() override;
    void TearDown() override;

    /// The wrapper of the document at `path` opened in the host; null when it does not open.
    CKvModelDoc* Open(const std::filesystem::path& path);
    /// An example document the build wrote ("bracket.kvlprt", …).
    CKvModelDoc* Example(const wchar_t* name) { return Open(ExamplesFolder() / name); }
    /// A copy of an example in the test's own folder, so that it can be changed.
    std::filesystem::path CopyOfExample(const wchar_t* name);
    /// Refreshes the wrapper's figures as a comparison run does, then builds and reads the three
    /// sets of the document.
    void BuildSets(CKvModelDoc* doc, dnPropertySetList& sets);

    kv::ComPtr<kv::host::Application> m_host;
    std::unique_ptr<CKvApp> m_app;
    dncodKvMsgMap m_messages;
    dncodKvResMap m_pictures;
    bool m_filled = false;
    std::filesystem::path m_folder;
};

/// The report page as the browser built it (UTF-8), or the page's own ASCII where Chromium is not
/// installed; the white space between tags taken out.
std::string ReportDom(const std::filesystem::path& page);

/// Deletes every set of `sets` and empties it.

} // namespace kv::test
