// The HWND table: tokens 1..2^31-1 made of a slot index and a generation count, so a handle
// kept after its window died never finds the window that reuses the slot.
#include "platform/mfc/window/WindowTable.h"

#include "platform/mfc/window/CWnd.h"
#include "platform/win32/SystemInfo.h"

#include <deque>
#include <map>

namespace kv::wnd {
namespace {

constexpr uintptr_t kIndexBits = 20;
constexpr uintptr_t kIndexMask = (uintptr_t(1) << kIndexBits) - 1;
constexpr uintptr_t kGenerationMask = (uintptr_t(1) << (31 - kIndexBits)) - 1;

struct Slot {
    uintptr_t generation = 1;
    std::unique_ptr<Window> window;
};

struct Table {
    std::vector<Slot> slots;
    std::deque<size_t> free; // reused oldest first, so a stale handle stays stale for long
    std::vector<HWND> order;
};

// The process tables are never destroyed: windows owned by static objects may still be torn
// down while the program exits, after function-local statics would have gone.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
            auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; };
            return lower(x) < lower(y);
        });
    }
};

std::map<std::wstring, WNDPROC, NoCaseLess>& Classes() {
    static auto* classes = new std::map<std::wstring, WNDPROC, NoCaseLess>;
    return *classes;
}

} // namespace

Window* Find(HWND hwnd) {
    const uintptr_t token = reinterpret_cast<uintptr_t>(hwnd);
    if (token == 0 || token > 0x7FFFFFFF)
        return nullptr;
    const size_t index = (token & kIndexMask) - 1;
    const uintptr_t generation = token >> kIndexBits;
    Table& table = TheTable();
    if (index >= table.slots.size())
        return nullptr;
    Slot& slot = table.slots[index];
    if (slot.generation != generation || !slot.window)
        return nullptr;
    return slot.window.get();
}

HWND Register(std::unique_ptr<Window> window) {
    Table& table = TheTable();
    size_t index;
    if (!table.free.empty() && (table.free.size() > 64 || table.slots.size() >= kIndexMask)) {
        index = table.free.front();
        table.free.pop_front();
    } else if (table.slots.size() < kIndexMask) {
        index = table.slots.size();
        table.slots.emplace_back();
    } else {
        return nullptr; // every token is in use
    }
    Slot& slot = table.slots[index];
    const uintptr_t token = (slot.generation << kIndexBits) | (index + 1);
    HWND hwnd = reinterpret_cast<HWND>(token);
    window->handle = hwnd;
    slot.window = std::move(window);
    table.order.push_back(hwnd);
    return hwnd;
}

void Unregister(HWND hwnd) {
    if (!Find(hwnd))
        return;
    const uintptr_t token = reinterpret_cast<uintptr_t>(hwnd);
    const size_t index = (token & kIndexMask) - 1;
    Table& table = TheTable();
    Slot& slot = table.slots[index];
    std::unique_ptr<Window> dead = std::move(slot.window);
    slot.generation = (slot.generation % kGenerationMask) + 1;
    table.free.push_back(index);
    std::erase(table.order, hwnd);
    if (dead->temporary)
        dead->temporary->m_hWnd = nullptr;
    // The record dies here: temporary object and class data go with it.
}

std::vector<HWND> AllWindows() {
    return TheTable().order;
}

void RegisterClassProc(const std::wstring& name, WNDPROC proc) {
    Classes()[name] = proc;
}

WNDPROC FindClassProc(const std::wstring& name) {
    auto found = Classes().find(name);
    return found == Classes().end() ? nullptr : found->second;
}

CRect NonClientInsets(DWORD style, DWORD exStyle) {
    // Frame widths the system metrics table does not list yet: size frame 4, dialog frame 3.
    constexpr int kSizeFrame = 4;
    constexpr int kDialogFrame = 3;
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = kSizeFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = kDialogFrame;
    else if (style & WS_BORDER)
        frame = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE)
        frame += GetSystemMetrics(SM_CXBORDER);
    CRect insets(frame, frame, frame, frame);
    if ((style & WS_CAPTION) == WS_CAPTION)
        insets.top += GetSystemMetrics(SM_CYCAPTION);
    if (style & WS_VSCROLL)
        insets.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return insets;
}

} // namespace kv::wnd
