// The check options of the next Geometry Analysis run: one record per application, filled by the
// results page and the automation, read by the run controller, the journal and the report.
#pragma once

/// Seven check flags (1 on, 0 off) and five thresholds: lengths in metres, angles in degrees.
struct dngckCheckOptions {
    int CheckSmallEdge = 0;
    double ParamSmallEdge = 0;
    int CheckSmallFace = 0;
    double ParamSmallFace = 0;
    int CheckSliverFace = 0;
    double ParamSliverFace = 0;
    int CheckKnifeEdge = 0;
    double ParamKnifeEdge = 0;
    int CheckKnifeVertex = 0;
    double ParamKnifeVertex = 0;
    int CheckDiscontEdge = 0;
    double ReservedDiscontEdge = 0; ///< set to -1 by the page and the automation, read by nothing
    int CheckDiscontFace = 0;
    double ReservedDiscontFace = 0; ///< set to -1 by the page and the automation, read by nothing

    /// 180 minus the knife-edge angle: the bound the check library takes.
    double GetKnifeEdgeSkewLimit() const { return 180.0 - ParamKnifeEdge; }
    /// 180 minus the knife-vertex angle.
    double GetKnifeVertexSkewLimit() const { return 180.0 - ParamKnifeVertex; }
};
