/*
 * Runs a property page that collects sheet format, file names, output folder and bend order, and
 * hands them to a driver object that does the work afterwards. Open reads the stored settings,
 * builds the controls group by group, then attaches the tree and fills it from the driver's
 * collected parts. Control events change the page's own members, and OnCloseAccept checks them and
 * copies them to the driver. Each tree item carries an index into m_tags, whose records point back
 * at positions in the collected parts. A move in the tree makes ApplyTreeOrder rebuild the
 * driver's working parts, while the collected parts stay as the fixed reference.
 */
#include "tools/bendorder/dnPMPageBendSeq.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IFrameElement.h"
#include "host/api/IModelView.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Guid.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/CWnd.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqFileNames.h"
#include "tools/bendorder/dnBendSeqHostCalls.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"

using namespace dnbs_page;

namespace {

// Most of these are ids of strings that Res or LoadResString fetches; kPagePicture goes to
// SetPicture together with the resource library instead.
constexpr UINT kTitle = 103;
constexpr long kPagePicture = 106;
constexpr UINT kHelpFile = 157;
constexpr UINT kSecondHelpFile = 158;
constexpr UINT kDefaultName = 117;
constexpr UINT kOverwriteQuestion = 126;
constexpr UINT kNoSheetFormat = 149;
constexpr UINT kInvalidName = 150;
constexpr UINT kBendsLeftOut = 141;
constexpr UINT kHiddenBodies = 155;
constexpr UINT kBothNotices = 156;
constexpr unsigned kHelpTopic = 1079;
constexpr int kHtmlHelpContext = 15;
// Both colours follow the Windows layout 0x00BBGGRR, so 0xFFFF is full red plus full green with no
// blue, and 0xF0E8E8 has blue F0 with green and red E8.
constexpr long kYellow = 0xFFFF;
constexpr long kListColour = 0xF0E8E8;
constexpr short kKeepSelectionShown = 32;
const wchar_t* const kTreeProgId = L"TREEPANELCTL.TreePanelCtlCtrl.34";

// The loader object has to live until the string is read. The text comes back by value, so callers
// may keep it after the loader is gone.
CString Res(UINT id) {
    dnResLoader scope;
    return LoadResString(id);
}

// Call this after AddToPage on the group, as each builder below does, because the result is the
// host's group that the controls are then added to.
IPropertyManagerPageGroup* HostGroup(dnPMPageGroupCtrl& group) {
    return static_cast<IPropertyManagerPageGroup*>(group.GetTypedInterface());
}

} // namespace

// ---- the tree's event sink ----

/// Hears the tree control's clicks and hands them to the page.
class dnBendSeqTreeSink : public CCmdTarget {
public:
    // EnableAutomation must run before Advise, since GetIDispatch has no dispatch to give for a
    // CCmdTarget without automation.
    dnBendSeqTreeSink(dnPMPageBendSeq* page, IUnknown* control) : m_page(page), m_control(control) {
        EnableAutomation();
    }
    // Disconnecting here is harmless after an earlier Unadvise, because that one has set the
    // cookie to 0 and the call is then skipped.
    ~dnBendSeqTreeSink() override { Unadvise(); }

    // Returns 1 when the connection stands and 0 otherwise. Neither GetIDispatch nor the
    // connection adds a reference to the sink, so the control does not keep it alive: the owner
    // must disconnect before deleting it.
    int Advise() {
        IDispatch* dispatch = GetIDispatch(FALSE);
        if (!m_control || !dispatch)
            return 0;
        return AfxConnectionAdvise(m_control, g_treePanelEventsIid, dispatch, FALSE, &m_cookie) ? 1 : 0;
    }
    // The FALSE passed for reference counting must match the one in Advise, or the sink's count
    // would go out of balance.
    void Unadvise() {
        IDispatch* dispatch = GetIDispatch(FALSE);
        if (m_control && dispatch && m_cookie)
            AfxConnectionUnadvise(m_control, g_treePanelEventsIid, dispatch, FALSE, m_cookie);
        m_cookie = 0;
    }
    // The event brings no item with it; the page asks the tree for its current selection.
    void OnNodeClick() {
        if (m_page)
            m_page->OnTreeItemClicked();
    }

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    dnPMPageBendSeq* m_page;
    kv::ComPtr<IUnknown> m_control;
    DWORD m_cookie = 0;
};

// Two event ids lead to the same handler, so either form of click reaches the page. The interface
// map answers the control's query for the events interface with this object's dispatch, and it
// compares against g_treePanelEventsIid, which ConnectTreeEvents must have filled in by then.
BEGIN_DISPATCH_MAP(dnBendSeqTreeSink, CCmdTarget)
DISP_FUNCTION_ID(dnBendSeqTreeSink, "NodeClick", 1, OnNodeClick, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnBendSeqTreeSink, "Click", DISPID_CLICK, OnNodeClick, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(dnBendSeqTreeSink, CCmdTarget)
INTERFACE_PART(dnBendSeqTreeSink, g_treePanelEventsIid, Dispatch)
END_INTERFACE_MAP()

// ---- construction ----

dnPMPageBendSeq::dnPMPageBendSeq(IKelvane* application, dnBendSeqKvDoc* driver, const CString& title,
                                 long options)
    : dnPMPropPage(application, title, options), m_driver(driver), m_messageGroup(kMessageGroup, Res(104), 8),
      m_message(kMessage, Res(105)), m_optionsGroup(kOptionsGroup, Res(106), 8),
      m_sheetFormatLabel(kSheetFormatLabel, Res(107)), m_sheetFormat(kSheetFormat, CString()),
      m_browseSheetFormat(kBrowseSheetFormat, L"...", Res(115)), m_fileNameLabel(kFileNameLabel, Res(108)),
      m_fileNameOption(kFileNameOption, CString(), CString()), m_nameTextBox(kNameText, CString()),
      m_modeLabel(kModeLabel, Res(137)), m_oneDrawingPerBody(kOneDrawingPerBody, Res(138), CString()),
      m_allInOneOption(kAllInOne, Res(139), CString()), m_saveGroup(kSaveGroup, Res(148), 1),
      m_folderLabel(kFolderLabel, Res(136)), m_folder(kFolder, CString()),
      m_browseFolder(kBrowseFolder, L"...", Res(116)), m_fileListLabel(kFileListLabel, Res(140)),
      m_fileList(kFileList, CString()), m_orderGroup(kOrderGroup, Res(112), 8),
      m_treeHolder(kTree, CString()), m_moveUp(kMoveUp, Res(113), CString()),
      m_moveDown(kMoveDown, Res(114), CString()) {}

// The order of steps matters. The record comes first because InitOutputNames reads its file name
// option; body count, name text and modes must be set before BuildControls shows them; and the
// tree must be attached before FillTree, which does nothing without it.
void dnPMPageBendSeq::Open(int show) {
    // This is the application's own record, not a copy, so later writes through m_record change
    // the stored settings directly. With no record the page works on its defaults.
    m_record = g_pBendSeqApp ? g_pBendSeqApp->GetSettingsRecord() : nullptr;
    InitOutputNames();
    m_bodyCount = m_driver ? m_driver->GetBodyCount() : 0;
    m_nameText = Res(kDefaultName);
    if (m_record) {
        m_allInOne = m_record->allInOne;
        m_saveOutput = m_record->saveOutput;
    }
    BuildControls();
    if (m_driver)
        m_driver->m_pageShown = 1;
    if (show)
        ShowPage();
    if (m_driver && (m_driver->m_bendsLeftOut == 1 || m_driver->m_hiddenBody == 1))
        ShowOrderNotice();
    AttachTreeControl();
    FillTree();
    // Generation starts out refused. In this class just the successful end of OnCloseAccept sets
    // the flag to 1.
    if (m_driver)
        m_driver->m_generateOnClose = 0;
    if (g_pBendSeqApp) {
        // The loader shows the page's title; the element it hands back lives as long as the page.
        IFrameElement* element = nullptr;
        g_pBendSeqApp->SetFrameElementText(&element, Res(kTitle));
        if (element)
            m_pAuxInterface.Attach(element);
    }
}

// The sink holds a plain pointer to this page, so its connection is cut before the tree wrapper
// and the page go away.
dnPMPageBendSeq::~dnPMPageBendSeq() {
    if (m_sink) {
        m_sink->Unadvise();
        m_sink.reset();
    }
    m_tree.reset();
}

// The pointer is cleared before closing so that the close handlers, which test it, leave the
// driver alone; in particular OnPageClosed then does not call End.
void dnPMPageBendSeq::CloseWithoutDriver() {
    m_driver = nullptr;
    CloseCancel();
}

// A linear search over a hand-kept list: a control added to the class is found here after it is
// also entered in the array. An id that matches no entry gives null.
dnPMPageCtrl* dnPMPageBendSeq::Control(unsigned id) const {
    const dnPMPageCtrl* all[] = {&m_messageGroup,     &m_message,           &m_optionsGroup,
                                 &m_sheetFormatLabel, &m_sheetFormat,       &m_browseSheetFormat,
                                 &m_fileNameLabel,    &m_fileNameOption,    &m_nameTextBox,
                                 &m_modeLabel,        &m_oneDrawingPerBody, &m_allInOneOption,
                                 &m_saveGroup,        &m_folderLabel,       &m_folder,
                                 &m_browseFolder,     &m_fileListLabel,     &m_fileList,
                                 &m_orderGroup,       &m_treeHolder,        &m_moveUp,
                                 &m_moveDown};
    for (const dnPMPageCtrl* control : all)
        if (control->GetId() == id)
            return const_cast<dnPMPageCtrl*>(control);
    return nullptr;
}

// Without a host page nothing is built. The options group must come before the save group, because
// BuildBodyFileNames reads the selection of the file name combo that BuildOptionsGroup fills.
void dnPMPageBendSeq::BuildControls() {
    if (!m_pPage)
        return;
    dnResLoader scope;
    BuildMessageGroup();
    BuildOptionsGroup();
    BuildSaveGroup();
    BuildOrderGroup();
    if (HMODULE resources = g_pBendSeqApp ? g_pBendSeqApp->GetResourceLibrary() : nullptr) {
        VARIANT_BOOL done = VARIANT_FALSE;
        m_pPage->SetPicture(resources, kPagePicture, &done);
    }
}

void dnPMPageBendSeq::BuildMessageGroup() {
    m_messageGroup.AddToPage(m_pPage);
    m_message.AddToGroup(HostGroup(m_messageGroup));
    m_message.SetEnabled(1);
    m_message.SetVisible(1);
    m_message.SetCaption(Res(105));
    m_messageGroup.SetBackgroundColor(kYellow);
    m_message.SetBackgroundColor(kYellow);
}

void dnPMPageBendSeq::BuildOptionsGroup() {
    m_optionsGroup.AddToPage(m_pPage);
    IPropertyManagerPageGroup* group = HostGroup(m_optionsGroup);
    m_sheetFormatLabel.AddToGroup(group);
    m_sheetFormat.AddToGroup(group);
    m_sheetFormat.SetWidth(75);
    // The box is for display; the path changes through the browse button, which keeps the shown
    // title and m_sheetFormatPath in step.
    m_sheetFormat.SetEnabled(0);
    ShowSheetFormat();
    m_browseSheetFormat.AddToGroup(group);
    m_browseSheetFormat.SetTop(22);
    m_browseSheetFormat.SetLeft(80);
    m_browseSheetFormat.SetWidth(15);
    m_fileNameLabel.AddToGroup(group);
    m_fileNameOption.AddToGroup(group);
    m_fileNameOption.SetLeft(0);
    m_fileNameOption.SetWidth(95);
    // The position in this array is the file name option that is stored in the record and passed
    // to the naming functions, so reordering the items would change the meaning of saved settings.
    const CString items[] = {Res(109), Res(110), Res(111)};
    m_fileNameOption.AddItems(3, items);
    m_fileNameOption.SetCurSel(m_record ? m_record->fileNameOption : 0);
    m_nameTextBox.AddToGroup(group);
    m_nameTextBox.SetWidth(95);
    m_nameTextBox.SetEnabled(1);
    m_nameTextBox.SetText(m_nameText);
    m_nameTextBox.SetStyle(1);
    m_modeLabel.AddToGroup(group);
    m_oneDrawingPerBody.AddToGroup(group);
    m_allInOneOption.AddToGroup(group);
    m_oneDrawingPerBody.SetChecked(m_record && m_record->oneDrawingPerBody ? 1 : 0);
    m_allInOneOption.SetChecked(m_record && m_record->allInOne ? 1 : 0);
    m_oneDrawingPerBody.SetLeft(5);
    m_allInOneOption.SetLeft(5);
    // With a single body both modes come to one drawing, so the choice is locked, and
    // OnCloseAccept sets m_allInOne to 1 whatever the buttons show.
    if (m_bodyCount == 1) {
        m_oneDrawingPerBody.SetEnabled(0);
        m_allInOneOption.SetEnabled(0);
    }
}

void dnPMPageBendSeq::BuildSaveGroup() {
    m_saveGroup.AddToPage(m_pPage);
    m_saveGroup.SetChecked(m_saveOutput ? 1 : 0);
    IPropertyManagerPageGroup* group = HostGroup(m_saveGroup);
    m_folderLabel.AddToGroup(group);
    m_folder.AddToGroup(group);
    m_folder.SetWidth(75);
    m_browseFolder.AddToGroup(group);
    m_browseFolder.SetTop(22);
    m_browseFolder.SetLeft(80);
    m_browseFolder.SetWidth(15);
    m_folder.SetText(m_outputFolder);
    m_folder.SetTip(m_outputFolder);
    m_folder.SetEnabled(0);
    m_fileListLabel.AddToGroup(group);
    // The names must exist before ShowFileNames runs below, since it lists what m_bodyFileNames
    // and m_singleDrawingName hold at that moment.
    BuildBodyFileNames();
    m_fileList.AddToGroup(group);
    m_fileList.SetBackgroundColor(kListColour);
    m_fileList.SetHeight(50);
    ShowFileNames();
    // The group opens or folds with the stored save choice, and the folder button follows it;
    // UpdateSaveGroup handles later changes.
    m_saveGroup.SetExpanded(m_saveOutput ? 1 : 0);
    m_browseFolder.SetEnabled(m_saveOutput ? 1 : 0);
}

void dnPMPageBendSeq::BuildOrderGroup() {
    m_orderGroup.AddToPage(m_pPage);
    IPropertyManagerPageGroup* group = HostGroup(m_orderGroup);
    m_treeHolder.AddToGroup(group);
    m_treeHolder.SetHeight(170);
    m_treeHolder.SetControlClass(kTreeProgId, CString());
    m_moveUp.AddToGroup(group);
    m_moveUp.SetLeft(1);
    m_moveUp.SetWidth(45);
    m_moveDown.AddToGroup(group);
    m_moveDown.SetTop(190);
    m_moveDown.SetLeft(50);
    m_moveDown.SetWidth(45);
}

// A remembered sheet format whose file is gone is erased from the settings record itself, so the
// stale path is not offered again the next time.
void dnPMPageBendSeq::ShowSheetFormat() {
    if (m_record && !m_record->sheetFormatPath.IsEmpty() && !dnBendSeqFileExists(m_record->sheetFormatPath))
        m_record->sheetFormatPath.Empty();
    m_sheetFormatPath = m_record ? m_record->sheetFormatPath : CString();
    const CString title = dnSplitPath(m_sheetFormatPath).GetFileTitle();
    m_sheetFormat.SetText(title);
    m_sheetFormat.SetTip(title);
}

// ---- events ----

void dnPMPageBendSeq::ShowPage() {
    dnResLoader scope;
    dnPMPropPage::ShowPage();
}

void dnPMPageBendSeq::OnButtonPressed(int id) {
    switch (id) {
    case kBrowseSheetFormat:
        BrowseSheetFormat();
        break;
    case kBrowseFolder:
        BrowseOutputFolder();
        break;
    case kMoveUp:
        MoveItemUp();
        break;
    case kMoveDown:
        MoveItemDown();
        break;
    default:
        break;
    }
}

// The ids are unsigned constants while the host reports an int, hence the casts. A null BSTR
// counts as empty text and goes through the same validity check as typed text.
void dnPMPageBendSeq::OnTextChanged(int id, BSTR text) {
    if (id == static_cast<int>(kNameText))
        OnNameChanged(CString(text ? text : L""));
}

void dnPMPageBendSeq::OnComboSelChanged(int id, long) {
    if (id == static_cast<int>(kFileNameOption))
        UpdateFileNames();
}

void dnPMPageBendSeq::OnOptionChecked(int id) {
    if (id == static_cast<int>(kOneDrawingPerBody) || id == static_cast<int>(kAllInOne))
        OnDrawingModeChanged();
}

void dnPMPageBendSeq::OnGroupCheckChanged(int id, VARIANT_BOOL) {
    if (id == static_cast<int>(kSaveGroup))
        UpdateSaveGroup();
}

// The chooser starts from the current path, and its result is written to the page and to the
// record at once, so it does not wait for OK.
void dnPMPageBendSeq::BrowseSheetFormat() {
    dnSheetFormatChooser chooser(m_sheetFormatPath);
    chooser.Browse(g_pBendSeqApp ? g_pBendSeqApp->GetHostApp() : nullptr);
    m_sheetFormat.SetText(chooser.GetTitle());
    m_sheetFormat.SetTip(chooser.GetTitle());
    m_sheetFormatPath = chooser.GetPath();
    if (m_record)
        m_record->sheetFormatPath = chooser.GetPath();
}

// Cancelling the dialog or getting an empty path leaves the old folder in place. OnCloseAccept
// relies on this: it looks at m_outputFolder afterwards to learn whether a folder was chosen.
void dnPMPageBendSeq::BrowseOutputFolder() {
    if (!m_driver)
        return;
    CFolderPathDialog dialog(CString(), CString(), m_outputFolder);
    if (dialog.DoModal() != S_OK)
        return;
    const CString chosen = dialog.GetFolderPath();
    if (chosen.IsEmpty())
        return;
    m_outputFolder = dnWithTrailingSeparator(chosen);
    m_folder.SetTip(m_outputFolder);
    m_folder.SetText(m_outputFolder);
}

// Checking the box opens the group, but clearing it just disables the folder button and leaves the
// group expanded, so the names stay readable.
void dnPMPageBendSeq::UpdateSaveGroup() {
    m_saveOutput = m_saveGroup.IsChecked() ? 1 : 0;
    if (m_saveOutput) {
        m_saveGroup.SetExpanded(1);
        m_browseFolder.SetEnabled(1);
    } else {
        m_browseFolder.SetEnabled(0);
    }
}

short dnPMPageBendSeq::CurrentFileNameOption() const {
    return m_fileNameOption.GetCurSel();
}

// Reads the controls rather than the members for all but the sheet format path. Both OK and Cancel
// come through here, so the choices are remembered even when no drawing is made.
void dnPMPageBendSeq::StoreSettings() {
    if (!m_record)
        return;
    m_record->sheetFormatPath = m_sheetFormatPath;
    m_record->fileNameOption = CurrentFileNameOption();
    m_record->oneDrawingPerBody = m_oneDrawingPerBody.GetChecked() ? 1 : 0;
    m_record->allInOne = m_allInOneOption.GetChecked() ? 1 : 0;
    m_record->saveOutput = m_saveGroup.IsChecked() ? 1 : 0;
}

// Returning 1 keeps the page open and 0 lets it close. The checks run from name to sheet format to
// folder to existing files, and the driver's result fields are written after the last of them has
// passed.
int dnPMPageBendSeq::OnCloseAccept() {
    if (!m_nameValid) {
        ShowInvalidNameNotice();
        return 1;
    }
    // Settings are stored before the remaining checks, so they are kept even if one of those holds
    // the page open.
    StoreSettings();
    if (!dnBendSeqFileExists(m_sheetFormatPath)) {
        AfxMessageBox(Res(kNoSheetFormat), MB_OK);
        return 1;
    }
    // This comes after StoreSettings on purpose of order: the record keeps what the radio buttons
    // show, while the run itself uses a single drawing.
    if (m_bodyCount == 1)
        m_allInOne = 1;
    // A part that was never saved has no folder of its own: the drawings need one chosen.
    if (m_saveOutput && m_outputFolder.IsEmpty()) {
        BrowseOutputFolder();
        if (m_outputFolder.IsEmpty())
            return 1;
    }
    m_outputPath = m_outputFolder + m_singleDrawingName;
    if (!m_driver)
        return 0;
    // The paths are assigned before the driver is asked about existing files. Answering No returns
    // before the assignments below, so the generate flag stays 0 and the user can change the name
    // or folder.
    m_driver->AssignOutputPaths(0, CString(), CString());
    if (m_saveOutput && m_driver->AnyOutputFileExists() &&
        AfxMessageBox(Res(kOverwriteQuestion), MB_YESNO | MB_ICONWARNING) == IDNO)
        return 1;
    m_driver->m_sheetFormatPath = m_sheetFormatPath;
    m_driver->m_outputPath = m_outputPath;
    m_driver->m_allInOne = m_allInOne;
    m_driver->m_saveOutput = m_saveOutput;
    m_driver->m_generateOnClose = 1;
    m_driver->m_pageShown = 0;
    return 0;
}

// Cancel drops the generation but still stores the settings. The driver may be null here when the
// page is closed through CloseWithoutDriver.
void dnPMPageBendSeq::OnCloseCancel() {
    if (m_driver)
        m_driver->m_generateOnClose = 0;
    StoreSettings();
}

void dnPMPageBendSeq::OnPageClosed() {
    ReleaseAuxInterface();
    // The driver deletes this page: nothing may touch it after End.
    if (m_driver)
        m_driver->End();
}

// The inner block ends the loader's life once the help has been requested. The request is reported
// as handled whatever the help call did, and a null result pointer is accepted.
void dnPMPageBendSeq::OnHelpRequest(VARIANT_BOOL* handled) {
    {
        dnResLoader scope;
        const CString path = CKvResourceLocator(g_pBendSeqApp).GetLanguageFolder() + LoadResString(kHelpFile);
        GetHelpInstance()->ShowContextHelp(kHelpTopic, path, kHtmlHelpContext);
    }
    if (handled)
        *handled = VARIANT_TRUE;
}

void dnPMPageBendSeq::OnDocumentRequest() {
    IKelvane* host = g_pBendSeqApp ? g_pBendSeqApp->GetHostApp() : nullptr;
    if (!host)
        return;
    const CString path = CKvResourceLocator(g_pBendSeqApp).GetLanguageFolder() + Res(kSecondHelpFile);
    host->ShowHelp(_bstr_t(path.GetString()), kHelpTopic);
}

// ---- notices ----

void dnPMPageBendSeq::ShowNotice(UINT messageId) {
    // Shows one bubble with the page's title near the top right corner of the active view. If the
    // model, view or window cannot be had, the bubble still appears, at screen position 0, 0.
    IKelvane* host = g_pBendSeqApp ? g_pBendSeqApp->GetHostApp() : nullptr;
    if (!host)
        return;
    POINT point = {0, 0};
    kv::ComPtr<IModelDoc2> model;
    // Attach takes over the reference that QueryDocInterface returns, so the smart pointer
    // releases it when the notice is done.
    if (m_driver)
        model.Attach(m_driver->QueryDocInterface());
    kv::ComPtr<IModelView> view;
    if (model)
        model->GetActiveView(view.ReleaseAndGetAddressOf());
    HWND window = nullptr;
    if (view)
        view->GetWindowHandle(&window);
    if (CWnd* viewWindow = window ? CWnd::FromHandle(window) : nullptr) {
        CRect client;
        viewWindow->GetClientRect(&client);
        // The corner is taken in client coordinates and must be converted before the offset is
        // added. If it lies at screen position 900, 100, the bubble points at 910, 110.
        point = {client.right, client.top};
        viewWindow->ClientToScreen(&point);
        point.x += 10;
        point.y += 10;
    }
    _bstr_t empty(L"");
    host->ShowBubbleTooltip(point.x, point.y, 0, _bstr_t(Res(kTitle).GetString()),
                            _bstr_t(Res(messageId).GetString()), 2, empty, empty, 0, 0, empty, empty);
}

void dnPMPageBendSeq::ShowOrderNotice() {
    if (!m_driver)
        return;
    // The combined case has to be tested first; otherwise the bends notice would win and the
    // hidden body would go unmentioned.
    if (m_driver->m_bendsLeftOut == 1 && m_driver->m_hiddenBody == 1)
        ShowNotice(kBothNotices);
    else if (m_driver->m_bendsLeftOut)
        ShowNotice(kBendsLeftOut);
    else if (m_driver->m_hiddenBody)
        ShowNotice(kHiddenBodies);
}

void dnPMPageBendSeq::ShowInvalidNameNotice() {
    ShowNotice(kInvalidName);
}

// ---- file names ----

void dnPMPageBendSeq::InitOutputNames() {
    // Derives folder, title and first drawing name from the model's path. Without a driver or
    // model the members stay empty.
    if (!m_driver)
        return;
    kv::ComPtr<IModelDoc2> model;
    model.Attach(m_driver->QueryDocInterface());
    if (!model)
        return;
    const dnSplitPath split(dnBendSeqDocPath(model));
    m_outputFolder = split.GetFolder();
    m_modelTitle = split.GetFileTitle();
    // Option 0 puts the default text first and other options put the title first: with text Bends
    // and title Bracket, the results are Bends_Bracket and Bracket_Bends, each followed by the
    // extension. The resource is read directly because Open fills m_nameText after this call.
    const short option = m_record ? m_record->fileNameOption : 0;
    const CString name = Res(kDefaultName);
    m_singleDrawingName = option == 0 ? name + L"_" + m_modelTitle + kDrawingExtension
                                      : m_modelTitle + L"_" + name + kDrawingExtension;
    m_outputPath = m_outputFolder + m_singleDrawingName;
}

// Adds one pair per body, over all working parts, and keeps the body name beside the file name so
// that UpdateFileNames can rebuild the latter. It appends without clearing, so it belongs to the
// one build of the page.
void dnPMPageBendSeq::BuildBodyFileNames() {
    if (!m_driver)
        return;
    const short option = CurrentFileNameOption();
    for (const dnBendSeqPartInfo& part : m_driver->WorkingParts())
        for (const dnBendSeqBodyInfo& body : part.bodies)
            m_bodyFileNames.emplace_back(
                body.bodyName, dnBodyDrawingFileName(option, m_nameText, body.bodyName, m_modelTitle, false));
    // For options 0 and 1 InitOutputNames has already made the single name; option 2 needs it made
    // here from the name text.
    if (option == 2)
        dnSingleDrawingFileName(option, m_nameText, m_modelTitle, false, m_singleDrawingName);
}

// Each file name is rebuilt from its stored body name, so entries keep their number and order.
// m_outputPath is left as it was, since OnCloseAccept joins it again.
void dnPMPageBendSeq::UpdateFileNames() {
    const short option = CurrentFileNameOption();
    for (auto& [bodyName, fileName] : m_bodyFileNames)
        fileName = dnBodyDrawingFileName(option, m_nameText, bodyName, m_modelTitle, true);
    dnSingleDrawingFileName(option, m_nameText, m_modelTitle, true, m_singleDrawingName);
    ShowFileNames();
}

// Lists the single drawing for one body or the all-in-one mode, otherwise one line per body.
void dnPMPageBendSeq::ShowFileNames() {
    std::vector<CString> lines;
    if (m_bodyCount == 1 || m_allInOne) {
        lines.push_back(m_singleDrawingName);
    } else {
        for (const auto& pair : m_bodyFileNames)
            lines.push_back(pair.second);
    }
    // The _bstr_t objects own the strings and the BSTR array just borrows them, so texts must
    // outlive the SetItems call.
    std::vector<_bstr_t> texts;
    for (const CString& line : lines)
        texts.emplace_back(line.GetString());
    std::vector<BSTR> items;
    for (const _bstr_t& text : texts)
        items.push_back(text.GetBSTR());
    m_fileList.SetItems(static_cast<short>(items.size()), items.data());
}

// Invalid text is remembered but the file names stay those of the last valid text. The cleared
// flag makes OnCloseAccept show the notice and refuse to close until the text is valid again.
void dnPMPageBendSeq::OnNameChanged(const CString& text) {
    m_nameText = text;
    if (dnIsValidDrawingNameText(text)) {
        m_nameValid = 1;
        UpdateFileNames();
    } else {
        m_nameValid = 0;
    }
}

// The two modes exclude each other, so the state of one radio button decides: per-body checked
// gives 0, unchecked gives 1.
void dnPMPageBendSeq::OnDrawingModeChanged() {
    m_allInOne = m_oneDrawingPerBody.GetChecked() ? 0 : 1;
    ShowFileNames();
}

// ---- the bend order tree ----

int dnPMPageBendSeq::AttachTreeControl() {
    // An already attached tree is reused. The result is 1 when the events are connected; a 0 may
    // still leave a usable tree in m_tree, just without clicks reaching the page.
    if (!m_tree)
        m_tree = dnMakeTreeControl(m_treeHolder.GetControl());
    if (!m_tree)
        return 0;
    try {
        m_tree->SetStyleNonEx(kKeepSelectionShown);
    } catch (...) {
        // An older control without the style call still shows the tree.
    }
    return ConnectTreeEvents();
}

int dnPMPageBendSeq::ConnectTreeEvents() {
    // The text form of the events id is turned into the binary one that both Advise and the sink's
    // interface map use, so this must precede the creation of the connection.
    CLSIDFromString(g_treePanelEventIid, &g_treePanelEventsIid);
    if (!m_tree || !m_tree->m_pControlDispatch)
        return 0;
    kv::ComPtr<IUnknown> control;
    if (FAILED(m_tree->m_pControlDispatch->QueryInterface(
            IID_IUnknown, reinterpret_cast<void**>(control.ReleaseAndGetAddressOf()))) ||
        !control)
        return 0;
    m_sink.reset(new dnBendSeqTreeSink(this, control));
    return m_sink->Advise();
}

// Stores the record in m_tags and ties the item to it. A parent of 0 makes a top-level item.
LONGLONG dnPMPageBendSeq::AddTreeItem(const CString& text, LONGLONG parent, dnBendSeqTreeTag tag) {
    const LONGLONG item = m_tree->Add(text, parent, 0, 0);
    // The kind is read out first because the tag is moved into the table on the next line and its
    // members should not be relied on afterwards.
    const int kind = tag.kind;
    m_tags.push_back(std::move(tag));
    VARIANT value;
    VariantInit(&value);
    // The Tag is an index into the page's own table of tag records.
    value.vt = kind == kTagBend ? VT_UI4 : VT_I4;
    // The index is that of the record just added: the third item finds a table of size 3 and gets
    // 2. The signed and unsigned members of a VARIANT share storage, so this assignment serves
    // both types.
    value.lVal = static_cast<LONG>(m_tags.size() - 1);
    m_tree->SetTag(item, value);
    return item;
}

// Gives null for a missing tree, item 0, a tag of another type or an index outside the table. The
// pointer refers into a vector, so do not keep it across AddTreeItem, which may move the records.
const dnBendSeqTreeTag* dnPMPageBendSeq::TagOfItem(LONGLONG item) {
    if (!m_tree || item == 0)
        return nullptr;
    VARIANT value = m_tree->GetTag(item);
    const bool typed = value.vt == VT_I4 || value.vt == VT_UI4;
    // The value must be read before VariantClear, which resets the variant.
    const LONG index = value.lVal;
    VariantClear(&value);
    if (!typed || index < 0 || static_cast<size_t>(index) >= m_tags.size())
        return nullptr;
    return &m_tags[static_cast<size_t>(index)];
}

// Adds items depth first, so a part with one body and three bends takes tags 0, 1 and 2 to 4. The
// index inside each tag is different: it is the position within its own parent list, here 0 for
// part and body and 0 to 2 for the bends.
void dnPMPageBendSeq::FillTree() {
    if (!m_tree || !m_driver)
        return;
    try {
        const std::vector<dnBendSeqPartInfo>& parts = m_driver->CollectedParts();
        for (size_t i = 0; i < parts.size(); ++i) {
            dnBendSeqTreeTag partTag;
            partTag.kind = kTagPart;
            partTag.index = static_cast<int>(i);
            partTag.part = parts[i];
            const LONGLONG partItem = AddTreeItem(parts[i].title, 0, partTag);
            for (size_t j = 0; j < parts[i].bodies.size(); ++j) {
                const dnBendSeqBodyInfo& body = parts[i].bodies[j];
                dnBendSeqTreeTag bodyTag;
                bodyTag.kind = kTagBody;
                bodyTag.index = static_cast<int>(j);
                bodyTag.partIndex = static_cast<int>(i);
                bodyTag.body = body;
                const LONGLONG bodyItem = AddTreeItem(body.bodyName, partItem, bodyTag);
                for (size_t k = 0; k < body.bends.size(); ++k) {
                    dnBendSeqTreeTag bendTag;
                    bendTag.kind = kTagBend;
                    bendTag.index = static_cast<int>(k);
                    bendTag.partIndex = static_cast<int>(i);
                    bendTag.bodyIndex = static_cast<int>(j);
                    bendTag.bend = body.bends[k];
                    AddTreeItem(body.bends[k].GetName(), bodyItem, bendTag);
                }
            }
        }
    } catch (...) {
        // A tree that fails to fill leaves the collected order in place.
    }
}

// A button is enabled when there is a sibling on that side: the first of three bends gets down but
// not up, the middle one gets both, and a lone item gets neither.
void dnPMPageBendSeq::UpdateMoveButtons(LONGLONG item) {
    if (!m_tree || item == 0)
        return;
    EnableMoveButton(0, m_tree->GetNext(item) != 0 ? 1 : 0);
    EnableMoveButton(1, m_tree->GetPrevious(item) != 0 ? 1 : 0);
}

// With A, B, C and C selected, one move gives A, C, B: C now has a next sibling, so down is
// enabled, and up stays as it was because A is still before it. If the tree throws, the driver's
// order is not touched.
void dnPMPageBendSeq::MoveItemUp() {
    if (!m_tree)
        return;
    try {
        const LONGLONG moved = m_tree->MoveUp();
        // The moved item is selected again so that the next press acts on the same one and the
        // sibling tests below look at its new place.
        m_tree->SelectItem(moved);
        m_tree->ActivateTreeControl();
        if (const LONGLONG selected = m_tree->GetSelectedItem()) {
            if (m_tree->GetPrevious(selected) == 0)
                EnableMoveButton(1, 0);
            if (m_tree->GetNext(selected) != 0)
                EnableMoveButton(0, 1);
        }
    } catch (...) {
        return;
    }
    ApplyTreeOrder();
}

// The mirror of MoveItemUp: reaching the last place turns down off, and having a previous sibling
// turns up on.
void dnPMPageBendSeq::MoveItemDown() {
    if (!m_tree)
        return;
    try {
        const LONGLONG moved = m_tree->MoveDown();
        m_tree->SelectItem(moved);
        m_tree->ActivateTreeControl();
        if (const LONGLONG selected = m_tree->GetSelectedItem()) {
            if (m_tree->GetNext(selected) == 0)
                EnableMoveButton(0, 0);
            if (m_tree->GetPrevious(selected) != 0)
                EnableMoveButton(1, 1);
        }
    } catch (...) {
        return;
    }
    ApplyTreeOrder();
}

// Walks the tree and picks records from the collected parts by tag index, so bends whose tags now
// read 2, 0, 1 are written in that order. The collected parts must keep their own order, or the
// indexes would name other records.
void dnPMPageBendSeq::ApplyTreeOrder() {
    if (!m_tree || !m_driver)
        return;
    const std::vector<dnBendSeqPartInfo>& collected = m_driver->CollectedParts();
    std::vector<dnBendSeqPartInfo> working;
    try {
        for (LONGLONG partItem = m_tree->GetRootItem(); partItem; partItem = m_tree->GetNext(partItem)) {
            const dnBendSeqTreeTag* partTag = TagOfItem(partItem);
            // Converting to size_t turns a negative index into a huge value, so the one comparison
            // rejects both ends. An item that fails the test is left out of the result.
            if (!partTag || partTag->kind != kTagPart || size_t(partTag->index) >= collected.size())
                continue;
            const dnBendSeqPartInfo& partRecord = collected[size_t(partTag->index)];
            // The copy brings along the part's other fields; its bodies are then emptied and added
            // back in tree order. Bodies and their bends are treated the same way below.
            dnBendSeqPartInfo part = partRecord;
            part.bodies.clear();
            for (LONGLONG bodyItem = m_tree->GetChild(partItem); bodyItem;
                 bodyItem = m_tree->GetNext(bodyItem)) {
                const dnBendSeqTreeTag* bodyTag = TagOfItem(bodyItem);
                if (!bodyTag || bodyTag->kind != kTagBody ||
                    size_t(bodyTag->index) >= partRecord.bodies.size())
                    continue;
                const dnBendSeqBodyInfo& bodyRecord = partRecord.bodies[size_t(bodyTag->index)];
                dnBendSeqBodyInfo body = bodyRecord;
                body.bends.clear();
                for (LONGLONG bendItem = m_tree->GetChild(bodyItem); bendItem;
                     bendItem = m_tree->GetNext(bendItem)) {
                    const dnBendSeqTreeTag* bendTag = TagOfItem(bendItem);
                    if (bendTag && bendTag->kind == kTagBend &&
                        size_t(bendTag->index) < bodyRecord.bends.size())
                        body.bends.push_back(bodyRecord.bends[size_t(bendTag->index)]);
                }
                part.bodies.push_back(body);
            }
            working.push_back(part);
        }
    } catch (...) {
        // The list is built aside and handed over at the end, so a failure midway leaves the
        // driver's previous working order whole.
        return;
    }
    // The drawing paths the page or a script gave stay with their bodies.
    m_driver->WorkingParts() = working;
}

void dnPMPageBendSeq::FindBendItem(LONGLONG item, const CString& name, bool& found) {
    // Siblings one after another, children depth first.
    for (LONGLONG at = item; at && !found; at = m_tree->GetNext(at)) {
        // An item with children is searched through but not compared itself. Once a nested call
        // sets found, the loop condition ends the search at each level above.
        if (m_tree->GetChildren(at) != 0) {
            FindBendItem(m_tree->GetChild(at), name, found);
            continue;
        }
        const dnBendSeqTreeTag* tag = TagOfItem(at);
        // Checking the kind keeps a body without bends, which also has no children, from matching
        // by its text.
        if (tag && tag->kind == kTagBend && m_tree->GetItemText(at).CompareNoCase(name) == 0) {
            m_tree->SelectItem(at);
            UpdateMoveButtons(at);
            found = true;
        }
    }
}

// Guards the recursive search, which uses m_tree without testing it and lets its exceptions come
// up to here. No match leaves the selection unchanged.
void dnPMPageBendSeq::SelectBendByName(const CString& name) {
    if (!m_tree)
        return;
    try {
        bool found = false;
        const LONGLONG root = m_tree->GetRootItem();
        if (root && m_tree->GetChildren(root) != 0)
            FindBendItem(m_tree->GetChild(root), name, found);
    } catch (...) {
        // The host's pick stays as it is when the tree cannot answer.
    }
}

// Flag 1 means up and any other value means down.
void dnPMPageBendSeq::EnableMoveButton(int flag, int enabled) {
    dnPMPageBtnCtrl& button = flag == 1 ? m_moveUp : m_moveDown;
    button.SetEnabled(enabled ? 1 : 0);
}

// An item without a valid tag still gets its buttons updated, but nothing is selected in the host.
void dnPMPageBendSeq::OnTreeItemClicked() {
    if (!m_tree)
        return;
    try {
        const LONGLONG item = m_tree->GetSelectedItem();
        if (item == 0)
            return;
        UpdateMoveButtons(item);
        const dnBendSeqTreeTag* tag = TagOfItem(item);
        if (!tag)
            return;
        if (tag->kind == kTagBend) {
            tag->bend.Select();
        } else if (tag->kind == kTagBody) {
            tag->body.Select();
            // This has to follow UpdateMoveButtons, which may have just enabled the buttons for a
            // body that has siblings.
            EnableMoveButton(0, 0);
            EnableMoveButton(1, 0);
        }
    } catch (...) {
        // A click the tree cannot answer changes nothing.
    }
}
