// The flat entry points of the thickness library: sessions, bodies, runs and results.
#pragma once

#include "thickness/model/dntklLibBody.h"
#include "thickness/ops/dntklOperationParams.h"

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
};

/// Stores a new empty session in the handle's variable; answers the handle.
dntklSession** dntklCreateSession(dntklSession** handle);
/// Destroys the session and its bodies; the variable becomes none.
void dntklDestroySession(dntklSession** handle);
void dntklSetProgressCallback(dntklSession** handle, dntklProgressCallback callback);
/// Appends a new body; none when a body file was named (files are not read by this build).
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
/// Writes the result section; 0 when the file is none or a body record cannot be written by this build.
int dntklWriteResults(dntklSession** handle, std::FILE* file, const char* operationName);
/// Reads a result file; 0 when it is none, damaged, or holds body records this build cannot read.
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
/// Section-face facet nearest to the point; none, since this build makes no section faces.
dntklLibFacet* dntklNearestSectionFacet(dntklSession** handle, const double* point);

// Surface refinement and the corner pass are not part of this build: the entry points leave every
// body as it is and say so in their answers.

/// Refines nothing: 0.
int dntklRefineByLength(dntklSession** handle, double length);
/// Refines nothing: 0.
int dntklRefineByPercent(dntklSession** handle, double percent);
/// Renumbers nothing: 0.
int dntklRenumberFacets(dntklSession** handle);
/// Counts nothing: -1.
int dntklCountLongEdgeFacets(dntklSession** handle, double length);
/// Resolves no corners: -1.
int dntklResolveCorners(dntklSession** handle, dntklOperationParams* params);
/// How close set a comes to set b, facet by facet; 1 when cancelled.
int dntklMeasureProximityOneWay(dntklSession** handle, dntklLibBody** a, int countA, dntklLibBody** b,
                                int countB, double distance);
/// Proximity both ways; 1 when cancelled.
int dntklMeasureProximity(dntklSession** handle, dntklLibBody** a, int countA, dntklLibBody** b, int countB,
                          double distance);

/// Receives the run's timing records; none (the default) discards them.
void dntklSetTraceSink(std::function<void(const std::string&)> sink);
