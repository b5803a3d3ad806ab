/*
 * Keeps a process-wide list of published objects behind one mutex. Registering appends an entry
 * and hands out a number, revoking removes the entry by that number, and lookup scans by CLSID
 * from the front. One CLSID may be registered several times: with registrations 1 and 2, lookup
 * answers 1 until it is revoked, then 2.
 */
#include "platform/com/RunningObjects.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct ActiveObject {
    DWORD registration;
    CLSID clsid;
    IUnknown* object;
    // True when the table owns a reference, which RevokeActiveObject must then give back.
    bool strong;
};

struct RunningTable {
    std::mutex mutex;
    std::vector<ActiveObject> entries;
    DWORD next = 1;
};

RunningTable& Table() {
    static RunningTable table;
    return table;
}

} // namespace

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration) {
    if (!object || !registration)
        return E_INVALIDARG;
    bool strong = (flags & ACTIVEOBJECT_WEAK) == 0;
    if (strong)
        object->AddRef();
    RunningTable& table = Table();
    std::lock_guard lock(table.mutex);
    *registration = table.next++;
    table.entries.push_back({*registration, clsid, object, strong});
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD registration, void*) {
    ActiveObject removed{};
    {
        RunningTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = std::find_if(table.entries.begin(), table.entries.end(),
                               [&](const ActiveObject& entry) { return entry.registration == registration; });
        if (it == table.entries.end())
            return E_INVALIDARG;
        removed = *it;
        table.entries.erase(it);
    }
    // Released outside the lock: the object's final release may revoke or register others.
    if (removed.strong)
        removed.object->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, void*, IUnknown** object) {
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    RunningTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (const ActiveObject& entry : table.entries)
        if (entry.clsid == clsid) {
            // Taken under the lock, so that a concurrent revoke cannot drop the table's reference
            // between finding the entry and adding the caller's.
            entry.object->AddRef();
            *object = entry.object;
            return S_OK;
        }
    return MK_E_UNAVAILABLE;
}
