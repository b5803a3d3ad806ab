// The Compare Geometry control: the tool's entry point in a host task pane. It connects the
// tool application to the host, shows the part-selection dialog and, after a run, the result
// dialog in its window, and fires the end of a tool run.
#pragma once

#include <memory>

#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/COleControl.h"

class CGDFDialogOpenPartFiles;

/// Registration identities of the control library.
inline constexpr CLSID CLSID_ShapeDiffCtl = {
    0x49034DA8, 0xA6DE, 0x4DD0, {0x81, 0x9E, 0x5A, 0x0A, 0x0E, 0x69, 0x2E, 0x5F}};
inline constexpr IID DIID__DShapeDiffCtl = {
    0x0B36D0A0, 0xE339, 0x408A, {0x95, 0x44, 0x8F, 0xA6, 0xE9, 0xA6, 0x71, 0x7C}};
inline constexpr IID DIID__DShapeDiffCtlEvents = {
    0xDF4E2D30, 0xED43, 0x4978, {0xBF, 0x65, 0x3B, 0xF6, 0xC4, 0xA9, 0x26, 0x8E}};
inline constexpr GUID LIBID_ShapeDiffCtlLib = {
    0x24A92E17, 0x6C06, 0x410C, {0xBE, 0x2F, 0xFB, 0xAE, 0x24, 0x9B, 0xD6, 0x31}};
inline constexpr CLSID CLSID_ShapeDiffCtlPropPage = {
    0xF6C5D01C, 0x3147, 0x4BBD, {0x80, 0xDE, 0xCD, 0x86, 0x74, 0x68, 0x71, 0xA0}};

/// Command that ends a tool run (sent by the part-selection dialog's Close and the result dialog).
inline constexpr UINT kGdfCmdEndRun = 32769;
/// Template of the part-selection dialog.
inline constexpr UINT kGdfIddPartSelection = 102;

class CShapeDiffCtlCtrl : public COleControl {
public:
    CShapeDiffCtlCtrl();
    ~CShapeDiffCtlCtrl() override;

    /// Dispatch id 1: binds (or makes and starts) the tool application; false when it fails.
    VARIANT_BOOL ConnectToUtils(LPUNKNOWN host);
    /// Dispatch id 2: shows the part-selection dialog; false while a comparison is held.
    VARIANT_BOOL StartGeomDiff();
    /// Fires the end event (id 1).
    void FireEndGeomDiff();

    /// After a successful run: the current comparison's result dialog replaces the part
    /// selection as the page shown.
    void ShowResults();
    /// The page shown now, the part-selection dialog, the result dialog (null when none).
    CWnd* GetPage() const { return m_page; }
    CGDFDialogOpenPartFiles* GetPartSelection() const { return m_partSelection.get(); }
    CDialog* GetResultDialog() const { return m_resultDialog; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;

    DECLARE_DISPATCH_MAP()

private:
    /// Takes the part-selection dialog down: window first, then the object.
    void ClosePartSelection();
    CWnd* m_page = nullptr;
    std::unique_ptr<CGDFDialogOpenPartFiles> m_partSelection;
    CDialog* m_resultDialog = nullptr;
};

/// The tool's help file: the language folder followed by text 211.
CString dngdfGetHelpFilePath();
/// Opens the tool's help at `context` (help button 9 and the help message of every dialog).
void dngdfShowHelp(unsigned context);
/// Text `id` of the tool's resource library, loaded with that library current.
CString dngdfLoadResString(UINT id);
/// A copy of `path` in which every "/" from the third character on becomes "\".
CString dngdfFixPathSeparators(const CString& path);
