// The add-ins of a session: libraries started with the application object and shut down at exit,
// the callback objects they register, and their command managers.
#pragma once

#include "host/ui/CommandManager.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <string>
#include <vector>

namespace kv::host {

/// LoadAddIn answers.
namespace addin_status {
inline constexpr LONG kLoaded = 0;
inline constexpr LONG kFailed = 1;
inline constexpr LONG kAlreadyLoaded = 2;
} // namespace addin_status

class AddIns {
public:
    /// `application` (not counted) is what each add-in's start-up export receives.
    explicit AddIns(IDispatch* application) : application_(application) {}
    ~AddIns();
    AddIns(const AddIns&) = delete;
    AddIns& operator=(const AddIns&) = delete;

    /// Loads the library at `path` through the platform's module loader and calls its
    /// InitUserDLL3 with the application. A library without that export, or whose start-up
    /// answers other than 0, is unloaded again with whatever it registered.
    LONG Load(const std::wstring& path);
    /// Calls the library's ExitUserDLL, drops its callbacks and command managers, then unloads it.
    /// False when no add-in was loaded from `path`.
    bool Unload(const std::wstring& path);
    /// Loads every add-in registered under HKLM "SOFTWARE\Kelvane\Applications": each key's
    /// "CLSID" value names a class whose HKCR InprocServer32 is the library. Answers one message
    /// per add-in that could not be loaded.
    std::vector<std::wstring> LoadRegistered();
    /// Shuts down every add-in (the last loaded first), releases every callback, then unloads the
    /// libraries.
    void UnloadAll();
    /// The paths of the loaded add-ins in loading order.
    std::vector<std::wstring> Loaded() const;

    /// Remembers `callback` under `progId`; answers the cookie of its command manager.
    LONG SetCallbackInfo(const std::wstring& progId, HINSTANCE resources, IDispatch* callback);
    /// The callback registered under `progId` (case ignored), null when none.
    IDispatch* CallbackObject(const std::wstring& progId) const;
    /// The callback registered with `cookie`, null when none.
    IDispatch* CallbackByCookie(LONG cookie) const;
    /// The command manager of `cookie`, null for an unknown cookie.
    CommandManager* Manager(LONG cookie) const;
    /// Clicks the first item named `item` in an active command group of any add-in, as
    /// CommandGroup::Click answers; E_INVALIDARG when no active group has it.
    HRESULT ClickItem(const std::wstring& item);

private:
    struct Library {
        std::wstring path;
        HMODULE module;
    };
    struct Callback {
        LONG cookie;
        std::wstring progId;
        HINSTANCE resources;
        kv::ComPtr<IDispatch> object;
        std::shared_ptr<CallbackLink> link;
        kv::ComPtr<CommandManager> manager;
        HMODULE owner; ///< the library whose start-up registered it (null: registered by the host)
    };

    /// Releases the callbacks `owner` registered, cutting their groups' links first.
    void DropCallbacks(HMODULE owner);
    /// Releases every callback, cutting every group's link first.
    void DropAllCallbacks();

    IDispatch* application_;
    std::vector<Library> libraries_;
    std::vector<Callback> callbacks_;
    LONG nextCookie_ = 1;
    HMODULE starting_ = nullptr;
};

} // namespace kv::host
