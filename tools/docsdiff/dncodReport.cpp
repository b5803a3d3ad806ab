// The combined report of a comparison: title, the property summary set by set, the results of
// the feature, face and volume comparisons, the property details and a picture of each document;
// written under a name the user gives or, for a script, at the path it gives.
#include <memory>
#include <vector>

#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnCompareGeometryTool.h"
#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnMessageMap.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IModelDoc.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "tools/docsdiff/dnResMap.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/dncodReport.h"
#include "tools/docsdiff/properties/PropItem.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/docsdiff/ui/dncodResultNodes.h"
#include "tools/docsdiff/ui/dncodUiIds.h"

namespace {

enum ReportText : UINT {
    kSetsHeader = 145,
    kTitleHeading = 389,
    kViewRowLabel = 399,
    kDateLabel = 485,
    kUserLabel = 486,
    kDocument1Label = 487,
    kReportNameLabel = 488,
    kDocument2Label = 489,
    kTitleCaption = 498,
    kViewCaption = 500,
    kSummaryCaption = 1062,
    kDetailsCaption = 1064,
    kResultsHeading = 1065,
    kResultsHeader = 1066,
    kFaceResultRow = 1070,
    kVolumeResultRow = 1071,
    kFeatureResultRow = 1072,
    kDetailsHeader = 1073,
    kOptionsHeader = 1076,
    kSetSubtotal = 1088,
    kTotal = 1089,
    kDifferent = 1090,
    kCancelled = 1092,
    kIdentical = 1093,
    kDisjoint = 1094,
    kFailed = 1095,
    kFirstDocument = 1117,
    kSecondDocument = 1118,
    kSame = 1120,
    kNotRun = 1134,
    kConfiguration1Label = 2907,
    kConfiguration2Label = 2908,
    kOtherVolumeStatus = 2912,
    kVolumeRowsHeader = 1074,
};

/// Compare Geometry's texts of its volume results.
enum GeometryText : UINT {
    kGeometryVolumeHeading = 103,
    kGeometryAMinusB = 110,
    kGeometryBMinusA = 111,
    kGeometryIntersection = 112,
};

/// Compare Features' headings of its feature tables.
enum FeatureText : UINT {
    kFeatureUniqueHeading = 396,
    kFeatureModifiedHeading = 397,
};

constexpr wchar_t kCellFormat[] = L"<td><a >%s</a></td>\r\n";
constexpr wchar_t kEmptyCell[] = L"<td>&nbsp;</td>\r\n";
constexpr wchar_t kColourMarker[] = L"UNITS_COLOR";
constexpr wchar_t kPictureMarker[] = L"UNITS_BITMAP";

CString Text(UINT id) {
    return dnLoadToolText(id);
}

CString Message(int id) {
    return dnfrskvMsgMap ? dnfrskvMsgMap->GetText(id) : CString();
}

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kFdfCommonSettingsName;
}

CString Cell(const CString& text) {
    CString cell;
    cell.Format(kCellFormat, text.GetString());
    return cell;
}

CKvModelDoc* Wrapper(dncodDoc* doc) {
    return doc ? doc->GetModelDoc() : nullptr;
}

/// The name the report gives a document: the file a copy stands for, else its path, else its
/// title.
CString DisplayName(dncodDoc* doc) {
    CKvModelDoc* wrapper = Wrapper(doc);
    if (!wrapper)
        return CString();
    if (wrapper->HasPathName())
        return wrapper->GetPathText();
    const CString path = wrapper->GetPathName();
    return path.IsEmpty() ? wrapper->GetTitle() : path;
}

CString Title(dncodDoc* doc) {
    return Wrapper(doc) ? Wrapper(doc)->GetTitle() : CString();
}

CString Configuration(dncodDoc* doc) {
    return Wrapper(doc) ? Wrapper(doc)->GetActiveConfigurationName() : CString();
}

/// The set records the report knows, by the caption of their first set.
const modPropertySetDiff* FindSet(dncodComparison* run, int caption) {
    const CString text = Message(caption);
    const dnPropertySetDiffList& records = run->GetPropertySetDiffs();
    for (const auto& owned : records) {
        const modPropertySetDiff* record = owned.get();
        if (record && record->m_first && Message(record->m_first->GetCaptionId()) == text)
            return record;
    }
    return nullptr;
}

std::vector<const modPropertyDiff*> Groups(const modPropertySetDiff* record) {
    std::vector<const modPropertyDiff*> groups;
    if (!record)
        return groups;
    for (const auto& group : record->m_groups)
        if (group && group->m_first)
            groups.push_back(group.get());
    return groups;
}

/// Rows of a block whose first cell spans them all: each row a list of cells.
CString SpannedBlock(const CString& caption, const std::vector<std::vector<CString>>& rows) {
    CString html;
    for (size_t i = 0; i < rows.size(); ++i) {
        html += i == 0 ? L"<tr>\r\n" : L"<tr> \r\n";
        if (i == 0) {
            CString spanning;
            spanning.Format(L"<td rowspan=\"%d\"><p align=\"center\"><strong>%s</strong></td>\r\n",
                            int(rows.size()), caption.GetString());
            html += spanning;
        }
        for (const CString& cell : rows[i])
            html += cell;
        html += i == 0 ? L"</tr>\r\n" : L"</tr> \r\n";
    }
    return html;
}

} // namespace

CString dncodReportCells::PropertiesCell(int first, int second) {
    CString text;
    if (first == second)
        text.Format(L" %d ", first);
    else
        text.Format(L" %s: %d, %s: %d ", Text(kFirstDocument).GetString(), first,
                    Text(kSecondDocument).GetString(), second);
    return Cell(text);
}

namespace {

struct Totals {
    int groups = 0;
    int rows = 0;
};

/// The summary block of one set; nothing for a set whose groups all match.
Totals WriteSetBlock(const modPropertySetDiff* record) {
    Totals totals;
    std::vector<std::vector<CString>> rows;
    int count1 = 0, count2 = 0;
    for (const modPropertyDiff* group : Groups(record)) {
        const int first = group->m_first->GetCount();
        const int second = group->m_second ? group->m_second->GetCount() : first;
        count1 += first;
        count2 += second;
        CString differences;
        differences.Format(L" %d ", group->m_rows.GetSize());
        rows.push_back({Cell(Message(group->m_first->GetCaptionId())), Cell(differences),
                        dncodReportCells::PropertiesCell(first, second)});
        ++totals.groups;
        totals.rows += group->m_rows.GetSize();
    }
    if (rows.empty())
        return totals;
    RepAddHtml(SpannedBlock(Message(record->m_first->GetCaptionId()), rows));
    CString counts, subtotal;
    counts.Format(L"%s: %d , %s: %d", Text(kFirstDocument).GetString(), count1,
                  Text(kSecondDocument).GetString(), count2);
    subtotal.Format(L"<tr> <td bgcolor=\"#33ccff\"> <p align=\"center\"><strong>%s</strong> </td> <td "
                    L"bgcolor=\"#33ccff\"> <strong>%d</strong> </td> <td bgcolor=\"#33ccff\"> "
                    L"<strong>%d</strong> </td> <td bgcolor=\"#33ccff\"> <strong>%s</strong> </td> </tr>",
                    Text(kSetSubtotal).GetString(), totals.groups, totals.rows, counts.GetString());
    RepAddHtml(subtotal);
    return totals;
}

void WritePropertySummary(dncodComparison* run) {
    if (run->GetPropertySetDiffs().empty())
        return;
    RepAddSection(4, Text(kDetailsCaption), false);
    RepAddTableRow(Text(kSetsHeader));
    Totals all;
    for (int caption : {kCaptionFileSet, kCaptionGeneralSet, kCaptionDocumentSet}) {
        const modPropertySetDiff* record = FindSet(run, caption);
        if (!record)
            continue;
        const Totals set = WriteSetBlock(record);
        all.groups += set.groups;
        all.rows += set.rows;
    }
    CString total;
    total.Format(
        L"<tr> <td bgcolor=\"#ffff00\"> <p align=\"center\"><strong>%s</strong> </td> <td "
        L"bgcolor=\"#ffff00\"> <strong>%d</strong> </td> <td bgcolor=\"#ffff00\"> <strong>%d</strong> "
        L"</td> <td bgcolor=\"#ffff00\"> &nbsp; </td> </tr>",
        Text(kTotal).GetString(), all.groups, all.rows);
    RepAddHtml(total);
    RepEndTable();
}

} // namespace

UINT dncodReportCells::FaceResultText(DiffStatus status) {
    switch (status) {
    case kDiffCompared:
        return kDifferent;
    case kDiffNotRun:
        return kNotRun;
    case kDiffCancelled:
        return kCancelled;
    case kDiffFailed:
        return kFailed;
    case kDiffIdentical:
        return kIdentical;
    case kDiffDisjoint:
        return kDisjoint;
    default:
        return 0;
    }
}

UINT dncodReportCells::VolumeResultText(DiffStatus status, int resultBodies) {
    if (status == kDiffCompared)
        return resultBodies > 0 ? kDifferent : kSame;
    // Identical volumes are told as no difference: the faces' text would claim a face comparison
    // that a volume-only run never made.
    if (status == kDiffIdentical)
        return kSame;
    const UINT text = FaceResultText(status);
    return text ? text : UINT(kOtherVolumeStatus);
}

CString dncodReportCells::ColourCell(int packed) {
    CString cell;
    cell.Format(L"<td bgcolor = \"#%02X%02X%02X\"> &nbsp;</td>%s", packed & 0xFF, (packed >> 8) & 0xFF,
                (packed >> 16) & 0xFF, kColourMarker);
    return cell;
}

namespace {

void WriteComparisonResults(dncodComparison* run) {
    if (!run->m_pVoziRadoSet && !run->m_pGeomDiffSet)
        return;
    DiffStatus faceStatus = kDiffNotRun, volumeStatus = kDiffNotRun;
    int resultBodies = 0;
    if (dnCompareGeometryTool* geometry = dnGetCompareGeometryTool()) {
        dncodContextScope scope(g_pCODApp->m_geometryContext);
        faceStatus = geometry->FaceStatus();
        volumeStatus = geometry->VolumeStatus();
        resultBodies = geometry->ResultBodyCount();
    }
    const UINT faceText = dncodReportCells::FaceResultText(faceStatus);
    const UINT volumeText = dncodReportCells::VolumeResultText(volumeStatus, resultBodies);
    UINT featureText = kNotRun;
    if (dnCompareFeaturesTool* features = run->m_pVoziRadoSet ? dnGetCompareFeaturesTool() : nullptr) {
        dncodContextScope scope(g_pCODApp->m_featureContext);
        const int changed = features->UniqueCount() + features->ModifiedCount();
        featureText = changed > 0 ? kDifferent : kSame;
    }
    RepAddSection(2, Text(kResultsHeading), false);
    RepAddTableRow(Text(kResultsHeader));
    RepAddTableDataRow(
        fdf::FormatTexts(Text(kFaceResultRow), {faceText ? Text(faceText) : CString(L"&nbsp;")}));
    RepAddTableDataRow(fdf::FormatTexts(Text(kVolumeResultRow), {Text(volumeText)}));
    RepAddTableDataRow(fdf::FormatTexts(Text(kFeatureResultRow), {Text(featureText)}));
    RepEndTable();
}

/// The three volume results with their bodies and volumes, in Compare Geometry's words (its
/// texts are loaded while its context is current); `header` is this tool's header row.
void WriteVolumeRows(dnCompareGeometryTool& geometry, CDiffSet& set, const CString& header) {
    dnGeometryVolumeResult results[3];
    if (!geometry.VolumeResults(set, results))
        return;
    constexpr UINT kCaptions[] = {kGeometryAMinusB, kGeometryBMinusA, kGeometryIntersection};
    RepAddSection(3, Text(kGeometryVolumeHeading), true);
    RepAddTableRow(header);
    for (int i = 0; i < 3; ++i) {
        CString bodies;
        bodies.Format(L"%d", results[i].bodies);
        RepAddTableDataRow(HtmlEscapeCell(Text(kCaptions[i])) + L" |" + bodies + L" |" +
                           HtmlEscapeCell(results[i].volume) + L" ");
    }
    RepEndTable();
}

/// What the sibling tools found, as their own report texts give it.
void WriteSiblingResults(dncodComparison* run) {
    const CString volumeHeader = Text(kVolumeRowsHeader);
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    if (run->m_pGeomDiffSet && geometry) {
        dncodContextScope scope(g_pCODApp->m_geometryContext);
        RepAddHtml(geometry->ModelCheckHtml(Title(run->GetDoc1()), Title(run->GetDoc2())));
        RepAddHtml(geometry->FaceSummaryHtml());
        WriteVolumeRows(*geometry, *run->m_pGeomDiffSet, volumeHeader);
    }
    if (dnCompareFeaturesTool* features = run->m_pVoziRadoSet ? dnGetCompareFeaturesTool() : nullptr) {
        // Each table under its heading, as Compare Features' own report gives them.
        dncodContextScope scope(g_pCODApp->m_featureContext);
        if (features->UniqueCount() > 0) {
            RepAddSubHeading(Text(kFeatureUniqueHeading), true);
            RepAddHtml(features->UniqueHtml(*run->m_pVoziRadoSet));
        }
        if (features->ModifiedCount() > 0) {
            RepAddSubHeading(Text(kFeatureModifiedHeading), true);
            RepAddHtml(features->ModifiedHtml(*run->m_pVoziRadoSet));
        }
    }
}

/// A picture value as a cell of its bitmap, saved once in the report's picture folder.
CString PictureCell(int value, const wchar_t* prefix) {
    const int number = GetMessageBitmapNumber(value);
    CString name;
    name.Format(L"%s_%d.bmp", prefix, number);
    CString path = RepGetImageFolder() + L"/" + name;
    if (number >= 0)
        SaveResourceBitmapToFile(static_cast<UINT>(number), path);
    return L"<td align=middle><IMG align=center src=\"" + dnReportElement::ImageSource(path) +
           L"\">&nbsp;</td>" + kPictureMarker;
}

/// The two value texts of a row as the report writes them; colours and pictures as cells.
void RowValues(const dnCompareInfo* row, const dncodUnitContext& context, CString& first, CString& second) {
    int a = 0, b = 0;
    if (row->kind == kUnitColour && dncodRecordInts(row, a, b)) {
        first = dncodReportCells::ColourCell(a);
        second = dncodReportCells::ColourCell(b);
        return;
    }
    if (row->kind == kUnitPicture && dncodRecordInts(row, a, b)) {
        first = PictureCell(a, L"refBMP");
        second = PictureCell(b, L"modBMP");
        return;
    }
    dncodValueTexts(row, context, first, second);
    first = first.IsEmpty() ? CString(L"-") : HtmlEscapeCell(first);
    second = second.IsEmpty() ? CString(L"-") : HtmlEscapeCell(second);
}

/// Calls `write` with each row of `group` and its two value texts.
template <class Write>
void ForEachValueRow(const modPropertyDiff* group, const dncodUnitContext& context, Write write) {
    for (int r = 0; r < group->m_rows.GetSize(); ++r) {
        const dnCompareInfo* row = *group->m_rows.ElementAt(r);
        if (!row)
            continue;
        CString first, second;
        RowValues(row, context, first, second);
        write(*row, first, second);
    }
}

/// A value as a cell: a finished cell loses its marker, any other text becomes one.
CString ValueCell(CString value) {
    if (value.Replace(kColourMarker, L"") > 0 || value.Replace(kPictureMarker, L"") > 0)
        return value + L"\r\n";
    return Cell(value);
}

/// The groups with differences of the set `caption`, after the set's heading; none, and no
/// heading, when the set has none.
std::vector<const modPropertyDiff*> BeginSetDetails(dncodComparison* run, int caption) {
    const modPropertySetDiff* record = FindSet(run, caption);
    std::vector<const modPropertyDiff*> groups = Groups(record);
    if (!groups.empty())
        RepAddSubHeading(Message(record->m_first->GetCaptionId()), true);
    return groups;
}

/// The header row `format` with the two documents' titles.
CString TitlesHeader(UINT format, dncodComparison* run) {
    return fdf::FormatTexts(Text(format),
                            {HtmlEscapeCell(Title(run->GetDoc1())), HtmlEscapeCell(Title(run->GetDoc2()))});
}

void WriteFileOrGeneralDetails(dncodComparison* run, int caption, bool groupHeadings) {
    const std::vector<const modPropertyDiff*> groups = BeginSetDetails(run, caption);
    if (groups.empty())
        return;
    const dncodUnitContext context = dncodCurrentUnitContext();
    const CString header = TitlesHeader(kDetailsHeader, run);
    for (const modPropertyDiff* group : groups) {
        RepAddSection(4, groupHeadings ? Message(group->m_first->GetCaptionId()) : CString(), false);
        RepAddTableRow(header);
        ForEachValueRow(group, context,
                        [](const dnCompareInfo& row, const CString& first, const CString& second) {
                            const CString groupText =
                                row.group.IsEmpty() ? CString(L"&nbsp;\r\n") : HtmlEscapeCell(row.group);
                            RepAddTableDataRow(HtmlEscapeCell(row.name) + L" |" + first + L" |" + second +
                                               L" |" + groupText + L" ");
                        });
        RepEndTable();
    }
}

void WriteDocumentOptionDetails(dncodComparison* run) {
    const std::vector<const modPropertyDiff*> groups = BeginSetDetails(run, kCaptionDocumentSet);
    if (groups.empty())
        return;
    const dncodUnitContext context = dncodCurrentUnitContext();
    RepAddSection(5, CString(), false);
    RepAddTableRow(TitlesHeader(kOptionsHeader, run));
    for (const modPropertyDiff* group : groups) {
        std::vector<std::vector<CString>> rows;
        ForEachValueRow(
            group, context, [&rows](const dnCompareInfo& row, const CString& first, const CString& second) {
                rows.push_back({Cell(HtmlEscape(row.name)), ValueCell(first), ValueCell(second),
                                row.group.IsEmpty() ? CString(kEmptyCell) : Cell(HtmlEscape(row.group))});
            });
        RepAddHtml(SpannedBlock(Message(group->m_first->GetCaptionId()), rows));
    }
    RepEndTable();
}

/// Makes the document active, redraws it and saves its picture as `name`.
bool SavePicture(dncodDoc* doc, const wchar_t* name, CString& path) {
    CKvModelDoc* wrapper = Wrapper(doc);
    IModelDoc2* host = wrapper ? wrapper->GetModelDoc2() : nullptr;
    if (!host)
        return false;
    g_pCODApp->ActivateDoc(wrapper);
    host->RedrawDocument();
    return SaveModelViewImage(path, name, host);
}

/// The current view of each document only. The views chosen on Compare Features' report page are
/// that tool's: its pane writes them into its own section of an interactive report, and this
/// section does not repeat them. The parts show what the comparisons found as the sibling tools'
/// own pictures show it: the new and changed features, and over them the new and changed faces,
/// which say more precisely where the parts differ.
void WriteViewPictures(dncodComparison* run) {
    const CString caption1 = HtmlEscape(Text(kFirstDocument) + L" (" + Title(run->GetDoc1()) + L")");
    const CString caption2 = HtmlEscape(Text(kSecondDocument) + L" (" + Title(run->GetDoc2()) + L")");
    dnCompareFeaturesTool* featureTool = dnGetCompareFeaturesTool();
    const std::unique_ptr<dnCompareLook> features =
        run->m_pVoziRadoSet && featureTool ? featureTool->ShowResultColours(*run->m_pVoziRadoSet) : nullptr;
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    const std::unique_ptr<dnCompareLook> faces =
        geometry ? geometry->ShowFaceColours(run->m_pGeomDiffSet) : nullptr;
    CString picture1, picture2;
    const bool saved1 = SavePicture(run->GetDoc1(), L"Current1", picture1);
    const bool saved2 = SavePicture(run->GetDoc2(), L"Current2", picture2);
    if (saved1 && saved2)
        RepAddViewImages(Text(kViewRowLabel), picture1, picture2, caption1, caption2);
}

} // namespace

void GenerateCompareDocsReport(dncodComparison* run, const CString& name) {
    if (!run || !g_pCODApp)
        return;
    const dnResLoader resources;
    const CString language = CKvResourceLocator(g_pCODApp).GetHostLanguage();
    RepWriteTitle(Text(kTitleHeading), language, Text(kReportNameLabel), name, Text(kDocument1Label),
                  DisplayName(run->GetDoc1()), Text(kConfiguration1Label), Configuration(run->GetDoc1()),
                  Text(kDateLabel), Text(kUserLabel), Text(kTitleCaption), CString(), Text(kDocument2Label),
                  DisplayName(run->GetDoc2()), Text(kConfiguration2Label), Configuration(run->GetDoc2()));

    RepSelectSection(REPORT_SECTION_SUMMARY, Text(kSummaryCaption));
    WritePropertySummary(run);
    WriteComparisonResults(run);
    WriteSiblingResults(run);

    RepSelectSection(REPORT_SECTION_HIGH_LEVEL, Text(kDetailsCaption));
    WriteFileOrGeneralDetails(run, kCaptionFileSet, true);
    WriteFileOrGeneralDetails(run, kCaptionGeneralSet, false);
    WriteDocumentOptionDetails(run);

    RepSelectSection(REPORT_SECTION_IMAGES, Text(kViewCaption));
    WriteViewPictures(run);
}

long SaveSilentReport(const CString& reportPath, int overwrite, CString& folder) {
    dncodComparison* run = g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
    if (!run)
        return dncod::kAutoNoComparison;
    const dnResLoader resources;
    const dnSplitPath split(reportPath);
    RepBegin(KeyPath(), Text(dncod::kIdsCaptionProperties));
    int code = REPORT_LOCATION_OK;
    InitReportLocation(split.GetFolder(), split.GetFileName(), overwrite, code);
    if (code == REPORT_LOCATION_OK) {
        GenerateCompareDocsReport(run, split.GetFileName());
        // A report that was not written whole answers the report's code and names no folder,
        // so no package is made from it.
        if (RepWriteReport(REPORT_OPTIONS_LAST))
            folder = RepGetReportFolder();
        else
            code = REPORT_LOCATION_NOT_CREATED;
    }
    RepEnd();
    return code;
}

bool CreateCompareReport(dncodComparison* run, bool noPropertyPage, dncodReportResult& result) {
    if (!run)
        return false;
    const dnResLoader scope;
    RepBegin(KeyPath(), dnLoadToolText(kDncodToolNameText));
    dncodReportNameDlg dialog(KeyPath(), 1);
    CString refused;
    for (;;) {
        // The same refused name given twice ends the loop as a cancel would.
        if (dialog.DoModal() != IDOK || (!refused.IsEmpty() && dialog.GetReportName() == refused)) {
            RepEnd();
            return false;
        }
        result.name = dialog.GetReportName();
        if (IsValidReportName(result.name)) {
            // An existing report of that name is written over, as the sub-tools' reports are.
            RepIsReportNameFree(KeyPath(), result.name);
            if (RepCreateReportFolders(CString(L"%s")))
                break;
        }
        refused = result.name;
    }
    result.option1 = dialog.GetCheck405();
    result.option2 = dialog.GetCheck404();
    run->m_nReportOption = result.option1;
    result.path = RepGetReportFolder();
    if (!noPropertyPage) {
        GenerateCompareDocsReport(run, result.name);
        // The other sections are not added to a report whose pages could not be written.
        if (!RepWriteReport(REPORT_OPTIONS_LAST)) {
            RepEnd();
            return false;
        }
    }
    if (result.option2 == 1)
        RepOpenReport();
    return true;
}
