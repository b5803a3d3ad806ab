// The result dialog's calls into Compare BOMs, through the interface the tool registers in the
// module.
#include "comparebase/dnCompareBomsTool.h"
#include "pageframework/report/dnRepWriter.h"
#include "tools/docsdiff/dncodResultDlg.h"

namespace dncod {

CDialog* BomResultPane() {
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    return boms ? boms->ResultPane() : nullptr;
}

void WriteBomReport(const CString& name, const CString& path, int attach, int open) {
    if (dnCompareBomsTool* boms = dnGetCompareBomsTool())
        boms->WriteReport(name, path, attach, open);
    RepEnd();
}

} // namespace dncod
