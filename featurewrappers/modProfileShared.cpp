#include "featurewrappers/modProfileShared.h"

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modRefEntity.h"
#include "framework/docs/CKvPartDoc.h"

void CopyThinWall(const modThinWallRef& target, const modThinWallRef& source) {
    CopyUnlessSkipped(target.type, source.type);
    if (source.type.value == 0)
        CopyUnlessSkipped(target.reversed, source.reversed);
    CopyUnlessSkipped(target.first, source.first);
    if (source.type.value == kThinTwoSides)
        CopyUnlessSkipped(target.second, source.second);
}

void CompareThinWall(const modThinWallRef& mine, const modThinWallRef& theirs, int typeId, int reverseId,
                     int totalId, dnCompareList* list, double* compared, double* equal) {
    CompareEnumParam(typeId, mine.type, theirs.type, list, compared, equal,
                     GetParamLabelMap(kMapEndDirection));
    if (mine.type.value == 0 && theirs.type.value == 0)
        CompareParam(TextWithList(list, reverseId), mine.reversed, theirs.reversed, list, compared, equal,
                     CString());
    auto total = [](const modThinWallRef& wall) {
        double value = wall.first.value;
        if (wall.type.value == kThinTwoSides)
            value += wall.second.value;
        return modParam<double>(value, wall.first.mode);
    };
    const int lengthKind = kRowKindLength;
    CompareParam(TextWithList(list, totalId), total(mine), total(theirs), list, compared, equal, CString(),
                 &lengthKind);
}

bool BothPartsHoldSeveralBodies(IModelDoc* first, IModelDoc* second) {
    if (!first || !second)
        return false;
    CKvPartDoc a(first);
    CKvPartDoc b(second);
    return a.GetEntityArrayCount() > 1 && b.GetEntityArrayCount() > 1;
}

CString TextWithList(const dnCompareList* list, int id) {
    return list ? GetMessageText(id) : CString();
}

void CompareReferenceAndPlacement(IDispatch* mine, IDispatch* theirs, const CString& name,
                                  dnCompareList* list, double* compared, double* equal) {
    const modRefEntity a(mine);
    const modRefEntity b(theirs);
    const double differentBefore = *compared - *equal;
    a.CompareTo(b, name, list, compared, equal);
    if (*compared - *equal == differentBefore)
        a.CompareSketchPlacement(b, name, list, compared, equal);
}

void CompareEntityPairs(const std::vector<kv::ComPtr<IDispatch>>& mine,
                        const std::vector<kv::ComPtr<IDispatch>>& theirs, int nameId, bool skipFeatures,
                        dnCompareList* list, double* compared, double* equal) {
    const size_t pairs = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < pairs; ++i) {
        if (skipFeatures && modRefEntity(mine[i].Get()).GetType() == kRefBodyFeature &&
            modRefEntity(theirs[i].Get()).GetType() == kRefBodyFeature)
            continue;
        CString name;
        // The text is an argument, never the format.
        if (list)
            name.Format(L"%s [%d]", static_cast<const wchar_t*>(GetMessageText(nameId)),
                        static_cast<int>(i) + 1);
        CompareReferenceAndPlacement(mine[i].Get(), theirs[i].Get(), name, list, compared, equal);
    }
}
