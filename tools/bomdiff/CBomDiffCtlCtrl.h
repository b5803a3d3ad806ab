// The Compare BOMs control the loader puts in a task pane: it makes the tool's application,
// shows the selection dialog inside itself and fires its end event when the dialog is closed.
#pragma once

#include "platform/mfc/window/COleControl.h"

#include <memory>

class CSelectionsDlg;

class CBomDiffCtlCtrl : public COleControl {
public:
    CBomDiffCtlCtrl();
    ~CBomDiffCtlCtrl() override;

    /// Makes the application on the host `lpKvlWrks` and keeps this control as its window when
    /// it starts. True in every case.
    VARIANT_BOOL ConnectToUtils(IUnknown* lpKvlWrks);
    /// Marks tool 8 running, suspends playback and shows the selection dialog in the control;
    /// an application that did not start shows nothing and ends the run at once.
    VARIANT_BOOL StartCompBOMs();
    void AboutBox();

    /// The selection dialog while it is shown, else null.
    CSelectionsDlg* GetSelectionsDlg() const { return m_selections.get(); }

protected:
    /// Command 1025 with any notification code but 1 ends the run.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

private:
    /// Closes the documents the tool opened, drops the dialog and fires EndCompBOMs.
    void EndRun();
    void DestroySelections();

    std::unique_ptr<CSelectionsDlg> m_selections;
    /// A dialog whose window is gone; kept until the next start, since the run may end from
    /// inside one of its own handlers.
    std::unique_ptr<CSelectionsDlg> m_retired;
};
