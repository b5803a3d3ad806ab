// Matching of parameter values that are host entities: sketches, sketch points, reference planes
// and axes, compared by the geometry the host gives for them within 1e-9.
#pragma once

#include "featurewrappers/modParamCompare.h"
#include "platform/com/ComPtr.h"

struct ISketch;
struct ISketchPoint;
struct IRefPlane;
struct IRefAxis;
struct IReferenceCurve;
struct IFace;
struct IEdge;
struct IVertex;

/// Mode 3: 1 when the sketches match (1 when either is null), else 0; other modes -1.
int MatchParam(modParam<ISketch*> first, modParam<ISketch*> second);
/// Mode 3: 1 when the three coordinates match (a null point reads as zeros); other modes -1.
int MatchParam(modParam<ISketchPoint*> first, modParam<ISketchPoint*> second);
/// Mode 3: 1 when the nine plane values match; other modes -1.
int MatchParam(modParam<IRefPlane*> first, modParam<IRefPlane*> second);
/// Mode 3: 1 when the six axis values match; other modes -1.
int MatchParam(modParam<IRefAxis*> first, modParam<IRefAxis*> second);

/// Mode 3: 1 when the segment counts agree and the segments match pair by pair (two curves
/// without segments match); other modes -1.
int MatchParam(modParam<IReferenceCurve*> first, modParam<IReferenceCurve*> second);
/// Mode 3: 1 when the body-difference check finds the two faces the same; other modes 0.
int MatchParam(modParam<IFace*> first, modParam<IFace*> second);
/// Mode 3: 1 when the two edges' curve records agree; other modes 0.
int MatchParam(modParam<IEdge*> first, modParam<IEdge*> second);
/// Mode 3: 1 when the two vertices lie at the same point; other modes 0.
int MatchParam(modParam<IVertex*> first, modParam<IVertex*> second);

/// Pairs the spline segments of two sketches in order and counts their point pairs.
bool CompareSketchPointLists(ISketch* first, ISketch* second, int* compared, int* equal);
/// Walks the two segment sequences in step, counting kinds and continuations.
bool CompareSketchSegmentSequence(ISketch* first, ISketch* second, int* compared, int* equal);

/// Reads the nine values of a plane (zeros for a null plane or a failed read).
void ReadPlaneRecord(IRefPlane* plane, double* values);

// Comparison helpers for entity values (text forms; kind 0). Sketches and axes count through
// MatchParam; a plane counts when all nine values match within the tolerance.
void CompareParam(const CString& name, modParam<ISketch*> first, modParam<ISketch*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group);
void CompareParam(const CString& name, modParam<IRefAxis*> first, modParam<IRefAxis*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group);
void CompareParam(const CString& name, modParam<IRefPlane*> first, modParam<IRefPlane*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group);
/// Faces, edges and vertices always count one comparison; a mode other than 3 counts as a
/// difference. A row shows "-" on both sides.
void CompareParam(const CString& name, modParam<IFace*> first, modParam<IFace*> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group);
void CompareParam(const CString& name, modParam<IEdge*> first, modParam<IEdge*> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group);
void CompareParam(const CString& name, modParam<IVertex*> first, modParam<IVertex*> second,
                  dnCompareList* list, double* compared, double* equal, const CString& group);
/// Compares two references the host hands out as objects of the interface `Entity` (a reference
/// axis, an edge) by the comparison of that kind; nothing when either does not answer it.
template <class Entity>
void CompareEntityRef(const CString& name, IDispatch* first, IDispatch* second, dnCompareList* list,
                      double* compared, double* equal, const CString& group) {
    kv::ComPtr<Entity> a;
    kv::ComPtr<Entity> b;
    if (first)
        first->QueryInterface(kv::com::IidOf<Entity>(), reinterpret_cast<void**>(a.GetAddressOf()));
    if (second)
        second->QueryInterface(kv::com::IidOf<Entity>(), reinterpret_cast<void**>(b.GetAddressOf()));
    if (a && b)
        CompareParam(name, modParam<Entity*>(a.Get()), modParam<Entity*>(b.Get()), list, compared, equal,
                     group);
}
/// Message-id form of the sketch comparison: the group text is taken whenever a list is given.
void CompareParam(int nameId, modParam<ISketch*> first, modParam<ISketch*> second, dnCompareList* list,
                  double* compared, double* equal, int groupId);
