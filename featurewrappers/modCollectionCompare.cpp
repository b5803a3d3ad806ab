/*
 * Scores how far two features agree on their text lists, feature names, placement records and
 * chamfer references. The text and record comparisons add one count to `compared`, one to `equal`
 * on a match, and a row to the optional `list` on a difference. Feature lists are reduced to names
 * and go through the text comparison; named entities are reduced to records and go through the
 * placement comparison. The chamfer comparison keeps its score local and returns a verdict.
 * Message texts are looked up only when there is a list to show them. Sorting by interface stands
 * apart: it scores nothing and hands references to its caller.
 */
#include "featurewrappers/modCollectionCompare.h"

#include <vector>

#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/features/IAppliedFeatureData.h"
#include "host/api/iids.h"
#include "platform/com/ComError.h"

namespace {

constexpr int kPlacementCaption = 422;
constexpr int kPlacementAxes = 423;
constexpr int kPlacementOrigin = 424;
constexpr int kPlacementKind = 425;
constexpr int kChamferSideCaption = 780;
constexpr int kNamedRecordCaption = 213;

bool SameNoCase(const wchar_t* a, const wchar_t* b) {
    return CString(a ? a : L"").CompareNoCase(b ? b : L"") == 0;
}

/// The first text of `texts` without case equal to `text`; -1 when none is.
int FindNoCase(dnTextArray& texts, const wchar_t* text) {
    for (int i = 0; i < texts.GetSize(); ++i)
        if (SameNoCase(*texts.ElementAt(i), text))
            return i;
    return -1;
}

CString JoinOrDash(dnTextArray& texts) {
    if (texts.GetSize() == 0)
        return CString(L"-");
    CString joined;
    for (int i = 0; i < texts.GetSize(); ++i) {
        if (i > 0)
            joined += L", ";
        joined += *texts.ElementAt(i);
    }
    return joined;
}

// Works in two passes because `texts` receives pointers into the strings of `names`. Taking a
// pointer while `names` is still growing could leave it dangling after a reallocation, so the
// pointers are taken once the last name is in. The caller must keep `names` alive and unchanged
// for as long as it uses `texts`.
void CollectNames(const dnFeatureArray& features, std::vector<CString>& names, dnTextArray& texts) {
    for (int i = 0; i < features.GetSize(); ++i) {
        IFeature* feature = *features.ElementAt(i);
        BSTR name = nullptr;
        if (!feature || FAILED(feature->get_Name(&name)) || !name)
            continue;
        names.push_back(TakeBstr(name));
    }
    for (CString& name : names)
        texts.Add(const_cast<wchar_t*>(name.GetString()));
}

/// Compares values [from, to) of two records; true when they all match.
bool RangeMatches(const double* a, const double* b, int from, int to) {
    // `to` is exclusive, so 9 to 12 covers the values with index 9, 10 and 11.
    for (int i = from; i < to; ++i)
        if (!ParamValuesMatch(a[i], b[i]))
            return false;
    return true;
}

struct ChamferListCaptions {
    int count;
    int item;
};

// Indexed by the list number less one: list 2 takes count caption 782 and item caption 1106.
constexpr ChamferListCaptions kChamferLists[] = {{48, 1107}, {782, 1106}, {783, 1105}};

// Stays 0 for a null definition or when the host writes no count.
LONG RefCount(IChamferData* data, LONG hostList) {
    LONG count = 0;
    if (data)
        data->GetRefCount(hostList, &count);
    return count;
}

// Needs a non-null `data`, unlike RefCount. The result may hold fewer items than RefCount
// announced, and is empty when the query fails, so callers must check its size before indexing.
std::vector<kv::ComPtr<IDispatch>> Refs(IChamferData* data, LONG hostList) {
    std::vector<kv::ComPtr<IDispatch>> items;
    VARIANT array;
    VariantInit(&array);
    if (SUCCEEDED(data->GetRefs(hostList, &array)))
        TakeObjectArray(array, items);
    else
        VariantClear(&array);
    return items;
}

} // namespace

int CompareStringArrayParam(int nameId, modParam<dnTextArray> first, modParam<dnTextArray> second,
                            dnCompareList* list, double* compared, double* equal) {
    if (first.mode != kModeEqual)
        return -1;
    const CString name = list ? GetMessageText(nameId) : CString();
    dnTextArray& a = first.value;
    dnTextArray& b = second.value;
    SortNoCase(a);
    SortNoCase(b);
    // Each match uses up one text on both sides, so duplicates must occur equally often. With A,
    // b, B against b, C: A finds no partner, b removes b, then A and B stay unmatched. The row
    // shows "A, B" against "C" and the result is 0.
    for (int i = 0; i < a.GetSize();) {
        const int partner = FindNoCase(b, *a.ElementAt(i));
        if (partner < 0) {
            ++i;
            continue;
        }
        a.RemoveAt(i);
        b.RemoveAt(partner);
        // The removals have moved the elements, so the scan starts again from the front. It still
        // ends, because every restart follows a removal and every other step moves `i` on.
        i = 0;
    }
    // Leftovers on either side make the lists differ. The whole list weighs one count, however
    // many texts it holds.
    const bool same = a.GetSize() == 0 && b.GetSize() == 0;
    if (same) {
        *equal += 1;
    } else if (list) {
        auto* row =
            new dnTplCompareInfo<CString>(modParam<CString>(JoinOrDash(a)), modParam<CString>(JoinOrDash(b)));
        row->name = name;
        list->Add(row);
    }
    *compared += 1;
    return same ? 1 : 0;
}

int CompareFeatureArrayParam(int nameId, const modParam<dnFeatureArray>& first,
                             const modParam<dnFeatureArray>& second, dnCompareList* list, double* compared,
                             double* equal) {
    if (first.mode != kModeEqual)
        return -1;
    // The text arrays point into these two vectors, which therefore have to live until
    // CompareStringArrayParam has returned.
    std::vector<CString> namesA;
    std::vector<CString> namesB;
    dnTextArray textsA;
    dnTextArray textsB;
    namesA.reserve(first.value.GetSize());
    namesB.reserve(second.value.GetSize());
    CollectNames(first.value, namesA, textsA);
    CollectNames(second.value, namesB, textsB);
    return CompareStringArrayParam(nameId, modParam<dnTextArray>(textsA), modParam<dnTextArray>(textsB), list,
                                   compared, equal);
}

bool ReadNamedEntityRecord(IDispatch* object, IModelDoc* document, double* record) {
    if (!object || !document || !record)
        return false;
    kv::ComPtr<IFeature> feature;
    if (FAILED(object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()))) ||
        !feature)
        return false;
    _bstr_t name;
    // The result code is not looked at; a call that gives no name is caught by the test of `name`
    // below.
    feature->get_Name(name.GetAddress());
    if (!name)
        return false;
    kv::ComPtr<IModelDoc2> model;
    return SUCCEEDED(
               document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(model.GetAddressOf()))) &&
           model && SUCCEEDED(model->IGetPlacementRecordByName(name, record));
}

int CompareDispatchParam(modParam<IDispatch*> first, modParam<IDispatch*> second, dnCompareList* list,
                         double* compared, double* equal, IModelDoc* firstDocument,
                         IModelDoc* secondDocument) {
    if (first.mode != kModeEqual)
        return -1;
    double recordA[kNamedRecordValues] = {};
    double recordB[kNamedRecordValues] = {};
    // `record` must have room for whatever the host writes, hence the buffers of
    // kNamedRecordValues although only the first 13 values are compared.
    if (!ReadNamedEntityRecord(first.value, firstDocument, recordA) ||
        !ReadNamedEntityRecord(second.value, secondDocument, recordB))
        return 1;
    // Local counters let the verdict be read off this one record: ComparePlacementRecord makes
    // them 1 and 1 on a match, 1 and 0 otherwise. Only then are they added to the caller's totals.
    double c = 0;
    double e = 0;
    ComparePlacementRecord(recordA, recordB, list ? GetMessageText(kNamedRecordCaption) : CString(), list, &c,
                           &e);
    *compared += c;
    *equal += e;
    return e == c ? 1 : 0;
}

bool ComparePlacementRecord(const double* first, const double* second, const CString& caption,
                            dnCompareList* list, double* compared, double* equal) {
    *compared += 1;
    CString group = list ? GetMessageText(kPlacementCaption) : CString();
    bool differs = false;
    // `differs` has two jobs: it picks the separator and it is the verdict, so it must be set
    // after the text is built and also when there is no list. If values 3 and 10 differ, the group
    // becomes caption 422, a space, text 423, a comma and text 424.
    auto note = [&](int id) {
        if (list) {
            group += differs ? L", " : L" ";
            group += GetMessageText(id);
        }
        differs = true;
    };
    if (!RangeMatches(first, second, 0, 9))
        note(kPlacementAxes);
    if (!RangeMatches(first, second, 9, 12))
        note(kPlacementOrigin);
    if (!RangeMatches(first, second, 12, 13))
        note(kPlacementKind);
    if (!differs) {
        *equal += 1;
        return true;
    }
    if (list) {
        // Both value columns hold a dash; what differs is told by the group text alone.
        auto* row = new dnTplCompareStringInfo(L"-", L"-");
        row->name = caption;
        row->group = group;
        list->Add(row);
    }
    return false;
}

bool CompareChamferRefList(int listIndex, IChamferData* first, IChamferData* second, bool compareItems,
                           dnCompareList* list, bool* countsEqual) {
    // This check also guards the index into kChamferLists below.
    if (listIndex < 1 || listIndex > 3 || !first || !second) {
        if (countsEqual)
            *countsEqual = false;
        return false;
    }
    const ChamferListCaptions captions = kChamferLists[listIndex - 1];
    // The host numbers the lists from 0, the callers from 1.
    const LONG hostList = listIndex - 1;
    double compared = 0;
    double equal = 0;
    const LONG countA = RefCount(first, hostList);
    const LONG countB = RefCount(second, hostList);
    CompareParam(list ? GetMessageText(captions.count) : CString(), modParam<int>(countA),
                 modParam<int>(countB), list, &compared, &equal, CString(), nullptr);
    if (countsEqual)
        *countsEqual = countA == countB;
    if (compareItems && countA != 0 && countB != 0) {
        const std::vector<kv::ComPtr<IDispatch>> itemsA = Refs(first, hostList);
        const std::vector<kv::ComPtr<IDispatch>> itemsB = Refs(second, hostList);
        // The announced counts may differ from each other and from the arrays actually received,
        // so the smallest of the four sizes bounds the walk. Counts 3 and 2 with full arrays give
        // two pairs; the third item shows only in the count comparison.
        const size_t pairs =
            std::min({static_cast<size_t>(std::min(countA, countB)), itemsA.size(), itemsB.size()});
        for (size_t i = 0; i < pairs; ++i) {
            if (!itemsA[i] || !itemsB[i])
                continue;
            // A side code the host does not give stays 0 and is compared as such.
            VARIANT_BOOL sideA = 0;
            VARIANT_BOOL sideB = 0;
            first->GetRefSide(hostList, static_cast<LONG>(i), &sideA);
            second->GetRefSide(hostList, static_cast<LONG>(i), &sideB);
            CString group;
            if (list)
                group = FormatWithOneInt(GetMessageText(captions.item), static_cast<int>(i) + 1);
            CompareEnumParam(list ? GetMessageText(kChamferSideCaption) : CString(), modParam<short>(sideA),
                             modParam<short>(sideB), list, &compared, &equal,
                             GetParamLabelMap(kMapChamferSide), group);
        }
    }
    // The test of `compared` comes first to keep the division from running on zero.
    return !(compared > 0 && !IsPerfectScore(equal / compared));
}

void SplitByInterface(IDispatch* const* objects, int count, DNFpArray<IDispatch*>& edges,
                      DNFpArray<IDispatch*>& faces) {
    // A null array gives nothing, and null entries are passed over.
    for (int i = 0; objects && i < count; ++i) {
        IDispatch* object = objects[i];
        if (!object)
            continue;
        // The reference that QueryInterface adds goes into the list as it is, so whoever owns the
        // lists must release it. An object that answers to both interfaces lands in both lists,
        // with a separate reference in each.
        IDispatch* found = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IEdge, reinterpret_cast<void**>(&found))) && found)
            edges.Add(found);
        found = nullptr;
        if (SUCCEEDED(object->QueryInterface(IID_IFace, reinterpret_cast<void**>(&found))) && found)
            faces.Add(found);
    }
}
