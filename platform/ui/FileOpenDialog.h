// The common open-file and save-file dialogs as function calls: GetOpenFileNameW and
// GetSaveFileNameW with their OPENFILENAMEW record. Each dialog is a File request to the UI driver
// (default: cancel) and never blocks.
#pragma once

#include "platform/base/WinTypes.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_EXPLORER 0x00080000u

/// CommDlgExtendedError after a failed call: the file buffer cannot hold the chosen path.
#define FNERR_BUFFERTOOSMALL 0x3003u
#define CDERR_STRUCTSIZE 0x0001u

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    /// Pairs of a description and a pattern list, each ending with a null, the list with two.
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    /// In: the initial file name (may be empty); out: the chosen path.
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    /// Out: the chosen file's name with its extension (may be null).
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    /// Added to a typed name without extension (with or without its dot).
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

/// Asks the user for a file to open. TRUE with the path in `lpstrFile` (and the name in
/// `lpstrFileTitle`) when a file was chosen; FALSE on cancel, and on a record that is missing,
/// of the wrong size or whose buffer cannot hold the path (see CommDlgExtendedError). The
/// OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST rules are checked against the file system.
BOOL GetOpenFileNameW(LPOPENFILENAMEW record);
/// Asks the user for a file to save, as GetOpenFileNameW does; a new file name is accepted
/// unless OFN_FILEMUSTEXIST is set, and `lpstrDefExt` is added to a name without extension.
BOOL GetSaveFileNameW(LPOPENFILENAMEW record);
/// The reason of the last failed GetOpenFileNameW or GetSaveFileNameW on this thread; 0 after a
/// cancel or success.
DWORD CommDlgExtendedError();
