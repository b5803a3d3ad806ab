/*
 * Runs the property page of the symmetry check, from picking a body and plane to browsing the
 * results and writing a report. The constructor filters what is already selected, builds the
 * controls and applies the stored settings; after that the event handlers drive the page.
 * ExecuteCheck has the document run the check, then builds tree nodes that point into the result
 * records, so the tree must go before the records do. On parts, a plane search offers a second
 * path whose accepted result is settled when the page closes.
 */
#include "tools/mirroraudit/dnPMPageMirrorAudit.h"

#include "MIL/KV/modeler.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IConfigurationManager.h"
#include "host/api/IDocExtension.h"
#include "host/api/IDocOptions.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/IVertex.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "platform/base/Format.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/CColorDialog.h"
#include "platform/win32/FileSystem.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckComponentNames.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckEntityBodies.h"
#include "tools/mirroraudit/dnsckKvAsmDoc.h"
#include "tools/mirroraudit/dnsckKvPrtDoc.h"
#include "tools/mirroraudit/dnsckPartState.h"
#include "tools/mirroraudit/dnsckPlaneSearch.h"
#include "tools/mirroraudit/dnsckReport.h"
#include "tools/mirroraudit/dnsckReportIds.h"
#include "tools/mirroraudit/dnsckRunDisplay.h"
#include "tools/mirroraudit/dnsckSettings.h"
#include "tools/mirroraudit/dnsckTreeNode.h"

#include <cmath>
#include <map>
#include <optional>

// The page whose result tree is showing. Building the tree roots sets it; TearDownTree and the
// destructor clear it, but not when another page has taken it over meanwhile.
dnPMPageMirrorAudit* g_pSckPage = nullptr;

namespace {

using namespace dnsck_page;

// Host selection types.
using kv::host::selection_type::kFaceType;
using kv::host::selection_type::kRefPlaneType;
using kv::host::selection_type::kRefPointType;
using kv::host::selection_type::kSolidBodyType;
using kv::host::selection_type::kVertexType;

// Selection marks of the page's boxes.
constexpr long kBodyMark = 128;
// The plane box carries this mark in plane mode and one of the next two marks in the other modes.
// ChangePlaneDefinition sets the mark and ApplyHostSelection selects with it, so both must use the
// same constants.
constexpr long kPlaneMark = 16;
// The plane entity box's marks for two faces and for two points.
constexpr long kFaceBoxMark = 32;
constexpr long kPointBoxMark = 64;
constexpr long kResultMark = 256;

constexpr unsigned kHelpTopic = 1077;
constexpr int kHtmlHelpContext = 15;

/// A text of the tool's resource library.
CString Text(UINT id) {
    // The loader object lives until the text has been fetched. Code that has no dnResLoader of its
    // own in scope calls this helper instead of dnLoadToolText.
    dnResLoader scope;
    return dnLoadToolText(id);
}

// The format must take a string first and an integer second: L"%s (%d)" with the text X and the
// number 3 gives "X (3)".
CString Format(const CString& format, const CString& text, int number) {
    return CString(kv::Format(format.GetString(), text.GetString(), number).c_str());
}

/// The host's message service with icon 2 and buttons 2.
void TellUser(const CString& text) {
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    if (!host)
        return;
    // The call needs somewhere to put the answer, but with a single OK button there is nothing to
    // decide on, so it is not read.
    LONG answer = 0;
    host->SendMessageToUser(_bstr_t(text.GetString()), kv::host::message_icon::kWarning,
                            kv::host::message_buttons::kOk, &answer);
}

/// De-selects the items with the 1-based `indices` in one host call.
void DeselectIndices(ISelectionManager* selection, const std::vector<LONG>& indices) {
    // The indices refer to the selection as it stood when they were collected. Removing items one
    // by one could renumber the rest: after dropping 2, the old 3 may have become 2.
    if (!selection || indices.empty())
        return;
    const _variant_t list = kv::com::MakeArray(indices);
    LONG removed = 0;
    selection->DeSelect(list, &removed);
}

// A null object, an object that is not a body and a failed visibility query all count as not
// visible, so callers need no null check of their own.
bool IsVisibleBody(IUnknown* object) {
    kv::ComPtr<IBody2> body;
    if (!object || FAILED(object->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()))))
        return false;
    VARIANT_BOOL visible = VARIANT_FALSE;
    return SUCCEEDED(body->get_Visible(&visible)) && visible != VARIANT_FALSE;
}

} // namespace

// ---- construction ----

dnPMPageMirrorAudit::dnPMPageMirrorAudit(IKelvane* application, dnsckDoc* document, const CString& title,
                                         long options, int show)
    : dnPMPropPage(application, title, options), m_document(document),
      m_hostDocument(dynamic_cast<CKvModelDoc*>(document)),
      m_assembly(dynamic_cast<dnsckKvAsmDoc*>(document) ? 1 : 0), m_selection([this] {
          // Members are initialised in the order the class declares them, not in the order written
          // here. m_hostDocument must therefore be declared before m_selection, and m_selection
          // before the boxes that receive it.
          kv::ComPtr<ISelectionManager> selection;
          if (m_hostDocument && m_hostDocument->GetModelDoc2())
              m_hostDocument->GetModelDoc2()->GetSelectionManager(&selection);
          return selection;
      }()),
      m_messageGroup(kMessageGroup, CString(), 8), m_candidateGroup(kCandidateGroup, CString(), 8),
      m_planeSourceGroup(kPlaneSourceGroup, CString(), 8), m_manualPlane(kManualPlane, Text(127), CString()),
      m_automaticPlane(kAutomaticPlane, Text(126), CString()),
      m_candidateBox(kCandidateBox, CString(), m_selection, kBodyMark),
      m_acceptButton(kAccept, CString(), CString()), m_optionsGroup(kOptionsGroup, CString(), 8),
      m_bodyLabel(kBodyLabel, CString()), m_bodyBox(kBodyBox, CString(), m_selection, kBodyMark),
      m_definedByLabel(kDefinedByLabel, CString()), m_definedBy(kDefinedBy, CString(), CString()),
      m_planeLabel(kPlaneLabel, CString()), m_planeBox(kPlaneBox, CString(), m_selection, kPlaneMark),
      m_checkButton(kCheck, CString(), CString()), m_subAssembly(kSubAssembly, CString(), CString()),
      m_colourGroup(kColourGroup, CString(), 8), m_colourLabel(kColourLabel, CString()),
      m_colourList(kColourList, CString()), m_resetColours(kResetColours, CString(), CString()),
      m_pickColour(kPickColour, CString(), CString()), m_colourSample(kColourSample, CString()),
      m_resultPick(kResultPick, CString(), m_selection, kResultMark),
      m_resultsGroup(kResultsGroup, CString(), 8), m_treeHolder(kTree, CString()),
      m_newCheck(kNewCheck, CString(), CString()), m_reportButton(kReport, CString(), CString()),
      m_message(kMessage, CString()) {
    // Filtering comes before the controls are built, so that by then the surviving items carry
    // their marks and the document knows its body.
    if (m_selection)
        FilterPreselection(m_selection);
    SetUpPage();
    m_resultsGroup.SetVisible(0);
    m_resultsGroup.SetExpanded(0);
    m_resultsGroup.SetEnabled(0);
    m_treeHolder.SetEnabled(0);
    m_newCheck.SetEnabled(0);
    m_reportButton.SetEnabled(0);
    m_newCheck.SetVisible(0);
    m_reportButton.SetVisible(0);
    if (show)
        ShowPage();
    // SetUpPage wrote these two files for the body box's picture label, which gets paths rather
    // than images. They are therefore deleted only once the page has been built and, if asked for,
    // shown.
    for (const CString& path : {m_bitmap324, m_bitmap322})
        if (!path.IsEmpty())
            DeleteFileW(path);
    // These are the application's own settings, not a copy made by the page: what the handlers
    // write through this pointer is what a later page reads back here.
    m_settings = g_pSCKApp ? g_pSCKApp->GetSettings() : nullptr;
    if (m_settings) {
        m_definedBy.SetCurSel(static_cast<short>(m_settings->planeDefinition));
        // The handler is called directly so that the plane box gets the filters, mark and tip of
        // the stored mode. Setting the combo's current item is not relied on to do that.
        OnComboSelChanged(kDefinedBy, m_settings->planeDefinition);
        m_subAssembly.SetChecked(m_settings->treatSubAsmAsComponent ? 1 : 0);
    }
    // The count does not matter for the plane box. The call leads to UpdateCheckButton, which asks
    // the boxes themselves how much they hold.
    OnSelectionListChanged(kPlaneBox, -1);
    m_colourList.SetCurSel(0);
    OnListSelChanged(kColourList, 0);
    // With several bodies the body comes first. Until one is in its box, the plane controls stay
    // off; this has to follow the combo handler above, which switches them on.
    if (NeedsBodyChoice()) {
        m_bodyBox.SetSelectionFocus();
        const bool chosen = m_bodyBox.GetItemCount() > 0;
        if (chosen)
            m_planeBox.SetSelectionFocus();
        m_definedBy.SetEnabled(chosen ? 1 : 0);
        m_planeBox.SetEnabled(chosen ? 1 : 0);
    }
}

dnPMPageMirrorAudit::~dnPMPageMirrorAudit() {
    // TearDownTree clears the global too, but returns early when there is no tree, so the case is
    // covered here as well.
    if (g_pSckPage == this)
        g_pSckPage = nullptr;
    // The tree goes while the nodes and result records it refers to still exist; member
    // destruction after this body would give no such order.
    TearDownTree();
    m_candidate = nullptr;
    // A search result the page did not finish goes with it.
    if (m_automaticPlaneMode)
        m_planeSearch.Clear();
    m_selection = nullptr;
}

// True only for a part with more than one item to check. It decides whether the body box is added
// to the page at all, and whether the plane controls wait for a body.
bool dnPMPageMirrorAudit::NeedsBodyChoice() const {
    return !m_assembly && m_document && m_document->HasSeveralBodies() && m_document->GetItemCount() > 1;
}

// Finds a control by id. The occurrence counts down only on matching ids, so 0 gives the first
// match and 1 the second; null means there are not that many. A new control has to be added to
// this array to be found.
dnPMPageCtrl* dnPMPageMirrorAudit::Control(unsigned id, int occurrence) const {
    const dnPMPageCtrl* all[] = {&m_messageGroup,   &m_candidateGroup, &m_planeSourceGroup, &m_manualPlane,
                                 &m_automaticPlane, &m_candidateBox,   &m_acceptButton,     &m_optionsGroup,
                                 &m_bodyLabel,      &m_bodyBox,        &m_definedByLabel,   &m_definedBy,
                                 &m_planeLabel,     &m_planeBox,       &m_checkButton,      &m_subAssembly,
                                 &m_colourGroup,    &m_colourLabel,    &m_colourList,       &m_resetColours,
                                 &m_pickColour,     &m_colourSample,   &m_resultPick,       &m_resultsGroup,
                                 &m_treeHolder,     &m_newCheck,       &m_reportButton,     &m_message};
    for (const dnPMPageCtrl* control : all)
        if (control->GetId() == id && occurrence-- == 0)
            return const_cast<dnPMPageCtrl*>(control);
    return nullptr;
}

void dnPMPageMirrorAudit::SetUpPage() {
    dnResLoader scope;
    if (m_pPage) {
        // The second bitmap is written only if the first one worked. The body box sets its picture
        // only when both paths are filled in.
        if (SaveResourceBitmapToFile(324, m_bitmap324))
            SaveResourceBitmapToFile(322, m_bitmap322);
        AddMessageGroup();
        // The choice between a manual and an automatic plane exists on part pages alone, so an
        // assembly page cannot start the plane search from here.
        if (!m_assembly)
            AddPlaneSourceGroup();
        AddOptionsGroup();
        AddColourGroup();
        AddResultsGroup();
        AddCandidateGroup();
    }
    // The start state is set after all groups exist: the results wait for a check and the
    // candidates for a plane search, while the message is shown from the beginning.
    SwitchGroup(m_resultsGroup, false);
    SwitchGroup(m_candidateGroup, false);
    SwitchGroup(m_messageGroup, true);
    if (m_pPage && g_pSCKApp) {
        if (HMODULE resources = g_pSCKApp->GetResourceLibrary()) {
            VARIANT_BOOL done = VARIANT_FALSE;
            m_pPage->SetPicture(resources, 320, &done);
        }
    }
}

void dnPMPageMirrorAudit::SwitchGroup(dnPMPageGroupCtrl& group, bool on) {
    group.SetEnabled(on ? 1 : 0);
    group.SetVisible(on ? 1 : 0);
    group.SetExpanded(on ? 1 : 0);
}

void dnPMPageMirrorAudit::AddMessageGroup() {
    if (!m_pPage)
        return;
    m_messageGroup.SetCaption(dnLoadToolText(125));
    m_messageGroup.AddToPage(m_pPage);
    // The group's interface is fetched after the group has been added to the page, because the
    // controls below are added through it. The other Add...Group methods keep the same order.
    auto* group = static_cast<IPropertyManagerPageGroup*>(m_messageGroup.GetTypedInterface());
    m_message.AddToGroup(group);
    m_message.SetEnabled(1);
    m_message.SetVisible(1);
    m_message.SetCaption(dnLoadToolText(m_assembly ? 136 : 124));
    m_messageGroup.SetBackgroundColor(0xFFFF);
    m_message.SetBackgroundColor(0xFFFF);
}

void dnPMPageMirrorAudit::AddPlaneSourceGroup() {
    if (!m_pPage)
        return;
    m_planeSourceGroup.SetCaption(dnLoadToolText(123));
    m_planeSourceGroup.AddToPage(m_pPage);
    auto* group = static_cast<IPropertyManagerPageGroup*>(m_planeSourceGroup.GetTypedInterface());
    m_manualPlane.AddToGroup(group);
    m_automaticPlane.AddToGroup(group);
    // The manual plane is the starting choice, so its option is checked and cannot be clicked,
    // while the automatic one remains open to the user.
    m_manualPlane.SetChecked(1);
    m_manualPlane.SetEnabled(0);
    m_automaticPlane.SetChecked(0);
}

void dnPMPageMirrorAudit::AddOptionsGroup() {
    if (!m_pPage)
        return;
    m_optionsGroup.SetCaption(dnLoadToolText(324));
    m_optionsGroup.AddToPage(m_pPage);
    auto* group = static_cast<IPropertyManagerPageGroup*>(m_optionsGroup.GetTypedInterface());
    const long bodies[] = {kSolidBodyType};
    // When no body choice is needed, the label and box are never added to the group, although the
    // member objects exist. Code that runs in both cases, such as ExecuteCheck, asks
    // GetHostControl before giving the box the focus.
    if (NeedsBodyChoice()) {
        m_bodyLabel.AddToGroup(group);
        m_bodyLabel.SetCaption(dnLoadToolText(332));
        m_bodyBox.AddToGroup(group);
        m_bodyBox.SetLeft(18);
        m_bodyBox.SetTip(dnLoadToolText(333));
        m_bodyBox.SetMark(kBodyMark);
        m_bodyBox.SetBoolOption(1);
        m_bodyBox.SetSelectionFilters(1, bodies);
        m_bodyBox.SetSelectionColor(1, 103);
        m_bodyBox.SetIntOption(1);
        if (!m_bitmap324.IsEmpty() && !m_bitmap322.IsEmpty())
            m_bodyBox.SetPictureLabel(m_bitmap324, m_bitmap324);
    }
    m_definedByLabel.AddToGroup(group);
    m_definedByLabel.SetCaption(dnLoadToolText(334));
    m_definedBy.AddToGroup(group);
    m_definedBy.SetLeft(18);
    // The order is the mode number used everywhere else: 0 for a reference plane, 1 for two faces,
    // 2 for two points. It must match the table in ChangePlaneDefinition.
    const CString modes[] = {dnLoadToolText(335), dnLoadToolText(336), dnLoadToolText(337)};
    m_definedBy.AddItems(3, modes);
    m_planeLabel.AddToGroup(group);
    // The plane box gets no filter, mark or tip here, because these depend on the mode;
    // ChangePlaneDefinition supplies them.
    m_planeBox.AddToGroup(group);
    m_planeBox.SetHeight(20);
    m_planeBox.SetLeft(18);
    m_planeBox.SetSelectionColor(1, 105);
    m_planeBox.SetIntOption(1);
    m_checkButton.AddToGroup(group);
    m_checkButton.SetCaption(dnLoadToolText(339));
    // The sub-assembly option has no meaning for a part, so it is added on assembly pages alone.
    if (m_assembly) {
        m_subAssembly.AddToGroup(group);
        m_subAssembly.SetCaption(dnLoadToolText(135));
    }
    m_optionsGroup.SetExpanded(1);
}

void dnPMPageMirrorAudit::AddColourGroup() {
    if (!m_pPage)
        return;
    m_colourGroup.SetCaption(dnLoadToolText(340));
    m_colourGroup.AddToPage(m_pPage);
    auto* group = static_cast<IPropertyManagerPageGroup*>(m_colourGroup.GetTypedInterface());
    m_colourLabel.AddToGroup(group);
    m_colourLabel.SetCaption(dnLoadToolText(m_assembly ? 404 : 342));
    m_colourList.AddToGroup(group);
    m_colourList.SetLeft(18);
    m_colourList.SetHeight(m_assembly ? 30 : 40);
    // The position in this list selects the colour, so the order must match the rows in
    // ShowCategoryColour and the pointer arrays in PickCategoryColour: two entries for an
    // assembly, three for a part.
    std::vector<UINT> ids = m_assembly ? std::vector<UINT>{405, 406} : std::vector<UINT>{343, 344, 345};
    std::vector<_bstr_t> texts;
    for (UINT id : ids)
        texts.emplace_back(dnLoadToolText(id).GetString());
    // These are borrowed pointers. The strings belong to `texts`, which must stay alive and
    // unchanged until SetItems has returned.
    std::vector<BSTR> items;
    for (const _bstr_t& text : texts)
        items.push_back(text.GetBSTR());
    m_colourList.SetItems(static_cast<short>(items.size()), items.data());
    m_colourSample.AddToGroup(group);
    m_colourSample.SetWidth(65);
    m_colourSample.SetLeft(18);
    m_colourSample.SetHeight(14);
    // This creates the control that SetSampleColour and GetSampleColour talk to. Without it, the
    // first does nothing and the second answers white.
    m_colourSample.SetControlClass(L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34", CString());
    m_pickColour.AddToGroup(group);
    m_pickColour.SetCaption(dnLoadToolText(383));
    m_pickColour.SetWidth(65);
    m_pickColour.SetTop(72);
    m_pickColour.SetLeft(28);
    m_colourSample.SetTop(7);
    m_resetColours.AddToGroup(group);
    m_resetColours.SetCaption(dnLoadToolText(384));
    m_resetColours.SetWidth(85);
    // A hidden box that takes the focus after a successful check, so that faces and planes picked
    // while the results are showing go here under their own mark and not into the plane box.
    m_resultPick.AddToGroup(group);
    const long results[] = {kFaceType, kRefPlaneType};
    m_resultPick.SetSelectionFilters(2, results);
    m_resultPick.SetBoolOption(1);
    m_resultPick.SetSelectionColor(1, 104);
    m_resultPick.SetMark(kResultMark);
    m_resultPick.SetVisible(0);
}

void dnPMPageMirrorAudit::AddResultsGroup() {
    if (!m_pPage)
        return;
    m_resultsGroup.SetCaption(dnLoadToolText(347));
    m_resultsGroup.AddToPage(m_pPage);
    auto* group = static_cast<IPropertyManagerPageGroup*>(m_resultsGroup.GetTypedInterface());
    m_treeHolder.AddToGroup(group);
    m_treeHolder.SetHeight(150);
    // The tree control must exist before ExecuteCheck calls CreateTreeDispatch, which wraps the
    // control held here.
    m_treeHolder.SetControlClass(L"TREEPANELCTL.TreePanelCtlCtrl.34", CString());
    m_treeHolder.SetLeft(10);
    m_reportButton.AddToGroup(group);
    m_reportButton.SetTop(78);
    m_reportButton.SetCaption(dnLoadToolText(385));
    m_newCheck.AddToGroup(group);
    m_newCheck.SetTop(78);
    m_newCheck.SetCaption(dnLoadToolText(386));
    m_resultsGroup.SetExpanded(0);
    m_resultsGroup.SetEnabled(0);
}

void dnPMPageMirrorAudit::AddCandidateGroup() {
    if (!m_pPage)
        return;
    m_candidateGroup.SetCaption(dnLoadToolText(122));
    m_candidateGroup.AddToPage(m_pPage);
    auto* group = static_cast<IPropertyManagerPageGroup*>(m_candidateGroup.GetTypedInterface());
    m_candidateBox.AddToGroup(group);
    const long bodies[] = {kSolidBodyType};
    m_candidateBox.SetSelectionFilters(1, bodies);
    m_candidateBox.SetBoolOption(1);
    m_candidateBox.SetMark(kBodyMark);
    m_candidateBox.SetHeight(30);
    m_candidateBox.SetVisible(1);
    m_acceptButton.AddToGroup(group);
    m_acceptButton.SetCaption(dnLoadToolText(121));
    m_candidateGroup.SetExpanded(1);
    // Accepting is possible once the candidate box holds exactly one body; OnSelectionListChanged
    // switches the button.
    m_acceptButton.SetEnabled(0);
}

// Moves the page between picking and results. The two flags are opposites: with setup true, s is 1
// and r is 0, so the check button shows and the tree is hidden. Callers that need a different
// state for single controls set it after this call, or it would be overwritten.
void dnPMPageMirrorAudit::SetSetupMode(bool setup) {
    const short s = setup ? 1 : 0, r = setup ? 0 : 1;
    m_optionsGroup.SetExpanded(s);
    m_definedByLabel.SetEnabled(s);
    m_definedBy.SetEnabled(s);
    m_planeBox.SetEnabled(s);
    m_checkButton.SetVisible(s);
    m_checkButton.SetEnabled(s);
    m_subAssembly.SetEnabled(s);
    m_bodyLabel.SetEnabled(s);
    if (!m_assembly)
        m_bodyBox.SetEnabled(s);
    // The colours are folded away in both modes, which is why this does not depend on the flag.
    m_colourGroup.SetExpanded(0);
    m_resultsGroup.SetVisible(r);
    m_resultsGroup.SetExpanded(r);
    m_resultsGroup.SetEnabled(r);
    m_treeHolder.SetEnabled(r);
    m_newCheck.SetEnabled(r);
    m_newCheck.SetVisible(r);
    m_reportButton.SetEnabled(r);
    m_reportButton.SetVisible(r);
}

// ---- selection found at start, and the plane definition ----

void dnPMPageMirrorAudit::FilterPreselection(ISelectionManager* selection) {
    // Sorts the existing selection into what the page can use. The last visible body wins and
    // planes get the plane box's mark; faces, vertices and reference points stay as they are, and
    // everything else is dropped. For body, face, body, edge, all bodies visible, item 3 is kept
    // as the body and items 1 and 4 are dropped.
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    std::vector<LONG> drop;
    LONG kept = 0;
    // The host counts selected items from 1, which lets 0 in `kept` mean that no body has been
    // found yet.
    for (LONG index = 1; index <= count; ++index) {
        LONG type = 0;
        selection->GetSelectedObjectType(index, -1, &type);
        if (type == kSolidBodyType) {
            kv::ComPtr<IDispatch> object;
            selection->GetSelectedObject(index, -1, object.GetAddressOf());
            if (!IsVisibleBody(object.Get())) {
                drop.push_back(index);
            } else {
                // A later visible body replaces the earlier one, so the earlier index joins the
                // list to drop.
                if (kept)
                    drop.push_back(kept);
                kept = index;
            }
        } else if (type == kRefPlaneType) {
            VARIANT_BOOL done = VARIANT_FALSE;
            selection->SetSelectedObjectMark(index, kPlaneMark, &done);
        } else if (type != kFaceType && type != kVertexType && type != kRefPointType) {
            drop.push_back(index);
        }
    }
    kv::ComPtr<IBody2> body;
    // The body has to be marked and fetched before anything is deselected, because `kept` is an
    // index into the list as it is now.
    if (kept) {
        VARIANT_BOOL done = VARIANT_FALSE;
        selection->SetSelectedObjectMark(kept, kBodyMark, &done);
        kv::ComPtr<IDispatch> object;
        selection->GetSelectedObject(kept, -1, object.GetAddressOf());
        if (object)
            object->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()));
    }
    DeselectIndices(selection, drop);
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    if (model)
        model->RedrawDocument();
    if (!m_document || !m_document->HasSeveralBodies())
        return;
    // With no body selected, a document that has exactly one item to check supplies it. With none
    // or several, the user must choose, and the method ends without setting a body.
    if (!body) {
        DNFpArray<IBody2*> items;
        m_document->GetCheckItems(items);
        // The body is taken into the smart pointer before the array's references are released.
        if (items.GetSize() == 1)
            body = (*items.ElementAt(0));
        dnReleaseReferences(items);
        if (!body)
            return;
    }
    VARIANT_BOOL selected = VARIANT_FALSE;
    body->Select(VARIANT_TRUE, kBodyMark, &selected);
    m_document->SetBody(body.Get());
    // Only a body that the user had selected is isolated; one found as the sole item leaves the
    // view as it is.
    if (kept)
        m_document->IsolateBody(body.Get());
}

// Clears the references of the old plane definition but leaves the body, which stays valid
// whichever way the plane is defined.
void dnPMPageMirrorAudit::DeselectAllButBodies() {
    if (!m_selection)
        return;
    LONG count = 0;
    m_selection->GetSelectedObjectCount(-1, &count);
    std::vector<LONG> drop;
    for (LONG index = 1; index <= count; ++index) {
        LONG type = 0;
        m_selection->GetSelectedObjectType(index, -1, &type);
        if (type != kSolidBodyType)
            drop.push_back(index);
    }
    DeselectIndices(m_selection, drop);
    if (m_hostDocument && m_hostDocument->GetModelDoc2())
        m_hostDocument->GetModelDoc2()->RedrawDocument();
}

// Sets the plane box up for a mode and records that mode in the document and the settings. The
// mode must not be negative, as it indexes a table; both callers check that first.
void dnPMPageMirrorAudit::ChangePlaneDefinition(long mode) {
    // The flag is set once the selection was complete enough to run a check. Switching the
    // definition then discards those picks, while a partial or preset selection survives the
    // switch.
    if (m_pendingDeselect)
        DeselectAllButBodies();
    // Both controls are switched on without asking whether a body has been chosen. Callers that
    // must hold them back, such as the constructor and ApplyHostSelection, disable them
    // afterwards.
    m_definedBy.SetEnabled(1);
    m_planeBox.SetEnabled(1);
    // One row per mode, indexed by its number. `count` says how many of the types are valid, so
    // the 0 in the first two rows is filler. An option of 0 means that no host option is called:
    // mode 0 makes no such call, whereas mode 2 calls option 5 and accepts two types.
    static const struct {
        short count;
        long types[2];
        long option;
        long mark;
        short second;
        UINT tip;
    } kModes[] = {{1, {kRefPlaneType, 0}, 0, kPlaneMark, 1, 391},
                  {1, {kFaceType, 0}, 6, kFaceBoxMark, 0, 392},
                  {2, {kVertexType, kRefPointType}, 5, kPointBoxMark, 0, 393}};
    if (mode > 2)
        return;
    const auto& row = kModes[mode];
    if (row.option)
        m_planeBox.CallHostOption(row.option);
    m_planeBox.SetMark(row.mark);
    m_planeBox.SetBoolOption(row.second);
    m_planeBox.SetSelectionFocus();
    m_planeBox.SetTip(Text(row.tip));
    m_planeBox.SetSelectionFilters(row.count, row.types);
    if (m_document)
        m_document->SetPlaneDefinition(static_cast<int>(mode));
    if (m_settings)
        m_settings->planeDefinition = static_cast<int>(mode);
    // The picks now in the box belong to the new mode, so they must not be cleared until the check
    // button has been enabled again.
    m_pendingDeselect = 0;
}

void dnPMPageMirrorAudit::UpdateCheckButton() {
    // The mode comes from the settings if there are any, otherwise from the document's item list,
    // and without a document it is 0.
    const int mode =
        m_settings ? m_settings->planeDefinition : (m_document ? m_document->GetItemList()->GetMode() : 0);
    const long planes = m_planeBox.GetItemCount();
    // A body is demanded only for a part with more than one item; in all other cases this half of
    // the test passes.
    const bool bodyReady =
        m_assembly || !m_document || m_document->GetItemCount() <= 1 || m_bodyBox.GetItemCount() > 0;
    // Mode 0 needs exactly one plane, so two planes block the check. The other modes need at least
    // two references: one face keeps the button off, two or three enable it.
    const bool planeReady = mode == 0 ? planes == 1 : planes >= 2;
    const bool enable = bodyReady && planeReady;
    m_checkButton.SetEnabled(enable ? 1 : 0);
    // The flag is set here but never cleared here, so emptying the box again does not cancel the
    // clean-up due at the next change of mode.
    if (enable)
        m_pendingDeselect = 1;
}

void dnPMPageMirrorAudit::OnBodyBoxChanged(long count) {
    if (!m_document)
        return;
    // While the check runs, the selections it makes itself (the plane's references, cleared
    // again) empty the box: the body the user picked stays the one checked.
    if (m_running)
        return;
    // The page's own pick of the document's body again (after a change of the part's bodies)
    // keeps that body: only the user empties the box or picks another body.
    if (m_programmaticBodySelection && count > 0) {
        UpdateCheckButton();
        return;
    }
    // An empty box means that the user has withdrawn the body. The document forgets it, every
    // remaining pick goes, the other bodies come back and the plane controls wait for a new body.
    if (count <= 0) {
        m_document->SetBody(nullptr);
        if (m_selection) {
            LONG selected = 0;
            m_selection->GetSelectedObjectCount(-1, &selected);
            // The full list is built as 1 to the count, for example 1, 2, 3 for three items, and
            // removed in one go.
            std::vector<LONG> all;
            for (LONG i = 1; i <= selected; ++i)
                all.push_back(i);
            DeselectIndices(m_selection, all);
        }
        m_document->RestoreBodyStates(true);
        m_programmaticBodySelection = 0;
        m_definedBy.SetEnabled(0);
        m_planeBox.SetEnabled(0);
    } else {
        m_programmaticBodySelection = 0;
        if (m_document->HasSeveralBodies()) {
            DNFpArray<IDispatch*> objects;
            m_bodyBox.GetSelectedObjects(objects);
            kv::ComPtr<IBody2> body;
            // Only the first object in the box counts. If it is missing or is not a body, the
            // pointer stays null and the visibility test below refuses it.
            if (objects.GetSize() > 0 && (*objects.ElementAt(0)))
                (*objects.ElementAt(0))
                    ->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()));
            dnReleaseReferences(objects);
            if (!IsVisibleBody(body.Get())) {
                {
                    dnResLoader scope;
                    AfxMessageBox(dnLoadToolText(397).GetString(), MB_OK, 0);
                }
                LONG selected = 0;
                // The item with the highest index is dropped, being taken as the pick just made:
                // with four items selected, number 4 goes. The document keeps the body it had, and
                // the return skips the plane controls.
                if (m_selection && SUCCEEDED(m_selection->GetSelectedObjectCount(-1, &selected)) &&
                    selected > 0)
                    DeselectIndices(m_selection, {selected});
                return;
            }
            m_document->SetBody(body.Get());
            m_document->IsolateBody(body.Get());
        }
        m_definedBy.SetEnabled(1);
        m_planeBox.SetEnabled(1);
        m_planeBox.SetSelectionFocus();
    }
    UpdateCheckButton();
}

// Puts the document's current body back into the body box. It does nothing for assemblies, for a
// single item or when no body is set.
void dnPMPageMirrorAudit::ReselectBody() {
    if (m_assembly || !m_document || !m_document->HasSeveralBodies() || m_document->GetItemCount() <= 1)
        return;
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    IBody2* body = m_document->GetBody();
    if (!model || !body)
        return;
    // The box must have the focus first, so that the selections that follow land in it.
    m_bodyBox.SetSelectionFocus();
    _bstr_t name;
    body->get_Name(name.GetAddress());
    VARIANT_BOOL selected = VARIANT_FALSE;
    model->SelectByID(name, _bstr_t(L"SOLIDBODY"), 0, 0, 0, VARIANT_TRUE, kBodyMark, nullptr, 0, &selected);
    // While this is set, a notification with a positive count makes OnBodyBoxChanged leave the
    // document's body alone instead of treating the pick as a new choice by the user. It is
    // cleared straight after the request so that real picks count again.
    m_programmaticBodySelection = 1;
    body->Select(VARIANT_TRUE, kBodyMark, &selected);
    m_programmaticBodySelection = 0;
}

// Carries a selection made in the host over to the page. The last item in the list decides the
// plane definition and, where needed, the body; then the items are selected again so that the
// boxes receive them.
void dnPMPageMirrorAudit::ApplyHostSelection(const std::vector<dnsckSelItem>& list) {
    // Cleared first, because ChangePlaneDefinition below would otherwise deselect the very items
    // that are to be taken over.
    m_pendingDeselect = 0;
    if (list.empty())
        return;
    kv::ComPtr<IBody2> body(m_document ? m_document->GetBody() : nullptr);
    const bool bodyKnown = body != nullptr;
    const bool manyBodies = !m_assembly && m_document && m_document->GetItemCount() > 1;
    const dnsckSelItem& last = list.back();
    // Minus one means that the last item suits no definition. The current one then stays, and no
    // item gets a box mark.
    long mode = -1;
    if (last.type == kRefPlaneType) {
        mode = 0;
    } else if (last.type == kFaceType) {
        mode = 1;
        // The body is worked out from the picked face only if the part has several items and no
        // body is known yet; a body the document already has is never replaced.
        if (!body && manyBodies)
            body = dnsckSolidBodyOf(last.entity);
    } else if (last.type == kVertexType || last.type == kRefPointType) {
        mode = 2;
        if (last.type == kVertexType && !body && manyBodies)
            body = dnsckSolidBodyOf(last.entity);
    }
    // The vertices are collected once here and passed to each test in the loop, instead of being
    // read from the body again for every item.
    std::vector<kv::ComPtr<IVertex>> bodyVertices;
    if (body && last.type == kVertexType)
        bodyVertices = dnsckVerticesOf(body.Get());
    VARIANT_BOOL done = VARIANT_FALSE;
    // The body goes into the body box through the host's own notification.
    if (body && !bodyKnown)
        body->Select(VARIANT_TRUE, kBodyMark, &done);
    // The mode is applied before the items are selected again, since the plane box must already
    // have its new filter, mark and focus to receive them.
    if (mode >= 0) {
        m_definedBy.SetCurSel(static_cast<short>(mode));
        ChangePlaneDefinition(mode);
    }
    // The entities are picked again, the most recent first, so that they land in the plane
    // entity box; each request's own selection notification is skipped. The two most recent
    // faces or vertices are asked twice while they lie on the body. A face or vertex of the
    // mode's kind is asked with the box's own mark: picked before the page opened, it is
    // selected already, and asking for it as it is changes nothing.
    const long boxMark = mode == 1 ? kFaceBoxMark : mode == 2 ? kPointBoxMark : 0;
    // Once one face or vertex fails the test this stays false, so older items are not asked twice
    // either. Without a known body, the test fails if the part has several items and passes if it
    // has one.
    bool allOnBody = true;
    int position = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Counts from the newest item and includes items of any type. For three faces picked in
        // order 1, 2, 3, face 3 has position 1 and face 2 position 2; face 1 is asked only once.
        ++position;
        kv::ComPtr<IEntity> entity;
        if (it->entity)
            it->entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()));
        if (it->type == kFaceType || it->type == kVertexType) {
            if (body ? !dnsckLiesOn(it->entity, body.Get(), last.type == kFaceType, bodyVertices)
                     : manyBodies)
                allOnBody = false;
            if (!entity)
                continue;
            // A face in point mode, or a vertex in face mode, is selected with mark 0 and so does
            // not claim a place in the plane box.
            const bool ofMode =
                (mode == 1 && it->type == kFaceType) || (mode == 2 && it->type == kVertexType);
            const long mark = ofMode ? boxMark : 0;
            dnsckSelectNotify = 0;
            entity->Select(VARIANT_TRUE, mark, &done);
            if (position <= 2 && allOnBody) {
                dnsckSelectNotify = 0;
                entity->Select(VARIANT_TRUE, mark, &done);
            }
        } else if (entity) {
            dnsckSelectNotify = 0;
            entity->DeSelect(&done);
            dnsckSelectNotify = 0;
            entity->Select(VARIANT_TRUE, 0, &done);
        }
    }
    // Without a body the page returns to the first step. This has to come last, since
    // ChangePlaneDefinition has switched both controls on and moved the focus to the plane box.
    if (NeedsBodyChoice() && m_bodyBox.GetItemCount() == 0) {
        m_bodyBox.SetSelectionFocus();
        m_definedBy.SetEnabled(0);
        m_planeBox.SetEnabled(0);
    }
}

// ---- events ----

void dnPMPageMirrorAudit::ShowPage() {
    dnResLoader scope;
    dnPMPropPage::ShowPage();
}

void dnPMPageMirrorAudit::OnButtonPressed(int id) {
    switch (id) {
    case kCheck:
        ExecuteCheck();
        break;
    case kNewCheck:
        NewCheck();
        break;
    case kResetColours:
        ResetColours();
        break;
    case kPickColour:
        PickCategoryColour();
        break;
    case kReport:
        WriteReport();
        break;
    case kAccept:
        AcceptPlane();
        break;
    default:
        break;
    }
}

void dnPMPageMirrorAudit::OnOptionChecked(int id) {
    if (id == static_cast<int>(kAutomaticPlane))
        StartPlaneSearch();
    else if (id == static_cast<int>(kManualPlane))
        ReturnToManualPlane();
}

void dnPMPageMirrorAudit::OnCheckChanged(int id, VARIANT_BOOL checked) {
    if (id == static_cast<int>(kSubAssembly) && m_settings)
        m_settings->treatSubAsmAsComponent = checked ? -1 : 0;
}

void dnPMPageMirrorAudit::OnComboSelChanged(int id, long index) {
    // A negative index means that no item is selected. It must not get through, as the mode is
    // used as a table index.
    if (id == static_cast<int>(kDefinedBy) && index >= 0)
        ChangePlaneDefinition(index);
}

void dnPMPageMirrorAudit::OnListSelChanged(int id, long index) {
    if (id == static_cast<int>(kColourList))
        ShowCategoryColour(index);
}

void dnPMPageMirrorAudit::OnSelectionListChanged(int id, long count) {
    if (id == static_cast<int>(kCandidateBox)) {
        DNFpArray<IDispatch*> objects;
        m_candidateBox.GetSelectedObjects(objects);
        kv::ComPtr<IBody2> body;
        if (objects.GetSize() > 0 && *objects.ElementAt(0))
            (*objects.ElementAt(0))->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&body));
        dnReleaseReferences(objects);
        // The last body found is remembered even after the box has been emptied;
        // RestoreHostDocument uses it when the page closes.
        if (body)
            m_candidate = std::move(body);
        m_acceptButton.SetEnabled(m_candidateBox.GetItemCount() == 1 ? 1 : 0);
    }
    if (id == static_cast<int>(kBodyBox)) {
        // The body box has its own handling, which refreshes the check button where that is
        // needed.
        OnBodyBoxChanged(count);
        return;
    }
    UpdateCheckButton();
}

// ---- colours ----

void dnPMPageMirrorAudit::ShowCategoryColour(long item) {
    if (!m_settings)
        return;
    struct Row {
        COLORREF colour;
        UINT tip;
    };
    std::vector<Row> rows;
    if (m_assembly)
        rows = {{m_settings->symmetricComponentColor, 407}, {m_settings->unsymmetricComponentColor, 408}};
    else
        rows = {{m_settings->uniqueFaceColor, 394},
                {m_settings->symmetricFaceColor, 395},
                {m_settings->unsymmetricFaceColor, 396}};
    // The range test also covers a combo with no current item, for which the sample keeps its old
    // colour.
    if (item < 0 || item >= static_cast<long>(rows.size()))
        return;
    SetSampleColour(&m_colourSample, rows[item].colour);
    m_colourSample.SetTip(Text(rows[item].tip));
}

void dnPMPageMirrorAudit::SetSampleColour(dnPMPageActiveXCtrl* holder, COLORREF colour) {
    kv::ComPtr<IUnknown> control;
    // Attach takes over the reference that GetControl returned, so it is released when the pointer
    // is reset.
    control.Attach(holder ? holder->GetControl() : nullptr);
    if (!control)
        return;
    IDispatch* dispatch = nullptr;
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    control = nullptr;
    if (!dispatch)
        return;
    // The dispatch reference is handed to the wrapper and not released here.
    CColorBarDispatch bar(dispatch);
    // A COLORREF holds red in the lowest byte, then green, then blue: 0x332211 is passed on as 17,
    // 34 and 51.0.
    bar.SetColor(colour & 0xFF, (colour >> 8) & 0xFF, static_cast<float>((colour >> 16) & 0xFF));
}

COLORREF dnPMPageMirrorAudit::GetSampleColour(dnPMPageActiveXCtrl* holder) const {
    kv::ComPtr<IUnknown> control;
    control.Attach(holder ? holder->GetControl() : nullptr);
    // White stands in when the control is missing or has no dispatch interface, so the colour
    // dialog always has a colour to start from.
    if (!control)
        return 0xFFFFFF;
    IDispatch* dispatch = nullptr;
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    control = nullptr;
    if (!dispatch)
        return 0xFFFFFF;
    CColorBarDispatch bar(dispatch);
    return static_cast<COLORREF>(bar.GetMyColor());
}

void dnPMPageMirrorAudit::ResetColours() {
    if (!m_settings)
        return;
    // A freshly built value set supplies the defaults, so they are kept in one place. All five
    // colours are reset, including those the current document type does not show.
    const dnsckSettingValues defaults;
    m_settings->uniqueFaceColor = defaults.uniqueFaceColor;
    m_settings->symmetricFaceColor = defaults.symmetricFaceColor;
    m_settings->unsymmetricFaceColor = defaults.unsymmetricFaceColor;
    m_settings->symmetricComponentColor = defaults.symmetricComponentColor;
    m_settings->unsymmetricComponentColor = defaults.unsymmetricComponentColor;
    // The settings have changed but the sample has not, so the selected category is shown again.
    ShowCategoryColour(m_colourList.GetCurSel());
}

void dnPMPageMirrorAudit::PickCategoryColour() {
    CColorDialog dialog(GetSampleColour(&m_colourSample));
    // Cancelling leaves both the sample and the settings as they were.
    if (dialog.DoModal() != IDOK)
        return;
    const COLORREF colour = dialog.GetColor();
    SetSampleColour(&m_colourSample, colour);
    if (!m_settings)
        return;
    const short item = m_colourList.GetCurSel();
    COLORREF* part[] = {&m_settings->uniqueFaceColor, &m_settings->symmetricFaceColor,
                        &m_settings->unsymmetricFaceColor};
    COLORREF* assembly[] = {&m_settings->symmetricComponentColor, &m_settings->unsymmetricComponentColor};
    // The colour is stored under the selected category. With no item selected, only the sample
    // changes.
    if (m_assembly && item >= 0 && item < 2)
        *assembly[item] = colour;
    else if (!m_assembly && item >= 0 && item < 3)
        *part[item] = colour;
}

// ---- help ----

void dnPMPageMirrorAudit::OnHelpRequest(VARIANT_BOOL* handled) {
    {
        dnResLoader scope;
        GetHelpInstance()->ShowContextHelp(kHelpTopic, ResourceFilePath(kSckHelpFileText), kHtmlHelpContext);
    }
    // The request is reported as handled in every case, so the host need not react itself.
    if (handled)
        *handled = VARIANT_TRUE;
}

void dnPMPageMirrorAudit::OnDocumentRequest() {
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    if (!host)
        return;
    CString path;
    {
        // The path is copied out while the loader exists; the block ends the loader before the
        // host is called.
        dnResLoader scope;
        path = ResourceFilePath(115);
    }
    host->ShowHelp(_bstr_t(path.GetString()), kHelpTopic);
}

// ---- the run ----

int dnPMPageMirrorAudit::CreateTreeDispatch() {
    // The wrapper is created on first use and kept until TearDownTree, so repeated checks share
    // one tree and one event connection.
    if (!m_tree)
        m_tree = dnMakeTreeControl(m_treeHolder.GetControl());
    return m_tree ? ConnectTreeEvents() : 0;
}

int dnPMPageMirrorAudit::ConnectTreeEvents() {
    int connected = 0;
    // `connected` is filled in only when the sink is created here; with a sink already in place
    // the method returns 0.
    if (!m_sink)
        m_sink = dnMakeTreeEvents(m_tree.get(), &connected);
    return connected;
}

void dnPMPageMirrorAudit::ExecuteCheck() {
    dnResLoader scope;
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    if (m_assembly) {
        auto* assembly = dynamic_cast<CKvAssemblyDoc*>(m_document);
        // Suppressed and flagged components do not take part, and at least two must remain to form
        // a pair. With 5 components, 3 suppressed and 1 flagged, 1 is left and the check is
        // refused.
        if (assembly &&
            assembly->GetComponentCount() - assembly->GetSuppressedCount() - assembly->GetFlaggedCount() <
                2) {
            TellUser(dnLoadToolText(411));
            return;
        }
    }
    if (!m_document || !model)
        return;
    dnsckClearEdgeDisplay(model);
    kv::BeginWaitCursor();
    // The tree must exist before the check finishes, because the methods that show results return
    // at once without it.
    CreateTreeDispatch();
    // Held in an optional so that it can be ended at a chosen point, before the closing message,
    // and not only when the method returns.
    std::optional<dnsckRunHighlight> highlight(std::in_place, model);
    // While this is set, OnBodyBoxChanged ignores the selections the check makes, which would
    // otherwise clear the document's body in the middle of the run.
    m_running = true;
    const bool ran = m_document->RunCheck();
    m_running = false;
    if (ran) {
        ShowRunResults();
        model->RedrawDocument();
        SetSetupMode(false);
        // From now on picks go to the hidden result box, so they no longer change the plane
        // definition.
        m_resultPick.SetSelectionFocus();
    } else {
        // A check that did not run leaves nothing behind: the tree, the built plane, its surface,
        // the run's state and the body states are all undone before the view is refreshed.
        TearDownTree();
        m_document->GetItemList()->DeleteBuiltPlane();
        m_document->RemovePlaneSurface();
        m_document->ResetCheck();
        m_document->RestoreBodyStates(true);
        model->DisplayUpdate(1);
        model->RedrawDocument();
        // The button stays off until a change in a selection box makes UpdateCheckButton judge the
        // picks anew.
        m_checkButton.SetEnabled(0);
        if (!m_assembly) {
            // The focus returns to where the user has to correct something. A box that was never
            // added to the page has no host control and is passed over.
            if (m_document->HasSeveralBodies() && m_bodyBox.GetHostControl())
                m_bodyBox.SetSelectionFocus();
            else if (m_planeBox.GetHostControl())
                m_planeBox.SetSelectionFocus();
        }
    }
    kv::EndWaitCursor();
    highlight.reset();
    // The message comes last, when the wait cursor and the run highlight are gone, since it holds
    // everything up until the user answers.
    if (ran)
        TellOnlySymmetry();
}

void dnPMPageMirrorAudit::ShowRunResults() {
    if (auto* part = dynamic_cast<dnsckKvPrtDoc*>(m_document)) {
        // The records move into the page before the tree is built, because the nodes keep pointers
        // to them; they have to live as long as the tree.
        m_faceResults = part->TakeFaceResults();
        ShowResults(m_faceResults);
    }
}

void dnPMPageMirrorAudit::TellOnlySymmetry() {
    if (!m_document)
        return;
    UINT text = 0;
    if (auto* assembly = dynamic_cast<dnsckKvAsmDoc*>(m_document)) {
        // The message appears only for a fully symmetric result that is not empty. On a part,
        // counts of 0 unique, 0 unsymmetric and 6 symmetric bring it up, while three zeros say
        // nothing.
        if (assembly->GetSymmetricPairCount() > 0 && assembly->GetUnmatchedCount() == 0)
            text = 134;
    } else if (m_document->GetUniqueCount() + m_document->GetUnsymmetricCount() == 0 &&
               m_document->GetSymmetricCount() > 0) {
        text = 357;
    }
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    _bstr_t title;
    if (!text || !model || FAILED(model->GetTitle(title.GetAddress())) || !title)
        return;
    // The loaded text serves as a format with one place for the document's title.
    const CString message(kv::Format(Text(text).GetString(), title.GetBSTR()).c_str());
    TellUser(message);
}

void dnPMPageMirrorAudit::NewCheck() {
    if (!m_document)
        return;
    m_document->RestoreBodyStates(true);
    m_document->GetItemList()->DeleteBuiltPlane();
    ReleaseResults();
    SetSetupMode(true);
    if (NeedsBodyChoice()) {
        // The body has to be chosen afresh, so the plane controls go off again after SetSetupMode
        // switched them on.
        m_bodyBox.SetSelectionFocus();
        m_definedBy.SetEnabled(0);
        m_planeBox.SetEnabled(0);
    } else {
        m_planeBox.SetSelectionFocus();
    }
    // SetSetupMode has just enabled the button; it must stay off until new picks complete the
    // selection.
    m_checkButton.SetEnabled(0);
    m_subAssembly.SetEnabled(1);
}

// ---- the results tree ----

dnsckTreeNode* dnPMPageMirrorAudit::RegisterNode(std::unique_ptr<dnsckTreeNode> owned, LONGLONG item) {
    dnsckTreeNode* node = owned.get();
    // The page owns every node through this list. The returned pointer stays valid until
    // TearDownTree empties it.
    m_nodes.push_back(std::move(owned));
    // The tag links the tree item to its node, which allows a node to be looked up from an item
    // later. An item of 0 gets no tag, but its node is still kept.
    if (m_tree && item) {
        VARIANT tag = m_tree->TagOfNode(node);
        m_tree->SetTag(item, tag);
        // TagOfNode returns a variant by value, so it is cleared here once the tree has it.
        VariantClear(&tag);
    }
    return node;
}

void dnPMPageMirrorAudit::BuildResultRoots() {
    if (!m_tree)
        return;
    m_tree->Clear();
    g_pSckPage = this;
    // Each row names the members that receive the root's item and node, so one loop fills all six.
    // The row order is the order in which the roots are added to the tree.
    const struct {
        UINT text;
        LONGLONG* item;
        dnsckTreeNode** node;
    } roots[] = {{348, &m_uniqueItem, &m_uniqueNode},
                 {352, &m_symmetricItem, &m_symmetricNode},
                 {349, &m_unsymmetricItem, &m_unsymmetricNode}};
    for (const auto& root : roots) {
        const CString text = Text(root.text);
        *root.item = m_tree->Add(text, 0, 0, 0);
        *root.node = RegisterNode(std::make_unique<dnsckTreeNode>(*root.item, text), *root.item);
    }
}

// Builds the three categories from the run's records. Nodes store the address of their record, so
// the vectors in `results` must not grow, shrink or move until the tree has been torn down.
void dnPMPageMirrorAudit::ShowResults(dnsckFaceResults& results) {
    if (!m_tree)
        return;
    BuildResultRoots();
    const CString side1 = Text(387), side2 = Text(388), faceWord = Text(389), pairWord = Text(390);
    const std::map<IFace2*, long> numbers = dnsckFaceNumbers(m_document ? m_document->GetBody() : nullptr);
    auto FaceNumber = [&numbers](const FACENODE& record) {
        auto found = numbers.find(record.face);
        // A face missing from the map, for instance because no body is set, is shown with the
        // number 0.
        return found == numbers.end() ? 0L : found->second;
    };
    auto addFace = [&](LONGLONG parent, FACENODE& record, const CString& text, int kind) {
        // A record without a face gets no tree item, yet it still counts in the category's number,
        // which comes from the vector sizes.
        if (!record.face)
            return;
        const LONGLONG item = m_tree->Add(text, parent, 0, 0);
        RegisterNode(std::make_unique<dnsckFaceNode>(item, text, record.face, kind, &record), item);
    };
    auto addGroup = [&](LONGLONG parent, const CString& text) {
        const LONGLONG item = m_tree->Add(text, parent, 0, 0);
        RegisterNode(std::make_unique<dnsckTreeNode>(item, text), item);
        return item;
    };
    // A face is labelled with the word and its number, and inside a pair also with its side. For
    // the word F, side S and number 12, that gives F12 or F12@S.
    auto plain = [&](FACENODE& record) { return Format(L"%s%d", faceWord, FaceNumber(record)); };
    auto onSide = [&](FACENODE& record, const CString& side) {
        return CString(kv::Format(L"%s%d@%s", faceWord.GetString(), static_cast<int>(FaceNumber(record)),
                                  side.GetString())
                           .c_str());
    };

    // Unique faces, by side of the plane.
    const int nA = static_cast<int>(results.uniqueA.size()), nB = static_cast<int>(results.uniqueB.size());
    // The count is appended to the text the node already has, so this may run only once after the
    // roots are built; a second run would give "X (5) (5)".
    m_uniqueNode->SetText(Format(L"%s (%d)", m_uniqueNode->GetText(), nA + nB));
    // If there is at least one unique face, both side groups are added, even when one of them
    // holds none.
    if (nA + nB > 0) {
        const LONGLONG a = addGroup(m_uniqueItem, Format(L"%s (%d)", side1, nA));
        for (FACENODE& record : results.uniqueA)
            addFace(a, record, plain(record), 0);
        const LONGLONG b = addGroup(m_uniqueItem, Format(L"%s (%d)", side2, nB));
        for (FACENODE& record : results.uniqueB)
            addFace(b, record, plain(record), 0);
    }

    // Symmetric and unsymmetric faces: single faces, then pairs numbered from 1.
    auto category = [&](dnsckTreeNode* node, LONGLONG item, std::vector<FACENODE>& singles,
                        std::vector<FACENODE>& pairsA, std::vector<FACENODE>& pairsB, UINT singlesText,
                        UINT pairsText, int kind) {
        // The smaller size decides, so only complete pairs are shown and neither vector is read
        // past its end. A pair counts as one: 3 pairs and 2 single faces make 5.
        const int pairs = static_cast<int>(std::min(pairsA.size(), pairsB.size()));
        const int total = pairs + static_cast<int>(singles.size());
        node->SetText(Format(L"%s (%d)", node->GetText(), total));
        if (total <= 0)
            return total;
        const LONGLONG singleGroup =
            addGroup(item, Format(L"%s (%d)", Text(singlesText), int(singles.size())));
        const LONGLONG pairGroup = addGroup(item, Format(L"%s (%d)", Text(pairsText), pairs));
        for (int i = 0; i < pairs; ++i) {
            const LONGLONG pair = addGroup(pairGroup, Format(L"%s%d", pairWord, i + 1));
            addFace(pair, pairsA[i], onSide(pairsA[i], side1), kind);
            addFace(pair, pairsB[i], onSide(pairsB[i], side2), kind);
        }
        for (FACENODE& record : singles)
            addFace(singleGroup, record, plain(record), kind);
        return total;
    };
    // The numbers 1 and 2 passed last tell the face nodes which category they belong to; unique
    // faces use 0.
    const int symmetric = category(m_symmetricNode, m_symmetricItem, results.selfSymmetric,
                                   results.symmetricA, results.symmetricB, 353, 354, 1);
    const int unsymmetric = category(m_unsymmetricNode, m_unsymmetricItem, results.unsymmetric,
                                     results.unsymmetricA, results.unsymmetricB, 350, 351, 2);
    if (m_document)
        m_document->SetCounts(nA + nB, symmetric, unsymmetric);

    m_uniqueNode->HighlightSubtree(m_uniqueNode, m_uniqueItem);
    m_symmetricNode->HighlightSubtree(m_symmetricNode, m_symmetricItem);
    m_unsymmetricNode->HighlightSubtree(m_unsymmetricNode, m_unsymmetricItem);
}

// Gives highlighted faces and components their own look back and forgets them. It reads the
// records, so it must run before they are freed.
void dnPMPageMirrorAudit::ClearHighlights() {
    if (!m_tree)
        return;
    for (int i = 0; i < m_faceHighlights.GetSize(); ++i)
        if (FACENODE* record = (*m_faceHighlights.ElementAt(i)); record && record->shown)
            record->Restore();
    m_faceHighlights.RemoveAll();
    for (int i = 0; i < m_componentHighlights.GetSize(); ++i)
        if (COMPONENTNODE* record = (*m_componentHighlights.ElementAt(i)); record && record->shown)
            record->Restore();
    m_componentHighlights.RemoveAll();
}

void dnPMPageMirrorAudit::TearDownTree() {
    if (!m_tree)
        return;
    // The order matters. Highlights are undone while their records exist, items leave the tree
    // before their nodes, and the tree forgets each node before it is destroyed.
    ClearHighlights();
    m_tree->Clear();
    for (const auto& node : m_nodes)
        m_tree->ForgetNode(node.get());
    m_nodes.clear();
    m_uniqueNode = m_symmetricNode = m_unsymmetricNode = nullptr;
    if (m_sink) {
        // The event sink is disconnected before the tree is released, so that no event can arrive
        // for a control that is going away.
        m_sink->Unadvise();
        m_sink.reset();
    }
    // With the tree gone, a further call returns at once, which lets the closing handlers and the
    // destructor all call this method.
    m_tree.reset();
    if (g_pSckPage == this)
        g_pSckPage = nullptr;
}

void dnPMPageMirrorAudit::FreeResults() {
    m_faceResults = dnsckFaceResults();
}

void dnPMPageMirrorAudit::ReleaseResults() {
    // Without a finished run there is nothing to release, and the method leaves the records alone;
    // the closing handlers therefore call FreeResults themselves as well.
    if (!m_document || !m_document->HasFinishedRun())
        return;
    TearDownTree();
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    if (model) {
        model->RedrawDocument();
    }
    m_document->ResetCheck();
    // During a plane search the body states are left as they are; RestoreHostDocument puts them
    // back when the page closes.
    if (!m_automaticPlaneMode)
        m_document->RestoreBodyStates(false);
    // The records go after the tree that points into them; their faces take back their own look.
    FreeResults();
}

// ---- closing ----

int dnPMPageMirrorAudit::OnCloseAccept() {
    // Without a tree there are no highlights to undo, so the redraw is skipped too.
    if (m_tree) {
        ClearHighlights();
        if (IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr) {
            model->DisplayUpdate(1);
            model->RedrawDocument();
        }
        TearDownTree();
    }
    FreeResults();
    if (m_hostDocument && m_document) {
        // A plane the check built between two faces or points is the check's, not the user's.
        m_document->GetItemList()->DeleteBuiltPlane();
        m_document->ResetCheck();
        m_document->RestoreBodyStates(false);
    }
    // After a plane search the finishing step waits for OnPageClosed, so the accepted halves are
    // dealt with only once the page has closed.
    if (!m_automaticPlaneMode)
        FinishPage();
    return 0;
}

void dnPMPageMirrorAudit::OnCloseCancel() {
    if (m_document)
        m_document->GetItemList()->DeleteBuiltPlane();
    ReleaseResults();
    FreeResults();
    if (!m_automaticPlaneMode)
        FinishPage();
}

void dnPMPageMirrorAudit::OnCloseReason5() {
    if (!m_document)
        return;
    m_document->RestoreDisplayState();
    m_document->RestoreBodyStates(false);
    m_document->GetItemList()->DeleteBuiltPlane();
    OnCloseCancel();
}

// Unlike the handler for reason 5, this one goes on to the cancel steps even without a document.
void dnPMPageMirrorAudit::OnCloseReason4() {
    if (m_document) {
        m_document->RestoreBodyStates(false);
        m_document->RestoreDisplayState();
    }
    OnCloseCancel();
}

// OnCloseAccept and OnCloseCancel call this for a manual plane, OnPageClosed after a plane search.
// The host document is restored before the modeler is released.
void dnPMPageMirrorAudit::FinishPage() {
    ReleaseAuxInterface();
    RestoreHostDocument();
    // The modeler the check used is let go; the next check takes the host's again.
    MIL_MODELER::ReleaseProcessModeler();
}

void dnPMPageMirrorAudit::RestoreHostDocument() {
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    if (!model || !m_document)
        return;
    // With a manual plane, only the bodies and the display have to be put back; the rest of the
    // method undoes the plane search.
    if (!m_automaticPlaneMode) {
        m_document->RestoreBodyStates(false);
        m_document->RestoreDisplayState();
        return;
    }
    RestorePartState();
    m_document->RestoreBodyStates(false);
    m_document->RestoreDisplayState();
    // Counterpart of the SaveViewMode call that SearchPlanes made before it showed the halves.
    m_document->RestoreViewMode();
    m_stateName.Empty();
    kv::ComPtr<IBody2> half;
    // Set by AcceptPlane alone. Closing the page any other way takes the halves away without
    // keeping a result.
    if (m_acceptPressed == 1) {
        kv::ComPtr<IDocFinalizer> finalizer;
        if (SUCCEEDED(model->GetFinalizer(finalizer.GetAddressOf())) && finalizer)
            finalizer->Finish();
        half = m_planeSearch.TakeHalvesAway(model, m_candidate, true);
        if (half)
            dnsckKeepNearestBody(model, half);
        if (finalizer) {
            // The result is named with the same text that labels the automatic plane option.
            finalizer->SetName(_bstr_t(Text(126).GetString()));
        }
    } else {
        m_planeSearch.TakeHalvesAway(model, m_candidate, false);
    }
    // The half is let go before the search that produced it is cleared.
    half = nullptr;
    m_planeSearch.Clear();
    // Reset last, because the steps above depend on it. If the page is finished again, the short
    // path for a manual plane is taken.
    m_automaticPlaneMode = 0;
}

// ---- the automatic plane search ----

void dnPMPageMirrorAudit::StartPlaneSearch() {
    if (!m_document)
        return;
    UINT refusal = 0;
    // The search works on a single item, so none or several are refused, as is a document whose
    // view flag is set; each case has its own message.
    if (m_document->GetItemCount() != 1)
        refusal = 118;
    else if (m_document->IsViewFlagSet())
        refusal = 120;
    if (refusal) {
        {
            dnResLoader scope;
            AfxMessageBox(dnLoadToolText(refusal).GetString(), MB_OK, 0);
        }
        // Puts the options back by hand, since the user's click has already moved the mark to the
        // automatic one.
        m_manualPlane.SetChecked(1);
        m_automaticPlane.SetChecked(0);
        ReturnToManualPlane();
        return;
    }
    // Must be set before ReleaseResults, which then leaves the body states alone for the search.
    m_automaticPlaneMode = 1;
    ReleaseResults();
    if (SearchPlanes()) {
        m_manualPlane.SetChecked(0);
        SwitchGroup(m_optionsGroup, false);
        SwitchGroup(m_colourGroup, false);
        SwitchGroup(m_resultsGroup, false);
        // From here the user picks one of the halves in the candidate box, so the groups for the
        // manual check are hidden.
        SwitchGroup(m_candidateGroup, true);
        m_candidateBox.SetSelectionFocus();
        return;
    }
    {
        dnResLoader scope;
        AfxMessageBox(dnLoadToolText(119).GetString(), MB_OK, 0);
    }
    m_manualPlane.SetChecked(1);
    m_automaticPlane.SetChecked(0);
    // Nothing was found, so the page goes back to manual picking. The mode is cleared before the
    // controls return to their setup state.
    RestorePartState();
    m_automaticPlaneMode = 0;
    SetSetupMode(true);
    m_planeBox.SetSelectionFocus();
    // This follows SetSetupMode, which switches the button on although nothing has been picked
    // yet.
    m_checkButton.SetEnabled(0);
    m_subAssembly.SetEnabled(1);
}

bool dnPMPageMirrorAudit::SearchPlanes() {
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    kv::ComPtr<IDocExtension> extension;
    if (!model || FAILED(model->GetExtension(extension.GetAddressOf())) || !extension)
        return false;
    m_document->HasVisibleBody();
    bool found = false;
    if (IBody2* held = m_document->GetBody()) {
        m_planeSearch.Restart(extension.Get(), dnsckPlaneSearch::kLevels);
        MDLBody body(held), first, second;
        mil_vector point{}, normal{};
        // Only the value 1 means that a symmetry plane was found, and with it the two halves, a
        // point on the plane and its normal are filled in. Any other result leaves the page
        // unchanged and returns false.
        if (m_planeSearch.FindSymmetryPlane(body, &first, &second, &point, &normal) == 1) {
            // The view mode is saved before the halves are shown, so that RestoreHostDocument can
            // return to it.
            m_document->SaveViewMode();
            // Neither option can be clicked once the halves are on show; the user accepts one or
            // closes the page.
            m_manualPlane.SetEnabled(0);
            m_automaticPlane.SetEnabled(0);
            m_message.SetCaption(Text(128));
            if (!m_assembly) {
                kv::ComPtr<IBodyState> state = dnsckStateObjectOf(model);
                // The state names are refreshed before the current one is read.
                if (state)
                    state->RefreshStateNames();
                m_stateName = dnsckCurrentStateName(state.Get());
                FindOriginPlaneName();
            }
            m_planeSearch.Start(first, second, point, normal);
            m_planeSearch.ShowHalves(model);
            found = true;
        }
    }
    // Runs whether or not a plane was found, so the view is refreshed in both cases.
    model->DisplayUpdate(-1);
    m_checkButton.SetEnabled(0);
    return found;
}

void dnPMPageMirrorAudit::ReturnToManualPlane() {
    // Cleared first, so that closing the page later follows the manual path.
    m_automaticPlaneMode = 0;
    RestorePartState();
    SwitchGroup(m_optionsGroup, true);
    SwitchGroup(m_colourGroup, true);
    SwitchGroup(m_resultsGroup, false);
    SwitchGroup(m_candidateGroup, false);
}

void dnPMPageMirrorAudit::AcceptPlane() {
    // Set before the close is requested, because RestoreHostDocument reads it during closing to
    // decide whether a half is kept.
    m_acceptPressed = 1;
    CloseAccept();
}

void dnPMPageMirrorAudit::RestorePartState() {
    kv::ComPtr<IBodyState> state =
        dnsckStateObjectOf(m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr);
    if (!m_assembly)
        m_stateName = dnsckCurrentStateName(state.Get());
    dnsckGiveStateNameBack(state.Get(), m_stateName);
}

void dnPMPageMirrorAudit::FindOriginPlaneName() {
    m_originPlaneName =
        dnsckNameStateAfterOriginPlane(m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr);
}

void dnPMPageMirrorAudit::OnPageClosed() {
    if (!m_hostDocument || !m_document)
        return;
    // After a plane search the finalisation keeps the accepted planes; the page goes either way,
    // so that the document can start a new check.
    if (m_automaticPlaneMode)
        FinishPage();
    m_document->CloseCheck();
}

void dnPMPageMirrorAudit::WriteReport() {
    if (!m_hostDocument || !m_document)
        return;
    dnsckReportGenerator generator(m_document);
    generator.GenerateReport();
}

// Writes the report with every category in its colour and then restores the user's view. `roots`
// are the categories to colour beforehand, `shownAfter` the nodes to show again afterwards, in
// that order.
void dnPMPageMirrorAudit::WriteReportShowingAll(const std::vector<dnsckTreeNode*>& roots,
                                                const std::vector<dnsckTreeNode*>& shownAfter) {
    if (!m_tree)
        return;
    IModelDoc2* model = m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr;
    if (model)
        model->DisplayUpdate(-1);
    // The pictures show every category in its colour, whatever item the user picked last.
    const LONGLONG selected = m_tree->GetSelectedItem();
    // With nothing selected the whole result is already highlighted, so nothing has to be changed
    // before the report or put back after it.
    if (selected) {
        m_tree->SelectItem(0);
        // The list is emptied without restoring the looks, since the loop below highlights every
        // category again.
        if (m_assembly)
            m_componentHighlights.RemoveAll();
        else
            m_faceHighlights.RemoveAll();
        for (dnsckTreeNode* node : roots)
            if (node)
                node->HighlightSubtree(node, node->GetItem());
    }
    // The class name is needed: the derived pages' WriteReport calls this method, so a virtual
    // call here could come back without end.
    dnPMPageMirrorAudit::WriteReport();
    // The tree is tested again because the report has run in between.
    if (!selected || !m_tree)
        return;
    for (dnsckTreeNode* node : shownAfter)
        if (node)
            node->Show();
    // The user's item is selected and shown last, so that it ends up on top of the categories just
    // shown.
    m_tree->SelectItem(selected);
    if (dnsckTreeNode* node = dnsckTreeNode::OfItem(m_tree.get(), selected))
        node->Show();
}

// ---- the part page ----

dnPMPageMirrorAuditPrt::dnPMPageMirrorAuditPrt(IKelvane* application, dnsckDoc* document,
                                               const CString& title, long options, int show)
    : dnPMPageMirrorAudit(application, document, title, options, show),
      m_partDocument(dynamic_cast<dnsckKvPrtDoc*>(document)) {}

void dnPMPageMirrorAuditPrt::WriteReport() {
    // The unique faces appear twice in the second list, so they are shown first and then once more
    // after the other two.
    WriteReportShowingAll({m_uniqueNode, m_symmetricNode, m_unsymmetricNode},
                          {m_uniqueNode, m_symmetricNode, m_unsymmetricNode, m_uniqueNode});
}

// ---- the assembly page ----

dnPMPageMirrorAuditAsm::dnPMPageMirrorAuditAsm(IKelvane* application, dnsckDoc* document,
                                               const CString& title, long options, int show)
    : dnPMPageMirrorAudit(application, document, title, options, show),
      m_assemblyDocument(dynamic_cast<dnsckKvAsmDoc*>(document)) {}

dnPMPageMirrorAuditAsm::~dnPMPageMirrorAuditAsm() {
    // The base destructor tears the tree down as well, but by then the members of this class are
    // gone. The tree must release its nodes while the component records they point to still exist.
    TearDownTree();
}

void dnPMPageMirrorAuditAsm::OnCloseCancel() {
    dnPMPageMirrorAudit::OnCloseCancel();
    FreeResults();
}

void dnPMPageMirrorAuditAsm::FreeResults() {
    // Assigning an empty set destroys the records, so the tree must already have been torn down.
    m_components = dnsckComponentResults();
}

void dnPMPageMirrorAuditAsm::ShowRunResults() {
    if (m_assemblyDocument)
        ShowComponentResults(m_assemblyDocument->TakeComponentResults());
}

void dnPMPageMirrorAuditAsm::BuildResultRoots() {
    if (!m_tree)
        return;
    m_tree->Clear();
    g_pSckPage = this;
    // The tuples hold pointers to the page's members, so assigning through the copies in the loop
    // fills the members themselves.
    for (auto [text, item, node] : {std::tuple{UINT(130), &m_pairsItem, &m_pairsNode},
                                    std::tuple{UINT(131), &m_unmatchedItem, &m_unmatchedNode}}) {
        const CString label = Text(text);
        *item = m_tree->Add(label, 0, 0, 0);
        *node = RegisterNode(std::make_unique<dnsckTreeNode>(*item, label), *item);
    }
}

void dnPMPageMirrorAuditAsm::ShowComponentResults(dnsckComponentResults&& results) {
    if (!m_tree)
        return;
    // The records are moved into the page before any node is made, because the nodes keep their
    // addresses. The roots must follow, since both Show methods use them without a test.
    m_components = std::move(results);
    BuildResultRoots();
    ShowSymmetricComponents();
    ShowUnmatchedComponents();
    m_pairsNode->HighlightSubtree(m_pairsNode, m_pairsItem);
    m_unmatchedNode->HighlightSubtree(m_unmatchedNode, m_unmatchedItem);
}

void dnPMPageMirrorAuditAsm::ShowSymmetricComponents() {
    // As on the part page, the smaller size decides, so 4 and 3 records give 3 pairs.
    const int pairs = static_cast<int>(std::min(m_components.pairsA.size(), m_components.pairsB.size()));
    m_pairsNode->SetText(Format(L"%s (%d)", m_pairsNode->GetText(), pairs));
    // TellOnlySymmetry reads this count and the unmatched one after the run, so both are set even
    // when they are 0.
    if (m_assemblyDocument)
        m_assemblyDocument->SetSymmetricPairCount(pairs);
    const CString pairWord = Text(390);
    for (int i = 0; i < pairs; ++i) {
        const CString text = Format(L"%s %d", pairWord, i + 1);
        const LONGLONG pair = m_tree->Add(text, m_pairsItem, 0, 0);
        RegisterNode(std::make_unique<dnsckTreeNode>(pair, text), pair);
        // Both partners go under the same pair item. The records are used without a null test, so
        // every entry up to the pair count must be filled.
        for (COMPONENTNODE* record : {m_components.pairsA[i].get(), m_components.pairsB[i].get()}) {
            const CString name = GetComponentSelectName(record->component);
            const LONGLONG item = m_tree->Add(name, pair, 0, 0);
            RegisterNode(std::make_unique<dnsckComponentNode>(item, name, record->component, 0, record),
                         item);
        }
    }
}

void dnPMPageMirrorAuditAsm::ShowUnmatchedComponents() {
    const int count = static_cast<int>(m_components.unmatched.size());
    m_unmatchedNode->SetText(Format(L"%s (%d)", m_unmatchedNode->GetText(), count));
    if (m_assemblyDocument)
        m_assemblyDocument->SetUnmatchedCount(count);
    // The 1 passed to the node marks the component as unmatched; members of a pair get 0.
    for (auto& record : m_components.unmatched) {
        const CString name = GetComponentSelectName(record->component);
        const LONGLONG item = m_tree->Add(name, m_unmatchedItem, 0, 0);
        RegisterNode(std::make_unique<dnsckComponentNode>(item, name, record->component, 1, record.get()),
                     item);
    }
}

CString dnPMPageMirrorAuditAsm::GetComponentSelectName(IComponent2* component) const {
    return dnsckComponentSelectName(m_hostDocument ? m_hostDocument->GetModelDoc2() : nullptr, component);
}

void dnPMPageMirrorAuditAsm::WriteReport() {
    // The pairs are repeated at the end, so they are the last category shown before the user's own
    // item.
    WriteReportShowingAll({m_pairsNode, m_unmatchedNode}, {m_pairsNode, m_unmatchedNode, m_pairsNode});
}
