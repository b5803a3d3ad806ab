/*
 * Shows the property page on which a user picks geometry checks, runs them on the document's
 * bodies and browses the findings in a tree. The controls and m_values are kept in step by
 * ExchangeValues; SaveSettings stores the values and passes them to the application's check
 * options before a run. OnCalculate starts the run, and ShowResults then locks the options and
 * fills the tree. The same method, reached by the back button, discards the results and returns to
 * the options. Tree, nodes and run objects depend on each other, so their order of removal
 * matters, and OnClosed finally deletes the page itself.
 */
#include "tools/shapeaudit/dnPMPropPageGckResults.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IFrameElement.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckHighlightMgr.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckKvJournalManager.h"
#include "tools/shapeaudit/dngckReportGenerator.h"
#include "tools/shapeaudit/dngckSettings.h"
#include "tools/shapeaudit/dngckTreeNode.h"

using namespace dngck_page;

dnPMPropPageGckResults* g_pGckResultsPage = nullptr;

namespace {

// The angle boxes work in radians: the upper bound is 180 degrees and the lower 0.0001 degrees,
// about 1.75e-6. The stored parameters are in degrees and are converted in ExchangeValues.
constexpr double kAngleUpper = dngck::kPi;
constexpr double kAngleLower = dngck::kPi / 180 * 0.0001;
constexpr const wchar_t* kTreeProgId = L"TREEPANELCTL.TreePanelCtlCtrl.34";
constexpr unsigned kHelpResults = 1031, kHelpOptions = 1032;
constexpr int kHtmlHelpContext = 15;

// A successful load replaces the start text, so the "-" given for the group captions shows only if
// the string cannot be loaded. The tool's resources must be current, which Create sees to.
CString Text(UINT id, const wchar_t* start = L"") {
    CString text(start);
    text.LoadString(id);
    return text;
}

} // namespace

// Builds the page with the results hidden, fills it from the stored settings and shows it if
// asked. The controls have to exist before values can be written to them, and the values have to
// be in the controls before the group handlers run.
dnPMPropPageGckResults::dnPMPropPageGckResults(IKelvane* application, dngckKvDoc* document,
                                               const CString& title, long options, int show)
    : dnPMPropPage(application, title, options), m_document(document), m_resultsGroup(kResultsGroup, L"", 8),
      m_treeHolder(kTree, L""), m_report(kReport, L"", L""), m_optionsGroup(kOptionsGroup, L"", 8),
      m_insignificant(kInsignificant, L"", L""), m_shortEdges(kShortEdges, L"", L""),
      m_shortEdgeBox(kShortEdgeBox, L"", 20000, 1e-8, m_lengthIncrement, 1),
      m_smallFaces(kSmallFaces, L"", L""),
      m_smallFaceBox(kSmallFaceBox, L"", 20000, 1e-8, m_lengthIncrement, 1),
      m_sliverFaces(kSliverFaces, L"", L""),
      m_sliverFaceBox(kSliverFaceBox, L"", 20000, 1e-8, m_lengthIncrement, 1),
      m_sharpAngles(kSharpAngles, L"", L""), m_knifeEdges(kKnifeEdges, L"", L""),
      m_knifeEdgeBox(kKnifeEdgeBox, L"", kAngleUpper, kAngleLower, m_angleIncrement, 1),
      m_knifeVertices(kKnifeVertices, L"", L""),
      m_knifeVertexBox(kKnifeVertexBox, L"", kAngleUpper, kAngleLower, m_angleIncrement, 1),
      m_discontinuous(kDiscontinuous, L"", L""), m_discontFaces(kDiscontFaces, L"", L""),
      m_discontEdges(kDiscontEdges, L"", L""), m_reset(kReset, L"", L""), m_calculate(kCalculate, L"", L""),
      m_back(kBack, L"", L""), m_spacer(kSpacer, L"") {
    Create();
    // The results group is created along with the options but stays hidden until a run has
    // something to show.
    SetResultsVisible(0);
    ApplyLengthIncrement();
    // Marks the tool as busy while the page is open; OnClosed takes the mark back.
    if (g_pGCKApp)
        g_pGCKApp->SetBusy(1);
    if (m_document)
        m_document->HostCall560();
    LoadSettings();
    // Has to come before the group handlers below. They read all controls back into m_values, so
    // controls not yet filled would overwrite the settings just loaded.
    ExchangeValues(0);
    const std::pair<unsigned, unsigned> pairs[] = {{kShortEdges, kShortEdgeBox},
                                                   {kSmallFaces, kSmallFaceBox},
                                                   {kSliverFaces, kSliverFaceBox},
                                                   {kKnifeEdges, kKnifeEdgeBox},
                                                   {kKnifeVertices, kKnifeVertexBox}};
    // In the same order as the pairs above, since one index serves both. A box can be edited only
    // while its check is ticked.
    const int flags[] = {m_values.CheckSmallEdge, m_values.CheckSmallFace, m_values.CheckSliverFace,
                         m_values.CheckKnifeEdge, m_values.CheckKnifeVertex};
    for (int i = 0; i < 5; ++i) {
        Check(pairs[i].first)->SetChecked(static_cast<short>(flags[i]));
        SetValueBoxEnabled(Box(pairs[i].second), Check(pairs[i].first));
    }
    // A group that is off hides its members: with CheckSharpAngles 0, both knife checks and their
    // value boxes disappear. Each call also refreshes the calculate button.
    OnGroupCheckToggled(kInsignificant, m_values.CheckInsignificantGeometry);
    OnGroupCheckToggled(kSharpAngles, m_values.CheckSharpAngles);
    OnGroupCheckToggled(kDiscontinuous, m_values.CheckDiscontinuousGeometry);
    if (show)
        Show();
    // The two pictures were written to files only to label the value boxes. They go once the page
    // has been set up, and the emptied names keep them from being deleted again.
    for (CString* picture : {&m_pictureLow, &m_pictureHigh})
        if (!picture->IsEmpty()) {
            kv::fs::DeleteCreatedPath(picture->GetString());
            picture->Empty();
        }
}

dnPMPropPageGckResults::~dnPMPropPageGckResults() {
    // The tree goes first here, so DeleteNodes finds no tree and simply frees the nodes.
    DeleteTree();
    DeleteNodes();
    // The global is cleared only if it still points to this page, so the entry of another page
    // would survive.
    if (g_pGckResultsPage == this)
        g_pGckResultsPage = nullptr;
}

// Looks a check up by its control id and gives null for an unknown one. The const_cast lets this
// const method hand out a control that callers can change. Several callers use the result
// untested, so an id they pass must have a case here.
dnPMPageCheckCtrl* dnPMPropPageGckResults::Check(unsigned id) const {
    auto* self = const_cast<dnPMPropPageGckResults*>(this);
    switch (id) {
    case kInsignificant:
        return &self->m_insignificant;
    case kShortEdges:
        return &self->m_shortEdges;
    case kSmallFaces:
        return &self->m_smallFaces;
    case kSliverFaces:
        return &self->m_sliverFaces;
    case kSharpAngles:
        return &self->m_sharpAngles;
    case kKnifeEdges:
        return &self->m_knifeEdges;
    case kKnifeVertices:
        return &self->m_knifeVertices;
    case kDiscontinuous:
        return &self->m_discontinuous;
    case kDiscontFaces:
        return &self->m_discontFaces;
    case kDiscontEdges:
        return &self->m_discontEdges;
    default:
        return nullptr;
    }
}

// Knows the five value boxes only. The discontinuity checks have no parameter and therefore no
// box.
dnPMPageNumCtrl* dnPMPropPageGckResults::Box(unsigned id) const {
    auto* self = const_cast<dnPMPropPageGckResults*>(this);
    switch (id) {
    case kShortEdgeBox:
        return &self->m_shortEdgeBox;
    case kSmallFaceBox:
        return &self->m_smallFaceBox;
    case kSliverFaceBox:
        return &self->m_sliverFaceBox;
    case kKnifeEdgeBox:
        return &self->m_knifeEdgeBox;
    case kKnifeVertexBox:
        return &self->m_knifeVertexBox;
    default:
        return nullptr;
    }
}

dnPMPageBtnCtrl* dnPMPropPageGckResults::Button(unsigned id) const {
    auto* self = const_cast<dnPMPropPageGckResults*>(this);
    switch (id) {
    case kReport:
        return &self->m_report;
    case kReset:
        return &self->m_reset;
    case kCalculate:
        return &self->m_calculate;
    case kBack:
        return &self->m_back;
    default:
        return nullptr;
    }
}

// ---- controls and options ------------------------------------------------------------------------

void dnPMPropPageGckResults::Create() {
    // Stays in force to the end of the method, since all captions, tips and pictures below come
    // from the tool's resources.
    dnResLoader scope;
    if (!m_pPage)
        return;
    m_optionsGroup.SetCaption(Text(530, L"-"));
    // The second picture is tried only if the first was saved. addBox sets a picture label only
    // when both names are filled, so a box never gets half a pair.
    if (SaveResourceBitmapToFile(345, m_pictureLow))
        SaveResourceBitmapToFile(346, m_pictureHigh);
    auto addBox = [this](dnPMPageNumCtrl& box) {
        box.AddToGroup(static_cast<IPropertyManagerPageGroup*>(m_optionsGroup.GetTypedInterface()));
        if (!m_pictureLow.IsEmpty() && !m_pictureHigh.IsEmpty())
            box.SetPictureLabel(m_pictureHigh, m_pictureLow);
        box.ApplyRange();
    };
    auto add = [this](dnPMPageCtrl& control) {
        control.AddToGroup(static_cast<IPropertyManagerPageGroup*>(m_optionsGroup.GetTypedInterface()));
    };
    if (m_optionsGroup.AddToPage(m_pPage)) {
        m_insignificant.SetCaption(Text(507));
        add(m_insignificant);
        m_insignificant.SetTop(0);
        m_insignificant.SetLeft(0);
        add(m_shortEdges);
        addBox(m_shortEdgeBox);
        add(m_smallFaces);
        addBox(m_smallFaceBox);
        add(m_sliverFaces);
        addBox(m_sliverFaceBox);
        // Positions are set by hand. Members are indented to 19 under their group check at 0, and
        // the comparison of pointers tells the checks, which get an indent, from the boxes, which
        // get a width. A control added here must also be added to the group above.
        const std::pair<dnPMPageCtrl*, short> insignificant[] = {
            {&m_shortEdges, 15},   {&m_shortEdgeBox, 30}, {&m_smallFaces, 55},
            {&m_smallFaceBox, 75}, {&m_sliverFaces, 95},  {&m_sliverFaceBox, 115}};
        for (const auto& [control, top] : insignificant) {
            control->SetTop(top);
            if (control == &m_shortEdges || control == &m_smallFaces || control == &m_sliverFaces)
                control->SetLeft(19);
            else
                control->SetWidth(79);
        }
        add(m_spacer);
        m_sharpAngles.SetCaption(Text(508));
        add(m_sharpAngles);
        m_sharpAngles.SetTop(155);
        m_sharpAngles.SetLeft(0);
        add(m_knifeEdges);
        addBox(m_knifeEdgeBox);
        add(m_knifeVertices);
        addBox(m_knifeVertexBox);
        const std::pair<dnPMPageCtrl*, short> sharp[] = {
            {&m_knifeEdges, 174}, {&m_knifeEdgeBox, 190}, {&m_knifeVertices, 210}, {&m_knifeVertexBox, 230}};
        for (const auto& [control, top] : sharp) {
            control->SetTop(top);
            if (control == &m_knifeEdges || control == &m_knifeVertices)
                control->SetLeft(19);
            else
                control->SetWidth(79);
        }
        add(m_spacer);
        m_discontinuous.SetCaption(Text(509));
        add(m_discontinuous);
        m_discontinuous.SetTop(270);
        m_discontinuous.SetLeft(0);
        add(m_discontFaces);
        add(m_discontEdges);
        m_discontFaces.SetTop(290);
        m_discontEdges.SetTop(305);
        m_discontFaces.SetLeft(19);
        m_discontEdges.SetLeft(19);
        add(m_reset);
        m_reset.SetWidth(69);
        m_reset.SetLeft(18);
        m_calculate.SetCaption(Text(528));
        add(m_calculate);
        m_calculate.SetWidth(69);
        m_calculate.SetLeft(18);
    }
    if (HINSTANCE resources = g_pGCKApp ? g_pGCKApp->GetResourceLibrary() : nullptr) {
        VARIANT_BOOL done = 0;
        m_pPage->SetPicture(resources, 335, &done);
    }
    m_shortEdges.SetCaption(Text(470));
    m_shortEdgeBox.SetTip(Text(521));
    m_smallFaces.SetCaption(Text(475));
    m_smallFaceBox.SetTip(Text(522));
    m_sliverFaces.SetCaption(Text(474));
    m_sliverFaceBox.SetTip(Text(523));
    m_knifeEdges.SetCaption(Text(469));
    m_knifeEdgeBox.SetTip(Text(524));
    m_knifeVertices.SetCaption(Text(468));
    m_knifeVertexBox.SetTip(Text(525));
    m_discontFaces.SetCaption(Text(513));
    m_discontFaces.SetTip(Text(389));
    m_discontEdges.SetCaption(Text(514));
    m_discontEdges.SetTip(Text(388));
    m_reset.SetCaption(Text(505));
    m_resultsGroup.SetCaption(Text(515, L"-"));
    if (m_resultsGroup.AddToPage(m_pPage)) {
        auto* group = static_cast<IPropertyManagerPageGroup*>(m_resultsGroup.GetTypedInterface());
        m_treeHolder.AddToGroup(group);
        m_treeHolder.SetHeight(150);
        // Only names the control to host. CreateResultsTree later takes the live control from this
        // holder.
        m_treeHolder.SetControlClass(kTreeProgId, L"");
        m_treeHolder.SetLeft(10);
        m_report.SetCaption(Text(512));
        m_report.AddToGroup(group);
        m_report.SetLeft(18);
        m_report.SetWidth(69);
        m_back.SetCaption(Text(529));
        m_back.AddToGroup(group);
        m_back.SetWidth(69);
        m_back.SetLeft(18);
    }
}

// Fills m_values from the settings key. Without a key the values stay as they are; in both cases
// they are passed on to the check options, so these match the page from the start.
bool dnPMPropPageGckResults::LoadSettings() {
    if (CSettingsKey* key = g_pGCKApp ? g_pGCKApp->GetSettingsKey() : nullptr) {
        key->GetIntValue(L"CheckSliverFace", m_values.CheckSliverFace);
        key->GetIntValue(L"CheckSmallFace", m_values.CheckSmallFace);
        key->GetIntValue(L"CheckDiscontFace", m_values.CheckDiscontFace);
        key->GetIntValue(L"CheckSmallEdge", m_values.CheckSmallEdge);
        key->GetIntValue(L"CheckKnifeEdge", m_values.CheckKnifeEdge);
        key->GetIntValue(L"CheckDiscontEdge", m_values.CheckDiscontEdge);
        key->GetIntValue(L"CheckKnifeVertex", m_values.CheckKnifeVertex);
        key->GetIntValue(L"CheckInsignificantGeometry", m_values.CheckInsignificantGeometry);
        key->GetIntValue(L"CheckSharpAngles", m_values.CheckSharpAngles);
        key->GetIntValue(L"CheckDiscontinuousGeometry", m_values.CheckDiscontinuousGeometry);
        key->GetDoubleValue(L"ParamSliverFace", m_values.ParamSliverFace);
        key->GetDoubleValue(L"ParamSmallFace", m_values.ParamSmallFace);
        key->GetDoubleValue(L"ParamSmallEdge", m_values.ParamSmallEdge);
        key->GetDoubleValue(L"ParamKnifeEdge", m_values.ParamKnifeEdge);
        key->GetDoubleValue(L"ParamKnifeVertex", m_values.ParamKnifeVertex);
    }
    UpdateCheckOptions();
    return true;
}

// Reads the controls, stores the values and passes them to the check options. The order of the
// three blocks matters: members first, then the group flags are corrected, then the groups are
// stored.
bool dnPMPropPageGckResults::SaveSettings() {
    ExchangeValues(1);
    dngckPageOptions& v = m_values;
    CSettingsKey* key = g_pGCKApp ? g_pGCKApp->GetSettingsKey() : nullptr;
    if (key) {
        // The members of a group that is off are not written, so the choice made while it was last
        // on stays stored and can come back later.
        if (v.CheckInsignificantGeometry == 1) {
            key->SetIntValue(L"CheckSliverFace", v.CheckSliverFace);
            key->SetIntValue(L"CheckSmallFace", v.CheckSmallFace);
            key->SetIntValue(L"CheckSmallEdge", v.CheckSmallEdge);
        }
        if (v.CheckSharpAngles == 1) {
            key->SetIntValue(L"CheckKnifeEdge", v.CheckKnifeEdge);
            key->SetIntValue(L"CheckKnifeVertex", v.CheckKnifeVertex);
        }
        if (v.CheckDiscontinuousGeometry == 1) {
            key->SetIntValue(L"CheckDiscontEdge", v.CheckDiscontEdge);
            key->SetIntValue(L"CheckDiscontFace", v.CheckDiscontFace);
        }
    }
    // A group without a ticked member counts as off. This follows the writing of the members: with
    // the group on and all three unticked, three zeros are stored first and then the group as 0.
    // Done earlier, the correction would keep those zeros from being stored.
    if (!v.CheckSliverFace && !v.CheckSmallFace && !v.CheckSmallEdge)
        v.CheckInsignificantGeometry = 0;
    if (!v.CheckKnifeEdge && !v.CheckKnifeVertex)
        v.CheckSharpAngles = 0;
    if (!v.CheckDiscontEdge && !v.CheckDiscontFace)
        v.CheckDiscontinuousGeometry = 0;
    if (key) {
        key->SetIntValue(L"CheckInsignificantGeometry", v.CheckInsignificantGeometry);
        key->SetIntValue(L"CheckSharpAngles", v.CheckSharpAngles);
        key->SetIntValue(L"CheckDiscontinuousGeometry", v.CheckDiscontinuousGeometry);
        key->SetDoubleValue(L"ParamSliverFace", v.ParamSliverFace);
        key->SetDoubleValue(L"ParamSmallFace", v.ParamSmallFace);
        key->SetDoubleValue(L"ParamSmallEdge", v.ParamSmallEdge);
        key->SetDoubleValue(L"ParamKnifeEdge", v.ParamKnifeEdge);
        key->SetDoubleValue(L"ParamKnifeVertex", v.ParamKnifeVertex);
    }
    // Comes last, so that the check options see the corrected group flags.
    UpdateCheckOptions();
    return true;
}

// Joins the two levels of choice into the flat flags a run uses: a check is on only if its group
// is on as well. With CheckSharpAngles 0 and CheckKnifeEdge 1, the run gets 0 while m_values keeps
// the 1 for later. Parameters are passed on regardless of the flags.
void dnPMPropPageGckResults::UpdateCheckOptions() {
    dngckCheckOptions* options = g_pGCKApp ? g_pGCKApp->GetCheckOptions() : nullptr;
    if (!options)
        return;
    const dngckPageOptions& v = m_values;
    const bool insignificant = v.CheckInsignificantGeometry == 1;
    const bool sharp = v.CheckSharpAngles == 1;
    const bool discontinuous = v.CheckDiscontinuousGeometry == 1;
    options->CheckSliverFace = insignificant ? v.CheckSliverFace : 0;
    options->CheckSmallEdge = insignificant ? v.CheckSmallEdge : 0;
    options->CheckSmallFace = insignificant ? v.CheckSmallFace : 0;
    options->ParamSliverFace = v.ParamSliverFace;
    options->ParamSmallEdge = v.ParamSmallEdge;
    options->ParamSmallFace = v.ParamSmallFace;
    options->CheckKnifeEdge = sharp ? v.CheckKnifeEdge : 0;
    options->CheckKnifeVertex = sharp ? v.CheckKnifeVertex : 0;
    options->ParamKnifeEdge = v.ParamKnifeEdge;
    options->ParamKnifeVertex = v.ParamKnifeVertex;
    options->CheckDiscontFace = discontinuous ? v.CheckDiscontFace : 0;
    options->CheckDiscontEdge = discontinuous ? v.CheckDiscontEdge : 0;
    options->ReservedDiscontEdge = -1.0;
    options->ReservedDiscontFace = -1.0;
}

// Direction 1 reads the controls into m_values; any other value writes m_values to the controls.
// One list of pairs serves both ways, so a new option needs only one line here to travel in both
// directions.
void dnPMPropPageGckResults::ExchangeValues(unsigned char direction) {
    dngckPageOptions& v = m_values;
    const bool read = direction == 1;
    auto check = [read](dnPMPageCheckCtrl& control, int& flag) {
        if (read)
            flag = control.GetChecked() ? 1 : 0;
        else
            control.SetChecked(static_cast<short>(flag));
    };
    auto length = [read](dnPMPageNumCtrl& box, double& value) {
        if (read)
            value = box.GetValue();
        else
            box.SetValue(value);
    };
    // Angles are degrees in m_values and radians in the box: 5 degrees is written as about 0.0873
    // and read back as 5.
    auto angle = [read](dnPMPageNumCtrl& box, double& degrees) {
        if (read)
            degrees = box.GetValue() * 180 / dngck::kPi;
        else
            box.SetValue(degrees * dngck::kPi / 180);
    };
    check(m_shortEdges, v.CheckSmallEdge);
    length(m_shortEdgeBox, v.ParamSmallEdge);
    check(m_smallFaces, v.CheckSmallFace);
    length(m_smallFaceBox, v.ParamSmallFace);
    check(m_sliverFaces, v.CheckSliverFace);
    length(m_sliverFaceBox, v.ParamSliverFace);
    check(m_knifeEdges, v.CheckKnifeEdge);
    angle(m_knifeEdgeBox, v.ParamKnifeEdge);
    check(m_knifeVertices, v.CheckKnifeVertex);
    angle(m_knifeVertexBox, v.ParamKnifeVertex);
    check(m_discontFaces, v.CheckDiscontFace);
    check(m_discontEdges, v.CheckDiscontEdge);
    check(m_insignificant, v.CheckInsignificantGeometry);
    check(m_sharpAngles, v.CheckSharpAngles);
    check(m_discontinuous, v.CheckDiscontinuousGeometry);
}

// Changes the values in memory only; the stored settings stay as they are until SaveSettings runs.
void dnPMPropPageGckResults::ResetDefaults() {
    m_values = dngckPageOptions();
}

// A missing check disables the box, just as an unticked one does.
void dnPMPropPageGckResults::SetValueBoxEnabled(dnPMPageNumCtrl* box, dnPMPageCheckCtrl* check) {
    if (box)
        box->SetEnabled(check && check->GetChecked() ? 1 : 0);
}

// A group flag alone is not enough: a group that is on with no member ticked gives nothing to run.
// The answer comes from m_values, so the controls must have been read before.
int dnPMPropPageGckResults::IsAnyCheckEnabled() const {
    const dngckPageOptions& v = m_values;
    return (v.CheckInsignificantGeometry && (v.CheckSliverFace || v.CheckSmallEdge || v.CheckSmallFace)) ||
                   (v.CheckSharpAngles && (v.CheckKnifeEdge || v.CheckKnifeVertex)) ||
                   (v.CheckDiscontinuousGeometry && (v.CheckDiscontEdge || v.CheckDiscontFace))
               ? 1
               : 0;
}

void dnPMPropPageGckResults::UpdateCalculateButton() {
    m_calculate.SetEnabled(IsAnyCheckEnabled() == 1 ? 1 : 0);
}

void dnPMPropPageGckResults::ShowGroupControls(unsigned id, short visible) {
    // Stays empty for an id that is no group, and then nothing changes.
    std::vector<dnPMPageCtrl*> controls;
    if (id == kInsignificant)
        controls = {&m_shortEdges,   &m_smallFaces,   &m_sliverFaces,
                    &m_shortEdgeBox, &m_smallFaceBox, &m_sliverFaceBox};
    else if (id == kSharpAngles)
        controls = {&m_knifeEdges, &m_knifeVertices, &m_knifeEdgeBox, &m_knifeVertexBox};
    else if (id == kDiscontinuous)
        controls = {&m_discontFaces, &m_discontEdges};
    for (dnPMPageCtrl* control : controls)
        control->SetVisible(visible);
}

// The state decides only whether the members are visible. The stored flag is read from the check
// control, so code that calls this directly must have set the control to the same state first.
void dnPMPropPageGckResults::OnGroupCheckToggled(unsigned id, int state) {
    ShowGroupControls(id, state ? 1 : 0);
    ExchangeValues(1);
    UpdateCalculateButton();
}

void dnPMPropPageGckResults::OnValueCheckChanged(unsigned id) {
    ExchangeValues(1);
    const std::pair<unsigned, unsigned> pairs[] = {{kShortEdges, kShortEdgeBox},
                                                   {kSmallFaces, kSmallFaceBox},
                                                   {kSliverFaces, kSliverFaceBox},
                                                   {kKnifeEdges, kKnifeEdgeBox},
                                                   {kKnifeVertices, kKnifeVertexBox}};
    // The discontinuity checks are in no pair, so for them only the values and the calculate
    // button are updated.
    for (const auto& [check, box] : pairs)
        if (check == id)
            SetValueBoxEnabled(Box(box), Check(check));
    UpdateCalculateButton();
}

void dnPMPropPageGckResults::OnResetDefaults() {
    ResetDefaults();
    // Writes the defaults to the controls before the group handlers read them back; in the other
    // order the old choices would return.
    ExchangeValues(0);
    OnGroupCheckToggled(kInsignificant, m_values.CheckInsignificantGeometry);
    OnGroupCheckToggled(kSharpAngles, m_values.CheckSharpAngles);
    OnGroupCheckToggled(kDiscontinuous, m_values.CheckDiscontinuousGeometry);
    for (unsigned id : {kShortEdges, kSmallFaces, kSliverFaces, kKnifeEdges, kKnifeVertices}) {
        Check(id)->SetChecked(1);
        Check(id)->SetEnabled(1);
    }
    for (unsigned id : {kShortEdgeBox, kSmallFaceBox, kSliverFaceBox, kKnifeEdgeBox, kKnifeVertexBox})
        Box(id)->SetEnabled(1);
    m_discontFaces.SetEnabled(1);
    m_discontEdges.SetEnabled(1);
    m_discontinuous.SetEnabled(1);
    m_reset.SetEnabled(1);
    UpdateCalculateButton();
}

// Sets the step of the three length boxes by the document's length unit. Without a document, with
// a failed query or with a code outside 0 to 10, the boxes keep the step they were built with. The
// angle boxes are not touched.
void dnPMPropPageGckResults::ApplyLengthIncrement() {
    IModelDoc2* doc = m_document ? m_document->GetModelDoc2() : nullptr;
    if (!doc)
        return;
    LONG code = -1;
    if (FAILED(doc->GetLengthUnitCode(&code)) || code == -1)
        return;
    if (code < 0 || code > 10)
        return;
    // Picks between two steps: code 3, for example, takes the second increment and code 0 the
    // first.
    const bool inch = code == 3 || code == 4 || code == 5 || code == 9 || code == 10;
    const double increment = inch ? m_secondLengthIncrement : m_lengthIncrement;
    for (dnPMPageNumCtrl* box :
         {static_cast<dnPMPageNumCtrl*>(&m_shortEdgeBox), static_cast<dnPMPageNumCtrl*>(&m_smallFaceBox),
          static_cast<dnPMPageNumCtrl*>(&m_sliverFaceBox)})
        box->SetIncrement(increment);
}

// ---- life and calculation -----------------------------------------------------------------------

void dnPMPropPageGckResults::Show() {
    // Without a page object only the frame text is set.
    if (m_pPage) {
        dnResLoader scope;
        RestoreHostResourceHandle();
        LONG answer = 0;
        m_pPage->Show(&answer);
    }
    if (g_pGCKApp) {
        CString title;
        {
            dnResLoader scope;
            title.LoadString(dngck::kIdsPageTitle);
        }
        IFrameElement* element = nullptr;
        g_pGCKApp->SetFrameElementText(&element, title);
        if (element)
            m_pAuxInterface.Attach(element);
    }
}

void dnPMPropPageGckResults::OnButtonPressed(int id) {
    switch (id) {
    case kReport:
        OnReport();
        break;
    case kReset:
        OnResetDefaults();
        break;
    case kCalculate:
    // Both buttons lead to the same method, which tells from HasResults whether to run the checks
    // or go back to the options.
    case kBack:
        OnCalculate();
        break;
    default:
        break;
    }
}

void dnPMPropPageGckResults::OnCheckChanged(int id, VARIANT_BOOL checked) {
    switch (id) {
    case kShortEdges:
    case kSmallFaces:
    case kSliverFaces:
    case kKnifeEdges:
    case kKnifeVertices:
    case kDiscontFaces:
    case kDiscontEdges:
        OnValueCheckChanged(static_cast<unsigned>(id));
        break;
    case kInsignificant:
    case kSharpAngles:
    case kDiscontinuous:
        OnGroupCheckToggled(static_cast<unsigned>(id), checked ? 1 : 0);
        break;
    default:
        break;
    }
}

void dnPMPropPageGckResults::OnHelpRequest(VARIANT_BOOL* handled) {
    dnContextHelp* help = GetHelpInstance();
    // The topic follows what the page shows at the moment, results or options.
    help->ShowContextHelp(HasResults() == 1 ? kHelpResults : kHelpOptions,
                          ResourceFilePath(dngck::kIdsHelpFile), kHtmlHelpContext);
    if (handled)
        *handled = 1;
}

// Runs the checks, or leaves the results if there are some. It returns 1 after a run and after a
// request to go back, whatever the user answered; it returns 0 if no check is on, a body is
// refused or the user stops the run.
int dnPMPropPageGckResults::OnCalculate() {
    if (g_pGCKApp)
        g_pGCKApp->SendUsageRecord(L"CMD:GeomAnalysis");
    if (HasResults() == 1) {
        CString question;
        {
            dnResLoader scope;
            question.LoadString(531);
        }
        // The second button, No, is the default, so pressing Enter keeps the results. Only Yes
        // discards them.
        if (AfxMessageBox(question.GetString(), MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2, 0) ==
            IDYES) {
            if (m_document)
                m_document->ClearSelection();
            SetResultsVisible(0);
            m_optionsGroup.SetExpanded(1);
            // The nodes go while the tree still exists, so that the tree can forget each one
            // before it is freed. The run objects follow when neither is left.
            DeleteNodes();
            DeleteTree();
            if (m_document)
                m_document->DeleteRunObjects();
            m_calculate.SetVisible(1);
            m_reset.SetVisible(1);
            ShowOptions();
        }
        return 1;
    }
    // Relies on m_values as the change handlers last read them; an empty choice ends here, before
    // anything is stored.
    if (IsAnyCheckEnabled() == 0)
        return 0;
    // Must come before the run, because it passes the chosen checks and parameters to the
    // application's check options.
    SaveSettings();
    bool ran = false;
    DNFpArray<IBody2*> bodies;
    if (m_document && m_document->CollectBodies(bodies)) {
        // Creates what GetLibInterface is then asked for, so it has to precede the run.
        m_document->CreateRunObjects();
        CWaitCursor wait;
        // One graphics-only body refuses the whole selection, before any check has started. A null
        // entry or a failed query does not count as graphics-only.
        for (int i = 0; i < bodies.GetSize(); ++i) {
            VARIANT_BOOL graphicsOnly = 0;
            if (*bodies.ElementAt(i) &&
                SUCCEEDED((*bodies.ElementAt(i))->get_IsGraphicsOnly(&graphicsOnly)) && graphicsOnly) {
                CString message;
                {
                    dnResLoader scope;
                    message.LoadString(539);
                }
                AfxMessageBox(message.GetString(), MB_OK, 0);
                // This early way out has to release the collected bodies itself, as the normal
                // path does after the run.
                dnReleaseReferences(bodies);
                return 0;
            }
        }
        int result = 0;
        {
            // The progress window comes from the tool's resource library.
            dnResLoader scope;
            result = m_document->GetLibInterface()->Run(bodies);
        }
        ran = true;
        dnReleaseReferences(bodies);
        m_document->Redraw();
        // The user stopped the run. Whatever was found up to then is thrown away with the run
        // objects, and the page stays on its options since ShowResults is not reached.
        if (result == 2) {
            m_document->DeleteRunObjects();
            if (g_pGCKApp)
                g_pGCKApp->SetBusy(0);
            return 0;
        }
    }
    ShowResults();
    dngckKvJournalManager* journal = g_pGCKApp ? g_pGCKApp->GetJournalManager() : nullptr;
    if (journal && m_document) {
        dnSplitPath split(m_document->CKvModelDoc::GetPathName());
        journal->RecordReportPath(split.GetFolder() + split.GetFileTitle());
    }
    return ran ? 1 : 0;
}

// Turns the page from options to results: inputs are locked, the options group folds up and the
// back button takes the place of calculate and reset.
void dnPMPropPageGckResults::ShowResults() {
    LockInputs();
    m_optionsGroup.SetExpanded(0);
    m_resultsGroup.SetExpanded(1);
    m_calculate.SetVisible(0);
    m_reset.SetVisible(0);
    m_back.SetVisible(1);
    m_back.SetEnabled(1);
    const std::pair<unsigned, int> groups[] = {{kInsignificant, m_values.CheckInsignificantGeometry},
                                               {kSharpAngles, m_values.CheckSharpAngles},
                                               {kDiscontinuous, m_values.CheckDiscontinuousGeometry}};
    // Uses the flags as SaveSettings left them. A group that was ticked with no member under it
    // has become 0 by then, so it is unticked and its members hidden. Only the controls change;
    // m_values is not read back here.
    for (const auto& [id, on] : groups)
        if (on == 0) {
            ShowGroupControls(id, 0);
            Check(id)->SetChecked(0);
        }
    // The tree is filled before the group appears, so it does not show up empty first.
    CreateResultsTree();
    SetResultsVisible(1);
}

void dnPMPropPageGckResults::LockInputs() {
    // Members are disabled only in groups that are on; ShowResults hides those of the other
    // groups. The group checks themselves are locked in any case.
    if (m_values.CheckInsignificantGeometry == 1)
        for (dnPMPageCtrl* control :
             std::initializer_list<dnPMPageCtrl*>{&m_shortEdges, &m_smallFaces, &m_sliverFaces,
                                                  &m_shortEdgeBox, &m_smallFaceBox, &m_sliverFaceBox})
            control->SetEnabled(0);
    m_insignificant.SetEnabled(0);
    if (m_values.CheckSharpAngles == 1)
        for (dnPMPageCtrl* control : std::initializer_list<dnPMPageCtrl*>{&m_knifeEdges, &m_knifeVertices,
                                                                          &m_knifeEdgeBox, &m_knifeVertexBox})
            control->SetEnabled(0);
    m_sharpAngles.SetEnabled(0);
    if (m_values.CheckDiscontinuousGeometry == 1) {
        m_discontFaces.SetEnabled(0);
        m_discontEdges.SetEnabled(0);
    }
    m_discontinuous.SetEnabled(0);
    m_reset.SetEnabled(0);
    m_calculate.SetEnabled(0);
}

// Undoes LockInputs and ShowResults. The controls are filled from m_values first, because the
// group handlers that follow read them back.
void dnPMPropPageGckResults::ShowOptions() {
    ExchangeValues(0);
    OnGroupCheckToggled(kInsignificant, m_values.CheckInsignificantGeometry);
    OnGroupCheckToggled(kSharpAngles, m_values.CheckSharpAngles);
    OnGroupCheckToggled(kDiscontinuous, m_values.CheckDiscontinuousGeometry);
    m_insignificant.SetEnabled(1);
    m_sharpAngles.SetEnabled(1);
    m_discontinuous.SetEnabled(1);
    const std::pair<unsigned, unsigned> pairs[] = {{kShortEdges, kShortEdgeBox},
                                                   {kSmallFaces, kSmallFaceBox},
                                                   {kSliverFaces, kSliverFaceBox},
                                                   {kKnifeEdges, kKnifeEdgeBox},
                                                   {kKnifeVertices, kKnifeVertexBox}};
    // The checks are all released, but a value box becomes editable only if its check is ticked.
    for (const auto& [check, box] : pairs) {
        Check(check)->SetEnabled(1);
        SetValueBoxEnabled(Box(box), Check(check));
    }
    m_discontFaces.SetEnabled(1);
    m_discontEdges.SetEnabled(1);
    m_reset.SetEnabled(1);
    m_calculate.SetEnabled(1);
}

void dnPMPropPageGckResults::SetResultsVisible(int visible) {
    m_resultsGroup.SetVisible(visible ? 1 : 0);
    m_report.SetVisible(visible ? 1 : 0);
}

// Makes the tree from the hosted control, fills it and connects its events. Returns 0 if the
// control could not be had, and the results then appear without a tree; otherwise it tells whether
// the events were connected.
int dnPMPropPageGckResults::CreateResultsTree() {
    m_tree = dnMakeTreeControl(m_treeHolder.GetControl());
    if (!m_tree)
        return 0;
    FillResultsTree();
    // Connected after the filling, so the page's event sink hears nothing of the nodes being
    // added.
    return ConnectTreeEvents();
}

int dnPMPropPageGckResults::ConnectTreeEvents() {
    int connected = 0;
    m_sink = dnMakeTreeEvents(m_tree.get(), &connected);
    return connected;
}

void dnPMPropPageGckResults::OnReport() {
    if (!m_document)
        return;
    dngckReportGenerator generator(m_document);
    generator.SaveReportInteractive();
}

// Returns 1, after telling the user, if another document is the active one, and 0 if the page's
// own document is active or there is none.
int dnPMPropPageGckResults::CheckActiveDocument() {
    if (!m_document || m_document->IsActiveDoc())
        return 0;
    CString format;
    {
        dnResLoader scope;
        format.LoadString(dngck::kIdsNotActive);
    }
    CString message;
    message.Format(format.GetString(), m_document->CKvModelDoc::GetTitle().GetString());
    AfxMessageBox(message.GetString(), MB_OK, 0);
    return 1;
}

// Ends the page's life: it clears the busy mark, frees the nodes, gives the host its blocked
// functions back, completes the journal and cuts the tie to the document. Since the page then
// deletes itself, it must have been created with new.
void dnPMPropPageGckResults::OnClosed() {
    if (g_pGCKApp)
        g_pGCKApp->SetBusy(0);
    if (CWnd* main = AfxGetMainWnd())
        main->RedrawWindow();
    // The nodes go while the document and its highlight manager can still be reached, and before
    // the run objects are deleted below.
    DeleteNodes();
    dnkvAdminInterface* admin = g_pGCKApp ? g_pGCKApp->GetAdminInterface() : nullptr;
    IKelvane* host = g_pGCKApp ? g_pGCKApp->GetHostApp() : nullptr;
    if (admin)
        admin->ModifyUnBlock(dngck::kToolId, host);
    // The closing lines are added only while a macro file is open, and they must be in place
    // before WriteSession at the end.
    dngckKvJournalManager* journal = g_pGCKApp ? g_pGCKApp->GetJournalManager() : nullptr;
    if (journal && g_pMacroFile)
        journal->AppendClosingLines();
    if (admin) {
        admin->UnSkipPlayBack(dngck::kToolId, host);
        admin->ReSetToolRunning(dngck::kToolId);
    }
    if (journal)
        journal->WriteSession();
    if (m_document) {
        m_document->DeleteRunObjects();
        // Takes the page's pointer away from the document, which outlives the page.
        m_document->SetResultsPage(nullptr);
    }
    // Nothing may touch a member after this, neither here nor in the caller.
    delete this;
}

void dnPMPropPageGckResults::DeleteNodes() {
    // The highlight manager lets go of its current node first, since that node may be one of those
    // about to be freed.
    if (m_document && m_document->GetHighlightMgr())
        m_document->GetHighlightMgr()->SetCurrentNode(nullptr);
    for (std::unique_ptr<dngckTreeNode>& node : m_nodes) {
        // The tree drops its link to the node before the node is freed. After DeleteTree there is
        // no tree and the step falls away.
        if (m_tree)
            m_tree->ForgetNode(node.get());
        node.reset();
    }
    m_nodes.clear();
}

void dnPMPropPageGckResults::DeleteTree() {
    // The sink was made on the tree, so it is dropped while the tree still exists. Both calls do
    // nothing if there was no tree, which lets the destructor run this after an earlier removal.
    m_sink.reset();
    m_tree.reset();
}
