/*
 * Checks the conversion of GUIDs to and from text, and their hashing, against one sample value.
 * The parsing test runs a list of good and bad spellings through both system-style parsers, the
 * formatting test goes the other way, and the hashing test joins the two by looking up a parsed
 * GUID in a set.
 */
#include "platform/com/Activation.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

// The text form splits the last eight bytes after the second: 00AA, then 00341D07C0DE. The hex
// letters make the upper and lower case spellings differ.
constexpr GUID kSample = {0x1A2B3C4D, 0x11D4, 0xBEEF, {0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07, 0xC0, 0xDE}};

TEST(Guid, ParsesAnyCaseAndRejectsMalformedText) {
    struct Case {
        const wchar_t* text;
        bool valid;
    };
    // The bad rows leave out both braces or the closing one, add a trailing character, drop a
    // hyphen, use a letter that is not hex, fall one digit short, or are empty.
    const Case cases[] = {
        {L"{1A2B3C4D-11D4-BEEF-00AA-00341D07C0DE}", true},
        {L"{1a2b3c4d-11d4-beef-00aa-00341d07c0de}", true},
        {L"{1a2B3c4D-11d4-BeEf-00Aa-00341D07c0De}", true},
        {L"1A2B3C4D-11D4-BEEF-00AA-00341D07C0DE", false},
        {L"{1A2B3C4D-11D4-BEEF-00AA-00341D07C0DE", false},
        {L"{1A2B3C4D-11D4-BEEF-00AA-00341D07C0DE}x", false},
        {L"{1A2B3C4D-11D4-BEEF-00AA00341D07C0DE}", false},
        {L"{1A2B3C4G-11D4-BEEF-00AA-00341D07C0DE}", false},
        {L"{1A2B3C4D-11D4-BEEF-00AA-00341D07C0D}", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        IID iid{};
        HRESULT hr = IIDFromString(c.text, &iid);
        EXPECT_EQ(hr, c.valid ? S_OK : E_INVALIDARG) << c.text;
        if (c.valid) {
            EXPECT_EQ(iid, kSample) << c.text;
        }
        CLSID clsid{};
        // Both parsers accept the same texts but refuse with different codes, and callers may test
        // for either.
        EXPECT_EQ(CLSIDFromString(c.text, &clsid), c.valid ? S_OK : CO_E_CLASSSTRING) << c.text;
    }
}

TEST(Guid, FormatsUpperCaseWithBracesAndCountsTheTerminator) {
    // 32 digits, 4 hyphens and 2 braces make 38 characters; the terminator is the 39th.
    wchar_t buffer[39];
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 39), 39);
    EXPECT_STREQ(buffer, L"{1A2B3C4D-11D4-BEEF-00AA-00341D07C0DE}");
    // A buffer one character short gets the answer 0, not a shortened text.
    EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0);

    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(IID_IConnectionPointContainer, &text), S_OK);
    EXPECT_STREQ(text, L"{B196B284-BAB4-101A-B69C-00AA00341D07}");
    // StringFromCLSID allocates the text with the task allocator, so it goes back through
    // CoTaskMemFree.
    CoTaskMemFree(text);
    EXPECT_STREQ(kv::com::GuidToString(IID_IDispatch).c_str(), L"{00020400-0000-0000-C000-000000000046}");
    EXPECT_STREQ(kv::com::GuidToString(IID_IProvideClassInfo2).c_str(),
                 L"{A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851}");
}

TEST(Guid, HashesEqualGuidsAlike) {
    GUID parsed{};
    ASSERT_TRUE(kv::com::ParseGuid(L"{1a2b3c4d-11d4-beef-00aa-00341d07c0de}", parsed));
    std::unordered_set<GUID> set{kSample, IID_IUnknown, IID_IDispatch};
    // The lower case text gives the same value as kSample, so it must also hash alike to be found.
    EXPECT_EQ(set.count(parsed), 1u);
    EXPECT_EQ(set.size(), 3u);
}

} // namespace
