// The bridge between a host body's tessellation and the thickness library: builds the library
// body in millimetres, runs the thickness operation, and answers every question about the
// result in metres.
#pragma once

#include "tools/wallgauge/dntckParameters.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class dnBodyTriangles;
class dntklLibBody;
class dntklLibFace;
class dntklLibFacet;
struct dntklSession;
struct IFace2;

/// The three corner colours (0x00BBGGRR, in the facet's vertex order) that the renderer writes
/// and the viewer export reads; null for a facet the controller did not build.
std::uint32_t* dntckFacetColours(const dntklLibFacet* facet);

/// Band statistics of one result: five bounds (m), four face counts and four areas (m²).
struct dntckBandStatistics {
    double Bounds[5] = {};
    unsigned FaceCounts[4] = {};
    double Areas[4] = {};
};

/// The facets a run left without a thickness (needles the library does not measure, rays that found
/// no opposite wall): counted and measured here, left out of every area and band of the results.
struct dntckUnmeasuredFacets {
    int SliverCount = 0;
    int NoWallCount = 0;
    /// m².
    double SliverArea = 0;
    double NoWallArea = 0;
};

class dntckRunController {
public:
    /// `parameters` is the application's record, read by every statistic; not owned.
    explicit dntckRunController(const dntckParameters* parameters);
    ~dntckRunController();
    dntckRunController(const dntckRunController&) = delete;
    dntckRunController& operator=(const dntckRunController&) = delete;

    /// Builds the body from `tessellation` (freed once the body is built), its i-th face record paired
    /// with the i-th of `faces` (the analysed body's faces in host order; null entries allowed),
    /// and analyses it; false when there is no tessellation, the user stopped or the library
    /// failed.
    bool Run(std::unique_ptr<dnBodyTriangles> tessellation, const std::vector<IFace2*>& faces);
    /// Runs the library operation on the existing body again.
    bool Analyse();

    dntklLibBody* GetLibraryBody() const { return m_body; }
    /// m², over the facets given a thickness.
    double GetAnalysedArea() const;
    double GetCriticalArea() const;
    /// m.
    double GetDeviation() const;
    double GetAverageThickness() const;
    double GetAverageCriticalThickness() const;
    int GetCriticalFaceCount() const;
    /// Smallest and largest facet value of 0 or more, in millimetres.
    void GetThicknessRange(double& smallest, double& largest) const;
    /// The range of the colour scale, in metres.
    void GetColourRange(double& low, double& high) const;
    void GetBandBounds(double bounds[5]) const;
    dntckBandStatistics GetBandStatistics() const;
    dntckUnmeasuredFacets GetUnmeasuredFacets() const;
    /// The critical faces' ids, the body's last critical face first.
    void CollectCriticalFaces(std::vector<int>& faceIds) const;
    /// The first facet, faces in body order, with `facetId`; null when none has it.
    dntklLibFacet* FindFacet(int facetId) const;
    /// The face value (m) the band and critical-face rules judge a face by.
    double GetFaceValue(dntklLibFace* face) const;
    /// Seconds the last Run took, from the steady clock.
    double GetAlgorithmTime() const { return m_algorithmTime; }
    /// The parameters of the last successful analysis (or recolouring).
    const dntckParameters& GetSnapshot() const { return m_snapshot; }
    void SetSnapshot(const dntckParameters& params) { m_snapshot = params; }

private:
    /// The library body of the tessellation, face by face; each face's records are freed once its
    /// facets are made (their slots left empty), since the body holds its own copy of them.
    void BuildLibraryBody(dnBodyTriangles& tessellation, const std::vector<IFace2*>& faces);
    bool IsCritical(double metres) const;
    /// Runs `visit(face, facet, value in millimetres)` over every facet of every face.
    template <typename Visit> void ForEachFacet(Visit&& visit) const;

    const dntckParameters* m_params;
    dntklSession* m_session = nullptr;
    dntklLibBody* m_body = nullptr;
    double m_smallest = 1.7e308;
    double m_largest = -1.7e308;
    double m_algorithmTime = 0;
    dntckParameters m_snapshot;
    /// The facets' colour records, reserved before any facet points into it.
    std::vector<std::array<std::uint32_t, 3>> m_colours;
};
