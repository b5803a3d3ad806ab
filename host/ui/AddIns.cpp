#include "host/ui/AddIns.h"

#include "platform/base/NoCase.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <algorithm>
#include <utility>

namespace kv::host {

namespace {

using StartUp = int (*)(IDispatch*);
using ShutDown = int (*)();

constexpr const wchar_t* kAddInsKey = L"SOFTWARE\\Kelvane\\Applications";

/// A string value of `subKey` below `root`; empty when absent or not text.
std::wstring ReadText(HKEY root, const std::wstring& subKey, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::wstring text;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The size counts two bytes per UTF-16 unit; the buffer holds one wchar_t per unit.
        std::wstring buffer(size / 2 + 1, L'\0');
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) ==
            ERROR_SUCCESS)
            text.assign(buffer.c_str());
    }
    RegCloseKey(key);
    return text;
}

/// The names of the keys below HKLM's add-in key, in the registry's order.
std::vector<std::wstring> RegisteredAddIns() {
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAddInsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

} // namespace

AddIns::~AddIns() {
    UnloadAll();
}

LONG AddIns::Load(const std::wstring& path) {
    if (path.empty())
        return addin_status::kFailed;
    for (const Library& library : libraries_)
        if (library.path == path)
            return addin_status::kAlreadyLoaded;
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return addin_status::kFailed;
    auto startUp = reinterpret_cast<StartUp>(GetProcAddress(module, "InitUserDLL3"));
    if (!startUp) {
        FreeLibrary(module);
        return addin_status::kFailed;
    }
    // A start-up may load another add-in; what it registers after that still belongs to it.
    HMODULE outer = std::exchange(starting_, module);
    int answer = startUp(application_);
    starting_ = outer;
    if (answer != 0) {
        // What a failed start registered points into the library we are about to unload.
        DropCallbacks(module);
        FreeLibrary(module);
        return addin_status::kFailed;
    }
    libraries_.push_back({path, module});
    return addin_status::kLoaded;
}

bool AddIns::Unload(const std::wstring& path) {
    auto at = std::find_if(libraries_.begin(), libraries_.end(),
                           [&](const Library& library) { return library.path == path; });
    if (at == libraries_.end())
        return false;
    Library library = *at;
    libraries_.erase(at);
    if (auto shutDown = reinterpret_cast<ShutDown>(GetProcAddress(library.module, "ExitUserDLL")))
        shutDown();
    DropCallbacks(library.module);
    FreeLibrary(library.module);
    return true;
}

std::vector<std::wstring> AddIns::LoadRegistered() {
    std::vector<std::wstring> problems;
    for (const std::wstring& name : RegisteredAddIns()) {
        std::wstring clsid = ReadText(HKEY_LOCAL_MACHINE, std::wstring(kAddInsKey) + L"\\" + name, L"CLSID");
        std::wstring path;
        if (!clsid.empty())
            path = ReadText(HKEY_CLASSES_ROOT, L"CLSID\\" + clsid + L"\\InprocServer32", L"");
        if (path.empty()) {
            problems.push_back(L"add-in \"" + name + L"\": no library registered for its class");
            continue;
        }
        if (Load(path) == addin_status::kFailed)
            problems.push_back(L"add-in \"" + name + L"\": " + path + L" did not load or start");
    }
    return problems;
}

void AddIns::UnloadAll() {
    std::vector<Library> libraries = std::move(libraries_);
    libraries_.clear();
    for (auto at = libraries.rbegin(); at != libraries.rend(); ++at)
        if (auto shutDown = reinterpret_cast<ShutDown>(GetProcAddress(at->module, "ExitUserDLL")))
            shutDown();
    // Every callback goes before any library unloads: one registered after its add-in's start
    // cannot be told apart, and its release must not run in unmapped code.
    DropAllCallbacks();
    for (auto at = libraries.rbegin(); at != libraries.rend(); ++at)
        FreeLibrary(at->module);
}

std::vector<std::wstring> AddIns::Loaded() const {
    std::vector<std::wstring> paths;
    for (const Library& library : libraries_)
        paths.push_back(library.path);
    return paths;
}

LONG AddIns::SetCallbackInfo(const std::wstring& progId, HINSTANCE resources, IDispatch* callback) {
    Callback entry{nextCookie_++, progId,   resources, callback, std::make_shared<CallbackLink>(),
                   nullptr,       starting_};
    entry.link->callback = callback;
    entry.manager.Attach(new CommandManager(entry.link));
    callbacks_.push_back(std::move(entry));
    return callbacks_.back().cookie;
}

IDispatch* AddIns::CallbackObject(const std::wstring& progId) const {
    for (const Callback& callback : callbacks_)
        if (EqualNoCase(callback.progId, progId))
            return callback.object.Get();
    return nullptr;
}

IDispatch* AddIns::CallbackByCookie(LONG cookie) const {
    for (const Callback& callback : callbacks_)
        if (callback.cookie == cookie)
            return callback.object.Get();
    return nullptr;
}

CommandManager* AddIns::Manager(LONG cookie) const {
    for (const Callback& callback : callbacks_)
        if (callback.cookie == cookie)
            return callback.manager.Get();
    return nullptr;
}

HRESULT AddIns::ClickItem(const std::wstring& item) {
    for (const Callback& callback : callbacks_)
        for (CommandGroup* group : callback.manager->Groups())
            if (group->IsActive())
                for (const CommandGroup::Item& entry : group->Items())
                    if (entry.name == item) {
                        // The command may remove its own group or load another add-in.
                        kv::ComPtr<CommandGroup> clicked(group);
                        return clicked->Click(item);
                    }
    return E_INVALIDARG;
}

void AddIns::DropAllCallbacks() {
    for (Callback& callback : callbacks_)
        callback.link->callback = nullptr;
    std::vector<Callback> dropped = std::move(callbacks_);
    callbacks_.clear();
}

void AddIns::DropCallbacks(HMODULE owner) {
    std::vector<Callback> dropped;
    for (auto at = callbacks_.begin(); at != callbacks_.end();) {
        if (at->owner == owner) {
            at->link->callback = nullptr;
            dropped.push_back(std::move(*at));
            at = callbacks_.erase(at);
        } else {
            ++at;
        }
    }
    // Released outside the list: a callback's final release may call back into the host.
    dropped.clear();
}

} // namespace kv::host
