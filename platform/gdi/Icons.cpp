#include "platform/gdi/Icons.h"

#include "platform/res/Resources.h"
#include "platform/win32/SystemInfo.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr UINT kFirstStandardIcon = 32512;
constexpr UINT kLastStandardIcon = 32516;

struct IconRecord {
    kv::gdi::IconDetails details;
    std::vector<COLORREF> pixels; ///< top row first; empty for a standard icon
};

struct IconTable {
    std::mutex lock;
    std::map<std::uintptr_t, std::unique_ptr<IconRecord>> icons;
    std::uintptr_t next = 0x1C000;
};

IconTable& Icons() {
    static IconTable table;
    return table;
}

/// The icon's id from a name made by MAKEINTRESOURCEW; 0 for a text name.
UINT IconId(LPCWSTR name) {
    const auto id = reinterpret_cast<std::uintptr_t>(name);
    return id > 0 && id <= 0xffff ? static_cast<UINT>(id) : 0;
}

HICON StoreIcon(std::unique_ptr<IconRecord> record) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> guard(table.lock);
    const std::uintptr_t handle = table.next++;
    table.icons[handle] = std::move(record);
    return reinterpret_cast<HICON>(handle);
}

/// The shared handle of a standard icon (made on first use).
HICON StandardIcon(UINT id) {
    static std::map<UINT, HICON> made;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    HICON& icon = made[id];
    if (!icon) {
        auto record = std::make_unique<IconRecord>();
        record->details = {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), id, true};
        icon = StoreIcon(std::move(record));
    }
    return icon;
}

HICON ResourceIcon(HINSTANCE instance, UINT id, int cx, int cy) {
    std::shared_ptr<const kv::res::Dib> picture = kv::res::LoadIconDib(instance, id);
    if (!picture || picture->width <= 0 || picture->height <= 0 || cx < 0 || cy < 0 || cx > 256 || cy > 256)
        return nullptr;
    const int width = cx ? cx : picture->width;
    const int height = cy ? cy : picture->height;
    auto record = std::make_unique<IconRecord>();
    record->details = {width, height, id, false};
    record->pixels.reserve(std::size_t(width) * std::size_t(height));
    // Nearest picture pixel for each icon pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            record->pixels.push_back(
                picture->ColorAt(x * picture->width / width, y * picture->height / height));
    return StoreIcon(std::move(record));
}

} // namespace

HICON LoadIconW(HINSTANCE instance, LPCWSTR name) {
    const UINT id = IconId(name);
    if (!id)
        return nullptr;
    if (!instance)
        return id >= kFirstStandardIcon && id <= kLastStandardIcon ? StandardIcon(id) : nullptr;
    return ResourceIcon(instance, id, 0, 0);
}

BOOL DestroyIcon(HICON icon) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == table.icons.end())
        return FALSE;
    if (!it->second->details.standard)
        table.icons.erase(it);
    return TRUE;
}

namespace kv::gdi {

bool GetIconDetails(HICON icon, IconDetails* details) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == table.icons.end() || !details)
        return false;
    *details = it->second->details;
    return true;
}

COLORREF GetIconPixel(HICON icon, int x, int y) {
    IconTable& table = Icons();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.icons.find(reinterpret_cast<std::uintptr_t>(icon));
    if (it == table.icons.end())
        return 0;
    const IconRecord& record = *it->second;
    if (record.pixels.empty() || x < 0 || y < 0 || x >= record.details.width || y >= record.details.height)
        return 0;
    return record.pixels[std::size_t(y) * std::size_t(record.details.width) + std::size_t(x)];
}

HICON detail::LoadIconImage(HINSTANCE instance, LPCWSTR name, int cx, int cy) {
    const UINT id = IconId(name);
    if (!id)
        return nullptr;
    if (!instance)
        return id >= kFirstStandardIcon && id <= kLastStandardIcon ? StandardIcon(id) : nullptr;
    return ResourceIcon(instance, id, cx, cy);
}

} // namespace kv::gdi
