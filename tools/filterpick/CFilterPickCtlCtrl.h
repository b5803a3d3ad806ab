// The Power Select control: the task pane's window that starts a session and parents the main
// dialog, and the module-wide state it shares with the automation object.
#pragma once

#include "platform/mfc/window/COleControl.h"

/// Registration identities of the control library.
inline constexpr GUID LIBID_FilterPickCtlLib = {
    0x7CEA8267, 0x2307, 0x427A, {0x83, 0x05, 0x75, 0xB2, 0x7B, 0xBF, 0xA8, 0x30}};
inline constexpr CLSID CLSID_FilterPickCtl = {
    0x989AC3F4, 0x8AB1, 0x4DC1, {0xA9, 0x2C, 0x2F, 0x13, 0xD5, 0x31, 0x8A, 0xA2}};
inline constexpr IID IID_DFilterPickCtl = {
    0x0EAD2394, 0x2882, 0x4BB5, {0x92, 0x70, 0xA6, 0x66, 0x94, 0xF6, 0xC9, 0x34}};
inline constexpr IID IID_DFilterPickCtlEvents = {
    0x556088C2, 0x045D, 0x4153, {0x93, 0x61, 0x06, 0xF4, 0xB7, 0x21, 0xED, 0xC3}};
inline constexpr CLSID CLSID_FilterPickCtlPropPage = {
    0xE7884162, 0x1822, 0x4CD3, {0x97, 0x35, 0xAC, 0x77, 0x77, 0xA0, 0x17, 0xDA}};

/// The control's end event.
inline constexpr DISPID DISPID_ENDPSSESSION = 1;
#define IDS_FILTERPICKCTL 1
#define IDS_FILTERPICKCTL_PPG 2
#define IDS_FILTERPICKCTL_PPG_CAPTION 200
#define IDD_ABOUTBOX_FILTERPICKCTL 1
#define IDD_PROPPAGE_FILTERPICKCTL 200
#define IDB_FILTERPICKCTL 1

class CFilterPickCtlCtrl : public COleControl {
public:
    CFilterPickCtlCtrl();
    /// Destroys an open main dialog and ends the tool application.
    ~CFilterPickCtlCtrl() override;

    /// Takes the host application and makes the tool application; FALSE when `host` is not the
    /// host application.
    VARIANT_BOOL ConnectToUtils(IUnknown* host);
    /// Starts a session in the active part; TRUE in every case, the dialog shown or not (without a
    /// part or a tool application there is none). While a session is open a start warns and
    /// starts anew; a dialog whose session ended goes before the next.
    VARIANT_BOOL StartVovozAvevuv();
    void AboutBox();
    /// Fires EndPSSession; the loader may destroy the control from inside the call.
    void FireEndSession();

protected:
    /// Destroys and deletes the module's main dialog, when there is one.
    static void CloseMainDialog();
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
};
