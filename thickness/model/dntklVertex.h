// The abstract mesh vertex: what the operations and indexes may ask of any vertex.
#pragma once

#include "thickness/model/dntklEntity.h"

class dntkl3DEdge;
class dntklFacet;

/// A mesh vertex: a position, the facets that use it and the edges that end at it.
class dntklVertex : public dntklEntity {
public:
    virtual int GetId() const = 0;
    /// Writes the position into a raw triple.
    virtual void GetPosition(double* out) const = 0;
    virtual dntklUserData GetUserData() const = 0;
    virtual void SetUserData(dntklUserData data) = 0;
    virtual int GetFacetCount() const = 0;
    /// The facet at the index of the vertex's facet list.
    virtual dntklFacet* GetFacet(int index) const = 0;
    /// Mean of the facets' normals, normalised; zero when they cancel.
    virtual void GetMeanNormal(double* out) const = 0;
    /// Area-weighted thickness over the facets with a thickness above 1e-5; 0 when none.
    virtual double GetWeightedThickness() const = 0;
    /// Sets the candidate value.
    virtual void SetValue(double value) = 0;
    /// Candidate value in the caller's units before scale normalisation.
    virtual double GetValueInUnits() const = 0;
    /// The edge to the other vertex, created when missing; found is 1 when it existed.
    virtual dntkl3DEdge* FindOrAddEdge(dntklVertex* other, int& found) = 0;
    virtual int GetFlag() const = 0;
    virtual void SetFlag(int flag) = 0;
};
