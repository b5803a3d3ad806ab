#include "tools/featurebrush/painters/fptAdapterSupport.h"

#include "featurewrappers/modKvSmWrappers.h"

modKvfptAdapter::~modKvfptAdapter() {
    ClearParams();
    delete feature;
    feature = nullptr;
}

void fptAddRows(modfptFeature* painter, std::initializer_list<fptRow> rows) {
    for (const fptRow& row : rows)
        painter->AddParam(row.text, row.id, row.valueType, row.kind, row.switchId, row.valueTexts)->enabled =
            row.enabled;
}

fptValueTexts::fptValueTexts(std::initializer_list<std::pair<int, int>> entries) {
    for (const auto& [value, message] : entries)
        SetAt(value, message);
}

void fptLoadDouble(modfptFeature* painter, int id, double value) {
    if (modfptParam* p = painter->FindParam(id))
        p->SetDouble(value);
}

void fptLoadFlag(modfptFeature* painter, int id, bool value) {
    if (modfptParam* p = painter->FindParam(id))
        p->SetByte(value ? 1 : 0);
}

void fptLoadInt(modfptFeature* painter, int id, int value) {
    if (modfptParam* p = painter->FindParam(id))
        p->SetInt(value);
}

void fptLoadShort(modfptFeature* painter, int id, short value) {
    if (modfptParam* p = painter->FindParam(id))
        p->SetShort(value);
}

void fptLoadText(modfptFeature* painter, int id, const CString& value) {
    if (modfptParam* p = painter->FindParam(id))
        p->SetString(value);
}

void fptLoadIntArray(modfptFeature* painter, int id, const DNFpArray<int>& value) {
    if (modfptParam* p = painter->FindParam(id))
        p->SetLongArray(value);
}

namespace {

/// The value of parameter `id` as `read` gives it (0 without one) and its state into `member`.
template <class T, class Read>
bool Store(const modfptFeature* painter, int id, modParam<T>& member, Read read) {
    const modfptParam* p = painter->FindParam(id);
    if (!p)
        return false;
    member.value = read(*p);
    member.mode = p->state;
    return true;
}

} // namespace

bool fptStoreDouble(const modfptFeature* painter, int id, modParam<double>& member) {
    return Store(painter, id, member,
                 [](const modfptParam& p) { return p.GetDouble() ? *p.GetDouble() : 0.0; });
}

bool fptStoreFlag(const modfptFeature* painter, int id, modParam<bool>& member) {
    return Store(painter, id, member, [](const modfptParam& p) { return p.GetIntegral() != 0; });
}

bool fptStoreInt(const modfptFeature* painter, int id, modParam<int>& member) {
    return Store(painter, id, member, [](const modfptParam& p) { return p.GetIntegral(); });
}

bool fptStoreShort(const modfptFeature* painter, int id, modParam<short>& member) {
    return Store(painter, id, member,
                 [](const modfptParam& p) { return static_cast<short>(p.GetIntegral()); });
}

bool fptStoreText(const modfptFeature* painter, int id, modParam<CString>& member) {
    return Store(painter, id, member,
                 [](const modfptParam& p) { return p.GetString() ? *p.GetString() : CString(); });
}

bool fptStoreIntArray(const modfptFeature* painter, int id, modParam<DNFpArray<int>>& member) {
    const modfptParam* p = painter->FindParam(id);
    if (!p)
        return false;
    member.value.RemoveAll();
    if (const DNFpArray<int>* items = p->GetLongArray())
        for (int i = 0; i < items->GetSize(); ++i)
            member.value.Add(*items->ElementAt(i));
    member.mode = p->state;
    return true;
}

int fptValueOf(const modfptFeature* painter, int id) {
    const modfptParam* p = painter ? painter->FindParam(id) : nullptr;
    return p ? p->GetIntegral() : 0;
}

bool fptCopyFrom(const modfptParam* theirs, modfptFeature* copy, int id) {
    modfptParam* mine = copy ? copy->FindParam(id) : nullptr;
    if (!theirs || !mine || !theirs->HasValue())
        return false;
    mine->SetValueFrom(*theirs);
    mine->state = theirs->state;
    return true;
}

void fptSkipInBoth(modfptParam* param, modfptFeature* copy) {
    param->state = fptStateSkip;
    if (modfptParam* copied = copy ? copy->FindParam(param->id) : nullptr)
        copied->state = fptStateSkip;
}

bool fptIsOn(const modfptFeature* painter, int id) {
    const modfptParam* p = painter->FindParam(id);
    return p && p->GetIntegral() != 0;
}

void fptSplitThickness(double total, bool twoWalls, modParam<double>& first, modParam<double>& second) {
    const double t1 = first.value;
    const double t2 = twoWalls ? second.value : 0.0;
    const double sum = t1 + t2;
    if (sum > 0.0) {
        first.value = t1 / sum * total;
        second.value = t2 / sum * total;
    } else {
        first.value = total;
        second.value = 0.0;
    }
    first.mode = second.mode = fptStateSet;
}

bool fptPaintWithinClass(modfptFeature* target, modfptParam* param, modfptFeature* source,
                         modfptFeature* copy, const DNFpArray<int>& ids) {
    if (!param)
        return true;
    const modfptParam* own = source ? source->FindParam(param->id) : nullptr;
    if (!(own && own->HasValue() && param->HasValue() && own->GetIntegral() == param->GetIntegral()))
        fptSkipTypeParams(target, param, copy, ids);
    return true;
}

void fptSkipTypeParams(modfptFeature* target, modfptParam* param, modfptFeature* copy,
                       const DNFpArray<int>& ids) {
    param->state = fptStateSkip;
    if (copy) {
        if (modfptParam* copied = copy->FindParam(param->id))
            copied->state = fptStateSkip;
        copy->UncheckParams(ids);
        copy->SkipParams(ids);
    }
    target->UncheckParams(ids);
    target->SkipParams(ids);
}

void fptTakeSourceType(modfptFeature* target, modfptParam* param, modfptFeature* source, modfptFeature* copy,
                       const DNFpArray<int>& ids) {
    param->state = fptStateSet;
    if (copy) {
        if (modfptParam* copied = copy->FindParam(param->id)) {
            if (const modfptParam* theirs = source ? source->FindParam(param->id) : nullptr)
                copied->SetValueFrom(*theirs);
            copied->state = fptStateSet;
        }
        copy->ReplaceParams(source, ids);
        copy->UncheckParams(ids);
    }
    target->UncheckParams(ids);
}

int fptRecordClass(const modfptFeature* painter) {
    return painter && painter->feature ? static_cast<int>(painter->feature->GetFeatType()) : -1;
}

namespace {

const dnParamLabelMap* AllowanceKindTexts() {
    static const fptValueTexts texts{{1, 616}, {2, 617}, {3, 618}, {4, 745}};
    return &texts;
}

} // namespace

void fptAddAllowanceRows(modfptFeature* painter, const fptAllowanceIds& ids, int switchId) {
    fptAddRows(painter, {
                            {ids.kind, 816, fptMappedLong, switchId < 0 ? fptKindPlain : fptKindSwitchOn,
                             switchId, 1, AllowanceKindTexts()},
                            {ids.onText, 0, fptBool, fptKindPlain, -1, 0},
                            {ids.text, 820, fptString, fptKindSwitchOn, ids.onText},
                            {ids.onNumber1, 0, fptBool, fptKindPlain, -1, 0},
                            {ids.number1, 819, fptDouble, fptKindSwitchOn, ids.onNumber1},
                            {ids.onNumber2, 0, fptBool, fptKindPlain, -1, 0},
                            {ids.number2, 817, fptLength, fptKindSwitchOn, ids.onNumber2},
                            {ids.onNumber3, 0, fptBool, fptKindPlain, -1, 0},
                            {ids.number3, 818, fptLength, fptKindSwitchOn, ids.onNumber3},
                        });
}

void fptLoadAllowance(modfptFeature* painter, const fptAllowanceIds& ids, const modKvBendAllowance* record,
                      bool on) {
    const int kind = record ? record->allowanceType.value : 0;
    const int switches[] = {ids.onText, ids.onNumber1, ids.onNumber2, ids.onNumber3};
    for (int n = 0; n < 4; ++n)
        fptLoadFlag(painter, switches[n], record && on && kind == n + 1);
    if (!record)
        return;
    fptLoadInt(painter, ids.kind, kind);
    fptLoadText(painter, ids.text, record->bendTable.value);
    fptLoadDouble(painter, ids.number1, record->kFactor.value);
    fptLoadDouble(painter, ids.number2, record->bendAllowance.value);
    fptLoadDouble(painter, ids.number3, record->bendDeduction.value);
}

void fptStoreAllowance(const modfptFeature* painter, const fptAllowanceIds& ids, modKvBendAllowance* record) {
    if (!record)
        return;
    fptStoreInt(painter, ids.kind, record->allowanceType);
    fptStoreDouble(painter, ids.number2, record->bendAllowance);
    fptStoreText(painter, ids.text, record->bendTable);
    fptStoreDouble(painter, ids.number1, record->kFactor);
    fptStoreDouble(painter, ids.number3, record->bendDeduction);
}
