// dnSplitPath: a path split into drive, folder, file title and extension. Both "/" and "\"
// separate parts, so paths recorded on Windows still split; the drive is empty unless the
// text starts with a letter and a colon.
#pragma once

#include "platform/base/CString.h"

/// The parts of one path, kept as they stand in the text.
class dnSplitPath {
public:
    /// Stores and splits `path`; an empty path leaves every part empty.
    explicit dnSplitPath(const CString& path = CString());
    ~dnSplitPath();

    /// Stores `path` and splits it again.
    void Split(const CString& path);

    CString GetDrive() const { return m_drive; }
    /// The folder part with its leading and trailing separators as the path had them.
    CString GetDirectory() const { return m_directory; }
    CString GetFileTitle() const { return m_fileTitle; }
    /// The extension with its leading dot, or "".
    CString GetExtension() const { return m_extension; }
    /// File title and extension.
    CString GetFileName() const { return m_fileTitle + m_extension; }
    /// Drive and folder; ends with the separator when the path has a folder.
    CString GetFolder() const { return m_drive + m_directory; }
    /// Drive, folder and file title.
    CString GetPathWithoutExtension() const { return m_drive + m_directory + m_fileTitle; }
    /// GetFolder() without its trailing separator, except that a root ("/", "C:\") keeps it.
    CString GetFolderWithoutSeparator() const;

private:
    CString m_path;
    CString m_drive;
    CString m_directory;
    CString m_fileTitle;
    CString m_extension;
};
