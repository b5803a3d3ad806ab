/*
 * Drives one progress window for a run from file-level state that the functions here share.
 * dntckStartProgress has to come first, because without an indicator the other calls answer
 * "stop". Tool events fill the indicator's stages 0 and 1, library reports fill 2 and 3, and both
 * end in GoOn, whose 0 asks the caller to stop.
 */
#include "tools/wallgauge/dntckProgress.h"

#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckKvDoc.h"

#include <algorithm>
#include <memory>

namespace {

// The running sums 8, 10, 25 and 100 are the marks on which the overall percentage is built, so a
// changed weight needs the same change in dntckOverallPercent and dntckToolProgress.
const int kStageWeights[4] = {8, 2, 15, 75};

std::unique_ptr<dnMultiProgressIndicator> g_indicator;
// The stop request is remembered: the window may be gone by the time the run asks.
bool g_stopped = false;
// Library stages 0 and 2 deliver these totals and stages 1 and 3 divide by them, so a total must
// arrive before its counts.
int g_gridTotal = 0;
int g_facetTotal = 0;

// 50 of 200 gives 25. A count beyond the total is held at 100, and a missing total gives 0 instead
// of a division by zero.
int StagePercent(int count, int total) {
    if (total <= 0)
        return 0;
    return std::clamp(static_cast<int>(static_cast<double>(count) / total * 100), 0, 100);
}

// Uses g_indicator unchecked: callers test it first.
void ShowOverall(int percent) {
    CString second;
    {
        dnResLoader scope;
        second.Format(dnLoadToolText(dntck::kIdsProgressPercent).GetString(), std::clamp(percent, 0, 100));
        g_indicator->SetTexts(2, dnLoadToolText(dntck::kIdsProgressText), second);
    }
}

/// Whether the run may go on; the indicator's answer is kept once it says stop.
int GoOn() {
    if (!g_indicator || g_stopped)
        return 0;
    if (!g_indicator->Continue())
        g_stopped = true;
    return g_stopped ? 0 : 1;
}

} // namespace

// A count of 50 out of 200 in stage 1 gives 10 + 0.15 * 25 = 13.75, cut to 13; half of stage 3
// gives 62. Stage 2 only brings a total, so it has no percentage and yields -1.
int dntckOverallPercent(int stage, int count, int gridTotal, int facetTotal) {
    switch (stage) {
    case 0:
        return 10;
    case 1:
        return static_cast<int>(10 + 0.15 * StagePercent(count, gridTotal));
    case 3:
        return static_cast<int>(25 + 0.75 * StagePercent(count, facetTotal));
    default:
        return -1;
    }
}

int dntckStartProgress() {
    g_indicator = std::make_unique<dnMultiProgressIndicator>(4, kStageWeights);
    g_stopped = false;
    if (dnMultiProgressDlg* window = dnMultiProgressIndicator::Current()) {
        CString title;
        window->GetWindowText(title);
        if (g_pTCKApp)
            if (dntckKvDoc* session = g_pTCKApp->GetActiveSession())
                title += session->GetTitle();
        window->SetWindowText(title);
    }
    return 1;
}

int dntckToolProgress(int event) {
    if (!g_indicator || g_stopped)
        return 0;
    if (event == 1000 || event == 1001) {
        g_indicator->SetStage(event == 1000 ? 0 : 1);
        g_indicator->SetStepPercent(100);
        ShowOverall(event == 1000 ? 8 : 10);
    }
    return GoOn();
}

int dntckLibraryProgress(int stage, int count) {
    if (!g_indicator || g_stopped)
        return 0;
    switch (stage) {
    case 0:
        g_indicator->SetStage(2);
        g_gridTotal = count;
        ShowOverall(10);
        break;
    case 1:
        g_indicator->SetStepPercent(StagePercent(count, g_gridTotal));
        ShowOverall(dntckOverallPercent(1, count, g_gridTotal, g_facetTotal));
        break;
    case 2:
        g_indicator->SetStage(3);
        g_facetTotal = count;
        break;
    case 3:
        g_indicator->SetStepPercent(StagePercent(count, g_facetTotal));
        ShowOverall(dntckOverallPercent(3, count, g_gridTotal, g_facetTotal));
        break;
    default:
        break;
    }
    return GoOn();
}

bool dntckProgressStopped() {
    return GoOn() == 0;
}

void dntckEndProgress() {
    g_indicator.reset();
    g_stopped = false;
}
