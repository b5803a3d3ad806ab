#include "pageframework/dialogs/dnMultiProgress.h"

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/Messages.h"
#include "platform/ui/Activity.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr UINT kTemplate = 313;
constexpr WPARAM kAppExit = 57665;

// Module-wide: the go-on flag's lock, the spinner frame, the one window and the nesting depth.
std::mutex g_lock;
int g_spinnerFrame = 0;
dnMultiProgressDlg* g_dialog = nullptr;
int g_nesting = 0;
bool g_display = true;

const wchar_t* const kSpinnerFrames[] = {L"---", L"\\", L"|", L"/"};

} // namespace

dnMultiProgressDlg::dnMultiProgressDlg(int stageCount, const int* weights) : m_stageCount(stageCount) {
    if (weights && stageCount > 0)
        m_weights.assign(weights, weights + stageCount);
}

dnMultiProgressDlg::~dnMultiProgressDlg() {
    // A window closed from outside the run must not stay the module's window.
    if (g_dialog == this)
        g_dialog = nullptr;
}

BOOL dnMultiProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {kIdOuterFirst, kIdInnerFirst, kIdOuterSecond, kIdInnerSecond})
        if (CWnd* line = GetDlgItem(id))
            line->SetWindowText(L"");
    if (CWnd* bar = GetDlgItem(kIdBar)) {
        bar->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        bar->SendMessage(PBM_SETPOS, 0, 0);
    }
    return TRUE;
}

void dnMultiProgressDlg::OnCancel() {
    // The window stays; the run stops at its next check.
    std::lock_guard<std::mutex> guard(g_lock);
    m_goOn = false;
}

void dnMultiProgressDlg::PostNcDestroy() {
    delete this;
}

void dnMultiProgressDlg::PumpMessages() {
    MSG msg;
    while (m_hWnd && PeekMessageW(&msg, m_hWnd, 0, 0, PM_REMOVE)) {
        if (PreTranslateMessage(&msg) || msg.wParam == kAppExit)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool dnMultiProgressDlg::Check() {
    // Ctrl-C at the terminal is the user's Cancel, wherever the focus is.
    if (kv::ui::StopRequested())
        OnCancel();
    bool goOn;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        goOn = m_goOn;
    }
    PumpMessages();
    return goOn;
}

bool dnMultiProgressDlg::SetSpinner(bool on) {
    const bool previous = m_spinnerOn;
    m_spinnerOn = on;
    if (!on)
        if (CWnd* label = GetDlgItem(kIdSpinner))
            label->SetWindowText(L"");
    return previous;
}

void dnMultiProgressDlg::StepSpinner() {
    if (!m_spinnerOn)
        return;
    if (CWnd* label = GetDlgItem(kIdSpinner))
        label->SetWindowText(kSpinnerFrames[g_spinnerFrame]);
    g_spinnerFrame = (g_spinnerFrame + 1) % 4;
}

void dnMultiProgressDlg::SetTextIfChanged(int id, const CString& text) {
    // The four lines are written by this window alone: the text a line was last given here tells
    // whether it changes, without reading it back. A run sets them for every entity it checks.
    Line* known = id >= kIdOuterFirst && id <= kIdInnerSecond ? &m_lines[id - kIdOuterFirst] : nullptr;
    if (known && known->Window && ::IsWindow(known->Window) && known->Text == text)
        return;
    CWnd* line = GetDlgItem(id);
    if (!line)
        return;
    CString shown;
    line->GetWindowText(shown);
    if (shown != text)
        line->SetWindowText(text.GetString());
    if (known) {
        known->Window = line->GetSafeHwnd();
        known->Text = text;
    }
}

bool dnMultiProgressDlg::SetTexts(int level, const CString& first, const CString& second) {
    SetTextIfChanged(level >= 2 ? kIdInnerFirst : kIdOuterFirst, first);
    SetTextIfChanged(level >= 2 ? kIdInnerSecond : kIdOuterSecond, second);
    return Check();
}

bool dnMultiProgressDlg::SetStepPercent(int percent) {
    if (CWnd* bar = GetDlgItem(kIdBar)) {
        if (m_stageCount > 0 && m_currentStage >= 0) {
            const int s = m_currentStage;
            double start, end;
            if (!m_weights.empty() && s < m_stageCount) {
                start = 0.0;
                for (int i = 0; i < s; ++i)
                    start += m_weights[i];
                end = start + m_weights[s];
            } else {
                start = 100.0 * s / m_stageCount;
                end = 100.0 * (s + 1) / m_stageCount;
            }
            double position;
            if (percent >= 0)
                position = start + (end - start) * percent / 100.0;
            else
                position = std::max(start, double(bar->SendMessage(PBM_GETPOS, 0, 0)));
            // The bar's range is 0 to 100: weights adding up to more, or a stage past the
            // count, must not push it outside.
            const int value = int(std::clamp(position, 0.0, 100.0));
            bar->SendMessage(PBM_SETPOS, WPARAM(value), 0);
        } else if (percent > 0) {
            bar->SendMessage(PBM_SETPOS, WPARAM(std::min(percent, 100)), 0);
        } else {
            bar->SendMessage(PBM_STEPIT, 0, 0);
        }
    }
    StepSpinner();
    return Check();
}

// ---- dnMultiProgressIndicator ----

dnMultiProgressIndicator::dnMultiProgressIndicator(int stageCount, const int* weights) {
    if (g_nesting++ != 0 || !g_display)
        return;
    auto made = std::make_unique<dnMultiProgressDlg>(stageCount, weights);
    if (!made->Create(kTemplate, nullptr))
        return;
    // The window deletes itself when it is destroyed.
    dnMultiProgressDlg* dialog = made.release();
    g_dialog = dialog;
    if (CWnd* main = AfxGetMainWnd()) {
        main->EnableWindow(TRUE);
        main->SetFocus();
        dialog->CenterWindow(main);
    }
    dialog->ShowWindow(SW_SHOW);
}

dnMultiProgressIndicator::~dnMultiProgressIndicator() {
    if (g_dialog && g_nesting == 1) {
        dnMultiProgressDlg* dialog = g_dialog;
        g_dialog = nullptr;
        dialog->DestroyWindow(); // deletes the dialog
    }
    if (g_nesting > 0)
        --g_nesting;
}

dnMultiProgressDlg* dnMultiProgressIndicator::Current() {
    return g_dialog;
}

bool dnMultiProgressIndicator::Continue() {
    // Without a window the user's only stop is Ctrl-C.
    return g_dialog ? g_dialog->Check() : !kv::ui::StopRequested();
}

void dnMultiProgressIndicator::SetStage(int stage) {
    if (g_dialog)
        g_dialog->SetStage(stage);
}

void dnMultiProgressIndicator::ClearDetail(int flag) {
    if (g_dialog)
        g_dialog->ClearDetail(flag);
}

bool dnMultiProgressIndicator::SetSpinner(bool on) {
    return g_dialog ? g_dialog->SetSpinner(on) : false;
}

bool dnMultiProgressIndicator::SetTexts(int level, const CString& first, const CString& second) {
    return g_dialog ? g_dialog->SetTexts(level, first, second) : false;
}

bool dnMultiProgressIndicator::SetTexts(int level, UINT firstId, const CString& second) {
    if (!g_dialog)
        return false;
    CString first;
    if (firstId != 0)
        first.LoadString(firstId);
    return g_dialog->SetTexts(level, first, second);
}

bool dnMultiProgressIndicator::SetStepPercent(int percent) {
    return g_dialog ? g_dialog->SetStepPercent(percent) : false;
}

void dnSetProgressDisplay(bool on) {
    g_display = on;
}

bool dnGetProgressDisplay() {
    return g_display;
}
