// Packing a folder into one package file (a plain zip archive) and unpacking it again.
// Entry names are the paths below the folder with "\" between levels, in UTF-8, so packages stay
// interchangeable with those made elsewhere; unpacking accepts "\" and "/" alike and keeps every
// entry inside the target folder.
#pragma once

#include "platform/mfc/Afx.h"

#include <cstdint>

/// Every entry was written.
inline constexpr int kUnpackOk = 0;
/// The package could not be opened as an archive.
inline constexpr int kUnpackCannotOpen = -106;
/// At least one entry could not be read or written, or its data failed the checksum.
inline constexpr int kUnpackEntryFailed = -1;
/// At least one entry was refused: its name was absolute, held a drive or colon, climbed out with
/// "..", or led through a symbolic link.
inline constexpr int kUnpackEntryRefused = -2;
/// The archive holds more entries or more data than the limits allow; unpacking stopped.
inline constexpr int kUnpackLimitExceeded = -3;

/// Bounds on what one unpacking may write, against archives built to fill the disk.
struct UnpackLimits {
    uint64_t maxEntries = 100000;
    uint64_t maxTotalBytes = uint64_t(4) << 30;
};

/// Writes every regular file below `folderPath` as a deflated entry of a new archive at
/// `packagePath`, replacing a file there only once the archive is whole (a failed pack leaves it as
/// it was). Symbolic links and special files (FIFOs, devices, sockets) are not packed: their paths
/// go to `skipped`, or to stderr when it is null. 1 on success, 0 on any failure, including a
/// missing folder.
int PackFolder(const CString& packagePath, const CString& folderPath, CStringArray* skipped = nullptr);

/// Writes every entry of the archive at `packagePath` below `targetFolder`, creating the folders
/// the entry names need. kUnpackOk when every entry was written, else the first failure's code;
/// failed or refused entries are skipped and the others still written.
int UnpackPackage(const CString& packagePath, const CString& targetFolder);
/// The same with explicit limits.
int UnpackPackage(const CString& packagePath, const CString& targetFolder, const UnpackLimits& limits);

/// Appends the full paths of all regular files below `folder`, depth first in the finder's order.
/// Symbolic links are not followed (a link cannot make the walk endless nor lead outside the
/// folder); they and special files go to `others` when it is given.
void CollectFilesRecursive(const CString& folder, CStringArray& files, CStringArray* others = nullptr);

/// The path as the narrow (UTF-8) text handed to the archive library and to fopen.
CStringA ToNarrowPath(const CString& path);
