// Curve and surface objects over OCCT geometry. They stand alone: an edge's or face's object is
// made from a copy of its geometry. Private to host/geometry: it includes OCCT.
#pragma once

#include "host/api/ICurve.h"
#include "host/api/ISurface.h"
#include "host/geometry/GeometryEntity.h"
#include "host/geometry/SurfaceProjection.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kv::host {

/// A curve several curve objects share while none of them changes it (an edge hands out its curve
/// so), with the lengths measured on it.
struct SharedCurve {
    explicit SharedCurve(const Handle(Geom_Curve) & curve) : curve(curve) {}
    const Handle(Geom_Curve) curve;
    std::mutex mutex;
    std::vector<std::array<double, 3>> lengths; ///< t0, t1, length
};

class CurveObject final : public GeometryEntity<ICurve> {
public:
    /// A curve over [first, last]; infinite bounds of a line become ±1e6.
    CurveObject(const Handle(Geom_Curve) & curve, double first, double last);
    /// The curve over its natural range.
    explicit CurveObject(const Handle(Geom_Curve) & curve);
    /// The shared curve over its natural range; the object takes a copy of its own before it
    /// transforms the curve.
    explicit CurveObject(std::shared_ptr<SharedCurve> shared);
    const Handle(Geom_Curve) & Curve() const { return curve_; }
    double First() const { return first_; }
    double Last() const { return last_; }

    HRESULT Identity(LONG* identity) override;
    HRESULT IsLine(VARIANT_BOOL* yes) override;
    HRESULT IsCircle(VARIANT_BOOL* yes) override;
    HRESULT IsEllipse(VARIANT_BOOL* yes) override;
    HRESULT IsBCurve(VARIANT_BOOL* yes) override;
    HRESULT get_ILineParams(double* params) override;
    HRESULT get_ICircleParams(double* params) override;
    HRESULT IGetEllipseParams(double* params) override;
    HRESULT IGetBCurveParamsSize(VARIANT_BOOL wantCubic, LONG* size) override;
    HRESULT IGetBCurveParams(VARIANT_BOOL wantCubic, double* record) override;
    HRESULT MakeBsplineFromLine(VARIANT start, VARIANT end, VARIANT* data) override;
    HRESULT MakeBsplineFromArc(VARIANT centre, VARIANT axis, VARIANT start, VARIANT end,
                               VARIANT* data) override;
    HRESULT GetLength(double t0, double t1, double* length) override;
    HRESULT IEvaluate(double t, double* values) override;
    HRESULT IEvaluate2(double t, LONG derivatives, double* values) override;
    HRESULT IGetClosestPointOn(double x, double y, double z, double* pointAndParam) override;
    HRESULT GetEndParams(double* t0, double* t1, VARIANT_BOOL* closed, VARIANT_BOOL* periodic) override;
    HRESULT ICopy(ICurve** copy) override;
    HRESULT Convert(ICurve** spline) override;
    HRESULT IReverseCurve(ICurve** reversed) override;
    HRESULT get_IsTrimmable(VARIANT_BOOL* trimmable) override;
    HRESULT CreateTrimmedCurve(const double* start, const double* end, ICurve** trimmed) override;
    HRESULT CreateTrimmedCurveXYZ(double x0, double y0, double z0, double x1, double y1, double z1,
                                  ICurve** trimmed) override;
    HRESULT ApplyTransform(IMathTransform* transform) override;
    HRESULT GetTessellationCount(double chordTolerance, double lengthTolerance, const double* start,
                                 const double* end, LONG* count) override;
    HRESULT GetTessellationPoints(double chordTolerance, double lengthTolerance, const double* start,
                                  const double* end, double* points) override;
    HRESULT CreateSegment(const double* start, const double* end, ICurve** segment) override;
    HRESULT CreateSegmentXYZ(double x0, double y0, double z0, double x1, double y1, double z1,
                             ICurve** segment) override;
    HRESULT CreateWireBody(IBody2** body) override;

protected:
    AttributeValues* Attributes(bool) override { return &attributes_; }

private:
    HRESULT Kind(int identity, VARIANT_BOOL* yes);
    /// Parameters of the points nearest `start` and `end`, with their distances to the curve.
    bool ParametersOf(const double start[3], const double end[3], double* t0, double* t1,
                      double* distance) const;
    /// The piece's points, 3 values each.
    bool Tessellate(double chordTolerance, double lengthTolerance, const double* start, const double* end,
                    std::vector<double>* points) const;

    /// The packed B-spline record (BCurveRecord), made on first use; null when there is none.
    const std::vector<double>* Record();

    std::shared_ptr<SharedCurve> shared_; ///< null once the object has a curve of its own
    std::optional<std::pair<bool, std::vector<double>>> record_;
    Handle(Geom_Curve) curve_;
    double first_;
    double last_;
    AttributeValues attributes_;
};

class SurfaceObject final : public GeometryEntity<ISurface> {
public:
    explicit SurfaceObject(const Handle(Geom_Surface) & surface);
    /// A surface object over a projection's surface; objects made from one projection share its
    /// sample grid (a face hands out each of its surface objects so).
    explicit SurfaceObject(std::shared_ptr<const SurfaceProjection> projection);
    const Handle(Geom_Surface) & Surface() const { return surface_; }

    HRESULT Identity(LONG* identity) override;
    HRESULT IsPlane(VARIANT_BOOL* yes) override;
    HRESULT IsCylinder(VARIANT_BOOL* yes) override;
    HRESULT IsCone(VARIANT_BOOL* yes) override;
    HRESULT IsTorus(VARIANT_BOOL* yes) override;
    HRESULT IsSphere(VARIANT_BOOL* yes) override;
    HRESULT IsRevolved(VARIANT_BOOL* yes) override;
    HRESULT IsSwept(VARIANT_BOOL* yes) override;
    HRESULT get_IPlaneParams(double* params) override;
    HRESULT get_ICylinderParams(double* params) override;
    HRESULT get_IConeParams(double* params) override;
    HRESULT get_ITorusParams(double* params) override;
    HRESULT get_ISphereParams(double* params) override;
    HRESULT IGetBSurfParamsSize(VARIANT_BOOL wantCubic, LONG* size) override;
    HRESULT IGetBSurfParams(VARIANT_BOOL wantCubic, double* record) override;
    HRESULT IEvaluate(double u, double v, LONG nu, LONG nv, double* values) override;
    HRESULT IReverseEvaluate(double x, double y, double z, double* uv) override;
    HRESULT IGetClosestPointOn(double x, double y, double z, double* point) override;
    HRESULT ICopy(ISurface** copy) override;
    HRESULT IEvaluateAtPoint(double x, double y, double z, double* values) override;
    HRESULT GetRevolutionParams(double* values) override;
    HRESULT IParameterization(double* range, ISurfaceParameterization** parameterization) override;
    HRESULT CreateTrimmedSheet(LONG count, ICurve** curves, LONG option, IBody2** sheet) override;
    HRESULT MakeIsoCurve(LONG direction, double parameter, ICurve** curve) override;

protected:
    AttributeValues* Attributes(bool) override { return &attributes_; }

private:
    HRESULT Kind(int identity, VARIANT_BOOL* yes);

    /// The packed B-spline record (BSurfRecord), made on first use; null when there is none.
    const std::vector<double>* Record();

    std::shared_ptr<const SurfaceProjection> projection_;
    std::optional<std::pair<bool, std::vector<double>>> record_;
    Handle(Geom_Surface) surface_;
    AttributeValues attributes_;
};

} // namespace kv::host
