// Compare BOMs as its users reach it: the control by ProgID, the application, the selection
// dialog through the UI driver, the result pane and the report.
#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "tools/bomdiff/CdnCompBOMsApp.h"

namespace bomdiff_test {

TEST_F(BomDiffTest, StartsOnTheHostWithItsResourceLibrary) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(g_pBOMApp->IsInitialised());
}

} // namespace bomdiff_test
