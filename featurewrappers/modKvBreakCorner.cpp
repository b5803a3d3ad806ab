#include "featurewrappers/modKvBreakCorner.h"

#include <algorithm>
#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modPatternSeeds.h"
#include "featurewrappers/modSelectionAccess.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

modKvBreakCorner* CornerOf(modFeature* record) {
    return record ? dynamic_cast<modKvBreakCorner*>(record->parameters) : nullptr;
}

/// The corner entities of a definition split into edges and faces, one reference each.
void FetchCornerEntities(IBreakCornerData* data, DNFpArray<IDispatch*>& edges, DNFpArray<IDispatch*>& faces) {
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IDispatch>> objects;
    data->GetEntities(&array);
    TakeObjectArray(array, objects);
    std::vector<IDispatch*> raw;
    for (const kv::ComPtr<IDispatch>& object : objects)
        raw.push_back(object.Get());
    SplitByInterface(raw.data(), static_cast<int>(raw.size()), edges, faces);
}

template <class I> kv::ComPtr<I> As(IDispatch* object, REFIID iid) {
    kv::ComPtr<I> typed;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(typed.GetAddressOf()));
    return typed;
}

} // namespace

modBreakCorner::modBreakCorner(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    SetParams(new modKvBreakCorner(this));
}

modKvBreakCorner::modKvBreakCorner(modFeature* record) : modKvFeature(record) {
    if (!record || !record->hostFeature)
        return;
    m_data.Attach(static_cast<IBreakCornerData*>(QueryDefinition(record, IID_IBreakCornerData)));
    ReadParams();
}

modKvBreakCorner::~modKvBreakCorner() = default;

void modKvBreakCorner::SetFallbackValues() {
    entityCount.value = 0;
    cornerType.value = 1;
    size1.value = 0.0;
    size2.value = 0.0;
}

bool modKvBreakCorner::ReadParams() {
    if (!m_data) {
        SetFallbackValues();
        return false;
    }
    LONG count = entityCount.value;
    m_data->GetEntityCount(&count);
    entityCount.value = count;
    LONG type = cornerType.value;
    m_data->get_CornerType(&type);
    cornerType.value = type;
    double size = 0.0;
    m_data->get_CornerSize(&size);
    if (type == 1)
        size1.value = size;
    else if (type == 2)
        size2.value = size;
    return true;
}

bool modKvBreakCorner::WriteParams() {
    if (!m_data)
        return false;
    bool accepted = SUCCEEDED(m_data->put_CornerType(cornerType.value));
    if (cornerType.value == 1)
        accepted = accepted && SUCCEEDED(m_data->put_CornerSize(size1.value));
    else if (cornerType.value == 2)
        accepted = accepted && SUCCEEDED(m_data->put_CornerSize(size2.value));
    return ApplyDefinition(m_data, accepted) && QueryHostFeatureState() == 0;
}

void modKvBreakCorner::CopyParams(modFeature* source) {
    modKvBreakCorner* from = CornerOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(cornerType, from->cornerType);
    CopyUnlessSkipped(size1, from->size1);
    CopyUnlessSkipped(size2, from->size2);
}

double modKvBreakCorner::CompareParams(modFeature* other, dnCompareList* list) {
    modKvBreakCorner* theirs = CornerOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareParam(kMsgCornerEntityCount, entityCount, theirs->entityCount, list, &compared, &equal);
    CompareEnumParam(kMsgCornerType, cornerType, theirs->cornerType, list, &compared, &equal,
                     GetParamLabelMap(kMapCornerKind));
    if (cornerType.value == theirs->cornerType.value) {
        if (cornerType.value == 1)
            CompareParam(kMsgCornerSize1, size1, theirs->size1, list, &compared, &equal, 0, nullptr);
        else if (cornerType.value == 2)
            CompareParam(kMsgCornerSize2, size2, theirs->size2, list, &compared, &equal, 0, nullptr);
    }
    return ScoreOf(compared, equal);
}

double modKvBreakCorner::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvBreakCorner* theirs = CornerOf(other);
    const modReferenceGate gate(*this, theirs, m_data.Get(), theirs ? theirs->m_data.Get() : nullptr, 0.0,
                                modReferenceGate::Order::OtherFirst);
    if (!gate.open)
        return gate.score;
    DNFpArray<IDispatch*> edgesA;
    DNFpArray<IDispatch*> facesA;
    DNFpArray<IDispatch*> edgesB;
    DNFpArray<IDispatch*> facesB;
    FetchCornerEntities(m_data, edgesA, facesA);
    FetchCornerEntities(theirs->m_data, edgesB, facesB);
    double compared = 0;
    double equal = 0;
    CompareParam(kMsgCornerEdgeCount, modParam<int>(edgesA.GetSize()), modParam<int>(edgesB.GetSize()), list,
                 &compared, &equal);
    CompareParam(kMsgCornerFaceCount, modParam<int>(facesA.GetSize()), modParam<int>(facesB.GetSize()), list,
                 &compared, &equal);
    for (int i = 0; i < std::min(edgesA.GetSize(), edgesB.GetSize()); ++i) {
        auto a = As<IEdge>(*edgesA.ElementAt(i), IID_IEdge);
        auto b = As<IEdge>(*edgesB.ElementAt(i), IID_IEdge);
        if (AreEntityParamsEqual(a.Get(), b.Get()))
            continue;
        compared += 1;
        if (list)
            AddDashRow(list, GetMessageText(kMsgCornerEdge) + FormatWithOneInt(L"<%d>", i + 1),
                       kMsgGeometryGroup);
    }
    for (int i = 0; i < std::min(facesA.GetSize(), facesB.GetSize()); ++i) {
        auto a = As<IFace2>(*facesA.ElementAt(i), IID_IFace2);
        auto b = As<IFace2>(*facesB.ElementAt(i), IID_IFace2);
        if (a && b && CompareBodies(a.Get(), b.Get()))
            continue;
        compared += 1;
        if (list)
            AddDashRow(list, GetMessageText(kMsgCornerFace) + FormatWithOneInt(L"<%d>", i + 1),
                       kMsgGeometryGroup);
    }
    for (auto* entities : {&edgesA, &facesA, &edgesB, &facesB})
        dnReleaseReferences(*entities);
    return ScoreOf(compared, equal);
}
