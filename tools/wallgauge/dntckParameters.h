// The analysis parameters of a thickness run: what the page edits, the settings keep and the
// run controller measures with. Lengths in metres, colours 0x00BBGGRR.
#pragma once

#include "platform/base/WinTypes.h"

#include <vector>

struct dntckParameters {
    double TargetThickness = 0;
    /// 0 thin analysis, 1 thick analysis (any other value is treated as thick but never critical).
    int Analysis_Type = 0;
    double ThickRegionLimit = 0;
    int CornersZeroThickness = 0;
    int FullColorRange = 0;
    int DiscreteColorBand = 0;
    short NumberOfColorBands = 0;
    int UserDefinedTargetColor = 0;
    COLORREF TargetThicknessColor = 0xFFFFFF;
    COLORREF MinimumThicknessColor = 0xFFFFFF;
    /// Tessellation resolution level: 40, 60 or 80.
    double Resolution = 0;
    COLORREF ThickRegionThicknessColor = 0xFFFFFF;
    double TessellationTolerance = 0;
    double MidSurfaceTolerance = 0;
    double DetectableThickness = 0;
    /// Chord deviation typed by the user, used when UserTessFlag is 1.
    double UserTessValue = 0;
    int UserTessFlag = 0;
    /// Face ids chosen on the page, the only ones analysed; empty analyses every face.
    std::vector<int> FaceSelection;

    bool IsThick() const { return Analysis_Type != 0; }
    /// A thick analysis that counts corners as zero: the sphere method.
    bool UsesSphereMethod() const { return Analysis_Type == 1 && CornersZeroThickness != 0; }
    int GetFaceCount() const { return static_cast<int>(FaceSelection.size()); }
    /// The face ids, null when none is chosen.
    const int* GetFaceIds() const { return FaceSelection.empty() ? nullptr : FaceSelection.data(); }
};
