// The base of each tool's host-menu frame: adds the tool's menus and items to the host's menu
// bar, once per document kind, and finds menu paths in the main window's menus.
#pragma once

#include "platform/mfc/Afx.h"

class CKvApp;
class CMenu;

/// A class or interface id kept as text, converted when first used; GUID_NULL for a text that is
/// not a GUID.
GUID GuidFromString(CString text);

class dnfckvFrame {
public:
    explicit dnfckvFrame(CKvApp* app);
    virtual ~dnfckvFrame();
    dnfckvFrame(const dnfckvFrame&) = delete;
    dnfckvFrame& operator=(const dnfckvFrame&) = delete;

    /// Adds `item` to `menu` at `position` with the callback text "<module stem>@callback
    /// [@enable][,hint]" unless "item@menu" exists; an empty item adds a separator. Answers `menu`.
    virtual CString AddFrameMenuItem(const CString& menu, const CString& item, UINT position,
                                     const CString& hint, const CString& callback,
                                     const CString& enableCallback);
    /// The tool's menus; nothing here.
    virtual bool AddDefaultMenus(bool) { return true; }
    /// AddDefaultMenus once per document kind: false when the kind's menus were added already.
    virtual bool AddPartMenus(bool flag);
    virtual bool AddAsslyMenus(bool flag);
    virtual bool AddDrawMenus(bool flag);

    /// `name` becomes "name@parent" (the name alone without a parent); the menu is added unless
    /// that path exists. Answers the path.
    CString AddFrameMenu(const CString& parent, CString& name, UINT position);
    /// True when the main window's menus hold `path` ("item@menu@…@top"; "@" and line feeds
    /// separate, texts compare exactly) with a submenu at every level but the last.
    static bool MenuPathExists(const CString& path);
    /// The position of the first item of `menu` whose text is `text` exactly, else -1.
    static int FindMenuItem(CMenu* menu, const CString& text);
    /// The text the host calls a command's exports by: "callback[@enable][,hint]" (a menu item's
    /// text puts the module's file stem and "@" in front).
    static CString CallbackText(const CString& callback, const CString& enable, const CString& hint);
    /// Sends WM_MDITILE with `flags` to the MDI client of the host's main window; nothing without
    /// a main window or client.
    static void TileWindows(int flags);

protected:
    CKvApp* m_app;
    bool m_partMenusAdded = false;
    bool m_assemblyMenusAdded = false;
    bool m_drawingMenusAdded = false;
};
