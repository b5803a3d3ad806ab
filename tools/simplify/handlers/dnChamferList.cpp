/*
 * Carries chamfer data between the find and modify dialogs, two template records and the result
 * rows. The find dialog is turned into the find template; the modify dialog is prefilled from the
 * first selected chamfer and then turned into the replace template. ReplaceFeatures reads both
 * that template and the given flags still held by the modify dialog, so the two must come from the
 * same run of ReplaceTemplateFromDialog. The dialogs number kinds differently: the find dialog
 * uses the kind itself with 0 for any, the modify dialog the kind minus one.
 */
#include "tools/simplify/handlers/dnChamferList.h"

#include "host/api/features/IAppliedFeatureData.h"
#include "tools/simplify/handlers/dnHoleList.h"

namespace {

// Pi / 4, which is 45 degrees in radians.
constexpr double kQuarterPi = 0.7853981633974483;

/// Edge chamfers (angle-distance, distance-distance, one distance) against vertex chamfers.
bool IsEdgeKind(int kind) {
    return kind == kChamferAngleDistance || kind == kChamferDistances || kind == kChamferEqualDistance;
}

// The inverse of FlagOfChoice for a known flag; it never gives 0, because a flag read from a
// chamfer is always yes or no.
int ChamferChoice(bool flag) {
    return flag ? 1 : 2;
}

/// A dialog choice (0 any or no change, 1 yes, 2 no) as a flag with the state of choice 0.
modParam<bool> FlagOfChoice(int choice, int unusedState) {
    // Choice 2 gives false with kModeEqual, a real "no", while choice 0 gives false with
    // `unusedState`, so the mode and not the value tells the two apart.
    return modParam<bool>(choice == 1, choice == 1 || choice == 2 ? kModeEqual : unusedState);
}

// A value that was not given still travels in the parameter, but kModeSkip marks it as one to
// leave alone.
modParam<double> Given(double value, bool given) {
    return modParam<double>(value, given ? kModeEqual : kModeSkip);
}

} // namespace

// Code that receives a record from outside tests the result for null. The handler's own two
// templates are created as modChamfer and are used without that test.
modKvChamfer* ChamferParams(modFeature* record) {
    return record ? dynamic_cast<modKvChamfer*>(record->parameters) : nullptr;
}

void LoadChamferDialog(kvUIChamfer& d, modFeature* chamfer, bool severalSelected) {
    // Set before the parameter test, so the blank state is right even when the record is no
    // chamfer and the rest of the dialog stays as it was.
    d.blankValues = severalSelected;
    const modKvChamfer* p = ChamferParams(chamfer);
    if (!p)
        return;
    const int kind = p->chamferType.value;
    d.chamferTypeIndex = kind - 1;
    const bool equal = p->equalDistance.value;
    switch (kind) {
    case kChamferAngleDistance:
        d.angle = p->angle.value;
        d.distance1 = d.distance2 = p->distance1.value;
        break;
    case kChamferDistances:
        d.distance1 = p->distance1.value;
        // With equal distances the first value stands for the others, whatever the record stores
        // in them: 2 and 5 with the flag set are shown as 2 and 2.
        d.distance2 = equal ? p->distance1.value : p->distance2.value;
        // The dialog gets 45 degrees here, not the angle stored in the record.
        d.angle = kQuarterPi;
        break;
    case kChamferVertex:
        d.distance1 = p->vertexDistance1.value;
        d.distance2 = equal ? p->vertexDistance1.value : p->vertexDistance2.value;
        d.distance3 = equal ? p->vertexDistance1.value : p->vertexDistance3.value;
        break;
    default:
        // The one-distance kinds leave the values shown last.
        break;
    }
    d.equalOptionIndex = ChamferChoice(equal);
    d.option688Index = ChamferChoice(p->option1.value);
    d.option687Index = ChamferChoice(p->option2.value);
}

dnChamferList::dnChamferList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

// Clears values and modes together, so that nothing from an earlier choice of kind still counts as
// a criterion.
void dnChamferList::Reset(modChamfer& record) {
    modKvChamfer* p = ChamferParams(&record);
    p->chamferType = modParam<int>(0, kModeUnset);
    for (modParam<double>* value : {&p->angle, &p->distance1, &p->distance2, &p->vertexDistance1,
                                    &p->vertexDistance2, &p->vertexDistance3})
        *value = modParam<double>(0.0, kModeUnset);
    for (modParam<bool>* flag : {&p->equalDistance, &p->option1, &p->option2})
        *flag = modParam<bool>(false, kModeUnset);
}

void dnChamferList::FindTemplateFromDialog() {
    const kvUIChamfer& d = *m_findDialog;
    modKvChamfer* p = ChamferParams(m_findRecord.get());
    const int index = d.chamferTypeIndex;
    modParam<double> d1(d.distance1, ComparisonMode(d.cmpDistance1));
    modParam<double> d2(d.distance2, ComparisonMode(d.cmpDistance2));
    modParam<double> d3(d.distance3, ComparisonMode(d.cmpDistance3));
    // The parameters are assigned whole, so the second and third distances take over the first
    // one's comparison as well as its value.
    if (d.equalOptionIndex == 1)
        d2 = d3 = d1;
    // The switch below fills just the fields of the chosen kind. Without this reset, going from a
    // vertex chamfer to an angle-distance one would leave the vertex distances as criteria.
    Reset(*m_findRecord);
    p->chamferType = modParam<int>(index, index != 0 ? kModeEqual : kModeUnset);
    const modParam<bool> equal = FlagOfChoice(d.equalOptionIndex, kModeUnset);
    const modParam<bool> option1 = FlagOfChoice(d.option688Index, kModeUnset);
    const modParam<bool> option2 = FlagOfChoice(d.option687Index, kModeUnset);
    // Any kind keeps no criterion at all: every chamfer matches.
    switch (index) {
    case kChamferAngleDistance:
        p->angle = modParam<double>(d.angle, ComparisonMode(d.cmpAngle));
        p->distance1 = d1;
        p->option1 = option1;
        p->option2 = option2;
        break;
    case kChamferDistances:
        p->distance1 = d1;
        p->distance2 = d2;
        p->equalDistance = equal;
        p->option1 = option1;
        p->option2 = option2;
        break;
    case kChamferVertex:
        p->vertexDistance1 = d1;
        p->vertexDistance2 = d2;
        p->vertexDistance3 = d3;
        p->equalDistance = equal;
        p->option1 = option1;
        break;
    default:
        break;
    }
}

int dnChamferList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IChamferData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modChamfer picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvChamfer* p = ChamferParams(&picked);
    kvUIChamfer& d = *m_findDialog;
    const int kind = p->chamferType.value;
    // A kind outside 1 to 3 becomes 0, for which FindTemplateFromDialog writes no criteria.
    d.chamferTypeIndex = kind >= 1 && kind <= 3 ? kind : 0;
    d.equalOptionIndex = ChamferChoice(p->equalDistance.value);
    d.option688Index = ChamferChoice(p->option1.value);
    d.option687Index = ChamferChoice(p->option2.value);
    d.angle = p->angle.value;
    if (kind == kChamferVertex) {
        d.distance1 = p->vertexDistance1.value;
        d.distance2 = p->vertexDistance2.value;
        d.distance3 = p->vertexDistance3.value;
    } else {
        d.distance1 = p->distance1.value;
        // The second distance is taken over for the two-distance kind alone; for the other
        // non-vertex kinds the dialog shows 0.
        d.distance2 = kind == kChamferDistances ? p->distance2.value : 0.0;
        d.distance3 = 0.0;
    }
    d.cmpAngle = d.cmpDistance1 = d.cmpDistance2 = d.cmpDistance3 = 3;
    // Must come last, since it builds the template from the dialog fields set above. It also
    // applies the equal choice: vertex distances 2, 5, 5 with the flag set become 2, 2, 2 in the
    // template.
    FindTemplateFromDialog();
    return 1;
}

void dnChamferList::PrefillReplaceDialog() {
    const int n = m_selected.GetSize();
    // With nothing selected the dialog keeps the values it had.
    if (n > 0)
        LoadChamferDialog(*m_replaceDialog, *m_selected.ElementAt(0), n > 1);
}

void dnChamferList::ReplaceTemplateFromDialog() {
    const kvUIChamfer& d = *m_replaceDialog;
    modKvChamfer* p = ChamferParams(m_replaceRecord.get());
    // Undoes the minus one of LoadChamferDialog: dialog index 1 becomes kind 2.
    p->chamferType = modParam<int>(d.chamferTypeIndex + 1, kModeEqual);
    const modParam<double> d1 = Given(d.distance1, d.distance1Given);
    const bool equal = d.equalOptionIndex == 1;
    switch (d.chamferTypeIndex) {
    case 0:
        p->angle = Given(d.angle, d.angleGiven);
        p->distance1 = d1;
        break;
    case 1:
        p->distance1 = d1;
        // Copying the whole parameter also copies its mode, so when the first distance was not
        // given the second is skipped too.
        p->distance2 = equal ? d1 : Given(d.distance2, d.distance2Given);
        break;
    case 2:
        p->vertexDistance1 = d1;
        p->vertexDistance2 = equal ? d1 : Given(d.distance2, d.distance2Given);
        p->vertexDistance3 = equal ? d1 : Given(d.distance3, d.distance3Given);
        break;
    default:
        break;
    }
    p->equalDistance = FlagOfChoice(d.equalOptionIndex, kModeSkip);
    p->option1 = FlagOfChoice(d.option688Index, kModeSkip);
    p->option2 = FlagOfChoice(d.option687Index, kModeSkip);
}

void dnChamferList::ReplaceFeatures(int mode) {
    modKvChamfer* t = ChamferParams(m_replaceRecord.get());
    // The pass below changes the template's kind for some records, so the kind chosen in the
    // dialog is saved here and put back afterwards.
    const modParam<int> kept = t->chamferType;
    const bool templateEdge = IsEdgeKind(kept.value);
    const kvUIChamfer& d = *m_replaceDialog;
    // Turning a chamfer into another kind needs every value of the new kind.
    bool complete = false;
    switch (kept.value) {
    case kChamferAngleDistance:
        complete = d.angleGiven && d.distance1Given;
        break;
    case kChamferDistances:
        complete = d.distance1Given && d.distance2Given;
        break;
    case kChamferVertex:
        complete = d.distance1Given && d.distance2Given && d.distance3Given;
        break;
    default:
        break;
    }
    ReplacePass<modChamfer>(mode == 1, [&](modFeature* record, bool*) -> modFeature* {
        // Undoes what the previous record may have left: a one-distance chamfer puts its own kind
        // into the shared template.
        t->chamferType = kept;
        const modKvChamfer* f = ChamferParams(record);
        if (!f)
            return nullptr;
        const int kind = f->chamferType.value;
        // A one-distance chamfer keeps its kind and takes what that kind has.
        if (kind == kChamferEqualDistance || kind == kChamferEqualVertex)
            t->chamferType = f->chamferType;
        // Edge and vertex chamfers are never turned into each other. Within a family, a change of
        // kind needs `complete`: a two-distance chamfer becomes an angle-distance one only if both
        // angle and distance were given, while a chamfer already of the template's kind may take a
        // single new value. Null leaves the record out.
        if (IsEdgeKind(kind) != templateEdge || (kind != t->chamferType.value && !complete)) {
            t->chamferType = kept;
            return nullptr;
        }
        return m_replaceRecord.get();
    });
    t->chamferType = kept;
}

void dnChamferList::GetColumnTitles() {
    for (UINT id : {2711u, 2716u, 2713u, 2714u, 2715u, 3005u, 3006u, 2712u})
        (void)dnfrsText(id);
}

// The texts are added in a fixed column order. A kind without a case in the switch still gets its
// row, with empty kind and value cells.
void dnChamferList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvChamfer* p = ChamferParams(record);
    if (!p)
        return;
    const int kind = p->chamferType.value;
    const bool equal = p->equalDistance.value;
    CString kindText, first, second, third;
    switch (kind) {
    case kChamferAngleDistance:
        kindText = dnfrsText(2735);
        first = dnfrsAngleText(p->angle.value);
        second = dnfrsLengthText(p->distance1.value);
        break;
    case kChamferDistances:
        kindText = dnfrsText(2736);
        first = dnfrsLengthText(p->distance1.value);
        second = equal ? first : dnfrsLengthText(p->distance2.value);
        break;
    case kChamferVertex:
        kindText = dnfrsText(2737);
        first = dnfrsLengthText(p->vertexDistance1.value);
        second = equal ? first : dnfrsLengthText(p->vertexDistance2.value);
        third = equal ? first : dnfrsLengthText(p->vertexDistance3.value);
        break;
    default:
        break;
    }
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(kindText);
    texts.Add(first);
    texts.Add(second);
    texts.Add(third);
    texts.Add(dnfrsText(p->option1.value ? 2962 : 2963));
    // The second option is shown for these two edge kinds; other kinds get the text 2740 in its
    // place.
    texts.Add(kind == kChamferAngleDistance || kind == kChamferDistances
                  ? dnfrsText(p->option2.value ? 2962 : 2963)
                  : dnfrsText(2740));
    texts.Add(dnfrsRowStateText(record, mode));
    InsertResultItem(texts, row, mode);
}
