#include "tools/featurebrush/painters/modKvfptShellScale.h"

#include "featurewrappers/modKvScale.h"
#include "featurewrappers/modKvShell.h"

namespace {

enum : int {
    kShellThickness = 428,
    kShellOutward = 429,

    kScaleType = 435,
    kScaleUniform = 436,
    kScaleFactor = 437,
    kScaleFactorX = 438,
    kScaleFactorY = 439,
    kScaleFactorZ = 440,
};

const dnParamLabelMap* ShellFlagTexts() {
    static const fptValueTexts texts{{1, 589}, {0, 590}};
    return &texts;
}

const dnParamLabelMap* ScaleTypeTexts() {
    static const fptValueTexts texts{{0, 269}, {1, 270}, {2, 271}};
    return &texts;
}

const DNFpArray<int>& FactorIds() {
    static const DNFpArray<int> ids = fptIds({kScaleFactor, kScaleFactorX, kScaleFactorY, kScaleFactorZ});
    return ids;
}

} // namespace

// ---- shell ----

modKvfptShell::modKvfptShell(IFeature* hostFeature, IModelDoc* document) {
    feature = new modShell(hostFeature, document);
}

void modKvfptShell::BuildParams() {
    fptAddRows(this, {
                         {kShellThickness, 669, fptLength},
                         {kShellOutward, 670, fptMappedByte, fptKindPlain, -1, 1, ShellFlagTexts()},
                     });
    modKvfptFeature::BuildParams();
}

// The wrapper's `outward` is the flag it reads right after the thickness.
void modKvfptShell::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvShell* shell = fptWrapperOf<modKvShell>(this);
    if (!shell)
        return;
    fptLoadDouble(this, kShellThickness, shell->thickness.value);
    fptLoadFlag(this, kShellOutward, shell->outward.value);
}

void modKvfptShell::StoreFeatureValues() {
    modKvShell* shell = fptWrapperOf<modKvShell>(this);
    if (!shell)
        return;
    fptStoreDouble(this, kShellThickness, shell->thickness);
    fptStoreFlag(this, kShellOutward, shell->outward);
}

// ---- scale ----

modKvfptScale::modKvfptScale(IFeature* hostFeature, IModelDoc* document) {
    feature = new modScale(hostFeature, document);
}

void modKvfptScale::BuildParams() {
    fptAddRows(this, {
                         {kScaleType, 671, fptMappedLong, fptKindCustom, -1, 1, ScaleTypeTexts()},
                         {kScaleUniform, 672, fptOwnerEnum, fptKindLeading},
                     });
    const modKvScale* scale = fptWrapperOf<modKvScale>(this);
    if (scale && scale->uniform.value)
        fptAddRows(this, {{kScaleFactor, 673, fptDouble, fptKindSwitchOn, kScaleUniform}});
    else
        fptAddRows(this, {
                             {kScaleFactorX, 674, fptDouble, fptKindSwitchOff, kScaleUniform},
                             {kScaleFactorY, 675, fptDouble, fptKindSwitchOff, kScaleUniform},
                             {kScaleFactorZ, 676, fptDouble, fptKindSwitchOff, kScaleUniform},
                         });
}

void modKvfptScale::LoadValues() {
    const modKvScale* scale = fptWrapperOf<modKvScale>(this);
    if (!scale)
        return;
    fptLoadInt(this, kScaleType, scale->scaleType.value);
    fptLoadInt(this, kScaleUniform, scale->uniform.value ? 1 : 0);
    if (fptValueOf(this, kScaleUniform) != 0) {
        fptLoadDouble(this, kScaleFactor, scale->factorX.value);
    } else {
        fptLoadDouble(this, kScaleFactorX, scale->factorX.value);
        fptLoadDouble(this, kScaleFactorY, scale->factorY.value);
        fptLoadDouble(this, kScaleFactorZ, scale->factorZ.value);
    }
}

void modKvfptScale::StoreFeatureValues() {
    modKvScale* scale = fptWrapperOf<modKvScale>(this);
    if (!scale)
        return;
    fptStoreInt(this, kScaleType, scale->scaleType);
    fptStoreFlag(this, kScaleUniform, scale->uniform);
    if (fptValueOf(this, kScaleUniform) != 0) {
        for (modParam<double>* factor : {&scale->factorX, &scale->factorY, &scale->factorZ})
            fptStoreDouble(this, kScaleFactor, *factor);
    } else {
        fptStoreDouble(this, kScaleFactorX, scale->factorX);
        fptStoreDouble(this, kScaleFactorY, scale->factorY);
        fptStoreDouble(this, kScaleFactorZ, scale->factorZ);
    }
}

bool modKvfptScale::InitCustomParam(modfptParam* param) {
    if (param && param->id == kScaleType)
        param->state = fptStateSet;
    return true;
}

bool modKvfptScale::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSet;
    return true;
}

bool modKvfptScale::PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!source || !targetCopy)
        return false;
    if (!param || param->id != kScaleType)
        return true;
    const modfptParam* theirs = source->FindParam(kScaleType);
    if (!theirs) {
        fptSkipInBoth(param, targetCopy);
        return true;
    }
    if (static_cast<unsigned>(theirs->GetIntegral()) > 1)
        return true;
    fptCopyFrom(theirs, targetCopy, kScaleType);
    return true;
}

bool modKvfptScale::PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!param || param->id != kScaleUniform)
        return true;
    const modfptParam* theirs = source ? source->FindParam(kScaleUniform) : nullptr;
    if (!theirs) {
        fptSkipTypeParams(this, param, targetCopy, FactorIds());
        return true;
    }
    // The values are 0 or 1, so their lowest bytes decide.
    if ((theirs->GetIntegral() & 0xFF) != (param->GetIntegral() & 0xFF))
        fptTakeSourceType(this, param, source, targetCopy, FactorIds());
    return true;
}

void modKvfptScale::GetEnumText(CString& text, int value) {
    text = GetMessageText(value != 0 ? 682 : 683);
}
