// The flat entry points of the thickness library: sessions, bodies, runs and results.
#pragma once

#include "thickness/model/dntklLibBody.h"
#include "thickness/ops/dntklOperationParams.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class dntklEdge;

class dntklLibFacet;

/// A session owns the bodies to analyse and an optional progress callback.
struct dntklSession {
    std::vector<std::unique_ptr<dntklLibBody>> Bodies;
    dntklProgressCallback Progress = nullptr;
    /// Threads a run may measure with (routines that measure facets independently only).
    int Threads = 1;
    /// The facets of the last run measured side by side, split into those its first floods reach and
    /// the rest, kept for the next such run over the same faces while no facet was made or destroyed
    /// and no neighbours were found again (dntklLinkWatch at Links).
    struct PartsSplit {
        std::vector<dntklLibFace*> Faces;
        std::uint64_t Links = 0;
        /// Listed on the run's threads, which also bring in their pages (dntklUntouchedAllocator).
        using Facets = std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>>;
        Facets First, Second;
        /// Where each tile of the grid's begins in First and in Second (dntklUniformGrid::OrderByTiles);
        /// none where the facets were not ordered by tiles.
        std::vector<size_t> FirstTiles, SecondTiles;
        bool Valid = false;
    } Split;
};

/// Stores a new empty session in the handle's variable; answers the handle.
dntklSession** dntklCreateSession(dntklSession** handle);
/// Destroys the session and its bodies; the variable becomes none.
void dntklDestroySession(dntklSession** handle);
void dntklSetProgressCallback(dntklSession** handle, dntklProgressCallback callback);
/// Threads the one-ray and five-ray runs measure with, the calling one included; 0 or less takes one
/// per processor. Results and progress reports are those of one thread; the default is 1.
void dntklSetThreadCount(dntklSession** handle, int count);
/// Appends a new body, filled from the file when a path is given; none when the file gave it nothing
/// (the empty body stays in the session).
dntklLibBody* dntklAddBody(dntklSession** handle, int id, void* ownerData, const char* path, double scale);
/// Destroys every body with the id, keeping the others in order.
void dntklRemoveBodies(dntklSession** handle, int id);
int dntklGetBodyCount(dntklSession** handle);
dntklLibBody* dntklGetBody(dntklSession** handle, int index);
dntklLibBody* dntklFindBody(dntklSession** handle, int id);
/// Runs the routine over one body, all faces or the listed ones, inside the region box if given.
/// Answers 1 when cancelled (every result reset), else 0.
int dntklRunOperation(dntklSession** handle, dntklOperationParams* params, dntklOperationRoutine routine,
                      int bodyId, int faceCount, const int* faceIds, const double* regionBox);

int dntklSphereThicknessOp(dntklSession** handle, dntklLibFacet* facet, dntklOperationParams* params,
                           void* reserved = nullptr);
int dntklOneRayThicknessOp(dntklSession** handle, dntklLibFacet* facet, dntklOperationParams* params,
                           void* reserved = nullptr);
int dntklFiveRayThicknessOp(dntklSession** handle, dntklLibFacet* facet, dntklOperationParams* params,
                            void* reserved = nullptr);
int dntklSphereClearanceOp(dntklSession** handle, dntklLibFacet* facet, dntklOperationParams* params,
                           void* reserved = nullptr);
int dntklSectionThicknessOp(dntklSession** handle, dntklLibFacet* facet, dntklOperationParams* params,
                            void* reserved = nullptr);

void dntklResetResults(dntklSession** handle);
/// Writes the size table, one group and every body's result record; 0 when the file is none or a
/// write fails.
int dntklWriteResults(dntklSession** handle, std::FILE* file, const char* operationName);
/// Reads a result file into the bodies with ids 0, 1, ..., creating missing ones; 0, with the session
/// unchanged, when the file is none or anything in it is short, damaged or out of range.
int dntklReadResults(dntklSession** handle, std::FILE* file);
/// Operation code of a result-file name: 0, 1 or 2, compared without regard to case.
int dntklOperationCode(const char* name);
const char* dntklGetBuildStamp();
const char* dntklGetVersion();
/// Rescales all bodies by a power of ten that brings their size to 100..1000, and records the factor.
void dntklNormaliseScale(dntklSession** handle);
void dntklApplyScaleToFaces(dntklSession** handle);
/// Facet nearest to the point among those of the neighbourhood grid cells at it.
dntklLibFacet* dntklNearestGridFacet(dntklSession** handle, const double* point);
/// Loop edge of a section face whose midpoint is nearest to the point; none without one.
dntklEdge* dntklNearestSectionEdge(dntklSession** handle, const double* point);
/// Section-face facet whose centre is nearest to the point; none without one.
dntklLibFacet* dntklNearestSectionFacet(dntklSession** handle, const double* point);

/// Meshes every facet again so that no edge is much longer than the length, then renumbers; 1.
int dntklRefineByLength(dntklSession** handle, double length);
/// Refines each body with the percentage of its box diagonal as the length, then renumbers; 1.
int dntklRefineByPercent(dntklSession** handle, double percent);
/// Numbers all facets 0, 1, 2, ... body by body, face by face; 1.
int dntklRenumberFacets(dntklSession** handle);
/// Facets of all bodies with an edge longer than length + 5e-4.
int dntklCountLongEdgeFacets(dntklSession** handle, double length);
/// Measures boundary facets again with their normals bent towards the neighbouring face, after a
/// sphere run with the same parameters; answers the number of bodies.
int dntklResolveCorners(dntklSession** handle, dntklOperationParams* params);
/// How close set a comes to set b, facet by facet; 1 when cancelled.
int dntklMeasureProximityOneWay(dntklSession** handle, dntklLibBody** a, int countA, dntklLibBody** b,
                                int countB, double distance);
/// Proximity both ways; 1 when cancelled.
int dntklMeasureProximity(dntklSession** handle, dntklLibBody** a, int countA, dntklLibBody** b, int countB,
                          double distance);

/// Receives the run's timing records; none (the default) discards them.
void dntklSetTraceSink(std::function<void(const std::string&)> sink);
