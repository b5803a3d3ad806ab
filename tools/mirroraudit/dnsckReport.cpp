/*
 * Takes a symmetry check's results from the name dialog to a written, packed and opened report,
 * and lets the shared report dialogs read and change the tool document's view list. GenerateReport
 * drives the flow: it checks the documents, opens a report session with RepBegin, loads the stored
 * views, repeats the name dialog until a location is accepted, then has the sections filled and
 * written. The Rep functions carry the session between calls, so the Write methods belong between
 * RepBegin and RepEnd. Chosen views live in two places: named ones in the document's view list,
 * standard ones in the tool's settings.
 */
#include "tools/mirroraudit/dnsckReport.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/package/FolderPackage.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IBody.h"
#include "host/api/IModelDoc.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/dialogs/dnReportOptionsDlg.h"
#include "pageframework/dialogs/dnReportShell.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Format.h"
#include "platform/win32/FileSystem.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckKvAsmDoc.h"
#include "tools/mirroraudit/dnsckReportIds.h"
#include "tools/mirroraudit/dnsckSettings.h"

namespace {

// Has the value of the Windows IDHELP button id, which OnCommand looks for.
constexpr int kHelp = 9;
constexpr unsigned kNameHelpTopic = 1078;
constexpr int kHtmlHelpContext = 15;

const dnReportCheckTexts kSckCheckTexts{370, 372, 371, 373, 374, 375};

// GenerateReport and PrepareLocation both take the key from here, so the dialog, the session and
// the location check work on the same one.
CString CommonKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
}

CString Number(int value) {
    return CString(kv::Format(L"%d", value).c_str());
}

/// A row of two cells: the label text and a value taken from outside the tool.
void AddRow(UINT label, const CString& value) {
    // The bar parts the two cells of a row. The label is the tool's own resource text and goes in
    // as it is; only the value is escaped.
    RepAddTableDataRow(dnLoadToolText(label) + L"|" + HtmlEscapeCell(value));
}

/// The comma-separated entries of a "ViewIDList" value.
std::vector<CString> ViewNumbers(const CString& list) {
    // Empty entries are skipped: "1,,7," gives "1" and "7". The second comma stands where an entry
    // would start, and after the last one start equals the length, which ends the loop.
    std::vector<CString> numbers;
    int start = 0;
    while (start < list.GetLength()) {
        int end = list.Find(L',', start);
        // The last entry has no comma after it and runs to the end of the text; start then lands
        // one past the length and the loop stops.
        if (end < 0)
            end = list.GetLength();
        const CString entry = list.Mid(start, end - start);
        if (!entry.IsEmpty())
            numbers.push_back(entry);
        start = end + 1;
    }
    return numbers;
}

/// The tool's settings key, or null.
CSettingsKey* Settings() {
    return g_pSCKApp ? g_pSCKApp->GetSettingsKey() : nullptr;
}

int AdditionalViews() {
    // Stays 0 without a settings key, so the additional views then count as switched off. The
    // value is read anew on each call, which lets a change made in the options dialog reach the
    // report being prepared.
    int value = 0;
    if (CSettingsKey* key = Settings())
        key->GetIntValue(L"AdditionalViewsOpt", value);
    return value;
}

CString ViewIdList() {
    CString value;
    if (CSettingsKey* key = Settings())
        key->GetStringValue(L"ViewIDList", value);
    return value;
}

// Gives an empty name when there is no application object; GetViewCaptions answers an empty name
// by dropping all captions.
CString StandardViewName(const CString& number) {
    CString name;
    if (g_pSCKApp)
        g_pSCKApp->GetViewMaps().GetViewNameFromViewID(number, name);
    return name;
}

} // namespace

// ---- the add-view dialog's view of the document ----

std::vector<CString> dnsckReportViews::GetCustomViewNames() const {
    std::vector<CString> names;
    // The named views belong to the host side of the same object, reached by a cast across its
    // bases. A null document or one of another type gives null and so an empty list.
    CKvModelDoc* host = dynamic_cast<CKvModelDoc*>(m_document);
    if (!host)
        return names;
    CStringArray list;
    host->GetCustomViewNames(list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i]);
    return names;
}

std::vector<CString> dnsckReportViews::CopyViewIDList() const {
    std::vector<CString> names;
    if (!m_document)
        return names;
    CStringArray list;
    m_document->CopyViewIDList(list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i]);
    return names;
}

void dnsckReportViews::SetViewIDList(const std::vector<CString>& names) {
    if (!m_document)
        return;
    CStringArray list;
    for (const CString& name : names)
        list.Add(name);
    m_document->SetViewIDList(list);
}

// ---- the dialogs ----

dnsckReportNameDlg::dnsckReportNameDlg(const CString& keyPath, dnsckDoc* document, int package, CWnd* parent)
    : CReportNameDlg(keyPath, package, parent), m_document(document) {}

// Runs on top of the open name dialog, before anything is written, so the choices made here
// already apply to this report.
void dnsckReportNameDlg::OnOptions() {
    dnsckRunReportOptions(m_document);
}

BOOL dnsckReportNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Help is dealt with here and reported as handled, so the base class sees only the other
    // commands.
    if (LOWORD(wParam) == kHelp) {
        dnResLoader scope;
        GetHelpInstance()->ShowContextHelp(kNameHelpTopic, ResourceFilePath(kSckHelpFileText),
                                           kHtmlHelpContext);
        return TRUE;
    }
    return CReportNameDlg::OnCommand(wParam, lParam);
}

int dnsckRunReportOptions(dnsckDoc* document) {
    // The dialog needs the application's settings key and view maps; without them the call answers
    // as if the user had cancelled.
    if (!g_pSCKApp)
        return IDCANCEL;
    dnResLoader scope;
    dnsckReportViews views(document);
    dnReportOptionsDlg dialog(kSckReportOptions, g_pSCKApp->GetSettingsKey(), &views,
                              g_pSCKApp->GetViewMaps());
    return static_cast<int>(dialog.DoModal());
}

// ---- the generator ----

dnsckReportGenerator::dnsckReportGenerator(dnsckDoc* document)
    : m_document(document), m_hostDocument(dynamic_cast<CKvModelDoc*>(document)) {}

bool dnsckReportGenerator::CanGenerate() {
    // The Write methods use both document pointers without testing them, so this check has to pass
    // first. The host pointer is null when the tool document is not a CKvModelDoc.
    if (!m_document || !m_document->GetPMPage() || !m_hostDocument || !m_hostDocument->GetModelDoc2())
        return false;
    // The host is told a report is about to be written; nothing below depends on its answer.
    m_hostDocument->GetModelDoc2()->NotifyDocument();
    return true;
}

bool dnsckReportGenerator::GenerateReport() {
    dnResLoader scope;
    // Refused before RepBegin, so there is no session to end here; each later way out goes through
    // RepEnd.
    if (!CanGenerate())
        return false;
    const CString keyPath = CommonKeyPath();
    dnsckReportNameDlg dialog(keyPath, m_document, 1);
    RepBegin(keyPath, dnLoadToolText(323));
    // Must come before the dialog is shown, because its options button works on the document's
    // view list that is filled here.
    LoadUserViews();
    for (;;) {
        if (dialog.DoModal() != IDOK) {
            RepEnd();
            return false;
        }
        // A refused location brings up the same dialog object again; only an accepted one leaves
        // the loop.
        if (PrepareLocation(dialog.GetCheck405() != 0, dialog.GetReportName()))
            break;
    }
    const bool package = dialog.GetCheck405() != 0;
    // A report that was not written whole is neither packed nor opened.
    const bool written = WriteSections(dialog.GetReportName());
    if (package && written) {
        // Packed in a folder of this process's own, so that nothing beside the report is touched.
        const std::wstring scratch = kv::fs::MakeUniqueFolder(L"MirrorAuditPkg");
        // An empty path means that no folder could be made: the package is left out, while the
        // report itself stays and can still be opened.
        if (!scratch.empty()) {
            const CString packagePath = CString(scratch.c_str()) + L"/" + dialog.GetReportName() + L".ruz";
            if (PackFolder(packagePath, RepGetReportFolder()) == 1)
                m_hostDocument->AttachPackageFile(packagePath);
            // Comes after the attach call, which is given a path inside this folder, and runs
            // whether or not the packing succeeded.
            kv::fs::DeleteCreatedPath(scratch);
        }
    }
    // Opened while the session still stands, since RepEnd follows.
    if (dialog.GetCheck404() == 1 && written)
        RepOpenReport();
    RepEnd();
    return false;
}

bool dnsckReportGenerator::PrepareLocation(bool package, const CString& name) {
    return dnCheckReportNameAndLocation(CommonKeyPath(), m_hostDocument, package, name, kSckCheckTexts);
}

bool dnsckReportGenerator::WriteSections(const CString& name) {
    CString document = m_hostDocument->GetPathText();
    // A document without a path is named by its title. The qualified call takes the CKvModelDoc
    // title even if a derived class overrides GetTitle.
    if (document.IsEmpty())
        document = m_hostDocument->CKvModelDoc::GetTitle();
    const CString language = CKvResourceLocator(g_pSCKApp).GetHostLanguage();
    RepWriteTitle(dnLoadToolText(327), language, dnLoadToolText(358), name, dnLoadToolText(359), document,
                  dnLoadToolText(364), m_hostDocument->GetActiveConfigurationName(), dnLoadToolText(360),
                  dnLoadToolText(361), dnLoadToolText(362), dnLoadToolText(363), L"", L"", L"", L"");
    WriteOptions();
    if (dynamic_cast<dnsckKvAsmDoc*>(m_document))
        WriteAssemblyResults();
    else
        WritePartResults();
    WriteViewImages();
    // The calls above fill the sections; this result decides in GenerateReport whether the report
    // may be packed and opened.
    return RepWriteReport(REPORT_OPTIONS_LAST);
}

void dnsckReportGenerator::WriteOptions() {
    // Works on a copy of the settings, or on default values when there is no application object or
    // it has no settings.
    const dnsckSettingValues values =
        g_pSCKApp && g_pSCKApp->GetSettings() ? *g_pSCKApp->GetSettings() : dnsckSettingValues();
    const bool assembly = dynamic_cast<dnsckKvAsmDoc*>(m_document) != nullptr;
    RepSelectSection(REPORT_SECTION_OPTIONS, dnLoadToolText(497));
    RepAddSection(2, L"", false);
    RepAddTableRow(dnLoadToolText(447));
    // 0 gives text 498, 1 gives 499 and any other value 500.
    const UINT definition = values.planeDefinition == 0 ? 498 : values.planeDefinition == 1 ? 499 : 500;
    RepAddTableDataRow(dnLoadToolText(501) + L"|" + dnLoadToolText(definition));
    if (assembly) {
        // Only -1, the value of VARIANT_TRUE, selects text 138; every other value selects 139.
        RepAddTableDataRow(dnLoadToolText(140) + L"|" +
                           dnLoadToolText(values.treatSubAsmAsComponent == -1 ? 138 : 139));
        RepAddColorRow(dnLoadToolText(506), values.symmetricComponentColor);
        RepAddColorRow(dnLoadToolText(507), values.unsymmetricComponentColor);
    } else {
        RepAddColorRow(dnLoadToolText(502), values.uniqueFaceColor);
        RepAddColorRow(dnLoadToolText(503), values.symmetricFaceColor);
        RepAddColorRow(dnLoadToolText(504), values.unsymmetricFaceColor);
        // The body is named only where the part has several, to tell which one was checked. Its
        // name comes from the model, hence the escaping AddRow; a null name becomes an empty cell.
        if (m_document->HasSeveralBodies() && m_document->GetBody()) {
            _bstr_t name;
            m_document->GetBody()->get_Name(name.GetAddress());
            AddRow(505, CString(name.GetBSTR() ? name.GetBSTR() : L""));
        }
    }
    RepEndTable();
}

void dnsckReportGenerator::WritePartResults() {
    RepSelectSection(REPORT_SECTION_RESULTS, dnLoadToolText(365));
    RepAddSection(2, L"", false);
    RepAddTableRow(dnLoadToolText(448));
    const int unique = m_document->GetUniqueCount(), symmetric = m_document->GetSymmetricCount(),
              unsymmetric = m_document->GetUnsymmetricCount();
    // Needs at least one symmetric face: counts of 0 unique, 12 symmetric and 0 unsymmetric give
    // text 328, while three zeros give 329.
    const bool fully = unique + unsymmetric == 0 && symmetric > 0;
    RepAddTableDataRow(dnLoadToolText(325) + L"|" + dnLoadToolText(fully ? 328 : 329));
    RepAddTableDataRow(dnLoadToolText(449) + L"|" + Number(unique));
    RepAddTableDataRow(dnLoadToolText(450) + L"|" + Number(symmetric));
    RepAddTableDataRow(dnLoadToolText(451) + L"|" + Number(unsymmetric));
    RepEndTable();
}

void dnsckReportGenerator::WriteAssemblyResults() {
    auto* assembly = dynamic_cast<dnsckKvAsmDoc*>(m_document);
    const int pairs = assembly ? assembly->GetSymmetricPairCount() : 0;
    const int unmatched = assembly ? assembly->GetUnmatchedCount() : 0;
    RepSelectSection(REPORT_SECTION_RESULTS, dnLoadToolText(365));
    RepAddSection(2, L"", false);
    RepAddTableRow(dnLoadToolText(448));
    // The same rule for components: 4 pairs with nothing unmatched give text 328; one unmatched
    // component, or no pairs, gives 329.
    RepAddTableDataRow(dnLoadToolText(325) + L"|" + dnLoadToolText(pairs > 0 && unmatched == 0 ? 328 : 329));
    RepAddTableDataRow(dnLoadToolText(452) + L"|" + Number(pairs));
    RepAddTableDataRow(dnLoadToolText(453) + L"|" + Number(unmatched));
    RepEndTable();
}

// Keeps the order current view, named views, standard views, the same in which WriteViewImages
// hands them to the capture.
void dnsckReportGenerator::GetViewCaptions(CStringArray& captions) {
    captions.RemoveAll();
    captions.Add(dnLoadToolText(366));
    if (AdditionalViews()) {
        CStringArray names;
        m_document->CopyViewIDList(names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            captions.Add(names[i]);
        for (const CString& number : ViewNumbers(ViewIdList()))
            captions.Add(StandardViewName(number));
    }
    for (INT_PTR i = 0; i < captions.GetSize(); ++i)
        if (captions[i].IsEmpty()) {
            // One nameless view empties the whole list, so that no partly labelled list is passed
            // on; WriteViewImages then sets no view names.
            captions.RemoveAll();
            return;
        }
}

void dnsckReportGenerator::WriteViewImages() {
    IModelDoc2* model = m_hostDocument->GetModelDoc2();
    if (!model)
        return;
    const CString current = dnLoadToolText(366);
    RepSelectSection(REPORT_SECTION_IMAGES, dnLoadToolText(367));
    CString image;
    if (SaveModelViewImage(image, L"Current", model))
        RepAddViewImages(HtmlEscape(current), image, L"", L"", L"");
    CStringArray captions;
    GetViewCaptions(captions);
    // A single caption is just the current view and needs no list. With two named views and one
    // standard view there are 4, and all are escaped first.
    if (captions.GetSize() > 1) {
        CStringArray escaped;
        for (INT_PTR i = 0; i < captions.GetSize(); ++i)
            escaped.Add(HtmlEscape(captions[i]));
        RepSetViewNames(escaped);
    }
    // Also guards the use of g_pSCKApp below: without the application object AdditionalViews gives
    // 0 and the method ends here.
    if (!AdditionalViews())
        return;
    CStringArray names;
    m_document->CopyViewIDList(names);
    std::vector<CString> named;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        named.push_back(names[i]);
    dnCaptureAdditionalViews(m_hostDocument, current, named, ViewIdList(), g_pSCKApp->GetViewMaps(),
                             [&](const CString& caption, const CString& imageName) {
                                 // The caption arrives unescaped and is escaped for the page here.
                                 // A view whose picture cannot be saved is left out, and the
                                 // callback reports nothing back.
                                 if (SaveModelViewImage(image, imageName, model))
                                     RepAddViewImages(HtmlEscape(caption), image, L"", L"", L"");
                             });
}

void dnsckReportGenerator::LoadUserViews() {
    if (!m_document || !m_hostDocument)
        return;
    CStringArray names;
    m_hostDocument->GetCustomViewNames(names);
    CString stored;
    // The stored list is read only when the model has named views; otherwise it stays empty.
    if (names.GetSize() > 0 && Settings())
        Settings()->GetStringValue(L"UserDefinedViewList", stored);
    CStringArray kept;
    for (const CString& name : dnKeepListedViews(names, stored))
        kept.Add(name);
    // Set even when nothing was kept, so that the document does not go on with an earlier choice.
    m_document->SetViewIDList(kept);
}
