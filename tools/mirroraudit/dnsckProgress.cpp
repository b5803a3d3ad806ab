#include "tools/mirroraudit/dnsckProgress.h"

#include "MIL/MilStatus.h"
#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/dnMultiProgress.h"

#include <algorithm>
#include <cstring>

const int dnsckProgressWeights[6] = {40, 5, 10, 15, 15, 15};

namespace {

// The total of the current body-difference phase and the value of the last start report.
int g_total = 0;
int g_startValue = 0;

CString Load(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

/// "%1 of %2" with the two counts.
CString CountText(long value, int total) {
    CString text = Load(2814);
    CString number;
    number.Format(L"%ld", value);
    text.Replace(L"%1", number);
    number.Format(L"%d", total);
    text.Replace(L"%2", number);
    return text;
}

/// (value - 1) of the total as a percentage; an empty total or the first call gives 0.
int PhasePercent(long value) {
    if (g_total <= 0)
        return 0;
    const double percent = (static_cast<double>(value) - 1.0) * 100.0 / g_total;
    return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

/// The bar position for `value` when it is one of the listed ones, else -1.
int PositionOf(int value, std::initializer_list<std::pair<int, int>> positions) {
    for (const auto& [from, to] : positions)
        if (value == from)
            return to;
    return -1;
}

} // namespace

bool dnsckShowProgress(int code, int value, const wchar_t* text) {
    dnResLoader scope;
    dnMultiProgressIndicator progress(6, dnsckProgressWeights);
    if (!progress.Continue())
        return false;
    const CString label = text ? CString(text) : CString();
    // Every step starts without the previous step's detail, so none is left at the end.
    if (code >= 0 && code <= 4)
        progress.ClearDetail(0);
    int position = -1;
    switch (code) {
    case 0:
        progress.SetStage(0);
        progress.SetTexts(1, label, CString());
        position = 2;
        g_startValue = value;
        break;
    case 1:
        progress.SetStage(0);
        position = PositionOf(value, {{0, 20}, {100, 40}});
        break;
    case 2:
        progress.SetStage(0);
        position = PositionOf(value, {{0, 60}, {100, 80}});
        break;
    case 3:
        progress.SetStage(0);
        progress.SetTexts(2, CString(), CString());
        position = PositionOf(value, {{0, 85}, {50, 95}, {100, 100}});
        break;
    case 4:
        progress.SetStage(5);
        progress.SetTexts(1, label, CString());
        progress.SetTexts(2, CString(), CString());
        position = PositionOf(value, {{0, 75}, {100, 100}});
        break;
    default:
        return progress.Continue();
    }
    if (position >= 0)
        progress.SetStepPercent(position);
    return progress.Continue();
}

bool dnsckBodyDiffProgress(long event, long value) {
    dnMultiProgressIndicator progress(6, dnsckProgressWeights);
    if (!progress.Continue())
        return false;
    const mil_status_module* module = mil_status_module_of(static_cast<int>(event));
    if (!module || std::strcmp(module->GetName(), "BDiff") != 0)
        return progress.Continue();
    const int entry = static_cast<int>(event) - module->MakeCode(0);
    // Stage, line 1 label and line 2 label of the entries that move the bar.
    struct Step {
        int entry, stage;
        UINT first, second;
    };
    static const Step kSteps[] = {
        {5, 1, 230, 236}, {8, 2, 231, 236}, {11, 3, 232, 227}, {1, 4, 228, 227}, {3, 4, 229, 227},
    };
    switch (entry) {
    case 4:
    case 7:
    case 10:
    case 2:
        g_total = static_cast<int>(value);
        return progress.Continue();
    case 0:
        g_total = static_cast<int>(value);
        progress.SetStage(4);
        progress.SetStepPercent(2);
        return progress.Continue();
    default:
        break;
    }
    for (const Step& step : kSteps) {
        if (step.entry != entry)
            continue;
        progress.SetStage(step.stage);
        progress.SetTexts(1, Load(step.first), CString());
        progress.SetTexts(2, Load(step.second), CountText(value, g_total));
        progress.SetStepPercent(PhasePercent(value));
        break;
    }
    return progress.Continue();
}
