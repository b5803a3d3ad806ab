/*
 * Runs the application on the base fixture's host: SetUp prepares that host, Start creates the
 * application, and TearDown terminates it before the base class takes the host down.
 */
#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include "framework/settings/CSettingsKey.h"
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
    if (CAddInApp::Make(host_.Get()))
        return true;
    m_pTheApp->Terminate();
    return false;
}

CAddInDoc* ShapeDiffTest::Wrapper(IModelDoc2* doc) const {
    // Gives null before a successful Start and after TearDown, when no application is set.
    return m_pTheApp ? m_pTheApp->FindDoc(static_cast<IModelDoc*>(doc)) : nullptr;
}

} // namespace shapediff_test
