// Control ids of the main dialog and the filter panels in the tool's resource library. The panels
// are separate templates, so one number can name a different control in each.
#pragma once

#include "platform/base/WinTypes.h"

/// Main dialog (template 321).
inline constexpr UINT IDC_DONE = 428;
inline constexpr UINT IDC_HELP_BUTTON = 9;
inline constexpr UINT IDC_EDGES = 183;
inline constexpr UINT IDC_LOOPS = 436;
inline constexpr UINT IDC_FACES = 182;
inline constexpr UINT IDC_FEATURES = 181;
inline constexpr UINT IDC_SHOW_HIDDEN = 180;
inline constexpr UINT IDC_FILTER_LIST = 452;
inline constexpr UINT IDC_RESULT_LIST = 451;
inline constexpr UINT IDC_PROGRESS = 466;
inline constexpr UINT IDC_STATUS = 467;

/// Edge convexity panel (template 324).
inline constexpr UINT IDC_PSL_CONVEX = 179;
inline constexpr UINT IDC_PSL_CONCAVE = 181;
inline constexpr UINT IDC_PSL_MIXED_LOOPS = 182;

/// Edge angle panel (template 323).
inline constexpr UINT IDC_PSL_ANGLE_LABEL = 437;
inline constexpr UINT IDC_PSL_ANGLE_COMPARATOR = 456;
inline constexpr UINT IDC_PSL_ANGLE = 159;
inline constexpr UINT IDC_PSL_ANGLE_SPIN = 439;

/// Colour panels: the browse button both share, then each one's pick box, sample and label.
inline constexpr UINT IDC_PSL_BROWSE_COLOR = 1001;
inline constexpr UINT IDC_PSL_FACE_PICK = 180;
inline constexpr UINT IDC_PSL_FACE_SAMPLE = 442;
inline constexpr UINT IDC_PSL_FACE_LABEL = 440;
inline constexpr UINT IDC_PSL_FEATURE_PICK = 461;
inline constexpr UINT IDC_PSL_FEATURE_SAMPLE = 447;
inline constexpr UINT IDC_PSL_FEATURE_LABEL = 443;

/// Feature type panel (template 322).
inline constexpr UINT IDC_PSL_SELECT_ALL = 180;
inline constexpr UINT IDC_PSL_TYPE_TREE = 462;

/// Feature name panel (template 336).
inline constexpr UINT IDC_PSL_NAME_LABEL = 459;
inline constexpr UINT IDC_PSL_NAME_COMBO = 460;

/// Surface type panel (template 327): one box per surface kind.
inline constexpr UINT IDC_PSL_SURFACE_PLANE = 180;
inline constexpr UINT IDC_PSL_SURFACE_CYLINDER = 181;
inline constexpr UINT IDC_PSL_SURFACE_CONE = 182;
inline constexpr UINT IDC_PSL_SURFACE_TORUS = 183;
inline constexpr UINT IDC_PSL_SURFACE_BSPLINE = 184;
inline constexpr UINT IDC_PSL_SURFACE_BLEND = 185;
inline constexpr UINT IDC_PSL_SURFACE_OFFSET = 186;
inline constexpr UINT IDC_PSL_SURFACE_SPHERE = 445;
inline constexpr UINT IDC_PSL_SURFACE_REVOLUTION = 446;
inline constexpr UINT IDC_PSL_SURFACE_EXTRUSION = 449;
