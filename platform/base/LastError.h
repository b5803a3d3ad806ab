// The thread's last-error code, set by every platform call that can fail, the errno mapping the
// platform's file and registry calls use, and fixed English texts for the codes.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

/// The calling thread's last-error code.
DWORD GetLastError();
void SetLastError(DWORD code);

/// System message text for `messageId` (FORMAT_MESSAGE_FROM_SYSTEM; inserts are never expanded)
/// into `buffer` of `size` characters, ending in "\r\n" as on Windows. Returns the number of
/// characters written without the zero, or 0 with the last error set: ERROR_MR_MID_NOT_FOUND for
/// an unknown code, ERROR_INSUFFICIENT_BUFFER when it does not fit, ERROR_INVALID_PARAMETER for
/// any other source or for FORMAT_MESSAGE_ALLOCATE_BUFFER. `arguments` is ignored.
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, void* arguments);

#ifndef ERROR_MR_MID_NOT_FOUND
#define ERROR_MR_MID_NOT_FOUND 317L
#endif

namespace kv {

/// The last-error code for an errno value (0 gives ERROR_SUCCESS).
DWORD LastErrorFromErrno(int error);
/// Sets the last error from an errno value and returns the code set.
DWORD SetLastErrorFromErrno(int error);
/// The fixed English text for a last-error code, without a line end; empty for unknown codes.
std::wstring SystemErrorText(DWORD code);

} // namespace kv
