// The Simplify tool application: the host's parts and assemblies as the tool's documents, the
// tool's settings and message map, whether the tool works on an assembly, and the part document
// an assembly run is examining. One per loaded control module, reached through g_pFRSApp.
#pragma once

#include "framework/app/CKvApp.h"
#include "platform/base/Export.h"

#include <memory>

class dnfrsPartDoc;
class dnfrsSettings;
class dnfrsMsgMap;

class KV_EXPORT_CLASS dnfrsApp : public CKvApp {
public:
    dnfrsApp();
    /// Clears g_pFRSApp and the module's message map, deletes the message map and the settings still held.
    ~dnfrsApp() override;

    /// The framework's start, then the resource library, the settings (loaded from the registry),
    /// the message map, the parameter labels. False, with nothing made, when the framework
    /// refuses; IsInitialised() then stays false and every command of the tool refuses.
    bool Init(IKelvane* host) override;
    /// Parts become the tool's part documents, assemblies its assembly documents; drawings none.
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"VoziRod"); }
    /// Writes the settings once and drops them, then ends the application (deleting it).
    int OnAppDestroyNotify() override;
    /// Closing the only wrapped document destroys the main window; closing the window's document
    /// while others stay empties its results.
    int OnDocDestroyNotify(CKvModelDoc* doc) override;
    /// Makes the wrapper of the active document current and, for a part, the handlers' part.
    int OnActiveDocChangeNotify() override;

    /// True after a successful Init.
    bool IsInitialised() const { return m_initialised; }
    dnfrsSettings* GetSettings() const { return m_settings.get(); }
    dnfrsMsgMap* GetMessageMap() const { return m_msgMap.get(); }

    /// 1 while the tool works on an assembly.
    int GetAssemblyMode() const { return m_assemblyMode; }
    void SetAssemblyMode(int mode);
    /// In assembly mode the part document being examined (null outside the component walk),
    /// otherwise the current document.
    CKvModelDoc* GetWorkDoc() const;
    /// The part document an assembly run is examining; null ends the examination.
    void SetWorkDoc(dnfrsPartDoc* doc);
    /// The current document as a part document of the tool, or null.
    dnfrsPartDoc* GetCurrentPartDoc() const;
    /// Wraps the host's active document when needed and makes it current; the wrapper or null.
    CKvModelDoc* SetCurrentDocToActive();
    /// Makes `doc` (a wrapper of this application, or null) the current document.
    void MakeCurrent(CKvModelDoc* doc);
    /// The host's preference `id` into `value`.
    HRESULT GetHostPreference(long id, double* value) const { return GetHostDoubleSetting(id, value); }

protected:
    long GetToolId() const override;

private:
    std::unique_ptr<dnfrsSettings> m_settings;
    std::unique_ptr<dnfrsMsgMap> m_msgMap;
    int m_assemblyMode = 0;
    dnfrsPartDoc* m_workDoc = nullptr;
    bool m_initialised = false;
};

/// The module's one application object (owning); null while none exists.
extern KV_EXPORT_CLASS dnfrsApp* g_pFRSApp;
/// The application, as the other parts of the tool ask for it.
dnfrsApp* GetFRSApp();
/// Makes an application when none exists yet (the automatic simplification's first use) and
/// initialises it with `host` (a reference of the caller's own, taken over); the application, or
/// null when it cannot be initialised.
dnfrsApp* dnfrsEnsureApp(IKelvane* host);
