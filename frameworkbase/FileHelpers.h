// Small file-system helpers shared by the tool libraries: the temp folders, folder-path
// creation, separator normalising and opening a text file in the text editor.
#pragma once

#include "platform/base/CString.h"

/// The user's private temp folder, with its trailing separator.
CString GetTempFolder();
/// The tool temp folder: a folder of this process's own, made once below the temp folder and
/// reused while it exists; the temp folder itself when it cannot be made.
CString MakeToolTempFolder();
/// Creates every folder of the folder part of `path`, top level first (a path naming a file
/// gets the folders leading to it). The result of the last creation (false when that folder
/// existed or could not be made), or true when there is no folder below the first level.
bool CreateFolderPath(const CString& path);
/// A copy of `path` with native separators from the third character on; the first two
/// characters stay, so a leading "//" or "\\" is kept.
CString ToBackslashes(const CString& path);
/// Opens the file with the desktop's opener (shell open) without waiting for it.
/// False for an empty path or when the opener refuses.
bool OpenInNotepad(const CString& path);

namespace kv::report {
/// Forgets the tool temp folder made by this process (the folder stays).
void ResetToolTempFolderForTests();
} // namespace kv::report
