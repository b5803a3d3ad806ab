// Parameters of a thickness operation; lengths in the units of the body coordinates.
#pragma once

/// What the caller sets before a run; the defaults suit bodies in millimetres.
struct dntklOperationParams {
    /// Length below which a sphere or section result counts as zero; the bisection's stopping step.
    double Tolerance = 0.01;
    /// Degrees: a tilted ray's hit must face the source facet by more than 180 minus this.
    double MaxAngle = 75.0;
    /// Diameter of the probe sphere of the clearance operation.
    double ClearanceDiameter = 2.0;
    /// 1 attaches a detail record to each analysed facet.
    int KeepDetails = 0;
    /// Read by no operation.
    double Reserved = 0.01;
};
