#include "tools/shapediff/dngdfProgress.h"

#include <algorithm>

#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/ui/Activity.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/dngdfSettings.h"

namespace {

constexpr int kStages = 7;
/// The body difference engine numbers its progress codes from this value on, one per entry.
constexpr int kBdfFirstProgressCode = 100;
constexpr UINT kIdsCountOfTotal = 2814;
constexpr UINT kIdsSaving = 2839;
constexpr UINT kIdsVolumeStage = 195;
constexpr UINT kIdsVolumeOperations[3] = {196, 197, 198};

bool g_visible = true;
/// The last total the engine announced, and the line counter of a counted run.
int g_engineTotal = 0;
int g_saveCounter = 0;

/// One setting of the tool key as 0/1; 1 without application, key or value.
int Setting(const wchar_t* name) {
    int value = 1;
    if (m_pTheApp)
        if (CSettingsKey* key = m_pTheApp->GetAppSettings())
            key->GetIntValue(name, value);
    return value;
}

/// The shown window, or null when progress is hidden or none is open.
dnMultiProgressDlg* Shown() {
    return g_visible ? dnMultiProgressIndicator::Current() : nullptr;
}

/// Whether an update of the comparison's window is due: none shown answers go-on at once unless
/// the user asked the run to stop (Ctrl-C, which a scripted run without a window has for its
/// Cancel), a stopped run answers stop at once.
enum class Window { Hidden, Stopped, Open };
Window CheckWindow() {
    dnMultiProgressDlg* shown = Shown();
    if (!shown)
        return kv::ui::StopRequested() ? Window::Stopped : Window::Hidden;
    return shown->Check() ? Window::Open : Window::Stopped;
}

/// The seven stages weighted for the comparison kinds switched on.
struct Weights {
    Weights() { MakeProgressWeights(values); }
    int values[kStages] = {};
};

/// `text` (two numbered places) filled with `first` and `second`.
CString CountOfTotal(int first, int second) {
    CString a, b, text;
    a.Format(L"%d", first);
    b.Format(L"%d", second);
    AfxFormatString2(text, kIdsCountOfTotal, a, b);
    return text;
}

/// Clears the window's spinner before new captions.
void PrepareWindow(dnMultiProgressIndicator& indicator) {
    indicator.SetSpinner(false);
}

} // namespace

void dngdfSetProgressVisible(bool visible) {
    g_visible = visible;
}

bool dngdfIsProgressVisible() {
    return g_visible;
}

void MakeProgressWeights(int weights[7]) {
    const bool faces = Setting(L"DoVedovaziZuro") != 0;
    const bool volumes = Setting(L"DoVolumeDiff") != 0;
    static constexpr int kBoth[kStages] = {10, 5, 5, 10, 15, 25, 30};
    static constexpr int kFacesOnly[kStages] = {14, 7, 7, 14, 21, 35, 1};
    static constexpr int kVolumesOnly[kStages] = {23, 1, 1, 1, 1, 1, 71};
    const int* row = faces && volumes ? kBoth : faces ? kFacesOnly : volumes ? kVolumesOnly : nullptr;
    if (!row)
        return;
    std::copy(row, row + kStages, weights);
    int sum = 0;
    for (int i = 0; i < kStages; ++i)
        sum += weights[i];
    // The bar must fill: the rounding shortfall goes to the stage that carries the run.
    if (sum < 100)
        weights[faces && !volumes ? 0 : kStages - 1] += 100 - sum;
}

bool ReportComparisonProgress(int event, int percent) {
    if (const Window window = CheckWindow(); window != Window::Open)
        return window == Window::Hidden;
    const Weights weights;
    dnMultiProgressIndicator indicator(kStages, weights.values);
    dnResLoader resources;
    PrepareWindow(indicator);
    const int clamped = std::clamp(percent, 0, 100);
    // Events 1 to 4 mark the start (0) and the end (100) of the face run's steps.
    struct Step {
        UINT caption;
        int atStart;
        int atEnd;
    };
    static constexpr Step kFaceSteps[] = {{191, 5, 15}, {192, 20, 30}, {193, 35, 65}, {194, 70, 100}};
    switch (event) {
    case 0:
        indicator.SetStage(0);
        indicator.SetTexts(1, 199u, CString());
        return indicator.SetStepPercent(2);
    case 1:
    case 2:
    case 3:
    case 4: {
        const Step& step = kFaceSteps[event - 1];
        indicator.SetStage(0);
        bool goOn = indicator.SetTexts(1, step.caption, CString());
        if (percent == 0)
            goOn = indicator.SetStepPercent(step.atStart);
        else if (percent == 100)
            goOn = indicator.SetStepPercent(step.atEnd);
        return goOn;
    }
    case 5:
        indicator.SetStage(0);
        return indicator.SetTexts(1, 199u, CString());
    case 6: {
        indicator.SetStage(6);
        indicator.SetTexts(1, kIdsVolumeStage, CString());
        const UINT operation = kIdsVolumeOperations[clamped < 30 ? 0 : clamped < 60 ? 1 : 2];
        indicator.SetTexts(2, operation, CString());
        return indicator.SetStepPercent(clamped);
    }
    case 7:
    case 8:
    case 9:
        indicator.SetStage(event - 4);
        indicator.SetTexts(1, kIdsVolumeStage, CString());
        indicator.SetTexts(2, kIdsVolumeOperations[event - 7], CString());
        return indicator.SetStepPercent(clamped);
    default:
        return indicator.Continue();
    }
}

bool ReportRetryProgress(int operation, int done, int known) {
    if (const Window window = CheckWindow(); window != Window::Open)
        return window == Window::Hidden;
    const Weights weights;
    dnMultiProgressIndicator indicator(kStages, weights.values);
    dnResLoader resources;
    // Each operation fills its share of the volume stage, as the events of stage 6 mark them.
    static constexpr int kOperationStart[4] = {0, 30, 60, 100};
    const int index = std::clamp(operation, 0, 2);
    const int first = kOperationStart[index], width = kOperationStart[index + 1] - first;
    indicator.SetStage(6);
    indicator.SetTexts(1, kIdsVolumeStage, CString());
    indicator.SetTexts(2, kIdsVolumeOperations[index], CountOfTotal(done, std::max(done, known)));
    return indicator.SetStepPercent(first + (known > 0 ? width * std::min(done, known) / known : 0));
}

bool BodyDiffProgressCallback(int code, int count) {
    if (const Window window = CheckWindow(); window != Window::Open)
        return window == Window::Hidden;
    const Weights weights;
    dnMultiProgressIndicator indicator(kStages, weights.values);
    dnResLoader resources;
    const int entry = code - kBdfFirstProgressCode;
    switch (entry) {
    case 0:
        g_engineTotal = count;
        indicator.SetStage(4);
        return indicator.SetStepPercent(2);
    case 2:
    case 4:
    case 7:
    case 10:
        g_engineTotal = count;
        return indicator.Continue();
    case 1:
    case 3:
    case 5:
    case 8:
    case 11: {
        struct Phase {
            int entry;
            int stage;
            UINT caption;
            UINT detail;
        };
        static constexpr Phase kPhases[] = {
            {5, 1, 230, 236}, {8, 2, 231, 236}, {11, 3, 232, 227}, {1, 4, 228, 227}, {3, 5, 229, 227}};
        const Phase* phase = std::find_if(std::begin(kPhases), std::end(kPhases),
                                          [&](const Phase& p) { return p.entry == entry; });
        indicator.SetStage(phase->stage);
        indicator.SetTexts(1, phase->caption, CString());
        indicator.SetTexts(2, phase->detail, CountOfTotal(count, g_engineTotal));
        const int percent = g_engineTotal > 0 ? std::clamp((count - 1) * 100 / g_engineTotal, 0, 100) : 0;
        return indicator.SetStepPercent(percent);
    }
    default:
        return indicator.Continue();
    }
}

bool ReportSaveProgress(int event, int total) {
    dnMultiProgressDlg* shown = Shown();
    if (!shown)
        return true;
    dnMultiProgressIndicator indicator(std::max(total, 1));
    dnResLoader resources;
    if (event == 0) {
        g_saveCounter = 0;
        return indicator.SetStepPercent(0);
    }
    if (event != 10)
        return indicator.Continue();
    ++g_saveCounter;
    if (total != 0)
        indicator.SetStepPercent(std::clamp(g_saveCounter * 100 / total, 0, 100));
    return indicator.SetTexts(2, kIdsSaving, CountOfTotal(g_saveCounter, total));
}
