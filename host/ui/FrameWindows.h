// The windows of the program's main frame that the host adds: the MDI client, the parent of the
// document windows, whose arrangement messages the host records instead of moving windows it does
// not show, and the tool bars' windows.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

namespace kv::host {

/// The MDI client window ("MDIClient"), a child of the main frame window made on the first call.
/// WM_MDITILE and WM_MDICASCADE sent to it are recorded in the call log (kind "mdi client") with
/// their flags; the document windows keep their order.
HWND MdiClientWindow();
/// A tool bar's window: a child of the main frame window with the tool bar's id as its control id.
HWND CreateToolbarWindow(LONG id, const std::wstring& title);

} // namespace kv::host
