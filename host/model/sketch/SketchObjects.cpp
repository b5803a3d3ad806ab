/*
 * Implements the objects through which callers read and extend a sketch: the sketch itself, its
 * segments and its points. They hold no copy of the geometry; calls fetch the data through
 * SketchObject::Data and hand it to the plain functions of kv::host::sketch. A segment knows
 * itself by index, a point by its model position, and the sketch keeps the objects it made so that
 * repeated requests return the same one. Those objects hold the sketch in turn, so
 * SketchObject::Detach has to run to release them. Methods test their required output pointers and
 * whether the object is alive before they touch the data.
 */
#include "host/model/sketch/SketchObjects.h"

#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumEdges.h"
#include "host/geometry/CurveFactory.h"
#include "host/geometry/EnumObject.h"
#include "host/geometry/MathObjects.h"
#include "host/model/sketch/SketchEditor.h"

#include <algorithm>
#include <cmath>

namespace kv::host {

using sketch::Point3;
namespace segment_kind = sketch::segment_kind;

namespace {

/// Values per item of the sketch's value lists.
constexpr std::size_t kPointValues = 3;
// These sizes must match what LineValues, ArcValues, EllipseValues and SplineValues push per item,
// since the count methods divide the list length by them.
constexpr std::size_t kLineValues = 7;
constexpr std::size_t kArcValues = 11;
constexpr std::size_t kEllipseValues = 20;
constexpr std::size_t kSplineRowValues = 16;
/// The usage kind and check codes a sketch answers.
constexpr LONG kUsageProfiles = 2;
constexpr LONG kCheckValidClosed = 20;
constexpr LONG kCheckContourCounts = 22;

Point3 At(const std::vector<double>& values, std::size_t offset) {
    return {values[offset], values[offset + 1], values[offset + 2]};
}

// Uses the same strict limit as the merging in Layout, so a position taken from a layout is found
// again by Index and PointAt.
bool SamePoint(const Point3& a, const Point3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) < sketch::kPointTolerance;
}

/// The curve of a segment (model coordinates); null for text or geometry that makes no curve.
ICurve* CurveOf(const SketchSegmentData& s) {
    // The offsets below assume the full value count of the kind.
    if (!sketch::SegmentValuesFit(s))
        return nullptr;
    const std::vector<double>& v = s.values;
    switch (s.kind) {
    case segment_kind::kLine:
        return CreateLineCurve(At(v, 0), At(v, 3));
    case segment_kind::kArc:
        // The stored order is centre, start, end, normal; the factory takes the normal second. A
        // direction of 0 counts as 1.
        return CreateArcCurve(At(v, 0), At(v, 9), At(v, 3), At(v, 6), v[12] < 0 ? -1 : 1);
    case segment_kind::kEllipse:
        return CreateEllipseCurve(At(v, 0), At(v, 3), At(v, 6), At(v, 9), At(v, 12));
    case segment_kind::kSpline: {
        std::vector<Point3> points;
        for (std::size_t i = 0; i + 2 < v.size(); i += 3)
            points.push_back(At(v, i));
        return CreateSplineCurve(points);
    }
    case segment_kind::kParabola:
        return CreateParabolaCurve(At(v, 0), At(v, 3), At(v, 6), At(v, 9));
    default:
        return nullptr;
    }
}

// Picks the class that matches the kind, as the kind decides which interface the object offers.
// The new object is returned with its first reference, which SegmentAt takes over; an unknown kind
// gives null.
ISketchSegment* MakeSegment(const SketchContextPtr& context, SketchObject* sketch, std::size_t index,
                            LONG kind) {
    switch (kind) {
    case segment_kind::kLine:
        return new SketchLineObject(context, sketch, index);
    case segment_kind::kArc:
        return new SketchArcObject(context, sketch, index);
    case segment_kind::kEllipse:
        return new SketchEllipseObject(context, sketch, index);
    case segment_kind::kSpline:
        return new SketchSplineObject(context, sketch, index);
    case segment_kind::kText:
        return new SketchTextObject(context, sketch, index);
    case segment_kind::kParabola:
        return new SketchParabolaObject(context, sketch, index);
    default:
        return nullptr;
    }
}

// The items come in as borrowed pointers, so each gets a reference of its own before the list
// passes to the enumeration object. The items must not be null.
template <class IEnum, class Item> HRESULT HandOutEnum(std::vector<Item*> items, IEnum** out) {
    for (Item* item : items)
        item->AddRef();
    *out = new EnumObject<IEnum, Item>(std::move(items));
    return S_OK;
}

} // namespace

// ---- points ----

SketchPointObject::SketchPointObject(SketchContextPtr context, SketchObject* sketch, const Point3& position)
    : SketchEntity("sketch point", std::move(context), sketch->OwnerFeature(), 11), sketch_(sketch),
      position_(position) {}

// A point can outlive its sketch in a caller's hands, so the sketch's state counts as well as its
// own.
bool SketchPointObject::Alive() const {
    return SketchEntity::Alive() && sketch_->Alive();
}

// Looks the number up afresh because edits to the sketch renumber its points. Empty when no point
// of the current layout lies at the stored position.
std::optional<std::size_t> SketchPointObject::Index() const {
    const sketch::SketchLayout layout = sketch::Layout(sketch_->Data());
    for (std::size_t i = 0; i < layout.points.size(); ++i)
        if (SamePoint(layout.points[i], position_))
            return i;
    return std::nullopt;
}

// The position is the one stored at construction; only the frame is read from the sketch data. The
// axis must be 0, 1 or 2, as it indexes the result unchecked.
HRESULT SketchPointObject::Coordinate(int axis, double* value) {
    if (!value)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    *value = sketch::ToSketch(sketch::SketchFrame(sketch_->Data()), position_)[std::size_t(axis)];
    return S_OK;
}

HRESULT SketchPointObject::get_X(double* x) {
    return Coordinate(0, x);
}

HRESULT SketchPointObject::get_Y(double* y) {
    return Coordinate(1, y);
}

HRESULT SketchPointObject::get_Z(double* z) {
    return Coordinate(2, z);
}

// The buffer must have room for three doubles.
HRESULT SketchPointObject::GetLocalPoint(double* point) {
    if (!point)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    const Point3 local = sketch::ToSketch(sketch::SketchFrame(sketch_->Data()), position_);
    std::copy(local.begin(), local.end(), point);
    return S_OK;
}

// Gives the sketch-to-model direction in 16 doubles, the reverse of
// SketchObject::GetModelToSketchTransform.
HRESULT SketchPointObject::GetTransform(double* transform) {
    if (!transform)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    const sketch::Transform16 t = sketch::FrameToModel(sketch::SketchFrame(sketch_->Data()));
    std::copy(t.begin(), t.end(), transform);
    return S_OK;
}

HRESULT SketchPointObject::GetSketch(ISketch** sketch) {
    if (!Alive())
        return E_FAIL;
    return HandOut(static_cast<ISketch*>(sketch_.Get()), sketch);
}

HRESULT SketchPointObject::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    // Alive is asked first because Index reads the sketch data. A dead object and a point no
    // longer in the layout both end in E_FAIL.
    std::optional<std::size_t> index = Alive() ? Index() : std::nullopt;
    if (!index)
        return E_FAIL;
    return TextOut(sketch::PointName(*index), name);
}

// ---- segments ----

template <class Chain>
SegmentObject<Chain>::SegmentObject(SketchContextPtr context, SketchObject* sketch, std::size_t index)
    : SketchEntity<Chain>("sketch segment", std::move(context), sketch->OwnerFeature(), 10), sketch_(sketch),
      index_(index) {}

// Segment and the other methods go through this test, so detaching either the segment or its
// sketch stops them.
template <class Chain> bool SegmentObject<Chain>::Alive() const {
    return SketchEntity<Chain>::Alive() && sketch_->Alive();
}

// Hands back a private copy, so changing it does not alter the sketch. Fails when the sketch now
// has fewer segments than index_ needs; *segment is then left as it was.
template <class Chain> bool SegmentObject<Chain>::Segment(SketchSegmentData* segment) const {
    if (!Alive())
        return false;
    SketchData data = sketch_->Data();
    if (index_ >= data.segments.size())
        return false;
    *segment = std::move(data.segments[index_]);
    return true;
}

template <class Chain> HRESULT SegmentObject<Chain>::GetKind(LONG* kind) {
    if (!kind)
        return E_POINTER;
    SketchSegmentData segment;
    if (!Segment(&segment))
        return E_FAIL;
    *kind = segment.kind;
    return S_OK;
}

template <class Chain> HRESULT SegmentObject<Chain>::GetSketch(ISketch** sketch) {
    if (!Alive())
        return E_FAIL;
    return HandOut(static_cast<ISketch*>(sketch_.Get()), sketch);
}

// *curve is written only on success. Text fails here too, because CurveOf makes no curve for it.
template <class Chain> HRESULT SegmentObject<Chain>::GetCurve(ICurve** curve) {
    if (!curve)
        return E_POINTER;
    SketchSegmentData segment;
    if (!Segment(&segment))
        return this->Log("GetCurve", E_FAIL);
    // The new curve goes to the caller without a further AddRef, so the caller has to release it.
    ICurve* made = CurveOf(segment);
    if (!made)
        return this->Log("GetCurve", E_FAIL);
    *curve = made;
    return this->Log("GetCurve", S_OK);
}

// The name follows the segment's present place among its kind, so it can change when the sketch is
// edited. An index past the end gives an empty name, not an error.
template <class Chain> HRESULT SegmentObject<Chain>::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    return TextOut(sketch::SegmentName(sketch_->Data(), index_), name);
}

template <class Chain> HRESULT SegmentObject<Chain>::get_ConstructionGeometry(VARIANT_BOOL* construction) {
    if (!construction)
        return E_POINTER;
    SketchSegmentData segment;
    if (!Segment(&segment))
        return E_FAIL;
    *construction = segment.construction ? 1 : 0;
    return S_OK;
}

// `which` is a place in the segment's list in SketchLayout::segmentPoints: for an arc 0 is the
// start, 1 the end and 2 the centre. Text has an empty list, so any value fails.
template <class Chain> HRESULT SegmentObject<Chain>::PointOut(std::size_t which, ISketchPoint** point) {
    if (!point)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    const SketchData data = sketch_->Data();
    const sketch::SketchLayout layout = sketch::Layout(data);
    if (index_ >= layout.segmentPoints.size() || which >= layout.segmentPoints[index_].size())
        return E_FAIL;
    const Point3& position = layout.points[std::size_t(layout.segmentPoints[index_][which])];
    // Going through the merged position gives two lines that meet at a corner the same point
    // object.
    return HandOut(sketch_->PointAt(position), point);
}

// The member templates are defined in this source file, so each interface chain must be
// instantiated here, after the definitions; a new segment class without its line would not link.
template class SegmentObject<ISketchLine>;
template class SegmentObject<ISketchArc>;
template class SegmentObject<ISketchEllipse>;
template class SegmentObject<ISketchSpline>;
template class SegmentObject<ISketchText>;
template class SegmentObject<ISketchParabola>;

HRESULT SketchArcObject::GetRadius(double* radius) {
    if (!radius)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s) || !sketch::SegmentValuesFit(s))
        return E_FAIL;
    // The radius is measured from the centre to the start point; the end point plays no part. With
    // centre (0,0,0) and start (3,4,0) it is 5.
    const Point3 centre = At(s.values, 0);
    const Point3 start = At(s.values, 3);
    *radius = std::hypot(start[0] - centre[0], start[1] - centre[1], start[2] - centre[2]);
    return S_OK;
}

// The direction is told about the arc's own normal. ArcValues tells it about the sketch normal, so
// the two differ in sign for an arc drawn about the reversed normal.
HRESULT SketchArcObject::GetRotationDir(LONG* direction) {
    if (!direction)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s) || !sketch::SegmentValuesFit(s))
        return E_FAIL;
    *direction = s.values[12] < 0 ? -1 : 1;
    return S_OK;
}

HRESULT SketchArcObject::GetConstructionFlag(LONG* flag) {
    if (!flag)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s))
        return E_FAIL;
    *flag = s.construction ? 1 : 0;
    return S_OK;
}

// Copies the three stored values as they are: in model coordinates, not turned into the sketch
// frame and not scaled to unit length.
HRESULT SketchArcObject::IGetNormalVector(double* normal) {
    if (!normal)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s) || !sketch::SegmentValuesFit(s))
        return E_FAIL;
    std::copy(s.values.begin() + 9, s.values.begin() + 12, normal);
    return S_OK;
}

HRESULT SketchSplineObject::EnumPoints(IEnumSketchPoints** points) {
    if (!points)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s) || !sketch::SegmentValuesFit(s))
        return E_FAIL;
    // The pointers are borrowed from the sketch, which keeps each point object in points_;
    // HandOutEnum adds the references. A point where the spline passes twice appears twice, as the
    // same object.
    std::vector<ISketchPoint*> items;
    for (std::size_t i = 0; i + 2 < s.values.size(); i += 3)
        items.push_back(Sketch()->PointAt(At(s.values, i)));
    return HandOutEnum(std::move(items), points);
}

// Three values per point: 9 values are 3 points.
HRESULT SketchSplineObject::GetPointCount(LONG* count) {
    if (!count)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s))
        return E_FAIL;
    *count = LONG(s.values.size() / 3);
    return S_OK;
}

HRESULT SketchTextObject::GetText(BSTR* text) {
    if (!text)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s))
        return E_FAIL;
    return TextOut(s.text, text);
}

// A living text object answers with an empty enumeration. The template arguments are spelled out
// because an empty list gives the compiler no item type to deduce.
HRESULT SketchTextObject::EnumSubEntities(IEnumEdges** edges) {
    if (!edges)
        return E_POINTER;
    SketchSegmentData s;
    if (!Segment(&s))
        return E_FAIL;
    return HandOutEnum<IEnumEdges, IEdge>({}, edges);
}

// ---- the sketch ----

SketchObject::SketchObject(SketchContextPtr context, Feature* feature)
    : SketchEntity("sketch", std::move(context), feature, 9) {}

// Takes a fresh FeatureData on each call, so callers that need several facts from one state should
// read once and keep the result. A feature without sketch data gives an empty SketchData, for
// which the lists and counts come out empty.
SketchData SketchObject::Data() const {
    FeatureData data = OwnerFeature()->Data();
    return data.sketch ? std::move(*data.sketch) : SketchData{};
}

// Children are detached before they are let go, so those a caller still holds answer E_FAIL.
// Because they may hold the last references to this sketch, whoever calls this should keep one of
// its own until it returns.
void SketchObject::Detach() {
    SketchEntity::Detach();
    // Segments and points hold the sketch: letting go of them here breaks the cycle.
    for (const kv::ComPtr<ISketchSegment>& segment : segments_)
        if (segment)
            dynamic_cast<SketchDetachable*>(segment.Get())->Detach();
    for (const kv::ComPtr<SketchPointObject>& point : points_)
        point->Detach();
    // Slots that were never asked for are null, which is why the segment loop tests them and the
    // point loop does not.
    segments_.clear();
    points_.clear();
}

// Makes the object on first request and keeps it in the slot of its index. The returned pointer is
// borrowed: the slot owns the reference and a caller that keeps the pointer must add one.
ISketchSegment* SketchObject::SegmentAt(std::size_t index) {
    if (!Alive())
        return nullptr;
    const SketchData data = Data();
    if (index >= data.segments.size())
        return nullptr;
    // The list only grows here, since data.segments may have gained entries since the last call;
    // new slots start out null.
    if (segments_.size() < data.segments.size())
        segments_.resize(data.segments.size());
    kv::ComPtr<ISketchSegment>& slot = segments_[index];
    // Stays -1 when GetKind fails, which matches no valid kind and so leads to a new object.
    LONG kind = -1;
    if (slot)
        slot->GetKind(&kind);
    // If a line's slot now stands for an arc, the old object offers the wrong interface and is
    // replaced. Attach takes over the first reference of the new object.
    if (!slot || kind != data.segments[index].kind)
        slot.Attach(MakeSegment(Context(), this, index, data.segments[index].kind));
    return slot.Get();
}

// Returns a borrowed pointer, like SegmentAt. Objects are matched by position and made when none
// is near enough; whether the sketch really has a point there is not checked.
ISketchPoint* SketchObject::PointAt(const Point3& position) {
    if (!Alive())
        return nullptr;
    for (const kv::ComPtr<SketchPointObject>& point : points_)
        if (SamePoint(point->Position(), position))
            return point.Get();
    kv::ComPtr<SketchPointObject> made;
    made.Attach(new SketchPointObject(Context(), this, position));
    // The list takes its own reference, which keeps the returned pointer valid after `made` goes
    // out of scope.
    points_.push_back(made);
    return made.Get();
}

// The index counts in layout order, segment points before free points, and starts at 0, so index 0
// is "Point1". Null when out of range.
ISketchPoint* SketchObject::PointByIndex(std::size_t index) {
    const sketch::SketchLayout layout = sketch::Layout(Data());
    return index < layout.points.size() ? PointAt(layout.points[index]) : nullptr;
}

// Recognises only objects this sketch has made and still keeps, by comparing addresses; it never
// creates one.
std::optional<std::size_t> SketchObject::SegmentIndexOf(IDispatch* object) const {
    for (std::size_t i = 0; i < segments_.size(); ++i)
        if (segments_[i] && static_cast<IDispatch*>(segments_[i].Get()) == object)
            return i;
    return std::nullopt;
}

// The matching object need not still lie on a layout point, so the result can be empty even after
// a match.
std::optional<std::size_t> SketchObject::PointIndexOf(IDispatch* object) const {
    // The cast goes by way of ISketchPoint so that the address compared is the IDispatch of that
    // interface.
    for (const kv::ComPtr<SketchPointObject>& point : points_)
        if (static_cast<IDispatch*>(static_cast<ISketchPoint*>(point.Get())) == object)
            return point->Index();
    return std::nullopt;
}

// Asking a sketch for IFeature leads to its owning feature, which is a separate object; other
// interface ids are refused.
HRESULT SketchObject::QueryOther(REFIID iid, void** object) {
    if (iid != IID_IFeature || !OwnerFeature())
        return E_NOINTERFACE;
    return HandOut(static_cast<IFeature*>(OwnerFeature()), reinterpret_cast<IFeature**>(object));
}

HRESULT SketchObject::GetKind(SHORT* kind) {
    if (!kind)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    *kind = Data().is3D ? 1 : 0;
    return S_OK;
}

// The division is exact because the lists hold whole items: two lines give 14 values, and 14 / 7 =
// 2.
HRESULT SketchObject::Count(std::size_t values, std::size_t perItem, LONG* count) {
    if (!count)
        return E_POINTER;
    *count = LONG(values / perItem);
    return S_OK;
}

HRESULT SketchObject::Values(std::vector<double> values, VARIANT* out) {
    if (!out)
        return E_POINTER;
    DoublesToVariant(values, out);
    return S_OK;
}

// The count methods build the full value list just to measure it, so a count agrees with the list
// read from the same state.
HRESULT SketchObject::GetPointCount(LONG* count) {
    return Alive() ? Count(sketch::PointValues(Data()).size(), kPointValues, count) : E_FAIL;
}

HRESULT SketchObject::GetPoints(VARIANT* values) {
    return Alive() ? Values(sketch::PointValues(Data()), values) : E_FAIL;
}

HRESULT SketchObject::GetLineCount(LONG* count) {
    return Alive() ? Count(sketch::LineValues(Data()).size(), kLineValues, count) : E_FAIL;
}

HRESULT SketchObject::GetLines(VARIANT* values) {
    return Alive() ? Values(sketch::LineValues(Data()), values) : E_FAIL;
}

HRESULT SketchObject::GetArcCount(LONG* count) {
    return Alive() ? Count(sketch::ArcValues(Data()).size(), kArcValues, count) : E_FAIL;
}

HRESULT SketchObject::GetArcs(VARIANT* values) {
    return Alive() ? Values(sketch::ArcValues(Data()), values) : E_FAIL;
}

HRESULT SketchObject::GetEllipseCount(LONG* count) {
    return Alive() ? Count(sketch::EllipseValues(Data()).size(), kEllipseValues, count) : E_FAIL;
}

HRESULT SketchObject::GetEllipses(VARIANT* values) {
    return Alive() ? Values(sketch::EllipseValues(Data()), values) : E_FAIL;
}

// Counts rows, one per spline point: splines of 3 and 4 points give 112 values and a count of 7.
HRESULT SketchObject::GetSplineCount(LONG* count) {
    return Alive() ? Count(sketch::SplineValues(Data()).size(), kSplineRowValues, count) : E_FAIL;
}

HRESULT SketchObject::GetSplines(VARIANT* values) {
    return Alive() ? Values(sketch::SplineValues(Data()), values) : E_FAIL;
}

HRESULT SketchObject::EnumSegments(IEnumSketchSegments** segments) {
    if (!segments)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    std::vector<ISketchSegment*> items;
    // Read once to bound the loop; SegmentAt reads the data again and returns null for an index or
    // kind it cannot serve, which is skipped.
    const std::size_t count = Data().segments.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ISketchSegment* segment = SegmentAt(i))
            items.push_back(segment);
    return HandOutEnum(std::move(items), segments);
}

HRESULT SketchObject::EnumPoints(IEnumSketchPoints** points) {
    if (!points)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    std::vector<ISketchPoint*> items;
    // Coincident ends are already merged here, so a closed square yields four points rather than
    // eight.
    for (const Point3& position : sketch::Layout(Data()).points)
        items.push_back(PointAt(position));
    return HandOutEnum(std::move(items), points);
}

HRESULT SketchObject::GetModelToSketchTransform(double* values) {
    if (!values)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    const sketch::Transform16 t = sketch::ModelToFrame(sketch::SketchFrame(Data()));
    std::copy(t.begin(), t.end(), values);
    return S_OK;
}

HRESULT SketchObject::get_ModelToSketchTransform(IMathTransform** transform) {
    if (!transform)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    *transform = new MathTransform(sketch::ModelToFrame(sketch::SketchFrame(Data())));
    return S_OK;
}

// Writes 13 doubles: origin, x axis, y axis, normal and the 3D flag. The buffer must hold them
// all, and the order differs from the stored plane record, which has the normal before the x axis.
// A 3D sketch reports the default model frame.
HRESULT SketchObject::GetPlacementRecord(double* record) {
    if (!record)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    const SketchData data = Data();
    const sketch::Frame frame = sketch::SketchFrame(data);
    double* out = record;
    for (const Point3* p : {&frame.origin, &frame.x, &frame.y, &frame.normal})
        out = std::copy(p->begin(), p->end(), out);
    *out = data.is3D ? 1.0 : 0.0;
    return S_OK;
}

// Only the profile usage kind is answered. For a feature with a parent, a rectangle plus one loose
// line gives 2, 1, 1; without a parent the first value is 0 and the other two stay the same.
HRESULT SketchObject::GetUsage(LONG kind, LONG* first, LONG* second, LONG* third) {
    if (!first || !second || !third)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    if (kind != kUsageProfiles)
        return E_INVALIDARG;
    const sketch::ContourCounts contours = sketch::Contours(Data());
    *first = OwnerFeature()->Parent() ? contours.closed + contours.open : 0;
    *second = contours.closed;
    *third = contours.open;
    return S_OK;
}

// The answer depends on the code, and `ok` is optional. A square plus a separate loose line gives
// 1 and 0 for kCheckValidClosed, as the chains are clean but not all closed, and 1 and 1 for
// kCheckContourCounts. An empty sketch gives 0 and 0 for both.
HRESULT SketchObject::Check(LONG code, LONG* first, LONG* second, VARIANT_BOOL* ok) {
    if (!first || !second)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    const sketch::ContourCounts contours = sketch::Contours(Data());
    switch (code) {
    case kCheckValidClosed:
        *first = contours.wellChained && contours.closed + contours.open > 0 ? 1 : 0;
        *second = contours.open == 0 && contours.closed > 0 ? 1 : 0;
        break;
    case kCheckContourCounts:
        *first = contours.closed;
        *second = contours.open;
        break;
    default:
        // An unknown code still returns S_OK; it shows only in *ok, and *first and *second are not
        // written.
        if (ok)
            *ok = 0;
        return Log("Check", S_OK, code);
    }
    if (ok)
        *ok = 1;
    return Log("Check", S_OK, code);
}

// Takes opposite corners in sketch coordinates and draws four lines through the editor. A refused
// rectangle also returns S_OK, so callers have to look at *done.
HRESULT SketchObject::CreateCornerRectangle(double x1, double y1, double z1, double x2, double y2, double z2,
                                            VARIANT_BOOL construction, VARIANT_BOOL* done) {
    if (!Alive())
        return Log("CreateCornerRectangle", E_FAIL);
    const SketchData data = Data();
    const sketch::Frame frame = sketch::SketchFrame(data);
    // The corners in sketch coordinates, all in the plane of the first one.
    const Point3 corners[4] = {{x1, y1, z1}, {x2, y1, z1}, {x2, y2, z1}, {x1, y2, z1}};
    std::vector<SketchSegmentData> lines;
    for (int i = 0; i < 4; ++i) {
        // Segment values are stored in model coordinates, so the corners are converted before they
        // go into the lines.
        const Point3 a = sketch::ToModel(frame, corners[i]);
        // The remainder makes the fourth line run from corner 3 back to corner 0. Neighbouring
        // lines compute their shared corner from the same input, so the ends coincide and Contours
        // sees one closed chain.
        const Point3 b = sketch::ToModel(frame, corners[(i + 1) % 4]);
        SketchSegmentData line;
        line.kind = segment_kind::kLine;
        line.values = {a[0], a[1], a[2], b[0], b[1], b[2]};
        line.construction = construction != 0;
        lines.push_back(std::move(line));
    }
    // Equal x values make corners 0 and 1 coincide, equal y values corners 1 and 2; either would
    // leave lines of no length, so nothing is drawn.
    const bool degenerate = SamePoint(corners[0], corners[1]) || SamePoint(corners[1], corners[2]);
    std::vector<std::size_t> added;
    // The editor pointer can be used here because Alive has just confirmed it is set. The four
    // lines go to Draw in one call.
    const bool drawn = !degenerate && Context()->editor->Draw(OwnerFeature(), lines, &added);
    if (done)
        *done = drawn ? 1 : 0;
    return Log("CreateCornerRectangle", S_OK, x1, y1, z1, x2, y2, z2);
}

} // namespace kv::host
