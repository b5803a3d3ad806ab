// The common dialog font of property pages and sheets: 8-point "Segoe UI", or "Tahoma" on a
// Japanese user locale unless the host is set to use English.
#pragma once

#include "platform/mfc/Afx.h"

/// What a page or sheet offers to get the common font applied to itself and its children.
class fontHelper_c {
public:
    virtual void ApplyDialogFont(CWnd* window) = 0;

protected:
    ~fontHelper_c() = default;
};

/// The font holder a page or sheet inherits as its second base.
class fontHelperImpl_c : public fontHelper_c {
public:
    /// Creates the font and sets it on `window` and its direct children; null does nothing.
    void ApplyDialogFont(CWnd* window) override;
    virtual ~fontHelperImpl_c();

private:
    CFont font_;
};

/// The host's "Use English language" setting, read once per module; -1 while it cannot be read
/// (which counts as on).
int IsEnglishUserInterface();
/// "Segoe UI", or "Tahoma" for a Japanese user without the English setting.
CString GetDialogFontName();

namespace kv::controls {
/// Forgets the cached English setting so a test can read it again.
void ResetEnglishUserInterfaceForTests();
} // namespace kv::controls
