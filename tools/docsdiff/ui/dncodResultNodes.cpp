#include "tools/docsdiff/ui/dncodResultNodes.h"

#include "comparebase/dnfdfAppHooks.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "tools/docsdiff/dnResMap.h"
#include "tools/docsdiff/properties/PropItem.h"
#include "tools/docsdiff/ui/dncodUnits.h"

#include <memory>

namespace {

template <typename Unit> void Configure(Unit& unit, const dncodUnitContext& context) {
    unit.ApplyLengthOptions(context.length);
}

/// The two value texts of a row of the unit kinds 1 to 6.
void UnitTexts(const dnCompareInfo* row, double a, double b, const dncodUnitContext& context, CString& text1,
               CString& text2) {
    switch (row->kind) {
    case kUnitAngle: {
        dnKvAngleUnit unit(context.app);
        unit.ApplyAngleOptions(context.angle);
        text1 = unit.ValueToText(a, 1, 0);
        text2 = unit.ValueToText(b, 1, 0);
        break;
    }
    case kUnitLength: {
        dnKvLengthUnit unit(context.app);
        Configure(unit, context);
        text1 = unit.ValueToText(a, 1, 0);
        text2 = unit.ValueToText(b, 1, 0);
        break;
    }
    case kUnitPlain: {
        dnKvPerLengthUnit unit(context.app);
        Configure(unit, context);
        text1 = unit.FormatPerLength(a, CString());
        text2 = unit.FormatPerLength(b, CString());
        break;
    }
    case kUnitMass: {
        dnKvMassUnit unit(context.app);
        Configure(unit, context);
        const CString label = dncodMassLabel(unit.GetUnitType());
        text1 = unit.FormatMass(a, label);
        text2 = unit.FormatMass(b, label);
        break;
    }
    case kUnitVolume: {
        dnKvLengthUnit unit(context.app);
        Configure(unit, context);
        text1 = unit.FormatVolume(a);
        text2 = unit.FormatVolume(b);
        break;
    }
    case kUnitDensity: {
        dnKvDensityUnit unit(context.app);
        Configure(unit, context);
        const CString label = dncodDensityLabel(unit.GetUnitType());
        text1 = unit.FormatDensity(a, label);
        text2 = unit.FormatDensity(b, label);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool dncodShownValuesEqual(int unitKind, double first, double second) {
    dnTplCompareInfo<double> row{modParam<double>(first), modParam<double>(second)};
    row.kind = unitKind;
    CString text1, text2;
    dncodValueTexts(&row, dncodCurrentUnitContext(), text1, text2);
    return !text1.IsEmpty() && text1 == text2;
}

bool dncodRecordInts(const dnCompareInfo* record, int& first, int& second) {
    const auto* ints = dynamic_cast<const dnTplCompareInfo<int>*>(record);
    if (!ints)
        return false;
    first = ints->first.value;
    second = ints->second.value;
    return true;
}

void dncodValueTexts(const dnCompareInfo* row, const dncodUnitContext& context, CString& text1,
                     CString& text2) {
    double a = 0.0, b = 0.0;
    if (row->kind >= kUnitLength && row->kind <= kUnitDensity && fdf::RecordDoubles(row, a, b)) {
        UnitTexts(row, a, b, context, text1, text2);
        return;
    }
    text1 = row->GetValueText(0);
    text2 = row->GetValueText(1);
}

void dncodInsertDiffRows(dnBaseNode& node, CListCtrl* list, const dnCompareList* rows,
                         const dncodUnitContext& context) {
    if (!list || !rows)
        return;
    const dnResLoader scope;
    for (int i = 0; i < rows->GetSize(); ++i) {
        const dnCompareInfo* row = *rows->ElementAt(i);
        if (!row)
            continue;
        const int index = list->GetItemCount();
        CString texts[4] = {row->name, CString(), CString(), row->group};
        int first = 0, second = 0;
        if (row->kind == kUnitColour && dncodRecordInts(row, first, second)) {
            auto* colours =
                new dnVoziRadoListCtrlColorData{static_cast<COLORREF>(first), static_cast<COLORREF>(second)};
            dnBaseNode::InsertColorItem(list, row->name, colours, row->group, index);
            continue;
        }
        if (row->kind == kUnitPicture && dncodRecordInts(row, first, second)) {
            node.InsertListRow(list, row->name, GetMessageBitmapNumber(first), GetMessageBitmapNumber(second),
                               row->group, index);
            continue;
        }
        dncodValueTexts(row, context, texts[1], texts[2]);
        node.InsertTextRow(list, texts, index);
    }
}

void dnNode::InsertDiffDetails(CListCtrl* list, const DNFpArray<dnCompareInfo*>* rows) {
    if (!list || !rows || rows->GetSize() == 0)
        return;
    dncodInsertDiffRows(*this, list, rows, dncodCurrentUnitContext());
}

void dnPropNode::OnSelected(dnptrWrapper, CListCtrl* list) {
    if (list)
        InsertDiffDetails(list, m_pRows);
}

dncodUnitContext dncodCurrentUnitContext() {
    dncodUnitContext context;
    if (CKvApp* app = dnResLoader::GetApplication())
        context.app = app->GetHostApp();
    // The unit settings are the ones the comparison tools share, kept by Compare Features.
    const dnfdfAppHooks* features = dnfdfGetAppHooks();
    if (!features)
        return context;
    if (std::unique_ptr<dnLengthUnitOpt> length{features->LengthUnitOpt()})
        context.length = *length;
    if (std::unique_ptr<dnAngleUnitOpt> angle{features->AngleUnitOpt()})
        context.angle = *angle;
    return context;
}
