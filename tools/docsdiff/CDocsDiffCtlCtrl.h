// The Compare Documents control the loader puts in a task pane: it binds the tool application to
// the host, shows the open-documents dialog or the result dialog inside itself and fires its end
// event when the tool ends.
#pragma once

#include "platform/mfc/window/COleControl.h"

#include <memory>

class CDialogOpenPartFiles;

class CDocsDiffCtlCtrl : public COleControl {
public:
    CDocsDiffCtlCtrl();
    ~CDocsDiffCtlCtrl() override;

    /// Dispatch id 1: binds (or makes and initialises) the application; always true.
    VARIANT_BOOL ConnectToUtils(IUnknown* host);
    /// Dispatch id 2: StartTools with type 0.
    VARIANT_BOOL StartCompDocs();
    /// Dispatch id 3: shows the open-documents dialog with the comparisons of `type` chosen
    /// (0 properties, 1 features, 2 geometry, 8 BOMs, else all four); false (after message 1099)
    /// while a comparison exists.
    VARIANT_BOOL StartTools(long type);
    void AboutBox();

    /// The child window shown now (the open-documents or the result dialog), null when none.
    CWnd* GetCurrentWindow() const { return m_pCurWnd; }
    CDialogOpenPartFiles* GetOpenDialog() const { return m_pOpenDlg.get(); }
    bool IsShowingResults() const { return m_bShowingResults; }

protected:
    /// Commands 32769 (end) and 32770 (the action in the notify code).
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

private:
    /// Action 424: between the two dialogs; 1: the results; any other: the end of the tool.
    void DoAction(UINT action);
    /// Destroys the open-documents dialog, ends the run, closes the temporary copies and fires
    /// EndCompDocs.
    void EndTool();
    void DestroyOpenDialog();

    CWnd* m_pCurWnd = nullptr;
    std::unique_ptr<CDialogOpenPartFiles> m_pOpenDlg;
    bool m_bShowingResults = false;
};
