/*
 * Turns feature lists and difference records into HTML strings that are built piece by piece and
 * returned, with no state kept between calls. The feature table groups both lists by type and
 * prints the names side by side, while the details fragment prints the differences of one pair.
 * Cells travel as one "|"-separated string to the row functions, which split it and add the markup
 * without escaping, so the code that fills a row escapes names and values first. A table link
 * finds its details because both sides build the target from the same two escaped names.
 */
#include "tools/featurecompare/dnfdfReportHtml.h"

#include "comparebase/dnfdfValueText.h"
#include "framework/controls/dnDialogHelpers.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnReportElement.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

#include <algorithm>

namespace {

constexpr UINT kFeatureTableHeader = 388;
constexpr UINT kDetailsTableHeader = 386;
constexpr UINT kTypeLabel = 504;
constexpr UINT kNamesLabel = 505;
constexpr wchar_t kCrLf[] = L"\r\n";
constexpr wchar_t kColourMarker[] = L"UNITS_COLOR";
constexpr wchar_t kEmptyCell[] = L"<td>&nbsp;</td>\r\n";

/// Moves the features of `type` out of `list`, in their order.
std::vector<modFeature*> TakeType(dnFeatureList& list, int type) {
    std::vector<modFeature*> taken;
    // The index stays put after a removal because the next entry has moved into its place. With
    // types 5, 7, 5 and a wanted type of 5, both fives are taken and the 7 remains. Null entries
    // are left in the list, so the caller has to remove them.
    for (int i = 0; i < list.GetSize();) {
        modFeature* feature = *list.ElementAt(i);
        if (feature && feature->GetFeatType() == type) {
            taken.push_back(feature);
            list.RemoveAt(i);
        } else {
            ++i;
        }
    }
    return taken;
}

/// The escaped names of the features, each a value of its own cell.
std::vector<CString> GetFeatureNameList(const std::vector<modFeature*>& features) {
    std::vector<CString> names;
    // A null feature gives an empty name instead of being skipped, so later entries keep their
    // index and with it their partner in the other list.
    for (modFeature* feature : features)
        names.push_back(HtmlEscapeCell(feature ? feature->GetName() : CString()));
    return names;
}

// Both lists of a group share one row index, so the shorter list runs out first and gets a blank
// cell. `link` is a whole href attribute, or empty when the name leads nowhere.
CString NameCell(const std::vector<CString>& names, size_t index, const CString& link) {
    if (index >= names.size())
        return kEmptyCell;
    return L"<td><a " + link + L">" + names[index] + L"</a></td>" + kCrLf;
}

// The cell brings its own td tag; the marker at its end tells HTMLTableRow not to wrap it in a
// second one.
CString ColourCell(COLORREF colour) {
    return L"<td bgcolor = \"#" + dnReportElement::ColourText(colour) + L"\"> &nbsp;</td>" + kColourMarker;
}

/// One row of the difference table: caption, the two value texts and the second caption.
CString DetailRow(const dnCompareInfo* record) {
    CString text1, text2;
    COLORREF colour1 = 0, colour2 = 0;
    // A colour record whose colours cannot be read falls back to the text form, so its row is
    // still written.
    if (record->kind == kValueColour && fdf::RecordColours(record, colour1, colour2)) {
        text1 = ColourCell(colour1);
        text2 = ColourCell(colour2);
    } else {
        fdf::RecordValueTexts(record, false, text1, text2);
        text1 = HtmlEscapeCell(text1);
        text2 = HtmlEscapeCell(text2);
    }
    CString cells;
    cells.Format(L"%s |%s |%s |%s ", static_cast<LPCWSTR>(HtmlEscapeCell(record->name)),
                 static_cast<LPCWSTR>(text1), static_cast<LPCWSTR>(text2),
                 static_cast<LPCWSTR>(HtmlEscapeCell(record->group)));
    return fdf::HTMLTableRow(cells);
}

} // namespace

namespace fdf {

CString HTMLTableStart() {
    return CString(L"<table border=\"1\" width=\"700\">") + kCrLf;
}

CString HTMLTableHeaderRow(const CString& cells) {
    CString html = CString(L"<tr>") + kCrLf;
    for (const CString& cell : dnReportElement::SplitCells(cells))
        if (!cell.IsEmpty())
            html += L"<td bgcolor=\"#000080\" width=\"225\"><strong><font color=\"#FFFF80\">" + cell +
                    L"</font></strong></td>" + kCrLf;
    return html + L"</tr>" + kCrLf;
}

CString HTMLTableRow(const CString& cells) {
    CString html = CString(L"<tr>") + kCrLf;
    for (CString cell : dnReportElement::SplitCells(cells)) {
        // The loop variable is a copy, so the marker can be cut out here and does not show up in
        // the report.
        if (cell.Find(kColourMarker) >= 0) {
            cell.Replace(kColourMarker, L"");
            html += cell + kCrLf;
        } else {
            html += L"<td>" + cell + L"</td>" + kCrLf;
        }
    }
    return html + L"</tr>" + kCrLf;
}

// With names {A, B} and {C}, index 0 gives "#AC" and index 1 gives "#B". Order and escaping must
// match the anchor written by OutputHTMLDetails, or the link has no target.
CString HTMLPairLink(size_t index, const std::vector<CString>& names1, const std::vector<CString>& names2) {
    CString link = L"href=\"#";
    if (index < names1.size())
        link += names1[index];
    if (index < names2.size())
        link += names2[index];
    return link + L"\"";
}

CString HTMLFeatureGroupRows(const CString& typeName, const std::vector<CString>& names1,
                             const std::vector<CString>& names2, bool links) {
    // Three names against one give a rowspan of 3, with blanks beside the second and third names.
    // Names are paired purely by position, so links are right only when both lists hold the pairs
    // of a type in the same order.
    const size_t rows = std::max(names1.size(), names2.size());
    CString html = CString(L"<tr>") + kCrLf;
    CString typeCell;
    typeCell.Format(L"<td rowspan=\"%d\"><p align=\"center\"><strong>%s</strong></td>",
                    static_cast<int>(rows), static_cast<LPCWSTR>(HtmlEscapeCell(typeName)));
    html += typeCell + kCrLf;
    for (size_t i = 0; i < rows; ++i) {
        if (i > 0)
            html += CString(L"<tr> ") + kCrLf;
        const CString link = links ? HTMLPairLink(i, names1, names2) : CString();
        html += NameCell(names1, i, link) + NameCell(names2, i, link);
        if (i > 0)
            html += CString(L"</tr> ") + kCrLf;
        else if (rows == 1)
            html += CString(L"</tr>") + kCrLf;
    }
    return html;
}

CString OutputHTMLFeatureTable(dnFeatureList list1, dnFeatureList list2, bool links) {
    CString html = HTMLTableStart() + HTMLTableHeaderRow(LoadResString(kFeatureTableHeader));
    // Each pass removes at least one entry, so the loop ends. Types {5, 7} and {7, 9} give the
    // groups 5, 7 and 9, the last one led by the second list once the first is empty.
    while (list1.GetSize() > 0 || list2.GetSize() > 0) {
        modFeature* first = list1.GetSize() > 0 ? *list1.ElementAt(0) : *list2.ElementAt(0);
        const int type = first ? first->GetFeatType() : 0;
        std::vector<modFeature*> group1 = TakeType(list1, type);
        std::vector<modFeature*> group2 = TakeType(list2, type);
        if (group1.empty() && group2.empty()) {
            // A null entry has no type to group by; it is passed over.
            (list1.GetSize() > 0 ? list1 : list2).RemoveAt(0);
            continue;
        }
        html += HTMLFeatureGroupRows(dnfdfDiffSet::GetFeatTypeName(type), GetFeatureNameList(group1),
                                     GetFeatureNameList(group2), links);
    }
    return html + L"</table>" + kCrLf;
}

CString OutputHTMLDetails(dnDiffCollector& collector) {
    modFeature* feature1 = collector.GetFeature1();
    modFeature* feature2 = collector.GetFeature2();
    if (!feature1 || !feature2)
        return CString();
    const CString name1 = HtmlEscapeCell(feature1->GetName());
    const CString name2 = HtmlEscapeCell(feature2->GetName());
    CString html = L"<p><a name=\"" + name1 + name2 + L"\"></a></p>" + kCrLf;
    // The type name is read from the first feature alone, so the heading relies on both features
    // of the pair having the same type.
    html += L"<p><strong>" + LoadResString(kTypeLabel) + L"</strong>: " +
            HtmlEscapeCell(dnfdfDiffSet::GetFeatTypeName(feature1->GetFeatType())) +
            L" &nbsp;&nbsp;&nbsp;&nbsp; <strong>" + LoadResString(kNamesLabel) + L"</strong>: " + name1 +
            L", " + name2 + L"</p>" + kCrLf;
    html += HTMLTableStart() + HTMLTableHeaderRow(LoadResString(kDetailsTableHeader));
    const dnCompareList* rows = collector.GetRows();
    for (int i = 0; i < rows->GetSize(); ++i)
        if (const dnCompareInfo* record = *rows->ElementAt(i))
            html += DetailRow(record);
    return html + L"</table>" + kCrLf;
}

} // namespace fdf
