/*
 * Paints a static text in colours that can swap on a timer. OnTimer flips the phase of whatever
 * alternates and invalidates the window; the repaint then asks CtlColor, which picks colours and
 * brush by the current phases. Setting a colour repaints nothing by itself, so a caller
 * invalidates the window when the change must show at once.
 */
#include "tools/featurebrush/dnColorStatic.h"

#include "platform/win32/SystemInfo.h"

BEGIN_MESSAGE_MAP(dnColorStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

dnColorStatic::dnColorStatic()
    : textColour(GetSysColor(COLOR_BTNTEXT)), textColours{textColour, textColour},
      backgroundColour(GetSysColor(COLOR_BTNFACE)), backgroundColours{backgroundColour, backgroundColour} {
    backgroundBrush.CreateSolidBrush(backgroundColour);
    backgroundBrushes[0].CreateSolidBrush(backgroundColour);
    backgroundBrushes[1].CreateSolidBrush(backgroundColour);
}

dnColorStatic::~dnColorStatic() {
    if (timerId && GetSafeHwnd())
        KillTimer(timerId);
}

void dnColorStatic::SetBackgroundColour(COLORREF colour) {
    backgroundColour = colour;
    // The old brush is deleted first, since creating a new one over it would leak its GDI handle.
    backgroundBrush.DeleteObject();
    backgroundBrush.CreateSolidBrush(colour);
}

void dnColorStatic::SetTextAlternation(bool on, COLORREF first, COLORREF second) {
    textAlternates = on;
    textColours[0] = first;
    textColours[1] = second;
}

void dnColorStatic::SetBackgroundAlternation(bool on, COLORREF first, COLORREF second) {
    backgroundAlternates = on;
    backgroundColours[0] = first;
    backgroundColours[1] = second;
    for (int i = 0; i < 2; ++i) {
        backgroundBrushes[i].DeleteObject();
        backgroundBrushes[i].CreateSolidBrush(backgroundColours[i]);
    }
}

void dnColorStatic::StartTimer(UINT_PTR id, UINT elapse, CWnd* notify, UINT message) {
    // The running timer is stopped before its id is overwritten.
    if (timerId && GetSafeHwnd())
        KillTimer(timerId);
    timerId = id;
    notifyWindow = notify;
    notifyMessage = message;
    if (id && GetSafeHwnd())
        SetTimer(id, elapse, nullptr);
}

HBRUSH dnColorStatic::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(textAlternates ? textColours[textPhase] : textColour);
    if (backgroundAlternates) {
        dc->SetBkColor(backgroundColours[backgroundPhase]);
        // Windows paints with the brush after this call returns, so it has to be a member and not
        // a local.
        return backgroundBrushes[backgroundPhase];
    }
    dc->SetBkColor(backgroundColour);
    return backgroundBrush;
}

void dnColorStatic::OnTimer(UINT_PTR id) {
    if (id != timerId || !timerId) {
        Default();
        return;
    }
    if (textAlternates)
        textPhase ^= 1;
    if (backgroundAlternates)
        backgroundPhase ^= 1;
    if (!textAlternates && !backgroundAlternates)
        return;
    Invalidate();
    // With the text alone alternating from phase 0, ticks 1, 3 and 5 post the message and ticks 2
    // and 4 do not.
    if (notifyWindow && notifyWindow->GetSafeHwnd() && (textPhase == 1 || backgroundPhase == 1))
        notifyWindow->PostMessage(notifyMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void dnColorStatic::OnDestroy() {
    // The timer is stopped while the window still exists; the zero id then keeps the destructor
    // from stopping it again.
    if (timerId)
        KillTimer(timerId);
    timerId = 0;
    CStatic::OnDestroy();
}
