// The colour legends of the Thickness Analysis page: the two colour samples, the band legend
// with its labels, the result messages and the legend's capture for the report.
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnUnits.h"
#include "host/api/IFrame.h"
#include "host/api/IModelDoc.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "platform/com/ArrayVariant.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/CColorDialog.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckLegend.h"
#include "tools/wallgauge/dntckRenderer.h"
#include "tools/wallgauge/dntckRunController.h"

#include <memory>

using namespace dntck_page;

namespace {

// Fallback for TargetColourShown when there is no session to ask. All three channels are 192, so
// the grey reads the same in either byte order.
constexpr COLORREF kDefaultTargetColour = 0xC0C0C0;

/// The dispatch interface of a hosted control (one reference), or null.
IDispatch* DispatchOf(const dnPMPageActiveXCtrl& holder) {
    // Attach takes over the reference that GetControl hands out, so the ComPtr releases it on
    // return. The pointer returned to the caller carries its own reference from QueryInterface,
    // and it stays null when the control has no dispatch interface.
    kv::ComPtr<IUnknown> control;
    control.Attach(holder.GetControl());
    if (!control)
        return nullptr;
    IDispatch* dispatch = nullptr;
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

// Wraps the band legend control anew for each use. The result is null when the control is absent,
// so every caller tests it before drawing.
std::unique_ptr<CColorBandDispatch> BandLegend(const dnPMPageActiveXCtrl& holder) {
    IDispatch* dispatch = DispatchOf(holder);
    return dispatch ? std::make_unique<CColorBandDispatch>(dispatch) : nullptr;
}

} // namespace

COLORREF dnPMPropPageThicknessChecker::ReadColour(dnPMPageActiveXCtrl& sample) const {
    IDispatch* dispatch = DispatchOf(sample);
    if (!dispatch)
        return 0xFFFFFF;
    CColorBarDispatch bar(dispatch);
    return static_cast<COLORREF>(bar.GetMyColor());
}

// Splits the COLORREF, laid out as 0x00BBGGRR, into its channels: 0x0000FF goes out as red 255,
// green 0, blue 0. Without a control nothing happens.
void dnPMPropPageThicknessChecker::ShowColour(dnPMPageActiveXCtrl& sample, COLORREF colour) {
    IDispatch* dispatch = DispatchOf(sample);
    if (!dispatch)
        return;
    CColorBarDispatch bar(dispatch);
    bar.SetColor(GetRValue(colour), GetGValue(colour), static_cast<float>(GetBValue(colour)));
}

// A colour the user picked wins, then the host's preference for the document, then the fixed grey.
// The recorded colour counts only while UserDefinedTargetColor is 1, because ApplyBandColours also
// stores colours there that the user did not choose.
COLORREF dnPMPropPageThicknessChecker::TargetColourShown() const {
    if (m_record.UserDefinedTargetColor == 1)
        return m_record.TargetThicknessColor;
    dntckKvDoc* session = Session();
    return session
               ? static_cast<COLORREF>(session->GetUserPreferenceInt(kv::host::doc_integer::kDefaultColour))
               : kDefaultTargetColour;
}

// Redraws the band legend and brings the record in line with the page. In two-colour mode the
// samples are the source, so callers must call ShowColour first; otherwise the old colours are
// read back and stored.
void dnPMPropPageThicknessChecker::ApplyBandColours() {
    const int type = GetAnalysisTypeOfControls();
    std::unique_ptr<CColorBandDispatch> legend = BandLegend(m_bandLegend);
    // With the full range on, the samples are not read and the recorded colours keep their values.
    if (m_fullRange.GetChecked()) {
        if (legend) {
            legend->SetBandRange(0, 135);
            legend->SetSpectrumParams(135, 0, 255, 255, 150, 150);
        }
    } else {
        const COLORREF first = ReadColour(m_targetColour);
        const COLORREF second = ReadColour(m_secondColour);
        m_record.TargetThicknessColor = first;
        (type == 0 ? m_record.MinimumThicknessColor : m_record.ThickRegionThicknessColor) = second;
        if (legend) {
            legend->SetBandRange(0, 135);
            legend->SetTwoColorParams(GetRValue(first), GetGValue(first), GetBValue(first), GetRValue(second),
                                      GetGValue(second), GetBValue(second));
        }
    }
    m_record.FullColorRange = m_fullRange.GetChecked() ? 1 : 0;
}

void dnPMPropPageThicknessChecker::FullColourRangeState(bool on) {
    UpdateRun();
    // Both samples are filled before ApplyBandColours at the end, which reads them back into the
    // record when the full range is off.
    ShowColour(m_targetColour, TargetColourShown());
    if (on) {
        m_secondColourLabel.SetVisible(0);
        m_secondColour.SetVisible(0);
        m_secondColourButton.SetVisible(0);
    } else {
        m_secondColourLabel.SetVisible(1);
        m_secondColour.SetVisible(1);
        m_secondColourButton.SetVisible(1);
        // The caption and the colour follow the same test, so the sample shows the field that
        // ApplyBandColours will write back.
        const bool thin = GetAnalysisTypeOfControls() == 0;
        m_secondColourLabel.SetCaption(dnLoadToolText(thin ? 554 : 553));
        ShowColour(m_secondColour,
                   thin ? m_record.MinimumThicknessColor : m_record.ThickRegionThicknessColor);
    }
    ApplyBandColours();
}

void dnPMPropPageThicknessChecker::ChooseTargetColour() {
    CColorDialog dialog(ReadColour(m_targetColour));
    if (dialog.DoModal() != IDOK)
        return;
    ShowColour(m_targetColour, dialog.GetColor());
    ApplyBandColours();
    UpdateRun();
    // Set here because ApplyBandColours stores the target colour only in two-colour mode. With the
    // full range on, these two lines alone make the choice last, and the flag makes
    // TargetColourShown return it.
    m_record.UserDefinedTargetColor = 1;
    m_record.TargetThicknessColor = dialog.GetColor();
}

void dnPMPropPageThicknessChecker::ChooseSecondColour() {
    CColorDialog dialog(ReadColour(m_secondColour));
    if (dialog.DoModal() != IDOK)
        return;
    // The record is not written here: ApplyBandColours reads the sample back and files the colour
    // under the thin or thick field. That works because this button is hidden while the full range
    // is on.
    ShowColour(m_secondColour, dialog.GetColor());
    ApplyBandColours();
    UpdateRun();
}

void dnPMPropPageThicknessChecker::TransparentDisplay(bool on) {
    // The option is set even without a document; only the redraw needs one.
    dntckSetTransparentDisplay(on);
    if (dntckKvDoc* session = Session(); session && session->GetModelDoc2())
        session->GetModelDoc2()->RedrawDocument();
}

void dnPMPropPageThicknessChecker::SetNumberOfBands(short count) {
    if (std::unique_ptr<CColorBandDispatch> legend = BandLegend(m_bandLegend))
        legend->SetNumberOfBands(count);
}

void dnPMPropPageThicknessChecker::BandMode() {
    // The options must reach the record first, since the lines below decide by DiscreteColorBand.
    ControlsToParameters();
    m_bandCount.SetVisible(m_record.DiscreteColorBand == 1 ? 1 : 0);
    // A count of 0 stands for the continuous legend. It goes only to the control, so the recorded
    // number of bands is not replaced by 0.
    SetNumberOfBands(m_record.DiscreteColorBand ? m_record.NumberOfColorBands : short(0));
    if (dntckKvDoc* session = Session())
        session->RefreshColours();
    UpdateLegend();
}

void dnPMPropPageThicknessChecker::NumberOfBands(double value) {
    // The cast drops any fraction: 7.9 becomes 7, and if 7 is already recorded the method returns
    // without recolouring or recomputing labels.
    const short count = static_cast<short>(value);
    if (count == m_record.NumberOfColorBands)
        return;
    m_record.NumberOfColorBands = count;
    SetNumberOfBands(count);
    ControlsToParameters();
    if (dntckKvDoc* session = Session())
        session->RefreshColours();
    UpdateLegend();
}

// Carries the record to the controls, the opposite direction to BandMode. It neither refreshes the
// session's colours nor calls UpdateLegend.
void dnPMPropPageThicknessChecker::BandModeFromRecord() {
    const bool discrete = m_record.DiscreteColorBand != 0;
    m_discrete.SetChecked(discrete ? 1 : 0);
    m_continuous.SetChecked(discrete ? 0 : 1);
    if (discrete) {
        m_bandCount.SetValue(m_record.NumberOfColorBands);
        m_bandCount.SetVisible(1);
        SetNumberOfBands(m_record.NumberOfColorBands);
    } else {
        m_bandCount.SetVisible(0);
    }
}

void dnPMPropPageThicknessChecker::UpdateLegend() {
    dntckKvDoc* session = Session();
    // Without a session or a run controller there is no thickness range, so labels and messages
    // stay as they were.
    dntckRunController* controller = session ? session->GetRunController() : nullptr;
    if (!controller)
        return;
    dntckLegendInput input;
    controller->GetThicknessRange(input.smallestMm, input.largestMm);
    input.analysisType = m_record.Analysis_Type;
    input.targetThickness = m_record.TargetThickness;
    input.thickRegionLimit = m_record.ThickRegionLimit;
    input.numberOfBands = m_record.NumberOfColorBands;
    // When no length unit is available, the factor and unit text keep the defaults of
    // dntckLegendInput.
    if (dnKvLengthUnit* unit = session->GetLengthUnit()) {
        input.conversionFactor = unit->GetConversionFactor();
        input.unitText = unit->GetUnitName(0);
    }
    const dntckLegendResult result = dntckComputeLegend(input);
    for (int message : result.messages) {
        // The status is recorded in silent sessions too, where only the box is suppressed. With
        // several messages, the last one remains as the status.
        session->SetLastStatus(message);
        if (!session->IsSilent())
            AfxMessageBox(dnLoadToolText(message).GetString(), MB_OK, 0);
    }
    if (std::unique_ptr<CColorBandDispatch> legend = BandLegend(m_bandLegend)) {
        legend->SetIntervals(kv::com::MakeArray(result.labels));
    }
    // An invalid result still passes on the same number of labels, but blank: five computed labels
    // become five empty strings.
    session->SetLegendLabels(result.valid() ? result.labels : std::vector<CString>(result.labels.size()));
}

int dnPMPropPageThicknessChecker::SaveLegendBitmap(const CString& path) {
    std::unique_ptr<CColorBandDispatch> legend = BandLegend(m_bandLegend);
    if (!legend)
        return 0;
    // The legend is drawn at full size while it is captured: the main window maximised and the
    // colour group open, both put back afterwards.
    kv::ComPtr<IFrame> frame;
    frame.Attach(g_pTCKApp ? g_pTCKApp->GetHostFrame() : nullptr);
    LONG show = 0, left = 0, top = 0, right = 0, bottom = 0;
    // False without a frame or when the placement cannot be read; the window is then neither
    // maximised nor put back.
    const bool placed = frame && SUCCEEDED(frame->GetPlacement(&show, &left, &top, &right, &bottom));
    // Setting the two low bits turns a normal window (1) or a minimised one (2) into 3, maximised.
    // The variable itself is unchanged, so the later call restores the original state.
    if (placed)
        frame->SetPlacement(show | 3, left, top, right, bottom);
    const bool expanded = m_colourGroup.IsExpanded();
    m_colourGroup.SetExpanded(1);
    // The control may hand back another name in place of the one given: the holder takes
    // whichever string it leaves.
    _bstr_t file(static_cast<const wchar_t*>(path));
    // Detach leaves the holder empty during the call, so it cannot free a string the control has
    // already replaced.
    BSTR name = file.Detach();
    long width = 0, height = 0;
    legend->SaveToBitmap(1, &name, &width, &height);
    file.Attach(name);
    if (placed)
        frame->SetPlacement(show, left, top, right, bottom);
    frame = nullptr;
    m_colourGroup.SetExpanded(expanded ? 1 : 0);
    return 1;
}
