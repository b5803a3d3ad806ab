// A floating progress window: a text, a bar, the percentage in the caption and a Cancel button;
// modal on request (the window below disabled, Cancel by mouse inside the pump) and with its
// position remembered in the application's profile.
#pragma once

#include "platform/base/Format.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CProgressCtrl.h"
#include "platform/mfc/window/CStatic.h"
#include "platform/mfc/window/CWnd.h"

class CProgressWnd : public CWnd {
public:
    /// Control ids of the children.
    static constexpr UINT kCancelId = 10;
    static constexpr UINT kTextId = 11;
    static constexpr UINT kBarId = 12;

    CProgressWnd();
    /// Creates the window at once (see Create).
    CProgressWnd(CWnd* parent, const CString& title, bool smooth = false);
    ~CProgressWnd() override;

    /// The popup with its children, placed and shown; false when a window could not be made.
    bool Create(CWnd* parent, const CString& title, bool smooth = false);
    /// Creates the window when needed, then disables the chain of enabled windows below it.
    bool GoModal(CWnd* parent = nullptr, const CString& title = CString(), bool smooth = false);

    void SetRange(int lower, int upper);
    /// The range and the increment of StepIt at once.
    void SetRange(int lower, int upper, int step) {
        SetRange(lower, upper);
        SetStep(step);
    }
    /// The previous step.
    int SetStep(int step);
    /// Formats and shows the text, cut to 511 characters. The project's typed formatter is used so
    /// that %s takes wide text as %ls does (the texts shown are wide); an argument that does not
    /// fit its conversion shows as "<?>" instead of reading the wrong bytes.
    template <class... Args> void SetText(LPCWSTR format, const Args&... args) {
        if (format)
            ShowText(kv::Format(format, args...));
    }
    /// Shows the window, moves the bar and the caption's percentage; the bar's previous position.
    int SetPos(int position);
    int OffsetPos(int delta) { return SetPos(m_position + delta); }
    int StepIt() { return SetPos(m_position + m_step); }
    /// Empty text, position 0, not cancelled.
    void Reset();
    void Show();
    void Hide();
    /// Dispatches what is queued; Escape, or a release on Cancel in modal mode, cancels.
    void PumpMessages();
    bool IsCancelled() const { return m_cancelled; }
    void Cancel();
    BOOL DestroyWindow() override;
    void SavePosition();

    /// The caption text before the percentage.
    void SetTitleText(const CString& title) { m_title = title; }
    const CString& GetTitleText() const { return m_title; }
    void SetCancelText(const CString& text) { m_cancelText = text; }
    /// The percentage last shown in the caption.
    int GetPercent() const { return m_percent; }
    int GetPos() const { return m_position; }
    /// The number of text lines the window is sized for (4 by default); lays the window out
    /// again when it exists. Counts below 1 count as 1.
    void SetTextLines(int lines);
    int GetTextLines() const { return m_textLines; }
    /// Whether the position is read from and written to the profile (on by default).
    void SetPersistentPosition(bool on) { m_persistentPosition = on; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Escape typed into the window cancels, as the button does.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void ShowText(const std::wstring& text);
    void Layout(int lines);
    void Place();

    CWnd* m_parent = nullptr;
    bool m_cancelled = false;
    bool m_modal = false;
    bool m_persistentPosition = true;
    int m_position = 0;
    int m_percent = 0;
    int m_step = 1;
    int m_upper = 100;
    int m_lower = 0;
    int m_textLines = 4;
    CStatic m_text;
    CProgressCtrl m_bar;
    CButton m_cancel;
    CString m_title = L"Progress";
    CString m_cancelText = L" Cancel ";
};

/// The percentage of `position` in `lower`..`upper`, rounded half up; 0 for an empty range.
int ProgressPercent(int position, int lower, int upper);
