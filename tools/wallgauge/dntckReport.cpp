/*
 * Writes the thickness report, either from the page with dialogs or from a script with a given
 * path. Both ways open the report with RepBegin, settle its name and folder, call Generate and
 * close with RepEnd. Generate fills the run statistics once and lets the Write methods add their
 * sections in order; the Rep functions hold the report between calls, so the rows go to the
 * section selected last. The list of views to picture lives in the session, where the options
 * dialog edits it and the image step reads it.
 */
#include "tools/wallgauge/dntckReport.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnUnits.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IBody.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/dialogs/dnReportShell.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/mfc/window/DataExchange.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckKvJournalManager.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckReportIds.h"
#include "tools/wallgauge/dntckRunStatistics.h"
#include "tools/wallgauge/dntckSettings.h"

#include <cmath>

namespace {

using namespace dntck;

// A critical area up to this size counts as none. Generate and WriteResults both test against it,
// so the critical rows and the band table appear or stay away together.
constexpr double kNoArea = 1e-9;

const dnReportCheckTexts kTckCheckTexts{501, 615, 614, 616, 493, 498};

CString CommonKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
}

CString Text(UINT id) {
    return dnLoadToolText(id);
}

/// A label and a value row; the value is outside text.
void AddRow(UINT label, const CString& value) {
    // The bar separates the two cells, so the value passes through HtmlEscapeCell before it is
    // joined on.
    RepAddTableDataRow(Text(label) + L"|" + HtmlEscapeCell(value));
}

CSettingsKey* ReportSettings() {
    return g_pTCKApp ? g_pTCKApp->GetReportSettings() : nullptr;
}

const dnViewNameMap& ViewMaps() {
    // Static, so the reference returned without an application object stays valid after the call.
    static const dnViewNameMap none;
    return g_pTCKApp ? g_pTCKApp->GetViewMaps() : none;
}

// Without a settings key the answer is 0, which leaves the additional views out.
int AdditionalViews() {
    int value = 0;
    if (CSettingsKey* key = ReportSettings())
        key->GetIntValue(L"bAdditionalViewsOpt", value);
    return value;
}

CString ReportSetting(const wchar_t* name) {
    CString value;
    if (CSettingsKey* key = ReportSettings())
        key->GetStringValue(name, value);
    return value;
}

CString StandardViewName(const CString& id) {
    CString name;
    if (g_pTCKApp)
        g_pTCKApp->GetViewMaps().GetViewNameFromViewID(id, name);
    return name;
}

/// Sets one integer document setting for as long as it lives.
class ScopedDocumentSetting {
public:
    // The old value is read first. If that fails the setting is left alone, since it could not be
    // put back, and the null m_doc tells the destructor that there is nothing to restore.
    ScopedDocumentSetting(IModelDoc2* doc, long id, long value) : m_doc(doc), m_id(id) {
        if (!m_doc || FAILED(m_doc->GetUserPreferenceIntegerValue(id, &m_saved)))
            m_doc = nullptr;
        else
            m_doc->SetUserPreferenceIntegerValue(id, value, &m_done);
    }
    ~ScopedDocumentSetting() {
        if (m_doc)
            m_doc->SetUserPreferenceIntegerValue(m_id, m_saved, &m_done);
    }
    // A copy would restore the saved value a second time, possibly over a later change.
    ScopedDocumentSetting(const ScopedDocumentSetting&) = delete;
    ScopedDocumentSetting& operator=(const ScopedDocumentSetting&) = delete;

private:
    IModelDoc2* m_doc;
    long m_id;
    LONG m_saved = 0;
    VARIANT_BOOL m_done = 0;
};

/// While the report captures its pictures, a part the user never turned is shown isometric: seen
/// from the front, where every view starts, its walls stand edge-on and the picture is a flat
/// patch of one colour. The view the user had comes back when the capture ends.
class ScopedReportViewpoint {
public:
    ScopedReportViewpoint(CKvModelDoc* session, IModelDoc2* model) {
        kv::ComPtr<IModelView> active;
        if (session && model && SUCCEEDED(model->GetActiveView(active.GetAddressOf())) && active)
            m_view = session->FindChild(active.Get());
        double scale = 0, translation[3] = {};
        // The order of the tests matters: GetViewTransform fills m_orientation, which NeverTurned
        // then compares.
        if (!m_view || !m_view->GetViewTransform(m_orientation, scale, translation) || !NeverTurned())
            return;
        model->ShowNamedView(nullptr, kIsometricView);
        // Set only after the view was turned, so the destructor touches no other view and can rely
        // on m_view not being null.
        m_turned = true;
    }
    ~ScopedReportViewpoint() {
        if (m_turned)
            m_view->SetViewOrientation(m_orientation);
    }
    ScopedReportViewpoint(const ScopedReportViewpoint&) = delete;
    ScopedReportViewpoint& operator=(const ScopedReportViewpoint&) = delete;

private:
    static constexpr LONG kIsometricView = 7;
    /// The rotation is still the front's, which a view has until the user turns it.
    bool NeverTurned() const {
        static constexpr double kFront[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // Only the first nine elements, the rotation, are compared. A view the user turned and
        // brought back to the front within 1e-9 counts as never turned.
        for (int i = 0; i < 9; ++i)
            if (std::fabs(m_orientation[i] - kFront[i]) > 1e-9)
                return false;
        return true;
    }

    CKvGraphicsView* m_view = nullptr;
    double m_orientation[16] = {};
    bool m_turned = false;
};

} // namespace

CString dntckMassUnitName(int index) {
    static constexpr UINT kNames[] = {611, 610, 613, 612};
    // An index outside 0 to 3 falls back to the first name, so -1 and 4 both give text 611.
    return Text(index >= 0 && index < 4 ? kNames[index] : kNames[0]);
}

// ---- the dialogs ----

std::vector<CString> dntckReportViews::GetCustomViewNames() const {
    std::vector<CString> names;
    if (!m_session)
        return names;
    CStringArray list;
    m_session->GetCustomViewNames(list);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i]);
    return names;
}

// Without a session the options dialog sees an empty list, and SetViewIDList drops what it is
// given.
std::vector<CString> dntckReportViews::CopyViewIDList() const {
    return m_session ? m_session->GetReportViews() : std::vector<CString>();
}

void dntckReportViews::SetViewIDList(const std::vector<CString>& names) {
    if (m_session)
        m_session->SetReportViews(names);
}

// The base class is constructed before m_views, so its constructor may keep the address it gets
// but must not call through it yet.
dntckReportOptions::dntckReportOptions(dntckKvDoc* session, CWnd* parent)
    : dnReportOptionsDlg(kTckReportOptions, ReportSettings(), &m_views, ViewMaps(), parent),
      m_views(session) {}

dntckReportNameDlg::dntckReportNameDlg(const CString& keyPath, dntckKvDoc* session, int reuseAllowed,
                                       CWnd* parent)
    : CReportNameDlg(keyPath, reuseAllowed, parent, kTckReportNameIds), m_session(session) {}

void dntckReportNameDlg::DoDataExchange(CDataExchange* dx) {
    CReportNameDlg::DoDataExchange(dx);
    DDX_Check(dx, kTckViewerCheck, m_viewerExport);
}

void dntckReportNameDlg::OnOptions() {
    if (!g_pTCKApp)
        return;
    dnResLoader scope;
    dntckReportOptions options(m_session);
    options.DoModal();
}

// ---- the generator ----

dntckReportGenerator::dntckReportGenerator(dntckKvDoc* session) : m_session(session) {}

bool dntckReportGenerator::ReportFromPage() {
    if (!m_session || !m_session->GetRunController())
        return false;
    dnResLoader scope;
    const CString keyPath = CommonKeyPath();
    dntckReportNameDlg dialog(keyPath, m_session, 1);
    RepBegin(keyPath, Text(452));
    // Runs before the name dialog opens, because the options dialog reached from it shows the view
    // list set here.
    LoadUserDefinedViews();
    // The name dialog comes back until the name and location are accepted; cancelling ends the
    // report before anything is generated.
    for (;;) {
        if (dialog.DoModal() != IDOK) {
            RepEnd();
            return false;
        }
        if (CheckNameAndLocation(dialog.GetCheck405() != 0, dialog.GetReportName()))
            break;
    }
    const bool package = dialog.GetCheck405() != 0;
    const bool viewer = dialog.GetViewerExport() == 1;
    const CString folder = RepGetReportFolder();
    // The export does not depend on the report being written whole, unlike the packing and the
    // opening further down.
    if (viewer)
        m_session->ExportToViewer(folder);
    // A report that was not written whole is neither packed nor opened.
    const bool written = Generate(dialog.GetReportName());
    if (package && written)
        m_session->PackFolderAndAttach(folder);
    if (dialog.GetCheck404() == 1 && written)
        RepOpenReport();
    RepEnd();
    // Both flags are set before RecordJournal is called, so they are in place when the entry is
    // made.
    if (dntckKvJournalManager* journal = g_pTCKApp ? g_pTCKApp->GetJournalManager() : nullptr) {
        journal->SetPackageFlag(package);
        journal->SetViewerFlag(viewer);
    }
    m_session->RecordJournal(folder);
    m_session->MarkRunRecorded();
    return false;
}

// Shows no name dialog. InitReportLocation puts its result into `code`, Generate runs only when
// that is still kOk, and RepEnd closes the report on success and failure alike.
int dntckReportGenerator::WriteScriptReport(const CString& path, bool overwrite) {
    dnResLoader scope;
    dnSplitPath split(path);
    RepBegin(CommonKeyPath(), Text(kIdsToolTitle));
    int code = kOk;
    InitReportLocation(split.GetFolder(), split.GetFileName(), overwrite ? 1 : 0, code);
    // A report that was not written whole answers the report folder's code.
    if (code == kOk && !Generate(split.GetFileName()))
        code = kReportFolderFailed;
    RepEnd();
    return code;
}

void dntckReportGenerator::LoadUserDefinedViews() {
    if (!m_session)
        return;
    CStringArray names;
    m_session->GetCustomViewNames(names);
    // Replaces the session's list with what dnKeepListedViews makes of the document's custom view
    // names and the stored setting.
    m_session->SetReportViews(dnKeepListedViews(names, ReportSetting(L"UserDefinedViewList")));
}

bool dntckReportGenerator::CheckNameAndLocation(bool package, const CString& name) {
    return dnCheckReportNameAndLocation(CommonKeyPath(), m_session, package, name, kTckCheckTexts);
}

bool dntckReportGenerator::Generate(const CString& reportName) {
    // The Write methods use m_session without a test of their own and rely on this one.
    if (!m_session)
        return false;
    dnResLoader scope;
    dntckRunStatistics statistics;
    m_session->FillResultsSummary(statistics);
    WriteTitle(reportName);
    WriteOptions();
    WriteResults(statistics);
    // Without a critical area the report has no bands, features or pictures, only the mass table.
    if (statistics.CriticalArea > kNoArea) {
        {
            ScopedDocumentSetting detailed(m_session->GetModelDoc2(), kv::host::doc_integer::kImageResolution,
                                           1);
            RepSelectSection(REPORT_SECTION_DETAILED_LEVEL, Text(599));
            WriteBands(statistics);
            WriteCriticalFeatures(statistics);
        }
        WriteMass();
        WriteViewImages();
    } else {
        WriteMass();
    }
    return RepWriteReport(REPORT_OPTIONS_LAST);
}

void dntckReportGenerator::WriteTitle(const CString& reportName) {
    CString document = m_session->GetPathName();
    // A document that was never saved has no path, so its title stands in. The qualified call
    // picks CKvModelDoc's GetTitle even where the session class has its own.
    if (document.IsEmpty())
        document = m_session->CKvModelDoc::GetTitle();
    const CString language = CKvResourceLocator(g_pTCKApp).GetHostLanguage();
    RepWriteTitle(Text(444), language, Text(488), reportName, Text(487), document, Text(604),
                  m_session->GetActiveConfigurationName(), Text(485), Text(486), Text(494), Text(499), L"",
                  L"", L"", L"");
}

// Works on a copy; without parameters the defaults are used, so the table is still written.
void dntckReportGenerator::WriteOptions() {
    const dntckParameters params =
        m_session->GetParameters() ? *m_session->GetParameters() : dntckParameters();
    const bool thick = params.Analysis_Type == 1;
    auto yesNo = [](int flag) { return Text(flag ? 584 : 585); };
    RepSelectSection(REPORT_SECTION_OPTIONS, Text(497));
    RepAddSection(2, L"", false);
    RepAddTableRow(Text(447));
    RepAddTableDataRow(Text(572) + L"|" + Text(thick ? 583 : 582));
    AddRow(586, m_session->FormatLength(params.TargetThickness));
    if (thick) {
        AddRow(573, m_session->FormatLength(params.ThickRegionLimit));
        RepAddTableDataRow(Text(574) + L"|" + yesNo(params.CornersZeroThickness));
    }
    RepAddColorRow(Text(575), params.TargetThicknessColor);
    RepAddTableDataRow(Text(576) + L"|" + yesNo(params.FullColorRange));
    // The second colour is listed only when the full range is off: the thick region's for a thick
    // analysis, the minimum thickness's for a thin one.
    if (!params.FullColorRange) {
        if (thick)
            RepAddColorRow(Text(578), params.ThickRegionThicknessColor);
        else
            RepAddColorRow(Text(577), params.MinimumThicknessColor);
    }
    // The body is named only when the session holds two or more entities.
    if (m_session->GetEntityArrayCount() >= 2) {
        _bstr_t name;
        if (IBody2* body = m_session->GetAnalysisBody())
            body->get_Name(name.GetAddress());
        AddRow(579, CString(!name ? L"" : static_cast<const wchar_t*>(name)));
    }
    CString faces = Text(587);
    // The chosen count replaces the default text 587: three faces give "3" followed by text 588.
    if (params.GetFaceCount() > 0)
        faces.Format(L"%d %s", params.GetFaceCount(), Text(588).GetString());
    RepAddTableDataRow(Text(580) + L"|" + faces);
    // Exact comparison works because 40 and 60 are stored in a double without rounding. Any other
    // level, 80 included, gets text 569.
    const UINT resolution = params.Resolution == 40 ? 567 : params.Resolution == 60 ? 568 : 569;
    RepAddTableDataRow(Text(581) + L"|" + Text(resolution));
    RepEndTable();
}

CString dntckReportGenerator::AreaText(double area) const {
    // Without a length unit the cell stays empty.
    dnKvLengthUnit* unit = m_session->GetLengthUnit();
    return unit ? unit->FormatPower(area, 2) : CString();
}

void dntckReportGenerator::WriteResults(const dntckRunStatistics& s) {
    RepSelectSection(REPORT_SECTION_SUMMARY, Text(598));
    const int status = m_session->GetLastStatus();
    // A status other than kStatusResults is itself the id of the text that explains it, shown
    // above the table.
    if (status != kStatusResults) {
        const CString message = HtmlEscape(Text(UINT(status)));
        RepAddHtml(
            CString(
                LR"html(<p><FONT face="Arial" color=saddlebrown style="COLOR: rgb(128,0,0)" size=3><a name =")html") +
            message + L"\">" + message + L"</a></FONT></p>");
    }
    RepAddSection(2, L"", false);
    AddRow(589, AreaText(s.AnalysedArea));
    CString share;
    // A critical area of 2.5 in an analysed area of 50 gives 5.00%. With nothing analysed the
    // share is 0 instead of a division by zero.
    share.Format(L" (%.2f%%)", s.AnalysedArea > 0 ? s.CriticalArea / s.AnalysedArea * 100.0 : 0.0);
    AddRow(590, AreaText(s.CriticalArea) + share);
    if (s.CriticalArea > kNoArea) {
        AddRow(591, m_session->FormatLength(s.Deviation));
        AddRow(592, m_session->FormatLength(s.AverageCriticalThickness));
        AddRow(593, m_session->FormatLength(s.AverageThickness));
        CString text;
        text.Format(L"%d %s", s.CriticalFaceCount, Text(588).GetString());
        AddRow(594, text);
        text.Format(L"%d", s.CriticalFeatureCount);
        AddRow(595, text);
    }
    AddRow(596, m_session->FormatLength(s.MinimumThickness));
    AddRow(597, m_session->FormatLength(s.MaximumThickness));
    RepEndTable();
}

void dntckReportGenerator::WriteBands(const dntckRunStatistics& s) {
    RepAddSection(4, L"", false);
    RepAddTableRow(Text(601));
    // This text serves as a format string and must keep places for exactly two strings, the start
    // and the end of a band.
    const CString format = Text(600);
    // The summary runs a thick analysis's bands from the thinnest up and a thin one's from the
    // thickest down, so each row reads from the bound it starts at to the next: a thin range
    // shows its upper bound first.
    for (int band = 0; band < 4; ++band) {
        CString range;
        // Four bands need five bounds: the last row reads entries 3 and 4.
        range.Format(format, m_session->FormatLength(s.BandBounds[band]).GetString(),
                     m_session->FormatLength(s.BandBounds[band + 1]).GetString());
        CString count, share;
        count.Format(L"%d", int(s.BandFaceCounts[band]));
        share.Format(L"%.2f%%", s.AnalysedArea > 0 ? s.BandAreas[band] / s.AnalysedArea * 100.0 : 0.0);
        RepAddTableDataRow(HtmlEscapeCell(range) + L"|" + count + L"|" +
                           HtmlEscapeCell(AreaText(s.BandAreas[band])) + L"|" + share);
    }
    RepEndTable();
}

void dntckReportGenerator::WriteCriticalFeatures(const dntckRunStatistics& s) {
    RepAddSection(1, L"", false);
    RepAddTableRow(Text(602));
    for (const CString& name : s.CriticalFeatureNames)
        RepAddTableDataRow(HtmlEscapeCell(name));
    RepEndTable();
}

void dntckReportGenerator::WriteMass() {
    IBody2* body = m_session->GetAnalysisBody();
    if (!body)
        return;
    double values[12] = {};
    // A failed query leaves the whole mass section out. Of the twelve values only three are used:
    // 3 as volume, 4 as surface area and 5 as mass.
    if (FAILED(body->IGetMassProperties(m_session->GetUserPreferenceDouble(kv::host::doc_double::kDensity),
                                        values)))
        return;
    dnKvLengthUnit* length = m_session->GetLengthUnit();
    dnKvMassUnit mass(m_session->GetModelDoc());
    RepAddSection(2, Text(605), true);
    RepAddTableRow(Text(606));
    auto row = [](UINT label, const CString& value) {
        CString text;
        text.Format(L"%s |%s ", Text(label).GetString(), HtmlEscapeCell(value).GetString());
        RepAddTableDataRow(text);
    };
    row(607, AreaText(values[4]));
    row(608, length ? length->FormatVolume(values[3]) : CString());
    // The number and the unit name come from the same mass unit object, so they belong together.
    row(609, mass.FormatMass(values[5], dntckMassUnitName(mass.GetMassUnitIndex())));
    RepEndTable();
}

std::vector<CString> dntckReportGenerator::BuildViewCaptionList() const {
    // The current view comes first, even with the additional views off; custom views follow, then
    // the standard ones.
    std::vector<CString> captions{Text(603)};
    if (AdditionalViews()) {
        for (const CString& name : m_session->GetReportViews())
            captions.push_back(name);
        for (const CString& id : kv::view_names::SplitViewIdList(ReportSetting(L"ViewIDList")))
            captions.push_back(StandardViewName(id));
    }
    // An id without a known view name gives an empty caption, which would show as a blank entry in
    // the list.
    std::erase_if(captions, [](const CString& caption) { return caption.IsEmpty(); });
    return captions;
}

void dntckReportGenerator::WriteViewImages() {
    IModelDoc2* model = m_session->GetModelDoc2();
    if (!model)
        return;
    RepSelectSection(REPORT_SECTION_IMAGES, Text(496));
    // The page draws its colour legend into the report's pictures as a bitmap.
    CString band = RepGetImagePath(L"ColorBand");
    // The image path is built for a .jpg, so the extension is changed to match the bitmap that
    // gets written.
    band.Replace(L".jpg", L".bmp");
    dntckPageHolder* holder = m_session->GetPageHolder();
    // An empty path stands for "no legend" from here on, and the pictures are still taken without
    // it.
    if (band.IsEmpty() || !holder || !holder->SaveLegendBitmap(band))
        band.Empty();
    const std::vector<CString> captions = BuildViewCaptionList();
    // With the current view alone there is nothing to choose between, so no list of names is set.
    if (captions.size() > 1) {
        CStringArray escaped;
        for (const CString& caption : captions)
            escaped.Add(HtmlEscape(caption));
        RepSetViewNames(escaped);
    }
    const CString current = Text(603);
    CString image;
    // Both the current view and the additional ones go through this function. A picture that could
    // not be saved is left out and the others continue.
    auto capture = [&](const CString& caption, const CString& imageName) {
        if (SaveModelViewImage(image, imageName, model))
            RepAddViewImages(HtmlEscape(caption), image, band, L"", L"");
    };
    // Has to be created before the first capture and live past the last one: its destructor gives
    // the user's view back when the method returns.
    ScopedReportViewpoint viewpoint(m_session, model);
    capture(current, L"Current");
    if (AdditionalViews())
        dnCaptureAdditionalViews(m_session, current, m_session->GetReportViews(),
                                 ReportSetting(L"ViewIDList"), ViewMaps(), capture);
}
