// The entities the user picks for the symmetry plane, and the plane made from them: a selected
// reference plane, the mid-plane of two parallel faces or planes, or the bisector of two points.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

#include <vector>

struct IRefPlane;
struct IFeature;
struct IModelDoc2;

/// One picked entity: host selection type (2 planar face, 3 vertex, 4 reference plane, 6
/// reference point), the interface asked for that type, a flag (always 1) and its 1-based
/// position when added. Every copy of an item holds its own reference.
struct dnsckSelItem {
    int type = 0;
    kv::ComPtr<IUnknown> entity;
    int flag = 1;
    int order = 0;
};

/// Cleared before the tool selects something itself, so the notification that selection causes
/// is skipped once; the document's selection handler sets it again.
extern int dnsckSelectNotify;

/// Deletes exactly `feature` from the model, its own selection notifications skipped.
void dnsckDeleteFeature(IModelDoc2* model, IFeature* feature);
/// Selects an entity (face, edge, vertex, feature, sketch item) with `mark`; the notification of
/// that selection is skipped.
void dnsckSelectEntity(IUnknown* entity, bool append, long mark);
/// `point` through the 16 host transform values (p M s + t) into `out`.
void dnsckTransformPoint(const double* values, const double point[3], double out[3]);
void dnsckDeleteFeature(IModelDoc2* model, IFeature* feature);

class dnsckSelections {
public:
    dnsckSelections() = default;
    virtual ~dnsckSelections();
    dnsckSelections(const dnsckSelections&) = delete;
    dnsckSelections& operator=(const dnsckSelections&) = delete;

    /// Empties both lists and collects the host's current selection again.
    void Refresh();
    /// Appends the entities of the host's current selection that can define a plane.
    void Collect();
    /// Adds the entity unless an item already holds it; takes its own reference.
    void AddUnique(int type, IUnknown* entity);
    void AddPlanarFace(IUnknown* face) { AddUnique(2, face); }
    void AddPlane(IUnknown* feature) { AddUnique(4, feature); }
    void AddPoint(int type, IUnknown* point) { AddUnique(type, point); }
    /// A copy of the current selections.
    std::vector<dnsckSelItem> GetSelectionList() const { return m_current; }

    /// Makes the plane of the current mode; a failure leaves the plane entity as it was.
    void ResolvePlane();
    /// The selected plane or the feature of the built one; no new reference.
    IFeature* GetPlaneEntity() const { return m_planeEntity; }
    IRefPlane* GetRefPlane() const { return m_refPlane; }
    /// Deletes a plane that modes 1 and 2 built; a selected plane is never deleted.
    void DeleteBuiltPlane();
    /// Releases the plane and empties both lists.
    void Clear();

    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }

private:
    /// Mode 1: a reference plane midway between the last two picks when they are parallel.
    void BuildMidPlane();
    /// Mode 2: a plane through the midpoint of the last two points, square to their line.
    void BuildBisector();
    /// The last two picks (last first), counted, after removing a plane built before; false when
    /// there are not two or no check document is active.
    bool BeginConstruction(kv::ComPtr<IUnknown>& a, kv::ComPtr<IUnknown>& b);
    /// Keeps `plane` with its feature (the newest reference plane) as the built plane.
    void TakeBuiltPlane(IRefPlane* plane);
    void ReleaseItems();
    void SetPlane(IRefPlane* plane, IFeature* feature);

    kv::ComPtr<IRefPlane> m_refPlane;
    kv::ComPtr<IFeature> m_planeEntity;
    int m_mode = 2;
    bool m_built = false;
    std::vector<dnsckSelItem> m_all;
    std::vector<dnsckSelItem> m_current;
};
