// The objects behind reference-geometry features: planes and axes over their "Record" value,
// points over "Point", reference curves over the curve feature's sketch geometry.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IRefGeometry.h"
#include "host/model/sketch/SketchEntity.h"
#include "host/model/sketch/SketchGeometry.h"

#include <array>
#include <vector>

namespace kv::host {

/// The record of a reference plane feature: its "Record" value, or the standard plane its name
/// gives ("Front Plane" XY, "Top Plane" XZ, "Right Plane" YZ); false when it has neither.
bool PlaneRecordOf(const FeatureData& data, std::array<double, 9>* record);

class RefPlaneObject final : public SketchEntity<IRefPlane> {
public:
    RefPlaneObject(SketchContextPtr context, Feature* feature);
    /// The plane's record now; false when its feature holds no usable record.
    bool Record(std::array<double, 9>* record) const;

    HRESULT GetRecord(double* record) override;
    HRESULT GetTransform(IMathTransform** transform) override;

private:
    ~RefPlaneObject() override = default;
};

class RefAxisObject final : public SketchEntity<IRefAxis> {
public:
    RefAxisObject(SketchContextPtr context, Feature* feature);
    HRESULT GetRecord(double* record) override;

private:
    ~RefAxisObject() override = default;
};

/// The frame of a coordinate system feature: from its "Transform" (rows x, y, z, then the origin)
/// or, as the builder writes it, its "Record" (origin, normal, x axis); false without either.
bool CoordinateSystemFrame(const FeatureData& data, sketch::Frame* frame);
/// Writes the 13 values of a placement record: origin, x, y, normal, kind.
void WritePlacementRecord(const sketch::Frame& frame, double kind, double* record);

class CoordinateSystemObject final : public SketchEntity<ICoordinateSystem> {
public:
    CoordinateSystemObject(SketchContextPtr context, Feature* feature);
    HRESULT GetPlacementRecord(double* record) override;

private:
    ~CoordinateSystemObject() override = default;
};

class RefPointObject final : public SketchEntity<IRefPoint> {
public:
    RefPointObject(SketchContextPtr context, Feature* feature);
    HRESULT GetLocalPoint(double* point) override;
    HRESULT GetTransform(double* transform) override;
    HRESULT GetPoint(IMathPoint** point) override;

private:
    ~RefPointObject() override = default;
    bool Point(std::array<double, 3>* point) const;
};

class ReferenceCurveObject final : public SketchEntity<IReferenceCurve> {
public:
    ReferenceCurveObject(SketchContextPtr context, Feature* feature);
    HRESULT GetSegmentCount(LONG* count) override;
    HRESULT GetFirstSegment(IEdge** segment) override;
    HRESULT GetNextSegment(IEdge** segment) override;
    HRESULT IsClosed(VARIANT_BOOL* closed) override;

private:
    ~ReferenceCurveObject() override = default;
    /// Makes the curve's edges again from its current geometry, in segment order.
    void Rebuild();

    kv::ComPtr<IBody2> wire_;
    std::vector<kv::ComPtr<IEdge>> edges_;
    std::size_t next_ = 0;
};

} // namespace kv::host
