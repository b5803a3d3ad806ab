// The Geometry Analysis page: the check options with their thresholds, the calculation, and the
// results tree with the report and back buttons.
#pragma once

#include "pageframework/page/dnPMControlWrappers.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "pageframework/page/dnPMPropPage.h"
#include "tools/shapeaudit/checklib/dngckLibInterface.h"

#include <memory>
#include <vector>

class dngckKvDoc;
class dngckTreeNode;

/// Control ids of the page (what the host reports back in its notifications).
namespace dngck_page {
inline constexpr unsigned kResultsGroup = 1;
inline constexpr unsigned kTree = 2;
inline constexpr unsigned kReport = 6;
inline constexpr unsigned kSpacer = 9001;
inline constexpr unsigned kOptionsGroup = 12001;
inline constexpr unsigned kInsignificant = 13001;
inline constexpr unsigned kShortEdges = 12002;
inline constexpr unsigned kShortEdgeBox = 12004;
inline constexpr unsigned kSmallFaces = 180;
inline constexpr unsigned kSmallFaceBox = 12007;
inline constexpr unsigned kSliverFaces = 181;
inline constexpr unsigned kSliverFaceBox = 12010;
inline constexpr unsigned kSharpAngles = 13011;
inline constexpr unsigned kKnifeEdges = 183;
inline constexpr unsigned kKnifeEdgeBox = 12014;
inline constexpr unsigned kKnifeVertices = 179;
inline constexpr unsigned kKnifeVertexBox = 12017;
inline constexpr unsigned kDiscontinuous = 13018;
inline constexpr unsigned kDiscontFaces = 12019;
inline constexpr unsigned kDiscontEdges = 12020;
inline constexpr unsigned kReset = 404;
inline constexpr unsigned kCalculate = 12022;
inline constexpr unsigned kBack = 12024;
} // namespace dngck_page

/// The page's copy of the options (flags 1 on, 0 off; lengths in metres, angles in degrees).
struct dngckPageOptions {
    int CheckSmallEdge = 1;
    double ParamSmallEdge = 0.0001;
    int CheckSmallFace = 1;
    double ParamSmallFace = 0.0001;
    int CheckSliverFace = 1;
    double ParamSliverFace = 0.0001;
    int CheckKnifeEdge = 1;
    double ParamKnifeEdge = 5.0;
    int CheckKnifeVertex = 1;
    double ParamKnifeVertex = 5.0;
    int CheckDiscontFace = 1;
    int CheckDiscontEdge = 1;
    int CheckInsignificantGeometry = 1;
    int CheckSharpAngles = 1;
    int CheckDiscontinuousGeometry = 1;
};

class dnPMPropPageGckResults : public dnPMPropPage {
public:
    /// The page options value the document opens the page with.
    static constexpr long kPageOptions = 4108;

    dnPMPropPageGckResults(IKelvane* application, dngckKvDoc* document, const CString& title, long options,
                           int show);
    ~dnPMPropPageGckResults() override;

    // ---- controls and options ----
    void Create();
    bool LoadSettings();
    bool SaveSettings();
    void UpdateCheckOptions();
    /// 1 reads the controls into the option values; anything else writes them to the controls.
    void ExchangeValues(unsigned char direction);
    void ResetDefaults();
    void SetValueBoxEnabled(dnPMPageNumCtrl* box, dnPMPageCheckCtrl* check);
    int IsAnyCheckEnabled() const;
    void UpdateCalculateButton();
    void OnGroupCheckToggled(unsigned id, int state);
    void OnValueCheckChanged(unsigned id);
    void OnResetDefaults();
    void ApplyLengthIncrement();

    // ---- life and calculation ----
    void Show();
    /// The host has closed the page: ends the run and deletes the page.
    void OnClosed();
    void OnPageClosed() override { OnClosed(); }
    void OnHelpRequest(VARIANT_BOOL* handled) override;
    void OnCheckChanged(int id, VARIANT_BOOL checked) override;
    void OnButtonPressed(int id) override;
    void OnValueEvent(int, double) override {}
    int OnCalculate();
    void OnReport();
    void ShowResults();
    void LockInputs();
    void ShowOptions();
    void SetResultsVisible(int visible);
    int CreateResultsTree();
    int ConnectTreeEvents();
    int HasResults() const { return m_tree ? 1 : 0; }
    /// 1 (after saying so) when the page's document is not the active one.
    int CheckActiveDocument();

    // ---- results tree ----
    int FillResultsTree();
    void FillResultGroup(LONGLONG item, dngckResultKind kind);
    void SetGroupLabel(LONGLONG item, int count);
    void AddTreeNode(std::unique_ptr<dngckTreeNode> node, LONGLONG item);

    dngckKvDoc* GetDocument() const { return m_document; }
    CTreePanelCtlDispatch* GetTree() const { return m_tree.get(); }
    const dngckPageOptions& GetOptionValues() const { return m_values; }
    dngckPageOptions& OptionValues() { return m_values; }
    int GetNodeCount() const { return static_cast<int>(m_nodes.size()); }
    dngckTreeNode* GetNode(int index) const { return m_nodes[index].get(); }

    /// The option controls, for the page's own use and for tests.
    dnPMPageCheckCtrl* Check(unsigned id) const;
    dnPMPageNumCtrl* Box(unsigned id) const;
    dnPMPageBtnCtrl* Button(unsigned id) const;
    dnPMPageGroupCtrl* OptionsGroup() { return &m_optionsGroup; }
    dnPMPageGroupCtrl* ResultsGroup() { return &m_resultsGroup; }

private:
    void DeleteNodes();
    void DeleteTree();
    /// Shows or hides the controls of the group check `id`.
    void ShowGroupControls(unsigned id, short visible);

    dngckKvDoc* m_document;
    dnPMPageGroupCtrl m_resultsGroup;
    dnPMPageActiveXCtrl m_treeHolder;
    dnPMPageBtnCtrl m_report;
    std::unique_ptr<CTreePanelCtlDispatch> m_tree;
    std::vector<std::unique_ptr<dngckTreeNode>> m_nodes;
    std::unique_ptr<CTreePanelCtlEventSink> m_sink;
    dngckPageOptions m_values;
    dnPMPageGroupCtrl m_optionsGroup;
    dnPMPageCheckCtrl m_insignificant, m_shortEdges;
    dnPMPageLinNumCtrl m_shortEdgeBox;
    dnPMPageCheckCtrl m_smallFaces;
    dnPMPageLinNumCtrl m_smallFaceBox;
    dnPMPageCheckCtrl m_sliverFaces;
    dnPMPageLinNumCtrl m_sliverFaceBox;
    dnPMPageCheckCtrl m_sharpAngles, m_knifeEdges;
    dnPMPageAngNumCtrl m_knifeEdgeBox;
    dnPMPageCheckCtrl m_knifeVertices;
    dnPMPageAngNumCtrl m_knifeVertexBox;
    dnPMPageCheckCtrl m_discontinuous, m_discontFaces, m_discontEdges;
    dnPMPageBtnCtrl m_reset, m_calculate, m_back;
    dnPMPageLabelCtrl m_spacer;
    CString m_pictureLow;
    CString m_pictureHigh;
};

/// The page that filled the results tree last; the tree nodes reach the tree through it.
extern dnPMPropPageGckResults* g_pGckResultsPage;
