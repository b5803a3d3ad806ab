/*
 * Mirrors a host rib definition in parameters that can be read, written back, copied and compared.
 * Constructing a record creates its parameter object, which takes hold of the definition and reads
 * it at once. Copying changes the parameters alone; the host sees new values when WriteParams puts
 * them into the definition and applies it. Comparison works on the stored values of both records
 * and does not go back to the host. The rib type and subtype travel through a second interface
 * that a definition may lack.
 */
#include "featurewrappers/modKvRib.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "host/api/features/ICoreFeatureData.h"

namespace {

constexpr int kMapRibType = 87;
constexpr int kMapRibSubType = 88;
constexpr int kMapRibSideCode = 89;

// Gives null for a null record and also for a record whose parameters belong to another feature
// type, so callers need a single test.
modKvRib* RibOf(modFeature* record) {
    return record ? dynamic_cast<modKvRib*>(record->parameters) : nullptr;
}

// The HRESULT is not looked at: an empty pointer tells the caller that the interface is absent.
// `data` must not be null.
kv::ComPtr<IRibData2> SecondInterface(IRibData* data) {
    kv::ComPtr<IRibData2> second;
    data->QueryInterface(IID_IRibData2, reinterpret_cast<void**>(second.GetAddressOf()));
    return second;
}

} // namespace

modRib::modRib(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvRib(this));
}

modKvRib::modKvRib(modFeature* record) : modKvFeature(record) {
    // Attach adopts the pointer without a further AddRef. The cast depends on the IID naming the
    // same interface as the cast type, so change both together.
    definition.Attach(static_cast<IRibData*>(QueryDefinition(record, IID_IRibData)));
    modKvRib::ReadParams();
}

modKvRib::~modKvRib() = default;

bool modKvRib::ReadParams() {
    IRibData* d = definition;
    if (!d)
        return false;
    // The out value starts as the current parameter value, so a getter that fails without writing
    // leaves the parameter as it was.
    auto readFlag = [d](HRESULT (IRibData::*getter)(VARIANT_BOOL*), modParam<bool>& target) {
        VARIANT_BOOL value = target.value ? 1 : 0;
        (d->*getter)(&value);
        // Automation's true is -1, not 1, hence the test against zero.
        target.value = value != 0;
    };
    readFlag(&IRibData::get_DraftOn, angleFlag);
    readFlag(&IRibData::get_DraftOutward, angleOption);
    readFlag(&IRibData::get_FlipMaterialSide, flag81);
    readFlag(&IRibData::get_SideA, sideA);
    readFlag(&IRibData::get_SideB, sideB);
    d->get_DraftAngle(&angle.value);
    d->get_Thickness(&thickness.value);
    if (kv::ComPtr<IRibData2> second = SecondInterface(d)) {
        // LONG and int are distinct types, so the address of an int value cannot go to the getter
        // directly.
        LONG type = ribType.value;
        second->get_RibType(&type);
        ribType.value = type;
        if (type == 1) {
            LONG subType = ribSubType.value;
            second->get_RibSubType(&subType);
            ribSubType.value = subType;
        }
    }
    // Side A is tested first, so a rib with both sides set gets 2.
    sideCode.value = sideA.value ? 2 : sideB.value ? 1 : 0;
    return true;
}

bool modKvRib::WriteParams() {
    IRibData* d = definition;
    if (!d)
        return false;
    // A value the definition refuses (a thickness of zero) fails the write instead of applying
    // the definition without it.
    bool accepted = true;
    // The argument is evaluated before the lambda runs, so a refused value does not stop the later
    // setters; `accepted` stays false once it has become false.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(d->put_DraftOn(angleFlag.value ? 1 : 0));
    put(d->put_DraftOutward(angleOption.value ? 1 : 0));
    put(d->put_FlipMaterialSide(flag81.value ? 1 : 0));
    put(d->put_SideA(sideA.value ? 1 : 0));
    put(d->put_SideB(sideB.value ? 1 : 0));
    put(d->put_DraftAngle(angle.value));
    put(d->put_Thickness(thickness.value));
    if (kv::ComPtr<IRibData2> second = SecondInterface(d)) {
        put(second->put_RibType(ribType.value));
        put(second->put_RibSubType(ribSubType.value));
    }
    return ApplyDefinition(d, accepted);
}

// The draft check comes after the copies because it must judge the angle this rib ends up with:
// flag true and angle 0.0 leave the flag false.
void modKvRib::CopyParams(modFeature* source) {
    modKvRib* s = RibOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(angleFlag, s->angleFlag);
    CopyUnlessSkipped(angleOption, s->angleOption);
    CopyUnlessSkipped(flag81, s->flag81);
    CopyUnlessSkipped(sideA, s->sideA);
    CopyUnlessSkipped(sideB, s->sideB);
    CopyUnlessSkipped(angle, s->angle);
    CopyUnlessSkipped(thickness, s->thickness);
    // A draft switched on with no angle is no draft.
    if (-kParamTolerance < angle.value && angle.value < kParamTolerance)
        angleFlag.value = false;
}

double modKvRib::CompareParams(modFeature* other, dnCompareList* list) {
    modKvRib* o = RibOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    const int angleKind = kRowKindAngle;
    const int lengthKind = kRowKindLength;
    CompareParam(kMsgRibAngleFlag, angleFlag, o->angleFlag, list, &c, &e, 0);
    // The draft rows need a draft on both sides. With it on in one rib only, the flag row alone
    // records the difference.
    if (angleFlag.value && o->angleFlag.value) {
        CompareParam(kMsgRibAngle, angle, o->angle, list, &c, &e, 0, &angleKind);
        CompareParam(kMsgRibAngleOption, angleOption, o->angleOption, list, &c, &e, 0);
    }
    CompareParam(kMsgRibFlag81, flag81, o->flag81, list, &c, &e, 0);
    CompareEnumParam(kMsgRibSideCode, sideCode, o->sideCode, list, &c, &e, GetParamLabelMap(kMapRibSideCode),
                     -1);
    CompareEnumParam(kMsgRibType, ribType, o->ribType, list, &c, &e, GetParamLabelMap(kMapRibType), -1);
    // The subtype is read for type 1 alone, so for other types it may hold an older value that
    // must not count.
    if (ribType.value == 1 && o->ribType.value == 1)
        CompareEnumParam(kMsgRibSubType, ribSubType, o->ribSubType, list, &c, &e,
                         GetParamLabelMap(kMapRibSubType), -1);
    CompareParam(kMsgRibThickness, thickness, o->thickness, list, &c, &e, 0, &lengthKind);
    return ScoreOf(c, e);
}
