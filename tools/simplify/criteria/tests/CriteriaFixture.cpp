/*
 * Exposes HelpErrCallback through automation, so that the host can call the C++ method.
 */
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

namespace kv::test {
BEGIN_DISPATCH_MAP(HelpCallback, CCmdTarget)
DISP_FUNCTION(HelpCallback, "HelpErrCallback", HelpErrCallback, VT_EMPTY, VTS_I4 VTS_BSTR VTS_I4 VTS_BSTR)
END_DISPATCH_MAP()
} // namespace kv::test
