/*
 * Keeps one error code per thread and turns codes into English text through a single table. An
 * errno value is first mapped to a code, which can then be stored for the thread and looked up
 * later. FormatMessageW and SystemErrorText share the same lookup but differ on failure: the first
 * replaces the thread's code, the second leaves it alone.
 */
#include "platform/base/LastError.h"

#include <cerrno>
#include <cwchar>

namespace {

// Nothing here resets this on success, so a value left by an earlier failure stays until the next
// SetLastError on the same thread.
thread_local DWORD t_lastError = ERROR_SUCCESS;

struct ErrorText {
    DWORD code;
    const wchar_t* text;
};

// Searched from the top, so with a duplicate code the first entry would win. Texts carry no line
// end, because FormatMessageW appends its own.
const ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, L"The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, L"Incorrect function."},
    {ERROR_FILE_NOT_FOUND, L"The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, L"The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, L"Access is denied."},
    {ERROR_INVALID_HANDLE, L"The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, L"Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, L"The data is invalid."},
    {ERROR_OUTOFMEMORY, L"Not enough memory resources are available to complete this operation."},
    {ERROR_NO_MORE_FILES, L"There are no more files."},
    {ERROR_WRITE_FAULT, L"The system cannot write to the specified device."},
    {ERROR_READ_FAULT, L"The system cannot read from the specified device."},
    {ERROR_SHARING_VIOLATION,
     L"The process cannot access the file because it is being used by another process."},
    {ERROR_HANDLE_EOF, L"Reached the end of the file."},
    {ERROR_NOT_SUPPORTED, L"The request is not supported."},
    {ERROR_FILE_EXISTS, L"The file exists."},
    {ERROR_INVALID_PARAMETER, L"The parameter is incorrect."},
    {ERROR_CALL_NOT_IMPLEMENTED, L"This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, L"The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, L"The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_MOD_NOT_FOUND, L"The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, L"The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, L"The directory is not empty."},
    {ERROR_BAD_PATHNAME, L"The specified path is invalid."},
    {ERROR_ALREADY_EXISTS, L"Cannot create a file when that file already exists."},
    {ERROR_ENVVAR_NOT_FOUND, L"The system could not find the environment option that was entered."},
    {ERROR_MORE_DATA, L"More data is available."},
    {ERROR_NO_MORE_ITEMS, L"No more data is available."},
    {ERROR_BADDB, L"The configuration registry database is corrupt."},
    {ERROR_BADKEY, L"The configuration registry key is invalid."},
    {ERROR_CANTOPEN, L"The configuration registry key could not be opened."},
    {ERROR_CANTREAD, L"The configuration registry key could not be read."},
    {ERROR_CANTWRITE, L"The configuration registry key could not be written."},
    {ERROR_KEY_DELETED, L"Illegal operation attempted on a registry key that has been marked for deletion."},
    {ERROR_MR_MID_NOT_FOUND,
     L"The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, L"The specified image file did not contain a resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, L"The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, L"The specified resource name cannot be found in the image file."},
    {ERROR_CANCELLED, L"The operation was canceled by the user."},
    {ERROR_TIMEOUT, L"This operation returned because the timeout period expired."},
};

// Returns a pointer to a string literal, which stays valid and must not be freed, or nullptr for a
// code without an entry.
const wchar_t* FindText(DWORD code) {
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            return e.text;
    return nullptr;
}

} // namespace

DWORD GetLastError() {
    return t_lastError;
}
void SetLastError(DWORD code) {
    t_lastError = code;
}

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                     DWORD size, void* arguments) {
    // These flags ask for another text source or for a buffer allocated here. Other flags, such as
    // FORMAT_MESSAGE_IGNORE_INSERTS, are accepted without effect.
    const DWORD unsupported =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE;
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & unsupported) || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const wchar_t* text = FindText(messageId);
    if (!text) {
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    // Markers such as "%1" in a table text are copied literally.
    const std::wstring message = std::wstring(text) + L"\r\n";
    // The zero needs room too: "Access is denied." has 17 characters, 19 with the line end, so
    // size must be at least 20 and the call returns 19. A shorter buffer is left untouched, never
    // filled with a cut text.
    if (message.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wmemcpy(buffer, message.c_str(), message.size() + 1);
    return static_cast<DWORD>(message.size());
}

namespace kv {

// Several errno values share one code, so the original errno cannot be recovered from the result.
// The thread's code is not changed here.
DWORD LastErrorFromErrno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
    case EILSEQ:
        return ERROR_INVALID_NAME;
    case ENOSPC:
    case EFBIG:
        return ERROR_WRITE_FAULT;
    case EIO:
        return ERROR_READ_FAULT;
    case ENOSYS:
    case ENOTSUP:
        return ERROR_NOT_SUPPORTED;
    case ECANCELED:
        return ERROR_CANCELLED;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    // An errno value without a case still yields a nonzero code, so a failure is never reported as
    // ERROR_SUCCESS.
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

// Takes the errno value as a parameter, so the caller can save it before another call overwrites
// errno. Passing 0 clears the thread's code.
DWORD SetLastErrorFromErrno(int error) {
    const DWORD code = LastErrorFromErrno(error);
    SetLastError(code);
    return code;
}

std::wstring SystemErrorText(DWORD code) {
    const wchar_t* text = FindText(code);
    // The fallback is required: building a std::wstring from a null pointer is undefined
    // behaviour.
    return text ? text : L"";
}

} // namespace kv
