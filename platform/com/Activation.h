// Activation: creating objects by CLSID from in-process registrations or from HKCR
// "CLSID\{…}\InprocServer32" modules, ProgID lookup, and the registration helpers a module's
// DllRegisterServer, DllGetClassObject and DllCanUnloadNow are written with.
#pragma once

#include "platform/base/ModuleState.h"
#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

/// Counted; there are no apartments, so these only keep the count (S_FALSE when already initialised).
HRESULT CoInitialize(LPVOID reserved);
HRESULT CoInitializeEx(LPVOID reserved, DWORD mode);
/// The last one also unloads the server modules whose DllCanUnloadNow answers S_OK.
void CoUninitialize();

LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);

/// The class object for `clsid`: an in-process registration first, then the module named by HKCR.
/// REGDB_E_CLASSNOTREG when the class is not registered (or not for an in-process context);
/// HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND) when its module cannot be loaded; CLASS_E_CLASSNOTAVAILABLE
/// when the module has no DllGetClassObject or does not serve the class.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID iid, LPVOID* object);
/// CoGetClassObject, then IClassFactory::CreateInstance.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object);
/// Unloads the server modules whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
/// Through HKCR "<ProgID>\CLSID" (following "<ProgID>\CurVer" once); CO_E_CLASSSTRING when unknown.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
/// Through HKCR "CLSID\{…}\ProgID", as a CoTaskMemAlloc string; REGDB_E_CLASSNOTREG when absent.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
/// Objects are always running here.
HRESULT OleRun(LPUNKNOWN object);

namespace kv::com {

/// Makes `factory` answer for `clsid` before any registry lookup (the host's built-ins, fakes in
/// tests). The table holds a reference. E_INVALIDARG when the CLSID is already registered.
HRESULT RegisterClassFactory(REFCLSID clsid, IClassFactory* factory);
/// Drops the registration; REGDB_E_CLASSNOTREG when there is none.
HRESULT RevokeClassFactory(REFCLSID clsid);

/// What a class registration writes to HKCR.
struct ServerClass {
    CLSID clsid = GUID_NULL;
    std::wstring progId;      ///< empty: no ProgID keys
    std::wstring description; ///< default value of CLSID\{…} and of the ProgID key
    std::wstring modulePath;  ///< absolute path of the module; empty: this module's path
    std::wstring threadingModel = L"Apartment";
    bool control = false;     ///< writes the "Control" key
    bool insertable = false;  ///< writes the "Insertable" key
    DWORD miscStatus = 0;     ///< written as MiscStatus when not 0
    GUID typeLib = GUID_NULL; ///< written as TypeLib when not null
    std::wstring version;     ///< written as Version when not empty, e.g. "34.0"
    UINT toolboxBitmap = 0;   ///< resource id, stored as ToolboxBitmap32 "<module>, <id>" when not 0
    std::wstring versionIndependentProgId; ///< when not empty, with CurVer pointing at progId
};

/// Writes CLSID\{…} (default value, InprocServer32 = modulePath + ThreadingModel, ProgID, and the
/// optional Control, Insertable, MiscStatus, TypeLib, Version, ToolboxBitmap32 keys) and <ProgID>\CLSID.
/// SELFREG_E_CLASS when a key cannot be written or the module path is not absolute.
HRESULT RegisterServerClass(const ServerClass& entry);
/// Removes what RegisterServerClass wrote (keys that are absent are not an error).
HRESULT UnregisterServerClass(const ServerClass& entry);

/// Absolute path of the module holding `address` (a function or object of that module).
std::wstring ModulePathOf(const void* address);
/// Absolute path of the module this is compiled into (each module has its own copy).
KV_HIDDEN inline std::wstring ThisModulePath() {
    return ModulePathOf(reinterpret_cast<const void*>(&KvThisModuleState));
}

/// A module's class-object list and lock count: its DllGetClassObject, DllCanUnloadNow,
/// DllRegisterServer and DllUnregisterServer answer from here in one line each. The object is a
/// static of the module (its address tells which module it is); factories are objects of static
/// lifetime owned by the module.
class ModuleFactories {
public:
    /// A class served by DllGetClassObject only.
    void Add(REFCLSID clsid, IClassFactory* factory);
    /// A class that RegisterServer also writes to HKCR; an empty modulePath is this module's path.
    void Add(IClassFactory* factory, ServerClass registration);
    /// A type library file (relative names are beside the module) RegisterServer registers first.
    void SetTypeLibrary(std::wstring file) { typeLibrary_ = std::move(file); }

    /// CLASS_E_CLASSNOTAVAILABLE for a CLSID not in the list.
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) const;
    /// S_OK when no object and no server lock is outstanding, S_FALSE otherwise.
    HRESULT CanUnloadNow() const { return locks_.load() == 0 ? S_OK : S_FALSE; }
    /// Registers the type library (SELFREG_E_TYPELIB when it fails), then each class
    /// (SELFREG_E_CLASS when one fails).
    HRESULT RegisterServer() const;
    /// Removes the class registrations and the type library record.
    HRESULT UnregisterServer() const;
    /// Counts live objects and IClassFactory::LockServer locks.
    void Lock() { ++locks_; }
    void Unlock() { --locks_; }
    LONG LockCount() const { return locks_.load(); }

private:
    struct Entry {
        CLSID clsid;
        IClassFactory* factory;
        bool registered;
        ServerClass registration;
    };
    std::wstring ModulePath() const { return ModulePathOf(this); }
    std::wstring TypeLibraryPath() const;
    HRESULT RegisterAll() const;
    HRESULT RegisterEach() const;
    void UnregisterAll() const;
    std::vector<Entry> entries_;
    std::wstring typeLibrary_;
    std::atomic<LONG> locks_{0};
};

/// The IUnknown and LockServer part of a class factory of static lifetime that serves a
/// module's classes: it is never deleted, and server locks count in the module's lock count.
class ModuleClassFactory : public IClassFactory {
public:
    explicit ModuleClassFactory(ModuleFactories& module) : module_(module) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT LockServer(BOOL lock) override {
        if (lock)
            module_.Lock();
        else
            module_.Unlock();
        return S_OK;
    }

protected:
    ModuleFactories& module_;
};

/// A class factory of static lifetime creating `T` with `new T(module)`. A new `T` has a reference
/// count of 0 and is expected to Lock() the module while it lives, so that DllCanUnloadNow
/// answers S_FALSE.
template <class T> class ClassFactory : public ModuleClassFactory {
public:
    using ModuleClassFactory::ModuleClassFactory;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        T* instance = new T(module_);
        instance->AddRef();
        HRESULT hr = instance->QueryInterface(iid, object);
        instance->Release();
        return hr;
    }
};

/// Forgets every in-process registration and unloads every server module loaded by activation.
void ResetActivationForTests();

} // namespace kv::com
