// A static text with its own text and background colours, each of which can alternate between two
// colours on the text's timer.
#pragma once

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CStatic.h"

class dnColorStatic : public CStatic {
public:
    /// The main dialog's start: button-text colours on button-face backgrounds, no alternation.
    dnColorStatic();
    ~dnColorStatic() override;

    void SetTextColour(COLORREF colour) { textColour = colour; }
    /// A new background colour and brush.
    void SetBackgroundColour(COLORREF colour);
    /// Alternates the text between two colours on every tick of timer `timer` (0 stops).
    void SetTextAlternation(bool on, COLORREF first, COLORREF second);
    void SetBackgroundAlternation(bool on, COLORREF first, COLORREF second);
    /// Starts the timer (milliseconds); `notify` gets `message` with the control id while a
    /// phase is 1.
    void StartTimer(UINT_PTR id, UINT elapse, CWnd* notify = nullptr, UINT message = 1024);

    /// The reflected colour request: the colours and brush of the current phases.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR timerId = 0;
    COLORREF textColour;
    COLORREF textColours[2];
    bool textAlternates = false;
    int textPhase = 0;
    COLORREF backgroundColour;
    COLORREF backgroundColours[2];
    bool backgroundAlternates = false;
    int backgroundPhase = 0;
    CBrush backgroundBrush;
    CBrush backgroundBrushes[2];
    CWnd* notifyWindow = nullptr;
    UINT notifyMessage = 1024;
};
