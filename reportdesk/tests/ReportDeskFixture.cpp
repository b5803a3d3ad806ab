/*
 * Sets up and undoes the state the report manager's tests run on, and writes report folders
 * directly, without the report writer. SetUp loads the resource library and makes it current,
 * keeping the previous handle for TearDown to put back. WriteReport builds the index text, encodes
 * it and passes it with two small page files to WriteText, which creates missing folders, so a
 * test can name a nested path at once.
 */
#include "ReportDeskFixture.h"

#include "platform/base/FsPath.h"
#include "platform/base/Text.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"
#include "platform/win32/Module.h"

#include <filesystem>

void ReportDeskTest::SetUp() {
    ReportFixture::SetUp();
    m_resources = LoadLibraryW(CString(KV_BIN_DIR "/lang/english/ReportDeskRes.dll"));
    ASSERT_NE(m_resources, nullptr);
    m_previousResources = AfxGetResourceHandle();
    AfxSetResourceHandle(m_resources);
}

void ReportDeskTest::TearDown() {
    // This runs in the reverse order of SetUp: windows are reset and the old handle is back before
    // the library is freed, so the current resource handle does not name an unloaded module.
    kv::wnd::ResetForTests();
    AfxSetResourceHandle(m_previousResources);
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so the handle can still be
    // null here.
    if (m_resources)
        FreeLibrary(m_resources);
    ReportFixture::TearDown();
}

void ReportDeskTest::WriteText(const CString& path, const std::string& bytes) {
    std::filesystem::create_directories(kv::FsPath(path.Str()).parent_path());
    ASSERT_TRUE(kv::text::WriteBytes(kv::text::FilePath(path), bytes));
}

bool ReportDeskTest::Exists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void ReportDeskTest::WriteReport(const CString& folder, const IndexValues& values, bool utf16, bool marker) {
    auto meta = [](const std::wstring& name, const std::wstring& value) {
        return L"<meta http-equiv=\"" + name + L"\" content=\"" + value + L"\">\r\n";
    };
    std::wstring text = L"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<html>\r\n<head>\r\n";
    if (marker)
        text += meta(L"DNCode", L"DN Report");
    text += meta(L"ReportDirName", L"dnReport") + meta(L"Date", values.date) +
            meta(L"ToolName", values.toolName) + meta(L"User", values.user) +
            meta(L"ReportName", values.reportName);
    text += L"<title>" + values.reportName +
            L"</title>\r\n</head>\r\n<frameset cols=\"25%,75%\">\r\n"
            L"<frame src=\"dnReport\\contents.htm\" name=\"menu\">\r\n"
            L"<frame src=\"dnReport\\details.htm\" name=\"main\">\r\n</frameset>\r\n</html>\r\n";
    const std::string bytes =
        utf16 ? kv::text::EncodeUtf16LE(text, true) : kv::text::EncodeLatin1(text, false);
    WriteText(folder + L"/dnReportIndex.htm", bytes);
    WriteText(folder + L"/dnReport/details.htm", "<html><body>details</body></html>");
    WriteText(folder + L"/dnReport/jpeg/view.jpg", "jpeg");
}
