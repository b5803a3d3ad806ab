// The options of the next Geometry Analysis run: seven check flags and five thresholds.
#pragma once

/// One record per application; lengths in metres, angles in degrees. The two reserved values
/// are written as -1 and read by nothing.
struct dngckCheckOptions {
    int CheckSmallEdge = 0;
    double ParamSmallEdge = 0.0;
    int CheckSmallFace = 0;
    double ParamSmallFace = 0.0;
    int CheckSliverFace = 0;
    double ParamSliverFace = 0.0;
    int CheckKnifeEdge = 0;
    double ParamKnifeEdge = 0.0;
    int CheckKnifeVertex = 0;
    double ParamKnifeVertex = 0.0;
    int CheckDiscontEdge = 0;
    double ReservedDiscontEdge = -1.0;
    int CheckDiscontFace = 0;
    double ReservedDiscontFace = -1.0;

    /// True when no check is on.
    bool NoneEnabled() const {
        return !CheckSmallEdge && !CheckSmallFace && !CheckSliverFace && !CheckKnifeEdge && !CheckKnifeVertex &&
               !CheckDiscontEdge && !CheckDiscontFace;
    }
};
