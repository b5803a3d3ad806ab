/*
 * Holds recognised analytic surfaces as small value records and converts them to and from a
 * one-line text. Each ToText writes a type code and then its values in a fixed order, and the
 * Parse functions read that order back, so a change on one side must be matched on the other. The
 * parsers fill the caller's outputs front to back and stop at the first value that cannot be read.
 * The remaining functions pick an axis by kind or map a code to a mil_surface_kind.
 */
#include "MIL/SimGeomSurface.h"

#include "MIL/SrRecordText.h"

#include <cmath>
#include <memory>

namespace {

// A final cone is written as 103 instead of 3; SrMilTypeOfRecordCode takes the offset off again.
int code_of(int type, bool final) {
    return final ? type + SR_FINAL_CODE_OFFSET : type;
}

// Passes the writer's buffer on to the caller, who must free it. The constant true becomes the
// result of every ToText.
bool hand_out(const SrRecordTextWriter& writer, char** text) {
    *text = writer.Release();
    return true;
}

} // namespace

// Leaves both outputs untouched. Plane, sphere, extrusion and revolution inherit this, so a
// revolution's axis has to come from GetParams.
bool CSimGeomSurface::GetAxis(mil_vector*, mil_vector*) const {
    return false;
}

CSimGeomPlanarSurface::CSimGeomPlanarSurface() : m_root(mil_zero_vector), m_normal(mil_zero_vector) {}

// Neither pointer may be null, as both are dereferenced here. The record keeps copies, so the
// caller's vectors need not outlive the call; the other constructors work the same way.
CSimGeomPlanarSurface::CSimGeomPlanarSurface(const mil_vector* root, const mil_vector* normal)
    : m_root(*root), m_normal(*normal) {}

bool CSimGeomPlanarSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    w.AddVector(m_root);
    w.AddVector(m_normal);
    return hand_out(w, text);
}

void CSimGeomPlanarSurface::GetParams(mil_vector* root, mil_vector* normal) const {
    *root = m_root;
    *normal = m_normal;
}

CSimGeomCylindricalSurface::CSimGeomCylindricalSurface()
    : m_root(mil_zero_vector), m_radius_vector(mil_zero_vector), m_axis(mil_zero_vector), m_sense(0) {}

CSimGeomCylindricalSurface::CSimGeomCylindricalSurface(const mil_vector* root,
                                                       const mil_vector* radius_vector,
                                                       const mil_vector* axis, const unsigned char* sense)
    : m_root(*root), m_radius_vector(*radius_vector), m_axis(*axis), m_sense(*sense) {}

bool CSimGeomCylindricalSurface::GetAxis(mil_vector* direction, mil_vector* point) const {
    *direction = m_axis;
    *point = m_root;
    return true;
}

bool CSimGeomCylindricalSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    w.AddVector(m_root);
    w.AddVector(m_axis);
    // Only the length is kept: a radius vector of (3, 4, 0) is written as 5, and its direction
    // cannot be recovered from the text.
    w.AddDouble(mil_vector_length(&m_radius_vector));
    // A zero half angle gives the cylinder the same layout as the cone, which is what lets
    // ParseConicalRecord read both.
    w.AddDouble(0.0);
    w.AddFlag(m_sense);
    return hand_out(w, text);
}

void CSimGeomCylindricalSurface::GetParams(mil_vector* root, mil_vector* radius_vector, mil_vector* axis,
                                           unsigned char* sense) const {
    *root = m_root;
    *radius_vector = m_radius_vector;
    *axis = m_axis;
    *sense = m_sense;
}

CSimGeomConicalSurface::CSimGeomConicalSurface()
    : m_root(mil_zero_vector), m_radius_vector(mil_zero_vector), m_axis(mil_zero_vector), m_sine(0.0),
      m_cosine(0.0), m_sense(0) {}

CSimGeomConicalSurface::CSimGeomConicalSurface(const mil_vector* root, const mil_vector* radius_vector,
                                               const mil_vector* axis, const double* sine,
                                               const double* cosine, const unsigned char* sense)
    : m_root(*root), m_radius_vector(*radius_vector), m_axis(*axis), m_sine(*sine), m_cosine(*cosine),
      m_sense(*sense) {}

bool CSimGeomConicalSurface::GetAxis(mil_vector* direction, mil_vector* point) const {
    *direction = m_axis;
    *point = m_root;
    return true;
}

bool CSimGeomConicalSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    w.AddVector(m_root);
    w.AddVector(m_axis);
    w.AddDouble(mil_vector_length(&m_radius_vector));
    // The half angle in radians without its sign: sine -0.5 and cosine 0.866 give about -0.5236,
    // written as 0.5236.
    w.AddDouble(std::fabs(std::atan2(m_sine, m_cosine)));
    w.AddFlag(m_sense);
    return hand_out(w, text);
}

void CSimGeomConicalSurface::GetParams(mil_vector* root, mil_vector* radius_vector, mil_vector* axis,
                                       double* sine, double* cosine, unsigned char* sense) const {
    *root = m_root;
    *radius_vector = m_radius_vector;
    *axis = m_axis;
    *sine = m_sine;
    *cosine = m_cosine;
    *sense = m_sense;
}

CSimGeomToroidalSurface::CSimGeomToroidalSurface()
    : m_centre(mil_zero_vector), m_axis(mil_zero_vector), m_major_radius(-1.0), m_minor_radius(-1.0),
      m_sense(0) {}

CSimGeomToroidalSurface::CSimGeomToroidalSurface(const mil_vector* centre, const mil_vector* axis,
                                                 const double* major_radius, const double* minor_radius,
                                                 const unsigned char* sense)
    : m_centre(*centre), m_axis(*axis), m_major_radius(*major_radius), m_minor_radius(*minor_radius),
      m_sense(*sense) {}

bool CSimGeomToroidalSurface::GetAxis(mil_vector* direction, mil_vector* point) const {
    *direction = m_axis;
    *point = m_centre;
    return true;
}

// Keeps the value order of the cone text, two triples, two scalars and a flag, because parse_axial
// reads both.
bool CSimGeomToroidalSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    w.AddVector(m_centre);
    w.AddVector(m_axis);
    w.AddDouble(m_major_radius);
    w.AddDouble(m_minor_radius);
    w.AddFlag(m_sense);
    return hand_out(w, text);
}

void CSimGeomToroidalSurface::GetParams(mil_vector* centre, mil_vector* axis, double* major_radius,
                                        double* minor_radius, unsigned char* sense) const {
    *centre = m_centre;
    *axis = m_axis;
    *major_radius = m_major_radius;
    *minor_radius = m_minor_radius;
    *sense = m_sense;
}

CSimGeomSphericalSurface::CSimGeomSphericalSurface()
    : m_centre(mil_zero_vector), m_radius(-1.0), m_sense(0) {}

CSimGeomSphericalSurface::CSimGeomSphericalSurface(const mil_vector* centre, const double* radius,
                                                   const unsigned char* sense)
    : m_centre(*centre), m_radius(*radius), m_sense(*sense) {}

bool CSimGeomSphericalSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    w.AddVector(m_centre);
    w.AddDouble(m_radius);
    w.AddFlag(m_sense);
    return hand_out(w, text);
}

void CSimGeomSphericalSurface::GetParams(mil_vector* centre, double* radius, unsigned char* sense) const {
    *centre = m_centre;
    *radius = m_radius;
    *sense = m_sense;
}

CSimGeomExtrudeSurface::CSimGeomExtrudeSurface() : m_direction(mil_zero_vector), m_scalar(-1.0) {}

CSimGeomExtrudeSurface::CSimGeomExtrudeSurface(const mil_vector* direction, double scalar)
    : m_direction(*direction), m_scalar(scalar) {}

bool CSimGeomExtrudeSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    w.AddVector(m_direction);
    w.AddDouble(m_scalar);
    return hand_out(w, text);
}

void CSimGeomExtrudeSurface::GetParams(mil_vector* direction, double* scalar) const {
    *direction = m_direction;
    *scalar = m_scalar;
}

CSimGeomRevolvedSurface::CSimGeomRevolvedSurface()
    : m_axis_direction(mil_zero_vector), m_axis_point(mil_zero_vector) {}

CSimGeomRevolvedSurface::CSimGeomRevolvedSurface(const mil_vector* axis_direction,
                                                 const mil_vector* axis_point)
    : m_axis_direction(*axis_direction), m_axis_point(*axis_point) {}

bool CSimGeomRevolvedSurface::ToText(char** text, bool final) const {
    SrRecordTextWriter w(code_of(GetType(), final));
    // Constructor and GetParams take the direction first, so the order changes here.
    w.AddVector(m_axis_point);
    w.AddVector(m_axis_direction);
    return hand_out(w, text);
}

void CSimGeomRevolvedSurface::GetParams(mil_vector* axis_direction, mil_vector* axis_point) const {
    *axis_direction = m_axis_direction;
    *axis_point = m_axis_point;
}

// Kinds 4 and 5 are swapped against the type codes: kind 4 is a sphere and kind 5 a torus, while
// SR_SURFACE_TORUS is 4 and SR_SURFACE_SPHERE is 5. Passing GetType() as kind would therefore make
// a torus fail the sphere test and return false.
bool SrRecordParamsByKind(const CSimGeomSurface* record, int kind, mil_vector* first, mil_vector* second) {
    if (!record)
        return false;
    if (kind == 2 && record->IsType(SR_SURFACE_CYLINDER))
        return record->GetAxis(first, second);
    if (kind == 3 && record->IsType(SR_SURFACE_CONE))
        return record->GetAxis(first, second);
    if (kind == 5 && record->IsType(SR_SURFACE_TORUS))
        return record->GetAxis(first, second);
    // A sphere has no axis, so only second is written, with the centre. first keeps its old value
    // although the result is true.
    if (kind == 4 && record->IsType(SR_SURFACE_SPHERE)) {
        double radius;
        unsigned char sense;
        static_cast<const CSimGeomSphericalSurface*>(record)->GetParams(second, &radius, &sense);
        return true;
    }
    // GetAxis would return false for this record, so the fields are read directly: first gets the
    // direction, second the point.
    if (kind == 7 && record->IsType(SR_SURFACE_REVOLUTION)) {
        static_cast<const CSimGeomRevolvedSurface*>(record)->GetParams(first, second);
        return true;
    }
    return false;
}

int ParseRecordType(const char* text) {
    if (!text)
        return 0;
    // Remains -1 when no integer is read, which keeps such a text apart from code 0. A final code
    // is returned with its offset, for example 103.
    int code = -1;
    SrRecordTextReader(text).ReadInt(&code);
    return code;
}

int ParsePlanarRecord(const char* text, mil_vector* root, mil_vector* normal) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    // Read only to step past it. It is not compared with the plane's code, so the caller has to
    // choose the right parser beforehand.
    int code;
    (void)(r.ReadInt(&code) && r.ReadVector(root) && r.ReadVector(normal));
    // Does not tell whether all values were present; a caller that needs to know must preset the
    // outputs and look for what stayed unchanged.
    return 1;
}

// The shared layout of the cone and torus texts: code, two triples, two scalars, a flag.
static int parse_axial(const char* text, mil_vector* first, mil_vector* second, double* a, double* b,
                       bool* sense) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    // Starting flag at 0 makes a text that ends before the sense give false. Unlike the other
    // outputs, sense is thus written for every non-null text.
    int code, flag = 0;
    (void)(r.ReadInt(&code) && r.ReadVector(first) && r.ReadVector(second) && r.ReadDouble(a) &&
           r.ReadDouble(b) && r.ReadInt(&flag));
    *sense = flag == 1;
    return 1;
}

int ParseConicalRecord(const char* text, mil_vector* point, mil_vector* axis, double* radius,
                       double* half_angle, bool* sense) {
    return parse_axial(text, point, axis, radius, half_angle, sense);
}

int ParseToroidalRecord(const char* text, mil_vector* centre, mil_vector* axis, double* major_radius,
                        double* minor_radius, bool* sense) {
    return parse_axial(text, centre, axis, major_radius, minor_radius, sense);
}

int ParseSphericalRecord(const char* text, mil_vector* centre, double* radius, bool* sense) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    int code, flag = 0;
    (void)(r.ReadInt(&code) && r.ReadVector(centre) && r.ReadDouble(radius) && r.ReadInt(&flag));
    *sense = flag == 1;
    return 1;
}

int ParseExtrudeRecord(const char* text, mil_vector* direction, double* value) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    int code;
    (void)(r.ReadInt(&code) && r.ReadVector(direction) && r.ReadDouble(value));
    return 1;
}

// first receives the axis point and second the direction, the reverse of what SrRecordParamsByKind
// gives for kind 7.
int ParseRevolvedRecord(const char* text, mil_vector* first, mil_vector* second) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    int code;
    (void)(r.ReadInt(&code) && r.ReadVector(first) && r.ReadVector(second));
    return 1;
}

// Writes a bare code with no values after it. The caller owns the buffer, as with ToText.
int WriteRecordTypeCode(char** text, unsigned char flag) {
    *text = SrRecordTextWriter(flag ? SR_FINAL_CODE_OFFSET : 0).Release();
    return 1;
}

int SrMilTypeOfRecordCode(int code, int fallback) {
    // Needs its own test: 100 is not greater than the offset, so it would enter the switch
    // unreduced and end in fallback.
    if (code == SR_FINAL_CODE_OFFSET)
        return MIL_SURFACE_FREE_FORM;
    // 103 is reduced to 3 and a plain 3 passes as it is; 0 and 108 both reach the default.
    switch (code > SR_FINAL_CODE_OFFSET ? code - SR_FINAL_CODE_OFFSET : code) {
    case SR_SURFACE_PLANE:
        return MIL_SURFACE_PLANE;
    // Cylinder and cone share one kind, so the result cannot tell them apart.
    case SR_SURFACE_CYLINDER:
    case SR_SURFACE_CONE:
        return MIL_SURFACE_CONE;
    case SR_SURFACE_TORUS:
        return MIL_SURFACE_TORUS;
    case SR_SURFACE_SPHERE:
        return MIL_SURFACE_SPHERE;
    case SR_SURFACE_EXTRUSION:
        return MIL_SURFACE_EXTRUSION;
    case SR_SURFACE_REVOLUTION:
        return MIL_SURFACE_REVOLUTION;
    default:
        return fallback;
    }
}

std::string SrSurfaceRecordText(const CSimGeomSurface* record, bool final) {
    char* raw = nullptr;
    if (record)
        record->ToText(&raw, final);
    else
        WriteRecordTypeCode(&raw, final ? 1 : 0);
    // Takes ownership before the copy, so the array is released even if building the string
    // throws.
    const std::unique_ptr<char[]> owned(raw);
    const std::string text = owned ? owned.get() : "";
    return text;
}
