/*
 * Builds the comparison report from the results held by the registered selection dialog.
 * dnbomWriteReport first checks that application, dialog and both documents exist, then settles
 * the name and asks before replacing anything. Only then does WriteContent hand title, summary,
 * results and pictures to the report writer, which works on one current report, so the order of
 * the calls is the order of the page. Packing into the documents follows the writing, because it
 * takes the finished folder.
 */
#include "tools/bomdiff/dnbomReport.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/package/FolderPackage.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFeature.h"
#include "host/api/ITableAnnotation.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/FileSystem.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDoc.h"
#include "tools/bomdiff/dnbomHost.h"

namespace {

// Takes four pairs of label and count, then a label and a text. The last value is a text because
// it can be the sentence for missing criteria. The arguments in WriteContent must keep this order
// and these types, since a format call does not check them.
const wchar_t kSummaryFormat[] = L"<strong>%s:</strong> %d<br />                                    "
                                 L"<strong>%s:</strong> %d<br />                                    "
                                 L"<strong>%s:</strong> %d<br />                                    "
                                 L"<strong>%s:</strong> %d<br />                                    "
                                 L"<strong>%s:</strong> %s<br />";

CString CommonSettingsKey() {
    return CString(kSettingsBasePath) + L"\\CommonSettings";
}

/// The document's name as the report shows it: its recorded path, its host path, its title.
CString DocumentName(CKvModelDoc* doc) {
    if (doc->HasPathName())
        return doc->GetPathText();
    const CString path = doc->GetPathName();
    return path.IsEmpty() ? doc->GetTitle() : path;
}

bool AskYesNo(UINT id) {
    return AfxMessageBox(dnLoadText(id), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

/// Saves the picture `pictureName` of the document with its chosen BOM selected and framed.
bool SaveBomPicture(dnbomDoc* doc, IBomFeature* bom, const CString& pictureName, CString& picturePath) {
    CKvModelDoc* wrapper = doc->GetDoc();
    IModelDoc2* host = wrapper ? wrapper->GetModelDoc2() : nullptr;
    if (!host)
        return false;
    // The document is brought to the front and its view maximised before the picture is taken.
    if (g_pBOMApp)
        g_pBOMApp->ActivateDoc(wrapper);
    host->RedrawDocument();
    dnbom::SetActiveViewFrameState(host, 1);
    CString name;
    kv::ComPtr<IFeature> feature;
    _bstr_t text;
    if (bom && SUCCEEDED(bom->GetFeature(&feature)) && feature &&
        SUCCEEDED(feature->get_Name(text.GetAddress())) && !!text)
        name = text.GetBSTR();
    // The toggle is switched on only when found off, and only then switched off again below, so
    // the user's setting outlasts the picture.
    VARIANT_BOOL shown = 0;
    host->GetUserPreferenceToggle(kv::host::doc_toggle::kBomView, &shown);
    VARIANT_BOOL done = 0;
    if (!shown)
        host->SetUserPreferenceToggle(kv::host::doc_toggle::kBomView, 1, &done);
    // A null or unnamed BOM leaves the name empty. The outcome of the selection does not decide
    // the answer; that comes from saving the image alone.
    VARIANT_BOOL selected = 0;
    if (IDocExtension* extension = wrapper->GetExtension())
        extension->SelectByID(_bstr_t(name), _bstr_t(L"BOMFEATURE"), 0, 0, 0, 0, 0, nullptr, 0, &selected);
    host->ZoomToSelection();
    // Saved while the selection still stands, since clearing it first would take the chosen BOM's
    // selection out of the picture.
    const bool saved = SaveModelViewImage(picturePath, pictureName, host);
    host->ClearSelection();
    if (!shown)
        host->SetUserPreferenceToggle(kv::host::doc_toggle::kBomView, 0, &done);
    return saved;
}

/// Packs `folder` in a private scratch folder as "<folder name>.ruz" and stores it in `doc`.
bool AttachPackage(CKvModelDoc* doc, const CString& folder) {
    const std::wstring scratch = kv::fs::MakeUniqueFolder(L"CompBOMsPkg");
    if (scratch.empty())
        return false;
    const CString packagePath = CString(scratch.c_str()) + L"/" + dnSplitPath(folder).GetFileName() + L".ruz";
    // The package is stored only if packing succeeded. The outcome is kept in a local so that the
    // scratch folder can be deleted on success and failure alike, but not before the document has
    // taken the file.
    const bool attached = PackFolder(packagePath, folder) == 1 && doc->AttachPackageFile(packagePath) == 1;
    kv::fs::DeleteCreatedPath(scratch);
    return attached;
}

/// The row of a failed-row record: each value escaped for its cell; a "|" that ends a row closes
/// it, so an empty last value gets one more to stay a cell.
CString RowText(const dnbomFailedRow& record) {
    // Values "A1", "Qty", "2" and "" join to "A1|Qty|2|", where the last bar would merely close
    // the row; the extra bar gives "A1|Qty|2||" and keeps the fourth cell. The record must hold at
    // least one value, as back() is read unconditionally.
    CString row;
    for (size_t i = 0; i < record.size(); ++i)
        row += (i ? L"|" : L"") + HtmlEscapeCell(record[i]);
    return record.back().IsEmpty() ? row + L"|" : row;
}

// Relies on the checks of dnbomWriteReport: both records, their wrappers and the application are
// used here without a null test.
void WriteContent(CSelectionsDlg& selections, const CString& reportName) {
    CKvModelDoc* ref = selections.GetRefDoc()->GetDoc();
    CKvModelDoc* mod = selections.GetModDoc()->GetDoc();
    const CString language = CKvResourceLocator(g_pBOMApp).GetHostLanguage();
    RepWriteTitle(dnLoadText(dnbom::kIdsReportTitle), language, dnLoadText(dnbom::kIdsReportName) + L"|",
                  reportName, dnLoadText(dnbom::kIdsRefDocument) + L"|", DocumentName(ref),
                  dnLoadText(dnbom::kIdsRefConfiguration) + L"|", ref->GetActiveConfigurationName(),
                  dnLoadText(dnbom::kIdsDateLabel) + L"|", dnLoadText(dnbom::kIdsUserLabel) + L"|",
                  dnLoadText(dnbom::kIdsTitleSection), dnLoadText(dnbom::kIdsIndexWords),
                  dnLoadText(dnbom::kIdsModDocument) + L"|", DocumentName(mod),
                  dnLoadText(dnbom::kIdsModConfiguration) + L"|", mod->GetActiveConfigurationName());

    const CString criteria = selections.GetCriteriaForFailedRows();
    CString failedLine;
    // Without criteria the count of failed rows is not shown, only a sentence saying so. Otherwise
    // the loaded text must take an integer and then a string, in every language.
    if (criteria.IsEmpty())
        failedLine = dnLoadText(dnbom::kIdsNoCriteria);
    else
        failedLine.Format(dnLoadText(dnbom::kIdsFailedRowsLine).GetString(),
                          int(selections.m_FailedRows.size()), criteria.GetString());
    CString summary;
    summary.Format(kSummaryFormat, dnLoadText(dnbom::kIdsMissingColumns).GetString(),
                   int(selections.m_MissingColumns.GetSize()),
                   dnLoadText(dnbom::kIdsExtraColumns).GetString(), int(selections.m_ExtraColumns.GetSize()),
                   dnLoadText(dnbom::kIdsMissingRows).GetString(), int(selections.m_MissingRows.GetSize()),
                   dnLoadText(dnbom::kIdsExtraRows).GetString(), int(selections.m_ExtraRows.GetSize()),
                   dnLoadText(dnbom::kIdsFailedRows).GetString(), HtmlEscape(failedLine).GetString());
    RepSelectSection(REPORT_SECTION_SUMMARY, dnLoadText(dnbom::kIdsSummary));
    RepAddHtml(summary);

    RepSelectSection(REPORT_SECTION_RESULTS, dnLoadText(dnbom::kIdsResults));
    const CString empty = dnLoadText(dnbom::kIdsEmptyEntry);
    const std::pair<UINT, const CStringArray*> lists[] = {
        {dnbom::kIdsMissingColumns, &selections.m_MissingColumns},
        {dnbom::kIdsExtraColumns, &selections.m_ExtraColumns},
        {dnbom::kIdsMissingRows, &selections.m_MissingRows},
        {dnbom::kIdsExtraRows, &selections.m_ExtraRows}};
    // An empty list gets no paragraph here; its count of 0 is still in the summary.
    for (const auto& [label, entries] : lists)
        if (entries->GetSize() > 0)
            RepAddHtml(dnbomListParagraph(dnLoadText(label), *entries, empty));
    if (!selections.m_FailedRows.empty()) {
        RepAddHtml(L"<strong>" + dnLoadText(dnbom::kIdsFailedRows) + L":</strong>");
        RepAddSection(4, CString(), false);
        // The heading fixes the column order: criterion value, column name, reference value,
        // modified value. The records must hold their values in the same order to line up.
        RepAddTableRow(HtmlEscapeCell(criteria) + L"|" + dnLoadText(dnbom::kIdsColumnName) + L"|" +
                       dnLoadText(dnbom::kIdsRefValue) + L"|" + dnLoadText(dnbom::kIdsModValue));
        for (const dnbomFailedRow& record : selections.m_FailedRows)
            RepAddTableDataRow(RowText(record));
        RepEndTable();
    }

    RepSelectSection(REPORT_SECTION_IMAGES, dnLoadText(dnbom::kIdsImages));
    const CString refCaption = dnLoadText(dnbom::kIdsRefPicture) + L" (" + HtmlEscape(ref->GetTitle()) + L")";
    const CString modCaption = dnLoadText(dnbom::kIdsModPicture) + L" (" + HtmlEscape(mod->GetTitle()) + L")";
    CString refPicture, modPicture;
    // Two separate statements, so a failed reference picture does not keep the second from being
    // tried.
    const bool refSaved =
        SaveBomPicture(selections.GetRefDoc(), selections.GetRefBOMFeat(), L"RefBOM", refPicture);
    const bool modSaved =
        SaveBomPicture(selections.GetModDoc(), selections.GetModBOMFeat(), L"ModBOM", modPicture);
    // Pictures go in as a pair or not at all. The file names must follow the picture names passed
    // above, "RefBOM" and "ModBOM".
    if (refSaved && modSaved)
        RepAddViewImages(CString(), L"RefBOM.jpg", L"ModBOM.jpg", refCaption, modCaption);
    // Taking the pictures left the modified document active and both views maximised; the
    // reference document comes back to the front before the windows are tiled.
    g_pBOMApp->ActivateDoc(ref);
    dnfckvFrame::TileWindows(1);
}

} // namespace

// Entries "A" and "" with the placeholder "empty" read on the page as the label, then A, a comma,
// and the word empty in angle brackets, closed by a full stop. The brackets are written as
// entities so that a browser does not take them for a tag.
CString dnbomListParagraph(const CString& label, const CStringArray& entries, const CString& empty) {
    CString html = L"<strong>" + HtmlEscape(label) + L":</strong>";
    for (int i = 0; i < entries.GetSize(); ++i) {
        html += i == 0 ? L" " : L", ";
        html +=
            entries[i].IsEmpty() ? L"<em>&lt;" + HtmlEscape(empty) + L"&gt;</em>" : HtmlEscape(entries[i]);
    }
    return html + L".<br />";
}

dnbomReportResult_e dnbomWriteReport(const CString& baseName, const CString& packageBaseIn, int attach,
                                     int open) {
    dnResLoader resources;
    CSelectionsDlg* selections = dnbomStartedApp() ? g_pBOMApp->GetSelectionsDlg() : nullptr;
    if (!selections || !selections->GetRefDoc() || !selections->GetModDoc() ||
        !selections->GetRefDoc()->GetDoc() || !selections->GetModDoc()->GetDoc())
        return dnbomReportNotReady;
    const CString title = dnLoadText(dnbom::kIdsToolTitle);
    const CString key = CommonSettingsKey();
    RepBegin(key, title);
    const CString reportName = baseName + L" - " + title;
    const CString packageBase = packageBaseIn + L" - " + title;
    if (!IsValidReportName(reportName)) {
        AfxMessageBox(dnLoadText(dnbom::kIdsBadReportName), MB_OK);
        return dnbomReportBadName;
    }
    const bool free = RepIsReportNameFree(key, reportName);
    CKvModelDoc* ref = selections->GetRefDoc()->GetDoc();
    CKvModelDoc* mod = selections->GetModDoc()->GetDoc();
    const CString packageName = reportName + L".ruz";
    // Stored packages matter only when attaching is asked. The name tested comes from baseName,
    // while AttachPackage names its file after the folder, so the last part of the package base
    // has to be the same base name for the two to agree.
    const bool attached = attach && (ref->IsFileStored(packageName) || mod->IsFileStored(packageName));
    UINT question = 0;
    // A free name with no stored package needs no question. A taken name with `attach` set but
    // nothing stored asks kIdsReplaceAttach; without `attach` it asks kIdsReplaceFolder.
    if (free && attached)
        question = dnbom::kIdsAttachedExists;
    else if (!free && attached)
        question = dnbom::kIdsReplaceBoth;
    else if (!free)
        question = attach ? dnbom::kIdsReplaceAttach : dnbom::kIdsReplaceFolder;
    // Asked before the report folders are made, so a refusal returns without reaching that step.
    if (question && !AskYesNo(question))
        return dnbomReportDeclined;
    if (!RepCreateReportFolders(dnLoadText(dnbom::kIdsFolderFailed)))
        return dnbomReportFolderFailed;
    WriteContent(*selections, reportName);
    // A report that was not written whole is neither packed nor opened.
    if (!RepWriteReport(REPORT_OPTIONS_LAST))
        return dnbomReportFolderFailed;
    dnbomReportResult_e result = dnbomReportWritten;
    // AttachPackage stands first in the condition so that it runs for both documents; with the
    // operands swapped, a failure on the first would skip the second. A failed package does not
    // stop the report from being opened.
    if (attach)
        for (CKvModelDoc* doc : {ref, mod})
            if (!AttachPackage(doc, packageBase) && result == dnbomReportWritten)
                result = dnbomReportPackageFailed;
    if (open)
        RepOpenReport();
    return result;
}
