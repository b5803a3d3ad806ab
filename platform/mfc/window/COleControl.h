// ActiveX controls: the control class (automation, events through a connection point, stock
// properties, methods and events, a window inside the container's parent), its property page,
// the control module's application and the class factory that registers a control class.
// Containers reach a control through IKvControlSite (platform/com/ControlSite.h).
#pragma once

#include "platform/base/Export.h"
#include "platform/com/Activation.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CDialog.h"

#include <memory>

typedef DWORD OLE_COLOR;
typedef LONG OLE_XPOS_PIXELS;
typedef LONG OLE_YPOS_PIXELS;

/// Miscellaneous status of every suite control: activate when visible, set client site first,
/// inside-out, can't link inside, recompose on resize.
#define KV_CONTROL_MISC_STATUS 131473

/// The application object of a control library.
class COleControlModule : public CWinApp {
public:
    using CWinApp::CWinApp;
};

/// A property page: a dialog template with its caption string, shown modally by the
/// "Properties" verb. The suite's pages carry no controls that change properties.
class COlePropertyPage : public CDialog {
    DECLARE_DYNAMIC(COlePropertyPage)

public:
    COlePropertyPage(UINT templateId, UINT captionId);
    UINT m_nCaptionId;
};

/// The stock events a control fires from its window's input (a mask of KvStockEvent bits).
enum KvStockEvent : DWORD {
    kvStockClick = 0x01,
    kvStockDblClick = 0x02,
    kvStockKeyDown = 0x04,
    kvStockKeyPress = 0x08,
    kvStockKeyUp = 0x10,
    kvStockMouseDown = 0x20,
    kvStockMouseMove = 0x40,
    kvStockMouseUp = 0x80,
    kvStockAll = 0xFF,
};

/// An ActiveX control: a command target with its own IDispatch (the dispatch map), a window
/// (the CWnd part, made inside the container's parent) and a connection point for its event
/// interface. The object lives while COM references it; its window goes with the last one.
class COleControl : public CWnd {
    DECLARE_DYNAMIC(COleControl)

public:
    COleControl();
    ~COleControl() override;

    // ---- set-up by the derived class's constructor ----
    /// The control's dispatch interface and event interface.
    void InitializeIIDs(const IID* dispatchIid, const IID* eventIid);
    /// The stock events the control fires from its window's input (KvStockEvent bits).
    void EnableStockEvents(DWORD mask) { m_stockEvents = mask; }
    /// The property page the "Properties" verb shows (dialog template and caption string).
    void SetPropertyPage(UINT templateId, UINT captionId);

    // ---- state ----
    void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified != FALSE; }
    BOOL IsModified() const { return m_modified; }
    /// Resets properties to their defaults; the base resets the stock properties.
    virtual void OnResetState();

    // ---- events ----
    /// Fires event `id` to every advised sink with the arguments packed as kv::com::Invoke packs
    /// them (pointers for by-reference parameters).
    template <class... A> void FireEvent(DISPID id, const A&... args) {
        if (m_events)
            m_events->Fire(id, args...);
    }
    void FireClick();
    void FireDblClick();
    void FireKeyDown(USHORT* key, short shift);
    void FireKeyPress(USHORT* key);
    void FireKeyUp(USHORT* key, short shift);
    void FireMouseDown(short button, short shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y);
    void FireMouseMove(short button, short shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y);
    void FireMouseUp(short button, short shift, OLE_XPOS_PIXELS x, OLE_YPOS_PIXELS y);
    /// Advised sinks of the event interface (tests and containers).
    std::size_t EventSinkCount() const { return m_events ? m_events->ConnectionCount() : 0; }

    // ---- stock properties and methods ----
    OLE_COLOR GetBackColor() const { return m_backColor; }
    void SetBackColor(OLE_COLOR colour);
    OLE_COLOR GetForeColor() const { return m_foreColor; }
    void SetForeColor(OLE_COLOR colour);
    BOOL GetEnabled() const { return m_enabled; }
    void SetEnabled(BOOL enabled);
    short GetAppearance() const { return m_appearance; }
    void SetAppearance(short appearance);
    short GetBorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(short style);
    /// OLE_COLOR to COLORREF: a system colour (0x80000000 | index) gives GetSysColor(index).
    COLORREF TranslateColor(OLE_COLOR colour, HPALETTE palette = nullptr) const;
    /// The container's ambient colours (window text black and window white when not given).
    OLE_COLOR AmbientForeColor() const;
    OLE_COLOR AmbientBackColor() const;
    /// Repaints the control window now.
    void Refresh();
    void InvalidateControl(LPCRECT rect = nullptr, BOOL erase = TRUE);
    /// Shows the property page modally through the UI driver.
    virtual void OnProperties();

    HRESULT GetStockProperty(DISPID dispid, VARIANT* result) override;
    HRESULT SetStockProperty(DISPID dispid, const VARIANT& value) override;
    HRESULT CallStockMethod(DISPID dispid) override;

    // ---- window ----
    /// Makes the control's window as a visible child of `parent` over `rect`.
    BOOL CreateControlWindow(HWND parent, const CRect& rect);
    /// Paints the control; the base fills the bounds with the back colour.
    virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid);
    /// Called when a key message reaches the control through its container; TRUE consumes it.
    BOOL PreTranslateMessage(MSG* msg) override;

    void OnFinalRelease() override;
    IUnknown* GetInterfaceHook(const void* iid) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void FireStockEvent(UINT message, WPARAM wParam, LPARAM lParam);

    class XSite : public IKvControlSite {
    public:
        COleControl* outer = nullptr;
        HRESULT QueryInterface(REFIID iid, void** out) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT CreateInParent(HWND parent, const RECT* rect) override;
        HRESULT SetRect(const RECT* rect) override;
        HRESULT GetWindow(HWND* window) override;
        HRESULT SetAmbientProperty(DISPID id, const VARIANT* value) override;
        HRESULT TranslateAccelerator(MSG* message) override;
        HRESULT DestroyWindow() override;
    } m_xSite;

    class XClassInfo : public IProvideClassInfo2 {
    public:
        COleControl* outer = nullptr;
        HRESULT QueryInterface(REFIID iid, void** out) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetClassInfo(ITypeInfo** info) override;
        HRESULT GetGUID(DWORD kind, GUID* guid) override;
    } m_xClassInfo;

    IID m_dispatchIid = GUID_NULL;
    IID m_eventIid = GUID_NULL;
    std::unique_ptr<kv::com::ConnectionPoint> m_events;
    kv::com::ConnectionPointContainer m_container;
    DWORD m_stockEvents = 0;
    bool m_modified = false;
    OLE_COLOR m_backColor;
    OLE_COLOR m_foreColor;
    BOOL m_enabled = TRUE;
    short m_appearance = 0;
    short m_borderStyle = 0;
    OLE_COLOR m_ambientBack;
    OLE_COLOR m_ambientFore;
    UINT m_propPageTemplate = 0;
    UINT m_propPageCaption = 0;
    kv::com::ModuleFactories* m_server = nullptr; ///< the library's lock, taken while the object lives

    template <class T> friend class COleControlFactory;
};

/// The class factory of a control class `T` (default-constructible, derived from COleControl):
/// objects are made under the library's module state and keep the library locked while they
/// live. Add it to the library's ModuleFactories with the class's registration (see
/// ControlRegistration).
template <class T> class COleControlFactory : public kv::com::ModuleClassFactory {
public:
    using ModuleClassFactory::ModuleClassFactory;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        T* control = nullptr;
        try {
            control = new T;
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        control->m_server = &module_;
        module_.Lock();
        const HRESULT hr = control->ExternalQueryInterface(&iid, object);
        control->ExternalRelease();
        return hr;
    }
};

namespace kv::mfc {

/// The registration of a control class: ProgID, class key with "Control", the suite's
/// miscellaneous status, the type library and its version, the toolbox bitmap id.
kv::com::ServerClass ControlRegistration(REFCLSID clsid, const wchar_t* progId, const wchar_t* description,
                                         REFGUID typeLib, const wchar_t* version, UINT toolboxBitmap);
/// The registration of a class that is not a control (a property page, a bare automation
/// class): class key and ProgID.
kv::com::ServerClass ServerRegistration(REFCLSID clsid, const wchar_t* progId, const wchar_t* description);

/// A class factory for objects that answer IDispatch and nothing else (property page classes
/// and bare automation classes with no members): they exist so that their ProgIDs activate.
class PlainObjectFactory : public kv::com::ModuleClassFactory {
public:
    using ModuleClassFactory::ModuleClassFactory;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
};

} // namespace kv::mfc

/// The four registration exports of a control library, answered from its class list
/// (`factories`, a kv::com::ModuleFactories of the library). DllCanUnloadNow also waits for
/// the library's own AfxOleLockApp locks.
#define KV_CONTROL_MODULE_EXPORTS(factories)                                                                 \
    KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {                        \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                         \
        return (factories).GetClassObject(clsid, iid, object);                                               \
    }                                                                                                        \
    KV_EXPORT HRESULT DllCanUnloadNow() {                                                                    \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                         \
        return (factories).CanUnloadNow() == S_OK ? AfxDllCanUnloadNow() : S_FALSE;                          \
    }                                                                                                        \
    KV_EXPORT HRESULT DllRegisterServer() {                                                                  \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                         \
        return (factories).RegisterServer();                                                                 \
    }                                                                                                        \
    KV_EXPORT HRESULT DllUnregisterServer() {                                                                \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                         \
        return (factories).UnregisterServer();                                                               \
    }
