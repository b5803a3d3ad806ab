/*
 * Moves the radii and options of a variable fillet between the host definition and the wrapper,
 * and scores two fillets against each other. Radii live in lists of owned objects, one list for
 * edge starts, one for edge ends and one for the host's points; every refill goes through
 * ClearRadii first. Reading or writing radii needs selection access, because the edges are reached
 * through the host's selections. CompareParams either pairs radii by position or, when the edge
 * count is unset, treats them as search criteria.
 */
#include "featurewrappers/modKvVarFillet.h"

#include <algorithm>

#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modSelectionAccess.h"
#include "host/api/IEdge.h"
#include "host/api/IModelDoc.h"
#include "host/api/IVertex.h"
#include "host/api/features/IAppliedFeatureData.h"

namespace {

constexpr int kMapVarFilletOption = 7;
constexpr int kMapVarFilletSecondOption = 8;

modKvVariableFillet* VarFilletOf(modFeature* record) {
    return record ? dynamic_cast<modKvVariableFillet*>(record->parameters) : nullptr;
}

// The mode travels with the value: CopyParams passes the source's mode, while radii read from the
// host take the default.
void AddRadius(dnRadiusArray& radii, double value, int mode = kModeEqual) {
    radii.Add(new modParam<double>(value, mode));
}

/// The start or end vertex of filleted edge `index`; null when the host gives none.
kv::ComPtr<IVertex> EdgeVertex(IVariableFilletData* data, LONG index, bool start) {
    kv::ComPtr<IDispatch> object;
    data->GetEdge(index, object.GetAddressOf());
    kv::ComPtr<IEdge> edge;
    // The selected object need not be an edge; one without the edge interface counts as having no
    // vertex.
    if (!object || FAILED(object.As(edge)) || !edge)
        return {};
    kv::ComPtr<IVertex> vertex;
    if (start)
        edge->IGetStartVertex(vertex.GetAddressOf());
    else
        edge->IGetEndVertex(vertex.GetAddressOf());
    return vertex;
}

} // namespace

void ClearRadii(dnRadiusArray& radii) {
    // ElementAt gives the slot, so one dereference yields the owned object. The objects go first,
    // because RemoveAll drops the only pointers to them.
    for (int i = 0; i < radii.GetSize(); ++i)
        delete *radii.ElementAt(i);
    radii.RemoveAll();
}

modVariableFillet::modVariableFillet(IFeature* feature, IModelDoc* document)
    : modFeatureOf(feature, document) {
    SetParams(new modKvVariableFillet(this));
}

modKvVariableFillet::modKvVariableFillet(modFeature* record) : modKvFeature(record) {
    // Attach takes over the reference that QueryDefinition returns, without adding another.
    data.Attach(static_cast<IVariableFilletData*>(QueryDefinition(record, IID_IVariableFilletData)));
    if (data)
        modKvVariableFillet::ReadParams();
}

modKvVariableFillet::~modKvVariableFillet() {
    ClearRadii(startRadii);
    ClearRadii(endRadii);
    ClearRadii(pointRadii);
}

bool modKvVariableFillet::ReadParams() {
    // The lists are emptied before anything else, so a second reading replaces the radii instead
    // of appending to them.
    ClearRadii(startRadii);
    ClearRadii(endRadii);
    ClearRadii(pointRadii);
    if (!data) {
        edgeCount.value = 0;
        option.value = 0;
        secondOption.value = 0;
        flag.value = false;
        return false;
    }
    int value = 0;
    data->get_Option(&value);
    option.value = value;
    value = 0;
    data->get_SecondOption(&value);
    secondOption.value = value;
    VARIANT_BOOL b = 0;
    data->get_Flag(&b);
    flag.value = b != 0;
    // The filleted edges and the points on them are gone from the finished part: they are
    // counted with the part as the fillet found it.
    modSelectionAccess access(data, GetDocument());
    LONG points = 0;
    data->GetPointCount(&points);
    pointCount.value = points;
    LONG edges = 0;
    data->GetEdgeCount(&edges);
    edgeCount.value = edges;
    // Still a successful reading: the options and counts are valid, only the radius lists stay
    // empty.
    if (edges < 1 || AnyChildFlagged() != 0 || !access.Granted())
        return true;
    // An index without an edge, or an edge without that vertex, adds nothing to that list.
    for (LONG i = 0; i < edges; ++i) {
        // A skipped vertex makes its list shorter than the edge count, and WriteParams then leaves
        // all vertex radii unwritten.
        for (bool start : {true, false}) {
            kv::ComPtr<IVertex> vertex = EdgeVertex(data, i, start);
            if (!vertex)
                continue;
            double radius = 0.0;
            data->get_RadiusAtVertex(vertex.Get(), &radius);
            AddRadius(start ? startRadii : endRadii, radius);
        }
    }
    // The host also hands out the point's parameter and entity; only the radius is kept.
    for (LONG i = 0; i < points; ++i) {
        double parameter = 0.0;
        double radius = 0.0;
        kv::ComPtr<IDispatch> entity;
        data->GetPoint(i, &parameter, &radius, entity.GetAddressOf());
        AddRadius(pointRadii, radius);
    }
    return true;
}

bool modKvVariableFillet::WriteParams() {
    if (!data || AnyChildFlagged() != 0)
        return false;
    // A value the definition refuses (a radius of zero) fails the write instead of applying the
    // definition without it.
    bool accepted = true;
    // The host call is evaluated before `put` runs, so the remaining values are still sent after a
    // refusal; the refusal is only remembered for ApplyDefinition.
    auto put = [&](HRESULT hr) { accepted = accepted && SUCCEEDED(hr); };
    put(data->put_Option(option.value));
    put(data->put_SecondOption(secondOption.value));
    modSelectionAccess access(data, GetDocument());
    LONG edges = 0;
    data->GetEdgeCount(&edges);
    // The edge count is asked from the host again, since the lists may have come from another
    // fillet through CopyParams or from ResetRadii. Only with equal lengths does index i name one
    // edge in all three.
    if (access.Granted() && edges > 0 && edges == startRadii.GetSize() && edges == endRadii.GetSize()) {
        for (LONG i = 0; i < edges; ++i) {
            // An edge that yields no vertex is passed over and does not fail the write.
            if (kv::ComPtr<IVertex> vertex = EdgeVertex(data, i, true))
                put(data->put_RadiusAtVertex(vertex.Get(), (*startRadii.ElementAt(i))->value));
            if (kv::ComPtr<IVertex> vertex = EdgeVertex(data, i, false))
                put(data->put_RadiusAtVertex(vertex.Get(), (*endRadii.ElementAt(i))->value));
        }
    }
    put(data->put_Flag(flag.value ? 1 : 0));
    return ApplyDefinition(data, accepted);
}

void modKvVariableFillet::CopyParams(modFeature* source) {
    modKvVariableFillet* s = VarFilletOf(source);
    if (!s)
        return;
    CopyUnlessSkipped(edgeCount, s->edgeCount);
    CopyUnlessSkipped(option, s->option);
    CopyUnlessSkipped(secondOption, s->secondOption);
    // An empty list takes copies of all source radii with their modes. Otherwise only shared
    // positions are copied: with four radii here and three in the source, the fourth keeps its
    // value.
    auto copyList = [](dnRadiusArray& mine, const dnRadiusArray& theirs) {
        if (mine.GetSize() == 0) {
            for (int i = 0; i < theirs.GetSize(); ++i)
                AddRadius(mine, (*theirs.ElementAt(i))->value, (*theirs.ElementAt(i))->mode);
            return;
        }
        for (int i = 0; i < mine.GetSize() && i < theirs.GetSize(); ++i)
            CopyUnlessSkipped(**mine.ElementAt(i), **theirs.ElementAt(i));
    };
    copyList(startRadii, s->startRadii);
    copyList(endRadii, s->endRadii);
    CopyUnlessSkipped(flag, s->flag);
}

// A count of zero or less leaves both lists empty. The assignment at the end takes the mode of
// `count` too, and CompareParams uses that mode to choose how radii are compared.
void modKvVariableFillet::ResetRadii(modParam<int> count) {
    ClearRadii(startRadii);
    ClearRadii(endRadii);
    for (int i = 0; i < count.value; ++i) {
        AddRadius(startRadii, 0.0);
        AddRadius(endRadii, 0.0);
    }
    edgeCount = count;
}

void modKvVariableFillet::CompareRadiusLists(const dnRadiusArray& mine, const dnRadiusArray& theirs,
                                             int nameId, dnCompareList* list, double* compared,
                                             double* equal) const {
    const int m = mine.GetSize();
    const int k = theirs.GetSize();
    const CString name = list ? GetMessageText(nameId) : CString();
    const int lengthKind = kRowKindLength;
    for (int i = 0; i < std::min(m, k); ++i)
        CompareParam(name, **mine.ElementAt(i), **theirs.ElementAt(i), list, compared, equal, CString(),
                     &lengthKind);
    // Without a list, a difference in length does not touch the score. With one, lengths 3 and 5
    // give three compared pairs plus 2 more compared and none equal, so the score drops.
    if (!list || m == k)
        return;
    *compared += std::max(m, k) - std::min(m, k);
    auto* row = new dnTplCompareInfo<int>(modParam<int>(m), modParam<int>(k));
    row->name = GetMessageText(kMsgVarFilletCountPrefix) + name;
    list->Add(row);
}

// Answers 0 when either fillet's start and end lists differ in length, or the other has no radii.
// The total counts pairs, so one edge can be counted for several criteria.
int modKvVariableFillet::CountRadiusMatches(const modKvVariableFillet* other) const {
    const int criteria = startRadii.GetSize();
    const int edges = other->startRadii.GetSize();
    if (criteria != endRadii.GetSize() || edges == 0 || edges != other->endRadii.GetSize())
        return 0;
    int total = 0;
    for (int i = 0; i < criteria; ++i) {
        for (int j = 0; j < edges; ++j) {
            const double a = (*other->startRadii.ElementAt(j))->value;
            const double b = (*other->endRadii.ElementAt(j))->value;
            // Sorting the two radii makes the edge's direction irrelevant: criterion 0.005 to
            // 0.002 matches an edge running 0.005 to 0.002 and one running 0.002 to 0.005.
            const modParam<double> hi(std::max(a, b));
            const modParam<double> lo(std::min(a, b));
            if (MatchParam(**startRadii.ElementAt(i), hi) > 0 && MatchParam(**endRadii.ElementAt(i), lo) > 0)
                ++total;
        }
    }
    return total;
}

double modKvVariableFillet::CompareParams(modFeature* other, dnCompareList* list) {
    modKvVariableFillet* o = VarFilletOf(other);
    if (!o)
        return 0.0;
    double c = 0;
    double e = 0;
    CompareParam(kMsgVarFilletEdgeCount, edgeCount, o->edgeCount, list, &c, &e);
    CompareEnumParam(kMsgVarFilletOption, option, o->option, list, &c, &e,
                     GetParamLabelMap(kMapVarFilletOption));
    CompareEnumParam(kMsgVarFilletSecondOption, secondOption, o->secondOption, list, &c, &e,
                     GetParamLabelMap(kMapVarFilletSecondOption));
    CompareParam(kMsgVarFilletFlag, flag, o->flag, list, &c, &e, 0);
    CompareParam(kMsgVarFilletPointCount, pointCount, o->pointCount, list, &c, &e);
    // A set edge count means a comparison by position. An unset one turns the radii into criteria,
    // which are tried against the other's edges in any order.
    if (edgeCount.mode != kModeUnset) {
        CompareRadiusLists(startRadii, o->startRadii, kMsgVarFilletStartRadius, list, &c, &e);
        CompareRadiusLists(endRadii, o->endRadii, kMsgVarFilletEndRadius, list, &c, &e);
    } else if (edgeCount.value > 0 && o->startRadii.GetSize() > 0 && o->endRadii.GetSize() > 0) {
        // The whole search weighs as one compared item: one match or five add the same 1 to `e`,
        // and no match adds nothing.
        c += 1;
        if (CountRadiusMatches(o) > 0)
            e += 1;
    }
    // The radii of the point list take no part in this score, only their count does.
    return c > 0 ? e / c : 0.0;
}
