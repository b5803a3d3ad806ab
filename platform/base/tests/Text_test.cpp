/*
 * Checks the text file helpers in both directions: the exact bytes written as UTF-16 and Latin-1,
 * and the lines and encodings recognised on reading. Files go to the temporary folder under fixed
 * names and are overwritten by the next run.
 */
#include "platform/base/Text.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string TempPath(const char* name) {
    // A TMPDIR that is set but empty is treated like one that is not set.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

} // namespace

TEST(Text, Utf16WriterBytesAreExact) {
    const std::string path = TempPath("page.htm");
    ASSERT_TRUE(kv::text::WriteUtf16LE(path, L"A\u00e9\r\n\U0001F600", true));
    const auto bytes = kv::text::ReadBytes(path);
    ASSERT_TRUE(bytes.has_value());
    // Mark, 'A', U+00E9, CR, LF, then the surrogate pair D83D DE00; no terminating zero.
    EXPECT_EQ(*bytes, std::string("\xFF\xFE"
                                  "A\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE",
                                  14));
    // Without the mark flag the output starts with the text itself. The length 6 is passed because
    // the bytes contain zeros, and a string built from the pointer alone would end at the first.
    EXPECT_EQ(kv::text::EncodeUtf16LE(L"a\nb", false), std::string("a\0\n\0b\0", 6));
}

TEST(Text, Latin1WriterReplacesUnmappableAndChoosesLineEnds) {
    // U+4E2D has no Latin-1 byte and becomes a question mark; the flag turns LF into CR LF.
    EXPECT_EQ(kv::text::EncodeLatin1(L"caf\u00e9 \u4e2d\nx", true), "caf\xE9 ?\r\nx");
    EXPECT_EQ(kv::text::EncodeLatin1(L"a\nb", false), "a\nb");
    const std::wstring widePath = kv::FromUtf8(TempPath("index-\u00e9.html"));
    ASSERT_TRUE(kv::text::WriteLatin1(widePath, L"\u00ff\n", true));
    EXPECT_EQ(kv::text::ReadBytes(widePath).value_or(""), "\xFF\r\n");
}

TEST(Text, ReadLinesDetectsTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf16.txt", std::string("\xFF\xFEx\0\xE9\0\r\0\n\0y\0\n\0", 14)},
        {"utf8.txt", "\xEF\xBB\xBFx\xC3\xA9\r\ny\n"},
        {"latin1.txt", "x\xE9\ny"},
    };
    // The last case has no mark, and E9 followed by a line feed is not valid UTF-8, so it is read
    // as Latin-1. Its final line has no line end and still counts.
    for (const auto& c : cases) {
        const std::string path = TempPath(c.name);
        ASSERT_TRUE(kv::text::WriteBytes(path, c.bytes));
        const auto lines = kv::text::ReadLines(path);
        ASSERT_TRUE(lines.has_value()) << c.name;
        ASSERT_EQ(lines->size(), 2u) << c.name;
        EXPECT_EQ((*lines)[0], L"x\u00e9") << c.name;
        EXPECT_EQ((*lines)[1], L"y") << c.name;
    }
}

TEST(Text, SplitLinesKeepsEmptyLinesAndLoneCarriageReturns) {
    // The closing line feed ends the third line and does not start an empty fourth one.
    const auto lines = kv::text::SplitLines(L"a\r\n\r\nb\rc\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], L"");
    EXPECT_EQ(lines[2], L"b\rc");
    EXPECT_TRUE(kv::text::SplitLines(L"").empty());
}

TEST(Text, FailuresReturnFalseOrNothing) {
    EXPECT_FALSE(kv::text::ReadLines(TempPath("missing/none.txt")).has_value());
    EXPECT_FALSE(kv::text::WriteUtf16LE(TempPath("missing/none.htm"), L"x", true));
    // Linux lets a folder be opened for reading, so failure must be reported for the read as well.
    EXPECT_FALSE(kv::text::ReadBytes(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp").has_value());
    // An odd trailing byte in UTF-16 text is half a character.
    EXPECT_EQ(kv::text::Decode(std::string("\xFF\xFEz\0!", 5)), L"z\uFFFD");
}
