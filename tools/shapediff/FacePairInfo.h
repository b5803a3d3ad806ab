// One pair of modified faces as the face details dialog, the report and the result tree show it:
// numbers, measures, surface types and surface parameters of both faces, and on request the
// comparison rows of the pair.
#pragma once

#include "featurewrappers/dnCompareInfo.h"
#include "host/api/ISurface.h"

struct dngdfKvFace;

/// The surface type of a face that has none.
inline constexpr int kSurfaceNone = -1;
using kv::host::kSurfaceCone;
using kv::host::kSurfaceCylinder;
using kv::host::kSurfacePlane;
using kv::host::kSurfaceRevolution;
using kv::host::kSurfaceSphere;
using kv::host::kSurfaceTorus;

/// The name text of a surface type code; 0 for a code without one.
UINT SurfaceTypeNameText(int type);

/// The summed lengths of the edges of the entry's face (model units); 0 without a face.
double GetFacePerimeter(const dngdfKvFace* entry);

class FacePairInfo {
public:
    /// What is kept of one face. Only the block of the face's own surface type is filled.
    struct Face {
        int number = 0;
        double perimeter = 0;
        CString perimeterText;
        double area = 0;
        CString areaText;
        int edgeCount = 0;
        int loopCount = 0;
        int surfaceType = kSurfaceNone;
        CString typeName;
        double plane[6] = {};
        double cylinder[7] = {};
        CString cylinderRadius;
        double revolution[8] = {};
        double cone[8] = {};
        CString coneRadius;
        CString coneAngle;
        double sphere[8] = {};
        CString sphereRadius;
        double torus[8] = {};
        CString torusRadius1;
        CString torusRadius2;

        /// The parameter block of `type` (null for a type that keeps none).
        const double* Params(int type) const;
    };

    /// Fills the record from the two entries; with either missing only the defaults are set.
    FacePairInfo(const dngdfKvFace* face1, const dngdfKvFace* face2);
    ~FacePairInfo();
    FacePairInfo(const FacePairInfo&) = delete;
    FacePairInfo& operator=(const FacePairInfo&) = delete;

    /// The comparison rows (text rows, face 1's value first), built on the first call.
    dnCompareList& GetRows();
    void ClearRows();

    const Face& First() const { return m_faces[0]; }
    const Face& Second() const { return m_faces[1]; }

private:
    dnCompareList m_rows;
    Face m_faces[2];
};
