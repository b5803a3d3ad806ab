/*
 * Implements an ActiveX-style control as a CWnd whose COM side is reached through small inner
 * objects that forward reference counting to it. The container creates, moves and destroys the
 * window through XSite, reads and writes stock properties by DISPID, and receives events through a
 * connection point. Window messages pass through WindowProc, which first turns the enabled ones
 * into stock events and then lets CWnd handle them. Property values live in fields that are valid
 * without a window, so they can be set before creation and are applied when the window is made.
 * The end of the file fills in class registration entries and supplies a factory for objects with
 * an empty IDispatch.
 */
#include "platform/mfc/window/COleControl.h"

#include "platform/com/Variant.h"
#include "platform/mfc/window/Internal.h"
#include "platform/win32/SystemInfo.h"

KV_PLATFORM_CLASS(COlePropertyPage, CDialog)
KV_PLATFORM_CLASS(COleControl, CWnd)

namespace {

// The high bit of an OLE_COLOR marks a system colour, whose index sits in the low byte; otherwise
// the low 24 bits are a plain RGB value.
constexpr OLE_COLOR kSystemColour = 0x80000000u;

bool IsPressed(int key) {
    // GetKeyState reports "down" in the high bit; the low bit is only the toggle state and must
    // not count.
    return (GetKeyState(key) & 0x8000) != 0;
}

// Builds the shift mask that events carry: Shift 1, Ctrl 2, Alt 4, so Shift+Alt gives 5. It reads
// the key state belonging to the message being handled, so it has to be called during that
// message.
short ShiftState() {
    return short((IsPressed(VK_SHIFT) ? 1 : 0) | (IsPressed(VK_CONTROL) ? 2 : 0) |
                 (IsPressed(VK_MENU) ? 4 : 0));
}

// A press or release names the one button that changed, even if others are held. Any other message
// reports the buttons held as a mask, so moving with left and right down gives 3.
short ButtonOf(UINT message, WPARAM flags) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return 2;
    default:
        return short(((flags & MK_LBUTTON) ? 1 : 0) | ((flags & MK_RBUTTON) ? 2 : 0));
    }
}

} // namespace

COlePropertyPage::COlePropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_nCaptionId(captionId) {}

BEGIN_MESSAGE_MAP(COleControl, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

COleControl::COleControl()
    : m_container(&m_xDispatch), m_backColor(kSystemColour | COLOR_WINDOW),
      m_foreColor(kSystemColour | COLOR_WINDOWTEXT), m_ambientBack(kSystemColour | COLOR_WINDOW),
      m_ambientFore(kSystemColour | COLOR_WINDOWTEXT) {
    // The inner objects reach the control through this pointer for everything, including AddRef
    // and Release, so it must be set before either is handed out.
    m_xSite.outer = this;
    m_xClassInfo.outer = this;
    EnableAutomation();
}

COleControl::~COleControl() {
    // Sinks are disconnected first, so messages sent while the window is being destroyed reach no
    // listener.
    if (m_events)
        m_events->UnadviseAll();
    if (m_hWnd)
        DestroyWindow();
    // The module lock is given up last, after the window is gone.
    if (m_server)
        m_server->Unlock();
}

// A null IID is stored as GUID_NULL, meaning "none". The connection point is made at most once and
// only for a non-null event IID; until then GetInterfaceHook does not offer the connection point
// container.
void COleControl::InitializeIIDs(const IID* dispatchIid, const IID* eventIid) {
    m_dispatchIid = dispatchIid ? *dispatchIid : GUID_NULL;
    m_eventIid = eventIid ? *eventIid : GUID_NULL;
    if (eventIid && !m_events) {
        m_events = std::make_unique<kv::com::ConnectionPoint>(&m_xDispatch, *eventIid);
        m_container.Add(*m_events);
    }
}

void COleControl::SetPropertyPage(UINT templateId, UINT captionId) {
    m_propPageTemplate = templateId;
    m_propPageCaption = captionId;
}

// Writes the fields directly instead of using the setters, so it neither marks the control
// modified nor touches an existing window.
void COleControl::OnResetState() {
    m_backColor = kSystemColour | COLOR_WINDOW;
    m_foreColor = kSystemColour | COLOR_WINDOWTEXT;
    m_enabled = TRUE;
    m_appearance = 0;
    m_borderStyle = 0;
}

// ---- events ----

void COleControl::FireClick() {
    FireEvent(DISPID_CLICK);
}
void COleControl::FireDblClick() {
    FireEvent(DISPID_DBLCLICK);
}
void COleControl::FireKeyDown(USHORT* key, short shift) {
    // Automation knows a signed short, not USHORT. Both have the same size, so a handler that
    // writes through the pointer changes the caller's key.
    FireEvent(DISPID_KEYDOWN, reinterpret_cast<short*>(key), shift);
}
void COleControl::FireKeyPress(USHORT* key) {
    FireEvent(DISPID_KEYPRESS, reinterpret_cast<short*>(key));
}
void COleControl::FireKeyUp(USHORT* key, short shift) {
    FireEvent(DISPID_KEYUP, reinterpret_cast<short*>(key), shift);
}
void COleControl::FireMouseDown(short button, short shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y) {
    FireEvent(DISPID_MOUSEDOWN, button, shift, x, y);
}
void COleControl::FireMouseMove(short button, short shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y) {
    FireEvent(DISPID_MOUSEMOVE, button, shift, x, y);
}
void COleControl::FireMouseUp(short button, short shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y) {
    FireEvent(DISPID_MOUSEUP, button, shift, x, y);
}

// Fires the stock event matching a message, if its bit is set in m_stockEvents. For a double click
// Windows sends down, up, double-click, up, so with all bits set the sequence is MouseDown,
// MouseUp, Click, DblClick, MouseUp, Click.
void COleControl::FireStockEvent(UINT message, WPARAM wParam, LPARAM lParam) {
    // The signed macros matter: with the mouse captured, positions left of or above the client
    // area are negative.
    const LONG x = GET_X_LPARAM(lParam);
    const LONG y = GET_Y_LPARAM(lParam);
    // Holds a virtual key code for WM_KEYDOWN and WM_KEYUP but a character for WM_CHAR; for mouse
    // messages it goes unused.
    USHORT key = USHORT(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (m_stockEvents & kvStockMouseDown)
            FireMouseDown(ButtonOf(message, wParam), ShiftState(), x, y);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (m_stockEvents & kvStockMouseUp)
            FireMouseUp(ButtonOf(message, wParam), ShiftState(), x, y);
        // Click follows MouseUp and comes from the left button only.
        if (message == WM_LBUTTONUP && (m_stockEvents & kvStockClick))
            FireClick();
        break;
    case WM_MOUSEMOVE:
        if (m_stockEvents & kvStockMouseMove)
            FireMouseMove(ButtonOf(message, wParam), ShiftState(), x, y);
        break;
    case WM_LBUTTONDBLCLK:
        if (m_stockEvents & kvStockDblClick)
            FireDblClick();
        break;
    case WM_KEYDOWN:
        if (m_stockEvents & kvStockKeyDown)
            FireKeyDown(&key, ShiftState());
        break;
    case WM_KEYUP:
        if (m_stockEvents & kvStockKeyUp)
            FireKeyUp(&key, ShiftState());
        break;
    case WM_CHAR:
        if (m_stockEvents & kvStockKeyPress)
            FireKeyPress(&key);
        break;
    default:
        break;
    }
}

LRESULT COleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Events fire before the control's own message handlers run, so a listener sees the state from
    // before the message took effect.
    if (m_stockEvents)
        FireStockEvent(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---- stock properties ----

void COleControl::SetBackColor(OLE_COLOR colour) {
    m_backColor = colour;
    SetModifiedFlag();
    InvalidateControl();
}
void COleControl::SetForeColor(OLE_COLOR colour) {
    m_foreColor = colour;
    SetModifiedFlag();
    InvalidateControl();
}
void COleControl::SetEnabled(BOOL enabled) {
    // Normalised to TRUE or FALSE. Without a window the value is just kept, and
    // CreateControlWindow applies it later.
    m_enabled = enabled ? TRUE : FALSE;
    SetModifiedFlag();
    if (m_hWnd)
        EnableWindow(m_enabled);
}
void COleControl::SetAppearance(short appearance) {
    m_appearance = appearance;
    SetModifiedFlag();
    InvalidateControl();
}
void COleControl::SetBorderStyle(short style) {
    m_borderStyle = style;
    SetModifiedFlag();
    // ModifyStyle takes the bits to remove, then the bits to add: style 0 removes WS_BORDER, any
    // other value adds it.
    if (m_hWnd)
        ModifyStyle(style ? 0 : WS_BORDER, style ? WS_BORDER : 0);
}

// For example, 0x80000005 has the high bit set and asks GetSysColor for index 5, COLOR_WINDOW,
// while 0x000000FF is returned unchanged as red. The palette is ignored.
COLORREF COleControl::TranslateColor(OLE_COLOR colour, HPALETTE) const {
    if (colour & kSystemColour)
        return GetSysColor(int(colour & 0xFF));
    return colour & 0xFFFFFF;
}

OLE_COLOR COleControl::AmbientForeColor() const {
    return m_ambientFore;
}
OLE_COLOR COleControl::AmbientBackColor() const {
    return m_ambientBack;
}

void COleControl::Refresh() {
    if (!m_hWnd)
        return;
    Invalidate();
    // Forces the repaint at once instead of waiting for the next WM_PAINT.
    UpdateWindow();
}

void COleControl::InvalidateControl(LPCRECT rect, BOOL erase) {
    if (m_hWnd)
        InvalidateRect(rect, erase);
}

void COleControl::OnProperties() {
    // A template id of 0 means the control has no property page, and the call does nothing.
    if (!m_propPageTemplate)
        return;
    COlePropertyPage page(m_propPageTemplate, m_propPageCaption);
    page.m_pParentWnd = this;
    page.DoModal();
}

// Overwrites the result without clearing it, so the caller must pass a VARIANT that owns nothing.
HRESULT COleControl::GetStockProperty(DISPID dispid, VARIANT* result) {
    switch (dispid) {
    case DISPID_BACKCOLOR:
    case DISPID_FORECOLOR:
        result->vt = VT_I4;
        result->lVal = LONG(dispid == DISPID_BACKCOLOR ? m_backColor : m_foreColor);
        return S_OK;
    case DISPID_ENABLED:
        result->vt = VT_BOOL;
        result->boolVal = m_enabled ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case DISPID_FONT:
        result->vt = VT_DISPATCH;
        // A null object with a success code: the property exists, but no font is held.
        result->pdispVal = nullptr;
        return S_OK;
    case DISPID_HWND:
        result->vt = VT_I4;
        // Window handles have only 32 significant bits, so a LONG can carry one on 64-bit Windows
        // too.
        result->lVal = LONG(reinterpret_cast<uintptr_t>(m_hWnd));
        return S_OK;
    case DISPID_APPEARANCE:
    case DISPID_BORDERSTYLE:
        result->vt = VT_I2;
        result->iVal = dispid == DISPID_APPEARANCE ? m_appearance : m_borderStyle;
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

// Converts the value to the property's type and then goes through the public setter, so a change
// made by the container also marks the control modified and updates the window.
HRESULT COleControl::SetStockProperty(DISPID dispid, const VARIANT& value) {
    // Needs no VariantClear, because the target types are plain numbers and booleans that own no
    // memory.
    VARIANT converted;
    VariantInit(&converted);
    const VARTYPE type = dispid == DISPID_ENABLED                                        ? VT_BOOL
                         : (dispid == DISPID_APPEARANCE || dispid == DISPID_BORDERSTYLE) ? VT_I2
                                                                                         : VT_I4;
    if (dispid == DISPID_FONT)
        return S_OK; // the font is the container's; nothing here draws with another
    // The window handle can be read but not set.
    if (dispid == DISPID_HWND)
        return DISP_E_MEMBERNOTFOUND;
    // Conversion precedes the check for unknown ids, so an unknown DISPID with an unconvertible
    // value yields a type mismatch rather than "member not found".
    if (FAILED(VariantChangeType(&converted, &value, 0, type)))
        return DISP_E_TYPEMISMATCH;
    switch (dispid) {
    case DISPID_BACKCOLOR:
        SetBackColor(OLE_COLOR(converted.lVal));
        return S_OK;
    case DISPID_FORECOLOR:
        SetForeColor(OLE_COLOR(converted.lVal));
        return S_OK;
    case DISPID_ENABLED:
        SetEnabled(converted.boolVal != VARIANT_FALSE);
        return S_OK;
    case DISPID_APPEARANCE:
        SetAppearance(converted.iVal);
        return S_OK;
    case DISPID_BORDERSTYLE:
        SetBorderStyle(converted.iVal);
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT COleControl::CallStockMethod(DISPID dispid) {
    if (dispid == DISPID_REFRESH) {
        Refresh();
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// ---- window ----

BOOL COleControl::CreateControlWindow(HWND parent, const CRect& rect) {
    // A control has at most one window, and its parent must already exist.
    if (m_hWnd || !::IsWindow(parent))
        return FALSE;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    if (m_borderStyle)
        style |= WS_BORDER;
    if (!CreateEx(0, nullptr, L"", style, rect, CWnd::FromHandle(parent), 0))
        return FALSE;
    // The style above has no WS_DISABLED, so a control disabled before creation is disabled here.
    if (!m_enabled)
        EnableWindow(FALSE);
    return TRUE;
}

void COleControl::OnPaint() {
    // CPaintDC must be constructed even if nothing is drawn: it validates the update region,
    // without which WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    OnDraw(&dc, client, client);
}

// Default drawing fills the client area with the background colour; derived controls override this
// to draw themselves.
void COleControl::OnDraw(CDC* dc, const CRect& bounds, const CRect&) {
    dc->FillSolidRect(&bounds, TranslateColor(m_backColor));
}

BOOL COleControl::PreTranslateMessage(MSG* msg) {
    return CWnd::PreTranslateMessage(msg);
}

void COleControl::OnFinalRelease() {
    // Destroys the window while the object is still whole, so a derived class's overrides still
    // handle the closing messages; in the destructor they would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
    CWnd::OnFinalRelease();
}

// Returns the inner object for an interface, or null for one not handled here. No reference is
// added at this point.
IUnknown* COleControl::GetInterfaceHook(const void* iidPointer) {
    const IID& iid = *static_cast<const IID*>(iidPointer);
    if (iid == IID_IKvControlSite)
        return &m_xSite;
    if (iid == IID_IConnectionPointContainer && m_events)
        return &m_container;
    if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        return &m_xClassInfo;
    // The GUID_NULL test keeps a control without its own dispatch interface from answering a
    // request for the null IID.
    if (m_dispatchIid != GUID_NULL && iid == m_dispatchIid)
        return &m_xDispatch;
    return nullptr;
}

// ---- the container's protocol ----

HRESULT COleControl::XSite::QueryInterface(REFIID iid, void** out) {
    // Forwarding to the control gives all its interfaces one identity and one reference count, as
    // COM requires.
    return outer->ExternalQueryInterface(&iid, out);
}
ULONG COleControl::XSite::AddRef() {
    return outer->ExternalAddRef();
}
ULONG COleControl::XSite::Release() {
    return outer->ExternalRelease();
}
// The early checks repeat those of CreateControlWindow, which can only answer FALSE, to give the
// container a distinct error for each cause.
HRESULT COleControl::XSite::CreateInParent(HWND parent, const RECT* rect) {
    if (!rect)
        return E_POINTER;
    if (outer->m_hWnd)
        return E_UNEXPECTED;
    if (!::IsWindow(parent))
        return E_INVALIDARG;
    kv::ModuleStateScope scope(outer->m_pModuleState);
    try {
        // An exception must not cross the COM boundary, so any thrown by creation code is logged
        // and becomes E_FAIL.
        return outer->CreateControlWindow(parent, CRect(*rect)) ? S_OK : E_FAIL;
    } catch (...) {
        kv::wnd::Diagnostic(L"a control's window creation failed with an exception");
        return E_FAIL;
    }
}
HRESULT COleControl::XSite::SetRect(const RECT* rect) {
    if (!rect)
        return E_POINTER;
    if (!outer->m_hWnd)
        return E_UNEXPECTED;
    kv::ModuleStateScope scope(outer->m_pModuleState);
    outer->MoveWindow(rect);
    return S_OK;
}
// Succeeds with a null handle while no window exists.
HRESULT COleControl::XSite::GetWindow(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = outer->m_hWnd;
    return S_OK;
}
// Stores an ambient colour for the control to read later; it does not repaint. The value is
// converted before the id is checked.
HRESULT COleControl::XSite::SetAmbientProperty(DISPID id, const VARIANT* value) {
    if (!value)
        return E_POINTER;
    VARIANT colour;
    VariantInit(&colour);
    if (FAILED(VariantChangeType(&colour, value, 0, VT_I4)))
        return DISP_E_TYPEMISMATCH;
    if (id == DISPID_AMBIENT_BACKCOLOR)
        outer->m_ambientBack = OLE_COLOR(colour.lVal);
    else if (id == DISPID_AMBIENT_FORECOLOR)
        outer->m_ambientFore = OLE_COLOR(colour.lVal);
    else
        return DISP_E_MEMBERNOTFOUND;
    return S_OK;
}
HRESULT COleControl::XSite::TranslateAccelerator(MSG* message) {
    if (!message)
        return E_POINTER;
    kv::ModuleStateScope scope(outer->m_pModuleState);
    // Offers the message to the windows from its target up to the control. S_OK means it was
    // consumed; S_FALSE leaves it to the container.
    return CWnd::WalkPreTranslateTree(outer->m_hWnd, message) ? S_OK : S_FALSE;
}
HRESULT COleControl::XSite::DestroyWindow() {
    kv::ModuleStateScope scope(outer->m_pModuleState);
    if (outer->m_hWnd)
        outer->CWnd::DestroyWindow();
    return S_OK;
}

HRESULT COleControl::XClassInfo::QueryInterface(REFIID iid, void** out) {
    return outer->ExternalQueryInterface(&iid, out);
}
ULONG COleControl::XClassInfo::AddRef() {
    return outer->ExternalAddRef();
}
ULONG COleControl::XClassInfo::Release() {
    return outer->ExternalRelease();
}
HRESULT COleControl::XClassInfo::GetClassInfo(ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL; // type libraries carry no content here
}
// Answers just one kind of GUID, the default event interface, which lets a container find what to
// connect to without a type library.
HRESULT COleControl::XClassInfo::GetGUID(DWORD kind, GUID* guid) {
    if (!guid || kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID)
        return E_INVALIDARG;
    *guid = outer->m_eventIid;
    return S_OK;
}

// ---- registration ----

namespace kv::mfc {

kv::com::ServerClass ControlRegistration(REFCLSID clsid, const wchar_t* progId, const wchar_t* description,
                                         REFGUID typeLib, const wchar_t* version, UINT toolboxBitmap) {
    kv::com::ServerClass entry;
    entry.clsid = clsid;
    entry.progId = progId;
    entry.description = description;
    // Marks the entry as a control; ServerRegistration leaves this and the other control fields at
    // their defaults.
    entry.control = true;
    entry.miscStatus = KV_CONTROL_MISC_STATUS;
    entry.typeLib = typeLib;
    entry.version = version;
    entry.toolboxBitmap = toolboxBitmap;
    return entry;
}

kv::com::ServerClass ServerRegistration(REFCLSID clsid, const wchar_t* progId, const wchar_t* description) {
    kv::com::ServerClass entry;
    entry.clsid = clsid;
    entry.progId = progId;
    entry.description = description;
    return entry;
}

namespace {

/// An object that answers IDispatch with no members.
class PlainObject final : public CCmdTarget {
public:
    explicit PlainObject(kv::com::ModuleFactories& module) : module_(module) {
        EnableAutomation();
        // Each live object holds a lock on its module, matched by the destructor's unlock, so the
        // module knows it is in use.
        module_.Lock();
    }
    ~PlainObject() override { module_.Unlock(); }

private:
    kv::com::ModuleFactories& module_;
};

} // namespace

HRESULT PlainObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Aggregation is refused, since the object has no way to delegate to an outer unknown.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* instance = new PlainObject(module_);
    const HRESULT hr = instance->ExternalQueryInterface(&iid, object);
    // The new object starts with one reference. If the query succeeded the count goes 1, 2, 1 and
    // the caller owns the rest; if it failed, this release drops it to 0 and destroys the object.
    instance->ExternalRelease();
    return hr;
}

} // namespace kv::mfc
