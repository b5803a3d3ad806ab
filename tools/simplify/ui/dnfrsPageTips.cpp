/*
 * Fills a page's tool tip window from a list of control and text ids; if the window cannot be
 * created, nothing is added.
 */
#include "tools/simplify/ui/dnfrsPageTips.h"

#include "tools/simplify/handlers/dnfrsRunState.h"

void dnfrsCreatePageTips(CToolTipCtrl& tip, CWnd& page, std::initializer_list<dnfrsPageTip> tips) {
    if (!tip.Create(&page))
        return;
    tip.SetMaxTipWidth(kFrsPageTipWidth);
    for (const dnfrsPageTip& entry : tips)
        if (CWnd* control = page.GetDlgItem(entry.control))
            tip.AddTool(control, dnfrsText(entry.text).GetString());
    tip.Activate(TRUE);
}
