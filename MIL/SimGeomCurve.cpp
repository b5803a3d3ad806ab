/*
 * Keeps recognised curves as plain value records and converts them to and from a one-line text. A
 * record is filled once by its constructor and then read through GetParams or ToText. The text
 * carries only part of a record: start, end and mid points are not written as such, so GetParams
 * is the only way to get them. Each writer's field order has to match the parser for the same
 * shape, since the values carry no labels.
 */
#include "MIL/SimGeomCurve.h"

#include "MIL/SimGeomSurface.h"
#include "MIL/SrRecordText.h"

CSimGeomLinearCurve::CSimGeomLinearCurve()
    : m_root(mil_zero_vector), m_direction(mil_zero_vector), m_start(mil_zero_vector), m_end(mil_zero_vector),
      m_mid(mil_zero_vector) {}

// Every pointer is dereferenced, so none may be null. The vectors are copied, and the caller's own
// may go away afterwards.
CSimGeomLinearCurve::CSimGeomLinearCurve(const mil_vector* root, const mil_vector* direction,
                                         const mil_vector* start, const mil_vector* end,
                                         const mil_vector* mid)
    : m_root(*root), m_direction(*direction), m_start(*start), m_end(*end), m_mid(*mid) {}

// GetType supplies the leading code, 1 for a line; root and direction follow in the order
// ParseLinearRecord expects.
bool CSimGeomLinearCurve::ToText(char** text) const {
    SrRecordTextWriter w(GetType());
    w.AddVector(m_root);
    w.AddVector(m_direction);
    *text = w.Release();
    return true;
}

void CSimGeomLinearCurve::GetParams(mil_vector* root, mil_vector* direction, mil_vector* start,
                                    mil_vector* end, mil_vector* mid) const {
    *root = m_root;
    *direction = m_direction;
    *start = m_start;
    *end = m_end;
    *mid = m_mid;
}

CSimGeomCircularCurve::CSimGeomCircularCurve()
    : m_centre(mil_zero_vector), m_radius_vector(mil_zero_vector), m_normal(mil_zero_vector),
      m_start(mil_zero_vector), m_end(mil_zero_vector), m_mid(mil_zero_vector) {}

CSimGeomCircularCurve::CSimGeomCircularCurve(const mil_vector* centre, const mil_vector* radius_vector,
                                             const mil_vector* normal, const mil_vector* start,
                                             const mil_vector* end, const mil_vector* mid)
    : m_centre(*centre), m_radius_vector(*radius_vector), m_normal(*normal), m_start(*start), m_end(*end),
      m_mid(*mid) {}

bool CSimGeomCircularCurve::ToText(char** text) const {
    SrRecordTextWriter w(GetType());
    w.AddVector(m_centre);
    w.AddVector(m_normal);
    // The radius is derived from the start point, not from m_radius_vector, so m_start has to lie
    // on the circle. Centre (0, 0, 0) and start (0, 2, 0) give 2; a default record gives 0.
    w.AddDouble(mil_vector_distance(&m_centre, &m_start));
    *text = w.Release();
    return true;
}

void CSimGeomCircularCurve::GetParams(mil_vector* centre, mil_vector* radius_vector, mil_vector* normal,
                                      mil_vector* start, mil_vector* end, mil_vector* mid) const {
    *centre = m_centre;
    *radius_vector = m_radius_vector;
    *normal = m_normal;
    *start = m_start;
    *end = m_end;
    *mid = m_mid;
}

// The ratio starts at -1.0, a value no ratio of two lengths can have, while the vectors start at
// zero. ToText writes it like any other value.
CSimGeomEllipticalCurve::CSimGeomEllipticalCurve()
    : m_centre(mil_zero_vector), m_major_axis(mil_zero_vector), m_normal(mil_zero_vector), m_ratio(-1.0),
      m_start(mil_zero_vector), m_end(mil_zero_vector), m_mid(mil_zero_vector) {}

CSimGeomEllipticalCurve::CSimGeomEllipticalCurve(const mil_vector* centre, const mil_vector* major_axis,
                                                 const mil_vector* normal, double ratio,
                                                 const mil_vector* start, const mil_vector* end,
                                                 const mil_vector* mid)
    : m_centre(*centre), m_major_axis(*major_axis), m_normal(*normal), m_ratio(ratio), m_start(*start),
      m_end(*end), m_mid(*mid) {}

bool CSimGeomEllipticalCurve::ToText(char** text) const {
    SrRecordTextWriter w(GetType());
    w.AddVector(m_centre);
    // The normal goes before the major axis here, the reverse of the constructor and GetParams.
    // ParseEllipticalRecord reads this same order, so change both together.
    w.AddVector(m_normal);
    w.AddVector(m_major_axis);
    w.AddDouble(m_ratio);
    *text = w.Release();
    return true;
}

void CSimGeomEllipticalCurve::GetParams(mil_vector* centre, mil_vector* major_axis, mil_vector* normal,
                                        double* ratio, mil_vector* start, mil_vector* end,
                                        mil_vector* mid) const {
    *centre = m_centre;
    *major_axis = m_major_axis;
    *normal = m_normal;
    *ratio = m_ratio;
    *start = m_start;
    *end = m_end;
    *mid = m_mid;
}

CSimGeomParabolicCurve::CSimGeomParabolicCurve()
    : m_a(mil_zero_vector), m_b(mil_zero_vector), m_c(mil_zero_vector), m_start(mil_zero_vector),
      m_end(mil_zero_vector) {}

CSimGeomParabolicCurve::CSimGeomParabolicCurve(const mil_vector* a, const mil_vector* b, const mil_vector* c,
                                               const mil_vector* start, const mil_vector* end)
    : m_a(*a), m_b(*b), m_c(*c), m_start(*start), m_end(*end) {}

// The three defining vectors are not written, so a parabola cannot be rebuilt from its text. The
// temporary writer lives until the end of the statement, long enough for Release.
bool CSimGeomParabolicCurve::ToText(char** text) const {
    *text = SrRecordTextWriter(GetType()).Release();
    return true;
}

void CSimGeomParabolicCurve::GetParams(mil_vector* a, mil_vector* b, mil_vector* c, mil_vector* start,
                                       mil_vector* end) const {
    *a = m_a;
    *b = m_b;
    *c = m_c;
    *start = m_start;
    *end = m_end;
}

// The curve texts share their leading code and number syntax with the surface texts.
int ParseCurveRecordType(const char* text) {
    return ParseRecordType(text);
}

int ParseLinearRecord(const char* text, mil_vector* root, mil_vector* direction) {
    // Same layout as a plane: the code and two triples.
    return ParsePlanarRecord(text, root, direction);
}

int ParseCircularRecord(const char* text, mil_vector* centre, mil_vector* normal, double* radius) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    // The code is read only to step over it and is not compared with the circle code; use
    // ParseCurveRecordType first to pick the parser. The chain stops at the first failed read and
    // its result is dropped: a text ending after the centre sets centre, leaves normal and radius
    // alone and still returns 1. Preset the outputs if that matters.
    int code;
    (void)(r.ReadInt(&code) && r.ReadVector(centre) && r.ReadVector(normal) && r.ReadDouble(radius));
    return 1;
}

// The parameters put axis_vector before normal, but the text holds the normal first. Both are
// vectors, so the compiler would not notice a swap.
int ParseEllipticalRecord(const char* text, mil_vector* centre, mil_vector* axis_vector, mil_vector* normal,
                          double* axis_ratio) {
    if (!text)
        return 0;
    SrRecordTextReader r(text);
    int code;
    (void)(r.ReadInt(&code) && r.ReadVector(centre) && r.ReadVector(normal) && r.ReadVector(axis_vector) &&
           r.ReadDouble(axis_ratio));
    return 1;
}

// A free function serves this case because CSimGeomCurve is abstract and no object of type
// SR_CURVE_NONE can be made from it to call ToText on.
int SrWriteNoCurveRecord(char** text) {
    return WriteRecordTypeCode(text, 0);
}
