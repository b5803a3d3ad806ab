// A task pane of the host that shows one tool control with the results of a run, and the
// listener on that control's end event.
#pragma once

#include <functional>
#include <memory>

#include "frameworkbase/dnCmdTargetPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

struct IKelvane;
struct ITaskPaneView;
class COleDispatchDriver;
class dnResultPaneEventSink;

/// The result pane a tool opens for a run, holding its own control (by ProgId), connected to the
/// host and listened to: the control's end event (dispatch id 1 on `events`) calls `onEnd`.
class dnResultTaskPane {
public:
    dnResultTaskPane();
    ~dnResultTaskPane();
    dnResultTaskPane(const dnResultTaskPane&) = delete;
    dnResultTaskPane& operator=(const dnResultTaskPane&) = delete;

    /// Opens the pane with the tab picture `bitmapName` (a file name inside this process's private
    /// temporary folder) and `tooltip`, adds the control `progId`, connects it to `host` and
    /// listens on `events`. False when a pane is already open or the host makes none; a pane the
    /// control could not join stays open without a control.
    bool Create(IKelvane* host, const wchar_t* bitmapName, const CString& tooltip, const wchar_t* progId,
                const IID& events, std::function<void()> onEnd);
    /// Stops listening, drops the control and closes the pane; nothing when none is open. Safe from
    /// within `onEnd`: the firing control is kept alive until the event returns.
    void Delete();
    /// Ends the pane's session as its user would: `shown`, the window the pane's control shows,
    /// gets WM_CLOSE as from its close box, which ends the run it shows; the pane then goes through
    /// the control's end event, or through `onEnd` here when the control sent none. False when no
    /// pane is held.
    bool EndSession(CWnd* shown);

    bool IsOpen() const { return m_pane != nullptr; }
    /// True while a control, a listener or a pane is held.
    bool IsHeld() const { return m_pane || m_control || m_sink; }
    ITaskPaneView* GetPane() const { return m_pane; }
    /// The control's dispatch driver, null when none joined the pane.
    COleDispatchDriver* GetControl() const { return m_control.get(); }

private:
    kv::ComPtr<ITaskPaneView> m_pane;
    std::unique_ptr<COleDispatchDriver> m_control;
    dnCmdTargetPtr<dnResultPaneEventSink> m_sink;
    std::function<void()> m_onEnd;
};
