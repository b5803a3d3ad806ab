// The abstract mesh facet: what the operations and indexes may ask of any triangle.
#pragma once

#include "thickness/model/dntklEntity.h"
#include "thickness/model/dntklFacetDetails.h"

class dntkl3DEdge;
class dntklFace;
class dntklVertex;

/// A triangle of a face with its neighbours, edges and analysis results.
class dntklFacet : public dntklEntity {
public:
    /// V1, V2, V3.
    virtual dntklVertex* const* GetVertices() const = 0;
    virtual void GetNormal(double* out) const = 0;
    /// Unit normal of (V3 - V2) x (V1 - V2); 0 and the normal unchanged for a degenerate facet.
    virtual int ComputeNormal() = 0;
    /// Stores the triple normalised (a zero triple stays zero).
    virtual void SetNormal(const double* normal) = 0;
    virtual int GetId() const = 0;
    virtual dntklFace* GetFace() const = 0;
    virtual void SetOppositeFacet(dntklFacet* facet) = 0;
    virtual dntklFacet* GetOppositeFacet() const = 0;
    virtual dntklUserData GetUserData() const = 0;
    virtual void SetUserData(dntklUserData data) = 0;
    virtual const dntklFacetDetails* GetDetails() const = 0;
    virtual double GetArea() const = 0;
    virtual void GetCentroid(double* out) const = 0;
    virtual void GetAreaVector(double* out) const = 0;
    /// 1 when the plane (point, normal) passes through the facet rather than along it.
    virtual int CrossesPlane(const double* point, const double* normal) = 0;
    /// The facet sharing A and B, with its third vertex; none when there is none.
    virtual dntklFacet* GetAdjacentFacetAndVertex(dntklVertex* a, dntklVertex* b,
                                                  dntklVertex*& third) const = 0;
    /// The first facet other than this one in the facet lists of both A and B.
    virtual dntklFacet* FindAdjacentFacet(const dntklVertex* a, const dntklVertex* b) const = 0;
    /// Neighbour i shares the edge opposite vertex i.
    virtual dntklFacet* GetNeighbour(int index) const = 0;
    virtual int IsNeighbour(const dntklFacet* facet) const = 0;
    /// 1 when a neighbour or a facet around a vertex lies on the face (and this facet does not).
    virtual int TouchesFace(const dntklFace* face) const = 0;
    virtual int GetVisitedMark() const = 0;
    virtual void SetVisitedMark(int mark) = 0;
    /// 1 when the facet borders another face or an open edge.
    virtual int IsFaceBoundary() const = 0;
    /// Sets the thickness.
    virtual void SetValue(double value) = 0;
    virtual void SetCode(unsigned char code) = 0;
    virtual unsigned char GetCode() const = 0;
    /// Edge 0 = V1V2, edge 1 = V2V3, edge 2 = V3V1.
    virtual dntkl3DEdge* const* GetEdges() const = 0;
    virtual void SetEdges(dntkl3DEdge* e0, dntkl3DEdge* e1, dntkl3DEdge* e2) = 0;
    /// Thickness in the caller's units before scale normalisation.
    virtual double GetValueInUnits() const = 0;
    virtual dntkl3DEdge* GetSharedEdge(const dntklFacet* other) const = 0;
    virtual dntklVertex* GetSharedVertex(const dntklFacet* other) const = 0;
    /// Bisecting normal with the other facet and the shared edge's midpoint (flag set) or shared vertex.
    virtual int SetCornerFrame(const dntklFacet* other, int flag) = 0;
    virtual void SetFrame(const double* cornerPoint, const double* normal) = 0;
    virtual int GetCornerRecordFlag() const = 0;
    virtual void SetCornerRecordFlag(int flag) = 0;
    virtual int GetCornerFlag() const = 0;
    virtual void SetCornerFlag(int flag) = 0;
};
