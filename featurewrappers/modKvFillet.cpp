/*
 * Reads a host fillet's definition into modParam members, writes edited values back, copies them
 * between fillets and scores two fillets against each other. The constructor fetches the
 * definition into m_data, which reading, writing and the detail comparison then share; without it
 * they fall back to presets or return early. The fillet type steers what is read and compared:
 * type 0 uses the option and per-item radii, type 2 the edge count and its own flags. Per-item
 * radii are reached under a modSelectionAccess. Both comparisons keep a compared and an equal
 * tally and hand them to ScoreOf.
 */
#include "featurewrappers/modKvFillet.h"

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IDocExtension.h"
#include "host/api/IEdge.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/IVertex.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

// Radius used when the definition offers no fillet interface, and the starting value for
// get_DefaultRadius, so a call that writes nothing leaves 10.
constexpr double kRadiusPreset = 10.0;
// Starting value for one item's radius. An item whose radius cannot be fetched still takes its
// slot in itemRadii as -1, so the radii after it stay at the host's item index.
constexpr double kItemRadiusPreset = -1.0;

// Calls a flag getter picked by member pointer. The HRESULT is not looked at: value starts as the
// fallback, so a getter that fails without writing yields the fallback. Callers use this to keep
// an old value, to read false, or to force a mismatch.
bool ReadFlag(HRESULT (IFilletData2::*getter)(VARIANT_BOOL*), IFilletData2* data, bool fallback) {
    VARIANT_BOOL value = fallback ? 1 : 0;
    (data->*getter)(&value);
    return value != 0;
}

// Gives null for a null record and, through dynamic_cast, for a record whose parameters belong to
// another kind of feature. CopyParams and both comparisons turn such records away with this one
// null check.
modKvFillet* FilletOf(modFeature* record) {
    return record ? dynamic_cast<modKvFillet*>(record->parameters) : nullptr;
}

} // namespace

modFillet::modFillet(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
    // The base class is constructed before this body runs, which matters because the modKvFillet
    // constructor reads record->hostFeature at once.
    SetParams(new modKvFillet(this));
}

modKvFillet::modKvFillet(modFeature* record) : modKvFeature(record) {
    if (!record || !record->hostFeature)
        return;
    kv::ComPtr<IFeatureData> definition;
    record->hostFeature->GetDefinition(&definition);
    // With no definition at all the members keep their in-class initial values (option -1, radius
    // 0), which differ from the presets set below for a definition of another type (option 0,
    // radius 10).
    if (!definition)
        return;
    if (FAILED(definition->QueryInterface(IID_IFilletData, reinterpret_cast<void**>(&m_data))) || !m_data) {
        m_data = nullptr;
        SetFallbackValues();
        return;
    }
    ReadFrom(m_data);
}

// The header only forward-declares IFilletData, so the destructor that releases m_data is defined
// here, where the interface is fully known.
modKvFillet::~modKvFillet() = default;

void modKvFillet::SetFallbackValues() {
    filletType.value = 0;
    radius.value = kRadiusPreset;
    itemCount.value = 0;
    option.value = 0;
    multipleRadius.value = false;
    flag51.value = false;
    flag52.value = false;
}

// False means the members now hold presets, not host values. With a definition the result is true,
// since ReadFrom has no failing path; single getters that fail leave their starting values.
bool modKvFillet::ReadParams() {
    if (!m_data) {
        SetFallbackValues();
        return false;
    }
    return ReadFrom(m_data);
}

bool modKvFillet::ReadFrom(IFilletData* data) {
    // Add appends, so the list is emptied first; otherwise a second read of three radii would
    // leave six.
    itemRadii.value.RemoveAll();
    int type = 0;
    data->get_Type(&type);
    filletType.value = type;
    VARIANT_BOOL value = 0;
    data->get_TangentPropagation(&value);
    flag51.value = value != 0;
    // The second interface is optional. When the query fails the pointer stays null: type 0 then
    // skips flag774, and type 2 returns with the radius read but its flags and edge count
    // unchanged.
    kv::ComPtr<IFilletData2> extension;
    data->QueryInterface(IID_IFilletData2, reinterpret_cast<void**>(extension.GetAddressOf()));
    IDispatch* document = GetDocument();
    if (type == 0) {
        // Starts from the current option, so a failed get leaves the member as it was instead of
        // resetting it.
        int optionValue = option.value;
        data->get_Option(&optionValue);
        option.value = optionValue;
        value = 0;
        data->get_KeepFeatures(&value);
        flag52.value = value != 0;
        value = 0;
        data->get_MultipleRadius(&value);
        multipleRadius.value = value != 0;
        double radiusValue = kRadiusPreset;
        data->get_DefaultRadius(&radiusValue);
        radius.value = radiusValue;
        itemCount.value = 0;
        if (multipleRadius.value) {
            // The filleted items exist while the part is rolled back to before the fillet.
            modSelectionAccess access(data, document);
            LONG items = 0;
            data->GetItemCount(&items);
            itemCount.value = items;
            // itemCount is already stored here, but the radii are fetched only if no child is
            // flagged and the access is granted. The list can therefore be empty while itemCount
            // is 4, and WriteParams compares sizes before it writes radii.
            if (items > 0 && AnyChildFlagged() == 0) {
                for (LONG i = 0; access.Granted() && i < items; ++i) {
                    kv::ComPtr<IDispatch> item;
                    LONG kind = -1;
                    data->GetItem(i, &item, &kind);
                    double itemRadius = kItemRadiusPreset;
                    data->get_ItemRadius(i, &itemRadius);
                    itemRadii.value.Add(itemRadius);
                }
            }
        }
        if (extension)
            flag774.value = ReadFlag(&IFilletData2::get_FlagA, extension, flag774.value);
    } else if (type == 2) {
        double radiusValue = kRadiusPreset;
        data->get_DefaultRadius(&radiusValue);
        radius.value = radiusValue;
        if (!extension)
            return true;
        // Held to the end of this branch, so both flags and the edge count are read while the
        // access is open.
        modSelectionAccess access(data, document);
        flag1115.value = ReadFlag(&IFilletData2::get_FlagB, extension, flag1115.value);
        flag1155.value = ReadFlag(&IFilletData2::get_FlagC, extension, flag1155.value);
        LONG edges = 0;
        extension->GetEdgeCount(&edges);
        edgeCount.value = edges;
    }
    return true;
}

// Returns false without touching the definition when there is none or when a child is flagged.
// Otherwise it sets the values one by one and leaves the final step to ApplyDefinition.
bool modKvFillet::WriteParams() {
    if (!m_data || AnyChildFlagged() != 0)
        return false;
    IDispatch* document = GetDocument();
    // A value the definition refuses (a radius out of range) fails the write instead of applying
    // the definition without it.
    bool accepted = true;
    // The argument is evaluated before accepted is tested, so the remaining setters still run
    // after a refusal; accepted can only turn from true to false.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    // edgeCount is filled by ReadFrom for type 2 only. A fillet read with edges keeps the option
    // and default radius its definition already holds.
    if (edgeCount.value == 0) {
        put(m_data->put_Option(option.value));
        put(m_data->put_DefaultRadius(radius.value));
    }
    // This block also limits the access: it ends here, before the one for FlagC is opened and
    // before the definition is applied.
    if (multipleRadius.value) {
        // The filleted items exist while the part is rolled back to before the fillet.
        modSelectionAccess access(m_data, document);
        LONG items = 0;
        m_data->GetItemCount(&items);
        // Radii are matched to items by index, so they are written only if the host still reports
        // as many items as the list holds. With 4 items and 3 radii none is written, rather than
        // the first three.
        if (items > 0 && items == itemRadii.value.GetSize()) {
            for (LONG i = 0; access.Granted() && i < items; ++i)
                put(m_data->put_ItemRadius(i, *itemRadii.value.ElementAt(i)));
        }
    }
    put(m_data->put_MultipleRadius(multipleRadius.value ? 1 : 0));
    put(m_data->put_TangentPropagation(flag51.value ? 1 : 0));
    put(m_data->put_KeepFeatures(flag52.value ? 1 : 0));
    kv::ComPtr<IFilletData2> extension;
    m_data->QueryInterface(IID_IFilletData2, reinterpret_cast<void**>(extension.GetAddressOf()));
    if (extension) {
        put(extension->put_FlagA(flag774.value ? 1 : 0));
        put(extension->put_FlagB(flag1115.value ? 1 : 0));
        // The access rolls the part back and forward again; a flag the definition already holds
        // is left as it is without it (a getter that fails counts as a change).
        if (ReadFlag(&IFilletData2::get_FlagC, extension, !flag1155.value) != flag1155.value) {
            // FlagC needs its own access, closed again before ApplyDefinition runs.
            modSelectionAccess access(m_data, document);
            if (access.Granted())
                put(extension->put_FlagC(flag1155.value ? 1 : 0));
        }
    }
    return ApplyDefinition(m_data, accepted);
}

// Takes over the source's values without writing to the host; WriteParams does that. The fillet
// type and edge count are not copied, so this fillet keeps its own.
void modKvFillet::CopyParams(modFeature* source) {
    modKvFillet* from = FilletOf(source);
    if (!from)
        return;
    CopyUnlessSkipped(itemCount, from->itemCount);
    CopyUnlessSkipped(option, from->option);
    CopyUnlessSkipped(radius, from->radius);
    dnDoubleArray& mine = itemRadii.value;
    const dnDoubleArray& theirs = from->itemRadii.value;
    // An empty list takes the source's radii whatever their mode, and keeps its own mode.
    if (mine.GetSize() == 0) {
        for (int i = 0; i < theirs.GetSize(); ++i)
            mine.Add(*theirs.ElementAt(i));
    } else if (from->itemRadii.mode != kModeSkip) {
        // A filled list keeps its length, which WriteParams matches against the host's item count.
        // Copying 2 radii over 3 replaces the first two and leaves the third; copying 5 over 3
        // drops the last two.
        for (int i = 0; i < mine.GetSize() && i < theirs.GetSize(); ++i)
            *mine.ElementAt(i) = *theirs.ElementAt(i);
        itemRadii.mode = from->itemRadii.mode;
    }
    CopyUnlessSkipped(multipleRadius, from->multipleRadius);
    CopyUnlessSkipped(flag51, from->flag51);
    CopyUnlessSkipped(flag52, from->flag52);
    CopyUnlessSkipped(flag774, from->flag774);
    CopyUnlessSkipped(flag1115, from->flag1115);
    CopyUnlessSkipped(flag1155, from->flag1155);
}

// Counts nothing unless this list's mode is kModeEqual. The total is the size of both lists less
// the equal pairs, so a match counts once and a mismatch twice. Lists of 3 and 2 with both shared
// positions equal add 3 + 2 - 2 = 3 to compared and 2 to equal; with no equal pair they add 5 and
// 0. CompareParam's own compared count goes into privateCompared and is dropped.
void modKvFillet::CompareRadiusLists(modKvFillet* other, dnCompareList* list, double* compared,
                                     double* equal) {
    if (itemRadii.mode != kModeEqual)
        return;
    const int m = itemRadii.value.GetSize();
    const int k = other->itemRadii.value.GetSize();
    double privateCompared = 0;
    double privateEqual = 0;
    const int kind = kRowKindLength;
    for (int i = 0; i < std::min(m, k); ++i) {
        CString name;
        if (list)
            name = GetMessageText(kMsgFilletRadius) + FormatWithOneInt(L" [%d]", i + 1);
        CompareParam(name, modParam<double>(*itemRadii.value.ElementAt(i)),
                     modParam<double>(*other->itemRadii.value.ElementAt(i)), list, &privateCompared,
                     &privateEqual, CString(), &kind);
    }
    *equal += privateEqual;
    *compared += m + k - privateEqual;
}

// Scores 0 against a record that is not a fillet. Type and flag51 are compared for every fillet;
// the rest depends on the two types and on the mode of itemCount.
double modKvFillet::CompareParams(modFeature* other, dnCompareList* list) {
    modKvFillet* theirs = FilletOf(other);
    if (!theirs)
        return 0.0;
    double compared = 0;
    double equal = 0;
    const dnParamLabelMap* typeMap = GetParamLabelMap(kMapFilletType);
    const dnParamLabelMap* optionMap = GetParamLabelMap(kMapFilletOverflow);
    CompareEnumParam(kMsgFilletType, filletType, theirs->filletType, list, &compared, &equal, typeMap);
    CompareParam(kMsgFilletFlag51, flag51, theirs->flag51, list, &compared, &equal, 0);
    const bool bothType0 = filletType.value == 0 && theirs->filletType.value == 0;
    if (bothType0) {
        CompareParam(kMsgFilletMultiple, multipleRadius, theirs->multipleRadius, list, &compared, &equal, 0);
        CompareParam(kMsgFilletFlag774, flag774, theirs->flag774, list, &compared, &equal, 0);
        CompareParam(kMsgFilletFlag52, flag52, theirs->flag52, list, &compared, &equal, 0);
        CompareEnumParam(kMsgFilletOption, option, theirs->option, list, &compared, &equal, optionMap);
    }
    const int lengthKind = kRowKindLength;
    // With itemCount's mode unset, the radius counts as a single comparison, however the two
    // fillets store it, and adds no row of its own.
    if (itemCount.mode == kModeUnset) {
        // True as soon as one radius in the list matches the given value; an empty list gives
        // false.
        auto anyItemMatches = [](const modParam<double>& value, const dnDoubleArray& radii) {
            for (int i = 0; i < radii.GetSize(); ++i)
                if (MatchParam(value, modParam<double>(*radii.ElementAt(i))) != 0)
                    return true;
            return false;
        };
        const bool mineItems = itemCount.value > 0;
        const bool theirItems = theirs->itemCount.value > 0;
        if (mineItems && theirItems) {
            compared += 1;
        } else if (mineItems) {
            compared += 1;
            // Pairs the other fillet's single radius with this fillet's matching mode. If this
            // side holds 2 and 5 and the other has the single radius 5, the second element matches
            // and the score gains one of one.
            modParam<double> value(theirs->radius.value, radius.mode);
            if (anyItemMatches(value, itemRadii.value))
                equal += 1;
        } else if (theirItems) {
            compared += 1;
            if (anyItemMatches(radius, theirs->itemRadii.value))
                equal += 1;
        } else if (theirs->filletType.value == 0 ||
                   (theirs->filletType.value == 2 && filletType.value == -1)) {
            compared += 1;
            if (MatchParam(radius, theirs->radius) > 0)
                equal += 1;
        }
        CompareEnumParam(kMsgFilletOption, option, theirs->option, list, &compared, &equal, optionMap);
    } else if (bothType0) {
        // Like is compared with like: two single radii or two lists. A mixed pair adds nothing
        // here, as the kMsgFilletMultiple comparison above already covers that difference.
        if (!multipleRadius.value && !theirs->multipleRadius.value)
            CompareParam(kMsgFilletRadius, radius, theirs->radius, list, &compared, &equal, 0, &lengthKind);
        else if (multipleRadius.value && theirs->multipleRadius.value)
            CompareRadiusLists(theirs, list, &compared, &equal);
    }
    if (filletType.value == 2 && theirs->filletType.value == 2) {
        // The default radius is compared only when neither fillet has an edge count; otherwise
        // CompareReferences looks at the edges.
        if (edgeCount.value == 0 && theirs->edgeCount.value == 0)
            CompareParam(kMsgFilletRadius, radius, theirs->radius, list, &compared, &equal, 0, &lengthKind);
        CompareParam(kMsgFilletFlag1115, flag1115, theirs->flag1115, list, &compared, &equal, 0);
        CompareParam(kMsgFilletFlag1155, flag1155, theirs->flag1155, list, &compared, &equal, 0);
    }
    return ScoreOf(compared, equal);
}

namespace {

// Null stands for both a missing definition and one without the second interface, so the caller
// needs a single test.
kv::ComPtr<IFilletData2> SecondOf(IFilletData* data) {
    kv::ComPtr<IFilletData2> second;
    if (data)
        data->QueryInterface(IID_IFilletData2, reinterpret_cast<void**>(second.GetAddressOf()));
    return second;
}

/// The fillet's answer for its record's document extension.
bool ExtensionFlagOf(IFilletData2* data, IModelDoc* document) {
    kv::ComPtr<IModelDoc2> model;
    if (!document ||
        FAILED(document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(model.GetAddressOf()))) ||
        !model)
        return false;
    kv::ComPtr<IDocExtension> extension;
    model->GetExtension(extension.GetAddressOf());
    VARIANT_BOOL flag = 0;
    // A failed call counts as false, whatever was written to flag.
    return extension && SUCCEEDED(data->GetExtensionFlag(extension.Get(), &flag)) && flag != 0;
}

// Reads as 0 when the call fails. CompareReferences uses index 0 for type 0, indexes 1 and 2 for
// type 2, and 3 to 5 for type 3.
LONG Corner(IFilletData2* data, LONG index) {
    LONG value = 0;
    data->get_CornerValue(index, &value);
    return value;
}

constexpr int kMsgCornerValue = 783;

} // namespace

double modKvFillet::CompareReferences(modFeature* other, dnCompareList* list) {
    modKvFillet* theirs = FilletOf(other);
    if (!theirs)
        return 0.0;
    // A differing type is already scored by CompareParams, and the values below are chosen by
    // type, so there is no common set to compare; 1.0 keeps this part from lowering the result.
    if (AnyChildFlagged() != 0 || theirs->AnyChildFlagged() != 0 ||
        filletType.value != theirs->filletType.value)
        return 1.0;
    kv::ComPtr<IFilletData2> mine = SecondOf(m_data);
    kv::ComPtr<IFilletData2> other2 = SecondOf(theirs->m_data);
    if (!mine || !other2)
        return 1.0;
    // Both fillets must answer true, each asked with its own document, before their details are
    // compared.
    if (!ExtensionFlagOf(mine, GetDocument()) || !ExtensionFlagOf(other2, theirs->GetDocument()))
        return 1.0;
    double c = 0;
    double e = 0;
    // Message texts are looked up only when there is a list to put them in; scoring alone passes
    // empty names.
    auto text = [&](int id) { return list ? GetMessageText(id) : CString(); };
    auto compareLong = [&](int name, LONG a, LONG b, int group) {
        CompareParam(text(name), modParam<int>(a), modParam<int>(b), list, &c, &e,
                     group > 0 ? text(group) : CString(), nullptr);
    };
    // One more comparison for the referenced entities the base compares.
    auto countBase = [&] {
        c += 1;
        if (IsPerfectScore(modKvFeature::CompareReferences(other, list)))
            e += 1;
    };
    switch (filletType.value) {
    case 0: {
        LONG setbackA = 0, setbackB = 0, overflowA = 0, overflowB = 0, profileA = 0, profileB = 0;
        mine->get_SetbackMode(&setbackA);
        other2->get_SetbackMode(&setbackB);
        mine->get_OverflowType(&overflowA);
        other2->get_OverflowType(&overflowB);
        mine->get_ProfileType(&profileA);
        other2->get_ProfileType(&profileB);
        const LONG cornerA = Corner(mine, 0);
        const LONG cornerB = Corner(other2, 0);
        compareLong(48, setbackA, setbackB, 0);
        compareLong(782, overflowA, overflowB, 0);
        compareLong(kMsgCornerValue, cornerA, cornerB, 0);
        compareLong(1100, profileA, profileB, 0);
        // FlagD is compared only if both profile types are above 0.
        if (profileA > 0 && profileB > 0)
            CompareParam(text(1212), modParam<bool>(ReadFlag(&IFilletData2::get_FlagD, mine, false)),
                         modParam<bool>(ReadFlag(&IFilletData2::get_FlagD, other2, false)), list, &c, &e,
                         CString());
        // The base comparison joins in only when the four values agree. If one differs, neither
        // tally gets the extra point and the base adds no rows.
        if (setbackA == setbackB && overflowA == overflowB && cornerA == cornerB && profileA == profileB)
            countBase();
        break;
    }
    case 2: {
        const LONG firstA = Corner(mine, 1);
        const LONG firstB = Corner(other2, 1);
        const LONG secondA = Corner(mine, 2);
        const LONG secondB = Corner(other2, 2);
        compareLong(kMsgCornerValue, firstA, firstB, 1122);
        compareLong(kMsgCornerValue, secondA, secondB, 1123);
        LONG edgesA = 0;
        LONG edgesB = 0;
        mine->GetEdgeCount(&edgesA);
        other2->GetEdgeCount(&edgesB);
        compareLong(1118, edgesA, edgesB, 0);
        // Edges are paired by position, so differing counts are left to the comparison above and
        // no pairs are formed.
        if (edgesA == edgesB && edgesA > 0) {
            const std::vector<kv::ComPtr<IDispatch>> a =
                TakeObjects<IFilletData>(mine.Get(), &IFilletData::GetEdges);
            const std::vector<kv::ComPtr<IDispatch>> b =
                TakeObjects<IFilletData>(other2.Get(), &IFilletData::GetEdges);
            for (LONG i = 0; i < edgesA; ++i) {
                kv::ComPtr<IEdge> edgeA;
                kv::ComPtr<IEdge> edgeB;
                // The fetched list may be shorter than the reported count. A missing entry leaves
                // the edge null, and the pair then counts as a mismatch.
                if (static_cast<size_t>(i) < a.size() && a[i])
                    a[i].As(edgeA);
                if (static_cast<size_t>(i) < b.size() && b[i])
                    b[i].As(edgeB);
                c += 1;
                if (edgeA && edgeB && AreEntityParamsEqual(edgeA, edgeB)) {
                    e += 1;
                } else if (list) {
                    // Edges have no single value to show, so both sides get a dash and the name
                    // carries the position counted from one: i = 0 gives <1>.
                    auto* row = new dnTplCompareStringInfo(CString(L"-"), CString(L"-"));
                    CString name;
                    name.Format(L"%s<%d>", static_cast<const wchar_t*>(GetMessageText(1117)),
                                static_cast<int>(i + 1));
                    row->name = name;
                    row->group = GetMessageText(247);
                    list->Add(row);
                }
            }
        }
        CompareParam(text(1155), modParam<bool>(ReadFlag(&IFilletData2::get_FlagC, mine, false)),
                     modParam<bool>(ReadFlag(&IFilletData2::get_FlagC, other2, false)), list, &c, &e,
                     CString());
        kv::ComPtr<IDispatch> holdA;
        kv::ComPtr<IDispatch> holdB;
        LONG kind = -1;
        mine->GetHoldPoint(holdA.GetAddressOf(), &kind);
        other2->GetHoldPoint(holdB.GetAddressOf(), &kind);
        kv::ComPtr<IVertex> pointA;
        kv::ComPtr<IVertex> pointB;
        if (holdA)
            holdA.As(pointA);
        if (holdB)
            holdB.As(pointB);
        // Two vertices are compared as points. If just one side has a vertex, true is set against
        // false to record a mismatch; if neither has, nothing is counted.
        if (pointA && pointB)
            ComparePointParam(pointA, pointB, 1116, list, &c, &e);
        else if (!pointA != !pointB)
            CompareParam(text(1116), modParam<bool>(pointA != nullptr), modParam<bool>(pointB != nullptr),
                         list, &c, &e, CString());
        if (firstA == firstB && secondA == secondB)
            countBase();
        break;
    }
    case 3: {
        // Group captions for corner values 3, 4 and 5 in that order; the ids do not ascend, so
        // value 4 goes under 1121 and value 5 under 1120.
        const int groups[3] = {1119, 1121, 1120};
        bool same = true;
        for (LONG i = 0; i < 3; ++i) {
            const LONG a = Corner(mine, 3 + i);
            const LONG b = Corner(other2, 3 + i);
            compareLong(kMsgCornerValue, a, b, groups[i]);
            same = same && a == b;
        }
        if (same)
            countBase();
        break;
    }
    default:
        // Other types add nothing, so ScoreOf receives two zero tallies.
        break;
    }
    return ScoreOf(c, e);
}
