// The application object and the module state around it: AfxGetApp, AFX_MANAGE_STATE, the
// profile in the registry, OLE lock counts and the extension-module entry.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/ModuleState.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/CCmdTarget.h"

#include <string>

class CWnd;

/// The application object of a module (a program or a library). One per module: it becomes
/// its module state's `app` while it exists.
class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    /// Belongs to the module that constructs it; `appName` null means "name it later" (then the
    /// program name is used).
    explicit CWinApp(LPCWSTR appName = nullptr) : CWinApp(appName, KvThisModuleState()) {}
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    /// Pumps messages until WM_QUIT or until nothing is left to do, then ExitInstance.
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    /// Registry key below HKCU\Software under which the profile lives ("Kelvane" by default).
    void SetRegistryKey(LPCWSTR company);

    /// HKCU\Software\<registry key>\<profile name>\<section>, value `entry` as a DWORD.
    UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value);
    /// A REG_SZ value, or `defaultValue` (empty when null) when missing or not text.
    CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr);
    /// Writes text; a null `value` deletes the entry, a null `entry` deletes the whole section.
    BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value);
    /// A REG_BINARY value in a new[] block the caller deletes; FALSE when missing.
    BOOL GetProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE* data, UINT* bytes);
    BOOL WriteProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE data, UINT bytes);

    LPCWSTR m_pszAppName = nullptr;
    LPCWSTR m_pszRegistryKey = nullptr;
    LPCWSTR m_pszProfileName = nullptr;
    LPCWSTR m_pszExeName = nullptr;
    LPWSTR m_lpCmdLine = nullptr;
    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 1;

protected:
    CWinApp(LPCWSTR appName, kv::ModuleState* owner);

private:
    std::wstring ProfileKey(LPCWSTR section) const;

    kv::ModuleState* owner_;
    std::wstring appName_;
    std::wstring registryKey_ = L"Kelvane";
    std::wstring exeName_;
};

namespace kv {

/// Runs `app` as a program's entry does, under the application's module state: InitInstance,
/// then Run; when InitInstance fails, only ExitInstance. Returns the exit code.
int RunApp(CWinApp& app);

/// A program's entry: `program [--ui-script FILE] [--ui-log FILE] WORDS...`. The words, joined
/// by single blanks, become the application's command line (m_lpCmdLine, as the system hands a
/// program the text after its name); the script answers the program's dialogs and message
/// boxes. Then RunApp. Answers 2 after a usage message on `usage` for an unknown option or a
/// script that does not read, 1 when the script did not fit the run (an entry left unused or
/// an answer that could not be applied), else RunApp's exit code.
int RunProgram(CWinApp& app, int argc, char** argv);

} // namespace kv

/// The current module's application object (null when the module has none).
CWinApp* AfxGetApp();
/// The current application's name: its m_pszAppName, the module's name, else the program name.
LPCWSTR AfxGetAppName();
/// The main window of the current module's application, else the program's.
CWnd* AfxGetMainWnd();
/// The current module's handle.
HINSTANCE AfxGetInstanceHandle();

/// This module's own state (each module has its own copy of this function).
inline kv::ModuleState* AfxGetStaticModuleState() {
    return KvThisModuleState();
}
/// The program's state.
kv::ModuleState* AfxGetAppModuleState();
/// The current state.
kv::ModuleState* AfxGetModuleState();

/// Makes `state` current until the end of the enclosing scope.
#define AFX_MANAGE_STATE(state) kv::ModuleStateScope KV_CONCAT(kvManagedState, __LINE__)(state)

/// Counts live automation objects of the current module, so the module knows when it may go.
void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();
/// S_OK when the current module has no live objects or locks (DllCanUnloadNow), else S_FALSE.
HRESULT AfxDllCanUnloadNow();
/// The control container needs no set-up here.
inline void AfxEnableControlContainer() {}

/// What an extension module records about itself at attach.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized = FALSE;
    HMODULE hModule = nullptr;
    HMODULE hResource = nullptr;
};

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
/// Ends the extension module: its CDynLinkLibrary objects are deleted and leave the chain.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

/// Puts an extension module on the process's resource search chain while it exists.
class CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)

public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};
