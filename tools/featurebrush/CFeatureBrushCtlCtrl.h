// The Feature Paint control: the tool's entry in a host task pane. It connects the tool
// application to the host, shows the main dialog in its window, opens the paint set and fires the
// end of the tool.
#pragma once

#include "platform/mfc/window/COleControl.h"

class dnfptMainDlg;
class dnfptKvSet;

/// Registration identities of the control library.
inline constexpr CLSID CLSID_FeatureBrushCtl = {
    0x360B1265, 0xE442, 0x4523, {0x96, 0xAB, 0x33, 0xF0, 0xE7, 0x41, 0x17, 0x94}};
inline constexpr IID DIID__DFeatureBrushCtl = {
    0xEF636B8A, 0x36C1, 0x497F, {0x9A, 0x92, 0x2A, 0xEA, 0x55, 0xB7, 0x11, 0xFB}};
inline constexpr IID DIID__DFeatureBrushCtlEvents = {
    0xFDA7D1E4, 0x4BB7, 0x4464, {0xB5, 0x18, 0x60, 0xC6, 0x66, 0x44, 0xAF, 0xE4}};
inline constexpr GUID LIBID_FeatureBrushCtlLib = {
    0x98C8C0F5, 0xFD29, 0x466C, {0xB1, 0x15, 0x20, 0x12, 0x84, 0x15, 0xE6, 0x0E}};
inline constexpr CLSID CLSID_FeatureBrushCtlPropPage = {
    0xB08ACA59, 0xEBDD, 0x4E68, {0x8B, 0x79, 0xFF, 0x87, 0xF6, 0xED, 0x4F, 0x95}};

/// The command that ends the tool.
inline constexpr UINT kFptCmdEndTool = 32769;
/// The main dialog's template.
inline constexpr UINT kFptIddMainDialog = 201;

class CFeatureBrushCtlCtrl : public COleControl {
public:
    CFeatureBrushCtlCtrl();
    ~CFeatureBrushCtlCtrl() override;

    /// Dispatch id 1: false when the argument is not the host application.
    VARIANT_BOOL ConnectToDadiVuvid(LPDISPATCH host);
    /// Dispatch id 2: shows the main dialog, opens the paint set and takes the host selection.
    void Init();
    /// Fires EndDadiVuvid (event 1).
    void FireEndDadiVuvid();
    /// Ends the tool: the paint set goes and EndDadiVuvid fires; deferred while a paint runs.
    void EndTool();

    /// Makes target row `index` current and shows its parameters; 0 without a dialog, else -1.
    short SelectTarget(int index);

    dnfptMainDlg* GetMainDialog() const { return mainDialog; }
    const CString& GetResourcePath() const { return resourcePath; }
    dnfptKvSet* GetPaintSet() const { return paintSet; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    void OnFinalRelease() override;

    DECLARE_DISPATCH_MAP()

private:
    dnfptMainDlg* mainDialog = nullptr;
    CString resourcePath;
    dnfptKvSet* paintSet = nullptr;
};
