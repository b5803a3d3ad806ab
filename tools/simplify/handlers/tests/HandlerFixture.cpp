#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include "host/api/IPartDoc.h"
#include "host/files/DocumentFile.h"

namespace kv::test {

void HandlerTest::SetUp() {
    CriteriaTest::SetUp();
    dnfrsRun() = dnfrsRunState{};
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Simplify", WS_POPUP, CRect(0, 0, 200, 300), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &window, 1));
    dnfrsRun().resultTree = &tree;
}

void HandlerTest::TearDown() {
    dnfrsRun() = dnfrsRunState{};
    delete part;
    part = nullptr;
    tree.DestroyWindow();
    window.DestroyWindow();
    CriteriaTest::TearDown();
}

bool HandlerTest::OpenExample(const wchar_t* name) {
    const std::filesystem::path path = std::filesystem::path(KV_EXAMPLES_DIR) / name;
    if (!std::filesystem::exists(path))
        return false;
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.GetAddressOf());
    if (!doc)
        return false;
    part = new dnfrsPartDoc(doc.Get());
    part->AttachToApp(app);
    dnfrsRun().partDoc = part;
    return true;
}

void HandlerTest::OpenBuilt(kv::host::DocumentData data, const std::wstring& name) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path path =
        std::filesystem::path(tmp ? tmp : "/tmp") / "simplify-handlers" / (name + L".kvlprt");
    std::filesystem::create_directories(path.parent_path());
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    ASSERT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.GetAddressOf());
    ASSERT_TRUE(doc);
    VARIANT_BOOL done = 0;
    doc->ForceRebuild(0, &done);
    part = new dnfrsPartDoc(doc.Get());
    part->AttachToApp(app);
    dnfrsRun().partDoc = part;
}

namespace {

double VolumeOf(IModelDoc2* doc) {
    LONG status = -1;
    VARIANT values;
    VariantInit(&values);
    double volume = -1;
    if (SUCCEEDED(doc->GetMassProperties(0, &status, &values)) && status == 0) {
        double* data = nullptr;
        SafeArrayAccessData(V_ARRAY(&values), reinterpret_cast<void**>(&data));
        volume = data[3];
        SafeArrayUnaccessData(V_ARRAY(&values));
    }
    VariantClear(&values);
    return volume;
}

} // namespace

double HandlerTest::Volume() const {
    return VolumeOf(doc.Get());
}

double HandlerTest::BuiltVolume(kv::host::DocumentData data, const std::wstring& name) const {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path path =
        std::filesystem::path(tmp ? tmp : "/tmp") / "simplify-handlers" / (name + L".kvlprt");
    std::filesystem::create_directories(path.parent_path());
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    if (!kv::host::WriteDocumentFile(path.wstring(), data, nullptr))
        return -1;
    LONG errors = 0, warnings = 0;
    kv::ComPtr<IModelDoc2> reference;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       reference.GetAddressOf());
    if (!reference)
        return -1;
    VARIANT_BOOL done = 0;
    reference->ForceRebuild(0, &done);
    return VolumeOf(reference.Get());
}

std::vector<std::wstring> HandlerTest::RowTexts() const {
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetRootChildCount(); ++i)
        texts.push_back(std::wstring(GetNthRowText(i).GetString()));
    return texts;
}

kv::ComPtr<IFeature> HandlerTest::Feature(const wchar_t* name) const {
    kv::ComPtr<IFeature> feature;
    feature.Attach(part->FindByName(name));
    return feature;
}

bool HandlerTest::Suppressed(const wchar_t* name) const {
    VARIANT_BOOL suppressed = 0;
    if (kv::ComPtr<IFeature> feature = Feature(name))
        feature->IsSuppressed(&suppressed);
    return suppressed != 0;
}

void ExpectMessages(kv::ui::ScopedScript& script, const std::vector<std::wstring>& globs) {
    for (const std::wstring& glob : globs)
        script.msgbox().text(glob).answer(IDOK);
}

} // namespace kv::test
