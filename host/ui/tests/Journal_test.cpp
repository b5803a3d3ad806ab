#include "host/model/Application.h"
#include "host/ui/macro/MacroRunner.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kv::host {
namespace {

constexpr const wchar_t* kHeader =
    L"Dim kvApp As Object\r\nSub main()\r\nSet kvApp = Application.Kelvane\r\n";

TEST(Journal, RecordLineKeepsEachLineAsGivenBetweenTheHeaderAndEndSub) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    VARIANT_BOOL done = -5;
    BSTR first = SysAllocString(L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")");
    BSTR second = SysAllocString(L"longstatus = kvUtil.Run(\"C:\\a\"\"b\")\r\n");
    ASSERT_EQ(S_OK, application->RecordLine(first, &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->RecordLine(second, &done));
    ASSERT_EQ(S_OK, application->RecordLine(nullptr, nullptr));
    SysFreeString(first);
    SysFreeString(second);
    EXPECT_EQ(std::wstring(kHeader) + L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\r\n"
                                      L"longstatus = kvUtil.Run(\"C:\\a\"\"b\")\r\n\r\nEnd Sub\r\n",
              application->MacroJournal().Text());
}

TEST(Journal, TheWrittenJournalPlaysBack) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    Journal journal;
    journal.Append(L"' recorded \u00e9t\u00e9");
    std::string folder = std::getenv("TMPDIR");
    std::wstring path = kv::FromUtf8(folder) + L"/session.kvb";
    ASSERT_TRUE(journal.Save(path));
    std::ifstream file(folder + "/session.kvb", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_NE(std::string::npos, bytes.str().find("' recorded \xc3\xa9t\xc3\xa9\r\nEnd Sub\r\n"));
    MacroResult played = RunMacroFile(path, application.Get());
    EXPECT_TRUE(played.ok) << played.line << ": " << played.message;
    EXPECT_FALSE(journal.Save(kv::FromUtf8(folder) + L"/missing/folder/session.kvb"));
}

} // namespace
} // namespace kv::host
