#include "tools/featurebrush/painters/modKvfptDraft.h"

#include "featurewrappers/modKvDraft.h"
#include "tools/featurebrush/painters/fptAdapterSupport.h"

namespace {

enum : int {
    kDraftType = 65,
    kDraftAngle = 61,
    kDraftOption = 63,
};

const dnParamLabelMap* DraftOptionTexts() {
    static const fptValueTexts texts{{0, 527}, {1, 770}, {2, 771}, {3, 772}, {4, 773}};
    return &texts;
}

} // namespace

modKvfptDraft::modKvfptDraft(IFeature* hostFeature, IModelDoc* document) {
    feature = new modDraft(hostFeature, document);
}

void modKvfptDraft::BuildParams() {
    AddParam(0, kDraftType, fptInt, fptKindPlain)->enabled = 0;
    AddParam(547, kDraftAngle, fptAngle, fptKindPlain);
    AddParam(752, kDraftOption, fptMappedShort, fptKindCustom, -1, DraftOptionTexts());
    modKvfptFeature::BuildParams();
}

// The wrapper's names: draftAngle is the angle, propagation the five-valued option.
void modKvfptDraft::LoadValues() {
    modKvfptFeature::LoadValues();
    const modKvDraft* draft = fptWrapperOf<modKvDraft>(this);
    if (!draft)
        return;
    fptLoadInt(this, kDraftType, draft->draftType.value);
    fptLoadDouble(this, kDraftAngle, draft->draftAngle.value);
    fptLoadShort(this, kDraftOption, draft->propagation.value);
}

void modKvfptDraft::StoreFeatureValues() {
    modKvDraft* draft = fptWrapperOf<modKvDraft>(this);
    if (!draft)
        return;
    fptStoreDouble(this, kDraftAngle, draft->draftAngle);
    fptStoreShort(this, kDraftOption, draft->propagation);
}

bool modKvfptDraft::InitCustomParam(modfptParam* param) {
    if (param && param->id == kDraftOption)
        param->state = fptStateSet;
    return true;
}

bool modKvfptDraft::PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) {
    if (!source || !targetCopy)
        return false;
    if (!param || param->id != kDraftOption)
        return true;
    const modfptParam* theirs = source->FindParam(kDraftOption);
    modfptParam* copied = targetCopy->FindParam(kDraftOption);
    if (!theirs) {
        param->state = fptStateSkip;
        if (copied)
            copied->state = fptStateSkip;
        return true;
    }
    const auto value = static_cast<unsigned short>(theirs->GetIntegral());
    const modfptParam* copyType = targetCopy->FindParam(kDraftType);
    if (copyType && copyType->GetIntegral() != 0 && value > 1)
        return true;
    if (copied && theirs->HasValue()) {
        copied->SetValueFrom(*theirs);
        copied->state = theirs->state;
    }
    return true;
}
