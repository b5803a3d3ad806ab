// The tool tips of the main window's pages: each names what a control of the page does.
#pragma once

#include "platform/mfc/window/CToolTipCtrl.h"

#include <initializer_list>

/// The width, in pixels, at which the pages' tips wrap.
inline constexpr int kFrsPageTipWidth = 360;

/// The tip of both pages' "unsuppress child features" check.
inline constexpr UINT kIdsUnsuppressChildrenTip = 3070;

/// A page control's tip: the control's id and the tool's text shown for it.
struct dnfrsPageTip {
    int control;
    UINT text;
};

/// Creates `tip` for `page`, wrapping at kFrsPageTipWidth, with one tool per control of `tips`
/// the page has (each with its text from the tool's resource library), and activates it.
void dnfrsCreatePageTips(CToolTipCtrl& tip, CWnd& page, std::initializer_list<dnfrsPageTip> tips);
