/*
 * Searches a part for sketch-driven and table-driven patterns by seed kind, seed total, instance
 * count and option. One template holds the flow for both kinds, and the small overloads at the top
 * supply what differs, chosen by the type of the parameter pointer. Values typed into the dialog,
 * or put there from a picked pattern, become values and modes in a single find record. The base
 * class is lent a raw pointer to that record, so the record must exist before the pointer is set
 * and outlast it.
 */
#include "tools/simplify/handlers/dnSeedPatternLists.h"

#include "framework/app/dnResLoader.h"
#include "host/api/features/IPatternFeatureData.h"
#include "tools/simplify/handlers/dnPatternLists.h"

namespace {

/// What differs between the two records: the instance count, the values no criterion names, the
/// reset of the count and the count a picked pattern gives.
modParam<int>& InstanceCountOf(modKvSketchPattern* p) {
    // Returned by reference, because Reset and FindRecordFromDialog assign the whole parameter,
    // value and mode, through it.
    return p->sketchCount;
}
modParam<int>& InstanceCountOf(modKvTablePattern* p) {
    return p->instanceCount;
}

void UnsetOthers(modKvSketchPattern* p) {
    // Only the modes change here; the coordinates keep whatever values they hold.
    for (modParam<double>* value : {&p->pointX, &p->pointY, &p->pointZ})
        value->mode = kModeUnset;
    p->referenceKind.mode = p->referenceMode.mode = kModeUnset;
}
void UnsetOthers(modKvTablePattern* p) {
    p->referenceFlag = modParam<bool>(true, kModeUnset);
    p->referenceKind.mode = p->referenceMode.mode = kModeUnset;
}

/// A reset table pattern asks for more than 0 instances, which every one has.
int ResetCountMode(modKvSketchPattern*) {
    return kModeUnset;
}
int ResetCountMode(modKvTablePattern*) {
    return kModeLess;
}

// The primary template has no body, so a further parameter class does not compile until it gets
// its own line here.
template <class Params> struct DataOf;
template <> struct DataOf<modKvSketchPattern> { using Type = ISketchPatternData; };
template <> struct DataOf<modKvTablePattern> { using Type = ITablePatternData; };

/// A picked sketch pattern asks for more instances than the dialog holds; a table pattern for
/// its own count.
template <class Dialog> void CountFromPicked(Dialog& d, const modKvSketchPattern*) {
    // count1 is left alone, so the number already in the dialog stays in use.
    d.cmpCount1 = 2;
}
template <class Dialog> void CountFromPicked(Dialog& d, const modKvTablePattern* f) {
    d.count1 = f->instanceCount.value;
    d.cmpCount1 = 3;
}

} // namespace

template <class Traits>
dnSeedPatternList<Traits>::dnSeedPatternList()
    : m_findRecord(std::make_unique<Record>(nullptr, nullptr)), m_findDialog(std::make_unique<Dialog>()) {
    // Reset writes through the record's parameters, so the record has to be built first.
    Reset();
    m_findTemplate = m_findRecord.get();
}

template <class Traits> dnSeedPatternList<Traits>::~dnSeedPatternList() {
    // The members are destroyed after this body but before the base class, which would otherwise
    // be left with a pointer to a freed record.
    m_findTemplate = nullptr;
}

template <class Traits> void dnSeedPatternList<Traits>::Reset() {
    auto* p = dynamic_cast<Params*>(m_findRecord->parameters);
    p->seedFeatures.value.RemoveAll();
    p->seedFeatures.mode = kModeUnset;
    p->seedFeatureCount = modParam<int>(0, kModeUnset);
    // A table pattern gets 0 with kModeLess, read as 0 being less than its count; for a sketch
    // pattern the count is no criterion.
    InstanceCountOf(p) = modParam<int>(0, ResetCountMode(p));
    p->seedKind = modParam<int>(0, kModeUnset);
    p->seedTotal = modParam<int>(0, kModeUnset);
    p->option = modParam<bool>(false, kModeUnset);
    UnsetOthers(p);
}

template <class Traits> void dnSeedPatternList<Traits>::FindRecordFromDialog() {
    const Dialog& d = *m_findDialog;
    auto* p = dynamic_cast<Params*>(m_findRecord->parameters);
    // The dialog gives only the kind and total of the seeds, so the list of single seeds and its
    // count are cleared at each run.
    p->seedFeatures.value.RemoveAll();
    p->seedFeatures.mode = kModeUnset;
    p->seedFeatureCount = modParam<int>(0, kModeUnset);
    InstanceCountOf(p) = modParam<int>(static_cast<int>(d.count1), ComparisonMode(d.cmpCount1));
    SetThreeWayCriterion(p->option, d.choiceAIndex);
    SetSeedKindCriterion(p->seedKind, d.choiceBIndex);
    p->seedTotal = modParam<int>(static_cast<int>(d.count2), ComparisonMode(d.cmpCount2));
    UnsetOthers(p);
}

template <class Traits> int dnSeedPatternList<Traits>::EditFindCriteria() {
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    FindRecordFromDialog();
    return 1;
}

template <class Traits> int dnSeedPatternList<Traits>::CriteriaFromSelection(IFeature* feature) {
    const dnResLoader scope;
    // Checked before anything is written, so a refused feature leaves dialog and criteria as they
    // were.
    if (!PatternDefinition<typename DataOf<Params>::Type>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    Record picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const auto* f = dynamic_cast<const Params*>(picked.parameters);
    Dialog& d = *m_findDialog;
    CountFromPicked(d, f);
    SeedCriteriaFrom(f, d.count2, d.cmpCount2, d.choiceBIndex);
    d.choiceAIndex = f->option.value ? 2 : 1;
    // A pick takes the same way as typed values, so the dialog and the find record agree
    // afterwards.
    FindRecordFromDialog();
    return 1;
}

template <class Traits> void dnSeedPatternList<Traits>::ResetCriteria() {
    // Refills the existing record instead of making a new one, which keeps the base class pointer
    // valid.
    Reset();
    m_findDialog = std::make_unique<Dialog>();
}

template <class Traits> void dnSeedPatternList<Traits>::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2986u, 2987u, Traits::kInstanceTitle, 2925u, 2712u})
        (void)dnfrsText(id);
}

template <class Traits> void dnSeedPatternList<Traits>::GetRowTexts(modFeature* record, int row, int mode) {
    auto* p = record ? dynamic_cast<Params*>(record->parameters) : nullptr;
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    CStringArray texts;
    // The six texts follow the order of the ids in GetColumnTitles; a column added to one needs
    // its partner in the other.
    texts.Add(record->GetName());
    texts.Add(PatternSeedKindText(p->seedKind.value));
    texts.Add(CountText(PatternSeedCount(p->seedKind.value, p->seedFeatureCount.value, p->seedFaceCount.value,
                                         p->seedBodyCount.value)));
    texts.Add(CountText(InstanceCountOf(p).value));
    texts.Add(PatternYesNoText(p->option.value));
    texts.Add(mode == kRowReplaced ? CString() : PatternStateText(record, mode));
    InsertResultItem(texts, row, mode);
}

template <class Traits>
int dnSeedPatternList<Traits>::Find(bool includeSuppressed, bool includeUnsuppressed) {
    return FindPass<Record>(includeSuppressed, includeUnsuppressed, Traits::kTypeName, false, 0, CString(), 0,
                            0);
}

template <class Traits>
int dnSeedPatternList<Traits>::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                            const CString& valueSource, double tolerancePercent,
                                            double reference) {
    return FindPass<Record>(includeSuppressed, includeUnsuppressed, Traits::kTypeName, true, filterOn,
                            valueSource, tolerancePercent, reference);
}

// The header declares both instantiations extern and the member bodies are visible only here, so a
// further pattern kind needs its own line or linking fails.
template class dnSeedPatternList<dnSketchPatternTraits>;
template class dnSeedPatternList<dnTablePatternTraits>;
