// The Bend Sequence page: the sheet format, the drawing file names and modes, the output folder,
// and the tree of parts, bodies and bends in which the user puts the bends in order.
#pragma once

#include "frameworkbase/dnCmdTargetPtr.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "pageframework/page/dnPMPropPage.h"
#include "tools/bendorder/dnBendSeqFeatures.h"

#include <memory>
#include <utility>
#include <vector>

class dnBendSeqKvDoc;
class dnBendSeqTreeSink;
struct dnBendSeqSettingsRecord;

/// Control ids of the page, as the host reports them in its notifications.
namespace dnbs_page {
inline constexpr unsigned kMessageGroup = 1;
inline constexpr unsigned kMessage = 2;
inline constexpr unsigned kOptionsGroup = 3;
inline constexpr unsigned kSheetFormatLabel = 4;
inline constexpr unsigned kSheetFormat = 5;
inline constexpr unsigned kBrowseSheetFormat = 6;
inline constexpr unsigned kFileNameLabel = 7;
inline constexpr unsigned kFileNameOption = 8;
inline constexpr unsigned kNameText = 9;
inline constexpr unsigned kModeLabel = 10;
inline constexpr unsigned kOneDrawingPerBody = 11;
inline constexpr unsigned kAllInOne = 12;
inline constexpr unsigned kSaveGroup = 13;
inline constexpr unsigned kFolderLabel = 14;
inline constexpr unsigned kFolder = 15;
inline constexpr unsigned kBrowseFolder = 16;
inline constexpr unsigned kFileListLabel = 17;
inline constexpr unsigned kOrderGroup = 19;
inline constexpr unsigned kMoveUp = 20;
inline constexpr unsigned kMoveDown = 21;
inline constexpr unsigned kTree = 22;
inline constexpr unsigned kFileList = 23;
} // namespace dnbs_page

/// What a tree item stands for: kind 2 a part, 1 a body, 0 a bend, with the record's position in
/// the driver's collected parts and a copy of the record.
struct dnBendSeqTreeTag {
    int kind = 0;
    int index = 0;
    int partIndex = 0;
    int bodyIndex = 0;
    dnBendSeqPartInfo part;
    dnBendSeqBodyInfo body;
    CDNBendFeature bend;
};

class dnPMPageBendSeq : public dnPMPropPage {
public:
    static constexpr long kTagPart = 2;
    static constexpr long kTagBody = 1;
    static constexpr long kTagBend = 0;

    /// The host page and the controls for the driver's run; the driver holds the page.
    dnPMPageBendSeq(IKelvane* application, dnBendSeqKvDoc* driver, const CString& title, long options);
    ~dnPMPageBendSeq() override;
    /// Fills the page for the driver's collected bodies; `show` non-zero shows it at once. The
    /// driver holds the page first, since what the page does as it opens may reach it through the
    /// driver.
    void Open(int show);

    // ---- host notifications ----
    void ShowPage() override;
    /// OK: 1 keeps the page open (nothing stored or a question answered No), 0 accepts.
    int OnCloseAccept() override;
    void OnCloseCancel() override;
    void OnPageClosed() override;
    void OnHelpRequest(VARIANT_BOOL* handled) override;
    void OnDocumentRequest() override;
    void OnGroupCheckChanged(int id, VARIANT_BOOL checked) override;
    void OnOptionChecked(int id) override;
    void OnButtonPressed(int id) override;
    void OnTextChanged(int id, BSTR text) override;
    void OnComboSelChanged(int id, long index) override;
    void OnValueEvent(int, double) override {}

    // ---- the choices ----
    void BrowseSheetFormat();
    void BrowseOutputFolder();
    void UpdateSaveGroup();
    void StoreSettings();
    void ShowSheetFormat();

    // ---- the file names ----
    void InitOutputNames();
    void BuildBodyFileNames();
    void UpdateFileNames();
    void ShowFileNames();
    void OnNameChanged(const CString& text);
    void OnDrawingModeChanged();

    // ---- the bend order tree ----
    int AttachTreeControl();
    int ConnectTreeEvents();
    void FillTree();
    void MoveItemUp();
    void MoveItemDown();
    /// Rebuilds the driver's working parts in the tree's order.
    void ApplyTreeOrder();
    /// Selects the first bend item (depth first) whose text equals `name`, case ignored.
    void SelectBendByName(const CString& name);
    /// Flag 1 button 20 (up), 0 button 21 (down).
    void EnableMoveButton(int flag, int enabled);
    /// The tree sink's click: move buttons by the item's siblings, then the item's record selected
    /// in the host (a body also turns both buttons off).
    void OnTreeItemClicked();
    /// The tag record an item carries; null for an item without a valid tag.
    const dnBendSeqTreeTag* TagOfItem(LONGLONG item);

    // ---- what the driver and the tests read ----
    int GetAllInOne() const { return m_allInOne; }
    int GetSaveOutput() const { return m_saveOutput; }
    const CString& GetOutputFolder() const { return m_outputFolder; }
    const CString& GetSingleDrawingName() const { return m_singleDrawingName; }
    const CString& GetOutputPath() const { return m_outputPath; }
    const CString& GetSheetFormatPath() const { return m_sheetFormatPath; }
    const CString& GetModelTitle() const { return m_modelTitle; }
    int IsNameValid() const { return m_nameValid; }
    const std::vector<std::pair<CString, CString>>& GetBodyFileNames() const { return m_bodyFileNames; }
    CTreePanelCtlDispatch* GetTree() const { return m_tree.get(); }
    /// The control of that id, or null.
    dnPMPageCtrl* Control(unsigned id) const;
    /// The run ends before its page: the host page is closed as cancelled, without the driver.
    void CloseWithoutDriver();

private:
    void BuildControls();
    void BuildMessageGroup();
    void BuildOptionsGroup();
    void BuildSaveGroup();
    void BuildOrderGroup();
    void ShowNotice(UINT messageId);
    void ShowOrderNotice();
    void ShowInvalidNameNotice();
    short CurrentFileNameOption() const;
    /// Depth first from `item`: selects the first matching bend and sets `found`.
    void FindBendItem(LONGLONG item, const CString& name, bool& found);
    /// Enables the move buttons by the selected item's siblings.
    void UpdateMoveButtons(LONGLONG item);
    LONGLONG AddTreeItem(const CString& text, LONGLONG parent, dnBendSeqTreeTag tag);

    dnBendSeqKvDoc* m_driver;
    dnPMPageGroupCtrl m_messageGroup;
    dnPMPageLabelCtrl m_message;
    dnPMPageGroupCtrl m_optionsGroup;
    dnPMPageLabelCtrl m_sheetFormatLabel;
    dnPMPageTextBoxCtrl m_sheetFormat;
    dnPMPageBtnCtrl m_browseSheetFormat;
    dnPMPageLabelCtrl m_fileNameLabel;
    dnPMPageComboCtrl m_fileNameOption;
    dnPMPageTextBoxCtrl m_nameTextBox;
    dnPMPageLabelCtrl m_modeLabel;
    dnPMPageRadioBtnCtrl m_oneDrawingPerBody;
    dnPMPageRadioBtnCtrl m_allInOneOption;
    dnPMPageGroupCtrl m_saveGroup;
    dnPMPageLabelCtrl m_folderLabel;
    dnPMPageTextBoxCtrl m_folder;
    dnPMPageBtnCtrl m_browseFolder;
    dnPMPageLabelCtrl m_fileListLabel;
    dnPMPageListBoxCtrl m_fileList;
    dnPMPageGroupCtrl m_orderGroup;
    dnPMPageActiveXCtrl m_treeHolder;
    dnPMPageBtnCtrl m_moveUp;
    dnPMPageBtnCtrl m_moveDown;
    std::unique_ptr<CTreePanelCtlDispatch> m_tree;
    dnCmdTargetPtr<dnBendSeqTreeSink> m_sink;
    int m_nameValid = 1;
    CString m_sheetFormatPath;
    CString m_outputPath;
    std::vector<std::pair<CString, CString>> m_bodyFileNames;
    CString m_outputFolder;
    CString m_singleDrawingName;
    int m_allInOne = 0;
    int m_saveOutput = 0;
    CString m_modelTitle;
    CString m_nameText;
    int m_bodyCount = 0;
    dnBendSeqSettingsRecord* m_record = nullptr;
    /// The items' tag records; a Tag holds an index into this table, never an address.
    std::vector<dnBendSeqTreeTag> m_tags;
};
