// The Symmetry Check application: the library's one object, holding the check values, the
// settings key and the view names, and wrapping parts and assemblies in the tool's documents.
#pragma once

#include "framework/app/CKvApp.h"
#include "framework/app/dnViewNameMap.h"
#include "tools/mirroraudit/dnsckSettings.h"

#include <memory>

class dnsckDoc;

class dnsckApp : public CKvApp {
public:
    dnsckApp();
    /// Clears the module-wide pointer.
    ~dnsckApp() override;

    bool Init(IKelvane* host) override;
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"MirrorAudit"); }
    CString GetResourceLibraryFileName() const override;
    CString GetMissingResourceFormat() const override;
    int OnAppDestroyNotify() override;
    /// A change of the active document neither wraps it nor changes the current document.
    int OnActiveDocChangeNotify() override { return 1; }

    /// The check values the page changes and the engines and the report read.
    dnsckSettingValues* GetSettings() const { return m_values.get(); }
    /// The registry key; null when the resource library did not load.
    dnsckSettings* GetSettingsKey() const { return m_settings.get(); }
    const dnViewNameMap& GetViewMaps() const { return m_views; }

    /// The tool document of the host's active document, wrapping it when needed; null for a
    /// drawing or no document.
    dnsckDoc* GetActiveCheckDoc();
    /// 1 when the Symmetry Check command is available.
    int IsCommandAvailable();

private:
    std::unique_ptr<dnsckSettings> m_settings;
    dnViewNameMap m_views;
    std::unique_ptr<dnsckSettingValues> m_values;
};

/// The library's application; null before InitUserDLL3 and after the application ends.
extern dnsckApp* g_pSCKApp;

/// The export bodies: creation (0, or -1 when it threw), the command and its enable state.
int dnsckInitUserDLL3(IDispatch* host);
void dnsckOnMirrorAudit();
int dnsckOnUpdateMirrorAudit();
HRESULT dnsckRegisterServer();
