#include "tools/featurebrush/painters/modKvfptChamfer.h"

#include "featurewrappers/modKvChamfer.h"
#include "framework/app/dnResLoader.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

enum : int {
    kChamferTypeId = 31,
    kChamferAngleId = 32,
    kChamferDistanceId = 33,
    kChamferFirstId = 34,
    kChamferSecondId = 35,
    kChamferVertex1Id = 36,
    kChamferVertex2Id = 37,
    kChamferVertex3Id = 38,
    kChamferEqualId = 39,
    kChamferOptionId = 40,
};

const dnParamLabelMap* OptionTexts() {
    static const fptValueTexts texts{{1, 1}, {0, 2}};
    return &texts;
}

/// The parameters that exist only for some chamfer types.
DNFpArray<int> TypeDependentIds() {
    return fptIds({kChamferAngleId, kChamferDistanceId, kChamferEqualId, kChamferFirstId, kChamferSecondId,
                   kChamferVertex1Id, kChamferVertex2Id, kChamferVertex3Id});
}

int TypeOf(const modfptParam* param) {
    return param && param->HasValue() ? param->GetIntegral() : -1;
}

bool Convertible(int type) {
    return type == kChamferAngleDistance || type == kChamferDistances;
}

} // namespace

modKvfptChamfer::modKvfptChamfer(IFeature* hostFeature, IModelDoc* document) {
    feature = new modChamfer(hostFeature, document);
}

void modKvfptChamfer::BuildParams() {
    const modKvChamfer* chamfer = fptWrapperOf<modKvChamfer>(this);
    const int type = chamfer ? chamfer->chamferType.value : -1;
    AddParam(533, kChamferTypeId, fptOwnerEnum, fptKindLeading);
    if (type == kChamferAngleDistance) {
        AddParam(535, kChamferDistanceId, fptLength, fptKindPlain);
        AddParam(534, kChamferAngleId, fptAngle, fptKindPlain);
    } else if (type == kChamferDistances) {
        AddParam(536, kChamferEqualId, fptBool, fptKindPlain);
        AddParam(537, kChamferFirstId, fptLength, fptKindPlain);
        AddParam(538, kChamferSecondId, fptLength, fptKindSwitchOff, kChamferEqualId);
    } else if (type == kChamferVertex) {
        AddParam(536, kChamferEqualId, fptBool, fptKindPlain);
        AddParam(537, kChamferVertex1Id, fptLength, fptKindPlain);
        AddParam(538, kChamferVertex2Id, fptLength, fptKindSwitchOff, kChamferEqualId);
        AddParam(539, kChamferVertex3Id, fptLength, fptKindSwitchOff, kChamferEqualId);
    }
    AddParam(758, kChamferOptionId, fptMappedByte, fptKindPlain, -1, OptionTexts());
    modKvfptFeature::BuildParams();
}

void modKvfptChamfer::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvChamfer* chamfer = fptWrapperOf<modKvChamfer>(this);
    if (!chamfer)
        return;
    const int type = chamfer->chamferType.value;
    fptLoadInt(this, kChamferTypeId, type);
    if (type == kChamferAngleDistance) {
        fptLoadDouble(this, kChamferDistanceId, chamfer->distance1.value);
        fptLoadDouble(this, kChamferAngleId, chamfer->angle.value);
    } else if (type == kChamferDistances) {
        fptLoadFlag(this, kChamferEqualId, chamfer->equalDistance.value);
        fptLoadDouble(this, kChamferFirstId, chamfer->distance1.value);
        fptLoadDouble(this, kChamferSecondId, chamfer->distance2.value);
    } else if (type == kChamferVertex) {
        fptLoadFlag(this, kChamferEqualId, chamfer->equalDistance.value);
        fptLoadDouble(this, kChamferVertex1Id, chamfer->vertexDistance1.value);
        fptLoadDouble(this, kChamferVertex2Id, chamfer->vertexDistance2.value);
        fptLoadDouble(this, kChamferVertex3Id, chamfer->vertexDistance3.value);
    }
    fptLoadFlag(this, kChamferOptionId, chamfer->option1.value);
}

void modKvfptChamfer::StoreFeatureValues() {
    modKvChamfer* chamfer = fptWrapperOf<modKvChamfer>(this);
    if (!chamfer)
        return;
    // The type may be the source's now: the copy then holds the source's parameters of it.
    const modfptParam* typeParam = FindParam(kChamferTypeId);
    const int type = TypeOf(typeParam);
    if (typeParam) {
        chamfer->chamferType.value = type;
        chamfer->chamferType.mode = typeParam->state;
    }
    if (type == kChamferAngleDistance) {
        fptStoreDouble(this, kChamferAngleId, chamfer->angle);
        fptStoreDouble(this, kChamferDistanceId, chamfer->distance1);
    } else if (type == kChamferDistances) {
        fptStoreFlag(this, kChamferEqualId, chamfer->equalDistance);
        fptStoreDouble(this, kChamferFirstId, chamfer->distance1);
        fptStoreDouble(this, kChamferSecondId, chamfer->distance2);
    } else if (type == kChamferVertex) {
        fptStoreFlag(this, kChamferEqualId, chamfer->equalDistance);
        fptStoreDouble(this, kChamferVertex1Id, chamfer->vertexDistance1);
        fptStoreDouble(this, kChamferVertex2Id, chamfer->vertexDistance2);
        fptStoreDouble(this, kChamferVertex3Id, chamfer->vertexDistance3);
    }
    fptStoreFlag(this, kChamferOptionId, chamfer->option1);
}

bool modKvfptChamfer::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSet;
    return true;
}

bool modKvfptChamfer::PaintLeadingParams(modfptParam* param, modfptFeature* source,
                                         modfptFeature* targetCopy) {
    if (!param || !targetCopy)
        return true;
    const modfptParam* sourceType = source ? source->FindParam(kChamferTypeId) : nullptr;
    const int a = TypeOf(sourceType);
    const int b = TypeOf(param);
    if (sourceType && a == b)
        return true;
    if (sourceType && Convertible(a) && Convertible(b))
        fptTakeSourceType(this, param, source, targetCopy, TypeDependentIds());
    else
        // No source type, or a change to or from a vertex chamfer (or an unknown code): neither the
        // type nor any value of a type is painted.
        fptSkipTypeParams(this, param, targetCopy, TypeDependentIds());
    return true;
}

void modKvfptChamfer::GetEnumText(CString& text, int value) {
    text.Empty();
    if (value >= kChamferAngleDistance && value <= kChamferVertex) {
        dnResLoader scope;
        text = dnLoadToolText(539 + value);
    }
}
