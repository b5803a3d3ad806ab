// The Thickness Analysis report: its name dialog with the viewer-file check box, the shared
// report options bound to the session, and the generator that writes options, results, bands,
// critical features, mass and the view pictures with the colour band.
#pragma once

#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "pageframework/dialogs/dnReportOptionsDlg.h"

#include <vector>

class dntckKvDoc;
struct dntckRunStatistics;

/// The session's report views as the add-view dialog sees them.
class dntckReportViews : public dnAddViewDocument {
public:
    explicit dntckReportViews(dntckKvDoc* session) : m_session(session) {}
    std::vector<CString> GetCustomViewNames() const override;
    std::vector<CString> CopyViewIDList() const override;
    void SetViewIDList(const std::vector<CString>& names) override;

private:
    dntckKvDoc* m_session;
};

/// The shared report options dialog (template 112) on the tool's report settings.
class dntckReportOptions : public dnReportOptionsDlg {
public:
    explicit dntckReportOptions(dntckKvDoc* session, CWnd* parent = nullptr);

private:
    dntckReportViews m_views;
};

/// The report name dialog with check box 431: export the result as a viewer file too.
class dntckReportNameDlg : public CReportNameDlg {
public:
    dntckReportNameDlg(const CString& keyPath, dntckKvDoc* session, int reuseAllowed, CWnd* parent = nullptr);
    void DoDataExchange(CDataExchange* dx) override;
    /// Runs the report options for the session with the tool's resources current.
    void OnOptions() override;
    /// 1 when the viewer file is asked for.
    int GetViewerExport() const { return m_viewerExport; }

private:
    dntckKvDoc* m_session;
    int m_viewerExport = 0;
};

class dntckReportGenerator {
public:
    explicit dntckReportGenerator(dntckKvDoc* session);

    /// The Report button's flow: name dialog and its checks, viewer file, report, package,
    /// opening and the journal line. Always false.
    bool ReportFromPage();
    /// A script's report at `path` (folder and name): the location's code (0, 13 for an
    /// existing report without `overwrite`, 14 for a folder that cannot be made or a page that
    /// cannot be written, 15 for a name that cannot be a report folder); the report is written
    /// only with 0.
    int WriteScriptReport(const CString& path, bool overwrite);
    /// Writes every section into the open writer, then the report's files; true when every
    /// page was written.
    bool Generate(const CString& reportName);

    /// The document's named views listed in "UserDefinedViewList", in the setting's order,
    /// become the session's report views.
    void LoadUserDefinedViews();
    /// Refuses a bad name (501) and asks before replacing a report or package (615, 614, 616,
    /// 493); then makes the report folders. False sends the user back to the name dialog.
    bool CheckNameAndLocation(bool package, const CString& name);
    /// The captions of the pictures: the current view, then with additional views the session's
    /// named views and the chosen standard views; empty names left out.
    std::vector<CString> BuildViewCaptionList() const;

private:
    void WriteTitle(const CString& reportName);
    void WriteOptions();
    void WriteResults(const dntckRunStatistics& statistics);
    void WriteBands(const dntckRunStatistics& statistics);
    void WriteCriticalFeatures(const dntckRunStatistics& statistics);
    void WriteMass();
    void WriteViewImages();
    CString AreaText(double area) const;

    dntckKvDoc* m_session;
};

/// The name of mass unit `index` (0 kilograms, 1 grams, 2 milligrams, 3 pounds) from the tool's
/// resource library.
CString dntckMassUnitName(int index);
