/*
 * Builds bill-of-materials documents from table data and runs the tool on a host made afresh for
 * each test. SimpleBom makes one table, AssemblyWithBoms and DrawingWithBoms wrap tables in a
 * document, and Write stores it in the test's folder, from where Open loads it into the host.
 * SetUp must have attached the host before Start creates the application, which lives in the
 * global g_pBOMApp. TearDown then takes things down in the order application, admin interface,
 * host, windows, loader.
 */
#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/TableBuilder.h"
#include "host/files/DocumentFile.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"

#include <algorithm>
#include <cstdlib>

namespace bomdiff_test {

using namespace kv::host;
using namespace kv::host::builder;

TableData SimpleBom(const std::wstring& feature, std::vector<std::wstring> columns,
                    std::vector<std::vector<std::wstring>> rows) {
    columns.insert(columns.begin(), L"ITEM NO.");
    TableBuilder table(feature + L" table");
    // The type list covers the first column alone, so the item column has to stand in front before
    // Columns is called.
    table.Columns(columns, {201}).Bom(feature);
    for (auto& row : rows)
        table.Row(row);
    return table.Table();
}

DocumentData AssemblyWithBoms(const std::vector<TableData>& tables) {
    DocumentData data;
    data.kind = DocumentKind::Assembly;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    for (const TableData& table : tables)
        AddBom(data, table.bomFeature, {table});
    return data;
}

DocumentData DrawingWithBoms(const std::vector<TableData>& tables) {
    DocumentData data;
    data.kind = DocumentKind::Drawing;
    SheetData sheet;
    sheet.name = L"Sheet1";
    data.sheets = {sheet};
    data.currentSheet = L"Sheet1";
    std::vector<std::vector<TableData>> boms;
    // Taken by value because the sheet name is written into the copy. Tables are grouped by BOM
    // feature in order of first appearance: pieces S, S and a table D give two bills, S with two
    // tables and then D.
    for (TableData table : tables) {
        table.sheet = L"Sheet1";
        auto same = std::find_if(boms.begin(), boms.end(),
                                 [&](const auto& bom) { return bom.front().bomFeature == table.bomFeature; });
        if (same == boms.end())
            boms.push_back({table});
        else
            same->push_back(table);
    }
    for (const auto& bom : boms)
        AddBom(data, bom.front().bomFeature, bom);
    return data;
}

DocumentData BlockPart() {
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.01), 0.005);
    return part.Document();
}

CString BomDiffTest::Text(UINT id) {
    dnResLoader resources;
    CString text;
    text.LoadString(id);
    return text;
}

std::vector<std::wstring> BomDiffTest::MessageTexts() {
    std::vector<std::wstring> texts;
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::MsgBox)
            texts.push_back(request.text);
    return texts;
}

void BomDiffTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ = fs::path(std::getenv("TMPDIR")) /
              ("bomdiff-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A folder left by an earlier run of the same test is removed, so no old report or package can
    // satisfy a check.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The tool finds its resource library in the installation folder: the loader's folder.
    loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
    host_.Attach(new kv::host::Application);
    dnkvAdminInterface::Create();
}

void BomDiffTest::TearDown() {
    // The application exists only if the test called Start, and it is told to go while the host is
    // still alive.
    if (g_pBOMApp)
        g_pBOMApp->OnAppDestroyNotify();
    // Several references may be held by now, so they are released until the interface is gone.
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
    host_ = nullptr;
    kv::wnd::ResetForTests();
    FreeLibrary(loader_);
}

bool BomDiffTest::Start() {
    g_pBOMApp = new CdnCompBOMsApp(nullptr);
    // Adds a reference for the raw pointer passed to Init, beside the one host_ keeps.
    host_->AddRef();
    return g_pBOMApp->Init(host_.Get());
}

std::wstring BomDiffTest::Write(const kv::host::DocumentData& data, const std::string& name) {
    const fs::path path = folder_ / name;
    kv::host::WriteDocumentFile(path.wstring(), data, nullptr);
    return kv::FromUtf8(path.string());
}

kv::ComPtr<IModelDoc2> BomDiffTest::Open(const kv::host::DocumentData& data, const std::string& name) {
    const std::wstring path = Write(data, name);
    BSTR text = SysAllocString(path.c_str());
    BSTR configuration = SysAllocString(L"");
    LONG errors = 0, warnings = 0;
    kv::ComPtr<IModelDoc2> doc;
    // The document type follows the file extension: "a.kvlasm" opens as 2, "d.kvldrw" as 3, any
    // other name as 1. The error and warning codes are dropped, so a caller learns of a failure
    // from the returned pointer.
    const LONG type = name.ends_with(".kvlasm") ? 2 : name.ends_with(".kvldrw") ? 3 : 1;
    host_->OpenDocument(text, type, 1, configuration, &errors, &warnings, doc.ReleaseAndGetAddressOf());
    SysFreeString(text);
    SysFreeString(configuration);
    return doc;
}

} // namespace bomdiff_test
