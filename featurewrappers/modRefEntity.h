// The geometry a feature is built on, wrapped for one comparison: a referenced host entity
// (edge, face, vertex, plane, axis, sketch, curve or feature) and a sketch segment. Each is
// compared first by its type, then by its content, adding to the caller's two counts and
// appending rows only when a difference list is given.
#pragma once

#include "featurewrappers/modParamCompare.h"
#include "platform/com/ComPtr.h"

struct ISketch;

/// Selection types of the referenced entities, with the content comparison each gets.
enum modRefEntityType : int {
    kRefEdge = 1,
    kRefFace = 2,
    kRefVertex = 3,
    kRefPlane = 4,
    kRefAxis = 5,
    kRefSketch = 9,
    kRefSegment = 10,
    kRefSketchPoint = 11,
    kRefBodyFeature = 22,
    kRefCurveFeature = 23,
    kRefCurve = 26,
    kRefSurface = 27,
};

/// Message ids of the reference rows.
enum : int {
    kMsgReferenceGroup = 39,
};

class modRefEntity {
public:
    /// Holds `entity` (a reference is added) and takes its selection type (0 when it gives none).
    explicit modRefEntity(IDispatch* entity);
    ~modRefEntity();
    modRefEntity(const modRefEntity&) = delete;
    modRefEntity& operator=(const modRefEntity&) = delete;

    int GetType() const { return type; }
    /// The entity with a reference added, or null.
    IDispatch* GetEntity() const;
    /// The sketch behind the entity's feature (one reference), or null.
    ISketch* GetSketch() const;
    /// The entity's name as a feature; empty when it is none.
    CString GetFeatureName() const;
    /// For a reference curve the text of its kind ("CompositeCurve", "3DSplineCurve", "Helix",
    /// "CurveInFile"); empty otherwise.
    CString GetCurveTypeText() const;
    /// The text of the type ("-" for a type without one).
    CString GetTypeText() const;

    /// One comparison of the types; equal types go on to the content.
    void CompareTo(const modRefEntity& other, const CString& name, dnCompareList* list, double* compared,
                   double* equal) const;
    /// As above; the name is the text of `nameId`, taken only with a list.
    void CompareTo(const modRefEntity& other, int nameId, dnCompareList* list, double* compared,
                   double* equal) const;
    /// The content comparison of this entity's type (the other's type is not tested again).
    void CompareContent(const modRefEntity& other, const CString& name, dnCompareList* list, double* compared,
                        double* equal) const;
    void CompareSketch(const modRefEntity& other, const CString& name, dnCompareList* list, double* compared,
                       double* equal) const;
    /// The placement records of two sketches; nothing unless both are sketches.
    void CompareSketchPlacement(const modRefEntity& other, const CString& name, dnCompareList* list,
                                double* compared, double* equal) const;
    void CompareGeometry(const modRefEntity& other, const CString& name, dnCompareList* list,
                         double* compared, double* equal) const;
    /// The curve kinds, then the curves when the kinds agree.
    void CompareCurve(const modRefEntity& other, const CString& name, dnCompareList* list, double* compared,
                      double* equal) const;
    void CompareReferenceCurve(const modRefEntity& other, const CString& name, dnCompareList* list,
                               double* compared, double* equal) const;
    /// The faces of two features through the body-difference check.
    void CompareFeatureFaces(const modRefEntity& other, const CString& name, dnCompareList* list,
                             double* compared, double* equal) const;

private:
    int type = 0;
    kv::ComPtr<IDispatch> entity;
};

/// Sketch segment kinds.
enum modSegmentKind : int {
    kSegmentLine = 0,
    kSegmentArc = 1,
    kSegmentEllipse = 2,
    kSegmentSpline = 3,
    kSegmentText = 4,
    kSegmentParabola = 5,
};

class modSegmentRef {
public:
    /// Holds `segment` (a reference is added) and takes its kind (0 when there is no segment).
    explicit modSegmentRef(IDispatch* segment);
    ~modSegmentRef();
    modSegmentRef(const modSegmentRef&) = delete;
    modSegmentRef& operator=(const modSegmentRef&) = delete;

    int GetKind() const { return kind; }
    /// The segment with a reference added, or null.
    IDispatch* GetSegment() const;
    /// The name of the segment's sketch; empty when a step gives nothing.
    CString GetSketchName() const;
    /// The kind's text, "@" and the sketch's name.
    CString GetDescription() const;

    /// One comparison of the kinds; equal kinds go on to Compare. Different kinds make no row.
    void CompareTo(const modSegmentRef& other, const CString& name, dnCompareList* list, double* compared,
                   double* equal) const;
    void CompareTo(const modSegmentRef& other, int nameId, dnCompareList* list, double* compared,
                   double* equal) const;
    /// The geometry of this segment's kind; a difference (or a kind without a comparison) makes
    /// one "-" row.
    void Compare(const modSegmentRef& other, const CString& name, dnCompareList* list, double* compared,
                 double* equal) const;

    /// Each counts one comparison and answers 1 when every value of the kind agrees.
    int CompareKind0(const modSegmentRef& other, double* compared, double* equal) const;
    int CompareKind1(const modSegmentRef& other, double* compared, double* equal) const;
    int CompareKind2(const modSegmentRef& other, double* compared, double* equal) const;
    int CompareKind3(const modSegmentRef& other, double* compared, double* equal) const;
    int CompareKind4(const modSegmentRef& other, double* compared, double* equal) const;
    int CompareKind5(const modSegmentRef& other, double* compared, double* equal) const;
    /// CompareKind0 to CompareKind5 by `segmentKind`; -1 (nothing counted) for another kind.
    int CompareKind(int segmentKind, const modSegmentRef& other, double* compared, double* equal) const;

private:
    int kind = 0;
    kv::ComPtr<IDispatch> segment;
};
