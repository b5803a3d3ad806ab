// The geometry check library: finds short edges, small and sliver faces, knife edges and knife
// vertices, discontinuous edges and faces (and, nominally, non-manifold vertices and edges) in one
// registered host body. It reaches the body only through the modeler interface layer.
//
// Calling order for one body: DrtStart; analyses, each followed (once its records were read) by the
// matching delete operation; DrtEnd. Every analysis appends records to a caller-owned list and
// reports a pre phase before and a post phase after each entity it examines; the progress callback
// may stop it. Units: lengths in model units (metres), areas in square metres, angles in degrees.
// All state is process-wide and belongs to the host's user-interface thread.
#pragma once

#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/MilStatus.h"
#include "MIL/ZYVList.h"

struct ICurve;
class DrtFeature;
class DrtShortEdge;
class DrtSmallFace;
class DrtSliverFace;
class DrtSkewEdgeAngle;
class DrtSkewVertexAngle;
class DrtDiscontinuousEdge;
class DrtDiscontinuousFace;
class DrtNonManifoldVertex;
class DrtNonManifoldEdge;

/// The library's status record: the layer's status (code 0 is success).
typedef BdfStatus DrtStatus;

/// Result lists: record pointers keyed by the pointer itself; the caller owns list and records
/// and frees the records with the matching delete operation.
typedef ZYVList<DrtShortEdge*, false> DrtShortEdgeList;
typedef ZYVList<DrtSmallFace*, false> DrtSmallFaceList;
typedef ZYVList<DrtSliverFace*, false> DrtSliverFaceList;
typedef ZYVList<DrtSkewEdgeAngle*, false> DrtSkewEdgeAngleList;
typedef ZYVList<DrtSkewVertexAngle*, false> DrtSkewVertexAngleList;
typedef ZYVList<DrtDiscontinuousEdge*, false> DrtDiscontinuousEdgeList;
typedef ZYVList<DrtDiscontinuousFace*, false> DrtDiscontinuousFaceList;
typedef ZYVList<DrtNonManifoldVertex*, false> DrtNonManifoldVertexList;
typedef ZYVList<DrtNonManifoldEdge*, false> DrtNonManifoldEdgeList;
/// Host faces given to the face-list forms (one counted reference each).
typedef ZYVList<MilHostFace*, true> DrtFaceList;
typedef ZYVList<MilHostEdge*, true> DrtEdgeList;

// ---- status and phase codes ----

/// Entries of the library's error module ("DRT").
enum DrtError {
    Drt_ERROR_exception = 0,
    Drt_ERROR_initialize_failed = 1,
    Drt_ERROR_invalid_part = 2,
    Drt_ERROR_user_abort = 3,
};

/// Entries of the library's phase module ("DRT"): what the progress callback is told.
enum DrtPhase {
    DRT_START = 0,
    DRT_PRE_SLIVER_ANALYSIS = 1,
    DRT_POST_SLIVER_ANALYSIS = 2,
    DRT_PRE_SHORT_EDGE_ANALYSIS = 3,
    DRT_POST_SHORT_EDGE_ANALYSIS = 4,
    DRT_PRE_SKEW_VERTEX_ANGLE_ANALYSIS = 5,
    DRT_POST_SKEW_VERTEX_ANGLE_ANALYSIS = 6,
    DRT_PRE_SMALL_FACE_ANALYSIS = 7,
    DRT_POST_SMALL_FACE_ANALYSIS = 8,
    DRT_PRE_SKEW_EDGE_ANGLE_ANALYSIS = 9,
    DRT_POST_SKEW_EDGE_ANGLE_ANALYSIS = 10,
    DRT_PRE_DISCONTINUOUS_FACE_ANALYSIS = 11,
    DRT_POST_DISCONTINUOUS_FACE_ANALYSIS = 12,
    DRT_PRE_DISCONTINUOUS_EDGE_ANALYSIS = 13,
    DRT_POST_DISCONTINUOUS_EDGE_ANALYSIS = 14,
    DRT_END = 15,
};

/// The registry code of an error entry, made now (compare only with codes made the same way).
int DrtErrorCode(DrtError error);
/// The registry code of a phase entry.
int DrtPhaseCode(DrtPhase phase);
/// The phase entry a code stands for; -1 for a code of no phase.
int DrtPhaseOf(int code);

// ---- parameters ----

/// The parameter block of every analysis, copied by value. The constructor sets only the three
/// tolerances; a caller sets every other field it relies on.
struct DrtAnalysisParams {
    DrtAnalysisParams();

    double threshold;        ///< length limit: absolute, or a factor of a reference length
    double angleThreshold;   ///< lower angle bound, degrees
    double maxAngle;         ///< upper angle bound (knife edge), degrees
    double sliverFactor;     ///< factor of sliver modes 1 and 2
    int sliverMode;          ///< sliver rule: 0, 1 or 2
    int absolute;            ///< non-zero: threshold is a length
    double linearTolerance;  ///< subtracted from length limits (1e-6)
    double angularTolerance; ///< widens angle bounds, degrees (1e-6)
    double areaTolerance;    ///< subtracted from area limits (1e-12)

    /// threshold in absolute mode, else threshold x reference.
    DrtStatus GetLimit(double reference, double* limit) const;
    DrtStatus GetAngleThreshold(double* value) const;
    DrtStatus GetMaxAngle(double* value) const;
    DrtStatus GetSliverFactor(double* value) const;
    DrtStatus GetSliverMode(int* value) const;
    DrtStatus GetAbsoluteMode(bool* value) const;
    DrtStatus GetLinearTolerance(double* value) const;
    DrtStatus GetAngularTolerance(double* value) const;
    DrtStatus GetAreaTolerance(double* value) const;
};

void DrtSetThreshold(DrtStatus* status, DrtAnalysisParams* params, double value);
void DrtSetAngleThreshold(DrtStatus* status, DrtAnalysisParams* params, double value);
void DrtSetMaxAngle(DrtStatus* status, DrtAnalysisParams* params, double value);
void DrtSetSliverFactor(DrtStatus* status, DrtAnalysisParams* params, double value);
void DrtSetSliverMode(DrtStatus* status, DrtAnalysisParams* params, int value);
void DrtSetAbsoluteMode(DrtStatus* status, DrtAnalysisParams* params, int value);
void DrtSetLinearTolerance(DrtStatus* status, DrtAnalysisParams* params, double value);
void DrtSetAngularTolerance(DrtStatus* status, DrtAnalysisParams* params, double value);
void DrtSetAreaTolerance(DrtStatus* status, DrtAnalysisParams* params, double value);

// ---- registration ----

/// Registers the body (the registered count becomes 1) and attaches a fresh measurement cache to
/// each of its edges and faces. Always success.
void DrtStart(DrtStatus* status, MilHostBody* body);
/// Removes every cache DrtStart attached, both cache definitions and the registration. The body
/// argument is not read. Always success.
void DrtEnd(DrtStatus* status, MilHostBody* body);

// ---- progress callback ----

/// Told each phase with the entity (pre) or the record made, or null (post); 0 stops the analysis.
typedef int (*DrtCallback)(int phase, void* pointer);

/// What a callback handler object is told: the reported pointer; its destructor clears it.
class FRCallBackInfo {
public:
    explicit FRCallBackInfo(void* pointer) : m_pointer(pointer) {}
    virtual ~FRCallBackInfo() { m_pointer = nullptr; }
    void* GetPointer() const { return m_pointer; }

private:
    void* m_pointer;
};

struct DrtCallbackRecord {
    int phase;
    FRCallBackInfo* info;
};

/// An object told every phase before the callback function; its answer 0 stops the analysis.
class DrtCallbackHandler {
public:
    virtual ~DrtCallbackHandler() = default;
    virtual unsigned char OnPhase(const DrtCallbackRecord& record) = 0;
};

void DrtSetCallback(DrtCallback callback, void* userData);
void* DrtGetCallbackData();
/// Installs (or, with null, removes) the handler object; not owned.
void DrtSetCallbackHandler(DrtCallbackHandler* handler);
void DrtEnableCallback();
void DrtDisableCallback();
/// 1 to go on, 0 to stop: the handler's answer, then (when enabled and still 1) the callback's.
int DrtNotify(int phase, void* pointer);

// ---- measurement caches ----

/// Edge length cache (-1 while not measured) on an edge of a registered body.
class DrtEdgeNameAttrib : public MOD_ATTRIB {
public:
    DrtEdgeNameAttrib(const MDLEntity& edge, const MDLAttribDef* definition, double length);
    ~DrtEdgeNameAttrib() override = default;
    double GetLength() const { return m_length; }
    void SetLength(double length) { m_length = length; }
    unsigned char GetFlag() const { return m_flag; }
    void SetFlag(unsigned char flag) { m_flag = flag; }

private:
    double m_length;
    unsigned char m_flag = 0;
};

/// Face area and perimeter cache (-1 while not measured) on a face of a registered body.
class DrtFaceNameAttrib : public MOD_ATTRIB {
public:
    DrtFaceNameAttrib(const MDLEntity& face, const MDLAttribDef* definition, double area, double perimeter);
    ~DrtFaceNameAttrib() override = default;
    double GetArea() const { return m_area; }
    void SetArea(double area) { m_area = area; }
    double GetPerimeter() const { return m_perimeter; }
    void SetPerimeter(double perimeter) { m_perimeter = perimeter; }

private:
    double m_area;
    double m_perimeter;
};

/// True when a cached value is the "not measured" mark -1.
bool DrtIsUnmeasured(double value);

DrtEdgeNameAttrib* DrtFindEdgeCache(MilHostEdge* edge);
DrtFaceNameAttrib* DrtFindFaceCache(MilHostFace* face);
DrtEdgeNameAttrib* DrtAttachEdgeCache(MilHostEdge* edge, double length);
DrtFaceNameAttrib* DrtAttachFaceCache(MilHostFace* face, double area, double perimeter);
DrtEdgeNameAttrib* DrtFindOrAttachEdgeCache(MilHostEdge* edge);
DrtFaceNameAttrib* DrtFindOrAttachFaceCache(MilHostFace* face);
/// Removes the host attribute and deletes the cache object.
void DrtRemoveEdgeCache(MilHostEdge* edge);
void DrtRemoveFaceCache(MilHostFace* face);
/// Create the definition on the entity's document when it is missing.
void DrtDefineEdgeCache(const MDLEntity& entity);
void DrtDefineFaceCache(const MDLEntity& entity);
void DrtReleaseEdgeCacheDefinition();
void DrtReleaseFaceCacheDefinition();

/// Cached values, measured on first read; the output is left unchanged for an entity without a
/// cache.
void DrtGetEdgeLength(DrtStatus* status, MilHostEdge* edge, double* length);
void DrtGetFaceArea(DrtStatus* status, MilHostFace* face, double* area);
void DrtGetFacePerimeter(DrtStatus* status, MilHostFace* face, double* perimeter);
void DrtGetEdgeCacheFlag(DrtStatus* status, MilHostEdge* edge, unsigned char* flag);

/// Appends the edges of the listed faces, each once, in face then edge order.
void DrtCollectFaceEdges(DrtFaceList& faces, DrtEdgeList* edges);

// ---- result records ----

/// Base of every result record.
class DrtFeature {
public:
    DrtStatus GetDeletable(bool* deletable) const;
    DrtStatus SetDeletable(bool deletable);

private:
    bool m_deletable = false;
};

/// An edge shorter than the limit: the edge, its first adjacent face, length and reference length.
class DrtShortEdge : public DrtFeature {
public:
    DrtStatus GetFace(MilHostFace** face) const;
    DrtStatus SetFace(MilHostFace* face);
    DrtStatus GetEdge(MilHostEdge** edge) const;
    DrtStatus SetEdge(MilHostEdge* edge);
    DrtStatus GetLength(double* length) const;
    DrtStatus SetLength(double length);
    DrtStatus GetReferenceLength(double* length) const;
    DrtStatus SetReferenceLength(double length);

private:
    FRFACEREF m_face;
    FREDGEREF m_edge;
    double m_length = 0;
    double m_referenceLength = 0;
};

/// A face whose edges are all short and whose area is below the limit.
class DrtSmallFace : public DrtFeature {
public:
    DrtStatus GetFace(MilHostFace** face) const;
    DrtStatus SetFace(MilHostFace* face);
    DrtStatus GetArea(double* area) const;
    DrtStatus SetArea(double area);

private:
    FRFACEREF m_face;
    double m_area = 0;
};

/// A face whose area is small for its perimeter.
class DrtSliverFace : public DrtFeature {
public:
    DrtStatus GetFace(MilHostFace** face) const;
    DrtStatus SetFace(MilHostFace* face);
    DrtStatus GetArea(double* area) const;
    DrtStatus SetArea(double area);
    DrtStatus GetPerimeter(double* perimeter) const;
    DrtStatus SetPerimeter(double perimeter);

private:
    FRFACEREF m_face;
    double m_area = 0;
    double m_perimeter = 0;
};

/// A knife edge: the angle in degrees between the normals of its two faces.
class DrtSkewEdgeAngle : public DrtFeature {
public:
    DrtStatus GetFace1(MilHostFace** face) const;
    DrtStatus SetFace1(MilHostFace* face);
    DrtStatus GetFace2(MilHostFace** face) const;
    DrtStatus SetFace2(MilHostFace* face);
    DrtStatus GetEdge(MilHostEdge** edge) const;
    DrtStatus SetEdge(MilHostEdge* edge);
    DrtStatus GetAngle(double* angle) const;
    DrtStatus SetAngle(double angle);

private:
    FRFACEREF m_face1;
    FRFACEREF m_face2;
    FREDGEREF m_edge;
    double m_angle = 0;
};

/// A knife vertex: the turning angle in degrees of a face's boundary at the vertex.
class DrtSkewVertexAngle : public DrtFeature {
public:
    DrtStatus GetFace(MilHostFace** face) const;
    DrtStatus SetFace(MilHostFace* face);
    DrtStatus GetVertex(MilHostVertex** vertex) const;
    DrtStatus SetVertex(MilHostVertex* vertex);
    DrtStatus GetAngle(double* angle) const;
    DrtStatus SetAngle(double angle);

private:
    FRFACEREF m_face;
    FRVERTEXREF m_vertex;
    double m_angle = 0;
};

/// A B-spline edge whose tangent breaks at an interior knot.
class DrtDiscontinuousEdge : public DrtFeature {
public:
    DrtStatus GetEdge(MilHostEdge** edge) const;
    DrtStatus SetEdge(MilHostEdge* edge);

private:
    FREDGEREF m_edge;
};

/// A B-spline face whose control net breaks at an interior knot in u or v.
class DrtDiscontinuousFace : public DrtFeature {
public:
    DrtStatus GetFace(MilHostFace** face) const;
    DrtStatus SetFace(MilHostFace* face);

private:
    FRFACEREF m_face;
};

/// Non-manifold vertex record (the analysis defines no test and makes none).
class DrtNonManifoldVertex : public DrtFeature {
public:
    virtual ~DrtNonManifoldVertex() = default;
    DrtStatus GetVertex(MilHostVertex** vertex) const;
    DrtStatus SetVertex(MilHostVertex* vertex);
    DrtStatus GetEdge(MilHostEdge** edge) const;
    DrtStatus SetEdge(MilHostEdge* edge);
    DrtStatus GetX(double* value) const;
    DrtStatus SetX(double value);
    DrtStatus GetY(double* value) const;
    DrtStatus SetY(double value);
    DrtStatus GetZ(double* value) const;
    DrtStatus SetZ(double value);

private:
    FRVERTEXREF m_vertex;
    FREDGEREF m_edge;
    double m_x = 0, m_y = 0, m_z = 0;
};

/// Non-manifold edge record (the analysis defines no test and makes none).
class DrtNonManifoldEdge : public DrtFeature {
public:
    virtual ~DrtNonManifoldEdge() = default;
};

// ---- analyses ----
// Each in three forms: on the registered body (the body argument only selects the form: the
// registered body is analysed whatever is passed), on a list of host faces, and without a body
// argument (the registered body). Status: success, Drt_ERROR_user_abort when the callback stopped
// the walk, Drt_ERROR_exception when anything threw; records found before stay in the list.

void DrtAnalyzeShortEdges(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                          DrtShortEdgeList* list);
void DrtAnalyzeShortEdges(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                          DrtShortEdgeList* list);
void DrtAnalyzeShortEdges(DrtStatus* status, DrtAnalysisParams params, DrtShortEdgeList* list);

void DrtAnalyzeSmallFaces(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                          DrtSmallFaceList* list);
void DrtAnalyzeSmallFaces(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                          DrtSmallFaceList* list);
void DrtAnalyzeSmallFaces(DrtStatus* status, DrtAnalysisParams params, DrtSmallFaceList* list);

void DrtAnalyzeSliverFaces(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                           DrtSliverFaceList* list);
void DrtAnalyzeSliverFaces(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                           DrtSliverFaceList* list);
void DrtAnalyzeSliverFaces(DrtStatus* status, DrtAnalysisParams params, DrtSliverFaceList* list);
/// Sets each record's deletable flag to whether the host could delete its face from the
/// registered body.
void DrtMarkDeletableSliverFaces(DrtStatus* status, void* reserved, DrtSliverFaceList* list);
/// The area of the face's sampled boundary polygon; false for a face with two or more loops.
bool DrtBoundaryPolygonArea(MilHostFace* face, double* area);

void DrtAnalyzeSkewEdgeAngles(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                              DrtSkewEdgeAngleList* list);
void DrtAnalyzeSkewEdgeAngles(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                              DrtSkewEdgeAngleList* list);
void DrtAnalyzeSkewEdgeAngles(DrtStatus* status, DrtAnalysisParams params, DrtSkewEdgeAngleList* list);

void DrtAnalyzeSkewVertexAngles(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                                DrtSkewVertexAngleList* list);
void DrtAnalyzeSkewVertexAngles(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params,
                                DrtSkewVertexAngleList* list);
void DrtAnalyzeSkewVertexAngles(DrtStatus* status, DrtAnalysisParams params, DrtSkewVertexAngleList* list);

void DrtAnalyzeDiscontinuousEdges(DrtStatus* status, MilHostBody* body, DrtDiscontinuousEdgeList* list);
void DrtAnalyzeDiscontinuousEdges(DrtStatus* status, DrtFaceList& faces, DrtDiscontinuousEdgeList* list);
void DrtAnalyzeDiscontinuousEdges(DrtStatus* status, DrtDiscontinuousEdgeList* list);

void DrtAnalyzeDiscontinuousFaces(DrtStatus* status, MilHostBody* body, DrtDiscontinuousFaceList* list);
void DrtAnalyzeDiscontinuousFaces(DrtStatus* status, DrtFaceList& faces, DrtDiscontinuousFaceList* list);
void DrtAnalyzeDiscontinuousFaces(DrtStatus* status, DrtDiscontinuousFaceList* list);

/// True when the curve has a tangent break; adds to the two counters (the caller zeroes them).
bool DrtCountCurveBreaks(ICurve* curve, int* c0Knots, int* breaks);
/// True when the face's surface has a tangent break in u or v; adds to the four counters.
bool DrtCountSurfaceBreaks(MilHostFace* face, int* uC0Knots, int* uBreaks, int* vC0Knots, int* vBreaks);

/// Non-manifold analyses: always success, no records.
void DrtAnalyzeNonManifoldVertices(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                                   DrtNonManifoldVertexList* list);
void DrtAnalyzeNonManifoldVertices(DrtStatus* status, DrtAnalysisParams params,
                                   DrtNonManifoldVertexList* list);
void DrtAnalyzeNonManifoldVertices(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params);
void DrtAnalyzeNonManifoldEdges(DrtStatus* status, MilHostBody* body, DrtAnalysisParams params,
                                DrtNonManifoldEdgeList* list);
void DrtAnalyzeNonManifoldEdges(DrtStatus* status, DrtAnalysisParams params, DrtNonManifoldEdgeList* list);
void DrtAnalyzeNonManifoldEdges(DrtStatus* status, DrtFaceList& faces, DrtAnalysisParams params);

// ---- delete operations: free every record (its entity references too), empty the list ----

void DrtDeleteShortEdges(DrtStatus* status, DrtShortEdgeList* list);
void DrtDeleteSmallFaces(DrtStatus* status, DrtSmallFaceList* list);
void DrtDeleteSliverFaces(DrtStatus* status, DrtSliverFaceList* list);
void DrtDeleteSkewEdgeAngles(DrtStatus* status, DrtSkewEdgeAngleList* list);
void DrtDeleteSkewVertexAngles(DrtStatus* status, DrtSkewVertexAngleList* list);
void DrtDeleteDiscontinuousEdges(DrtStatus* status, DrtDiscontinuousEdgeList* list);
void DrtDeleteDiscontinuousFaces(DrtStatus* status, DrtDiscontinuousFaceList* list);
void DrtDeleteNonManifoldVertices(DrtStatus* status, DrtNonManifoldVertexList* list);
void DrtDeleteNonManifoldEdges(DrtStatus* status, DrtNonManifoldEdgeList* list);
