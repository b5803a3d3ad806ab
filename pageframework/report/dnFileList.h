// dnFileList: the files matching a mask in a folder and, recursively, in its matching
// sub-folders.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/Collections.h"

/// Full paths of the files a pattern such as "<folder>/*.txt" finds, the sub-folders' lists
/// first (the last sub-folder found first), then the folder's own files in the order found.
class dnFileList : public CStringList {
public:
    /// Stores the pattern and fills the list at once.
    explicit dnFileList(const CString& pattern);
    ~dnFileList();

private:
    void Fill();

    CString m_pattern;
};
