/*
 * Finds, lists and changes curve driven patterns, which may have one or two directions, by means
 * of two find records and two replace records. Before a search, PrepareFindRecords fills both find
 * records from the dialog: the first holds the criteria as entered, the second applies them to the
 * directions the other way round or to the second direction alone. For a change, the modify dialog
 * is written to both replace records, and ReplaceFeatures picks one by whether the pattern has a
 * second direction. The first record of each pair also serves as the base's template.
 */
#include "tools/simplify/handlers/dnCurvePatternList.h"

#include "framework/app/dnResLoader.h"
#include "host/api/features/IPatternFeatureData.h"
#include "tools/simplify/handlers/dnHoleList.h"
#include "tools/simplify/handlers/dnPatternLists.h"

#include <cmath>
#include <utility>

namespace {

constexpr const wchar_t* kCurveType = L"CurvePattern";

/// A criterion row's value and comparison as an integer criterion.
modParam<int> CountCriterion(const dnKvFRSEditGroup& group) {
    // The row's comparison is passed on unchanged; only the value is narrowed from long to int.
    const modParam<long> p = group.GetLongParam();
    return modParam<int>(static_cast<int>(p.value), p.mode);
}

/// A mode choice (0 none or keep, 1 value 0, 2 value 1) as a criterion or a new value.
modParam<int> ModeChoice(int choice, int unusedMode) {
    // The choice is one above the mode it stands for, so choice 1 gives value 0 and choice 2 value
    // 1. Choice 0 gives -1, which is neither of these modes.
    return choice == 0 ? modParam<int>(-1, unusedMode) : modParam<int>(choice - 1, kModeEqual);
}

/// A yes/no choice (0 none or keep, 1 no, 2 yes); `unused` is the value and mode of choice 0.
modParam<bool> FlagChoiceOf(int choice, modParam<bool> unused) {
    // Here 1 is no and 2 is yes. `unused` is passed as a whole parameter because the value matters
    // even when the mode says keep, as ReplaceValuesToRecord shows.
    return choice == 0 ? unused : modParam<bool>(choice == 2, kModeEqual);
}

int ChoiceOfFlag(bool value) {
    return value ? 2 : 1;
}

/// The choice of a host mode: 0 gives 1, 1 gives 2, anything else leaves `current`.
int ChoiceOfMode(int mode, int current) {
    // Passing 0 as `current` turns an unknown mode into "none"; passing the dialog's own choice
    // keeps that choice.
    return mode == 0 ? 1 : mode == 1 ? 2 : current;
}

} // namespace

modKvCurveDrivenPattern* CurvePatternParams(modFeature* record) {
    return record ? dynamic_cast<modKvCurveDrivenPattern*>(record->parameters) : nullptr;
}

// Serves both pairs of records: `mode` is kModeUnset for find records and kModeSkip for replace
// records. Counts and modes go to -1 because 0 is a real value for the modes.
void dnCurveDrivenPatternList::ResetRecord(modFeature* record, int mode) {
    modKvCurveDrivenPattern* p = CurvePatternParams(record);
    if (!p)
        return;
    p->seedFeatures.value.RemoveAll();
    p->seedFeatures.mode = mode;
    p->skippedInstances.value.RemoveAll();
    p->skippedInstances.mode = mode;
    for (modParam<int>* value : {&p->seedFeatureCount, &p->seedFaceCount, &p->seedKind, &p->seedTotal,
                                 &p->dir1Count, &p->firstMode, &p->secondMode, &p->dir2Count})
        *value = modParam<int>(-1, mode);
    for (modParam<bool>* flag : {&p->optionA, &p->optionB, &p->dir1Option, &p->dir1EqualSpacing,
                                 &p->dir2Option, &p->dir2EqualSpacing, &p->dir2ExtraOption, &p->hasDir2})
        *flag = modParam<bool>(false, mode);
    p->dir1Spacing = modParam<double>(0.0, mode);
    p->dir2Spacing = modParam<double>(0.0, mode);
}

dnCurveDrivenPatternList::dnCurveDrivenPatternList()
    : m_findDialog(std::make_unique<kvUIFindCurveDrivenPattern>()),
      m_replaceDialog(std::make_unique<kvUIModifyCurveDrivenPattern>()) {
    for (std::unique_ptr<modFeature>& record : m_findRecords) {
        record = std::make_unique<modCurveDrivenPattern>(nullptr, nullptr);
        ResetRecord(record.get(), kModeUnset);
    }
    for (std::unique_ptr<modFeature>& record : m_replaceRecords) {
        record = std::make_unique<modCurveDrivenPattern>(nullptr, nullptr);
        ResetRecord(record.get(), kModeSkip);
    }
    // These are plain pointers into records that this object owns, so the records must not be
    // replaced without setting them again.
    m_findTemplate = m_findRecords[0].get();
    m_replaceTemplate = m_replaceRecords[0].get();
}

dnCurveDrivenPatternList::~dnCurveDrivenPatternList() {
    // The records are destroyed after this body but before the base's destructor runs, so the base
    // is not left with pointers to freed records.
    m_findTemplate = m_replaceTemplate = nullptr;
}

void dnCurveDrivenPatternList::CriteriaToRecord(modFeature* record) {
    // Starting from an empty record lets the same one be filled again for each search without
    // keeping old criteria.
    ResetRecord(record, kModeUnset);
    modKvCurveDrivenPattern* p = CurvePatternParams(record);
    const kvUIFindCurveDrivenPattern& d = *m_findDialog;
    p->dir1Count = CountCriterion(d.count1);
    p->dir2Count = CountCriterion(d.count2);
    p->seedTotal = CountCriterion(d.count3);
    p->dir1Spacing = d.spacing1.GetDoubleParam();
    p->dir2Spacing = d.spacing2.GetDoubleParam();
    const modParam<bool> unset(false, kModeUnset);
    p->dir1EqualSpacing = FlagChoiceOf(d.spacing1ModeIndex, unset);
    p->dir2EqualSpacing = FlagChoiceOf(d.spacing2ModeIndex, unset);
    p->dir2ExtraOption = FlagChoiceOf(d.option612Index, unset);
    p->optionA = FlagChoiceOf(d.option528Index, unset);
    p->firstMode = ModeChoice(d.choice526Index, kModeUnset);
    p->secondMode = ModeChoice(d.choice527Index, kModeUnset);
    SetSeedKindCriterion(p->seedKind, d.choice529Index);
    // This is a criterion even when the dialog has no second direction: it then asks for patterns
    // without one. PrepareFindRecords lifts that condition for its first record.
    p->hasDir2 = modParam<bool>(d.direction2 != 0, kModeEqual);
}

void dnCurveDrivenPatternList::CriteriaToSwappedRecord(modFeature* record) {
    CriteriaToRecord(record);
    modKvCurveDrivenPattern* p = CurvePatternParams(record);
    // Counts and spacings trade places, each with its mode, while the other criteria stay. With
    // counts 4 and 6 entered, this record asks for 6 in the first direction and 4 in the second.
    std::swap(p->dir1Count, p->dir2Count);
    std::swap(p->dir1EqualSpacing, p->dir2EqualSpacing);
    std::swap(p->dir1Spacing, p->dir2Spacing);
}

void dnCurveDrivenPatternList::CriteriaToSecondDirectionRecord(modFeature* record) {
    CriteriaToRecord(record);
    modKvCurveDrivenPattern* p = CurvePatternParams(record);
    p->hasDir2 = modParam<bool>(true, kModeEqual);
    // The first direction's criteria have to be copied before they are cleared below. An entered
    // count of 5 ends up as second-direction count 5, with the first count back at -1 and unset.
    p->dir2Count = p->dir1Count;
    p->dir2EqualSpacing = p->dir1EqualSpacing;
    p->dir2Spacing = p->dir1Spacing;
    p->dir1Count = modParam<int>(-1, kModeUnset);
    p->dir1EqualSpacing = modParam<bool>(false, kModeUnset);
    p->dir1Spacing = modParam<double>(0.0, kModeUnset);
}

// Rewrites both records completely, so nothing of an earlier search or of the last dialog run
// stays in them.
void dnCurveDrivenPatternList::PrepareFindRecords(bool second) {
    if (second) {
        CriteriaToRecord(m_findRecords[0].get());
        CriteriaToSwappedRecord(m_findRecords[1].get());
    } else {
        CriteriaToRecord(m_findRecords[0].get());
        // No second-direction criterion is compared.
        CurvePatternParams(m_findRecords[0].get())->hasDir2 = modParam<bool>(true, kModeUnset);
        // One-direction criteria may also describe the second direction of a pattern, so the
        // second record looks for them there.
        CriteriaToSecondDirectionRecord(m_findRecords[1].get());
    }
}

int dnCurveDrivenPatternList::Search(bool includeSuppressed, bool includeUnsuppressed, bool filtered,
                                     int filterOn, double percent, double reference) {
    // The progress report opens and closes the search, and the value of the closing report is what
    // the callers return.
    ReportSearchProgress(0, -1);
    DNFpArray<modFeature*> templates;
    templates.Add(m_findRecords[0].get());
    templates.Add(m_findRecords[1].get());
    PatternSearchPass<modCurveDrivenPattern>(*this, templates, kCurveType, includeSuppressed,
                                             includeUnsuppressed, filtered, filterOn, percent, reference);
    return ReportSearchProgress(7, -1);
}

int dnCurveDrivenPatternList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    // A stop by the user and a missing dialog both end here with 1, before any record is touched.
    if (CheckUserStop() || !m_findDialog)
        return 1;
    PrepareFindRecords(m_findDialog->direction2 != 0);
    return Search(includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
}

int dnCurveDrivenPatternList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                           const CString& valueSource, double tolerancePercent,
                                           double reference) {
    if (CheckUserStop() || !m_findDialog)
        return 1;
    dnfrsPartDoc* doc = CurrentDoc();
    kv::ComPtr<IFeature> picked;
    if (doc)
        picked.Attach(doc->FindByName(valueSource));
    // An unknown name, or a feature that is not a curve pattern, gives no data, and the search
    // ends with 0.
    kv::ComPtr<ICurvePatternData> data = PatternDefinition<ICurvePatternData>(picked.Get());
    if (!data)
        return 0;
    // The reference pattern's own second direction decides how the two records read the criteria.
    VARIANT_BOOL second = 0;
    data->get_HasDirection2(&second);
    // A true VARIANT_BOOL is -1, so the test is against 0 and not against 1.
    PrepareFindRecords(second != 0);
    return Search(includeSuppressed, includeUnsuppressed, true, filterOn, tolerancePercent, reference);
}

int dnCurveDrivenPatternList::EditFindCriteria() {
    if (!m_findDialog)
        return 0;
    // Has to live until DoModal returns, because the dialog is shown from the tool's resources.
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    // Just the base's template is brought up to date here; the second record is filled when a
    // search starts.
    CriteriaToRecord(m_findRecords[0].get());
    return 1;
}

int dnCurveDrivenPatternList::CriteriaFromSelection(IFeature* feature) {
    if (!m_findDialog)
        return 0;
    const dnResLoader scope;
    // Done before the feature is tested, so a selection of another type returns 0 with the first
    // record cleared and the dialog unchanged.
    ResetRecord(m_findRecords[0].get(), kModeUnset);
    if (!PatternDefinition<ICurvePatternData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modCurveDrivenPattern picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvCurveDrivenPattern* f = CurvePatternParams(&picked);
    kvUIFindCurveDrivenPattern& d = *m_findDialog;
    const auto equal = [](dnKvFRSEditGroup& group, double value) {
        group.m_value = value;
        group.m_comparison = 3;
    };
    equal(d.count1, f->dir1Count.value);
    d.spacing1ModeIndex = ChoiceOfFlag(f->dir1EqualSpacing.value);
    equal(d.spacing1, f->dir1Spacing.value);
    // A mode other than 0 or 1 becomes choice 0, which sets no criterion.
    d.choice526Index = ChoiceOfMode(f->firstMode.value, 0);
    d.choice527Index = ChoiceOfMode(f->secondMode.value, 0);
    SeedCriteriaFrom(f, d.count3.m_value, d.count3.m_comparison, d.choice529Index);
    d.direction2 = f->hasDir2.value ? 1 : 0;
    if (f->hasDir2.value) {
        equal(d.count2, f->dir2Count.value);
        d.spacing2ModeIndex = ChoiceOfFlag(f->dir2EqualSpacing.value);
        equal(d.spacing2, f->dir2Spacing.value);
        d.option612Index = ChoiceOfFlag(f->dir2ExtraOption.value);
    }
    d.option528Index = ChoiceOfFlag(f->optionA.value);
    // Runs after the dialog is filled, since the record is built from the dialog and not from the
    // picked pattern directly.
    CriteriaToRecord(m_findRecords[0].get());
    return 1;
}

void dnCurveDrivenPatternList::ResetCriteria() {
    ResetRecord(m_findRecords[0].get(), kModeUnset);
    if (m_findDialog) {
        // Searches rebuild their records from the dialog, so clearing the record alone would bring
        // the old criteria back at the next Find.
        m_findDialog = std::make_unique<kvUIFindCurveDrivenPattern>();
    }
}

void dnCurveDrivenPatternList::FillFromFeature(modFeature* record, bool several) {
    kvUIModifyCurveDrivenPattern& d = *m_replaceDialog;
    d.blankValues = several;
    if (const modKvCurveDrivenPattern* f = CurvePatternParams(record)) {
        d.hasDirection2 = f->hasDir2.value;
        d.count1.m_value = f->dir1Count.value;
        d.count2.m_value = f->dir2Count.value;
        // A spacing of practically zero is replaced by 0.01 as a starting value: 0 becomes 0.01,
        // while 0.025 stays as it is.
        const auto spacing = [](double value) { return std::fabs(value) < 1e-9 ? 0.01 : value; };
        d.spacing1.m_value = spacing(f->dir1Spacing.value);
        d.spacing2.m_value = spacing(f->dir2Spacing.value);
        d.spacing1ModeIndex = ChoiceOfFlag(f->dir1EqualSpacing.value);
        d.spacing2ModeIndex = ChoiceOfFlag(f->dir2EqualSpacing.value);
        d.option634Index = ChoiceOfFlag(f->dir2ExtraOption.value);
        d.option638Index = ChoiceOfFlag(f->optionA.value);
        // An unknown mode leaves the choice the dialog already shows.
        d.option630Index = ChoiceOfMode(f->firstMode.value, d.option630Index);
        d.option525Index = ChoiceOfMode(f->secondMode.value, d.option525Index);
    }
    // Choice 0 means keep. It must be set after the values of the first pattern, which would
    // otherwise be offered for the whole selection.
    if (several)
        d.spacing1ModeIndex = d.spacing2ModeIndex = d.option630Index = d.option525Index = d.option634Index =
            d.option638Index = 0;
}

void dnCurveDrivenPatternList::ReplaceValuesToRecord(int index) {
    modFeature* record = m_replaceRecords[index].get();
    ResetRecord(record, kModeSkip);
    modKvCurveDrivenPattern* r = CurvePatternParams(record);
    const kvUIModifyCurveDrivenPattern& d = *m_replaceDialog;
    // An empty field means keep. The number is still stored, but its mode is kModeSkip.
    const auto count = [](const dnKvFRSEditGroup& group) {
        return modParam<int>(static_cast<int>(group.m_value), group.IsEmpty() ? kModeSkip : kModeEqual);
    };
    const auto spacing = [](const dnKvFRSEditGroup& group) {
        return modParam<double>(group.m_value, group.IsEmpty() ? kModeSkip : kModeEqual);
    };
    // The value true matters although the mode is skip: the tests below write a spacing only when
    // the flag is false. Choice 0 (keep) and choice 2 (equal spacing) therefore leave the spacing
    // skipped, and choice 1 takes it from the dialog.
    const modParam<bool> keptEqual(true, kModeSkip);
    r->dir1Count = count(d.count1);
    r->dir1EqualSpacing = FlagChoiceOf(d.spacing1ModeIndex, keptEqual);
    if (!r->dir1EqualSpacing.value)
        r->dir1Spacing = spacing(d.spacing1);
    r->firstMode = ModeChoice(d.option630Index, kModeSkip);
    r->secondMode = ModeChoice(d.option525Index, kModeSkip);
    // Without second-direction values these fields stay skipped from the reset above.
    if (m_secondDirectionValues) {
        r->dir2Count = count(d.count2);
        r->dir2EqualSpacing = FlagChoiceOf(d.spacing2ModeIndex, keptEqual);
        if (!r->dir2EqualSpacing.value)
            r->dir2Spacing = spacing(d.spacing2);
        r->dir2ExtraOption = FlagChoiceOf(d.option634Index, modParam<bool>(false, kModeSkip));
    }
    r->optionA = FlagChoiceOf(d.option638Index, modParam<bool>(false, kModeSkip));
    // The mode is skip, so this asks for no change. The value marks the record as the one for
    // patterns with two directions, and IsEnabled reads it.
    r->hasDir2 = modParam<bool>(index == 1, kModeSkip);
}

int dnCurveDrivenPatternList::EditReplaceValues() {
    if (!m_replaceDialog)
        return 0;
    const int n = m_selected.GetSize();
    if (n > 0) {
        modFeature* first = *m_selected.ElementAt(0);
        FillFromFeature(first, n > 1);
        const modKvCurveDrivenPattern* f = CurvePatternParams(first);
        // With several patterns selected the second direction is included whatever the first one
        // has, as others may have it. With none selected the flag keeps its last state.
        m_secondDirectionValues = n > 1 || (f && f->hasDir2.value);
    }
    const dnResLoader scope;
    if (m_replaceDialog->DoModal() != IDOK)
        return 0;
    // Both records are filled from the same dialog run, because the patterns changed later may be
    // of either sort.
    ReplaceValuesToRecord(0);
    ReplaceValuesToRecord(1);
    return 1;
}

// Tells whether applying `values` would alter the pattern at all, so that ReplaceFeatures can
// leave out patterns that already have the wanted values. A record of another type gives false.
bool dnCurveDrivenPatternList::IsEnabled(modFeature* record, modFeature* values) {
    const modKvCurveDrivenPattern* f = CurvePatternParams(record);
    const modKvCurveDrivenPattern* r = CurvePatternParams(values);
    if (!f || !r)
        return false;
    if (PatternValueChanges(r->optionA, f->optionA) || PatternValueChanges(r->dir1Count, f->dir1Count) ||
        PatternValueChanges(r->dir1EqualSpacing, f->dir1EqualSpacing) ||
        PatternValueChanges(r->dir1Spacing, f->dir1Spacing) ||
        PatternValueChanges(r->firstMode, f->firstMode) || PatternValueChanges(r->secondMode, f->secondMode))
        return true;
    // Second-direction values count only if both the pattern and the chosen record have that
    // direction.
    if (!f->hasDir2.value || !r->hasDir2.value)
        return false;
    return PatternValueChanges(r->dir2Count, f->dir2Count) ||
           PatternValueChanges(r->dir2EqualSpacing, f->dir2EqualSpacing) ||
           PatternValueChanges(r->dir2Spacing, f->dir2Spacing) ||
           PatternValueChanges(r->dir2ExtraOption, f->dir2ExtraOption);
}

// Lays the pattern's skipped instances out on the grid it will have after the change.
// First-direction counts are the rows and second-direction counts the columns. A 4 by 3 pattern
// given 6 for the first count and nothing for the second is mapped from 3 columns onto 6 rows and
// 3 columns.
void dnCurveDrivenPatternList::RemapSkippedInstances(modFeature* values, modFeature* record) {
    modKvCurveDrivenPattern* r = CurvePatternParams(values);
    const modKvCurveDrivenPattern* f = CurvePatternParams(record);
    if (!r || !f)
        return;
    // A kept count is the feature's own: its skipped instances stay where they are.
    const int rows = r->dir1Count.mode != kModeSkip ? r->dir1Count.value : f->dir1Count.value;
    const int columns = r->dir2Count.mode != kModeSkip ? r->dir2Count.value : f->dir2Count.value;
    RemapOntoGrid(f->skippedInstances.value, f->dir2Count.value, rows, columns, r->skippedInstances.value);
    // Set even if the list is empty, so the remapped list always counts as a value to apply.
    r->skippedInstances.mode = kModeEqual;
}

void dnCurveDrivenPatternList::ReplaceFeatures(bool all) {
    ReplacePass<modCurveDrivenPattern>(all, [this](modFeature* record, bool*) -> modFeature* {
        const modKvCurveDrivenPattern* f = CurvePatternParams(record);
        // A record that is no curve pattern falls to the first entry here and is then refused by
        // IsEnabled.
        modFeature* chosen = m_replaceRecords[f && f->hasDir2.value ? 1 : 0].get();
        if (!IsEnabled(record, chosen))
            return nullptr;
        // Each pattern gets its own copy of the values, because the skipped instances written into
        // it belong to that pattern alone and must not reach the shared replace record.
        auto values = std::make_unique<modCurveDrivenPattern>(nullptr, nullptr);
        ResetRecord(values.get(), kModeSkip);
        values->CopyParams(chosen);
        RemapSkippedInstances(values.get(), record);
        return values.release(); // the pass deletes it
    });
}

void dnCurveDrivenPatternList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2986u, 2987u, 2892u, 2894u, 2972u, 2973u, 2893u, 2895u, 2971u, 2925u, 2712u})
        (void)dnfrsText(id);
}

// Adds no row for a record of another type or when there is no working part document. The order of
// the texts is the order of the columns.
void dnCurveDrivenPatternList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvCurveDrivenPattern* p = CurvePatternParams(record);
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    const CString none(L"-");
    const bool two = p->hasDir2.value;
    const auto modeText = [](int value, UINT zero, UINT one) {
        // A mode other than 0 or 1 gives an empty cell, not the dash used for values that do not
        // apply.
        return value == 0 ? dnfrsText(zero) : value == 1 ? dnfrsText(one) : CString();
    };
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(PatternSeedKindText(p->seedKind.value));
    texts.Add(CountText(PatternSeedCount(p->seedKind.value, p->seedFeatureCount.value, p->seedFaceCount.value,
                                         p->seedBodyCount.value)));
    texts.Add(CountText(p->dir1Count.value));
    // With equal spacing the stored distance is not shown. A one-direction pattern with equal
    // spacing has a dash here and in the three second-direction cells.
    texts.Add(p->dir1EqualSpacing.value ? none : dnfrsLengthText(p->dir1Spacing.value));
    texts.Add(modeText(p->firstMode.value, 2975, 2976));
    texts.Add(modeText(p->secondMode.value, 2977, 2978));
    texts.Add(two ? CountText(p->dir2Count.value) : none);
    texts.Add(two && !p->dir2EqualSpacing.value ? dnfrsLengthText(p->dir2Spacing.value) : none);
    texts.Add(two ? PatternYesNoText(p->dir2ExtraOption.value) : none);
    texts.Add(PatternYesNoText(p->optionA.value));
    texts.Add(PatternStateText(record, mode));
    // Rows of found patterns go through the helper shared by the pattern lists and do not use
    // `row`; other modes insert at the given row.
    if (mode == kRowFound) {
        AddFoundPatternRow(*this, record, texts);
        return;
    }
    InsertResultItem(texts, row, mode);
}
