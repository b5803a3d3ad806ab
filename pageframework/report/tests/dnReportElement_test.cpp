/*
 * Pins the HTML that report sections build, character for character, down to line breaks, spacing
 * and the case of tags, so any change to the markup shows up here. Most tests make a section, call
 * its Add methods and read the text back with GetDetails for the page body or GetContents for the
 * table of contents. Since the Add methods append to what the section already holds, tests on
 * added rows first note the length of the text and compare just what comes after it. The last test
 * covers the escaping functions that make outside text fit for HTML, for row cells and for links.
 */
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnReportElement.h"

#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The order of the names matters: the navigation bar lists the views in the order given here.
void SetNames(dnReportElement& section, std::initializer_list<const wchar_t*> names) {
    CStringArray array;
    for (const wchar_t* name : names)
        array.Add(name);
    section.SetViewNames(array);
}

// Turns the cells into std::wstring so that a whole row can be compared with a braced list of
// literals in one expectation.
std::vector<std::wstring> Cells(const CString& text) {
    std::vector<std::wstring> out;
    for (const CString& cell : dnReportElement::SplitCells(text))
        out.push_back(cell.Str());
    return out;
}

} // namespace

TEST(dnReportElement, ColourTextIsRedGreenBlue) {
    EXPECT_EQ(dnReportElement::ColourText(0x00FF00), L"00FF00");
    // The colour holds red in its lowest byte, so the bytes come out reversed: 0x123456 has red
    // 56, green 34 and blue 12, which gives "563412".
    EXPECT_EQ(dnReportElement::ColourText(0x123456), L"563412");
    // The top byte is not part of the colour and is dropped: 0xFF0000FF leaves red FF, green 00
    // and blue 00.
    EXPECT_EQ(dnReportElement::ColourText(0xFF0000FF), L"FF0000");
}

TEST(dnReportElement, ColourRowsPutTheColourAfterAHash) {
    dnResultElement section(L"");
    // Even a section with an empty title may hold text from its construction. Cutting that off
    // leaves just the two rows added below.
    const CString before = section.GetDetails();
    section.AddColorRow(L"Unique", 0x00FF00);
    section.AddLegendRow(L"Thin", 0x123456);
    EXPECT_EQ(
        section.GetDetails().Mid(before.GetLength()),
        L"<tr> <td> <b> <font face=\"Arial\" size=-1>Unique</font> </b> </td> <td bgcolor = \"#00FF00\"> "
        L"&nbsp;</td> </tr>"
        L"<tr> <td bgcolor = \"#563412\" width =\"20\"> &nbsp;</td> <td><font "
        L"size=\"1\">Thin</font></td></tr>");
}

TEST(dnReportElement, RowCellsKeepEmptyCellsInPlace) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> cells;
    };
    // An empty cell counts when it stands first or between two separators, so later cells keep
    // their column. A separator at the very end closes the last cell and opens no new one: "a|b|"
    // has two cells, not three. Empty text has no cells at all.
    const Case cases[] = {
        {L"a|b|c", {L"a", L"b", L"c"}},
        {L"a||c", {L"a", L"", L"c"}},
        {L"|b", {L"", L"b"}},
        {L"Report name:|", {L"Report name:"}},
        {L"a|b|", {L"a", L"b"}},
        {L"one", {L"one"}},
        {L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cells(c.text), c.cells) << kv::ToUtf8(c.text);
    // A '|' inside outside text has to be escaped before the row is put together. "a|b" becomes
    // "a&#124;b", which holds no separator, so the split sees two cells instead of three.
    EXPECT_EQ(Cells(HtmlEscapeCell(L"a|b") + L"|c"), (std::vector<std::wstring>{L"a&#124;b", L"c"}));
}

TEST(dnReportElement, RowsOfEachKind) {
    // Empty text yields no header or data row, but a plain row still writes its empty tr pair.
    EXPECT_EQ(dnReportElement::MakeHeaderRow(L""), L"");
    EXPECT_EQ(dnReportElement::MakeDataRow(L""), L"");
    EXPECT_EQ(dnReportElement::MakePlainRow(L""), L"<tr></tr>");
    // In a data row the first cell is bold, as a label, and the next one is not.
    EXPECT_EQ(dnReportElement::MakeDataRow(L"Face|12"),
              L"<tr><td><b><font face=\"Arial\" size=-1>\r\nFace</font></b></td>\r\n"
              L"<td><font face=\"Arial\" size=-1>\r\n12</font></td>\r\n</tr>");
    EXPECT_EQ(dnReportElement::MakeHeaderRow(L"Name"),
              L"<tr><td bgcolor=\"#000088\"><b><font face=\"Arial\" color = "
              L"\"yellow\">\r\nName</font></b></td>\r\n</tr>");
}

TEST(dnReportElement, SectionHeadingsAndContentsEntries) {
    struct Case {
        std::unique_ptr<dnReportElement> section;
        const wchar_t* details;
        const wchar_t* contents;
    };
    // The anchor in the details and the link in the contents must carry the same name, or the link
    // leads nowhere. "Sum" and "Opt" show that this name does not come from the title: their
    // anchors are "Summary" and "Options". The closing tags of A and FONT also come in a different
    // order for the results entry than for the other two.
    Case cases[3];
    cases[0] = {
        std::make_unique<dnResultElement>(L"Results"),
        L"<P align=left><B><FONT face=\"Arial\" color=DarkBlue size=3><U><A name= \"results\" >Results"
        L"</A></U></FONT></B></P>",
        L"<H4><A href=\"details.htm#results\" target=main>\r\n<FONT face=\"Arial\" size=2 color=#000088>"
        L"Results</A></FONT></H4>\r\n"};
    cases[1] = {
        std::make_unique<dnSummaryElement>(L"Sum"),
        L"<P align=left><B><FONT face=\"Arial\" color=DarkBlue size=3><U><A name= \"Summary\" >Sum"
        L"</A></U></FONT></B></P>",
        L"<H4><A href=\"details.htm#Summary\" target=main>\r\n<FONT face=\"Arial\" size=2 color=#000088>"
        L"Sum</FONT></A></H4>\r\n"};
    cases[2] = {
        std::make_unique<dnOptionElement>(L"Opt"),
        L"<P align=left><B><FONT face=\"Arial\" color=DarkBlue size=3>\r\n<U><A name= \"Options\" >Opt"
        L"</A></U></FONT></B></P>\r\n",
        L"<H4><A href=\"details.htm#Options\" target=main>\r\n<FONT face=\"Arial\" size=2 color=#000088>"
        L"Opt</FONT></A></H4>\r\n"};
    for (const Case& c : cases) {
        EXPECT_EQ(c.section->GetDetails(), c.details);
        EXPECT_EQ(c.section->GetContents(), c.contents);
        // None of these three kinds adds heading HTML, even when given a text.
        EXPECT_EQ(c.section->GetHeadingHtml(L"x"), L"");
    }
    // A title element keeps its title out of the details.
    dnTitleElement title(L"Title");
    EXPECT_EQ(title.GetDetails(), L"");
}

TEST(dnReportElement, SectionAndSubHeadingContentsEntriesDifferAsWritten) {
    dnResultElement section(L"R");
    // The first argument becomes the section's column count, checked below.
    section.AddSection(3, L"Faces", true);
    section.AddSubHeading(L"Edges", true);
    // False keeps the sub-heading out of the contents list. Its anchor is still written to the
    // details, as the last check shows.
    section.AddSubHeading(L"Hidden", false);
    EXPECT_EQ(section.GetColumnCount(), 3);
    // The first "</H4>\r\n" ends the entry of the section itself. Adding 7, the length of that
    // mark with its line break, starts the comparison at the entries added above.
    EXPECT_EQ(
        section.GetContents().Mid(section.GetContents().Find(L"</H4>\r\n") + 7),
        L"<h4><LI><a href=\"details.htm#Faces\" target=\"main\"><FONT face=\"Arial\" size=2 color=#000088>"
        L"Faces</FONT></a></LI></h4>\r\n"
        L"<H4><LI><A href=\"details.htm#Edges\" target=main>\r\n<FONT face=\"Arial\" size=2 color=#000088>"
        L"Edges</FONT></A></LI></H4>\r\n");
    EXPECT_NE(section.GetDetails().Find(L"<a name =\"Hidden\">Hidden</a>"), -1);
}

TEST(dnReportElement, NavigationBarLinksEveryOtherView) {
    dnViewElement section(L"Images");
    SetNames(section, {L"Front", L"Top", L"Right"});
    // The current view stands as plain text between its neighbours and the others become links.
    // The bar opens with the current view's own anchor, which is the target of the links in the
    // other bars. A space precedes the closing font tag here but not when the last view is the
    // current one, as in the next case.
    EXPECT_EQ(section.MakeNavigationBar(L"Top"),
              L"<P><font face=\"Arial\" size=3 title=\"\"><A name= \"BM_FloatingModelView_Top\" ></a> "
              L"<a href=\"#BM_FloatingModelView_Front\">Front</a>|Top|"
              L"<a href=\"#BM_FloatingModelView_Right\">Right</a> </font>");
    EXPECT_EQ(section.MakeNavigationBar(L"Right"),
              L"<P><font face=\"Arial\" size=3 title=\"\"><A name= \"BM_FloatingModelView_Right\" ></a> "
              L"<a href=\"#BM_FloatingModelView_Front\">Front</a>|"
              L"<a href=\"#BM_FloatingModelView_Top\">Top</a>|Right</font>");
    // Case matters: "top" is not the view "Top".
    EXPECT_NE(section.MakeNavigationBar(L"top").Find(L"<a href=\"#BM_FloatingModelView_Top\">Top</a>|"), -1);
    // No bar is made without a current view, nor, as below, when there is just one view and so
    // nothing to link to.
    EXPECT_EQ(section.MakeNavigationBar(L""), L"");
    SetNames(section, {L"Front"});
    EXPECT_EQ(section.MakeNavigationBar(L"Front"), L"");
}

TEST(dnReportElement, ViewImageTables) {
    const CString tableStart =
        L"<table BORDER =1  cols = 2 WIDTH=1 CELLPADDING=4 style =\"WIDTH: 50%\" align=center>\r\n<tr>\r\n";
    struct Case {
        const wchar_t* label;
        const wchar_t* image1;
        const wchar_t* image2;
        CString expected;
    };
    // The first picture decides: without it nothing is written, even if the second is there. With
    // the first alone the table has one picture cell with caption "c1", and "c2" does not appear.
    // An empty label drops the label cell. Of the path just the file name is kept, placed under
    // "jpeg//".
    const Case cases[] = {
        {L"Front", L"", L"/r/jpeg/Front.jpg", L""},
        {L"", L"/r/jpeg/Front.jpg", L"",
         tableStart + L"<td align=middle><IMG align=center src=\"jpeg//Front.jpg\">\r\n<P>c1</P></td>\r\n"
                      L"</tr></table></P>\r\n"},
        {L"Front", L"/r/jpeg/Front.jpg", L"",
         tableStart + L"<td align=middle  width=100><font face=\"Arial\"size=-1>Front</font></td>\r\n"
                      L"<td align=middle><IMG align=center src=\"jpeg//Front.jpg\">\r\n<P>c1</P></td>\r\n"
                      L"</tr></table></P>\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh section for each case keeps the tables of earlier cases out of the comparison.
        dnViewElement section(L"");
        SetNames(section, {L"Front", L"Top"});
        const CString before = section.GetDetails();
        section.AddViewImages(c.label, c.image1, c.image2, L"c1", L"c2");
        EXPECT_EQ(section.GetDetails().Mid(before.GetLength()), c.expected) << kv::ToUtf8(c.label);
    }
}

TEST(dnReportElement, ImagePairNeedsBothPicturesAndWritesTheColourWithoutHash) {
    dnViewElement section(L"");
    const CString before = section.GetDetails();
    // With one of the two paths empty the details stay exactly as they were.
    section.AddImagePair(L"Top", L"/r/a.jpg", L"", 0x00FF00);
    EXPECT_EQ(section.GetDetails(), before);
    // The file name is encoded for use in a link, so the space in "b c.jpg" becomes %20. The
    // caption goes into the second cell alone.
    section.AddImagePair(L"Top", L"/r/a.jpg", L"/r/b c.jpg", 0x00FF00);
    EXPECT_EQ(
        section.GetDetails().Mid(before.GetLength()),
        L"<table BORDER =1  cols = 2 WIDTH=1 CELLPADDING=4 style =\"WIDTH: 50%\" align=center>\r\n<tr>\r\n"
        L"<td align=middle valign=\"top\" bgcolor=\"00FF00\"><IMG align=center "
        L"src=\"jpeg//a.jpg\">\r\n</td>\r\n"
        L"<td align=middle bgcolor=\"00FF00\"><IMG align=center src=\"jpeg//b%20c.jpg\">\r\n"
        L"<P><STRONG>Top</STRONG></P></td>\r\n</tr></table></P>\r\n");
}

TEST(ReportEscape, OutsideTextStandsLiterallyInThePage) {
    struct Case {
        const wchar_t* text;
        const wchar_t* html;
        const wchar_t* cell;
        const wchar_t* link;
    };
    // The cell form differs from the HTML form in one character, '|', which would otherwise split
    // the row. The link form percent-encodes the UTF-8 bytes, so "ä" turns into the two bytes
    // %C3%A4, while HTML keeps it as it is.
    const Case cases[] = {
        {L"Bracket_01", L"Bracket_01", L"Bracket_01", L"Bracket_01"},
        {L"<b>", L"&lt;b&gt;", L"&lt;b&gt;", L"%3Cb%3E"},
        {L"a\"b & 'c'", L"a&quot;b &amp; &#39;c&#39;", L"a&quot;b &amp; &#39;c&#39;",
         L"a%22b%20%26%20%27c%27"},
        {L"a|b", L"a|b", L"a&#124;b", L"a%7Cb"},
        {L"Träger.jpg", L"Träger.jpg", L"Träger.jpg", L"Tr%C3%A4ger.jpg"},
        {L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlEscape(c.text), c.html) << kv::ToUtf8(c.text);
        EXPECT_EQ(HtmlEscapeCell(c.text), c.cell) << kv::ToUtf8(c.text);
        EXPECT_EQ(EncodeLinkPath(c.text), c.link) << kv::ToUtf8(c.text);
    }
}
