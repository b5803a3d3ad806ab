// A formatted note text cut into words at its font tags, a range of plain-text positions
// replaced with the tags kept, and the texts where a replacement has no place.
#include "tools/notereplace/dnFnRplFormatText.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
    const wchar_t* formatted;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> words; ///< format, text
};

TEST(FormatText, ParseCutsTheTextIntoWordsAtTheFontTags) {
    const WordCase cases[] = {
        {L"Intro<FONT a>text", {{L"", L"Intro"}, {L"<FONT a>", L"text"}}},
        {L"<FONT a><FONT b>x", {{L"<FONT a><FONT b>", L"x"}}},
        {L"<FONT a>Hello <FONT b>World", {{L"<FONT a>", L"Hello "}, {L"<FONT b>", L"World"}}},
        // The split form: the text before the first "$" and the kept part behind it.
        {L"Size $ref", {{L"$ref", L"Size "}}},
        // A "$" in front is no mark: the text is cut at its tags.
        {L"$<FONT a>x<FONT b>y", {{L"", L"$"}, {L"<FONT a>", L"x"}, {L"<FONT b>", L"y"}}},
        // An unterminated tag makes the rest one plain word.
        {L"<FONT a>ab<FONT b", {{L"<FONT a>", L"ab"}, {L"", L"<FONT b"}}},
        {L"plain", {}},
    };
    for (const WordCase& c : cases) {
        dnFnRplFormatText text(c.formatted);
        text.Parse();
        ASSERT_EQ(text.GetWordCount(), int(c.words.size())) << CStringA(c.formatted).GetString();
        int offset = 0;
        for (int i = 0; i < text.GetWordCount(); ++i) {
            EXPECT_STREQ(text.GetWord(i)->format.GetString(), c.words[std::size_t(i)].first);
            EXPECT_STREQ(text.GetWord(i)->text.GetString(), c.words[std::size_t(i)].second);
            EXPECT_EQ(text.GetWord(i)->offset, offset);
            offset += text.GetWord(i)->text.GetLength();
        }
    }
}

struct ReplaceCase {
    const wchar_t* formatted;
    int start;
    int end;
    const wchar_t* replacement;
    const wchar_t* expected; ///< null: nothing is replaced
};

TEST(FormatText, ReplaceKeepsTheTagsAndTheFormatOfTheWordTheMatchBeginsIn) {
    const ReplaceCase cases[] = {
        {L"<FONT a>Hello <FONT b>World", 3, 8, L"p", L"<FONT a>Help<FONT b>rld"},
        {L"Size $ref", 0, 4, L"Width", L"Width $ref"},
        {L"<FONT size=5>BRACKET <FONT style=B>steel", 0, 7, L"SUPPORT",
         L"<FONT size=5>SUPPORT <FONT style=B>steel"},
        // At a word boundary the replacement takes the later word's format.
        {L"<FONT a>ab<FONT b>cd", 2, 3, L"X", L"<FONT a>ab<FONT b>Xd"},
        // A match across three words loses its characters in each; the words keep their tags.
        {L"<FONT a>ab<FONT b>c<FONT c>de", 1, 4, L"", L"<FONT a>a<FONT b><FONT c>e"},
        {L"<FONT a>ab<FONT b", 1, 2, L"Z", L"<FONT a>aZ<FONT b"},
        // No words, or a match reaching into the kept part behind the "$": nothing to place.
        {L"plain text", 0, 5, L"x", nullptr},
        {L"Size $ref", 6, 9, L"x", nullptr},
        {L"Size $ref", 3, 7, L"x", nullptr},
    };
    for (const ReplaceCase& c : cases) {
        dnFnRplFormatText text(c.formatted);
        text.Parse();
        const bool replaced = text.Replace(c.start, c.end, c.replacement);
        EXPECT_EQ(replaced, c.expected != nullptr) << CStringA(c.formatted).GetString();
        EXPECT_STREQ(text.GetFormattedText().GetString(), c.expected ? c.expected : c.formatted);
    }
}

TEST(FormatText, SuccessiveReplacementsWorkOnTheRebuiltWords) {
    dnFnRplFormatText text(L"<FONT a>cat <FONT b>cat");
    text.Parse();
    ASSERT_TRUE(text.Replace(4, 7, L"dog"));
    ASSERT_TRUE(text.Replace(0, 3, L"cow"));
    EXPECT_STREQ(text.GetFormattedText().GetString(), L"<FONT a>cow <FONT b>dog");
    EXPECT_STREQ(text.GetPlainText().GetString(), L"cow dog");
}

} // namespace
