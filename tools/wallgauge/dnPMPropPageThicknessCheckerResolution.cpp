// The resolution controls of the Thickness Analysis page: the three levels, the user's chord
// deviation and its limit from the body's size, the tolerances they imply and the increments of
// the length boxes by unit system.
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnUnits.h"
#include "host/api/IBody.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckResolution.h"

using namespace dntck_page;

namespace {

/// The chord deviation is larger than the body allows.
constexpr UINT kMsgDeviationTooLarge = 622;

} // namespace

// Keeps the three level buttons, the deviation box and the run record in step.
// ResolutionLevelChosen and UserDeviationEntered carry a change from the controls into the record,
// while ResolutionRadioState carries the record back to the controls; all three pass through
// ResolutionFromControls, which also recomputes the deviation limit. The buttons are read before
// the box because the box shows a level's default deviation while a button is checked, so its
// value counts as the user's only when no button is.
int dnPMPropPageThicknessChecker::GetResolutionChoice() const {
    if (m_resolution40.GetChecked())
        return kResolution40;
    if (m_resolution60.GetChecked())
        return kResolution60;
    if (m_resolution80.GetChecked())
        return kResolution80;
    return m_deviation.GetValue() > 0 ? kResolutionUser : kResolutionNone;
}

// Without a session or a length unit the code becomes -1, and like a code above 10 it leaves the
// increments as they were.
void dnPMPropPageThicknessChecker::ApplyUnitIncrements() {
    dntckKvDoc* session = Session();
    dnKvLengthUnit* unit = session ? session->GetLengthUnit() : nullptr;
    const long code = unit ? unit->GetUnitType() : -1;
    if (code < 0 || code > 10)
        return;
    const bool inch = dntckIsInchUnit(code);
    const double length = inch ? m_secondLengthIncrement : m_lengthIncrement;
    m_target.SetIncrement(length);
    m_limit.SetIncrement(length);
    m_tessIncrement = inch ? kTessIncrementInch : kTessIncrementMetric;
    m_deviation.SetIncrement(m_tessIncrement);
}

// Measured on the first body of the list alone; without a body the answer is 0, which as a limit
// makes every positive deviation too large.
double dnPMPropPageThicknessChecker::DefaultDeviation(double level) const {
    const std::vector<kv::ComPtr<IBody2>> bodies = ReadBodyList();
    return bodies.empty() ? 0 : dntckKvDoc::GetDefaultDeviation(bodies.front(), level);
}

// The limit is the default deviation of level 40. ApplyUnitIncrements comes last, so the increment
// for the current unit replaces the one handed to SetRange.
void dnPMPropPageThicknessChecker::RecomputeTessellationLimits() {
    m_maxUserDeviation = DefaultDeviation(40);
    m_deviation.SetRange(m_deviation.GetUnits(), m_maxUserDeviation, kMinUserDeviation, m_tessIncrement, 1);
    m_deviation.ApplyRange();
    ApplyUnitIncrements();
}

void dnPMPropPageThicknessChecker::ResolutionFromControls(bool storing) {
    // Read once before the controls change: writing a default into the box below would otherwise
    // alter the answer.
    const int choice = GetResolutionChoice();
    if (storing) {
        if (choice >= kResolution40 && choice <= kResolution80) {
            m_record.Resolution = dntckResolutionLevel(choice);
            m_record.UserTessFlag = 0;
            m_record.UserTessValue = 0;
        } else if (choice == kResolutionUser) {
            m_record.UserTessFlag = 1;
            m_record.UserTessValue = m_deviation.GetValue();
        }
    }
    RecomputeTessellationLimits();
    if (choice == kResolutionUser) {
        // The body may have changed since the value was entered. With a limit of 0.5, a value of
        // 0.8 is cut to 0.5, the user flag is cleared and the level 40 button is checked.
        if (m_deviation.GetValue() > m_maxUserDeviation) {
            m_record.UserTessFlag = 0;
            m_record.UserTessValue = 0;
            m_deviation.SetValue(m_maxUserDeviation);
            m_resolution40.SetChecked(1);
        }
    } else {
        m_deviation.SetValue(DefaultDeviation(m_record.Resolution));
    }
}

void dnPMPropPageThicknessChecker::UserDeviationEntered(double value) {
    RecomputeTessellationLimits();
    if (value > m_maxUserDeviation) {
        dnResLoader scope;
        if (dntckKvDoc* session = Session(); !session || !session->IsSilent())
            AfxMessageBox(dnLoadToolText(kMsgDeviationTooLarge).GetString(), MB_OK, 0);
        // A refused value gives way to the last accepted one; if a level was in force instead,
        // ResolutionFromControls writes that level's default into the box.
        if (m_record.UserTessFlag == 1)
            m_deviation.SetValue(m_record.UserTessValue);
    } else {
        // With a button still checked, GetResolutionChoice would report its level and the entered
        // value would be dropped from the record.
        m_resolution40.SetChecked(0);
        m_resolution60.SetChecked(0);
        m_resolution80.SetChecked(0);
        m_record.UserTessFlag = 1;
        m_record.UserTessValue = value;
    }
    ResolutionFromControls(true);
}

void dnPMPropPageThicknessChecker::ResolutionLevelChosen() {
    ResolutionFromControls(true);
    UpdateRun();
    ResolutionEstimate();
}

void dnPMPropPageThicknessChecker::ResolutionRadioState() {
    m_resolution40.SetChecked(0);
    m_resolution60.SetChecked(0);
    m_resolution80.SetChecked(0);
    if (m_record.UserTessFlag == 1) {
        // Judged against the limit of the last RecomputeTessellationLimits, since this method
        // renews it only at its end. Zero, a negative value or one above the limit falls back to
        // level 40.
        if (m_record.UserTessValue > 0 && m_record.UserTessValue <= m_maxUserDeviation) {
            m_deviation.SetValue(m_record.UserTessValue);
        } else {
            m_resolution40.SetChecked(1);
            m_record.UserTessFlag = 0;
            m_record.UserTessValue = 0;
            m_record.Resolution = 40;
        }
    } else if (m_record.Resolution == 60 || m_record.Resolution == 80 || m_record.Resolution == 40) {
        (m_record.Resolution == 60   ? m_resolution60
         : m_record.Resolution == 80 ? m_resolution80
                                     : m_resolution40)
            .SetChecked(1);
        m_record.UserTessFlag = 0;
        m_record.UserTessValue = 0;
    }
    // Not storing: the record is the source here, and only the limits and the box are refreshed
    // from it.
    ResolutionFromControls(false);
}

void dnPMPropPageThicknessChecker::ResolutionEstimate() {
    const bool cornerRule = GetAnalysisTypeOfControls() == 1 && m_corners.GetChecked();
    const dntckResolutionEstimate estimate = dntckEstimateResolution(GetResolutionChoice(), cornerRule);
    // An estimate without tolerances leaves the record's earlier ones standing; the detectable
    // thickness is written either way.
    if (estimate.tolerancesSet) {
        m_record.TessellationTolerance = estimate.tessellationTolerance;
        if (estimate.midSurfaceSet)
            m_record.MidSurfaceTolerance = estimate.midSurfaceTolerance;
    }
    m_record.DetectableThickness = estimate.detectableThickness;
}
