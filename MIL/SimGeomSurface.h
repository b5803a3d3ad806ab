// Recognised-surface records: the analytic shape found in a free-form face, and its one-line
// text form that is cached on the face and saved with the model.
//
// Text form: the type code (plus 100 for the final verdict), then the values separated by
// single blanks, doubles in fixed notation with 16 decimals, flags as 1 or 0.
#pragma once

#include "MIL/MilSurfaceKind.h"
#include "MIL/MilVector.h"

#include <string>

/// Type codes of the surface records.
enum SrSurfaceType : int {
    SR_SURFACE_NONE = 0,
    SR_SURFACE_PLANE = 1,
    SR_SURFACE_CYLINDER = 2,
    SR_SURFACE_CONE = 3,
    SR_SURFACE_TORUS = 4,
    SR_SURFACE_SPHERE = 5,
    SR_SURFACE_EXTRUSION = 6,
    SR_SURFACE_REVOLUTION = 7,
};

/// Added to the type code of a final (grid recognition) verdict.
constexpr int SR_FINAL_CODE_OFFSET = 100;

/// Base of the surface records; holds no data.
class CSimGeomSurface {
public:
    virtual ~CSimGeomSurface() = default;
    /// The record's type code.
    virtual int GetType() const { return SR_SURFACE_NONE; }
    /// True when code is the record's type code.
    virtual bool IsType(int code) const { return code == GetType(); }
    /// Axis direction and a point on it, for the records that have an axis.
    virtual bool GetAxis(mil_vector* direction, mil_vector* point) const;
    /// A new zero-terminated text (released by the caller with delete[]); true.
    virtual bool ToText(char** text, bool final) const = 0;
};

class CSimGeomPlanarSurface : public CSimGeomSurface {
public:
    CSimGeomPlanarSurface();
    CSimGeomPlanarSurface(const mil_vector* root, const mil_vector* normal);
    int GetType() const override { return SR_SURFACE_PLANE; }
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* root, mil_vector* normal) const;

private:
    mil_vector m_root;
    mil_vector m_normal;
};

class CSimGeomCylindricalSurface : public CSimGeomSurface {
public:
    CSimGeomCylindricalSurface();
    CSimGeomCylindricalSurface(const mil_vector* root, const mil_vector* radius_vector,
                               const mil_vector* axis, const unsigned char* sense);
    int GetType() const override { return SR_SURFACE_CYLINDER; }
    bool GetAxis(mil_vector* direction, mil_vector* point) const override;
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* root, mil_vector* radius_vector, mil_vector* axis, unsigned char* sense) const;

private:
    mil_vector m_root;
    mil_vector m_radius_vector;
    mil_vector m_axis;
    unsigned char m_sense;
};

class CSimGeomConicalSurface : public CSimGeomSurface {
public:
    CSimGeomConicalSurface();
    CSimGeomConicalSurface(const mil_vector* root, const mil_vector* radius_vector, const mil_vector* axis,
                           const double* sine, const double* cosine, const unsigned char* sense);
    int GetType() const override { return SR_SURFACE_CONE; }
    bool GetAxis(mil_vector* direction, mil_vector* point) const override;
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* root, mil_vector* radius_vector, mil_vector* axis, double* sine,
                   double* cosine, unsigned char* sense) const;

private:
    mil_vector m_root;
    mil_vector m_radius_vector;
    mil_vector m_axis;
    double m_sine;
    double m_cosine;
    unsigned char m_sense;
};

class CSimGeomToroidalSurface : public CSimGeomSurface {
public:
    CSimGeomToroidalSurface();
    CSimGeomToroidalSurface(const mil_vector* centre, const mil_vector* axis, const double* major_radius,
                            const double* minor_radius, const unsigned char* sense);
    int GetType() const override { return SR_SURFACE_TORUS; }
    bool GetAxis(mil_vector* direction, mil_vector* point) const override;
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* centre, mil_vector* axis, double* major_radius, double* minor_radius,
                   unsigned char* sense) const;

private:
    mil_vector m_centre;
    mil_vector m_axis;
    double m_major_radius;
    double m_minor_radius;
    unsigned char m_sense;
};

class CSimGeomSphericalSurface : public CSimGeomSurface {
public:
    CSimGeomSphericalSurface();
    CSimGeomSphericalSurface(const mil_vector* centre, const double* radius, const unsigned char* sense);
    int GetType() const override { return SR_SURFACE_SPHERE; }
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* centre, double* radius, unsigned char* sense) const;

private:
    mil_vector m_centre;
    double m_radius;
    unsigned char m_sense;
};

class CSimGeomExtrudeSurface : public CSimGeomSurface {
public:
    CSimGeomExtrudeSurface();
    /// scalar: the half angle of a drafted extrusion, 0 for a straight one.
    CSimGeomExtrudeSurface(const mil_vector* direction, double scalar);
    int GetType() const override { return SR_SURFACE_EXTRUSION; }
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* direction, double* scalar) const;

private:
    mil_vector m_direction;
    double m_scalar;
};

class CSimGeomRevolvedSurface : public CSimGeomSurface {
public:
    CSimGeomRevolvedSurface();
    CSimGeomRevolvedSurface(const mil_vector* axis_direction, const mil_vector* axis_point);
    int GetType() const override { return SR_SURFACE_REVOLUTION; }
    /// The text lists the axis point before the direction.
    bool ToText(char** text, bool final) const override;
    void GetParams(mil_vector* axis_direction, mil_vector* axis_point) const;

private:
    mil_vector m_axis_direction;
    mil_vector m_axis_point;
};

/// The axis and point of a record by kind (2 cylinder, 3 cone, 4 sphere, 5 torus, 7 revolution);
/// false for a null record or a kind the record is not.
bool SrRecordParamsByKind(const CSimGeomSurface* record, int kind, mil_vector* first, mil_vector* second);

// ---- reading record texts back ----

/// Leading integer of a record text; 0 for a null text, -1 when it does not start with one.
int ParseRecordType(const char* text);
/// Reads code, root point, normal. Values missing at the end leave their outputs unchanged.
/// 1 for any text, 0 for a null text (nothing written).
int ParsePlanarRecord(const char* text, mil_vector* root, mil_vector* normal);
/// Reads code, axis point, axis, radius, half angle, sense (true only for 1). Also reads cylinder texts.
int ParseConicalRecord(const char* text, mil_vector* point, mil_vector* axis, double* radius,
                       double* half_angle, bool* sense);
int ParseToroidalRecord(const char* text, mil_vector* centre, mil_vector* axis, double* major_radius,
                        double* minor_radius, bool* sense);
int ParseSphericalRecord(const char* text, mil_vector* centre, double* radius, bool* sense);
int ParseExtrudeRecord(const char* text, mil_vector* direction, double* value);
int ParseRevolvedRecord(const char* text, mil_vector* first, mil_vector* second);
/// The text of the record without a shape: "100" with the flag set, else "0"; 1.
int WriteRecordTypeCode(char** text, unsigned char flag);

/// The mil_surface_kind a face record's leading code names (a final verdict's code as its type's;
/// 100, the final verdict without an analytic form, MIL_SURFACE_FREE_FORM); fallback for any other
/// code.
int SrMilTypeOfRecordCode(int code, int fallback);
/// The text of record, or of the record without a shape when record is null ("100" when final,
/// else "0").
std::string SrSurfaceRecordText(const CSimGeomSurface* record, bool final);
