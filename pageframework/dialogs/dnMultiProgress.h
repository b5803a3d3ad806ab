// The progress window of long tool runs and the scope object through which code reaches it:
// stages with shares of the bar, two text lines per level, a spinner, and a Cancel button that
// the run sees at its next check.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDialog.h"

#include <vector>

/// The module's one progress window (template 313), modeless; it deletes itself with its window.
class dnMultiProgressDlg : public CDialog {
public:
    /// Controls of the template: the bar, the two text lines of each level and the spinner.
    enum Control : int {
        kIdBar = 381,
        kIdOuterFirst = 383,
        kIdInnerFirst = 384,
        kIdOuterSecond = 385,
        kIdInnerSecond = 386,
        kIdSpinner = 387,
    };

    /// `weights` (percent of the bar per stage) is copied; null divides the bar evenly.
    dnMultiProgressDlg(int stageCount, const int* weights);
    ~dnMultiProgressDlg() override;

    /// Pumps the window's own messages and answers whether the run may go on.
    bool Check();
    void SetStage(int stage) { m_currentStage = stage; }
    bool SetSpinner(bool on);
    /// Stores the detail line's flag (the spinner shown on it); 0 also empties the line.
    void ClearDetail(int flag) { SetSpinner(flag != 0); }
    /// Sets the two lines of `level` (level 2 or more: the deeper lines), then as Check.
    bool SetTexts(int level, const CString& first, const CString& second);
    /// Moves the bar to `percent` of the current stage, then as Check.
    bool SetStepPercent(int percent);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    void PumpMessages();
    void StepSpinner();
    void SetTextIfChanged(int id, const CString& text);
    /// A text line's window and the text it was last given, by line (outer first, inner first,
    /// outer second, inner second).
    struct Line {
        HWND Window = nullptr;
        CString Text;
    };
    Line m_lines[4];

    bool m_goOn = true;
    int m_stageCount;
    int m_currentStage = -1;
    bool m_spinnerOn = false;
    std::vector<int> m_weights;
};

/// Opens the module's progress window with the outermost scope and closes it with it; nested
/// scopes share it. Without a window every call is harmless.
class dnMultiProgressIndicator {
public:
    dnMultiProgressIndicator(int stageCount, const int* weights = nullptr);
    ~dnMultiProgressIndicator();
    dnMultiProgressIndicator(const dnMultiProgressIndicator&) = delete;
    dnMultiProgressIndicator& operator=(const dnMultiProgressIndicator&) = delete;

    bool Continue();
    void SetStage(int stage);
    bool SetSpinner(bool on);
    /// As the window's ClearDetail; nothing without a window.
    void ClearDetail(int flag);
    bool SetTexts(int level, const CString& first, const CString& second);
    /// The first line from string `firstId` of the current resource library (0: empty).
    bool SetTexts(int level, UINT firstId, const CString& second);
    bool SetStepPercent(int percent);

    /// The module's window, or null.
    static dnMultiProgressDlg* Current();
};

/// The module-wide progress display switch (on at start): while it is off, new indicators open no
/// window, so a script-driven run shows nothing and only Ctrl-C stops it.
void dnSetProgressDisplay(bool on);
bool dnGetProgressDisplay();
