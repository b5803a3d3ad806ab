// The Simplify control: the tool's entry point in a host task pane. It connects the tool
// application to the host, starts the main window in one of the four modes, fires the end of the
// tool and, when it goes, ends the main window and the application.
#pragma once

#include "platform/mfc/window/COleControl.h"

class CMyPropertySheet;

class CSimplifyCtlCtrl : public COleControl {
public:
    CSimplifyCtlCtrl();
    ~CSimplifyCtlCtrl() override;

    /// Dispatch id -552: the module's about box.
    void AboutBox();
    /// Dispatch id 1: (re)makes the tool application for `host`; always true.
    VARIANT_BOOL ConnectToUtils(LPUNKNOWN host);
    /// Dispatch id 2: starts the tool in `mode` (dnfrsMode_e, passed as a number) and shows the
    /// main window; always true. An application that did not initialise starts nothing.
    VARIANT_BOOL StartVoziRod(long mode);
    /// Fires the end event (id 1).
    void FireEndVoziRod();

    CMyPropertySheet* GetMainWindow() const { return m_sheet; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;

    DECLARE_DISPATCH_MAP()

private:
    CMyPropertySheet* m_sheet = nullptr;
};
