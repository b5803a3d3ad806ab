/*
 * Keeps the library locked from construction to destruction, and answers reflected WM_COMMAND
 * messages with result 0 so that they go no further.
 */
#include "CxRichNoteCtl.h"

#include "platform/mfc/CWinApp.h"

CxRichNoteCtl::CxRichNoteCtl() {
    EnableAutomation();
    AfxOleLockApp();
}

CxRichNoteCtl::~CxRichNoteCtl() {
    AfxOleUnlockApp();
}

BOOL CxRichNoteCtl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_COMMAND)
        return CRichEditCtrl::OnChildNotify(message, wParam, lParam, result);
    if (result)
        *result = 0;
    return TRUE;
}
