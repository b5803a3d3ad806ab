// The equality tests with which the feature wrappers decide whether two features have the same
// geometry: face and body sets through the body-difference engine, edge curve records and
// vertex positions, all within the framework's tolerance for host doubles (dnTolerance.h) (results: 1 equal,
// 0 different); and the sketch services: a feature's sketch, a sketch's transform and the model
// position of a sketch point.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "frameworkbase/dnTolerance.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IMathUtility.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/api/IVertex.h"

/// The faces of both sides paired by the body-difference engine (position tolerance 1e-6, angle
/// 1e-9, orientation checked; the engine keeps these options). Different counts: 0 without a
/// run; a null array: 1; nothing on either side: 1; an engine that fails: 0. One face a side:
/// 1 for one identical or one modified pair, or nothing unmatched; more: 1 when nothing is
/// unmatched (modified pairs count as the same).
int CompareBodySets(int countA, IFace2** facesA, int countB, IFace2** facesB);
int CompareBodySetsReordered(IFace2** facesA, int countA, IFace2** facesB, int countB);
int CompareBodies(IFace2* a, IFace2* b);
int CompareSingleEntities(IFace2* a, IFace2* b);
/// 0 for different counts, else CompareBodySets of the elements.
int CompareBodyLists(const DNFpArray<IFace2*>& a, const DNFpArray<IFace2*>& b);
/// The faces of every body of each side compared as two sets. A null array, and an object that
/// is not a body, give no faces.
int CompareBodyFaceSets(int countA, IUnknown** bodiesA, int countB, IUnknown** bodiesB);
/// 0 for different counts, else CompareBodyFaceSets.
int CompareBodyArrays(const DNFpArray<IUnknown*>& a, const DNFpArray<IUnknown*>& b);
int CompareBodyFaceSetsCounted(int countA, IUnknown** bodiesA, int countB, IUnknown** bodiesB);
/// The faces of two bodies (asked for their body interface) compared as two sets.
int CompareTwoBodies(IUnknown* a, IUnknown* b);

/// 1 when the two vertices' points agree in all three coordinates; 0 for a null vertex.
int IsSamePoint(IVertex* a, IVertex* b);
/// 1 when the two edges' curve records agree: the first eight values within the tolerance and
/// the high 32 bits of values 8 and 10; values 9 and 11 (vertex handles) are not compared. 0 for
/// a null edge or a record the host does not give.
int AreEntityParamsEqual(IEdge* a, IEdge* b);
/// The record comparison of AreEntityParamsEqual on two twelve-value records.
int AreCurveRecordsEqual(const double* a, const double* b);

/// The sketch of the first sub-feature of type "ProfileFeature" or "3DProfileFeature" that has
/// one (a reference the caller releases); null for a null feature or when none has.
ISketch* GetFeatureSketch(IFeature* feature);
/// A transform made by `utility` from the sketch's model-to-sketch data (zeros when the sketch
/// gives none); with `inverse` 1 its inverse. A reference the caller releases, or null.
IMathTransform* GetObjectTransform(ISketch* sketch, IMathUtility* utility, int inverse);
/// `math` (a math point or vector) times the inverse of the sketch's transform (sketch to
/// model), or times the transform itself (model to sketch); null when an argument is null or no
/// transform can be made.
IDispatch* TransformByInverse(ISketch* sketch, IDispatch* math, IMathUtility* utility);
IDispatch* TransformByObject(ISketch* sketch, IDispatch* math, IMathUtility* utility);
/// The model position of a sketch point: its sketch coordinates through the inverse of its
/// sketch's transform. Nothing is written when the point or utility is null or a step fails.
void GetSketchPointPosition(ISketchPoint* point, IMathUtility* utility, double& x, double& y, double& z);
/// The math vector from `from` to `to` (to - from); null without a utility.
IMathVector* MakeVectorBetween(const double* from, const double* to, IMathUtility* utility);

/// A position of a sorted pair: two values and the object they belong to.
struct dnPosition {
    double first;
    double second;
    IUnknown* object;
};
/// Orders the two positions by their second value, then by their first.
void OrderPositionPair(dnPosition& a, dnPosition& b);
