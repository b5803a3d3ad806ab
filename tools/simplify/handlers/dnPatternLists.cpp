#include "tools/simplify/handlers/dnPatternLists.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/features/IPatternFeatureData.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnHoleList.h"

#include <cmath>

namespace {

constexpr const wchar_t* kCircularType = L"CirPattern";
constexpr const wchar_t* kLinearType = L"LPattern";

int FlagChoice(bool value) {
    return value ? 2 : 1;
}

} // namespace

void SetThreeWayCriterion(modParam<bool>& flag, int choice) {
    flag = modParam<bool>(choice == 2, choice == 0 ? kModeUnset : kModeEqual);
}

void SetSeedKindCriterion(modParam<int>& kind, int choice) {
    kind = modParam<int>(choice >= 1 && choice <= 4 ? choice - 1 : 0, choice == 0 ? kModeUnset : kModeEqual);
}

int PatternSeedCount(int kind, int features, int faces, int bodies) {
    switch (kind) {
    case 0:
        return features;
    case 1:
        return faces;
    case 2:
        return features + faces;
    case 3:
        return bodies;
    default:
        return 0;
    }
}

bool AddFoundPatternRow(dnFeatureList& handler, modFeature* record, const CStringArray& texts) {
    DNFpArray<modFeature*>& found = handler.Found();
    if (!dnfrsRun().assemblyMode) {
        for (int i = 0; i < found.GetSize(); ++i)
            if ((*found.ElementAt(i))->GetName() == record->GetName())
                return false;
    }
    found.Add(record);
    if (handler.InsertResultItem(texts, found.GetSize() - 1, kRowFound))
        ReportSearchProgress(6);
    return true;
}

void RemapOntoGrid(const dnIntArray& skipped, int ownColumns, int rows, int columns, dnIntArray& out) {
    dnIntArray taken;
    for (int i = 0; ownColumns != 0 && i < skipped.GetSize(); ++i) {
        const int k = *skipped.ElementAt(i);
        const int row = (k - 1) / ownColumns, column = (k - 1) % ownColumns;
        if (row + 1 <= rows && column + 1 <= columns)
            taken.Add(columns * row + column + 1);
    }
    out.RemoveAll();
    for (int i = 0; i < taken.GetSize(); ++i)
        out.Add(*taken.ElementAt(i));
}

CString CountText(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

CString PatternYesNoText(bool value) {
    return dnfrsText(value ? 2890 : 2891);
}

CString PatternStateText(modFeature* record, int mode) {
    if (mode == kRowFound || mode == kRowRefreshed)
        return dnfrsText(IsRecordSuppressed(record) ? 2738 : 3035);
    return mode == kRowReplaced ? dnfrsText(2739) : CString();
}

CString PatternSeedKindText(int kind) {
    return GetEnumText(kind, GetParamLabelMap(kMapPatternSeedType));
}

modKvCircularPattern* CircularPatternParams(modFeature* record) {
    return record ? dynamic_cast<modKvCircularPattern*>(record->parameters) : nullptr;
}

modKvLinearPattern* LinearPatternParams(modFeature* record) {
    return record ? dynamic_cast<modKvLinearPattern*>(record->parameters) : nullptr;
}

bool SeedKindOfCounts(long features, long faces, long bodies, int* kind, int* total) {
    if (bodies >= 1) {
        *kind = 3;
        *total = static_cast<int>(bodies);
    } else if (faces >= 1 && features >= 1) {
        *kind = 2;
        *total = static_cast<int>(faces + features);
    } else if (faces >= 1) {
        *kind = 1;
        *total = static_cast<int>(faces);
    } else if (features >= 1) {
        *kind = 0;
        *total = static_cast<int>(features);
    } else {
        return false;
    }
    return true;
}

void ClearCircularPatternCriteria(modFeature* record) {
    modKvCircularPattern* p = CircularPatternParams(record);
    if (!p)
        return;
    p->seedFeatures.value.RemoveAll();
    p->seedFeatures.mode = kModeUnset;
    p->seedFeatureCount = modParam<int>(0, kModeUnset);
    for (modParam<bool>* flag : {&p->flagA, &p->flagB, &p->flagC, &p->flagD})
        *flag = modParam<bool>(false, kModeUnset);
    p->axisType = modParam<int>(0, kModeUnset);
    p->spacing = modParam<double>(0.0, kModeLess);
    p->instanceCount = modParam<int>(0, kModeLess);
    p->skippedInstances.value.RemoveAll();
    p->skippedInstances.mode = kModeUnset;
    p->seedKind = modParam<int>(0, kModeUnset);
    p->seedTotal = modParam<int>(0, kModeUnset);
}

// ---- circular patterns ----
// Equal spacing is the host's flag of that name (flagA); the option shown beside it is the
// geometry-pattern flag (flagC), as in the linear patterns.

dnCircularPatternList::dnCircularPatternList()
    : m_findRecord(std::make_unique<modCircularPattern>(nullptr, nullptr)),
      m_replaceRecord(std::make_unique<modCircularPattern>(nullptr, nullptr)),
      m_findDialog(std::make_unique<CFindCirPatternDlg>()),
      m_replaceDialog(std::make_unique<CRepCirPatternDlg>()) {
    ClearCircularPatternCriteria(m_findRecord.get());
    modKvCircularPattern* r = CircularPatternParams(m_replaceRecord.get());
    for (modParam<bool>* flag : {&r->flagA, &r->flagB, &r->flagC, &r->flagD})
        flag->mode = kModeSkip;
    for (modParam<int>* value : {&r->seedFeatureCount, &r->axisType, &r->instanceCount, &r->seedFaceCount,
                                 &r->seedBodyCount, &r->seedKind, &r->seedTotal})
        value->mode = kModeSkip;
    r->spacing.mode = r->skippedInstances.mode = r->seedFeatures.mode = kModeSkip;
    m_findTemplate = m_findRecord.get();
    m_replaceTemplate = m_replaceRecord.get();
}

dnCircularPatternList::~dnCircularPatternList() {
    m_findTemplate = m_replaceTemplate = nullptr;
}

void dnCircularPatternList::FindRecordFromDialog() {
    const CFindCirPatternDlg& d = *m_findDialog;
    modKvCircularPattern* p = CircularPatternParams(m_findRecord.get());
    p->seedFeatureCount = modParam<int>(0, kModeUnset);
    p->spacing = modParam<double>(d.angle, ComparisonMode(d.cmpAngle));
    p->instanceCount = modParam<int>(static_cast<int>(d.instanceCount), ComparisonMode(d.cmpInstanceCount));
    p->seedTotal = modParam<int>(static_cast<int>(d.seedCount), ComparisonMode(d.cmpSeedCount));
    SetThreeWayCriterion(p->flagA, d.equalSpacingIndex);
    SetThreeWayCriterion(p->flagC, d.optionIndex);
    SetSeedKindCriterion(p->seedKind, d.seedKindIndex);
}

int dnCircularPatternList::EditFindCriteria() {
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    FindRecordFromDialog();
    return 1;
}

int dnCircularPatternList::CriteriaFromSelection(IFeature* feature) {
    const dnResLoader scope;
    if (!m_findDialog || !PatternDefinition<ICircularPatternData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modCircularPattern picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvCircularPattern* f = CircularPatternParams(&picked);
    CFindCirPatternDlg& d = *m_findDialog;
    SeedCriteriaFrom(f, d.seedCount, d.cmpSeedCount, d.seedKindIndex);
    d.angle = f->spacing.value;
    d.instanceCount = f->instanceCount.value;
    d.cmpAngle = d.cmpInstanceCount = 3;
    d.equalSpacingIndex = FlagChoice(f->flagA.value);
    d.optionIndex = FlagChoice(f->flagC.value);
    FindRecordFromDialog();
    return 1;
}

void dnCircularPatternList::ResetCriteria() {
    ClearCircularPatternCriteria(m_findRecord.get());
    m_findDialog = std::make_unique<CFindCirPatternDlg>();
}

void dnCircularPatternList::PrefillReplaceDialog() {
    const int n = m_selected.GetSize();
    const modKvCircularPattern* f = n > 0 ? CircularPatternParams(*m_selected.ElementAt(0)) : nullptr;
    if (!f)
        return;
    CRepCirPatternDlg& d = *m_replaceDialog;
    d.severalFeatures = n > 1;
    d.equalSpacing = f->flagA.value ? 1 : 0;
    d.option = f->flagC.value ? 1 : 0;
    d.instanceCount = f->instanceCount.value;
    d.angle = f->spacing.value;
}

void dnCircularPatternList::ReplaceRecordFromDialog() {
    const CRepCirPatternDlg& d = *m_replaceDialog;
    modKvCircularPattern* r = CircularPatternParams(m_replaceRecord.get());
    r->instanceCount =
        modParam<int>(static_cast<int>(d.instanceCount), d.InstanceCountBlank() ? kModeSkip : kModeEqual);
    const int angleMode = d.AngleBlank() ? kModeSkip : kModeEqual;
    r->spacing = modParam<double>(d.angle, angleMode);
    r->flagA = modParam<bool>(d.equalSpacing != 0, angleMode);
    r->flagC = modParam<bool>(d.option != 0, kModeEqual);
}

int dnCircularPatternList::EditReplaceValues() {
    PrefillReplaceDialog();
    const dnResLoader scope;
    if (m_replaceDialog->DoModal() != IDOK)
        return 0;
    ReplaceRecordFromDialog();
    return 1;
}

void dnCircularPatternList::ReplaceFeatures(bool all) {
    ReplacePass<modCircularPattern>(
        all, [this](modFeature*, bool*) -> modFeature* { return m_replaceRecord.get(); });
}

void dnCircularPatternList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2986u, 2987u, 2877u, 2718u, 2888u, 2925u, 2712u})
        (void)dnfrsText(id);
}

void dnCircularPatternList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvCircularPattern* p = CircularPatternParams(record);
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(PatternSeedKindText(p->seedKind.value));
    texts.Add(CountText(PatternSeedCount(p->seedKind.value, p->seedFeatureCount.value, p->seedFaceCount.value,
                                         p->seedBodyCount.value)));
    texts.Add(CountText(p->instanceCount.value));
    texts.Add(dnfrsAngleText(p->spacing.value));
    texts.Add(PatternYesNoText(p->flagA.value));
    texts.Add(PatternYesNoText(p->flagC.value));
    texts.Add(PatternStateText(record, mode));
    InsertResultItem(texts, row, mode);
}

int dnCircularPatternList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    return FindPass<modCircularPattern>(includeSuppressed, includeUnsuppressed, kCircularType, false, 0,
                                        CString(), 0, 0);
}

int dnCircularPatternList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                        const CString& valueSource, double tolerancePercent,
                                        double reference) {
    return FindPass<modCircularPattern>(includeSuppressed, includeUnsuppressed, kCircularType, true, filterOn,
                                        valueSource, tolerancePercent, reference);
}

// ---- linear patterns ----
// The option shown under "geometry pattern" is the host's flag of that name (flagA).

void ClearLinearPatternCriteria(modFeature* record) {
    modKvLinearPattern* p = LinearPatternParams(record);
    if (!p)
        return;
    p->seedFeatures.value.RemoveAll();
    p->seedFeatures.mode = kModeUnset;
    for (modParam<int>* value : {&p->seedFeatureCount, &p->dir1Count, &p->dir2Count, &p->seedFaceCount,
                                 &p->seedBodyCount, &p->seedKind, &p->seedTotal})
        *value = modParam<int>(0, kModeUnset);
    for (modParam<bool>* flag : {&p->flagA, &p->flagB, &p->dir1Flag, &p->dir2Flag, &p->dir2PatternOption})
        *flag = modParam<bool>(false, kModeUnset);
    p->hasDir2 = modParam<bool>(true, kModeUnset);
    p->dir1Spacing = modParam<double>(0.0, kModeUnset);
    p->dir2Spacing = modParam<double>(0.0, kModeUnset);
    p->dir1Reference = modParam<CString>(CString(), kModeUnset);
    p->dir2Reference = modParam<CString>(CString(), kModeUnset);
    p->skippedText = modParam<CString>(CString(), kModeUnset);
    p->skippedInstances.value.RemoveAll();
    p->skippedInstances.mode = kModeUnset;
}

void KeepLinearPatternValues(modFeature* record) {
    ClearLinearPatternCriteria(record);
    modKvLinearPattern* p = LinearPatternParams(record);
    if (!p)
        return;
    for (modParam<int>* value : {&p->seedFeatureCount, &p->dir1Count, &p->dir2Count, &p->seedFaceCount,
                                 &p->seedBodyCount, &p->seedKind, &p->seedTotal})
        value->mode = kModeSkip;
    for (modParam<bool>* flag :
         {&p->flagA, &p->flagB, &p->dir1Flag, &p->dir2Flag, &p->dir2PatternOption, &p->hasDir2})
        flag->mode = kModeSkip;
    p->dir1Spacing.mode = p->dir2Spacing.mode = kModeSkip;
    p->dir1Reference.mode = p->dir2Reference.mode = p->skippedText.mode = kModeSkip;
    p->skippedInstances.mode = p->seedFeatures.mode = kModeSkip;
}

dnLinearPatternList::dnLinearPatternList()
    : m_findRecord(std::make_unique<modLinearPattern>(nullptr, nullptr)),
      m_replaceRecord(std::make_unique<modLinearPattern>(nullptr, nullptr)),
      m_findDialog(std::make_unique<CFindLinPatternDlg>()),
      m_replaceDialog(std::make_unique<CRepLinPatternDlg>()) {
    ClearLinearPatternCriteria(m_findRecord.get());
    KeepLinearPatternValues(m_replaceRecord.get());
    m_findTemplate = m_findRecord.get();
    m_replaceTemplate = m_replaceRecord.get();
}

dnLinearPatternList::~dnLinearPatternList() {
    m_findTemplate = m_replaceTemplate = nullptr;
}

void dnLinearPatternList::BuildCriteria(int first, int second, bool clear) {
    if (clear)
        ClearLinearPatternCriteria(m_findRecord.get());
    const CFindLinPatternDlg& d = *m_findDialog;
    modKvLinearPattern* p = LinearPatternParams(m_findRecord.get());
    const auto direction = [&d](int which, modParam<int>& count, modParam<double>& spacing) {
        if (which == 1) {
            count = modParam<int>(static_cast<int>(d.count1), ComparisonMode(d.cmpCount1));
            spacing = modParam<double>(d.spacing1, ComparisonMode(d.cmpSpacing1));
        } else if (which == 2) {
            count = modParam<int>(static_cast<int>(d.count2), ComparisonMode(d.cmpCount2));
            spacing = modParam<double>(d.spacing2, ComparisonMode(d.cmpSpacing2));
        }
    };
    direction(first, p->dir1Count, p->dir1Spacing);
    direction(second, p->dir2Count, p->dir2Spacing);
    p->seedFeatureCount = modParam<int>(0, kModeUnset);
    SetThreeWayCriterion(p->flagA, d.optionIndex);
    SetSeedKindCriterion(p->seedKind, d.seedKindIndex);
    p->seedTotal = modParam<int>(static_cast<int>(d.seedCount), ComparisonMode(d.cmpSeedCount));
    if (second != 0)
        p->dir2PatternOption =
            modParam<bool>(d.dir2OptionIndex == 2, d.dir2OptionIndex == 0 ? kModeUnset : kModeEqual);
}

void dnLinearPatternList::CriteriaToRecord() {
    BuildCriteria(1, 2, true);
    LinearPatternParams(m_findRecord.get())->hasDir2 = modParam<bool>(true, kModeEqual);
}

void dnLinearPatternList::CriteriaToSwappedRecord() {
    BuildCriteria(2, 1, true);
    LinearPatternParams(m_findRecord.get())->hasDir2 = modParam<bool>(true, kModeEqual);
}

void dnLinearPatternList::CriteriaToFirstDirectionRecord() {
    BuildCriteria(1, 0, true);
    LinearPatternParams(m_findRecord.get())->hasDir2 = modParam<bool>(false, kModeUnset);
}

void dnLinearPatternList::CriteriaToSecondDirectionRecord() {
    BuildCriteria(0, 1, true);
    LinearPatternParams(m_findRecord.get())->hasDir2 = modParam<bool>(true, kModeEqual);
}

int dnLinearPatternList::EditFindCriteria() {
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    BuildCriteria(1, 2, false);
    return 1;
}

int dnLinearPatternList::CriteriaFromSelection(IFeature* feature) {
    const dnResLoader scope;
    if (!m_findDialog || !PatternDefinition<ILinearPatternData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modLinearPattern picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvLinearPattern* f = LinearPatternParams(&picked);
    CFindLinPatternDlg& d = *m_findDialog;
    SeedCriteriaFrom(f, d.seedCount, d.cmpSeedCount, d.seedKindIndex);
    d.spacing1 = f->dir1Spacing.value;
    d.count1 = f->dir1Count.value;
    d.cmpSpacing1 = d.cmpCount1 = 3;
    d.optionIndex = FlagChoice(f->flagA.value);
    d.bothDirections = f->hasDir2.value ? 1 : 0;
    if (f->hasDir2.value) {
        d.spacing2 = f->dir2Spacing.value;
        d.count2 = f->dir2Count.value;
        d.cmpSpacing2 = d.cmpCount2 = 3;
        d.dir2OptionIndex = FlagChoice(f->dir2PatternOption.value);
    }
    BuildCriteria(1, 2, false);
    return 1;
}

void dnLinearPatternList::ResetCriteria() {
    ClearLinearPatternCriteria(m_findRecord.get());
    m_findDialog = std::make_unique<CFindLinPatternDlg>();
}

void dnLinearPatternList::Pass(bool includeSuppressed, bool includeUnsuppressed, bool filtered, int filterOn,
                               double percent, double reference) {
    DNFpArray<modFeature*> templates;
    templates.Add(m_findRecord.get());
    PatternSearchPass<modLinearPattern>(*this, templates, kLinearType, includeSuppressed, includeUnsuppressed,
                                        filtered, filterOn, percent, reference);
}

int dnLinearPatternList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    ReportSearchProgress(0, -1);
    if (CheckUserStop() || !m_findDialog)
        return 1;
    if (m_findDialog->bothDirections) {
        CriteriaToRecord();
        Pass(includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
        CriteriaToSwappedRecord();
    } else {
        CriteriaToFirstDirectionRecord();
        Pass(includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
        CriteriaToSecondDirectionRecord();
    }
    Pass(includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
    return ReportSearchProgress(7, -1);
}

int dnLinearPatternList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                      const CString& valueSource, double tolerancePercent, double reference) {
    ReportSearchProgress(0, -1);
    if (CheckUserStop() || !m_findDialog)
        return 1;
    // The reference feature decides which pair of passes runs.
    dnfrsPartDoc* doc = CurrentDoc();
    kv::ComPtr<IFeature> picked;
    if (doc)
        picked.Attach(doc->FindByName(valueSource));
    kv::ComPtr<ILinearPatternData> data = PatternDefinition<ILinearPatternData>(picked.Get());
    if (data) {
        VARIANT_BOOL two = 0;
        data->get_HasDirection2(&two);
        if (two)
            CriteriaToRecord();
        else
            CriteriaToFirstDirectionRecord();
        Pass(includeSuppressed, includeUnsuppressed, true, filterOn, tolerancePercent, reference);
        if (two)
            CriteriaToSwappedRecord();
        else
            CriteriaToSecondDirectionRecord();
        Pass(includeSuppressed, includeUnsuppressed, true, filterOn, tolerancePercent, reference);
    }
    return ReportSearchProgress(7, -1);
}

void dnLinearPatternList::PrefillReplaceDialog() {
    const int n = m_selected.GetSize();
    const modKvLinearPattern* f = n > 0 ? LinearPatternParams(*m_selected.ElementAt(0)) : nullptr;
    if (!f)
        return;
    m_replaceDialog->FillFromFeature(f->dir1Count.value, f->dir2Count.value, f->dir1Spacing.value,
                                     f->dir2Spacing.value, f->dir2PatternOption.value, f->flagA.value, n > 1);
}

void dnLinearPatternList::ReplaceRecordFromDialog() {
    const CRepLinPatternDlg& d = *m_replaceDialog;
    modKvLinearPattern* r = LinearPatternParams(m_replaceRecord.get());
    r->dir1Spacing = modParam<double>(d.spacing1, d.Spacing1Blank() ? kModeSkip : kModeEqual);
    r->dir2Spacing = modParam<double>(d.spacing2, d.Spacing2Blank() ? kModeSkip : kModeEqual);
    r->dir1Count = modParam<int>(static_cast<int>(d.count1), d.Count1Blank() ? kModeSkip : kModeEqual);
    r->dir2Count = modParam<int>(static_cast<int>(d.count2), d.Count2Blank() ? kModeSkip : kModeEqual);
    r->flagA = modParam<bool>(d.optionIndex == 2, d.optionIndex == 0 ? kModeSkip : kModeEqual);
    r->dir2PatternOption =
        modParam<bool>(d.dir2OptionIndex == 2, d.dir2OptionIndex == 0 ? kModeSkip : kModeEqual);
}

int dnLinearPatternList::EditReplaceValues() {
    PrefillReplaceDialog();
    const dnResLoader scope;
    if (m_replaceDialog->DoModal() != IDOK)
        return 0;
    ReplaceRecordFromDialog();
    return 1;
}

bool dnLinearPatternList::IsEnabled(modFeature* record, modFeature* values) {
    const modKvLinearPattern* f = LinearPatternParams(record);
    const modKvLinearPattern* r = LinearPatternParams(values);
    if (!f || !r)
        return false;
    if (PatternValueChanges(r->flagA, f->flagA) || PatternValueChanges(r->dir1Count, f->dir1Count) ||
        PatternValueChanges(r->dir1Spacing, f->dir1Spacing))
        return true;
    if (!f->hasDir2.value || !r->hasDir2.value)
        return false;
    return PatternValueChanges(r->dir2Spacing, f->dir2Spacing) ||
           PatternValueChanges(r->dir2Count, f->dir2Count) ||
           PatternValueChanges(r->dir2PatternOption, f->dir2PatternOption);
}

void dnLinearPatternList::RemapSkippedInstances(modFeature* values, modFeature* record) {
    modKvLinearPattern* r = LinearPatternParams(values);
    const modKvLinearPattern* f = LinearPatternParams(record);
    if (!r || !f)
        return;
    const int c1 = r->dir1Count.mode != kModeSkip ? r->dir1Count.value : f->dir1Count.value;
    const int c2 =
        r->dir2Count.mode != kModeSkip && f->hasDir2.value ? r->dir2Count.value : f->dir2Count.value;
    RemapOntoGrid(f->skippedInstances.value, f->dir2Count.value, c1, c2, r->skippedInstances.value);
    r->skippedInstances.mode = kModeEqual;
}

void dnLinearPatternList::ReplaceFeatures(bool all) {
    ReplacePass<modLinearPattern>(all, [this](modFeature* record, bool*) -> modFeature* {
        // Unchanged values are not written: the feature keeps its row as it was.
        if (!IsEnabled(record, m_replaceRecord.get()))
            return nullptr;
        auto values = std::make_unique<modLinearPattern>(nullptr, nullptr);
        KeepLinearPatternValues(values.get());
        values->CopyParams(m_replaceRecord.get());
        RemapSkippedInstances(values.get(), record);
        return values.release(); // the pass deletes it
    });
}

void dnLinearPatternList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2986u, 2987u, 2892u, 2894u, 2893u, 2895u, 2992u, 2925u, 2712u})
        (void)dnfrsText(id);
}

void dnLinearPatternList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvLinearPattern* p = LinearPatternParams(record);
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    const bool two = p->hasDir2.value;
    const CString none(L" - ");
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(PatternSeedKindText(p->seedKind.value));
    texts.Add(CountText(PatternSeedCount(p->seedKind.value, p->seedFeatureCount.value, p->seedFaceCount.value,
                                         p->seedBodyCount.value)));
    texts.Add(CountText(p->dir1Count.value));
    texts.Add(dnfrsLengthText(p->dir1Spacing.value));
    texts.Add(two && p->dir2Count.value != 0 ? CountText(p->dir2Count.value) : none);
    texts.Add(two && p->dir2Spacing.value != 0.0 ? dnfrsLengthText(p->dir2Spacing.value) : none);
    texts.Add(two ? PatternYesNoText(p->dir2PatternOption.value) : none);
    texts.Add(PatternYesNoText(p->flagA.value));
    texts.Add(PatternStateText(record, mode));
    if (mode == kRowFound) {
        AddFoundPatternRow(*this, record, texts);
        return;
    }
    InsertResultItem(texts, row, mode);
}
