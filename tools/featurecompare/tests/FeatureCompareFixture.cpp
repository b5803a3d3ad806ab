/*
 * Starts the application on the shared test host and ends it again: Start publishes it in
 * g_pFDFApp, Wrapper finds documents through that pointer, and TearDown notifies the application
 * before the host goes down.
 */
#include "tools/featurecompare/tests/FeatureCompareFixture.h"

#include "comparebase/dnfdfDefs.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDoc.h"
#include "tools/featurecompare/dnfdfKvAPI.h"

namespace featurecompare_test {

FeatureCompareTest::FeatureCompareTest()
    : CompareToolTest("featurecompare-", {kFdfSettingsName, kFdfCommonSettingsName}) {}

void FeatureCompareTest::SetUp() {
    CompareToolTest::SetUp();
    dnfdfKvAPI::SetPrgBarVisibility(true);
}

void FeatureCompareTest::TearDown() {
    if (g_pFDFApp) {
        dnfdfApp* app = g_pFDFApp;
        app->OnAppDestroyNotify();
        g_pFDFApp = nullptr;
    }
    CompareToolTest::TearDown();
}

bool FeatureCompareTest::Start() {
    auto* app = new dnfdfApp();
    // Set before Init, so TearDown also ends an application whose Init failed.
    g_pFDFApp = app;
    host_->AddRef();
    return app->Init(host_.Get());
}

dnfdfDoc* FeatureCompareTest::Wrapper(IModelDoc2* doc) const {
    return g_pFDFApp ? dynamic_cast<dnfdfDoc*>(g_pFDFApp->FindDoc(doc)) : nullptr;
}

} // namespace featurecompare_test
