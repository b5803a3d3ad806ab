/*
 * Finds, edits and lists simple holes by moving values between hole records, the find and replace
 * dialogs, and two template records whose parameters carry a mode. Find criteria come from the
 * dialog or from a selected feature, and both ways end in FindTemplateFromDialog. For a replace,
 * PrefillReplaceDialog shows the selection, ReplaceTemplateFromDialog stores the answers and
 * ReplaceFeatures lays them over a copy of each hole. The end condition decides which values
 * count: code 0 is a blind hole with a depth, and code 5 brings two more options.
 */
#include "tools/simplify/handlers/dnHoleList.h"

#include "framework/controls/dnUnits.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr const wchar_t* kHoleType = L"SketchHole";
// The find dialog's index is one higher than the code, so its offset row is 6.
constexpr int kOffsetCode = 5;

} // namespace

// Null comes back both for a null record and for parameters of another kind, so one test on the
// result covers both.
modKvHole* HoleParams(modFeature* record) {
    return record ? dynamic_cast<modKvHole*>(record->parameters) : nullptr;
}

CString dnfrsLengthText(double metres) {
    dnfrsPartDoc* doc = dnfrsWorkingPartDoc();
    if (!doc)
        return CString();
    const dnKvLengthUnit unit(doc->GetModelDoc());
    return unit.ValueToText(metres, 1, 0);
}

CString dnfrsAngleText(double radians) {
    dnfrsPartDoc* doc = dnfrsWorkingPartDoc();
    if (!doc)
        return CString();
    const dnKvAngleUnit unit(doc->GetModelDoc());
    return unit.ValueToText(radians, 1, 0);
}

void UpdateSimpleHoleDialog(kvUISimpleHole& dialog, modFeature* hole, int blindSummary,
                            bool severalSelected) {
    // These two are set before the record is looked at, so the dialog gets them even when the hole
    // has no simple-hole parameters.
    dialog.blankValues = severalSelected;
    dialog.depthRowKind = blindSummary;
    const modKvHole* p = HoleParams(hole);
    if (!p)
        return;
    // A depth of practically zero is offered as 0.001 instead. The draft angle likewise starts at
    // one degree when the hole has no draft.
    dialog.depth = std::abs(p->depth.value) < 1e-9 ? 0.001 : p->depth.value;
    dialog.diameter = p->diameter.value;
    dialog.draftChecked = p->angleFlag.value ? 1 : 0;
    dialog.draftAngle = p->angleFlag.value ? p->angle.value : kOneDegree;
    dialog.draftFlagChoice = p->angleOption.value ? 1 : 0;
    dialog.endConditionIndex = p->endCondition.value + 1;
    if (p->endCondition.value == kOffsetCode) {
        dialog.endOption1 = p->endFlag1301.value ? 1 : 2;
        dialog.endOption2 = p->endFlag1302.value ? 1 : 2;
    }
}

// The two records belong to the base class and exist by now. Reset needs them to hold simple-hole
// parameters, since it uses the pointer without a null test.
dnHoleList::dnHoleList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnHoleList::Reset(modHole& record) {
    modKvHole* p = HoleParams(&record);
    // 0 with kModeLessEqual asks for a size of at least 0, while kModeUnset leaves a parameter out
    // of the search.
    p->depth = modParam<double>(0.0, kModeLessEqual);
    p->diameter = modParam<double>(0.0, kModeLessEqual);
    p->angle = modParam<double>(0.0, kModeUnset);
    p->angleOption = modParam<bool>(false, kModeUnset);
    p->angleFlag = modParam<bool>(false, kModeUnset);
    p->endCondition = modParam<int>(0, kModeUnset);
    p->endFlag1301 = modParam<bool>(false, kModeUnset);
    p->endFlag1302 = modParam<bool>(false, kModeUnset);
}

void dnHoleList::FindTemplateFromDialog() {
    const kvUISimpleHole& d = *m_findDialog;
    modKvHole* p = HoleParams(m_findRecord.get());
    const bool draft = d.draftChecked != 0;
    p->diameter = modParam<double>(d.diameter, ComparisonMode(d.cmpDiameter));
    // The depth is compared only at index 1, the blind end condition (code 0). At any other index
    // the number is stored with kModeUnset and has no say.
    p->depth = modParam<double>(d.depth, d.endConditionIndex == 1 ? ComparisonMode(d.cmpDepth) : kModeUnset);
    p->angle = modParam<double>(d.draftAngle, draft ? ComparisonMode(d.cmpDraftAngle) : kModeUnset);
    p->angleOption =
        modParam<bool>(d.draftFlagChoice == 1,
                       draft && (d.draftFlagChoice == 0 || d.draftFlagChoice == 1) ? kModeEqual : kModeUnset);
    // An unchecked draft box means that draft is not searched at all, not that holes without draft
    // are wanted.
    p->angleFlag = modParam<bool>(draft, draft ? kModeEqual : kModeUnset);
    // Index 1 gives code 0 and index 6 gives code 5. Index 0 stores -1 with kModeUnset, so the end
    // condition does not limit the search.
    p->endCondition =
        modParam<int>(d.endConditionIndex - 1, d.endConditionIndex != 0 ? kModeEqual : kModeUnset);
    if (d.endConditionIndex == kOffsetCode + 1) {
        SetChoice(p->endFlag1301, d.endOption1, kModeUnset);
        SetChoice(p->endFlag1302, d.endOption2, kModeUnset);
    }
}

int dnHoleList::EditFindCriteria() {
    return RunDialog(*m_findDialog, [this] { FindTemplateFromDialog(); });
}

int dnHoleList::CriteriaFromSelection(IFeature* feature) {
    if (!feature)
        return 0;
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<ISimpleHoleData> hole;
    // The feature is accepted only if its definition offers the simple-hole interface. On a return
    // of 0 the dialog and the template are untouched.
    if (FAILED(feature->GetDefinition(definition.GetAddressOf())) || !definition ||
        FAILED(definition.As(hole)) || !hole)
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modHole picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvHole* p = HoleParams(&picked);
    kvUISimpleHole& d = *m_findDialog;
    const int code = p->endCondition.value;
    d.depth = p->depth.value;
    d.diameter = p->diameter.value;
    d.draftChecked = p->angleFlag.value ? 1 : 0;
    d.draftAngle = p->angle.value;
    d.draftFlagChoice = p->angleOption.value ? 1 : 0;
    // Codes 0 to 5 become indexes 1 to 6. Another code, such as 6, which GetRowTexts can still
    // name, falls back to index 0.
    d.endConditionIndex = code >= 0 && code <= 5 ? code + 1 : 0;
    // Button 3 compares for equality, so the criteria ask for the sizes of the picked hole itself.
    d.cmpDiameter = 3;
    if (code == 0)
        d.cmpDepth = 3;
    if (d.draftChecked)
        d.cmpDraftAngle = 3;
    if (code == kOffsetCode) {
        d.endOption1 = p->endFlag1301.value ? 1 : 2;
        d.endOption2 = p->endFlag1302.value ? 1 : 2;
    }
    // The template is filled from the dialog and not from the hole, so the two agree even though
    // the dialog was never opened.
    FindTemplateFromDialog();
    return 1;
}

void dnHoleList::ResetCriteria() {
    Reset(*m_findRecord);
    RenewFindDialog();
}

void dnHoleList::PrefillReplaceDialog() {
    const int n = m_selected.GetSize();
    if (n == 0)
        return;
    int blind = 0;
    for (int i = 0; i < n; ++i) {
        const modKvHole* p = HoleParams(*m_selected.ElementAt(i));
        blind += p && p->endCondition.value == 0 ? 1 : 0;
    }
    // With three holes selected, no blind one gives 0, three give 1 and two give 2. A record that
    // is not a simple hole counts as not blind.
    const int summary = blind == 0 ? 0 : blind == n ? 1 : 2;
    UpdateSimpleHoleDialog(*m_replaceDialog, *m_selected.ElementAt(0), summary, n > 1);
}

void dnHoleList::ReplaceTemplateFromDialog() {
    const kvUISimpleHole& d = *m_replaceDialog;
    modKvHole* p = HoleParams(m_replaceRecord.get());
    const bool change = d.applyDraft != 0;
    // In this template the modes say what to write: kModeEqual for a field the user gave,
    // kModeSkip for one to leave alone. The draft parameters also depend on applyDraft, and the
    // angle needs both.
    p->diameter = modParam<double>(d.diameter, d.diameterGiven ? kModeEqual : kModeSkip);
    p->depth = modParam<double>(d.depth, d.depthGiven ? kModeEqual : kModeSkip);
    p->angle = modParam<double>(d.draftChecked ? d.draftAngle : 0.0,
                                change && d.draftAngleGiven ? kModeEqual : kModeSkip);
    p->angleOption = modParam<bool>(d.draftFlagChoice != 0, change ? kModeEqual : kModeSkip);
    p->angleFlag = modParam<bool>(d.draftChecked != 0, change ? kModeEqual : kModeSkip);
    p->endCondition = modParam<int>(d.endConditionIndex, kModeEqual);
    // The offset choices count whenever the dialog shows them (the first hole ends at an
    // offset); the replace rule applies them only to holes that do.
    SetChoice(p->endFlag1301, d.endOption1, kModeSkip);
    SetChoice(p->endFlag1302, d.endOption2, kModeSkip);
}

int dnHoleList::EditReplaceValues() {
    PrefillReplaceDialog();
    return RunDialog(*m_replaceDialog, [this] { ReplaceTemplateFromDialog(); });
}

void dnHoleList::ReplaceFeatures(int mode) {
    const modKvHole* t = HoleParams(m_replaceRecord.get());
    // Mode 1 comes from ReplaceAll, 0 from ReplaceSelected. Returning null makes no replacement
    // record for something that is not a simple hole.
    ReplacePass<modHole>(mode == 1, [&](modFeature* record, bool*) -> modFeature* {
        const modKvHole* f = HoleParams(record);
        if (!f)
            return nullptr;
        auto work = std::make_unique<modHole>(nullptr, nullptr);
        // The copy first takes over the hole's own parameters, so whatever the template does not
        // overwrite below stays as it was.
        work->CopyParams(record);
        modKvHole* w = HoleParams(work.get());
        // The found hole's own end condition decides what may change; it never changes itself.
        const int code = f->endCondition.value;
        // One pass can mix end conditions; a hole that is not blind keeps its own depth here.
        if (code == 0)
            w->depth = t->depth;
        w->diameter = t->diameter;
        w->angleFlag = t->angleFlag;
        w->angle = t->angle;
        w->angleOption = t->angleOption;
        if (code == kOffsetCode) {
            w->endFlag1301 = t->endFlag1301;
            w->endFlag1302 = t->endFlag1302;
        }
        w->endCondition = modParam<int>(code, kModeSkip);
        return work.release(); // the pass deletes it
    });
}

void dnHoleList::GetColumnTitles() {
    for (UINT id : {2711u, 2716u, 2725u, 2724u, 2720u, 2721u, 2726u, 2712u})
        (void)dnfrsText(id);
}

void dnHoleList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvHole* p = HoleParams(record);
    if (!p)
        return;
    static const UINT kEndTexts[] = {2743, 2744, 2745, 2746, 2747, 2748, 2749};
    const int code = p->endCondition.value;
    const bool draft = p->angleFlag.value;
    CStringArray texts;
    // The null test above covers the record too, since HoleParams returns null for a null record.
    texts.Add(record->GetName());
    texts.Add(dnfrsText(2755));
    texts.Add(code >= 0 && code <= 6 ? dnfrsText(kEndTexts[code]) : CString());
    texts.Add(dnfrsLengthText(p->diameter.value));
    // Text 2740 fills a cell whose value does not apply to the hole: the depth of a hole that is
    // not blind, and both draft cells of one without draft. The row keeps its eight texts either
    // way, as many as GetColumnTitles has ids.
    texts.Add(code == 0 ? dnfrsLengthText(p->depth.value) : dnfrsText(2740));
    texts.Add(draft ? dnfrsAngleText(p->angle.value) : dnfrsText(2740));
    texts.Add(draft ? dnfrsText(p->angleOption.value ? 2756 : 2757) : dnfrsText(2740));
    texts.Add(dnfrsRowStateText(record, mode));
    InsertResultItem(texts, row, mode);
}

int dnHoleList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    // Runs the same pass as FindFiltered with the filter switched off, hence the empty filter
    // arguments.
    return FindPass<modHole>(includeSuppressed, includeUnsuppressed, kHoleType, false, 0, CString(), 0, 0);
}

int dnHoleList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                             const CString& valueSource, double tolerancePercent, double reference) {
    return FindPass<modHole>(includeSuppressed, includeUnsuppressed, kHoleType, true, filterOn, valueSource,
                             tolerancePercent, reference);
}
