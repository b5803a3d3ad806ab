/*
 * Decides whether two sketches, points, planes, axes, curves, faces, edges or vertices agree, and
 * passes the verdict on to be counted. The MatchParam overloads read both sides from the host and
 * return yes, no or, for some types, unset; the CompareParam overloads hand that result to
 * CountParamMatch together with the caller's list and totals. Planes, axes and points are compared
 * as short records of numbers, while faces, edges and vertices go to the geometry tests of the
 * model services. A sketch takes the longest path: its kind, its value lists, its spline points
 * and its segment sequence feed one pair of counters that must end up equal.
 */
#include "featurewrappers/modEntityCompare.h"

#include <cstdlib>
#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IFace.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/api/iids.h"

namespace {

// These sizes serve both as buffer length and as the number of values compared, so a caller of
// ReadPlaneRecord must supply nine doubles.
constexpr int kPlaneValues = 9;
constexpr int kAxisValues = 6;

/// A sketch value list: its count query, its fill query and the values per item.
struct SketchList {
    HRESULT (ISketch::*count)(LONG*);
    HRESULT (ISketch::*fill)(VARIANT*);
    int valuesPerItem;
};

// The last number must fit the layout the host uses for an item, since ReadSketchList multiplies
// it by the count to get the expected length: two lines make 14 values.
constexpr SketchList kSketchLists[] = {
    {&ISketch::GetPointCount, &ISketch::GetPoints, 3},
    {&ISketch::GetLineCount, &ISketch::GetLines, 7},
    {&ISketch::GetArcCount, &ISketch::GetArcs, 11},
    {&ISketch::GetEllipseCount, &ISketch::GetEllipses, 20},
    {&ISketch::GetSplineCount, &ISketch::GetSplines, 16},
};

// Gives an empty list when there are no items or the fill query fails. CompareValueLists then
// counts everything on the other side as surplus, so a failure on one side only shows as a
// difference.
std::vector<double> ReadSketchList(ISketch* sketch, const SketchList& list) {
    LONG count = 0;
    (sketch->*list.count)(&count);
    if (count <= 0)
        return {};
    VARIANT values;
    VariantInit(&values);
    if (FAILED((sketch->*list.fill)(&values))) {
        // On failure the variant is cleared here; on success it is passed to TakeDoubleArray.
        VariantClear(&values);
        return {};
    }
    return TakeDoubleArray(values, static_cast<size_t>(count) * list.valuesPerItem);
}

bool CompareValueLists(const std::vector<double>& a, const std::vector<double>& b, int* compared,
                       int* equal) {
    // Values are paired by position, so the same items in another order do not match. The surplus
    // of the longer list is added to `compared` but never to `equal`: two points against three,
    // with the first six values alike, add 9 and 6. The return value speaks only for the shared
    // part; a difference in length shows in the counters.
    const size_t walked = std::min(a.size(), b.size());
    int matched = 0;
    for (size_t i = 0; i < walked; ++i)
        if (ParamValuesMatch(a[i], b[i]))
            ++matched;
    const size_t extra = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    *compared += static_cast<int>(walked + extra);
    *equal += matched;
    return matched == static_cast<int>(walked);
}

kv::ComPtr<IEnumSketchSegments> Segments(ISketch* sketch) {
    kv::ComPtr<IEnumSketchSegments> segments;
    if (sketch)
        sketch->EnumSegments(&segments);
    return segments;
}

kv::ComPtr<ISketchSegment> NextSegment(IEnumSketchSegments* segments) {
    return NextEnumItem<ISketchSegment>(segments);
}

// The -1 stands for a null segment or a kind the host does not give. The code below treats kind 3
// as a spline and kind 4 as text.
LONG SegmentKind(ISketchSegment* segment) {
    LONG kind = -1;
    if (segment)
        segment->GetKind(&kind);
    return kind;
}

/// The next spline segment of an enumeration; the segments skipped are released.
bool NextSplineSegment(IEnumSketchSegments* segments, kv::ComPtr<ISketchSpline>& spline) {
    for (kv::ComPtr<ISketchSegment> segment = NextSegment(segments); segment;
         segment = NextSegment(segments)) {
        if (SegmentKind(segment) != 3)
            continue;
        // Dropping the previous spline first means that a failed request cannot leave it behind as
        // if it were the next one. A segment of kind 3 that does not give the spline interface is
        // skipped.
        spline = nullptr;
        if (SUCCEEDED(segment.As(spline)) && spline)
            return true;
    }
    return false;
}

kv::ComPtr<ISketchPoint> NextPoint(IEnumSketchPoints* points) {
    return NextEnumItem<ISketchPoint>(points);
}

void ReadPoint(ISketchPoint* point, double* values) {
    // Zeroed first so that a coordinate the host fails to give has a defined value.
    values[0] = values[1] = values[2] = 0.0;
    if (!point)
        return;
    point->get_X(&values[0]);
    point->get_Y(&values[1]);
    point->get_Z(&values[2]);
}

/// The outline edges of two text segments walked in step: whether both have any, then each pair
/// and whether both go on after it.
void CompareTextOutlines(ISketchSegment* first, ISketchSegment* second, int* compared, int* equal) {
    kv::ComPtr<ISketchText> textA;
    kv::ComPtr<ISketchText> textB;
    kv::ComPtr<IEnumEdges> edgesA;
    kv::ComPtr<IEnumEdges> edgesB;
    if (SUCCEEDED(kv::ComPtr<ISketchSegment>(first).As(textA)) && textA)
        textA->EnumSubEntities(&edgesA);
    if (SUCCEEDED(kv::ComPtr<ISketchSegment>(second).As(textB)) && textB)
        textB->EnumSubEntities(&edgesB);
    // Nothing is counted unless both segments give an edge enumeration.
    if (!edgesA || !edgesB)
        return;
    kv::ComPtr<IEdge> a = NextEnumItem<IEdge>(edgesA.Get());
    kv::ComPtr<IEdge> b = NextEnumItem<IEdge>(edgesB.Get());
    *compared += 1;
    // `!a == !b` holds when both edges are there or both are missing, that is, when the two
    // outlines are at the same stage.
    if (!a == !b)
        *equal += 1;
    // Each pair weighs two counts: one for the edge itself and one for both sides going on or
    // ending together. Outlines of 3 and 2 edges whose shared edges agree give 1 and 1 at the
    // start, 2 and 2 for the first pair, 2 and 1 for the second: 5 compared, 4 equal.
    while (a && b) {
        *compared += 2;
        if (AreEntityParamsEqual(a, b))
            *equal += 1;
        a = NextEnumItem<IEdge>(edgesA.Get());
        b = NextEnumItem<IEdge>(edgesB.Get());
        if (!a == !b)
            *equal += 1;
    }
}

bool AllMatch(const double* a, const double* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!ParamValuesMatch(a[i], b[i]))
            return false;
    return true;
}

void ReadAxisRecord(IRefAxis* axis, double* values) {
    std::fill(values, values + kAxisValues, 0.0);
    // A failed call may already have written some values, so the record is cleared again and never
    // holds a half-read axis.
    if (axis && FAILED(axis->GetRecord(values)))
        std::fill(values, values + kAxisValues, 0.0);
}

} // namespace

// A null plane or a failed read gives nine zeros, so the comparison works on defined values either
// way.
void ReadPlaneRecord(IRefPlane* plane, double* values) {
    std::fill(values, values + kPlaneValues, 0.0);
    if (plane && FAILED(plane->GetRecord(values)))
        std::fill(values, values + kPlaneValues, 0.0);
}

int MatchParam(modParam<ISketch*> first, modParam<ISketch*> second) {
    if (first.mode != kModeEqual)
        return kMatchUnset;
    ISketch* a = first.value;
    ISketch* b = second.value;
    // With a sketch missing on either side there is nothing to compare, and the answer is yes.
    if (!a || !b)
        return kMatchYes;
    SHORT kindA = 0;
    SHORT kindB = 0;
    a->GetKind(&kindA);
    b->GetKind(&kindB);
    // Sketches of different kinds are settled here, before the longer walks through the host's
    // lists.
    if (kindA != kindB)
        return kMatchNo;
    // The starting 1 and 1 stand for the kind that agreed. Every step below adds at most as much
    // to `equal` as to `compared`, so a single mismatch anywhere keeps the two apart for good and
    // a later match cannot make up for it.
    int compared = 1;
    int equal = 1;
    for (const SketchList& list : kSketchLists)
        CompareValueLists(ReadSketchList(a, list), ReadSketchList(b, list), &compared, &equal);
    CompareSketchPointLists(a, b, &compared, &equal);
    CompareSketchSegmentSequence(a, b, &compared, &equal);
    return equal == compared ? kMatchYes : kMatchNo;
}

int MatchParam(modParam<ISketchPoint*> first, modParam<ISketchPoint*> second) {
    if (first.mode != kModeEqual)
        return kMatchUnset;
    double a[3];
    double b[3];
    ReadPoint(first.value, a);
    ReadPoint(second.value, b);
    return AllMatch(a, b, 3) ? kMatchYes : kMatchNo;
}

int MatchParam(modParam<IRefPlane*> first, modParam<IRefPlane*> second) {
    if (first.mode != kModeEqual)
        return kMatchUnset;
    double a[kPlaneValues];
    double b[kPlaneValues];
    ReadPlaneRecord(first.value, a);
    ReadPlaneRecord(second.value, b);
    return AllMatch(a, b, kPlaneValues) ? kMatchYes : kMatchNo;
}

int MatchParam(modParam<IRefAxis*> first, modParam<IRefAxis*> second) {
    if (first.mode != kModeEqual)
        return kMatchUnset;
    double a[kAxisValues];
    double b[kAxisValues];
    ReadAxisRecord(first.value, a);
    ReadAxisRecord(second.value, b);
    return AllMatch(a, b, kAxisValues) ? kMatchYes : kMatchNo;
}

int MatchParam(modParam<IReferenceCurve*> first, modParam<IReferenceCurve*> second) {
    if (first.mode != kModeEqual)
        return kMatchUnset;
    IReferenceCurve* a = first.value;
    IReferenceCurve* b = second.value;
    // A null curve keeps the count 0 and so matches another null curve or one without segments.
    LONG countA = 0;
    LONG countB = 0;
    if (a)
        a->GetSegmentCount(&countA);
    if (b)
        b->GetSegmentCount(&countB);
    if (countA != countB)
        return kMatchNo;
    // Past this point both curves are known to be non-null, because equal counts above 0 can only
    // come from two real curves. The calls below rely on that.
    if (countA <= 0)
        return kMatchYes;
    kv::ComPtr<IEdge> segmentA;
    kv::ComPtr<IEdge> segmentB;
    a->GetFirstSegment(&segmentA);
    b->GetFirstSegment(&segmentB);
    // The walk follows the segments the curves hand out, whatever count they announced.
    while (segmentA || segmentB) {
        // Segments are paired in the order they are handed out. When one curve ends before the
        // other, one pointer is null and the curves differ.
        if (!segmentA || !segmentB || !AreEntityParamsEqual(segmentA, segmentB))
            return kMatchNo;
        // Cleared before the next request, so that a call which writes nothing leaves null and
        // ends the walk instead of offering the same segment again.
        segmentA = nullptr;
        segmentB = nullptr;
        a->GetNextSegment(&segmentA);
        b->GetNextSegment(&segmentB);
    }
    return kMatchYes;
}

// Unlike the overloads above, this one and the edge and vertex overloads answer no, not unset,
// when the first mode is not kModeEqual. A null face or one without the IFace2 interface is also a
// no.
int MatchParam(modParam<IFace*> first, modParam<IFace*> second) {
    if (first.mode != kModeEqual || !first.value || !second.value)
        return kMatchNo;
    kv::ComPtr<IFace2> a;
    kv::ComPtr<IFace2> b;
    first.value->QueryInterface(IID_IFace2, reinterpret_cast<void**>(a.GetAddressOf()));
    second.value->QueryInterface(IID_IFace2, reinterpret_cast<void**>(b.GetAddressOf()));
    return a && b && CompareBodies(a, b) ? kMatchYes : kMatchNo;
}

int MatchParam(modParam<IEdge*> first, modParam<IEdge*> second) {
    if (first.mode != kModeEqual)
        return kMatchNo;
    return AreEntityParamsEqual(first.value, second.value) ? kMatchYes : kMatchNo;
}

int MatchParam(modParam<IVertex*> first, modParam<IVertex*> second) {
    if (first.mode != kModeEqual)
        return kMatchNo;
    return IsSamePoint(first.value, second.value) ? kMatchYes : kMatchNo;
}

// Walks the points of the spline segments only; other segments are skipped. The counters are
// running totals shared with the other sketch steps, so the result is taken from what was added
// here: going from 10 and 9 to 13 and 12 is a full match.
bool CompareSketchPointLists(ISketch* first, ISketch* second, int* compared, int* equal) {
    const int comparedBefore = *compared;
    const int equalBefore = *equal;
    kv::ComPtr<IEnumSketchSegments> segmentsA = Segments(first);
    kv::ComPtr<IEnumSketchSegments> segmentsB = Segments(second);
    if (!segmentsA || !segmentsB)
        return true;
    kv::ComPtr<ISketchSpline> splineA;
    kv::ComPtr<ISketchSpline> splineB;
    // Splines are paired by their order in the sketch, and the walk ends with the shorter side. A
    // spline without a partner adds nothing here; it shows in CompareSketchSegmentSequence, where
    // the kinds or the lengths then differ.
    while (NextSplineSegment(segmentsA, splineA) && NextSplineSegment(segmentsB, splineB)) {
        kv::ComPtr<IEnumSketchPoints> pointsA;
        kv::ComPtr<IEnumSketchPoints> pointsB;
        splineA->EnumPoints(&pointsA);
        splineB->EnumPoints(&pointsB);
        if (!pointsA || !pointsB)
            continue;
        for (;;) {
            kv::ComPtr<ISketchPoint> pointA = NextPoint(pointsA);
            kv::ComPtr<ISketchPoint> pointB = NextPoint(pointsB);
            // Only points present on both sides are counted.
            if (!pointA || !pointB)
                break;
            double a[3];
            double b[3];
            ReadPoint(pointA, a);
            ReadPoint(pointB, b);
            *compared += 1;
            if (AllMatch(a, b, 3))
                *equal += 1;
        }
    }
    return *compared - comparedBefore == *equal - equalBefore;
}

// Compares the order and kinds of the segments, not their coordinates, which the value lists
// cover. Kinds 0, 3 against 0 give 1 and 1 at the start, 1 and 1 for the first kind, then 1 and 0
// because only one side goes on: 3 compared, 2 equal, so false.
bool CompareSketchSegmentSequence(ISketch* first, ISketch* second, int* compared, int* equal) {
    const int comparedBefore = *compared;
    const int equalBefore = *equal;
    // These are fresh enumerations, so the walk starts at the first segment whatever
    // CompareSketchPointLists has consumed.
    kv::ComPtr<IEnumSketchSegments> segmentsA = Segments(first);
    kv::ComPtr<IEnumSketchSegments> segmentsB = Segments(second);
    if (!segmentsA || !segmentsB)
        return true;
    kv::ComPtr<ISketchSegment> segmentA = NextSegment(segmentsA);
    kv::ComPtr<ISketchSegment> segmentB = NextSegment(segmentsB);
    *compared += 1;
    if (!segmentA == !segmentB)
        *equal += 1;
    while (segmentA && segmentB) {
        *compared += 1;
        if (SegmentKind(segmentA) == SegmentKind(segmentB))
            *equal += 1;
        // Text outlines feed the same counters, so a different outline also makes this function
        // return false. This has to happen before the pair is advanced.
        if (SegmentKind(segmentA) == 4 && SegmentKind(segmentB) == 4)
            CompareTextOutlines(segmentA, segmentB, compared, equal);
        *compared += 1;
        segmentA = NextSegment(segmentsA);
        segmentB = NextSegment(segmentsB);
        if (!segmentA == !segmentB)
            *equal += 1;
    }
    return *compared - comparedBefore == *equal - equalBefore;
}

// The verdict is worked out first and passed in ready-made; counting it and filling `list` is left
// to CountParamMatch. The overloads below differ only in the MatchParam they select.
void CompareParam(const CString& name, modParam<ISketch*> first, modParam<ISketch*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group) {
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<IRefAxis*> first, modParam<IRefAxis*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group) {
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<IRefPlane*> first, modParam<IRefPlane*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group) {
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<IFace*> first, modParam<IFace*> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group) {
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<IEdge*> first, modParam<IEdge*> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group) {
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<IVertex*> first, modParam<IVertex*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group) {
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, 0);
}

// Turns the message ids into texts for the overload above. Without a list no text is looked up,
// and empty strings are passed since no row will show them.
void CompareParam(int nameId, modParam<ISketch*> first, modParam<ISketch*> second, dnCompareList* list,
                  double* compared, double* equal, int groupId) {
    CompareParam(list ? GetMessageText(nameId) : CString(), first, second, list, compared, equal,
                 list ? GetMessageText(groupId) : CString());
}
