#include "MIL/KV/MDL/SrEdgeRecognition.h"

#include "MIL/MilInterval.h"
#include "MIL/SrCurveFit.h"

int sr_recognise_ellipses = 0;
int sr_recognise_parabolas = 0;

namespace {

constexpr int kSamples = 20;

} // namespace

int SrRecogniseEdgeCurve(const MDLEdge& edge, unsigned char make, CSimGeomCurve** record) {
    if (record)
        *record = nullptr;
    double start = 0.0, end = 0.0;
    mil_vector start_point, end_point, mid_point;
    if (edge.GetCurveParams(&start, &end, &start_point, &end_point).status != MIL_OK)
        return SR_CURVE_NONE;
    if (edge.GetParamInfo((start + end) / 2.0, &mid_point, nullptr).status != MIL_OK)
        return SR_CURVE_NONE;
    mil_interval range;
    mil_interval_make(&range, start, end);
    const double step = mil_interval_length(&range) / (kSamples - 1);
    mil_vector points[kSamples];
    double t = range.low;
    for (mil_vector& p : points) {
        // A sample the host cannot evaluate stays at the origin and spoils the fits.
        p = mil_zero_vector;
        edge.GetParamInfo(t, &p, nullptr);
        t += step;
    }
    const bool want = make == 1 && record;
    mil_vector a, b, n;
    double ratio = 0.0;
    if (SrFitLine(points, kSamples, &a, &b)) {
        if (want)
            *record = new CSimGeomLinearCurve(&a, &b, &start_point, &end_point, &mid_point);
        return SR_CURVE_LINE;
    }
    if (SrFitCircle(points, kSamples, &a, &b, &n)) {
        if (want)
            *record = new CSimGeomCircularCurve(&a, &b, &n, &start_point, &end_point, &mid_point);
        return SR_CURVE_CIRCLE;
    }
    if (sr_recognise_ellipses == 1 && SrFitEllipse(points, kSamples, &a, &b, &n, &ratio)) {
        if (want)
            *record = new CSimGeomEllipticalCurve(&a, &b, &n, ratio, &start_point, &end_point, &mid_point);
        return SR_CURVE_ELLIPSE;
    }
    if (sr_recognise_parabolas == 1 && SrFitParabola(points, kSamples, &a, &b, &n)) {
        if (want)
            *record = new CSimGeomParabolicCurve(&a, &b, &n, &start_point, &end_point);
        return SR_CURVE_PARABOLA;
    }
    return SR_CURVE_NONE;
}
