// Compare BOMs in a test host: the application started on the host beside the built resource
// library, documents written from builder data and opened, the selection dialog registered.
#pragma once

#include "host/api/IKelvane.h"
#include "host/model/Application.h"
#include "host/model/DocumentData.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class CdnCompBOMsApp;

namespace bomdiff_test {

namespace fs = std::filesystem;

/// An assembly holding the bills of materials of `tables` (each table's own BOM feature name).
kv::host::DocumentData AssemblyWithBoms(const std::vector<kv::host::TableData>& tables);
/// A drawing of one sheet "Sheet1" whose tables are the bills of materials of `tables`; tables
/// of one BOM feature (split pieces) go to one bill.
kv::host::DocumentData DrawingWithBoms(const std::vector<kv::host::TableData>& tables);
/// A small part (a block).
kv::host::DocumentData BlockPart();
/// A bill of materials named `feature` with an item column (type 201) and `columns` more, and
/// `rows` data rows (the first cell of each is the item number).
kv::host::TableData SimpleBom(const std::wstring& feature, std::vector<std::wstring> columns,
                              std::vector<std::vector<std::wstring>> rows);

class BomDiffTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes g_pBOMApp on the host and initialises it; false when Init refused.
    bool Start();
    /// Writes `data` under the test folder as `name` and answers its path.
    std::wstring Write(const kv::host::DocumentData& data, const std::string& name);
    /// String `id` of the tool's resource library.
    static CString Text(UINT id);
    /// The texts of the message boxes shown since the last reset, oldest first.
    static std::vector<std::wstring> MessageTexts();
    /// Writes and opens `data` in the host.
    kv::ComPtr<IModelDoc2> Open(const kv::host::DocumentData& data, const std::string& name);

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;

private:
    HMODULE loader_ = nullptr;
};

} // namespace bomdiff_test
