// The Find/Replace page: the find and replace texts with their histories, the annotation kinds
// and search options, the four buttons and the rich-edit field that shows the text of the
// annotation holding the current match.
#pragma once

#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "pageframework/page/dnPMPropPage.h"
#include "tools/notereplace/dnfraApp.h"

#include <memory>
#include <vector>

class CAnnotationEngine;
class CRichNoteCtlDispatch;
class dnfraKvDoc;

/// The page's control ids.
namespace dnfra_page {
enum : unsigned {
    kFindLabel = 1,
    kFindCombo = 2,
    kReplaceLabel = 3,
    kReplaceCombo = 4,
    kFindNext = 5,
    kFindPrevious = 6,
    kReplace = 7,
    kReplaceAll = 8,
    kWholeWord = 10,
    kMatchCase = 11,
    kNotes = 12,
    kBalloons = 13,
    kDimensions = 14,
    kGtols = 15,
    kSurfaceFinish = 16,
    kWeldSymbols = 17,
    kDatumFeatures = 18,
    kDatumTargets = 19,
    kRichNote = 20,
    kIncludeHidden = 21,
    kAllKinds = 22,
    kHoleCallouts = 23,
    kTables = 24,
    kSearchGroup = 12001,
    kTextGroup = 12002,
    kOptionsGroup = 12003,
    kKindsGroup = 12004,
};
} // namespace dnfra_page

class dnPMPropPageFindRplAnnot : public dnPMPropPage {
public:
    /// A page for `document`'s annotations; `engine` (may be null: the page makes its own) is
    /// then used and never deleted by the page. Neither built nor shown without a host document.
    dnPMPropPageFindRplAnnot(IKelvane* application, dnfraKvDoc* document, const CString& title, long options,
                             int unused, CAnnotationEngine* engine);
    ~dnPMPropPageFindRplAnnot() override;

    void CreatePage(IKelvane* application) override;
    void ShowPage() override;
    void OnPageClosed() override;
    int OnCloseAccept() override;
    void OnCloseCancel() override;
    void OnHelpRequest(VARIANT_BOOL* handled) override;
    void OnCheckChanged(int id, VARIANT_BOOL checked) override;
    void OnButtonPressed(int id) override;
    void OnComboSelChanged(int id, long index) override;
    void OnComboTextChanged(int id, BSTR text) override;
    void OnValueEvent(int, double) override {}

    int IsOpen() const { return m_open; }
    dnfraKvDoc* GetDocument() const { return m_document; }
    CAnnotationEngine* GetEngine() const { return m_engine; }
    CRichNoteCtlDispatch* GetRichNote() const { return m_richNote.get(); }

    void LoadState(const CString& findText, int options, int filter, const dnfraHistory& findHistory,
                   const dnfraHistory& replaceHistory);
    void StoreState();

    // ---- the buttons (28.111) ----
    void FindNext(bool record);
    void FindPrevious();
    void Replace(bool record);
    void ReplaceAll();

    void OnKindCheckChanged(int id);
    void OnOptionCheckChanged();
    /// From the controls (`fromControls`) or to them.
    void ExchangeControls(bool fromControls);
    void ClearField();
    void UpdateFindNextButton();
    void UpdateFindPreviousButton();
    void UpdateReplaceButton();
    void UpdateReplaceAllButton();

    /// What the engine hands the open page when a script sets a value.
    void TakeFindText(const CString& text);
    void TakeReplaceText(const CString& text);
    void TakeFilter(int filter);
    void TakeOptions(int options);

    const CString& GetFindText() const { return m_findText; }
    const CString& GetReplaceText() const { return m_replaceText; }
    const CString& GetAnnotationText() const { return m_annotationText; }
    int GetFilter() const { return m_filter; }
    int GetOptions() const { return m_options; }
    const dnfraHistory& GetFindHistory() const { return m_findHistory; }
    const dnfraHistory& GetReplaceHistory() const { return m_replaceHistory; }
    dnPMPageCtrl* Control(unsigned id) const;

private:
    void RecreateEngine();
    /// After a kind or option box changed: a page with its own engine makes a new one with the
    /// boxes' choice; a page given its engine shows that engine's choice again.
    void ApplyChoice(bool kinds, bool fromAllBox);
    /// False, with the message, when no kind is chosen; otherwise the usage record goes out once.
    bool StartSearchRun();
    void ReadKindState(bool fromAllBox);
    void ShowKindState();
    void ReadOptionState();
    void RecordChangedValues();
    void AddFindTextToHistory();
    void AddReplaceTextToHistory();
    void AddToHistory(dnPMPageComboCtrl& combo, const CString& text);
    void ReadHistoryLists();
    void FillHistoryLists();
    void AttachRichNoteField();
    void ComboReaction();
    /// A text a script set: shown in the combo boxes, the buttons and walks follow.
    void ShowTakenTexts();
    void SendUsageRecordOnce();
    void SelectInHost();
    /// Selects what a note group match shows: the first listed object, or the group in a drawing.
    void SelectNoteGroup(IModelDoc2* model, INoteGroup* group);
    /// Takes the current annotation off the visited stack so the backward walk moves on.
    void StepBackPastCurrent();
    bool CheckState(unsigned id) const;
    void SetCheck(unsigned id, bool checked);

    int SearchField(bool forward);
    int FindForwardInField();
    int FindLastInField(const CString& text, bool firstCall);
    long SearchFlags() const;

    dnPMPageGroupCtrl m_searchGroup;
    dnPMPageLabelCtrl m_findLabel;
    dnPMPageComboCtrl m_findCombo;
    dnPMPageLabelCtrl m_replaceLabel;
    dnPMPageComboCtrl m_replaceCombo;
    dnPMPageBtnCtrl m_findNextButton;
    dnPMPageBtnCtrl m_findPreviousButton;
    dnPMPageBtnCtrl m_replaceButton;
    dnPMPageBtnCtrl m_replaceAllButton;
    dnPMPageGroupCtrl m_textGroup;
    dnPMPageActiveXCtrl m_richNoteHolder;
    dnPMPageGroupCtrl m_optionsGroup;
    dnPMPageCheckCtrl m_wholeWordBox;
    dnPMPageCheckCtrl m_matchCaseBox;
    dnPMPageCheckCtrl m_includeHiddenBox;
    dnPMPageGroupCtrl m_kindsGroup;
    std::vector<std::unique_ptr<dnPMPageCheckCtrl>> m_kindBoxes; ///< in the kinds table's order
    dnPMPageCheckCtrl m_allKindsBox;

    dnfraKvDoc* m_document;
    /// The engine the page works with: its own or the one it was made for.
    CAnnotationEngine* m_engine = nullptr;
    std::unique_ptr<CAnnotationEngine> m_ownEngine;
    int m_matchCase = 0;
    int m_wholeWord = 0;
    int m_includeHidden = 0;
    int m_open = 0;
    int m_engineSupplied = 0;
    CString m_annotationText;
    CString m_backwardBase;
    int m_backwardOffset = 0;
    dnfraHistory m_findHistory;
    dnfraHistory m_replaceHistory;
    std::unique_ptr<CRichNoteCtlDispatch> m_richNote;
    CString m_findText;
    CString m_replaceText;
    CString m_recordedFindText;
    CString m_recordedReplaceText;
    int m_recordedOptions = 0;
    int m_recordedFilter = 0;
    int m_options = 0;
    int m_filter = 0;
};
