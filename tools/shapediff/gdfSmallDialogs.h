// The small windows of Compare Geometry: the report name dialog, whose options button opens the
// options sheet on its report page; the question whether to save the volume results; and the
// placement of the shared progress window on the host's main window.
#pragma once

#include "pageframework/dialogs/CReportNameDlg.h"
#include "platform/base/Export.h"

class KV_EXPORT_CLASS dngdfReportNameDlg : public CReportNameDlg {
public:
    using CReportNameDlg::CReportNameDlg;

    /// Template 326 of the tool's resources: name 400, folder 401, browse 403, open check 1089,
    /// attach check 405, options 3.
    static constexpr dnReportNameIds kIds{326, 400, 401, 403, 1089, 405, 3};

    /// The options sheet, with its tolerance page, modal on its report page.
    void OnOptions() override;

protected:
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};

/// Dialog 159: OK saves, 7 does not save (the dialog ends with 7), Cancel.
class KV_EXPORT_CLASS CSaveVolDiffResults : public CDialog {
public:
    static constexpr UINT kTemplateId = 159;
    static constexpr int kDoNotSave = 7;

    explicit CSaveVolDiffResults(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

protected:
    void OnDoNotSave() { EndDialog(kDoNotSave); }
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};

/// Centres the module's progress window, keeping its size, on the host's main window.
KV_EXPORT_CLASS void CenterProgressWindow();
