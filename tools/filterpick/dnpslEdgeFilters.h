// The two edge filters of Power Select: edge angle (through the check library's knife-edge
// analysis) and edge convexity (classified here from face normals and coedge tangents).
#pragma once

#include <unordered_map>

#include "tools/filterpick/dnpslFilter.h"

struct DrtAnalysisParams;

/// How an edge's angle compares with the user's angle; the settings and the panel keep these values.
enum dnpslAngleCompare_e {
    ANGLE_LESS = 1,
    ANGLE_GREATER = 2,
    ANGLE_EQUAL = 3,
    ANGLE_LESS_EQUAL = 5,
    ANGLE_GREATER_EQUAL = 6,
};

/// True for the five comparator values above.
bool dnpslIsKnownComparator(int comparator);
/// Combo row of a comparator value (0 to 4), or -1 for an unknown value; and back (-1 for a bad row).
int dnpslComparatorRow(int comparator);
int dnpslComparatorOfRow(int row);

/// Keeps the edges whose angle between their two faces compares with m_angle as m_comparator says.
class dnpslEdgeAngleFilter : public dnpslEdgeFilter {
public:
    dnpslEdgeAngleFilter(int enabled, const CString& displayName, double angle, int comparator);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;
    /// Fills the analysis bounds from m_angle and m_comparator; an unknown comparator acts as
    /// ANGLE_LESS.
    void SetAnalysisBounds(DrtAnalysisParams* params) const;

    double m_angle; ///< radians
    int m_comparator;
};

/// Edge classes as the mixed-loop test compares them.
enum dnpslEdgeKind_e {
    KIND_UNKNOWN = -1,
    KIND_TANGENT = 0,
    KIND_CONVEX = 1,
    KIND_CONCAVE = 2,
    KIND_UNCLASSIFIED = 3,
};

/// Keeps convex and/or concave edges and can drop the loops whose edges are of mixed classes.
class dnpslEdgeConvexityFilter : public dnpslEdgeFilter {
public:
    dnpslEdgeConvexityFilter(int enabled, const CString& displayName, int convex, int concave,
                             int mixedLoops);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;
    /// Appends the edge to one class list; 1 when it went to the convex, concave or tangent list.
    int ClassifyEdge(IEdge* edge);
    /// 1 when the loop's edges are not all of one class (classes of the current Test).
    int IsMixedLoop(ILoop2* loop);
    /// The class of an edge by the class lists.
    dnpslEdgeKind_e KindOf(IEdge* edge) const;

    int m_convexEdges;
    int m_concaveEdges;
    int m_mixedLoops;
    /// Plain pointers to edges of the edge list, filled during one Test.
    dnpslEdgeList m_convexList;
    dnpslEdgeList m_concaveList;
    dnpslEdgeList m_tangentList;
    dnpslEdgeList m_unclassifiedList;

private:
    /// Appends the edge to the class list of `kind` and notes the class for KindOf.
    void Classify(IEdge* edge, dnpslEdgeKind_e kind);
    /// Per edge, one bit per class list it was appended to (bit 1 << kind), emptied with them.
    std::unordered_map<const IEdge*, unsigned> m_kinds;
};
