#include "framework/app/dnfckvFrame.h"

#include <vector>

#include "framework/app/CKvApp.h"
#include "framework/app/CKvResourceLocator.h"
#include "host/api/IFrame.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/mfc/window/Menu.h"
#include "platform/mfc/window/Messages.h"

namespace {

constexpr int kMaxPathParts = 20;

/// The host frame of `app`, or null.
kv::ComPtr<IFrame> HostFrame(const CKvApp* app) {
    kv::ComPtr<IFrame> frame;
    if (app)
        frame.Attach(app->GetHostFrame());
    return frame;
}

} // namespace

GUID GuidFromString(CString text) {
    GUID id = GUID_NULL;
    if (FAILED(CLSIDFromString(text.GetString(), &id)))
        return GUID_NULL;
    return id;
}

CString dnfckvFrame::CallbackText(const CString& callback, const CString& enable, const CString& hint) {
    CString text = callback;
    if (!enable.IsEmpty())
        text += L"@" + enable;
    if (!hint.IsEmpty())
        text += L"," + hint;
    return text;
}

void dnfckvFrame::TileWindows(int flags) {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd())
        return;
    for (HWND child = ::GetWindow(main->GetSafeHwnd(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        ::GetClassNameW(child, name, 32);
        if (CString(name) == L"MDIClient") {
            ::SendMessageW(child, WM_MDITILE, static_cast<WPARAM>(flags), 0);
            return;
        }
    }
}

dnfckvFrame::dnfckvFrame(CKvApp* app) : m_app(app) {}

dnfckvFrame::~dnfckvFrame() {
    m_app = nullptr;
}

CString dnfckvFrame::AddFrameMenu(const CString& parent, CString& name, UINT position) {
    const CString path = parent.IsEmpty() ? name : name + L"@" + parent;
    name = path;
    if (!MenuPathExists(path) && m_app)
        if (kv::ComPtr<IFrame> frame = HostFrame(m_app)) {
            VARIANT_BOOL done = VARIANT_FALSE;
            frame->AddMenu(_bstr_t(path.GetString()), static_cast<LONG>(position), &done);
        }
    return path;
}

CString dnfckvFrame::AddFrameMenuItem(const CString& menu, const CString& item, UINT position,
                                      const CString& hint, const CString& callback,
                                      const CString& enableCallback) {
    if (!m_app)
        return menu;
    const bool separator = item.IsEmpty();
    if (!separator && MenuPathExists(menu.IsEmpty() ? item : item + L"@" + menu))
        return menu;
    const kv::ComPtr<IFrame> frame = HostFrame(m_app);
    if (!frame)
        return menu;
    const _bstr_t menuText(menu.GetString());
    const _bstr_t itemText(separator ? nullptr : item.GetString());
    const _bstr_t callbackText(separator ? nullptr
                                         : (CKvResourceLocator(m_app).GetModuleFileStem() + L"@" +
                                            CallbackText(callback, enableCallback, hint))
                                               .GetString());
    VARIANT_BOOL done = VARIANT_FALSE;
    frame->AddMenuItem(0, menuText, itemText, static_cast<LONG>(position), callbackText, &done);
    return menu;
}

bool dnfckvFrame::AddPartMenus(bool flag) {
    if (m_partMenusAdded)
        return false;
    m_partMenusAdded = true;
    return AddDefaultMenus(flag);
}

bool dnfckvFrame::AddAsslyMenus(bool flag) {
    if (m_assemblyMenusAdded)
        return false;
    m_assemblyMenusAdded = true;
    return AddDefaultMenus(flag);
}

bool dnfckvFrame::AddDrawMenus(bool flag) {
    if (m_drawingMenusAdded)
        return false;
    m_drawingMenusAdded = true;
    return AddDefaultMenus(flag);
}

bool dnfckvFrame::MenuPathExists(const CString& path) {
    std::vector<CString> parts;
    CString part;
    for (int i = 0; i <= path.GetLength(); ++i) {
        const wchar_t c = i < path.GetLength() ? path[i] : L'@';
        if (c != L'@' && c != L'\n') {
            part += c;
            continue;
        }
        if (!part.IsEmpty() && static_cast<int>(parts.size()) < kMaxPathParts)
            parts.insert(parts.begin(), part); // the top-level menu first
        part.Empty();
    }
    CWnd* main = AfxGetMainWnd();
    CMenu* menu = main ? CMenu::FromHandle(::GetMenu(main->GetSafeHwnd())) : nullptr;
    if (!menu || parts.empty())
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int position = FindMenuItem(menu, parts[i]);
        if (position < 0)
            return false;
        if (i + 1 < parts.size()) {
            menu = menu->GetSubMenu(position);
            if (!menu)
                return false;
        }
    }
    return true;
}

int dnfckvFrame::FindMenuItem(CMenu* menu, const CString& text) {
    if (!menu)
        return -1;
    const int count = menu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        CString itemText;
        menu->GetMenuString(static_cast<UINT>(i), itemText, MF_BYPOSITION);
        if (itemText == text)
            return i;
    }
    return -1;
}
