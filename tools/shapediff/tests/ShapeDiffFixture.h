// Compare Geometry in a test host: the application started on the shared comparison tools' test
// host (comparebase/tests/CompareToolFixture.h).
#pragma once

#include "comparebase/tests/CompareToolFixture.h"

class CAddInDoc;

namespace shapediff_test {

namespace fs = std::filesystem;
using comparebase_test::ExamplesFolder;

class ShapeDiffTest : public comparebase_test::CompareToolTest {
protected:
    ShapeDiffTest();
    void SetUp() override;
    void TearDown() override;

    /// Creates and starts the application (m_pTheApp); false when it did not start.
    bool Start();
    /// The application's wrapper of `doc`, or null.
    CAddInDoc* Wrapper(IModelDoc2* doc) const;
};

} // namespace shapediff_test
