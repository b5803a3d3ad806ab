/*
 * Types a face by asking the host first, then its stored record, and running the grid tests only
 * when neither settles it. The extrusion and revolution parameters are read back from that record,
 * so both functions run the typing before they parse. The tolerance variants go round the record
 * for a positive tolerance: they run the fit-based recogniser under temporarily changed settings.
 * The last three functions answer from a single source each, the fit, the grid or the host.
 * Failures travel in the status, so callers test it before they trust value or the outputs.
 */
#include "MIL/KV/MDL/MilFaceTyping.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/SrRecognizerHandle.h"
#include "MIL/KV/MDL/SrSurfaceRecognition.h"
#include "MIL/SimGeomSurface.h"
#include "MIL/SrNumerics.h"
#include "MIL/SrVectorValues.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using sr_vec::cross;
using sr_vec::scaled;
using sr_vec::unit;

// A record code the typing understands: a surface type, or a final verdict (none included).
bool known_code(int code) {
    // Two separate ranges are accepted, the bare surface types and the same types shifted by the
    // offset. "None" counts only in its shifted form: a stored 100 is a final answer and stops
    // further recognition, while an untagged "none" falls outside both ranges and lets a free-form
    // face be tried again.
    return (code >= SR_SURFACE_PLANE && code <= SR_SURFACE_REVOLUTION) ||
           (code >= SR_FINAL_CODE_OFFSET + SR_SURFACE_NONE &&
            code <= SR_FINAL_CODE_OFFSET + SR_SURFACE_REVOLUTION);
}

// The radius vector of a recognised cone: across the axis, away from the x axis (the y axis when
// the axis is the x axis).
mil_vector radius_vector(const mil_vector& axis, double radius) {
    // Both senses of the x axis are tested because the cross product with a parallel vector is
    // zero and has no direction to normalise. With axis (0,0,1) and radius 2, the cross product
    // with x is (0,1,0) and the result (0,2,0).
    mil_vector reverse_x;
    mil_vector_negate(&reverse_x, &mil_x_axis);
    const bool along_x = mil_vector_is_equal(&axis, &mil_x_axis) || mil_vector_is_equal(&axis, &reverse_x);
    return scaled(unit(cross(axis, along_x ? mil_y_axis : mil_x_axis)), radius);
}

// Runs the grid tests in typing order (plane, cone, sphere, torus, revolution, extrusion); the MIL
// type and a record of the first that holds, false when none does.
bool grid_recognise(const MDLSurface& surface, int* type, std::unique_ptr<CSimGeomSurface>* record) {
    // The handle is given the adapter's address, so the adapter is declared first and is destroyed
    // last.
    const SrAppSurface adapter(surface);
    SrRecognizerHandle handle(&adapter);
    handle.Build();
    mil_vector point{}, vector{};
    double radius = 0.0, other = 0.0;
    const unsigned char sense = 1;
    // The order decides the type, since the shapes overlap: a plane is also an extrusion, and
    // cones, spheres and tori are also surfaces of revolution. Testing the general kinds earlier
    // would hide the specific ones.
    if (handle.GetPlane(&point, &vector) == SR_TEST_HOLDS) {
        const mil_vector normal = unit(vector);
        *record = std::make_unique<CSimGeomPlanarSurface>(&point, &normal);
        *type = MIL_SURFACE_PLANE;
    } else if (handle.GetCone(&point, &vector, &radius, &other, nullptr) == SR_TEST_HOLDS) {
        const mil_vector axis = unit(vector);
        const mil_vector across = radius_vector(axis, radius);
        // For a cone, other is the half angle in radians, and the record keeps it as sine and
        // cosine. A half angle of 0 gives 0 and 1, which describes a cylinder.
        const double sine = std::sin(other), cosine = std::cos(other);
        *record = std::make_unique<CSimGeomConicalSurface>(&point, &across, &axis, &sine, &cosine, &sense);
        *type = MIL_SURFACE_CONE;
    } else if (handle.GetSphere(&point, &radius) == SR_TEST_HOLDS) {
        *record = std::make_unique<CSimGeomSphericalSurface>(&point, &radius, &sense);
        *type = MIL_SURFACE_SPHERE;
    } else if (handle.GetTorus(&point, &vector, &radius, &other) == SR_TEST_HOLDS) {
        const mil_vector axis = unit(vector);
        *record = std::make_unique<CSimGeomToroidalSurface>(&point, &axis, &radius, &other, &sense);
        *type = MIL_SURFACE_TORUS;
    } else if (handle.GetRevolution(&point, &vector, nullptr, nullptr, nullptr) == SR_TEST_HOLDS) {
        const mil_vector axis = unit(vector);
        *record = std::make_unique<CSimGeomRevolvedSurface>(&axis, &point);
        *type = MIL_SURFACE_REVOLUTION;
    } else if (handle.GetExtrusion(&vector, &other, nullptr, nullptr, nullptr, nullptr) == SR_TEST_HOLDS) {
        const mil_vector direction = unit(vector);
        *record = std::make_unique<CSimGeomExtrudeSurface>(&direction, other);
        *type = MIL_SURFACE_EXTRUSION;
    } else {
        // Neither type nor record has been written here, so each caller supplies its own fallback
        // type.
        return false;
    }
    return true;
}

// The fit-based recognition settings a tolerance variant changes, restored on every exit path.
class RecognitionSettingsScope {
public:
    // The initialisers read the current settings before the body changes them. The fine tolerance
    // is saved along with the main one so that both can be put back.
    explicit RecognitionSettingsScope(double tolerance)
        : custom_(SrGetUseCustomTolerance()), tol_(sr_tol), fine_tol_(sr_fine_tol) {
        SrSetTolerance(tolerance, 1);
        SrUseCustomTolerance(1);
    }
    // Writes the saved pair straight back instead of deriving it again through SrSetTolerance,
    // then restores the custom flag.
    ~RecognitionSettingsScope() {
        sr_tol = tol_;
        sr_fine_tol = fine_tol_;
        SrUseCustomTolerance(custom_ ? 1 : 0);
    }
    // A copy would restore the settings a second time, possibly over values set since.
    RecognitionSettingsScope(const RecognitionSettingsScope&) = delete;
    RecognitionSettingsScope& operator=(const RecognitionSettingsScope&) = delete;

private:
    bool custom_;
    double tol_;
    double fine_tol_;
};

// The face's surface; false, with its status in *result, when the face has none.
bool surface_of(const MDLFace& face, MDLSurface* surface, mil_bool_result* result) {
    // Only the status of result is set; its value stays as the caller initialised it.
    const mil_surface_result found = face.GetSurface();
    result->status = found.status;
    *surface = found.value;
    return found.status == MIL_OK;
}

} // namespace

mil_bool_result mil_face_query_recognised_type(const MDLFace& face, int* type, bool* recognised) {
    *type = MIL_SURFACE_UNDETERMINED;
    *recognised = false;
    mil_bool_result result{MIL_OK, false};
    MDLSurface surface;
    if (!surface_of(face, &surface, &result))
        return result;
    int kind = MIL_SURFACE_UNDETERMINED;
    const mil_bool_result identity = surface.GetType(&kind);
    if (identity.status != MIL_OK) {
        result.status = identity.status;
        return result;
    }
    result.value = true;
    // Relies on the order of the kinds: those up to MIL_SURFACE_TORUS are taken from the host as
    // they are, and the later ones go on to the record.
    if (kind <= MIL_SURFACE_TORUS) {
        *type = kind;
        return result;
    }
    *recognised = true;
    const mil_entity_result entity = face.GetEntity();
    // The text belongs to this function and is released with std::free as soon as its code is
    // read.
    if (char* text = mil_face_get_geom_record(entity.value)) {
        const int code = ParseRecordType(text);
        std::free(text);
        if (known_code(code)) {
            *type = SrMilTypeOfRecordCode(code, kind);
            return result;
        }
        // A host extrusion or revolution whose record has no known code keeps the host's kind, and
        // the record stays in place.
        if (kind != MIL_SURFACE_FREE_FORM) {
            *type = kind;
            return result;
        }
        // An untagged "nothing found" or an unreadable record on a free-form face: look again.
        mil_face_remove_geom_record(entity.value);
    }
    // When no grid test holds, record stays null and the host's kind is the answer. The text is
    // stored in both cases, so a failed search is remembered too.
    std::unique_ptr<CSimGeomSurface> record;
    *type = grid_recognise(surface, type, &record) ? *type : kind;
    mil_face_set_geom_record(entity.value, SrSurfaceRecordText(record.get(), true).c_str());
    return result;
}

namespace {

// Types the face; status 3 unless it is of type want. The face's record text in *record.
mil_bool_result record_of_type(const MDLFace& face, int want, std::string* record) {
    // Running the typing first gives a face that had no record the chance to get one before it is
    // read below.
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_bool_result result = mil_face_query_recognised_type(face, &type, &recognised);
    result.value = false;
    // A face of another type is reported through the status, not just by a false value.
    if (result.status == MIL_OK && type != want)
        result.status = MIL_WRONG_GEOMETRY;
    if (result.status != MIL_OK)
        return result;
    *record = mil_face_stored_record(face);
    result.value = true;
    return result;
}

} // namespace

mil_bool_result mil_face_extrude_params(const MDLFace& face, mil_vector* direction, double* half_angle) {
    // The outputs are written only from a non-empty record of the right type; otherwise they keep
    // what the caller put there.
    std::string record;
    const mil_bool_result result = record_of_type(face, MIL_SURFACE_EXTRUSION, &record);
    if (result.value && !record.empty())
        ParseExtrudeRecord(record.c_str(), direction, half_angle);
    return result;
}

mil_bool_result mil_face_revolve_params(const MDLFace& face, mil_vector* axis_direction,
                                        mil_vector* axis_point) {
    std::string record;
    const mil_bool_result result = record_of_type(face, MIL_SURFACE_REVOLUTION, &record);
    if (result.value && !record.empty())
        ParseRevolvedRecord(record.c_str(), axis_point, axis_direction);
    return result;
}

mil_bool_result mil_face_surface_type_tol(const MDLFace& face, double tolerance, int* type) {
    *type = MIL_SURFACE_UNDETERMINED;
    mil_bool_result result{MIL_OK, true};
    // Written as a negation so that NaN is turned away together with negative tolerances, as every
    // comparison with NaN is false.
    if (!(tolerance >= 0.0)) {
        result.value = false;
        return result;
    }
    // Only the value is taken over from the cached typing; a failure there shows as false, with
    // the status still MIL_OK.
    if (tolerance == 0.0) {
        bool recognised = false;
        result.value = mil_face_query_recognised_type(face, type, &recognised).value;
        return result;
    }
    // Must be a named object: it holds the changed settings until the function returns, and so
    // covers the recognition below.
    const RecognitionSettingsScope settings(tolerance);
    CSimGeomSurface* made = nullptr;
    // From here value stays true whatever is found, so the caller learns the outcome from type.
    const int code = SrRecogniseFace(face, 1, &made, true);
    const std::unique_ptr<CSimGeomSurface> unused(made); // only the type is answered
    *type = SrMilTypeOfRecordCode(code, MIL_SURFACE_UNDETERMINED);
    return result;
}

mil_bool_result mil_face_plane_params_tol(const MDLFace& face, double tolerance, mil_vector* root,
                                          mil_vector* normal) {
    *root = mil_zero_vector;
    *normal = mil_zero_vector;
    mil_bool_result result{MIL_OK, false};
    if (!(tolerance >= 0.0))
        return result;
    if (tolerance == 0.0) {
        result.value = mil_face_plane_params(face, root, normal).value;
        return result;
    }
    const RecognitionSettingsScope settings(tolerance);
    // The test fills locals, so root and normal stay zero vectors unless it holds.
    mil_vector p{}, n{};
    if (SrIsPlanarFace(face, &p, &n, true)) {
        *root = p;
        *normal = n;
        result.value = true;
    }
    return result;
}

mil_bool_result mil_face_cone_params_tol(const MDLFace& face, double tolerance, mil_vector* root,
                                         double* radius, double* half_angle, mil_vector* axis) {
    *root = mil_zero_vector;
    *axis = mil_zero_vector;
    *radius = DBL_MAX;
    *half_angle = DBL_MAX;
    mil_bool_result result{MIL_OK, false};
    if (!(tolerance >= 0.0))
        return result;
    if (tolerance == 0.0) {
        result.value = mil_face_cone_params(face, root, radius, half_angle, axis).value;
        return result;
    }
    const RecognitionSettingsScope settings(tolerance);
    // The cone test goes first, and a cylinder is reported with half angle 0. The angle comes from
    // atan2 without its sign: sine 0.5 or -0.5 with cosine 0.866 both give about 0.524. The radius
    // is the length of the across vector, so (0,2,0) gives 2.
    mil_vector p{}, across{}, a{};
    double sine = 0.0, cosine = 1.0;
    unsigned char sense = 0;
    if (SrIsConicalFace(face, &p, &across, &a, &sine, &cosine, &sense, true)) {
        *half_angle = std::fabs(std::atan2(sine, cosine));
    } else if (SrIsCylindricalFace(face, &p, &across, &a, &sense, true)) {
        *half_angle = 0.0;
    } else {
        return result;
    }
    *root = p;
    *axis = a;
    *radius = mil_vector_length(&across);
    result.value = true;
    return result;
}

mil_bool_result mil_face_surface_params(const MDLFace& face, int* type, bool* recognised, mil_vector* point,
                                        mil_vector* vector, double* first, double* second) {
    *type = MIL_SURFACE_UNDETERMINED;
    *recognised = false;
    *point = mil_zero_vector;
    *vector = mil_zero_vector;
    *first = 0.0;
    *second = 0.0;
    mil_bool_result result = mil_face_query_recognised_type(face, type, recognised);
    if (result.status != MIL_OK)
        return result;
    // The two record-based calls type the face again. The outputs were zeroed above because no
    // kind fills them all: an extrusion leaves point and first at zero, a revolution both scalars.
    const mil_bool_result step =
        *type == MIL_SURFACE_EXTRUSION    ? mil_face_extrude_params(face, vector, second)
        : *type == MIL_SURFACE_REVOLUTION ? mil_face_revolve_params(face, vector, point)
                                          : mil_face_kind_params(face, *type, point, vector, first, second);
    if (step.status != MIL_OK) {
        result.status = step.status;
        return result;
    }
    result.value = *type != MIL_SURFACE_UNDETERMINED;
    return result;
}

mil_bool_result mil_face_is_planar(const MDLFace& face) {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_bool_result result = mil_face_query_surface_type(face, &type, &recognised);
    // Replaces the query's own value, so true needs both a good status and a plane.
    result.value = result.status == MIL_OK && type == MIL_SURFACE_PLANE;
    return result;
}

mil_bool_result mil_face_recognise_surface_params(const MDLFace& face, int* type, mil_vector* point,
                                                  mil_vector* vector, double* first, double* second) {
    mil_bool_result result{MIL_OK, true};
    SrSetTolerance(0.001, 0);
    CSimGeomSurface* made = nullptr;
    const int code = SrRecogniseFace(face, 1, &made, true);
    const std::unique_ptr<CSimGeomSurface> record(made);
    *type = SrMilTypeOfRecordCode(code, MIL_SURFACE_FREE_FORM);
    // Nothing fitted: the parameters are left as the caller had them.
    if (*type == MIL_SURFACE_FREE_FORM)
        result.value = false;
    else
        ParseSurfaceRecord(record.get(), *type, point, vector, first, second);
    return result;
}

mil_bool_result mil_face_analyse_surface_params(const MDLFace& face, int* type, mil_vector* point,
                                                mil_vector* vector, double* first, double* second) {
    mil_bool_result result{MIL_OK, true};
    MDLSurface surface;
    if (!surface_of(face, &surface, &result))
        return result;
    std::unique_ptr<CSimGeomSurface> record;
    // The result stays true here even for a free-form answer, unlike in
    // mil_face_recognise_surface_params, so callers must look at type.
    if (!grid_recognise(surface, type, &record))
        *type = MIL_SURFACE_FREE_FORM;
    ParseSurfaceRecord(record.get(), *type, point, vector, first, second);
    return result;
}

mil_bool_result mil_face_host_surface_params(const MDLFace& face, int* type, mil_vector* point,
                                             mil_vector* vector, double* first, double* second) {
    mil_bool_result result{MIL_OK, true};
    MDLSurface surface;
    if (!surface_of(face, &surface, &result))
        return result;
    const mil_bool_result identity = surface.GetType(type);
    if (identity.status != MIL_OK) {
        result.status = identity.status;
        return result;
    }
    mil_bool_result step{MIL_OK, true};
    // Each case writes only the parameters its kind has and nothing is zeroed beforehand; a
    // sphere, for example, leaves vector and second untouched.
    switch (*type) {
    case MIL_SURFACE_PLANE:
        step = surface.GetPlaneParams(point, vector);
        break;
    case MIL_SURFACE_CONE:
        step = surface.GetConeParams(point, first, second, vector);
        break;
    case MIL_SURFACE_SPHERE:
        step = surface.GetSphereParams(point, first);
        break;
    case MIL_SURFACE_TORUS:
        step = surface.GetTorusParams(point, first, second, vector);
        break;
    default:
        // Having no analytic parameters is not an error: the status stays MIL_OK and type still
        // holds the host's kind.
        result.value = false;
        return result;
    }
    // A failed parameter call changes the status alone and value remains true, so the status has
    // to be checked first.
    if (step.status != MIL_OK)
        result.status = step.status;
    return result;
}
