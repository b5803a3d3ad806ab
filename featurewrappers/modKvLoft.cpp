#include "featurewrappers/modKvLoft.h"

#include <algorithm>
#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modProfileShared.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/features/ICoreFeatureData.h"

namespace {

constexpr int kMapYesNo = 18;
constexpr int kMapGuideMode = 93;
constexpr short kConstraintReference = 2;
constexpr LONG kSketchCheckClosed = 20;

modKvLoft* LoftOf(modFeature* record) {
    return record ? dynamic_cast<modKvLoft*>(record->parameters) : nullptr;
}

/// Constraints 1 to 4 carry a tangent length and its flag.
bool HasTangent(short constraint) {
    return constraint >= 1 && constraint <= 4;
}
/// Constraints 1 and 2 carry a direction value and its flag.
bool HasDirection(short constraint) {
    return constraint == 1 || constraint == 2;
}

/// A constraint reference's text: the entity's type text, a segment's kind and sketch, or "-".
CString ReferenceText(IDispatch* reference, bool* isEntity, bool* isSegment) {
    *isEntity = false;
    *isSegment = false;
    if (!reference)
        return CString(L"-");
    kv::ComPtr<IDispatch> probe;
    if (SUCCEEDED(
            reference->QueryInterface(IID_ISketchSegment, reinterpret_cast<void**>(probe.GetAddressOf())))) {
        *isSegment = true;
        return modSegmentRef(reference).GetDescription();
    }
    if (SUCCEEDED(reference->QueryInterface(IID_IEntity,
                                            reinterpret_cast<void**>(probe.ReleaseAndGetAddressOf())))) {
        *isEntity = true;
        return modRefEntity(reference).GetTypeText();
    }
    return CString(L"-");
}

CString BeforeAt(const CString& text) {
    const int at = text.Find(L'@');
    return at < 0 ? text : text.Left(at);
}

} // namespace

modKvLoft::modKvLoft(modFeature* record) : modKvFeature(record) {
    definition.Attach(static_cast<ILoftData*>(QueryDefinition(record, IID_ILoftData)));
    modKvLoft::ReadParams();
}

modKvLoft::~modKvLoft() = default;

bool modKvLoft::ReadParams() {
    ILoftData* d = definition;
    if (!d)
        return false;
    auto readFlag = [d](HRESULT (ILoftData::*getter)(VARIANT_BOOL*), modParam<bool>& target,
                        VARIANT_BOOL preset = 0) {
        VARIANT_BOOL value = preset;
        (d->*getter)(&value);
        target.value = value != 0;
    };
    readFlag(&ILoftData::get_IsBossFeature, isBoss);
    readFlag(&ILoftData::get_IsThin, isThin);
    readFlag(&ILoftData::get_MergeTangentFaces, loftOption);
    readFlag(&ILoftData::get_Closed, isClosed);
    readFlag(&ILoftData::get_MergeResult, bossOption);
    if (isThin.value)
        ReadThinWall(d, {thinType, thickness1, thickness2, thinReversed});
    auto readEnd = [&](HRESULT (ILoftData::*type)(short*), HRESULT (ILoftData::*length)(double*),
                       HRESULT (ILoftData::*apply)(VARIANT_BOOL*), modParam<short>& typeValue,
                       modParam<double>& lengthValue, modParam<bool>& applyValue) {
        short constraint = 0;
        (d->*type)(&constraint);
        typeValue.value = constraint;
        lengthValue.value = 0.0;
        applyValue.value = true;
        if (HasTangent(constraint)) {
            (d->*length)(&lengthValue.value);
            readFlag(apply, applyValue, 1);
        }
    };
    readEnd(&ILoftData::get_StartConstraint, &ILoftData::get_StartTangentLength,
            &ILoftData::get_StartTangentApply, startTangencyType, startTangentLength, startTangencyFlag);
    readEnd(&ILoftData::get_EndConstraint, &ILoftData::get_EndTangentLength, &ILoftData::get_EndTangentApply,
            endTangencyType, endTangentLength, endTangencyFlag);
    guideTangencyTypes.value.RemoveAll();
    guideCurveKinds.value.RemoveAll();
    LONG count = 0;
    d->GetProfileCount(&count);
    profileCount.value = static_cast<short>(count);
    count = 0;
    d->GetGuideCurveCount(&count);
    guideCurveCount.value = static_cast<short>(count);
    for (LONG guide = 1; guide <= guideCurveCount.value; ++guide) {
        short constraint = 0;
        d->get_GuideConstraint(guide, &constraint);
        guideTangencyTypes.value.Add(constraint);
    }
    if (guideCurveCount.value > 0) {
        VARIANT types;
        VariantInit(&types);
        d->GetGuideTypes(&types);
        for (double type : TakeDoubleArray(types, static_cast<size_t>(guideCurveCount.value)))
            guideCurveKinds.value.Add(static_cast<LONG>(type));
    }
    VARIANT_BOOL flag = 0;
    if (featureRecord && featureRecord->hostFeature)
        featureRecord->hostFeature->GetFeatureFlag(&flag);
    hostFeatureFlag.value = flag != 0;
    LONG mode = 0;
    d->get_GuideOption(&mode);
    guideCurveMode.value = mode;
    if (startTangencyType.value != 0)
        readFlag(&ILoftData::get_StartExtra, startConstraintFlag);
    if (endTangencyType.value != 0)
        readFlag(&ILoftData::get_EndExtra, endConstraintFlag);
    if (HasDirection(startTangencyType.value)) {
        d->get_StartAngle(&startDirectionValue.value);
        readFlag(&ILoftData::get_StartAngleOn, startDirectionReversed);
    }
    if (HasDirection(endTangencyType.value)) {
        d->get_EndAngle(&endDirectionValue.value);
        readFlag(&ILoftData::get_EndAngleOn, endDirectionReversed);
    }
    return true;
}

bool modKvLoft::WriteParams() {
    ILoftData* d = definition;
    if (!d)
        return false;
    // A value the definition refuses (a thickness of zero) fails the write instead of applying
    // the definition without it.
    bool accepted = true;
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(d->put_MergeTangentFaces(loftOption.value ? 1 : 0));
    if (profileCount.value > 2 && (!isClosed.value || guideCurveCount.value < 1 || GuidesAllowClosing()))
        put(d->put_Closed(isClosed.value ? 1 : 0));
    put(d->put_MergeResult(bossOption.value ? 1 : 0));
    if (isThin.value)
        WriteThinWall(d, {thinType, thickness1, thickness2, thinReversed}, accepted);
    put(d->put_StartConstraint(startTangencyType.value));
    if (HasTangent(startTangencyType.value)) {
        put(d->put_StartTangentApply(startTangencyFlag.value ? 1 : 0));
        put(d->put_StartTangentLength(startTangentLength.value));
    }
    put(d->put_EndConstraint(endTangencyType.value));
    if (HasTangent(endTangencyType.value)) {
        put(d->put_EndTangentApply(endTangencyFlag.value ? 1 : 0));
        put(d->put_EndTangentLength(endTangentLength.value));
    }
    return ApplyDefinition(d, accepted);
}

bool modKvLoft::GuidesAllowClosing() {
    modSelectionAccess access(definition, GetDocument());
    if (!access.Granted())
        return true;
    std::vector<kv::ComPtr<IDispatch>> guides =
        ReadEntityList(definition.Get(), &ILoftData::GetGuideCurves, guideCurveCount.value);
    for (size_t i = 0; i < guides.size(); ++i) {
        const LONG type = static_cast<int>(i) < guideCurveKinds.value.GetSize()
                              ? *guideCurveKinds.value.ElementAt(static_cast<int>(i))
                              : 0;
        IDispatch* guide = guides[i].Get();
        if (type == 1) {
            kv::ComPtr<IEdge> edge;
            kv::ComPtr<IVertex> start;
            kv::ComPtr<IVertex> end;
            if (guide)
                guide->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
            if (edge) {
                edge->IGetStartVertex(start.GetAddressOf());
                edge->IGetEndVertex(end.GetAddressOf());
            }
            if (!IsSamePoint(start.Get(), end.Get()))
                return false;
        } else if (type == 9) {
            kv::ComPtr<ISketch> sketch;
            sketch.Attach(modRefEntity(guide).GetSketch());
            LONG valid = 0;
            LONG closed = 0;
            VARIANT_BOOL known = 0;
            if (!sketch || FAILED(sketch->Check(kSketchCheckClosed, &valid, &closed, &known)) || closed == 0)
                return false;
        } else if (type == 23 || type == 26) {
            kv::ComPtr<IFeature> feature;
            kv::ComPtr<IDispatch> specific;
            kv::ComPtr<IReferenceCurve> curve;
            if (guide)
                guide->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()));
            if (feature)
                feature->GetSpecificFeature(specific.GetAddressOf());
            if (specific)
                specific->QueryInterface(IID_IReferenceCurve, reinterpret_cast<void**>(curve.GetAddressOf()));
            VARIANT_BOOL isClosedCurve = 0;
            // A guide whose curve cannot be had is passed over.
            if (curve && (FAILED(curve->IsClosed(&isClosedCurve)) || isClosedCurve == 0))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

void modKvLoft::CopyParams(modFeature* source) {
    modKvLoft* s = LoftOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(isBoss, s->isBoss);
    CopyUnlessSkipped(isThin, s->isThin);
    CopyUnlessSkipped(loftOption, s->loftOption);
    if (profileCount.value > 2)
        CopyUnlessSkipped(isClosed, s->isClosed);
    CopyUnlessSkipped(bossOption, s->bossOption);
    if (s->isThin.value)
        CopyThinWall({thinType, thickness1, thickness2, thinReversed},
                     {s->thinType, s->thickness1, s->thickness2, s->thinReversed});
    auto copyEnd = [](modParam<short>& type, modParam<bool>& flag, modParam<double>& length,
                      const modParam<short>& sourceType, const modParam<bool>& sourceFlag,
                      const modParam<double>& sourceLength) {
        CopyUnlessSkipped(type, sourceType);
        if (HasTangent(type.value) && (HasTangent(sourceType.value) || sourceType.mode == kModeSkip)) {
            CopyUnlessSkipped(flag, sourceFlag);
            CopyUnlessSkipped(length, sourceLength);
        }
    };
    copyEnd(startTangencyType, startTangencyFlag, startTangentLength, s->startTangencyType,
            s->startTangencyFlag, s->startTangentLength);
    copyEnd(endTangencyType, endTangencyFlag, endTangentLength, s->endTangencyType, s->endTangencyFlag,
            s->endTangentLength);
}

double modKvLoft::CompareParams(modFeature* other, dnCompareList* list) {
    modKvLoft* o = LoftOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    const dnParamLabelMap* yesNo = GetParamLabelMap(kMapYesNo);
    const dnParamLabelMap* constraints = GetParamLabelMap(kMapLoftTangency);
    const int angleKind = kRowKindAngle;
    const int plainKind = 0;
    auto text = [list](int id) { return TextWithList(list, id); };
    CompareParam(text(kMsgLoftIsBoss), isBoss, o->isBoss, list, &c, &e, CString());
    CompareParam(text(kMsgLoftIsThin), isThin, o->isThin, list, &c, &e, CString());
    CompareParam(kMsgLoftProfileCount, profileCount, o->profileCount, list, &c, &e);
    const short start = startTangencyType.value;
    const short end = endTangencyType.value;
    const short otherStart = o->startTangencyType.value;
    const short otherEnd = o->endTangencyType.value;
    if (start == otherStart && HasDirection(start)) {
        CompareParam(text(kMsgLoftStartDirection), startDirectionValue, o->startDirectionValue, list, &c, &e,
                     CString(), &angleKind);
        CompareEnumParam(kMsgLoftStartReversed, startDirectionReversed, o->startDirectionReversed, list, &c,
                         &e, yesNo, -1);
    }
    if (end == otherEnd && HasDirection(end)) {
        CompareParam(text(kMsgLoftEndDirection), endDirectionValue, o->endDirectionValue, list, &c, &e,
                     CString(), &angleKind);
        CompareEnumParam(kMsgLoftEndReversed, endDirectionReversed, o->endDirectionReversed, list, &c, &e,
                         yesNo, -1);
    }
    if (start == otherStart && start != 0)
        CompareParam(text(kMsgLoftStartConstraintFlag), startConstraintFlag, o->startConstraintFlag, list, &c,
                     &e, CString());
    if (end == otherEnd && end != 0)
        CompareParam(text(kMsgLoftEndConstraintFlag), endConstraintFlag, o->endConstraintFlag, list, &c, &e,
                     CString());
    if (guideCurveCount.value > 0 && o->guideCurveCount.value > 0)
        CompareEnumParam(kMsgLoftGuideMode, guideCurveMode, o->guideCurveMode, list, &c, &e,
                         GetParamLabelMap(kMapGuideMode), -1);
    CompareParam(kMsgLoftGuideCount, guideCurveCount, o->guideCurveCount, list, &c, &e);
    CompareParam(text(kMsgLoftOption), loftOption, o->loftOption, list, &c, &e, CString());
    CompareParam(text(kMsgLoftClosed), isClosed, o->isClosed, list, &c, &e, CString());
    CompareParam(text(kMsgLoftBossOption), bossOption, o->bossOption, list, &c, &e, CString());
    if (isThin.value && o->isThin.value)
        CompareThinWall({thinType, thickness1, thickness2, thinReversed},
                        {o->thinType, o->thickness1, o->thickness2, o->thinReversed}, kMsgLoftThinType,
                        kMsgLoftThinReversed, kMsgLoftThickness, list, &c, &e);
    auto compareEnd = [&](int typeId, int lengthId, int flagId, const modParam<short>& type,
                          const modParam<short>& otherType, const modParam<double>& length,
                          const modParam<double>& otherLength, const modParam<bool>& flag,
                          const modParam<bool>& otherFlag) {
        CompareEnumParam(typeId, type, otherType, list, &c, &e, constraints);
        if (HasTangent(otherType.value) && (HasTangent(type.value) || type.mode == kModeUnset)) {
            CompareParam(text(lengthId), length, otherLength, list, &c, &e, CString(), &plainKind);
            CompareEnumParam(flagId, flag, otherFlag, list, &c, &e, yesNo, -1);
        }
    };
    compareEnd(kMsgLoftStartType, kMsgLoftStartLength, kMsgLoftStartFlag, startTangencyType,
               o->startTangencyType, startTangentLength, o->startTangentLength, startTangencyFlag,
               o->startTangencyFlag);
    compareEnd(kMsgLoftEndType, kMsgLoftEndLength, kMsgLoftEndFlag, endTangencyType, o->endTangencyType,
               endTangentLength, o->endTangentLength, endTangencyFlag, o->endTangencyFlag);
    // Up to the smaller guide count: the counts themselves were compared above.
    const int guides = std::min({static_cast<int>(guideCurveCount.value), guideTangencyTypes.value.GetSize(),
                                 o->guideTangencyTypes.value.GetSize()});
    for (int i = 0; i < guides; ++i) {
        const CString name =
            list ? FormatWithOneInt(GetMessageText(kMsgLoftGuideConstraint), i + 1) : CString();
        CompareEnumParam(name, modParam<int>(*guideTangencyTypes.value.ElementAt(i), guideTangencyTypes.mode),
                         modParam<int>(*o->guideTangencyTypes.value.ElementAt(i), o->guideTangencyTypes.mode),
                         list, &c, &e, constraints, CString());
    }
    return ScoreOf(c, e);
}

double modKvLoft::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvLoft* o = LoftOf(other);
    if (!o || !definition || !o->definition)
        return 0.0;
    if (AnyChildFlagged() != 0 || o->AnyChildFlagged() != 0)
        return 1.0;
    modSelectionAccess mineAccess(definition, GetDocument());
    modSelectionAccess theirAccess(o->definition, o->GetDocument());
    if (!mineAccess.Granted() || !theirAccess.Granted())
        return 1.0;
    double c = 0;
    double e = 0;
    CompareProfiles(o, list, &c, &e);
    CompareGuides(o, list, &c, &e);
    CompareConstraintReference(o, true, list, &c, &e);
    CompareConstraintReference(o, false, list, &c, &e);
    CompareSingleReference(o, list, &c, &e);
    CompareBodyOptions(o, list, &c, &e);
    return ScoreOf(c, e);
}

void modKvLoft::CompareProfiles(modKvLoft* o, dnCompareList* list, double* c, double* e) {
    if (!definition || !o->definition)
        return;
    CompareEntityPairs(ReadEntityList(definition.Get(), &ILoftData::GetProfiles, profileCount.value),
                       ReadEntityList(o->definition.Get(), &ILoftData::GetProfiles, o->profileCount.value),
                       kMsgLoftProfile, true, list, c, e);
}

void modKvLoft::CompareGuides(modKvLoft* o, dnCompareList* list, double* c, double* e) {
    if (!definition || !o->definition)
        return;
    CompareEntityPairs(
        ReadEntityList(definition.Get(), &ILoftData::GetGuideCurves, guideCurveCount.value),
        ReadEntityList(o->definition.Get(), &ILoftData::GetGuideCurves, o->guideCurveCount.value),
        kMsgLoftGuide, false, list, c, e);
}

void modKvLoft::CompareConstraintReference(modKvLoft* o, bool start, dnCompareList* list, double* c,
                                           double* e) {
    if (!definition || !o->definition)
        return;
    const modParam<short>& mineType = start ? startTangencyType : endTangencyType;
    const modParam<short>& theirType = start ? o->startTangencyType : o->endTangencyType;
    if (mineType.value != kConstraintReference || theirType.value != kConstraintReference)
        return;
    const int labelId = start ? kMsgLoftStartReference : kMsgLoftEndReference;
    auto read = [start](ILoftData* d) {
        kv::ComPtr<IDispatch> reference;
        LONG kind = -1;
        if (start)
            d->GetStartReference(reference.GetAddressOf(), &kind);
        else
            d->GetEndReference(reference.GetAddressOf(), &kind);
        return reference;
    };
    kv::ComPtr<IDispatch> mine = read(definition);
    kv::ComPtr<IDispatch> theirs = read(o->definition);
    bool mineEntity = false;
    bool mineSegment = false;
    bool theirEntity = false;
    bool theirSegment = false;
    const CString mineText = ReferenceText(mine.Get(), &mineEntity, &mineSegment);
    const CString theirText = ReferenceText(theirs.Get(), &theirEntity, &theirSegment);
    if (mineSegment && theirSegment && BeforeAt(mineText) == BeforeAt(theirText)) {
        const modSegmentRef a(mine.Get());
        const modSegmentRef b(theirs.Get());
        *c += 1;
        if (a.GetKind() == b.GetKind()) {
            *e += 1;
            a.Compare(b, TextWithList(list, labelId), list, c, e);
        }
        return;
    }
    CompareParam(labelId, modParam<CString>(mineText), modParam<CString>(theirText), list, c, e, 0);
    if (mineText == theirText && mineEntity && theirEntity)
        modRefEntity(mine.Get())
            .CompareTo(modRefEntity(theirs.Get()), TextWithList(list, labelId), list, c, e);
}

void modKvLoft::CompareSingleReference(modKvLoft* o, dnCompareList* list, double* c, double* e) {
    if (!definition || !o->definition)
        return;
    auto read = [](ILoftData* d, double* value) {
        kv::ComPtr<IDispatch> reference;
        LONG kind = -1;
        d->GetSingleReference(reference.GetAddressOf(), &kind);
        *value = 0.0;
        if (reference)
            d->get_DirectionValue(value);
        return reference;
    };
    double mineValue = 0.0;
    double theirValue = 0.0;
    kv::ComPtr<IDispatch> mine = read(definition, &mineValue);
    kv::ComPtr<IDispatch> theirs = read(o->definition, &theirValue);
    modRefEntity(mine.Get())
        .CompareTo(modRefEntity(theirs.Get()), TextWithList(list, kMsgLoftSingleReference), list, c, e);
    if (!mine || !theirs)
        return;
    *c += 1;
    if (MatchParam(modParam<double>(mineValue), modParam<double>(theirValue)) > 0) {
        *e += 1;
    } else if (list) {
        auto* row = new dnTplCompareStringInfo(CString(L"-"), CString(L"-"));
        row->name = GetMessageText(kMsgLoftSingleValue);
        row->group = GetMessageText(kMsgLoftSingleValueGroup);
        list->Add(row);
    }
}

void modKvLoft::CompareBodyOptions(modKvLoft* o, dnCompareList* list, double* c, double* e) {
    if (!definition || !o->definition || hostFeatureFlag.value || o->hostFeatureFlag.value)
        return;
    const bool noneBoss = !isBoss.value && !o->isBoss.value;
    const bool allSet = isBoss.value && o->isBoss.value && bossOption.value && o->bossOption.value;
    if ((!noneBoss && !allSet) || !BothPartsHoldSeveralBodies(GetDocument(), o->GetDocument()))
        return;
    CompareBodyScopes(definition.Get(), o->definition.Get(), list, c, e);
}
