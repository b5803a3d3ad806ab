#include "host/model/Application.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kv::host {
namespace {

TEST(Journal, RecordLineAppendsExactlyWhatItIsGiven) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    VARIANT_BOOL done = -5;
    BSTR first = SysAllocString(L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\r\n");
    BSTR second = SysAllocString(L"longstatus = kvUtil.Run(1)");
    ASSERT_EQ(S_OK, application->RecordLine(first, &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->RecordLine(second, &done));
    ASSERT_EQ(S_OK, application->RecordLine(nullptr, nullptr));
    SysFreeString(first);
    SysFreeString(second);
    EXPECT_EQ(L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\r\nlongstatus = kvUtil.Run(1)",
              application->MacroJournal().Text());
}

TEST(Journal, SaveWritesUtf8AndReportsAnUnwritablePath) {
    Journal journal;
    journal.Append(L"' \u00e9t\u00e9\r\n");
    std::string folder = std::getenv("TMPDIR");
    std::wstring path = std::wstring(folder.begin(), folder.end()) + L"/session.kvb";
    ASSERT_TRUE(journal.Save(path));
    std::ifstream file(folder + "/session.kvb", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_EQ("' \xc3\xa9t\xc3\xa9\r\n", bytes.str());
    EXPECT_FALSE(journal.Save(std::wstring(folder.begin(), folder.end()) + L"/missing/folder/session.kvb"));
}

} // namespace
} // namespace kv::host
