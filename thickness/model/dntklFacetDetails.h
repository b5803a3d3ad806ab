// The measurement record that an operation attaches to a facet when details are kept.
#pragma once

/// How one facet's value was measured: ray, sphere or section record.
struct dntklFacetDetails {
    int FaceId = -1;
    int FacetId = -1;
    /// Index of the winning ray direction; -1 for sphere and section records.
    int RayIndex = -1;
    int Spare = -1;
    double Value = -1.0;
    /// Degrees between the facet and the facet that limited it; -1 for sphere and section records.
    double Angle = -1.0;
    double Origin[3] = {1e9, 1e9, 1e9};
    double HitPoint[3] = {1e9, 1e9, 1e9};
    double SpherePoint[3] = {1e9, 1e9, 1e9};
    double Direction[3] = {1e9, 1e9, 1e9};
    double Normal[3] = {1e9, 1e9, 1e9};
    double SecondDirection[3] = {1e9, 1e9, 1e9};
};
