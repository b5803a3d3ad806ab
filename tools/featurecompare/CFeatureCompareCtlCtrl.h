// The Compare Features control: the tool's entry point in a host task pane. It connects the tool
// application to the host, opens the part-selection dialog in its window and fires the end of a
// tool run.
#pragma once

#include <memory>

#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/COleControl.h"

/// Registration identities of the control library.
inline constexpr CLSID CLSID_FeatureCompareCtl = {
    0x8950917B, 0xAE51, 0x4E68, {0xB5, 0xCD, 0x62, 0xBD, 0x0F, 0x68, 0xD6, 0x87}};
inline constexpr IID DIID__DFeatureCompareCtl = {
    0x18E0C051, 0x3F3C, 0x4E9B, {0x90, 0xBA, 0x05, 0x58, 0xBE, 0xD1, 0xB9, 0x4F}};
inline constexpr IID DIID__DFeatureCompareCtlEvents = {
    0x61D8E354, 0x8280, 0x43DF, {0x8C, 0x5C, 0x76, 0x3F, 0xAB, 0xCA, 0xB0, 0x0D}};
inline constexpr GUID LIBID_FeatureCompareCtlLib = {
    0x81FCA66C, 0x072B, 0x4229, {0xAF, 0xC0, 0x56, 0x5C, 0xF6, 0x93, 0x3B, 0x1A}};
inline constexpr CLSID CLSID_FeatureCompareCtlPropPage = {
    0x8E181238, 0x4317, 0x4517, {0xB9, 0xA3, 0x75, 0xEC, 0x5B, 0x87, 0xB0, 0xFC}};

class CFeatureCompareCtlCtrl : public COleControl {
public:
    CFeatureCompareCtlCtrl();
    ~CFeatureCompareCtlCtrl() override;

    /// Dispatch id 1: binds (or makes) the tool application; always true.
    VARIANT_BOOL ConnectToUtils(LPUNKNOWN host);
    /// Dispatch id 2: opens the part-selection dialog; false when a comparison is still held.
    VARIANT_BOOL StartVoziRado();
    /// Fires the end event (id 1).
    void FireEndVoziRado();

    /// The dialog shown in the control (the part selection, later the result pane), or null.
    CDialog* GetDialog() const { return m_dialog.get(); }
    /// Takes over `dialog` in place of the current one, which is left to its own owner.
    void SetDialog(std::unique_ptr<CDialog> dialog);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;

    DECLARE_DISPATCH_MAP()

private:
    std::unique_ptr<CDialog> m_dialog;
};
