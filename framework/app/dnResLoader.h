// Makes the tool's resource library the current resource handle for one block.
#pragma once

#include "platform/mfc/Afx.h"

class CKvApp;

/// A scope that loads texts, dialogs and bitmaps from the tool's resource library; nested
/// scopes each give back what was current when they began.
class dnResLoader {
public:
    dnResLoader();
    ~dnResLoader();
    dnResLoader(const dnResLoader&) = delete;
    dnResLoader& operator=(const dnResLoader&) = delete;

    /// The module's application object whose library the scopes install (null: none).
    static void SetApplication(CKvApp* app);
    static CKvApp* GetApplication();
    /// The handle that was current when the module's first scope began (null before any).
    static HINSTANCE GetFirstHandle();
    /// Forgets the first handle, as a freshly loaded module has none (tests).
    static void ResetFirstHandleForTests();

private:
    HINSTANCE m_previous;
};

/// The text `id` of the current resource handle; empty when it has none.
CString dnLoadText(UINT id);
/// The text `id` of the tool's resource library (inside a `dnResLoader` scope).
CString dnLoadToolText(UINT id);
