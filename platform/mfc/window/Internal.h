// Helpers shared by the window model's own files; not for system code.
#pragma once

#include "platform/mfc/window/WindowTable.h"

#include <string>

/// The run-time class record of a platform class (registered without an owning module).
#define KV_PLATFORM_CLASS(cls, base)                                                                         \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), 0xFFFF, nullptr,             \
                                           &base::class##base};                                              \
    static const kv::mfc::ClassRegistration kvClassRegistration##cls(&cls::class##cls, nullptr);             \
    CRuntimeClass* cls::GetRuntimeClass() const {                                                            \
        return RUNTIME_CLASS(cls);                                                                           \
    }

namespace kv::wnd {

/// Sends WM_COMMAND with notification `code` from `control` to its parent.
void NotifyParent(HWND control, UINT code);
/// Fills the header and sends WM_NOTIFY from `control` to its parent.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code);
/// Stops every timer of `hwnd` (its window is going away).
void KillWindowTimers(HWND hwnd);
/// Clears focus, capture, activation and key state.
void ResetInputForTests();
/// Records a key as pressed or released for GetKeyState.
void SetKeyDown(int virtualKey, bool down);
/// Writes one diagnostic line (exceptions caught at the window procedure, refused actions).
void Diagnostic(const std::wstring& line);
/// The window's top-level ancestor (itself when it is not a child).
HWND TopLevel(HWND hwnd);
/// Case-insensitive equality, folding ASCII only.
bool EqualNoCase(const std::wstring& a, const std::wstring& b);
/// Exact equality, compared one character at a time.
bool SameText(const std::wstring& a, const wchar_t* b);
/// Whether the window's class is `name` (compared without case).
bool IsClass(HWND hwnd, const wchar_t* name);
/// Lower-case ASCII class name of a window ("" for an invalid handle).
std::wstring ClassOf(HWND hwnd);
/// Whether hwnd is `ancestor` or lies below it.
bool IsSelfOrDescendant(HWND ancestor, HWND hwnd);

/// The whole text of a window, however long.
std::wstring TextOf(HWND hwnd);
/// Creates a window; `object`, when given, becomes its permanent object before the first
/// message, so its message map sees WM_NCCREATE and WM_CREATE.
HWND CreateWindowFor(CWnd* object, DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE instance,
                     LPVOID param);

/// The drawing record of an owner-draw request a parent reflected to its control (WM_DRAWITEM),
/// or null for any other message.
inline DRAWITEMSTRUCT* ReflectedDrawItem(UINT message, LPARAM lParam) {
    return message == WM_DRAWITEM ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam) : nullptr;
}
/// The measuring record of a reflected WM_MEASUREITEM, or null for any other message.
inline MEASUREITEMSTRUCT* ReflectedMeasureItem(UINT message, LPARAM lParam) {
    return message == WM_MEASUREITEM ? reinterpret_cast<MEASUREITEMSTRUCT*>(lParam) : nullptr;
}

/// Built-in window classes register themselves on first use of the window model.
void RegisterBuiltinClasses();
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT SpinProc(HWND, UINT, WPARAM, LPARAM);
LRESULT SliderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT RichEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);

} // namespace kv::wnd
