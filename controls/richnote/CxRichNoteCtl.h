// The edit window of the rich-edit control; while one exists the library stays loaded.
#pragma once

#include "platform/mfc/window/CRichEditCtrl.h"

class CxRichNoteCtl : public CRichEditCtrl {
public:
    CxRichNoteCtl();
    ~CxRichNoteCtl() override;

protected:
    /// Command notifications the edit window reflects are answered and dropped.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
