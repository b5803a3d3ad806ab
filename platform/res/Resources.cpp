// Resource look-ups by module handle: each module's folder is read once and kept for the
// life of the process, so the pointers handed out stay valid.
#include "platform/res/Resources.h"

#include "platform/base/ModuleState.h"
#include "platform/base/Utf.h"
#include "platform/res/ModuleResources.h"
#include "platform/win32/Module.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace kv::res {
namespace {

// These are the integer types accepted by FindResourceW. Holds and ResourceBytes must cover the
// same set, or a resource could be found without having bytes. Icons are not among them and are
// reached through LoadIconDib.
constexpr UINT kTypeBitmap = 2;
constexpr UINT kTypeMenu = 4;
constexpr UINT kTypeDialog = 5;
constexpr UINT kTypeString = 6;
constexpr UINT kTypeToolBar = 241;

/// A resource found by FindResourceW; its handle is the index + 1 in the table.
struct Found {
    // Points into Cache::folders without owning; it stays valid as long as the folder's entry
    // does.
    ModuleResources* data;
    UINT type;
    UINT id;
};

struct Cache {
    std::recursive_mutex mutex;
    // Keyed by folder, not by handle, so modules with the same folder share one ModuleResources.
    std::map<std::wstring, std::unique_ptr<ModuleResources>> folders;
    std::vector<HMODULE> extensions;
    // Grows only at the end until ResetForTests, because a handle is a position in it.
    // `foundIndex` maps each entry back to its position, so the two must change together.
    std::vector<Found> found;
    std::map<std::tuple<ModuleResources*, UINT, UINT>, size_t> foundIndex;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Null if the instance is null or has no resource folder. A folder whose JSON was rejected still
// yields an object, with empty maps and the error text, and is not read again.
ModuleResources* Resources(HINSTANCE instance) {
    if (!instance)
        return nullptr;
    const std::wstring folder = kv::ModuleResourceFolder(instance);
    if (folder.empty())
        return nullptr;
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // The lock is held through the reading, so a second thread asking for the same folder waits
    // and gets the finished object.
    auto& slot = cache.folders[folder];
    if (!slot) {
        slot = std::make_unique<ModuleResources>();
        ReadResourceFolder(folder, *slot);
    }
    return slot.get();
}

std::shared_ptr<const Dib> DibOf(ModuleResources& data, UINT id, bool icon = false) {
    const std::map<UINT, std::wstring>& files = icon ? data.iconFiles : data.bitmapFiles;
    auto file = files.find(id);
    if (file == files.end())
        return nullptr;
    std::lock_guard lock(TheCache().mutex);
    // The entry is made with a null pointer before loading. A file that fails to load therefore
    // stays recorded as null and is not tried again on later calls.
    auto [it, added] = (icon ? data.iconDibs : data.dibs).try_emplace(id);
    if (added)
        it->second = LoadBmpFile(data.folder + L"/" + file->second);
    return it->second;
}

/// The Windows string-table block `block` (ids (block-1)*16 .. +15): for each id its length in
/// UTF-16 units, then the units.
const std::vector<uint16_t>* StringBlock(ModuleResources& data, UINT block) {
    // Block 4096 covers the last ids, 65520 to 65535. String 100 belongs to block 7, which starts
    // at 96, and is the fifth entry there.
    if (block == 0 || block > 4096)
        return nullptr;
    const UINT first = (block - 1) * 16;
    // Ids are ordered in the map, so one look-up tells whether the range holds any text; a block
    // without texts does not exist.
    auto any = data.strings.lower_bound(first);
    if (any == data.strings.end() || any->first >= first + 16)
        return nullptr;
    std::lock_guard lock(TheCache().mutex);
    auto [it, added] = data.stringBlocks.try_emplace(block);
    if (added) {
        for (UINT id = first; id < first + 16; ++id) {
            auto text = data.strings.find(id);
            // An id without a text still adds a length of 0, since readers find an entry by
            // stepping over the ones before it. Text beyond 65535 units is cut because its length
            // must fit one unit.
            const std::u16string units = text == data.strings.end() ? u"" : ToUtf16(text->second);
            const size_t length = std::min<size_t>(units.size(), 0xFFFF);
            it->second.push_back(uint16_t(length));
            it->second.insert(it->second.end(), units.begin(), units.begin() + std::ptrdiff_t(length));
        }
    }
    return &it->second;
}

/// Tool-bar resource image: version 1, width, height, count, then the command ids.
const std::vector<uint16_t>* ToolBarImage(ModuleResources& data, UINT id) {
    auto bar = data.toolbars.find(id);
    if (bar == data.toolbars.end())
        return nullptr;
    std::lock_guard lock(TheCache().mutex);
    auto [it, added] = data.toolbarImages.try_emplace(id);
    if (added) {
        const ToolBar& t = bar->second;
        // A 16 x 15 bar with commands 100, 0 and 101 becomes {1, 16, 15, 3, 100, 0, 101}. The
        // sizes and command ids were limited to 16 bits when parsed.
        it->second = {1, uint16_t(t.width), uint16_t(t.height), uint16_t(t.ids.size())};
        for (UINT command : t.ids)
            it->second.push_back(uint16_t(command));
    }
    return &it->second;
}

// For a bitmap this loads the file, so one that cannot be read counts as absent and a search goes
// on to the next module. For strings, `id` is a block number, not a string id.
bool Holds(ModuleResources& data, UINT type, UINT id) {
    switch (type) {
    case kTypeBitmap:
        return DibOf(data, id) != nullptr;
    case kTypeString:
        return StringBlock(data, id) != nullptr;
    case kTypeToolBar:
        return data.toolbars.count(id) != 0;
    case kTypeDialog:
        return data.dialogs.count(id) != 0;
    case kTypeMenu:
        return data.menus.count(id) != 0;
    default:
        return false;
    }
}

const Found* FoundOf(HRSRC resource) {
    const size_t index = size_t(reinterpret_cast<uintptr_t>(resource));
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // Handles start at 1, so 0 means no resource and handle 1 is the first entry; numbers beyond
    // the table are refused.
    if (index == 0 || index > cache.found.size())
        return nullptr;
    return &cache.found[index - 1];
}

/// The modules AfxFindResourceHandle searches, in order, without repeats.
std::vector<HINSTANCE> SearchOrder() {
    ModuleState* state = kv::CurrentModuleState();
    std::vector<HINSTANCE> order;
    auto add = [&](HINSTANCE h) {
        if (h && std::find(order.begin(), order.end(), h) == order.end())
            order.push_back(h);
    };
    // The resource handle comes first so that AfxSetResourceHandle can override the module's own
    // resources; extension modules follow in order of registration.
    add(state->resourceHandle);
    add(state->module);
    std::lock_guard lock(TheCache().mutex);
    for (HMODULE h : TheCache().extensions)
        add(h);
    return order;
}

} // namespace

// The first match wins. Controls without an id all carry -1, so asking for -1 gives only the first
// of them.
const DialogControl* DialogTemplate::Find(int controlId) const {
    for (const DialogControl& control : controls)
        if (control.id == controlId)
            return &control;
    return nullptr;
}

bool DialogTemplate::HasStyle(const char* name) const {
    return std::find(style.begin(), style.end(), name) != style.end();
}

// The pointer leads into the cache. A text that is present but empty gives a non-null pointer,
// which keeps it distinct from a missing one.
const std::wstring* FindString(HINSTANCE instance, UINT id) {
    ModuleResources* data = Resources(instance);
    if (!data)
        return nullptr;
    auto it = data->strings.find(id);
    return it == data->strings.end() ? nullptr : &it->second;
}

const DialogTemplate* FindDialog(HINSTANCE instance, UINT id) {
    ModuleResources* data = Resources(instance);
    if (!data)
        return nullptr;
    auto it = data->dialogs.find(id);
    return it == data->dialogs.end() ? nullptr : &it->second;
}

std::shared_ptr<const Dib> LoadDib(HINSTANCE instance, UINT id) {
    ModuleResources* data = Resources(instance);
    return data ? DibOf(*data, id) : nullptr;
}

// Icons have a table of their own, so the same id can name both a bitmap and an icon.
std::shared_ptr<const Dib> LoadIconDib(HINSTANCE instance, UINT id) {
    ModuleResources* data = Resources(instance);
    return data ? DibOf(*data, id, true) : nullptr;
}

const Menu* FindMenu(HINSTANCE instance, UINT id) {
    ModuleResources* data = Resources(instance);
    if (!data)
        return nullptr;
    auto it = data->menus.find(id);
    return it == data->menus.end() ? nullptr : &it->second;
}

const ToolBar* FindToolBar(HINSTANCE instance, UINT id) {
    ModuleResources* data = Resources(instance);
    if (!data)
        return nullptr;
    auto it = data->toolbars.find(id);
    return it == data->toolbars.end() ? nullptr : &it->second;
}

// Reads the folder if that has not happened yet. Empty also when the instance has no resource
// folder.
std::wstring ModuleError(HINSTANCE instance) {
    ModuleResources* data = Resources(instance);
    return data ? data->error : std::wstring();
}

void RegisterExtensionModule(HMODULE module) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (module &&
        std::find(cache.extensions.begin(), cache.extensions.end(), module) == cache.extensions.end())
        cache.extensions.push_back(module);
}

// Only takes the module out of the search order; its parsed folder stays cached, so pointers and
// handles obtained from it keep working.
void UnregisterExtensionModule(HMODULE module) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.extensions.erase(std::remove(cache.extensions.begin(), cache.extensions.end(), module),
                           cache.extensions.end());
}

// Ends the life of all pointers into the cache and makes earlier HRSRC values meaningless, so none
// may be used afterwards.
void ResetForTests() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.found.clear();
    cache.foundIndex.clear();
    cache.extensions.clear();
    cache.folders.clear();
}

/// The first module in the search order that holds string `id`, or nullptr.
const std::wstring* SearchString(UINT id) {
    for (HINSTANCE h : SearchOrder())
        if (const std::wstring* text = FindString(h, id))
            return text;
    return nullptr;
}

} // namespace kv::res

using namespace kv::res;

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax < 0)
        return 0;
    const std::wstring* text = FindString(instance, id);
    // With size 0 nothing is copied: `buffer` is taken as the address of a pointer, which is set
    // to the cached text, and the length is returned. On a missing string that pointer is left as
    // it was.
    if (bufferMax == 0) {
        if (!text)
            return 0;
        *reinterpret_cast<LPCWSTR*>(buffer) = text->c_str();
        return int(text->size());
    }
    if (!text) {
        buffer[0] = 0;
        return 0;
    }
    // One place is kept for the terminator: a buffer of 10 receives at most 9 characters of a
    // longer text. The size is at least 1 here, so the subtraction cannot go negative.
    const size_t count = std::min(text->size(), size_t(bufferMax - 1));
    std::copy_n(text->data(), count, buffer);
    buffer[count] = 0;
    return int(count);
}

HINSTANCE AfxGetResourceHandle() {
    kv::ModuleState* state = kv::CurrentModuleState();
    return state->resourceHandle ? state->resourceHandle : state->module;
}

void AfxSetResourceHandle(HINSTANCE instance) {
    kv::CurrentModuleState()->resourceHandle = instance;
}

// For strings, `id` has to be the block number, 7 for string 100. When no module has the resource,
// or a name is given as text, the current resource handle is returned, so a non-null result does
// not prove that the resource exists.
HINSTANCE AfxFindResourceHandle(LPCWSTR id, LPCWSTR type) {
    if (IS_INTRESOURCE(id) && IS_INTRESOURCE(type)) {
        for (HINSTANCE h : SearchOrder())
            if (FindResourceW(h, id, type))
                return h;
    }
    return AfxGetResourceHandle();
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type))
        return nullptr;
    const UINT id = UINT(reinterpret_cast<uintptr_t>(name));
    const UINT kind = UINT(reinterpret_cast<uintptr_t>(type));
    kv::res::ModuleResources* data = kv::res::Resources(module);
    if (!data || !kv::res::Holds(*data, kind, id))
        return nullptr;
    kv::res::Cache& cache = kv::res::TheCache();
    std::lock_guard lock(cache.mutex);
    // The table's current size is the position a new entry will get. A repeated request finds the
    // old position, so the same resource keeps the same handle and the table does not grow.
    auto [it, added] = cache.foundIndex.try_emplace({data, kind, id}, cache.found.size());
    if (added)
        cache.found.push_back({data, kind, id});
    return reinterpret_cast<HRSRC>(uintptr_t(it->second + 1));
}

// The result is the HRSRC value itself, only checked and cast; LockResource relies on this when it
// casts back. `module` is not used, as the handle already identifies the folder.
HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
    return kv::res::FoundOf(resource) ? reinterpret_cast<HGLOBAL>(resource) : nullptr;
}

namespace {

/// Where the bytes of a found resource are, and how many.
std::pair<const void*, size_t> ResourceBytes(HRSRC resource) {
    const kv::res::Found* found = kv::res::FoundOf(resource);
    if (!found)
        return {nullptr, 0};
    kv::res::ModuleResources& data = *found->data;
    switch (found->type) {
    case kv::res::kTypeBitmap: {
        // This local reference ends on return, but the cache holds another to the same Dib, so the
        // pointer to its packed bytes stays valid.
        std::shared_ptr<const Dib> dib = kv::res::DibOf(data, found->id);
        return dib ? std::pair<const void*, size_t>(dib->packed.data(), dib->packed.size())
                   : std::pair<const void*, size_t>(nullptr, 0);
    }
    case kv::res::kTypeString: {
        // Not null: FindResourceW records an entry only after Holds has found the block, and the
        // strings do not change after reading.
        const std::vector<uint16_t>* block = kv::res::StringBlock(data, found->id);
        return {block->data(), block->size() * 2};
    }
    case kv::res::kTypeToolBar: {
        const std::vector<uint16_t>* image = kv::res::ToolBarImage(data, found->id);
        return {image->data(), image->size() * 2};
    }
    case kv::res::kTypeDialog:
        // Dialogs and menus are given as the parsed C++ objects, not as Windows binary templates,
        // and the size is that of the struct without the lists it refers to.
        return {&data.dialogs.at(found->id), sizeof(DialogTemplate)};
    case kv::res::kTypeMenu:
        return {&data.menus.at(found->id), sizeof(Menu)};
    }
    return {nullptr, 0};
}

} // namespace

// The const is dropped only to fit the return type. The memory belongs to the cache and is shared
// by all callers, so it must be neither written nor freed.
LPVOID LockResource(HGLOBAL data) {
    return const_cast<void*>(ResourceBytes(reinterpret_cast<HRSRC>(data)).first);
}

// Counts bytes, so string blocks and tool bars give twice their number of 16-bit units. An invalid
// handle gives 0.
DWORD SizeofResource(HMODULE module, HRSRC resource) {
    return DWORD(ResourceBytes(resource).second);
}
