// The comparison report of a dnfdfDiffSet: the report folder, its title, summary, feature
// tables, difference details, colour legend and view pictures.
#include "tools/featurecompare/dnfdfDiffSet.h"

#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfSettings.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnViewNameMap.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "pageframework/report/dnReportElement.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/featurecompare/dnTreeNode.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfReportHtml.h"
#include "tools/featurecompare/dnfdfReportNameDlg.h"
#include "tools/featurecompare/dnfdfResultPane.h"

#include <vector>

namespace {

// Numbers of the string resources that Text() loads for the report. The order here carries no
// meaning, but a changed number loads a different string.
enum ReportText : UINT {
    kReportSuffix = 438,
    kBadName = 1052,
    kReplaceFolder = 497,
    kAttachmentExistsNewFolder = 1191,
    kAttachmentExistsOldFolder = 1192,
    kReplaceFolderWithBinder = 1193,
    kFolderNotMade = 502,
    kTitleCaption = 498,
    kTitleHeading = 389,
    kReportNameLabel = 488,
    kPart1Label = 487,
    kConfig1Label = 1189,
    kPart2Label = 489,
    kConfig2Label = 1190,
    kDateLabel = 485,
    kUserLabel = 486,
    kToolName = 503,
    kResultsCaption = 499,
    kSummaryHeading = 390,
    kSummaryHeader = 391,
    kUniqueRow = 393,
    kModifiedRow = 392,
    kUnchangedRow = 394,
    kNotComparedRow = 395,
    kUniqueHeading = 396,
    kModifiedHeading = 397,
    kDetailsHeading = 398,
    kViewCaption = 500,
    kLegendHeading = 490,
    kNewFeatureLabel = 29,
    kChangedFeatureLabel = 30,
    kCurrentViewTitle = 399,
    kPart1ImagePrefix = 1036,
    kPart2ImagePrefix = 1035,
};

CString Text(UINT id) {
    return LoadResString(id);
}

CString CommonKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kFdfCommonSettingsName;
}

// `value` starts as the fallback, so the fallback comes back untouched when there is no
// application object or no settings key. Both readers of "bAdditionalViewsOpt" pass -1, which lets
// them tell that case from a stored 0 or 1.
int ToolInt(const wchar_t* name, int fallback) {
    int value = fallback;
    if (g_pFDFApp && g_pFDFApp->GetSettingsKey())
        g_pFDFApp->GetSettingsKey()->GetIntValue(name, value);
    return value;
}

// Gives 0 when there is no application object or settings key. dnfdfResultColours takes 0 as "do
// not paint", so pure black cannot serve as a highlight colour.
COLORREF ToolColour(const wchar_t* name) {
    COLORREF value = 0;
    if (g_pFDFApp && g_pFDFApp->GetSettingsKey())
        g_pFDFApp->GetSettingsKey()->GetColorValue(name, value);
    return value;
}

CString ToolText(const wchar_t* name) {
    CString value;
    if (g_pFDFApp && g_pFDFApp->GetSettingsKey())
        g_pFDFApp->GetSettingsKey()->GetStringValue(name, value);
    return value;
}

/// The view ids of "ViewIDList" in their order, empty pieces left out.
std::vector<CString> ReportViewIds() {
    return kv::view_names::SplitViewIdList(ToolText(L"ViewIDList"));
}

// The name stays empty when there is no application object. GetModelViewStringArrayInReport drops
// its whole list on an empty name.
CString ViewName(const CString& id) {
    CString name;
    if (g_pFDFApp)
        g_pFDFApp->GetViewNameFromViewID(id, name);
    return name;
}

/// What the report shows as a part's name: the stored path text, else the host's path, else the
/// title.
CString PartDisplayName(dnfdfDoc* doc) {
    if (doc->HasPathName())
        return doc->GetPathText();
    CString path = doc->GetPathName();
    return path.IsEmpty() ? doc->GetTitle() : path;
}

void RefreshGraphics(dnfdfDoc* doc) {
    if (IModelDoc2* host = doc->GetModelDoc2())
        host->RefreshGraphics();
}

void ActivateAndRefresh(dnfdfDoc* doc) {
    if (g_pFDFApp)
        g_pFDFApp->ActivateDoc(doc);
    RefreshGraphics(doc);
}

/// A part's view before its current-view picture.
void PrepareCurrentView(dnfdfDoc* doc) {
    ActivateAndRefresh(doc);
    dnfdfZeroCallOnView(doc);
}

// `path` is an output that the capture fills. The host redraws first, so that the picture shows
// the colours and the orientation set just before the call. On false no picture may be added for
// this document.
bool SaveViewImage(CString& path, const CString& name, dnfdfDoc* doc) {
    if (name.IsEmpty() || !doc)
        return false;
    if (IModelDoc2* host = doc->GetModelDoc2())
        host->RedrawDocument();
    return SaveModelViewImage(path, name, doc->GetModelDoc2());
}

int Count(const dnFeatureList& list) {
    return list.GetSize();
}

} // namespace

// Keeps its own copies of the two document pointers and the pane pointer, so the destructor works
// on the same objects that were painted here. It owns none of them: the documents and the pane
// must outlive this object. Either document may be null.
dnfdfResultColours::dnfdfResultColours(const dnfdfDiffSet& set)
    : m_docs{set.GetDocument1(), set.GetDocument2()}, m_pane(set.GetResultDlg()) {
    const COLORREF added = ToolColour(L"NewFeatureColor");
    const COLORREF changed = ToolColour(L"ChangedFeatureColor");
    for (dnfdfDoc* doc : m_docs) {
        if (!doc)
            continue;
        if (added != 0)
            doc->ColourFeatures(added, doc->UniqueFeatures(), true);
        if (changed != 0)
            doc->ColourFeatures(changed, doc->ModifiedFeatures(), true);
    }
}

// The features get their own colours back first and the pane selects its nodes last, so the
// restore cannot paint over the renewed highlight.
dnfdfResultColours::~dnfdfResultColours() {
    for (dnfdfDoc* doc : m_docs)
        if (doc)
            doc->RestoreResultColours();
    dnfdfReselectResultNodes(m_pane);
}

// In silent mode the caller gives the name, the binder flag and the open flag; a name "Lid"
// becomes "Lid - " plus the suffix text. Otherwise the dialog supplies all three and the arguments
// are overwritten. A refused silent name or a cancelled dialog closes with RepEnd what RepBegin
// opened. Without both documents nothing is started.
void dnfdfDiffSet::OutputHTMLReport(bool silent, CString name, CString packageBase, int binder, int open) {
    if (!m_doc1 || !m_doc2)
        return;
    const dnResLoader scope;
    // The flag is 1 only when neither part has a stored path; one part with a path is enough for
    // 0.
    const int dialogFlag = !m_doc1->HasPathName() && !m_doc2->HasPathName() ? 1 : 0;
    RepBegin(CommonKeyPath(), Text(kToolName));
    CString reportName;
    if (silent) {
        reportName = name + L" - " + Text(kReportSuffix);
        // The package is made from the report folder itself; the caller's base only named it.
        (void)packageBase;
        m_addToBinder = binder;
        if (!ReportInit(binder, reportName)) {
            RepEnd();
            return;
        }
    } else {
        // Built once outside the loop, so a name that ReportInit refuses brings back the same
        // dialog object. The loop ends only on Cancel or when ReportInit accepts the name and has
        // made the folders.
        dnfdfReportNameDlg dialog(CommonKeyPath(), dialogFlag);
        for (;;) {
            if (dialog.DoModal() != IDOK) {
                RepEnd();
                return;
            }
            reportName = dialog.GetReportName();
            m_addToBinder = dialog.GetCheck405();
            open = dialog.GetCheck404();
            if (ReportInit(m_addToBinder, reportName))
                break;
        }
    }
    // A report that was not written whole is neither packed nor opened.
    if (!OutputHTMLBody(reportName))
        return;
    // Runs after the report is written, because the package is made from the finished folder. Both
    // documents get the same package. The results are not looked at, so a package that could not
    // be stored does not keep the report from opening.
    if (m_addToBinder == 1) {
        const CString folder = RepGetReportFolder();
        m_doc1->AddToDesignBinder(folder);
        m_doc2->AddToDesignBinder(folder);
    }
    if (open == 1)
        RepOpenReport();
}

// Works in three steps: the name must be valid, the user must agree to what would be replaced, and
// only then are the folders made. A false result ends a silent report, while in the dialog path it
// leads back to the dialog.
bool dnfdfDiffSet::ReportInit(int binder, CString name) {
    if (!IsValidReportName(name)) {
        AfxMessageBox(Text(kBadName).GetString(), MB_OK, 0);
        return false;
    }
    const bool newFolder = RepIsReportNameFree(CommonKeyPath(), name);
    // The extension must stay the same as the one AddToDesignBinder gives its package, or an
    // existing attachment would not be found here.
    const CString package = name + L".ruz";
    // With binder 0 the documents are not asked at all. One document that already holds the
    // package is enough to raise the question.
    const bool attached =
        binder != 0 && (m_doc1->HasBinderAttachment(package) || m_doc2->HasBinderAttachment(package));
    // At most one question is asked, and 0 means there is nothing to confirm. A free name without
    // an attachment passes silently. A taken name with binder 0 asks kReplaceFolder; with the
    // binder on it asks kReplaceFolderWithBinder, or kAttachmentExistsOldFolder when the package
    // is already attached.
    UINT question = 0;
    if (newFolder)
        question = attached ? UINT{kAttachmentExistsNewFolder} : 0u;
    else if (attached)
        question = kAttachmentExistsOldFolder;
    else
        question = binder != 0 ? kReplaceFolderWithBinder : kReplaceFolder;
    if (question && AfxMessageBox(Text(question).GetString(), MB_YESNO, 0) != IDYES)
        return false;
    return RepCreateReportFolders(Text(kFolderNotMade));
}

// Needs both documents; OutputHTMLReport checks that before calling. The title, the results
// section and the picture section are built in this order, and each RepSelectSection directs the
// calls after it, so moving a block would move its content to another section. The files are
// written by the last call.
long dnfdfDiffSet::OutputHTMLBody(CString name) {
    const dnResLoader scope;
    const CString part1 = PartDisplayName(m_doc1);
    const CString part2 = PartDisplayName(m_doc2);
    const CString language = CKvResourceLocator(g_pFDFApp).GetHostLanguage();
    RepWriteTitle(Text(kTitleHeading), language, Text(kReportNameLabel), name, Text(kPart1Label), part1,
                  Text(kConfig1Label), m_doc1->GetActiveConfigurationName(), Text(kDateLabel),
                  Text(kUserLabel), Text(kTitleCaption), CString(), Text(kPart2Label), part2,
                  Text(kConfig2Label), m_doc2->GetActiveConfigurationName());

    RepSelectSection(REPORT_SECTION_RESULTS, Text(kResultsCaption));
    RepAddSection(3, Text(kSummaryHeading), true);
    RepAddTableRow(Text(kSummaryHeader));
    const int unique1 = m_doc1->GetNumUniqueFeats(), unique2 = m_doc2->GetNumUniqueFeats();
    const int modified1 = m_doc1->GetNumModifiedFeats(), modified2 = m_doc2->GetNumModifiedFeats();
    RepAddTableDataRow(fdf::FormatCounts(Text(kUniqueRow), unique1, unique2));
    RepAddTableDataRow(fdf::FormatCounts(Text(kModifiedRow), modified1, modified2));
    RepAddTableDataRow(fdf::FormatCounts(Text(kUnchangedRow), Count(m_doc1->GetSameFeatures()),
                                         Count(m_doc2->GetSameFeatures())));
    RepAddTableDataRow(fdf::FormatCounts(Text(kNotComparedRow), Count(m_doc1->GetNotComparedFeatures()),
                                         Count(m_doc2->GetNotComparedFeatures())));
    RepEndTable();
    // A table is written as soon as one side has an entry: counts of 0 and 3 still give the unique
    // table, while 0 and 0 leave out the heading as well.
    if (unique1 > 0 || unique2 > 0) {
        RepAddSubHeading(Text(kUniqueHeading), true);
        RepAddHtml(OutputHTMLUniqueDiffResults());
    }
    if (modified1 > 0 || modified2 > 0) {
        RepAddSubHeading(Text(kModifiedHeading), true);
        RepAddHtml(OutputHTMLModifiedDiffResults());
        RepAddSubHeading(Text(kDetailsHeading), true);
        RepAddHtml(OutputHTMLDiffDetails());
    }

    RepSelectSection(REPORT_SECTION_IMAGES, Text(kViewCaption));
    AddColorLegendTable();
    DumpJPG();
    return RepWriteReport(REPORT_OPTIONS_LAST) ? 1 : 0;
}

// Reads the same two settings that dnfdfResultColours paints with. Both places must keep using the
// same names, or the legend would no longer explain the pictures.
void dnfdfDiffSet::AddColorLegendTable() {
    const dnResLoader scope;
    RepAddSection(2, Text(kLegendHeading), false);
    RepAddColorRow(Text(kNewFeatureLabel), ToolColour(L"NewFeatureColor"));
    RepAddColorRow(Text(kChangedFeatureLabel), ToolColour(L"ChangedFeatureColor"));
    RepEndTable();
}

void dnfdfDiffSet::GetModelViewStringArrayInReport(CStringArray& titles) {
    const dnResLoader scope;
    titles.Add(Text(kCurrentViewTitle));
    if (ToolInt(L"bAdditionalViewsOpt", -1) != 0)
        for (const CString& id : ReportViewIds())
            titles.Add(ViewName(id));
    // The list is all or nothing: one missing name empties it, including the current-view title.
    // Three titles with the second one empty give 0 entries, and DumpJPG then sets no view names.
    for (int i = 0; i < titles.GetSize(); ++i)
        if (titles[i].IsEmpty()) {
            titles.RemoveAll();
            return;
        }
}

// Pictures the current view of both parts and then, if wanted, each listed named view. It changes
// the active document, the feature colours and the view orientations. The views are put back at
// the end and the colours when `colours` goes out of scope.
void dnfdfDiffSet::DumpJPG() {
    if (!m_doc1 || !m_doc2 || !g_pFDFApp)
        return;
    const dnResLoader scope;
    // Escaped once here, because a document title may hold characters that HTML treats as markup.
    // The same captions then serve every picture pair.
    const CString caption1 = HtmlEscape(Text(kPart1ImagePrefix) + L" (" + m_doc1->GetTitle() + L")");
    const CString caption2 = HtmlEscape(Text(kPart2ImagePrefix) + L" (" + m_doc2->GetTitle() + L")");
    // Must be read before PrepareCurrentView, which activates each document in turn and so changes
    // the answer.
    CKvModelDoc* active = g_pFDFApp->GetActiveDoc();
    // Lives until the method returns, so the early return after the current views restores the
    // feature colours too.
    const dnfdfResultColours colours(*this);

    CString image1, image2;
    PrepareCurrentView(m_doc1);
    const bool saved1 = SaveViewImage(image1, L"Current1", m_doc1);
    PrepareCurrentView(m_doc2);
    CStringArray titles;
    GetModelViewStringArrayInReport(titles);
    // With only the current-view title, or an emptied list, there is no set of views to name.
    if (titles.GetSize() > 1) {
        CStringArray escaped;
        for (int i = 0; i < titles.GetSize(); ++i)
            escaped.Add(HtmlEscape(titles[i]));
        RepSetViewNames(escaped);
    }
    const bool saved2 = SaveViewImage(image2, L"Current2", m_doc2);
    // Pictures are added in pairs only; when one side fails, the other side's picture is left out
    // as well.
    if (saved1 && saved2)
        RepAddViewImages(HtmlEscape(Text(kCurrentViewTitle)), image1, image2, caption1, caption2);

    const int changed = m_doc1->GetNumModifiedFeats() + m_doc1->GetNumUniqueFeats() +
                        m_doc2->GetNumModifiedFeats() + m_doc2->GetNumUniqueFeats();
    // Named views are taken only for the value 1, so the fallback -1 also stops here. They are
    // skipped as well when all four counts are 0, since no feature would be coloured in them.
    if (ToolInt(L"bAdditionalViewsOpt", -1) != 1 || changed <= 0)
        return;
    struct SavedView {
        CKvGraphicsView* view = nullptr;
        double orientation[16] = {};
        double scale = 1.0;
        double translation[3] = {};
        bool saved = false;
    } views[2];
    dnfdfDoc* docs[2] = {m_doc1, m_doc2};
    // Both transforms are read before the loop below turns a view. `saved` stays false when a
    // document has no view or its transform could not be read, and the restore then leaves that
    // view alone.
    for (int side = 0; side < 2; ++side) {
        views[side].view = docs[side]->FindChildByHostObject();
        if (views[side].view)
            views[side].saved = views[side].view->GetViewTransform(views[side].orientation, views[side].scale,
                                                                   views[side].translation);
    }
    // The views turn in the document that was active before the pictures; the other follows.
    dnfdfDoc* leader = active == m_doc2 ? m_doc2 : m_doc1;
    for (const CString& id : ReportViewIds()) {
        if (IModelDoc2* host = leader->GetModelDoc2()) {
            // The id text is read as a decimal number; text that does not begin with one gives 0.
            host->ShowNamedView(_bstr_t(L""), static_cast<LONG>(wcstol(id.GetString(), nullptr, 10)));
        }
        // The other part's view has to follow before either picture is taken, or the pair would
        // show two different orientations.
        if (CKvGraphicsView* view = leader->FindChildByHostObject())
            SyncroniseViews(view);
        CString pair1, pair2;
        ActivateAndRefresh(m_doc1);
        // The side digit comes last in the file name, so id "7" gives "71" and "72" and two
        // different ids cannot end up with the same name.
        const bool first = SaveViewImage(pair1, id + L"1", m_doc1);
        ActivateAndRefresh(m_doc2);
        const bool second = SaveViewImage(pair2, id + L"2", m_doc2);
        if (first && second)
            RepAddViewImages(HtmlEscape(ViewName(id)), pair1, pair2, caption1, caption2);
    }
    // Puts back the views as they were before the named views. The refresh runs for both
    // documents, even where no transform was saved.
    for (int side = 0; side < 2; ++side) {
        if (views[side].saved)
            views[side].view->SetViewTransform(views[side].orientation, views[side].scale,
                                               views[side].translation);
        RefreshGraphics(docs[side]);
    }
}

CString dnfdfDiffSet::OutputHTMLUniqueDiffResults() {
    if (!m_doc1 || !m_doc2)
        return CString();
    const dnResLoader scope;
    return fdf::OutputHTMLFeatureTable(m_doc1->GetUniqueFeatures(), m_doc2->GetUniqueFeatures(), false);
}

CString dnfdfDiffSet::OutputHTMLModifiedDiffResults() {
    if (!m_doc1 || !m_doc2)
        return CString();
    const dnResLoader scope;
    return fdf::OutputHTMLFeatureTable(m_doc1->GetModifiedFeatures(), m_doc2->GetModifiedFeatures(), true);
}

CString dnfdfDiffSet::OutputHTMLDiffDetails() {
    if (!m_doc1 || !m_doc2)
        return CString();
    const dnResLoader scope;
    CString html;
    // Part 1's list is enough: the matching adds modified features in pairs, one to each part, so
    // walking part 2 as well would write each pair twice. A feature without a collector has no
    // details and is passed over.
    const dnFeatureList modified = m_doc1->GetModifiedFeatures();
    for (int i = 0; i < modified.GetSize(); ++i)
        if (dnDiffCollector* collector = GetDiffCollector(*modified.ElementAt(i)))
            html += fdf::OutputHTMLDetails(*collector);
    return html;
}
