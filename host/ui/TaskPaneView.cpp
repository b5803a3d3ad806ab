#include "host/ui/TaskPaneView.h"

#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/com/ControlSite.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace kv::host {

namespace {

/// The panes not deleted, in the order they were created.
std::vector<TaskPaneView*>& OpenPanes() {
    static std::vector<TaskPaneView*> panes;
    return panes;
}

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) > 0 && std::wstring(name) == L"#32770";
}

/// The outermost shown dialog inside `pane` (nearest levels first), else a dialog its control
/// shows as a pop-up over it, else the pane itself: the window whose dialog manager takes the
/// user's keys and whose controls the user's actions name. A control may keep a dialog it
/// replaced hidden beside the one it shows.
HWND UserRoot(HWND pane) {
    std::deque<HWND> level{pane};
    while (!level.empty()) {
        HWND window = level.front();
        level.pop_front();
        if (window != pane && IsDialog(window))
            return window;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child))
                level.push_back(child);
    }
    for (HWND popup : kv::wnd::OwnedPopups(pane))
        if (IsDialog(popup))
            return popup;
    return pane;
}

} // namespace

TaskPaneView::TaskPaneView(std::wstring bitmap, std::wstring tooltip)
    : HostObject("task pane"), bitmap_(std::move(bitmap)), tooltip_(std::move(tooltip)) {
    window_ = CreateWindowExW(0, L"Static", tooltip_.c_str(), WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, nullptr, nullptr);
    if (window_)
        OpenPanes().push_back(this);
}

TaskPaneView::~TaskPaneView() {
    DeleteView();
}

HRESULT TaskPaneView::AddControl(BSTR progId, BSTR, IUnknown** control) {
    if (!control)
        return E_POINTER;
    if (!progId || !*progId)
        return E_INVALIDARG;
    if (deleted_ || control_ || !window_)
        return E_UNEXPECTED;
    kv::ComPtr<IUnknown> created;
    if (FAILED(
            kv::com::CreateControl(progId, window_, RECT{0, 0, kWidth, kHeight}, created.GetAddressOf())) ||
        !created)
        return Log("AddControl", E_FAIL, progId);
    control_ = created;
    Log("AddControl", S_OK, progId);
    return HandOut(control_.Get(), control);
}

HRESULT TaskPaneView::DeleteView() {
    deleted_ = true;
    std::erase(OpenPanes(), this);
    // The control goes first: its window is a child of the pane's.
    control_ = nullptr;
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    return S_OK;
}

HRESULT TaskPaneView::get_Tooltip(BSTR* tooltip) {
    if (!tooltip)
        return E_POINTER;
    *tooltip = SysAllocString(tooltip_.c_str());
    return S_OK;
}

HRESULT TaskPaneView::GetWindowHandle(HWND* window) {
    if (!window)
        return E_POINTER;
    if (deleted_ || !window_)
        return E_FAIL;
    *window = window_;
    return S_OK;
}

} // namespace kv::host

namespace kv::host {

HRESULT TaskPaneView::PlaySession() {
    played_ = true;
    if (deleted_ || !window_ || !IsWindow(window_))
        return E_FAIL;
    kv::ComPtr<ITaskPaneView> keep(this);
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Dialog;
    request.module = L"kelvane";
    request.caption = tooltip_;
    request.text = L"task pane";
    request.owner = window_;
    const kv::ui::Answer answer = kv::ui::Ask(request);
    // The default answer closes a modal dialog; a pane stays open until the user acts on it.
    if (!answer.scripted)
        return S_OK;
    for (const kv::ui::Action& action : answer.actions) {
        if (deleted_ || !IsWindow(window_))
            break;
        // An action may replace the dialog the control shows: the root is looked up each time.
        if (action.type == kv::ui::Action::Type::Close) {
            Close();
            continue;
        }
        HWND root = UserRoot(window_);
        if (action.type == kv::ui::Action::Type::Key && !IsChild(root, GetFocus()))
            SetFocus(root);
        kv::wnd::ApplyAction(root, action);
        // What the action posted reaches the pane before the next one, as at the user's pump.
        if (!deleted_ && IsWindow(window_))
            kv::wnd::DrainMessages(window_);
    }
    return S_OK;
}

bool TaskPaneView::PlayOpenPanes() {
    bool any = false;
    for (bool played = true; played;) {
        played = false;
        std::vector<kv::ComPtr<ITaskPaneView>> panes;
        for (TaskPaneView* pane : OpenPanes())
            panes.emplace_back(pane);
        for (auto& pane : panes) {
            auto* open = static_cast<TaskPaneView*>(pane.Get());
            const auto& now = OpenPanes();
            if (!open->played_ && std::find(now.begin(), now.end(), open) != now.end()) {
                open->PlaySession();
                played = any = true;
            }
        }
    }
    return any;
}

HRESULT TaskPaneView::Close() {
    if (deleted_ || !window_ || !IsWindow(window_))
        return E_FAIL;
    kv::ComPtr<ITaskPaneView> keep(this);
    // The pane's own window is no dialog: closing it would destroy the control under its tool.
    const HWND shown = UserRoot(window_);
    if (shown != window_) {
        SendMessageW(shown, WM_CLOSE, 0, 0);
        if (!deleted_ && IsWindow(window_))
            kv::wnd::DrainMessages(window_);
    }
    return deleted_ ? S_OK : S_FALSE;
}

void TaskPaneView::CloseOpenPanes() {
    std::vector<kv::ComPtr<ITaskPaneView>> panes;
    for (TaskPaneView* pane : OpenPanes())
        panes.emplace_back(pane);
    for (auto& pane : panes)
        static_cast<TaskPaneView*>(pane.Get())->Close();
}

void PlayOpenWindows() {
    // A page's session may open a pane and a pane's a page: rounds until neither plays.
    for (bool played = true; played;) {
        played = PropertyManagerPage::PlayOpenPages();
        played = TaskPaneView::PlayOpenPanes() || played;
    }
}

} // namespace kv::host
