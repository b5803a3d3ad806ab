/*
 * Assembles the HTML of one report section as plain string concatenation. Derived constructors
 * seed the two texts with a fixed anchor and the contents link that targets it in details.htm;
 * later Add calls append in call order, so the order of calls is the order on the page. Row texts
 * pass through SplitCells, Row and Cell, which pick the font and colour per cell. AddSection and
 * AddTableTitle leave a table open, rows go into it, and EndTable must close it. The picture
 * tables open and close themselves.
 */
#include "pageframework/report/dnReportElement.h"

#include "frameworkbase/dnSplitPath.h"
#include "pageframework/report/ReportEscape.h"

namespace {

const wchar_t kCrLf[] = L"\r\n";
const wchar_t kSectionHeadingStart[] = LR"(<P align=left><B><FONT face="Arial" color=DarkBlue size=3>)";
const wchar_t kSectionHeadingEnd[] = L"</A></U></FONT></B></P>";
const wchar_t kContentsFont[] = LR"(<FONT face="Arial" size=2 color=#000088>)";
// Shared by the anchor and the links of the navigation bar; both must use the same prefix or the
// links between views lead nowhere.
const wchar_t kViewAnchorPrefix[] = L"BM_FloatingModelView_";
const wchar_t kImageTableStart[] =
    LR"(<table BORDER =1  cols = 2 WIDTH=1 CELLPADDING=4 style ="WIDTH: 50%" align=center>)"
    L"\r\n<tr>\r\n";
const wchar_t kImageTableEnd[] = L"</tr></table></P>\r\n";

enum class CellKind { Header, Bold, Plain };

// Plain leaves the switch and takes the final return, so the function returns markup whatever the
// kind. The text is inserted as it stands, without escaping.
CString Cell(CellKind kind, const CString& text) {
    switch (kind) {
    case CellKind::Header:
        // One operand is wrapped in CString because two wide literals are only pointers and cannot
        // be joined with +.
        return LR"(<td bgcolor="#000088"><b><font face="Arial" color = "yellow">)" + CString(kCrLf) + text +
               L"</font></b></td>" + kCrLf;
    case CellKind::Bold:
        return LR"(<td><b><font face="Arial" size=-1>)" + CString(kCrLf) + text + L"</font></b></td>" + kCrLf;
    case CellKind::Plain:
        break;
    }
    return LR"(<td><font face="Arial" size=-1>)" + CString(kCrLf) + text + L"</font></td>" + kCrLf;
}

// The first cell takes one kind and the others another: "Width|10|20" with Bold and Plain gives a
// bold "Width" and two plain numbers. An empty text has no cells and leaves "<tr></tr>".
CString Row(const CString& cells, CellKind first, CellKind rest) {
    CString row = L"<tr>";
    bool isFirst = true;
    for (const CString& cell : dnReportElement::SplitCells(cells)) {
        row += Cell(isFirst ? first : rest, cell);
        isFirst = false;
    }
    return row + L"</tr>";
}

// The heading of every section but the title: the anchor and the heading in one line.
CString SectionHeading(const wchar_t* anchor, const CString& heading) {
    return kSectionHeadingStart + CString(LR"(<U><A name= ")") + anchor + LR"(" >)" + heading +
           kSectionHeadingEnd;
}

// The anchor must be spelled exactly as in the section's heading, since the link is "details.htm#"
// plus this text. The closing tags come from the caller because the sections close A and FONT in
// different orders.
CString ContentsEntry(const wchar_t* anchor, const CString& heading, const wchar_t* closing) {
    return LR"(<H4><A href="details.htm#)" + CString(anchor) + L"\" target=main>" + kCrLf + kContentsFont +
           heading + closing + kCrLf;
}

const wchar_t kClosingAnchorFirst[] = L"</A></FONT></H4>";
const wchar_t kClosingFontFirst[] = L"</FONT></A></H4>";

CString ImageCell(const CString& image, const CString& caption) {
    return LR"(<td align=middle><IMG align=center src=")" + dnReportElement::ImageSource(image) + L"\">" +
           kCrLf + L"<P>" + caption + L"</P></td>" + kCrLf;
}

} // namespace

// Set the names before adding picture tables: the bar is built while a table is added, so a later
// change does not reach tables already in the details text.
void dnReportElement::SetViewNames(const CStringArray& names) {
    m_viewNames.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_viewNames.Add(names[i]);
}

// The column count is only remembered for GetColumnCount and does not appear in the markup. The
// name serves as both anchor and visible heading, so a link to it must repeat it character for
// character.
CString dnReportElement::MakeSectionStart(int columns, const CString& name, bool anchored, bool centred) {
    m_columnCount = columns;
    // A section without a name gets no heading: a reader would see an empty title.
    CString html;
    if (!name.IsEmpty()) {
        html = LR"(<p><b><u><FONT face="Arial" color=DarkBlue size=3>)";
        if (anchored)
            html += LR"(<a name =")" + name + L"\">" + name + L"</a>";
        else
            html += name;
        html += L"</FONT></u></b></p>";
    }
    html += centred ? L"<table BORDER=1 CELLPADDING=5 align=center>" : L"<table BORDER=1 CELLPADDING=5>";
    return html;
}

void dnReportElement::AddSection(int columns, const CString& name, bool withContents) {
    m_details += MakeSectionStart(columns, name, withContents, false);
    // The condition mirrors the one in MakeSectionStart: a contents link is written only when the
    // heading has an anchor to receive it.
    if (withContents && !name.IsEmpty())
        m_contents += LR"(<h4><LI><a href="details.htm#)" + name + LR"(" target="main">)" + kContentsFont +
                      name + L"</FONT></a></LI></h4>" + kCrLf;
}

CString dnReportElement::MakeSubHeading(const CString& name) {
    if (name.IsEmpty())
        return CString();
    return LR"(<p><b><u><FONT face="Arial" color=DarkBlue size=3><a name =")" + name + L"\">" + name +
           L"</a></FONT></u></b></p>" + kCrLf;
}

// Unlike AddSection, the anchor is written even without a contents entry, so other markup can
// still link to the sub-heading.
void dnReportElement::AddSubHeading(const CString& name, bool withContents) {
    m_details += MakeSubHeading(name);
    if (withContents && !name.IsEmpty())
        m_contents += LR"(<H4><LI><A href="details.htm#)" + name + L"\" target=main>" + kCrLf +
                      kContentsFont + name + L"</FONT></A></LI></H4>" + kCrLf;
}

void dnReportElement::AddTableTitle(const CString& text) {
    m_details +=
        LR"(<table  border = "1"><tr><td  bgcolor = DarkBlue colspan="2"><font color ="yellow" size = "2"><b> )" +
        text + L"</b></font></td> </tr>";
}

CString dnReportElement::MakeHeaderRow(const CString& cells) {
    return cells.IsEmpty() ? CString() : Row(cells, CellKind::Header, CellKind::Header);
}

CString dnReportElement::MakeDataRow(const CString& cells) {
    return cells.IsEmpty() ? CString() : Row(cells, CellKind::Bold, CellKind::Plain);
}

CString dnReportElement::MakePlainRow(const CString& cells) {
    return Row(cells, CellKind::Plain, CellKind::Plain);
}

// Goes to Row directly instead of MakeHeaderRow, so an empty text still adds an empty row here,
// where the Make method returns "". AddDataRow differs from MakeDataRow in the same way.
void dnReportElement::AddHeaderRow(const CString& cells) {
    m_details += Row(cells, CellKind::Header, CellKind::Header);
}

void dnReportElement::AddDataRow(const CString& cells) {
    m_details += Row(cells, CellKind::Bold, CellKind::Plain);
}

void dnReportElement::AddPlainRow(const CString& cells) {
    m_details += MakePlainRow(cells);
}

// The hard space gives the colour cell some content, as it has no text of its own.
void dnReportElement::AddColorRow(const CString& label, COLORREF colour) {
    m_details += LR"(<tr> <td> <b> <font face="Arial" size=-1>)" + label +
                 LR"(</font> </b> </td> <td bgcolor = "#)" + ColourText(colour) + LR"("> &nbsp;</td> </tr>)";
}

void dnReportElement::AddLegendRow(const CString& text, COLORREF colour) {
    m_details += LR"(<tr> <td bgcolor = "#)" + ColourText(colour) +
                 LR"(" width ="20"> &nbsp;</td> <td><font size="1">)" + text + L"</font></td></tr>";
}

void dnReportElement::AddViewImages(const CString& label, const CString& image1, const CString& image2,
                                    const CString& caption1, const CString& caption2) {
    // The first picture decides: without it nothing is added, even if a second one is given.
    if (image1.IsEmpty())
        return;
    // A second picture brings in the navigation bar and a second cell; without it caption2 is
    // ignored.
    const bool pair = !image2.IsEmpty();
    CString html = pair ? MakeNavigationBar(label) : CString();
    html += kImageTableStart;
    if (!label.IsEmpty()) {
        // The one-picture table has no blank before "size"; browsers read both forms.
        html += pair ? LR"(<td align=middle  width=100><font face="Arial" size=-1>)"
                     : LR"(<td align=middle  width=100><font face="Arial"size=-1>)";
        html += label + L"</font></td>" + kCrLf;
    }
    html += ImageCell(image1, caption1);
    if (pair)
        html += ImageCell(image2, caption2);
    m_details += html + kImageTableEnd;
}

void dnReportElement::AddImagePair(const CString& label, const CString& image1, const CString& image2,
                                   COLORREF colour) {
    if (image1.IsEmpty() || image2.IsEmpty())
        return;
    // The colour fills both cells, while the label is printed only under the second picture.
    const CString colourText = ColourText(colour);
    CString html = MakeNavigationBar(label) + kImageTableStart;
    html += LR"(<td align=middle valign="top" bgcolor=")" + colourText + LR"("><IMG align=center src=")" +
            ImageSource(image1) + L"\">" + kCrLf + L"</td>" + kCrLf;
    html += LR"(<td align=middle bgcolor=")" + colourText + LR"("><IMG align=center src=")" +
            ImageSource(image2) + L"\">" + kCrLf + L"<P><STRONG>" + label + L"</STRONG></P></td>" + kCrLf;
    m_details += html + kImageTableEnd;
}

// With the views Front, Top and Side and the label Top, the bar holds the anchor
// BM_FloatingModelView_Top, a link to Front, plain "Top" and a link to Side, with "|" between
// them. The links work only if each view's own table is added with a label equal to its name. The
// P opened here is left open; kImageTableEnd carries the closing tag.
CString dnReportElement::MakeNavigationBar(const CString& label) const {
    const INT_PTR count = m_viewNames.GetSize();
    if (label.IsEmpty() || count < 2)
        return CString();
    CString bar = LR"(<P><font face="Arial" size=3 title="">)" + CString(LR"(<A name= ")") +
                  kViewAnchorPrefix + label + LR"(" ></a> )";
    for (INT_PTR i = 0; i < count; ++i) {
        const CString& view = m_viewNames[i];
        const bool last = i == count - 1;
        // The current view is shown as text, not as a link to itself. A label that is not among
        // the names simply leaves every view linked.
        if (view == label)
            bar += last ? view : view + L"|";
        else
            bar += LR"(<a href="#)" + CString(kViewAnchorPrefix) + view + L"\">" + view +
                   (last ? L"</a> " : L"</a>|");
    }
    return bar + L"</font>";
}

// "a||b|" gives "a", "" and "b": after the final bar start equals the text's length, so the loop
// ends without adding a fourth, empty cell. A lone "|" gives one empty cell.
std::vector<CString> dnReportElement::SplitCells(const CString& cells) {
    std::vector<CString> result;
    const std::wstring& text = cells.Str();
    size_t start = 0;
    while (start < text.size()) {
        const size_t bar = text.find(L'|', start);
        if (bar == std::wstring::npos) {
            result.emplace_back(text.substr(start));
            break;
        }
        result.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return result;
}

CString dnReportElement::ColourText(COLORREF colour) {
    CString text;
    // Red sits in the lowest byte of a COLORREF but comes first in HTML, so the bytes are taken
    // from low to high: 0x000080FF becomes "FF8000". The two-digit format keeps leading zeros, and
    // the top byte is ignored.
    text.Format(L"%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

CString dnReportElement::ImageSource(const CString& path) {
    // The folder of the path is dropped, so two pictures with the same file name in different
    // folders get the same link.
    return L"jpeg//" + EncodeLinkPath(dnSplitPath(path).GetFileName());
}

// Only the contents entry is made here; the details text stays empty. The link's target, the
// anchor "title", is in the markup GetHeadingHtml returns, which the caller has to place on the
// page.
dnTitleElement::dnTitleElement(const CString& heading) {
    m_contents = LR"(<H4><A href="details.htm#title" target=main>)" + CString(kCrLf) + kContentsFont +
                 heading + kClosingFontFirst + kCrLf;
}

CString dnTitleElement::GetHeadingHtml(const CString& text) {
    // The rule below uses the raw string delimiter x because its style text contains a parenthesis
    // followed by a quote, which would end an ordinary raw string early.
    return LR"(<h1 align=center><a name= "title"><b>)" + CString(kCrLf) +
           LR"(<font face="Arial" size=+2 color="#000088">)" + kCrLf + text + L"</font></b></a></h1>" +
           kCrLf +
           LR"x(<HR color=SaddleBrown size=3 style="COLOR: rgb(128,0,0)"  align=center designtimesp = 24720>)x" +
           kCrLf;
}

dnResultElement::dnResultElement(const CString& heading) {
    m_details = SectionHeading(L"results", heading);
    m_contents = ContentsEntry(L"results", heading, kClosingAnchorFirst);
}

dnHighLevelElement::dnHighLevelElement(const CString& heading) {
    m_details = SectionHeading(L"HighLevelComparison", heading);
    m_contents = ContentsEntry(L"HighLevelComparison", heading, kClosingAnchorFirst);
}

dnDetailedLevelElement::dnDetailedLevelElement(const CString& heading) {
    m_details = SectionHeading(L"DetailedLevelComparison", heading);
    m_contents = ContentsEntry(L"DetailedLevelComparison", heading, kClosingAnchorFirst);
}

dnViewElement::dnViewElement(const CString& heading) {
    m_details = SectionHeading(L"Image", heading);
    m_contents = ContentsEntry(L"Image", heading, kClosingFontFirst);
}

dnSummaryElement::dnSummaryElement(const CString& heading) {
    m_details = SectionHeading(L"Summary", heading);
    m_contents = ContentsEntry(L"Summary", heading, kClosingFontFirst);
}

dnOptionElement::dnOptionElement(const CString& heading) {
    // Written out instead of calling SectionHeading because this heading has a line break after
    // its opening tags and another at its end.
    m_details = kSectionHeadingStart + CString(kCrLf) + LR"(<U><A name= "Options" >)" + heading +
                kSectionHeadingEnd + kCrLf;
    m_contents = ContentsEntry(L"Options", heading, kClosingFontFirst);
}
