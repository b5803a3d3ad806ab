/*
 * Checks how dnStrtok splits a text and how its cursor moves over the tokens. The cursor starts on
 * the first token, so the first GetNextToken answers the second one. GetToken reads by index and
 * also moves the cursor, but only when the index exists.
 */
#include "frameworkbase/dnStrtok.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Leaves the cursor on the last token, so a test of cursor moves needs a tokenizer of its own.
std::vector<std::wstring> Tokens(dnStrtok& tokens) {
    std::vector<std::wstring> out;
    for (int i = 0; i < tokens.GetCount(); ++i)
        out.push_back(tokens.GetToken(i).Str());
    return out;
}

} // namespace

TEST(dnStrtok, SplitsAtAnyDelimiterAndDropsEmptyTokens) {
    struct Case {
        const wchar_t* text;
        const wchar_t* delimiters;
        std::vector<std::wstring> tokens;
    };
    // Each character of the delimiters splits on its own: with comma and blank, "x, y,z" has an
    // empty piece after x that is dropped. Without delimiters the text stays one token.
    const Case cases[] = {
        {L"a|b|c", L"|", {L"a", L"b", L"c"}},
        {L"a||b", L"|", {L"a", L"b"}},
        {L"|a|b|", L"|", {L"a", L"b"}},
        {L"x, y,z", L", ", {L"x", L"y", L"z"}},
        {L"one", L"|", {L"one"}},
        {L"", L"|", {}},
        {L"|||", L"|", {}},
        {L"a b", L"", {L"a b"}},
    };
    for (const Case& c : cases) {
        dnStrtok tokens(c.text, c.delimiters);
        EXPECT_EQ(Tokens(tokens), c.tokens) << kv::ToUtf8(c.text);
        EXPECT_EQ(tokens.GetCount(), static_cast<int>(c.tokens.size()));
    }
}

TEST(dnStrtok, WithoutTokensEveryCursorOperationFailsAndLeavesTheOutput) {
    dnStrtok tokens(L"||", L"|");
    CString token = L"kept";
    EXPECT_FALSE(tokens.GetFirstToken(token));
    EXPECT_FALSE(tokens.GetLastToken(token));
    EXPECT_FALSE(tokens.GetNextToken(token));
    EXPECT_FALSE(tokens.GetPrevToken(token));
    EXPECT_EQ(token, L"kept");
    EXPECT_EQ(tokens.GetToken(0), L"");
}

TEST(dnStrtok, CursorStartsOnTheFirstTokenAndStopsAtBothEnds) {
    dnStrtok tokens(L"a|b|c", L"|");
    CString token;
    ASSERT_TRUE(tokens.GetNextToken(token));
    EXPECT_EQ(token, L"b");
    ASSERT_TRUE(tokens.GetLastToken(token));
    EXPECT_EQ(token, L"c");
    // The marker shows that a failed move does not write to its output.
    token = L"kept";
    EXPECT_FALSE(tokens.GetNextToken(token));
    EXPECT_EQ(token, L"kept");
    ASSERT_TRUE(tokens.GetPrevToken(token));
    EXPECT_EQ(token, L"b");
    ASSERT_TRUE(tokens.GetFirstToken(token));
    EXPECT_EQ(token, L"a");
    EXPECT_FALSE(tokens.GetPrevToken(token));
}

TEST(dnStrtok, TokenOutOfRangeLeavesTheCursorWhereItWas) {
    dnStrtok tokens(L"a|b|c", L"|");
    EXPECT_EQ(tokens.GetToken(1), L"b");
    EXPECT_EQ(tokens.GetToken(5), L"");
    EXPECT_EQ(tokens.GetToken(-1), L"");
    CString token;
    // GetToken(1) put the cursor on b and the two failed reads did not move it, so the next token
    // is c.
    ASSERT_TRUE(tokens.GetNextToken(token));
    EXPECT_EQ(token, L"c");
}
