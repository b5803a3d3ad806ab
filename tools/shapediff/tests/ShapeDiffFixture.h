// Compare Geometry in a test host: the application started on the shared comparison tools' test
// host (comparebase/tests/CompareToolFixture.h).
#pragma once

#include <vector>

#include "comparebase/tests/CompareToolFixture.h"
#include "platform/com/ComPtr.h"

class CAddInDoc;
struct IFace2;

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

/// The faces of `doc`'s solid and then sheet bodies (CAddInDoc::GetAllFaces), held.
std::vector<kv::ComPtr<IFace2>> AllFaces(const CAddInDoc* doc);

} // namespace shapediff_test
