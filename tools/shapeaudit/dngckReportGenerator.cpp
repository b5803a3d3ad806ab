/*
 * Writes the Geometry Analysis report: a title block, a table of result counts, a picture of the
 * model and a table of the options used. SaveReportInteractive runs the whole path with dialogs,
 * from PrepareReport to packing and opening the result. A script calls PrepareAutomationReport and
 * then WriteReport, which both paths share. The option texts are collected into m_states and
 * m_params beforehand, so the table shows what held at that moment. The report writer works
 * between RepBegin and RepEnd, and the sections are written inside that span.
 */
#include "tools/shapeaudit/dngckReportGenerator.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/package/FolderPackage.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/dialogs/dnReportShell.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Format.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckHighlightMgr.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckKvJournalManager.h"
#include "tools/shapeaudit/dngckReportDialogs.h"
#include "tools/shapeaudit/dngckSettings.h"

#include <vector>

namespace {

// Indexes into m_states. The parameter enum below has its own order, so the two are not
// interchangeable: short edges are state 1 but parameter 4.
enum StateIndex {
    kSliverState,
    kShortEdgeState,
    kSmallFaceState,
    kKnifeVertexState,
    kKnifeEdgeState,
    kDiscontEdgeState,
    kDiscontFaceState
};
// Indexes into m_params. The two discontinuity checks have no entry, since they have no threshold.
enum ParamIndex { kSliverParam, kSmallFaceParam, kKnifeVertexParam, kKnifeEdgeParam, kShortEdgeParam };

CString CommonKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
}

} // namespace

// Until options are collected, every check reads as enabled with "-" for its value. That is also
// what the report shows when there is no application to collect from.
dngckReportGenerator::dngckReportGenerator(dngckKvDoc* document) : m_document(document) {
    const CString enabled = dnLoadToolText(442);
    for (CString& state : m_states)
        state = enabled;
    for (CString& param : m_params)
        param = L"-";
}

dngckReportGenerator::~dngckReportGenerator() = default;

// The interactive path needs an open results page whose check of the active document returns 0. On
// false nothing has been started, so the caller has nothing to close.
bool dngckReportGenerator::PrepareReport() {
    if (!m_document || !m_document->GetResultsPage() ||
        m_document->GetResultsPage()->CheckActiveDocument() != 0)
        return false;
    m_document->HostCall560();
    CollectOptions();
    return true;
}

// Without an application the texts from the constructor stay in place.
void dngckReportGenerator::CollectOptions() {
    if (g_pGCKApp && g_pGCKApp->GetCheckOptions())
        Collect(*g_pGCKApp->GetCheckOptions(), false);
}

void dngckReportGenerator::CollectOptionsFromRecord(const dngckCheckOptions& options) {
    Collect(options, true);
}

// `fromRecord` changes how a threshold of -1.0 is read: from a record it means no value and is
// shown as "-", otherwise it is formatted like any other number.
void dngckReportGenerator::Collect(const dngckCheckOptions& options, bool fromRecord) {
    const CString enabled = dnLoadToolText(442), disabled = dnLoadToolText(443);
    // Ties each check to its state slot, its parameter slot and its unit. A parameter of -1 marks
    // a check without a threshold.
    const struct {
        int state;
        int param;
        int on;
        double value;
        const wchar_t* unit;
        bool angle;
    } rows[] = {
        {kSliverState, kSliverParam, options.CheckSliverFace, options.ParamSliverFace, L"m", false},
        {kSmallFaceState, kSmallFaceParam, options.CheckSmallFace, options.ParamSmallFace, L"m", false},
        {kShortEdgeState, kShortEdgeParam, options.CheckSmallEdge, options.ParamSmallEdge, L"m", false},
        {kKnifeEdgeState, kKnifeEdgeParam, options.CheckKnifeEdge, options.ParamKnifeEdge, L"deg", true},
        {kKnifeVertexState, kKnifeVertexParam, options.CheckKnifeVertex, options.ParamKnifeVertex, L"deg",
         true},
        {kDiscontEdgeState, -1, options.CheckDiscontEdge, 0, L"", false},
        {kDiscontFaceState, -1, options.CheckDiscontFace, 0, L"", false},
    };
    dnKvLengthUnit* length = m_document ? m_document->GetLengthUnit() : nullptr;
    dnKvAngleUnit* angle = m_document ? m_document->GetAngleUnit() : nullptr;
    for (const auto& row : rows) {
        // The same rule as in the journal: just the value 1 means enabled.
        const bool on = row.on == 1;
        m_states[row.state] = on ? enabled : disabled;
        if (row.param < 0)
            continue;
        CString& text = m_params[row.param];
        if (!on || (fromRecord && row.value == -1.0)) {
            text = L"-";
            continue;
        }
        // A plain text is made first and stays if no unit object exists or its formatting comes
        // back empty. A length of 0.001 reads "0.001000m", an angle of 5 reads "5.000000deg".
        text = CString(kv::Format(L"%lf", row.value).c_str()) + row.unit;
        if (row.angle && angle) {
            // The option value is scaled by kDegree before it goes to the angle unit, while the
            // plain text above shows it unscaled. Lengths are passed on as they are.
            const CString formatted = angle->ValueToText(row.value * dngck::kDegree, 1, 0);
            if (!formatted.IsEmpty())
                text = formatted;
        } else if (!row.angle && length) {
            const CString formatted = length->ValueToText(row.value, 1, 0);
            if (!formatted.IsEmpty())
                text = formatted;
        }
    }
}

// Sets the document's report views from the stored setting, so the options dialog starts from
// them. The result replaces the earlier views even when it is empty.
void dngckReportGenerator::LoadReportViews() {
    if (!m_document)
        return;
    CStringArray names;
    m_document->GetNameList(names);
    // Stays empty when the part has no names or there is no settings key, and is still passed on
    // below.
    CString list;
    if (names.GetSize() > 0 && g_pGCKApp && g_pGCKApp->GetReportSettingsKey())
        g_pGCKApp->GetReportSettingsKey()->GetStringValue(L"UserDefinedViewList", list);
    CStringArray kept;
    for (const CString& name : dnKeepListedViews(names, list))
        kept.Add(name);
    m_document->SetReportViews(kept);
}

// The answer steers the loop in SaveReportInteractive: true accepts the name, false brings the
// dialog up again.
bool dngckReportGenerator::ConfirmReportTarget(bool package, const CString& name) {
    dnResLoader scope;
    return dnCheckReportNameAndLocation(CommonKeyPath(), m_document, package, name,
                                        {501, 535, 536, 537, 493, 498});
}

void dngckReportGenerator::SaveReportInteractive() {
    // The dialogs and every text come from the tool's resource library.
    dnResLoader scope;
    // Leaves before RepBegin, so no RepEnd is due here. Every later way out of this method calls
    // it.
    if (!PrepareReport())
        return;
    const CString keyPath = CommonKeyPath();
    dngckReportNameDlg dialog(m_document, keyPath, 1);
    RepBegin(keyPath, dnLoadToolText(dngck::kIdsToolName));
    // Has to come before the dialog is shown, because its options button works on the document's
    // views.
    LoadReportViews();
    bool package = false;
    // The same dialog object is shown again after a refused name. The loop ends with an accepted
    // name or with a cancel, which closes the report unwritten.
    for (;;) {
        if (dialog.DoModal() != IDOK) {
            RepEnd();
            return;
        }
        package = dialog.GetCheck405() != 0;
        if (ConfirmReportTarget(package, dialog.GetReportName()))
            break;
    }
    // A report that was not written whole is neither packed nor opened.
    const bool written = WriteReport(dialog.GetReportName());
    if (package && written)
        AttachPackage(dialog.GetReportPath());
    // Opening comes after packing, so the package is made from the folder before the report is
    // shown.
    if (dialog.GetCheck404() == 1 && written)
        RepOpenReport();
    // The folder is asked for while the report is still open. The journal is updated whether or
    // not the write succeeded, but just when a save command has been recorded.
    if (g_pGCKApp)
        if (dngckKvJournalManager* journal = g_pGCKApp->GetJournalManager())
            journal->UpdateSavedReport(RepGetReportFolder(), package);
    RepEnd();
}

// The script's counterpart of PrepareReport: it needs no results page and does not check the
// active document. It also sets the flag that makes WriteImageSection colour the findings. The
// report begun here stays open on return, ready for WriteReport, which does not end it either.
int dngckReportGenerator::PrepareAutomationReport() {
    m_forScript = true;
    if (m_document)
        m_document->HostCall560();
    if (g_pGCKApp && g_pGCKApp->GetCheckOptions())
        CollectOptionsFromRecord(*g_pGCKApp->GetCheckOptions());
    RepBegin(CommonKeyPath(), dnLoadToolText(dngck::kIdsToolName));
    return 1;
}

// Expects RepBegin to have been called. The sections are added in the order results, picture,
// options, and the result is that of the final write.
bool dngckReportGenerator::WriteReport(const CString& name) {
    dnResLoader scope;
    CString path = m_document ? m_document->CKvModelDoc::GetPathName() : CString();
    // A part that has never been saved has no path, so its title stands in for it.
    if (path.IsEmpty() && m_document)
        path = m_document->CKvModelDoc::GetTitle();
    const CString configuration = m_document ? m_document->GetActiveConfigurationName() : CString();
    const CString language = CKvResourceLocator(g_pGCKApp).GetHostLanguage();
    RepWriteTitle(dnLoadToolText(444), language, dnLoadToolText(488), name, dnLoadToolText(487), path,
                  dnLoadToolText(534), configuration, dnLoadToolText(485), dnLoadToolText(486),
                  dnLoadToolText(494), dnLoadToolText(499), L"", L"", L"", L"");
    WriteResultsSection();
    WriteImageSection(name);
    WriteOptionsSection();
    return RepWriteReport(REPORT_OPTIONS_LAST);
}

void dngckReportGenerator::WriteResultsSection() {
    dngckLibInterface* lib = m_document ? m_document->GetLibInterface() : nullptr;
    // Without a check library every count is 0, so the table keeps all its rows.
    auto count = [lib](dngckResultKind kind) {
        return CString(kv::Format(L"%d", lib ? lib->GetCount(kind) : 0).c_str());
    };
    RepSelectSection(REPORT_SECTION_RESULTS, dnLoadToolText(495));
    RepAddSection(2, L"", false);
    RepAddTableRow(dnLoadToolText(445));
    // The order is the same as in WriteOptionsSection, with discontinuous faces before edges, so
    // the two tables can be read side by side. The journal records those two the other way round.
    const struct {
        UINT name;
        dngckResultKind kind;
    } rows[] = {{dngck::kIdsShortEdges, dngckShortEdges},       {dngck::kIdsSmallFaces, dngckSmallFaces},
                {dngck::kIdsSliverFaces, dngckSliverFaces},     {dngck::kIdsKnifeEdges, dngckKnifeEdges},
                {dngck::kIdsKnifeVertices, dngckKnifeVertices}, {dngck::kIdsDiscontFaces, dngckDiscontFaces},
                {dngck::kIdsDiscontEdges, dngckDiscontEdges}};
    // The bar separates the cells: a name with three findings gives the name, "|" and "3".
    for (const auto& row : rows)
        RepAddTableDataRow(dnLoadToolText(row.name) + L"|" + count(row.kind));
    RepEndTable();
}

namespace {

/// The found edges and faces drawn in the highlight colour while a script's report saves its
/// picture. A script opens no results tree, so nothing of what the checks found would show;
/// the colours come off once the picture is saved.
class FindingsShown {
public:
    // Gathers everything first and then colours it in one pass. Without a library both lists stay
    // empty and the destructor has nothing to undo. Knife vertices are not gathered, so they do
    // not show in the picture.
    FindingsShown(const dngckLibInterface* lib, const dngckHighlightMgr* highlight) {
        if (!lib)
            return;
        if (highlight)
            highlight->GetColour(m_red, m_green, m_blue);
        for (int i = 0; i < lib->GetShortEdgeCount(); ++i)
            AddEdge(lib->GetShortEdge(i));
        for (int i = 0; i < lib->GetKnifeEdgeCount(); ++i)
            AddEdge(lib->GetKnifeEdge(i));
        for (int i = 0; i < lib->GetDiscontinuousEdgeCount(); ++i)
            AddEdge(lib->GetDiscontinuousEdge(i));
        for (int i = 0; i < lib->GetSmallFaceCount(); ++i)
            AddFace(lib->GetSmallFace(i));
        for (int i = 0; i < lib->GetSliverFaceCount(); ++i)
            AddFace(lib->GetSliverFace(i));
        for (int i = 0; i < lib->GetDiscontinuousFaceCount(); ++i)
            AddFace(lib->GetDiscontinuousFace(i));
        Show(true);
    }
    // Undoing in the destructor takes the colours off on every way out of the scope, also when the
    // picture could not be saved.
    ~FindingsShown() { Show(false); }
    // A copy would switch the colours off when it is destroyed, while the first object is still
    // meant to show them.
    FindingsShown(const FindingsShown&) = delete;
    FindingsShown& operator=(const FindingsShown&) = delete;

private:
    // A template because the edge records of the different checks are separate types that share a
    // GetEdge method. A missing record or edge is skipped. An edge found by two checks is listed
    // twice, which just applies the same setting again.
    template <class Record> void AddEdge(const Record* record) {
        IEdge* edge = nullptr;
        if (record)
            record->GetEdge(&edge);
        if (edge)
            m_edges.emplace_back(edge);
    }
    template <class Record> void AddFace(const Record* record) {
        IFace2* face = nullptr;
        if (record)
            record->GetFace(&face);
        if (face)
            m_faces.emplace_back(face);
    }
    // Switching off goes through the same call with zero colours and VARIANT_FALSE, over the same
    // lists, so exactly what was coloured is reset.
    void Show(bool on) {
        const double red = on ? m_red : 0, green = on ? m_green : 0, blue = on ? m_blue : 0;
        const VARIANT_BOOL shown = on ? VARIANT_TRUE : VARIANT_FALSE;
        for (const kv::ComPtr<IEdge>& edge : m_edges)
            edge->SetDisplayOverride(kOverrideMode, red, green, blue, shown);
        for (const kv::ComPtr<IFace2>& face : m_faces)
            face->SetDisplayOverride(kOverrideMode, red, green, blue, shown);
    }

    /// The display mode the results tree colours a knife vertex's edges in.
    static constexpr LONG kOverrideMode = 1;
    // Red, used when there is no highlight manager to give a colour.
    double m_red = 1, m_green = 0, m_blue = 0;
    // The objects are held until destruction because the same ones are needed again to take the
    // colours off.
    std::vector<kv::ComPtr<IEdge>> m_edges;
    std::vector<kv::ComPtr<IFace2>> m_faces;
};

} // namespace

void dngckReportGenerator::WriteImageSection(const CString&) {
    // A model implies a document, so m_document is used below without another test.
    IModelDoc2* model = m_document ? m_document->GetModelDoc2() : nullptr;
    if (!model)
        return;
    RepSelectSection(REPORT_SECTION_IMAGES, dnLoadToolText(496));
    // Has to be a named object made before the picture is saved: it colours on construction and
    // clears at the end of the method. An interactive report passes a null library, so the view is
    // saved as the user has it.
    const FindingsShown shown(m_forScript ? m_document->GetLibInterface() : nullptr,
                              m_document->GetHighlightMgr());
    CString image;
    // If the picture cannot be saved, the section is left without one and the report goes on.
    if (SaveModelViewImage(image, L"Current", model))
        RepAddViewImages(dnLoadToolText(446), image, L"", L"", L"");
}

// Prints the texts gathered by Collect and reads no options itself, so one of the collecting
// methods has to run first.
void dngckReportGenerator::WriteOptionsSection() {
    RepSelectSection(REPORT_SECTION_OPTIONS, dnLoadToolText(497));
    RepAddSection(4, L"", false);
    RepAddTableRow(dnLoadToolText(447));
    const CString bar = L"|";
    // The bar after the name is added here, but none is added around the loaded text between state
    // and value. Any separators at that point have to be part of that text.
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsShortEdges) + bar + m_states[kShortEdgeState] +
                       dnLoadToolText(450) + m_params[kShortEdgeParam]);
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsSmallFaces) + bar + m_states[kSmallFaceState] +
                       dnLoadToolText(449) + m_params[kSmallFaceParam]);
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsSliverFaces) + bar + m_states[kSliverState] +
                       dnLoadToolText(448) + m_params[kSliverParam]);
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsKnifeEdges) + bar + m_states[kKnifeEdgeState] +
                       dnLoadToolText(451) + m_params[kKnifeEdgeParam]);
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsKnifeVertices) + bar + m_states[kKnifeVertexState] +
                       dnLoadToolText(451) + m_params[kKnifeVertexParam]);
    // The discontinuity checks have no threshold, so their last two cells are fixed dashes and the
    // row has four cells: name, state, "-", "-".
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsDiscontFaces) + bar + m_states[kDiscontFaceState] + L"|-|-");
    RepAddTableDataRow(dnLoadToolText(dngck::kIdsDiscontEdges) + bar + m_states[kDiscontEdgeState] + L"|-|-");
    RepEndTable();
}

// Returns 0 when there is no document, no scratch folder or no finished package, otherwise what
// AttachPackageFile returns. SaveReportInteractive does not look at the result, so a failed
// package does not stop the report from being opened.
int dngckReportGenerator::AttachPackage(const CString& folderPath) {
    if (!m_document)
        return 0;
    const CString name = dnSplitPath(folderPath).GetFileName();
    // Built in a folder of this process's own, so that no file beside the report is touched.
    const std::wstring scratch = kv::fs::MakeUniqueFolder(L"ShapeAuditPkg");
    if (scratch.empty())
        return 0;
    // The package takes its name from the last part of the report folder's path, while the file
    // itself lies in the scratch folder.
    const CString packagePath = CString(scratch.c_str()) + L"/" + name + L".ruz";
    int attached = 0;
    // Just a result of 1 from PackFolder counts as packed; anything else skips the attaching.
    if (PackFolder(packagePath, folderPath) == 1)
        attached = m_document->AttachPackageFile(packagePath);
    // Deleted after attaching, since the package lies inside this folder, and also when packing
    // failed.
    kv::fs::DeleteCreatedPath(scratch);
    return attached;
}
