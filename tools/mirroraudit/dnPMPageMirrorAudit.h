// The Symmetry Check page: the plane definition, the body to check, the result colours, the run
// of a check, the results tree and the report, for a part and for an assembly.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "pageframework/page/dnPMPropPage.h"
#include "tools/mirroraudit/dnsckMirrorAudit.h"
#include "tools/mirroraudit/dnsckPlaneSearch.h"
#include "tools/mirroraudit/dnsckResultNodes.h"
#include "tools/mirroraudit/dnsckSelections.h"

#include <memory>
#include <vector>

class CKvModelDoc;
class dnsckDoc;
class dnsckKvAsmDoc;
class dnsckKvPrtDoc;
class dnsckTreeNode;
struct dnsckSettingValues;
struct IBody2;
struct IComponent2;

/// Control ids of the page, as the host reports them in its notifications.
namespace dnsck_page {
inline constexpr unsigned kOptionsGroup = 1;
inline constexpr unsigned kColourGroup = 1;
inline constexpr unsigned kDefinedByLabel = 2;
inline constexpr unsigned kDefinedBy = 3;
inline constexpr unsigned kCheck = 4;
inline constexpr unsigned kResultsGroup = 5;
inline constexpr unsigned kTree = 7;
inline constexpr unsigned kNewCheck = 8;
inline constexpr unsigned kPlaneLabel = 9;
inline constexpr unsigned kPlaneBox = 10;
inline constexpr unsigned kColourList = 12;
inline constexpr unsigned kResetColours = 13;
inline constexpr unsigned kPickColour = 14;
inline constexpr unsigned kColourSample = 15;
inline constexpr unsigned kReport = 16;
inline constexpr unsigned kColourLabel = 17;
inline constexpr unsigned kBodyLabel = 18;
inline constexpr unsigned kBodyBox = 19;
inline constexpr unsigned kResultPick = 20;
inline constexpr unsigned kPlaneSourceGroup = 23;
inline constexpr unsigned kManualPlane = 24;
inline constexpr unsigned kAutomaticPlane = 25;
inline constexpr unsigned kCandidateGroup = 26;
inline constexpr unsigned kCandidateBox = 27;
inline constexpr unsigned kAccept = 28;
inline constexpr unsigned kMessageGroup = 29;
inline constexpr unsigned kMessage = 30;
inline constexpr unsigned kSubAssembly = 31;
} // namespace dnsck_page

class dnPMPageMirrorAudit : public dnPMPropPage {
public:
    /// The page options and title text the documents open the page with.
    static constexpr long kPageOptions = 4110;
    static constexpr UINT kTitleText = 330;

    /// Builds the page for `document`; `show` non-zero shows it at once.
    dnPMPageMirrorAudit(IKelvane* application, dnsckDoc* document, const CString& title, long options,
                        int show);
    ~dnPMPageMirrorAudit() override;

    // ---- host notifications ----
    void ShowPage() override;
    /// The host has closed the page: the document deletes it (after the notification returns).
    void OnPageClosed() override;
    int OnCloseAccept() override;
    void OnCloseCancel() override;
    void OnCloseReason5() override;
    void OnCloseReason4() override;
    /// The help file of the tool.
    void OnDocumentRequest() override;
    void OnHelpRequest(VARIANT_BOOL* handled) override;
    void OnCheckChanged(int id, VARIANT_BOOL checked) override;
    void OnOptionChecked(int id) override;
    void OnButtonPressed(int id) override;
    void OnComboSelChanged(int id, long index) override;
    void OnListSelChanged(int id, long index) override;
    void OnSelectionListChanged(int id, long count) override;
    void OnValueEvent(int, double) override {}

    /// Writes the HTML report of the current results.
    virtual void WriteReport();
    /// Empties the tree and adds its top-level items.
    virtual void BuildResultRoots();

    // ---- the run and the set-up ----
    void SetSetupMode(bool setup);
    void ExecuteCheck();
    void NewCheck();
    void ResetColours();
    void PickCategoryColour();
    void ShowCategoryColour(long item);
    /// The colour the colour sample shows (0x00BBGGRR); white when it cannot be reached.
    COLORREF GetSampleColour(dnPMPageActiveXCtrl* holder) const;
    void SetSampleColour(dnPMPageActiveXCtrl* holder, COLORREF colour);
    /// Enables the check button exactly when the plane (and the body, where needed) is chosen.
    void UpdateCheckButton();
    /// Hands the body box's pick over: selects the document's body again by name.
    void ReselectBody();
    /// The host's plane entities picked in the model: sets the plane definition mode and
    /// selects them again into the plane entity box.
    void ApplyHostSelection(const std::vector<dnsckSelItem>& list);
    /// Gives the host document back what the check changed in its display and settings; after a
    /// plane search, keeps the accepted planes as reference planes; then lets go of the modeler
    /// the check held.
    void FinishPage();
    /// The document part of FinishPage: states given back, an accepted plane kept.
    void RestoreHostDocument();

    // ---- the automatic plane search ----
    void StartPlaneSearch();
    /// Searches the part's body and shows the halves found; true when a plane was found.
    bool SearchPlanes();
    void ReturnToManualPlane();
    void AcceptPlane();
    /// Gives the part's state name back to the host.
    void RestorePartState();
    /// Reads the name of the plane before the origin in the part's tree and names the state by it.
    void FindOriginPlaneName();
    const CString& OriginPlaneName() const { return m_originPlaneName; }
    const CString& StateName() const { return m_stateName; }
    /// The search the page started, with the planes it found.
    const dnsckPlaneSearch& PlaneSearch() const { return m_planeSearch; }
    bool InAutomaticPlaneMode() const { return m_automaticPlaneMode != 0; }

    // ---- the results tree ----
    /// Shows the face records of a part check; the page keeps pointers into them until the
    /// tree is torn down.
    void ShowResults(dnsckFaceResults& results);
    /// Sets the item's Tag to the node and keeps the node until the tree is torn down; answers it.
    dnsckTreeNode* RegisterNode(std::unique_ptr<dnsckTreeNode> node, LONGLONG item);
    /// Puts back the colour of every face and component the tree highlighted.
    void ClearHighlights();
    bool HasTree() const { return m_tree != nullptr; }
    void TearDownTree();
    /// Releases the results as a close does: the tree, the records, the check's objects.
    void ReleaseResults();

    // ---- what the nodes and the report read ----
    CTreePanelCtlDispatch* GetTree() const { return m_tree.get(); }
    dnsckDoc* GetDocument() const { return m_document; }
    CKvModelDoc* GetHostDocument() const { return m_hostDocument; }
    bool IsAssemblyPage() const { return m_assembly != 0; }
    DNFpArray<FACENODE*>& FaceHighlights() { return m_faceHighlights; }
    DNFpArray<COMPONENTNODE*>& ComponentHighlights() { return m_componentHighlights; }
    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    /// The control objects, for the page's own use and for tests.
    dnPMPageCtrl* Control(unsigned id, int occurrence = 0) const;
    dnPMPageSelectionBoxCtrl* BodyBox() { return &m_bodyBox; }
    dnPMPageSelectionBoxCtrl* PlaneBox() { return &m_planeBox; }
    dnPMPageBtnCtrl* CheckButton() { return &m_checkButton; }
    dnPMPageComboCtrl* DefinedBy() { return &m_definedBy; }
    dnPMPageGroupCtrl* ResultsGroup() { return &m_resultsGroup; }
    dnPMPageGroupCtrl* ColourGroup() { return &m_colourGroup; }

protected:
    void SetUpPage();
    void AddMessageGroup();
    void AddPlaneSourceGroup();
    void AddOptionsGroup();
    void AddColourGroup();
    void AddResultsGroup();
    void AddCandidateGroup();
    void FilterPreselection(ISelectionManager* selection);
    void DeselectAllButBodies();
    int CreateTreeDispatch();
    int ConnectTreeEvents();
    void ChangePlaneDefinition(long mode);
    void OnBodyBoxChanged(long count);
    /// Switches a whole group: enabled, visible and expanded alike.
    static void SwitchGroup(dnPMPageGroupCtrl& group, bool on);
    /// A part page whose document has several bodies to choose from.
    bool NeedsBodyChoice() const;
    /// Shows the run's face results (part page) or component results (assembly page) after a
    /// successful run.
    virtual void ShowRunResults();
    /// Frees what the subclass owns of the results; the base keeps the face records.
    virtual void FreeResults();
    void TellOnlySymmetry();
    /// Writes the report with every category of `roots` coloured, then shows `shownAfter` and the
    /// item the user had picked again.
    void WriteReportShowingAll(const std::vector<dnsckTreeNode*>& roots,
                               const std::vector<dnsckTreeNode*>& shownAfter);

    DNFpArray<FACENODE*> m_faceHighlights;
    DNFpArray<COMPONENTNODE*> m_componentHighlights;
    dnsckDoc* m_document;
    CKvModelDoc* m_hostDocument = nullptr;
    unsigned char m_assembly = 0;
    kv::ComPtr<ISelectionManager> m_selection;

    dnPMPageGroupCtrl m_messageGroup;
    dnPMPageGroupCtrl m_candidateGroup;
    dnPMPageGroupCtrl m_planeSourceGroup;
    dnPMPageRadioBtnCtrl m_manualPlane;
    dnPMPageRadioBtnCtrl m_automaticPlane;
    dnPMPageSelectionBoxCtrl m_candidateBox;
    dnPMPageBtnCtrl m_acceptButton;
    dnPMPageGroupCtrl m_optionsGroup;
    dnPMPageLabelCtrl m_bodyLabel;
    dnPMPageSelectionBoxCtrl m_bodyBox;
    dnPMPageLabelCtrl m_definedByLabel;
    dnPMPageComboCtrl m_definedBy;
    dnPMPageLabelCtrl m_planeLabel;
    dnPMPageSelectionBoxCtrl m_planeBox;
    dnPMPageBtnCtrl m_checkButton;
    dnPMPageCheckCtrl m_subAssembly;
    dnPMPageGroupCtrl m_colourGroup;
    dnPMPageLabelCtrl m_colourLabel;
    dnPMPageListBoxCtrl m_colourList;
    dnPMPageBtnCtrl m_resetColours;
    dnPMPageBtnCtrl m_pickColour;
    dnPMPageActiveXCtrl m_colourSample;
    dnPMPageSelectionBoxCtrl m_resultPick;
    dnPMPageGroupCtrl m_resultsGroup;
    dnPMPageActiveXCtrl m_treeHolder;
    dnPMPageBtnCtrl m_newCheck;
    dnPMPageBtnCtrl m_reportButton;
    dnPMPageLabelCtrl m_message;

    std::unique_ptr<CTreePanelCtlDispatch> m_tree;
    std::vector<std::unique_ptr<dnsckTreeNode>> m_nodes;
    std::unique_ptr<CTreePanelCtlEventSink> m_sink;
    LONGLONG m_uniqueItem = 0, m_symmetricItem = 0, m_unsymmetricItem = 0;
    dnsckTreeNode* m_uniqueNode = nullptr;
    dnsckTreeNode* m_symmetricNode = nullptr;
    dnsckTreeNode* m_unsymmetricNode = nullptr;
    dnsckSettingValues* m_settings = nullptr;
    CString m_bitmap324, m_bitmap322;
    unsigned char m_pendingDeselect = 0;
    unsigned char m_programmaticBodySelection = 0;
    int m_automaticPlaneMode = 0;
    int m_acceptPressed = 0;
    /// The part's state name kept while a plane search runs, and the origin plane's name.
    CString m_stateName, m_originPlaneName;
    /// The face records of the run the tree shows (the nodes point into them).
    dnsckFaceResults m_faceResults;
    /// Set while the page's own run is going on, so that a close request waits for its end.
    bool m_running = false;
    /// The half picked in the candidate box (counted) and the plane search.
    kv::ComPtr<IBody2> m_candidate;
    dnsckPlaneSearch m_planeSearch;
};

/// The part page: the base with the report showing every category coloured.
class dnPMPageMirrorAuditPrt : public dnPMPageMirrorAudit {
public:
    dnPMPageMirrorAuditPrt(IKelvane* application, dnsckDoc* document, const CString& title, long options,
                           int show);
    void WriteReport() override;

private:
    dnsckKvPrtDoc* m_partDocument;
};

/// The assembly page: symmetric component pairs and unmatched components.
class dnPMPageMirrorAuditAsm : public dnPMPageMirrorAudit {
public:
    dnPMPageMirrorAuditAsm(IKelvane* application, dnsckDoc* document, const CString& title, long options,
                           int show);
    ~dnPMPageMirrorAuditAsm() override;
    void OnCloseCancel() override;
    void WriteReport() override;
    void BuildResultRoots() override;

    /// Shows the component records of an assembly check; the page owns them from now on.
    void ShowComponentResults(dnsckComponentResults&& results);
    /// The name by which the host selects `component` from the top assembly.
    CString GetComponentSelectName(IComponent2* component) const;

protected:
    void ShowRunResults() override;
    void FreeResults() override;

private:
    void ShowSymmetricComponents();
    void ShowUnmatchedComponents();

    dnsckKvAsmDoc* m_assemblyDocument;
    dnsckComponentResults m_components;
    LONGLONG m_pairsItem = 0, m_unmatchedItem = 0;
    dnsckTreeNode* m_pairsNode = nullptr;
    dnsckTreeNode* m_unmatchedNode = nullptr;
};

/// The page that built its tree's top-level items last; the tree nodes reach the tree through
/// it. Cleared when that page goes.
extern dnPMPageMirrorAudit* g_pSckPage;
