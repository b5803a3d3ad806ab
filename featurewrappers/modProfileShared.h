// What the profile wrappers (loft, sweep, revolve) share: the thin wall whose host type 1 is held
// as type 0 with a reverse flag, and the gate of the multi-body comparison.
#pragma once

#include "featurewrappers/modKvFeature.h"

#include <algorithm>
#include <vector>

#include "featurewrappers/modHostArrays.h"

struct IModelDoc;

/// The thin-wall members of a loft or sweep wrapper.
struct modThinWallRef {
    /// 0 one direction, 2 mid plane, 3 both ways (the host's 1 is 0 with `reversed`).
    modParam<short>& type;
    /// Metres.
    modParam<double>& first;
    /// Metres; type 3 only.
    modParam<double>& second;
    modParam<bool>& reversed;
};

inline constexpr short kThinReversed = 1;
inline constexpr short kThinTwoSides = 3;

/// Reads the thin wall from a definition that answers get_ThinType(short*) and
/// get_ThinThickness(first, double*).
template <class Data> void ReadThinWall(Data* d, const modThinWallRef& wall) {
    short type = -1;
    d->get_ThinType(&type);
    wall.reversed.value = type == kThinReversed;
    wall.type.value = type == kThinReversed ? 0 : type;
    double value = 0.0;
    d->get_ThinThickness(-1, &value);
    wall.first.value = value;
    value = 0.0;
    if (type == kThinTwoSides)
        d->get_ThinThickness(0, &value);
    wall.second.value = value;
}

/// Writes the thin wall (type 0 as the host's 1 when reversed); `accepted` turns false for a
/// value the definition refuses.
template <class Data> void WriteThinWall(Data* d, const modThinWallRef& wall, bool& accepted) {
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    if (wall.type.value != 0) {
        put(d->put_ThinType(wall.type.value));
        put(d->put_ThinThickness(1, wall.first.value));
        if (wall.type.value == kThinTwoSides)
            put(d->put_ThinThickness(0, wall.second.value));
        return;
    }
    put(d->put_ThinType(wall.reversed.value ? kThinReversed : 0));
    put(d->put_ThinThickness(1, wall.first.value));
}

/// Copies the thin wall of `source` (the reverse flag for its type 0, the second thickness for
/// its type 3), each member unless skipped there.
void CopyThinWall(const modThinWallRef& target, const modThinWallRef& source);

/// The thin type (map 4), the reverse flag when both types are 0 and the total thickness (the
/// second thickness added for type 3, under the first's mode) as a length.
void CompareThinWall(const modThinWallRef& mine, const modThinWallRef& theirs, int typeId, int reverseId,
                     int totalId, dnCompareList* list, double* compared, double* equal);

/// True when both parts hold more than one solid body.
bool BothPartsHoldSeveralBodies(IModelDoc* first, IModelDoc* second);

/// The multi-body options of two definitions that answer ScopeAllBodies and ScopeBodyCount,
/// through CompareOptionAndCount.
template <class Data>
void CompareBodyScopes(Data* mine, Data* theirs, dnCompareList* list, double* compared, double* equal) {
    auto read = [](Data* d, bool* all, int* count) {
        VARIANT_BOOL flag = 0;
        d->get_ScopeAllBodies(&flag);
        LONG bodies = 0;
        d->get_ScopeBodyCount(&bodies);
        *all = flag != 0;
        *count = bodies;
    };
    bool mineAll = false;
    bool theirAll = false;
    int mineCount = 0;
    int theirCount = 0;
    read(mine, &mineAll, &mineCount);
    read(theirs, &theirAll, &theirCount);
    CompareOptionAndCount(mineAll, theirAll, mineCount, theirCount, list, compared, equal);
}

/// The entities a definition's list getter answers, at most `limit` of them.
template <class Data, class Getter>
std::vector<kv::ComPtr<IDispatch>> ReadEntityList(Data* d, Getter getter, int limit) {
    std::vector<kv::ComPtr<IDispatch>> entities;
    VARIANT array;
    VariantInit(&array);
    if (d && SUCCEEDED((d->*getter)(&array)))
        TakeObjectArray(array, entities);
    else
        VariantClear(&array);
    entities.resize(std::min(entities.size(), static_cast<size_t>(std::max(limit, 0))));
    return entities;
}

/// Pairs two entity lists up to the shorter one, each pair named "<text of nameId> [<n>]": the
/// reference-pair comparison and, when that found nothing different, the placements of two
/// sketches. With `skipFeatures` a pair of two features (type 22) is left out.
void CompareEntityPairs(const std::vector<kv::ComPtr<IDispatch>>& mine,
                        const std::vector<kv::ComPtr<IDispatch>>& theirs, int nameId, bool skipFeatures,
                        dnCompareList* list, double* compared, double* equal);

/// The reference-pair comparison of two single references under `name`, then, when it found
/// nothing different, the placements of two sketches.
void CompareReferenceAndPlacement(IDispatch* mine, IDispatch* theirs, const CString& name,
                                  dnCompareList* list, double* compared, double* equal);

/// The message text of `id` when a list is given; empty otherwise.
CString TextWithList(const dnCompareList* list, int id);
