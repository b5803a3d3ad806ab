/*
 * Copies a tessellated body into the thickness library, runs one analysis on it and answers
 * questions from the values left on its facets. Run builds the body, Analyse picks and runs the
 * operation and records the range of measured values, and the getters then walk the same body.
 * Facet values are in the library's millimetres while the parameters are in metres, so values are
 * rescaled by kLibraryScale before they meet. A negative facet value counts as not measured. The
 * facets hold raw pointers to colour records that the controller owns.
 */
#include "tools/wallgauge/dntckRunController.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/TessRecords.h"
#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSession.h"
#include "tools/wallgauge/dntckDebug.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckProgress.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

namespace {

using dntck::kEpsilon;
using dntck::kLibraryScale;

/// Triangles whose freed records make it worth giving the heap's free pages back to the system while
/// the library body grows (some 50 MB of records).
constexpr int kTrimEveryTriangles = 1 << 18;

/// The surface record of host face `face`, numbered `tag`: axis, origin and radii in the
/// library's millimetres for the analytic kinds it uses.
dntklFaceSurface SurfaceRecord(IFace2* face, int tag) {
    dntklFaceSurface record;
    record.Tag = tag;
    if (!face)
        return record;
    VARIANT_BOOL opposite = VARIANT_FALSE;
    face->FaceInSurfaceSense(&opposite);
    record.SurfaceFlag = opposite ? 1 : 0;
    record.Filled = 1;
    kv::ComPtr<ISurface> surface;
    if (FAILED(face->IGetSurface(surface.GetAddressOf())) || !surface)
        return record;
    // Surface types the switch does not list stay at kind 0, and so do cylinders, spheres and tori
    // whose parameters cannot be read.
    record.Kind = 0;
    LONG type = 0;
    surface->Identity(&type);
    double values[8] = {};
    auto origin = [&](const double* point) {
        for (int i = 0; i < 3; ++i)
            record.Origin[i] = point[i] * kLibraryScale;
    };
    // A direction carries no length unit, so it is copied unscaled, unlike the origin and the
    // radii.
    auto axis = [&](const double* direction) { std::copy(direction, direction + 3, record.Axis); };
    switch (type) {
    case kv::host::kSurfacePlane:
        record.Kind = 1;
        break;
    case kv::host::kSurfaceCylinder:
        if (SUCCEEDED(surface->get_ICylinderParams(values))) {
            record.Kind = 2;
            origin(values);
            axis(values + 3);
            record.Radius = values[6] * kLibraryScale;
        }
        break;
    case kv::host::kSurfaceSphere:
        // Spheres share kind 2 with cylinders and tori but have no axis: the radius follows the
        // origin directly and the record's axis is left as it was.
        if (SUCCEEDED(surface->get_ISphereParams(values))) {
            record.Kind = 2;
            origin(values);
            record.Radius = values[3] * kLibraryScale;
        }
        break;
    case kv::host::kSurfaceTorus:
        if (SUCCEEDED(surface->get_ITorusParams(values))) {
            record.Kind = 2;
            origin(values);
            axis(values + 3);
            record.SpineRadius = values[6] * kLibraryScale;
            record.Radius = values[7] * kLibraryScale;
        }
        break;
    default:
        break;
    }
    return record;
}

/// The face's appearance as one 0x00BBGGRR value: what the vertices carry for the debug table.
std::uint32_t PackedAppearance(const double appearance[9]) {
    // Clamping keeps an out-of-range component from spilling into its neighbour's byte. Only the
    // first three of the nine values are used: (1, 0.5, 0) gives 255, 128 and 0, packed as
    // 0x000080FF.
    auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return channel(appearance[0]) | channel(appearance[1]) << 8 | channel(appearance[2]) << 16;
}

/// Half the length of (c1 - c2) x (c2 - c3), corners in millimetres, answered in m².
double FacetArea(const dntklLibFacet* facet) {
    double c[3][3];
    dntklLibVertex* const* vertices = facet->GetLibVertices();
    for (int i = 0; i < 3; ++i)
        vertices[i]->GetPosition(c[i]);
    double a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        // The edges are brought to metres before the cross product, so the area needs no squared
        // scale afterwards. A right triangle with legs of 3 mm and 4 mm gives 0.000006 m².
        a[i] = (c[0][i] - c[1][i]) / kLibraryScale;
        b[i] = (c[1][i] - c[2][i]) / kLibraryScale;
    }
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    return 0.5 * std::sqrt(x * x + y * y + z * z);
}

} // namespace

// The pointer is the one BuildLibraryBody stored on the facet, to a record of three colours inside
// the controller. It is null for a null facet and once the controller's destructor has cleared it.
std::uint32_t* dntckFacetColours(const dntklLibFacet* facet) {
    return facet ? reinterpret_cast<std::uint32_t*>(facet->GetUserData()) : nullptr;
}

// The parameters are kept by pointer and read again by the getters at each call, so they must
// outlive the controller. m_snapshot holds the copy taken at the last analysis that went through.
dntckRunController::dntckRunController(const dntckParameters* parameters) : m_params(parameters) {}

// Visits the facets face by face and passes each value on unfiltered, in millimetres and with
// negative ones included, so every visitor has to do its own filtering and scaling. Without a body
// nothing is visited.
template <typename Visit> void dntckRunController::ForEachFacet(Visit&& visit) const {
    if (!m_body)
        return;
    for (int i = 0; i < m_body->GetFaceCount(); ++i) {
        dntklLibFace* face = m_body->GetFace(i);
        for (int j = 0; j < face->GetFacetCount(); ++j) {
            dntklLibFacet* facet = face->GetFacet(j);
            visit(face, facet, facet->GetValue());
        }
    }
}

dntckRunController::~dntckRunController() {
    // The colour records die with the controller; the facets must not keep pointing at them.
    if (m_body)
        ForEachFacet([](dntklLibFace*, dntklLibFacet* facet, double) { facet->SetUserData(0); });
    // The body was added through this session, so the facets have to be visited before the session
    // is destroyed.
    if (m_session)
        dntklDestroySession(&m_session);
}

// Takes over the tessellation and frees it as soon as the library has its copy. The result is
// false without a tessellation, when progress is stopped before or during the work, or when the
// analysis fails.
bool dntckRunController::Run(std::unique_ptr<dnBodyTriangles> tessellation,
                             const std::vector<IFace2*>& faces) {
    if (!tessellation)
        return false;
    dnResLoader scope;
    dntckEndProgress();
    dntckStartProgress();
    const auto started = std::chrono::steady_clock::now();
    bool result = false;
    dntklCreateSession(&m_session);
    // The ray runs measure on a thread per processor, with the results and reports of one.
    dntklSetThreadCount(&m_session, 0);
    dntklSetProgressCallback(&m_session, dntckLibraryProgress);
    // A zero answer skips both the building and the analysis and leaves the result false; the time
    // is still recorded and the progress still ended.
    if (dntckToolProgress(1001) != 0) {
        BuildLibraryBody(*tessellation, faces);
        // The library body holds its own copy of the mesh from here on. The tessellation's records
        // are millions of small heap blocks, whose pages the heap would keep once they are freed:
        // the last go back to the system before the analysis maps its arrays, which never take them.
        tessellation.reset();
        malloc_trim(0);
        result = Analyse();
        // Analyse reports only on the operation's own code, so a stop by the user is checked
        // separately and overrides a true result.
        if (dntckProgressStopped())
            result = false;
    }
    // Covers building the library body and the analysis, but not writing the run file, which
    // happens only after a good result.
    m_algorithmTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result)
        dntckWriteRunFile(*this);
    dntckEndProgress();
    return result;
}

// Consumes the tessellation as it goes: each record with triangles is copied, deleted and its slot
// set to null. `faces` runs parallel to the tessellation's elements, empty ones included.
void dntckRunController::BuildLibraryBody(dnBodyTriangles& tessellation, const std::vector<IFace2*>& faces) {
    m_body = dntklAddBody(&m_session, 0, nullptr, nullptr, 1.0);
    int triangles = 0;
    for (int i = 0; i < tessellation.GetSize(); ++i)
        triangles += (*tessellation.ElementAt(i))->GetSize();
    // Sized for every triangle before any facet is made, because the facets keep the addresses of
    // these records. Growing the vector later would move them and leave the facets with dangling
    // pointers.
    m_colours.assign(static_cast<size_t>(triangles), {0, 0, 0});
    size_t nextColour = 0;
    int faceNumber = 0;
    int facetNumber = 0;
    int freedTriangles = 0;
    for (int i = 0; i < tessellation.GetSize(); ++i) {
        dnFaceTriangles* record = *tessellation.ElementAt(i);
        // Empty records are passed over before the face number rises, so surface tags stay
        // consecutive while `i` still matches the host face list.
        if (record->GetSize() == 0)
            continue;
        ++faceNumber;
        dntklLibFace* face = m_body->CreateFace(record->GetFaceId(), 0);
        IFace2* hostFace = i < static_cast<int>(faces.size()) ? faces[static_cast<size_t>(i)] : nullptr;
        face->SetSurface(SurfaceRecord(hostFace, faceNumber));
        for (int t = 0; t < record->GetSize(); ++t) {
            const dnTriangle* triangle = *record->ElementAt(t);
            // Counted even when the library refuses the facet below, so a facet's id is its
            // triangle's position from 1, with gaps. Colour records advance only for facets made:
            // if triangle 5 is the first refused, triangle 6 keeps id 6 but takes the fifth
            // record.
            ++facetNumber;
            const std::uint32_t appearance = PackedAppearance(triangle->appearance);
            dntklLibVertex* v[3];
            const dnTessVertex* corners[3] = {triangle->first, triangle->second, triangle->third};
            for (int k = 0; k < 3; ++k)
                v[k] = face->AddVertex(corners[k]->x * kLibraryScale, corners[k]->y * kLibraryScale,
                                       corners[k]->z * kLibraryScale, appearance);
            dntkl3DEdge* edges[3];
            // The edges run against the corner order: 2 to 1, 1 to 0, 0 to 2. SetEdges receives
            // them in this order, so the two must change together.
            dntklLibVertex* ends[3][2] = {{v[2], v[1]}, {v[1], v[0]}, {v[0], v[2]}};
            for (int k = 0; k < 3; ++k) {
                int found = 0;
                edges[k] = ends[k][0]->FindOrAddEdge(ends[k][1], found);
                // An edge shared with an earlier triangle comes back as found and is already in
                // the body; adding only new ones keeps it from being listed twice.
                if (edges[k] && !found)
                    m_body->AddEdge(edges[k]);
            }
            dntklLibFacet* facet = face->CreateFacet(v[0], v[1], v[2], facetNumber, 0);
            if (!facet)
                continue;
            facet->SetEdges(edges[0], edges[1], edges[2]);
            facet->ComputeNormal();
            facet->SetUserData(reinterpret_cast<dntklUserData>(m_colours[nextColour++].data()));
        }
        // A triangle owns its corners, so the face's records go as a whole; the heap keeps freed
        // pages, which the body's arrays never take, until it is asked to give them back.
        freedTriangles += record->GetSize();
        // The unnamed owner deletes the record at the end of this statement, and the null left in
        // the slot keeps the tessellation from deleting it again. `record` must not be used below,
        // which is why its size is added first.
        std::unique_ptr<dnFaceTriangles>(std::exchange(*tessellation.ElementAt(i), nullptr));
        // Checked once per face, so a trim can come well after the 262144th triangle when a face
        // is large.
        if (freedTriangles >= kTrimEveryTriangles) {
            malloc_trim(0);
            freedTriangles = 0;
        }
    }
    // Needs the complete body, so it runs after the last face, facet and edge has been added.
    m_body->BuildConnectivity();
}

bool dntckRunController::Analyse() {
    if (!m_session || !m_body || !m_params)
        return false;
    dntklOperationParams params;
    params.KeepDetails = dntckIsDebugMode() ? 1 : 0;
    // The parameter is in metres and the library works in millimetres.
    params.Tolerance = m_params->MidSurfaceTolerance * kLibraryScale;
    params.MaxAngle = 75.0;
    // Spheres are used only for a thick analysis that counts corners as zero thickness; every thin
    // analysis goes by rays.
    const dntklOperationRoutine routine = m_params->IsThick() && m_params->CornersZeroThickness != 0
                                              ? dntklSphereThicknessOp
                                              : dntklOneRayThicknessOp;
    // Face ids the body does not have are left out: the library takes only its own.
    std::vector<int> faceIds;
    for (int id : m_params->FaceSelection)
        for (int i = 0; i < m_body->GetFaceCount(); ++i)
            if (m_body->GetFace(i)->GetId() == id) {
                faceIds.push_back(id);
                break;
            }
    // An empty list is also what a run without a selection passes to the library. A selection with
    // no matching face therefore stops here instead of running as if nothing had been selected.
    if (!m_params->FaceSelection.empty() && faceIds.empty())
        return false;
    const int result = dntklRunOperation(&m_session, &params, routine, 0, static_cast<int>(faceIds.size()),
                                         faceIds.empty() ? nullptr : faceIds.data(), nullptr);
    // Both 0 and -1 go on to collect the values; any other code leaves the snapshot and the range
    // as they were.
    if (result != 0 && result != -1)
        return false;
    m_snapshot = *m_params;
    // The limits start crossed over so that the first measured facet replaces both. If no facet
    // was measured they stay that way, with the smallest above the largest.
    m_smallest = 1.7e308;
    m_largest = -1.7e308;
    ForEachFacet([this](dntklLibFace*, dntklLibFacet*, double value) {
        if (value >= 0) {
            m_smallest = std::min(m_smallest, value);
            m_largest = std::max(m_largest, value);
        }
    });
    return true;
}

// Takes metres. A thin analysis wants values below the target, a thick one values above the target
// up to the region limit. With a thick target of 0.003 and a limit of 0.010, 0.005 is critical and
// 0.012 is not. Zero, negative values and other analysis types are never critical.
bool dntckRunController::IsCritical(double metres) const {
    if (metres <= kEpsilon)
        return false;
    if (m_params->Analysis_Type == 0)
        return metres < m_params->TargetThickness - kEpsilon;
    if (m_params->Analysis_Type == 1)
        return m_params->TargetThickness + kEpsilon < metres &&
               metres < m_params->ThickRegionLimit + kEpsilon;
    return false;
}

// One value in metres stands for the whole face: its smallest measured facet in a thin analysis,
// its largest one within the region limit in a thick one. Thin facets of 1.5 mm and 2 mm give
// 0.0015. A face with no such facet returns the huge starting value, negative for thick and
// positive for thin, which IsCritical then rejects.
double dntckRunController::GetFaceValue(dntklLibFace* face) const {
    const bool thick = m_params->IsThick();
    double value = thick ? -1.7e308 : 1.7e308;
    const double limit = m_params->ThickRegionLimit * kLibraryScale + kEpsilon;
    for (int j = 0; j < face->GetFacetCount(); ++j) {
        const double t = face->GetFacet(j)->GetValue();
        if (thick && t > kEpsilon && t < limit)
            value = std::max(value, t);
        else if (!thick && t >= 0)
            value = std::min(value, t);
    }
    return value / kLibraryScale;
}

double dntckRunController::GetAnalysedArea() const {
    double area = 0;
    // A facet without a thickness was not analysed, whatever kept it from being measured.
    ForEachFacet([&](dntklLibFace*, dntklLibFacet* facet, double t) {
        if (t >= 0)
            area += FacetArea(facet);
    });
    return area;
}

dntckUnmeasuredFacets dntckRunController::GetUnmeasuredFacets() const {
    dntckUnmeasuredFacets unmeasured;
    ForEachFacet([&](dntklLibFace*, dntklLibFacet* facet, double t) {
        // The two codes are markers and not measurements, so they are compared exactly. Facets
        // with another negative value are counted in neither group.
        if (t == dntklSliverFacet) {
            ++unmeasured.SliverCount;
            unmeasured.SliverArea += FacetArea(facet);
        } else if (t == dntklNoOppositeWall) {
            ++unmeasured.NoWallCount;
            unmeasured.NoWallArea += FacetArea(facet);
        }
    });
    return unmeasured;
}

double dntckRunController::GetCriticalArea() const {
    double area = 0;
    ForEachFacet([&](dntklLibFace*, dntklLibFacet* facet, double t) {
        if (IsCritical(t / kLibraryScale))
            area += FacetArea(facet);
    });
    return area;
}

double dntckRunController::GetDeviation() const {
    // A 2 mm target with a smallest value of 1.4 mm gives 0.0006.
    if (!m_params->IsThick())
        return m_params->TargetThickness - m_smallest / kLibraryScale;
    // The maximum is taken over the face values because m_largest also includes facets beyond the
    // thick region limit. When no face has a value the starting -1 remains, and the answer is -1
    // less the target.
    double largest = -1;
    if (m_body)
        for (int i = 0; i < m_body->GetFaceCount(); ++i)
            largest = std::max(largest, GetFaceValue(m_body->GetFace(i)));
    return largest - m_params->TargetThickness;
}

// Weights each thickness by its facet's area, so the fineness of the mesh does not sway the
// result: twice the area at 1 mm and once at 4 mm average 2 mm. Zero and unmeasured facets are
// left out of both sums.
double dntckRunController::GetAverageThickness() const {
    double weighted = 0, area = 0;
    ForEachFacet([&](dntklLibFace*, dntklLibFacet* facet, double t) {
        const double m = t / kLibraryScale;
        if (m > kEpsilon) {
            const double a = FacetArea(facet);
            weighted += a * m;
            area += a;
        }
    });
    return area > kEpsilon ? weighted / area : 0;
}

double dntckRunController::GetAverageCriticalThickness() const {
    double weighted = 0, area = 0;
    ForEachFacet([&](dntklLibFace*, dntklLibFacet* facet, double t) {
        const double m = t / kLibraryScale;
        if (IsCritical(m)) {
            const double a = FacetArea(facet);
            weighted += a * m;
            area += a;
        }
    });
    // Without critical area the answer is 0, which also avoids dividing by zero.
    return area > kEpsilon ? weighted / area : 0;
}

int dntckRunController::GetCriticalFaceCount() const {
    int count = 0;
    if (!m_body)
        return 0;
    for (int i = 0; i < m_body->GetFaceCount(); ++i) {
        dntklLibFace* face = m_body->GetFace(i);
        // One critical facet is enough, and the break keeps the face from being counted again for
        // its others.
        for (int j = 0; j < face->GetFacetCount(); ++j)
            if (IsCritical(face->GetFacet(j)->GetValue() / kLibraryScale)) {
                ++count;
                break;
            }
    }
    return count;
}

// Answers in the library's millimetres, unlike the getters that return metres.
void dntckRunController::GetThicknessRange(double& smallest, double& largest) const {
    smallest = m_smallest;
    largest = m_largest;
}

// One end is always the target; the other is the extreme found, capped for thick at the region
// limit. A thick target of 3 mm with a largest value of 12 mm and a limit of 10 mm gives 0.003 to
// 0.010.
void dntckRunController::GetColourRange(double& low, double& high) const {
    if (m_params->IsThick()) {
        low = m_params->TargetThickness;
        high = std::min(m_largest / kLibraryScale, m_params->ThickRegionLimit);
    } else {
        low = m_smallest / kLibraryScale;
        high = m_params->TargetThickness;
    }
}

void dntckRunController::GetBandBounds(double bounds[5]) const {
    double low = 0, high = 0;
    GetColourRange(low, high);
    const double d = high - low;
    bounds[0] = low;
    bounds[1] = low + d / 4;
    bounds[2] = low + d / 2;
    bounds[3] = low + 3 * d / 4;
    bounds[4] = high;
}

namespace {

/// The band (0–3) value `m` lies in, or -1: a thin analysis closes each band at its top (band 0
/// at both ends, band 3 open at its top); a thick one closes each band at its bottom (band 0 open
/// at both ends, band 3 closed at both).
int BandOf(double m, const double b[5], bool thick) {
    // Closed ends reach out by this tolerance and open ends draw in by it, so a value on an inner
    // bound falls in exactly one band. With bounds from 1 mm to 2 mm, 1.25 mm is band 0 when thin
    // and band 1 when thick. The outer end left open is the target, which IsCritical excludes too.
    const double e = kEpsilon;
    auto closedLow = [&](int i) { return m >= b[i] - e; };
    auto openLow = [&](int i) { return m > b[i] + e; };
    auto closedHigh = [&](int i) { return m <= b[i] + e; };
    auto openHigh = [&](int i) { return m < b[i] - e; };
    if (!thick) {
        if (closedLow(0) && closedHigh(1))
            return 0;
        if (openLow(1) && closedHigh(2))
            return 1;
        if (openLow(2) && closedHigh(3))
            return 2;
        if (openLow(3) && openHigh(4))
            return 3;
        return -1;
    }
    if (openLow(0) && openHigh(1))
        return 0;
    if (closedLow(1) && openHigh(2))
        return 1;
    if (closedLow(2) && openHigh(3))
        return 2;
    if (closedLow(3) && closedHigh(4))
        return 3;
    return -1;
}

} // namespace

dntckBandStatistics dntckRunController::GetBandStatistics() const {
    dntckBandStatistics stats;
    GetBandBounds(stats.Bounds);
    if (!m_body)
        return stats;
    const bool thick = m_params->IsThick();
    for (int i = 0; i < m_body->GetFaceCount(); ++i) {
        dntklLibFace* face = m_body->GetFace(i);
        // Faces are counted by their single face value but areas are summed facet by facet, so a
        // face counted in one band can add area to several. Values outside the bands go into
        // neither.
        const int faceBand = BandOf(GetFaceValue(face), stats.Bounds, thick);
        if (faceBand >= 0)
            ++stats.FaceCounts[faceBand];
        for (int j = 0; j < face->GetFacetCount(); ++j) {
            dntklLibFacet* facet = face->GetFacet(j);
            const int band = BandOf(facet->GetValue() / kLibraryScale, stats.Bounds, thick);
            if (band >= 0)
                stats.Areas[band] += FacetArea(facet);
        }
    }
    return stats;
}

void dntckRunController::CollectCriticalFaces(std::vector<int>& faceIds) const {
    faceIds.clear();
    if (!m_body)
        return;
    for (int i = 0; i < m_body->GetFaceCount(); ++i) {
        dntklLibFace* face = m_body->GetFace(i);
        const double value = GetFaceValue(face);
        // The face is judged by its single value, whereas GetCriticalFaceCount looks at each
        // facet. Inserting at the front lists the ids in reverse body order.
        if (value > kEpsilon && IsCritical(value))
            faceIds.insert(faceIds.begin(), face->GetId());
    }
}

// Searches the whole body for an id given out by BuildLibraryBody, so the cost grows with the
// mesh. Ids of refused triangles, like unknown ones, give null.
dntklLibFacet* dntckRunController::FindFacet(int facetId) const {
    if (!m_body)
        return nullptr;
    for (int i = 0; i < m_body->GetFaceCount(); ++i) {
        dntklLibFace* face = m_body->GetFace(i);
        for (int j = 0; j < face->GetFacetCount(); ++j)
            if (face->GetFacet(j)->GetId() == facetId)
                return face->GetFacet(j);
    }
    return nullptr;
}
