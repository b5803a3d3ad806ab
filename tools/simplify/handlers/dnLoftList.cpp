#include "tools/simplify/handlers/dnLoftList.h"

#include "framework/app/dnResLoader.h"
#include "host/api/features/ICoreFeatureData.h"
#include "tools/simplify/handlers/dnHoleList.h"
#include "tools/simplify/handlers/dnPatternLists.h"

namespace {

/// A find dialog's any/yes/no choice (0 any, 1 yes, 2 no) as a criterion; `unused` is the mode of
/// choice 0 (keep in the modify dialog).
modParam<bool> YesNoChoice(int choice, int unused) {
    return choice == 0 ? modParam<bool>(false, unused) : modParam<bool>(choice == 1, kModeEqual);
}

int ChoiceOfYesNo(bool value) {
    return value ? 1 : 2;
}

/// A tangency choice (0 any, 1 to 5 types 0 to 4) with its length group into the record.
void SetTangency(modParam<short>& type, modParam<double>& length, int choice, const dnKvFRSEditGroup& group) {
    type = choice == 0 ? modParam<short>(0, kModeUnset)
                       : modParam<short>(static_cast<short>(choice - 1), kModeEqual);
    // Type 0 has no tangent length.
    length = choice == 1 ? modParam<double>(0.0, kModeUnset) : group.GetDoubleParam();
}

/// The wall type choice (0 any or keep, 1 one direction, 2 mid-plane, 3 two directions) with its
/// direction choice (0 any or keep, 1 normal, 2 reversed).
void SetWall(modParam<short>& type, modParam<bool>& reversed, int typeChoice, int directionChoice,
             int unused) {
    static const short kTypes[] = {0, 0, 2, 3};
    type = typeChoice >= 1 && typeChoice <= 3 ? modParam<short>(kTypes[typeChoice], kModeEqual)
                                              : modParam<short>(0, unused);
    reversed = modParam<bool>(false, unused);
    if (typeChoice == 1 && directionChoice != 0)
        reversed = modParam<bool>(directionChoice == 2, kModeEqual);
}

template <class Params> double WallTotal(const Params* p) {
    return p->thickness1.value + (p->thinType.value == 3 ? p->thickness2.value : 0.0);
}

CString TangencyText(int type) {
    static const UINT kTexts[] = {2936, 2959, 2938, 3030, 3029};
    return type >= 0 && type <= 4 ? dnfrsText(kTexts[type]) : CString();
}

CString TangentLengthText(int type, double length) {
    if (type < 1 || type > 4)
        return dnfrsText(2740);
    CString text;
    text.Format(L"%.6f", length);
    return text;
}

/// The wall a feature gets from the new values (`r`), by its own wall (`f`).
template <class Params> void AdjustWall(Params* r, const Params* f) {
    if (!r || !f)
        return;
    const int t = f->thinType.value;
    const double a = f->thickness1.value, e = t == 3 ? f->thickness2.value : 0.0, total = a + e;
    const bool r0 = f->thinReversed.value;
    const bool newTotal = r->thickness1.mode != kModeSkip;
    const double T = r->thickness1.value;
    const bool keepType = r->thinType.mode == kModeSkip;
    const int c = r->thinType.value;
    const auto set = [](auto& param, auto value, int mode) {
        param = std::decay_t<decltype(param)>(value, mode);
    };
    const auto share = [&](double value) {
        // The new total in the loft's own proportion (equal halves without one).
        const double first = total > 0.0 ? value * a / total : value / 2;
        set(r->thickness1, first, kModeEqual);
        set(r->thickness2, value - first, kModeEqual);
    };
    if (newTotal) {
        if (keepType) {
            set(r->thinType, static_cast<short>(t), kModeSkip);
            set(r->thinReversed, r0, kModeSkip);
            if (t == 3) {
                share(T);
            } else {
                set(r->thickness1, T, kModeEqual);
                set(r->thickness2, 0.0, kModeEqual);
            }
        } else if (c == 0) {
            set(r->thickness1, T, kModeEqual);
            set(r->thickness2, 0.0, kModeEqual);
            if (r->thinReversed.mode == kModeSkip)
                set(r->thinReversed, t == 0 ? r0 : false, t == 0 ? kModeSkip : kModeEqual);
        } else if (c == 2) {
            set(r->thickness1, T, kModeEqual);
            set(r->thickness2, 0.0, kModeEqual);
            set(r->thinReversed, false, kModeEqual);
        } else {
            if (t == 3) {
                share(T);
            } else {
                set(r->thickness1, T / 2, kModeEqual);
                set(r->thickness2, T / 2, kModeEqual);
            }
            set(r->thinReversed, false, kModeEqual);
        }
        return;
    }
    if (keepType) {
        set(r->thinType, static_cast<short>(t), kModeSkip);
        set(r->thickness1, a, kModeSkip);
        set(r->thickness2, e, kModeSkip);
        set(r->thinReversed, r0, kModeSkip);
    } else if (c == 0) {
        set(r->thickness2, 0.0, kModeEqual);
        set(r->thickness1, t == 3 ? total : a, t == 3 ? kModeEqual : kModeSkip);
        if (r->thinReversed.mode == kModeSkip)
            set(r->thinReversed, t == 0 ? r0 : false, t == 0 ? kModeSkip : kModeEqual);
    } else if (c == 2) {
        set(r->thickness2, 0.0, kModeEqual);
        set(r->thinReversed, false, kModeEqual);
        set(r->thickness1, t == 3 ? total : a, t == 3 ? kModeEqual : kModeSkip);
    } else {
        set(r->thinReversed, false, kModeEqual);
        if (t == 3) {
            set(r->thickness1, a, kModeSkip);
            set(r->thickness2, e, kModeSkip);
        } else {
            set(r->thickness1, a / 2, kModeEqual);
            set(r->thickness2, a / 2, kModeEqual);
        }
    }
}

/// A dialog's wall type choice (1 one direction, 2 mid-plane, 3 two directions) and direction
/// choice (1 normal, 2 reversed) from a feature's wall.
template <class Dialog, class Params> void SetWallChoices(Dialog& d, const Params* f) {
    const int type = f->thinType.value;
    d.thinTypeIndex = type == 0 ? 1 : type == 2 ? 2 : type == 3 ? 3 : 0;
    d.thinDirectionIndex = type == 0 ? (f->thinReversed.value ? 2 : 1) : 0;
}

/// The thin type, thickness and state columns of a loft's or a sweep's row.
template <class Params>
void AddWallTexts(CStringArray& texts, const Params* p, modFeature* record, int mode) {
    const int type = p->thinType.value;
    if (!p->isThin.value) {
        texts.Add(dnfrsText(2740));
        texts.Add(dnfrsText(2740));
    } else {
        texts.Add(dnfrsText(type == 0 ? (p->thinReversed.value ? 2947 : 2946) : type == 2 ? 2948 : 2949));
        texts.Add(type == 3 ? dnfrsText(2969) + dnfrsLengthText(p->thickness1.value) + L", " +
                                  dnfrsText(2970) + dnfrsLengthText(p->thickness2.value)
                            : dnfrsLengthText(p->thickness1.value));
    }
    texts.Add(mode == kRowReplaced ? dnfrsText(2739)
              : mode == kRowFound || mode == kRowRefreshed
                  ? dnfrsText(IsRecordSuppressed(record) ? 2738 : 3035)
                  : dnfrsText(2740));
}

} // namespace

// ---- what lofts and sweeps share ----

template <class Traits>
dnProfileFeatureList<Traits>::dnProfileFeatureList(int kind)
    : m_kind(kind), m_findRecord(NewRecord()), m_replaceRecord(NewRecord()),
      m_findDialog(std::make_unique<FindDialogType>()),
      m_replaceDialog(std::make_unique<ModifyDialogType>()) {
    m_findDialog->isBoss = m_replaceDialog->isBoss = kind == 1;
    m_findTemplate = m_findRecord.get();
    m_replaceTemplate = m_replaceRecord.get();
}

template <class Traits> dnProfileFeatureList<Traits>::~dnProfileFeatureList() {
    m_findTemplate = m_replaceTemplate = nullptr;
}

template <class Traits> std::unique_ptr<modFeature> dnProfileFeatureList<Traits>::NewRecord() const {
    if (m_kind == 1)
        return std::make_unique<typename Traits::Boss>(nullptr, nullptr);
    return std::make_unique<typename Traits::Cut>(nullptr, nullptr);
}

template <class Traits> int dnProfileFeatureList<Traits>::EditFindCriteria() {
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    FindRecordFromDialog();
    return 1;
}

template <class Traits> void dnProfileFeatureList<Traits>::ResetCriteria() {
    ClearCriteria(m_findRecord.get());
    m_findDialog = std::make_unique<FindDialogType>();
    m_findDialog->isBoss = m_kind == 1;
}

template <class Traits>
void dnProfileFeatureList<Traits>::AdjustThinReplaceValues(modFeature* values, modFeature* feature) {
    AdjustWall(dynamic_cast<Params*>(values ? values->parameters : nullptr),
               dynamic_cast<const Params*>(feature ? feature->parameters : nullptr));
}

template <class Traits> void dnProfileFeatureList<Traits>::ReplaceFeatures(bool all) {
    const auto values = [this](modFeature* record, bool*) -> modFeature* {
        std::unique_ptr<modFeature> work = NewRecord();
        ClearCriteria(work.get());
        work->CopyParams(m_replaceRecord.get());
        auto* w = dynamic_cast<Params*>(work->parameters);
        // The kind and the thin flag are the feature's own; the wall fits this feature.
        w->isBoss.mode = w->isThin.mode = kModeSkip;
        const auto* r = dynamic_cast<const Params*>(m_replaceRecord->parameters);
        w->thinType = r->thinType;
        w->thickness1 = r->thickness1;
        w->thickness2 = r->thickness2;
        w->thinReversed = r->thinReversed;
        if (r->isThin.value)
            AdjustThinReplaceValues(work.get(), record);
        return work.release(); // the pass deletes it
    };
    if (m_kind == 1)
        ReplacePass<typename Traits::Boss>(all, values);
    else
        ReplacePass<typename Traits::Cut>(all, values);
}

template <class Traits>
int dnProfileFeatureList<Traits>::Find(bool includeSuppressed, bool includeUnsuppressed) {
    return FindFiltered(includeSuppressed, includeUnsuppressed, 0, CString(), 0, 0);
}

template <class Traits>
int dnProfileFeatureList<Traits>::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                               const CString& valueSource, double tolerancePercent,
                                               double reference) {
    const wchar_t* type = TypeName(m_findDialog->thinFeature != 0);
    // Filter mode 0 keeps every match, as a search without a filter does.
    if (m_kind == 1)
        return FindPass<typename Traits::Boss>(includeSuppressed, includeUnsuppressed, type, filterOn != 0,
                                               filterOn, valueSource, tolerancePercent, reference);
    return FindPass<typename Traits::Cut>(includeSuppressed, includeUnsuppressed, type, filterOn != 0,
                                          filterOn, valueSource, tolerancePercent, reference);
}

template class dnProfileFeatureList<dnLoftTraits>;
template class dnProfileFeatureList<dnSweepTraits>;

// ---- lofts ----

modKvLoft* LoftParams(modFeature* record) {
    return record ? dynamic_cast<modKvLoft*>(record->parameters) : nullptr;
}

void dnLoftList::ClearCriteria(modFeature* record) const {
    modKvLoft* p = LoftParams(record);
    p->isBoss = modParam<bool>(m_kind == 1, kModeUnset);
    p->isThin = modParam<bool>(false, kModeEqual);
    for (modParam<bool>* flag :
         {&p->hostFeatureFlag, &p->loftOption, &p->isClosed, &p->bossOption, &p->thinReversed,
          &p->startTangencyFlag, &p->endTangencyFlag, &p->startConstraintFlag, &p->endConstraintFlag,
          &p->startDirectionReversed, &p->endDirectionReversed})
        *flag = modParam<bool>(false, kModeUnset);
    for (modParam<short>* value :
         {&p->thinType, &p->startTangencyType, &p->endTangencyType, &p->profileCount, &p->guideCurveCount})
        *value = modParam<short>(0, kModeUnset);
    for (modParam<double>* value : {&p->thickness1, &p->thickness2, &p->startTangentLength,
                                    &p->endTangentLength, &p->startDirectionValue, &p->endDirectionValue})
        *value = modParam<double>(0.0, kModeUnset);
    p->guideCurveMode = modParam<int>(0, kModeUnset);
    p->guideTangencyTypes.mode = kModeUnset;
    p->guideCurveKinds.mode = kModeUnset;
}

void dnLoftList::FindRecordFromDialog() {
    const kvUIFindLoft& d = *m_findDialog;
    modKvLoft* p = LoftParams(m_findRecord.get());
    p->isBoss = modParam<bool>(m_kind == 1, kModeUnset);
    const bool thin = d.thinFeature != 0;
    p->isThin = modParam<bool>(thin, kModeEqual);
    p->thickness1 = thin ? d.thickness.GetDoubleParam() : modParam<double>(0.0, kModeUnset);
    SetTangency(p->startTangencyType, p->startTangentLength, d.startConditionIndex, d.startValue);
    SetTangency(p->endTangencyType, p->endTangentLength, d.endConditionIndex, d.endValue);
    SetWall(p->thinType, p->thinReversed, d.thinTypeIndex, d.thinDirectionIndex, kModeUnset);
    p->loftOption = YesNoChoice(d.option639Index, kModeUnset);
    p->isClosed = YesNoChoice(d.option587Index, kModeUnset);
    p->bossOption = YesNoChoice(d.option589Index, kModeUnset);
}

int dnLoftList::CriteriaFromSelection(IFeature* feature) {
    const dnResLoader scope;
    if (!PatternDefinition<ILoftData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modLoft picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvLoft* f = LoftParams(&picked);
    // A loft of the other kind has no criteria in this handler.
    if (f->isBoss.value != (m_kind == 1))
        return 0;
    kvUIFindLoft& d = *m_findDialog;
    d.thinFeature = f->isThin.value ? 1 : 0;
    if (f->isThin.value) {
        d.thickness.m_value = WallTotal(f);
        d.thickness.m_comparison = 3;
    }
    const auto tangency = [](int type, double length, int& choice, dnKvFRSEditGroup& group) {
        choice = type >= 0 && type <= 4 ? type + 1 : 0;
        if (choice != 1) {
            group.m_value = length;
            group.m_comparison = 3;
        }
    };
    tangency(f->startTangencyType.value, f->startTangentLength.value, d.startConditionIndex, d.startValue);
    tangency(f->endTangencyType.value, f->endTangentLength.value, d.endConditionIndex, d.endValue);
    SetWallChoices(d, f);
    d.option639Index = ChoiceOfYesNo(f->loftOption.value);
    d.option589Index = ChoiceOfYesNo(f->bossOption.value);
    d.option587Index = ChoiceOfYesNo(f->isClosed.value);
    FindRecordFromDialog();
    return 1;
}

void dnLoftList::ReplaceRecordFromDialog() {
    const kvUIModifyLoft& d = *m_replaceDialog;
    modKvLoft* r = LoftParams(m_replaceRecord.get());
    r->isBoss = modParam<bool>(m_kind == 1, kModeEqual);
    r->isThin = modParam<bool>(d.thinFeature, kModeEqual);
    r->thickness1 = d.thinFeature ? d.thickness.GetDoubleParam() : modParam<double>(0.0, kModeSkip);
    r->thickness2 = modParam<double>(0.0, kModeSkip);
    const auto tangency = [](modParam<short>& type, modParam<double>& length, modParam<bool>& flag,
                             int choice, const dnKvFRSEditGroup& group) {
        type = choice == 0 ? modParam<short>(0, kModeSkip)
                           : modParam<short>(static_cast<short>(choice - 1), kModeEqual);
        length = choice == 1 ? modParam<double>(0.0, kModeSkip) : group.GetDoubleParam();
        flag = modParam<bool>(false, kModeSkip);
    };
    tangency(r->startTangencyType, r->startTangentLength, r->startTangencyFlag, d.startConditionIndex,
             d.startValue);
    tangency(r->endTangencyType, r->endTangentLength, r->endTangencyFlag, d.endConditionIndex, d.endValue);
    SetWall(r->thinType, r->thinReversed, d.thinTypeIndex, d.thinDirectionIndex, kModeSkip);
    r->loftOption = YesNoChoice(d.option557Index, kModeSkip);
    r->isClosed = YesNoChoice(d.option554Index, kModeSkip);
    r->bossOption = YesNoChoice(d.option567Index, kModeSkip);
}

int dnLoftList::EditReplaceValues() {
    kvUIModifyLoft& d = *m_replaceDialog;
    d.thinFeature = m_findDialog->thinFeature != 0;
    const int n = m_selected.GetSize();
    if (const modKvLoft* f = n > 0 ? LoftParams(*m_selected.ElementAt(0)) : nullptr) {
        d.blankValues = n > 1;
        if (d.thinFeature)
            d.thickness.m_value = WallTotal(f);
        if (n == 1) {
            if (d.thinFeature)
                SetWallChoices(d, f);
            const auto tangency = [](int type, double length, int& choice, dnKvFRSEditGroup& group) {
                choice = type == 0 ? 1 : type == 1 ? 2 : 0;
                group.m_value = type >= 1 && type <= 4 ? length : 1.0;
            };
            tangency(f->startTangencyType.value, f->startTangentLength.value, d.startConditionIndex,
                     d.startValue);
            tangency(f->endTangencyType.value, f->endTangentLength.value, d.endConditionIndex, d.endValue);
            d.option557Index = ChoiceOfYesNo(f->loftOption.value);
            d.option554Index = ChoiceOfYesNo(f->isClosed.value);
            d.option567Index = ChoiceOfYesNo(f->bossOption.value);
        }
    }
    d.startValueRequired = d.endValueRequired = false;
    for (int i = 0; i < m_found.GetSize(); ++i) {
        const modKvLoft* p = LoftParams(*m_found.ElementAt(i));
        d.startValueRequired = d.startValueRequired || (p && p->startTangencyType.value == 0);
        d.endValueRequired = d.endValueRequired || (p && p->endTangencyType.value == 0);
    }
    const dnResLoader scope;
    if (d.DoModal() != IDOK)
        return 0;
    ReplaceRecordFromDialog();
    return 1;
}

void dnLoftList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2931u, 2944u, 2932u, 2945u, 2934u, 2950u, 2723u, 2712u})
        (void)dnfrsText(id);
}

void dnLoftList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvLoft* p = LoftParams(record);
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(TangencyText(p->startTangencyType.value));
    texts.Add(TangentLengthText(p->startTangencyType.value, p->startTangentLength.value));
    texts.Add(TangencyText(p->endTangencyType.value));
    texts.Add(TangentLengthText(p->endTangencyType.value, p->endTangentLength.value));
    texts.Add(p->guideCurveCount.value > 0 ? CountText(p->guideCurveCount.value) : dnfrsText(2740));
    AddWallTexts(texts, p, record, mode);
    InsertResultItem(texts, row, mode);
}

// ---- sweeps ----

namespace {

constexpr short kOrientations[] = {0, 1, 2, 3, 8, 9};

/// The orientation choice of the find dialog (0 any, 1 to 6) of a type; 0 for another type.
int OrientationChoice(int type) {
    for (int i = 0; i < 6; ++i)
        if (kOrientations[i] == type)
            return i + 1;
    return 0;
}

/// The guide curve choice (0 any, 1 with guide curves, 2 without) as a criterion on the count.
modParam<short> GuideCurveCriterion(int choice) {
    return modParam<short>(0, choice == 0 ? kModeUnset : choice == 1 ? kModeLess : kModeEqual);
}

} // namespace

modKvSweep* SweepParams(modFeature* record) {
    return record ? dynamic_cast<modKvSweep*>(record->parameters) : nullptr;
}

void dnSweepList::ClearCriteria(modFeature* record) const {
    modKvSweep* p = SweepParams(record);
    p->isBoss = modParam<bool>(m_kind == 1, kModeEqual);
    p->isThin = modParam<bool>(false, kModeEqual);
    p->secondOptionApplies = p->guideOptionApplies = modParam<bool>(true, kModeUnset);
    for (modParam<short>* value :
         {&p->orientationType, &p->startTangencyType, &p->endTangencyType, &p->thinType, &p->guideCurveCount})
        *value = modParam<short>(0, kModeUnset);
    for (modParam<bool>* flag :
         {&p->sweepOption, &p->secondOption, &p->bossOption, &p->guideOption, &p->thinReversed})
        *flag = modParam<bool>(false, kModeUnset);
    for (modParam<double>* value : {&p->twistValue, &p->thickness1, &p->thickness2})
        *value = modParam<double>(0.0, kModeUnset);
    p->sweepMode = modParam<int>(0, kModeUnset);
}

void dnSweepList::FindRecordFromDialog() {
    const kvUIFindSweep& d = *m_findDialog;
    modKvSweep* p = SweepParams(m_findRecord.get());
    p->isBoss = modParam<bool>(m_kind == 1, kModeEqual);
    const bool thin = d.thinFeature != 0;
    p->isThin = modParam<bool>(thin, kModeEqual);
    p->thickness1 = thin ? d.thickness.GetDoubleParam() : modParam<double>(0.0, kModeUnset);
    const int orientation = d.choice535Index;
    p->orientationType = orientation >= 1 && orientation <= 6
                             ? modParam<short>(kOrientations[orientation - 1], kModeEqual)
                             : modParam<short>(0, kModeUnset);
    const auto tangency = [](int choice, int last) {
        return choice >= 1 && choice <= last + 1 ? modParam<short>(static_cast<short>(choice - 1), kModeEqual)
                                                 : modParam<short>(0, kModeUnset);
    };
    p->startTangencyType = tangency(d.choice542Index, 3);
    p->endTangencyType = tangency(d.choice543Index, 2);
    SetWall(p->thinType, p->thinReversed, d.thinTypeIndex, d.thinDirectionIndex, kModeUnset);
    p->sweepOption = YesNoChoice(d.option541Index, kModeUnset);
    p->secondOption = YesNoChoice(d.option546Index, kModeUnset);
    p->guideOption = YesNoChoice(d.option536Index, kModeUnset);
    p->bossOption = YesNoChoice(d.option537Index, kModeUnset);
    // A set option also asks that the option applies to the sweep.
    p->secondOptionApplies = modParam<bool>(true, d.option546Index != 0 ? kModeEqual : kModeUnset);
    p->guideOptionApplies = modParam<bool>(true, d.option536Index != 0 ? kModeEqual : kModeUnset);
    p->guideCurveCount = GuideCurveCriterion(d.choice538Index);
}

int dnSweepList::CriteriaFromSelection(IFeature* feature) {
    const dnResLoader scope;
    if (!PatternDefinition<ISweepData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modSweep picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvSweep* f = SweepParams(&picked);
    // A sweep of the other kind has no criteria in this handler.
    if (f->isBoss.value != (m_kind == 1))
        return 0;
    kvUIFindSweep& d = *m_findDialog;
    d.thinFeature = f->isThin.value ? 1 : 0;
    if (f->isThin.value) {
        d.thickness.m_value = WallTotal(f);
        d.thickness.m_comparison = 3;
    }
    d.choice535Index = OrientationChoice(f->orientationType.value);
    const int start = f->startTangencyType.value, end = f->endTangencyType.value;
    d.choice542Index = start >= 0 && start <= 3 ? start + 1 : 0;
    d.choice543Index = end >= 0 && end <= 2 ? end + 1 : 0;
    SetWallChoices(d, f);
    d.option541Index = ChoiceOfYesNo(f->sweepOption.value);
    d.option546Index = ChoiceOfYesNo(f->secondOption.value);
    d.option537Index = ChoiceOfYesNo(f->bossOption.value);
    d.option536Index = 0;
    d.choice538Index = f->guideCurveCount.value > 0 ? 1 : 2;
    FindRecordFromDialog();
    return 1;
}

void dnSweepList::ReplaceRecordFromDialog() {
    const kvUIModifySweep& d = *m_replaceDialog;
    modKvSweep* r = SweepParams(m_replaceRecord.get());
    r->isBoss = modParam<bool>(m_kind == 1, kModeEqual);
    r->isThin = modParam<bool>(d.thinFeature, kModeEqual);
    r->thickness1 = d.thinFeature ? d.thickness.GetDoubleParam() : modParam<double>(0.0, kModeSkip);
    r->thickness2 = modParam<double>(0.0, kModeSkip);
    static const short kModifyOrientations[] = {0, 1, 8, 9};
    const int orientation = d.choice535Index;
    r->orientationType = orientation >= 1 && orientation <= 4
                             ? modParam<short>(kModifyOrientations[orientation - 1], kModeEqual)
                             : modParam<short>(0, kModeSkip);
    const auto tangency = [](int choice) {
        return choice == 1 || choice == 2 ? modParam<short>(static_cast<short>(choice - 1), kModeEqual)
                                          : modParam<short>(0, kModeSkip);
    };
    r->startTangencyType = tangency(d.choice542Index);
    r->endTangencyType = tangency(d.choice543Index);
    SetWall(r->thinType, r->thinReversed, d.thinTypeIndex, d.thinDirectionIndex, kModeSkip);
    r->sweepOption = YesNoChoice(d.option541Index, kModeSkip);
    r->secondOption = YesNoChoice(d.option546Index, kModeSkip);
    r->bossOption = YesNoChoice(d.option537Index, kModeSkip);
    r->guideOption = YesNoChoice(d.option536Index, kModeSkip);
}

int dnSweepList::EditReplaceValues() {
    kvUIModifySweep& d = *m_replaceDialog;
    d.thinFeature = m_findDialog->thinFeature != 0;
    const int n = m_selected.GetSize();
    if (const modKvSweep* f = n > 0 ? SweepParams(*m_selected.ElementAt(0)) : nullptr) {
        d.blankValues = n > 1;
        if (d.thinFeature)
            d.thickness.m_value = WallTotal(f);
        if (n == 1) {
            if (d.thinFeature)
                SetWallChoices(d, f);
            const int orientation = f->orientationType.value;
            d.choice535Index = orientation == 0   ? 1
                               : orientation == 1 ? 2
                               : orientation == 8 ? 3
                               : orientation == 9 ? 4
                                                  : 0;
            const auto tangency = [](int type) { return type == 0 ? 1 : type == 1 ? 2 : 0; };
            d.choice542Index = tangency(f->startTangencyType.value);
            d.choice543Index = tangency(f->endTangencyType.value);
            d.option541Index = ChoiceOfYesNo(f->sweepOption.value);
            d.option546Index = ChoiceOfYesNo(f->secondOption.value);
            d.option537Index = ChoiceOfYesNo(f->bossOption.value);
            d.option536Index = ChoiceOfYesNo(f->guideOption.value);
            d.option536Enabled = f->sweepMode.value == 1;
        }
    }
    const dnResLoader scope;
    if (d.DoModal() != IDOK)
        return 0;
    ReplaceRecordFromDialog();
    return 1;
}

void dnSweepList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2933u, 2931u, 2932u, 2934u, 2950u, 2723u, 2712u})
        (void)dnfrsText(id);
}

void dnSweepList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvSweep* p = SweepParams(record);
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    static const UINT kOrientationTexts[] = {2940, 2941, 2942, 2943, 3031, 3032};
    const int orientation = OrientationChoice(p->orientationType.value);
    static const UINT kTangencyTexts[] = {2936, 2937, 2938, 2939};
    const auto tangency = [](int type) {
        return type >= 0 && type <= 3 ? dnfrsText(kTangencyTexts[type]) : CString();
    };
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(orientation > 0 ? dnfrsText(kOrientationTexts[orientation - 1]) : CString());
    texts.Add(tangency(p->startTangencyType.value));
    texts.Add(tangency(p->endTangencyType.value));
    texts.Add(p->guideCurveCount.value > 0 ? CountText(p->guideCurveCount.value) : dnfrsText(2740));
    AddWallTexts(texts, p, record, mode);
    InsertResultItem(texts, row, mode);
}
