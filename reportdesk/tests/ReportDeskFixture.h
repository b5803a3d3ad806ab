// What the report manager's tests share: a fresh repository folder, the program's resources,
// a fixed clock and user, and report folders written as the report writer lays them out.
#pragma once

#include "pageframework/report/tests/SampleReport.h"
#include "platform/mfc/Afx.h"

#include <gtest/gtest.h>

#include <string>

struct IndexValues {
    std::wstring reportName = L"Report";
    std::wstring toolName = L"Geometry Check";
    std::wstring user = L"tester";
    std::wstring date = L"05/03/2026";
};

/// The report writer's fixture (repository folder and value, clock, user) and the program's resources.
class ReportDeskTest : public ReportFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `folder`/dnReportIndex.htm with the writer's header (UTF-16LE with its mark, or
    /// 8-bit text) and a dnReport folder holding one page; `marker` false leaves out "DNCode".
    static void WriteReport(const CString& folder, const IndexValues& values, bool utf16 = true,
                            bool marker = true);
    static void WriteText(const CString& path, const std::string& bytes);
    static bool Exists(const CString& path);

    HMODULE m_resources = nullptr;
    HINSTANCE m_previousResources = nullptr;
};
