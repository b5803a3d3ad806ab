// The application object's menus and tool bar, added through the host application.
#include "framework/app/CKvApp.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnfckvFrame.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/res/Resources.h"

namespace {

/// A text handed to the host for one call.
_bstr_t HostText(const CString& text) {
    return _bstr_t(text.GetString());
}

} // namespace

CString CKvApp::AddMenu(int docType, const CString& parent, CString& name, UINT position) {
    const CString path = parent.IsEmpty() ? name : name + L"@" + parent;
    name = path;
    if (m_host && !dnfckvFrame::MenuPathExists(path)) {
        VARIANT_BOOL done = VARIANT_FALSE;
        m_host->AddMenu(docType, HostText(path), static_cast<LONG>(position), &done);
    }
    return path;
}

CString CKvApp::AddMenuItem(int docType, const CString& menu, const CString& item, UINT position,
                            const CString& hint, const CString& callback, const CString& enableCallback) {
    if (!m_host || item.IsEmpty() || dnfckvFrame::MenuPathExists(menu.IsEmpty() ? item : item + L"@" + menu))
        return menu;
    const CString text = CKvResourceLocator(this).GetModuleFileStem() + L"@" +
                         dnfckvFrame::CallbackText(callback, enableCallback, hint);
    VARIANT_BOOL done = VARIANT_FALSE;
    m_host->AddMenuItem(docType, HostText(menu), HostText(item), static_cast<LONG>(position), HostText(text),
                        &done);
    return menu;
}

bool CKvApp::LoadMappedBitmap(CBitmap& bitmap, UINT id, UINT, const COLORREF* colorMap, int mapSize) {
    const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_BITMAP);
    HBITMAP loaded = LoadBitmapW(module, MAKEINTRESOURCEW(id));
    if (!loaded)
        return false;
    BITMAP info{};
    if (colorMap && mapSize > 0 && GetObjectW(loaded, sizeof info, &info))
        for (int y = 0; y < info.bmHeight; ++y)
            for (int x = 0; x < info.bmWidth; ++x) {
                const COLORREF colour = kv::gdi::GetBitmapPixel(loaded, x, y);
                for (int i = 0; i < mapSize; ++i)
                    if (colour == colorMap[2 * i]) {
                        kv::gdi::SetBitmapPixel(loaded, x, y, colorMap[2 * i + 1]);
                        break;
                    }
            }
    bitmap.DeleteObject();
    return bitmap.Attach(loaded) != FALSE;
}

void CKvApp::AddToolbar(const CString& title, const CString& subtitle, UINT smallBitmapId, UINT largeBitmapId,
                        int first, int second) {
    LoadMappedBitmap(m_smallToolbarBitmap, smallBitmapId, 0, nullptr, 0);
    LoadMappedBitmap(m_largeToolbarBitmap, largeBitmapId, 0, nullptr, 0);
    if (!m_host)
        return;
    LONG id = m_toolbarId;
    m_host->AddToolbar(HostText(title), HostText(subtitle), m_smallToolbarBitmap, m_largeToolbarBitmap, first,
                       second, &id);
    m_toolbarId = id;
}

void CKvApp::AddToolbarCommand(int index, const CString& text, UINT hintId, const CString& callback,
                               const CString& enableCallback) {
    if (!m_host)
        return;
    CString hint;
    if (hintId)
        hint.LoadString(hintId);
    VARIANT_BOOL done = VARIANT_FALSE;
    m_host->AddToolbarCommand(HostText(text), m_toolbarId, index,
                              HostText(dnfckvFrame::CallbackText(callback, enableCallback, hint)), &done);
}

void CKvApp::PassToolbarText(const CString& text) {
    CWnd* main = AfxGetMainWnd();
    if (!m_host || !main || !main->GetSafeHwnd() ||
        !::GetDlgItem(main->GetSafeHwnd(), static_cast<int>(m_toolbarId)))
        return;
    m_host->SetToolbarText(HostText(text), m_toolbarId);
}
