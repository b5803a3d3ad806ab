// Recognised-curve records: the analytic shape found in a free-form edge, with its one-line
// text form (type code, then blank-separated values with 16 decimals).
#pragma once

#include "MIL/MilVector.h"

/// Type codes of the curve records.
enum SrCurveType : int {
    SR_CURVE_NONE = 0,
    SR_CURVE_LINE = 1,
    SR_CURVE_CIRCLE = 2,
    SR_CURVE_ELLIPSE = 3,
    SR_CURVE_PARABOLA = 4,
};

/// Base of the curve records; holds no data.
class CSimGeomCurve {
public:
    virtual ~CSimGeomCurve() = default;
    virtual int GetType() const { return SR_CURVE_NONE; }
    virtual bool IsType(int code) const { return code == GetType(); }
    /// A new zero-terminated text (released by the caller with delete[]); true.
    virtual bool ToText(char** text) const = 0;
};

class CSimGeomLinearCurve : public CSimGeomCurve {
public:
    CSimGeomLinearCurve();
    CSimGeomLinearCurve(const mil_vector* root, const mil_vector* direction, const mil_vector* start,
                        const mil_vector* end, const mil_vector* mid);
    int GetType() const override { return SR_CURVE_LINE; }
    bool ToText(char** text) const override;
    void GetParams(mil_vector* root, mil_vector* direction, mil_vector* start, mil_vector* end,
                   mil_vector* mid) const;

private:
    mil_vector m_root, m_direction, m_start, m_end, m_mid;
};

class CSimGeomCircularCurve : public CSimGeomCurve {
public:
    CSimGeomCircularCurve();
    CSimGeomCircularCurve(const mil_vector* centre, const mil_vector* radius_vector, const mil_vector* normal,
                          const mil_vector* start, const mil_vector* end, const mil_vector* mid);
    int GetType() const override { return SR_CURVE_CIRCLE; }
    /// The radius written is the distance from the centre to the start point.
    bool ToText(char** text) const override;
    void GetParams(mil_vector* centre, mil_vector* radius_vector, mil_vector* normal, mil_vector* start,
                   mil_vector* end, mil_vector* mid) const;

private:
    mil_vector m_centre, m_radius_vector, m_normal, m_start, m_end, m_mid;
};

class CSimGeomEllipticalCurve : public CSimGeomCurve {
public:
    CSimGeomEllipticalCurve();
    CSimGeomEllipticalCurve(const mil_vector* centre, const mil_vector* major_axis, const mil_vector* normal,
                            double ratio, const mil_vector* start, const mil_vector* end,
                            const mil_vector* mid);
    int GetType() const override { return SR_CURVE_ELLIPSE; }
    bool ToText(char** text) const override;
    void GetParams(mil_vector* centre, mil_vector* major_axis, mil_vector* normal, double* ratio,
                   mil_vector* start, mil_vector* end, mil_vector* mid) const;

private:
    mil_vector m_centre, m_major_axis, m_normal;
    double m_ratio;
    mil_vector m_start, m_end, m_mid;
};

class CSimGeomParabolicCurve : public CSimGeomCurve {
public:
    CSimGeomParabolicCurve();
    /// The three defining vectors as the curve fit delivers them.
    CSimGeomParabolicCurve(const mil_vector* a, const mil_vector* b, const mil_vector* c,
                           const mil_vector* start, const mil_vector* end);
    int GetType() const override { return SR_CURVE_PARABOLA; }
    /// The code alone: "4".
    bool ToText(char** text) const override;
    void GetParams(mil_vector* a, mil_vector* b, mil_vector* c, mil_vector* start, mil_vector* end) const;

private:
    mil_vector m_a, m_b, m_c, m_start, m_end;
};

// ---- reading curve record texts back ----

/// Leading integer of a curve record text; 0 for a null text, -1 when it does not start with one.
int ParseCurveRecordType(const char* text);
/// Reads code, root point, direction. Values missing at the end leave their outputs unchanged.
/// 1 for any text, 0 for a null text (nothing written).
int ParseLinearRecord(const char* text, mil_vector* root, mil_vector* direction);
/// Reads code, centre, normal, radius.
int ParseCircularRecord(const char* text, mil_vector* centre, mil_vector* normal, double* radius);
/// Reads code, centre, normal, axis vector, axis ratio (the normal comes before the axis vector).
int ParseEllipticalRecord(const char* text, mil_vector* centre, mil_vector* axis_vector, mil_vector* normal,
                          double* axis_ratio);
/// The text of the curve record without a shape, "0", in a new array (delete[]); 1.
int SrWriteNoCurveRecord(char** text);
