// The loader's application object: start-up and shutdown inside the host, the command group,
// control registration, the module map and the task panes of the control-based tools.
#pragma once

#include "addinhub/dnldrDefs.h"
#include "framework/app/CKvApp.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <memory>

class COleDispatchDriver;
class dnToolEventSink;
struct ICommandManager;
struct ITaskPaneView;

/// The seven control-based tools, in the order of their wiring pairs.
enum dnPaneTool_e {
    dnPaneFeatureCompare = 0,
    dnPaneGeometryCompare,
    dnPaneBomCompare,
    dnPaneCompareDocuments,
    dnPaneSimplify,
    dnPanePowerSelect,
    dnPaneFeaturePaint,
    dnPaneToolCount
};

class dnldrApp : public CKvApp {
public:
    dnldrApp();
    ~dnldrApp() override;

    /// Base start, loader folder, resource library, then command group, control registration
    /// and module map; false (and the loader refuses every command) when the resource library
    /// does not load.
    bool Init(IKelvane* host) override;
    CKvModelDoc* CreateNewDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(dnldr::kModuleName); }
    CString GetResourceLibraryFileName() const override { return CString(dnldr::kResourceLibrary); }
    int OnDocOpenNotify(const CString&) override { return 1; }
    int OnDocNewNotify(IDispatch*, long) override { return 1; }
    int OnActiveDocChangeNotify() override { return 1; }
    /// Removes the command group and the bitmaps, closes the panes, releases the libraries and
    /// ends the application object.
    int OnAppDestroyNotify() override;

    /// Whether Init succeeded; commands and automation refuse while it did not.
    bool IsStarted() const { return m_started; }
    /// The folder of the loader module, ending with "/".
    const CString& GetLoaderFolder() const { return m_loaderFolder; }
    LONG GetCookie() const { return m_cookie; }

    // ---- command group ----
    void CreateCommandGroup();
    void RemoveCommandGroup();
    /// The folder the bitmaps are written to (created when missing).
    CString GetBitmapFolder() const;

    // ---- registration ----
    /// Registers the control libraries through their own DllRegisterServer; true when at least
    /// one was called.
    bool RegisterControls();

    // ---- modules ----
    /// The module map's on-demand load: the module's handle, or null.
    HMODULE GetModule(int index);
    /// GetModule followed by the lookup of the module's automation-object export.
    FARPROC GetToolObjectProc(int index);

    // ---- task panes ----
    void CreateTaskPaneView(const CString& bitmap, CString title, const CString& progId, int module,
                            int startMode, bool embedded);
    /// Closes the open pane and releases the tool of `module`; safe inside the control's own
    /// end event.
    void ClosePane(int module);
    void CloseAllPanes();
    /// The open pane, or null.
    ITaskPaneView* GetPane() const { return m_pane; }

private:
    void WireTool(int tool, IDispatch* control, IUnknown* controlUnknown, IUnknown* hostUnknown,
                  long argument);
    void WireFeaturePaint(IDispatch* control, IUnknown* controlUnknown);
    /// UnSkipPlayBack and ReSetToolRunning for `tool` (only when `onlyIfRunning` finds it running).
    void ReleaseTool(long tool, bool onlyIfRunning);
    void DropWiring(int tool);
    void DeleteBitmaps();

    CString m_loaderFolder;
    std::unique_ptr<std::map<int, HMODULE>> m_modules;
    kv::ComPtr<ITaskPaneView> m_pane;
    std::unique_ptr<COleDispatchDriver> m_drivers[dnPaneToolCount];
    dnCmdTargetPtr<dnToolEventSink> m_sinks[dnPaneToolCount];
    int m_savedState = 0;
    LONG m_cookie = 0;
    bool m_started = false;
    CString m_bitmapFolder;
};

/// The loader's application object, or null before start-up and after shutdown.
dnldrApp* GetLoaderApp();

namespace dnldr {
/// The command manager of the add-in's cookie (held process-wide), or null.
ICommandManager* GetCommandManager();
/// Releases the command manager (ExitUserDLL).
void ReleaseCommandManager();
/// The cookie and host application copies the help path reads.
LONG GetHelpCookie();
IKelvane* GetHelpHost();
} // namespace dnldr
