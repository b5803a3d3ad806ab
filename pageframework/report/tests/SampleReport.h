// A small report used by the golden-file and browser tests, and the fixture both run in.
#pragma once

#include "platform/base/CString.h"

#include <gtest/gtest.h>

/// The settings key every tool passes to the writer.
inline constexpr wchar_t kCommonSettingsKey[] = L"Software\\Kelvane\\KELVANE 2026\\Utilities\\CommonSettings";

/// Stores the report repository value; without `terminated` the text is stored without its zero.
void SetRepositoryValue(const CString& folder, bool terminated = true);

/// A fresh repository folder, a fixed clock and user, and no writer or location.
class ReportFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CString m_repository;
};

/// Writes the sample report "Bracket check" into the repository and returns its folder.
CString WriteSampleReport();
