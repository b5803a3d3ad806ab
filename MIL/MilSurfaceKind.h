// The kinds of surface the modeler interface layer tells apart.
#pragma once

/// The kinds of surface the layer tells apart, from the host's kind queries (MDLSurface::GetType).
/// The face typing answers the analytic kinds for recognised free-form faces too.
enum mil_surface_kind : int {
    MIL_SURFACE_PLANE = 0,
    /// A cylinder or a cone (a cylinder is a cone of half angle 0).
    MIL_SURFACE_CONE = 1,
    MIL_SURFACE_SPHERE = 2,
    MIL_SURFACE_TORUS = 3,
    /// None of the host's kind queries says yes.
    MIL_SURFACE_FREE_FORM = 4,
    /// The host's swept surface.
    MIL_SURFACE_EXTRUSION = 5,
    /// The host's revolved surface.
    MIL_SURFACE_REVOLUTION = 6,
    /// Not determined: the value before any answer.
    MIL_SURFACE_UNDETERMINED = 7,
};
