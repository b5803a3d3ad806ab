// Context help of the tools: a help request goes to the host on behalf of the suite's add-in
// (host command 99995, answered by the loader's "HelpErrCallback"); when the host does not take
// it, the topic opens directly with HTML Help.
#pragma once

#include "platform/mfc/Afx.h"

/// The receiver of the help operations; one per module, made on first use.
class dnContextHelp {
public:
    /// Offers `topic` of `path` to the host through the loader, else opens it with HTML Help
    /// `command`. 1 when the request was made, 0 when the loader module or its answers are missing.
    int ShowContextHelp(unsigned topic, const CString& path, int command);
    /// Opens `topic` of `path` with HTML Help (show topic by context number, on the desktop
    /// window); 1.
    int ShowHtmlHelpTopic(int ignored, const CString& path, unsigned topic);
};

/// The module's help object, created on the first call.
dnContextHelp* GetHelpInstance();
/// Deletes the help object and forgets the loader's host application and cookie, so that the
/// next request asks the loader again.
void ReleaseHelpInstance();

namespace kv::framework {
/// Forgets the HTML Help entry point and lets its library go, so that the next request loads it
/// again (tests).
void ResetHtmlHelpForTests();
} // namespace kv::framework
