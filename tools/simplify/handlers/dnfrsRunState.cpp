/*
 * Keeps one progress and stop state for the whole process and turns numbered phases into status
 * text and a progress bar. A run begins with a phase that calls Start, takes its total from phase
 * 3, advances with 5 or 13, counts hits with 6 and ends with 7, which sets the kind back to idle.
 * CheckUserStop belongs between steps: it dispatches waiting messages, so window code can run in
 * the middle of a search and change this state.
 */
#include "tools/simplify/handlers/dnfrsRunState.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/CProgressCtrl.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/ui/Activity.h"

dnfrsRunState& dnfrsRun() {
    static dnfrsRunState state;
    return state;
}

dnfrsPartDoc* dnfrsWorkingPartDoc() {
    const dnfrsRunState& run = dnfrsRun();
    return run.componentPartDoc ? run.componentPartDoc : run.partDoc;
}

CString dnfrsText(UINT id) {
    // The loader object must stay alive until the string has been read, so it is a named local and
    // not a temporary.
    const dnResLoader scope;
    return LoadResString(id);
}

namespace {

CString Number(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

/// The status text of a step: "%1" the steps, "%2" the total.
CString StepText(UINT id, const dnfrsRunState& run) {
    return dnfrsFormat(id, run.steps, run.total);
}

// The percentage is cut, not rounded: 3 steps of 8 give 37. A total of 0 shows 0 and avoids the
// division. A silent run still moves the bar but leaves the status text alone, and an idle kind
// resets and hides the bar.
void ShowProgress(dnfrsRunState& run) {
    if (run.progressBar && run.kind != kRunIdle) {
        run.percent =
            run.total == 0 ? 0 : static_cast<int>(static_cast<float>(run.steps) / run.total * 100.0f);
        run.progressBar->ShowWindow(SW_SHOW);
        run.progressBar->SetPos(run.percent);
    }
    if (run.kind != kRunSilent && run.statusText)
        run.statusText->SetWindowText(run.status);
    if (run.kind == kRunIdle && run.progressBar) {
        run.progressBar->SetPos(0);
        run.progressBar->ShowWindow(SW_HIDE);
    }
}

void Start(dnfrsRunState& run, int kind, UINT statusId) {
    run.kind = kind;
    run.total = run.steps = run.found = run.percent = 0;
    // A statusId of 0 keeps the previous status string, as the silent run does.
    if (statusId)
        run.status = dnfrsText(statusId);
}

} // namespace

CString dnfrsFormat(UINT id, int first) {
    CString text = dnfrsText(id);
    text.Replace(L"%1", Number(first));
    return text;
}

CString dnfrsFormat(UINT id, int first, int second) {
    CString text = dnfrsText(id);
    text.Replace(L"%1", Number(first));
    text.Replace(L"%2", Number(second));
    return text;
}

void dnfrsInform(const CString& text) {
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

int ReportSearchProgress(int phase, int value) {
    dnfrsRunState& run = dnfrsRun();
    switch (phase) {
    case 0:
        Start(run, kRunFind, 2835);
        break;
    case 1:
        Start(run, kRunReplace, 2836);
        break;
    case 2:
        Start(run, kRunSuppress, 2837);
        break;
    case 3:
        run.total = value;
        break;
    case 4:
        run.status = dnfrsFormat(2838, value);
        break;
    case 13:
        // This text lasts only for kinds missing from the table below; for a find run, the shared
        // step code replaces it at once with the step count.
        run.status = dnfrsText(111);
        [[fallthrough]];
    case 5: {
        run.steps += 1;
        static const struct {
            int kind;
            UINT id;
        } kStepTexts[] = {{kRunFind, 2839},
                          {kRunReplace, 2840},
                          {kRunSuppress, 2841},
                          {kRunUnsuppress, 2862},
                          {kRunComponentScan, 3044}};
        for (const auto& entry : kStepTexts)
            if (entry.kind == run.kind)
                run.status = StepText(entry.id, run);
        break;
    }
    case 6:
        run.found += 1;
        break;
    case 7:
        switch (run.kind) {
        case kRunFind:
        case kRunComponentScan:
            run.status = dnfrsFormat(2842, run.found);
            break;
        case kRunReplace:
            run.status = dnfrsFormat(2843, run.found);
            break;
        case kRunSuppress:
            run.status = dnfrsFormat(2844, run.found);
            break;
        case kRunUnsuppress:
            run.status = dnfrsFormat(2863, run.found);
            break;
        default:
            run.status.Empty();
        }
        // The kind is cleared after the inner switch, which needs it to choose the closing text.
        // ShowProgress then sees an idle run and hides the bar.
        run.kind = kRunIdle;
        break;
    case 8:
        run.status = dnfrsFormat(2845, run.found);
        break;
    case 9:
        Start(run, kRunUnsuppress, 2861);
        break;
    case 10:
        Start(run, kRunSelect, 2988);
        break;
    case 11:
        Start(run, kRunSilent, 0);
        break;
    case 12:
        Start(run, kRunComponentScan, 3045);
        break;
    default:
        break;
    }
    ShowProgress(run);
    return 1;
}

int CheckUserStop() {
    dnfrsRunState& run = dnfrsRun();
    MSG msg;
    // Dispatching here lets a click on the stop button reach its handler and set stopRequested
    // before it is tested below.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // The user's Ctrl-C stops a search as the Stop button does.
    if (kv::ui::StopRequested())
        run.stopRequested = true;
    if (!run.stopRequested)
        return 0;
    // Phase 7 comes first because it writes the found-count text; the stop text then replaces it
    // in the state and in the window.
    ReportSearchProgress(7, 0);
    run.status = dnfrsText(3046);
    if (run.statusText)
        run.statusText->SetWindowText(run.status);
    // The request is used up here so that the next run does not stop at once, while runStopped
    // stays set to tell the caller why the search ended.
    run.stopRequested = false;
    run.runStopped = true;
    return 1;
}
