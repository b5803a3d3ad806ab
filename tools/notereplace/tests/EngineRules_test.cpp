// The text rules of a search (where a find text counts, forward and backward, whole word or
// not) and the macro text the journal gives filters, options and property values.
#include "tools/notereplace/dnFraTextSearch.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvJournalManager.h"

#include <gtest/gtest.h>

namespace {

// One search: `from` is the index it starts at, and `expected` the index of the occurrence found,
// or -1 for none.
struct ForwardCase {
    const wchar_t* text;
    const wchar_t* find;
    int matchCase;
    int wholeWord;
    int from;
    int expected;
};

TEST(TextSearch, ForwardFindsOnlyOccurrencesThatCountUnderTheOptions) {
    // With whole word on, the text's ends, blanks, punctuation and line breaks bound a word. In
    // "concat cat" the occurrence at 3 follows an n and is passed over, so the answer is 7. A
    // start of -1 searches from the beginning, and an empty find text is never found.
    const ForwardCase cases[] = {
        {L"the cat sat", L"cat", 0, 1, 0, 4}, {L"cat sat", L"cat", 0, 1, 0, 0},
        {L"the cat", L"cat", 0, 1, 0, 4},     {L"a cat, b", L"cat", 0, 1, 0, 2},
        {L"cat!", L"cat", 0, 1, 0, 0},        {L"concat", L"cat", 0, 1, 0, -1},
        {L"cats", L"cat", 0, 1, 0, -1},       {L"concat cat", L"cat", 0, 1, 0, 7},
        {L"line\r\ncat", L"cat", 0, 1, 0, 6}, {L"concat", L"cat", 0, 0, 0, 3},
        {L"cat", L"CAT", 0, 0, 0, 0},         {L"cat", L"CAT", 1, 0, 0, -1},
        {L"aaaa", L"aa", 0, 0, 0, 0},         {L"aaaa", L"aa", 0, 0, 2, 2},
        {L"aaaa", L"aa", 0, 0, 4, -1},        {L"abc", L"b", 0, 0, -1, 1},
        {L"abc", L"", 0, 0, 0, -1},
    };
    for (const ForwardCase& c : cases) {
        dnFraTextSearch search(c.text, c.find, L"", c.matchCase, c.wholeWord);
        EXPECT_EQ(search.FindForward(c.from), c.expected)
            << "'" << CStringA(c.find).GetString() << "' in '" << CStringA(c.text).GetString() << "' from "
            << c.from;
    }
}

TEST(TextSearch, BackwardTakesTheLastOccurrenceBeforeTheGivenIndexUnderTheSameRules) {
    // The two occurrences lie at 2 and 8, and the text is 11 long. An index of -1 means from the
    // end; any other index must not be passed by the occurrence's own end.
    dnFraTextSearch cats(L"x cat y cat", L"CAT", L"", 0, 1);
    EXPECT_EQ(cats.FindBackward(-1), 8);
    EXPECT_EQ(cats.FindBackward(8), 2);
    EXPECT_EQ(cats.FindBackward(2), -1);
    // An occurrence that reaches past the index does not lie before it.
    EXPECT_EQ(cats.FindBackward(10), 2);
    // Neither occurrence is a word: the first is followed by an s, the second comes after an n.
    dnFraTextSearch inWords(L"cats concat", L"cat", L"", 0, 1);
    EXPECT_EQ(inWords.FindBackward(-1), -1);
    dnFraTextSearch caseOn(L"Cat cat", L"Cat", L"", 1, 0);
    EXPECT_EQ(caseOn.FindBackward(-1), 0);
}

TEST(TextSearch, ReplaceTakesTheFindTextsLengthOutAtThePositionAndPutsTheReplacementIn) {
    dnFraTextSearch search(L"a BRACKET b", L"bracket", L"SUPPORT", 0, 0);
    // Seven characters go out at index 2, counted from the find text, and the letters around them
    // stay as they are.
    EXPECT_EQ(search.ReplaceAt(search.FindForward(0)), CString(L"a SUPPORT b"));
    dnFraTextSearch grow(L"a", L"a", L"aa", 0, 0);
    EXPECT_EQ(grow.ReplaceAt(0), CString(L"aa"));
}

TEST(TextSearch, ReplacingEveryOccurrenceInOnePassGivesWhatReplacingOneAtATimeGives) {
    struct Case {
        const wchar_t* text;
        const wchar_t* find;
        const wchar_t* replace;
        int matchCase, wholeWord;
        const wchar_t* expected;
        int count;
    };
    // Matches do not overlap: in "aaaaa" the pairs at 0 and 2 become b and the fifth a is left
    // over, giving "bba" with a count of 2.
    const Case cases[] = {
        {L"b a a", L"a", L"aa", 0, 0, L"b aa aa", 2},
        {L"aaaaa", L"aa", L"b", 0, 0, L"bba", 2},
        {L"Cat cat CAT", L"cat", L"dog", 0, 0, L"dog dog dog", 3},
        {L"Cat cat CAT", L"cat", L"dog", 1, 0, L"Cat dog CAT", 1},
        {L"cat concat cats cat.", L"cat", L"x", 0, 1, L"x concat cats x.", 2},
        // A replacement ending in a separator makes the next occurrence a word, as it does when
        // the replacements are made one at a time.
        {L",a,a", L",a", L".", 0, 1, L"..", 2},
        {L",a,a", L",a", L"b", 0, 1, L"b,a", 1},
        {L"aa a", L"aa", L"b ", 0, 1, L"b  a", 1},
        {L"cat;cat", L"cat", L"", 0, 1, L";", 2},
        {L"catcat cat", L"cat", L" ", 0, 1, L"catcat  ", 1},
        {L"no match", L"cat", L"dog", 0, 0, L"no match", 0},
        {L"abc", L"", L"x", 0, 0, L"abc", 0},
        {L"", L"a", L"b", 0, 0, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.text).GetString());
        // One at a time, as Replace after each Find Next does.
        CString oneByOne = c.text;
        int made = 0;
        for (int from = 0;;) {
            dnFraTextSearch step(oneByOne, c.find, c.replace, c.matchCase, c.wholeWord);
            const int at = step.FindForward(from);
            if (at < 0)
                break;
            oneByOne = step.ReplaceAt(at);
            // Going on behind the replacement keeps it from being searched. In "b a a" the match
            // at 2 becomes "aa" and the search resumes at 4, where the next a is found at 5;
            // resuming at 2 would never end.
            from = at + CString(c.replace).GetLength();
            ++made;
        }
        // Starts at -1 so that the rows without a match show that ReplaceEvery sets the count to 0
        // itself.
        int count = -1;
        const CString all =
            dnFraTextSearch(c.text, c.find, c.replace, c.matchCase, c.wholeWord).ReplaceEvery(count);
        // Both ways are held against the written result as well as against each other, so an error
        // they share still fails.
        EXPECT_EQ(all, CString(c.expected));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(all, oneByOne);
        EXPECT_EQ(count, made);
    }
}

TEST(TextSearch, ACellMatchesByContainingTheFindTextOrWithWholeWordByBeingIt) {
    // Without whole word the find text may lie anywhere in the cell; with it the cell's whole text
    // must be equal, so "Steel BRACKET" no longer matches although bracket is a separate word in
    // it.
    EXPECT_TRUE(dnFraTextSearch::MatchesCell(L"Steel BRACKET", L"bracket", 0, 0));
    EXPECT_FALSE(dnFraTextSearch::MatchesCell(L"Steel BRACKET", L"bracket", 1, 0));
    EXPECT_FALSE(dnFraTextSearch::MatchesCell(L"Steel BRACKET", L"bracket", 0, 1));
    EXPECT_TRUE(dnFraTextSearch::MatchesCell(L"BRACKET", L"bracket", 0, 1));
}

TEST(JournalNames, FiltersAndOptionsAreWrittenAsTheirNamesWithUnnamedBitsAsANumber) {
    // The names are looked up in these maps, so they are filled first and the test does not depend
    // on another having run.
    dnfraInitEnumNameMaps();
    // The all-types bit stands for the whole filter, whatever else is set. Otherwise the names
    // come in a fixed order and not by value, and bits without a name follow as a number: the
    // table kind is written as 1024. Zero gives an empty text.
    const struct {
        int filter;
        const wchar_t* names;
    } filters[] = {
        {dnFraAllTypes | dnFraNote, L"dnFraAllTypes"},
        {dnfra::kAllKindBits, L"dnFraAllTypes"},
        {dnFraNote | dnFraHoleCallOut, L"dnFraHoleCallOut Or dnFraNote"},
        {dnFraGtol | dnFraNote | dnFraDimension, L"dnFraGtol Or dnFraNote Or dnFraDimension"},
        {dnFraNote | dnFraTable, L"dnFraNote Or 1024"},
        {dnFraTable, L"1024"},
        {0, L""},
    };
    for (const auto& row : filters)
        EXPECT_EQ(dnfraFilterNames(row.filter), CString(row.names)) << row.filter;
    EXPECT_EQ(dnfraOptionNames(7),
              CString(L"dnFraMatchCase Or dnFraWholeWord Or dnFraIncludeHiddenAnnotation"));
    EXPECT_EQ(dnfraOptionNames(0), CString(L""));
}

TEST(JournalNames, AStringPropertyIsQuotedWithItsQuotesDoubledAndANumberWrittenAsItIs) {
    dnMacrokvDimObject tool(dnkvMacroObject, L"kvUtilFindReplaceAnnotations");
    dnMacrokvPropertyObject text(&tool, dnkvMacroString, L"FindText", L"say \"hi\"");
    EXPECT_EQ(text.GetText(), CString(L"kvUtilFindReplaceAnnotations.FindText=\"say \"\"hi\"\"\""));
    // A number goes out unquoted so that names joined by Or remain an expression the macro can
    // evaluate; in quotes it would be a string.
    dnMacrokvPropertyObject filter(&tool, dnkvMacroLong, L"AnnotationFilter", L"dnFraNote Or 1024");
    EXPECT_EQ(filter.GetText(), CString(L"kvUtilFindReplaceAnnotations.AnnotationFilter=dnFraNote Or 1024"));
}

} // namespace
