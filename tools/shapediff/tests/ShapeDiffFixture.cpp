#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/IFace.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/dngdfProgress.h"
#include "tools/shapediff/dngdfSettings.h"

namespace shapediff_test {

ShapeDiffTest::ShapeDiffTest() : CompareToolTest("shapediff-", {kGdfSettingsName, kCommonSettingsKeyName}) {}

void ShapeDiffTest::SetUp() {
    CompareToolTest::SetUp();
    dngdfSetProgressVisible(true);
}

void ShapeDiffTest::TearDown() {
    if (CAddInApp* app = m_pTheApp)
        app->Terminate();
    m_pTheApp = nullptr;
    CompareToolTest::TearDown();
}

bool ShapeDiffTest::Start() {
    host_->AddRef();
    auto* app = new CAddInApp(host_.Get());
    m_pTheApp = app;
    if (app->Start())
        return true;
    app->Terminate();
    return false;
}

CAddInDoc* ShapeDiffTest::Wrapper(IModelDoc2* doc) const {
    return m_pTheApp ? m_pTheApp->FindDoc(static_cast<IModelDoc*>(doc)) : nullptr;
}

std::vector<kv::ComPtr<IFace2>> AllFaces(const CAddInDoc* doc) {
    int count = 0;
    IFace2** faces = doc->GetAllFaces(count);
    std::vector<kv::ComPtr<IFace2>> held(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        held[static_cast<size_t>(i)].Attach(faces[i]);
    delete[] faces;
    return held;
}

} // namespace shapediff_test
