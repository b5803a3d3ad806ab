/*
 * Keeps a host scale's type, uniform flag and three factors as parameters, and applies edited
 * values back to the host. The values are read on construction when the record has a host feature.
 * A uniform scale is held with its X factor repeated in Y and Z, and both reading and copying
 * restore that rule. Values are compared in CompareParams, while CompareReferences fetches the
 * entities anew from both definitions. The entity kept in the parameter is a raw pointer whose
 * reference this class counts by hand.
 */
#include "featurewrappers/modKvScale.h"

#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modPatternSeeds.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

constexpr LONG kAboutReference = 2;

modKvScale* ScaleOf(modFeature* record) {
    return record ? dynamic_cast<modKvScale*>(record->parameters) : nullptr;
}

/// The entity a scale is made about, one reference; null without one.
kv::ComPtr<IDispatch> ReferenceOf(IScaleData* data) {
    // The caller owns the returned reference. The kind is received because the call demands it and
    // is then dropped.
    kv::ComPtr<IDispatch> entity;
    LONG kind = -1;
    if (data)
        data->GetReference(&entity, &kind);
    return entity;
}

} // namespace

modScale::modScale(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvScale(this));
}

modKvScale::modKvScale(modFeature* record) : modKvFeature(record) {
    // Without a host feature the member defaults stay, and the fallback values are not applied.
    if (!record || !record->hostFeature)
        return;
    m_data.Attach(static_cast<IScaleData*>(QueryDefinition(record, IID_IScaleData)));
    ReadParams();
}

// The parameter holds a bare pointer, so the reference taken in ReadParams has to be given back
// here.
modKvScale::~modKvScale() {
    if (reference.value)
        reference.value->Release();
}

// Whole parameters are replaced, so their modes are reset along with their values. The held
// reference is left alone.
void modKvScale::SetFallbackValues() {
    scaleType = modParam<int>(0);
    uniform = modParam<bool>(false);
    factorX = modParam<double>(1.0);
    factorY = modParam<double>(1.0);
    factorZ = modParam<double>(1.0);
}

bool modKvScale::ReadParams() {
    if (!m_data) {
        SetFallbackValues();
        return false;
    }
    // These are the results if GetFactors fails without writing: factors of 1.0 and a scale that
    // is not uniform.
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;
    VARIANT_BOOL flag = 0;
    m_data->GetFactors(&x, &y, &z, &flag);
    uniform.value = flag != 0;
    factorX.value = x;
    // For a uniform scale X alone counts: factors 2, 1, 1 with the flag set are stored as 2, 2, 2.
    factorY.value = uniform.value ? x : y;
    factorZ.value = uniform.value ? x : z;
    LONG type = scaleType.value;
    m_data->get_ScaleType(&type);
    scaleType.value = type;
    // The reference from the last reading must go before the pointer is overwritten, or it would
    // leak on a repeated read.
    if (reference.value)
        reference.value->Release();
    // Detach hands the reference over to the raw pointer. Other scale types store null, which the
    // destructor skips.
    reference.value = type == kAboutReference ? ReferenceOf(m_data).Detach() : nullptr;
    return true;
}

bool modKvScale::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = SUCCEEDED(m_data->put_ScaleType(scaleType.value));
    // The call stands left of && so that the factors are still sent after a refused type.
    accepted =
        SUCCEEDED(m_data->SetFactors(factorX.value, factorY.value, factorZ.value, uniform.value ? 1 : 0)) &&
        accepted;
    return ApplyDefinition(m_data, accepted);
}

void modKvScale::CopyParams(modFeature* source) {
    modKvScale* from = ScaleOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(scaleType, from->scaleType);
    CopyUnlessSkipped(uniform, from->uniform);
    CopyUnlessSkipped(factorX, from->factorX);
    CopyUnlessSkipped(factorY, from->factorY);
    CopyUnlessSkipped(factorZ, from->factorZ);
    // The copies above may leave out single factors. With X copied as 2 and Y left at 1, a uniform
    // scale would contradict itself, so X is repeated, mode included.
    if (uniform.value) {
        factorY = factorX;
        factorZ = factorX;
    }
}

double modKvScale::CompareParams(modFeature* other, dnCompareList* list) {
    modKvScale* theirs = ScaleOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareEnumParam(kMsgScaleType, scaleType, theirs->scaleType, list, &compared, &equal,
                     GetParamLabelMap(kMapScaleKind), -1);
    CompareParam(kMsgScaleUniform, uniform, theirs->uniform, list, &compared, &equal, 0);
    // Two uniform scales get one factor row. If just one is uniform the axes are compared singly,
    // which works because its Y and Z repeat X: uniform 2 against 2, 2, 3 differs in Z alone.
    if (uniform.value && theirs->uniform.value) {
        CompareParam(kMsgScaleFactor, factorX, theirs->factorX, list, &compared, &equal, 0, nullptr);
    } else {
        CompareParam(kMsgScaleFactorX, factorX, theirs->factorX, list, &compared, &equal, 0, nullptr);
        CompareParam(kMsgScaleFactorY, factorY, theirs->factorY, list, &compared, &equal, 0, nullptr);
        CompareParam(kMsgScaleFactorZ, factorZ, theirs->factorZ, list, &compared, &equal, 0, nullptr);
    }
    return ScoreOf(compared, equal);
}

double modKvScale::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvScale* theirs = ScaleOf(other);
    if (!theirs)
        return 0.0;
    if (AnyChildFlagged() != 0 || theirs->AnyChildFlagged() != 0)
        return 1.0;
    // Unless both scales are about an entity there is nothing to compare here; a difference in
    // type is already rated in CompareParams.
    if (scaleType.value != kAboutReference || theirs->scaleType.value != kAboutReference)
        return 1.0;
    // These pointers own the entities until the return, while the parameters built from them below
    // merely borrow.
    kv::ComPtr<IDispatch> mine = ReferenceOf(m_data);
    kv::ComPtr<IDispatch> their = ReferenceOf(theirs->m_data);
    double compared = 0;
    double equal = 0;
    CompareDispatchParam(modParam<IDispatch*>(mine.Get()), modParam<IDispatch*>(their.Get()), list, &compared,
                         &equal, GetDocument(), theirs->GetDocument());
    return ScoreOf(compared, equal);
}
