// The result dialog's calls into Compare BOMs, kept apart because the BOM tool's result codes
// share their names with Compare Features' own.
#include "pageframework/report/dnRepWriter.h"
#include "tools/bomdiff/CBOMResultDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomReport.h"
#include "tools/docsdiff/dncodResultDlg.h"

namespace dncod {

CDialog* BomResultPane() {
    return g_pBOMApp ? g_pBOMApp->GetResultDlg() : nullptr;
}

void WriteBomReport(const CString& name, const CString& path, int attach, int open) {
    dnbomWriteReport(name, path, attach, open);
    RepEnd();
}

} // namespace dncod
