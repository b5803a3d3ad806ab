// What every page tool's module does around its own entries: the extension module that keeps the
// tool's resources on the search chain while the module is loaded, the guards that keep an
// exception of a command, an enable state or the automation object from reaching the host, and
// the making of the tool's application object.
#pragma once

#include "host/api/IKelvane.h"
#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"
#include "platform/mfc/AfxMessageBox.h"

/// The tool module's DllMain: on attach the extension module starts and joins the resource
/// chain (FALSE without a module handle); on detach `shutdown` (the tool's own, may be null) runs
/// first, then the extension module ends. TRUE otherwise.
BOOL dnToolModuleMain(HINSTANCE instance, DWORD reason, void (*shutdown)());

/// Runs a command entry; a command that throws leaves the host as it was.
void dnRunToolCommand(void (*command)());
/// An enable-state entry's answer; 0 (not available) when it throws.
int dnToolEnableState(int (*state)());
/// The automation object entry's answer; `onFault` when it throws.
HRESULT dnToolObject(HRESULT (*getObject)(IDispatch*, IDispatch**), IDispatch* application,
                     IDispatch** object, HRESULT onFault);

/// The host behind the `application` an entry is given: a new reference the caller takes over,
/// null when there is none.
IKelvane* dnToolHostOf(IDispatch* application);

/// The tool's start entry: makes its application object `App`, publishes it in `global` and
/// starts it on the host. 0 once made (a start without its resources too: the commands then find
/// the application not initialised); an exception shows `failureText` and answers -1.
template <class App, class Global>
int dnStartToolApp(Global*& global, IDispatch* application, const wchar_t* failureText) {
    try {
        auto* app = new App;
        global = app;
        app->Init(dnToolHostOf(application));
        return 0;
    } catch (...) {
        AfxMessageBox(failureText, MB_OK, 0);
        return -1;
    }
}

/// The application object an automation client needs before the host started the tool: `App`
/// made, published in `global` and started on the host. One that does not start is terminated
/// and `global` cleared; false then.
template <class App, class Global> bool dnCreateToolApp(Global*& global, IDispatch* application) {
    auto* app = new App;
    global = app;
    if (app->Init(dnToolHostOf(application)))
        return true;
    app->Terminate();
    global = nullptr;
    return false;
}
