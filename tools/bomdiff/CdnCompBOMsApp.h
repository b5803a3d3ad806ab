// The Compare BOMs application object: the framework application with the tool's frame, its
// control window, the selection dialog Compare Documents registers and the result pane.
#pragma once

#include "framework/app/CKvApp.h"

#include <memory>

class CBOMResultDlg;
class CSelectionsDlg;
class CWnd;
class dncompbomsFrame;

class CdnCompBOMsApp : public CKvApp {
public:
    /// `control` is the control that made the application (null inside Compare Documents).
    explicit CdnCompBOMsApp(CWnd* control);
    ~CdnCompBOMsApp() override;

    /// False when this is not the module's application or the base fails; a missing resource
    /// library is said but leaves the application started and not initialised (every entry then
    /// refuses). Wraps the open documents.
    bool Init(IKelvane* host) override;
    /// True once Init found the resource library.
    bool IsInitialised() const { return m_initialised; }

    /// Part documents are never wrapped by this tool.
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override;
    CString GetModuleBaseName() const override { return CString(L"CompBOMs"); }

    /// Refreshes the registered dialog's document lists: 1, else 0.
    int OnDocOpenNotify(const CString& path) override;
    /// 0 for null; deletes the wrapper and its record, then refreshes the registered dialog.
    int OnDocDestroyNotify(CKvModelDoc* doc) override;

    /// Adds the tool's menu for the host's active document (the default menus without one).
    void CreateFrame(bool first);
    /// Appends every wrapper to `list`; answers the list's count.
    int GetDocList(CObList& list) const;
    /// Shows the two compared documents tiled and minimises the other document windows.
    void MinOtherThanDiffWindows();
    /// True when `doc` is the registered dialog's reference or compared document.
    bool UsesDoc(CKvModelDoc* doc) const;

    dncompbomsFrame* GetFrame() const { return m_frame.get(); }
    CWnd* GetCtrlWnd() const { return m_control; }
    void SetCtrlWnd(CWnd* control) { m_control = control; }
    CWnd* GetParentWnd() const { return m_parent; }
    void SetParentWnd(CWnd* parent) { m_parent = parent; }
    /// The selection dialog Compare Documents registers (not owned); null stand-alone.
    CSelectionsDlg* GetSelectionsDlg() const { return m_selections; }
    void SetSelectionsDlg(CSelectionsDlg* dialog) { m_selections = dialog; }
    /// The result pane, owned; RunSilent makes it, closing it clears it.
    CBOMResultDlg* GetResultDlg() const { return m_result.get(); }
    void SetResultDlg(std::unique_ptr<CBOMResultDlg> pane);
    /// Destroys the result pane's window and forgets the pane.
    void DestroyResultDlg();

    void EndCompBOMs() {}
    void MoveDialog(CRect&, int) {}

protected:
    long GetToolId() const override;

private:
    std::unique_ptr<dncompbomsFrame> m_frame;
    CWnd* m_control = nullptr;
    CWnd* m_parent = nullptr;
    CSelectionsDlg* m_selections = nullptr;
    std::unique_ptr<CBOMResultDlg> m_result;
    bool m_initialised = false;
};

/// The one application object of the process; null while none exists.
extern CdnCompBOMsApp* g_pBOMApp;

/// The application when it exists and started completely, else null.
CdnCompBOMsApp* dnbomStartedApp();
