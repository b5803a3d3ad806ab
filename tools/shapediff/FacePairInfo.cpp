/*
 * Reads the measures and surface parameters of two faces from the host and turns them into
 * comparison rows on request. The constructor does all the reading: ReadFace fills one record per
 * face and ReadSurface adds the block that fits the surface type. Lengths, areas and angles are
 * also stored as unit texts at that time. GetRows works from these stored values alone, so it
 * needs no host access, and it lets the type of face 1 decide which rows follow the common ones.
 */
#include "tools/shapediff/FacePairInfo.h"

#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/dngdfUnitText.h"

namespace {

enum FaceText : UINT {
    kPairFace1Title = 257,
    kPairFace2Title = 258,
    kRowFace = 2856,
    kRowPerimeter = 2857,
    kRowArea = 2858,
    kRowLoops = 2859,
    kRowEdges = 2860,
    kRowType = 2861,
    kRowNormal = 2862,
    kRowOrigin = 2863,
    kRowAxis = 2864,
    kRowRadius = 2865,
    kRowConeAngle = 2866,
    kRowCentre = 2867,
    kRowMajorRadius = 2868,
    kRowMinorRadius = 2869,
};

/// The face interface of an entry, with a reference for the caller; null without one.
kv::ComPtr<IFace2> HostFace(const dngdfKvFace* entry) {
    kv::ComPtr<IFace2> face;
    if (entry && entry->m_pFace)
        entry->m_pFace->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()));
    return face;
}

CString PairText(UINT id) {
    return LoadResString(id);
}

CString Number(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

/// "(x, y, z)" of three parameter values.
CString Vector(const double* values) {
    // Null gives the zero text, so a row can be built without a parameter block.
    CString text;
    if (values)
        text =
            L"(" + gdfFixed4(values[0]) + L", " + gdfFixed4(values[1]) + L", " + gdfFixed4(values[2]) + L")";
    else
        text = L"(0.0000, 0.0000, 0.0000)";
    return text;
}

void ReadSurface(IFace2* host, FacePairInfo::Face& face, dngdfUnitText& units) {
    VARIANT_BOOL opposite = VARIANT_FALSE;
    host->FaceInSurfaceSense(&opposite);
    kv::ComPtr<ISurface> surface;
    host->IGetSurface(surface.GetAddressOf());
    // The type then stays kSurfaceNone and its name empty, so GetRows stops after the six common
    // rows.
    if (!surface)
        return;
    LONG type = kSurfaceNone;
    surface->Identity(&type);
    face.surfaceType = type;
    // Code 0 means that the type has no name text; typeName then stays empty.
    if (const UINT name = SurfaceTypeNameText(type))
        face.typeName = PairText(name);
    // Layouts used here: cylinder, cone and torus hold a point in 0 to 2, an axis in 3 to 5 and a
    // radius in 6, with the cone's angle or the torus's second radius in 7. A sphere has its
    // centre in 0 to 2 and its radius in 3.
    switch (type) {
    case kSurfacePlane:
        surface->get_IPlaneParams(face.plane);
        // Values 0 to 2 are the normal of the surface. When the flag is set they are reversed to
        // give the normal of the face: (0.36, 0.48, 0.8) becomes (-0.36, -0.48, -0.8). Values 3 to
        // 5 stay as read.
        if (opposite)
            for (int i = 0; i < 3; ++i)
                face.plane[i] = -face.plane[i];
        break;
    case kSurfaceCylinder:
        surface->get_ICylinderParams(face.cylinder);
        face.cylinderRadius = units.Length(face.cylinder[6]);
        break;
    case kSurfaceCone:
        surface->get_IConeParams(face.cone);
        face.coneRadius = units.Length(face.cone[6]);
        face.coneAngle = units.Angle(face.cone[7]);
        break;
    case kSurfaceSphere:
        surface->get_ISphereParams(face.sphere);
        face.sphereRadius = units.Length(face.sphere[3]);
        break;
    case kSurfaceTorus:
        surface->get_ITorusParams(face.torus);
        face.torusRadius1 = units.Length(face.torus[6]);
        face.torusRadius2 = units.Length(face.torus[7]);
        break;
    case kSurfaceRevolution:
        surface->GetRevolutionParams(face.revolution);
        break;
    default:
        break;
    }
}

// Needs a non-null entry, which the constructor checks. An entry without a host face keeps its
// number and zero measures.
void ReadFace(const dngdfKvFace* entry, FacePairInfo::Face& face, dngdfUnitText& units) {
    face.number = entry->m_nID;
    if (kv::ComPtr<IFace2> host = HostFace(entry)) {
        host->GetArea(&face.area);
        LONG count = 0;
        host->GetEdgeCount(&count);
        face.edgeCount = count;
        // Reset so that a failing loop count gives 0 and not the edge count again.
        count = 0;
        host->GetLoopCount(&count);
        face.loopCount = count;
        face.perimeter = GetFacePerimeter(entry);
        ReadSurface(host.Get(), face, units);
    }
    // Formatted outside the block above, so a face that could not be read still gets texts for its
    // zero measures. The 2 is the power of the length unit, for an area.
    face.areaText = units.Power(face.area, 2);
    face.perimeterText = units.Length(face.perimeter);
}

void AddRow(dnCompareList& rows, UINT name, const CString& first, const CString& second) {
    // The row is allocated here and handed to the list, which ClearRows empties through
    // ClearCompareList.
    auto* row = new dnTplCompareInfo<CString>(modParam<CString>(first, 3), modParam<CString>(second, 3));
    row->name = PairText(name);
    row->SetKind(0);
    rows.Add(row);
}

} // namespace

// B-spline, blend, offset and extrusion surfaces have a name but no parameter block, so they show
// a type row and no parameter rows.
UINT SurfaceTypeNameText(int type) {
    switch (type) {
    case kSurfacePlane:
        return 151;
    case kSurfaceCylinder:
        return 152;
    case kSurfaceCone:
        return 156;
    case kSurfaceSphere:
        return 153;
    case kSurfaceTorus:
        return 154;
    case kv::host::kSurfaceBSpline:
        return 155;
    case kv::host::kSurfaceBlend:
        return 164;
    case kv::host::kSurfaceOffset:
        return 165;
    case kv::host::kSurfaceExtrusion:
        return 163;
    case kSurfaceRevolution:
        return 162;
    default:
        return 0;
    }
}

// Adds up the edges one by one. An edge whose curve, parameters or length cannot be read is
// skipped, so the result can be a partial sum; four edges of 0.02, 0.01, 0.02 and 0.01 give 0.06,
// or 0.04 if one of the longer ones fails.
double GetFacePerimeter(const dngdfKvFace* entry) {
    kv::ComPtr<IFace2> face = HostFace(entry);
    if (!face)
        return 0;
    double perimeter = 0;
    _variant_t edges;
    if (SUCCEEDED(face->GetEdges(edges.GetAddress())) && (edges.vt & VT_ARRAY) && edges.parray) {
        const ULONG total = kv::com::SafeArrayCount(edges.parray);
        for (ULONG i = 0; i < total; ++i) {
            _variant_t element;
            kv::ComPtr<IEdge> edge;
            if (SUCCEEDED(kv::com::SafeArrayGetAs(edges.parray, static_cast<LONG>(i), VT_DISPATCH,
                                                  element.GetAddress())) &&
                element.pdispVal)
                element.pdispVal->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
            if (!edge)
                continue;
            kv::ComPtr<ICurve> curve;
            double params[12] = {};
            edge->IGetCurve(curve.GetAddressOf());
            if (!curve || FAILED(edge->IGetCurveParams(params)))
                continue;
            double length = 0;
            // Elements 6 and 7 bound the edge on its curve; the curve itself can run on beyond the
            // edge.
            if (SUCCEEDED(curve->GetLength(params[6], params[7], &length)))
                perimeter += length;
        }
    }
    return perimeter;
}

const double* FacePairInfo::Face::Params(int type) const {
    switch (type) {
    case kSurfacePlane:
        return plane;
    case kSurfaceCylinder:
        return cylinder;
    case kSurfaceCone:
        return cone;
    case kSurfaceSphere:
        return sphere;
    case kSurfaceTorus:
        return torus;
    case kSurfaceRevolution:
        return revolution;
    default:
        return nullptr;
    }
}

FacePairInfo::FacePairInfo(const dngdfKvFace* face1, const dngdfKvFace* face2) {
    if (!face1 || !face2)
        return;
    // Has to live through both reads, because ReadSurface loads type names from the resources.
    // Both faces share one `units`, so their texts use the same units.
    const dnResLoader resources;
    dngdfUnitText units;
    ReadFace(face1, m_faces[0], units);
    ReadFace(face2, m_faces[1], units);
}

FacePairInfo::~FacePairInfo() {
    ClearRows();
}

void FacePairInfo::ClearRows() {
    ClearCompareList(m_rows);
}

dnCompareList& FacePairInfo::GetRows() {
    // Later calls return the same list. After ClearRows the next call builds it again from the
    // stored values.
    if (m_rows.GetSize() > 0)
        return m_rows;
    const dnResLoader resources;
    const Face& a = m_faces[0];
    const Face& b = m_faces[1];
    AddRow(m_rows, kRowFace, fdf::FormatCount(PairText(kPairFace1Title), a.number),
           fdf::FormatCount(PairText(kPairFace2Title), b.number));
    AddRow(m_rows, kRowPerimeter, a.perimeterText, b.perimeterText);
    AddRow(m_rows, kRowArea, a.areaText, b.areaText);
    AddRow(m_rows, kRowLoops, Number(a.loopCount), Number(b.loopCount));
    AddRow(m_rows, kRowEdges, Number(a.edgeCount), Number(b.edgeCount));
    AddRow(m_rows, kRowType, a.typeName, b.typeName);
    // Face 2's values come from its block of face 1's type: zeros when its type differs.
    const int type = a.surfaceType;
    // Use this only for types that Params has a block for: an offset added to its null would get
    // past the null test in Vector.
    auto vectorRow = [&](UINT name, int offset) {
        AddRow(m_rows, name, Vector(a.Params(type) + offset), Vector(b.Params(type) + offset));
    };
    switch (type) {
    case kSurfacePlane:
        vectorRow(kRowNormal, 0);
        break;
    case kSurfaceCylinder:
        vectorRow(kRowOrigin, 0);
        vectorRow(kRowAxis, 3);
        // Radius and angle texts are filled only for a face's own type, so a face 2 of another
        // type gives an empty text here, next to zero vectors.
        AddRow(m_rows, kRowRadius, a.cylinderRadius, b.cylinderRadius);
        break;
    case kSurfaceCone:
        vectorRow(kRowOrigin, 0);
        vectorRow(kRowAxis, 3);
        AddRow(m_rows, kRowRadius, a.coneRadius, b.coneRadius);
        AddRow(m_rows, kRowConeAngle, a.coneAngle, b.coneAngle);
        break;
    case kSurfaceSphere:
        vectorRow(kRowCentre, 0);
        AddRow(m_rows, kRowRadius, a.sphereRadius, b.sphereRadius);
        break;
    case kSurfaceTorus:
        vectorRow(kRowCentre, 0);
        vectorRow(kRowAxis, 3);
        AddRow(m_rows, kRowMajorRadius, a.torusRadius1, b.torusRadius1);
        AddRow(m_rows, kRowMinorRadius, a.torusRadius2, b.torusRadius2);
        break;
    case kSurfaceRevolution:
        vectorRow(kRowCentre, 0);
        vectorRow(kRowAxis, 3);
        break;
    default:
        break;
    }
    return m_rows;
}
