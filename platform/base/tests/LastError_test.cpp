/*
 * Covers the thread-local last-error value, the mapping from errno to Windows codes and the fixed
 * message texts.
 */
#include "platform/base/LastError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

TEST(LastError, IsPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts as something other than ERROR_SUCCESS, so the check below fails if the thread did not
    // store its reading.
    DWORD seenByOther = 1;
    std::thread other([&] {
        seenByOther = GetLastError();
        SetLastError(ERROR_TIMEOUT);
    });
    // The join must come before seenByOther is read, or the two threads would race on it.
    other.join();
    EXPECT_EQ(seenByOther, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(LastError, MapsErrno) {
    struct Case {
        int error;
        DWORD code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_ALREADY_EXISTS},
        {EBUSY, ERROR_SHARING_VIOLATION},
        {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ECANCELED, ERROR_CANCELLED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::SetLastErrorFromErrno(c.error), c.code) << c.error;
        // The mapping returns the code and also stores it as the last error, so callers can use
        // either.
        EXPECT_EQ(GetLastError(), c.code);
    }
}

TEST(LastError, FormatMessageGivesFixedEnglishText) {
    wchar_t buffer[256];
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD n = FormatMessageW(flags, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 256, nullptr);
    EXPECT_STREQ(buffer, L"The system cannot find the file specified.\r\n");
    // The count includes CR and LF but not the terminating zero; SystemErrorText drops the line
    // end.
    EXPECT_EQ(n, wcslen(buffer));
    EXPECT_EQ(kv::SystemErrorText(ERROR_ACCESS_DENIED), L"Access is denied.");

    EXPECT_EQ(FormatMessageW(flags, nullptr, 99999, 0, buffer, 256, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
    EXPECT_TRUE(kv::SystemErrorText(99999).empty());
    // Ten characters are too few for this message, and the call fails with 0 instead of cutting
    // the text.
    EXPECT_EQ(FormatMessageW(flags, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Code 2 has a text, so it is the allocate flag that gets this call refused.
    EXPECT_EQ(FormatMessageW(flags | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 2, 0, buffer, 256, nullptr),
              0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
