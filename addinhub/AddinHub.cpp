// AddinHub's exports: start-up and shutdown in the host, the host pointer and cookie for the
// tools' context help, registration, and the command and enable entries the host may call by
// name.
#include "addinhub/dnCommands.h"
#include "addinhub/dnModules.h"
#include "addinhub/dnkvInterface.h"
#include "addinhub/dnldrApp.h"
#include "framework/app/dnToolModule.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <string>

namespace {

constexpr DWORD kPathCharacters = 4096;
/// InitUserDLL3's answer for a start that found no resource library.
constexpr int kNotStarted = 1;

/// The absolute path of this module.
std::wstring OwnPath() {
    std::wstring path(kPathCharacters, L'\0');
    DWORD length = GetModuleFileNameW(KvThisModuleState()->module, path.data(), kPathCharacters);
    path.resize(length);
    return path;
}

/// Writes the REG_SZ `data` (with its terminator) as value `name` of `root`\`subKey`, creating
/// the key; a key that cannot be made is skipped.
void WriteText(HKEY root, const wchar_t* subKey, const wchar_t* name, const std::wstring& data) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

/// Hands the suite's type library from the loader folder to the host.
void LoadTypeLibrary(dnldrApp* app) {
    IKelvane* host = app->GetHostApp();
    if (!host)
        return;
    const CString path = app->GetLoaderFolder() + dnldr::kTypeLibrary;
    VARIANT paths;
    VariantInit(&paths);
    paths.vt = VT_ARRAY | VT_BSTR;
    paths.parray = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG index = 0;
    BSTR text = SysAllocString(path.GetString());
    SafeArrayPutElement(paths.parray, &index, text);
    SysFreeString(text);
    LONG answer = 0;
    host->LoadTypeLibraries(1, paths, &answer);
    VariantClear(&paths);
}

int EnableAnswer(dnldr::EnableRule rule) {
    try {
        return dnldr::EnableState(rule);
    } catch (...) {
        return 0;
    }
}

/// Runs a command without letting an exception reach the host.
template <class F> void Guarded(F command) {
    try {
        command();
    } catch (...) {
        // A command that failed leaves the host as it was; nothing crosses into the host.
    }
}

} // namespace

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Unloaded without the host's shutdown: the same shutdown, once.
    return dnToolModuleMain(instance, reason, [] {
        if (dnldrApp* app = GetLoaderApp())
            app->OnAppDestroyNotify();
    });
}

KV_EXPORT int InitUserDLL3(IDispatch* application) {
    try {
        bool created = false;
        // The loader's own reference for the length of the start.
        const dnCmdTargetPtr<dnkvInterface> callback(dnkvInterface::Instance(&created));
        if (!created)
            callback->ExternalAddRef();
        auto* app = new dnldrApp;
        IKelvane* host = nullptr;
        if (application)
            application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host));
        const bool started = app->Init(host);
        if (started)
            LoadTypeLibrary(app);
        // A loader without its resources offers nothing: the host hears that it did not start.
        return started ? 0 : kNotStarted;
    } catch (...) {
        AfxMessageBox(L"Could not initialize Kelvane Utilities.", MB_OK, 0);
        return -1;
    }
}

KV_EXPORT int ExitUserDLL() {
    int answer = 1;
    if (dnkvInterface* utilities = dnkvInterface::Existing(); utilities && utilities->m_dwRef > 1)
        answer = 0;
    if (dnkvOptionInterface* options = dnkvOptionInterface::Existing(); options && options->m_dwRef > 1)
        answer = 0;
    if (answer == 1)
        for (int module : {dnModDocsDiffCtl, dnModShapeDiffCtl, dnModShapeAudit, dnModWallGauge,
                           dnModSimplifyCtl, dnModFilterPickCtl, dnModFeatureBrushCtl, dnModNoteReplace})
            if (dnldr::ProbeAutomationObject(module) != 0) {
                answer = 0;
                break;
            }
    dnldr::ReleaseCommandManager();
    return answer;
}

KV_EXPORT IKelvane* GetKelvanePtr() {
    dnldrApp* app = GetLoaderApp();
    return app ? app->GetHostApp() : nullptr;
}

KV_EXPORT int GetRUZAddinCookie() {
    dnldrApp* app = GetLoaderApp();
    return app ? app->GetCookie() : 0;
}

KV_EXPORT HRESULT DllRegisterServer() {
    WriteText(HKEY_LOCAL_MACHINE, dnldr::kAddinKey, L"CLSID", dnldr::kAddinClsid);
    HKEY server = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, dnldr::kServerKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &server,
                        nullptr) == ERROR_SUCCESS)
        RegCloseKey(server);
    WriteText(HKEY_CLASSES_ROOT, dnldr::kClassKey, nullptr, dnldr::kClassDescription);
    // The module's own absolute path: a relative one would resolve against whatever folder the
    // host happens to run in.
    WriteText(HKEY_CLASSES_ROOT, dnldr::kServerKey, nullptr, OwnPath());
    WriteText(HKEY_LOCAL_MACHINE, dnldr::kAutomationKey, nullptr, dnldr::kAddinClsid);
    return S_OK;
}

KV_EXPORT HRESULT DllUnregisterServer() {
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, dnldr::kAddinKey);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, dnldr::kServerKey);
    RegDeleteKeyW(HKEY_CLASSES_ROOT, dnldr::kClassKey);
    return S_OK;
}

// ---- commands by export ------------------------------------------------------------------------

KV_EXPORT BOOL OnReportManager() {
    try {
        return dnldr::StartReportManager() ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

KV_EXPORT void DNHelp() {
    Guarded([] { dnldr::ShowContentsHelp(); });
}

KV_EXPORT void BrindleHelpAbout() {
    Guarded([] { dnldr::ShowAbout(); });
}

KV_EXPORT void OnCompDocs(int module) {
    Guarded([module] { dnldr::OnCompDocs(module); });
}

KV_EXPORT void OnVoziRODFind() {
    Guarded([] { dnldr::OnSimplifyMode(0); });
}

KV_EXPORT void OnVoziRODReplace() {
    Guarded([] { dnldr::OnSimplifyMode(1); });
}

KV_EXPORT void OnVoziRODSuppress() {
    Guarded([] { dnldr::OnSimplifyMode(2); });
}

KV_EXPORT void OnVoziRODSimplify() {
    Guarded([] { dnldr::OnSimplifyMode(3); });
}

KV_EXPORT void OnDadiVuvid() {
    Guarded([] { dnldr::OnFeaturePaint(); });
}

KV_EXPORT void OnVovozAvevuv() {
    Guarded([] { dnldr::OnPowerSelect(); });
}

KV_EXPORT void OnVoziRado() {
    Guarded([] { dnldr::OnFeatureCompare(); });
}

KV_EXPORT void OnGeomDiff() {
    Guarded([] { dnldr::OnGeometryCompare(); });
}

KV_EXPORT void OnShapeAudit() {
    Guarded([] { dnldr::RunLibraryCommand(dnModShapeAudit); });
}

KV_EXPORT void OnWallGauge() {
    Guarded([] { dnldr::RunLibraryCommand(dnModWallGauge); });
}

KV_EXPORT void CreateTaskPaneView(LPCWSTR bitmap, LPCWSTR title, LPCWSTR progId, int module, int startMode,
                                  bool embedded) {
    Guarded([&] {
        dnldrApp* app = GetLoaderApp();
        if (app && app->IsStarted())
            app->CreateTaskPaneView(CString(bitmap ? bitmap : L""), CString(title ? title : L""),
                                    CString(progId ? progId : L""), module, startMode, embedded);
    });
}

// ---- enable states by export --------------------------------------------------------------------

KV_EXPORT int OnUpdateButtonState_CompDocs() {
    return EnableAnswer(dnldr::EnableRule::Comparison);
}
KV_EXPORT int OnUpdateButtonState_VoziRado() {
    return EnableAnswer(dnldr::EnableRule::Comparison);
}
KV_EXPORT int OnUpdateButtonState_GeomDiff() {
    return EnableAnswer(dnldr::EnableRule::Comparison);
}
KV_EXPORT int OnUpdateButtonState_VoziROD() {
    return EnableAnswer(dnldr::EnableRule::FindFeatures);
}
KV_EXPORT int OnUpdateButtonState_VoziRODSimplify() {
    return EnableAnswer(dnldr::EnableRule::Simplify);
}
KV_EXPORT int OnUpdateButtonState_DadiVuvid() {
    return EnableAnswer(dnldr::EnableRule::FeaturePaint);
}
KV_EXPORT int OnUpdateButtonState_VovozAvevuv() {
    return EnableAnswer(dnldr::EnableRule::PowerSelect);
}
KV_EXPORT int OnUpdateButtonState_ShapeAudit() {
    return EnableAnswer(dnldr::EnableRule::GeometryAnalysis);
}
KV_EXPORT int OnUpdateButtonState_WallGauge() {
    return EnableAnswer(dnldr::EnableRule::ThicknessAnalysis);
}
KV_EXPORT int DefaultUpdateFunc() {
    return 1;
}
KV_EXPORT int GreyUpdateFunc() {
    return 0;
}
KV_EXPORT void dummyFunc() {}
