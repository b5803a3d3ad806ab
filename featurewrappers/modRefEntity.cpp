/*
 * Scores the host object held by one wrapper against the one held by another, querying the
 * interfaces it needs afresh in each comparison. CompareTo counts the type or kind first and goes
 * on to the content only when those agree, so one pair can add more than one comparison.
 * modRefEntity switches on the selection type, modSegmentRef on the segment kind, and the helpers
 * in the anonymous namespace do the point and sequence tests. Results leave only through the two
 * counts, which must not be null, and through the list, whose absence suppresses rows but not
 * counting.
 */
#include "featurewrappers/modRefEntity.h"

#include <vector>

#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/modHostArrays.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/api/IVertex.h"

namespace {

// Base id to which the segment kind is added: an arc (1) reads message 592 and a parabola (5)
// message 596. The texts must therefore stay in the order of modSegmentKind.
constexpr int kMsgSegmentKindFirst = 591;
// Doubles in each buffer passed to GetPlacementRecord. The host receives a bare pointer without a
// size, so this must not be smaller than what it writes.
constexpr int kPlacementBuffer = 16;

/// The type text of each referenced-entity type.
struct TypeText {
    int type;
    int message;
};
// Types absent here get "-" from GetTypeText. kRefCurve is absent because its text depends on the
// feature behind it and comes from kCurveTexts.
constexpr TypeText kTypeTexts[] = {{kRefEdge, 199},         {kRefFace, 197},         {kRefVertex, 201},
                                   {kRefPlane, 198},        {kRefAxis, 244},         {kRefSketch, 242},
                                   {kRefBodyFeature, 1147}, {kRefCurveFeature, 245}, {kRefSurface, 430}};

struct CurveText {
    const wchar_t* typeName;
    int message;
};
// The names are matched against IFeature::GetTypeName without regard to case, so "HELIX" also
// leads to message 415.
constexpr CurveText kCurveTexts[] = {
    {L"CompositeCurve", 413}, {L"3DSplineCurve", 414}, {L"Helix", 415}, {L"CurveInFile", 416}};

// Queries the object for I; the reference that QueryInterface adds belongs to the returned
// pointer. A null object gives a null result, which lets callers chain lookups and test once at
// the end.
template <class I> kv::ComPtr<I> As(IDispatch* object) {
    kv::ComPtr<I> result;
    // The HRESULT needs no test, because COM requires QueryInterface to null the output pointer
    // when it fails.
    if (object)
        object->QueryInterface(kv::com::IidOf<I>(), reinterpret_cast<void**>(result.GetAddressOf()));
    return result;
}

/// The object behind the entity's feature as `I`, or null.
template <class I> kv::ComPtr<I> SpecificAs(IDispatch* entity) {
    kv::ComPtr<IFeature> feature = As<IFeature>(entity);
    if (!feature)
        return {};
    // Stays null when the feature has no specific object, and As then passes the null on.
    kv::ComPtr<IDispatch> specific;
    feature->GetSpecificFeature(&specific);
    return As<I>(specific);
}

// Needs a non-null list, so callers test it first. The row is allocated here and handed to the
// list; it is not deleted here.
void AddStringRow(dnCompareList* list, const CString& first, const CString& second, const CString& name,
                  const CString& group) {
    auto* row = new dnTplCompareStringInfo(first, second);
    row->name = name;
    row->group = group;
    list->Add(row);
}

/// The feature's faces (one reference each).
std::vector<kv::ComPtr<IFace2>> FeatureFaces(IFeature* feature) {
    std::vector<kv::ComPtr<IFace2>> faces;
    // Objects that do not offer IFace2 are dropped, so the result can be shorter than the host's
    // array.
    for (const kv::ComPtr<IDispatch>& object : TakeObjects(feature, &IFeature::GetFaces))
        if (kv::ComPtr<IFace2> face = As<IFace2>(object))
            faces.push_back(face);
    return faces;
}

/// Two sketch points (a missing one on either side fails) at the same place.
bool SamePoints(ISketchPoint* a, ISketchPoint* b) {
    // Only kMatchYes counts as the same place; whatever else MatchParam answers is a difference.
    return a && b && MatchParam(modParam<ISketchPoint*>(a), modParam<ISketchPoint*>(b)) == kMatchYes;
}

/// Reads the points a segment interface gives through `getters` and compares them pairwise.
template <class I, size_t N>
bool SamePointSets(IDispatch* first, IDispatch* second, HRESULT (I::*const (&getters)[N])(ISketchPoint**)) {
    // Both objects must offer I. A null or differently typed segment on either side fails here,
    // before a getter is called.
    kv::ComPtr<I> a = As<I>(first);
    kv::ComPtr<I> b = As<I>(second);
    if (!a || !b)
        return false;
    bool same = true;
    for (auto getter : getters) {
        // Declared inside the loop so that each getter starts from null. A getter that delivers
        // nothing then fails in SamePoints instead of reusing the previous point.
        kv::ComPtr<ISketchPoint> pointA;
        kv::ComPtr<ISketchPoint> pointB;
        (a.Get()->*getter)(&pointA);
        (b.Get()->*getter)(&pointB);
        // The test stands to the left of &&, so it runs for each getter even after a mismatch, and
        // one failure keeps the result false.
        same = SamePoints(pointA, pointB) && same;
    }
    return same;
}

/// Walks two enumerations in step: the first items count once (present on both sides or on
/// neither), then each pair counts its own test and the continuation after it. Sequences of
/// different length never agree.
template <class Item, class Enumeration, class Test>
bool SameSequences(Enumeration* first, Enumeration* second, Test test) {
    // Two equal runs of three items end at 7 of 7: 1 for the start and 2 for each pair. With two
    // items against three, the last continuation differs and the result is 4 of 5. Two empty
    // enumerations agree at 1 of 1.
    kv::ComPtr<Item> a = NextEnumItem<Item>(first);
    kv::ComPtr<Item> b = NextEnumItem<Item>(second);
    int compared = 1;
    // Both sides are negated, so this compares presence and not the pointers themselves.
    int equal = !a == !b ? 1 : 0;
    while (a) {
        // The second enumeration ended first. That continuation was already counted as unequal, so
        // stopping here cannot turn the result into agreement.
        if (!b)
            break;
        if (test(a.Get(), b.Get()))
            ++equal;
        a = NextEnumItem<Item>(first);
        b = NextEnumItem<Item>(second);
        compared += 2;
        if (!a == !b)
            ++equal;
    }
    return equal == compared;
}

// Adds one comparison to the caller's counts however many values went into `same`, and returns 1
// or 0 as CompareKind passes it on.
int Tally(bool same, double* compared, double* equal) {
    *compared += 1;
    if (!same)
        return 0;
    *equal += 1;
    return 1;
}

} // namespace

// ---- modRefEntity ----

modRefEntity::modRefEntity(IDispatch* referenced) : entity(referenced) {
    if (!entity)
        return;
    if (kv::ComPtr<IEntity> host = As<IEntity>(entity)) {
        LONG selectionType = 0;
        // On failure the type keeps its initial 0, which no table or switch here lists: the text
        // is "-" and CompareContent does nothing.
        if (SUCCEEDED(host->GetSelectionType(&selectionType)))
            type = selectionType;
    }
}

modRefEntity::~modRefEntity() = default;

IDispatch* modRefEntity::GetEntity() const {
    // Copying the pointer adds a reference and Detach gives it up without releasing it, so the
    // caller owns it and must release it.
    return kv::ComPtr<IDispatch>(entity).Detach();
}

ISketch* modRefEntity::GetSketch() const {
    return SpecificAs<ISketch>(entity).Detach();
}

CString modRefEntity::GetFeatureName() const {
    kv::ComPtr<IFeature> feature = As<IFeature>(entity);
    if (!feature)
        return CString();
    BSTR name = nullptr;
    feature->get_Name(&name);
    return TakeBstr(name);
}

CString modRefEntity::GetCurveTypeText() const {
    // The type is tested first because the text belongs only to reference curves, even if another
    // feature had a listed type name.
    if (type != kRefCurve)
        return CString();
    kv::ComPtr<IFeature> feature = As<IFeature>(entity);
    if (!feature)
        return CString();
    BSTR typeName = nullptr;
    feature->GetTypeName(&typeName);
    const CString name = TakeBstr(typeName);
    // The first match wins. A type name outside the table falls through to the empty text.
    for (const CurveText& curve : kCurveTexts)
        if (name.CompareNoCase(curve.typeName) == 0)
            return GetMessageText(curve.message);
    return CString();
}

CString modRefEntity::GetTypeText() const {
    if (type == kRefCurve)
        return GetCurveTypeText();
    for (const TypeText& text : kTypeTexts)
        if (text.type == type)
            return GetMessageText(text.message);
    return CString(L"-");
}

void modRefEntity::CompareTo(const modRefEntity& other, const CString& name, dnCompareList* list,
                             double* compared, double* equal) const {
    *compared += 1;
    // An edge against a face adds 1 compared and 0 equal, plus a row with both type texts if there
    // is a list. Two faces add 1 and 1 here, and CompareContent then adds its own counts.
    if (type == other.type) {
        *equal += 1;
        CompareContent(other, name, list, compared, equal);
        return;
    }
    if (list)
        AddStringRow(list, GetTypeText(), other.GetTypeText(), name, CString());
}

void modRefEntity::CompareTo(const modRefEntity& other, int nameId, dnCompareList* list, double* compared,
                             double* equal) const {
    CompareTo(other, TextIf(list, nameId), list, compared, equal);
}

void modRefEntity::CompareContent(const modRefEntity& other, const CString& name, dnCompareList* list,
                                  double* compared, double* equal) const {
    // Selects by this entity's type alone, so a direct caller must make sure that the other entity
    // has the same type.
    switch (type) {
    case kRefSketch:
        CompareSketch(other, name, list, compared, equal);
        break;
    case kRefEdge:
    case kRefFace:
    case kRefVertex:
    case kRefPlane:
    case kRefAxis:
        CompareGeometry(other, name, list, compared, equal);
        break;
    case kRefCurve:
        CompareCurve(other, name, list, compared, equal);
        break;
    case kRefCurveFeature:
        // A curve feature is judged by its feature name only; its geometry is not read.
        CompareParam(name, modParam<CString>(GetFeatureName()), modParam<CString>(other.GetFeatureName()),
                     list, compared, equal, CString());
        break;
    case kRefSurface:
        CompareFeatureFaces(other, name, list, compared, equal);
        break;
    // kRefSegment, kRefSketchPoint and kRefBodyFeature end here, so for them the agreement of
    // types already counted by CompareTo is the whole result.
    default:
        break;
    }
}

void modRefEntity::CompareSketch(const modRefEntity& other, const CString& name, dnCompareList* list,
                                 double* compared, double* equal) const {
    kv::ComPtr<ISketch> mine;
    kv::ComPtr<ISketch> theirs;
    // GetSketch returns a reference that the caller owns. Attach takes it over without adding
    // another, so the pointer's release balances it.
    mine.Attach(GetSketch());
    theirs.Attach(other.GetSketch());
    // If either sketch is missing, nothing is counted and the score stays as it was.
    if (mine && theirs)
        CompareParam(name, modParam<ISketch*>(mine.Get()), modParam<ISketch*>(theirs.Get()), list, compared,
                     equal, TextIf(list, kMsgReferenceGroup));
}

void modRefEntity::CompareSketchPlacement(const modRefEntity& other, const CString& name, dnCompareList* list,
                                          double* compared, double* equal) const {
    // CompareContent does not lead here, so no earlier step has established the types and both are
    // tested.
    if (type != kRefSketch || other.type != kRefSketch)
        return;
    kv::ComPtr<ISketch> mine;
    kv::ComPtr<ISketch> theirs;
    mine.Attach(GetSketch());
    theirs.Attach(other.GetSketch());
    if (!mine || !theirs)
        return;
    // Zeroed on both sides, so entries that the host leaves unwritten are equal and cannot show up
    // as differences.
    double a[kPlacementBuffer] = {};
    double b[kPlacementBuffer] = {};
    mine->GetPlacementRecord(a);
    theirs->GetPlacementRecord(b);
    ComparePlacementRecord(a, b, name, list, compared, equal);
}

void modRefEntity::CompareGeometry(const modRefEntity& other, const CString& name, dnCompareList* list,
                                   double* compared, double* equal) const {
    const CString group = TextIf(list, kMsgReferenceGroup);
    // Each case queries both entities for the interface of its type and lets the matching modParam
    // type decide how they are compared. If one side lacks the interface, nothing is counted.
    switch (type) {
    case kRefEdge: {
        kv::ComPtr<IEdge> a = As<IEdge>(entity);
        kv::ComPtr<IEdge> b = As<IEdge>(other.entity);
        if (a && b)
            CompareParam(name, modParam<IEdge*>(a.Get()), modParam<IEdge*>(b.Get()), list, compared, equal,
                         group);
        break;
    }
    case kRefFace: {
        kv::ComPtr<IFace> a = As<IFace>(entity);
        kv::ComPtr<IFace> b = As<IFace>(other.entity);
        if (a && b)
            CompareParam(name, modParam<IFace*>(a.Get()), modParam<IFace*>(b.Get()), list, compared, equal,
                         group);
        break;
    }
    case kRefVertex: {
        kv::ComPtr<IVertex> a = As<IVertex>(entity);
        kv::ComPtr<IVertex> b = As<IVertex>(other.entity);
        if (a && b)
            CompareParam(name, modParam<IVertex*>(a.Get()), modParam<IVertex*>(b.Get()), list, compared,
                         equal, group);
        break;
    }
    case kRefPlane: {
        kv::ComPtr<IRefPlane> a = As<IRefPlane>(entity);
        kv::ComPtr<IRefPlane> b = As<IRefPlane>(other.entity);
        if (a && b)
            CompareParam(name, modParam<IRefPlane*>(a.Get()), modParam<IRefPlane*>(b.Get()), list, compared,
                         equal, group);
        break;
    }
    case kRefAxis: {
        kv::ComPtr<IRefAxis> a = As<IRefAxis>(entity);
        kv::ComPtr<IRefAxis> b = As<IRefAxis>(other.entity);
        if (a && b)
            CompareParam(name, modParam<IRefAxis*>(a.Get()), modParam<IRefAxis*>(b.Get()), list, compared,
                         equal, group);
        break;
    }
    // Reached only by a direct call with another type, since CompareContent sends just the five
    // types above.
    default:
        break;
    }
}

void modRefEntity::CompareCurve(const modRefEntity& other, const CString& name, dnCompareList* list,
                                double* compared, double* equal) const {
    if (type != kRefCurve)
        return;
    *compared += 1;
    const CString mine = GetCurveTypeText();
    const CString theirs = other.GetCurveTypeText();
    // A helix against a composite curve adds 1 compared and 0 equal, and a row with the texts of
    // messages 415 and 413. Two unlisted kinds both have empty texts and so count as equal.
    if (mine.CompareNoCase(theirs) == 0) {
        *equal += 1;
        CompareReferenceCurve(other, name, list, compared, equal);
    } else if (list) {
        AddStringRow(list, mine, theirs, name, CString());
    }
}

void modRefEntity::CompareReferenceCurve(const modRefEntity& other, const CString& name, dnCompareList* list,
                                         double* compared, double* equal) const {
    // Tested again because this method is public and can be called without CompareCurve, which has
    // already established it on its own path.
    if (GetCurveTypeText().CompareNoCase(other.GetCurveTypeText()) != 0)
        return;
    kv::ComPtr<IReferenceCurve> mine = SpecificAs<IReferenceCurve>(entity);
    kv::ComPtr<IReferenceCurve> theirs = SpecificAs<IReferenceCurve>(other.entity);
    if (!mine || !theirs)
        return;
    const modParam<IReferenceCurve*> a(mine.Get());
    const modParam<IReferenceCurve*> b(theirs.Get());
    // The verdict is worked out first and handed over with both values, so CountParamMatch
    // receives it ready made.
    CountParamMatch(name, a, b, MatchParam(a, b), list, compared, equal, TextIf(list, kMsgReferenceGroup), 0);
}

void modRefEntity::CompareFeatureFaces(const modRefEntity& other, const CString& name, dnCompareList* list,
                                       double* compared, double* equal) const {
    if (type != kRefSurface)
        return;
    kv::ComPtr<IFeature> mine = As<IFeature>(entity);
    kv::ComPtr<IFeature> theirs = As<IFeature>(other.entity);
    if (!mine || !theirs)
        return;
    std::vector<kv::ComPtr<IFace2>> facesA = FeatureFaces(mine);
    std::vector<kv::ComPtr<IFace2>> facesB = FeatureFaces(theirs);
    // CompareBodySets takes plain pointer arrays. These borrow from facesA and facesB, which hold
    // the references and must live until the call returns.
    std::vector<IFace2*> a;
    std::vector<IFace2*> b;
    for (const kv::ComPtr<IFace2>& face : facesA)
        a.push_back(face.Get());
    for (const kv::ComPtr<IFace2>& face : facesB)
        b.push_back(face.Get());
    *compared += 1;
    // The whole face set counts as one comparison, whatever the number of faces.
    if (CompareBodySets(static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data())) {
        *equal += 1;
        return;
    }
    // A set of faces has no single value to show, so both columns hold "-" and the row only tells
    // that the sets differ.
    if (list)
        AddStringRow(list, CString(L"-"), CString(L"-"), name, GetMessageText(kMsgReferenceGroup));
}

// ---- modSegmentRef ----

modSegmentRef::modSegmentRef(IDispatch* held) : segment(held) {
    if (!segment)
        return;
    if (kv::ComPtr<ISketchSegment> host = As<ISketchSegment>(segment)) {
        LONG segmentKind = 0;
        if (SUCCEEDED(host->GetKind(&segmentKind)))
            kind = segmentKind;
    }
}

modSegmentRef::~modSegmentRef() = default;

IDispatch* modSegmentRef::GetSegment() const {
    // As in modRefEntity::GetEntity, the copied reference passes to the caller, who must release
    // it.
    return kv::ComPtr<IDispatch>(segment).Detach();
}

CString modSegmentRef::GetSketchName() const {
    kv::ComPtr<ISketchSegment> host = As<ISketchSegment>(segment);
    if (!host)
        return CString();
    // The name is reached in steps: segment, its sketch, and that sketch queried as a feature. A
    // null at one step runs through As to the empty result.
    kv::ComPtr<ISketch> sketch;
    host->GetSketch(&sketch);
    kv::ComPtr<IFeature> feature = As<IFeature>(sketch.Get());
    if (!feature)
        return CString();
    BSTR name = nullptr;
    feature->get_Name(&name);
    return TakeBstr(name);
}

CString modSegmentRef::GetDescription() const {
    CString text;
    // The pointer is tested and not the kind, because kind 0 also means a line. An arc in
    // "Sketch1" reads as message 592 followed by "@Sketch1"; without a segment the text is just
    // "@".
    if (segment)
        text = kind >= kSegmentLine && kind <= kSegmentParabola ? GetMessageText(kMsgSegmentKindFirst + kind)
                                                                : CString(L"-");
    text += L"@";
    text += GetSketchName();
    return text;
}

void modSegmentRef::CompareTo(const modSegmentRef& other, const CString& name, dnCompareList* list,
                              double* compared, double* equal) const {
    *compared += 1;
    // Different kinds leave 1 compared and 0 equal. Going on would query the other segment for an
    // interface of the wrong kind.
    if (kind != other.kind)
        return;
    *equal += 1;
    Compare(other, name, list, compared, equal);
}

void modSegmentRef::CompareTo(const modSegmentRef& other, int nameId, dnCompareList* list, double* compared,
                              double* equal) const {
    CompareTo(other, TextIf(list, nameId), list, compared, equal);
}

void modSegmentRef::Compare(const modSegmentRef& other, const CString& name, dnCompareList* list,
                            double* compared, double* equal) const {
    // CompareKind stands first in the condition so that its counts are added even without a list.
    // Both 0 and -1 lead to the row.
    if (CompareKind(kind, other, compared, equal) == 1 || !list)
        return;
    AddStringRow(list, CString(L"-"), CString(L"-"), name, GetMessageText(kMsgReferenceGroup));
}

int modSegmentRef::CompareKind(int segmentKind, const modSegmentRef& other, double* compared,
                               double* equal) const {
    // The kind is a parameter, so a direct caller chooses which interface both segments are
    // queried for.
    switch (segmentKind) {
    case kSegmentLine:
        return CompareKind0(other, compared, equal);
    case kSegmentArc:
        return CompareKind1(other, compared, equal);
    case kSegmentEllipse:
        return CompareKind2(other, compared, equal);
    case kSegmentSpline:
        return CompareKind3(other, compared, equal);
    case kSegmentText:
        return CompareKind4(other, compared, equal);
    case kSegmentParabola:
        return CompareKind5(other, compared, equal);
    default:
        return -1;
    }
}

int modSegmentRef::CompareKind0(const modSegmentRef& other, double* compared, double* equal) const {
    // Points are paired by role. A line from P to Q therefore differs from one drawn from Q to P,
    // although they cover the same place.
    static constexpr HRESULT (ISketchLine::*const kPoints[])(ISketchPoint**) = {&ISketchLine::GetStartPoint,
                                                                                &ISketchLine::GetEndPoint};
    return Tally(SamePointSets(segment, other.segment, kPoints), compared, equal);
}

int modSegmentRef::CompareKind1(const modSegmentRef& other, double* compared, double* equal) const {
    static constexpr HRESULT (ISketchArc::*const kPoints[])(ISketchPoint**) = {
        &ISketchArc::GetStartPoint, &ISketchArc::GetEndPoint, &ISketchArc::GetCenterPoint};
    bool same = SamePointSets(segment, other.segment, kPoints);
    kv::ComPtr<ISketchArc> a = As<ISketchArc>(segment);
    kv::ComPtr<ISketchArc> b = As<ISketchArc>(other.segment);
    // If either side is no arc, SamePointSets has already made `same` false, so skipping these
    // values cannot produce a match.
    if (a && b) {
        double radiusA = 0.0;
        double radiusB = 0.0;
        a->GetRadius(&radiusA);
        b->GetRadius(&radiusB);
        // Radii go through MatchParam, while the direction and the construction flag below must be
        // exactly equal integers.
        same = MatchParam(modParam<double>(radiusA), modParam<double>(radiusB)) == kMatchYes && same;
        LONG directionA = 0;
        LONG directionB = 0;
        a->GetRotationDir(&directionA);
        b->GetRotationDir(&directionB);
        LONG constructionA = 0;
        LONG constructionB = 0;
        a->GetConstructionFlag(&constructionA);
        b->GetConstructionFlag(&constructionB);
        same = directionA == directionB && constructionA == constructionB && same;
        double normalA[3] = {};
        double normalB[3] = {};
        a->IGetNormalVector(normalA);
        b->IGetNormalVector(normalB);
        // The normal is compared component by component, so two arcs with the same points and
        // opposite normals differ.
        for (int i = 0; i < 3; ++i)
            same = ParamValuesMatch(normalA[i], normalB[i]) && same;
    }
    return Tally(same, compared, equal);
}

int modSegmentRef::CompareKind2(const modSegmentRef& other, double* compared, double* equal) const {
    // An ellipse is described entirely by these five points; no radius is read separately.
    static constexpr HRESULT (ISketchEllipse::*const kPoints[])(ISketchPoint**) = {
        &ISketchEllipse::GetStartPoint, &ISketchEllipse::GetEndPoint, &ISketchEllipse::GetCenterPoint,
        &ISketchEllipse::GetMajorPoint, &ISketchEllipse::GetMinorPoint};
    return Tally(SamePointSets(segment, other.segment, kPoints), compared, equal);
}

int modSegmentRef::CompareKind3(const modSegmentRef& other, double* compared, double* equal) const {
    kv::ComPtr<ISketchSpline> a = As<ISketchSpline>(segment);
    kv::ComPtr<ISketchSpline> b = As<ISketchSpline>(other.segment);
    kv::ComPtr<IEnumSketchPoints> pointsA;
    kv::ComPtr<IEnumSketchPoints> pointsB;
    // Points are enumerated only when both sides are splines. Otherwise the enumerators stay null
    // and the test below fails before using them.
    if (a && b) {
        a->EnumPoints(&pointsA);
        b->EnumPoints(&pointsB);
    }
    const bool same =
        pointsA && pointsB &&
        SameSequences<ISketchPoint>(pointsA.Get(), pointsB.Get(),
                                    [](ISketchPoint* p, ISketchPoint* q) { return SamePoints(p, q); });
    return Tally(same, compared, equal);
}

int modSegmentRef::CompareKind4(const modSegmentRef& other, double* compared, double* equal) const {
    kv::ComPtr<ISketchText> a = As<ISketchText>(segment);
    kv::ComPtr<ISketchText> b = As<ISketchText>(other.segment);
    kv::ComPtr<IEnumEdges> edgesA;
    kv::ComPtr<IEnumEdges> edgesB;
    if (a && b) {
        a->EnumSubEntities(&edgesA);
        b->EnumSubEntities(&edgesB);
    }
    // Sketch text is judged by the edges it enumerates, in order; the characters themselves are
    // not read.
    const bool same =
        edgesA && edgesB && SameSequences<IEdge>(edgesA.Get(), edgesB.Get(), [](IEdge* p, IEdge* q) {
            return AreEntityParamsEqual(p, q) != 0;
        });
    return Tally(same, compared, equal);
}

int modSegmentRef::CompareKind5(const modSegmentRef& other, double* compared, double* equal) const {
    // Start, end, focal and apex points must all agree, each with its counterpart, for the single
    // comparison to count as equal.
    static constexpr HRESULT (ISketchParabola::*const kPoints[])(ISketchPoint**) = {
        &ISketchParabola::GetStartPoint, &ISketchParabola::GetEndPoint, &ISketchParabola::GetFocalPoint,
        &ISketchParabola::GetApexPoint};
    return Tally(SamePointSets(segment, other.segment, kPoints), compared, equal);
}
