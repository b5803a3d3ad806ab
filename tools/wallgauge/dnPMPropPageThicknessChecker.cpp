/*
 * Builds and drives the side page on which a user sets up a wall thickness analysis, starts it and
 * asks for its report. The page works on its own parameter record, m_record: controls are filled
 * from it, and just before a run they are read back into it and copied to the tool's shared
 * parameters. Host events arrive through the On... handlers, which adjust related controls and,
 * for a change of settings, first decide anew whether Run is available. A run goes through the
 * page holder to the session, and afterwards the session's run controller decides whether the
 * legend and the report button come alive. Controls must be added to their group before their host
 * side can be set up, so building comes before filling.
 */
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnUnits.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFrameElement.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckRenderer.h"
#include "tools/wallgauge/dntckReport.h"
#include "tools/wallgauge/dntckResolution.h"
#include "tools/wallgauge/dntckRunController.h"

#include <cmath>
#include <cstdio>
#include <vector>

using namespace dntck_page;

namespace {

/// Ranges of the length boxes (maximum, minimum), metres.
constexpr double kTargetMaximum = 1000;
// Twice the largest target, so the limit that LimitRule derives by doubling always fits: a target
// of 1000 gives 2000.
constexpr double kLimitMaximum = 2000;
// Above zero on purpose of LimitRule too: doubling a target of zero would not give a larger limit.
constexpr double kLengthMinimum = 0.0000001;
/// Help topic of the page in the tool's help file (text 2).
constexpr unsigned kHelpTopic = 1071;
constexpr int kHelpCommand = 15;
/// The refusal of a body the host will not have analysed.
constexpr UINT kMsgBodyRefused = 620;
/// The host's option codes for the target box and the face box.
constexpr long kTargetHostOption = 14;
constexpr long kFaceBoxHostOption = 6;

CString Text(UINT id) {
    return dnLoadToolText(id);
}

/// The interfaces `held` holds, in order, for calls that take plain lists (no new references).
template <class T> std::vector<T*> Pointers(const std::vector<kv::ComPtr<T>>& held) {
    std::vector<T*> pointers;
    pointers.reserve(held.size());
    for (const kv::ComPtr<T>& each : held)
        pointers.push_back(each.Get());
    return pointers;
}

} // namespace

// Takes the holder as an argument because the constructor calls it from its initialiser list,
// before the page is complete. A missing holder, session or document, or a failed call, gives a
// null pointer, which callers must test.
kv::ComPtr<ISelectionManager> dnPMPropPageThicknessChecker::SelectionManagerOf(dntckPageHolder* holder) {
    dntckKvDoc* session = holder ? holder->GetSession() : nullptr;
    IModelDoc2* doc = session ? session->GetModelDoc2() : nullptr;
    kv::ComPtr<ISelectionManager> selection;
    if (doc && FAILED(doc->GetSelectionManager(selection.GetAddressOf())))
        selection = nullptr;
    return selection;
}

// The controls start with empty captions; the real texts are loaded when each one is added to its
// group. The selection boxes receive m_selection here, so it has to be initialised before them.
// The steps in the body are ordered: the body count decides which controls are built, and the
// controls must exist before the record is written into them.
dnPMPropPageThicknessChecker::dnPMPropPageThicknessChecker(dntckPageHolder* holder, IKelvane* application,
                                                           const CString& title, long options, int show)
    : dnPMPropPage(application, title, options), m_holder(holder), m_selection(SelectionManagerOf(holder)),
      m_tessIncrement(kTessIncrementMetric), m_maxUserDeviation(kInitialMaxUserDeviation),
      m_parametersGroup(kParametersGroup, L"", 8),
      m_target(kTarget, L"", kTargetMaximum, kLengthMinimum, m_lengthIncrement, 1), m_thin(kThin, L"", L""),
      m_thick(kThick, L"", L""), m_limitLabel(kLimitLabel, L""),
      m_limit(kLimit, L"", kLimitMaximum, kLengthMinimum, m_lengthIncrement, 1),
      m_corners(kCorners, L"", L""), m_run(kRun, L"", L""), m_report(kReport, L"", L""),
      m_colourGroup(kColourGroup, L"", 0), m_fullRange(kFullRange, L"", L""),
      m_transparent(kTransparent, L"", L""), m_targetColourLabel(kTargetColourLabel, L""),
      m_targetColour(kTargetColour, L""), m_targetColourButton(kTargetColourButton, L"", L""),
      m_continuous(kContinuous, L"", L""), m_discrete(kDiscrete, L"", L""),
      m_bandCount(kBandCount, L"", 8, 1, 1, 1), m_bandLabel(kBandLabel, L""), m_bandLegend(kBandLegend, L""),
      m_secondColourLabel(kSecondColourLabel, L""), m_secondColour(kSecondColour, L""),
      m_secondColourButton(kSecondColourButton, L"", L""), m_selectionGroup(kSelectionGroup, L"", 8),
      m_bodyLabel(kBodyLabel, L""), m_bodyBox(kBodyBox, L"", m_selection, kBodyMark),
      m_faceLabel(kFaceLabel, L""), m_faceBox(kFaceBox, L"", m_selection, kFaceMark),
      m_resolutionLabel(kResolutionLabel, L""), m_resolution40(kLevel40, L"", L""),
      m_resolution60(kLevel60, L"", L""), m_resolution80(kLevel80, L"", L""),
      m_deviationLabel(kDeviationLabel, L""),
      m_deviation(kDeviation, L"", kInitialMaxUserDeviation, kMinUserDeviation, kTessIncrementMetric, 1),
      m_deviationNote(kFaceLabel, L"") {
    dnResLoader scope;
    if (dntckKvDoc* session = Session()) {
        DNFpArray<IBody2*> bodies;
        session->CollectPartObjects(bodies, 0, false);
        // With a single body there is nothing to choose, so the body label and box are added to
        // the page only from two bodies on. dnTakeReferences takes over the references in the
        // collected array, and the temporary list drops them at the end of the statement.
        m_severalBodies = dnTakeReferences(bodies).size() >= 2;
    }
    if (m_selection)
        ApplyPreselection(m_selection.Get());
    BuildControls();
    ApplyUnitIncrements();
    if (show)
        ShowPage();
    kv::ComPtr<IUnknown> control;
    // Attach takes over the reference GetControl returns without adding another, so assigning null
    // below releases exactly that one once the dispatch interface has been asked for.
    control.Attach(m_bandLegend.GetControl());
    if (control) {
        IDispatch* dispatch = nullptr;
        control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        control = nullptr;
        if (dispatch)
            CColorBandDispatch(dispatch).SetBandSize(-1, -1);
    }
    m_colourGroup.SetExpanded(1);
    // Comes after building and showing, and also brings the Run button and the visibility of the
    // limit controls into line with the record.
    ParametersToControls();
    m_bodyBox.SetSelectionFocus();
    if (g_pTCKApp)
        g_pTCKApp->CreatePageTextObject(&m_textObject, Text(562));
}

// The kept bodies and faces are let go before the selection manager and the text object, whatever
// order the members are declared in.
dnPMPropPageThicknessChecker::~dnPMPropPageThicknessChecker() {
    m_keptBodies.clear();
    m_keptFaces.clear();
    m_selection = nullptr;
    m_textObject = nullptr;
}

// Finds a control by its id with a linear search that returns the first match, or null for an
// unknown id. A control newly added to the page must be entered in this list too, or it cannot be
// found here. The array holds const pointers because the method is const, hence the cast on
// return.
dnPMPageCtrl* dnPMPropPageThicknessChecker::Control(unsigned id) const {
    const dnPMPageCtrl* all[] = {&m_parametersGroup,
                                 &m_target,
                                 &m_thin,
                                 &m_thick,
                                 &m_limitLabel,
                                 &m_limit,
                                 &m_corners,
                                 &m_run,
                                 &m_report,
                                 &m_colourGroup,
                                 &m_fullRange,
                                 &m_transparent,
                                 &m_targetColourLabel,
                                 &m_targetColour,
                                 &m_targetColourButton,
                                 &m_continuous,
                                 &m_discrete,
                                 &m_bandCount,
                                 &m_bandLabel,
                                 &m_bandLegend,
                                 &m_secondColourLabel,
                                 &m_secondColour,
                                 &m_secondColourButton,
                                 &m_selectionGroup,
                                 &m_bodyLabel,
                                 &m_bodyBox,
                                 &m_faceLabel,
                                 &m_faceBox,
                                 &m_resolutionLabel,
                                 &m_resolution40,
                                 &m_resolution60,
                                 &m_resolution80,
                                 &m_deviationLabel,
                                 &m_deviation,
                                 &m_deviationNote};
    for (const dnPMPageCtrl* control : all)
        if (control->GetId() == id)
            return const_cast<dnPMPageCtrl*>(control);
    return nullptr;
}

dntckKvDoc* dnPMPropPageThicknessChecker::Session() const {
    return m_holder ? m_holder->GetSession() : nullptr;
}

// Does nothing while the control has no host side, so call it after AddToGroup; an earlier call
// would be lost without a sign.
void dnPMPropPageThicknessChecker::SetIndent(dnPMPageCtrl& control, long indent) {
    if (IPropertyManagerPageControl* host = control.GetHostControl())
        host->put_Indent(indent);
}

void dnPMPropPageThicknessChecker::BuildControls() {
    if (!m_pPage)
        return;
    // The bitmaps live in temporary files only while the controls take them.
    CString bitmaps[4];
    const UINT ids[4] = {342, 344, 345, 346};
    // Stops at the first bitmap that cannot be written, which leaves the later paths empty. The
    // code below tests for an empty path before it uses or deletes a file.
    for (int i = 0; i < 4; ++i)
        if (!SaveResourceBitmapToFile(ids[i], bitmaps[i]))
            break;

    m_parametersGroup.SetCaption(Text(533));
    m_parametersGroup.AddToPage(m_pPage);
    // The group must already be on the page, since the interface fetched here is what its controls
    // are added to. The same holds for the other two groups.
    AddParametersGroup(static_cast<IPropertyManagerPageGroup*>(m_parametersGroup.GetTypedInterface()));
    m_colourGroup.SetCaption(Text(536));
    m_colourGroup.AddToPage(m_pPage);
    AddColourGroup(static_cast<IPropertyManagerPageGroup*>(m_colourGroup.GetTypedInterface()));
    m_selectionGroup.SetCaption(Text(544));
    m_selectionGroup.AddToPage(m_pPage);
    auto* selection = static_cast<IPropertyManagerPageGroup*>(m_selectionGroup.GetTypedInterface());
    AddSelectionGroup(selection);
    if (m_severalBodies && !bitmaps[2].IsEmpty() && !bitmaps[3].IsEmpty())
        m_bodyBox.SetPictureLabel(bitmaps[2], bitmaps[2]);
    // The picture is optional: without the tool object or its resource library the page simply
    // appears without one.
    if (dntckApp* tool = g_pTCKApp) {
        if (HMODULE resources = tool->GetResourceLibrary()) {
            VARIANT_BOOL done = 0;
            m_pPage->SetPicture(resources, 335, &done);
        }
    }
    for (const CString& path : bitmaps)
        if (!path.IsEmpty())
            DeleteFileW(path);
    // A thin analysis has no upper limit, so its controls start hidden. They are still built,
    // because ThickMode shows them again when the user switches type.
    if (m_record.Analysis_Type == 0) {
        m_limitLabel.SetVisible(0);
        m_limit.SetVisible(0);
        m_corners.SetVisible(0);
    }
}

void dnPMPropPageThicknessChecker::AddParametersGroup(IPropertyManagerPageGroup* group) {
    m_target.AddToGroup(group);
    m_target.SetTip(Text(534));
    m_target.ApplyRange();
    m_target.CallHostOption(kTargetHostOption);
    m_target.SetValue(m_record.TargetThickness);
    m_thin.AddToGroup(group);
    m_thin.SetCaption(Text(538));
    // Style 1 goes to the first button of each set of options: here thin, further down continuous,
    // and the 40 level among the resolutions.
    m_thin.SetStyle(1);
    m_thick.AddToGroup(group);
    m_thick.SetCaption(Text(539));
    m_limitLabel.AddToGroup(group);
    m_limitLabel.SetCaption(Text(540));
    SetIndent(m_limitLabel, 20);
    m_limit.AddToGroup(group);
    m_limit.SetTip(Text(552));
    m_limit.ApplyRange();
    m_limit.SetValue(m_record.ThickRegionLimit);
    m_corners.AddToGroup(group);
    m_corners.SetCaption(Text(542));
    m_run.AddToGroup(group);
    m_run.SetCaption(Text(535));
    m_report.AddToGroup(group);
    m_report.SetCaption(Text(571));
    // There is nothing to report yet; Run enables the button once the session has a run
    // controller.
    m_report.SetEnabled(0);
}

void dnPMPropPageThicknessChecker::AddColourGroup(IPropertyManagerPageGroup* group) {
    m_fullRange.AddToGroup(group);
    m_fullRange.SetCaption(Text(537));
    m_transparent.AddToGroup(group);
    m_transparent.SetCaption(Text(619));
    m_targetColourLabel.AddToGroup(group);
    m_targetColourLabel.SetCaption(Text(541));
    m_targetColour.AddToGroup(group);
    m_targetColour.SetWidth(360);
    m_targetColour.SetLeft(19);
    m_targetColour.SetHeight(14);
    m_targetColour.SetTop(26);
    // The two single colour bars and the band legend are separate controls created from a class
    // name. Both bars use the same class, while the legend uses another one.
    m_targetColour.SetControlClass(L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34", CString());
    m_targetColourButton.AddToGroup(group);
    m_targetColourButton.SetCaption(Text(543));
    m_targetColourButton.SetWidth(360);
    m_targetColourButton.SetTop(54);
    m_targetColourButton.SetLeft(46);
    m_continuous.AddToGroup(group);
    m_continuous.SetCaption(Text(117));
    m_continuous.SetStyle(1);
    m_discrete.AddToGroup(group);
    m_discrete.SetCaption(Text(118));
    m_bandCount.AddToGroup(group);
    m_bandCount.SetTop(40);
    m_bandCount.ApplyRange();
    m_bandLabel.AddToGroup(group);
    m_bandLabel.SetCaption(Text(548));
    m_bandLabel.SetWidth(470);
    m_bandLegend.AddToGroup(group);
    m_bandLegend.SetWidth(490);
    m_bandLegend.SetLeft(15);
    m_bandLegend.SetHeight(90);
    m_bandLegend.SetControlClass(L"LEGENDBARCTL2.LegendBarCtl2Ctrl.34", CString());
    m_secondColourLabel.AddToGroup(group);
    m_secondColourLabel.SetCaption(Text(549));
    m_secondColour.AddToGroup(group);
    m_secondColour.SetWidth(690);
    m_secondColour.SetLeft(19);
    m_secondColour.SetHeight(14);
    m_secondColour.SetTop(26);
    m_secondColour.SetControlClass(L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34", CString());
    m_secondColourButton.AddToGroup(group);
    m_secondColourButton.SetCaption(Text(550));
    m_secondColourButton.SetWidth(690);
    m_secondColourButton.SetTop(54);
    m_secondColourButton.SetLeft(46);
}

// The body box is built only for a part with several bodies, while the face box is always there.
// Both boxes draw on one selection manager, so each has its own type filter and its own mark,
// which tell body picks from face picks.
void dnPMPropPageThicknessChecker::AddSelectionGroup(IPropertyManagerPageGroup* group) {
    if (m_severalBodies) {
        m_bodyLabel.AddToGroup(group);
        m_bodyLabel.SetCaption(Text(545));
        m_bodyBox.AddToGroup(group);
        m_bodyBox.SetLeft(19);
        m_bodyBox.SetTop(70);
        const long bodies[] = {kSolidBodyType};
        m_bodyBox.SetSelectionFilters(1, bodies);
        m_bodyBox.SetSelectionColor(1, 103);
        m_bodyBox.SetIntOption(1);
        m_bodyBox.SetBoolOption(1);
        m_bodyBox.SetMark(kBodyMark);
    }
    m_faceLabel.AddToGroup(group);
    m_faceLabel.SetCaption(Text(546));
    m_faceBox.AddToGroup(group);
    m_faceBox.SetHeight(46);
    m_faceBox.SetLeft(19);
    m_faceBox.SetTop(70);
    const long faces[] = {kFaceType};
    m_faceBox.SetSelectionFilters(1, faces);
    // Faces get a colour of their own only beside a body box, whose picks are shown in colour 103;
    // alone, the face box keeps its default.
    if (m_severalBodies)
        m_faceBox.SetSelectionColor(1, 105);
    m_faceBox.SetIntOption(1);
    m_faceBox.CallHostOption(kFaceBoxHostOption);
    m_faceBox.SetMark(kFaceMark);
    m_resolutionLabel.AddToGroup(group);
    m_resolutionLabel.SetCaption(Text(547));
    m_resolution40.AddToGroup(group);
    m_resolution40.SetCaption(Text(567));
    m_resolution40.SetStyle(1);
    m_resolution60.AddToGroup(group);
    m_resolution60.SetCaption(Text(568));
    m_resolution80.AddToGroup(group);
    m_resolution80.SetCaption(Text(569));
    m_deviationLabel.AddToGroup(group);
    // One text serves twice: with a colon as the label and without it as the tip of the number
    // box.
    m_deviationLabel.SetCaption(Text(621) + L":");
    SetIndent(m_deviationLabel, 20);
    m_deviation.AddToGroup(group);
    m_deviation.SetTip(Text(621));
    m_deviation.ApplyRange();
    m_deviation.SetValue(m_record.UserTessValue);
    m_deviationNote.AddToGroup(group);
    m_deviationNote.SetCaption(Text(623));
    SetIndent(m_deviationNote, 20);
}

// ---- events ----

void dnPMPropPageThicknessChecker::OnPageClosed() {
    if (m_holder)
        m_holder->PageClosed();
}

void dnPMPropPageThicknessChecker::OnHelpRequest(VARIANT_BOOL* handled) {
    // The help file's name is itself a text of the tool, looked up in the folder of the current
    // language, so both can vary with the language.
    CKvResourceLocator locator(g_pTCKApp);
    CString path = locator.GetLanguageFolder() + L"/" + Text(2);
    GetHelpInstance()->ShowContextHelp(kHelpTopic, path, kHelpCommand);
    if (handled)
        *handled = 1;
}

void dnPMPropPageThicknessChecker::OnCheckChanged(int id, VARIANT_BOOL checked) {
    // A successful run disables the Run button; this call makes it available again after a change,
    // provided a body is still selected. The option and number handlers start the same way.
    UpdateRun();
    switch (id) {
    case kFullRange:
        FullColourRangeState(checked != 0);
        break;
    case kCorners:
        // Stored at once instead of at the next run, because ThickMode sets the box from the
        // record and would otherwise undo the user's choice.
        m_record.CornersZeroThickness = checked ? 1 : 0;
        ResolutionEstimate();
        break;
    case kTransparent:
        TransparentDisplay(checked != 0);
        break;
    default:
        break;
    }
}

void dnPMPropPageThicknessChecker::OnOptionChecked(int id) {
    UpdateRun();
    switch (id) {
    case kThin:
        ThinMode();
        break;
    case kThick:
        // LimitRule must follow ThickMode: it acts only while thick is the one checked button,
        // which ThickMode makes sure of.
        ThickMode();
        LimitRule();
        break;
    case kContinuous:
    case kDiscrete:
        BandMode();
        break;
    case kLevel40:
    case kLevel60:
    case kLevel80:
        ResolutionLevelChosen();
        break;
    default:
        break;
    }
    // Runs for every option, so the estimate follows a change of analysis type as well as a change
    // of level.
    ResolutionEstimate();
}

void dnPMPropPageThicknessChecker::OnButtonPressed(int id) {
    switch (id) {
    case kRun:
        Run();
        break;
    case kTargetColourButton:
        ChooseTargetColour();
        break;
    case kSecondColourButton:
        ChooseSecondColour();
        break;
    case kReport:
        dntckReportGenerator(Session()).ReportFromPage();
        break;
    default:
        break;
    }
}

void dnPMPropPageThicknessChecker::OnNumberChanged(int id, double value) {
    UpdateRun();
    switch (id) {
    case kTarget:
    case kLimit:
        // Either number can break the rule that the limit exceeds the target, so both lead to the
        // same check. It may overwrite the limit the user has just typed.
        LimitRule();
        break;
    case kBandCount:
        NumberOfBands(value);
        break;
    case kDeviation:
        UserDeviationEntered(value);
        break;
    default:
        break;
    }
}

// ---- analysis type, limit and run ----

int dnPMPropPageThicknessChecker::GetAnalysisTypeOfControls() const {
    // Returns 0 for thin, 1 for thick and -1 when both or neither button is checked, so callers
    // must not take a result other than 0 for thick without thought.
    const bool thin = m_thin.GetChecked(), thick = m_thick.GetChecked();
    if (thin && !thick)
        return 0;
    if (thick && !thin)
        return 1;
    return -1;
}

// Sets both buttons itself, so it works for a click as well as when the page is filled from the
// record. The second colour bar is shared by the two types: here it shows the minimum colour, in
// ThickMode the thick region's, and the record keeps them apart.
void dnPMPropPageThicknessChecker::ThinMode() {
    UpdateRun();
    m_thin.SetChecked(1);
    m_thick.SetChecked(0);
    m_limitLabel.SetVisible(0);
    m_limit.SetVisible(0);
    m_corners.SetVisible(0);
    ShowColour(m_secondColour, m_record.MinimumThicknessColor);
    ApplyBandColours();
    FullColourRangeState(m_fullRange.GetChecked());
}

void dnPMPropPageThicknessChecker::ThickMode() {
    UpdateRun();
    m_thin.SetChecked(0);
    m_thick.SetChecked(1);
    m_corners.SetChecked(m_record.CornersZeroThickness ? 1 : 0);
    m_limitLabel.SetVisible(1);
    m_limit.SetVisible(1);
    m_corners.SetVisible(1);
    ShowColour(m_secondColour, m_record.ThickRegionThicknessColor);
    ApplyBandColours();
    // Applied last, with the box's present state, because the two types share the second colour
    // controls that were just filled.
    FullColourRangeState(m_fullRange.GetChecked());
}

// Keeps the limit above the target in a thick analysis and leaves a thin one alone. With a target
// of 0.005 and a limit of 0.004, or an equal 0.005, the limit becomes 0.01; a limit of 0.008 stays
// as it is.
void dnPMPropPageThicknessChecker::LimitRule() {
    if (GetAnalysisTypeOfControls() != 1)
        return;
    const double target = m_target.GetValue();
    if (target >= m_limit.GetValue())
        m_limit.SetValue(2 * target);
}

// Without a body in the list there is nothing to analyse, so Run is off. It reads the list afresh
// on each call and keeps no state of its own.
void dnPMPropPageThicknessChecker::UpdateRun() {
    m_run.SetEnabled(ReadBodyList().empty() ? 0 : 1);
}

void dnPMPropPageThicknessChecker::ControlsToParameters() {
    m_record.TargetThickness = m_target.GetValue();
    m_record.FullColorRange = m_fullRange.GetChecked() ? 1 : 0;
    m_record.Analysis_Type = GetAnalysisTypeOfControls();
    // A thin analysis leaves the stored limit and corner setting untouched, so they are there
    // again when the user goes back to thick.
    if (m_record.Analysis_Type == 1) {
        m_record.ThickRegionLimit = m_limit.GetValue();
        m_record.CornersZeroThickness = m_corners.GetChecked() ? 1 : 0;
    }
    m_record.TargetThicknessColor = ReadColour(m_targetColour);
    // With the full range on, the second colour is not read and the stored one survives. Otherwise
    // it goes to the field of the chosen type, the counterpart of what ThinMode and ThickMode
    // show.
    if (!m_record.FullColorRange) {
        const COLORREF second = ReadColour(m_secondColour);
        (m_record.Analysis_Type == 0 ? m_record.MinimumThicknessColor : m_record.ThickRegionThicknessColor) =
            second;
    }
    ResolutionFromControls(true);
    m_record.DiscreteColorBand = m_discrete.GetChecked() ? 1 : 0;
    // A continuous scale is stored as zero bands. For discrete bands the fraction is cut off, not
    // rounded: 5.6 gives 5.
    m_record.NumberOfColorBands =
        m_record.DiscreteColorBand ? static_cast<short>(std::trunc(m_bandCount.GetValue())) : short(0);
    ResolutionEstimate();
    if (dntckApp* tool = g_pTCKApp; tool && tool->GetParameters()) {
        // The face selection belongs to the session's run, not to the page's controls.
        std::vector<int> faces = tool->GetParameters()->FaceSelection;
        *tool->GetParameters() = m_record;
        // The assignment above replaces the whole record, list included, which is why the faces
        // were copied out first and are moved back here.
        tool->GetParameters()->FaceSelection = std::move(faces);
    }
}

void dnPMPropPageThicknessChecker::ParametersToControls() {
    m_target.SetValue(m_record.TargetThickness);
    // Must be set before ThinMode or ThickMode, since both read this box to decide the colour
    // range state.
    m_fullRange.SetChecked(m_record.FullColorRange ? 1 : 0);
    ShowColour(m_targetColour, TargetColourShown());
    ShowColour(m_secondColour, m_record.Analysis_Type == 0 ? m_record.MinimumThicknessColor
                                                           : m_record.ThickRegionThicknessColor);
    if (m_record.Analysis_Type == 0) {
        ThinMode();
    } else {
        ThickMode();
        m_limit.SetValue(m_record.ThickRegionLimit);
        m_corners.SetChecked(m_record.CornersZeroThickness ? 1 : 0);
    }
    m_fullRange.SetChecked(m_record.FullColorRange ? 1 : 0);
    FullColourRangeState(m_record.FullColorRange != 0);
    // Transparency is not taken from the record: each filling of the page, including the one after
    // a run, switches both the box and the display on.
    m_transparent.SetChecked(1);
    dntckSetTransparentDisplay(true);
    ResolutionRadioState();
    BandModeFromRecord();
    // Calls the page's own handler for both lists, so what depends on the selections is brought up
    // to date without waiting for a host event.
    OnSelectionListChanged(kFaceBox, 0);
    OnSelectionListChanged(kBodyBox, 0);
}

void dnPMPropPageThicknessChecker::CopyParametersIn(const dntckParameters& params) {
    m_record = params;
    ParametersToControls();
}

void dnPMPropPageThicknessChecker::Run() {
    dntckKvDoc* session = Session();
    if (dntckApp* tool = g_pTCKApp)
        tool->SendUsageRecord(L"CMD:ThicknessAnalysis");
    if (session)
        session->RecordJournal(CString());
    // Done even when no body is selected, so the settings reach the shared parameters although no
    // run follows.
    ControlsToParameters();
    std::vector<kv::ComPtr<IBody2>> bodies = ReadBodyList();
    std::vector<kv::ComPtr<IFace2>> faces = ReadFaceList();
    m_keptBodies.clear();
    m_keptFaces.clear();
    // The lists are read a second time into members, which hold their own references during the
    // run and until the controls have been refilled.
    m_keptBodies = ReadBodyList();
    m_keptFaces = ReadFaceList();
    if (m_holder && session && !bodies.empty()) {
        kv::ComPtr<IBody2> previous;
        if (m_severalBodies) {
            m_bodyBox.SetSelectionFocus();
            // Other bodies are hidden only when no earlier run is present. Of several selected
            // bodies, the first is the one kept in view.
            if (!session->GetRunController())
                session->HideOtherBodies(bodies.front());
            if (IModelDoc2* doc = session->GetModelDoc2())
                doc->RedrawDocument();
        }
        // Must be read before the run, which can put another body in its place.
        previous = session->GetAnalysisBody();
        // The plain pointers passed here are borrowed from the two local lists, so those lists
        // must stay filled until the call returns.
        m_holder->ValidateAndRun(Pointers(bodies), Pointers(faces));
        if (m_severalBodies && session->GetRunController()) {
            // The order matters when the same body is analysed again: it is marked and then
            // unmarked, and so ends unmarked like any newly analysed body.
            if (previous)
                previous->put_Marked(1);
            bodies.front()->put_Marked(0);
        }
    }
    bodies.clear();
    faces.clear();
    ParametersToControls();
    m_keptBodies.clear();
    m_keptFaces.clear();
    // These button states must come after ParametersToControls, whose UpdateRun call would switch
    // Run on again. Run then stays off until a setting changes, since repeating it would use the
    // same input.
    if (session && session->GetRunController()) {
        UpdateLegend();
        m_colourGroup.SetExpanded(1);
        m_run.SetEnabled(0);
        m_report.SetEnabled(1);
    } else {
        m_report.SetEnabled(0);
    }
}
