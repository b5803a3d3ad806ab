// The objects of a sketch: the sketch itself (over its "ProfileFeature"/"3DProfileFeature"
// feature), its segments of each kind and its points. A sketch keeps one object per segment and
// per point; segments are known by their index, points by their position, so drawing more into
// the sketch keeps every object handed out before.
#pragma once

#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/model/sketch/SketchEntity.h"
#include "host/model/sketch/SketchGeometry.h"

#include <optional>
#include <vector>

namespace kv::host {

class SketchObject;

/// A point of a sketch, at a fixed model position.
class SketchPointObject final : public SketchEntity<ISketchPoint> {
public:
    SketchPointObject(SketchContextPtr context, SketchObject* sketch, const sketch::Point3& position);
    const sketch::Point3& Position() const { return position_; }
    /// Its index in the sketch's current point order; none when the sketch no longer holds it.
    std::optional<std::size_t> Index() const;
    bool Alive() const override;

    HRESULT GetLocalPoint(double* point) override;
    HRESULT GetTransform(double* transform) override;
    HRESULT get_X(double* x) override;
    HRESULT get_Y(double* y) override;
    HRESULT get_Z(double* z) override;
    HRESULT GetSketch(ISketch** sketch) override;
    HRESULT GetName(BSTR* name) override;

private:
    ~SketchPointObject() override = default;
    HRESULT Coordinate(int axis, double* value);

    kv::ComPtr<SketchObject> sketch_;
    sketch::Point3 position_;
};

/// What every segment object answers, over the segment `index` of its sketch.
template <class Chain> class SegmentObject : public SketchEntity<Chain> {
public:
    SegmentObject(SketchContextPtr context, SketchObject* sketch, std::size_t index);
    std::size_t Index() const { return index_; }
    bool Alive() const override;

    HRESULT GetKind(LONG* kind) override;
    HRESULT GetSketch(ISketch** sketch) override;
    HRESULT GetCurve(ICurve** curve) override;
    HRESULT GetName(BSTR* name) override;
    HRESULT get_ConstructionGeometry(VARIANT_BOOL* construction) override;

protected:
    ~SegmentObject() override = default;
    /// The segment's current data; false when the sketch is gone.
    bool Segment(SketchSegmentData* segment) const;
    /// The `which`-th point of the segment (see SketchLayout::segmentPoints).
    HRESULT PointOut(std::size_t which, ISketchPoint** point);
    SketchObject* Sketch() const { return sketch_.Get(); }

private:
    kv::ComPtr<SketchObject> sketch_;
    std::size_t index_;
};

class SketchLineObject final : public SegmentObject<ISketchLine> {
public:
    using SegmentObject::SegmentObject;
    HRESULT GetStartPoint(ISketchPoint** point) override { return PointOut(0, point); }
    HRESULT GetEndPoint(ISketchPoint** point) override { return PointOut(1, point); }
};

class SketchArcObject final : public SegmentObject<ISketchArc> {
public:
    using SegmentObject::SegmentObject;
    HRESULT GetStartPoint(ISketchPoint** point) override { return PointOut(0, point); }
    HRESULT GetEndPoint(ISketchPoint** point) override { return PointOut(1, point); }
    HRESULT GetCenterPoint(ISketchPoint** point) override { return PointOut(2, point); }
    HRESULT GetRadius(double* radius) override;
    HRESULT GetRotationDir(LONG* direction) override;
    HRESULT GetConstructionFlag(LONG* flag) override;
    HRESULT IGetNormalVector(double* normal) override;
};

class SketchEllipseObject final : public SegmentObject<ISketchEllipse> {
public:
    using SegmentObject::SegmentObject;
    HRESULT GetStartPoint(ISketchPoint** point) override { return PointOut(0, point); }
    HRESULT GetEndPoint(ISketchPoint** point) override { return PointOut(1, point); }
    HRESULT GetCenterPoint(ISketchPoint** point) override { return PointOut(2, point); }
    HRESULT GetMajorPoint(ISketchPoint** point) override { return PointOut(3, point); }
    HRESULT GetMinorPoint(ISketchPoint** point) override { return PointOut(4, point); }
};

class SketchSplineObject final : public SegmentObject<ISketchSpline> {
public:
    using SegmentObject::SegmentObject;
    HRESULT EnumPoints(IEnumSketchPoints** points) override;
    HRESULT GetPointCount(LONG* count) override;
};

class SketchTextObject final : public SegmentObject<ISketchText> {
public:
    using SegmentObject::SegmentObject;
    HRESULT GetText(BSTR* text) override;
    HRESULT EnumSubEntities(IEnumEdges** edges) override;
};

class SketchParabolaObject final : public SegmentObject<ISketchParabola> {
public:
    using SegmentObject::SegmentObject;
    HRESULT GetStartPoint(ISketchPoint** point) override { return PointOut(0, point); }
    HRESULT GetEndPoint(ISketchPoint** point) override { return PointOut(1, point); }
    HRESULT GetFocalPoint(ISketchPoint** point) override { return PointOut(2, point); }
    HRESULT GetApexPoint(ISketchPoint** point) override { return PointOut(3, point); }
};

class SketchObject final : public SketchEntity<ISketch> {
public:
    SketchObject(SketchContextPtr context, Feature* feature);

    /// The sketch's geometry now (empty when its feature holds none).
    SketchData Data() const;
    /// The object of segment `index` (borrowed); null past the last segment or for a bad kind.
    ISketchSegment* SegmentAt(std::size_t index);
    /// The object of the point at `position` (borrowed), made on first use.
    ISketchPoint* PointAt(const sketch::Point3& position);
    /// The point object with index `index` in the current point order (borrowed); null past the end.
    ISketchPoint* PointByIndex(std::size_t index);
    /// The index of a segment or point object of this sketch; none for anything else.
    std::optional<std::size_t> SegmentIndexOf(IDispatch* object) const;
    std::optional<std::size_t> PointIndexOf(IDispatch* object) const;
    /// The sketch was deleted or its document closed; lets go of its segments and points.
    void Detach() override;

    HRESULT GetKind(SHORT* kind) override;
    HRESULT GetPointCount(LONG* count) override;
    HRESULT GetPoints(VARIANT* values) override;
    HRESULT GetLineCount(LONG* count) override;
    HRESULT GetLines(VARIANT* values) override;
    HRESULT GetArcCount(LONG* count) override;
    HRESULT GetArcs(VARIANT* values) override;
    HRESULT GetEllipseCount(LONG* count) override;
    HRESULT GetEllipses(VARIANT* values) override;
    HRESULT GetSplineCount(LONG* count) override;
    HRESULT GetSplines(VARIANT* values) override;
    HRESULT EnumSegments(IEnumSketchSegments** segments) override;
    HRESULT EnumPoints(IEnumSketchPoints** points) override;
    HRESULT GetModelToSketchTransform(double* values) override;
    HRESULT get_ModelToSketchTransform(IMathTransform** transform) override;
    HRESULT GetPlacementRecord(double* record) override;
    HRESULT GetUsage(LONG kind, LONG* first, LONG* second, LONG* third) override;
    HRESULT Check(LONG code, LONG* first, LONG* second, VARIANT_BOOL* ok) override;
    HRESULT CreateCornerRectangle(double x1, double y1, double z1, double x2, double y2, double z2,
                                  VARIANT_BOOL construction, VARIANT_BOOL* done) override;

private:
    ~SketchObject() override = default;
    /// Asked for IFeature, a sketch answers its feature.
    HRESULT QueryOther(REFIID iid, void** object) override;
    HRESULT Count(std::size_t values, std::size_t perItem, LONG* count);
    HRESULT Values(std::vector<double> values, VARIANT* out);

    std::vector<kv::ComPtr<ISketchSegment>> segments_;
    std::vector<kv::ComPtr<SketchPointObject>> points_;
};

} // namespace kv::host
