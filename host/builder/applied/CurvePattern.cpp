#include "host/builder/applied/Patterns.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_Failure.hxx>

namespace kv::host::builder {

std::vector<gp_Trsf> CurvePlacements(const TopoDS_Edge& path, int count, double spacing, bool equalSpacing,
                                     bool reverse, const std::set<int>& skipped) {
    std::vector<gp_Trsf> placements;
    if (count < 2)
        return placements;
    try {
        const BRepAdaptor_Curve curve(path);
        const double length = GCPnts_AbscissaPoint::Length(curve);
        const bool closed =
            curve.Value(curve.FirstParameter()).Distance(curve.Value(curve.LastParameter())) < 1e-9;
        const double step = equalSpacing ? length / (closed ? count : count - 1) : spacing;
        // A nanometre of slack keeps the last instance of an equally spaced open path on it.
        if (step <= 0 || step * (count - 1) > length + 1e-9)
            return {};
        const double origin = reverse ? curve.LastParameter() : curve.FirstParameter();
        const gp_Pnt start = curve.Value(origin);
        for (int i = 1; i < count; ++i) {
            if (skipped.count(i) != 0)
                continue;
            const double along = std::min(step * i, length);
            const GCPnts_AbscissaPoint at(curve, reverse ? -along : along, origin);
            if (!at.IsDone())
                return {};
            gp_Trsf t;
            t.SetTranslation(gp_Vec(start, curve.Value(at.Parameter())));
            placements.push_back(t);
        }
    } catch (const Standard_Failure&) {
        return {};
    }
    return placements;
}

} // namespace kv::host::builder
