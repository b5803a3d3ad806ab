// The Compare Features options sheet: units, colours and report views, stand-alone (modal, three
// pages) or embedded in another tool's window (colours and report views only); Compare
// Documents builds its general sheet on it.
#pragma once

#include "comparebase/dnOptPages.h"

/// The report page of Compare Features: its defaults are the views "7,9,8,", chosen in the add-view
/// dialog.
class dnKvOptReportPg : public dnOptReportPg {
public:
    void SetDefaults() override;
    void ChooseViews() override;
};

class dnOptSheet : public dnOptSheetBase {
public:
    static constexpr int kDefaultsButton = 379;

    /// `embedded`: a child of another tool's window, without the units page.
    dnOptSheet(CWnd* parent, bool embedded);
    ~dnOptSheet() override { RemoveAllPages(); }

    BOOL OnInitDialog() override;
    /// Resets every page's values to the defaults; nothing is stored before OK or Apply.
    void OnDefaults();

    dnOptGenPg m_GenPage;
    dnOptColorPg m_ColorPage;
    dnKvOptReportPg m_ReportPage;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void PlaceStandAloneButtons();
};
