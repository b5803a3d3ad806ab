/*
 * Sets up a window, a result tree and a part wrapper around a host document, so that handler tests
 * can run without the tool's real main window. OpenExample and OpenBuilt both load into doc and
 * then go through ReplacePart, which also points the shared run state at the new wrapper. The
 * reference functions open a second document through a local pointer, so the part under test stays
 * as it is. Measurements come from the host and not from handler records.
 */
#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include "host/api/IPartDoc.h"
#include "host/files/DocumentFile.h"

#include <memory>
#include <utility>

namespace kv::test {

void HandlerTest::SetUp() {
    CriteriaTest::SetUp();
    // The run state is one object per process, so values left by an earlier test would otherwise
    // reach this one.
    dnfrsRun() = dnfrsRunState{};
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"Simplify", WS_POPUP, CRect(0, 0, 200, 300), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &window, 1));
    dnfrsRun().resultTree = &tree;
}

void HandlerTest::TearDown() {
    // The shared pointers to the tree and the part are cleared before their objects go, so nothing
    // run during the teardown finds them through the run state.
    dnfrsRun() = dnfrsRunState{};
    ClosePart();
    tree.DestroyWindow();
    window.DestroyWindow();
    CriteriaTest::TearDown();
}

void HandlerTest::ClosePart() {
    // The local owner deletes the wrapper when the function returns, after both the member and the
    // run state have stopped pointing at it. With no part open it holds null and nothing is
    // deleted.
    const std::unique_ptr<dnfrsPartDoc> going(std::exchange(part, nullptr));
    dnfrsRun().partDoc = nullptr;
}

void HandlerTest::ReplacePart() {
    // A test may open a second part: the first one's wrapper goes with it.
    ClosePart();
    part = new dnfrsPartDoc(doc.Get());
    part->AttachToApp(app);
    dnfrsRun().partDoc = part;
}

bool HandlerTest::OpenExample(const wchar_t* name) {
    const std::filesystem::path path = std::filesystem::path(KV_EXAMPLES_DIR) / name;
    if (!std::filesystem::exists(path))
        return false;
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.ReleaseAndGetAddressOf());
    if (!doc)
        return false;
    ReplacePart();
    return true;
}

void HandlerTest::OpenBuilt(kv::host::DocumentData data, const std::wstring& name) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path path =
        std::filesystem::path(tmp ? tmp : "/tmp") / "simplify-handlers" / (name + L".kvlprt");
    std::filesystem::create_directories(path.parent_path());
    // Whatever configurations the caller's data had are replaced by one, and the active name below
    // must match it.
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    ASSERT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.ReleaseAndGetAddressOf());
    ASSERT_TRUE(doc);
    VARIANT_BOOL done = 0;
    doc->ForceRebuild(0, &done);
    ReplacePart();
}

namespace {

/// The host's mass properties of `doc`: [0..2] centre of mass, [3] volume; all -1 on a failure.
std::array<double, 4> MassOf(IModelDoc2* doc) {
    // A volume of -1 marks failure, since a real solid cannot have a negative one.
    std::array<double, 4> mass{-1, -1, -1, -1};
    if (!doc)
        return mass;
    LONG status = -1;
    VARIANT values;
    VariantInit(&values);
    if (SUCCEEDED(doc->GetMassProperties(0, &status, &values)) && status == 0) {
        double* data = nullptr;
        SafeArrayAccessData(V_ARRAY(&values), reinterpret_cast<void**>(&data));
        // The four numbers are copied out before the array is unlocked and cleared, because the
        // data pointer is not valid after that.
        std::copy(data, data + 4, mass.begin());
        SafeArrayUnaccessData(V_ARRAY(&values));
    }
    VariantClear(&values);
    return mass;
}

double VolumeOf(IModelDoc2* doc) {
    return MassOf(doc)[3];
}

std::array<double, 4> MomentsOf(IModelDoc2* doc) {
    const std::array<double, 4> mass = MassOf(doc);
    // Without this test a failed measurement would pass for a real one: -1 times -1 gives a first
    // moment of +1.
    if (mass[3] < 0)
        return mass;
    return {mass[0] * mass[3], mass[1] * mass[3], mass[2] * mass[3], mass[3]};
}

} // namespace

double HandlerTest::Volume() const {
    return VolumeOf(doc.Get());
}

std::array<double, 4> HandlerTest::Moments() const {
    return MomentsOf(doc.Get());
}

kv::ComPtr<IModelDoc2> HandlerTest::OpenReference(kv::host::DocumentData data,
                                                  const std::wstring& name) const {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path path =
        std::filesystem::path(tmp ? tmp : "/tmp") / "simplify-handlers" / (name + L".kvlprt");
    std::filesystem::create_directories(path.parent_path());
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    kv::ComPtr<IModelDoc2> reference;
    // Both failures, of writing and of opening, return the empty pointer, which BuiltVolume turns
    // into -1 and BuiltMoments into four times -1.
    if (!kv::host::WriteDocumentFile(path.wstring(), data, nullptr))
        return reference;
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors, &warnings,
                       reference.GetAddressOf());
    if (!reference)
        return reference;
    VARIANT_BOOL done = 0;
    reference->ForceRebuild(0, &done);
    return reference;
}

double HandlerTest::BuiltVolume(kv::host::DocumentData data, const std::wstring& name) const {
    kv::ComPtr<IModelDoc2> reference = OpenReference(std::move(data), name);
    return reference ? VolumeOf(reference.Get()) : -1;
}

std::array<double, 4> HandlerTest::BuiltMoments(kv::host::DocumentData data, const std::wstring& name) const {
    return MomentsOf(OpenReference(std::move(data), name).Get());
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
    // A name that finds no feature gives false, the same answer as a feature that is not
    // suppressed.
    if (kv::ComPtr<IFeature> feature = Feature(name))
        feature->IsSuppressed(&suppressed);
    return suppressed != 0;
}

void ExpectMessages(kv::ui::ScopedScript& script, const std::vector<std::wstring>& globs) {
    // Every entry adds one expected box, so a text that should appear twice must be listed twice.
    for (const std::wstring& glob : globs)
        script.msgbox().text(glob).answer(IDOK);
}

} // namespace kv::test
