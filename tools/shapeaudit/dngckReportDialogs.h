// The report name dialog of Geometry Analysis with its options button, and the document's side
// of the add-view dialog.
#pragma once

#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/CReportNameDlg.h"

class dngckKvDoc;

/// The part document's report views as the add-view dialog sees them.
class dngckReportViewDocument : public dnAddViewDocument {
public:
    explicit dngckReportViewDocument(dngckKvDoc* document) : m_document(document) {}
    std::vector<CString> GetCustomViewNames() const override;
    std::vector<CString> CopyViewIDList() const override;
    void SetViewIDList(const std::vector<CString>& names) override;

private:
    dngckKvDoc* m_document;
};

class dngckReportNameDlg : public CReportNameDlg {
public:
    dngckReportNameDlg(dngckKvDoc* document, const CString& keyPath, int package, CWnd* parent = nullptr);
    /// Runs the report options dialog.
    void OnOptions() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    dngckKvDoc* m_document;
};

/// The report options of Geometry Analysis: template 347, add-views button 433, help topic 1073.
int RunGckReportOptions(dngckKvDoc* document);
