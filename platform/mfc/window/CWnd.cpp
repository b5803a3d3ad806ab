// CWnd, the dispatcher every message goes through, and the HWND functions.
#include "platform/mfc/window/CWnd.h"

#include "platform/base/Utf.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/win32/SystemInfo.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <functional>
#include <map>

// Provides an in-process window system: handles lead to Window records, and both the Win32 window
// functions and the CWnd methods work on those records. SendMessageW is the hub: it runs a
// window's subclass chain, then either CWnd::WindowProc, which searches the message maps, or the
// class procedure, with DefWindowProcW as the fallback. Focus, capture, the active window and key
// states share one InputState, while running messages and chain passes are kept on per-thread
// stacks. A handler may destroy its window during a send, so a handle is generally looked up again
// with Find before its record is used after a message.
KV_PLATFORM_CLASS(CWnd, CCmdTarget)

namespace kv::wnd {
namespace {

/// The message a window procedure is handling, for CWnd::Default.
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A stack, because a handler that sends another message nests a second WindowProc inside the
// first. WindowProc pushes on entry and pops on exit, so the back entry is the innermost message
// still being handled. Default, ReflectLastMsg, GetCurrentMessage and OnCmdMsg read it from there.
thread_local std::vector<CurrentMessage> tCurrent;

/// A running pass through a window's subclass chain.
struct ChainFrame {
    HWND hwnd;
    // Number of subclass entries this pass still has to run, which is also one past the index of
    // the next one. With three entries it starts at 3; RunChain lowers it to 2 and calls entry 2.
    // At 0 the window's own procedure is next.
    size_t next;
};
// SendMessageW pushes one frame per send to a subclassed window and pops it when the send ends.
// Nested sends, even to the same window, get frames of their own and so start from the top of the
// chain.
thread_local std::vector<ChainFrame> tChain;

// The handles are plain values and do not keep a window alive, so the getters check them with Find
// before handing them out, and FinalDestroy clears focus and activation for a dying window.
struct InputState {
    HWND focus = nullptr;
    HWND capture = nullptr;
    HWND active = nullptr;
    // Key state words by virtual key: the high bit means the key is down, bit 0 is the toggle
    // state. A key that was never set has no entry and reads as 0 in GetKeyState.
    std::map<int, SHORT> keys;
};
InputState& Input() {
    static InputState* state = new InputState; // outlives static windows torn down at exit
    return *state;
}

// The end of the chain, behind the subclasses. A CWnd gets the message only when its window is
// routed to it; an object that was merely attached is passed over and the class procedure runs
// instead.
LRESULT CallWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    if (window->object && window->routed)
        return window->object->WindowProc(message, wParam, lParam);
    if (window->classProc)
        return window->classProc(hwnd, message, wParam, lParam);
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs the next step of the pass in progress for this window. Both SendMessageW and
// DefSubclassProc come here, so a subclass procedure that does not call DefSubclassProc ends the
// message at itself.
LRESULT RunChain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    ChainFrame* frame = nullptr;
    // Searches from the back because the innermost pass for this window is the one being
    // continued; frames of other windows may lie above it when their procedures sent messages in
    // between.
    for (auto it = tChain.rbegin(); it != tChain.rend(); ++it) {
        if (it->hwnd == hwnd) {
            frame = &*it;
            break;
        }
    }
    // No frame means DefSubclassProc was called outside a pass, and 0 means the last subclass has
    // run. Both end at the window's procedure. The size test keeps the index below inside the list
    // after entries have been removed.
    if (!frame || frame->next == 0 || frame->next > window->subclasses.size())
        return CallWindowProcedure(hwnd, message, wParam, lParam);
    // Lowered before the call, so that a nested DefSubclassProc from the entry finds the next
    // lower one. Entries run from newest to oldest, because SetWindowSubclass appends.
    --frame->next;
    // A copy, since the procedure may remove itself or add another subclass, which would shift or
    // reallocate the vector under a reference.
    const Subclass entry = window->subclasses[frame->next];
    return entry.proc(hwnd, message, wParam, lParam, entry.id, entry.data);
}

std::wstring Describe(HWND hwnd, UINT message) {
    wchar_t buffer[96];
    swprintf(buffer, 96, L"window %#lx message %#x",
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(hwnd)), message);
    return buffer;
}

// Finds the control a parent message is about, so that OnWndMsg can offer the message back to it.
// Some messages carry the handle directly in lParam, others inside the structure lParam points to.
// WM_MEASUREITEM carries only a control id and is resolved in OnWndMsg.
HWND ChildFromCommand(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY:
        return lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
    case WM_HSCROLL:
    case WM_VSCROLL:
        return reinterpret_cast<HWND>(lParam);
    case WM_DRAWITEM:
        return lParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    default:
        return nullptr;
    }
}

// Window rectangles are stored in screen coordinates, so moving a window means shifting every
// descendant by the same amount; otherwise the children would stay behind at their old screen
// position.
void OffsetTree(Window& window, int dx, int dy) {
    window.rect.OffsetRect(dx, dy);
    for (HWND child : window.children)
        if (Window* c = Find(child))
            OffsetTree(*c, dx, dy);
}

// Takes the window out of its parent's child list but leaves window.parent as it is. It must run
// before that field is changed, because the field is how the old list is found.
void Unlink(Window& window) {
    if (Window* parent = Find(window.parent))
        std::erase(parent->children, window.handle);
}

// Client area in screen coordinates: the window rectangle less its border insets. The max calls
// keep it from turning inside out: a window 10 wide at x 0 with insets of 8 on both sides gets
// left 8 and right max(8, 2) = 8, so a width of 0.
CRect ClientRectScreen(const Window& window) {
    CRect insets = NonClientInsets(window.style, window.exStyle);
    CRect client = window.rect;
    client.left += insets.left;
    client.top += insets.top;
    client.right = std::max(client.left, client.right - insets.right);
    client.bottom = std::max(client.top, client.bottom - insets.bottom);
    return client;
}

// First half of destruction: WM_DESTROY goes to the parent before its children, while the whole
// tree still exists. The child list is copied because a handler may destroy or move children
// during the walk.
void SendDestroy(HWND hwnd) {
    ::SendMessageW(hwnd, WM_DESTROY, 0, 0);
    Window* window = Find(hwnd);
    if (!window)
        return;
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        if (Window* c = Find(child); c && !c->destroying) {
            // Marked before its message goes out, so that a DestroyWindow call for this child from
            // inside a handler returns at once instead of starting a second teardown.
            c->destroying = true;
            SendDestroy(child);
        }
}

// Second half of destruction, deepest windows first: WM_NCDESTROY, then the shared state and links
// are cleared, the record is unregistered and the object told. The child list is copied because
// each child unlinks itself from the original.
void FinalDestroy(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return;
    const std::vector<HWND> children = window->children;
    for (HWND child : children)
        FinalDestroy(child);
    ::SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    // The WM_NCDESTROY handler may have detached the object or removed the window, so the record
    // is looked up afresh and the object pointer is read only after this point.
    window = Find(hwnd);
    if (!window)
        return;
    KillWindowTimers(hwnd);
    InputState& input = Input();
    if (input.focus == hwnd)
        input.focus = nullptr;
    // Activation falls back to the owner, as when a dialog closes over its main window, or to
    // nothing if there is no living owner. No WM_ACTIVATE is sent for this change.
    if (input.active == hwnd)
        input.active = (window->owner && Find(window->owner)) ? window->owner : nullptr;
    // Windows owned by this one are not destroyed with it; they only lose the link, so that no
    // record keeps the handle of a dead owner.
    for (HWND other : AllWindows())
        if (Window* w = Find(other); w && w->owner == hwnd)
            w->owner = nullptr;
    Unlink(*window);
    CWnd* object = window->object;
    // Read while the record still exists: Unregister comes before PostNcDestroy, and the callback
    // has to run under the module state the window was created with.
    kv::ModuleState* module = window->module ? window->module : kv::CurrentModuleState();
    window->object = nullptr;
    // The object must see itself without a window by the time PostNcDestroy runs. Its destructor
    // then finds nothing to destroy if PostNcDestroy deletes the object.
    if (object)
        object->m_hWnd = nullptr;
    Unregister(hwnd);
    if (!object)
        return;
    kv::ModuleStateScope scope(module);
    try {
        // Last use of the object, as an override may delete it. Exceptions stop here and are only
        // logged, so that one failing callback does not cut short the teardown of the parent and
        // siblings.
        object->PostNcDestroy();
    } catch (const std::exception& error) {
        Diagnostic(L"PostNcDestroy: exception " + kv::FromUtf8(error.what()));
    } catch (...) {
        Diagnostic(L"PostNcDestroy: unknown exception");
    }
}

} // namespace

void Diagnostic(const std::wstring& line) {
    std::fprintf(stderr, "%s\n", kv::ToUtf8(line).c_str());
}

// Folds only A to Z, without regard to locale, so "Edit" equals "EDIT" while accented letters must
// match exactly.
bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool SameText(const std::wstring& a, const wchar_t* b) {
    // A plain loop: the vectorised library compare reads past short buffers, which memory
    // checkers report.
    size_t i = 0;
    // The terminator test comes before the character compare, so b is never read past its end. A
    // string a with a null character inside can therefore match nothing.
    for (; i < a.size(); ++i)
        if (b[i] == L'\0' || a[i] != b[i])
            return false;
    return b[i] == L'\0';
}

// Compares without regard to ASCII case and without building a string. The final test on the
// terminator rejects mere prefixes: class "List" does not match the name "ListBox".
bool IsClass(HWND hwnd, const wchar_t* name) {
    Window* window = Find(hwnd);
    if (!window)
        return false;
    const std::wstring& cls = window->className;
    size_t i = 0;
    auto lower = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; };
    for (; i < cls.size(); ++i)
        if (name[i] == L'\0' || lower(cls[i]) != lower(name[i]))
            return false;
    return name[i] == L'\0';
}

// The class name in lower case, so that callers can compare it directly; empty when the window
// does not exist.
std::wstring ClassOf(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return {};
    std::wstring name = window->className;
    for (wchar_t& c : name)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return name;
}

// Climbs parent links while the window is a child with a living parent. Owner links are not
// followed, so an owned dialog is its own top level. GetAncestor with GA_ROOTOWNER goes on through
// the owners.
HWND TopLevel(HWND hwnd) {
    Window* window = Find(hwnd);
    while (window && window->IsChild() && Find(window->parent))
        window = Find(window->parent);
    return window ? window->handle : nullptr;
}

// Walks up from hwnd through parents and counts the window itself. An owned popup has no parent
// link from its creation and so is not a descendant of its owner.
bool IsSelfOrDescendant(HWND ancestor, HWND hwnd) {
    for (Window* window = Find(hwnd); window; window = Find(window->parent))
        if (window->handle == ancestor)
            return true;
    return false;
}

// Sends the control's id in the low word and the notification code in the high word, as WM_COMMAND
// expects: id 5 with code 2 gives wParam 0x00020005. A window without a parent notifies nobody.
void NotifyParent(HWND control, UINT code) {
    Window* window = Find(control);
    if (!window || !window->parent)
        return;
    ::SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code),
                   reinterpret_cast<LPARAM>(control));
}

// The header is usually the first member of a larger notification structure. It is passed by
// address, so the parent can read the rest and write answers into it, and the parent's result
// comes back to the control.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    Window* window = Find(control);
    if (!window || !window->parent)
        return 0;
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(window->id);
    header.code = code;
    return ::SendMessageW(window->parent, WM_NOTIFY, static_cast<WPARAM>(window->id),
                          reinterpret_cast<LPARAM>(&header));
}

// Drops focus, capture, activation and key states at once, without sending any window a message
// about it.
void ResetInputForTests() {
    Input() = InputState{};
}

void SetKeyDown(int virtualKey, bool down) {
    // Creates the entry with state 0 on first use. A first press gives 0x8001, its release 1, the
    // second press 0x8000 and its release 0, so bit 0 flips on each call with down set and
    // survives the release.
    SHORT& state = Input().keys[virtualKey & 0xFF];
    if (down)
        state = static_cast<SHORT>((state & 1) ^ 1) | static_cast<SHORT>(0x8000);
    else
        state = static_cast<SHORT>(state & 1);
}

void RegisterBuiltinClasses() {
    // The static initialiser makes this run once, however often it is called. Creation and
    // registration call it before they look up a name, so built-in classes are there from the
    // start and their names count as taken.
    static const bool done = [] {
        RegisterClassProc(L"KvWnd", &::DefWindowProcW);
        RegisterClassProc(L"#32770", &DialogProc);
        RegisterClassProc(L"Edit", &EditProc);
        RegisterClassProc(L"Button", &ButtonProc);
        RegisterClassProc(L"Static", &StaticProc);
        RegisterClassProc(L"ComboBox", &ComboBoxProc);
        RegisterClassProc(L"ListBox", &ListBoxProc);
        RegisterClassProc(L"ComboLBox", &ListBoxProc);
        RegisterClassProc(L"msctls_progress32", &ProgressProc);
        RegisterClassProc(L"msctls_updown32", &SpinProc);
        RegisterClassProc(L"msctls_trackbar32", &SliderProc);
        RegisterClassProc(L"SysListView32", &ListViewProc);
        RegisterClassProc(L"SysHeader32", &HeaderProc);
        RegisterClassProc(L"SysTabControl32", &TabProc);
        RegisterClassProc(L"ToolbarWindow32", &ToolBarProc);
        RegisterClassProc(L"SysTreeView32", &TreeViewProc);
        RegisterClassProc(L"RICHEDIT", &RichEditProc);
        RegisterClassProc(L"RichEdit20W", &RichEditProc);
        return true;
    }();
    (void)done;
}

} // namespace kv::wnd

using kv::wnd::Find;
using kv::wnd::Window;

// ---- the dispatcher ----

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // An unknown handle answers 0. The record is used only up to the start of the chain, because
    // the procedures may destroy the window.
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    // Handlers run under the module state recorded at creation, not that of the sender; the scope
    // puts the sender's state back on every way out.
    kv::ModuleStateScope scope(window->module ? window->module : kv::CurrentModuleState());
    try {
        if (window->subclasses.empty())
            return kv::wnd::CallWindowProcedure(hwnd, message, wParam, lParam);
        // The frame starts at the present number of subclasses. One added while this message is
        // running lies above that count and first takes part in the next message.
        kv::wnd::tChain.push_back({hwnd, window->subclasses.size()});
        // Popping in a destructor keeps tChain balanced when a procedure throws; a frame left
        // behind would misdirect later DefSubclassProc calls for this window.
        struct Pop {
            ~Pop() { kv::wnd::tChain.pop_back(); }
        } pop;
        return kv::wnd::RunChain(hwnd, message, wParam, lParam);
    } catch (const std::exception& error) {
        kv::wnd::Diagnostic(L"window procedure: exception in " + kv::wnd::Describe(hwnd, message) + L": " +
                            kv::FromUtf8(error.what()));
    } catch (...) {
        kv::wnd::Diagnostic(L"window procedure: unknown exception in " + kv::wnd::Describe(hwnd, message));
    }
    return 0;
}

LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return kv::wnd::RunChain(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Procedure and id together identify a subclass. Setting the same pair again only replaces its
// data and keeps its place in the chain; a new pair goes to the end and runs first from the next
// message on.
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData) {
    Window* window = Find(hwnd);
    if (!window || !proc)
        return FALSE;
    for (kv::wnd::Subclass& entry : window->subclasses) {
        if (entry.proc == proc && entry.id == id) {
            entry.data = refData;
            return TRUE;
        }
    }
    window->subclasses.push_back({proc, id, refData});
    return TRUE;
}

// Reports whether the pair is installed. refData may be null, and it is left untouched when there
// is no such subclass.
BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    for (const kv::wnd::Subclass& entry : window->subclasses) {
        if (entry.proc == proc && entry.id == id) {
            if (refData)
                *refData = entry.data;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    auto& list = window->subclasses;
    for (size_t i = 0; i < list.size(); ++i) {
        // Suppose [A, B, C] with C running, so next is 2. If C removes A, the list becomes [B, C]
        // and next drops to 1, so B follows; left at 2 it would call C again. If C removes itself,
        // next is not above its index and B still follows.
        if (list[i].proc == proc && list[i].id == id) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            // A pass already below the removed entry must not skip the next one.
            for (kv::wnd::ChainFrame& frame : kv::wnd::tChain)
                if (frame.hwnd == hwnd && frame.next > i)
                    --frame.next;
            return TRUE;
        }
    }
    return FALSE;
}

// Default handling for windows without a class procedure of their own and the last resort for
// others. It keeps text, font and icons in the record; messages it does not know answer 0.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    switch (message) {
    // Needs its own case: the default 0 would tell CreateWindowFor to abandon the window.
    // WM_CREATE can use the default, because there only -1 means failure.
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        return TRUE;
    case WM_GETTEXT: {
        // wParam counts the terminator. Zero is turned away first, since subtracting 1 from it
        // would wrap to a huge count. "Hello" with wParam 4 copies min(5, 3) = 3 characters,
        // "Hel", and returns 3.
        if (wParam == 0 || !lParam)
            return 0;
        LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        const size_t count = std::min(window->text.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(window->text.begin(), count, buffer);
        buffer[count] = L'\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_SETFONT:
        window->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(window->font);
    // Two slots: 0 for the small icon, 1 for any other wParam. The previous icon is returned and
    // nothing is freed here, so it stays with the caller.
    case WM_SETICON: {
        const int which = wParam ? 1 : 0;
        HICON old = window->icons[which];
        window->icons[which] = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(window->icons[wParam ? 1 : 0]);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_KEYF1: {
        // F1: help for the window that had the key (a control passes it on to its parent).
        HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, GetDlgCtrlID(hwnd), hwnd, 0, {0, 0}};
        GetCursorPos(&info.MousePos);
        SendMessageW(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_HELP:
        // Children pass these up, as the system's default handling does.
        if (window->IsChild() && window->parent)
            return SendMessageW(window->parent, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

// ---- creation and destruction ----

namespace kv::wnd {

// Common path for plain windows and CWnd objects. It checks class and parent, fills a record,
// registers it, links it to parent and object, and only then sends the creation messages. A null
// object leaves the window to its class procedure. Returns null if creation is refused or the
// window dies during it.
HWND CreateWindowFor(CWnd* object, DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE instance,
                     LPVOID param) {
    RegisterBuiltinClasses();
    const std::wstring name = (className && *className) ? className : L"KvWnd";
    WNDPROC proc = FindClassProc(name);
    if (!proc) {
        Diagnostic(L"CreateWindowEx: unknown window class \"" + name + L"\"");
        return nullptr;
    }
    Window* parentWindow = Find(parent);
    if ((style & WS_CHILD) && !parentWindow) {
        Diagnostic(L"CreateWindowEx: a child window needs a parent");
        return nullptr;
    }
    auto record = std::make_unique<Window>();
    record->className = name;
    record->classProc = proc;
    // Visibility is held back until the end: ShowWindow sends WM_SHOWWINDOW only when the visible
    // bit changes, and creation handlers should not find the window already shown.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    record->text = windowName ? windowName : L"";
    record->module = kv::CurrentModuleState();
    // Children take x and y from the parent's client origin and are stored in screen coordinates:
    // with that origin at (100, 50), position (10, 20) becomes (110, 70). For them idOrMenu is the
    // control id. Other windows use screen positions, and the parent argument only supplies an
    // owner, raised to its top-level window.
    if (style & WS_CHILD) {
        record->parent = parent;
        record->id = static_cast<int>(reinterpret_cast<intptr_t>(idOrMenu));
        const CRect client = ClientRectScreen(*parentWindow);
        record->rect =
            CRect(client.left + x, client.top + y, client.left + x + width, client.top + y + height);
    } else {
        record->owner = parentWindow ? TopLevel(parent) : nullptr;
        record->rect = CRect(x, y, x + width, y + height);
    }
    // New windows start with the parent's font, for owned windows as well as children; a later
    // WM_SETFONT to the parent does not reach them.
    if (parentWindow)
        record->font = parentWindow->font;
    HWND hwnd = Register(std::move(record));
    if (!hwnd) {
        Diagnostic(L"CreateWindowEx: no window handle left");
        return nullptr;
    }
    if (parentWindow && (style & WS_CHILD))
        parentWindow->children.push_back(hwnd);
    // Object and handle are tied together before the first message, so the object's handlers
    // already receive WM_NCCREATE and WM_CREATE with a valid m_hWnd.
    if (object) {
        Window* window = Find(hwnd);
        window->object = object;
        window->routed = true;
        object->m_hWnd = hwnd;
    }

    // Local copies: the structure below points into text and name, which must stay valid while
    // handlers run.
    const std::wstring text = windowName ? windowName : L"";
    // The structure lists height before width and y before x. Its style is the caller's, with
    // WS_VISIBLE still in it if it was asked for.
    CREATESTRUCTW create{
        param,        instance,     idOrMenu, parent, height, width, y, x, static_cast<LONG>(style),
        text.c_str(), name.c_str(), exStyle};
    // A zero from WM_NCCREATE or -1 from WM_CREATE cancels the window. WM_CREATE is not sent after
    // a refused WM_NCCREATE. The destruction below runs in full, so an object's PostNcDestroy is
    // called even though creation failed.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd))
        return nullptr;
    // Read again from the record, because a creation handler may have moved or resized the window.
    const CRect rect = Find(hwnd)->rect;
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // Showing can activate the window and run more handlers, so the handle is returned only if it
    // still exists.
    return Find(hwnd) ? hwnd : nullptr;
}

} // namespace kv::wnd

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE instance, LPVOID param) {
    return kv::wnd::CreateWindowFor(nullptr, exStyle, className, windowName, style, x, y, width, height,
                                    parent, idOrMenu, instance, param);
}

// Tears down a window and its descendants in two passes: WM_DESTROY from the top down, then
// WM_NCDESTROY from the bottom up. Capture and focus are taken away first, so input no longer
// points into the dying tree.
BOOL DestroyWindow(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    // Reached when a handler destroys a window already being destroyed; it reports success and
    // leaves the work to the outer call.
    if (window->destroying)
        return TRUE;
    window->destroying = true;
    kv::wnd::InputState& input = kv::wnd::Input();
    if (input.capture && kv::wnd::IsSelfOrDescendant(hwnd, input.capture))
        ReleaseCapture();
    if (input.focus && kv::wnd::IsSelfOrDescendant(hwnd, input.focus))
        input.focus = nullptr;
    // Hidden without WM_SHOWWINDOW: handlers of that message must not run on a dying window.
    if (Window* dying = Find(hwnd))
        dying->style &= ~WS_VISIBLE;
    kv::wnd::SendDestroy(hwnd);
    kv::wnd::FinalDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) ? TRUE : FALSE;
}

// ---- family ----

BOOL IsChild(HWND parent, HWND hwnd) {
    return hwnd != parent && kv::wnd::IsSelfOrDescendant(parent, hwnd);
}

// Looks only at direct children, in child order, so with duplicate ids the one nearest the front
// wins. Nested controls are not found from the outer window.
HWND GetDlgItem(HWND hwnd, int id) {
    Window* window = Find(hwnd);
    if (!window)
        return nullptr;
    for (HWND child : window->children)
        if (Window* c = Find(child); c && c->id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* window = Find(hwnd);
    return window ? window->id : 0;
}

// Gives the owner for a window that is not a child. GetAncestor with GA_PARENT answers null in
// that case.
HWND GetParent(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return nullptr;
    return window->IsChild() ? window->parent : window->owner;
}

// Moves a window, with its subtree, to the end of another window's child list. Null comes back for
// an unknown handle, for the window itself, or for one of its own descendants, which would close
// the tree into a loop. Style bits are left alone.
HWND SetParent(HWND hwnd, HWND newParent) {
    Window* window = Find(hwnd);
    if (!window || hwnd == newParent || (newParent && kv::wnd::IsSelfOrDescendant(hwnd, newParent)))
        return nullptr;
    Window* target = Find(newParent);
    if (newParent && !target)
        return nullptr;
    HWND old = window->IsChild() ? window->parent : window->owner;
    // The window keeps its position relative to its parent's client area.
    CPoint offset = window->rect.TopLeft();
    if (Window* oldParent = Find(window->parent)) {
        const CRect client = kv::wnd::ClientRectScreen(*oldParent);
        offset.Offset(-client.left, -client.top);
    }
    kv::wnd::Unlink(*window);
    if (target) {
        window->parent = newParent;
        target->children.push_back(hwnd);
        const CRect client = kv::wnd::ClientRectScreen(*target);
        kv::wnd::OffsetTree(*window, client.left + offset.x - window->rect.left,
                            client.top + offset.y - window->rect.top);
    } else {
        window->parent = nullptr;
    }
    return old;
}

// Siblings are the parent's child list, whose front is the top of the z-order, or for other
// windows the non-child windows in the order of AllWindows. Next and previous stop with null at
// the ends rather than wrapping.
HWND GetWindow(HWND hwnd, UINT command) {
    Window* window = Find(hwnd);
    if (!window)
        return nullptr;
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (command == GW_OWNER)
        return window->IsChild() ? nullptr : window->owner;
    std::vector<HWND> siblings;
    if (Window* parent = Find(window->parent); parent && window->IsChild()) {
        siblings = parent->children;
    } else {
        for (HWND other : kv::wnd::AllWindows())
            if (Window* w = Find(other); w && !w->IsChild())
                siblings.push_back(other);
    }
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* window = Find(hwnd);
    if (!window)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return window->IsChild() ? window->parent : nullptr;
    case GA_ROOT:
        return kv::wnd::TopLevel(hwnd);
    case GA_ROOTOWNER: {
        HWND root = kv::wnd::TopLevel(hwnd);
        // Follows the owner links from one window to the next: a message box owned by a dialog
        // that is owned by the main window ends at the main window.
        while (Window* w = Find(root)) {
            if (!w->owner)
                break;
            root = w->owner;
        }
        return root;
    }
    default:
        return nullptr;
    }
}

HWND GetDesktopWindow() {
    // The desktop is an ordinary top-level window covering the fixed screen; it is made on first
    // use and lives for the process.
    static HWND desktop = nullptr;
    // Tested with Find instead of against null, so a desktop window that was destroyed is made
    // again on the next request.
    if (!Find(desktop))
        desktop =
            CreateWindowExW(0, L"KvWnd", L"", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
    return desktop;
}

// ---- text ----

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!Find(hwnd))
        return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0)
        return 0;
    // Emptied first, so the caller gets a terminated string even if the window is gone or its
    // handler writes nothing.
    buffer[0] = L'\0';
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// The count includes the terminator: "Button" into 4 characters gives "But" and returns 3.
int GetClassNameW(HWND hwnd, LPWSTR buffer, int bufferMax) {
    Window* window = Find(hwnd);
    if (!window || !buffer || bufferMax <= 0)
        return 0;
    const size_t count = std::min(window->className.size(), static_cast<size_t>(bufferMax) - 1);
    std::copy_n(window->className.begin(), count, buffer);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}

namespace kv::wnd {
std::wstring TextOf(HWND hwnd) {
    // Asks for the length, then fetches with room for the terminator. The string is finally cut to
    // what was really copied, because the two answers may come from different handlers and need
    // not agree.
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}
} // namespace kv::wnd

BOOL SetDlgItemTextW(HWND hwnd, int id, LPCWSTR text) {
    return SetWindowTextW(GetDlgItem(hwnd, id), text);
}

UINT GetDlgItemTextW(HWND hwnd, int id, LPWSTR buffer, int bufferMax) {
    HWND item = GetDlgItem(hwnd, id);
    // A missing control still leaves an empty string in the buffer, not whatever it held before.
    if (!item) {
        if (buffer && bufferMax > 0)
            buffer[0] = L'\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, bufferMax));
}

BOOL SetDlgItemInt(HWND hwnd, int id, UINT value, BOOL isSigned) {
    // The same bits read differently by sign: 0xFFFFFFFF is written as "-1" when signed and as
    // "4294967295" otherwise.
    const std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(hwnd, id, text.c_str());
}

// Returns 0 for failure too, so translated is the way to tell a real 0 from unreadable text. It is
// set to FALSE at the start and to TRUE only at the end. Blanks and tabs around the number are
// allowed, other characters are not.
UINT GetDlgItemInt(HWND hwnd, int id, BOOL* translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    HWND item = GetDlgItem(hwnd, id);
    if (!item)
        return 0;
    std::wstring text = kv::wnd::TextOf(item);
    size_t start = text.find_first_not_of(L" \t");
    size_t end = text.find_last_not_of(L" \t");
    if (start == std::wstring::npos)
        return 0;
    text = text.substr(start, end - start + 1);
    bool negative = false;
    size_t i = 0;
    if (isSigned && (text[0] == L'-' || text[0] == L'+')) {
        negative = text[0] == L'-';
        i = 1;
    }
    if (i >= text.size())
        return 0;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return 0;
        value = value * 10 + static_cast<unsigned>(text[i] - L'0');
        // Checked after each digit, so the 64-bit value never gets near overflow however long the
        // text is. The signed limit is one above the largest positive int to let "-2147483648"
        // through; the test after the loop rejects the same digits without a minus.
        if (value > (isSigned ? 0x80000000ull : 0xFFFFFFFFull))
            return 0;
    }
    if (isSigned && !negative && value > 0x7FFFFFFFull)
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits, because 2147483648 has no positive int. "-12" returns 0xFFFFFFF4, which
    // the caller casts back to int.
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageW(HWND hwnd, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetDlgItem(hwnd, id), message, wParam, lParam);
}

BOOL CheckDlgButton(HWND hwnd, int id, UINT check) {
    HWND item = GetDlgItem(hwnd, id);
    if (!item)
        return FALSE;
    SendMessageW(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hwnd, int id) {
    return static_cast<UINT>(SendMessageW(GetDlgItem(hwnd, id), BM_GETCHECK, 0, 0));
}

// Checks one button and clears the others whose ids lie from firstId to lastId, both included. If
// checkId is outside the range, the whole range ends up unchecked. The child list is copied
// because a button's handler may change it.
BOOL CheckRadioButton(HWND hwnd, int firstId, int lastId, int checkId) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    for (HWND child : std::vector<HWND>(window->children)) {
        const int id = GetDlgCtrlID(child);
        if (id >= firstId && id <= lastId)
            SendMessageW(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

namespace {

// Tests the window's own bits, not those of its parents. Tab collection makes up for that by not
// descending into a hidden or disabled container.
bool IsTabCandidate(HWND hwnd) {
    Window* window = Find(hwnd);
    return window && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* window = Find(dialog);
    if (!window)
        return nullptr;
    // Tab stops in child order, descending into WS_EX_CONTROLPARENT children.
    std::vector<HWND> stops;
    // A std::function, because a lambda needs a name to call itself. A WS_EX_CONTROLPARENT
    // container is never a stop itself; its children take its place in the order.
    std::function<void(const Window&)> collect = [&](const Window& parent) {
        for (HWND child : parent.children) {
            Window* c = Find(child);
            if (!c || !IsTabCandidate(child))
                continue;
            if (c->exStyle & WS_EX_CONTROLPARENT)
                collect(*c);
            else if (c->style & WS_TABSTOP)
                stops.push_back(child);
        }
    };
    collect(*window);
    if (stops.empty())
        return nullptr;
    // A control that is null or no tab stop starts from an end: the first stop going forward, the
    // last going back.
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    const size_t index = static_cast<size_t>(it - stops.begin());
    const size_t count = stops.size();
    // Wraps at both ends. Count is added before subtracting so the unsigned index cannot go below
    // zero: with 3 stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
    return stops[previous ? (index + count - 1) % count : (index + 1) % count];
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    Window* window = Find(dialog);
    Window* item = Find(control);
    if (!window || !item || item->parent != dialog)
        return nullptr;
    const std::vector<HWND>& children = window->children;
    auto it = std::find(children.begin(), children.end(), control);
    // The group runs from a WS_GROUP child to the child before the next WS_GROUP child.
    auto groupStart = it;
    while (groupStart != children.begin() && !(Find(*groupStart)->style & WS_GROUP))
        --groupStart;
    auto groupEnd = it + 1;
    while (groupEnd != children.end() && !(Find(*groupEnd)->style & WS_GROUP))
        ++groupEnd;
    std::vector<HWND> group(groupStart, groupEnd);
    std::vector<HWND> usable;
    // The control itself is kept even when hidden or disabled. That makes the find below succeed
    // and the count at least 1, so the modulo has a divisor.
    for (HWND h : group)
        if (IsTabCandidate(h) || h == control)
            usable.push_back(h);
    auto self = std::find(usable.begin(), usable.end(), control);
    const size_t index = static_cast<size_t>(self - usable.begin());
    const size_t count = usable.size();
    return usable[previous ? (index + count - 1) % count : (index + 1) % count];
}

// ---- state and geometry ----

BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (command == SW_SHOWMAXIMIZED)
        window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE)
        window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    // The message goes out before the bit changes, so a handler still sees the old visibility. It
    // may also destroy the window, hence the new lookup. Nothing is sent when the visibility stays
    // the same.
    if (show != wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (Window* w = Find(hwnd)) {
            if (show)
                w->style |= WS_VISIBLE;
            else
                w->style &= ~WS_VISIBLE;
        }
    }
    // Commands missing from this list, such as SW_SHOWNA, show the window without activating it;
    // SetWindowPos relies on that. Child windows are never activated here.
    const bool activates = command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_SHOWMAXIMIZED ||
                           command == SW_RESTORE || command == SW_SHOWDEFAULT;
    if (show && activates && Find(hwnd) && !Find(hwnd)->IsChild())
        SetActiveWindow(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    // Visible only when the window and all its parents are.
    for (Window* window = Find(hwnd); window; window = window->IsChild() ? Find(window->parent) : nullptr)
        if (!(window->style & WS_VISIBLE))
            return FALSE;
    return Find(hwnd) ? TRUE : FALSE;
}

// Returns whether the window was disabled before. Asking for the state it already has sends
// nothing.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    if (enable) {
        window->style &= ~WS_DISABLED;
    } else {
        // Set before the focus moves away, so kill-focus handlers already find the window
        // disabled. A focused descendant loses the focus too, as it can no longer be reached
        // through its parent.
        window->style |= WS_DISABLED;
        if (kv::wnd::Input().focus && kv::wnd::IsSelfOrDescendant(hwnd, kv::wnd::Input().focus))
            SetFocus(nullptr);
    }
    SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* window = Find(hwnd);
    return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

// Central routine for moving, sizing and z-order. Positions are relative to the parent's client
// area for a child and to the screen otherwise. Geometry is stored before the messages go out, in
// the order WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, and the handle is checked between them.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    CRect rect = window->rect;
    CPoint origin(0, 0);
    if (Window* parent = Find(window->parent); parent && window->IsChild()) {
        const CRect client = kv::wnd::ClientRectScreen(*parent);
        origin = client.TopLeft();
    }
    const CPoint oldPosition(rect.left - origin.x, rect.top - origin.y);
    const CSize oldSize = rect.Size();
    const CPoint position = (flags & SWP_NOMOVE) ? oldPosition : CPoint(x, y);
    const CSize size = (flags & SWP_NOSIZE) ? oldSize : CSize(std::max(width, 0), std::max(height, 0));
    // The whole subtree moves, but then only this window's right and bottom edges are set:
    // children do not resize with their parent. With a client origin of 100, x of 10 and a left
    // edge at 130, the shift is 100 + 10 - 130 = -20.
    kv::wnd::OffsetTree(*window, origin.x + position.x - rect.left, origin.y + position.y - rect.top);
    window->rect.right = window->rect.left + size.cx;
    window->rect.bottom = window->rect.top + size.cy;
    if (!(flags & SWP_NOZORDER) && window->IsChild()) {
        if (Window* parent = Find(window->parent)) {
            auto& siblings = parent->children;
            std::erase(siblings, hwnd);
            // The child list is the z-order, front on top. The window was erased first, so it
            // cannot appear twice; a reference window that is not among the siblings puts it at
            // the end.
            if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
                siblings.insert(siblings.begin(), hwnd);
            } else if (insertAfter == HWND_BOTTOM) {
                siblings.push_back(hwnd);
            } else {
                auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
                siblings.insert(after == siblings.end() ? after : after + 1, hwnd);
            }
        }
    }
    // Flags alone, such as a frame change without move, size or z-order, send no message. A call
    // without SWP_NOZORDER sends this one even when the order comes out the same.
    if (position != oldPosition || size != oldSize || !(flags & SWP_NOZORDER)) {
        WINDOWPOS changed{hwnd, insertAfter, position.x, position.y, size.cx, size.cy, flags};
        SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
        if (!Find(hwnd))
            return TRUE;
    }
    if (position != oldPosition)
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(position.x, position.y));
    if (!Find(hwnd))
        return TRUE;
    // WM_SIZE carries the client size, computed afresh from the record in case the earlier
    // handlers changed it.
    if (size != oldSize) {
        const CRect client = kv::wnd::ClientRectScreen(*Find(hwnd));
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (Window* w = Find(hwnd); w && !(flags & SWP_NOREDRAW))
        w->dirty = true;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* window = Find(hwnd);
    if (!window || !rect)
        return FALSE;
    *rect = window->rect;
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = Find(hwnd);
    if (!window || !rect)
        return FALSE;
    const CRect client = kv::wnd::ClientRectScreen(*window);
    *rect = CRect(0, 0, client.Width(), client.Height());
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* window = Find(hwnd);
    if (!window || !point)
        return FALSE;
    const CRect client = kv::wnd::ClientRectScreen(*window);
    point->x += client.left;
    point->y += client.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* window = Find(hwnd);
    if (!window || !point)
        return FALSE;
    const CRect client = kv::wnd::ClientRectScreen(*window);
    point->x -= client.left;
    point->y -= client.top;
    return TRUE;
}

// Converts through screen coordinates, with null standing for the screen. From a client origin of
// (100, 50) to one of (30, 20) the shift is (70, 30), so (5, 5) becomes (75, 35). The return value
// packs the shift into two 16-bit halves.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    CPoint origin(0, 0);
    if (from)
        ClientToScreen(from, &origin);
    CPoint target(0, 0);
    if (to)
        ClientToScreen(to, &target);
    const int dx = origin.x - target.x;
    const int dy = origin.y - target.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    // The styles pass through LONG and so come out sign-extended: WS_POPUP, the top bit, makes the
    // result negative. GetStyle and GetExStyle cast back to DWORD to restore the bits.
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(window->exStyle);
    case GWLP_ID:
        return window->id;
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}

// Returns the previous value, so 0 can mean failure or an old value of 0. The fields are written
// directly: changing WS_VISIBLE or WS_DISABLED this way sends no WM_SHOWWINDOW or WM_ENABLE.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* window = Find(hwnd);
    if (!window)
        return 0;
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        window->style = static_cast<DWORD>(value);
        break;
    case GWL_EXSTYLE:
        window->exStyle = static_cast<DWORD>(value);
        break;
    case GWLP_ID:
        window->id = static_cast<int>(value);
        break;
    case GWLP_USERDATA:
        window->userData = value;
        break;
    default:
        kv::wnd::Diagnostic(L"SetWindowLongPtr: index " + std::to_wstring(index) + L" is not supported");
        return 0;
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) {
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// Keeps one dirty flag for the window and ignores the rectangle and the erase request. The
// WM_PAINT follows later, for example from UpdateWindow.
BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    window->dirty = true;
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return FALSE;
    if (window->dirty) {
        // Cleared before the message, so that a paint handler which invalidates the window again
        // leaves it dirty for the next pass instead of losing the request.
        window->dirty = false;
        SendMessageW(hwnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// ---- focus, capture, activation ----

HWND SetFocus(HWND hwnd) {
    kv::wnd::InputState& input = kv::wnd::Input();
    HWND old = input.focus;
    if (hwnd && !Find(hwnd))
        return nullptr;
    if (hwnd == old)
        return old;
    // Stored before either message, so a handler that asks GetFocus gets the new window.
    input.focus = hwnd;
    if (old && Find(old))
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A kill-focus handler may have moved the focus on; only then the new window hears nothing.
    if (hwnd && input.focus == hwnd && Find(hwnd)) {
        // The top-level window around the focus becomes the active one without a WM_ACTIVATE;
        // SetActiveWindow is the call that sends those.
        HWND top = kv::wnd::TopLevel(hwnd);
        if (top && top != input.active)
            input.active = top;
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() {
    kv::wnd::InputState& input = kv::wnd::Input();
    if (input.focus && !Find(input.focus))
        input.focus = nullptr;
    return input.focus;
}

HWND SetCapture(HWND hwnd) {
    kv::wnd::InputState& input = kv::wnd::Input();
    HWND old = input.capture;
    if (old == hwnd)
        return old;
    // An unknown handle ends the capture instead of being refused. The new state is stored first,
    // and the old window learns through lParam who has the capture now.
    input.capture = Find(hwnd) ? hwnd : nullptr;
    if (old && Find(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(input.capture));
    return old;
}

BOOL ReleaseCapture() {
    kv::wnd::InputState& input = kv::wnd::Input();
    HWND old = input.capture;
    // Cleared before the message, so a WM_CAPTURECHANGED handler that calls ReleaseCapture again
    // finds nothing to release and the calls do not recurse.
    input.capture = nullptr;
    if (old && Find(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    kv::wnd::InputState& input = kv::wnd::Input();
    return Find(input.capture) ? input.capture : nullptr;
}

HWND GetActiveWindow() {
    kv::wnd::InputState& input = kv::wnd::Input();
    return Find(input.active) ? input.active : nullptr;
}

// Works on the top-level window around hwnd. Unknown windows and the one already active change
// nothing. The old window hears WA_INACTIVE first, and the new one is looked up again because that
// handler may have destroyed it. The focus is left where it is.
HWND SetActiveWindow(HWND hwnd) {
    kv::wnd::InputState& input = kv::wnd::Input();
    HWND old = GetActiveWindow();
    HWND top = kv::wnd::TopLevel(hwnd);
    if (!top || top == old)
        return old;
    input.active = top;
    if (old)
        SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top));
    if (Find(top))
        SendMessageW(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}
BOOL SetForegroundWindow(HWND hwnd) {
    SetActiveWindow(hwnd);
    return Find(hwnd) ? TRUE : FALSE;
}

SHORT GetKeyState(int virtualKey) {
    auto& keys = kv::wnd::Input().keys;
    auto found = keys.find(virtualKey & 0xFF);
    return found == keys.end() ? 0 : found->second;
}

BOOL KvRegisterWindowClass(LPCWSTR className, WNDPROC proc) {
    kv::wnd::RegisterBuiltinClasses();
    // Taken names are refused, built-in ones included, so a procedure already in use by live
    // windows cannot be swapped out.
    if (!className || !*className || !proc || kv::wnd::FindClassProc(className))
        return FALSE;
    kv::wnd::RegisterClassProc(className, proc);
    return TRUE;
}

// Only the name and the procedure are used from the description. A taken name returns 0 and uses
// up no atom.
ATOM RegisterClassW(const WNDCLASSW* description) {
    if (!description || !description->lpszClassName || !description->lpfnWndProc)
        return 0;
    if (!KvRegisterWindowClass(description->lpszClassName, description->lpfnWndProc))
        return 0;
    // Atoms only need to be distinct and non-zero for the callers that test them.
    static ATOM next = 0xC000;
    return next++;
}

// Builds the class name from its arguments, so equal arguments give the same name and the same
// pointer: style 3 with three null handles is "KvWnd:3:0:0:0". The classes all run DefWindowProcW.
// The static map keeps the strings, so the returned pointer stays valid for later calls.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    static std::map<std::wstring, std::unique_ptr<std::wstring>> names;
    wchar_t key[128];
    swprintf(key, 128, L"KvWnd:%x:%lx:%lx:%lx", classStyle,
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(cursor)),
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(background)),
             static_cast<unsigned long>(reinterpret_cast<uintptr_t>(icon)));
    std::unique_ptr<std::wstring>& name = names[key];
    if (!name) {
        name = std::make_unique<std::wstring>(key);
        kv::wnd::RegisterBuiltinClasses();
        if (!kv::wnd::FindClassProc(*name))
            kv::wnd::RegisterClassProc(*name, &::DefWindowProcW);
    }
    return name->c_str();
}

// Gives equal names the same number, ignoring ASCII case. The first name gets 0xC000, the next
// 0xC001, up to 0xFFFF; after those 16384 names it returns 0, as it does for an empty name.
UINT RegisterWindowMessageW(LPCWSTR name) {
    static std::map<std::wstring, UINT> messages;
    if (!name || !*name)
        return 0;
    std::wstring key = name;
    for (wchar_t& c : key)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    auto found = messages.find(key);
    if (found != messages.end())
        return found->second;
    const UINT message = 0xC000u + static_cast<UINT>(messages.size());
    if (message > 0xFFFF)
        return 0;
    messages.emplace(key, message);
    return message;
}

// ---- CWnd members ----

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (Window* window = Find(m_hWnd)) {
        // Temporary objects from FromHandle also hold a handle, but the window's object field does
        // not point to them, so their destruction leaves the window alive.
        if (window->object == this) {
            // The derived parts of this object are gone already: the window's last messages go
            // to its class procedure, and PostNcDestroy is not called on a half-destroyed object.
            window->object = nullptr;
            window->routed = false;
            ::DestroyWindow(m_hWnd);
        }
    }
    m_hWnd = nullptr;
}

HWND CWnd::GetSafeHwnd() const {
    const CWnd* self = this;
    // Callers ask a possibly null object for its handle; keep the check from being folded away.
    asm("" : "+r"(self));
    return self ? self->m_hWnd : nullptr;
}

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* context) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    // Refuses a second window while the first is alive. The handle is looked up, not just tested
    // for null, so a stale one does not block creation.
    if (Find(m_hWnd))
        return FALSE;
    HWND hwnd = kv::wnd::CreateWindowFor(this, exStyle, className, windowName, style, x, y, width, height,
                                         parent, idOrMenu, nullptr, param);
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

// Links object and window so that FromHandle finds the object, but leaves messages with the class
// procedure. It fails if the window already has an object or this object already has a handle;
// either link would otherwise be lost.
BOOL CWnd::Attach(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window || window->object || m_hWnd)
        return FALSE;
    window->object = this;
    window->routed = false;
    m_hWnd = hwnd;
    return TRUE;
}

// Breaks the link and hands the handle back. The window lives on under its class procedure, and
// this object's destructor no longer destroys it.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (Window* window = Find(hwnd); window && window->object == this) {
        window->object = nullptr;
        window->routed = false;
    }
    m_hWnd = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd))
        return FALSE;
    // Called while the window is linked but not yet routed, so messages sent from an override
    // still go to the class procedure. Routing is switched on afterwards, if the window survived.
    // CreateWindowFor does not call this hook.
    PreSubclassWindow();
    if (Window* window = Find(hwnd))
        window->routed = true;
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

// Returns the object tied to the window, or else a temporary one, made on first request and owned
// by the window's record. Callers must not delete it or keep it beyond the window. Null only for a
// window that does not exist.
CWnd* CWnd::FromHandle(HWND hwnd) {
    Window* window = Find(hwnd);
    if (!window)
        return nullptr;
    if (window->object)
        return window->object;
    if (!window->temporary) {
        window->temporary = std::make_unique<CWnd>();
        window->temporary->m_hWnd = hwnd;
    }
    return window->temporary.get();
}

// Never makes a temporary object. Reflection uses it because a bare CWnd has no handlers to offer.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    Window* window = Find(hwnd);
    return window ? window->object : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
CWnd* CWnd::SetParent(CWnd* newParent) {
    return FromHandle(::SetParent(m_hWnd, newParent ? newParent->m_hWnd : nullptr));
}
CWnd* CWnd::GetOwner() const {
    Window* window = Find(m_hWnd);
    return window ? FromHandle(window->IsChild() ? window->parent : window->owner) : nullptr;
}
CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}
int CWnd::SetDlgCtrlID(int id) {
    // Returns the control's previous id.
    return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id));
}
CWnd* CWnd::GetWindow(UINT command) const {
    return FromHandle(::GetWindow(m_hWnd, command));
}
CWnd* CWnd::GetTopLevelParent() const {
    return FromHandle(kv::wnd::TopLevel(m_hWnd));
}
BOOL CWnd::IsChild(const CWnd* window) const {
    return window ? ::IsChild(m_hWnd, window->m_hWnd) : FALSE;
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}
int CWnd::GetClassName(LPWSTR buffer, int bufferMax) const {
    return ::GetClassNameW(m_hWnd, buffer, bufferMax);
}

void CWnd::SetWindowText(LPCWSTR text) {
    ::SetWindowTextW(m_hWnd, text);
}
int CWnd::GetWindowText(LPWSTR buffer, int bufferMax) const {
    return ::GetWindowTextW(m_hWnd, buffer, bufferMax);
}
void CWnd::GetWindowText(CString& text) const {
    text = kv::wnd::TextOf(m_hWnd).c_str();
}
int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}
void CWnd::SetDlgItemText(int id, LPCWSTR text) {
    ::SetDlgItemTextW(m_hWnd, id, text);
}
int CWnd::GetDlgItemText(int id, LPWSTR buffer, int bufferMax) const {
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, bufferMax));
}
int CWnd::GetDlgItemText(int id, CString& text) const {
    text = kv::wnd::TextOf(::GetDlgItem(m_hWnd, id)).c_str();
    return text.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    ::SetDlgItemInt(m_hWnd, id, value, isSigned);
}
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}
void CWnd::CheckDlgButton(int id, UINT check) {
    ::CheckDlgButton(m_hWnd, id, check);
}
UINT CWnd::IsDlgButtonChecked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id);
}
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    ::CheckRadioButton(m_hWnd, firstId, lastId, checkId);
}
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    // Returns the lowest checked id in the range, ends included, and 0 if none is checked.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = ::GetDlgItem(m_hWnd, id);
            item && ::SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return id;
    return 0;
}

BOOL CWnd::ShowWindow(int command) {
    return ::ShowWindow(m_hWnd, command);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) {
    // The HWND_ constants arrive here as CWnd pointers holding the small handle values.
    HWND after = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
    const intptr_t raw = reinterpret_cast<intptr_t>(insertAfter);
    if (raw >= -2 && raw <= 1)
        after = reinterpret_cast<HWND>(raw);
    return ::SetWindowPos(m_hWnd, after, x, y, width, height, flags);
}
void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::ClientToScreen(LPPOINT point) const {
    ::ClientToScreen(m_hWnd, point);
}
// Treats the rectangle as two points, (left, top) and (right, bottom), and moves each one, so the
// size stays the same.
void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
void CWnd::ScreenToClient(LPPOINT point) const {
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
}
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    Window* window = Find(m_hWnd);
    if (!window)
        return FALSE;
    // Bits are removed first and added second, so a bit in both masks ends up set: 5 with remove 4
    // and add 2 gives 3. FALSE means either no window or no change.
    const DWORD style = (window->style & ~remove) | add;
    if (style == window->style)
        return FALSE;
    window->style = style;
    // Position, size and order are all masked out, so this call sends none of the move or size
    // messages; it marks the window dirty unless told not to and honours the show and hide flags.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    Window* window = Find(m_hWnd);
    if (!window)
        return FALSE;
    const DWORD style = (window->exStyle & ~remove) | add;
    if (style == window->exStyle)
        return FALSE;
    window->exStyle = style;
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CFont* CWnd::GetFont() const {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    return font ? CFont::FromHandle(font) : nullptr;
}
void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
HICON CWnd::SetIcon(HICON icon, BOOL big) {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_SETICON, big, reinterpret_cast<LPARAM>(icon)));
}
HICON CWnd::GetIcon(BOOL big) const {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, big, 0));
}

// Centres over the given window, otherwise over the parent of a child or the owner of a top-level
// window, and over the screen if there is none. Children use the client area, without the parent's
// borders.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    Window* window = Find(m_hWnd);
    if (!window)
        return;
    CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HWND over =
        alternateOwner ? alternateOwner->m_hWnd : (window->IsChild() ? window->parent : window->owner);
    if (Window* owner = Find(over)) {
        area = owner->rect;
        if (window->IsChild())
            area = kv::wnd::ClientRectScreen(*owner);
    }
    const CRect rect = window->rect;
    // In screen coordinates: an area 800 wide from 0 and a window 200 wide give (800 - 200) / 2 =
    // 300. For a child this is then turned into parent client coordinates, because SetWindowPos
    // reads them that way.
    CPoint position(area.left + (area.Width() - rect.Width()) / 2,
                    area.top + (area.Height() - rect.Height()) / 2);
    if (window->IsChild())
        ::ScreenToClient(window->parent, &position);
    ::SetWindowPos(m_hWnd, nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::SetRedraw(BOOL redraw) {
    SendMessage(WM_SETREDRAW, redraw);
}

// Only marks the window dirty; region and flags are ignored, so no WM_PAINT is sent from here even
// if the flags ask for one.
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN, UINT) {
    return ::InvalidateRect(m_hWnd, rect, TRUE);
}

BOOL CWnd::IsIconic() const {
    return (GetStyle() & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL CWnd::IsZoomed() const {
    return (GetStyle() & WS_MAXIMIZE) ? TRUE : FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    Window* window = Find(m_hWnd);
    if (!window)
        return;
    // A copy, since handlers may create or destroy children. Each child gets the message before
    // its own descendants do. FromHandle supplies a temporary object where there is none, so the
    // walk also goes down through plain windows, and yields null for a child that destroyed
    // itself.
    for (HWND child : std::vector<HWND>(window->children)) {
        ::SendMessageW(child, message, wParam, lParam);
        if (deep)
            if (CWnd* object = FromHandle(child))
                object->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

const MSG* CWnd::GetCurrentMessage() {
    // One buffer per thread: the next call on the same thread overwrites what an earlier pointer
    // shows. The time is that of this call, not of the message, and the cursor position is always
    // zero.
    thread_local MSG message{};
    if (kv::wnd::tCurrent.empty())
        return &message;
    const kv::wnd::CurrentMessage& current = kv::wnd::tCurrent.back();
    message =
        MSG{current.hwnd, current.message, current.wParam, current.lParam, static_cast<DWORD>(kv::wnd::Now()),
            {0, 0}};
    return &message;
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}
CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}
BOOL CWnd::SetForegroundWindow() {
    return ::SetForegroundWindow(m_hWnd);
}
CWnd* CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}
CWnd* CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
    return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

CFont* CFont::FromHandle(HFONT font) {
    // Keeps one CFont per handle in a static map, so repeated calls return the same pointer. The
    // map owns the object, and callers must not delete it.
    static std::map<HFONT, std::unique_ptr<CFont>> fonts;
    std::unique_ptr<CFont>& entry = fonts[font];
    if (!entry) {
        entry = std::make_unique<CFont>();
        entry->m_hObject = font;
    }
    return entry.get();
}

CFont::~CFont() {
    DeleteObject();
}

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC*) {
    LOGFONTW font{};
    // Tenths of a point to pixels at the fixed 96 DPI, rounded half away from zero.
    font.lfHeight = -((pointSize * 96 + 360) / 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (face)
        std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font) {
    // Fails if the object already holds a font, which would otherwise leak; DeleteObject has to
    // come first.
    if (m_hObject || !font)
        return FALSE;
    m_hObject = ::CreateFontIndirectW(font);
    owned_ = m_hObject != nullptr;
    return owned_ ? TRUE : FALSE;
}

int CFont::GetLogFont(LOGFONTW* font) const {
    return m_hObject ? ::GetObjectW(m_hObject, sizeof(LOGFONTW), font) : 0;
}

BOOL CFont::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Only a font made by CreateFontIndirect is destroyed. A borrowed handle is just forgotten,
    // and that counts as success.
    const BOOL deleted = owned_ ? ::DeleteObject(m_hObject) : TRUE;
    m_hObject = nullptr;
    owned_ = false;
    return deleted;
}

// ---- message handling ----

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // The single entry has a null thunk, which is how FindAndCall recognises the end of a map. The
    // null base in the map ends the climb through the base classes here.
    static const AFX_MSGMAP_ENTRY entries[] = {{kv::wnd::MatchKind::Message, 0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

// Offers the message to the maps through OnWndMsg and runs the default handling only if nobody
// took it. The handle is copied into a local because the object may be deleted before the code
// after OnWndMsg runs.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = m_hWnd;
    kv::wnd::tCurrent.push_back({hwnd, message, wParam, lParam});
    struct Pop {
        ~Pop() { kv::wnd::tCurrent.pop_back(); }
    } pop;
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result))
        return result;
    // A handler that declined the message may still have destroyed the window or the object.
    Window* window = Find(hwnd);
    if (!window)
        return result;
    // The pointer is only compared, not followed, so this works for a deleted object as well. If
    // another object, or none, is tied to the window by now, the class procedure is called without
    // touching any member of this one.
    if (window->object == this)
        return DefWindowProc(message, wParam, lParam);
    return window->classProc ? window->classProc(hwnd, message, wParam, lParam)
                             : ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Calls the class procedure directly. Going through SendMessageW would run the subclasses again
// and come back to WindowProc without end.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = Find(m_hWnd);
    if (!window)
        return 0;
    return window->classProc ? window->classProc(m_hWnd, message, wParam, lParam)
                             : ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    if (kv::wnd::tCurrent.empty())
        return 0;
    // Copied, because the default handling may send more messages and grow tCurrent, which would
    // invalidate a reference. A message that belongs to another window is not passed on, and the
    // result is 0.
    const kv::wnd::CurrentMessage current = kv::wnd::tCurrent.back();
    if (current.hwnd != m_hWnd)
        return 0;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

// Hands the message this window is handling to the control it came from. It applies only while
// this window's own message is innermost, and only to a control with a permanent object. TRUE
// means the control handled it.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    if (kv::wnd::tCurrent.empty() || kv::wnd::tCurrent.back().hwnd != m_hWnd)
        return FALSE;
    CWnd* control = FromHandlePermanent(child);
    if (!control || control == this)
        return FALSE;
    const kv::wnd::CurrentMessage current = kv::wnd::tCurrent.back();
    LRESULT ignored = 0;
    return control->OnChildNotify(current.message, current.wParam, current.lParam,
                                  result ? result : &ignored);
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
    // A scroll bar that is a control gets its own message back first; the window's default
    // handling runs only if the control does not take it.
    if (!ReflectLastMsg(bar ? static_cast<CWnd*>(bar)->m_hWnd : nullptr))
        Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
    if (!ReflectLastMsg(bar ? static_cast<CWnd*>(bar)->m_hWnd : nullptr))
        Default();
}

// Searches the maps from the class's own towards its bases, entry by entry, and calls the first
// match. That match decides: if its handler returns FALSE, FALSE goes back to the caller and no
// later entry or base map is tried.
BOOL CWnd::FindAndCall(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result,
                       bool reflected) {
    using kv::wnd::MatchKind;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->thunk; ++entry) {
            bool match = false;
            switch (entry->kind) {
            case MatchKind::Message:
                match = !reflected && entry->message == message;
                break;
            case MatchKind::Registered:
                // Points to a variable, since a registered message number is known only at run
                // time, after RegisterWindowMessageW has given it out.
                match = !reflected && entry->registered && *entry->registered == message;
                break;
            case MatchKind::Command:
            case MatchKind::Notify:
                // Message, code and id must all fit, and the id range includes both ends; a
                // single-id entry has firstId equal to lastId.
                match = !reflected && entry->message == message && entry->code == code &&
                        id >= entry->firstId && id <= entry->lastId;
                break;
            case MatchKind::ReflectCmd:
            case MatchKind::ReflectNfy:
                // No id is compared: the handler belongs to the control itself, so there is
                // nothing to tell apart.
                match = reflected && entry->message == message && entry->code == code;
                break;
            case MatchKind::Reflected:
                match = reflected && entry->message == message;
                break;
            }
            if (!match)
                continue;
            kv::wnd::MsgCall call{message, wParam, lParam, 0};
            // The handler may destroy the window or delete this object: touch neither after it.
            const BOOL handled = entry->thunk(this, call);
            // Written even when the handler declines, so a caller that goes on searching may have
            // it overwritten later.
            if (result)
                *result = call.result;
            return handled;
        }
    }
    return FALSE;
}

// Sorts messages by route. WM_COMMAND and WM_NOTIFY go to their own functions, which ask the
// control first. Everything else tries this window's map, then the control. FALSE sends WindowProc
// on to the default handling.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, result);
    // Colour, scroll and owner-draw messages from a control: the parent's own handler first,
    // then (as the parent's default handling) the control itself.
    const HWND self = m_hWnd;
    if (FindAndCall(message, 0, 0, wParam, lParam, result, false))
        return TRUE;
    // The handler declined but the window is gone. Reporting the message as handled keeps the rest
    // from working on a dead window.
    if (!Find(self))
        return TRUE;
    // Child windows skip this: DefWindowProcW passes their WM_HELP to the parent, so the request
    // arrives here once it has climbed to a window that is not a child.
    if (message == WM_HELP && !(GetStyle() & WS_CHILD)) {
        // Help no window on the way took: the application's help command, which its main
        // window handles (a dialog's own ID_HELP command when the dialog is the main window).
        CWnd* main = AfxGetMainWnd();
        if (main && main->GetSafeHwnd()) {
            main->SendMessage(WM_COMMAND, ID_HELP, 0);
            *result = TRUE;
            return TRUE;
        }
    }
    HWND child = kv::wnd::ChildFromCommand(message, wParam, lParam);
    if (message == WM_MEASUREITEM && lParam)
        child = ::GetDlgItem(self, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID));
    // A message naming this window itself is not reflected, since it has just been through the
    // same object.
    if (!child || child == self)
        return FALSE;
    CWnd* control = FromHandlePermanent(child);
    return control && control->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Taken as a signed 16-bit value, so 0xFFFF arrives as -1, the form in which OnCmdMsg compares
    // special codes. FindAndCall gets it masked back to 16 bits.
    const int code = static_cast<int>(static_cast<short>(HIWORD(wParam)));
    HWND control = reinterpret_cast<HWND>(lParam);
    const HWND self = m_hWnd;
    // A command from a control is offered to the control first, and to the command route only if
    // it declines. Menu commands carry no control handle and go straight to the route.
    if (control && control != m_hWnd) {
        LRESULT ignored = 0;
        if (CWnd* child = FromHandlePermanent(control);
            child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
        if (!Find(self))
            return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// The control has the first chance at its own notification, then this window's map is searched by
// code and control id. A null header is declined, as there is nothing to route by.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    const HWND self = m_hWnd;
    if (header->hwndFrom && header->hwndFrom != m_hWnd) {
        if (CWnd* child = FromHandlePermanent(header->hwndFrom);
            child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result))
            return TRUE;
        if (!Find(self))
            return TRUE;
    }
    return FindAndCall(WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), wParam, lParam, result,
                       false);
}

namespace {
constexpr int kUpdateCommandUi = -1; // CN_UPDATE_COMMAND_UI
} // namespace

// Routes a command through this window's map and then to CCmdTarget. CN_EVENT skips the map. With
// handlerInfo set nothing is called: the search only reports which object has a matching entry.
BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    if (code != CN_EVENT) {
        if (handlerInfo) {
            // Only asked whether someone would handle it.
            for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr)
                for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->thunk; ++entry)
                    if (entry->kind == kv::wnd::MatchKind::Command &&
                        entry->code == static_cast<UINT>(code) && id >= entry->firstId &&
                        id <= entry->lastId) {
                        handlerInfo->pTarget = this;
                        return TRUE;
                    }
            return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
        }
        LPARAM lParam = 0;
        if (code == kUpdateCommandUi)
            lParam = reinterpret_cast<LPARAM>(extra); // the CCmdUI of ON_UPDATE_COMMAND_UI
        else if (!kv::wnd::tCurrent.empty() && kv::wnd::tCurrent.back().message == WM_COMMAND)
            lParam = kv::wnd::tCurrent.back().lParam;
        const WPARAM wParam = MAKEWPARAM(id, code);
        // The mask turns a code of -1 into 0xFFFF. An entry that matches but declines falls
        // through to CCmdTarget, the same as no entry at all.
        if (FindAndCall(WM_COMMAND, static_cast<UINT>(code) & 0xFFFF, id, wParam, lParam, nullptr, false))
            return TRUE;
    }
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
}

// Called on the control, not on the parent, when a parent message concerns it. A control class can
// override this to handle such messages without map entries.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Looks first for reflected entries in the control's map. Other messages than commands and
// notifications get a second search as ordinary messages, under the number raised by
// WM_REFLECT_BASE.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    UINT code = 0;
    if (message == WM_COMMAND)
        code = HIWORD(wParam);
    else if (message == WM_NOTIFY)
        code = reinterpret_cast<NMHDR*>(lParam)->code;
    if (FindAndCall(message, code, 0, wParam, lParam, result, true))
        return TRUE;
    if (message == WM_COMMAND || message == WM_NOTIFY)
        return FALSE;
    // Plain handlers written against the reflected number (ON_MESSAGE(WM_REFLECT_BASE + ...)).
    return FindAndCall(WM_REFLECT_BASE + message, 0, 0, wParam, lParam, result, false);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Gives each object from the message's window up to stop, stop included, a chance to consume the
// message before dispatch. The first TRUE ends the walk. A null stop lets it climb to the
// top-level window; owners are not visited.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd;) {
        Window* window = Find(hwnd);
        if (!window)
            return FALSE;
        // Read before PreTranslateMessage runs, because that call may destroy the window and its
        // record with it.
        HWND parent = window->IsChild() ? window->parent : nullptr;
        if (CWnd* object = window->object; object && object->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop)
            break;
        hwnd = parent;
    }
    return FALSE;
}

BOOL CWnd::IsDialogMessage(MSG* msg) {
    return ::IsDialogMessageW(m_hWnd, msg);
}

int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
    return ::SetWindowRgn(m_hWnd, region, redraw);
}
int CWnd::GetWindowRgn(HRGN region) const {
    return ::GetWindowRgn(m_hWnd, region);
}
