// The Symmetry Check report: its name dialog with the options button, the report options, and
// the generator that writes the title block, the results, the view pictures and the options.
#pragma once

#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/CReportNameDlg.h"

class CKvModelDoc;
class dnsckDoc;

/// The tool document's report views as the add-view dialog sees them.
class dnsckReportViews : public dnAddViewDocument {
public:
    explicit dnsckReportViews(dnsckDoc* document) : m_document(document) {}
    std::vector<CString> GetCustomViewNames() const override;
    std::vector<CString> CopyViewIDList() const override;
    void SetViewIDList(const std::vector<CString>& names) override;

private:
    dnsckDoc* m_document;
};

class dnsckReportNameDlg : public CReportNameDlg {
public:
    dnsckReportNameDlg(const CString& keyPath, dnsckDoc* document, int package, CWnd* parent = nullptr);
    /// Runs the report options for the tool document.
    void OnOptions() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    dnsckDoc* m_document;
};

/// The report options of Symmetry Check (dialog 325); IDOK when the user confirmed.
int dnsckRunReportOptions(dnsckDoc* document);

class dnsckReportGenerator {
public:
    explicit dnsckReportGenerator(dnsckDoc* document);
    virtual ~dnsckReportGenerator() = default;

    /// The report button's flow: name dialog, checks, writing, package and opening. Always
    /// false (the page does not use the result).
    bool GenerateReport();

    bool CanGenerate();
    /// Refuses a bad name and asks before reusing a folder or replacing an attachment; then
    /// makes the report folders. False sends the user back to the name dialog.
    bool PrepareLocation(bool package, const CString& name);
    /// Writes every section and the report files; true when every page was written.
    bool WriteSections(const CString& name);
    void WriteOptions();
    void WritePartResults();
    void WriteAssemblyResults();
    void WriteViewImages();
    /// The captions of the pictures: the current view, the chosen named views, the chosen
    /// standard views; emptied when one of them has no name.
    void GetViewCaptions(CStringArray& captions);
    /// The stored named views that the model still has, in the stored order, become the
    /// document's report views.
    void LoadUserViews();

private:
    dnsckDoc* m_document;
    CKvModelDoc* m_hostDocument;
};
