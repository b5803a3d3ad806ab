/*
 * Turns the run's progress events into a percentage and passes them to the main dialog when one is
 * registered. Without a dialog, reports are dropped, so the same run code works in automation. The
 * edge angle event also installs the tick callback, which feeds item events back through the same
 * link.
 */
#include "tools/filterpick/dnpslProgress.h"

#include "tools/shapeaudit/checklib/DrtCheckLib.h"

#include <algorithm>
#include <cmath>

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

int dnpslProgressPercent(int step, int steps, bool stepMode, int items, int done) {
    if (step < 0 || steps <= 0)
        return 0;
    // Finished steps plus the finished share of the current one: step 2 of 8 with 5 of 10 items
    // done gives 0.25 + 0.0625, so 31 after truncation.
    double fraction = double(step) / steps;
    // A step without items adds nothing: no division by zero.
    if (stepMode && items > 0)
        fraction += double(done) / (double(items) * steps);
    const double percent = 100.0 * fraction;
    if (!std::isfinite(percent))
        return 0;
    return std::clamp(int(percent), 0, 100);
}

void dnpslRunProgress::Take(int event, int value) {
    switch (event) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // Idle is -1, so the first step event lands on step 0.
        ++step;
        stepMode = true;
        items = value;
        done = 0;
        if (event == 2)
            DrtSetCallback(&dnpslProgressTick, nullptr);
        break;
    case 13:
        // Step equal to steps, with no items done, makes the percentage 100.
        step = steps;
        done = 0;
        stepMode = true;
        break;
    case 14:
    case 16:
        step = -1;
        stepMode = false;
        break;
    case 15:
        steps = value;
        break;
    case 17:
        done += (value == 0 || value == -1) ? 1 : value;
        break;
    case 18:
        step = -1;
        break;
    default:
        break;
    }
}
