#include "tools/filterpick/dnpslProgress.h"

#include "tools/shapeaudit/checklib/DrtCheckLib.h"

dnpslMainDlgLink* g_pPSLMainDlg = nullptr;

bool dnpslMainDlgExists() {
    return g_pPSLMainDlg != nullptr;
}

void dnpslReportProgress(int event, int count) {
    if (g_pPSLMainDlg)
        g_pPSLMainDlg->ReportProgress(event, count);
}

int dnpslProgressTick(int phase, void*) {
    if (DrtPhaseOf(phase) == DRT_PRE_SKEW_EDGE_ANGLE_ANALYSIS)
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
    return 1;
}
