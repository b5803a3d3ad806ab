#include "featurewrappers/modPatternSeeds.h"

#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"

void ApplySeedRule(int features, int faces, int bodies, modParam<int>& kind, modParam<int>& total) {
    if (features > 0)
        kind.value = faces > 0 ? kSeedFeaturesAndFaces : kSeedFeatures;
    else if (faces > 0)
        kind.value = kSeedFaces;
    else if (bodies > 0)
        kind.value = kSeedBodies;
    switch (kind.value) {
    case kSeedFeatures:
        total.value = features;
        break;
    case kSeedFaces:
        total.value = faces;
        break;
    case kSeedFeaturesAndFaces:
        total.value = features + faces;
        break;
    case kSeedBodies:
        total.value = bodies;
        break;
    default:
        total.value = 0;
    }
}

void TakeFeatures(VARIANT& array, dnFeatureArray& features) {
    std::vector<kv::ComPtr<IDispatch>> objects;
    TakeObjectArray(array, objects);
    for (const kv::ComPtr<IDispatch>& object : objects) {
        IFeature* feature = nullptr;
        if (object && SUCCEEDED(object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&feature))) &&
            feature)
            features.Add(feature);
    }
}

void TakeFaces(VARIANT& array, dnFaceArray& faces) {
    std::vector<kv::ComPtr<IDispatch>> objects;
    TakeObjectArray(array, objects);
    for (const kv::ComPtr<IDispatch>& object : objects) {
        IFace2* face = nullptr;
        if (object && SUCCEEDED(object->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&face))) && face)
            faces.Add(face);
    }
}

void TakeBodies(VARIANT& array, dnBodyArray& bodies) {
    std::vector<kv::ComPtr<IDispatch>> objects;
    TakeObjectArray(array, objects);
    for (const kv::ComPtr<IDispatch>& object : objects) {
        if (!object)
            continue;
        object->AddRef();
        bodies.Add(object.Get());
    }
}

void ReleaseFeatures(dnFeatureArray& features) {
    dnReleaseReferences(features);
}

void ReleaseFaces(dnFaceArray& faces) {
    dnReleaseReferences(faces);
}

void ReleaseBodies(dnBodyArray& bodies) {
    dnReleaseReferences(bodies);
}

void TakeSkippedInstances(VARIANT& array, dnIntArray& skipped) {
    if ((V_VT(&array) & VT_ARRAY) && V_ARRAY(&array)) {
        SAFEARRAY* items = V_ARRAY(&array);
        const LONG count = static_cast<LONG>(kv::com::SafeArrayCount(items));
        LONG low = 0;
        SafeArrayGetLBound(items, 1, &low);
        for (LONG i = 0; i < count; ++i) {
            VARIANT element;
            VariantInit(&element);
            if (SUCCEEDED(kv::com::SafeArrayGetAs(items, low + i, VT_I4, &element)))
                skipped.Add(V_I4(&element) + 1);
            VariantClear(&element);
        }
    }
    VariantClear(&array);
}

void MakeSkippedArray(const dnIntArray& skipped, VARIANT* out) {
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(skipped.GetSize()));
    if (!array)
        AfxThrowMemoryException();
    for (LONG i = 0; i < skipped.GetSize(); ++i) {
        LONG value = *skipped.ElementAt(i) - 1;
        SafeArrayPutElement(array, &i, &value);
    }
    V_VT(out) = VT_ARRAY | VT_I4;
    V_ARRAY(out) = array;
}

CString SkippedInstanceText(int value, int columns, bool grid) {
    CString text;
    if (!grid) {
        if (value > 0)
            text.Format(L"(%ld)", static_cast<long>(value));
        return text;
    }
    if (columns == 0)
        return text;
    const long row = (value - 1) / columns + 1;
    const long column = (value - 1) % columns + 1;
    if (row >= 1 && column >= 1)
        text.Format(L"(%ld, %ld)", row, column);
    return text;
}

CString SkippedInstancesText(const dnIntArray& skipped, int columns, bool grid) {
    CString joined;
    for (int i = 0; i < skipped.GetSize(); ++i) {
        if (i > 0)
            joined += L",";
        joined += SkippedInstanceText(*skipped.ElementAt(i), columns, grid);
    }
    return joined;
}

namespace {

/// The texts of the values that name an instance, kept in `storage`; `texts` points into it.
void CollectSkippedTexts(const dnIntArray& skipped, int columns, bool grid, std::vector<CString>& storage,
                         dnTextArray& texts) {
    for (int i = 0; i < skipped.GetSize(); ++i) {
        CString text = SkippedInstanceText(*skipped.ElementAt(i), columns, grid);
        if (!text.IsEmpty())
            storage.push_back(text);
    }
    for (CString& text : storage)
        texts.Add(text.GetBuffer());
}

} // namespace

void CompareSkippedInstances(const modParam<dnIntArray>& mine, const modParam<dnIntArray>& theirs,
                             int myColumns, int theirColumns, bool grid, dnCompareList* list,
                             double* compared, double* equal) {
    if (mine.mode != kModeEqual)
        return;
    std::vector<CString> myStorage;
    std::vector<CString> theirStorage;
    dnTextArray myTexts;
    dnTextArray theirTexts;
    myStorage.reserve(mine.value.GetSize());
    theirStorage.reserve(theirs.value.GetSize());
    CollectSkippedTexts(mine.value, myColumns, grid, myStorage, myTexts);
    CollectSkippedTexts(theirs.value, theirColumns, grid, theirStorage, theirTexts);
    CompareParam(kMsgSkippedCount, modParam<int>(mine.value.GetSize()), modParam<int>(theirs.value.GetSize()),
                 list, compared, equal);
    CompareStringArrayParam(kMsgSkippedTexts, modParam<dnTextArray>(myTexts),
                            modParam<dnTextArray>(theirTexts), list, compared, equal);
}

void CompareSeedFaces(int* myCount, int* theirCount, const dnListFetch& mine, const dnListFetch& theirs,
                      bool fetch, const dnSeedListRule& rule, dnCompareList* list, double* compared,
                      double* equal) {
    dnFaceArray myFaces;
    dnFaceArray theirFaces;
    if (fetch && *myCount != 0 && *theirCount != 0) {
        VARIANT array;
        VariantInit(&array);
        mine(&array);
        TakeFaces(array, myFaces);
        theirs(&array);
        TakeFaces(array, theirFaces);
        *myCount = myFaces.GetSize();
        *theirCount = theirFaces.GetSize();
    }
    if (*myCount != 0 && *theirCount != 0)
        CompareParam(rule.countLabel, modParam<int>(*myCount), modParam<int>(*theirCount), list, compared,
                     equal);
    if (*myCount == *theirCount && (*myCount > 0 || rule.compareEmpty)) {
        *compared += 1;
        if (CompareBodyLists(myFaces, theirFaces))
            *equal += 1;
        else
            AddDashRow(list, rule.rowLabel, kMsgGeometryGroup);
    }
    ReleaseFaces(myFaces);
    ReleaseFaces(theirFaces);
}

void CompareSeedBodies(int* myCount, int* theirCount, const dnListFetch& mine, const dnListFetch& theirs,
                       bool fetch, int countLabel, int rowLabel, dnCompareList* list, double* compared,
                       double* equal) {
    dnBodyArray myBodies;
    dnBodyArray theirBodies;
    if (fetch && *myCount != 0 && *theirCount != 0) {
        VARIANT array;
        VariantInit(&array);
        mine(&array);
        TakeBodies(array, myBodies);
        theirs(&array);
        TakeBodies(array, theirBodies);
        *myCount = myBodies.GetSize();
        *theirCount = theirBodies.GetSize();
    }
    if (*myCount != 0 && *theirCount != 0)
        CompareParam(countLabel, modParam<int>(*myCount), modParam<int>(*theirCount), list, compared, equal);
    if (*myCount == *theirCount && *myCount > 0) {
        *compared += 1;
        if (CompareBodyArrays(myBodies, theirBodies))
            *equal += 1;
        else
            AddDashRow(list, rowLabel, kMsgGeometryGroup);
    }
    ReleaseBodies(myBodies);
    ReleaseBodies(theirBodies);
}

LONG SelectionTypeOf(IDispatch* entity) {
    LONG type = 0;
    kv::ComPtr<IEntity> asEntity;
    if (entity &&
        SUCCEEDED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(asEntity.GetAddressOf()))) &&
        asEntity)
        asEntity->GetSelectionType(&type);
    return type;
}

CString EntityName(IDispatch* entity) {
    kv::ComPtr<IFeature> feature;
    BSTR name = nullptr;
    if (entity &&
        SUCCEEDED(entity->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()))) &&
        feature)
        feature->get_Name(&name);
    return TakeBstr(name);
}

void CompareSeedKinds(const modParam<int>& kind, const modParam<int>& theirKind, const modParam<int>& total,
                      const modParam<int>& theirTotal, dnCompareList* list, double* compared, double* equal) {
    CompareEnumParam(kMsgSeedKind, kind, theirKind, list, compared, equal, GetParamLabelMap(kMapSeedKind),
                     -1);
    CompareParam(CString(), total, theirTotal, nullptr, compared, equal, CString(), nullptr);
}
