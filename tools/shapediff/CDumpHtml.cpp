/*
 * Writes the result of a comparison held by a CDiffSet as an HTML report: a title, the results,
 * pictures of the views, and the options in force. CreateReport drives the run: it opens the
 * report writer, settles on a name, lets the Write methods add their sections in order, then has
 * the whole report written before it packs or opens it. The Write methods share no data with each
 * other; they read the diff set and its two documents, and pass text to the Rep functions.
 * Pictures are the one part that disturbs the user's session, since documents are activated and
 * cameras turned to take them. Small helpers at the top read texts, settings and document names.
 */
#include "tools/shapediff/CDumpHtml.h"

#include "comparebase/dnfdfSettings.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnViewNameMap.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Utf.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/FacePairInfo.h"
#include "tools/shapediff/dngdfReportHtml.h"
#include "tools/shapediff/dngdfUnitText.h"
#include "tools/shapediff/gdfFaceColor.h"
#include "tools/shapediff/gdfSmallDialogs.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// String resource ids, so a value may change only together with the resource it loads. Some are
// also used by the volume comparison under other names, for instance 110, 111 and 112 for the
// three operations. The enum is unscoped on purpose of use: its members pass to DumpText and mix
// in conditional expressions without a cast.
enum ReportText : UINT {
    kToolName = 97,
    kHeading = 98,
    kTitleCaption = 2816,
    kResultsCaption = 2817,
    kPicturesCaption = 2818,
    kOptionsCaption = 2819,
    kIndexTitleSuffix = 2821,
    kReportNameLabel = 488,
    kDocument1Label = 487,
    kConfiguration1Label = 2897,
    kDocument2Label = 489,
    kConfiguration2Label = 2898,
    kDateLabel = 485,
    kUserLabel = 486,
    kFaceHeading = 99,
    kFaceHeader = 100,
    kUniqueFaces = 101,
    kModifiedFaces = 102,
    kFaceCancelled = 177,
    kFaceFailed = 178,
    kFaceIdentical = 234,
    kFaceDisjoint = 235,
    kVolumeHeading = 103,
    kVolumeHeader = 104,
    kAMinusB = 110,
    kBMinusA = 111,
    kIntersection = 112,
    kFailedOperations = 2828,
    kMassHeading = 134,
    kMassHeader = 135,
    kAreaRow = 136,
    kVolumeRow = 137,
    kCentreRow = 138,
    kDocumentsHeading = 142,
    kDocumentsHeader = 143,
    kCheckNotRun = 139,
    kCheckPassed = 140,
    kCheckFailed = 141,
    kLegendTitle = 2812,
    kNewFacesLabel = 29,
    kChangedFacesLabel = 30,
    kIntersectionLabel = 31,
    kAMinusBLabel = 32,
    kBMinusALabel = 34,
    kCurrentViewLabel = 249,
    kDocument1Caption = 2888,
    kDocument2Caption = 2889,
    kResultCaption = 2890,
    kNo = 250,
    kYes = 251,
    kBodyCheckOption = 252,
    kFaceOption = 253,
    kVolumeOption = 254,
    kPositionOption = 255,
    kAngleOption = 256,
    kReplaceFolder = 2815,
    kFolderNotMade = 2820,
    kBadName = 2884,
    kPackageExistsNewFolder = 2899,
    kPackageExistsOldFolder = 2900,
    kReplaceFolderAndPackages = 2901,
};

CString DumpText(UINT id) {
    return LoadResString(id);
}

// RepBegin, the name dialog and the test for a free report name must all receive this same path,
// so that they work from one settings key.
CString CommonKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
}

CSettingsKey* Tool() {
    return m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr;
}

// The fallback is returned when there is no application object or no settings key, and also when
// the read leaves the value untouched. The result of the read is not looked at, so a caller that
// must tell a missing setting from a stored one needs a fallback that is never stored.
int ToolInt(const wchar_t* name, int fallback) {
    int value = fallback;
    if (CSettingsKey* key = Tool())
        key->GetIntValue(name, value);
    return value;
}

double ToolDouble(const wchar_t* name, double fallback) {
    double value = fallback;
    if (CSettingsKey* key = Tool())
        key->GetDoubleValue(name, value);
    return value;
}

// Without settings the colour is 0, which is black.
COLORREF ToolColour(const wchar_t* name) {
    COLORREF value = 0;
    if (CSettingsKey* key = Tool())
        key->GetColorValue(name, value);
    return value;
}

CString ToolText(const wchar_t* name) {
    CString value;
    if (CSettingsKey* key = Tool())
        key->GetStringValue(name, value);
    return value;
}

// The list is read from the settings at each call. GetViewNames and the picture loop both go
// through here, so the names and the pictures follow the same order.
std::vector<CString> ViewIds() {
    return kv::view_names::SplitViewIdList(ToolText(L"ViewIDList"));
}

// An empty result means that no name was found. GetViewNames relies on this to give up the list of
// names.
CString ViewName(const CString& id) {
    CString name;
    if (m_pTheApp)
        m_pTheApp->GetViewNameFromViewID(id, name);
    return name;
}

/// What the report names a document by, everywhere: the user's file (the file a private copy was
/// made from, else the name the caller gave, else its path), absolute and without "." or "..".
CString DocumentName(CAddInDoc* doc) {
    CString path = doc->GetSourcePath();
    if (path.IsEmpty())
        path = doc->GetGivenPath();
    if (path.IsEmpty())
        path = doc->GetPathName();
    if (path.IsEmpty())
        return path;
    // Through UTF-8, so that no locale conversion can refuse a name.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(kv::ToUtf8(LPCWSTR(path)), error);
    if (error)
        return path;
    // The path is normalised as text alone, without looking at the disk, so the file need not
    // exist and links are not resolved. For example, C:\parts\..\old\a.x becomes C:\old\a.x.
    return CString(kv::FromUtf8(absolute.lexically_normal().string()).c_str());
}

// Tells whether an operation gave an answer that can be counted. Codes 0 and 6 qualify and get a
// row in the volume table; with any other code the operation is listed among the failed ones
// instead.
bool Produced(int code) {
    return code == 0 || code == 6;
}

/// Makes `doc` the active document and lets its view show the model before a picture.
void PrepareView(CAddInDoc* doc) {
    if (m_pTheApp)
        m_pTheApp->ActivateDoc(doc);
    IModelDoc2* host = doc->GetModelDoc2();
    if (host)
        host->RefreshGraphics();
    CKvGraphicsView* view = doc->FindChildByHostObject();
    if (IModelView* model = view ? view->GetModelView() : nullptr)
        model->ZeroCall(0);
}

// Redraws the model first, so that the picture shows its present state, then saves it under the
// given name and hands back the file's path. False means there is no picture, and callers then
// leave out the matching row of the report.
bool SavePicture(CAddInDoc* doc, const CString& name, CString& path) {
    if (!doc || !doc->GetModelDoc2())
        return false;
    doc->GetModelDoc2()->RedrawDocument();
    return SaveModelViewImage(path, name, doc->GetModelDoc2());
}

/// A view's camera, kept while the standard-view pictures turn it.
struct KeptView {
    CKvGraphicsView* view = nullptr;
    CAddInDoc* doc = nullptr;
    double orientation[16] = {};
    double scale = 1.0;
    double translation[3] = {};
};

} // namespace

// In a silent run the name, package and open choices come from the arguments; otherwise the
// dialog's answers replace all three. False means that no complete report came out: the user
// cancelled, the name was refused, the writing failed or a package could not be attached.
bool CDumpHtml::CreateReport(bool silent, CString name, CString packageBase, int package, int openReport) {
    if (!m_pDiffSet)
        return false;
    // Nothing written is not a report: the caller must not take it for one.
    if (!m_pDiffSet->m_pDocA || !m_pDiffSet->m_pDocB)
        return false;
    const dnResLoader resources;
    CWaitCursor wait;
    RepBegin(CommonKeyPath(), DumpText(kToolName));
    CString reportName;
    if (silent) {
        // The tool's name is appended before the check, so the folder and package tests see the
        // full name, as in "Gear - " followed by the tool name.
        reportName = name + L" - " + DumpText(kToolName);
        m_package = package != 0;
        if (!CheckReportName(package, reportName)) {
            RepEnd();
            return false;
        }
    } else {
        const bool fromCopies = !m_pDiffSet->m_pDocA->GetSourcePath().IsEmpty() ||
                                !m_pDiffSet->m_pDocB->GetSourcePath().IsEmpty();
        // The dialog object is made once, outside the loop, and shown again after a refused name.
        // The loop ends only by cancelling or by a name that CheckReportName accepts.
        dngdfReportNameDlg dialog(CommonKeyPath(), fromCopies ? 0 : 1, nullptr, dngdfReportNameDlg::kIds);
        for (;;) {
            if (dialog.DoModal() != IDOK) {
                RepEnd();
                return false;
            }
            reportName = dialog.GetReportName();
            openReport = dialog.GetCheck404();
            package = dialog.GetCheck405();
            // Acceptance also creates the report folders, so nothing may be written to the report
            // before this call has succeeded.
            if (CheckReportName(package, reportName))
                break;
        }
        m_package = package != 0;
    }
    (void)packageBase; // the package is made from the report folder itself
    WriteTitle(reportName);
    WriteResults();
    WritePictures();
    WriteOptions();
    // A report that was not written whole is neither packed nor opened.
    if (!RepWriteReport(REPORT_OPTIONS_LAST)) {
        RepEnd();
        return false;
    }
    if (m_package) {
        const CString folder = RepGetReportFolder();
        bool attached = true;
        // AttachPackage stands on the left so that it runs for the second document even if the
        // first one failed. With the operands swapped, a false value would skip the call.
        for (CAddInDoc* doc : {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB})
            attached = doc->AttachPackage(folder) && attached;
        if (!attached) {
            RepEnd();
            return false;
        }
    }
    if (openReport == 1)
        RepOpenReport();
    return true;
}

// Checks the name, asks before replacing anything, and finally creates the folders. The order
// matters: the free-name test has to come before the folders are made, and a refusal has to leave
// before that step. On false the dialog run asks for another name, while a silent run ends.
bool CDumpHtml::CheckReportName(int package, const CString& name) {
    const dnResLoader resources;
    if (!IsValidReportName(name)) {
        AfxMessageBox(DumpText(kBadName).GetString(), MB_OK, 0);
        return false;
    }
    const bool newFolder = RepIsReportNameFree(CommonKeyPath(), name);
    // Stays false when no package is wanted, so an attached file of that name raises no question
    // then. One document holding such a file is enough to ask.
    bool attached = false;
    if (package && m_pDiffSet)
        for (CAddInDoc* doc : {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB})
            attached = attached || (doc && doc->HasAttachedFile(name + L".ruz"));
    // Zero means there is nothing to ask. For example, with an existing folder, a package wanted
    // and no attached file, the question is kReplaceFolderAndPackages; with a new folder and an
    // attached file it is kPackageExistsNewFolder; with a new folder and no attached file the user
    // is not asked.
    UINT question = 0;
    if (!newFolder)
        question = attached ? kPackageExistsOldFolder : package ? kReplaceFolderAndPackages : kReplaceFolder;
    else if (attached)
        question = kPackageExistsNewFolder;
    if (question && AfxMessageBox(DumpText(question).GetString(), MB_YESNO, 0) != IDYES)
        return false;
    return RepCreateReportFolders(DumpText(kFolderNotMade));
}

void CDumpHtml::WriteTitle(const CString& reportName) {
    if (!m_pDiffSet || !m_pDiffSet->m_pDocA || !m_pDiffSet->m_pDocB)
        return;
    const dnResLoader resources;
    CAddInDoc* a = m_pDiffSet->m_pDocA;
    CAddInDoc* b = m_pDiffSet->m_pDocB;
    const CString language = CKvResourceLocator(m_pTheApp).GetHostLanguage();
    RepWriteTitle(DumpText(kHeading), language, DumpText(kReportNameLabel), reportName,
                  DumpText(kDocument1Label), DocumentName(a), DumpText(kConfiguration1Label),
                  a->GetActiveConfigurationName(), DumpText(kDateLabel), DumpText(kUserLabel),
                  DumpText(kTitleCaption), DumpText(kIndexTitleSuffix), DumpText(kDocument2Label),
                  DocumentName(b), DumpText(kConfiguration2Label), b->GetActiveConfigurationName());
}

// Faces, volumes, mass properties, documents and face pairs appear in the report in the order of
// these calls, all within the section selected here.
void CDumpHtml::WriteResults() {
    if (!m_pDiffSet || !m_pDiffSet->m_pDocA || !m_pDiffSet->m_pDocB)
        return;
    const dnResLoader resources;
    RepSelectSection(REPORT_SECTION_RESULTS, DumpText(kResultsCaption));
    WriteFaceResults();
    WriteVolumeResults();
    // One assembly among the two documents is enough to leave the mass table out.
    if (!m_pDiffSet->m_pDocA->IsAssembly() && !m_pDiffSet->m_pDocB->IsAssembly())
        WriteMassProperties();
    WriteDocuments();
    WriteFacePairs();
}

// A comparison that never ran leaves no trace in the report, a completed one gives a table of
// counts, and any other outcome gives a heading with one sentence.
void CDumpHtml::WriteFaceResults() {
    CAddInDoc* a = m_pDiffSet->m_pDocA;
    CAddInDoc* b = m_pDiffSet->m_pDocB;
    switch (m_pDiffSet->m_FaceStatus) {
    case kDiffNotRun:
        return;
    case kDiffCompared:
        RepAddSection(3, DumpText(kFaceHeading), true);
        RepAddTableRow(DumpText(kFaceHeader));
        // A bar separates the cells, and the first number belongs to A, the second to B. With 4
        // unique faces in A and 2 in B, the row reads caption, 4, 2.
        RepAddTableDataRow(fdf::FormatCounts(DumpText(kUniqueFaces) + L" |%d|%d",
                                             a->GetUniqueFaces().GetSize(), b->GetUniqueFaces().GetSize()));
        RepAddTableDataRow(fdf::FormatCounts(DumpText(kModifiedFaces) + L" |%d|%d",
                                             a->GetModifiedFaces().GetSize(),
                                             b->GetModifiedFaces().GetSize()));
        RepEndTable();
        return;
    default: {
        UINT message = 0;
        switch (m_pDiffSet->m_FaceStatus) {
        case kDiffCancelled:
            message = kFaceCancelled;
            break;
        case kDiffFailed:
            message = kFaceFailed;
            break;
        case kDiffIdentical:
            message = kFaceIdentical;
            break;
        case kDiffDisjoint:
            message = kFaceDisjoint;
            break;
        default:
            break;
        }
        RepAddSubHeading(DumpText(kFaceHeading), true);
        // The message is still 0 for a status that has no face text, such as kDiffNoSolid. The
        // test keeps 0 from being looked up as a resource, and the paragraph is then empty.
        RepAddHtml(L"<p>" + (message ? DumpText(message) : CString()) + L"</p>\r\n");
        return;
    }
    }
}

// Reports by volume status: nothing when the stage never ran, counts of bodies when it completed,
// and reasons or a status sentence otherwise. Only a completed run has its bodies counted, because
// CompareVolumes fills the lists only in that case.
void CDumpHtml::WriteVolumeResults() {
    // One record per Boolean, so that the table and the failure list go through the operations in
    // the same order. The bodies of B minus A are counted in B's document, where CompareVolumes
    // puts them; the other two lists belong to the diff set.
    struct Operation {
        UINT caption;
        int code;
        int bodies;
    } const operations[] = {
        {kAMinusB, m_pDiffSet->m_nAMinusBError, m_pDiffSet->m_AMinusBBodies.GetCount()},
        {kBMinusA, m_pDiffSet->m_nBMinusAError, m_pDiffSet->m_pDocB->GetBMinusABodies().GetCount()},
        {kIntersection, m_pDiffSet->m_nIntersectError, m_pDiffSet->m_IntersectBodies.GetCount()},
    };
    // With all set, every operation is listed whatever its code. The failed status needs this,
    // because CompareVolumes also sets it when the results contradict each other, and the separate
    // codes may then show no error.
    auto failures = [&](bool all) {
        CString html = DumpText(kFailedOperations);
        for (const Operation& operation : operations)
            if (all || !Produced(operation.code))
                html += L"<br>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp" + DumpText(operation.caption);
        return html + L"<br><br>";
    };
    switch (m_pDiffSet->m_VolumeStatus) {
    case kDiffNotRun:
        return;
    case kDiffCompared: {
        RepAddSection(2, DumpText(kVolumeHeading), true);
        // A completed run may still contain failed operations. With codes 0, 6 and 3, the first
        // two get rows in the table and the third is named in the list above it.
        bool failed = false;
        for (const Operation& operation : operations)
            failed = failed || !Produced(operation.code);
        if (failed)
            RepAddHtml(failures(false));
        RepAddTableRow(DumpText(kVolumeHeader));
        for (const Operation& operation : operations)
            if (Produced(operation.code))
                RepAddTableDataRow(fdf::FormatCount(DumpText(operation.caption) + L" |%d", operation.bodies));
        RepEndTable();
        return;
    }
    case kDiffFailed: {
        RepAddSubHeading(DumpText(kVolumeHeading), true);
        RepAddHtml(failures(true));
        // Why each operation failed: the kernel's message, or that its results did not add up.
        CString reasons = HtmlEscape(m_pDiffSet->GetVolumeStatusText());
        // The line breaks are turned into markup only after the text has been escaped; the other
        // way round, the new tags would be escaped as well and show up as text.
        reasons.Replace(L"\r\n", L"<br>");
        if (!reasons.IsEmpty())
            RepAddHtml(L"<p>" + reasons + L"</p>\r\n");
        return;
    }
    default:
        RepAddSubHeading(DumpText(kVolumeHeading), true);
        RepAddHtml(L"<p>" + HtmlEscape(m_pDiffSet->GetVolumeStatusText()) + L"</p>\r\n");
        return;
    }
}

// Both documents are measured first, because whether a row appears depends on the two values
// together.
void CDumpHtml::WriteMassProperties() {
    dngdfUnitText units;
    double centre[2][3] = {};
    double volume[2] = {}, area[2] = {}, mass[2] = {};
    CAddInDoc* docs[2] = {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB};
    for (int i = 0; i < 2; ++i)
        docs[i]->GetMassProperties(centre[i], volume[i], area[i], mass[i]);
    RepAddSection(3, DumpText(kMassHeading), true);
    RepAddTableRow(DumpText(kMassHeader));
    auto row = [](UINT label, const CString& first, const CString& second) {
        RepAddTableDataRow(DumpText(label) + L" |" + HtmlEscapeCell(first) + L" |" + HtmlEscapeCell(second) +
                           L" ");
    };
    row(kAreaRow, units.Power(area[0], 2), units.Power(area[1], 2));
    // The volume row is dropped only if both volumes are zero. With 0 in A and some volume in B it
    // is written, and A's cell shows the zero.
    if (volume[0] != 0 || volume[1] != 0)
        row(kVolumeRow, units.Power(volume[0], 3), units.Power(volume[1], 3));
    CString centres[2];
    // A centre means nothing without mass, so a mass of 0.0001 or less gives a dash. With masses 0
    // and 0.35 the row shows a dash and a point; with two dashes it is left out.
    for (int i = 0; i < 2; ++i)
        centres[i] = mass[i] > 0.0001 ? units.Point(centre[i][0], centre[i][1], centre[i][2]) : CString(L"-");
    if (centres[0] != L"-" || centres[1] != L"-")
        row(kCentreRow, centres[0], centres[1]);
    RepEndTable();
}

void CDumpHtml::WriteDocuments() {
    CAddInDoc* docs[2] = {m_pDiffSet->m_pDocA, m_pDiffSet->m_pDocB};
    // The check counts only if both documents have a result. If just one was checked, both rows
    // say that the check was not run.
    const bool checked = docs[0]->HasBodyCheckResult() && docs[1]->HasBodyCheckResult();
    RepAddSection(2, DumpText(kDocumentsHeading), true);
    RepAddTableRow(DumpText(kDocumentsHeader));
    for (CAddInDoc* doc : docs) {
        // A result of exactly 1 is a pass, and any other value counts as failed.
        const UINT check = !checked                         ? kCheckNotRun
                           : doc->GetBodyCheckResult() == 1 ? kCheckPassed
                                                            : kCheckFailed;
        RepAddTableDataRow(HtmlEscapeCell(DocumentName(doc)) + L" |" + DumpText(check) + L" ");
    }
    RepEndTable();
}

// The two arrays run in parallel: entry j of A's modified faces is paired with entry j of B's.
// Code that sorts or removes entries in one of them must do the same in the other, or the tables
// will set unrelated faces side by side.
void CDumpHtml::WriteFacePairs() {
    DNFpArray<dngdfKvFace*>& modifiedA = m_pDiffSet->m_pDocA->GetModifiedFaces();
    DNFpArray<dngdfKvFace*>& modifiedB = m_pDiffSet->m_pDocB->GetModifiedFaces();
    if (modifiedA.GetSize() == 0 || modifiedB.GetSize() == 0)
        return;
    RepAddSubHeading(DumpText(kModifiedFaces), true);
    if (m_pDiffSet->m_FaceStatus != kDiffCompared)
        return;
    // The shorter array sets the limit, so with 5 and 4 faces four tables are written and no index
    // runs past an end.
    const int pairs = std::min(modifiedA.GetSize(), modifiedB.GetSize());
    for (int j = 0; j < pairs; ++j) {
        const FacePairInfo info(*modifiedA.ElementAt(j), *modifiedB.ElementAt(j));
        const gdf::FacePairTable table = gdf::MakeFacePairTable(info, j, true);
        RepAddSection(3, table.title, false);
        RepAddTableRow(table.header);
        for (const CString& row : table.rows)
            RepAddTableDataRow(row);
        RepEndTable();
    }
}

void CDumpHtml::WriteColourLegend() {
    const dnResLoader resources;
    RepAddSection(2, DumpText(kLegendTitle), false);
    RepAddColorRow(DumpText(kNewFacesLabel), ToolColour(L"NewFacesColor"));
    RepAddColorRow(DumpText(kChangedFacesLabel), ToolColour(L"ChangedFacesColor"));
    RepAddColorRow(DumpText(kIntersectionLabel), ToolColour(L"IntersectBodyColor"));
    RepAddColorRow(DumpText(kAMinusBLabel), ToolColour(L"Part1SubtractColor"));
    RepAddColorRow(DumpText(kBMinusALabel), ToolColour(L"Part2SubtractColor"));
    RepEndTable();
}

// Appends to the array, so the caller passes an empty one. The current view comes first, followed
// by the views of the settings list unless Details is 0.
void CDumpHtml::GetViewNames(CStringArray& names) {
    const dnResLoader resources;
    names.Add(DumpText(kCurrentViewLabel));
    const int details = Tool() ? ToolInt(L"Details", -1) : 1;
    if (details != 0)
        for (const CString& id : ViewIds())
            names.Add(ViewName(id));
    // One missing name empties the whole list. With three listed views the array holds four names;
    // if one of them is empty it ends with none, and WritePictures then sets no view names.
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i].IsEmpty()) {
            names.RemoveAll();
            return;
        }
}

// Takes the current views first, before any camera is turned, and the listed views after that. The
// result document, if there is one, gets its own row with a single picture each time.
void CDumpHtml::WritePictures() {
    if (!m_pDiffSet || !m_pDiffSet->m_pDocA || !m_pDiffSet->m_pDocB)
        return;
    const dnResLoader resources;
    CAddInDoc* a = m_pDiffSet->m_pDocA;
    CAddInDoc* b = m_pDiffSet->m_pDocB;
    CAddInDoc* result = m_pDiffSet->m_pResultDoc;
    const int details = ToolInt(L"Details", -1);
    const CString caption1 = HtmlEscape(DumpText(kDocument1Caption) + L" (" + DocumentName(a) + L")");
    const CString caption2 = HtmlEscape(DumpText(kDocument2Caption) + L" (" + DocumentName(b) + L")");
    const CString resultCaption = HtmlEscape(DumpText(kResultCaption));
    // Must be read before the first PrepareView, which activates the document it is given. Read
    // later, this would be the document pictured last and not the one the user was working in.
    CAddInDoc* active = m_pTheApp ? m_pTheApp->GetActiveDoc() : nullptr;

    RepSelectSection(REPORT_SECTION_IMAGES, DumpText(kPicturesCaption));
    WriteColourLegend();
    // The object is used only through its lifetime. It needs a name so that it lasts until the
    // method returns, across all the pictures; an unnamed one would be destroyed at the end of
    // this statement.
    const LegendFaceColours colours(m_pDiffSet);
    CString image1, image2;
    PrepareView(a);
    const bool saved1 = SavePicture(a, L"Current1", image1);
    PrepareView(b);
    const bool saved2 = SavePicture(b, L"Current2", image2);
    CStringArray names;
    GetViewNames(names);
    // A single entry is just the current view, which needs no list of names.
    if (names.GetSize() > 1) {
        CStringArray escaped;
        for (int i = 0; i < names.GetSize(); ++i)
            escaped.Add(HtmlEscape(names[i]));
        RepSetViewNames(escaped);
    }
    const CString currentLabel = HtmlEscape(DumpText(kCurrentViewLabel));
    // A row compares two pictures side by side, so if either could not be saved the whole row is
    // left out.
    if (saved1 && saved2)
        RepAddViewImages(currentLabel, image1, image2, caption1, caption2);
    if (result) {
        CString image;
        PrepareView(result);
        if (SavePicture(result, L"Current", image))
            RepAddViewImages(currentLabel, image, CString(), resultCaption, CString());
    }
    // Everything below turns the cameras and is done only if Details is exactly 1. A missing
    // setting reads as -1 and ends here, with only the current views pictured.
    if (details != 1)
        return;

    std::vector<KeptView> kept;
    auto keep = [&](CAddInDoc* doc) {
        KeptView view;
        view.doc = doc;
        view.view = doc->FindChildByHostObject();
        // A view enters the list only if it exists and its camera could be read. The restoring
        // loop at the end therefore uses the pointer without testing it.
        if (view.view && view.view->GetViewTransform(view.orientation, view.scale, view.translation))
            kept.push_back(view);
    };
    if (m_pDiffSet->m_FaceStatus == kDiffCompared) {
        keep(a);
        keep(b);
    }
    if (result && m_pDiffSet->m_VolumeStatus == kDiffCompared)
        keep(result);
    CAddInDoc* leader = active == b || active == result ? active : a;
    for (const CString& id : ViewIds()) {
        if (IModelDoc2* host = leader->GetModelDoc2()) {
            // The id is decimal text and is turned into a number here; text that does not start
            // with a number would give 0.
            host->ShowNamedView(_bstr_t(L""), static_cast<LONG>(wcstol(id.GetString(), nullptr, 10)));
        }
        // Twice: the first pass may move a view whose own change moves the others again. The
        // pictures follow the leader whether or not the user's views do.
        const BYTE viewSync = m_pDiffSet->m_bViewSync;
        m_pDiffSet->m_bViewSync = 1;
        if (CKvGraphicsView* view = leader->FindChildByHostObject())
            for (int pass = 0; pass < 2; ++pass)
                m_pDiffSet->SyncViews(view->GetModelView());
        // The user's setting is put back before the pictures are taken. Nothing between the two
        // assignments may leave the loop body, or the views would stay coupled against the user's
        // choice.
        m_pDiffSet->m_bViewSync = viewSync;
        const CString label = HtmlEscape(ViewName(id));
        CString pair1, pair2;
        PrepareView(a);
        const bool first = SavePicture(a, id + L"1", pair1);
        PrepareView(b);
        const bool second = SavePicture(b, id + L"2", pair2);
        if (first && second)
            RepAddViewImages(label, pair1, pair2, caption1, caption2);
        if (result) {
            CString image;
            PrepareView(result);
            if (SavePicture(result, id, image))
                RepAddViewImages(label, image, CString(), resultCaption, CString());
        }
    }
    // Runs after the last picture, since each listed view turns the cameras again.
    for (KeptView& view : kept) {
        view.view->SetViewTransform(view.orientation, view.scale, view.translation);
        if (IModelDoc2* host = view.doc->GetModelDoc2())
            host->RefreshGraphics();
    }
}

// The values are read from the settings at the moment of writing, not from the diff set, so the
// section shows the options as they stand when the report is made.
void CDumpHtml::WriteOptions() {
    const dnResLoader resources;
    dngdfUnitText units(8);
    RepSelectSection(REPORT_SECTION_OPTIONS, DumpText(kOptionsCaption));
    RepAddSection(2, CString(), false);
    // Any value other than 0 reads as yes, and that includes the -1 used when a setting cannot be
    // read.
    auto yesNo = [](int value) { return DumpText(value != 0 ? kYes : kNo); };
    RepAddTableDataRow(DumpText(kBodyCheckOption) + L" |" + yesNo(ToolInt(L"CheckBody", -1)) + L" ");
    RepAddTableDataRow(DumpText(kFaceOption) + L" |" + yesNo(ToolInt(L"DoVedovaziZuro", -1)) + L" ");
    RepAddTableDataRow(DumpText(kVolumeOption) + L" |" + yesNo(ToolInt(L"DoVolumeDiff", -1)) + L" ");
    RepAddTableDataRow(DumpText(kPositionOption) + L" |" +
                       HtmlEscapeCell(units.Length(ToolDouble(L"PosTolerance", -1.0))) + L" ");
    RepAddTableDataRow(DumpText(kAngleOption) + L" |" +
                       HtmlEscapeCell(units.Angle(ToolDouble(L"AngleTolerance", -1.0))) + L" ");
    RepEndTable();
}
