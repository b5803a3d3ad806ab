/*
 * Finds dome, draft, rib, shell, scale and variable-radius fillet features by their parameters and
 * writes new values into them. Each handler keeps at least one find record and a replace record
 * whose parameters pair a value with a state, and the state says whether the value is compared,
 * written or left alone. Criteria come from the find dialog or from a picked feature, whose values
 * are copied into that dialog as well. The replace dialog is prefilled from the first selected
 * feature and then turned into the replace record, which has to be done before ReplaceFeatures
 * hands ReplacePass its callback.
 */
#include "tools/simplify/handlers/dnAppliedLists.h"

#include "host/api/features/IAppliedFeatureData.h"
#include "host/api/features/ICoreFeatureData.h"
#include "tools/simplify/handlers/dnHoleList.h"

#include <algorithm>

namespace {

// A null record, null parameters and parameters of another class all end in null, because
// dynamic_cast on a null pointer yields null.
template <class P> P* ParamsOf(modFeature* record) {
    return record ? dynamic_cast<P*>(record->parameters) : nullptr;
}

/// The record of `feature` in the tool's current part, read through its wrapper.
template <class Record> Record PickedRecord(IFeature* feature) {
    // Without a working part the record is still built, with a null model document. The replace
    // callbacks pass null for both arguments to get a blank record instead.
    dnfrsPartDoc* doc = dnfrsWorkingPartDoc();
    return Record(feature, doc ? doc->GetModelDoc() : nullptr);
}

/// A modify dialog's value: state 3 (write) when given, 7 (keep the feature's own) when blank.
template <class T> modParam<T> Written(const T& value, bool given) {
    // The value is carried along even when the box was blank, so only the state tells the two
    // cases apart: 5.0 given becomes (5.0, kModeEqual), 5.0 not given becomes (5.0, kModeSkip).
    return modParam<T>(value, given ? kModeEqual : kModeSkip);
}

/// The row's name cell, then `cells`, then the state cell.
void AddRow(dnFeatureList& list, modFeature* record, std::initializer_list<CString> cells, int row,
            int mode) {
    // The record must not be null here, since its name is read first; callers test it. A rib row
    // has four texts (name, thickness, angle, state), while shells and scales pass no cells and
    // get two.
    CStringArray texts;
    texts.Add(record->GetName());
    for (const CString& cell : cells)
        texts.Add(cell);
    texts.Add(dnfrsRowStateText(record, mode));
    list.InsertResultItem(texts, row, mode);
}

} // namespace

// In this and the five functions below, null means "not this kind". The handlers use the result
// unchecked for records they build themselves and test it for records from the selection or the
// result rows.
modKvDome* DomeParams(modFeature* record) {
    return ParamsOf<modKvDome>(record);
}
modKvDraft* DraftParams(modFeature* record) {
    return ParamsOf<modKvDraft>(record);
}
modKvRib* RibParams(modFeature* record) {
    return ParamsOf<modKvRib>(record);
}
modKvShell* ShellParams(modFeature* record) {
    return ParamsOf<modKvShell>(record);
}
modKvScale* ScaleParams(modFeature* record) {
    return ParamsOf<modKvScale>(record);
}
modKvVariableFillet* VarFilletParams(modFeature* record) {
    return ParamsOf<modKvVariableFillet>(record);
}

// ---- domes: the height alone ----

dnDomeList::dnDomeList() {
    // Reset is virtual, and a call made while the base class is being constructed would not reach
    // this class's version. Each handler therefore prepares its records in its own constructor.
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnDomeList::Reset(modDome& record) {
    modKvDome* p = DomeParams(&record);
    // With the states unset the dome handler starts without a condition on height, unlike drafts,
    // ribs and shells, which start from "at least 0".
    p->distance = modParam<double>(0.0, kModeUnset);
    p->flagA = modParam<bool>(false, kModeUnset);
    p->flagB = modParam<bool>(false, kModeUnset);
}

void dnDomeList::FindTemplateFromDialog() {
    modKvDome* p = DomeParams(m_findRecord.get());
    // Height is the only dome criterion the user can set; both flags are put back to unset so that
    // they never narrow the search.
    p->distance = modParam<double>(m_findDialog->distance, ComparisonMode(m_findDialog->cmpDistance));
    p->flagA = modParam<bool>(false, kModeUnset);
    p->flagB = modParam<bool>(false, kModeUnset);
}

int dnDomeList::CriteriaFromSelection(IFeature* feature) {
    // A feature of another kind is refused before anything is touched, so the dialog and the find
    // record keep their earlier criteria.
    if (!DefinitionOffers<IDomeData>(feature))
        return 0;
    modDome picked = PickedRecord<modDome>(feature);
    m_findDialog->distance = DomeParams(&picked)->distance.value;
    // Comparison entry 3 goes with an exact match: the scale handler sets the same entry next to
    // kModeEqual.
    m_findDialog->cmpDistance = 3;
    // This has to follow the dialog assignments, because the find record is rebuilt from the
    // dialog's fields.
    FindTemplateFromDialog();
    return 1;
}

void dnDomeList::PrefillReplaceDialog() {
    if (m_selected.GetSize() == 0)
        return;
    // The dialog gets the first feature's value in any case; blankValues is set from two selected
    // features up, when that value need not hold for the others.
    m_replaceDialog->blankValues = m_selected.GetSize() > 1;
    if (const modKvDome* p = DomeParams(*m_selected.ElementAt(0)))
        m_replaceDialog->distance = p->distance.value;
}

void dnDomeList::ReplaceTemplateFromDialog() {
    // Only the height is written into the replace record, the one member that ReplaceFeatures
    // reads from it.
    DomeParams(m_replaceRecord.get())->distance =
        Written(m_replaceDialog->distance, m_replaceDialog->distanceGiven);
}

void dnDomeList::ReplaceFeatures(int mode) {
    const modKvDome* t = DomeParams(m_replaceRecord.get());
    ReplacePass<modDome>(mode == 1, [&](modFeature* record, bool*) -> modFeature* {
        // Each feature gets its own working record, filled with the feature's current parameters,
        // so that members the dialog does not cover go back as they were.
        auto work = std::make_unique<modDome>(nullptr, nullptr);
        work->CopyParams(record);
        // The options always stay the dome's own.
        DomeParams(work.get())->distance = t->distance;
        // release() gives up ownership; returning get() would leave a dangling pointer once the
        // unique_ptr is destroyed at the end of the callback.
        return work.release(); // the pass deletes it
    });
}

void dnDomeList::GetRowTexts(modFeature* record, int row, int mode) {
    // A null record or one of another kind adds no row.
    const modKvDome* p = DomeParams(record);
    if (p)
        AddRow(*this, record, {dnfrsLengthText(p->distance.value)}, row, mode);
}

// ---- drafts: found by kind and angle, changed in the angle ----

dnDraftList::dnDraftList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnDraftList::Reset(modDraft& record) {
    modKvDraft* p = DraftParams(&record);
    // At least 0: every draft passes.
    p->draftAngle = modParam<double>(0.0, kModeLessEqual);
    // The criterion stands on the left of the comparison: kModeLessEqual with 0 reads "0 <=
    // angle". The members from here on are unset and take no part.
    p->draftType = modParam<int>(0, kModeUnset);
    p->stepValue = modParam<short>(0, kModeUnset);
    p->draftFlag = modParam<bool>(false, kModeUnset);
    p->propagation = modParam<short>(0, kModeUnset);
    p->type1Flag = modParam<bool>(false, kModeUnset);
}

namespace {

/// Draft kinds of the kind list's entries 1 to 3 (entry 0: any kind).
constexpr int kDraftKinds[] = {0, 1, 3};

} // namespace

void dnDraftList::FindTemplateFromDialog() {
    const kvUIDraft& d = *m_findDialog;
    modKvDraft* p = DraftParams(m_findRecord.get());
    p->draftAngle = modParam<double>(d.draftAngle, ComparisonMode(d.cmpDraftAngle));
    // Entry 0 and any index outside 1 to 3 leave the kind open. Entry 3 reads kDraftKinds[2] and
    // so asks for kind 3, not 2; the table is needed because the kinds are not consecutive.
    const int index = d.draftTypeIndex;
    p->draftType = index >= 1 && index <= 3 ? modParam<int>(kDraftKinds[index - 1], kModeEqual)
                                            : modParam<int>(-1, kModeUnset);
    // stepValue and propagation are not assigned here and keep the unset state that Reset gave
    // them.
    p->draftFlag = modParam<bool>(false, kModeUnset);
    p->type1Flag = modParam<bool>(false, kModeUnset);
}

int dnDraftList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IDraftData>(feature))
        return 0;
    modDraft picked = PickedRecord<modDraft>(feature);
    const modKvDraft* p = DraftParams(&picked);
    m_findDialog->draftAngle = p->draftAngle.value;
    m_findDialog->cmpDraftAngle = 3;
    // The reverse of the lookup in FindTemplateFromDialog. Kind 3 is found at position 2 and gives
    // entry 3; kind 2 is not in the table and gives entry 0, so the search then accepts any kind.
    const int* kind = std::find(std::begin(kDraftKinds), std::end(kDraftKinds), p->draftType.value);
    m_findDialog->draftTypeIndex = kind == std::end(kDraftKinds) ? 0 : int(kind - kDraftKinds) + 1;
    FindTemplateFromDialog();
    return 1;
}

void dnDraftList::PrefillReplaceDialog() {
    if (m_selected.GetSize() == 0)
        return;
    m_replaceDialog->blankValues = m_selected.GetSize() > 1;
    if (const modKvDraft* p = DraftParams(*m_selected.ElementAt(0)))
        m_replaceDialog->draftAngle = p->draftAngle.value;
}

void dnDraftList::ReplaceTemplateFromDialog() {
    // A blank angle box gives kModeSkip, and the drafts then keep their own angles.
    DraftParams(m_replaceRecord.get())->draftAngle =
        Written(m_replaceDialog->draftAngle, m_replaceDialog->draftAngleGiven);
}

void dnDraftList::ReplaceFeatures(int mode) {
    const modKvDraft* t = DraftParams(m_replaceRecord.get());
    ReplacePass<modDraft>(mode == 1, [&](modFeature* record, bool*) -> modFeature* {
        // The copy carries the draft's kind, flags and step value along; only the angle is laid
        // over it.
        auto work = std::make_unique<modDraft>(nullptr, nullptr);
        work->CopyParams(record);
        // The kind and the other members always stay the draft's own.
        DraftParams(work.get())->draftAngle = t->draftAngle;
        return work.release(); // the pass deletes it
    });
}

void dnDraftList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvDraft* p = DraftParams(record);
    if (!p)
        return;
    const int kind = p->draftType.value;
    // Kinds outside the table, such as 2, show text 2740, which rib rows also use in place of an
    // angle.
    const UINT kindText = kind == 0 ? 2741 : kind == 1 ? 2742 : kind == 3 ? 2993 : 2740;
    AddRow(*this, record, {dnfrsText(kindText), dnfrsAngleText(p->draftAngle.value)}, row, mode);
}

// ---- ribs: thickness and draft ----

dnRibList::dnRibList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnRibList::Reset(modRib& record) {
    modKvRib* p = RibParams(&record);
    // At least 0: every rib passes.
    p->thickness = modParam<double>(0.0, kModeLessEqual);
    p->angle = modParam<double>(0.0, kModeLessEqual);
    // The loop runs over the members' addresses, so the assignment changes the record itself; a
    // list of the members by value would only change copies.
    for (modParam<bool>* flag : {&p->angleFlag, &p->angleOption, &p->flag81, &p->sideA, &p->sideB})
        *flag = modParam<bool>(false, kModeUnset);
    for (modParam<int>* option : {&p->ribType, &p->ribSubType, &p->sideCode})
        *option = modParam<int>(0, kModeUnset);
}

void dnRibList::FindTemplateFromDialog() {
    const kvUIRib& d = *m_findDialog;
    modKvRib* p = RibParams(m_findRecord.get());
    // With draft off, angle and angleFlag are both unset: the search then ignores draft and does
    // not ask for ribs without it. With draft on, a rib must have its flag set and its angle must
    // pass the comparison.
    const bool draft = d.draftOn != 0;
    p->thickness = modParam<double>(d.thickness, ComparisonMode(d.cmpThickness));
    p->angle = modParam<double>(d.draftAngle, draft ? ComparisonMode(d.cmpDraftAngle) : kModeUnset);
    p->angleFlag = modParam<bool>(draft, draft ? kModeEqual : kModeUnset);
    // ribType, ribSubType and sideCode are left out here and stay unset from Reset.
    for (modParam<bool>* flag : {&p->angleOption, &p->flag81, &p->sideA, &p->sideB})
        *flag = modParam<bool>(false, kModeUnset);
}

int dnRibList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IRibData>(feature))
        return 0;
    modRib picked = PickedRecord<modRib>(feature);
    const modKvRib* p = RibParams(&picked);
    kvUIRib& d = *m_findDialog;
    d.thickness = p->thickness.value;
    d.draftAngle = p->angle.value;
    d.cmpThickness = 3;
    d.cmpDraftAngle = 3;
    // Picking a rib without draft turns the draft criterion off, so ribs of the same thickness
    // match whether or not they have draft.
    d.draftOn = p->angleFlag.value ? 1 : 0;
    FindTemplateFromDialog();
    return 1;
}

void dnRibList::PrefillReplaceDialog() {
    if (m_selected.GetSize() == 0)
        return;
    const modKvRib* p = RibParams(*m_selected.ElementAt(0));
    if (!p)
        return;
    kvUIRib& d = *m_replaceDialog;
    // The null test above comes first, so the dialog is either filled completely or left as it
    // was.
    d.blankValues = m_selected.GetSize() > 1;
    d.thickness = p->thickness.value;
    d.draftOn = p->angleFlag.value ? 1 : 0;
    d.draftOption = p->angleOption.value ? 1 : 0;
    // The stored angle is used only when the rib has draft; otherwise the dialog starts from one
    // degree.
    d.draftAngle = p->angleFlag.value ? p->angle.value : kOneDegree;
}

void dnRibList::ReplaceTemplateFromDialog() {
    const kvUIRib& d = *m_replaceDialog;
    modKvRib* p = RibParams(m_replaceRecord.get());
    // changeDraft guards the three draft members together. If it is off, a typed angle is still
    // ignored: draftAngleGiven true with changeDraft 0 gives kModeSkip. The thickness depends on
    // its own box alone.
    const bool change = d.changeDraft != 0;
    p->thickness = Written(d.thickness, d.thicknessGiven);
    p->angle = Written(d.draftAngle, d.draftAngleGiven && change);
    p->angleFlag = Written(d.draftOn != 0, change);
    p->angleOption = Written(d.draftOption != 0, change);
}

void dnRibList::ReplaceFeatures(int mode) {
    const modKvRib* t = RibParams(m_replaceRecord.get());
    ReplacePass<modRib>(mode == 1, [&](modFeature* record, bool*) -> modFeature* {
        auto work = std::make_unique<modRib>(nullptr, nullptr);
        work->CopyParams(record);
        modKvRib* w = RibParams(work.get());
        // Each assignment replaces value and state together, so a member the dialog left alone
        // reaches the working copy as kModeSkip, which keeps the rib's own value.
        w->thickness = t->thickness;
        w->angle = t->angle;
        w->angleFlag = t->angleFlag;
        w->angleOption = t->angleOption;
        return work.release(); // the pass deletes it
    });
}

void dnRibList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvRib* p = RibParams(record);
    if (!p)
        return;
    // The angle cell follows angleFlag, not the number: a rib can hold an angle while its draft is
    // off.
    AddRow(*this, record,
           {dnfrsLengthText(p->thickness.value),
            p->angleFlag.value ? dnfrsAngleText(p->angle.value) : dnfrsText(2740)},
           row, mode);
}

// ---- shells: thickness, face thicknesses and direction ----

dnShellList::dnShellList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnShellList::Reset(modShell& record) {
    modKvShell* p = ShellParams(&record);
    // At least 0: every shell passes.
    p->thickness = modParam<double>(0.0, kModeLessEqual);
    // Direction and the two counts are unset, so a new shell search is limited by nothing but the
    // thickness.
    p->outward = modParam<bool>(false, kModeUnset);
    p->removedFaceCount = modParam<int>(0, kModeUnset);
    p->multiThicknessCount = modParam<int>(0, kModeUnset);
}

void dnShellList::FindTemplateFromDialog() {
    const kvuishell& d = *m_findDialog;
    modKvShell* p = ShellParams(m_findRecord.get());
    p->thickness = modParam<double>(d.thickness, ComparisonMode(d.cmpThickness));
    // Choice 0 asks for outward false, 1 for outward true, and 2 drops the condition.
    p->outward = modParam<bool>(d.outwardChoice == 1, d.outwardChoice == 2 ? kModeUnset : kModeEqual);
    p->removedFaceCount = modParam<int>(0, kModeUnset);
    p->multiThicknessCount = modParam<int>(0, kModeUnset);
}

int dnShellList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IShellData>(feature))
        return 0;
    modShell picked = PickedRecord<modShell>(feature);
    const modKvShell* p = ShellParams(&picked);
    kvuishell& d = *m_findDialog;
    d.thickness = p->thickness.value;
    d.cmpThickness = 3;
    // A picked shell fixes the direction exactly; the open choice 2 is never set here.
    d.outwardChoice = p->outward.value ? 1 : 0;
    FindTemplateFromDialog();
    return 1;
}

void dnShellList::PrefillReplaceDialog() {
    if (m_selected.GetSize() == 0)
        return;
    const modKvShell* p = ShellParams(*m_selected.ElementAt(0));
    if (!p)
        return;
    kvuiModifyShellParam& d = *m_replaceDialog;
    d.blankValues = m_selected.GetSize() > 1;
    d.thickness = p->thickness.value;
    d.optionIndex = p->outward.value ? 1 : 0;
}

void dnShellList::ReplaceTemplateFromDialog() {
    const kvuiModifyShellParam& d = *m_replaceDialog;
    modKvShell* p = ShellParams(m_replaceRecord.get());
    // Only the main thickness goes through the replace record. ReplaceFeatures takes the face
    // thicknesses straight from the dialog, with a "given" switch of their own.
    p->thickness = Written(d.thickness, d.mainThicknessGiven);
    p->outward = Written(d.optionIndex == 1, d.changeOption != 0);
}

void dnShellList::ReplaceFeatures(int mode) {
    const modKvShell* t = ShellParams(m_replaceRecord.get());
    const kvuiModifyShellParam& d = *m_replaceDialog;
    // Single faces are tested against the find dialog as it stands now, so changing it between
    // finding and replacing changes which faces are rewritten.
    const modParam<double> criterion(m_findDialog->thickness, ComparisonMode(m_findDialog->cmpThickness));
    ReplacePass<modShell>(mode == 1, [&](modFeature* record, bool* refresh) -> modFeature* {
        auto work = std::make_unique<modShell>(nullptr, nullptr);
        work->CopyParams(record);
        modKvShell* w = ShellParams(work.get());
        w->outward = t->outward;
        bool changed = false;
        // Faces are visited only if the shell has separate face thicknesses and the dialog asks to
        // change them. With the criterion "equal to 2" and a new thickness of 5, faces of 2, 3 and
        // 2 become 5, 3 and 5.
        if (w->multiThicknessCount.value > 0 && d.faceThicknessGiven) {
            for (int i = 0; i < w->faceThicknesses.GetSize(); ++i) {
                modParam<double>& face = **w->faceThicknesses.ElementAt(i);
                if (MatchParam(criterion, face) == kMatchYes) {
                    face = modParam<double>(d.thickness, kModeEqual);
                    changed = true;
                }
            }
        }
        // Main and face thicknesses share the one number in the dialog; the two switches decide
        // which of them receive it.
        if (d.mainThicknessGiven) {
            w->thickness = t->thickness;
            changed = true;
        }
        // The pass is told whether this shell was altered. A face switch alone does not count: if
        // no face matched, the flag stays false unless the main thickness or the direction was
        // also changed.
        changed = changed || d.changeOption != 0;
        *refresh = changed;
        return work.release(); // the pass deletes it
    });
}

void dnShellList::GetRowTexts(modFeature* record, int row, int mode) {
    if (record)
        AddRow(*this, record, {}, row, mode);
}

// ---- scales: uniform and non-uniform criteria side by side ----

dnScaleList::dnScaleList() : m_nonUniformRecord(std::make_unique<modScale>(nullptr, nullptr)) {
    // The replace dialog is swapped for one built in modify mode; the find dialog stays as the
    // base class made it.
    m_replaceDialog = std::make_unique<CScaleDlg>(kModifyMode);
    Reset(*m_findRecord);
    Reset(*m_nonUniformRecord);
    // The replace record is not passed to Reset, which would give it search states. Everything
    // starts as kModeSkip, so nothing is written until the dialog has been read.
    modKvScale* r = ScaleParams(m_replaceRecord.get());
    r->scaleType = modParam<int>(-1, kModeSkip);
    r->uniform = modParam<bool>(false, kModeSkip);
    for (modParam<double>* factor : {&r->factorX, &r->factorY, &r->factorZ})
        *factor = modParam<double>(1.0, kModeSkip);
    r->reference = modParam<IDispatch*>(nullptr, kModeSkip);
}

dnScaleList::~dnScaleList() = default;

void dnScaleList::Reset(modScale& record) {
    modKvScale* p = ScaleParams(&record);
    // The record's address decides its mode: the find record stands for uniform scaling, any other
    // record for non-uniform.
    const bool uniform = &record == m_findRecord.get();
    p->scaleType = modParam<int>(-1, kModeUnset);
    p->uniform = modParam<bool>(uniform, kModeEqual);
    p->factorX = modParam<double>(1.0, kModeUnset);
    // A uniform scale is searched by factorX alone, so the other two factors are not set on the
    // uniform record.
    if (!uniform) {
        p->factorY = modParam<double>(1.0, kModeUnset);
        p->factorZ = modParam<double>(1.0, kModeUnset);
    }
    p->reference = modParam<IDispatch*>(nullptr, kModeUnset);
}

void dnScaleList::ResetCriteria() {
    // Both records are reset because either can take part in the next search; the dialog is
    // renewed with them so that it does not show old criteria.
    Reset(*m_findRecord);
    Reset(*m_nonUniformRecord);
    RenewFindDialog();
}

void dnScaleList::FindTemplateFromDialog() {
    const CScaleDlg& d = *m_findDialog;
    const int index = d.scaleTypeIndex;
    // List entries are one above the stored type, since entry 0 leaves it open: entry 2 asks for
    // type 1. The same criterion goes into both records.
    const modParam<int> type =
        index >= 1 && index <= 3 ? modParam<int>(index - 1, kModeEqual) : modParam<int>(-1, kModeUnset);
    modKvScale* n = ScaleParams(m_nonUniformRecord.get());
    n->scaleType = type;
    n->factorX = modParam<double>(d.factorX, ComparisonMode(d.cmpX));
    n->factorY = modParam<double>(d.factorY, ComparisonMode(d.cmpY));
    n->factorZ = modParam<double>(d.factorZ, ComparisonMode(d.cmpZ));
    n->uniform = modParam<bool>(false, kModeEqual);
    // Both records are filled whatever the check boxes say; ActiveTemplates makes the choice when
    // the search starts.
    modKvScale* u = ScaleParams(m_findRecord.get());
    u->scaleType = type;
    u->factorX = modParam<double>(d.factorUniform, ComparisonMode(d.cmpUniform));
    u->uniform = modParam<bool>(true, kModeEqual);
}

int dnScaleList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IScaleData>(feature))
        return 0;
    modScale picked = PickedRecord<modScale>(feature);
    const modKvScale* p = ScaleParams(&picked);
    CScaleDlg& d = *m_findDialog;
    const int type = p->scaleType.value;
    const bool known = type >= 0 && type <= 2;
    // The reverse of the step in FindTemplateFromDialog: type 2 gives entry 3, and a type outside
    // 0 to 2 gives entry 0 with no type criterion.
    d.scaleTypeIndex = known ? type + 1 : 0;
    const modParam<int> typeCriterion =
        known ? modParam<int>(type, kModeEqual) : modParam<int>(-1, kModeUnset);
    // Only the record of the picked feature's mode is filled, directly and without
    // FindTemplateFromDialog. The other record keeps its older criteria, which do no harm because
    // its check box is turned off here.
    if (p->uniform.value) {
        d.uniformChecked = 1;
        d.nonUniformChecked = 0;
        d.factorUniform = p->factorX.value;
        d.cmpUniform = 3;
        modKvScale* u = ScaleParams(m_findRecord.get());
        u->factorX = modParam<double>(p->factorX.value, kModeEqual);
        u->uniform = modParam<bool>(true, kModeEqual);
        u->scaleType = typeCriterion;
    } else {
        d.uniformChecked = 0;
        d.nonUniformChecked = 1;
        d.factorX = p->factorX.value;
        d.factorY = p->factorY.value;
        d.factorZ = p->factorZ.value;
        d.cmpX = d.cmpY = d.cmpZ = 3;
        modKvScale* n = ScaleParams(m_nonUniformRecord.get());
        n->factorX = modParam<double>(p->factorX.value, kModeEqual);
        n->factorY = modParam<double>(p->factorY.value, kModeEqual);
        n->factorZ = modParam<double>(p->factorZ.value, kModeEqual);
        n->uniform = modParam<bool>(false, kModeEqual);
        n->scaleType = typeCriterion;
    }
    return 1;
}

DNFpArray<modFeature*> dnScaleList::ActiveTemplates() const {
    // The array holds plain pointers to records the handler owns, in the order uniform,
    // non-uniform. It has zero to two entries, and none if both boxes are off.
    DNFpArray<modFeature*> templates;
    if (m_findDialog->uniformChecked)
        templates.Add(m_findRecord.get());
    if (m_findDialog->nonUniformChecked)
        templates.Add(m_nonUniformRecord.get());
    return templates;
}

int dnScaleList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    // The array is a local of this call and is passed by address, so it must live until FindPass
    // returns.
    const DNFpArray<modFeature*> templates = ActiveTemplates();
    return FindPass<modScale>(includeSuppressed, includeUnsuppressed, TypeName(), false, 0, CString(), 0, 0,
                              &templates);
}

int dnScaleList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                              const CString& valueSource, double tolerancePercent, double reference) {
    const DNFpArray<modFeature*> templates = ActiveTemplates();
    return FindPass<modScale>(includeSuppressed, includeUnsuppressed, TypeName(), true, filterOn, valueSource,
                              tolerancePercent, reference, &templates);
}

void dnScaleList::PrefillReplaceDialog() {
    if (m_selected.GetSize() == 0)
        return;
    const modKvScale* p = ScaleParams(*m_selected.ElementAt(0));
    if (!p)
        return;
    CScaleDlg& d = *m_replaceDialog;
    d.blankValues = m_selected.GetSize() > 1;
    d.factorX = p->factorX.value;
    d.factorUniform = p->factorX.value;
    // This dialog counts types from 0, while the find dialog counts from 1: type 2 is entry 2 here
    // and entry 3 there.
    d.scaleTypeIndex = p->scaleType.value;
    d.uniformChecked = p->uniform.value ? 1 : 0;
    if (p->uniform.value) {
        // A uniform scale has its factor in factorX, so the Y and Z boxes are filled from it and
        // show sensible numbers if the user switches to non-uniform.
        d.factorY = d.factorZ = p->factorX.value;
        d.nonUniformChecked = 0;
    } else {
        d.factorY = p->factorY.value;
        d.factorZ = p->factorZ.value;
        d.nonUniformChecked = 1;
    }
}

void dnScaleList::ReplaceTemplateFromDialog() {
    const CScaleDlg& d = *m_replaceDialog;
    modKvScale* r = ScaleParams(m_replaceRecord.get());
    const int index = d.scaleTypeIndex;
    // Both a negative index, meaning no entry is chosen, and the "unchanged" entry keep each
    // feature's own type.
    r->scaleType = Written(index, index >= 0 && index != CScaleDlg::kUnchangedTypeIndex);
    // The scaling mode has no "keep" state: it is written to every feature, even if all factor
    // boxes are blank.
    r->uniform = modParam<bool>(d.uniformChecked != 0, kModeEqual);
    const modParam<double> factor = Written(d.factorUniform, !d.editUniform.IsEmptyValue());
    r->factorX = r->factorY = r->factorZ = factor;
    // The uniform factor set above is replaced axis by axis. With X 2, Y blank and Z 3, X and Z
    // are written and Y keeps the feature's own factor.
    if (!d.uniformChecked) {
        r->factorX = Written(d.factorX, !d.editX.IsEmptyValue());
        r->factorY = Written(d.factorY, !d.editY.IsEmptyValue());
        r->factorZ = Written(d.factorZ, !d.editZ.IsEmptyValue());
    }
    r->reference = modParam<IDispatch*>(nullptr, kModeSkip);
}

void dnScaleList::ReplaceFeatures(int mode) {
    // The replace record goes unchanged onto every feature.
    ReplacePass<modScale>(mode == 1,
                          [&](modFeature*, bool*) -> modFeature* { return m_replaceRecord.get(); });
}

void dnScaleList::GetRowTexts(modFeature* record, int row, int mode) {
    // Scale rows need an open working part as well as a record; without either, no row is added.
    if (record && dnfrsWorkingPartDoc())
        AddRow(*this, record, {}, row, mode);
}

// ---- variable-radius fillets ----

dnVarFilletList::dnVarFilletList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnVarFilletList::Reset(modVariableFillet& record) {
    modKvVariableFillet* p = VarFilletParams(&record);
    // ResetRadii comes first because the code below relies on item 0 being present in both radius
    // arrays.
    p->ResetRadii(modParam<int>(1, kModeUnset));
    // Greater than 0: every positive radius.
    for (dnRadiusArray* radii : {&p->startRadii, &p->endRadii})
        (*radii->ElementAt(0))->mode = kModeLess;
    p->option = modParam<int>(0, kModeUnset);
    p->secondOption = modParam<int>(1, kModeUnset);
    p->flag = modParam<bool>(false, kModeUnset);
    p->pointCount = modParam<int>(0, kModeUnset);
}

void dnVarFilletList::FindTemplateFromDialog() {
    const kvUIVariableFillet& d = *m_findDialog;
    modKvVariableFillet* p = VarFilletParams(m_findRecord.get());
    // The arrays are rebuilt on each call, then item 0 of startRadii takes the criterion for the
    // larger end and item 0 of endRadii the one for the smaller, whichever end of a fillet that
    // turns out to be.
    p->ResetRadii(modParam<int>(1, kModeUnset));
    **p->startRadii.ElementAt(0) = modParam<double>(d.maxRadius, ComparisonMode(d.cmpMaxRadius));
    **p->endRadii.ElementAt(0) = modParam<double>(d.minRadius, ComparisonMode(d.cmpMinRadius));
    SetChoice(p->flag, d.yesNo, kModeUnset);
    // List entry 0 becomes -1 and stays unset, so any option passes; entry 2 asks for option 1.
    // secondOption works the same way.
    p->option = modParam<int>(d.optionIndex - 1, d.optionIndex - 1 != -1 ? kModeEqual : kModeUnset);
    p->secondOption =
        modParam<int>(d.option692Index - 1, d.option692Index - 1 != -1 ? kModeEqual : kModeUnset);
    p->pointCount = modParam<int>(0, kModeUnset);
}

namespace {

/// The largest and smallest end radius over every item of `p`; false without any.
bool RadiusRange(const modKvVariableFillet* p, double* largest, double* smallest) {
    // The first radius seeds both results, so whatever the caller left in them does not count.
    // Start radii 2 and 5 with end radii 3 and 1 give 5 and 1. Without radii the outputs stay
    // untouched.
    bool any = false;
    for (const dnRadiusArray* radii : {&p->startRadii, &p->endRadii})
        for (int i = 0; i < radii->GetSize(); ++i) {
            const double r = (*radii->ElementAt(i))->value;
            *largest = any ? std::max(*largest, r) : r;
            *smallest = any ? std::min(*smallest, r) : r;
            any = true;
        }
    return any;
}

} // namespace

int dnVarFilletList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IVariableFilletData>(feature))
        return 0;
    modVariableFillet picked = PickedRecord<modVariableFillet>(feature);
    const modKvVariableFillet* p = VarFilletParams(&picked);
    kvUIVariableFillet& d = *m_findDialog;
    double largest = 0.0, smallest = 0.0;
    // The range is taken only if both arrays have items and are equally long; otherwise the dialog
    // keeps its earlier radii and comparisons.
    const bool measured = p->startRadii.GetSize() > 0 && p->startRadii.GetSize() == p->endRadii.GetSize() &&
                          RadiusRange(p, &largest, &smallest);
    if (measured) {
        d.maxRadius = largest;
        d.minRadius = smallest;
        d.cmpMaxRadius = d.cmpMinRadius = 3;
    }
    d.yesNo = p->flag.value ? 1 : 2;
    if (p->option.value >= 0 && p->option.value <= 2)
        d.optionIndex = p->option.value + 1;
    // 0 becomes entry 1 and 1 becomes entry 2, which FindTemplateFromDialog turns back by
    // subtracting 1; other values leave the criterion open. An option outside 0 to 2, by contrast,
    // leaves the dialog's entry as it was.
    d.option692Index = p->secondOption.value == 0 ? 1 : p->secondOption.value == 1 ? 2 : 0;
    FindTemplateFromDialog();
    // This must run after FindTemplateFromDialog, which would overwrite the zeros with the
    // dialog's radii. Only the values change; the comparison states still come from the dialog.
    if (!measured) {
        // No item could be measured: both radius criteria ask for 0.
        (*VarFilletParams(m_findRecord.get())->startRadii.ElementAt(0))->value = 0.0;
        (*VarFilletParams(m_findRecord.get())->endRadii.ElementAt(0))->value = 0.0;
    }
    return 1;
}

void dnVarFilletList::PrefillReplaceDialog() {
    if (m_selected.GetSize() == 0)
        return;
    const modKvVariableFillet* p = VarFilletParams(*m_selected.ElementAt(0));
    if (!p)
        return;
    kvUIVariableFillet& d = *m_replaceDialog;
    d.blankValues = m_selected.GetSize() > 1;
    // The result can be ignored: without any radius the dialog simply keeps the numbers it had.
    RadiusRange(p, &d.maxRadius, &d.minRadius);
    d.optionIndex = p->option.value;
    d.yesNo = p->flag.value ? 1 : 2;
    d.option692Index = p->secondOption.value != 0 ? 2 : 1;
}

void dnVarFilletList::ReplaceTemplateFromDialog() {
    const kvUIVariableFillet& d = *m_replaceDialog;
    modKvVariableFillet* p = VarFilletParams(m_replaceRecord.get());
    p->ResetRadii(modParam<int>(1, kModeEqual));
    **p->startRadii.ElementAt(0) = Written(d.maxRadius, d.maxRadiusGiven);
    **p->endRadii.ElementAt(0) = Written(d.minRadius, d.minRadiusGiven);
    // The option is always written and its index is used as it is, without the -1 shift of the
    // find dialog.
    p->option = modParam<int>(d.optionIndex, kModeEqual);
    SetChoice(p->flag, d.yesNo, kModeSkip);
    // Entry 0 keeps each fillet's own value; entries 1 and 2 write 0 and 1.
    p->secondOption = modParam<int>(d.option692Index - 1, d.option692Index != 0 ? kModeEqual : kModeSkip);
}

void dnVarFilletList::ReplaceFeatures(int mode) {
    const modKvVariableFillet* t = VarFilletParams(m_replaceRecord.get());
    const kvUIVariableFillet& d = *m_findDialog;
    // The search criteria are tested again for each edge, so that only matching edges of a fillet
    // get new radii.
    const modParam<double> larger(d.maxRadius, ComparisonMode(d.cmpMaxRadius));
    const modParam<double> smaller(d.minRadius, ComparisonMode(d.cmpMinRadius));
    ReplacePass<modVariableFillet>(mode == 1, [&](modFeature* record, bool* refresh) -> modFeature* {
        auto work = std::make_unique<modVariableFillet>(nullptr, nullptr);
        work->CopyParams(record);
        modKvVariableFillet* w = VarFilletParams(work.get());
        w->option = t->option;
        w->flag = t->flag;
        w->secondOption = t->secondOption;
        // Stands in for an end whose array is shorter than edgeCount. Its -1 takes part in the
        // comparisons, but there is no parameter to write to, which is why large and small are
        // tested for null below.
        const modParam<double> missing(-1.0);
        bool matched = false;
        for (int i = 0; i < w->edgeCount.value; ++i) {
            modParam<double>* first = i < w->startRadii.GetSize() ? *w->startRadii.ElementAt(i) : nullptr;
            modParam<double>* second = i < w->endRadii.GetSize() ? *w->endRadii.ElementAt(i) : nullptr;
            const modParam<double>& a = first ? *first : missing;
            const modParam<double>& b = second ? *second : missing;
            // The first end counts as the larger when both are equal.
            const bool firstLarger = a.value >= b.value;
            // Ends are sorted by size for each edge. For start 2 and end 5, large is the end
            // radius; if the criteria are 5 and 2, the end takes the new larger radius and the
            // start the new smaller one.
            modParam<double>* large = firstLarger ? first : second;
            modParam<double>* small = firstLarger ? second : first;
            // Both tests must finish before the first write, because a and b refer to the same
            // parameters that large and small change.
            if (MatchParam(larger, firstLarger ? a : b) != kMatchYes ||
                MatchParam(smaller, firstLarger ? b : a) != kMatchYes)
                continue;
            matched = true;
            if (large)
                *large = **t->startRadii.ElementAt(0);
            if (small)
                *small = **t->endRadii.ElementAt(0);
        }
        *refresh = w->edgeCount.value > 0 && matched;
        return work.release(); // the pass deletes it
    });
}

void dnVarFilletList::GetRowTexts(modFeature* record, int row, int mode) {
    // Fillet rows hold the name alone, without the state text that AddRow appends, and a null
    // record still gets a row, with an empty name.
    CStringArray texts;
    texts.Add(record ? record->GetName() : CString());
    InsertResultItem(texts, row, mode);
}
