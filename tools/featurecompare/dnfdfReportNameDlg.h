// The report name dialog of Compare Features; its options button opens the report views page.
#pragma once

#include "pageframework/dialogs/CReportNameDlg.h"
#include "platform/base/Export.h"

/// The report name dialog (template 326); its options button opens the report views page.
class KV_EXPORT_CLASS dnfdfReportNameDlg : public CReportNameDlg {
public:
    static constexpr UINT kTemplateId = 326;
    /// Its controls carry the shared dialog's usual ids.
    static constexpr dnReportNameIds kIds{kTemplateId};

    dnfdfReportNameDlg(const CString& keyPath, int binderAllowed, CWnd* parent = nullptr);
    void OnOptions() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};
