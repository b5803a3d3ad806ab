/*
 * Checks type widths at compile time, and result codes and packing macros at run time.
 */
#include "platform/base/WinTypes.h"

#include <gtest/gtest.h>

TEST(WinTypes, WidthsFollowTheWindows64BitModel) {
    // long has eight bytes on 64-bit Linux, so LONG cannot simply be long.
    static_assert(sizeof(LONG) == 4 && sizeof(ULONG) == 4 && sizeof(DWORD) == 4);
    static_assert(sizeof(WPARAM) == 8 && sizeof(LPARAM) == 8 && sizeof(VARIANT_BOOL) == 2);
    static_assert(sizeof(GUID) == 16 && sizeof(RECT) == 16);
    SUCCEED();
}

TEST(WinTypes, ResultCodesAndPacking) {
    // ERROR_CANCELLED is 1223, or 4C7, placed under the 8007 prefix.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CANCELLED), (HRESULT)0x800704C7u);
    EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
    EXPECT_EQ(RGB(0x56, 0x34, 0x12), 0x123456u);
    // The low word holds FFFB and must be sign-extended to give -5.
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 7)), -5);
    EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-5, 7)), 7);
}
