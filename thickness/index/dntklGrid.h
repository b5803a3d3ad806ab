// The facet index interface shared by every grid kind, and its factory.
#pragma once

#include <vector>

class dntklCell;
class dntklLibBody;
class dntklLibFacet;
class dntklLoopList;
struct dntklOperationParams;

/// Grid kind ids answered by GetType.
enum dntklGridKind {
    dntklUniformGridKind = 0,
    dntklTwoLevelGridKind = 1,
    dntklKdTreeKind = 2,
    dntklMultiGridKind = 3
};

/// A spatial index over the facets of a body; it never owns the facets.
class dntklGrid {
public:
    virtual ~dntklGrid() = default;
    virtual int GetType() const = 0;
    /// Completes the index after the last AddFacet.
    virtual void Finish() = 0;
    virtual int IsValid() const { return 1; }
    virtual void AddFacet(dntklLibFacet* facet) = 0;
    /// Nearest facet other than ignore met by the ray; squared starts at 1e9 and receives its distance.
    virtual dntklLibFacet* RayCast(const double* origin, const double* dir,
                                   const dntklOperationParams* params, double& squared,
                                   const dntklLibFacet* ignore) = 0;
    /// Facet met farthest along the ray; none by default.
    virtual dntklLibFacet* LastHitOnSegment(const double* origin, const double* dir, double& squared) {
        return nullptr;
    }
    /// 1 when no facet but the measured one and its coplanar neighbours meets the sphere.
    virtual int IsSphereEmpty(const dntklLibFacet* facet, const double* point, const double* centre,
                              double& radius) = 0;
    /// 1 when a facet lies within radius of centre, the radius then narrowed to it.
    virtual int FindFacetInSphere(const double* centre, double& radius, dntklLibFacet*& facet,
                                  double tolerance) {
        return 0;
    }
    /// Radius of the largest empty sphere touching start, searched towards end (end may move); -1 on failure.
    virtual double InscribedSphereRadius(const dntklOperationParams* params, dntklLibFacet* facet,
                                         const double* start, double* end);
    virtual double GetCellSize() const { return 0.0; }
    /// Fills the list with the section loops of a plane cut; -1 when the grid cannot cut.
    virtual int CutSection(const double* point, double* normal, dntklLoopList* loops) { return -1; }
    /// Facet nearest to centre within radius; none by default.
    virtual dntklLibFacet* FindFacetAt(const double* centre, double& radius) { return nullptr; }
    /// Appends the cells at the point; nothing by default.
    virtual void GetCellsAtPoint(const double* point, std::vector<dntklCell*>& cells) {}
};

/// A new empty grid of the kind over the body's box; none for kinds this library does not build.
dntklGrid* CreateGrid(dntklLibBody* body, double cellSize, int kind);
/// Destroys the grid when set and clears the pointer.
void DestroyGrid(dntklGrid*& grid);
