/*
 * Finds boss or cut extrusions by dialog criteria and writes new values into the ones found. The
 * find dialog fills the solid or the thin find template, and Walk makes that template current
 * before it starts FindPass. The modify dialog fills a replace template in the same way, and
 * ReplaceFound lays its values over a copy of a found record inside ReplacePass. The list owns all
 * four templates, while m_findTemplate and m_replaceTemplate merely point at the one in use. A
 * template value carries a mode beside its number, so an entry the user left open neither limits
 * the search nor changes a feature.
 */
#include "tools/simplify/handlers/dnExtrudeList.h"

#include "framework/app/dnResLoader.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnHoleList.h"

namespace {

// Two-way choices start at 1 because 0 is left for "no choice": ReplaceTemplateFromDialog passes 0
// to SetChoice with kModeSkip so that a feature keeps its own flag.
int ChoiceOf(bool value) {
    return value ? 1 : 2;
}

/// The end code of a find dialog's end choice (0 any: -1).
int EndCodeOfChoice(int choice) {
    // The find dialog's list has one extra entry at the top, so choice 1 is end code 0, choice 6
    // is code 5 and choice 7 is code 6. The -1 of choice 0 is harmless because the callers pair it
    // with kModeUnset.
    return choice - 1;
}

} // namespace

// A record whose parameter pointer is null also gives null, since a dynamic_cast of a null pointer
// yields null. Callers that take records from a list test the result before they use it.
modKvExtrude* ExtrudeParams(modFeature* record) {
    return record ? dynamic_cast<modKvExtrude*>(record->parameters) : nullptr;
}

// NewRecord reads m_kind, so m_kind has to stay declared ahead of the four records in the class:
// members are initialised in declaration order, not in the order written here.
dnExtrudeList::dnExtrudeList(int kind)
    : m_kind(kind), m_solidFind(NewRecord(false)), m_solidReplace(NewRecord(false)),
      m_thinFind(NewRecord(true)), m_thinReplace(NewRecord(true)),
      m_findDialog(std::make_unique<kvUIExtrude>()), m_modifyDialog(std::make_unique<kvUIExtrude>()) {
    m_modifyDialog->mode = kModifyMode;
    // Both dialogs share one class and learn from this field whether they serve bosses or cuts; a
    // dialog created later, as in ResetCriteria, has to be given it again.
    m_findDialog->featureKind = m_modifyDialog->featureKind = kind;
    ClearExtrudeCriteria(m_solidFind.get());
    ClearExtrudeCriteria(m_thinFind.get());
    // Both pointers start on the solid kind, so they are valid before a dialog has been confirmed.
    m_findTemplate = m_solidFind.get();
    m_replaceTemplate = m_solidReplace.get();
}

dnExtrudeList::~dnExtrudeList() = default;

// The record is built without a feature or a document, so it serves as a plain holder of values.
// The explicit unique_ptr<modFeature> in the first branch gives the conditional a common type; two
// different derived pointers would not compile.
std::unique_ptr<modFeature> dnExtrudeList::NewRecord(bool thin) const {
    if (m_kind == 1)
        return thin ? std::unique_ptr<modFeature>(std::make_unique<modBossThin>(nullptr, nullptr))
                    : std::make_unique<modBossExtrude>(nullptr, nullptr);
    return thin ? std::unique_ptr<modFeature>(std::make_unique<modCutThin>(nullptr, nullptr))
                : std::make_unique<modCutExtrude>(nullptr, nullptr);
}

// The type name handed to FindPass. It has to name the same kind as the record class Walk is
// instantiated with, so a new kind needs an entry both here and in NewRecord.
const wchar_t* dnExtrudeList::TypeName(bool thin) const {
    if (m_kind == 1)
        return thin ? L"BossThin" : L"Boss";
    return thin ? L"CutThin" : L"Cut";
}

// Conditions and flags are switched off with kModeUnset, but lengths and angles stay active as
// "0.0 is less than or equal to the feature's value". A depth of 0.02 therefore passes and a
// negative one does not.
void dnExtrudeList::ClearExtrudeCriteria(modFeature* record) {
    modKvExtrude* p = ExtrudeParams(record);
    if (!p)
        return;
    for (modParam<int>* code :
         {&p->startCondition, &p->endConditionFirst, &p->endConditionSecond, &p->thinType})
        *code = modParam<int>(0, kModeUnset);
    for (modParam<bool>* flag : {&p->secondDirection, &p->option29, &p->option30, &p->option31, &p->thin,
                                 &p->option788, &p->flag23First, &p->flag23Second, &p->angleOnFirst,
                                 &p->angleOnSecond, &p->option857, &p->endFlag463First, &p->endFlag789First,
                                 &p->endFlag463Second, &p->endFlag789Second, &p->profileSketchFlag})
        *flag = modParam<bool>(false, kModeUnset);
    for (modParam<double>* length : {&p->depthFirst, &p->depthSecond, &p->angleFirst, &p->angleSecond,
                                     &p->thinValueFirst, &p->thinValueSecond})
        *length = modParam<double>(0.0, kModeLessEqual);
}

// Rewrites the template of the kind the dialog names and leaves the other kind's template as it
// was. CriteriaFromSelection ends here too, so picked and typed criteria are translated by the
// same rules.
void dnExtrudeList::FindTemplateFromDialog() {
    const kvUIExtrude& d = *m_findDialog;
    const bool thin = d.thinFeature != 0;
    m_findTemplate = FindRecord(thin);
    modKvExtrude* p = ExtrudeParams(m_findTemplate);
    p->thin = modParam<bool>(thin, kModeEqual);
    // This flag is not offered as a choice: it is required to be true for bosses and false for
    // cuts, whatever else the dialog says.
    p->option31 = modParam<bool>(m_kind == 1, kModeEqual);
    // Choice 1 becomes start code 0 and choice 2 becomes code 3. Choice 0 gives -1, which is
    // stored unset on the next line and so is not compared.
    const int start = d.startConditionIndex == 1 ? 0 : d.startConditionIndex == 2 ? 3 : -1;
    p->startCondition = modParam<int>(start, d.startConditionIndex == 0 ? kModeUnset : kModeEqual);
    if (d.startConditionIndex == 2)
        p->startOffset = modParam<double>(d.startOffset, ComparisonMode(d.cmpStartOffset));
    // Choice 6 is end code 5, the end type that has two option flags of its own.
    if (d.endCondition1Index == 6) {
        SetChoice(p->endFlag463First, d.endOption1AIndex, kModeUnset);
        SetChoice(p->endFlag789First, d.endOption1BIndex, kModeUnset);
    }
    // A depth is compared just for choices 1 and 7, end codes 0 and 6. For the other end types the
    // number is stored but unset, so a leftover entry in the dialog cannot exclude features.
    const bool depth1 = d.endCondition1Index == 1 || d.endCondition1Index == 7;
    p->depthFirst = modParam<double>(d.depth1, depth1 ? ComparisonMode(d.cmpDepth1) : kModeUnset);
    // An unticked draft box means "do not care", not "without draft": both the angle here and
    // angleOnFirst below are then unset, and drafted features still match.
    p->angleFirst =
        modParam<double>(d.draftAngle1, d.draft1On ? ComparisonMode(d.cmpDraftAngle1) : kModeUnset);
    p->flag23First = modParam<bool>(false, kModeUnset);
    p->angleOnFirst = modParam<bool>(d.draft1On != 0, d.draft1On ? kModeEqual : kModeUnset);
    p->endConditionFirst = modParam<int>(EndCodeOfChoice(d.endCondition1Index),
                                         d.endCondition1Index == 0 ? kModeUnset : kModeEqual);
    // bossOptionIndex and cutOptionIndex go to different flags, and the flag that belongs to the
    // other kind is unset so that it has no say in the match.
    if (m_kind == 1) {
        SetChoice(p->option857, d.bossOptionIndex, kModeUnset);
        p->option29 = modParam<bool>(false, kModeUnset);
    } else {
        SetChoice(p->option29, d.cutOptionIndex, kModeUnset);
        p->option857 = modParam<bool>(false, kModeUnset);
    }
    // Choice 0 leaves the second direction open, 1 asks for features that have one and 2 for
    // features that do not.
    SetChoice(p->secondDirection, d.direction2Index, kModeUnset);
    if (d.endCondition2Index == 6) {
        SetChoice(p->endFlag463Second, d.endOption2AIndex, kModeUnset);
        SetChoice(p->endFlag789Second, d.endOption2BIndex, kModeUnset);
    }
    const bool depth2 = d.endCondition2Index == 1 || d.endCondition2Index == 7;
    p->depthSecond = modParam<double>(d.depth2, depth2 ? ComparisonMode(d.cmpDepth2) : kModeUnset);
    p->angleSecond =
        modParam<double>(d.draftAngle2, d.draft2On ? ComparisonMode(d.cmpDraftAngle2) : kModeUnset);
    p->flag23Second = modParam<bool>(false, kModeUnset);
    p->angleOnSecond = modParam<bool>(d.draft2On != 0, d.draft2On ? kModeEqual : kModeUnset);
    p->endConditionSecond = modParam<int>(EndCodeOfChoice(d.endCondition2Index),
                                          d.endCondition2Index == 0 ? kModeUnset : kModeEqual);
    p->option788 = modParam<bool>(false, kModeUnset);
    // The thin type codes have a gap: choices 1, 2 and 3 stand for codes 0, 2 and 3. Choice 0 maps
    // to -1 and is stored unset.
    static const int kThinTypes[] = {-1, 0, 2, 3};
    const int thinType = d.thinTypeIndex >= 0 && d.thinTypeIndex <= 3 ? kThinTypes[d.thinTypeIndex] : -1;
    p->thinType = modParam<int>(thinType, d.thinTypeIndex == 0 ? kModeUnset : kModeEqual);
    // The first thickness is compared for any chosen type, the second just for code 3. With choice
    // 2 (code 2), for example, thickness2 is stored but ignored.
    p->thinValueFirst = modParam<double>(d.thickness1, d.thinTypeIndex >= 1 && d.thinTypeIndex <= 3
                                                           ? ComparisonMode(d.cmpThickness1)
                                                           : kModeUnset);
    p->thinValueSecond =
        modParam<double>(d.thickness2, thinType == 3 ? ComparisonMode(d.cmpThickness2) : kModeUnset);
    p->option30 = modParam<bool>(false, kModeUnset);
}

// Cancel returns 0 before the template is touched, so the criteria of the last confirmed dialog
// stay in force.
int dnExtrudeList::EditFindCriteria() {
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    FindTemplateFromDialog();
    return 1;
}

// Takes the criteria from a feature picked in the model. It returns 0, with dialog and template
// unchanged, when there is no feature or its definition is not an extrusion; otherwise it fills
// the find dialog and builds the template from that.
int dnExtrudeList::CriteriaFromSelection(IFeature* feature) {
    if (!feature)
        return 0;
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<IExtrudeData> extrude;
    if (FAILED(feature->GetDefinition(definition.GetAddressOf())) || !definition ||
        FAILED(definition.As(extrude)) || !extrude)
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    // A temporary record reads the feature's values. It lives on the stack until the function
    // returns, and f points into it.
    modExtrude picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvExtrude* f = ExtrudeParams(&picked);
    kvUIExtrude& d = *m_findDialog;
    // The reverse of the mapping in FindTemplateFromDialog: start code 0 is choice 1 and code 3 is
    // choice 2. Any other code falls back to choice 0, which leaves the start open.
    d.startConditionIndex = f->startCondition.value == 0 ? 1 : f->startCondition.value == 3 ? 2 : 0;
    d.thinFeature = f->thin.value ? 1 : 0;
    const int end1 = f->endConditionFirst.value;
    // Codes 0 to 5 move up by one and code 6 becomes choice 7, which EndCodeOfChoice turns back
    // into the same code. An unknown code becomes choice 0 and is not compared.
    d.endCondition1Index = end1 >= 0 && end1 <= 5 ? end1 + 1 : end1 == 6 ? 7 : 0;
    if (d.endCondition1Index == 6) {
        d.endOption1AIndex = ChoiceOf(f->endFlag463First.value);
        d.endOption1BIndex = ChoiceOf(f->endFlag789First.value);
    }
    d.depth1 = f->depthFirst.value;
    // The comparison is preset for the same two choices whose depth FindTemplateFromDialog
    // compares; for other end types the dialog's setting stays as it is.
    if (d.endCondition1Index == 1 || d.endCondition1Index == 7)
        d.cmpDepth1 = 3;
    d.draft1On = f->angleOnFirst.value ? 1 : 0;
    if (d.draft1On) {
        d.draftAngle1 = f->angleFirst.value;
        d.cmpDraftAngle1 = 3;
    }
    d.bossOptionIndex = ChoiceOf(f->option857.value);
    d.cutOptionIndex = ChoiceOf(f->option29.value);
    d.direction2Index = ChoiceOf(f->secondDirection.value);
    const int end2 = f->endConditionSecond.value;
    d.endCondition2Index = end2 >= 0 && end2 <= 4 ? end2 + 1 : end2 == 5 ? 6 : 0;
    if (d.endCondition2Index == 6) {
        d.endOption2AIndex = ChoiceOf(f->endFlag463Second.value);
        d.endOption2BIndex = ChoiceOf(f->endFlag789Second.value);
    }
    d.depth2 = f->depthSecond.value;
    if (d.endCondition2Index == 1 || d.endCondition2Index == 7)
        d.cmpDepth2 = 3;
    d.draft2On = f->angleOnSecond.value ? 1 : 0;
    if (d.draft2On) {
        d.draftAngle2 = f->angleSecond.value;
        d.cmpDraftAngle2 = 3;
    }
    const int thinType = f->thinType.value;
    // A solid feature gives 0 whatever its thin type holds, because that value has no meaning
    // without the thin flag.
    d.thinTypeIndex = !f->thin.value ? 0 : thinType == 0 ? 1 : thinType == 2 ? 2 : thinType == 3 ? 3 : 0;
    d.thickness1 = f->thinValueFirst.value;
    d.thickness2 = f->thinValueSecond.value;
    if (d.thinTypeIndex != 0)
        d.cmpThickness1 = 3;
    if (d.thinTypeIndex == 3)
        d.cmpThickness2 = 3;
    FindTemplateFromDialog();
    return 1;
}

// Clears both kinds, not just the current one, so that switching between solid and thin afterwards
// brings back no old criteria. The fresh dialog has to be told its kind again.
void dnExtrudeList::ResetCriteria() {
    ClearExtrudeCriteria(m_solidFind.get());
    ClearExtrudeCriteria(m_thinFind.get());
    m_findDialog = std::make_unique<kvUIExtrude>();
    m_findDialog->featureKind = m_kind;
}

// Loads the modify dialog from the selected records. With an empty selection the dialog keeps what
// it had; otherwise the numbers come from the first record, and the others count just towards the
// depth state.
void dnExtrudeList::PrefillReplaceDialog() {
    const int n = m_selected.GetSize();
    if (n == 0)
        return;
    int withDepth = 0;
    for (int i = 0; i < n; ++i) {
        const modKvExtrude* p = ExtrudeParams(*m_selected.ElementAt(i));
        if (!p)
            continue;
        const int e1 = p->endConditionFirst.value, e2 = p->endConditionSecond.value;
        // A second-direction depth counts only when the feature really has a second direction,
        // since the stored end code may be left over.
        withDepth += e1 == 0 || e1 == 6 || (p->secondDirection.value && (e2 == 0 || e2 == 6)) ? 1 : 0;
    }
    kvUIExtrude& d = *m_modifyDialog;
    // 0 means that no selected feature has a depth, 1 that all have one, 2 that they are mixed.
    // With three selected and two of them ending at a depth the state is 2. ReplaceFound leaves
    // depths alone when it is 0.
    d.depthPresence = withDepth == 0 ? 0 : withDepth == n ? 1 : 2;
    // With several features selected the numbers filled in below belong to the first one alone, so
    // the dialog is asked to show blanks instead of passing them off as common values.
    d.blankValues = n > 1;
    const modKvExtrude* f = ExtrudeParams(*m_selected.ElementAt(0));
    if (!f)
        return;
    if (f->startCondition.value == 3 || f->startCondition.value == 0)
        d.startConditionIndex = f->startCondition.value == 3 ? 1 : 0;
    d.startOffset = f->startOffset.value;
    const int e1 = f->endConditionFirst.value;
    // Unlike the find dialog, the modify dialog has no "any" entry, so its index is the end code
    // itself. Code 5 is index 5 here but choice 6 in the find dialog; do not exchange the two
    // numberings.
    d.endCondition1Index = e1;
    // The stored depth is used for end codes 0 and 6. For the other end types the field starts at
    // 0.001 instead of a number the feature does not use.
    d.depth1 = e1 == 0 || e1 == 6 ? f->depthFirst.value : 0.001;
    if (e1 == 5) {
        d.endOption1AIndex = ChoiceOf(f->endFlag463First.value);
        d.endOption1BIndex = ChoiceOf(f->endFlag789First.value);
    }
    d.draft1Option = f->flag23First.value ? 1 : 0;
    d.draft1On = f->angleOnFirst.value ? 1 : 0;
    d.draftAngle1 = f->angleOnFirst.value ? f->angleFirst.value : kOneDegree;
    if (m_kind == 1)
        d.bossOptionIndex = ChoiceOf(f->option857.value);
    else
        d.cutOptionIndex = ChoiceOf(f->option29.value);
    d.direction2Index = ChoiceOf(f->secondDirection.value);
    // The second direction's values are read only when the feature has one; without it they would
    // describe nothing in the model.
    if (f->secondDirection.value) {
        const int e2 = f->endConditionSecond.value;
        d.endCondition2Index = e2;
        d.depth2 = e2 == 0 ? f->depthSecond.value : 0.001;
        if (e2 == 5) {
            d.endOption2AIndex = ChoiceOf(f->endFlag463Second.value);
            d.endOption2BIndex = ChoiceOf(f->endFlag789Second.value);
        }
        d.draft2Option = f->flag23Second.value ? 1 : 0;
        d.draft2On = f->angleOnSecond.value ? 1 : 0;
        d.draftAngle2 = f->angleOnSecond.value ? f->angleSecond.value : kOneDegree;
    }
    d.thinFeature = f->thin.value ? 1 : 0;
    if (f->thin.value) {
        const int t = f->thinType.value;
        // Codes 0, 2 and 3 become indexes 0, 1 and 2, the inverse of the table in
        // ReplaceTemplateFromDialog. An unknown code leaves the dialog's index unchanged.
        if (t == 0 || t == 2 || t == 3)
            d.thinTypeIndex = t == 0 ? 0 : t == 2 ? 1 : 2;
        d.thickness1 = f->thinValueFirst.value;
        if (t == 3)
            d.thickness2 = f->thinValueSecond.value;
    } else {
        d.thickness1 = 0.001;
        d.thickness2 = 0.0;
    }
}

// Turns the confirmed dialog into the replace template of its kind. kModeEqual marks a value to be
// written and kModeSkip one that the feature keeps.
void dnExtrudeList::ReplaceTemplateFromDialog() {
    const kvUIExtrude& d = *m_modifyDialog;
    const bool thin = d.thinFeature != 0;
    m_replaceTemplate = ReplaceRecord(thin);
    modKvExtrude* p = ExtrudeParams(m_replaceTemplate);
    // Start and end conditions are skipped whatever the dialog shows, so a replace cannot change
    // how an extrusion starts or ends.
    p->startCondition = modParam<int>(0, kModeSkip);
    p->endConditionFirst = modParam<int>(0, kModeSkip);
    p->endConditionSecond = modParam<int>(0, kModeSkip);
    // The end options change only when the dialog offered them (the first feature ends at an
    // offset); otherwise every feature keeps its own.
    const modKvExtrude* first = m_selected.GetSize() > 0 ? ExtrudeParams(*m_selected.ElementAt(0)) : nullptr;
    const bool offset1 = first && first->endConditionFirst.value == 5;
    const bool offset2 = first && first->endConditionSecond.value == 5;
    SetChoice(p->endFlag463First, offset1 ? d.endOption1AIndex : 0, kModeSkip);
    SetChoice(p->endFlag789First, offset1 ? d.endOption1BIndex : 0, kModeSkip);
    SetChoice(p->endFlag463Second, offset2 ? d.endOption2AIndex : 0, kModeSkip);
    SetChoice(p->endFlag789Second, offset2 ? d.endOption2BIndex : 0, kModeSkip);
    // The "given" flags tell an entered number from a field left blank. A blank depth is skipped,
    // so features with different depths keep their own.
    p->depthFirst = modParam<double>(d.depth1, d.depth1Given ? kModeEqual : kModeSkip);
    // Tick boxes have no blank state, so the draft flags are marked for writing even when the
    // angle beside them is skipped.
    p->flag23First = modParam<bool>(d.draft1Option != 0, kModeEqual);
    p->angleFirst = modParam<double>(d.draftAngle1, d.draftAngle1Given ? kModeEqual : kModeSkip);
    p->angleOnFirst = modParam<bool>(d.draft1On != 0, kModeEqual);
    if (m_kind == 1) {
        SetChoice(p->option857, d.bossOptionIndex, kModeSkip);
        p->option29 = modParam<bool>(false, kModeSkip);
    } else {
        SetChoice(p->option29, d.cutOptionIndex, kModeSkip);
        p->option857 = modParam<bool>(false, kModeSkip);
    }
    SetChoice(p->secondDirection, d.direction2Index, kModeSkip);
    p->depthSecond = modParam<double>(d.depth2, d.depth2Given ? kModeEqual : kModeSkip);
    p->flag23Second = modParam<bool>(d.draft2Option != 0, kModeEqual);
    p->angleSecond = modParam<double>(d.draftAngle2, d.draftAngle2Given ? kModeEqual : kModeSkip);
    p->angleOnSecond = modParam<bool>(d.draft2On != 0, kModeEqual);
    if (thin) {
        // Index 1 is code 2 and index 2 is code 3; an index outside the table gives -1. The thin
        // values are touched for the thin template alone.
        static const int kThinTypes[] = {0, 2, 3};
        const int type = d.thinTypeIndex >= 0 && d.thinTypeIndex <= 2 ? kThinTypes[d.thinTypeIndex] : -1;
        p->thinType = modParam<int>(type, kModeEqual);
        p->thinValueFirst = modParam<double>(d.thickness1, d.thickness1Given ? kModeEqual : kModeSkip);
        p->thinValueSecond = modParam<double>(d.thickness2, type == 3 ? kModeEqual : kModeUnset);
    }
}

// The prefill comes first because it also sets thinFeature from the first selected record. The
// next line then replaces that with the find dialog's kind, so the new values go to the template
// of the kind the search criteria name.
int dnExtrudeList::EditReplaceValues() {
    const dnResLoader scope;
    PrefillReplaceDialog();
    m_modifyDialog->thinFeature = m_findDialog->thinFeature;
    if (m_modifyDialog->DoModal() != IDOK)
        return 0;
    ReplaceTemplateFromDialog();
    return 1;
}

// Both the template and the record class passed to ReplacePass follow the modify dialog's thin
// flag. The template has to be filled by ReplaceTemplateFromDialog first, as nothing is read from
// the dialog's number fields here.
void dnExtrudeList::ReplaceFound(bool all) {
    const bool thin = m_modifyDialog->thinFeature != 0;
    const bool depths = m_modifyDialog->depthPresence != 0;
    const modKvExtrude* p = ExtrudeParams(ReplaceRecord(thin));
    auto adapt = [&](modFeature* record, bool*) -> modFeature* {
        if (!ExtrudeParams(record))
            return nullptr;
        // Each record gets its own working copy: the feature's values are copied in first and the
        // template's laid over them. The shared template itself is not altered, so the next record
        // starts from the same values.
        std::unique_ptr<modFeature> work = NewRecord(thin);
        work->CopyParams(record);
        modKvExtrude* t = ExtrudeParams(work.get());
        // What the modify dialog changes; the start and end conditions, the directions and the
        // cut option stay the feature's.
        t->flag23First = p->flag23First;
        t->angleOnFirst = p->angleOnFirst;
        t->angleFirst = p->angleFirst;
        if (depths)
            t->depthFirst = p->depthFirst;
        t->option857 = p->option857;
        t->endFlag463First = p->endFlag463First;
        t->endFlag789First = p->endFlag789First;
        t->flag23Second = p->flag23Second;
        t->angleOnSecond = p->angleOnSecond;
        t->angleSecond = p->angleSecond;
        if (depths)
            t->depthSecond = p->depthSecond;
        t->endFlag463Second = p->endFlag463Second;
        t->endFlag789Second = p->endFlag789Second;
        if (thin) {
            t->thinType = p->thinType;
            t->thinValueFirst = p->thinValueFirst;
            // The second thickness belongs to thin type 3 alone; for the other types the feature's
            // own number stays in the copy.
            if (p->thinType.value == 3)
                t->thinValueSecond = p->thinValueSecond;
        }
        return work.release(); // the pass deletes it
    };
    // The record class is a template argument and has to be settled at compile time, hence the
    // four calls. Each class is the one NewRecord(thin) builds for this kind.
    if (m_kind == 1) {
        if (thin)
            ReplacePass<modBossThin>(all, adapt);
        else
            ReplacePass<modBossExtrude>(all, adapt);
    } else {
        if (thin)
            ReplacePass<modCutThin>(all, adapt);
        else
            ReplacePass<modCutExtrude>(all, adapt);
    }
}

template <class T>
int dnExtrudeList::Walk(bool thin, bool includeSuppressed, bool includeUnsuppressed, bool filtered,
                        int filterOn, const CString& source, double percent, double reference) {
    // FindPass is given no template as an argument, so the current one has to be set before the
    // call. This also corrects the pointer when the dialog last filled the other kind.
    m_findTemplate = FindRecord(thin);
    return FindPass<T>(includeSuppressed, includeUnsuppressed, TypeName(thin), filtered, filterOn, source,
                       percent, reference);
}

// The find dialog's thin flag picks the kind; the value filter is off, so its source, percentage
// and reference are passed empty or as zero.
int dnExtrudeList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    const bool thin = m_findDialog->thinFeature != 0;
    if (m_kind == 1)
        return thin ? Walk<modBossThin>(true, includeSuppressed, includeUnsuppressed, false, 0, CString(), 0,
                                        0)
                    : Walk<modBossExtrude>(false, includeSuppressed, includeUnsuppressed, false, 0, CString(),
                                           0, 0);
    return thin ? Walk<modCutThin>(true, includeSuppressed, includeUnsuppressed, false, 0, CString(), 0, 0)
                : Walk<modCutExtrude>(false, includeSuppressed, includeUnsuppressed, false, 0, CString(), 0,
                                      0);
}

int dnExtrudeList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                const CString& valueSource, double tolerancePercent, double reference) {
    // The reference feature (named by the value source) decides between the thin and the solid
    // kind; without an extrusion of that name nothing is found.
    dnfrsPartDoc* doc = CurrentDoc();
    kv::ComPtr<IFeature> feature;
    feature.Attach(doc ? doc->FindByName(valueSource) : nullptr);
    if (!feature) {
        ReportSearchProgress(0, -1);
        if (CheckUserStop())
            return 1;
        return ReportSearchProgress(7, 0);
    }
    // The feature pointer is declared before this record and so is released after it, which the
    // borrowing relies on.
    modExtrude reference_(feature.Get(), doc->GetModelDoc()); // borrows the feature
    const modKvExtrude* r = ExtrudeParams(&reference_);
    // The reference feature overrides the find dialog's thin setting here. The criteria compared
    // are then whatever that kind's template last received.
    const bool thin = r && r->thin.value;
    const bool extrusion = r && r->definition;
    if (!extrusion) {
        ReportSearchProgress(0, -1);
        return ReportSearchProgress(7, 0);
    }
    if (m_kind == 1)
        return thin ? Walk<modBossThin>(true, includeSuppressed, includeUnsuppressed, true, filterOn,
                                        valueSource, tolerancePercent, reference)
                    : Walk<modBossExtrude>(false, includeSuppressed, includeUnsuppressed, true, filterOn,
                                           valueSource, tolerancePercent, reference);
    return thin ? Walk<modCutThin>(true, includeSuppressed, includeUnsuppressed, true, filterOn, valueSource,
                                   tolerancePercent, reference)
                : Walk<modCutExtrude>(false, includeSuppressed, includeUnsuppressed, true, filterOn,
                                      valueSource, tolerancePercent, reference);
}

void dnExtrudeList::GetColumnTitles() {
    for (UINT id : {2711u, 2980u, 2719u, 2725u, 2720u, 2721u, 2722u, 2950u, 2723u, 2712u})
        (void)dnfrsText(id);
}

namespace {

// Codes outside 0 to 7 give an empty text, so an unknown end type leaves its cell blank and does
// not read past the table.
CString EndText(int code) {
    static const UINT kTexts[] = {2743, 2744, 2745, 2746, 2747, 2748, 2749, 2991};
    return code >= 0 && code <= 7 ? dnfrsText(kTexts[code]) : CString();
}

CString Pair(const CString& first, const CString& second) {
    return first + dnfrsText(2752) + second;
}

} // namespace

// Builds ten texts in a fixed order, and each branch adds the same number of them so that a text
// keeps its column. A two-direction feature shows both values in one cell, joined by Pair.
void dnExtrudeList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvExtrude* p = ExtrudeParams(record);
    if (!p)
        return;
    const bool two = p->secondDirection.value;
    const int e1 = p->endConditionFirst.value, e2 = p->endConditionSecond.value;
    static const UINT kStartTexts[] = {3053, 3054, 3055, 3056};
    const int start = p->startCondition.value;
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(start >= 0 && start <= 3 ? dnfrsText(kStartTexts[start]) : CString());
    texts.Add(dnfrsText(two ? 2751 : 2750));
    texts.Add(two ? Pair(EndText(e1), EndText(e2)) : EndText(e1));
    // Only end codes 0 and 6 have a first depth to show; the others get the text 2740 in its
    // place. The second direction below shows its depth for code 0.
    const CString depth1 = e1 == 0 || e1 == 6 ? dnfrsLengthText(p->depthFirst.value) : dnfrsText(2740);
    texts.Add(two ? Pair(depth1, e2 == 0 ? dnfrsLengthText(p->depthSecond.value) : dnfrsText(2740)) : depth1);
    const CString angle1 = p->angleOnFirst.value ? dnfrsAngleText(p->angleFirst.value) : dnfrsText(2740);
    texts.Add(
        two ? Pair(angle1, p->angleOnSecond.value ? dnfrsAngleText(p->angleSecond.value) : dnfrsText(2740))
            : angle1);
    texts.Add(dnfrsText(p->thin.value ? 2753 : 2754));
    if (p->thin.value) {
        const int t = p->thinType.value;
        texts.Add(t == 0 ? dnfrsText(3059) : t == 2 ? dnfrsText(2948) : t == 3 ? dnfrsText(2949) : CString());
        const CString first = dnfrsLengthText(p->thinValueFirst.value);
        texts.Add(t == 3 ? Pair(first, dnfrsLengthText(p->thinValueSecond.value)) : first);
    } else {
        // Two fillers stand for the type and the thickness of a solid feature. Without them the
        // state text would slide from the tenth place to the eighth.
        texts.Add(dnfrsText(2740));
        texts.Add(dnfrsText(2740));
    }
    texts.Add(dnfrsRowStateText(record, mode));
    InsertResultItem(texts, row, mode);
}
