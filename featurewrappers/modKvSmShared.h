// What the sheet-metal wrappers share inside this library: the value-text maps they show values
// through, typed reads with a preset, a write that remembers the first refusal, the bend lists
// and the custom bend allowance of a definition.
#pragma once

#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmWrappers.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/features/ISheetMetalFeatureData.h"

#include <vector>

namespace sm {

/// Value-text maps (InitParamLabelMaps).
enum : int {
    kMapPositionCode = 16,    ///< 1-4: 521, 522, 523, 528
    kMapYesNo = 18,           ///< false 514, true 515
    kMapEndCondition = 19,    ///< 1-5: 516-520
    kMapCornerType = 20,      ///< closed corner 1-3: 824-826
    kMapFlangePosition = 21,  ///< 1-5: 521, 522, 523, 528, 704
    kMapCornerSize = 22,      ///< 1: 832, 2: 831
    kMapReliefType = 23,      ///< 1-4: 524-527
    kMapDistanceMode = 24,    ///< 1-2: 529, 530
    kMapReliefSubtype = 25,   ///< 1-2: 531, 532
    kMapHemPosition = 26,     ///< 0-1: 533, 534
    kMapJogEndCondition = 27, ///< 1-5: 535-539
    kMapJogPosition = 28,     ///< 1-4: 540-543
    kMapJogDimension = 29,    ///< 1-3: 544-546
    kMapHemType = 30,         ///< 0-4: 547-551
    kMapDirectionCount = 32,  ///< 1-2: 576, 577
    kMapAllowanceType = 34,   ///< 1-4: 616-618, 745
    kMapCustom = 75,          ///< true 740, false 741
    kMapBendType = 76,        ///< 0-2, 4-6, 8, 9, 12: 880-889, 909
    kMapFlatRelief = 79,      ///< 0-2: 899-901
};

inline const dnParamLabelMap* Map(int number) {
    return GetParamLabelMap(number);
}

/// The row kinds of lengths and angles, as pointers for the CompareParam forms.
inline const int kLength = kRowKindLength;
inline const int kAngle = kRowKindAngle;

template <class I> bool GetBool(I* data, HRESULT (I::*getter)(VARIANT_BOOL*), bool preset) {
    VARIANT_BOOL value = preset ? -1 : 0;
    (data->*getter)(&value);
    return value != 0;
}
template <class I> int GetLong(I* data, HRESULT (I::*getter)(LONG*), int preset) {
    LONG value = preset;
    (data->*getter)(&value);
    return value;
}
template <class I> double GetDouble(I* data, HRESULT (I::*getter)(double*), double preset) {
    double value = preset;
    (data->*getter)(&value);
    return value;
}

/// Collects the setter results of one write: false once any value was refused.
struct Writer {
    bool accepted = true;
    void operator()(HRESULT hr) { accepted = accepted && SUCCEEDED(hr); }
};

inline VARIANT_BOOL Flag(bool value) {
    return value ? -1 : 0;
}

/// Re-reads the names of the feature's sub-features of `type` into `names` (emptied first) and
/// their number into `count`.
inline void ReadBendNames(modKvFeature* wrapper, modParam<dnTextArray>& names, modParam<int>& count,
                          const wchar_t* type) {
    FreeNameList(names.value);
    count.value = wrapper->CollectSubFeatureNames(names.value, type);
}

/// The definition's custom allowance, read into a new record that replaces the one held; the
/// record is kept when the definition gives none.
template <class I> void ReadBendAllowance(I* data, modParam<modKvBendAllowance*>& member) {
    IBendAllowance* host = nullptr;
    if (FAILED(data->get_CustomBendAllowance(&host)) || !host)
        return;
    auto* allowance = new modKvBendAllowance(host);
    allowance->ReadParams();
    delete member.value;
    member.value = allowance;
}

/// Writes the held allowance into its host object and hands it to the definition, under the
/// definition's selection access for `document`; nothing when there is no record or access is
/// refused.
template <class I>
void WriteBendAllowance(I* data, modKvBendAllowance* allowance, IDispatch* document, Writer& put) {
    if (!allowance || !allowance->GetHost())
        return;
    modSelectionAccess access(data, document);
    if (!access.Granted())
        return;
    if (!allowance->WriteParams()) {
        put(E_INVALIDARG);
        return;
    }
    put(data->put_CustomBendAllowance(allowance->GetHost()));
}

/// The other record's wrapper as `T`, or null.
template <class T> T* WrapperOf(modFeature* record) {
    return record ? dynamic_cast<T*>(record->parameters) : nullptr;
}

/// ApplyDefinition, then the host feature's error state, which must be 0.
bool ApplyAndCheck(modKvFeature* wrapper, IFeatureData* data, bool accepted);

/// The text of `id` when a list is given, else empty.
CString Caption(int id, dnCompareList* list);
/// "%s<%d>" or "%s [%d]" made with the text of `id` and `number`, when a list is given.
CString NumberedCaption(int id, int number, bool angleBrackets, dnCompareList* list);
/// Appends a text row with both values "-".
void AddDashRow(dnCompareList* list, const CString& name, const CString& group);

/// The entities of a definition's entity list, one reference each, at most `limit` of them.
template <class I>
std::vector<kv::ComPtr<IDispatch>> EntityList(I* data, HRESULT (I::*getter)(VARIANT*),
                                              int limit = 0x7fffffff) {
    std::vector<kv::ComPtr<IDispatch>> entities;
    if (limit <= 0)
        return entities;
    VARIANT array;
    VariantInit(&array);
    if (SUCCEEDED((data->*getter)(&array)))
        TakeObjectArray(array, entities);
    else
        VariantClear(&array);
    if (static_cast<int>(entities.size()) > limit)
        entities.resize(static_cast<std::size_t>(limit));
    return entities;
}

inline std::vector<IDispatch*> Raw(const std::vector<kv::ComPtr<IDispatch>>& entities) {
    std::vector<IDispatch*> raw;
    for (const auto& entity : entities)
        raw.push_back(entity.Get());
    return raw;
}

inline void ReleaseSketch(modParam<ISketch*>& sketch) {
    if (sketch.value)
        sketch.value->Release();
    sketch.value = nullptr;
}

} // namespace sm
