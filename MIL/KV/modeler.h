// The layer's construction services over the host's modeler: temporary bodies and the curves and
// surfaces made through them, sheets, chains, stitching and projections.
//
// Units: metres. Tolerances: the position tolerance mil_pos_tol and the zero tolerance sr_zero_tol
// (1e-8), read at each call.
#pragma once

#include "MIL/KV/MDL/FRTessFacet.h"
#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/KV/MDL/MDLVertex.h"
#include "MIL/MilBox.h"
#include "MIL/MilInterval.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModeler.h"

class mil_com_list;
class mil_list;
struct ITessellation;

/// The side of its chord an arc edge bulges to (MIL_MODELER::GetArcDirection).
enum mil_arc_direction : unsigned short {
    /// The edge is no arc, or a host call failed.
    MIL_ARC_DIRECTION_UNKNOWN = 0,
    /// The turn from the chord (start to end) to the arc's middle is counter-clockwise about +z.
    MIL_ARC_COUNTER_CLOCKWISE = 1,
    /// Any other turn: -1 in the host's 16-bit signed form.
    MIL_ARC_CLOCKWISE = 0xffff,
};

/// The kinds of segment of a polygon sheet's chain (MIL_MODELER::BuildPolygonGeometry).
enum mil_segment_kind : int {
    MIL_SEGMENT_LINE = 0,
    /// An arc about the segment's centre with the segment's radius.
    MIL_SEGMENT_ARC = 1,
    /// A B-spline from the segment's header, knots and control values.
    MIL_SEGMENT_BSPLINE = 5,
};

/// Topology tables of a two-faced polygon sheet (n >= 2): 2n + 5 entities, 4n + 4 relations.
bool mil_sheet_topology_polygon(int n, int* types, int* parents, int* children, int* senses);
/// The tables of a sheet bounded by one closed curve: 6 entities, 6 relations. Always true.
bool mil_sheet_topology_single(int* count, int* relations, int* types, int* parents, int* children,
                               int* senses);

/// The door to the host's modeler and document. The first one constructed from a modeler
/// becomes the process-wide modeler, which operations marked "process-wide" use whatever object
/// they are called on; it stays until ReleaseProcessModeler.
class MIL_MODELER {
public:
    MIL_MODELER() = default;
    explicit MIL_MODELER(IModeler* modeler);
    ~MIL_MODELER();
    MIL_MODELER(const MIL_MODELER&) = delete;
    MIL_MODELER& operator=(const MIL_MODELER&) = delete;

    bool IsNullModeler() const { return m_modeler.Get() == nullptr; }
    bool IsNullDocument() const { return m_document.Get() == nullptr; }
    IModeler* GetModeler() const { return m_modeler.Get(); }

    static void ReleaseProcessModeler();
    /// Takes the document's extended interface when no process-wide document is held yet.
    static void AttachProcessDocument(IUnknown* document);
    static void SetProcessDocument(IModelDoc2* document);
    static void ReleaseProcessDocument();

    // ---- primitive constructions (each resets its out holder first) ----
    /// A solid cylinder from the 8-value record base, axis, radius, height.
    MDLBody* CreateCylinderBody(MDLBody* out, const mil_vector& base, const mil_vector& axis, double radius,
                                double height) const;
    /// A block covering box, its height along direction.
    MDLBody* CreateBlockBody(MDLBody* out, const mil_vector& direction, const mil_box& box) const;
    /// A body from topology tables (type codes 5 body, 4 shell, 3 face, 2 edge, 1 vertex).
    MDLBody* CreateBodyFromTopology(MDLBody* out, int body_type, int count, const int* types,
                                    const double* points, ICurve** curves, ISurface** surfaces, int relations,
                                    const int* parents, const int* children, const int* senses) const;
    bool CreatePlaneSurface(const mil_vector& point, const mil_vector& normal, MDLSurface* out) const;
    bool CreateSheetFromSurface(const MDLSurface& surface, const mil_par_box& range, MDLBody* out) const;
    MDLBody* GetBodyFromValue(MDLBody* out, LONG_PTR value) const;
    /// Process-wide: the unbounded line from start along end - start; null for points closer
    /// than the zero tolerance (no host call).
    MDLCurve* CreateLine(MDLCurve* out, const mil_vector& start, const mil_vector& end) const;
    /// The same on this object's modeler (second solid construction).
    MDLCurve* CreateLineThroughPoints(MDLCurve* out, const mil_vector& start, const mil_vector& end) const;
    /// Process-wide: the full circle starting and ending at point; null for radius 0 or a zero
    /// axis.
    MDLCurve* CreateCircleAtPoint(MDLCurve* out, const mil_vector& centre, const mil_vector& axis,
                                  double radius, const mil_vector& point) const;
    /// The same circle on this object's modeler, handed out as a copy.
    MDLCurve* CreateCircleCopy(MDLCurve* out, const mil_vector& centre, const mil_vector& axis, double radius,
                               const mil_vector& point) const;
    /// The arc counter-clockwise about axis from start to end (the negated axis gives the other side).
    MDLCurve* CreateArc(MDLCurve* out, const mil_vector& centre, const mil_vector& axis, double radius,
                        const mil_vector& start, const mil_vector& end) const;
    bool CreateSurfaceFromObject(IUnknown* object, const mil_vector& vector, MDLSurface* out) const;
    static bool CreateOffsetSurface(const MDLBody& body, const MDLSurface& surface, double distance,
                                    MDLSurface* out);
    /// `kind` a kv::host::CombineKind from kCombineUnite to kCombineImprint, passed to the host as
    /// it is; any other value sews (kCombineSew).
    MDLBody* CombineBodies(MDLBody* out, const mil_com_list& bodies, int kind, bool flag) const;
    bool CheckFaceSurfacePair(const MDLFace& face, const MDLSurface& surface, unsigned char flag) const;
    bool CheckFaceSurfacePairs(const mil_com_list& faces, const mil_com_list& surfaces,
                               const unsigned char* flags) const;
    bool ClassifyFaceSets(const mil_com_list& first, const mil_com_list& second, mil_com_list* out1,
                          mil_com_list* out2, mil_com_list* out3, mil_com_list* out4) const;
    /// The new faces into faces, the other new entities into others; false when nothing split.
    static bool SplitFaceAlongCurve(const MDLFace& face, const MDLCurve& curve, mil_com_list* faces,
                                    mil_com_list* others);
    unsigned char SetModelerValue(double value) const;
    unsigned char ResetModelerValue() const;
    /// The facets of a finished tessellation of the faces into facets (new MILTessFacet records
    /// the caller deletes): faces without facets are skipped, corners are shared within a face;
    /// status 2 at an object that is no face. Takes one reference of tessellation and releases it.
    static mil_bool_result* CollectTessFacets(mil_bool_result* out, int count, IUnknown* const* faces,
                                              ITessellation* tessellation, mil_list* facets);
    /// Closes the document's open sketch when one is being edited; false without one.
    bool CleanUpActiveSketch() const;
    /// Draws the curve as sketch lines in the active document (an inspection aid); releases it.
    static bool DrawCurveInSketch(MDLCurve curve);

    // ---- distances of a face from an axis (ModelerDistances.cpp) ----
    // The sampling of MilFaceSampling.h; the inside flag keeps samples inside the face's outer
    // loops and outside its holes.
    static bool GetFaceAxisDistance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                    double* distance, double pair[2]);
    static bool GetFaceSegmentMaxDistance(const MDLFace& face, const mil_vector& point,
                                          const mil_vector& direction, const mil_vector& a,
                                          const mil_vector& b, bool inside, int* steps, double* distance);
    static bool GetFaceSegmentMinDistance(const MDLFace& face, const mil_vector& point,
                                          const mil_vector& direction, const mil_vector& a,
                                          const mil_vector& b, bool inside, int* steps, double* distance);
    static bool GetFaceRadiusProfile(const MDLFace& face, const mil_vector& point,
                                     const mil_vector& direction, const mil_vector& a, const mil_vector& b,
                                     bool inside, int steps, int bins, double* distances, double* positions);
    static void RefineFaceAxisDistance(const MDLFace& face, const double box[4], int steps, double* flatness,
                                       const mil_vector& point, const mil_vector& direction,
                                       double* distance);
    static void RefineFaceSegmentDistance(const MDLFace& face, const double box[4], int steps,
                                          double* flatness, const mil_vector& point,
                                          const mil_vector& direction, const mil_vector& a,
                                          const mil_vector& b, const double* us, const double* vs, int count,
                                          bool inside, double* distance);
    /// The face's outer loops, then its holes, in parameter space (arrays freed with delete[]).
    static void GetFaceUVBoundary(const MDLFace& face, double** us, double** vs, int* count);
    /// The corner of the face's tessellation furthest along direction from the face's interior
    /// point (moved by the mesh's deviation / 1000 on a curved face); point is left as it is when
    /// no corner lies ahead. False for a null face, a zero direction or a failed tessellation.
    static bool GetFaceExtremePointAlong(const MDLFace& face, const mil_vector& direction, mil_vector* point);

    // ---- constructions through host documents (ModelerDocuments.cpp) ----
    /// Draws one spline per curve (through its next control-point count of points) into a new
    /// sketch of the scratch document, made from the part template on first use, and keeps the
    /// sketch in profile slot index of profile_count.
    static bool CreateProfileSketch(int profile_count, const mil_com_list& curves, const double* points,
                                    int index);
    /// A sketch with one spline through count points, kept as the guide.
    static bool CreateGuideSketch(int count, const double* points);
    /// The body swept from the profile sketches along the guide; the scratch document is closed
    /// and the scratch state cleared. True once the host application was found.
    static bool CreateBodyFromSketches(kv::ComPtr<IModeler>* modeler, int profile_count, MDLBody* out);
    /// The modeler's thickening of the sheet body by *value (option 0 one side, 1 both), which
    /// replaces body; false without a modeler or when the host makes nothing.
    bool ApplyBodyOperation(MDLBody* body, const double* value, unsigned option) const;
    /// An ellipse through this object's document; null for radii equal or zero within the
    /// position tolerance, a zero normal or major direction.
    MDLCurve* CreateEllipseCurve(MDLCurve* out, const mil_vector& centre, const mil_vector& normal,
                                 double major_radius, const mil_vector& major_direction,
                                 double minor_radius) const;
    /// The body the host makes of body as a temporary feature of the process part (option is the
    /// feature's first value), as a temporary copy in out; the feature is deleted again. False
    /// when no feature or no body comes of it.
    static bool GetBodyThroughFeature(const MDLBody& body, MDLBody* out, long option);
    /// Selector 0 tests an offset of the face by values[0], 1 a move by values[1]; others true.
    bool TestFaceOperation(const MDLFace& face, int selector, const double values[2]) const;
    static bool FaceCollectionIsEmpty(const MDLFace& face);
    static bool BodyCollectionIsEmpty(const MDLBody& body);
    /// Tessellates the faces of body (chord a, surface b) and reads the facets as CollectTessFacets
    /// does; a failed run answers status 0, true and no facets.
    static mil_bool_result* TessellateFaces(mil_bool_result* out, const MDLBody& body,
                                            const mil_com_list& faces, double a, double b, mil_list* facets);
    /// A new part document (left open) holding the body as a feature, saved under file_name.
    static bool SaveBodyAsPart(const MDLBody& body, const wchar_t* file_name);
    /// Draws the edges into a new sketch on the active document's "Front Plane", named name when
    /// given. True once the host application was found.
    static bool SketchEdgesOnFrontPlane(const mil_com_list& edges, const wchar_t* name);
    /// Draws the edge into the document's open sketch: a line, a circle, an arc or a spline
    /// through 21 points of the edge.
    static void SketchEdge(const MDLEdge& edge, IUnknown* document);
    /// The mil_arc_direction of the edge's arc.
    static unsigned short GetArcDirection(const MDLEdge& edge);
    /// The document's transform in the host's 16 values; 1 when the document gave one.
    static int GetDocumentTransform(double data[16], IUnknown* document);
    /// point mapped by the document's transform (zeros when it gives none); 1.
    static int TransformPoint(const mil_vector& point, mil_vector* out, IUnknown* document);
    /// The largest tolerance the host reports on a body (76), face (2), edge (1) or vertex (3)
    /// and their edges and vertices; 0 for other entities and on failure.
    static double GetMaxTolerance(IUnknown* entity);
    static double GetBodyMaxTolerance(const MDLBody& body);
    static double GetFaceMaxTolerance(const MDLFace& face);
    static double GetEdgeMaxTolerance(const MDLEdge& edge);

    // ---- projection, face splitting and coedge chains (ModelerProjection.cpp) ----
    /// Splits the sheet's first face along a copy of each edge's curve: the new faces into faces,
    /// the split's other new entities into others (each once). When exactly one new face results,
    /// *out becomes a body of its inner loops' edges (else its outer loops'); true when *out is
    /// not null.
    bool SplitFaceByEdges(const mil_com_list& edges, const MDLBody& sheet, MDLBody* out, mil_com_list* faces,
                          mil_com_list* others) const;
    /// The ordered vertex points of a chain of n coedges into points (room for n + 1): without
    /// the pin flag each step needs the next coedge of the first one's loop sharing a vertex
    /// (within 1e-8 when exact is 1, else the position tolerance); with it the reference point
    /// takes the place of the vertex at the pin index unless it touches the chain.
    static bool GetCoEdgeChainPoints(mil_vector* points, const mil_com_list& coedges, bool pin, int pin_index,
                                     const mil_vector& reference, int exact);
    /// 1 with the vertex the two coedges share (position tolerance) and their far ends, else 0.
    static int GetCoEdgeCorner(mil_vector* first_far, mil_vector* second_far, const MDLCoEdge& first,
                               const MDLCoEdge& second, mil_vector* shared);
    /// The same with ends equal within tolerance.
    static int GetCoEdgeCornerTol(mil_vector* first_far, mil_vector* second_far, const MDLCoEdge& first,
                                  const MDLCoEdge& second, mil_vector* shared, double tolerance);
    /// Appends to points a new copy (the list owns it) of each vertex's point that lies on the
    /// body's first edge. Always false: the answer is the list.
    /// The sheet bounded by the edges projected onto the plane (a projection too short to make a
    /// wire body becomes a straight edge); true when a sheet was made.
    bool ProjectEdgesToSheet(const mil_com_list& edges, const mil_vector& point, const mil_vector& normal,
                             MDLBody* out) const;
    /// The outline curves of a copy of the body seen along normal (along -normal when it shows
    /// none) projected onto the plane, added to curves; true when curves holds any.
    bool ProjectBodyOutlineOntoPlane(const MDLBody& body, const mil_vector& point, const mil_vector& normal,
                                     mil_com_list* curves) const;
    static bool GetVertexPointsOnFirstEdge(const MDLBody& body, const mil_com_list& vertices,
                                           mil_list* points);

    // ---- outlines (ModelerOutline.cpp) ----
    /// The curves of the body's outline seen along direction, added to curves; true when any was.
    bool GetOutlineCurves(const MDLBody& body, const mil_vector& direction, mil_com_list* curves) const;
    /// The regions the body covers seen along direction, as planar sheets on the plane through
    /// point: outline curves (along -direction when it shows none) projected along direction,
    /// chained end to start, filled; the sheet whose box holds the others goes to outer, the rest
    /// to inner. False, with every sheet discarded, when a loop cannot be filled.
    bool CreateOutlineRegions(const MDLBody& body, const mil_vector& point, const mil_vector& direction,
                              mil_com_list* outer, mil_com_list* inner) const;
    /// The same from the outline projected onto the plane and the tolerant chains, which turn
    /// curves that run end to end: the sheet of largest area to largest, the others to others.
    bool CreateOutlineRegionsByArea(const MDLBody& body, const mil_vector& point, const mil_vector& direction,
                                    mil_com_list* largest, mil_com_list* others) const;

    // ---- planar sheets from chains (MilSheets.cpp) ----
    // A chain of n pieces: curve i runs from chain point i to chain point i + 1 (0 after the last).
    /// The geometry of a two-faced polygon sheet: the plane pair, one curve per piece (by its
    /// mil_segment_kind: an arc about centres[i] with radii[i], a B-spline from the three
    /// arrays; the caller releases the curves) and the points as 3n doubles.
    bool BuildPolygonGeometry(int n, const mil_vector* points, const mil_vector& normal, const int* kinds,
                              const double* radii, const mil_vector* centres, MDLSurface* surfaces,
                              ICurve** curves, double* point_array, double* const* spline_headers,
                              double* const* spline_knots, double* const* spline_controls,
                              const mil_vector* axes) const;
    MDLBody* CreateSheetFromPolygon(MDLBody* out, int n, const mil_vector* points, const mil_vector& normal,
                                    const int* kinds, const double* radii, const mil_vector* centres,
                                    bool keep_one_face, double* const* spline_headers,
                                    double* const* spline_knots, double* const* spline_controls,
                                    const mil_vector* axes) const;
    /// The geometry of a two-faced sheet along a chain of coedges of one planar face, closed by a
    /// line: the plane pair, one curve per piece (released by the caller), the points and their
    /// number in pieces. With pin, the reference point stands in at the pin index unless it is on
    /// the chain. False when the chain is a whole loop.
    bool BuildCoEdgeChainGeometry(const mil_com_list& coedges, MDLSurface* surfaces, ICurve** curves,
                                  double* point_array, int* pieces, bool pin, int pin_index,
                                  const mil_vector& reference, int exact) const;
    /// The sheet of BuildCoEdgeChainGeometry; keep_one_face deletes the host's first face.
    MDLBody* CreateSheetFromCoEdgeChain(MDLBody* out, const mil_com_list& coedges, bool pin, int pin_index,
                                        const mil_vector& reference, bool keep_one_face, int exact) const;
    /// The two-faced sheet of the chain, its face against normal deleted; a single circle tries
    /// the disc first.
    MDLBody* CreateSheetFromCurveChain(MDLBody* out, int n, ICurve* const* curves, const mil_vector* points,
                                       const mil_vector& normal) const;
    /// One plane asked for a sheet trimmed by the chain's curves (each trimmed to its points); only
    /// a sheet the host's check accepts.
    MDLBody* CreateTrimmedPlaneSheet(MDLBody* out, int n, ICurve* const* curves, const mil_vector* points,
                                     const mil_vector& normal) const;
    MDLBody* CreateTrimmedPlaneSheetRobust(MDLBody* out, int n, ICurve* const* curves,
                                           const mil_vector* points, const mil_vector& normal) const;
    /// The robust sheet: circles rebuilt to start at their chain point, curves the host cannot
    /// trim replaced by splines through their tessellation.
    MDLBody* CreatePlanarSheetFromChain(MDLBody* out, int n, ICurve* const* curves, const mil_vector* points,
                                        const mil_vector& normal) const;
    MDLBody* CreatePlanarSheetFromCurveArray(MDLBody* out, int n, ICurve* const* curves,
                                             const mil_vector* points, const mil_vector& normal) const;
    /// A disc sheet of the first curve's circle, perpendicular to normal.
    MDLBody* CreateDiscSheetFromCircle(MDLBody* out, ICurve* const* curves, const mil_vector* points,
                                       const mil_vector& normal) const;
    /// One trimmed-plane sheet of the list's curves (released afterwards) into bodies; a failure
    /// counts in failures.
    static void CreateSheetsFromCurveList(mil_com_list* curves, const mil_vector& normal,
                                          mil_com_list* bodies, int* failures);
    /// The chain points of an edge chain: n for a closed chain of n edges, n + 1 for an open one.
    /// tolerant compares ends within 1e-4, else 1e-8.
    static bool GetEdgeChainPoints(const mil_com_list& edges, mil_vector* points, bool tolerant);
    /// Whether the body's edges bound a planar sheet (normal z).
    static bool CanFillEdgesAsPlanarSheet(const MDLBody& body);
    /// A sheet bounded by the edges (ordered into a chain when they are not), open chains closed
    /// by lines; points may be null (derived), point_count 0 derives the count.
    MDLBody* CreateSheetFromEdges(MDLBody* out, const mil_com_list& edges, const mil_vector* points,
                                  int point_count, const mil_vector& normal, bool chain_variant,
                                  bool tolerant, bool robust) const;
    /// A sheet bounded by lines through the leading points, the edges, lines through the trailing
    /// points and (unless open) the closing line.
    MDLBody* CreateSheetFromPointsAndEdges(MDLBody* out, const mil_com_list& edges, const mil_vector* leading,
                                           int lead_count, const mil_vector* trailing, int trail_count,
                                           const mil_vector& normal, bool open) const;

    // ---- tolerant chains (MilCurveChains.cpp) ----
    /// Chains the curves (ends within 1e-5, any order and direction) into closed loops, fits them
    /// and adds one sheet per loop to bodies; true when any was made. point is not used.
    bool CreateSheetsFromCurves(const mil_com_list& curves, const mil_vector& point, const mil_vector& normal,
                                mil_com_list* bodies) const;
    /// The sheet of curves given in chain order (fitted, not gathered).
    MDLBody* CreateSheetFromOrderedCurves(MDLBody* out, const mil_com_list& curves,
                                          const mil_vector& normal) const;
    /// Whether the arc bulges on the side of middle (seen from the chord first-last).
    static bool ArcOnSideOfPoint(const mil_vector& first, const mil_vector& middle, const mil_vector& last,
                                 MDLCurve arc);

    // ---- stitching and wire bodies (MilStitching.cpp) ----
    /// Sews the sheets into exactly one body (flag form: the host gets 1 for false, 0 for true);
    /// reports and answers false when the host makes another number of bodies.
    bool StitchBodies(const mil_com_list& sheets, MDLBody* out, bool flag) const;
    /// The same from the first face of a copy of each sheet.
    bool StitchBodies(const mil_com_list& sheets, MDLBody* out) const;
    bool StitchBodies2(const mil_com_list& sheets, MDLBody* out, void* unused, double tolerance) const;
    /// A wire body of the edges (null when none).
    MDLBody* CreateBodyFromEdges(MDLBody* out, const mil_com_list& edges) const;
    MDLBody* CreateBodyFromCurves(MDLBody* out, const mil_com_list& curves) const;
    /// The same from *count raw curves, each passed once.
    MDLBody* CreateBodyFromCurves(MDLBody* out, const int* count, ICurve* const* curves) const;

    // ---- curve construction and projection (MilCurveConstruction.cpp) ----
    /// An interpolating spline through *count points (null array: nothing).
    MDLCurve* CreateSplineThroughPoints(MDLCurve* out, const int* count, const mil_vector* points) const;
    MDLCurve* CreateSplineThroughPoints(MDLCurve* out, const mil_vector* points, const int* count) const;
    /// Process-wide: the segment between the points.
    static bool CreateLineSegment(const mil_vector& start, const mil_vector& end, MDLCurve* out);
    /// The same only for points 1e-4 to 0.001 apart.
    static bool CreateShortLineSegment(const mil_vector& start, const mil_vector& end, MDLCurve* out);
    /// The curve projected onto the plane (point, normal): 1 when made.
    int ProjectCurveOntoPlane(const MDLCurve& curve, const mil_vector& point, const mil_vector& normal,
                              MDLCurve* out) const;
    /// Whether the arc (trimmed to first and last when it is not yet) bulges through middle.
    static bool ArcPassesThroughPoint(const mil_vector& first, const mil_vector& middle,
                                      const mil_vector& last, MDLCurve arc);
    bool ProjectCurveAlongDirection(const MDLCurve& curve, const MDLSurface& surface,
                                    const mil_vector& direction, MDLCurve* out) const;
    bool ConvertLineToBSpline(const MDLCurve& curve, MDLCurve* out) const;
    bool ConvertArcToBSpline(const MDLCurve& curve, MDLCurve* out) const;
    static mil_vector* GetEdgeMidPoint(mil_vector* out, const MDLEdge& edge);
    static bool EvaluateCurveTangent(const MDLCurve& curve, const double* parameter, mil_vector* tangent);
    static bool GetCurveClosestParam(const MDLCurve& curve, const mil_vector& point, double* parameter);

private:
    /// A temporary body made by the cylinder (or the second solid) construction of modeler.
    static MDLBody TemporaryBody(IModeler* modeler, const mil_vector& axis, double radius, double height,
                                 bool second);

    kv::ComPtr<IModeler> m_modeler;
    kv::ComPtr<IModelDoc2> m_document;
};

// ---- vertex entry points ----
mil_entity_result* mil_vertex_entity(const MDLVertex& vertex, mil_entity_result* out);
mil_vector_result* mil_vertex_point(const MDLVertex& vertex, mil_vector_result* out);
mil_int_result mil_vertex_edges(const MDLVertex& vertex, mil_com_list* edges);
/// The faces around the vertex, each once; the count is the list's.
mil_int_result mil_vertex_faces(const MDLVertex& vertex, mil_com_list* faces);
