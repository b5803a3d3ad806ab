#include "tools/featurebrush/painters/modKvfptRevolve.h"

#include "featurewrappers/modKvRevolve.h"
#include "host/api/IFeature.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

enum : int {
    kRevolveClass = 99,
    kRevolveAngle1 = 91,
    kRevolveTwoAngles = 93,
    kRevolveAngle2 = 95,
    kRevolveThickness = 97,
    kRevolveOption = 101,
};

constexpr int kThinTwoWalls = 3;

bool IsThinClass(int recordClass) {
    return recordClass == dnfdfCutRevolveThin || recordClass == dnfdfBossRevolveThin;
}

/// Parameter 101 exists on revolves whose first option is on and whose own flag is off.
bool OffersOption(const modKvRevolve* revolve) {
    return revolve && revolve->flag71.value && !revolve->featureFlag.value;
}

/// The record class the definition asks for: boss unless it says cut, thin when it says so.
std::unique_ptr<modFeature> CreateRevolveRecord(IFeature* hostFeature, IModelDoc* document) {
    bool boss = true;
    bool thin = false;
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<IRevolveData> revolve;
    if (hostFeature && SUCCEEDED(hostFeature->GetDefinition(definition.GetAddressOf())) && definition &&
        SUCCEEDED(
            definition->QueryInterface(IID_IRevolveData, reinterpret_cast<void**>(revolve.GetAddressOf())))) {
        VARIANT_BOOL flag = 1;
        revolve->get_IsBossFeature(&flag);
        boss = flag != 0;
        flag = 0;
        revolve->get_IsThin(&flag);
        thin = flag != 0;
    }
    if (boss)
        return fptMakeThinOrSolid<modFeature, modBossRevolveThin, modBossRevolve>(thin, hostFeature,
                                                                                  document);
    return fptMakeThinOrSolid<modFeature, modCutRevolveThin, modCutRevolve>(thin, hostFeature, document);
}

} // namespace

modKvfptRevolve::modKvfptRevolve(IFeature* hostFeature, IModelDoc* document) {
    feature = CreateRevolveRecord(hostFeature, document).release();
}

void modKvfptRevolve::BuildParams() {
    AddParam(0, kRevolveClass, fptOwnerEnum, fptKindLeading)->enabled = 0;
    AddParam(554, kRevolveAngle1, fptAngle, fptKindPlain);
    AddParam(0, kRevolveTwoAngles, fptBool, fptKindPlain)->enabled = 0;
    AddParam(555, kRevolveAngle2, fptAngle, fptKindSwitchOn, kRevolveTwoAngles);
    if (IsThinClass(fptRecordClass(this)))
        AddParam(556, kRevolveThickness, fptLength, fptKindPlain);
    if (OffersOption(fptWrapperOf<modKvRevolve>(this)))
        AddParam(706, kRevolveOption, fptBool, fptKindPlain);
    modKvfptFeature::BuildParams();
}

// The wrapper's names: angleFirst/angleSecond are the two angles, thinValueFirst/Second the wall
// thicknesses, flag71 the first option and flag857 the option shown as parameter 101.
void modKvfptRevolve::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvRevolve* revolve = fptWrapperOf<modKvRevolve>(this);
    if (!revolve)
        return;
    fptLoadInt(this, kRevolveClass, fptRecordClass(this));
    fptLoadDouble(this, kRevolveAngle1, revolve->angleFirst.value);
    fptLoadDouble(this, kRevolveAngle2, revolve->angleSecond.value);
    fptLoadFlag(this, kRevolveTwoAngles, revolve->revolveType.value == 2);
    const double second = revolve->thinType.value == kThinTwoWalls ? revolve->thinValueSecond.value : 0.0;
    fptLoadDouble(this, kRevolveThickness, revolve->thinValueFirst.value + second);
    if (OffersOption(revolve))
        fptLoadFlag(this, kRevolveOption, revolve->flag857.value);
}

void modKvfptRevolve::StoreFeatureValues() {
    modKvRevolve* revolve = fptWrapperOf<modKvRevolve>(this);
    if (!revolve)
        return;
    if (!fptStoreDouble(this, kRevolveAngle1, revolve->angleFirst))
        revolve->angleFirst.mode = fptStateUnset;
    fptStoreDouble(this, kRevolveAngle2, revolve->angleSecond);
    if (IsThinClass(fptRecordClass(this))) {
        const modfptParam* total = FindParam(kRevolveThickness);
        const double* value = total ? total->GetDouble() : nullptr;
        fptSplitThickness(value ? *value : 0.0, revolve->thinType.value == kThinTwoWalls,
                          revolve->thinValueFirst, revolve->thinValueSecond);
    }
    if (OffersOption(revolve))
        fptStoreFlag(this, kRevolveOption, revolve->flag857);
}

bool modKvfptRevolve::InitLeadingParam(modfptParam* param) {
    if (param)
        param->state = fptStateSkip;
    return true;
}

bool modKvfptRevolve::PaintLeadingParams(modfptParam* param, modfptFeature* source,
                                         modfptFeature* targetCopy) {
    return fptPaintWithinClass(this, param, source, targetCopy,
                               fptIds({kRevolveAngle1, kRevolveTwoAngles, kRevolveAngle2, kRevolveThickness,
                                       kRevolveClass, kRevolveOption}));
}
