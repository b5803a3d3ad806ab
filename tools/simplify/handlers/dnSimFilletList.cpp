/*
 * Searches fillets by kind, radius and a few flags, and puts new values into the selected or found
 * ones. Each dialog is translated into a template record, where the mode beside a value says
 * whether it takes part or is passed over. The chosen kind decides which flags may take part, so
 * it is read first. A replace joins both sides: the new values come from the replace template,
 * while the test for single radii comes from the find dialog as it stands at that moment.
 */
#include "tools/simplify/handlers/dnSimFilletList.h"

#include "host/api/features/IAppliedFeatureData.h"
#include "platform/com/ComPtr.h"

namespace {

constexpr const wchar_t* kFilletType = L"Fillet";

/// The fillet kind of a kind selection (0 any: -1).
int KindOfSelection(int selection) {
    // The kinds offered are 0, 2 and 3. Kind 1 has no entry of its own, so SelectionOfKind turns
    // it into 0, which comes back from here as -1.
    switch (selection) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return -1;
    }
}

int SelectionOfKind(int kind) {
    switch (kind) {
    case 0:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

/// A yes/no list entry as a value with its state: entry 1 yes, 2 no, 0 the list's first entry
/// (any, or keep) which gives `unusedState`.
void SetYesNo(modParam<bool>& param, int entry, bool applies, int unusedState) {
    // `applies` is false when the chosen kind does not use the flag. Entry 2 then still stores
    // false, but with `unusedState`, so it has no effect.
    param.value = entry == 1;
    param.mode = applies && entry != 0 ? kModeEqual : unusedState;
}

int EntryOf(bool value) {
    // Never gives 0, so a flag read from a fillet always becomes a definite yes or no.
    return value ? 1 : 2;
}

} // namespace

modKvFillet* FilletParams(modFeature* record) {
    return record ? dynamic_cast<modKvFillet*>(record->parameters) : nullptr;
}

dnSimFilletList::dnSimFilletList() {
    Reset(*m_findRecord);
    Reset(*m_replaceRecord);
}

void dnSimFilletList::Reset(modFillet& record) {
    modKvFillet* p = FilletParams(&record);
    p->filletType = modParam<int>(0, kModeUnset);
    // At least 0: every fillet's radius meets it.
    p->radius = modParam<double>(0.0, kModeLessEqual);
    p->itemCount = modParam<int>(0, kModeUnset);
    // Neither dialog translation touches this value or edgeCount, so both stay unset in the
    // templates.
    p->multipleRadius = modParam<bool>(false, kModeUnset);
    p->flag51 = modParam<bool>(false, kModeUnset);
    p->flag774 = modParam<bool>(false, kModeUnset);
    p->flag52 = modParam<bool>(false, kModeUnset);
    p->option = modParam<int>(0, kModeUnset);
    p->flag1115 = modParam<bool>(false, kModeUnset);
    p->flag1155 = modParam<bool>(false, kModeUnset);
    p->edgeCount = modParam<int>(0, kModeUnset);
}

void dnSimFilletList::FindTemplateFromDialog() {
    const kvUISimpleFillet& d = *m_findDialog;
    modKvFillet* p = FilletParams(m_findRecord.get());
    const int kind = KindOfSelection(d.filletTypeIndex);
    p->filletType = modParam<int>(kind, kind == -1 ? kModeUnset : kModeEqual);
    // With any kind chosen the radius stays a criterion, though the dialog greys it out.
    p->radius = modParam<double>(d.radius, kind == 3 ? kModeUnset : ComparisonMode(d.cmpRadius));
    // Entry 0 becomes -1 and means any; entry 2 becomes option 1. The option is compared for kind
    // 0 and for any kind, but not for kinds 2 and 3.
    const int choice = d.optionIndex - 1;
    p->option = modParam<int>(choice, choice != -1 && kind != 2 && kind != 3 ? kModeEqual : kModeUnset);
    SetYesNo(p->flag51, d.yesNo1, true, kModeUnset);
    // These two need kind 0 chosen outright: with any kind, -1, they are passed over, unlike the
    // option above.
    SetYesNo(p->flag774, d.yesNo2, kind == 0, kModeUnset);
    SetYesNo(p->flag52, d.yesNo3, kind == 0, kModeUnset);
    SetYesNo(p->flag1115, d.yesNo4, kind == 2, kModeUnset);
    SetYesNo(p->flag1155, d.yesNo5, kind == 2, kModeUnset);
    p->itemCount = modParam<int>(0, kModeUnset);
}

int dnSimFilletList::EditFindCriteria() {
    return RunDialog(*m_findDialog, [this] { FindTemplateFromDialog(); });
}

int dnSimFilletList::CriteriaFromSelection(IFeature* feature) {
    if (!feature)
        return 0;
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<IFilletData> fillet;
    // A feature without fillet data is turned away before the dialog is touched.
    if (FAILED(feature->GetDefinition(definition.GetAddressOf())) || !definition ||
        FAILED(definition.As(fillet)) || !fillet)
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modFillet picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvFillet* p = FilletParams(&picked);
    kvUISimpleFillet& d = *m_findDialog;
    d.filletTypeIndex = SelectionOfKind(p->filletType.value);
    d.radius = p->radius.value;
    d.cmpRadius = 3;
    const int option = p->option.value;
    // Options 0 to 2 move up by one to make room for the any entry, which also takes in every
    // other value.
    d.optionIndex = option >= 0 && option <= 2 ? option + 1 : 0;
    // All five flags are filled in whatever the kind; FindTemplateFromDialog then drops those the
    // kind does not use.
    d.yesNo2 = EntryOf(p->flag774.value);
    d.yesNo3 = EntryOf(p->flag52.value);
    d.yesNo1 = EntryOf(p->flag51.value);
    d.yesNo4 = EntryOf(p->flag1115.value);
    d.yesNo5 = EntryOf(p->flag1155.value);
    FindTemplateFromDialog();
    return 1;
}

void dnSimFilletList::ResetCriteria() {
    Reset(*m_findRecord);
    RenewFindDialog();
}

void dnSimFilletList::PrefillReplaceDialog() {
    // With nothing selected the dialog keeps its earlier values.
    if (m_selected.GetSize() == 0)
        return;
    const modKvFillet* p = FilletParams(*m_selected.ElementAt(0));
    if (!p)
        return;
    kvUISimpleFillet& d = *m_replaceDialog;
    d.blankValues = m_selected.GetSize() > 1;
    d.filletTypeIndex = SelectionOfKind(p->filletType.value);
    d.radius = p->radius.value;
    // Here the index is the option itself, without the find dialog's shift by one: index 0 is
    // option 0, and a negative index means keep.
    d.optionIndex = p->option.value;
    d.yesNo1 = EntryOf(p->flag51.value);
    d.yesNo2 = EntryOf(p->flag774.value);
    d.yesNo3 = EntryOf(p->flag52.value);
    d.yesNo4 = EntryOf(p->flag1115.value);
    d.yesNo5 = EntryOf(p->flag1155.value);
}

void dnSimFilletList::ReplaceTemplateFromDialog() {
    const kvUISimpleFillet& d = *m_replaceDialog;
    modKvFillet* p = FilletParams(m_replaceRecord.get());
    // The template needs the kind even though it is not written, because ReplaceFeatures compares
    // it with the kind of each fillet before handing over values bound to a kind.
    const int kind = KindOfSelection(d.filletTypeIndex);
    // A replace never changes the kind.
    p->filletType = modParam<int>(kind, kModeSkip);
    p->radius = modParam<double>(d.radius, d.radiusGiven ? kModeEqual : kModeSkip);
    p->option = modParam<int>(d.optionIndex, d.optionIndex >= 0 ? kModeEqual : kModeSkip);
    SetYesNo(p->flag51, d.yesNo1, true, kModeSkip);
    SetYesNo(p->flag774, d.yesNo2, kind == 0, kModeSkip);
    SetYesNo(p->flag52, d.yesNo3, kind == 0, kModeSkip);
    SetYesNo(p->flag1115, d.yesNo4, kind == 2, kModeSkip);
    SetYesNo(p->flag1155, d.yesNo5, kind == 2, kModeSkip);
}

int dnSimFilletList::EditReplaceValues() {
    PrefillReplaceDialog();
    return RunDialog(*m_replaceDialog, [this] { ReplaceTemplateFromDialog(); });
}

void dnSimFilletList::ReplaceFeatures(int mode) {
    const modKvFillet* t = FilletParams(m_replaceRecord.get());
    // Needed for fillets with several radii, where only the radii that meet it may change.
    const modParam<double> criterion(m_findDialog->radius, ComparisonMode(m_findDialog->cmpRadius));
    ReplacePass<modFillet>(mode == 1, [&](modFeature* record, bool* refresh) -> modFeature* {
        const modKvFillet* f = FilletParams(record);
        if (!f)
            return nullptr;
        // The new values go into a copy, so whatever is not replaced keeps the fillet's present
        // value and the record itself stays as it is.
        auto work = std::make_unique<modFillet>(nullptr, nullptr);
        work->CopyParams(record);
        modKvFillet* w = FilletParams(work.get());
        const int featureKind = f->filletType.value;
        const int templateKind = t->filletType.value;
        // Values bound to a kind need fillet and template to agree. A template of any kind, -1,
        // enters neither this block nor the one for kind 2, yet still passes on flag51 and the
        // radius.
        if (featureKind == 0 && templateKind == 0) {
            w->option = t->option;
            w->flag774 = t->flag774;
            w->flag52 = t->flag52;
        }
        w->flag51 = t->flag51;
        if (featureKind == 2 && templateKind == 2) {
            w->flag1115 = t->flag1115;
            w->flag1155 = t->flag1155;
        }
        bool matched = false;
        if (featureKind != 3 && templateKind != 3) {
            if (f->itemCount.value <= 0) {
                // The mode comes along with the value, so a radius left blank stays a skip.
                w->radius = t->radius;
            } else {
                dnDoubleArray& radii = w->itemRadii.value;
                for (int i = 0; i < radii.GetSize(); ++i) {
                    double& r = *radii.ElementAt(i);
                    // With a criterion of equal to 2 and a new radius of 3, the radii 2, 5, 2
                    // become 3, 5, 3. A match counts even when the radius is skipped, so the flags
                    // alone can still ask for a refresh.
                    if (MatchParam(criterion, modParam<double>(r)) == 1) {
                        matched = true;
                        if (t->radius.mode != kModeSkip)
                            r = t->radius.value;
                    }
                }
                w->itemRadii.mode = kModeEqual;
                // The single radius follows the first entry, so the two agree; an empty list
                // leaves it alone.
                if (radii.GetSize() > 0)
                    w->radius = modParam<double>(*radii.ElementAt(0), kModeEqual);
            }
        }
        *refresh = f->itemCount.value <= 0 || matched;
        return work.release(); // the pass deletes it
    });
}

void dnSimFilletList::GetRowTexts(modFeature* record, int row, int mode) {
    CStringArray texts;
    texts.Add(record ? record->GetName() : CString());
    InsertResultItem(texts, row, mode);
}

int dnSimFilletList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    // The filter is switched off by false, so the arguments after it are mere fillers.
    return FindPass<modFillet>(includeSuppressed, includeUnsuppressed, kFilletType, false, 0, CString(), 0,
                               0);
}

int dnSimFilletList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                  const CString& valueSource, double tolerancePercent, double reference) {
    return FindPass<modFillet>(includeSuppressed, includeUnsuppressed, kFilletType, true, filterOn,
                               valueSource, tolerancePercent, reference);
}
