/*
 * Puts a status-code front on the recogniser and uses it to find the type of a face. Build samples
 * the surface and creates the recogniser; the Is and Get methods then pass a small lambda through
 * Answer, which turns a bool or an exception into SR_TEST_HOLDS or SR_TEST_FAILS. Until Build has
 * succeeded they answer SR_TEST_FAILS. The face query at the end runs this sequence for free-form
 * surfaces and keeps its finding as a text record on the face's entity, which later queries read
 * before sampling again.
 */
#include "MIL/KV/MDL/SrRecognizerHandle.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/SrRecognizer.h"
#include "MIL/SimGeomSurface.h"
#include "MIL/SrAnalysis.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>

// Keeps the pointer and does not sample yet. The surface stays the caller's and must still exist
// when Build runs.
SrRecognizerHandle::SrRecognizerHandle(const SrAppSurface* surface) : surface_(surface) {}

SrRecognizerHandle::~SrRecognizerHandle() {
    Release();
}

int SrRecognizerHandle::Build() {
    // The old recogniser goes first, so if sampling throws, the handle is left empty and does not
    // answer for the earlier grid.
    Release();
    std::unique_ptr<SrSampleGrid> grid;
    try {
        grid.reset(SrBuildSampleGrid(surface_));
    } catch (const std::exception&) {
        return SR_TEST_FAILS;
    }
    recognizer_.reset(new (std::nothrow) SrRecognizer(grid.get()));
    // Ownership moves only once the recogniser exists. If its allocation gives null, the local
    // pointer still holds the grid and frees it on return.
    if (recognizer_)
        grid.release(); // the recognizer owns it
    return SR_TEST_HOLDS;
}

void SrRecognizerHandle::Release() {
    recognizer_.reset();
}

// The single way from the handle to the recogniser. No exception of a test gets past it, so a
// caller cannot tell a failed computation from a shape that does not hold.
template <typename Test> int SrRecognizerHandle::Answer(Test test) {
    if (!recognizer_)
        return SR_TEST_FAILS;
    try {
        return test(*recognizer_) ? SR_TEST_HOLDS : SR_TEST_FAILS;
    } catch (...) {
        return SR_TEST_FAILS;
    }
}

// This and the following yes-or-no methods ask without an output record. The verdict stays cached
// in the recogniser, so a Get call for the same shape afterwards does not repeat the main fit.
int SrRecognizerHandle::IsPlane() {
    return Answer([](SrRecognizer& r) { return r.IsPlane(); });
}
int SrRecognizerHandle::IsExtrusion() {
    return Answer([](SrRecognizer& r) { return r.IsExtrusion(); });
}
int SrRecognizerHandle::IsCone() {
    return Answer([](SrRecognizer& r) { return r.IsCone(); });
}
int SrRecognizerHandle::IsCylinder() {
    return Answer([](SrRecognizer& r) { return r.IsCylinder(); });
}
int SrRecognizerHandle::IsRevolution() {
    return Answer([](SrRecognizer& r) { return r.IsRevolution(); });
}
int SrRecognizerHandle::IsTorus() {
    return Answer([](SrRecognizer& r) { return r.IsTorus(); });
}
int SrRecognizerHandle::IsSphere() {
    return Answer([](SrRecognizer& r) { return r.IsSphere(); });
}
int SrRecognizerHandle::IsCurvatureProportional() {
    return Answer([](SrRecognizer& r) { return r.IsCurvatureProportional(); });
}
int SrRecognizerHandle::HasProportionalProfileRadius() {
    return Answer([](SrRecognizer& r) { return r.ProportionalProfileRadius(); });
}
int SrRecognizerHandle::IsProportionalCircular() {
    return Answer([](SrRecognizer& r) { return r.IsProportionalCircular(); });
}
int SrRecognizerHandle::HasProportionalEndLines() {
    return Answer([](SrRecognizer& r) { return r.ProportionalEndLines(); });
}
int SrRecognizerHandle::IsGaussianFlat() {
    return Answer([](SrRecognizer& r) { return r.IsGaussianFlat(); });
}
int SrRecognizerHandle::HasSplineKnotProfile() {
    return Answer([](SrRecognizer& r) { return r.SplineKnotProfile(); });
}

namespace {

// Makes a scalar output optional: null is skipped. The cast also widens the unsigned char flags of
// the records to int.
template <typename T, typename U> void put(T* out, U value) {
    if (out)
        *out = static_cast<T>(value);
}

} // namespace

// As in the other Get methods, the answer goes to a local record first, and the caller's variables
// are written only when the test holds. The vector outputs are written without a null check, so
// they must be valid.
int SrRecognizerHandle::GetPlane(mil_vector* point, mil_vector* normal) {
    SrPlaneResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsPlane(&result); });
    if (answer == SR_TEST_HOLDS) {
        *point = result.point;
        *normal = result.normal;
    }
    return answer;
}

// The profile is handed out as a line direction and a parameter, which together name one boundary
// line of the grid. The half angle is in radians and is 0 for a straight extrusion.
int SrRecognizerHandle::GetExtrusion(mil_vector* direction, double* half_angle, int* profile_direction,
                                     double* profile_parameter, int* spare, int* planar_profile) {
    SrExtrusionResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsExtrusion(&result); });
    if (answer == SR_TEST_HOLDS) {
        *direction = result.direction;
        put(half_angle, result.half_angle);
        put(profile_direction, result.profile.direction);
        put(profile_parameter, result.profile.parameter);
        put(spare, result.spare);
        put(planar_profile, result.planar_profile);
    }
    return answer;
}

// Also holds for a cylinder, with a half angle near 0; ask IsCylinder to separate the two.
int SrRecognizerHandle::GetCone(mil_vector* centre, mil_vector* axis, double* radius, double* half_angle,
                                int* spare) {
    SrConeResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsCone(&result); });
    if (answer == SR_TEST_HOLDS) {
        *centre = result.centre;
        *axis = result.axis;
        put(radius, result.radius);
        put(half_angle, result.half_angle);
        put(spare, result.spare);
    }
    return answer;
}

int SrRecognizerHandle::GetCylinder(mil_vector* centre, mil_vector* axis, double* radius) {
    SrCylinderResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsCylinder(&result); });
    if (answer == SR_TEST_HOLDS) {
        *centre = result.centre;
        *axis = result.axis;
        put(radius, result.radius);
    }
    return answer;
}

// The axis direction is passed on as a mean of circle normals, so normalise it where unit length
// matters.
int SrRecognizerHandle::GetRevolution(mil_vector* axis_point, mil_vector* axis_direction,
                                      int* profile_direction, double* profile_parameter,
                                      int* meridian_profile) {
    SrRevolutionResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsRevolution(&result); });
    if (answer == SR_TEST_HOLDS) {
        *axis_point = result.axis_point;
        *axis_direction = result.axis_direction;
        put(profile_direction, result.profile.direction);
        put(profile_parameter, result.profile.parameter);
        put(meridian_profile, result.meridian_profile);
    }
    return answer;
}

int SrRecognizerHandle::GetTorus(mil_vector* centre, mil_vector* axis, double* major_radius,
                                 double* minor_radius) {
    SrTorusResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsTorus(&result); });
    if (answer == SR_TEST_HOLDS) {
        *centre = result.centre;
        *axis = result.axis;
        put(major_radius, result.major_radius);
        put(minor_radius, result.minor_radius);
    }
    return answer;
}

int SrRecognizerHandle::GetSphere(mil_vector* centre, double* radius) {
    SrSphereResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsSphere(&result); });
    if (answer == SR_TEST_HOLDS) {
        *centre = result.centre;
        put(radius, result.radius);
    }
    return answer;
}

// SR_TEST_HOLDS alone does not say that the ratio is constant or linear; read the flags for that.
// A constant ratio sets linear_ratio as well.
int SrRecognizerHandle::GetCurvatureProportion(int* first_direction, double* first_parameter,
                                               int* second_direction, double* second_parameter,
                                               int* linear_ratio, int* parallel_planes,
                                               int* normals_in_planes, int* constant_ratio) {
    SrProportionResult result;
    const int answer = Answer([&](SrRecognizer& r) { return r.IsCurvatureProportional(&result); });
    if (answer == SR_TEST_HOLDS) {
        put(first_direction, result.first.direction);
        put(first_parameter, result.first.parameter);
        put(second_direction, result.second.direction);
        put(second_parameter, result.second.parameter);
        put(linear_ratio, result.linear_ratio);
        put(parallel_planes, result.parallel_planes);
        put(normals_in_planes, result.normals_in_planes);
        put(constant_ratio, result.constant_ratio);
    }
    return answer;
}

int SrRecognizerHandle::GetProportionalProfileRadius(double* radius) {
    // The fit writes into a local, so *radius keeps its old value when the answer is
    // SR_TEST_FAILS.
    double value = -1.0;
    const int answer = Answer([&](SrRecognizer& r) { return r.ProportionalProfileRadius(&value); });
    if (answer == SR_TEST_HOLDS)
        put(radius, value);
    return answer;
}

// The two lines share one direction and lie at opposite ends of the grid, so first_direction
// equals second_direction.
int SrRecognizerHandle::GetProportionalEndLines(int* first_direction, double* first_parameter,
                                                int* second_direction, double* second_parameter) {
    SrGridLineRef first, second;
    const int answer = Answer([&](SrRecognizer& r) { return r.ProportionalEndLines(&first, &second); });
    if (answer == SR_TEST_HOLDS) {
        put(first_direction, first.direction);
        put(first_parameter, first.parameter);
        put(second_direction, second.direction);
        put(second_parameter, second.parameter);
    }
    return answer;
}

int SrRecognizerHandle::GetSplineKnotProfile(int* first, int* second, int* third, int* count,
                                             double** values) {
    SrKnotProfile record;
    const int answer = Answer([&](SrRecognizer& r) { return r.SplineKnotProfile(&record); });
    // The record's own array goes whatever the caller asked for.
    const std::unique_ptr<double[]> owned(record.values);
    if (answer == SR_TEST_HOLDS) {
        put(first, record.first);
        put(second, record.second);
        put(third, record.third);
        put(count, record.count);
        if (values) {
            *values = new double[record.count > 0 ? record.count : 1];
            for (int i = 0; i < record.count; ++i)
                (*values)[i] = owned[i];
        }
    }
    return answer;
}

// Holds whenever there is a grid, so the information lies in the three codes and not in the
// answer.
int SrRecognizerHandle::GetCurvatureSignClass(int* along1, int* along2, int* combined) {
    SrSignClass result;
    const int answer = Answer([&](SrRecognizer& r) { return r.CurvatureSignClass(&result); });
    if (answer == SR_TEST_HOLDS) {
        put(along1, result.along1);
        put(along2, result.along2);
        put(combined, result.combined);
    }
    return answer;
}

namespace {

// Restores the analysis tight factor a step changes, on every exit path.
class TightFactorScope {
public:
    // The factor is a global that the recogniser reads while it computes. The old value is saved
    // before the new one is set, so nested scopes unwind in the right order.
    explicit TightFactorScope(double value) : saved_(sr_analysis_tight_factor) {
        sr_analysis_tight_factor = value;
    }
    ~TightFactorScope() { sr_analysis_tight_factor = saved_; }
    // A copy would write the saved value back a second time, possibly after someone else had
    // changed the factor.
    TightFactorScope(const TightFactorScope&) = delete;
    TightFactorScope& operator=(const TightFactorScope&) = delete;

private:
    double saved_;
};

} // namespace

// result.value becomes true once the surface type could be read, whatever that type is. On a
// failed read the status is passed on and *type is MIL_SURFACE_UNDETERMINED. type and from_record
// must not be null.
mil_bool_result mil_face_query_planar_type(const MDLFace& face, int* type, bool* from_record) {
    *type = MIL_SURFACE_UNDETERMINED;
    *from_record = false;
    mil_bool_result result{MIL_OK, false};
    const mil_surface_result surface = face.GetSurface();
    if (surface.status != MIL_OK) {
        result.status = surface.status;
        return result;
    }
    const mil_bool_result kind = surface.value.GetType(type);
    if (kind.status != MIL_OK) {
        *type = MIL_SURFACE_UNDETERMINED;
        result.status = kind.status;
        return result;
    }
    result.value = true;
    // Types other than free-form are final as read. For a free-form surface *from_record is set
    // both when a stored record is found and when the answer is worked out and stored below.
    if (*type != MIL_SURFACE_FREE_FORM)
        return result;
    *from_record = true;

    const mil_entity_result entity = face.GetEntity();
    if (char* text = mil_face_get_geom_record(entity.value)) {
        const int code = ParseRecordType(text);
        // The text belongs to this function and is freed right after parsing, before the paths
        // divide.
        std::free(text);
        const int known = SrMilTypeOfRecordCode(code, -1);
        // -1 is the fallback for a code with no matching type. A known code ends the query without
        // sampling, and it may name a type other than a plane. An unknown one is removed and the
        // surface is examined anew.
        if (known >= 0) {
            *type = known;
            return result;
        }
        mil_face_remove_geom_record(entity.value);
    }

    const SrAppSurface adapter(surface.value);
    // The adapter is declared before the handle, so it outlives it. If Build fails there is no
    // recogniser, and IsPlane below simply answers SR_TEST_FAILS.
    SrRecognizerHandle handle(&adapter);
    handle.Build();
    int plane = SR_TEST_FAILS;
    {
        // The factor of 0.001 applies to this one test. The verdict and its record are then
        // cached, so GetPlane can run after the old factor is back and still return the plane
        // found here.
        const TightFactorScope loose(0.001);
        plane = handle.IsPlane();
    }
    std::unique_ptr<CSimGeomPlanarSurface> record;
    if (plane == SR_TEST_HOLDS) {
        mil_vector point{}, normal{};
        handle.GetPlane(&point, &normal);
        mil_vector unit{};
        // The recogniser's normal is a mean and may be shorter than 1: (1,0,0) and (0.8,0.6,0)
        // average to (0.9,0.3,0), of length about 0.95. The plane record gets the unit vector.
        mil_vector_unit(&unit, &normal);
        record = std::make_unique<CSimGeomPlanarSurface>(&point, &unit);
        *type = MIL_SURFACE_PLANE;
    }
    // Runs for both outcomes. When no plane was found, record is null, the text is made from that,
    // and *type stays MIL_SURFACE_FREE_FORM.
    mil_face_set_geom_record(entity.value, SrSurfaceRecordText(record.get(), true).c_str());
    handle.Release();
    return result;
}

// A stored record with a known code is returned without another look at the shape. Clear it after
// changing a face's geometry so that the next query samples the new surface.
void mil_face_clear_geom_record(const MDLFace& face) {
    mil_face_remove_geom_record(face.GetEntity().value);
}
