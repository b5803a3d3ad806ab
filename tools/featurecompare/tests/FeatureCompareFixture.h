// Compare Features in a test host: the application started on the shared comparison tools' test
// host (comparebase/tests/CompareToolFixture.h).
#pragma once

#include "comparebase/tests/CompareToolFixture.h"

class dnfdfDoc;

namespace featurecompare_test {

namespace fs = std::filesystem;
using comparebase_test::ExamplesFolder;

class FeatureCompareTest : public comparebase_test::CompareToolTest {
protected:
    FeatureCompareTest();
    void SetUp() override;
    void TearDown() override;

    /// Creates and starts the application; false when it did not start.
    bool Start();
    /// The application's wrapper of `doc`.
    dnfdfDoc* Wrapper(IModelDoc2* doc) const;
};

} // namespace featurecompare_test
