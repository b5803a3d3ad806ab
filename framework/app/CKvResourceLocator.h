// Where a tool's resource library, language folder and installation root lie.
#pragma once

#include "platform/mfc/Afx.h"

class CKvApp;

/// Builds the installation paths of one tool application. The installation is flat: the
/// loader's folder is the root and holds the modules and lang/<language>/.
class CKvResourceLocator {
public:
    explicit CKvResourceLocator(const CKvApp* app) : m_app(app) {}

    /// The folder of the loaded "AddinHub.dll", else the program's folder; ends with "/".
    CString GetLoaderFolder() const;
    /// The host's language as a plain folder name; "english" when the host's answer is not one.
    CString GetHostLanguage() const;
    /// "u".
    CString GetBuildSuffix() const;
    /// <base name>KvRes<suffix>.dll.
    CString GetResourceLibraryName() const;
    /// <loader folder>lang/<language>/<the application's resource library file name>.
    CString GetResourceLibraryPath() const;
    /// <root>/lang/<language>/, the root cut before a "VODOZOVU" folder when there is one.
    CString GetLanguageFolder() const;
    /// The loader folder cut before an "I386" folder; the loader folder itself without one.
    CString GetInstallRoot() const;
    /// <base name><suffix>.
    CString GetModuleFileStem() const;

private:
    const CKvApp* m_app;
};
