// A task pane: a window of fixed size holding one control created by ProgID.
#pragma once

#include "host/api/ITaskPaneView.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace kv::host {

class TaskPaneView final : public HostObject<ITaskPaneView> {
public:
    /// The size of every pane's window, in pixels.
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 700;

    TaskPaneView(std::wstring bitmap, std::wstring tooltip);
    ~TaskPaneView() override;

    /// The hosted control, null when none.
    IUnknown* Control() const { return control_.Get(); }
    const std::wstring& Bitmap() const { return bitmap_; }

    // ---- the user's actions (the UI driver) ----
    /// Plays the UI driver's answer for this pane: a script entry of kind dialog whose caption
    /// matches the pane's title (its tooltip), its actions applied to the dialog the hosted
    /// control shows (the pane's window when it shows none). A pane is modeless and waits for
    /// the user: with no entry for it, nothing is done to it. S_OK when played, E_FAIL when
    /// the pane is gone.
    HRESULT PlaySession();
    /// Plays the session of every open pane that has not played one yet, in the order they were
    /// created, then of those the sessions created. True when any pane played.
    static bool PlayOpenPanes();
    /// The user closes the pane: the dialog its control shows gets WM_CLOSE, as from a close box,
    /// and the tool ends its session, which deletes the view. A pane that shows no dialog, or
    /// whose tool keeps it open, stays. S_OK when the pane is gone afterwards, S_FALSE when it
    /// stays, E_FAIL when it was gone before.
    HRESULT Close();
    /// Closes every pane still open, in the order they were created: the end of a macro, so
    /// that what the tools record when their sessions end is in the journal.
    static void CloseOpenPanes();

    HRESULT AddControl(BSTR progId, BSTR license, IUnknown** control) override;
    HRESULT DeleteView() override;
    HRESULT get_Tooltip(BSTR* tooltip) override;
    HRESULT GetWindowHandle(HWND* window) override;

private:
    std::wstring bitmap_;
    std::wstring tooltip_;
    kv::ComPtr<IUnknown> control_;
    HWND window_ = nullptr;
    bool deleted_ = false;
    bool played_ = false;
};

/// The user's turn once a command or a macro statement returned: the sessions of the pages and
/// task panes it opened are played, then of those they opened, until none is left to play.
void PlayOpenWindows();

} // namespace kv::host
