// The option pages the comparison tools share (units, colours and report views, by default with
// Compare Features' texts and settings), the base of their option sheets and the helpers that
// mark a page modified and lay out a sheet's buttons.
#pragma once

#include "framework/controls/CShowColor.h"
#include "framework/controls/fontHelper.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CListBox.h"
#include "platform/mfc/window/CPropertySheet.h"

class CSettingsKey;

/// Sets `page` modified and, when the page sits in a host dialog's own tab control, enables that
/// dialog's Apply button (control 12321).
void MarkOptionPageModified(CPropertyPage* page);

/// Creates the sheet's Defaults button (`defaultsId`, text `defaultsText`) at the OK button's
/// height on the tab control's left edge, moves the Defaults, OK, Cancel, Apply and Help buttons
/// onto the invisible `placeholders` of `layoutPage` (in that order, each keeping its own top)
/// and shows Help with the text `helpText`. Texts come from the current resource library.
void PlaceOptionSheetButtons(CPropertySheet* sheet, CPropertyPage* layoutPage, CButton& defaults,
                             int defaultsId, UINT defaultsText, UINT helpText, const int (&placeholders)[5]);

/// What the three pages share: the dialog font and their context help (command 9 and F1).
/// `helpFileText` names the help file among the tool's texts (Compare Features' by default).
class dnOptPage : public CPropertyPage, public fontHelperImpl_c {
public:
    dnOptPage(UINT templateId, unsigned helpTopic, UINT helpFileText = 354)
        : CPropertyPage(templateId), m_helpTopic(helpTopic), m_helpFileText(helpFileText) {}

protected:
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

    /// The tool's own settings key and the key the tools share (Compare Features' by default).
    virtual CSettingsKey* ToolSettings() const;
    virtual CSettingsKey* CommonSettings() const;

private:
    unsigned m_helpTopic;
    UINT m_helpFileText;
};

/// The units page: length and angle units with their decimals and fractions ("CommonSettings").
class dnOptGenPg : public dnOptPage {
public:
    static constexpr UINT kTemplateId = 379;
    static constexpr int kLengthCombo = 389;
    static constexpr int kAngleCombo = 395;
    static constexpr int kDecimalsRadio = 387;
    static constexpr int kFractionsRadio = 388;
    static constexpr int kRoundOff = 394;
    static constexpr int kLengthDecimals = 159;
    static constexpr int kDenominator = 160;
    static constexpr int kAngleDecimals = 396;

    dnOptGenPg();
    /// Another tool's units page: its template, help topic and file, and the texts of the eleven
    /// length-unit entries in combo order.
    dnOptGenPg(UINT templateId, unsigned helpTopic, UINT helpFileText, const UINT (&lengthTexts)[11]);

    /// The "LenUnit" code of each combo entry, in combo order; the entry texts are the ids beside.
    static int LengthCodeOfIndex(int index);
    /// The combo entry of a stored code; codes outside 0 to 10 show as entry 5.
    static int IndexOfLengthCode(int code);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    virtual void SetDefaults();
    /// Turns the four fraction controls on or off.
    void EnableFractionControls(BOOL enable);

    CComboBox m_AngleCombo;
    CComboBox m_LengthCombo;
    int m_nRoundOff = 0;
    int m_nAngleDecimals = 2;
    int m_nLengthDecimals = 2;
    int m_nDenominator = 8;
    int m_nFractionRadio = 0;

protected:
    const UINT* m_lengthTexts;
    void OnDecimals();
    void OnFractions();
    void OnLengthUnitChange();
    void OnAngleUnitChange();
    void OnModified();
    DECLARE_MESSAGE_MAP()
};

/// One row of a colour page: its text, its setting and the colour its defaults give it.
struct dnOptColourRow {
    UINT text;
    const wchar_t* setting;
    COLORREF standard;
};

/// The colour page: the new-feature and changed-feature colours of the tool key (memory only).
class dnOptColorPg : public dnOptPage {
public:
    static constexpr UINT kTemplateId = 111;
    static constexpr int kColourList = 1002;
    static constexpr int kChooseButton = 1005;
    static constexpr int kDefaultsButton = 1006;
    static constexpr int kSample = 1008;

    dnOptColorPg();
    /// Another tool's colour page with its own rows (kept by the caller).
    dnOptColorPg(unsigned helpTopic, UINT helpFileText, const dnOptColourRow* rows, int rowCount);

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    /// Button 1006: every row its standard colour (red new, light yellow changed features).
    void OnColourDefaults();

    CListBox m_ColourList;
    CShowColor m_Sample;

protected:
    /// After OK stored the colours: what shows them must show them again.
    virtual void OnColoursStored();
    const dnOptColourRow* m_rows;
    int m_rowCount;

    void OnSelectionChange();
    void OnChooseColour();
    DECLARE_MESSAGE_MAP()
};

/// The report page: standard views only, or also the views of "ViewIDList".
class dnOptReportPg : public dnOptPage {
public:
    static constexpr UINT kTemplateId = 112;
    static constexpr int kStandardRadio = 381;
    static constexpr int kAdditionalRadio = 382;
    static constexpr int kChooseViews = 1077;

    dnOptReportPg();

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    virtual void SetDefaults();
    virtual void ChooseViews() {}

    CString m_strViewList;
    CButton m_ChooseViews;
    int m_nViewRadio = -1;

protected:
    void OnStandardViews();
    void OnAdditionalViews();
    void OnChooseViewsButton() { ChooseViews(); }
    DECLARE_MESSAGE_MAP()
};

/// What the tools' option sheets share: the dialog font, pages made from the tool's resource
/// library and help answered by the active page.
class dnOptSheetBase : public CPropertySheet, public fontHelperImpl_c {
public:
    dnOptSheetBase(CWnd* parent, bool embedded, UINT captionText);

    bool m_bEmbedded;
    CButton m_DefaultsButton;

protected:
    /// Pages that are members of a derived sheet leave it in that sheet's destructor, before
    /// they are destroyed themselves.
    void RemoveAllPages();
    /// Embedded: a control parent with the Defaults button `defaultsId` hidden at the corner.
    void CreateEmbeddedDefaults(int defaultsId, UINT defaultsText);
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};
